// The certificate of the rules before 2015 on the small test building: what
// its dialog shows from the calculation, the dates, the certifiers, the
// recommended measures and their XML, the declaration option, the class
// index, and that closing without saving leaves the document as it was.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"
#include "certificates/ValidazioneSchema.h"
#include "editor/EdificioCalcolo.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/MemData.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "reports/PdfProva.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;

// The in-process check and the xmllint command both take this one path, so the stored text is
// judged twice against the same schema.
const std::string kSchemaInterventi = std::string(KELVO_SOURCE_DIR) + "/data/xsd/interventi-pre2015.xsd";

// The state shared through the whole fixture is the cursor of doc->Certificazioni. The dialog's
// constructor gets the document but no ID, so it works on the row the cursor stands on. SetUp,
// Calcola and Apri therefore each put the cursor on the test certification, and a test that wants
// another row has to locate it and construct the dialog itself.
class AttestatoPre2015 : public EdificioProva {
public:
    void SetUp() override
    {
        // The base fixture has to run first, because the next two lines already use its document
        // and its certification ID.
        EdificioProva::SetUp();
        Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
        doc->Certificazioni.Locate("ID", certificazione);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. A test that must stop
    // there wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        // Moves the cursor back to the test certification, wherever the calculation left it.
        doc->Certificazioni.Locate("ID", certificazione);
    }
    // Returns a dialog already loaded and owned by the caller. Nothing is stored until the test
    // calls SaveData, so a test that reads the database afterwards saves first. Passing false
    // opens the other kind of certificate, which offers no second certifier.
    std::unique_ptr<TAttestatoPrestazioneEnergetica> Apri(bool ape = true)
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoPrestazioneEnergetica>(*doc, ape);
        a->LoadData();
        return a;
    }
    // Every row of the tables the dialog may write, as text.
    std::string Tabelle()
    {
        // The dump is compared as one string, so it has to be the same for the same data: the
        // tables come in a fixed order and the rows are sorted by ID.
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Proprietari", "Certificazioni_DatiCatastali", "Opzioni"}) {
            // A table name cannot be bound as a query parameter, so it is joined into the text.
            // The names come only from the fixed list above.
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            out += std::string(t) + ":\n";
            for (q->First(); !q->Eof(); q->Next()) {
                // A null is written as a marker of its own, so a column that changes from null to
                // an empty string still shows up as a difference.
                for (const auto &f : q->Fields()) out += f->FieldName() + "=" + (f->IsNull() ? "<null>" : f->AsString()) + ";";
                out += "\n";
            }
        }
        return out;
    }
    // Builds a one-row set in memory with the columns of an archive subject. The tests dereference
    // the returned pointer within the call that uses it, and the temporary lives until the end of
    // that full expression.
    static std::unique_ptr<framework::TMemData> Soggetto(const std::string &cognome, const std::string &nome)
    {
        auto s = std::make_unique<framework::TMemData>();
        for (const char *f : {"CognomeSoggetto", "NomeSoggetto", "Indirizzo", "Civico", "Comune", "Provincia", "Telefono",
                              "Mail", "Titolo", "Ordine/Iscrizione", "DichiarazioneIndipendenza",
                              "InformazioniAggiuntive"})
            s->CreateField(f, db::FieldType::String, 255);
        // The one integer column is created last, after twelve text columns. The record below
        // lists its thirteen values in that same order, so a new field must be added at the same
        // position in both places.
        s->CreateField("TipoCertificatore", db::FieldType::Integer);
        s->Open();
        s->AppendRecord({cognome, nome, std::string("Via Po"), std::string("3"), std::string("Torino"),
                         std::string("TO"), std::string("011 123"), std::string("studio@esempio.it"),
                         std::string("Ingegnere"), std::string("Ordine TO 123"), std::string("dichiaro"),
                         std::string("note"), 2});
        s->First();
        return s;
    }
};

