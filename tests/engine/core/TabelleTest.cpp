// The engine's coefficient tables: set points, seasons, soil, wind, colours,
// altitude, shading, glazing angle, screens and the lighting factors.

#include "engine/core/Verifiche.h"

#include "CartellaDatiProva.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;

namespace {

TEST(TabelleTest, SetPointsAndDailyUseByCategory)
{
    struct Caso {
        TUNIClasse Classe;
        double Inverno, Estate, Uso;
    };
    using enum TUNIClasse;
    const Caso casi[] = {
        {uecE11, 20, 26, 1},     {uecE1m3, 20, 26, 1},    {uecE12, 20, 26, 1},   {uecE13, 20, 26, 1.0 / 3},
        {uecE3, 20, 26, 1},      {uecE61, 28, 28, 1.0 / 3}, {uecE62, 18, 24, 1.0 / 3}, {uecE8, 18, 26, 1.0 / 3},
        {uecE2, 20, 26, 1.0 / 3}, {uecE41, 20, 26, 1.0 / 3}, {uecE7, 20, 26, 1.0 / 3},
        // A category the tables do not know reads as in use all day, at the usual set points.
        {TUNIClasse(15), 20, 26, 1},
    };
    for (const Caso &k : casi) {
        EXPECT_EQ(GetTempSetPointRiscaldamento(k.Classe), k.Inverno) << int(k.Classe);
        EXPECT_EQ(GetTempSetPointRaffrescamento(k.Classe), k.Estate) << int(k.Classe);
        EXPECT_DOUBLE_EQ(GetDailyUseFraction(k.Classe), k.Uso) << int(k.Classe);
    }
}

TEST(TabelleTest, HeatingSeasonOfEachZone)
{
    struct Caso {
        char Zona;
        int Inizio, Fine, Giorni, GiorniInizio, GiorniFine;
    };
    const Caso casi[] = {
        {'A', 12, 3, 31 + 31 + 28 + 15, 31, 15}, {'B', 12, 3, 31 + 31 + 28 + 31, 31, 31},
        {'C', 11, 3, 16 + 31 + 31 + 28 + 31, 16, 31}, {'D', 11, 4, 30 + 31 + 31 + 28 + 31 + 15, 30, 15},
        {'E', 10, 4, 17 + 30 + 31 + 31 + 28 + 31 + 15, 17, 15}, {'F', 10, 4, 27 + 30 + 31 + 31 + 28 + 31 + 22, 27, 22},
    };
    for (const Caso &k : casi) {
        EXPECT_EQ(MeseInizioRiscaldamentoZona(k.Zona), k.Inizio) << k.Zona;
        EXPECT_EQ(MeseFineRiscaldamentoZona(k.Zona), k.Fine) << k.Zona;
        IUNIPeriodoPtr p = GetPeriodoRiscaldamentoZona(k.Zona);
        EXPECT_EQ(p->GetNumeroGiorni(), k.Giorni) << k.Zona;
        EXPECT_EQ(p->GetGiorniMese(k.Inizio), k.GiorniInizio) << k.Zona;
        EXPECT_EQ(p->GetGiorniMese(k.Fine), k.GiorniFine) << k.Zona;
        EXPECT_EQ(p->GetGiorniMese(7), 0) << k.Zona;
    }
    for (char z : {'G', 'a', '\0'}) {
        EXPECT_THROW(GetPeriodoRiscaldamentoZona(z), EUNIException) << int(z);
        EXPECT_THROW(MeseInizioRiscaldamentoZona(z), EUNIException) << int(z);
    }
}

TEST(TabelleTest, ThreeEntryTablesReadTheMiddleOutsideTheirRange)
{
    struct Caso {
        int Indice;
        double Lambda, Fw, Alfa;
    };
    const Caso casi[] = {{0, 2.0, 0.05, 0.6}, {1, 1.5, 0.02, 0.3}, {2, 2.0, 0.05, 0.6},
                         {3, 3.5, 0.1, 0.9},  {4, 2.0, 0.05, 0.6}, {-1, 2.0, 0.05, 0.6}};
    for (const Caso &k : casi) {
        EXPECT_EQ(GetLambdaTerrenoTipo(k.Indice), k.Lambda) << k.Indice;
        EXPECT_EQ(GetFwEsposizione(k.Indice), k.Fw) << k.Indice;
        EXPECT_EQ(GetSolarAbsorptance(TUNIColore(uint8_t(k.Indice))), k.Alfa) << k.Indice;
    }
    // The engine's own enumerations go straight in.
    EXPECT_EQ(GetLambdaTerrenoTipo(TUNITipoScambioTerreno::ueTerrenoAppoggiato), 1.5);
}

TEST(TabelleTest, AltitudeFactor)
{
    struct Caso {
        double Quota, Fattore;
    };
    for (const Caso &k : {Caso{-100, 1.0}, Caso{-10, 1.0}, Caso{0, 1.0}, Caso{250, 1.03}, Caso{1750, 1.215}, Caso{3000, 1.38},
                          Caso{4000, 1.38}})
        EXPECT_NEAR(GetCorrezioneAltitudine(k.Quota), k.Fattore, 1e-12) << k.Quota;
}

TEST(TabelleTest, DiffuseShadingByAngle)
{
    EXPECT_DOUBLE_EQ(CalcolaFhord(0), 1);
    EXPECT_NEAR(CalcolaFhord(5), 0.915, 1e-12);
    EXPECT_NEAR(CalcolaFhord(-40), 0.38, 1e-12);
    EXPECT_NEAR(CalcolaFhord(60), 0.38, 1e-12);
    EXPECT_NEAR(CalcolaFovd(37.5), 0.76, 1e-12);
    EXPECT_NEAR(CalcolaFfind(52.5), 0.825, 1e-12);
    EXPECT_NEAR(CalcolaFfind(90), 0.8, 1e-12);
}

TEST(TabelleTest, DirectShadingWithoutObstructionAndWithoutTable)
{
    for (auto f : {CalcolaFhor, CalcolaFov, CalcolaFfin}) {
        IUNIDoubleCollectionPtr s = f(135, 42, 0, nullptr);
        for (int m = 1; m <= 12; ++m) EXPECT_EQ(s->GetValue(m), 1);
        EXPECT_THROW(f(135, 42, 20, nullptr), EUNIException);
    }
}

TEST(TabelleTest, DirectShadingFromAnInstalledTable)
{
    // A test table: the value is angle / 100 + orientation / 1000 + latitude / 10000 + month.
    const double angoli[] = {0, 10, 20, 30, 40}, orient[] = {0, 90, 180}, lat[] = {36, 38, 40, 42, 44, 46};
    std::vector<double> v;
    for (int m = 1; m <= 12; ++m)
        for (double a : angoli)
            for (double o : orient)
                for (double l : lat) v.push_back(a / 100 + o / 1000 + l / 10000 + m);
    ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOstruzione, v);
    IUNIDoubleCollectionPtr s = CalcolaFhor(-45, 41, 15);
    EXPECT_NEAR(s->GetValue(3), 0.15 + 0.045 + 0.0041 + 3, 1e-12);
    s = CalcolaFhor(200, 50, 50);  // clamped on every axis
    EXPECT_NEAR(s->GetValue(1), 0.4 + 0.18 + 0.0046 + 1, 1e-12);
    RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOstruzione);
    EXPECT_THROW(CalcolaFhor(0, 42, 15), EUNIException);

    EXPECT_THROW(ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcAggetto, v), EUNIException)
        << "the overhang table has fewer angles";
}

