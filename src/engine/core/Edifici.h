#pragma once
// The building as a tree of engine objects: the engine holds buildings, a
// building its dwelling or property units, a unit its thermal zones and its
// energy bills, a zone its rooms, and a room its surfaces. A building gives
// the characteristic dimension of its floors on the ground; a room its
// winter design heat load.
//
// The thermal zones and the room surfaces are classes of the envelope: this
// unit reads them through IUNIZonaTermica and IUNILocaleStruttura (the
// members its own calculations need), and their collections create items of
// the classes the envelope registers at program start
// (RegisterZonaTermicaClass, RegisterLocaleStrutturaClass).

#include "engine/core/Clima.h"
#include "engine/core/Consts.h"
#include "engine/core/Results.h"

#include <atomic>
#include <vector>

namespace kelvo::engine {

// Ground contact of a surface.
enum class TUNITipoScambioTerreno : uint8_t {
    ueTerrenoNessuno = 0,
    ueTerrenoAppoggiato,  // slab on ground
    ueTerrenoSospeso,     // suspended floor
    ueTerrenoInterrato,   // heated basement
};

// Edge insulation of a slab on ground.
enum class TUNITipoIsolamento : uint8_t {
    ueTerrenoIsolamentoNessuno = 0,
    ueTerrenoIsolamentoOrizzontale,
    ueTerrenoIsolamentoVerticale,
};

// Colour of an outer surface.
enum class TUNIColore : uint8_t {
    ueColoreCustom = 0,
    ueColoreChiaro,
    ueColoreMedio,
    ueColoreScuro,
};

// Vapour production class 1..5 of a room.
using TUNIClasseVapore = uint8_t;

enum class TUNIIlluminamentoMantenuto : uint8_t {
    ueIlluminamento300lux = 0,
    ueIlluminamento500lux,
    ueIlluminamento750lux,
};

enum class TUNIControlloOttimizzazione : uint8_t {
    ueControlloOttimizzazioneManuale = 0,
    ueControlloOttimizzazioneAutomatico,
};

enum class TUNIControlloPresenza : uint8_t {
    ueControlloManuale = 0,
    ueControlloManualeSpegnimento,
    ueControlloAutoONVariatore,
    ueControlloAutoONAutoOFF,
    ueControlloManualeONVariatore,
    ueControlloAutoOFF,
};

enum class TUNIPenetrazioneLuceDiurna : uint8_t {
    uePenetrazioneNessuna = 0,
    uePenetrazioneDebole,
    uePenetrazioneMedia,
    uePenetrazioneForte,
};

class IUNIEdificio;
class IUNIEdifici;
class IUNISubalterno;
class IUNISubalterni;
class IUNIZonaTermica;
class IUNIZoneTermiche;
class IUNILocale;
class IUNILocali;
class IUNILocaleStruttura;
class IUNILocaleStrutture;
class IUNILocaleStrutturaTerreno;
class IUNIFatturaItem;
class IUNIFattureItems;
// Of the envelope (engine/envelope/Strutture.h, LocaliStrutture.h) and the bridges (PontiTermici.h).
class IUNIStruttura;
class IUNIStrutturaFinestre;
class IUNIStrutturaPorte;
class IUNIStrutturaPontiTermici;
using IUNIEdificioPtr = std::shared_ptr<IUNIEdificio>;
using IUNIEdificiPtr = std::shared_ptr<IUNIEdifici>;
using IUNISubalternoPtr = std::shared_ptr<IUNISubalterno>;
using IUNISubalterniPtr = std::shared_ptr<IUNISubalterni>;
using IUNIZonaTermicaPtr = std::shared_ptr<IUNIZonaTermica>;
using IUNIZoneTermichePtr = std::shared_ptr<IUNIZoneTermiche>;
using IUNILocalePtr = std::shared_ptr<IUNILocale>;
using IUNILocaliPtr = std::shared_ptr<IUNILocali>;
using IUNILocaleStrutturaPtr = std::shared_ptr<IUNILocaleStruttura>;
using IUNILocaleStrutturePtr = std::shared_ptr<IUNILocaleStrutture>;
using IUNILocaleStrutturaTerrenoPtr = std::shared_ptr<IUNILocaleStrutturaTerreno>;
using IUNIFatturaItemPtr = std::shared_ptr<IUNIFatturaItem>;
using IUNIFattureItemsPtr = std::shared_ptr<IUNIFattureItems>;

// ---------------------------------------------------------------------------
// What this unit reads of the envelope's objects

// A window placed in a room surface, as the room's lighting and sunspace
// gains read it: the placed window's own values and those of its window type.
struct TUNIFinestraLocale {
    // Window area (the window type's A) and width (its l), m2 and m.
    double A = 0, l = 0;
    // Obstruction angles of the window, degrees.
    double FhorAngolo = 0, FovAngolo = 0, FfinAngolo = 0;
    // Glazed and total area of the first casement.
    double Ag1 = 0, A1 = 0;
    // The first casement's glazing: self-cleaning, light transmittance, k3
    // (all 0 or false without a glazing).
    bool Autopulente = false;
    double tauD65 = 0, k3 = 0;
    // Monthly g of the glass, frame fraction, monthly U.
    TUNIMonthValues ggl, UMensile;
    double FF = 0;
    // Area and U of the window type's shutter box and under-window panel.
    double ACassonetto = 0, UCassonetto = 0, ASottofinestra = 0, USottofinestra = 0;
};

// Ground data of a room surface.
class IUNILocaleStrutturaTerreno : public virtual IInterface {
public:
    virtual TUNITipoScambioTerreno GetTipoTerreno() const = 0;
    // Exposed perimeter, m.
    virtual double GetPerimetro() const = 0;

