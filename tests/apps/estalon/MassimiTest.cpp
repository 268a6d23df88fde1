// Storage reduction, hourly totals and peaks; the whole calculation on a
// small method database of constant values against a calculation written
// out here.

#include "EstalonTestLocali.h"

#include "apps/estalon/Calcolo.h"
#include "apps/estalon/Massimi.h"
#include "apps/estalon/Preparazione.h"
#include "apps/estalon/Risultati.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <numbers>
#include <sstream>

using namespace estalon_test;

namespace {

// Coefficients of the storage table that tell their keys.
double CoeffChiavi(const TTabelleFinte::TRicerca &r)
{
    // The percentage is missing from the keys for "Regolari", so the keys are scanned for it and 1
    // is used as a neutral factor.
    double perc = 1;
    for (const TChiave &c : r.Chiavi)
        if (c.Colonna == "PERCENTUALE") perc = c.Valore.AsFloat();
    return r.Chiave("PESO") * r.Chiave("PROFILOORARIO") * perc / 1e6;
}

TEST(Accumulo, LookUpsAndInterpolation)
{
    // One expected look-up. The lists are in the order of the calls: hours outermost, then weight,
    // then percentage.
    struct Chiavi {
        double ore, peso, perc;  // perc −1: no percentage key
    };
    struct Caso {
        const char *tipo;
        int ore;
        double massa, perc;
        std::vector<Chiavi> ricerche;
    };
    // The rows are 12, 16 and 24 hours, weights 150, 500 and 750, percentages 25, 50 and 75. A
    // value on a row, or outside the rows, uses one row on that axis; a value in between uses two.
    // So "continue" with 20, 600 and 30 needs 2 × 2 × 2 = 8 look-ups, and "Regolari" ignores its
    // percentage.
    const Caso casi[] = {
        {"Regolari", 14, 325, 40, {{12, 150, -1}, {12, 500, -1}, {16, 150, -1}, {16, 500, -1}}},
        {"continue",
         20,
         600,
         30,
         {{16, 500, 25}, {16, 500, 50}, {16, 750, 25}, {16, 750, 50}, {24, 500, 25}, {24, 500, 50}, {24, 750, 25},
          {24, 750, 50}}},
        {"Brusche", 24, 500, 50, {{24, 500, 50}}},
        {"CONTINUE", 24, 300, 75, {{24, 150, 75}, {24, 500, 75}}},
        {"Regolari", 24, 750.004, 0, {{24, 750, -1}}},
        {"Regolari", 24, 900, 0, {{24, 750, -1}}},
        {"Regolari", 10, 100, 0, {{12, 150, -1}}},  // below the rows: the first rows
        {"Brusche", 0, 500, 90, {{12, 500, 75}}},
        {"Brusche", 16, 500, 10, {{16, 500, 25}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.ore) + " " + std::to_string(c.massa));
        TTabelleFinte t;
        t.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) { return CoeffChiavi(r); };
        const double coeff = CoeffAccumulo(t, c.tipo, c.ore, 2, c.massa, c.perc);
        // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
        ASSERT_EQ(t.Ricerche.size(), c.ricerche.size());
        for (size_t i = 0; i < c.ricerche.size(); ++i) {
            const auto &r = t.Ricerche[i];
            EXPECT_EQ(r.Tabella, TTabella::Tav13);
            EXPECT_EQ(r.Testo("VARIAZIONE"), kelvo::Utf8Upper(c.tipo));
            EXPECT_EQ(r.Chiave("PROFILOORARIO"), c.ricerche[i].ore) << i;
            EXPECT_EQ(r.Chiave("PESO"), c.ricerche[i].peso) << i;
            EXPECT_EQ(r.Chiave("VARIAZIONETEMP"), 2);
            const bool conPerc = std::any_of(r.Chiavi.begin(), r.Chiavi.end(),
                                             [](const TChiave &k) { return k.Colonna == "PERCENTUALE"; });
            EXPECT_EQ(conPerc, c.ricerche[i].perc >= 0) << i;
            if (conPerc) {
                EXPECT_EQ(r.Chiave("PERCENTUALE"), c.ricerche[i].perc) << i;
            }
        }
        // The product of the keys is linear along each axis: the
        // interpolation gives it back at the point, clamped to the rows.
        const bool conPerc = std::string(c.tipo) != "Regolari";
        // Hours need no upper limit here since no case goes above 24.
        const double ore = std::max(c.ore, 12), massa = std::clamp(c.massa, 150.0, 750.0);
        const double perc = conPerc ? std::clamp(c.perc, 25.0, 75.0) : 1;
        // First case: 325 × 14 / 1e6 = 0.00455, half way between 0.0039 at 12 hours and 0.0052 at
        // 16.
        EXPECT_NEAR(coeff, massa * ore * perc / 1e6, 1e-12);
    }
    // The example of the method: c12 and c16 at half way, then half way.
    TTabelleFinte t;
    const std::map<std::pair<double, double>, double> valori = {
        {{12, 150}, 0.2}, {{12, 500}, 0.6}, {{16, 150}, 0.3}, {{16, 500}, 0.9}};
    t.Valori = [&](const TTabelleFinte::TRicerca &r, const std::string &) {
        // The at() throws for a pair of keys that is not in the map, so an unexpected row fails
        // the test.
        return valori.at({r.Chiave("PROFILOORARIO"), r.Chiave("PESO")});
    };
    const double c12 = 0.2 + (0.6 - 0.2) * 0.5, c16 = 0.3 + (0.9 - 0.3) * 0.5;
    // c12 is 0.4 and c16 is 0.6, which gives 0.5. The slope along the weight differs between the
    // two hour rows, so the order of rows and values matters.
    EXPECT_NEAR(CoeffAccumulo(t, "Regolari", 14, 2, 325, 0), c12 + (c16 - c12) * 0.5, 1e-12);
}

