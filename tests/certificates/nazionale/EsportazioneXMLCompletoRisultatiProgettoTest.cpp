// The complete national certificate XML written from the small test
// building: the energy-needs records with their fuels, the calculation
// results, and the check of the whole file against the format's schema.
#include "TestPaths.h"
#include "../DatiCertificatoProva.h"
#include "EsportazioneCompletaProva.h"

#include "engine/core/Interfaces.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace kelvo::certificates {
namespace {

using namespace prova;
using engine::TUNIServizio;

const std::string kSchemaV5 = std::string(KELVO_SOURCE_DIR) + "/data/xsd/APE2015completo-schema-v5.0.0.xsd";
const std::string kRisultati = "/documento/datiCalcolo/risultatiCalcolo/";
const std::string kFabbisogni = kRisultati + "edificioReale/fabbisogni/";

// A path of one energy-needs record: a month 1..12, or the year (-1).
std::string Record(int periodo)
{
    return periodo < 0 ? kFabbisogni + "valoriAnnuali/"
                       : kFabbisogni + "valoriMensili/mese[" + std::to_string(periodo) + "]/";
}

class RisultatiCompleti : public EsportazioneCompleta {
public:
    void SetUp() override
    {
        EsportazioneCompleta::SetUp();
        DatiCertificatoCompleti(*this);
        Generali({{"MetodoCalcolo", 4}, {"Regione", "3"}, {"Zona", "E"}});
        // Every structure of one real layer, so that the catalogue carries a conductivity.
        const int laterizio = Materiale("Laterizio", 0.4, 0, 1);
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
               "SELECT ID, 1, ?, 25 FROM Strutture",
               laterizio);
        Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04");
    }

    // The calculated engine's certificate and its zones, as the export reads them.
    engine::IUNICertificazionePtr Certificato() const
    {
        return doc->GetEngine()->GetCertificazioni()->FindByID(certificazione);
    }
    std::vector<engine::TUNIZonaTermica *> Zone() const
    {
        TEsportazioneXMLCompleto e;
        std::vector<engine::TUNIZonaTermica *> r;
        const auto items = Certificato()->GetSubalterni();
        for (int i = 0; i < items->GetCount(); ++i) {
            const auto z = items->GetItem(i)->GetSubalterno()->GetZoneTermiche();
            for (int k = 0; k < z->GetCount(); ++k)
                r.push_back(dynamic_cast<engine::TUNIZonaTermica *>(z->GetItem(k).get()));
        }
        return r;
    }
    engine::TUNIZonaTermica &Zona() const { return *Zone().front(); }
    engine::IUNICentraleTermicaPtr Centrale() const
    {
        return Zona().GetCentraliTermiche()->GetItem(0)->GetCentraleTermica();
    }
    double Numero(TXMLDocument &xml, const std::string &path)
    {
        const std::string t = Testo(xml, path);
        EXPECT_NE(t, "<none>") << path;
        return t == "<none>" ? std::numeric_limits<double>::quiet_NaN() : std::stod(t);
    }
    // A fuel of the document's list.
    int Combustibile(const std::string &nome, int tipologia, int stato, double pci)
    {
        if (!doc->Combustibili.Active()) doc->Combustibili.Open();
        doc->Combustibili.Append();
        Scrivi(doc->Combustibili, {{"Nome", nome}, {"Tipologia", tipologia}, {"Stato", stato}, {"PCI", pci},
                                   {"fp", 1.05}, {"fprinn", 0.0}, {"fem", 0.2}});
        return Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    }
    // A second boiler of the plant, after the first, burning the fuel.
    void SecondaCaldaia(int combustibile)
    {
        Oggetto(doc->GeneratoriTermici, "Caldaia 2", centrale, document::tree::kGeneratoreTermico, 2,
                {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", combustibile}, {"Potenza", 24.0},
                 {"PotenzaFocolare", 25.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2}, {"RProd", 90.0},
                 {"RTU100", 91.0}, {"RTU30", 99.0}});
    }
    // The fuel entries of a plant part: name, unit and quantity.
    struct TVoce {
        std::string Nome, Unita;
        double Cmb;
    };
    std::vector<TVoce> Combustibili(TXMLDocument &xml, const std::string &impianto)
    {
        std::vector<TVoce> r;
        const IXMLNodeListPtr l = Nodi(xml, impianto + "combustibile");
        for (int i = 0; i < l->GetCount(); ++i) {
            const IXMLNodePtr c = l->GetItem(i);
            EXPECT_EQ(Figli(c), (std::vector<std::string>{"tipoCombustibile", "cmb", "unMisura"}));
            r.push_back({c->FindChild("tipoCombustibile")->GetText(), c->FindChild("unMisura")->GetText(),
                         std::stod(c->FindChild("cmb")->GetText())});
        }
        return r;
    }
};

