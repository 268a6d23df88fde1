// The dated table of legal thresholds: the value on each side of every
// date a law changes, the periods the data check compares, and rows a
// newcomer could get wrong (overlaps, gaps in a law's reference).

#include "engine/rules/SoglieNormative.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kelvo;
using namespace kelvo::engine;

namespace soglie_test {

using S = TSoglia;

// Day numbers.
constexpr TDateTime k20090624 = 39988, k20090625 = 39989, k20120530 = 41059, k20120531 = 41060, k20131231 = 41639, k20140101 = 41640,
                    k20150930 = 42277, k20151001 = 42278, k20161231 = 42735, k20170101 = 42736,
                    k20171231 = 43100, k20180101 = 43101, k20181231 = 43465, k20190101 = 43466,
                    k20201231 = 44196, k20210101 = 44197, k20220612 = 44724, k20220613 = 44725,
                    k20230301 = 44986, k20260115 = 46037;

// Both serve as the Caso argument of a lookup; a 0 there asks for the row without such a
// condition.
constexpr int kPub = kSogliaPubblico, kRist = kSogliaRistrutturazione;
// An exact floating-point comparison with this mark is sound, because the tables hold this very
// constant. No row whose real value is -1 could be listed beside it.
constexpr double kNessuna = -1;  // no row in force

// Looks up each row of the table by threshold, date and case, and compares the number found. Most
// changes come as a pair of days, the last of the old value and the first of the new one, so a
// start date off by one fails one of the two.
TEST(SoglieNormative, EachValueChangesOnTheDayItsLawSays)
{
    // With ULimiteParete in case 'E', day 44196 must give 0.30 and day 44197 must give 0.28. A
    // threshold that starts from nothing is shown the same way: RegoleDM2015 has no row on 42277
    // and the value 1 on 42278.
    const struct {
        S Soglia;
        // What this number says depends on the threshold: a flag such as kPub, a letter held as
        // its character code, or the pair of a number and a letter that CasoHT packs into one int.
        // It must be built the same way as in the rule table.
        int Caso;
        TDateTime Data;
        double Valore;
    } casi[] = {
        {S::RegoleDM2015, 0, k20150930, kNessuna},
        {S::RegoleDM2015, 0, k20151001, 1},
        {S::ObbligoNZEB, kPub, k20181231, kNessuna},
        {S::ObbligoNZEB, kPub, k20190101, 1},
        {S::ObbligoNZEB, 0, k20201231, kNessuna},
        {S::ObbligoNZEB, 0, k20210101, 1},
        {S::ULimiteParete, 'E', k20150930, kNessuna},
        {S::ULimiteParete, 'E', k20151001, 0.30},
        {S::ULimiteParete, 'E', k20201231, 0.30},
        {S::ULimiteParete, 'E', k20210101, 0.28},
        {S::ULimiteFinestra, 'E', k20201231, 1.90},
        {S::ULimiteFinestra, 'E', k20210101, 1.40},
        {S::ULimiteCopertura, 'F', k20210101, 0.22},
        {S::ULimitePavimento, 'C', k20201231, 0.42},
        {S::QuotaFER, 0, k20120530, kNessuna},
        {S::QuotaFER, 0, k20120531, 20},
        {S::QuotaFER, 0, k20131231, 20},
        {S::QuotaFER, 0, k20140101, 35},
        {S::QuotaFER, 0, k20171231, 35},
        {S::QuotaFER, 0, k20180101, 50},
        {S::QuotaFER, 0, k20220612, 50},
        {S::QuotaFER, 0, k20220613, 60},
        {S::QuotaFER, kPub, k20220612, 55},
        {S::QuotaFER, kPub, k20220613, 65},
        {S::QuotaFERACS, 0, k20120530, 50},
        {S::QuotaFERACS, 0, k20220612, 50},
        {S::QuotaFERACS, 0, k20220613, 60},
        {S::QuotaFERACS, kPub, k20220612, 55},
        {S::QuotaFERACS, kPub, k20220613, 65},
        {S::CoefficienteKFV, 0, k20120530, kNessuna},
        {S::CoefficienteKFV, 0, k20120531, 80},
        {S::CoefficienteKFV, 0, k20131231, 80},
        {S::CoefficienteKFV, 0, k20140101, 65},
        {S::CoefficienteKFV, 0, k20161231, 65},
        {S::CoefficienteKFV, 0, k20170101, 50},
        {S::CoefficienteKFV, 0, k20220612, 50},
        {S::CoefficienteKFV, 0, k20220613, 20},
        {S::CoefficienteKFV, kRist, k20220612, 50},
        {S::CoefficienteKFV, kRist, k20220613, 40},
        {S::FattorePubbliciFV, 0, k20220613, 1.1},
        {S::ValiditaAPE, 0, k20260115, 10},
        {S::GglshMassimo, 0, k20150930, kNessuna},
        {S::GglshMassimo, 0, k20151001, 0.35},
        {S::HTMassimo, CasoHT(0, 'E'), k20150930, kNessuna},
        {S::HTMassimo, CasoHT(0, 'E'), k20151001, 0.50},
        {S::HTMassimo, CasoHT(1, 'A'), k20151001, 0.63},
        {S::HTMassimo, CasoHT(2, 'F'), k20260115, 0.70},
        {S::HTMassimo, CasoHT(3, 'E'), k20151001, 0.65},
        {S::AsolestMassimo, kSogliaResidenziale, k20150930, kNessuna},
        {S::AsolestMassimo, kSogliaResidenziale, k20151001, 0.030},
        {S::AsolestMassimo, 0, k20260115, 0.040},
        {S::RiflettanzaCopertura, kSogliaCoperturaPiana, k20150930, kNessuna},
        {S::RiflettanzaCopertura, kSogliaCoperturaPiana, k20151001, 0.65},
        {S::RiflettanzaCopertura, 0, k20150930, kNessuna},
        {S::RiflettanzaCopertura, 0, k20151001, 0.30},
        {S::IrradianzaVerificaEstiva, 0, k20090624, 290},
        {S::IrradianzaVerificaEstiva, 0, k20090625, 290},
        {S::IrradianzaVerificaEstiva, 0, k20150930, 290},
        {S::IrradianzaVerificaEstiva, 0, k20151001, 290},
    };
    for (const auto &caso : casi) {
        // The case is printed as a number, so a failure in case 'E' shows 69.
        SCOPED_TRACE(std::to_string(int(caso.Soglia)) + " case " + std::to_string(caso.Caso) + " on " +
                     DateTimeToStr(caso.Data));
        // The date comes before the case here, the reverse of the order in the table above.
        const TSogliaNormativa *r = SogliaNormativa(caso.Soglia, caso.Data, caso.Caso);
        // A day without a row must give a null pointer, not a row with a zero or a default value.
        if (caso.Valore == kNessuna) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        // Guards the dereference below. A failure here leaves the test at once, so later rows of
        // the table stay unchecked in that run.
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->Valore, caso.Valore, 1e-12);
    }
    // A time of day inside the last day still falls in it.
    EXPECT_EQ(ValoreSoglia(S::QuotaFER, k20220612 + 0.75), 50);
}

