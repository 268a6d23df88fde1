#include "engine/plants/PompaDiCalore.h"

#include "engine/plants/PlantsLocali.h"

#include "engine/core/Edifici.h"
#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <locale>

namespace kelvo::engine {

namespace {

constexpr double kZeroAssoluto = 273.15;
const char *const kNessunDato = "Nessun dato di ingresso definito";

// The neighbours of Value in an ascending axis: the first abscissa not below
// it and the one before, both the end one outside the axis.
template <class At>
void Localizza(int Count, At Abscissa, double Value, int &Lo, int &Hi)
{
    if (Count <= 0) throw EUNIException(kNessunDato);
    int i = 0;
    while (i < Count && Abscissa(i) < Value) ++i;
    Lo = std::max(i - 1, 0);
    Hi = std::min(i, Count - 1);
}

// "Pompa di calore <ID>: " for the heat pump that owns Obj (directly or through a collection).
std::string PrefissoPompa(const TXMLPersistent *Obj)
{
    for (IXMLPersistentPtr cur = Obj ? Obj->GetOwner() : nullptr; cur; cur = cur->GetOwner())
        if (auto pdc = Supports<IUNIPompaDiCalore>(cur)) return "Pompa di calore " + std::to_string(pdc->GetID()) + ": ";
    return "Pompa di calore: ";
}

using enum TUNIPompaDiCaloreTipo;

// The index tables of the cooling corrections; an empty table gives 1 whatever the index.
using TTabellaEta = std::vector<double>;

TTabellaEta TabellaEta(int Eta, TUNIPompaDiCaloreTipo Tipo, bool MandataAria)
{
    switch (Eta) {
    case 2: return MandataAria ? TTabellaEta{1.0, 1.0, 0.99, 0.98} : TTabellaEta{1.0, 0.99, 1.0, 1.01, 1.03};
    case 3:
        return MandataAria ? TTabellaEta{1.0, 1.04, 1.0, 0.975, 0.955, 0.94, 0.915, 0.875, 0.81}
                           : TTabellaEta{1.0, 1.007, 1.0, 0.986, 0.974, 0.95};
    case 4: return MandataAria ? TTabellaEta{1.0, 0.96, 0.98, 1.0, 1.02, 1.03} : TTabellaEta{1.0, 0.986, 0.977, 0.969};
    case 5:
        switch (Tipo) {
        case uePompaDiCaloreAriaAria: return {1.0, 0.93, 0.94, 0.97, 1.0, 1.02, 1.04};
        case uePompaDiCaloreAriaAcqua: return {1.0, 0.93, 0.96, 0.98, 1.0, 1.02, 1.03};
        case uePompaDiCaloreAcquaAria:
        case uePompaDiCaloreTerrenoAria: return {1.0, 0.91, 1.0, 1.05};
        case uePompaDiCaloreAcquaAcqua:
        case uePompaDiCaloreTerrenoAcqua: return {1.0, 1.047, 1.021, 1.0, 0.966, 0.956, 0.929, 0.907, 0.88};
        }
        break;
    case 6:
        switch (Tipo) {
        case uePompaDiCaloreAriaAria: return {};
        case uePompaDiCaloreAriaAcqua: return {1.0, 0.974, 0.953, 0.937, 0.908, 0.866, 0.801};
        default: return {1.0, 1.006, 1.0, 0.961, 0.934, 0.907};
        }
    case 7:
        switch (Tipo) {
        case uePompaDiCaloreAriaAria:
        case uePompaDiCaloreAriaAcqua: return {};
        default: return {1.0, 0.991, 0.989, 0.985};
        }
    default: break;
    }
    throw EUNIException("Valore " + std::to_string(int(Tipo)) + " non valido");
}

double ValoreEta(int Eta, TUNIPompaDiCaloreTipo Tipo, bool MandataAria, int32_t Index)
{
    TTabellaEta t = TabellaEta(Eta, Tipo, MandataAria);
    if (t.empty()) return 1;
    if (Index < 0 || size_t(Index) >= t.size()) throw EUNIException("Valore " + std::to_string(Index) + " non valido");
    return t[size_t(Index)];
}

} // namespace

// ---------------------------------------------------------------------------
// Performance matrix

KELVO_PROPERTIES(TUNIPompaDiCaloreMatrixItem)
{
    using T = TUNIPompaDiCaloreMatrixItem;
    P.Add("Pn", &T::FPn);
    P.Add("COP", &T::FCOP);
    P.Add("eta", &T::Feta);
}

KELVO_PROPERTIES(TUNIPompaDiCaloreMatrix)
{
    using T = TUNIPompaDiCaloreMatrix;
    P.Add("Tf", &T::FTf);
    P.Add("Tc", &T::FTc);
}

TUNIPompaDiCaloreMatrix::TUNIPompaDiCaloreMatrix(IXMLPersistent *AOwner)
    : TUNIMatrix(AOwner),
      FTf(std::make_shared<TUNIDoubleList>(this)),
      FTc(std::make_shared<TUNIDoubleList>(this))
{
}

std::shared_ptr<TUNIMatrixItem> TUNIPompaDiCaloreMatrix::CreateItem()
{
    return std::make_shared<TUNIPompaDiCaloreMatrixItem>(this);
}

IUNIPompaDiCaloreMatrixItemPtr TUNIPompaDiCaloreMatrix::GetCella(int Row, int Col)
{
    return AsIntf<IUNIPompaDiCaloreMatrixItem>(GetItem(Row, Col));
}

void TUNIPompaDiCaloreMatrix::Ordina()
{
    EnsureSize();
    // By exchange, so that the cells follow their abscissas.
    const int righe = FTf->GetCount();
    for (int i = 0; i < righe; ++i)
        for (int j = i + 1; j < righe; ++j)
            if (FTf->GetItem(j) < FTf->GetItem(i)) {
                double v = FTf->GetItem(i);
                FTf->SetItem(i, FTf->GetItem(j));
                FTf->SetItem(j, v);
                ExchangeRows(i, j);
            }
    const int colonne = FTc->GetCount();
    for (int i = 0; i < colonne; ++i)
        for (int j = i + 1; j < colonne; ++j)
            if (FTc->GetItem(j) < FTc->GetItem(i)) {
                double v = FTc->GetItem(i);
                FTc->SetItem(i, FTc->GetItem(j));
                FTc->SetItem(j, v);
                ExchangeCols(i, j);
            }
}

void TUNIPompaDiCaloreMatrix::CalcolaEta()
{
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c) {
            IUNIPompaDiCaloreMatrixItemPtr cella = GetCella(r, c);
            const double tf = FTf->GetItem(r), tc = FTc->GetItem(c);
            cella->Seteta((tc - tf) * cella->GetCOP() / (tc + kZeroAssoluto));
        }
}

