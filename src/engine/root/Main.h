#pragma once
// The root object of one energy calculation: site and climate, the
// regulatory context, every collection of the building model, the errors,
// electricity accounting, and the answers about the legal regime (rule
// dates, indices, limits, energy-class scales). It saves and loads itself as
// one XML document with root "uniEngine".
//
// Regional engines derive from TUNIEngine and from TUNIEngineClass: the
// class descriptor answers the questions an editor asks of an engine class
// without an engine (obligation dates, element limits).

#include "engine/core/Main.h"
#include "engine/core/PontiTermici.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"

#include <memory>
#include <string>

namespace kelvo::engine {

class TUNIEngine;

// What an engine class answers without an instance. The national rules are
// those of this class; a regional engine class has its own descriptor.
class TUNIEngineClass {
public:
    virtual ~TUNIEngineClass() = default;

    // A new engine of the class.
    virtual std::shared_ptr<TUNIEngine> Create() const;

    // Date from which buildings must be nearly zero-energy.
    virtual TDateTime GetDataObbligoNZEB(bool EdificioPubblico) const;
    // The earliest date of application offered.
    virtual TDateTime GetDataApplicazioneMinima() const;
    bool IsObbligoNZEB(bool EdificioPubblico, TDateTime DataApplicazione) const;

    // Transmittance limit, W/(m2K); Null where the tables give none.
    virtual Variant GetTrasmittanzaLimite(char ZonaClimatica, bool DM2015, TUNITipoLimite Tipo, bool EdificioPubblico,
                                          TDateTime DataApplicazione) const;
    // Transmittances that tax deductions require (walls, roofs, floors, windows).
    virtual Variant GetTrasmittanzaLimiteDetrazioni(char ZonaClimatica, TUNITipoLimite Tipo) const;
    // Areal mass limit, kg/m2.
    virtual double GetMassaSuperficialeLimite() const;
    // Periodic transmittance limit, W/(m2K), by structure kind; Null for the kinds without one.
    virtual Variant GetTrasmittanzaPeriodicaLimite(TUNITipoIntervento TipoIntervento, TUNITipoStruttura Tipo,
                                                   bool DM2015) const;
    virtual bool IsVerificaMassaRichiesta(bool Flag, bool DM2015) const;
    // Whether the summer check of thermal mass or periodic transmittance applies.
    // Irradianza: mean monthly irradiance on the horizontal plane in the sunniest month, W/m2.
    virtual bool IsVerificaInerziaRichiesta(TUNITipoIntervento TipoIntervento,
                                            TUNITipoInterventoImpianto TipoInterventoImpianto, bool DM2015,
                                            bool RistrutturazioneTotale, double Irradianza, char ZonaClimatica,
                                            TUNIClasse Classe) const;
};

class TUNIEngine : public TUNIClimaProvider, public virtual IUNIEngine {
    KELVO_PERSISTENT(TUNIEngine, TUNIClimaProvider)
public:
    // An engine has no owner; the argument is there for the virtual constructor.
    explicit TUNIEngine(IXMLPersistent *AOwner = nullptr);

    // The descriptor of the national engine class, and of this object's class.
    static const TUNIEngineClass &Class();
    virtual const TUNIEngineClass &EngineClass() const { return Class(); }

