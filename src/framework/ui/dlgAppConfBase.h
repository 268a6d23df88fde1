#pragma once
// The options dialog: the program's settings on four pages chosen from a
// list on the left. Nothing is written before "OK", "Applica" or the "Sì" of
// the closing question.
//
// The account of the installed mail client (read from the Windows registry
// there) has no counterpart here: the automatic e-mail mode can never be
// chosen, and the custom account in "global.config" is the one used.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace kelvo::framework::ui {

class TqxCurrencyEdit;

namespace AppConfFormTexts {
inline constexpr const char *CloseQuestion = "Si conferma la modifica dei dati?";
inline constexpr const char *SingleWindowQuestion =
    "Per passare alla gestione su finestra singola è necessario chiudere gli altri documenti attualmente aperti. "
    "Si vuole proseguire con l'operazione?";
inline constexpr const char *AccountNotFound = "Account mail non trovata";
inline constexpr const char *PasswordNotStored =
    "Impossibile memorizzare la password nel portachiavi del desktop: sarà chiesta a ogni invio.";
// The field is narrow: the short text inside it, the whole one as its tip.
inline constexpr const char *NoKeyring = "Senza portachiavi del desktop";
inline constexpr const char *NoKeyringTip = "Senza portachiavi del desktop la password è chiesta a ogni invio";
} // namespace AppConfFormTexts

// The ports the port field takes.
inline constexpr int kMinSmtpPort = 1;
inline constexpr int kMaxSmtpPort = 65535;

class TAppConfFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TAppConfFormBase(QWidget *owner = nullptr);
    ~TAppConfFormBase() override;

    // Reads the settings, shows the first page, runs the dialog; on OK the
    // settings are written. True when it ended with OK.
    bool Execute();

    virtual void ReadSettings();
    virtual void WriteSettings();
    virtual void SetPanelCaptions();

    bool Modified() const { return modified_; }
    void MarkModified();
    // The page of the entry with this tag (0 to 3).
    void ShowPage(int tag);

    // --- the design
    QListWidget *Groups;
    QStackedWidget *Pages;
    QWidget *tabGenerale, *tabCorrezione, *tabSalvataggio, *tabAvanzate;
    QWidget *Pan_Btn;
    QPushButton *btnOk, *btnAnnulla, *btnApplica;
    // "Generale"
    QLabel *panInterfaccia, *panStampa, *panApertura;
    QCheckBox *cbCronologia;
    QSpinBox *edCronologia;
    QPushButton *btnCronologia;
    QComboBox *cbColorScheme;
    QLineEdit *Ed_FOOTER;
    QRadioButton *rbMonoDocumento, *rbMultiDocumento;
    QLabel *PaintBox1;
    QCheckBox *cbReopen;
    // "Strumenti di correzione"
    QLabel *panCorrezione;
    QCheckBox *cbOrtoControllo, *cbOrtoCorrezione;
    // "Salvataggio"
    QLabel *panBackup;
    QCheckBox *cbBackup;
    QLabel *lblBackup;
    QSpinBox *edBackup;
    QCheckBox *cbSalvataggioNodo;
    // "Impostazioni avanzate"
    QLabel *panMail;
    QRadioButton *rbServerSMTPAuto, *rbServerSMTPMan;
    QLineEdit *edNomeMittente, *edMailMittente, *edServerSMTP;
    QSpinBox *edPortSMTP;
    // The login of the custom account: the user name goes to "global.config",
    // the password only to the desktop keyring (without one it is asked for
    // at each sending, and the field is off). An empty password field keeps
    // the stored one.
    QLineEdit *edUtenteSMTP, *edPasswordSMTP;
    QLabel *lblAccountNotFound;
    // The layout of the advanced page, for the sections a program adds.
    QVBoxLayout *AdvancedLayout() const { return advancedBox_; }
    // A section heading panel on a page layout.
    QLabel *AddSection(QVBoxLayout *page);

protected:
    // Closing in any other way than the buttons: the question when modified.
    void reject() override;

private:
    void BuildPages();
    void Apply();
    void Cancel();
    void ClearHistory();
    void SingleWindowChosen();
    void SeveralWindowsChosen();
    void MailModeChanged();
    void UpdateWindowModePicture();
    void UpdateEnabled();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *advancedBox_ = nullptr;
    bool modified_ = false;
    bool loading_ = false;
};

} // namespace kelvo::framework::ui