    // The members below are the envelope's ground data; a class that does
    // not provide them raises EUNIException naming the operation.
    virtual void SetTipoTerreno(TUNITipoScambioTerreno Value);
    // Edge insulation of a slab on ground.
    virtual TUNITipoIsolamento GetTipoIsolamento() const;
    virtual void SetTipoIsolamento(TUNITipoIsolamento Value);
    virtual void SetPerimetro(double Value);
    // Thickness of the walls, m.
    virtual double GetSpessorePareti() const;
    virtual void SetSpessorePareti(double Value);
    // Width or depth of the edge insulation, its thickness (m) and conductivity (W/mK).
    virtual double GetD() const;
    virtual void SetD(double Value);
    virtual double Getdis() const;
    virtual void Setdis(double Value);
    virtual double GetLambdais() const;
    virtual void SetLambdais(double Value);
    // Depth of the basement floor or height of a suspended floor above the ground, m.
    virtual double Getz() const;
    virtual void Setz(double Value);
    // U of the crawl-space walls; ventilation openings per unit perimeter, m2/m.
    virtual double GetUw() const;
    virtual void SetUw(double Value);
    virtual double GetEpsilon() const;
    virtual void SetEpsilon(double Value);
    // U of the floor below the surface (basement floor, ground layer of a suspended floor).
    virtual double GetUg() const;
    virtual void SetUg(double Value);
};

// A wall, floor, ceiling or roof of a room.
class IUNILocaleStruttura : public virtual IUNICollectionItem {
public:
    // The room (the owner of the surface's collection), nullptr when none.
    virtual IUNILocalePtr GetLocale() const = 0;
    // The Tipo of the surface's structure type; false when it has none.
    virtual bool GetTipoStruttura(TUNITipoStruttura &Tipo) const = 0;
    virtual IUNILocaleStrutturaTerrenoPtr GetTerreno() const = 0;
    // Gross and net area, m2.
    virtual double GetAreaLorda() const = 0;
    virtual double GetArea() const = 0;
    // Mean transmittance of the opaque part, W/m2K.
    virtual double GetUm() const = 0;
    virtual TUNIEsposizione GetEsposizione() const = 0;
    // The room on the other side (by IDLocaleAdiacente), nullptr when none.
    virtual IUNILocalePtr GetLocaleAdiacente() const = 0;
    // The heat-transfer coefficient, W/K, that the surface's thermal bridges
    // (Psi x length of each), windows (U0 x area of each, plus Psi x
    // perimeter of its perimeter bridge) and doors (U x area of each) add to
    // the opaque part in the design heat load.
    virtual double GetHPontiAperture() const = 0;

