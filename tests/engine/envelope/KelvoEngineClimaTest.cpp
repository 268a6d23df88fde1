// Site look-ups on a small reference archive and on the climate stations.

#include "engine/core/Clima.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/QXDatasets.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kelvo;
using namespace kelvo::engine;
namespace fs = std::filesystem;

namespace {

std::string Mesi(const char *prefisso)
{
    const char *m[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    std::string r;
    for (const char *x : m) r += std::string(", ") + prefisso + x + " DOUBLE";
    return r;
}

std::string Valori(double v)
{
    std::string r;
    for (int i = 0; i < 12; ++i) r += ", " + std::to_string(v);
    return r;
}

// Two values a month, four characters each.
std::string Irradiazione(const char *primo, const char *secondo)
{
    std::string r;
    for (int m = 0; m < 12; ++m) r += std::string(primo) + secondo;
    return r;
}

class KelvoEngineArchivio : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kelvoengine-clima-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string path = (dir / "Data.mdb").string();
        {
            db::SqliteDatabase d;
            d.Open(path, false, true);
            d.ExecuteNative(
                "CREATE TABLE Province (ID TEXT, ZonaVento INTEGER, VelVento DOUBLE" + Mesi("Temp") +
                ", Altitudine INTEGER" + Mesi("DT") +
                ", ZonaA INTEGER, Irradiazione TEXT, Latitudine DOUBLE);"
                "CREATE TABLE ZoneGeo (ID INTEGER, DeltaInv DOUBLE);"
                "CREATE TABLE CorrVento (ZonaRif INTEGER, Zona INTEGER, C DOUBLE);"
                "CREATE TABLE Periodi (Zona TEXT, MeseInizio INTEGER, GiornoInizio INTEGER, MeseFine INTEGER, "
                "GiornoFine INTEGER);"
                "CREATE TABLE CapacitaTermica (Intonaco INTEGER, Isolamento INTEGER, Parete INTEGER, Pavimento "
                "INTEGER, Piano1 DOUBLE, Piano2 DOUBLE, Piano3 DOUBLE);"
                "CREATE TABLE DatiGenerali (ID INTEGER, Prov1 TEXT, CT_Intonaci INTEGER, CT_Isolamento INTEGER, "
                "CT_Pareti INTEGER, CT_Pavimenti INTEGER, CT_Piani INTEGER);"
                "INSERT INTO Province VALUES ('AA', 2, 3.3" + Valori(10) + ", 100" + Valori(4.5) + ", 1, '" +
                Irradiazione("10.0", " 2.0") + "', 44);"
                "INSERT INTO Province VALUES ('BB', 7, 3.3" + Valori(5) + ", 0" + Valori(0) + ", NULL, '" +
                Irradiazione("14.0", " 4.0") + "', 46);"
                "INSERT INTO Province VALUES ('CC', 2, 2" + Valori(8) + ", 0" + Valori(1) + ", 0, '" +
                Irradiazione("12.0", " 6.0") + "', 44);"
                "UPDATE Province SET DTMar = NULL WHERE ID = 'CC';"
                "INSERT INTO ZoneGeo VALUES (1, 178);"
                "INSERT INTO CorrVento VALUES (2, 3, 1.25);"
                "INSERT INTO Periodi VALUES ('E', 10, 15, 4, 15);"
                "INSERT INTO Periodi VALUES ('G', 1, 1, 1, 20);"
                "INSERT INTO Periodi VALUES ('H', 1, 20, 1, 10);"
                "INSERT INTO Periodi VALUES ('I', 1, 1, 12, 31);"
                "INSERT INTO Periodi VALUES ('J', 10, 15, 13, 15);"
                "INSERT INTO Periodi VALUES ('K', 0, 15, 4, 15);"
                "INSERT INTO Periodi VALUES ('L', 2, 40, 3, 0);"
                "INSERT INTO CapacitaTermica VALUES (0, 1, 0, 1, 100, 200, 300);"
                "INSERT INTO CapacitaTermica VALUES (1, 2, 2, 1, 110, 210, 310);"
                "INSERT INTO CapacitaTermica VALUES (2, 2, 3, 1, 120, 220, 320);");
        }
        archivio.SetConnectionString(db::JetConnectionString(path, ""));
        archivio.Open();
    }
    void TearDown() override
    {
        archivio.Close();
        fs::remove_all(dir);
    }
    std::unique_ptr<db::TQXQuery> DatiGenerali(int intonaci, int isolamento, int pareti, int pavimenti, int piani)
    {
        db::ExecSQLParams(archivio, "DELETE FROM DatiGenerali");
        db::ExecSQLParams(archivio, "INSERT INTO DatiGenerali VALUES (1, 'AA', ?, ?, ?, ?, ?)",
                          Variant::Array({Variant(intonaci), Variant(isolamento), Variant(pareti),
                                          Variant(pavimenti), Variant(piani)}));
        auto q = db::NewSQLQuery(archivio, "SELECT * FROM DatiGenerali");
        q->Open();
        return q;
    }