// Two months, one dwelling with two rooms (the second without walls) or
// two dwellings; hourly components set by hand.
class Totali : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCalcolo();
        DatiEdificio.PrimoMese = 7, DatiEdificio.UltimoMese = 8;
        // One name for each month of the range, in the same order as the month index of the result
        // arrays.
        NomiMesi = {"Luglio", "Agosto"};
        DatiEdificio.ProfiloImpianto.fill(1);
    }
    void Costruisci(int alloggi, int ambienti)
    {
        for (int a = 0; a < alloggi; ++a) {
            AggiungiAlloggio().Nome = "A" + std::to_string(a + 1);
            for (int r = 0; r < ambienti; ++r) {
                Ambiente *amb = AggiungiAmbiente();
                amb->Nome = "R" + std::to_string(r + 1);
                // Useful area and mass feed the storage reduction; 500 is a row of the table, so
                // the weight needs no interpolation.
                amb->SupUtile = 20, amb->Massa = 500;
                // The wall decides whether a room gets a storage reduction, so rooms after the
                // first go without one.
                if (r == 0) AggiungiParete();
            }
        }
        // Allocation follows the building of the rooms and comes before a test writes its hourly
        // loads into the arrays.
        AllocaRisultati();
    }
    TTabelleFinte tabelle;
};

