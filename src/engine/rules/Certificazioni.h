#pragma once
// Certificates of an engine: one energy performance certificate stands for
// a group of dwelling units. It sums the results of their calculated
// thermal zones, derives the energy indices, keeps the limits and verdicts
// of its legal checks and the check items of its elements. The regional
// engines derive their own certificate classes from TUNICertificazione.

#include "engine/core/Edifici.h"
#include "engine/core/Results.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/rules/CertificazioniVerifiche.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvo::engine {

class IUNIGeneratore;
using IUNIGeneratorePtr = std::shared_ptr<IUNIGeneratore>;

// One argument of a verdict text: a number or a text.
using TArgomentoVerifica = std::variant<double, std::string>;
using TArgomentiVerifica = std::vector<TArgomentoVerifica>;

// A verdict text with its arguments, in the format language the texts are
// written in: "%f", "%s", "%d" with optional width and ".precision", an
// optional position "%1:.3f" (later plain conversions go on from there) and
// "%%" for a percent sign. Numbers use '.' as decimal separator. A
// conversion without its argument raises EUNIException naming the text.
std::string FormattaVerifica(const std::string &Testo, const TArgomentiVerifica &Argomenti);

// The colours of the verdict lines.
inline constexpr const char *kVerificaPositiva = "<FONT color=#008000><LI>";
inline constexpr const char *kVerificaNegativa = "<FONT color=#FF0000><LI>";
inline constexpr const char *kVerificaNonRichiesta = "<FONT color=#808080><LI>";
// A renewable power check that cannot be made: the building's footprint, which
// gives the required power, is not known.
inline constexpr const char *kPotenzaFVNonVerificabile =
    "Non verificabile: manca la superficie in pianta dell'edificio al livello del terreno";

class IUNISubalterniItem;
class IUNISubalterniItems;
class IUNIConsumoDiagnosiItem;
class IUNIConsumiDiagnosiItems;
class IUNICertificazione;
class IUNICertificazioni;
using IUNISubalterniItemPtr = std::shared_ptr<IUNISubalterniItem>;
using IUNISubalterniItemsPtr = std::shared_ptr<IUNISubalterniItems>;
using IUNIConsumoDiagnosiItemPtr = std::shared_ptr<IUNIConsumoDiagnosiItem>;
using IUNIConsumiDiagnosiItemsPtr = std::shared_ptr<IUNIConsumiDiagnosiItems>;
using IUNICertificazionePtr = std::shared_ptr<IUNICertificazione>;
using IUNICertificazioniPtr = std::shared_ptr<IUNICertificazioni>;

// One dwelling unit of a certificate, named by its identifier.
class IUNISubalterniItem : public virtual IUNICollectionItem {
public:
    virtual int32_t GetIDSubalterno() const = 0;
    virtual void SetIDSubalterno(int32_t Value) = 0;
    // The unit of the engine with that identifier; nullptr when there is none.
    virtual IUNISubalternoPtr GetSubalterno() const = 0;
    // Stores the unit's identifier (0 for nullptr).
    virtual void SetSubalterno(const IUNISubalternoPtr &Value) = 0;
};

class IUNISubalterniItems : public virtual IUNICollectionOf<IUNISubalterniItem> {
public:
    // The index of the first item whose unit is Subalterno, else -1.
    using IUNICollection::IndexOf;
    virtual int IndexOf(const IUNISubalternoPtr &Subalterno) const = 0;
};

// Predicted and billed consumption of one energy carrier (energy audit).
class IUNIConsumoDiagnosiItem : public virtual IUNICollectionItem {
public:
    // The engine fuel; 0 for electricity.
    virtual int32_t GetIDCombustibile() const = 0;
    virtual void SetIDCombustibile(int32_t Value) = 0;
    virtual double GetConsumoTeorico() const = 0;
    virtual void SetConsumoTeorico(double Value) = 0;
    virtual double GetConsumoEffettivo() const = 0;
    virtual void SetConsumoEffettivo(double Value) = 0;
    virtual double GetCostoTeorico() const = 0;
    virtual void SetCostoTeorico(double Value) = 0;
    virtual double GetCostoEffettivo() const = 0;
    virtual void SetCostoEffettivo(double Value) = 0;
    virtual double GetPrezzo() const = 0;
    virtual void SetPrezzo(double Value) = 0;
};

