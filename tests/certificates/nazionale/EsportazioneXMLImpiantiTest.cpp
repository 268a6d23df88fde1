// The plant writers of the complete national certificate XML on a small
// engine whose results the tests write directly: the zones and needs each
// service lists, the distribution circuits, the generators, the solar
// collectors and the air-handling unit test of a zone.
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/CertificatesTestLocali.h"
#include "certificates/MotoreProva.h"

#include "EsportazioneCompletaProva.h"
#include "document/DocumentTestSupport.h"
#include "lib/util/Exceptions.h"

#include "engine/plants/Distribuzione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/Tubazioni.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace kelvo::certificates {
namespace {

using namespace kelvo::engine;
using enum TUNIServizio;
using prova::kNaN;
using prova::Mensile;

// The writers with the engine and certificate set by the test, without a document.
class EsportazioneProva : public TEsportazioneXMLCompleto {
public:
    using TEsportazioneXMLCompleto::Certificazione;
    using TEsportazioneXMLCompleto::Engine;
};

// Names are returned in document order, and the tests compare whole vectors, so an element that is
// missing, extra or out of place makes them fail.
std::vector<std::string> Figli(const IXMLNodePtr &n)
{
    std::vector<std::string> r;
    for (int i = 0; i < n->GetChildCount(); ++i) r.push_back(n->GetChild(i)->GetName());
    return r;
}
std::vector<std::string> Testi(TXMLDocument &xml, const std::string &path)
{
    std::vector<std::string> r;
    const IXMLNodeListPtr l = xml.SelectNodes(path);
    for (int i = 0; i < l->GetCount(); ++i) r.push_back(l->GetItem(i)->GetText());
    return r;
}
// The marker tells an element that was not written apart from one written with empty text. When
// several match, only the first is read.
std::string Testo(TXMLDocument &xml, const std::string &path)
{
    const auto t = Testi(xml, path);
    return t.empty() ? "<none>" : t.front();
}
std::vector<std::string> Ripeti(const std::string &s, int n) { return std::vector<std::string>(n, s); }

// The smallest setting the plant writers need: an engine with one plant and one unit, the writer,
// and an XML document to write into. It is independent of the test framework, so a table-driven
// test can build a new one for each row and start with no zones, generators or XML from the row
// before.
struct Impianti : prova::MotoreProva {
    Impianti()
    {
        // The writer is given its engine and certificate directly, in place of an export run on a
        // project. No document is set here; ImpiantoProva adds one for the tests that write whole
        // plants.
        e.Engine = engine;
        e.Certificazione = certificazione;
        radice = xml.EnsureRoot();
        unita = Subalterno(11);
        centrale = Centrale(-1);
    }
    // The zone is placed in the unit with identifier 11, whose zones the certificate covers, and
    // linked to the plant for the given services. Tests that need a zone outside the certificate
    // put it in a separate unit 12.
    std::shared_ptr<TUNIZonaTermica> ZonaServita(int ID, TUNIServizi servizi)
    {
        auto z = Zona(unita, ID);
        Collega(z, centrale, servizi);
        return z;
    }
    // Calls the four service writers on one element in a fixed order: heating, cooling, hot water,
    // ventilation. A writer with no zone to list adds nothing, so the children of the returned
    // node show which services were found.
    IXMLNodePtr Servizio()
    {
        const IXMLNodePtr s = radice->AddChild("servizio");
        e.WriteServizioRiscaldamento(s, *centrale);
        e.WriteServizioRaffrescamento(s, *centrale);
        e.WriteServizioACS(s, *centrale);
        e.WriteServizioVentilazione(s, *centrale);
        return s;
    }

    EsportazioneProva e;
    TXMLDocument xml;
    IXMLNodePtr radice;
    IUNISubalternoPtr unita;
    IUNICentraleTermicaPtr centrale;
};
class ImpiantiProva : public ::testing::Test, public Impianti {};

// --- zones and needs served

TEST_F(ImpiantiProva, EachServiceListsTheCertificatesZonesThatTakeItFromThePlant)
{
    // A link serves what it names and the plant's generators give.
    Generatore(centrale, "GeneratoreCombustione", 1, {ueServizioRiscaldamento, ueServizioAcquaCalda}, 0);
    auto z1 = ZonaServita(101, {ueServizioRiscaldamento, ueServizioAcquaCalda});
    auto z2 = ZonaServita(102, {ueServizioRiscaldamento});
    // A zone of a unit outside the certificate, served by the same plant.
    IUNISubalternoPtr altra = edificio->GetSubalterni()->Add();
    altra->SetID(12);
    auto fuori = Zona(altra, 201);
    Collega(fuori, centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda});
    Mensile(z1->GetQHnd(), 10);
    Mensile(z2->GetQHnd(), 20);
    // A value this large makes a leak obvious: if the outside zone were counted, a month would
    // read 1030 instead of 30.
    Mensile(fuori->GetQHnd(), 1000);
    Mensile(z1->GetQWnd(), 5);
    // Set after Mensile has filled all twelve months, so that only March is left without a number.
    z2->GetQHnd()->SetValue(3, kNaN);

