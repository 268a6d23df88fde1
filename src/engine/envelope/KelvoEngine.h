#pragma once
// What the program computes of database records without building an engine,
// and the small conventions that records, editors and reports share:
//
// - the structure calculator TStruttura, loaded from a structure row and its
//   layer rows, with its condensation check and the data of its section and
//   Glaser diagram (points, lines, texts: a window paints them);
// - the surface resistances of a structure row (TDatiStruttura);
// - the site look-ups on the reference archive (wind, heating season,
//   temperatures corrected to the altitude, relative humidity, irradiation
//   at the latitude, internal heat capacity);
// - record calculators (window transmittance, gross area and volume of a
//   zone, combustion and biomass generator defaults, storage loss) and the
//   default values of generator rows;
// - the fixed-width number texts of the records (always "." as decimal
//   separator, whatever the locale), the integer forms of the service and
//   heat-carrier sets, the service, improvement, element-kind and
//   orientation texts, and a few shared default constants.
//
// Rounding of record values: RoundToDigits (engine/core/Utils.h).

#include "engine/core/Series.h"
#include "engine/core/Servizi.h"
#include "engine/core/Types.h"
#include "engine/envelope/Glaser.h"
#include "engine/envelope/Strutture.h"
#include "lib/db/ADODB.h"
#include "lib/db/DataSet.h"
#include "lib/util/Variant.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::engine {

// ===========================================================================
// Enumerated types of generator and heat-accounting records

// The generator rows' Tipologia codes 0..7.
enum TTipoGeneratore : uint8_t {
    tgNull,
    tgCombustibile,
    tgPompa,
    tgCogenerazione,
    tgTeleriscaldamento,
    tgScaldaAcqua,
    tgElettrico,
    tgSolareTermico,
};

enum TServizioGeneratore : uint8_t { sgRiscaldamento, sgAcquaCalda, sgRaffrescamento };
// Stored as bits: heating 1, hot water 2, cooling 4.
using TServiziGeneratore = TSet<TServizioGeneratore>;

enum TContabilizzazioneInvernale : uint8_t {
    tciContatoreCentralizzato,
    tciContatoreEdificio,
    tciContatoreGeneratore,
};
enum TTipologiaContabilizzazione : uint8_t { ttcNone, ttcCalore, ttcCombustibile, ttcEnergia };
enum TTipoCalcoloConsuntivo : uint8_t { tccAnalitico, tccSemplificato };
enum TContatoreRiscaldamento : uint8_t { tcrNone, tcrContatoreCalore, tcrRipartitore, tcrNoContabilizzazione };
enum TContatoreACS : uint8_t { tcaNone, tcaContatoreVolumetrico, tcaNoContabilizzazione };

// ===========================================================================
// Monthly arrays (month 1 first)

void FillMonthly(TUNIMonthValues &Values, double Value);
void FillMonthlyValues(TUNIMonthValues &Values, double Value);
// The twelve values added in month order.
double SommaMensile(const TUNIMonthValues &Values);
// 1 after 12, otherwise Mese + 1.
int MeseSuccessivo(int Mese);
// Every month's value minus 2.
void MonthlyMinus2(const TUNIMonthValues &Values, TUNIMonthValues &Result);

// ===========================================================================
// Fixed-width number texts
//
// Every value takes exactly Width characters, right-aligned, without
// separator between values; "." is the decimal separator in any locale. An
// empty text stands for values that are all the default. A text too short
// for the values, or a chunk that is not a number, raises EConvertError.

// High + 1 values.
std::vector<double> StrToFloatArray(const std::string &Text, int Width, int High, double Default);
// Each value as "%<Width>.<Decimals>f".
std::string FloatArrayToStr(const std::vector<double> &Values, int High, int Width, int Decimals);
std::vector<int> StrToIntArray(const std::string &Text, int Width, int Default, int High);
// Each value as "%<Width>d".
std::string IntArrayToStr(const std::vector<int> &Values, int High, int Width);

