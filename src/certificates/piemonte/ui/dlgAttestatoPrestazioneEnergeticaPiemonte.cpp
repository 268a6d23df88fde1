#include "dlgAttestatoPrestazioneEnergeticaPiemonte.h"
#include "editor/ui/EdificioOutputUI.h"

#include "certificates/SelezioneScenario.h"
#include "certificates/piemonte/dmStampaAttestatoPrestazionePiemonte.h"
#include "certificates/ui/SoggettoTrascinato.h"
#include "certificates/ui/dlgSelezioneScenario.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString QP(const std::string &s) { return QString::fromStdString(s); }
std::string SP(const QString &s) { return s.toStdString(); }
QString TextoP(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QP(v.AsString()); }

// A whole number typed in an edit; Null when empty.
Variant InteroP(const QString &t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? Variant(n) : Variant::Null();
}

void RiempiLista(QComboBox *c, const TListaCodiciPiemonte &Lista)
{
    c->addItem(QString(), QVariant());
    for (const TVoceCodicePiemonte &v : Lista) c->addItem(QString::fromUtf8(v.Descrizione), v.ID);
}

void ScegliCodice(QComboBox *c, const Variant &v)
{
    const int i = v.IsNullOrEmpty() ? -1 : c->findData(v.AsInteger());
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// The hourglass while the file is written, restored on every exit.
struct TCursoreAttesa {
    TCursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursoreAttesa() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TdlgAttCertificazionePiemonte::TdlgAttCertificazionePiemonte(QWidget *parent) : QDialog(parent)
{
    setObjectName("dlgAttCertificazionePiemonte");
    setWindowTitle("Attestato di Certificazione Energetica");
    resize(669, 550);
    BuildPages();
    SoggettoTrascinato = SoggettoDaArchivio;
}

TdlgAttCertificazionePiemonte::~TdlgAttCertificazionePiemonte() = default;

void TdlgAttCertificazionePiemonte::BuildPages()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    Pages = new QTabWidget(this);
    main->addWidget(Pages);
    const auto line = [this](QLineEdit *&e, int max = 0) {
        e = new QLineEdit(this);
        if (max > 0) e->setMaxLength(max);
        return e;
    };
    const auto intero = [&](QLineEdit *&e, int cifre, int minimo = 0) {
        line(e, cifre + (minimo < 0 ? 1 : 0));
        int massimo = 1;
        for (int i = 0; i < cifre; ++i) massimo *= 10;
        e->setValidator(new QIntValidator(minimo, massimo - 1, e));
        return e;
    };
    const auto memo = [this](QPlainTextEdit *&m) {
        m = new QPlainTextEdit(this);
        m->setTabChangesFocus(true);
        return m;
    };

    // --- "Informazioni generali"
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *gCat = new QGroupBox("Dati catastali");
    auto *fCat = new QGridLayout(gCat);
    int r = 0;
    const auto campo = [](QGridLayout *g, int riga, int col, const char *etichetta, QWidget *w, int span = 1) {
        g->addWidget(new QLabel(etichetta), riga, col);
        g->addWidget(w, riga, col + 1, 1, span);
    };
    campo(fCat, r, 0, "Indirizzo", line(edIndirizzo), 3);
    campo(fCat, r++, 4, "Numero civico", line(edCivico));
    campo(fCat, r, 0, "CAP", line(edCAP));
    campo(fCat, r, 2, "Sezione", line(edSezione, 5));
    campo(fCat, r++, 4, "Foglio", line(edFoglio, 5));
    campo(fCat, r, 0, "Particella", line(edParticella, 9));
    campo(fCat, r, 2, "Subalterno", line(edSubalterno, 4));
    campo(fCat, r++, 4, "Piano", intero(edPiano, 3, -999));
    campo(fCat, r, 0, "Piani totali", intero(edPianiTotali, 3));
    campo(fCat, r, 2, "N. unit\u00e0 imm.", intero(edNumeroAppartamenti, 3));
    campo(fCat, r++, 4, "Scala", line(edScala));
    campo(fCat, r, 0, "Interno", line(edInterno));
    ++r;
    campo(fCat, r++, 0, "Note", memo(memoNote), 5);
    l1->addWidget(gCat);
    auto *gCo = new QGroupBox("Co-certificatore");
    auto *fCo = new QGridLayout(gCo);
    campo(fCo, 0, 0, "Nome", line(edNomeCo));
    campo(fCo, 0, 2, "Cognome", line(edCognomeCo));
    campo(fCo, 1, 0, "Matricola", line(edMatricolaCo));
    btnImportaCo = new QPushButton("...");
    btnImportaCo->setToolTip("Importa certificatore da archivio di base");
    btnEsportaCo = new QPushButton("\u2192");
    btnEsportaCo->setToolTip("Esporta certificatore su archivio di base");
    fCo->addWidget(btnImportaCo, 0, 4);
    fCo->addWidget(btnEsportaCo, 0, 5);
    for (QLineEdit *e : {edNomeCo, edCognomeCo})
        AccettaSoggetti(e, [this](const QMimeData *d, bool a) { return DropSoggetto(d, a); });
    l1->addWidget(gCo);
    auto *gTec = new QGroupBox("Dati tecnici generali");
    auto *fTec = new QGridLayout(gTec);
    campo(fTec, 0, 0, "Anno costruzione", intero(edAnnoCostruzione, 4));
    campo(fTec, 0, 2, "Anno ultima ristrutturazione", intero(edAnnoRistrutturazione, 4));
    campo(fTec, 1, 0, "Tipologia edificio", memo(memoTipologia), 3);
    l1->addWidget(gTec);
    Pages->addTab(p1, "Informazioni generali");

    // --- "Altre informazioni"
    auto *p2 = new QWidget;
    auto *l2 = new QVBoxLayout(p2);
    auto *gCert = new QGroupBox("Dati certificato");
    auto *fCert = new QGridLayout(gCert);
    cbMotivazione = new QComboBox;
    RiempiLista(cbMotivazione, MotivazioniPiemonte());
    campo(fCert, 0, 0, "Motivazione rilascio", cbMotivazione, 2);
    line(edEPglRagg, 8);
    lbUnita = new QLabel;
    campo(fCert, 1, 0, "Indice di prestazione energetica raggiungibile", edEPglRagg);
    fCert->addWidget(lbUnita, 1, 2);
    btnImportaSub = new QPushButton("Importa interventi migliorativi");
    fCert->addWidget(btnImportaSub, 2, 1);
    l2->addWidget(gCert);
    auto *gSop = new QGroupBox("Sopralluoghi e dati di ingresso");
    auto *fSop = new QGridLayout(gSop);
    edDataSopralluogo = new framework::ui::TqxDateEdit(this);
    campo(fSop, 0, 0, "Data sopralluogo", edDataSopralluogo);
    campo(fSop, 1, 0, "Note", memo(memoNoteSopralluogo));
    cbDatiRedazione = new QComboBox;
    RiempiLista(cbDatiRedazione, DatiRedazionePiemonte());
    campo(fSop, 2, 0, "Dati redazione", cbDatiRedazione);
    l2->addWidget(gSop);
    l2->addStretch();
    Pages->addTab(p2, "Altre informazioni");

    // --- "Impianti"
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    auto *gRisc = new QGroupBox("Riscaldamento");
    auto *fRisc = new QGridLayout(gRisc);
    cbBollino = new QCheckBox("Impianto col bollino");
    fRisc->addWidget(cbBollino, 0, 0);
    campo(fRisc, 0, 1, "Numero", line(edBollinoNumero));
    campo(fRisc, 1, 0, "Codice impianto", line(edCodiceImpianto));
    campo(fRisc, 2, 0, "Anno installazione", intero(edAnnoRisc, 4));
    cbClasseRisc = new QComboBox;
    RiempiLista(cbClasseRisc, ClassiEfficienzaPiemonte());
    campo(fRisc, 3, 0, "Classe efficienza energetica", cbClasseRisc);
    campo(fRisc, 4, 0, "Tipo di distribuzione", line(edTipoDistribuzione, 255), 2);
    cbCombustibileRisc = new QComboBox;
    RiempiLista(cbCombustibileRisc, CombustibiliRiscaldamentoPiemonte());
    campo(fRisc, 5, 0, "Fonte energetica", cbCombustibileRisc);
    l3->addWidget(gRisc);
    auto *gACS = new QGroupBox("Acqua calda sanitaria");
    auto *fACS = new QGridLayout(gACS);
    campo(fACS, 0, 0, "Anno installazione", intero(edAnnoACS, 4));
    cbClasseACS = new QComboBox;
    RiempiLista(cbClasseACS, ClassiEfficienzaPiemonte());
    campo(fACS, 1, 0, "Classe efficienza energetica", cbClasseACS);
    cbCombustibileACS = new QComboBox;
    RiempiLista(cbCombustibileACS, CombustibiliACSPiemonte());
    campo(fACS, 2, 0, "Fonte energetica", cbCombustibileACS);
    l3->addWidget(gACS);
    l3->addStretch();
    Pages->addTab(p3, "Impianti");

    // --- buttons
    auto *bar = new QHBoxLayout;
    btnStampa = new QPushButton("Stampa");
    btnStampa->setToolTip("Stampa attestato");
    btnEsporta = new QPushButton("Esporta XML...");
    btnEsporta->setToolTip("Esporta XML per SICEE");
    btnApplica = new QPushButton("Applica");
    btnApplica->setEnabled(false);
    btnAnnulla = new QPushButton("Annulla");
    bar->addWidget(btnStampa);
    bar->addWidget(btnEsporta);
    bar->addStretch();
    bar->addWidget(btnApplica);
    bar->addWidget(btnAnnulla);
    main->addLayout(bar);

    // --- edits into the buffer
    const auto testoG = [this](QLineEdit *e, const char *c) {
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString &t) {
            SetGen(c, t.isEmpty() ? Variant::Null() : Variant(SP(t)));
        });
    };
    const auto testoC = [this](QLineEdit *e, const char *c) {
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString &t) {
            SetCert(c, t.isEmpty() ? Variant::Null() : Variant(SP(t)));
        });
    };
    const auto interoG = [this](QLineEdit *e, const char *c) {
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString &t) { SetGen(c, InteroP(t)); });
    };
    const auto interoC = [this](QLineEdit *e, const char *c) {
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString &t) { SetCert(c, InteroP(t)); });
    };
    const auto memoC = [this](QPlainTextEdit *m, const char *c, int max) {
        connect(m, &QPlainTextEdit::textChanged, this, [this, m, c, max] {
            if (FLoading) return;
            QString t = m->toPlainText();
            if (t.size() > max) {
                t.truncate(max);
                FLoading = true;
                m->setPlainText(t);
                m->moveCursor(QTextCursor::End);
                FLoading = false;
            }
            SetCert(c, t.isEmpty() ? Variant::Null() : Variant(SP(t)));
        });
    };
    const auto lista = [this](QComboBox *b, const char *c) {
        connect(b, &QComboBox::activated, this, [this, b, c](int) {
            const QVariant d = b->currentData();
            SetCert(c, d.isValid() ? Variant(d.toInt()) : Variant::Null());
        });
    };
    testoG(edIndirizzo, "Indirizzo");
    testoG(edCivico, "Civico");
    testoG(edCAP, "CAP");
    for (QLineEdit *e : {edSezione, edFoglio, edParticella, edSubalterno})
        connect(e, &QLineEdit::textEdited, this, [this] { SetCatasto(); });
    testoC(edPiano, "Piano");
    interoG(edPianiTotali, "PianiTotali");
    interoC(edNumeroAppartamenti, "NumeroAppartamenti");
    testoC(edScala, "Scala");
    testoC(edInterno, "Interno");
    memoC(memoNote, "NoteCertificato", 2000);
    testoG(edNomeCo, "NomeSoggettoCertificatore2");
    testoG(edCognomeCo, "CognomeSoggettoCertificatore2");
    testoG(edMatricolaCo, "NumeroSoggettoCertificatore2");
    interoG(edAnnoCostruzione, "AnnoCostruzione");
    interoC(edAnnoRistrutturazione, "AnnoUltimaRistrutturazione");
    memoC(memoTipologia, "ERTipologiaEdiliziaAltro", 100);
    lista(cbMotivazione, "MotivazioneRilascio");
    connect(edEPglRagg, &QLineEdit::editingFinished, this, [this] {
        if (FLoading || !FModel) return;
        QString t = edEPglRagg->text().trimmed();
        t.replace(',', '.');
        bool ok = false;
        const double x = t.toDouble(&ok);
        if (!t.isEmpty() && !ok) {
            Warn("Indice di prestazione energetica raggiungibile: valore non valido");
            Fill();
            return;
        }
        SetCert("EPglRagg", t.isEmpty() ? Variant::Null() : Variant(x));
        Fill();
    });
    edDataSopralluogo->OnChange = [this] {
        if (!FLoading) SetCert("DataSopralluogo", edDataSopralluogo->EditValue());
    };
    memoC(memoNoteSopralluogo, "NoteSopralluogo", 2000);
    lista(cbDatiRedazione, "DatiRedazione");
    connect(cbBollino, &QCheckBox::clicked, this, [this](bool v) { SetCert("Bollino", v); });
    testoC(edBollinoNumero, "BollinoNumero");
    testoC(edCodiceImpianto, "CodiceImpianto");
    interoC(edAnnoRisc, "AnnoInstallazioneRiscaldamento");
    lista(cbClasseRisc, "ClasseEfficienza");
    testoC(edTipoDistribuzione, "TipoDistribuzione");
    lista(cbCombustibileRisc, "VeNetCombustibileRiscaldamento");
    interoC(edAnnoACS, "AnnoInstallazioneACS");
    lista(cbClasseACS, "ClasseEfficienzaACS");
    lista(cbCombustibileACS, "VeNetCombustibileACS");

    connect(btnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(btnEsporta, &QPushButton::clicked, this, [this] { Esporta(); });
    connect(btnApplica, &QPushButton::clicked, this, [this] { Applica(); });
    connect(btnAnnulla, &QPushButton::clicked, this, [this] {
        // Closing with "Annulla" drops the edits without asking.
        btnApplica->setEnabled(false);
        QDialog::reject();
    });
    connect(btnImportaCo, &QPushButton::clicked, this, [this] {
        auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
        QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
        archivio->ShowImport([this, guard](QObject *) {
            if (!guard || !FModel) return;
            db::TDataSet *dati = guard->GetCurrentSourceDataSet();
            if (!dati || !dati->Active() || dati->IsEmpty()) return;
            FModel->ImportCoCertifier(*dati);
            Fill();
        });
    });
    connect(btnEsportaCo, &QPushButton::clicked, this, [this] {
        if (!FModel) return;
        if (auto *aperta = framework::ui::CurrentArchiveForm()) aperta->close();
        auto *manager = dynamic_cast<framework::TDocsManager *>(FDocument->Owner());
        framework::TArchiveSoggetti *archivio = manager ? manager->GetUserArchiveSoggetti() : nullptr;
        if (!archivio) return;
        try {
            FModel->EsportaCoCertificatore(*archivio);
        } catch (const EWarning &e) {
            Warn(QP(e.what()).replace('\r', '\n'));
            return;
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), this);
            return;
        }
        MessageDlg("Esportazione nell'archivio utente avvenuta con successo.", TMsgDlgType::Information,
                   QMessageBox::Ok, this);
    });
    connect(btnImportaSub, &QPushButton::clicked, this, [this] {
        if (!FModel) return;
        try {
            TXMLDocument xml;
            IXMLNodePtr scenario;
            TSelezioneScenarioForm chooser(this);
            chooser.Execute(*FDocument, std::to_string(FModel->CertificationID()), xml, false, scenario);
            if (!scenario) return;
            FModel->ImportaScenario(scenario);
        } catch (const EWarning &e) {
            Warn(QP(e.what()));
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), this);
        }
        Fill();
    });
}

