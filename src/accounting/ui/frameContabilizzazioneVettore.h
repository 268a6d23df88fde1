#pragma once
// The energy carriers of the accounting: the list of the document's
// carriers and the data of the focused one (services, consumptions,
// allocation coefficients, forecast unit cost).

#include "framework/ui/framePageBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace kelvo::archives::ui {
class TScreenTipHolder;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TContabilizzazioneVettoreFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneVettoreFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    QGroupBox *gbVettori, *gbDatiVettore, *gbServizi, *gbConsumi, *gbCoefficienti;
    QToolButton *sbInsert, *sbDelete;
    QTableView *grdVettori;
    QCheckBox *cbClimatizzazioneInvernale, *cbACS, *cbAltriUsi, *cbNoti;
    QWidget *pnlConsumoInvernale, *pnlConsumoACS, *pnlConsumoAltriUsi, *pnlkcli, *pnlkacs, *pnlkau, *pnlCosto;
    framework::ui::TqxCurrencyEdit *edConsumoInvernale, *edConsumoACS, *edConsumoAltriUsi, *edkcli, *edkacs, *edkau,
        *edCosto;
    QLabel *lblUnitaInvernale, *lblUnitaACS, *lblUnitaAltriUsi, *lblUnitaCosto;
    archives::ui::TScreenTipHolder *btnHelpConsumi, *btnHelpCoefficienti;

    void sbInsertClick();
    void sbDeleteClick();
    void grdVettoriViewFocusedRecordChanged();
    void edConsumoInvernalePropertiesChange();
    void cbNotiPropertiesEditValueChanged();
    // Shows what the focused carrier and the options call for.
    void DataSourceDataChange();
    // The grid's rows from the carriers, the focused one kept.
    void RefreshGrid();

    // Asked before the electricity carrier goes (tests answer it).
    std::function<bool(const QString &)> Confirm;

private:
    QStandardItemModel *model_;
    bool refreshing_ = false;
};

// Focuses a row of the carriers' grid (0-based); False when there is none.
bool FocusVettore(TContabilizzazioneVettoreFrame &Page, int Row);

} // namespace kelvo::accounting::ui
