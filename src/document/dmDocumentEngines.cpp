// The engines kept with a document and the files they are stored in.

#include "document/dmDocument.h"

#include "engine/core/Errors.h"
#include "framework/DocumentContainer.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace kelvo::document {

namespace fs = std::filesystem;

namespace {

constexpr const char *kUnitDmDocument = "dmDocument";

constexpr const char *kResultFileNames[kResultFileCount] = {
    "calcolo.xml", "calcoloRef.xml", "calcoloRefAPE.xml", "calcoloNZEB.xml",
    "calcoloDiagnosi.xml", "scenari.xml", "scenariDiagnosi.xml",
};

bool FileExists(const std::string &path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

framework::TEntryRules TDocument::ContainerEntryRules()
{
    framework::TEntryRules rules;
    rules.ResultFiles.assign(std::begin(kResultFileNames), std::end(kResultFileNames));
    rules.ResultFiles.push_back(kContabilizzazioneFile);
    // A calculation writes about 0,35 MB a thermal zone into each result file
    // (67 MB at 200 zones): a file several times larger than any the
    // program can have written for the document's zones is no result of it.
    rules.SizeLimit = [](const std::string &entryName, const std::string &databaseFile) -> uint64_t {
        if (std::find(std::begin(kResultFileNames), std::end(kResultFileNames), entryName) == std::end(kResultFileNames))
            return 0;
        int64_t zones = 0;
        try {
            db::SqliteDatabase database;
            database.Open(databaseFile, true, false);
            if (database.TableExists("Zone"))
                zones = database.Query("SELECT Count(*) FROM Zone").rows.at(0).at(0).AsInt64();
        } catch (const std::exception &) {
            zones = 0;  // the database's own checks tell what is wrong with it
        }
        constexpr uint64_t base = uint64_t(8) << 20, perZone = uint64_t(2) << 20;
        return base + perZone * uint64_t(std::max<int64_t>(zones, 1));
    };
    return rules;
}

std::string TDocument::GetResultFileName(const std::string &workFile, int index)
{
    Assert(index >= 0 && index < kResultFileCount, kUnitDmDocument, "GetResultFileName: index");
    return framework::AttachmentsFolder(workFile) + kResultFileNames[index];
}

std::string TDocument::GetCalcFileName(int index) const { return GetResultFileName(WorkFileName(), index); }

std::string TDocument::GetContabilizzazioneFileName() const
{
    return framework::AttachmentsFolder(WorkFileName()) + kContabilizzazioneFile;
}

bool TDocument::HasCalcResults(int index) const { return FileExists(GetCalcFileName(index)); }

bool TDocument::HasContabilizzazioneResults() const { return FileExists(GetContabilizzazioneFileName()); }

std::shared_ptr<const TEngineFactory> TDocument::Factory() const
{
    std::shared_ptr<const TEngineFactory> factory = factory_ ? factory_ : GetEngineFactory();
    Assert(factory != nullptr, kUnitDmDocument, "no engine factory installed");
    return factory;
}

TEngineClass TDocument::GetEngineClass() const { return EngineClassOfMetodo(MetodoCalcolo()); }

IUNIEnginePtr TDocument::NewEngine()
{
    std::shared_ptr<const TEngineFactory> factory = Factory();
    IUNIEnginePtr engine = factory->CreateEngine(GetEngineClass());
    const int32_t day = int32_t(std::floor(GeneralNumber("DataApplicazione")));
    factory->InitEngine(*engine, day, MetodoCalcolo());
    return engine;
}

void TDocument::ReportLoadFailure(TEngineSlot slot, const std::string &fileName, const std::exception &error)
{
    bool &reported = reported_[size_t(slot)];
    if (reported) return;
    reported = true;
    ShowDocumentMessage(TDocumentMessageKind::Warning,
                        "I risultati del calcolo salvati nel file \"" + fs::path(fileName).filename().string() +
                            "\" non possono essere letti: " + error.what());
}

// A missing file leaves the slot empty without a word (there are no results
// yet); a file that is there but cannot be read is reported.
IUNIEnginePtr TDocument::LoadSlot(TEngineSlot slot, int index)
{
    IUNIEnginePtr &target = Slot(slot);
    if (target) return target;
    const std::string fileName = GetCalcFileName(index);
    if (!FileExists(fileName)) return nullptr;
    try {
        std::shared_ptr<const TEngineFactory> factory = Factory();
        IUNIEnginePtr engine = factory->CreateEngine(GetEngineClass());
        factory->LoadEngine(*engine, fileName);
        target = engine;
        reported_[size_t(slot)] = false;
    } catch (const std::exception &e) {
        target.reset();
        ReportLoadFailure(slot, fileName, e);
    }
    return target;
}

// What opening used to do at once: the main engine with every engine linked
// into it, so that each getter answers the same objects the links hold.
void TDocument::LoadOpenedResults()
{
    if (!openedResultsPending_) return;
    openedResultsPending_ = false;
    LoadEngine();
}

bool TDocument::HasEngine() const
{
    return slots_[size_t(TEngineSlot::Main)] != nullptr || (openedResultsPending_ && HasCalcResults(rfCalcolo));
}

std::vector<std::string> TDocument::MissingForValidResult()
{
    if (!HasEngine()) return {};
    const IUNIEnginePtr engine = GetEngine();
    if (!engine) return {};
    std::vector<std::string> r = engine::MissingForValidResult(engine->GetErrors());
    // The reference buildings' limits and class scale are figures of the
    // result too: a table missing from their calculation (their windows'
    // screens) makes it not valid as well.
    if (engine->IsDM2015())
        for (const IUNIEnginePtr &riferimento : {GetEngineRef(), GetEngineNZEB(), GetEngineRefAPE()})
            if (riferimento)
                for (const std::string &m : engine::MissingForValidResult(riferimento->GetErrors()))
                    if (std::find(r.begin(), r.end(), m) == r.end()) r.push_back(m);
    return r;
}

IUNIEnginePtr TDocument::GetEngine()
{
    LoadOpenedResults();
    IUNIEnginePtr &main = Slot(TEngineSlot::Main);
    if (main) return main;
    const std::string fileName = GetCalcFileName(rfCalcolo);
    if (!FileExists(fileName)) return nullptr;
    try {
        std::shared_ptr<const TEngineFactory> factory = Factory();
        IUNIEnginePtr engine = factory->CreateEngine(GetEngineClass());
        main = engine;
        factory->LoadEngine(*engine, fileName);
        for (TEngineSlot s : {TEngineSlot::Ref, TEngineSlot::NZEB, TEngineSlot::RefAPE, TEngineSlot::Diagnosi})
            Slot(s).reset();
        factory->LinkEngine(*engine, TEngineLink::EdificioRiferimento, GetEngineRef());
        factory->LinkEngine(*engine, TEngineLink::EdificioRiferimentoNZEB, GetEngineNZEB());
        factory->LinkEngine(*engine, TEngineLink::EdificioRiferimentoAPE, GetEngineRefAPE());
        factory->LinkEngine(*engine, TEngineLink::EngineDiagnosi, GetEngineDiagnosi());
        reported_[size_t(TEngineSlot::Main)] = false;
    } catch (const std::exception &e) {
        main.reset();
        ReportLoadFailure(TEngineSlot::Main, fileName, e);
    }
    return main;
}

IUNIEnginePtr TDocument::GetEngineRef()
{
    LoadOpenedResults();
    return LoadSlot(TEngineSlot::Ref, rfCalcoloRef);
}

IUNIEnginePtr TDocument::GetEngineRefAPE()
{
    LoadOpenedResults();
    return LoadSlot(TEngineSlot::RefAPE, rfCalcoloRefAPE);
}

IUNIEnginePtr TDocument::GetEngineDiagnosi()
{
    LoadOpenedResults();
    return LoadSlot(TEngineSlot::Diagnosi, rfCalcoloDiagnosi);
}

IUNIEnginePtr TDocument::GetEngineNZEB()
{
    LoadOpenedResults();
    IUNIEnginePtr &nzeb = Slot(TEngineSlot::NZEB);
    if (nzeb) return nzeb;
    const double day = std::floor(GeneralNumber("DataApplicazione"));
    const bool pubblico = GeneralValue("Pubblico").AsBoolean() || GeneralValue("UsoPubblico").AsBoolean();
    double obbligo = 0;
    try {
        obbligo = Factory()->GetDataObbligoNZEB(GetEngineClass(), pubblico);
    } catch (const std::exception &e) {
        ReportLoadFailure(TEngineSlot::NZEB, GetCalcFileName(rfCalcoloNZEB), e);
        return nullptr;
    }
    // Where the obligation applies the reference building is the NZEB one:
    // the same engine, read from its own file when it is not cached yet.
    if (obbligo <= day) {
        nzeb = GetEngineRef();
        return nzeb;
    }
    return LoadSlot(TEngineSlot::NZEB, rfCalcoloNZEB);
}

void TDocument::LoadEngine()
{
    try {
        GetEngine();
    } catch (const std::exception &e) {
        ReportLoadFailure(TEngineSlot::Main, GetCalcFileName(rfCalcolo), e);
    }
}

// A main engine stored by the loader or the calculation replaces the results
// of the opened document, which are then never read. Any other engine stored
// first finds them read, as they were when opening read them at once.
void TDocument::SetEngine(TEngineSlot slot, IUNIEnginePtr engine)
{
    if (slot == TEngineSlot::Main) openedResultsPending_ = false;
    else LoadOpenedResults();
    Slot(slot) = std::move(engine);
    reported_[size_t(slot)] = false;
}

ICONTEnginePtr TDocument::NewContEngine() { return Factory()->CreateContEngine(); }

ICONTEnginePtr TDocument::GetContEngine()
{
    if (contEngine_) return contEngine_;
    const std::string fileName = GetContabilizzazioneFileName();
    if (!FileExists(fileName)) return nullptr;
    try {
        std::shared_ptr<const TEngineFactory> factory = Factory();
        ICONTEnginePtr engine = factory->CreateContEngine();
        factory->LoadContEngine(engine, fileName);
        contEngine_ = engine;
        reported_[5] = false;
    } catch (const std::exception &e) {
        contEngine_.reset();
        if (!reported_[5]) {
            reported_[5] = true;
            ShowDocumentMessage(TDocumentMessageKind::Warning,
                                std::string("I risultati della contabilizzazione salvati nel file \"") +
                                    kContabilizzazioneFile + "\" non possono essere letti: " + e.what());
        }
    }
    return contEngine_;
}

void TDocument::LoadContEngine()
{
    try {
        GetContEngine();
    } catch (const std::exception &e) {
        ShowDocumentMessage(TDocumentMessageKind::Warning, e.what());
    }
}

void TDocument::SetContEngine(ICONTEnginePtr engine)
{
    contEngine_ = std::move(engine);
    reported_[5] = false;
}

void TDocument::EmptyBuildingSlots()
{
    openedResultsPending_ = false;
    for (TEngineSlot s : {TEngineSlot::Ref, TEngineSlot::NZEB, TEngineSlot::RefAPE, TEngineSlot::Diagnosi,
                          TEngineSlot::Main}) {
        Slot(s).reset();
        reported_[size_t(s)] = false;
    }
}

void TDocument::FixScenariDiagnosiFile(const std::string &workFile)
{
    const std::string fileName = GetResultFileName(workFile, rfScenariDiagnosi);
    if (!FileExists(fileName)) return;
    TXMLDocument xml;
    xml.FileName = fileName;
    xml.Load();
    std::ostringstream out;
    xml.SaveToStream(out);
    std::string text = out.str();
    const std::string from = "ScenariDiagnosi", to = "scenari";
    if (text.find(from) == std::string::npos) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    std::istringstream in(text);
    xml.LoadFromStream(in);
    xml.Save();
}

} // namespace kelvo::document
