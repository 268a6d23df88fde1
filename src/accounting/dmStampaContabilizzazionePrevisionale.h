#pragma once
// The accounting statement ("previsionaleconsuntivo.rtf"): the forecast
// (budget) allocation of the engine or the final allocation of one season,
// with the carriers, generators, dwelling units and common rooms, and each
// building followed by the charges of its own units.

#include "accounting/dmStampaContabilizzazione.h"
#include "framework/MemData.h"

namespace kelvo::accounting {

// The texts of the statement's meters and generators.
std::string TestoContatoreRiscaldamento(bool Combinato, TContatoreRiscaldamento Contatore);
std::string TestoContatoreACS(bool Combinato, TContatoreACS Contatore);
// ContabilizzazioneInvernale 2 (one meter per generator): the generator's own meter; otherwise a heat meter.
std::string TestoTipologiaGeneratore(int ContabilizzazioneInvernale, TTipologiaContabilizzazione Contabilizzazione);
// The involuntary charges of a service less the fixed costs they hold, to the cent.
double CostoConsumiInvolontari(double Spese, double Conduzione, double Contabilizzazione);

class TStampaContabilizzazionePrevisionale : public TStampaContabilizzazione {
public:
    explicit TStampaContabilizzazionePrevisionale(document::TDocument &Document);
    ~TStampaContabilizzazionePrevisionale() override;

    std::string GetTemplateName() override { return "previsionaleconsuntivo.rtf"; }
    void FillVariables() override;
    void PrepareReportData();
    // SubalterniEdificio emptied and filled with the units of that building.
    void FillSubalterniEdificio(int IDEdificio);

    // The season of the final statement; Null, 0 or a season the engine
    // no longer holds: the forecast.
    Variant IDStagione;
    // The season printed by the last fill; nullptr for the forecast.
    ICONTStagionePtr Stagione;

    std::unique_ptr<db::TQXQuery> ContPrevisionale, ContGenerale, ADOVettori, ContStagioni;
    framework::TMemData Vettori, Generatori, Subalterni, Locali, Edificio, SubalterniEdificio;

    // The declared variables besides the common ones, with their defaults.
    static const std::vector<std::pair<std::string, Variant>> &DeclaredVariables();

protected:
    void AfterConstruction() override;

private:
    ICONTEnginePtr engine_;
    void FillPeriodo(db::TDataSet &Righe);
    void FillVettori();
    void FillGeneratori();
    void FillSubalterni();
    void FillLocali();
    void AddUnita(framework::TMemData &Banda, int ID, bool Combinato, TContatoreRiscaldamento Cli, TContatoreACS Acs,
                  double Quicli, double Quiacs);
};

} // namespace kelvo::accounting