class IUNIConsumiDiagnosiItems : public virtual IUNICollectionOf<IUNIConsumoDiagnosiItem> {};

class IUNICertificazione : public virtual IUNIResults {
public:
    // --- the collections
    virtual IUNISubalterniItemsPtr GetSubalterni() const = 0;
    virtual IUNICertificazioneStrutturePtr GetStrutture() const = 0;
    virtual IUNICertificazioneFinestrePtr GetFinestre() const = 0;
    virtual IUNICertificazioneVetratePtr GetVetrate() const = 0;
    virtual IUNICertificazionePortePtr GetPorte() const = 0;
    // Floor area (m2) and gross volume (m3) of the cooled zones.
    virtual double GetSuperficieUtileRaffrescata() const = 0;
    virtual double GetVolumeLordoRaffrescato() const = 0;

    // --- indices
    // Heating primary energy per m2 for residential categories, else per m3.
    virtual double GetEPi() const = 0;
    // Needs of heating, hot water and cooling per m2 or m3, by the category.
    virtual double GetEPHnd() const = 0;
    virtual double GetEPWnd() const = 0;
    virtual double GetEPCnd() const = 0;
    virtual double GetEPHnren() const = 0;
    virtual double GetEPWnren() const = 0;
    virtual double GetEPglnren() const = 0;
    virtual double GetEPglren() const = 0;
    // The total index: EPgl,nren + EPgl,ren under the 2015 rules, EPH,nren + EPW,nren before them.
    virtual double GetEPgltot() const = 0;
    virtual double GetEPnrenServizio(TUNIServizio Servizio) const = 0;
    virtual double GetEPrenServizio(TUNIServizio Servizio) const = 0;
    virtual double GetEmissioniCO2() const = 0;
    // "kWh/m²" or "kWh/m³": of the needs and of every EP index the rules in
    // force divide the same way (EPH,nren, EPgl, the services' EP); of EPi,
    // which keeps the category's divisor under every rule set.
    virtual std::string GetUnitaFabbisogno() const = 0;
    virtual std::string GetUnitaEP() const = 0;

    // --- limits
    virtual double GetEPHLim() const = 0;
    virtual void SetEPHLim(double Value) = 0;
    virtual double GetEPHLimRiq() const = 0;
    virtual void SetEPHLimRiq(double Value) = 0;
    virtual double GetEPWLim() const = 0;
    virtual void SetEPWLim(double Value) = 0;
    virtual double GetEPglLim() const = 0;
    virtual void SetEPglLim(double Value) = 0;
    virtual double GetEPHndLim() const = 0;
    virtual void SetEPHndLim(double Value) = 0;
    virtual double GetEPCndLim() const = 0;
    virtual void SetEPCndLim(double Value) = 0;

    // Global efficiencies of heating, hot water and cooling: the needs over
    // the primary energy; +INF for 0/0.
    virtual double GetEtaH() const = 0;
    virtual double GetEtaW() const = 0;
    virtual double GetEtaC() const = 0;

