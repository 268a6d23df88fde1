/*
 * Builds and runs the dialog for editing a certificate, as APE or AQE, over a model that holds the
 * edit buffer. Crea makes the model and then the pages, Fill copies the model into the controls,
 * and the handlers write each user change back and finish in UpdateState. Text controls are tied
 * to columns through the FLegami list, which Campo fills and which Scrivi and ValoreLegame use in
 * the two directions. FFilling is set while controls are loaded, so that the signals this causes
 * are not taken for user edits. Model calls that may throw run through Guarded, and nothing is
 * saved until Salva runs for Applica, Stampa or the question on closing.
 */
#include "dlgAttestatoPrestazionePre2015.h"

#include "archives/ui/frmArchiveComuni.h"
#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"
#include "certificates/ui/SoggettoTrascinato.h"
#include "certificates/ui/dlgSelezioneScenario.h"
#include "framework/ui/cxSpellRichEdit.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "editor/ui/impianti/frmArchiveTubazioni.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/KelvoUtils.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "reports/ReportFormat.h"

#include <QButtonGroup>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvo::certificates::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString QPre(const std::string &s) { return QString::fromStdString(s); }
std::string SPre(const QString &s) { return s.toStdString(); }
// Null and empty values both become an empty string, so a control cannot show the difference
// between them.
QString TestoPre(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QPre(v.AsString()); }

// A number as the program shows it: its number setting, never the desktop's.
QString NumeroPre(const Variant &v, int decimali)
{
    // A missing value gives an empty text and not a zero, so an unset power or performance figure
    // stays blank.
    if (v.IsNullOrEmpty()) return {};
    // The pattern has one zero for each decimal: 2 gives "0.00", 1 gives "0.0", and 0 or less
    // gives "0" with no separator.
    return QPre(reports::FormatFloatPattern(decimali > 0 ? "0." + std::string(size_t(decimali), '0') : "0", v.AsFloat()));
}

// Headings for columns 0 to 3 of both recommendation grids. ReadInterventoCell and FillInterventi
// address the same columns by number, so a change of order here has to be made there too.
const char *const kColonnePre2015[] = {"Interventi", "Prestazione energetica\na valle del singolo\nintervento",
                                       "Classe a valle\ndel singolo intervento", "Tempo di\nritorno (anni)"};

} // namespace

TAttestatoPrestazioneEnergeticaForm::TAttestatoPrestazioneEnergeticaForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("AttestatoPrestazioneEnergeticaForm");
    resize(700, 614);
    // The default source of dragged subjects. AccettaSoggetto reads this member at the moment of a
    // drop, so a function assigned later takes effect without registering the targets again.
    SoggettoTrascinato = SoggettoDaArchivio;
}

TAttestatoPrestazioneEnergeticaForm::~TAttestatoPrestazioneEnergeticaForm() = default;

// The CR LF pair is replaced before the lone CR. In the reverse order "a\r\nb" would become
// "a\n\nb" and show an empty line between the two. The work is done on a copy, so the caller's
// text is unchanged.
void TAttestatoPrestazioneEnergeticaForm::Warn(const QString &Text)
{
    // The model ends its lines the Windows way: a CR LF is one line break.
    MessageDlg(QString(Text).replace("\r\n", "\n").replace('\r', '\n'), TMsgDlgType::Warning, QMessageBox::Ok, this);
}

// Runs an action and turns an exception into a message, so that none leaves a Qt handler. EWarning
// is shown as a plain warning, anything else as an application error. The result is true only when
// the action ran to its end. What the action changed before it threw is not undone here, which is
// why callers refill the controls after a false.
bool TAttestatoPrestazioneEnergeticaForm::Guarded(const std::function<void()> &Action)
{
    try {
        Action();
        return true;
    } catch (const EWarning &e) {
        Warn(QPre(e.what()));
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
    return false;
}

// Creates the control that suits a column and records the pair in FLegami. The column type is
// looked up in the model's data sets, so FModel must exist and must already know its columns when
// the pages are built. In Prepare that is before LoadData.
QWidget *TAttestatoPrestazioneEnergeticaForm::Campo(TOrigine Origine, const std::string &Colonna, bool Memo,
                                                    bool Ortografia)
{
    QWidget *w;
    // Owners are kept in RigheProprietari and not in a data set, so there is no field to look up.
    // Their controls therefore skip both the missing column test and the Boolean test.
    const db::TDataSet *dati = Origine == TOrigine::Certificazione ? &FModel->Certificazioni
                               : Origine == TOrigine::Proprietario ? nullptr
                                                                   : &FModel->DatiGenerali;
    const db::TField *campo = dati ? dati->FindField(Colonna) : nullptr;
    // Certifier columns are exempt from this test because Colonna here is the name before
    // translation by ColonnaCertificatore. The real column is worked out again on each read and
    // write.
    if (dati && !campo && Origine != TOrigine::Certificatore) {
        // A column this project's tables lack: shown, not editable.
        auto *e = new QLineEdit;
        e->setEnabled(false);
        w = e;
    } else if (campo && campo->DataType() == db::FieldType::Boolean) {
        // A yes/no column: a check box.
        auto *c = new QCheckBox;
        connect(c, &QCheckBox::toggled, this, [this, c, Colonna](bool on) {
            // Setting the box from FillLegami also emits toggled. Without the FFilling test,
            // loading a certificate would count as editing it.
            if (FFilling || !FModel) return;
            FModel->SetCertificazione(Colonna, on);
            UpdateState();
        });
        w = c;
    } else if (Memo && Ortografia) {
        auto *m = new wp::TcxSpellRichEdit;
        m->SetMemoMode(true);
        m->setTabChangesFocus(true);
        m->setMaximumHeight(60);
        // A memo writes on each change of its text, not when it loses the focus. The link is
        // searched by widget when the signal arrives, because it is added to FLegami only at the
        // end of Campo and a pointer into the vector would not survive its growth.
        connect(m, &QTextEdit::textChanged, this, [this, m] {
            for (const TLegame &l : FLegami)
                if (l.Widget == m) Scrivi(l, m->toPlainText());
        });
        w = m;
    } else if (Memo) {
        auto *m = new QPlainTextEdit;
        m->setMaximumHeight(60);
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
            for (const TLegame &l : FLegami)
                if (l.Widget == m) Scrivi(l, m->toPlainText());
        });
        w = m;
    } else {
        auto *e = new QLineEdit;
        // The signal also comes when the user merely leaves the field, so isModified, set by
        // typing and cleared by setText, decides whether to write. Otherwise passing through a
        // field would store the rounded text: a value of 1.234 is displayed with two decimals and
        // would lose its last digit.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            for (const TLegame &l : FLegami)
                if (l.Widget == e && e->isModified()) {
                    // Cleared before Scrivi, because a warning shown there can take the focus and
                    // make the same edit finish a second time.
                    e->setModified(false);
                    Scrivi(l, e->text());
                }
        });
        w = e;
    }
    w->setObjectName(QPre(Colonna));
    // The link keeps the column as given, untranslated, so that Colonna can resolve it anew at
    // each use.
    FLegami.push_back({w, Origine, Colonna});
    return w;
}

// Gives the real column of a link. Certifier names are translated by the model at the moment of
// the call, so the same controls serve both certifiers: after btnPrimo or btnSecondo changes the
// selection a Fill is enough, and no control has to be bound again.
std::string TAttestatoPrestazioneEnergeticaForm::Colonna(const TLegame &L) const
{
    return L.Origine == TOrigine::Certificatore ? FModel->ColonnaCertificatore(L.Colonna) : L.Colonna;
}

// Reads a link's current value from the place its origin names. A column the tables lack reads as
// null and not as an error, which matches the disabled edit that Campo makes for it.
Variant TAttestatoPrestazioneEnergeticaForm::ValoreLegame(const TLegame &L) const
{
    const std::string c = Colonna(L);
    switch (L.Origine) {
    case TOrigine::Certificazione:
        return FModel->Certificazioni.FindField(c) ? FModel->Certificazioni.FieldByName(c).Value() : Variant::Null();
    case TOrigine::DatiGenerali:
    case TOrigine::Certificatore:
        return FModel->DatiGenerali.FindField(c) ? FModel->DatiGenerali.FieldByName(c).Value() : Variant::Null();
    case TOrigine::Proprietario: return FModel->RigheProprietari.Valore(FModel->ProprietarioCorrente, c);
    }
    return Variant::Null();
}

