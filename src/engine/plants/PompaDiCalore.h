#pragma once
// The heat pump of a heating plant: space heating and hot water by the
// temperature-bin method, cooling as a chiller, electrically driven,
// engine-driven or by absorption. This header holds its data: the
// generator's properties, the performance matrix (capacity and COP by source
// and sink temperature), the declared part-load points, the capacity-ratio
// table, the monthly bins the calculation fills and keeps, and the small
// bilinear table of the cooling corrections.

#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"

#include <span>
#include <vector>

namespace kelvo::engine {

// --- performance matrix

class TUNIPompaDiCaloreMatrixItem : public TUNIMatrixItem, public virtual IUNIPompaDiCaloreMatrixItem {
    KELVO_PERSISTENT(TUNIPompaDiCaloreMatrixItem, TUNIMatrixItem)
public:
    explicit TUNIPompaDiCaloreMatrixItem(IXMLPersistent *AOwner = nullptr) : TUNIMatrixItem(AOwner) {}

    double GetPn() const override { return FPn; }
    void SetPn(double Value) override { FPn = Value; }
    double GetCOP() const override { return FCOP; }
    void SetCOP(double Value) override { FCOP = Value; }
    double Geteta() const override { return Feta; }
    void Seteta(double Value) override { Feta = Value; }

private:
    double FPn = 0, FCOP = 0, Feta = 0;
};

class TUNIPompaDiCaloreMatrix : public TUNIMatrix, public virtual IUNIPompaDiCaloreMatrix {
    KELVO_PERSISTENT(TUNIPompaDiCaloreMatrix, TUNIMatrix)
public:
    explicit TUNIPompaDiCaloreMatrix(IXMLPersistent *AOwner = nullptr);

    IUNIDoubleListPtr GetTf() const override { return FTf; }
    IUNIDoubleListPtr GetTc() const override { return FTc; }
    IUNIPompaDiCaloreMatrixItemPtr GetCella(int Row, int Col) override;
    double GetPn(double Tf, double Tc) override;
    double GetCOP(double Tf, double Tc) override;
    // The nearest declared source and sink temperatures (the value itself
    // when declared data reach it).
    double GetSorgenteDichiarata(double Tf) const;
    double GetMandataDichiarata(double Tc) const;
    void CalcolaEta() override;
    void Ordina() override;

    std::shared_ptr<TUNIMatrixItem> CreateItem() override;
    int GetRowCount() const override { return FTf->GetCount(); }
    int GetColCount() const override { return FTc->GetCount(); }

private:
    // Bilinear interpolation of a cell value around (Tf, Tc).
    double Interpola(double Tf, double Tc, double (TUNIPompaDiCaloreMatrixItem::*Valore)() const);

    std::shared_ptr<TUNIDoubleList> FTf, FTc;
};

// --- declared part-load points

class TUNIPompaDiCalorePLRCollectionItem : public TUNICollectionItem,
                                           public virtual IUNIPompaDiCalorePLRCollectionItem {
    KELVO_PERSISTENT(TUNIPompaDiCalorePLRCollectionItem, TUNICollectionItem)
public:
    explicit TUNIPompaDiCalorePLRCollectionItem(IXMLPersistent *ACollection = nullptr)
        : TUNICollectionItem(ACollection)
    {
    }

    double GetTf() const override { return FTf; }
    void SetTf(double Value) override { FTf = Value; }
    double GetDC() const override { return FDC; }
    void SetDC(double Value) override { FDC = Value; }
    double GetCOP() const override { return FCOP; }
    void SetCOP(double Value) override { FCOP = Value; }
    double GetPLR() const override { return FPLR; }
    void SetPLR(double Value) override { FPLR = Value; }
    double GetCOP1() const override { return FCOP1; }
    void SetCOP1(double Value) override { FCOP1 = Value; }
    double GetCR() const override { return FCR; }
    void SetCR(double Value) override { FCR = Value; }
    double Getfp() const override { return Ffp; }
    void Setfp(double Value) override { Ffp = Value; }

private:
    double FTf = 0, FDC = 0, FCOP = 0, FPLR = 0, FCOP1 = 0, FCR = 0, Ffp = 0;
};

class TUNIPompaDiCalorePLRCollection : public TUNICollection, public virtual IUNIPompaDiCalorePLRCollection {
    KELVO_PERSISTENT(TUNIPompaDiCalorePLRCollection, TUNICollection)
public:
    explicit TUNIPompaDiCalorePLRCollection(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIPompaDiCalorePLRCollectionItem>())
    {
    }

