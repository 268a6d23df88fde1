// The output commands of the building window: which target each opens, the
// chooser's rules, the warnings, and commands without a target.

#include "EdificioProva.h"
#include "MotoriNazionali.h"

#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "lib/util/Exceptions.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;

namespace {

constexpr TComandoUscita kStampe[] = {
    TComandoUscita::StampaLegge10,          TComandoUscita::StampaAQE,
    TComandoUscita::StampaAPE,              TComandoUscita::StampaTargaEnergetica,
    TComandoUscita::StampaAllegatoA,        TComandoUscita::StampaDatiAggiuntivi,
    TComandoUscita::StampaRelazioneCalcolo, TComandoUscita::StampaRelazioneDiagnosi,
    TComandoUscita::StampaRelazioneSerraSolare,
};

// Every target class a command may open.
const char *const kClassi[] = {
    "TStampaLegge10", "TStampaLegge10_2015", "TAttestatoPrestazioneEnergeticaForm",
    "TAttestatoQualificazioneEmiliaRomagna", "TAttestatoPrestazioneEnergetica2015Form",
    "TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form", "TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm",
    "TdlgAttCertificazioneTrento", "TdlgAttCertificazionePiemonte", "TAttestatoPrestazioneEnergeticaVenetoForm",
    "TAttestatoPrestazioneEnergeticaAbruzzoForm", "TAttestatoPrestazioneEnergeticaLiguriaForm",
    "TStampaTargaEnergetica", "TAttestatoQualificazioneForm", "TStampaDatiAggiuntiviSACE", "TStampaDettaglioCalcoli",
    "TRelazioneDiagnosiForm", "TStampaRelazioneSerraSolare", "ExportEnvironmentalDataToClipboard", "TExportCeleste",
    "TAttestatoPrestazioneEnergeticaLombardiaForm",
};

struct TAperto {
    std::string Classe;
    TRichiestaUscita Richiesta;
    int Corrente = 0;  // the document's current certification while the target ran
};

class EdificioOutputTest : public EdificioProva {
protected:
    std::vector<TAperto> aperti;
    int scelte = 0;  // times the chooser was shown
    Variant risposta = Variant::Null();
    bool conferma = true;
    bool fallisce = false;  // the targets raise
    TInterfacciaUscita finestra;

    void SetUp() override
    {
        EdificioProva::SetUp();
        doc->SetEngineFactoryOverride(std::make_shared<TMotoriNazionali>(document::GetEngineFactory()));
        if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
        for (const char *c : kClassi)
            RegistraDestinazioneUscita(c, [this, c](const TRichiestaUscita &r) {
                aperti.push_back({c, r, doc->Certificazioni.FieldByName("ID").AsInteger()});
                if (fallisce) throw EWarning("Errore della stampa");
            });
        finestra.Scegli = [this](const TSceltaComando &, const std::vector<TCertificazioneElenco> &, Variant &scelta,
                                 bool &) {
            ++scelte;
            scelta = risposta;
            return true;
        };
        finestra.Conferma = [this](const std::string &) { return conferma; };
    }
    void TearDown() override
    {
        AzzeraDestinazioniUscita();
        EdificioProva::TearDown();
    }
    void Calcola()
    {
        try {
            EseguiCalcolo(*doc, nullptr);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
    }
    std::string Avviso(TComandoUscita c)
    {
        try {
            EseguiComandoUscita(c, *doc, finestra);
        } catch (const EWarning &e) {
            return e.what();
        }
        return "";
    }
    int SecondaCertificazione(const std::vector<int> &unita)
    {
        const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
        const int id = Oggetto(doc->Certificazioni, "Seconda", cartella.AsInteger(), 149, 100, {});
        int p = 1;
        for (int u : unita)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, ?)",
                   Variant::Array({id, u, p++}));
        return id;
    }
};

TEST_F(EdificioOutputTest, WithoutCertificationsEveryPrintWarnsAndNothingOpens)
{
    // Commands that need the results say so first.
    EXPECT_EQ(Avviso(TComandoUscita::StampaTargaEnergetica), kCalcoloNonEffettuato);
    ASSERT_NO_FATAL_FAILURE(Calcola());
    Esegui("DELETE FROM Tree WHERE Tipo = 149");
    for (TComandoUscita c : kStampe) {
        SCOPED_TRACE(int(c));
        EXPECT_EQ(Avviso(c), kNessunaCertificazione);
    }
    EXPECT_TRUE(aperti.empty());
    EXPECT_EQ(scelte, 0);
}