// Passes the text of a control to the model through the setter for its origin. It does nothing
// while the controls are being loaded, since that text came from the model in the first place.
void TAttestatoPrestazioneEnergeticaForm::Scrivi(const TLegame &L, const QString &Testo)
{
    if (FFilling || !FModel) return;
    const std::string c = Colonna(L);
    const bool ok = Guarded([&] {
        switch (L.Origine) {
        case TOrigine::Certificazione: FModel->SetTestoCertificazione(c, SPre(Testo)); break;
        case TOrigine::DatiGenerali:
        case TOrigine::Certificatore: FModel->SetTestoDatiGenerali(c, SPre(Testo)); break;
        case TOrigine::Proprietario: {
            // For the province the text is trimmed, raised to capitals and cut: " rom " becomes
            // "rom", then "ROM", then "RO". Trimming has to come first, or the leading blank would
            // use up one of the two places.
            std::string t = SPre(Testo);
            // The province is two capitals.
            if (c == "Provincia") t = SPre(Testo.trimmed().toUpper().left(2));
            // A cleared field is stored as null and not as an empty string.
            FModel->SetProprietario(c, t.empty() ? Variant::Null() : Variant(t));
            // The owners grid repeats surname and name, so it is redrawn after a write.
            // FillProprietari keeps FFilling set meanwhile, so moving the current cell does not
            // come back as a change of owner.
            FillProprietari();
            break;
        }
        }
    });
    // When the model refuses the text, the controls are reloaded so that the field shows the value
    // the model still holds instead of the refused one.
    if (!ok) Fill();
    UpdateState();
}

// Puts the caption in column Col and the control in the columns after it. Pages with two fields on
// a row use Col 0 and Col 2, so a field over the whole width has Col 0 and Span 3 and covers
// columns 1 to 3.
void TAttestatoPrestazioneEnergeticaForm::Riga(QGridLayout *Grid, int R, const char *Caption, QWidget *Widget, int Col,
                                               int Span)
{
    Grid->addWidget(new QLabel(QString::fromUtf8(Caption)), R, Col);
    Grid->addWidget(Widget, R, Col + 1, 1, Span);
}

// Makes a control accept a dragged subject. An owner goes to ImportOwner, other subjects to the
// import for their column. The certifier column is translated when the drop happens, so the data
// goes to the certifier selected then. Fill runs even after a failed import, so the controls match
// whatever the model holds.
void TAttestatoPrestazioneEnergeticaForm::AccettaSoggetto(QWidget *Target, TOrigine Origine, const std::string &Col)
{
    AccettaSoggetti(Target, [this, Origine, Col](const QMimeData *Data, bool Apply) {
        if (!FModel) return false;
        return ui::DropSoggetto(SoggettoTrascinato, Data, Apply, [&](db::TDataSet &dati) {
            Guarded([&] {
                if (Origine == TOrigine::Proprietario) FModel->ImportOwner(dati);
                else
                    FModel->ImportSubjectFromArchive(
                        Origine == TOrigine::Certificatore ? FModel->ColonnaCertificatore(Col) : Col, dati);
            });
            Fill();
        });
    });
}

// Adds the cadastral caption, grid and buttons, and moves R forward by three rows for the caller:
// BuildPages enters with 5 and places its notes in row 8. Colonne gives the table column behind
// each grid column and is kept in FColonneCatastali, since loading and editing both need it after
// this method has returned.
void TAttestatoPrestazioneEnergeticaForm::CreaGrigliaCatastale(QGridLayout *Grid, int &R, const QStringList &Intestazioni,
                                                               const std::array<const char *, 5> &Colonne)
{
    FColonneCatastali = Colonne;
    Grid->addWidget(new QLabel("Dati catastali"), R++, 0);
    GridCatastali = new QTableWidget(0, 5);
    GridCatastali->setHorizontalHeaderLabels(Intestazioni);
    Grid->addWidget(GridCatastali, R++, 0, 1, 4);
    auto *hc = new QHBoxLayout;
    auto *btnAggiungi = new QPushButton("Aggiungi");
    auto *btnElimina = new QPushButton("Elimina");
    hc->addWidget(btnAggiungi);
    hc->addWidget(btnElimina);
    hc->addStretch();
    Grid->addLayout(hc, R++, 0, 1, 4);
    connect(GridCatastali, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (FFilling || !FModel) return;
        // The grid row is used directly as the row index in the model, so the grid must keep the
        // order of RigheCatastali. If the value is refused, the grid alone is reloaded to bring
        // back the stored text.
        if (!Guarded([&] {
                FModel->SetDatoCatastale(row, FColonneCatastali[size_t(col)], SPre(GridCatastali->item(row, col)->text()));
            }))
            FillCatastali();
        UpdateState();
    });
    connect(btnAggiungi, &QPushButton::clicked, this, [this] {
        // The model adds the row first and returns its index. The grid has to be refilled before
        // the cell is selected, because the new row does not exist in it until then.
        const int row = FModel->AggiungiDatoCatastale();
        FillCatastali();
        GridCatastali->setFocus();
        GridCatastali->setCurrentCell(row, 0);
        UpdateState();
    });
    connect(btnElimina, &QPushButton::clicked, this, [this] {
        const int row = GridCatastali->currentRow();
        // With no current cell the row is -1, and there is nothing to delete.
        if (row < 0) return;
        FModel->EliminaDatoCatastale(row);
        FillCatastali();
        UpdateState();
    });
}

