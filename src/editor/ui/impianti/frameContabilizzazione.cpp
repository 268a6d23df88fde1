/*
 * Builds the archive pages for an hourly temperature profile, a metering component, a radiator and
 * a valve. Plain fields are bound straight to the page's DataSource, while the profile cells and
 * the valve positions live in unbound grids that are filled from the database and written back
 * through DataSource.OnUpdateData when the row is posted. The three catalogue pages derive from
 * one base frame, whose record link calls the RecordChanged and FieldChanged hooks so that each
 * page can adapt its panels. Grids are reloaded by the record link while the dataset browses,
 * because during an edit they hold values that exist nowhere else. The flags guard_ and loading_
 * separate cells changed by code from cells typed by the user.
 */
#include "frameContabilizzazione.h"

#include "archives/ValvoleRegole.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/dialoghi/dlgInfoAggiuntive.h"
#include "framework/ui/ApriCollegamento.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/ADODB.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QRegularExpressionValidator>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace arc = archives;

namespace {

// The size is scaled from the label's own font, so the heading follows the application font: 10
// points become 13, in bold.
QLabel *Titolo(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("PanelTop"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

// A grid cell's number as typed, with either decimal separator; Null for
// text that is no number.
Variant NumeroDaCella(const QString &testo)
{
    QString t = testo.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? Variant(v) : Variant::Null();
}

// Commits the cell being edited, if any.
void ChiudiEditor(QTableWidget *grid)
{
    // The cell editors are the line edits the delegate puts on the viewport.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The focused line edit counts only when its parent is this grid's viewport. Focus in another
    // field of the page, or in another grid, leaves everything as it is.
    if (!editor || editor->parentWidget() != grid->viewport()) return;
    // Both are protected slots of the view, so they are invoked by name through the meta-object.
    // The commit has to come before the close: closing an editor by itself discards the text typed
    // in it. The commit fires itemChanged, so the grid's handler normalises the text before this
    // function returns.
    QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

QString TestoNumero(double v, int decimali) { return framework::ui::FormatFixed(v, decimali); }

// Cells that take numbers only.
class TDelegateNumero : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the standard editor and adds a validator to it. Each part of the pattern is optional,
    // so an empty text, "-" and "," are still accepted here; NumeroDaCella turns those into Null
    // later, and its callers have to cope with that.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, o, i);
        // The validator is a child of the editor, so it is destroyed with it when the cell closes.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*([.,][0-9]*)?")), e));
        return w;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Temperature profile

TProfiloDiagnosiFrame::TProfiloDiagnosiFrame(QWidget *owner)
    : TPageBase(owner),
      link_(std::make_unique<db::TRecordLink>([this] { CaricaSeInLettura(); }, nullptr, [this] { CaricaSeInLettura(); }))
{
    auto *top = new QVBoxLayout(Content());
    top->addWidget(new QLabel(QStringLiteral("Profilo orario")));
    // One row with a column for each hour, 0 to 23. Column i is element i of the vector that is
    // read from and written to Profilo.
    GridProfilo = new QTableWidget(1, 24, this);
    GridProfilo->setObjectName(QStringLiteral("GridProfilo"));
    QStringList h;
    for (int i = 0; i < 24; ++i) h << QString::number(i);
    GridProfilo->setHorizontalHeaderLabels(h);
    GridProfilo->verticalHeader()->hide();
    GridProfilo->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridProfilo->horizontalHeader()->setDefaultSectionSize(44);
    // The height is fixed to the header plus one row, with 4 pixels for the frame, since the
    // vertical scroll bar is switched off. The minimum width follows the same idea: 24 * 44 + 4 =
    // 1060 pixels shows all the hours.
    GridProfilo->setFixedHeight(GridProfilo->horizontalHeader()->sizeHint().height() +
                                GridProfilo->verticalHeader()->defaultSectionSize() + 4);
    GridProfilo->setMinimumWidth(24 * 44 + 4);
    GridProfilo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridProfilo->setItemDelegate(new TDelegateNumero(GridProfilo));
    // Every cell gets its item here, because CaricaProfilo and the OnUpdateData handler use
    // item(0, i) without a null check. The itemChanged handler is connected further down, so these
    // insertions do not reach it.
    for (int i = 0; i < 24; ++i) {
        auto *it = new QTableWidgetItem(TestoNumero(0, 1));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridProfilo->setItem(0, i, it);
    }
    top->addWidget(GridProfilo);
    auto *f = new QFormLayout;
    dbreNote = new QPlainTextEdit;
    dbreNote->setObjectName(QStringLiteral("dbreNote"));
    Bind(dbreNote, "Note");
    f->addRow(QStringLiteral("Note"), dbreNote);
    top->addLayout(f);
    top->addStretch();

    // GridProfiloViewEditChanged: a typed cell puts the row into edit; a
    // cell is never left empty.
    connect(GridProfilo, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // The setText below emits itemChanged again, and guard_ stops that second round.
        // CaricaProfilo raises the same flag, so showing a row is not taken for typing.
        if (guard_) return;
        guard_ = true;
        // The typed text is replaced by its one-decimal form, and text that is no number becomes
        // zero. The stored value is later read from this text, so further decimals are lost: 20,46
        // does not survive as typed.
        const Variant v = NumeroDaCella(item->text());
        item->setText(TestoNumero(v.IsNull() ? 0.0 : v.AsFloat(), 1));
        guard_ = false;
        db::TDataSet *ds = DataSource.DataSet();
        // In edit or insert state the row is already being changed and the cell just keeps its new
        // text. From browse state the row has to enter edit first, otherwise no post would follow
        // to store the cell.
        if (ds && ds->Active() && ds->State() == db::dsBrowse) {
            // With automatic editing off, or no row to edit, the typed value has nowhere to go, so
            // CaricaProfilo puts the stored profile back in the cells.
            if (DataSource.AutoEdit() && !ds->IsEmpty())
                GuardAction([ds] { ds->Edit(); }, this);
            else
                CaricaProfilo();
        }
    });
    // DataSourceUpdateData: the cells back into Profilo when the row is posted.
    DataSource.OnUpdateData = [this](db::TDataSource &) {
        db::TDataSet *ds = DataSource.DataSet();
        if (!ds) return;
        // All 24 cells are collected at each update, not just the changed ones, and a cell without
        // a valid number counts as 0. The whole vector then becomes the single text kept in
        // Profilo.
        std::vector<double> ore(24, 0.0);
        for (int i = 0; i < 24; ++i) {
            const Variant v = NumeroDaCella(GridProfilo->item(0, i)->text());
            ore[size_t(i)] = v.IsNull() ? 0.0 : v.AsFloat();
        }
        ds->FieldByName("Profilo").SetValue(Variant(arc::ScriviProfiloDiagnosi(ore)));
    };
    // Attached last, because the link's callbacks lead to CaricaProfilo, which needs the grid and
    // its 24 items.
    link_->SetDataSource(&DataSource);
}

// The link's callbacks come here when the record changes. Entering edit must not reload, since the
// cell just typed is not in Profilo yet and would be overwritten. After a post or a cancel the
// dataset is back in browse state and the stored profile replaces the cells.
void TProfiloDiagnosiFrame::CaricaSeInLettura()
{
    db::TDataSet *ds = link_->DataSet();
    if (link_->Active() && ds && ds->State() == db::dsBrowse) CaricaProfilo();
}

TProfiloDiagnosiFrame::~TProfiloDiagnosiFrame()
{
    // The handler captures this and reads the grid, and DataSource belongs to the base class,
    // which is destroyed later. Clearing it here, and detaching the link, prevents a late
    // notification from reaching a page that is half gone.
    DataSource.OnUpdateData = nullptr;
    link_->SetDataSource(nullptr);
}

void TProfiloDiagnosiFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    // The grid is not bound to the DataSource, so its editability has to be set by hand.
    GridProfilo->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // Called directly, without the browse check of CaricaSeInLettura, so that a newly bound
    // dataset replaces the cells of the previous one whatever its state.
    CaricaProfilo();
}

void TProfiloDiagnosiFrame::CaricaProfilo()
{
    const Variant p = Campo("Profilo");
    std::vector<double> ore(24, 0.0);
    try {
        // A Null or empty field is passed on as an empty text. If the parser throws, the
        // assignment does not take place and ore keeps its 24 zeros. The loop below indexes up to
        // 23, so the parser has to return at least 24 values.
        ore = arc::LeggiProfiloDiagnosi(p.IsNullOrEmpty() ? std::string() : p.AsString());
    } catch (const std::exception &) {
        // A damaged text shows zeros; the next post writes the cells back.
    }
    // Without the flag each setText would run the itemChanged handler, and merely displaying a row
    // would put it into edit.
    guard_ = true;
    for (int i = 0; i < 24; ++i) GridProfilo->item(0, i)->setText(TestoNumero(ore[size_t(i)], 1));
    guard_ = false;
}

// ---------------------------------------------------------------------------
// General data of an item

TElementoContabilizzazioneFrame::TElementoContabilizzazioneFrame(QWidget *owner)
    : TPageBase(owner), link_(std::make_unique<db::TRecordLink>([this] { RecordMostrato(); },
                                                                [this](db::TField &f) {
                                                                    // The picture is redrawn here for all derived pages,
                                                                    // so their FieldChanged overrides need not handle
                                                                    // "Figura".
                                                                    if (f.FieldName() == "Figura") MostraFigura();
                                                                    FieldChanged(f);
                                                                },
                                                                [this] { RecordMostrato(); }))
{
    // Builds what the catalogue pages have in common: a heading, then the tabs for general and
    // technical data. Derived constructors run after this one and can rely on PanelTop and
    // tabDatiTecnici.
    auto *top = new QVBoxLayout(Content());
    PanelTop = Titolo(Content());
    top->addWidget(PanelTop);
    pcMain = new QTabWidget(Content());
    pcMain->setObjectName(QStringLiteral("pcMain"));
    top->addWidget(pcMain, 1);

    auto *tabGenerale = new QWidget;
    tabGenerale->setObjectName(QStringLiteral("tabGenerale"));
    auto *gen = new QFormLayout(tabGenerale);
    edMarca = new QLineEdit;
    edMarca->setObjectName(QStringLiteral("edMarca"));
    Bind(edMarca, "Marca");
    gen->addRow(QStringLiteral("Marca"), edMarca);
    edModello = new QLineEdit;
    edModello->setObjectName(QStringLiteral("edModello"));
    Bind(edModello, "Modello");
    gen->addRow(QStringLiteral("Modello"), edModello);
    auto *scheda = new QHBoxLayout;
    edSchedaTecnica = new QLineEdit;
    edSchedaTecnica->setObjectName(QStringLiteral("edSchedaTecnica"));
    Bind(edSchedaTecnica, "Link");
    btnSchedaTecnica = new QPushButton(QStringLiteral("Apri..."));
    btnSchedaTecnica->setObjectName(QStringLiteral("btnSchedaTecnica"));
    btnSchedaTecnica->setToolTip(QStringLiteral("Apre la scheda tecnica (file o indirizzo web)"));
    scheda->addWidget(edSchedaTecnica, 1);
    scheda->addWidget(btnSchedaTecnica);
    gen->addRow(QStringLiteral("Scheda tecnica"), scheda);
    auto *figura = new QHBoxLayout;
    imImmagine = new QLabel;
    imImmagine->setObjectName(QStringLiteral("imImmagine"));
    imImmagine->setFixedSize(240, 160);
    imImmagine->setAlignment(Qt::AlignCenter);
    imImmagine->setFrameShape(QFrame::StyledPanel);
    figura->addWidget(imImmagine);
    auto *comandi = new QVBoxLayout;
    btnLoadImage = new QPushButton(QStringLiteral("Carica immagine..."));
    btnLoadImage->setObjectName(QStringLiteral("btnLoadImage"));
    btnDeleteImage = new QPushButton(QStringLiteral("Elimina immagine"));
    btnDeleteImage->setObjectName(QStringLiteral("btnDeleteImage"));
    comandi->addWidget(btnLoadImage);
    comandi->addWidget(btnDeleteImage);
    comandi->addStretch();
    figura->addLayout(comandi);
    figura->addStretch();
    gen->addRow(QStringLiteral("Immagine"), figura);
    dbreNote = new QPlainTextEdit;
    dbreNote->setObjectName(QStringLiteral("dbreNote"));
    Bind(dbreNote, "Note");
    gen->addRow(QStringLiteral("Note"), dbreNote);
    dbreCertificazioni = new QPlainTextEdit;
    dbreCertificazioni->setObjectName(QStringLiteral("dbreCertificazioni"));
    Bind(dbreCertificazioni, "Certificazioni");
    gen->addRow(QStringLiteral("Certificazioni"), dbreCertificazioni);
    pcMain->addTab(tabGenerale, QStringLiteral("Dati generali"));

    // Left without a layout on purpose: each derived constructor installs its own QVBoxLayout on
    // it, and a widget can hold just one layout.
    tabDatiTecnici = new QWidget;
    tabDatiTecnici->setObjectName(QStringLiteral("tabDatiTecnici"));
    pcMain->addTab(tabDatiTecnici, QStringLiteral("Dati tecnici"));

    connect(btnLoadImage, &QPushButton::clicked, this, [this] {
        GuardAction(
            [this] {
                if (db::TDataSet *ds = DataSource.DataSet())
                    CaricaImmagine(this, *ds, "Figura", QStringLiteral("Immagine JPEG|*.jpg;*.jpeg"));
            },
            this);
    });
    connect(btnDeleteImage, &QPushButton::clicked, this, [this] {
        GuardAction(
            [this] {
                if (db::TDataSet *ds = DataSource.DataSet()) EliminaImmagine(this, *ds, "Figura");
            },
            this);
    });
    connect(btnSchedaTecnica, &QPushButton::clicked, this, [this] {
        GuardAction([this] { ApriCollegamento(Campo("Link").AsString(), "Nessuna scheda tecnica definita"); }, this);
    });
    // Attached once the widgets exist. While this constructor runs, virtual calls reach the empty
    // hooks of this class and not those of the derived page, so a derived page gets its first
    // state from its own constructor or from BindData.
    link_->SetDataSource(&DataSource);
}

void TElementoContabilizzazioneFrame::RecordMostrato()
{
    // A closed dataset has no record to show, so the page keeps its last appearance until the
    // dataset opens or BindData is called.
    if (!link_->Active()) return;
    MostraFigura();
    RecordChanged();
}

// The link's callbacks capture this and call virtual hooks. By now the derived part is already
// destroyed, so the link is detached before the rest of the page goes.
TElementoContabilizzazioneFrame::~TElementoContabilizzazioneFrame() { link_->SetDataSource(nullptr); }

// Each bind returns to the general tab and refreshes picture and hooks directly. Unlike
// RecordMostrato it does not check that the dataset is active, so RecordChanged overrides must
// also work with a closed or absent dataset.
void TElementoContabilizzazioneFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    btnLoadImage->setEnabled(editable);
    btnDeleteImage->setEnabled(editable);
    pcMain->setCurrentIndex(0);
    MostraFigura();
    RecordChanged();
}

// The button just opens the technical sheet and changes no data, so it is exempted when the page
// is read-only.
QList<QWidget *> TElementoContabilizzazioneFrame::GetReadOnlyExceptions() { return {btnSchedaTecnica}; }

// Creates a numeric editor bound to a field of the page's DataSource. The object name and the
// field name are independent: "ceKv" edits the field "kv". The page is the parent and owns the
// editor until a layout places it elsewhere.
TqxDBCurrencyEdit *TElementoContabilizzazioneFrame::Numero(const char *Nome, const std::string &Campo, int Decimali)
{
    auto *e = new TqxDBCurrencyEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDecimalPlaces(Decimali);
    e->setMaximumWidth(130);
    e->SetDataBinding(DataSource, Campo);
    return e;
}

void TElementoContabilizzazioneFrame::MostraFigura() { MostraImmagine(imImmagine, DataSource.DataSet(), "Figura"); }

// ---------------------------------------------------------------------------
// Component

TComponenteFrame::TComponenteFrame(QWidget *owner) : TElementoContabilizzazioneFrame(owner)
{
    // Both technical groups are built once and stay in the layout; RecordChanged shows the one
    // that fits the row's Tipologia. The heading set here is the fallback used until a record is
    // shown.
    PanelTop->setText(QStringLiteral("Componente"));
    auto *v = new QVBoxLayout(tabDatiTecnici);
    gbRipartitore = new QGroupBox(QStringLiteral("Dati tecnici ripartitore"));
    gbRipartitore->setObjectName(QStringLiteral("gbRipartitore"));
    auto *r = new QFormLayout(gbRipartitore);
    cbSensori = Scelta("cbSensori", {{0, "Solo radiatore"}, {1, "Radiatore + ambiente"}});
    Bind(cbSensori, "Sensori");
    r->addRow(QStringLiteral("Sensori"), cbSensori);
    cbLettura = Scelta("cbLettura",
                       {{0, "Lettura via radio"}, {1, "Lettura locale"}, {2, "Lettura locale con check number"}});
    Bind(cbLettura, "Lettura");
    r->addRow(QStringLiteral("Lettura"), cbLettura);
    v->addWidget(gbRipartitore);

    gbComponente = new QGroupBox(QStringLiteral("Dati tecnici componente"));
    gbComponente->setObjectName(QStringLiteral("gbComponente"));
    auto *c = new QFormLayout(gbComponente);
    c->addRow(QStringLiteral("Diametro nominale DN"), Numero("ceDN", "DN", 0));
    c->addRow(QStringLiteral("kv"), ConUnita(Numero("ceKv", "kv", 2), "m³/h/bar½"));
    c->addRow(QStringLiteral("Pressione nominale"), ConUnita(Numero("cePressioneNominale", "PressioneNominale", 0), "mbar"));
    c->addRow(QStringLiteral("Portata nominale"), ConUnita(Numero("cePortataNominale", "PortataNominale", 2), "m³/h"));
    c->addRow(QStringLiteral("Portata minima"), ConUnita(Numero("cePortataMinima", "PortataMinima", 2), "m³/h"));
    c->addRow(QStringLiteral("Portata massima"), ConUnita(Numero("cePortataMassima", "PortataMassima", 2), "m³/h"));
    v->addWidget(gbComponente);
    v->addStretch();
}

// Picks heading and group from Tipologia, where Null or empty counts as 0. With 0 the group
// gbRipartitore is shown and gbComponente hidden; with 2, for example, it is the other way round.
// Hiding a group does not clear its fields, so their values stay in the row.
void TComponenteFrame::RecordChanged()
{
    const Variant t = Campo("Tipologia");
    const int tipologia = t.IsNullOrEmpty() ? 0 : t.AsInteger();
    const std::string nome = arc::NomeTipologiaComponente(tipologia);
    PanelTop->setText(QString::fromStdString(nome.empty() ? "Componente" : nome));
    gbRipartitore->setVisible(tipologia == 0);
    gbComponente->setVisible(tipologia != 0);
}

// A change of Tipologia within the current record switches the groups at once, without waiting for
// the post.
void TComponenteFrame::FieldChanged(db::TField &field)
{
    if (field.FieldName() == "Tipologia") RecordChanged();
}

// ---------------------------------------------------------------------------
// Radiator

TCorpoScaldanteFrame::TCorpoScaldanteFrame(QWidget *owner) : TElementoContabilizzazioneFrame(owner)
{
    PanelTop->setText(QStringLiteral("Corpo scaldante"));
    auto *v = new QVBoxLayout(tabDatiTecnici);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Esponente n"), Numero("ceN", "n", 3));
    f->addRow(QStringLiteral("Potenza termica con ΔT = 50 K"), ConUnita(Numero("ceP50", "P50", 1), "W"));
    cbBloccoUnico = new QCheckBox(QStringLiteral("Blocco unico"));
    cbBloccoUnico->setObjectName(QStringLiteral("cbBloccoUnico"));
    Bind(cbBloccoUnico, "BloccoUnico");
    f->addRow(QString(), cbBloccoUnico);
    v->addLayout(f);
    gbGeometria = new QGroupBox;
    gbGeometria->setObjectName(QStringLiteral("gbGeometria"));
    auto *g = new QFormLayout(gbGeometria);
    g->addRow(QStringLiteral("Altezza"), ConUnita(Numero("ceAltezza", "Altezza", 0), "mm"));
    g->addRow(QStringLiteral("Profondità"), ConUnita(Numero("ceProfondita", "Profondita", 0), "mm"));
    g->addRow(QStringLiteral("Larghezza"), ConUnita(Numero("ceLarghezza", "Larghezza", 0), "mm"));
    v->addWidget(gbGeometria);
    v->addStretch();
    // cbBloccoUnicoPropertiesEditValueChanged: the caption follows the tick at once.
    connect(cbBloccoUnico, &QCheckBox::toggled, this, [this](bool unico) {
        gbGeometria->setTitle(unico ? QStringLiteral("Dati geometrici") : QStringLiteral("Dati geometrici singolo elemento"));
    });
    // The group box was created without a title, and this call gives it the first one. Within this
    // constructor the call resolves to this class's own RecordChanged.
    RecordChanged();
}

// Reads the field rather than the check box, so the caption is also right after a move to another
// row or a cancelled edit. The two captions are repeated in the toggled handler and have to be
// kept the same in both places.
void TCorpoScaldanteFrame::RecordChanged()
{
    const bool unico = Campo("BloccoUnico").AsBoolean();
    gbGeometria->setTitle(unico ? QStringLiteral("Dati geometrici") : QStringLiteral("Dati geometrici singolo elemento"));
}

void TCorpoScaldanteFrame::FieldChanged(db::TField &field)
{
    if (field.FieldName() == "BloccoUnico") RecordChanged();
}

// ---------------------------------------------------------------------------
// Valve

TValvolaFrame::TValvolaFrame(QWidget *owner) : TElementoContabilizzazioneFrame(owner)
{
    PanelTop->setText(QStringLiteral("Valvola"));
    auto *v = new QVBoxLayout(tabDatiTecnici);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("kv"), ConUnita(Numero("ceKv", "kv", 4), "(m³/h)/bar½"));
    cbTipoValvola = Scelta("cbTipoValvola", {{0, "Dritta"}, {1, "A Squadra"}});
    Bind(cbTipoValvola, "TipoValvola");
    f->addRow(QStringLiteral("Tipo"), cbTipoValvola);
    // Here DN is edited as text, in inches, whereas the component page uses a numeric editor for
    // its own DN.
    edDN = new QLineEdit;
    edDN->setObjectName(QStringLiteral("edDN"));
    edDN->setMaximumWidth(130);
    Bind(edDN, "DN");
    f->addRow(QStringLiteral("Diametro nominale DN"), ConUnita(edDN, "pollici"));
    cbMateriale = Scelta("cbMateriale", {{0, "Ferro"}, {1, "Rame"}, {2, "Materiale plastico"}});
    Bind(cbMateriale, "MaterialeTubazione");
    f->addRow(QStringLiteral("Materiale tubazione"), cbMateriale);
    v->addLayout(f);

