// The building-plant systems of the Emilia-Romagna register certificate on
// small engines: the source codes, the numbering across systems, the
// grouping of generator rows and the energy rows of each source.
#include "certificates/emiliaromagna/SistemiEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "certificates/CertificatesTestLocali.h"
#include "certificates/MotoreProva.h"

#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/GeneratoriModelli.h"
#include "lib/db/QXDatasets.h"

#include <gtest/gtest.h>

#include <map>

namespace kelvo::certificates::emiliaromagna {
namespace {

using namespace kelvo::engine;
using enum TUNIServizio;
using prova::Mensile;

// The fixture gives this one value to both the document root and the writer, so the elements
// written belong to the same namespace as the root.
const std::string kNamespaceSaCeProva = "http://example.test/SaCe";

// Looks at direct children only and keeps their document order, which the tests rely on when they
// index systems and count source rows.
std::vector<IXMLNodePtr> FigliER(const IXMLNodePtr &n, const std::string &nome)
{
    std::vector<IXMLNodePtr> r;
    for (int i = 0; i < n->GetChildCount(); ++i)
        if (n->GetChild(i)->GetName() == nome) r.push_back(n->GetChild(i));
    return r;
}
std::string TestoER(const IXMLNodePtr &n, const std::string &nome)
{
    const IXMLNodePtr c = n->FindChild(nome);
    return c ? c->GetText() : "<none>";
}
// A missing element gives -1e99, far from any expected number, so it fails a comparison instead of
// passing for a zero.
double NumeroER(const IXMLNodePtr &n, const std::string &nome)
{
    const IXMLNodePtr c = n->FindChild(nome);
    return c ? c->GetAsFloat() : -1e99;
}
// The source row of a code, nullptr when the system has none.
IXMLNodePtr FonteER(const IXMLNodePtr &sistema, int codice)
{
    // The code is compared as text, and the first matching row wins; tests that need a single row
    // also check the number of rows.
    for (const IXMLNodePtr &f : FigliER(sistema, "FontiEnergeticheUtilizzate"))
        if (TestoER(f, "IDTipoFonteEnergetica") == std::to_string(codice)) return f;
    return nullptr;
}

// Fuels of the document: 3 methane (Tipologia 1), 4 biomass (6), 5 an
// unlisted kind named by the user.
TCombustibileDocumentoER CombustibileProva(int ID)
{
    static const std::map<int, TCombustibileDocumentoER> righe = {
        {3, {true, 1, "Metano"}}, {4, {true, 6, "Pellet"}}, {5, {true, 9, "Olio vegetale"}}};
    const auto it = righe.find(ID);
    // An ID outside the table gives a default-constructed record. Fuel 99 takes this path in the
    // source-code test, which expects code 1 with an empty name.
    return it == righe.end() ? TCombustibileDocumentoER{} : it->second;
}

// Common setting of the tests: unit 11 with zone 21, plant 5, fuels 3 and 4 in the engine, and an
// empty Certificato node to write into. Zone and plant are not linked here; each test calls
// Collega with the services it needs, after setting up its generators.
struct SistemiProva : prova::MotoreProva {
    SistemiProva()
    {
        xml.RootName = "Cert2016";
        xml.RootNamespace = kNamespaceSaCeProva;
        // The root's name and namespace are set before EnsureRoot is called, and the writer later
        // adds its systems under this node.
        certificato = xml.EnsureRoot()->AddChild("Certificato");
        unita = Subalterno(11);
        zona = Zona(unita, 21);
        centrale = Centrale(5);
        // These numbers come back in the methane row: 1.05 as the non-renewable factor, 0.2 as the
        // CO2 factor, and 10 as its inverse, 0.1, in FattoreConversioneVettore.
        Combustibile(3, 10, 1.05)->Setfem(0.2);
        auto pellet = Combustibile(4, 5, 0.2);
        pellet->SetStato(TUNICombustibileStato::uecsSolido);
    }
    // Each requested service delivers 100 and draws 110 every month. The yearly figures of the
    // tests follow from this: 12 x 110 = 1320 for one boiler's fuel, and 20 of power per boiler.
    IUNIGeneratorePtr Caldaia(int32_t ID, TUNIServizi servizi, int32_t fuel = 3)
    {
        auto g = Generatore(centrale, "GeneratoreCombustione", ID, servizi, fuel);
        g->SetPnh(20);
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
            // Cooling is not in the loop, so a generator that also cools needs its cooling series
            // written by the test itself.
            if (!servizi.Contains(s)) continue;
            Mensile(g->GetQgnout()->GetServizio(s), 100);
            Mensile(g->GetQgnin()->GetServizio(s), 110);
        }
        return g;
    }
    // Each call makes a new writer on the same certificate node. A test that wants to read
    // ContatoreFonti afterwards must keep the object, as the numbering test does.
    TSistemiEdificioImpiantoER Writer()
    {
        return TSistemiEdificioImpiantoER(certificato, kNamespaceSaCeProva, certificazione, engine, CombustibileProva);
    }
    // Searches the certificate node anew on each call, so it has to be called after Write.
    std::vector<IXMLNodePtr> Sistemi() { return FigliER(certificato, "SistemaEdificioImpianto"); }