void TdlgAttCertificazionePiemonte::Prepare(document::TDocument &Document)
{
    FDocument = &Document;
    FModel = std::make_unique<TAttestatoCertificazionePiemonte>(Document);
    lbUnita->setText(QP(FModel->UnitLabel()));
    Pages->setCurrentIndex(0);
    Fill();
}

void TdlgAttCertificazionePiemonte::Execute(document::TDocument &Document)
{
    Prepare(Document);
    exec();
    FModel->CancelEdits();
}

void TdlgAttCertificazionePiemonte::Fill()
{
    if (!FModel) return;
    FLoading = true;
    const auto C = [&](const char *n) {
        const db::TField *f = FModel->Certificazioni.FindField(n);
        return f ? f->Value() : Variant::Null();
    };
    const auto G = [&](const char *n) {
        const db::TField *f = FModel->DatiGenerali.FindField(n);
        return f ? f->Value() : Variant::Null();
    };
    const auto testo = [](QLineEdit *e, const Variant &v) {
        if (e->text() != TextoP(v)) e->setText(TextoP(v));
    };
    const auto memo = [](QPlainTextEdit *m, const Variant &v) {
        if (m->toPlainText() != TextoP(v)) m->setPlainText(TextoP(v));
    };
    testo(edIndirizzo, G("Indirizzo"));
    testo(edCivico, G("Civico"));
    testo(edCAP, G("CAP"));
    edSezione->setText(QP(FModel->Sezione));
    edFoglio->setText(QP(FModel->Foglio));
    edParticella->setText(QP(FModel->Particella));
    edSubalterno->setText(QP(FModel->Subalterno));
    testo(edPiano, C("Piano"));
    testo(edPianiTotali, G("PianiTotali"));
    testo(edNumeroAppartamenti, C("NumeroAppartamenti"));
    testo(edScala, C("Scala"));
    testo(edInterno, C("Interno"));
    memo(memoNote, C("NoteCertificato"));
    testo(edNomeCo, G("NomeSoggettoCertificatore2"));
    testo(edCognomeCo, G("CognomeSoggettoCertificatore2"));
    testo(edMatricolaCo, G("NumeroSoggettoCertificatore2"));
    testo(edAnnoCostruzione, G("AnnoCostruzione"));
    testo(edAnnoRistrutturazione, C("AnnoUltimaRistrutturazione"));
    memo(memoTipologia, C("ERTipologiaEdiliziaAltro"));
    ScegliCodice(cbMotivazione, C("MotivazioneRilascio"));
    const Variant ragg = C("EPglRagg");
    edEPglRagg->setText(ragg.IsNullOrEmpty() ? QString() : QString::number(ragg.AsFloat(), 'f', 4));
    const Variant data = C("DataSopralluogo");
    edDataSopralluogo->SetEditValue(data.IsNullOrEmpty() || data.AsDateTime() == 0 ? Variant::Null() : data);
    memo(memoNoteSopralluogo, C("NoteSopralluogo"));
    ScegliCodice(cbDatiRedazione, C("DatiRedazione"));
    cbBollino->setChecked(!C("Bollino").IsNullOrEmpty() && C("Bollino").AsBoolean());
    testo(edBollinoNumero, C("BollinoNumero"));
    testo(edCodiceImpianto, C("CodiceImpianto"));
    testo(edAnnoRisc, C("AnnoInstallazioneRiscaldamento"));
    ScegliCodice(cbClasseRisc, C("ClasseEfficienza"));
    testo(edTipoDistribuzione, C("TipoDistribuzione"));
    ScegliCodice(cbCombustibileRisc, C("VeNetCombustibileRiscaldamento"));
    testo(edAnnoACS, C("AnnoInstallazioneACS"));
    ScegliCodice(cbClasseACS, C("ClasseEfficienzaACS"));
    ScegliCodice(cbCombustibileACS, C("VeNetCombustibileACS"));
    FLoading = false;
    UpdateState();
}