double TUNIPompaDiCaloreMatrix::Interpola(double Tf, double Tc, double (TUNIPompaDiCaloreMatrixItem::*Valore)() const)
{
    int r1, r2, c1, c2;
    Localizza(FTf->GetCount(), [this](int i) { return FTf->GetItem(i); }, Tf, r1, r2);
    Localizza(FTc->GetCount(), [this](int i) { return FTc->GetItem(i); }, Tc, c1, c2);
    EnsureSize();
    auto v = [&](int r, int c) { return (static_cast<TUNIPompaDiCaloreMatrixItem &>(*Cell(r, c)).*Valore)(); };
    // Along the rows (Tf) at each of the two columns, then along the columns (Tc).
    return BilinearInterpolation(Tc, Tf, v(r2, c2), v(r2, c1), v(r1, c2), v(r1, c1), FTc->GetItem(c2),
                                 FTc->GetItem(c1), FTf->GetItem(r2), FTf->GetItem(r1));
}

double TUNIPompaDiCaloreMatrix::GetPn(double Tf, double Tc)
{
    return Interpola(Tf, Tc, &TUNIPompaDiCaloreMatrixItem::GetPn);
}

namespace {

// A temperature held within the declared ones of an axis (empty: as it is).
double EntroDichiarati(const TUNIDoubleList &Asse, double T)
{
    const int n = Asse.GetCount();
    if (n == 0) return T;
    double lo = Asse.GetItem(0), hi = lo;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, Asse.GetItem(i));
        hi = std::max(hi, Asse.GetItem(i));
    }
    return std::clamp(T, lo, hi);
}

} // namespace