    // --- Published properties
    TUNIModo GetModo() const override { return FModo; }
    void SetModo(TUNIModo Value) override { FModo = Value; }
    TUNITipoIntervento GetTipoIntervento() const override { return FTipoIntervento; }
    void SetTipoIntervento(TUNITipoIntervento Value) override { FTipoIntervento = Value; }
    TUNITipoInterventoImpianto GetTipoInterventoImpianto() const override { return FTipoInterventoImpianto; }
    void SetTipoInterventoImpianto(TUNITipoInterventoImpianto Value) override { FTipoInterventoImpianto = Value; }
    int32_t GetTipoRiqualificazione() const override { return FTipoRiqualificazione; }
    void SetTipoRiqualificazione(int32_t Value) override { FTipoRiqualificazione = Value; }
    bool GetCentroStorico() const override { return FCentroStorico; }
    void SetCentroStorico(bool Value) override { FCentroStorico = Value; }
    bool GetRistrutturazioneTotale() const override { return FRistrutturazioneTotale; }
    void SetRistrutturazioneTotale(bool Value) override { FRistrutturazioneTotale = Value; }
    bool GetDemolizioneRicostruzione() const override { return FDemolizioneRicostruzione; }
    void SetDemolizioneRicostruzione(bool Value) override { FDemolizioneRicostruzione = Value; }
    bool GetIsolamentoInterno() const override { return FIsolamentoInterno; }
    void SetIsolamentoInterno(bool Value) override { FIsolamentoInterno = Value; }
    double GetURi() const override { return FURi; }
    void SetURi(double Value) override { FURi = Value; }
    bool GetEdificioPubblico() const override { return FEdificioPubblico; }
    void SetEdificioPubblico(bool Value) override { FEdificioPubblico = Value; }
    TDateTime GetDataApplicazione() const override { return FDataApplicazione; }
    void SetDataApplicazione(TDateTime Value) override { FDataApplicazione = Value; }
    bool GetCalcoloAnaliticoTerreno() const override { return FCalcoloAnaliticoTerreno; }
    void SetCalcoloAnaliticoTerreno(bool Value) override { FCalcoloAnaliticoTerreno = Value; }
    bool GetCalcoloAnaliticoCapacitaTermica() const override { return FCalcoloAnaliticoCapacitaTermica; }
    void SetCalcoloAnaliticoCapacitaTermica(bool Value) override { FCalcoloAnaliticoCapacitaTermica = Value; }
    double GetCapacitaTermica() const override { return FCapacitaTermica; }
    void SetCapacitaTermica(double Value) override { FCapacitaTermica = Value; }
    IUNIErrorsPtr GetErrors() const override { return FErrors; }
    double GetPhi() const override { return FPhi; }
    void SetPhi(double Value) override { FPhi = Value; }
    int32_t GetGG() const override { return FGG; }
    void SetGG(int32_t Value) override { FGG = Value; }
    double GetTmedia() const override { return FTmedia; }
    IUNIDoubleCollectionPtr GetDT() const override { return FDT; }
    bool GetZonaA() const override { return FZonaA; }
    void SetZonaA(bool Value) override { FZonaA = Value; }
    char GetZonaClimatica() const override { return FZonaClimatica; }
    void SetZonaClimatica(char Value) override { FZonaClimatica = Value; }
    IUNIDoubleCollectionPtr GetTcw() const override { return FTcw; }
    double GetTprogh() const override { return FTprogh; }
    void SetTprogh(double Value) override { FTprogh = Value; }
    double GetTprogc() const override { return FTprogc; }
    void SetTprogc(double Value) override { FTprogc = Value; }
    double GetAltitude() const override { return FAltitude; }
    void SetAltitude(double Value) override { FAltitude = Value; }
    IUNIDoubleCollectionPtr GetPve() const override { return FPve; }
    TUNITipoTerreno GetTipoTerreno() const override { return FTipoTerreno; }
    void SetTipoTerreno(TUNITipoTerreno Value) override { FTipoTerreno = Value; }
    double GetLambdaTerreno() const override { return FLambdaTerreno; }
    void SetLambdaTerreno(double Value) override;
    double GetVelocitaVento() const override { return FVelocitaVento; }
    void SetVelocitaVento(double Value) override { FVelocitaVento = Value; }
    TUNIEsposizioneVento GetEsposizioneVento() const override { return FEsposizioneVento; }
    void SetEsposizioneVento(TUNIEsposizioneVento Value) override { FEsposizioneVento = Value; }
    double GetFw() const override { return Ffw; }
    void SetFw(double Value) override;
    IUNICombustibiliPtr GetCombustibili() const override { return FCombustibili; }
    IUNIStrutturePtr GetStrutture() const override { return FStrutture; }
    IUNIVetratePtr GetVetrate() const override { return FVetrate; }
    IUNIPontiTermiciPtr GetPontiTermici() const override { return FPontiTermici; }
    IUNIFinestrePtr GetFinestre() const override { return FFinestre; }
    IUNIPortePtr GetPorte() const override { return FPorte; }
    IUNIEdificiPtr GetEdifici() const override { return FEdifici; }
    IUNICentraliTermichePtr GetCentraliTermiche() const override { return FCentraliTermiche; }
    IUNICentraliElettrichePtr GetCentraliElettriche() const override { return FCentraliElettriche; }
    IUNICertificazioniPtr GetCertificazioni() const override { return FCertificazioni; }
    double Getetael() const override { return Fetael; }
    void Setetael(double Value) override { Fetael = Value; }
    bool GetCorrezioneEres() const override { return FCorrezioneEres; }
    void SetCorrezioneEres(bool Value) override { FCorrezioneEres = Value; }
    double GetfpCGexp() const override { return FfpCGexp; }
    void SetfpCGexp(double Value) override;
    double Getfpelused() const override { return Ffpelused; }
    void Setfpelused(double Value) override { Ffpelused = Value; }
    double Getfpelrdel() const override { return Ffpelrdel; }
    void Setfpelrdel(double Value) override { Ffpelrdel = Value; }
    double Getfpelexp() const override { return Ffpelexp; }
    void Setfpelexp(double Value) override { Ffpelexp = Value; }
    TUNIEnergiaElettricaProdotta GetEnergiaElettricaProdotta() const override { return FEnergiaElettricaProdotta; }
    void SetEnergiaElettricaProdotta(TUNIEnergiaElettricaProdotta Value) override;
    TUNIServizi GetEnergiaElettricaProdottaServizi() const override { return FEnergiaElettricaProdottaServizi; }
    void SetEnergiaElettricaProdottaServizi(TUNIServizi Value) override { FEnergiaElettricaProdottaServizi = Value; }
    bool GetEnergiaElettricaProdottaRipartizioneAnnuale() const override
    {
        return FEnergiaElettricaProdottaRipartizioneAnnuale;
    }
    void SetEnergiaElettricaProdottaRipartizioneAnnuale(bool Value) override
    {
        FEnergiaElettricaProdottaRipartizioneAnnuale = Value;
    }
    TUNIEnergiaElettricaEsportata GetEnergiaElettricaEsportata() const override { return FEnergiaElettricaEsportata; }
    void SetEnergiaElettricaEsportata(TUNIEnergiaElettricaEsportata Value) override;
    IUNICombustibilePtr GetEnergiaElettrica() const override { return FEnergiaElettrica; }
    IUNICombustibilePtr GetCombustibileSolare() const override { return FCombustibileSolare; }
    bool GetDiagnosi() const override { return FDiagnosi; }
    void SetDiagnosi(bool Value) override { FDiagnosi = Value; }