    const IXMLNodePtr s = Servizio();
    EXPECT_EQ(Figli(s), (std::vector<std::string>{"riscaldamento", "acs"}));
    EXPECT_EQ(Testi(xml, "//riscaldamento/listaZone/idZona"), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(Testi(xml, "//acs/listaZone/idZona"), (std::vector<std::string>{"101"}));
    // March of the second zone is NaN: the month is written 0, the year skips it.
    std::vector<std::string> mesi = Ripeti("30", 12);
    mesi[2] = "0";
    EXPECT_EQ(Testi(xml, "//riscaldamento/fabbisogno/valoriMensili/valore"), mesi);
    // The year adds up the monthly totals, so March drops out for both zones: 11 months of 10 + 20
    // give 330. Skipping just the second zone's value would give 340.
    EXPECT_EQ(Testo(xml, "//riscaldamento/fabbisogno/valoreAnnuale"), "330");
    EXPECT_EQ(Testo(xml, "//acs/fabbisogno/valoreAnnuale"), "60");
}

// The outside zone has both a heating link and mechanical ventilation, so the heating and the
// ventilation writers each have a reason to list it if the unit is not checked.
TEST_F(ImpiantiProva, APlantServingNoZoneOfTheCertificateLeavesTheServiceEmpty)
{
    IUNISubalternoPtr altra = edificio->GetSubalterni()->Add();
    altra->SetID(12);
    auto fuori = Zona(altra, 201);
    Collega(fuori, centrale, {ueServizioRiscaldamento});
    fuori->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
    EXPECT_TRUE(Figli(Servizio()).empty());
}

TEST_F(ImpiantiProva, VentilationListsTheMechanicalZonesWithTheirFlowCode)
{
    using enum TUNITipoFlusso;
    // The code is 1 when all the listed zones are balanced. One supply-only zone among balanced
    // ones is enough to bring it to 0, as is a list with no balanced zone.
    const struct {
        const char *Caso;
        std::vector<TUNITipoFlusso> Flussi;
        const char *TipoFlusso;
    } casi[] = {
        {"all balanced", {ueVentilazioneBilanciata, ueVentilazioneBilanciata, ueVentilazioneBilanciata}, "1"},
        {"two balanced, one supply", {ueVentilazioneBilanciata, ueVentilazioneBilanciata, ueVentilazioneImmissione},
         "0"},
        {"extract only", {ueVentilazioneEstrazione}, "0"},
        {"supply only", {ueVentilazioneImmissione}, "0"},
    };
    for (const auto &c : casi) {
        Impianti p;
        int id = 100;
        for (auto f : c.Flussi) {
            auto z = p.ZonaServita(++id, {ueServizioRiscaldamento});
            z->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
            z->SetTipoFlusso(f);
            Mensile(z->GetQPnren()->GetServizio(ueServizioVentilazione), 2);
        }
        // A naturally ventilated zone is never listed.
        p.ZonaServita(150, {ueServizioRiscaldamento});
        p.Servizio();
        EXPECT_EQ(Testo(p.xml, "//ventilazione/tipoFlusso"), c.TipoFlusso) << c.Caso;
        EXPECT_EQ(Testi(p.xml, "//ventilazione/listaZone/idZona").size(), c.Flussi.size()) << c.Caso;
        // Each listed zone needs 2 in each of the twelve months, so three zones give 3 x 24 = 72.
        // The naturally ventilated zone adds nothing.
        EXPECT_EQ(Testo(p.xml, "//ventilazione/fabbisogno/valoreAnnuale"),
                  std::to_string(24 * c.Flussi.size()))
            << c.Caso;
    }
}

TEST_F(ImpiantiProva, VentilationLeavesOutMechanicalZonesOutsideTheCertificate)
{
    auto dentro = ZonaServita(101, {ueServizioRiscaldamento});
    // Hybrid ventilation counts as mechanical for this list, so zone 101 must appear although its
    // type differs from that of the zone outside.
    dentro->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneIbrida);
    IUNISubalternoPtr altra = edificio->GetSubalterni()->Add();
    altra->SetID(12);
    auto fuori = Zona(altra, 201);
    Collega(fuori, centrale, {ueServizioRiscaldamento});
    fuori->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
    Servizio();
    EXPECT_EQ(Testi(xml, "//ventilazione/listaZone/idZona"), (std::vector<std::string>{"101"}));
}

// --- distribution circuits

class CircuitiProva : public ImpiantiProva {
public:
    // Three served zones; the plant's heating network carries water.
    CircuitiProva()
    {
        // The numbers are chosen so that each possible source gives a different result. Three
        // zones take in 12 each, 36 in all, and their systems receive 10 each, 30 in all; the
        // network's pipe losses are 4 and the plant's output is 40. A circuit with losses of 6 can
        // therefore come only from 36 - 30.
        for (int i = 0; i < 3; ++i) zone.push_back(ZonaServita(101 + i, {ueServizioRiscaldamento}));
        rete = centrale->GetDistribuzioneRiscaldamento();
        rete->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
        rete->SetetaD(95.456);
        Mensile(rete->GetTf(), 70);
        Mensile(rete->GetTr(), 50);
        Mensile(rete->GetQdlw(), 4);
        Mensile(rete->GetQdauxw(), 1);
        for (auto &z : zone) {
            Mensile(z->GetQdinh(), 12);
            Mensile(z->GetSistemiRiscaldamento()->Add()->GetQdout(), 10);
        }
        Mensile(centrale->GetQgnout()->GetServizio(ueServizioRiscaldamento), 40);
        // July is the month where the plant's output and the zones' intake disagree most: a
        // circuit that took the plant's output as its input would show an efficiency of 0 there.
        centrale->GetQgnout()->GetServizio(ueServizioRiscaldamento)->SetValue(7, 0);
    }
    // A system of the zone whose network has these temperatures in January.
    void Sistema(const std::shared_ptr<TUNIZonaTermica> &z, double tf, double tr)
    {
        // Only January is set, so tests that use these systems look at the first monthly value.
        auto s = z->GetSistemiRiscaldamento()->Add();
        s->GetDistribuzione()->GetTf()->SetValue(1, tf);
        s->GetDistribuzione()->GetTr()->SetValue(1, tr);
    }
    std::vector<std::shared_ptr<TUNIZonaTermica>> zone;
    IUNIDistribuzionePtr rete;
};