    double GetTdes() const override { return FTdes; }
    void SetTdes(double Value) override { FTdes = Value; }
    double GetFp(double CR) const override;
    // EUNIException naming the datum for Tbiv = 16 and for a point with DC or COP1 = 0.
    void Calcola(double Tbiv, double Pnh) override;
    // The bivalent temperature of the last Calcola.
    double GetTbiv() const { return FTbiv; }

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    double FTdes = 0, FTbiv = 0;
};

// --- capacity-ratio table

class TUNICRItem : public TUNICollectionItem, public virtual IUNICRItem {
    KELVO_PERSISTENT(TUNICRItem, TUNICollectionItem)
public:
    explicit TUNICRItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double GetCR() const override { return FCR; }
    void SetCR(double Value) override { FCR = Value; }
    double GetCd() const override { return FCd; }
    void SetCd(double Value) override { FCd = Value; }
    double GetP() const override { return FP; }
    void SetP(double Value) override { FP = Value; }

private:
    double FCR = 0, FCd = 0, FP = 0;
};

class TUNICRCollection : public TUNICollection, public virtual IUNICRCollection {
    KELVO_PERSISTENT(TUNICRCollection, TUNICollection)
public:
    explicit TUNICRCollection(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNICRItem>()) {}

    double GetCd(double CR) const override;
    double GetP(double CR) const override;
    void Ordina() override;

    // The items come back in rising CR order.
    void ReadXML(TXMLStreamReader &Reader) override;

private:
    double Interpola(double CR, double (TUNICRItem::*Valore)() const) const;
};

// --- monthly bins

class TUNIBin : public TUNICollectionItem, public virtual IUNIBin {
    KELVO_PERSISTENT(TUNIBin, TUNICollectionItem)
public:
    static std::string ItemName() { return "bin"; }
    explicit TUNIBin(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double Gett() const override { return Ft; }
    void Sett(double Value) override { Ft = Value; }
    double Getth() const override { return Fth; }
    void Setth(double Value) override { Fth = Value; }
    double Gettw() const override { return Ftw; }
    void Settw(double Value) override { Ftw = Value; }
    double GetTf() const override { return FTf; }
    void SetTf(double Value) override { FTf = Value; }
    double GetTch() const override { return FTch; }
    void SetTch(double Value) override { FTch = Value; }
    double GetTcw() const override { return FTcw; }
    void SetTcw(double Value) override { FTcw = Value; }
    double GetPmaxh() const override { return FPmaxh; }
    void SetPmaxh(double Value) override { FPmaxh = Value; }
    double GetPmaxw() const override { return FPmaxw; }
    void SetPmaxw(double Value) override { FPmaxw = Value; }
    double GetQgnouth() const override { return FQgnouth; }
    void SetQgnouth(double Value) override { FQgnouth = Value; }
    double GetQgnoutw() const override { return FQgnoutw; }
    void SetQgnoutw(double Value) override { FQgnoutw = Value; }
    double GetGH() const override { return FGH; }
    void SetGH(double Value) override { FGH = Value; }
    double GetCR() const override { return FCR; }
    void SetCR(double Value) override { FCR = Value; }
    double GetCOPnh() const override { return FCOPnh; }
    void SetCOPnh(double Value) override { FCOPnh = Value; }
    double GetCOPnw() const override { return FCOPnw; }
    void SetCOPnw(double Value) override { FCOPnw = Value; }
    double GetCOP() const override { return FCOP; }
    void SetCOP(double Value) override { FCOP = Value; }
    double GetQgninh() const override { return FQgninh; }
    void SetQgninh(double Value) override { FQgninh = Value; }
    double GetQgninw() const override { return FQgninw; }
    void SetQgninw(double Value) override { FQgninw = Value; }
    double GetPrech() const override { return FPrech; }
    void SetPrech(double Value) override { FPrech = Value; }
    double GetPrecw() const override { return FPrecw; }
    void SetPrecw(double Value) override { FPrecw = Value; }
    double GetQrech() const override { return FQrech; }
    void SetQrech(double Value) override { FQrech = Value; }
    double GetQrecw() const override { return FQrecw; }
    void SetQrecw(double Value) override { FQrecw = Value; }

private:
    double Ft = 0, Fth = 0, Ftw = 0, FTf = 0, FTch = 0, FTcw = 0, FPmaxh = 0, FPmaxw = 0, FQgnouth = 0,
           FQgnoutw = 0, FGH = 0, FCR = 0, FCOPnh = 0, FCOPnw = 0, FCOP = 0, FQgninh = 0, FQgninw = 0,
           FPrech = 0, FPrecw = 0, FQrech = 0, FQrecw = 0;
};

class TUNIBinCollection : public TUNICollection, public virtual IUNIBinCollection {
    KELVO_PERSISTENT(TUNIBinCollection, TUNICollection)
public:
    explicit TUNIBinCollection(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIBin>()) {}