double TUNIPompaDiCaloreMatrix::GetCOP(double Tf, double Tc)
{
    // Outside the declared temperatures the COP is the nearest declared
    // point's: the Carnot factor of temperatures no test reached would
    // grow without bound as source and sink draw together.
    Tf = EntroDichiarati(*FTf, Tf);
    Tc = EntroDichiarati(*FTc, Tc);
    const double eta = Interpola(Tf, Tc, &TUNIPompaDiCaloreMatrixItem::Geteta);
    if (std::fabs(Tc - Tf) <= kEps) return 0;
    return eta * (Tc + kZeroAssoluto) / (Tc - Tf);
}

double TUNIPompaDiCaloreMatrix::GetSorgenteDichiarata(double Tf) const { return EntroDichiarati(*FTf, Tf); }

double TUNIPompaDiCaloreMatrix::GetMandataDichiarata(double Tc) const { return EntroDichiarati(*FTc, Tc); }

// ---------------------------------------------------------------------------
// Declared part-load points

KELVO_PROPERTIES(TUNIPompaDiCalorePLRCollectionItem)
{
    using T = TUNIPompaDiCalorePLRCollectionItem;
    P.Add("Tf", &T::FTf);
    P.Add("DC", &T::FDC);
    P.Add("COP", &T::FCOP);
    P.Add("PLR", &T::FPLR);
    P.Add("COP1", &T::FCOP1);
    P.Add("CR", &T::FCR);
    P.Add("fp", &T::Ffp);
}

KELVO_PROPERTIES(TUNIPompaDiCalorePLRCollection) {}

void TUNIPompaDiCalorePLRCollection::Calcola(double Tbiv, double Pnh)
{
    const std::string errore = PrefissoPompa(this) + "dati a carico parziale non validi: ";
    if (std::fabs(Tbiv - 16) <= kEps)
        throw EUNIException(errore + "la temperatura bivalente non può essere 16 °C");
    FTbiv = Tbiv;
    const double Pdes = Pnh * (FTdes - 16) / (Tbiv - 16);
    for (size_t i = 0; i < Items().size(); ++i) {
        auto &item = static_cast<TUNIPompaDiCalorePLRCollectionItem &>(*Items()[i]);
        const std::string punto = " nel punto " + std::to_string(i + 1);
        if (std::fabs(item.GetDC()) <= kEps) throw EUNIException(errore + "potenza dichiarata (DC) nulla" + punto);
        if (std::fabs(item.GetCOP1()) <= kEps)
            throw EUNIException(errore + "COP a pieno carico (COP1) nullo" + punto);
        const double Ph = item.GetPLR() / 100 * Pdes;
        item.SetCR(Ph / item.GetDC());
        item.Setfp(item.GetCOP() / item.GetCOP1());
    }
    StableSortItems([](const auto &a, const auto &b) {
        return static_cast<const TUNIPompaDiCalorePLRCollectionItem &>(*a).GetCR() >
               static_cast<const TUNIPompaDiCalorePLRCollectionItem &>(*b).GetCR();
    });
}

double TUNIPompaDiCalorePLRCollection::GetFp(double x) const
{
    if (x >= 1 - kEps) return 1;
    if (x <= kEps) return 0;
    const int n = GetCount();
    if (n == 0) throw EUNIException(kNessunDato);
    auto item = [this](int i) -> const TUNIPompaDiCalorePLRCollectionItem & {
        return static_cast<const TUNIPompaDiCalorePLRCollectionItem &>(*Items()[size_t(i)]);
    };
    // The points run by falling CR: the first one not above x and the one before.
    int i = 0;
    while (i < n && !(item(i).GetCR() <= x)) ++i;
    const int lo = std::max(i - 1, 0), hi = std::min(i, n - 1);
    return LinearInterpolation(x, item(hi).Getfp(), item(lo).Getfp(), item(hi).GetCR(), item(lo).GetCR());
}

