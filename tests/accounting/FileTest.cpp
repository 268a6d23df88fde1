// The accounting engine's file: its shape, the round trip, reading what the
// engine did not write, and the schema of the format.

#include "ContProva.h"

#include "paths/TestPaths.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace kelvo::accounting;
using namespace kelvo::accounting::prova;

namespace {

// Adds two ways of looking at written XML: the schema check for whole files, and a small scanner
// that lists the top-level elements without relying on the engine's own reader.
struct FileTest : Cartella {
    // xmllint's verdict on a file against the format's schema; empty when valid.
    static std::string Valida(const std::string &file)
    {
        // Single quotes keep spaces in the paths together, and 2>&1 brings xmllint's error
        // messages into the text that is read back.
        const std::string cmd = "xmllint --noout --relaxng '" + std::string(KELVO_SOURCE_DIR) +
                                "/tests/accounting/data/contabilizzazione.rng' '" + file + "' 2>&1";
        std::string r;
        if (FILE *p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) r += buf;
            // The exit status decides, not the output: xmllint also prints a line for a valid
            // file, and that text is dropped here.
            if (pclose(p) == 0) return {};
        }
        // An empty result means valid, so a failure that printed nothing, or a command that could
        // not be started, still needs some text.
        return r.empty() ? "xmllint failed" : r;
    }
    // The names of the root's child elements, in order.
    static std::vector<std::string> Elementi(const std::string &xml)
    {
        std::vector<std::string> names;
        const size_t root = xml.find("<uniEngine>");
        // 11 is the length of "<uniEngine>", so the scan starts just inside the root. The root
        // must be written without attributes for this to match.
        size_t at = root + 11;
        int depth = 0;
        while ((at = xml.find('<', at)) != std::string::npos) {
            if (xml.compare(at, 2, "</") == 0) {
                // At depth 0 a closing tag is the root's own and ends the scan; deeper down it
                // closes a child and goes up one level.
                if (depth-- == 0) break;
                at += 2;
                continue;
            }
            size_t end = xml.find_first_of(" />", at + 1);
            if (depth == 0) names.push_back(xml.substr(at + 1, end - at - 1));
            const size_t close = xml.find('>', at);
            // A self-closing element opens no level. In <Vettori><Vettore id="4"/></Vettori> the
            // depth goes 0, 1, stays 1 at Vettore and returns to 0, so Vettori alone is listed.
            if (xml[close - 1] != '/') ++depth;
            at = close;
        }
        return names;
    }
};

// The non-collection properties of the engine in the format's order.
const std::vector<std::string> kProprietaEngine = {
    "Termoregolazione", "Previsionale", "Ripartitori", "LocaliUsoCollettivo", "ContabilizzazioneInvernale",
    "SaltoNuovaInstallazione", "SaltoImpianto", "PrevalenzaRadiatori", "PerditaCaricoTubazioni",
    "MassimaPerditaCarico", "PerditaKv", "KvGeneratore", "KvContatore", "PotenzaInstallata", "PerditaNuovaRete",
    "PerditaGeneratore", "PerditaContatore", "PerditaAggiuntiva", "Portata", "PrevalenzaProgetto",
    "PrevalenzaPortataNulla", "PortataMassimaPompa", "KvOriginale", "Qtcliprev", "Qtacsprev", "Qtprev",
    "Secliprev", "Seacsprev", "Scmprev", "Scmcliprev", "Scmacsprev", "Scrprev", "Scrcliprev", "Scracsprev",
    "kclicm", "kacscm", "Stcliprev", "Stacsprev", "Stprev", "Ccliprev", "Cacsprev", "Qtuicliprev", "Qtuiacsprev",
    "Qtuccliprev", "Qtucacsprev", "Qinvcliprev", "Qinvacsprev", "Qhcli", "Qhacs", "Suicliprev", "Suiacsprev",
    "Succliprev", "Sucacsprev", "Spcliprev", "Spacsprev", "Stcliprevbis", "Stacsprevbis", "Stprevbis", "Ptprev",
    "TipoCalcolo", "Pcliinv", "Qhidcliinv", "fdcli", "Tetaf", "Tetac", "Cp",
};

