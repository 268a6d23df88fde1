// The reference data that ship, read back as the calculation reads them, and
// a province that only an administrator supplies, through the documented
// tool alone: its climate in one CSV file, then a project calculated there.

#include "TestPaths.h"

#include "editor/EdificioCalcolo.h"
#include "editor/EdificioProva.h"
#include "archives/dmArchiveData.h"
#include "engine/core/Clima.h"
#include "engine/core/Errors.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/SqliteDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace kelvo;

namespace {

namespace fs = std::filesystem;

const char *const kMesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

// The test flat in a data folder of shipped files only.
struct DatiForniti : editor::testing::EdificioProva {
    document::TComuneLookup previousLookup;
    document::TDocumentMessageHandler previousHandler;

    void SetUp() override
    {
        DocsFolder::SetUp();
        fs::copy_file(framework::testing::BuildDataFolder() + "/Data.mdb", app + "/Data.mdb");
        fs::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/DatiClimatici.xml", app + "/DatiClimatici.xml");
        engine::SetDataFolder(app);
        previousLookup = document::SetUpgradeComuneLookup(nullptr);
        archives::RegisterArchiveData();
        previousHandler = document::SetDocumentMessageHandler([](document::TDocumentMessageKind, const std::string &) {});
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
    bool Errore(const engine::IUNIEnginePtr &motore, int32_t codice)
    {
        for (int i = 0; i < motore->GetErrors()->GetCount(); ++i)
            if (motore->GetErrors()->GetItem(i)->GetCode() == codice) return true;
        return false;
    }
    void Calcola()
    {
        try {
            editor::EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        ASSERT_TRUE(doc->HasEngine());
        EXPECT_TRUE(fs::exists(doc->GetCalcFileName(document::rfCalcolo)));
        EXPECT_FALSE(Errore(doc->GetEngine(), engine::kErroreProvinciaMancante));
    }
    std::string Strumento(const std::string &argomenti)
    {
        const std::string uscita = dir + "/uscita.txt";
        const int rc = std::system(("\"" KELVO_DATI_TOOL "\" " + argomenti + " >\"" + uscita + "\" 2>&1").c_str());
        std::ifstream in(uscita);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(rc, 0) << s.str();
        return s.str();
    }
};

// Every field of the two shipped records: the climate-station file and the
// Province row of the technical archive give the same values, exactly.
TEST_F(DatiForniti, TheTwoShippedClimateRecordsReadBackExactlyFromBothFiles)
{
    const auto stazioni = engine::TUNIDatiClimatici::Create(app + "/DatiClimatici.xml");
    db::SqliteDatabase archivio;
    archivio.Open(app + "/Data.mdb", true, false);
    for (const char *sigla : {"AG", "AL"}) {
        SCOPED_TRACE(sigla);
        const engine::IUNIDatiClimaticiItemPtr r = stazioni->GetBySigla(sigla);
        const db::ResultSet q = archivio.Query("SELECT * FROM Province WHERE ID = ?", {Variant(sigla)});
        ASSERT_EQ(q.rows.size(), 1u);
        auto campo = [&](const std::string &nome) {
            for (size_t i = 0; i < q.columns.size(); ++i)
                if (q.columns[i].name == nome) return q.rows[0][i];
            ADD_FAILURE() << nome;
            return Variant();
        };
        engine::TIrradiazioni h;
        engine::StrToIrradiazioni(campo("Irradiazione").AsString(), h);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(campo(std::string("Temp") + kMesi[m - 1]).AsFloat(), r->GetTe()->GetValue(m)) << m;
            EXPECT_EQ(campo(std::string("DT") + kMesi[m - 1]).AsFloat(), r->GetDeltaT()->GetValue(m)) << m;
            EXPECT_EQ(h[m], r->GetIrradiazioni()->GetHb()->GetValue(m)) << m;
            EXPECT_EQ(h[12 + m], r->GetIrradiazioni()->GetHd()->GetValue(m)) << m;
        }
        EXPECT_EQ(campo("Altitudine").AsInteger(), r->GetAltitudine());
        EXPECT_EQ(campo("ZonaA").AsInteger(), r->GetZonaA() ? 1 : 0);
        EXPECT_DOUBLE_EQ(campo("Latitudine").AsFloat(), r->GetLatitudine()->GetDecimale());
        EXPECT_EQ(campo("ZonaVento").AsInteger(), int(r->GetVento()->GetZona()));
        EXPECT_EQ(campo("VelVento").AsFloat(), r->GetVento()->GetVelocita());
        ASSERT_FALSE(campo("EscursioneTempEstivaGiorn").IsNull());
        EXPECT_EQ(campo("EscursioneTempEstivaGiorn").AsFloat(), r->GetDeltaTmax());
    }
}

TEST_F(DatiForniti, AZoneFProjectHasTheEnginesSeasonAndCalculatesToTheEnd)
{
    // Carrega Ligure (AL): zone F, 3287 degree days.
    framework::TArchiveDatiClimatici *comuni = manager->GetBaseArchiveDatiClimatici();
    ASSERT_NE(comuni, nullptr);
    ASSERT_TRUE(comuni->Comuni.Locate("Tipo;Nome", Variant::Array({Variant(25), Variant("Carrega Ligure")})));
    doc->DatiGenerali.Edit();
    doc->AssignComune(comuni->Comuni);
    doc->DatiGenerali.Post();
    EXPECT_EQ(doc->DatiGenerali.FieldByName("Zona").AsString(), "F");
    // 5 October to 22 April.
    EXPECT_EQ(doc->DatiGenerali.FieldByName("GiorniRisc").AsInteger(), 27 + 30 + 31 + 31 + 28 + 31 + 22);
    ASSERT_NO_FATAL_FAILURE(Calcola());
}

// The municipality of a made-up province: Alessandria's climate 1 degree warmer.
TEST_F(DatiForniti, AProvinceSuppliedThroughTheToolCalculates)
{
    const std::string csv = dir + "/csv";
    fs::create_directories(csv);
    {
        std::ofstream f(csv + "/Province.csv");
        std::string testa = "Sigla;Nome;Altitudine;LatG;LatM;LonG;LonM;ZonaGeografica;ZonaA", riga =
            "ZZ;Prova;95;44;54;8;36;1;1";
        const double te[] = {0, 2.8, 8.1, 13.1, 17.3, 22, 24.7, 23.6, 19.9, 13.1, 6.9, 1.9};
        const double dt[] = {5.6, 7.3, 9.2, 9.9, 10.1, 10.7, 11.2, 10.9, 9.7, 7.7, 5.4, 4.8};
        const char *hb[] = {"2.31", "4", "6.54", "9.1", "10.59", "12.09", "14.9", "11.01", "7.8", "4.5", "2.6", "2.08"};
        const char *hd[] = {"2.43", "3.5", "5.11", "6.7", "7.89", "8.38", "7.7", "7.01", "5.6", "4", "2.7", "2.1"};
        const int pve[] = {509, 594, 792, 1091, 1402, 1862, 2023, 1964, 1737, 1205, 863, 600};
        auto n = [](double v) {
            std::ostringstream s;
            s << v;
            return s.str();
        };
        for (int m = 1; m <= 12; ++m) testa += ";Te" + std::to_string(m), riga += ";" + n(te[m - 1] + 1);
        testa += ";Tmin;Tmax;DeltaTmax", riga += ";-7;31.5;11";
        for (int m = 1; m <= 12; ++m) testa += ";DeltaT" + std::to_string(m), riga += ";" + n(dt[m - 1]);
        for (int m = 1; m <= 12; ++m) testa += ";Hb" + std::to_string(m), riga += std::string(";") + hb[m - 1];
        for (int m = 1; m <= 12; ++m) testa += ";Hd" + std::to_string(m), riga += std::string(";") + hd[m - 1];
        testa += ";ZonaVento;VelVento;DirezioneVento", riga += ";1;1.2;SE";
        for (int m = 1; m <= 12; ++m) testa += ";Pve" + std::to_string(m), riga += ";" + std::to_string(pve[m - 1]);
        f << testa << "\n" << riga << "\n";
    }
    Strumento("importa \"" + csv + "\" \"" + app + "\"");

    // The climate file keeps the shipped records and gains the new one.
    const auto stazioni = engine::TUNIDatiClimatici::Create(app + "/DatiClimatici.xml");
    EXPECT_NE(stazioni->FindBySigla("AG"), nullptr);
    ASSERT_NE(stazioni->FindBySigla("ZZ"), nullptr);
    EXPECT_EQ(stazioni->FindBySigla("ZZ")->GetTe()->GetValue(1), 1.0);
    EXPECT_EQ(stazioni->FindBySigla("ZZ")->GetIrradiazioni()->GetHb()->GetValue(5), 10.59);
    // The tool reads the archive with the program's text comparison.
    EXPECT_EQ(Strumento("sql \"" + app + "/Data.mdb\" \"SELECT Provincia FROM Province WHERE ID = 'zz'\""),
              "Prova\n");

    // As after the program starts again: the archives opened before the
    // import are not the files it wrote.
    doc.reset();
    manager = std::make_unique<framework::TDocsManager>();
    manager->SetWorkArea(dir + "/area");
    doc = std::make_unique<document::TDocument>(manager.get());
    doc->NewDocument();
    Costruisci(editor::testing::kData2016);
    Generali({{"Comune", "Prova"}, {"Provincia", "ZZ"}, {"Prov1", "ZZ"}, {"Prov2", "ZZ"}, {"Altitudine", 95.0},
              {"Latitudine", 44.9}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
}

} // namespace
