// The audit report's improvements after the measures change: a measure added
// and the scenarios calculated reach the report with their audit figures, on
// the small test building calculated with the audit and on the kept house
// saved after its audit scenarios had been dropped.

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "audit/dmStampaRelazioneDiagnosi.h"
#include "document/TreeKinds.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "engine/core/Clima.h"
#include "framework/AppConf.h"
#include "lib/xml/XMLDocument.h"
#include "reports/PdfProva.h"
#include "scenarios/ScenariCalcoli.h"
#include "scenarios/ScenariModifiche.h"
#include "scenarios/ScenariRegole.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kelvo::audit {
namespace {

namespace fs = std::filesystem;

class InterventiDiagnosi : public editor::testing::EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    framework::testing::ScopedEnv tmp;

    void SetUp() override
    {
        EdificioProva::SetUp();
        fs::create_directories(app + "/Template");
        fs::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/Relazione_Diagnosi.rtf",
                      app + "/Template/Relazione_Diagnosi.rtf");
        fs::create_directories(dir + "/tmp");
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

    // The audit report of the certification, filled: its measures' names and,
    // by name, the audit EPgl each prints.
    struct Interventi {
        std::vector<std::string> Nomi;
        std::map<std::string, double> Ep;
        std::string Nota;  // under the results: the measures the total leaves out
    };
    static Interventi Letti(document::TDocument &d, const Variant &certificazione)
    {
        auto r = framework::TPrintBase::Create<TStampaRelazioneDiagnosi>(d);
        r->CertificationId = certificazione;
        r->PrepareReportData();
        Interventi letti;
        auto dopo = std::move(r->Interventi.AfterScroll);
        r->Interventi.AfterScroll = nullptr;
        for (r->Interventi.First(); !r->Interventi.Eof(); r->Interventi.Next())
            letti.Nomi.push_back(r->Interventi.FieldByName("NomeIntervento").AsString());
        db::TDataSet &ic = r->InterventiCertificazione;
        for (ic.First(); !ic.Eof(); ic.Next())
            letti.Ep[ic.FieldByName("Intervento").AsString()] = ic.FieldByName("EpDiagnosi").AsFloat();
        const Variant nota = r->EkRTF1.GetVariable("NotaTotaleInterventi");
        letti.Nota = nota.IsNullOrEmpty() ? std::string() : nota.AsString();
        return letti;
    }
    // The audit EPgl of the measure in the audit's results file, as the
    // audit page sums it.
    static double EpDiagnosi(document::TDocument &d, int certificazione, int scenario, int intervento)
    {
        TXMLDocument xml;
        xml.RootName = "calcoli";
        xml.LoadFromVariant(Variant(d.GetCalcFileName(document::rfScenariDiagnosi)));
        const IXMLNodePtr cert = scenarios::TScenariCalcoli::FindCertificazioneNode(xml.EnsureRoot(), certificazione);
        const IXMLNodePtr s =
            cert ? scenarios::TScenariCalcoli::FindScenarioNode(cert->FindChild("scenari"), scenario) : nullptr;
        const IXMLNodePtr lista = s ? s->FindChild("interventi") : nullptr;
        for (int i = 0; lista && i < lista->GetChildCount(); ++i) {
            const IXMLNodePtr n = lista->GetChild(i);
            if (n->GetName() != "intervento" || n->FindChild("id")->GetAsInteger() != intervento) continue;
            return n->FindChild("EPh")->GetAsFloat() + n->FindChild("EPw")->GetAsFloat() +
                   n->FindChild("EPc")->GetAsFloat();
        }
        return NAN;
    }
    static std::string TestoPdf(TStampaRelazioneDiagnosi &r, const std::string &pdf, int &pagine)
    {
        r.CreateReport();
        pagine = reports::testing::ScriviPdf(r.GetOutputFileName(), pdf);
        return reports::testing::Uscita("pdftotext -layout '" + pdf + "' -");
    }
};