    pnlPosizioni = new QGroupBox(QStringLiteral("Posizioni"));
    pnlPosizioni->setObjectName(QStringLiteral("pnlPosizioni"));
    auto *p = new QVBoxLayout(pnlPosizioni);
    auto *bar = new QHBoxLayout;
    sbInsert = new QPushButton(QStringLiteral("Inserisci posizione"));
    sbInsert->setObjectName(QStringLiteral("sbInsert"));
    sbDelete = new QPushButton(QStringLiteral("Cancella posizione"));
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    bar->addWidget(sbInsert);
    bar->addWidget(sbDelete);
    bar->addStretch();
    p->addLayout(bar);
    GridPosizioni = new QTableWidget(0, 2, this);
    GridPosizioni->setObjectName(QStringLiteral("GridPosizioni"));
    GridPosizioni->setHorizontalHeaderLabels({QStringLiteral("Posizione"), QStringLiteral("Kv [(m³/h)/bar½]")});
    GridPosizioni->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridPosizioni->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    GridPosizioni->setColumnWidth(1, 150);
    GridPosizioni->verticalHeader()->hide();
    GridPosizioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPosizioni->setSelectionMode(QAbstractItemView::SingleSelection);
    // The numeric delegate covers the Kv column alone; the position's name in column 0 is free
    // text.
    GridPosizioni->setItemDelegateForColumn(1, new TDelegateNumero(GridPosizioni));
    GridPosizioni->setMinimumHeight(180);
    p->addWidget(GridPosizioni);
    v->addWidget(pnlPosizioni, 1);

