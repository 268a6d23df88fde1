#pragma once
// The page of a building: the heated volume and dispersing surface of its
// zones with their ratio, the air-tightness and wind data, the plan area
// (a formula) and the land-registry data.

#include "framework/ui/framePageBase.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TEdificioEdificioFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioEdificioFrame(QWidget *owner = nullptr);
    ~TEdificioEdificioFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    QLineEdit *edVolume, *edSuperficie, *edSV, *edSuperficiePiantaFormula;
    QWidget *ceSuperficiePianta;
    QComboBox *cbPermeabilita, *cbNumFacciateVento, *cbTipologia, *cbTipoCatasto;
    QWidget *pnlSuperficiePianta;
    QGroupBox *grpDatiCatastali;

private:
    void DataChange(db::TField *field);
    document::TDocument *document_ = nullptr;
};

} // namespace kelvo::editor::ui
