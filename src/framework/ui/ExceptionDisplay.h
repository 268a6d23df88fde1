#pragma once
// How an exception that reaches the application is shown: silently (a
// cancel), as a warning box, in the error dialog with a friendly text for
// the common database refusals, or as the standard error box.

#include <QDialog>
#include <QString>

#include <exception>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvo::framework::ui {

struct TExceptionReport {
    enum class Kind { Silent, Warning, ErrorDialog, Standard };
    Kind kind = Kind::Silent;
    QString title;
    QString text;     // the warning, the friendly text or the message
    QString details;  // the error dialog's details
};

// The application title every box carries.
inline constexpr const char *ApplicationTitle = "Tessaril Kelvo";

// A warning's text: "." appended when its last character sorts after ".".
QString WarningText(const QString &message);
// "." appended when the text is not empty and does not end with one.
QString AddFullStop(const QString &text);
// The friendly text of a native Jet error, empty when it has none.
QString FriendlyDatabaseText(int nativeError);
// What a database failure without a friendly text of its own says; its
// message goes under the details.
inline constexpr const char *kDatabaseErrorText =
    "Errore nell'accesso ai dati: l'operazione non è stata completata.";

TExceptionReport DescribeException(std::exception_ptr error, const QString &title = ApplicationTitle);

// The error dialog: the friendly text, the details under "&Dettagli >>".
class TErrorDialog : public QDialog {
    Q_OBJECT
public:
    TErrorDialog(const QString &title, const QString &message, const QString &details, QWidget *parent = nullptr);

    QLabel *MessageLabel() const { return message_; }
    QPlainTextEdit *DetailsBox() const { return details_; }
    QPushButton *CloseButton() const { return close_; }
    QPushButton *DetailsButton() const { return more_; }

private:
    QLabel *message_;
    QPlainTextEdit *details_;
    QPushButton *close_;
    QPushButton *more_;
};

// Shows the exception as DescribeException says (modal).
void ShowException(std::exception_ptr error, QWidget *parent = nullptr);

} // namespace kelvo::framework::ui
