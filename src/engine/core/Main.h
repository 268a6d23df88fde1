#pragma once
// The interface of the engine root object, the enumerations of its settings,
// and the energy carriers (fuels, grid electricity, solar energy) that the
// plants and zones reach through it. The root object itself (TUNIEngine)
// lives in engine/root, above every folder whose collections it owns.

#include "engine/core/Clima.h"
#include "engine/core/Edifici.h"
#include "engine/core/Errors.h"
#include "engine/core/Results.h"
#include "engine/core/Servizi.h"
#include "lib/util/Variant.h"

#include <string>

namespace kelvo::engine {

// ---------------------------------------------------------------------------
// Settings of the engine

// Calculation method and region.
enum class TUNIModo : uint8_t {
    ueModoNazionale = 0,
    ueModoSemplificato,
    ueModoLombardia,
    ueModoEmiliaRomagna,
    ueModoPiemonte,
    ueModoLiguria,
    ueModoTrento,
    ueModoRoma,
    ueModoVeneto,
    ueModoAbruzzo,
    ueModoValledAosta,
};

// Kind of work on the envelope; the stored ordinal keeps its place, its
// reading changes with the rules in force.
enum class TUNITipoIntervento : uint8_t {
    ueInterventoNessuno = 0,
    ueInterventoNuovaCostruzione = 1,
    ueInterventoDemolizioneSup1000 = 2,
    ueInterventoDemolizioneInf1000 = 3,
    ueInterventoRistrutturazione1000 = 4,
    ueInterventoAmpliamento = 5,
    ueInterventoRistrutturazione = 6,
    ueInterventoManutenzioneStraordinaria = 7,
    ueInterventoManutenzioneOrdinaria = 8,
};

// Kind of work on the plants.
enum class TUNITipoInterventoImpianto : uint8_t {
    ueInterventoImpiantoNessuno = 0,
    ueInterventoNuovaInstallazione,
    ueInterventoSostituzione,
};

// Soil kind; any kind but custom fixes the soil conductivity.
enum class TUNITipoTerreno : uint8_t {
    ueTerrenoCustom = 0,
    ueTerrenoArgilla,
    ueTerrenoSabbia,
    ueTerrenoRoccia,
};

// Wind exposure; any exposure but custom fixes the shielding factor.
enum class TUNIEsposizioneVento : uint8_t {
    uevCustom = 0,
    uevRiparato,
    uevMediamenteEsposto,
    uevEsposto,
};

// Which uses produced electricity may cover.
enum class TUNIEnergiaElettricaProdotta : uint8_t {
    ueEnergiaElettricaProdottaAux = 0,
    ueEnergiaElettricaProdottaAuxPdc,
    ueEnergiaElettricaProdottaTutta,
};

// How exported electricity counts.
enum class TUNIEnergiaElettricaEsportata : uint8_t {
    ueEnergiaElettricaEsportataNulla = 0,
    ueEnergiaElettricaEsportataRiconsegnata,
    ueEnergiaElettricaEsportataTutta,
};

// The earliest date the national rules are applied from (2014-10-02); the
// dates of the laws are those of engine/rules/SoglieNormative.h.
inline constexpr TDateTime kDataApplicazioneMinima = 41914;

// ---------------------------------------------------------------------------
// Energy carriers

enum class TUNICombustibileTipo : uint8_t {
    ueAltro = 0,
    ueMetano,
    ueGPL,
    ueCarbone,
    ueGasolio,
    ueOlioCombustibile,
    ueBiomasse,
    ueCoke,
};

enum class TUNICombustibileStato : uint8_t {
    uecsGas = 0,
    uecsLiquido,
    uecsSolido,
};

class IUNIVettoreEnergetico : public virtual IUNICollectionItem {
public:
    // Non-renewable and renewable primary-energy factors.
    virtual double Getfpnren() const = 0;
    virtual void Setfpnren(double Value) = 0;
    virtual double Getfpren() const = 0;
    virtual void Setfpren(double Value) = 0;
    // fpnren + fpren, at every read.
    virtual double Getfptot() const = 0;
};
using IUNIVettoreEnergeticoPtr = std::shared_ptr<IUNIVettoreEnergetico>;

class IUNICombustibile : public virtual IUNIVettoreEnergetico {
public:
    virtual TUNICombustibileTipo GetTipo() const = 0;
    virtual void SetTipo(TUNICombustibileTipo Value) = 0;
    virtual TUNICombustibileStato GetStato() const = 0;
    virtual void SetStato(TUNICombustibileStato Value) = 0;
    // CO2 emission factor.
    virtual double Getfem() const = 0;
    virtual void Setfem(double Value) = 0;
    // Lower and higher heating values.
    virtual double GetPCI() const = 0;
    virtual void SetPCI(double Value) = 0;
    virtual double GetPCS() const = 0;
    virtual void SetPCS(double Value) = 0;
    // Stoichiometric combustion air, dry flue gas and flue-gas water.
    virtual double GetVairst() const = 0;
    virtual void SetVairst(double Value) = 0;
    virtual double GetVflstdry() const = 0;
    virtual void SetVflstdry(double Value) = 0;
    virtual double GetMH2Ost() const = 0;
    virtual void SetMH2Ost(double Value) = 0;
    // Reference efficiencies of separate heat and electricity production, percent.
    virtual double GetRefH() const = 0;
    virtual void SetRefH(double Value) = 0;
    virtual double GetRefE() const = 0;
    virtual void SetRefE(double Value) = 0;
};
using IUNICombustibilePtr = std::shared_ptr<IUNICombustibile>;

class IUNICombustibili : public virtual IUNICollectionOf<IUNICombustibile> {};
using IUNICombustibiliPtr = std::shared_ptr<IUNICombustibili>;

class TUNIVettoreEnergetico : public TUNICollectionItem, public virtual IUNIVettoreEnergetico {
    KELVO_PERSISTENT(TUNIVettoreEnergetico, TUNICollectionItem)
public:
    explicit TUNIVettoreEnergetico(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double Getfpnren() const override { return Ffpnren; }
    void Setfpnren(double Value) override { Ffpnren = Value; }
    double Getfpren() const override { return Ffpren; }
    void Setfpren(double Value) override { Ffpren = Value; }
    double Getfptot() const override { return Ffpnren + Ffpren; }

private:
    double Ffpnren = 0;
    double Ffpren = 0;
};

class TUNICombustibile : public TUNIVettoreEnergetico, public virtual IUNICombustibile {
    KELVO_PERSISTENT(TUNICombustibile, TUNIVettoreEnergetico)
public:
    explicit TUNICombustibile(IXMLPersistent *ACollection = nullptr) : TUNIVettoreEnergetico(ACollection) {}

