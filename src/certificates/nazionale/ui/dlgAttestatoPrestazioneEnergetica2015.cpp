/*
 * Edits the energy certificate of one certification, performance or qualification, in a tabbed
 * dialog. Prepare creates and loads the model, Fill copies it to the widgets, and the signal
 * handlers carry edits back into the model. FLoading breaks that circle: while it is set, handlers
 * that store values ignore the signals raised by filling. Land register, unit number and plant
 * edits stay outside the model's buffer until SaveEdifici writes them, so it runs before the
 * model's SaveData when applying, printing, exporting or closing with Yes. Printing and export
 * then check for missing data before any XML is produced.
 */
#include "dlgAttestatoPrestazioneEnergetica2015.h"
#include "editor/ui/EdificioOutputUI.h"

#include "certificates/DichiarazioneIndipendenza.h"
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"
#include "certificates/ui/dlgDichiarazioneIndipendenza.h"
#include "certificates/ui/dlgMap.h"
#include "certificates/ui/SoggettoTrascinato.h"
#include "certificates/ui/dlgSelezioneScenario.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "archives/ui/frmArchiveComuni.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/PathUtils.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sstream>

namespace kelvo::certificates::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString Q(const std::string &s) { return QString::fromStdString(s); }
std::string S(const QString &s) { return s.toStdString(); }
// Null and empty both give an empty string, so callers can fill an editor without testing the
// value first.
QString Text(const Variant &v) { return v.IsNullOrEmpty() ? QString() : Q(v.AsString()); }

// A stored date as the date editors take it: 0 (an older program's empty date) is none.
Variant DataMostrata(const Variant &v)
{
    // The null test stands first, so the short circuit keeps AsDateTime away from a null value.
    // Because a stored 0 comes back as Null, Fill can decide with IsNull alone whether the expiry
    // editor is shown.
    return v.IsNullOrEmpty() || v.AsDateTime() == 0 ? Variant::Null() : v;
}

// A print module of the certificate that owns its copy of the standard XML,
// so that the preview may run it after the dialog has gone.
template <class Base>
class TStampaConXML : public Base {
public:
    TStampaConXML(document::TDocument &Document, const std::string &Xml) : Base(Document)
    {
        FXML.LoadFromBytes(Xml, "");
        // The this-> is required, since XMLAPE2015 comes from a base that depends on a template
        // parameter. FXML is constructed after Base and destroyed before it, so the pointer is set
        // in the body and must not be used by the constructor or destructor of Base.
        this->XMLAPE2015 = &FXML;
    }

private:
    TXMLDocument FXML;
};

// The captions broken into lines so that the narrow value columns show them whole.
const char *const kColonne[] = {"Interventi", "Comporta una\nristrutturazione\nimportante", "Tempo di\nritorno (anni)",
                                "Classe a valle\ndel singolo\nintervento",
                                "Prestazione energetica\na valle del singolo\nintervento"};

} // namespace

std::string TAttestatoPrestazioneEnergetica2015Form::SchemaFile()
{
    // The schema ships in the "xsd" folder beside the program.
    return framework::TPathUtils::ApplicationFolder() + "/xsd/ape2015-standard.xsd";
}

TAttestatoPrestazioneEnergetica2015Form::TAttestatoPrestazioneEnergetica2015Form(QWidget *parent) : QDialog(parent)
{
    setObjectName("AttestatoPrestazioneEnergetica2015Form");
    resize(900, 640);
    BuildPages();
    // DropSoggetto reads this member at each drop, so a source assigned after construction takes
    // effect without wiring the fields again.
    SoggettoTrascinato = SoggettoDaArchivio;
}

TAttestatoPrestazioneEnergetica2015Form::~TAttestatoPrestazioneEnergetica2015Form() = default;

