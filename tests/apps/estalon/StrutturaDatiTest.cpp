// Sizing of the result matrices and the hour count.

#include "EstalonTestLocali.h"

using namespace estalon_test;

namespace {

TEST(StrutturaDati, MatricesFollowTheListsAndTheMonthRange)
{
    struct Caso {
        int primo, ultimo;
        size_t mesi;
    };
    const Caso casi[] = {{7, 7, 1}, {6, 8, 3}, {8, 6, 3}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.primo << ".." << c.ultimo);
        ResetCalcolo();
        DatiEdificio.PrimoMese = c.primo;
        DatiEdificio.UltimoMese = c.ultimo;
        AggiungiAlloggio().NumLocali = 7;  // the count the file declares is not what sizes
        AggiungiAmbiente()->Pareti.resize(3);
        AggiungiAmbiente();  // no walls
        AggiungiAlloggio();  // no rooms
        AllocaRisultati();
        ASSERT_EQ(QTotale.size(), c.mesi);
        for (size_t m = 0; m < c.mesi; ++m) {
            ASSERT_EQ(QTotale[m].size(), 2u);
            EXPECT_EQ(QTotale[m][0].size(), 2u);
            EXPECT_EQ(QTotale[m][1].size(), 0u);
            EXPECT_EQ(QTotale[m][0][1], TMatrice1D(24, 0.0));
            EXPECT_EQ(QSolareParete[m][0][0].size(), 3u);
            EXPECT_EQ(QSolareParete[m][0][1].size(), 0u);
            EXPECT_EQ(QSolareParete[m][0][0][2], TMatrice1D(24, 0.0));
            EXPECT_EQ(IrrMaxParete[m][0][0], TMatrice1D(3, 0.0));
            EXPECT_EQ(OraMaxAmbiente[m][0], TMatriceInt1D(2, 0));
            EXPECT_EQ(QTotaleAlloggio[m][1], TMatrice1D(24, 0.0));
            EXPECT_EQ(QMaxAlloggio[m], TMatrice1D(2, 0.0));
        }
        EXPECT_EQ(MeseMaxAmbiente[0].size(), 2u);
        EXPECT_EQ(NumPianiAlloggio.size(), 2u);
    }
}

TEST(StrutturaDati, NoDwellingsLeaveTheMonthsEmpty)
{
    ResetCalcolo();
    DatiEdificio.PrimoMese = 6;
    DatiEdificio.UltimoMese = 7;
    AllocaRisultati();
    ASSERT_EQ(QMaxAmbiente.size(), 2u);
    EXPECT_TRUE(QMaxAmbiente[0].empty());
    EXPECT_TRUE(QMaxAlloggioAnno.empty());
}

TEST(StrutturaDati, StartingValuesAndActiveHours)
{
    ResetCalcolo();
    AggiungiAlloggio();
    const Ambiente &r = *AggiungiAmbiente();
    EXPECT_EQ(r.SimultaneitaPersone, 1);
    EXPECT_EQ(r.SimultaneitaIll, 1);
    EXPECT_EQ(r.SimultaneitaApparecchiature, 1);
    EXPECT_EQ(r.TipoApparecchioIll, 1);
    EXPECT_TRUE(DatiEdificio.OpzioneUta);
    TOre profilo{};
    profilo[3] = 1;
    profilo[4] = 2;
    profilo[5] = -1;
    EXPECT_EQ(ContaOreAttive(profilo), 3);
}

} // namespace
