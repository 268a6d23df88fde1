// Sun exposure and shadows, the storage coefficients of glass and the
// equivalent temperature differences of walls and roofs.

#include "EstalonTestLocali.h"

#include "apps/estalon/Carichi.h"
#include "apps/estalon/Ombre.h"

#include <cmath>
#include <numbers>

using namespace estalon_test;

namespace {

TEST(Ombre, RelativeAzimuthAndSunBehind)
{
    EXPECT_DOUBLE_EQ(AzimutRelativo("sudovest", 200), -25);
    EXPECT_DOUBLE_EQ(AzimutRelativo("Orizzontale", 200), 0);
    EXPECT_DOUBLE_EQ(AzimutRelativo("NORDOVEST", 300), -15);
    struct Caso {
        const char *orientamento;
        double azimut;
        bool dietro;
    };
    const Caso casi[] = {{"Est", 200, true}, {"Est", 100, false}, {"Nord", 300, false},
                         {"Orizzontale", 0, false}, {"Sud", 0, true}, {"ovest", 250, false}};
    for (const Caso &c : casi)
        EXPECT_EQ(SoleDietroParete(c.orientamento, c.azimut), c.dietro) << c.orientamento << " " << c.azimut;
}

TEST(Ombre, OverhangAndFinShadowsOfAnOpening)
{
    struct Caso {
        const char *nome;
        double aggO, distO, aggV, distV, altezzaSolare, azimut;
        double soleggiata, ombra;
    };
    // A window 1.2 m wide and 1.5 m high facing south.
    const double t10 = std::tan(10 * std::numbers::pi / 180);
    const Caso casi[] = {
        {"no overhang, no fin", 0, 0, 0, 0, 40, 190, 1.8, 0},
        {"sun on the horizon", 1, 0, 0, 0, 0, 180, 1.8, 0},
        {"fin shadow shorter than its distance", 0, 0, 1, 0.5, 30, 190, 1.8, 0},
        {"fin shadow beyond its distance", 0, 0, 1, 0.1, 0, 190, (1.2 - (t10 - 0.1)) * 1.5, 1.8 - (1.2 - (t10 - 0.1)) * 1.5},
        {"overhang 1 m at 0.3 m, sun 45 deg straight on", 1, 0.3, 0, 0, 45, 180, 1.2 * 0.8, 1.8 - 0.96},
        {"overhang covering the window", 5, 0, 0, 0, 60, 180, 0, 1.8},
    };
    for (const Caso &c : casi) {
        DatiPortaFinestra d;
        d.Base = 1.2, d.Altezza = 1.5, d.AggOrizzontale = c.aggO, d.DistAggOrizzontale = c.distO;
        d.AggVerticale = c.aggV, d.DistAggVerticale = c.distV;
        const TAree a = AreeOmbraPortaFinestra("Sud", d, c.azimut, c.altezzaSolare);
        EXPECT_NEAR(a.Soleggiata, c.soleggiata, 1e-9) << c.nome;
        EXPECT_NEAR(a.Ombra, c.ombra, 1e-9) << c.nome;
    }
}

TEST(Ombre, NeighbourOnWallsAndOpenings)
{
    ResetCalcolo();
    EdificioVicino v;
    v.AltezzaAdiacente = 10, v.DistanzaAdiacente = 5, v.LarghezzaAdiacente = 20, v.OrientamentoAdiacente = "Sud";
    ElencoEdificiVicini.push_back(v);
    ASSERT_NE(TrovaEdificioVicino("SUD"), nullptr);
    EXPECT_EQ(TrovaEdificioVicino("Nord"), nullptr);
    const double hs = 10 - 5 * std::tan(30 * std::numbers::pi / 180);  // 7.11 m
    EXPECT_NEAR(LineaOmbraVicino(v, 0, 30), hs, 1e-12);
    struct Caso {
        double quota, altezza;
        double soleggiata, ombra;
        bool finestraInOmbra;
    };
    // A wall 4 m long, 12 m² gross, sun 30 deg high straight on.
    const Caso casi[] = {
        {0, 3, 0, 12, true},                           // ground floor under the shadow line
        {6, 3, 12 - (hs - 6) * 4, (hs - 6) * 4, false}, // storey cut by the line
        {8, 3, 12, 0, false},                          // storey above the neighbour's shadow
    };
    for (const Caso &c : casi) {
        const TAree a = AreeOmbraVicinoParete("Sud", v, 4, 12, c.altezza, c.quota, 30, 180);
        EXPECT_NEAR(a.Soleggiata, c.soleggiata, 1e-9) << c.quota;
        EXPECT_NEAR(a.Ombra, c.ombra, 1e-9) << c.quota;
        EXPECT_EQ(InOmbraEdificioVicino(v, 30, 180, c.quota, c.altezza), c.finestraInOmbra) << c.quota;
    }
    // Against the façade a flat roof shades the storeys below its height.
    v.DistanzaAdiacente = 0;
    EXPECT_TRUE(InOmbraEdificioVicino(v, 30, 180, 7, 3));
    EXPECT_FALSE(InOmbraEdificioVicino(v, 30, 180, 8, 3));
    // A pitched roof against the façade shades it while the sun is in front, never behind.
    v.InclinazioneFalda = 30;
    EXPECT_TRUE(InOmbraEdificioVicino(v, 30, 180, 20, 3));
    EXPECT_TRUE(InOmbraEdificioVicino(v, 80, 120, 20, 3));
    EXPECT_FALSE(InOmbraEdificioVicino(v, 30, 0, 0, 3));
    v.InclinazioneFalda = 0;
    // A pitched roof, 30 deg, 4 m wide, 5 m away: shading only between the
    // azimuth limits (15.3 and 21.8 deg), its edge seen 2.11 deg high at 18 deg.
    EdificioVicino falda = v;
    falda.DistanzaAdiacente = 5, falda.LarghezzaAdiacente = 4, falda.InclinazioneFalda = 30, falda.ParametroA = 2;
    EXPECT_TRUE(InOmbraEdificioVicino(falda, 2.0, 198, 0, 3));
    EXPECT_FALSE(InOmbraEdificioVicino(falda, 2.2, 198, 0, 3));
    EXPECT_FALSE(InOmbraEdificioVicino(falda, 1, 180, 0, 3));
    EXPECT_FALSE(InOmbraEdificioVicino(falda, 1, 203, 0, 3));
    // A pitched roof whose root terms turn negative still answers.
    v.DistanzaAdiacente = 5, v.InclinazioneFalda = 80, v.LarghezzaAdiacente = 0.1, v.ParametroA = 50;
    EXPECT_NEAR(LunghezzaFaldaVicino(v), 0.1 / std::cos(80 * std::numbers::pi / 180), 1e-12);
    EXPECT_NO_THROW(InOmbraEdificioVicino(v, 30, 180, 0, 3));
}

TEST(Ombre, OpeningDataFoundInAnyLetterCase)
{
    ResetCalcolo();
    ElencoDatiPorteFinestre.resize(2);
    ElencoDatiPorteFinestre[0].Codice = "F1";
    ElencoDatiPorteFinestre[1].Codice = "Porta";
    EXPECT_EQ(TrovaDatiPortaFinestra("porta"), &ElencoDatiPorteFinestre[1]);
    EXPECT_EQ(TrovaDatiPortaFinestra("F2"), nullptr);
}

// Coefficients that tell their row: the weight row plus the hour / 100.
class CoeffVetro : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) {
            return r.Chiave("PESO") / 1000 + r.Chiave("ORA") / 100;
        };
        dati.CollocazioneSchermo = "ESTERNO";
    }
    TTabelleFinte tabelle;
    DatiPortaFinestra dati;
};

