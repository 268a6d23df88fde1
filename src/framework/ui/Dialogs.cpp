/*
 * Shows message boxes, error dialogs and file choosers, or lets an installed handler answer in
 * their place. Two handlers are kept as shared state, one for messages and one for files, and each
 * is looked up at the moment of the call, so it must be set before the request it is to answer. An
 * exception is first turned into a report, whose kind then picks a plain box, the error dialog or
 * silence. The Italian locale and the Qt translations are set up separately, with the application
 * object.
 */
#include "framework/ui/Dialogs.h"

#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/frmSplash.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QGridLayout>
#include <QSpacerItem>

namespace kelvo::framework::ui {

namespace {

// The handler is a function-local static, so it is built on first use, even by a caller running
// during static initialisation. It is returned by reference because SetMessageHandler replaces it
// in place.
TMessageHandler &MessageHandler()
{
    static TMessageHandler handler;
    return handler;
}

TFileDialogHandler &FileHandler()
{
    static TFileDialogHandler handler;
    return handler;
}

// Information leaves the switch and shares the final return, which also covers a value outside the
// enum.
QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Warning:
        return QMessageBox::Warning;
    case TMsgDlgType::Error:
        return QMessageBox::Critical;
    case TMsgDlgType::Confirmation:
        return QMessageBox::Question;
    case TMsgDlgType::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

TMessageHandler SetMessageHandler(TMessageHandler handler)
{
    // The old handler is moved out before the slot is overwritten, so the caller can keep it and
    // install it again later.
    TMessageHandler previous = std::move(MessageHandler());
    MessageHandler() = std::move(handler);
    return previous;
}

QMessageBox::StandardButton MessageDlg(const QString &text, TMsgDlgType type, QMessageBox::StandardButtons buttons,
                                       QWidget *parent, const QString &title)
{
    TMessageRequest request;
    request.Title = title.isEmpty() ? QString::fromUtf8(ApplicationTitle) : title;
    request.Text = text;
    request.Type = type;
    request.Buttons = buttons;
    request.Parent = parent;
    // This comes before the handler test, so the splash screens are hidden whoever answers.
    HideSplashScreens();
    if (MessageHandler())
        return MessageHandler()(request);
    // Messages end their lines the Windows way ("\r\n", or a bare "\r"); the
    // box would show a CR LF as two line breaks.
    QString shown = text;
    // The pair has to be replaced first: "A\r\nB\rC" becomes "A\nB\nC", while replacing the bare
    // "\r" first would turn the pair into two line breaks. A handler gets the text with its line
    // ends untouched.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(IconOf(type), request.Title, shown, buttons, parent);
    // A short text makes a box too narrow for its title bar: room for the
    // title and the frame's buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(request.Title) + 150, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return QMessageBox::StandardButton(box.exec());
}

void ErrorDlg(const QString &text, const QString &details, QWidget *parent, const QString &title)
{
    HideSplashScreens();
    const QString titolo = title.isEmpty() ? QString::fromUtf8(ApplicationTitle) : title;
    // The handler sees both texts after AddFullStop, while TErrorDialog is given them as they
    // came. The handler's answer is dropped, since this function returns nothing.
    if (MessageHandler()) {
        TMessageRequest request;
        request.Title = titolo;
        request.Text = AddFullStop(text);
        request.Details = AddFullStop(details);
        request.Type = TMsgDlgType::Error;
        request.Buttons = QMessageBox::Close;
        MessageHandler()(request);
        return;
    }
    TErrorDialog dialog(titolo, text, details, parent);
    dialog.exec();
}

void ShowApplicationException(std::exception_ptr error, QWidget *parent, const QString &title)
{
    const TExceptionReport report =
        DescribeException(error, title.isEmpty() ? QString::fromUtf8(ApplicationTitle) : title);
    switch (report.kind) {
    case TExceptionReport::Kind::Silent:
        break;
    case TExceptionReport::Kind::Warning:
        MessageDlg(report.text, TMsgDlgType::Warning, QMessageBox::Ok, parent, report.title);
        break;
    case TExceptionReport::Kind::ErrorDialog:
        ErrorDlg(report.text, report.details, parent, report.title);
        break;
    case TExceptionReport::Kind::Standard:
        MessageDlg(report.text, TMsgDlgType::Error, QMessageBox::Ok, parent, report.title);
        break;
    }
}

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler)
{
    TFileDialogHandler previous = std::move(FileHandler());
    FileHandler() = std::move(handler);
    return previous;
}

// Descriptions and patterns are read in pairs: "Testo|*.txt;*.csv|Tutti" gives the single filter
// "Testo (*.txt *.csv)", and the unpaired "Tutti" is dropped. An empty filter gives an empty list.
QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // A description that already shows its patterns keeps them once.
        const QString shown = " (" + patterns + ")";
        out << (parts[i].endsWith(shown) || parts[i].endsWith("(" + patterns + ")") ? parts[i] : parts[i] + shown);
    }
    return out;
}

QString FileDialog(const TFileDialogRequest &request, QWidget *parent)
{
    if (FileHandler())
        return FileHandler()(request);
    QFileDialog dialog(parent, request.Caption, request.Folder);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening takes one existing file.
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(request.Filter));
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void InstallItalianStandardTexts(QCoreApplication &application)
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // The application does not own an installed translator, so the parent keeps it alive and frees
    // it. If loading fails it is deleted at once, and the Italian locale set above still holds.
    auto *translator = new QTranslator(&application);
    if (translator->load("qtbase_it", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        delete translator;
}

} // namespace kelvo::framework::ui
