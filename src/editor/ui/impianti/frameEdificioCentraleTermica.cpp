#include "frameEdificioCentraleTermica.h"

#include "document/ControlMetodoCalcolo.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/CentraleTermica.h"
#include "editor/GeneratoriRegole.h"
#include "editor/ImportExport.h"
#include "editor/Distribuzione.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/CampiPagina.h"
#include "editor/ui/EditorUiLocali.h"
#include "editor/ui/impianti/frameDistribuzione.h"
#include "editor/ui/impianti/frmArchiveCentrali.h"
#include "editor/ui/impianti/frmArchiveGeneratori.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/PagineEdificio.h"
#include "engine/core/Servizi.h"
#include "framework/KelvoUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmRibbon.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/ADODB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace imp = editor::impianti;

// The plant row's changes reach the page as the named field's rule.
class TEdificioCentraleTermicaFrame::TLink : public db::TDataLink {
public:
    explicit TLink(TEdificioCentraleTermicaFrame &page) : page_(page) {}

protected:
    void ActiveChanged() override { page_.DistribuzioneCambiata(); }
    void DataSetChanged() override { page_.DistribuzioneCambiata(); }
    void DataSetScrolled(int) override { page_.DistribuzioneCambiata(); }
    void RecordChanged(db::TField *field) override
    {
        if (page_.binding_) return;
        if (field && field->FieldName() == "TipoSistema") page_.UpdateTipoSistema();
        page_.DistribuzioneCambiata();
    }
    void UpdateData() override
    {
        // The services the page shows are those of the row as it was read.
        if (db::TDataSet *ds = page_.DataSource.DataSet(); ds && ds->Active()) {
            const Variant v = ds->FieldByName("TipoSistema").OldValue();
            page_.servizi_ = v.IsNullOrEmpty() ? 0 : (v.AsInteger() & 7);
        }
    }

private:
    TEdificioCentraleTermicaFrame &page_;
};