TEST_F(CoeffVetro, WeightHourAndOrientationKeys)
{
    struct Caso {
        int ore, ora;
        const char *orientamento;
        double peso;
        int oraTabella;
        double rigaA, rigaB, valore;
        const char *chiaveOrientamento;
    };
    const Caso casi[] = {
        {24, 10, "Sud", 100, 10, 150, 500, 0.15 + 0.10, "SUD"},
        {24, 10, "Sud", 900, 10, 500, 750, 0.75 + 0.10, "SUD"},
        {24, 10, "Sud", 325, 10, 150, 500, 0.325 + 0.10, "SUD"},
        {24, 0, "Est", 500, 24, 500, 750, 0.5 + 0.24, "EST"},
        {10, 3, "Orizzontale", 150, 6, 150, 500, 0.15 + 0.06, "SUD"},
        {10, 20, "Sud", 150, 17, 150, 500, 0.15 + 0.17, "SUD"},
        {14, 23, "nord", 750, 21, 500, 750, 0.75 + 0.21, "NORD"},
    };
    for (const Caso &c : casi) {
        tabelle.Ricerche.clear();
        EXPECT_NEAR(CoeffAccumuloVetro(tabelle, c.ore, c.ora, c.orientamento, dati, c.peso), c.valore, 1e-12)
            << c.ore << " " << c.ora << " " << c.peso;
        ASSERT_EQ(tabelle.Ricerche.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(tabelle.Ricerche[i].Chiave("ORA"), c.oraTabella);
            EXPECT_EQ(tabelle.Ricerche[i].Testo("ORIENTAMENTO"), c.chiaveOrientamento);
        }
        EXPECT_EQ(tabelle.Ricerche[0].Chiave("PESO"), c.rigaA);
        EXPECT_EQ(tabelle.Ricerche[1].Chiave("PESO"), c.rigaB);
    }
}

