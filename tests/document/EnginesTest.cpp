// The engines kept with a document: lazy loading from the result files, the
// class of each calculation method, the linked engines and load failures.

#include "DocumentTestSupport.h"

#include "engine/root/Main.h"
#include "engine/rules/MainLombardia.h"
#include "lib/db/GenUtilsDB.h"

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

struct EnginesTest : DocumentFixture {
    std::shared_ptr<TFakeEngine> Fake(const IUNIEnginePtr &e) { return std::dynamic_pointer_cast<TFakeEngine>(e); }
    std::string FileOf(const IUNIEnginePtr &e) { return tfs::path(Fake(e)->LoadedFrom).filename().string(); }
};

TEST_F(EnginesTest, WithoutResultsThereIsNoEngineOnAnyCall)
{
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(doc->GetEngine(), nullptr);
        EXPECT_FALSE(doc->HasEngine());
    }
    EXPECT_EQ(doc->GetEngineRef(), nullptr);
    EXPECT_EQ(doc->GetContEngine(), nullptr);
    EXPECT_EQ(factory->Created, 0);
    EXPECT_TRUE(messages.empty());
    // Results written later are found by the next call.
    PutResult(rfCalcolo);
    EXPECT_NE(doc->GetEngine(), nullptr);
    EXPECT_TRUE(doc->HasEngine());
}

TEST_F(EnginesTest, TheEngineClassFollowsTheCalculationMethod)
{
    const struct {
        int metodo;
        TEngineClass engineClass;
    } cases[] = {
        {0, TEngineClass::UNIEngine},     {1, TEngineClass::UNIEngine},      {2, TEngineClass::Lombardia},
        {3, TEngineClass::EmiliaRomagna}, {4, TEngineClass::Piemonte},       {5, TEngineClass::Liguria},
        {6, TEngineClass::Trento},        {7, TEngineClass::Roma},           {8, TEngineClass::UNIEngine},
        {9, TEngineClass::UNIEngine},     {10, TEngineClass::ValledAosta},   {11, TEngineClass::UNIEngine},
    };
    PutResult(rfCalcolo);
    for (const auto &c : cases) {
        StoreGeneral("MetodoCalcolo", c.metodo);
        EXPECT_EQ(doc->GetEngineClass(), c.engineClass) << c.metodo;
        doc->SetEngine(TEngineSlot::Main, nullptr);
        ASSERT_NE(doc->GetEngine(), nullptr);
        EXPECT_EQ(Fake(doc->GetEngine())->Class, c.engineClass) << c.metodo;
    }
    EXPECT_EQ(EngineClassName(TEngineClass::ValledAosta), "TUNIEngineValledAosta");
}

TEST_F(EnginesTest, TheMainEngineIsReadOnceWithItsLinkedEngines)
{
    PutAllResults();
    StoreGeneral("DataApplicazione", Variant::FromDateTime(42370));  // before both obligation dates
    IUNIEnginePtr main = doc->GetEngine();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(doc->GetEngine(), main);
    EXPECT_EQ(FileOf(main), "calcolo.xml");
    auto &links = Fake(main)->Links;
    EXPECT_EQ(FileOf(links[TEngineLink::EdificioRiferimento]), "calcoloRef.xml");
    EXPECT_EQ(FileOf(links[TEngineLink::EdificioRiferimentoNZEB]), "calcoloNZEB.xml");
    EXPECT_EQ(FileOf(links[TEngineLink::EdificioRiferimentoAPE]), "calcoloRefAPE.xml");
    EXPECT_EQ(FileOf(links[TEngineLink::EngineDiagnosi]), "calcoloDiagnosi.xml");
    EXPECT_EQ(links[TEngineLink::EdificioRiferimento], doc->GetEngineRef());
    EXPECT_EQ(factory->Loaded.size(), 5u);
}

TEST_F(EnginesTest, MissingLinkedEnginesAreLinkedAsNone)
{
    PutResult(rfCalcolo);
    IUNIEnginePtr main = doc->GetEngine();
    ASSERT_NE(main, nullptr);
    auto &links = Fake(main)->Links;
    ASSERT_EQ(links.size(), 4u);
    for (const auto &[link, engine] : links) EXPECT_EQ(engine, nullptr);
}