// Creates the widgets once, tab by tab, and then connects them. It runs from the constructor,
// before Prepare has made a model, so FModel may be used only inside handlers. The order of the
// addTab calls matters: Prepare shows, hides and renames pages by index, with 0 for general
// information, 1 land register, 2 construction features, 3 recommendations, 4 plants, 5 certifier
// and 6 other information.
void TAttestatoPrestazioneEnergetica2015Form::BuildPages()
{
    auto *main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    main->addWidget(Pages);
    // Fills the member pointer passed by reference and returns the same widget, so an editor can
    // be created and placed in one expression. The dialog is only its first parent; the layout
    // that receives it moves it under its own widget.
    auto line = [this](QLineEdit *&e) {
        e = new QLineEdit(this);
        return e;
    };
    // Empty until a date is typed; the typed date is taken when the field is left or confirmed.
    auto date = [this](framework::ui::TqxDateEdit *&e) {
        e = new framework::ui::TqxDateEdit(this);
        e->setMaximumWidth(110);
        return e;
    };

    // Informazioni generali
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *g1 = new QGroupBox("Informazioni generali");
    auto *f1 = new QGridLayout(g1);
    int r = 0;
    // Puts the caption in column col and the editor in the next one, so col 2 gives a second pair
    // in columns 2 and 3. The row number is captured by reference: incrementing r moves the
    // following calls down a row.
    auto row = [&](const char *caption, QWidget *w, int col = 0) {
        f1->addWidget(new QLabel(caption), r, col);
        f1->addWidget(w, r, col + 1);
    };
    row("Codice certificato", line(edCodice));
    ++r;
    row("Data rilascio", date(edDataRilascio));
    row("Data scadenza", date(edDataScadenza), 2);
    // No handler writes the expiry back. Each Fill shows the stored DataScadenza, also after the
    // release date has gone through the model.
    edDataScadenza->setReadOnly(true);
    ++r;
    row("Indirizzo edificio", line(edIndirizzo));
    row("Civico", line(edCivico), 2);
    ++r;
    row("CAP", line(edCAP));
    row("Comune edificio", line(edComune), 2);
    ++r;
    row("Provincia edificio", line(edProvincia));
    row("Piano", line(edPiano), 2);
    ++r;
    row("Interno", line(edInterno));
    ++r;
    row("Latitudine", line(edLatitudine));
    row("Longitudine", line(edLongitudine), 2);
    btnMappa = new QPushButton("Mappa...");
    btnMappa->setToolTip("Apri gestore mappe");
    f1->addWidget(btnMappa, r, 4);
    ++r;
    // Stays empty here because the reasons depend on the model. Fill rebuilds the list each time
    // and attaches the ID of the reason as item data.
    cbRichiesta = new QComboBox;
    row("APE relativo a", cbRichiesta);
    f1->addWidget(line(edRichiesta), r, 2, 1, 2);
    // Municipality and province have no handler: they display the general data, while address,
    // number and postal code beside them can be typed.
    edComune->setReadOnly(true);
    edProvincia->setReadOnly(true);
    l1->addWidget(g1);
    auto *g2 = new QGroupBox("Oggetto dell'attestato");
    auto *h2 = new QHBoxLayout(g2);
    rbOggetto1 = new QRadioButton("Intero edificio");
    rbOggetto2 = new QRadioButton("Unit\u00e0 immobiliare");
    rbOggetto3 = new QRadioButton("Gruppo di unit\u00e0 immobiliari");
    h2->addWidget(rbOggetto1);
    h2->addWidget(rbOggetto2);
    h2->addWidget(rbOggetto3);
    h2->addWidget(new QLabel("Numero di unit\u00e0 immobiliari dell'edificio"));
    h2->addWidget(line(edNumeroAppartamenti));
    l1->addWidget(g2);
    auto *g3 = new QGroupBox("Foto edificio");
    auto *h3 = new QHBoxLayout(g3);
    lbFoto = new QLabel;
    // FillPhoto scales the picture to this same 160 by 120 box, so the two sizes have to change
    // together.
    lbFoto->setMinimumSize(160, 120);
    lbFoto->setFrameShape(QFrame::StyledPanel);
    h3->addWidget(lbFoto);
    auto *v3 = new QVBoxLayout;
    btnCaricaFoto = new QPushButton("Carica immagine...");
    btnCancellaFoto = new QPushButton("Cancella immagine");
    v3->addWidget(btnCaricaFoto);
    v3->addWidget(btnCancellaFoto);
    v3->addStretch();
    h3->addLayout(v3);
    h3->addStretch();
    l1->addWidget(g3);
    l1->addStretch();
    Pages->addTab(p1, "Informazioni generali");

    // Dati catastali: the buildings of the certified units.
    auto *pc = new QWidget;
    auto *lc = new QVBoxLayout(pc);
    lc->addWidget(new QLabel("Edifici"));
    // FillEdifici and SaveEdifici address these columns by number: 0 shows the name and carries
    // the building ID, 1 to 3 hold editable text and 4 holds a combo box. A column moved here has
    // to move there too.
    GridEdifici = new QTableWidget(0, 5);
    GridEdifici->setHorizontalHeaderLabels({"Edificio", "Sezione", "Foglio", "Particella", "Catasto"});
    GridEdifici->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lc->addWidget(GridEdifici);
    auto *hu = new QHBoxLayout;
    auto *vu = new QVBoxLayout;
    vu->addWidget(new QLabel("Unit\u00e0 immobiliari"));
    GridUnita = new QTableWidget(0, 1);
    GridUnita->setHorizontalHeaderLabels({"Unit\u00e0 immobiliare"});
    GridUnita->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // This grid only selects: its current row decides whose numbers the grid beside it shows and
    // edits.
    GridUnita->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridUnita->setSelectionBehavior(QAbstractItemView::SelectRows);
    vu->addWidget(GridUnita);
    hu->addLayout(vu);
    auto *vs = new QVBoxLayout;
    vs->addWidget(new QLabel("Subalterni"));
    GridSubalterni = new QTableWidget(0, 1);
    GridSubalterni->setHorizontalHeaderLabels({"Subalterno"});
    GridSubalterni->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    vs->addWidget(GridSubalterni);
    // Like the navigator of the unit numbers: append and delete only.
    auto *hs = new QHBoxLayout;
    btnAggiungiSubalterno = new QPushButton("Aggiungi");
    btnAggiungiSubalterno->setToolTip("Aggiungi un subalterno all'unit\u00e0 immobiliare");
    btnEliminaSubalterno = new QPushButton("Elimina");
    btnEliminaSubalterno->setToolTip("Elimina il subalterno selezionato");
    hs->addWidget(btnAggiungiSubalterno);
    hs->addWidget(btnEliminaSubalterno);
    hs->addStretch();
    vs->addLayout(hs);
    hu->addLayout(vs);
    lc->addLayout(hu);
    auto *gc = new QGroupBox("Caratteristiche specifiche dell'edificio");
    auto *fc = new QFormLayout(gc);
    cbTipologiaEdilizia = new QComboBox;
    // The blank first entry lets the user take a choice back. It also shifts the list by one
    // against the stored codes, which the handler and Fill both allow for.
    cbTipologiaEdilizia->addItem(QString());
    for (const char *t : TipologieEdilizie()) cbTipologiaEdilizia->addItem(QString::fromUtf8(t));
    cbCaratteristicheCostruttive = new QComboBox;
    cbCaratteristicheCostruttive->addItem(QString());
    for (const char *t : CaratteristicheCostruttive()) cbCaratteristicheCostruttive->addItem(QString::fromUtf8(t));
    fc->addRow("Tipologia edilizia", cbTipologiaEdilizia);
    fc->addRow("Caratteristiche costruttive", cbCaratteristicheCostruttive);
    lc->addWidget(gc);
    Pages->addTab(pc, "Dati catastali");

    // Caratteristiche costruttive (qualification certificate).
    auto *pq = new QWidget;
    auto *fq = new QFormLayout(pq);
    // These boxes are editable because the stored value is the text itself, not a position, and it
    // may be one that the list does not offer.
    const auto combo = [](QComboBox *&c, const QStringList &items) {
        c = new QComboBox;
        c->setEditable(true);
        c->addItem(QString());
        c->addItems(items);
        return c;
    };
    fq->addRow("Copertura", combo(cbCopertura, {"Piana", "A falda singola (spiovente)", "A doppia falda (spiovente)"}));
    fq->addRow("Struttura", combo(cbStruttura, {"Muratura portante", "Misto cemento armato e muratura",
                                                "Struttura in cemento armato e pannelli prefabbricati",
                                                "Struttura in cemento armato e vetro", "Acciaio e vetro",
                                                "Acciaio e muratura", "Acciaio e pannelli prefabbricati",
                                                "Facciata continua"}));
    fq->addRow("Telaio", combo(cbTelaio, {"Legno", "Alluminio", "Plastica"}));
    fq->addRow("Superficie telaio (m\u00b2)", line(edSupTelaio));
    fq->addRow("Vetro", combo(cbVetro, {"Semplice", "Doppio", "Triplo"}));
    fq->addRow("Superficie vetro (m\u00b2)", line(edSupVetro));
    // Both areas are shown from the model's SupTelaio and SupVetro, and no handler writes them
    // back.
    edSupTelaio->setReadOnly(true);
    edSupVetro->setReadOnly(true);
    fq->addRow("Ombreggiatura", combo(cbOmbreggiatura, {"Persiane", "Portelloni", "Veneziane", "Avvolgibili legno",
                                                        "Avvolgibili alluminio", "Avvolgibili PVC",
                                                        "Avvolgibili PVC coibentati"}));
    Pages->addTab(pq, "Caratteristiche costruttive");

    // Raccomandazioni
    auto *p2 = new QWidget;
    auto *l2 = new QVBoxLayout(p2);
    // The grid row is the index into the model's Raccomandazioni.Righe, so the number of rows
    // stays fixed and an unused measure is an empty row. Grid2 has the single row kept in
    // Raccomandazioni.PER.
    Grid1 = new QTableWidget(kRigheInterventi, 5);
    Grid2 = new QTableWidget(1, 5);
    for (QTableWidget *g : {Grid1, Grid2}) {
        QStringList h;
        for (const char *c : kColonne) h << QString::fromUtf8(c);
        g->setHorizontalHeaderLabels(h);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < 5; ++c) g->setColumnWidth(c, 150);
    }
    Grid1->setToolTip("Indicare eventuali allegati descrittivi degli interventi.");
    Grid2->setToolTip("Miglioramento della prestazione energetica conseguente alla realizzazione degli interventi di "
                      "riqualificazione riportati nel paragrafo \"Raccomandazioni\" che presentano un tempo di "
                      "ritorno degli investimenti inferiore a 10 anni.");
    Grid2->setMaximumHeight(90);
    l2->addWidget(Grid1);
    l2->addWidget(Grid2);
    auto *h4 = new QHBoxLayout;
    auto *btnImporta = new QPushButton("Importa interventi migliorativi");
    btnEliminaIntervento = new QPushButton("Elimina intervento");
    btnEliminaIntervento->setToolTip("Elimina l'intervento selezionato");
    btnSvuotaPER = new QPushButton("Svuota riga");
    btnSvuotaPER->setToolTip("Svuota la riga \"Prestazione energetica raggiungibile\"");
    h4->addWidget(btnImporta);
    h4->addWidget(btnEliminaIntervento);
    h4->addWidget(btnSvuotaPER);
    h4->addStretch();
    l2->addLayout(h4);
    Pages->addTab(p2, "Raccomandazioni");

    // Impianti
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    lbTermici = new QLabel("Produzione energia termica");
    l3->addWidget(lbTermici);
    GridImpianti = new QTableWidget(0, 5);
    GridImpianti->setHorizontalHeaderLabels({"Nome impianto", "Anno di installazione",
                                             "Codice catasto\nregionale\nimpianti termici",
                                             "Vettore energetico\nutilizzato", "Potenza Nominale kW"});
    GridImpianti->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    l3->addWidget(GridImpianti);
    // Both grids get the same layout because FillImpiantiElettrici and SaveImpianti treat them
    // alike: name and ID in column 0, year in 1, power in 2.
    const auto plantGrid = [&](QLabel *&label, const char *caption, QTableWidget *&grid) {
        label = new QLabel(caption);
        l3->addWidget(label);
        grid = new QTableWidget(0, 3);
        grid->setHorizontalHeaderLabels({"Nome impianto", "Anno di installazione", "Potenza kW"});
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        l3->addWidget(grid);
    };
    plantGrid(lbElettrici, "Produzione energia elettrica", GridElettrici);
    plantGrid(lbVentilazione, "Ventilazione", GridVentilazione);
    lbIlluminazione = new QLabel("Illuminazione");
    l3->addWidget(lbIlluminazione);
    auto *boxIll = new QWidget;
    boxIll->setObjectName("boxIlluminazione");
    auto *hl = new QHBoxLayout(boxIll);
    hl->setContentsMargins(0, 0, 0, 0);
    cbTipologiaIll = new QComboBox;
    cbTipologiaIll->addItem(QString(), QVariant());
    // The code travels as item data, so what is stored does not depend on the position: entry 1
    // carries 22 and entry 4 carries 25. The blank entry carries an invalid QVariant, which the
    // handler stores as Null.
    for (int k = 22; k <= 25; ++k) cbTipologiaIll->addItem(Q(DescrizioneIlluminazione(k)), k);
    hl->addWidget(new QLabel("Tipologia"));
    hl->addWidget(cbTipologiaIll, 1);
    hl->addWidget(new QLabel("Anno di installazione"));
    hl->addWidget(line(edAnnoIlluminazione));
    hl->addWidget(new QLabel("Potenza kW"));
    hl->addWidget(line(edPotenzaIlluminazione));
    // The lighting power comes from the model in Fill; type and year are the parts the user
    // completes.
    edPotenzaIlluminazione->setReadOnly(true);
    l3->addWidget(boxIll);
    Pages->addTab(p3, "Impianti");

    // Soggetto certificatore
    auto *p4 = new QWidget;
    auto *l4 = new QVBoxLayout(p4);
    auto *g4 = new QGroupBox("Soggetto certificatore");
    auto *f4 = new QGridLayout(g4);
    // The counter is shared with the first page, so it has to restart for this grid; row4 reads it
    // by reference just as row does.
    r = 0;
    auto row4 = [&](const char *caption, QWidget *w, int col = 0) {
        f4->addWidget(new QLabel(caption), r, col);
        f4->addWidget(w, r, col + 1);
    };
    row4("Cognome e nome", line(edCognome));
    f4->addWidget(line(edNome), r, 2, 1, 2);
    ++r;
    row4("Indirizzo", line(edIndirizzoCert));
    row4("Civico", line(edCivicoCert), 2);
    ++r;
    // The municipality with its archive button beside it.
    auto *boxComune = new QWidget;
    auto *hComune = new QHBoxLayout(boxComune);
    hComune->setContentsMargins(0, 0, 0, 0);
    hComune->addWidget(line(edComuneCert));
    auto *btnComune = new QPushButton("...");
    btnComune->setToolTip("Importa comune da archivio");
    btnComune->setMaximumWidth(32);
    hComune->addWidget(btnComune);
    row4("Comune", boxComune);
    connect(btnComune, &QPushButton::clicked, this, [this] {
        auto *archivio = new archives::ui::TArchiveComuniForm(this);
        // The callback may outlive the archive window, so it holds a QPointer, which turns null
        // when the window is destroyed, and not the raw pointer.
        QPointer<archives::ui::TArchiveComuniForm> guard(archivio);
        archivio->ShowImport([this, guard](QObject *) {
            if (!guard || !FModel) return;
            db::TDataSet *dati = guard->GetCurrentSourceDataSet();
            // An inactive or empty source leaves the municipality as it was. FindField is tested
            // before FieldByName is used, so a source without a Nome column is passed over as
            // well.
            if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("Nome")) return;
            SetGen("ComuneSoggettoCertificatore", dati->FieldByName("Nome").Value());
            // SetGen changes only the buffer, so the editor needs this refill to show the imported
            // name.
            Fill();
        });
    });
    row4("Telefono", line(edTelefono), 2);
    ++r;
    row4("E-mail", line(edEmail));
    row4("Titolo", line(edTitolo), 2);
    ++r;
    row4("Ordine/Iscrizione", line(edOrdine));
    auto *btnImportaSoggetto = new QPushButton("Importa...");
    btnImportaSoggetto->setToolTip("Importa certificatore da archivio utente");
    f4->addWidget(btnImportaSoggetto, r, 3);
    auto *btnEsportaSoggetto = new QPushButton("Esporta...");
    btnEsportaSoggetto->setToolTip("Esporta certificatore su archivio utente");
    f4->addWidget(btnEsportaSoggetto, r, 4);
    connect(btnEsportaSoggetto, &QPushButton::clicked, this, [this] {
        // The user archive is reached through the manager that owns the document. If the owner is
        // of another type the cast gives null and the button does nothing.
        auto *manager = dynamic_cast<framework::TDocsManager *>(FDocument->Owner());
        framework::TArchiveSoggetti *archivio = manager ? manager->GetUserArchiveSoggetti() : nullptr;
        if (!archivio) return;
        try {
            FModel->EsportaCertificatore(*archivio);
        } catch (const EWarning &e) {
            // Carriage returns in the message become line feeds, so that the message box breaks
            // the lines.
            Warn(Q(e.what()).replace('\r', '\n'));
            return;
        } catch (...) {
            // Nothing may leave the slot as an exception, because Qt does not support throwing
            // through its signal delivery. Whatever is not an EWarning is therefore shown here.
            framework::ui::ShowApplicationException(std::current_exception(), this);
            return;
        }
        MessageDlg("Esportazione nell'archivio utente avvenuta con successo.", TMsgDlgType::Information,
                   QMessageBox::Ok, this);
    });
    connect(btnImportaSoggetto, &QPushButton::clicked, this, [this] {
        // The archive window stays open beside the dialog; "Importa" fills the certifier.
        auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
        QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
        archivio->ShowImport([this, guard](QObject *) {
            if (!guard || !FModel) return;
            db::TDataSet *dati = guard->GetCurrentSourceDataSet();
            if (!dati || !dati->Active() || dati->IsEmpty()) return;
            // The same model call serves a subject dropped on the name fields, so both ways of
            // choosing one fill the same data.
            FModel->ImportSubjectFromArchive(*dati);
            Fill();
        });
    });
    ++r;
    rbTipo1 = new QRadioButton("Ente/Organismo pubblico");
    rbTipo2 = new QRadioButton("Tecnico abilitato");
    rbTipo4 = new QRadioButton("Organismo / Societ\u00e0");
    f4->addWidget(rbTipo1, r, 0);
    f4->addWidget(rbTipo2, r, 1);
    f4->addWidget(rbTipo4, r, 2);
    l4->addWidget(g4);
    auto *g5 = new QGroupBox("Dichiarazione di indipendenza");
    auto *h5 = new QHBoxLayout(g5);
    memoDichiarazione = new QPlainTextEdit;
    // The text is composed, not stored: the certification keeps only the number of the chosen
    // case, and Fill builds the wording again from it and the certifier's name.
    memoDichiarazione->setReadOnly(true);
    memoDichiarazione->setPlaceholderText(kDichiarazioneDaScegliere);
    auto *btnDich = new QPushButton("...");
    btnDich->setToolTip("Importa dichiarazione di indipendenza");
    h5->addWidget(memoDichiarazione);
    h5->addWidget(btnDich, 0, Qt::AlignTop);
    l4->addWidget(g5);
    Pages->addTab(p4, "Soggetto certificatore");

    // Altre informazioni
    auto *p5 = new QWidget;
    auto *l5 = new QFormLayout(p5);
    l5->addRow("Anno di costruzione", line(edAnnoCostruzione));
    memoNote = new QPlainTextEdit;
    l5->addRow("Informazioni sul miglioramento della prestazione energetica", memoNote);
    cbSopralluogo = new QCheckBox("\u00c8 stato eseguito almeno un sopralluogo/rilievo sull'edificio obbligatorio per "
                                  "la redazione del presente APE");
    l5->addRow(cbSopralluogo);
    l5->addRow("Data sopralluogo", date(edDataSopralluogo));
    auto *gIng = new QGroupBox("Dati di ingresso");
    auto *hIng = new QHBoxLayout(gIng);
    rbProgetto = new QRadioButton("Progetto energetico");
    rbProgetto->setObjectName("rbProgetto");
    rbRilievo = new QRadioButton("Rilievo sull'edificio");
    rbRilievo->setObjectName("rbRilievo");
    hIng->addWidget(rbProgetto);
    hIng->addWidget(rbRilievo);
    hIng->addStretch();
    l5->addRow(gIng);
    Pages->addTab(p5, "Altre informazioni");

    auto *buttons = new QHBoxLayout;
    btnStampa = new QPushButton("Stampa");
    btnApplica = new QPushButton("Applica");
    btnAnnulla = new QPushButton("Annulla");
    btnEsportaXML = new QPushButton("Esporta XML ...");
    btnEsportaXMLEsteso = new QPushButton("Esporta XML Esteso ...");
    // Hidden until Prepare has a model to ask whether the complete export applies.
    btnEsportaXMLEsteso->hide();
    buttons->addWidget(btnEsportaXML);
    buttons->addWidget(btnEsportaXMLEsteso);
    buttons->addStretch();
    buttons->addWidget(btnStampa);
    buttons->addWidget(btnApplica);
    buttons->addWidget(btnAnnulla);
    main->addLayout(buttons);

    // Editing goes to the buffer.
    const auto textCert = [this](QLineEdit *e, const char *field) {
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString &t) {
            SetCert(field, t.isEmpty() ? Variant::Null() : Variant(S(t)));
        });
    };
    const auto textGen = [this](QLineEdit *e, const char *field) {
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString &t) {
            SetGen(field, t.isEmpty() ? Variant::Null() : Variant(S(t)));
        });
    };
    // Accepts either decimal separator: "45,07" is read as 45.07. Text that does not parse stores
    // Null, so a lone "-" at the start of a number clears the field until a digit follows.
    const auto numberCert = [this](QLineEdit *e, const char *field) {
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString &t) {
            bool ok = false;
            const double v = QString(t).replace(',', '.').toDouble(&ok);
            SetCert(field, ok ? Variant(v) : Variant::Null());
        });
    };
    textCert(edCodice, "CodiceCertificato");
    textCert(edPiano, "Piano");
    textCert(edInterno, "Interno");
    // Y is the latitude and X the longitude. Fill and the map handler use the same pairing, so a
    // swap in one place would exchange the two without any error.
    numberCert(edLatitudine, "CoordinateGISY");
    numberCert(edLongitudine, "CoordinateGISX");
    numberCert(edNumeroAppartamenti, "NumeroAppartamenti");
    textGen(edIndirizzo, "Indirizzo");
    textGen(edCivico, "Civico");
    textGen(edCAP, "CAP");
    textGen(edRichiesta, "APERichiestaAltro");
    textGen(edCognome, "CognomeSoggettoCertificatore");
    textGen(edNome, "NomeSoggettoCertificatore");
    textGen(edIndirizzoCert, "IndirizzoSoggettoCertificatore");
    textGen(edCivicoCert, "CivicoSoggettoCertificatore");
    textGen(edComuneCert, "ComuneSoggettoCertificatore");
    textGen(edTelefono, "TelefonoSoggettoCertificatore");
    textGen(edEmail, "EmailSoggettoCertificatore");
    textGen(edTitolo, "TitoloSoggettoCertificatore");
    textGen(edOrdine, "OrdineSoggettoCertificatore");
    connect(edAnnoCostruzione, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        SetGen("AnnoCostruzione", ok ? Variant(v) : Variant::Null());
    });
    // Unlike textEdited, textChanged also fires when Fill sets the text, so this handler depends
    // on the FLoading test inside SetCert.
    connect(memoNote, &QPlainTextEdit::textChanged, this, [this] { SetCert("NoteCertificato", S(memoNote->toPlainText())); });
    // The release date goes through the model rather than SetCert, and the refill then shows the
    // model's state, expiry included. The FLoading test keeps that refill from entering this
    // handler again.
    connect(edDataRilascio, &framework::ui::TqxDateEdit::EditValueChanged, this, [this] {
        if (FLoading || !FModel) return;
        FModel->SetDataRilascio(edDataRilascio->EditValue());
        Fill();
    });
    // Ties each button to its stored value, 1 for the project and 2 for the survey. Switching
    // raises toggled on both buttons, so only the one turned on may write; otherwise the other
    // would store its own value too.
    for (auto [rb, v] : {std::pair{rbProgetto, 1}, std::pair{rbRilievo, 2}})
        connect(rb, &QRadioButton::toggled, this, [this, v](bool on) {
            if (on) SetCert("DatiIngresso", v);
        });
    connect(cbSopralluogo, &QCheckBox::toggled, this, [this](bool on) {
        SetCert("Sopralluogo", on);
        // Runs during Fill as well, since only SetCert tests FLoading. Fill sets the visibility
        // again afterwards, this time also considering the certificate type.
        edDataSopralluogo->setVisible(on);
    });
    connect(edDataSopralluogo, &framework::ui::TqxDateEdit::EditValueChanged, this, [this] {
        if (FLoading || !FModel) return;
        FModel->SetDataSopralluogo(edDataSopralluogo->EditValue());
        Fill();
    });
    // Rebuilding the list in Fill moves the index, and those signals must not store a reason; an
    // index of -1 means no selection and has no item data to store. The free text beside the box
    // appears only for the reason whose code is kCodiceMotivazioneAltro.
    connect(cbRichiesta, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FLoading || i < 0) return;
        SetGen("APERichiesta", cbRichiesta->itemData(i).toInt());
        edRichiesta->setVisible(CodiceMotivazione(cbRichiesta->itemData(i).toInt()) == kCodiceMotivazioneAltro);
    });
    // The numbers are the codes the model uses for the object: 0 whole building, 1 single unit, 2
    // group of units. The choice affects other widgets, such as the number of units, which is
    // locked for code 0, so the dialog is filled again.
    for (auto [rb, k] : {std::pair{rbOggetto1, 0}, std::pair{rbOggetto2, 1}, std::pair{rbOggetto3, 2}})
        connect(rb, &QRadioButton::toggled, this, [this, k](bool on) {
            if (FLoading || !on || !FModel) return;
            FModel->ApplyOggettoAttestato(k);
            Fill();
        });
    // The stored codes are 1, 2 and 4; no button exists for 3. As above, only the button being
    // turned on writes.
    for (auto [rb, k] : {std::pair{rbTipo1, 1}, std::pair{rbTipo2, 2}, std::pair{rbTipo4, 4}})
        connect(rb, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) SetGen("TipoSoggettoCertificatore", k);
        });
    connect(Grid1, &QTableWidget::cellChanged, this, [this](int r, int c) { GridChanged(r, c, false); });
    connect(Grid2, &QTableWidget::cellChanged, this, [this](int r, int c) { GridChanged(r, c, true); });
    // The delete button depends on whether the current row holds anything, so each move of the
    // selection has to refresh it.
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this] { UpdateState(); });
    connect(btnEliminaIntervento, &QPushButton::clicked, this, [this] {
        const int r = Grid1->currentRow();
        if (r < 0 || !FModel) return;
        if (MessageDlg("Si conferma l'eliminazione dell'intervento selezionato?", TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        FModel->Raccomandazioni.Elimina(r);
        // Raccomandazioni is changed in place, which the model cannot notice by itself. Each such
        // change in this dialog is therefore followed by this call.
        FModel->RaccomandazioniModificate();
        FillGrids();
    });
    connect(btnSvuotaPER, &QPushButton::clicked, this, [this] {
        if (!FModel) return;
        if (MessageDlg("Si conferma l'eliminazione dei valori selezionati?", TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        // Replacing the row with a default one clears its values together, so a field added to the
        // row later is covered too.
        FModel->Raccomandazioni.PER = TRigaIntervento();
        FModel->RaccomandazioniModificate();
        FillGrids();
    });
    connect(btnImporta, &QPushButton::clicked, this, [this] {
        try {
            TXMLDocument xml;
            IXMLNodePtr scenario;
            TSelezioneScenarioForm chooser(this);
            // The chooser fills xml and scenario. Both live until the end of the block, so the
            // chosen node still has its document while the import reads it. A null scenario means
            // that nothing was chosen, and the recommendations stay as they are.
            chooser.Execute(*FDocument, std::to_string(FModel->CertificationID()), xml, false, scenario);
            if (!scenario) return;
            // The scenario names a measure by ID only. This callback finds its type in
            // ScenariInterventi and turns that into the description shown in the grid; an empty
            // type is looked up as 0.
            ImportaInterventiScenario(FModel->Raccomandazioni, scenario, [this](int id) {
                const Variant t = db::LookupValue(FDocument->Connection, "SELECT Tipo FROM ScenariInterventi WHERE ID = ?", id);
                return engine::DescrizioneIntervento(t.IsNullOrEmpty() ? 0 : t.AsInteger());
            });
            FModel->RaccomandazioniModificate();
            FillGrids();
        } catch (const EWarning &e) {
            Warn(Q(e.what()));
        }
    });
    connect(btnDich, &QPushButton::clicked, this, [this] {
        TDichiarazioneIndipendenzaForm d(this);
        const Variant k = FModel->Certificazioni.FieldByName("APEDichiarazioneIndipendenza").Value();
        if (d.Execute(edNome->text(), edCognome->text(), k.IsNullOrEmpty() ? 0 : k.AsInteger())) {
            SetCert("APEDichiarazioneIndipendenza", d.GetTipologia());
            Fill();
        }
    });
    connect(btnMappa, &QPushButton::clicked, this, [this] {
        TMapForm map(this);
        const Variant x = FModel->Certificazioni.FieldByName("CoordinateGISX").Value();
        const Variant y = FModel->Certificazioni.FieldByName("CoordinateGISY").Value();
        // A refused map writes neither coordinate, so the pair changes together or not at all.
        if (!map.Execute(x, y)) return;
        SetCert("CoordinateGISX", map.GetLocation().Longitude);
        SetCert("CoordinateGISY", map.GetLocation().Latitude);
        Fill();
    });
    // Entry 0 is blank and -1 means no selection, so both store Null. The others are stored one
    // lower than their position: entry 3 becomes code 2.
    connect(cbTipologiaEdilizia, &QComboBox::currentIndexChanged, this,
            [this](int i) { SetCert("ERTipologiaEdilizia", i <= 0 ? Variant::Null() : Variant(i - 1)); });
    connect(cbCaratteristicheCostruttive, &QComboBox::currentIndexChanged, this,
            [this](int i) { SetCert("ERCaratteristicheCostruttive", i <= 0 ? Variant::Null() : Variant(i - 1)); });
    // The structure text is kept in ERTipologiaEdiliziaAltro, a name that does not suggest it;
    // Fill reads it back from the same field.
    for (auto [c, field] : {std::pair{cbCopertura, "TipologiaCopertura"}, std::pair{cbStruttura, "ERTipologiaEdiliziaAltro"},
                            std::pair{cbTelaio, "TipologiaTelaio"}, std::pair{cbVetro, "TipologiaVetro"},
                            std::pair{cbOmbreggiatura, "TipologiaOmbreggiatura"}})
        connect(c, &QComboBox::currentTextChanged, this, [this, field](const QString &t) {
            SetCert(field, t.isEmpty() ? Variant::Null() : Variant(S(t)));
        });
    connect(cbTipologiaIll, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QVariant k = cbTipologiaIll->itemData(i);
        SetCert("TipologiaIll", k.isValid() ? Variant(k.toInt()) : Variant::Null());
    });
    connect(edAnnoIlluminazione, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        SetCert("VeNetAnnoIlluminazione", ok ? Variant(v) : Variant::Null());
    });
    // Plant edits remain in the cells and only the flag is raised. While it is set, Fill leaves
    // the three grids alone, and SaveImpianti lowers it after writing. MarkModified is needed
    // because the model does not see these edits and its state drives the apply button.
    for (QTableWidget *g : {GridImpianti, GridElettrici, GridVentilazione})
        connect(g, &QTableWidget::cellChanged, this, [this] {
            if (FLoading || !FModel) return;
            FImpiantiModificati = true;
            FModel->MarkModified();
            UpdateState();
        });
    // The land register grids form a chain: a new current building refills the units, and a new
    // current unit refills the numbers.
    connect(GridEdifici, &QTableWidget::currentCellChanged, this, [this] { FillUnita(); });
    connect(GridUnita, &QTableWidget::currentCellChanged, this, [this] { FillSubalterni(); });
    connect(GridSubalterni, &QTableWidget::cellChanged, this, [this](int r, int) {
        if (FLoading || !FModel) return;
        // With no unit selected the key is 0, whose list is empty, so the range test that follows
        // ends the handler.
        std::vector<TNumeroSubalterno> &numeri = FSubalterni[UnitaCorrente()];
        if (r < 0 || r >= int(numeri.size())) return;
        numeri[r].Numero = GridSubalterni->item(r, 0)->text().trimmed();
        FSubalterniModificati = true;
        FModel->MarkModified();
        UpdateState();
    });
    connect(btnAggiungiSubalterno, &QPushButton::clicked, this, [this] {
        const int unita = UnitaCorrente();
        if (unita <= 0 || !FModel) return;
        // ID 0 marks a number that has no database row yet; saving inserts it, unless it has been
        // left empty.
        FSubalterni[unita].push_back({0, QString()});
        FSubalterniModificati = true;
        FModel->MarkModified();
        // The grid is rebuilt from the map, so the number just appended is the last row whatever
        // was selected before. It opens for typing at once.
        FillSubalterni();
        const int r = GridSubalterni->rowCount() - 1;
        GridSubalterni->setCurrentCell(r, 0);
        GridSubalterni->setFocus();
        GridSubalterni->editItem(GridSubalterni->item(r, 0));
        UpdateState();
    });
    connect(btnEliminaSubalterno, &QPushButton::clicked, this, [this] {
        std::vector<TNumeroSubalterno> &numeri = FSubalterni[UnitaCorrente()];
        const int r = GridSubalterni->currentRow();
        if (r < 0 || r >= int(numeri.size()) || !FModel) return;
        // Only a number already stored needs a DELETE when saving; one still at ID 0 just leaves
        // the list.
        if (numeri[r].ID > 0) FSubalterniEliminati.push_back(numeri[r].ID);
        numeri.erase(numeri.begin() + r);
        FSubalterniModificati = true;
        FModel->MarkModified();
        FillSubalterni();
        UpdateState();
    });
    // The certifier's surname and name take subjects dragged from the archive window.
    for (QLineEdit *e : {edCognome, edNome}) {
        AccettaSoggetti(e, [this](const QMimeData *d, bool a) { return DropSoggetto(d, a); });
    }
    // Section, sheet and parcel stay in the cells until SaveEdifici reads them, and the flag
    // spares it the updates when no cell was touched.
    connect(GridEdifici, &QTableWidget::cellChanged, this, [this] {
        if (FLoading || !FModel) return;
        FEdificiModificati = true;
        FModel->MarkModified();
        UpdateState();
    });
    connect(btnCaricaFoto, &QPushButton::clicked, this, [this] { CaricaFoto(); });
    connect(btnCancellaFoto, &QPushButton::clicked, this, [this] { CancellaFoto(); });
    connect(btnApplica, &QPushButton::clicked, this, [this] {
        // The grids kept outside the model are written first and its own buffer after them.
        // Printing, export and closing keep the same order.
        SaveEdifici();
        FModel->SaveData();
        UpdateState();
    });
    // The call is virtual and reaches the override below, so unsaved changes are asked about
    // before the dialog closes.
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(btnEsportaXML, &QPushButton::clicked, this, [this] { EsportaXML(); });
    connect(btnEsportaXMLEsteso, &QPushButton::clicked, this, [this] { EsportaXMLEsteso(); });
}

void TAttestatoPrestazioneEnergetica2015Form::Warn(const QString &Text)
{
    MessageDlg(Text, TMsgDlgType::Warning, QMessageBox::Ok, this);
}

// The common path for storing a field of the certification. It does nothing while filling or
// without a model, so most handlers need no test of their own. Edit is called only if the dataset
// is not already being edited or inserted, which leaves an insert in progress undisturbed. The
// standard XML is dropped because it was built from the old value.
void TAttestatoPrestazioneEnergetica2015Form::SetCert(const char *Field, const Variant &Value)
{
    if (FLoading || !FModel) return;
    db::TDataSet &c = FModel->Certificazioni;
    if (c.State() != db::dsEdit && c.State() != db::dsInsert) c.Edit();
    c.FieldByName(Field).SetValue(Value);
    FModel->DropStandardXML();
    UpdateState();
}

// The same steps for DatiGenerali, a separate dataset with its own edit state: changing the
// address does not put the certification into edit.
void TAttestatoPrestazioneEnergetica2015Form::SetGen(const char *Field, const Variant &Value)
{
    if (FLoading || !FModel) return;
    db::TDataSet &g = FModel->DatiGenerali;
    if (g.State() != db::dsEdit && g.State() != db::dsInsert) g.Edit();
    g.FieldByName(Field).SetValue(Value);
    FModel->DropStandardXML();
    UpdateState();
}

// Gives the dialog a new model and fits the pages to the certificate type, without showing
// anything; Execute does that. Mode is only passed on, and from there the model's IsAPE decides.
// The model must be loaded before the first question put to it here.
void TAttestatoPrestazioneEnergetica2015Form::Prepare(document::TDocument &Document, int Mode)
{
    FDocument = &Document;
    FModel = NuovoModello(Document, Mode);
    FModel->LoadData();
    const bool ape = FModel->IsAPE();
    setWindowTitle(ape ? "Attestato di prestazione energetica" : "Attestato di qualificazione energetica");
    // Construction features belong to the qualification certificate and recommendations to the
    // performance one. A hidden tab keeps its index, so page 5 is the certifier in both cases.
    Pages->setTabVisible(2, !ape);
    Pages->setTabVisible(3, ape);
    Pages->setTabText(5, ape ? "Soggetto certificatore" : "Soggetto compilatore");
    // The parent is the group box around both lists, so the frame and the captions go with them.
    cbTipologiaEdilizia->parentWidget()->setVisible(ape);
    // Reloads buildings and unit numbers from the database and would discard grid edits not yet
    // applied. That is why it is called here, once, and not from Fill.
    FillEdifici();
    btnEsportaXML->setVisible(ape && FModel->CanExportStandardXML());
    // The complete file takes the place of the standard one where the region asks for it.
    btnEsportaXMLEsteso->setVisible(ape && FModel->CanExportCompleteXML());
    cbSopralluogo->setVisible(ape);
    Pages->setCurrentIndex(0);
    Fill();
}

// Hands over a new model that the dialog then owns; the assignment in Prepare releases an earlier
// one.
std::unique_ptr<TAttestatoPrestazioneEnergetica2015>
TAttestatoPrestazioneEnergetica2015Form::NuovoModello(document::TDocument &Document, int Mode)
{
    return std::make_unique<TAttestatoPrestazioneEnergetica2015>(Document, Mode);
}

// Blocks until the dialog closes, by whatever route, and then cancels anything still in the
// model's edit buffer, so no half finished edit stays in the datasets. What was applied before has
// already been written by SaveData.
void TAttestatoPrestazioneEnergetica2015Form::Execute(document::TDocument &Document, int Mode)
{
    Prepare(Document, Mode);
    exec();
    FModel->CancelEdits();
}

// Copies the model into the widgets, and is called again after any change that can affect more
// than the edited field. The land register grids are not touched, and the plant grids only if they
// hold no pending edits. FLoading is cleared before FillGrids, which saves and restores the flag
// by itself.
void TAttestatoPrestazioneEnergetica2015Form::Fill()
{
    FLoading = true;
    const auto cert = [&](const char *n) { return FModel->Certificazioni.FieldByName(n).Value(); };
    const auto gen = [&](const char *n) { return FModel->DatiGenerali.FieldByName(n).Value(); };
    edCodice->setText(Text(cert("CodiceCertificato")));
    edDataRilascio->SetEditValue(DataMostrata(cert("DataRilascio")));
    const Variant scadenza = DataMostrata(cert("DataScadenza"));
    edDataScadenza->setVisible(!scadenza.IsNull());
    edDataScadenza->SetEditValue(scadenza);
    edIndirizzo->setText(Text(gen("Indirizzo")));
    edCivico->setText(Text(gen("Civico")));
    edCAP->setText(Text(gen("CAP")));
    edComune->setText(Text(gen("Comune")));
    edProvincia->setText(Text(gen("Provincia")));
    edPiano->setText(Text(cert("Piano")));
    edInterno->setText(Text(cert("Interno")));
    edLatitudine->setText(Text(cert("CoordinateGISY")));
    edLongitudine->setText(Text(cert("CoordinateGISX")));
    edNumeroAppartamenti->setText(Text(cert("NumeroAppartamenti")));
    // Clearing and refilling move the current index; without FLoading these signals would store a
    // reason the user never chose.
    cbRichiesta->clear();
    for (const auto &m : FModel->MotivazioniFiltrate()) cbRichiesta->addItem(QString::fromUtf8(m.Descrizione), m.ID);
    // A reason that the filtered list lacks is not found, and the resulting -1 leaves the box
    // without a selection while the stored value stays. An empty reason is searched as -1 to the
    // same end.
    cbRichiesta->setCurrentIndex(cbRichiesta->findData(gen("APERichiesta").IsNullOrEmpty() ? -1 : gen("APERichiesta").AsInteger()));
    cbRichiesta->setEnabled(FModel->MotivazioneModificabile());
    edRichiesta->setText(Text(gen("APERichiestaAltro")));
    edRichiesta->setVisible(CodiceMotivazione(gen("APERichiesta")) == kCodiceMotivazioneAltro);
    rbOggetto1->setEnabled(FModel->OggettoAbilitato(0));
    rbOggetto2->setEnabled(FModel->OggettoAbilitato(1));
    rbOggetto3->setEnabled(FModel->OggettoAbilitato(2));
    // Codes other than 0 and 1 select the group button. Checking one button clears the other two,
    // since radio buttons with the same parent exclude each other.
    const int k = FModel->OggettoCorrente();
    (k == 0 ? rbOggetto1 : (k == 1 ? rbOggetto2 : rbOggetto3))->setChecked(true);
    edNumeroAppartamenti->setEnabled(k != 0);
    edCognome->setText(Text(gen("CognomeSoggettoCertificatore")));
    edNome->setText(Text(gen("NomeSoggettoCertificatore")));
    edIndirizzoCert->setText(Text(gen("IndirizzoSoggettoCertificatore")));
    edCivicoCert->setText(Text(gen("CivicoSoggettoCertificatore")));
    edComuneCert->setText(Text(gen("ComuneSoggettoCertificatore")));
    edTelefono->setText(Text(gen("TelefonoSoggettoCertificatore")));
    edEmail->setText(Text(gen("EmailSoggettoCertificatore")));
    edTitolo->setText(Text(gen("TitoloSoggettoCertificatore")));
    edOrdine->setText(Text(gen("OrdineSoggettoCertificatore")));
    const int tipo = gen("TipoSoggettoCertificatore").IsNullOrEmpty() ? 0 : gen("TipoSoggettoCertificatore").AsInteger();
    rbTipo1->setChecked(tipo == 1);
    rbTipo2->setChecked(tipo == 2);
    rbTipo4->setChecked(tipo == 4);
    // No case chosen is no declaration: showing one would look signed while
    // the export still asks for it.
    const Variant dich = cert("APEDichiarazioneIndipendenza");
    // Reads the two name editors, so they have to be filled before this point.
    memoDichiarazione->setPlainText(
        dich.IsNullOrEmpty()
            ? QString()
            : Q(TestoDichiarazioneIndipendenza(S(edNome->text()), S(edCognome->text()), dich.AsInteger())));
    edAnnoCostruzione->setText(Text(gen("AnnoCostruzione")));
    // Reverses the shift made by the handlers: code 0 is entry 1, and Null selects the blank entry
    // 0.
    const auto indice = [&](const char *n) { return cert(n).IsNullOrEmpty() ? 0 : cert(n).AsInteger() + 1; };
    cbTipologiaEdilizia->setCurrentIndex(indice("ERTipologiaEdilizia"));
    cbCaratteristicheCostruttive->setCurrentIndex(indice("ERCaratteristicheCostruttive"));
    // On an editable box setCurrentText also shows a text that its list does not contain, so
    // stored free text survives.
    for (auto [c, field] : {std::pair{cbCopertura, "TipologiaCopertura"}, std::pair{cbStruttura, "ERTipologiaEdiliziaAltro"},
                            std::pair{cbTelaio, "TipologiaTelaio"}, std::pair{cbVetro, "TipologiaVetro"},
                            std::pair{cbOmbreggiatura, "TipologiaOmbreggiatura"}})
        c->setCurrentText(Text(cert(field)));
    // Setting the text again would move the cursor to the start and drop the undo history.
    // Unchanged notes are left alone, because Fill also runs while the user is working.
    if (memoNote->toPlainText() != Text(cert("NoteCertificato"))) memoNote->setPlainText(Text(cert("NoteCertificato")));
    const bool sopralluogo = !cert("Sopralluogo").IsNullOrEmpty() && cert("Sopralluogo").AsBoolean();
    cbSopralluogo->setChecked(sopralluogo);
    {
        const int ingresso = cert("DatiIngresso").IsNullOrEmpty() ? 0 : cert("DatiIngresso").AsInteger();
        // An exclusive button that is checked ignores setChecked(false). Exclusivity is therefore
        // lifted while both are set and restored afterwards; otherwise a certification with
        // neither value would go on showing the earlier choice.
        const QSignalBlocker b1(rbProgetto), b2(rbRilievo);
        // Neither chosen: neither shown as chosen.
        rbProgetto->setAutoExclusive(false);
        rbRilievo->setAutoExclusive(false);
        rbProgetto->setChecked(ingresso == 1);
        rbRilievo->setChecked(ingresso == 2);
        rbProgetto->setAutoExclusive(true);
        rbRilievo->setAutoExclusive(true);
    }
    edDataSopralluogo->setVisible(sopralluogo && FModel->IsAPE());
    edDataSopralluogo->SetEditValue(DataMostrata(cert("DataSopralluogo")));
    const bool luce = FModel->IlluminazioneVisibile;
    lbIlluminazione->setVisible(luce);
    // The lighting row shows only where the zones' category asks for lighting.
    cbTipologiaIll->parentWidget()->setVisible(luce);
    {
        const Variant t = cert("TipologiaIll");
        // A code outside the list is not found, and max turns the -1 into 0, the blank entry.
        cbTipologiaIll->setCurrentIndex(t.IsNullOrEmpty() ? 0 : std::max(cbTipologiaIll->findData(t.AsInteger()), 0));
        edAnnoIlluminazione->setText(Text(cert("VeNetAnnoIlluminazione")));
        const Variant p = FModel->PotenzaIlluminazione;
        edPotenzaIlluminazione->setText(p.IsNullOrEmpty() ? QString() : framework::ui::FormatFixed(p.AsFloat(), 2));
    }
    const auto area = [](const Variant &v) { return v.IsNullOrEmpty() ? QString() : framework::ui::FormatFixed(v.AsFloat(), 3); };
    edSupTelaio->setText(area(FModel->SupTelaio));
    edSupVetro->setText(area(FModel->SupVetro));
    // Years and codes typed but not applied yet stay in the grids.
    if (!FImpiantiModificati) {
        const bool veneto = FModel->IsVeneto();
        GridImpianti->horizontalHeaderItem(0)->setText(veneto ? "Tipo impianto" : "Nome impianto");
        GridImpianti->setRowCount(int(FModel->GeneratoriTermici.size()));
        for (int i = 0; i < int(FModel->GeneratoriTermici.size()); ++i) {
            const TGeneratoreCertificato &g = FModel->GeneratoriTermici[i];
            const Variant potenza = FModel->PotenzaNominale(g);
            // The table owns its items and deletes the one being replaced, so filling the rows
            // again leaks nothing.
            GridImpianti->setItem(i, 0, new QTableWidgetItem(Q(g.Nome)));
            GridImpianti->setItem(i, 1, new QTableWidgetItem(Text(g.AnnoInstallazione)));
            GridImpianti->setItem(i, 2, new QTableWidgetItem(Q(g.CodiceCatasto)));
            GridImpianti->setItem(i, 3, new QTableWidgetItem(Q(FModel->VettoreUtilizzato(g))));
            GridImpianti->setItem(i, 4, new QTableWidgetItem(potenza.IsNullOrEmpty() ? QString()
                                                                                       : framework::ui::FormatFloat({false, 2, 2}, potenza.AsFloat())));
            // The year, the register code and the Veneto type are the certificate's to complete.
            for (int c : {0, 3, 4}) GridImpianti->item(i, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // SaveImpianti identifies the generator by this ID and not by its row.
            GridImpianti->item(i, 0)->setData(Qt::UserRole, g.ID);
            // Both conditions are needed for the type list. SaveImpianti in turn takes the
            // presence of the combo box as the sign that VeNetTipo is to be written.
            if (veneto && FModel->ColonnaTipoVeneto) {
                auto *tipo = new QComboBox;
                tipo->addItem(QString(), QString());
                for (const TTipoImpiantoVeneto &t : TipiImpiantoVeneto()) tipo->addItem(t.Descrizione, QString(t.ID));
                // A type missing from the list selects the blank entry. The selection is made
                // before the signal is connected, so it does not count as an edit.
                tipo->setCurrentIndex(std::max(0, tipo->findData(Q(g.VeNetTipo))));
                // A widget placed in a cell does not raise the table's cellChanged, so the combo
                // box has to set the flag itself.
                connect(tipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
                    if (FLoading || !FModel) return;
                    FImpiantiModificati = true;
                    FModel->MarkModified();
                    UpdateState();
                });
                GridImpianti->setCellWidget(i, 0, tipo);
            } else {
                GridImpianti->removeCellWidget(i, 0);
            }
        }
        FillImpiantiElettrici();
    }
    FLoading = false;
    FillGrids();
    FillPhoto();
    UpdateState();
}

// Lists the buildings that contain certified units: the certification is linked to units, and the
// tree parent of a unit is its building. The parents are matched with IN, so a building with three
// certified units still gives one row.
void TAttestatoPrestazioneEnergetica2015Form::FillEdifici()
{
    FLoading = true;
    auto q = db::NewSQLQuery(FDocument->Connection,
                             "SELECT Edifici.ID, Tree.Nome, Edifici.Sezione, Edifici.Foglio, Edifici.Particella, "
                             "Edifici.TipoCatasto FROM Edifici INNER JOIN Tree ON Edifici.ID = Tree.ID WHERE Edifici.ID IN "
                             "(SELECT Tree.ParentID FROM Tree INNER JOIN Certificazioni_Subalterni ON Tree.ID = "
                             "Certificazioni_Subalterni.SubalternoID WHERE Certificazioni_Subalterni.CertificazioneID = ?) "
                             "ORDER BY Tree.Posizione",
                             Variant(FModel->CertificationID()));
    q->Open();
    GridEdifici->setRowCount(0);
    for (q->First(); !q->Eof(); q->Next()) {
        const int r = GridEdifici->rowCount();
        GridEdifici->insertRow(r);
        auto *nome = new QTableWidgetItem(Text(q->FieldByName("Nome").Value()));
        // The ID travels hidden in the name cell; FillUnita uses it to pick the units and
        // SaveEdifici to address the record.
        nome->setData(Qt::UserRole, q->FieldByName("ID").AsInteger());
        nome->setFlags(Qt::ItemIsEnabled);
        GridEdifici->setItem(r, 0, nome);
        GridEdifici->setItem(r, 1, new QTableWidgetItem(Text(q->FieldByName("Sezione").Value())));
        GridEdifici->setItem(r, 2, new QTableWidgetItem(Text(q->FieldByName("Foglio").Value())));
        GridEdifici->setItem(r, 3, new QTableWidgetItem(Text(q->FieldByName("Particella").Value())));
        auto *tipo = new QComboBox;
        tipo->addItems({"Catasto terreni", "Catasto fabbricati"});
        const Variant tc = q->FieldByName("TipoCatasto").Value();
        // An empty value shows as 1, "Catasto fabbricati", and others are clamped to the two
        // entries, so a stored 5 also shows as 1.
        tipo->setCurrentIndex(tc.IsNullOrEmpty() ? 1 : std::clamp(tc.AsInteger(), 0, 1));
        // Connected after the index is set, so loading raises no edit and the handler needs no
        // FLoading test.
        connect(tipo, &QComboBox::currentIndexChanged, this, [this] {
            FEdificiModificati = true;
            FModel->MarkModified();
            UpdateState();
        });
        GridEdifici->setCellWidget(r, 4, tipo);
    }
    FEdificiModificati = false;
    FLoading = false;
    LoadSubalterni();
    if (GridEdifici->rowCount() > 0) GridEdifici->setCurrentCell(0, 1);
    // Selecting the first row already refills the units through the signal, but without buildings
    // no signal comes. This call then empties the units and numbers.
    FillUnita();
}

// Reads the certified units and their numbers into memory, discarding any edits held there,
// together with the list of pending deletions. Each unit gets an entry in the map even when it has
// no numbers, because looking it up creates one.
void TAttestatoPrestazioneEnergetica2015Form::LoadSubalterni()
{
    FUnita.clear();
    FSubalterni.clear();
    FSubalterniEliminati.clear();
    auto u = db::NewSQLQuery(FDocument->Connection,
                             "SELECT Tree.ID, Tree.ParentID, Tree.Nome FROM Tree INNER JOIN Certificazioni_Subalterni "
                             "ON Tree.ID = Certificazioni_Subalterni.SubalternoID "
                             "WHERE Certificazioni_Subalterni.CertificazioneID = ? ORDER BY Tree.ParentID, Tree.Posizione",
                             Variant(FModel->CertificationID()));
    u->Open();
    for (u->First(); !u->Eof(); u->Next())
        FUnita.push_back({u->FieldByName("ID").AsInteger(), db::VarToIntZero(u->FieldByName("ParentID").Value()),
                          Text(u->FieldByName("Nome").Value())});
    for (const TUnitaCertificata &unita : FUnita) {
        std::vector<TNumeroSubalterno> &numeri = FSubalterni[unita.ID];
        auto q = db::NewSQLQuery(FDocument->Connection,
                                 "SELECT ID, Subalterno FROM Subalterni_DatiCatastali WHERE ParentID = ? ORDER BY Subalterno",
                                 Variant(unita.ID));
        q->Open();
        for (q->First(); !q->Eof(); q->Next())
            numeri.push_back({q->FieldByName("ID").AsInteger(), Text(q->FieldByName("Subalterno").Value())});
    }
    FSubalterniModificati = false;
}

// Shows the units of the current building by filtering the list in memory, without a query.
// Numbers typed for other buildings are kept, since they live in FSubalterni and not in the grid.
void TAttestatoPrestazioneEnergetica2015Form::FillUnita()
{
    const int r = GridEdifici->currentRow();
    const int edificio = r >= 0 && GridEdifici->item(r, 0) ? GridEdifici->item(r, 0)->data(Qt::UserRole).toInt() : 0;
    // The flag is put back to its former value, not cleared, because this can be signalled while a
    // caller is still loading, for instance when FillEdifici empties its grid.
    const bool loading = FLoading;
    FLoading = true;
    GridUnita->setRowCount(0);
    for (const TUnitaCertificata &unita : FUnita) {
        if (unita.Edificio != edificio) continue;
        const int k = GridUnita->rowCount();
        GridUnita->insertRow(k);
        auto *nome = new QTableWidgetItem(unita.Nome);
        nome->setData(Qt::UserRole, unita.ID);
        GridUnita->setItem(k, 0, nome);
    }
    if (GridUnita->rowCount() > 0) GridUnita->setCurrentCell(0, 0);
    FLoading = loading;
    // Called directly for the case of a building without units, where selecting a row raises no
    // signal.
    FillSubalterni();
}

// Returns 0 for no selection. The item is tested too, because a row just inserted exists before
// its cell has been set.
int TAttestatoPrestazioneEnergetica2015Form::UnitaCorrente() const
{
    const int r = GridUnita->currentRow();
    return r >= 0 && GridUnita->item(r, 0) ? GridUnita->item(r, 0)->data(Qt::UserRole).toInt() : 0;
}

// Rebuilds the number grid from the list of the current unit, so grid row r is always entry r of
// that list. The handlers for editing and deleting rely on this match; sorting the grid alone
// would break it.
void TAttestatoPrestazioneEnergetica2015Form::FillSubalterni()
{
    const bool loading = FLoading;
    FLoading = true;
    const int unita = UnitaCorrente();
    GridSubalterni->setRowCount(0);
    if (unita > 0)
        for (const TNumeroSubalterno &n : FSubalterni[unita]) {
            const int k = GridSubalterni->rowCount();
            GridSubalterni->insertRow(k);
            GridSubalterni->setItem(k, 0, new QTableWidgetItem(n.Numero));
        }
    btnAggiungiSubalterno->setEnabled(unita > 0);
    btnEliminaSubalterno->setEnabled(GridSubalterni->rowCount() > 0);
    FLoading = loading;
}

// Writes the numbers of all units, not only of the one shown: deletions first, then an update for
// each number with an ID and an insert for each without. A stored number emptied by the user stays
// as a row with Null.
void TAttestatoPrestazioneEnergetica2015Form::SaveSubalterni()
{
    if (!FSubalterniModificati) return;
    db::TADOConnection &c = FDocument->Connection;
    for (int id : FSubalterniEliminati) db::ExecSQLParams(c, "DELETE FROM Subalterni_DatiCatastali WHERE ID = ?", id);
    for (const auto &[unita, numeri] : FSubalterni)
        for (const TNumeroSubalterno &n : numeri) {
            const Variant numero = n.Numero.isEmpty() ? Variant::Null() : Variant(S(n.Numero));
            if (n.ID > 0)
                db::ExecSQLParams(c, "UPDATE Subalterni_DatiCatastali SET Subalterno = ? WHERE ID = ?",
                                  Variant::Array({numero, n.ID}));
            // A row appended and left empty holds nothing to keep.
            else if (!n.Numero.isEmpty())
                db::ExecSQLParams(c, "INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, ?)",
                                  Variant::Array({unita, numero}));
        }
    // The document keeps its own dataset on this table, which does not see changes made by direct
    // SQL until it is queried again.
    if (FDocument->Subalterni_DatiCatastali.Active()) db::RequeryDataSet(FDocument->Subalterni_DatiCatastali);
    FModel->DropStandardXML();
    // The appended rows now carry their IDs.
    LoadSubalterni();
    // The reload sorts by number, so the lists may now be in another order than the rows on
    // screen, and the grid has to follow.
    FillSubalterni();
}

// Fills the electric and ventilation grids and then sets the visibility of all three plant grids.
// It reads the row count of the thermal grid, so that grid must be filled before the call. It
// expects FLoading to be set already, as Fill does, or each cell would count as an edit.
void TAttestatoPrestazioneEnergetica2015Form::FillImpiantiElettrici()
{
    const auto fill = [](QTableWidget *grid, int row, int id, const std::string &nome,
                             const Variant &anno, double potenza, bool conAnno) {
        grid->setItem(row, 0, new QTableWidgetItem(Q(nome)));
        grid->item(row, 0)->setData(Qt::UserRole, id);
        grid->setItem(row, 1, new QTableWidgetItem(Text(anno)));
        grid->setItem(row, 2, new QTableWidgetItem(framework::ui::FormatFixed(potenza, 2)));
        grid->item(row, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->item(row, 2)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // A project that keeps no year for these rows has nothing to complete.
        if (!conAnno) grid->item(row, 1)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    };
    const auto &el = FModel->GeneratoriElettrici();
    GridElettrici->setRowCount(int(el.size()));
    for (int i = 0; i < int(el.size()); ++i)
        fill(GridElettrici, i, el[i].ID, el[i].Nome, el[i].AnnoInstallazione, el[i].Potenza,
             FModel->HasAnnoElettrici());
    const auto &ve = FModel->Ventilazione();
    GridVentilazione->setRowCount(int(ve.size()));
    for (int i = 0; i < int(ve.size()); ++i)
        fill(GridVentilazione, i, ve[i].ID, ve[i].Nome, ve[i].Anno, ve[i].Potenza,
             FModel->HasAnnoVentilazione());
    // Each plant grid shows only when the certificate lists such plants.
    lbTermici->setVisible(GridImpianti->rowCount() > 0);
    GridImpianti->setVisible(GridImpianti->rowCount() > 0);
    lbElettrici->setVisible(!el.empty());
    GridElettrici->setVisible(!el.empty());
    lbVentilazione->setVisible(!ve.empty());
    GridVentilazione->setVisible(!ve.empty());
}

// Passes a drag on to the shared helper, with Apply as given and a callback that imports the
// subject and refreshes the dialog. Without a model the drop is refused. The ui:: is needed, as
// the member of the same name would be found first.
bool TAttestatoPrestazioneEnergetica2015Form::DropSoggetto(const QMimeData *Data, bool Apply)
{
    if (!FModel) return false;
    return ui::DropSoggetto(SoggettoTrascinato, Data, Apply, [this](db::TDataSet &dati) {
        FModel->ImportSubjectFromArchive(dati);
        Fill();
    });
}

// Saves the years, register codes and types typed in the plant grids. A year must be a whole
// number from 1000 to 2100 or empty: 1998 is stored, 98 brings a warning and empty becomes Null.
void TAttestatoPrestazioneEnergetica2015Form::SaveImpianti()
{
    if (!FImpiantiModificati) return;
    for (int r = 0; r < GridImpianti->rowCount(); ++r) {
        // Also serves below as the sign that a year was given: empty text leaves it false, which
        // passes the range test and stores Null.
        bool ok = false;
        const int anno = GridImpianti->item(r, 1) ? GridImpianti->item(r, 1)->text().trimmed().toInt(&ok) : 0;
        if (GridImpianti->item(r, 1) && !GridImpianti->item(r, 1)->text().trimmed().isEmpty() &&
            (!ok || anno < 1000 || anno > 2100)) {
            Warn("L'anno di installazione deve essere compreso tra 1000 e 2100");
            continue;
        }
        const QString codice = GridImpianti->item(r, 2) ? GridImpianti->item(r, 2)->text().trimmed() : QString();
        const int id = GridImpianti->item(r, 0)->data(Qt::UserRole).toInt();
        db::ExecSQLParams(FDocument->Connection,
                          "UPDATE GeneratoriTermici SET AnnoInstallazione = ?, CodiceCatasto = ? WHERE ID = ?",
                          Variant::Array({ok ? Variant(anno) : Variant::Null(),
                                          codice.isEmpty() ? Variant::Null() : Variant(S(codice)), id}));
        // The type has a statement of its own because only rows with a combo box have one to save.
        // An empty choice is stored as Null.
        const auto *tipo = qobject_cast<QComboBox *>(GridImpianti->cellWidget(r, 0));
        const std::string veneto = tipo ? S(tipo->currentData().toString()) : std::string();
        if (tipo)
            db::ExecSQLParams(FDocument->Connection, "UPDATE GeneratoriTermici SET VeNetTipo = ? WHERE ID = ?",
                              Variant::Array({veneto.empty() ? Variant::Null() : Variant(veneto), id}));
        // The model's list is brought in line with the table, since Fill rebuilds the grid from
        // that list and not from the database.
        for (TGeneratoreCertificato &g : FModel->GeneratoriTermici)
            if (g.ID == id) {
                g.AnnoInstallazione = ok ? Variant(anno) : Variant::Null();
                g.CodiceCatasto = S(codice);
                if (tipo) g.VeNetTipo = veneto;
            }
    }
    // Electric and ventilation plants follow the same rule for the year but are saved through the
    // model, which has a separate setter for each kind; the flag picks the setter.
    const auto anni = [this](QTableWidget *grid, bool ventilazione) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString t = grid->item(r, 1) ? grid->item(r, 1)->text().trimmed() : QString();
            bool ok = false;
            const int anno = t.toInt(&ok);
            if (!t.isEmpty() && (!ok || anno < 1000 || anno > 2100)) {
                Warn("L'anno di installazione deve essere compreso tra 1000 e 2100");
                continue;
            }
            const int id = grid->item(r, 0)->data(Qt::UserRole).toInt();
            const Variant valore = t.isEmpty() ? Variant::Null() : Variant(anno);
            if (ventilazione) FModel->SetAnnoVentilazione(id, valore);
            else FModel->SetAnnoElettrico(id, valore);
        }
    };
    anni(GridElettrici, false);
    anni(GridVentilazione, true);
    // Lowered only after all three grids have been read, because from here on Fill is free to
    // overwrite their cells.
    FImpiantiModificati = false;
    FModel->DropStandardXML();
}