TEST_F(CoeffVetro, TableByPlantHoursAndShade)
{
    struct Caso {
        int ore;
        const char *schermo;
        TTabella tabella;
    };
    const Caso casi[] = {{20, "INTERNO", TTabella::CoeffAcc24oreTav7}, {20, "ESTERNO", TTabella::CoeffAcc24oreTav8},
                         {20, "Esterno", TTabella::CoeffAcc24oreTav8}, {16, "INTERNO", TTabella::CoeffAcc16oreTav9},
                         {13, "ESTERNO", TTabella::CoeffAcc16oreTav10}, {12, "INTERNO", TTabella::CoeffAcc12oreTav11},
                         {0, "ESTERNO", TTabella::CoeffAcc12oreTav11}};
    for (const Caso &c : casi) {
        tabelle.Ricerche.clear();
        dati.CollocazioneSchermo = c.schermo;
        CoeffAccumuloVetro(tabelle, c.ore, 12, "Sud", dati, 300);
        ASSERT_EQ(tabelle.Ricerche.size(), 2u);
        EXPECT_EQ(tabelle.Ricerche[0].Tabella, c.tabella) << c.ore << " " << c.schermo;
        if (c.tabella == TTabella::CoeffAcc12oreTav11) {
            EXPECT_EQ(tabelle.Ricerche[0].Testo("SCHERMO"), c.schermo);
        }
    }
    // Beyond a day: no coefficient and no look-up.
    tabelle.Ricerche.clear();
    EXPECT_EQ(CoeffAccumuloVetro(tabelle, 25, 12, "Sud", dati, 300), 0);
    EXPECT_TRUE(tabelle.Ricerche.empty());
}

TEST_F(CoeffVetro, InternalShadeExtendsTheLineOfTheLightRows)
{
    dati.CollocazioneSchermo = "INTERNO";
    const double c150 = 0.15 + 0.12, c500 = 0.5 + 0.12;
    EXPECT_NEAR(CoeffAccumuloVetro(tabelle, 16, 12, "Sud", dati, 600), c150 + (600 - 150) * (c500 - c150) / 350, 1e-12);
    EXPECT_EQ(tabelle.Ricerche.at(0).Tabella, TTabella::CoeffAcc16oreTav9);
    EXPECT_EQ(tabelle.Ricerche.at(1).Chiave("PESO"), 500);
}

// Equivalent temperature differences that tell their row: wall DTe is the
// weight / 10 towards south and weight / 100 towards north; the correction
// is the difference row / 10; roof DTe is the weight / 10, the shaded roof's
// weight / 100.
class DTe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCalcolo();
        DatiEdificio.EscursioneGiornaliera = 11;
        DatiEdificio.Latitudine = 45;
        tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) {
            switch (r.Tabella) {
            case TTabella::CorrDTeTav19:
                return r.Chiave("PESOPARETE") / (r.Testo("ORIENTAMENTO") == "NORD" ? 100 : 10);
            case TTabella::CorrDTeTettoTav20:
                return r.Chiave("PESOTETTO") / (r.Testo("TIPOTETTO") == "OMBRA" ? 100 : 10);
            case TTabella::Tav20A: return r.Chiave("DT_IN_OUT") / 10;
            default: return 0.0;
            }
        };
    }
    std::vector<double> Righe(TTabella t, const std::string &colonna) const
    {
        std::vector<double> v;
        for (const auto &r : tabelle.Ricerche)
            if (r.Tabella == t) v.push_back(r.Chiave(colonna));
        return v;
    }
    TTabelleFinte tabelle;
};

TEST_F(DTe, CorrectionRowsAndRangeAdjustment)
{
    struct Caso {
        double escursione, dT;
        std::vector<double> righe;
        double chiaveEscursione, valore;
    };
    const Caso casi[] = {
        {11, 9.5, {8, 10}, 11, 0.95},
        {11, 10, {10, 12}, 11, 1.0},
        {11, -10, {-12, -8}, 11, -1.0},
        {11, -12, {-12, -8}, 11, -1.2},
        {11, -20, {-16, -12}, 11, -1.6},  // below the first row: the first row
        {10.5, 4, {4, 6}, 10, 0.4 + 0.3},
        {10.5, -10, {-12, -8}, 10, -1.0 - 0.3},
    };
    for (const Caso &c : casi) {
        tabelle.Ricerche.clear();
        DatiEdificio.EscursioneGiornaliera = c.escursione;
        EXPECT_NEAR(CorrezioneDTe(tabelle, c.dT), c.valore, 1e-12) << c.escursione << " " << c.dT;
        EXPECT_EQ(Righe(TTabella::Tav20A, "DT_IN_OUT"), c.righe);
        EXPECT_EQ(Righe(TTabella::Tav20A, "ESCURSIONEGIORN"), std::vector<double>(2, c.chiaveEscursione));
    }
}

