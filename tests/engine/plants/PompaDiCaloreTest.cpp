// The heat pump's data: the performance matrix (order, interpolation,
// clamping, the COP from eta), the declared part-load points, the
// capacity-ratio table, the monthly bins, the bilinear table of the cooling
// corrections, the setters and their checks, the eta2 .. eta7 tables, the
// engine file and the copy, and the rating at the kind's rating point.

#include "GeneratoriProva.h"

#include "engine/plants/PompaDiCalore.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using enum TUNIPompaDiCaloreTipo;
using Macchina = TUNIPompaDiCaloreTipoMacchina;

// Zero degrees Celsius in kelvin. The tests rebuild the Carnot COP by hand as (Tc + kK) / (Tc -
// Tf): the sum needs the absolute temperature, while the difference is the same in either scale.
constexpr double kK = 273.15;

// The message of the EUNIException that Azione raises ("" when none).
template <class F>
std::string Messaggio(F &&Azione)
{
    // Only EUNIException is turned into text. An exception of another type escapes and fails the
    // calling test, so "" in a test means that the action ran to its end.
    try {
        Azione();
    } catch (const EUNIException &e) {
        return e.what();
    }
    return "";
}

// Loads Oggetto from the text of an engine file.
void Carica(const IXMLPersistentPtr &Oggetto, const std::string &Testo)
{
    // The document's root element stands for the object itself, whatever its name: the tests below
    // load from a root called x. The object is loaded in place, so passing one that already holds
    // data also tests what loading does to the old data.
    auto doc = ParseDoc(Testo);
    Oggetto->LoadFromXML(doc->EnsureRoot());
}

// A matrix with those axes; cell (r, c) gets Pn = Pn(r, c) and COP = COP(r, c).
std::shared_ptr<TUNIPompaDiCaloreMatrix> Matrice(const std::vector<double> &Tf, const std::vector<double> &Tc,
                                                  const std::vector<std::vector<double>> &Pn,
                                                  const std::vector<std::vector<double>> &COP = {})
{
    // The axes come first, because the cells are addressed by the row and column that the added
    // temperatures create. Nothing is sorted here: rows and columns stay in the order of Tf and
    // Tc, which the test of Ordina relies on.
    auto m = std::make_shared<TUNIPompaDiCaloreMatrix>();
    for (double t : Tf) m->GetTf()->Add(t);
    for (double t : Tc) m->GetTc()->Add(t);
    // Pn needs one row for each Tf and one column for each Tc, as the indexing is unchecked. With
    // an empty axis no cell is visited, so the tests of empty matrices can pass {} for the values.
    for (size_t r = 0; r < Tf.size(); ++r)
        for (size_t c = 0; c < Tc.size(); ++c) {
            m->GetCella(int(r), int(c))->SetPn(Pn[r][c]);
            // Without a COP table the cells keep their initial COP. That is enough for the tests
            // that look at the capacity alone.
            if (!COP.empty()) m->GetCella(int(r), int(c))->SetCOP(COP[r][c]);
        }
    return m;
}

// ---------------------------------------------------------------------------
// Performance matrix

TEST(PompaDiCaloreMatrice, OrdinaMovesTheCellsWithTheirAxes)
{
    // Each cell's capacity names its source and sink temperature.
    auto m = Matrice({7, -7, 2}, {55, 35}, {{755, 735}, {-755, -735}, {255, 235}});
    // Both axes start out of order. After sorting, row 0 must be -7 and column 0 must be 35, and
    // the cell there must be the one built as -735. If only the axes were sorted, it would still
    // hold 755.
    m->Ordina();
    const std::array<double, 3> tf = {-7, 2, 7};
    const std::array<double, 2> tc = {35, 55};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(m->GetTf()->GetItem(r), tf[size_t(r)]);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(m->GetTc()->GetItem(c), tc[size_t(c)]);
            // Rebuilds the capacity from the two temperatures: source 2 and sink 35 give 2 x 100 +
            // 35 = 235, source -7 and sink 55 give -(700 + 55) = -755. A cell that moved along one
            // axis only cannot match.
            const double atteso = (tf[size_t(r)] < 0 ? -1 : 1) * (std::abs(tf[size_t(r)]) * 100 + tc[size_t(c)]);
            EXPECT_EQ(m->GetCella(r, c)->GetPn(), atteso) << r << "," << c;
        }
    }
}

// Each axis is clamped on its own before the interpolation. At (0, 20) the sink goes to 35 while
// the source is still interpolated, giving (8 + 12) / 2 = 10. At the centre (0, 45) the four cells
// weigh the same: (8 + 6 + 12 + 10) / 4 = 9.
TEST(PompaDiCaloreMatrice, CapacityBilinearInsideAndClampedOutside)
{
    auto m = Matrice({-7, 7}, {35, 55}, {{8, 6}, {12, 10}});
    struct Caso {
        double Tf, Tc, Pn;
    } casi[] = {
        {-7, 35, 8},     // a cell
        {0, 35, 10},     // half way along the rows
        {7, 45, 11},     // half way along the columns
        {0, 45, 9},      // the centre
        {-20, 35, 8},    // below the first row: the first row's values
        {20, 55, 10},    // above the last row: the last row's
        {0, 20, 10},     // below the first column
        {-30, 80, 6},    // outside both
    };
    for (const Caso &c : casi) EXPECT_NEAR(m->GetPn(c.Tf, c.Tc), c.Pn, 1e-12) << c.Tf << " " << c.Tc;
}

// GetCOP interpolates eta, the share of the Carnot COP reached, and not the COP itself. The two
// differ between cells, and the case at (0, 35) tells them apart.
TEST(PompaDiCaloreMatrice, CopFromEtaTimesCarnot)
{
    auto m = Matrice({-7, 7}, {35, 55}, {{8, 6}, {12, 10}}, {{2.5, 1.8}, {4.0, 3.0}});
    // GetCOP works on the eta of the cells, so CalcolaEta has to run after the COPs are set and
    // before the first GetCOP. A COP changed later would need it again.
    m->CalcolaEta();
    // eta = (Tc - Tf) COP / (Tc + 273.15), so a cell's own point gives back its COP.
    EXPECT_NEAR(m->GetCella(0, 0)->Geteta(), 42 * 2.5 / (35 + kK), 1e-12);
    EXPECT_NEAR(m->GetCOP(-7, 35), 2.5, 1e-12);
    EXPECT_NEAR(m->GetCOP(7, 55), 3.0, 1e-12);
    // Between cells eta is interpolated, then multiplied by the Carnot COP of the point.
    const double eta = (42 * 2.5 / (35 + kK) + 28 * 4.0 / (35 + kK)) / 2;
    // By numbers: the two etas are 105 / 308.15 and 112 / 308.15, their mean is 108.5 / 308.15,
    // and times the Carnot COP 308.15 / 35 this gives 3.1. Interpolating the COPs 2.5 and 4.0
    // directly would give 3.25.
    EXPECT_NEAR(m->GetCOP(0, 35), eta * (35 + kK) / 35, 1e-12);
    // Outside the declared temperatures the COP is the nearest declared point's.
    const struct {
        // The temperatures must be clamped in the Carnot factor too, not only in the search for
        // eta. At (7, 21) the factor taken on the raw temperatures would be 294.15 / 14 = 21 and
        // the COP about 7.6, where 4.0 is expected from the point (7, 35).
        double Tf, Tc, COP;
    } fuori[] = {
        {-15, 35, 2.5},  // source below the first row
        {20, 55, 3.0},   // above the last
        {7, 21, 4.0},    // sink below the first column, nearly the source's temperature
        {-30, 80, 1.8},  // outside both
        {0, 25, eta * (35 + kK) / 35},
    };
    for (const auto &c : fuori) EXPECT_NEAR(m->GetCOP(c.Tf, c.Tc), c.COP, 1e-12) << c.Tf << " " << c.Tc;
}

