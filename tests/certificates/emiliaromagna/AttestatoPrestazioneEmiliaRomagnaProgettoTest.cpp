// The Emilia-Romagna certificate dialog of the rules before 2015 on the
// small test building calculated with the regional method, and a fixture
// "DataER.mdb" of made-up rows: the presets stay in the edit buffer (so
// cancelling leaves every table as it was), the release type of a new
// building, a stored generation code kept over the generic one, the
// completeness check in its order, the improvement import, and the export
// of a file that validates.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "ArchivioERProva.h"
#include "certificates/emiliaromagna/AttestatoPrestazioneEmiliaRomagna.h"
#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/ValidazioneSchema.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "editor/EdificioCalcolo.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::certificates::emiliaromagna {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;

// The export and the schema that checks its result must get this same string, because validation
// matches elements by namespace as well as by name.
const std::string kNamespaceER = "http://example.test/sace-pre2015";

// Test building plus an opened fixture archive. A test first changes the document, then calls
// Calcola, then Apri; the dialog it gets works on doc and archivio, so it has to be gone before
// the fixture is torn down.
class AttestatoER : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        // Code A944 is row 100 of the fixture's municipalities, the one that has cadastral
        // sections.
        Generali({{"DataApplicazione", kData2014}, {"MetodoCalcolo", 3}, {"CodiceCatastale", "A944"}});
        // A record still in edit is posted here, since the SQL reads in these tests see stored
        // values and not a dataset's pending ones.
        if (doc->DatiGenerali.State() == db::dsEdit) doc->DatiGenerali.Post();
        archivio.Open(fixture.file);
    }
    // A failed assertion in here returns from this helper alone; the calling test carries on with
    // its next line.
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        // Puts the cursor back on the tested certificate, wherever the calculation left it.
        doc->Certificazioni.Locate("ID", certificazione);
    }
    // Opens the dialog as a user would find it: the constructor binds it to the current
    // certificate's document and archive, and Prepara applies the presets. The caller owns the
    // result.
    std::unique_ptr<TAttestatoPrestazioneEmiliaRomagna> Apri()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoPrestazioneEmiliaRomagna>(*doc, &archivio);
        a->Prepara();
        return a;
    }
    // Text image of the four tables the dialog can write, for comparing the state before and
    // after. It reads through SQL, so edits still waiting in a buffer do not show; ordering by ID
    // keeps two images of equal data equal.
    std::string Tabelle()
    {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Certificazioni_DatiCatastali", "Certificazioni_Interventi"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            out += std::string(t) + ":\n";
            for (q->First(); !q->Eof(); q->Next()) {
                // A null is written apart from an empty text, so a field that goes from one to the
                // other changes the image.
                for (const auto &f : q->Fields()) out += f->FieldName() + "=" + (f->IsNull() ? "<null>" : f->AsString()) + ";";
                out += "\n";
            }
        }
        return out;
    }
    // Every datum the check asks for, in the buffer.
    static void Completa(TAttestatoPrestazioneEmiliaRomagna &a)
    {
        // The codes are chosen from the fixture rows. Where a list has 1 as "other", 2 or higher
        // is used, as "other" would ask for its text too. Distribution 2, regulation 3, emission 5
        // and generation 4 are all rows marked INV.
        for (const auto &[c, v] : std::vector<std::pair<const char *, Variant>> {
                 {"ERTipoRilascio", Variant(0)}, {"DataRilascio", Variant::FromDateTime(EncodeDate(2014, 6, 3))},
                 {"ERProprietario", Variant(std::string("Verdi Anna"))}, {"ERTipoAttestato", Variant(1)},
                 {"ERMetodoCalcolo", Variant(1)}, {"EROrigineDati", Variant(2)}, {"ERTipologiaEdilizia", Variant(2)},
                 {"ERCaratteristicheCostruttive", Variant(2)}, {"ERChiusureVerticali", Variant(2)},
                 {"ERChiusureCopertura", Variant(2)}, {"ERChiusureBasamento", Variant(2)},
                 {"ERChiusureTrasparenti", Variant(2)}, {"ERBACS", Variant(std::string("Nessuno"))},
                 {"ERVettoreEnergetico", Variant(2)}, {"ERSistemaDistribuzione", Variant(2)},
                 {"ERSistemaRegolazione", Variant(3)}, {"ERSistemaEmissione", Variant(5)},
                 {"ERSistemaGenerazione", Variant(4)}})
            a.SetCertificazione(c, v);
        a.SetDatiGenerali("Indirizzo", Variant(std::string("Via Emilia")));
        a.SetDatiGenerali("Civico", Variant(std::string("10")));
        a.SetDatiGenerali("AnnoCostruzione", Variant(1975));
        // Section A is among the active sections of municipality 100. Rows are appended, so a
        // second call on the same dialog would leave two cadastral rows and two improvements.
        a.RigheCatastali.Aggiungi({{"ParentID", Variant(a.IDCertificazione())}, {"Sezione", Variant(std::string("A"))},
                                   {"Foglio", Variant(std::string("12"))}, {"Mappale", Variant(std::string("345"))},
                                   {"Subalterno", Variant(std::string("6"))}});
        a.RigheInterventi.Aggiungi({{"ParentID", Variant(a.IDCertificazione())}, {"IDIntervento", Variant(3)},
                                    {"Intervento", Variant(std::string("Migliorativo 3 (prova)"))},
                                    {"Costo", Variant(120.0)}, {"EP", Variant(10.0)}, {"T", Variant(8)}});
    }

    // Declared before archivio on purpose: members are destroyed in reverse order, so the archive
    // goes first and the folder is deleted after it.
    prova::ArchivioERProva fixture;
    TArchiveEmiliaRomagna archivio {true};
};