TEST_F(CircuitiProva, AHydraulicCircuitCarriesTheNetworkAndTheResultsOfEveryServedZone)
{
    // August without heating.
    for (auto &z : zone) {
        // Intake and output are both zeroed, which makes the August efficiency 0 / 0 unless the
        // writer handles the case.
        z->GetQdinh()->SetValue(8, 0);
        z->GetSistemiRiscaldamento()->GetItem(0)->GetQdout()->SetValue(8, 0);
    }
    const IXMLNodePtr d = radice->AddChild("distribuzione");
    e.WriteCircuitoIdraulico(d, *rete, *centrale, 0, true);
    ASSERT_EQ(Figli(d), (std::vector<std::string>{"circuito"}));
    const std::string c = "//circuito/circuitoIdraulico";
    EXPECT_EQ(Figli(xml.SelectNodes(c)->GetItem(0)),
              (std::vector<std::string>{"descrizione", "rendimento", "fonteRendimento", "temperaturaMediaFluido",
                                        "risultati"}));
    // A simplified network: its efficiency as given, no pipes.
    EXPECT_EQ(Testo(xml, c + "/rendimento"), "95.46");
    EXPECT_EQ(Testo(xml, c + "/fonteRendimento"), "1");
    EXPECT_EQ(Testi(xml, c + "/temperaturaMediaFluido/valore"), Ripeti("60", 12));
    const std::string m = c + "/risultati/valoriMensili/mese[1]/";
    // Three systems at 10 give 30 and three intakes at 12 give 36. Losses are the difference, 6,
    // and efficiency is 30 / 36 = 0.8333.
    EXPECT_EQ(Testo(xml, m + "fabbisogno"), "30");
    EXPECT_EQ(Testo(xml, m + "energiaInIngresso"), "36");
    // Losses and efficiency from the circuit's own input and output (not the
    // network's pipe losses of 4, nor the plant's output of 40).
    EXPECT_EQ(Testo(xml, m + "perdite"), "6");
    EXPECT_EQ(Testo(xml, m + "energiaElettrica"), "1");
    EXPECT_EQ(Testo(xml, m + "efficienza"), "0.8333");
    // The plant's output, 0 in July, is not the circuit's input.
    EXPECT_EQ(Testo(xml, c + "/risultati/valoriMensili/mese[7]/efficienza"), "0.8333");
    // A month the circuit takes nothing in: efficiency 0, not a division by zero.
    EXPECT_EQ(Testo(xml, c + "/risultati/valoriMensili/mese[8]/efficienza"), "0");
    // August adds nothing, so the year is 11 x 30 = 330 over 11 x 36 = 396. The yearly efficiency
    // is the ratio of these sums; an average of the months that included August's 0 would come out
    // lower.
    EXPECT_EQ(Testo(xml, c + "/risultati/valoriAnnuali/fabbisogno"), "330");
    EXPECT_EQ(Testo(xml, c + "/risultati/valoriAnnuali/efficienza"), "0.8333");
}

TEST_F(CircuitiProva, WithTheUsersDataEachServedZoneGivesACircuitAtItsOwnTemperatures)
{
    // With this flag the single circuit of the previous test becomes one circuit for each served
    // zone, including a zone without any system.
    rete->SetUsaDatiUtenza(true);
    // The first zone's systems: supply 55, 0, 60 and return 45, 40, 42; the
    // second's the same with a last return of 0; the third has none.
    zone[0]->GetSistemiRiscaldamento()->Clear();
    zone[1]->GetSistemiRiscaldamento()->Clear();
    zone[2]->GetSistemiRiscaldamento()->Clear();
    for (auto [tf, tr] : {std::pair{55.0, 45.0}, {0.0, 40.0}, {60.0, 42.0}}) Sistema(zone[0], tf, tr);
    for (auto [tf, tr] : {std::pair{55.0, 45.0}, {0.0, 40.0}, {60.0, 0.0}}) Sistema(zone[1], tf, tr);
    const IXMLNodePtr d = radice->AddChild("distribuzione");
    e.WriteCircuitoIdraulico(d, *rete, *centrale, 0, true);
    EXPECT_EQ(Figli(d), Ripeti("circuito", 3));
    // The expected means fit the highest supply paired with the lowest return: (60 + 40) / 2 = 50
    // for the first zone. In the second the last return of 0 counts as the lowest, giving (60 + 0)
    // / 2 = 30. Without systems the mean is 0.
    EXPECT_EQ(Testi(xml, "//circuitoIdraulico/temperaturaMediaFluido/valore[1]"),
              (std::vector<std::string>{"50", "30", "0"}));
    const auto risultati = Testi(xml, "//circuitoIdraulico/risultati");
    ASSERT_EQ(risultati.size(), 3u);
    // Only the temperatures are separate for each zone. The results are those of the whole
    // network, repeated unchanged in every circuit.
    EXPECT_EQ(risultati[0], risultati[1]);
    EXPECT_EQ(risultati[0], risultati[2]);
}

TEST_F(CircuitiProva, AnAnalyticalNetworkListsItsPipesWithThePipeKind)
{
    // The method decides the shape of the circuit: an analytical network lists its pipes and has
    // source code 0, while the simplified one above gives its efficiency with code 1 and no list.
    rete->SetMetodo(TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico);
    auto tubo = rete->GetTubazioniAcqua()->Add();
    tubo->SetU(0.25);
    tubo->SetL(12.34567);
    tubo->SetIsolata(true);
    Mensile(tubo->GetTa(), 15);
    const IXMLNodePtr d = radice->AddChild("distribuzione");
    // The fourth argument is the pipe kind that the writer copies into each pipe, which is why the
    // type checked below is 1.
    e.WriteCircuitoIdraulico(d, *rete, *centrale, 1, true);
    const std::string t = "//circuitoIdraulico/listaTubazioni/tubazione";
    EXPECT_EQ(Testo(xml, "//circuitoIdraulico/fonteRendimento"), "0");
    EXPECT_EQ(Figli(xml.SelectNodes(t)->GetItem(0)),
              (std::vector<std::string>{"tipo", "trasmittanza", "presenzaIsolamento", "lunghezza",
                                        "temperatureUbicazione"}));
    EXPECT_EQ(Testo(xml, t + "/tipo"), "1");
    EXPECT_EQ(Testo(xml, t + "/lunghezza"), "12.3457");
    EXPECT_EQ(Testo(xml, t + "/presenzaIsolamento"), "1");
    EXPECT_EQ(Testi(xml, t + "/temperatureUbicazione/valore"), Ripeti("15", 12));
}

TEST_F(CircuitiProva, HotWaterHasOneCircuitWithTheJanuaryMeanAndItsOwnBalance)
{
    // The per-zone flag is set here too, yet hot water must still give one circuit. Its
    // temperature is a single value, (55 + 44) / 2 = 49.5 from January, not a list of twelve.
    auto acs = centrale->GetDistribuzioneAcquaCalda();
    acs->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
    acs->GetTf()->SetValue(1, 55);
    acs->GetTr()->SetValue(1, 44);
    Mensile(acs->GetQdlw(), 3);
    acs->SetUsaDatiUtenza(true);
    for (auto &z : zone) {
        Mensile(z->GetSistemiAcquaCalda()->Add()->GetQdout(), 2);
        Mensile(z->GetQdinw(), 4);
    }
    const IXMLNodePtr d = radice->AddChild("distribuzione");
    e.WriteCircuitoACS(d, *acs, *centrale, 0);
    EXPECT_EQ(Figli(d), (std::vector<std::string>{"circuito"}));
    EXPECT_EQ(Testo(xml, "//circuitoACS/temperaturaMediaFluido"), "49.5");
    EXPECT_EQ(Testo(xml, "//circuitoACS/risultati/valoriMensili/mese[1]/fabbisogno"), "6");
    // What the served zones take in less what their systems are given (not
    // the network's pipe losses of 3), and the ratio of the two.
    EXPECT_EQ(Testo(xml, "//circuitoACS/risultati/valoriMensili/mese[1]/perdite"), "6");
    // Three zones take in 4 each, 12 in all, and their systems receive 2 each, 6 in all, so the
    // ratio is 6 / 12 = 0.5.
    EXPECT_EQ(Testo(xml, "//circuitoACS/risultati/valoriMensili/mese[1]/efficienza"), "0.5");
}