    virtual double GetetaHlim() const = 0;
    virtual double GetetaWlim() const = 0;
    virtual double GetetaClim() const = 0;
    virtual bool GetEPHFissato() const = 0;
    virtual double GetetagHLim() const = 0;
    virtual void SetetagHLim(double Value) = 0;
    virtual double GetfAsolest() const = 0;
    virtual double GetfAsolestlim() const = 0;
    virtual double GetYIE() const = 0;
    virtual double GetHT() const = 0;
    virtual double GetHTlim() const = 0;
    virtual bool GetVerificaFER() const = 0;
    virtual void SetVerificaFER(bool Value) = 0;
    virtual bool GetVerificata() const = 0;
    virtual bool GetVerificataRiq() const = 0;
    virtual bool GetVerificataVol() const = 0;
    virtual bool GetVerificaTrasmittanze() const = 0;
    virtual void SetVerificaTrasmittanze(bool Value) = 0;
    virtual bool GetVerificaGlaser() const = 0;
    virtual void SetVerificaGlaser(bool Value) = 0;
    virtual bool GetVerificaMasse() const = 0;
    virtual void SetVerificaMasse(bool Value) = 0;
    virtual bool GetIsNZEB() const = 0;
    virtual void SetIsNZEB(bool Value) = 0;
    // Air changes at 50 Pa of the certificate's data; never saved.
    virtual double Getn50BDT() const = 0;
    virtual void Setn50BDT(double Value) = 0;

    // --- renewable quantities
    virtual double GetQuotaFERACSLimite() const = 0;
    virtual double GetQuotaFERLimite() const = 0;
    virtual double GetQuotaFER() const = 0;
    // Peak power (kWp) of the photovoltaic generators of the electric plants
    // that serve the buildings of the certificate's units.
    virtual double GetPotenzaFV() const = 0;
    virtual double GetPotenzaFVLimite() const = 0;

    virtual IUNIConsumiDiagnosiItemsPtr GetConsumiDiagnosi() const = 0;

    // The verdict lists of the checks (HTML).
    virtual std::string GetVerifiche() const = 0;
    virtual std::string GetVerificheNZEB() const = 0;
    virtual std::string GetVerificheRiqualificazione() const = 0;

    // Sums the results of the calculated zones of the certificate's units
    // and derives the summer envelope indices.
    virtual void Calcola() = 0;
    // The legal checks.
    virtual void CalcolaVerifiche() = 0;
    // Predicted and billed consumptions of an energy audit.
    virtual void CalcolaDiagnosi() = 0;

    // The floor area written by the loader and the reference buildings.
    virtual void SetSuperficieUtile(double Value) = 0;

    // The annual hot-water and cooling needs of the zones a plant serves for
    // that service (the numerators of the global efficiencies).
    virtual double SommaQWndZoneACS() const = 0;
    virtual double SommaQCndZoneRaffrescate() const = 0;
};

class IUNICertificazioni : public virtual IUNICollectionOf<IUNICertificazione> {};

class TUNISubalterniItem : public TUNICollectionItem, public virtual IUNISubalterniItem {
    KELVO_PERSISTENT(TUNISubalterniItem, TUNICollectionItem)
public:
    static std::string ItemName() { return "Subalterno"; }
    explicit TUNISubalterniItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    int32_t GetIDSubalterno() const override { return FIDSubalterno; }
    void SetIDSubalterno(int32_t Value) override { FIDSubalterno = Value; }
    IUNISubalternoPtr GetSubalterno() const override;
    void SetSubalterno(const IUNISubalternoPtr &Value) override { FIDSubalterno = Value ? Value->GetID() : 0; }

private:
    int32_t FIDSubalterno = 0;
};

class TUNISubalterniItems : public TUNICollection, public virtual IUNISubalterniItems {
    KELVO_PERSISTENT(TUNISubalterniItems, TUNICollection)
public:
    explicit TUNISubalterniItems(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNISubalterniItem>())
    {
    }
    using TUNICollection::IndexOf;
    int IndexOf(const IUNISubalternoPtr &Subalterno) const override;
};

