#pragma once
// "Invio file al supporto tecnico": sends a document, packed with its header,
// to the support's endpoint for the Lombardy service. The transfer runs on a
// worker thread; its progress and the cancel reach the window by signals.

#include "certificates/lombardia/InvioFileLombardia.h"

#include <QDialog>

#include <atomic>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kelvo::wp {
class TcxSpellRichEdit;
}

namespace kelvo::framework {
class TCommonAppConf;
}

namespace kelvo::certificates::ui {

class TUploadFileForm : public QDialog {
    Q_OBJECT
public:
    explicit TUploadFileForm(QWidget *parent = nullptr);

    // Shows the dialog for the file (the document's bytes) and the
    // document's file name; true when the file was sent. The sender address
    // is saved as the default when the box is ticked, sent or not.
    bool Execute(const std::string &File, const std::string &NomeDocumento,
                 const lombardia::TImpostazioniInvio &Impostazioni);
    // What Execute does before the dialog shows.
    void Prepare(const std::string &File, const std::string &NomeDocumento,
                 const lombardia::TImpostazioniInvio &Impostazioni);
    // After it closes.
    void Finish();

    QLabel *lblDocumentName, *lblDocumentPath, *lblCodiceCliente, *lblProgressPercent;
    QLineEdit *edSenderMail;
    QCheckBox *cbDefaultSenderMail;
    // Plain text checked for spelling while typed.
    wp::TcxSpellRichEdit *Memo1;
    QProgressBar *ProgressBar;
    QPushButton *btnInvia, *btnEsci;
    // Where the default sender address is read and saved; nullptr: the
    // shared settings of the maker's programs.
    framework::TCommonAppConf *Conf = nullptr;

    // The send; errors are shown and the dialog stays open.
    void btnInviaClick();
    bool Sending() const { return sending_; }

signals:
    void Progresso(qint64 Inviati, qint64 Totale);

protected:
    void reject() override;

private:
    void ShowProgress(qint64 Inviati, qint64 Totale);
    void SetControlsEnabled(bool Enabled);

    std::string file_, nomeDocumento_;
    lombardia::TImpostazioniInvio impostazioni_;
    std::atomic<bool> annulla_ {false};
    bool sending_ = false;
};

// Creates the dialog, runs it and frees it.
bool UploadFile(const std::string &File, const std::string &NomeDocumento,
                const lombardia::TImpostazioniInvio &Impostazioni, QWidget *Parent = nullptr);

} // namespace kelvo::certificates::ui