namespace {

QWidget *SchedaVuota(const char *nome)
{
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QFormLayout *ModuloCentrale(QWidget *w)
{
    auto *f = new QFormLayout(w);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return f;
}

QCheckBox *CasellaCampo(TPageBase &page, const char *nome, const QString &testo, const std::string &campo)
{
    auto *c = new QCheckBox(testo);
    c->setObjectName(QString::fromLatin1(nome));
    if (!campo.empty()) page.Bind(c, campo);
    return c;
}

QPushButton *BottoneCentrale(const char *nome, const QString &testo)
{
    auto *b = new QPushButton(testo);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QPlainTextEdit *Memo(TPageBase &page, const std::string &campo)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(QString::fromStdString("me" + campo));
    m->setMinimumHeight(70);
    m->setMaximumHeight(110);
    m->setTabChangesFocus(true);
    page.Bind(m, campo);
    return m;
}

// A memo under its caption, with its help tip when one is given.
void AggiungiMemo(TPageBase &page, QVBoxLayout *l, const std::string &campo, const QString &caption,
                  const char *titolo = nullptr, const char *testo = nullptr)
{
    auto *m = Memo(page, campo);
    m->setMinimumWidth(520);
    l->addWidget(new QLabel(caption));
    l->addWidget(titolo ? ConUnita(m, nullptr, titolo, testo) : m);
}

QTableWidget *GrigliaCentrale(const char *nome, const QStringList &colonne)
{
    auto *g = new QTableWidget(0, int(colonne.size()));
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(colonne);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setMinimumHeight(120);
    g->setMaximumHeight(220);
    return g;
}

QTabBar *SchedeServizi(const char *nome)
{
    auto *t = new QTabBar;
    t->setObjectName(QString::fromLatin1(nome));
    t->addTab(QStringLiteral("Riscaldamento"));
    t->addTab(QStringLiteral("Acqua calda sanitaria"));
    t->addTab(QStringLiteral("Raffrescamento"));
    t->setExpanding(false);
    return t;
}

void MostraScheda(QTabWidget *t, QWidget *w, bool visibile) { t->setTabVisible(t->indexOf(w), visibile); }

// The tab a tab control shows after a layout change, as the rules say.
void ApplicaSchede(QTabBar *t, const std::array<bool, 3> &visibili, bool inModifica)
{
    const QSignalBlocker blocco(t);
    for (int i = 0; i < 3; ++i) t->setTabVisible(i, visibili[size_t(i)]);
    const int scelta = imp::SchedaDopoLayout(t->currentIndex(), visibili, inModifica);
    if (scelta >= 0) t->setCurrentIndex(scelta);
}

const char *const kTipTitoli[][3] = {
    {"Contabilizzazione2", "Dispositivi per la contabilizzazione del calore nelle singole unità",
     "Questo campo deve essere compilato solo in caso di impianti centralizzati e deve fornire le seguenti "
     "informazioni: numero di apparecchi e descrizione sintetica del dispositivo."},
    {"Evacuazione", "Condotti di evacuazione dei prodotti della combustione",
     "Devono essere fornite una descrizione e le principali caratteristiche. Inoltre deve essere indicata con quale "
     "norma è stato eseguito il dimensionamento."},
    {"Generazione", "Sistemi di generazione",
     "Inserire una descrizione del sistema di generazione impiegato. Di seguito vengono riportati alcuni "
     "esempi:\r\n• generatore di calore ad acqua calda centralizzato alimentato a metano;\r\n• complesso di "
     "cogenerazione di energia termica ed elettrica installato presso l'edificio;\r\n• sistema cogenerativo urbano o "
     "di quartiere;\r\n• pompe di calore elettriche aria-acqua per climatizzazione delle singole unità immobiliari."},
    {"IsolamentoReteDistribuzione", "Specifiche dell'isolamento termico della rete di distribuzione",
     "Devono essere inserite le seguenti informazioni: tipologia, conduttività termica e spessore."},
    {"PompaCircolazione", "Specifiche della pompa di circolazione",
     "Devono essere inserite le seguenti informazioni: portata, prevalenza, velocità, pressione e assorbimenti "
     "elettrici."},
    {"RegolazioneAutomatica", "Dispositivi per la regolazione automatica della temperatura ambiente nei singoli locali",
     "Riportare in questo campo il numero di apparecchi ed una descrizione sintetica dei dispositivi per la "
     "regolazione automatica della temperatura."},
    {"Regolatori", "Regolatori climatici delle singole zone o unità immobiliari",
     "Inserire in questo campo una descrizione delle centraline di termoregolazione programmabile installate. I dati "
     "da riportare sono: numero di apparecchi, descrizione sintetica delle funzioni e numero di livelli di "
     "programmazione della temperatura nelle 24 ore."},
    {"RegolazioneClimatica", "Sistema di regolazione climatica in centrale termica",
     "Questo campo deve essere compilato solamente in presenza di impianti centralizzati. I dati da inserire sono: "
     "descrizione della centralina climatica e delle principali funzioni, numero di livelli di programmazione della "
     "temperatura nelle 24 ore, organi di attenuazione e descrizione delle principali funzioni degli stessi."},
    {"Terminali", "Terminali di erogazione dell'energia termica",
     "Devono essere inserite le seguenti informazioni: numero di apparecchi (quando applicabile), tipo dei terminali e "
     "potenza termica nominale (quando applicabile)."},
    {"Termoregolazione", "Sistemi di termoregolazione",
     "Inserire una descrizione dei sistemi di termoregolazioni impiegati. Si riportano alcuni esempi:\r\n• gruppo di "
     "termoregolazione in centrale termica, pilotato dalla temperatura esterna ed operante sulla temperatura "
     "dell'acqua in uscita dal generatore di calore, il gruppo è dotato di programmatore che consente la regolazione "
     "delle temperatura ambiente su due livelli nell'arco delle 24 ore;\r\n• sistema di termoregolazione di una "
     "singola unità immobiliare, pilotato dalla temperatura media rilevata da 3 sonde di temperatura poste in 3 "
     "ambienti diversi, il sistema è dotato di programmatore che consente l'accensione e lo spegnimento automatico "
     "sino a 14 volte nell'arco di una settimana e la regolazione delle temperatura media degli ambienti su 2 livelli "
     "nell'arco delle 24 ore;\r\n• valvole termostatiche da radiatore pilotate da sensore termico inserito nella "
     "testa dell'apparecchio."},
    {"Distribuzione", "Sistemi di distribuzione del vettore termico",
     "Inserire una descrizione del sistema di distribuzione del fluido termovettore. Alcuni esempi: \r\n• "
     "distribuzione orizzontale monotubo con corpi scaldanti in serie;\r\n• impianto dotato di collettori complanari "
     "con tubazioni di andata e ritorno per ogni singolo corpo scaldante;\r\n• impianti a circolazione forzata con "
     "distribuzione a colonne montanti.\r\n\r\nNel caso di sostituzione del generatore di calore di impianto "
     "centralizzato è necessario verificare la corretta equilibratura del sistema di distribuzione. Eventuali "
     "squilibri devono essere corretti installando un sistema di contabilizzazione del calore che deve essere "
     "descritto nell'apposito campo."},
};

const char *const *Tip(const std::string &campo)
{
    for (const auto &t : kTipTitoli)
        if (campo == t[0]) return t;
    return nullptr;
}

void MemoConTip(TPageBase &page, QVBoxLayout *l, const std::string &campo, const QString &caption)
{
    const char *const *t = Tip(campo);
    AggiungiMemo(page, l, campo, caption, t ? t[1] : nullptr, t ? t[2] : nullptr);
}

} // namespace

TEdificioCentraleTermicaFrame::TEdificioCentraleTermicaFrame(QWidget *owner)
    : TPageBase(owner), link_(std::make_unique<TLink>(*this))
{
    setObjectName(QStringLiteral("EdificioCentraleTermicaFrame"));
    document_ = DocumentoDellaPagina(owner);
    Chiedi = [this](const std::string &t) {
        return MessageDlg(QString::fromStdString(t), TMsgDlgType::Warning, QMessageBox::Yes | QMessageBox::No, this) ==
               QMessageBox::Yes;
    };
    Costruisci();
    link_->SetDataSource(&DataSource);
}

TEdificioCentraleTermicaFrame::~TEdificioCentraleTermicaFrame() { link_->SetDataSource(nullptr); }

void TEdificioCentraleTermicaFrame::Costruisci()
{
    auto *top = new QVBoxLayout(Content());
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    top->addWidget(PageControl1);

    // --- "Dati generali"
    tabDatiGenerali = SchedaVuota("tabDatiGenerali");
    auto *vg = new QVBoxLayout(tabDatiGenerali);
    auto *testa = new QWidget;
    auto *fg = ModuloCentrale(testa);
    fg->setContentsMargins(0, 0, 0, 0);
    cbTipoSistema = new QComboBox;
    cbTipoSistema->setObjectName(QStringLiteral("cbTipoSistema"));
    for (const auto &[id, testo] : imp::RiempiTipiSistema()) cbTipoSistema->addItem(QString::fromStdString(testo), id);
    Bind(cbTipoSistema, "TipoSistema");
    fg->addRow(QStringLiteral("Tipo sistema:"), cbTipoSistema);
    cbTipoImpianto = Scelta("cbTipoImpianto", {{0, "Impianto autonomo"}, {1, "Impianto centralizzato"}});
    Bind(cbTipoImpianto, "TipoImpianto");
    lblTipoImpianto = new QLabel(QStringLiteral("Tipo impianto per il riscaldamento:"));
    fg->addRow(lblTipoImpianto, cbTipoImpianto);
    cbTipoFunzionamento = Scelta("cbTipoFunzionamento",
                                 {{0, "Circolazione permanente in caldaia"},
                                  {1, "Interruzione della circolazione in caldaia a temperatura raggiunta"}});
    Bind(cbTipoFunzionamento, "TipoFunzionamento");
    lblTipoFunzionamento = new QLabel(QStringLiteral("Tipo di funzionamento:"));
    fg->addRow(lblTipoFunzionamento, cbTipoFunzionamento);
    vg->addWidget(testa);
    cbEquilibratura = CasellaCampo(*this, "cbEquilibratura",
                                   QStringLiteral("Verificata la corretta equilibratura del sistema di distribuzione"), "");
    vg->addWidget(cbEquilibratura);
    cbContabilizzazione = CasellaCampo(*this, "cbContabilizzazione",
                                       QStringLiteral("Regolazione e contabilizzazione del calore"), "EsisteContabilizzazione");
    cbContabilizzazioneDiretta = CasellaCampo(*this, "cbContabilizzazioneDiretta",
                                              QStringLiteral("Contabilizzazione diretta del calore"), "ContabilizzazioneDiretta");
    cbContabilizzazioneFreddo =
        CasellaCampo(*this, "cbContabilizzazioneFreddo", QStringLiteral("Regolazione e contabilizzazione del freddo"),
                     "EsisteContabilizzazioneFreddo");
    cbContabilizzazioneDirettaFreddo =
        CasellaCampo(*this, "cbContabilizzazioneDirettaFreddo", QStringLiteral("Contabilizzazione diretta del freddo"),
                     "ContabilizzazioneDirettaFreddo");
    cbContabilizzazioneACS = CasellaCampo(*this, "cbContabilizzazioneACS",
                                          QStringLiteral("Regolazione e contabilizzazione dell'ACS"),
                                          "EsisteContabilizzazioneACS");
    cbContabilizzazioneDirettaACS = CasellaCampo(*this, "cbContabilizzazioneDirettaACS",
                                                 QStringLiteral("Contabilizzazione diretta dell'ACS"),
                                                 "ContabilizzazioneDirettaACS");
    for (auto [a, b] : {std::pair{cbContabilizzazione, cbContabilizzazioneDiretta},
                        std::pair{cbContabilizzazioneFreddo, cbContabilizzazioneDirettaFreddo},
                        std::pair{cbContabilizzazioneACS, cbContabilizzazioneDirettaACS}}) {
        auto *riga = new QHBoxLayout;
        riga->addWidget(a);
        riga->addSpacing(24);
        riga->addWidget(b);
        riga->addStretch();
        vg->addLayout(riga);
    }
    pcGeneratori = new QStackedWidget;
    pcGeneratori->setObjectName(QStringLiteral("pcGeneratori"));
    tabGeneratori = new QWidget;
    auto *vgen = new QVBoxLayout(tabGeneratori);
    vgen->setContentsMargins(0, 0, 0, 0);
    vgen->addWidget(new QLabel(QStringLiteral("Generatori della centrale termica")));
    GridGeneratori = GrigliaCentrale("GridGeneratori", {QStringLiteral("Generatore"), QStringLiteral("Tipologia")});
    GridGeneratori->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridGeneratori->setColumnWidth(0, 300);
    vgen->addWidget(GridGeneratori);
    pcGeneratori->addWidget(tabGeneratori);
    tabNessunGeneratore = new QWidget;
    auto *vnes = new QVBoxLayout(tabNessunGeneratore);
    vnes->setContentsMargins(0, 0, 0, 0);
    vnes->addWidget(new QLabel(QStringLiteral("Nessun generatore definito")));
    auto *hb = new QHBoxLayout;
    btnNuovoGeneratore = BottoneCentrale("btnNuovoGeneratore", QStringLiteral("Nuovo generatore"));
    btnImportaGeneratore = BottoneCentrale("btnImportaGeneratore", QStringLiteral("Importa generatore"));
    hb->addWidget(btnNuovoGeneratore);
    hb->addWidget(btnImportaGeneratore);
    hb->addStretch();
    vnes->addLayout(hb);
    vnes->addStretch();
    pcGeneratori->addWidget(tabNessunGeneratore);
    vg->addWidget(pcGeneratori);
    vg->addWidget(new QLabel(QStringLiteral("Zone termiche servite per il riscaldamento")));
    GridZone = GrigliaCentrale("GridZone", {QStringLiteral("Zona"), QStringLiteral("Millesimi")});
    GridZone->setColumnWidth(0, 300);
    vg->addWidget(GridZone);
    lblSommaMillesimi = new QLabel;
    lblSommaMillesimi->setObjectName(QStringLiteral("lblSommaMillesimi"));
    lblSommaMillesimi->setAlignment(Qt::AlignRight);
    vg->addWidget(lblSommaMillesimi);
    vg->addStretch();
    PageControl1->addTab(tabDatiGenerali, QStringLiteral("Dati generali"));

    // --- "Distribuzione primaria"
    tabDistribuzione = SchedaVuota("tabDistribuzione");
    auto *vd = new QVBoxLayout(tabDistribuzione);
    tcDistribuzione = SchedeServizi("tcDistribuzione");
    vd->addWidget(tcDistribuzione);
    cbDistribuzioneRaffComeRisc = CasellaCampo(*this, "cbDistribuzioneRaffComeRisc",
                                               QStringLiteral("Come distribuzione riscaldamento"), "DistribuzioneRaffComeRisc");
    vd->addWidget(cbDistribuzioneRaffComeRisc);
    FrameDistr = new TDistribuzioneFrame(this);
    FrameDistr->setObjectName(QStringLiteral("FrameDistr"));
    FrameDistr->setFrameShape(QFrame::NoFrame);
    vd->addWidget(FrameDistr, 1);
    PageControl1->addTab(tabDistribuzione, QStringLiteral("Distribuzione primaria"));

    // --- "UTA"
    tabUTA = SchedaVuota("tabUTA");
    auto *vu = new QVBoxLayout(tabUTA);
    cbUTA = CasellaCampo(*this, "cbUTA", QStringLiteral("Unità trattamento aria presente"), "UTAPresente");
    vu->addWidget(cbUTA);
    pnlUTA = new QWidget;
    pnlUTA->setObjectName(QStringLiteral("pnlUTA"));
    auto *vpu = new QVBoxLayout(pnlUTA);
    vpu->setContentsMargins(0, 0, 0, 0);
    // The controls carry the names the data checks point at.
    auto nome = [](QWidget *w, const char *n) {
        w->setObjectName(QString::fromLatin1(n));
        return w;
    };
    auto ventilatore = [this, nome](const QString &titolo, const std::string &portata, const std::string &potenza,
                                    const char *nomePotenza) {
        auto *g = new QGroupBox(titolo);
        auto *f = ModuloCentrale(g);
        f->addRow(QStringLiteral("Portata nominale"),
                  ConUnita(nome(CampoNumero(*this, portata, QStringLiteral(",0.00"), 0.0), ("ed" + portata).c_str()),
                           "m³/h"));
        f->addRow(QStringLiteral("Potenza elettrica"),
                  ConUnita(nome(CampoNumero(*this, potenza, QStringLiteral(",0"), 0.0), nomePotenza), "W"));
        return g;
    };
    vpu->addWidget(ventilatore(QStringLiteral("Ventilatore di ripresa"), "PortataNomRipresa", "AssorbimentoEleRipresa",
                               "edAssorbEleRipresa"));
    vpu->addWidget(ventilatore(QStringLiteral("Ventilatore di mandata"), "PortataNomMandata", "AssorbimentoEleMandata",
                               "edAssorbEleMandata"));
    // A unit may recover heat with or without a heating coil.
    auto *gr = new QGroupBox(QStringLiteral("Recuperatore di calore"));
    auto *fr = ModuloCentrale(gr);
    fr->addRow(QStringLiteral("Portata nominale"),
               ConUnita(nome(CampoNumero(*this, "PortataNomRecuperatore", QStringLiteral(",0.00"), 0.0),
                             "edPortataNomRecuperatore"),
                        "m³/h"));
    fr->addRow(QStringLiteral("Efficienza nominale"),
               ConUnita(nome(CampoNumero(*this, "EfficienzaNomRecuperatore", QStringLiteral(",0.0"), 0.0, 100.0),
                             "edEfficienzaNomRecuperatore"),
                        "%"));
    vpu->addWidget(gr);
    cbBatteriaRisc = CasellaCampo(*this, "cbBatteriaRisc", QStringLiteral("Batteria di riscaldamento"), "BatteriaRisc");
    vpu->addWidget(cbBatteriaRisc);
    pnlBatteria = new QWidget;
    pnlBatteria->setObjectName(QStringLiteral("pnlBatteria"));
    auto *vb = new QVBoxLayout(pnlBatteria);
    vb->setContentsMargins(0, 0, 0, 0);
    auto *fb = ModuloCentrale(nullptr);
    edTfBatteriaRisc = CampoNumero(*this, "TfBatteriaRisc", QStringLiteral(",0.0"));
    edTfBatteriaRisc->setObjectName(QStringLiteral("edTfBatteriaRisc"));
    // Water that heats air is above 0 °C and below boiling.
    edTfBatteriaRisc->CheckValue = [](double v) {
        return v > 0 && v <= 100 ? std::string()
                                 : std::string("La temperatura di mandata della batteria deve essere maggiore di "
                                               "0 °C e non superiore a 100 °C.");
    };
    lblTfBatteriaRisc = new QLabel(QStringLiteral("Se vuota: la temperatura di mandata della distribuzione primaria"));
    lblTfBatteriaRisc->setObjectName(QStringLiteral("lblTfBatteriaRisc"));
    fb->addRow(QStringLiteral("Temperatura di mandata della batteria"),
               RigaCampo(edTfBatteriaRisc, QStringLiteral("°C"), lblTfBatteriaRisc));
    vb->addLayout(fb);
    cbBatteriaRiscUmi = CasellaCampo(*this, "cbBatteriaRiscUmi",
                                     QStringLiteral("La batteria di riscaldamento effettua anche l'umidificazione"),
                                     "BatteriaRiscUmi");
    vb->addWidget(cbBatteriaRiscUmi);
    vpu->addWidget(pnlBatteria);
    vu->addWidget(pnlUTA);
    vu->addStretch();
    PageControl1->addTab(tabUTA, QStringLiteral("UTA"));

    // --- "Distribuzione secondaria"
    tabDistribuzioneSecondaria = SchedaVuota("tabDistribuzioneSecondaria");
    auto *vs = new QVBoxLayout(tabDistribuzioneSecondaria);
    cbDistribuzioneSec = CasellaCampo(*this, "cbDistribuzioneSec", QStringLiteral("Distribuzione secondaria presente"),
                                      "DistribuzioneSecondaria");
    vs->addWidget(cbDistribuzioneSec);
    pnlDistribuzioneSec = new QWidget;
    pnlDistribuzioneSec->setObjectName(QStringLiteral("pnlDistribuzioneSec"));
    auto *vps = new QVBoxLayout(pnlDistribuzioneSec);
    vps->setContentsMargins(0, 0, 0, 0);
    // The secondary tabs follow the primary ones: their headers are not shown.
    tcDistribuzioneSec = SchedeServizi("tcDistribuzioneSec");
    tcDistribuzioneSec->hide();
    vps->addWidget(tcDistribuzioneSec);
    ViewDistribuzioneSec = GrigliaCentrale("ViewDistribuzioneSec", {QStringLiteral("Nome"), QStringLiteral("Fluido")});
    ViewDistribuzioneSec->setColumnWidth(0, 300);
    vps->addWidget(ViewDistribuzioneSec);
    auto *hs = new QHBoxLayout;
    btnNuovaDistrSec = BottoneCentrale("btnNuovaDistrSec", QStringLiteral("Nuova distribuzione"));
    btnEliminaDistrSec = BottoneCentrale("btnEliminaDistrSec", QStringLiteral("Elimina distribuzione"));
    hs->addWidget(btnNuovaDistrSec);
    hs->addWidget(btnEliminaDistrSec);
    hs->addStretch();
    vps->addLayout(hs);
    FrameDistrSec = new TDistribuzioneFrame(this, true);
    FrameDistrSec->setObjectName(QStringLiteral("FrameDistrSec"));
    FrameDistrSec->setFrameShape(QFrame::NoFrame);
    vps->addWidget(FrameDistrSec, 20);
    vps->addStretch(1);
    vs->addWidget(pnlDistribuzioneSec, 20);
    // Without the panel the check box stays at the top.
    vs->addStretch(1);
    PageControl1->addTab(tabDistribuzioneSecondaria, QStringLiteral("Distribuzione secondaria"));

    // --- "Centrali elettriche"
    tabCentraliElettriche = SchedaVuota("tabCentraliElettriche");
    auto *fe = ModuloCentrale(tabCentraliElettriche);
    edCentraleElettrica = new QLineEdit;
    edCentraleElettrica->setObjectName(QStringLiteral("edCentraleElettrica"));
    framework::ui::SetReadOnlyByRule(edCentraleElettrica);
    edCentraleElettrica->setMinimumWidth(280);
    btnImportaCentraleElettrica = BottoneCentrale("btnImportaCentraleElettrica", QStringLiteral("..."));
    btnClearCentraleElettrica = BottoneCentrale("btnClearCentraleElettrica", QStringLiteral("X"));
    btnClearCentraleElettrica->setToolTip(QStringLiteral("Rimuovi il collegamento alla centrale elettrica"));
    auto *rigaCE = ConUnita(edCentraleElettrica, nullptr, "Centrale elettrica",
                            "Inserire l'eventuale centrale elettrica collegato alla presente centrale termica per la "
                            "copertura del fabbisogno di energia elettrica");
    auto *hce = qobject_cast<QHBoxLayout *>(rigaCE->layout());
    hce->insertWidget(1, btnImportaCentraleElettrica);
    hce->insertWidget(2, btnClearCentraleElettrica);
    fe->addRow(QStringLiteral("Centrale elettrica"), rigaCE);
    PageControl1->addTab(tabCentraliElettriche, QStringLiteral("Centrali elettriche"));

    // --- the descriptive texts
    tabDescrizione = SchedaVuota("tabDescrizione");
    auto *vde = new QVBoxLayout(tabDescrizione);
    pnlDescrizioneRiscaldamento = new QWidget;
    pnlDescrizioneRiscaldamento->setObjectName(QStringLiteral("pnlDescrizioneRiscaldamento"));
    auto *vdr = new QVBoxLayout(pnlDescrizioneRiscaldamento);
    vdr->setContentsMargins(0, 0, 0, 0);
    MemoConTip(*this, vdr, "Generazione", QStringLiteral("Sistemi di generazione"));
    MemoConTip(*this, vdr, "Termoregolazione", QStringLiteral("Sistemi di termoregolazione"));
    MemoConTip(*this, vdr, "Contabilizzazione", QStringLiteral("Sistemi di contabilizzazione dell'energia termica"));
    MemoConTip(*this, vdr, "Distribuzione", QStringLiteral("Sistemi di distribuzione del vettore termico"));
    MemoConTip(*this, vdr, "Ventilazione", QStringLiteral("Sistemi di ventilazione forzata"));
    MemoConTip(*this, vdr, "Accumulo", QStringLiteral("Sistemi di accumulo termico"));
    vde->addWidget(pnlDescrizioneRiscaldamento);
    pnlDescrizioneACS = new QWidget;
    pnlDescrizioneACS->setObjectName(QStringLiteral("pnlDescrizioneACS"));
    auto *vda = new QVBoxLayout(pnlDescrizioneACS);
    vda->setContentsMargins(0, 0, 0, 0);
    MemoConTip(*this, vda, "ProduzioneAcqua",
               QStringLiteral("Sistemi di produzione e di distribuzione dell'acqua calda sanitaria"));
    vde->addWidget(pnlDescrizioneACS);
    vde->addStretch();
    PageControl1->addTab(tabDescrizione, QStringLiteral("Descrizione impianto"));

    tabRegolazione = SchedaVuota("tabRegolazione");
    auto *vre = new QVBoxLayout(tabRegolazione);
    pnlRegolazioneCentrale = new QWidget;
    pnlRegolazioneCentrale->setObjectName(QStringLiteral("pnlRegolazioneCentrale"));
    auto *vrc = new QVBoxLayout(pnlRegolazioneCentrale);
    vrc->setContentsMargins(0, 0, 0, 0);
    MemoConTip(*this, vrc, "RegolazioneClimatica", QStringLiteral("Sistema di regolazione climatica in centrale termica"));
    MemoConTip(*this, vrc, "Telegestione", QStringLiteral("Sistemi di telegestione"));
    vre->addWidget(pnlRegolazioneCentrale);
    MemoConTip(*this, vre, "RegolazioneAutomatica",
               QStringLiteral("Dispositivi per la regolazione automatica della temperatura ambiente nei singoli locali"));
    MemoConTip(*this, vre, "Regolatori", QStringLiteral("Regolatori climatici delle singole zone o unità immobiliari"));
    vre->addStretch();
    PageControl1->addTab(tabRegolazione, QStringLiteral("Sistemi di regolazione"));

    tabDescrizione2 = SchedaVuota("tabDescrizione2");
    auto *vd2 = new QVBoxLayout(tabDescrizione2);
    MemoConTip(*this, vd2, "Distribuzione", QStringLiteral("Sistemi di distribuzione del vettore termico"));
    MemoConTip(*this, vd2, "Regolatori", QStringLiteral("Regolatori climatici delle singole zone o unità immobiliari"));
    pnlDescrizioneLibera = new QWidget;
    pnlDescrizioneLibera->setObjectName(QStringLiteral("pnlDescrizioneLibera"));
    auto *vdl = new QVBoxLayout(pnlDescrizioneLibera);
    vdl->setContentsMargins(0, 0, 0, 0);
    MemoConTip(*this, vdl, "DescrizioneImpianto", QStringLiteral("Descrizione dell'impianto"));
    vd2->addWidget(pnlDescrizioneLibera);
    vd2->addStretch();
    PageControl1->addTab(tabDescrizione2, QStringLiteral("Descrizione impianto"));

    tabAltriDati = SchedaVuota("tabAltriDati");
    auto *vad = new QVBoxLayout(tabAltriDati);
    MemoConTip(*this, vad, "Contabilizzazione2",
               QStringLiteral("Dispositivi per la contabilizzazione del calore nelle singole unità"));
    MemoConTip(*this, vad, "Terminali", QStringLiteral("Terminali di erogazione dell'energia termica"));
    MemoConTip(*this, vad, "Evacuazione", QStringLiteral("Condotti di evacuazione dei prodotti della combustione"));
    MemoConTip(*this, vad, "TrattamentoAcqua", QStringLiteral("Sistemi di trattamento dell'acqua"));
    MemoConTip(*this, vad, "IsolamentoReteDistribuzione",
               QStringLiteral("Specifiche dell'isolamento termico della rete di distribuzione"));
    MemoConTip(*this, vad, "PompaCircolazione", QStringLiteral("Specifiche della pompa di circolazione"));
    auto *durezza = new QLineEdit;
    durezza->setObjectName(QStringLiteral("edDurezza"));
    durezza->setMaximumWidth(200);
    Bind(durezza, "Durezza");
    auto *fd = new QFormLayout;
    fd->addRow(QStringLiteral("Durezza dell'acqua di alimentazione (impianti di almeno 350 kW)"),
               ConUnita(durezza, "°F"));
    vad->addLayout(fd);
    pnlMotivazione = new QWidget;
    pnlMotivazione->setObjectName(QStringLiteral("pnlMotivazione"));
    auto *vm = new QVBoxLayout(pnlMotivazione);
    vm->setContentsMargins(0, 0, 0, 0);
    AggiungiMemo(*this, vm, "MotivazioneIncrementoPn",
                 QStringLiteral("Motivazione incremento di potenza nominale del nuovo generatore rispetto a quello "
                                "sostituito"));
    vad->addWidget(pnlMotivazione);
    vad->addStretch();
    PageControl1->addTab(tabAltriDati, QStringLiteral("Altri dati impianto"));

    // --- handlers
    auto azione = [this](auto *sender, auto signal, void (TEdificioCentraleTermicaFrame::*f)()) {
        connect(sender, signal, this, [this, f] {
            if (binding_) return;
            GuardAction([this, f] { (this->*f)(); }, this);
        });
    };
    azione(cbContabilizzazione, &QCheckBox::clicked, &TEdificioCentraleTermicaFrame::cbContabilizzazioneClick);
    azione(cbContabilizzazioneFreddo, &QCheckBox::clicked, &TEdificioCentraleTermicaFrame::UpdateContabilizzazioneDiretta);
    azione(cbContabilizzazioneACS, &QCheckBox::clicked, &TEdificioCentraleTermicaFrame::UpdateContabilizzazioneDiretta);
    azione(btnNuovoGeneratore, &QPushButton::clicked, &TEdificioCentraleTermicaFrame::btnNuovoGeneratoreClick);
    azione(btnImportaGeneratore, &QPushButton::clicked, &TEdificioCentraleTermicaFrame::btnImportaGeneratoreClick);
    azione(btnNuovaDistrSec, &QPushButton::clicked, &TEdificioCentraleTermicaFrame::btnNuovaDistrSecClick);
    azione(btnEliminaDistrSec, &QPushButton::clicked, &TEdificioCentraleTermicaFrame::btnEliminaDistrSecClick);
    azione(btnImportaCentraleElettrica, &QPushButton::clicked,
           &TEdificioCentraleTermicaFrame::btnImportaCentraleElettricaClick);
    azione(btnClearCentraleElettrica, &QPushButton::clicked,
           &TEdificioCentraleTermicaFrame::btnClearCentraleElettricaClick);
    azione(PageControl1, &QTabWidget::currentChanged, &TEdificioCentraleTermicaFrame::PageControl1Change);
    azione(FrameDistr->cbMetodoCalcoloDistribuzione, qOverload<int>(&QComboBox::activated),
           &TEdificioCentraleTermicaFrame::UpdateRaffComeRisc);
    connect(tcDistribuzione, &QTabBar::tabBarClicked, this, [this](int indice) {
        if (binding_ || indice == tcDistribuzione->currentIndex()) return;
        GuardAction(
            [this, indice] {
                if (tcDistribuzioneChanging()) tcDistribuzione->setCurrentIndex(indice);
            },
            this);
    });
    connect(tcDistribuzione, &QTabBar::currentChanged, this, [this] {
        if (binding_) return;
        GuardAction(
            [this] {
                tcDistribuzioneChange();
                // The secondary rows are opened when their tab comes into view.
                const QSignalBlocker blocco(tcDistribuzioneSec);
                tcDistribuzioneSec->setCurrentIndex(tcDistribuzione->currentIndex());
            },
            this);
    });
    connect(tcDistribuzioneSec, &QTabBar::currentChanged, this, [this] {
        if (binding_) return;
        GuardAction([this] { tcDistribuzioneSecChange(); }, this);
    });
    connect(ViewDistribuzioneSec, &QTableWidget::currentCellChanged, this, [this](int riga, int, int prima, int) {
        if (binding_ || switching_ || riempiendo_ || riga == prima) return;
        GuardAction([this] { ViewDistribuzioneSecFocusedRecordChanged(); }, this);
    });
    connect(ViewDistribuzioneSec, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (riempiendo_ || item->column() != 0) return;
        const int id = item->data(Qt::UserRole).toInt();
        const std::string nome = item->text().trimmed().toStdString();
        GuardAction(
            [this, id, nome] {
                db::TDataSet &d = document_->DistribuzioneCentrale;
                if (!d.Locate("ID", Variant(id))) return;
                if (d.State() == db::dsBrowse) d.Edit();
                d.FieldByName("Nome").SetValue(Variant(nome));
                d.Post();
            },
            this);
    });
    connect(GridZone, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (riempiendo_ || item->column() != 1) return;
        const int riga = item->row();
        const QString testo = item->text();
        // The grid is refilled after the write: not while it is still changing the item.
        QMetaObject::invokeMethod(
            this, [this, riga, testo] { GuardAction([this, riga, testo] { ScriviMillesimi(riga, testo); }, this); },
            Qt::QueuedConnection);
    });
}