// Calcola is deliberately not called. The dialog still opens here, and the refusal comes only from
// CheckStampa. In the next test a calculation exists but lacks the chosen certification, and there
// the constructor itself refuses.
TEST_F(AttestatoPre2015, WithoutACalculationThePlantGroupsStayEmptyAndThePrintWarns)
{
    auto a = Apri();
    EXPECT_FALSE(a->HasCalculation());
    // -1 stands for no choice at all; the valid choices run from 0 to 2.
    EXPECT_EQ(a->ServiziClassificazione, -1);
    EXPECT_FALSE(a->StampaChiude);
    for (int s = 0; s < 3; ++s) {
        // Without results all three groups stay on screen, empty. Groups are hidden only once a
        // calculation shows that the service has no plant.
        EXPECT_TRUE(a->GruppoVisibile[size_t(s)]);
        EXPECT_EQ(a->Combustibili[size_t(s)], "");
        EXPECT_TRUE(a->Potenze[size_t(s)].IsNull());
    }
    // The message matters as well as the type, so the exception is caught by hand instead of with
    // EXPECT_THROW. FAIL returns from the test, and an exception of another type would pass this
    // handler and fail the test too.
    try {
        a->CheckStampa();
        FAIL() << "printed without a calculation";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
    EXPECT_EQ(a->IndirizzoEdificio.find("Milano (MI)") != std::string::npos, true) << a->IndirizzoEdificio;
}

// The order is the point: the new certification is added after the calculation, so results exist
// for the document but not for this row.
TEST_F(AttestatoPre2015, ACertificationAddedAfterTheCalculationIsRefused)
{
    Calcola();
    // The parent of the test certification is read so that the new one becomes its sibling in the
    // tree.
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
    const int nuova = Oggetto(doc->Certificazioni, "Nuova", cartella.AsInteger(), 149, 100, {});
    ASSERT_TRUE(doc->Certificazioni.Locate("ID", nuova));
    try {
        // Apri would move the cursor back to the test certification, so the dialog is constructed
        // directly on the row located above.
        TAttestatoPrestazioneEnergetica a(*doc, true);
        FAIL() << "opened without results";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
}

TEST_F(AttestatoPre2015, ThePlantsAndTheClassificationServicesFollowTheCalculation)
{
    // Read once and used after every later SetUp, so it counts on each freshly built test building
    // giving the fuel the same ID.
    const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    const struct {
        const char *Caso;
        int Servizi;           // of the zone's plant link
        bool SecondaCaldaia;   // a second boiler on the same gas
        bool PompaDiCalore;
        // The choices are 0 for heating and hot water together, 1 for heating alone and 2 for hot
        // water alone. Abilitati is indexed by the same numbers: with no hot-water link only
        // choice 1 stays enabled, hence {false, true, false}.
        int Selezione;
        std::array<bool, 3> Abilitati;
        std::string Riscaldamento, ACS;
        // A negative figure means that the power is not fixed in advance and only has to be above
        // zero.
        double Potenza;
    } casi[] = {
        {"heating and hot water", 3, false, false, 0, {true, true, true}, "Gas naturale", "Gas naturale", 25},
        {"no hot-water link", 1, false, false, 1, {false, true, false}, "Gas naturale", "", 25},
        {"two boilers on one fuel", 3, true, false, 0, {true, true, true}, "Gas naturale", "Gas naturale", 45},
        {"an electric heat pump", 3, false, true, 0, {true, true, true}, "Energia elettrica", "Energia elettrica", -1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        // The framework has already run SetUp once before the body. Tearing down and setting up
        // again gives each case a fresh building, so a boiler or heat pump added by one case does
        // not reach the next. The framework tears down the last one.
        TearDown();
        SetUp();
        // The plant is changed before Calcola, because the dialog shows what the calculation
        // found. The update has no condition and so reaches every zone link.
        Esegui("UPDATE Zone_Centrali SET Servizi = ?", c.Servizi);
        // The second boiler has two power figures, 19 and 20. The expected total of 45 is 25 + 20,
        // so the figure summed is PotenzaFocolare and not Potenza. The fuel name is expected once,
        // although two boilers use it.
        if (c.SecondaCaldaia)
            Oggetto(doc->GeneratoriTermici, "Caldaia 2", centrale, document::tree::kGeneratoreTermico, 2,
                    {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", metano}, {"Potenza", 19.0},
                     {"PotenzaFocolare", 20.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2}, {"RProd", 95.0},
                     {"RTU100", 96.0}, {"RTU30", 104.0}});
        if (c.PompaDiCalore) PompaDiCaloreAriaAcqua();
        ASSERT_NO_FATAL_FAILURE(Calcola());
        auto a = Apri();
        ASSERT_TRUE(a->HasCalculation());
        EXPECT_TRUE(a->StampaChiude);
        EXPECT_EQ(a->ServiziClassificazione, c.Selezione);
        EXPECT_EQ(a->ServizioAbilitato, c.Abilitati);
        EXPECT_EQ(a->Combustibili[0], c.Riscaldamento);
        EXPECT_EQ(a->Combustibili[1], c.ACS);
        EXPECT_EQ(a->GruppoVisibile[1], !c.ACS.empty());
        // No cooling plant: its group hides.
        EXPECT_FALSE(a->GruppoVisibile[2]);
        if (c.Potenza > 0) EXPECT_NEAR(a->Potenze[0].AsFloat(), c.Potenza, 1e-9);
        else EXPECT_GT(a->Potenze[0].AsFloat(), 0);
        // The indices are per floor area for a dwelling, heating and hot water over the same area.
        EXPECT_EQ(a->UnitaIndice, "kWh/m\u00b2");
        // The two indices can be added directly only because both are divided by the same floor
        // area.
        EXPECT_NEAR(a->EPgl, a->EPi + a->EPacs, 1e-9);
        EXPECT_GT(a->EPi, 0);
    }
}

// One dialog serves all the cases, so each release date has to replace the expiry left by the one
// before, and the null in the last case has to clear it. The leap day settles the order of the
// steps: going ten years on first, stopping at 28 February 2026 and then taking a day off would
// give the 27th, while the 28th is expected.
TEST_F(AttestatoPre2015, TheExpiryIsTenYearsLessADayAndFollowsOnlyTheReleaseDate)
{
    auto a = Apri();
    const struct {
        Variant Rilascio;
        Variant Scadenza;
    } casi[] = {
        {Variant::FromDateTime(EncodeDate(2016, 2, 29)), Variant::FromDateTime(EncodeDate(2026, 2, 28))},
        {Variant::FromDateTime(EncodeDate(2015, 3, 15)), Variant::FromDateTime(EncodeDate(2025, 3, 14))},
        {Variant::Null(), Variant::Null()},
    };
    for (const auto &c : casi) {
        a->SetDataRilascio(c.Rilascio);
        const Variant s = a->Certificazioni.FieldByName("DataScadenza").Value();
        if (c.Scadenza.IsNull()) EXPECT_TRUE(s.IsNull());
        else EXPECT_EQ(s.AsDateTime(), c.Scadenza.AsDateTime());
    }
    // The validity choice leaves the expiry alone.
    a->SetDataRilascio(Variant::FromDateTime(EncodeDate(2015, 3, 15)));
    a->SetCertificazione("ValiditaCertificato", 1);
    EXPECT_EQ(a->Certificazioni.FieldByName("DataScadenza").AsDateTime(), EncodeDate(2025, 3, 14));
}

TEST_F(AttestatoPre2015, ASecondCertifierHasItsOwnColumnsAndTheQualificationHasOne)
{
    auto a = Apri();
    EXPECT_EQ(a->NumSoggettiCertificatori(), 1);
    EXPECT_TRUE(a->ToggleVisibile());
    EXPECT_EQ(a->ToggleCaption(), "Aggiungi soggetto certificatore");
    EXPECT_FALSE(a->CoppiaVisibile());
    a->ToggleCertificatori();
    EXPECT_EQ(a->NumSoggettiCertificatori(), 2);
    EXPECT_TRUE(a->SecondoCertificatore());
    EXPECT_EQ(a->ToggleCaption(), "Elimina soggetto certificatore");
    EXPECT_TRUE(a->CoppiaVisibile());
    // With the second certifier shown, the plain column name is mapped to the one ending in 2, so
    // the same fields on screen edit the second person.
    EXPECT_EQ(a->ColonnaCertificatore("CognomeSoggettoCertificatore"), "CognomeSoggettoCertificatore2");

    a->SetDatiGenerali("CognomeSoggettoCertificatore", std::string("Primo"));
    // The column name passed in selects the certifier to fill. The suffix 2 sends the name,
    // address, title and type to the second set of columns.
    a->ImportSubjectFromArchive("CognomeSoggettoCertificatore2", *Soggetto("Secondo", "Ugo"));
    a->SaveData();
    a.reset();
    // A query with several columns comes back as an array, indexed in the order of the SELECT
    // list. The dialog is gone by now, so these are the stored values.
    const Variant r = Valore("SELECT CognomeSoggettoCertificatore, NomeSoggettoCertificatore, "
                             "IndirizzoSoggettoCertificatore, CognomeSoggettoCertificatore2, NomeSoggettoCertificatore2, "
                             "IndirizzoSoggettoCertificatore2, TitoloSoggettoCertificatore2, TipoSoggettoCertificatore2, "
                             "NumSoggettiCertificatori FROM DatiGenerali");
    EXPECT_EQ(r[0].AsString(), "Primo");
    // Only the surname was set for the first certifier. The nulls here and below show that the
    // import did not spill into the first set of columns.
    EXPECT_TRUE(r[1].IsNull());
    EXPECT_TRUE(r[2].IsNull());
    EXPECT_EQ(r[3].AsString(), "Secondo");
    EXPECT_EQ(r[4].AsString(), "Ugo");
    EXPECT_EQ(r[5].AsString(), "Via Po");
    EXPECT_EQ(r[6].AsString(), "Ingegnere");
    EXPECT_EQ(r[7].AsInteger(), 2);
    EXPECT_EQ(r[8].AsInteger(), 2);

    auto b = Apri();
    b->ToggleCertificatori();
    EXPECT_EQ(b->NumSoggettiCertificatori(), 1);
    EXPECT_FALSE(b->SecondoCertificatore());
    // The removal is dropped before another dialog opens on the same document, so it cannot affect
    // what that one shows.
    b->CancelEdits();
    auto aqe = Apri(false);
    EXPECT_FALSE(aqe->ToggleVisibile());
    EXPECT_FALSE(aqe->CoppiaVisibile());
}

TEST_F(AttestatoPre2015, ADesignerAndAnOwnerFromTheArchive)
{
    auto a = Apri();
    // The designer takes surname and name joined in a single column, "Verdi Anna", while an owner
    // keeps them in two. The target is again chosen by column name, which is why DirettoreLavori
    // must stay null.
    a->ImportSubjectFromArchive("Costruttore", *Soggetto("Verdi", "Anna"));
    // No AppendOwner comes first: the import itself provides the owner row and links it to the
    // certification.
    a->ImportOwner(*Soggetto("Neri", "Carlo"));
    // Has to follow the owner import. The archive subject brings Torino (TO), and this call
    // replaces it with Pavia (PV).
    a->ImportComune(true, "Pavia", "PV");
    a->SaveData();
    a.reset();
    const Variant c = Valore("SELECT Costruttore, IndirizzoCostruttore, TelefonoCostruttore, EmailCostruttore, "
                             "DirettoreLavori FROM Certificazioni WHERE ID = ?",
                             certificazione);
    EXPECT_EQ(c[0].AsString(), "Verdi Anna");
    EXPECT_EQ(c[1].AsString(), "Via Po");
    EXPECT_EQ(c[2].AsString(), "011 123");
    EXPECT_EQ(c[3].AsString(), "studio@esempio.it");
    EXPECT_TRUE(c[4].IsNull());
    const Variant p = Valore("SELECT IDCertificazione, Cognome, Nome, Comune, Provincia, Email FROM Proprietari");
    EXPECT_EQ(p[0].AsInteger(), certificazione);
    EXPECT_EQ(p[1].AsString(), "Neri");
    EXPECT_EQ(p[2].AsString(), "Carlo");
    EXPECT_EQ(p[3].AsString(), "Pavia");
    EXPECT_EQ(p[4].AsString(), "PV");
    EXPECT_EQ(p[5].AsString(), "studio@esempio.it");
}

// A scenario result with n measures, each with its figures, and the scenario's own.
std::string Scenario(int n)
{
    std::string x = "<scenario><interventi>";
    // Measure i gets the index (100 - i).5, so the first has 99.5 and the second 98.5. All differ
    // from the scenario's own 60.25, so the tests can tell which figure was taken.
    for (int i = 1; i <= n; ++i)
        x += "<intervento><id>" + std::to_string(i) + "</id><EP>" + std::to_string(100 - i) +
             ".5</EP><classe>C</classe><tempoRitorno>" + std::to_string(i) + "</tempoRitorno></intervento>";
    return x + "</interventi><EP>60.25</EP><classe>B</classe><tempoRitorno>12</tempoRitorno></scenario>";
}

TEST_F(AttestatoPre2015, MeasuresFromAScenarioFillAtMostFiveRows)
{
    // The expected names come from this same function, so the test does not depend on the wording
    // of the catalogue.
    const auto nome = [](int id) { return engine::DescrizioneIntervento(id); };
    const struct {
        int Misure, Righe;
        double PER;
    } casi[] = {{7, 5, 60.25}, {1, 1, 99.5}};
    // With seven measures, five are kept and the overall row takes the scenario's 60.25. With a
    // single measure the overall row takes that measure's own 99.5 instead.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Misure);
        auto a = Apri();
        TXMLDocument xml;
        xml.LoadFromBytes(Scenario(c.Misure), "");
        a->ImportaInterventi(xml.EnsureRoot(), nome);
        for (int i = 0; i < kRighePre2015; ++i) {
            const TRigaPre2015 &r = a->Raccomandazioni.Righe[size_t(i)];
            EXPECT_EQ(r.Vuota(), i >= c.Righe) << i;
            if (i < c.Righe) {
                EXPECT_EQ(r.Nome, engine::DescrizioneIntervento(i + 1));
                EXPECT_DOUBLE_EQ(r.Prestazione.AsFloat(), 99.5 - i);
                EXPECT_EQ(r.TempoRitorno.AsInteger(), i + 1);
            }
        }
        EXPECT_DOUBLE_EQ(a->Raccomandazioni.PER.Prestazione.AsFloat(), c.PER);
        EXPECT_TRUE(a->Modified());
        // Drops the five imported rows, so the next case starts from empty grids and can expect
        // rows two to five to be empty.
        a->CancelEdits();
    }
    // A scenario without measures changes nothing.
    auto a = Apri();
    // A measure typed by hand must survive the refused import, so the check for an empty scenario
    // has to come before any row is cleared.
    a->Raccomandazioni.Righe[0].Nome = "Mio intervento";
    TXMLDocument vuoto;
    vuoto.LoadFromBytes("<scenario><interventi/></scenario>", "");
    EXPECT_THROW(a->ImportaInterventi(vuoto.EnsureRoot(), nome), EWarning);
    EXPECT_EQ(a->Raccomandazioni.Righe[0].Nome, "Mio intervento");
}

TEST_F(AttestatoPre2015, TheStoredMeasuresWriteEveryRowAndSatisfyTheirSchema)
{
    auto a = Apri();
    a->Raccomandazioni.Righe[0] = {"Coibentazione della copertura", Variant(81.5), Variant("C"), Variant(8)};
    // A name outside the catalogue with no figures. The row after it is left empty on purpose,
    // between filled ones, to show that a gap keeps its place.
    a->Raccomandazioni.Righe[1] = {"Un intervento su misura", Variant::Null(), Variant::Null(), Variant::Null()};
    a->Raccomandazioni.Righe[3] = {"Sostituzione generatore di calore", Variant(70.0), Variant::Null(), Variant(4)};
    a->Raccomandazioni.PER = {"", Variant(65.25), Variant("B"), Variant(9)};
    // The rows were assigned straight to the member, past any setter, so this call tells the
    // dialog about the change before the save.
    a->RaccomandazioniModificate();
    a->SaveData();
    const std::string testo = Valore("SELECT Interventi FROM Certificazioni WHERE ID = ?", certificazione).AsString();
    EXPECT_TRUE(ErroriSchema(testo, kSchemaInterventi).empty()) << testo;
    const std::string file = dir + "/interventi.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint reads it.
    std::ofstream(file) << testo;
    // A second verdict from an independent validator. Its error output is discarded, and a missing
    // xmllint also gives a nonzero result, so the tool must be installed for this test to pass.
    EXPECT_EQ(std::system(("xmllint --noout --schema '" + kSchemaInterventi + "' '" + file + "' 2>/dev/null").c_str()), 0)
        << testo;

    TXMLDocument xml;
    xml.LoadFromBytes(testo, "");
    const IXMLNodePtr list = xml.EnsureRoot()->FindChild("Interventi");
    ASSERT_TRUE(list);
    // Every row is written, including the empty ones, so that position alone brings each measure
    // back to its row.
    ASSERT_EQ(list->GetChildCount(), kRighePre2015);
    const IXMLNodePtr terza = list->GetChild(2);
    // An empty row is stored with type 0 and an empty name. Type 0 also marks a free text such as
    // row 1, so the name is what tells the two apart. A null figure has no element at all, as with
    // Q here and Classe in row 3.
    EXPECT_EQ(terza->FindChild("Tipo")->GetText(), "0");
    EXPECT_EQ(terza->FindChild("Nome")->GetText(), "");
    EXPECT_FALSE(terza->FindChild("Q"));
    EXPECT_EQ(list->GetChild(0)->FindChild("Tipo")->GetText(), "5");
    EXPECT_EQ(list->GetChild(1)->FindChild("Tipo")->GetText(), "0");
    EXPECT_FALSE(list->GetChild(3)->FindChild("Classe"));
    EXPECT_FALSE(xml.EnsureRoot()->FindChild("Interventi")->GetChild(0)->FindChild("Ris"));

    // Read back as written.
    a.reset();
    auto b = Apri();
    EXPECT_EQ(b->Raccomandazioni.Righe[0].Nome, "Coibentazione della copertura");
    EXPECT_DOUBLE_EQ(b->Raccomandazioni.Righe[0].Prestazione.AsFloat(), 81.5);
    EXPECT_EQ(b->Raccomandazioni.Righe[3].TempoRitorno.AsInteger(), 4);
    EXPECT_DOUBLE_EQ(b->Raccomandazioni.PER.Prestazione.AsFloat(), 65.25);
    EXPECT_EQ(b->Raccomandazioni.PER.Classe.AsString(), "B");
}

// Four memos with no usable measures: empty, blank, cut off in the middle and plain text. None of
// them may keep the user from opening the certificate.
TEST_F(AttestatoPre2015, AnEmptyOrUnreadableMemoOpensWithEmptyGrids)
{
    for (const char *memo : {"", "   ", "<Document><Interventi><Intervento>", "not xml at all"}) {
        SCOPED_TRACE(memo);
        Esegui("UPDATE Certificazioni SET Interventi = ? WHERE ID = ?", Variant::Array({std::string(memo), certificazione}));
        // The UPDATE went to the database past the open data set, which has to be refreshed before
        // the dialog reads from it.
        doc->Certificazioni.Resync();
        std::unique_ptr<TAttestatoPrestazioneEnergetica> a;
        ASSERT_NO_THROW(a = Apri());
        for (const TRigaPre2015 &r : a->Raccomandazioni.Righe) EXPECT_TRUE(r.Vuota());
        EXPECT_TRUE(a->Raccomandazioni.PER.Vuota());
        // Falling back to empty grids does not count as an edit, so closing would not ask to save.
        EXPECT_FALSE(a->Modified());
    }
}

TEST_F(AttestatoPre2015, TheDeclarationOptionIsCreatedOnTheFirstSaveAndAFailingStoreIsReported)
{
    auto opzione = [&] {
        return Valore("SELECT Valore FROM Opzioni WHERE Classe = 'Certificato' AND Nome = 'AttoNotorio'");
    };
    // Starts with no option row, so the first value must come from the default, which is true, and
    // the first save has to create the row even though nothing was edited.
    Esegui("DELETE FROM Opzioni WHERE Classe = 'Certificato' AND Nome = 'AttoNotorio'");
    {
        auto a = Apri();
        EXPECT_TRUE(a->AttoNotorio);
        a->SaveData();
        EXPECT_EQ(opzione().AsString(), "True");
        a->SetAttoNotorio(false);
        EXPECT_TRUE(a->Modified());
        a->SaveData();
        EXPECT_EQ(opzione().AsString(), "False");
    }
    EXPECT_FALSE(Apri()->AttoNotorio);
    // An unreadable value keeps the declaration in the print.
    Esegui("UPDATE Opzioni SET Valore = 'forse' WHERE Classe = 'Certificato' AND Nome = 'AttoNotorio'");
    // Only a readable False switches the declaration off; "forse" counts as true.
    EXPECT_TRUE(Apri()->AttoNotorio);

    // The option cannot be stored: the user hears it; the certificate is stored all the same.
    Esegui("CREATE TRIGGER OpzioniFerme BEFORE UPDATE ON Opzioni BEGIN SELECT RAISE(ABORT, 'opzioni in sola lettura'); END");
    auto a = Apri();
    // One edit goes to the certificate and one to the option. The trigger blocks only updates of
    // Opzioni, so the test can see that the first is stored although the second fails.
    a->SetCertificazione("CodiceCertificato", std::string("0060030000999"));
    a->SetAttoNotorio(false);
    try {
        a->SaveData();
        FAIL() << "the failed store went unreported";
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("atto notorio"), std::string::npos) << e.what();
    }
    EXPECT_EQ(opzione().AsString(), "forse");
    EXPECT_EQ(Valore("SELECT CodiceCertificato FROM Certificazioni WHERE ID = ?", certificazione).AsString(),
              "0060030000999");
    EXPECT_TRUE(a->Modified()) << "the unsaved option keeps the question on closing";
}

TEST_F(AttestatoPre2015, ClosingWithoutSavingLeavesEveryTableAsItWas)
{
    // The owner and the cadastral row are inserted before the first dump, so the session has
    // existing rows to leave alone or delete, and the dump already includes them.
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome) VALUES (?, 'Rossi', 'Mario')", certificazione);
    Esegui("INSERT INTO Certificazioni_DatiCatastali (ParentID, Foglio, Mappale) VALUES (?, '12', '345')", certificazione);
    const std::string prima = Tabelle();
    bool chiesto = false;
    {
        doc->Certificazioni.Locate("ID", certificazione);
        // Unlike Apri, this runs the dialog through Execute with the edits as its body, and makes
        // no LoadData call of its own.
        TAttestatoPrestazioneEnergetica a(*doc, true);
        a.Execute([&] {
            a.SetCertificazione("CodiceCertificato", std::string("X"));
            a.SetTestoDatiGenerali("TipologiaEdilizia", "2");
            a.SetTestoCertificazione("NoteCertificato", "una nota");
            a.SetDataRilascio(Variant::FromDateTime(EncodeDate(2015, 3, 15)));
            a.AppendOwner();
            a.SetProprietario("Cognome", std::string("Bianchi"));
            a.AppendOwner();
            a.SetProprietario("Cognome", std::string("Gialli"));
            // Index 0 is the row inserted above, so the test covers a deletion as well as
            // additions. The next line passes the index of the new row straight on to its setter.
            a.EliminaDatoCatastale(0);
            a.SetDatoCatastale(a.AggiungiDatoCatastale(), "Foglio", "7");
            a.ToggleCertificatori();
            a.SetAttoNotorio(false);
            a.Raccomandazioni.Righe[0].Nome = "Coibentazione della copertura";
            a.RaccomandazioniModificate();
            // Has to be read before CancelEdits, which drops the edits that the flag reports.
            chiesto = a.Modified();  // the window would ask; the user answers No
            a.CancelEdits();
        });
    }
    EXPECT_TRUE(chiesto);
    EXPECT_EQ(Tabelle(), prima);
}