    // The members below are the envelope surface's; a class that does not
    // provide them raises EUNIException naming the operation.
    // Transmittance (ground-corrected) and the structure type's outer surface resistance.
    virtual double GetU() const;
    virtual double GetRse() const;
    virtual TUNIColore GetColore() const;
    // The placed windows, in order.
    virtual std::vector<TUNIFinestraLocale> GetFinestreLocale() const;
    // The structure type (engine Strutture), nullptr when none.
    virtual std::shared_ptr<IUNIStruttura> GetStruttura() const;
    virtual void SetStruttura(const std::shared_ptr<IUNIStruttura> &Value);
    // The placed windows and doors and the thermal bridges of the surface.
    virtual std::shared_ptr<IUNIStrutturaFinestre> GetFinestre() const;
    virtual std::shared_ptr<IUNIStrutturaPorte> GetPorte() const;
    virtual std::shared_ptr<IUNIStrutturaPontiTermici> GetPontiTermici() const;
    virtual void SetLocaleAdiacente(const IUNILocalePtr &Value);
    virtual void SetAreaLorda(double Value);
    virtual void SetEsposizione(TUNIEsposizione Value);
    virtual bool GetCoperturaPiana() const;
    virtual void SetCoperturaPiana(bool Value);
    virtual double GetRiflettanza() const;
    virtual void SetRiflettanza(double Value);
    // Heat capacity of the surface, J/K.
    virtual double GetCap10() const;
    virtual void SetCap10(double Value);
    // Tilt, degrees (0 horizontal, 90 vertical).
    virtual double GetInclinazione() const;
    virtual void SetInclinazione(double Value);
    virtual std::string GetFacciata() const;
    virtual void SetFacciata(const std::string &Value);
    virtual void SetU(double Value);
    // Opaque area, m2, and the transmittance corrected for thermal bridges.
    virtual double GetAm() const;
    virtual double GetUc() const;
    // May replace U with the transmittance towards the ground.
    virtual void CalcolaTerreno();
    // 0 same dwelling unit, 1 another unit or a checked boundary of an
    // unheated zone, 2 towards the outside or an unheated room.
    virtual int GetTipoConfine() const;
};

class IUNILocaleStrutture : public virtual IUNICollectionOf<IUNILocaleStruttura> {};

class IUNILocali : public virtual IUNICollectionOf<IUNILocale> {};

// A thermal zone of a dwelling unit.
class IUNIZonaTermica : public virtual IUNIResults {
public:
    // The zone takes part in the calculation.
    virtual bool GetCalcolata() const = 0;
    // The zone is heated.
    virtual bool GetRiscaldata() const = 0;
    // Reheat factor of the rooms' design heat load, W/m2.
    virtual double Getfrh() const = 0;
    virtual IUNILocaliPtr GetLocali() const = 0;

