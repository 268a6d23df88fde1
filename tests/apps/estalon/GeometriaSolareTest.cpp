// Month and hour weather from stand-in method tables.

#include "EstalonTestLocali.h"

#include "apps/estalon/GeometriaSolare.h"

#include <algorithm>
#include <cmath>

using namespace estalon_test;

namespace {

// Checks the weather preparation: month names, sun position, peak irradiation on walls, the
// annual-range correction and hourly temperatures. The tests set the global building data, run the
// functions and read global result arrays whose first index is the month counted from PrimoMese,
// so 0 is July here. The fake tables answer through Valori and record each look-up in Ricerche, so
// a test can check the keys asked for as well as the numbers returned. SetUp resets the globals
// first because they outlive a single test.
class Meteo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCalcolo();
        DatiEdificio.PrimoMese = DatiEdificio.UltimoMese = 7;
        DatiEdificio.ProfiloImpianto.fill(1);
        CostruisciNomiMesi(7, 7);
    }
    // One dwelling, one room with an external wall towards south.
    void UnaParete(const std::string &esposizione = "Esterna", const std::string &orientamento = "Sud")
    {
        AggiungiAlloggio();
        AggiungiAmbiente();
        Parete *w = AggiungiParete();
        w->EsternaInterna = esposizione;
        w->Orientamento = orientamento;
        // The result arrays have one cell per wall, so they are allocated after the wall exists; a
        // test that adds another wall has to allocate again.
        AllocaRisultati();
    }
    TTabelleFinte tabelle;
};

TEST(MeteoMesi, ItalianNamesOfTheRange)
{
    CostruisciNomiMesi(6, 9);
    EXPECT_EQ(NomiMesi, (std::vector<std::string>{"Giugno", "Luglio", "Agosto", "Settembre"}));
    // The range does not wrap into January: month 13 keeps its place in the list with an empty
    // name.
    CostruisciNomiMesi(12, 13);
    EXPECT_EQ(NomiMesi, (std::vector<std::string>{"Dicembre", ""}));
    CostruisciNomiMesi(8, 7);
    EXPECT_TRUE(NomiMesi.empty());
}

TEST_F(Meteo, LatitudeBetweenRowsInterpolatesBothTables)
{
    struct Caso {
        double latitudine;
        std::vector<double> righe;
        double irr, azimut;
    };
    // Rows: irradiation 400 + latitude; azimuth 2 × latitude + hour.
    const Caso casi[] = {{45.5, {40, 50}, 445.5, 91 + 12}, {40, {40}, 440, 80 + 12}, {50, {50}, 450, 100 + 12}};
    // Both answers are linear in the latitude, so a correct interpolation gives back the formula's
    // own value at the point between the rows.
    tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &colonna) {
        if (r.Tabella == TTabella::IrrMaxTav6) return 400 + r.Chiave("Latitudine");
        if (colonna == "AZIMUT") return 2 * r.Chiave("LATITUDINE") + r.Chiave("ORA");
        return 0.0;
    };
    UnaParete();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.latitudine);
        // The recorder is shared by the cases; without clearing, the count below would include
        // earlier look-ups.
        tabelle.Ricerche.clear();
        DatiEdificio.Latitudine = c.latitudine;
        DatiEdificio.ProfiloImpianto.fill(0);
        // One plant hour means one sun look-up per row, which together with one wall and one month
        // gives the 2 × rows expected below.
        DatiEdificio.ProfiloImpianto[12] = 1;
        CalcolaFattoreIrraggiamento();
        CalcolaIrrMaxPareti(tabelle);
        CalcolaPosizioneSole(tabelle, c.latitudine);
        ASSERT_EQ(tabelle.Ricerche.size(), 2 * c.righe.size());
        for (size_t i = 0; i < c.righe.size(); ++i) {
            bool irr = false, sole = false;
            for (const auto &r : tabelle.Ricerche) {
                if (r.Tabella == TTabella::IrrMaxTav6 && r.Chiave("Latitudine") == c.righe[i]) {
                    irr = true;
                    EXPECT_EQ(r.Testo("Mese"), "LUGLIO");
                    EXPECT_EQ(r.Testo("Orientamento"), "SUD");
                }
                if (r.Tabella == TTabella::AzimutAltezzaTAV18 && r.Chiave("LATITUDINE") == c.righe[i]) sole = true;
            }
            EXPECT_TRUE(irr && sole) << c.righe[i];
        }
        EXPECT_NEAR(IrrMaxParete[0][0][0][0], c.irr, 1e-9);
        EXPECT_NEAR(AzimutSolare[0][12], c.azimut, 1e-9);
        EXPECT_EQ(AzimutSolare[0][11], 0);  // plant off
    }
}

