// A project calculated with nothing but the files the program ships: the
// technical archive, the municipalities of the climatic-data archive and
// the climate-station file. The site is chosen from the municipalities as
// the general-data page does; the reference rows only licensed standards
// hold are missing, and the calculation says which.

#include "TestPaths.h"
#include "ShippedFiles.h"

#include "editor/EdificioCalcolo.h"
#include "editor/EdificioProva.h"
#include "engine/core/Errors.h"
#include "lib/db/GenUtilsData.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

namespace fs = std::filesystem;

// The building of the editor's test, in a program folder of shipped files only.
struct CalcoloSito : editor::testing::EdificioProva {
    document::TComuneLookup previousLookup;
    std::vector<std::string> avvisi;
    document::TDocumentMessageHandler previousHandler;

    void SetUp() override
    {
        DocsFolder::SetUp();
        fs::copy_file(framework::testing::BuildDataFolder() + "/Data.mdb", app + "/Data.mdb");
        fs::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/DatiClimatici.xml", app + "/DatiClimatici.xml");
        engine::SetDataFolder(app);
        previousLookup = document::SetUpgradeComuneLookup(nullptr);
        RegisterArchiveData();
        previousHandler = document::SetDocumentMessageHandler(
            [this](document::TDocumentMessageKind, const std::string &text) { avvisi.push_back(text); });

        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
        doc = std::make_unique<document::TDocument>(manager.get());
        doc->NewDocument();
        Costruisci(editor::testing::kData2016);
    }
    void TearDown() override
    {
        document::SetDocumentMessageHandler(previousHandler);
        document::SetUpgradeComuneLookup(previousLookup);
        EdificioProva::TearDown();
    }

    // The municipality taken from the climatic-data archive's list.
    void ScegliComune(const std::string &nome)
    {
        framework::TArchiveDatiClimatici *archivio = manager->GetBaseArchiveDatiClimatici();
        ASSERT_NE(archivio, nullptr);
        ASSERT_TRUE(archivio->Comuni.Locate("Tipo;Nome", Variant::Array({Variant(25), Variant(nome)}))) << nome;
        doc->DatiGenerali.Edit();
        doc->AssignComune(archivio->Comuni);
        doc->DatiGenerali.Post();
    }
    std::vector<Variant> Generali()
    {
        std::vector<Variant> r;
        for (const char *campo : {"Comune", "Provincia", "Prov1", "Zona", "GradiGiorno", "GiorniRisc", "VelVento"})
            r.push_back(doc->DatiGenerali.FieldByName(campo).Value());
        return r;
    }
    bool Errore(const engine::IUNIEnginePtr &motore, int32_t codice)
    {
        for (int i = 0; i < motore->GetErrors()->GetCount(); ++i)
            if (motore->GetErrors()->GetItem(i)->GetCode() == codice) return true;
        return false;
    }
};

