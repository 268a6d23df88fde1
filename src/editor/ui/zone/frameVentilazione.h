#pragma once
// The ventilation of a thermal zone: how the air is renewed, the design
// flow with its calculator, the mechanical system and its recovery, and the
// buttons that set n-bar, n50, the wind-exposure coefficients and fve,t
// from their tables. Embedded by the zone page (the zone's own row) and by
// the scenario ventilation page (the scenario's row beside the zone's).
// The rules are in editor/Ventilazione.h.

#include "framework/ui/framePageBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TVentilazioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TVentilazioneFrame(QWidget *owner = nullptr);
    ~TVentilazioneFrame() override;

    // The zone (its ID and category) and the ventilation row (the zone's
    // own, or a scenario's).
    void BindVentilazione(db::TDataSet *Zona, db::TDataSet *Ventilazione, bool editable);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    // The panels and the design-flow editor for the current row.
    void AggiornaPannelli();
    void AggiornaPortata();

    void btnCalcolaPortataClick();
    void btnCalcolaFCveClick();
    void btnCalcolaNSegnatoClick();
    void btnCalcolaN50Click();
    void btnCalcolaVentoClick();
    void btnCalcolaFvetClick();

    db::TDataSource dsZone;

    QComboBox *cmbVentilazione = nullptr, *cbDirezioneFlussoVent = nullptr;
    QLabel *lblPortata = nullptr, *lblUnitaPortata = nullptr;
    framework::ui::TqxCurrencyEdit *edPortataMinNaturale = nullptr, *edRicambi = nullptr, *edFCve = nullptr,
                                   *edn50 = nullptr, *edFvet = nullptr, *edEfficienza = nullptr,
                                   *edCoeffCorrettivo = nullptr, *edE = nullptr, *edF = nullptr,
                                   *edNSegnato = nullptr, *edEtaV = nullptr, *edQvenight = nullptr,
                                   *edTempInvernale = nullptr, *edTempEstiva = nullptr;
    QCheckBox *cbPreriscaldamento = nullptr, *cbRecuperatore = nullptr, *cbFreeCooling = nullptr;
    QGroupBox *gbMeccanica = nullptr;
    QWidget *pnlNSegnato = nullptr, *pnlTempImmissione = nullptr, *pnlRecuperatore = nullptr, *pnlEtaV = nullptr,
            *pnlNotturna = nullptr, *pnlPreriscaldamento = nullptr;
    QPushButton *btnCalcolaPortata = nullptr, *btnCalcolaFCve = nullptr, *btnCalcolaNSegnato = nullptr,
                *btnCalcolaN50 = nullptr, *btnCalcolaVento = nullptr, *btnCalcolaFvet = nullptr;

private:
    std::unique_ptr<db::TRecordLink> NuovoLink();
    std::unique_ptr<db::TRecordLink> link_, linkZona_;
    Variant Classe() const;
    Variant IDZona() const;
    int Schermatura() const;
    document::TDocument *document_ = nullptr;
    bool aggiornando_ = false;
};

} // namespace kelvo::editor::ui