// The user story: the audit's scenario chosen on the audit page, then a
// measure added and the scenarios calculated: the report prints the new
// measure with the audit figures of its calculation, and asks nothing.
TEST_F(InterventiDiagnosi, AMeasureAddedAndTheScenariosCalculatedIsInTheAuditReport)
{
    Generali({{"TipoCalcolo", 1}});
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    ASSERT_TRUE(doc->GetEngineDiagnosi());
    doc->SetScenarioMode(true);
    const int scenario = NodoDiTipo(scenarios::kNodoScenario);
    const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna' AND Tipo = 50").AsInteger();
    auto intervento = [&](const char *nome, double u, double costo) {
        const int id = scenarios::NuovoNodoScenario(*doc, nome, scenarios::kNodoIntervento, scenario, 0);
        Esegui("INSERT INTO ScenariInterventi (ID, Tipo, Costo) VALUES (?, 1, ?)", Variant::Array({id, costo}));
        const int nuova = scenarios::NuovoNodoScenario(*doc, std::string(nome) + " - parete",
                                                       scenarios::kNodoStrutturaScenario, id, 0, parete);
        Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, Dati_Produttore, U) VALUES (?, 0, 40, 1, ?)",
               Variant::Array({nuova, u}));
        return id;
    };
    intervento("Cappotto 8 cm", 0.30, 4000);
    ASSERT_NO_THROW(scenarios::EseguiCalcoloScenari(*doc, nullptr));
    // The audit page's chooser keeps the scenario.
    Generali({{"ScenarioScelto", scenario}});
    const Variant cert = certificazione;
    const Interventi primo = Letti(*doc, cert);
    EXPECT_EQ(primo.Nomi, std::vector<std::string>{"Cappotto 8 cm"});
    EXPECT_EQ(primo.Nota, "");

    const int nuovo = intervento("Cappotto 16 cm", 0.15, 7000);
    ASSERT_NO_THROW(scenarios::EseguiCalcoloScenari(*doc, nullptr));
    doc->SetScenarioMode(false);
    EXPECT_EQ(editor::DomandaInterventiDiagnosi(*doc), "");
    const Interventi letti = Letti(*doc, cert);
    EXPECT_EQ(letti.Nomi, (std::vector<std::string>{"Cappotto 8 cm", "Cappotto 16 cm"}));
    const double ep = EpDiagnosi(*doc, cert.AsInteger(), scenario, nuovo);
    ASSERT_TRUE(std::isfinite(ep));
    ASSERT_TRUE(letti.Ep.count("Cappotto 16 cm"));
    EXPECT_NEAR(letti.Ep.at("Cappotto 16 cm"), ep, 1e-9);
    // The thicker insulation needs less than the thinner one.
    EXPECT_LT(letti.Ep.at("Cappotto 16 cm"), letti.Ep.at("Cappotto 8 cm"));
    // Both replace the same wall: the total applies and charges the upper
    // one only, and says which measure it leaves out.
    EXPECT_EQ(letti.Nota, "Il totale degli interventi non comprende \"Cappotto 16 cm\": gli elementi che sostituisce "
                          "sono già sostituiti da un intervento che lo precede nello scenario.");
}

