/*
 * Builds the window page and keeps its fields and the selected shapes in step. ActivatePage loads
 * everything from Props between BeginUpdate and EndUpdate, and the change handlers test IsUpdating
 * so that loading writes nothing back. Outside an update, a change goes from its control into
 * Props, or for the structure into the first window and its model, and then DoModified marks the
 * layout. UpdateStructureInfo derives the measures and the visibility of several panels from the
 * record chosen in Finestre, so it has to follow the selection of cbStruttura. The screen type in
 * turn drives the detail sheet and the collocation.
 */
#include "layout/ui/FrameLayoutDatiFinestra.h"

#include "archives/dmArchiveData.h"
#include "archives/ui/dlgImportValue.h"
#include "document/dmDocument.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoShapes.h"
#include "layout/KelvoWalls.h"
#include "layout/ui/FrameLayoutDatiControls.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

// The unit name handed to Assert with a failed check.
constexpr const char *kWindowUnit = "Projects\\Kelvo\\FrameLayoutDatiFinestra";

// The list starts empty: ActivatePage fills it on each activation, except cbCollocSchermo, whose
// three items are fixed in the constructor.
QComboBox *KeyedCombo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// A list sheet as a label above its list, tight enough for the group's fixed height.
void AddListRow(QVBoxLayout *layout, QWidget *parent, const char *caption, QComboBox *combo)
{
    // The combo arrives as a child of the sheet and moves under pair, so that label and list take
    // one row of the outer layout and are destroyed together.
    auto *pair = new QWidget(parent);
    auto *v = new QVBoxLayout(pair);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new QLabel(caption, pair));
    v->addWidget(combo);
    combo->setParent(pair);
    layout->addWidget(pair);
}

} // namespace

