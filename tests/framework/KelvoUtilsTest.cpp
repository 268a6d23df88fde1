/*
 * Checks text, number, list and database helpers, and the engine's calculators, against figures
 * worked out by hand. The plain tests call functions directly, while those on the fixture first
 * build a small database from SQL and then work through its one connection. Helpers that change
 * records are checked by a new query, so that what reached the tables is compared and not the
 * state of the recordset they were given. Steps inside a test can build on each other: a recordset
 * keeps its position and edit state from one check to the next, and rows changed by one call are
 * the starting point of the following one.
 */
#include "DocsTestSupport.h"

#include "engine/envelope/KelvoEngine.h"
#include "framework/KelvoUtils.h"
#include "framework/MemData.h"
#include "framework/dmArchiveKelvo.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

TEST(KelvoUtils, TextHelpers)
{
    // Bit n of the mask stands for Tipologia = n: 0x05 has bits 0 and 2, 0x80 has bit 7. The
    // second argument puts brackets around the whole condition, so the ORs stay together when it
    // is joined to others. A mask of 0 gives no brackets either, just the empty text.
    EXPECT_EQ(BuildTipologiaFilter(0x05), "(Tipologia = 0) OR (Tipologia = 2)");
    EXPECT_EQ(BuildTipologiaFilter(0x05, true), "((Tipologia = 0) OR (Tipologia = 2))");
    EXPECT_EQ(BuildTipologiaFilter(0x80), "(Tipologia = 7)");
    EXPECT_EQ(BuildTipologiaFilter(0, true), "");

    // The separator, with a blank on each side, appears only between two texts that are both
    // filled in.
    EXPECT_EQ(AppendWithSeparator("Muro", "Pilastro", "+"), "Muro + Pilastro");
    EXPECT_EQ(AppendWithSeparator("", "Pilastro", "+"), "Pilastro");
    EXPECT_EQ(AppendWithSeparator("Muro", "", "+"), "Muro");

    EXPECT_EQ(FormatAddress(" Pavia ", "Via Roma", "1", "Pontelungo"), "Via Roma 1, Pontelungo, Pavia");
    // A house number without a street is dropped, since alone it says nothing.
    EXPECT_EQ(FormatAddress("", "", "12", ""), "");
    EXPECT_EQ(FormatAddress("", "Via Roma", "", "Pontelungo"), "Via Roma, Pontelungo");
    EXPECT_EQ(FormatAddress("Pavia", "", "", ""), "Pavia");
    // One line: a form feed pasted into the number (the APE's "indirizzo"),
    // a line end or a tab in any part reads as a blank.
    EXPECT_EQ(FormatAddress("", "Via Montegrappa", "8\fbis", ""), "Via Montegrappa 8 bis");
    EXPECT_EQ(FormatAddress("Pavia\r\n", "Via\tRoma", "1\v", "Ponte\nlungo"), "Via Roma 1, Ponte lungo, Pavia");
    EXPECT_EQ(FormatAddressWithProvince("Pavia", "PV", "Via Roma", "1", ""), "Via Roma 1, Pavia (PV)");
    EXPECT_EQ(FormatCadastralReference("Pavia", "PV", "", "12", "345", "6", "2", "5"),
              "Pavia (PV) - Piano 2, Int 5, Foglio 12, Par 345, Sub 6");
    // The province is shown only behind a municipality, so "PV" alone disappears, and the dash
    // with it. Empty parts leave no label behind.
    EXPECT_EQ(FormatCadastralReference("", "PV", "", "12", "345", "", "", ""), "Foglio 12, Par 345");
    EXPECT_EQ(FormatCadastralReference("", "", "", "", "", "", "2", ""), "Piano 2");

    // "ad" goes before the months that begin with a vowel and "a" before the others. A month
    // number beyond 12 is a programming error and raises the assertion.
    const std::pair<int, const char *> months[] = {
        {4, "ad aprile"}, {8, "ad agosto"}, {10, "ad ottobre"}, {3, "a marzo"}, {1, "a gennaio"}};
    for (const auto &[m, text] : months) EXPECT_EQ(NameWithPreposition(m), text);
    EXPECT_THROW(NameWithPreposition(13), EAssertionFailed);

    EXPECT_EQ(PadTwoDigits(7), "07");
    EXPECT_EQ(PadTwoDigits(12), "12");
    // A negative number already fills two characters and gets no zero: "-5", not "0-5".
    EXPECT_EQ(PadTwoDigits(-5), "-5");

    // 0 is the answer for a name that is not recognised. "metano" and "Legna" get it too, so the
    // text has to be in a form the function knows, not just name a fuel.
    const std::pair<const char *, int> fuels[] = {
        {"Gas naturale (rete)", 1}, {"metano", 0}, {"G.P.L.", 2}, {"Carbone", 3},
        {"Gasolio", 4}, {"Olio combustibile denso", 5}, {"Biomassa", 6}, {"Legna", 0}};
    for (const auto &[name, code] : fuels) EXPECT_EQ(FuelTypeFromName(name), code) << name;
}

