// The energy-needs report: the buildings, units and zones of the calculated
// engine with their annual needs, a building with ID 0 left out, months that
// are not numbers skipped.

#include "TestPaths.h"
#include "EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "editor/EdificioRisultati.h"
#include "lib/util/StrUtils.h"
#include "editor/StampaFabbisogni.h"
#include "editor/dmStampaFabbisogni.h"
#include "framework/AppConf.h"
#include "reports/ReportsTestSupport.h"
#include "reports/template/TemplateEngine.h"
#include "engine/core/Edifici.h"
#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

class Fabbisogni : public EdificioProva {};

TEST_F(Fabbisogni, WithoutACalculationTheReportIsRefused)
{
    try {
        CaricaFabbisogni(*doc);
        FAIL() << "no engine, no report";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), kCalcoloNonEffettuato);
    }
}

TEST_F(Fabbisogni, EachZoneGivesItsAnnualNeedsAndTheTotalsAddThem)
{
    Generali({{"Committente", "Rossi Mario"}, {"Descrizione", "Villetta"}});
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    ASSERT_NE(e, nullptr);
    const auto edificio = e->GetEdifici()->GetItem(0);
    const auto z = edificio->GetSubalterni()->GetItem(0)->GetZoneTermiche()->GetItem(0);
    const double qh = z->GetQHnd()->Sum(), gennaio = z->GetQHnd()->GetValue(1);
    ASSERT_GT(gennaio, 0);
    z->GetQHnd()->SetValue(1, std::numeric_limits<double>::quiet_NaN());

    // A building of ID 0 with a unit and a zone of its own stays out.
    const auto fantasma = e->GetEdifici()->Add();
    fantasma->SetID(0);
    const auto unita = fantasma->GetSubalterni()->Add();
    unita->SetID(987654);
    unita->GetZoneTermiche()->Add()->SetID(987655);

    const TDatiFabbisogni r = CaricaFabbisogni(*doc);
    EXPECT_EQ(r.Variabile("DATIGENERALI_comune"), "Milano");
    EXPECT_EQ(r.Variabile("DATIGENERALI_provincia"), "MI");
    EXPECT_EQ(r.Variabile("DATIGENERALI_committente"), "Rossi Mario");
    EXPECT_EQ(r.Variabile("DATIGENERALI_descrizione"), "Villetta");
    EXPECT_EQ(r.Variabile("DATIGENERALI_progettista"), "");
    ASSERT_EQ(r.Edifici.size(), 1u) << "the building of ID 0 is left out";
    EXPECT_EQ(r.Edifici[0].ID, edificio->GetID());
    ASSERT_EQ(r.Subalterni.size(), 1u);
    EXPECT_EQ(r.Subalterni[0].ID, subalterno);
    EXPECT_EQ(r.SubalterniDi(edificio->GetID()).size(), 1u);
    ASSERT_EQ(r.Zone.size(), 1u);
    ASSERT_EQ(r.ZoneDi(subalterno).size(), 1u);
    EXPECT_TRUE(r.ZoneDi(987654).empty());
    const TZonaFabbisogni &zona = r.Zone[0];
    EXPECT_EQ(zona.IDSubalterno, subalterno);
    EXPECT_NEAR(zona.Qh, qh - gennaio, 1e-9) << "the month that is not a number is skipped";
    EXPECT_TRUE(std::isfinite(zona.Qh));
    EXPECT_DOUBLE_EQ(zona.Qw, z->GetQWnd()->Sum());
    EXPECT_DOUBLE_EQ(zona.Qc, z->GetQCnd()->Sum());
    EXPECT_DOUBLE_EQ(r.TotQh, zona.Qh);
    EXPECT_DOUBLE_EQ(r.TotQw, zona.Qw);
    EXPECT_DOUBLE_EQ(r.TotQc, zona.Qc);
}

// The report on its template: the shipped "fabbisogni.rtf" in the data
// folder, the program's settings, and the report's output read back.
class StampaTemplate : public EdificioProva {
protected:
    std::unique_ptr<framework::TAppConf> conf;
    framework::testing::ScopedEnv tmp;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/fabbisogni.rtf", app + "/Template/fabbisogni.rtf");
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
    std::unique_ptr<TStampaFabbisogni> Stampa()
    {
        return framework::TPrintBase::Create<TStampaFabbisogni>(doc.get());
    }
};