// Compares every row with every later one. The lookup returns a single row, so two rows in force
// on one day for the same threshold and case would make the answer depend on their order.
TEST(SoglieNormative, RowsOfOneThresholdNeverOverlapAndNameTheirLaw)
{
    const auto righe = SoglieNormative();
    for (size_t i = 0; i < righe.size(); ++i) {
        const TSogliaNormativa &a = righe[i];
        SCOPED_TRACE(i);
        // Both ends belong to the period, so a row in force for one day, with equal ends, is
        // valid.
        EXPECT_LE(a.Dal, a.Al);
        EXPECT_FALSE(std::string(a.Legge).empty());
        EXPECT_FALSE(std::string(a.Articolo).empty());
        EXPECT_TRUE(std::isfinite(a.Valore));
        // Starting after i compares each pair once and keeps a row from being compared with
        // itself.
        for (size_t j = i + 1; j < righe.size(); ++j) {
            const TSogliaNormativa &b = righe[j];
            // Periods may overlap freely between different thresholds or cases: the limits for 'E'
            // and 'F' run side by side.
            if (a.Soglia == b.Soglia && a.Caso == b.Caso) {
                // The comparison is strict because both ends are inclusive: a row ending on 44724
                // and another starting on 44725 pass, while two that share day 44724 fail. A gap
                // between rows is allowed.
                EXPECT_TRUE(a.Al < b.Dal || b.Al < a.Dal) << j;
            }
        }
    }
}

// Compares the whole reference, law and article together, on both sides of each change of law.
TEST(SoglieNormative, TheRenewableObligationsNameTheLawOfTheDay)
{
    // On day 41059 there is no QuotaFER row yet, but QuotaFERACS is already 50, so a reference is
    // still due. The change of values on 41640 and 43101 brings no new law, hence no row for those
    // days.
    const struct {
        TDateTime Data;
        const char *Legge;
    } casi[] = {
        {k20120530, "D.P.R. 59/2009, art. 4, comma 22"},
        {k20120531, "D.Lgs. 28/2011, Allegato 3"},
        {k20220612, "D.Lgs. 28/2011, Allegato 3"},
        {k20220613, "D.Lgs. 199/2021, Allegato III"},
        {k20260115, "D.Lgs. 199/2021, Allegato III"},
    };
    for (const auto &caso : casi) EXPECT_EQ(RiferimentoObblighiFER(caso.Data), caso.Legge) << caso.Data;
}

