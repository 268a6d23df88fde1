#pragma once
// Base of the legal-check items: the transmittance of the checked element,
// its value corrected for thermal bridges, the limits it is held to and the
// kind of partition it forms. The condensation check of a structure (the
// envelope) and the certificate's check items (the rules) derive from it.

#include "engine/core/Clima.h"
#include "engine/core/Collections.h"
#include "engine/core/Edifici.h"
#include "engine/core/Results.h"

#include <array>
#include <span>
#include <type_traits>
#include <vector>

namespace kelvo::engine {

enum class TUNIDivisorio : uint8_t {
    ueDivisorioIndefinito = 0,
    ueDivisorio,
    ueNonDivisorio,
};

class IUNIVerificaItem : public virtual IUNICollectionItem {
public:
    virtual double GetU() const = 0;
    virtual void SetU(double Value) = 0;
    virtual double GetUc() const = 0;
    virtual void SetUc(double Value) = 0;
    virtual double GetUlim() const = 0;
    virtual void SetUlim(double Value) = 0;
    virtual double GetUlim2() const = 0;
    virtual void SetUlim2(double Value) = 0;
    virtual double GetUlimRiq() const = 0;
    virtual void SetUlimRiq(double Value) = 0;
    virtual TUNIDivisorio GetDivisorio() const = 0;
    virtual void SetDivisorio(TUNIDivisorio Value) = 0;
};
using IUNIVerificaItemPtr = std::shared_ptr<IUNIVerificaItem>;

class TUNIVerificaItem : public TUNICollectionItem, public virtual IUNIVerificaItem {
    KELVO_PERSISTENT(TUNIVerificaItem, TUNICollectionItem)
public:
    explicit TUNIVerificaItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double GetU() const override { return FU; }
    void SetU(double Value) override { FU = Value; }
    double GetUc() const override { return FUc; }
    void SetUc(double Value) override { FUc = Value; }
    double GetUlim() const override { return FUlim; }
    void SetUlim(double Value) override { FUlim = Value; }
    double GetUlim2() const override { return FUlim2; }
    void SetUlim2(double Value) override { FUlim2 = Value; }
    double GetUlimRiq() const override { return FUlimRiq; }
    void SetUlimRiq(double Value) override { FUlimRiq = Value; }
    TUNIDivisorio GetDivisorio() const override { return FDivisorio; }
    void SetDivisorio(TUNIDivisorio Value) override { FDivisorio = Value; }

protected:
    double FU = 0, FUc = 0, FUlim = 0, FUlim2 = 0, FUlimRiq = 0;
    TUNIDivisorio FDivisorio = TUNIDivisorio::ueDivisorioIndefinito;
};

// A collection of check items: one item per element and partition kind.
class IUNIVerificaItems : public virtual IUNICollectionOf<IUNIVerificaItem> {
public:
    // The first item with that ID and that partition kind, nullptr when none.
    IUNIVerificaItemPtr Trova(int32_t ID, TUNIDivisorio Divisorio) const
    {
        return AsIntf<IUNIVerificaItem>(DoTrova(ID, Divisorio));
    }

protected:
    virtual IUNICollectionItemPtr DoTrova(int32_t ID, TUNIDivisorio Divisorio) const = 0;
};
using IUNIVerificaItemsPtr = std::shared_ptr<IUNIVerificaItems>;

// The same typed to the items' own interface I (an IUNIVerificaItem).
template <class I>
class IUNIVerificaItemsOf : public virtual IUNIVerificaItems, public virtual IUNICollectionOf<I> {
public:
    using IUNICollectionOf<I>::GetItem;
    using IUNICollectionOf<I>::Add;
    using IUNICollectionOf<I>::FindByID;
    std::shared_ptr<I> Trova(int32_t ID, TUNIDivisorio Divisorio) const
    {
        return AsIntf<I>(this->DoTrova(ID, Divisorio));
    }
};

class TUNIVerificaItems : public TUNICollection, public virtual IUNIVerificaItems {
    KELVO_PERSISTENT(TUNIVerificaItems, TUNICollection)
public:
    explicit TUNIVerificaItems(IXMLPersistent *AOwner = nullptr,
                               const TPersistentClass *AItemClass = &ClassOf<TUNIVerificaItem>())
        : TUNICollection(AOwner, AItemClass)
    {
    }

protected:
    IUNICollectionItemPtr DoTrova(int32_t ID, TUNIDivisorio Divisorio) const override;
};

// ---------------------------------------------------------------------------
// The engine's standard coefficient tables. Every routine is a pure function
// of its arguments and of constant tables (or of a table installed once at
// program start, see ImpostaTabellaCoefficienti).

// Heating and cooling set points by building category, degrees Celsius.
double GetTempSetPointRiscaldamento(TUNIClasse Classe);
double GetTempSetPointRaffrescamento(TUNIClasse Classe);
// The fraction of the day the building is in use.
double GetDailyUseFraction(TUNIClasse Classe);

// The legal heating season of a climatic zone 'A'..'F' as a new period;
// EUNIException for any other letter. First and last month of that season.
IUNIPeriodoPtr GetPeriodoRiscaldamentoZona(char Zona);
int MeseInizioRiscaldamentoZona(char Zona);
int MeseFineRiscaldamentoZona(char Zona);

// Soil conductivity, W/(mK), by soil kind ordinal (1 clay, 2 sand, 3 rock;
// any other reads as sand), and the wind shielding factor by wind exposure
// ordinal (1 sheltered, 2 medium, 3 exposed; any other reads as medium).
double GetLambdaTerrenoTipo(int TipoTerreno);
double GetFwEsposizione(int Esposizione);
template <class E>
    requires std::is_enum_v<E>
double GetLambdaTerrenoTipo(E TipoTerreno)
{
    return GetLambdaTerrenoTipo(int(TipoTerreno));
}
template <class E>
    requires std::is_enum_v<E>
double GetFwEsposizione(E Esposizione)
{
    return GetFwEsposizione(int(Esposizione));
}

// Solar absorptance of an outer surface: light 0.3, medium 0.6, dark 0.9; 0.6 otherwise.
double GetSolarAbsorptance(TUNIColore Colore);

// Altitude factor, linear over 0..3000 m and clamped.
double GetCorrezioneAltitudine(double Altitudine);

enum class TUNITabellaCoefficienti : uint8_t;

// The licensed tables a calculation found without the values of a month it
// needed. When a routine below is given one, such a month takes the neutral
// value (no shading, no angular correction, movable screens not in use) and
// the table is marked here; without one the routine raises EUNIException.
struct TUNITabelleMancanti {
    std::array<bool, 5> Mancante{};
    bool Contiene(TUNITabellaCoefficienti Tabella) const { return Mancante[size_t(Tabella)]; }
    bool Vuoto() const;
};

// Shading of direct radiation by a horizon obstruction, an overhang and side
// fins: new monthly series interpolated by the obstruction angle, |azimuth|
// (0 south .. 180 north) and the latitude in degrees. An angle of 0 is no
// obstruction and gives 1 in every month.
IUNIDoubleCollectionPtr CalcolaFhor(double Azimut, double Latitudine, double Angolo,
                                    TUNITabelleMancanti *Mancanti = nullptr);
IUNIDoubleCollectionPtr CalcolaFov(double Azimut, double Latitudine, double Angolo,
                                   TUNITabelleMancanti *Mancanti = nullptr);
IUNIDoubleCollectionPtr CalcolaFfin(double Azimut, double Latitudine, double Angolo,
                                    TUNITabelleMancanti *Mancanti = nullptr);
// The same for diffuse radiation, by the angle alone.
double CalcolaFhord(double Angolo);
double CalcolaFovd(double Angolo);
double CalcolaFfind(double Angolo);
// Monthly fraction of time movable shading is in use, by azimuth (-180..180, west positive).
IUNIDoubleCollectionPtr CalcolaFshwith(double Azimut, TUNITabelleMancanti *Mancanti = nullptr);
// Monthly angular correction of a glazing's solar factor by glazing kind and
// |azimuth| (capped at 180); for a horizontal window.
IUNIDoubleCollectionPtr CalcolaFw(int TipoVetrata, double Azimut, TUNITabelleMancanti *Mancanti = nullptr);
IUNIDoubleCollectionPtr CalcolaFwOrizzontale(int TipoVetrata, TUNITabelleMancanti *Mancanti = nullptr);

// The monthly tables whose values do not ship with the program: the three
// shading tables of direct radiation (12 months x angles x orientations 0,
// 90, 180 x latitudes 36..46 step 2, the last axis running fastest; angles
// 0, 10, 20, 30, 40 for the horizon, 0, 30, 45, 60 for overhangs and fins),
// the orientation table (12 months x glazing kinds 0..2 x orientations 0, 90,
// 180, 360) and the screen-use table (12 months x azimuths -180, -90, 0, 90,
// 180). The values the program knows are built in (January of the
// orientation table, January and July of the screen-use table); a value
// still missing when it is needed raises EUNIException, or is recorded in a
// TUNITabelleMancanti.
enum class TUNITabellaCoefficienti : uint8_t {
    uetcOstruzione = 0,
    uetcAggetto,
    uetcAlette,
    uetcOrientamento,
    uetcSchermature,
};
// The engine error a calculation records for a missing table (kErroreTabella...Mancante).
int32_t CodiceErroreTabellaMancante(TUNITabellaCoefficienti Tabella);
// The number of values of a table.
size_t DimensioneTabellaCoefficienti(TUNITabellaCoefficienti Tabella);
// Installs the full table (EUNIException when the count is not the table's
// size); called at program start, before any engine calculates.
void ImpostaTabellaCoefficienti(TUNITabellaCoefficienti Tabella, std::span<const double> Valori);
// Back to the values built into the program.
void RipristinaTabellaCoefficienti(TUNITabellaCoefficienti Tabella);
// The file in the data folder (GetDataFolder) that supplies these tables: under
// the root, one element per table ("Ostruzione", "Aggetto", "Alette",
// "Orientamento", "Schermature") with up to twelve children <Mese n="1..12">
// holding the month's values, blank-separated, in the order given above. It
// is read at the first use of a table; a month it lacks keeps the built-in
// values. A file that cannot be read, or a month with the wrong count of
// values, raises EUNIException naming the file, at every use until it is
// mended: a broken installation is not a missing table.
inline constexpr const char *kTabelleCoefficientiFile = "TabelleCoefficienti.xml";
// Drops installed tables and reads the data file again; when the file is
// refused the tables stay as they were and the next use reads it again.
void RileggiTabelleCoefficienti();

// Lighting factors of a room.
double GetFOC(TUNIControlloPresenza Controllo);
double GetFDC(TUNIControlloOttimizzazione Controllo, TUNIPenetrazioneLuceDiurna Penetrazione);
double GetFDSCoeffA(TUNIIlluminamentoMantenuto Illuminamento, TUNIPenetrazioneLuceDiurna Penetrazione);
double GetFDSCoeffB(TUNIIlluminamentoMantenuto Illuminamento, TUNIPenetrazioneLuceDiurna Penetrazione);
double GetFDSLucernario(TUNIIlluminamentoMantenuto Illuminamento, TUNIPenetrazioneLuceDiurna Penetrazione,
                        double Latitudine);
double GetRendimentoLucernario(double RapportoLati, double K);
double GetOreGiorno(TUNIClasse Classe);
double GetOreNotte(TUNIClasse Classe);
// Monthly daylight distribution; months whose product with FDS x FDC would
// pass 1 are capped there and their excess is shared among the others.
TUNIMonthValues CalcolaCDS(TUNIPenetrazioneLuceDiurna Penetrazione, double FDC, double FDS, double Latitudine);

} // namespace kelvo::engine