    fs::path dir;
    db::TQXConnection archivio;
};

TEST(KelvoEngineClima, ClimaticZoneFromDegreeDaysAndItsMonths)
{
    const std::pair<int, char> zone[] = {{-5, 'A'}, {600, 'A'}, {601, 'B'}, {900, 'B'}, {901, 'C'},
                                         {1400, 'C'}, {2100, 'D'}, {3000, 'E'}, {3001, 'F'}};
    for (const auto &[gg, zona] : zone) EXPECT_EQ(ZonaClimaticaGG(gg), zona) << gg;

    const std::tuple<const char *, int, int> mesi[] = {{"", 12, 3},  {"e", 12, 3}, {"E", 10, 4},  {"F", 10, 4},
                                                       {"C", 11, 3}, {"D", 11, 4}, {"Bxy", 12, 3}, {"G", 12, 3}};
    for (const auto &[testo, inizio, fine] : mesi) {
        uint8_t da = 0, a = 0;
        ParseZonaClimatica(testo, da, a);
        EXPECT_EQ(da, inizio) << testo;
        EXPECT_EQ(a, fine) << testo;
    }
}

TEST_F(KelvoEngineArchivio, HeatingSeasonDaysAreBoundedAndCountedCorrectly)
{
    const std::pair<const char *, Variant> casi[] = {
        {"E", Variant(183)},    // 15 October to 15 April
        {"e", Variant(183)},    // the zone's letter case does not matter
        {"G", Variant(20)},     // start and end in the same month
        {"H", Variant(356)},    // the same month, around the year
        {"I", Variant(365)},
        {"L", Variant(2)},      // days outside the month are taken at its ends
        {"", Variant::Null()},  // no zone: nothing to look up
    };
    for (const auto &[zona, giorni] : casi) EXPECT_EQ(GetGiorniRiscaldamento(archivio, zona), giorni) << zona;
}

TEST_F(KelvoEngineArchivio, AHeatingSeasonThatCannotBeCountedIsRefusedNamingTheRow)
{
    // A month that is no month number would never end the walk; a zone
    // without a row has no season to count. Neither passes as "no season".
    const std::pair<const char *, const char *> casi[] = {
        {"J", "Riga non valida nella tabella Periodi dell'archivio dei dati tecnici (zona J): MeseFine 13 non è "
              "un mese da 1 a 12"},
        {"K", "Riga non valida nella tabella Periodi dell'archivio dei dati tecnici (zona K): MeseInizio 0 non "
              "è un mese da 1 a 12"},
        {"Z", "Dati mancanti nella tabella Periodi dell'archivio dei dati tecnici (zona Z)"},
    };
    for (const auto &[zona, messaggio] : casi) {
        try {
            GetGiorniRiscaldamento(archivio, zona);
            ADD_FAILURE() << zona;
        } catch (const EWarning &e) {
            EXPECT_EQ(e.Message(), messaggio);
        }
    }
}

