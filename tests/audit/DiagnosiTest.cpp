#include "audit/Diagnosi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo::audit;

TEST(ScostamentoDiagnosi, TestoRispettoAllaValutazioneStandard)
{
    struct Caso {
        double Standard, Diagnosi;
        const char *Atteso;
    } casi[] = {
        {0, 80, "--"},
        {0, 0, "--"},
        {100, 80, "-20,00"},
        {100, 100, "0,00"},
        {200, 250, "25,00"},
        {3, 1, "-66,67"},
    };
    for (const Caso &c : casi) EXPECT_EQ(TestoScostamento(c.Standard, c.Diagnosi), c.Atteso) << c.Standard << " " << c.Diagnosi;
    EXPECT_EQ(TestoScostamento(100, 80, '.'), "-20.00");
}

TEST(ScostamentoDiagnosi, ConsumoSenzaFattureNonDivide)
{
    EXPECT_FALSE(ScostamentoConsumo(120, 0).has_value());
    EXPECT_FALSE(ScostamentoConsumo(0, 0).has_value());
    ASSERT_TRUE(ScostamentoConsumo(110, 100).has_value());
    EXPECT_NEAR(*ScostamentoConsumo(110, 100), 10, 1e-9);
    EXPECT_NEAR(*ScostamentoConsumo(93, 100), -7, 1e-9);
    // The empty deviation is painted red.
    EXPECT_EQ(SegnaleScostamento(ScostamentoConsumo(120, 0)), TSegnale::Rosso);
}

TEST(ColoriDiagnosi, ScostamentoArrotondatoAlPari)
{
    struct Caso {
        std::optional<double> Scostamento;
        TSegnale Atteso;
    } casi[] = {
        {5.4, TSegnale::Verde},   {5.0, TSegnale::Verde},   {-5.0, TSegnale::Verde},  {0.0, TSegnale::Verde},
        {5.5, TSegnale::Giallo},  {6.0, TSegnale::Giallo},  {-7.0, TSegnale::Giallo}, {9.4, TSegnale::Giallo},
        {9.5, TSegnale::Rosso},   {10.0, TSegnale::Rosso},  {-12.0, TSegnale::Rosso}, {std::nullopt, TSegnale::Rosso},
        {4.5, TSegnale::Verde},   // ties to even: 4
        {std::numeric_limits<double>::quiet_NaN(), TSegnale::Rosso},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(SegnaleScostamento(c.Scostamento), c.Atteso) << (c.Scostamento ? *c.Scostamento : -999);
}

TEST(ColoriDiagnosi, TempoDiRitorno)
{
    struct Caso {
        std::optional<double> Anni;
        TSegnale Atteso;
    } casi[] = {
        {0.0, TSegnale::Giallo}, {3.0, TSegnale::Verde}, {9.0, TSegnale::Verde}, {9.5, TSegnale::Verde},
        {10.0, TSegnale::Verde}, {10.4, TSegnale::Verde}, {10.5, TSegnale::Verde}, {11.0, TSegnale::Rosso}, {25.0, TSegnale::Rosso}, {std::nullopt, TSegnale::Rosso},
    };
    for (const Caso &c : casi) EXPECT_EQ(SegnaleTempoRitorno(c.Anni), c.Atteso) << (c.Anni ? *c.Anni : -999);
}

TEST(ColoriDiagnosi, MiscelaSettantaTrenta)
{
    const TRGB bianco{255, 255, 255};
    EXPECT_EQ(Miscela(ColoreSegnale(TSegnale::Rosso), bianco), (TRGB{255, 77, 77}));  // 76.5 away from zero
    EXPECT_EQ(Miscela(ColoreSegnale(TSegnale::Giallo), bianco), (TRGB{255, 255, 77}));
    EXPECT_EQ(Miscela(ColoreSegnale(TSegnale::Verde), bianco), (TRGB{77, 166, 77}));  // 89.6 + 76.5
    EXPECT_EQ(Miscela(ColoreSegnale(TSegnale::Rosso), TRGB{0, 0, 0}), (TRGB{179, 0, 0}));  // 178.5
}

TEST(GiorniStagione, InoccupazioneMinimaFraLeZoneEMaiNegativa)
{
    TMesi a{}, b{};
    a[0] = 5;
    b[0] = 8;
    b[1] = 3;  // only one zone is off in February: the other keeps it heated
    const TMesi minimi = InoccupazioneMinima({a, b});
    EXPECT_EQ(minimi[0], 5);
    EXPECT_EQ(minimi[1], 0);

    TMesi riscaldamento{31, 28, 31, 15, 0, 0, 0, 0, 0, 17, 30, 31};
    TMesi dedotti = DeduciInoccupazione(riscaldamento, minimi);
    EXPECT_EQ(dedotti[0], 26);
    EXPECT_EQ(SommaMesi(dedotti), SommaMesi(riscaldamento) - 5);

    TMesi troppi{};
    troppi[3] = 20;  // more than the 15 heated days of April
    troppi[4] = 3;   // a month not heated at all
    dedotti = DeduciInoccupazione(riscaldamento, troppi);
    EXPECT_EQ(dedotti[3], 0);
    EXPECT_EQ(dedotti[4], 0);
    EXPECT_EQ(InoccupazioneMinima({}), TMesi{});
}

TEST(Rendimenti, NonFinitiOQuasiNulliSonoVuoti)
{
    EXPECT_FALSE(Rendimento(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(Rendimento(std::nan("")).has_value());
    EXPECT_FALSE(Rendimento(5e-9).has_value());
    EXPECT_FALSE(Rendimento(0).has_value());
    EXPECT_EQ(Rendimento(85.5), 85.5);
}

TEST(PrezzoFattura, CostoSuConsumo)
{
    struct Caso {
        std::optional<double> Costo, Consumo, Atteso;
    } casi[] = {
        {1200, 1000, 1.2},
        {1200, std::nullopt, std::nullopt},
        {std::nullopt, 1000, std::nullopt},
        {1200, 0.0, std::nullopt},
        {0.0, 50, 0.0},
    };
    for (const Caso &c : casi) {
        const auto prezzo = PrezzoFattura(c.Costo, c.Consumo);
        ASSERT_EQ(prezzo.has_value(), c.Atteso.has_value());
        if (prezzo) {
            EXPECT_NEAR(*prezzo, *c.Atteso, 1e-12);
        }
    }
}

TEST(PrezzoFattura, IlLimiteEDelValoreNonDeiCaratteri)
{
    EXPECT_TRUE(ValoreFatturaAmmesso(12345.67));  // nine characters as typed, "12.345,67"
    EXPECT_TRUE(ValoreFatturaAmmesso(0));
    EXPECT_FALSE(ValoreFatturaAmmesso(1e12));
    EXPECT_FALSE(ValoreFatturaAmmesso(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(UnitaCombustibile(0), "Nm³");
    EXPECT_EQ(UnitaCombustibile(1), "kg");
}