    // The members below are the zone's of the envelope; a class that does not
    // provide them raises EUNIException naming the operation.
    // The zone is a sunspace; its glazing's frame fraction, monthly shading
    // factor and monthly solar transmittance; its monthly reduction factor
    // towards the unheated space.
    virtual bool IsSerraSolare() const;
    virtual double GetFFe() const;
    virtual IUNIDoubleCollectionPtr GetFshe() const;
    virtual IUNIDoubleCollectionPtr Getge() const;
    virtual IUNIDoubleCollectionPtr GetbtrMensile() const;
    // Audit operating data: the closures' use by month and four-hour
    // interval, and the movable screens' monthly use.
    virtual IUNIDoubleMatrixRiduzionePtr GetRiduzioneChiusure() const;
    virtual IUNIDoubleCollectionPtr GetRiduzioneSchermature() const;
    // Setting Calcolata makes the zone heated; clearing Riscaldata makes it not calculated.
    virtual void SetCalcolata(bool Value);
    virtual void SetRiscaldata(bool Value);
    // Air changes per hour (setting them makes qve0 follow from them) and the
    // minimum design flow, m3/h (setting it stops that).
    virtual double GetRicambi() const;
    virtual void SetRicambi(double Value);
    virtual bool GetCalcoloqve0() const;
    virtual double Getqve0() const;
    virtual void Setqve0(double Value);
    // January's value of the monthly coefficients Hue, Hiu, Hd, Hg and btr.
    virtual double GetHue() const;
    virtual double GetHiu() const;
    virtual double GetHd() const;
    virtual double GetHg() const;
    virtual double GetBtr() const;
    // The ventilation coefficient of the reference balance from the flows.
    virtual void CalcolaHve();
    // Heating and cooling set points.
    virtual double GetTiH() const;
    virtual double GetTiC() const;
    // An unheated zone's monthly coefficients towards the outside and from heated spaces.
    virtual IUNIDoubleCollectionPtr GetHueMensile() const;
    virtual IUNIDoubleCollectionPtr GetHiuMensile() const;
    // A room element's monthly heat-transfer coefficient, W/K.
    virtual IUNIDoubleCollectionPtr GetHStruttura(const IUNILocaleStrutturaPtr &Elemento, bool EscludiElementi,
                                                  bool CorreggiRse) const;
    // The share of another (unheated) zone's coefficient that faces this zone.
    virtual IUNIDoubleCollectionPtr GetFrazioneHZona(const std::shared_ptr<IUNIZonaTermica> &Zona) const;
    // Over a period (nullptr: the whole year): the sky radiation and the
    // solar heat flows through windows and on opaque elements, W.
    virtual IUNIDoubleCollectionPtr GetPhir(const IUNIPeriodoPtr &P) const;
    virtual IUNIDoubleCollectionPtr GetPhisolw(const IUNIPeriodoPtr &P) const;
    virtual IUNIDoubleCollectionPtr GetPhisolop(const IUNIPeriodoPtr &P) const;
    // The calculation steps, in the order the driver runs them for every zone.
    virtual void Prepara();
    virtual void CalcolaCoefficienti();
    virtual void CalcolaApportiSolari();
    virtual void CalcolaBilancio();
    virtual void CalcolaSistemaAcquaCalda();
    virtual void CalcolaSistemaRiscaldamento();
    virtual void CalcolaSistemaRaffrescamento();
    virtual void CalcolaEnergiaElettrica();
    virtual void CalcolaEnergiaElettricaProdotta();
    virtual void CalcolaEnergiaPrimaria();
    virtual void CalcolaDiagnosi();
};

class IUNIZoneTermiche : public virtual IUNICollectionOf<IUNIZonaTermica> {};

// The classes of the envelope that the collections of zones and of room
// surfaces create. Set at program start, before any engine exists; read
// without a lock afterwards. A collection created while no class is set has
// no item class: it adds and loads no items.
void RegisterZonaTermicaClass(const TPersistentClass &AClass);
void RegisterLocaleStrutturaClass(const TPersistentClass &AClass);
const TPersistentClass *ZonaTermicaClass();
const TPersistentClass *LocaleStrutturaClass();

// ---------------------------------------------------------------------------
// Interfaces of this unit

class IUNIFatturaItem : public virtual IUNICollectionItem {
public:
    virtual TDateTime GetDataInizio() const = 0;
    virtual void SetDataInizio(TDateTime Value) = 0;
    virtual double GetCosto() const = 0;
    virtual void SetCosto(double Value) = 0;
    virtual double GetConsumo() const = 0;
    virtual void SetConsumo(double Value) = 0;
    virtual double GetPrezzo() const = 0;
    virtual void SetPrezzo(double Value) = 0;
    // The fuel billed (engine's Combustibili); 0 for electricity.
    virtual int32_t GetIDCombustibile() const = 0;
    virtual void SetIDCombustibile(int32_t Value) = 0;
    virtual TDateTime GetDataFine() const = 0;
    virtual void SetDataFine(TDateTime Value) = 0;
    virtual bool GetElettrico() const = 0;
    virtual void SetElettrico(bool Value) = 0;
};

class IUNIFattureItems : public virtual IUNICollectionOf<IUNIFatturaItem> {};

// The number of years a set of bills covers, to turn their sum into a yearly
// figure: bills for parts of one year add up to that year (a bill belongs to
// the calendar year that holds the middle of its period); a bill without a
// valid period counts as a year of its own. 0 without bills.
int AnniFatturati(const std::vector<std::shared_ptr<IUNIFatturaItem>> &Fatture);

class IUNISubalterno : public virtual IUNICollectionItem {
public:
    // The building two levels up, nullptr when none.
    virtual IUNIEdificioPtr GetEdificio() const = 0;
    virtual IUNIZoneTermichePtr GetZoneTermiche() const = 0;
    virtual IUNIFattureItemsPtr GetFatture() const = 0;
};

class IUNISubalterni : public virtual IUNICollectionOf<IUNISubalterno> {};

class IUNIEdificio : public virtual IUNICollectionItem {
public:
    virtual IUNISubalterniPtr GetSubalterni() const = 0;
    // Characteristic dimension of the floors on the ground, m.
    virtual double GetB() const = 0;
    virtual double GetSuperficiePianta() const = 0;
    virtual void SetSuperficiePianta(double Value) = 0;
    // B = ground floor area / (half the ground perimeter); 0 without ground perimeter.
    virtual void CalcolaB() = 0;
};

class IUNIEdifici : public virtual IUNICollectionOf<IUNIEdificio> {};

class IUNILocale : public virtual IUNICollectionItem {
public:
    // The zone two levels up, nullptr when none; its flags (false without a zone).
    virtual IUNIZonaTermicaPtr GetZona() const = 0;
    virtual bool GetRiscaldata() const = 0;
    virtual bool GetCalcolata() const = 0;