int TEdificioCentraleTermicaFrame::IDCentrale() const
{
    const Variant id = Campo("ID");
    return id.IsNullOrEmpty() ? 0 : id.AsInteger();
}

void TEdificioCentraleTermicaFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    binding_ = true;
    try {
        TPageBase::BindData(dataSets, editable);
        db::TDataSet *ds = DataSource.DataSet();
        // Shown by the plants picker: the document's plant follows the row.
        if (document_ && ds && ds != &document_->CentraliTermiche && ds->Active() && !ds->IsEmpty())
            document_->CentraliTermiche.Locate("ID", ds->FieldByName("ID").Value());
        switching_ = true;
        UpdateTipoSistema();
        PageControl1->setCurrentIndex(0);
        switching_ = false;
        tcDistribuzioneChange();
        if (document_) {
            FrameDistr->BindDistribuzione(&document_->DistribuzioneCentrale, &document_->CentraliTermiche, nullptr,
                                          editable);
            FrameDistrSec->BindDistribuzione(&document_->DistribuzioneCentrale, &document_->CentraliTermiche, nullptr,
                                             editable);
        }
        cbTipoSistema->setEnabled(false);
        for (QPushButton *b : {btnNuovoGeneratore, btnImportaGeneratore, btnImportaCentraleElettrica, btnNuovaDistrSec})
            b->setEnabled(editable);
        GridZone->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
        ViewDistribuzioneSec->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                                       : QAbstractItemView::NoEditTriggers);
    } catch (...) {
        binding_ = false;
        switching_ = false;
        throw;
    }
    binding_ = false;
    DistribuzioneCambiata();
}

