#pragma once
// The page of a thermal bridge along a room surface: the bridge type, its
// length, and the check that the bridge is corrected (the fictitious wall's
// transmittance at most 15 % above the wall's).

#include "framework/ui/framePageBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TStanzaPonte : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TStanzaPonte(QWidget *owner = nullptr);
    ~TStanzaPonte() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    void btnClearClick();
    // Shows the verdict for the record's values.
    void edLfPropertiesEditValueChanged();

    QLineEdit *edPonte, *edPsi, *edUParete, *edUFittizia;
    framework::ui::TqxCurrencyEdit *ceLunghezza, *ceLf;
    QLabel *lblValutazione;
    QPushButton *btnClear;
    QGroupBox *grpCorrezione;

private:
    void DataChange(db::TField *field);
    void LeggiTipi();
    document::TDocument *document_ = nullptr;
    Variant psi_ = Variant::Null(), uParete_ = Variant::Null();
};

} // namespace kelvo::editor::ui
