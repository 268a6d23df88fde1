// The editor's tips that cite a law name the one in force at the document's
// date of application of the checks.

#include "editor/TestiNormativi.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using namespace kelvo::editor;

namespace testi_normativi_test {

// Day counts from 30 December 1899, in two pairs of neighbouring days: 42277 is 30 September 2015
// and 42278 the day after. Testing both sides of a change pins the day on which a tip starts to
// cite the new text.
constexpr TDateTime k20150930 = 42277, k20151001 = 42278, k20220612 = 44724, k20220613 = 44725;

bool Cita(const std::string &Testo, const std::string &Parte) { return Testo.find(Parte) != std::string::npos; }

TEST(TestiNormativi, TheRenewableTipsNameTheLawOfTheDate)
{
    const struct {
        TDateTime Data;
        // Altra is the law of the other row, so a tip that cites both laws fails just as one that
        // cites the wrong law does.
        const char *Legge, *Altra, *Pianta;
    } casi[] = {
        {k20220612, "D.Lgs. 28/2011", "D.Lgs. 199/2021", "secondo l’Allegato 3 del D.Lgs. 28/2011."},
        {k20220613, "D.Lgs. 199/2021", "D.Lgs. 28/2011", "secondo l’Allegato III del D.Lgs. 199/2021."},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Legge);
        const std::string elettrica = TipEnergiaElettricaRinnovabile(caso.Data);
        EXPECT_TRUE(Cita(elettrica, std::string("Il ") + caso.Legge + " prescrive")) << elettrica;
        EXPECT_TRUE(Cita(elettrica, std::string("Per un'applicazione rigorosa del ") + caso.Legge)) << elettrica;
        EXPECT_FALSE(Cita(elettrica, caso.Altra)) << elettrica;
        const std::string pianta = TipSuperficiePianta(caso.Data);
        EXPECT_TRUE(Cita(pianta, caso.Pianta)) << pianta;
        EXPECT_FALSE(Cita(pianta, caso.Altra)) << pianta;
    }
}

TEST(TestiNormativi, TheScreensTipCitesTheRulesOfTheDateNotARepealedDecree)
{
    const struct {
        TDateTime Data;
        const char *Norma;
    } casi[] = {
        {k20150930, "In base all'articolo 4 del D.P.R. 59/2009, "},
        {k20151001, "In base all'Allegato 1 del D.M. 26/06/2015 (requisiti minimi), "},
    };
    for (const auto &caso : casi) {
        const std::string tip = TipEfficaciaSchermi(caso.Data);
        // Searching backwards from position 0 can match nowhere but at the start: the tip has to
        // open with the citation, not merely contain it.
        EXPECT_EQ(tip.rfind(caso.Norma, 0), 0u) << tip;
        // Neither date may bring this number into the tip.
        EXPECT_FALSE(Cita(tip, "311")) << tip;
        EXPECT_TRUE(Cita(tip, "l'efficacia dei sistemi schermanti delle superfici vetrate")) << tip;
    }
}

} // namespace testi_normativi_test
