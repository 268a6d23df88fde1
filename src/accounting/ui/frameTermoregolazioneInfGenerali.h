#pragma once
// The design data of the hydraulic rebalancing of a radiator plant:
// temperature drops, heads and losses with their usual values, and the
// generator and heat meter on the pump circuit.

#include "framework/ui/framePageBase.h"

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelvo::archives::ui {
class TScreenTipHolder;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TTermoregolazioneInfGeneraliFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TTermoregolazioneInfGeneraliFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    QList<QWidget *> GetReadOnlyExceptions() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    framework::ui::TqxCurrencyEdit *edSaltoProgetto, *edSaltoNuovaInstallazione, *edSaltoImpianto,
        *edPrevalenzaRadiatori, *edPerditaCaricoTubazioni, *edMassimaPerditaCarico, *edPerditaKv, *edKvGeneratore,
        *edKvContatore;
    QPushButton *btnSaltoProgetto, *btnSaltoNuovaInstallazione, *btnSaltoImpianto, *btnPrevalenzaRadiatori,
        *btnPerditaCaricoTubazioni, *btnMassimaPerditaCarico;
    QCheckBox *cbGeneratore, *cbContatore;
    QGroupBox *gbDatiGeneratore, *gbDatiContatore;
    QLineEdit *edGeneratore, *edContatore;
    QPushButton *btnImportaGeneratore, *btnClearGeneratore, *btnImportaContatore, *btnClearContatore;
    archives::ui::TScreenTipHolder *btnHelpMassimaPerdita, *btnHelpGeneratore, *btnHelpContatore;

    // The document's accounting generator to put on the pump circuit (tests answer it).
    std::function<std::optional<int>(const std::vector<std::pair<int, QString>> &)> ChooseGeneratore;
    std::function<void(const QString &)> Warn;

    void cbGeneratoreClick();
    void cbContatoreClick();
    void btnImportaGeneratoreClick();
    void btnClearGeneratoreClick();
    void btnImportaContatoreClick();
    void btnClearContatoreClick();
    void DataSourceDataChange(db::TField *field);
    void ShowGeneratore();
    void ShowContatore();
    void ImportGeneratore(int ID);
    void ImportContatore();

private:
    QList<QWidget *> fissi_;
};

} // namespace kelvo::accounting::ui