// Builds the owners page: a grid to choose the owner, and below it the fields of the chosen one.
// The caller adds those fields through Campi, which is called before this method returns, so
// controls created inside it can be used right afterwards.
QWidget *TAttestatoPrestazioneEnergeticaForm::CreaPaginaProprietari(const std::function<void(QGridLayout *)> &Campi)
{
    auto *pagina = new QWidget;
    auto *l = new QVBoxLayout(pagina);
    GridProprietari = new QTableWidget(0, 2);
    GridProprietari->setHorizontalHeaderLabels({"Cognome", "Nome"});
    GridProprietari->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The grid only selects. Surname and name are changed in the fields below, which write through
    // Scrivi.
    GridProprietari->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProprietari->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProprietari->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(GridProprietari);
    auto *hp = new QHBoxLayout;
    auto *btnNuovo = new QPushButton("Nuovo");
    btnNuovo->setToolTip("Inserisci nuovo proprietario");
    btnEsportaProprietario = new QPushButton("Esporta");
    btnEsportaProprietario->setToolTip("Esporta proprietario su archivio utente");
    btnEliminaProprietario = new QPushButton("Elimina");
    btnEliminaProprietario->setToolTip("Elimina proprietario");
    auto *btnImporta = new QPushButton("Importa");
    btnImporta->setToolTip("Importa proprietario da archivio utente");
    for (QPushButton *b : {btnNuovo, btnEsportaProprietario, btnEliminaProprietario, btnImporta}) hp->addWidget(b);
    hp->addStretch();
    l->addLayout(hp);
    gbProprieta = new QGroupBox("Propriet\u00e0 edificio");
    Campi(new QGridLayout(gbProprieta));
    l->addWidget(gbProprieta);
    AccettaSoggetto(GridProprietari, TOrigine::Proprietario, "");

    connect(GridProprietari, &QTableWidget::currentCellChanged, this, [this](int row) {
        // FillProprietari moves the current cell itself, which emits this signal. The FFilling
        // test stops Fill from calling itself through the grid.
        if (FFilling || !FModel) return;
        // The current owner index is what ValoreLegame and the model's owner calls work on, so it
        // is set before Fill reloads the fields.
        FModel->ProprietarioCorrente = row;
        Fill();
    });
    connect(btnNuovo, &QPushButton::clicked, this, [this] {
        FModel->AppendOwner();
        Fill();
    });
    connect(btnEliminaProprietario, &QPushButton::clicked, this, [this] {
        if (FModel->ProprietarioCorrente < 0) return;
        if (MessageDlg("Eliminare il proprietario selezionato?", TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        FModel->EliminaProprietario();
        Fill();
    });
    connect(btnImporta, &QPushButton::clicked, this, [this] { ImportaSoggetto(""); });
    connect(btnEsportaProprietario, &QPushButton::clicked, this, [this] { EsportaSoggetto(""); });
    return pagina;
}

// Builds the fields of one subject from the column suffix Col. With "Costruttore" the columns are
// "Costruttore", "IndirizzoCostruttore", "TelefonoCostruttore" and "EmailCostruttore". A suffix
// with no matching columns gives disabled fields, as Campo does for a column it cannot find.
QGroupBox *TAttestatoPrestazioneEnergeticaForm::CreaGruppoSoggetto(const char *Titolo, const std::string &Col,
                                                                   const char *Importa, const char *Esporta, bool Fax)
{
    using O = TOrigine;
    auto *g = new QGroupBox(Titolo);
    auto *f = new QGridLayout(g);
    int r = 0;
    QWidget *nome = Campo(O::Certificazione, Col);
    Riga(f, r, "Nome", nome);
    AccettaSoggetto(nome, O::Certificazione, Col);
    auto *imp = new QPushButton("Importa");
    imp->setToolTip(Importa);
    auto *esp = new QPushButton("Esporta");
    esp->setToolTip(Esporta);
    f->addWidget(imp, r, 2);
    f->addWidget(esp, r, 3);
    ++r;
    Riga(f, r++, "Indirizzo", Campo(O::Certificazione, "Indirizzo" + Col), 0, 3);
    Riga(f, r, "Telefono", Campo(O::Certificazione, "Telefono" + Col));
    // With a fax the number sits beside the telephone and r moves on, so the e-mail starts a new
    // row at column 0. Without one r stays, and the e-mail takes the place beside the telephone at
    // column 2.
    if (Fax) Riga(f, r++, "Fax", Campo(O::Certificazione, "FAX" + Col), 2);
    Riga(f, r, "E-mail", Campo(O::Certificazione, "Email" + Col), Fax ? 0 : 2);
    connect(imp, &QPushButton::clicked, this, [this, Col] { ImportaSoggetto(Col); });
    connect(esp, &QPushButton::clicked, this, [this, Col] { EsportaSoggetto(Col); });
    return g;
}

void TAttestatoPrestazioneEnergeticaForm::CreaPulsanti(QVBoxLayout *Main)
{
    auto *buttons = new QHBoxLayout;
    btnStampa = new QPushButton("Stampa");
    btnStampa->setToolTip("Stampa attestato");
    btnApplica = new QPushButton("Applica");
    btnAnnulla = new QPushButton("Annulla");
    btnAnnulla->setToolTip("Annulla le modifiche");
    buttons->addStretch();
    buttons->addWidget(btnStampa);
    buttons->addWidget(btnApplica);
    buttons->addWidget(btnAnnulla);
    Main->addLayout(buttons);
    connect(btnApplica, &QPushButton::clicked, this, [this] {
        Salva();
        // The reload follows a failed save as well, so the controls show what the model contains
        // after the attempt.
        Fill();
    });
    connect(btnAnnulla, &QPushButton::clicked, this, [this] {
        // This button has two roles. Until something has changed it cancels through reject(). Once
        // FChiudi is set it closes with an accepted result, after AskSave has settled pending
        // changes. QDialog::accept does not pass through the overridden reject(), so the question
        // is not put twice.
        if (FChiudi) {
            if (AskSave()) QDialog::accept();
        } else
            reject();
    });
    connect(btnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
}

// Connects the two input data buttons to the values 1 and 2, the same pairs that Fill compares
// with DatiIngresso. Both buttons must exist by now, so BuildPages calls this after creating them.
void TAttestatoPrestazioneEnergeticaForm::CollegaDatiIngresso()
{
    for (auto [rb, v] : {std::pair{rbProgetto, 1}, std::pair{rbRilievo, 2}})
        connect(rb, &QRadioButton::toggled, this, [this, v](bool on) {
            // A change of choice emits toggled twice, once for the button that goes off and once
            // for the one that goes on. Only the second carries the new value.
            if (FFilling || !on || !FModel) return;
            FModel->SetDatiIngresso(v);
            UpdateState();
        });
}

// Creates the pages and then connects the handlers. Fill uses the controls made here without
// testing them, so they must all exist before Mostra runs. The order of the tabs matters as well,
// because Fill renames one by its position.
void TAttestatoPrestazioneEnergeticaForm::BuildPages()
{
    auto *main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    main->addWidget(Pages);
    using O = TOrigine;

    // Informazioni generali
    auto *p1 = new QWidget;
    auto *g1 = new QGridLayout(p1);
    int r = 0;
    Riga(g1, r, "Codice certificato", Campo(O::Certificazione, "CodiceCertificato"));
    cbValidita = new QComboBox;
    // The position in this list is the value stored in ValiditaCertificato: 0 for ten years, 1 for
    // two. Items must not be reordered.
    cbValidita->addItems({"10 anni", "2 anni"});
    Riga(g1, r++, "Validit\u00e0", cbValidita, 2);
    edDataRilascio = new framework::ui::TqxDateEdit(this);
    Riga(g1, r++, "Data rilascio", edDataRilascio);
    edIndirizzoEdificio = new QLineEdit;
    edIndirizzoEdificio->setReadOnly(true);
    Riga(g1, r++, "Indirizzo edificio", edIndirizzoEdificio, 0, 3);
    Riga(g1, r, "Piano", Campo(O::Certificazione, "Piano"));
    Riga(g1, r++, "Interno", Campo(O::Certificazione, "Interno"), 2);
    cbRichiesta = new QComboBox;
    // Each reason carries its ID as item data, and the ID is what gets stored and searched for.
    // The order of this list can therefore change without touching saved certificates.
    for (const TMotivoPre2015 &m : MotiviPre2015()) cbRichiesta->addItem(QString::fromUtf8(m.Descrizione), m.ID);
    Riga(g1, r++, "APE relativo a", cbRichiesta, 0, 3);
    CreaGrigliaCatastale(g1, r, {"Sezione", "Foglio", "Particella o mappale", "Subalterno", "Identificativo"},
                         {"Sezione", "Foglio", "Mappale", "Subalterno", "Identificativo"});
    // The fifth column is hidden but still present, so the mapping of five columns used to load
    // and write the grid holds unchanged.
    GridCatastali->setColumnHidden(4, true);
    GridCatastali->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridCatastali->setMaximumHeight(110);
    Riga(g1, r++, "Note", Campo(O::Certificazione, "NoteCertificato", true, true), 0, 3);
    auto *gbServizi = new QGroupBox("Servizi inclusi nella classificazione");
    auto *hs = new QHBoxLayout(gbServizi);
    // The position of each choice is the number passed to SetServiziClassificazione, and Fill
    // checks the button whose index equals the model's value.
    const char *servizi[] = {"Riscaldamento e ACS", "Solo riscaldamento", "Solo ACS"};
    for (int i = 0; i < 3; ++i) {
        rbServizi[i] = new QRadioButton(servizi[i]);
        hs->addWidget(rbServizi[i]);
        connect(rbServizi[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (FFilling || !on || !FModel) return;
            FModel->SetServiziClassificazione(i);
            UpdateState();
        });
    }
    g1->addWidget(gbServizi, r++, 0, 1, 4);
    cbAttoNotorio = new QCheckBox("Includi dichiarazione sostitutiva di atto notorio");
    cbAttoNotorio->setChecked(true);
    g1->addWidget(cbAttoNotorio, r++, 0, 1, 4);
    g1->setRowStretch(r, 1);
    Pages->addTab(p1, "Informazioni generali");

    // Proprietà
    QPushButton *btnComuneProprietario = nullptr;
    // The lambda runs inside CreaPaginaProprietari, so btnComuneProprietario is set when the call
    // returns and can be connected further down.
    Pages->addTab(CreaPaginaProprietari([&](QGridLayout *gp) {
                      int k = 0;
                      Riga(gp, k, "Cognome", Campo(O::Proprietario, "Cognome"));
                      Riga(gp, k++, "Nome", Campo(O::Proprietario, "Nome"), 2);
                      Riga(gp, k, "Indirizzo", Campo(O::Proprietario, "Indirizzo"));
                      Riga(gp, k++, "Civico", Campo(O::Proprietario, "Civico"), 2);
                      Riga(gp, k, "Comune", Campo(O::Proprietario, "Comune"));
                      btnComuneProprietario = new QPushButton("...");
                      btnComuneProprietario->setToolTip("Importa comune da archivio");
                      gp->addWidget(btnComuneProprietario, k++, 2);
                      Riga(gp, k, "Prov.", Campo(O::Proprietario, "Provincia"));
                      Riga(gp, k++, "Telefono", Campo(O::Proprietario, "Telefono"), 2);
                      Riga(gp, k, "E-mail", Campo(O::Proprietario, "Email"));
                  }),
                  "Propriet\u00e0");

    // Raccomandazioni
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    GridInterventi = new QTableWidget(kRighePre2015, 4);
    GridPER = new QTableWidget(1, 4);
    // Both grids get the same headings and column widths, so the single row of GridPER lines up
    // under the recommendations and can do without a visible header.
    for (QTableWidget *g : {GridInterventi, GridPER}) {
        QStringList h;
        for (const char *c : kColonnePre2015) h << QString::fromUtf8(c);
        g->setHorizontalHeaderLabels(h);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < 4; ++c) g->setColumnWidth(c, 150);
    }
    GridInterventi->setToolTip("Raccomandazioni\nIndicare eventuali allegati descrittivi degli interventi.");
    GridPER->setToolTip("Prestazione energetica raggiungibile\nMiglioramento della prestazione energetica conseguente "
                        "alla realizzazione degli interventi di riqualificazione riportati nel paragrafo "
                        "\"Raccomandazioni\" che presentano un tempo di ritorno degli investimenti inferiore a 10 anni.");
    GridPER->horizontalHeader()->hide();
    GridPER->setMaximumHeight(60);
    GridInterventi->setMaximumHeight(260);
    for (int i = 0; i < kRighePre2015; ++i) {
        auto *combo = new QComboBox;
        // The combo is editable, so a measure can be picked from the 13 descriptions or typed
        // freely. The text itself is stored, not a position, and the empty first item lets the
        // user clear the row.
        combo->setEditable(true);
        combo->addItem(QString());
        for (int k = 1; k <= 13; ++k) combo->addItem(QPre(engine::DescrizioneIntervento(k)));
        // The list shows the measures' whole names, wider than the cell.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        GridInterventi->setCellWidget(i, 0, combo);
        connect(combo, &QComboBox::currentTextChanged, this, [this, i](const QString &t) {
            if (FFilling || !FModel) return;
            // The row is written straight into the model's structure and not through a setter, so
            // RaccomandazioniModificate must tell the model before UpdateState asks whether it was
            // modified.
            FModel->Raccomandazioni.Righe[size_t(i)].Nome = SPre(t);
            FModel->RaccomandazioniModificate();
            UpdateState();
        });
    }
    l3->addWidget(GridInterventi);
    l3->addWidget(GridPER);
    auto *btnImportaInterventi = new QPushButton("Importa interventi migliorativi");
    l3->addWidget(btnImportaInterventi, 0, Qt::AlignLeft);
    Pages->addTab(p3, "Raccomandazioni");

    // Edificio
    auto *p4 = new QWidget;
    auto *l4 = new QVBoxLayout(p4);
    auto *gInv = new QGroupBox("Involucro");
    auto *fInv = new QGridLayout(gInv);
    Riga(fInv, 0, "Tipologia edilizia", Campo(O::DatiGenerali, "TipologiaEdilizia"));
    Riga(fInv, 0, "Tipologia costruttiva", Campo(O::DatiGenerali, "TipologiaCostruttiva"), 2);
    Riga(fInv, 1, "Anno di costruzione", Campo(O::DatiGenerali, "AnnoCostruzione"));
    Riga(fInv, 1, "Numero di appartamenti", Campo(O::Certificazione, "NumeroAppartamenti"), 2);
    l4->addWidget(gInv);
    const char *gruppi[] = {"Riscaldamento", "Acqua calda sanitaria", "Raffrescamento"};
    const char *anni[] = {"AnnoInstallazioneRiscaldamento", "AnnoInstallazioneACS", "AnnoInstallazioneRaff"};
    const char *tipi[] = {"TipologiaRiscaldamento", "TipologiaACS", "TipologiaRaff"};
    // The index s stands for heating, hot water and cooling in this order. The arrays of captions
    // and columns follow it, and Fill uses the same index for the model's GruppoVisibile, Potenze
    // and Combustibili.
    for (int s = 0; s < 3; ++s) {
        gbImpianti[s] = new QGroupBox(gruppi[s]);
        auto *g = new QGridLayout(gbImpianti[s]);
        Riga(g, 0, "Anno di installazione", Campo(O::Certificazione, anni[s]));
        // Power and fuel are read-only and have no link in FLegami. Their text comes from the
        // model's arrays each time Fill runs.
        edPotenza[s] = new QLineEdit;
        edPotenza[s]->setReadOnly(true);
        if (s < 2)
            edPotenza[s]->setToolTip("Potenza nominale\nI dati di potenza relativi agli impianti di riscaldamento e di "
                                     "produzione di acqua calda sanitaria sono riferiti alla potenza termica al focolare.");
        Riga(g, 0, "Potenza nominale (kW)", edPotenza[s], 2);
        edCombustibile[s] = new QLineEdit;
        edCombustibile[s]->setReadOnly(true);
        Riga(g, 1, "Combustibile", edCombustibile[s]);
        Riga(g, 1, "Tipologia", Campo(O::Certificazione, tipi[s]), 2);
        l4->addWidget(gbImpianti[s]);
    }
    auto *gFR = new QGroupBox("Fonti rinnovabili");
    auto *fFR = new QGridLayout(gFR);
    Riga(fFR, 0, "Anno di installazione", Campo(O::Certificazione, "AnnoInstallazioneFR"));
    Riga(fFR, 0, "Tipologia", Campo(O::Certificazione, "TipologiaFR"), 2);
    l4->addWidget(gFR);
    gbIlluminazione = new QGroupBox("Illuminazione");
    auto *fIll = new QGridLayout(gbIlluminazione);
    Riga(fIll, 0, "Anno di installazione", Campo(O::Certificazione, "VeNetAnnoIlluminazione"));
    Riga(fIll, 0, "Potenza (kW)", Campo(O::Certificazione, "VeNetPotenzaIlluminazione"), 2);
    auto *btnPotenzaIll = new QPushButton("Calcola potenza illuminazione");
    fIll->addWidget(btnPotenzaIll, 0, 4);
    Riga(fIll, 1, "Tipologia", Campo(O::Certificazione, "TipologiaIll"));
    l4->addWidget(gbIlluminazione);
    l4->addStretch();
    Pages->addTab(p4, "Edificio");

    // Soggetti
    auto *p5 = new QWidget;
    auto *l5 = new QGridLayout(p5);
    const struct {
        const char *Titolo, *Colonna, *Importa, *Esporta;
    } soggetti[] = {
        {"Progettista architettonico", "ProgettistaArchitettonico", "Importa progettista da archivio utente",
         "Esporta progettista su archivio utente"},
        {"Progettista impianti", "ProgettistaImpianti", "Importa progettista da archivio utente",
         "Esporta progettista su archivio utente"},
        {"Costruttore", "Costruttore", "Importa costruttore da archivio utente", "Esporta costruttore su archivio utente"},
        {"Direttore lavori", "DirettoreLavori", "Importa direttore da archivio utente",
         "Esporta direttore su archivio utente"},
    };
    int k = 0;
    for (const auto &s : soggetti) {
        // Places the groups two to a row: the third has k = 2 and lands in row 1, column 0.
        l5->addWidget(CreaGruppoSoggetto(s.Titolo, s.Colonna, s.Importa, s.Esporta, false), k / 2, k % 2);
        ++k;
    }
    Pages->addTab(p5, "Soggetti");

    // Soggetto certificatore
    auto *p6 = new QWidget;
    auto *l6 = new QVBoxLayout(p6);
    auto *gc = new QGroupBox("Soggetto certificatore");
    auto *fc = new QGridLayout(gc);
    r = 0;
    QWidget *cognomeCert = Campo(O::Certificatore, "CognomeSoggettoCertificatore");
    QWidget *nomeCert = Campo(O::Certificatore, "NomeSoggettoCertificatore");
    Riga(fc, r, "Cognome", cognomeCert);
    Riga(fc, r++, "Nome", nomeCert, 2);
    AccettaSoggetto(cognomeCert, O::Certificatore, "CognomeSoggettoCertificatore");
    AccettaSoggetto(nomeCert, O::Certificatore, "NomeSoggettoCertificatore");
    Riga(fc, r, "Indirizzo", Campo(O::Certificatore, "IndirizzoSoggettoCertificatore"));
    Riga(fc, r++, "Civico", Campo(O::Certificatore, "CivicoSoggettoCertificatore"), 2);
    Riga(fc, r, "Comune", Campo(O::Certificatore, "ComuneSoggettoCertificatore"));
    auto *btnComuneCert = new QPushButton("...");
    btnComuneCert->setToolTip("Importa comune da archivio");
    fc->addWidget(btnComuneCert, r++, 2);
    Riga(fc, r, "Telefono", Campo(O::Certificatore, "TelefonoSoggettoCertificatore"));
    Riga(fc, r++, "E-mail", Campo(O::Certificatore, "EmailSoggettoCertificatore"), 2);
    Riga(fc, r, "Titolo", Campo(O::Certificatore, "TitoloSoggettoCertificatore"));
    Riga(fc, r++, "Ordine/Iscrizione", Campo(O::Certificatore, "OrdineSoggettoCertificatore"), 2);
    auto *hb = new QHBoxLayout;
    btnToggleCertificatori = new QPushButton("Aggiungi soggetto certificatore");
    btnPrimo = new QPushButton("Primo soggetto certificatore");
    btnSecondo = new QPushButton("Secondo soggetto certificatore");
    btnPrimo->setCheckable(true);
    btnSecondo->setCheckable(true);
    // The group keeps one of the two buttons pressed when the user clicks. Fill then sets both
    // again from the model, which has the last word on which certifier is selected.
    auto *coppia = new QButtonGroup(this);
    coppia->addButton(btnPrimo);
    coppia->addButton(btnSecondo);
    auto *btnImportaCert = new QPushButton("Importa");
    btnImportaCert->setToolTip("Importa certificatore da archivio utente");
    auto *btnEsportaCert = new QPushButton("Esporta");
    btnEsportaCert->setToolTip("Esporta certificatore su archivio utente");
    for (QPushButton *b : {btnToggleCertificatori, btnPrimo, btnSecondo, btnImportaCert, btnEsportaCert})
        hb->addWidget(b);
    fc->addLayout(hb, r++, 0, 1, 4);
    auto *ht = new QHBoxLayout;
    const char *tipiCert[] = {"Ente/Organismo pubblico", "Tecnico abilitato", "Energy Manager", "Organismo / Societ\u00e0"};
    auto *gruppoTipo = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        rbTipoCertificatore[i] = new QRadioButton(QString::fromUtf8(tipiCert[i]));
        gruppoTipo->addButton(rbTipoCertificatore[i]);
        ht->addWidget(rbTipoCertificatore[i]);
        connect(rbTipoCertificatore[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (FFilling || !on || !FModel) return;
            // Certifier types are stored from 1 while the buttons count from 0, so "Tecnico
            // abilitato", at index 1, is stored as 2. Fill makes the same shift, and a stored 0
            // leaves all four unchecked.
            FModel->SetTipoCertificatore(i + 1);
            UpdateState();
        });
    }
    fc->addLayout(ht, r++, 0, 1, 4);
    pnlQualificazione = new QWidget;
    auto *fq = new QFormLayout(pnlQualificazione);
    fq->addRow("Ruolo rispetto all'edificio", Campo(O::Certificatore, "RuoloSoggettoCertificatore"));
    fc->addWidget(pnlQualificazione, r++, 0, 1, 4);
    pnlCertificazione = new QWidget;
    auto *fz = new QGridLayout(pnlCertificazione);
    fz->addWidget(new QLabel("Dichiarazione di indipendenza"), 0, 0);
    QWidget *dich = Campo(O::Certificatore, "DichiarazioneSoggettoCertificatore", true);
    dich->setToolTip("Dichiarazione di indipendenza\nDichiarazione di indipendenza e imparzialit\u00e0 di giudizio del "
                     "soggetto certificatore ai sensi degli articoli 359 e 481 del C.P..");
    fz->addWidget(dich, 0, 1);
    auto *btnDich = new QPushButton("...");
    btnDich->setToolTip("Importa dichiarazione indipendenza da archivio");
    fz->addWidget(btnDich, 0, 2);
    fz->addWidget(new QLabel("Informazioni aggiuntive"), 1, 0);
    fz->addWidget(Campo(O::Certificatore, "InformazioniSoggettoCertificatore", true), 1, 1);
    fc->addWidget(pnlCertificazione, r++, 0, 1, 4);
    l6->addWidget(gc);
    auto *gSop = new QGroupBox("Sopralluoghi");
    auto *fSop = new QGridLayout(gSop);
    Riga(fSop, 0, "1)", Campo(O::Certificazione, "Sopralluogo1"));
    Riga(fSop, 0, "2)", Campo(O::Certificazione, "Sopralluogo2"), 2);
    Riga(fSop, 0, "3)", Campo(O::Certificazione, "Sopralluogo3"), 4);
    l6->addWidget(gSop);
    auto *gIng = new QGroupBox("Dati di ingresso");
    auto *fIng = new QGridLayout(gIng);
    Riga(fIng, 0, "Provenienza e responsabilit\u00e0", Campo(O::Certificazione, "Provenienza", true), 0, 2);
    rbProgetto = new QRadioButton("Progetto energetico");
    rbRilievo = new QRadioButton("Rilievo sull'edificio");
    fIng->addWidget(rbProgetto, 1, 1);
    fIng->addWidget(rbRilievo, 1, 2);
    l6->addWidget(gIng);
    l6->addStretch();
    Pages->addTab(p6, "Soggetto certificatore");

    CreaPulsanti(main);

    // --- handlers
    connect(cbValidita, &QComboBox::currentIndexChanged, this, [this](int i) {
        // This handler is connected after the items are in the list. Adding the first item to an
        // empty combo makes it current and emits the change, which would otherwise reach the model
        // while the pages are still being built.
        if (FFilling || i < 0 || !FModel) return;
        FModel->SetCertificazione("ValiditaCertificato", i);
        UpdateState();
    });
    connect(edDataRilascio, &framework::ui::TqxDateEdit::EditValueChanged, this, [this] {
        if (FFilling || !FModel) return;
        FModel->SetDataRilascio(edDataRilascio->EditValue());
        UpdateState();
    });
    connect(cbRichiesta, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FFilling || i < 0 || !FModel) return;
        Guarded([&] { FModel->SetDatiGenerali("APERichiesta", cbRichiesta->itemData(i).toInt()); });
        UpdateState();
    });
    connect(cbAttoNotorio, &QCheckBox::toggled, this, [this](bool on) {
        if (FFilling || !FModel) return;
        FModel->SetAttoNotorio(on);
        UpdateState();
    });
    connect(btnComuneProprietario, &QPushButton::clicked, this, [this] { ImportaComune(true); });
    connect(btnComuneCert, &QPushButton::clicked, this, [this] { ImportaComune(false); });
    connect(btnDich, &QPushButton::clicked, this, [this] { ImportaDichiarazione(); });
    connect(GridInterventi, &QTableWidget::cellChanged, this,
            [this](int row, int col) { ReadInterventoCell(GridInterventi, row, col); });
    connect(GridPER, &QTableWidget::cellChanged, this, [this](int row, int col) { ReadInterventoCell(GridPER, row, col); });
    connect(btnImportaInterventi, &QPushButton::clicked, this, [this] { ImportaInterventi(); });
    connect(btnPotenzaIll, &QPushButton::clicked, this, [this] {
        // The result is not written to the field directly. The model does the calculation, and
        // Fill then shows what it holds, also when the calculation failed.
        Guarded([&] { FModel->CalcolaPotenzaIlluminazione(); });
        Fill();
    });
    connect(btnToggleCertificatori, &QPushButton::clicked, this, [this] {
        FModel->ToggleCertificatori();
        Fill();
    });
    connect(btnPrimo, &QPushButton::clicked, this, [this] {
        FModel->SelezionaCertificatore(false);
        Fill();
    });
    connect(btnSecondo, &QPushButton::clicked, this, [this] {
        FModel->SelezionaCertificatore(true);
        Fill();
    });
    // The column is asked for when the button is pressed, so the import is for the certifier
    // selected at that moment and not the one selected when the page was built.
    connect(btnImportaCert, &QPushButton::clicked, this,
            [this] { ImportaSoggetto(FModel->ColonnaCertificatore("CognomeSoggettoCertificatore")); });
    connect(btnEsportaCert, &QPushButton::clicked, this,
            [this] { EsportaSoggetto(FModel->ColonnaCertificatore("CognomeSoggettoCertificatore")); });
    CollegaDatiIngresso();
}