TEST_F(EdificioOutputTest, OneCertificationIsChosenWithoutTheChooserExceptForTheCalculationReport)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    for (TComandoUscita c : kStampe) {
        SCOPED_TRACE(int(c));
        aperti.clear();
        scelte = 0;
        risposta = certificazione;
        ASSERT_EQ(Avviso(c), c == TComandoUscita::StampaRelazioneSerraSolare ? kNessunaSerraSolare : "");
        if (c == TComandoUscita::StampaRelazioneSerraSolare) continue;
        EXPECT_EQ(scelte, c == TComandoUscita::StampaRelazioneCalcolo ? 1 : 0);
        ASSERT_EQ(aperti.size(), 1u);
        EXPECT_EQ(aperti[0].Richiesta.Certificazione.AsInteger(), certificazione);
        EXPECT_EQ(aperti[0].Corrente, certificazione);
    }

    // With two, the chooser asks; its choice goes to the target; Cancel opens nothing.
    const int seconda = SecondaCertificazione({subalterno});
    aperti.clear();
    scelte = 0;
    risposta = seconda;
    EXPECT_EQ(Avviso(TComandoUscita::StampaAPE), "");
    EXPECT_EQ(scelte, 1);
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(aperti[0].Richiesta.Certificazione.AsInteger(), seconda);
    EXPECT_EQ(aperti[0].Corrente, seconda);
    finestra.Scegli = [](const TSceltaComando &, const std::vector<TCertificazioneElenco> &, Variant &, bool &) {
        return false;
    };
    aperti.clear();
    EXPECT_EQ(Avviso(TComandoUscita::StampaAPE), "");
    EXPECT_TRUE(aperti.empty());
}

