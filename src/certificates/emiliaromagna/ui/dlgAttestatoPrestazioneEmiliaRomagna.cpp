/*
 * Builds and runs the tabbed dialog that edits one energy certificate, and registers it with the
 * additional-data report as output destinations. The Pagina and Nuovo methods create the editors
 * once, in the constructor; their signal handlers write each user change straight into FModel, and
 * Fill copies FModel back into the widgets. FFilling is raised while the code itself sets widgets,
 * so those handlers do not write the shown values back. UpdateState then derives visibility and
 * enabling from the model alone. Apri or Execute must create FModel before the window is of use;
 * until then the handlers return at once. Edits are kept by ApplyChanges and dropped by Annulla.
 */
#include "dlgAttestatoPrestazioneEmiliaRomagna.h"

#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmStampaAttestatoPrestazioneEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmStampaDatiAggiuntiviSACE.h"
#include "certificates/ui/SoggettoTrascinato.h"
#include "certificates/ui/dlgSelezioneScenario.h"
#include "document/dmDocument.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/dmArchiveSoggetti.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioOutputUI.h"
#include "framework/AppConf.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace kelvo::certificates::ui {

using emiliaromagna::TArchiveEmiliaRomagna;
using emiliaromagna::TAttestatoPrestazioneEmiliaRomagna;

namespace {

QString QER(const std::string &s) { return QString::fromStdString(s); }

// The day 0 of the stored dates.
const QDate kOrigineDateER(1899, 12, 30);
// The date edit's value that stands for "no date".
const QDate kDataVuotaER(1900, 1, 1);

// Null and empty values both show as blank, the counterpart of the edit handlers, which store Null
// for blank text.
QString TestoCellaER(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QER(v.AsString()); }

// The columns of the two row grids.
struct TColonnaRigheER {
    // The column name handed to TRigheDettaglio. The position in the array is also the grid's
    // column index, so LeggiRiga finds the entry by the changed cell's column.
    const char *Colonna;
    const char *Titolo;
    // When true, LeggiRiga accepts only text that reads as a finite number and stores a double;
    // otherwise the trimmed text is stored.
    bool Numero;
};
constexpr TColonnaRigheER kColonneCatastaliER[] = {
    {"Sezione", "Sezione", false},       {"Foglio", "Foglio", false},
    {"Mappale", "Particella o mappale", false}, {"Subalterno", "Subalterno", false},
    {"Identificativo", "Identificativo", false}};
// The order matters beyond the display: column 0 gets the list delegate in PaginaInterventi, and
// FillValori replaces the %s in the title of column 2 with the unit. Moving an entry means
// changing those two indexes as well.
constexpr TColonnaRigheER kColonneInterventiER[] = {
    {"Intervento", "Tipo di intervento migliorativo", false},
    {"Costo", "Emissioni CO2 risparmiate\n[kg/anno]", true},
    {"EP", "Energia primaria risparmiata [%s/anno]", true},
    {"T", "Tempo di ritorno\n[anni]", true}};
constexpr int kNumColonneCatastaliER = int(std::size(kColonneCatastaliER));
constexpr int kNumColonneInterventiER = int(std::size(kColonneInterventiER));

// The measure's cell: the register's list to choose from, or a text of one's own.
class TDelegatoInterventoER : public QStyledItemDelegate {
public:
    // Takes a function rather than a list because the grid is built before there is a model: the
    // entries are asked for each time a cell is opened.
    TDelegatoInterventoER(QObject *parent, std::function<QStringList()> voci)
        : QStyledItemDelegate(parent), Voci(std::move(voci))
    {
    }
    // The view takes care of the returned editor. It is editable so that a text outside the list
    // can be typed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->addItems(Voci());
        return c;
    }
    // On an editable combo setCurrentText puts the text in the edit field even when no entry
    // matches, so a measure written by hand is not lost when its cell is opened again.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) c->setCurrentText(index.data(Qt::EditRole).toString());
    }
    // Writing the item makes the grid emit cellChanged, and that is how the chosen text reaches
    // LeggiRiga and then the model.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) model->setData(index, c->currentText(), Qt::EditRole);
    }

private:
    std::function<QStringList()> Voci;
};

QString FiguraER(double v, int decimali) { return framework::ui::FormatFixed(v, decimali); }

} // namespace

// A combo of a register code: the list it shows, the "other" text next to it.
struct TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::TComboER {
    // Colonna is the certification column read and written, and the widget's object name. Dataset
    // names the archive list; it is empty where RiempiCombo picks the list from the column name.
    std::string Colonna, Dataset;
    QComboBox *Combo = nullptr;
    QLineEdit *Altro = nullptr;  // the column + "Altro", shown for code 1
};

// A single-line text box tied to one column, registered in FTesti so that Fill can load it.
struct TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::TTestoER {
    std::string Colonna;
    QLineEdit *Edit = nullptr;
    // Chooses the model's pair of accessors: ValoreGenerale and SetDatiGenerali when true, Valore
    // and SetCertificazione when false. Reading and writing must use the same pair.
    bool Generale = false;
};

// Everything is built here with FModel still null, so no page builder may read the model; values
// arrive with the first Fill.
TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("AttestatoPrestazioneEnergeticaEmiliaRomagnaForm");
    setWindowTitle("Attestato di certificazione energetica");
    resize(980, 660);
    // A function, not a stored string: the setting is read from the ini file at each call, so a
    // change made while the dialog is open is picked up.
    NamespaceURI = [] {
        return Trim(framework::GetAppConf().GetIniFile().ReadString(
            "SACE", emiliaromagna::kChiaveNamespaceCertificatiSACE, ""));
    };
    SoggettoTrascinato = SoggettoDaArchivio;
    BuildPages();
}

TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::~TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm()
{
    // A window closed without its buttons stores nothing.
    if (FModel) {
        try {
            // An exception leaving a destructor would end the program, so a failure to undo is
            // swallowed here.
            FModel->Annulla();
        } catch (...) {
        }
    }
}

// Runs Action and turns its exceptions into message boxes, since they must not travel through Qt's
// event loop. An EWarning is shown as a plain warning, anything else as an application error. The
// result tells whether Action reached its end, which callers use to decide whether to go on.
bool TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Guarded(const std::function<void()> &Action)
{
    try {
        Action();
        return true;
    } catch (const EWarning &e) {
        framework::ui::MessageDlg(QString::fromUtf8(e.what()), framework::ui::TMsgDlgType::Warning, QMessageBox::Ok,
                                  this);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
    return false;
}

// Adds a label in column 0, a combo in column 1 and, with ConAltro, a free text in column 2.
// Pagina must already have a QGridLayout, because the cast is not checked. The combo stays empty
// here: being in FCombo is what gets it filled by Fill and found by Combo.
QComboBox *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovoCombo(const std::string &Colonna,
                                                                        const std::string &Dataset, QWidget *Pagina,
                                                                        int Riga, const char *Etichetta, bool ConAltro)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto c = std::make_unique<TComboER>();
    c->Colonna = Colonna;
    c->Dataset = Dataset;
    // Created without a parent: adding it to the grid gives it the page as parent, which then owns
    // it.
    c->Combo = new QComboBox;
    c->Combo->setObjectName(QER(Colonna));
    grid->addWidget(new QLabel(QString::fromUtf8(Etichetta)), Riga, 0);
    grid->addWidget(c->Combo, Riga, 1);
    if (ConAltro) {
        c->Altro = new QLineEdit;
        c->Altro->setObjectName(QER(Colonna + "Altro"));
        c->Altro->setPlaceholderText("Specificare");
        grid->addWidget(c->Altro, Riga, 2);
        // The name is a local copy captured by value, because the handler outlives this call.
        const std::string altro = Colonna + "Altro";
        // Fires on Enter or loss of focus rather than at each key. Blank text is stored as Null.
        connect(c->Altro, &QLineEdit::editingFinished, this, [this, altro, e = c->Altro] {
            if (FFilling || !FModel) return;
            const std::string t = Trim(e->text().toStdString());
            Guarded([&] { FModel->SetCertificazione(altro, t.empty() ? Variant::Null() : Variant(t)); });
            UpdateState();
        });
    }
    QComboBox *combo = c->Combo;
    // The activated signal comes from a choice of the user, not from setCurrentIndex. The full
    // Fill afterwards shows whatever else the model changed with this code and, when the model
    // refused it, puts the combo back on the stored value.
    connect(combo, &QComboBox::activated, this, [this, Colonna, combo](int i) {
        if (FFilling || !FModel || i < 0) return;
        const QVariant d = combo->itemData(i);
        // The blank first entry carries no data, so choosing it clears the column to Null; the
        // other entries carry their integer code.
        Guarded([&] { FModel->SetCertificazione(Colonna, d.isValid() ? Variant(d.toInt()) : Variant::Null()); });
        Fill();
    });
    FCombo.push_back(std::move(c));
    return combo;
}