void TUNIPompaDiCalorePLRCollection::SaveToXML(const IXMLNodePtr &Node)
{
    // The design temperature stays with the element even without points.
    for (const auto &item : Items()) {
        TPersistentClass::CheckDeclared(*item);
        IXMLNodePtr el = AppendXMLChild(Node, item->GetItemName());
        if (item->GetID() != 0) SetXMLAttribute(el, "id", std::to_string(item->GetID()));
        item->SaveToXML(el);
    }
    SetXMLAttribute(Node, "Tdes", XMLFloatToText(FTdes));
}

void TUNIPompaDiCalorePLRCollection::WriteXML(TXMLTextWriter &Writer)
{
    // The tree takes the attribute after the points, into the start tag: the same bytes.
    Writer.Attribute("Tdes", XMLFloatToText(FTdes));
    for (const auto &item : Items()) {
        TPersistentClass::CheckDeclared(*item);
        WriteXMLItem(Writer, item->GetItemName(), item->GetID(), *item);
    }
}

void TUNIPompaDiCalorePLRCollection::ReadXML(TXMLStreamReader &Reader)
{
    std::string tdes;
    const bool hasTdes = Reader.Attribute("Tdes", tdes);  // read on the element, taken after its points
    TUNICollection::ReadXML(Reader);
    FTdes = hasTdes ? XMLTextAsFloat("Tdes", tdes) : 0;
}

void TUNIPompaDiCalorePLRCollection::Assign(const IInterfacePtr &Source)
{
    TUNICollection::Assign(Source);
    if (auto src = Supports<IUNIPompaDiCalorePLRCollection>(Source)) FTdes = src->GetTdes();
}

// ---------------------------------------------------------------------------
// Capacity-ratio table

KELVO_PROPERTIES(TUNICRItem)
{
    using T = TUNICRItem;
    P.Add("CR", &T::FCR);
    P.Add("Cd", &T::FCd);
    P.Add("P", &T::FP);
}

KELVO_PROPERTIES(TUNICRCollection) {}

double TUNICRCollection::Interpola(double x, double (TUNICRItem::*Valore)() const) const
{
    auto item = [this](int i) -> const TUNICRItem & { return static_cast<const TUNICRItem &>(*Items()[size_t(i)]); };
    int lo, hi;
    Localizza(GetCount(), [&](int i) { return item(i).GetCR(); }, x, lo, hi);
    return LinearInterpolation(x, (item(hi).*Valore)(), (item(lo).*Valore)(), item(hi).GetCR(), item(lo).GetCR());
}

double TUNICRCollection::GetCd(double CR) const { return Interpola(CR, &TUNICRItem::GetCd); }

double TUNICRCollection::GetP(double CR) const { return Interpola(CR, &TUNICRItem::GetP); }

void TUNICRCollection::Ordina()
{
    StableSortItems([](const auto &a, const auto &b) {
        return static_cast<const TUNICRItem &>(*a).GetCR() < static_cast<const TUNICRItem &>(*b).GetCR();
    });
}

void TUNICRCollection::ReadXML(TXMLStreamReader &Reader)
{
    TUNICollection::ReadXML(Reader);
    // The look-up takes the points in rising CR; a table stored in another
    // order means the same points.
    Ordina();
}

// ---------------------------------------------------------------------------
// Monthly bins

KELVO_PROPERTIES(TUNIBin)
{
    using T = TUNIBin;
    P.Add("t", &T::Ft);
    P.Add("th", &T::Fth);
    P.Add("tw", &T::Ftw);
    P.Add("Tf", &T::FTf);
    P.Add("Tch", &T::FTch);
    P.Add("Tcw", &T::FTcw);
    P.Add("Pmaxh", &T::FPmaxh);
    P.Add("Pmaxw", &T::FPmaxw);
    P.Add("Qgnouth", &T::FQgnouth);
    P.Add("Qgnoutw", &T::FQgnoutw);
    P.Add("GH", &T::FGH);
    P.Add("CR", &T::FCR);
    P.Add("COPnh", &T::FCOPnh);
    P.Add("COPnw", &T::FCOPnw);
    P.Add("COP", &T::FCOP);
    P.Add("Qgninh", &T::FQgninh);
    P.Add("Qgninw", &T::FQgninw);
    P.Add("Prech", &T::FPrech);
    P.Add("Precw", &T::FPrecw);
    P.Add("Qrech", &T::FQrech);
    P.Add("Qrecw", &T::FQrecw);
}

