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
    const struct {
        const char *Comune, *Provincia, *Zona;
        int GradiGiorno, GiorniRisc;
    } casi[] = {{"Agrigento", "AG", "B", 729, 121}, {"Alessandria", "AL", "E", 2559, 183}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Comune);
        avvisi.clear();
        ASSERT_NO_FATAL_FAILURE(ScegliComune(c.Comune));
        EXPECT_EQ(doc->DatiGenerali.FieldByName("Prov1").AsString(), c.Provincia);
        EXPECT_EQ(doc->DatiGenerali.FieldByName("Zona").AsString(), c.Zona);
        EXPECT_EQ(doc->DatiGenerali.FieldByName("GradiGiorno").AsInteger(), c.GradiGiorno);
        EXPECT_EQ(doc->DatiGenerali.FieldByName("GiorniRisc").AsInteger(), c.GiorniRisc);
        // The wind correction is a licensed table: the default speed is told,
        // in words that name no table.
        EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("VelVento").AsFloat(), 4);
        EXPECT_EQ(std::count_if(avvisi.begin(), avvisi.end(),
                                [](const std::string &a) {
                                    return a.find("L'archivio dei dati climatici non riporta la zona vento di ") !=
                                               std::string::npos &&
                                           a.find("CorrVento") == std::string::npos;
                                }),
                  1)
            << ::testing::PrintToString(avvisi);

        try {
            editor::EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        EXPECT_TRUE(fs::exists(doc->GetCalcFileName(document::rfCalcolo)));
        const engine::IUNIEnginePtr motore = doc->GetEngine();
        ASSERT_NE(motore, nullptr);
        // The province's temperatures were not corrected for the site's
        // altitude: its geographic zone's gradient is not shipped.
        EXPECT_TRUE(Errore(motore, engine::kErroreZonaGeograficaMancante));
        EXPECT_FALSE(Errore(motore, engine::kErroreProvinciaMancante));
    }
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