TEST_F(EnginesTest, WhereTheNZEBObligationAppliesTheReferenceEngineServesBoth)
{
    struct Case {
        const char *what;
        double data;
        bool pubblico, usoPubblico;
        bool same;
    } cases[] = {
        {"private, after its date", 43466, false, false, true},
        {"private, before its date", 43200, false, false, false},
        {"public owner, after the public date", 43200, true, false, true},
        {"public use, after the public date", 43200, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        doc->ResetCalculation();
        PutResult(rfCalcoloRef);
        PutResult(rfCalcoloNZEB);
        StoreGeneral("DataApplicazione", Variant::FromDateTime(c.data));
        StoreGeneral("Pubblico", c.pubblico);
        StoreGeneral("UsoPubblico", c.usoPubblico);
        factory->Loaded.clear();
        // Asked first, before the reference engine was ever read.
        IUNIEnginePtr nzeb = doc->GetEngineNZEB();
        ASSERT_NE(nzeb, nullptr);
        EXPECT_EQ(nzeb == doc->GetEngineRef(), c.same);
        const bool readNZEB =
            std::find(factory->Loaded.begin(), factory->Loaded.end(), "calcoloNZEB.xml") != factory->Loaded.end();
        EXPECT_EQ(readNZEB, !c.same);
    }
}

TEST_F(EnginesTest, AnUnreadableResultFileIsReportedOnceAndLeavesNoEngine)
{
    PutResult(rfCalcolo, "corrupt");
    EXPECT_EQ(doc->GetEngine(), nullptr);
    EXPECT_FALSE(doc->HasEngine());
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(messages[0].second.find("calcolo.xml"), std::string::npos) << messages[0].second;
    EXPECT_NE(messages[0].second.find("Il caricamento del motore di calcolo è fallito"), std::string::npos);
    EXPECT_EQ(doc->GetEngine(), nullptr);
    EXPECT_EQ(Warnings(), 1);
    // Once repaired it loads.
    PutResult(rfCalcolo);
    EXPECT_NE(doc->GetEngine(), nullptr);
}

TEST_F(EnginesTest, AnUnreadableLinkedEngineIsReportedAndTheMainEngineStays)
{
    PutResult(rfCalcolo);
    PutResult(rfCalcoloRefAPE, "corrupt");
    IUNIEnginePtr main = doc->GetEngine();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Fake(main)->Links[TEngineLink::EdificioRiferimentoAPE], nullptr);
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(messages[0].second.find("calcoloRefAPE.xml"), std::string::npos);
}

TEST_F(EnginesTest, AFailedLinkEmptiesTheMainSlotAndKeepsTheEnginesAlreadyRead)
{
    PutResult(rfCalcolo);
    PutResult(rfCalcoloRef);
    factory->FailLinking = true;
    EXPECT_EQ(doc->GetEngine(), nullptr);
    EXPECT_EQ(Warnings(), 1);
    factory->Loaded.clear();
    EXPECT_NE(doc->GetEngineRef(), nullptr);
    EXPECT_TRUE(factory->Loaded.empty());
}

TEST_F(EnginesTest, OpeningTheDocumentLoadsItsEngines)
{
    PutResult(rfCalcolo);
    framework::testing::PutFile(doc->GetContabilizzazioneFileName(), "<contabilizzazione/>");
    doc->OpenDatabase(doc->WorkFileName());
    EXPECT_TRUE(doc->HasEngine());
    EXPECT_TRUE(doc->HasContEngine());
    EXPECT_TRUE(doc->ResetContabilizzazione());
    EXPECT_FALSE(doc->HasContEngine());
    EXPECT_FALSE(doc->HasContabilizzazioneResults());
}

TEST_F(EnginesTest, OpeningWithAnUnreadableEngineStillOpensAndTellsWhenTheEngineIsAskedFor)
{
    PutResult(rfCalcolo, "corrupt");
    EXPECT_NO_THROW(doc->OpenDatabase(doc->WorkFileName()));
    EXPECT_TRUE(doc->DatiGenerali.Active());
    EXPECT_EQ(Warnings(), 0);
    EXPECT_EQ(doc->GetEngine(), nullptr);
    EXPECT_FALSE(doc->HasEngine());
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(messages[0].second.find("calcolo.xml"), std::string::npos) << messages[0].second;
    EXPECT_NE(messages[0].second.find("Il caricamento del motore di calcolo è fallito"), std::string::npos);
    EXPECT_EQ(doc->GetEngine(), nullptr);
    EXPECT_EQ(Warnings(), 1);
}