TEST_F(CircuitiProva, AnAirNetworkGivesOneCircuitPerServedZoneAndItsDuctsTheirDirection)
{
    // A network can carry water and air together. Each writer looks for its own carrier in the
    // set, so both write from the same network: one water circuit and three air circuits, one for
    // each served zone.
    rete->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua,
                                 TUNIFluidoTermovettore::ueFluidoTermovettoreAria});
    for (auto f : {TUNITipoFlusso::ueVentilazioneImmissione, TUNITipoFlusso::ueVentilazioneEstrazione,
                   TUNITipoFlusso::ueVentilazioneBilanciata}) {
        auto canale = rete->GetTubazioniAria()->Add();
        canale->SetTipoFlusso(f);
        canale->SetU(1.5);
    }
    // Duct losses of 7 differ from the balance of 36 - 30 = 6 expected below, so a writer that
    // took the losses from the ducts would be noticed.
    Mensile(rete->GetQdla(), 7);
    const IXMLNodePtr d = radice->AddChild("distribuzione");
    e.WriteCircuitoIdraulico(d, *rete, *centrale, 0, true);
    e.WriteCircuitoAeraulico(d, *rete, *centrale, true);
    EXPECT_EQ(Testi(xml, "//circuito/*[1]/descrizione").size(), 4u);
    EXPECT_EQ(xml.SelectNodes("//circuitoIdraulico")->GetCount(), 1);
    EXPECT_EQ(xml.SelectNodes("//circuitoAeraulico")->GetCount(), 3);
    const IXMLNodePtr primo = xml.SelectNodes("//circuitoAeraulico")->GetItem(0);
    EXPECT_EQ(Figli(primo), (std::vector<std::string>{"descrizione", "rendimento", "listaCanali", "temperaturaAria",
                                                      "risultati"}));
    // Supply 0, extract 1, a balanced duct without a direction.
    EXPECT_EQ(Testi(xml, "(//circuitoAeraulico)[1]/listaCanali/canale/tipo"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Figli(xml.SelectNodes("(//circuitoAeraulico)[1]/listaCanali/canale[3]")->GetItem(0)),
              (std::vector<std::string>{"trasmittanza", "lunghezza", "temperatureUbicazione"}));
    // The served zones' input less their systems' output, as every circuit.
    EXPECT_EQ(Testo(xml, "(//circuitoAeraulico)[1]/risultati/valoriMensili/mese[1]/perdite"), "6");
}

// The whole circuit element is left out when the carrier does not match, not written empty. The
// network is first given air only, for the two water writers, and then water only, for the air
// writer.
TEST_F(CircuitiProva, ANetworkWithoutTheWritersCarrierWritesNothing)
{
    rete->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAria});
    const IXMLNodePtr d = radice->AddChild("distribuzione");
    e.WriteCircuitoIdraulico(d, *rete, *centrale, 0, true);
    e.WriteCircuitoACS(d, *rete, *centrale, 0);
    EXPECT_TRUE(Figli(d).empty());
    rete->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
    e.WriteCircuitoAeraulico(d, *rete, *centrale, true);
    EXPECT_TRUE(Figli(d).empty());
}

// --- generators

TEST(XMLCompletoGeneratori, CorrectionFactorsAndCollectorOrientation)
{
    // Factors are held between 0.001 and 1 and rounded to four decimals. A NaN becomes the lower
    // bound, so the text written is always a usable positive number.
    const struct {
        double Eta, Scritto;
    } fattori[] = {{1.2, 1}, {0, 0.001}, {kNaN, 0.001}, {0.85, 0.85}, {0.123456, 0.1235}, {1, 1}};
    for (const auto &f : fattori) EXPECT_DOUBLE_EQ(FattoreCorrezioneMacchina(f.Eta), f.Scritto) << f.Eta;
    // An azimuth of exactly 0 has a code of its own, 8, while small angles on either side give 4.
    // The other sectors are 45 degrees wide, and a value on a boundary goes to the sector farther
    // from 0: 22.5 gives 5 and -22.5 gives 3. Both ends, 180 and -180, meet in code 0.
    const struct {
        double Azimuth;
        int Codice;
    } orientamenti[] = {{0, 8},    {10, 4},   {-10, 4},    {22.5, 5},   {45, 5},      {67.5, 6},
                        {90, 6},   {112.5, 7}, {157.5, 0}, {180, 0},    {-22.5, 3},   {-45, 3},
                        {-67.5, 2}, {-90, 2}, {-112.5, 1}, {-157.5, 0}, {-170, 0},    {-180, 0}};
    for (const auto &o : orientamenti)
        EXPECT_EQ(CodiceOrientamentoCollettori(o.Azimuth), o.Codice) << o.Azimuth;
}

// Adds a list element to write generators into and a short way to create one. The default
// identifier 0 stands for a generator with no item in the project.
struct Generatori : Impianti {
    IUNIGeneratorePtr Nuovo(const std::string &classe, TUNIServizi servizi, int id = 0)
    {
        return Generatore(centrale, classe, id, servizi, 0);
    }
    // This initialiser runs after the base constructor, which has already created the root element
    // it needs.
    IXMLNodePtr lista = radice->AddChild("listaGeneratori");
};
class GeneratoriProva : public ::testing::Test, public Generatori {};