    connect(sbInsert, &QPushButton::clicked, this, [this] { GuardAction([this] { sbInsertClick(); }, this); });
    connect(sbDelete, &QPushButton::clicked, this, [this] { GuardAction([this] { sbDeleteClick(); }, this); });
    // GridPosizioniViewEditChanged: a typed cell puts the valve into edit.
    connect(GridPosizioni, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // True while the code itself fills, adds or removes rows, so that those changes do not put
        // the valve into edit.
        if (loading_) return;
        if (item->column() == 1) {
            // The flag also stops the setText below from calling this handler again. A Kv that is
            // no number leaves the cell blank, unlike the profile grid, which shows zero, because
            // a position may have no Kv. A typed 0,12345 is cut to three decimals.
            loading_ = true;
            const Variant kv = NumeroDaCella(item->text());
            item->setText(kv.IsNull() ? QString() : TestoNumero(kv.AsFloat(), 3));
            loading_ = false;
        }
        GuardAction(
            [this] {
                // Both columns come here, so typing a name starts the edit as well. The reaction
                // of the record link to this Edit does not reload the grid, since RecordChanged
                // loads positions only in browse state.
                if (db::TDataSet *ds = DataSource.DataSet(); ds && ds->State() == db::dsBrowse) ds->Edit();
            },
            this);
    });
    // Deleting needs a current row, so the buttons are re-evaluated whenever the current cell
    // moves.
    connect(GridPosizioni, &QTableWidget::currentCellChanged, this, [this] { AggiornaComandi(); });
    // DataSourceUpdateData: the positions go with the valve's post.
    DataSource.OnUpdateData = [this](db::TDataSource &) { ScriviPosizioni(); };
}

