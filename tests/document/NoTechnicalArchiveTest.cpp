// The technical archive ships apart from the program: a project document of
// a program that has none still opens, and what needs the archive says so.

#include "CategoryArchiveSupport.h"

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

struct NoTechnicalArchive : DocumentFixture {
    std::unique_ptr<framework::TDocsManager> manager;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc.reset();
        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
        doc = std::make_unique<TDocument>(manager.get());
        doc->SetEngineFactoryOverride(factory);
    }
    void TearDown() override
    {
        doc.reset();
        manager.reset();
        DocumentFixture::TearDown();
    }
};

TEST_F(NoTechnicalArchive, TheDocumentOpensWithItsTreeAndItsChecksWait)
{
    ASSERT_EQ(manager->GetArchiveData(), nullptr);
    ASSERT_NO_THROW(doc->NewDocument());
    EXPECT_GT(db::LookupValue(doc->Connection, "SELECT COUNT(*) FROM Tree").AsInteger(), 40);
    try {
        doc->UpdateClimateData();
        FAIL() << "the climate cache needs the archive";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), kNoTechnicalArchive);
    }

    framework::testing::MakeDatabase(dir + "/comuni.db",
                                     "CREATE TABLE Comuni (ID INTEGER, Nome TEXT, Provincia TEXT, Prov1 TEXT,"
                                     " ZonaVento INTEGER, Zona TEXT);"
                                     "INSERT INTO Comuni VALUES (1, 'Pavia', 'Pavia', 'PV', 3, 'E');");
    db::TQXConnection comuniDb;
    comuniDb.SetConnectionString("Data Source=" + dir + "/comuni.db");
    comuniDb.Open();
    db::TQXDataSet comuni;
    comuni.SetConnection(&comuniDb);
    comuni.SetCommandText("SELECT * FROM Comuni");
    comuni.Open();
    doc->DatiGenerali.Edit();
    try {
        doc->AssignComune(comuni);
        FAIL() << "the wind speeds are a table of the archive";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), kNoTechnicalArchive);
    }
    doc->DatiGenerali.Cancel();
}

} // namespace
