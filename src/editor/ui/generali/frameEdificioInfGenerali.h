#pragma once
// The general-information page (tree kind 101) of the project's general
// data: building permit, description and address, building category with
// its design temperature, kind of checks and of calculation. Writing the
// record carries a new category to the zones and rooms.

#include "document/dmDocument.h"
#include "editor/DatiGeneraliRegole.h"
#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelvo::framework::ui {
class TqxDBDateEdit;
}

namespace kelvo::editor::ui {

class TEdificioInfGeneraliFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioInfGeneraliFrame(QWidget *owner = nullptr);
    TEdificioInfGeneraliFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioInfGeneraliFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QComboBox *cbTitolo = nullptr, *cbClassificazione = nullptr;
    QLineEdit *edTempProgetto = nullptr;
    framework::ui::TqxDBDateEdit *edDataConcessione = nullptr;
    QCheckBox *chkLegge10 = nullptr, *chkDetrazioni = nullptr, *chkDiagnosi = nullptr;

private:
    void Costruisci();
    void MostraTemperatura();

    document::TDocument *document_ = nullptr;
    TDatiGeneraliPrima prima_;
};

} // namespace kelvo::editor::ui
