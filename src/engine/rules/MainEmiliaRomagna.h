#pragma once
// The rules of Emilia-Romagna. Before the 2015 rules: the regional hot-water
// and total EP limits, the fixed class scale, the regional renewable power
// and cogeneration alternative, the regional law references and choice of
// checks. Under the 2015 rules the cooling share of the indices is taken per
// cooled area and several guards stay regional.

#include "engine/root/Main.h"

namespace kelvo::engine {

class TUNIZonaTermica;

class IUNICertificazioneEmiliaRomagna : public virtual IUNICertificazione {
public:
    // The hot-water renewable requirement did not apply in the last check run:
    // the standard consumption is below 40 l/g.
    virtual bool GetFERACSNonApplicabile() const = 0;
};

class TUNICertificazioneEmiliaRomagna : public TUNICertificazione, public virtual IUNICertificazioneEmiliaRomagna {
    KELVO_PERSISTENT(TUNICertificazioneEmiliaRomagna, TUNICertificazione)
public:
    explicit TUNICertificazioneEmiliaRomagna(IXMLPersistent *ACollection = nullptr)
        : TUNICertificazione(ACollection)
    {
    }

    bool GetFERACSNonApplicabile() const override { return FFERACSNonApplicabile; }
    bool IsVerificaFERAcquaCalda() const override { return IsVerificaFERACSRichiesta() && !FFERACSNonApplicabile; }
    void CalcolaVerifiche() override;
    double GetQuotaFER() const override;
    IUNIDoubleCollectionPtr GetIrradianzaRiferimento() const override;

    // The regional renewable electric power, kW: 1 kW a residential unit and
    // 0.5 kW per 100 m2 of the others, halved in a historic centre, +10 % for
    // public buildings, +30 % in the volume-bonus check.
    double GetPotenzaFVLimiteRegionale() const;

    // --- guards
    bool IsVerificaDivisoriRichiesta() const override;
    bool IsVerificaImpiantoNuovoRichiesta() const override;
    bool IsVerificaFERACSRichiesta() const override;
    bool IsVerificaFERRichiesta() const override;
    bool IsVerificaPotenzaFVRichiesta() const override;
    bool IsVerificaFERAlternativaRichiesta() const override;
    bool IsVerificaNuovoEdificioRichiesta() const override;
    bool IsVerificaGlaserRichiesta() const override;
    bool IsVerificaDivisori2015Richiesta() const override;
    bool IsVerificaFER2015Richiesta() const override;
    bool IsVerificaRegionaleCRichiesta() const override;
    bool IsVerificaSerramentiDivisoriRichiesta() const override { return true; }
    bool IsStrutturaVerificabile(const IUNIStrutturaPtr &Struttura) const override;

    // --- law references
    std::string GetRiferimentoVerificaAlternativa() const override { return "allegato 2 comma 7"; }
    std::string GetRiferimentoRendimentoGlobale() const override { return "allegato 2 comma 4"; }
    std::string GetRiferimentoRendimentoGeneratori() const override { return "allegato 2 comma 5"; }
    std::string GetRiferimentoRendimento30() const override { return "allegato 2 comma 6"; }
    double GetCoefficienteKFV() const override;

    // --- checks
    bool VerificaArticolo4Comma2() override;
    bool VerificaTrasmittanzeRistrutturazione() override;
    bool VerificaPotenzaFV() override;
    bool VerificaFERAlternativa() override;
    bool VerificaNZEB() override;
    bool VerificaTrasmittanze2015() override;
    bool VerificaRegionaleC() override;

private:
    // A zone of the certificate is served by one generator for both heating and hot water.
    bool HasGeneratoreCombinato() const;

    bool FFERACSNonApplicabile = false;
};

class TUNIEngineEmiliaRomagnaClass : public TUNIEngineClass {
public:
    std::shared_ptr<TUNIEngine> Create() const override;
    // Public buildings from 2017-01-01, the others from 2019-01-01.
    TDateTime GetDataObbligoNZEB(bool EdificioPubblico) const override;
};

class TUNIEngineEmiliaRomagna : public TUNIEngine {
    KELVO_PERSISTENT(TUNIEngineEmiliaRomagna, TUNIEngine)
public:
    explicit TUNIEngineEmiliaRomagna(IXMLPersistent *AOwner = nullptr);
    static const TUNIEngineClass &Class();
    const TUNIEngineClass &EngineClass() const override { return Class(); }

    double GetFattoreCorrettivo(bool Flag) const override;
    bool IsTipoInterventoAmmesso(TUNITipoIntervento TipoIntervento) const override;
    std::string GetDescrizioneTipoIntervento(TUNITipoIntervento TipoIntervento) const override;
    // The regional hot-water EP limit (kWh/m2 or kWh/m3 a year); +INF where a
    // zone's activity has none.
    double GetEPWLimite(const IUNIResultsPtr &Results) const override;
    // The regional total limit: the EP limit plus the hot-water one when there is one.
    double GetEPglLimite(const IUNIResultsPtr &Results) const override;
    bool IsIlluminazioneRichiesta(TUNIClasse Classe) const override;
    IUNIClassificazioniPtr GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const override;

    // Under the 2015 rules the cooling share per cooled area.
    double GetEPglnren(const IUNIResultsPtr &Results) const override;
    double GetEPglren(const IUNIResultsPtr &Results) const override;
    double GetEPnrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const override;
    double GetEPrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const override;
    double GetEmissioniCO2(const IUNIResultsPtr &Results) const override;

    // Yearly hot-water amount of one zone, kWh: the regional coefficient by
    // category and activity; +INF where there is no limit.
    double GetFabbisognoACSLimite(const TUNIZonaTermica &Zona) const;
};

} // namespace kelvo::engine
