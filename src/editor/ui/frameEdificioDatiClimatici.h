#pragma once
// The climate-data page (tree kind 102) of the project's general data: the
// site's municipality with its climate, taken from the climatic-data archive
// and locked unless the user unlocks it, and the wind, ground, humidity,
// summer months and calculation seasons of the project.

#include "document/dmDocument.h"
#include "editor/DatiClimaticiRegole.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::editor::ui {

class TEdificioDatiClimaticiFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioDatiClimaticiFrame(QWidget *owner = nullptr);
    TEdificioDatiClimaticiFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioDatiClimaticiFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    // "Carica comune da archivio": the municipality picker; the chosen one
    // becomes the site.
    void sbComuneClick();
    // Asks the municipality (none when cancelled). Unset, the municipalities
    // archive opens as the import window.
    std::function<std::optional<TComuneArchivio>()> ChiediComune;
    void AssegnaComune(const TComuneArchivio &Comune);
    // "Sblocca campi relativi al comune".
    void SbloccaCampi(bool Sbloccati);
    void SpeedButton1Click();
    void AggiornaIrradianza();

    QTabWidget *Pagine = nullptr;
    QPushButton *sbComune = nullptr, *sbBlocca = nullptr, *btnTerreno = nullptr;
    QLineEdit *edIrradianza = nullptr;
    QCheckBox *chkDefinisciStagione = nullptr, *chkPeriodoEstivo = nullptr;
    QGroupBox *grpStagione = nullptr;
    QComboBox *cbSchermatura = nullptr;
    // What the municipality decides (locked unless unlocked).
    std::vector<QWidget *> CampiComune;

private:
    void Costruisci();
    void MostraStagione();
    void RiempiPosizioni();
    framework::ui::TqxDBCurrencyEdit *Numero(const char *Campo, int Decimali);

    document::TDocument *document_ = nullptr;
    std::vector<QWidget *> estivi_;
    QWidget *panVento_ = nullptr, *panMesiEstivi_ = nullptr, *panVariazioni_ = nullptr, *aiutoIrradianza_ = nullptr;
};

} // namespace kelvo::editor::ui