// With source and sink equal the Carnot COP divides by zero, so GetCOP returns 0 instead. The
// comparison has a tolerance: a difference of 5e-9 degrees still counts as equal.
TEST(PompaDiCaloreMatrice, CopZeroAtEqualTemperatures)
{
    // Axes that overlap, so that equal temperatures are declared ones.
    auto m = Matrice({10, 30}, {20, 40}, {{8, 6}, {12, 10}}, {{4.0, 2.5}, {9.0, 5.0}});
    // One cell here has its source warmer than its sink (30 against 20), which makes its eta
    // negative. CalcolaEta must accept such a cell, since overlapping axes can't avoid it.
    m->CalcolaEta();
    EXPECT_EQ(m->GetCOP(25, 25), 0);
    EXPECT_EQ(m->GetCOP(20 + 5e-9, 20), 0);
}

// One missing axis is as bad as two: without a row or without a column there is no nearest point
// to clamp to. Both lookups raise the same message, and GetCOP does so even though CalcolaEta was
// not called.
TEST(PompaDiCaloreMatrice, EmptyAxisRaises)
{
    auto vuota = Matrice({}, {}, {});
    auto senzaColonne = Matrice({-7, 7}, {}, {{}, {}});
    auto senzaRighe = Matrice({}, {35}, {});
    for (const auto &m : {vuota, senzaColonne, senzaRighe}) {
        EXPECT_EQ(Messaggio([&] { m->GetPn(0, 35); }), "Nessun dato di ingresso definito");
        EXPECT_EQ(Messaggio([&] { m->GetCOP(0, 35); }), "Nessun dato di ingresso definito");
    }
}

// A single row and a single column leave no interval to interpolate in, so each point is clamped
// to the one cell. The capacity is compared exactly; the COP passes through eta and back, which
// can cost a rounding, hence the tolerance.
TEST(PompaDiCaloreMatrice, OneCellGivesTheSameCapacityAndCopEverywhere)
{
    auto m = Matrice({7}, {35}, {{9}}, {{4}});
    m->CalcolaEta();
    // The last point has source and sink only 2 degrees apart. On unclamped temperatures the
    // Carnot factor would be about 147 and the COP far from 4.
    const std::initializer_list<std::pair<double, double>> punti = {{7, 35}, {-10, 35}, {7, 55}, {15, 45}, {19, 21}};
    for (auto [tf, tc] : punti) {
        EXPECT_EQ(m->GetPn(tf, tc), 9);
        EXPECT_NEAR(m->GetCOP(tf, tc), 4, 1e-12) << tf << " " << tc;
    }
}

TEST(PompaDiCaloreMatrice, EngineFileKeepsAxesAndCells)
{
    auto m = Matrice({-7, 7}, {35}, {{8}, {12}}, {{2.5}, {4}});
    const std::string xml = Xml(m);
    // The text is checked as well as the round trip: if saving and loading changed their element
    // names together, the round trip would still pass while existing engine files could no longer
    // be read.
    EXPECT_NE(xml.find("<data><row><col>"), std::string::npos) << xml;
    auto doc = ParseDoc(xml);
    auto letta = std::make_shared<TUNIPompaDiCaloreMatrix>();
    letta->LoadFromXML(doc->EnsureRoot());
    // Asserted before the cells are read, so that a wrong size stops the test instead of indexing
    // cells that don't exist.
    ASSERT_EQ(letta->GetRowCount(), 2);
    ASSERT_EQ(letta->GetColCount(), 1);
    EXPECT_EQ(letta->GetTf()->GetItem(0), -7);
    EXPECT_EQ(letta->GetCella(1, 0)->GetPn(), 12);
    EXPECT_EQ(letta->GetCella(1, 0)->GetCOP(), 4);
}

// ---------------------------------------------------------------------------
// Declared part-load points

class PompaDiCalorePLR : public ::testing::Test {
protected:
    // The points are added out of order (88, 35, 54, 15) on purpose: Calcola has to sort them. The
    // COP pairs are chosen to give round factors, fp = COP / COP1: 3.8 / 4 = 0.95, 4 / 5 = 0.8, 3
    // / 5 = 0.6.
    void SetUp() override
    {
        plr = std::make_shared<TUNIPompaDiCalorePLRCollection>();
        plr->SetTdes(-10);
        // Tbiv -10 and Pnh 10 give Pdes 10: Ph = PLR / 10; DC 10 makes CR = PLR / 100.
        Punto(88, 3.0, 3.0);
        Punto(35, 4.0, 5.0);
        Punto(54, 3.8, 4.0);
        Punto(15, 3.0, 5.0);
    }
    // Appends a point to the fixture's collection. DC and COP1 are the divisors of the ratio and
    // of the factor, so the tests of invalid data pass 0 for one of them.
    void Punto(double PLR, double COP, double COP1, double DC = 10)
    {
        IUNIPompaDiCalorePLRCollectionItemPtr p = plr->Add();
        p->SetPLR(PLR);
        p->SetCOP(COP);
        p->SetCOP1(COP1);
        p->SetDC(DC);
    }
    std::shared_ptr<TUNIPompaDiCalorePLRCollection> plr;
};

TEST_F(PompaDiCalorePLR, CalcolaGivesRatioAndFactorLargestFirst)
{
    // The design load is Pnh x (Tdes - 16) / (Tbiv - 16), so a bivalent temperature equal to Tdes
    // leaves it at Pnh. Each point then gets CR = PLR / 100 x Pdes / DC: for 88 that is 8.8 / 10 =
    // 0.88.
    plr->Calcola(-10, 10);
    const std::array<double, 4> cr = {0.88, 0.54, 0.35, 0.15};
    const std::array<double, 4> fp = {1.0, 0.95, 0.8, 0.6};
    ASSERT_EQ(plr->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(plr->GetItem(i)->GetCR(), cr[size_t(i)], 1e-12);
        EXPECT_NEAR(plr->GetItem(i)->Getfp(), fp[size_t(i)], 1e-12);
    }
    // A bivalent point above the design one raises the design load.
    plr->Calcola(-2, 10);  // Pdes = 10 x -26 / -18
    // The second call starts again from the declared data, not from the ratios of the first. The
    // design load becomes 14.44 and the ratio about 1.27: a CR above 1 is kept as it is, not cut
    // to full load.
    EXPECT_NEAR(plr->GetItem(0)->GetCR(), 0.88 * 26 / 18, 1e-12);
}

