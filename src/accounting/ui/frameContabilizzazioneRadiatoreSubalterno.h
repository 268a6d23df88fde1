#pragma once
// A radiator of a dwelling unit: its type, how its output is found (element
// dimensions, EN 442-2 or known output), the pipes, the valve and the
// lockshield, and the heat-cost allocator fitted on it. The output rules are
// in accounting/ContabilizzazioneRadiatori.h.

#include "accounting/ContabilizzazioneRadiatori.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TContabilizzazioneRadiatoreSubalternoFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneRadiatoreSubalternoFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    QList<QWidget *> GetReadOnlyExceptions() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QTabWidget *pcMain;
    QWidget *tabRadiatore, *tabRipartitore;
    QComboBox *cbMetodoCalcolo, *cbInstallazione, *cbPosizionamento, *cbSensori, *cbLettura;
    QLineEdit *edRadiatore, *edValvola, *edDetentore, *edRipartitore;
    QPushButton *btnImportaRadiatore, *btnClearRadiatore, *btnImportaValvola, *btnClearValvola, *btnImportaDetentore,
        *btnClearDetentore, *btnImportaRipartitore, *btnClearRipartitore, *btnCalcolaC;
    framework::ui::TqxCurrencyEdit *edPotenzaRadiatore, *edPotenzaTuboUscita, *edPotenzaTuboIngresso, *edPotenzaTotale;
    QStackedWidget *pcMetodo;
    // One per method page (A, B, C).
    QLineEdit *edAltezza[3], *edLarghezza[3], *edProfondita[3], *edSuperficie[3], *edVolume[3];
    framework::ui::TqxCurrencyEdit *edNumeroElementi[3];
    framework::ui::TqxCurrencyEdit *edC;
    QLineEdit *edEsponenteB, *edP50B;
    framework::ui::TqxCurrencyEdit *edLunghezzaTuboValvola, *edLunghezzaTuboDetentore, *edAltezzaPosizionamento,
        *edAltezzaMontaggio, *edDistanza, *edAltezzaRipartitore;
    QWidget *pnlParete, *pnlAltezzaMontaggio;

    // The "Calcolo C" dialog (tests answer it): the C chosen, or none when cancelled.
    std::function<std::optional<int>()> AskC;
    // Told when the document has nothing of a kind to choose from.
    std::function<void(const QString &)> Warn;

    void btnImportaRadiatoreClick();
    void btnClearRadiatoreClick();
    void btnImportaValvolaClick();
    void btnClearValvolaClick();
    void btnImportaDetentoreClick();
    void btnClearDetentoreClick();
    void btnImportaRipartitoreClick();
    void btnClearRipartitoreClick();
    void btnCalcolaCClick();
    void cbMetodoCalcoloPropertiesChange();
    void cbInstallazionePropertiesEditValueChanged();
    void edAltezzaPosizionamentoPropertiesChange();
    void edNumeroElementiAPropertiesChange();
    void edPotenzaRadiatorePropertiesChange();
    void DataSourceDataChange(db::TField *field);

    void ShowRadiatore();
    void ShowValvola();
    void ShowDetentore();
    void ShowRipartitore();
    void CalcPotenzaRadiatore();
    // The focused item of the open import window into the record.
    void ImportRadiatore();
    void ImportValvola();
    void ImportDetentore();
    void ImportRipartitore();

private:
    void Importa(const char *campo);
    void Cancella(const char *campo, QLineEdit *nome, QPushButton *clear);
    void MostraNome(const char *campo, QLineEdit *nome, QPushButton *clear);
    QList<QWidget *> fissi_;
    // The element of the type shown (mm, W), and whether its height is known.
    TElementoRadiatore elemento_;
    bool altezzaNota_ = false;
};

} // namespace kelvo::accounting::ui