// The box spans columns 1 and 2, so it lines up with the combos that have an extra text. As with
// NuovoCombo, the page's grid layout must exist first and the entry in FTesti is what ties the box
// to Fill.
QLineEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovoTesto(const std::string &Colonna, QWidget *Pagina,
                                                                        int Riga, const char *Etichetta, bool Generale,
                                                                        bool Intero)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto t = std::make_unique<TTestoER>();
    t->Colonna = Colonna;
    t->Generale = Generale;
    t->Edit = new QLineEdit(Pagina);
    t->Edit->setObjectName(QER(Colonna));
    // Limits typing to whole numbers from 0 to 9999, which also keeps the atoi below within the
    // range of int.
    if (Intero) t->Edit->setValidator(new QIntValidator(0, 9999, t->Edit));
    grid->addWidget(new QLabel(QString::fromUtf8(Etichetta)), Riga, 0);
    grid->addWidget(t->Edit, Riga, 1, 1, 2);
    QLineEdit *edit = t->Edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, Colonna, edit, Generale, Intero] {
        if (FFilling || !FModel) return;
        const std::string s = Trim(edit->text().toStdString());
        Variant v = s.empty() ? Variant::Null() : Variant(s);
        // An integer field is stored as a number, not as text: "1975" becomes the integer 1975.
        if (Intero && !s.empty()) v = Variant(std::atoi(s.c_str()));
        Guarded([&] {
            if (Generale)
                FModel->SetDatiGenerali(Colonna, v);
            else
                FModel->SetCertificazione(Colonna, v);
        });
        UpdateState();
    });
    FTesti.push_back(std::move(t));
    return edit;
}

// A date box that can also be empty. QDateEdit has no empty state of its own, so its minimum date
// plays that part and is stored as Null.
QDateEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovaData(const std::string &Colonna, QWidget *Pagina,
                                                                       int Riga, const char *Etichetta)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto *d = new QDateEdit;
    d->setObjectName(QER(Colonna));
    d->setDisplayFormat("dd/MM/yyyy");
    d->setCalendarPopup(true);
    d->setMinimumDate(kDataVuotaER);
    // Shown instead of the date when the box is at its minimum. It has to be a space, since an
    // empty string would turn this feature off and 01/01/1900 would appear.
    d->setSpecialValueText(" ");
    grid->addWidget(new QLabel(QString::fromUtf8(Etichetta)), Riga, 0);
    grid->addWidget(d, Riga, 1);
    // dateChanged also fires for setDate, so without the FFilling test loading a certificate would
    // write its dates back.
    connect(d, &QDateEdit::dateChanged, this, [this, Colonna](const QDate &q) {
        if (FFilling || !FModel) return;
        // Dates are stored as days from 30/12/1899: 02/01/1900 gives 3, while 01/01/1900 or
        // earlier gives Null.
        const Variant v = q <= kDataVuotaER ? Variant::Null() : Variant::FromDateTime(double(kOrigineDateER.daysTo(q)));
        Guarded([&] { FModel->SetCertificazione(Colonna, v); });
        UpdateState();
    });
    FDate.emplace_back(Colonna, d);
    return d;
}

// A read-only box for a calculated figure, with the label in Colonna and the box to its right. It
// is not registered anywhere: the caller must keep the pointer for FillValori, which sets its
// text.
QLineEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovoValore(QWidget *Pagina, int Riga, int Colonna,
                                                                         const char *Etichetta)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto *e = new QLineEdit;
    e->setReadOnly(true);
    e->setMaximumWidth(110);
    grid->addWidget(new QLabel(QString::fromUtf8(Etichetta)), Riga, Colonna);
    grid->addWidget(e, Riga, Colonna + 1);
    return e;
}

// Puts the import and export buttons in column 3 of the row and makes the field itself accept a
// dropped person. The field must already exist when this is called, because it is looked up here.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PulsantiSoggetto(QWidget *Pagina, int Riga,
                                                                      const std::string &Colonna)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto *importa = new QPushButton("...");
    importa->setObjectName(QER("Importa" + Colonna));
    importa->setToolTip("Importa soggetto da archivio utente");
    auto *esporta = new QPushButton(QString::fromUtf8("\u2192"));
    esporta->setObjectName(QER("Esporta" + Colonna));
    esporta->setToolTip("Esporta soggetto su archivio utente");
    for (QPushButton *b : {importa, esporta}) {
        // Inside a dialog a push button is an auto-default one, so Enter in a text field could
        // press it.
        b->setAutoDefault(false);
        b->setMaximumWidth(32);
    }
    auto *box = new QWidget;
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(importa);
    h->addWidget(esporta);
    h->addStretch();
    grid->addWidget(box, Riga, 3);
    connect(importa, &QPushButton::clicked, this, [this, Colonna] { ImportaDaArchivio(Colonna); });
    connect(esporta, &QPushButton::clicked, this, [this, Colonna] { EsportaInArchivio(Colonna); });
    // Kept by column, import first and export second, for ImportaSoggetto and EsportaSoggetto to
    // look up.
    FPulsantiSoggetto.push_back({Colonna, {importa, esporta}});
    // The owners are held in a multi-line box that is not in FTesti, so Testo would return null
    // for them.
    QWidget *bersaglio = Colonna == "ERProprietario" ? static_cast<QWidget *>(memoProprietario) : Testo(Colonna);
    // SoggettoTrascinato is read at the time of the drop, so a function set after construction is
    // the one used. Without a model the answer is false.
    AccettaSoggetti(bersaglio, [this, Colonna](const QMimeData *Data, bool Apply) {
        if (!FModel) return false;
        return DropSoggetto(SoggettoTrascinato, Data, Apply, [&](db::TDataSet &Dati) { ImportaNome(Colonna, Dati); });
    });
}

