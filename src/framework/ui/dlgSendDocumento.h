#pragma once
// Sending a document file to the maker's support, or to another address, as
// an e-mail attachment with a description. The mail goes over SMTP with the
// account of "global.config" (the installed mail client's account cannot be
// read on this system), with STARTTLS when the server offers it (or SMTPS on
// port 465) and the optional login, whose password comes from the desktop
// keyring or is asked for at sending.

#include "framework/SendDocumentoRules.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvo::wp {
class TcxSpellRichEdit;
}

namespace kelvo::framework::ui {

class TSendDocumento : public QDialog {
    Q_OBJECT
public:
    explicit TSendDocumento(QWidget *parent = nullptr);

    // The file to attach and the program's name.
    void SetDocument(const QString &fileName, const QString &programName);

    // "Invia": the checks, the sending behind the wait dialog, the stored
    // choice; closes with OK after a sending.
    void SendClicked();

    QString GetRecipient() const;
    QString GetSubject() const;

    QLabel *lblDocumentName = nullptr, *lblDocumentPath = nullptr;
    QRadioButton *rbSendAssistenza = nullptr, *rbSendAltro = nullptr;
    QLineEdit *Panel1 = nullptr, *cxEdit1 = nullptr;
    // Plain text checked for spelling while typed.
    wp::TcxSpellRichEdit *Memo1 = nullptr;
    QPushButton *btnInvia = nullptr, *tbtnEsci = nullptr;

private:
    void UpdateRecipientControls();
    void SaveRecipientChoice();
    // The password of the login: from the keyring, else asked; false when the
    // user cancelled.
    bool ObtainPassword(const TUserMailInfo &account, std::string &password);

    QString fileName_, programName_;
};

// Runs the dialog for the file; True when the message was sent.
bool SendDocumentByEmail(const QString &fileName);

} // namespace kelvo::framework::ui