TEST_F(RisultatiCompleti, EfficienciesArePercentRoundedAndUndefinedOnesZero)
{
    Calcola();
    // January: the certificate's need over the need and the emission losses is 0.87456.
    engine::TUNIZonaTermica &z = Zona();
    const auto sistema =
        std::dynamic_pointer_cast<engine::IUNISistemaRiscaldamento>(z.GetSistemiRiscaldamento()->GetItem(0));
    ASSERT_TRUE(sistema);
    Certificato()->GetQh1()->SetValue(1, 87.456);
    z.GetQh1()->SetValue(1, 87.456);
    sistema->GetQle()->SetValue(1, 12.544);
    // February: nothing at all, an undefined ratio.
    Certificato()->GetQh1()->SetValue(2, 0);
    z.GetQh1()->SetValue(2, 0);
    sistema->GetQle()->SetValue(2, 0);
    const auto xml = Esporta();
    EXPECT_EQ(Testo(*xml, Record(1) + "riscaldamento/impianto/emissione/ETAe"), "87.46");
    EXPECT_EQ(Testo(*xml, Record(2) + "riscaldamento/impianto/emissione/ETAe"), "0");
    // The emission losses are the system's own.
    EXPECT_EQ(Testo(*xml, Record(1) + "riscaldamento/impianto/emissione/Qle"), "12.54");
    for (int m : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1}) {
        EXPECT_EQ(Testo(*xml, Record(m) + "riscaldamento/impianto/generazione/Qintegrazione"), "0") << m;
        // The two sections the building always has, and no lighting for a dwelling.
        EXPECT_EQ(Nodi(*xml, Record(m) + "riscaldamento/impianto")->GetCount(), 1) << m;
        EXPECT_EQ(Nodi(*xml, Record(m) + "illuminazione")->GetCount(), 0) << m;
        EXPECT_EQ(Nodi(*xml, Record(m) + "ventilazione")->GetCount(), 0) << m;
    }
}

TEST_F(RisultatiCompleti, ANaNMonthOfAZoneIsZeroAndTheYearSkipsIt)
{
    Calcola();
    engine::TUNIZonaTermica &z = Zona();
    z.GetQHnd()->SetValue(3, std::numeric_limits<double>::quiet_NaN());
    double anno = 0;
    for (int m = 1; m <= 12; ++m)
        if (m != 3) anno += z.GetQHnd()->GetValue(m);
    ASSERT_GT(anno, 0);
    const auto xml = Esporta();
    EXPECT_EQ(Testo(*xml, Record(3) + "riscaldamento/involucro/QHnd"), "0");
    EXPECT_NEAR(Numero(*xml, Record(-1) + "riscaldamento/involucro/QHnd"), anno, 0.006);
    EXPECT_NEAR(Numero(*xml, Record(1) + "riscaldamento/involucro/QHnd"), z.GetQHnd()->GetValue(1), 0.006);
    // The primary energy is the sum of its parts before rounding.
    const auto c = Certificato();
    const double nren = c->GetQPnren()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->Sum();
    EXPECT_NEAR(Numero(*xml, Record(-1) + "riscaldamento/impianto/energiaPrimaria/QPnr"), nren, 0.006);
    EXPECT_NEAR(Numero(*xml, Record(-1) + "riscaldamento/impianto/energiaPrimaria/QP"),
                nren + c->GetQPren()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->Sum(), 0.006);
}