TEST_F(EdificioOutputTest, TheWholeDocumentMayBePrintedUnderLegge10OnlyBeforeThe2015Rules)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    EXPECT_FALSE(SceltaComando(TComandoUscita::StampaLegge10, *doc).InteroAmmesso);
    EXPECT_EQ(DestinazioneComando(TComandoUscita::StampaLegge10, *doc), "TStampaLegge10_2015");
    Generali({{"DataApplicazione", kData2014}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    EXPECT_TRUE(SceltaComando(TComandoUscita::StampaLegge10, *doc).InteroAmmesso);
    EXPECT_EQ(DestinazioneComando(TComandoUscita::StampaLegge10, *doc), "TStampaLegge10");
    EXPECT_TRUE(SceltaComando(TComandoUscita::StampaRelazioneCalcolo, *doc).Estesa);
}

TEST_F(EdificioOutputTest, TheCertificateDialogFollowsTheMethodAndTheRulesInTheirOrder)
{
    const struct {
        int Metodo;
        double Data;
        const char *APE, *AQE;
    } casi[] = {
        {0, kData2016, "TAttestatoPrestazioneEnergetica2015Form", "TAttestatoPrestazioneEnergetica2015Form"},
        {0, kData2014, "TAttestatoPrestazioneEnergeticaForm", "TAttestatoPrestazioneEnergeticaForm"},
        {3, kData2016, "TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form", "TAttestatoQualificazioneEmiliaRomagna"},
        {3, kData2014, "TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm", "TAttestatoPrestazioneEnergeticaForm"},
        {6, kData2016, "TdlgAttCertificazioneTrento", "TAttestatoPrestazioneEnergetica2015Form"},
        {6, kData2014, "TdlgAttCertificazioneTrento", "TAttestatoPrestazioneEnergeticaForm"},
        {4, kData2014, "TdlgAttCertificazionePiemonte", "TAttestatoPrestazioneEnergeticaForm"},
        {8, kData2014, "TAttestatoPrestazioneEnergeticaVenetoForm", "TAttestatoPrestazioneEnergeticaForm"},
        {9, kData2014, "TAttestatoPrestazioneEnergeticaAbruzzoForm", "TAttestatoPrestazioneEnergeticaForm"},
        {5, kData2014, "TAttestatoPrestazioneEnergeticaLiguriaForm", "TAttestatoPrestazioneEnergeticaForm"},
        {10, kData2014, "TAttestatoPrestazioneEnergeticaForm", "TAttestatoPrestazioneEnergeticaForm"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::to_string(c.Metodo) + " " + std::to_string(c.Data));
        Generali({{"MetodoCalcolo", c.Metodo}, {"DataApplicazione", c.Data}});
        ASSERT_EQ(RegoleDM2015(*doc), c.Data == kData2016);
        EXPECT_EQ(DestinazioneComando(TComandoUscita::StampaAPE, *doc), c.APE);
        EXPECT_EQ(DestinazioneComando(TComandoUscita::StampaAQE, *doc), c.AQE);
        aperti.clear();
        EXPECT_EQ(Avviso(TComandoUscita::StampaAPE), "");
        ASSERT_EQ(aperti.size(), 1u);
        EXPECT_EQ(aperti[0].Classe, c.APE);
        EXPECT_EQ(aperti[0].Richiesta.Modalita, 0);
        aperti.clear();
        EXPECT_EQ(Avviso(TComandoUscita::StampaAQE), "");
        ASSERT_EQ(aperti.size(), 1u);
        EXPECT_EQ(aperti[0].Richiesta.Modalita, 1) << "qualification mode";
    }
}

TEST_F(EdificioOutputTest, TheLiguriaExportRefusesACertificationOfTwoUnitsAndAUnitInTwoCertifications)
{
    Generali({{"MetodoCalcolo", 5}});
    EXPECT_EQ(Avviso(TComandoUscita::ExportCeleste), kCalcoloNonEffettuato);
    ASSERT_NO_FATAL_FAILURE(Calcola());

    const int secondo = Oggetto(doc->Subalterni, "Secondo", NodoDiTipo(document::tree::kEdificio),
                                document::tree::kSubalterno, 5, {});
    // The second unit in no certification.
    EXPECT_EQ(Avviso(TComandoUscita::ExportCeleste), kPiuCertificazioniPerSubalterno);
    Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 2)",
           Variant::Array({certificazione, secondo}));
    EXPECT_EQ(Avviso(TComandoUscita::ExportCeleste), kPiuSubalterniPerCertificazione);
    EXPECT_TRUE(aperti.empty());

    // One unit a certification: exported, once the user agrees.
    Esegui("DELETE FROM Certificazioni_Subalterni WHERE SubalternoID = ?", secondo);
    SecondaCertificazione({secondo});
    conferma = false;
    EXPECT_EQ(Avviso(TComandoUscita::ExportCeleste), "");
    EXPECT_TRUE(aperti.empty());
    conferma = true;
    EXPECT_EQ(Avviso(TComandoUscita::ExportCeleste), "");
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(aperti[0].Classe, "TExportCeleste");
}

TEST_F(EdificioOutputTest, TheCertificationsReturnToTheirRowAfterTheTargetAndAMissingChoicePrintsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const int seconda = SecondaCertificazione({subalterno});
    ASSERT_TRUE(doc->Certificazioni.Locate("ID", certificazione));
    const struct {
        const char *Caso;
        bool Fallisce;
        Variant Scelta;
        int Aperti;
        bool Avviso;
    } casi[] = {
        {"the second, printed", false, Variant(seconda), 1, false},
        {"the second, the print fails", true, Variant(seconda), 1, true},
        {"a certification the list lacks", false, Variant(987654), 0, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        aperti.clear();
        fallisce = c.Fallisce;
        risposta = c.Scelta;
        const std::string avviso = Avviso(TComandoUscita::StampaAPE);
        EXPECT_EQ(!avviso.empty(), c.Avviso) << avviso;
        ASSERT_EQ(int(aperti.size()), c.Aperti);
        if (c.Aperti) EXPECT_EQ(aperti[0].Corrente, seconda);
        else EXPECT_NE(avviso.find("987654"), std::string::npos) << avviso;
        EXPECT_EQ(doc->Certificazioni.FieldByName("ID").AsInteger(), certificazione);
    }
    // A missing certification that the tree still names is named by its name.
    fallisce = false;
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
    risposta = doc->AddTreeNode("Orfana", cartella.AsInteger(), 149, 50);
    aperti.clear();
    EXPECT_NE(Avviso(TComandoUscita::StampaAPE).find("\"Orfana\""), std::string::npos);
    EXPECT_TRUE(aperti.empty());
}

TEST_F(EdificioOutputTest, ACommandWithoutItsTargetIsNotOfferedAndCannotRun)
{
    AzzeraDestinazioniUscita();
    for (TComandoUscita c : kStampe) {
        SCOPED_TRACE(int(c));
        EXPECT_FALSE(ComandoDisponibile(c, *doc));
        EXPECT_THROW(EseguiComandoUscita(c, *doc, finestra), EAssertionFailed);
    }
    RegistraDestinazioneUscita("TAttestatoPrestazioneEnergetica2015Form", [](const TRichiestaUscita &) {});
    EXPECT_TRUE(ComandoDisponibile(TComandoUscita::StampaAPE, *doc));
    EXPECT_EQ(ComandoDaPulsante("btnStampaAPE"), TComandoUscita::StampaAPE);
    EXPECT_FALSE(ComandoDaPulsante("btnCalcola"));
    EXPECT_FALSE(ComandoDisponibile(TComandoUscita::StampaLegge10, *doc));
}

} // namespace

