// The air-gap calculator, the two thermal modes of a material, and the
// materials archive's view of a document.

#include "archives/MaterialiRegole.h"

#include "editor/EdificioProva.h"
#include "framework/DocsTestSupport.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

struct CasoIntercapedine {
    Variant spessore, ventilazione, emissivita, flusso;
    Variant conduttanza, resistenza;
};

TEST(MaterialiRegole, ConduttanzaDellIntercapedine)
{
    const Variant N = Variant::Null();
    const CasoIntercapedine casi[] = {
        {3.0, viNonVentilata, 0.9, fiOrizzontale, 5.423, 0.184},
        {3.0, viNonVentilata, 0.9, fiDiscendente, 5.006, 0.2},
        // Upward flow: 1.95 + 4.173.
        {3.0, viNonVentilata, 0.9, fiAscendente, 6.123, 0.163},
        // Thin gap: 0.025/d wins over every flow coefficient.
        {0.5, viNonVentilata, 0.9, fiAscendente, 9.173, 0.109},
        // Treated faces radiate nothing.
        {3.0, viNonVentilata, 0.0, fiOrizzontale, 1.25, 0.8},
        // A ventilated gap conducts nothing: conductance 0, no resistance.
        {3.0, viVentilata, 0.9, fiOrizzontale, 0.0, N},
        // Incomplete inputs: both empty.
        {0.0, viNonVentilata, 0.9, fiOrizzontale, N, N},
        {N, viNonVentilata, 0.9, fiOrizzontale, N, N},
        {3.0, N, 0.9, fiOrizzontale, N, N},
        {3.0, viNonVentilata, N, fiOrizzontale, N, N},
        {3.0, viNonVentilata, 0.9, N, N, N},
    };
    for (const CasoIntercapedine &c : casi) {
        SCOPED_TRACE(c.spessore.AsString() + " cm, ventilazione " + c.ventilazione.AsString() + ", flusso " +
                     c.flusso.AsString());
        const TRisultatoIntercapedine r = CalcolaIntercapedine(c.spessore, c.ventilazione, c.emissivita, c.flusso);
        ASSERT_EQ(r.Conduttanza.IsNull(), c.conduttanza.IsNull());
        ASSERT_EQ(r.Resistenza.IsNull(), c.resistenza.IsNull());
        if (!c.conduttanza.IsNull()) {
            EXPECT_DOUBLE_EQ(r.Conduttanza.AsFloat(), c.conduttanza.AsFloat());
        }
        if (!c.resistenza.IsNull()) {
            EXPECT_DOUBLE_EQ(r.Resistenza.AsFloat(), c.resistenza.AsFloat());
        }
        // OK only with a conductance, 0 included.
        EXPECT_EQ(r.Confermabile(), !c.conduttanza.IsNull());
    }
}

TEST(MaterialiRegole, EmissivitaDiPartenza)
{
    EXPECT_DOUBLE_EQ(EmissivitaIniziale(Variant::Null()), 0.9);
    EXPECT_DOUBLE_EQ(EmissivitaIniziale(0.0), 0.9);
    EXPECT_DOUBLE_EQ(EmissivitaIniziale(0.2), 0.2);
}

TEST(MaterialiRegole, ModoTermicoDiUnMaterialeRegistrato)
{
    const Variant N = Variant::Null();
    EXPECT_EQ(ModoTermicoMateriale(N, N, N), TModoTermico::Conduttivita);
    EXPECT_EQ(ModoTermicoMateriale(0.7, N, N), TModoTermico::Conduttivita);
    EXPECT_EQ(ModoTermicoMateriale(N, 5.4, 3.0), TModoTermico::ConduttanzaSpessore);
    EXPECT_EQ(ModoTermicoMateriale(N, N, 3.0), TModoTermico::ConduttanzaSpessore);
    // Both filled: the conductivity wins.
    EXPECT_EQ(ModoTermicoMateriale(0.7, 5.4, 3.0), TModoTermico::Conduttivita);
}