// Flags and enumerations count as values too: they are written as the number 0, like the
// quantities.
TEST_F(FileTest, AFreshEngineWritesEveryValueAsZeroAndNoCollection)
{
    const std::string xml = NuovoEngine()->SaveToXML();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml.substr(0, 60);
    // Comparing the whole list checks the order and also that no collection element was written,
    // since one would appear as an extra name.
    EXPECT_EQ(Elementi(xml), kProprietaEngine);
    for (const std::string &name : kProprietaEngine)
        EXPECT_NE(xml.find("<" + name + ">0</" + name + ">"), std::string::npos) << name;
    EXPECT_EQ(xml.find('\t'), std::string::npos);
    const std::string body = xml.substr(xml.find("<uniEngine>"));
    // Line breaks are ruled out just between the root's tags; one after the declaration is
    // allowed.
    EXPECT_EQ(body.substr(0, body.find("</uniEngine>")).find('\n'), std::string::npos) << "no indentation";
    const std::string file = File("contabilizzazione.xml");
    NuovoEngine()->SaveToFile(file);
    EXPECT_EQ(Valida(file), "");
}

// Bytes are compared because a value may lose its last digits on the first save and because NaN is
// not equal to itself; the text has to be stable from then on.
TEST_F(FileTest, SavingLoadingAndSavingAgainGivesTheSameBytes)
{
    const std::string file = File("contabilizzazione.xml");
    ModelloCompleto()->SaveToFile(file);
    EXPECT_EQ(Valida(file), "");
    auto letto = NuovoEngine();
    letto->LoadFromFile(file);
    const std::string again = File("again.xml");
    letto->SaveToFile(again);
    EXPECT_EQ(Read(again), Read(file));
    // The string and the file must hold the same text, declaration included.
    EXPECT_EQ(letto->SaveToXML(), Read(file));

    // What came back, beyond the bytes: IDs (0 included), order, special values, references.
    EXPECT_EQ(letto->GetRadiatori()->GetCount(), 2);
    // This radiator was written without an "id" attribute, and its absence reads back as ID 0.
    EXPECT_EQ(letto->GetRadiatori()->GetItem(1)->GetID(), 0);
    EXPECT_EQ(letto->GetValvole()->GetItem(1)->GetPosizioni()->GetCount(), 0);
    EXPECT_TRUE(std::isnan(letto->GetPortata()));
    EXPECT_EQ(letto->GetPrevalenzaPortataNulla(), -INFINITY);
    EXPECT_DOUBLE_EQ(letto->GetScmprev(), 1234.56);
    EXPECT_EQ(letto->GetContabilizzazioneInvernale(), TContabilizzazioneInvernale::tciContatoreGeneratore);
    EXPECT_EQ(letto->GetEdifici()->GetCount(), 2);
    EXPECT_EQ(letto->GetEdifici()->GetItem(1)->GetSubalterni()->GetCount(), 0);
    ICONTRadiatoreSubalternoPtr r = letto->FindSubalterno(11)->GetRadiatoriSubalterno()->GetItem(0);
    EXPECT_EQ(r->GetPosizione(), "3 (<*F.S.> & \"co\")");
    // Goes from the radiator through its valve ID 601 to the second position, so both the
    // reference and the order of the positions must have survived.
    EXPECT_EQ(r->GetValvola()->GetPosizioni()->GetItem(1)->GetKv(), 0.25);
    // Kept in memory only: back as 0.
    EXPECT_EQ(r->GetDistanzaGruppoPompaggio(), 0);
    EXPECT_EQ(r->GetMaggiorazione(), 0);
    // The name is absent from the file, so the zeros above come from a value that was not stored
    // rather than from one stored as 0.
    EXPECT_EQ(Read(file).find("DistanzaGruppoPompaggio"), std::string::npos);
    ICONTSubalternoStagionePtr su = letto->GetStagioni()->GetItem(0)->GetSubalterni()->GetItem(0);
    // The reference must lead to the radiator found through the unit, not to an equal one.
    EXPECT_TRUE(SameObject(su->GetLocali()->GetItem(0)->GetRadiatore(), r));
    EXPECT_EQ(letto->GetGeneratori()->GetItem(0)->GetCombustibile()->GetPCI(), 9.5);
    EXPECT_EQ(letto->GetStagioni()->GetItem(0)->GetGeneratori()->GetItem(0)->GetGeneratore()->GetTipo(),
              TTipoGeneratore::tgSolareTermico);
}