TEST_F(GeneratoriProva, ABoilerWithItsDataResultsAndFuelCode)
{
    // Not every fuel has a code: coke leaves the element out, whereas coal and the generic kind
    // are written as 0, the same as methane.
    const struct {
        TUNICombustibileTipo Tipo;
        const char *Codice;  // "<none>": no element
    } codici[] = {{TUNICombustibileTipo::ueAltro, "0"},   {TUNICombustibileTipo::ueMetano, "0"},
                  {TUNICombustibileTipo::ueGPL, "1"},     {TUNICombustibileTipo::ueCarbone, "0"},
                  {TUNICombustibileTipo::ueGasolio, "2"}, {TUNICombustibileTipo::ueOlioCombustibile, "3"},
                  {TUNICombustibileTipo::ueBiomasse, "6"}, {TUNICombustibileTipo::ueCoke, "<none>"}};
    int id = 0;
    for (const auto &c : codici) {
        // A new setting for each fuel keeps the document at one generator, so the paths below
        // cannot pick up the text of an earlier row.
        Generatori p;
        auto combustibile = p.Combustibile(7, 9.5, 1.05);
        combustibile->SetTipo(c.Tipo);
        // The identifier goes 0, -1, -2 and so on, never positive, so no row refers to a project
        // item. The final 7 ties the boiler to the fuel created above with that number.
        auto g = p.Generatore(p.centrale, "GeneratoreCombustione", id--, {ueServizioRiscaldamento}, 7);
        g->SetPnh(24.56789);
        Mensile(g->GetQgnout()->GetServizio(ueServizioRiscaldamento), 90);
        Mensile(g->GetQgnin()->GetServizio(ueServizioRiscaldamento), 100);
        const IXMLNodePtr scritto = p.e.WriteGeneratore(g, p.lista);
        ASSERT_NE(scritto, nullptr);
        EXPECT_EQ(Testo(p.xml, "//datiGeneratore/combustibile"), c.Codice) << int(c.Tipo);
        // The remaining checks do not depend on the fuel and are made once, on the first row.
        if (c.Tipo != TUNICombustibileTipo::ueAltro) continue;
        EXPECT_EQ(Figli(scritto), (std::vector<std::string>{"datiGeneratore", "generatoreCombustione"}));
        // An identifier of 0 or less names no project item.
        EXPECT_EQ(Testo(p.xml, "//datiGeneratore/descrizione"), "Impianto non presente");
        EXPECT_EQ(Testo(p.xml, "//datiGeneratore/potenzaNominale"), "24.5679");
        const std::string m = "//datiGeneratore/risultati/valoriMensili/mese[1]/";
        // Losses are the input less the output, 100 - 90 = 10, and efficiency is 90 / 100 = 0.9.
        // The year gives the same ratio, 1080 / 1200.
        EXPECT_EQ(Testo(p.xml, m + "perdite"), "10");
        EXPECT_EQ(Testo(p.xml, m + "efficienza"), "0.9");
        EXPECT_EQ(Testo(p.xml, "//datiGeneratore/risultati/valoriAnnuali/efficienza"), "0.9");
        EXPECT_EQ(Testo(p.xml, "//datiGeneratore/risultati/SPF"), "<none>");
        EXPECT_EQ(Testo(p.xml, "//generatoreCombustione/fonteRendimento"), "0");
    }
}

// A null result tells the caller that nothing was added to the list. Collectors are written by
// WriteSolareTermico into an element of their own.
TEST_F(GeneratoriProva, ASolarCollectorIsNoGenerator)
{
    EXPECT_EQ(e.WriteGeneratore(Nuovo("SolareTermico", {ueServizioAcquaCalda}), lista), nullptr);
    EXPECT_TRUE(Figli(lista).empty());
}

TEST_F(GeneratoriProva, AChillerWritesItsRatedEERAndItsCorrectionFactors)
{
    // The service decides the element: a machine of the heat pump class that provides cooling is
    // written as a refrigerating machine, with its EER.
    auto g = Nuovo("PompaDiCalore", {ueServizioRaffrescamento});
    auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g);
    ASSERT_NE(pdc, nullptr);
    pdc->SetEER1(3.1);
    Mensile(pdc->GetEER(), 3);  // twelve months: a sum would read 36
    Mensile(pdc->Geteta1(), 0.85);
    // January lies above the range and February at its bottom, so the list shows both limits at
    // work: 1.2 is written as 1 and 0 as 0.001.
    pdc->Geteta1()->SetValue(1, 1.2);
    pdc->Geteta1()->SetValue(2, 0);
    e.WriteGeneratore(g, lista);
    EXPECT_EQ(Figli(xml.SelectNodes("//generatore")->GetItem(0)),
              (std::vector<std::string>{"datiGeneratore", "macchinaFrigorifera"}));
    EXPECT_EQ(Testo(xml, "//macchinaFrigorifera/eer"), "3.1");
    std::vector<std::string> eta1 = Ripeti("0.85", 12);
    eta1[0] = "1";
    eta1[1] = "0.001";
    EXPECT_EQ(Testi(xml, "//macchinaFrigorifera/fattoriCorrezione/eta1/valore"), eta1);
    // All seven factor lists are written, including the six this test leaves at the engine's own
    // values.
    EXPECT_EQ(Figli(xml.SelectNodes("//fattoriCorrezione")->GetItem(0)),
              (std::vector<std::string>{"eta1", "eta2", "eta3", "eta4", "eta5", "eta6", "eta7"}));
    // A heat pump's results start with its seasonal factor.
    EXPECT_EQ(Figli(xml.SelectNodes("//datiGeneratore/risultati")->GetItem(0)),
              (std::vector<std::string>{"SPF", "valoriMensili", "valoriAnnuali"}));
}

TEST_F(GeneratoriProva, OtherKindsWriteTheirOwnElement)
{
    const struct {
        const char *Classe;
        TUNIServizi Servizi;
        const char *Elemento;
    } casi[] = {
        {"GeneratoreElettrico", {ueServizioRiscaldamento}, "caldaiaElettrica"},
        {"Teleriscaldamento", {ueServizioRiscaldamento}, "teleriscaldamento"},
        {"ScaldaAcqua", {ueServizioAcquaCalda}, "bollitoreAdAccumulo"},  // a custom heater on electricity
    };
    for (const auto &c : casi) {
        Generatori p;
        const IXMLNodePtr g = p.e.WriteGeneratore(p.Nuovo(c.Classe, c.Servizi), p.lista);
        ASSERT_NE(g, nullptr) << c.Classe;
        EXPECT_EQ(Figli(g), (std::vector<std::string>{"datiGeneratore", c.Elemento})) << c.Classe;
    }
}

