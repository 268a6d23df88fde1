#pragma once
// The building's data dialogs of the characteristics page: the neighbouring
// buildings that shade each exposure ("Dati edificio adiacente") and the
// cooling plant's hourly profile ("Dati calcolo carichi estivi edificio").

#include "document/dmDocument.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace kelvo::editor::ui {

class TfrmOstruzioniEdificio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOstruzioniEdificio(document::TDocument &Document, QWidget *parent = nullptr);
    // Shows the stored obstructions; on OK writes them into the general data
    // (put into edit) and answers True.
    bool Execute();
    // What Execute does on OK.
    void Conferma();

    QTableWidget *Griglia = nullptr;

private:
    document::TDocument &document_;
};

class TfrmDatiEstivoEdificio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDatiEstivoEdificio(db::TDataSet &DatiGenerali, QWidget *parent = nullptr);
    // On OK stores the profile (the record put into edit) and answers True.
    bool Execute();
    void Conferma();
    // "Importa profilo da archivio di base": the usage-profiles archive in
    // the import window; the profile picked there fills the hours.
    void btnImportaProfiloClick();

    std::array<QCheckBox *, 24> Ore{};
    QPushButton *btnImportaProfilo = nullptr;

private:
    db::TDataSet &dati_;
};

} // namespace kelvo::editor::ui
