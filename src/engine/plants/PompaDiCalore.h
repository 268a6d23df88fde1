#pragma once
// The heat pump of a heating plant: space heating and hot water by the
// temperature-bin method, cooling as a chiller, electrically driven,
// engine-driven or by absorption.

#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"

namespace kelvo::engine {

class TUNIPompaDiCalore : public TUNIGeneratore, public virtual IUNIPompaDiCalore {
    KELVO_PERSISTENT(TUNIPompaDiCalore, TUNIGeneratore)
public:
    static std::string ItemName() { return "PompaDiCalore"; }
    explicit TUNIPompaDiCalore(IXMLPersistent *ACollection = nullptr);

    TUNIPompaDiCaloreTipoMacchina GetTipoMacchina() const override { return FTipoMacchina; }
    void SetTipoMacchina(TUNIPompaDiCaloreTipoMacchina Value) override { FTipoMacchina = Value; }
    TUNIPompaDiCaloreTipo GetTipo() const override { return FTipo; }
    void SetTipo(TUNIPompaDiCaloreTipo Value) override { FTipo = Value; }

    // Heating and hot water (PompaDiCaloreCalcolo.cpp).
    void CreaBins();
    double GetCOPCarico(double CR, double COPn) const;
    double GetFattoreCaricoTabellato(double x, double V) const;
    // Cooling (PompaDiCaloreRaffrescamento.cpp).
    double GetEERCarico(double FC) const;
    void CalcolaCorrezioniRaffrescamento(int Mese, double FC);

protected:
    // Heating and hot water, then cooling (CalcolaRaffrescamento).
    void CalcolaGeneratore() override;
    // The months with a cooling load, then etams.
    void CalcolaRaffrescamento();

private:
    TUNIPompaDiCaloreTipo FTipo = TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAria;
    TUNIPompaDiCaloreTipoMacchina FTipoMacchina = TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico;
};

} // namespace kelvo::engine