void TdlgAttCertificazionePiemonte::UpdateState()
{
    btnApplica->setEnabled(FModel && FModel->Modified());
}

void TdlgAttCertificazionePiemonte::SetCert(const char *Campo, const Variant &Valore)
{
    if (FLoading || !FModel) return;
    try {
        FModel->SetCert(Campo, Valore);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        Fill();
    }
    UpdateState();
}

void TdlgAttCertificazionePiemonte::SetGen(const char *Campo, const Variant &Valore)
{
    if (FLoading || !FModel) return;
    if (!FModel->DatiGenerali.FindField(Campo)) return;
    try {
        FModel->SetGen(Campo, Valore);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        Fill();
    }
    UpdateState();
}

void TdlgAttCertificazionePiemonte::SetCatasto()
{
    if (FLoading || !FModel) return;
    FModel->SetCatasto(SP(edSezione->text()), SP(edFoglio->text()), SP(edParticella->text()),
                       SP(edSubalterno->text()));
    UpdateState();
}

void TdlgAttCertificazionePiemonte::Warn(const QString &Text)
{
    MessageDlg(Text, TMsgDlgType::Warning, QMessageBox::Ok, this);
}

bool TdlgAttCertificazionePiemonte::Salva()
{
    try {
        FModel->SaveData();
    } catch (const EWarning &e) {
        Warn(QP(e.what()));
        return false;
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return false;
    }
    Fill();
    return true;
}

