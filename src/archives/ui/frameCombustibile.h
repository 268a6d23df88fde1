#pragma once
// The page of a fuel: its state and kind, the primary-energy and emission
// factors, the calorific values and the combustion data of the condensing
// and cogeneration models. The same page serves the archives and the
// document; the name is edited by the tree, never here.

#include "framework/ui/framePageBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::archives::ui {

class TCombustibileFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TCombustibileFrame(QWidget *owner = nullptr);
    ~TCombustibileFrame() override;

    QList<QWidget *> GetReadOnlyExceptions() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    // The units of the calorific values and of the cost follow the state
    // shown: liquid and solid fuels per kg, gaseous (or none) per Nm³.
    void cbStatoPropertiesEditValueChanged();

    QLineEdit *edNome = nullptr;
    QComboBox *cbStato = nullptr, *cbTipologia = nullptr;
    QLabel *lblUnitaPCI = nullptr, *lblUnitaPCS = nullptr, *lblUnitaCosto = nullptr;
    QWidget *pnlCosto = nullptr;
    // The number editors by field name.
    framework::ui::TqxDBCurrencyEdit *Editor(const std::string &field) const;

private:
    void MostraRecord();
    std::unique_ptr<db::TRecordLink> link_;
    std::vector<std::pair<std::string, framework::ui::TqxDBCurrencyEdit *>> numeri_;
};

} // namespace kelvo::archives::ui
