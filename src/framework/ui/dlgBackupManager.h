#pragma once
// "Gestione copia di emergenza": the backup copies the backup manager keeps
// for a document, oldest first; a copy can replace the document (closing it
// first where a window holds it, and opening it again there) or be restored
// under a new name beside it.
//
// Entry point: TBackupManagerForm form(parent); form.Execute(file) answers
// whether the dialog closed after a restore.

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelvo::framework::ui {

class TBackupManagerForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackupManagerForm(QWidget *parent = nullptr);

    QLabel *Label;
    QTreeWidget *FileList;
    QPushButton *btnSostituzione, *btnCopia, *btnEsci;

    // Without copies of the document: the warning and False. Otherwise the
    // dialog, modally; True when it closed after a restore.
    bool Execute(const QString &documentFile);
    // The focused row, -1 when none.
    int GetSelectedIndex() const;

    // --- what Execute and the buttons do, in steps
    // Fills the list; false (after the warning) when there is no copy.
    bool Prepare(const QString &documentFile);
    // "Sostituisci": the focused copy replaces the document.
    void ReplaceDocument();
    // "Ripristina con nuovo nome": the focused copy becomes a new document
    // beside this one.
    void RestoreAsNewDocument();

    const std::string &DocumentFile() const { return documentFile_; }

private:
    void UpdateButtons();

    std::string documentFile_;
    std::vector<std::string> names_;  // the copies' file names, as listed
};

} // namespace kelvo::framework::ui
