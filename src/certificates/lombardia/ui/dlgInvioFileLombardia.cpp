/*
 * Builds the dialog that gathers a sender address and a description and hands the document to
 * InviaFile on a std::thread. Execute runs Prepare, the modal loop and Finish, in that order.
 * During a send, btnInviaClick keeps the window responsive with a nested event loop. Progress
 * comes back as the queued signal Progresso, while a cancel travels to the worker through the
 * atomic annulla_. The flag sending_ is read on the window's side, where it makes reject stop the
 * transfer instead of closing.
 */
#include "dlgInvioFileLombardia.h"

#include "framework/CommonAppConf.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMainBase.h"
#include "lib/util/Exceptions.h"
#include "framework/ui/cxSpellRichEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <thread>

namespace kelvo::certificates::ui {

using namespace lombardia;
using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

TUploadFileForm::TUploadFileForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Invio file al supporto tecnico");
    auto *l = new QVBoxLayout(this);
    auto *gDoc = new QGroupBox("Documento da inviare", this);
    auto *fDoc = new QFormLayout(gDoc);
    lblDocumentName = new QLabel(gDoc);
    lblDocumentName->setObjectName("lblDocumentName");
    lblDocumentPath = new QLabel(gDoc);
    lblDocumentPath->setObjectName("lblDocumentPath");
    fDoc->addRow("Nome:", lblDocumentName);
    fDoc->addRow("Percorso:", lblDocumentPath);
    l->addWidget(gDoc);
    auto *gMitt = new QGroupBox("Mittente", this);
    auto *fMitt = new QFormLayout(gMitt);
    lblCodiceCliente = new QLabel(gMitt);
    lblCodiceCliente->setObjectName("lblCodiceCliente");
    edSenderMail = new QLineEdit(gMitt);
    edSenderMail->setObjectName("edSenderMail");
    cbDefaultSenderMail = new QCheckBox("Imposta come predefinita", gMitt);
    cbDefaultSenderMail->setObjectName("cbDefaultSenderMail");
    fMitt->addRow("Codice cliente:", lblCodiceCliente);
    fMitt->addRow("E-mail cliente:", edSenderMail);
    fMitt->addRow("", cbDefaultSenderMail);
    l->addWidget(gMitt);
    l->addWidget(new QLabel("Descrizione:", this));
    Memo1 = new wp::TcxSpellRichEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->SetMemoMode(true);
    Memo1->setTabChangesFocus(true);
    l->addWidget(Memo1);
    auto *hp = new QHBoxLayout;
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setTextVisible(false);
    lblProgressPercent = new QLabel(this);
    lblProgressPercent->setObjectName("lblProgressPercent");
    hp->addWidget(ProgressBar, 1);
    hp->addWidget(lblProgressPercent);
    l->addLayout(hp);
    auto *hb = new QHBoxLayout;
    hb->addStretch(1);
    btnInvia = new QPushButton("Invia", this);
    btnInvia->setObjectName("btnInvia");
    btnInvia->setDefault(true);
    btnEsci = new QPushButton("Chiudi", this);
    btnEsci->setObjectName("btnEsci");
    hb->addWidget(btnInvia);
    hb->addWidget(btnEsci);
    l->addLayout(hb);
    connect(btnInvia, &QPushButton::clicked, this, [this] { btnInviaClick(); });
    // Goes through the reject override, so one button cancels a running send and closes an idle
    // dialog.
    connect(btnEsci, &QPushButton::clicked, this, [this] { reject(); });
    // Progresso is emitted from the worker, and widgets may be touched on the GUI thread alone.
    // The queued connection moves ShowProgress there.
    connect(this, &TUploadFileForm::Progresso, this, &TUploadFileForm::ShowProgress, Qt::QueuedConnection);
}

void TUploadFileForm::Prepare(const std::string &File, const std::string &NomeDocumento,
                              const TImpostazioniInvio &Impostazioni)
{
    file_ = File;
    nomeDocumento_ = NomeDocumento;
    impostazioni_ = Impostazioni;
    const QFileInfo info(QString::fromStdString(NomeDocumento));
    // Just the last extension is dropped: "casa.rev2.ape" shows as "casa.rev2".
    lblDocumentName->setText(info.completeBaseName());
    // A name without a slash has no folder of its own. absolutePath would resolve it against the
    // current directory and show an unrelated path, so the label stays blank.
    lblDocumentPath->setText(NomeDocumento.find('/') == std::string::npos ? QString()
                                                                           : QDir::toNativeSeparators(info.absolutePath()));
    lblCodiceCliente->setText(QString::fromStdString(FormatCodiceCliente(Impostazioni.CodiceCliente)));
    edSenderMail->setText(QString::fromStdString((Conf ? *Conf : framework::GetCommonAppConf()).GetSMTPMailMittente()));
    lblProgressPercent->clear();
    ProgressBar->setValue(0);
}