TEST_F(Totali, RoomSumsAndDailyMaxima)
{
    Costruisci(1, 2);
    for (size_t m = 0; m < 2; ++m)
        for (size_t h = 0; h < 24; ++h) {
            QTrasmOpache[m][0][0][h] = 10 + double(h == 9 || h == 15) * 100;  // a tie at 9 and 15
            QTrasmVetri[m][0][0][h] = 1;
            QIrraggiamento[m][0][0][h] = 2;
            QSensInterni[m][0][0][h] = 3;
            QVentilazione[m][0][0][h] = 4;
            QInfiltrazioni[m][0][0][h] = 5;
            // The outdoor air is ventilation 4 plus infiltration 5 already added up; the room
            // total takes this 9 and not the two parts again.
            QAriaEsterna[m][0][0][h] = 9;
            QLatenteOrario[m][0][0][h] = 6 + double(h == 20) * 50;
            // People, lighting and appliances have their own reported peaks but do not enter the
            // total, which takes the internal gains from QSensInterni and QLatenteOrario.
            QSensPersone[m][0][0][h] = 7, QLatPersone[m][0][0][h] = 1;
            QIlluminazione[m][0][0][h] = 8;
            QSensApparecchi[m][0][0][h] = 2, QLatApparecchi[m][0][0][h] = 2;
            QTrasmOpache[m][0][1][h] = -5;  // the second room never above 0
        }
    SommaCarichi();
    for (size_t h = 0; h < 24; ++h) {
        // The total exceeds sensible plus latent by 5, the value given to QInfiltrazioni: at hour
        // 9 it is 131 against 120 + 6.
        EXPECT_DOUBLE_EQ(QTotale[0][0][0][h] - QSensibile[0][0][0][h] - QLatente[0][0][0][h], 5) << h;
        EXPECT_DOUBLE_EQ(QTrasmissione[0][0][0][h], QTrasmOpache[0][0][0][h] + 1);
        EXPECT_DOUBLE_EQ(QTotaleAlloggio[0][0][h], QTotale[0][0][0][h] + QTotale[0][0][1][h]);
    }
    CalcolaMassimi(tabelle);
    EXPECT_DOUBLE_EQ(QMaxAmbiente[0][0][0], 110 + 1 + 2 + 3 + 9 + 6);
    EXPECT_EQ(OraMaxAmbiente[0][0][0], 9);  // the earlier of equal hours
    // The latent peak has its own hour: at 20 the latent load is 56, while the total is just 81,
    // below the 131 of hour 9.
    EXPECT_EQ(OraLatMaxAmbiente[0][0][0], 20);
    // Sensible and latent parts are added, 7 + 1 for people and 2 + 2 for appliances.
    EXPECT_DOUBLE_EQ(QPersMaxAmbiente[0][0][0], 8);
    EXPECT_DOUBLE_EQ(QAppMaxAmbiente[0][0][0], 4);
    EXPECT_DOUBLE_EQ(QIllMaxAmbiente[0][0][0], 8);
    // A room whose load never rises above 0 reports a peak of 0 at hour 0, not its negative load.
    EXPECT_EQ(QMaxAmbiente[0][0][1], 0);
    EXPECT_EQ(OraMaxAmbiente[0][0][1], 0);
    // Swing 0: no storage look-up, no reduction.
    EXPECT_TRUE(tabelle.Ricerche.empty());
    EXPECT_EQ(CoeffAccumuloAmbiente[0][0][0], 0);
    EXPECT_EQ(QAccumuloAmbiente[1][0][0], 0);
    EXPECT_EQ(MeseMaxAmbiente[0][0], 0);  // equal months: the first
}