// Checks and stores one typed cell of either grid. Column 0 is skipped, since it holds a combo
// with its own handler or a fixed text. An empty cell is valid and stores null, which is how a
// value is removed.
void TAttestatoPrestazioneEnergeticaForm::ReadInterventoCell(QTableWidget *Grid, int Row, int Column)
{
    if (FFilling || !FModel || Column == 0) return;
    // GridPER has a single row with its own record, so there the row number is not used. In the
    // other grid it is the index into Righe.
    TRigaPre2015 &riga = Grid == GridPER ? FModel->Raccomandazioni.PER : FModel->Raccomandazioni.Righe[size_t(Row)];
    const QString t = Grid->item(Row, Column)->text().trimmed();
    bool ok = true;
    Variant v = Variant::Null();
    if (!t.isEmpty()) {
        if (Column == 1) {
            QString n = t;
            n.replace(QChar(framework::KelvoFormatSettings().DecimalSeparator), QChar('.'));
            const double x = n.toDouble(&ok);
            // The length limit applies to the trimmed text as typed, separator included: "1234,5"
            // has six characters and passes, "12345,6" has seven and is refused.
            ok = ok && t.size() <= 6;
            if (ok) v = Variant(x);
        } else if (Column == 2) {
            ok = t.size() <= 2;
            v = Variant(SPre(t));
        } else {
            const int x = t.toInt(&ok);
            // The lower bound is needed because "-5" is a valid integer of two characters. The
            // accepted range is therefore 0 to 99.
            ok = ok && t.size() <= 2 && x >= 0;
            if (ok) v = Variant(x);
        }
    }
    if (!ok) {
        Warn(Column == 1 ? "Prestazione energetica non valida: un numero con un decimale, al massimo 6 caratteri."
             : Column == 2 ? "La classe ha al massimo 2 caratteri."
                           : "Tempo di ritorno non valido: un numero intero di anni, al massimo 2 cifre.");
        // Nothing has been stored yet, so reloading the grids brings back the earlier value in
        // place of the refused text.
        FillInterventi();
        return;
    }
    (Column == 1 ? riga.Prestazione : Column == 2 ? riga.Classe : riga.TempoRitorno) = v;
    FModel->RaccomandazioniModificate();
    UpdateState();
}