// Readers (default 0) and writers of the record series.
void StrToMonthlyW5(const std::string &Text, TUNIMonthValues &Values);
void StrToMonthlyW5B(const std::string &Text, TUNIMonthValues &Values);
void StrToMonthlyW4(const std::string &Text, TUNIMonthValues &Values);
void StrToMonthlyW4B(const std::string &Text, TUNIMonthValues &Values);
void StrToMonthlyW4C(const std::string &Text, TUNIMonthValues &Values);
void StrToMonthlyW3(const std::string &Text, TUNIMonthValues &Values);
void StrToSixW3(const std::string &Text, TUNIIntervalValues &Values);
void StrToHourlyW5(const std::string &Text, TUNIHourValues &Values);
void StrToMonthlyIntW2(const std::string &Text, TUNIMonthIntValues &Values);
std::string MonthlyW5D1ToStr(const TUNIMonthValues &Values);
std::string MonthlyW5D0ToStr(const TUNIMonthValues &Values);
std::string MonthlyW4D2ToStr(const TUNIMonthValues &Values);
std::string MonthlyW4D1ToStr(const TUNIMonthValues &Values);
std::string MonthlyW4D1ToStrB(const TUNIMonthValues &Values);
std::string MonthlyW3D1ToStr(const TUNIMonthValues &Values);
std::string SixW3D1ToStr(const TUNIIntervalValues &Values);
std::string HourlyW5D1ToStr(const TUNIHourValues &Values);
std::string MonthlyIntW2ToStr(const TUNIMonthIntValues &Values);

// ===========================================================================
// Service and heat-carrier sets

// The set's bits as an integer (heating 1, hot water 2, cooling 4).
int ServiziToInteger(TUNIServizi Servizi);
int ServiziToInteger(TServiziGeneratore Servizi);
// The set of the code's three lowest bits.
TServiziGeneratore IntegerToServizi(int Code);
// Bit 0 water, bit 1 air.
int FluidiToInteger(TUNIFluidiTermovettori Fluidi);
// The heat-carrier set of a stored code: its two lowest bits.
TUNIFluidiTermovettori IntegerToFluidi(int Code);

// The service names in bit order: "riscaldamento", "acqua calda sanitaria", "raffrescamento".
extern const std::array<std::string, 3> kNomiServizi;
// The services joined by " + ", the first capitalised ("Riscaldamento +
// acqua calda sanitaria"); one service alone gives "Solo " and its name; the
// empty set an empty text.
std::string DescrizioneServizi(TServiziGeneratore Servizi);
// Empties the memory table (fields ID and Descrizione) by closing and
// reopening it, then appends ID n and DescrizioneServizi of n for every n in
// 1..7 whose services all lie within Mask (every n for Mask 0). Controls stay
// disabled meanwhile.
void RiempiTipiSistema(db::TDataSet &Table, int Mask);

// ===========================================================================
// Improvement measures, element kinds, orientations

inline constexpr int kNumeroInterventi = 13;
// Index 1..13; 0 and any other index give "".
const std::string &DescrizioneIntervento(int Indice);
// 1 envelope, 2 plant, 3 renewable sources; 0 outside 1..13.
int CategoriaIntervento(int Indice);
// "Involucro", "Impianto", "Fonti rinnovabili" for 1..3; "" otherwise.
const std::string &NomeCategoriaIntervento(int Categoria);
// The index of the description equal to the text, letter case aside; 0
// when none matches or the text is empty.
int IndiceIntervento(const std::string &Testo);

// Element kind groups.
enum TGruppoElemento : uint8_t { geOpaco = 0, gePorta = 1, geVetrata = 2, geFinestra = 3 };
// The 28 descriptions, index = group x 7 + structure kind.
extern const std::array<std::string, 28> kDescrizioniElementi;
// "" outside the table.
const std::string &DescrizioneElemento(int Gruppo, int Tipo);

// "Nord", "Est", "Sud", "Ovest", "NordEst", "NordOvest", "SudEst", "SudOvest".
extern const std::array<std::string, 8> kNomiOrientamenti;
// The capacity columns for one, two, three or more storeys.
extern const std::array<std::string, 3> kColonnePiani;

// ===========================================================================
// Shared default constants