// --- solar collectors and the air-handling unit test

TEST_F(GeneratoriProva, ThePlantsFirstCollectorDescribesItsSolarField)
{
    // Both collectors belong to one plant and describe one solar field. The first call writes the
    // element; the second finds it there and adds nothing, so the area stays 4 and does not become
    // 9 or 13.
    auto primo = std::dynamic_pointer_cast<IUNIGeneratoreST>(Nuovo("SolareTermico", {ueServizioAcquaCalda}));
    auto secondo = std::dynamic_pointer_cast<IUNIGeneratoreST>(Nuovo("SolareTermico", {ueServizioAcquaCalda}));
    primo->SetSuperficieCaptazione(4);
    primo->SetAzimuth(-45);
    primo->SetTilt(30);
    primo->SetTipoCollettore(TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettorePianoVetrato);
    secondo->SetSuperficieCaptazione(9);
    // The storage volume is the sum of the plant's tanks written as a whole number: 150.4 + 99.7 =
    // 250.1, written as 250.
    for (double v : {150.4, 99.7}) centrale->GetAccumuli()->Add()->SetVbu(v);
    Mensile(primo->GetQsolout()->GetServizio(ueServizioAcquaCalda), 50);
    Mensile(primo->GetQgnout()->GetServizio(ueServizioAcquaCalda), 40);
    const IXMLNodePtr impianto = radice->AddChild("impianto");
    e.WriteSolareTermico(primo, impianto);
    e.WriteSolareTermico(secondo, impianto);
    // A generator that is not a collector is accepted and ignored, so a caller can pass every
    // generator of a plant.
    e.WriteSolareTermico(Nuovo("GeneratoreCombustione", {ueServizioRiscaldamento}), impianto);
    EXPECT_EQ(Figli(impianto), (std::vector<std::string>{"solareTermico"}));
    const std::string s = "//solareTermico/";
    EXPECT_EQ(Testo(xml, s + "tipoCollettori"), "2");
    EXPECT_EQ(Testo(xml, s + "superficieCollettori"), "4");
    EXPECT_EQ(Testo(xml, s + "orientamentoCollettori"), "3");
    EXPECT_EQ(Testo(xml, s + "circolazione"), "1");
    EXPECT_EQ(Testo(xml, s + "volumeAccumulo"), "250");
    const std::string m = s + "risultati/valoriMensili/mese[1]/";
    EXPECT_EQ(Testo(xml, m + "energiaProdotta"), "50");
    EXPECT_EQ(Testo(xml, m + "energiaUtileW"), "50");
    EXPECT_EQ(Testo(xml, m + "energiaUtileH"), "0");
    // The extra energy is what the collectors produce beyond what the plant uses: 50 - 40 = 10.
    EXPECT_EQ(Testo(xml, m + "energiaExtra"), "10");
    EXPECT_EQ(Testo(xml, s + "risultati/valoriAnnuali/energiaProdotta"), "600");
}

TEST_F(ImpiantiProva, AZoneIsHeatedThroughAnAirHandlingUnitOnlyWithAHeatingCoil)
{
    // Four conditions must hold together: the plant has a unit, the unit has a heating coil, the
    // zone's link includes heating, and a generator of the plant provides heating. The first row
    // meets them all, and each later row breaks a single one.
    const struct {
        const char *Caso;
        bool HasUTA, Batteria;
        TUNIServizi Link, Generatore;
        bool Atteso;
    } casi[] = {
        {"coil, heating link and generator", true, true, {ueServizioRiscaldamento}, {ueServizioRiscaldamento}, true},
        {"no heating coil", true, false, {ueServizioRiscaldamento}, {ueServizioRiscaldamento}, false},
        {"no unit", false, true, {ueServizioRiscaldamento}, {ueServizioRiscaldamento}, false},
        {"link for hot water only", true, true, {ueServizioAcquaCalda}, {ueServizioRiscaldamento, ueServizioAcquaCalda},
         false},
        {"generators for hot water only", true, true, {ueServizioRiscaldamento}, {ueServizioAcquaCalda}, false},
    };
    for (const auto &c : casi) {
        Impianti p;
        p.Generatore(p.centrale, "GeneratoreCombustione", 1, c.Generatore, 0);
        p.centrale->SetHasUTA(c.HasUTA);
        p.centrale->GetUTA()->SetBatteriaRiscaldamento(c.Batteria);
        auto z = p.ZonaServita(101, c.Link);
        EXPECT_EQ(TEsportazioneXMLCompleto::ZoneHasHeatingCoilUTA(*z), c.Atteso) << c.Caso;
    }
    // A zone linked to no plant has no unit to be heated through, so the answer is false.
    EXPECT_FALSE(TEsportazioneXMLCompleto::ZoneHasHeatingCoilUTA(*Zona(unita, 300)));
}


// --- whole plants, with a project document for names and the method