    // --- State that is not saved
    IUNIDoubleCollectionPtr GetTcielo() const override { return FTcielo; }
    bool GetCalcoloAPE() const override { return FCalcoloAPE; }
    void SetCalcoloAPE(bool Value) override { FCalcoloAPE = Value; }
    bool GetModoCertificazione() const override { return FModoCertificazione; }
    void SetModoCertificazione(bool Value) override { FModoCertificazione = Value; }
    bool GetDiagnosiCaricata() const override { return FDiagnosiCaricata; }
    void SetDiagnosiCaricata(bool Value) override { FDiagnosiCaricata = Value; }
    bool GetDefinisciStagione() const override { return FDefinisciStagione; }
    void SetDefinisciStagione(bool Value) override { FDefinisciStagione = Value; }
    int32_t GetGiornoIRisc() const override { return FGiornoIRisc; }
    void SetGiornoIRisc(int32_t Value) override { FGiornoIRisc = Value; }
    int32_t GetMeseIRisc() const override { return FMeseIRisc; }
    void SetMeseIRisc(int32_t Value) override { FMeseIRisc = Value; }
    int32_t GetGiornoFRisc() const override { return FGiornoFRisc; }
    void SetGiornoFRisc(int32_t Value) override { FGiornoFRisc = Value; }
    int32_t GetMeseFRisc() const override { return FMeseFRisc; }
    void SetMeseFRisc(int32_t Value) override { FMeseFRisc = Value; }
    bool GetPeriodoEstivo() const override { return FPeriodoEstivo; }
    void SetPeriodoEstivo(bool Value) override { FPeriodoEstivo = Value; }
    int32_t GetGiornoIRaffr() const override { return FGiornoIRaffr; }
    void SetGiornoIRaffr(int32_t Value) override { FGiornoIRaffr = Value; }
    int32_t GetMeseIRaffr() const override { return FMeseIRaffr; }
    void SetMeseIRaffr(int32_t Value) override { FMeseIRaffr = Value; }
    int32_t GetGiornoFRaffr() const override { return FGiornoFRaffr; }
    void SetGiornoFRaffr(int32_t Value) override { FGiornoFRaffr = Value; }
    int32_t GetMeseFRaffr() const override { return FMeseFRaffr; }
    void SetMeseFRaffr(int32_t Value) override { FMeseFRaffr = Value; }