    virtual IUNILocaleStrutturePtr GetStrutture() const = 0;
    virtual double GetArea() const = 0;
    virtual void SetArea(double Value) = 0;
    virtual double GetVolume() const = 0;
    virtual void SetVolume(double Value) = 0;
    virtual double GetPerimetro() const = 0;
    virtual void SetPerimetro(double Value) = 0;
    virtual TUNIClasseVapore GetClasseVapore() const = 0;
    virtual void SetClasseVapore(TUNIClasseVapore Value) = 0;
    virtual double GetTi() const = 0;
    virtual void SetTi(double Value) = 0;
    virtual double GetRicambi() const = 0;
    virtual void SetRicambi(double Value) = 0;
    // Design transmission, ventilation and reheat heat loss, W, and their sum.
    virtual double GetPt() const = 0;
    virtual double GetPv() const = 0;
    virtual double GetPrh() const = 0;
    virtual double GetPn() const = 0;

    virtual TUNIIlluminamentoMantenuto GetIlluminamentoMantenuto() const = 0;
    virtual void SetIlluminamentoMantenuto(TUNIIlluminamentoMantenuto Value) = 0;
    virtual double GetAltezzaPianoLavoro() const = 0;
    virtual void SetAltezzaPianoLavoro(double Value) = 0;
    virtual double GetPill() const = 0;
    virtual void SetPill(double Value) = 0;
    virtual double GetFA() const = 0;
    virtual void SetFA(double Value) = 0;
    virtual bool GetControlloMantenimento() const = 0;
    virtual void SetControlloMantenimento(bool Value) = 0;
    virtual TUNIControlloOttimizzazione GetControlloOttimizzazione() const = 0;
    virtual void SetControlloOttimizzazione(TUNIControlloOttimizzazione Value) = 0;
    virtual TUNIControlloPresenza GetControlloPresenza() const = 0;
    virtual void SetControlloPresenza(TUNIControlloPresenza Value) = 0;
    virtual double GetFC() const = 0;
    virtual void SetFC(double Value) = 0;

