/*
 * Builds, fills and serves the property page of the rooms selected in the layout editor: seed
 * position, name, links to neighbouring floors, thermal zone, ventilation, lighting and room type.
 * The constructor makes and connects the widgets; ActivatePage then loads them from Props, the
 * merged values of the selection, and from the first selected room. Edits go back through Props or
 * straight to the model room and end in DoModified. Code that fills widgets runs between
 * BeginUpdate and EndUpdate, and the handlers that store values test IsUpdating, so that loading
 * is not taken for typing.
 */
#include "layout/ui/FrameLayoutLocale.h"

#include "cad/ui/CADGLCanvas.h"
#include "document/ControlMetodoCalcolo.h"
#include "document/dmDocument.h"
#include "framework/ui/frmRibbon.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoRoomRules.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutDatiControls.h"
#include "layout/ui/LayoutDialogEdits.h"
#include "layout/ui/dlgCalcolaFattoreAssenza.h"
#include "layout/ui/dlgLayoutDatiSolai.h"
#include "layout/ui/dlgLayoutDatiTerreno.h"
#include "layout/ui/dlgLocaleDatiEstivo.h"
#include "layout/ui/frmEdificioLayout.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

// These texts are UTF-8 and may hold accented letters, so they are converted with fromUtf8 where
// they are used.
const char *kTipTiTitle = "Temperatura del locale";
const char *kTipTi =
    "La temperatura interna del locale è utilizzata dal programma per il calcolo della potenza termica di progetto "
    "delle unità terminali. Per il calcolo del fabbisogno di energia la temperatura è determinata in base ai "
    "parametri definiti nella zona termica.";
const char *kTipRicambiTitle = "Ricambi d'aria del locale";
const char *kTipRicambi =
    "Il numero di ricambi d'aria, in termini di volumi all'ora, è utilizzato dal programma per il calcolo della "
    "potenza termica di progetto delle unità terminali. Per il calcolo del fabbisogno di energia la ventilazione è "
    "determinata in base ai parametri definiti nella zona termica.";

// The zones of the project in tree order; Calcolata: the zone belongs to a dwelling unit.
const char *kZoneList =
    "SELECT [Zone].ID, [Zone].Classificazione, [Zone].SubClassificazione, "
    "NOT ([Zone].ParentID IS NULL) AS Calcolata, [Zone].Riscaldata, [Zone].Tipo, Tree.Nome "
    "FROM (Tree INNER JOIN ([Zone] LEFT JOIN Subalterni ON Subalterni.ID = [Zone].ParentID) ON Tree.ID = [Zone].ID) "
    "INNER JOIN Tree AS Tree_1 ON Tree.ParentID = Tree_1.ID "
    "ORDER BY Tree_1.Posizione, Tree.Posizione";
// The CENED room types of a zone's use, from the technical archive.
const char *kRoomTypes = "SELECT ID_Ambiente AS ID, Descrizione FROM CENED_Ambienti_DestinazioneUso "
                         "WHERE ID_DestinazioneUso = ? ORDER BY Descrizione";

// The parent owns the button; the caller still has to put it in a layout.
QToolButton *TitleButton(QWidget *parent, const char *name, const char *text, const char *hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    QFont f = b->font();
    f.setPixelSize(11);
    b->setFont(f);
    return b;
}

// Each item carries its key as item data, so a choice is read by key and not by row. Qt selects
// the first item added to an empty list, so the list shows row 0 until LoadValues selects the
// stored key.
QComboBox *FixedList(QWidget *parent, const char *name, std::initializer_list<std::pair<int, const char *>> items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    for (const auto &[key, text] : items)
        c->addItem(QString::fromUtf8(text), key);
    return c;
}

// Both strings go in with a single arg call, so a percent sign followed by a digit in the title
// cannot be taken for the place of the text.
QString Tip(const char *title, const char *text)
{
    return QString("<b>%1</b><br>%2").arg(QString::fromUtf8(title), QString::fromUtf8(text));
}

// The item data is the address of a model room, written as an integer by LoadLinks. It holds as
// long as that room exists, so the link lists must be filled again after rooms are deleted. No
// selected row gives null, which the link handlers pass on to undo a link.
model::TKelvoRoom *RoomOfItem(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? nullptr
                                     : reinterpret_cast<model::TKelvoRoom *>(combo->currentData().toULongLong());
}

// Null and empty count as false, so a missing database value or property reads as "no".
int BoolInt(const Variant &v) { return !v.IsNullOrEmpty() && v.AsBoolean(); }

} // namespace

// Takes the outline shapes of one floor off the drawing and leaves the floor's model items in
// place. ExtendToFloorAbove calls it before the model changes, then has the shapes built anew.
void RemoveFloorOutlineItems(TEdificioLayoutForm &editor, model::TKelvoFloor *floor)
{
    const std::vector<TKelvoOutlineManager *> &outlines = editor.Outlines();
    // The outline managers are addressed by floor index, so a floor without one is left alone:
    // with two managers, index 2 returns here.
    if (!floor || floor->Index() < 0 || floor->Index() >= int(outlines.size()))
        return;
    cad::TCADLayer *layer = outlines[size_t(floor->Index())]->Layer();
    cad::TCADDocument &doc = editor.CADDocument();
    // From the last shape to the first; the items on a wall go with it.
    for (int i = doc.GetShapeCount() - 1; i >= 0; --i) {
        cad::TCADShape *s = doc.GetShape(i);
        // Shapes of other kinds, and outline items on another floor's layer, are passed over.
        auto *item = dynamic_cast<TCADOutlineItem *>(s);
        if (!item || s->Layer() != layer)
            continue;
        // The model wall forgets the shape too: its outline is painted through that link.
        if (auto *wall = dynamic_cast<TCADWallBase *>(s); wall && wall->Model)
            wall->Model->SetShape(nullptr);
        // Out of the manager's lists, or it would keep a deleted shape; the model item stays.
        if (item->Owner)
            item->Owner->ForgetItem(item);
        // The manager has dropped the item by now, so the item's link back to it is cleared before
        // the shape is deleted.
        item->ClearOwner();
        doc.DeleteShape(i);
    }
}

