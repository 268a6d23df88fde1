#include "dlgAttestatoPrestazioneEnergeticaLombardia.h"
#include "editor/ui/EdificioOutputUI.h"

#include "certificates/lombardia/InvioFileLombardia.h"
#include "certificates/lombardia/ValidazioneLombardia.h"
#include "certificates/lombardia/ui/dlgInvioFileLombardia.h"
#include "certificates/ui/dlgMap.h"
#include "certificates/lombardia/ui/frameSoggettoLombardia.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/certificazione/frmVerificaDatiLombardia.h"
#include "framework/WaitDialog.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>

namespace kelvo::certificates::ui {

using namespace lombardia;
using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString QLom(const std::string &s) { return QString::fromStdString(s); }
std::string LomDlgTesto(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }
Variant LomDlgValore(const TRigaLombardia *r, const std::string &c)
{
    if (!r) return Variant::Null();
    auto it = r->find(c);
    return it == r->end() ? Variant::Null() : it->second;
}
bool LomDlgVero(const Variant &v) { return !v.IsNullOrEmpty() && v.IsNumeric() && v.AsFloat() != 0; }
void LomDlgRiempi(QComboBox *c, const std::vector<TVoceLombardia> &voci)
{
    c->clear();
    for (const TVoceLombardia &v : voci) c->addItem(QString::fromUtf8(v.Descrizione), v.ID);
}
void LomDlgScegli(QComboBox *c, const Variant &v) { c->setCurrentIndex(v.IsNullOrEmpty() ? -1 : c->findData(v.AsInteger())); }
const QDate kLomDataZero(1899, 12, 30);

} // namespace