    virtual double GetFOC() const = 0;
    virtual double GetFO() const = 0;
    virtual double GetIO() const = 0;
    virtual double GetAc() const = 0;
    virtual double GetAd() const = 0;
    virtual double GetIT() const = 0;
    virtual double GetIDE() const = 0;
    virtual double GetD() const = 0;
    virtual TUNIPenetrazioneLuceDiurna GetPenetrazione() const = 0;
    virtual double GetFDS() const = 0;
    virtual double GetFDC() const = 0;
    virtual double GetFD() const = 0;
    virtual double GettD() const = 0;
    virtual double GettN() const = 0;
    virtual IUNIDoubleCollectionPtr GetQa() const = 0;
    virtual IUNIDoubleCollectionPtr GetQp() const = 0;

    virtual IUNIDoubleCollectionPtr Getcds() const = 0;

    // Pt, Pv and Prh for the engine's winter design temperature.
    virtual void CalcolaPotenza() = 0;
    // The lighting energy and daylight factors of the room.
    virtual void CalcolaIlluminazione() = 0;
    // Monthly solar gains, kWh, from adjacent sunspaces over a period:
    // through the windows of the partitions, through the opaque partitions,
    // and absorbed inside the sunspaces.
    virtual IUNIDoubleCollectionPtr CalcolaApportiSerraDiretti(const IUNIPeriodoPtr &Periodo) const = 0;
    virtual IUNIDoubleCollectionPtr CalcolaApportiSerraIndiretti(const IUNIPeriodoPtr &Periodo) const = 0;
    virtual IUNIDoubleCollectionPtr CalcolaApportiSerraAssorbiti(const IUNIPeriodoPtr &Periodo) const = 0;
};

// ---------------------------------------------------------------------------
// Classes

class TUNIFatturaItem : public TUNICollectionItem, public virtual IUNIFatturaItem {
    KELVO_PERSISTENT(TUNIFatturaItem, TUNICollectionItem)
public:
    explicit TUNIFatturaItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    TDateTime GetDataInizio() const override { return FDataInizio; }
    void SetDataInizio(TDateTime Value) override { FDataInizio = Value; }
    double GetCosto() const override { return FCosto; }
    void SetCosto(double Value) override { FCosto = Value; }
    double GetConsumo() const override { return FConsumo; }
    void SetConsumo(double Value) override { FConsumo = Value; }
    double GetPrezzo() const override { return FPrezzo; }
    void SetPrezzo(double Value) override { FPrezzo = Value; }
    int32_t GetIDCombustibile() const override { return FIDCombustibile; }
    void SetIDCombustibile(int32_t Value) override { FIDCombustibile = Value; }
    TDateTime GetDataFine() const override { return FDataFine; }
    void SetDataFine(TDateTime Value) override { FDataFine = Value; }
    bool GetElettrico() const override { return FElettrico; }
    void SetElettrico(bool Value) override { FElettrico = Value; }

private:
    // Date-only values: the engine XML keeps them as plain numbers.
    TDateTime FDataInizio = 0, FDataFine = 0;
    double FCosto = 0, FConsumo = 0, FPrezzo = 0;
    int32_t FIDCombustibile = 0;
    bool FElettrico = false;
};

class TUNIFattureItems : public TUNICollection, public virtual IUNIFattureItems {
    KELVO_PERSISTENT(TUNIFattureItems, TUNICollection)
public:
    explicit TUNIFattureItems(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIFatturaItem>())
    {
    }
};

// The zones of a unit, of the class the envelope registered.
class TUNIZoneTermiche : public TUNICollection, public virtual IUNIZoneTermiche {
    KELVO_PERSISTENT(TUNIZoneTermiche, TUNICollection)
public:
    explicit TUNIZoneTermiche(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, ZonaTermicaClass()) {}
};

// The surfaces of a room, of the class the envelope registered.
class TUNILocaleStrutture : public TUNICollection, public virtual IUNILocaleStrutture {
    KELVO_PERSISTENT(TUNILocaleStrutture, TUNICollection)
public:
    explicit TUNILocaleStrutture(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, LocaleStrutturaClass())
    {
    }
};

class TUNISubalterno : public TUNICollectionItem, public virtual IUNISubalterno {
    KELVO_PERSISTENT(TUNISubalterno, TUNICollectionItem)
public:
    static std::string ItemName() { return "Subalterno"; }
    explicit TUNISubalterno(IXMLPersistent *ACollection = nullptr);