// Thermal-bridge kinds (TipoPonte) whose value needs a correction.
bool PonteDaCorreggere(int TipoPonte);
// Internal temperatures of a new zone, degrees Celsius.
inline constexpr double kTiDefault = 20;
inline constexpr double kTiestDefault = 26;
// Solar collector defaults by collector kind 0..3.
inline constexpr std::array<double, 4> kCollettoreEta0 = {0.76, 0.78, 0.9, 0.9};
inline constexpr std::array<double, 4> kCollettoreA1 = {15, 3.5, 1.8, 1.8};
inline constexpr std::array<double, 4> kCollettoreA2 = {0, 0.015, 0.008, 0.008};
inline constexpr std::array<double, 4> kCollettoreIAM = {1, 0.94, 1, 0.97};
// Photovoltaic power factor by cell kind 0..5.
inline constexpr std::array<double, 6> kFotovoltaicoFattorePotenza = {0.15, 0.13, 0.06, 0.035, 0.105, 0.095};
// Photovoltaic system efficiency by integration kind 0..2, and of a new record.
inline constexpr std::array<double, 3> kFotovoltaicoEfficienzaSistema = {0.7, 0.75, 0.8};
inline constexpr double kFotovoltaicoEfficienzaSistemaDefault = 0.7;
// Lower limit of the surface mass, kg/m2.
inline constexpr double kMassaSuperficialeMinima = 230;
// Monthly albedo of a new generator row.
inline constexpr double kAlbedoDefault = 0.2;

// ===========================================================================
// Site climate and archive look-ups
//
// Archivio is the connection of the reference archive (tables Province,
// ZoneGeo, CorrVento, Periodi, CapacitaTermica). Statements are bound, never
// built from the values. Database errors pass to the caller.
//
// Most of those rows come from licensed standards and an administrator
// supplies them. A missing row that has a documented default gives that
// default and is recorded on the innermost TDatiMancanti of the thread, so
// that the calculation lists it; a missing row without one raises EWarning
// naming the table and the key (TestoDatiMancanti).

class IUNIEngine;

struct TDatoMancante {
    std::string Tabella;
    std::string Chiave;
    int32_t Codice = 0;  // the engine error that lists it in a calculation, 0 for none
    double Valore = 0;   // the key as a number, when it is one
    // "La tabella <Tabella> dell'archivio dei dati tecnici non ha la riga <Chiave>: ..."
    std::string Testo;
};

class TDatiMancanti {
public:
    TDatiMancanti();
    ~TDatiMancanti();
    TDatiMancanti(const TDatiMancanti &) = delete;
    TDatiMancanti &operator=(const TDatiMancanti &) = delete;

    // Each table, key and use once, in the order met.
    const std::vector<TDatoMancante> &Elenco() const { return elenco_; }
    // Lists each entry with an error code on the engine's errors.
    void RegistraErrori(const std::shared_ptr<IUNIEngine> &Engine) const;

    // Records on the innermost collector of this thread; nothing when none.
    static void Registra(TDatoMancante Dato);

private:
    TDatiMancanti *precedente_;
    std::vector<TDatoMancante> elenco_;
};

// "Dati mancanti nella tabella <Tabella> dell'archivio dei dati tecnici (<Chiave>)"
std::string TestoDatiMancanti(const std::string &Tabella, const std::string &Chiave);

// 'A' up to 600 degree-days, 'B' 900, 'C' 1400, 'D' 2100, 'E' 3000, 'F' beyond.
char ZonaClimaticaGG(int GG);
// The legal heating-season months of the zone named by the text's first
// character ('A' for an empty text or one not starting with 'A'..'F').
void ParseZonaClimatica(const std::string &Testo, uint8_t &MeseInizio, uint8_t &MeseFine);
// Days of the legal heating season of the zone (letter case aside), common
// year; Null for an empty zone and for a zone whose row has no months (F:
// no limits). A zone without a row raises EWarning (TestoDatiMancanti); so
// does a row whose months are not 1..12, naming it.
Variant GetGiorniRiscaldamento(db::TADOConnection &Archivio, const std::string &Zona);
// C x V to one decimal for the correction record (ZonaRif, Zona); 4 without
// one, recorded as missing.
double CorreggiVelocitaVento(db::TADOConnection &Archivio, int ZonaRif, uint8_t Zona, double V);
// The province's speed corrected to the site's wind zone; 4 for an unknown
// province, recorded as missing.
double GetVelocitaVento(db::TADOConnection &Archivio, const std::string &Provincia, uint8_t Zona);
// T corrected by the altitude difference with the zone's DeltaInv (m per
// degree); T unchanged for an unknown geographic zone, recorded as missing.
double CorreggiTemperaturaAltitudine(db::TADOConnection &Archivio, int AltitudineRif, int Altitudine,
                                     uint8_t ZonaGeografica, double T);