TEST_F(Totali, StorageReductionStopsAtZeroAndReachesTheResultFile)
{
    Costruisci(1, 2);
    DatiEdificio.VariazioneTempInterna = 2;
    DatiEdificio.TipoVariazioneCalore = "Regolari";
    // Gives the second room a wall so that it qualifies for the reduction; the arrays then have to
    // be allocated again before any load is written.
    DatiEdificio.Alloggi[0].Ambienti[1].Pareti.emplace_back();
    DatiEdificio.Alloggi[0].Ambienti[1].SupUtile = 1;
    AllocaRisultati();
    tabelle.Valori = [](const TTabelleFinte::TRicerca &, const std::string &) { return 2.5; };
    for (size_t m = 0; m < 2; ++m) {
        QTrasmOpache[m][0][0][12] = 80.0 + double(m) * 40;  // below the reduction 2 × 20 × 2.5 = 100
        QTrasmOpache[m][0][1][12] = 300;                     // reduced by 2 × 1 × 2.5
    }
    SommaCarichi();
    CalcolaMassimi(tabelle);
    // One look-up per room is enough because 24 plant hours and a mass of 500 are both rows and
    // "Regolari" has no percentage.
    EXPECT_EQ(tabelle.Conta(TTabella::Tav13), 2u);  // once per room, not per month
    EXPECT_DOUBLE_EQ(CoeffAccumuloAmbiente[1][0][0], 2.5);
    EXPECT_DOUBLE_EQ(QAccumuloAmbiente[0][0][0], 100);
    // 80 − 100 stops at 0 in July, while August keeps 120 − 100 = 20 and so becomes the room's
    // peak month.
    EXPECT_DOUBLE_EQ(QMaxAmbiente[0][0][0], 0);
    EXPECT_DOUBLE_EQ(QMaxAmbiente[1][0][0], 20);
    EXPECT_EQ(MeseMaxAmbiente[0][0], 1);
    EXPECT_DOUBLE_EQ(QMaxAmbiente[0][0][1], 295);
    // The hour of the peak is kept even where the reduction brings the peak down to 0.
    EXPECT_EQ(OraMaxAmbiente[0][0][0], 12);
    // The dwelling and the building keep the unreduced hourly totals.
    EXPECT_DOUBLE_EQ(QMaxAlloggio[1][0], 420);
    EXPECT_DOUBLE_EQ(QMaxEdificio, 420);
    EXPECT_EQ(MeseMaxEdificio, 1);
    QTrasmOpache[1][0][0][12] = 0;  // the peak month without the first room's load
    // CalcolaMassimi works from the totals, so they are changed directly instead of running
    // SommaCarichi again. July now leads with 80 + 300 = 380 against 300 in August.
    QTotale[1][0][0][12] = 0, QTotaleAlloggio[1][0][12] = 300;
    // Clears the dwelling peaks of the first run, among them the 420 of August, before the second.
    QMaxAlloggio.assign(2, TMatrice1D(1, 0.0));
    CalcolaMassimi(tabelle);
    // The file gives the building's peak month and the reduced room peaks of that month: 0 for 80
    // − 100 and 295 for 300 − 5. Lines end in CR LF, and two spaces follow the colon.
    EXPECT_EQ(TestoFileRisultati(), "***********\r\nLuglio\r\n\r\nALLOGGIO1\r\nR1:  0\r\nR2:  295\r\n\r\n");
}

TEST_F(Totali, RoomWithoutWallsGetsNoReduction)
{
    Costruisci(1, 2);  // the second room has no walls
    DatiEdificio.VariazioneTempInterna = 3;
    tabelle.Valori = [](const TTabelleFinte::TRicerca &, const std::string &) { return 0.5; };
    QTrasmOpache[0][0][1][12] = 50;
    SommaCarichi();
    CalcolaMassimi(tabelle);
    EXPECT_EQ(tabelle.Conta(TTabella::Tav13), 1u);
    // The reduction of 30 is stored for August too, although this room has no load in either
    // month.
    EXPECT_DOUBLE_EQ(QAccumuloAmbiente[1][0][0], 3 * 20 * 0.5);
    EXPECT_EQ(CoeffAccumuloAmbiente[0][0][1], 0);
    EXPECT_EQ(QAccumuloAmbiente[0][0][1], 0);
    EXPECT_DOUBLE_EQ(QMaxAmbiente[0][0][1], 50);
}