// Prepares model and controls in a fixed order: the model comes first because Campo looks up its
// columns while the pages are built. The document is kept by address, so it must outlive the
// dialog's use of it.
void TAttestatoPrestazioneEnergeticaForm::Crea(document::TDocument &Document, bool IsAPE)
{
    FDocument = &Document;
    FModel = NuovoModello(Document, IsAPE);
    // Emptied before the pages are built, so the list holds only links to the controls created
    // now.
    FLegami.clear();
    BuildPages();
    // Return in an edit only ends the edit: no button of the dialog presses itself.
    for (QPushButton *b : findChildren<QPushButton *>()) b->setAutoDefault(false);
}

std::unique_ptr<TAttestatoPrestazioneEnergetica> TAttestatoPrestazioneEnergeticaForm::NuovoModello(
    document::TDocument &Document, bool IsAPE)
{
    return std::make_unique<TAttestatoPrestazioneEnergetica>(Document, IsAPE);
}

// Loads the controls and widens the window where needed. It must follow the loading of the model's
// data, because Fill shows what the model holds at that moment.
void TAttestatoPrestazioneEnergeticaForm::Mostra()
{
    setWindowTitle(FModel->IsAPE ? "Attestato di prestazione energetica" : "Attestato di qualificazione energetica");
    Pages->setCurrentIndex(0);
    Fill();
    // The regional variants add pages: wide enough for every tab to show, so
    // that no page hides behind the tab bar's scroll arrows.
    const int tabs = Pages->tabBar()->sizeHint().width() + width() - Pages->width() + 8;
    // The window is only ever widened here, up to the usable width of the screen. With a tab bar
    // that wants 760, a dialog of 700 and Pages at 680, the target is 760 + 20 + 8 = 788.
    if (width() < tabs) {
        const QScreen *screen = this->screen();
        resize(screen ? std::min(tabs, screen->availableGeometry().width()) : tabs, height());
    }
}