// GetFp reads the CR and fp that Calcola leaves in the points, so Calcola has to come first. The
// ends are settled before any lookup: full load gives 1 and no load gives 0, both with a small
// tolerance.
TEST_F(PompaDiCalorePLR, GetFpInsideAboveAndBelowTheDeclaredRatios)
{
    plr->Calcola(-10, 10);
    // No load is a jump, not the end of a slope: 0.10 still gives the 0.6 of the smallest point,
    // while 5e-9 gives 0. Inside, 0.71 is half way between 0.88 and 0.54, so fp is (1.0 + 0.95) /
    // 2 = 0.975.
    struct Caso {
        double CR, fp;
    } casi[] = {
        {1, 1},  {1.5, 1},   {1 - 5e-9, 1},        // full load and beyond
        {0, 0},  {-0.2, 0},  {5e-9, 0},            // no load
        {0.95, 1.0},                                // above the largest point: its fp
        {0.10, 0.6},                                // below the smallest: its fp
        {0.88, 1.0}, {0.35, 0.8},                   // on a point
        {0.71, 0.975},                              // between 0.88 and 0.54
        {0.25, 0.6 + (0.8 - 0.6) * 0.5},            // between 0.35 and 0.15
    };
    for (const Caso &c : casi) EXPECT_NEAR(plr->GetFp(c.CR), c.fp, 1e-9) << c.CR;
}

TEST(PompaDiCalorePLRVuota, PartLoadWithoutPointsRaises)
{
    auto vuota = std::make_shared<TUNIPompaDiCalorePLRCollection>();
    // Full load and no load need no points, so they are answered even by an empty collection. Only
    // a ratio in between has to look at the points, and raises.
    EXPECT_EQ(vuota->GetFp(1), 1);
    EXPECT_EQ(vuota->GetFp(0), 0);
    EXPECT_EQ(Messaggio([&] { vuota->GetFp(0.5); }), "Nessun dato di ingresso definito");
}

TEST_F(PompaDiCalorePLR, InvalidDataRaiseNamingTheDatum)
{
    // A bivalent temperature of 16 makes the divisor Tbiv - 16 of the design load zero, whatever
    // the points hold.
    EXPECT_NE(Messaggio([&] { plr->Calcola(16, 10); }).find("temperatura bivalente"), std::string::npos);
    Punto(50, 3, 4, 0);
    // The point with DC 0 is the fifth one added, at index 4. The message counts the points from
    // 1, hence "punto 5".
    const std::string dc = Messaggio([&] { plr->Calcola(-10, 10); });
    EXPECT_NE(dc.find("dati a carico parziale non validi"), std::string::npos) << dc;
    EXPECT_NE(dc.find("DC"), std::string::npos) << dc;
    EXPECT_NE(dc.find("punto 5"), std::string::npos) << dc;
    // Removes the point with DC 0 so that the next error can only come from COP1. This relies on
    // the failed Calcola having left that point at index 4.
    plr->Delete(4);
    Punto(50, 3, 0);
    const std::string cop1 = Messaggio([&] { plr->Calcola(-10, 10); });
    EXPECT_NE(cop1.find("COP1"), std::string::npos) << cop1;
}

TEST_F(PompaDiCalorePLR, ErrorNamesTheHeatPumpThatOwnsThePoints)
{
    auto pdc = std::make_shared<TUNIPompaDiCalore>();
    pdc->SetID(12);
    // Setting COP1 alone leaves the rest of the point undeclared, which is enough to make Calcola
    // raise. The collection must then reach its owner for the ID: the test wants the prefix at the
    // very start of the message.
    pdc->GetPLR()->Add()->SetCOP1(3);
    EXPECT_EQ(Messaggio([&] { pdc->GetPLR()->Calcola(-5, 10); }).rfind("Pompa di calore 12: ", 0), 0u);
}

TEST_F(PompaDiCalorePLR, DesignTemperatureKeepsItsDecimalsInTheEngineFile)
{
    plr->SetTdes(-7.5);
    auto doc = ParseDoc(Xml(plr));
    auto letta = std::make_shared<TUNIPompaDiCalorePLRCollection>();
    letta->LoadFromXML(doc->EnsureRoot());
    EXPECT_EQ(letta->GetTdes(), -7.5);
    EXPECT_EQ(letta->GetCount(), 4);
    // The third point as it was added, not the third by size: Calcola has not run here, and
    // neither saving nor loading sorts these points.
    EXPECT_EQ(letta->GetItem(2)->GetPLR(), 54);
    // No attribute reads 0; a collection without points keeps its attribute.
    Carica(letta, "<x><item><PLR>20</PLR></item></x>");
    // The collection held -7.5 before this load, so 0 also shows that the old temperature does not
    // survive when the file has none. Nor does it fall back on the -10 that a new heat pump starts
    // with.
    EXPECT_EQ(letta->GetTdes(), 0);
    auto vuota = std::make_shared<TUNIPompaDiCalorePLRCollection>();
    vuota->SetTdes(-3.25);
    Carica(letta, Xml(vuota));
    EXPECT_EQ(letta->GetTdes(), -3.25);
    EXPECT_EQ(letta->GetCount(), 0);
}

// ---------------------------------------------------------------------------
// Capacity-ratio table

std::shared_ptr<TUNICRCollection> TabellaCR(std::initializer_list<std::array<double, 3>> Righe)
{
    // Each row is {CR, Cd, P}. The points are appended in the order given, without sorting, so a
    // caller that looks values up directly must list them by rising CR.
    auto t = std::make_shared<TUNICRCollection>();
    for (const auto &r : Righe) {
        IUNICRItemPtr i = t->Add();
        i->SetCR(r[0]);
        i->SetCd(r[1]);
        i->SetP(r[2]);
    }
    return t;
}