void TEdificioCentraleTermicaFrame::UpdateTipoSistema()
{
    const Variant tipo = Campo("TipoSistema");
    servizi_ = tipo.IsNullOrEmpty() ? 0 : (tipo.AsInteger() & 7);
    const imp::TServiziCentrale s = imp::IntegerToServizi(tipo);
    bool contabilizzazione = false, dm2015 = false;
    if (document_) {
        contabilizzazione = document_->ControlMetodoCalcolo().IsContabilizzazioneApplicabile(
            engine::TUNIServizi::FromBits(uint32_t(servizi_)));
        dm2015 = document_->NewEngine()->IsDM2015();
    }
    const imp::TLayoutServizi l = imp::LayoutServizi(s, contabilizzazione, dm2015);
    lblTipoImpianto->setVisible(l.TipoImpianto);
    cbTipoImpianto->setVisible(l.TipoImpianto);
    lblTipoImpianto->setText(QString::fromStdString(l.EtichettaTipoImpianto));
    cbContabilizzazione->setVisible(l.ContabilizzazioneCalore);
    cbContabilizzazioneFreddo->setVisible(l.ContabilizzazioneFreddo);
    cbContabilizzazioneACS->setVisible(l.ContabilizzazioneACS);
    UpdateContabilizzazioneDiretta();
    pnlDescrizioneRiscaldamento->setVisible(l.DescrizioneRiscaldamento);
    pnlDescrizioneACS->setVisible(l.DescrizioneACS);
    const bool prima = binding_;
    binding_ = true;
    ApplicaSchede(tcDistribuzione, l.Schede, InModifica());
    ApplicaSchede(tcDistribuzioneSec, l.Schede, InModifica());
    binding_ = prima;
}

