#pragma once
// The climate-data page (tree kind 102) of the project's general data: the
// municipality page of the climatic-data archive over the project's record
// (the site taken from the archive and locked unless the user unlocks it,
// its monthly climate as the project computes it, the audit grids), plus
// the wind, ground, humidity, summer months and calculation seasons.

#include "archives/ui/frameComune.h"
#include "document/dmDocument.h"
#include "editor/DatiClimaticiRegole.h"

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

class TEdificioDatiClimaticiFrame : public archives::ui::TComuneFrame {
    Q_OBJECT
public:
    explicit TEdificioDatiClimaticiFrame(QWidget *owner = nullptr);
    TEdificioDatiClimaticiFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioDatiClimaticiFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    // The standard monthly data are the project's own climate of the site.
    void CalcolaDatiStandard() override;

    // "Carica comune da archivio": the municipality picker; the chosen one
    // becomes the site.
    void sbComuneClick();
    // Asks the municipality (none when cancelled). Unset, the municipalities
    // archive opens as the import window.
    std::function<std::optional<TComuneArchivio>()> ChiediComune;
    void AssegnaComune(const TComuneArchivio &Comune);
    // The question a new municipality asks before the certificate data of
    // the previous one are replaced.
    editor::TChiediComune DomandaComune();
    // The monthly climate grids and the irradiance of the site as it stands.
    void AggiornaClima();
    // "Sblocca campi relativi al comune".
    void SbloccaCampi(bool Sbloccati);
    void SpeedButton1Click();
    void AggiornaIrradianza();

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
    QWidget *panMesiEstivi_ = nullptr, *panVariazioni_ = nullptr, *aiutoIrradianza_ = nullptr;
};

} // namespace kelvo::editor::ui