// The kept house saved after a fourth measure was added and its scenarios
// calculated by an earlier version: "scenari.xml" there, the audit's results
// and chosen scenario gone. The report asks first, naming what to run; once
// the scenarios are calculated again the audit's are there with all four
// measures, and once the scenario is chosen the report prints its
// improvements part with them.
TEST_F(InterventiDiagnosi, TheKeptHouseWhoseAuditScenariosWereDroppedGetsThemBackWithTheScenarios)
{
    // The climate stations and the technical archive the program ships: the
    // report prints the standard climate of the house's municipality.
    fs::copy_file(std::string(testpaths::DataBuildDir()) + "/Data.mdb", app + "/Data.mdb",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/" + engine::kDatiClimaticiFile,
                  app + "/" + engine::kDatiClimaticiFile, fs::copy_options::overwrite_existing);
    engine::SetDataFolder(app);
    const std::string file = dir + "/audit-measures-dropped.kvdoc3";
    fs::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/diagnosi/audit-measures-dropped.kvdoc3", file);
    const framework::TDocumentClass *classe = framework::ProgramDocumentClass();
    framework::RegisterProgramDocumentClass(&document::TDocument::ClassRef());
    framework::TDocumentBase *aperto = manager->OpenDocument(file);
    framework::RegisterProgramDocumentClass(classe);
    auto *casa = dynamic_cast<document::TDocument *>(aperto);
    ASSERT_NE(casa, nullptr);
    ASSERT_TRUE(casa->GetEngineDiagnosi());
    ASSERT_TRUE(casa->HasCalcResults(document::rfScenari));
    ASSERT_FALSE(casa->HasCalcResults(document::rfScenariDiagnosi));
    const std::string prima = editor::DomandaInterventiDiagnosi(*casa);
    EXPECT_NE(prima.find("non sono calcolati"), std::string::npos) << prima;

    casa->SetScenarioMode(true);
    ASSERT_NO_THROW(scenarios::EseguiCalcoloScenari(*casa, nullptr));
    casa->SetScenarioMode(false);
    ASSERT_TRUE(casa->HasCalcResults(document::rfScenariDiagnosi));
    // No scenario is chosen for the audit any more: asked, naming the choice.
    const std::string scelta = editor::DomandaInterventiDiagnosi(*casa);
    EXPECT_NE(scelta.find("e scegliere lo scenario"), std::string::npos) << scelta;

    const int scenario = db::LookupValue(casa->Connection, "SELECT TOP 1 ID FROM Tree WHERE Tipo = ?",
                                         Variant(document::tree::kScenario))
                             .AsInteger();
    casa->DatiGenerali.Edit();
    casa->DatiGenerali.FieldByName("ScenarioScelto").SetAsInteger(scenario);
    casa->DatiGenerali.Post();
    EXPECT_EQ(editor::DomandaInterventiDiagnosi(*casa), "");
    const Variant cert = db::LookupValue(casa->Connection, "SELECT Max(ID) FROM Certificazioni");
    const int interno = db::LookupValue(casa->Connection, "SELECT ID FROM Tree WHERE Nome = 'Isolamento pareti interno'")
                            .AsInteger();
    const Interventi letti = Letti(*casa, cert);
    EXPECT_EQ(letti.Nomi, (std::vector<std::string>{"Cappotto in EPS 12 cm", "Serramenti con triplo vetro",
                                                    "Pompa di calore aria-acqua", "Isolamento pareti interno"}));
    ASSERT_TRUE(letti.Ep.count("Isolamento pareti interno"));
    EXPECT_NEAR(letti.Ep.at("Isolamento pareti interno"), EpDiagnosi(*casa, cert.AsInteger(), scenario, interno), 1e-9);

    if (!reports::testing::HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
    if (!casa->Certificazioni.Active()) casa->Certificazioni.Open();
    ASSERT_TRUE(casa->Certificazioni.Locate("ID", cert));
    auto r = framework::TPrintBase::Create<TStampaRelazioneDiagnosi>(*casa);
    r->CertificationId = cert;
    int pagine = 0;
    const std::string testo = TestoPdf(*r, dir + "/relazione_diagnosi.pdf", pagine);
    for (const char *atteso : {"Interventi di miglioramento", "Isolamento pareti interno", "Cappotto in EPS 12 cm",
                               "Totale interventi", "Piano economico",
                               "Il totale degli interventi non comprende \"Isolamento pareti interno\""})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    // The five pages without the part, and the part's own.
    EXPECT_GT(pagine, 5);
    manager->CloseDocument(aperto);
}

} // namespace
} // namespace kelvo::audit