// The signals are connected at the end, after the fixed lists are filled; the row that Qt selects
// while items are added therefore reaches no handler.
TDatiLayoutLocale::TDatiLayoutLocale(QWidget *owner) : TDatiLayoutBase(owner)
{
    setObjectName("DatiLayoutLocale");
    SetTitle("Parametri locale");
    // The cast is unchecked: the base page must give Content() a vertical box layout, and pnlTitle
    // a horizontal one for the cast below.
    auto *root = static_cast<QVBoxLayout *>(Content()->layout());
    QWidget *c = Content();
    auto *titleRow = static_cast<QHBoxLayout *>(pnlTitle->layout());
    titleRow->setSpacing(0);
    btnEstivo = TitleButton(pnlTitle, "btnEstivo", "Estivo", "Dati estivo locale");
    btnSolai = TitleButton(pnlTitle, "btnSolai", "Solai", "Definizione solai");
    btnExtend = TitleButton(pnlTitle, "btnExtend", "Estendi", "Estendi al piano superiore");
    btnTerreno = TitleButton(pnlTitle, "btnTerreno", "Terreno", "Scambi termici con il terreno");
    for (QToolButton *b : {btnEstivo, btnSolai, btnExtend, btnTerreno})
        titleRow->addWidget(b);
    // Four buttons beside the title: in a narrow panel the title gives way, not the buttons.
    lblTitle->setMinimumWidth(60);
    // Ignored takes the width of the title's text out of the layout's reckoning, so the label can
    // shrink to the 60 pixels set above; the stretch of 1 gives it whatever the buttons leave.
    QSizePolicy titlePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titlePolicy.setHorizontalStretch(1);
    lblTitle->setSizePolicy(titlePolicy);

    grbDatiGeometrici = new QGroupBox("Dati geometrici", c);
    grbDatiGeometrici->setObjectName("grbDatiGeometrici");
    auto *fg = new QGridLayout(grbDatiGeometrici);
    edLeft = MakeNumberEdit(grbDatiGeometrici, "edLeft", 3, LayoutMinCoord, LayoutMaxCoord);
    edTop = MakeNumberEdit(grbDatiGeometrici, "edTop", 3, LayoutMinCoord, LayoutMaxCoord);
    edArea = MakeNumberEdit(grbDatiGeometrici, "edArea", 3);
    edVolume = MakeNumberEdit(grbDatiGeometrici, "edVolume", 3);
    for (TqxCurrencyEdit *e : {edLeft, edTop, edArea, edVolume})
        e->SetDisplayFormat(",0.000");
    // Area and volume are computed from the outline and the model and are just shown here. Without
    // a focus policy the Tab key passes over them.
    for (TqxCurrencyEdit *e : {edArea, edVolume}) {
        framework::ui::SetReadOnlyByRule(e);
        e->setFocusPolicy(Qt::NoFocus);
    }
    fg->addWidget(new QLabel("Posizione:", grbDatiGeometrici), 0, 0);
    fg->addWidget(edLeft, 0, 1);
    fg->addWidget(edTop, 0, 2);
    fg->addWidget(new QLabel("Area netta [m²]:", grbDatiGeometrici), 1, 0);
    fg->addWidget(edArea, 1, 1, 1, 2);
    fg->addWidget(new QLabel("Volume netto [m³]:", grbDatiGeometrici), 2, 0);
    fg->addWidget(edVolume, 2, 1, 1, 2);
    // Hidden until UpdateMeasures finds a room whose area is zero.
    lblSenzaContorno = new QLabel("Le pareti intorno al locale non formano un contorno chiuso: il locale non ha "
                                  "area né volume e non entra nel calcolo.",
                                  grbDatiGeometrici);
    lblSenzaContorno->setObjectName("lblSenzaContorno");
    lblSenzaContorno->setWordWrap(true);
    lblSenzaContorno->setStyleSheet("color: #b00000");
    lblSenzaContorno->setVisible(false);
    fg->addWidget(lblSenzaContorno, 3, 0, 1, 3);
    root->addWidget(grbDatiGeometrici);

    GroupBox1 = new QGroupBox("Dati strutturali", c);
    GroupBox1->setObjectName("GroupBox1");
    auto *fs = new QFormLayout(GroupBox1);
    // The panel is narrow: a long caption puts its field on the next line.
    fs->setRowWrapPolicy(QFormLayout::WrapLongRows);
    edNome = new QLineEdit(GroupBox1);
    edNome->setObjectName("edNome");
    fs->addRow("Nome locale", edNome);
    // Makes a row with a room list and its clear button, and hands both back through the reference
    // parameters. The members cbLocale1, cbLocale2 and their buttons are therefore set once the
    // two rows below are added.
    auto linkRow = [&](QComboBox *&combo, QToolButton *&clear, const char *name, const char *clearName,
                       const char *clearHint) {
        auto *w = new QWidget(GroupBox1);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        combo = new QComboBox(w);
        combo->setObjectName(name);
        // The width no longer follows the longest entry, so a long room name does not widen the
        // panel.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        clear = new QToolButton(w);
        clear->setObjectName(clearName);
        clear->setText("×");
        clear->setToolTip(QString::fromUtf8(clearHint));
        l->addWidget(combo, 1);
        l->addWidget(clear);
        return w;
    };
    fs->addRow("Unione con locale superiore",
               linkRow(cbLocale2, btnClear2, "cbLocale2", "btnClear2", "Separa dal locale superiore"));
    fs->addRow("Unione con locale inferiore",
               linkRow(cbLocale1, btnClear1, "cbLocale1", "btnClear1", "Separa dal locale inferiore"));
    cbZona = new QComboBox(GroupBox1);
    cbZona->setObjectName("cbZona");
    cbZona->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fs->addRow("Zona termica", cbZona);
    // Temperature and vapour class share a panel of their own, so UpdateVisibility can hide both
    // with one call.
    pnlTemperatura = new QWidget(GroupBox1);
    pnlTemperatura->setObjectName("pnlTemperatura");
    auto *ft = new QFormLayout(pnlTemperatura);
    ft->setRowWrapPolicy(QFormLayout::WrapLongRows);
    ft->setContentsMargins(0, 0, 0, 0);
    edTi = MakeNumberEdit(pnlTemperatura, "edTi", 1, -20.0, 40.0);
    edTi->SetDisplayFormat("0.0");
    edTi->setToolTip(Tip(kTipTiTitle, kTipTi));
    ft->addRow("Temperatura interna [°C]", edTi);
    // The keys here run from 1 to 5, unlike the lighting lists that start at 0: row 0 carries key
    // 1. Code that took the row for the key would be off by one.
    cbClasseVapore =
        FixedList(pnlTemperatura, "cbClasseVapore",
                  {{1, "Magazzini per stoccaggio di materiale secco, edifici non occupati"},
                   {2, "Uffici, negozi, alloggi con ventilazione meccanica controllata"},
                   {3, "Alloggi senza ventilazione meccanica controllata, edifici con indice di affollamento non noto"},
                   {4, "Palestre, cucine, mense"},
                   {5, "Edifici particolari, per esempio lavanderie, distillerie, piscine"}});
    cbClasseVapore->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ft->addRow("Classe di vapore", cbClasseVapore);
    fs->addRow(pnlTemperatura);
    root->addWidget(GroupBox1);

    pnlRicambi = new QGroupBox("Dati ventilazione", c);
    pnlRicambi->setObjectName("pnlRicambi");
    auto *fr = new QFormLayout(pnlRicambi);
    ceRicambi = MakeNumberEdit(pnlRicambi, "ceRicambi", 2, 0.0);
    ceRicambi->SetDisplayFormat("0.00");
    ceRicambi->setToolTip(Tip(kTipRicambiTitle, kTipRicambi));
    fr->addRow("Ricambi d'aria [vol/h]", ceRicambi);
    root->addWidget(pnlRicambi);

    gbIlluminazione = new QGroupBox("Dati illuminazione", c);
    gbIlluminazione->setObjectName("gbIlluminazione");
    auto *fi = new QFormLayout(gbIlluminazione);
    fi->setRowWrapPolicy(QFormLayout::WrapLongRows);
    cePill = MakeNumberEdit(gbIlluminazione, "cePill", 1, 0.0);
    cePill->SetDisplayFormat(",0.0");
    fi->addRow("Potenza installata [W]", cePill);
    cbIlluminamento = FixedList(gbIlluminazione, "cbIlluminamento", {{0, "300 lux"}, {1, "500 lux"}, {2, "750 lux"}});
    fi->addRow("Illuminamento mantenuto", cbIlluminamento);
    ceAltezzaPianoLavoro = MakeNumberEdit(gbIlluminazione, "ceAltezzaPianoLavoro", 3, 0.0);
    fi->addRow("Altezza piano di lavoro [m]", ceAltezzaPianoLavoro);
    // A check box does not wrap its text: the caption is a label beside it.
    cbControlloMantenimento = new QCheckBox(gbIlluminazione);
    cbControlloMantenimento->setObjectName("cbControlloMantenimento");
    auto *tm = new QLabel("Sistemi di controllo per il mantenimento di valori costanti di illuminamento", gbIlluminazione);
    tm->setWordWrap(true);
    tm->setBuddy(cbControlloMantenimento);
    fi->addRow(cbControlloMantenimento, tm);
    auto *faRow = new QWidget(gbIlluminazione);
    auto *fal = new QHBoxLayout(faRow);
    fal->setContentsMargins(0, 0, 0, 0);
    fal->setSpacing(0);
    ceFA = MakeNumberEdit(faRow, "ceFA", 1, 0.0, 1.0);
    ceFA->SetDisplayFormat("0.0");
    BtnCalcolaFA = new QToolButton(faRow);
    BtnCalcolaFA->setObjectName("BtnCalcolaFA");
    BtnCalcolaFA->setText("...");
    BtnCalcolaFA->setToolTip("Calcola la potenza elettrica degli ausiliari");
    fal->addWidget(ceFA, 1);
    fal->addWidget(BtnCalcolaFA);
    fi->addRow("Fattore di assenza", faRow);
    cbControllo1 = FixedList(gbIlluminazione, "cbControllo1", {{0, "Manuale"}, {1, "Automatico, con sensore"}});
    auto *t1 = new QLabel("Tipo di sistema di controllo per l'ottimizzazione della luce naturale", gbIlluminazione);
    t1->setWordWrap(true);
    fi->addRow(t1);
    fi->addRow(cbControllo1);
    cbControllo2 = FixedList(gbIlluminazione, "cbControllo2",
                             {{0, "Manuale ON/OFF"},
                              {1, "Manuale ON/OFF + sistema automatico di spegnimento notturno"},
                              {2, "Auto ON/Variatore di luce"},
                              {3, "Auto ON/Auto OFF"},
                              {4, "Manuale ON/Variatore di luce"},
                              {5, "Manuale ON/Auto OFF"}});
    cbControllo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *t2 = new QLabel("Tipo di sistema di controllo in funzione della presenza", gbIlluminazione);
    t2->setWordWrap(true);
    fi->addRow(t2);
    fi->addRow(cbControllo2);
    // Stays hidden until UpdateVisibility finds a zone whose class calls for lighting data.
    gbIlluminazione->setVisible(false);
    root->addWidget(gbIlluminazione);

    pnlCENED = new QGroupBox("Dati CENED+2", c);
    pnlCENED->setObjectName("pnlCENED");
    auto *fc = new QFormLayout(pnlCENED);
    fc->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Left empty here, since the entries depend on the zone: UpdateDestinazioneUso fills them.
    cbDestinazioneUso = new QComboBox(pnlCENED);
    cbDestinazioneUso->setObjectName("cbDestinazioneUso");
    cbDestinazioneUso->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fc->addRow("Tipo di locale", cbDestinazioneUso);
    root->addWidget(pnlCENED);
    root->addStretch();

    connect(edLeft, &TqxCurrencyEdit::EditValueChanged, this, [this] { SeedChanged(edLeft); });
    connect(edTop, &TqxCurrencyEdit::EditValueChanged, this, [this] { SeedChanged(edTop); });
    connect(edNome, &QLineEdit::editingFinished, this, [this] { NameChanged(); });
    // textEdited answers to typing and not to setText, so filling the field does not raise it. The
    // name itself is stored later, on editingFinished.
    connect(edNome, &QLineEdit::textEdited, this, [this] { ValueChanged(); });
    connect(cbZona, &QComboBox::currentIndexChanged, this, [this] { Guarded(this, [this] { ZoneChanged(); }); });
    connect(cbLocale1, &QComboBox::currentIndexChanged, this, [this] { LinkBelowChanged(); });
    connect(cbLocale2, &QComboBox::currentIndexChanged, this, [this] { LinkAboveChanged(); });
    // The clear buttons do no more than deselect the row; the list's own signal then runs the link
    // handler, which passes a null room to the model.
    connect(btnClear1, &QToolButton::clicked, this, [this] { cbLocale1->setCurrentIndex(-1); });
    connect(btnClear2, &QToolButton::clicked, this, [this] { cbLocale2->setCurrentIndex(-1); });
    // The names are the keys under which Props keeps the values. LoadValues reads the same names,
    // so a key has to be changed in both places.
    StoreEdit("Ti", edTi);
    StoreEdit("Ricambi", ceRicambi);
    StoreEdit("Pill", cePill);
    StoreEdit("AltezzaPianoLavoro", ceAltezzaPianoLavoro);
    StoreEdit("FattoreAssenza", ceFA);
    StoreCombo("ClasseVapore", cbClasseVapore);
    StoreCombo("DestinazioneUso", cbDestinazioneUso);
    StoreCombo("IlluminamentoMantenuto", cbIlluminamento);
    StoreCombo("ControlloOttimizzazione", cbControllo1);
    StoreCombo("ControlloPresenza", cbControllo2);
    // setChecked in LoadValues raises this signal too, hence the test, as in StoreEdit and
    // StoreCombo.
    connect(cbControlloMantenimento, &QCheckBox::toggled, this, [this](bool on) {
        if (IsUpdating())
            return;
        Props.Set("ControlloMantenimento", Variant(on));
        DoModified();
    });
    connect(btnSolai, &QToolButton::clicked, this, [this] { Guarded(this, [this] { OpenSlabs("", 0); }); });
    connect(btnTerreno, &QToolButton::clicked, this, [this] { Guarded(this, [this] { OpenGround(-1); }); });
    connect(btnEstivo, &QToolButton::clicked, this, [this] { Guarded(this, [this] { OpenSummer(QString()); }); });
    connect(BtnCalcolaFA, &QToolButton::clicked, this, [this] { Guarded(this, [this] { OpenAbsenceFactor(); }); });
    connect(btnExtend, &QToolButton::clicked, this, [this] { Guarded(this, [this] { ExtendToFloorAbove(); }); });
}