TEST_F(KelvoEngineArchivio, WindSpeed)
{
    EXPECT_DOUBLE_EQ(CorreggiVelocitaVento(archivio, 2, 3, 3.3), 4.1);
    EXPECT_EQ(CorreggiVelocitaVento(archivio, 2, 1, 3.3), 4);
    EXPECT_DOUBLE_EQ(GetVelocitaVento(archivio, "AA", 3), 4.1);
    // The province's wind zone has no correction record.
    EXPECT_EQ(GetVelocitaVento(archivio, "BB", 3), 4);
    EXPECT_EQ(GetVelocitaVento(archivio, "XX", 3), 4);
}

TEST_F(KelvoEngineArchivio, ADefaultTakenForAMissingRowIsRecordedNamingTableAndKey)
{
    // The rows come from licensed tables: a result computed without one must say so.
    TDatiMancanti mancanti;
    EXPECT_EQ(GetVelocitaVento(archivio, "BB", 3), 4);
    EXPECT_EQ(GetVelocitaVento(archivio, "XX", 3), 4);
    TUNIMonthValues t;
    GetTemperatureProvincia(archivio, Variant("AA"), 456, 4, t, -99);
    GetTemperatureProvincia(archivio, Variant("AA"), 456, 4, t, -99);  // once per table and key
    // At the capital's own altitude no gradient is needed: nothing is missing.
    GetTemperatureProvincia(archivio, Variant("AA"), 100, 5, t, -99);
    GetTemperatureProvincia(archivio, Variant("XX"), 456, 1, t, -5);
    TUNIMonthValues dt;
    GetDeltaTProvincia(archivio, Variant("XX"), dt);  // the same province once
    TIrradiazioni h;
    GetIrradiazioneInterpolata(archivio, Variant("AA"), Variant("YY"), h, 45);
    EXPECT_DOUBLE_EQ(GetVelocitaVento(archivio, "AA", 3), 4.1) << "a row found records nothing";
    const struct {
        const char *Tabella, *Chiave;
        int32_t Codice;
        double Valore;
        const char *Testo;
    } attesi[] = {
        {"CorrVento", "zona di riferimento 7, zona 3", 0, 0, "velocità del vento è stata posta pari a 4 m/s"},
        {"Province", "provincia XX", 0, 0, "velocità del vento"},
        {"ZoneGeo", "zona geografica 4", kErroreZonaGeograficaMancante, 4, "non sono state corrette"},
        {"Province", "provincia XX", kErroreProvinciaMancante, 0, "poste pari a -5 °C"},
        {"Province", "provincia YY", kErroreProvinciaMancante, 0, "irradiazione solare è stata posta pari a 0"},
    };
    const std::vector<TDatoMancante> &elenco = mancanti.Elenco();
    ASSERT_EQ(elenco.size(), std::size(attesi));
    for (size_t i = 0; i < elenco.size(); ++i) {
        const auto &a = attesi[i];
        SCOPED_TRACE(a.Chiave);
        EXPECT_EQ(elenco[i].Tabella, a.Tabella);
        EXPECT_EQ(elenco[i].Chiave, a.Chiave);
        EXPECT_EQ(elenco[i].Codice, a.Codice);
        EXPECT_EQ(elenco[i].Valore, a.Valore);
        EXPECT_NE(elenco[i].Testo.find(std::string("La tabella ") + a.Tabella + " dell'archivio dei dati tecnici"),
                  std::string::npos)
            << elenco[i].Testo;
        EXPECT_NE(elenco[i].Testo.find(a.Testo), std::string::npos) << elenco[i].Testo;
    }
}

