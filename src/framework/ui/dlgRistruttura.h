#pragma once
// "Ristrutturazione": rebuilds a document file on the program's current
// structure, for documents whose database gives access errors. A document
// open in a window is closed first (after the user agrees) and opened there
// again afterwards.
//
// Entry point: TRistrutturaForm form(parent); form.Execute(file) answers
// whether the dialog closed after a restructuring.

#include <QDialog>
#include <QString>

#include <string>

class QLabel;
class QPushButton;

namespace kelvo::framework::ui {

namespace RistrutturaTexts {
inline constexpr const char *Caption = "Ristrutturazione";
inline constexpr const char *Top =
    "La funzione di ristrutturazione controlla la coerenza della struttura archivi dei documenti.\r\nDa utilizzare "
    "nel caso di errori nell'accesso agli archivi.\r\nQuesta funzione non danneggia in nessun modo gli archivi, ma a "
    "causa della sua criticità va usata solo se effettivamente necessaria.\r\nContattare l'assistenza tecnica %s per "
    "ulteriori dettagli.";
inline constexpr const char *DocumentOpen =
    "ATTENZIONE!\r\nIl documento che si vuole ristrutturare è attivo !!\r\nPremere OK per chiudere il documento e "
    "procedere con la ricostruzione.\r\nPremere ANNULLA per abortire l'operazione.";
inline constexpr const char *Done = "Il documento \"%s\" è stato ristrutturato.";
// The maker's brand word.
inline constexpr const char *Brand = "Tessaril";
} // namespace RistrutturaTexts

class TRistrutturaForm : public QDialog {
    Q_OBJECT
public:
    explicit TRistrutturaForm(QWidget *parent = nullptr);

    QLabel *Label1, *TopLabel, *lblDocumentName, *lblDocumentPath;
    QPushButton *btnEsegui, *tbtnEsci;

    // Shows the file's name and folder and runs the dialog modally: True
    // when it closed after a restructuring.
    bool Execute(const QString &documentFile);
    // Execute without the modal loop.
    void Prepare(const QString &documentFile);
    // "Ristrutturazione".
    void Restructure();

    const std::string &DocumentFile() const { return documentFile_; }

private:
    std::string documentFile_;
};

} // namespace kelvo::framework::ui
