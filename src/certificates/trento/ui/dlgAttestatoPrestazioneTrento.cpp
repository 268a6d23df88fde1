#include "dlgAttestatoPrestazioneTrento.h"

#include "certificates/trento/dmStampaAttestatoPrestazioneTrento.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "reports/ReportFormat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

namespace {

QString QTrento(const std::string &s) { return QString::fromStdString(s); }

} // namespace

TdlgAttCertificazioneTrento::TdlgAttCertificazioneTrento(QWidget *parent) : TAttestatoPrestazioneEnergeticaForm(parent)
{
    setObjectName("dlgAttCertificazioneTrento");
    setWindowTitle("Attestato di prestazione Energetica");
    resize(669, 623);
}

TdlgAttCertificazioneTrento::~TdlgAttCertificazioneTrento() = default;

std::unique_ptr<TAttestatoPrestazioneEnergetica> TdlgAttCertificazioneTrento::NuovoModello(document::TDocument &Document,
                                                                                          bool)
{
    return std::make_unique<TAttestatoPrestazioneTrento>(Document);
}

void TdlgAttCertificazioneTrento::BuildPages()
{
    auto *main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    main->addWidget(Pages);
    using O = TOrigine;

    // Dati generali
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *gi = new QGroupBox("Informazioni generali");
    auto *g1 = new QGridLayout(gi);
    int r = 0;
    edIndirizzoEdificio = new QLineEdit;
    edIndirizzoEdificio->setReadOnly(true);
    Riga(g1, r++, "Indirizzo edificio", edIndirizzoEdificio, 0, 3);
    Riga(g1, r, "Codice certificato", Campo(O::Certificazione, "CodiceCertificato"));
    edComune = new QLineEdit;
    edComune->setEnabled(false);
    Riga(g1, r++, "Comune", edComune, 2);
    edDataRilascio = new framework::ui::TqxDateEdit(this);
    Riga(g1, r++, "Data rilascio", edDataRilascio);
    CreaGrigliaCatastale(g1, r, {"Riferimenti catastali", "Foglio", "Subalterno", "Mappale", "Identificativo"},
                         {"Sezione", "Foglio", "Subalterno", "Mappale", "Identificativo"});
    GridCatastali->setColumnHidden(3, true);
    GridCatastali->setColumnHidden(4, true);
    GridCatastali->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    l1->addWidget(gi);
    auto *gn = new QGroupBox("Note");
    auto *ln = new QVBoxLayout(gn);
    ln->addWidget(Campo(O::Certificazione, "NoteCertificato", true, true));
    l1->addWidget(gn);
    l1->addStretch();
    Pages->addTab(p1, "Dati generali");

    // Proprietà
    Pages->addTab(CreaPaginaProprietari([&](QGridLayout *gp) {
                      Riga(gp, 0, "Cognome", Campo(O::Proprietario, "Cognome"));
                      Riga(gp, 0, "Nome", Campo(O::Proprietario, "Nome"), 2);
                      Riga(gp, 1, "Codice fiscale", Campo(O::Proprietario, "CodiceFiscale"));
                  }),
                  "Propriet\u00e0");

    // Edificio
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    const char *gruppi[] = {"Riscaldamento", "Acqua calda sanitaria"};
    const char *anni[] = {"AnnoInstallazioneRiscaldamento", "AnnoInstallazioneACS"};
    const char *tipi[] = {"TipologiaRiscaldamento", "TipologiaACS"};
    for (int s = 0; s < 2; ++s) {
        gbImpianti[s] = new QGroupBox(gruppi[s]);
        auto *g = new QGridLayout(gbImpianti[s]);
        Riga(g, 0, "Anno di installazione", Campo(O::Certificazione, anni[s]));
        edPotenza[s] = new QLineEdit;
        edPotenza[s]->setReadOnly(true);
        Riga(g, 0, "Potenza nominale (kW)", edPotenza[s], 2);
        edCombustibile[s] = new QLineEdit;
        edCombustibile[s]->setReadOnly(true);
        Riga(g, 1, "Combustibile", edCombustibile[s]);
        Riga(g, 1, "Tipologia", Campo(O::Certificazione, tipi[s]), 2);
        l3->addWidget(gbImpianti[s]);
    }
    auto *gfr = new QGroupBox("Fonti rinnovabili");
    auto *gf = new QGridLayout(gfr);
    Riga(gf, 0, "Anno di installazione", Campo(O::Certificazione, "AnnoInstallazioneFR"));
    Riga(gf, 0, "Tipologia", Campo(O::Certificazione, "TipologiaFR"), 2);
    l3->addWidget(gfr);
    auto *ginv = new QGroupBox("Involucro");
    auto *gv = new QGridLayout(ginv);
    Riga(gv, 0, "Tipologia edilizia", Campo(O::DatiGenerali, "TipologiaEdilizia"));
    Riga(gv, 0, "Tipologia costruttiva", Campo(O::DatiGenerali, "TipologiaCostruttiva"), 2);
    Riga(gv, 1, "Anno di costruzione", Campo(O::DatiGenerali, "AnnoCostruzione"));
    Riga(gv, 1, "Numero di appartamenti", Campo(O::Certificazione, "NumeroAppartamenti"), 2);
    Riga(gv, 2, "Descrizione intervento", Campo(O::DatiGenerali, "Descrizione", true), 0, 3);
    l3->addWidget(ginv);
    l3->addStretch();
    Pages->addTab(p3, "Edificio");

    // Soggetti
    auto *p4 = new QWidget;
    auto *l4 = new QGridLayout(p4);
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
        l4->addWidget(CreaGruppoSoggetto(s.Titolo, s.Colonna, s.Importa, s.Esporta, true), k / 2, k % 2);
        ++k;
    }
    Pages->addTab(p4, "Soggetti");

    // Soggetto certificatore
    auto *p5 = new QWidget;
    auto *l5 = new QVBoxLayout(p5);
    auto *gc = new QGroupBox("Soggetto certificatore");
    auto *fc = new QGridLayout(gc);
    r = 0;
    QWidget *cognome = Campo(O::DatiGenerali, "CognomeSoggettoCertificatore");
    QWidget *nome = Campo(O::DatiGenerali, "NomeSoggettoCertificatore");
    Riga(fc, r, "Cognome", cognome);
    Riga(fc, r++, "Nome", nome, 2);
    AccettaSoggetto(cognome, O::DatiGenerali, "CognomeSoggettoCertificatore");
    AccettaSoggetto(nome, O::DatiGenerali, "NomeSoggettoCertificatore");
    Riga(fc, r, "Indirizzo", Campo(O::DatiGenerali, "IndirizzoSoggettoCertificatore"));
    Riga(fc, r++, "Telefono", Campo(O::DatiGenerali, "TelefonoSoggettoCertificatore"), 2);
    Riga(fc, r, "Titolo", Campo(O::DatiGenerali, "TitoloSoggettoCertificatore"));
    Riga(fc, r++, "Ordine/Iscrizione", Campo(O::DatiGenerali, "OrdineSoggettoCertificatore"), 2);
    Riga(fc, r, "N. elenco", Campo(O::DatiGenerali, "NumeroSoggettoCertificatore"));
    Riga(fc, r++, "Fax", Campo(O::DatiGenerali, "FAXSoggettoCertificatore"), 2);
    Riga(fc, r, "Email", Campo(O::DatiGenerali, "EmailSoggettoCertificatore"));
    auto *hb = new QHBoxLayout;
    auto *impCert = new QPushButton("Importa");
    impCert->setToolTip("Importa certificatore da archivio utente");
    btnEsportaCertificatore = new QPushButton("Esporta");
    btnEsportaCertificatore->setToolTip("Esporta certificatore su archivio utente");
    hb->addWidget(impCert);
    hb->addWidget(btnEsportaCertificatore);
    fc->addLayout(hb, r, 3);
    connect(impCert, &QPushButton::clicked, this, [this] { ImportaSoggetto("CognomeSoggettoCertificatore"); });
    connect(btnEsportaCertificatore, &QPushButton::clicked, this,
            [this] { EsportaSoggetto("CognomeSoggettoCertificatore"); });
    l5->addWidget(gc);
    auto *gs = new QGroupBox("Sopralluoghi");
    auto *fs = new QGridLayout(gs);
    Riga(fs, 0, "1)", Campo(O::Certificazione, "Sopralluogo1"));
    Riga(fs, 0, "2)", Campo(O::Certificazione, "Sopralluogo2"), 2);
    Riga(fs, 0, "3)", Campo(O::Certificazione, "Sopralluogo3"), 4);
    l5->addWidget(gs);
    auto *gd = new QGroupBox("Dati di ingresso");
    auto *fd = new QGridLayout(gd);
    rbProgetto = new QRadioButton("Progetto energetico");
    rbRilievo = new QRadioButton("Rilievo sull'edificio");
    fd->addWidget(rbProgetto, 0, 0);
    fd->addWidget(rbRilievo, 0, 1);
    Riga(fd, 1, "Provenienza e responsabilit\u00e0", Campo(O::Certificazione, "Provenienza", true));
    l5->addWidget(gd);
    l5->addStretch();
    Pages->addTab(p5, "Soggetto certificatore");

    CreaPulsanti(main);
    connect(edDataRilascio, &framework::ui::TqxDateEdit::EditValueChanged, this, [this] {
        if (FFilling || !FModel) return;
        FModel->SetDataRilascio(edDataRilascio->EditValue());
        UpdateState();
    });
    CollegaDatiIngresso();
}