TEST(KelvoUtils, NumberHelpersAndLists)
{
    constexpr double pi = std::numbers::pi;
    // The code falls by one for each eighth of a turn, starting from 5 at angle 0, and wraps
    // within 1 to 8. For pi / 2 that is 5 - 2 = 3; for -3 * pi it is 5 + 12 = 17, less two turns
    // of 8, so 1.
    const std::pair<double, int> angles[] = {{0, 5},  {pi / 2, 3}, {pi, 1}, {-pi / 2, 7},
                                             {2 * pi, 5}, {pi / 4, 4}, {-pi / 4, 6}, {-3 * pi, 1}};
    for (const auto &[angle, code] : angles) EXPECT_EQ(GetOrientationOfAngle(angle), code) << angle;

    double a = 2, b = 1, c = 1;
    // Each share is divided by the sum: 2 + 1 + 1 = 4 gives 0.5, 0.25 and 0.25.
    NormalizeShares3(a, b, c);
    EXPECT_DOUBLE_EQ(a, 0.5);
    EXPECT_DOUBLE_EQ(b, 0.25);
    EXPECT_DOUBLE_EQ(c, 0.25);
    // A sum this small counts as nothing. The share becomes 0, where a plain division would have
    // blown it up to 1.
    a = 0, b = 0, c = 0.0000005;
    NormalizeShares3(a, b, c);
    EXPECT_EQ(c, 0);
    a = 3, b = 1;
    NormalizeShares2(a, b);
    EXPECT_DOUBLE_EQ(a, 0.75);
    EXPECT_TRUE(IsKindBelowThree(2));
    EXPECT_FALSE(IsKindBelowThree(3));

    TFloatList totals;
    // AddValue returns the position of the key and adds to a value already there: the second 7
    // goes back to position 0 and makes 1.5 + 2.5 = 4. Positions follow the order of arrival, not
    // of the keys, since 3 comes after 7.
    EXPECT_EQ(totals.AddValue(7, 1.5), 0);
    EXPECT_EQ(totals.AddValue(3, 1), 1);
    EXPECT_EQ(totals.AddValue(7, 2.5), 0);
    EXPECT_EQ(totals.Count(), 2);
    EXPECT_DOUBLE_EQ(totals.GetValue(7), 4);
    // GetValue cannot tell a missing key from one whose value is 0. IndexOfKey and FindKey can,
    // with -1 and a null pointer.
    EXPECT_EQ(totals.GetValue(99), 0);
    EXPECT_EQ(totals.IndexOfKey(99), -1);
    EXPECT_EQ(totals.FindKey(99), nullptr);

    TIntegerList pairs;
    int x = 0, y = 0;
    // x and y hold the same number, so only their addresses can tell the two entries apart.
    pairs.Add(1, &x);
    pairs.Add(2, &y);
    ASSERT_NE(pairs.FindByObject(&y), nullptr);
    EXPECT_EQ(pairs.FindByObject(&y)->Value, 2);
    EXPECT_EQ(pairs.FindByObject(nullptr), nullptr);
}

