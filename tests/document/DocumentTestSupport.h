#pragma once
// A new project document in a private program folder, a factory of small
// engines that remembers what the document asked of it, and the messages
// the document showed.

#include "framework/DocsTestSupport.h"

#include "document/dmDocument.h"
#include "engine/core/EngineStub.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::document::testing {

namespace tfs = std::filesystem;

// An engine that only knows where it was read from and what was linked into it.
class TFakeEngine : public engine::test::TEngineStub {
public:
    explicit TFakeEngine(TEngineClass engineClass) : Class(engineClass) {}
    TEngineClass Class;
    std::string LoadedFrom;
    int32_t DataApplicazione = -1, Modo = -1;
    std::map<TEngineLink, IUNIEnginePtr> Links;
};

class TFakeContEngine : public engine::IInterface {
public:
    std::string LoadedFrom;
};

// Files whose text is "corrupt" are refused, as the engine refuses a damaged document.
class TFakeFactory : public TEngineFactory {
public:
    IUNIEnginePtr CreateEngine(TEngineClass engineClass) const override
    {
        ++Created;
        return std::make_shared<TFakeEngine>(engineClass);
    }
    void LoadEngine(IUNIEngine &engine, const std::string &fileName) const override
    {
        Loaded.push_back(tfs::path(fileName).filename().string());
        CheckReadable(fileName);
        dynamic_cast<TFakeEngine &>(engine).LoadedFrom = fileName;
    }
    void InitEngine(IUNIEngine &engine, int32_t dataApplicazione, int32_t modo) const override
    {
        auto &fake = dynamic_cast<TFakeEngine &>(engine);
        fake.DataApplicazione = dataApplicazione;
        fake.Modo = modo;
    }
    void LinkEngine(IUNIEngine &engine, TEngineLink link, const IUNIEnginePtr &linked) const override
    {
        if (FailLinking) throw engine::EUNIException("collegamento rifiutato");
        dynamic_cast<TFakeEngine &>(engine).Links[link] = linked;
    }
    double GetDataObbligoNZEB(TEngineClass, bool pubblico) const override
    {
        return pubblico ? ObbligoPubblico : ObbligoPrivato;
    }
    ICONTEnginePtr CreateContEngine() const override { return std::make_shared<TFakeContEngine>(); }
    void LoadContEngine(const ICONTEnginePtr &engine, const std::string &fileName) const override
    {
        Loaded.push_back(tfs::path(fileName).filename().string());
        CheckReadable(fileName);
        std::dynamic_pointer_cast<TFakeContEngine>(engine)->LoadedFrom = fileName;
    }

    static void CheckReadable(const std::string &fileName)
    {
        std::ifstream in(fileName);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text == "corrupt") throw EXMLError("Il caricamento del motore di calcolo è fallito");
    }

    double ObbligoPubblico = 43101;  // 1 January 2018
    double ObbligoPrivato = 43466;   // 1 January 2019
    bool FailLinking = false;
    mutable int Created = 0;
    mutable std::vector<std::string> Loaded;
};

struct DocumentFixture : framework::testing::DocsFolder {
    std::unique_ptr<TDocument> doc;
    std::shared_ptr<TFakeFactory> factory = std::make_shared<TFakeFactory>();
    std::vector<std::pair<TDocumentMessageKind, std::string>> messages;
    TDocumentMessageHandler previousHandler;

    void SetUp() override
    {
        DocsFolder::SetUp();
        previousHandler = SetDocumentMessageHandler(
            [this](TDocumentMessageKind kind, const std::string &text) { messages.emplace_back(kind, text); });
        doc = std::make_unique<TDocument>(Owner());
        doc->SetEngineFactoryOverride(factory);
        doc->NewDocument();
    }
    // The manager the new document belongs to, as the program's documents
    // belong to its manager; none unless a fixture gives one.
    virtual framework::TDocsManagerBase *Owner() { return nullptr; }
    void TearDown() override
    {
        doc.reset();
        SetDocumentMessageHandler(previousHandler);
        DocsFolder::TearDown();
    }

    std::string ResultFile(int index) const { return doc->GetCalcFileName(index); }
    void PutResult(int index, const std::string &text = "<uniEngine/>") const
    {
        framework::testing::PutFile(ResultFile(index), text);
    }
    void PutAllResults() const
    {
        for (int i = 0; i < kResultFileCount; ++i) PutResult(i);
    }
    bool Exists(const std::string &path) const { return tfs::exists(path); }

    int Notices() const
    {
        int n = 0;
        for (const auto &m : messages)
            if (m.first == TDocumentMessageKind::Information && m.second == kRecalcNotice) ++n;
        return n;
    }
    int Warnings() const
    {
        int n = 0;
        for (const auto &m : messages) n += m.first == TDocumentMessageKind::Warning;
        return n;
    }

    // Edits the general data and posts.
    void SetGeneral(const std::string &field, const Variant &value)
    {
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName(field).SetValue(value);
        doc->DatiGenerali.Post();
    }
    // Stores values without the dataset rules, as a setup step.
    void StoreGeneral(const std::string &field, const Variant &value)
    {
        db::ExecSQLParams(doc->Connection, "UPDATE DatiGenerali SET " + field + " = ?", value);
        doc->DatiGenerali.Requery();
    }
};

} // namespace kelvo::document::testing