KELVO_PROPERTIES(TUNIBinCollection) {}

IUNIBinPtr TUNIBinCollection::GetItem(int T) const
{
    const int64_t indice = int64_t(T) - FT0;
    if (indice < 0 || indice >= int64_t(Items().size())) throw EListError::IndexOutOfBounds(int(indice));
    return AsIntf<IUNIBin>(Items()[size_t(indice)]);
}

void TUNIBinCollection::SaveToXML(const IXMLNodePtr &Node)
{
    TUNICollection::SaveToXML(Node);  // removes the element of an empty month
    if (!Items().empty()) SetXMLAttribute(Node, "T0", std::to_string(FT0));
}

void TUNIBinCollection::WriteXML(TXMLTextWriter &Writer)
{
    if (!Items().empty()) Writer.Attribute("T0", std::to_string(FT0));
    TUNICollection::WriteXML(Writer);  // drops the element of an empty month
}

void TUNIBinCollection::ReadXML(TXMLStreamReader &Reader)
{
    std::string t0;
    const bool hasT0 = Reader.Attribute("T0", t0);  // read on the element, taken after the bins
    TUNICollection::ReadXML(Reader);
    FT0 = hasT0 ? XMLTextAsInteger("T0", t0) : 0;
}

void TUNIBinCollection::Assign(const IInterfacePtr &Source)
{
    TUNICollection::Assign(Source);
    if (auto src = Supports<IUNIBinCollection>(Source)) FT0 = src->GetT0();
}

KELVO_PROPERTIES(TUNIBins) {}

TUNIBins::TUNIBins(IXMLPersistent *AOwner) : TXMLPersistent(AOwner)
{
    for (int m = 1; m <= 12; ++m) FMesi[m] = std::make_shared<TUNIBinCollection>(this);
}

void TUNIBins::Clear()
{
    for (int m = 1; m <= 12; ++m) FMesi[m]->Clear();
}

void TUNIBins::SaveToXML(const IXMLNodePtr &Node)
{
    for (int m = 1; m <= 12; ++m) FMesi[m]->SaveToXML(AppendXMLChild(Node, XMLMonthName(m)));
}

void TUNIBins::WriteXML(TXMLTextWriter &Writer)
{
    for (int m = 1; m <= 12; ++m) WriteXMLElement(Writer, XMLMonthName(m), *FMesi[m]);
}

void TUNIBins::ReadXML(TXMLStreamReader &Reader)
{
    for (int m = 1; m <= 12; ++m) FMesi[m]->Clear();
    std::array<bool, 13> seen{};
    TXMLChildren children(Reader);
    while (children.Next())
        for (int m = 1; m <= 12; ++m)
            if (Reader.Is(XMLMonthName(m))) {
                if (!seen[size_t(m)]) FMesi[m]->ReadXML(Reader);
                seen[size_t(m)] = true;
                break;
            }
}

void TUNIBins::Assign(const IInterfacePtr &Source)
{
    auto src = Supports<IUNIBins>(Source);
    if (!src || ObjectIdentity(Source) == dynamic_cast<const void *>(this)) return;
    for (int m = 1; m <= 12; ++m) {
        FMesi[m]->Clear();
        FMesi[m]->Assign(src->GetMese(m));
    }
}

// ---------------------------------------------------------------------------
// Bilinear table

void TInterpolationMatrix::Init(std::span<const double> ARows, std::span<const double> AValues,
                                std::span<const double> ACols)
{
    Rows.assign(ARows.begin(), ARows.end());
    Values.assign(AValues.begin(), AValues.end());
    Cols.assign(ACols.begin(), ACols.end());
}