TDatiLayoutFinestra::TDatiLayoutFinestra(QWidget *owner) : TDatiLayoutBase(owner)
{
    setObjectName("DatiLayoutFinestra");
    SetTitle("Parametri finestra");
    // The cast is unchecked: the base constructor must already have given Content() a QVBoxLayout.
    auto *root = static_cast<QVBoxLayout *>(Content()->layout());
    QWidget *c = Content();

    grbDatiGeometrici = new QGroupBox("Dati geometrici", c);
    grbDatiGeometrici->setObjectName("grbDatiGeometrici");
    auto *fg = new QFormLayout(grbDatiGeometrici);
    // The measures are read-only because they belong to the record in Finestre;
    // UpdateStructureInfo writes them when another window is chosen.
    edLarghezza = NumberEdit(grbDatiGeometrici, "edLarghezza", 3, true);
    edLarghezza->SetMinValue(0);
    edLarghezza->SetMaxValue(999.999);
    edArea = NumberEdit(grbDatiGeometrici, "edArea", 3, true);
    edAltezza = NumberEdit(grbDatiGeometrici, "edAltezza", 3, true);
    fg->addRow("Larghezza [m]:", edLarghezza);
    fg->addRow("Area [m²]:", edArea);
    fg->addRow("Altezza [m]:", edAltezza);
    root->addWidget(grbDatiGeometrici);

    auto *strutturali = new QGroupBox("Dati strutturali", c);
    strutturali->setObjectName("GroupBox1");
    auto *fs = new QFormLayout(strutturali);
    cbStruttura = KeyedCombo(strutturali, "cbStruttura");
    edU = NumberEdit(strutturali, "edU", 3, true);
    fs->addRow("Struttura:", cbStruttura);
    fs->addRow("Trasmittanza [W/m²K]:", edU);
    root->addWidget(strutturali);

    // The page members below copy the group's pointers, so both name the same widgets. The group
    // object itself must live as long as the page, since RunCalculator and FocusField go through
    // it.
    FShading = std::make_unique<TShadingGroup>(c, "cxGroupBox1", true);
    const TShadingGroup &g = *FShading;
    cxGroupBox1 = g.Box;
    edFh = g.edFh, edFo = g.edFo, edFf = g.edFf, edFf1 = g.edFf1;
    edProfFo = g.edProfFo, edDistFo = g.edDistFo, edProfFf = g.edProfFf, edDistFf = g.edDistFf;
    btnCalcolaFsh = g.btnCalcolaFsh, btnCalcolaFso = g.btnCalcolaFso, btnCalcolaFsf = g.btnCalcolaFsf;
    btnCalcolaFsf1 = g.btnCalcolaFsf1;
    pnlAggettoFf1 = g.pnlAggettoFf1, pnlDistanzaAggetti = g.pnlDistanzaAggetti;
    root->addWidget(cxGroupBox1);

    cbFronteStrada = new QCheckBox("La finestra è situata fronte strada", c);
    cbFronteStrada->setObjectName("cbFronteStrada");
    root->addWidget(cbFronteStrada);

    gbSchermatura = new QGroupBox("Sistemi schermanti", c);
    gbSchermatura->setObjectName("gbSchermatura");
    auto *fsch = new QVBoxLayout(gbSchermatura);
    fsch->setContentsMargins(6, 2, 6, 4);
    // The outer stack holds the regional and the national sheet, and ActivatePage picks one by the
    // document's method. The regional sheet has a second stack inside it, whose sheet
    // UpdateScreenPanel picks by the screen type.
    pcSchermi = new QStackedWidget(gbSchermatura);
    pcSchermi->setObjectName("pcSchermi");
    fsch->addWidget(pcSchermi);

    tsSchermiLombardia = new QWidget(pcSchermi);
    tsSchermiLombardia->setObjectName("tsSchermiLombardia");
    auto *fl = new QVBoxLayout(tsSchermiLombardia);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(2);
    cbTipoSchermo = KeyedCombo(tsSchermiLombardia, "cbTipoSchermo");
    AddListRow(fl, tsSchermiLombardia, "Tipo di schermatura solare", cbTipoSchermo);
    pnlDatiSchermo = new QStackedWidget(tsSchermiLombardia);
    pnlDatiSchermo->setObjectName("pnlDatiSchermo");
    tabTenda = new QWidget(pnlDatiSchermo);
    tabTenda->setObjectName("tabTenda");
    auto *ftt = new QVBoxLayout(tabTenda);
    ftt->setContentsMargins(0, 0, 0, 0);
    ftt->setSpacing(2);
    cbTipoTendaggio = KeyedCombo(tabTenda, "cbTipoTendaggio");
    AddListRow(ftt, tabTenda, "Tipo di tendaggio applicato", cbTipoTendaggio);
    ftt->addStretch();
    tabSchermature = new QWidget(pnlDatiSchermo);
    tabSchermature->setObjectName("tabSchermature");
    auto *fts = new QVBoxLayout(tabSchermature);
    fts->setContentsMargins(0, 0, 0, 0);
    fts->setSpacing(2);
    cbPosizioneSchermo = KeyedCombo(tabSchermature, "cbPosizioneSchermo");
    cbTrasparenzaSchermo = KeyedCombo(tabSchermature, "cbTrasparenzaSchermo");
    cbColoreSchermo = KeyedCombo(tabSchermature, "cbColoreSchermo");
    AddListRow(fts, tabSchermature, "Posizione schermatura solare", cbPosizioneSchermo);
    AddListRow(fts, tabSchermature, "Trasparenza", cbTrasparenzaSchermo);
    AddListRow(fts, tabSchermature, "Colorazione", cbColoreSchermo);
    pnlDatiSchermo->addWidget(tabTenda);
    pnlDatiSchermo->addWidget(tabSchermature);
    fl->addWidget(pnlDatiSchermo);
    fl->addStretch();

    tsSchermiNazionale = new QWidget(pcSchermi);
    tsSchermiNazionale->setObjectName("tsSchermiNazionale");
    auto *fn = new QFormLayout(tsSchermiNazionale);
    fn->setContentsMargins(0, 0, 0, 0);
    auto *fcRow = new QWidget(tsSchermiNazionale);
    auto *fch = new QHBoxLayout(fcRow);
    fch->setContentsMargins(0, 0, 0, 0);
    // A factor, therefore held between 0 and 1; two decimals match the precision PickCurtainFactor
    // asks of the archive dialog.
    edFc = NumberEdit(fcRow, "edFc", 2, false);
    edFc->SetMinValue(0);
    edFc->SetMaxValue(1);
    SpeedButton3 = new QToolButton(fcRow);
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton3->setText("...");
    SpeedButton3->setToolTip("Fattori dovuti a tendaggi");
    fch->addWidget(edFc, 1);
    fch->addWidget(SpeedButton3);
    fn->addRow("Fattore dovuto a tendaggi:", fcRow);
    pnlCollocSchermo = new QWidget(tsSchermiNazionale);
    pnlCollocSchermo->setObjectName("pnlCollocSchermo");
    auto *fcs = new QFormLayout(pnlCollocSchermo);
    fcs->setContentsMargins(0, 0, 0, 0);
    cbCollocSchermo = KeyedCombo(pnlCollocSchermo, "cbCollocSchermo");
    // The second argument is the key that ends up in CollocazioneSchermo, and the same numbers are
    // what SetCollocation selects by. Changing one changes the meaning of stored layouts.
    cbCollocSchermo->addItem("Nessuno", 0);
    cbCollocSchermo->addItem("Interno", 1);
    cbCollocSchermo->addItem("Esterno", 2);
    fcs->addRow("Collocazione schermo:", cbCollocSchermo);
    fn->addRow(pnlCollocSchermo);
    pcSchermi->addWidget(tsSchermiLombardia);
    pcSchermi->addWidget(tsSchermiNazionale);
    root->addWidget(gbSchermatura);
    root->addStretch();

    // The handlers are connected after the fixed items above were added: the first item added to
    // an empty combo moves its index from -1 to 0, which would already run the handler of
    // cbCollocSchermo.
    FShading->Connect(*this, true);
    connect(edFc, &TqxCurrencyEdit::EditValueChanged, this, [this] {
        if (IsUpdating())
            return;
        Props.Set("Fc", edFc->EditValue());
        DoModified();
    });
    connect(cbStruttura, &QComboBox::currentIndexChanged, this, [this] { StructureChanged(); });
    // The guard covers just the writing. UpdateScreenPanel runs during an update as well, so the
    // detail sheet also follows a type that ActivatePage selects.
    connect(cbTipoSchermo, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating()) {
            Props.Set("TipoSchermo", ComboKey(cbTipoSchermo));
            // When this moves cbCollocSchermo to another item, that combo's own handler writes
            // CollocazioneSchermo; nothing here needs to store it.
            SetCollocation();
            DoModified();
        }
        UpdateScreenPanel();
    });
    connect(cbPosizioneSchermo, &QComboBox::currentIndexChanged, this, [this] {
        if (IsUpdating())
            return;
        Props.Set("PosizioneSchermo", ComboKey(cbPosizioneSchermo));
        SetCollocation();
        DoModified();
    });
    // These four lists differ just in the property they write, so they share one handler. combo
    // and name are captured by value because the loop variables are gone when the signal arrives;
    // name points to a literal, which lasts.
    for (auto [combo, name] : {std::pair{cbTrasparenzaSchermo, "TrasparenzaSchermo"},
                               std::pair{cbColoreSchermo, "ColoreSchermo"}, std::pair{cbTipoTendaggio, "TipoTendaggio"},
                               std::pair{cbCollocSchermo, "CollocazioneSchermo"}})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, name] {
            if (IsUpdating())
                return;
            Props.Set(name, ComboKey(combo));
            DoModified();
        });
    connect(cbFronteStrada, &QCheckBox::toggled, this, [this](bool on) {
        if (IsUpdating())
            return;
        Props.Set("FronteStrada", Variant(on));
        DoModified();
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        // Qt does not support exceptions that leave a slot, so a failure of the dialog or the
        // archive is shown here instead of travelling into the event loop.
        try {
            PickCurtainFactor();
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), this);
        }
    });
}