// The heat flow to the sky: roofs always, external walls only without
// exchange with the ground, the windows in them never.
TEST_F(RisultatiCompleti, TheExtraFlowToTheSkyComesFromRoofsAndOpenWalls)
{
    Calcola();
    const engine::IUNILocaleStrutturePtr strutture = Zona().GetLocali()->GetItem(0)->GetStrutture();
    double tetto = 0, pareti = 0;
    std::vector<engine::IUNILocaleStrutturaPtr> esterne;
    for (int i = 0; i < strutture->GetCount(); ++i) {
        const engine::IUNILocaleStrutturaPtr s = strutture->GetItem(i);
        engine::TUNITipoStruttura tipo;
        if (!s->GetTipoStruttura(tipo)) continue;
        const auto b = engine::Supports<engine::IUNILocaleStrutturaBase>(s);
        const double x = b->GetFr() * b->GetPhirmn()->Sum();
        if (tipo == engine::TUNITipoStruttura::uetsSoffittoEsterno) tetto += x;
        if (tipo == engine::TUNITipoStruttura::uetsPareteEsterna) {
            pareti += x;
            esterne.push_back(s);
        }
    }
    ASSERT_GT(tetto, 0);
    ASSERT_GT(pareti, 0);
    auto xml = Esporta();
    EXPECT_NEAR(Numero(*xml, Record(-1) + "riscaldamento/involucro/extraFlusso"), tetto + pareti, 0.006);
    // The walls against the ground: the roof alone.
    for (const auto &s : esterne) s->GetTerreno()->SetTipoTerreno(engine::TUNITipoScambioTerreno::ueTerrenoInterrato);
    xml = Esporta();
    EXPECT_NEAR(Numero(*xml, Record(-1) + "riscaldamento/involucro/extraFlusso"), tetto, 0.006);
}

// Ventilation with a mechanically ventilated zone, lighting with a zone of a
// category that needs it: the certificate's own figures of the period.
TEST_F(RisultatiCompleti, VentilationAndLightingWhenTheBuildingNeedsThem)
{
    Calcola();
    const auto c = Certificato();
    for (int m = 1; m <= 12; ++m) {
        c->GetQaux()->GetServizio(TUNIServizio::ueServizioVentilazione)->SetValue(m, 1.5);
        c->GetQaux()->GetServizio(TUNIServizio::ueServizioIlluminazione)->SetValue(m, 2.25);
    }
    Zona().SetTipoVentilazione(engine::TUNITipoVentilazione::ueVentilazioneMeccanica);
    Zona().SetClasse(engine::TUNIClasse::uecE2);
    ASSERT_TRUE(doc->GetEngine()->IsIlluminazioneRichiesta(engine::TUNIClasse::uecE2));
    const auto xml = Esporta();
    EXPECT_EQ(Testo(*xml, Record(3) + "ventilazione/ausiliariElettrici"), "1.5");
    EXPECT_EQ(Testo(*xml, Record(-1) + "ventilazione/ausiliariElettrici"), "18");
    EXPECT_EQ(Testo(*xml, Record(3) + "illuminazione/Qel"), "2.25");
    EXPECT_EQ(Testo(*xml, Record(-1) + "illuminazione/Qel"), "27");
    EXPECT_EQ(Figli(Nodi(*xml, Record(-1).substr(0, Record(-1).size() - 1))->GetItem(0)),
              (std::vector<std::string>{"riscaldamento", "raffrescamento", "acs", "ventilazione", "illuminazione"}));
    EXPECT_EQ(Figli(Nodi(*xml, Record(-1) + "illuminazione")->GetItem(0)),
              (std::vector<std::string>{"Qel", "energiaPrimaria"}));
}

TEST_F(RisultatiCompleti, HotWaterVolumesByTheDaysOfThePeriod)
{
    Calcola();
    Zona().SetVw(200);
    const auto xml = Esporta();
    EXPECT_EQ(Testo(*xml, Record(2) + "acs/consumi/VolAcs"), "5600");
    EXPECT_EQ(Testo(*xml, Record(1) + "acs/consumi/VolAcs"), "6200");
    EXPECT_EQ(Testo(*xml, Record(-1) + "acs/consumi/VolAcs"), "73000");
    EXPECT_NEAR(Numero(*xml, Record(-1) + "acs/consumi/Qw"), Zona().GetQWnd()->Sum(), 0.006);
    EXPECT_EQ(Figli(Nodi(*xml, Record(-1) + "acs/impianto")->GetItem(0)),
              (std::vector<std::string>{"QerOut", "Qler", "distribuzione", "accumulo", "generazione",
                                        "ausiliariElettrici", "energiaPrimaria", "combustibile"}));
}