class TUNIConsumoDiagnosiItem : public TUNICollectionItem, public virtual IUNIConsumoDiagnosiItem {
    KELVO_PERSISTENT(TUNIConsumoDiagnosiItem, TUNICollectionItem)
public:
    static std::string ItemName() { return "ConsumoDiagnosi"; }
    explicit TUNIConsumoDiagnosiItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    int32_t GetIDCombustibile() const override { return FIDCombustibile; }
    void SetIDCombustibile(int32_t Value) override { FIDCombustibile = Value; }
    double GetConsumoTeorico() const override { return FConsumoTeorico; }
    void SetConsumoTeorico(double Value) override { FConsumoTeorico = Value; }
    double GetConsumoEffettivo() const override { return FConsumoEffettivo; }
    void SetConsumoEffettivo(double Value) override { FConsumoEffettivo = Value; }
    double GetCostoTeorico() const override { return FCostoTeorico; }
    void SetCostoTeorico(double Value) override { FCostoTeorico = Value; }
    double GetCostoEffettivo() const override { return FCostoEffettivo; }
    void SetCostoEffettivo(double Value) override { FCostoEffettivo = Value; }
    double GetPrezzo() const override { return FPrezzo; }
    void SetPrezzo(double Value) override { FPrezzo = Value; }

private:
    int32_t FIDCombustibile = 0;
    double FConsumoTeorico = 0, FConsumoEffettivo = 0, FCostoTeorico = 0, FCostoEffettivo = 0, FPrezzo = 0;
};

class TUNIConsumiDiagnosiItems : public TUNICollection, public virtual IUNIConsumiDiagnosiItems {
    KELVO_PERSISTENT(TUNIConsumiDiagnosiItems, TUNICollection)
public:
    explicit TUNIConsumiDiagnosiItems(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIConsumoDiagnosiItem>())
    {
    }
};

class TUNICertificazione : public TUNIResults, public virtual IUNICertificazione {
    KELVO_PERSISTENT(TUNICertificazione, TUNIResults)
public:
    static std::string ItemName() { return "Certificazione"; }
    explicit TUNICertificazione(IXMLPersistent *ACollection = nullptr);

    IUNISubalterniItemsPtr GetSubalterni() const override { return FSubalterni; }
    IUNICertificazioneStrutturePtr GetStrutture() const override { return FStrutture; }
    IUNICertificazioneFinestrePtr GetFinestre() const override { return FFinestre; }
    IUNICertificazioneVetratePtr GetVetrate() const override { return FVetrate; }
    IUNICertificazionePortePtr GetPorte() const override { return FPorte; }
    double GetSuperficieUtileRaffrescata() const override { return FSuperficieUtileRaffrescata; }
    double GetVolumeLordoRaffrescato() const override { return FVolumeLordoRaffrescato; }

    double GetEPi() const override;
    double GetEPHnd() const override;
    double GetEPWnd() const override;
    double GetEPCnd() const override;
    double GetEPHnren() const override;
    double GetEPWnren() const override;
    double GetEPglnren() const override;
    double GetEPglren() const override;
    double GetEPgltot() const override;
    double GetEPnrenServizio(TUNIServizio Servizio) const override;
    double GetEPrenServizio(TUNIServizio Servizio) const override;
    double GetEmissioniCO2() const override;
    std::string GetUnitaFabbisogno() const override;
    std::string GetUnitaEP() const override;

    double GetEPHLim() const override { return FEPHLim; }
    void SetEPHLim(double Value) override { FEPHLim = Value; }
    double GetEPHLimRiq() const override { return FEPHLimRiq; }
    void SetEPHLimRiq(double Value) override { FEPHLimRiq = Value; }
    double GetEPWLim() const override { return FEPWLim; }
    void SetEPWLim(double Value) override { FEPWLim = Value; }
    double GetEPglLim() const override { return FEPglLim; }
    void SetEPglLim(double Value) override { FEPglLim = Value; }
    double GetEPHndLim() const override { return FEPHndLim; }
    void SetEPHndLim(double Value) override { FEPHndLim = Value; }
    double GetEPCndLim() const override { return FEPCndLim; }
    void SetEPCndLim(double Value) override { FEPCndLim = Value; }

    double GetEtaH() const override;
    double GetEtaW() const override;
    double GetEtaC() const override;