// Cd and P are two columns over the same ratios. A ratio of 0.375 is half way between 0.25 and
// 0.5, so Cd is 0.85 and P is 2.5; 0.75 is half way between 0.5 and 1.0 and gives 0.95 and 4.
TEST(PompaDiCaloreCR, CdAndPInterpolatedAndClamped)
{
    auto t = TabellaCR({{0.25, 0.8, 2}, {0.5, 0.9, 3}, {1.0, 1.0, 5}});
    struct Caso {
        double CR, Cd, P;
    } casi[] = {
        {0.25, 0.8, 2}, {0.375, 0.85, 2.5}, {0.75, 0.95, 4}, {1.0, 1.0, 5},
        {0.1, 0.8, 2},  // below the first point
        {1.4, 1.0, 5},  // above the last
    };
    for (const Caso &c : casi) {
        EXPECT_NEAR(t->GetCd(c.CR), c.Cd, 1e-12) << c.CR;
        EXPECT_NEAR(t->GetP(c.CR), c.P, 1e-12) << c.CR;
    }
}

TEST(PompaDiCaloreCR, EmptyTableRaises)
{
    auto t = TabellaCR({});
    EXPECT_EQ(Messaggio([&] { t->GetCd(0.5); }), "Nessun dato di ingresso definito");
    EXPECT_EQ(Messaggio([&] { t->GetP(0.5); }), "Nessun dato di ingresso definito");
}

TEST(PompaDiCaloreCR, OrdinaAndLoadingPutThePointsInRisingRatio)
{
    auto t = TabellaCR({{1.0, 1.0, 5}, {0.25, 0.8, 2}, {0.5, 0.9, 3}});
    // The file is written before t is sorted, so it holds the ratios as 1.0, 0.25, 0.5. The rising
    // order found in letta can therefore only come from loading.
    auto letta = std::make_shared<TUNICRCollection>();
    Carica(letta, Xml(t));
    t->Ordina();
    for (const auto &tab : {t, letta}) {
        ASSERT_EQ(tab->GetCount(), 3);
        EXPECT_EQ(tab->GetItem(0)->GetCR(), 0.25);
        EXPECT_EQ(tab->GetItem(1)->GetCd(), 0.9);
        EXPECT_EQ(tab->GetItem(2)->GetP(), 5);
        // The lookup finds its interval in sorted points: 0.75 falls between 0.5 and 1.0, which
        // are neighbours only after the sorting.
        EXPECT_NEAR(tab->GetCd(0.75), 0.95, 1e-12);
    }
}

// ---------------------------------------------------------------------------
// Monthly bins

TEST(PompaDiCaloreBins, BinOfATemperatureIsAtItsOffsetFromT0)
{
    // A month's GetItem takes an outdoor temperature, not a position: the bin is at t - T0. With
    // T0 = -9, asking for -5 gives position -5 + 9 = 4. This holds only if the bins are added one
    // per degree, starting from T0.
    auto mese = std::make_shared<TUNIBinCollection>();
    mese->SetT0(-9);
    for (int t = -9; t <= 3; ++t) mese->Add()->SetTf(t);
    EXPECT_EQ(mese->GetItem(-5)->GetTf(), -5);
    // The same object seen through the base interface counts by position from 0. Code that holds
    // an IUNICollection must therefore pass 4 where code that holds the month passes -5.
    const IUNICollection &perIndice = *mese;
    EXPECT_EQ(AsIntf<IUNIBin>(perIndice.GetItem(4))->GetTf(), -5);
    // The 13 bins cover -9 to 3. One degree outside gives position -1 or 13, and both raise
    // instead of being clamped, unlike the interpolated tables.
    EXPECT_THROW(mese->GetItem(-10), EListError);
    EXPECT_THROW(mese->GetItem(4), EListError);
}

TEST(PompaDiCaloreBins, MonthsSavedByNameWithT0AndCopied)
{
    auto bins = std::make_shared<TUNIBins>();
    bins->GetMese(1)->SetT0(-9);
    bins->GetMese(1)->Add()->Setth(12.5);
    bins->GetMese(1)->Add()->SetCOP(3.2);
    bins->GetMese(12)->SetT0(2);
    bins->GetMese(12)->Add()->SetQrecw(7);
    const std::string xml = Xml(bins);
    EXPECT_NE(xml.find("<gen T0=\"-9\"><bin>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<dic T0=\"2\">"), std::string::npos) << xml;
    // A month without bins writes no element, so loading must take a missing month as empty and
    // not as unchanged.
    EXPECT_EQ(xml.find("<feb"), std::string::npos) << xml;

    auto letti = std::make_shared<TUNIBins>();
    letti->GetMese(2)->Add();  // a month missing from the file is left without bins
    Carica(letti, xml);
    EXPECT_EQ(letti->GetMese(2)->GetCount(), 0);
    EXPECT_EQ(letti->GetMese(1)->GetT0(), -9);
    // January starts at -9, so -8 is its second bin, the one given the COP. T0 has to be restored
    // with the bins, or each temperature would find the wrong one.
    EXPECT_EQ(letti->GetMese(1)->GetItem(-8)->GetCOP(), 3.2);
    EXPECT_EQ(letti->GetMese(12)->GetItem(2)->GetQrecw(), 7);

    auto copia = std::make_shared<TUNIBins>();
    // March has a bin in the target and none in the source. Assign must empty it, or the copy
    // would mix two sets of data.
    copia->GetMese(3)->Add();
    copia->Assign(bins);
    EXPECT_EQ(copia->GetMese(3)->GetCount(), 0);
    EXPECT_EQ(copia->GetMese(1)->GetT0(), -9);
    EXPECT_EQ(copia->GetMese(1)->GetItem(-9)->Getth(), 12.5);
    EXPECT_EQ(copia->GetMese(12)->GetT0(), 2);

    copia->Clear();
    // Clear takes the bins away but keeps the twelve month objects, which are numbered from 1.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(copia->GetMese(m)->GetCount(), 0);
}

// ---------------------------------------------------------------------------
// Bilinear table of the cooling corrections

TEST(PompaDiCaloreInterpolationMatrix, BilinearRowsByYColumnsByX)
{
    // The values are listed row by row, three for each Y. At X 25, Y 7 the column is exact and the
    // row is half way, (2 + 20) / 2 = 11; at X 20, Y 0 the row is clamped to 4 and the columns
    // give (1 + 2) / 2 = 1.5.
    const std::array<double, 2> righe = {4, 10};
    const std::array<double, 3> colonne = {15, 25, 35};
    const std::array<double, 6> valori = {1, 2, 3, 10, 20, 30};
    TInterpolationMatrix m;
    // The argument orders differ: Init takes the rows first and the columns last, while
    // Interpolate takes X, the column value, before Y, the row value.
    m.Init(righe, valori, colonne);
    struct Caso {
        double X, Y, V;
    } casi[] = {
        {15, 4, 1}, {35, 10, 30}, {25, 7, 11}, {30, 4, 2.5},
        {0, 4, 1}, {50, 20, 30}, {20, 0, 1.5},  // clamped at the edges
    };
    for (const Caso &c : casi) EXPECT_NEAR(m.Interpolate(c.X, c.Y), c.V, 1e-12) << c.X << " " << c.Y;
    TInterpolationMatrix vuota;
    EXPECT_EQ(Messaggio([&] { vuota.Interpolate(1, 1); }), "Nessun dato di ingresso definito");
}