double TInterpolationMatrix::Interpolate(double X, double Y) const
{
    int r1, r2, c1, c2;
    Localizza(int(Rows.size()), [this](int i) { return Rows[size_t(i)]; }, Y, r1, r2);
    Localizza(int(Cols.size()), [this](int i) { return Cols[size_t(i)]; }, X, c1, c2);
    Assert(Values.size() >= Rows.size() * Cols.size(), "UNIEngine.Generatori.PompaDiCalore",
           "TInterpolationMatrix size");
    const size_t nc = Cols.size();
    auto v = [&](int r, int c) { return Values[size_t(r) * nc + size_t(c)]; };
    return BilinearInterpolation(Y, X, v(r2, c2), v(r1, c2), v(r2, c1), v(r1, c1), Rows[size_t(r2)],
                                 Rows[size_t(r1)], Cols[size_t(c2)], Cols[size_t(c1)]);
}

// ---------------------------------------------------------------------------
// The heat pump

KELVO_PROPERTIES(TUNIPompaDiCalore)
{
    using T = TUNIPompaDiCalore;
    // Its renewable energy is kept with it; the recovered heat of an engine-driven machine too.
    P.Redeclare("Qpren").Stored(true);
    P.Redeclare("Qrec").Stored(&T::IsEndotermica);
    P.Add("Tipo", &T::GetTipo, &T::SetTipo);
    P.Add("IDZonaTermica", &T::FIDZonaTermica);
    P.Add("TipoMacchina", &T::FTipoMacchina);
    P.Add("Modulazione", &T::FModulazione);
    P.Add("Funzionamento", &T::FFunzionamento);
    P.Add("Tbiv", &T::FTbiv);
    P.Add("Tcutoffminh", &T::FTcutoffminh).Stored(&T::IsRiscaldamento);
    P.Add("Tcutoffmaxh", &T::FTcutoffmaxh).Stored(&T::IsRiscaldamento);
    P.Add("Tcutoffminw", &T::FTcutoffminw).Stored(&T::IsAcquaCalda);
    P.Add("Tcutoffmaxw", &T::FTcutoffmaxw).Stored(&T::IsAcquaCalda);
    P.Add("Tf", &T::FTf);
    P.Add("SorgenteFredda", &T::FSorgenteFredda);
    P.Add("Data", &T::FData);
    P.Add("DatiPLRNoti", &T::FDatiPLRNoti).Stored(&T::IsDatiPLRNotiSalvato);
    P.Add("PLR", &T::FPLR).Stored(&T::IsPLRSalvato);
    P.Add("FattoreDichiarato", &T::FFattoreDichiarato).Stored(&T::IsFattoreDichiaratoSalvato);
    // The field, not SetCd: reading a stored Cd must not make it declared.
    P.Add("Cd", &T::FCd).Stored(&T::IsCdSalvato);
    P.Add("CR", &T::FCR).Stored(&T::IsCRSalvato);
    P.Add("Toffh", &T::FToffh).Stored(&T::IsRiscaldamento);
    P.Add("CRmin", &T::GetCRmin, &T::SetCRmin);
    P.Add("WPn", &T::FWPn);
    P.Add("MetodoBin", &T::FMetodoBin);
    P.Add("Bins", &T::FBins).Stored(&T::IsBinsSalvati);
    P.Add("SPF", &T::FSPF);
    P.Add("RecuperoServizi", &T::GetRecuperoServizi, &T::SetRecuperoServizi);
    P.Add("EER1", &T::FEER1).Stored(&T::IsRaffrescamento);
    P.Add("EER2", &T::FEER2).Stored(&T::IsRaffrescamento);
    P.Add("EER3", &T::FEER3).Stored(&T::IsRaffrescamento);
    P.Add("EER4", &T::FEER4).Stored(&T::IsRaffrescamento);
    P.Add("COPLim", &T::FCOPLim).Stored(&T::IsRiscaldamentoOAcquaCalda);
    P.Add("EERLim", &T::FEERLim).Stored(&T::IsRaffrescamento);
    P.Add("Twin", &T::FTwin).Stored(&T::IsRaffrescamento);
    P.Add("Twout", &T::FTwout).Stored(&T::IsRaffrescamento);
    P.Add("FC", &T::FFC).Stored(&T::IsRaffrescamento);
    P.Add("EER", &T::FEER).Stored(&T::IsRaffrescamento);
    P.Add("eta1", &T::Feta1).Stored(&T::IsRaffrescamento);
    P.Add("eta2", &T::Feta2).Stored(&T::IsRaffrescamento);
    P.Add("eta3", &T::Feta3).Stored(&T::IsRaffrescamento);
    P.Add("eta4", &T::Feta4).Stored(&T::IsRaffrescamento);
    P.Add("eta5", &T::Feta5).Stored(&T::IsRaffrescamento);
    P.Add("eta6", &T::Feta6).Stored(&T::IsRaffrescamento);
    P.Add("eta7", &T::Feta7).Stored(&T::IsRaffrescamento);
    P.Add("Cdc", &T::FCdc).Stored(&T::IsRaffrescamento);
    P.Add("etamm", &T::Fetamm).Stored(&T::IsRaffrescamento);
    P.Add("etams", &T::Fetams).Stored(&T::IsRaffrescamento);
}

