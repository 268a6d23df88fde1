#pragma once
// The calculation anomalies window ("Anomalie di calcolo"): one row per
// anomaly with its icon; a double click on a row that names an element
// closes the window so that the caller goes there.

#include "editor/EdificioRisultati.h"

#include <QDialog>

#include <string>
#include <vector>

class QTableWidget;

namespace kelvo::editor::ui {

class TErroriCalcolo : public QDialog {
    Q_OBJECT
public:
    explicit TErroriCalcolo(QWidget *parent = nullptr);

    // Fills the list; False when there is nothing to list. With Show the
    // window is shown modally and the answer is True only when the user
    // picked an element (double click).
    bool CaricaAnomalie(document::TDocument &Document, const IUNIEnginePtr &Engine, bool Show);
    void AddAnomalia(const TAnomalia &Anomalia);
    int GetSelectedID() const;
    std::string GetSelectedControlName() const;

    QTableWidget *Griglia = nullptr;

private:
    void DoppioClic();
    std::vector<TAnomalia> anomalie_;
};

// Creates the window, fills it and, when Show and the user picked a row,
// answers True with the row's element and control.
bool ShowErroriCalcolo(document::TDocument &Document, const IUNIEnginePtr &Engine, bool Show, QWidget *Parent,
                       int &ID, std::string &Controllo);

} // namespace kelvo::editor::ui
