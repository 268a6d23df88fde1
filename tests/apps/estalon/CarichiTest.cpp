// The hourly gains of a room: openings, outdoor air, internal and latent
// gains, on a building set up in memory with stand-in method tables.

#include "EstalonTestLocali.h"

#include "apps/estalon/Carichi.h"

#include <cmath>

using namespace estalon_test;

namespace {

constexpr double kAria = 1.23 * 1.005 * 0.277;

// One month (July), one dwelling, one room with one external south wall,
// the plant on from 8 to 19, 5 K warmer outside, the sun at south, 40 deg
// high, and 500 W/m² on the wall.
class Guadagni : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCalcolo();
        Edificio &e = DatiEdificio;
        e.PrimoMese = e.UltimoMese = 7;
        for (int h = 8; h < 20; ++h) e.ProfiloImpianto[size_t(h)] = 1;
        AggiungiAlloggio();
        stanza = AggiungiAmbiente();
        stanza->Massa = 300;
        parete = AggiungiParete();
        parete->EsternaInterna = "Esterna";
        parete->Orientamento = "Sud";
        parete->Tipologia = "Parete";
        AggiungiPortaFinestra()->Codice = "F1";
        ElencoDatiPorteFinestre.resize(1);
        finestra = &ElencoDatiPorteFinestre[0];
        finestra->Codice = "f1";
        finestra->Area = 1.8, finestra->Base = 1.2, finestra->Altezza = 1.5, finestra->Trasmittanza = 3;
        finestra->Schermatura = 0.8, finestra->CollocazioneSchermo = "INTERNO";
    }
    void Prepara()
    {
        AllocaRisultati();
        NomiMesi = {"Luglio"};
        DeltaTOrario.assign(1, TMatrice1D(24, 0.0));
        AzimutSolare.assign(1, TMatrice1D(24, 0.0));
        AltezzaSolare.assign(1, TMatrice1D(24, 0.0));
        for (size_t h = 0; h < 24; ++h)
            if (DatiEdificio.ProfiloImpianto[h]) DeltaTOrario[0][h] = 5, AzimutSolare[0][h] = 180, AltezzaSolare[0][h] = 40;
        IrrMaxParete[0][0][0][0] = 500;
    }
    // The coefficient of glass: 0.6 towards the wall's orientation, 0.2 north.
    void CoeffVetro()
    {
        tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) {
            return r.Testo("ORIENTAMENTO") == "NORD" ? 0.2 : 0.6;
        };
    }
    double Irr(size_t h) const { return QIrraggiamento[0][0][0][h]; }
    TTabelleFinte tabelle;
    Ambiente *stanza = nullptr;
    Parete *parete = nullptr;
    DatiPortaFinestra *finestra = nullptr;
};

