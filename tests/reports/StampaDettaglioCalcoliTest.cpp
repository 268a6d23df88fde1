// The calculation-detail report on the small test building: navigation,
// envelope, monthly, solar, balance, plant and certification bands, the
// template against the module, and the whole report printed to PDF.

#include "editor/EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "framework/AppConf.h"
#include "framework/KelvoUtils.h"
#include "reports/ReportsTestSupport.h"
#include "reports/dmStampaDettaglioCalcoli.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace kelvo::editor {
namespace {

using reports::TStampaDettaglioCalcoli;
using testing::EdificioProva;
using testing::kData2016;
using namespace kelvo::engine;

class DettaglioCalcoli : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    framework::testing::ScopedEnv tmp;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(KELVO_SOURCE_DIR "/data/Template/dettaglio_calcoli.rtf",
                                   app + "/Template/dettaglio_calcoli.rtf");
        std::filesystem::create_directories(dir + "/tmp");
        tmp.Set("TMPDIR", dir + "/tmp");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void Calcola() { ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false)); }
    std::unique_ptr<TStampaDettaglioCalcoli> Stampa()
    {
        return framework::TPrintBase::Create<TStampaDettaglioCalcoli>(*doc);
    }
    static std::string Var(TStampaDettaglioCalcoli &r, const std::string &nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    // The rows of a band as texts of the fields named, all rows (filter off).
    static std::vector<std::vector<std::string>> Righe(framework::TMemData &t, std::vector<std::string> campi,
                                                       bool tutte = true)
    {
        const bool filtrata = t.Filtered();
        auto scroll = std::move(t.AfterScroll);
        t.AfterScroll = nullptr;
        if (tutte && filtrata) t.SetFiltered(false);
        std::vector<std::vector<std::string>> r;
        for (t.First(); !t.Eof(); t.Next()) {
            std::vector<std::string> riga;
            for (const auto &c : campi) {
                const Variant v = t.FieldByName(c).Value();
                riga.push_back(v.IsNullOrEmpty() ? std::string() : v.AsString());
            }
            r.push_back(riga);
        }
        if (tutte && filtrata) t.SetFiltered(true);
        t.AfterScroll = std::move(scroll);
        return r;
    }
    TUNIZonaTermica &Zona()
    {
        auto *z = dynamic_cast<TUNIZonaTermica *>(doc->GetEngine()->FindZonaTermica(zona).get());
        EXPECT_NE(z, nullptr);
        return *z;
    }
};

TEST_F(DettaglioCalcoli, Esplora)
{
    Calcola();
    auto r = Stampa();
    r->FillReport();
    for (db::TDataSet *b : r->Bands()) {
        auto *t = static_cast<framework::TMemData *>(b);
        const bool f = t->Filtered();
        t->AfterScroll = nullptr;
        t->SetFiltered(false);
        std::cout << "== " << t->Name() << " " << t->RecordCount() << "\n";
        int n = 0;
        for (t->First(); !t->Eof() && n < 3; t->Next(), ++n) {
            for (int i = 0; i < t->Fields().Count(); ++i) {
                const Variant v = t->Fields()[i].Value();
                std::cout << t->Fields()[i].FieldName() << "=" << (v.IsNullOrEmpty() ? "" : v.AsString()) << " ";
            }
            std::cout << "\n";
        }
        (void)f;
    }
    for (const auto &[n, d] : TStampaDettaglioCalcoli::VariabiliDichiarate()) std::cout << n << "=" << Var(*r, n) << "; ";
    std::cout << "\n" << TStampaDettaglioCalcoli::VariabiliDichiarate().size() << "\n";
}

} // namespace
} // namespace kelvo::editor
