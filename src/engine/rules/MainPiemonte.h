#pragma once
// The rules of Piemonte. Before the 2015 rules a building is rated on a fixed
// reference site: the calculation runs first on a copy of the engine moved to
// that site, keeps a few results per certificate, then runs on the real site;
// the certificate carries both. The regional limit of the annual heating need
// applies in both rule sets; before 2015 the region also has its own
// transmittance and periodic-transmittance limits and class scale.

#include "engine/root/Main.h"

namespace kelvo::engine {

class IUNICertificazionePiemonte : public virtual IUNICertificazione {
public:
    virtual double GetQhTo() const = 0;
    virtual void SetQhTo(double Value) = 0;
    virtual double GetQwTo() const = 0;
    virtual void SetQwTo(double Value) = 0;
    virtual double GetEPiTo() const = 0;
    virtual void SetEPiTo(double Value) = 0;
    virtual double GetetawTo() const = 0;
    virtual void SetetawTo(double Value) = 0;
    virtual double GetQstwTo() const = 0;
    virtual void SetQstwTo(double Value) = 0;
    virtual double GetEPwTo() const = 0;
    virtual void SetEPwTo(double Value) = 0;
    virtual std::string GetClasseIT() const = 0;
    virtual void SetClasseIT(const std::string &Value) = 0;
    virtual double GetEPiIT() const = 0;
    virtual void SetEPiIT(double Value) = 0;
    virtual double GetEPacsIT() const = 0;
    virtual void SetEPacsIT(double Value) = 0;
    virtual double GetEPiLimIT() const = 0;
    virtual void SetEPiLimIT(double Value) = 0;
    virtual double GetETeIT() const = 0;
    virtual void SetETeIT(double Value) = 0;
    virtual double GetetaLim() const = 0;
    virtual void SetetaLim(double Value) = 0;
    virtual double GetQhLimTo() const = 0;
    virtual void SetQhLimTo(double Value) = 0;
    virtual double GetQhLim() const = 0;
    virtual void SetQhLim(double Value) = 0;
};
using IUNICertificazionePiemontePtr = std::shared_ptr<IUNICertificazionePiemonte>;

class TUNICertificazionePiemonte : public TUNICertificazione, public virtual IUNICertificazionePiemonte {
    KELVO_PERSISTENT(TUNICertificazionePiemonte, TUNICertificazione)
public:
    explicit TUNICertificazionePiemonte(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}

    double GetQhTo() const override { return FQhTo; }
    void SetQhTo(double Value) override { FQhTo = Value; }
    double GetQwTo() const override { return FQwTo; }
    void SetQwTo(double Value) override { FQwTo = Value; }
    double GetEPiTo() const override { return FEPiTo; }
    void SetEPiTo(double Value) override { FEPiTo = Value; }
    double GetetawTo() const override { return FetawTo; }
    void SetetawTo(double Value) override { FetawTo = Value; }
    double GetQstwTo() const override { return FQstwTo; }
    void SetQstwTo(double Value) override { FQstwTo = Value; }
    double GetEPwTo() const override { return FEPwTo; }
    void SetEPwTo(double Value) override { FEPwTo = Value; }
    std::string GetClasseIT() const override { return FClasseIT; }
    void SetClasseIT(const std::string &Value) override { FClasseIT = Value; }
    double GetEPiIT() const override { return FEPiIT; }
    void SetEPiIT(double Value) override { FEPiIT = Value; }
    double GetEPacsIT() const override { return FEPacsIT; }
    void SetEPacsIT(double Value) override { FEPacsIT = Value; }
    double GetEPiLimIT() const override { return FEPiLimIT; }
    void SetEPiLimIT(double Value) override { FEPiLimIT = Value; }
    double GetETeIT() const override { return FETeIT; }
    void SetETeIT(double Value) override { FETeIT = Value; }
    double GetetaLim() const override { return FetaLim; }
    void SetetaLim(double Value) override { FetaLim = Value; }
    double GetQhLimTo() const override { return FQhLimTo; }
    void SetQhLimTo(double Value) override { FQhLimTo = Value; }
    double GetQhLim() const override { return FQhLim; }
    void SetQhLim(double Value) override { FQhLim = Value; }

    // --- guards
    bool IsVerificaEPiRichiesta() const override;
    bool IsVerificaTrasmittanzeRichiesta() const override;
    bool IsVerificaDivisoriRichiesta() const override;
    bool IsVerificaCondensaRichiesta() const override;
    bool IsVerificaImpiantoNuovoRichiesta() const override;
    bool IsVerificaFERACSRichiesta() const override;
    bool IsVerificaGeneratoriRichiesta() const override;
    bool IsVerificaRegionaleCRichiesta() const override;