// Opening leaves the result files unread; whichever engine is asked for
// first, all of them are read and linked as opening used to read them.
TEST_F(EnginesTest, OpenedResultsAreReadWhenFirstAskedForWithTheirLinks)
{
    const struct {
        const char *getter;
        IUNIEnginePtr (TDocument::*get)();
        const char *file;
    } cases[] = {
        {"GetEngine", &TDocument::GetEngine, "calcolo.xml"},
        {"GetEngineRef", &TDocument::GetEngineRef, "calcoloRef.xml"},
        {"GetEngineNZEB", &TDocument::GetEngineNZEB, "calcoloNZEB.xml"},
        {"GetEngineRefAPE", &TDocument::GetEngineRefAPE, "calcoloRefAPE.xml"},
        {"GetEngineDiagnosi", &TDocument::GetEngineDiagnosi, "calcoloDiagnosi.xml"},
    };
    PutAllResults();
    StoreGeneral("DataApplicazione", Variant::FromDateTime(42370));  // before both obligation dates
    for (const auto &c : cases) {
        SCOPED_TRACE(c.getter);
        doc->ResetCalculation();
        PutAllResults();
        doc->OpenDatabase(doc->WorkFileName());
        factory->Loaded.clear();
        EXPECT_TRUE(doc->HasEngine());
        EXPECT_TRUE(factory->Loaded.empty());
        const IUNIEnginePtr asked = (doc.get()->*c.get)();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(FileOf(asked), c.file);
        EXPECT_EQ(factory->Loaded.size(), 5u);
        const IUNIEnginePtr main = doc->GetEngine();
        ASSERT_NE(main, nullptr);
        auto &links = Fake(main)->Links;
        EXPECT_EQ(links[TEngineLink::EdificioRiferimento], doc->GetEngineRef());
        EXPECT_EQ(links[TEngineLink::EdificioRiferimentoNZEB], doc->GetEngineNZEB());
        EXPECT_EQ(links[TEngineLink::EdificioRiferimentoAPE], doc->GetEngineRefAPE());
        EXPECT_EQ(links[TEngineLink::EngineDiagnosi], doc->GetEngineDiagnosi());
        EXPECT_EQ((doc.get()->*c.get)(), asked);
        EXPECT_EQ(factory->Loaded.size(), 5u);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(EnginesTest, AResultFileRemovedAfterOpeningIsMissedOnlyWhenAskedFor)
{
    PutAllResults();
    doc->OpenDatabase(doc->WorkFileName());
    tfs::remove(ResultFile(rfCalcoloRefAPE));
    EXPECT_TRUE(messages.empty());
    const IUNIEnginePtr main = doc->GetEngine();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Fake(main)->Links[TEngineLink::EdificioRiferimentoAPE], nullptr);
    EXPECT_NE(Fake(main)->Links[TEngineLink::EdificioRiferimento], nullptr);
    // Without its main file there are no results to wait for.
    doc->SetEngine(TEngineSlot::Main, nullptr);
    doc->OpenDatabase(doc->WorkFileName());
    tfs::remove(ResultFile(rfCalcolo));
    EXPECT_FALSE(doc->HasEngine());
    EXPECT_EQ(doc->GetEngine(), nullptr);
}

// The loader and the calculation store their own engines: the opened
// document's results are never read for them.
TEST_F(EnginesTest, EnginesStoredAfterOpeningReplaceTheUnreadResults)
{
    PutAllResults();
    StoreGeneral("DataApplicazione", Variant::FromDateTime(42370));
    doc->OpenDatabase(doc->WorkFileName());
    factory->Loaded.clear();
    const IUNIEnginePtr main = std::make_shared<TFakeEngine>(TEngineClass::UNIEngine);
    doc->SetEngine(TEngineSlot::Main, main);
    EXPECT_EQ(doc->GetEngine(), main);
    for (TEngineSlot s : {TEngineSlot::Ref, TEngineSlot::NZEB, TEngineSlot::RefAPE, TEngineSlot::Diagnosi}) {
        const IUNIEnginePtr own = std::make_shared<TFakeEngine>(TEngineClass::UNIEngine);
        doc->SetEngine(s, own);
    }
    EXPECT_NE(doc->GetEngineRef(), nullptr);
    EXPECT_NE(doc->GetEngineNZEB(), nullptr);
    EXPECT_NE(doc->GetEngineRefAPE(), nullptr);
    EXPECT_NE(doc->GetEngineDiagnosi(), nullptr);
    EXPECT_EQ(doc->GetEngine(), main);
    EXPECT_TRUE(factory->Loaded.empty()) << factory->Loaded.front();
    // A failed calculation empties the slots: nothing of the old results
    // comes back in their place either.
    doc->OpenDatabase(doc->WorkFileName());
    doc->EmptyBuildingSlots();
    EXPECT_FALSE(doc->HasEngine());
    EXPECT_TRUE(factory->Loaded.empty());
}

TEST_F(EnginesTest, ANewEngineCarriesTheRuleDateAndMethodAndIsNotCached)
{
    StoreGeneral("DataApplicazione", Variant::FromDateTime(42300.75));
    StoreGeneral("MetodoCalcolo", 8);
    IUNIEnginePtr engine = doc->NewEngine();
    EXPECT_EQ(Fake(engine)->DataApplicazione, 42300);
    EXPECT_EQ(Fake(engine)->Modo, 8);
    EXPECT_EQ(Fake(engine)->Class, TEngineClass::UNIEngine);
    EXPECT_FALSE(doc->HasEngine());
}

TEST_F(EnginesTest, StoredEnginesAreAnsweredWithoutReading)
{
    IUNIEnginePtr engine = std::make_shared<TFakeEngine>(TEngineClass::UNIEngine);
    doc->SetEngine(TEngineSlot::Main, engine);
    EXPECT_TRUE(doc->HasEngine());
    EXPECT_EQ(doc->GetEngine(), engine);
    EXPECT_TRUE(factory->Loaded.empty());
}

TEST_F(EnginesTest, ResultFileNames)
{
    const char *names[] = {"calcolo.xml",         "calcoloRef.xml", "calcoloRefAPE.xml",  "calcoloNZEB.xml",
                           "calcoloDiagnosi.xml", "scenari.xml",    "scenariDiagnosi.xml"};
    const std::string folder = framework::AttachmentsFolder(doc->WorkFileName());
    for (int i = 0; i < kResultFileCount; ++i) {
        EXPECT_EQ(doc->GetCalcFileName(i), folder + names[i]);
        EXPECT_EQ(TDocument::GetResultFileName("/tmp/x/lavoro.mdb", i), "/tmp/x/lavoro/" + std::string(names[i]));
    }
    EXPECT_EQ(doc->GetContabilizzazioneFileName(), folder + "contabilizzazione.xml");
}

TEST_F(EnginesTest, OldAuditScenarioResultsAreRewrittenOnce)
{
    const std::string file = ResultFile(rfScenariDiagnosi);
    PutResult(rfScenariDiagnosi, "<?xml version=\"1.0\"?><ScenariDiagnosi><Voce nome=\"ScenariDiagnosi\"/></ScenariDiagnosi>");
    TDocument::FixScenariDiagnosiFile(doc->WorkFileName());
    const std::string fixed = framework::testing::FileBytes(file);
    EXPECT_EQ(fixed.find("ScenariDiagnosi"), std::string::npos) << fixed;
    EXPECT_NE(fixed.find("<scenari><Voce nome=\"scenari\"/></scenari>"), std::string::npos) << fixed;
    const auto stamp = tfs::last_write_time(file);
    TDocument::FixScenariDiagnosiFile(doc->WorkFileName());
    EXPECT_EQ(tfs::last_write_time(file), stamp);
    EXPECT_EQ(framework::testing::FileBytes(file), fixed);
    tfs::remove(file);
    EXPECT_NO_THROW(TDocument::FixScenariDiagnosiFile(doc->WorkFileName()));
}

// --- the program's own engines ----------------------------------------------------------

TEST_F(EnginesTest, TheProgramsEnginesAreRootEngines)
{
    doc->SetEngineFactoryOverride(nullptr);
    StoreGeneral("DataApplicazione", Variant::FromDateTime(42400));
    StoreGeneral("MetodoCalcolo", 0);
    IUNIEnginePtr engine = doc->NewEngine();
    ASSERT_NE(std::dynamic_pointer_cast<engine::TUNIEngine>(engine), nullptr);
    EXPECT_EQ(engine->GetDataApplicazione(), 42400);
    EXPECT_EQ(engine->GetModo(), engine::TUNIModo::ueModoNazionale);

    // Saved beside the document, read back with its reference engine linked.
    engine->Save(ResultFile(rfCalcolo));
    IUNIEnginePtr reference = doc->NewEngine();
    reference->Save(ResultFile(rfCalcoloRef));
    IUNIEnginePtr main = doc->GetEngine();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetDataApplicazione(), 42400);
    EXPECT_EQ(main->GetEdificioRiferimento(), doc->GetEngineRef());
    EXPECT_NE(doc->GetEngineRef(), nullptr);
    EXPECT_TRUE(messages.empty());

    PutResult(rfCalcolo, "<uniEngine");
    doc->ResetCalculation();
    PutResult(rfCalcolo, "<uniEngine");
    EXPECT_EQ(doc->GetEngine(), nullptr);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(EnginesTest, ARegionalDocumentIsReadWithTheEngineClassOfItsMethod)
{
    doc->SetEngineFactoryOverride(nullptr);
    StoreGeneral("MetodoCalcolo", 2);
    PutResult(rfCalcolo);
    IUNIEnginePtr engine = doc->GetEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(Warnings(), 0);
    EXPECT_NE(std::dynamic_pointer_cast<engine::TUNIEngineLombardia>(engine), nullptr);
}

} // namespace