TEST_F(AttestatoPre2015, TypedTextIsTakenAsItsColumnHoldsIt)
{
    auto a = Apri();
    const struct {
        const char *Colonna, *Testo;
        bool Valido;
        Variant Atteso;
    } casi[] = {
        {"AnnoInstallazioneRiscaldamento", "1998", true, Variant(1998)},
        {"AnnoInstallazioneRiscaldamento", " ", true, Variant::Null()},
        {"AnnoInstallazioneRiscaldamento", "19a8", false, Variant()},
        {"VeNetPotenzaIlluminazione", "1,25", true, Variant(1.25)},
        {"VeNetPotenzaIlluminazione", "kW", false, Variant()},
        {"CodiceCertificato", "0060030000123", true, Variant("0060030000123")},
        {"CodiceCertificato", "", true, Variant::Null()},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.Colonna) + " '" + c.Testo + "'");
        // A known value is put in first. Without it, a text that should clear the column could not
        // be told from one that did nothing.
        a->SetCertificazione(c.Colonna, Variant(7));
        // Read back from the field instead of assuming 7, because a text column may hold the value
        // in another type.
        const Variant prima = a->Certificazioni.FieldByName(c.Colonna).Value();
        if (!c.Valido) {
            EXPECT_THROW(a->SetTestoCertificazione(c.Colonna, c.Testo), EWarning);
            EXPECT_EQ(a->Certificazioni.FieldByName(c.Colonna).Value(), prima);
            continue;
        }
        // The decimal comma is accepted, so "1,25" becomes 1.25, and the code keeps its leading
        // zeros because its column is text. A blank or empty text becomes null, not zero or an
        // empty string.
        a->SetTestoCertificazione(c.Colonna, c.Testo);
        const Variant v = a->Certificazioni.FieldByName(c.Colonna).Value();
        if (c.Atteso.IsNull()) EXPECT_TRUE(v.IsNull());
        else EXPECT_EQ(v.AsString(), c.Atteso.AsString());
    }
    EXPECT_THROW(a->SetTestoCertificazione("CodiceCertificato", std::string(51, '1')), EWarning);
}

