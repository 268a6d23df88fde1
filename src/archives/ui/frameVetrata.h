#pragma once
// The page of one glazing: kind, glass type, producer data or panes and gaps
// from which the engine's glazing model gives U, light transmittance and k3
// (rules: archives/VetrateRegole.h).

#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::archives::ui {

class TVetrataFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TVetrataFrame(QWidget *owner = nullptr);
    ~TVetrataFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QComboBox *cbTipologia, *cbTipoVetro, *cbGas, *cbGas1;
    QCheckBox *cbDatiProduttore, *cbAutopulente;
    framework::ui::TqxDBCurrencyEdit *ceU, *ceTauD65, *cek3;
    QTabWidget *Vetri, *Intercapedini;
    QWidget *Strati, *pnlConcentrazione, *pnlConcentrazione1;
    QPushButton *btnCalcolatd65;

    void AggiornaRegole();
    void btnCalcolatd65Click();

protected:
    // Every change of the record (field nullptr) or of one of its fields.
    virtual void DataChange(db::TField *field);
};

} // namespace kelvo::archives::ui