TEST_F(Totali, BuildingPeakIsTheSumOfTheDwellingsPeaks)
{
    Costruisci(2, 1);
    for (size_t m = 0; m < 2; ++m) {
        // The dwellings peak at different hours, 10 and 16, and in different months, so summed
        // peaks and the peak of the hourly sum cannot be confused.
        QTrasmOpache[m][0][0][10] = 100.0 + double(m);
        QTrasmOpache[m][1][0][16] = 200;
        QLatenteOrario[m][1][0][16] = 30.0 - double(m) * 20;
    }
    SommaCarichi();
    CalcolaMassimi(tabelle);
    EXPECT_EQ(MeseMaxEdificio, 0);  // 100 + 230 in July against 101 + 210
    EXPECT_DOUBLE_EQ(QMaxEdificio, 330);
    // The hour comes from the building's hourly totals, which reach 230 at 16, although the peak
    // value of 330 adds loads of two different hours.
    EXPECT_EQ(OraMaxEdificio, 16);
    EXPECT_DOUBLE_EQ(*std::max_element(QOrarioEdificio.begin(), QOrarioEdificio.end()), 230);
    EXPECT_GT(QMaxEdificio, 230);
    EXPECT_DOUBLE_EQ(QLatEdificio, 30);
    // Sensible and latent peaks choose their months separately from the total: 101 + 200 in August
    // is above 300 in July, while the latent 30 is July's.
    EXPECT_DOUBLE_EQ(QSensEdificio, 301);  // August
    EXPECT_DOUBLE_EQ(QMaxAlloggioAnno[0], 101);
    EXPECT_EQ(MeseMaxAlloggio[0], 1);
    EXPECT_EQ(OraMaxAlloggio[0][1], 16);
}

TEST_F(Totali, EmptyMonthRangeComputesNothing)
{
    DatiEdificio.PrimoMese = 8, DatiEdificio.UltimoMese = 7;
    // A swing above 0 would cause a storage look-up if the room were processed, which makes the
    // empty list below meaningful.
    DatiEdificio.VariazioneTempInterna = 2;
    Costruisci(1, 1);
    // Looping over whatever months the arrays hold keeps the test valid even if an inverted range
    // allocates none.
    for (auto &mese : QTrasmOpache) mese[0][0][12] = 100;
    SommaCarichi();
    CalcolaMassimi(tabelle);
    EXPECT_TRUE(tabelle.Ricerche.empty());
    for (auto &mese : QTotale) EXPECT_EQ(mese[0][0][12], 0);
    for (auto &mese : QMaxAmbiente) EXPECT_EQ(mese[0][0], 0);
    EXPECT_EQ(QMaxEdificio, 0);
    EXPECT_EQ(QOrarioEdificio[12], 0);
}

// The whole calculation: one dwelling with a south room (wall, window
// towards the wind, people) and a north room, a database of constant
// values, a swing of 2 K.
class CalcoloCompleto : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCalcolo();
        fs::create_directories(dir / "Estalon");
        const std::string db = dir / "Estalon/Data.mdb";
        CreaDatabaseCompleto(db);
        kelvo::db::SqliteDatabase d;
        d.Open(db);
        // The updates have no condition and so touch all rows; the NORD rows go in afterwards, or
        // they would be set to 12 and 0.6 as well. The last statement adds storage rows for a
        // swing of 2 with the coefficient 0.1.
        d.ExecuteNative("UPDATE CorrDTeTav19 SET DTe = 12; UPDATE Tav20A SET CORREZIONE = 1.5;"
                        "UPDATE CoeffAcc24oreTav7 SET COEFF_ACC = 0.6;"
                        "INSERT INTO CorrDTeTav19 SELECT 'NORD', PESOPARETE, ORAGIORNO, 4 FROM CorrDTeTav19;"
                        "INSERT INTO CoeffAcc24oreTav7 SELECT ORA, 'NORD', PESO, 0.3 FROM CoeffAcc24oreTav7;"
                        "INSERT INTO Tav13 SELECT 'REGOLARI', PESO, PERCENTUALE, PROFILOORARIO, 2, 0.1 FROM Tav13;");
        TInterscambio f;
        f.Edificio({{18, "1"}, {39, "2"}, {48, "Sud"}}).Alloggio("A1", 2);
        f.Riga("IAMBIENTE");
        // A room is a fixed run of lines in which the position alone identifies the value, so all
        // 237 are written and those without a value here are "0".
        for (int i = 1; i <= 237; ++i) {
            std::string v = "0";
            if (i == 1) v = "Soggiorno";
            if (i == 7) v = "20";
            if (i == 81) v = "300";
            if (i == 83) v = "50";
            // Two runs of 24 hourly values, 100 and then 50: the people's sensible and latent
            // loads that the written-out total adds as 100 + 50.
            if (i >= 88 && i <= 111) v = "100";
            if (i >= 112 && i <= 135) v = "50";
            if (i == 233) v = "3";
            if (i >= 234 && i <= 236) v = "1";
            f.Riga(v);
        }
        f.Parete("Esterna", "Sud").PortaFinestra("F1");
        // The internal wall must contribute nothing: the written-out total of this room has the
        // north wall alone.
        f.Ambiente("Camera").Parete("Esterna", "Nord").Parete("Interna", "Est");
        f.DatiPortaFinestra({{3, "1"}, {4, "2"}, {16, "2"}});
        f.Scrivi(interscambio);
    }
    // Runs before the members are destroyed, so the shared database connection is closed while the
    // folder object still exists.
    void TearDown() override { Archivi().Close(); }
    // Declared ahead of the members whose initialisers use it, because members are initialised in
    // the order of declaration.
    TCartella dir;
    TVariabile dati{"ESTALON_DATA_DIR", dir / "Estalon"};
    const std::string interscambio = dir / "interscambio.txt", risultati = dir / "risultati.txt";
    TMessaggi messaggi;
};