// Saves everything that is held outside the model's buffer, not just the buildings, so callers
// need this one call before SaveData. Plants and unit numbers each test their own flag. Their
// calls must stay above the early return, which concerns the buildings alone.
void TAttestatoPrestazioneEnergetica2015Form::SaveEdifici()
{
    SaveImpianti();
    SaveSubalterni();
    if (!FEdificiModificati) return;
    for (int r = 0; r < GridEdifici->rowCount(); ++r) {
        // Cells are trimmed, and one that is empty or holds only spaces is stored as Null.
        const auto text = [&](int c) {
            const QString t = GridEdifici->item(r, c) ? GridEdifici->item(r, c)->text().trimmed() : QString();
            return t.isEmpty() ? Variant::Null() : Variant(S(t));
        };
        // The position in the list is the stored code. Without a combo box 1 is used, the same
        // default that FillEdifici shows.
        const auto *tipo = qobject_cast<QComboBox *>(GridEdifici->cellWidget(r, 4));
        db::ExecSQLParams(FDocument->Connection,
                          "UPDATE Edifici SET Sezione = ?, Foglio = ?, Particella = ?, TipoCatasto = ? WHERE ID = ?",
                          Variant::Array({text(1), text(2), text(3), tipo ? tipo->currentIndex() : 1,
                                          GridEdifici->item(r, 0)->data(Qt::UserRole).toInt()}));
    }
    FEdificiModificati = false;
    FModel->DropStandardXML();
}