TEST_F(RisultatiCompleti, HotWaterDeliveryLossesShareTheNeedAmongTheSystems)
{
    Calcola();
    engine::TUNIZonaTermica &z = Zona();
    const auto sistemi = z.GetSistemiAcquaCalda();
    ASSERT_EQ(sistemi->GetCount(), 1);
    std::dynamic_pointer_cast<engine::IUNISistemaAcquaCalda>(sistemi->GetItem(0))->SetetaE(80);
    const double qw = z.GetQWnd()->Sum();
    auto xml = Esporta();
    const double una = Numero(*xml, Record(-1) + "acs/impianto/Qler");
    EXPECT_NEAR(una, qw * 20 / 80, 0.006);

    // A second system of the same efficiency: the need is not counted twice.
    std::dynamic_pointer_cast<engine::IUNISistemaAcquaCalda>(sistemi->Add())->SetetaE(80);
    ASSERT_EQ(sistemi->GetCount(), 2);
    xml = Esporta();
    EXPECT_NEAR(Numero(*xml, Record(-1) + "acs/impianto/Qler"), una, 0.006);
    EXPECT_NEAR(Numero(*xml, Record(-1) + "acs/impianto/distribuzione/QdOut"), qw + una, 0.011);

    // A system of efficiency 0: infinite losses are written 0.
    std::dynamic_pointer_cast<engine::IUNISistemaAcquaCalda>(sistemi->GetItem(1))->SetetaE(0);
    xml = Esporta();
    EXPECT_EQ(Testo(*xml, Record(-1) + "acs/impianto/Qler"), "0");
}

TEST_F(RisultatiCompleti, NoCooledZoneGivesTheEnvelopeOnly)
{
    Calcola();
    const auto xml = Esporta();
    for (int m : {1, 7, -1}) {
        const IXMLNodeListPtr r = Nodi(*xml, Record(m) + "raffrescamento");
        ASSERT_EQ(r->GetCount(), 1) << m;
        EXPECT_EQ(Figli(r->GetItem(0)), std::vector<std::string>{"involucro"}) << m;
        const IXMLNodePtr involucro = r->GetItem(0)->FindChild("involucro");
        EXPECT_EQ(Figli(involucro),
                  (std::vector<std::string>{"extraFlusso", "trasmissione", "ventilazione", "apportiSolari",
                                            "apportiInterni", "apportiLatenti", "QCnd", "QCimp"}));
        // The envelope's summer need is the zone's, cooled or not; no plant takes it.
        EXPECT_EQ(involucro->FindChild("QCimp")->GetText(), "0") << m;
        const double qcnd = m < 0 ? Zona().GetQCnd()->Sum() : Zona().GetQCnd()->GetValue(m);
        EXPECT_NEAR(involucro->FindChild("QCnd")->GetAsFloat(), qcnd, 0.006) << m;
    }
}

// The boiler made to cool too, in June to August, for a zone that has cooling.
TEST_F(RisultatiCompleti, ACooledZoneGetsTheCoolingPlantAndItsFuel)
{
    Calcola();
    constexpr TUNIServizio c = TUNIServizio::ueServizioRaffrescamento;
    const engine::IUNIGeneratorePtr caldaia = Centrale()->GetGeneratori()->GetItem(0);
    const auto link = Zona().GetCentraliTermiche()->GetItem(0);
    caldaia->SetServizi(engine::TUNIServizi::FromBits(0x7));
    link->SetServizi(engine::TUNIServizi::FromBits(0x7));
    for (int m = 1; m <= 12; ++m) {
        const bool estate = m >= 6 && m <= 8;
        caldaia->GetQgnin()->GetServizio(c)->SetValue(m, estate ? 10 : 0);
        caldaia->GetQgnout()->GetServizio(c)->SetValue(m, estate ? 8 : 0);
        // Half of the plant's cooling goes to this zone.
        link->SetFattore(c, m, 0.5);
    }
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 0");
    auto xml = Esporta();
    const std::string impianto = Record(-1) + "raffrescamento/impianto/";
    ASSERT_EQ(Nodi(*xml, Record(-1) + "raffrescamento/impianto")->GetCount(), 1);
    EXPECT_EQ(Figli(Nodi(*xml, Record(-1) + "raffrescamento/impianto")->GetItem(0)),
              (std::vector<std::string>{"emissione", "regolazione", "distribuzione", "accumulo", "generazione",
                                        "ausiliariElettrici", "energiaPrimaria", "combustibile"}));
    // The zone's share of the losses and of the gas burnt.
    EXPECT_EQ(Testo(*xml, impianto + "generazione/Qlg"), "3");
    EXPECT_EQ(Testo(*xml, Record(7) + "raffrescamento/impianto/generazione/Qlg"), "1");
    const std::vector<TVoce> voci = Combustibili(*xml, impianto);
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(voci[0].Nome, "metano");
    EXPECT_NEAR(voci[0].Cmb, 15 / 9.45, 0.0011);
    EXPECT_NEAR(Numero(*xml, Record(-1) + "raffrescamento/involucro/QCnd"), Zona().GetQCnd()->Sum(), 0.006);
    // January cools nothing, yet the plant part is there with its (empty) fuel entry.
    EXPECT_EQ(Nodi(*xml, Record(1) + "raffrescamento/impianto/combustibile")->GetCount(), 1);
    EXPECT_EQ(Testo(*xml, Record(1) + "raffrescamento/impianto/combustibile/cmb"), "0");

    // A zone marked without cooling adds no plant, whatever its plant does; its
    // envelope's summer need stays (EPC,nd is the building's).
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
    xml = Esporta();
    EXPECT_EQ(Nodi(*xml, Record(-1) + "raffrescamento/impianto")->GetCount(), 0);
    EXPECT_NEAR(Numero(*xml, Record(-1) + "raffrescamento/involucro/QCnd"), Zona().GetQCnd()->Sum(), 0.006);
    EXPECT_EQ(Testo(*xml, Record(-1) + "raffrescamento/involucro/QCimp"), "0");
}

