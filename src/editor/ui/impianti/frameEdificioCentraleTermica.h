#pragma once
// The thermal plant page (tree kind 117): its services and what they show,
// metering, the generators and the zones it serves with their thousandths,
// the primary and secondary distributions of each service, the air-handling
// unit, the link to an electric plant and the descriptive texts of the
// technical report. The rules live in editor/CentraleTermica.h.

#include "editor/ui/VaiAlControllo.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TDistribuzioneFrame;

class TEdificioCentraleTermicaFrame : public framework::ui::TPageBase, public ISottoPagine {
    Q_OBJECT
public:
    explicit TEdificioCentraleTermicaFrame(QWidget *owner = nullptr);
    // "FrameDistr...|N" and "FrameDistrSec...|N": the distribution of service N.
    bool MostraSottoPagina(const std::string &Frame, int N) override;
    ~TEdificioCentraleTermicaFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    // Asks a warning question, Yes or No (a message box unless replaced).
    std::function<bool(const std::string &)> Chiedi;
    // The electric plant to link among the document's (ID, name): its ID, 0
    // for none. Unset, the document's electric plants open in the import window.
    std::function<int(const std::vector<std::pair<int, std::string>> &)> ScegliCentraleElettrica;

    void UpdateTipoSistema();
    void LoadGeneratori();
    void LoadZoneServite();
    void UpdateContabilizzazioneDiretta();
    void UpdateDistribuzioneSecondariaTab();
    void UpdateRaffComeRisc();
    void cbContabilizzazioneClick();
    void tcDistribuzioneChange();
    bool tcDistribuzioneChanging();
    void tcDistribuzioneSecChange();
    void PageControl1Change();
    void ViewDistribuzioneSecFocusedRecordChanged();
    void btnNuovaDistrSecClick();
    void btnEliminaDistrSecClick();
    void btnNuovoGeneratoreClick();
    void btnImportaGeneratoreClick();
    // The generator focused in the generators archive, under this plant.
    void ImportGeneratore();
    void btnImportaCentraleElettricaClick();
    void AssignCentraleElettrica(int ID);
    void btnClearCentraleElettricaClick();
    // Writes a zone's thousandths (the zone grid's edit).
    void ScriviMillesimi(int Riga, const QString &Testo);

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDatiGenerali = nullptr, *tabDistribuzione = nullptr, *tabUTA = nullptr,
            *tabDistribuzioneSecondaria = nullptr, *tabCentraliElettriche = nullptr, *tabDescrizione = nullptr,
            *tabRegolazione = nullptr, *tabDescrizione2 = nullptr, *tabAltriDati = nullptr;

    // general data
    QComboBox *cbTipoSistema = nullptr, *cbTipoImpianto = nullptr, *cbTipoFunzionamento = nullptr;
    QLabel *lblTipoImpianto = nullptr, *lblTipoFunzionamento = nullptr;
    QCheckBox *cbContabilizzazione = nullptr, *cbContabilizzazioneFreddo = nullptr, *cbContabilizzazioneACS = nullptr,
              *cbContabilizzazioneDiretta = nullptr, *cbContabilizzazioneDirettaFreddo = nullptr,
              *cbContabilizzazioneDirettaACS = nullptr, *cbEquilibratura = nullptr;
    QStackedWidget *pcGeneratori = nullptr;
    QWidget *tabGeneratori = nullptr, *tabNessunGeneratore = nullptr;
    QTableWidget *GridGeneratori = nullptr, *GridZone = nullptr;
    QLabel *lblSommaMillesimi = nullptr;
    QPushButton *btnNuovoGeneratore = nullptr, *btnImportaGeneratore = nullptr;

    // primary distribution
    QTabBar *tcDistribuzione = nullptr;
    QCheckBox *cbDistribuzioneRaffComeRisc = nullptr;
    TDistribuzioneFrame *FrameDistr = nullptr;

    // air handling
    QCheckBox *cbUTA = nullptr, *cbBatteriaRisc = nullptr, *cbBatteriaRiscUmi = nullptr;
    QWidget *pnlUTA = nullptr, *pnlBatteria = nullptr;
    framework::ui::TqxCurrencyEdit *edTfBatteriaRisc = nullptr;
    QLabel *lblTfBatteriaRisc = nullptr;

    // secondary distribution
    QCheckBox *cbDistribuzioneSec = nullptr;
    QWidget *pnlDistribuzioneSec = nullptr;
    QTabBar *tcDistribuzioneSec = nullptr;
    QTableWidget *ViewDistribuzioneSec = nullptr;
    QPushButton *btnNuovaDistrSec = nullptr, *btnEliminaDistrSec = nullptr;
    TDistribuzioneFrame *FrameDistrSec = nullptr;

    // electric plant
    QLineEdit *edCentraleElettrica = nullptr;
    QPushButton *btnImportaCentraleElettrica = nullptr, *btnClearCentraleElettrica = nullptr;

    // descriptions
    QWidget *pnlDescrizioneRiscaldamento = nullptr, *pnlDescrizioneACS = nullptr, *pnlRegolazioneCentrale = nullptr,
            *pnlDescrizioneLibera = nullptr, *pnlMotivazione = nullptr;

private:
    void Costruisci();
    void DistribuzioneCambiata();
    void RiempiDistribuzioniSecondarie();
    void ApriDistribuzioni(bool Primario, int Servizio);
    int Servizi() const { return servizi_; }
    int IDCentrale() const;
    class TLink;
    std::unique_ptr<TLink> link_;
    document::TDocument *document_ = nullptr;
    int servizi_ = 0;
    bool binding_ = false, switching_ = false, riempiendo_ = false;
};

void RegistraPaginaCentraleTermica();

} // namespace kelvo::editor::ui