TEST(TabelleTest, GlazingAngleFactorKnownMonthAndCap)
{
    // Only January is known: a full series cannot be built without the rest.
    EXPECT_THROW(CalcolaFw(0, 0), EUNIException);
    std::vector<double> v(DimensioneTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento));
    const double gennaio[12] = {0.984, 0.902, 0.932, 0.876, 0.978, 0.861, 0.901, 0.812, 0.972, 0.833, 0.88, 0.77};
    for (size_t i = 0; i < v.size(); ++i) v[i] = gennaio[i % 12];
    ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento, v);
    EXPECT_DOUBLE_EQ(CalcolaFw(0, 0)->GetValue(1), 0.984);
    EXPECT_NEAR(CalcolaFw(1, -45)->GetValue(1), (0.978 + 0.861) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(CalcolaFw(2, -200)->GetValue(1), 0.88) << "an azimuth beyond 180 reads as north";
    EXPECT_DOUBLE_EQ(CalcolaFwOrizzontale(1)->GetValue(1), 0.812);
    RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento);
}

TEST(TabelleTest, ScreenUseByAzimuth)
{
    EXPECT_THROW(CalcolaFshwith(0), EUNIException) << "only January and July are known";
    std::vector<double> v(DimensioneTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature));
    const double gennaio[5] = {0, 0.52, 0.81, 0.39, 0}, luglio[5] = {0, 0.74, 0.62, 0.73, 0};
    for (int m = 0; m < 12; ++m)
        for (int i = 0; i < 5; ++i) v[size_t(m * 5 + i)] = m == 6 ? luglio[i] : gennaio[i];
    ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature, v);
    IUNIDoubleCollectionPtr s = CalcolaFshwith(-90);
    EXPECT_DOUBLE_EQ(s->GetValue(1), 0.52) << "east";
    EXPECT_DOUBLE_EQ(s->GetValue(7), 0.74);
    EXPECT_NEAR(CalcolaFshwith(45)->GetValue(1), (0.81 + 0.39) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(CalcolaFshwith(180)->GetValue(7), 0);
    RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature);
}

