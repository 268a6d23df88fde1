#pragma once
// The plant pages of an improvement scenario: the ventilation of a zone, the
// water distribution of a plant, the water distribution of each system of a
// zone, and the emission and control of each heating system of a zone. They
// write the scenario's own rows; the project's rows stay as they are. The
// scenario window keeps the document's Tree on the node shown: its ID, the
// project object it refers to (RifID) and the scenario (ParentID).

#include "framework/ui/MultiPage.h"
#include "framework/ui/framePageBase.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TVentilazioneFrame;

class TScenarioVentilazioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TScenarioVentilazioneFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    TVentilazioneFrame *FrameVentilazione = nullptr;

private:
    document::TDocument *document_ = nullptr;
};

// What both distribution pages show of a scenario distribution row.
class TScenarioDistribuzioneBase : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TScenarioDistribuzioneBase(QWidget *owner = nullptr);
    ~TScenarioDistribuzioneBase() override;
    void AggiornaPortata();
    void btnCalcolaTemperaturaMediaClick();
    void btnTubazioniClick();

    QComboBox *cbMetodoCalcoloTemperatura = nullptr;
    framework::ui::TqxCurrencyEdit *ceTf = nullptr, *ceTr = nullptr, *cePortata = nullptr, *cePdAcqua = nullptr;
    QCheckBox *cbArrestoPompa = nullptr;
    QWidget *pnlPortata = nullptr;
    QPushButton *btnCalcolaTemperaturaMedia = nullptr, *btnTubazioni = nullptr;

protected:
    document::TDocument *document_ = nullptr;
    QWidget *Corpo = nullptr;

private:
    std::unique_ptr<db::TRecordLink> link_;
};

class TScenarioDistribuzioneCentraleFrame : public TScenarioDistribuzioneBase {
    Q_OBJECT
public:
    explicit TScenarioDistribuzioneCentraleFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
};

// The systems of a zone as tabs "Sistema 1", "Sistema 2"...: the tab of the
// current row is kept after a rebuild.
class TSchedeSistemi {
public:
    explicit TSchedeSistemi(QTabBar *Schede) : schede_(Schede) {}
    void Ricostruisci(db::TDataSet &Sistemi);
    // Locates the row of the tab; false when there is none.
    bool Seleziona(db::TDataSet &Sistemi, int Scheda);
    const std::vector<int> &ID() const { return id_; }
    bool Ricostruendo() const { return ricostruendo_; }

private:
    QTabBar *schede_;
    std::vector<int> id_;
    bool ricostruendo_ = false;
};

class TScenarioDistribuzioneUtenzaFrame : public TScenarioDistribuzioneBase {
    Q_OBJECT
public:
    explicit TScenarioDistribuzioneUtenzaFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    QTabBar *PanelSistemi = nullptr;

private:
    TSchedeSistemi schede_;
};

class TScenarioEmissioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TScenarioEmissioneFrame(QWidget *owner = nullptr);
    ~TScenarioEmissioneFrame() override;
    bool ActivatePage(bool newlyCreated) override;
    void Ricostruisci();
    void FiltraTerminali();
    void AggiornaEmissione();
    void AggiornaRegolazione();
    void cbTerminaliChange();
    void btnCalcolaPeClick();
    void btnCalcolaFembClick();

    db::TDataSource dsZone;
    QTabBar *PanelSistemi = nullptr;
    QComboBox *cbTerminali = nullptr, *cbAltezzaLocali = nullptr, *cbRegolazione = nullptr,
              *cbCaratteristiche = nullptr, *cbImpianto = nullptr;
    QLabel *lblCaratteristiche = nullptr, *lblImpianto = nullptr;
    QCheckBox *cbPareteRiflettente = nullptr, *cbPareteNonIsolata = nullptr, *cbPCalcolata = nullptr,
              *cbArrestoVentilatore = nullptr;
    framework::ui::TqxCurrencyEdit *edREmiss = nullptr, *ceRReg = nullptr, *ceNumTerm = nullptr, *ceP = nullptr,
                                   *cePe = nullptr, *cefemb = nullptr;
    QWidget *pnlCorrezione = nullptr;
    QPushButton *btnCalcolaPe = nullptr, *btnCalcolaFemb = nullptr;

private:
    class TLink;
    std::unique_ptr<TLink> link_, linkZona_;
    document::TDocument *document_ = nullptr;
    TSchedeSistemi schede_;
    bool aggiornando_ = false;
};

// The pages of the scenario tree's plant nodes, by node kind.
void RegistraPagineScenarioImpianti();
const framework::ui::TFramedPageClass *PaginaScenario(int Tipo);

} // namespace kelvo::editor::ui
