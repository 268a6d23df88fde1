// The Emilia-Romagna 2015 certificate on the small test building with a
// fixture look-up archive: what opening forces (in the buffer only), the
// municipality's sections, the closures the building lacks, the register's
// checks, and the register file written through the complete export.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "ArchivioEmiliaRomagna2015Prova.h"
#include "../DatiCertificatoProva.h"

#include "certificates/emiliaromagna/AttestatoPrestazioneEnergeticaEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/ValidazioneSchema.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "editor/EdificioCalcolo.h"
#include "framework/MemData.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::certificates::emiliaromagna {
namespace {

using editor::testing::EdificioProva;

// Passed to the export as its validating schema; one test hands over a stricter copy instead.
const std::string kSchemaSACE = std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-cert2016.xsd";

// Test building for the 2015 dialog. The usual order is Archivio to write the look-up file,
// DatiCompleti and other changes to the document, Calcola, then Apri. Unlike the earlier dialog,
// opening stores nothing: forced values wait in the buffer until SaveData, and Salvato shows what
// the table really holds.
class AttestatoER2015 : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        RegistraArchivioEmiliaRomagna2015();
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        // The program's own archive gets the two tables used here, Regioni with a single region
        // and Periodi without rows.
        db::ExecSQLParams(archivio, "CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)");
        db::ExecSQLParams(archivio, "INSERT INTO Regioni (ID, Nome) VALUES (3, 'Lombardia')");
        db::ExecSQLParams(archivio, "CREATE TABLE Periodi (Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
                                    "GiornoFine INTEGER, MeseFine INTEGER)");
        doc->Certificazioni.Locate("ID", certificazione);
        // The certificate must cover at least one unit. The link is added when there is none, so
        // an existing one is not doubled.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
        Generali({{"MetodoCalcolo", 3}});
    }
    // Must run before Apri to have any effect on that dialog. The extra SQL runs after the rows,
    // which lets a test empty a table.
    void Archivio(const std::string &extra = {}) { prova::CreaArchivioER2015Prova(app + "/DataER_2015.mdb", extra); }
    // The assertion leaves this helper alone, so tests wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop there too.
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    // Looks the archive up anew at each call, so a test can add the file between two openings.
    // Without it the dialog still opens with a null archive, and the message explaining why goes
    // along to be reported by the checks.
    std::unique_ptr<TAttestatoPrestazioneEnergeticaEmiliaRomagna2015> Apri()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        std::string messaggio;
        auto *a = TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::ArchivioDocumento(*doc, messaggio);
        auto m = std::make_unique<TAttestatoPrestazioneEnergeticaEmiliaRomagna2015>(*doc, a, messaggio);
        m->LoadData();
        return m;
    }
    // Stored value, read past the dialog's buffer. The column name is joined into the text because
    // SQL parameters can stand for values but not for names.
    Variant Salvato(const char *campo)
    {
        return Valore(std::string("SELECT ") + campo + " FROM Certificazioni WHERE ID = ?", certificazione);
    }
    void Certificato(const editor::testing::Campi &campi) { Modifica(doc->Certificazioni, certificazione, campi); }
    // The building is the parent of the certified unit in the tree.
    int Edificio() { return Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger(); }
    // Adds a row at each call; a test that wants another number deletes the old row first.
    void NumeroSubalterno(const char *n)
    {
        Esegui("INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, ?)",
               Variant::Array({subalterno, std::string(n)}));
    }
    // Every datum the national and the register's checks ask for.
    void DatiCompleti()
    {
        prova::DatiCertificatoCompleti(*this);
        NumeroSubalterno("7");
        // Section A is in the fixture's list for municipality 100, so the cadastral check accepts
        // it.
        Esegui("UPDATE Edifici SET Sezione = 'A' WHERE ID = ?", Edificio());
        Esegui("UPDATE GeneratoriTermici SET ERDescrizione = 'Caldaia a gas'");
        // Every structure of one real layer, and a zone heated only, as its plant is.
        Esegui("INSERT INTO Materiali (Nome, Categoria, Lambda, Conduttanza, Spessore, CaloreSpecifico, Densita, "
               "Scenario) VALUES ('Laterizio', 1, 0.4, 0, 10, 1000, 2000, 0)");
        // The material inserted just before has the highest ID, which is how Max(ID) finds it. One
        // layer at position 1 is added for each structure.
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
               "SELECT ID, 1, (SELECT Max(ID) FROM Materiali), 25 FROM Strutture");
        Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04");
        Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
        // The codes avoid the ones that ask for more: 1 means "other" and needs a text, and method
        // 4 needs a sub-method. Permit 1 is active and does need the number and date given here.
        Certificato({{"TitoloProgettistaArchitettonico", "1"}, {"ProgettistaArchitettonico", "Rossi Mario"},
                     {"TitoloProgettistaImpianti", "12"}, {"ProgettistaImpianti", "Verdi Luca"},
                     {"TitoloDirettoreLavori", "10"}, {"DirettoreLavori", "Neri Anna"}, {"Costruttore", "Edile srl"},
                     {"ERTitoloAbilitativo", 1}, {"ERTitoloAbilitativoNumero", "12/2016"},
                     {"ERTitoloAbilitativoData", Variant::FromDateTime(EncodeDate(2016, 1, 20))},
                     {"ERMetodoCalcolo", 3}, {"EROrigineDati", 2}, {"ERCaratteristicheCostruttive", 2},
                     {"ERChiusureVerticali", 2}, {"ERChiusureCopertura", 2}, {"ERChiusureBasamento", 2},
                     {"ERChiusureTrasparenti", 2}});
    }
    // Compares whole lines, not parts of them.
    static bool Contiene(const std::vector<std::string> &l, const std::string &s)
    {
        return std::find(l.begin(), l.end(), s) != l.end();
    }
    // A file that does not exist reads as an empty text.
    static std::string Leggi(const std::string &file)
    {
        std::ifstream in(file);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The total-renovation flag decides for kind 3: 7 when total, 11 when not. Kind 1 gives 6, 2 gives
// 8 and 4 gives 11; 0, 5 and null force nothing and leave the choice open.
TEST(TipoInterventoEdilizioER, DalTipoDiIntervento)
{
    const struct {
        Variant Tipo;
        bool Totale;
        Variant Atteso;
    } casi[] = {{Variant(1), false, Variant(6)},   {Variant(2), true, Variant(8)},   {Variant(3), true, Variant(7)},
                {Variant(3), false, Variant(11)},  {Variant(4), false, Variant(11)}, {Variant(0), true, Variant::Null()},
                {Variant(5), false, Variant::Null()}, {Variant::Null(), false, Variant::Null()}};
    for (const auto &c : casi) {
        const Variant r = TipoInterventoEdilizioForzatoER(c.Tipo, c.Totale);
        if (c.Atteso.IsNull()) EXPECT_TRUE(r.IsNullOrEmpty()) << c.Tipo.AsString();
        else {
            // Stops before an empty result is read as a number, which would hide the missing code.
            ASSERT_FALSE(r.IsNullOrEmpty()) << c.Tipo.AsString();
            EXPECT_EQ(r.AsInteger(), c.Atteso.AsInteger()) << c.Tipo.AsString() << " " << c.Totale;
        }
    }
}

// The forced building-work type and the absent closures go into the buffer:
// cancelling leaves the stored record as it was, saving stores them.
TEST_F(AttestatoER2015, ValoriForzatiNelBufferNonSalvatiAllApertura)
{
    Archivio();
    // Kind 3 without total renovation forces building-work type 11.
    Generali({{"TipoIntervento", 3}, {"RistrutturazioneTotale", false}});
    // A building without a roof.
    Esegui("DELETE FROM Stanze_Strutture WHERE ID IN (SELECT ID FROM Tree WHERE Nome = 'Copertura')");
    // The rooms' roof elements had to go first, as they are found through the names of these tree
    // nodes. Nodes that are themselves structure definitions stay.
    Esegui("DELETE FROM Tree WHERE Nome = 'Copertura' AND ID NOT IN (SELECT ID FROM Strutture)");
    // The opposite conflict: the certificate says there is no floor, but the building has one.
    Certificato({{"ERChiusureBasamento", 4}});
    // Runs after the roof is gone, because the dialog decides on absent closures from the
    // calculated envelope.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    {
        auto a = Apri();
        EXPECT_TRUE(a->SoggettiVisibili);
        EXPECT_FALSE(a->TipoInterventoModificabile);
        EXPECT_EQ(a->Certificazioni.FieldByName("ERTipoIntervento").AsInteger(), 11);
        // The transmittances below mean something only when the envelope was calculated.
        ASSERT_TRUE(a->InvolucroCalcolato);
        // A transmittance of 0 tells that the building has no roof, which forces code 6; the
        // floor's is above 0, so its stored 4 cannot stand.
        EXPECT_NEAR(a->Caratteristiche.ChiusureCoperturaU, 0, 1e-8);
        EXPECT_GT(a->Caratteristiche.ChiusureBasamentoU, 0);
        EXPECT_EQ(a->Certificazioni.FieldByName("ERChiusureCopertura").AsInteger(), 6);
        EXPECT_FALSE(a->CoperturaModificabile);
        EXPECT_FALSE(a->PannelloCoperturaVisibile());
        // The roof's "none" key is listed while forced; the floor's stored 4 is cleared, it has a floor.
        const TElencoCodiciER tetti = a->Elenco("ERChiusureCopertura");
        EXPECT_TRUE(std::any_of(tetti.begin(), tetti.end(), [](const auto &e) { return e.first == 6; }));
        const TElencoCodiciER pavimenti = a->Elenco("ERChiusureBasamento");
        EXPECT_FALSE(std::any_of(pavimenti.begin(), pavimenti.end(), [](const auto &e) { return e.first == 4; }));
        EXPECT_TRUE(a->Certificazioni.FieldByName("ERChiusureBasamento").IsNull());
        // The forced values count as pending edits even though the user typed nothing.
        EXPECT_TRUE(a->Modified());
        // Nothing stored on opening.
        EXPECT_TRUE(Salvato("ERTipoIntervento").IsNullOrEmpty());
        EXPECT_TRUE(Salvato("ERChiusureCopertura").IsNullOrEmpty());
        EXPECT_EQ(Salvato("ERChiusureBasamento").AsInteger(), 4);
        // Drops the forced values, so the second opening below starts from the same stored record
        // and has to force them again.
        a->CancelEdits();
    }
    EXPECT_TRUE(Salvato("ERTipoIntervento").IsNullOrEmpty());
    EXPECT_EQ(Salvato("ERChiusureBasamento").AsInteger(), 4);
    {
        auto a = Apri();
        // Saved without any further edit: the forced values alone are enough to be written.
        a->SaveData();
    }
    EXPECT_EQ(Salvato("ERTipoIntervento").AsInteger(), 11);
    EXPECT_EQ(Salvato("ERChiusureCopertura").AsInteger(), 6);
    // The cleared floor code is stored as well; saving does not skip a value that became empty.
    EXPECT_TRUE(Salvato("ERChiusureBasamento").IsNullOrEmpty());
}