    TXMLDocument xml;
    IXMLNodePtr certificato;
    IUNISubalternoPtr unita;
    std::shared_ptr<TUNIZonaTermica> zona;
    IUNICentraleTermicaPtr centrale;
};

TEST(SistemiER, CodiciDiServizioEFonteElettrica)
{
    struct Caso {
        int mask, servizio, rete, locale;
    };
    // Mask bits are 1 for heating, 2 for hot water and 4 for cooling. The service code is not the
    // mask: hot water (2) gives 3, cooling (4) gives 2, and heating with hot water (3) gives 4.
    for (const Caso c : {Caso{1, 1, 2, 10}, Caso{2, 3, 23, 31}, Caso{4, 2, 15, 18}, Caso{3, 4, 36, 44}}) {
        EXPECT_EQ(GetTipoServizioER(c.mask), c.servizio) << c.mask;
        EXPECT_EQ(GetTipoFonteElettricaReteER(c.mask), c.rete) << c.mask;
        EXPECT_EQ(GetTipoFonteElettricaLocaleER(c.mask), c.locale) << c.mask;
    }
}

// The source code of a generator's fuel: a base code by the kind of
// generator and fuel, shifted by the service set; code 1 carries the
// fuel's name.
TEST(SistemiER, CodiceFonteDelCombustibile)
{
    SistemiProva p;
    struct Caso {
        const char *classe;
        int fuel, mask, codice;
        const char *altro;
    };
    // Methane shows the shifts: base 3 for heating, 3 + 21 = 24 for hot water, 3 + 34 = 37 for
    // both and 3 + 13 = 16 for cooling. Fuel 0 starts from 2, so cooling gives 15. Code 1 is not
    // shifted: fuel 5 keeps it for masks 3 and 4.
    const Caso casi[] = {
        {"GeneratoreCombustione", 3, 1, 3, ""},   {"GeneratoreCombustione", 3, 2, 24, ""},
        {"GeneratoreCombustione", 3, 3, 37, ""},  {"GeneratoreCombustione", 0, 1, 2, ""},
        {"GeneratoreCombustione", -2, 2, 24, ""}, {"GeneratoreCombustione", 4, 1, 7, ""},
        {"GeneratoreCombustione", 5, 3, 1, "Olio vegetale"}, {"GeneratoreCombustione", 99, 1, 1, ""},
        {"Teleriscaldamento", 3, 1, 14, ""},      {"SolareTermico", 0, 3, 45, ""},
        {"GeneratoreCombustione", 3, 4, 16, ""},  {"GeneratoreCombustione", 0, 4, 15, ""},
        {"GeneratoreCombustione", 5, 4, 1, "Olio vegetale"},
    };
    int id = 100;
    for (const Caso &c : casi) {
        // The generator's own service set stays at heating in every case, so the expected codes
        // can only come from the mask passed in. The running ID keeps the generators of the shared
        // plant distinct.
        auto g = p.Generatore(p.centrale, c.classe, ++id, {ueServizioRiscaldamento}, c.fuel);
        // Starts non-empty so that the cases expecting "" prove the function clears the name
        // rather than leaving the caller's text.
        std::string altro = "x";
        EXPECT_EQ(GetTipoFonteEnergeticaER(*g, c.mask, CombustibileProva, altro), c.codice) << c.classe << c.fuel << c.mask;
        EXPECT_EQ(altro, c.altro) << c.classe << c.fuel << c.mask;
    }
    auto caldaia = p.Generatore(p.centrale, "GeneratoreCombustione", 200, {ueServizioRiscaldamento}, 3);
    // Fuel 3 was created with 10, hence 1 / 10 = 0.1; without a fuel (ID 0) the factor falls back
    // to 1.
    EXPECT_DOUBLE_EQ(GetFattoreConversioneVettoreER(*caldaia), 0.1);
    caldaia->SetIDCombustibile(0);
    EXPECT_DOUBLE_EQ(GetFattoreConversioneVettoreER(*caldaia), 1);
}

// Two heating groups, a simulated hot-water plant and one photovoltaic
// generator: systems 1 to 4 in that order, source rows numbered across them.
TEST(SistemiER, IdentificativiAttraversoIlDocumento)
{
    SistemiProva p;
    p.Caldaia(7, {ueServizioRiscaldamento});
    p.Caldaia(8, {ueServizioRiscaldamento});
    Mensile(p.centrale->GetQaux()->GetServizio(ueServizioRiscaldamento), 5);
    Mensile(p.zona->GetQaux()->GetServizio(ueServizioRiscaldamento), 5);
    p.Collega(p.zona, p.centrale, {ueServizioRiscaldamento});
    auto simulata = p.Centrale(-1);
    // This generator has no row in the data passed to Write, so the third system has to come from
    // the engine alone.
    auto gs = p.Generatore(simulata, "GeneratoreCombustione", 0, {ueServizioAcquaCalda}, 3);
    Mensile(gs->GetQgnout()->GetServizio(ueServizioAcquaCalda), 20);
    Mensile(gs->GetQgnin()->GetServizio(ueServizioAcquaCalda), 25);
    p.Collega(p.zona, simulata, {ueServizioAcquaCalda});
    auto e = p.engine->GetCentraliElettriche()->Add();
    e->SetID(40);
    auto fv = e->GetGeneratori()->Add();
    fv->SetID(41);
    Mensile(fv->GetQelout(), 10);
    p.zona->GetCentraleElettrica()->SetCentraleElettrica(e);
    Mensile(p.zona->GetCentraleElettrica()->GetQelused()->GetServizio(ueServizioRiscaldamento), 4);

    TDatiSistemiER dati;
    // The last number of a heating row is its service mask, here 1. Description, code and year all
    // differ, so the two boilers stay two systems.
    dati.GeneratoriRiscaldamento = {{7, "Caldaia A", "C1", 2010, 1}, {8, "Caldaia B", "C2", 2012, 1}};
    dati.GeneratoriElettrici = {{41, "Fotovoltaico", 2015, 3}};
    auto w = p.Writer();
    w.Write(dati);
    const auto sistemi = p.Sistemi();
    ASSERT_EQ(sistemi.size(), 4u);
    const char *tipi[] = {"1", "1", "3", "11"};
    // Declared outside the loop because the source number runs on from one system to the next,
    // while each row repeats the number of the system it belongs to.
    int fonte = 0;
    for (size_t i = 0; i < sistemi.size(); ++i) {
        EXPECT_EQ(TestoER(sistemi[i], "IDSistemaEdificioImpianto"), std::to_string(i + 1));
        EXPECT_EQ(TestoER(sistemi[i], "IDTipoServizio"), tipi[i]);
        for (const IXMLNodePtr &f : FigliER(sistemi[i], "FontiEnergeticheUtilizzate")) {
            EXPECT_EQ(TestoER(f, "IDFontiEnergeticheUtilizzate"), std::to_string(++fonte));
            EXPECT_EQ(TestoER(f, "IDSistemaEdificioImpianto"), std::to_string(i + 1));
        }
    }
    EXPECT_EQ(w.ContatoreFonti, fonte);
    // Guards the loop above, which would also pass if no source rows had been written.
    EXPECT_GE(fonte, 3);
    EXPECT_EQ(TestoER(sistemi[2], "DescrizioneImpianto"), "Impianto simulato in quanto assente");
    EXPECT_NE(FonteER(sistemi[2], 24), nullptr);  // methane for hot water
    // 12 months x 4 of electricity used on site; the generator's output of 10 a month is not what
    // is reported here.
    EXPECT_NEAR(NumeroER(sistemi[3], "EnergiaAutoconsumata"), 48, 1e-9);
    // Methane row of the first group: fuel drawn and its factors.
    const IXMLNodePtr metano = FonteER(sistemi[0], 3);
    ASSERT_NE(metano, nullptr);
    // The row carries the energy drawn, 12 x 110, and not the 12 x 100 delivered. The link has no
    // explicit share, and the whole amount is expected.
    EXPECT_NEAR(NumeroER(metano, "EnergiaTermicaUtile"), 1320, 1e-9);
    EXPECT_NEAR(NumeroER(metano, "FattoreConversioneEnergiaPrimariaRnen"), 1.05, 1e-12);
    EXPECT_NEAR(NumeroER(metano, "FattoreConversioneVettore"), 0.1, 1e-12);
    EXPECT_NEAR(NumeroER(metano, "FattoreConversioneCO2"), 0.2, 1e-12);
    EXPECT_EQ(TestoER(metano, "AltroFonteEnergeticaUtilizzata"), "");
}

// Grouping of generator rows: the same key, description, code and year form
// one system with summed power; combined production makes every system a
// heating and hot-water one with codes d + 34.
TEST(SistemiER, RaggruppamentoEProduzioneCombinata)
{
    // Type 4 keeps hot water separate and type 5 combines it. Both runs use the same three
    // boilers, so the difference in systems comes from this value alone.
    for (const int tipologia : {4, 5}) {
        SistemiProva p;
        p.Caldaia(7, {ueServizioRiscaldamento});
        p.Caldaia(8, {ueServizioRiscaldamento});
        p.Caldaia(9, {ueServizioAcquaCalda});
        p.Collega(p.zona, p.centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda});
        TDatiSistemiER dati;
        dati.TipologiaProduzioneACS = tipologia;
        // All three rows share description, code and year; only the mask of boiler 9 differs (2
        // instead of 1), which is enough to keep it out of the first group.
        dati.GeneratoriRiscaldamento = {
            {7, "Centrale", "C1", 2010, 1}, {8, "Centrale", "C1", 2010, 1}, {9, "Centrale", "C1", 2010, 2}};
        p.Writer().Write(dati);
        const auto s = p.Sistemi();
        if (tipologia == 4) {
            ASSERT_EQ(s.size(), 2u);
            EXPECT_EQ(TestoER(s[0], "IDTipoServizio"), "1");
            // Boilers 7 and 8 at 20 each; boiler 9 forms the second system.
            EXPECT_NEAR(NumeroER(s[0], "Potenza"), 40, 1e-9);
            EXPECT_EQ(TestoER(s[0], "SuperficieUtileMedia"), "0");  // no area: no share, no division by zero
            EXPECT_EQ(TestoER(s[1], "IDTipoServizio"), "3");
            EXPECT_NE(FonteER(s[1], 24), nullptr);
        } else {
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(TestoER(s[0], "IDTipoServizio"), "4");
            EXPECT_NEAR(NumeroER(s[0], "Potenza"), 60, 1e-9);
            // Methane's base code 3 + 34. The row sums the fuel of all three boilers, 3 x 1320 =
            // 3960, and the row count below checks that they were merged rather than listed one by
            // one.
            const IXMLNodePtr f = FonteER(s[0], 37);
            ASSERT_NE(f, nullptr);
            EXPECT_NEAR(NumeroER(f, "EnergiaTermicaUtile"), 3 * 1320, 1e-9);
            EXPECT_EQ(FigliER(s[0], "FontiEnergeticheUtilizzate").size(), 1u);
        }
    }
}