void TEdificioCentraleTermicaFrame::UpdateContabilizzazioneDiretta()
{
    const bool dm2015 = document_ && document_->NewEngine()->IsDM2015();
    cbContabilizzazioneDiretta->setVisible(dm2015 && !cbContabilizzazione->isHidden() &&
                                           cbContabilizzazione->isChecked());
    cbContabilizzazioneDirettaFreddo->setVisible(!cbContabilizzazioneFreddo->isHidden() &&
                                                 cbContabilizzazioneFreddo->isChecked());
    cbContabilizzazioneDirettaACS->setVisible(!cbContabilizzazioneACS->isHidden() && cbContabilizzazioneACS->isChecked());
}

void TEdificioCentraleTermicaFrame::cbContabilizzazioneClick()
{
    const bool usa = document_ && document_->ControlMetodoCalcolo().UsaRipartizioneMillesimi();
    const bool visibile =
        imp::ColonnaMillesimiVisibile(!cbContabilizzazione->isHidden(), cbContabilizzazione->isChecked(), usa);
    GridZone->setColumnHidden(1, !visibile);
    lblSommaMillesimi->setVisible(visibile);
    UpdateContabilizzazioneDiretta();
}

bool TEdificioCentraleTermicaFrame::ActivatePage(bool newlyCreated)
{
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    if (!document_ || !IDCentrale()) return true;
    LoadGeneratori();
    LoadZoneServite();
    cbContabilizzazioneClick();
    const int metodo = document_->ControlMetodoCalcolo().GetMetodoCalcolo();
    const bool riscaldamento = servizi_ & 1;
    cbBatteriaRisc->setVisible(riscaldamento);
    MostraScheda(PageControl1, tabUTA, riscaldamento);
    UpdateDistribuzioneSecondariaTab();
    PageControl1Change();
    const Variant intervento = document_->DatiGenerali.FieldByName("TipoInterventoImpianto").Value();
    const imp::TSchedeDescrizione s =
        imp::SchedeDescrizione(document_->GetTipoVerifica(), document_->NewEngine()->IsDM2015(), metodo, riscaldamento,
                               intervento.IsNullOrEmpty() ? 0 : intervento.AsInteger());
    lblTipoFunzionamento->setVisible(s.TipoFunzionamento);
    cbTipoFunzionamento->setVisible(s.TipoFunzionamento);
    MostraScheda(PageControl1, tabDescrizione, s.Descrizione);
    MostraScheda(PageControl1, tabRegolazione, s.Regolazione);
    pnlRegolazioneCentrale->setVisible(s.CentraleRegolazione);
    MostraScheda(PageControl1, tabAltriDati, s.AltriDati);
    MostraScheda(PageControl1, tabDescrizione2, s.Descrizione2);
    pnlMotivazione->setVisible(s.MotivazionePotenza);
    return true;
}