// Loads the data and fills the controls without showing the window. LoadData has to stand between
// the two steps: the pages need the model, and Mostra needs the loaded values.
void TAttestatoPrestazioneEnergeticaForm::Prepare(document::TDocument &Document, bool IsAPE)
{
    Crea(Document, IsAPE);
    FModel->LoadData();
    Mostra();
}

void TAttestatoPrestazioneEnergeticaForm::Execute(document::TDocument &Document, bool IsAPE)
{
    Crea(Document, IsAPE);
    // The model runs the dialog as a callback inside its own Execute. exec() blocks until the
    // window closes, so whatever the model does after the callback happens once the user has
    // finished.
    FModel->Execute([this] {
        Mostra();
        exec();
    });
}

// Reloads all controls from the model, and is also the way back after a refused or failed change.
// UpdateState comes last, when FFilling is off again and the controls agree with the model.
void TAttestatoPrestazioneEnergeticaForm::Fill()
{
    if (!FModel) return;
    FFilling = true;
    TAttestatoPrestazioneEnergetica &m = *FModel;
    FillLegami();
    edIndirizzoEdificio->setText(QPre(m.IndirizzoEdificio));
    const Variant rilascio = m.Certificazioni.FieldByName("DataRilascio").Value();
    // A stored date of 0 is treated like a missing one, so the field stays empty instead of
    // showing the first day of the date count.
    edDataRilascio->SetEditValue(rilascio.IsNullOrEmpty() || rilascio.AsDateTime() == 0 ? Variant::Null() : rilascio);
    const Variant validita = m.Certificazioni.FieldByName("ValiditaCertificato").Value();
    // A missing value selects the first item, and a number outside the list is brought to the
    // nearest end: 5 selects index 1.
    cbValidita->setCurrentIndex(validita.IsNullOrEmpty() ? 0 : std::clamp(validita.AsInteger(), 0, 1));
    const Variant richiesta = m.DatiGenerali.FieldByName("APERichiesta").Value();
    // An ID that is not in the list makes findData return -1, so the combo shows no choice, just
    // as for a missing value.
    cbRichiesta->setCurrentIndex(richiesta.IsNullOrEmpty() ? -1 : cbRichiesta->findData(richiesta.AsInteger()));
    for (int i = 0; i < 3; ++i) {
        // Qt does not let the checked button of an exclusive set be unchecked by code. Exclusivity
        // is lifted for a moment so that a model value outside 0 to 2 can leave every choice off.
        rbServizi[i]->setAutoExclusive(false);
        rbServizi[i]->setChecked(m.ServiziClassificazione == i);
        rbServizi[i]->setAutoExclusive(true);
        rbServizi[i]->setEnabled(m.ServizioAbilitato[size_t(i)]);
        gbImpianti[i]->setVisible(m.GruppoVisibile[size_t(i)]);
        edPotenza[i]->setText(NumeroPre(m.Potenze[size_t(i)], 1));
        edCombustibile[i]->setText(QPre(m.Combustibili[size_t(i)]));
    }
    gbIlluminazione->setVisible(m.IlluminazioneVisibile);
    cbAttoNotorio->setChecked(m.AttoNotorio);
    const Variant ingresso = m.Certificazioni.FieldByName("DatiIngresso").Value();
    for (auto [rb, v] : {std::pair{rbProgetto, 1}, std::pair{rbRilievo, 2}}) {
        // Lifted for the same reason: with DatiIngresso empty neither button may stay checked,
        // even if one was for the values shown before.
        rb->setAutoExclusive(false);
        rb->setChecked(!ingresso.IsNullOrEmpty() && ingresso.AsInteger() == v);
        rb->setAutoExclusive(true);
    }
    // The certification panel and the certifier types for the APE; the role for the AQE.
    pnlCertificazione->setVisible(m.IsAPE);
    pnlQualificazione->setVisible(!m.IsAPE);
    // The position is fixed: this page is the sixth one that BuildPages adds. A page inserted
    // before it would move the changing title to the wrong tab.
    Pages->setTabText(5, m.IsAPE ? "Soggetto certificatore" : "Tecnico abilitato");
    const int tipo = m.TipoCertificatore();
    for (int i = 0; i < 4; ++i) {
        rbTipoCertificatore[i]->setVisible(m.IsAPE);
        rbTipoCertificatore[i]->setAutoExclusive(false);
        rbTipoCertificatore[i]->setChecked(tipo == i + 1);
        rbTipoCertificatore[i]->setAutoExclusive(true);
    }
    btnToggleCertificatori->setVisible(m.ToggleVisibile());
    btnToggleCertificatori->setText(QPre(m.ToggleCaption()));
    btnPrimo->setVisible(m.CoppiaVisibile());
    btnSecondo->setVisible(m.CoppiaVisibile());
    btnPrimo->setChecked(!m.SecondoCertificatore());
    btnSecondo->setChecked(m.SecondoCertificatore());
    FillProprietari();
    FillCatastali();
    FillInterventi();
    // Cleared only here, at the end. The partial fills called above put back the value they found,
    // which is true during this method, so they do not switch the handlers on halfway.
    FFilling = false;
    UpdateState();
}

