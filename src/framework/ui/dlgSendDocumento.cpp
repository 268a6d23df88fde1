#include "dlgSendDocumento.h"

#include "framework/AppConf.h"
#include "framework/CommonAppConf.h"
#include "framework/WaitDialog.h"
#include "framework/WebUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"
#include "framework/dmDocumentBase.h"
#include "lib/util/Exceptions.h"
#include "framework/ui/cxSpellRichEdit.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

namespace {

QString Text(const char *text) { return QString::fromUtf8(text); }

// What the worker needs and gives back; handed over before it starts and
// read after it ends.
struct TSendJob {
    TUserMailInfo Account;
    std::string Password;
    TMailMessage Message;
    TSmtpOptions Options;
    TSendResult Result;
};

TSmtpOptions CurrentSmtpOptions()
{
    TSmtpOptions options;
    try {
        options.CABundle = CurrentWebSettings().CABundle;
    } catch (const kelvo::Exception &) {
        // No program settings registered: the system's authorities.
    }
    return options;
}

} // namespace

TSendDocumento::TSendDocumento(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Text(SendDocumentoTexts::Caption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);

    auto *documentBox = new QGroupBox(Text("Documento da inviare"), this);
    auto *documentForm = new QFormLayout(documentBox);
    lblDocumentName = new QLabel(documentBox);
    lblDocumentPath = new QLabel(documentBox);
    for (QLabel *label : {lblDocumentName, lblDocumentPath}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    documentForm->addRow(Text("Nome:"), lblDocumentName);
    documentForm->addRow(Text("Percorso:"), lblDocumentPath);
    layout->addWidget(documentBox);

    auto *recipientBox = new QGroupBox(Text(" Destinatario "), this);
    auto *recipientGrid = new QFormLayout(recipientBox);
    rbSendAssistenza = new QRadioButton(Text("Invia a %1").arg(Text(kSupportBrand)), recipientBox);
    Panel1 = new QLineEdit(Text(kSupportMailAddress), recipientBox);
    Panel1->setEnabled(false);
    rbSendAltro = new QRadioButton(Text("Invia a"), recipientBox);
    cxEdit1 = new QLineEdit(recipientBox);
    recipientGrid->addRow(rbSendAssistenza, Panel1);
    recipientGrid->addRow(rbSendAltro, cxEdit1);
    layout->addWidget(recipientBox);

    layout->addWidget(new QLabel(Text("Descrizione:"), this));
    Memo1 = new wp::TcxSpellRichEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->SetMemoMode(true);
    Memo1->setTabChangesFocus(true);
    Memo1->clear();
    layout->addWidget(Memo1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnInvia = new QPushButton(Text("Invia"), this);
    btnInvia->setDefault(true);
    tbtnEsci = new QPushButton(Text("Annulla"), this);
    buttons->addWidget(btnInvia);
    buttons->addWidget(tbtnEsci);
    layout->addLayout(buttons);

    connect(btnInvia, &QPushButton::clicked, this, &TSendDocumento::SendClicked);
    connect(tbtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(rbSendAssistenza, &QRadioButton::toggled, this, &TSendDocumento::UpdateRecipientControls);
    connect(rbSendAltro, &QRadioButton::toggled, this, &TSendDocumento::UpdateRecipientControls);

    bool toHome = true;
    try {
        TAppConf &conf = GetAppConf();
        cxEdit1->setText(QString::fromStdString(conf.GetSendDestination()));
        toHome = conf.GetSendToHome();
    } catch (const kelvo::Exception &) {
        // No program settings: the support choice.
    }
    (toHome ? rbSendAssistenza : rbSendAltro)->setChecked(true);
    UpdateRecipientControls();
    resize(480, 420);
}

void TSendDocumento::SetDocument(const QString &fileName, const QString &programName)
{
    fileName_ = fileName;
    programName_ = programName;
    const QFileInfo info(fileName);
    lblDocumentName->setText(info.completeBaseName());
    lblDocumentPath->setText(info.absolutePath());
}

void TSendDocumento::UpdateRecipientControls()
{
    const bool other = rbSendAltro->isChecked();
    cxEdit1->setEnabled(other);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     other ? QColor(Qt::gray) : this->palette().color(QPalette::Active, QPalette::Text));
    Panel1->setPalette(palette);
}

QString TSendDocumento::GetRecipient() const
{
    TSendChoice choice;
    choice.ToSupport = rbSendAssistenza->isChecked();
    choice.TypedAddress = cxEdit1->text().toStdString();
    return QString::fromStdString(SendRecipient(choice));
}

QString TSendDocumento::GetSubject() const
{
    return QString::fromStdString(
        SendSubject(fileName_.toStdString(), rbSendAssistenza->isChecked(), programName_.toStdString()));
}

void TSendDocumento::SaveRecipientChoice()
{
    TAppConf &conf = GetAppConf();
    conf.SetSendToHome(rbSendAssistenza->isChecked());
    if (rbSendAltro->isChecked())
        conf.SetSendDestination(cxEdit1->text().toStdString());
}

bool TSendDocumento::ObtainPassword(const TUserMailInfo &account, std::string &password)
{
    if (auto kept = LookupMailPassword(account.SmtpServer, account.UserName)) {
        password = *kept;
        return true;
    }
    bool ok = false;
    const QString typed = QInputDialog::getText(
        this, Text(SendDocumentoTexts::PasswordCaption),
        Text(SendDocumentoTexts::PasswordPrompt)
            .replace(Text("%s"), QString::fromStdString(account.UserName))
            .replace(Text("%s"), QString::fromStdString(account.SmtpServer)),
        QLineEdit::Password, QString(), &ok);
    if (!ok)
        return false;
    password = typed.toStdString();
    return true;
}

void TSendDocumento::SendClicked()
{
    try {
        TSendChoice choice;
        choice.ToSupport = rbSendAssistenza->isChecked();
        choice.TypedAddress = cxEdit1->text().toStdString();
        choice.Description = Memo1->toPlainText().toStdString();
        switch (CheckSend(choice)) {
        case TSendCheck::NoRecipient:
            MessageDlg(Text(SendDocumentoTexts::NoRecipient), TMsgDlgType::Warning, QMessageBox::Ok, this);
            return;
        case TSendCheck::BadRecipient:
            MessageDlg(Text(SendDocumentoTexts::BadRecipient), TMsgDlgType::Warning, QMessageBox::Ok, this);
            return;
        case TSendCheck::NoDescriptionSupport:
            MessageDlg(Text(SendDocumentoTexts::NoDescriptionSupport), TMsgDlgType::Warning, QMessageBox::Ok, this);
            return;
        case TSendCheck::NoDescriptionAskOther:
            if (MessageDlg(Text(SendDocumentoTexts::NoDescriptionOther), TMsgDlgType::Warning,
                           QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
                return;
            break;
        case TSendCheck::Ok:
            break;
        }

        if (TDocumentFormBase *window = DocumentFormOfFile(fileName_)) {
            if (window->Document() && (window->Document()->IsModified() || window->IsChildModified()) &&
                MessageDlg(Text(SendDocumentoTexts::SaveQuestion), TMsgDlgType::Confirmation,
                           QMessageBox::Yes | QMessageBox::No, this) == QMessageBox::Yes)
                window->SaveAs(fileName_);
        }

        // The installed mail client's account cannot be read here: the
        // program's own account always sends.
        TSendJob job;
        job.Account = ReadCustomMailAccount(GetCommonAppConf());
        job.Options = CurrentSmtpOptions();
        bool askedPassword = false;
        if (!job.Account.UserName.empty()) {
            askedPassword = !LookupMailPassword(job.Account.SmtpServer, job.Account.UserName).has_value();
            if (!ObtainPassword(job.Account, job.Password))
                return;
        }
        job.Message = ComposeDocumentMail(job.Account, choice, fileName_.toStdString(), programName_.toStdString());

        TWaitDialog wait;
        wait.Caption = SendDocumentoTexts::WaitCaption;
        wait.Messages = {SendDocumentoTexts::WaitStep};
        wait.ExecuteInThread(
            [](void *data, Variant &) {
                auto &work = *static_cast<TSendJob *>(data);
                work.Result = SendDocumentMail(work.Account, work.Password, work.Message, work.Options);
            },
            &job);

        // The library's own text goes only under the details.
        const QString details = QString::fromStdString(job.Result.Details);
        switch (job.Result.Outcome) {
        case TSendOutcome::ConnectFailed:
            if (!details.isEmpty())
                ErrorDlg(QString::fromStdString(job.Result.Message), details, this);
            else
                MessageDlg(QString::fromStdString(job.Result.Message), TMsgDlgType::Warning, QMessageBox::Ok, this);
            return;
        case TSendOutcome::SendFailed:
            if (!details.isEmpty())
                ErrorDlg(QString::fromStdString(job.Result.Message), details, this);
            else
                MessageDlg(QString::fromStdString(job.Result.Message), TMsgDlgType::Error, QMessageBox::Ok, this);
            return;
        case TSendOutcome::Sent:
            break;
        }
        // A password that worked is kept in the keyring, when there is one.
        if (askedPassword && MailKeyringAvailable())
            StoreMailPassword(job.Account.SmtpServer, job.Account.UserName, job.Password);
        SaveRecipientChoice();
        MessageDlg(Text(SendDocumentoTexts::Done), TMsgDlgType::Information, QMessageBox::Ok, this);
        accept();
    } catch (...) {
        ShowApplicationException(std::current_exception(), this);
    }
}

bool SendDocumentByEmail(const QString &fileName)
{
    TSendDocumento dialog(nullptr);
    dialog.SetDocument(fileName, MainForm() ? MainForm()->GetProgramName() : QString());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kelvo::framework::ui