// Connects a number field to the property called name. The lambda keeps the bare pointer and not a
// copy of the text, so name must outlive the page; the string literals passed by the constructor
// do.
void TDatiLayoutLocale::StoreEdit(const char *name, TqxCurrencyEdit *edit)
{
    connect(edit, &TqxCurrencyEdit::EditValueChanged, this, [this, name, edit] {
        if (IsUpdating())
            return;
        Props.Set(name, edit->EditValue());
        DoModified();
    });
}

// The same for a list: what is stored comes from ComboKey and not from the row number. Here too
// name must be a string that outlives the page.
void TDatiLayoutLocale::StoreCombo(const char *name, QComboBox *combo)
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this, name, combo] {
        if (IsUpdating())
            return;
        Props.Set(name, ComboKey(combo));
        DoModified();
    });
}

// Null when nothing is selected or when the first shape is not a room. With several rooms selected
// this is just the first one, so code that acts on a single room also checks GetShapeCount or
// relies on its control being disabled.
TCADRoom *TDatiLayoutLocale::FirstRoom() const
{
    return Props.Shapes().empty() ? nullptr : dynamic_cast<TCADRoom *>(Props.Shapes().front());
}

// Gives for each selected room the lowest room of its vertical chain, which carries the chain's
// shared properties. Two selected rooms of the same chain give the same entry twice; shapes that
// are not rooms give none.
std::vector<model::TKelvoRoom *> TDatiLayoutLocale::LowestRooms() const
{
    std::vector<model::TKelvoRoom *> rooms;
    for (TCADPropShape *s : Props.Shapes())
        if (auto *r = dynamic_cast<TCADRoom *>(s); r && r->Lowest())
            rooms.push_back(r->Lowest());
    return rooms;
}