    double GetetaHlim() const override { return FetaHlim; }
    double GetetaWlim() const override { return FetaWlim; }
    double GetetaClim() const override { return FetaClim; }
    bool GetEPHFissato() const override { return FEPHFissato; }
    double GetetagHLim() const override { return FetagHLim; }
    void SetetagHLim(double Value) override { FetagHLim = Value; }
    double GetfAsolest() const override { return FfAsolest; }
    double GetfAsolestlim() const override { return FfAsolestlim; }
    double GetYIE() const override { return FYIE; }
    double GetHT() const override { return FHT; }
    double GetHTlim() const override { return FHTlim; }
    bool GetVerificaFER() const override { return FVerificaFER; }
    void SetVerificaFER(bool Value) override { FVerificaFER = Value; }
    bool GetVerificata() const override { return FVerificata; }
    bool GetVerificataRiq() const override { return FVerificataRiq; }
    bool GetVerificataVol() const override { return FVerificataVol; }
    bool GetVerificaTrasmittanze() const override { return FVerificaTrasmittanze; }
    void SetVerificaTrasmittanze(bool Value) override { FVerificaTrasmittanze = Value; }
    bool GetVerificaGlaser() const override { return FVerificaGlaser; }
    void SetVerificaGlaser(bool Value) override { FVerificaGlaser = Value; }
    bool GetVerificaMasse() const override { return FVerificaMasse; }
    void SetVerificaMasse(bool Value) override { FVerificaMasse = Value; }
    bool GetIsNZEB() const override { return FIsNZEB; }
    void SetIsNZEB(bool Value) override { FIsNZEB = Value; }
    double Getn50BDT() const override { return Fn50BDT; }
    void Setn50BDT(double Value) override { Fn50BDT = Value; }

    double GetQuotaFERACSLimite() const override;
    double GetQuotaFERLimite() const override;
    double GetQuotaFER() const override;
    double GetPotenzaFV() const override;
    double GetPotenzaFVLimite() const override;

    IUNIConsumiDiagnosiItemsPtr GetConsumiDiagnosi() const override { return FConsumiDiagnosi; }

    std::string GetVerifiche() const override { return FVerifiche; }
    std::string GetVerificheNZEB() const override { return FVerificheNZEB; }
    std::string GetVerificheRiqualificazione() const override { return FVerificheRiqualificazione; }

    void Calcola() override;
    void CalcolaVerifiche() override;
    void CalcolaDiagnosi() override;

    void SetSuperficieUtile(double Value) override { FSuperficieUtile = Value; }
    double SommaQWndZoneACS() const override;
    double SommaQCndZoneRaffrescate() const override;

    // The reference irradiance of the summer indices, W/m2 by month: that of
    // the site "RM" of the climate data, else the site's own horizontal one.
    virtual IUNIDoubleCollectionPtr GetIrradianzaRiferimento() const;
    // The largest monthly horizontal irradiance of the site, W/m2.
    double GetIrradianzaMassima() const;
    // The floor area on the ground of the buildings of the certificate's units.
    double GetSuperficiePianta() const;
    // Whether it was typed: the renewable power required depends on it.
    bool IsSuperficiePiantaNota() const { return GetSuperficiePianta() > 0; }
    // What the technical report reads of the renewable obligations and of
    // the generators' limits.
    // One rule for the engine, the window and the print: under the 2015
    // rules the obligations of IsVerificaFER2015Richiesta.
    bool IsObbligoFER() const { return IsVerificaFERRichiesta(); }
    // Whether the rules weigh the global index against the limit scaled down
    // for missed renewable minimums: never where no minimum applies.
    bool IsObbligoFERAlternativa() const { return IsVerificaFERAlternativaRichiesta(); }
    // Whether the obliged works are a relevant renovation of an existing
    // building rather than a new one (the renewable power asks less of it).
    bool IsRistrutturazioneRilevanteFER() const;
    // The law of the renewable obligations at the certificate's date.
    std::string GetRiferimentoFER() const;
    // Whether the checks test the hot-water renewable share: under the 2015
    // rules with the other renewable obligations, before them on its own.
    virtual bool IsVerificaFERAcquaCalda() const;
    // The lowest efficiency (COP, EER) the rules admit for the generator
    // and service.
    double GetEfficienzaLimiteGeneratore(const IUNIGeneratorePtr &Generatore, TUNIServizio Servizio) const
    {
        return GetRendimentoGeneratoreLimite2015(Generatore, Servizio);
    }
    // The distinct heating plants that serve any of Servizi in the zones of
    // the certificate's units, in the order met.
    IUNICentraliTermicheListPtr GetCentraliTermiche(TUNIServizi Servizi) const;