// A plant linked to two zones of the certificate counts its losses and
// auxiliaries once, shared by the links' monthly shares.
TEST_F(RisultatiCompleti, APlantOfTwoZonesCountsItsLossesOnce)
{
    Calcola();
    const engine::IUNICentraliTermicheItemsPtr links = Zona().GetCentraliTermiche();
    ASSERT_EQ(links->GetCount(), 1);
    const engine::IUNIGeneratorePtr caldaia = Centrale()->GetGeneratori()->GetItem(0);
    double perdite = 0;
    for (int m = 1; m <= 12; ++m)
        perdite += caldaia->GetQgnin()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->GetValue(m) -
                   caldaia->GetQgnout()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->GetValue(m);
    ASSERT_GT(perdite, 0);
    auto xml = Esporta();
    EXPECT_NEAR(Numero(*xml, Record(-1) + "riscaldamento/impianto/generazione/Qlg"), perdite, 0.011);

    // The same plant reached twice, each link with half of every month: once in all.
    const auto secondo = links->Add();
    secondo->SetCentraleTermica(links->GetItem(0)->GetCentraleTermica());
    secondo->SetServizi(links->GetItem(0)->GetServizi());
    ASSERT_EQ(links->GetCount(), 2);
    for (int l = 0; l < 2; ++l)
        for (int m = 1; m <= 12; ++m)
            links->GetItem(l)->SetFattore(TUNIServizio::ueServizioRiscaldamento, m, 0.5);
    xml = Esporta();
    EXPECT_NEAR(Numero(*xml, Record(-1) + "riscaldamento/impianto/generazione/Qlg"), perdite, 0.011);
}

struct TCasoCombustibile {
    const char *Nome;
    int Tipologia, Stato;
    double PCI;
    std::vector<std::pair<std::string, std::string>> Voci;  // name and unit, in order
    bool PrimaAltro = false;  // the first boiler on a fuel counted in kWh
};

void PrintTo(const TCasoCombustibile &c, std::ostream *os) { *os << c.Nome; }

class CombustibiliCompleti : public RisultatiCompleti, public ::testing::WithParamInterface<TCasoCombustibile> {};