// A heat pump: its ambient energy gets the row with code 1 in the heating
// pass only; an electric one's grid row carries the fuel and the auxiliaries.
TEST(SistemiER, PompaDiCaloreAmbienteERete)
{
    SistemiProva p;
    auto pdc = p.Generatore(p.centrale, "PompaDiCalore", 7,
                            {ueServizioRiscaldamento, ueServizioRaffrescamento}, 0);
    Mensile(pdc->GetQgnout()->GetServizio(ueServizioRiscaldamento), 300);
    Mensile(pdc->GetQgnin()->GetServizio(ueServizioRiscaldamento), 100);
    // The same 2 a month is written for the generator, the plant and the zone. The grid row is
    // expected to count it once: 12 x 100 + 12 x 2 = 1224.
    Mensile(pdc->GetQgnaux()->GetServizio(ueServizioRiscaldamento), 2);
    Mensile(pdc->GetQpren()->GetServizio(ueServizioRiscaldamento), 200);
    Mensile(pdc->GetQgnout()->GetServizio(ueServizioRaffrescamento), 50);
    Mensile(pdc->GetQgnin()->GetServizio(ueServizioRaffrescamento), 20);
    Mensile(p.centrale->GetQaux()->GetServizio(ueServizioRiscaldamento), 2);
    Mensile(p.zona->GetQaux()->GetServizio(ueServizioRiscaldamento), 2);
    p.Collega(p.zona, p.centrale, {ueServizioRiscaldamento, ueServizioRaffrescamento});
    TDatiSistemiER dati;
    // Mask 5 is heating plus cooling (1 + 4), and the generator is listed in both passes. The
    // result is one system per pass, not one combined system.
    dati.GeneratoriRiscaldamento = {{7, "PdC", "", 2020, 5}};
    dati.GeneratoriRaffrescamento = {{7, "PdC", "", 2020, 5}};
    p.Writer().Write(dati);
    const auto s = p.Sistemi();
    ASSERT_EQ(s.size(), 2u);
    const IXMLNodePtr ambiente = FonteER(s[0], 1);
    ASSERT_NE(ambiente, nullptr);
    EXPECT_EQ(TestoER(ambiente, "AltroFonteEnergeticaUtilizzata"), "Energia rinnovabile ambiente");
    // 12 x 200 from Qpren, the ambient energy, kept apart from the electricity in the grid row.
    EXPECT_NEAR(NumeroER(ambiente, "EnergiaTermicaUtile"), 2400, 1e-9);
    const IXMLNodePtr rete = FonteER(s[0], 2);
    ASSERT_NE(rete, nullptr);
    EXPECT_NEAR(NumeroER(rete, "EnergiaTermicaUtile"), 1200 + 24, 1e-9);
    EXPECT_EQ(FigliER(s[0], "FontiEnergeticheUtilizzate").size(), 2u);
    EXPECT_EQ(TestoER(s[1], "IDTipoServizio"), "2");
    EXPECT_EQ(FonteER(s[1], 1), nullptr);
    // The grid's base code 2 + 13 for cooling.
    EXPECT_NE(FonteER(s[1], 15), nullptr);
}