TEST_F(FileTest, ValuesAreReadInTheSpellingsOfTheFormat)
{
    struct Caso {
        const char *testo;
        double atteso;
    };
    const Caso casi[] = {
        {"1E-5", 1e-5}, {"1e-05", 1e-5}, {"-2.5", -2.5}, {"1.5E20", 1.5e20}, {"INF", INFINITY},
        {"inf", INFINITY}, {"-Inf", -INFINITY},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        auto e = NuovoEngine();
        // The root has an arbitrary name here and the value is still read: loading does not depend
        // on what the root is called.
        e->LoadFromXML(std::string("<?xml version=\"1.0\"?><qualsiasi><Cp>") + c.testo + "</Cp></qualsiasi>");
        EXPECT_EQ(e->GetCp(), c.atteso);
    }
    auto e = NuovoEngine();
    // NaN stands apart from the table because an equality check against it would fail even when
    // the reading is right. This text also has no XML declaration.
    e->LoadFromXML("<uniEngine><Cp>nan</Cp><Termoregolazione>1</Termoregolazione></uniEngine>");
    EXPECT_TRUE(std::isnan(e->GetCp()));
    EXPECT_TRUE(e->GetTermoregolazione());
    // The writer's one form for each.
    e->SetTetaf(1e-6);
    // In binary this sum is 0.30000000000000004; it is written as 0.3, so the writer rounds to
    // fewer digits than a double needs to come back exactly.
    e->SetTetac(0.1 + 0.2);
    const std::string xml = e->SaveToXML();
    EXPECT_NE(xml.find("<Cp>NAN</Cp>"), std::string::npos);
    EXPECT_NE(xml.find("<Tetaf>1E-6</Tetaf>"), std::string::npos);
    EXPECT_NE(xml.find("<Tetac>0.3</Tetac>"), std::string::npos);
}

TEST_F(FileTest, AMissingElementLeavesItsValueAndUnknownItemsAreSkipped)
{
    auto e = NuovoEngine();
    // Tetac is not in the text below and must stay 55, while Tetaf is there and goes from 10 to
    // 12.
    e->SetTetac(55);
    e->SetTetaf(10);
    // Vettori holds a Vettore with an ID, a foreign Caldaia and a Vettore without an ID. Two items
    // result, with IDs 4 and 0: the foreign one leaves no gap.
    e->LoadFromXML(
        "<uniEngine><Tetaf>12</Tetaf>"
        "<Vettori><Vettore id=\"4\"><PCI>9.5</PCI></Vettore><Caldaia id=\"5\"/><Vettore><C1ve>2</C1ve></Vettore>"
        "</Vettori><Estraneo>1</Estraneo></uniEngine>");
    EXPECT_EQ(e->GetTetac(), 55);
    EXPECT_EQ(e->GetTetaf(), 12);
    // An assertion, so that a wrong count stops the test before items are fetched by index.
    ASSERT_EQ(e->GetVettori()->GetCount(), 2);
    EXPECT_EQ(e->GetVettori()->GetItem(0)->GetID(), 4);
    EXPECT_EQ(e->GetVettori()->GetItem(0)->GetPCI(), 9.5);
    EXPECT_EQ(e->GetVettori()->GetItem(1)->GetID(), 0);
    EXPECT_EQ(e->GetVettori()->GetItem(1)->GetC1ve(), 2);
    // A collection element empties its collection first.
    e->LoadFromXML("<uniEngine><Vettori><Vettore id=\"9\"/></Vettori></uniEngine>");
    ASSERT_EQ(e->GetVettori()->GetCount(), 1);
    EXPECT_EQ(e->GetVettori()->GetItem(0)->GetID(), 9);
}