TEST_F(Guadagni, GlassGainsByExposureAndFrame)
{
    struct Caso {
        const char *nome;
        const char *orientamento;
        bool metallico, doppio;
        double aggO;
        double sole, ombra;  // coefficient × area of each part
    };
    const Caso casi[] = {
        {"facing the sun", "Sud", false, false, 0, 0.6 * 1.8, 0},
        {"metal frame", "Sud", true, false, 0, 1.17 * 0.6 * 1.8, 0},
        {"double glazing", "Sud", false, true, 0, 0.90 * 0.6 * 1.8, 0},
        {"metal frame and double glazing", "Sud", true, true, 0, 1.17 * 0.90 * 0.6 * 1.8, 0},
        {"sun behind: whole area at the north coefficient", "Nord", false, false, 0, 0, 0.2 * 1.8},
        {"horizontal, no overhang", "Orizzontale", false, false, 0, 0.6 * 1.8, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        parete->Orientamento = c.orientamento;
        finestra->TelaioMetallico = c.metallico, finestra->DoppioVetro = c.doppio, finestra->AggOrizzontale = c.aggO;
        Prepara();
        CoeffVetro();
        CalcolaCarichiVetri(tabelle);
        for (size_t h = 0; h < 24; ++h) {
            const bool acceso = h >= 8 && h < 20;
            EXPECT_NEAR(QSolareParete[0][0][0][0][h], acceso ? c.sole * 0.8 * 500 : 0, 1e-9) << h;
            EXPECT_NEAR(QSolareOmbraParete[0][0][0][0][h], acceso ? c.ombra * 0.8 * 500 : 0, 1e-9) << h;
            EXPECT_NEAR(Irr(h), acceso ? (c.sole + c.ombra) * 0.8 * 500 : 0, 1e-9) << h;
            EXPECT_NEAR(QTrasmVetri[0][0][0][h], acceso ? 3 * 1.8 * 5 : 0, 1e-9) << h;
        }
    }
}

TEST_F(Guadagni, OverhangSplitsTheOpeningAndTheNorthCoefficientIsAskedFirst)
{
    finestra->AggOrizzontale = 0.5;  // shadow tan(40°) × 0.5 = 0.42 m from the top
    Prepara();
    CoeffVetro();
    CalcolaCarichiVetri(tabelle);
    const double so = std::tan(40 * std::numbers::pi / 180) * 0.5, sole = 1.2 * (1.5 - so), ombra = 1.8 - sole;
    EXPECT_NEAR(Irr(12), (sole * 0.6 + ombra * 0.2) * 0.8 * 500, 1e-9);
    ASSERT_GE(tabelle.Ricerche.size(), 4u);
    EXPECT_EQ(tabelle.Ricerche[0].Testo("ORIENTAMENTO"), "NORD");
    EXPECT_EQ(tabelle.Ricerche[2].Testo("ORIENTAMENTO"), "SUD");
    EXPECT_EQ(tabelle.Ricerche[0].Chiave("ORA"), 8);
}

TEST_F(Guadagni, NeighbourInFrontShadesTheWholeOpening)
{
    EdificioVicino v;
    v.AltezzaAdiacente = 10, v.DistanzaAdiacente = 5, v.LarghezzaAdiacente = 20, v.OrientamentoAdiacente = "SUD";
    ElencoEdificiVicini.push_back(v);
    stanza->QuotaPiano = 0, stanza->AltezzaPiano = 3;
    Prepara();
    CoeffVetro();
    CalcolaCarichiVetri(tabelle);
    EXPECT_NEAR(Irr(12), 1.8 * 0.2 * 0.8 * 500, 1e-9);
    // A storey above the neighbour's shadow line is in the sun.
    SetUp();
    ElencoEdificiVicini.push_back(v);
    stanza->QuotaPiano = 8, stanza->AltezzaPiano = 3;
    Prepara();
    CoeffVetro();
    CalcolaCarichiVetri(tabelle);
    EXPECT_NEAR(Irr(12), 1.8 * 0.6 * 0.8 * 500, 1e-9);
}

TEST_F(Guadagni, MissingOpeningDataAddsNothingAndIsNamedOnce)
{
    parete->PorteFinestre.insert(parete->PorteFinestre.begin(), PortaFinestra{"X1"});
    parete->PorteFinestre.push_back(PortaFinestra{"X1"});
    DatiEdificio.DirezioneVento = "Sud";
    finestra->Infiltrazioni = 1;
    Prepara();
    CoeffVetro();
    CalcolaCarichiVetri(tabelle);
    CalcolaAriaEsterna();
    // Only F1 counts, once: never the data of the opening before.
    EXPECT_NEAR(QTrasmVetri[0][0][0][12], 3 * 1.8 * 5, 1e-9);
    EXPECT_NEAR(QInfiltrazioni[0][0][0][12], 5.4 * kAria * 5, 1e-9);
    EXPECT_EQ(CodiciSenzaDati(), std::vector<std::string>{"X1"});
    EXPECT_EQ(MessaggioCodiciSenzaDati(), "Dati mancanti per i serramenti: X1; non sono stati considerati.");
}

TEST_F(Guadagni, OutdoorAirAndLatentLoads)
{
    finestra->Infiltrazioni = 2;
    stanza->Ricambi = 100;
    stanza->CaricoLatPersone.fill(40), stanza->SimultaneitaPersone = 0.5;
    stanza->CaricoLatApparecchi.fill(10), stanza->SimultaneitaApparecchiature = 1;
    DatiEdificio.DirezioneVento = "sud";
    DatiEdificio.USEsternaEstiva = 15, DatiEdificio.USInternaEstiva = 10;
    Prepara();
    CalcolaAriaEsterna();
    CalcolaCarichiLatenti();
    EXPECT_NEAR(QInfiltrazioni[0][0][0][12], 18.490, 5e-4);
    EXPECT_NEAR(QInfiltrazioni[0][0][0][12], 5.4 * 2 * 1.23 * 1.005 * 5 * 0.277, 1e-12);
    EXPECT_NEAR(QVentilazione[0][0][0][12], 171.207, 5e-4);
    EXPECT_NEAR(QAriaEsterna[0][0][0][12], QVentilazione[0][0][0][12] + QInfiltrazioni[0][0][0][12], 1e-12);
    EXPECT_NEAR(QLatenteOrario[0][0][0][12] - 20 - 10, 427.254, 5e-4);
    EXPECT_EQ(QLatenteOrario[0][0][0][3], 0);  // plant off
    EXPECT_EQ(QVentilazione[0][0][0][3], 0);
    // A wind from another side: no infiltration.
    SetUp();
    finestra->Infiltrazioni = 2;
    DatiEdificio.DirezioneVento = "Nord";
    Prepara();
    CalcolaAriaEsterna();
    EXPECT_EQ(QInfiltrazioni[0][0][0][12], 0);
}

TEST_F(Guadagni, VapourThroughTheWallsFromTenGramsOfDifference)
{
    parete->AreaNetta = 20, parete->ValoreAggiuntivo = 2.649;
    Parete *interna = AggiungiParete();
    interna->EsternaInterna = "Interna", interna->AreaNetta = 10, interna->ValoreAggiuntivo = 2.649;
    DatiEdificio.USEsternaEstiva = 20, DatiEdificio.USInternaEstiva = 10;
    Prepara();
    CalcolaCarichiLatenti();
    EXPECT_NEAR(QLatenteOrario[0][0][0][12], 10 * 2.649 / 1000 * 30, 1e-12);
    DatiEdificio.USEsternaEstiva = 19.99;
    Prepara();
    CalcolaCarichiLatenti();
    EXPECT_EQ(QLatenteOrario[0][0][0][12], 0);
}

TEST_F(Guadagni, LightingStorageAndInternalSensibleGains)
{
    // Lights on from 10 to 19 (10 hours), plant 8 to 19 (12 hours).
    for (int h = 10; h < 20; ++h) stanza->ProfiloIlluminazione[size_t(h)] = 1;
    stanza->NumLampade = 4, stanza->PotenzaLampada = 50, stanza->SimultaneitaIll = 0.5;
    stanza->CaricoIlluminazione.fill(7);
    stanza->CaricoSensPersone.fill(100), stanza->SimultaneitaPersone = 0.8;
    stanza->CaricoSensApparecchi.fill(30), stanza->SimultaneitaApparecchiature = 0.5;
    stanza->CaricoMotori.fill(5);
    tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) { return r.Chiave("OREACCENSIONE") / 100; };
    for (const char *lampada : {"Incandescente", "FLUORESCENTE"}) {
        SCOPED_TRACE(lampada);
        stanza->TipoLampada = lampada;
        const double k = std::string(lampada) == "FLUORESCENTE" ? 1.25 : 1;
        Prepara();
        tabelle.Ricerche.clear();
        CalcolaCarichiInterni(tabelle);
        // Hour 12 is 2 hours after switch-on.
        EXPECT_NEAR(QIlluminazione[0][0][0][12], 0.02 * 50 * 0.5 * 4 * k, 1e-12);
        EXPECT_NEAR(QSensInterni[0][0][0][12], 80 + 15 + 5 + 0.02 * 50 * 0.5 * 4 * k, 1e-12);
        EXPECT_EQ(QIlluminazione[0][0][0][9], 7);  // lights off: the file's value
        EXPECT_EQ(QSensInterni[0][0][0][3], 0);    // plant off
        EXPECT_EQ(QSensPersone[0][0][0][3], 0);
        for (const auto &r : tabelle.Ricerche) EXPECT_EQ(r.Chiave("PROFILOORARIOIMPIANTO"), 12);
    }
}