// ScriviPosizioni uses this class's grid and posizioni_, while DataSource lives in the base class
// and outlasts them. The handler is therefore removed before the derived part is destroyed.
TValvolaFrame::~TValvolaFrame() { DataSource.OnUpdateData = nullptr; }

void TValvolaFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    // Set before the base BindData, which calls RecordChanged and through it CaricaPosizioni; that
    // already needs the new dataset to find its connection. A missing second dataset gives
    // nullptr, and the valve's own connection is tried instead.
    posizioni_ = dataSets.size() > 1 ? dataSets[1] : nullptr;
    TElementoContabilizzazioneFrame::BindData({dataSets.empty() ? nullptr : dataSets[0]}, editable);
    GridPosizioni->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    AggiornaComandi();
}

// The positions' dataset is asked first, then the valve's. A null pointer or a dataset that is not
// an ADO one fails the cast and is skipped. With nullptr as the result, CaricaPosizioni leaves the
// grid empty and ScriviPosizioni writes nothing.
db::TADOConnection *TValvolaFrame::ConnessionePosizioni() const
{
    for (db::TDataSet *ds : {posizioni_, DataSource.DataSet()})
        if (auto *ado = dynamic_cast<db::TCustomADODataSet *>(ds); ado && ado->Connection()) return ado->Connection();
    return nullptr;
}