// The permit of the general data and the floor of the certified unit's
// rooms are proposed where the certificate has none; what it holds stays.
TEST_F(AttestatoER2015, IlTitoloEIlPianoDelDocumentoSonoProposti)
{
    Archivio();
    const double data = EncodeDate(2013, 4, 18);
    // Kind 3 makes the permit part of the certificate, so its number and date can be proposed from
    // the general data.
    Generali({{"TipoIntervento", 3}, {"NumConcessione", "PC 12/2013"}, {"DataConcessione", Variant::FromDateTime(data)}});
    Esegui("UPDATE Stanze SET Piano = 2");
    ASSERT_NO_FATAL_FAILURE(Calcola());
    {
        auto a = Apri();
        EXPECT_EQ(a->Certificazioni.FieldByName("ERTitoloAbilitativoNumero").AsString(), "PC 12/2013");
        EXPECT_DOUBLE_EQ(std::floor(a->Certificazioni.FieldByName("ERTitoloAbilitativoData").AsDateTime()), data);
        // The floor goes into the Piano field here, not into ERPiano as in the earlier dialog.
        EXPECT_EQ(a->Certificazioni.FieldByName("Piano").AsString(), "2");
        EXPECT_TRUE(Salvato("ERTitoloAbilitativoNumero").IsNullOrEmpty()) << "nothing stored on opening";
        // After this the proposals are the certificate's own values, which is why Piano is set
        // back to null for the second part.
        a->SaveData();
    }
    EXPECT_EQ(Salvato("ERTitoloAbilitativoNumero").AsString(), "PC 12/2013");
    // What the certificate holds is never overwritten; rooms without a floor propose none.
    Certificato({{"ERTitoloAbilitativoNumero", "PC 99/2013"}, {"Piano", Variant::Null()}});
    Esegui("UPDATE Stanze SET Piano = NULL");
    {
        auto a = Apri();
        EXPECT_EQ(a->Certificazioni.FieldByName("ERTitoloAbilitativoNumero").AsString(), "PC 99/2013");
        // With no floor on any room the field stays empty; no 0 or other default takes its place.
        EXPECT_TRUE(a->Certificazioni.FieldByName("Piano").Value().IsNullOrEmpty());
        a->CancelEdits();
    }
}

