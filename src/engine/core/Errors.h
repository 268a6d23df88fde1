#pragma once
// Calculation errors: a step that finds a doubtful or impossible result
// records an error on the engine and goes on. One error is kept per code and
// object; the first one recorded wins.

#include "engine/core/Collections.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace kelvo::engine {

enum class TUNIErrorLevel : uint8_t {
    ueErrorLevelNone = 0,
    ueErrorLevelWarning = 1,
    ueErrorLevelCritical = 2,
};

class IUNIError : public virtual IUNICollectionItem {
public:
    virtual TUNIErrorLevel GetLevel() const = 0;
    virtual void SetLevel(TUNIErrorLevel Value) = 0;
    virtual int32_t GetCode() const = 0;
    virtual void SetCode(int32_t Value) = 0;
    // Identifier of the engine object the error refers to.
    virtual int32_t GetData() const = 0;
    virtual void SetData(int32_t Value) = 0;
    // The offending value and the limit it was compared with (0 when none).
    virtual double GetValue() const = 0;
    virtual void SetValue(double Value) = 0;
    virtual double GetValueLim() const = 0;
    virtual void SetValueLim(double Value) = 0;
};
using IUNIErrorPtr = std::shared_ptr<IUNIError>;

class IUNIErrors : public virtual IUNICollectionOf<IUNIError> {};
using IUNIErrorsPtr = std::shared_ptr<IUNIErrors>;

class TUNIErrors;

class TUNIError : public TUNICollectionItem, public virtual IUNIError {
    KELVO_PERSISTENT(TUNIError, TUNICollectionItem)
    friend class TUNIErrors;
public:
    explicit TUNIError(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    TUNIErrorLevel GetLevel() const override { return FLevel; }
    void SetLevel(TUNIErrorLevel Value) override { FLevel = Value; }
    int32_t GetCode() const override { return FCode; }
    // Code and Data form the key of the error list's look-up: setting them
    // (also by loading or copying the item) tells the list.
    void SetCode(int32_t Value) override;
    int32_t GetData() const override { return FData; }
    void SetData(int32_t Value) override;
    double GetValue() const override { return FValue; }
    void SetValue(double Value) override { FValue = Value; }
    double GetValueLim() const override { return FValueLim; }
    void SetValueLim(double Value) override { FValueLim = Value; }

private:
    TUNIErrorLevel FLevel = TUNIErrorLevel::ueErrorLevelNone;
    int32_t FCode = 0;
    int32_t FData = 0;
    double FValue = 0;
    double FValueLim = 0;
};

class TUNIErrors : public TUNICollection, public virtual IUNIErrors {
    KELVO_PERSISTENT(TUNIErrors, TUNICollection)
public:
    explicit TUNIErrors(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIError>()) {}

    // Appends an error unless one with the same Code and Data is in the list;
    // the new error, or nullptr when it was not added.
    IUNIErrorPtr AddUnique(TUNIErrorLevel Level, int32_t Code, int32_t Data, double Value, double ValueLim);

    void Clear() override;
    void Delete(int Index) override;
    IUNICollectionItemPtr AddByName(const std::string &Name) override;
    void ReadXML(TXMLStreamReader &Reader) override;

    // An item's Code or Data changed, or items came in some other way: the
    // look-up is rebuilt from the list when next needed.
    void KeysChanged() { FKeysValid = false; }

protected:
    IUNICollectionItemPtr DoAdd() override;

private:
    static uint64_t Key(int32_t Code, int32_t Data) { return (uint64_t(uint32_t(Code)) << 32) | uint32_t(Data); }
    void EnsureKeys();