TEST(TabelleTest, LightingFactors)
{
    using enum TUNIControlloPresenza;
    const std::pair<TUNIControlloPresenza, double> foc[] = {
        {ueControlloManuale, 1.0},           {ueControlloManualeSpegnimento, 0.95}, {ueControlloAutoONVariatore, 0.95},
        {ueControlloAutoONAutoOFF, 0.9},     {ueControlloManualeONVariatore, 0.9},  {ueControlloAutoOFF, 0.8}};
    for (auto [c, f] : foc) EXPECT_EQ(GetFOC(c), f) << int(c);

    using P = TUNIPenetrazioneLuceDiurna;
    using I = TUNIIlluminamentoMantenuto;
    EXPECT_EQ(GetFDC(TUNIControlloOttimizzazione::ueControlloOttimizzazioneManuale, P::uePenetrazioneMedia), 0.3);
    EXPECT_EQ(GetFDC(TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico, P::uePenetrazioneForte), 0.85);
    EXPECT_EQ(GetFDSCoeffA(I::ueIlluminamento500lux, P::uePenetrazioneDebole), 0.9432);
    EXPECT_EQ(GetFDSCoeffB(I::ueIlluminamento750lux, P::uePenetrazioneForte), -0.0121);
    EXPECT_EQ(GetFDSCoeffA(I::ueIlluminamento300lux, P::uePenetrazioneNessuna), 0);

    EXPECT_NEAR(GetFDSLucernario(I::ueIlluminamento300lux, P::uePenetrazioneDebole, 42), (0.97 + 0.9) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(GetFDSLucernario(I::ueIlluminamento750lux, P::uePenetrazioneForte, 30), 0.97);
    EXPECT_DOUBLE_EQ(GetFDSLucernario(I::ueIlluminamento750lux, P::uePenetrazioneForte, 50), 0.91);

    EXPECT_DOUBLE_EQ(GetRendimentoLucernario(1, 0.6), 0.38);
    EXPECT_NEAR(GetRendimentoLucernario(1.5, 0.7), ((0.38 + 0.5) / 2 + (0.39 + 0.51) / 2) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(GetRendimentoLucernario(10, 8), 0.96);
    EXPECT_DOUBLE_EQ(GetRendimentoLucernario(0.5, 0.1), 0.38);

    EXPECT_EQ(GetOreGiorno(TUNIClasse::uecE2), 2250);
    EXPECT_EQ(GetOreNotte(TUNIClasse::uecE2), 250);
    EXPECT_EQ(GetOreGiorno(TUNIClasse::uecE8), 2500);
    EXPECT_EQ(GetOreNotte(TUNIClasse::uecE7), 200);
    EXPECT_EQ(GetOreGiorno(TUNIClasse::uecE11), 0);
    EXPECT_THROW(GetOreGiorno(TUNIClasse(15)), EUNIException);
}

TEST(TabelleTest, DaylightDistribution)
{
    using P = TUNIPenetrazioneLuceDiurna;
    TUNIMonthValues nessuna = CalcolaCDS(P::uePenetrazioneNessuna, 0.85, 0.9, 42);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(nessuna[m], 0);

    // Products stay below 1: the interpolated table as it is.
    TUNIMonthValues a38 = CalcolaCDS(P::uePenetrazioneDebole, 0.2, 0.5, 38);
    EXPECT_DOUBLE_EQ(a38[1], 0.65);
    EXPECT_DOUBLE_EQ(a38[6], 1.17);
    TUNIMonthValues a42 = CalcolaCDS(P::uePenetrazioneForte, 0.2, 0.5, 42);
    EXPECT_NEAR(a42[6], (1.1 + 1.16) / 2, 1e-12);

    // Outside 38..46 degrees the latitude is clamped, as in every table.
    const TUNIMonthValues sud = CalcolaCDS(P::uePenetrazioneMedia, 0.2, 0.5, 30);
    const TUNIMonthValues a38m = CalcolaCDS(P::uePenetrazioneMedia, 0.2, 0.5, 38);
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(sud[m], a38m[m]) << m;

    // At 46 degrees (and north of it) the summer products pass 1: they are
    // capped and the excess goes to the other months, keeping the year's total.
    const double c = 0.85, d = 0.9;
    const double w46[12] = {0.49, 0.74, 1.09, 1.26, 1.35, 1.41, 1.38, 1.31, 1.09, 0.87, 0.56, 0.42};
    double totale = 0;
    for (int m = 1; m <= 12; ++m) totale += w46[m - 1] * c * d;
    for (double latitudine : {46.0, 50.0}) {
        TUNIMonthValues r = CalcolaCDS(P::uePenetrazioneDebole, c, d, latitudine);
        double somma = 0;
        for (int m = 1; m <= 12; ++m) {
            EXPECT_LE(r[m] * c * d, 1 + 1e-8) << m;
            somma += r[m] * c * d;
        }
        EXPECT_NEAR(somma, totale, 1e-9) << latitudine;
        EXPECT_NEAR(r[6] * c * d, 1, 1e-9) << "June is capped";
        EXPECT_GT(r[1], w46[0]) << "January receives part of the excess";
    }
}

TEST(TabelleTest, AMissingTableGivesTheNeutralFactorWhenTheCallerRecordsIt)
{
    // Only January of the orientation table and January and July of the
    // screen table are built in: the other months take the neutral value.
    using enum TUNITabellaCoefficienti;
    struct Caso {
        const char *Nome;
        std::function<IUNIDoubleCollectionPtr(TUNITabelleMancanti *)> Calcola;
        TUNITabellaCoefficienti Tabella;
        double Neutro;
        std::vector<int> MesiNoti;
    };
    const Caso casi[] = {
        {"Fhor", [](TUNITabelleMancanti *t) { return CalcolaFhor(90, 42, 20, t); }, uetcOstruzione, 1, {}},
        {"Fov", [](TUNITabelleMancanti *t) { return CalcolaFov(-90, 42, 30, t); }, uetcAggetto, 1, {}},
        {"Ffin", [](TUNITabelleMancanti *t) { return CalcolaFfin(0, 42, 45, t); }, uetcAlette, 1, {}},
        {"Fw", [](TUNITabelleMancanti *t) { return CalcolaFw(1, 0, t); }, uetcOrientamento, 1, {1}},
        {"FwOrizzontale", [](TUNITabelleMancanti *t) { return CalcolaFwOrizzontale(2, t); }, uetcOrientamento, 1,
         {1}},
        {"Fshwith", [](TUNITabelleMancanti *t) { return CalcolaFshwith(0, t); }, uetcSchermature, 0, {1, 7}},
    };
    for (const Caso &k : casi) {
        EXPECT_THROW(k.Calcola(nullptr), EUNIException) << k.Nome;
        TUNITabelleMancanti mancanti;
        EXPECT_TRUE(mancanti.Vuoto());
        IUNIDoubleCollectionPtr s = k.Calcola(&mancanti);
        for (int m = 1; m <= 12; ++m) {
            if (std::find(k.MesiNoti.begin(), k.MesiNoti.end(), m) == k.MesiNoti.end()) {
                EXPECT_EQ(s->GetValue(m), k.Neutro) << k.Nome << " month " << m;
            }
        }
        EXPECT_FALSE(mancanti.Vuoto()) << k.Nome;
        for (size_t t = 0; t < 5; ++t)
            EXPECT_EQ(mancanti.Contiene(TUNITabellaCoefficienti(t)), TUNITabellaCoefficienti(t) == k.Tabella)
                << k.Nome << " table " << t;
    }
    // The known months keep their values.
    TUNITabelleMancanti mancanti;
    EXPECT_DOUBLE_EQ(CalcolaFw(1, 0, &mancanti)->GetValue(1), 0.978);
    EXPECT_DOUBLE_EQ(CalcolaFshwith(-90, &mancanti)->GetValue(7), 0.74);
    // No obstruction needs no table.
    TUNITabelleMancanti nessuna;
    CalcolaFhor(90, 42, 0, &nessuna);
    EXPECT_TRUE(nessuna.Vuoto());
    // A complete table marks nothing.
    ImpostaTabellaCoefficienti(uetcAggetto, std::vector<double>(DimensioneTabellaCoefficienti(uetcAggetto), 0.7));
    CalcolaFov(-90, 42, 30, &nessuna);
    EXPECT_TRUE(nessuna.Vuoto());
    RipristinaTabellaCoefficienti(uetcAggetto);
}

TEST(TabelleTest, EachMissingTableHasItsOwnEngineError)
{
    using enum TUNITabellaCoefficienti;
    const std::pair<TUNITabellaCoefficienti, int32_t> casi[] = {
        {uetcOstruzione, kErroreTabellaOstruzioneMancante}, {uetcAggetto, kErroreTabellaAggettoMancante},
        {uetcAlette, kErroreTabellaAletteMancante},         {uetcOrientamento, kErroreTabellaOrientamentoMancante},
        {uetcSchermature, kErroreTabellaSchermatureMancante}};
    for (auto [t, codice] : casi) {
        EXPECT_EQ(CodiceErroreTabellaMancante(t), codice) << int(t);
        ASSERT_NE(FindUNIErrorCode(codice), nullptr) << codice;
        EXPECT_EQ(FindUNIErrorCode(codice)->Level, TUNIErrorLevel::ueErrorLevelCritical) << codice;
    }
}

} // namespace

namespace {

// A data folder of its own for the coefficient file; the previous folder and
// the built-in tables come back at the end.
class TabelleDaFile : public test::CartellaDatiPropria {
protected:
    TabelleDaFile() : CartellaDatiPropria("kelvo-tabelle") {}
    void TearDown() override
    {
        CartellaDatiPropria::TearDown();
        RileggiTabelleCoefficienti();
    }
    void Scrivi(const std::string &Corpo)
    {
        std::ofstream f(FCartella / kTabelleCoefficientiFile);
        f << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tabelleCoefficienti>" << Corpo
          << "</tabelleCoefficienti>\n";
    }
    static std::string Messaggio(const std::function<void()> &F)
    {
        try {
            F();
        } catch (const EUNIException &e) {
            return e.what();
        }
        return {};
    }
};

// February to December of the screen-use table but July: month m gives m / 100 at every azimuth.
std::string SchermatureCompletate()
{
    std::string corpo = "<Schermature>";
    for (int m = 2; m <= 12; ++m) {
        if (m == 7) continue;  // July is built in
        const std::string v = std::to_string(m / 100.0);
        corpo += "<Mese n=\"" + std::to_string(m) + "\">" + v + " " + v + " " + v + " " + v + " " + v + "</Mese>";
    }
    return corpo + "</Schermature>";
}

TEST_F(TabelleDaFile, MonthsOfTheFileCompleteTheBuiltInValues)
{
    Scrivi(SchermatureCompletate());
    RileggiTabelleCoefficienti();
    IUNIDoubleCollectionPtr s = CalcolaFshwith(0);
    EXPECT_DOUBLE_EQ(s->GetValue(1), 0.81) << "January stays the built-in value";
    EXPECT_DOUBLE_EQ(s->GetValue(7), 0.62) << "July stays the built-in value";
    EXPECT_DOUBLE_EQ(s->GetValue(3), 0.03);
    EXPECT_DOUBLE_EQ(s->GetValue(12), 0.12);
}

TEST_F(TabelleDaFile, AMissingFileOrMonthSaysWhatToSupply)
{
    RileggiTabelleCoefficienti();
    const std::string m = Messaggio([] { CalcolaFw(0, 0); });
    EXPECT_NE(m.find("feb"), std::string::npos) << m;
    EXPECT_NE(m.find(kTabelleCoefficientiFile), std::string::npos) << m;
}

TEST_F(TabelleDaFile, ABadFileIsRefusedNamingIt)
{
    const struct {
        const char *Corpo;
        const char *Atteso;
    } casi[] = {
        {"<Schermature><Mese n=\"2\">0.1 0.2 0.3</Mese></Schermature>", "3 valori"},
        {"<Schermature><Mese n=\"2\">0.1 0,2 0.3 0.4 0.5</Mese></Schermature>", "0,2"},
        {"<Schermature><Mese n=\"13\">0.1 0.2 0.3 0.4 0.5</Mese></Schermature>", "mese non valido"},
        {"<Schermature><Mese", "non può essere letto"},
    };
    Scrivi(SchermatureCompletate());
    RileggiTabelleCoefficienti();
    for (const auto &c : casi) {
        Scrivi(c.Corpo);
        const std::string m = Messaggio([] { RileggiTabelleCoefficienti(); });
        EXPECT_NE(m.find(c.Atteso), std::string::npos) << c.Corpo << " -> " << m;
        EXPECT_NE(m.find(kTabelleCoefficientiFile), std::string::npos) << m;
    }
    // A broken installation must not pass for a missing licence: while the
    // refused file is there, every use reports it, even to a caller that
    // records missing tables.
    for (int volta = 0; volta < 2; ++volta) {
        TUNITabelleMancanti mancanti;
        const std::string m = Messaggio([&] { CalcolaFshwith(90, &mancanti); });
        EXPECT_NE(m.find(kTabelleCoefficientiFile), std::string::npos) << volta << ": " << m;
    }
    // Once mended, the file is read at the next use.
    Scrivi(SchermatureCompletate());
    TUNITabelleMancanti mancanti;
    EXPECT_DOUBLE_EQ(CalcolaFshwith(90, &mancanti)->GetValue(3), 0.03);
    EXPECT_TRUE(mancanti.Vuoto());
}

} // namespace