TEST_F(CalcoloCompleto, MatchesTheMethodWrittenOut)
{
    TProgresso progresso;
    ASSERT_TRUE(RunCalculation(interscambio, risultati, Archivi(), progresso));
    EXPECT_TRUE(messaggi.Testi.empty());
    // The weather is the preparation's, tested on its own.
    const double dT = TempEsternaMaxMese[0] - 26, corr = 1.5, aria = 1.23 * 1.005 * 0.277;
    const double x = DatiEdificio.USEsternaEstiva - DatiEdificio.USInternaEstiva;
    ASSERT_NE(dT, 8);
    // Load of room r at hour h, built up term by term from the method. It reads irradiation, sun
    // position and temperature difference from the program's own arrays, so a mismatch points to
    // the load calculation and not to the weather.
    auto totale = [&](size_t r, size_t h) {
        const double rs = IrrMaxParete[0][0][r][0], l = rs / 517, dt = DeltaTOrario[0][h];
        const double sole = r == 0 ? 12 : 4;
        // Medium colour: the north value and 0.78 of the sun's share above it.
        double q = 0.5 * 10 * ((4 + corr) + 0.78 * l * ((sole + corr) - (4 + corr)));
        q += (r == 0 ? 50 : 0) * aria * dt;  // ventilation
        if (r == 0) {
            const double gamma = (AzimutSolare[0][h] - 180) * std::numbers::pi / 180;
            // The angle is measured from south. Azimuth 120 gives −60° and a positive cosine, so
            // the factor is 0.6; azimuth 80 gives −100°, the sun is behind the wall and the north
            // factor 0.3 applies. An azimuth left at 0 also counts as behind.
            const bool dietro = std::cos(gamma) <= 0;
            q += 2 * (dietro ? 0.3 : 0.6) * 0.7 * rs;  // area 2, shading factor 0.7
            q += 2.8 * 2 * dt;                       // glass conduction
            q += 6 * 2 * aria * dt;                  // infiltration, windward
            q += 100 + 50;                           // people, sensible and latent
            q += 2501 * x * (50 * 1.23) / 3600;      // moisture of the outdoor air
        }
        return q;
    };
    std::vector<double> massimi(2, 0.0);
    for (size_t r = 0; r < 2; ++r)
        for (size_t h = 0; h < 24; ++h) {
            EXPECT_NEAR(QTotale[0][0][r][h], totale(r, h), 1e-9) << r << " " << h;
            massimi[r] = std::max(massimi[r], totale(r, h));
        }
    // Storage reduction: swing 2 × useful area 20 (the north room: 0) × 0.1.
    EXPECT_NEAR(QMaxAmbiente[0][0][0], massimi[0] - 2 * 20 * 0.1, 1e-9);
    EXPECT_NEAR(QMaxAmbiente[0][0][1], massimi[1], 1e-9);
    // The result file, line by line as Kelvo reads it: the value from the
    // third character after the last colon.
    std::istringstream righe(LeggiFile(risultati));
    std::string riga;
    std::map<std::string, std::string> valori;
    while (std::getline(righe, riga)) {
        // A blank line still holds its carriage return after getline, so an empty string would
        // mean a line ending without one.
        ASSERT_FALSE(riga.empty());
        ASSERT_EQ(riga.back(), '\r');
        riga.pop_back();
        // The last colon is used because a room name may contain one. In "Camera:  12" it is at
        // position 6 and the number starts at 9; lines without a colon, such as month and
        // dwelling, are skipped.
        const size_t duePunti = riga.rfind(':');
        if (duePunti != std::string::npos) valori[riga.substr(0, duePunti)] = riga.substr(duePunti + 3);
    }
    // Comparing whole maps also rejects a surplus value line. The 4 is the storage reduction 2 ×
    // 20 × 0.1.
    EXPECT_EQ(valori, (std::map<std::string, std::string>{{"Soggiorno", FormatoIntero(massimi[0] - 4)},
                                                         {"Camera", FormatoIntero(massimi[1])}}));
}