namespace {

// Fixture for the tests that need tables. Each of them calls Open first with its own SQL, because
// the connection is not usable before that. As a member, the connection is destroyed before the
// DocsFolder base, so it goes first at the end of a test.
struct KelvoUtilsDb : DocsFolder {
    db::TQXConnection connection;
    void Open(const std::string &sql)
    {
        const std::string path = dir + "/test.mdb";
        // The database file has to exist before the connection is opened on it.
        MakeDatabase(path, sql);
        connection.SetConnectionString(db::JetConnectionString(path, ""));
        connection.Open();
    }
};

TEST_F(KelvoUtilsDb, FieldTextHandlersAndEnergyCarriers)
{
    Open("CREATE TABLE Valori (ID INTEGER PRIMARY KEY, Nome TEXT(50), X DOUBLE);"
         "INSERT INTO Valori VALUES (1, 'Metano', 9.1875);"
         "INSERT INTO Valori VALUES (2, 'GPL', 1234.5);"
         "INSERT INTO Valori VALUES (3, NULL, NULL);"
         "INSERT INTO Valori VALUES (4, NULL, -0.0004);");
    // The order by ID matters: the expected texts below are matched to the records by position.
    auto q = db::NewSQLQuery(connection, "SELECT * FROM Valori ORDER BY ID");
    q->Open();
    db::TField &x = q->FieldByName("X");
    // 9.1875 degrees: 0.1875 * 60 = 11.25 minutes, and 0.25 * 60 = 15 seconds. A Null value shows
    // as an empty text here, but as "---" with three decimals.
    const char *degrees[] = {"09°11´15\".00", "1234°30´00\".00", ""};
    // The last value, -0.0004, rounds to zero and must then lose its minus sign.
    const char *floats[] = {"9,188", "1.234,500", "---", "0,000"};
    // The field reference stays valid while the query moves and reads the current record. Both
    // handlers are set again on each one, so this also shows that the later handler replaces the
    // earlier.
    for (int i = 0; i < 4; ++i, q->Next()) {
        SetDegreesTextHandlers(x);
        // Only three degree texts are listed; the fourth record is there for the rounding to zero.
        if (i < 3) {
            EXPECT_EQ(x.DisplayText(), degrees[i]);
        }
        SetFloat3TextHandler(x);
        EXPECT_EQ(x.DisplayText(), floats[i]);
    }

    q->First();
    // The record must be in edit before a field can take a text.
    q->Edit();
    SetDegreesTextHandlers(x);
    // The digits are read in pairs as degrees, minutes, seconds and hundredths: 45 + 30 / 60 +
    // 15.50 / 3600 = 45.504305...
    x.SetText("45301550");
    EXPECT_NEAR(x.AsFloat(), 45.50430555555556, 1e-12);
    // Pairs that are no number, here "ab" and the two blanks, count as 0, so only the 12 degrees
    // remain.
    x.SetText("12ab  00");
    EXPECT_DOUBLE_EQ(x.AsFloat(), 12);
    // Drops the typed values, so the table keeps its rows for the checks that follow.
    q->Cancel();

    // -1 and 0 have fixed names and no row in the table. Other codes are looked up by ID, so 2
    // finds "GPL", while 99 has no row and gives the empty text, as Null does.
    EXPECT_EQ(EnergyCarrierName(Variant::Null(), *q), "");
    EXPECT_EQ(EnergyCarrierName(Variant(-1), *q), "Gas naturale");
    EXPECT_EQ(EnergyCarrierName(Variant(0), *q), "Energia elettrica");
    EXPECT_EQ(EnergyCarrierName(Variant(2), *q), "GPL");
    EXPECT_EQ(EnergyCarrierName(Variant(99), *q), "");
}

TEST(KelvoEngine, RecordCalculators)
{
    EXPECT_EQ(engine::RendimentoProduzioneACSDefault(1, 2), Variant(77));
    EXPECT_EQ(engine::RendimentoProduzioneACSDefault(4, 5), Variant(90));
    EXPECT_EQ(engine::RendimentoProduzioneACSDefault(3, 42), Variant(75));
    // A pair without a default gives Null, so a caller can tell "no figure" from an efficiency of
    // 0.
    EXPECT_TRUE(engine::RendimentoProduzioneACSDefault(1, 4).IsNull());
    EXPECT_TRUE(engine::RendimentoProduzioneACSDefault(2, 9).IsNull());
    // Areas times transmittances plus length times linear loss, over the total area: (1.2 * 1.1 +
    // 0.3 * 1.4 + 4.4 * 0.06) / (1.2 + 0.3) = 2.004 / 1.5 = 1.336.
    EXPECT_DOUBLE_EQ(engine::CalcolaUw(1.2, 1.1, 0.3, 1.4, 4.4, 0.06, 0, 0, 0, 0), 1.336);
    // With areas of 0 there is nothing to divide by, and the result is 0 even though the length
    // terms are not.
    EXPECT_EQ(engine::CalcolaUw(0, 1, 0, 1, 1, 1, 0, 1, 1, 1), 0);
    double U = 0, Uws = 0;
    // U and Uws are both results. The shutter adds its resistance of 0.15 to 1 / 2.0, giving 1 /
    // 0.65, and Uws weighs the two states: 0.6 of the closed value plus 0.4 * 2.0 = 0.8 of the
    // open one.
    engine::CalcolaUwChiusura(false, 2.0, 0, 0, 0.15, U, Uws);
    EXPECT_DOUBLE_EQ(U, 2.0);
    EXPECT_NEAR(Uws, 0.6 / 0.65 + 0.8, 1e-12);
    // A U of 0 gives a Uws of 0, where inverting it would divide by zero.
    engine::CalcolaUwChiusura(false, 0, 0, 0, 0.15, U, Uws);
    EXPECT_EQ(Uws, 0);
    // Service number 0 becomes bit 0, hence 1. On the way back from an integer, bits without a
    // fluid are dropped: of 7 only the two lowest remain, which is 3.
    EXPECT_EQ(engine::ServiziToInteger(engine::TUNIServizi{engine::TUNIServizio(0)}), 1);
    EXPECT_EQ(engine::IntegerToFluidi(7).Bits(), 3u);
}

TEST(KelvoEngine, SystemKindsListTheServiceSetsWithinTheMask)
{
    TMemData tipi;
    tipi.CreateField("ID", db::FieldType::Integer);
    tipi.CreateField("Descrizione", db::FieldType::String, 100);
    tipi.Open();
    // A leftover record: the lists compared below have no 99, so filling must clear the table
    // first.
    tipi.Append();
    tipi.FieldByName("ID").SetValue(Variant(99));
    tipi.Post();

    // An ID is itself a set of services, one bit each, and is listed when it has no bit outside
    // the mask. Mask 5 (binary 101) admits 1, 4 and 5, but not 3, whose bit 1 is missing. Mask 0
    // means no restriction and lists the seven sets.
    const std::pair<int, std::vector<int>> casi[] = {
        {3, {1, 2, 3}}, {4, {4}}, {5, {1, 4, 5}}, {0, {1, 2, 3, 4, 5, 6, 7}}};
    for (const auto &[mask, ids] : casi) {
        engine::RiempiTipiSistema(tipi, mask);
        // Filling has to leave the controls enabled again, otherwise a view bound to this data
        // would stop following it.
        EXPECT_FALSE(tipi.ControlsDisabled());
        std::vector<int> letti;
        for (tipi.First(); !tipi.Eof(); tipi.Next()) letti.push_back(tipi.FieldByName("ID").AsInteger());
        EXPECT_EQ(letti, ids) << mask;
    }
    // The last mask of the loop was 0, so the table now holds every set and both lookups can
    // succeed. ID 3 is 1 + 2, and its text joins those two services.
    ASSERT_TRUE(tipi.Locate("ID", Variant(3)));
    EXPECT_EQ(tipi.FieldByName("Descrizione").AsString(), "Riscaldamento + acqua calda sanitaria");
    ASSERT_TRUE(tipi.Locate("ID", Variant(4)));
    EXPECT_EQ(tipi.FieldByName("Descrizione").AsString(), "Solo raffrescamento");
}

TEST_F(KelvoUtilsDb, StructureCalculatorAndRecalculation)
{
    // Material 1 has a conductance and no conductivity, material 2 the reverse, so both ways of
    // getting a layer's resistance are used. The structures are an ordinary one, one with the
    // manufacturer's data and one without layers. Each starts with a U of 7, a figure that shows
    // whether it was overwritten.
    Open("CREATE TABLE Materiali (ID INTEGER PRIMARY KEY, Nome TEXT(50), Lambda DOUBLE, Conduttanza DOUBLE, "
         "Mu DOUBLE, Spessore DOUBLE, Densita DOUBLE, CaloreSpecifico DOUBLE, Categoria INTEGER, Ventilazione "
         "INTEGER);"
         "CREATE TABLE Strutture (ID INTEGER PRIMARY KEY, Nome TEXT(50), Tipologia INTEGER, Rsi DOUBLE, Rse "
         "DOUBLE, U DOUBLE, Spessore DOUBLE, Dati_Produttore BOOLEAN);"
         "CREATE TABLE Strutture_Strati (ID INTEGER PRIMARY KEY, ID_Struttura INTEGER, Posizione INTEGER, "
         "ID_Materiale INTEGER, Spessore DOUBLE);"
         "INSERT INTO Materiali VALUES (1, 'Camera', NULL, 2.5, 1, NULL, 1, 1000, 13, 0);"
         "INSERT INTO Materiali VALUES (2, 'Laterizio', 0.5, NULL, 10, NULL, 1800, 1000, 13, 0);"
         "INSERT INTO Strutture VALUES (1, 'Muro', 0, 0, 0, 7, 0, 0);"
         "INSERT INTO Strutture VALUES (2, 'Certificato', 0, 0, 0, 7, 0, 1);"
         "INSERT INTO Strutture VALUES (3, 'Vuoto', 0, 0, 0, 7, 3, 0);"
         "INSERT INTO Strutture_Strati VALUES (1, 1, 1, 1, 10);"
         "INSERT INTO Strutture_Strati VALUES (2, 1, 2, 2, 30);"
         "INSERT INTO Strutture_Strati VALUES (3, 2, 1, 2, 30);");
    auto structures = db::NewSQLQuery(connection, "SELECT * FROM Strutture ORDER BY ID");
    structures->Open();
    auto layers = db::NewSQLQuery(connection,
                                  "SELECT Strutture_Strati.*, Materiali.Lambda, Materiali.Conduttanza, Materiali.Mu, "
                                  "Materiali.Densita, Materiali.CaloreSpecifico, Materiali.Categoria, "
                                  "Materiali.Ventilazione FROM Materiali INNER JOIN Strutture_Strati ON Materiali.ID "
                                  "= Strutture_Strati.ID_Materiale WHERE ID_Struttura = 1 ORDER BY Posizione");
    layers->Open();
    engine::TStruttura s;
    s.LoadFromDataSet(*structures, *layers);
    ASSERT_EQ(s.GetStratiCount(), 2);
    // The conductance is turned into a conductivity through the thickness, stored in centimetres:
    // 2.5 * 0.10 m = 0.25.
    EXPECT_DOUBLE_EQ(s.GetStrato(0)->GetConduttivita(), 0.25);
    s.CalculateStructure();
    // The surface resistances stored as 0 are replaced by 0.13 and 0.04. The layers add 0.10 /
    // 0.25 = 0.4 and 0.30 / 0.5 = 0.6, for a total of 1.17.
    EXPECT_NEAR(s.GetU(), 1 / (0.13 + 0.4 + 0.6 + 0.04), 1e-9);
    EXPECT_DOUBLE_EQ(s.GetSpessoreCm(), 40);

    // The call runs through the whole recordset and leaves it at the end, so a caller that needs a
    // certain record must go back to it.
    RecalculateStructures(connection, *structures);
    EXPECT_TRUE(structures->Eof());
    const auto rows = connection.Query("SELECT U, Spessore FROM Strutture ORDER BY ID").rows;
    EXPECT_NEAR(rows[0][0].AsFloat(), 1 / 1.17, 1e-9);
    EXPECT_DOUBLE_EQ(rows[0][1].AsFloat(), 40);
    EXPECT_DOUBLE_EQ(rows[1][0].AsFloat(), 7);  // the manufacturer's U stays
    // The thickness is still summed from the layers where the U is the manufacturer's.
    EXPECT_DOUBLE_EQ(rows[1][1].AsFloat(), 30);
    EXPECT_DOUBLE_EQ(rows[2][0].AsFloat(), 7);  // no layers: left alone
    EXPECT_DOUBLE_EQ(rows[2][1].AsFloat(), 3);

    // No thickness: the layers keep theirs.
    PropagateMaterialChange(connection, Variant(1));
    EXPECT_EQ(connection.Query("SELECT Spessore FROM Strutture_Strati WHERE ID = 1").rows[0][0].AsFloat(), 10);
    // A new thickness goes first into the layers made of this material and then into the structure
    // that has them: 4 + 30 = 34.
    PropagateMaterialChange(connection, Variant(1), Variant(4.0));
    EXPECT_EQ(connection.Query("SELECT Spessore FROM Strutture_Strati WHERE ID = 1").rows[0][0].AsFloat(), 4);
    EXPECT_DOUBLE_EQ(connection.Query("SELECT Spessore FROM Strutture WHERE ID = 1").rows[0][0].AsFloat(), 34);
}

TEST_F(KelvoUtilsDb, GeneratorEfficienciesAreFilledOnlyWhereMissing)
{
    // Rows 1 and 2 can be filled. Row 3 has a pair without a default, row 4 lacks the appliance,
    // row 5 already has a value and row 6 is of another Tipologia; these four must stay as they
    // are.
    Open("CREATE TABLE GeneratoriTermici (ID INTEGER PRIMARY KEY, Tipologia INTEGER, TipoApparecchio INTEGER, "
         "VersioneApparecchio INTEGER, RProd DOUBLE);"
         "INSERT INTO GeneratoriTermici VALUES (1, 5, 1, 2, NULL);"
         "INSERT INTO GeneratoriTermici VALUES (2, 5, 4, 5, NULL);"
         "INSERT INTO GeneratoriTermici VALUES (3, 5, 2, 9, NULL);"
         "INSERT INTO GeneratoriTermici VALUES (4, 5, NULL, 2, NULL);"
         "INSERT INTO GeneratoriTermici VALUES (5, 5, 1, 2, 50);"
         "INSERT INTO GeneratoriTermici VALUES (6, 1, 1, 2, NULL);");
    auto g = db::NewSQLQuery(connection, "SELECT * FROM GeneratoriTermici ORDER BY ID");
    g->Open();
    // Starting from the last record shows that the update goes back to the beginning by itself. It
    // also finishes on the first record.
    g->Last();
    UpdateGeneratorsRProd(*g);
    EXPECT_EQ(g->RecNo(), 1);
    const auto rows = connection.Query("SELECT RProd FROM GeneratoriTermici ORDER BY ID").rows;
    const Variant expected[] = {Variant(77.0), Variant(90.0), Variant::Null(), Variant::Null(), Variant(50.0),
                                Variant::Null()};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i][0], expected[i]) << "row " << i + 1;
}