    // --- Kinds of work
    bool IsTipoInterventoAmmesso(TUNITipoIntervento TipoIntervento) const override;
    bool IsTipoInterventoImpiantoAmmesso(TUNITipoIntervento TipoIntervento,
                                         TUNITipoInterventoImpianto TipoInterventoImpianto) const override;
    std::string GetDescrizioneTipoIntervento(TUNITipoIntervento TipoIntervento) const override;
    std::string GetDescrizioneTipoInterventoImpianto(TUNITipoInterventoImpianto TipoInterventoImpianto) const override;

    // --- The building tree
    IUNIZoneTermicheListPtr GetZoneTermiche() const override;
    IUNISubalternoPtr FindSubalterno(int32_t ID) const override;
    IUNIZonaTermicaPtr FindZonaTermica(int32_t ID) const override;
    IUNILocalePtr FindLocale(int32_t ID) const override;

    // --- The engine document
    void Load(const std::string &FileName) override;
    void LoadXML(const std::string &Text) override;
    // The published properties, then the settings the engine's file does not
    // keep (the user's season dates, the kind of work); the links to other
    // engines stay with the source.
    void Assign(const IInterfacePtr &Source) override;
    void Save(const std::string &FileName) override;
    std::string GetXML() override;
    // The document text written as a stream (EXMLStreamUnsupported when an
    // object asks for what a stream cannot do), and through the DOM: the
    // same bytes. GetXML and Save use the stream, the DOM as the fallback.
    std::string GetXMLStream();
    std::string GetXMLDOM();
    // A new document: with WithRoot the declaration and an empty "uniEngine" root.
    static std::unique_ptr<TXMLDocument> CreateXMLDocument(bool WithRoot);
    // What a stream writes before the document element, and that element's name.
    static void StreamDeclaration(std::string &Declaration, std::string &RootName);
    // The document text as a stream, handed to Sink in pieces.
    void WriteDocument(const TXMLTextWriter::TSink &Sink, const std::string &Declaration, const std::string &RootName);

    // --- Calculation and reference buildings (not part of this engine yet)
    // The element steps of the calculation, for editors that need them without a full run.
    void PreparaStrutture() override;
    // The whole calculation; true when no error item was recorded.
    bool Calcola() override;
    // The legal checks of every certificate, after Calcola.
    void CalcolaCertificazioni() override;
    // --- reference buildings
    // The engine becomes a reference building of its project (apply these to
    // a copy of the calculated project engine): prescribed envelope,
    // utilisation and generation efficiencies, fans, lighting controls and
    // photovoltaic sizing, with the needs and primary energy recomputed
    // (true); the primary energy of the certificate's class scale with fixed
    // efficiencies, then no plants (true); the envelope without sunspaces,
    // recalculated (whether a surface faced a sunspace or a sunspace went).
    bool ApplicaImpiantiRiferimento() override;
    bool ApplicaFabbisogniRiferimento() override;
    bool ApplicaInvolucroRiferimento() override;
    // The project without its solar greenhouses (apply to a copy only): the
    // surfaces toward a greenhouse become external ones, as in the envelope
    // without sunspaces, and the greenhouse zones leave the units of the
    // building with identifier 0 (the zones outside every unit); then the
    // engine is recalculated. True when a greenhouse was found.
    bool RimuoviSerre() override;
    // Reference transmittance, W/(m2K), of a structure kind or (Serramento)
    // of windows and doors, by climatic zone, before the nearly-zero-energy
    // obligation or from it (NZEB); EUNIException for a zone outside A..F.
    static double GetTrasmittanzaRiferimento(char ZonaClimatica, bool NZEB, TUNITipoStruttura Tipo,
                                             bool Serramento);
    // The envelope and needs step of ApplicaImpiantiRiferimento.
    virtual void PreparaServiziRiferimento();
    // The reference generation of one plant: the plant prepares its
    // generators, then RipartisciImpiantoRiferimento.
    virtual void ApplicaImpiantoRiferimento(const IUNICentraleTermicaPtr &Centrale);
    // On a plant whose generators are prepared: its reference needs, its
    // zones' shares, its generators' outputs and inputs. A sharing quantity
    // that is zero (area, volume or factors) shares that service by need.
    void RipartisciImpiantoRiferimento(const IUNICentraleTermicaPtr &Centrale);
    // Reference generation efficiency of a generator for heating, hot water
    // or cooling (NaN for the other services).
    virtual double GetRendimentoGenerazioneRiferimento(const IUNIGeneratorePtr &Generatore,
                                                       TUNIServizio Servizio) const;