// Loads every linked control. The earlier state of FFilling is restored at the end, so the method
// works both inside Fill and alone.
void TAttestatoPrestazioneEnergeticaForm::FillLegami()
{
    const bool was = FFilling;
    FFilling = true;
    TAttestatoPrestazioneEnergetica &m = *FModel;
    for (const TLegame &l : FLegami) {
        const Variant v = ValoreLegame(l);
        if (auto *e = qobject_cast<QLineEdit *>(l.Widget)) {
            const db::TField *f = l.Origine == TOrigine::Proprietario ? nullptr
                                  : l.Origine == TOrigine::Certificazione
                                      ? m.Certificazioni.FindField(Colonna(l))
                                      : m.DatiGenerali.FindField(Colonna(l));
            // Only columns of type Float get two decimals, other types show their own text. Owner
            // rows have no field to ask, so they are shown as text.
            e->setText(f && f->DataType() == db::FieldType::Float ? NumeroPre(v, 2) : TestoPre(v));
            e->setModified(false);
        } else if (auto *c = qobject_cast<QCheckBox *>(l.Widget)) {
            c->setChecked(!v.IsNullOrEmpty() && v.AsBoolean());
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(l.Widget)) {
            // A memo is rewritten only if its text differs, because setPlainText moves the cursor
            // to the start and drops the undo history. A reload with the same text leaves the
            // user's position alone.
            if (p->toPlainText() != TestoPre(v)) p->setPlainText(TestoPre(v));
        } else if (auto *t = qobject_cast<QTextEdit *>(l.Widget)) {
            if (t->toPlainText() != TestoPre(v)) t->setPlainText(TestoPre(v));
        }
    }
    FFilling = was;
}

void TAttestatoPrestazioneEnergeticaForm::FillProprietari()
{
    const bool was = FFilling;
    FFilling = true;
    const TRigheDettaglio &p = FModel->RigheProprietari;
    GridProprietari->setRowCount(p.Count());
    for (int i = 0; i < p.Count(); ++i)
        for (int c = 0; c < 2; ++c)
            GridProprietari->setItem(i, c, new QTableWidgetItem(TestoPre(p.Valore(i, c == 0 ? "Cognome" : "Nome"))));
    // Selecting the current owner emits currentCellChanged, which is ignored because FFilling is
    // set.
    if (FModel->ProprietarioCorrente >= 0) GridProprietari->setCurrentCell(FModel->ProprietarioCorrente, 0);
    const bool riga = FModel->ProprietarioCorrente >= 0;
    btnEliminaProprietario->setEnabled(riga);
    btnEsportaProprietario->setEnabled(riga);
    // Without a current owner there is no row for the fields to write to, so the whole group is
    // hidden and export and delete are disabled.
    gbProprieta->setVisible(riga);
    FFilling = was;
}

void TAttestatoPrestazioneEnergeticaForm::FillCatastali()
{
    const bool was = FFilling;
    // setItem emits cellChanged for each cell. Without the flag, loading the grid would write
    // every value back to the model as an edit.
    FFilling = true;
    const TRigheDettaglio &d = FModel->RigheCatastali;
    GridCatastali->setRowCount(d.Count());
    for (int i = 0; i < d.Count(); ++i)
        for (int c = 0; c < 5; ++c)
            GridCatastali->setItem(i, c, new QTableWidgetItem(TestoPre(d.Valore(i, FColonneCatastali[size_t(c)]))));
    FFilling = was;
}

void TAttestatoPrestazioneEnergeticaForm::FillInterventi()
{
    const bool was = FFilling;
    FFilling = true;
    const auto valori = [](QTableWidget *g, int row, const TRigaPre2015 &r) {
        g->setItem(row, 1, new QTableWidgetItem(NumeroPre(r.Prestazione, 1)));
        g->setItem(row, 2, new QTableWidgetItem(TestoPre(r.Classe)));
        g->setItem(row, 3, new QTableWidgetItem(TestoPre(r.TempoRitorno)));
    };
    for (int i = 0; i < kRighePre2015; ++i) {
        const TRigaPre2015 &r = FModel->Raccomandazioni.Righe[size_t(i)];
        // The combo is editable, so setCurrentText also shows a name that is not among the listed
        // measures, such as one typed by the user.
        if (auto *combo = qobject_cast<QComboBox *>(GridInterventi->cellWidget(i, 0))) combo->setCurrentText(QPre(r.Nome));
        valori(GridInterventi, i, r);
    }
    auto *fisso = new QTableWidgetItem("PRESTAZIONE ENERGETICA RAGGIUNGIBILE");
    // The caption cell looks like the others but is no input, so its edit flag is removed. The
    // cells beside it stay editable.
    fisso->setFlags(fisso->flags() & ~Qt::ItemIsEditable);
    GridPER->setItem(0, 0, fisso);
    valori(GridPER, 0, FModel->Raccomandazioni.PER);
    FFilling = was;
}

// Brings the buttons into line with the model and is to be called after any change to it.
// btnApplica follows Modified() both ways, while FChiudi is only ever set: after a save the first
// goes grey again and the second button still closes.
void TAttestatoPrestazioneEnergeticaForm::UpdateState()
{
    if (!FModel) return;
    const bool modificato = FModel->Modified();
    btnApplica->setEnabled(modificato);
    // Once something changed "Annulla" reads "Chiudi" for the rest of the session.
    if (modificato && !FChiudi) {
        FChiudi = true;
        btnAnnulla->setText("Chiudi");
    }
}

// Saves the model and reports whether that worked. Printing and closing depend on the result:
// after a failure the message has been shown and the dialog stays open with the edits in the
// model.
bool TAttestatoPrestazioneEnergeticaForm::Salva()
{
    const bool ok = Guarded([&] { FModel->SaveData(); });
    UpdateState();
    return ok;
}