// The summer mass check's irradiance and the roofs' reflectance name the law
// of their day; the rules a document follows pick the row: the 2015 ones from
// their first day, the earlier ones up to their last.
TEST(SoglieNormative, TheSummerThresholdsNameTheLawOfTheirDay)
{
    // The irradiance is 290 under all three laws, so the value cannot show which row was picked;
    // only the reference text can.
    const struct {
        S Soglia;
        int Caso;
        TDateTime Data;
        const char *Riferimento;
    } casi[] = {
        {S::IrradianzaVerificaEstiva, 0, k20090624, "D.Lgs. 192/2005, Allegato I, comma 9, lettera b)"},
        {S::IrradianzaVerificaEstiva, 0, k20090625, "D.P.R. 59/2009, art. 4, comma 18, lettera b)"},
        {S::IrradianzaVerificaEstiva, 0, k20150930, "D.P.R. 59/2009, art. 4, comma 18, lettera b)"},
        {S::IrradianzaVerificaEstiva, 0, k20151001,
         "D.M. 26/06/2015 (requisiti minimi), Allegato 1, paragrafo 3.3, comma 4, lettera b)"},
        {S::RiflettanzaCopertura, kSogliaCoperturaPiana, k20151001,
         "D.M. 26/06/2015 (requisiti minimi), Allegato 1, paragrafo 2.3, comma 3"},
    };
    for (const auto &c : casi) {
        const TSogliaNormativa *r = SogliaNormativa(c.Soglia, c.Data, c.Caso);
        ASSERT_NE(r, nullptr) << c.Data;
        EXPECT_EQ(RiferimentoSoglia(*r), c.Riferimento) << c.Data;
    }
    // Both answers are the same number, so these two lines check the value and not the choice of
    // row.
    EXPECT_EQ(SogliaIrradianzaEstiva(true), 290);
    EXPECT_EQ(SogliaIrradianzaEstiva(false), 290);
    // The rules of RegoleDM2015 begin on 42278, so this asks for day 42277 and must still find the
    // earlier decree. Taking the start from the table keeps the check tied to it. The conversion
    // to std::string compares characters, not pointers.
    EXPECT_EQ(SogliaNormativa(S::IrradianzaVerificaEstiva, InizioSoglia(S::RegoleDM2015) - 1)->Legge,
              std::string("D.P.R. 59/2009"));
    // A day before the reflectance's rule reads its first row.
    EXPECT_EQ(RiflettanzaMinimaCopertura(true, k20150930), 0.65);
    // The flag picks between the two cases: true gives the 0.65 of kSogliaCoperturaPiana, false
    // the 0.30 of case 0. The plain lookup finds neither on 42277.
    EXPECT_EQ(RiflettanzaMinimaCopertura(false, k20150930), 0.30);
    EXPECT_EQ(RiflettanzaMinimaCopertura(true, k20260115), 0.65);
}

// Asks for a row that changes between two dates, given in either order; a null answer means that
// both dates fall in one period.
TEST(SoglieNormative, TwoDatesFallInOneLegalPeriodOnlyWithNoLawChangingBetween)
{
    // The fourth row gives the later date first and expects the same boundary as the third. In the
    // second row the dates differ by half a day, which is still one legal day. From 44000 to 46037
    // both 44197 and 44725 are crossed, and the earlier one must be reported.
    const struct {
        TDateTime Prima, Seconda;
        TDateTime Confine;  // 0: one period
    } casi[] = {
        {k20230301, k20260115, 0},
        {k20220613, k20220613 + 0.5, 0},
        {k20220612, k20220613, k20220613},
        {k20260115, k20220612, k20220613},
        // A 2020 permit with today's date: the 2021 limits come first.
        {44000, k20260115, k20210101},
        {k20150930, k20151001, k20151001},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(DateTimeToStr(caso.Prima) + " " + DateTimeToStr(caso.Seconda));
        const TSogliaNormativa *r = SogliaTraDate(caso.Prima, caso.Seconda);
        if (caso.Confine == 0) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        // A change can be reported by the row that begins on it or by the one that ends the day
        // before. For boundary 44725, a row with Dal 44725 and one with Al 44724 are both right.
        EXPECT_TRUE(r->Dal == caso.Confine || r->Al + 1 == caso.Confine);
    }
}

} // namespace soglie_test