TEST_F(AttestatoPre2015, SavedOwnersAndCadastralRowsBelongToTheCertification)
{
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
    const int altra = Oggetto(doc->Certificazioni, "Altra", cartella.AsInteger(), 149, 100, {});
    // An owner of a sibling certification, which must neither be listed here nor be touched by the
    // saves below.
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome) VALUES (?, 'Altrui')", altra);
    auto a = Apri();
    EXPECT_EQ(a->RigheProprietari.Count(), 0) << "an owner of another certification";
    a->AppendOwner();
    a->SetProprietario("Cognome", std::string("Rossi"));
    a->SetDatoCatastale(a->AggiungiDatoCatastale(), "Foglio", "12");
    // Row 0 is the one just added. The refused text must not spoil it: the save below still stores
    // its Foglio as 12.
    EXPECT_THROW(a->SetDatoCatastale(0, "Mappale", std::string(51, '9')), EWarning);
    a->SaveData();
    EXPECT_EQ(Valore("SELECT Count(*) FROM Proprietari WHERE IDCertificazione = ?", certificazione).AsInteger(), 1);
    EXPECT_EQ(Valore("SELECT Foglio FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsString(),
              "12");
    EXPECT_FALSE(a->Modified());
    a->EliminaProprietario();
    a->SaveData();
    EXPECT_EQ(Valore("SELECT Count(*) FROM Proprietari WHERE IDCertificazione = ?", certificazione).AsInteger(), 0);
    // The one owner left is that of the other certification, so the deletion reached only the row
    // of this one.
    EXPECT_EQ(Valore("SELECT Count(*) FROM Proprietari").AsInteger(), 1);
}

