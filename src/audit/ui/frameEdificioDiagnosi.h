#pragma once
// The energy audit's results page of the building editor: for each audited
// certification the needs of the standard evaluation beside the audit ones
// with their deviation, the theoretical consumption of each carrier beside
// the billed one with its coloured deviation, and the improvement measures
// of the scenario chosen for the audit; it owns the calculation-detail and
// economic-plan windows.

#include "audit/PianoDiagnosi.h"
#include "audit/ConsumiDiagnosi.h"
#include "framework/ui/framePageBase.h"
#include "lib/xml/XMLDocument.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::audit::ui {

class TDettaglioCalcoliDiagnosiForm;
class TPianoEconomicoDiagnosiForm;

class TEdificioDiagnosiFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioDiagnosiFrame(QWidget *owner = nullptr);
    ~TEdificioDiagnosiFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void ShowResults();
    void RefreshCertificazione();
    // The measures of a "scenario" element of the audit scenario results.
    void FillInterventi(const IXMLNodePtr &Scenario);

    void btnDettaglioClick(int Tab);
    void btnDettaglioConsumiClick();
    void btnPianoEconomicoClick();
    void btnScegliScenarioClick();

    // The chooser of the audit scenario (tests answer it): the chosen
    // "scenario" element of Xml, nullptr when cancelled. Unset: the dialog.
    std::function<IXMLNodePtr(document::TDocument &, int IDCertificazione, TXMLDocument &Xml)> ScegliScenario;

    int IDCertificazione() const;
    const std::vector<TRigaConsumo> &Consumi() const { return consumi_; }
    const std::vector<TIntervento> &Interventi() const { return interventi_; }
    TDettaglioCalcoliDiagnosiForm *Dettaglio() const { return dettaglio_; }
    TPianoEconomicoDiagnosiForm *Piano() const { return piano_; }

    QLabel *lblNonCalcolato;
    QWidget *pnlRisultati;
    QTableWidget *GridCertificazioni;
    QTabWidget *Pagine;
    QTableWidget *GridRiscaldamento, *GridACS, *GridRaffrescamento, *GridConsumi, *GridInterventi;
    QLineEdit *edScostamento, *edScostamentoACS, *edScostamentoRaffrescamento;
    QPushButton *btnDettaglioRiscaldamento, *btnDettaglioACS, *btnDettaglioRaffrescamento, *btnDettaglioConsumi;
    QPushButton *btnScegliScenario, *btnPianoEconomico;

private:
    void FillCertificazioni();
    void FillStagioni(int ID);
    void FillConsumi(int ID);
    void InterventoFocusChanged();
    void CaricaPiano(int Riga);
    void RilasciaDettaglio();
    document::TDocument *documento_ = nullptr;
    std::vector<int> certificazioni_;
    std::vector<TRigaConsumo> consumi_;
    std::vector<TIntervento> interventi_;
    // The audit scenario results the measures' plan elements live in.
    std::unique_ptr<TXMLDocument> scenari_;
    QPointer<TDettaglioCalcoliDiagnosiForm> dettaglio_;
    QPointer<TPianoEconomicoDiagnosiForm> piano_;
    bool aggiorna_ = false;
    bool riempiendo_ = false;
};

} // namespace kelvo::audit::ui