    TUNICombustibileTipo GetTipo() const override { return FTipo; }
    void SetTipo(TUNICombustibileTipo Value) override { FTipo = Value; }
    TUNICombustibileStato GetStato() const override { return FStato; }
    void SetStato(TUNICombustibileStato Value) override { FStato = Value; }
    double Getfem() const override { return Ffem; }
    void Setfem(double Value) override { Ffem = Value; }
    double GetPCI() const override { return FPCI; }
    void SetPCI(double Value) override { FPCI = Value; }
    double GetPCS() const override { return FPCS; }
    void SetPCS(double Value) override { FPCS = Value; }
    double GetVairst() const override { return FVairst; }
    void SetVairst(double Value) override { FVairst = Value; }
    double GetVflstdry() const override { return FVflstdry; }
    void SetVflstdry(double Value) override { FVflstdry = Value; }
    double GetMH2Ost() const override { return FMH2Ost; }
    void SetMH2Ost(double Value) override { FMH2Ost = Value; }
    double GetRefH() const override { return FRefH; }
    void SetRefH(double Value) override { FRefH = Value; }
    double GetRefE() const override { return FRefE; }
    void SetRefE(double Value) override { FRefE = Value; }

private:
    TUNICombustibileTipo FTipo = TUNICombustibileTipo::ueAltro;
    TUNICombustibileStato FStato = TUNICombustibileStato::uecsGas;
    double Ffem = 0, FPCI = 0, FPCS = 0, FVairst = 0, FVflstdry = 0, FMH2Ost = 0, FRefH = 0, FRefE = 0;
};

class TUNICombustibili : public TUNICollection, public virtual IUNICombustibili {
    KELVO_PERSISTENT(TUNICombustibili, TUNICollection)
public:
    explicit TUNICombustibili(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNICombustibile>())
    {
    }
};

// ---------------------------------------------------------------------------
// Collections of the other engine folders, known here by name only.

class IUNIStrutture;           // engine/envelope/Strutture.h
class IUNIPorte;               // engine/envelope/Strutture.h
class IUNIVetrate;             // engine/envelope/Vetrate.h
class IUNIFinestre;            // engine/envelope/Finestre.h
class IUNIPontiTermici;        // engine/core/PontiTermici.h
class IUNICentraliTermiche;    // engine/plants/CentraliTermiche.h
class IUNICentraliElettriche;  // engine/plants/CentraliElettriche.h
class IUNICertificazioni;      // engine/rules/Certificazioni.h
class IUNIClassificazioni;     // engine/rules/Classificazioni.h

// The thermal zones of an engine, by reference.
using IUNIZoneTermicheList = IUNIListOf<IUNIZonaTermica>;
using IUNIZoneTermicheListPtr = std::shared_ptr<IUNIZoneTermicheList>;

class IUNIEngine;
using IUNIEnginePtr = std::shared_ptr<IUNIEngine>;

// Kinds of element of the transmittance limits.
enum class TUNITipoLimite : uint8_t {
    ueLimitePareti = 0,    // vertical opaque structures
    ueLimiteCoperture = 1, // roofs
    ueLimitePavimenti = 2, // floors
    ueLimiteFinestre = 3,  // windows
    ueLimiteVetrate = 4,   // glazing
};

// ---------------------------------------------------------------------------

class IUNIEngine : public virtual IUNIClimaProvider {
public:
    // --- Published properties
    virtual TUNIModo GetModo() const = 0;
    virtual void SetModo(TUNIModo Value) = 0;
    virtual TUNITipoIntervento GetTipoIntervento() const = 0;
    virtual void SetTipoIntervento(TUNITipoIntervento Value) = 0;
    virtual TUNITipoInterventoImpianto GetTipoInterventoImpianto() const = 0;
    virtual void SetTipoInterventoImpianto(TUNITipoInterventoImpianto Value) = 0;
    virtual int32_t GetTipoRiqualificazione() const = 0;
    virtual void SetTipoRiqualificazione(int32_t Value) = 0;
    virtual bool GetCentroStorico() const = 0;
    virtual void SetCentroStorico(bool Value) = 0;
    virtual bool GetRistrutturazioneTotale() const = 0;
    virtual void SetRistrutturazioneTotale(bool Value) = 0;
    virtual bool GetDemolizioneRicostruzione() const = 0;
    virtual void SetDemolizioneRicostruzione(bool Value) = 0;
    virtual bool GetIsolamentoInterno() const = 0;
    virtual void SetIsolamentoInterno(bool Value) = 0;
    // Indoor relative humidity, a fraction.
    virtual double GetURi() const = 0;
    virtual void SetURi(double Value) = 0;
    virtual bool GetEdificioPubblico() const = 0;
    virtual void SetEdificioPubblico(bool Value) = 0;
    // The date whose rules apply.
    virtual TDateTime GetDataApplicazione() const = 0;
    virtual void SetDataApplicazione(TDateTime Value) = 0;
    virtual bool GetCalcoloAnaliticoTerreno() const = 0;
    virtual void SetCalcoloAnaliticoTerreno(bool Value) = 0;
    virtual bool GetCalcoloAnaliticoCapacitaTermica() const = 0;
    virtual void SetCalcoloAnaliticoCapacitaTermica(bool Value) = 0;
    // Areal heat capacity imposed on every structure, kJ/(m2K).
    virtual double GetCapacitaTermica() const = 0;
    virtual void SetCapacitaTermica(double Value) = 0;
    virtual IUNIErrorsPtr GetErrors() const = 0;
    // Latitude of the site, degrees.
    virtual double GetPhi() const = 0;
    virtual void SetPhi(double Value) = 0;
    // Heating degree-days of the site.
    virtual int32_t GetGG() const = 0;
    virtual void SetGG(int32_t Value) = 0;
    // Annual mean outdoor temperature, degrees Celsius.
    virtual double GetTmedia() const = 0;
    virtual IUNIDoubleCollectionPtr GetDT() const = 0;
    virtual bool GetZonaA() const = 0;
    virtual void SetZonaA(bool Value) = 0;
    // Climatic zone 'A'..'F' (character 0 when not set).
    virtual char GetZonaClimatica() const = 0;
    virtual void SetZonaClimatica(char Value) = 0;
    // Cold-water temperature per month.
    virtual IUNIDoubleCollectionPtr GetTcw() const = 0;
    // Winter and summer design outdoor temperatures.
    virtual double GetTprogh() const = 0;
    virtual void SetTprogh(double Value) = 0;
    virtual double GetTprogc() const = 0;
    virtual void SetTprogc(double Value) = 0;
    virtual double GetAltitude() const = 0;
    virtual void SetAltitude(double Value) = 0;
    // Outdoor vapour pressure per month, Pa.
    virtual IUNIDoubleCollectionPtr GetPve() const = 0;
    virtual TUNITipoTerreno GetTipoTerreno() const = 0;
    virtual void SetTipoTerreno(TUNITipoTerreno Value) = 0;
    // Soil conductivity; writing it makes the soil kind custom.
    virtual double GetLambdaTerreno() const = 0;
    virtual void SetLambdaTerreno(double Value) = 0;
    virtual double GetVelocitaVento() const = 0;
    virtual void SetVelocitaVento(double Value) = 0;
    virtual TUNIEsposizioneVento GetEsposizioneVento() const = 0;
    virtual void SetEsposizioneVento(TUNIEsposizioneVento Value) = 0;
    // Wind shielding factor; writing it makes the wind exposure custom.
    virtual double GetFw() const = 0;
    virtual void SetFw(double Value) = 0;
    virtual IUNICombustibiliPtr GetCombustibili() const = 0;
    virtual std::shared_ptr<IUNIStrutture> GetStrutture() const = 0;
    virtual std::shared_ptr<IUNIVetrate> GetVetrate() const = 0;
    virtual std::shared_ptr<IUNIPontiTermici> GetPontiTermici() const = 0;
    virtual std::shared_ptr<IUNIFinestre> GetFinestre() const = 0;
    virtual std::shared_ptr<IUNIPorte> GetPorte() const = 0;
    virtual IUNIEdificiPtr GetEdifici() const = 0;
    virtual std::shared_ptr<IUNICentraliTermiche> GetCentraliTermiche() const = 0;
    virtual std::shared_ptr<IUNICentraliElettriche> GetCentraliElettriche() const = 0;
    virtual std::shared_ptr<IUNICertificazioni> GetCertificazioni() const = 0;
    // Efficiency of the electric system.
    virtual double Getetael() const = 0;
    virtual void Setetael(double Value) = 0;
    virtual bool GetCorrezioneEres() const = 0;
    virtual void SetCorrezioneEres(bool Value) = 0;
    // Primary-energy factors of exported cogenerated electricity and of produced
    // electricity used, redelivered and exported. Under the 2015 rules fpCGexp stays 0.
    virtual double GetfpCGexp() const = 0;
    virtual void SetfpCGexp(double Value) = 0;
    virtual double Getfpelused() const = 0;
    virtual void Setfpelused(double Value) = 0;
    virtual double Getfpelrdel() const = 0;
    virtual void Setfpelrdel(double Value) = 0;
    virtual double Getfpelexp() const = 0;
    virtual void Setfpelexp(double Value) = 0;
    // Under the 2015 rules the setter stores ueEnergiaElettricaProdottaAuxPdc.
    virtual TUNIEnergiaElettricaProdotta GetEnergiaElettricaProdotta() const = 0;
    virtual void SetEnergiaElettricaProdotta(TUNIEnergiaElettricaProdotta Value) = 0;
    virtual TUNIServizi GetEnergiaElettricaProdottaServizi() const = 0;
    virtual void SetEnergiaElettricaProdottaServizi(TUNIServizi Value) = 0;
    virtual bool GetEnergiaElettricaProdottaRipartizioneAnnuale() const = 0;
    virtual void SetEnergiaElettricaProdottaRipartizioneAnnuale(bool Value) = 0;
    // Under the 2015 rules the setter stores ueEnergiaElettricaEsportataNulla.
    virtual TUNIEnergiaElettricaEsportata GetEnergiaElettricaEsportata() const = 0;
    virtual void SetEnergiaElettricaEsportata(TUNIEnergiaElettricaEsportata Value) = 0;
    // Grid electricity and solar energy as carriers.
    virtual IUNICombustibilePtr GetEnergiaElettrica() const = 0;
    virtual IUNICombustibilePtr GetCombustibileSolare() const = 0;
    virtual bool GetDiagnosi() const = 0;
    virtual void SetDiagnosi(bool Value) = 0;