    // --- Rule dates and categories
    bool IsDM2015() const override;
    TDateTime GetDataApplicazioneMinima() const override { return EngineClass().GetDataApplicazioneMinima(); }
    TDateTime GetDataObbligoNZEB() const override { return EngineClass().GetDataObbligoNZEB(FEdificioPubblico); }
    TDateTime GetDataNZEB() const override;
    bool IsObbligoNZEB() const override { return EngineClass().IsObbligoNZEB(FEdificioPubblico, FDataApplicazione); }
    bool IsClasseResidenziale(TUNIClasse Classe) const override;
    bool IsIndiceSuSuperficie(TUNIClasse Classe) const override;
    bool IsIlluminazioneRichiesta(TUNIClasse Classe) const override;
    bool IsContabilizzazionePresente(bool Flag) const override { return Flag; }
    double GetFattoreCorrettivo(bool Flag) const override;
    bool IsVerificaAbilitata() const override { return true; }
    bool IsEsclusioneFinestreE8() const override { return true; }
    bool IsVerificaVetrateRichiesta() const override { return true; }
    bool IsVerificaPorteRichiesta() const override { return true; }
    const TPersistentClass &GetCertificazioneClass() const override;

    // --- Energy indices
    double GetEPglnren(const IUNIResultsPtr &Results) const override;
    double GetEPglren(const IUNIResultsPtr &Results) const override;
    double GetEPnrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const override;
    double GetEPrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const override;
    double GetEmissioniCO2(const IUNIResultsPtr &Results) const override;

    // --- Limits
    double GetEPHLimite(const IUNIResultsPtr &Results, bool Normativo) const override;
    double GetEPWLimite(const IUNIResultsPtr &Results) const override;
    double GetEPglLimite(const IUNIResultsPtr &Results) const override;
    double GetEPHndLimite(const IUNIResultsPtr &Results) const override;
    double GetEPCndLimite(const IUNIResultsPtr &Results) const override;
    double GetEPgltotLimite(const IUNIResultsPtr &Results) const override;
    double GetEtaHLimite(const IUNIResultsPtr &Results) const override;
    double GetEtaWLimite(const IUNIResultsPtr &Results) const override;
    double GetEtaCLimite(const IUNIResultsPtr &Results) const override;
    double GetEPHndRiferimentoAPE(const IUNIResultsPtr &Results) const override;
    double GetEPgltotRiferimentoAPE(const IUNIResultsPtr &Results) const override;
    Variant GetLimiteCallback(TUNITipoLimite Tipo) const override;
    Variant GetTrasmittanzaLimiteDetrazioni(TUNITipoLimite Tipo) const override;
    Variant GetTrasmittanzaPeriodicaLimite(TUNITipoStruttura Tipo) const override;
    double GetMassaSuperficialeLimite() const override { return EngineClass().GetMassaSuperficialeLimite(); }
    bool IsVerificaMassaRichiesta(bool Flag) const override;
    bool IsVerificaInerziaRichiesta(TUNIClasse Classe, double Irradianza) const override;
    double GetRendimentoGeneratoreLimite(double Pn) const override;

    // --- Energy-class scale
    IUNIClassificazioniPtr GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const override;

    // --- Linked engines
    IUNIEnginePtr GetEdificioRiferimento() const override { return FEdificioRiferimento; }
    void SetEdificioRiferimento(const IUNIEnginePtr &Value) override { FEdificioRiferimento = Value; }
    IUNIEnginePtr GetEdificioRiferimentoNZEB() const override { return FEdificioRiferimentoNZEB; }
    void SetEdificioRiferimentoNZEB(const IUNIEnginePtr &Value) override { FEdificioRiferimentoNZEB = Value; }
    IUNIEnginePtr GetEdificioRiferimentoAPE() const override { return FEdificioRiferimentoAPE; }
    void SetEdificioRiferimentoAPE(const IUNIEnginePtr &Value) override { FEdificioRiferimentoAPE = Value; }
    IUNIEnginePtr GetEngineDiagnosi() const override { return FEngineDiagnosi; }
    void SetEngineDiagnosi(const IUNIEnginePtr &Value) override { FEngineDiagnosi = Value; }

protected:
    // --- calculation driver
    // The preparatory steps of Calcola, for the regional variants of the calculation too:
    // mean and cold-water temperatures and sky temperature; mean irradiances;
    // the buildings' own step.
    void CalcolaTemperatureMedie();
    void CalcolaIsolazioni();
    void CalcolaEdifici();

    // A regional engine passes the class of its own certificates.
    TUNIEngine(IXMLPersistent *AOwner, const TPersistentClass &CertificazioneClass);