TEST_F(StampaTemplate, IlModelloUsaSoloCiòCheLaStampaDichiaraETuttoCiòCheDichiara)
{
    Generali({{"Descrizione", "Villetta"}});
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    auto r = Stampa();
    r->CreateReport();
    const std::vector<db::TDataSet *> bande{&r->DatiGen, &r->Edifici, &r->Subalterni, &r->Zone};
    auto banda = [&](const std::string &n) -> db::TDataSet * {
        for (db::TDataSet *b : bande)
            if (SameText(b->Name(), n)) return b;
        return nullptr;
    };
    const rtf::Document modello =
        rtf::ReadRtf(reports::testing::ReadFile(std::string(KELVO_SOURCE_DIR) + "/data/Template/fabbisogni.rtf"));
    std::set<std::string> usati;
    for (const reports::tmpl::TTemplateName &n : reports::tmpl::TemplateNames(modello, "fabbisogni.rtf")) {
        usati.insert(Utf8Lower(n.Name));
        switch (n.Kind) {
        case reports::tmpl::TTemplateName::Band: EXPECT_TRUE(banda(n.Name)) << n.Name; break;
        case reports::tmpl::TTemplateName::Function: EXPECT_TRUE(r->EkRTF1.HasFunction(n.Name)) << n.Name; break;
        default: {
            const size_t punto = n.Name.find('.');
            if (punto == std::string::npos) {
                EXPECT_TRUE(r->EkRTF1.HasVariable(n.Name)) << n.Name;
            } else {
                db::TDataSet *b = banda(n.Name.substr(0, punto));
                EXPECT_TRUE(b && b->FindField(n.Name.substr(punto + 1))) << n.Name;
            }
        }
        }
    }
    for (const char *richiesto :
         {"DATIGENERALI_comune", "DATIGENERALI_provincia", "DATIGENERALI_descrizione", "DATIGENERALI_committente",
          "DATIGENERALI_progettista", "TotQh", "TotQw", "TotQc", "Edifici", "Edifici.Edificio", "Subalterni",
          "Subalterni.subalterno", "Zone", "Zone.zona", "Zone.Qh", "Zone.Qw", "Zone.Qc", "PersonalFooter",
          "FooterCopyright"})
        EXPECT_TRUE(usati.count(Utf8Lower(richiesto))) << "fabbisogni.rtf lacks " << richiesto;
}

// The needs come from the calculation the prints use: a result the engine
// marked not valid carries the prints' notice on every page.
TEST_F(StampaTemplate, UnRisultatoNonValidoPortaLAvvisoDelleStampe)
{
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    engine::AddUNIError(doc->GetEngine(), engine::TUNIErrorLevel::ueErrorLevelCritical, engine::kErroreTabellaSchermatureMancante, 0, 0, 0);
    const std::string avviso = engine::InvalidResultNotice(doc->MissingForValidResult());
    ASSERT_FALSE(avviso.empty());
    auto r = Stampa();
    r->CreateReport();
    const std::vector<std::string> righe =
        reports::testing::HeaderFooterLines(rtf::ReadRtf(reports::testing::ReadFile(r->GetOutputFileName())));
    EXPECT_NE(std::find(righe.begin(), righe.end(), avviso), righe.end());
}

TEST_F(StampaTemplate, IlModelloRiempitoHaLeRigheEITotaliDellaPaginaAVideo)
{
    Generali({{"Committente", "Rossi Mario"}, {"Descrizione", "Villetta"}});
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    ASSERT_NE(e, nullptr);
    // A second unit of the building, without zones; and a building of ID 0 that stays out.
    const int interno2 = doc->AddTreeNode("Interno 2", Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno),
                                          document::tree::kSubalterno, 99);
    e->GetEdifici()->GetItem(0)->GetSubalterni()->Add()->SetID(interno2);
    const auto fantasma = e->GetEdifici()->Add();
    fantasma->SetID(0);
    const auto unita = fantasma->GetSubalterni()->Add();
    unita->SetID(interno2);
    unita->GetZoneTermiche()->Add()->SetID(zona);

    const TDatiFabbisogni dati = CaricaFabbisogni(*doc);
    ASSERT_EQ(dati.Edifici.size(), 1u);
    ASSERT_EQ(dati.Subalterni.size(), 2u);
    ASSERT_EQ(dati.Zone.size(), 1u);
    auto r = Stampa();
    r->CreateReport();
    const std::vector<std::string> righe =
        reports::testing::Lines(rtf::ReadRtf(reports::testing::ReadFile(r->GetOutputFileName())));
    std::vector<std::string> corpo;
    std::copy_if(righe.begin(), righe.end(), std::back_inserter(corpo), [](const std::string &l) { return !l.empty(); });
    const TZonaFabbisogni &z = dati.Zone[0];
    auto riga = [](const std::string &nome, double qh, double qw, double qc) {
        return "[" + nome + "|" + FormattaNumero(qh, 1) + "|" + FormattaNumero(qw, 1) + "|" + FormattaNumero(qc, 1) + "]";
    };
    const std::string testata = "[Zona termica|Qh,nd [kWh]|Qw,nd [kWh]|Qc,nd [kWh]]";
    const std::vector<std::string> attese{
        "RELAZIONE FABBISOGNI DI ENERGIA UTILE",
        "[Comune|Milano]",
        "[Provincia|MI]",
        "[Descrizione|Villetta]",
        "[Committente|Rossi Mario]",
        "[Progettista|]",
        "Edificio: " + dati.Edifici[0].Edificio,
        "Subalterno: " + dati.Subalterni[0].subalterno,
        testata,
        riga(z.zona, z.Qh, z.Qw, z.Qc),
        // The unit without zones: its heading and no zone rows.
        "Subalterno: Interno 2",
        testata,
        "Totale fabbisogni",
        testata,
        riga("Totale", dati.TotQh, dati.TotQw, dati.TotQc),
    };
    EXPECT_EQ(corpo, attese);
    EXPECT_GT(z.Qh, 1000) << "the picture's thousands separator is exercised";
}

} // namespace
} // namespace kelvo::editor