TEST(TabelleInCache, SameKeysAskTheTablesOnce)
{
    TTabelleFinte t;
    t.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &colonna) {
        // Each part of the key leaves its own mark on the value, so an answer taken from the wrong
        // cache entry shows up as a wrong number.
        return r.Chiave("PESO") + (colonna == "B" ? 1000 : 0) + (r.Testo("ORIENTAMENTO") == "SUD" ? 0.5 : 0);
    };
    TTabelleInCache cache(t);
    struct Caso {
        TTabella tabella;
        std::vector<std::string> colonne;
        kelvo::Variant peso;
        const char *orientamento;
        double valore;
        size_t ricerche;  // reaching the tables so far
    };
    // Table, columns and key values all distinguish entries. Integer 150 and 150.0 share one, yet
    // 150.0000001 gets its own, so numbers are not rounded. The last case repeats the first and
    // the count stays at 5: later entries have not displaced it.
    const Caso casi[] = {
        {TTabella::Tav12, {"A"}, 150, "SUD", 150.5, 1},
        {TTabella::Tav12, {"A"}, 150.0, "SUD", 150.5, 1},  // the same number
        {TTabella::Tav12, {"A"}, 150.0000001, "SUD", 150.0000001 + 0.5, 2},
        {TTabella::Tav12, {"A"}, 150, "NORD", 150, 3},
        {TTabella::Tav12, {"B"}, 150, "SUD", 1150.5, 4},
        {TTabella::Tav13, {"A"}, 150, "SUD", 150.5, 5},
        {TTabella::Tav12, {"A"}, 150, "SUD", 150.5, 5},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(cache.Cerca(c.tabella, c.colonne, {{"PESO", c.peso}, {"ORIENTAMENTO", c.orientamento}}).at(0),
                  c.valore);
        EXPECT_EQ(t.Ricerche.size(), c.ricerche);
    }
    // A text that spells a number is not that number.
    TTabelleFinte testi;
    TTabelleInCache cacheTesti(testi);
    // The same digits as a number and as a text must give two look-ups, not one shared entry.
    cacheTesti.Cerca(TTabella::Tav12, {"A"}, {{"K", 24}});
    cacheTesti.Cerca(TTabella::Tav12, {"A"}, {{"K", "24"}});
    EXPECT_EQ(testi.Ricerche.size(), 2u);
}