void TUploadFileForm::Finish()
{
    if (cbDefaultSenderMail->isChecked())
        (Conf ? *Conf : framework::GetCommonAppConf()).SetSMTPMailMittente(edSenderMail->text().trimmed().toStdString());
}

bool TUploadFileForm::Execute(const std::string &File, const std::string &NomeDocumento,
                              const TImpostazioniInvio &Impostazioni)
{
    Prepare(File, NomeDocumento, Impostazioni);
    const bool ok = exec() == QDialog::Accepted;
    Finish();
    return ok;
}

// btnEsci stays enabled in both states, because during a send it is the way to cancel.
void TUploadFileForm::SetControlsEnabled(bool Enabled)
{
    btnInvia->setEnabled(Enabled);
    edSenderMail->setEnabled(Enabled);
    cbDefaultSenderMail->setEnabled(Enabled);
    Memo1->setEnabled(Enabled);
    btnEsci->setText(Enabled ? "Chiudi" : "Annulla");
}

void TUploadFileForm::ShowProgress(qint64 Inviati, qint64 Totale)
{
    if (Totale > 0) {
        // The bar counts kilobytes: a large document stays within its range.
        ProgressBar->setMaximum(int(Totale / 1024) + 1);
        // For 1,536,000 bytes the maximum is 1501 and the last value 1500, so the bar stops one
        // step short until btnInviaClick completes it after success.
        ProgressBar->setValue(int(Inviati / 1024));
    }
    lblProgressPercent->setText(QString::asprintf("%.2f di %.2f kB", double(Inviati) / 1024.0, double(Totale) / 1024.0));
}

// Escape and the window's close button arrive here too, not just btnEsci.
void TUploadFileForm::reject()
{
    // While sending, the button stops the transfer; the window stays.
    if (sending_) {
        // This merely raises the flag. The nested loop in btnInviaClick goes on until InviaFile
        // returns or throws.
        annulla_ = true;
        return;
    }
    QDialog::reject();
}

void TUploadFileForm::btnInviaClick()
{
    // The nested loop below still delivers events, so this method can be entered again before the
    // first call has returned.
    if (sending_) return;
    TRichiestaInvio richiesta;
    richiesta.File = file_;
    richiesta.NomeDocumento = nomeDocumento_;
    richiesta.Mail = edSenderMail->text().trimmed().toStdString();
    richiesta.Descrizione = Memo1->toPlainText().toStdString();
    richiesta.Versione = framework::ui::TMainFormBase::GetFileVersion().toStdString();
    try {
        // Runs before the controls are disabled and sending_ is set, so the early return has no
        // state to restore.
        ValidateSenderMail(richiesta.Mail, impostazioni_.MailSupporto);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    SetControlsEnabled(false);
    sending_ = true;
    // Cleared before the thread starts; otherwise a cancel left over from an earlier attempt would
    // stop this one at once.
    annulla_ = false;
    std::exception_ptr errore;
    QEventLoop attesa;
    TEventiInvio eventi;
    eventi.OnProgresso = [this](int64_t inviati, int64_t totale) { emit Progresso(inviati, totale); };
    eventi.OnAnnulla = [this] { return annulla_.load(); };
    const TImpostazioniInvio impostazioni = impostazioni_;
    // The settings and the request are copied into the thread. errore, attesa and eventi are
    // captured by reference, which holds because join runs before these locals go out of scope.
    std::thread lavoro([&, impostazioni, richiesta] {
        try {
            InviaFile(impostazioni, richiesta, eventi);
        } catch (...) {
            // An exception that left the thread function would end the program, so it is carried
            // back and shown on the GUI thread.
            errore = std::current_exception();
        }
        // Posted rather than called directly: if the worker ends before attesa.exec starts, the
        // event waits in the queue and still ends the loop.
        QMetaObject::invokeMethod(&attesa, "quit", Qt::QueuedConnection);
    });
    attesa.exec();
    // Must come before errore is read, since join is what makes the worker's write visible here.
    lavoro.join();
    // Cleared before the dialog can be used again, so that a later reject closes it.
    sending_ = false;
    SetControlsEnabled(true);
    if (errore) {
        framework::ui::ShowApplicationException(errore, this);
        return;
    }
    ProgressBar->setValue(ProgressBar->maximum());
    MessageDlg("Invio effettuato con successo", TMsgDlgType::Information, QMessageBox::Ok, this);
    accept();
}

bool UploadFile(const std::string &File, const std::string &NomeDocumento, const TImpostazioniInvio &Impostazioni,
                QWidget *Parent)
{
    TUploadFileForm dialog(Parent);
    return dialog.Execute(File, NomeDocumento, Impostazioni);
}

} // namespace kelvo::certificates::ui