    // --- checks
    // The annual heating need against QhLim; there is no alternative.
    bool VerificaArticolo4Comma2() override;
    // The regional limits of every element (x 1.3 for renovations); the
    // surfaces facing the unheated rooms that meet the regional limits are
    // held to 0.8 W/(m2K) and their windows to 2.8.
    bool VerificaTrasmittanzeRistrutturazione() override;
    // Dividers at 0.8 W/(m2K) and their openings at 2.8, in zones C to F.
    bool VerificaDivisori() override;
    // The periodic transmittance, or a time shift above 8 h with a damping not above 0.4.
    bool VerificaMassaSuperficiale() override;
    // 60 % of the hot water from renewables (30 % in a historic centre) where
    // the standard consumption reaches 65 l/g.
    bool VerificaFERACS() override;
    bool VerificaGeneratori() override { return VerificaRendimentoGlobale(false); }
    bool VerificaIndiciRiferimento() override;
    bool VerificaFER2015() override;
    bool VerificaRegionaleC() override { return VerificaFERACS(); }

private:
    double FQhTo = 0, FQwTo = 0, FEPiTo = 0, FetawTo = 0, FQstwTo = 0, FEPwTo = 0;
    std::string FClasseIT;
    double FEPiIT = 0, FEPacsIT = 0, FEPiLimIT = 0, FETeIT = 0, FetaLim = 0, FQhLimTo = 0, FQhLim = 0;
    bool FInVerificaFER2015 = false;
};

class TUNIEnginePiemonteClass : public TUNIEngineClass {
public:
    std::shared_ptr<TUNIEngine> Create() const override;
    Variant GetTrasmittanzaLimite(char ZonaClimatica, bool DM2015, TUNITipoLimite Tipo, bool EdificioPubblico,
                                  TDateTime DataApplicazione) const override;
    Variant GetTrasmittanzaPeriodicaLimite(TUNITipoIntervento TipoIntervento, TUNITipoStruttura Tipo,
                                           bool DM2015) const override;
    // The national answer under the 2015 rules; before them the surface mass is never the test.
    bool IsVerificaMassaRichiesta(bool Flag, bool DM2015) const override;
    bool IsVerificaInerziaRichiesta(TUNITipoIntervento TipoIntervento,
                                    TUNITipoInterventoImpianto TipoInterventoImpianto, bool DM2015,
                                    bool RistrutturazioneTotale, double Irradianza, char ZonaClimatica,
                                    TUNIClasse Classe) const override;
};

class TUNIEnginePiemonte : public TUNIEngine {
    KELVO_PERSISTENT(TUNIEnginePiemonte, TUNIEngine)
public:
    explicit TUNIEnginePiemonte(IXMLPersistent *AOwner = nullptr);
    static const TUNIEngineClass &Class();
    const TUNIEngineClass &EngineClass() const override { return Class(); }

    bool IsTipoInterventoAmmesso(TUNITipoIntervento TipoIntervento) const override;
    std::string GetDescrizioneTipoIntervento(TUNITipoIntervento TipoIntervento) const override;
    bool IsVerificaAbilitata() const override { return IsDM2015(); }
    bool IsVerificaVetrateRichiesta() const override { return false; }
    bool IsVerificaPorteRichiesta() const override { return false; }
    bool IsContabilizzazionePresente(bool) const override { return true; }
    IUNIClassificazioniPtr GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const override;
    double GetRendimentoGeneratoreLimite(double Pn) const override;
    // 230 kg/m2 where the sunniest month's mean horizontal irradiance reaches 145 W/m2, else 170.
    double GetMassaSuperficialeLimite() const override;
    // Before the 2015 rules the reference-site pass, then the real site;
    // in both rule sets the heating-need limit of every certificate.
    bool Calcola() override;
    void CalcolaCertificazioni() override;

    // The engine's site becomes the regional reference site.
    void ImpostaLocalitaRiferimento();
    // The regional limit of the annual heating need, kWh/m2 or kWh/m3, by
    // category, gross volume (m3) and degree-days (0: the engine's own).
    double GetQhLimite(TUNIClasse Classe, double V, int32_t GG) const;
    // The regional global heating efficiency limit of a certificate, %.
    double GetEtaLimite(const IUNICertificazione &Certificazione) const;
    // The national class scale, whatever the rule set.
    IUNIClassificazioniPtr GetClassificazioneNazionale(const IUNIResultsPtr &Results, int32_t Servizi) const;
    // The rooms of unheated zones whose envelope meets the regional limits.
    int GetLocaliConformiCount() const { return int(FLocaliConformi.size()); }
    IUNILocalePtr GetLocaleConforme(int Index) const { return FLocaliConformi.at(size_t(Index)); }

private:
    std::vector<IUNILocalePtr> FLocaliConformi;
};

} // namespace kelvo::engine
