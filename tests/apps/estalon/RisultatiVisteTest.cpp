// What the results window shows: the grids of the three levels, the charts'
// points and the search over the result tree.

#include "EstalonTestLocali.h"
#include "RisultatiProva.h"

#include "apps/estalon/RisultatiViste.h"
#include "framework/MemData.h"

using namespace estalon_test;

namespace {

class VisteRisultati : public ::testing::Test {
protected:
    void SetUp() override { CompilaRisultatiDiProva(); }
};

std::string Valore(const TVerticale &v, const std::string &voce)
{
    for (const auto &[didascalia, valore] : v)
        if (didascalia == voce) return valore;
    ADD_FAILURE() << "no row " << voce;
    return {};
}

TEST_F(VisteRisultati, LoadsAndBuildingTotalsAreRoundedToEven)
{
    const auto righe = RigheEdificio({"ALLOGGIO 1", "ALLOGGIO 2"});
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].Testo, "ALLOGGIO 1");
    EXPECT_EQ(righe[0].Secondo, "3");
    EXPECT_EQ(righe[0].Carico, "1235");  // 1234.9
    EXPECT_EQ(righe[0].Mese, "Agosto");
    EXPECT_EQ(righe[0].Ora, "16");
    const TVerticale edificio = VerticaleEdificio();
    EXPECT_EQ(Valore(edificio, "Carico Totale Edificio [W]"), "1234");   // 1234.5
    EXPECT_EQ(Valore(edificio, "Carico Sensibile Totale [W]"), "1236");  // 1235.5
    EXPECT_EQ(Valore(edificio, "Carico Latente Totale [W]"), "0");       // 0.5
    EXPECT_EQ(Valore(edificio, "Mese Carico Massimo"), "Agosto");
    EXPECT_EQ(Valore(edificio, "Ora Carico Massimo"), "15");
    const TVerticale alloggio = VerticaleAlloggio(0, 3, 2);
    EXPECT_EQ(Valore(alloggio, "Carico Massimo [W]"), "1235");
    EXPECT_EQ(Valore(alloggio, "Carico Sensibile Totale [W]"), "1001");
    EXPECT_EQ(Valore(alloggio, "Numero Piani"), "2");
    EXPECT_EQ(Valore(alloggio, "Ora Carico Massimo"), "16");
}

TEST_F(VisteRisultati, DwellingGridStartsAtTheFirstMonthAndFollowsTheChosenOne)
{
    const auto righe = RigheAlloggio(0, {"CUCINA", "CAMERA GRANDE", "CAMERA"});
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[1].Testo, "CAMERA GRANDE");
    EXPECT_EQ(righe[1].Secondo, "1");
    EXPECT_EQ(righe[1].Carico, "111");
    EXPECT_EQ(righe[1].Mese, "Giugno");
    EXPECT_EQ(righe[1].Ora, "10");
    const int agosto = IndiceMese("Agosto");
    EXPECT_EQ(agosto, 2);
    const TRigaVista riga = RigaAlloggioMese(size_t(agosto), 0, 1);
    EXPECT_EQ(riga.Carico, "311");
    EXPECT_EQ(riga.Ora, "12");
    EXPECT_EQ(IndiceMese("agosto"), 0);  // exact names only
    EXPECT_EQ(IndiceMese("Dicembre"), 0);
}

