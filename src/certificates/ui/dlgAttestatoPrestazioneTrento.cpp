/*
 * Shows one certificate in a tabbed dialog and sends edits to a model that holds them until they
 * are saved. Campo makes the bound controls and records each with its source and column in
 * FLegami; Fill copies the model's values into them, and Scrivi takes typed text back. FFilling is
 * raised while controls are being filled, so that the signals this causes are not taken for user
 * edits. The model must exist before BuildPages, because the kind of control depends on the
 * column's data type. Saving, printing and importing run through Guarded, which turns exceptions
 * into messages and a false result.
 */
#include "certificates/ui/dlgAttestatoPrestazioneTrento.h"

#include "certificates/dmStampaAttestatoPrestazioneTrento.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/frmArchiveSoggetti.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"
#include "reports/ReportFormat.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString QTrento(const std::string &s) { return QString::fromStdString(s); }
// Null and empty values both become an empty string, so a control never shows a text for "no
// value".
QString TestoTrentoUI(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QTrento(v.AsString()); }
// The index is the grid column: a change in cell column 1 is written to "Foglio". The order must
// stay that of the header labels in BuildPages, and the loops in FillTabelle count on five
// entries.
const char *const kColonneCatastoTrento[] = {"Sezione", "Foglio", "Subalterno", "Mappale", "Identificativo"};

} // namespace

// Only the frame is set up here. The pages wait for Prepare or Execute, since Campo looks up
// columns in a model that needs a document.
TdlgAttCertificazioneTrento::TdlgAttCertificazioneTrento(QWidget *parent) : QDialog(parent)
{
    setObjectName("dlgAttCertificazioneTrento");
    setWindowTitle("Attestato di prestazione Energetica");
    resize(669, 623);
}

TdlgAttCertificazioneTrento::~TdlgAttCertificazioneTrento() = default;

void TdlgAttCertificazioneTrento::Warn(const QString &Text)
{
    // Message texts may separate lines with a carriage return, which becomes a line feed so that
    // the box breaks the line there.
    MessageDlg(QString(Text).replace('\r', '\n'), TMsgDlgType::Warning, QMessageBox::Ok, this);
}

// Runs an action that may throw and returns whether it finished. Callers use false to refill the
// controls or to stop a sequence, as Stampa does. Exceptions end here because they must not travel
// out of a slot into Qt's event loop.
bool TdlgAttCertificazioneTrento::Guarded(const std::function<void()> &Action)
{
    try {
        Action();
        return true;
    } catch (const EWarning &e) {
        // Warnings are expected refusals and show their own text. This handler has to come before
        // the catch-all, which would otherwise take them too.
        Warn(QTrento(e.what()));
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
    return false;
}

// Creates the control for one column and links it. Origine 0 reads Certificazioni, 1 reads
// DatiGenerali, and another value (2 in BuildPages) means the current owner's row. Owner columns
// have no dataset to look in, so they skip the missing-column and Boolean cases and become a line
// edit, or a memo if asked.
QWidget *TdlgAttCertificazioneTrento::Campo(int Origine, const std::string &Colonna, bool Memo)
{
    QWidget *w;
    const db::TDataSet *dati = Origine == 0 ? &FModel->Certificazioni : Origine == 1 ? &FModel->DatiGenerali : nullptr;
    const db::TField *campo = dati ? dati->FindField(Colonna) : nullptr;
    if (dati && !campo) {
        // A column this project's tables lack: shown, not editable.
        auto *e = new QLineEdit;
        e->setEnabled(false);
        w = e;
    } else if (campo && campo->DataType() == db::FieldType::Boolean) {
        auto *c = new QCheckBox;
        connect(c, &QCheckBox::toggled, this, [this, Colonna](bool on) {
            // Fill's setChecked also emits toggled; without this test, merely showing a record
            // would write to the model.
            if (FFilling || !FModel) return;
            FModel->SetCertificazione(Colonna, on);
            UpdateState();
        });
        w = c;
    } else if (Memo) {
        auto *m = new QPlainTextEdit;
        m->setMaximumHeight(60);
        // textChanged fires at each keystroke, so a memo reaches the model while it is being
        // typed. The link is looked up when the signal arrives, because it is added to FLegami
        // only at the end of Campo.
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
            for (const TLegame &l : FLegami)
                if (l.Widget == m) Scrivi(l, m->toPlainText());
        });
        w = m;
    } else {
        auto *e = new QLineEdit;
        // editingFinished also comes when the focus leaves an untouched field. isModified is true
        // only after typing, as setText clears it, so just passing through a field writes nothing.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            for (const TLegame &l : FLegami)
                if (l.Widget == e && e->isModified()) {
                    // Cleared before the write: a warning box opened by Scrivi takes the focus,
                    // which can emit editingFinished again, and the flag then stops a second write
                    // of the same text.
                    e->setModified(false);
                    Scrivi(l, e->text());
                }
        });
        w = e;
    }
    // The column name doubles as the object name, so a control can be found by the column it
    // edits.
    w->setObjectName(QTrento(Colonna));
    FLegami.push_back({w, Origine, Colonna});
    return w;
}