// Defined here and not in the header because unique_ptr needs the complete TShadingGroup to delete
// it, and this unit includes its definition.
TDatiLayoutFinestra::~TDatiLayoutFinestra() = default;

// The archive is reached through the document's owner. Either cast can give null, for an owner of
// another kind or other archive data, and both cases end in the same branch.
void TDatiLayoutFinestra::FillScreenLists()
{
    // Without the program's technical archive the lists stay empty.
    auto *manager = dynamic_cast<framework::TDocsManager *>(GetDocument().Owner());
    auto *archive = manager ? dynamic_cast<archives::TArchiveData *>(manager->GetArchiveData()) : nullptr;
    if (!archive) {
        // Cleared and not just skipped, so that entries from an earlier activation do not remain
        // on offer.
        for (QComboBox *c : {cbTipoSchermo, cbTipoTendaggio, cbPosizioneSchermo, cbTrasparenzaSchermo, cbColoreSchermo})
            c->clear();
        return;
    }
    FillKeyedList(cbTipoSchermo, archive->TipoSchermatureSolari, "Descrizione");
    FillKeyedList(cbTipoTendaggio, archive->TipoTendaggio, "Descrizione");
    FillKeyedList(cbPosizioneSchermo, archive->PosizioneSchermatureSolari, "Descrizione");
    FillKeyedList(cbTrasparenzaSchermo, archive->TrasparenzaSchermatureSolari, "Descrizione");
    FillKeyedList(cbColoreSchermo, archive->ColorazioneSchermatureSolari, "Descrizione");
}