// The pointer leads into FZones and holds until OpenZoneList fills that list again. An ID that is
// not listed, such as the 0 used for "no zone", gives null.
const TDatiLayoutLocale::TZoneRow *TDatiLayoutLocale::ZoneRow(int id) const
{
    for (const TZoneRow &z : FZones)
        if (z.ID == id)
            return &z;
    return nullptr;
}

void TDatiLayoutLocale::LoadProps()
{
    // Reads the merged values again from the same shapes. The list is copied first because it
    // belongs to Props itself, which is about to be loaded from it.
    Props.Load(std::vector<TCADPropShape *>(Props.Shapes()));
}

// Must run between BeginUpdate and EndUpdate: clearing and filling cbZona changes its current row,
// and ZoneChanged would otherwise write the first zone of the list into the selected rooms.
void TDatiLayoutLocale::OpenZoneList()
{
    FZones.clear();
    auto q = db::NewSQLQuery(GetDocument().Connection, kZoneList);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        TZoneRow z;
        z.ID = q->FieldByName("ID").AsInteger();
        z.Nome = q->FieldByName("Nome").AsString();
        // The two class fields stay Variants, so a null in the database reaches the later query
        // and the temperature lookup as a null and not as a zero.
        z.Classificazione = q->FieldByName("Classificazione").Value();
        z.SubClassificazione = q->FieldByName("SubClassificazione").Value();
        z.Calcolata = BoolInt(q->FieldByName("Calcolata").Value());
        z.Riscaldata = BoolInt(q->FieldByName("Riscaldata").Value());
        const Variant t = q->FieldByName("Tipo").Value();
        z.Tipo = t.IsNullOrEmpty() ? 0 : t.AsInteger();
        FZones.push_back(z);
    }
    cbZona->clear();
    for (const TZoneRow &z : FZones)
        cbZona->addItem(QString::fromStdString(z.Nome), z.ID);
}