// The province's monthly temperatures corrected to the site's altitude; all
// Default for an unknown province, recorded as missing. A province whose row
// has no temperatures raises EWarning naming it.
void GetTemperatureProvincia(db::TADOConnection &Archivio, const Variant &Provincia, int Altitudine,
                             uint8_t ZonaGeografica, TUNIMonthValues &T, double Default);
// The province's monthly DT values; 0 for an unknown province or a Null value.
void GetDeltaTProvincia(db::TADOConnection &Archivio, const Variant &Provincia, TUNIMonthValues &DT);
// ZonaA of the province; 0 when unknown or Null.
int GetZonaAProvincia(db::TADOConnection &Archivio, const Variant &Provincia);

// The monthly relative humidity (0..1) at the outside temperatures Te, from
// the climate station whose code is the first two characters of Prov1.
// Without a station every value is 0 (bone-dry air): the function then
// answers false and, when asked, gives the warning to show the user.
bool GetUmiditaRelativaProvincia(const std::string &Prov1, const TUNIMonthValues &Te, TUNIMonthValues &UR,
                                 std::string *Avviso = nullptr);
// The same from the general-data row's Prov1.
bool GetUmiditaRelativaProvincia(db::TDataSet &DatiGenerali, const TUNIMonthValues &Te, TUNIMonthValues &UR,
                                 std::string *Avviso = nullptr);
// The warning for a province code without climate station.
std::string AvvisoProvinciaSenzaStazione(const std::string &Prov1);

// Two daily irradiation series: values 1..12 and 13..24.
using TIrradiazioni = TOneBasedArray<double, 24>;
// 96 characters, 8 a month: the month's first value in its characters 1-4,
// its second value in 5-8; or 120 characters, 10 a month, 5 a value, for
// values that four characters cannot hold exactly.
inline constexpr int kLarghezzaIrradiazioneEsatta = 5;
void StrToIrradiazioni(const std::string &Testo, TIrradiazioni &H);
// The value at x on the line through (x1, y1) and (x2, y2), x clamped
// between them; the mean of y1 and y2 when x1 = x2.
double InterpolazioneLineare(double x, double x2, double x1, double y2, double y1);
// The irradiation of the two provinces interpolated at the latitude; all 0
// when either province is unknown.
void GetIrradiazioneInterpolata(db::TADOConnection &Archivio, const Variant &Provincia1, const Variant &Provincia2,
                                TIrradiazioni &H, double Latitudine);
// The tabulated internal heat capacity for the general-data row's CT_*
// codes; Null without storeys or without a matching record.
Variant CercaCapacitaTermica(db::TADOConnection &Archivio, db::TDataSet &DatiGenerali);

// ===========================================================================
// Record calculators and defaults (a Null numeric field reads as 0)

// Default production efficiency in percent of a hot-water appliance; Null
// for a type and version pair without one.
Variant RendimentoProduzioneACSDefault(int TipoApparecchio, int VersioneApparecchio);

// The window transmittance from glass, frame and opaque panel, 3 decimals;
// 0 when the three areas add up to 0.
double CalcolaUw(double Ag, double Ug, double Af, double Uf, double lg, double Psi, double Apo, double Upo,
                 double lpo, double Ulin_po);
// U of the window (of the double window when Doppio) and Uws with its closure.
void CalcolaUwChiusura(bool Doppio, double U0, double U1, double RS, double DR, double &U, double &Uws);
// Recomputes U0 (unless Dati_Produttore), U1 (unless Dati_Produttore1), U and
// Uws of the window row in edit; does not post.
void RicalcolaTrasmittanzaFinestra(db::TDataSet &DataSet);

// Gross floor area from the net area S and the mean wall thickness X (m); 0
// when not positive.
double CalcolaAreaLorda(double X, double S);
// Gross volume from the net volume V; 0 when not positive.
double CalcolaVolumeLordo(uint8_t Classificazione, bool PareteInterne, double X, double V);