    IUNIEdificioPtr GetEdificio() const override;
    IUNIZoneTermichePtr GetZoneTermiche() const override { return FZoneTermiche; }
    IUNIFattureItemsPtr GetFatture() const override { return FFatture; }

private:
    std::shared_ptr<TUNIZoneTermiche> FZoneTermiche;
    std::shared_ptr<TUNIFattureItems> FFatture;
};

class TUNISubalterni : public TUNICollection, public virtual IUNISubalterni {
    KELVO_PERSISTENT(TUNISubalterni, TUNICollection)
public:
    explicit TUNISubalterni(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNISubalterno>())
    {
    }
};

class TUNIEdificio : public TUNICollectionItem, public virtual IUNIEdificio {
    KELVO_PERSISTENT(TUNIEdificio, TUNICollectionItem)
public:
    static std::string ItemName() { return "Edificio"; }
    explicit TUNIEdificio(IXMLPersistent *ACollection = nullptr);

    IUNISubalterniPtr GetSubalterni() const override { return FSubalterni; }
    double GetB() const override { return FB; }
    double GetSuperficiePianta() const override { return FSuperficiePianta; }
    void SetSuperficiePianta(double Value) override { FSuperficiePianta = Value; }
    void CalcolaB() override;

private:
    std::shared_ptr<TUNISubalterni> FSubalterni;
    double FB = 0;
    double FSuperficiePianta = 0;
};

class TUNIEdifici : public TUNICollection, public virtual IUNIEdifici {
    KELVO_PERSISTENT(TUNIEdifici, TUNICollection)
public:
    explicit TUNIEdifici(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIEdificio>()) {}
};

class TUNILocale : public TUNICollectionItem, public virtual IUNILocale {
    KELVO_PERSISTENT(TUNILocale, TUNICollectionItem)
public:
    static std::string ItemName() { return "Locale"; }
    explicit TUNILocale(IXMLPersistent *ACollection = nullptr);

    IUNIZonaTermicaPtr GetZona() const override;
    bool GetRiscaldata() const override;
    bool GetCalcolata() const override;

    IUNILocaleStrutturePtr GetStrutture() const override { return FStrutture; }
    double GetArea() const override { return FArea; }
    void SetArea(double Value) override { FArea = Value; }
    double GetVolume() const override { return FVolume; }
    void SetVolume(double Value) override { FVolume = Value; }
    double GetPerimetro() const override { return FPerimetro; }
    void SetPerimetro(double Value) override { FPerimetro = Value; }
    TUNIClasseVapore GetClasseVapore() const override { return FClasseVapore; }
    void SetClasseVapore(TUNIClasseVapore Value) override { FClasseVapore = Value; }
    double GetTi() const override { return FTi; }
    void SetTi(double Value) override { FTi = Value; }
    double GetRicambi() const override { return FRicambi; }
    void SetRicambi(double Value) override { FRicambi = Value; }
    double GetPt() const override { return FPt; }
    double GetPv() const override { return FPv; }
    double GetPrh() const override { return FPrh; }
    double GetPn() const override { return FPt + FPv + FPrh; }

    TUNIIlluminamentoMantenuto GetIlluminamentoMantenuto() const override { return FIlluminamentoMantenuto; }
    void SetIlluminamentoMantenuto(TUNIIlluminamentoMantenuto Value) override { FIlluminamentoMantenuto = Value; }
    double GetAltezzaPianoLavoro() const override { return FAltezzaPianoLavoro; }
    void SetAltezzaPianoLavoro(double Value) override { FAltezzaPianoLavoro = Value; }
    double GetPill() const override { return FPill; }
    void SetPill(double Value) override { FPill = Value; }
    double GetFA() const override { return FFA; }
    void SetFA(double Value) override { FFA = Value; }
    bool GetControlloMantenimento() const override { return FControlloMantenimento; }
    void SetControlloMantenimento(bool Value) override { FControlloMantenimento = Value; }
    TUNIControlloOttimizzazione GetControlloOttimizzazione() const override { return FControlloOttimizzazione; }
    void SetControlloOttimizzazione(TUNIControlloOttimizzazione Value) override { FControlloOttimizzazione = Value; }
    TUNIControlloPresenza GetControlloPresenza() const override { return FControlloPresenza; }
    void SetControlloPresenza(TUNIControlloPresenza Value) override { FControlloPresenza = Value; }
    double GetFC() const override { return FFC; }
    void SetFC(double Value) override { FFC = Value; }