// Loads the page for the current selection. The zone list has to come first, because LoadValues
// looks up the room's zone among its rows.
bool TDatiLayoutLocale::ActivatePage(bool newlyCreated)
{
    TDatiLayoutBase::ActivatePage(newlyCreated);
    edTi->setToolTip(Tip(kTipTiTitle, kTipTi));
    ceRicambi->setToolTip(Tip(kTipRicambiTitle, kTipRicambi));
    BeginUpdate();
    try {
        OpenZoneList();
        // Position and name belong to one room, so they are locked when several are selected; the
        // merged properties stay editable.
        const bool single = GetShapeCount() == 1;
        for (QWidget *w : std::initializer_list<QWidget *>{edLeft, edTop, edNome})
            w->setEnabled(single);
        LoadValues();
        LoadLinks();
        TCADRoom *room = FirstRoom();
        model::TKelvoFloor *floor = room && room->Model ? room->Model->Floor() : nullptr;
        // Extending needs a single room, drawn from a model room, with a floor above to extend to.
        btnExtend->setVisible(single && floor && floor->FloorAbove());
        if (!single || !room || !room->Model) {
            // Without a single room the fields are emptied, or they would still show the room
            // selected before.
            for (TqxCurrencyEdit *e : {edLeft, edTop, edArea, edVolume})
                e->SetEditValue(Variant::Null());
            edNome->clear();
            cbLocale1->setCurrentIndex(-1);
            cbLocale2->setCurrentIndex(-1);
            btnTerreno->setEnabled(false);
        } else {
            // The fields show coordinates in the room's own plane and not in the drawing's world;
            // SeedChanged converts them back the same way.
            const cad::TVector2 p = room->Plane.WorldToPlane(room->Position());
            edLeft->SetEditValue(Variant(p.X));
            edTop->SetEditValue(Variant(p.Y));
            edNome->setText(QString::fromStdString(room->Model->Nome()));
            UpdateMeasures();
            UpdateGroundButton();
        }
        btnSolai->setEnabled(single && room && room->Model);
        // These come after LoadValues: UpdateDestinazioneUso starts from the zone row selected
        // there, and the clear buttons depend on the rows set by LoadLinks.
        UpdateVisibility();
        UpdateDestinazioneUso();
        UpdateClearButtons();
    } catch (...) {
        // The update is closed on the failing path too; left open, it would make the handlers
        // ignore the user's edits from then on.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return true;
}

// Copies the merged properties into the widgets. Its callers open an update first, or each value
// set here would be stored back as if typed.
void TDatiLayoutLocale::LoadValues()
{
    // Element 0 of the zone property is the zone's ID. When there is no such array, or the ID is
    // null or no longer in the list, the index becomes -1 and no zone is shown.
    const Variant zona = Props.Get("Zona");
    cbZona->setCurrentIndex(zona.IsArray() && zona.ArrayCount() > 0 && !zona[0].IsNullOrEmpty()
                                ? cbZona->findData(zona[0].AsInteger())
                                : -1);
    SelectKey(cbClasseVapore, Props.Get("ClasseVapore"));
    // An Empty value is turned into Null before it reaches the field; the other number fields
    // below do the same.
    edTi->SetEditValue(Props.Get("Ti").IsEmpty() ? Variant::Null() : Props.Get("Ti"));
    SelectKey(cbDestinazioneUso, Props.Get("DestinazioneUso"));
    ceRicambi->SetEditValue(Props.Get("Ricambi").IsEmpty() ? Variant::Null() : Props.Get("Ricambi"));
    cePill->SetEditValue(Props.Get("Pill").IsEmpty() ? Variant::Null() : Props.Get("Pill"));
    SelectKey(cbIlluminamento, Props.Get("IlluminamentoMantenuto"));
    ceAltezzaPianoLavoro->SetEditValue(Props.Get("AltezzaPianoLavoro").IsEmpty() ? Variant::Null()
                                                                                 : Props.Get("AltezzaPianoLavoro"));
    const Variant mantenimento = Props.Get("ControlloMantenimento");
    // The box has two states, so a property without a value shows as unchecked.
    cbControlloMantenimento->setChecked(BoolInt(mantenimento));
    ceFA->SetEditValue(Props.Get("FattoreAssenza").IsEmpty() ? Variant::Null() : Props.Get("FattoreAssenza"));
    SelectKey(cbControllo1, Props.Get("ControlloOttimizzazione"));
    SelectKey(cbControllo2, Props.Get("ControlloPresenza"));
}

// Fills the two link lists with the rooms of the floor above and the floor below. With several
// rooms selected, or on a side without a floor, the list stays empty and disabled.
void TDatiLayoutLocale::LoadLinks()
{
    cbLocale1->clear();
    cbLocale2->clear();
    TCADRoom *room = FirstRoom();
    const bool single = GetShapeCount() == 1 && room && room->Model;
    model::TKelvoFloor *floor = single ? room->Model->Floor() : nullptr;
    model::TKelvoFloor *above = floor ? floor->FloorAbove() : nullptr;
    model::TKelvoFloor *below = floor ? floor->FloorBelow() : nullptr;
    // The room's address serves as the key, because names can repeat on a floor. LinkBelowChanged
    // and LinkAboveChanged get it back through RoomOfItem.
    auto fill = [](QComboBox *combo, model::TKelvoFloor *f, const model::TKelvoRoom *value) {
        if (!f)
            return;
        for (int i = 0; i < f->GetRoomCount(); ++i)
            combo->addItem(QString::fromStdString(f->GetRoom(i)->Nome()),
                           QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(f->GetRoom(i)))));
        // The -1 is needed: Qt has already selected the first row while the items were added, and
        // an unlinked room would seem to be joined to the first room of the other floor.
        combo->setCurrentIndex(
            value ? combo->findData(QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(value)))) : -1);
    };
    fill(cbLocale2, above, single ? room->Model->RoomAbove() : nullptr);
    fill(cbLocale1, below, single ? room->Model->RoomBelow() : nullptr);
    cbLocale2->setEnabled(above != nullptr);
    cbLocale1->setEnabled(below != nullptr);
}