// A later roof clears the forced 6; a kind of works 0 hides the subjects and
// keeps a stored type that the list holds, a type it does not hold is cleared.
TEST_F(AttestatoER2015, CoperturaAggiuntaESoggettiNascosti)
{
    Archivio();
    // Kind 0 forces no building-work type and takes subjects and permit out of the certificate.
    Generali({{"TipoIntervento", 0}});
    Certificato({{"ERChiusureCopertura", 6}, {"ERTipoIntervento", 2}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto a = Apri();
    EXPECT_FALSE(a->SoggettiVisibili);
    EXPECT_TRUE(a->CoperturaModificabile);
    // The building has its roof here, so the stored "none" is cleared and the user has to choose a
    // real code.
    EXPECT_TRUE(a->Certificazioni.FieldByName("ERChiusureCopertura").IsNull());
    EXPECT_TRUE(a->PannelloCoperturaVisibile());
    std::vector<std::string> righe;
    // The data are left incomplete on purpose: lines for hidden fields would show up in this list
    // if they were still checked.
    a->CheckData(righe, true);
    for (const char *s : {"Titolo progettista architettonico", "Nome direttore lavori", "Costruttore/Impresa esecutrice",
                          "Tipo intervento edilizio", "Titolo abilitativo", "Numero del titolo abilitativo"})
        EXPECT_FALSE(Contiene(righe, s)) << s;
    // The national building-type check of the extended mode is not the register's.
    EXPECT_FALSE(Contiene(righe, "Tipologia edilizia"));
    // Ends the first dialog's edits before the same certificate is changed and opened a second
    // time.
    a->CancelEdits();

    Generali({{"TipoIntervento", 6}});
    // The fixture's list of building-work types has no 99. Kind 6 forces nothing, so the field is
    // emptied and left to the user.
    Certificato({{"ERTipoIntervento", 99}});
    auto b = Apri();
    EXPECT_TRUE(b->SoggettiVisibili);
    EXPECT_TRUE(b->TipoInterventoModificabile);
    EXPECT_TRUE(b->Certificazioni.FieldByName("ERTipoIntervento").IsNull());
    b->CancelEdits();
    // Clearing took place in the buffer; cancelling leaves even an unknown code stored.
    EXPECT_EQ(Salvato("ERTipoIntervento").AsInteger(), 99);
}

TEST_F(AttestatoER2015, ControlliDelRegistro)
{
    Archivio();
    // The data come before the calculation, which needs the layers and the zone settings written
    // here.
    ASSERT_NO_FATAL_FAILURE(DatiCompleti());
    Generali({{"TipoIntervento", 1}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    {
        auto a = Apri();
        std::vector<std::string> righe;
        a->CheckData(righe, true);
        // Complete data give an empty list. This is the base for the cases below, where each line
        // must come from the change made in that case.
        EXPECT_EQ(righe, std::vector<std::string>{});
    }
    // Each fault names its line, and only its line.
    const struct {
        // The fields to change, and next to them the full list of lines expected, in order; an
        // empty list means the change is accepted.
        editor::testing::Campi Campi;
        std::vector<std::string> Righe;
    } casi[] = {
        {{{"TitoloDirettoreLavori", "999"}}, {"Titolo direttore lavori"}},
        {{{"ProgettistaImpianti", Variant::Null()}}, {"Nome progettista impianti meccanici"}},
        {{{"ERTitoloAbilitativoNumero", Variant::Null()}, {"ERTitoloAbilitativoData", Variant::Null()}},
         {"Numero del titolo abilitativo", "Data del titolo abilitativo"}},
        // The permit without number and date asks for neither.
        {{{"ERTitoloAbilitativo", 3}, {"ERTitoloAbilitativoNumero", Variant::Null()}}, {}},
        // A permit no longer active is not in the list.
        {{{"ERTitoloAbilitativo", 5}}, {"Titolo abilitativo"}},
        {{{"ERMetodoCalcolo", 4}}, {"Metodologia di calcolo"}},
        {{{"ERMetodoCalcolo", 4}, {"ERSottoMetodoCalcolo", 2}}, {}},
        {{{"EROrigineDati", 1}}, {"Origine dei dati"}},
        {{{"EROrigineDati", 1}, {"EROrigineDatiAltro", "Rilievo in sito"}}, {}},
        {{{"ERChiusureTrasparenti", Variant::Null()}}, {"Chiusure trasparenti"}},
        {{{"ERChiusureVerticali", 1}}, {"Chiusure verticali opache"}},
    };
    for (const auto &c : casi) {
        auto a = Apri();
        // Set in the dialog and not in the table. The cancel at the end of each pass drops the
        // change, so the cases do not add up.
        for (const auto &[campo, valore] : c.Campi) a->SetCampo(campo, valore);
        std::vector<std::string> righe;
        a->CheckData(righe, true);
        EXPECT_EQ(righe, c.Righe) << c.Campi.begin()->first;
        a->CancelEdits();
    }
    // The thermal generators need the register's description.
    Esegui("UPDATE GeneratoriTermici SET ERDescrizione = NULL");
    // Opened after the update, so that it loads the generators without their descriptions.
    auto a = Apri();
    std::vector<std::string> righe;
    a->CheckData(righe, true);
    EXPECT_TRUE(Contiene(righe, "Impianti per la produzione di energia termica"));
    // Typed in the dialog: the check is met at once, the description stored only on saving.
    ASSERT_FALSE(a->GeneratoriTermici.empty());
    // Counts stored rows with exactly this text, so what is typed in the dialog does not show
    // until it is saved.
    const auto descrizioni = [&] { return Valore("SELECT Count(*) FROM GeneratoriTermici WHERE ERDescrizione = 'Caldaia'"); };
    for (const auto &g : a->GeneratoriTermici) a->SetDescrizioneGeneratore(g.ID, "Caldaia");
    // Emptied so that a line found below can come only from the second check.
    righe.clear();
    a->CheckData(righe, true);
    EXPECT_FALSE(Contiene(righe, "Impianti per la produzione di energia termica"));
    EXPECT_EQ(descrizioni().AsInteger(), 0);
    a->CancelEdits();
    // Cancelling drops the typed descriptions as well, although they belong to the generators and
    // not to the certificate record.
    EXPECT_EQ(a->DescrizioneGeneratore(a->GeneratoriTermici.front().ID), "");
    // Typed again because the cancel removed them; this time they are saved, one row for each
    // generator.
    for (const auto &g : a->GeneratoriTermici) a->SetDescrizioneGeneratore(g.ID, "Caldaia");
    a->SaveData();
    EXPECT_EQ(descrizioni().AsInteger(), int(a->GeneratoriTermici.size()));
}

// Sections: with them, a building section that is not the municipality's
// fails the cadastral data; without them the section is not asked.
TEST_F(AttestatoER2015, SezioniCatastaliDelComune)
{
    Archivio();
    ASSERT_NO_FATAL_FAILURE(DatiCompleti());
    // Z is not among the municipality's sections, A and B. No calculation is needed for the
    // cadastral checks.
    Esegui("UPDATE Edifici SET Sezione = 'Z' WHERE ID = ?", Edificio());
    {
        auto a = Apri();
        EXPECT_TRUE(a->SezioniVisibili);
        // The list follows what is asked: the section comes first, and drops out for a
        // municipality without sections.
        EXPECT_EQ(a->GetCadastralFields(),
                  "Edifici.Sezione, Edifici.Foglio, Edifici.Particella, Subalterni_DatiCatastali.Subalterno");
        EXPECT_FALSE(a->HasCadastralData());
        a->CancelEdits();
    }
    Esegui("UPDATE Edifici SET Sezione = 'B' WHERE ID = ?", Edificio());
    // B is a listed section. The dialog is a temporary that lives until the end of this statement.
    EXPECT_TRUE(Apri()->HasCadastralData());
    // A unit without its number fails whatever the sections.
    Esegui("DELETE FROM Subalterni_DatiCatastali");
    // The section is still the valid B here, so the failure comes from the missing number alone.
    EXPECT_FALSE(Apri()->HasCadastralData());
    // Put back so that the last part depends on the section only.
    NumeroSubalterno("7");

    // H223 is row 101 of the fixture and has no sections, so the same Z that failed above no
    // longer matters.
    Generali({{"CodiceCatastale", "H223"}});
    Esegui("UPDATE Edifici SET Sezione = 'Z' WHERE ID = ?", Edificio());
    auto a = Apri();
    EXPECT_FALSE(a->SezioniVisibili);
    EXPECT_EQ(a->GetCadastralFields(), "Edifici.Foglio, Edifici.Particella, Subalterni_DatiCatastali.Subalterno");
    EXPECT_TRUE(a->HasCadastralData());
}

TEST_F(AttestatoER2015, UnitaImmobiliareFissaIlNumero)
{
    Archivio();
    // A single unit with a stored count of 3, which contradict each other.
    Certificato({{"APEOggetto", 1}, {"NumeroAppartamenti", 3}});
    auto a = Apri();
    // Opening applies the object: the single unit counts one, in the buffer.
    EXPECT_EQ(a->OggettoCorrente(), 1);
    EXPECT_EQ(a->Certificazioni.FieldByName("NumeroAppartamenti").AsInteger(), 1);
    EXPECT_FALSE(a->NumeroAppartamentiModificabile());
    EXPECT_EQ(Salvato("NumeroAppartamenti").AsInteger(), 3);
    EXPECT_FALSE(a->ApplyOggettoAttestato(1));
    // A value that is neither the forced 1 nor the stored 3, so finding it again shows that object
    // 2 left it alone.
    a->Certificazioni.FieldByName("NumeroAppartamenti").SetValue(4);
    EXPECT_TRUE(a->ApplyOggettoAttestato(2));
    // A group of units leaves the count to the user.
    EXPECT_EQ(a->Certificazioni.FieldByName("NumeroAppartamenti").AsInteger(), 4);
    EXPECT_TRUE(a->NumeroAppartamentiModificabile());
}

// The print names the construction by the register's own list: "Altro" is
// the text typed beside it, never the national list's text of the same code.
TEST_F(AttestatoER2015, CaratteristicheCostruttiveStampateDalRegistro)
{
    Archivio();
    // Code 1 prints the typed text, 2 prints the archive's name and ignores the typed one. Code 9
    // is not in the list and, like null, prints nothing.
    const struct {
        Variant Codice;
        const char *Altro, *Stampato;
    } casi[] = {
        {Variant(1), "Struttura in pietra e legno", "Struttura in pietra e legno"},
        {Variant(2), "non letto", "Muratura (prova)"},
        {Variant(9), "", ""},
        {Variant::Null(), "", ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Stampato);
        Certificato({{"ERCaratteristicheCostruttive", c.Codice}, {"ERCaratteristicheCostruttiveAltro", c.Altro}});
        // A new dialog for each case, since it loads the record that was just stored.
        EXPECT_EQ(Apri()->CaratteristicheCostruttiveStampate(), c.Stampato);
    }
    // The national certificate keeps the national list.
    Certificato({{"ERCaratteristicheCostruttive", 1}});
    // For the same code 1 the register's list has "Altro (prova)"; the national text shows that
    // the two lists are kept apart.
    TAttestatoPrestazioneEnergetica2015 nazionale(*doc, 1);
    nazionale.LoadData();
    EXPECT_EQ(nazionale.CaratteristicheCostruttiveStampate(), "Struttura in c.a.");
}

// The subjects: imported from the archive with their contacts, exported
// with the name split at its first blank.
TEST_F(AttestatoER2015, SoggettiImportatiEdEsportati)
{
    Archivio();
    // Stands in for a record picked from the archive of subjects. The fields are created before
    // opening, and the values appended below follow their order.
    framework::TMemData soggetto;
    for (const char *f : {"CognomeSoggetto", "NomeSoggetto", "Indirizzo", "Telefono", "Mail", "Fax"})
        soggetto.CreateField(f, db::FieldType::String, 255);
    soggetto.Open();
    soggetto.AppendRecord({std::string("Bianchi"), std::string("Maria Luisa"), std::string("Via Emilia 5"),
                           std::string("051 1"), std::string("maria@esempio.it"), std::string("051 2")});
    // The import takes its values from the current record, so the cursor is set on it.
    soggetto.First();
    auto a = Apri();
    // The role names the target fields: the role itself holds surname and name joined by a blank,
    // and address, telephone, e-mail and fax go to fields that put a prefix before it, as in
    // EmailProgettistaImpianti.
    a->ImportaSoggetto("ProgettistaImpianti", soggetto);
    const auto cert = [&](const char *c) { return a->Certificazioni.FieldByName(c).AsString(); };
    EXPECT_EQ(cert("ProgettistaImpianti"), "Bianchi Maria Luisa");
    EXPECT_EQ(cert("IndirizzoProgettistaImpianti"), "Via Emilia 5");
    EXPECT_EQ(cert("TelefonoProgettistaImpianti"), "051 1");
    EXPECT_EQ(cert("EmailProgettistaImpianti"), "maria@esempio.it");
    EXPECT_EQ(cert("FAXProgettistaImpianti"), "051 2");
    EXPECT_TRUE(a->Modified());
    // A certificate field that is no subject's role is refused as a programming error, not with a
    // warning to the user.
    EXPECT_THROW(a->ImportaSoggetto("NoteCertificato", soggetto), EAssertionFailed);

    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    // Nobody was entered as director of works in this test, so there is no subject to export.
    EXPECT_THROW(a->EsportaSoggetto(*archivio, "DirettoreLavori"), EWarning);
    EXPECT_EQ(a->EsportaSoggetto(*archivio, "ProgettistaImpianti"), "Bianchi Maria Luisa");
    db::TADOConnection &c = archivio->Connection;
    // The split undoes the join made by the import: up to the first blank is the surname,
    // "Bianchi", and all that follows is the name, "Maria Luisa".
    EXPECT_EQ(db::LookupValue(c, "SELECT CognomeSoggetto FROM Soggetti WHERE Nome = 'Bianchi Maria Luisa'").AsString(),
              "Bianchi");
    EXPECT_EQ(db::LookupValue(c, "SELECT NomeSoggetto FROM Soggetti WHERE Nome = 'Bianchi Maria Luisa'").AsString(),
              "Maria Luisa");
    EXPECT_EQ(db::LookupValue(c, "SELECT Mail FROM Soggetti WHERE Nome = 'Bianchi Maria Luisa'").AsString(),
              "maria@esempio.it");
}

// The register file: refused with its reason and nothing written while the
// archive, a table, the namespace or the calculation is missing; written and
// valid against the register's schema for two namespace settings.
TEST_F(AttestatoER2015, EsportazioneDelFileSACE)
{
    const std::string file = dir + "/sace.xml";
    ASSERT_NO_FATAL_FAILURE(DatiCompleti());
    Generali({{"TipoIntervento", 1}});
    // Tries an export that must fail with a warning containing the given text. Afterwards the
    // dialog may not hold a register document either, so a refusal leaves no half-built one.
    const auto rifiuto = [&](TAttestatoPrestazioneEnergeticaEmiliaRomagna2015 &a, const std::string &ns,
                             const std::string &atteso) {
        try {
            a.EsportaSACE(file, ns, kSchemaSACE);
            ADD_FAILURE() << "esportazione non rifiutata: " << atteso;
        } catch (const EWarning &e) {
            EXPECT_NE(std::string(e.what()).find(atteso), std::string::npos) << e.what();
        }
        EXPECT_FALSE(a.HasSACEDocument());
    };
    {
        // No archive, no calculation.
        auto a = Apri();
        // The dialog opens without the archive; its absence is reported by the check and stops the
        // export.
        EXPECT_EQ(a->Archivio(), nullptr);
        std::vector<std::string> righe;
        a->CheckData(righe, true);
        EXPECT_TRUE(Contiene(righe, "Archivio \"DataER_2015.mdb\" non disponibile"));
        rifiuto(*a, "http://example.test/SaCe", "DataER_2015.mdb");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Writes the archive with its energy classes removed. The calculation is missing as well, yet
    // the warning must name the table, so the archive is examined first.
    Archivio("DELETE FROM ClasseEnergetica;");
    {
        auto a = Apri();
        rifiuto(*a, "http://example.test/SaCe", "ClasseEnergetica");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(AttestatoER2015, FileSACEScrittoEValido)
{
    const std::string file = dir + "/sace.xml";
    Archivio();
    ASSERT_NO_FATAL_FAILURE(DatiCompleti());
    Generali({{"TipoIntervento", 1}});
    {
        // Data and archive are complete, which leaves the missing calculation as the one reason to
        // refuse.
        auto a = Apri();
        try {
            a->EsportaSACE(file, "http://example.test/SaCe", kSchemaSACE);
            ADD_FAILURE() << "esportazione senza calcolo";
        } catch (const EWarning &e) {
            EXPECT_EQ(std::string(e.what()), "Calcolo non ancora effettuato");
        }
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    ASSERT_NO_FATAL_FAILURE(Calcola());
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the export is tried.
        std::ofstream(file) << "precedente";
        auto a = Apri();
        // Opening leaves forced values pending; they are stored before the export is tried.
        a->SaveData();
        try {
            // A namespace made of blanks counts as missing.
            a->EsportaSACE(file, "  ", kSchemaSACE);
            ADD_FAILURE() << "esportazione senza spazio dei nomi";
        } catch (const EWarning &e) {
            EXPECT_NE(std::string(e.what()).find("spazio dei nomi SACE"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Leggi(file), "precedente");
    }
    {
        // A file the schema refuses is not written: the previous one stays.
        std::string schema = Leggi(kSchemaSACE);
        const std::string tipo = "<xs:element name=\"IDSoftwareDiCalcolo\" type=\"xs:int\"/>";
        // Needed for the replacement below: if the text were not found, the position passed to
        // replace would be out of range.
        ASSERT_NE(schema.find(tipo), std::string::npos);
        // The stricter type allows 0 at most, so a positive code in this element makes the file
        // invalid.
        schema.replace(schema.find(tipo), tipo.size(),
                       "<xs:element name=\"IDSoftwareDiCalcolo\"><xs:simpleType><xs:restriction base=\"xs:int\">"
                       "<xs:maxInclusive value=\"0\"/></xs:restriction></xs:simpleType></xs:element>");
        const std::string severo = dir + "/severo.xsd";
        std::ofstream(severo) << schema;
        auto a = Apri();
        a->SaveData();
        try {
            a->EsportaSACE(file, "http://example.test/SaCe", severo);
            ADD_FAILURE() << "file non valido scritto";
        } catch (const EWarning &e) {
            // The warning must carry the schema's own message, which names the element at fault.
            EXPECT_NE(std::string(e.what()).find("IDSoftwareDiCalcolo"), std::string::npos) << e.what();
        }
        // The result is checked before it takes the place of the old file, so a failed export does
        // not destroy an earlier good one.
        EXPECT_EQ(Leggi(file), "precedente");
    }
    // Two different forms of namespace, a web address and a URN, show that the writer uses the
    // setting it is given.
    for (const std::string ns : {"http://example.test/SaCe", "urn:altro:SaCe"}) {
        auto a = Apri();
        a->SaveData();
        ASSERT_NO_THROW(a->EsportaSACE(file, ns, kSchemaSACE)) << ns;
        const std::string testo = Leggi(file);
        // The namespace is declared once, as the default on the root, and the certificate follows
        // directly. On failure the first 300 characters are printed instead of the whole file.
        EXPECT_NE(testo.find("<Cert2016 xmlns=\"" + ns + "\"><Certificato>"), std::string::npos) << testo.substr(0, 300);
        const size_t cert = testo.find("<Certificato>"), calcolo = testo.find("<datiCalcolo");
        // Must hold before the order is compared: a missing element has the largest possible
        // position and would pass as coming later.
        ASSERT_NE(calcolo, std::string::npos);
        EXPECT_LT(cert, calcolo);
        // No prefixed namespace may be declared anywhere, including in the part with the
        // calculation data.
        EXPECT_EQ(testo.find("xmlns:"), std::string::npos);
        // The register's codes come from the archive: the municipality, its section.
        EXPECT_NE(testo.find("<IDCodiceCatastale>100</IDCodiceCatastale>"), std::string::npos);
        // Built for the namespace of this pass, so that file and schema agree.
        const TSchemaSACEER schema(kSchemaSACE, ns);
        EXPECT_EQ(ErroriSchema(testo, schema.File()), std::vector<std::string>{}) << ns;
    }
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