    // --- State that is not saved
    // Apparent sky temperature per month, computed at each calculation.
    virtual IUNIDoubleCollectionPtr GetTcielo() const = 0;
    virtual bool GetCalcoloAPE() const = 0;
    virtual void SetCalcoloAPE(bool Value) = 0;
    // Set while a certificate-side report reads the engine; never saved nor copied.
    virtual bool GetModoCertificazione() const = 0;
    virtual void SetModoCertificazione(bool Value) = 0;
    // The audit flag as the loader set it; the calculation page clears it
    // while it reads the certificates.
    virtual bool GetDiagnosiCaricata() const = 0;
    virtual void SetDiagnosiCaricata(bool Value) = 0;
    // The audit's own heating and cooling seasons.
    virtual bool GetDefinisciStagione() const = 0;
    virtual void SetDefinisciStagione(bool Value) = 0;
    virtual int32_t GetGiornoIRisc() const = 0;
    virtual void SetGiornoIRisc(int32_t Value) = 0;
    virtual int32_t GetMeseIRisc() const = 0;
    virtual void SetMeseIRisc(int32_t Value) = 0;
    virtual int32_t GetGiornoFRisc() const = 0;
    virtual void SetGiornoFRisc(int32_t Value) = 0;
    virtual int32_t GetMeseFRisc() const = 0;
    virtual void SetMeseFRisc(int32_t Value) = 0;
    virtual bool GetPeriodoEstivo() const = 0;
    virtual void SetPeriodoEstivo(bool Value) = 0;
    virtual int32_t GetGiornoIRaffr() const = 0;
    virtual void SetGiornoIRaffr(int32_t Value) = 0;
    virtual int32_t GetMeseIRaffr() const = 0;
    virtual void SetMeseIRaffr(int32_t Value) = 0;
    virtual int32_t GetGiornoFRaffr() const = 0;
    virtual void SetGiornoFRaffr(int32_t Value) = 0;
    virtual int32_t GetMeseFRaffr() const = 0;
    virtual void SetMeseFRaffr(int32_t Value) = 0;

