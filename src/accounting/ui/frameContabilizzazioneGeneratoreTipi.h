#pragma once
// The pages of the five generator kinds of the shared plant: combustion
// generator, heat pump, cogenerator, district heating, solar thermal. Each
// adds its technical data to the generator page.

#include "accounting/ui/frameContabilizzazioneGeneratoreBase.h"

#include <functional>

class QComboBox;
class QPushButton;

namespace kelvo::accounting::ui {

class TContabilizzazioneGeneratoreStandardFrame : public TContabilizzazioneGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneratoreStandardFrame(QWidget *owner = nullptr);
    QComboBox *cbTipoCombustione, *cbMassa, *cbFluido, *cbTipoBruciatore;
};

class TContabilizzazioneGeneratorePDCFrame : public TContabilizzazioneGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneratorePDCFrame(QWidget *owner = nullptr);
    ~TContabilizzazioneGeneratorePDCFrame() override;
    bool ActivatePage(bool newlyCreated) override;
    void ShowCombustibile(const Variant &value) override;
    QComboBox *cbTipoPompa, *cbTipoMacchina, *cbFunzionamento;
    // The last fuel other than electricity the page showed.
    Variant LastCombustibile;
    void cbTipoMacchinaPropertiesEditValueChanged();
    // On save: an electric machine needs the electricity carrier.
    void DataSourceUpdateData();

private:
    void AggiornaCombustibile();
};

class TContabilizzazioneGeneratoreCogenFrame : public TContabilizzazioneGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneratoreCogenFrame(QWidget *owner = nullptr);
    framework::ui::TqxCurrencyEdit *edPotenza, *edPotenzaElettrica, *edRendimentoTermico, *edRendimentoElettrico;
    QComboBox *cbTipoMotore;
};

class TContabilizzazioneGeneratoreTeleFrame : public TContabilizzazioneGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneratoreTeleFrame(QWidget *owner = nullptr);
    framework::ui::TqxCurrencyEdit *edPotenza, *edTss, *edKss;
};

class TContabilizzazioneGeneratoreSTFrame : public TContabilizzazioneGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneratoreSTFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    void cbTipoContabilizzazionePropertiesEditValueChanged() override;
    framework::ui::TqxCurrencyEdit *edAreaCaptante, *edInclinazione, *edOrientamento, *edEccedenza;
    QComboBox *cbTipoCollettore;
    QPushButton *btnOrientamento;
    QWidget *pnlEccedenza;
    // Asks an azimuth from the archive's choices (tests answer it); False when cancelled.
    std::function<bool(double &)> AskOrientamento;
    void btnOrientamentoClick();
};

} // namespace kelvo::accounting::ui
