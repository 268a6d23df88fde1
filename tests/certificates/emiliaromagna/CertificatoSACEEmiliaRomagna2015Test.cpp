// The Emilia-Romagna register certificate built from a small engine, fixed
// records and a small standard certificate: its frame, the values it derives,
// the elements it leaves out, and the standard document it must not change.
#include "certificates/emiliaromagna/CertificatoSACEEmiliaRomagna2015.h"
#include "certificates/CertificatesTestLocali.h"
#include "certificates/MotoreProva.h"
#include "TestPaths.h"

#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/ValidazioneSchema.h"

#include "lib/db/QXDatasets.h"
#include "lib/util/DateTime.h"
#include "framework/IniFile.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

namespace kelvo::certificates::emiliaromagna {
namespace {

using namespace kelvo::engine;

const std::string kNamespaceSACE = "http://example.test/SaCe";

std::string TestoDocumento(TXMLDocument &d)
{
    std::ostringstream o;
    d.SaveToStream(o);
    return o.str();
}

// Several values here are chosen to reach an edge case: Z9 is a class the look-up below does not
// know, 4012x is not a number, dataSopralluogo is present but empty, and climatizzazioneInvernale
// has a plant while no summer counterpart exists. Changing one of them changes the results
// expected in CorniceEValori and, for CAP, in the schema test too.
const char *kStandardProva =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<ape2015><datiGenerali><oggettoAttestato>1</oggettoAttestato></datiGenerali>"
    "<prestazioneGlobale><prestazioneEnergeticaGlobale><classificazione><classeEnergetica>B</classeEnergetica>"
    "<epglnren>55.5</epglnren></classificazione></prestazioneEnergeticaGlobale>"
    "<prestazioneEnergeticaFabbricato><inverno>-1</inverno><estate>2</estate></prestazioneEnergeticaFabbricato>"
    "<riferimenti><classificazioneNuovi><classeEnergetica>Z9</classeEnergetica></classificazioneNuovi></riferimenti>"
    "</prestazioneGlobale>"
    "<datiImpianti><climatizzazioneInvernale><impianto/></climatizzazioneInvernale></datiImpianti>"
    "<datiExtra><CAP>4012x</CAP><dataSopralluogo></dataSopralluogo></datiExtra>"
    "<raccomandazioni><interventoRaccomandato><codice>3</codice><tempoRitornoInvestimento>7.5</tempoRitornoInvestimento>"
    "<classificazioneRaggiungibile><classeEnergetica>A1</classeEnergetica><epglnren>40</epglnren>"
    "</classificazioneRaggiungibile><tipoInterventoRaccomandato>Cappotto</tipoInterventoRaccomandato>"
    "</interventoRaccomandato></raccomandazioni></ape2015>";

// A complete, valid input for BuildSACEDocumentER, which each test then alters before calling
// Certificato. The certificate callback captures this and d.Standard points at a member, so an
// instance has to stay where it was built; a copy would still refer to the first object.
struct SACEProva : prova::MotoreProva {
    SACEProva()
    {
        standard.LoadFromBytes(kStandardProva, "standard.xml");
        certificazione->SetSuperficieUtile(100);
        certificazione->SetSuperficieDisperdente(250);
        certificazione->SetVolumeLordo(500);
        Subalterno(11);
        // The callback below looks these fields up when the document is built, so a test may erase
        // or change an entry after construction.
        campi = {{"DataRilascio", Variant(EncodeDate(2016, 3, 5))},
                 {"Piano", Variant(std::string("secondo piano"))},
                 {"ProgettistaArchitettonico", Variant(std::string("Rossi Mario Luigi"))},
                 {"DirettoreLavori", Variant(std::string("Bianchi"))}};
        // A name that is not in campi answers Null, which stands for an empty database field.
        d.Certificazione = [this](const std::string &n) {
            const auto it = campi.find(n);
            return it == campi.end() ? Variant::Null() : it->second;
        };
        // The request value 1 is what later becomes IDTipoRilascio 4 through GetTipoRilascioER.
        d.DatiGenerali = [](const std::string &n) { return n == "APERichiesta" ? Variant(1) : Variant::Null(); };
        d.Standard = &standard;
        d.CertificazioneMotore = certificazione;
        d.Engine = engine;
        d.NamespaceURI = kNamespaceSACE;
        // Made-up test codes of the look-up archive.
        d.ClasseEnergeticaID = [](const std::string &t) {
            // Only A1 and B are known; another text, such as Z9, returns Null.
            static const std::map<std::string, int> classi = {{"A1", 4}, {"B", 8}};
            const auto it = classi.find(t);
            return it == classi.end() ? Variant::Null() : Variant(it->second);
        };
        // Section A alone has a number, so a row with section B shows what happens when the
        // look-up finds nothing.
        d.SezioneID = [](const std::string &s) { return s == "A" ? Variant(71) : Variant::Null(); };
        d.SoggettiVisibili = true;
    }
    // Builds anew on each call and keeps the document in doc, where tests can also inspect the
    // root. The node returned is the root's first child.
    IXMLNodePtr Certificato()
    {
        doc = BuildSACEDocumentER(d);
        return doc->EnsureRoot()->GetChild(0);
    }
    static std::string Testo(const IXMLNodePtr &n, const std::string &nome)
    {
        const IXMLNodePtr c = n->FindChild(nome);
        return c ? c->GetText() : "<none>";
    }