    // --- Kinds of work
    virtual bool IsTipoInterventoAmmesso(TUNITipoIntervento TipoIntervento) const = 0;
    virtual bool IsTipoInterventoImpiantoAmmesso(TUNITipoIntervento TipoIntervento, TUNITipoInterventoImpianto TipoInterventoImpianto) const = 0;
    virtual std::string GetDescrizioneTipoIntervento(TUNITipoIntervento TipoIntervento) const = 0;
    virtual std::string GetDescrizioneTipoInterventoImpianto(TUNITipoInterventoImpianto TipoInterventoImpianto) const = 0;

    // --- The building tree
    // A new list of every thermal zone: buildings, units, zones in order.
    virtual IUNIZoneTermicheListPtr GetZoneTermiche() const = 0;
    // The first item with the identifier, walking buildings, units (and zones), else nullptr.
    virtual IUNISubalternoPtr FindSubalterno(int32_t ID) const = 0;
    virtual IUNIZonaTermicaPtr FindZonaTermica(int32_t ID) const = 0;
    virtual IUNILocalePtr FindLocale(int32_t ID) const = 0;

    // --- The engine document ("uniEngine")
    // From a file; EUNIException "Il caricamento del motore di calcolo è fallito" when it cannot be parsed,
    // EXMLError naming the element, the text and the file for a value that is none of its type.
    virtual void Load(const std::string &FileName) = 0;
    virtual void LoadXML(const std::string &Text) = 0;
    virtual void Save(const std::string &FileName) = 0;
    virtual std::string GetXML() = 0;

