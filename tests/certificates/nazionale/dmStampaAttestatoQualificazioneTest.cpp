// The energy-qualification certificate (annex A) on the small test building:
// what the dialog computes from the calculation, what it stores, and the
// page as a certifier reads it.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/nazionale/AttestatoQualificazione.h"
#include "certificates/nazionale/dmStampaAttestatoQualificazione.h"
#include "editor/EdificioCalcolo.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "reports/ReportFormat.h"
#include "framework/AppConf.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "reports/PdfProva.h"

#include <filesystem>
#include <regex>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

// Each test runs on a building the base fixture sets up. The usual order is to edit the document,
// run Calcola, open the dialog with Apri, then compare its fields, its template variables or the
// text of the printed PDF. The dialog and the print both work on the document's current
// certification row, so the helpers locate that row again before it is used. Some tests change the
// engine's results or the database after the calculation and call Prepara again instead of
// recalculating. Edits live in the dialog until SalvaModifiche writes them.
class AllegatoA : public EdificioProva {
public:
    // Owned here, while SetAppConf is handed only the raw pointer, so this object has to outlive
    // its registration.
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        // The base goes first because app, dir, doc and certificazione, all used below, belong to
        // it.
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        // copy_file without options throws if the target already exists, so app has to be a fresh
        // directory for each test.
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/AllegatoA.rtf",
                                   app + "/Template/AllegatoA.rtf");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        // Unregistered before it is destroyed, so that the global configuration pointer never
        // refers to a deleted object.
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    // A failed ASSERT returns from this helper only. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test itself stops too, instead of going on without
    // results.
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        // Puts the cursor back on the tested certification, wherever the calculation left it.
        doc->Certificazioni.Locate("ID", certificazione);
    }
    // The constructor can already throw EWarning, as for a certification added after the
    // calculation; Prepara then fills the computed fields and the variables.
    std::unique_ptr<TAttestatoQualificazioneForm> Apri()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoQualificazioneForm>(*doc);
        a->Prepara();
        return a;
    }
    // Tells apart a variable that exists but is empty, returned as "", from one the dialog did not
    // declare, returned as "<assente>". Names are compared exactly, case included.
    static std::string Var(const TAttestatoQualificazioneForm &a, const std::string &n)
    {
        for (const auto &[nome, v] : a.Variabili())
            if (nome == n) return v.IsNullOrEmpty() ? std::string() : v.AsString();
        return "<assente>";
    }
};

TEST_F(AllegatoA, TheBoilerIsCountedAtItsInputPowerWithItsFuelAndThePlantTexts)
{
    const int dg = Valore("SELECT ID FROM DatiGenerali").AsInteger();
    Modifica(doc->DatiGenerali, dg,
             {{"Indirizzo", std::string("Via Roma")}, {"Civico", std::string("3")}, {"CAP", std::string("20121")}});
    // The spaces around the text are deliberate: the dialog has to give back "Climatica" trimmed.
    Esegui("UPDATE CentraliTermiche SET TipoImpianto = 1, Regolatori = '  Climatica ' WHERE ID = ?", centrale);
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto a = Apri();
    EXPECT_EQ(a->Ubicazione, "Via Roma 3, 20121, Milano");
    EXPECT_TRUE(a->AlFocolare);
    EXPECT_EQ(a->EtichettaPotenza, "Potenza nominale al focolare");
    EXPECT_EQ(a->Combustibile, "Gas naturale");
    EXPECT_EQ(a->TestoTipoImpianto, "Impianto centralizzato");
    EXPECT_EQ(a->Regolazione, "Climatica");
    EXPECT_NE(a->TipoGeneratore.find("Generatore a combustibile"), std::string::npos) << a->TipoGeneratore;
    EXPECT_FALSE(a->Potenza.empty());
    // Var reads each value as text, so Booleans are compared with "True" and "False".
    EXPECT_EQ(Var(*a, "alFocolare"), "True");
    // Without renewable descriptions nothing is said about them.
    EXPECT_EQ(Var(*a, "FontiRinnovabili"), "False");
    EXPECT_EQ(Var(*a, "FontiRinnST"), "<assente>");
    EXPECT_EQ(Var(*a, "FontiRinnFV"), "<assente>");
    // Line breaks go to the template as vertical tabs.
    EXPECT_EQ(Var(*a, "RiferimentoNormeTecniche").find('\r'), std::string::npos);
    EXPECT_NE(Var(*a, "RiferimentoNormeTecniche").find("\vUNI EN ISO 14683"), std::string::npos);
    // No volume: no ratio (and no division by zero shown as a number).
    EXPECT_FALSE(a->SV.empty());
    // Changes the result object the dialog reads; the new Prepara picks it up without another
    // calculation.
    a->Risultati->SetVolumeLordo(0);
    a->Prepara();
    EXPECT_EQ(a->SV, "");
    EXPECT_EQ(Var(*a, "SV"), "");
}