// Ventilation and lighting are written only while their grids are shown;
// electricity generators of one group sum their power and energies.
TEST(SistemiER, VentilazioneIlluminazioneEGeneratoriElettrici)
{
    for (const bool visibili : {false, true}) {
        SistemiProva p;
        // The plant's air-handling unit and the zone's mechanical ventilation are set in both
        // runs, so only the visibility flags decide whether the ventilation system appears.
        p.centrale->SetHasUTA(true);
        p.Caldaia(7, {ueServizioRiscaldamento});
        p.Collega(p.zona, p.centrale, {ueServizioRiscaldamento});
        p.zona->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
        auto e = p.engine->GetCentraliElettriche()->Add();
        e->SetID(40);
        for (int id : {41, 42}) {
            auto fv = e->GetGeneratori()->Add();
            fv->SetID(id);
            Mensile(fv->GetQelout(), 10);
        }
        p.zona->GetCentraleElettrica()->SetCentraleElettrica(e);
        Mensile(p.zona->GetCentraleElettrica()->GetQelused()->GetServizio(ueServizioRiscaldamento), 4);
        Mensile(p.zona->GetCentraleElettrica()->GetQelsurplus()->GetServizio(ueServizioRiscaldamento), 1);
        TDatiSistemiER dati;
        // Boiler 7 is linked in the engine but has no row here, so no heating system is expected:
        // the hidden run leaves just the electricity one.
        dati.VentilazioneVisibile = dati.IlluminazioneVisibile = visibili;
        dati.Ventilazione = {{5, 2018}};
        dati.PotenzaIlluminazione = 1.234;
        dati.GeneratoriElettrici = {{41, "FV tetto", 2015, 3}, {42, "FV tetto", 2015, 2.5}};
        p.Writer().Write(dati);
        const auto s = p.Sistemi();
        ASSERT_EQ(s.size(), visibili ? 3u : 1u);
        if (visibili) {
            EXPECT_EQ(TestoER(s[0], "IDTipoServizio"), "8");
            EXPECT_EQ(TestoER(s[0], "AnnoInstallazione"), "2018");
            EXPECT_EQ(TestoER(s[1], "IDTipoServizio"), "9");
            // The power 1.234 is written rounded to two decimals.
            EXPECT_NEAR(NumeroER(s[1], "Potenza"), 1.23, 1e-12);
            EXPECT_NEAR(NumeroER(s[1], "EfficienzaMediaStagionale"), 50, 1e-9);
        }
        // Electricity comes after ventilation and lighting, so the last system is the right one in
        // both runs, whether there are three systems or one.
        const IXMLNodePtr el = s.back();
        EXPECT_EQ(TestoER(el, "IDTipoServizio"), "11");
        // Equal description and year put generators 41 and 42 in one group: 3 + 2.5 = 5.5.
        EXPECT_NEAR(NumeroER(el, "Potenza"), 5.5, 1e-12);
        EXPECT_NEAR(NumeroER(el, "EnergiaAutoconsumata"), 48, 1e-9);
        EXPECT_NEAR(NumeroER(el, "EnergiaEsportata"), 12, 1e-9);
        // Energy produced is the self-consumed plus the exported part, 48 + 12 = 60. The
        // generators' own output, 2 x 10 x 12 = 240, is only the key by which they share it.
        EXPECT_NEAR(NumeroER(el, "EnergiaProdotta"), 60, 1e-9);
    }
}