TUNIPompaDiCalore::TUNIPompaDiCalore(IXMLPersistent *ACollection)
    : TUNIGeneratore(ACollection),
      FTf(std::make_shared<TUNIDoubleCollection>(this)),
      FData(std::make_shared<TUNIPompaDiCaloreMatrix>(this)),
      FPLR(std::make_shared<TUNIPompaDiCalorePLRCollection>(this)),
      FCR(std::make_shared<TUNICRCollection>(this)),
      FBins(std::make_shared<TUNIBins>(this)),
      FQpren(std::dynamic_pointer_cast<TUNIServiziDoubleCollection>(TUNIGeneratore::GetQpren())),
      FQrec(std::dynamic_pointer_cast<TUNIServiziDoubleCollection>(TUNIGeneratore::GetQrec())),
      FFC(std::make_shared<TUNIDoubleCollection>(this)),
      FEER(std::make_shared<TUNIDoubleCollection>(this)),
      Feta1(std::make_shared<TUNIDoubleCollection>(this)),
      FCdc(std::make_shared<TUNIDoubleCollection>(this)),
      Fetamm(std::make_shared<TUNIDoubleCollection>(this))
{
    FPLR->SetTdes(-10);
}

bool TUNIPompaDiCalore::IsMandataAria() const
{
    return FTipo == uePompaDiCaloreAriaAria || FTipo == uePompaDiCaloreAcquaAria || FTipo == uePompaDiCaloreTerrenoAria;
}

bool TUNIPompaDiCalore::IsSorgenteAria() const
{
    return FTipo == uePompaDiCaloreAriaAria || FTipo == uePompaDiCaloreAriaAcqua;
}

bool TUNIPompaDiCalore::IsDatiPLRNotiSalvato() const
{
    return IsElettrica() &&
           (FTipo == uePompaDiCaloreAriaAria || FTipo == uePompaDiCaloreAriaAcqua || FTipo == uePompaDiCaloreAcquaAcqua);
}

void TUNIPompaDiCalore::SetTipo(TUNIPompaDiCaloreTipo Value)
{
    FTipo = Value;
    Feta2 = Feta3 = Feta4 = Feta5 = Feta6 = Feta7 = 1;
}

IUNIZonaTermicaPtr TUNIPompaDiCalore::GetZonaTermica() const
{
    if (FIDZonaTermica == 0) return nullptr;
    IUNIEnginePtr engine = GetEngine();
    return engine ? engine->FindZonaTermica(FIDZonaTermica) : nullptr;
}

void TUNIPompaDiCalore::SetZonaTermica(const IUNIZonaTermicaPtr &Value)
{
    FIDZonaTermica = Value ? Value->GetID() : 0;
}

void TUNIPompaDiCalore::SetCd(double Value)
{
    FCd = Value;
    FFattoreDichiarato = true;
}

void TUNIPompaDiCalore::SetCRmin(double Value)
{
    if (!(Value >= -kEps && Value <= 1 + kEps)) throw EUNIException("Valore " + DueDecimali(Value) + " non valido");
    FCRmin = Value;
}