TEST_F(KelvoEngineArchivio, AProvinceListedWithoutItsClimateIsRefusedNamingIt)
{
    db::ExecSQLParams(archivio, "INSERT INTO Province (ID) VALUES ('NN')");
    TUNIMonthValues t;
    try {
        GetTemperatureProvincia(archivio, Variant("NN"), 100, 1, t, -5);
        ADD_FAILURE() << "a province without temperatures has no climate to give";
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), "Dati mancanti nella tabella Province dell'archivio dei dati tecnici (provincia NN: "
                               "temperature medie mensili)");
    }
    TIrradiazioni h;
    try {
        GetIrradiazioneInterpolata(archivio, Variant("AA"), Variant("NN"), h, 45);
        ADD_FAILURE() << "a province without irradiation has none to give";
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(),
                  "Dati mancanti nella tabella Province dell'archivio dei dati tecnici (provincia NN: irradiazione)");
    }
}

TEST_F(KelvoEngineArchivio, TemperaturesDifferencesAndZonaA)
{
    TUNIMonthValues t;
    GetTemperatureProvincia(archivio, Variant("AA"), 456, 1, t, -99);
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(t[m], 8, 1e-12) << m;
    // An unknown geographic zone leaves the values as they are.
    GetTemperatureProvincia(archivio, Variant("AA"), 456, 4, t, -99);
    EXPECT_EQ(t[6], 10);
    GetTemperatureProvincia(archivio, Variant("XX"), 456, 1, t, -99);
    EXPECT_EQ(t[1], -99);
    GetTemperatureProvincia(archivio, Variant::Null(), 456, 1, t, 7);
    EXPECT_EQ(t[12], 7);
    EXPECT_DOUBLE_EQ(CorreggiTemperaturaAltitudine(archivio, 456, 100, 1, 0), 2);

    TUNIMonthValues dt;
    GetDeltaTProvincia(archivio, Variant("AA"), dt);
    EXPECT_EQ(dt[7], 4.5);
    GetDeltaTProvincia(archivio, Variant("CC"), dt);
    EXPECT_EQ(dt[3], 0);
    EXPECT_EQ(dt[4], 1);
    GetDeltaTProvincia(archivio, Variant("XX"), dt);
    EXPECT_EQ(dt[4], 0);

    EXPECT_EQ(GetZonaAProvincia(archivio, Variant("AA")), 1);
    EXPECT_EQ(GetZonaAProvincia(archivio, Variant("BB")), 0);
    EXPECT_EQ(GetZonaAProvincia(archivio, Variant("XX")), 0);
}

TEST_F(KelvoEngineArchivio, IrradiationInterpolatedAtTheLatitude)
{
    const std::tuple<double, const char *, const char *, double, double> casi[] = {
        {45, "AA", "BB", 12, 3},
        {47, "AA", "BB", 14, 4}, // clamped
        {43, "AA", "BB", 10, 2},
        {45, "BB", "AA", 12, 3},
        {44, "AA", "CC", 11, 4}, // equal latitudes: the mean
    };
    for (const auto &[lat, p1, p2, primo, secondo] : casi) {
        TIrradiazioni h;
        GetIrradiazioneInterpolata(archivio, Variant(p1), Variant(p2), h, lat);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_NEAR(h[m], primo, 1e-12) << p1 << p2 << lat;
            EXPECT_NEAR(h[12 + m], secondo, 1e-12) << p1 << p2 << lat;
        }
    }
    TIrradiazioni h;
    h.Fill(5);
    GetIrradiazioneInterpolata(archivio, Variant("AA"), Variant("XX"), h, 45);
    EXPECT_EQ(h[1], 0);
    EXPECT_EQ(h[24], 0);

    std::string testo;
    for (int m = 1; m <= 12; ++m) testo += (m < 10 ? " " : "") + std::to_string(m) + ".0" + " 0.5";
    StrToIrradiazioni(testo, h);
    EXPECT_EQ(h[1], 1);
    EXPECT_EQ(h[12], 12);
    EXPECT_EQ(h[13], 0.5);
    EXPECT_THROW(StrToIrradiazioni(testo.substr(0, 90), h), EConvertError);
    EXPECT_THROW(StrToIrradiazioni("", h), EConvertError);

    const std::tuple<double, double, double, double, double, double> linee[] = {
        // x, x2, x1, y2, y1, result
        {45, 46, 44, 14, 10, 12}, {50, 46, 44, 14, 10, 14}, {40, 46, 44, 14, 10, 10},
        {45, 44, 46, 10, 14, 12}, {45, 44, 44, 14, 10, 12},
    };
    for (const auto &[x, x2, x1, y2, y1, r] : linee) EXPECT_DOUBLE_EQ(InterpolazioneLineare(x, x2, x1, y2, y1), r);
}