void TEdificioCentraleTermicaFrame::LoadGeneratori()
{
    auto q = imp::GeneratoriCentrale(document_->Connection, Variant(IDCentrale()));
    GridGeneratori->setRowCount(0);
    for (; !q->Eof(); q->Next()) {
        const int r = GridGeneratori->rowCount();
        GridGeneratori->insertRow(r);
        GridGeneratori->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(q->FieldByName("Generatore").AsString())));
        const Variant t = q->FieldByName("Tipologia").Value();
        GridGeneratori->setItem(
            r, 1, new QTableWidgetItem(QString::fromStdString(editor::generatori::TitoloGeneratore(t))));
    }
    const bool vuoto = GridGeneratori->rowCount() == 0;
    pcGeneratori->setCurrentWidget(vuoto ? tabNessunGeneratore : tabGeneratori);
    // The sheet without generators takes only the room of its two buttons.
    pcGeneratori->setMaximumHeight(vuoto ? tabNessunGeneratore->sizeHint().height() : QWIDGETSIZE_MAX);
}

void TEdificioCentraleTermicaFrame::LoadZoneServite()
{
    riempiendo_ = true;
    auto q = imp::ZoneServite(document_->Connection, Variant(IDCentrale()), 0);
    GridZone->setRowCount(0);
    double somma = 0;
    for (; !q->Eof(); q->Next()) {
        const int r = GridZone->rowCount();
        GridZone->insertRow(r);
        auto *nome = new QTableWidgetItem(QString::fromStdString(q->FieldByName("Zona").AsString()));
        nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
        nome->setData(Qt::UserRole, q->FieldByName("ID").AsInteger());
        GridZone->setItem(r, 0, nome);
        const Variant m = q->FieldByName("Millesimi").Value();
        auto *mill = new QTableWidgetItem(
            m.IsNullOrEmpty() ? QString() : FormatFloat(TDisplayFormat{true, 0, 2}, m.AsFloat()));
        mill->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!Editable()) mill->setFlags(mill->flags() & ~Qt::ItemIsEditable);
        GridZone->setItem(r, 1, mill);
        if (!m.IsNullOrEmpty()) somma += m.AsFloat();
    }
    lblSommaMillesimi->setText(QStringLiteral("Totale: %1").arg(FormatFloat(TDisplayFormat{true, 0, 0}, somma)));
    riempiendo_ = false;
}