TEST_F(Guadagni, LampsOnFewerThanTenHoursWithThePlantOnAllDayGiveTheirLoad)
{
    // Two fluorescent lamps of 50 W, the plant on 24 hours; the storage
    // factor 0.5 + hours since switch-on / 100, and no row before switch-on.
    DatiEdificio.ProfiloImpianto.fill(1);
    stanza->NumLampade = 2, stanza->PotenzaLampada = 50, stanza->SimultaneitaIll = 1;
    stanza->TipoLampada = "Fluorescente";
    tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) {
        const double ore = r.Chiave("OREACCENSIONE");
        return ore < 0 ? 0.0 : 0.5 + ore / 100;
    };
    struct Caso {
        int prima, ultima;           // lit hours
        std::vector<double> fattori; // from the first lit hour on
    };
    const Caso casi[] = {
        {18, 22, {0.5, 0.5, 0.5, 0.5, 0.5}},  // 5 hours: read 5 before, at the first row
        {13, 22, {0.5, 0.51, 0.52, 0.53, 0.54, 0.55, 0.56, 0.57, 0.58, 0.59}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.ultima - c.prima + 1);
        stanza->ProfiloIlluminazione.fill(0);
        for (int h = c.prima; h <= c.ultima; ++h) stanza->ProfiloIlluminazione[size_t(h)] = 1;
        stanza->CaricoIlluminazione.fill(0);
        for (int h = c.prima; h <= c.ultima; ++h) stanza->CaricoIlluminazione[size_t(h)] = 100;
        Prepara();
        CalcolaCarichiInterni(tabelle);
        for (int h = 0; h < 24; ++h) {
            const bool accesa = h >= c.prima && h <= c.ultima;
            const double atteso = accesa ? c.fattori[size_t(h - c.prima)] * 50 * 2 * 1.25 : 0;
            EXPECT_NEAR(QIlluminazione[0][0][0][size_t(h)], atteso, 1e-12) << h;
            EXPECT_NEAR(QSensInterni[0][0][0][size_t(h)], atteso, 1e-12) << h;
        }
    }
}

