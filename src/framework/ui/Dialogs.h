#pragma once
// The program's message boxes and file dialogs. Every question a window asks
// goes through here, so that one handler (a test's, or a script's) can answer
// instead of the user.

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kelvo::framework::ui {

enum class TMsgDlgType { Warning, Error, Information, Confirmation };

struct TMessageRequest {
    QString Title;
    QString Text;
    QString Details;  // the error dialog's details; empty for a plain box
    TMsgDlgType Type = TMsgDlgType::Information;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QWidget *Parent = nullptr;  // the window the box is centred on
};

// The application title unless another is given.
QMessageBox::StandardButton MessageDlg(const QString &text, TMsgDlgType type, QMessageBox::StandardButtons buttons,
                                       QWidget *parent = nullptr, const QString &title = QString());
// The error dialog of a friendly text with the details under "&Dettagli >>";
// the application title unless another is given.
void ErrorDlg(const QString &text, const QString &details, QWidget *parent = nullptr, const QString &title = QString());

// Installs the handler that answers every message box (nullptr: the boxes
// show again). Answers the previous one.
using TMessageHandler = std::function<QMessageBox::StandardButton(const TMessageRequest &)>;
TMessageHandler SetMessageHandler(TMessageHandler handler);

// Shows an exception as the program does (silent cancel, warning box, error
// dialog, standard error box), through the handler when one is installed;
// the boxes carry the application title unless another is given.
void ShowApplicationException(std::exception_ptr error, QWidget *parent = nullptr, const QString &title = QString());

// The open and save dialogs: the chosen file, or empty when cancelled.
struct TFileDialogRequest {
    bool Save = false;
    QString Caption;
    QString Folder;
    QString Filter;          // "Descrizione|*.ext|..." as the document base builds it
    QString DefaultSuffix;   // without the dot
};
using TFileDialogHandler = std::function<QString(const TFileDialogRequest &)>;
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler);
QString FileDialog(const TFileDialogRequest &request, QWidget *parent = nullptr);

// The standard dialogs and buttons speak Italian like the programs, and
// write their dates and numbers the Italian way whatever the system's locale.
void InstallItalianStandardTexts(QCoreApplication &application);

// "Descr|*.a|Descr2|*.b" as the name filters of a Qt file dialog.
QStringList QtNameFilters(const QString &filter);

} // namespace kelvo::framework::ui