namespace kelvo::editor {
namespace {

TEST_F(EdificioOutputTest, AResultTheEngineMarkedNotValidIsPrintedOrExportedOnlyAfterAskingWhatIsMissing)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const engine::IUNIEnginePtr e = doc->GetEngine();
    // A valid result: nothing missing in its calculation nor in its reference buildings'.
    for (const engine::IUNIEnginePtr &m : {e, doc->GetEngineRef(), doc->GetEngineNZEB(), doc->GetEngineRefAPE()})
        if (m) m->GetErrors()->Clear();
    EXPECT_EQ(DomandaRisultatoNonValido(*doc), "") << "a valid result asks nothing";
    engine::AddUNIError(e, engine::TUNIErrorLevel::ueErrorLevelCritical, engine::kErroreTabellaSchermatureMancante, 7,
                        0, 0);
    const std::string domanda = DomandaRisultatoNonValido(*doc);
    EXPECT_EQ(domanda, engine::InvalidResultNotice({engine::FindUNIErrorCode(-36)->Missing}) +
                           "\r\nContinuare comunque?");
    std::vector<std::string> domande;
    finestra.Conferma = [&](const std::string &d) {
        domande.push_back(d);
        return conferma;
    };
    risposta = certificazione;
    conferma = false;
    for (TComandoUscita c : {TComandoUscita::StampaAPE, TComandoUscita::StampaLegge10, TComandoUscita::ExportCA}) {
        SCOPED_TRACE(int(c));
        domande.clear();
        EXPECT_EQ(Avviso(c), "");
        ASSERT_EQ(domande.size(), 1u);
        EXPECT_EQ(domande[0], domanda);
    }
    EXPECT_TRUE(aperti.empty()) << "No prints nothing";
    conferma = true;
    EXPECT_EQ(Avviso(TComandoUscita::StampaAPE), "");
    EXPECT_EQ(aperti.size(), 1u) << "Yes prints";
}

// The document holds improvement measures whose audit results are not there
// (the scenarios' calculation drops them): the audit report asks first, naming
// what to run, and prints nothing on "No".
TEST_F(EdificioOutputTest, TheAuditReportWithoutItsImprovementsAsksFirstNamingWhatToRun)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    // A valid result, its reference buildings' too: only the question about the measures.
    for (const engine::IUNIEnginePtr &m :
         {doc->GetEngine(), doc->GetEngineRef(), doc->GetEngineNZEB(), doc->GetEngineRefAPE()})
        if (m) m->GetErrors()->Clear();
    EXPECT_EQ(DomandaInterventiDiagnosi(*doc), "") << "no measures, nothing to ask";
    Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (NULL, 1, 184, 'Cappotto', 1)");
    Esegui("INSERT INTO ScenariInterventi (ID, Tipo) VALUES (?, 1)", Valore("SELECT Max(ID) FROM Tree"));
    const std::string domanda = DomandaInterventiDiagnosi(*doc);
    EXPECT_NE(domanda.find("\"Importa interventi migliorativi\""), std::string::npos) << domanda;
    std::vector<std::string> domande;
    finestra.Conferma = [&](const std::string &d) {
        domande.push_back(d);
        return conferma;
    };
    risposta = certificazione;
    conferma = false;
    EXPECT_EQ(Avviso(TComandoUscita::StampaRelazioneDiagnosi), "");
    EXPECT_EQ(domande, std::vector<std::string>{domanda});
    EXPECT_TRUE(aperti.empty());
    // Other prints do not need the audit's results.
    domande.clear();
    Avviso(TComandoUscita::StampaAPE);
    EXPECT_TRUE(domande.empty());
    // With the results there but no scenario chosen for the audit, or one
    // no longer there, the part is still empty: asked, naming the choice.
    const std::string file = doc->GetCalcFileName(document::rfScenariDiagnosi);
    std::ofstream(file) << "<calcoli/>";
    Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (NULL, 1, 183, 'Scenario', 1)");
    const int scenario = Valore("SELECT Max(ID) FROM Tree").AsInteger();
    for (const int scelto : {0, scenario + 1000}) {
        Esegui("UPDATE DatiGenerali SET ScenarioScelto = ?", scelto);
        const std::string nessuno = DomandaInterventiDiagnosi(*doc);
        EXPECT_NE(nessuno.find("\"Importa interventi migliorativi\" nella pagina della diagnosi e scegliere lo "
                               "scenario"),
                  std::string::npos)
            << scelto << ": " << nessuno;
    }
    // With the results there and the scenario chosen, nothing is asked.
    Esegui("UPDATE DatiGenerali SET ScenarioScelto = ?", scenario);
    EXPECT_EQ(DomandaInterventiDiagnosi(*doc), "");
    domande.clear();
    aperti.clear();
    EXPECT_EQ(Avviso(TComandoUscita::StampaRelazioneDiagnosi), "");
    EXPECT_TRUE(domande.empty());
    EXPECT_EQ(aperti.size(), 1u);
    std::remove(file.c_str());
}