// Shows area and volume as they now stand. An area of exactly 0 is the sign of an outline that is
// not closed, and brings up the warning.
void TDatiLayoutLocale::UpdateMeasures()
{
    TCADRoom *room = FirstRoom();
    edArea->SetEditValue(room ? Variant(room->GetArea()) : Variant::Null());
    lblSenzaContorno->setVisible(room && room->GetArea() == 0);
    UpdateVolume();
}

// Kept apart from the area because OpenSlabs can change the volume while the outline stays the
// same.
void TDatiLayoutLocale::UpdateVolume()
{
    TCADRoom *room = FirstRoom();
    edVolume->SetEditValue(room && room->Model ? Variant(room->Model->GetVolume()) : Variant::Null());
}

void TDatiLayoutLocale::UpdateGroundButton()
{
    TCADRoom *room = FirstRoom();
    if (!room || !room->Model) {
        btnTerreno->setEnabled(false);
        return;
    }
    db::TADOConnection &connection = GetDocument().Connection;
    // Tells RoomHasGroundSlab the typology of a structure by its ID. A Null result becomes "no
    // value", while an Empty one counts as typology 0, so the two cases stay distinct.
    const TStructureTypology typology = [&connection](int id) -> std::optional<int> {
        const Variant t = db::LookupValue(connection, "SELECT Tipologia FROM Strutture WHERE ID = ?", Variant(id));
        if (t.IsNull())
            return std::nullopt;
        return t.IsEmpty() ? 0 : t.AsInteger();
    };
    btnTerreno->setEnabled(RoomHasGroundSlab(Storage()->Model(), *room->Model, typology));
}

// Shows the panels that the zone and the calculation method call for. Lighting is looked into just
// for a zone that ZonaIsCalcolata accepts; otherwise it stays false.
void TDatiLayoutLocale::UpdateVisibility()
{
    const Variant zona = Props.Get("Zona");
    document::TDocument &doc = GetDocument();
    bool lighting = false;
    if (ZonaIsCalcolata(zona)) {
        const Variant id = zona.ArrayCount() > 0 ? zona[0] : Variant::Null();
        const Variant classe = id.IsNullOrEmpty()
                                   ? Variant::Null()
                                   : db::LookupValue(doc.Connection, "SELECT Classificazione FROM [Zone] WHERE ID = ?", id);
        // A zone without a class is asked about as class 0.
        lighting = doc.ControlMetodoCalcolo().IsIlluminazioneRichiesta(
            engine::TUNIClasse(uint8_t(classe.IsNullOrEmpty() ? 0 : classe.AsInteger())));
    }
    const TRoomPageVisibility v =
        RoomPageVisibility(zona.IsEmpty() ? Variant::Null() : zona, doc.IsMetodoLombardia(), doc.HasMetodoCalcoloEstivo(),
                           lighting);
    pnlTemperatura->setVisible(v.Temperatura);
    pnlRicambi->setVisible(v.Ricambi);
    pnlCENED->setVisible(v.CENED);
    btnEstivo->setVisible(v.EstivoVisible);
    btnEstivo->setEnabled(v.EstivoEnabled);
    gbIlluminazione->setVisible(v.Illuminazione);
}

// Offers the room types allowed for the zone's use, then brings the rooms in line with that list.
// It works in two passes because the second can change the property that the first has just shown.
void TDatiLayoutLocale::UpdateDestinazioneUso()
{
    const TZoneRow *zone = cbZona->currentIndex() < 0 ? nullptr : ZoneRow(cbZona->currentData().toInt());
    // Without a listed zone that belongs to a dwelling unit, both the list and the rooms' types
    // stay as they are.
    if ((cbZona->currentIndex() < 0 && GetShapeCount() != 1) || !zone || !zone->Calcolata)
        return;
    std::vector<int> allowed;
    std::vector<std::pair<int, QString>> items;
    // The rows are gathered before the widget is touched, so an archive that cannot be read leaves
    // the old list whole.
    try {
        auto q = db::NewSQLQuery(GetDocument().TechnicalArchive(), kRoomTypes, zone->SubClassificazione);
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            allowed.push_back(q->FieldByName("ID").AsInteger());
            items.emplace_back(allowed.back(), QString::fromStdString(q->FieldByName("Descrizione").AsString()));
        }
    } catch (const EWarning &) {
        // Without the technical archive nothing is known of the allowed types:
        // the rooms keep theirs.
        return;
    }
    // ZoneChanged calls this outside an update, so the method opens its own: clear() would
    // otherwise store the loss of the selected row as a new room type.
    BeginUpdate();
    cbDestinazioneUso->clear();
    for (const auto &[id, text] : items)
        cbDestinazioneUso->addItem(text, id);
    SelectKey(cbDestinazioneUso, Props.Get("DestinazioneUso"));
    EndUpdate();
    // True means that some room got another type. Props then still holds the old value and is
    // loaded again before the list shows it.
    if (!UpdateCenedRoomTypes(LowestRooms(), allowed))
        return;
    LoadProps();
    BeginUpdate();
    SelectKey(cbDestinazioneUso, Props.Get("DestinazioneUso"));
    EndUpdate();
    // The rooms changed even while the page fills itself.
    Editor()->NotifyModified();
}