TEST_F(Guadagni, WallsAndRoofsByShadowAndKind)
{
    // Dark surfaces at 517 W/m², at the reference conditions: the value of the
    // orientation's row, 10 towards south, 2 north; 6 for roofs.
    tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) {
        if (r.Tabella == TTabella::CorrDTeTettoTav20) return 6.0;
        return r.Testo("ORIENTAMENTO") == "NORD" ? 2.0 : 10.0;
    };
    EdificioVicino vicino;
    vicino.AltezzaAdiacente = 10, vicino.DistanzaAdiacente = 5, vicino.LarghezzaAdiacente = 20;
    vicino.OrientamentoAdiacente = "Sud";
    const double hs = 10 - 5 * std::tan(30 * std::numbers::pi / 180), ombraVicino = (hs - 6) * 4;
    struct Caso {
        const char *nome;
        const char *orientamento, *tipologia, *esposizione;
        bool conVicino;
        double aggO, altezzaSolare, azimut;
        double guadagno;
        const char *colore = "Scuro";
        double irr = 517;
    };
    // U 0.5, net 8 m² of 10 m² gross (4 m × 2.5 m); the windows carry their own gains.
    const Caso casi[] = {
        {"plain wall", "Sud", "Parete", "Esterna", false, 0, 40, 180, 0.5 * 8 * 10},
        {"neighbour cuts the storey", "Sud", "Parete", "Esterna", true, 0, 30, 180,
         0.5 * 0.8 * (ombraVicino * 2 + (10 - ombraVicino) * 10)},
        {"overhang 1 m at 0.3 m", "Sud", "Parete", "Esterna", false, 1, 45, 180, 0.5 * 0.8 * (2.8 * 2 + 7.2 * 10)},
        {"north wall never split", "Nord", "Parete", "Esterna", true, 1, 45, 0, 0.5 * 8 * 2},
        {"sun behind", "Sud", "Parete", "Esterna", true, 1, 45, 0, 0.5 * 8 * 10},
        {"roof", "Sud", "Tetto", "Esterna", true, 1, 45, 180, 0.5 * 8 * 6},
        {"floor", "Sud", "Pavimento", "Esterna", false, 0, 45, 180, 0},
        {"internal wall", "Sud", "Parete", "Interna", false, 0, 45, 180, 0},
        // A north wall under little sun keeps its shaded value whatever its colour.
        {"north wall, dark", "Nord", "Parete", "Esterna", false, 0, 45, 0, 0.5 * 8 * 2, "Scuro", 100},
        {"north wall, medium", "Nord", "Parete", "Esterna", false, 0, 45, 0, 0.5 * 8 * 2, "Medio", 100},
        {"north wall, light", "Nord", "Parete", "Esterna", false, 0, 45, 0, 0.5 * 8 * 2, "Chiaro", 100},
        // Half the reference sun on a south wall: 2 + b × 0.5 × (10 - 2).
        {"south wall, medium", "Sud", "Parete", "Esterna", false, 0, 40, 180, 0.5 * 8 * (2 + 0.78 * 4), "Medio",
         258.5},
        {"south wall, light", "Sud", "Parete", "Esterna", false, 0, 40, 180, 0.5 * 8 * (2 + 0.55 * 4), "Chiaro",
         258.5},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        if (c.conVicino) ElencoEdificiVicini.push_back(vicino);
        parete->Orientamento = c.orientamento, parete->Tipologia = c.tipologia, parete->EsternaInterna = c.esposizione;
        parete->TipoTetto = "Irradiato", parete->Colore = c.colore, parete->MassaSuperficiale = 300;
        parete->Trasmittanza = 0.5, parete->AreaNetta = 8, parete->AreaLorda = 10, parete->Lunghezza = 4;
        parete->AggOrizzontale = c.aggO, parete->DistAggOrizzontale = 0.3;
        stanza->QuotaPiano = 6, stanza->AltezzaPiano = 2.5;
        DatiEdificio.EscursioneGiornaliera = 11, DatiEdificio.TempInternaEstiva = 26, DatiEdificio.Latitudine = 45;
        Prepara();
        TempEsternaMaxMese = {34};
        IrrMaxParete[0][0][0][0] = c.irr;
        for (size_t h = 8; h < 20; ++h) AltezzaSolare[0][h] = c.altezzaSolare, AzimutSolare[0][h] = c.azimut;
        CalcolaTrasmissioneOpache(tabelle);
        EXPECT_EQ(tabelle.Conta(TTabella::Tav20A), 0u);
        for (size_t h = 0; h < 24; ++h) {
            const double atteso = h >= 8 && h < 20 ? c.guadagno : 0;
            EXPECT_NEAR(QTrasmOpacaParete[0][0][0][0][h], atteso, 1e-9) << h;
            EXPECT_NEAR(QTrasmOpache[0][0][0][h], atteso, 1e-9) << h;
        }
    }
}