void TEdificioCentraleTermicaFrame::ScriviMillesimi(int Riga, const QString &Testo)
{
    QTableWidgetItem *nome = GridZone->item(Riga, 0);
    if (!nome || !document_) return;
    const int zona = nome->data(Qt::UserRole).toInt();
    const Variant prima = db::LookupValue(document_->Connection, "SELECT Millesimi FROM [Zone] WHERE ID = ?", zona);
    Variant valore = Variant::Null();
    const QString t = Testo.trimmed();
    if (!t.isEmpty()) {
        double w = 0;
        if (!ParseTypedNumber(t, w) || w < 0 || w > 1000) {
            LoadZoneServite();
            throw EWarning("I millesimi devono essere un numero compreso tra 0 e 1000.");
        }
        valore = Variant(std::round(w * 100) / 100);
    }
    const bool cambiato = valore.IsNullOrEmpty() != prima.IsNullOrEmpty() ||
                          (!valore.IsNullOrEmpty() && std::abs(valore.AsFloat() - prima.AsFloat()) > 1e-9);
    if (cambiato) {
        db::ExecSQLParams(document_->Connection, "UPDATE [Zone] SET Millesimi = ? WHERE ID = ?",
                          Variant::Array({valore, Variant(zona)}));
        document_->Connection.SetModified(true);
        document_->NotifyCalculationReset(false);
        if (document_->Zone.Active()) db::RefreshDataSet(document_->Zone, "ID");
    }
    LoadZoneServite();
}

void TEdificioCentraleTermicaFrame::UpdateDistribuzioneSecondariaTab()
{
    MostraScheda(PageControl1, tabDistribuzioneSecondaria,
                 PageControl1->isTabVisible(PageControl1->indexOf(tabUTA)) && detail::Vero(Campo("UTAPresente")));
}

void TEdificioCentraleTermicaFrame::UpdateRaffComeRisc()
{
    const bool raff = tcDistribuzione->currentIndex() == 2;
    const QVariant metodo = FrameDistr->cbMetodoCalcoloDistribuzione->currentData();
    if (!metodo.isValid() && FrameDistr->DataSource.DataSet() == nullptr) return;
    cbDistribuzioneRaffComeRisc->setVisible(raff && metodo.isValid() && metodo.toInt() == 1 && (servizi_ & 1));
}

void TEdificioCentraleTermicaFrame::ApriDistribuzioni(bool Primario, int Servizio)
{
    if (!document_ || switching_) return;
    db::TQXDataSet &d = document_->DistribuzioneCentrale;
    d.Parameters().ParamByName("PRIMARIO").SetValue(Variant(Primario));
    d.Parameters().ParamByName("SERVIZIO").SetValue(Variant(Servizio));
    // Opened anew, so that the document first completes the plant's primary rows.
    if (d.Active()) d.Close();
    d.Open();
}

bool TEdificioCentraleTermicaFrame::tcDistribuzioneChanging()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds) return true;
    return db::ConfirmPendingEdits({ds}, true);
}

void TEdificioCentraleTermicaFrame::tcDistribuzioneChange()
{
    UpdateRaffComeRisc();
    FrameDistr->btnTubazioniAcqua->setEnabled(Editable());
    if (switching_) return;
    ApriDistribuzioni(true, imp::ServizioOfTab(tcDistribuzione->currentIndex()));
    if (!binding_) FrameDistr->RefreshRecord();
    UpdateRaffComeRisc();
}

void TEdificioCentraleTermicaFrame::tcDistribuzioneSecChange()
{
    if (switching_) return;
    ApriDistribuzioni(false, imp::ServizioOfTab(tcDistribuzioneSec->currentIndex()));
    RiempiDistribuzioniSecondarie();
}

void TEdificioCentraleTermicaFrame::PageControl1Change()
{
    if (PageControl1->currentWidget() == tabDistribuzioneSecondaria)
        tcDistribuzioneSecChange();
    else if (PageControl1->currentWidget() == tabDistribuzione)
        tcDistribuzioneChange();
}

void TEdificioCentraleTermicaFrame::RiempiDistribuzioniSecondarie()
{
    if (!document_) return;
    db::TDataSet &d = document_->DistribuzioneCentrale;
    const int servizio = imp::ServizioOfTab(tcDistribuzioneSec->currentIndex());
    riempiendo_ = true;
    ViewDistribuzioneSec->setRowCount(0);
    int corrente = -1;
    const Variant attuale = d.Active() && !d.IsEmpty() ? d.FieldByName("ID").Value() : Variant::Null();
    if (d.Active()) {
        d.DisableControls();
        try {
            for (d.First(); !d.Eof(); d.Next()) {
                const int r = ViewDistribuzioneSec->rowCount();
                ViewDistribuzioneSec->insertRow(r);
                auto *nome = new QTableWidgetItem(QString::fromStdString(d.FieldByName("Nome").AsString()));
                nome->setData(Qt::UserRole, d.FieldByName("ID").AsInteger());
                ViewDistribuzioneSec->setItem(r, 0, nome);
                const Variant f = d.FieldByName("Fluido").Value();
                auto *fluido = new QTableWidgetItem(QString::fromStdString(imp::NomeFluido(f.IsNullOrEmpty() ? 0 : f.AsInteger())));
                fluido->setFlags(fluido->flags() & ~Qt::ItemIsEditable);
                ViewDistribuzioneSec->setItem(r, 1, fluido);
                if (!attuale.IsNullOrEmpty() && d.FieldByName("ID").AsInteger() == attuale.AsInteger()) corrente = r;
            }
            if (!attuale.IsNullOrEmpty()) d.Locate("ID", attuale);
        } catch (...) {
            d.EnableControls();
            riempiendo_ = false;
            throw;
        }
        d.EnableControls();
    }
    if (corrente < 0 && ViewDistribuzioneSec->rowCount() > 0) corrente = 0;
    if (corrente >= 0) ViewDistribuzioneSec->setCurrentCell(corrente, 0);
    (void)servizio;
    riempiendo_ = false;
    ViewDistribuzioneSecFocusedRecordChanged();
}

void TEdificioCentraleTermicaFrame::ViewDistribuzioneSecFocusedRecordChanged()
{
    const int riga = ViewDistribuzioneSec->currentRow();
    const bool righe = ViewDistribuzioneSec->rowCount() > 0;
    if (riga >= 0 && document_)
        document_->DistribuzioneCentrale.Locate("ID",
                                                Variant(ViewDistribuzioneSec->item(riga, 0)->data(Qt::UserRole).toInt()));
    btnEliminaDistrSec->setEnabled(Editable() && righe);
    FrameDistrSec->setVisible(Editable() && righe);
    if (righe) FrameDistrSec->RefreshRecord();
}

void TEdificioCentraleTermicaFrame::btnNuovaDistrSecClick()
{
    if (!document_ || !IDCentrale()) return;
    const int servizio = imp::ServizioOfTab(tcDistribuzioneSec->currentIndex());
    ApriDistribuzioni(false, servizio);
    imp::NuovaDistribuzioneSecondaria(document_->DistribuzioneCentrale, Variant(IDCentrale()), servizio);
    RiempiDistribuzioniSecondarie();
}