TEST_F(KelvoUtilsDb, CertificationQueries)
{
    // The queries follow certification, subunit, zone, plant. Certification 10 leads to zone 1 and
    // plant 1, 20 to zone 2 and plant 2, and 30 to a subunit without a zone. Servizi holds one bit
    // per service: 1 heating, 2 hot water, 4 cooling.
    Open("CREATE TABLE Certificazioni_Subalterni (ID INTEGER PRIMARY KEY, CertificazioneID INTEGER, SubalternoID "
         "INTEGER);"
         "CREATE TABLE [Zone] (ID INTEGER PRIMARY KEY, ParentID INTEGER);"
         "CREATE TABLE Zone_Centrali (ID INTEGER PRIMARY KEY, IDZona INTEGER, IDCentrale INTEGER, Servizi INTEGER);"
         "CREATE TABLE CentraliTermiche (ID INTEGER PRIMARY KEY, EsisteContabilizzazione BOOLEAN, "
         "ContabilizzazioneDiretta BOOLEAN, EsisteContabilizzazioneACS BOOLEAN, ContabilizzazioneDirettaACS BOOLEAN, "
         "EsisteContabilizzazioneFreddo BOOLEAN, ContabilizzazioneDirettaFreddo BOOLEAN);"
         "CREATE TABLE Strutture (ID INTEGER PRIMARY KEY, Tipologia INTEGER);"
         "CREATE TABLE Stanze (ID INTEGER PRIMARY KEY, ParentID INTEGER);"
         "CREATE TABLE Stanze_Strutture (ID INTEGER PRIMARY KEY, ParentID INTEGER, StructID INTEGER, CoperturaPiana "
         "BOOLEAN, Riflettanza DOUBLE);"
         "INSERT INTO Certificazioni_Subalterni VALUES (1, 10, 100);"
         "INSERT INTO Certificazioni_Subalterni VALUES (2, 20, 200);"
         "INSERT INTO Certificazioni_Subalterni VALUES (3, 30, 300);"
         "INSERT INTO [Zone] VALUES (1, 100);"
         "INSERT INTO [Zone] VALUES (2, 200);"
         "INSERT INTO Zone_Centrali VALUES (1, 1, 1, 3);"  // heating and hot water
         "INSERT INTO Zone_Centrali VALUES (2, 2, 2, 2);"  // hot water only
         "INSERT INTO CentraliTermiche VALUES (1, 1, 0, 1, 0, 1, 1);"
         "INSERT INTO CentraliTermiche VALUES (2, 0, 0, 1, 1, 0, 0);"
         "INSERT INTO Strutture VALUES (1, 6);"
         "INSERT INTO Strutture VALUES (2, 0);"
         "INSERT INTO Stanze VALUES (1, 1);"
         "INSERT INTO Stanze VALUES (2, 2);"
         "INSERT INTO Stanze_Strutture VALUES (1, 1, 1, 1, 0.65);"
         "INSERT INTO Stanze_Strutture VALUES (2, 1, 1, 0, 0.3);"
         "INSERT INTO Stanze_Strutture VALUES (3, 1, 2, 1, 0.1);"  // a wall: not a roof
         "INSERT INTO Stanze_Strutture VALUES (4, 2, 1, 1, 0.64);"
         "INSERT INTO Stanze_Strutture VALUES (5, 2, 1, 0, NULL);");  // a pitched roof without its reflectance
    // The third argument is the service number (0 heating, 1 hot water, 2 cooling). The last
    // chooses between the "Esiste" column and the "Diretta" one. Plant 1 has metering for heating,
    // but not direct.
    EXPECT_TRUE(AnyCertificationPlantFlag(connection, 10, 0, false));
    EXPECT_FALSE(AnyCertificationPlantFlag(connection, 10, 0, true));
    EXPECT_FALSE(AnyCertificationPlantFlag(connection, 10, 1, true));
    EXPECT_TRUE(AnyCertificationPlantFlag(connection, 20, 1, true));
    EXPECT_FALSE(AnyCertificationPlantFlag(connection, 10, 2, false));  // the plant does not cool that zone
    // Service 1 is bit value 2, which Servizi 3 contains. Zone 2 has only hot water, so heating
    // finds nothing there, and certification 30 has no zone to look in.
    EXPECT_TRUE(FindCertificationZonePlant(connection, 10, 1));
    EXPECT_FALSE(FindCertificationZonePlant(connection, 20, 0));
    EXPECT_FALSE(FindCertificationZonePlant(connection, 30, 0));

    auto roofs = OpenRoofReflectances(connection, 10);
    // Two of the three rows in room 1 are kept, because the wall is left out in spite of its flat
    // roof flag.
    EXPECT_EQ(roofs->RecordCount(), 2);
    // The first limit is for flat roofs and the second for pitched ones. A value equal to its
    // limit complies, as both do here.
    EXPECT_TRUE(RoofReflectancesCompliant(*roofs, 0.65, 0.30));
    EXPECT_DOUBLE_EQ(MinRoofReflectance(*roofs, true), 0.65);
    EXPECT_DOUBLE_EQ(MinRoofReflectance(*roofs, false), 0.3);
    // The flat roof's 0.64 is below 0.65. The pitched one has no figure, so its minimum stays at
    // infinity, the value a minimum has before anything is compared.
    auto lower = OpenRoofReflectances(connection, 20);
    EXPECT_FALSE(RoofReflectancesCompliant(*lower, 0.65, 0.30));
    // A reflectance not typed is no figure: it is not a reflectance of 0.
    EXPECT_EQ(MinRoofReflectance(*lower, false), std::numeric_limits<double>::infinity());
    // No roofs is not the same as compliant roofs: an empty set gives false.
    auto none = OpenRoofReflectances(connection, 30);
    EXPECT_FALSE(RoofReflectancesCompliant(*none, 0.65, 0.30));
}