// A link can be cleared when its list is enabled and a row with a room is selected.
void TDatiLayoutLocale::UpdateClearButtons()
{
    btnClear1->setEnabled(cbLocale1->isEnabled() && cbLocale1->currentIndex() >= 0 && RoomOfItem(cbLocale1));
    btnClear2->setEnabled(cbLocale2->isEnabled() && cbLocale2->currentIndex() >= 0 && RoomOfItem(cbLocale2));
}

// The devices are invalidated first so that the canvas update draws afresh. The canvas can be
// missing, and then there is nothing to update.
void TDatiLayoutLocale::Repaint()
{
    Editor()->CADDocument().InvalidateDevices();
    if (Editor()->CADCanvas())
        Editor()->CADCanvas()->update();
}

// Moves the room's seed point along one axis. With the seed at (2, 3), typing 4.5 into edLeft
// changes p to (4.5, 3) and moves the room there. If the move is aborted the field goes back to 2,
// and an emptied field also gets its old value back.
void TDatiLayoutLocale::SeedChanged(TqxCurrencyEdit *edit)
{
    if (IsUpdating())
        return;
    TCADRoom *room = FirstRoom();
    if (!room)
        return;
    cad::TVector2 p = room->Plane.WorldToPlane(room->Position());
    const Variant v = edit->EditValue();
    if (!v.IsNullOrEmpty()) {
        (edit == edLeft ? p.X : p.Y) = v.AsFloat();
        try {
            room->MoveTo(room->Plane.PlaneToWorld(p));
            // Reached when the move went through; an aborted move leaves the project unmarked.
            DoModified();
        } catch (const EAbort &) {
            // Off the grid: the room stays where it was.
        }
    }
    // The position is read back from the room and not taken from the typed value, so the field
    // shows where the room really is.
    const cad::TVector2 now = room->Plane.WorldToPlane(room->Position());
    BeginUpdate();
    edit->SetEditValue(Variant(edit == edLeft ? now.X : now.Y));
    EndUpdate();
    // Area and volume are read again, since they can differ at the new position.
    UpdateMeasures();
}

void TDatiLayoutLocale::NameChanged()
{
    if (IsUpdating())
        return;
    TCADRoom *room = FirstRoom();
    if (!room || !room->Model)
        return;
    const std::string typed = edNome->text().toStdString();
    // editingFinished can come twice for one edit, on Enter and again when the focus leaves. The
    // comparison keeps the second from marking the project as modified.
    if (typed == room->Model->Nome())
        return;
    room->Model->SetNome(typed);
    // The model may settle on a name other than the typed one; the field then takes the model's.
    if (room->Model->Nome() != typed) {
        BeginUpdate();
        edNome->setText(QString::fromStdString(room->Model->Nome()));
        EndUpdate();
    }
    room->Invalidate();
    Repaint();
    DoModified();
}

// Stores the chosen zone, takes over its temperature and keeps room names unique within it. The
// order counts: the rooms must be in the new zone before their names are compared there.
void TDatiLayoutLocale::ZoneChanged()
{
    if (!IsUpdating()) {
        // No selected row gives ID 0, which finds no zone row; the property is then made with an
        // empty name, false flags and type 0.
        const int id = cbZona->currentIndex() < 0 ? 0 : cbZona->currentData().toInt();
        const TZoneRow *z = ZoneRow(id);
        Props.Set("Zona", MakeZonaProperty(id, z ? z->Nome : std::string(), z && z->Calcolata, z && z->Riscaldata,
                                           z ? z->Tipo : 0));
        if (id > 0 && z && z->Calcolata) {
            // The class temperature replaces the room's own, and just when the class has one. This
            // must stay outside BeginUpdate, since the field's handler ignores changes during an
            // update and the value would be shown but not stored.
            const Variant t = GetDocument().GetClassTemp(z->Classificazione);
            if (!t.IsNullOrEmpty())
                edTi->SetEditValue(t);  // its handler stores it
        }
        // Loaded again so that Props reflects what the rooms hold after the change of zone.
        LoadProps();
        BeginUpdate();
        // This can rename the selected room as well, so the name field is filled again below,
        // inside the update.
        MakeRoomNamesUniqueInZone(LowestRooms());
        if (TCADRoom *room = FirstRoom(); room && room->Model && GetShapeCount() == 1)
            edNome->setText(QString::fromStdString(room->Model->Nome()));
        EndUpdate();
        Repaint();
        DoModified();
    }
    // These two also run when the row changes during loading; the block above is for the user's
    // own choice.
    UpdateVisibility();
    UpdateDestinazioneUso();
}

void TDatiLayoutLocale::LinkBelowChanged()
{
    if (!IsUpdating()) {
        TCADRoom *room = FirstRoom();
        if (room && room->Model) {
            // A null room undoes the link. The call below names the base version of ActivatePage
            // on purpose: the override would also refill cbLocale1, whose signal is being handled
            // here.
            room->Model->SetRoomBelow(RoomOfItem(cbLocale1));
            // The merged properties follow the chain's lowest room.
            TDatiLayoutBase::ActivatePage(false);
            BeginUpdate();
            // Linking downwards can give the room a new lowest room, and with it other property
            // values, so the fields are filled again and the panels that depend on the zone
            // follow.
            LoadValues();
            EndUpdate();
            UpdateVisibility();
            room->Invalidate();
            Repaint();
            DoModified();
        }
    }
    UpdateClearButtons();
}