TEST_F(VisteRisultati, RoomGridTakesTheDaysMaximaOfTheProfiles)
{
    const auto cucina = RigheAmbiente(0, 0, 0);
    ASSERT_EQ(cucina.size(), size_t(kRigheAmbiente));
    EXPECT_EQ(cucina[0].Testo, "CARICO SENSIBILE");
    EXPECT_EQ(cucina[0].Carico, "81");
    EXPECT_EQ(cucina[0].Ora, "11");
    // Persons: 300 W at hour 10 beats 200 W at hour 15, hour not given.
    EXPECT_EQ(cucina[6].Testo, "CARICO PERSONE");
    EXPECT_EQ(cucina[6].Carico, "300");
    EXPECT_EQ(cucina[6].Ora, "--");
    EXPECT_EQ(cucina[6].Mese, "Giugno");
    // Appliances: (100.9 + 20) × 0.5 = 60.45.
    EXPECT_EQ(cucina[7].Carico, "60");
    EXPECT_EQ(cucina[8].Carico, "41");
    // Lighting: the same largest value at 9 and 18 gives the earlier hour.
    EXPECT_EQ(cucina[9].Carico, "60");
    EXPECT_EQ(cucina[9].Ora, "9");
    // A latent gain of persons without a sensible one counts nothing.
    const auto camera = RigheAmbiente(0, 0, 1);
    EXPECT_EQ(camera[6].Carico, "0");
    EXPECT_EQ(camera[6].Mese, "Giugno");
    EXPECT_EQ(camera[6].Ora, "--");
    EXPECT_EQ(camera[9].Carico, "0");
    EXPECT_EQ(camera[9].Ora, "--");
    // Another month changes the calculated rows only.
    const auto agosto = RigheAmbiente(2, 0, 0);
    EXPECT_EQ(agosto[0].Carico, "241");
    EXPECT_EQ(agosto[0].Mese, "Agosto");
    for (int riga = 6; riga < kRigheAmbiente; ++riga) {
        EXPECT_EQ(agosto[size_t(riga)].Carico, cucina[size_t(riga)].Carico);
        EXPECT_EQ(agosto[size_t(riga)].Mese, "Giugno");
    }
    const TVerticale v = VerticaleAmbiente(0, 0, "CUCINA");
    EXPECT_EQ(Valore(v, "Carico Massimo [W]"), "201");  // its own month, July
    EXPECT_EQ(Valore(v, "Aria non trattata [m³/h]"), "12.35");
    EXPECT_EQ(Valore(v, "Numero Persone"), "2");
}

TEST_F(VisteRisultati, ChartsGet24TruncatedPoints)
{
    const std::vector<std::vector<double>> serie = {SerieEdificio(0), SerieAlloggio(1, 0, 2), SerieAmbiente(0, 0, 0, 0),
                                                    SerieAmbiente(6, 0, 0, 0), DiagrammaEdificio(),
                                                    DiagrammaAmbiente(0, 0)};
    for (const auto &s : serie) EXPECT_EQ(s.size(), 24u);
    EXPECT_EQ(serie[0][3], 302);     // 3 × 100.7
    EXPECT_EQ(serie[1][5], 55);      // 5 × 10.9 + 1
    EXPECT_EQ(serie[2][3], 16);      // 3 × 5.5
    EXPECT_EQ(serie[3][10], 300);
    EXPECT_EQ(serie[3][15], 200);
    EXPECT_EQ(serie[4][23], 2316);   // 23 × 100.7
    EXPECT_EQ(serie[5][2], 22);      // July: 2 × 10.9 + 1
    EXPECT_EQ(SerieAmbiente(9, 0, 0, 0)[9], 60);
}

TEST_F(VisteRisultati, SearchFindsABeginningThenTheWholeName)
{
    kelvo::framework::TMemData &t = Archivi().TavDatiFinali();
    EXPECT_EQ(CercaNodo(t, "cam"), 1);
    EXPECT_EQ(t.FieldByName("DESCRIZIONE").AsString(), "CAMERA GRANDE");
    EXPECT_EQ(CercaNodo(t, "camera"), 2);
    EXPECT_EQ(t.FieldByName("DESCRIZIONE").AsString(), "CAMERA");
    EXPECT_EQ(CercaNodo(t, "Alloggio 2"), 2);
    EXPECT_EQ(t.FieldByName("IDPARENT").AsInteger(), 1);
    EXPECT_EQ(CercaNodo(t, "zz"), 0);
    EXPECT_EQ(t.FieldByName("DESCRIZIONE").AsString(), "ALLOGGIO 2");  // stays
    EXPECT_EQ(CercaNodo(t, ""), 0);
}

TEST(FormatoNumeri, GeneralFormatHas15SignificantDigits)
{
    EXPECT_EQ(FormatoGenerale(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FormatoGenerale(27.78), "27.78");
    EXPECT_EQ(FormatoGenerale(101.325), "101.325");
    EXPECT_EQ(FormatoGenerale(-0.0), "0");
    EXPECT_EQ(FormatoGenerale(12), "12");
}

} // namespace