void TdlgAttCertificazionePiemonte::Applica()
{
    if (FModel) Salva();
}

void TdlgAttCertificazionePiemonte::Stampa()
{
    if (!FModel || !Salva()) return;
    if (!FDocument->HasEngine() || !FModel->CertificazioneMotore()) {
        Warn(QP(kCalcoloNonEffettuato));
        return;
    }
    framework::ui::TDocumentFormBase *finestra = nullptr;
    for (QWidget *w = parentWidget(); w && !finestra; w = w->parentWidget())
        finestra = dynamic_cast<framework::ui::TDocumentFormBase *>(w);
    try {
        FDocument->Certificazioni.Locate("ID", FModel->CertificationID());
        std::shared_ptr<TXMLDocument> xml = FModel->BuildXML();
        auto stampa = framework::TPrintBase::Create<TStampaAttestatoPrestazionePiemonte>(*FDocument);
        stampa->XMLSource = xml;
        if (finestra)
            finestra->ShowPreview("Stampa APE", "Certificazione energetica nazionale", {}, true, 1, std::move(stampa));
    } catch (const EWarning &e) {
        Warn(QP(e.what()));
        return;
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    accept();
}

void TdlgAttCertificazionePiemonte::Esporta()
{
    if (!FModel) return;
    try {
        FModel->CheckData();
    } catch (const EWarning &e) {
        Warn(QP(e.what()));
        return;
    }
    if (!Salva()) return;
    if (!FDocument->HasEngine() || !FModel->CertificazioneMotore()) {
        Warn(QP(kCalcoloNonEffettuato));
        return;
    }
    if (!editor::ui::ConfermaRisultatoValido(*FDocument, this)) return;
    QString file = ExportFileName;
    if (file.isEmpty()) {
        QFileDialog d(this, "Esportazione XML");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilter("Formato SICEE (*.xml)");
        d.setDefaultSuffix("xml");
        d.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
        file = d.selectedFiles().first();
    }
    try {
        TCursoreAttesa attesa;
        FModel->EsportaXML(SP(file));
    } catch (const EWarning &e) {
        Warn(QP(e.what()));
        return;
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    MessageDlg("Esportazione avvenuta correttamente.", TMsgDlgType::Information, QMessageBox::Ok, this);
}

bool TdlgAttCertificazionePiemonte::DropSoggetto(const QMimeData *Data, bool Apply)
{
    if (!FModel) return false;
    return ui::DropSoggetto(SoggettoTrascinato, Data, Apply, [this](db::TDataSet &dati) {
        FModel->ImportCoCertifier(dati);
        Fill();
    });
}

bool TdlgAttCertificazionePiemonte::AskSave()
{
    if (!FModel || !btnApplica->isEnabled()) return true;
    const auto answer = MessageDlg("Si conferma la modifica dei dati ?", TMsgDlgType::Confirmation,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return Salva();
    return true;
}

void TdlgAttCertificazionePiemonte::reject()
{
    if (AskSave()) QDialog::reject();
}

void TdlgAttCertificazionePiemonte::closeEvent(QCloseEvent *event)
{
    if (AskSave())
        event->accept();
    else
        event->ignore();
}

void RegistraAttestatoPiemonte()
{
    editor::RegistraDestinazioneUscita("TdlgAttCertificazionePiemonte", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        TdlgAttCertificazionePiemonte dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document);
    });
}

} // namespace kelvo::certificates::ui