TEST_F(DTe, ColourWeights)
{
    // Shaded value s plus b x Rs / 517 x (sun value - s); b 1 dark, 0.78 medium, 0.55 light.
    struct Caso {
        const char *colore;
        double dT, rs, valore;
    };
    const Caso casi[] = {
        {"Chiaro", 8, 517, 0.55 * 10 + 0.45 * 4},  // the reference conditions: no correction
        {"MEDIO", 8, 517, 0.78 * 10 + 0.22 * 4},
        {"scuro", 8, 517, 10},
        {"Chiaro", 8, 258.5, 4 + 0.55 * 0.5 * 6},
        {"MEDIO", 8, 258.5, 4 + 0.78 * 0.5 * 6},
        {"scuro", 9, 258.5, 0.5 * 13 + 0.5 * 7},  // corrected by 3
        {"Medio", 9, 258.5, 7 + 0.78 * 0.5 * 6},
        {"Chiaro", 8, 0, 4},  // no sun: the shaded value for every colour
        {"Medio", 8, 0, 4},
        {"Scuro", 8, 0, 4},
        {"Verde", 9, 517, 0},
    };
    for (const Caso &c : casi)
        EXPECT_NEAR(DTeCorretta(c.colore, 11, c.dT, c.rs, 3, 10, 4), c.valore, 1e-12) << c.colore << " " << c.rs;
}

TEST_F(DTe, SurfacesReadTheirRows)
{
    // The reference conditions: no correction query.
    EXPECT_NEAR(DTeSuperficie(tabelle, 0, "Agosto", "Parete", "", "Chiaro", "Sud", "Esterna", 517, 300, 8),
                0.55 * 30 + 0.45 * 3, 1e-12);
    EXPECT_EQ(tabelle.Conta(TTabella::Tav20A), 0u);
    EXPECT_EQ(Righe(TTabella::CorrDTeTav19, "ORAGIORNO"), std::vector<double>(2, 24));
    // A wall lighter than the first row reads the first row.
    tabelle.Ricerche.clear();
    EXPECT_NEAR(DTeParete(tabelle, "SUD", 5, 50), 10, 1e-12);
    EXPECT_EQ(Righe(TTabella::CorrDTeTav19, "PESOPARETE"), (std::vector<double>{100, 300}));
    // Above the last row the line through 500 and 700 is extended.
    EXPECT_NEAR(DTeParete(tabelle, "SUD", 5, 800), 80, 1e-12);
    // A non-irradiated roof beyond its rows reads the 300 row alone.
    tabelle.Ricerche.clear();
    EXPECT_NEAR(DTeSuperficie(tabelle, 12, "Agosto", "Tetto", "Bagnato", "Scuro", "Orizzontale", "Esterna", 517, 350, 8),
                30, 1e-12);
    EXPECT_EQ(Righe(TTabella::CorrDTeTettoTav20, "PESOTETTO"), (std::vector<double>{300, 300}));
    // An irradiated roof of 150 between its 100 and 200 rows, the shaded one likewise.
    double dte = 0, ombra = 0;
    DTeTetto(tabelle, "Irradiato", 12, 150, dte, ombra);
    EXPECT_NEAR(dte, 15, 1e-12);
    EXPECT_NEAR(ombra, 1.5, 1e-12);
    // Floors and internal surfaces: 0 without a look-up.
    tabelle.Ricerche.clear();
    EXPECT_EQ(DTeSuperficie(tabelle, 12, "Agosto", "Pavimento", "", "Scuro", "Sud", "Esterna", 517, 300, 5), 0);
    EXPECT_EQ(DTeSuperficie(tabelle, 12, "Agosto", "Parete", "", "Scuro", "Sud", "Interna", 517, 300, 5), 0);
    EXPECT_TRUE(tabelle.Ricerche.empty());
}

TEST_F(DTe, DarkWallInJulyAtTheReferenceLatitude)
{
    DatiEdificio.Latitudine = 40;
    // Weight 250 between the 100 and 300 rows: 25; correction at dT 10: 1.0.
    EXPECT_NEAR(DTeSuperficie(tabelle, 14, "LUGLIO", "Parete", "", "Scuro", "Sud", "Esterna", 300, 250, 10), 26, 1e-12);
    // The same wall in August weighs sun and shade by the irradiation.
    const double l = 300.0 / 517;
    EXPECT_NEAR(DTeSuperficie(tabelle, 14, "Agosto", "Parete", "", "Scuro", "Sud", "Esterna", 300, 250, 10),
                l * 26 + (1 - l) * (2.5 + 1), 1e-12);
}

} // namespace