    int32_t GetT0() const override { return FT0; }
    void SetT0(int32_t Value) override { FT0 = Value; }
    // By temperature, not by index.
    IUNIBinPtr GetItem(int T) const override;

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    int32_t FT0 = 0;
};

class TUNIBins : public TXMLPersistent, public virtual IUNIBins {
    KELVO_PERSISTENT(TUNIBins, TXMLPersistent)
public:
    explicit TUNIBins(IXMLPersistent *AOwner = nullptr);

    void Clear() override;
    IUNIBinCollectionPtr GetMese(int Month) const override { return FMesi[Month]; }

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    TOneBasedArray<std::shared_ptr<TUNIBinCollection>, 12> FMesi;
};

// --- bilinear table of the cooling corrections (not persisted)

struct TInterpolationMatrix {
    std::vector<double> Rows, Cols, Values;  // Values row after row

    // Copies the three arrays.
    void Init(std::span<const double> ARows, std::span<const double> AValues, std::span<const double> ACols);
    // X among the columns, Y among the rows, clamped at the edges;
    // EUNIException "Nessun dato di ingresso definito" for an empty axis.
    double Interpolate(double X, double Y) const;
};

// --- the heat pump

class TUNIPompaDiCalore : public TUNIGeneratore, public virtual IUNIPompaDiCalore {
    KELVO_PERSISTENT(TUNIPompaDiCalore, TUNIGeneratore)
public:
    static std::string ItemName() { return "PompaDiCalore"; }
    explicit TUNIPompaDiCalore(IXMLPersistent *ACollection = nullptr);