void TdlgAttCertificazioneTrento::Prepare(document::TDocument &Document)
{
    TAttestatoPrestazioneEnergeticaForm::Prepare(Document, true);
}

void TdlgAttCertificazioneTrento::Execute(document::TDocument &Document)
{
    TAttestatoPrestazioneEnergeticaForm::Execute(Document, true);
}

void TdlgAttCertificazioneTrento::Mostra()
{
    Pages->setCurrentIndex(0);
    Fill();
}

void TdlgAttCertificazioneTrento::Fill()
{
    if (!FModel) return;
    FFilling = true;
    TAttestatoPrestazioneTrento &m = *Model();
    FillLegami();
    edIndirizzoEdificio->setText(QTrento(m.IndirizzoEdificio));
    edComune->setText(QTrento(m.Comune));
    const Variant rilascio = m.Certificazioni.FieldByName("DataRilascio").Value();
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
        rb->setAutoExclusive(false);
        rb->setChecked(!ingresso.IsNullOrEmpty() && ingresso.AsInteger() == v);
        rb->setAutoExclusive(true);
    }
    FillCatastali();
    FillProprietari();
    FFilling = false;
    UpdateState();
}

void TdlgAttCertificazioneTrento::ApriAnteprima(framework::ui::TDocumentFormBase *Finestra)
{
    auto stampa = framework::TPrintBase::Create<TStampaAttestatoPrestazioneTrento>(*FDocument);
    if (Finestra)
        Finestra->ShowPreview("Stampa APE", "Certificazione energetica nazionale", {}, true, 1, std::move(stampa));
}

void RegistraAttestatoTrento()
{
    editor::RegistraDestinazioneUscita("TdlgAttCertificazioneTrento", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        TdlgAttCertificazioneTrento dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document);
    });
}

} // namespace kelvo::certificates::ui