TEST_F(AttestatoPre2015, TheClassIndexOfEachServiceChoiceGoesToTheNextClassAtALimit)
{
    // The scale is asked for with the results, so this test needs a calculation before the dialog
    // opens.
    Calcola();
    auto a = Apri();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int scelta = 0; scelta < 3; ++scelta) {
        const auto scala = a->Engine->GetClassificazione(a->Risultati, ServiziClassificazionePre2015(scelta));
        ASSERT_TRUE(scala);
        const int n = scala->GetCount();
        ASSERT_GT(n, 2);
        // The value rated goes into the services chosen; the other holds a figure to be ignored.
        const auto valuta = [&](double v) {
            // For choice 0 the value is split in two equal halves, whose sum is exactly v again,
            // so a limit is hit without rounding. For choice 1 or 2 the whole value goes to the
            // service rated and the other gets 1e6, which would push the class to the bad end if
            // it were counted.
            a->ServiziClassificazione = scelta;
            a->EPi = scelta == 0 ? v / 2 : (scelta == 1 ? v : 1e6);
            a->EPacs = scelta == 0 ? v / 2 : (scelta == 2 ? v : 1e6);
            a->ComputeClassIndex();
            return a->IndiceClasse;
        };
        // The last class is left out because it has no next one to move to.
        for (int k = 0; k + 1 < n; ++k) {
            const double limite = scala->GetItem(k)->GetLimite();
            // A limit that is not finite has no value just below or above it to try.
            if (!std::isfinite(limite)) continue;
            SCOPED_TRACE("scelta " + std::to_string(scelta) + " classe " + std::to_string(k));
            EXPECT_EQ(valuta(limite - 0.01), k);
            // The limit itself already belongs to the next class: a class holds only values
            // strictly below its limit.
            EXPECT_EQ(valuta(limite), std::min(k + 1, n - 1));
            EXPECT_EQ(valuta(limite + 0.01), std::min(k + 1, n - 1));
        }
        // NaN compares false with every limit, so it is below none of them and has to end in the
        // last class.
        EXPECT_EQ(valuta(nan), n - 1);
    }
}

} // namespace
} // namespace kelvo::certificates