TEST_F(AllegatoA, AnUnknownConstructionYearTakesThePermitsAndOnlyAPostStoresIt)
{
    const int dg = Valore("SELECT ID FROM DatiGenerali").AsInteger();
    // Read as a count of days from the end of 1899, 27000 falls in December 1973, hence the year
    // expected below.
    Modifica(doc->DatiGenerali, dg, {{"AnnoCostruzione", Variant::Null()}, {"DataConcessione", Variant(27000.0)}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    {
        auto a = Apri();
        // Opening is enough to mark the dialog as modified, because the derived year is put in the
        // edited row at once.
        EXPECT_TRUE(a->Modified());
        EXPECT_EQ(a->DatiGenerali.FieldByName("AnnoCostruzione").AsInteger(), 1973);
        a->CancelEdits();
    }
    // Valore queries the database, not the dialog's row, so this proves that the cancelled year
    // was not written.
    ASSERT_TRUE(Valore("SELECT AnnoCostruzione FROM DatiGenerali").IsNull());
    // A second dialog derives the year again; this time it is saved along with the typed texts.
    auto a = Apri();
    a->SetTestoDatiGenerali("DatiCompilatore", "Ing. Anna Verdi\r\nOrdine di Milano 123");
    a->SetTestoDatiGenerali("LuogoDataAttestatoQualificazione", "Milano, 12/03/2014");
    a->SetTestoCertificazione("TipoTerminali", "Ventilconvettori");
    // A text outside the list and a year of 999 are both refused with EWarning. The earlier choice
    // survives the refusal, as the stored value after saving shows.
    EXPECT_THROW(a->SetTestoCertificazione("TipoTerminali", "Stufa"), EWarning);
    EXPECT_THROW(a->SetTestoCertificazione("AnnoInstGen", "999"), EWarning);
    a->SalvaModifiche();
    EXPECT_EQ(Valore("SELECT AnnoCostruzione FROM DatiGenerali").AsInteger(), 1973);
    EXPECT_EQ(Valore("SELECT LuogoDataAttestatoQualificazione FROM DatiGenerali").AsString(), "Milano, 12/03/2014");
    // The list's text is stored as a number, here 2, and Testo turns it back into the words.
    EXPECT_EQ(Valore("SELECT TipoTerminali FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 2);
    EXPECT_EQ(a->Testo(a->Certificazioni, "TipoTerminali"), "Ventilconvettori");
}

TEST_F(AllegatoA, ACertificationWithoutResultsIsRefused)
{
    {
        // Not calculated: the dialog opens, the print is refused.
        auto a = Apri();
        EXPECT_THROW(a->CheckStampa(), EWarning);
        EXPECT_THROW(framework::TPrintBase::Create<TStampaAllegatoA>(*doc, *a), EWarning);
    }
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
    // Added after the calculation, so results exist for the document but not for this
    // certification. Here the constructor itself refuses, whereas with no calculation at all the
    // dialog could still be opened.
    const int nuova = Oggetto(doc->Certificazioni, "Nuova", cartella.AsInteger(), 149, 100, {});
    ASSERT_TRUE(doc->Certificazioni.Locate("ID", nuova));
    // A try block rather than EXPECT_THROW, because the message is checked as well as the type.
    try {
        TAttestatoQualificazioneForm a(*doc);
        FAIL();
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
}

TEST_F(AllegatoA, ThePageShowsTheBuildingThePlantAndOnlyTheOwnersOfItsCertification)
{
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
    const int altra = Oggetto(doc->Certificazioni, "Altra", cartella.AsInteger(), 149, 100, {});
    // An owner of another certification: it must count neither among the print's records nor
    // appear on the page.
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome) VALUES (?, 'Estranei', 'Ugo')", altra);
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome) VALUES (?, 'Rossi', 'Maria')", certificazione);
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome) VALUES (?, 'Bianchi', 'Luca')", certificazione);
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto a = Apri();
    a->SetTestoDatiGenerali("DatiCompilatore", "Ing. Anna Verdi");
    // Saved before the print is created; the compiler's name is then looked for in the PDF.
    a->SalvaModifiche();
    auto m = framework::TPrintBase::Create<TStampaAllegatoA>(*doc, *a);
    EXPECT_EQ(m->Proprietari->RecordCount(), 2);
    ASSERT_NO_THROW(m->CreateReport());
    const std::string pdf = dir + "/allegato.pdf";
    ASSERT_GE(ScriviPdf(m->GetOutputFileName(), pdf), 1);
    // The -layout option pads columns with spaces. Runs of spaces and tabs shrink to one, but line
    // breaks stay, so each phrase sought has to sit on a single line.
    const std::string testo =
        std::regex_replace(Uscita("pdftotext -layout '" + pdf + "' -"), std::regex("[ \\t]+"), " ");
    EXPECT_NE(testo.find("ATTESTATO DI QUALIFICAZIONE ENERGETICA"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Rossi Maria"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Bianchi Luca"), std::string::npos);
    EXPECT_EQ(testo.find("Estranei"), std::string::npos);
    EXPECT_NE(testo.find("Gas naturale"), std::string::npos);
    EXPECT_NE(testo.find("Potenza nominale al focolare"), std::string::npos);
    EXPECT_NE(testo.find("Ing. Anna Verdi"), std::string::npos);
    EXPECT_NE(testo.find("Non sono presenti impianti"), std::string::npos);
    // The figures as the engine gives them.
    EXPECT_NE(testo.find(a->Fabbisogno), std::string::npos) << a->Fabbisogno;
    EXPECT_NE(testo.find(a->Indice + " " + a->Unita + " anno"), std::string::npos) << a->Indice;
    // With the variable set, the PDF is also copied to that path for viewing; overwriting lets
    // repeated runs use the same path.
    if (const char *copia = std::getenv("KELVO_PDF_COPIA"))
        std::filesystem::copy_file(pdf, copia, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(AllegatoA, AHeatPumpAloneIsCountedAtItsUsefulPowerOnElectricity)
{
    PompaDiCaloreAriaAcqua();
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto a = Apri();
    const engine::IUNIGeneratoriPtr generatori = a->Engine->GetCentraliTermiche()->FindByID(centrale)->GetGeneratori();
    // Proves that the heat pump is the plant's only generator, and guards the access to item 0
    // below.
    ASSERT_EQ(generatori->GetCount(), 1);
    EXPECT_FALSE(a->AlFocolare);
    EXPECT_EQ(a->EtichettaPotenza, "Potenza utile nominale");
    // The expected figure comes from the engine's own generator, with one decimal, so it follows
    // the fixture if its power changes.
    EXPECT_EQ(a->Potenza, reports::FormatFloatVariant(Variant(generatori->GetItem(0)->GetPnh()), 1));
    EXPECT_EQ(a->TipoGeneratore, "Pompa di calore");
    EXPECT_EQ(a->Combustibile, "Energia elettrica");
    EXPECT_FALSE(a->Condensazione);
    EXPECT_EQ(Var(*a, "alFocolare"), "False");
}

// A second heating plant on the zone, as the calculation would link it: its
// type against the first plant's (Null, read as 0), and its regulation
// text, already contained in the first one's, not repeated.
TEST_F(AllegatoA, TwoPlantsOfDifferentTypesMakeAMixedPlant)
{
    Esegui("UPDATE CentraliTermiche SET Regolatori = 'Climatica con sonda esterna' WHERE ID = ?", centrale);
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", centrale);
    // The plant's row takes the ID of this tree node, read back as the highest one. Both are
    // inserted after the calculation, so the engine knows nothing of the plant until it is added
    // by hand below.
    Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 2, ?, 'Centrale 2')",
           Variant::Array({cartella, Variant(document::tree::kCentraleTermica)}));
    const int seconda = Valore("SELECT Max(ID) FROM Tree").AsInteger();
    Esegui("INSERT INTO CentraliTermiche (ID, Regolatori) VALUES (?, ' Climatica ')", seconda);
    const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    auto a = Apri();
    EXPECT_EQ(a->TestoTipoImpianto, "Impianto autonomo");
    // The figure with the first boiler alone, against which the later sum is read.
    EXPECT_EQ(a->Potenza, "25,0");

    using engine::TUNIServizio;
    engine::IUNICentraleTermicaPtr c = a->Engine->GetCentraliTermiche()->Add();
    c->SetID(seconda);
    auto g = engine::AsIntf<engine::IUNIGeneratore>(c->GetGeneratori()->AddByName("GeneratoreCombustione"));
    g->SetID(seconda + 1);
    g->SetServizi({TUNIServizio::ueServizioRiscaldamento});
    g->SetIDCombustibile(metano);
    // 10 on top of the first boiler's 25 gives the "35,0" expected in each case.
    engine::Supports<engine::IUNIGeneratoreCombustione>(g)->SetPcn(10);
    const engine::IUNISubalternoPtr unita = a->Risultati->GetSubalterni()->GetItem(0)->GetSubalterno();
    auto *zona = dynamic_cast<engine::TUNIZonaTermica *>(unita->GetZoneTermiche()->GetItem(0).get());
    ASSERT_NE(zona, nullptr);
    // Being in the engine's list is not enough for this set-up: the zone is linked to the plant
    // too, for the heating service.
    zona->GetCentraliTermiche()->Add(c, {TUNIServizio::ueServizioRiscaldamento});

    // Only the second plant's type varies. The first one's Null counts as 0, so Null and 0 agree
    // with it and stay "autonomo", while 1 and 2 differ and give "misto".
    const struct {
        Variant Tipo;
        const char *Testo;
    } casi[] = {{Variant::Null(), "Impianto autonomo"}, {Variant(0), "Impianto autonomo"},
                {Variant(1), "Impianto misto"}, {Variant(2), "Impianto misto"}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Testo);
        Esegui("UPDATE CentraliTermiche SET TipoImpianto = ? WHERE ID = ?", Variant::Array({caso.Tipo, Variant(seconda)}));
        // The same dialog is prepared again in each pass, so an unchanged "35,0" also shows that
        // powers do not add up from one call to the next.
        a->Prepara();
        EXPECT_EQ(a->TestoTipoImpianto, caso.Testo);
        EXPECT_EQ(a->Regolazione, "Climatica con sonda esterna");
        EXPECT_EQ(a->Combustibile, "Gas naturale");
        // The furnace powers of both plants' boilers.
        EXPECT_EQ(a->Potenza, "35,0");
        EXPECT_EQ(Var(*a, "TipoImpianto"), caso.Testo);
    }
}

TEST_F(AllegatoA, AnAbruzzoDocumentPrintsOnlyItsFirstOwner)
{
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome) VALUES (?, 'Rossi', 'Maria')", certificazione);
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome) VALUES (?, 'Bianchi', 'Luca')", certificazione);
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto a = Apri();
    {
        auto m = framework::TPrintBase::Create<TStampaAllegatoA>(*doc, *a);
        EXPECT_EQ(m->Proprietari->RecordCount(), 2);
    }
    Esegui("UPDATE DatiGenerali SET MetodoCalcolo = 9");
    // The update went straight to the database; the open dataset must be read again before
    // IsMetodoAbruzzo can see it.
    db::RequeryDataSet(doc->DatiGenerali);
    ASSERT_TRUE(doc->IsMetodoAbruzzo());
    auto m = framework::TPrintBase::Create<TStampaAllegatoA>(*doc, *a);
    ASSERT_EQ(m->Proprietari->RecordCount(), 1);
    ASSERT_NO_THROW(m->CreateReport());
    const std::string pdf = dir + "/abruzzo.pdf";
    ASSERT_GE(ScriviPdf(m->GetOutputFileName(), pdf), 1);
    const std::string testo =
        std::regex_replace(Uscita("pdftotext -layout '" + pdf + "' -"), std::regex("[ \\t]+"), " ");
    const bool rossi = testo.find("Rossi Maria") != std::string::npos;
    const bool bianchi = testo.find("Bianchi Luca") != std::string::npos;
    // Passes when exactly one of the two names is printed; both or neither fails. Which of them
    // comes first is left open.
    EXPECT_TRUE(rossi != bianchi) << testo;
}

} // namespace
} // namespace kelvo::certificates