void TAttestatoPrestazioneEnergeticaForm::Stampa()
{
    // Saving comes first because the print is built from the document and not from this dialog's
    // model. A failed save or a failed check ends the method before any preview opens.
    if (!Salva()) return;
    if (!Guarded([&] { FModel->CheckStampa(); })) return;
    framework::ui::TDocumentFormBase *finestra = nullptr;
    // The preview belongs to a document window, so the parents are climbed until one of that type
    // is found. The pointer stays null if there is none.
    for (QWidget *w = parentWidget(); w && !finestra; w = w->parentWidget())
        finestra = dynamic_cast<framework::ui::TDocumentFormBase *>(w);
    const bool ok = Guarded([&] {
        // Moves the document's certificates to the record edited here before the print is created
        // from the document.
        FDocument->Certificazioni.Locate("ID", FModel->CertificationID());
        ApriAnteprima(finestra);
    });
    // Closes with accept() and without AskSave, since the data was saved at the start of this
    // method.
    if (ok && FModel->StampaChiude) QDialog::accept();
}

// Creates the print for the kind of certificate, passes it the choices made in the dialog and
// hands it to the window. Ownership moves with std::move, so stampa is empty afterwards and must
// not be used again.
void TAttestatoPrestazioneEnergeticaForm::ApriAnteprima(framework::ui::TDocumentFormBase *Finestra)
{
    std::unique_ptr<TStampaAttestatoPrestazione> stampa;
    if (FModel->IsAPE) stampa = framework::TPrintBase::Create<TStampaAttestatoPrestazione>(*FDocument);
    else stampa = framework::TPrintBase::Create<TStampaAttestatoQualificazione>(*FDocument);
    // A negative value, which means no service is chosen, is passed on as 0. Values from 0 to 2 go
    // through unchanged.
    stampa->SetClassificationServices(std::max(FModel->ServiziClassificazione, 0));
    stampa->PrintAttoNotorio = FModel->AttoNotorio;
    if (Finestra)
        Finestra->ShowPreview(FModel->IsAPE ? "Stampa APE" : "Stampa AQE",
                              FModel->IsAPE ? "Certificazione energetica nazionale" : "Qualificazione energetica",
                              {}, true, 1, std::move(stampa));
}

// Decides whether the dialog may close: true means go ahead. With no changes there is no question.
// Yes allows closing only if the save worked, No drops the edits in the model, and Cancel keeps
// the dialog open.
bool TAttestatoPrestazioneEnergeticaForm::AskSave()
{
    if (!FModel || !FModel->Modified()) return true;
    const auto answer = MessageDlg("Si conferma la modifica dei dati ?", TMsgDlgType::Confirmation,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return Salva();
    FModel->CancelEdits();
    return true;
}

// Escape arrives here too, since QDialog handles that key through reject(). The override makes it
// ask about unsaved changes like the other ways of closing.
void TAttestatoPrestazioneEnergeticaForm::reject()
{
    if (AskSave()) QDialog::reject();
}

// Handles the window's own close button. The base handler is not called, because it would go
// through reject() and so reach AskSave by a second path.
void TAttestatoPrestazioneEnergeticaForm::closeEvent(QCloseEvent *event)
{
    if (AskSave()) event->accept();
    else event->ignore();
}

// Opens the subjects archive and imports the chosen record. An empty Colonna stands for the
// current owner, any other value is the column of the subject to fill. The value is copied into
// the callback, so the target stays the one chosen when the archive was opened.
void TAttestatoPrestazioneEnergeticaForm::ImportaSoggetto(const std::string &Colonna)
{
    // The archive window stays open beside the dialog; "Importa" fills the target.
    auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
    QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
    archivio->ShowImport([this, guard, Colonna](QObject *) {
        // The archive window has a life of its own beside the dialog. The guarded pointer becomes
        // null if it is deleted, and the callback then does nothing.
        if (!guard || !FModel) return;
        db::TDataSet *dati = guard->GetCurrentSourceDataSet();
        // No source, a closed one or one without records leaves the certificate as it is.
        if (!dati || !dati->Active() || dati->IsEmpty()) return;
        Guarded([&] {
            if (Colonna.empty()) FModel->ImportOwner(*dati);
            else FModel->ImportSubjectFromArchive(Colonna, *dati);
        });
        Fill();
    });
}

// Copies a subject to the user archive, which is reached through the document's owner. If the
// owner is not a TDocsManager or has no such archive, the method ends without a message. Success
// is reported only when the export did not throw.
void TAttestatoPrestazioneEnergeticaForm::EsportaSoggetto(const std::string &Colonna)
{
    auto *manager = dynamic_cast<framework::TDocsManager *>(FDocument->Owner());
    framework::TArchiveSoggetti *archivio = manager ? manager->GetUserArchiveSoggetti() : nullptr;
    if (!archivio) return;
    if (Guarded([&] { FModel->EsportaSoggetto(*archivio, Colonna); }))
        MessageDlg("Esportazione nell'archivio utente avvenuta con successo.", TMsgDlgType::Information,
                   QMessageBox::Ok, this);
}

void TAttestatoPrestazioneEnergeticaForm::ImportaComune(bool Proprietario)
{
    auto *archivio = new archives::ui::TArchiveComuniForm(this);
    QPointer<archives::ui::TArchiveComuniForm> guard(archivio);
    archivio->ShowImport([this, guard, Proprietario](QObject *) {
        if (!guard || !FModel) return;
        db::TDataSet *dati = guard->GetCurrentSourceDataSet();
        // The name column is required and is tested before it is read. The province is optional:
        // if its column is missing or empty, an empty text is passed to the model.
        if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("Nome")) return;
        const Variant prov = dati->FindField("Provincia") ? dati->FieldByName("Provincia").Value() : Variant::Null();
        Guarded([&] {
            FModel->ImportComune(Proprietario, TestoPre(dati->FieldByName("Nome").Value()).toStdString(),
                                 TestoPre(prov).toStdString());
        });
        Fill();
    });
}

void TAttestatoPrestazioneEnergeticaForm::ImportaDichiarazione()
{
    auto *archivio = new editor::ui::TArchiveTestiForm(this);
    QPointer<editor::ui::TArchiveTestiForm> guard(archivio);
    archivio->ShowImport([this, guard](QObject *) {
        if (!guard || !FModel) return;
        db::TDataSet *dati = guard->GetCurrentSourceDataSet();
        // The archive must offer a "Testo" column, otherwise nothing is imported.
        if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("Testo")) return;
        Guarded([&] { FModel->ImportDichiarazione(TestoPre(dati->FieldByName("Testo").Value()).toStdString()); });
        Fill();
    });
}

// Lets the user choose a scenario and copies its measures into the recommendations. The whole
// sequence runs in one Guarded call, so an error in the choice, the lookup or the import gives one
// message, and Fill then shows what the model holds.
void TAttestatoPrestazioneEnergeticaForm::ImportaInterventi()
{
    Guarded([&] {
        TXMLDocument xml;
        IXMLNodePtr scenario;
        TSelezioneScenarioForm chooser(this);
        chooser.Execute(*FDocument, std::to_string(FModel->CertificationID()), xml, false, scenario);
        // Without a chosen scenario the node stays null. The return leaves only the lambda, so the
        // Fill after it still runs.
        if (!scenario) return;
        FModel->ImportaInterventi(scenario, [this](int id) {
            const Variant t =
                db::LookupValue(FDocument->Connection, "SELECT Tipo FROM ScenariInterventi WHERE ID = ?", id);
            // The model asks for the name of each measure by its ID. The type is read from the
            // document's database, and a measure that is not found or has no type is described as
            // type 0.
            return engine::DescrizioneIntervento(t.IsNullOrEmpty() ? 0 : t.AsInteger());
        });
    });
    Fill();
}

void RegistraAttestatoPre2015()
{
    // The target is registered under a fixed name, and the function given runs once for each
    // output request. It must find a document in the request, otherwise it returns without opening
    // anything.
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaForm", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        // A request that names a certificate moves the document to it first. Without one, the
        // dialog works on the record that is already current.
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        // The dialog lives on the stack, which is enough because Execute returns only after it has
        // closed. Owner must really be a widget, as static_cast does not check it.
        TAttestatoPrestazioneEnergeticaForm dialog(static_cast<QWidget *>(r.Owner));
        // The output command passes 0 for the performance certificate.
        dialog.Execute(*r.Document, r.Modalita == 0);
    });
}

} // namespace kelvo::certificates::ui
