#pragma once
// The page of a dwelling unit: the heated volume and dispersing surface of
// its zones with their ratio, and its land-registry unit numbers.

#include "framework/ui/framePageBase.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TEdificioSubalternoFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioSubalternoFrame(QWidget *owner = nullptr);
    ~TEdificioSubalternoFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    // A new row of the grid, focused.
    void btnAggiungiClick();
    void btnEliminaClick();

    QLineEdit *edVolume, *edSuperficie, *edSV;
    QGroupBox *grpDatiCatastali;
    QTableWidget *GridCatastali;
    QPushButton *btnAggiungi, *btnElimina;

private:
    void Totali();
    void RiempiGriglia();
    void CellaModificata(int riga, int colonna);
    document::TDocument *document_ = nullptr;
    db::TDataSource dsCatastali_;
    bool riempimento_ = false;
};

} // namespace kelvo::editor::ui
