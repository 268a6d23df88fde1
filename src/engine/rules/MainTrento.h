#pragma once
// The rules of the Province of Trento: its own date of the 2015 rules, a
// rating on a fixed reference site of 2567 degree-days with its ten-class
// scale, a fixed limit of the total EP, and an air-tightness penalty for the
// two best classes.

#include "engine/root/Main.h"

#include <array>

namespace kelvo::engine {

class IUNICertificazioneTrento : public virtual IUNICertificazione {
public:
    virtual double GetEPclasse() const = 0;
    virtual void SetEPclasse(double Value) = 0;
    virtual double GetCO2classe() const = 0;
    virtual void SetCO2classe(double Value) = 0;
    virtual double GetEPiclasse() const = 0;
    virtual void SetEPiclasse(double Value) = 0;
    virtual double GetEPacsclasse() const = 0;
    virtual void SetEPacsclasse(double Value) = 0;
    virtual double GetEPeinvolclasse() const = 0;
    virtual void SetEPeinvolclasse(double Value) = 0;
    virtual double GetQPreneleclasse() const = 0;
    virtual void SetQPreneleclasse(double Value) = 0;
    virtual double GetQPrenterclasse() const = 0;
    virtual void SetQPrenterclasse(double Value) = 0;
};

class TUNICertificazioneTrento : public TUNICertificazione, public virtual IUNICertificazioneTrento {
    KELVO_PERSISTENT(TUNICertificazioneTrento, TUNICertificazione)
public:
    explicit TUNICertificazioneTrento(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}

    double GetEPclasse() const override { return FEPclasse; }
    void SetEPclasse(double Value) override { FEPclasse = Value; }
    double GetCO2classe() const override { return FCO2classe; }
    void SetCO2classe(double Value) override { FCO2classe = Value; }
    double GetEPiclasse() const override { return FEPiclasse; }
    void SetEPiclasse(double Value) override { FEPiclasse = Value; }
    double GetEPacsclasse() const override { return FEPacsclasse; }
    void SetEPacsclasse(double Value) override { FEPacsclasse = Value; }
    double GetEPeinvolclasse() const override { return FEPeinvolclasse; }
    void SetEPeinvolclasse(double Value) override { FEPeinvolclasse = Value; }
    double GetQPreneleclasse() const override { return FQPreneleclasse; }
    void SetQPreneleclasse(double Value) override { FQPreneleclasse = Value; }
    double GetQPrenterclasse() const override { return FQPrenterclasse; }
    void SetQPrenterclasse(double Value) override { FQPrenterclasse = Value; }
    // The seven class values in the order above.
    double GetValoreClasse(int Indice) const { return *Valori().at(size_t(Indice)); }
    void SetValoreClasse(int Indice, double Value) { *Valori().at(size_t(Indice)) = Value; }

    // Under the 2015 rules heating, hot water and ventilation; before them heating and hot water.
    double GetEPgltot() const override;
    // The total EP against the provincial limit.
    bool VerificaEPi() override;
    bool IsRiqualificazioneHT() const override;
    // The H'T limit is that of climatic zone F wherever the building is.
    char GetZonaClimaticaHT() const override { return 'F'; }

private:
    std::array<double *, 7> Valori() const
    {
        auto *self = const_cast<TUNICertificazioneTrento *>(this);
        return {&self->FEPclasse,      &self->FCO2classe,      &self->FEPiclasse,     &self->FEPacsclasse,
                &self->FEPeinvolclasse, &self->FQPreneleclasse, &self->FQPrenterclasse};
    }

    double FEPclasse = 0, FCO2classe = 0, FEPiclasse = 0, FEPacsclasse = 0, FEPeinvolclasse = 0;
    double FQPreneleclasse = 0, FQPrenterclasse = 0;
};

class TUNIEngineTrentoClass : public TUNIEngineClass {
public:
    std::shared_ptr<TUNIEngine> Create() const override;
    TDateTime GetDataObbligoNZEB(bool EdificioPubblico) const override;
};

class TUNIEngineTrento : public TUNIEngine {
    KELVO_PERSISTENT(TUNIEngineTrento, TUNIEngine)
public:
    explicit TUNIEngineTrento(IXMLPersistent *AOwner = nullptr);
    static const TUNIEngineClass &Class();
    const TUNIEngineClass &EngineClass() const override { return Class(); }

    // From 2016-04-13.
    bool IsDM2015() const override;
    TDateTime GetDataNZEB() const override;
    bool IsClasseResidenziale(TUNIClasse Classe) const override;
    bool IsIndiceSuSuperficie(TUNIClasse Classe) const override;
    // The provincial total EP limit: 60 kWh/m2, 18 kWh/m3 (17 under the 2015 rules).
    double GetEPglLimite(const IUNIResultsPtr &Results) const override;
    // The provincial scale, whatever the kind and the rule set; a value
    // equal to a limit belongs to that class.
    IUNIClassificazioniPtr GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const override;
    // Heating, hot water and ventilation, plus the air-tightness penalty of
    // classes "A+" and "A": a measured n50 above the class maximum is an
    // error of the calculation (once per certificate) and counts as the maximum.
    double GetEPglnren(const IUNIResultsPtr &Results) const override;
    // The reference-site pass on a copy of the engine, then the real site.
    bool Calcola() override;

    void ImpostaLocalitaRiferimento();
};

} // namespace kelvo::engine