// ---------------------------------------------------------------------------
// The heat pump: defaults and setters

TEST(PompaDiCalore, NewHeatPumpDefaults)
{
    // The eta2 .. eta7 factors start at 0 and become 1 only when a kind is set, so a heat pump
    // whose SetTipo was not called has zero factors.
    auto pdc = std::make_shared<TUNIPompaDiCalore>();
    EXPECT_EQ(pdc->GetPLR()->GetTdes(), -10);
    EXPECT_EQ(pdc->GetToffh(), 20);
    EXPECT_EQ(pdc->GetTbiv(), 0);
    EXPECT_EQ(pdc->GetCRmin(), 0);
    for (double e : {pdc->Geteta2(), pdc->Geteta3(), pdc->Geteta4(), pdc->Geteta5(), pdc->Geteta6(), pdc->Geteta7()})
        EXPECT_EQ(e, 0);
    EXPECT_FALSE(pdc->GetFattoreDichiarato());
    for (const IUNIDoubleCollectionPtr &s :
         {pdc->GetTf(), pdc->GetFC(), pdc->GetEER(), pdc->Geteta1(), pdc->GetCdc(), pdc->Getetamm()})
        ASSERT_NE(s, nullptr);
    ASSERT_NE(pdc->GetCR(), nullptr);
    ASSERT_NE(pdc->GetBins()->GetMese(12), nullptr);
    EXPECT_EQ(pdc->GetData()->GetTf()->GetCount(), 0);

    pdc->SetTipo(uePompaDiCaloreAcquaAcqua);
    for (double e : {pdc->Geteta2(), pdc->Geteta3(), pdc->Geteta4(), pdc->Geteta5(), pdc->Geteta6(), pdc->Geteta7()})
        EXPECT_EQ(e, 1);
    // The argument is an index into the table of the current kind, not the factor. Because the
    // tables depend on the kind, SetTipo puts the factors back to 1; the kind must therefore be
    // set before them.
    pdc->Seteta3(4);
    pdc->SetTipo(uePompaDiCaloreAriaAria);
    EXPECT_EQ(pdc->Geteta3(), 1);
}

TEST(PompaDiCalore, SetterChecks)
{
    auto pdc = std::make_shared<TUNIPompaDiCalore>();
    // The range is 0 to 1 with a small tolerance, and a value just outside it is stored as given,
    // not rounded to the limit. The message prints two decimals, so the refused 1.00001 appears as
    // 1.00.
    struct CasoCRmin {
        double V;
        const char *Errore;
    } casi[] = {
        {0, ""}, {1, ""}, {0.35, ""}, {-5e-9, ""}, {1 + 5e-9, ""},
        {-0.1, "Valore -0.10 non valido"}, {1.5, "Valore 1.50 non valido"}, {1.00001, "Valore 1.00 non valido"},
    };
    for (const CasoCRmin &c : casi) {
        // Set again before each case, so that finding 0.2 afterwards proves that the refused value
        // was not stored.
        pdc->SetCRmin(0.2);
        EXPECT_EQ(Messaggio([&] { pdc->SetCRmin(c.V); }), c.Errore) << c.V;
        EXPECT_EQ(pdc->GetCRmin(), *c.Errore ? 0.2 : c.V);
    }

    // Recovery may serve nothing at all, and cooling may appear next to another service, but
    // cooling alone is refused and the previous set stays.
    struct CasoRecupero {
        TUNIServizi S;
        bool Valido;
    } recuperi[] = {
        {{}, true},
        {{ueServizioRiscaldamento}, true},
        {{ueServizioAcquaCalda, ueServizioRaffrescamento}, true},
        {{ueServizioRaffrescamento}, false},
    };
    for (const CasoRecupero &c : recuperi) {
        pdc->SetRecuperoServizi({ueServizioAcquaCalda});
        EXPECT_EQ(Messaggio([&] { pdc->SetRecuperoServizi(c.S); }), c.Valido ? "" : "Valore non valido");
        EXPECT_EQ(pdc->GetRecuperoServizi(), c.Valido ? c.S : TUNIServizi{ueServizioAcquaCalda});
    }

    // Cooling alone is a service set of its own for a heat pump.
    pdc->SetServizi({ueServizioRaffrescamento});
    EXPECT_EQ(pdc->GetServizi(), TUNIServizi{ueServizioRaffrescamento});

    // SetCd has a side effect: it also marks the factor as declared. Code that wants a Cd without
    // that mark must clear FattoreDichiarato after the call, as PompaPiena does below.
    pdc->SetCd(0.9);
    EXPECT_EQ(pdc->GetCd(), 0.9);
    EXPECT_TRUE(pdc->GetFattoreDichiarato());
}

TEST(PompaDiCalore, EtaTablesByKindAndIndex)
{
    // An index has a meaning only together with the kind. Index 4 of eta2 is refused for ground to
    // air but gives 1.03 for air to water. Kinds that have no table for a factor take whatever
    // index and keep 1, as eta6 does for air to air with 99.
    struct Caso {
        TUNIPompaDiCaloreTipo Tipo;
        int Eta;
        int32_t Indice;
        double Valore;  // < 0: the index is outside the table
    } casi[] = {
        // eta2 .. eta4: air-delivery against water-delivery kinds
        {uePompaDiCaloreAriaAria, 2, 3, 0.98},     {uePompaDiCaloreAcquaAria, 2, 2, 0.99},
        {uePompaDiCaloreTerrenoAria, 2, 4, -1},    {uePompaDiCaloreAriaAcqua, 2, 4, 1.03},
        {uePompaDiCaloreTerrenoAcqua, 2, 5, -1},   {uePompaDiCaloreAriaAria, 3, 8, 0.81},
        {uePompaDiCaloreAcquaAcqua, 3, 1, 1.007},  {uePompaDiCaloreAcquaAcqua, 3, 6, -1},
        {uePompaDiCaloreTerrenoAria, 4, 5, 1.03},  {uePompaDiCaloreAriaAcqua, 4, 3, 0.969},
        {uePompaDiCaloreAriaAcqua, 4, -1, -1},
        // eta5 .. eta7: by kind
        {uePompaDiCaloreAriaAria, 5, 6, 1.04},     {uePompaDiCaloreAriaAcqua, 5, 2, 0.96},
        {uePompaDiCaloreAcquaAria, 5, 3, 1.05},    {uePompaDiCaloreTerrenoAria, 5, 4, -1},
        {uePompaDiCaloreTerrenoAcqua, 5, 8, 0.88}, {uePompaDiCaloreAriaAria, 6, 99, 1},
        {uePompaDiCaloreAriaAcqua, 6, 6, 0.801},   {uePompaDiCaloreAcquaAria, 6, 3, 0.961},
        {uePompaDiCaloreAcquaAcqua, 6, 6, -1},     {uePompaDiCaloreAriaAria, 7, 7, 1},
        {uePompaDiCaloreAriaAcqua, 7, -3, 1},      {uePompaDiCaloreTerrenoAria, 7, 3, 0.985},
        {uePompaDiCaloreAcquaAcqua, 7, 1, 0.991},  {uePompaDiCaloreTerrenoAcqua, 7, 4, -1},
    };
    for (const Caso &c : casi) {
        // A new heat pump for each case: SetTipo leaves the factors at 1, so a refused index can
        // be seen to change nothing.
        auto pdc = std::make_shared<TUNIPompaDiCalore>();
        pdc->SetTipo(c.Tipo);
        IUNIPompaDiCalore &i = *pdc;
        auto imposta = [&] {
            switch (c.Eta) {
            case 2: i.Seteta2(c.Indice); break;
            case 3: i.Seteta3(c.Indice); break;
            case 4: i.Seteta4(c.Indice); break;
            case 5: i.Seteta5(c.Indice); break;
            case 6: i.Seteta6(c.Indice); break;
            case 7: i.Seteta7(c.Indice); break;
            }
        };
        auto leggi = [&] {
            const double v[] = {i.Geteta2(), i.Geteta3(), i.Geteta4(), i.Geteta5(), i.Geteta6(), i.Geteta7()};
            // The array starts at eta2, so eta5 is at position 3.
            return v[c.Eta - 2];
        };
        const std::string caso = "Tipo " + std::to_string(int(c.Tipo)) + " eta" + std::to_string(c.Eta) + " [" +
                                 std::to_string(c.Indice) + "]";
        if (c.Valore < 0) {
            EXPECT_EQ(Messaggio(imposta), "Valore " + std::to_string(c.Indice) + " non valido") << caso;
            EXPECT_EQ(leggi(), 1) << caso;
        } else {
            EXPECT_EQ(Messaggio(imposta), "") << caso;
            EXPECT_EQ(leggi(), c.Valore) << caso;
        }
    }
}