TAttestatoPrestazioneEnergeticaLombardiaForm::TAttestatoPrestazioneEnergeticaLombardiaForm(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle("Attestato di Prestazione Energetica");
    auto *main = new QVBoxLayout(this);
    auto nome = [](QWidget *w, const char *n) {
        w->setObjectName(n);
        return w;
    };
    auto line = [&](const char *n) { return static_cast<QLineEdit *>(nome(new QLineEdit, n)); };
    auto memo = [&](const char *n) {
        auto *m = static_cast<QPlainTextEdit *>(nome(new QPlainTextEdit, n));
        m->setMaximumHeight(70);
        return m;
    };
    auto check = [&](const char *testo, const char *n) {
        return static_cast<QCheckBox *>(nome(new QCheckBox(QString::fromUtf8(testo)), n));
    };
    auto combo = [&](const char *n) { return static_cast<QComboBox *>(nome(new QComboBox, n)); };

    pnlCertificazione = new QWidget;
    auto *top = new QHBoxLayout(pnlCertificazione);
    top->setContentsMargins(0, 0, 0, 0);
    cbCertificazione = combo("cbCertificazione");
    top->addWidget(new QLabel("Certificazione"));
    top->addWidget(cbCertificazione, 1);
    main->addWidget(pnlCertificazione);

    pcMain = static_cast<QTabWidget *>(nome(new QTabWidget, "pcMain"));
    main->addWidget(pcMain, 1);

    // "Informazioni generali"
    auto *pInfo = new QWidget;
    auto *lInfo = new QVBoxLayout(pInfo);
    auto *gDati = new QGroupBox("Dati generali");
    auto *fDati = new QFormLayout(gDati);
    cbEdificio = combo("cbEdificio");
    fDati->addRow("Edificio", cbEdificio);
    edNumeroPiani = line("edNumeroPiani");
    fDati->addRow("Numero piani edificio *", edNumeroPiani);
    lInfo->addWidget(gDati);
    auto *gInf = new QGroupBox("Informazioni");
    auto *fInf = new QFormLayout(gInf);
    cbTargaturaImpianto = check("Esiste la targatura dell'impianto", "cbTargaturaImpianto");
    fInf->addRow(cbTargaturaImpianto);
    pnlTargatura = new QWidget;
    auto *fTarga = new QFormLayout(pnlTargatura);
    fTarga->setContentsMargins(0, 0, 0, 0);
    edTargaturaImpianto = line("edTargaturaImpianto");
    fTarga->addRow("Codice identificativo dell'impianto *", edTargaturaImpianto);
    fInf->addRow(pnlTargatura);
    edSezione = line("edSezione");
    edFoglio = line("edFoglio");
    edParticella = line("edParticella");
    fInf->addRow("Sezione", edSezione);
    fInf->addRow("Foglio *", edFoglio);
    fInf->addRow("Particella *", edParticella);
    lInfo->addWidget(gInf);
    auto *gSop = new QGroupBox("Sopralluoghi");
    auto *lSop = new QVBoxLayout(gSop);
    cbSopralluoghi = check("\u00c8 stato eseguito almeno un sopralluogo/rilievo sull'edificio obbligatorio per la "
                           "redazione del presente APE",
                           "cbSopralluoghi");
    lSop->addWidget(cbSopralluoghi);
    pnlSopralluogo = new QWidget;
    auto *fSop = new QFormLayout(pnlSopralluogo);
    fSop->setContentsMargins(0, 0, 0, 0);
    edDataSopralluogo = static_cast<QDateEdit *>(nome(new QDateEdit, "edDataSopralluogo"));
    edDataSopralluogo->setCalendarPopup(true);
    edDataSopralluogo->setMinimumDate(kLomDataZero);
    edDataSopralluogo->setSpecialValueText(" ");
    edDataSopralluogo->setDisplayFormat("dd/MM/yyyy");
    memoNoteSopralluogo = memo("memoNoteSopralluogo");
    cbDatiProgetto = check("Oltre ai rilievi si \u00e8 fatto uso di dati di progetto", "cbDatiProgetto");
    fSop->addRow("Data sopralluogo *", edDataSopralluogo);
    fSop->addRow("Descrizione sopralluogo *", memoNoteSopralluogo);
    fSop->addRow(cbDatiProgetto);
    lSop->addWidget(pnlSopralluogo);
    lInfo->addWidget(gSop);
    lInfo->addStretch(1);
    pcMain->addTab(pInfo, "Informazioni generali");

    // "Certificatore"
    auto *pCert = new QWidget;
    auto *lCert = new QVBoxLayout(pCert);
    auto *gCert = new QGroupBox("Certificatore");
    auto *lgCert = new QVBoxLayout(gCert);
    frameCertificatore = new TSoggettoCertificatoreFrame;
    frameCertificatore->setObjectName("frameCertificatore");
    lgCert->addWidget(frameCertificatore);
    lCert->addWidget(gCert);
    auto *gAmm = new QGroupBox("Amministratore");
    auto *lAmm = new QVBoxLayout(gAmm);
    cbAmministratore = check("Esiste un amministratore", "cbAmministratore");
    lAmm->addWidget(cbAmministratore);
    frameAmministratore = new TSoggettoAPEFrame;
    frameAmministratore->setObjectName("frameAmministratore");
    lAmm->addWidget(frameAmministratore);
    lCert->addWidget(gAmm);
    lCert->addStretch(1);
    pcMain->addTab(pCert, "Certificatore");

    // "Dati certificazione"
    auto *pDati = new QWidget;
    auto *lDati = new QVBoxLayout(pDati);
    auto *gNote = new QGroupBox("Note");
    auto *fNote = new QFormLayout(gNote);
    memoNoteInvolucro = memo("memoNoteInvolucro");
    memoNoteImpianto = memo("memoNoteImpianto");
    memoNoteFontiRinnovabili = memo("memoNoteFontiRinnovabili");
    memoNoteGeneriche = memo("memoNoteGeneriche");
    memoNoteCertificato = memo("memoNoteCertificato");
    fNote->addRow("Note involucro", memoNoteInvolucro);
    fNote->addRow("Note impianto", memoNoteImpianto);
    fNote->addRow("Note fonti rinnovabili", memoNoteFontiRinnovabili);
    fNote->addRow("Note generiche", memoNoteGeneriche);
    fNote->addRow("Informazioni sul miglioramento della prestazione energetica", memoNoteCertificato);
    lDati->addWidget(gNote);
    auto *gEd = new QGroupBox("Dati edificio");
    auto *fEd = new QGridLayout(gEd);
    edIndirizzo = line("edIndirizzo");
    edCivico = line("edCivico");
    edCAP = line("edCAP");
    edComune = line("edComune");
    edProvincia = line("edProvincia");
    edPiano = line("edPiano");
    edInterno = line("edInterno");
    edLatitudine = line("edLatitudine");
    edLongitudine = line("edLongitudine");
    btnMap = static_cast<QPushButton *>(nome(new QPushButton("..."), "btnMap"));
    btnMap->setToolTip("Apri gestore mappe");
    cbRichiesta = combo("cbRichiesta");
    edRichiestaAltro = line("edRichiestaAltro");
    const std::pair<const char *, QWidget *> campiEd[] = {
        {"Indirizzo edificio *", edIndirizzo}, {"Civico *", edCivico},       {"CAP", edCAP},
        {"Comune edificio", edComune},          {"Provincia edificio", edProvincia}, {"Piano", edPiano},
        {"Interno", edInterno},                 {"Latitudine", edLatitudine}, {"Longitudine", edLongitudine}};
    int r = 0;
    for (const auto &[testo, w] : campiEd) {
        fEd->addWidget(new QLabel(QString::fromUtf8(testo)), r / 2, (r % 2) * 2);
        fEd->addWidget(w, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    fEd->addWidget(btnMap, (r - 1) / 2, 4);
    const int rr = (r + 1) / 2;
    fEd->addWidget(new QLabel("APE relativo a"), rr, 0);
    fEd->addWidget(cbRichiesta, rr, 1);
    fEd->addWidget(edRichiestaAltro, rr, 2, 1, 2);
    lDati->addWidget(gEd);
    pcMain->addTab(pDati, "Dati certificazione");

    // "Subalterni"
    auto *pSub = new QWidget;
    auto *lSub = new QVBoxLayout(pSub);
    auto *hSub = new QHBoxLayout;
    cbSubalterno = combo("cbSubalterno");
    hSub->addWidget(new QLabel("Subalterno"));
    hSub->addWidget(cbSubalterno, 1);
    lSub->addLayout(hSub);
    pcSubalterno = static_cast<QTabWidget *>(nome(new QTabWidget, "pcSubalterno"));
    lSub->addWidget(pcSubalterno, 1);
    // owners
    auto *pProp = new QWidget;
    auto *lProp = new QHBoxLayout(pProp);
    auto *lLista = new QVBoxLayout;
    GridProprietari = static_cast<QListWidget *>(nome(new QListWidget, "GridProprietari"));
    lLista->addWidget(new QLabel("Proprietrari"));
    lLista->addWidget(GridProprietari, 1);
    auto *hPB = new QHBoxLayout;
    btnNuovoProprietario = static_cast<QPushButton *>(nome(new QPushButton("Nuovo"), "btnNuovoProprietario"));
    btnEliminaProprietario = static_cast<QPushButton *>(nome(new QPushButton("Elimina"), "btnEliminaProprietario"));
    hPB->addWidget(btnNuovoProprietario);
    hPB->addWidget(btnEliminaProprietario);
    lLista->addLayout(hPB);
    lProp->addLayout(lLista);
    gbDettagliProprietario = new QGroupBox("Dettagli proprietario");
    auto *lDP = new QVBoxLayout(gbDettagliProprietario);
    frameProprietario = new TSoggettoAPEFrame;
    frameProprietario->setObjectName("frameProprietario");
    lDP->addWidget(frameProprietario);
    lProp->addWidget(gbDettagliProprietario, 2);
    pcSubalterno->addTab(pProp, "Proprietari");
    // improvements
    auto *pInt = new QWidget;
    auto *lInt = new QHBoxLayout(pInt);
    auto *lListaI = new QVBoxLayout;
    GridInterventi = static_cast<QListWidget *>(nome(new QListWidget, "GridInterventi"));
    lListaI->addWidget(GridInterventi, 1);
    auto *hIB = new QHBoxLayout;
    btnNuovoIntervento = static_cast<QPushButton *>(nome(new QPushButton("Nuovo"), "btnNuovoIntervento"));
    btnEliminaIntervento = static_cast<QPushButton *>(nome(new QPushButton("Elimina"), "btnEliminaIntervento"));
    hIB->addWidget(btnNuovoIntervento);
    hIB->addWidget(btnEliminaIntervento);
    lListaI->addLayout(hIB);
    lInt->addLayout(lListaI);
    gbDettagliIntervento = new QGroupBox("Dettagli intervento migliorativo");
    auto *fDI = new QFormLayout(gbDettagliIntervento);
    cbTipologiaIntervento = combo("cbTipologiaIntervento");
    LomDlgRiempi(cbTipologiaIntervento, TipologieInterventoLombardia());
    cbSottoTipologia = combo("cbSottoTipologia");
    lblSottoTipologia = new QLabel;
    edAnnoIntervento = line("edAnnoIntervento");
    memoDescrizioneIntervento = memo("memoDescrizioneIntervento");
    fDI->addRow("Tipologia internvento", cbTipologiaIntervento);
    fDI->addRow(lblSottoTipologia, cbSottoTipologia);
    fDI->addRow("Anno di esecuzione intervento", edAnnoIntervento);
    fDI->addRow("Descrizione dell'intervento", memoDescrizioneIntervento);
    lInt->addWidget(gbDettagliIntervento, 2);
    pcSubalterno->addTab(pInt, "Inteventi migliorativi");
    // existing certificate, third party, period
    auto *pApe = new QWidget;
    auto *lApe = new QVBoxLayout(pApe);
    auto *gTerzo = new QGroupBox("Terzo responsabile");
    auto *lTerzo = new QVBoxLayout(gTerzo);
    frameResponsabile = new TSoggettoAPEFrame;
    frameResponsabile->setObjectName("frameResponsabile");
    lTerzo->addWidget(frameResponsabile);
    lApe->addWidget(gTerzo);
    auto *gDG = new QGroupBox("Dati generali");
    auto *lDG = new QVBoxLayout(gDG);
    cbAccesso = check("\u00c8 stato possibile accedere al subalterno per il sopralluogo", "cbAccesso");
    cbEsisteAPE = check("Esiste gi\u00e0 un APE", "cbEsisteAPE");
    lDG->addWidget(cbAccesso);
    lDG->addWidget(cbEsisteAPE);
    pnlCodiceAPE = new QWidget;
    auto *hApe = new QHBoxLayout(pnlCodiceAPE);
    hApe->setContentsMargins(0, 0, 0, 0);
    edCodiceISTATAPE = line("edCodiceISTATAPE");
    edCodiceAPE = line("edCodiceAPE");
    edAnnoAPE = line("edAnnoAPE");
    hApe->addWidget(new QLabel("Codice identificativo APE: codice istat - codice progressivo / anno certficato"));
    hApe->addWidget(edCodiceISTATAPE);
    hApe->addWidget(new QLabel("-"));
    hApe->addWidget(edCodiceAPE);
    hApe->addWidget(new QLabel("/"));
    hApe->addWidget(edAnnoAPE);
    lDG->addWidget(pnlCodiceAPE);
    lApe->addWidget(gDG);
    auto *gPer = new QGroupBox("Periodo costruzione");
    auto *fPer = new QFormLayout(gPer);
    cbPeriodoCostruzione = combo("cbPeriodoCostruzione");
    LomDlgRiempi(cbPeriodoCostruzione, PeriodiCostruzioneLombardia());
    fPer->addRow("Periodo di costruzione subalterno", cbPeriodoCostruzione);
    pnlIntervallo = new QWidget;
    auto *fInt = new QFormLayout(pnlIntervallo);
    fInt->setContentsMargins(0, 0, 0, 0);
    cbIntervalloCostruzione = combo("cbIntervalloCostruzione");
    LomDlgRiempi(cbIntervalloCostruzione, IntervalliCostruzioneLombardia());
    fInt->addRow("Intervallo temporale", cbIntervalloCostruzione);
    pnlAnnoCostruzione = new QWidget;
    auto *fAnno = new QFormLayout(pnlAnnoCostruzione);
    fAnno->setContentsMargins(0, 0, 0, 0);
    edAnnoCostruzione = line("edAnnoCostruzione");
    fAnno->addRow("Anno di costruzione", edAnnoCostruzione);
    fPer->addRow(pnlIntervallo);
    fPer->addRow(pnlAnnoCostruzione);
    lApe->addWidget(gPer);
    lApe->addStretch(1);
    pcSubalterno->addTab(pApe, "Dati APE");
    pcMain->addTab(pSub, "Subalterni");

    auto *bottom = new QHBoxLayout;
    btnEsportaXML = static_cast<QPushButton *>(nome(new QPushButton("Esporta XML ..."), "btnEsportaXML"));
    btnEsportaXML->hide();
    btnApplica = static_cast<QPushButton *>(nome(new QPushButton("Applica"), "btnApplica"));
    btnChiudi = static_cast<QPushButton *>(nome(new QPushButton("Chiudi"), "btnChiudi"));
    btnInvia = static_cast<QPushButton *>(nome(new QPushButton("Invia"), "btnInvia"));
    bottom->addWidget(btnApplica);
    bottom->addStretch(1);
    bottom->addWidget(btnInvia);
    bottom->addWidget(btnEsportaXML);
    bottom->addWidget(btnChiudi);
    main->addLayout(bottom);

    // Bindings to the copy.
    auto gen = [this]() -> TRigaLombardia * { return model_ ? &model_->Generali : nullptr; };
    auto cert = [this]() -> TRigaLombardia * {
        auto *c = Certificazione();
        return c ? &c->Dati : nullptr;
    };
    auto edif = [this]() -> TRigaLombardia * {
        auto *e = Edificio();
        return e ? &e->Dati : nullptr;
    };
    auto sub = [this]() -> TRigaLombardia * {
        auto *s = Subalterno();
        return s ? &s->Dati : nullptr;
    };
    auto intv = [this]() -> TRigaLombardia * { return Intervento(); };
    LegaTesto(edNumeroPiani, edif, "NumeroPiani", true);
    LegaTesto(edSezione, edif, "Sezione");
    LegaTesto(edFoglio, edif, "Foglio");
    LegaTesto(edParticella, edif, "Particella");
    LegaCheck(cbAmministratore, edif, "EsisteAmministratore");
    LegaCheck(cbTargaturaImpianto, cert, "EsisteTargaturaImpianto");
    LegaTesto(edTargaturaImpianto, cert, "TargaturaImpianto");
    LegaCheck(cbSopralluoghi, cert, "Sopralluogo");
    LegaMemo(memoNoteSopralluogo, cert, "NoteSopralluogo");
    LegaCheck(cbDatiProgetto, cert, "DatiProgetto");
    LegaMemo(memoNoteInvolucro, cert, "NoteInvolucro");
    LegaMemo(memoNoteImpianto, cert, "NoteImpianto");
    LegaMemo(memoNoteFontiRinnovabili, cert, "NoteFontiRinnovabili");
    LegaMemo(memoNoteGeneriche, cert, "NoteGeneriche");
    LegaMemo(memoNoteCertificato, cert, "NoteCertificato");
    LegaTesto(edPiano, cert, "Piano");
    LegaTesto(edInterno, cert, "Interno");
    LegaTesto(edLatitudine, cert, "CoordinateGISY", true);
    LegaTesto(edLongitudine, cert, "CoordinateGISX", true);
    LegaTesto(edIndirizzo, gen, "Indirizzo");
    LegaTesto(edCivico, gen, "Civico");
    LegaTesto(edCAP, gen, "CAP");
    LegaTesto(edComune, gen, "Comune");
    LegaTesto(edProvincia, gen, "Provincia");
    LegaTesto(edRichiestaAltro, gen, "APERichiestaAltro");
    LegaCheck(cbAccesso, sub, "Accesso");
    LegaCheck(cbEsisteAPE, sub, "EsisteAPE");
    LegaTesto(edCodiceISTATAPE, sub, "CodiceISTATAPE");
    LegaTesto(edCodiceAPE, sub, "CodiceAPE");
    LegaTesto(edAnnoAPE, sub, "AnnoAPE");
    LegaTesto(edAnnoCostruzione, sub, "AnnoCostruzione", true);
    LegaTesto(edAnnoIntervento, intv, "Anno", true);
    LegaMemo(memoDescrizioneIntervento, intv, "Descrizione");
    riempi_.push_back([this, cert] {
        const Variant d = LomDlgValore(cert(), "DataSopralluogo");
        edDataSopralluogo->setDate(d.IsNullOrEmpty() || d.AsFloat() == 0 ? kLomDataZero
                                                                         : kLomDataZero.addDays(qint64(d.AsFloat())));
    });
    connect(edDataSopralluogo, &QDateEdit::dateChanged, this, [this, cert](const QDate &d) {
        if (filling_) return;
        Imposta(cert(), "DataSopralluogo",
                d <= kLomDataZero ? Variant::Null() : Variant::FromDateTime(double(kLomDataZero.daysTo(d))));
    });
    auto comboLegato = [this](QComboBox *c, std::function<TRigaLombardia *()> riga, const std::string &colonna) {
        riempi_.push_back([c, riga, colonna] { LomDlgScegli(c, LomDlgValore(riga(), colonna)); });
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, riga, colonna](int) {
            if (filling_) return;
            Imposta(riga(), colonna, c->currentIndex() < 0 ? Variant::Null() : Variant(c->currentData().toInt()));
            UpdateVisibility();
        });
    };
    comboLegato(cbRichiesta, gen, "APERichiesta");
    comboLegato(cbPeriodoCostruzione, sub, "PeriodoCostruzione");
    comboLegato(cbIntervalloCostruzione, sub, "IntervalloCostruzione");
    comboLegato(cbTipologiaIntervento, intv, "Tipologia");
    connect(cbTipologiaIntervento, &QComboBox::currentIndexChanged, this, [this](int) {
        if (filling_) return;
        FillIntervento();
        FillInterventi();
    });
    connect(cbSottoTipologia, &QComboBox::currentIndexChanged, this, [this](int) {
        if (filling_) return;
        const std::string campo = GetSottoTipologiaField(LomDlgValore(Intervento(), "Tipologia"));
        if (!campo.empty())
            Imposta(Intervento(), campo,
                    cbSottoTipologia->currentIndex() < 0 ? Variant::Null()
                                                         : Variant(cbSottoTipologia->currentData().toInt()));
    });
    for (QCheckBox *c : {cbTargaturaImpianto, cbSopralluoghi, cbAmministratore, cbEsisteAPE})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
    connect(cbCertificazione, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || !model_ || i < 0) return;
        model_->Corrente = i;
        edificio_ = subalterno_ = 0;
        FillCertificazione();
    });
    connect(cbEdificio, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || i < 0) return;
        edificio_ = i;
        FillCertificazione();
    });
    connect(cbSubalterno, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || i < 0) return;
        subalterno_ = i;
        FillSubalterno();
    });
    connect(GridProprietari, &QListWidget::currentRowChanged, this, [this](int i) {
        if (filling_) return;
        proprietario_ = i;
        frameProprietario->Bind(model_.get(), Proprietario(), "");
        gbDettagliProprietario->setVisible(Proprietario() != nullptr);
        btnEliminaProprietario->setEnabled(Proprietario() != nullptr);
    });
    connect(GridInterventi, &QListWidget::currentRowChanged, this, [this](int i) {
        if (filling_) return;
        intervento_ = i;
        FillIntervento();
    });
    // The owners' list shows the name as it is typed.
    for (QLineEdit *e : {frameProprietario->dbedCognome, frameProprietario->dbedNome})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (auto *item = GridProprietari->currentItem(); item && Proprietario())
                item->setText(QLom(NominativoProprietario(*Proprietario())));
            SetModifiedState();
        });
    for (TSoggettoAPEFrame *f : {static_cast<TSoggettoAPEFrame *>(frameCertificatore), frameAmministratore,
                                 frameProprietario, frameResponsabile}) {
        for (QLineEdit *e : f->findChildren<QLineEdit *>())
            connect(e, &QLineEdit::textEdited, this, [this] { SetModifiedState(); });
        connect(f->dbcbTipo, &QComboBox::currentIndexChanged, this, [this] {
            SetModifiedState();
            if (auto *item = GridProprietari->currentItem(); item && Proprietario())
                item->setText(QLom(NominativoProprietario(*Proprietario())));
        });
    }
    // Changing page closes the archive's import window.
    for (QTabWidget *t : {pcMain, pcSubalterno})
        connect(t, &QTabWidget::currentChanged, this, [] {
            if (auto *aperta = framework::ui::CurrentArchiveForm()) aperta->ReleaseArchive();
        });
    auto prova = [this](const std::function<void()> &f) {
        return [this, f] {
            try {
                f();
            } catch (...) {
                framework::ui::ShowApplicationException(std::current_exception(), this);
            }
        };
    };
    connect(btnApplica, &QPushButton::clicked, this, prova([this] { ApplyChanges(); }));
    connect(btnChiudi, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnInvia, &QPushButton::clicked, this, prova([this] { btnInviaClick(); }));
    connect(btnMap, &QPushButton::clicked, this, prova([this] { btnMapClick(); }));
    connect(btnNuovoProprietario, &QPushButton::clicked, this, prova([this] { btnNuovoProprietarioClick(); }));
    connect(btnEliminaProprietario, &QPushButton::clicked, this, prova([this] { btnEliminaProprietarioClick(); }));
    connect(btnNuovoIntervento, &QPushButton::clicked, this, prova([this] { btnNuovoInterventoClick(); }));
    connect(btnEliminaIntervento, &QPushButton::clicked, this, prova([this] { btnEliminaInterventoClick(); }));

    Upload = [this](const std::string &File, const std::string &Nome, const TImpostazioniInvio &Impostazioni) {
        return UploadFile(File, Nome, Impostazioni, this);
    };
    resize(900, 680);
}