struct MaterialiDataSet : framework::testing::DocsFolder {
    db::TQXConnection c;
    std::unique_ptr<db::TQXQuery> q;
    void SetUp() override
    {
        DocsFolder::SetUp();
        const std::string file = dir + "/m.mdb";
        framework::testing::MakeDatabase(
            file, "CREATE TABLE Materiali (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(50), Categoria INTEGER,"
                  " Lambda DOUBLE, Conduttanza DOUBLE, Spessore DOUBLE, Ventilazione INTEGER, Flusso INTEGER,"
                  " Emissivita DOUBLE);"
                  "INSERT INTO Materiali VALUES (1, 'Laterizio', 13, 0.7, 5.0, 12.0, NULL, NULL, NULL);");
        c.SetConnectionString(db::JetConnectionString(file, ""));
        c.Open();
        q = db::NewSQLQuery(c, "SELECT * FROM Materiali");
        q->Open();
    }
    void TearDown() override
    {
        q.reset();
        c.Close();
        DocsFolder::TearDown();
    }
};

TEST_F(MaterialiDataSet, IlModoConduttivitaSvuotaConduttanzaESpessore)
{
    q->Edit();
    ApplicaModoTermico(*q, TModoTermico::Conduttivita);
    q->Post();
    EXPECT_TRUE(db::LookupValue(c, "SELECT Conduttanza FROM Materiali WHERE ID = 1").IsNull());
    EXPECT_TRUE(db::LookupValue(c, "SELECT Spessore FROM Materiali WHERE ID = 1").IsNull());
    EXPECT_DOUBLE_EQ(db::LookupValue(c, "SELECT Lambda FROM Materiali WHERE ID = 1").AsFloat(), 0.7);
}

TEST_F(MaterialiDataSet, LaCategoriaIntercapediniSvuotaLaConduttivitaSoloInModifica)
{
    q->Edit();
    q->FieldByName("Categoria").SetAsInteger(kCategoriaIntercapedini);
    EXPECT_TRUE(ApplicaCategoria(*q));
    EXPECT_TRUE(q->FieldByName("Lambda").IsNull());
    const TRisultatoIntercapedine r = CalcolaIntercapedine(3.0, viNonVentilata, 0.9, fiDiscendente);
    ScriviIntercapedine(*q, 3.0, viNonVentilata, 0.9, fiDiscendente, r.Conduttanza);
    ApplicaModoTermico(*q, ModoTermicoMateriale(*q));
    q->Post();
    EXPECT_DOUBLE_EQ(db::LookupValue(c, "SELECT Conduttanza FROM Materiali WHERE ID = 1").AsFloat(), 5.006);
    EXPECT_EQ(db::LookupValue(c, "SELECT Flusso FROM Materiali WHERE ID = 1").AsInteger(), fiDiscendente);
    // Browsing: nothing is written.
    q->FieldByName("Categoria");
    EXPECT_FALSE(ApplicaCategoria(*q));
}

} // namespace

namespace {

struct MaterialiDocumento : editor::testing::EdificioProva {};

TEST_F(MaterialiDocumento, LArchivioVedeIMaterialiDelDocumentoConIlLoroID)
{
    doc->Connection.Database().ExecuteNative(
        "INSERT INTO Materiali (Nome, Tipo, Scenario, Lambda, Densita) VALUES ('Laterizio', 49, 0, 0.4, 800);"
        "INSERT INTO Materiali (Nome, Tipo, Scenario, Lambda) VALUES ('Isolante dello scenario', 49, 1, 0.035);");
    const int laterizio = Valore("SELECT ID FROM Materiali WHERE Nome = 'Laterizio'").AsInteger();
    for (bool scenario : {false, true}) {
        auto q = db::NewSQLQuery(doc->Connection, SqlMaterialiDocumento(doc->Connection, scenario));
        q->Open();
        ASSERT_TRUE(q->FindField("ID") && q->FindField("ParentID") && q->FindField("MatID") && q->FindField("Densita"));
        // The root first, then the materials of the mode only.
        EXPECT_EQ(q->FieldByName("ID").AsInteger(), 0);
        EXPECT_TRUE(q->FieldByName("ParentID").IsNull());
        EXPECT_EQ(q->FieldByName("Nome").AsString(), "Materiali");
        EXPECT_EQ(q->Locate("ID", laterizio), !scenario);
        EXPECT_EQ(q->Locate("Nome", "Isolante dello scenario"), scenario);
        if (!scenario) {
            ASSERT_TRUE(q->Locate("ID", laterizio));
            EXPECT_EQ(q->FieldByName("ParentID").AsInteger(), 0);
            EXPECT_EQ(q->FieldByName("Tipo").AsInteger(), 49);
            EXPECT_EQ(q->FieldByName("MatID").AsInteger(), laterizio);
            EXPECT_DOUBLE_EQ(q->FieldByName("Densita").AsFloat(), 800);
        }
    }
}

} // namespace