class ImpiantoProva : public document::testing::DocumentFixture, public Impianti {
public:
    void SetUp() override
    {
        // The base SetUp creates the document, so it has to run before the writer is given its
        // address. The writer holds a plain pointer and relies on the fixture to keep the document
        // alive.
        DocumentFixture::SetUp();
        e.Document = doc.get();
        zona = ZonaServita(101, {ueServizioRiscaldamento, ueServizioAcquaCalda});
        Mensile(zona->GetQHnd(), 10);
        Mensile(zona->GetQWnd(), 3);
        // One month with heating days is enough for the plant's own heating circuits to be
        // written; a later test sets it to 0 to leave them out.
        centrale->GetPeriodoRiscaldamento()->SetGiorniMese(1, 31);
    }
    // Selects the calculation method in the general data. Edit and Post must surround the change
    // for the record to take it, and the call has to come before Scrivi, whose output depends on
    // the method.
    void Metodo(int metodo)
    {
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName("MetodoCalcolo").SetValue(metodo);
        doc->DatiGenerali.Post();
    }
    IUNIGeneratorePtr Caldaia(int id)
    {
        return Generatore(centrale, "GeneratoreCombustione", id, {ueServizioRiscaldamento, ueServizioAcquaCalda}, 0);
    }
    IUNIGeneratorePtr Collettori(int id) { return Generatore(centrale, "SolareTermico", id, {ueServizioAcquaCalda}, 0); }
    // Each call adds another section under the same root. After a second call, paths starting with
    // // match both sections, so a test should then read from the returned node.
    IXMLNodePtr Scrivi()
    {
        const IXMLNodePtr impianti = radice->AddChild("impianti");
        e.WriteImpianto(impianti, centrale);
        return impianti;
    }
    // xmllint's verdict on the written plants against their declaration in the schema; empty when valid.
    std::string Valida()
    {
        std::ostringstream out;
        xml.SaveToStream(out);
        const std::string testo = out.str();
        const size_t a = testo.find("<impianti>"), b = testo.find("</impianti>");
        if (a == std::string::npos || b == std::string::npos) return "no plants";
        // The section is cut from the whole text; 11 is the length of the closing tag, so the tag
        // is included.
        std::string parte = testo.substr(a, b + 11 - a);
        // Position 9 is just after the tag's name. Cut out on its own, the section needs the
        // namespace stated on its first element to match the schema's declaration.
        parte.insert(9, " xmlns=\"" + prova::kNamespace + "\"");
        const std::string nome = dir + "/impianti.xml";
        std::ofstream(nome) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>" << parte;
        const std::string cmd = "xmllint --noout --schema '" + prova::EsportazioneCompleta::SchemaSezione("impianti", dir) +
                                "' '" + nome + "' 2>&1";
        std::string r;
        // Success is judged by the exit status alone. If the tool cannot be started or fails
        // silently, the result is still a non-empty message, so a check that did not run cannot
        // pass as valid.
        if (FILE *p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) r += buf;
            if (pclose(p) == 0) return {};
        }
        return r.empty() ? "xmllint failed" : r;
    }
    std::shared_ptr<TUNIZonaTermica> zona;
};

TEST_F(ImpiantoProva, APlantHasItsPartsInTheFormatsOrder)
{
    Caldaia(-5);
    Collettori(-6);
    // Every other kind the format describes, for the schema check below.
    Generatore(centrale, "PompaDiCalore", -9, {ueServizioRaffrescamento}, 0);
    Generatore(centrale, "Cogeneratore", -10, {ueServizioRiscaldamento}, 0);
    Generatore(centrale, "GeneratoreElettrico", -11, {ueServizioRiscaldamento}, 0);
    Generatore(centrale, "ScaldaAcqua", -12, {ueServizioAcquaCalda}, 0);
    Generatore(centrale, "Teleriscaldamento", -13, {ueServizioRiscaldamento}, 0);
    // Both tanks name zone 101 and differ only in location, so the codes 1 and 0 expected below
    // come from the location. The first also depends on the zone being marked as heated.
    for (auto u : {TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona, TUNIAccumuloUbicazione::ueAccumuloUbicazioneEsterno}) {
        auto a = centrale->GetAccumuli()->Add();
        a->SetUbicazione(u);
        a->SetIDZonaTermica(101);
        Mensile(a->GetQl(), 2);
    }
    zona->SetRiscaldata(true);
    centrale->SetHasUTA(true);
    // The two coils get opposite flags, so reading the wrong one for humidifying or dehumidifying
    // would change the result.
    centrale->GetUTA()->SetBatteriaRiscaldamentoUmidifica(true);
    centrale->GetUTA()->SetBatteriaRaffreddamento(false);
    centrale->GetUTA()->SetetaRec(0.7345);
    centrale->GetDistribuzioneRiscaldamento()->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
    Scrivi();
    const IXMLNodePtr impianto = xml.SelectNodes("//impianto")->GetItem(0);
    EXPECT_EQ(Figli(impianto), (std::vector<std::string>{"descrizione", "servizio", "generazione", "accumulo", "UTA",
                                                         "solareTermico", "distribuzione", "ausiliariElettrici"}));
    // Seven generators were added, but the collectors go to the solar element, which leaves six in
    // the list. None has a positive identifier, so all carry the placeholder description.
    EXPECT_EQ(Testi(xml, "//listaGeneratori/generatore/datiGeneratore/descrizione"),
              Ripeti("Impianto non presente", 6));
    // One element for the tanks; a tank in a heated zone 1, outside 0.
    EXPECT_EQ(Testi(xml, "//accumulo/serbatoio/ubicazione"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(Testo(xml, "//serbatoio/risultati/perditeAccumulo/valoreAnnuale"), "24");
    // Humidifying is the heating coil's flag, dehumidifying the cooling coil's.
    EXPECT_EQ(Testo(xml, "//unitaTrattamentoAria/umidificatore"), "1");
    EXPECT_EQ(Testo(xml, "//unitaTrattamentoAria/deumidificatore"), "0");
    EXPECT_EQ(Testo(xml, "//unitaTrattamentoAria/efficienzaRecuperatore"), "0.73");
    // The plant's heating network, then its hot-water one.
    std::vector<std::string> circuiti;
    const IXMLNodeListPtr l = xml.SelectNodes("//distribuzione/circuito/*");
    for (int i = 0; i < l->GetCount(); ++i) circuiti.push_back(l->GetItem(i)->GetName());
    EXPECT_EQ(circuiti, (std::vector<std::string>{"circuitoIdraulico", "circuitoACS"}));
    EXPECT_EQ(Valida(), "");
}

TEST_F(ImpiantoProva, TheUnitsNeedComesFromTheMechanicallyVentilatedZones)
{
    Caldaia(-5);
    centrale->SetHasUTA(true);
    zona->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
    Mensile(zona->GetQveHeff(), 4);
    Mensile(zona->GetQveCeff(), 1);
    Mensile(zona->GetQaux()->GetServizio(ueServizioVentilazione), 2);
    // This zone is served by the same plant but not mechanically ventilated. Its 100 must stay out
    // of the unit's need, which is 4 for heating plus 1 for cooling, or 60 over the year.
    auto naturale = ZonaServita(102, {ueServizioRiscaldamento});
    Mensile(naturale->GetQveHeff(), 100);
    Scrivi();
    EXPECT_EQ(Testo(xml, "//unitaTrattamentoAria/risultati/valoriMensili/mese[1]/fabbisogno"), "5");
    EXPECT_EQ(Testo(xml, "//unitaTrattamentoAria/risultati/valoriMensili/mese[1]/energiaElettrica"), "2");
    EXPECT_EQ(Testo(xml, "//unitaTrattamentoAria/risultati/valoriAnnuali/fabbisogno"), "60");
}

TEST_F(ImpiantoProva, TheAuxiliariesOfGenerationUnitNetworksAndEmitters)
{
    auto caldaia = Caldaia(-5);
    Mensile(caldaia->GetQgnaux()->GetServizio(ueServizioRiscaldamento), 1);
    Mensile(caldaia->GetQgnaux()->GetServizio(ueServizioAcquaCalda), 0.5);
    // The unit's figure is expected to be this 3 alone; adding the value on the next line would
    // give 5.
    Mensile(centrale->GetUTA()->GetQauxext(), 3);
    Mensile(centrale->GetUTA()->GetQauxsup(), 2);
    Mensile(centrale->GetQdauxh(), 0.25);
    Mensile(centrale->GetQdauxw(), 0.25);
    // The emitters' electricity, not the electricity the zone exports.
    Mensile(zona->GetSistemiRiscaldamento()->Add()->GetQeaux(), 0.75);
    Mensile(zona->GetQelexp()->GetServizio(ueServizioRiscaldamento), 40);
    Scrivi();
    const std::string m = "//ausiliariElettrici/valoriMensili/mese[1]/", a = "//ausiliariElettrici/valoriAnnuali/";
    // Each part is summed over its services: 1 + 0.5 = 1.5 for generation and 0.25 + 0.25 = 0.5
    // for the networks. The yearly figures are twelve times the monthly ones, 18 and 9.
    EXPECT_EQ(Testo(xml, m + "generazione"), "1.5");
    EXPECT_EQ(Testo(xml, m + "uta"), "3");
    EXPECT_EQ(Testo(xml, m + "distribuzione"), "0.5");
    EXPECT_EQ(Testo(xml, m + "emissione"), "0.75");
    EXPECT_EQ(Testo(xml, a + "generazione"), "18");
    EXPECT_EQ(Testo(xml, a + "emissione"), "9");
}

TEST_F(ImpiantoProva, EverySecondaryAirNetworkGivesItsCircuitsWhateverTheOtherListHolds)
{
    Caldaia(-5);
    const auto aria = [](const IUNIDistribuzioneItemsPtr &l) {
        auto d = l->Add()->GetDistribuzione();
        d->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAria});
    };
    // The lists have different lengths, one heating network and two cooling ones. Each must be
    // walked by its own count: using one length for both would lose a circuit or read past the
    // end. With a single zone, the three networks give three circuits.
    aria(centrale->GetDistribuzioneSecondariaRiscaldamento());
    aria(centrale->GetDistribuzioneSecondariaRaffrescamento());
    aria(centrale->GetDistribuzioneSecondariaRaffrescamento());
    // No heating day: the plant's own heating circuits are left out, the secondary ones stay.
    centrale->GetPeriodoRiscaldamento()->SetGiorniMese(1, 0);
    // The main network carries both water and air, so the lack of heating days is the only thing
    // that keeps its circuits out of the counts below.
    centrale->GetDistribuzioneRiscaldamento()->SetFluidoTermovettore(
        {TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua, TUNIFluidoTermovettore::ueFluidoTermovettoreAria});
    ASSERT_NO_THROW(Scrivi());
    EXPECT_EQ(xml.SelectNodes("//distribuzione/circuito/circuitoAeraulico")->GetCount(), 3);
    EXPECT_EQ(xml.SelectNodes("//distribuzione/circuito/circuitoIdraulico")->GetCount(), 0);
}