    // What the checks, the technical report's prescriptions and its tables
    // read alike of the summer envelope checks (valid once the checks ran):
    // whether the mass or periodic transmittance check applies; whether the
    // window takes the solar-factor check (on the envelope, in the works, in
    // an outer wall not facing north only or in the roof); whether that check
    // applies with at least one such window; its limit and a window's verdict.
    bool IsVerificaEstivaRichiesta() const { return IsVerificaMasseRichiesta(); }
    bool IsFinestraVerificaGglsh(const IUNICertificazioneFinestra &Item) const;
    bool IsVerificaGglshRichiesta() const;
    // The limit of the document's date.
    double GetGglshLimite() const;
    bool IsGglshVerificato(double Gglsh) const { return Gglsh <= GetGglshLimite(); }

    // The transmittance limit a check held the element to (NaN when none
    // did; valid once the checks ran) and the verdict on a window or door,
    // held by its U: none where no check took it.
    static double LimiteTrasmittanza(const IUNIVerificaItem &Item);
    std::optional<bool> EsitoTrasmittanzaSerramento(const IUNIVerificaItem &Item) const;

protected:
    // The engine that owns the certificate; EUNIException when there is none.
    IUNIEnginePtr Engine() const;
    // Quantity per m2 of useful area or per m3 of gross volume.
    double PerSuperficieOVolume(bool Superficie, double Quantita) const;
    // The summer envelope indices fAsolest and YIE over every room of the units.
    void CalcolaIndiciEstivi();

    std::shared_ptr<TUNISubalterniItems> FSubalterni;
    std::shared_ptr<TUNICertificazioneStrutture> FStrutture;
    std::shared_ptr<TUNICertificazionePorte> FPorte;
    std::shared_ptr<TUNICertificazioneFinestre> FFinestre;
    std::shared_ptr<TUNICertificazioneVetrate> FVetrate;
    double FSuperficieUtileRaffrescata = 0, FVolumeLordoRaffrescato = 0;
    double FEPHLim = 0, FEPHLimRiq = 0, FEPWLim = 0, FEPglLim = 0, FEPHndLim = 0, FEPCndLim = 0;
    double FetaHlim = 0, FetaWlim = 0, FetaClim = 0;
    bool FEPHFissato = false;
    double FetagHLim = 0;
    double FfAsolest = 0, FfAsolestlim = 0, FYIE = 0, FHT = 0, FHTlim = 0;
    bool FVerificaFER = false, FVerificata = false, FVerificataRiq = false, FVerificataVol = false;
    bool FVerificaTrasmittanze = false, FVerificaGlaser = false, FVerificaMasse = false;
    std::shared_ptr<TUNIConsumiDiagnosiItems> FConsumiDiagnosi;
    bool FIsNZEB = false;
    double Fn50BDT = 0;

    // The verdict lists of the last checks, and the modes of the
    // nearly-zero-energy and volume-bonus re-checks (false outside them).
    std::string FVerifiche, FVerificheNZEB, FVerificheRiqualificazione;
    bool FModoNZEB = false, FModoVolume = false;

