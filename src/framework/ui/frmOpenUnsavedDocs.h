#pragma once
// "Recupera documenti non salvati": the working copies of documents left
// unsaved by a program that ended without closing them, to pick one to
// recover. Entries whose copy is gone leave the register as they are listed.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QTableWidget;

namespace kelvo::framework {
class TRecentFiles;
}

namespace kelvo::framework::ui {

struct TUnsavedDocument {
    QString FileName;     // the document's file name; empty for one never saved
    QDateTime LastWrite;  // of the working copy
    QString WorkingCopy;  // its full path
};

// The register's entries, in order, whose working copy exists; the others
// are removed from it. A copy that a running program holds (an open
// document's) is neither listed nor removed, nor is a key that is not a
// plain file name.
std::vector<TUnsavedDocument> CollectUnsavedDocuments(TRecentFiles &recent);
// What the "File" column shows: the name, "Senza nome" for none.
QString UnsavedDocumentCaption(const QString &fileName);

namespace UnsavedDocsTexts {
inline constexpr const char *NothingToRecover = "Non sono stati individuati documenti non salvati recuperabili.";
}

class TOpenUnsavedDocsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOpenUnsavedDocsForm(QWidget *parent = nullptr);

    // Fills the grid; with no row the information box and False, else the
    // dialog: True when OK was chosen.
    bool Execute();
    QString GetDocumentFileName() const;
    QString GetWorkingCopy() const;

    // Fills the grid from the register; answers the number of rows.
    int Fill();

    QTableWidget *Grid;  // colNome, colUltimaMod, colNuovoFile (hidden)
    QPushButton *btnOK, *btnCancel;

private:
    std::vector<TUnsavedDocument> rows_;
};

} // namespace kelvo::framework::ui