// Stores a typed text in the source its link names. If the model refuses it, Fill puts the stored
// values back in the controls. After a successful write the controls are left alone.
void TdlgAttCertificazioneTrento::Scrivi(const TLegame &L, const QString &Testo)
{
    if (FFilling || !FModel) return;
    const std::string t = Testo.toStdString();
    if (!Guarded([&] {
            if (L.Origine == 0) FModel->SetTestoCertificazione(L.Colonna, t);
            else if (L.Origine == 1) FModel->SetTestoDatiGenerali(L.Colonna, t);
            else {
                // An emptied owner field is stored as Null, not as an empty string. The tables are
                // then refilled because the owners' grid repeats surname and name.
                FModel->SetProprietario(L.Colonna, t.empty() ? Variant::Null() : Variant(t));
                FillTabelle();
            }
        }))
        Fill();
    UpdateState();
}

// Builds the pages and the buttons, then connects them. It installs the dialog's main layout, and
// a widget takes just one, so a dialog object is good for a single Prepare or Execute.
void TdlgAttCertificazioneTrento::BuildPages()
{
    auto *main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    main->addWidget(Pages);
    // Row counter shared by the grids below. The riga lambda reads it by reference and does not
    // advance it, so the code adds one for each new row and resets it for a new grid.
    int r = 0;
    // Puts the caption at col and the control at col + 1. A second pair on the same row therefore
    // starts at col 2 and a third at col 4, as the three "Sopralluogo" fields do.
    const auto riga = [&](QGridLayout *g, const char *caption, QWidget *w, int col = 0, int span = 1) {
        g->addWidget(new QLabel(caption), r, col);
        g->addWidget(w, r, col + 1, 1, span);
    };

    // Dati generali
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *gi = new QGroupBox("Informazioni generali");
    auto *g1 = new QGridLayout(gi);
    edIndirizzoEdificio = new QLineEdit;
    edIndirizzoEdificio->setReadOnly(true);
    riga(g1, "Indirizzo edificio", edIndirizzoEdificio, 0, 3);
    ++r;
    riga(g1, "Codice certificato", Campo(0, "CodiceCertificato"));
    edComune = new QLineEdit;
    edComune->setEnabled(false);
    riga(g1, "Comune", edComune, 2);
    ++r;
    edDataRilascio = new framework::ui::TqxDateEdit(this);
    riga(g1, "Data rilascio", edDataRilascio);
    ++r;
    g1->addWidget(new QLabel("Dati catastali"), r++, 0);
    GridCatastali = new QTableWidget(0, 5);
    GridCatastali->setHorizontalHeaderLabels({"Riferimenti catastali", "Foglio", "Subalterno", "Mappale", "Identificativo"});
    // Mappale and Identificativo are hidden but still filled, so cell columns keep matching
    // kColonneCatastoTrento.
    GridCatastali->setColumnHidden(3, true);
    GridCatastali->setColumnHidden(4, true);
    GridCatastali->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g1->addWidget(GridCatastali, r++, 0, 1, 4);
    auto *hc = new QHBoxLayout;
    auto *btnAggiungi = new QPushButton("Aggiungi");
    auto *btnElimina = new QPushButton("Elimina");
    hc->addWidget(btnAggiungi);
    hc->addWidget(btnElimina);
    hc->addStretch();
    g1->addLayout(hc, r++, 0, 1, 4);
    l1->addWidget(gi);
    auto *gn = new QGroupBox("Note");
    auto *ln = new QVBoxLayout(gn);
    ln->addWidget(Campo(0, "NoteCertificato", true));
    l1->addWidget(gn);
    l1->addStretch();
    Pages->addTab(p1, "Dati generali");

    // Proprietà
    auto *p2 = new QWidget;
    auto *l2 = new QVBoxLayout(p2);
    GridProprietari = new QTableWidget(0, 2);
    GridProprietari->setHorizontalHeaderLabels({"Cognome", "Nome"});
    GridProprietari->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The grid only selects an owner; the values are edited in the fields below it.
    GridProprietari->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProprietari->setSelectionBehavior(QAbstractItemView::SelectRows);
    l2->addWidget(GridProprietari);
    auto *hp = new QHBoxLayout;
    auto *btnNuovo = new QPushButton("Nuovo");
    btnNuovo->setToolTip("Inserisci nuovo proprietario");
    btnEliminaProprietario = new QPushButton("Elimina");
    btnEliminaProprietario->setToolTip("Elimina proprietario");
    auto *btnImporta = new QPushButton("Importa");
    btnImporta->setToolTip("Importa proprietario da archivio utente");
    for (QPushButton *b : {btnNuovo, btnEliminaProprietario, btnImporta}) hp->addWidget(b);
    hp->addStretch();
    l2->addLayout(hp);
    gbProprieta = new QGroupBox("Propriet\u00e0 edificio");
    auto *gp = new QGridLayout(gbProprieta);
    r = 0;
    riga(gp, "Cognome", Campo(2, "Cognome"));
    riga(gp, "Nome", Campo(2, "Nome"), 2);
    ++r;
    riga(gp, "Codice fiscale", Campo(2, "CodiceFiscale"));
    l2->addWidget(gbProprieta);
    Pages->addTab(p2, "Propriet\u00e0");

    // Edificio
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    const char *gruppi[] = {"Riscaldamento", "Acqua calda sanitaria"};
    const char *anni[] = {"AnnoInstallazioneRiscaldamento", "AnnoInstallazioneACS"};
    const char *tipi[] = {"TipologiaRiscaldamento", "TipologiaACS"};
    // Index 0 is heating and 1 is hot water. Fill uses the same index for the model's visibility,
    // fuel and power arrays, so the order must agree in both places.
    for (int s = 0; s < 2; ++s) {
        gbImpianti[s] = new QGroupBox(gruppi[s]);
        auto *g = new QGridLayout(gbImpianti[s]);
        r = 0;
        riga(g, "Anno di installazione", Campo(0, anni[s]));
        edPotenza[s] = new QLineEdit;
        edPotenza[s]->setReadOnly(true);
        riga(g, "Potenza nominale (kW)", edPotenza[s], 2);
        ++r;
        edCombustibile[s] = new QLineEdit;
        edCombustibile[s]->setReadOnly(true);
        riga(g, "Combustibile", edCombustibile[s]);
        riga(g, "Tipologia", Campo(0, tipi[s]), 2);
        l3->addWidget(gbImpianti[s]);
    }
    auto *gfr = new QGroupBox("Fonti rinnovabili");
    auto *gf = new QGridLayout(gfr);
    r = 0;
    riga(gf, "Anno di installazione", Campo(0, "AnnoInstallazioneFR"));
    riga(gf, "Tipologia", Campo(0, "TipologiaFR"), 2);
    l3->addWidget(gfr);
    auto *ginv = new QGroupBox("Involucro");
    auto *gv = new QGridLayout(ginv);
    r = 0;
    riga(gv, "Tipologia edilizia", Campo(1, "TipologiaEdilizia"));
    riga(gv, "Tipologia costruttiva", Campo(1, "TipologiaCostruttiva"), 2);
    ++r;
    riga(gv, "Anno di costruzione", Campo(1, "AnnoCostruzione"));
    riga(gv, "Numero di appartamenti", Campo(0, "NumeroAppartamenti"), 2);
    ++r;
    riga(gv, "Descrizione intervento", Campo(1, "Descrizione", true), 0, 3);
    l3->addWidget(ginv);
    l3->addStretch();
    Pages->addTab(p3, "Edificio");

    // Soggetti
    auto *p4 = new QWidget;
    auto *l4 = new QGridLayout(p4);
    const struct {
        const char *Titolo, *Colonna;
    } soggetti[] = {{"Progettista architettonico", "ProgettistaArchitettonico"},
                    {"Progettista impianti", "ProgettistaImpianti"},
                    {"Costruttore", "Costruttore"},
                    {"Direttore lavori", "DirettoreLavori"}};
    int k = 0;
    for (const auto &s : soggetti) {
        auto *g = new QGroupBox(s.Titolo);
        auto *f = new QGridLayout(g);
        r = 0;
        // The stem from which the other columns are named: "Costruttore" gives
        // "IndirizzoCostruttore", "TelefonoCostruttore", "FAXCostruttore" and "EmailCostruttore".
        // The import button's lambda keeps its own copy, as this one ends with the loop pass.
        const std::string c = s.Colonna;
        riga(f, "Nome", Campo(0, c));
        auto *imp = new QPushButton("Importa");
        imp->setToolTip(c == "Costruttore" ? "Importa costruttore da archivio utente"
                        : c == "DirettoreLavori" ? "Importa direttore da archivio utente"
                                                 : "Importa progettista da archivio utente");
        f->addWidget(imp, r, 2);
        connect(imp, &QPushButton::clicked, this, [this, c] { ImportaSoggetto(c); });
        ++r;
        riga(f, "Indirizzo", Campo(0, "Indirizzo" + c), 0, 2);
        ++r;
        riga(f, "Telefono", Campo(0, "Telefono" + c));
        ++r;
        riga(f, "Fax", Campo(0, "FAX" + c));
        ++r;
        riga(f, "E-mail", Campo(0, "Email" + c));
        // Two groups per row: the third subject has k = 2 and lands in row 1, column 0.
        l4->addWidget(g, k / 2, k % 2);
        ++k;
    }
    Pages->addTab(p4, "Soggetti");

    // Soggetto certificatore
    auto *p5 = new QWidget;
    auto *l5 = new QVBoxLayout(p5);
    auto *gc = new QGroupBox("Soggetto certificatore");
    auto *fc = new QGridLayout(gc);
    r = 0;
    riga(fc, "Cognome", Campo(1, "CognomeSoggettoCertificatore"));
    riga(fc, "Nome", Campo(1, "NomeSoggettoCertificatore"), 2);
    ++r;
    riga(fc, "Indirizzo", Campo(1, "IndirizzoSoggettoCertificatore"));
    riga(fc, "Telefono", Campo(1, "TelefonoSoggettoCertificatore"), 2);
    ++r;
    riga(fc, "Titolo", Campo(1, "TitoloSoggettoCertificatore"));
    riga(fc, "Ordine/Iscrizione", Campo(1, "OrdineSoggettoCertificatore"), 2);
    ++r;
    riga(fc, "N. elenco", Campo(1, "NumeroSoggettoCertificatore"));
    riga(fc, "Fax", Campo(1, "FAXSoggettoCertificatore"), 2);
    ++r;
    riga(fc, "Email", Campo(1, "EmailSoggettoCertificatore"));
    auto *impCert = new QPushButton("Importa");
    impCert->setToolTip("Importa certificatore da archivio utente");
    fc->addWidget(impCert, r, 3);
    connect(impCert, &QPushButton::clicked, this, [this] { ImportaSoggetto("CognomeSoggettoCertificatore"); });
    l5->addWidget(gc);
    auto *gs = new QGroupBox("Sopralluoghi");
    auto *fs = new QGridLayout(gs);
    r = 0;
    riga(fs, "1)", Campo(0, "Sopralluogo1"));
    riga(fs, "2)", Campo(0, "Sopralluogo2"), 2);
    riga(fs, "3)", Campo(0, "Sopralluogo3"), 4);
    l5->addWidget(gs);
    auto *gd = new QGroupBox("Dati di ingresso");
    auto *fd = new QGridLayout(gd);
    rbProgetto = new QRadioButton("Progetto energetico");
    rbRilievo = new QRadioButton("Rilievo sull'edificio");
    fd->addWidget(rbProgetto, 0, 0);
    fd->addWidget(rbRilievo, 0, 1);
    // Row 0 already holds the two radio buttons.
    r = 1;
    riga(fd, "Provenienza e responsabilit\u00e0", Campo(0, "Provenienza", true));
    l5->addWidget(gd);
    l5->addStretch();
    Pages->addTab(p5, "Soggetto certificatore");

    auto *buttons = new QHBoxLayout;
    btnStampa = new QPushButton("Stampa");
    btnStampa->setToolTip("Stampa attestato");
    btnAnnulla = new QPushButton("Annulla");
    btnAnnulla->setToolTip("Annulla le modifiche");
    btnApplica = new QPushButton("Applica");
    buttons->addStretch();
    buttons->addWidget(btnStampa);
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnApplica);
    main->addLayout(buttons);

    connect(edDataRilascio, &framework::ui::TqxDateEdit::EditValueChanged, this, [this] {
        if (FFilling || !FModel) return;
        FModel->SetDataRilascio(edDataRilascio->EditValue());
        UpdateState();
    });
    // setItem in FillTabelle emits cellChanged as well, hence the FFilling test. When the model
    // refuses a value, the refill replaces the typed text with the stored one.
    connect(GridCatastali, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (FFilling || !FModel) return;
        if (!Guarded([&] {
                FModel->SetDatoCatastale(row, kColonneCatastoTrento[col],
                                         GridCatastali->item(row, col)->text().toStdString());
            }))
            FillTabelle();
        UpdateState();
    });
    connect(btnAggiungi, &QPushButton::clicked, this, [this] {
        const int row = FModel->AggiungiDatoCatastale();
        // The refill comes first, because the new row must exist in the grid before it can be made
        // current.
        FillTabelle();
        GridCatastali->setFocus();
        GridCatastali->setCurrentCell(row, 0);
        UpdateState();
    });
    connect(btnElimina, &QPushButton::clicked, this, [this] {
        if (GridCatastali->currentRow() < 0) return;
        FModel->EliminaDatoCatastale(GridCatastali->currentRow());
        FillTabelle();
        UpdateState();
    });
    // Receives the newly selected row and makes it the model's current owner. Fill then shows that
    // owner and selects its row again with FFilling raised, so this slot does not call itself
    // without end.
    connect(GridProprietari, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (FFilling || !FModel) return;
        FModel->ProprietarioCorrente = row;
        Fill();
    });
    connect(btnNuovo, &QPushButton::clicked, this, [this] {
        FModel->AppendOwner();
        Fill();
    });
    connect(btnEliminaProprietario, &QPushButton::clicked, this, [this] {
        // A negative index means that no owner is selected.
        if (FModel->ProprietarioCorrente < 0) return;
        if (MessageDlg("Eliminare il proprietario selezionato?", TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        FModel->EliminaProprietario();
        Fill();
    });
    // The empty column name tells ImportaSoggetto to import an owner.
    connect(btnImporta, &QPushButton::clicked, this, [this] { ImportaSoggetto(""); });
    for (auto [rb, v] : {std::pair{rbProgetto, 1}, std::pair{rbRilievo, 2}})
        connect(rb, &QRadioButton::toggled, this, [this, v](bool on) {
            // One click toggles two buttons, the one going off and the one going on. Only the
            // second writes, so the model gets a single value: 1 for the project, 2 for the
            // survey.
            if (FFilling || !on || !FModel) return;
            FModel->SetDatiIngresso(v);
            UpdateState();
        });
    // The refill runs whether or not saving worked, so the controls end up showing what the model
    // holds.
    connect(btnApplica, &QPushButton::clicked, this, [this] {
        Salva();
        Fill();
    });
    // Once the button reads "Chiudi" it ends the dialog as accepted, after AskSave has agreed.
    // Before that it goes through reject, which asks the same question itself.
    connect(btnAnnulla, &QPushButton::clicked, this, [this] {
        if (FChiudi) {
            if (AskSave()) QDialog::accept();
        } else
            reject();
    });
    connect(btnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
}

// Builds, loads and fills the dialog without starting the modal loop. The model is made from the
// document and FDocument keeps its address, so the document must outlive the dialog's use.
void TdlgAttCertificazioneTrento::Prepare(document::TDocument &Document)
{
    FDocument = &Document;
    FModel = std::make_unique<TAttestatoPrestazioneTrento>(Document);
    FLegami.clear();
    BuildPages();
    FModel->LoadData();
    Pages->setCurrentIndex(0);
    Fill();
}

// Sets up the same things as Prepare, but leaves the rest to the model's Execute: filling the
// controls and the modal loop are passed to it as a callback.
void TdlgAttCertificazioneTrento::Execute(document::TDocument &Document)
{
    FDocument = &Document;
    FModel = std::make_unique<TAttestatoPrestazioneTrento>(Document);
    // Campo appends to the list, so it is emptied before the pages are built.
    FLegami.clear();
    BuildPages();
    FModel->Execute([this] {
        Pages->setCurrentIndex(0);
        Fill();
        exec();
    });
}

// Copies the model's state into the controls, with FFilling raised from the first to the last. It
// runs after loading, saving, importing, a change of owner and a refused edit.
void TdlgAttCertificazioneTrento::Fill()
{
    if (!FModel) return;
    FFilling = true;
    TAttestatoPrestazioneTrento &m = *FModel;
    for (const TLegame &l : FLegami) {
        const db::TDataSet *dati = l.Origine == 0 ? &m.Certificazioni : l.Origine == 1 ? &m.DatiGenerali : nullptr;
        const db::TField *f = dati ? dati->FindField(l.Colonna) : nullptr;
        // A column its dataset lacks counts as Null and shows as empty. Links without a dataset
        // take their value from the current owner's row.
        const Variant v = dati ? (f ? f->Value() : Variant::Null()) : m.RigheProprietari.Valore(m.ProprietarioCorrente, l.Colonna);
        if (auto *e = qobject_cast<QLineEdit *>(l.Widget)) {
            e->setText(TestoTrentoUI(v));
            e->setModified(false);
        } else if (auto *c = qobject_cast<QCheckBox *>(l.Widget))
            c->setChecked(!v.IsNullOrEmpty() && v.AsBoolean());
        else if (auto *p = qobject_cast<QPlainTextEdit *>(l.Widget)) {
            // Rewritten only if different: setPlainText moves the cursor to the start and drops
            // the undo history, which would disturb someone typing in the memo.
            if (p->toPlainText() != TestoTrentoUI(v)) p->setPlainText(TestoTrentoUI(v));
        }
    }
    edIndirizzoEdificio->setText(QTrento(m.IndirizzoEdificio));
    edComune->setText(QTrento(m.Comune));
    const Variant rilascio = m.Certificazioni.FieldByName("DataRilascio").Value();
    // A stored date of 0 counts as "no date", like Null, and leaves the editor empty.
    edDataRilascio->SetEditValue(rilascio.IsNullOrEmpty() || rilascio.AsDateTime() == 0 ? Variant::Null() : rilascio);
    for (int s = 0; s < 2; ++s) {
        gbImpianti[s]->setVisible(m.GruppoVisibile[size_t(s)]);
        edCombustibile[s]->setText(QTrento(m.Combustibili[size_t(s)]));
        edPotenza[s]->setText(m.Potenze[size_t(s)].IsNullOrEmpty()
                                  ? QString()
                                  : QTrento(reports::FormatFloatPattern("0.0", m.Potenze[size_t(s)].AsFloat())));
    }
    const Variant ingresso = m.Certificazioni.FieldByName("DatiIngresso").Value();
    for (auto [rb, v] : {std::pair{rbProgetto, 1}, std::pair{rbRilievo, 2}}) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // for the change. With 2 stored and the first button on, the first pass clears it and the
        // second checks the other. With nothing stored, both end up off.
        rb->setAutoExclusive(false);
        rb->setChecked(!ingresso.IsNullOrEmpty() && ingresso.AsInteger() == v);
        rb->setAutoExclusive(true);
    }
    FillTabelle();
    FFilling = false;
    UpdateState();
}

// Rebuilds both grids from the model's rows and matches the owner controls to the selection. The
// table owns its items, so setItem deletes the one it replaces.
void TdlgAttCertificazioneTrento::FillTabelle()
{
    // The earlier value is restored, not simply set to false, because Fill calls this with the
    // flag already raised, while other callers come with it down.
    const bool was = FFilling;
    FFilling = true;
    const TRigheDettaglio &d = FModel->RigheCatastali;
    GridCatastali->setRowCount(d.Count());
    for (int i = 0; i < d.Count(); ++i)
        for (int c = 0; c < 5; ++c)
            GridCatastali->setItem(i, c, new QTableWidgetItem(TestoTrentoUI(d.Valore(i, kColonneCatastoTrento[c]))));
    const TRigheDettaglio &p = FModel->RigheProprietari;
    GridProprietari->setRowCount(p.Count());
    for (int i = 0; i < p.Count(); ++i)
        for (int c = 0; c < 2; ++c)
            GridProprietari->setItem(i, c, new QTableWidgetItem(TestoTrentoUI(p.Valore(i, c == 0 ? "Cognome" : "Nome"))));
    if (FModel->ProprietarioCorrente >= 0) GridProprietari->setCurrentCell(FModel->ProprietarioCorrente, 0);
    btnEliminaProprietario->setEnabled(FModel->ProprietarioCorrente >= 0);
    // With no current owner there is no row to edit, so the whole group of fields is hidden.
    gbProprieta->setVisible(FModel->ProprietarioCorrente >= 0);
    FFilling = was;
}

// Run after edits to match the buttons to the model. "Applica" follows Modified both ways, while
// the change to "Chiudi" happens once and stays after saving, when leaving can no longer undo what
// was stored.
void TdlgAttCertificazioneTrento::UpdateState()
{
    if (!FModel) return;
    const bool modificato = FModel->Modified();
    btnApplica->setEnabled(modificato);
    if (modificato && !FChiudi) {
        FChiudi = true;
        btnAnnulla->setText("Chiudi");
    }
}

bool TdlgAttCertificazioneTrento::Salva()
{
    const bool ok = Guarded([&] { FModel->SaveData(); });
    UpdateState();
    return ok;
}

// Saves, lets the model check that printing is possible, then opens the preview. A failure at
// either of the first two steps ends the print, so the report never starts with edits that could
// not be saved.
void TdlgAttCertificazioneTrento::Stampa()
{
    if (!Salva()) return;
    if (!Guarded([&] { FModel->CheckStampa(); })) return;
    framework::ui::TDocumentFormBase *finestra = nullptr;
    // Climbs the chain of parents to the nearest document window, since the preview opens there.
    // If there is none, no preview is shown.
    for (QWidget *w = parentWidget(); w && !finestra; w = w->parentWidget())
        finestra = dynamic_cast<framework::ui::TDocumentFormBase *>(w);
    const bool ok = Guarded([&] {
        // Puts the document's own dataset on the certificate being edited before the report is
        // created from that document.
        FDocument->Certificazioni.Locate("ID", FModel->CertificationID());
        auto stampa = framework::TPrintBase::Create<TStampaAttestatoPrestazioneTrento>(*FDocument);
        if (finestra)
            finestra->ShowPreview("Stampa APE", "Certificazione energetica nazionale", {}, true, 1, std::move(stampa));
    });
    // Closes directly, without AskSave, because the edits were stored at the start.
    if (ok && FModel->StampaChiude) QDialog::accept();
}

// Returns whether the dialog may close. With nothing modified it does not ask. "Yes" returns the
// result of the save, so a failed save keeps the dialog open; "No" drops the pending edits;
// "Cancel" changes nothing.
bool TdlgAttCertificazioneTrento::AskSave()
{
    if (!FModel || !FModel->Modified()) return true;
    const auto answer = MessageDlg("Si conferma la modifica dei dati ?", TMsgDlgType::Confirmation,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return Salva();
    FModel->CancelEdits();
    return true;
}

// Qt also calls this for the Esc key, so that way out asks about pending edits too.
void TdlgAttCertificazioneTrento::reject()
{
    if (AskSave()) QDialog::reject();
}

// Replaces QDialog's handler, which would call reject; asking here means the question comes up
// once. Ignoring the event keeps the window open.
void TdlgAttCertificazioneTrento::closeEvent(QCloseEvent *event)
{
    if (AskSave()) event->accept();
    else event->ignore();
}

// Opens the archive of subjects and copies the chosen record into the certificate. Colonna names
// the subject to fill, such as "Costruttore"; when empty, the record becomes an owner.
void TdlgAttCertificazioneTrento::ImportaSoggetto(const std::string &Colonna)
{
    auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
    // Becomes null if the archive window is destroyed, so the callback can tell whether its data
    // can still be read.
    QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
    archivio->ShowImport([this, guard, Colonna](QObject *) {
        if (!guard || !FModel) return;
        db::TDataSet *dati = guard->GetCurrentSourceDataSet();
        // With no open dataset or no record there is nothing to import, and the certificate stays
        // as it is.
        if (!dati || !dati->Active() || dati->IsEmpty()) return;
        Guarded([&] {
            if (Colonna.empty()) FModel->ImportOwner(*dati);
            else FModel->ImportSubjectFromArchive(Colonna, *dati);
        });
        // An import can change several columns at once, so all controls are refilled, also when it
        // failed.
        Fill();
    });
}

// Makes the dialog available under its name as an output target. Each request gets its own dialog
// object, destroyed when Execute returns.
void RegistraAttestatoTrento()
{
    editor::RegistraDestinazioneUscita("TdlgAttCertificazioneTrento", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        // A request that names a certificate moves the document to it first; otherwise the
        // document's current one is used.
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        // The cast is not checked at run time, so Owner must be a widget or null.
        TdlgAttCertificazioneTrento dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document);
    });
}

} // namespace kelvo::certificates::ui