void TValvolaFrame::RecordChanged()
{
    // Only the value 1 makes the row a lockshield, which changes the heading and hides the
    // positions. Null and other values are treated as a valve.
    const bool detentore = Campo("Tipologia").AsInteger() == 1 && !Campo("Tipologia").IsNullOrEmpty();
    PanelTop->setText(detentore ? QStringLiteral("Detentore") : QStringLiteral("Valvola"));
    pnlPosizioni->setVisible(!detentore);
    db::TDataSet *ds = DataSource.DataSet();
    // Loaded while browsed: in edit the grid holds what the user changes.
    if (!ds || !ds->Active() || ds->State() == db::dsBrowse) CaricaPosizioni();
    AggiornaComandi();
}

// Switching Tipologia during an edit hides or shows the panel but does not reload the grid. A
// change from 0 to 1 and back before the post therefore keeps the rows already typed.
void TValvolaFrame::FieldChanged(db::TField &field)
{
    if (field.FieldName() == "Tipologia") RecordChanged();
}

void TValvolaFrame::CaricaPosizioni()
{
    // Raised for the whole rebuild, so that inserting items is not mistaken for typing.
    loading_ = true;
    GridPosizioni->setRowCount(0);
    db::TADOConnection *c = ConnessionePosizioni();
    const Variant id = Campo("ID");
    const Variant t = Campo("Tipologia");
    std::vector<arc::TPosizioneValvola> righe;
    // Without a connection or an ID, as for a row not stored yet, the list stays empty and the
    // grid shows no positions.
    if (c && !id.IsNullOrEmpty()) {
        // The flag is lowered before the exception goes on. If it stayed up, the itemChanged
        // handler would ignore whatever the user typed afterwards, and the valve would not enter
        // edit.
        try {
            righe = arc::PosizioniValvola(*c, id, t.IsNullOrEmpty() ? 0 : t.AsInteger());
        } catch (...) {
            loading_ = false;
            throw;
        }
    }
    for (const arc::TPosizioneValvola &p : righe) {
        const int r = GridPosizioni->rowCount();
        GridPosizioni->insertRow(r);
        auto *nome = new QTableWidgetItem(QString::fromStdString(p.Nome));
        nome->setData(Qt::UserRole, p.ID.IsNullOrEmpty() ? QVariant() : QVariant(qlonglong(p.ID.AsInt64())));
        GridPosizioni->setItem(r, 0, nome);
        // A missing Kv is shown as a blank cell, so that it stays distinct from a Kv of zero.
        auto *kv = new QTableWidgetItem(p.Kv.IsNullOrEmpty() ? QString() : TestoNumero(p.Kv.AsFloat(), 3));
        kv->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridPosizioni->setItem(r, 1, kv);
    }
    if (GridPosizioni->rowCount() > 0) GridPosizioni->setCurrentCell(GridPosizioni->rowCount() - 1, 0);
    loading_ = false;
    // An empty grid does not select a cell above, so the buttons are updated here explicitly.
    AggiornaComandi();
}