// Builds the first page. The fields that come and go are grouped on panels of their own, so that
// UpdateState hides labels and editors together by hiding one widget.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaGenerale()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *top = new QWidget;
    top->setLayout(new QGridLayout);
    NuovoCombo("ERTipoRilascio", "TipoRilascio", top, 0, "Tipo di rilascio", false);
    v->addWidget(top);

    pnlIntervento = new QWidget;
    pnlIntervento->setObjectName("pnlIntervento");
    pnlIntervento->setLayout(new QGridLayout);
    NuovoCombo("ERTipoIntervento", "TipoIntervento", pnlIntervento, 0, "Tipo di intervento", false);
    // No dataset is named: RiempiCombo recognises this column and takes a fixed list.
    NuovoCombo("ERTitoloAbilitativo", "", pnlIntervento, 1, "Titolo abilitativo", false);
    v->addWidget(pnlIntervento);

    pnlTitolo = new QWidget;
    pnlTitolo->setObjectName("pnlTitolo");
    pnlTitolo->setLayout(new QGridLayout);
    NuovoTesto("ERTitoloAbilitativoNumero", pnlTitolo, 0, "Numero del titolo abilitativo");
    NuovaData("ERTitoloAbilitativoData", pnlTitolo, 1, "Data del titolo abilitativo");
    v->addWidget(pnlTitolo);

    auto *dati = new QWidget;
    dati->setLayout(new QGridLayout);
    int r = 0;
    NuovaData("DataRilascio", dati, r++, "Data di rilascio");
    // Not made through NuovoTesto because it holds several lines; Fill and the handler below treat
    // it by itself.
    memoProprietario = new QPlainTextEdit;
    memoProprietario->setObjectName("ERProprietario");
    memoProprietario->setTabChangesFocus(true);
    // Room for about four lines: a line spacing of 16 pixels gives 16 * 4 + 12 = 76.
    memoProprietario->setMaximumHeight(memoProprietario->fontMetrics().lineSpacing() * 4 + 12);
    memoProprietario->setPlaceholderText("Cognome e nome, un proprietario per riga");
    qobject_cast<QGridLayout *>(dati->layout())
        ->addWidget(new QLabel("Proprietari edificio\n(cognome e nome,\nuno per riga)"), r, 0);
    qobject_cast<QGridLayout *>(dati->layout())->addWidget(memoProprietario, r, 1, 1, 2);
    // Runs at every key, so the model is always up to date with the box and EsportaInArchivio need
    // not read it again.
    connect(memoProprietario, &QPlainTextEdit::textChanged, this, [this] {
        if (FFilling || !FModel) return;
        // Stored with the line ends the archive import writes between owners.
        const std::string t = memoProprietario->toPlainText().replace("\n", "\r\n").toStdString();
        Guarded([&] { FModel->SetCertificazione("ERProprietario", t.empty() ? Variant::Null() : Variant(t)); });
        UpdateState();
    });
    // The row counter moves on only here, since label, box and buttons share one row.
    PulsantiSoggetto(dati, r++, "ERProprietario");
    NuovoTesto("Indirizzo", dati, r++, "Indirizzo", true);
    NuovoTesto("Civico", dati, r++, "Numero civico", true);
    NuovoCombo("ERTipoAttestato", "TipoAttestato", dati, r++, "Riferimento attestato", false);
    NuovoTesto("AnnoCostruzione", dati, r++, "Anno di costruzione", true, true);
    NuovoTesto("ERPiano", dati, r++, "Piano");
    NuovoTesto("Interno", dati, r++, "Interno");
    v->addWidget(dati);
    GridCatastali = NuovaGriglia(v, "GridCatastali", "Dati catastali", true);
    return page;
}

// Builds the basic data page. The additional method text has its own panel because UpdateState
// shows it only for some methods.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaBase()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *top = new QWidget;
    top->setLayout(new QGridLayout);
    NuovoCombo("ERMetodoCalcolo", "TipoMetodoCalcolo", top, 0, "Metodo di calcolo", false);
    v->addWidget(top);
    pnlSottoMetodo = new QWidget;
    pnlSottoMetodo->setObjectName("pnlSottoMetodo");
    pnlSottoMetodo->setLayout(new QGridLayout);
    NuovoCombo("ERSottoMetodoCalcolo", "SottoTipoMetodoCalcolo", pnlSottoMetodo, 0,
               "Descrizione aggiuntiva metodo di calcolo", false);
    v->addWidget(pnlSottoMetodo);
    auto *dati = new QWidget;
    dati->setLayout(new QGridLayout);
    auto *grid = qobject_cast<QGridLayout *>(dati->layout());
    int r = 0;
    NuovoCombo("EROrigineDati", "TipoOrigineDati", dati, r++, "Origine dei dati", true);
    grid->addWidget(new QLabel("Dotazione impiantistica"), r, 0, Qt::AlignTop);
    auto *box = new QWidget;
    auto *vb = new QVBoxLayout(box);
    vb->setContentsMargins(0, 0, 0, 0);
    const char *nomi[4] = {"Impianto termico per la climatizzazione invernale",
                           "Impianto termico per la climatizzazione estiva",
                           "Impianto termico per la produzione di acqua calda sanitaria",
                           "Impianto di illuminazione artificiale"};
    // Box i stands for bit i of the single integer column ERDotazioneImpiantistica. The first
    // three bits are also the page numbers that UpdateState uses, so the order of the names is
    // fixed.
    for (int i = 0; i < 4; ++i) {
        cbDotazione[i] = new QCheckBox(QString::fromUtf8(nomi[i]));
        cbDotazione[i]->setObjectName(QString("cbDotazione%1").arg(i));
        vb->addWidget(cbDotazione[i]);
        connect(cbDotazione[i], &QCheckBox::clicked, this, [this, i](bool on) {
            if (FFilling || !FModel) return;
            // The stored value is read again at each click, so that the bits of the other boxes
            // are kept; Null counts as 0.
            const Variant d = FModel->Valore("ERDotazioneImpiantistica");
            int bits = d.IsNullOrEmpty() ? 0 : d.AsInteger();
            // From 5 (binary 101), ticking box 1 gives 7; clearing box 0 then gives 6. With every
            // box cleared the column holds 0, not Null.
            bits = on ? (bits | (1 << i)) : (bits & ~(1 << i));
            Guarded([&] { FModel->SetCertificazione("ERDotazioneImpiantistica", Variant(bits)); });
            Fill();
        });
    }
    grid->addWidget(box, r++, 1, 1, 2);
    NuovoTesto("ERBACS", dati, r++, "Sistema di controllo e regolazione");
    NuovoTesto("ERAltriSistemi", dati, r++, "Altri sistemi energetici");
    grid->addWidget(new QLabel("Note"), r, 0, Qt::AlignTop);
    memoNote = new QPlainTextEdit;
    memoNote->setObjectName("NoteCertificato");
    memoNote->setTabChangesFocus(true);
    grid->addWidget(memoNote, r++, 1, 1, 2);
    // The notes are stored with plain line feeds, unlike the owners, and the text is not trimmed.
    connect(memoNote, &QPlainTextEdit::textChanged, this, [this] {
        if (FFilling || !FModel) return;
        const std::string t = memoNote->toPlainText().toStdString();
        Guarded([&] { FModel->SetCertificazione("NoteCertificato", t.empty() ? Variant::Null() : Variant(t)); });
        UpdateState();
    });
    v->addWidget(dati);
    return page;
}

