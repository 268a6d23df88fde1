#pragma once
// The windows of the Liguria export: the folder dialog with its check box
// "Esporta strutture non disperdenti", the questions and messages, the wait
// dialog; and the building editor's output target "TExportCeleste".

#include "certificates/liguria/ExportCeleste.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;

namespace kelvo::certificates::ui {

inline constexpr const char *kCelesteNonDisperdenti = "Esporta strutture non disperdenti";

class TdlgCartellaCeleste : public QDialog {
    Q_OBJECT
public:
    explicit TdlgCartellaCeleste(QWidget *Parent = nullptr);
    QLineEdit *edCartella = nullptr;
    QCheckBox *cbNonDisperdenti = nullptr;

private:
    void Sfoglia();
    void Conferma();
};

// The folder dialog: false when the user cancels.
bool ScegliCartellaCeleste(QWidget *Owner, std::string &Folder, bool &ExportNonDispersing);
// The export's windows over Owner.
TExportCelesteUI FinestreCeleste(QWidget *Owner);
// Registers "TExportCeleste" with the building editor's output commands.
void RegistraExportCeleste();

}  // namespace kelvo::certificates::ui