void TEdificioCentraleTermicaFrame::btnEliminaDistrSecClick()
{
    db::TDataSet &d = document_->DistribuzioneCentrale;
    if (!d.Active() || d.IsEmpty()) return;
    if (d.State() != db::dsBrowse) d.Cancel();
    const Variant id = d.FieldByName("ID").Value();
    if (!imp::EliminaDistribuzioneSecondaria(document_->Connection, id, Chiedi)) return;
    document_->Connection.SetModified(true);
    document_->NotifyCalculationReset(false);
    tcDistribuzioneSecChange();
}

void TEdificioCentraleTermicaFrame::btnNuovoGeneratoreClick()
{
    // The document window's menu of the new elements of the plant, below the
    // button: the new items only, not the tree's whole menu.
    if (const TMenuNuoviElementi &menu = MenuNuoviElementi()) menu(*this, *btnNuovoGeneratore);
}

bool TEdificioCentraleTermicaFrame::MostraSottoPagina(const std::string &Frame, int N)
{
    if (Frame != "FrameDistr" && Frame != "FrameDistrSec") return false;
    if (N < 0 || N >= tcDistribuzione->count() || !tcDistribuzione->isTabVisible(N)) return true;
    // As a click on the service's tab: pending edits are settled first.
    if (N != tcDistribuzione->currentIndex() && tcDistribuzioneChanging()) tcDistribuzione->setCurrentIndex(N);
    return true;
}

void TEdificioCentraleTermicaFrame::btnImportaGeneratoreClick()
{
    if (!document_) return;
    auto *archivio = new TArchiveGeneratoriForm(window(), document_);
    archivio->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TEdificioCentraleTermicaFrame> pagina(this);
    archivio->ShowImport(document_, [pagina](QObject *) {
        if (pagina) GuardAction([pagina] { pagina->ImportGeneratore(); }, pagina);
    });
}

void TEdificioCentraleTermicaFrame::ImportGeneratore()
{
    TArchiveFormBase *archivio = CurrentArchiveForm();
    if (!archivio || !archivio->Tree->Data().FocusedNode() || !document_) return;
    db::TDataSet *sorgente = archivio->TreeDataSet();
    if (!sorgente || !sorgente->Active() || sorgente->IsEmpty()) return;
    const int centrale = IDCentrale();
    if (!centrale) return;
    const int posizione = db::MaxFieldValue("Tree", document_->Connection, "Posizione",
                                            "WHERE ParentID = " + std::to_string(centrale));
    const int id = document_->AddTreeNode(sorgente->FieldByName("Nome").AsString(), Variant(centrale),
                                          document::tree::kGeneratoreTermico, posizione + 1);
    try {
        // As a drop from the archive palette: the generator's fuel becomes the
        // document's fuel of that name, brought in with it when the document has none.
        TImportExport(*document_).CopyNodeData(*sorgente, id, Variant(centrale));
    } catch (...) {
        db::ExecSQLParams(document_->Connection, "DELETE FROM Tree WHERE ID = ?", Variant(id));
        throw;
    }
    if (document_->GeneratoriTermici.Active()) db::RefreshDataSet(document_->GeneratoriTermici, "ID");
    if (document_->Tree.Active()) db::RefreshDataSet(document_->Tree, "ID");
    if (document_->OnTreeRefresh) document_->OnTreeRefresh(*document_, document::TDocumentTree::Edificio);
    document_->CentraliTermiche.Locate("ID", Variant(centrale));
    ActivatePage(false);
}

void TEdificioCentraleTermicaFrame::btnImportaCentraleElettricaClick()
{
    if (!document_) return;
    if (!imp::EsisteCentraleElettrica(document_->Connection)) {
        MessageDlg(QString::fromUtf8(imp::kMsgNessunaCentraleElettrica), TMsgDlgType::Warning, QMessageBox::Ok, this);
        return;
    }
    if (ScegliCentraleElettrica) {
        std::vector<std::pair<int, std::string>> centrali;
        auto q = db::NewSQLQuery(document_->Connection,
                                 "SELECT Tree.ID, Tree.Nome FROM CentraliElettriche INNER JOIN Tree ON "
                                 "CentraliElettriche.ID = Tree.ID WHERE Tree.Scenario = False ORDER BY Tree.Posizione");
        for (q->Open(); !q->Eof(); q->Next())
            centrali.emplace_back(q->FieldByName("ID").AsInteger(), q->FieldByName("Nome").AsString());
        if (const int id = ScegliCentraleElettrica(centrali)) AssignCentraleElettrica(id);
        return;
    }
    // The document's electric plants in the import window; the one picked is linked.
    auto *archivio = new TArchiveCentraliElettricheForm(window());
    archivio->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TEdificioCentraleTermicaFrame> pagina(this);
    QPointer<TArchiveCentraliElettricheForm> finestra(archivio);
    archivio->ShowImport(document_, [pagina, finestra](QObject *) {
        if (!pagina || !finestra) return;
        if (const int id = finestra->IDSelezionato()) pagina->AssignCentraleElettrica(id);
    });
}

void TEdificioCentraleTermicaFrame::AssignCentraleElettrica(int ID)
{
    ScriviCampo("ID_FV", Variant(ID));
    DistribuzioneCambiata();
}

void TEdificioCentraleTermicaFrame::btnClearCentraleElettricaClick()
{
    ScriviCampo("ID_FV", Variant::Null());
    DistribuzioneCambiata();
}

// What follows the plant row: the electric plant's name, the air handling
// panels, the secondary distribution and the free description.
void TEdificioCentraleTermicaFrame::DistribuzioneCambiata()
{
    if (binding_) return;
    const Variant fv = Campo("ID_FV");
    edCentraleElettrica->setText(fv.IsNullOrEmpty() || !document_ ? QString()
                                                                   : QString::fromStdString(document_->GetTreeNodeName(fv)));
    btnClearCentraleElettrica->setEnabled(Editable() && !fv.IsNullOrEmpty());
    const bool centralizzato = Campo("TipoImpianto").IsNullOrEmpty() ? false : Campo("TipoImpianto").AsInteger() == 1;
    int intervento = 0, verifica = 0;
    if (document_ && document_->DatiGenerali.Active() && !document_->DatiGenerali.IsEmpty()) {
        const Variant v = document_->DatiGenerali.FieldByName("TipoInterventoImpianto").Value();
        intervento = v.IsNullOrEmpty() ? 0 : v.AsInteger();
        verifica = document_->GetTipoVerifica();
    }
    cbEquilibratura->setVisible(centralizzato && intervento == 2);
    pnlDescrizioneLibera->setVisible(verifica & 1);
    pnlUTA->setVisible(detail::Vero(Campo("UTAPresente")));
    pnlBatteria->setVisible(cbBatteriaRisc->isChecked());
    pnlDistribuzioneSec->setVisible(detail::Vero(Campo("DistribuzioneSecondaria")));
    UpdateDistribuzioneSecondariaTab();
    UpdateContabilizzazioneDiretta();
}

void RegistraPaginaCentraleTermica()
{
    if (!PaginaEdificio(document::tree::kCentraleTermica))
        RegistraPaginaEdificio(document::tree::kCentraleTermica, PageClassOf<TEdificioCentraleTermicaFrame>());
}

} // namespace kelvo::editor::ui