    TXMLDocument standard;
    std::map<std::string, Variant> campi;
    TDatiSACEER d;
    std::unique_ptr<TXMLDocument> doc;
};

TEST(CertificatoSACEER, RegoleElementari)
{
    // One second is added to the date, so midnight is written as 00:00:01.
    EXPECT_EQ(DataSACEER(EncodeDate(2016, 3, 5)), "2016-03-05T00:00:01.000");
    EXPECT_EQ(DataSACEER(EncodeDate(2015, 3, 17)), "2015-03-17T00:00:01.000");
    // The added second carries over: 23:59:59.500 on 5 March becomes 00:00:00.500 on 6 March.
    EXPECT_EQ(DataSACEER(EncodeDate(2016, 3, 5) + EncodeTime(23, 59, 59, 500)), "2016-03-06T00:00:00.500");
    struct Caso {
        const char *testo, *cognome, *nome;
    };
    // The first word is the surname and the rest the name, so "Rossi Mario Luigi" gives "Mario
    // Luigi" as name. Extra blanks are trimmed, and a missing name becomes "-", whereas a missing
    // surname stays empty.
    for (const Caso c : {Caso{"Rossi Mario Luigi", "Rossi", "Mario Luigi"}, Caso{"Rossi", "Rossi", "-"},
                         Caso{"Verdi  Anna ", "Verdi", "Anna"}, Caso{"", "", "-"}}) {
        std::string cn, nn;
        SplitCognomeNomeER(c.testo, cn, nn);
        EXPECT_EQ(cn, c.cognome) << c.testo;
        EXPECT_EQ(nn, c.nome) << c.testo;
    }
    // The codes are not the request numbers shifted: 1 gives 4 and 4 gives 6, while 2, 3 and 5
    // keep their value. The unlisted request 9 falls to 6 as well.
    for (const auto &[richiesta, codice] : {std::pair{0, 1}, {1, 4}, {2, 2}, {3, 3}, {4, 6}, {5, 5}, {9, 6}})
        EXPECT_EQ(GetTipoRilascioER(richiesta), codice) << richiesta;
    EXPECT_EQ(GetIDUnitaImmobiliareER(TUNIClasse::uecE11), 18);
    EXPECT_EQ(GetIDUnitaImmobiliareER(TUNIClasse::uecE8), 24);
}

TEST(CertificatoSACEER, CorniceEValori)
{
    SACEProva p;
    // The text is taken before the build, so that the comparison after it reveals any change to
    // the standard document.
    const std::string prima = TestoDocumento(p.standard);
    const IXMLNodePtr c = p.Certificato();
    // The standard document is read, never changed.
    EXPECT_EQ(TestoDocumento(p.standard), prima);

    const IXMLNodePtr radice = p.doc->EnsureRoot();
    EXPECT_EQ(radice->GetName(), "Cert2016");
    EXPECT_EQ(c->GetName(), "Certificato");
    const std::string testo = TestoDocumento(*p.doc);
    // The namespace is declared once as the default on the root, so elements carry no prefix; the
    // next check rules out generated ones beginning with ns.
    EXPECT_NE(testo.find("<Cert2016 xmlns=\"" + kNamespaceSACE + "\">"), std::string::npos) << testo.substr(0, 200);
    EXPECT_EQ(testo.find("<ns"), std::string::npos);

    EXPECT_EQ(SACEProva::Testo(c, "DataRilascio"), "2016-03-05T00:00:01.000");
    // The fixture supplies no such date; it comes from the code under test and gets the same added
    // second.
    EXPECT_EQ(SACEProva::Testo(c, "DataValidazioneSoftware"), "2015-03-17T00:00:01.000");
    EXPECT_EQ(SACEProva::Testo(c, "IDTipoRilascio"), "4");
    // The text is cut to six characters: "secondo piano" becomes "second".
    EXPECT_EQ(SACEProva::Testo(c, "Piano"), "second");
    EXPECT_EQ(SACEProva::Testo(c, "CognomeProgettistaArchitettonico"), "Rossi");
    EXPECT_EQ(SACEProva::Testo(c, "NomeProgettistaArchitettonico"), "Mario Luigi");
    // "Bianchi" is a single word, so the name falls back to "-".
    EXPECT_EQ(SACEProva::Testo(c, "NomeDirettore"), "-");
    // The winter value -1 gives 6 and the summer value 2 gives 9, both seven above the source.
    EXPECT_EQ(SACEProva::Testo(c, "IDClassePrestazionaleInvernale"), "6");
    EXPECT_EQ(SACEProva::Testo(c, "IDClassePrestazionaleEstiva"), "9");
    EXPECT_EQ(SACEProva::Testo(c, "IDClasseEnergetica"), "8");
    // A class text the archive does not know drops that element alone.
    EXPECT_EQ(SACEProva::Testo(c, "IDClasseEnergeticaY"), "<none>");
    EXPECT_EQ(SACEProva::Testo(c, "EptotNc"), "0");
    // Dispersing surface over gross volume: 250 / 500 = 0.5. A volume of zero is refused, as
    // RifiutiConMessaggio shows.
    EXPECT_EQ(SACEProva::Testo(c, "RapportoSv"), "0.5");
    // The postcode 4012x cannot be read as a number and is written as 0; the element is not
    // dropped.
    EXPECT_EQ(SACEProva::Testo(c, "Cap"), "0");
    EXPECT_EQ(SACEProva::Testo(c, "IDRifTipoAttestato"), "1");
    // The flag follows the plant in the standard document: the winter section has one and gives 1,
    // the absent summer section gives 0.
    EXPECT_EQ(SACEProva::Testo(c, "fImpiantoTermicoClimatizzazioneInvernale"), "1");
    EXPECT_EQ(SACEProva::Testo(c, "fImpiantoTermicoClimatizzazioneEstiva"), "0");
    // An empty survey date is left out, as the register would read 1899.
    EXPECT_EQ(SACEProva::Testo(c, "DataSopralluogo"), "<none>");
    // The element depends on InterventoEdilizioVisibile, which this test leaves unset; the next
    // test turns it on and gets 0.
    EXPECT_EQ(SACEProva::Testo(c, "IDTipoInterventoEdilizio"), "<none>");
    const IXMLNodePtr m = c->FindChild("InterventoMigliorativo");
    ASSERT_NE(m, nullptr);
    // The intervention code 3 of the standard document is translated to 15, and the reachable
    // class A1 goes through the same look-up as the main class, giving 4.
    EXPECT_EQ(SACEProva::Testo(m, "IDTipoInterventoMigliorativo"), "15");
    EXPECT_EQ(SACEProva::Testo(m, "IDClasseEnergeticaRaggiungibile"), "4");
    EXPECT_EQ(SACEProva::Testo(m, "DescrizioneInterventoMigliorativo"), "Cappotto");
    // The total block is written even though the standard document states a reachable class for
    // the single intervention only; just the class element inside it is left out.
    EXPECT_EQ(SACEProva::Testo(c->FindChild("InterventoMigliorativoTotale"), "IDClasseEnergeticaRaggiungibileTotale"),
              "<none>");
}

TEST(CertificatoSACEER, DateVuoteEDatiCatastali)
{
    SACEProva p;
    // An empty date drops its element, unlike the intervention type below, which is written as 0
    // when it has no value.
    p.campi.erase("DataRilascio");
    p.d.InterventoEdilizioVisibile = true;
    p.d.SezioniVisibili = true;
    // The first row is complete; the second has an unknown section and otherwise empty fields, to
    // show how each is written.
    p.d.DatiCatastali = {{"A", "12", "345", "6", ""}, {"B", "", "", "", ""}};
    const IXMLNodePtr c = p.Certificato();
    EXPECT_EQ(SACEProva::Testo(c, "DataRilascio"), "<none>");
    EXPECT_EQ(SACEProva::Testo(c, "DataTitoloAbilitativo"), "<none>");
    EXPECT_EQ(SACEProva::Testo(c, "IDTipoInterventoEdilizio"), "0");
    std::vector<IXMLNodePtr> dati;
    // The rows are repeated siblings under the certificate, so the children are walked to collect
    // them all in document order.
    for (int i = 0; i < c->GetChildCount(); ++i)
        if (c->GetChild(i)->GetName() == "DatoCatastale") dati.push_back(c->GetChild(i));
    // Stops the test here if the count is wrong, since the lines below index both rows.
    ASSERT_EQ(dati.size(), 2u);
    EXPECT_EQ(SACEProva::Testo(dati[0], "IDSezione"), "71");
    EXPECT_EQ(SACEProva::Testo(dati[0], "Mappatura"), "345");
    EXPECT_EQ(SACEProva::Testo(dati[1], "IDDatiCatastali"), "2");
    // An unknown section loses its element, while an empty sheet number keeps its element with
    // empty text.
    EXPECT_EQ(SACEProva::Testo(dati[1], "IDSezione"), "<none>");
    EXPECT_EQ(SACEProva::Testo(dati[1], "Foglio"), "");
}

// What the register needs and cannot be given refuses the document.
TEST(CertificatoSACEER, RifiutiConMessaggio)
{
    struct Caso {
        // Breaks one requirement of an otherwise valid fixture, so the refusal can be traced to
        // that change alone.
        std::function<void(SACEProva &)> guasta;
        const char *messaggio;
    };
    // The four requirements are a calculated engine, a volume other than zero to divide by, a
    // namespace, and the class look-up. The texts are fragments of the expected message, matched
    // anywhere within it.
    const Caso casi[] = {
        {[](SACEProva &p) { p.d.CertificazioneMotore = nullptr; }, "Calcolo non ancora effettuato"},
        {[](SACEProva &p) { p.certificazione->SetVolumeLordo(0); }, "RapportoSv"},
        {[](SACEProva &p) { p.d.NamespaceURI.clear(); }, "spazio dei nomi SACE"},
        {[](SACEProva &p) { p.d.ClasseEnergeticaID = nullptr; }, "DataER_2015.mdb"},
    };
    for (const Caso &c : casi) {
        // A fresh fixture per case keeps one broken requirement from hiding the next.
        SACEProva p;
        c.guasta(p);
        try {
            p.Certificato();
            // Reached only when the build did not throw. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << c.messaggio;
        } catch (const EWarning &e) {
            EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
        }
    }
}

// A unit without cadastral rows still gives one row, with empty values.
TEST(CertificatoSACEER, UnitaSenzaDatiCatastali)
{
    db::TQXConnection c;
    c.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=:memory:;Jet OLEDB:Database Password=");
    c.Open();
    // Units 11 and 12 belong to the same building 1, which holds section, sheet and parcel.
    // Certificate 30 points to unit 11, which has no cadastral row, and certificate 31 to unit 12,
    // which has one.
    c.Database().ExecuteNative(
        "CREATE TABLE Tree (ID INTEGER PRIMARY KEY, ParentID LONG);"
        "CREATE TABLE Edifici (ID LONG PRIMARY KEY, TipoCatasto LONG, Sezione TEXT, Foglio TEXT, Particella TEXT);"
        "CREATE TABLE Certificazioni_Subalterni (ID INTEGER PRIMARY KEY, CertificazioneID LONG, SubalternoID LONG);"
        "CREATE TABLE Subalterni_DatiCatastali (ID INTEGER PRIMARY KEY, ParentID LONG, Subalterno TEXT,"
        " Identificativo TEXT);"
        "INSERT INTO Tree VALUES (1, NULL), (11, 1), (12, 1);"
        "INSERT INTO Edifici VALUES (1, 0, 'A', '12', '345');"
        "INSERT INTO Certificazioni_Subalterni VALUES (1, 30, 11), (2, 31, 12);"
        "INSERT INTO Subalterni_DatiCatastali VALUES (1, 12, '6', 'X');");
    // The row for certificate 30 still carries sheet 12 from the building; only the values of the
    // unit itself are empty.
    const auto senza = LeggiDatiCatastaliER(c, 30);
    ASSERT_EQ(senza.size(), 1u);
    EXPECT_EQ(senza[0].Subalterno, "");
    EXPECT_EQ(senza[0].Foglio, "12");
    const auto con = LeggiDatiCatastaliER(c, 31);
    ASSERT_EQ(con.size(), 1u);
    EXPECT_EQ(con[0].Subalterno, "6");
    EXPECT_EQ(con[0].Identificativo, "X");
}

// The register certificate alone, as a document whose root is its
// Certificato (declared global in the register's schema).
std::string CertificatoDa(TXMLDocument &sace, const std::string &uri)
{
    const std::string t = TestoDocumento(sace);
    // The start tag is matched without attributes, as the namespace sits on the root. The last end
    // tag is taken, so the cut covers the whole certificate.
    const size_t a = t.find("<Certificato>"), b = t.rfind("</Certificato>");
    if (a == std::string::npos || b == std::string::npos) return "";
    // Cutting the element out loses the root's declaration, so the namespace is declared again
    // here. The 13 is the length of "<Certificato>".
    return "<Certificato xmlns=\"" + uri + "\">" + t.substr(a + 13, b - a - 13) + "</Certificato>";
}

// The register's schema takes the configured namespace; the certificate
// with its systems passes it for two settings, and an invalid value fails.
TEST(EsportazioneSACEER, SchemaNelNamespaceConfigurato)
{
    const std::string schema = std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-cert2016.xsd";
    // One address and one URN show that the schema follows the setting and is not tied to a single
    // namespace.
    for (const std::string &uri : {std::string("http://example.test/SaCe"), std::string("urn:altro:SaCe")}) {
        SACEProva p;
        p.d.NamespaceURI = uri;
        p.d.SoggettiVisibili = p.d.InterventoEdilizioVisibile = true;
        p.d.DatiCatastali = {{"A", "12", "345", "6", ""}};
        // A boiler group and a photovoltaic generator.
        p.Combustibile(3, 10, 1.05);
        auto centrale = p.Centrale(5);
        // The generator number 7 is repeated in GeneratoriRiscaldamento below, and the last
        // argument 3 is the fuel created above. These numbers tie the engine's objects to the
        // document's records and have to be changed together.
        auto g = p.Generatore(centrale, "GeneratoreCombustione", 7, {TUNIServizio::ueServizioRiscaldamento}, 3);
        prova::Mensile(g->GetQgnout()->GetServizio(TUNIServizio::ueServizioRiscaldamento), 100);
        prova::Mensile(g->GetQgnin()->GetServizio(TUNIServizio::ueServizioRiscaldamento), 110);
        p.Collega(p.Zona(p.edificio->GetSubalterni()->GetItem(0), 21), centrale, {TUNIServizio::ueServizioRiscaldamento});
        p.d.Sistemi.GeneratoriRiscaldamento = {{7, "Caldaia", "C1", 2010, 1}};
        p.d.Combustibili = [](int) { return TCombustibileDocumentoER{true, 1, "Metano"}; };
        p.Certificato();
        // The schema gets the same uri as the certificate; a different one would make a valid
        // document fail.
        const TSchemaSACEER s(schema, uri);
        const std::string file = s.File();
        const std::string testo = CertificatoDa(*p.doc, uri);
        ASSERT_FALSE(testo.empty());
        // Proves that the systems were really written, as otherwise the validation below could
        // pass without covering them.
        EXPECT_NE(testo.find("<SistemaEdificioImpianto>"), std::string::npos);
        EXPECT_EQ(ErroriSchema(testo, file), std::vector<std::string>{}) << uri;
        // The same text in another namespace, or with a wrong value, fails.
        EXPECT_FALSE(ErroriSchema(CertificatoDa(*p.doc, "urn:sbagliato"), file).empty());
        std::string guasto = testo;
        // Relies on the fixture's unreadable postcode having become 0. Search text and replacement
        // are both 12 characters long, so only the value changes.
        const size_t i = guasto.find("<Cap>0</Cap>");
        ASSERT_NE(i, std::string::npos);
        guasto.replace(i, 12, "<Cap>x</Cap>");
        EXPECT_FALSE(ErroriSchema(guasto, file).empty());
    }
}

TEST(EsportazioneSACEER, SchemaTemporaneoEImpostazione)
{
    const std::string schema = std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-cert2016.xsd";
    std::string file;
    {
        // The object owns the temporary schema file: it exists while s lives and is removed with
        // it at the end of this block.
        const TSchemaSACEER s(schema, "urn:prova:SaCe");
        // The path is kept outside the block so that the file's removal can be checked afterwards.
        file = s.File();
        // The stream is declared after s and is therefore closed before s deletes the file;
        // Windows would normally refuse to delete a file still open.
        std::ifstream in(file);
        std::ostringstream t;
        t << in.rdbuf();
        EXPECT_NE(t.str().find("targetNamespace=\"urn:prova:SaCe\""), std::string::npos);
        // The placeholder namespace must be replaced throughout the file, not just in
        // targetNamespace.
        EXPECT_EQ(t.str().find("urn:kelvo:sace-namespace"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // An empty namespace is refused, and so are a quotation mark and a less-than sign, neither of
    // which can stand unescaped in a double-quoted XML attribute.
    for (const char *uri : {"", "urn:\"x", "a<b"})
        EXPECT_THROW(TSchemaSACEER(schema, uri), EWarning) << uri;
    EXPECT_THROW(TSchemaSACEER(schema + ".manca", "urn:x"), EWarning);

    const std::string ini = testing::TempDir() + "/sace-settings.ini";
    {
        // The inner block closes the stream, so the text is on disk before the settings are read.
        std::ofstream o(ini);
        o << "[SACE]\nNamespace= http://example.test/SaCe \n";
    }
    // The blanks around the value in the file are trimmed; kept, they would make a different
    // namespace.
    EXPECT_EQ(LeggiNamespaceSACEER(framework::TIniFile(ini)), "http://example.test/SaCe");
    std::filesystem::remove(ini);
    // Without a settings file the result is an empty string and no exception. Both the document
    // build and TSchemaSACEER refuse that value later.
    EXPECT_EQ(LeggiNamespaceSACEER(framework::TIniFile(ini)), "");
}

// The complete export's frame hook: root Cert2016 in the namespace, the
// register certificate copied first, no prefixes; the schema is the register's.
TEST(EsportazioneSACEER, CorniceDellEsportazioneCompleta)
{
    SACEProva p;
    p.Certificato();
    // s has to outlive the use of e, because e.SchemaFile only names the file that s deletes on
    // destruction.
    const TSchemaSACEER s(std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-cert2016.xsd", kNamespaceSACE);
    TEsportazioneXMLCompleto e;
    // Sets the schema path, turns validation on and installs the hook that creates the frame. The
    // certificate must already be built, as the hook copies it from there.
    PreparaEsportazioneSACEER(e, *p.doc, kNamespaceSACE, s);
    EXPECT_EQ(e.SchemaFile, s.File());
    EXPECT_TRUE(e.ValidaSchema);
    ASSERT_TRUE(e.OnCreateDocument);
    TXMLDocument xml;
    // The hook is called by hand on an empty document, which tests the frame without running the
    // complete export.
    e.OnCreateDocument(&e, xml);
    const IXMLNodePtr root = xml.EnsureRoot();
    // Stands for the export's own content, added after the hook: it must follow the certificate
    // and take the root's namespace without a prefix.
    root->AddChild("datiCalcolo");
    EXPECT_EQ(root->GetName(), "Cert2016");
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(0)->GetName(), "Certificato");
    EXPECT_EQ(root->GetChild(1)->GetName(), "datiCalcolo");
    const std::string testo = TestoDocumento(xml);
    EXPECT_NE(testo.find("<Cert2016 xmlns=\"" + kNamespaceSACE + "\"><Certificato><IDCertificato>0"), std::string::npos)
        << testo.substr(0, 300);
    EXPECT_EQ(testo.find("xmlns:"), std::string::npos);
    // First and last match at the same position rule out a second copy of the element.
    EXPECT_EQ(testo.find("<datiCalcolo/>"), testo.rfind("<datiCalcolo/>"));
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