// The presets are stored as the dialog opens; what is set afterwards waits
// in the buffer, and Annulla or Execute's end drop it.
TEST_F(AttestatoER, IPresetSiMemorizzanoEAnnullaScartaIlResto)
{
    Calcola();
    // Taken after the calculation, so that any difference found later comes from opening the
    // dialog.
    const std::string prima = Tabelle();
    std::string aperto;
    {
        auto a = Apri();
        ASSERT_TRUE(a->HasEngine());
        // Heating and hot water from the one boiler: bits 0 and 2, type 2 locked.
        EXPECT_EQ(a->Valore("ERDotazioneImpiantistica").AsInteger() & 5, 5);
        EXPECT_FALSE(a->DotazioneAbilitata[0]);
        EXPECT_TRUE(a->Riepilogo.RiscACSCombinato);
        EXPECT_EQ(a->Valore("ERTipologiaImpiantoACS").AsInteger(), 2);
        EXPECT_FALSE(a->TipologiaACSAbilitata);
        EXPECT_FALSE(a->PannelloACSVisibile());
        EXPECT_FALSE(a->Valore("ERSistemaGenerazione").IsNullOrEmpty());
        EXPECT_GT(a->Box.PotenzaRisc, 0);
        EXPECT_EQ(a->Valore("ERAltriSistemi").AsString(), "Nessuno");
        EXPECT_EQ(a->CodiceCatastaleID, 100);
        EXPECT_TRUE(a->SezioniVisibili());
        // The presets are already posted at this point, so an untouched dialog counts as
        // unmodified although it changed the tables.
        EXPECT_FALSE(a->Modificato());
        // The image after opening, not the one before, is what cancelling must bring back.
        aperto = Tabelle();
        EXPECT_NE(aperto, prima);
        // Read by SQL: the preset 2 has reached the table and is not just in the dialog's buffer.
        EXPECT_EQ(Valore("SELECT ERTipologiaImpiantoACS FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 2);
        a->SetCertificazione("ERPiano", Variant(std::string("2")));
        EXPECT_TRUE(a->Modificato());
        a->Annulla();
    }
    EXPECT_EQ(Tabelle(), aperto);
    {
        // Execute cancels what the window left pending.
        auto a = std::make_unique<TAttestatoPrestazioneEmiliaRomagna>(*doc, &archivio);
        // The callback stands in for the window. The floor 3 it sets is dropped when Execute
        // returns, and the tables still equal the first opening's image, so opening a second time
        // adds nothing new.
        a->Execute([&] { a->SetCertificazione("ERPiano", Variant(std::string("3"))); });
    }
    EXPECT_EQ(Tabelle(), aperto);
}

// The permit of the general data and the floor are proposed where the
// certificate has none, the floor typed for the certificate first, else its
// rooms'; what the certificate holds stays.
TEST_F(AttestatoER, IlTitoloEIlPianoDelDocumentoSonoProposti)
{
    const double data = EncodeDate(2013, 4, 18);
    Generali({{"NumConcessione", "PC 12/2013"}, {"DataConcessione", Variant::FromDateTime(data)}});
    // All rooms get the same floor, which leaves a single value to propose.
    Esegui("UPDATE Stanze SET Piano = 2");
    Calcola();
    // Each case gives what the certificate holds before opening and what the dialog must show. The
    // order of preference is ERPiano, then Piano, then the rooms: with Piano 3 and rooms on 2 the
    // result is 3, with ERPiano T it is T.
    const struct {
        const char *Caso;
        Variant Numero, Piano, PianoER;
        const char *AttesoNumero, *AttesoPiano;
    } casi[] = {
        {"the document's permit and the rooms' floor", Variant::Null(), Variant::Null(), Variant::Null(), "PC 12/2013", "2"},
        {"the floor typed for the certificate", Variant::Null(), Variant(std::string("3")), Variant::Null(), "PC 12/2013", "3"},
        {"the certificate's own", Variant(std::string("PC 99/2013")), Variant::Null(), Variant(std::string("T")),
         "PC 99/2013", "T"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        // All three fields are rewritten for each case, nulls included. Opening stores its
        // proposals, so without the reset the 2 proposed in the first case would be kept as the
        // certificate's own in the second.
        Modifica(doc->Certificazioni, certificazione,
                 {{"ERTitoloAbilitativoNumero", c.Numero}, {"Piano", c.Piano}, {"ERPiano", c.PianoER}});
        auto a = Apri();
        const auto testo = [&](const char *n) { return a->Valore(n).IsNullOrEmpty() ? std::string() : a->Valore(n).AsString(); };
        EXPECT_EQ(testo("ERTitoloAbilitativoNumero"), c.AttesoNumero);
        // Compares the day without a time of day. The date is not reset between cases, so after
        // the first one it may be the value stored earlier.
        EXPECT_DOUBLE_EQ(std::floor(a->Valore("ERTitoloAbilitativoData").AsDateTime()), data);
        EXPECT_EQ(testo("ERPiano"), c.AttesoPiano);
        a->Annulla();
    }
}

// Two rules on one opening: kind of works 1 forces and locks the release type and the
// intervention, while a generation code already stored is not replaced by the one derived from the
// plant.
TEST_F(AttestatoER, NuovaCostruzioneECodiceMemorizzato)
{
    Generali({{"TipoIntervento", 1}});
    if (doc->DatiGenerali.State() == db::dsEdit) doc->DatiGenerali.Post();
    doc->Certificazioni.Locate("ID", certificazione);
    // Stored before the dialog opens, and different from the derived code 1, so the checks below
    // can tell which of the two won.
    Modifica(doc->Certificazioni, certificazione, {{"ERSistemaGenerazione", 2}});
    // A standard (not condensing) boiler.
    Esegui("UPDATE GeneratoriTermici SET TipoCombustione = 0");
    Calcola();
    auto a = Apri();
    EXPECT_EQ(a->Valore("ERTipoRilascio").AsInteger(), 1);
    EXPECT_FALSE(a->RilascioAbilitato);
    EXPECT_EQ(a->Valore("ERTipoIntervento").AsInteger(), kInterventoNuovaCostruzioneER);
    EXPECT_FALSE(a->InterventoAbilitato);
    EXPECT_TRUE(a->PannelloInterventoVisibile());
    // The standard boiler gives the generic code 1: the stored 2 stays.
    EXPECT_EQ(GetSistemaGenerazione(a->Riepilogo.Certificazione, engine::TUNIServizio::ueServizioRiscaldamento), 1);
    EXPECT_EQ(a->Valore("ERSistemaGenerazione").AsInteger(), 2);
    // Another release type clears the forced intervention.
    a->SetCertificazione("ERTipoRilascio", Variant(2));
    EXPECT_TRUE(a->Valore("ERTipoIntervento").IsNull());
}

// The missing data are listed in the order of the dialog, and CheckDatiSACE reports the same list
// in its warning.
TEST_F(AttestatoER, ControlloCompletezzaNellOrdine)
{
    Calcola();
    auto a = Apri();
    a->SetCertificazione("ERTipoRilascio", Variant(2));
    a->SetCertificazione("ERTipoIntervento", Variant(3));
    a->SetCertificazione("EROrigineDati", Variant(1));  // "other" without its text
    const std::vector<std::string> m = a->DatiMancanti();
    // Position of a line in the list, or -1 when it is not there.
    auto pos = [&](const std::string &s) {
        const auto it = std::find(m.begin(), m.end(), s);
        return it == m.end() ? -1 : int(it - m.begin());
    };
    EXPECT_EQ(m.front(), "Data di rilascio");
    for (const char *s : {"Numero del titolo abilitativo", "Proprietario edificio", "Dati catastali", "Origine dei dati",
                          "Titolo progettista architettonico", "Costruttore/Impresa esecutrice",
                          "Interventi migliorativi"})
        EXPECT_GE(pos(s), 0) << s;
    // The loop above must have found each line first: an absent one has position -1 and would pass
    // as coming earlier.
    EXPECT_LT(pos("Numero del titolo abilitativo"), pos("Proprietario edificio"));
    EXPECT_LT(pos("Origine dei dati"), pos("Titolo progettista architettonico"));
    EXPECT_LT(pos("Costruttore/Impresa esecutrice"), pos("Interventi migliorativi"));
    for (const std::string &s : m) EXPECT_EQ(s.find("elettrici"), std::string::npos) << s;
    // The hot-water plant panel is hidden (type 2): its items are not asked.
    EXPECT_EQ(pos("Sistema di generazione ACS"), -1);
    try {
        a->CheckDatiSACE();
        ADD_FAILURE();
    } catch (const EWarning &e) {
        // Searching backwards from position 0 can match just at the start, so this tests the
        // beginning of the message and leaves the rest of the list open.
        EXPECT_EQ(std::string(e.what()).rfind("Alcuni dati sono mancanti o incompleti:\n\nData di rilascio\n", 0), 0u)
            << e.what();
    }
    // Release type 0 and data origin 2 replace the 2 and the 1 set above, and the remaining data
    // are filled in, so no line may be left.
    Completa(*a);
    EXPECT_EQ(a->DatiMancanti(), std::vector<std::string>());
    a->RigheCatastali.SetValore(0, "Sezione", Variant(std::string("Q")));
    // Q is not a section of the municipality. The message counts rows from 1, while SetValore
    // counts from 0.
    EXPECT_EQ(a->DatiMancanti(), (std::vector<std::string> {"Dati catastali 1: sezione"}));
}

// The import must drop the rows that were there: with two old and two new ones, appending would
// give four.
TEST_F(AttestatoER, ImportazioneInterventiSostituisceLeRighe)
{
    Calcola();
    auto a = Apri();
    a->RigheInterventi.Aggiungi({{"ParentID", Variant(a->IDCertificazione())}, {"Intervento", Variant(std::string("vecchio"))}});
    a->RigheInterventi.Aggiungi({{"ParentID", Variant(a->IDCertificazione())}, {"Intervento", Variant(std::string("vecchio 2"))}});
    TXMLDocument x;
    // The root holds the values of the building as it is, 30 and 120; each measure holds those
    // reached with it. The second measure points at a zone of the tree and has a payback that
    // cannot be read as a number.
    x.LoadFromBytes("<risultati><CO2>30</CO2><EP>120</EP><scenari><scelto><interventi>"
                    "<intervento><tipo>3</tipo><id>1</id><CO2>25</CO2><EP>100</EP><tempoRitorno>7</tempoRitorno></intervento>"
                    "<intervento><tipo>7</tipo><id>" + std::to_string(zona) + "</id><CO2>20</CO2><EP>90</EP><tempoRitorno>x</tempoRitorno></intervento>"
                    "</interventi></scelto></scenari></risultati>", "");
    a->ImportaInterventi(x.EnsureRoot()->FindChild("scenari")->FindChild("scelto"));
    ASSERT_EQ(a->RigheInterventi.Count(), 2);
    const double rif = a->Riepilogo.Certificazione->GetSuperficieUtile();
    EXPECT_EQ(a->RigheInterventi.Valore(0, "IDIntervento").AsInteger(), 3);
    EXPECT_EQ(a->RigheInterventi.Valore(0, "Intervento").AsString(), "Migliorativo 3 (prova)");
    // The cost is the drop in CO2 per square metre times the useful area: 30 - 25 = 5, times rif.
    // The EP below is the plain drop, 120 - 100 = 20.
    EXPECT_NEAR(a->RigheInterventi.Valore(0, "Costo").AsFloat(), 5 * rif, 1e-9);
    EXPECT_NEAR(a->RigheInterventi.Valore(0, "EP").AsFloat(), 20, 1e-9);
    EXPECT_EQ(a->RigheInterventi.Valore(0, "T").AsInteger(), 7);
    // Code 10 shows the measure's own tree name; a payback that is no number is 0.
    EXPECT_EQ(a->RigheInterventi.Valore(1, "IDIntervento").AsInteger(), 10);
    EXPECT_EQ(a->RigheInterventi.Valore(1, "Intervento").AsString(), a->NomeNodo(zona));
    EXPECT_EQ(a->RigheInterventi.Valore(1, "T").AsInteger(), 0);
}

TEST_F(AttestatoER, EsportazioneDiUnFileValido)
{
    Calcola();
    auto a = Apri();
    // Completed first, so that the refusal below is due to the empty namespace and not to missing
    // data.
    Completa(*a);
    a->EsportaDatiAggiuntivi = true;
    const auto cartella = std::filesystem::path(::testing::TempDir()) / ("er-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cartella);
    const std::string file = (cartella / "sace.xml").string();
    EXPECT_THROW(a->EsportaXML(file, ""), EWarning);
    // A refused export must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(file));
    a->EsportaXML(file, kNamespaceER);
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    const TSchemaSACEER schema(std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-certificati.xsd", kNamespaceER);
    // An empty list means a valid file; comparing lists makes a failure print the schema's
    // messages.
    EXPECT_EQ(ErroriSchema(s.str(), schema.File()), std::vector<std::string>());
    EXPECT_NE(s.str().find("<IDClasseEnergetica>"), std::string::npos);
    EXPECT_NE(s.str().find("<DatiAggiuntivi>"), std::string::npos);
    // Completa sets no generation code for hot water. The 18 follows from heating and hot water
    // sharing one boiler.
    EXPECT_NE(s.str().find("<IDSistemaGenerazioneAcs>18</IDSistemaGenerazioneAcs>"), std::string::npos);
    // The export applied the edits.
    EXPECT_EQ(Valore("SELECT ERProprietario FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "Verdi Anna");
    // The cadastral rows added in the dialog are stored by the export as well, not just the
    // certificate's own fields.
    EXPECT_EQ(Valore("SELECT Count(*) FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsInteger(), 1);
    std::filesystem::remove_all(cartella);
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
