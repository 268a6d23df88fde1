#pragma once
// The page of one thermal bridge: its type, the two linear transmittances,
// its picture, and the atlas and abacus calculators that fill them.

#include "framework/ui/framePageBase.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::archives::ui {

class TPonteFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TPonteFrame(QWidget *owner = nullptr);
    ~TPonteFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QComboBox *cbTipo;
    QWidget *pnlPsi, *pnlPsie;
    framework::ui::TqxDBCurrencyEdit *cePsi, *cePsie;
    QLabel *Figura;
    QPushButton *btnCarica, *btnElimina, *btnTrasmittanza;

    void UpdateCalcMenu();
    void UpdateImageButtons();
    void btnTrasmittanzaClick();
    void Atlante();
    void Abaco();

private:
    void DataChange(db::TField *field);
    void MostraFigura();
    bool atlante_ = false, abaco_ = false;
};

} // namespace kelvo::archives::ui