TAttestatoPrestazioneEnergeticaLombardiaForm::~TAttestatoPrestazioneEnergeticaLombardiaForm() = default;

void TAttestatoPrestazioneEnergeticaLombardiaForm::LegaTesto(QLineEdit *Edit, std::function<TRigaLombardia *()> Riga,
                                                            const std::string &Colonna, bool Numero)
{
    riempi_.push_back([Edit, Riga, Colonna] {
        const Variant v = LomDlgValore(Riga(), Colonna);
        Edit->setText(QLom(LomDlgTesto(v)));
    });
    connect(Edit, &QLineEdit::textEdited, this, [this, Riga, Colonna, Numero](const QString &t) {
        const std::string s = t.trimmed().toStdString();
        Variant v = s.empty() ? Variant::Null() : Variant(t.toStdString());
        if (Numero && !s.empty()) {
            // A number typed with "," or "." is stored as a number; anything else stays text.
            std::string n = s;
            for (char &c : n)
                if (c == ',') c = '.';
            char *end = nullptr;
            const double x = std::strtod(n.c_str(), &end);
            if (end && *end == '\0') v = x == double(int64_t(x)) ? Variant(int32_t(x)) : Variant(x);
        }
        Imposta(Riga(), Colonna, v);
    });
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::LegaMemo(QPlainTextEdit *Edit,
                                                           std::function<TRigaLombardia *()> Riga,
                                                           const std::string &Colonna)
{
    riempi_.push_back([Edit, Riga, Colonna] { Edit->setPlainText(QLom(LomDlgTesto(LomDlgValore(Riga(), Colonna)))); });
    connect(Edit, &QPlainTextEdit::textChanged, this, [this, Edit, Riga, Colonna] {
        if (filling_) return;
        const QString t = Edit->toPlainText();
        Imposta(Riga(), Colonna, t.isEmpty() ? Variant::Null() : Variant(t.toStdString()));
        if (Edit == memoDescrizioneIntervento) FillInterventi();
    });
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::LegaCheck(QCheckBox *Check, std::function<TRigaLombardia *()> Riga,
                                                            const std::string &Colonna)
{
    riempi_.push_back([Check, Riga, Colonna] { Check->setChecked(LomDlgVero(LomDlgValore(Riga(), Colonna))); });
    connect(Check, &QCheckBox::toggled, this, [this, Riga, Colonna](bool on) {
        if (filling_) return;
        Imposta(Riga(), Colonna, Variant(on));
    });
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::Imposta(TRigaLombardia *Riga, const std::string &Colonna,
                                                          const Variant &Valore)
{
    if (filling_ || !Riga || !model_) return;
    model_->Imposta(*Riga, Colonna, Valore);
    SetModifiedState();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::SetModifiedState()
{
    const bool modificato = model_ && model_->Modificato();
    btnApplica->setEnabled(modificato);
    btnChiudi->setText(modificato ? "Annulla" : "Chiudi");
}

TCertificazioneLombardia *TAttestatoPrestazioneEnergeticaLombardiaForm::Certificazione()
{
    if (!model_ || model_->Corrente < 0 || size_t(model_->Corrente) >= model_->Certificazioni.size()) return nullptr;
    return &model_->Certificazioni[size_t(model_->Corrente)];
}

TEdificioLombardia *TAttestatoPrestazioneEnergeticaLombardiaForm::Edificio()
{
    TCertificazioneLombardia *c = Certificazione();
    if (!c || edificio_ < 0 || size_t(edificio_) >= c->Edifici.size()) return nullptr;
    return &model_->Edifici.at(c->Edifici[size_t(edificio_)]);
}

TSubalternoLombardia *TAttestatoPrestazioneEnergeticaLombardiaForm::Subalterno()
{
    TCertificazioneLombardia *c = Certificazione();
    if (!c || subalterno_ < 0 || size_t(subalterno_) >= c->Subalterni.size()) return nullptr;
    return &model_->Subalterni.at(c->Subalterni[size_t(subalterno_)]);
}

TRigaLombardia *TAttestatoPrestazioneEnergeticaLombardiaForm::Proprietario()
{
    TSubalternoLombardia *s = Subalterno();
    if (!s || proprietario_ < 0 || size_t(proprietario_) >= s->Proprietari.size()) return nullptr;
    return &s->Proprietari[size_t(proprietario_)];
}

TRigaLombardia *TAttestatoPrestazioneEnergeticaLombardiaForm::Intervento()
{
    TSubalternoLombardia *s = Subalterno();
    if (!s || intervento_ < 0 || size_t(intervento_) >= s->Interventi.size()) return nullptr;
    return &s->Interventi[size_t(intervento_)];
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::Prepare(document::TDocument &Document, bool RestrictToCurrent)
{
    document_ = &Document;
    auto model = std::make_unique<TAttestatoPrestazioneLombardia>(Document);
    model->Load(RestrictToCurrent);
    model_ = std::move(model);
    auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner());
    for (TSoggettoAPEFrame *f : {static_cast<TSoggettoAPEFrame *>(frameCertificatore), frameAmministratore,
                                 frameProprietario, frameResponsabile})
        f->Manager = manager;
    edificio_ = subalterno_ = 0;
    filling_ = true;
    cbCertificazione->clear();
    for (const TCertificazioneLombardia &c : model_->Certificazioni) cbCertificazione->addItem(QLom(c.Nome), c.ID);
    cbCertificazione->setCurrentIndex(model_->Corrente);
    pnlCertificazione->setVisible(model_->Certificazioni.size() > 1);
    // The request kinds the intervention allows; one alone cannot be changed.
    cbRichiesta->clear();
    for (const TRichiestaLombardia &x : RichiesteLombardia())
        if (IsRichiestaAllowed(model_->TipoIntervento(), x.Codice)) cbRichiesta->addItem(QString::fromUtf8(x.Descrizione), x.ID);
    cbRichiesta->setEnabled(cbRichiesta->count() > 1);
    btnInvia->setVisible(!RestrictToCurrent);
    btnEsportaXML->setVisible(RestrictToCurrent);
    filling_ = false;
    pcMain->setCurrentIndex(0);
    pcSubalterno->setCurrentIndex(0);
    frameCertificatore->Bind(model_.get(), &model_->Generali, "SoggettoCertificatore");
    Fill();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::Execute(document::TDocument &Document, bool RestrictToCurrent)
{
    Prepare(Document, RestrictToCurrent);
    exec();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::Fill() { FillCertificazione(); }

void TAttestatoPrestazioneEnergeticaLombardiaForm::FillCertificazione()
{
    TCertificazioneLombardia *c = Certificazione();
    filling_ = true;
    cbEdificio->clear();
    if (c)
        for (int id : c->Edifici) cbEdificio->addItem(QLom(model_->Edifici.at(id).Nome), id);
    cbEdificio->setCurrentIndex(c && !c->Edifici.empty() ? edificio_ : -1);
    cbEdificio->setEnabled(c && c->Edifici.size() > 1);
    cbSubalterno->clear();
    if (c)
        for (int id : c->Subalterni) cbSubalterno->addItem(QLom(model_->Subalterni.at(id).Nome), id);
    cbSubalterno->setCurrentIndex(c && !c->Subalterni.empty() ? subalterno_ : -1);
    // A certification without units has no unit pages.
    pcMain->setTabVisible(3, c && !c->Subalterni.empty());
    filling_ = false;
    FillSubalterno();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::FillSubalterno()
{
    filling_ = true;
    for (const auto &f : riempi_) f();
    filling_ = false;
    TEdificioLombardia *e = Edificio();
    frameAmministratore->Bind(model_.get(), e ? &e->Dati : nullptr, "Amministratore");
    TSubalternoLombardia *s = Subalterno();
    frameResponsabile->Bind(model_.get(), s ? &s->Dati : nullptr, "Responsabile");
    frameCertificatore->Refresh();
    proprietario_ = s && !s->Proprietari.empty() ? 0 : -1;
    intervento_ = s && !s->Interventi.empty() ? 0 : -1;
    FillProprietari();
    FillInterventi();
    FillIntervento();
    UpdateVisibility();
    SetModifiedState();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::FillProprietari()
{
    filling_ = true;
    GridProprietari->clear();
    if (TSubalternoLombardia *s = Subalterno())
        for (const TRigaLombardia &p : s->Proprietari) GridProprietari->addItem(QLom(NominativoProprietario(p)));
    GridProprietari->setCurrentRow(proprietario_);
    filling_ = false;
    frameProprietario->Bind(model_.get(), Proprietario(), "");
    gbDettagliProprietario->setVisible(Proprietario() != nullptr);
    btnEliminaProprietario->setEnabled(Proprietario() != nullptr);
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::FillInterventi()
{
    const bool was = filling_;
    filling_ = true;
    GridInterventi->clear();
    if (TSubalternoLombardia *s = Subalterno())
        for (const TRigaLombardia &i : s->Interventi) {
            QString tipo;
            const Variant t = LomDlgValore(&i, "Tipologia");
            for (const TVoceLombardia &v : TipologieInterventoLombardia())
                if (!t.IsNullOrEmpty() && v.ID == t.AsInteger()) tipo = QString::fromUtf8(v.Descrizione);
            GridInterventi->addItem(tipo + " - " + QLom(LomDlgTesto(LomDlgValore(&i, "Anno"))) + " - " +
                                    QLom(LomDlgTesto(LomDlgValore(&i, "Descrizione"))).section('\n', 0, 0));
        }
    GridInterventi->setCurrentRow(intervento_);
    filling_ = was;
    btnEliminaIntervento->setEnabled(Intervento() != nullptr);
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::FillIntervento()
{
    TRigaLombardia *i = Intervento();
    gbDettagliIntervento->setVisible(i != nullptr);
    btnEliminaIntervento->setEnabled(i != nullptr);
    const bool was = filling_;
    filling_ = true;
    const Variant tipo = LomDlgValore(i, "Tipologia");
    LomDlgScegli(cbTipologiaIntervento, tipo);
    const int k = tipo.IsNullOrEmpty() ? 0 : tipo.AsInteger();
    lblSottoTipologia->setText(k == 1   ? "Tipologia di intervento involucro"
                               : k == 2 ? "Tipologia di intervento impianto"
                                        : "Tipologia di intervento su fonti rinnovabili");
    LomDlgRiempi(cbSottoTipologia, SottoTipologieInterventoLombardia(k));
    const std::string campo = GetSottoTipologiaField(tipo);
    LomDlgScegli(cbSottoTipologia, campo.empty() ? Variant::Null() : LomDlgValore(i, campo));
    edAnnoIntervento->setText(QLom(LomDlgTesto(LomDlgValore(i, "Anno"))));
    memoDescrizioneIntervento->setPlainText(QLom(LomDlgTesto(LomDlgValore(i, "Descrizione"))));
    filling_ = was;
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::UpdateVisibility()
{
    pnlTargatura->setVisible(cbTargaturaImpianto->isChecked());
    pnlSopralluogo->setVisible(cbSopralluoghi->isChecked());
    frameAmministratore->setVisible(cbAmministratore->isChecked());
    pnlCodiceAPE->setVisible(cbEsisteAPE->isChecked());
    const bool anno = cbPeriodoCostruzione->currentIndex() >= 0 && cbPeriodoCostruzione->currentData().toInt() > 1;
    pnlAnnoCostruzione->setVisible(anno);
    pnlIntervallo->setVisible(!anno);
    // "Altro" has its own text.
    int codice = -1;
    for (const TRichiestaLombardia &x : RichiesteLombardia())
        if (cbRichiesta->currentIndex() >= 0 && x.ID == cbRichiesta->currentData().toInt()) codice = x.Codice;
    edRichiestaAltro->setVisible(codice == 5);
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::ApplyChanges()
{
    if (!model_ || !model_->Modificato()) return;
    model_->Save();
    SetModifiedState();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::btnNuovoProprietarioClick()
{
    TSubalternoLombardia *s = Subalterno();
    if (!s) return;
    model_->NuovoProprietario(*s);
    proprietario_ = int(s->Proprietari.size()) - 1;
    FillProprietari();
    SetModifiedState();
    frameProprietario->dbcbTipo->setFocus();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::btnEliminaProprietarioClick()
{
    TSubalternoLombardia *s = Subalterno();
    if (!s || !Proprietario()) return;
    if (MessageDlg("Eliminare il proprietario selezionato?", TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    model_->EliminaProprietario(*s, size_t(proprietario_));
    proprietario_ = std::min(proprietario_, int(s->Proprietari.size()) - 1);
    FillProprietari();
    SetModifiedState();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::btnNuovoInterventoClick()
{
    TSubalternoLombardia *s = Subalterno();
    if (!s) return;
    model_->NuovoIntervento(*s);
    intervento_ = int(s->Interventi.size()) - 1;
    FillInterventi();
    FillIntervento();
    SetModifiedState();
    cbTipologiaIntervento->setFocus();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::btnEliminaInterventoClick()
{
    TSubalternoLombardia *s = Subalterno();
    if (!s || !Intervento()) return;
    if (MessageDlg("Eliminare l'intervento migliorativo selezionato?", TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    model_->EliminaIntervento(*s, size_t(intervento_));
    intervento_ = std::min(intervento_, int(s->Interventi.size()) - 1);
    FillInterventi();
    FillIntervento();
    SetModifiedState();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::btnMapClick()
{
    TRigaLombardia *c = Certificazione() ? &Certificazione()->Dati : nullptr;
    if (!c) return;
    TMapForm mappa(this);
    if (!mappa.Execute(LomDlgValore(c, "CoordinateGISX"), LomDlgValore(c, "CoordinateGISY"))) return;
    const TGeoLocation punto = mappa.GetLocation();
    Imposta(c, "CoordinateGISX", punto.Longitude);
    Imposta(c, "CoordinateGISY", punto.Latitude);
    FillSubalterno();
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::btnInviaClick()
{
    if (!model_ || !document_) return;
    ApplyChanges();
    const TMessaggi messaggi = ValidateData(*document_, model_->IDCertificazioni());
    if (!messaggi.empty()) {
        MessageDlg(QLom(TestoAvvisoValidazione(messaggi)).replace('\r', '\n'), TMsgDlgType::Warning, QMessageBox::Ok,
                   this);
        return;
    }
    if (!editor::ui::ConfermaRisultatoValido(*document_, this)) return;
    const TImpostazioniInvio impostazioni = ImpostazioniInvioCorrenti();
    if (Trim(impostazioni.Indirizzo).empty())
        throw EWarning("L'indirizzo del servizio di invio non \u00e8 impostato: indicarlo nelle impostazioni del "
                       "programma (sezione \"CENED\", voce \"UploadAddress\").");
    const std::string file = NewTempFileName();
    struct TRimuovi {
        std::string Nome;
        ~TRimuovi()
        {
            std::error_code ec;
            std::filesystem::remove(Nome, ec);
        }
    } rimuovi {file};
    framework::TWaitDialog attesa;
    attesa.Caption = "Attendere...";
    attesa.Messages = {"Compattazione file"};
    document::TDocument *doc = document_;
    attesa.ExecuteInThread([doc, file](void *, Variant &) { doc->WriteDocumentFile(file, true); });
    std::string nome = document_->FileName();
    if (nome.empty()) nome = "Documento.kdoc";
    if (Upload && Upload(file, nome, impostazioni)) accept();
}

bool TAttestatoPrestazioneEnergeticaLombardiaForm::ConfirmClose()
{
    if (!model_ || !model_->Modificato()) return true;
    switch (MessageDlg("Salvare i dati modificati ?", TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this)) {
    case QMessageBox::Yes:
        try {
            ApplyChanges();
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), this);
            return false;
        }
        return true;
    case QMessageBox::No: return true;
    default: return false;
    }
}

void TAttestatoPrestazioneEnergeticaLombardiaForm::reject()
{
    if (ConfirmClose()) QDialog::reject();
}

void RegistraAttestatoLombardia()
{
    editor::ui::RegistraVerificaDatiLombardia();
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaLombardiaForm", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        TAttestatoPrestazioneEnergeticaLombardiaForm dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document, false);
    });
}

} // namespace kelvo::certificates::ui