void TAttestatoPrestazioneEnergetica2015Form::FillGrids()
{
    // This runs inside a refresh and also alone, after an import or a deletion, so it guards its
    // own changes and then restores the flag it found.
    const bool loading = FLoading;
    FLoading = true;
    // The cells and the measure lists are made once and then only take the
    // values: an editor open in a cell, or a list the user has open, stays
    // the view's own while the dialog shows its data again.
    const auto cell = [](QTableWidget *g, int r, int c) {
        QTableWidgetItem *it = g->item(r, c);
        if (!it) {
            it = new QTableWidgetItem;
            g->setItem(r, c, it);
        }
        return it;
    };
    // Writes one row in either grid. With per set the row gets a fixed caption in place of a name,
    // and no check box.
    const auto set = [&cell](QTableWidget *g, int r, const TRigaIntervento &row, bool per) {
        QTableWidgetItem *nome = cell(g, r, 0);
        nome->setText(per ? QString("PRESTAZIONE ENERGETICA RAGGIUNGIBILE") : Q(row.Nome));
        if (per) nome->setFlags(Qt::ItemIsEnabled);
        QTableWidgetItem *ris = cell(g, r, 1);
        // Without the editable flag the cell accepts a click on its check box but no typing.
        ris->setFlags(per ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        if (!per) ris->setCheckState(row.Ristrutturazione ? Qt::Checked : Qt::Unchecked);
        cell(g, r, 2)->setText(Text(row.TempoRitorno));
        cell(g, r, 3)->setText(Text(row.Classe));
        cell(g, r, 4)->setText(row.Prestazione.IsNullOrEmpty() ? QString()
                                                               : framework::ui::FormatFixed(row.Prestazione.AsFloat(), 1));
    };
    for (int r = 0; r < kRigheInterventi; ++r) {
        set(Grid1, r, FModel->Raccomandazioni.Righe[r], false);
        // The measure from the fixed list; a text stored from elsewhere stays as it is.
        auto *combo = qobject_cast<QComboBox *>(Grid1->cellWidget(r, 0));
        if (!combo) {
            combo = new QComboBox;
            combo->addItem(QString());
            for (int i = 1; i <= engine::kNumeroInterventi; ++i) combo->addItem(Q(engine::DescrizioneIntervento(i)));
            // The row is captured by value, so each combo box keeps writing to its own measure
            // after the loop has moved on. The entries removed and added below can change the
            // current text too, which is why FLoading is tested.
            connect(combo, &QComboBox::currentTextChanged, this, [this, r](const QString &t) {
                if (FLoading || !FModel) return;
                FModel->Raccomandazioni.Righe[r].Nome = S(t);
                FModel->RaccomandazioniModificate();
                UpdateState();
            });
            Grid1->setCellWidget(r, 0, combo);
        }
        // Only the fixed list and the row's own text.
        while (combo->count() > engine::kNumeroInterventi + 1) combo->removeItem(combo->count() - 1);
        const QString nome = Q(FModel->Raccomandazioni.Righe[r].Nome);
        // A foreign text takes the single place after the fixed entries, at index
        // kNumeroInterventi + 1; the loop above has removed the one left by an earlier fill.
        if (!nome.isEmpty() && combo->findText(nome) < 0) combo->addItem(nome);
        combo->setCurrentIndex(combo->findText(nome));
    }
    set(Grid2, 0, FModel->Raccomandazioni.PER, true);
    FLoading = loading;
}

// Takes an edited cell into the model: a row of Grid1 by its index, the row of Grid2 into PER. The
// case numbers must match the columns written in FillGrids. In the two numeric columns "12,5" is
// read as 12.5, and text that is no number becomes Null.
void TAttestatoPrestazioneEnergetica2015Form::GridChanged(int Row, int Column, bool Achievable)
{
    if (FLoading || !FModel) return;
    QTableWidget *g = Achievable ? Grid2 : Grid1;
    TRigaIntervento &r = Achievable ? FModel->Raccomandazioni.PER : FModel->Raccomandazioni.Righe[Row];
    const QTableWidgetItem *it = g->item(Row, Column);
    const QString t = it ? it->text().trimmed() : QString();
    const auto number = [&]() {
        bool ok = false;
        const double v = QString(t).replace(',', '.').toDouble(&ok);
        return ok ? Variant(v) : Variant::Null();
    };
    switch (Column) {
    case 0: r.Nome = S(t); break;
    case 1: r.Ristrutturazione = it && it->checkState() == Qt::Checked; break;
    case 2: r.TempoRitorno = number(); break;
    case 3: r.Classe = t.isEmpty() ? Variant::Null() : Variant(S(t)); break;
    case 4: r.Prestazione = number(); break;
    }
    FModel->RaccomandazioniModificate();
    UpdateState();
}

// Bytes that cannot be decoded leave the image null and count as no photo: the panel is blank and
// the delete button disabled. The proportions are kept, so a picture of 4000 by 2000 is shown as
// 160 by 80.
void TAttestatoPrestazioneEnergetica2015Form::FillPhoto()
{
    const Variant foto = FModel->Certificazioni.FieldByName("Foto").Value();
    QImage img;
    if (!foto.IsNullOrEmpty()) {
        const Bytes b = foto.AsBytes();
        img.loadFromData(b.data(), int(b.size()));
    }
    lbFoto->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    btnCancellaFoto->setEnabled(!img.isNull());
}

void TAttestatoPrestazioneEnergetica2015Form::UpdateState()
{
    if (!FModel) return;
    btnApplica->setEnabled(FModel->Modified());
    const int r = Grid1->currentRow();
    // The row is -1 with nothing selected, and the short circuit keeps that from being used as an
    // index.
    btnEliminaIntervento->setEnabled(r >= 0 && !TRaccomandazioni::IsGridRowEmpty(FModel->Raccomandazioni.Righe[r]));
    btnSvuotaPER->setEnabled(!FModel->Raccomandazioni.PERVuota());
}

void TAttestatoPrestazioneEnergetica2015Form::CaricaFoto()
{
    const QString file = QFileDialog::getOpenFileName(this, "Carica immagine", QString(), "Immagine JPEG (*.jpg *.jpeg)");
    if (file.isEmpty()) return;
    try {
        // A file that cannot be read gives a null QImage, which is passed on like any other; the
        // model reports a refusal with EWarning.
        FModel->CaricaFoto(QImage(file));
    } catch (const EWarning &e) {
        Warn(Q(e.what()));
    }
    // Done after a refusal as well, so the panel shows what is really stored.
    FillPhoto();
    UpdateState();
}

void TAttestatoPrestazioneEnergetica2015Form::CancellaFoto()
{
    if (MessageDlg("Si conferma l'eliminazione dell'immagine?", TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // Removed through SetCert, so the deletion is buffered like other edits and is lost if the
    // user closes without saving.
    SetCert("Foto", Variant::Null());
    FillPhoto();
}

// Tells the caller whether to go on. With nothing missing it returns true silently. Otherwise can,
// tested after MissingData has had it, decides: false shows the list and stops, true lets the user
// continue. Printing starts from true and the exports from false.
bool TAttestatoPrestazioneEnergetica2015Form::ConfirmMissing(bool CanContinue, bool Extended)
{
    bool can = CanContinue;
    const std::vector<std::string> list = FModel->MissingData(Extended, can);
    if (list.empty()) return true;
    const QString m = Q(TAttestatoPrestazioneEnergetica2015::MissingDataMessage(list)).replace('\r', '\n');
    if (!can) {
        Warn(m);
        return false;
    }
    return MessageDlg(m + "\nSi desidera continuare?", TMsgDlgType::Warning, QMessageBox::Yes | QMessageBox::No,
                      this) == QMessageBox::Yes;
}

// Saves before it checks, so the print works from stored data; the changes stay saved even if the
// user then declines to continue.
void TAttestatoPrestazioneEnergetica2015Form::Stampa()
{
    SaveEdifici();
    FModel->SaveData();
    if (!ConfirmMissing(true)) return;
    // The preview belongs to a document window, so the parents are climbed and the nearest one of
    // that type is taken.
    framework::ui::TDocumentFormBase *finestra = nullptr;
    for (QWidget *w = parentWidget(); w && !finestra; w = w->parentWidget())
        finestra = dynamic_cast<framework::ui::TDocumentFormBase *>(w);
    try {
        // The print module gets the XML as text and parses a copy of its own, since the model and
        // its document are destroyed with this dialog.
        std::ostringstream xml;
        FModel->GetStandardXML().SaveToStream(xml);
        // The print module receives the document but no certification ID, so the document's
        // dataset has to stand on the right record first.
        FDocument->Certificazioni.Locate("ID", FModel->CertificationID());
        std::unique_ptr<framework::TPrintBase> stampa;
        QString titolo;
        if (FModel->IsAPE()) {
            auto s = framework::TPrintBase::Create<TStampaConXML<TStampaAttestatoPrestazione>>(*FDocument, xml.str());
            // These members are set while s still has its concrete type; once moved into stampa,
            // only the base interface is left and s is empty.
            s->SupTelaio = FModel->SupTelaio;
            s->SupVetro = FModel->SupVetro;
            s->CaratteristicheCostruttive = FModel->CaratteristicheCostruttiveStampate();
            stampa = std::move(s);
            titolo = "Certificazione energetica nazionale";
        } else {
            auto s = framework::TPrintBase::Create<TStampaConXML<TStampaAttestatoQualificazione>>(*FDocument, xml.str());
            s->SupTelaio = FModel->SupTelaio;
            s->SupVetro = FModel->SupVetro;
            s->CaratteristicheCostruttive = FModel->CaratteristicheCostruttiveStampate();
            stampa = std::move(s);
            titolo = "Qualificazione energetica";
        }
        if (finestra) finestra->ShowPreview(titolo, {}, true, 1, std::move(stampa));
    } catch (const EWarning &e) {
        Warn(Q(e.what()));
        return;
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    // Reached only when no exception was caught, so a failed print leaves the dialog open.
    accept();
}

// The course shared by both exports: save, check the missing data, confirm the result, choose the
// file, write. Each refusal returns before a file is written. Scrivi does the writing and returns
// the message for success; it reports failure by throwing.
void TAttestatoPrestazioneEnergetica2015Form::Esporta(bool Esteso,
                                                    const std::function<QString(const std::string &)> &Scrivi)
{
    SaveEdifici();
    FModel->SaveData();
    UpdateState();
    if (!ConfirmMissing(false, Esteso)) return;
    if (!editor::ui::ConfermaRisultatoValido(*FDocument, this)) return;
    // A name set beforehand skips the file dialog.
    QString file = ExportFileName;
    if (file.isEmpty()) {
        QFileDialog d(this, "Esportazione XML");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilter("Formato XML (*.xml)");
        // Used when the typed name has no ending: "casa" is saved as "casa.xml".
        d.setDefaultSuffix("xml");
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
        file = d.selectedFiles().first();
    }
    QString m;
    try {
        m = Scrivi(S(file));
    } catch (const EWarning &e) {
        Warn(Q(e.what()).replace('\r', '\n'));
        return;
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    MessageDlg(m, TMsgDlgType::Information, QMessageBox::Ok, this);
}

void TAttestatoPrestazioneEnergetica2015Form::EsportaXML()
{
    Esporta(false, [this](const std::string &file) {
        FModel->EsportaXML(file, SchemaFile());
        QString m = "Esportazione XML effettuata con successo.";
        // Read after the export has run; each entry becomes a line of its own below the success
        // message.
        for (const std::string &s : FModel->OmessiXML()) m += "\n" + Q(s);
        return m;
    });
}

void TAttestatoPrestazioneEnergetica2015Form::EsportaXMLEsteso()
{
    Esporta(true, [this](const std::string &file) {
        TEsportazioneXMLCompleto esportazione;
        esportazione.SchemaFile = CompleteSchemaFile;
        // Through this callback the model puts the standard data into the exporter's document, so
        // the complete file draws on the same source as the standard one. It must be assigned
        // before Execute.
        esportazione.OnCreateDocument = [this](TEsportazioneXMLCompleto *, TXMLDocument &xml) {
            FModel->MergeStandardXML(xml);
        };
        // As in printing, Execute is not told the certification, so the dataset is placed on it
        // first.
        FDocument->Certificazioni.Locate("ID", FModel->CertificationID());
        esportazione.Execute(*FDocument, file, 0);
        return QString("Esportazione XML effettuata con successo.");
    });
}

// Returns whether the dialog may close: Yes saves, No discards the model's buffer, Cancel keeps
// the dialog open. Only the model's Modified is consulted, so edits held in the grids count
// because their handlers call MarkModified. A new grid that skipped that call would lose its edits
// without a question.
bool TAttestatoPrestazioneEnergetica2015Form::AskSave()
{
    if (!FModel || !FModel->Modified()) return true;
    const auto answer = MessageDlg("Si conferma la modifica dei dati ?", TMsgDlgType::Confirmation,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) {
        SaveEdifici();
        FModel->SaveData();
    }
    else FModel->CancelEdits();
    return true;
}

// Escape arrives here as well as the Annulla button, so both ask before closing.
void TAttestatoPrestazioneEnergetica2015Form::reject()
{
    if (AskSave()) QDialog::reject();
}

// The base version is not called, because QDialog closes through reject and would go through the
// question a second time.
void TAttestatoPrestazioneEnergetica2015Form::closeEvent(QCloseEvent *event)
{
    if (AskSave()) event->accept();
    else event->ignore();
}

// Makes the dialog available to the output command under its class name. The handler ignores a
// request without a document. A given certification is located before Execute, which receives only
// the document and the mode. The dialog lives on the stack and is gone when the handler returns,
// so a preview must not depend on it.
void RegistraAttestato2015()
{
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergetica2015Form", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        TAttestatoPrestazioneEnergetica2015Form dialog(static_cast<QWidget *>(r.Owner));
        // The output command passes 0 for the performance certificate.
        dialog.Execute(*r.Document, r.Modalita == 0 ? 1 : 0);
    });
}

} // namespace kelvo::certificates::ui
