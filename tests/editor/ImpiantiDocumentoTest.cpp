// The plant pages' rules on a real document: the pipe network's working copy
// and its single-transaction write, the zones a plant serves, the secondary
// distributions, the building data of a zone's ventilation, and a
// photovoltaic field's monthly production written as the page writes it,
// read by the loader and found in the calculated plant.

#include "EdificioProva.h"

#include "editor/CentraleTermica.h"
#include "editor/Distribuzione.h"
#include "editor/EdificioCalcolo.h"
#include "editor/GeneratoriElettrici.h"
#include "editor/ReteTubazioni.h"
#include "editor/Ventilazione.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "lib/util/Exceptions.h"

#include <fstream>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::impianti;
using namespace kelvo::editor::testing;

namespace {

// Tree kinds of electric plants and their generators.
constexpr int kCentraleElettrica = 115;
constexpr int kGeneratoreElettrico = 57;

// Adds to the base building what the pipe tests share: the primary heating distribution and three
// pipe types, one buried, one embedded and one in air outside. Pipes are stored with plain SQL, so
// a test controls exactly what the network finds when it loads.
class ImpiantiDocumentoTest : public EdificioProva {
protected:
    int distribuzione = 0;  // the plant's primary heating distribution
    // IDs of the pipe types inserted by SetUp; pipes refer to them through TuboID.
    int interrata = 0, incassata = 0, inAria = 0;