    // --- Calculation and reference buildings
    virtual void PreparaStrutture() = 0;
    // Whether the error list stayed empty.
    virtual bool Calcola() = 0;
    virtual void CalcolaCertificazioni() = 0;
    // The reference buildings: always true for the first two; the third
    // answers whether any sunspace was removed.
    virtual bool ApplicaImpiantiRiferimento() = 0;
    virtual bool ApplicaFabbisogniRiferimento() = 0;
    virtual bool ApplicaInvolucroRiferimento() = 0;
    // The engine without its solar greenhouses, recalculated; whether one was found.
    virtual bool RimuoviSerre() = 0;

    // --- Rule dates and categories
    // DataApplicazione on or after 2015-10-01.
    virtual bool IsDM2015() const = 0;
    virtual TDateTime GetDataApplicazioneMinima() const = 0;
    virtual TDateTime GetDataObbligoNZEB() const = 0;
    virtual TDateTime GetDataNZEB() const = 0;
    virtual bool IsObbligoNZEB() const = 0;
    virtual bool IsClasseResidenziale(TUNIClasse Classe) const = 0;
    virtual bool IsIndiceSuSuperficie(TUNIClasse Classe) const = 0;
    virtual bool IsIlluminazioneRichiesta(TUNIClasse Classe) const = 0;
    virtual bool IsContabilizzazionePresente(bool Flag) const = 0;
    // Upper bound of the surface-to-volume ratio of the heating limit.
    virtual double GetFattoreCorrettivo(bool Flag) const = 0;
    virtual bool IsVerificaAbilitata() const = 0;
    virtual bool IsEsclusioneFinestreE8() const = 0;
    virtual bool IsVerificaVetrateRichiesta() const = 0;
    virtual bool IsVerificaPorteRichiesta() const = 0;
    // The class of the certificates this engine creates.
    virtual const TPersistentClass &GetCertificazioneClass() const = 0;

