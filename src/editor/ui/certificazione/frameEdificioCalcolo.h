#pragma once
// The page of the calculation nodes (tree kinds 134, 151, 153, 154): the
// energy indices of each certificate of the node's engine and, for the main
// calculation, the way to its anomalies. Read-only; a node whose engine does
// not exist shows "Calcolo non effettuato", never another node's results.

#include "document/dmDocument.h"
#include "framework/ui/framePageBase.h"

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kelvo::editor::ui {

class TEdificioCalcoloFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioCalcoloFrame(QWidget *owner = nullptr);
    TEdificioCalcoloFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioCalcoloFrame() override;

    // dataSets: the tree (its current record is the node shown).
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void RefreshPage() override { RefreshResults(); }
    void RefreshResults();

    QLabel *lblNonCalcolato = nullptr;
    QGroupBox *grpRisultati = nullptr;
    QTableWidget *GridZone = nullptr;
    QPushButton *btnErrors = nullptr;
    // The month-by-month tables of the certificate picked in GridZone.
    QTabWidget *Servizi = nullptr;
    std::vector<QTableWidget *> GridServizi;
    std::vector<QLabel *> TitoliServizi;
    std::vector<QWidget *> AiutiServizi;

private:
    void Costruisci();
    void FillCertificazioni();
    void FillServizi();
    void btnErrorsClick();
    int Tipo() const;

    document::TDocument *document_ = nullptr;
    engine::IUNIEnginePtr engine_;
    std::unique_ptr<db::TDataLink> linkAlbero_;
};

} // namespace kelvo::editor::ui