    void SetUp() override
    {
        // The base set-up has to run first, since the query below needs its document and its
        // centrale.
        EdificioProva::SetUp();
        distribuzione = Valore("SELECT ID FROM Distribuzione WHERE IDCentrale = ? AND Servizio = 0 AND Primario <> 0",
                               centrale)
                            .AsInteger();
        // Every pipe is attached to this distribution. A fatal failure here keeps the test body
        // from running without it.
        ASSERT_GT(distribuzione, 0);
        interrata = Tipo("Interrata", 2, false, 0.5);
        incassata = Tipo("Incassata", 1, true, 0.3);
        inAria = Tipo("In aria esterna", 0, false, 0.4);
    }
    // Inserts a pipe type and returns its ID. Max(ID) identifies the new row only because nothing
    // else is inserted in between. The tipo codes used here are 0 in air, 1 embedded and 2 buried;
    // U is what a pipe takes over when the type is chosen.
    int Tipo(const std::string &nome, int tipo, bool interna, double U)
    {
        Esegui("INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, Interna, U, d, n) "
               "VALUES (0, 59, ?, 0, ?, ?, ?, 2, 0)",
               Variant::Array({nome, tipo, interna, U}));
        return Valore("SELECT Max(ID) FROM Tubazioni").AsInteger();
    }
    // Stores a pipe of the primary distribution in the base zone, bypassing the rules of
    // TReteTubazioni. That allows combinations loading has to correct, such as a krh on a buried
    // pipe.
    void Tubo(int tipo, double l, const Variant &krh, const Variant &ubicazione)
    {
        Esegui("INSERT INTO Distribuzione_Tubazioni (ParentID, Fluido, TuboID, l, ID_Zona, krh, Ubicazione) "
               "VALUES (?, 0, ?, ?, ?, ?, ?)",
               Variant::Array({distribuzione, tipo, l, zona, krh, ubicazione}));
    }
    // Counts the pipes of all distributions, which is enough as long as a test stores them under a
    // single one.
    int Tubi() { return Valore("SELECT Count(*) FROM Distribuzione_Tubazioni").AsInteger(); }
    // A result file, as a calculation leaves it.
    void Risultati() { std::ofstream(doc->GetCalcFileName(0)) << "<calcolo/>"; }
};

TEST_F(ImpiantiDocumentoTest, CaricaENormalizzaLeTubazioni)
{
    // The four pipes cover one case each: a buried one with a krh and a location it cannot have,
    // an embedded one with valid values, an embedded one with Nulls, and one in air outside. The
    // checks rely on Righe keeping this order.
    Tubo(interrata, 10, 0.9, 0);
    Tubo(incassata, 5, 0.4, 4);
    Tubo(incassata, 3, Variant::Null(), Variant::Null());
    Tubo(inAria, 2, 1.0, 0);
    TReteTubazioni rete(*doc, distribuzione, false, 0, 0);
    // With both last constructor arguments 0, the columns for recovery zone, velocity and diameter
    // are hidden.
    EXPECT_TRUE(rete.Colonne().Descrizione && rete.Colonne().krh);
    EXPECT_FALSE(rete.Colonne().ZonaRecupero || rete.Colonne().V || rete.Colonne().Diametro);
    rete.Carica();
    ASSERT_EQ(rete.Righe.size(), 4u);
    // The transmittance is the type's.
    EXPECT_DOUBLE_EQ(rete.Righe[1].U.AsFloat(), 0.3);
    // Buried: krh 0, outside, zone locked.
    EXPECT_DOUBLE_EQ(rete.Righe[0].krh.AsFloat(), 0);
    EXPECT_EQ(rete.Righe[0].Ubicazione.AsInteger(), 5);
    EXPECT_FALSE(rete.ZonaEditabile(rete.Righe[0]));
    EXPECT_FALSE(rete.KrhEditabile(rete.Righe[0]));
    // Embedded keeps its krh; a Null krh loads as 1.0 in a conditioned room.
    EXPECT_DOUBLE_EQ(rete.Righe[1].krh.AsFloat(), 0.4);
    EXPECT_EQ(rete.Righe[1].Ubicazione.AsInteger(), 4);
    EXPECT_TRUE(rete.ZonaEditabile(rete.Righe[1]) && rete.KrhEditabile(rete.Righe[1]));
    EXPECT_DOUBLE_EQ(rete.Righe[2].krh.AsFloat(), 1.0);
    EXPECT_EQ(rete.Righe[2].Ubicazione.AsInteger(), 0);
    // In air outside the building: krh 0, zone locked.
    EXPECT_DOUBLE_EQ(rete.Righe[3].krh.AsFloat(), 0);
    EXPECT_FALSE(rete.ZonaEditabile(rete.Righe[3]));

    // Choosing another type copies its U and normalises.
    rete.ScegliTipo(rete.Righe[2], interrata);
    // The row was embedded with U 0.3; choosing the buried type replaces that with 0.5 and forces
    // location 5, just as loading does.
    EXPECT_DOUBLE_EQ(rete.Righe[2].U.AsFloat(), 0.5);
    EXPECT_EQ(rete.Righe[2].Ubicazione.AsInteger(), 5);
    // No type has this ID. The row is not left with the previous type's data: U, Tipo and krh are
    // all cleared to Null.
    rete.ScegliTipo(rete.Righe[2], 9999);
    EXPECT_TRUE(rete.Righe[2].U.IsNull() && rete.Righe[2].Tipo.IsNull() && rete.Righe[2].krh.IsNull());
}

TEST_F(ImpiantiDocumentoTest, ZoneSinteticheAncheSenzaZone)
{
    {
        // The last argument is 1 here, and recovery zones come into play. The list of zones starts
        // with a synthetic entry for the plant room, ID 0, followed by the building's real zones.
        TReteTubazioni rete(*doc, distribuzione, false, 0, 1);
        ASSERT_EQ(rete.Zone().size(), 2u);
        EXPECT_EQ(rete.Zone()[0].Nome, "<Centrale termica>");
        EXPECT_EQ(rete.Zone()[0].ID.AsInteger(), 0);
        EXPECT_EQ(rete.Zone()[1].ID.AsInteger(), zona);
        ASSERT_EQ(rete.ZoneRecupero().size(), 2u);
        EXPECT_EQ(rete.ZoneRecupero()[0].Nome, "<Nessuna>");
        // A pipe in the calculated zone recovers there: no recovery zone to choose.
        TRigaTubazione r;
        // Kind 1 is an embedded pipe. The row is built by hand and never added to the network,
        // because the rule looks only at the row passed in.
        r.Tipo = 1;
        r.ID_Zona = zona;
        EXPECT_FALSE(rete.ZonaRecuperoEditabile(r));
        r.ID_Zona = 0;  // the plant room
        EXPECT_TRUE(rete.ZonaRecuperoEditabile(r));
    }
    // Even with no zones at all each list must keep its synthetic entry, so that a pipe can still
    // be placed in the plant room.
    Esegui("DELETE FROM [Zone]");
    TReteTubazioni vuota(*doc, distribuzione, false, 0, 1);
    ASSERT_EQ(vuota.Zone().size(), 1u);
    EXPECT_EQ(vuota.Zone()[0].Nome, "<Centrale termica>");
    ASSERT_EQ(vuota.ZoneRecupero().size(), 1u);
    EXPECT_EQ(vuota.ZoneRecupero()[0].Nome, "<Nessuna>");
    // "No recovery zone" is Null, whereas the plant room is a real choice with ID 0; the two must
    // not be confused.
    EXPECT_TRUE(vuota.ZoneRecupero()[0].ID.IsNull());
}

TEST_F(ImpiantiDocumentoTest, ConfermaScriveSoloIlCambiatoEMarcaIRisultati)
{
    Tubo(incassata, 5, 0.4, 4);
    Tubo(incassata, 3, 0.95, 1);
    Risultati();
    {
        // Loading and confirming without an edit must return false and leave the result file
        // alone; otherwise merely opening the page and accepting it would discard a valid
        // calculation.
        TReteTubazioni rete(*doc, distribuzione, false, 0, 0);
        rete.Carica();
        EXPECT_FALSE(rete.Conferma());
    }
    EXPECT_TRUE(doc->HasCalcResults(0));
    EXPECT_EQ(Tubi(), 2);

    // One confirmation now carries an update, a deletion and an insertion. The 5 becomes 7.5, the
    // 3 goes and a 2 is added, so there are still two pipes and their lengths sum to 9.5.
    TReteTubazioni rete(*doc, distribuzione, false, 0, 0);
    rete.Carica();
    rete.Righe[0].l = 7.5;
    rete.Righe.erase(rete.Righe.begin() + 1);
    TRigaTubazione nuova;
    rete.ScegliTipo(nuova, incassata);
    nuova.l = 2.0;
    nuova.ID_Zona = 0;
    rete.Righe.push_back(nuova);
    EXPECT_TRUE(rete.Conferma());
    EXPECT_FALSE(doc->HasCalcResults(0));
    EXPECT_EQ(Tubi(), 2);
    EXPECT_DOUBLE_EQ(Valore("SELECT Sum(l) FROM Distribuzione_Tubazioni").AsFloat(), 9.5);
    EXPECT_EQ(Valore("SELECT TuboID FROM Distribuzione_Tubazioni WHERE l = 2").AsInteger(), incassata);
    // The new row was given neither a fluid nor a parent. Conferma takes both from the network the
    // object was opened on, and without them the pipe would not be found on the next load.
    EXPECT_EQ(Valore("SELECT Fluido FROM Distribuzione_Tubazioni WHERE l = 2").AsInteger(), 0);
    EXPECT_EQ(Valore("SELECT ParentID FROM Distribuzione_Tubazioni WHERE l = 2").AsInteger(), distribuzione);

    // Deleting every row deletes every stored pipe.
    Risultati();
    // Loads again so that the working copy starts from what is stored, including the pipe just
    // added. The result file was recreated first because the previous confirmation had removed it.
    rete.Carica();
    rete.Righe.clear();
    EXPECT_TRUE(rete.Conferma());
    EXPECT_EQ(Tubi(), 0);
    EXPECT_FALSE(doc->HasCalcResults(0));
}

TEST_F(ImpiantiDocumentoTest, ConfermaIncompletaNonScriveNulla)
{
    Tubo(incassata, 5, 0.4, 4);
    TReteTubazioni rete(*doc, distribuzione, false, 0, 0);
    rete.Carica();
    // A length of 0 counts as missing. The blank row added next is incomplete too, and the index
    // reported must be that of the first one, 0.
    rete.Righe[0].l = 0.0;
    rete.Righe.emplace_back();
    try {
        rete.Conferma();
        // Reached only if Conferma returns without throwing, which would mean that incomplete rows
        // had been accepted.
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), kMsgCompletareDati);
    }
    EXPECT_EQ(rete.PrimaRigaIncompleta(), 0u);
    // The stored length is still 5: completeness is checked before anything is written.
    EXPECT_DOUBLE_EQ(Valore("SELECT l FROM Distribuzione_Tubazioni").AsFloat(), 5);

    // Air ducts of a heating circuit need a direction and a velocity.
    TReteTubazioni aria(*doc, distribuzione, false, 1, 0);
    TRigaTubazione r;
    // A type and a length are set and the rest left Null; for an air network that is not yet
    // complete.
    r.TuboID = incassata;
    r.l = 4.0;
    aria.Righe.push_back(r);
    EXPECT_EQ(aria.PrimaRigaIncompleta(), 0u);
    // 0 is a valid direction, distinct from Null. The row is still incomplete after this line only
    // because the velocity is missing.
    aria.Righe[0].DirezioneFlusso = 0;
    EXPECT_EQ(aria.PrimaRigaIncompleta(), 0u);
    aria.Righe[0].V = 4.0;
    // An empty optional means that every row is complete, while a value of 0 would mean that the
    // first row is not.
    EXPECT_FALSE(aria.PrimaRigaIncompleta().has_value());
}