TEST_F(Meteo, SunIsLookedUpOnlyAtPlantHoursOfDaylight)
{
    DatiEdificio.Latitudine = 40;
    DatiEdificio.ProfiloImpianto.fill(1);
    CalcolaPosizioneSole(tabelle, 40);
    // Latitude 40 is itself a row, so each hour costs one look-up; between two rows it would be
    // two.
    EXPECT_EQ(tabelle.Conta(TTabella::AzimutAltezzaTAV18), 13u);  // hours 6 to 18
    for (const auto &r : tabelle.Ricerche) {
        EXPECT_GE(r.Chiave("ORA"), 6);
        EXPECT_LE(r.Chiave("ORA"), 18);
    }
    tabelle.Ricerche.clear();
    DatiEdificio.ProfiloImpianto.fill(0);
    CalcolaPosizioneSole(tabelle, 40);
    EXPECT_TRUE(tabelle.Ricerche.empty());
}

TEST_F(Meteo, OnlyExternalWallsGetIrradiation)
{
    tabelle.Valori = [](const TTabelleFinte::TRicerca &, const std::string &) { return 500.0; };
    DatiEdificio.Latitudine = 40;
    UnaParete("Interna");
    Parete *orizzontale = AggiungiParete();
    // The upper-case spelling checks that the test for an external wall ignores case, since other
    // walls here use "Esterna".
    orizzontale->EsternaInterna = "ESTERNA";
    orizzontale->Orientamento = "Orizzontale";
    AllocaRisultati();
    CalcolaFattoreIrraggiamento();
    CalcolaIrrMaxPareti(tabelle);
    // The internal wall causes no look-up at all and its cell stays 0, while the horizontal one
    // asks with the shortened key ORIZZ.
    ASSERT_EQ(tabelle.Ricerche.size(), 1u);
    EXPECT_EQ(tabelle.Ricerche[0].Testo("Orientamento"), "ORIZZ");
    EXPECT_EQ(IrrMaxParete[0][0][0][0], 0);
    EXPECT_NEAR(IrrMaxParete[0][0][0][1], 500, 1e-9);
}

TEST_F(Meteo, AnnualRangeBetweenRowsInterpolates)
{
    struct Caso {
        double escursione;
        std::vector<double> righe;
        double correzione;
    };
    // For 27.3 the result is −2.5 + (−3 + 2.5) × 2.3 / 5 = −2.73.
    const Caso casi[] = {{27.3, {25, 30}, -2.73}, {25, {25}, -2.5}, {30, {30}, -3}};
    tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) {
        EXPECT_EQ(r.Testo("TEMP_BS_BU"), "SECCA");
        EXPECT_EQ(r.Testo("MESE"), "LUGLIO");
        return -0.1 * r.Chiave("ESCURSIONEANNUALE");
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.escursione);
        tabelle.Ricerche.clear();
        CalcolaCorrezioneEscursione(tabelle, c.escursione);
        ASSERT_EQ(tabelle.Ricerche.size(), c.righe.size());
        std::vector<double> righe;
        for (const auto &r : tabelle.Ricerche) righe.push_back(r.Chiave("ESCURSIONEANNUALE"));
        // Sorting leaves the order of the two row look-ups free.
        std::sort(righe.begin(), righe.end());
        EXPECT_EQ(righe, c.righe);
        EXPECT_NEAR(CorrezioneEscursioneMese[0], c.correzione, 1e-9);
    }
}