TEST_F(FileTest, TextThatIsNotXMLIsRefusedWithOneMessage)
{
    const std::string message = "Il caricamento del motore di calcolo è fallito";
    auto e = NuovoEngine();
    // A marker value: the second text below holds a Cp of 1 ahead of its mistake.
    e->SetCp(7);
    for (const char *testo : {"questo non è XML", "<uniEngine><Cp>1</uniEngine>", ""}) {
        SCOPED_TRACE(testo);
        try {
            e->LoadFromXML(testo);
            ADD_FAILURE() << "accepted";
        } catch (const kelvo::engine::EUNIException &ex) {
            EXPECT_EQ(ex.what(), message);
        }
    }
    const std::string file = File("rotto.xml");
    // A file that exists but is not XML, next to one that does not exist: the caller gets the same
    // exception and message for both.
    Write(file, "{ \"json\": true }");
    for (const std::string &path : {file, File("assente.xml")}) {
        try {
            e->LoadFromFile(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const kelvo::engine::EUNIException &ex) {
            EXPECT_EQ(ex.what(), message);
        }
    }
    // None of the failed loads changed the engine, not even the text with a readable Cp before the
    // broken tag, so a text must parse as a whole before values are taken from it.
    EXPECT_EQ(e->GetCp(), 7);
}

TEST_F(FileTest, ReferencesResolveInsideTheirEngineOnly)
{
    auto e = ModelloCompleto();
    ICONTGeneratorePtr g = e->GetGeneratori()->GetItem(0);
    EXPECT_EQ(g->GetCombustibile()->GetID(), -1);
    // Assigning nil clears the stored ID to 0, and the getter then finds no carrier.
    g->SetCombustibile(nullptr);
    EXPECT_EQ(g->GetIDCombustibile(), 0);
    EXPECT_EQ(g->GetCombustibile(), nullptr);
    // The setter accepts an unknown ID; the miss shows when the getter looks the carrier up.
    g->SetIDCombustibile(77);  // no such carrier
    EXPECT_EQ(g->GetCombustibile(), nullptr);
    EXPECT_EQ(e->FindSubalterno(999), nullptr);
    EXPECT_EQ(e->FindSubalterno(12)->GetEdificio()->GetID(), 1001);

    ICONTRadiatoreSubalternoPtr r = e->FindSubalterno(11)->GetRadiatoriSubalterno()->GetItem(0);
    EXPECT_EQ(r->GetRadiatore()->GetID(), 501);
    EXPECT_EQ(r->GetSubalterno()->GetID(), 11);
    EXPECT_EQ(r->GetValvola()->GetPosizioni()->GetItem(0)->GetValvola()->GetID(), 601);
    // Items do not keep their engine alive: r still exists through its own pointer, but what it
    // looks up through the engine is gone.
    e.reset();
    // The engine is gone: the item answers nil and computes nothing.
    EXPECT_EQ(r->GetEngine(), nullptr);
    EXPECT_EQ(r->GetValvola(), nullptr);
    // Plain properties still work without the engine. The calculation must return before touching
    // its results, so 5 stays.
    r->SetKvRichiesto(5);
    r->CalcolaTermoregolazione();
    EXPECT_EQ(r->GetKvRichiesto(), 5);
}

} // namespace