// A second boiler on another fuel beside the gas boiler.
TEST_P(CombustibiliCompleti, FuelEntriesByNameAndUnit)
{
    const TCasoCombustibile &c = GetParam();
    SecondaCaldaia(Combustibile(c.Nome, c.Tipologia, c.Stato, c.PCI));
    if (c.PrimaAltro)
        Esegui("UPDATE GeneratoriTermici SET Combustibile = ? WHERE ID = (SELECT Min(ID) FROM GeneratoriTermici)",
               Combustibile("Gas di processo", 0, 0, 9.0));
    // The two boilers share the load.
    Esegui("UPDATE GeneratoriTermici SET RipartizioneCarico = 1");
    Calcola();
    const auto xml = Esporta();
    // Each generator's yearly input for heating, in its fuel's units.
    const auto generatori = Centrale()->GetGeneratori();
    ASSERT_EQ(generatori->GetCount(), 2);
    const auto link = Zona().GetCentraliTermiche()->GetItem(0);
    std::vector<double> quantita;
    for (int g = 0; g < 2; ++g) {
        double e = 0;
        for (int m = 1; m <= 12; ++m)
            e += generatori->GetItem(g)->GetQgnin()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->GetValue(m) *
                 link->GetFattore(TUNIServizio::ueServizioRiscaldamento, m);
        const auto fuel = generatori->GetItem(g)->GetCombustibile();
        const double pci = fuel->GetPCI();
        quantita.push_back(fuel->GetTipo() == engine::TUNICombustibileTipo::ueAltro ? e : (pci > 0 ? e / pci : 0));
    }
    EXPECT_GT(quantita[0], 0);
    if (c.PCI > 0) {
        EXPECT_GT(quantita[1], 0);
    }
    const std::vector<TVoce> voci = Combustibili(*xml, Record(-1) + "riscaldamento/impianto/");
    ASSERT_EQ(voci.size(), c.Voci.size());
    for (size_t i = 0; i < voci.size(); ++i) {
        EXPECT_EQ(voci[i].Nome, c.Voci[i].first);
        EXPECT_EQ(voci[i].Unita, c.Voci[i].second);
    }
    if (voci.size() == 1) {
        EXPECT_NEAR(voci[0].Cmb, quantita[0] + quantita[1], 0.002);
    } else {
        EXPECT_NEAR(voci[0].Cmb, quantita[0], 0.001);
        EXPECT_NEAR(voci[1].Cmb, quantita[1], 0.001);
    }
    // The year is the sum of the months, up to the rounding of each.
    double mesi = 0;
    for (int m = 1; m <= 12; ++m)
        for (const TVoce &v : Combustibili(*xml, Record(m) + "riscaldamento/impianto/"))
            if (v.Nome == voci[0].Nome && v.Unita == voci[0].Unita) mesi += v.Cmb;
    EXPECT_NEAR(mesi, voci[0].Cmb, 0.012);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CombustibiliCompleti,
    ::testing::Values(
        // Natural gas of another heating value: one "metano" entry for both boilers.
        TCasoCombustibile{"Metano di rete", 1, 0, 10.0, {{"metano", "Nm³"}}},
        // Coke in kg and a fuel counted in kWh cannot share one quantity.
        TCasoCombustibile{"Coke", 7, 2, 8.0, {{"metano", "Nm³"}, {"altro", "kg"}}},
        TCasoCombustibile{"Altro", 0, 1, 12.0, {{"metano", "Nm³"}, {"altro", "kWh"}}},
        TCasoCombustibile{"Coke di cokeria", 7, 2, 8.0, {{"altro", "kWh"}, {"altro", "kg"}}, true},
        // No heating value: the entry, with nothing burnt.
        TCasoCombustibile{"Pellet", 6, 2, 0.0, {{"metano", "Nm³"}, {"biomasse", "kg"}}}),
    [](const ::testing::TestParamInfo<TCasoCombustibile> &i) {
        std::string n;
        for (const char *p = i.param.Nome; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
        return n;
    });

TEST_F(RisultatiCompleti, ACertificateWithoutFuelOrWithoutZonesIsRefused)
{
    struct TCaso {
        const char *Nome;
        std::function<void()> Guasta;
        const char *Messaggio;
    };
    const TCaso casi[] = {
        {"nessun combustibile",
         [this] {
             // The boiler's fuel is not in the engine: nothing is burnt for heating.
             Centrale()->GetGeneratori()->GetItem(0)->SetIDCombustibile(999999);
         },
         "Il formato XML completo richiede almeno un combustibile per l'impianto di riscaldamento"},
        {"raffrescamento senza generatori",
         [this] { Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 0"); },
         "Il formato XML completo richiede almeno un combustibile per l'impianto di raffrescamento"},
        {"nessuna zona", [this] { Certificato()->GetSubalterni()->Clear(); },
         "Il formato XML completo richiede almeno una zona termica nel certificato"},
    };
    for (const TCaso &c : casi) {
        SCOPED_TRACE(c.Nome);
        Calcola();
        c.Guasta();
        std::filesystem::remove(file);
        try {
            Esporta();
            ADD_FAILURE() << "not refused";
        } catch (const EWarning &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.Messaggio, 0), 0u) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(RisultatiCompleti, PeriodsReferencesAndIndices)
{
    Calcola();
    // Every zone heated from 15 October to 15 April.
    for (engine::TUNIZonaTermica *z : Zone()) {
        z->GetPeriodoRiscaldamento()->Clear();
        z->GetPeriodoRiscaldamento()->AddPeriodo(10, 15, 4, 15);
    }
    const auto xml = Esporta();
    EXPECT_EQ(Testo(*xml, kRisultati + "periodo/periodoRiscaldamento/inizio"), "15 10");
    EXPECT_EQ(Testo(*xml, kRisultati + "periodo/periodoRiscaldamento/fine"), "15 04");
    EXPECT_EQ(Figli(Nodi(*xml, kRisultati.substr(0, kRisultati.size() - 1))->GetItem(0)),
              (std::vector<std::string>{"periodo", "edificioRiferimentoCL", "edificioRiferimentoRM", "edificioReale"}));

    // The energy class on the 2015 scale, not the climatic zone.
    const auto c = Certificato();
    const auto e = doc->GetEngine();
    const std::string classe = GetClasseEnergetica(e->GetClassificazione(c, 0), e->GetEPglnren(c));
    ASSERT_FALSE(classe.empty());
    EXPECT_EQ(Testo(*xml, kRisultati + "edificioReale/indiciPrestazione/classe"), classe);
    // No heat pump: the seasonal factor is undefined.
    EXPECT_EQ(Testo(*xml, kRisultati + "edificioReale/risultatiGenerali/SPF"), "0");
    for (const char *r : {"edificioRiferimentoCL/", "edificioRiferimentoRM/", "edificioReale/indiciPrestazione/"})
        for (const char *g : {"EP/EP/EPt", "EP/EPr/EPt", "EP/EPnr/EPt"}) EXPECT_EQ(Testo(*xml, kRisultati + r + g), "0");
    for (const char *r : {"edificioRiferimentoCL/", "edificioRiferimentoRM/", "edificioReale/"})
        EXPECT_EQ(Testo(*xml, kRisultati + r + "emissioniCO2/CO2t"), "0");
    // The global index is the sum of its renewable and non-renewable parts.
    const std::string ep = kRisultati + "edificioReale/indiciPrestazione/EP/";
    EXPECT_NEAR(Numero(*xml, ep + "EP/EPgl"), Numero(*xml, ep + "EPr/EPgl") + Numero(*xml, ep + "EPnr/EPgl"), 0.00011);
    EXPECT_NEAR(Numero(*xml, ep + "EPnr/EPgl"), e->GetEPglnren(c), 0.00006);
    // The reference buildings come from their own calculations.
    const auto rif = doc->GetEngineRef()->GetCertificazioni()->FindByID(certificazione);
    ASSERT_TRUE(rif);
    EXPECT_NEAR(Numero(*xml, kRisultati + "edificioRiferimentoRM/Qh"), rif->GetQHnd()->Sum(), 0.006);
}

// The heat pump's seasonal factor: what it gives over what it takes in.
TEST_F(RisultatiCompleti, SeasonalFactorOfAHeatPump)
{
    PompaDiCaloreAriaAcqua();
    Calcola();
    const auto xml = Esporta();
    double out = 0, in = 0;
    const auto g = Centrale()->GetGeneratori()->GetItem(0);
    const auto link = Zona().GetCentraliTermiche()->GetItem(0);
    for (TUNIServizio s : {TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda})
        for (int m = 1; m <= 12; ++m) {
            out += g->GetQgnout()->GetServizio(s)->GetValue(m) * link->GetFattore(s, m);
            in += g->GetQgnin()->GetServizio(s)->GetValue(m) * link->GetFattore(s, m);
        }
    ASSERT_GT(in, 0);
    EXPECT_NEAR(Numero(*xml, kRisultati + "edificioReale/risultatiGenerali/SPF"), out / in, 0.006);
    EXPECT_GT(out / in, 1);
    // Electricity is listed in kWh.
    const std::vector<TVoce> voci = Combustibili(*xml, Record(-1) + "riscaldamento/impianto/");
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(voci[0].Nome, "energia elettrica");
    EXPECT_EQ(voci[0].Unita, "kWh");
}

// The renewable shares are those of the services' primary energy, as the
// technical report prints them, not the renewable heat over the output.
TEST_F(RisultatiCompleti, RenewableSharesOfTheServicesPrimaryEnergy)
{
    Calcola();
    constexpr TUNIServizio h = TUNIServizio::ueServizioRiscaldamento, w = TUNIServizio::ueServizioAcquaCalda;
    const auto cert = Certificato();
    for (const auto &s : {cert->GetQPren(), cert->GetQPnren()}) s->Clear();
    cert->GetQprenterh()->Clear();
    cert->GetQprenterw()->Clear();
    // A year of 3000 kWh for heating (1200 renewable), 1000 for hot water (800).
    for (int m = 1; m <= 12; ++m) {
        cert->GetQPren()->GetServizio(h)->SetValue(m, 100);
        cert->GetQPnren()->GetServizio(h)->SetValue(m, 150);
        cert->GetQPren()->GetServizio(w)->SetValue(m, 800.0 / 12);
        cert->GetQPnren()->GetServizio(w)->SetValue(m, 200.0 / 12);
        // Renewable heat the generators gave, a different figure.
        cert->GetQprenterh()->SetValue(m, 5);
        cert->GetQprenterw()->SetValue(m, 5);
    }
    const auto xml = Esporta();
    const std::string f = kRisultati + "edificioReale/percentualiFontiRinnovabili/";
    EXPECT_EQ(Testo(*xml, f + "riscaldamento"), "40");
    EXPECT_EQ(Testo(*xml, f + "acs"), "80");
    EXPECT_EQ(Testo(*xml, f + "raffrescamento"), "0") << "no cooling";
    EXPECT_EQ(Testo(*xml, f + "riscaldamentoACS"), "50");
    EXPECT_EQ(Testo(*xml, f + "riscaldamentoRaffrescamentoAcs"), "50");
    EXPECT_NEAR(Numero(*xml, f + "riscaldamentoRaffrescamentoAcs"), cert->GetQuotaFER(), 1e-9);
}

// The grid draw is what the electric generators and every service's
// auxiliaries ask for, less what the building's own production covered: a
// field that covers all the auxiliaries leaves nothing to draw, never less.
// The local production is the part of it the building used.
TEST_F(RisultatiCompleti, TheGridDrawIsTheDemandLessTheSelfConsumption)
{
    Calcola();
    constexpr TUNIServizio h = TUNIServizio::ueServizioRiscaldamento, w = TUNIServizio::ueServizioAcquaCalda,
                           v = TUNIServizio::ueServizioVentilazione;
    const struct {
        const char *Caso;
        double Qelin, AuxH, AuxW, AuxV, UsedH, UsedW, UsedV;  // a year, spread evenly over the months
        const char *Rete, *PL;
    } casi[] = {
        // The shipped house: a gas boiler, its pumps all covered by the panels.
        {"auxiliaries covered", 0, 36, 13.04, 0, 36, 13.04, 0, "0", "49.04"},
        {"a heat pump partly covered", 1200, 60, 0, 0, 300, 0, 0, "960", "300"},
        {"fans left to the grid", 0, 24, 0, 120, 24, 0, 0, "120", "24"},
    };
    const auto c = Certificato();
    for (const auto &k : casi) {
        for (const auto &s : {c->GetQelin(), c->GetQaux(), c->GetQelused()}) s->Clear();
        for (int m = 1; m <= 12; ++m) {
            c->GetQelin()->GetServizio(h)->SetValue(m, k.Qelin / 12);
            c->GetQaux()->GetServizio(h)->SetValue(m, k.AuxH / 12);
            c->GetQaux()->GetServizio(w)->SetValue(m, k.AuxW / 12);
            c->GetQaux()->GetServizio(v)->SetValue(m, k.AuxV / 12);
            c->GetQelused()->GetServizio(h)->SetValue(m, k.UsedH / 12);
            c->GetQelused()->GetServizio(w)->SetValue(m, k.UsedW / 12);
            c->GetQelused()->GetServizio(v)->SetValue(m, k.UsedV / 12);
        }
        const auto xml = Esporta();
        const std::string e = kRisultati + "edificioReale/energiaElettrica/";
        EXPECT_EQ(Testo(*xml, e + "Qelrete"), k.Rete) << k.Caso;
        EXPECT_EQ(Testo(*xml, e + "QelPL"), k.PL) << k.Caso;
    }
}

TEST_F(RisultatiCompleti, TheWholeFileValidatesAndAnInvalidOneIsNotWritten)
{
    Calcola();
    valida = true;
    Esporta();
    EXPECT_EQ(Xmllint(kSchemaCompleto), "");
    EXPECT_EQ(ValidaSezione("risultatiCalcolo"), "");
    // As information: what the later version of the schema says of the same file.
    const std::string v5 = Xmllint(kSchemaV5);
    std::printf("[ INFO     ] schema v5.0.0 on the file written for v2.0.0: %s\n",
                v5.empty() ? "valid" : v5.substr(0, 1500).c_str());

    // An invalid value: the export refuses with the schema's messages and writes nothing.
    std::filesystem::remove(file);
    Generali({{"CAP", "2010"}});
    try {
        Esporta();
        ADD_FAILURE() << "not refused";
    } catch (const EWarning &e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("Il file XML non rispetta lo schema del formato completo:\r", 0), 0u) << m;
        EXPECT_NE(m.find("CAP"), std::string::npos) << m;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace kelvo::certificates