    // --- verdict lines
    // Appends the line of an outcome to the check list (or the retrofit
    // list): green when passed, red when failed and required, grey when
    // failed and not required. A red line clears Risultato, a grey one only
    // when ContaGrigio. Returns the outcome.
    bool AggiungiVerifica(bool Esito, const std::string &Successo, bool ContaGrigio, bool Richiesta, bool &Risultato,
                          const TArgomentiVerifica &Argomenti, const std::string &Fallimento);
    bool AggiungiVerificaRiqualificazione(bool Esito, const std::string &Successo, bool ContaGrigio, bool Richiesta,
                                          bool &Risultato, const TArgomentiVerifica &Argomenti,
                                          const std::string &Fallimento);
    // Lines of the normal checks are required; those of the
    // nearly-zero-energy re-check and (for renewables) of the volume bonus are not.
    bool Richiesta() const { return !FModoNZEB; }
    bool RichiestaFER() const { return !FModoNZEB && !FModoVolume; }
    // The renewable checks reach their limit within 1e-9 (of the percentage,
    // the kWp or the index): a share summed month by month may fall a rounding
    // short of the limit it equals, and print as equal while failing.
    static bool AlmenoIlLimite(double Valore, double Limite) { return Valore >= Limite - 1e-9; }

    // --- guards (which checks apply)
    virtual bool IsVerificaEPiRichiesta() const;
    virtual bool IsVerificaEPeInvolRichiesta() const;
    virtual bool IsVerificaTrasmittanzeRichiesta() const;
    virtual bool IsVerificaDivisoriRichiesta() const;
    virtual bool IsVerificaCondensaRichiesta() const;
    virtual bool IsVerificaMasseRichiesta() const;
    virtual bool IsVerificaRegionaleARichiesta() const { return false; }
    virtual bool IsVerificaRegionaleBRichiesta() const { return false; }
    virtual bool IsVerificaRegionaleCRichiesta() const { return false; }
    virtual bool IsVerificaImpiantoNuovoRichiesta() const;
    virtual bool IsVerificaUsoRichiesta() const;
    virtual bool IsVerificaFERACSRichiesta() const;
    virtual bool IsVerificaFERRichiesta() const;
    virtual bool IsVerificaPotenzaFVRichiesta() const;
    virtual bool IsVerificaFERAlternativaRichiesta() const;
    virtual bool IsVerificaNuovoEdificioRichiesta() const;
    virtual bool IsVerificaGeneratoriRichiesta() const;
    virtual bool IsVerificaImpiantoRichiesta() const;
    virtual bool IsVerificaGlaserRichiesta() const;
    virtual bool IsVerificaDivisori2015Richiesta() const;
    virtual bool IsVerificaFER2015Richiesta() const;
    virtual bool IsVerificaTrasmittanze2015Richiesta() const;
    virtual bool IsVerificaBonusVolumetricoRichiesta() const;
    virtual bool IsVerificaSerramentiDivisoriRichiesta() const { return false; }
    virtual bool IsStrutturaVerificabile(const IUNIStrutturaPtr &Struttura) const;
    // The H'T limit of renovations applies (work other than 1, 2 or 3).
    virtual bool IsRiqualificazioneHT() const;
    // Regional corrections of the stored limits; nothing nationally. The
    // EP check runs it once its limit is set, before the comparison.
    virtual void CalcolaLimitiLocali() {}
    // The climatic zone whose column gives the H'T limit: the site's.
    virtual char GetZonaClimaticaHT() const;

    // --- article references of the texts
    virtual std::string GetRiferimentoVerificaAlternativa() const { return "articolo 4 comma 8"; }
    virtual std::string GetRiferimentoRendimentoGlobale() const { return "articolo 4 comma 5"; }
    virtual std::string GetRiferimentoRendimento30() const { return "articolo 4 comma 7"; }
    virtual std::string GetRiferimentoRendimentoGeneratori() const { return "articolo 4 comma 6"; }

