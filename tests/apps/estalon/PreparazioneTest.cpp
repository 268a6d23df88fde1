// Indoor design checks and moist-air values.

#include "EstalonTestLocali.h"

#include "apps/estalon/Preparazione.h"

using namespace estalon_test;

namespace {

// The rows fix two humidity bands picked by temperature: 35 to 70 % at 19 °C and above, 60 to 95 %
// at 15 and 18 °C, limits included. So 50 % passes at 19 °C, while 59.9 % fails at 18 °C. A
// temperature outside 15 to 32 °C gives the temperature message alone.
TEST(Controlli, IndoorTemperatureAndHumidity)
{
    const std::string umidita = "Attenzione, il valore dell'umidità relativa di progetto interna non è corretto.\r\n";
    struct Caso {
        double ti, ur;
        std::string messaggio;  // empty: passes
    };
    const Caso casi[] = {
        {20, 35, ""},
        {32, 70, ""},
        {26, 34.9, umidita + "Il valore deve essere compreso tra 35% e il 70% estremi inclusi."},
        {32, 70.1, umidita + "Il valore deve essere compreso tra 35% e il 70% estremi inclusi."},
        {32.01, 50, "Attenzione,selezionare una temperatura di progetto interna\r\ncompresa tra 15°C e 32°C"},
        {14.9, 80, "Attenzione,selezionare una temperatura di progetto interna\r\ncompresa tra 15°C e 32°C"},
        {18, 60, ""},
        {15, 95, ""},
        {18, 59.9, umidita + "Il valore deve essere compreso tra 60% e il 95% estremi inclusi."},
        {19, 50, ""},
        {19.5, 80, umidita + "Il valore deve essere compreso tra 35% e il 70% estremi inclusi."},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.ti << "/" << c.ur);
        // Created anew for each row, so the message count below covers a single check.
        TMessaggi messaggi;
        ResetCalcolo();
        DatiEdificio.TempInternaEstiva = c.ti;
        DatiEdificio.URInternaEstiva = c.ur;
        EXPECT_EQ(ControllaDatiIngresso(), c.messaggio.empty());
        if (c.messaggio.empty()) {
            EXPECT_TRUE(messaggi.Testi.empty());
        } else {
            // An ASSERT, because reading element 0 of an empty list would be undefined behaviour.
            ASSERT_EQ(messaggi.Testi.size(), 1u);
            EXPECT_EQ(messaggi.Testi[0], c.messaggio);
            EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Errore);
        }
    }
}

// Up to 10 m the sea-level value comes back exactly, hence the equality checks; at 11 m the
// pressure is already lower.
TEST(Psicrometria, PressureFromAltitude)
{
    EXPECT_EQ(PressioneDaQuota(0), 101325);
    EXPECT_EQ(PressioneDaQuota(1), 101325);
    EXPECT_EQ(PressioneDaQuota(5), 101325);
    EXPECT_EQ(PressioneDaQuota(10), 101325);
    EXPECT_NEAR(PressioneDaQuota(1000), 89874.5, 0.5);
    EXPECT_NEAR(PressioneDaQuota(2000), 79495, 5);
    EXPECT_LT(PressioneDaQuota(11), 101325);
}

TEST(Psicrometria, HumidityRatioCutToTwoDecimals)
{
    struct Caso {
        double altitudine, t, ur, atteso;
    };
    // 26 °C at 50 % is 10.609 g/kg at sea level: cut, not rounded. Thinner
    // air at 1000 m holds more water per kilogram at the same humidity.
    const Caso casi[] = {{0, 26, 50, 10.60}, {1000, 26, 50, 11.98}, {0, 32, 50, 15.11}, {0, 20, 0, 0}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.altitudine << " " << c.t << " " << c.ur);
        // The altitude reaches UmiditaSpecificaDa only through this global, so it must be set
        // before the call.
        PressioneAtmosferica = PressioneDaQuota(c.altitudine);
        EXPECT_DOUBLE_EQ(UmiditaSpecificaDa(c.t, c.ur), c.atteso);
    }
}

TEST(Psicrometria, DewPointAndWetBulb)
{
    // Set here so that the result does not depend on which test ran before.
    PressioneAtmosferica = 101325;
    // A vapour pressure of 0, that of dry air, has no dew point; the function answers 0.
    EXPECT_EQ(TempRugiadaDaPressione(0), 0);
    // The saturation pressure at 20 °C gives back 20 °C.
    EXPECT_DOUBLE_EQ(TempRugiadaDaPressione(PressioneSaturazione(20)), 20);
    const double x = UmiditaSpecificaDa(26, 50);
    // Despite its name the value checked is a fraction of saturation, 0.5 for 50 %. The tolerance
    // absorbs the cut of x from 10.609 to 10.60.
    EXPECT_NEAR(PressioneParziale(x, PressioneSaturazione(26)), 0.5, 0.001);
    // Dew point of 26 °C at 50 % is about 14.8 °C: (26 + 14.8) / 2 − 1.5 = 18.9.
    EXPECT_EQ(TempBulboUmido(26, x), 19);
}

} // namespace