    // --- Energy indices (per m2 or per m3 by the category)
    virtual double GetEPglnren(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPglren(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPnrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const = 0;
    virtual double GetEPrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const = 0;
    virtual double GetEmissioniCO2(const IUNIResultsPtr &Results) const = 0;

    // --- Limits (NaN: no value; +INF: no limit)
    virtual double GetEPHLimite(const IUNIResultsPtr &Results, bool Normativo) const = 0;
    virtual double GetEPWLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPglLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPHndLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPCndLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPgltotLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEtaHLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEtaWLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEtaCLimite(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPHndRiferimentoAPE(const IUNIResultsPtr &Results) const = 0;
    virtual double GetEPgltotRiferimentoAPE(const IUNIResultsPtr &Results) const = 0;
    // Element limits with the engine's own settings; Null where no table gives one.
    virtual Variant GetLimiteCallback(TUNITipoLimite Tipo) const = 0;
    virtual Variant GetTrasmittanzaLimiteDetrazioni(TUNITipoLimite Tipo) const = 0;
    virtual Variant GetTrasmittanzaPeriodicaLimite(TUNITipoStruttura Tipo) const = 0;
    virtual double GetMassaSuperficialeLimite() const = 0;
    virtual bool IsVerificaMassaRichiesta(bool Flag) const = 0;
    virtual bool IsVerificaInerziaRichiesta(TUNIClasse Classe, double Irradianza) const = 0;
    // Minimum generator efficiency, percent, for a power in kW.
    virtual double GetRendimentoGeneratoreLimite(double Pn) const = 0;

    // --- Energy-class scale; Servizi: bit 1 heating, bit 2 hot water.
    virtual std::shared_ptr<IUNIClassificazioni> GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const = 0;

    // --- Linked engines (counted references, nullptr when none)
    virtual IUNIEnginePtr GetEdificioRiferimento() const = 0;
    virtual void SetEdificioRiferimento(const IUNIEnginePtr &Value) = 0;
    virtual IUNIEnginePtr GetEdificioRiferimentoNZEB() const = 0;
    virtual void SetEdificioRiferimentoNZEB(const IUNIEnginePtr &Value) = 0;
    virtual IUNIEnginePtr GetEdificioRiferimentoAPE() const = 0;
    virtual void SetEdificioRiferimentoAPE(const IUNIEnginePtr &Value) = 0;
    virtual IUNIEnginePtr GetEngineDiagnosi() const = 0;
    virtual void SetEngineDiagnosi(const IUNIEnginePtr &Value) = 0;
};

} // namespace kelvo::engine