// The generator rows read from the document: each generator's mask reduced
// to the services the certificate's zones take from its plant (the largest
// bit over the links), one pass for heating and hot water and one for
// cooling, in register-code order; the solar collectors of linked plants.
TEST(SistemiER, RigheDelDocumento)
{
    // The database lives in memory, so the tables must be created and read through this same open
    // connection.
    db::TQXConnection c;
    c.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=:memory:;Jet OLEDB:Database Password=");
    c.Open();
    // The INSERT statements name no columns, so their values follow the column order of the CREATE
    // TABLE statements; a change to one needs a change to the other.
    c.Database().ExecuteNative(
        "CREATE TABLE Tree (ID INTEGER PRIMARY KEY, ParentID LONG, Nome TEXT);"
        "CREATE TABLE GeneratoriTermici (ID LONG PRIMARY KEY, ERDescrizione TEXT, CodiceCatasto TEXT,"
        " AnnoInstallazione LONG, TipoSistema LONG, Tipologia LONG);"
        "CREATE TABLE [Zone] (ID LONG PRIMARY KEY, ParentID LONG);"
        "CREATE TABLE Certificazioni_Subalterni (ID INTEGER PRIMARY KEY, CertificazioneID LONG, SubalternoID LONG);"
        "CREATE TABLE Zone_Centrali (ID INTEGER PRIMARY KEY, IDCentrale LONG, IDZona LONG, Servizi LONG);"
        "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY, Tipologia LONG, Nome TEXT);"
        // Plant 5 serves zone 21 (unit 11, certified) for heating and zone 22
        // (same unit) for cooling; plant 6 serves only an uncertified zone.
        "INSERT INTO Tree VALUES (5, 1, 'Centrale'), (6, 1, 'Altra'), (7, 5, 'Caldaia'), (8, 5, 'PdC'),"
        " (9, 5, 'Collettori'), (10, 6, 'Caldaia altrove');"
        "INSERT INTO GeneratoriTermici VALUES (7, 'Caldaia', 'B', 2010, 3, 1), (8, 'PdC', 'A', 2020, 5, 2),"
        " (9, 'Solare', 'S', 2011, 3, 7), (10, 'Altrove', 'Z', 2000, 1, 1);"
        "INSERT INTO [Zone] VALUES (21, 11), (22, 11), (23, 12);"
        "INSERT INTO Certificazioni_Subalterni VALUES (1, 30, 11);"
        "INSERT INTO Zone_Centrali VALUES (1, 5, 21, 1), (2, 5, 22, 4), (3, 6, 23, 1);"
        "INSERT INTO Combustibili VALUES (3, 1, 'Metano');");
    TDatiSistemiER d;
    // Certificate 30 holds unit 11, whose zones 21 and 22 take services 1 and 4 from plant 5.
    // Taken bit by bit that is 5, so the heat pump's mask 5 stays whole and the boiler's 3 shrinks
    // to 1. Generator 10 drops out because plant 6 serves only unit 12.
    LeggiRigheSistemiER(c, 30, d);
    // The collectors stand in the heating pass too, after the other codes.
    ASSERT_EQ(d.GeneratoriRiscaldamento.size(), 3u);
    EXPECT_EQ(d.GeneratoriRiscaldamento[2].ID, 9);
    EXPECT_EQ(d.GeneratoriRiscaldamento[0].ID, 8);  // code "A" first
    EXPECT_EQ(d.GeneratoriRiscaldamento[0].TipoSistema, 5);
    EXPECT_EQ(d.GeneratoriRiscaldamento[1].ID, 7);
    EXPECT_EQ(d.GeneratoriRiscaldamento[1].TipoSistema, 1);  // hot water not taken by the zones
    EXPECT_EQ(d.GeneratoriRiscaldamento[1].ERDescrizione, "Caldaia");
    EXPECT_EQ(d.GeneratoriRiscaldamento[1].AnnoInstallazione, 2010);
    // Only the heat pump has the cooling bit left after the reduction, so it is the one generator
    // listed in both passes.
    ASSERT_EQ(d.GeneratoriRaffrescamento.size(), 1u);
    EXPECT_EQ(d.GeneratoriRaffrescamento[0].ID, 8);
    // Generator 9 is listed here in addition to its heating row.
    ASSERT_EQ(d.SolareTermico.size(), 1u);
    EXPECT_EQ(d.SolareTermico[0].ID, 9);
    // The lookup reads the Combustibili table, where only fuel 3 exists; an absent ID is reported
    // through Trovato.
    const TLeggiCombustibileER leggi = LettoreCombustibiliER(c);
    EXPECT_EQ(leggi(3).Nome, "Metano");
    EXPECT_FALSE(leggi(4).Trovato);
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