// Builds the envelope page: each of the four closures has a combo and a small panel with its two
// transmittance boxes.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaEdificio()
{
    auto *page = new QWidget;
    page->setLayout(new QGridLayout);
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    int r = 0;
    NuovoCombo("ERTipologiaEdilizia", "TipologiaEdilizia", page, r++, "Tipologia edilizia", true);
    NuovoCombo("ERCaratteristicheCostruttive", "CaratteristicheEdilizie", page, r++, "Caratteristiche costruttive", true);
    // The order of the rows is the index into edU and edUMedia and must match the arrays in
    // FillValori: walls, roof, floor, windows. Pannello points to the member that receives the
    // row's panel, or is null when the panel is never hidden.
    const struct {
        const char *Colonna, *Dataset, *Etichetta;
        QWidget **Pannello;
    } chiusure[4] = {{"ERChiusureVerticali", "ChiusureVerticaliOpache", "Chiusure verticali opache", nullptr},
                     {"ERChiusureCopertura", "ChiusureCoperturaOpache", "Chiusure di copertura opache", &pnlCopertura},
                     {"ERChiusureBasamento", "ChiusureBasamento", "Chiusure di basamento", &pnlBasamento},
                     {"ERChiusureTrasparenti", "ChiusureTrasparenti", "Chiusure trasparenti", nullptr}};
    for (int k = 0; k < 4; ++k) {
        NuovoCombo(chiusure[k].Colonna, chiusure[k].Dataset, page, r, chiusure[k].Etichetta, true);
        // The roof's and the floor's figures sit on a panel that goes with a building without them.
        auto *pannello = new QWidget;
        pannello->setLayout(new QGridLayout);
        pannello->layout()->setContentsMargins(0, 0, 0, 0);
        edU[k] = NuovoValore(pannello, 0, 0, "Trasmittanza U [W/m\u00b2K]");
        edUMedia[k] = NuovoValore(pannello, 0, 2, "Trasmittanza media [W/m\u00b2K]");
        // Column 3 is free because NuovoCombo uses columns 0 to 2 with the extra text.
        grid->addWidget(pannello, r++, 3);
        if (chiusure[k].Pannello) *chiusure[k].Pannello = pannello;
    }
    // The row after the last one takes the spare height, which keeps the fields packed at the top.
    grid->setRowStretch(r, 1);
    return page;
}

// One builder for three pages. S is the suffix of the column names, empty for heating and "Raff"
// for cooling; with ACS it is not used. The boxes go to index 0 for heating, 1 for cooling and 2
// for hot water, the order that FillValori follows.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaImpianto(const std::string &S, bool ACS)
{
    auto *page = new QWidget;
    page->setLayout(new QGridLayout);
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    int r = 0;
    if (ACS) {
        NuovoCombo("ERTipologiaImpiantoACS", "TipologiaProduzioneACS", page, r++, "Tipologia impianto ACS", false);
        // Everything but the type of plant sits on this panel, so the type can still be changed
        // while the rest is hidden.
        pnlACS = new QWidget;
        pnlACS->setObjectName("pnlACS");
        pnlACS->setLayout(new QGridLayout);
        NuovoCombo("ERSistemaGenerazioneACS", "SistemaGenerazioneACS", pnlACS, 0, "Sistema di generazione", true);
        NuovoCombo("ERVettoreEnergeticoACS", "VettoreEnergetico", pnlACS, 1, "Vettore energetico", true);
        edPotenza[2] = NuovoValore(pnlACS, 2, 0, "Potenza [kW]");
        edRendimento[2] = NuovoValore(pnlACS, 3, 0, "Rendimento o COP");
        grid->addWidget(pnlACS, r++, 0, 1, 3);
    } else {
        // With S "Raff", k is 1 and the first combo below is tied to ERSistemaGenerazioneRaff.
        const int k = S.empty() ? 0 : 1;
        NuovoCombo("ERSistemaGenerazione" + S, "SistemaGenerazione" + S, page, r++, "Sistema di generazione", false);
        // The energy carriers come from one list for both pages, so the dataset has no suffix
        // while the column does.
        NuovoCombo("ERVettoreEnergetico" + S, "VettoreEnergetico", page, r++, "Vettore energetico", false);
        NuovoCombo("ERSistemaDistribuzione" + S, "SistemaDistribuzione" + S, page, r++, "Sistema di distribuzione", false);
        NuovoCombo("ERSistemaRegolazione" + S, "SistemaRegolazione" + S, page, r++, "Sistema di regolazione", false);
        NuovoCombo("ERSistemaEmissione" + S, "SistemaEmissione" + S, page, r++, "Sistema di emissione", false);
        edPotenza[k] = NuovoValore(page, r++, 0, "Potenza [kW]");
        edRendimento[k] = NuovoValore(page, r++, 0, k == 0 ? "Rendimento o COP" : "EER");
    }
    grid->setRowStretch(r, 1);
    return page;
}

// Builds the page of the persons from a table, one block each, and the builder's block after it.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaSoggetti()
{
    auto *page = new QWidget;
    page->setLayout(new QGridLayout);
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    const struct {
        const char *Gruppo, *Nome, *Titolo, *Azienda;
    } persone[] = {
        {"Progettista architettonico", "ProgettistaArchitettonico", "TitoloProgettistaArchitettonico",
         "AziendaProgettistaArchitettonico"},
        {"Progettista impianti elettrici", "ProgettistaImpiantiElettrici", "TitoloProgettistaImpiantiElettrici",
         "AziendaProgettistaImpiantiElettrici"},
        {"Progettista impianti meccanici", "ProgettistaImpianti", "TitoloProgettistaImpianti",
         "AziendaProgettistaImpianti"},
        {"Direttore lavori", "DirettoreLavori", "TitoloDirettoreLavori", nullptr},
    };
    int r = 0;
    for (const auto &p : persone) {
        auto *titolo = new QLabel(QString::fromUtf8(p.Gruppo));
        QFont f = titolo->font();
        f.setBold(true);
        titolo->setFont(f);
        grid->addWidget(titolo, r++, 0, 1, 4);
        // Must come before PulsantiSoggetto, which looks up the box just made. The row counter is
        // left alone so that the buttons land beside it.
        NuovoTesto(p.Nome, page, r, "Cognome e nome");
        PulsantiSoggetto(page, r++, p.Nome);
        // The empty dataset is enough, as RiempiCombo gives the list of titles to the columns
        // whose name begins with "Titolo".
        NuovoCombo(p.Titolo, "", page, r++, "Titolo", false);
        // The works director has no company column, marked by a null pointer in the table.
        if (p.Azienda) NuovoTesto(p.Azienda, page, r++, "Azienda");
    }
    auto *costruttore = new QLabel("Costruttore/Impresa esecutrice");
    QFont f = costruttore->font();
    f.setBold(true);
    costruttore->setFont(f);
    grid->addWidget(costruttore, r++, 0, 1, 4);
    NuovoTesto("Costruttore", page, r, "Cognome e nome o ragione sociale");
    PulsantiSoggetto(page, r++, "Costruttore");
    grid->setRowStretch(r, 1);
    return page;
}