TEST(PompaDiCalore, ZoneThroughTheEngine)
{
    // The zone comes from the engine: the heat pump keeps an ID, and GetZonaTermica looks it up.
    // For that reason the pump is made by the engine here and not on its own.
    auto engine = std::make_shared<TEngineGeneratori>();
    auto zona = engine->NuovaZona(3);
    auto pdc = engine->Generatore<TUNIPompaDiCalore>("PompaDiCalore", {ueServizioRiscaldamento});
    EXPECT_EQ(pdc->GetZonaTermica(), nullptr);
    pdc->SetZonaTermica(zona);
    EXPECT_EQ(pdc->GetIDZonaTermica(), 3);
    EXPECT_EQ(ObjectIdentity(pdc->GetZonaTermica()), ObjectIdentity(zona));
    // The engine has zone 3 only. An unknown ID gives a null zone without raising, and the zone
    // found before is not remembered; setting a null zone puts the ID back to 0.
    pdc->SetIDZonaTermica(4);
    EXPECT_EQ(pdc->GetZonaTermica(), nullptr);
    pdc->SetZonaTermica(nullptr);
    EXPECT_EQ(pdc->GetIDZonaTermica(), 0);
}

// ---------------------------------------------------------------------------
// Engine file and copy

// A heat pump with every datum filled.
std::shared_ptr<TUNIPompaDiCalore> PompaPiena(TUNIServizi Servizi, Macchina TipoMacchina, bool DatiPLRNoti)
{
    // The data are filled whatever the three arguments are. The arguments only choose which of
    // them get stored, so an element absent from the file was left out by its condition and not
    // because it had no value.
    auto pdc = std::make_shared<TUNIPompaDiCalore>();
    pdc->SetID(5);
    pdc->SetServizi(Servizi);
    // The kind has to be set before Seteta5 further down, because SetTipo puts the factors back to
    // 1.
    pdc->SetTipo(uePompaDiCaloreAriaAcqua);
    pdc->SetTipoMacchina(TipoMacchina);
    pdc->SetModulazione(TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante);
    pdc->SetFunzionamento(TUNIPompaDiCaloreFunzionamento::uePompaDiCaloreFunzionamentoAlternato);
    pdc->SetSorgenteFredda(TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaTemperaturaVariabile);
    pdc->SetIDZonaTermica(8);
    pdc->SetPnh(12);
    pdc->SetPnc(9);
    pdc->SetTbiv(-4.5);
    pdc->SetTcutoffminh(-15);
    pdc->SetTcutoffmaxh(60);
    pdc->SetTcutoffminw(-10);
    pdc->SetTcutoffmaxw(65);
    pdc->GetTf()->SetValue(2, 11.5);
    pdc->GetData()->GetTf()->Add(-7);
    pdc->GetData()->GetTc()->Add(35);
    pdc->GetData()->GetCella(0, 0)->SetPn(11);
    pdc->GetData()->GetCella(0, 0)->SetCOP(2.9);
    pdc->SetDatiPLRNoti(DatiPLRNoti);
    pdc->GetPLR()->SetTdes(-7.5);
    pdc->GetPLR()->Add()->SetPLR(88);
    pdc->SetCd(0.9);
    // This has to follow SetCd, which would turn the mark on again.
    pdc->SetFattoreDichiarato(false);  // a Cd kept from before, no longer declared
    IUNICRItemPtr cr = pdc->GetCR()->Add();
    cr->SetCR(0.5);
    cr->SetCd(0.95);
    cr->SetP(4);
    pdc->SetToffh(18);
    pdc->SetCRmin(0.3);
    pdc->SetWPn(150);
    pdc->SetRecuperoServizi({ueServizioAcquaCalda});
    Imposta(pdc->GetQpren(), ueServizioRiscaldamento, 1, 321);
    Imposta(pdc->GetQrec(), ueServizioRiscaldamento, 1, 45);
    pdc->SetEER1(3.1);
    pdc->SetEER2(3.4);
    pdc->SetEER3(3.6);
    pdc->SetEER4(3.2);
    pdc->SetCOPLim(3.5);
    pdc->SetEERLim(3.0);
    pdc->SetTwin(28);
    pdc->SetTwout(7);
    pdc->GetFC()->SetValue(7, 0.6);
    pdc->GetEER()->SetValue(7, 3.5);
    pdc->Geteta1()->SetValue(7, 0.97);
    // Index 1 in the air to water table, which is 0.93. The tests read back that factor and not
    // the 1 passed here.
    pdc->Seteta5(1);
    pdc->GetCdc()->SetValue(7, 0.99);
    pdc->Getetamm()->SetValue(7, 3.1);
    return pdc;
}

// Whether the heat pump's own element has a child of that name.
bool HaElemento(const std::string &Xml, const std::string &Nome)
{
    // Looks at the direct children only. A search in the text would also find the PLR inside a
    // declared point when the heat pump itself has no PLR element.
    auto doc = ParseDoc(Xml);
    return FindXMLChild(doc->EnsureRoot(), Nome) != nullptr;
}

