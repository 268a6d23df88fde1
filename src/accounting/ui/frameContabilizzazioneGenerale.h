#pragma once
// The general accounting data: how the involuntary consumption is found, the
// coefficients that split the management expense between heating, hot water
// and other uses with the needs they come from, and the water constants.

#include "framework/ui/framePageBase.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TContabilizzazioneGeneraleFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneraleFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QGroupBox *gbInvolontario, *gbRipartizione, *gbCoefficienti, *gbAltri;
    QComboBox *cbTipoCalcolo;
    QWidget *pnlPcli, *pnlQhidcli, *pnlfdcli, *pnlQhcli, *pnlQhacs, *pnlQhau, *pnlkcli, *pnlkacs, *pnlkau;
    QLabel *lblkcli, *lblkacs, *lblkau;
    framework::ui::TqxCurrencyEdit *edPcli, *edQhidcli, *edfdcli, *edQhcli, *edQhacs, *edQhau, *edkcli, *edkacs,
        *edkau, *edTetaf, *edTetac, *edcp;
    QCheckBox *cbInserimentoManualeInv, *cbInserimentoManuale, *cbNoti;
    QPushButton *btnCalcola;

    // The k,inv dialog (tests answer it): the value chosen, none when cancelled.
    std::function<std::optional<double>()> AskKinv;

    void btnCalcolaClick();
    void cbTipoCalcoloPropertiesChange();
    void edFabbisognoClimatizzazionePropertiesChange();
    void cbInserimentoManualePropertiesEditValueChanged();
    void cbInserimentoManualeInvPropertiesEditValueChanged();
    void cbNotiPropertiesEditValueChanged();

private:
    void Visibilita();
};

class TContabilizzazionePrevisionaleFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazionePrevisionaleFrame(QWidget *owner = nullptr);
    QList<QWidget *> GetReadOnlyExceptions() override;
    framework::ui::TqxCurrencyEdit *edS1cm, *edS1cr, *edTotale;
    void edConduzionePropertiesChange();
};

} // namespace kelvo::accounting::ui