    // The (Code, Data) pairs of the items, while FKeysValid holds.
    std::unordered_set<uint64_t> FKeys;
    bool FKeysValid = false;
};

// One code in use: its level and the message the error list shows, with
// "%s" for the heating plant's name and "%.1n" for Value, then ValueLim
// (numbers with one decimal in the program's number format). Missing names
// what the code's result lacks, for the codes that make the result not
// valid; nullptr for the others.
struct TUNIErrorCode {
    int32_t Code;
    TUNIErrorLevel Level;
    const char *Message;
    const char *Missing = nullptr;
};
// The codes in use, from -3 down to -45; nullptr for any other code.
const TUNIErrorCode *FindUNIErrorCode(int32_t Code);

// What the recorded errors say the result lacks to be valid: the Missing of
// each code that voids it, once, in the order first recorded. Empty when the
// result is valid (also for no list).
std::vector<std::string> MissingForValidResult(const IUNIErrorsPtr &Errors);
// The remark a result lacking those items carries ("Attenzione: il risultato
// del calcolo non è valido: manca ..."); "" when nothing is missing.
std::string InvalidResultNotice(const std::vector<std::string> &Missing);

// Combustion generators by losses (method B2) whose firebox power is zero,
// whose minimum stage has the power of the full one, or whose condensing
// recovery has no heating value to refer to: Data names the generator.
inline constexpr int32_t kErrorePcnNulla = -21;
inline constexpr int32_t kErrorePcnminUgualePcn = -22;
inline constexpr int32_t kErrorePCINullo = -23;
// Simple generators and solar collectors with a zero datum they divide by:
// the efficiency of an electric generator or water heater, a solar field's
// area, its exchanger's coefficient, the irradiation of the whole year on
// its plane, a district-heating substation's power. Data names the generator.
inline constexpr int32_t kErroreRendimentoGeneratoreNullo = -24;
inline constexpr int32_t kErroreSuperficieCaptazioneNulla = -25;
inline constexpr int32_t kErroreUsthxNullo = -26;
inline constexpr int32_t kErroreIrradiazioneSolareNulla = -27;
inline constexpr int32_t kErrorePotenzaSottostazioneNulla = -28;
// Combustion generators with a zero datum they divide by: the nominal power
// (nothing is delivered), the intermediate power at zero load (method B1),
// an efficiency (seasonal, at full load, at intermediate load: no input).
// Data names the generator.
inline constexpr int32_t kErrorePotenzaNominaleCombustioneNulla = -29;
inline constexpr int32_t kErrorePotenzaIntermediaNulla = -30;
inline constexpr int32_t kErroreRendimentoCombustioneNullo = -31;
// Room surfaces and windows whose coefficient table of UNI/TS 11300-1 is not
// supplied (file "TabelleCoefficienti.xml" of the data folder) for a month
// they need: shading of direct radiation by a horizon obstruction, an
// overhang, side fins; the angular correction of the glazing; the use of
// movable screens. The month takes the neutral factor. Data names the room
// surface or the window.
inline constexpr int32_t kErroreTabellaOstruzioneMancante = -32;
inline constexpr int32_t kErroreTabellaAggettoMancante = -33;
inline constexpr int32_t kErroreTabellaAletteMancante = -34;
inline constexpr int32_t kErroreTabellaOrientamentoMancante = -35;
inline constexpr int32_t kErroreTabellaSchermatureMancante = -36;
// Generators whose standard table is not supplied (file
// "TabelleGeneratori.xml" of the data folder): the cooling correction eta1
// of a water-cooled heat pump delivering air (the month takes 1), the
// fractional-method coverage of three cogeneration units with a small
// storage (the month takes Beta, as with enough storage). Data names the
// generator.
inline constexpr int32_t kErroreTabellaEta1Mancante = -37;
inline constexpr int32_t kErroreTabellaCogenerazioneMancante = -38;
// A heat pump whose mean monthly cooling efficiency is nil (or not defined)
// in a month with a cooling load: an EER not given, or an absorption machine
// beyond its operating range. It cools nothing that month; the load stays
// with the plant. Data names the generator.
inline constexpr int32_t kErroreRendimentoRaffrescamentoNullo = -39;
// Rows of the technical archive "Data.mdb" that only a licensed standard
// holds, missing for the site: the geographic zone's temperature gradient
// (the province's temperatures stay uncorrected for the site's altitude;
// Data and Value name the zone), a province of the site (its months take the
// design outdoor temperature, its temperature differences and irradiation 0).
inline constexpr int32_t kErroreZonaGeograficaMancante = -40;
inline constexpr int32_t kErroreProvinciaMancante = -41;
// A solar field whose exchanger carries less heat per kelvin than the
// collectors lose (eta0 x A x a1): the loop passes nothing. Value is the
// exchanger's coefficient, ValueLim the field's losses, Data names the
// generator.
inline constexpr int32_t kErroreUsthxInsufficiente = -42;
// A heat pump that worked in bins beyond its declared source (-43) or sink
// (-44) temperatures: capacity and COP are the nearest declared point's.
// Value is the temperature farthest out, ValueLim the declared one used;
// Data names the generator.
inline constexpr int32_t kErroreSorgenteFuoriDati = -43;
inline constexpr int32_t kErroreMandataFuoriDati = -44;
// A heat pump whose monthly heating COP falls below 1: an on/off unit
// without heating storage at a very low load ratio, where the cycling
// degradation of UNI EN 14825 takes more than the heat it gives. Value is the
// lowest monthly COP; Data names the generator.
inline constexpr int32_t kErroreCOPMensileInferiore1 = -45;

class IUNIEngine;

// Records an error on the engine's Errors unless one with the same Code and
// Data is there already.
void AddUNIError(const std::shared_ptr<IUNIEngine> &Engine, TUNIErrorLevel Level, int32_t Code, int32_t Data,
                 double Value, double ValueLim);

} // namespace kelvo::engine