    TUNIPompaDiCaloreTipo GetTipo() const override { return FTipo; }
    void SetTipo(TUNIPompaDiCaloreTipo Value) override;
    TUNIPompaDiCaloreTipoMacchina GetTipoMacchina() const override { return FTipoMacchina; }
    void SetTipoMacchina(TUNIPompaDiCaloreTipoMacchina Value) override { FTipoMacchina = Value; }
    TUNIPompaDiCaloreModulazione GetModulazione() const override { return FModulazione; }
    void SetModulazione(TUNIPompaDiCaloreModulazione Value) override { FModulazione = Value; }
    TUNIPompaDiCaloreFunzionamento GetFunzionamento() const override { return FFunzionamento; }
    void SetFunzionamento(TUNIPompaDiCaloreFunzionamento Value) override { FFunzionamento = Value; }
    IUNIZonaTermicaPtr GetZonaTermica() const override;
    void SetZonaTermica(const IUNIZonaTermicaPtr &Value) override;
    int32_t GetIDZonaTermica() const { return FIDZonaTermica; }
    void SetIDZonaTermica(int32_t Value) { FIDZonaTermica = Value; }
    double GetTbiv() const override { return FTbiv; }
    void SetTbiv(double Value) override { FTbiv = Value; }
    double GetTcutoffminh() const override { return FTcutoffminh; }
    void SetTcutoffminh(double Value) override { FTcutoffminh = Value; }
    double GetTcutoffmaxh() const override { return FTcutoffmaxh; }
    void SetTcutoffmaxh(double Value) override { FTcutoffmaxh = Value; }
    double GetTcutoffminw() const override { return FTcutoffminw; }
    void SetTcutoffminw(double Value) override { FTcutoffminw = Value; }
    double GetTcutoffmaxw() const override { return FTcutoffmaxw; }
    void SetTcutoffmaxw(double Value) override { FTcutoffmaxw = Value; }
    IUNIDoubleCollectionPtr GetTf() const override { return FTf; }
    TUNIPompaDiCaloreSorgenteFredda GetSorgenteFredda() const override { return FSorgenteFredda; }
    void SetSorgenteFredda(TUNIPompaDiCaloreSorgenteFredda Value) override { FSorgenteFredda = Value; }
    IUNIPompaDiCaloreMatrixPtr GetData() const override { return FData; }
    bool GetDatiPLRNoti() const override { return FDatiPLRNoti; }
    void SetDatiPLRNoti(bool Value) override { FDatiPLRNoti = Value; }
    IUNIPompaDiCalorePLRCollectionPtr GetPLR() const override { return FPLR; }
    bool GetFattoreDichiarato() const override { return FFattoreDichiarato; }
    void SetFattoreDichiarato(bool Value) override { FFattoreDichiarato = Value; }
    double GetCd() const override { return FCd; }
    void SetCd(double Value) override;
    IUNICRCollectionPtr GetCR() const override { return FCR; }
    double GetToffh() const override { return FToffh; }
    void SetToffh(double Value) override { FToffh = Value; }
    double GetCRmin() const override { return FCRmin; }
    void SetCRmin(double Value) override;
    double GetWPn() const override { return FWPn; }
    void SetWPn(double Value) override { FWPn = Value; }
    bool GetMetodoBin() const override { return FMetodoBin; }
    IUNIBinsPtr GetBins() const override { return FBins; }
    double GetSPF() const override { return FSPF; }
    TUNIServizi GetRecuperoServizi() const override { return FRecuperoServizi; }
    void SetRecuperoServizi(TUNIServizi Value) override;
    // Any set, cooling alone included.
    void SetServizi(TUNIServizi Value) override { ImpostaServizi(Value); }
    double GetEER1() const override { return FEER1; }
    void SetEER1(double Value) override { FEER1 = Value; }
    double GetEER2() const override { return FEER2; }
    void SetEER2(double Value) override { FEER2 = Value; }
    double GetEER3() const override { return FEER3; }
    void SetEER3(double Value) override { FEER3 = Value; }
    double GetEER4() const override { return FEER4; }
    void SetEER4(double Value) override { FEER4 = Value; }
    double GetCOPLim() const override { return FCOPLim; }
    void SetCOPLim(double Value) override { FCOPLim = Value; }
    double GetEERLim() const override { return FEERLim; }
    void SetEERLim(double Value) override { FEERLim = Value; }
    double GetTwin() const override { return FTwin; }
    void SetTwin(double Value) override { FTwin = Value; }
    double GetTwout() const override { return FTwout; }
    void SetTwout(double Value) override { FTwout = Value; }
    IUNIDoubleCollectionPtr GetFC() const override { return FFC; }
    IUNIDoubleCollectionPtr GetEER() const override { return FEER; }
    IUNIDoubleCollectionPtr Geteta1() const override { return Feta1; }
    double Geteta2() const override { return Feta2; }
    void Seteta2(int32_t Index) override;
    double Geteta3() const override { return Feta3; }
    void Seteta3(int32_t Index) override;
    double Geteta4() const override { return Feta4; }
    void Seteta4(int32_t Index) override;
    double Geteta5() const override { return Feta5; }
    void Seteta5(int32_t Index) override;
    double Geteta6() const override { return Feta6; }
    void Seteta6(int32_t Index) override;
    double Geteta7() const override { return Feta7; }
    void Seteta7(int32_t Index) override;
    IUNIDoubleCollectionPtr GetCdc() const override { return FCdc; }
    IUNIDoubleCollectionPtr Getetamm() const override { return Fetamm; }
    double Getetams() const override { return Fetams; }

    // Kinds of machine and media the stored-property rules and the
    // calculations tell apart.
    bool IsElettrica() const
    {
        return FTipoMacchina == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico;
    }
    bool IsEndotermica() const
    {
        return FTipoMacchina == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneEndotermico;
    }
    bool IsAssorbimento() const { return FTipoMacchina == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreAssorbimento; }
    // Air-delivery types (air-air, water-air, ground-air) and air-source types (air-air, air-water).
    bool IsMandataAria() const;
    bool IsSorgenteAria() const;