std::shared_ptr<TUNIPompaDiCalore> Riletta(const std::string &Xml)
{
    // A new object, so whatever is read back comes from the file or from the defaults, not from
    // the heat pump that was saved.
    auto letta = std::make_shared<TUNIPompaDiCalore>();
    Carica(letta, Xml);
    return letta;
}

TEST(PompaDiCaloreXml, RoundTripOfAFilledHeatPump)
{
    auto pdc = PompaPiena({ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento},
                          Macchina::uePompaDiCaloreCompressioneElettrico, true);
    // All three services on an electric machine with known part-load data, so that the heating,
    // hot water and cooling data are all stored, and the declared points with them.
    auto letta = Riletta(Xml(pdc));
    EXPECT_EQ(letta->GetTipo(), uePompaDiCaloreAriaAcqua);
    EXPECT_EQ(letta->GetModulazione(), TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante);
    EXPECT_EQ(letta->GetFunzionamento(), TUNIPompaDiCaloreFunzionamento::uePompaDiCaloreFunzionamentoAlternato);
    EXPECT_EQ(letta->GetSorgenteFredda(),
              TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaTemperaturaVariabile);
    EXPECT_EQ(letta->GetIDZonaTermica(), 8);
    EXPECT_EQ(letta->GetTbiv(), -4.5);
    EXPECT_EQ(letta->GetTcutoffmaxh(), 60);
    EXPECT_EQ(letta->GetTcutoffminw(), -10);
    EXPECT_EQ(letta->GetTf()->GetValue(2), 11.5);
    EXPECT_EQ(letta->GetData()->GetCella(0, 0)->GetCOP(), 2.9);
    EXPECT_TRUE(letta->GetDatiPLRNoti());
    EXPECT_EQ(letta->GetPLR()->GetTdes(), -7.5);
    EXPECT_EQ(letta->GetPLR()->GetItem(0)->GetPLR(), 88);
    EXPECT_EQ(letta->GetToffh(), 18);
    EXPECT_EQ(letta->GetCRmin(), 0.3);
    EXPECT_EQ(letta->GetWPn(), 150);
    EXPECT_EQ(letta->GetRecuperoServizi(), TUNIServizi{ueServizioAcquaCalda});
    EXPECT_EQ(Valore(letta->GetQpren(), ueServizioRiscaldamento, 1), 321);
    EXPECT_EQ(letta->GetEER3(), 3.6);
    EXPECT_EQ(letta->GetCOPLim(), 3.5);
    EXPECT_EQ(letta->GetTwout(), 7);
    EXPECT_EQ(letta->GetFC()->GetValue(7), 0.6);
    EXPECT_EQ(letta->Getetamm()->GetValue(7), 3.1);
    // The factor survives although loading also has to set the kind, which on its own would leave
    // 1. eta2 was not chosen, so it stays at 1.
    EXPECT_EQ(letta->Geteta5(), 0.93);
    EXPECT_EQ(letta->Geteta2(), 1);
    // Saved again, the file is the same.
    EXPECT_EQ(Xml(letta), Xml(pdc));
}

TEST(PompaDiCaloreXml, StoredConditions)
{
    using M = Macchina;
    const TUNIServizi caldo = {ueServizioRiscaldamento};
    const TUNIServizi acs = {ueServizioAcquaCalda};
    const TUNIServizi tutto = {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento};
    const TUNIServizi freddo = {ueServizioRaffrescamento};
    // Two conditions are crossed here. The services decide on the limits and the cooling data; the
    // machine decides on the part-load data. An electric one stores either the declared points or
    // the Cd with its mark, and the combustion one stores the CR table and Qrec.
    struct Caso {
        TUNIServizi Servizi;
        M TipoMacchina;
        bool DatiPLRNoti;
        std::vector<std::string> Presenti, Assenti;
    } casi[] = {
        {caldo, M::uePompaDiCaloreCompressioneElettrico, true,
         {"Tcutoffminh", "Toffh", "COPLim", "DatiPLRNoti", "PLR", "Qpren"},
         {"Tcutoffminw", "EER1", "EERLim", "Twin", "FC", "eta1", "eta2", "etams", "FattoreDichiarato", "Cd", "CR",
          "Qrec", "Bins", "Pnc"}},
        {acs, M::uePompaDiCaloreCompressioneElettrico, false,
         {"Tcutoffmaxw", "COPLim", "DatiPLRNoti", "FattoreDichiarato", "Cd"},
         {"Tcutoffmaxh", "Toffh", "PLR", "CR", "EER1"}},
        {freddo, M::uePompaDiCaloreCompressioneElettrico, false,
         {"EER1", "EER4", "EERLim", "Twin", "Twout", "FC", "EER", "eta1", "eta7", "Cdc", "etamm", "etams", "Pnc"},
         {"Tcutoffminh", "Tcutoffminw", "Toffh", "COPLim"}},
        {tutto, M::uePompaDiCaloreCompressioneEndotermico, true,
         {"CR", "Qrec"},
         {"DatiPLRNoti", "PLR", "FattoreDichiarato", "Cd"}},
        {tutto, M::uePompaDiCaloreAssorbimento, true,
         {"FattoreDichiarato", "CR"},
         {"DatiPLRNoti", "PLR", "Cd", "Qrec"}},
    };
    for (const Caso &c : casi) {
        // PompaPiena fills the data in the same way for each case, so the differences between the
        // files come from the conditions alone.
        const std::string xml = Xml(PompaPiena(c.Servizi, c.TipoMacchina, c.DatiPLRNoti));
        for (const std::string &n : c.Presenti) EXPECT_TRUE(HaElemento(xml, n)) << n << " in " << xml;
        for (const std::string &n : c.Assenti) EXPECT_FALSE(HaElemento(xml, n)) << n << " in " << xml;
    }
}

TEST(PompaDiCaloreXml, StoredCdDoesNotBecomeDeclaredOnReading)
{
    auto pdc = PompaPiena({ueServizioRiscaldamento}, Macchina::uePompaDiCaloreCompressioneElettrico, false);
    // Reading must not pass the stored Cd off as declared. SetCd turns the mark on, so the false
    // in the file has to prevail over that side effect.
    auto letta = Riletta(Xml(pdc));
    EXPECT_EQ(letta->GetCd(), 0.9);
    EXPECT_FALSE(letta->GetFattoreDichiarato());
}