TEST_F(ImpiantoProva, CollectorsAloneAreRefusedNamingWhatTheFormatAsks)
{
    // The boiler is left out on purpose. Under the document's default method a plant must have at
    // least one generator other than collectors, and the warning has to say so.
    Collettori(-6);
    try {
        Scrivi();
        FAIL() << "no refusal";
    } catch (const EWarning &w) {
        EXPECT_NE(std::string(w.what()).find("richiede almeno un generatore"), std::string::npos) << w.what();
    }
}

TEST_F(ImpiantoProva, TheRegionalMethodGivesAnElementPerGeneratorAndKeepsCollectorsWithTheirPlant)
{
    Metodo(3);
    Caldaia(-5);
    Caldaia(-7);
    // Added after both boilers, so the collectors are written in the second element, the latest
    // one when they are reached, and the first element stays without a solar part.
    Collettori(-6);
    const IXMLNodePtr impianti = Scrivi();
    EXPECT_EQ(Figli(impianti), (std::vector<std::string>{"impianto", "impianto"}));
    EXPECT_EQ(Figli(impianti->GetChild(0)), (std::vector<std::string>{"descrizione", "servizio", "generazione"}));
    // The engine's default plant has no project item to name it.
    EXPECT_EQ(Testi(xml, "//impianto/descrizione"), Ripeti("Impianto non presente", 2));
    EXPECT_EQ(Figli(impianti->GetChild(1)),
              (std::vector<std::string>{"descrizione", "servizio", "generazione", "solareTermico"}));
    // Hot water joins heating: one list of zones, two needs.
    const IXMLNodePtr servizio = xml.SelectNodes("//impianto[1]/servizio")->GetItem(0);
    EXPECT_EQ(Figli(servizio), (std::vector<std::string>{"riscaldamento"}));
    EXPECT_EQ(Figli(servizio->GetChild(0)), (std::vector<std::string>{"listaZone", "fabbisogno", "fabbisogno"}));
    // The list names the zone twice because it is served for both heating and hot water. The two
    // needs follow the same order: 12 x 10 = 120 and 12 x 3 = 36.
    EXPECT_EQ(Testi(xml, "//impianto[1]/servizio/riscaldamento/listaZone/idZona"),
              (std::vector<std::string>{"101", "101"}));
    EXPECT_EQ(Testi(xml, "//impianto[1]/servizio/riscaldamento/fabbisogno/valoreAnnuale"),
              (std::vector<std::string>{"120", "36"}));

    // A plant of collectors only has its own element, not the previous one's.
    centrale->GetGeneratori()->Clear();
    // With no boiler written before them in this section, the collectors must open a plant element
    // themselves. This method does not refuse such a plant: the element has its service and solar
    // parts and no generation part.
    Collettori(-8);
    const IXMLNodePtr soli = Scrivi();
    EXPECT_EQ(Figli(soli), (std::vector<std::string>{"impianto"}));
    EXPECT_EQ(Figli(soli->GetChild(0)), (std::vector<std::string>{"descrizione", "servizio", "solareTermico"}));
}

}  // namespace
}  // namespace kelvo::certificates
