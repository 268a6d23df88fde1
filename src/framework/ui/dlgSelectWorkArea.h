#pragma once
// "Seleziona area di lavoro": picks, or creates, the folder to use as work
// area. It only answers the folder; the caller prepares and applies it.

#include <QDialog>
#include <QString>

#include <functional>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace kelvo::framework::ui {

namespace SelectWorkAreaTexts {
inline constexpr const char *NoFolderName = "Indicare il nome della nuova cartella.";
inline constexpr const char *BadFolderName = "Il nome \"%1\" non è valido per una cartella.";
} // namespace SelectWorkAreaTexts

class TSelectWorkAreaForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectWorkAreaForm(QWidget *parent = nullptr);

    // Selects the folder, runs the dialog; True when it ended with OK.
    bool Execute(const QString &path);
    // The selected folder's path; empty when the selection is not a folder.
    QString GetSelectedPath() const;
    // Selects the folder in the tree (nothing selected when it is none).
    void SelectPath(const QString &path);

    // "Crea cartella...": asks the name, creates the folder under the
    // selection and selects it. EWarning for an empty name or one that is no
    // single folder's, with the system's text when the creation fails.
    void btnCreateFolderClick();
    // The selection changed: the field, "Crea cartella..." and OK follow.
    void TreeChange();

    // Asks the new folder's name (a test's answer in place of the box);
    // False when cancelled.
    std::function<bool(QString &name)> AskFolderName;

    QLabel *lblFolder;
    QLineEdit *edFolder;
    QTreeView *Tree;
    QPushButton *btnCreateFolder, *btnOk, *btnCancel;

private:
    QFileSystemModel *model_;
};

} // namespace kelvo::framework::ui