TEST_F(CalcoloSito, AShippedProvinceCalculatesToTheEndAndListsTheMissingReferenceRows)
{
    // The site data the municipalities' list leaves empty come from the
    // province's climate-station record; the design temperatures are the
    // capital's own.
    const struct {
        const char *Comune, *Provincia, *Zona;
        int GradiGiorno, GiorniRisc;
        int ZonaVento, ZonaGeo, DirezVento;
        double VelVento, TempEsterna, TempEsternaEstiva;
    } casi[] = {{"Agrigento", "AG", "B", 729, 121, 3, 4, 4, 4.5, 3, 33},
                {"Alessandria", "AL", "E", 2559, 183, 1, 1, 8, 1.2, -8, 30.5}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Comune);
        avvisi.clear();
        ASSERT_NO_FATAL_FAILURE(ScegliComune(c.Comune));
        const db::TDataSet &g = doc->DatiGenerali;
        EXPECT_EQ(g.FieldByName("Prov1").AsString(), c.Provincia);
        EXPECT_EQ(g.FieldByName("Zona").AsString(), c.Zona);
        EXPECT_EQ(g.FieldByName("GradiGiorno").AsInteger(), c.GradiGiorno);
        EXPECT_EQ(g.FieldByName("GiorniRisc").AsInteger(), c.GiorniRisc);
        EXPECT_EQ(g.FieldByName("ZonaVento").AsInteger(), c.ZonaVento);
        EXPECT_EQ(g.FieldByName("ZonaGeo").AsInteger(), c.ZonaGeo);
        EXPECT_EQ(g.FieldByName("DirezVento").AsInteger(), c.DirezVento);
        EXPECT_DOUBLE_EQ(g.FieldByName("TempEsterna").AsFloat(), c.TempEsterna);
        EXPECT_DOUBLE_EQ(g.FieldByName("TempEsternaEstiva").AsFloat(), c.TempEsternaEstiva);
        // The site in its province's own wind zone takes the province's speed.
        EXPECT_DOUBLE_EQ(g.FieldByName("VelVento").AsFloat(), c.VelVento);
        EXPECT_EQ(std::count_if(avvisi.begin(), avvisi.end(),
                                [](const std::string &a) { return a.find("vento") != std::string::npos; }),
                  0)
            << ::testing::PrintToString(avvisi);

        try {
            editor::EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        EXPECT_TRUE(fs::exists(doc->GetCalcFileName(document::rfCalcolo)));
        const engine::IUNIEnginePtr motore = doc->GetEngine();
        ASSERT_NE(motore, nullptr);
        EXPECT_DOUBLE_EQ(motore->GetVelocitaVento(), c.VelVento);
        // At the capital's own altitude the temperatures need no correction:
        // the gradient that is not shipped changes nothing.
        EXPECT_FALSE(Errore(motore, engine::kErroreZonaGeograficaMancante));
        EXPECT_FALSE(Errore(motore, engine::kErroreProvinciaMancante));
        // A site 200 m higher: its temperatures could not be corrected.
        EdificioProva::Generali({{"Altitudine", g.FieldByName("Altitudine").AsFloat() + 200}});
        try {
            editor::EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        EXPECT_TRUE(Errore(doc->GetEngine(), engine::kErroreZonaGeograficaMancante));
    }
}

TEST_F(CalcoloSito, AnotherMunicipalityOfTheProvinceTakesItsZonesButTypesItsDesignTemperatures)
{
    EdificioProva::Generali({{"TempEsterna", Variant::Null()}, {"TempEsternaEstiva", Variant::Null()}});
    ASSERT_NO_FATAL_FAILURE(ScegliComune("Carrega Ligure"));
    const db::TDataSet &g = doc->DatiGenerali;
    EXPECT_EQ(g.FieldByName("ZonaVento").AsInteger(), 1);
    EXPECT_EQ(g.FieldByName("ZonaGeo").AsInteger(), 1);
    EXPECT_EQ(g.FieldByName("DirezVento").AsInteger(), 8);
    EXPECT_DOUBLE_EQ(g.FieldByName("VelVento").AsFloat(), 1.2);
    // Alessandria's design temperatures are not those of a village in the hills.
    EXPECT_TRUE(g.FieldByName("TempEsterna").IsNull());
    EXPECT_TRUE(g.FieldByName("TempEsternaEstiva").IsNull());
    // A value the municipality holds is kept.
    framework::TArchiveDatiClimatici *archivio = manager->GetBaseArchiveDatiClimatici();
    db::ExecSQLParams(archivio->Connection, "UPDATE Comuni SET ZonaVento = 2 WHERE Nome = 'Carrega Ligure'");
    db::RequeryDataSet(archivio->Comuni);
    ASSERT_NO_FATAL_FAILURE(ScegliComune("Carrega Ligure"));
    EXPECT_EQ(g.FieldByName("ZonaVento").AsInteger(), 2);
}

TEST_F(CalcoloSito, AProvinceWhoseClimateIsNotShippedStopsTheCalculationNamingTheData)
{
    ASSERT_NO_FATAL_FAILURE(ScegliComune("Milano"));
    const std::vector<Variant> prima = Generali();
    try {
        editor::EseguiCalcolo(*doc);
        ADD_FAILURE() << "Milan's climate does not ship";
    } catch (const EWarning &e) {
        EXPECT_NE(e.Message().find("Dati mancanti nella tabella Province dell'archivio dei dati tecnici (provincia MI"),
                  std::string::npos)
            << e.Message();
    }
    EXPECT_EQ(Generali(), prima);
    EXPECT_FALSE(doc->HasEngine());
    for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(fs::exists(doc->GetCalcFileName(i))) << i;
}

TEST_F(CalcoloSito, AMergedMunicipalityAsksForItsZoneAndDegreeDays)
{
    // Mappano was made after the law's table: the list has no values for it.
    ASSERT_NO_FATAL_FAILURE(ScegliComune("Mappano"));
    EXPECT_TRUE(doc->DatiGenerali.FieldByName("Zona").IsNull());
    EXPECT_TRUE(doc->DatiGenerali.FieldByName("GradiGiorno").IsNull());
    EXPECT_TRUE(doc->DatiGenerali.FieldByName("GiorniRisc").IsNull());
    try {
        editor::EseguiCalcolo(*doc);
        ADD_FAILURE() << "no zone to calculate with";
    } catch (const EWarning &e) {
        EXPECT_NE(e.Message().find(editor::kZonaClimaticaMancante), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(doc->HasEngine());
}

} // namespace