// Builds a grid with its add and delete buttons for one of the two row sets. Row r of the grid is
// row r of the model's set: the buttons change the model and then redraw the grid, instead of
// touching the grid's rows themselves.
QTableWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovaGriglia(QVBoxLayout *v, const char *nome,
                                                                          const char *titolo, bool catastali)
{
    const TColonnaRigheER *c = catastali ? kColonneCatastaliER : kColonneInterventiER;
    const int n = catastali ? kNumColonneCatastaliER : kNumColonneInterventiER;
    v->addWidget(new QLabel(titolo));
    auto *g = new QTableWidget(0, n);
    g->setObjectName(nome);
    QStringList h;
    for (int i = 0; i < n; ++i) h << QString::fromUtf8(c[i].Titolo);
    g->setHorizontalHeaderLabels(h);
    // Every heading reads whole; the last column takes what is left.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(g);
    auto *b = new QHBoxLayout;
    auto *add = new QPushButton("Aggiungi");
    // The button's object name is the grid's name plus a suffix, for instance
    // "GridCatastaliAggiungi".
    add->setObjectName(QString(nome) + "Aggiungi");
    auto *del = new QPushButton("Elimina");
    del->setObjectName(QString(nome) + "Elimina");
    for (QPushButton *x : {add, del}) x->setAutoDefault(false);
    b->addWidget(add);
    b->addWidget(del);
    b->addStretch();
    v->addLayout(b);
    connect(add, &QPushButton::clicked, this, [this, catastali] {
        if (!FModel) return;
        // A new row belongs to the certification.
        (catastali ? FModel->RigheCatastali : FModel->RigheInterventi)
            .Aggiungi({{"ParentID", Variant(FModel->IDCertificazione())}});
        FillRighe();
        UpdateState();
    });
    connect(del, &QPushButton::clicked, this, [this, catastali, g] {
        // currentRow is -1 when no cell is current, so the button then does nothing. The next test
        // covers an index past the end of the model's rows.
        if (!FModel || g->currentRow() < 0) return;
        TRigheDettaglio &righe = catastali ? FModel->RigheCatastali : FModel->RigheInterventi;
        if (g->currentRow() >= righe.Count()) return;
        righe.Elimina(g->currentRow());
        FillRighe();
        UpdateState();
    });
    // cellChanged also fires while FillRighe sets the items; LeggiRiga tells the two apart through
    // FFilling.
    connect(g, &QTableWidget::cellChanged, this, [this, g](int row, int col) { LeggiRiga(g, row, col); });
    return g;
}

// Builds the page of the improvement measures: the grid, the CO2 figure and the import button.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaInterventi()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    GridInterventi = NuovaGriglia(v, "GridInterventi", "Interventi migliorativi", false);
    // The measure is chosen from the register's list; a text of one's own stays possible.
    GridInterventi->setItemDelegateForColumn(0, new TDelegatoInterventoER(this, [this] {
        QStringList l;
        if (FModel && FModel->Archivio)
            for (const auto &x : FModel->Archivio->Elenco("InterventiMigliorativi")) l << QER(x.Descrizione);
        return l;
    }));
    auto *totale = new QWidget;
    totale->setLayout(new QGridLayout);
    edCO2 = NuovoValore(totale, 0, 0, "Emissioni di CO2 [kg/anno]");
    edCO2->setObjectName("edCO2");
    qobject_cast<QGridLayout *>(totale->layout())->setColumnStretch(2, 1);
    v->addWidget(totale);
    btnImportaInterventi = new QPushButton("Importa interventi migliorativi");
    btnImportaInterventi->setAutoDefault(false);
    v->addWidget(btnImportaInterventi, 0, Qt::AlignLeft);
    connect(btnImportaInterventi, &QPushButton::clicked, this, [this] { ImportaInterventi(); });
    return page;
}