// The order matters: lists are filled before a key is selected in them, the structure is selected
// before UpdateStructureInfo reads it, and the collocation comes after that call, which decides
// whether its panel shows. On an exception the update is closed before rethrowing; otherwise
// IsUpdating would stay true and the handlers would ignore later edits.
bool TDatiLayoutFinestra::ActivatePage(bool newlyCreated)
{
    TDatiLayoutBase::ActivatePage(newlyCreated);
    BeginUpdate();
    try {
        document::TDocument &doc = GetDocument();
        // Kept in a field because UpdateStructureInfo needs it again when the user changes the
        // structure, without a new activation.
        FEstivo = doc.HasMetodoCalcoloEstivo();
        const bool single = GetShapeCount() == 1;
        auto *first = GetShapeCount() ? dynamic_cast<TCADWindow *>(Props.Shapes().front()) : nullptr;
        // The typology of the window is passed on when the first shape is a TCADWindow; with no
        // shape, or one of another kind, 0 takes its place.
        const TStructureQuery q = WindowStructureQuery(single, first ? first->Structure.Tipologia : 0);
        std::vector<Variant> params(q.Params.begin(), q.Params.end());
        // A query without parameters gets a Null variant, not an empty array.
        auto query = db::NewSQLQuery(doc.Connection, q.Sql, params.empty() ? Variant() : Variant::Array(params));
        query->Open();
        FillKeyedList(cbStruttura, *query, "Nome");
        FillScreenLists();

        SelectKey(cbStruttura, Props.Get("Struttura"));
        edFh->SetEditValue(Props.Get("Fh"));
        edFf->SetEditValue(Props.Get("Ff"));
        edFf1->SetEditValue(Props.Get("Ff1"));
        edFo->SetEditValue(Props.Get("Fo"));
        edFc->SetEditValue(Props.Get("Fc"));
        edDistFo->SetEditValue(Props.Get("DistanzaFo"));
        edDistFf->SetEditValue(Props.Get("DistanzaFf"));
        edProfFo->SetEditValue(Props.Get("ProfonditaFo"));
        edProfFf->SetEditValue(Props.Get("ProfonditaFf"));
        // StructureChanged writes to the first shape alone, so the list is open just when exactly
        // one shape is selected.
        cbStruttura->setEnabled(single);
        cbFronteStrada->setVisible(Storage()->IsPiemontePre2015());
        const bool lombardia = doc.IsMetodoLombardia();
        // The group has a fixed height per sheet, as the regional sheet stacks more lists than the
        // national one. Another row on either sheet needs its number raised.
        gbSchermatura->setFixedHeight(lombardia ? 185 : 126);
        pcSchermi->setCurrentWidget(lombardia ? tsSchermiLombardia : tsSchermiNazionale);
        const Variant fronte = Props.Get("FronteStrada");
        // A missing or empty property counts as not ticked, and AsBoolean is not called on it.
        cbFronteStrada->setChecked(!fronte.IsNullOrEmpty() && fronte.AsBoolean());
        SelectKey(cbTipoSchermo, Props.Get("TipoSchermo"));
        SelectKey(cbPosizioneSchermo, Props.Get("PosizioneSchermo"));
        SelectKey(cbTrasparenzaSchermo, Props.Get("TrasparenzaSchermo"));
        SelectKey(cbColoreSchermo, Props.Get("ColoreSchermo"));
        SelectKey(cbTipoTendaggio, Props.Get("TipoTendaggio"));

        UpdateStructureInfo();
        // isHidden tells what UpdateStructureInfo has just set on the panel, even while the page
        // itself is not yet on screen.
        if (!pnlCollocSchermo->isHidden())
            SelectKey(cbCollocSchermo, Props.Get("CollocazioneSchermo"));
        // The second side fin shows when at least one shape is selected and each one is a window
        // in a wall whose model has a south-facing face. One failed cast or one other wall makes
        // it false for the whole selection: of three windows with two facing south, the panel
        // stays hidden.
        bool south = GetShapeCount() > 0;
        for (TCADPropShape *s : Props.Shapes()) {
            auto *w = dynamic_cast<TCADWindow *>(s);
            auto *host = w ? dynamic_cast<TCADWall *>(w->Wall) : nullptr;
            auto *mw = host ? dynamic_cast<model::TKelvoWall *>(host->Model) : nullptr;
            south = south && mw && mw->HasSouthFacingFace();
        }
        pnlAggettoFf1->setVisible(south);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return true;
}

// Runs both on activation and after a user's choice, and takes the key from the combo, not from
// Props. Locate moves the cursor of the document's shared Finestre dataset, and the fields read
// below belong to the record it stops on.
void TDatiLayoutFinestra::UpdateStructureInfo()
{
    const Variant id = ComboKey(cbStruttura);
    db::TDataSet &finestre = GetDocument().Finestre;
    if (!id.IsNull() && finestre.Locate("ID", id)) {
        const Variant width = finestre.FieldByName("Larghezza").AsVariant();
        const Variant area = finestre.FieldByName("AreaTotale").AsVariant();
        edLarghezza->SetEditValue(width);
        edU->SetEditValue(finestre.FieldByName("Uws").AsVariant());
        edArea->SetEditValue(area);
        // WindowHeight gives a number or, when there is none to give, a text; IsText tells the two
        // apart.
        const Variant height = WindowHeight(area, width);
        // A width of 0 leaves the height undefined: the field says so.
        const bool undefined = height.IsText();
        // A numeric field can't hold the text as its value, so the value is set to Null and the
        // text becomes what the field shows for Null. For a number both settings are reset, or the
        // text of the previous window would linger.
        edAltezza->SetUseNullString(undefined);
        edAltezza->SetNullString(undefined ? QString::fromStdString(height.AsString()) : QString());
        edAltezza->SetEditValue(undefined ? Variant::Null() : height);
        // The whole shading group is offered for typology 0 alone; for others it disappears
        // together with its calculators.
        cxGroupBox1->setVisible(finestre.FieldByName("Tipologia").AsInteger() == 0);
        pnlDistanzaAggetti->setVisible(FEstivo);
    } else {
        // No key, or a key that Finestre lacks, is accepted while the page loads and then empties
        // the fields. After a user's choice it breaks the rule that the list offers windows of the
        // project.
        Assert(IsUpdating(), kWindowUnit, "the chosen window is not in the project");
        for (TqxCurrencyEdit *e : {edLarghezza, edU, edArea, edAltezza})
            e->SetEditValue(Variant::Null());
        edAltezza->SetUseNullString(false);
        pnlDistanzaAggetti->setVisible(false);
    }
    // The collocation follows the distance panel: both need a window found and the summer method.
    // isHidden reads the panel's own flag; isVisible would also be false whenever a parent is not
    // shown, as can happen during activation.
    pnlCollocSchermo->setVisible(!pnlDistanzaAggetti->isHidden());
    UpdateScreenPanel();
}

// The sheet is chosen even when the details are hidden, so the right one is in front as soon as
// they appear.
void TDatiLayoutFinestra::UpdateScreenPanel()
{
    const TScreenPanel p = ScreenPanelFor(ScreenTypeOf(ComboKey(cbTipoSchermo)));
    pnlDatiSchermo->setVisible(p.DetailsVisible);
    pnlDatiSchermo->setCurrentWidget(p.CurtainSheet ? tabTenda : tabSchermature);
}

// The collocation depends on the screen type alone. It is set through the combo, so the change
// reaches Props by that combo's handler when no update is running.
void TDatiLayoutFinestra::SetCollocation()
{
    const std::optional<int> collocation = CollocationForScreen(ScreenTypeOf(ComboKey(cbTipoSchermo)));
    // Types beyond the table leave the collocation as it is.
    if (collocation)
        SelectKey(cbCollocSchermo, Variant(*collocation));
}

void TDatiLayoutFinestra::StructureChanged()
{
    if (IsUpdating() || Props.Shapes().empty())
        return;
    // Comes first because the width given to the shape below is read back from edLarghezza, which
    // this call fills for the new window.
    UpdateStructureInfo();
    if (auto *w = dynamic_cast<TCADWindow *>(Props.Shapes().front()); w && w->Model) {
        // The window keeps its typology: only the item's window changes.
        w->Model->ID_Struttura = ComboKey(cbStruttura).AsInteger();
        // The shape holds its own copy of the key beside the model's; the two must stay equal.
        w->Structure.ID = w->Model->ID_Struttura;
        const Variant width = edLarghezza->EditValue();
        // A record without a width gives the shape a width of 0.
        w->SetWidth(width.IsNullOrEmpty() ? 0.0 : width.AsFloat());
    }
    DoModified();
}

// Cancelling leaves the factor alone. An accepted value goes into edFc, whose change handler
// stores it as Fc and marks the layout, so nothing more is written here.
void TDatiLayoutFinestra::PickCurtainFactor()
{
    archives::ui::TImportValueForm dialog(GetDocument().TechnicalArchive(), window());
    if (dialog.Execute("Fattori dovuti a tendaggi", "Tendaggi", "", "Nome", 2, "Fattore", "Valore"))
        edFc->SetEditValue(Variant(dialog.GetValue()));
}

void TDatiLayoutFinestra::RunCalculator(int which, const QString &focusName)
{
    FShading->RunCalculator(*this, which, focusName);
}

// The shading group gets the path first, and the base handles just those it does not recognise as
// calculator paths.
void TDatiLayoutFinestra::FocusField(const std::string &path, int index)
{
    if (!FShading->FocusField(*this, path))
        TDatiLayoutBase::FocusField(path, index);
}

} // namespace kelvo::layout::ui