// A link upwards leaves this room's lowest room as it was, so the merged properties need no
// reload, unlike in LinkBelowChanged.
void TDatiLayoutLocale::LinkAboveChanged()
{
    if (!IsUpdating()) {
        TCADRoom *room = FirstRoom();
        if (room && room->Model) {
            room->Model->SetRoomAbove(RoomOfItem(cbLocale2));
            DoModified();
        }
    }
    UpdateClearButtons();
}

// Takes the user to the field a path names. The first part picks one of the three dialogs, and the
// rest names the column or field inside it; with any other first part the base page looks for the
// field itself.
void TDatiLayoutLocale::FocusField(const std::string &path, int index)
{
    const TFieldPath p = SplitFieldPath(path);
    if (p.Prefix == "Solai")
        OpenSlabs(p.Rest, index);
    else if (p.Prefix == "Terreno")
        OpenGround(index);
    else if (p.Prefix == "Estivo")
        OpenSummer(QString::fromStdString(p.Rest));
    else
        TDatiLayoutBase::FocusField(p.Prefix, index);
}

void TDatiLayoutLocale::OpenSlabs(const std::string &column, int slabIndex)
{
    TCADRoom *room = FirstRoom();
    if (!room || !room->Model)
        return;
    model::TKelvoManager &m = Storage()->Model();
    // An index outside the model's slab list opens the dialog with no slab preselected.
    model::TSolaio *slab = slabIndex >= 0 && slabIndex < m.GetSolaioCount() ? &m.GetSolaio(slabIndex) : nullptr;
    TLayoutDatiSolaiForm dialog(window());
    if (!dialog.Execute(*Storage(), room->Model, column, slab))
        return;
    BeginUpdate();
    // Slabs count in both the net volume and the contact with the ground, so both are worked out
    // again once the dialog is accepted.
    UpdateVolume();
    UpdateGroundButton();
    EndUpdate();
    DoModified();
}

// The title button passes -1, as it asks for no particular field.
void TDatiLayoutLocale::OpenGround(int focusIndex)
{
    TCADRoom *room = FirstRoom();
    if (!room || !room->Model)
        return;
    TLayoutDatiTerrenoForm dialog(window());
    if (!dialog.Execute(GetDocument().ControlMetodoCalcolo().IsCalcoloAnaliticoTerreno(), GetGroundData(*room->Model),
                        focusIndex))
        return;
    // The dialog works on data taken from the room, and the result is written back here, after it
    // is accepted; cancelling leaves the room as it was.
    SetGroundData(*room->Model, dialog.GetData());
    DoModified();
}

// Edits the summer fields of the whole selection. kRoomSummerFields drives both loops, so a field
// added to it is loaded and stored alike, provided the dialog knows its name.
void TDatiLayoutLocale::OpenSummer(const QString &focusName)
{
    if (Props.Shapes().empty())
        return;
    TLocaleDatiEstivoForm dialog(&GetDocument(), window());
    for (const char *name : kRoomSummerFields)
        dialog.SetValue(name, Props.Get(name));
    if (!dialog.Execute(focusName))
        return;
    // A null from the dialog means there is nothing to store, so the rooms keep their own value
    // for that field.
    for (const char *name : kRoomSummerFields)
        if (const Variant v = dialog.GetValue(name); !v.IsNull())
            Props.Set(name, v);
    DoModified();
}

void TDatiLayoutLocale::OpenAbsenceFactor()
{
    std::vector<model::TKelvoRoom *> rooms = LowestRooms();
    if (rooms.empty())
        return;
    document::TDocument &doc = GetDocument();
    const Variant zona = Props.Get("Zona");
    // When the merged property names no single zone, the zone of the first room's lowest room is
    // used instead.
    const Variant id = zona.IsArray() && zona.ArrayCount() > 0 && !zona[0].IsNullOrEmpty() ? zona[0]
                                                                                            : Variant(rooms.front()->ID_Zona);
    // Locate also moves the shared Zone dataset to that zone, and the dialog then works on the
    // current record.
    if (!doc.Zone.Locate("ID", id))
        throw EWarning("La zona termica del locale non esiste più.");
    TCalcolaFattoreAssenzaForm dialog(doc, window());
    if (!dialog.Execute(doc.Zone))
        return;
    DoModified();
    // Set outside an update, so the handler made by StoreEdit writes the factor to Props as if it
    // had been typed.
    ceFA->SetEditValue(Variant(dialog.GetFattoreAssenza()));
}

// Carries the room up to the next floor and redraws that floor. The old shapes go first, then the
// model changes, then new shapes are built from it.
void TDatiLayoutLocale::ExtendToFloorAbove()
{
    TCADRoom *room = FirstRoom();
    if (!room || !room->Model || !room->Model->Floor() || !room->Model->Floor()->FloorAbove())
        return;
    model::TKelvoRoom *model = room->Model;
    model::TKelvoFloor *above = model->Floor()->FloorAbove();
    TEdificioLayoutForm *editor = Editor();
    if (editor->CanvasView())
        editor->CanvasView()->setFocus();  // commits the value being typed
    cad::TCADDocument &doc = editor->CADDocument();
    model::TKelvoManager &m = Storage()->Model();
    // Two updates are nested, the drawing's outside and the model's inside. Each catch closes its
    // own and throws again, so a failure in the model closes both and still reaches the caller.
    doc.BeginUpdate(true);
    try {
        RemoveFloorOutlineItems(*editor, above);
        m.BeginUpdate();
        try {
            // This is the model room's method of the same name and not a call back into the page.
            model->ExtendToFloorAbove();
        } catch (...) {
            m.EndUpdate();
            throw;
        }
        m.EndUpdate();
        // Runs after the model's update is closed, so the shapes are built from the floor's
        // finished state.
        editor->BuildFloorShapes(above);
    } catch (...) {
        doc.EndUpdate();
        throw;
    }
    doc.EndUpdate();
    DoModified();
}

} // namespace kelvo::layout::ui