TEST_F(KelvoUtilsDb, ZoneDistributionFlowTemperature)
{
    // A tree node leads through RifID to the zone, from there to its systems and on to their
    // distribution. RifID values 11 and 12 differ from the node IDs, so mixing the two up would
    // find no system.
    Open("CREATE TABLE Tree (ID INTEGER PRIMARY KEY, RifID INTEGER);"
         "CREATE TABLE Zone_Sistemi (ID INTEGER PRIMARY KEY, ParentID INTEGER, Servizio INTEGER);"
         "CREATE TABLE Distribuzione (ID INTEGER PRIMARY KEY, IDSistema INTEGER, Primario BOOLEAN, Servizio "
         "INTEGER, Fluido INTEGER, Tf DOUBLE);"
         "INSERT INTO Tree VALUES (1, 11);"
         "INSERT INTO Tree VALUES (2, 12);"
         "INSERT INTO Zone_Sistemi VALUES (1, 11, 0);"
         "INSERT INTO Zone_Sistemi VALUES (2, 12, 0);"
         "INSERT INTO Distribuzione VALUES (1, 1, 0, 0, 1, 55);"
         "INSERT INTO Distribuzione VALUES (2, 2, 0, 0, 2, 35);");
    EXPECT_DOUBLE_EQ(GetZoneDistributionFluids(connection, Variant(1)), 55);
    // The second zone has a temperature of 35, but its fluid is 2 and not 1, so it does not count.
    // A node missing from the tree gives 0 as well.
    EXPECT_EQ(GetZoneDistributionFluids(connection, Variant(2)), 0);
    EXPECT_EQ(GetZoneDistributionFluids(connection, Variant(3)), 0);
}

} // namespace
