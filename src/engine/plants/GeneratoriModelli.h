#pragma once
// Generator kinds that the reference building tells apart by the interface
// a generator answers: biomass boilers, heat pumps (by machine and by the
// media on their two sides) and district heating. The classes behind them
// belong to the plants' generator models.

#include "engine/plants/GeneratoriCombustione.h"

namespace kelvo::engine {

// --- heat pumps (the media on the two sides are TUNIPompaDiCaloreTipo, core/Types.h)
enum class TUNIPompaDiCaloreTipoMacchina : uint8_t {
    uePompaDiCaloreCompressioneElettrico = 0,   // electric compression
    uePompaDiCaloreCompressioneEndotermico,     // engine-driven compression
    uePompaDiCaloreAssorbimento,                // absorption
};

enum class TUNIPompaDiCaloreModulazione : uint8_t {
    uePompaDiCaloreModulazioneOnOff = 0,
    uePompaDiCaloreModulazioneModulante,
};

// How the heat pump works with the back-up generator in a bin it cannot cover.
enum class TUNIPompaDiCaloreFunzionamento : uint8_t {
    uePompaDiCaloreFunzionamentoParallelo = 0,
    uePompaDiCaloreFunzionamentoAlternato,
};

// The kind of air source.
enum class TUNIPompaDiCaloreSorgenteFredda : uint8_t {
    uePompaDiCaloreSorgenteFreddaEsterno = 0,   // outdoor air
    uePompaDiCaloreSorgenteFreddaTemperaturaCostante,
    uePompaDiCaloreSorgenteFreddaTemperaturaVariabile,
};
// --- end of heat pumps

// How a biomass boiler is loaded with fuel and controlled.
enum class TUNIGeneratoreBiomasseTipo : uint8_t {
    ueGeneratoreBiomasseCaricamentoManualeControlloManuale = 0,
    ueGeneratoreBiomasseCaricamentoManualeControlloAutomatico,
    ueGeneratoreBiomasseCaricamentoAutomatico,
};

// A combustion generator burning wood or other solid biomass.
class IUNIGeneratoreBiomasse : public virtual IUNIGeneratoreCombustione {
public:
    virtual TUNIGeneratoreBiomasseTipo GetBiomasseTipo() const = 0;
    virtual void SetBiomasseTipo(TUNIGeneratoreBiomasseTipo Value) = 0;
};

// --- heat pumps
// A cell of the performance matrix: heating capacity (kW), COP, and eta =
// COP over the Carnot COP of the cell's temperatures (computed).
class IUNIPompaDiCaloreMatrixItem : public virtual IUNIMatrixItem {
public:
    virtual double GetPn() const = 0;
    virtual void SetPn(double Value) = 0;
    virtual double GetCOP() const = 0;
    virtual void SetCOP(double Value) = 0;
    virtual double Geteta() const = 0;
    virtual void Seteta(double Value) = 0;
};
using IUNIPompaDiCaloreMatrixItemPtr = std::shared_ptr<IUNIPompaDiCaloreMatrixItem>;

// Capacity and COP by source temperature (rows, Tf) and sink temperature
// (columns, Tc), degrees C.
class IUNIPompaDiCaloreMatrix : public virtual IUNIMatrix {
public:
    virtual IUNIDoubleListPtr GetTf() const = 0;
    virtual IUNIDoubleListPtr GetTc() const = 0;
    // GetItem typed as a cell.
    virtual IUNIPompaDiCaloreMatrixItemPtr GetCella(int Row, int Col) = 0;
    // Bilinear in the cells around (Tf, Tc), clamped at the axes' ends;
    // EUNIException "Nessun dato di ingresso definito" for an empty axis.
    virtual double GetPn(double Tf, double Tc) = 0;
    // The interpolated eta times the Carnot COP of (Tf, Tc); 0 when they coincide.
    virtual double GetCOP(double Tf, double Tc) = 0;
    virtual void CalcolaEta() = 0;
    // Both axes ascending, the cells moving with them.
    virtual void Ordina() = 0;
};
using IUNIPompaDiCaloreMatrixPtr = std::shared_ptr<IUNIPompaDiCaloreMatrix>;

// A declared part-load test point.
class IUNIPompaDiCalorePLRCollectionItem : public virtual IUNICollectionItem {
public:
    virtual double GetTf() const = 0;
    virtual void SetTf(double Value) = 0;
    virtual double GetDC() const = 0;
    virtual void SetDC(double Value) = 0;
    virtual double GetCOP() const = 0;
    virtual void SetCOP(double Value) = 0;
    virtual double GetPLR() const = 0;
    virtual void SetPLR(double Value) = 0;
    virtual double GetCOP1() const = 0;
    virtual void SetCOP1(double Value) = 0;
    virtual double GetCR() const = 0;
    virtual void SetCR(double Value) = 0;
    virtual double Getfp() const = 0;
    virtual void Setfp(double Value) = 0;
};
using IUNIPompaDiCalorePLRCollectionItemPtr = std::shared_ptr<IUNIPompaDiCalorePLRCollectionItem>;

class IUNIPompaDiCalorePLRCollection : public virtual IUNICollectionOf<IUNIPompaDiCalorePLRCollectionItem> {
public:
    // Design temperature, degrees C.
    virtual double GetTdes() const = 0;
    virtual void SetTdes(double Value) = 0;
    // The part-load factor at a capacity ratio (after Calcola).
    virtual double GetFp(double CR) const = 0;
    // Each point's CR and fp, then the points by CR, largest first.
    virtual void Calcola(double Tbiv, double Pnh) = 0;
};
using IUNIPompaDiCalorePLRCollectionPtr = std::shared_ptr<IUNIPompaDiCalorePLRCollection>;

// COP factor and recoverable heat power (kW) at a capacity ratio.
class IUNICRItem : public virtual IUNICollectionItem {
public:
    virtual double GetCR() const = 0;
    virtual void SetCR(double Value) = 0;
    virtual double GetCd() const = 0;
    virtual void SetCd(double Value) = 0;
    virtual double GetP() const = 0;
    virtual void SetP(double Value) = 0;
};
using IUNICRItemPtr = std::shared_ptr<IUNICRItem>;

class IUNICRCollection : public virtual IUNICollectionOf<IUNICRItem> {
public:
    // Linear between the neighbouring items, clamped; EUNIException
    // "Nessun dato di ingresso definito" when there are none.
    virtual double GetCd(double CR) const = 0;
    virtual double GetP(double CR) const = 0;
    // The items by CR, smallest first.
    virtual void Ordina() = 0;
};
using IUNICRCollectionPtr = std::shared_ptr<IUNICRCollection>;

// One whole-degree temperature bin of a month.
class IUNIBin : public virtual IUNICollectionItem {
public:
    virtual double Gett() const = 0;
    virtual void Sett(double Value) = 0;
    virtual double Getth() const = 0;
    virtual void Setth(double Value) = 0;
    virtual double Gettw() const = 0;
    virtual void Settw(double Value) = 0;
    virtual double GetTf() const = 0;
    virtual void SetTf(double Value) = 0;
    virtual double GetTch() const = 0;
    virtual void SetTch(double Value) = 0;
    virtual double GetTcw() const = 0;
    virtual void SetTcw(double Value) = 0;
    virtual double GetPmaxh() const = 0;
    virtual void SetPmaxh(double Value) = 0;
    virtual double GetPmaxw() const = 0;
    virtual void SetPmaxw(double Value) = 0;
    virtual double GetQgnouth() const = 0;
    virtual void SetQgnouth(double Value) = 0;
    virtual double GetQgnoutw() const = 0;
    virtual void SetQgnoutw(double Value) = 0;
    virtual double GetGH() const = 0;
    virtual void SetGH(double Value) = 0;
    virtual double GetCR() const = 0;
    virtual void SetCR(double Value) = 0;
    virtual double GetCOPnh() const = 0;
    virtual void SetCOPnh(double Value) = 0;
    virtual double GetCOPnw() const = 0;
    virtual void SetCOPnw(double Value) = 0;
    virtual double GetCOP() const = 0;
    virtual void SetCOP(double Value) = 0;
    virtual double GetQgninh() const = 0;
    virtual void SetQgninh(double Value) = 0;
    virtual double GetQgninw() const = 0;
    virtual void SetQgninw(double Value) = 0;
    virtual double GetPrech() const = 0;
    virtual void SetPrech(double Value) = 0;
    virtual double GetPrecw() const = 0;
    virtual void SetPrecw(double Value) = 0;
    virtual double GetQrech() const = 0;
    virtual void SetQrech(double Value) = 0;
    virtual double GetQrecw() const = 0;
    virtual void SetQrecw(double Value) = 0;
};
using IUNIBinPtr = std::shared_ptr<IUNIBin>;

// The bins of one month, one per whole degree from T0 upwards.
class IUNIBinCollection : public virtual IUNICollectionOf<IUNIBin> {
public:
    virtual int32_t GetT0() const = 0;
    virtual void SetT0(int32_t Value) = 0;
    // The bin of temperature T: the item at index T - T0 (EListError outside).
    // Through IUNICollection, GetItem still takes the index.
    virtual IUNIBinPtr GetItem(int T) const = 0;
};
using IUNIBinCollectionPtr = std::shared_ptr<IUNIBinCollection>;

// Twelve bin collections, one a month.
class IUNIBins : public virtual IInterface {
public:
    virtual void Clear() = 0;
    // Month 1..12; EListError outside.
    virtual IUNIBinCollectionPtr GetMese(int Month) const = 0;
};
using IUNIBinsPtr = std::shared_ptr<IUNIBins>;

class IUNIPompaDiCalore : public virtual IUNIGeneratore {
public:
    // Cold-side and hot-side media; setting it puts eta2 .. eta7 back to 1.
    virtual TUNIPompaDiCaloreTipo GetTipo() const = 0;
    virtual void SetTipo(TUNIPompaDiCaloreTipo Value) = 0;
    virtual TUNIPompaDiCaloreTipoMacchina GetTipoMacchina() const = 0;
    virtual void SetTipoMacchina(TUNIPompaDiCaloreTipoMacchina Value) = 0;
    virtual TUNIPompaDiCaloreModulazione GetModulazione() const = 0;
    virtual void SetModulazione(TUNIPompaDiCaloreModulazione Value) = 0;
    virtual TUNIPompaDiCaloreFunzionamento GetFunzionamento() const = 0;
    virtual void SetFunzionamento(TUNIPompaDiCaloreFunzionamento Value) = 0;
    // The engine's zone of ID IDZonaTermica (the source air), nullptr when none;
    // setting it stores the zone's ID, 0 for nullptr.
    virtual IUNIZonaTermicaPtr GetZonaTermica() const = 0;
    virtual void SetZonaTermica(const IUNIZonaTermicaPtr &Value) = 0;
    // Bivalent temperature and the cut-offs of heating and hot water, degrees C.
    virtual double GetTbiv() const = 0;
    virtual void SetTbiv(double Value) = 0;
    virtual double GetTcutoffminh() const = 0;
    virtual void SetTcutoffminh(double Value) = 0;
    virtual double GetTcutoffmaxh() const = 0;
    virtual void SetTcutoffmaxh(double Value) = 0;
    virtual double GetTcutoffminw() const = 0;
    virtual void SetTcutoffminw(double Value) = 0;
    virtual double GetTcutoffmaxw() const = 0;
    virtual void SetTcutoffmaxw(double Value) = 0;
    // Monthly source temperature of water and ground sources.
    virtual IUNIDoubleCollectionPtr GetTf() const = 0;
    virtual TUNIPompaDiCaloreSorgenteFredda GetSorgenteFredda() const = 0;
    virtual void SetSorgenteFredda(TUNIPompaDiCaloreSorgenteFredda Value) = 0;
    virtual IUNIPompaDiCaloreMatrixPtr GetData() const = 0;
    virtual bool GetDatiPLRNoti() const = 0;
    virtual void SetDatiPLRNoti(bool Value) = 0;
    virtual IUNIPompaDiCalorePLRCollectionPtr GetPLR() const = 0;
    virtual bool GetFattoreDichiarato() const = 0;
    // Degradation coefficient of on/off cycling; setting it makes it declared.
    virtual double GetCd() const = 0;
    virtual void SetCd(double Value) = 0;
    virtual IUNICRCollectionPtr GetCR() const = 0;
    virtual double GetToffh() const = 0;
    virtual void SetToffh(double Value) = 0;
    // EUNIException "Valore <v> non valido" outside 0..1.
    virtual double GetCRmin() const = 0;
    virtual void SetCRmin(double Value) = 0;
    // Electric power of the auxiliaries, W.
    virtual double GetWPn() const = 0;
    virtual void SetWPn(double Value) = 0;
    virtual bool GetMetodoBin() const = 0;
    virtual IUNIBinsPtr GetBins() const = 0;
    virtual double GetSPF() const = 0;
    // EUNIException "Valore non valido" for a set with neither heating nor hot water.
    virtual TUNIServizi GetRecuperoServizi() const = 0;
    virtual void SetRecuperoServizi(TUNIServizi Value) = 0;
    // EER at 100, 75, 50 and 25 % load; limits of the requirement checks;
    // condenser inlet and chilled-water outlet temperatures in cooling.
    virtual double GetEER1() const = 0;
    virtual void SetEER1(double Value) = 0;
    virtual double GetEER2() const = 0;
    virtual void SetEER2(double Value) = 0;
    virtual double GetEER3() const = 0;
    virtual void SetEER3(double Value) = 0;
    virtual double GetEER4() const = 0;
    virtual void SetEER4(double Value) = 0;
    virtual double GetCOPLim() const = 0;
    virtual void SetCOPLim(double Value) = 0;
    virtual double GetEERLim() const = 0;
    virtual void SetEERLim(double Value) = 0;
    virtual double GetTwin() const = 0;
    virtual void SetTwin(double Value) = 0;
    virtual double GetTwout() const = 0;
    virtual void SetTwout(double Value) = 0;
    // Monthly cooling results.
    virtual IUNIDoubleCollectionPtr GetFC() const = 0;
    virtual IUNIDoubleCollectionPtr GetEER() const = 0;
    virtual IUNIDoubleCollectionPtr Geteta1() const = 0;
    // Further EER corrections: the value, and setting by the index of the
    // row of its table for the current Tipo (EUNIException "Valore <i> non
    // valido" for an index outside the table).
    virtual double Geteta2() const = 0;
    virtual void Seteta2(int32_t Index) = 0;
    virtual double Geteta3() const = 0;
    virtual void Seteta3(int32_t Index) = 0;
    virtual double Geteta4() const = 0;
    virtual void Seteta4(int32_t Index) = 0;
    virtual double Geteta5() const = 0;
    virtual void Seteta5(int32_t Index) = 0;
    virtual double Geteta6() const = 0;
    virtual void Seteta6(int32_t Index) = 0;
    virtual double Geteta7() const = 0;
    virtual void Seteta7(int32_t Index) = 0;
    virtual IUNIDoubleCollectionPtr GetCdc() const = 0;
    virtual IUNIDoubleCollectionPtr Getetamm() const = 0;
    virtual double Getetams() const = 0;
    // Whether the Cd (or for absorption machines the CR table) is declared.
    virtual void SetFattoreDichiarato(bool Value) = 0;
};
// --- end of heat pumps

// A district-heating substation.
class IUNITeleriscaldamento : public virtual IUNIGeneratore {
public:
    // The substation's loss coefficient, W/K, when known; setting it makes it known.
    virtual bool GetKssNoto() const = 0;
    virtual double GetKss() const = 0;
    virtual void SetKss(double Value) = 0;
    // Substation temperature, degrees C.
    virtual double GetTss() const = 0;
    virtual void SetTss(double Value) = 0;
    // Where it stands, which sets the temperature around it.
    virtual TUNIGeneratoreUbicazione GetUbicazione() const = 0;
    virtual void SetUbicazione(TUNIGeneratoreUbicazione Value) = 0;
    // Monthly losses of the substation, kWh.
    virtual IUNIDoubleCollectionPtr GetQlss() const = 0;
};

using IUNIGeneratoreBiomassePtr = std::shared_ptr<IUNIGeneratoreBiomasse>;
using IUNIPompaDiCalorePtr = std::shared_ptr<IUNIPompaDiCalore>;
using IUNITeleriscaldamentoPtr = std::shared_ptr<IUNITeleriscaldamento>;

} // namespace kelvo::engine