// Combustion generator defaults in whole watts; Pn in kW.
double CalcolaPl0(uint8_t TipoCombustione, uint8_t TipoBruciatore, double Pn);
double CalcolaWPn(uint8_t TipoCombustione, uint8_t TipoBruciatore, double Pn);
double CalcolaWPint(uint8_t TipoCombustione, uint8_t TipoBruciatore, double Pn);
// 15 W.
double CalcolaWP0();
double CalcolaWPnBiomassa(uint8_t BioFluido, uint8_t TipoBruciatore, double Pn);
double CalcolaWPintBiomassa(uint8_t BioFluido, uint8_t TipoBruciatore, double Pn);

// Storage loss coefficient Ss / (d / 100) x Lambda (d in cm); Null when Ss
// or Lambda is Null or d is not positive.
Variant CalcolaAccK(const Variant &Ss, const Variant &Lambda, const Variant &d);
// The plant control code from the terminal code: 3 for 11, 13 and 14, 2 for
// 12, 1 otherwise; nothing for a Null terminal.
void AggiornaImpiantoDaTerminali(db::TField &Terminali, db::TField &Regolazione);

// Assigns the value only when the field is Null.
void SetFieldIfNull(db::TField &Field, const Variant &Value);
// Writes the engine's defaults into a new generator row (in insert or edit);
// does not post.
void ImpostaDefaultGeneratore(db::TDataSet &DataSet);
// The defaults that follow from the row's Tipologia (a missing dataset is an
// internal error).
void ImpostaDefaultGeneratoreTipologia(db::TDataSet *DataSet);
// Fill the heat-pump and cogeneration tables that are still Null.
void ImpostaDefaultPompaDiCalore(db::TDataSet &DataSet);
void ImpostaDefaultCogeneratore(db::TDataSet &DataSet);

// ===========================================================================
// Structure calculator

// The standard surface resistances (m2K/W) of a structure kind 0..6.
class TDatiStruttura {
public:
    explicit TDatiStruttura(int Tipo) : FTipo(Tipo) {}
    double GetRsi() const;
    double GetRse() const;

private:
    int FTipo;
};

// Writes Rsi and Rse of the structure row (in edit or insert) from its
// Tipologia, with the dataset's controls disabled; nothing for a Null kind.
void ImpostaResistenzeSuperficiali(db::TDataSet &Record);

// A linear mapping from values to pixels that remembers the last two points.
class TScaler {
public:
    // Pixels per unit = Length / Range; the current point is the origin, the previous (0, 0).
    void Initialize(int Origin, int Length, double Range, double ValueAtOrigin);
    // Moves the current point to the value; answers its pixel.
    int Scale(double Value);

    int Origin() const { return FOrigin; }
    double PixelsPerUnit() const { return FPixelsPerUnit; }
    double ValueAtOrigin() const { return FValueAtOrigin; }
    double Value() const { return FValue; }
    int Pixel() const { return FPixel; }
    double PreviousValue() const { return FPreviousValue; }
    int PreviousPixel() const { return FPreviousPixel; }

private:
    int FOrigin = 0;
    double FPixelsPerUnit = 0, FValueAtOrigin = 0;
    double FValue = 0, FPreviousValue = 0;
    int FPixel = 0, FPreviousPixel = 0;
};

// The drawing data of one layer: its hatch picture as stored (may be empty)
// and how it is drawn: 1 stretched over the layer, 3 turned by 90 degrees,
// anything else scaled to the layer's width keeping its proportions.
struct TStrato {
    std::string Immagine;
    int Tipo = 0;
};

// The section and the Glaser diagram as a window paints them, in pixels of
// a picture Width x Height (y downwards). When Ruotata, the painted picture
// is then turned by 90 degrees clockwise (the left edge becomes the top).
struct TDiagrammaGlaser {
    enum TColore : uint8_t { Nero, Bianco, Verde, Rosso, Blu, Grigio };
    struct TPunto {
        int X = 0, Y = 0;
        bool operator==(const TPunto &) const = default;
    };
    struct TLinea {
        std::vector<TPunto> Punti;
        TColore Colore = Nero;
        int Spessore = 1;
        bool Punteggiata = false;
    };
    // A layer's picture painted between X1 and X2 over the height.
    struct TImmagine {
        int Strato = 0;
        int X1 = 0, X2 = 0, Altezza = 0;
        int Tipo = 0;
        const std::string *Dati = nullptr;
    };
    enum TAllineamento : uint8_t { Sinistra, Centro, Destra };
    struct TTesto {
        std::string Testo;
        int X = 0, Y = 0;
        TAllineamento Allineamento = Sinistra;
        int AltezzaCarattere = 0;
    };
    struct TCerchio {
        TPunto Centro;
        int Raggio = 0;
        TColore Riempimento = Bianco;
    };