    // Heating and hot water (PompaDiCaloreCalcolo.cpp).
    void CreaBins();
    double GetCOPCarico(double CR, double COPn) const;
    // The share of a bin's hours the unit runs at the load ratio CR.
    double GetQuotaAccensione(double CR) const;
    double GetFattoreCaricoTabellato(double x, double V) const;
    // Cooling (PompaDiCaloreRaffrescamento.cpp).
    double GetEERCarico(double FC) const;
    void CalcolaCorrezioniRaffrescamento(int Mese, double FC);

protected:
    // Heating and hot water, then cooling (CalcolaRaffrescamento).
    void CalcolaGeneratore() override;
    // The months with a cooling load, then etams.
    void CalcolaRaffrescamento();

    // Stored-property rules.
    bool IsRiscaldamentoOAcquaCalda() const { return IsRiscaldamento() || IsAcquaCalda(); }
    bool IsDatiPLRNotiSalvato() const;
    bool IsPLRSalvato() const { return IsDatiPLRNotiSalvato() && FDatiPLRNoti; }
    bool IsFattoreDichiaratoSalvato() const { return !IsPLRSalvato() && !IsEndotermica(); }
    bool IsCdSalvato() const { return IsFattoreDichiaratoSalvato() && IsElettrica(); }
    bool IsCRSalvato() const { return IsEndotermica() || (IsAssorbimento() && IsFattoreDichiaratoSalvato()); }
    bool IsBinsSalvati() const { return FMetodoBin; }

    TUNIPompaDiCaloreTipo FTipo = TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAria;
    int32_t FIDZonaTermica = 0;
    TUNIPompaDiCaloreTipoMacchina FTipoMacchina = TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico;
    TUNIPompaDiCaloreModulazione FModulazione = TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneOnOff;
    TUNIPompaDiCaloreFunzionamento FFunzionamento =
        TUNIPompaDiCaloreFunzionamento::uePompaDiCaloreFunzionamentoParallelo;
    double FTbiv = 0, FTcutoffminh = 0, FTcutoffmaxh = 0, FTcutoffminw = 0, FTcutoffmaxw = 0;
    std::shared_ptr<TUNIDoubleCollection> FTf;
    TUNIPompaDiCaloreSorgenteFredda FSorgenteFredda =
        TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaEsterno;
    std::shared_ptr<TUNIPompaDiCaloreMatrix> FData;
    bool FDatiPLRNoti = false;
    std::shared_ptr<TUNIPompaDiCalorePLRCollection> FPLR;
    bool FFattoreDichiarato = false;
    double FCd = 0;
    std::shared_ptr<TUNICRCollection> FCR;
    double FToffh = 20, FCRmin = 0, FWPn = 0;
    bool FMetodoBin = false;
    std::shared_ptr<TUNIBins> FBins;
    double FSPF = 0;
    TUNIServizi FRecuperoServizi;
    // The base's per-service series of renewable energy and recovered heat.
    std::shared_ptr<TUNIServiziDoubleCollection> FQpren, FQrec;
    double FEER1 = 0, FEER2 = 0, FEER3 = 0, FEER4 = 0, FCOPLim = 0, FEERLim = 0, FTwin = 0, FTwout = 0;
    std::shared_ptr<TUNIDoubleCollection> FFC, FEER, Feta1;
    double Feta2 = 0, Feta3 = 0, Feta4 = 0, Feta5 = 0, Feta6 = 0, Feta7 = 0;
    std::shared_ptr<TUNIDoubleCollection> FCdc, Fetamm;
    double Fetams = 0;
};

// --- rating at the kind's rating point (cold side, hot side)

// The capacity (kW) and the COP the performance matrix gives there.
double PotenzaNominalePompaDiCalore(const IUNIPompaDiCalorePtr &HeatPump);
double COPNominalePompaDiCalore(const IUNIPompaDiCalorePtr &HeatPump);
// The nominal COP over the electricity's non-renewable primary factor when
// the heat pump runs on the engine's electricity, else the nominal COP.
double COPPrimarioPompaDiCalore(const IUNIPompaDiCalorePtr &HeatPump);

// The efficiency of the electric system against which an electric heat
// pump's renewable share is judged (SPF x eta above 1,15): the one of the
// engine's general data. The calculation and the prints take it from here.
double EtaSogliaRinnovabile(const IUNIEngine &Engine);

} // namespace kelvo::engine