TEST_F(Meteo, HourlyTemperatureAndDifference)
{
    DatiEdificio.TempEsternaEstiva = 33;
    DatiEdificio.TempInternaEstiva = 26;
    DatiEdificio.EscursioneGiornaliera = 11;
    // Set by hand, one entry per month, in place of the table look-up: the monthly maximum becomes
    // 33 − 1 = 32.
    CorrezioneEscursioneMese = {-1};
    DatiEdificio.ProfiloImpianto.fill(0);
    DatiEdificio.ProfiloImpianto[14] = 2;
    CalcolaTempMaxMese();
    CalcolaTempOrarie();
    CalcolaDeltaT();
    EXPECT_EQ(TempEsternaMaxMese[0], 32);
    // 26.5 is 32 less half the daily range of 11. Hours 7 and 8 have the plant off and still get a
    // temperature, whereas the difference at hour 13 stays 0.
    EXPECT_NEAR(TempEsternaOraria[0][7], 26.5, 1e-9);
    EXPECT_NEAR(TempEsternaOraria[0][8], 26.5, 1e-9);
    EXPECT_NEAR(TempEsternaOraria[0][14], 31.987, 5e-4);
    EXPECT_NEAR(DeltaTOrario[0][14], 5.987, 5e-4);
    EXPECT_EQ(DeltaTOrario[0][13], 0);
}

TEST_F(Meteo, IrradiationCorrectionFactor)
{
    struct Caso {
        double altitudine, fattoreF, rugiada, atteso;
    };
    // Altitude adds 0.007 for each full 300: 299 gives nothing, 650 gives two steps. A dew point
    // 10 away from 19.5 on either side gives 0.87. Zero for FattoreF or the dew point leaves the
    // factor alone, and the last case multiplies all three parts.
    const Caso casi[] = {
        {650, 0, 19.5, 1.014}, {299, 0, 19.5, 1},  {300, 0, 19.5, 1.007}, {0, 0, 0, 1},
        {0, 0, 9.5, 0.87},     {0, 0, 29.5, 0.87}, {0, 0.9, 0, 0.9},      {650, 0.9, 9.5, 1.014 * 0.9 * 0.87},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.altitudine << " " << c.fattoreF << " " << c.rugiada);
        DatiEdificio.Altitudine = c.altitudine;
        DatiEdificio.FattoreF = c.fattoreF;
        DatiEdificio.TempRugiada = c.rugiada;
        CalcolaFattoreIrraggiamento();
        EXPECT_NEAR(FattoreCorrezioneIrr, c.atteso, 1e-12);
    }
}

TEST(MeteoInterpolazione, LineThroughTwoRows)
{
    // The arguments are the point, the two abscissas, then their two ordinates in the same order:
    // here 50 goes with 450 and 40 with 440.
    EXPECT_DOUBLE_EQ(InterpolaLineare(45.5, 50, 40, 450, 440), 445.5);
    EXPECT_DOUBLE_EQ(InterpolaLineare(45.5, 50, 40, 440, 450), 444.5);  // falling
    EXPECT_DOUBLE_EQ(InterpolaLineare(40, 50, 40, 0, 7), 7);
}

TEST_F(Meteo, NoMonthInTheRangeComputesNothing)
{
    DatiEdificio.PrimoMese = 8;
    DatiEdificio.UltimoMese = 7;
    // Both arguments lie between rows, so a single computed month would leave look-ups behind.
    CalcolaCorrezioneEscursione(tabelle, 27.3);
    CalcolaPosizioneSole(tabelle, 45.5);
    EXPECT_TRUE(tabelle.Ricerche.empty());
}

} // namespace
