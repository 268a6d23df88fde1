#pragma once
// The page of a storage tank: volume and temperature, the heat-loss
// coefficient typed or computed from the insulation, and the solar tank's
// integration. The coefficient shown is the one stored.

#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
class TqxDBCurrencyEdit;
}

namespace kelvo::editor::ui {

class TAccumuloFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TAccumuloFrame(QWidget *owner = nullptr);
    ~TAccumuloFrame() override;

    // The insulation data changed: k is computed again unless it is known.
    void AccValueChanged();
    void cbKNotoPropertiesEditValueChanged();
    void cbAccSolarePropertiesEditValueChanged();
    // The shown record: its stored k when known, else the computed one.
    void RecordShown();

    framework::ui::TqxDBCurrencyEdit *ceV = nullptr, *ceTs = nullptr, *ceSs = nullptr, *ced = nullptr,
                                     *ceLambda = nullptr, *ceVbu = nullptr;
    // Not bound: the page writes it into k when the record is posted.
    framework::ui::TqxCurrencyEdit *cek = nullptr;
    QCheckBox *cbKNoto = nullptr, *cbAccSolare = nullptr;
    QComboBox *cbIntegrazione = nullptr;
    QWidget *pnlCalcolo = nullptr, *pnlSolare = nullptr;

private:
    // The record is shown once the dataset browses (not halfway through an edit).
    void MostraSeInLettura();
    std::unique_ptr<db::TRecordLink> link_;
    void MostraK(const Variant &k);
    bool guard_ = false;
};

} // namespace kelvo::editor::ui