    // --- checks before the 2015 rules
    virtual bool VerificaEPi();
    virtual bool VerificaArticolo4Comma2();
    virtual bool VerificaAlternativa();
    virtual bool VerificaTrasmittanzeLimite(bool EscludiE8, bool UsaUc);
    virtual bool VerificaEPeInvol();
    virtual bool VerificaTrasmittanzeRistrutturazione();
    virtual bool VerificaDivisori();
    // The dividers' part of the check: every opaque divider not excluded from the checks is held
    // to 0.8 W/m²K (its limits are set); true when all of them meet it.
    bool VerificaDivisoriOpachi();
    virtual bool VerificaCondensa();
    virtual bool VerificaMassaSuperficiale();
    virtual bool VerificaRegionaleA() { return false; }
    virtual bool VerificaRegionaleB() { return false; }
    virtual bool VerificaNuovoEdificio() { return true; }
    virtual bool VerificaGeneratori();
    virtual bool VerificaRendimentoGlobale(bool Riduzione);
    virtual bool VerificaRendimentoGeneratori();
    virtual bool VerificaRendimentoGeneratori30();

    // --- checks under the 2015 rules
    virtual bool VerificaCondensa2015();
    // The mean transmission coefficient H'T of the certificate's envelope,
    // W/(m2K), without the elements excluded from the checks when asked.
    double CalcolaHT(bool EscludiElementi) const;
    virtual bool VerificaHT();
    virtual bool VerificaAsolest();
    virtual bool VerificaIndiciRiferimento();
    virtual bool VerificaEfficienze();
    virtual bool VerificaMassaSuperficiale2015();
    virtual bool VerificaDivisori2015();
    virtual bool VerificaFER2015();
    virtual bool VerificaTrasmittanze2015();
    virtual bool VerificaGglsh();
    virtual bool VerificaEfficienzaServizio(TUNIServizio Servizio);
    // The requirements of the replaced generators of a service; their lines
    // are required only where they stand for a failed seasonal efficiency.
    virtual bool VerificaGeneratoriServizio(TUNIServizio Servizio, bool Richiesta);
    virtual bool VerificaRegionaleC() { return true; }
    virtual bool VerificaPES();
    virtual bool VerificaNZEB();
    // The nearly-zero-energy check against the engine's NZEB reference
    // building; the engine's reference building and date, the check list and
    // the stored limits are those of before, whatever happens.
    virtual bool CalcolaNZEB();

    // --- renewables
    virtual bool VerificaFERACS();
    virtual bool VerificaQuotaFER();
    virtual bool VerificaPotenzaFV();
    virtual bool VerificaFERAlternativa();
    virtual double GetQuotaFERLimiteBase() const;
    virtual double GetCoefficienteKFV() const;
    virtual double GetEPVerificaFER() const;
    virtual double GetEPLimiteVerificaFER() const;

    // --- retrofit (tax-deduction) checks
    virtual bool VerificaEPiRiqualificazione();
    virtual bool VerificaTrasmittanzeDetrazioni();
    virtual bool VerificaGeneratoriDetrazioni();

    // --- generator limits, percent
    virtual double GetRendimentoGeneratoreLimite(const IUNIGeneratorePtr &Generatore) const;
    virtual double GetRendimentoGeneratoreLimiteAlternativo(const IUNIGeneratorePtr &Generatore) const;
    double GetRendimentoGeneratoreLimite2015(const IUNIGeneratorePtr &Generatore, TUNIServizio Servizio) const;

    // --- plants of the certificate
    // Every heating generator of the plants serving the zones is a biomass
    // generator (district heating), and there is at least one.
    bool IsSoloBiomassa() const;
    bool IsSoloTeleriscaldamento() const;
    // Some generator serving the service in the certificate's plants is not excluded.
    bool HasGeneratoreServizio(TUNIServizio Servizio) const;

    // The check items of the rooms of the certificate's zones.
    virtual void CostruisciElementiVerifica();
};

// The engine's certificates, of the class its engine gives.
class TUNICertificazioni : public TUNICollection, public virtual IUNICertificazioni {
    KELVO_PERSISTENT(TUNICertificazioni, TUNICollection)
public:
    explicit TUNICertificazioni(IXMLPersistent *AOwner = nullptr,
                                const TPersistentClass *AItemClass = &ClassOf<TUNICertificazione>())
        : TUNICollection(AOwner, AItemClass)
    {
    }
};

} // namespace kelvo::engine