TEST(PompaDiCaloreXml, BinsKeptOnlyAfterABinCalculation)
{
    auto pdc = std::make_shared<TUNIPompaDiCalore>();
    // The bin is there but MetodoBin was not set, so saving leaves the whole element out.
    pdc->GetBins()->GetMese(1)->Add()->Setth(3);
    EXPECT_FALSE(HaElemento(Xml(pdc), "Bins"));

    auto letta = Riletta("<x><MetodoBin>True</MetodoBin><Bins><mar T0=\"-4\"><bin><th>7</th></bin></mar></Bins></x>");
    EXPECT_TRUE(letta->GetMetodoBin());
    // The month starts at -4, so its first bin answers to -4. Loading has to read MetodoBin as
    // well, or the bins would be lost at the next saving.
    EXPECT_EQ(letta->GetBins()->GetMese(3)->GetItem(-4)->Getth(), 7);
    const std::string xml = Xml(letta);
    // The file that was read had only th. Saving writes t too, with the 0 it has when the file
    // doesn't give it.
    EXPECT_NE(xml.find("<mar T0=\"-4\"><bin><t>0</t><th>7</th>"), std::string::npos) << xml;
}

TEST(PompaDiCaloreXml, AssignCopiesTheDataAndTheTables)
{
    auto pdc = PompaPiena({ueServizioRiscaldamento, ueServizioRaffrescamento},
                          Macchina::uePompaDiCaloreCompressioneEndotermico, false);
    auto copia = std::make_shared<TUNIPompaDiCalore>();
    // Two points in the target against one in the source: a count of 1 after Assign shows that the
    // table is replaced, not extended.
    copia->GetCR()->Add();
    copia->GetCR()->Add();
    copia->Assign(pdc);
    EXPECT_EQ(copia->GetTipoMacchina(), Macchina::uePompaDiCaloreCompressioneEndotermico);
    ASSERT_EQ(copia->GetCR()->GetCount(), 1);
    EXPECT_EQ(copia->GetCR()->GetItem(0)->GetP(), 4);
    EXPECT_EQ(copia->GetData()->GetCella(0, 0)->GetPn(), 11);
    EXPECT_EQ(Valore(copia->GetQrec(), ueServizioRiscaldamento, 1), 45);
    EXPECT_EQ(Valore(copia->GetQpren(), ueServizioRiscaldamento, 1), 321);
    EXPECT_EQ(copia->Geteta5(), 0.93);
    EXPECT_EQ(copia->GetEER2(), 3.4);
    EXPECT_FALSE(copia->GetFattoreDichiarato());

    // The declared points of an electric machine, with their design temperature.
    pdc->SetTipoMacchina(Macchina::uePompaDiCaloreCompressioneElettrico);
    pdc->SetDatiPLRNoti(true);
    copia->Assign(pdc);
    EXPECT_EQ(copia->GetPLR()->GetTdes(), -7.5);
    ASSERT_EQ(copia->GetPLR()->GetCount(), 1);
    EXPECT_EQ(copia->GetPLR()->GetItem(0)->GetPLR(), 88);
}

// ---------------------------------------------------------------------------
// Rating

TEST(PompaDiCaloreNominale, CapacityAndCopAtTheRatingPointOfEachKind)
{
    // Freddo and Caldo are the source and sink temperatures of the rating point, which changes
    // with the kind. None of them is a declared pair of the matrix below, so the rating has to
    // interpolate.
    struct Caso {
        TUNIPompaDiCaloreTipo Tipo;
        double Freddo, Caldo;
    } casi[] = {
        {uePompaDiCaloreAriaAria, 7, 20},    {uePompaDiCaloreAriaAcqua, 7, 35},
        {uePompaDiCaloreAcquaAria, 0, 20},   {uePompaDiCaloreAcquaAcqua, 0, 35},
        {uePompaDiCaloreTerrenoAria, 15, 20}, {uePompaDiCaloreTerrenoAcqua, 10, 35},
    };
    for (const Caso &c : casi) {
        auto pdc = std::make_shared<TUNIPompaDiCalore>();
        pdc->SetTipo(c.Tipo);
        IUNIPompaDiCaloreMatrixPtr m = pdc->GetData();
        // Pn = 10 + Tf / 10 + Tc / 100 is bilinear: the interpolation gives it back exactly.
        const std::array<double, 3> tf = {-5, 5, 20}, tc = {15, 30, 45};
        for (double t : tf) m->GetTf()->Add(t);
        for (double t : tc) m->GetTc()->Add(t);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) {
                m->GetCella(r, k)->SetPn(10 + tf[size_t(r)] / 10 + tc[size_t(k)] / 100);
                // The cell at source 20 and sink 15 gets a negative COP, yet its eta is still 0.5
                // because both signs cancel. No source equals a sink, so nothing divides by zero.
                // For air to water at 7 / 35 the expected COP is 0.5 x 308.15 / 28, about 5.5.
                m->GetCella(r, k)->SetCOP(0.5 * (tc[size_t(k)] + kK) / (tc[size_t(k)] - tf[size_t(r)]));
            }
        // Cells at half the Carnot COP: eta 0.5 everywhere, computed by the rating itself.
        EXPECT_NEAR(PotenzaNominalePompaDiCalore(pdc), 10 + c.Freddo / 10 + c.Caldo / 100, 1e-12);
        EXPECT_NEAR(COPNominalePompaDiCalore(pdc), 0.5 * (c.Caldo + kK) / (c.Caldo - c.Freddo), 1e-12);
    }
}

TEST(PompaDiCaloreNominale, PrimaryCopOnTheEnginesElectricityOnly)
{
    auto engine = std::make_shared<TEngineGeneratori>();
    engine->Elettrica->Setfpnren(1.95);
    auto pdc = engine->Generatore<TUNIPompaDiCalore>("PompaDiCalore", {ueServizioRiscaldamento});
    pdc->SetTipo(uePompaDiCaloreAriaAcqua);
    // A single cell placed at the rating point of air to water, 7 / 35, so the nominal COP is the
    // 3.9 set below.
    pdc->GetData()->GetTf()->Add(7);
    pdc->GetData()->GetTc()->Add(35);
    pdc->GetData()->GetCella(0, 0)->SetCOP(3.9);
    EXPECT_NEAR(COPNominalePompaDiCalore(pdc), 3.9, 1e-12);
    // On the engine's own electricity the COP is divided by the non-renewable primary factor: 3.9
    // / 1.95 = 2. With another carrier this factor is not applied and the COP stays 3.9.
    EXPECT_NEAR(COPPrimarioPompaDiCalore(pdc), 3.9 / 1.95, 1e-12);
    pdc->SetIDCombustibile(7);  // another carrier (unknown to this engine)
    EXPECT_NEAR(COPPrimarioPompaDiCalore(pdc), 3.9, 1e-12);
    // Back to the engine's electricity, because only there is the factor used. With the factor at
    // 0 the division has no result, so an error naming the heat pump is raised.
    pdc->SetIDCombustibile(0);
    engine->Elettrica->Setfpnren(0);
    EXPECT_NE(Messaggio([&] { COPPrimarioPompaDiCalore(pdc); }).find("Pompa di calore 5"), std::string::npos);
}

} // namespace
