// The additional data of the Emilia-Romagna register file on a small
// engine: climate in MJ/m2 a day, the envelope groups (partitions, exposure,
// roof windows), the generator records with the plant-less record, the plant
// summaries that preset the dialog, and the subtree against the schema.
#include "certificates/emiliaromagna/DatiAggiuntiviSACEEmiliaRomagna.h"
#include "certificates/emiliaromagna/CertificatoSACEEmiliaRomagna.h"
#include "certificates/MotoreProva.h"
#include "TestPaths.h"

#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/ValidazioneSchema.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/plants/PompaDiCalore.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelvo::certificates::emiliaromagna {
namespace {

using namespace kelvo::engine;
using enum TUNITipoStruttura;
using enum TUNIEsposizione;

// Has to be the same for the written certificate and for the schema it is checked against.
const std::string kNamespaceDati = "http://example.test/sace-dati";

std::string ValoreDati(const IXMLNodePtr &n, const std::string &nome)
{
    const IXMLNodePtr c = n ? n->FindChild(nome) : nullptr;
    return c ? c->GetText() : "<assente>";
}

// Keeps document order, so tests can address repeated elements by position. The name must match
// exactly, and a null parent gives an empty list.
std::vector<IXMLNodePtr> FigliDati(const IXMLNodePtr &n, const std::string &nome)
{
    std::vector<IXMLNodePtr> r;
    for (int i = 0; n && i < n->GetChildCount(); ++i)
        if (n->GetChild(i)->GetName() == nome) r.push_back(n->GetChild(i));
    return r;
}

struct DatiProva : prova::MotoreProva {
    // One heated zone and one unheated zone in the same unit. The room's net volume of 270 differs
    // from the gross 300 on purpose, so a test can tell which of the two was written.
    DatiProva()
    {
        certificazione->SetSuperficieUtile(100);
        certificazione->SetVolumeLordo(300);
        certificazione->SetSuperficieDisperdente(200);
        sub = Subalterno(11);
        zona = Zona(sub, 21);
        zona->SetCalcolata(true);
        locale = zona->GetLocali()->Add();
        locale->SetID(31);
        locale->SetArea(100);
        locale->SetVolume(270);
        // An unheated zone of the same unit: the garage.
        garage = Zona(sub, 22);
        garage->SetRiscaldata(false);
        localeGarage = garage->GetLocali()->Add();
        localeGarage->SetID(32);
    }
    IUNIStrutturaPtr Struttura(int32_t ID, TUNITipoStruttura Tipo, double U)
    {
        IUNIStrutturaPtr s = engine->GetStrutture()->Add();
        s->SetID(ID);
        s->SetTipo(Tipo);
        s->SetU(U);
        s->SetEmissivita(0.9);
        return s;
    }
    // Places a structure on a room. The neighbour is optional: without one the surface has no
    // adjacent room and is described by its exposure alone.
    IUNILocaleStrutturaPtr Superficie(const IUNILocalePtr &L, const IUNIStrutturaPtr &S, double Area,
                                      TUNIEsposizione Esposizione, const IUNILocalePtr &Adiacente = nullptr)
    {
        IUNILocaleStrutturaPtr e = L->GetStrutture()->Add();
        // Counts up from 100 so that surfaces never share an ID within a fixture. Surfaces get
        // their own numbers even when they use the same structure.
        e->SetID(++ultima);
        e->SetStruttura(S);
        // Copies the transmittance as it is now, so a later change to the structure would not
        // reach this surface by this route.
        e->SetU(S->GetU());
        e->SetAreaLorda(Area);
        e->SetEsposizione(Esposizione);
        if (Adiacente) e->SetLocaleAdiacente(Adiacente);
        // Runs last, once the area, exposure and neighbour are in place. The cast relies on the
        // collection handing out TUNILocaleStruttura objects; with another type it would give null
        // and the call would fail.
        std::dynamic_pointer_cast<TUNILocaleStruttura>(e)->Calcola();
        return e;
    }
    // Writes the subtree straight under a root of its own, without a certificate around it, so
    // tests read the elements directly. The document stays in the fixture to keep the returned
    // node usable, and another call replaces it.
    IXMLNodePtr Scrivi()
    {
        doc = std::make_unique<TXMLDocument>();
        doc->RootName = "DatiAggiuntivi";
        TContestoDatiAggiuntiviER x;
        x.Engine = engine;
        // Made-up node names that contain the ID, so a test can see which node was asked for.
        x.NomeNodo = [](int ID) { return "Nodo " + std::to_string(ID); };
        WriteDatiAggiuntivi(x, certificazione, doc->EnsureRoot());
        return doc->EnsureRoot();
    }
    IUNISubalternoPtr sub;
    std::shared_ptr<TUNIZonaTermica> zona, garage;
    IUNILocalePtr locale, localeGarage;
    int32_t ultima = 100;
    std::unique_ptr<TXMLDocument> doc;
};

TEST(DatiAggiuntiviSACE, ClimaESenzaImpianti)
{
    DatiProva p;
    for (int m = 1; m <= 12; ++m) {
        // A mean of 100 W/m2 over 86,400 seconds is 8.64 MJ/m2 a day, written as 8.6 with one
        // decimal. The temperature 5.04 rounds to 5.0 and loses its trailing zero.
        p.engine->GetIsolS()->SetValue(m, 100);
        p.engine->GetTe()->SetValue(m, 5.04);
    }
    const IXMLNodePtr r = p.Scrivi();
    const auto clima = FigliDati(r, "DatiClimatici");
    ASSERT_EQ(clima.size(), 12u);
    EXPECT_EQ(ValoreDati(clima[0], "IrradianzaSud"), "8.6");
    EXPECT_EQ(ValoreDati(clima[0], "TemperaturaExt"), "5");
    EXPECT_EQ(ValoreDati(clima[11], "Mese"), "12");
    const auto generatori = FigliDati(r, "DatiUtilizzoEdificio");
    // Without a plant the list is not empty: one record stands in, and its single child is the
    // description. The child count makes sure that no invented codes go with it.
    ASSERT_EQ(generatori.size(), 1u);
    EXPECT_EQ(generatori[0]->GetChildCount(), 1);
    EXPECT_EQ(ValoreDati(generatori[0], "DescrizioneCentraleTermica"), "Impianto non presente");
    EXPECT_EQ(ValoreDati(r, "IDPosizioneEdificio"), "2");
    // The net volume of the room, 270, and not the gross 300 of the certification.
    EXPECT_EQ(ValoreDati(r, "VolumeNettoRiscaldato"), "270");
    // Both zones are listed, the unheated garage included.
    EXPECT_EQ(FigliDati(r, "DatiZona").size(), 2u);
    EXPECT_EQ(ValoreDati(FigliDati(r, "DatiZona")[0], "DescrizioneZona"), "Nodo 21");
}

TEST(DatiAggiuntiviSACE, ComponentiOpachiEFinestrati)
{
    DatiProva p;
    // The three structures cover an outside wall, a partition and a roof. Their transmittances
    // differ, so they cannot merge with each other.
    const IUNIStrutturaPtr parete = p.Struttura(101, uetsPareteEsterna, 0.3);
    const IUNIStrutturaPtr interna = p.Struttura(104, uetsPareteInterna, 0.5);
    const IUNIStrutturaPtr tetto = p.Struttura(107, uetsSoffittoEsterno, 0.25);
    // Two surfaces of 10 and 6 share structure and exposure, and the third differs in exposure
    // alone. This shows what makes a group and what splits it.
    p.Superficie(p.locale, parete, 10, ueSud);
    p.Superficie(p.locale, parete, 6, ueSud);
    p.Superficie(p.locale, parete, 8, ueNord);
    // A second room in the heated zone, needed as the warm neighbour of the first partition.
    IUNILocalePtr altro = p.zona->GetLocali()->Add();
    altro->SetID(33);
    p.Superficie(p.locale, interna, 9, ueOrizzontale, altro);          // towards a heated room: none
    p.Superficie(p.locale, interna, 12, ueOrizzontale, p.localeGarage);  // towards the garage
    IUNILocaleStrutturaPtr copertura = p.Superficie(p.locale, tetto, 50, ueOrizzontale);
    // The window has the type of an outside ceiling and hangs on the roof surface, which is what
    // makes it a roof window.
    IUNIFinestraPtr lucernario = p.engine->GetFinestre()->Add();
    lucernario->SetID(201);
    lucernario->SetTipo(uetsSoffittoEsterno);
    IUNIStrutturaFinestraPtr f = copertura->GetFinestre()->Add();
    f->SetFinestra(lucernario);

    const auto opachi = GetStruttureOpache(p.certificazione);
    // Five surfaces that count become four groups: the south wall with 10 + 6 = 16, the north
    // wall, the partition towards the garage and the roof. The partition of 9 between heated rooms
    // would have made the garage group larger, but not added a fifth. Groups follow the order in
    // which they are first met.
    ASSERT_EQ(opachi.size(), 4u);
    EXPECT_EQ(opachi[0].IDStruttura, 101);
    EXPECT_NEAR(opachi[0].Area, 16, 1e-9);  // same type, U and exposure: one group
    EXPECT_EQ(opachi[1].IDStruttura, 101);   // the north side is another
    EXPECT_EQ(opachi[2].IDStruttura, 104);
    EXPECT_EQ(opachi[3].Giacitura, "Orizzontale");

    const IXMLNodePtr r = p.Scrivi();
    const auto comp = FigliDati(r, "ComponenteOpaco");
    ASSERT_EQ(comp.size(), 4u);
    // The written elements keep the order of the groups, so position 0 is the south wall, 1 the
    // north wall, 2 the partition and 3 the roof.
    EXPECT_EQ(ValoreDati(comp[0], "IDOrientamento"), "1");
    EXPECT_EQ(ValoreDati(comp[1], "IDOrientamento"), "3");
    EXPECT_EQ(ValoreDati(comp[0], "IDDispersioneTermica"), "1");
    EXPECT_EQ(ValoreDati(comp[2], "DescrizioneComponente"), "Parete/Porta interna");
    // Code 2 marks loss towards the unheated garage, where the outside wall has 1. A partition
    // gets no sun, so its absorption element is left out.
    EXPECT_EQ(ValoreDati(comp[2], "IDDispersioneTermica"), "2");
    EXPECT_EQ(ValoreDati(comp[2], "IDFattoreAssorbimento"), "<assente>");
    EXPECT_EQ(ValoreDati(comp[3], "IDOrientamento"), "9");
    EXPECT_EQ(ValoreDati(comp[3], "IDTipoOrientamento"), "2");
    const auto vetri = FigliDati(r, "ComponenteTrasparente");
    ASSERT_EQ(vetri.size(), 1u);
    EXPECT_EQ(ValoreDati(vetri[0], "DescrizioneComponente"), "Vetrata orizzontale");
    EXPECT_EQ(ValoreDati(vetri[0], "IDOrientamento"), "9");
    // A horizontal window has a type code of its own, 4, while the roof around it has 2. Both
    // share orientation 9.
    EXPECT_EQ(ValoreDati(vetri[0], "IDTipoOrientamento"), "4");

    // The subtree inside a certificate checks against the schema.
    TDatiSaceER d;
    d.Engine = p.engine;
    // The certification must be set here, because BuildSaceXML refuses to write without one.
    d.Riepilogo.Certificazione = p.certificazione;
    d.NamespaceURI = kNamespaceDati;
    d.ClasseEnergeticaID = [](const std::string &, bool) { return 0; };
    d.SezioneID = [](const std::string &, int) { return 0; };
    // Turns on the additional data within the certificate. The look-ups above answer 0 throughout,
    // which the schema accepts.
    d.DatiAggiuntivi = true;
    const auto certificato = BuildSaceXML(d);
    std::ostringstream o;
    certificato->SaveToStream(o);
    const TSchemaSACEER schema(std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-certificati.xsd", kNamespaceDati);
    EXPECT_EQ(ErroriSchema(o.str(), schema.File()), std::vector<std::string>());
}

TEST(DatiAggiuntiviSACE, RiepiloghiDegliImpianti)
{
    using enum TUNIServizio;
    struct Caso {
        const char *classe;
        TUNIServizio servizio;
        // The services the generator provides are kept apart from the service asked about, since
        // the code can depend on both.
        TUNIServizi servizi;
        int codice;
    };
    // The same heat pump has three codes: 5 for heating, 14 for hot water alone and 18 for hot
    // water when it also heats. District heating is asked about cooling although it serves just
    // heating, and answers 10. A combustion generator gives 1 for either service.
    const Caso casi[] = {
        {"GeneratoreCombustione", ueServizioRiscaldamento, {ueServizioRiscaldamento}, 1},
        {"PompaDiCalore", ueServizioRiscaldamento, {ueServizioRiscaldamento}, 5},
        {"PompaDiCalore", ueServizioAcquaCalda, {ueServizioAcquaCalda}, 14},
        {"PompaDiCalore", ueServizioAcquaCalda, {ueServizioRiscaldamento, ueServizioAcquaCalda}, 18},
        {"Teleriscaldamento", ueServizioRiscaldamento, {ueServizioRiscaldamento}, 7},
        {"Teleriscaldamento", ueServizioRaffrescamento, {ueServizioRiscaldamento}, 10},
        {"GeneratoreBiomasse", ueServizioAcquaCalda, {ueServizioAcquaCalda}, 15},
        {"GeneratoreCombustione", ueServizioAcquaCalda, {ueServizioAcquaCalda}, 1},
    };
    for (const Caso &c : casi) {
        DatiProva p;
        auto centrale = p.Centrale(7);
        auto g = p.Generatore(centrale, c.classe, 8, c.servizi, 0);
        EXPECT_EQ(GetCodiceSistemaGenerazione(*g, c.servizio), c.codice) << c.classe << " " << int(c.servizio);
    }
    // One heat pump for heating and hot water: combined, COP, and its generator record.
    DatiProva p;
    auto centrale = p.Centrale(7);
    auto g = p.Generatore(centrale, "PompaDiCalore", 8, {ueServizioRiscaldamento, ueServizioAcquaCalda}, 0);
    // One cell at the air-to-water rating point.
    auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g);
    pdc->SetTipo(TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAcqua);
    // The grid needs a value on both axes before its cell can be used. With one source
    // temperature, 7, and one sink temperature, 35, cell (0, 0) is the whole table.
    pdc->GetData()->GetTf()->Add(7);
    pdc->GetData()->GetTc()->Add(35);
    pdc->GetData()->GetCella(0, 0)->SetPn(8);
    pdc->GetData()->GetCella(0, 0)->SetCOP(3.456);
    p.Collega(p.zona, centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda});
    // One generator covers both services for the zone, which is what counts as combined.
    EXPECT_TRUE(HasGenerazioneCombinata(p.certificazione));
    EXPECT_TRUE(IsCOP(p.certificazione, 3));
    const IXMLNodePtr r = p.Scrivi();
    // The COP keeps three decimals. It takes the place of the heating efficiency, which must then
    // be absent: the two are alternatives.
    EXPECT_EQ(ValoreDati(r, "CopGlobale"), "3.456");
    EXPECT_EQ(ValoreDati(r, "RendimentoImpiantoRiscaldamento"), "<assente>");
    const auto gen = FigliDati(r, "DatiUtilizzoEdificio");
    ASSERT_EQ(gen.size(), 1u);
    EXPECT_EQ(ValoreDati(gen[0], "TipoGenerazione"), "1");
    // The combined plant is recorded under its heating code, 5, and not under the 18 it would have
    // for hot water.
    EXPECT_EQ(ValoreDati(gen[0], "IDSistemaGenerazione"), "5");
    EXPECT_EQ(ValoreDati(gen[0], "DescrizioneCentraleTermica"),
              "Impianto termico per il riscaldamento e la produzione di ACS");
    // One link between zone and plant. The garage has none and adds no record.
    EXPECT_EQ(FigliDati(r, "DatiMappaSistemaEdificio").size(), 1u);
    // A boiler that delivers heat makes the mean an efficiency.
    auto caldaia = p.Generatore(centrale, "GeneratoreCombustione", 9, {ueServizioRiscaldamento}, 0);
    // Gives the boiler monthly heat, so that it carries weight in the mean beside the heat pump.
    prova::Mensile(caldaia->GetQgnout()->GetServizio(ueServizioRiscaldamento), 10);
    EXPECT_FALSE(IsCOP(p.certificazione, 1));
    EXPECT_EQ(GetCodiceTipoOrientamento(uetsPavimentoEsterno, 0), 3);
    EXPECT_EQ(GetCodiceTipoOrientamento(uetsPareteEsterna, 3), 1);
    EXPECT_EQ(GetCodiceOrientamentoER(ueSudOvest), 7);
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