    double GetFOC() const override { return FFOC; }
    double GetFO() const override { return FFO; }
    double GetIO() const override { return FIO; }
    double GetAc() const override { return FAc; }
    double GetAd() const override { return FAd; }
    double GetIT() const override { return FIT; }
    double GetIDE() const override { return FIDE; }
    double GetD() const override { return FD; }
    TUNIPenetrazioneLuceDiurna GetPenetrazione() const override { return FPenetrazione; }
    double GetFDS() const override { return FFDS; }
    double GetFDC() const override { return FFDC; }
    double GetFD() const override { return FFD; }
    double GettD() const override { return FtD; }
    double GettN() const override { return FtN; }
    IUNIDoubleCollectionPtr GetQa() const override { return FQa; }
    IUNIDoubleCollectionPtr GetQp() const override { return FQp; }
    IUNIDoubleCollectionPtr Getcds() const override { return Fcds; }

    void CalcolaPotenza() override;
    void CalcolaIlluminazione() override;
    IUNIDoubleCollectionPtr CalcolaApportiSerraDiretti(const IUNIPeriodoPtr &Periodo) const override;
    IUNIDoubleCollectionPtr CalcolaApportiSerraIndiretti(const IUNIPeriodoPtr &Periodo) const override;
    IUNIDoubleCollectionPtr CalcolaApportiSerraAssorbiti(const IUNIPeriodoPtr &Periodo) const override;

protected:
    // The indirect sunspace gains, with or without the unheated-space weighting.
    IUNIDoubleCollectionPtr ApportiSerraIndiretti(const IUNIPeriodoPtr &Periodo, bool Pesati) const;

    // The zone's Calcolata decides which properties are written. Copies of
    // one engine may be made side by side, each setting the flag of the same
    // source room (to the same value): hence atomic.
    void BeginSave() override;
    bool IsCalcolataInSalvataggio() const { return FCalcolata.load(std::memory_order_relaxed); }

    std::shared_ptr<TUNILocaleStrutture> FStrutture;
    std::atomic<bool> FCalcolata = false;
    double FArea = 0, FVolume = 0, FPerimetro = 0;
    TUNIClasseVapore FClasseVapore = 0;
    double FTi = 0, FRicambi = 0;
    double FPt = 0, FPv = 0, FPrh = 0;
    TUNIIlluminamentoMantenuto FIlluminamentoMantenuto = TUNIIlluminamentoMantenuto::ueIlluminamento300lux;
    double FAltezzaPianoLavoro = 0, FPill = 0, FFA = 0;
    bool FControlloMantenimento = false;
    TUNIControlloOttimizzazione FControlloOttimizzazione =
        TUNIControlloOttimizzazione::ueControlloOttimizzazioneManuale;
    TUNIControlloPresenza FControlloPresenza = TUNIControlloPresenza::ueControlloManuale;
    double FFC = 1;
    double FFOC = 0, FFO = 0, FIO = 0, FAc = 0, FAd = 0, FIT = 0, FIDE = 0, FD = 0;
    TUNIPenetrazioneLuceDiurna FPenetrazione = TUNIPenetrazioneLuceDiurna::uePenetrazioneNessuna;
    double FFDS = 0, FFDC = 0, FFD = 0, FtD = 0, FtN = 0;
    std::shared_ptr<TUNIDoubleCollection> Fcds, FQa, FQp;
};

class TUNILocali : public TUNICollection, public virtual IUNILocali {
    KELVO_PERSISTENT(TUNILocali, TUNICollection)
public:
    explicit TUNILocali(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNILocale>()) {}
};

// The orientation factor of the design transmission heat loss towards the outside.
double FattoreEsposizione(TUNIEsposizione Esposizione);

} // namespace kelvo::engine