// The technical report closes with the designer's declaration that the
// project meets the law: where a check failed it asks first, naming the
// check, and prints nothing on "No"; a building the rules check for nothing
// asks nothing.
TEST_F(EdificioOutputTest, TheTechnicalReportOfAProjectFailingItsChecksAsksFirstNamingThem)
{
    Generali({{"TipoIntervento", 0}, {"TipoInterventoImpianto", 0}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    for (const engine::IUNIEnginePtr &m :
         {doc->GetEngine(), doc->GetEngineRef(), doc->GetEngineNZEB(), doc->GetEngineRefAPE()})
        if (m) m->GetErrors()->Clear();
    EXPECT_EQ(DomandaVerificheNonSoddisfatte(*doc, Variant(certificazione)), "") << "nothing checked, nothing failed";

    // A new building whose envelope is this fixture's bare one fails its checks.
    Generali({{"TipoIntervento", 1}, {"TipoInterventoImpianto", 1}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    for (const engine::IUNIEnginePtr &m :
         {doc->GetEngine(), doc->GetEngineRef(), doc->GetEngineNZEB(), doc->GetEngineRefAPE()})
        if (m) m->GetErrors()->Clear();
    const std::string domanda = DomandaVerificheNonSoddisfatte(*doc, Variant(certificazione));
    ASSERT_NE(domanda, "");
    EXPECT_NE(domanda.find("dichiarazione di rispondenza"), std::string::npos) << domanda;
    EXPECT_NE(domanda.find("\r\n- "), std::string::npos) << domanda;
    EXPECT_EQ(domanda.find("<"), std::string::npos) << "no markup: " << domanda;
    EXPECT_NE(domanda.find("Certificazione: L'EPHnd"), std::string::npos) << domanda;
    EXPECT_EQ(DomandaVerificheNonSoddisfatte(*doc, Variant(certificazione + 1000)), "")
        << "another certificate's checks are not this one's";

    std::vector<std::string> domande;
    finestra.Conferma = [&](const std::string &d) {
        domande.push_back(d);
        return conferma;
    };
    risposta = certificazione;
    conferma = false;
    aperti.clear();
    EXPECT_EQ(Avviso(TComandoUscita::StampaLegge10), "");
    EXPECT_EQ(domande, std::vector<std::string>{domanda});
    EXPECT_TRUE(aperti.empty());
    // The certificate is not the technical report: it prints the verdicts as they are.
    domande.clear();
    Avviso(TComandoUscita::StampaAPE);
    EXPECT_TRUE(domande.empty());
    conferma = true;
    domande.clear();
    EXPECT_EQ(Avviso(TComandoUscita::StampaLegge10), "");
    EXPECT_EQ(aperti.size(), 2u);
}

} // namespace
} // namespace kelvo::editor