void TUNIPompaDiCalore::SetRecuperoServizi(TUNIServizi Value)
{
    if (!Value.Empty() && !Value.Contains(TUNIServizio::ueServizioRiscaldamento) &&
        !Value.Contains(TUNIServizio::ueServizioAcquaCalda))
        throw EUNIException("Valore non valido");
    FRecuperoServizi = Value;
}

void TUNIPompaDiCalore::Seteta2(int32_t Index) { Feta2 = ValoreEta(2, FTipo, IsMandataAria(), Index); }
void TUNIPompaDiCalore::Seteta3(int32_t Index) { Feta3 = ValoreEta(3, FTipo, IsMandataAria(), Index); }
void TUNIPompaDiCalore::Seteta4(int32_t Index) { Feta4 = ValoreEta(4, FTipo, IsMandataAria(), Index); }
void TUNIPompaDiCalore::Seteta5(int32_t Index) { Feta5 = ValoreEta(5, FTipo, IsMandataAria(), Index); }
void TUNIPompaDiCalore::Seteta6(int32_t Index) { Feta6 = ValoreEta(6, FTipo, IsMandataAria(), Index); }
void TUNIPompaDiCalore::Seteta7(int32_t Index) { Feta7 = ValoreEta(7, FTipo, IsMandataAria(), Index); }

// ---------------------------------------------------------------------------
// Rating

namespace {

struct TPuntoNominale {
    double Freddo, Caldo;
};

TPuntoNominale PuntoNominale(TUNIPompaDiCaloreTipo Tipo)
{
    switch (Tipo) {
    case uePompaDiCaloreAriaAria: return {7, 20};
    case uePompaDiCaloreAriaAcqua: return {7, 35};
    case uePompaDiCaloreAcquaAria: return {0, 20};
    case uePompaDiCaloreAcquaAcqua: return {0, 35};
    case uePompaDiCaloreTerrenoAria: return {15, 20};
    case uePompaDiCaloreTerrenoAcqua: return {10, 35};
    }
    throw EUNIException("Valore " + std::to_string(int(Tipo)) + " non valido");
}

} // namespace

double PotenzaNominalePompaDiCalore(const IUNIPompaDiCalorePtr &HeatPump)
{
    Assert(HeatPump != nullptr, "UNIEngine.Generatori.PompaDiCalore", "PotenzaNominalePompaDiCalore");
    const TPuntoNominale p = PuntoNominale(HeatPump->GetTipo());
    return HeatPump->GetData()->GetPn(p.Freddo, p.Caldo);
}

double COPNominalePompaDiCalore(const IUNIPompaDiCalorePtr &HeatPump)
{
    Assert(HeatPump != nullptr, "UNIEngine.Generatori.PompaDiCalore", "COPNominalePompaDiCalore");
    const TPuntoNominale p = PuntoNominale(HeatPump->GetTipo());
    IUNIPompaDiCaloreMatrixPtr data = HeatPump->GetData();
    // eta follows from the cells' COP; a matrix just filled has not computed it yet.
    data->CalcolaEta();
    return data->GetCOP(p.Freddo, p.Caldo);
}

double COPPrimarioPompaDiCalore(const IUNIPompaDiCalorePtr &HeatPump)
{
    const double cop = COPNominalePompaDiCalore(HeatPump);
    IUNIEnginePtr engine = HeatPump->GetEngine();
    IUNICombustibilePtr elettrica = engine ? engine->GetEnergiaElettrica() : nullptr;
    IUNICombustibilePtr vettore = HeatPump->GetCombustibile();
    if (!elettrica || ObjectIdentity(vettore) != ObjectIdentity(elettrica)) return cop;
    const double fpnren = elettrica->Getfpnren();
    if (std::fabs(fpnren) <= kEps)
        throw EUNIException("Pompa di calore " + std::to_string(HeatPump->GetID()) +
                            ": il fattore di energia primaria non rinnovabile dell'energia elettrica è nullo");
    return cop / fpnren;
}

} // namespace kelvo::engine