    int Width = 0, Height = 0;
    // The left margin that holds the layer numbers (0 without them).
    int Margine = 0;
    bool Ruotata = false;
    std::vector<TImmagine> Immagini;
    // Layer boundaries, the plot border, grid lines, number leaders.
    std::vector<TLinea> Linee;
    std::vector<TTesto> Testi;
    std::vector<TCerchio> Cerchi;
    // The curves of the month: temperature, saturation pressure, vapour pressure.
    TLinea Temperatura, PressioneSaturazione, PressioneVapore;
};

// Curves of the diagram: bit 1 temperature, bit 2 pressures.
inline constexpr int kCurvaTemperatura = 1;
inline constexpr int kCurvePressioni = 2;

// One structure type with its layers inside a condensation check, both free-standing.
class TStruttura {
public:
    TStruttura();
    TStruttura(const TStruttura &) = delete;
    TStruttura &operator=(const TStruttura &) = delete;

    // Removes the layers, the interfaces, the layer pictures and the diagram.
    void Clear();
    // The structure kind (its standard surface resistances with it); a kind
    // outside 0..6 is an internal error.
    void SetTipo(int Tipo);
    // Loads the structure row's kind and one layer per row of Layers (open
    // for browsing; requeried on the row's ID when it has the parameter ID).
    // Layer thicknesses are in cm in the rows.
    void LoadFromDataSet(db::TDataSet &Structure, db::TDataSet &Layers);
    void CalculateStructure();

    // The condensation check.
    void SetExternalConditions(const TUNIMonthValues &Te, const TUNIMonthValues &URe, double LambdaTerreno);
    void CalculateFromHumidity(const TUNIMonthValues &Ti, const TUNIMonthValues &URi, int MeseInizio,
                               int MeseFine);
    void CalculateFromConstantHumidity(double Ti, double URi, int MeseInizio, int MeseFine);
    void CalculateFromHumidityClass(const TUNIMonthValues &Ti, int Classe, int MeseInizio, int MeseFine);
    void CalculateFromConstantHumidityClass(double Ti, int Classe, int MeseInizio, int MeseFine);
    bool CalculateGlaser() { return FGlaser->CalculateGlaser(); }
    bool HasCondensate() const { return FGlaser->HasCondensate(); }
    bool IsFullyEvaporated() const { return FGlaser->IsFullyEvaporated(); }
    double GetMaxfRsimin(int &Mese) const { return FGlaser->GetMaxfRsimin(Mese); }
    double GetTotalCondensationRate(int Mese) const { return FGlaser->GetTotalCondensationRate(Mese); }
    double GetTotalAccumulatedMoisture(int Mese) const { return FGlaser->GetTotalAccumulatedMoisture(Mese); }
    double GetMaxAccumulatedMoisture(int &Mese) const { return FGlaser->GetMaxAccumulatedMoisture(Mese); }
    bool GetCanEvaporate() const { return FGlaser->GetCanEvaporate(); }
    void SetCanEvaporate(bool Value) { FGlaser->SetCanEvaporate(Value); }
    IUNIInterfacciaPtr GetInterfaccia(int i) const { return FGlaser->GetInterfacce()->GetItem(i); }
    int GetInterfacceCount() const { return FGlaser->GetInterfacce()->GetCount(); }

    double GetU() const { return FStruttura->GetU(); }
    double GetR() const { return FStruttura->GetR(); }
    double GetMassa() const { return FStruttura->GetMassa(); }
    double GetY() const { return FStruttura->GetY(); }
    double GetSfasamento() const { return FStruttura->GetSfasamento(); }
    double GetSmorzamento() const { return FStruttura->GetSmorzamento(); }
    double GetC() const { return FStruttura->GetC(); }
    double GetfRsi() const { return FGlaser->GetfRsi(); }
    int GetMesePartenza() const { return FGlaser->GetMesePartenza(); }
    // The total thickness in cm.
    double GetSpessoreCm() const { return FStruttura->GetSpessore() * 100; }
    int GetStratiCount() const { return FStruttura->GetStrati()->GetCount(); }
    IUNIStratoPtr GetStrato(int i) const { return FStruttura->GetStrati()->GetItem(i); }
    // The drawing data of the i-th loaded layer.
    const TStrato &GetDatiStrato(int i) const;