TEST_F(ImpiantiDocumentoTest, UnErroreAnnullaTuttaLaScrittura)
{
    Tubo(incassata, 5, 0.4, 4);
    Tubo(incassata, 3, 0.95, 1);
    Risultati();
    // The append fails after the deletion and the update have run.
    Esegui("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON Distribuzione_Tubazioni WHEN NEW.l = 99 "
           "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
    // The trigger's ABORT undoes only the failing insert. Bringing back the deleted and the
    // updated pipe is up to the transaction around the whole write.
    TReteTubazioni rete(*doc, distribuzione, false, 0, 0);
    rete.Carica();
    rete.Righe[0].l = 6.0;
    rete.Righe.erase(rete.Righe.begin() + 1);
    TRigaTubazione nuova;
    rete.ScegliTipo(nuova, incassata);
    // 99 is the length the trigger rejects; the other changes would go through on their own.
    nuova.l = 99.0;
    rete.Righe.push_back(nuova);
    EXPECT_ANY_THROW(rete.Conferma());
    EXPECT_EQ(Tubi(), 2);
    // 5 + 3 = 8 are the original lengths. Had the deletion and the update survived, a single pipe
    // of 6 would remain. The results stay as well, since nothing they depend on has changed.
    EXPECT_DOUBLE_EQ(Valore("SELECT Sum(l) FROM Distribuzione_Tubazioni").AsFloat(), 8);
    EXPECT_TRUE(doc->HasCalcResults(0));
}

TEST_F(ImpiantiDocumentoTest, TubazioneDallArchivioRiusaIlTipoPerNome)
{
    // A separate database stands in for the archive. Its row has its own ID 7 and ParentID 3,
    // neither of which is meaningful in the document.
    const std::string archivio = dir + "/archivio.mdb";
    framework::testing::MakeDatabase(
        archivio, "CREATE TABLE Tubazioni (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER, Tipo INTEGER, "
                  "Nome TEXT, TipoTubazione INTEGER, U DOUBLE, TipoFluido INTEGER, Interna BOOLEAN, d DOUBLE);"
                  "INSERT INTO Tubazioni VALUES (7, 3, 1, 59, 'Rame 18 isolato', 0, 0.21, 0, 1, 1.8);");
    db::TQXConnection a;
    a.SetConnectionString(db::JetConnectionString(archivio, ""));
    a.Open();
    auto riga = db::NewSQLQuery(a, "SELECT * FROM Tubazioni");
    riga->Open();
    const int prima = Valore("SELECT Count(*) FROM Tubazioni").AsInteger();
    TReteTubazioni rete(*doc, distribuzione, false, 0, 0);
    // The same archive row is added twice. The first call copies the type into the document, the
    // second finds it by name and reuses it: two pipes, one new type, the same TuboID.
    const int i = rete.AggiungiDaArchivio(*riga);
    const int j = rete.AggiungiDaArchivio(*riga);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Tubazioni").AsInteger(), prima + 1);
    EXPECT_EQ(rete.Righe[size_t(i)].TuboID, rete.Righe[size_t(j)].TuboID);
    EXPECT_DOUBLE_EQ(rete.Righe[size_t(i)].U.AsFloat(), 0.21);
    EXPECT_DOUBLE_EQ(rete.Righe[size_t(i)].krh.AsFloat(), 1.0);  // in air, inside
    EXPECT_DOUBLE_EQ(Valore("SELECT d FROM Tubazioni WHERE Nome = 'Rame 18 isolato'").AsFloat(), 1.8);
    // The copy goes to parent 0 and does not keep the archive's 3.
    EXPECT_EQ(Valore("SELECT ParentID FROM Tubazioni WHERE Nome = 'Rame 18 isolato'").AsInteger(), 0);
    // The copied type is offered by the dialog's list.
    EXPECT_TRUE(rete.TipiTubazione().Locate("ID", rete.Righe[size_t(i)].TuboID));
    a.Close();
}

TEST_F(ImpiantiDocumentoTest, ZoneServitePerServizio)
{
    // A second zone linked with Servizi 2. It must show up for service 1 and not for service 0,
    // whereas the base zone is served for both, hence one zone in the first list and two in the
    // second.
    const int acs = Oggetto(doc->Zone, "Zona ACS", subalterno, document::tree::kZonaTermica, 2,
                            {{"Classificazione", 0}, {"Volume", 100.0}, {"Superficie", 40.0}});
    Esegui("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, 2, 2)",
           Variant::Array({acs, centrale}));
    auto risc = ZoneServite(doc->Connection, centrale, 0);
    std::vector<int> zone;
    for (; !risc->Eof(); risc->Next()) zone.push_back(risc->FieldByName("ID").AsInteger());
    EXPECT_EQ(zone, std::vector<int>{zona});
    auto acqua = ZoneServite(doc->Connection, centrale, 1);
    int n = 0;
    for (; !acqua->Eof(); acqua->Next()) ++n;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(GeneratoriCentrale(doc->Connection, centrale)->FieldByName("Generatore").AsString(), "Caldaia");
}

TEST_F(ImpiantiDocumentoTest, DistribuzioneSecondariaUsataDalleZone)
{
    // The helper appends new distributions through this open dataset, which is used again at the
    // end for the one no zone uses.
    auto d = db::NewSQLQuery(doc->Connection, "SELECT * FROM Distribuzione WHERE IDCentrale = ?",
                             Variant::Array({centrale}));
    d->Open();
    const Variant id = NuovaDistribuzioneSecondaria(*d, centrale, 0);
    EXPECT_EQ(Valore("SELECT Fluido FROM Distribuzione WHERE ID = ?", id).AsInteger(), 2);
    EXPECT_FALSE(Valore("SELECT Primario FROM Distribuzione WHERE ID = ?", id).AsBoolean());
    // Links the zones to the new distribution, which makes its deletion a matter for confirmation.
    Esegui("UPDATE Zone_Centrali SET IDDistribuzioneRisc = ?", id);

    std::string chiesto;
    // The callback records the question and answers no. The deletion must then return false and
    // touch neither the distribution nor the zones' link to it.
    EXPECT_FALSE(EliminaDistribuzioneSecondaria(doc->Connection, id, [&](const std::string &m) {
        chiesto = m;
        return false;
    }));
    EXPECT_EQ(chiesto, kMsgDistribuzioneUsata);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Distribuzione WHERE ID = ?", id).AsInteger(), 1);
    EXPECT_EQ(Valore("SELECT IDDistribuzioneRisc FROM Zone_Centrali").AsInteger(), id.AsInteger());

    // A failing deletion leaves the zones linked.
    Esegui("CREATE TEMP TRIGGER blocca BEFORE DELETE ON Distribuzione BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The answer is yes this time, but the trigger blocks the DELETE. Unlinking the zones and
    // deleting the row must succeed or fail together, or the zones would lose a distribution that
    // still exists.
    EXPECT_ANY_THROW(EliminaDistribuzioneSecondaria(doc->Connection, id, [](const std::string &) { return true; }));
    EXPECT_EQ(Valore("SELECT IDDistribuzioneRisc FROM Zone_Centrali").AsInteger(), id.AsInteger());
    Esegui("DROP TRIGGER blocca");

    EXPECT_TRUE(EliminaDistribuzioneSecondaria(doc->Connection, id, [](const std::string &) { return true; }));
    // On success the link becomes Null, so no zone points to a deleted row.
    EXPECT_TRUE(Valore("SELECT IDDistribuzioneRisc FROM Zone_Centrali").IsNull());
    EXPECT_EQ(Valore("SELECT Count(*) FROM Distribuzione WHERE ID = ?", id).AsInteger(), 0);
    // One nobody uses goes without a question.
    const Variant libera = NuovaDistribuzioneSecondaria(*d, centrale, 1);
    // A null callback is enough because it is not called when no zone uses the distribution.
    EXPECT_TRUE(EliminaDistribuzioneSecondaria(doc->Connection, libera, nullptr));
}

TEST_F(ImpiantiDocumentoTest, DatiDellaZonaPerVentilazioneEPortata)
{
    Esegui("UPDATE Edifici SET Tipologia = 0, NumFacciateVento = 1, Permeabilita = 2");
    const auto e = DatiEdificioZona(doc->Connection, zona);
    ASSERT_TRUE(e.has_value());
    EXPECT_DOUBLE_EQ(TassoRicambioN50(*e), 14);
    EXPECT_DOUBLE_EQ(CoefficientiVento(e->NumFacciateVento, 2).e, 0.02);
    // An unknown zone gives an empty optional and not a record of default values, so callers have
    // to test it before reading.
    EXPECT_FALSE(DatiEdificioZona(doc->Connection, 987654).has_value());
    const TAreaVolume av = AreaVolumeZona(doc->Connection, zona);
    EXPECT_DOUBLE_EQ(av.Area, 100);
    EXPECT_DOUBLE_EQ(av.Volume, 270);

    // The plant's terminal power is the power of one terminal times their number: 2500 * 2 = 5000.
    // The same 5000 goes into the flow-rate check, with a temperature drop of 70 - 50 = 20.
    Esegui("UPDATE Zone_Sistemi SET P = 2500, NumTerm = 2 WHERE ParentID = ? AND Servizio = 0", zona);
    EXPECT_DOUBLE_EQ(PotenzaTerminaliCentrale(doc->Connection, centrale, 0), 5000);
    EXPECT_DOUBLE_EQ(CalcolaPortata(5000, 70, 50), 216);
}

TEST_F(ImpiantiDocumentoTest, ProduzioneFotovoltaicaArrivaAlCalcolo)
{
    EXPECT_FALSE(EsisteCentraleElettrica(doc->Connection));
    const int cartella = NodoDiTipo(document::tree::kCentraliElettriche);
    const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica", cartella, kCentraleElettrica, 1, {});
    EXPECT_TRUE(EsisteCentraleElettrica(doc->Connection));
    TMensili efv{};
    // Each month gets a different value, from 100 up to 650, so a shifted or repeated month would
    // show in the comparison at the end.
    for (int m = 0; m < 12; ++m) efv[size_t(m)] = 100 + 50 * m;
    // The power factor and the peak power are computed with the editor's own functions from cell
    // type 5 and an area of 20, which keeps the row consistent with itself.
    const int fv = Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, kGeneratoreElettrico, 1,
                           {{"Tipologia", kFotovoltaico},
                            {"MetodoCalcolo", 1},
                            {"TipoCalcoloPotenza", 0},
                            {"TipoCelle", 5},
                            {"FattorePotenza", FattorePotenzaTipoCelle(5)},
                            {"AreaCaptante", 20.0},
                            {"Potenza", PotenzaPicco(FattorePotenzaTipoCelle(5), 20.0)},
                            {"Epv", ScriviEpv(efv)}});
    // Ties the heating plant to the electric one through ID_FV before the calculation runs.
    Modifica(doc->CentraliTermiche, centrale, {{"ID_FV", ce}});
    EXPECT_EQ(Valore("SELECT Epv FROM GeneratoriElettrici WHERE ID = ?", fv).AsString().size(), 60u);

    // The calculation reads the stored rows, so this covers the whole path from the Epv text
    // through the loader to the engine.
    ASSERT_NO_THROW(EseguiCalcolo(*doc));
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    const auto c = motore->GetCentraliElettriche()->FindByID(ce);
    ASSERT_NE(c, nullptr);
    const auto g = c->GetGeneratori()->FindByID(fv);
    ASSERT_NE(g, nullptr);
    // The engine counts months from 1 and the array from 0, so month 12 is compared with efv[11].
    // The field is the plant's only generator; for that reason the plant's total production must
    // equal the generator's output.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_DOUBLE_EQ(g->GetQelout()->GetValue(m), efv[size_t(m - 1)]) << m;
        EXPECT_DOUBLE_EQ(c->GetQelprod()->GetValue(m), efv[size_t(m - 1)]) << m;
    }
}

} // namespace
