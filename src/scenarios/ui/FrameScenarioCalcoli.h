#pragma once
// The results page of the scenario tree: the current state of each
// certification, and for the chosen scenario the result of each measure and
// of the scenario as a whole with the payback coloured by the legend; the
// economic-plan window of the focused row.

#include "framework/ui/MultiPage.h"
#include "lib/xml/XMLDocument.h"
#include "scenarios/ScenariRisultati.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::scenarios::ui {

// "Piano economico": the 31 years of a row's plan, on top of the program.
class TPianoEconomicoForm : public QWidget {
    Q_OBJECT
public:
    explicit TPianoEconomicoForm(QWidget *parent = nullptr);
    void LoadFromXML(const IXMLNodePtr &Piano);
    // None clears the highlight.
    void SetAnnoEvidenziato(const std::optional<int> &Anno);
    int AnnoEvidenziato() const { return annoEvidenziato_; }
    QTableWidget *Grid;

signals:
    void Chiusa();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Colora();
    int annoEvidenziato_ = -1;
};

class TScenarioCalcoli : public framework::ui::TFramedPage {
    Q_OBJECT
public:
    explicit TScenarioCalcoli(QWidget *owner = nullptr);
    ~TScenarioCalcoli() override;
    bool ActivatePage(bool newlyCreated) override;
    // Reads "scenari.xml" again and shows what it holds.
    void LoadResults();
    void FillScenarioGrid();
    void btnPianoEconomicoClick();

    QTableWidget *GridSituazione, *Grid;
    QLineEdit *edCalcolo;
    QWidget *pnlCalcoli;
    QComboBox *cbScenari;
    QPushButton *btnPianoEconomico;
    QGroupBox *gbLegenda;
    TPianoEconomicoForm *PianoEconomico() const { return piano_; }
    const std::vector<TRigaRisultati> &Righe() const { return righe_; }

private:
    void ShowResults(bool Shown);
    void FillSituazione();
    void GridFocusChanged();
    void MostraPiano(int Riga);
    document::TDocument *documento_ = nullptr;
    std::unique_ptr<TXMLDocument> risultati_;
    std::vector<TRigaRisultati> situazione_, righe_;
    QPointer<TPianoEconomicoForm> piano_;
    bool riempiendo_ = false;
};

} // namespace kelvo::scenarios::ui