    TUNIMonthValues GetTiValues() const { return FGlaser->GetTi()->GetValues(); }
    TUNIMonthValues GetURiValues() const { return FGlaser->GetURi()->GetValues(); }
    TUNIMonthValues GetPiValues() const { return FGlaser->GetPi()->GetValues(); }
    TUNIMonthValues GetTeValues() const { return FGlaser->GetTe()->GetValues(); }
    TUNIMonthValues GetUReValues() const { return FGlaser->GetURe()->GetValues(); }
    TUNIMonthValues GetPeValues() const { return FGlaser->GetPe()->GetValues(); }
    TUNIMonthValues GetTsiValues() const { return FGlaser->GetTsi()->GetValues(); }
    TUNIMonthValues GetTsiminValues() const { return FGlaser->GetTsimin()->GetValues(); }
    TUNIMonthValues GetfRsiminValues() const { return FGlaser->GetfRsimin()->GetValues(); }

    // Where the i-th layer's picture goes between x1 and x2 over the height.
    TDiagrammaGlaser::TImmagine DrawLayer(int x1, int x2, int Strato, int Height) const;
    // Builds the section (and, with Curve, the diagram of the month) of a
    // Width x Height picture and keeps it; false when only the section (or
    // nothing: a structure without width) could be drawn.
    bool DrawGlaserDiagram(int Width, int Height, bool Numeri, bool Immagini, bool PerSpessore, bool Assi,
                           int Curve, int Mese);
    // The last diagram (empty until drawn and after Clear).
    const TDiagrammaGlaser *GetDiagramma() const { return FDiagramma.get(); }

    IUNIStrutturaPtr GetStruttura() const { return FStruttura; }
    IUNIStrutturaGlaserPtr GetGlaser() const { return FGlaser; }

private:
    std::shared_ptr<TUNIStruttura> FStruttura;
    std::shared_ptr<TUNIStrutturaGlaser> FGlaser;
    std::vector<TStrato> FStrati;
    std::unique_ptr<TDiagrammaGlaser> FDiagramma;
};

// ===========================================================================
// Summer envelope quality and envelope characteristics

class IUNICertificazione;

// The envelope summary of a certificate's building: yearly needs (units of
// the zone results), mean transmittances, W/(m2K), the summer quality and
// the yearly CO2 emission.
struct TCaratteristiche {
    double QHnd = 0;
    double QCnd = 0;
    double QWnd = 0;
    // Primary energy of heating plus hot water.
    double QPrenHW = 0;
    // Plain means over the distinct structures and window types met.
    double ChiusureVerticaliU = 0;
    double ChiusureCoperturaU = 0;
    double ChiusureBasamentoU = 0;
    double ChiusureTrasparentiU = 0;
    // Area-weighted means, thermal bridges included.
    double ChiusureVerticaliUmedia = 0;
    double ChiusureCoperturaUmedia = 0;
    double ChiusureBasamentoUmedia = 0;
    double ChiusureTrasparentiUmedia = 0;
    // Left 0 here: the callers fill it themselves.
    double QIlluminazione = 0;
    std::string QualitaEstiva;
    double CO2 = 0;
};

// (identifier, value) pairs, in order of first insertion.
using TFloatPairList = std::vector<std::pair<int32_t, double>>;
// Adds the pair unless the identifier is already there: the first value met stays.
void AddFloatOnce(TFloatPairList &List, int32_t ID, double Value);
// The plain mean of the values; 0 for an empty list.
void MediaFloatList(const TFloatPairList &List, double &Media);

// The summary of a calculated engine's certificate; the engine is only read.
// The quality text is "<cooling need per m2 of useful area> kWh/m²/anno -
// <class>", two decimals with the decimal point of the global C++ locale.
void CalcolaQualitaEstiva(const std::shared_ptr<IUNICertificazione> &Certificazione, TCaratteristiche &R);

} // namespace kelvo::engine