// Inserting needs an editable page and an open dataset with a row; deleting also needs a current
// grid row. The two click methods check these enabled states again, so the rules are kept in this
// one place.
void TValvolaFrame::AggiornaComandi()
{
    const bool modificabile = Editable() && DataSource.DataSet() && DataSource.DataSet()->Active() &&
                              !DataSource.DataSet()->IsEmpty();
    sbInsert->setEnabled(modificabile);
    sbDelete->setEnabled(modificabile && GridPosizioni->currentRow() >= 0);
}

void TValvolaFrame::sbInsertClick()
{
    // The method is public and can be called without a click, so the button's state is checked
    // here too.
    if (!sbInsert->isEnabled()) return;
    // An open cell editor is committed first, so its text lands in its own cell before the current
    // cell moves. That commit may already have put the valve into edit, which is why the state is
    // tested before calling Edit.
    ChiudiEditor(GridPosizioni);
    if (db::TDataSet *ds = DataSource.DataSet(); ds && ds->State() == db::dsBrowse) ds->Edit();
    loading_ = true;
    // Read before the insertion, so the new row goes to the end: with 3 rows present r is 3. Its
    // name cell becomes current once loading_ is down again, ready for typing.
    const int r = GridPosizioni->rowCount();
    GridPosizioni->insertRow(r);
    GridPosizioni->setItem(r, 0, new QTableWidgetItem);
    auto *kv = new QTableWidgetItem;
    kv->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GridPosizioni->setItem(r, 1, kv);
    loading_ = false;
    GridPosizioni->setCurrentCell(r, 0);
    GridPosizioni->setFocus();
    AggiornaComandi();
}