// A large building reads each set of keys from the tables once: the look-ups
// of 100 rooms over six months reach the database a few hundred times.
TEST(TabelleInCache, ALargeBuildingReachesTheTablesOncePerSetOfKeys)
{
    ResetCalcolo();
    Edificio &e = DatiEdificio;
    e.PrimoMese = 5, e.UltimoMese = 10, e.EscursioneGiornaliera = 11, e.VariazioneTempInterna = 2;
    e.TipoVariazioneCalore = "Regolari", e.TempInternaEstiva = 26, e.DirezioneVento = "Sud";
    e.ProfiloImpianto.fill(1);
    ElencoDatiPorteFinestre.resize(1);
    ElencoDatiPorteFinestre[0].Codice = "F1", ElencoDatiPorteFinestre[0].Area = 2, ElencoDatiPorteFinestre[0].Base = 1;
    ElencoDatiPorteFinestre[0].Altezza = 2, ElencoDatiPorteFinestre[0].CollocazioneSchermo = "INTERNO";
    const char *orientamenti[] = {"Nord", "Est", "Sud", "Ovest", "Orizzontale", "Sud"};
    for (int a = 0; a < 10; ++a) {
        AggiungiAlloggio();
        for (int r = 0; r < 10; ++r) {
            Ambiente *amb = AggiungiAmbiente();
            amb->Massa = 320, amb->SupUtile = 20, amb->Ricambi = 40, amb->ProfiloIlluminazione.fill(1);
            for (int s = 0; s < 6; ++s) {
                Parete *p = AggiungiParete();
                p->EsternaInterna = s < 4 ? "Esterna" : "Interna";
                p->Orientamento = orientamenti[s], p->Tipologia = s == 4 ? "Tetto" : "Parete";
                p->TipoTetto = "Irradiato", p->Colore = "Medio", p->MassaSuperficiale = 250, p->AreaNetta = 10;
                p->Trasmittanza = 0.4;
                // Openings go on walls 0, 2 and 4, all with the code F1, so they share the single
                // set of opening data above.
                if (s % 2 == 0) AggiungiPortaFinestra()->Codice = "F1";
            }
        }
    }
    AllocaRisultati();
    CostruisciNomiMesi(5, 10);
    // Weather arrays are filled by hand for six months of 24 hours, in place of the preparation
    // step, so the counts below come from the load calculation alone.
    TempEsternaMaxMese.assign(6, 31);
    DeltaTOrario.assign(6, TMatrice1D(24, 4));
    AzimutSolare.assign(6, TMatrice1D(24, 180));
    AltezzaSolare.assign(6, TMatrice1D(24, 50));
    TTabelleFinte t;
    t.Valori = [](const TTabelleFinte::TRicerca &, const std::string &) { return 0.5; };
    struct TConta : TTabelleMetodo {
        explicit TConta(TTabelleMetodo &t) : base(t) {}
        std::vector<double> Cerca(TTabella tab, const std::vector<std::string> &c, const std::vector<TChiave> &k) override
        {
            ++richieste;
            return base.Cerca(tab, c, k);
        }
        TTabelleMetodo &base;
        size_t richieste = 0;
    } conta(t);
    TTabelleInCache cache(t);
    // Counts a request before passing it to the cache, while t records what gets past the cache;
    // the two counts together show how much the cache saves.
    struct TInoltra : TTabelleMetodo {
        TInoltra(TConta &c, TTabelleInCache &m) : conta(c), cache(m) {}
        std::vector<double> Cerca(TTabella tab, const std::vector<std::string> &c, const std::vector<TChiave> &k) override
        {
            ++conta.richieste;
            return cache.Cerca(tab, c, k);
        }
        TConta &conta;
        TTabelleInCache &cache;
    } tabelle(conta, cache);
    // The component loads come first because SommaCarichi adds up their arrays, and CalcolaMassimi
    // then looks for peaks in those sums.
    CalcolaTrasmissioneOpache(tabelle);
    CalcolaCarichiVetri(tabelle);
    CalcolaAriaEsterna();
    CalcolaCarichiInterni(tabelle);
    CalcolaCarichiLatenti();
    SommaCarichi();
    CalcolaMassimi(tabelle);
    // 100 rooms × 6 months × 24 hours are 14400 room-hours, so this bound means about seven
    // requests for each; it shows that the cache was really put to work.
    EXPECT_GT(conta.richieste, 100000u);
    EXPECT_LT(t.Ricerche.size(), 1000u);
    // A positive peak shows that the loads were calculated and not skipped.
    EXPECT_GT(QMaxEdificio, 0);
}

} // namespace