    // The certificate of the linked engine whose identifier is that of Results; nullptr when none.
    static IUNICertificazionePtr CertificazioneRiferimento(const IUNIEnginePtr &Riferimento,
                                                           const IUNIResultsPtr &Results);
    // Quantity per m2 of useful area or per m3 of gross volume, by the category.
    double Indice(const IUNIResultsPtr &Results, double Quantita) const;

private:
    const TPersistentClass *FCertificazioneClass;
    TUNIModo FModo = TUNIModo::ueModoNazionale;
    TUNITipoIntervento FTipoIntervento = TUNITipoIntervento::ueInterventoNessuno;
    TUNITipoInterventoImpianto FTipoInterventoImpianto = TUNITipoInterventoImpianto::ueInterventoImpiantoNessuno;
    int32_t FTipoRiqualificazione = 0;
    bool FCentroStorico = false, FRistrutturazioneTotale = false, FDemolizioneRicostruzione = false;
    bool FIsolamentoInterno = false;
    double FURi = 0;
    bool FEdificioPubblico = false;
    TDateTime FDataApplicazione = 0;
    double FSuperficiePianta = 0;
    bool FCalcoloAnaliticoTerreno = false, FCalcoloAnaliticoCapacitaTermica = false;
    double FCapacitaTermica = 0;
    std::shared_ptr<TUNIErrors> FErrors;
    double FPhi = 0;
    int32_t FGG = 0;
    double FTmedia = 0;
    std::shared_ptr<TUNIDoubleCollection> FTcielo, FDT;
    bool FZonaA = true;
    char FZonaClimatica = 0;
    std::shared_ptr<TUNIDoubleCollection> FTcw;
    double FTprogh = 0, FTprogc = 0, FAltitude = 0;
    std::shared_ptr<TUNIDoubleCollection> FPve;
    TUNITipoTerreno FTipoTerreno = TUNITipoTerreno::ueTerrenoCustom;
    double FLambdaTerreno = 0, FVelocitaVento = 0;
    TUNIEsposizioneVento FEsposizioneVento = TUNIEsposizioneVento::uevCustom;
    double Ffw = 0;
    std::shared_ptr<TUNICombustibili> FCombustibili;
    std::shared_ptr<TUNIStrutture> FStrutture;
    std::shared_ptr<TUNIVetrate> FVetrate;
    std::shared_ptr<TUNIPontiTermici> FPontiTermici;
    std::shared_ptr<TUNIFinestre> FFinestre;
    std::shared_ptr<TUNIPorte> FPorte;
    std::shared_ptr<TUNIEdifici> FEdifici;
    std::shared_ptr<TUNICentraliTermiche> FCentraliTermiche;
    std::shared_ptr<TUNICentraliElettriche> FCentraliElettriche;
    std::shared_ptr<TUNICertificazioni> FCertificazioni;
    double Fetael = 0.4;
    bool FCorrezioneEres = false;
    double FfpCGexp = 0, Ffpelused = 1.0, Ffpelrdel = 0, Ffpelexp = 0;
    TUNIEnergiaElettricaProdotta FEnergiaElettricaProdotta =
        TUNIEnergiaElettricaProdotta::ueEnergiaElettricaProdottaAuxPdc;
    TUNIServizi FEnergiaElettricaProdottaServizi;
    bool FEnergiaElettricaProdottaRipartizioneAnnuale = false;
    TUNIEnergiaElettricaEsportata FEnergiaElettricaEsportata =
        TUNIEnergiaElettricaEsportata::ueEnergiaElettricaEsportataNulla;
    std::shared_ptr<TUNICombustibile> FEnergiaElettrica, FCombustibileSolare;
    bool FDiagnosi = false;

    bool FCalcoloAPE = false;
    bool FModoCertificazione = false;
    bool FDiagnosiCaricata = false;
    bool FDefinisciStagione = false;
    int32_t FGiornoIRisc = 0, FMeseIRisc = 0, FGiornoFRisc = 0, FMeseFRisc = 0;
    bool FPeriodoEstivo = false;
    int32_t FGiornoIRaffr = 0, FMeseIRaffr = 0, FGiornoFRaffr = 0, FMeseFRaffr = 0;
    IUNIEnginePtr FEdificioRiferimento, FEdificioRiferimentoNZEB, FEdificioRiferimentoAPE, FEngineDiagnosi;
};
using TUNIEnginePtr = std::shared_ptr<TUNIEngine>;

} // namespace kelvo::engine