// Builds all pages and the button row. The order of the addTab calls is the order of the tabs, and
// the pages that UpdateState shows or hides are kept as members.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::BuildPages()
{
    auto *v = new QVBoxLayout(this);
    Pages = new QTabWidget;
    Pages->setObjectName("Pages");
    Pages->addTab(PaginaGenerale(), "Informazioni generali");
    Pages->addTab(PaginaBase(), "Dati di base");
    Pages->addTab(PaginaEdificio(), "Involucro");
    pagRiscaldamento = PaginaImpianto("", false);
    pagRaffrescamento = PaginaImpianto("Raff", false);
    pagACS = PaginaImpianto("", true);
    pagSoggetti = PaginaSoggetti();
    Pages->addTab(pagRiscaldamento, "Riscaldamento");
    Pages->addTab(pagRaffrescamento, "Raffrescamento");
    Pages->addTab(pagACS, "Acqua calda");
    Pages->addTab(pagSoggetti, "Soggetti");
    Pages->addTab(PaginaInterventi(), "Interventi migliorativi");
    v->addWidget(Pages);

    auto *b = new QHBoxLayout;
    cbDatiAggiuntivi = new QCheckBox("Esporta dati aggiuntivi");
    cbDatiAggiuntivi->setObjectName("cbDatiAggiuntivi");
    btnStampa = new QPushButton("Stampa");
    btnEsportaXML = new QPushButton("Esporta XML ...");
    btnApplica = new QPushButton("Applica");
    btnAnnulla = new QPushButton("Annulla");
    // Keeps Enter in a text field from printing, exporting or closing.
    for (QPushButton *p : {btnStampa, btnEsportaXML, btnApplica, btnAnnulla}) p->setAutoDefault(false);
    b->addWidget(btnStampa);
    b->addWidget(btnEsportaXML);
    b->addWidget(cbDatiAggiuntivi);
    b->addStretch();
    b->addWidget(btnApplica);
    b->addWidget(btnAnnulla);
    v->addLayout(b);

    // No FFilling test is needed: when Fill sets the box, this only writes back the value it was
    // read from.
    connect(cbDatiAggiuntivi, &QCheckBox::toggled, this, [this](bool on) {
        if (FModel) FModel->EsportaDatiAggiuntivi = on;
    });
    connect(btnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(btnEsportaXML, &QPushButton::clicked, this, [this] { EsportaXML(); });
    connect(btnApplica, &QPushButton::clicked, this, [this] {
        // The window stays open after applying. On an error nothing is reloaded, so what was typed
        // stays on the screen.
        if (FModel && Guarded([&] { FModel->ApplyChanges(); })) Fill();
    });
    // Goes through reject, so pending changes are asked about first.
    connect(btnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
}

// Tells whether the window may close. Without changes there is no question. Cancel keeps it open;
// Yes closes it only if the changes could be applied, so a failed save does not lose them; No
// discards them and closes even when the undo reported an error.
bool TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::ConfermaChiusura()
{
    if (!FModel || !FModel->Modificato()) return true;
    const auto risposta = framework::ui::MessageDlg("Si conferma la modifica dei dati ?",
                                                    framework::ui::TMsgDlgType::Confirmation,
                                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (risposta == QMessageBox::Cancel) return false;
    if (risposta == QMessageBox::Yes) return Guarded([&] { FModel->ApplyChanges(); });
    Guarded([&] { FModel->Annulla(); });
    return true;
}

// Also reached with the Esc key, which QDialog turns into reject.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::reject()
{
    if (ConfermaChiusura()) QDialog::reject();
}

// The base class is not called: QDialog's own closeEvent would call reject, and the user would be
// asked twice.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::closeEvent(QCloseEvent *event)
{
    if (ConfermaChiusura())
        event->accept();
    else
        event->ignore();
}

// Opens the archive of persons in import mode; the callback takes the name from the record that is
// current there.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::ImportaDaArchivio(const std::string &Colonna)
{
    if (!FModel) return;
    auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
    // Becomes null when the archive window is deleted, so the callback does not use a window that
    // is gone.
    QPointer<editor::ui::TArchiveSoggettiForm> guardia(archivio);
    archivio->ShowImport([this, guardia, Colonna](QObject *) {
        if (!guardia || !FModel) return;
        db::TDataSet *dati = guardia->GetCurrentSourceDataSet();
        // A closed or empty dataset has no current record to read, so nothing is imported.
        if (dati && dati->Active() && !dati->IsEmpty()) ImportaNome(Colonna, *dati);
    });
}

// The common end of the archive import and of a dropped person. A record without a name leaves the
// certificate unchanged. The whole dialog is refilled, since the model decides what the import
// writes.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::ImportaNome(const std::string &Colonna, db::TDataSet &Dati)
{
    const db::TField *nome = Dati.FindField("Nome");
    if (!FModel || !nome || nome->IsNull()) return;
    Guarded([&] { FModel->ImportaSoggetto(Colonna, nome->AsString()); });
    Fill();
}

// Writes the person of one column to the user archive, after closing any archive window that is
// open.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::EsportaInArchivio(const std::string &Colonna)
{
    if (!FModel) return;
    if (auto *aperta = framework::ui::CurrentArchiveForm()) aperta->close();
    // What is typed in the box counts, even before it lost the focus.
    if (QLineEdit *e = Testo(Colonna)) {
        const std::string t = Trim(e->text().toStdString());
        Guarded([&] { FModel->SetCertificazione(Colonna, t.empty() ? Variant::Null() : Variant(t)); });
    }
    // The user archive is reached through the document's owner. When that is not a TDocsManager
    // there is no archive, and the method ends without a message.
    auto *manager = dynamic_cast<framework::TDocsManager *>(FModel->Document.Owner());
    framework::TArchiveSoggetti *archivio = manager ? manager->GetUserArchiveSoggetti() : nullptr;
    if (!archivio) return;
    if (Guarded([&] { FModel->EsportaSoggetto(*archivio, Colonna); }))
        framework::ui::MessageDlg("Esportazione nell'archivio utente avvenuta con successo.",
                                  framework::ui::TMsgDlgType::Information, QMessageBox::Ok, this);
    UpdateState();
}

// Returns null for a column that has no such buttons.
QPushButton *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::ImportaSoggetto(const std::string &Colonna) const
{
    for (const auto &[c, b] : FPulsantiSoggetto)
        if (c == Colonna) return b.first;
    return nullptr;
}

QPushButton *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::EsportaSoggetto(const std::string &Colonna) const
{
    for (const auto &[c, b] : FPulsantiSoggetto)
        if (c == Colonna) return b.second;
    return nullptr;
}

// Loads one combo's entries and selects the stored code. It runs at every Fill because the lists
// for roof, floor and hot water depend on filters in the model, which may differ after a choice.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::RiempiCombo(TComboER &C)
{
    std::vector<emiliaromagna::TVoceER> voci;
    if (C.Colonna == "ERTitoloAbilitativo") voci = TArchiveEmiliaRomagna::TitoloAbilitativo();
    else if (C.Colonna.rfind("Titolo", 0) == 0) voci = TArchiveEmiliaRomagna::Titolo();
    else if (C.Colonna == "ERTipologiaImpiantoACS")
        voci = FModel->Archivio->ElencoTipologiaProduzioneACS(FModel->TipologiaACSConCombinata);
    else if (C.Colonna == "ERChiusureCopertura") voci = FModel->Archivio->Elenco(C.Dataset, FModel->FiltroCopertura);
    else if (C.Colonna == "ERChiusureBasamento") voci = FModel->Archivio->Elenco(C.Dataset, FModel->FiltroBasamento);
    else voci = FModel->Archivio->Elenco(C.Dataset);
    C.Combo->clear();
    // Entry 0 is blank and has no code: it stands for Null, both when read and when chosen.
    C.Combo->addItem(QString());
    for (const auto &x : voci) C.Combo->addItem(QER(x.Descrizione), x.ID);
    const Variant v = FModel->Valore(C.Colonna);
    // A stored code the list does not hold stays visible as its number.
    int i = v.IsNullOrEmpty() ? 0 : C.Combo->findData(v.AsInteger());
    if (i < 0) {
        C.Combo->addItem(QString::number(v.AsInteger()), v.AsInteger());
        // The entry just added is the last one: with ten list entries and the blank one, the
        // number becomes the twelfth, at index 11.
        i = C.Combo->count() - 1;
    }
    C.Combo->setCurrentIndex(i);
    if (C.Altro) C.Altro->setText(TestoCellaER(FModel->Valore(C.Colonna + "Altro")));
}

// Copies the whole model into the widgets. It is called after any change that can affect more than
// the edited field.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Fill()
{
    if (!FModel) return;
    // The earlier value is restored at the end instead of false, so that a fill running inside
    // another one does not let the handlers through too early.
    const bool was = FFilling;
    FFilling = true;
    // An error in loading the lists is reported once and ends the loop over the combos; the other
    // widgets are still filled.
    Guarded([&] {
        for (auto &c : FCombo) RiempiCombo(*c);
    });
    for (auto &t : FTesti)
        t->Edit->setText(TestoCellaER(t->Generale ? FModel->ValoreGenerale(t->Colonna) : FModel->Valore(t->Colonna)));
    {
        const QString note = TestoCellaER(FModel->Valore("NoteCertificato"));
        // Set only when different, because setPlainText moves the cursor to the start and clears
        // the undo history.
        if (memoNote->toPlainText() != note) memoNote->setPlainText(note);
        // The reverse of the conversion in PaginaGenerale: a stored "A\r\nB" is shown, and
        // compared, as "A\nB".
        const QString proprietari = TestoCellaER(FModel->Valore("ERProprietario")).replace("\r\n", "\n");
        if (memoProprietario->toPlainText() != proprietari) memoProprietario->setPlainText(proprietari);
    }
    FillValori();
    for (auto &[c, d] : FDate) {
        const Variant v = FModel->Valore(c);
        // Rounded to whole days from 30/12/1899: 45000 is shown as 15/03/2023. Null and anything
        // from 0 down become the empty date.
        const long long giorni = v.IsNullOrEmpty() ? 0 : std::llround(v.AsDateTime());
        d->setDate(giorni <= 0 ? kDataVuotaER : kOrigineDateER.addDays(giorni));
    }
    const Variant dot = FModel->Valore("ERDotazioneImpiantistica");
    for (int i = 0; i < 4; ++i)
        cbDotazione[i]->setChecked(!dot.IsNullOrEmpty() && ((dot.AsInteger() >> i) & 1));
    cbDatiAggiuntivi->setChecked(FModel->EsportaDatiAggiuntivi);
    FillRighe();
    FFilling = was;
    // Comes last and outside the guarded part: it sets no values, only what is visible and
    // enabled.
    UpdateState();
}

// Writes the calculated figures into the read-only boxes. FModel must be set; Fill has checked it.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::FillValori()
{
    // Without a calculation the boxes stay empty.
    const bool calcolo = FModel->HasEngine();
    const engine::TCaratteristiche &k = FModel->Riepilogo.Caratteristiche;
    // Same order as the table in PaginaEdificio, since the index picks the box.
    const double u[4] = {k.ChiusureVerticaliU, k.ChiusureCoperturaU, k.ChiusureBasamentoU, k.ChiusureTrasparentiU};
    const double um[4] = {k.ChiusureVerticaliUmedia, k.ChiusureCoperturaUmedia, k.ChiusureBasamentoUmedia,
                          k.ChiusureTrasparentiUmedia};
    for (int i = 0; i < 4; ++i) {
        edU[i]->setText(calcolo ? FiguraER(u[i], 3) : QString());
        edUMedia[i]->setText(calcolo ? FiguraER(um[i], 3) : QString());
    }
    const emiliaromagna::TBoxImpiantiER &b = FModel->Box;
    // Same order as in PaginaImpianto: heating, cooling, hot water. For cooling the second figure
    // is the EER.
    const double potenza[3] = {b.PotenzaRisc, b.PotenzaRaff, b.PotenzaACS};
    const double rendimento[3] = {b.RendimentoRisc, b.EERRaff, b.RendimentoACS};
    for (int i = 0; i < 3; ++i) {
        edPotenza[i]->setText(calcolo ? FiguraER(potenza[i], 2) : QString());
        edRendimento[i]->setText(calcolo ? FiguraER(rendimento[i], 3) : QString());
    }
    edCO2->setText(calcolo ? FiguraER(FModel->CO2, 2) : QString());
    // The saved energy is counted in the unit of the certificate's index.
    QTableWidgetItem *ep = GridInterventi->horizontalHeaderItem(2);
    if (ep)
        ep->setText(QString::fromUtf8(kColonneInterventiER[2].Titolo)
                        .replace("%s", QString::fromStdString(FModel->Riepilogo.UnitaMisura)));
}

// Redraws both grids from the model's rows. It has its own FFilling bracket because the add,
// delete and import actions call it without Fill; otherwise each setItem would come back as an
// edit.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::FillRighe()
{
    const bool was = FFilling;
    FFilling = true;
    auto riempi = [&](QTableWidget *g, const TRigheDettaglio &righe, const TColonnaRigheER *c, int n) {
        g->setRowCount(righe.Count());
        for (int r = 0; r < righe.Count(); ++r)
            for (int k = 0; k < n; ++k) g->setItem(r, k, new QTableWidgetItem(TestoCellaER(righe.Valore(r, c[k].Colonna))));
    };
    riempi(GridCatastali, FModel->RigheCatastali, kColonneCatastaliER, kNumColonneCatastaliER);
    riempi(GridInterventi, FModel->RigheInterventi, kColonneInterventiER, kNumColonneInterventiER);
    FFilling = was;
}

// Stores one edited cell in the model's row of the same index. The early return covers cells set
// by FillRighe and cells without an item.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::LeggiRiga(QTableWidget *Grid, int Row, int Column)
{
    if (FFilling || !FModel || !Grid->item(Row, Column)) return;
    const bool catastali = Grid == GridCatastali;
    const TColonnaRigheER &c = (catastali ? kColonneCatastaliER : kColonneInterventiER)[Column];
    TRigheDettaglio &righe = catastali ? FModel->RigheCatastali : FModel->RigheInterventi;
    if (Row >= righe.Count()) return;
    QString t = Grid->item(Row, Column)->text().trimmed();
    Variant v = Variant::Null();
    if (!t.isEmpty() && c.Numero) {
        bool ok = false;
        // Accepts a comma or a point as the decimal sign: "12,5" gives 12.5. With a thousands
        // sign, "1.234,5" becomes "1.234.5" and is refused.
        const double x = QString(t).replace(',', '.').toDouble(&ok);
        if (!ok || !std::isfinite(x)) {
            framework::ui::MessageDlg("Valore non valido: inserire un numero.", framework::ui::TMsgDlgType::Warning,
                                      QMessageBox::Ok, this);
            // Brings back the stored value in place of the refused text.
            FillRighe();
            return;
        }
        v = Variant(x);
    } else if (!t.isEmpty()) {
        v = Variant(t.toStdString());
    }
    righe.SetValore(Row, c.Colonna, v);
    // A measure named as in the register's list carries its code; another
    // text carries the code of the list's "Altro" (the register has no code 0).
    if (!catastali && std::string(c.Colonna) == "Intervento") {
        // Stays Null when the cell is emptied, so a removed measure leaves no code behind.
        Variant id = Variant::Null();
        if (!t.isEmpty() && FModel->Archivio)
            Guarded([&] {
                id = FModel->Archivio->IDDaDescrizione("InterventiMigliorativi", t.toStdString());
                // Tried only when the text itself is not found in the list.
                if (id.IsNullOrEmpty()) id = FModel->Archivio->IDDaDescrizione("InterventiMigliorativi", "Altro");
            });
        // IDIntervento is not a column of the grid; it is kept in step with the text here, at each
        // edit of that cell.
        righe.SetValore(Row, "IDIntervento", id);
    }
    UpdateState();
}

// Applies the model's visibility and enabling rules to the widgets. It only reads the model, so it
// can follow every change, however small.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::UpdateState()
{
    if (!FModel) return;
    TAttestatoPrestazioneEmiliaRomagna &m = *FModel;
    pnlIntervento->setVisible(m.PannelloInterventoVisibile());
    pnlTitolo->setVisible(m.PannelloTitoloVisibile());
    pnlSottoMetodo->setVisible(m.SottoMetodoVisibile());
    pnlACS->setVisible(m.PannelloACSVisibile());
    QWidget *pagine[3] = {pagRiscaldamento, pagRaffrescamento, pagACS};
    // Bits 0 to 2 each have a page. The fourth equipment box, lighting, has none, which is why the
    // loop stops at 3.
    for (int bit = 0; bit < 3; ++bit) {
        Pages->setTabVisible(Pages->indexOf(pagine[bit]), m.PaginaVisibile(bit));
        cbDotazione[bit]->setEnabled(m.DotazioneAbilitata[bit]);
    }
    // The persons are asked for with the works the certificate follows.
    Pages->setTabVisible(Pages->indexOf(pagSoggetti), m.PannelloInterventoVisibile());
    {
        // Only the figures are hidden, and only for the code that says the element is absent. The
        // combo stays, so another choice can bring them back; with no choice made they are shown.
        const Variant copertura = m.Valore("ERChiusureCopertura"), basamento = m.Valore("ERChiusureBasamento");
        pnlCopertura->setVisible(copertura.IsNullOrEmpty() ||
                                 copertura.AsInteger() != emiliaromagna::kCoperturaAssentePre2015ER);
        pnlBasamento->setVisible(basamento.IsNullOrEmpty() ||
                                 basamento.AsInteger() != emiliaromagna::kBasamentoAssentePre2015ER);
    }
    // A column without a combo is passed over.
    auto abilita = [&](const char *colonna, bool on) {
        if (QComboBox *c = Combo(colonna)) c->setEnabled(on);
    };
    abilita("ERTipoRilascio", m.RilascioAbilitato);
    abilita("ERTipoIntervento", m.InterventoAbilitato);
    abilita("ERTipologiaImpiantoACS", m.TipologiaACSAbilitata);
    abilita("ERSistemaGenerazione", m.GenerazioneAbilitata);
    abilita("ERSistemaEmissione", m.EmissioneAbilitata);
    abilita("ERSistemaGenerazioneRaff", m.GenerazioneRaffAbilitata);
    abilita("ERSistemaEmissioneRaff", m.EmissioneRaffAbilitata);
    abilita("ERSistemaGenerazioneACS", m.GenerazioneACSAbilitata);
    abilita("ERChiusureCopertura", m.CoperturaAbilitata);
    abilita("ERChiusureBasamento", m.BasamentoAbilitato);
    for (auto &c : FCombo)
        if (c->Altro) {
            // The free text appears only with the "other" code. Hiding it does not clear the text
            // held by the model.
            const Variant v = m.Valore(c->Colonna);
            c->Altro->setVisible(!v.IsNullOrEmpty() && v.AsInteger() == emiliaromagna::kAltroER);
        }
    btnApplica->setEnabled(m.Modificato());
}

QComboBox *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Combo(const std::string &Colonna) const
{
    for (const auto &c : FCombo)
        if (c->Colonna == Colonna) return c->Combo;
    return nullptr;
}

// Looks among the plain texts first, then among the extra texts of the combos, which answer to the
// column name plus "Altro". The two multi-line boxes are not found here and give null.
QLineEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Testo(const std::string &Colonna) const
{
    for (const auto &t : FTesti)
        if (t->Colonna == Colonna) return t->Edit;
    for (const auto &c : FCombo)
        if (c->Altro && c->Colonna + "Altro" == Colonna) return c->Altro;
    return nullptr;
}

QDateEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Data(const std::string &Colonna) const
{
    for (const auto &[c, d] : FDate)
        if (c == Colonna) return d;
    return nullptr;
}

// Prepares the print with the certificate's XML. FModel must be set, and exceptions pass on to the
// caller, which runs this inside Guarded.
std::unique_ptr<TStampaAttestatoPrestazioneEmiliaRomagna> TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::CreaStampa()
{
    // The print reads the certificate, never the register's address: a
    // namespace not yet set does not hold it back.
    std::string ns = NamespaceURI ? NamespaceURI() : std::string();
    if (ns.empty()) ns = emiliaromagna::kSegnapostoNamespaceCertificatiSACE;
    auto stampa = framework::TPrintBase::Create<TStampaAttestatoPrestazioneEmiliaRomagna>(FModel->Document);
    stampa->DocumentoSACE = FModel->DocumentoStampa(ns);
    // The node belongs to the tree in DocumentoSACE, so the document is stored in the print first
    // and lives as long as the node is used there.
    stampa->Certificato = stampa->DocumentoSACE->EnsureRoot()->FindChild("Certificato");
    stampa->IndiceSuSuperficie = FModel->Riepilogo.IndiceSuSuperficie;
    stampa->RiscaldamentoPresente = FModel->RiscaldamentoPresente();
    // Leaves the document's certifications positioned on the one being edited.
    FModel->Document.Certificazioni.Locate("ID", FModel->IDCertificazione());
    return stampa;
}

// Shows the print in the preview of the document window that contains this dialog, then closes the
// dialog.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Stampa()
{
    if (!FModel) return;
    framework::ui::TDocumentFormBase *finestra = nullptr;
    // The direct parent need not be the document window, so the chain of parents is followed up to
    // the first one that is.
    for (QWidget *w = parentWidget(); w && !finestra; w = w->parentWidget())
        finestra = dynamic_cast<framework::ui::TDocumentFormBase *>(w);
    const bool ok = Guarded([&] {
        auto stampa = CreaStampa();
        if (finestra)
            finestra->ShowPreview("Stampa APE", "Certificazione energetica nazionale", {}, true, 1, std::move(stampa));
    });
    Fill();
    // On an error the dialog stays open. Accepting does not pass through ConfermaChiusura, so no
    // question is asked here.
    if (ok) accept();
}

// Lets the user pick a scenario and has the model take the measures from it.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::ImportaInterventi()
{
    if (!FModel) return;
    Guarded([&] {
        // The chosen node refers to this document, so both live in the same scope and the import
        // happens before it ends.
        TXMLDocument xml;
        IXMLNodePtr scenario;
        TSelezioneScenarioForm chooser(this);
        chooser.Execute(FModel->Document, std::to_string(FModel->IDCertificazione()), xml, false, scenario);
        // Stays empty when no scenario was chosen, and the rows are then left as they are.
        if (scenario) FModel->ImportaInterventi(scenario);
    });
    FillRighe();
    UpdateState();
}

// Exports in a fixed order: apply the changes, check the data, confirm the result, ask for the
// file, write it. The changes are already applied when the file is asked for, so giving up there
// does not undo them.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::EsportaXML()
{
    if (!FModel) return;
    // What is missing is said before a file is asked for.
    if (!Guarded([&] {
            FModel->ApplyChanges();
            FModel->CheckDatiSACE();
            // Thrown within Guarded, so it appears as an ordinary warning and stops the export.
            if (!FModel->HasEngine()) throw EWarning("Calcolo non ancora effettuato");
        })) {
        // The changes may have been applied before a check failed, so the widgets and the Applica
        // button are brought up to date.
        Fill();
        return;
    }
    if (!editor::ui::ConfermaRisultatoValido(FModel->Document, this)) return;
    framework::ui::TFileDialogRequest r;
    r.Save = true;
    r.Caption = "Esporta XML";
    r.Filter = "File XML|*.xml";
    r.DefaultSuffix = "xml";
    const QString file = framework::ui::FileDialog(r, this);
    if (file.isEmpty()) return;
    // Passed on as it is, even when empty; the placeholder of CreaStampa is for printing only.
    const std::string ns = NamespaceURI ? NamespaceURI() : std::string();
    if (Guarded([&] { FModel->EsportaXML(file.toStdString(), ns); })) {
        framework::ui::MessageDlg("Esportazione XML effettuata con successo.", framework::ui::TMsgDlgType::Information,
                                  QMessageBox::Ok, this);
        Fill();
    }
}

// Opens the dialog without blocking: it returns as soon as the window is shown. Prepara must come
// before Fill, which shows what the model has prepared.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Apri(document::TDocument &Document, TArchiveEmiliaRomagna *Archivio)
{
    FModel = std::make_unique<TAttestatoPrestazioneEmiliaRomagna>(Document, Archivio);
    FModel->Prepara();
    Fill();
    show();
}

// The blocking form. The model's Execute calls back to fill and run the window, so it does not
// return until the dialog is closed.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Execute(document::TDocument &Document,
                                                               TArchiveEmiliaRomagna *Archivio)
{
    FModel = std::make_unique<TAttestatoPrestazioneEmiliaRomagna>(Document, Archivio);
    FModel->Execute([this] {
        Fill();
        exec();
    });
}

namespace {

// Gives null when the document's owner is not a TDocsManager or its archive is of another type.
TArchiveEmiliaRomagna *ArchivioDocumentoER(document::TDocument &D)
{
    auto *m = dynamic_cast<framework::TDocsManager *>(D.Owner());
    return m ? dynamic_cast<TArchiveEmiliaRomagna *>(m->GetArchiveEmiliaRomagna()) : nullptr;
}

// Opens the additional-data report in the document window's preview. Without a window or a
// document nothing happens; without a certification an EWarning goes to the caller.
void ApriDatiAggiuntiviSACE(const editor::TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = editor::ui::FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    if (Richiesta.Certificazione.IsNullOrEmpty()) throw EWarning(editor::kNessunaCertificazione);
    // Must come before the report is created, because the report works on the document's current
    // certification.
    Richiesta.Document->Certificazioni.Locate("ID", Richiesta.Certificazione);
    auto stampa = framework::TPrintBase::Create<TStampaDatiAggiuntiviSACE>(*Richiesta.Document);
    finestra->ShowPreview(QString::fromStdString(Richiesta.Titolo), {}, true, 1, std::move(stampa));
}

} // namespace

// Ties two names to the code that opens them. The names are the keys of the registration, so they
// must equal those used in the requests.
void RegistraAttestatoEmiliaRomagna()
{
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm",
                                       [](const editor::TRichiestaUscita &r) {
                                           if (!r.Document) return;
                                           // When the request names no certification, the
                                           // document's current one is used.
                                           if (!r.Certificazione.IsNullOrEmpty())
                                               r.Document->Certificazioni.Locate("ID", r.Certificazione);
                                           // The cast is not checked: Owner must really be a
                                           // widget. The dialog is a local object, which works
                                           // because Execute blocks until it is closed.
                                           TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm dialog(
                                               static_cast<QWidget *>(r.Owner));
                                           dialog.Execute(*r.Document, ArchivioDocumentoER(*r.Document));
                                       });
    editor::RegistraDestinazioneUscita("TStampaDatiAggiuntiviSACE", ApriDatiAggiuntiviSACE);
}

} // namespace kelvo::certificates::ui