TEST_F(KelvoEngineArchivio, InternalHeatCapacity)
{
    const std::tuple<int, int, int, int, int, Variant> casi[] = {
        // intonaci, isolamento, pareti, pavimenti, piani, value
        {0, 1, 3, 1, 1, Variant(100.0)},  // insulation 1: the wall is not looked at
        {1, 2, 3, 1, 2, Variant(210.0)},  // plaster 1 caps the wall key at 2
        {2, 2, 3, 1, 5, Variant(320.0)},  // five storeys read Piano3
        {2, 2, 3, 1, 0, Variant::Null()}, // no storeys
        {2, 2, 1, 1, 1, Variant::Null()}, // no record
    };
    for (const auto &[intonaci, isolamento, pareti, pavimenti, piani, valore] : casi) {
        auto dg = DatiGenerali(intonaci, isolamento, pareti, pavimenti, piani);
        EXPECT_EQ(CercaCapacitaTermica(archivio, *dg), valore)
            << intonaci << " " << isolamento << " " << pareti << " " << piani;
    }
}

// A climate data file of one station "ZZ": 10 degrees in every month, air
// half saturated in the first half of the year and over-saturated after.
class KelvoEngineStazioni : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kelvoengine-stazioni-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(dir);
        const char *mesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
        std::string te, p;
        const double ps = PressioneSaturazione(10);
        for (int m = 0; m < 12; ++m) {
            te += std::string("<") + mesi[m] + ">10</" + mesi[m] + ">";
            p += std::string("<") + mesi[m] + ">" + std::to_string(int(m < 6 ? ps / 2 : ps * 1.5)) + "</" +
                 mesi[m] + ">";
        }
        std::ofstream(dir / kDatiClimaticiFile) << "<?xml version=\"1.0\" encoding=\"utf-8\"?><datiClimatici>"
                                                   "<item id=\"1\"><Sigla>ZZ</Sigla><Nome>Prova</Nome><Te>"
                                                << te << "</Te><Pressioni>" << p << "</Pressioni></item>"
                                                << "</datiClimatici>";
        SetDataFolder(dir.string());
    }
    void TearDown() override
    {
        SetDataFolder("");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(KelvoEngineStazioni, RelativeHumidityOfTheStation)
{
    TUNIMonthValues te;
    te.Fill(10);
    TUNIMonthValues ur;
    std::string avviso = "x";
    ASSERT_TRUE(GetUmiditaRelativaProvincia("ZZ1", te, ur, &avviso));
    EXPECT_EQ(avviso, "");
    for (int m = 1; m <= 6; ++m) EXPECT_NEAR(ur[m], 0.5, 1e-3) << m;
    // More vapour than the air can hold is saturated air.
    for (int m = 7; m <= 12; ++m) EXPECT_EQ(ur[m], 1) << m;
}

TEST_F(KelvoEngineStazioni, ProvinceWithoutStationIsReportedNotTakenAsDryAir)
{
    TUNIMonthValues te;
    te.Fill(10);
    TUNIMonthValues ur;
    ur.Fill(0.7);
    std::string avviso;
    EXPECT_FALSE(GetUmiditaRelativaProvincia("XX", te, ur, &avviso));
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(ur[m], 0);
    EXPECT_NE(avviso.find("\"XX\""), std::string::npos) << avviso;
    EXPECT_NE(avviso.find("stazione climatica"), std::string::npos) << avviso;
    EXPECT_FALSE(GetUmiditaRelativaProvincia("", te, ur));
}

} // namespace