void TValvolaFrame::sbDeleteClick()
{
    const int r = GridPosizioni->currentRow();
    if (!sbDelete->isEnabled() || r < 0) return;
    if (MessageDlg(QString::fromUtf8(ArchiveFormTexts::ConfirmDeleteItem), TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // A stored position goes only with the valve's post, so that cancelling
    // the edit keeps it.
    if (db::TDataSet *ds = DataSource.DataSet(); ds && ds->State() == db::dsBrowse) ds->Edit();
    loading_ = true;
    GridPosizioni->removeRow(r);
    loading_ = false;
    AggiornaComandi();
}

// Runs through OnUpdateData when the valve is updated for a post, and hands over the complete grid
// as the valve's new list of positions.
void TValvolaFrame::ScriviPosizioni()
{
    db::TDataSet *ds = DataSource.DataSet();
    // A row being inserted has no ID yet; a lockshield keeps no positions.
    if (!ds || ds->State() != db::dsEdit) return;
    const Variant t = Campo("Tipologia");
    if (!arc::MostraPosizioniValvola(t.IsNullOrEmpty() ? 0 : t.AsInteger())) return;
    db::TADOConnection *c = ConnessionePosizioni();
    if (!c) return;
    // A cell still open when the user saves would otherwise be missed, since the rows below are
    // read from the items and not from the editor. The dataset is already in edit, so the
    // itemChanged this causes does not call Edit again.
    ChiudiEditor(GridPosizioni);
    std::vector<arc::TPosizioneValvola> righe;
    // The rows go in grid order and carry a Null ID, since they describe the full new list and not
    // single changes. A missing name item gives an empty name; a Kv that does not parse gives
    // Null.
    for (int r = 0; r < GridPosizioni->rowCount(); ++r) {
        const QTableWidgetItem *nome = GridPosizioni->item(r, 0);
        const QTableWidgetItem *kv = GridPosizioni->item(r, 1);
        righe.push_back({Variant(), nome ? nome->text().toStdString() : std::string(),
                         kv ? NumeroDaCella(kv->text()) : Variant::Null()});
    }
    // The valve's own edit holds the connection's transaction (its dataset
    // begins one when the edit starts): the positions are written in it and
    // commit, or roll back, with the valve's row.
    const Variant id = ds->FieldByName("ID").Value();
    if (c->InTransaction()) {
        arc::ScriviPosizioniValvola(*c, id, righe);
    } else {
        // A dataset without its own transaction: the positions at least are
        // replaced all or nothing.
        arc::SalvaValvolaConPosizioni(*c, {}, id, righe);
    }
}

} // namespace kelvo::editor::ui
