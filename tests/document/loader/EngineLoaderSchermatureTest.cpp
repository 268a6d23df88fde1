// Monthly shading factors of the Lombardy windows, checked against values
// worked out by hand.

#include "document/loader/EngineLoader.h"

#include "engine/core/Consts.h"
#include "engine/core/Types.h"

#include <gtest/gtest.h>

namespace kelvo::engine::testing {
namespace {

using E = TUNIEsposizione;
constexpr int Gen = 0, Giu = 5; // month indexes

TEngineLoader::TFattoriSchermatura Calcola(int tipo, int posizione, int trasparenza, int colore, int tendaggio,
                                           E esposizione, double g = 0.6, double Ug = 2.0)
{
    return TEngineLoader::CalcolaFattoriSchermatura(tipo, posizione, trasparenza, colore, tendaggio,
                                                    int(esposizione), g, Ug);
}

TEST(Schermature, SenzaSchermoUnoInOgniMeseENonAssoluto)
{
    for (const E esposizione : {E::ueSud, E::ueNord, E::ueOrizzontale}) {
        // Whatever the other codes say.
        const auto r = Calcola(1, 1, 2, 3, 5, esposizione);
        EXPECT_FALSE(r.Assoluto);
        for (const double f : r.FattoreRiduzione) EXPECT_DOUBLE_EQ(f, 1.0);
    }
}

TEST(Schermature, TendaggioFattoreDellaTabellaInOgniMese)
{
    const double attesi[8] = {0.4, 0.65, 0.8, 0.95, 0.55, 0.75, 0.95, 0.42};
    for (int codice = 0; codice < 8; ++codice) {
        SCOPED_TRACE(codice);
        const auto r = Calcola(2, 1, 2, 1, codice, E::ueSud);
        EXPECT_FALSE(r.Assoluto);
        for (const double f : r.FattoreRiduzione) EXPECT_DOUBLE_EQ(f, attesi[codice]);
    }
    EXPECT_THROW(Calcola(2, 1, 2, 1, 8, E::ueSud), EUNIException);
    EXPECT_THROW(Calcola(2, 1, 2, 1, -1, E::ueSud), EUNIException);
}

// Glazing g = 0.6, Ug = 2.0; fabric of transparency 2 and colour 1: tau0 = 0.2, rho0 = 0.6.
// A screen other than the integrated one:
//   closed tau = 0.65*0.2 + 0.15*0.6 = 0.22, rho = (0.7*0.2 + 0.75)*0.6 = 0.534, alpha = 0.246
//   open   tau = 0.7*0.22 + 0.3 = 0.454, rho = 0.7*0.534 = 0.3738, alpha = 0.1722
// External (positions 1, 4): G = 1/(1/2 + 1/5 + 1/10) = 1.25
//   closed 0.22*0.6 + 0.246*1.25/10 + 0.22*0.4*1.25/5 = 0.132 + 0.03075 + 0.022 = 0.18475
//   open   0.454*0.6 + 0.1722*0.125 + 0.454*0.4*0.25 = 0.2724 + 0.021525 + 0.0454 = 0.339325
// Internal (positions 2, 5): G = 1/(1/2 + 1/30) = 1.875
//   closed 0.6*(1 - 0.6*0.534 - 0.246*1.875/30) = 0.6*0.664225 = 0.398535
//   open   0.6*(1 - 0.6*0.3738 - 0.1722*0.0625) = 0.6*0.7649575 = 0.4589745
// Integrated (position 3): G = 1/(1/2 + 1/3) = 1.2
//   integrated screen: tau = tau0 = 0.2, rho = rho0 = 0.6, alpha = 0.2 in both states:
//     0.2*0.6 + 0.6*(0.2 + 0.4*0.6)*1.2/3 = 0.12 + 0.1056 = 0.2256
//   another screen, closed: 0.132 + 0.6*(0.246 + 0.4*0.534)*0.4 = 0.132 + 0.110304 = 0.242304
//                   open:   0.2724 + 0.6*(0.1722 + 0.4*0.3738)*0.4 = 0.2724 + 0.0772128 = 0.3496128
// North: in January the screen is never in use (f = 0: open), in June for 0.3 of the time.
TEST(Schermature, TrasmittanzaTotaleSemplificataPerPosizione)
{
    const struct {
        int tipo, posizione;
        double chiuso, aperto;
    } casi[] = {
        {4, 1, 0.18475, 0.339325},    {4, 4, 0.18475, 0.339325},     {4, 2, 0.398535, 0.4589745},
        {4, 5, 0.398535, 0.4589745},  {3, 3, 0.2256, 0.2256},        {4, 3, 0.242304, 0.3496128},
        {4, 0, 0.6, 0.6},             {4, 6, 0.6, 0.6}, // no position: the glazing alone
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(::testing::Message() << "tipo " << c.tipo << " posizione " << c.posizione);
        const auto r = Calcola(c.tipo, c.posizione, 2, 1, 0, E::ueNord);
        EXPECT_TRUE(r.Assoluto);
        EXPECT_NEAR(r.FattoreRiduzione[Gen], c.aperto, 1e-12);
        EXPECT_NEAR(r.FattoreRiduzione[Giu], 0.3 * c.chiuso + 0.7 * c.aperto, 1e-12);
    }
}

TEST(Schermature, SchermoIntegratoSenzaTrasparenzaLeggeMeta)
{
    // tau = rho = 0.5, alpha = 0, external: 0.5*0.6 + 0 + 0.5*0.4*1.25/5 = 0.3 + 0.05 = 0.35.
    const auto r = Calcola(3, 1, 0, 0, 0, E::ueSud);
    for (const double f : r.FattoreRiduzione) EXPECT_NEAR(f, 0.35, 1e-12);
}

// With the external screen above, f = (open - factor) / (open - closed) gives back the share of use.
TEST(Schermature, FrazioneDUsoPerEsposizione)
{
    const double chiuso = 0.18475, aperto = 0.339325;
    const struct {
        int esposizione; // the room structure's code
        int mese;
        double f;
    } casi[] = {
        {int(E::ueSud), Gen, 0.75},        {int(E::ueSud), Giu, 0.35},         {int(E::ueEst), 2, 0.55},
        {int(E::ueOvest), 6, 0.6},         {int(E::ueNord), 3, 0.1},           {int(E::ueNord), 7, 0.15},
        {int(E::ueOrizzontale), Gen, 0.4}, {int(E::ueOrizzontale), 6, 0.7},    {int(E::ueSudEst), Gen, 0.625},
        {int(E::ueSudOvest), Giu, 0.45},   {int(E::ueNordEst), Giu, 0.425},    {int(E::ueNordOvest), 11, 0.25},
        {9, Gen, 0.4},                     {-1, 10, 0.45}, // no orientation: horizontal
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(::testing::Message() << "esposizione " << c.esposizione << " mese " << c.mese + 1);
        const auto r = TEngineLoader::CalcolaFattoriSchermatura(4, 1, 2, 1, 0, c.esposizione, 0.6, 2.0);
        EXPECT_NEAR((aperto - r.FattoreRiduzione[size_t(c.mese)]) / (aperto - chiuso), c.f, 1e-9);
    }
}

TEST(Schermature, CodiciDelTessutoSenzaValoreSonoRifiutati)
{
    EXPECT_THROW(Calcola(4, 1, 4, 1, 0, E::ueSud), EUNIException);  // transparency
    EXPECT_THROW(Calcola(4, 2, 0, 1, 0, E::ueSud), EUNIException);  // no reflectance without transparency
    EXPECT_THROW(Calcola(4, 2, 2, 5, 0, E::ueSud), EUNIException);  // colour
    EXPECT_THROW(Calcola(4, 2, 2, 0, 0, E::ueSud), EUNIException);
    // Not needed where the screen has no position.
    EXPECT_NO_THROW(Calcola(4, 0, 9, 9, 0, E::ueSud));
}

} // namespace
} // namespace kelvo::engine::testing