TEST(IlluminazioneAccumulo, FactorByLitAndPlantHours)
{
    TTabelleFinte tabelle;
    // 0.7 at 12 plant hours, 0.4 at 16, 0.3 at 24, plus the hours since switch-on / 1000.
    tabelle.Valori = [](const TTabelleFinte::TRicerca &r, const std::string &) {
        const double p = r.Chiave("PROFILOORARIOIMPIANTO");
        return (p == 12 ? 0.7 : p == 16 ? 0.4 : 0.3) + r.Chiave("OREACCENSIONE") / 1000;
    };
    struct Caso {
        int accese, impianto, prima, ora;
        double valore;
    };
    const Caso casi[] = {
        {10, 8, 8, 10, 0.99},                            // 0.702 + 4 × 0.3 / 4 ≥ 1
        {10, 11, 8, 10, 0.702 + 0.3 / 4},
        {10, 12, 8, 10, 0.702},
        {10, 14, 8, 10, 0.702 + (0.402 - 0.702) * 0.5},
        {10, 20, 8, 10, 0.402 + (0.302 - 0.402) * 0.5},
        {10, 24, 8, 7, 0},                               // before switch-on
        {8, 24, 8, 12, 0.302},                           // read at Q − 2
        {8, 24, 8, 9, 0.300},                            // Q − 2 before switch-on: the first row
        {5, 24, 18, 22, 0.300},                          // Q − 5: every lit hour at the first row
        {8, 20, 8, 12, 0.304 + 0.315},
        {12, 24, 8, 12, 0.302},                          // read at Q − 2
        {12, 24, 8, 9, 0.300},                           // the first row, never a missing one
        {12, 20, 8, 12, 0.304 + 0.324},
    };
    for (const Caso &c : casi)
        EXPECT_NEAR(FattoreAccumuloIlluminazione(tabelle, 1, c.accese, c.impianto, 300, c.prima, c.ora), c.valore, 1e-12)
            << c.accese << " " << c.impianto << " " << c.ora;
    // Weights beyond the rows read the outer rows.
    tabelle.Ricerche.clear();
    FattoreAccumuloIlluminazione(tabelle, 1, 10, 12, 900, 8, 10);
    ASSERT_EQ(tabelle.Ricerche.size(), 1u);
    EXPECT_EQ(tabelle.Ricerche[0].Chiave("PESO"), 750);
    tabelle.Ricerche.clear();
    FattoreAccumuloIlluminazione(tabelle, 1, 10, 12, 100, 8, 10);
    EXPECT_EQ(tabelle.Ricerche.at(0).Chiave("PESO"), 150);
    EXPECT_EQ(PrimaOraIlluminazione(std::vector<int>(24, 0)), 23);
    EXPECT_EQ(PrimaOraIlluminazione({0, 2, 1, 1}), 2);
}

} // namespace
