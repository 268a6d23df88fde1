// The complete national certificate XML written from the small test
// building: the frame and its failures, general data, rooms and their
// envelope, zones, adjacent spaces and the catalogues, each section checked
// against its declaration in the complete format's schema.
#include "EsportazioneCompletaProva.h"

namespace kelvo::certificates {
namespace {

using namespace prova;

TEST_F(EsportazioneCompleta, FrameCarriesTheStandardCertificateAndTheFormatHeader)
{
    Generali({{"MetodoCalcolo", 4}});
    Calcola();
    const auto xml = Esporta();
    const std::string testo = Leggi(file);
    EXPECT_EQ(testo.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << testo.substr(0, 80);
    const IXMLNodePtr root = xml->EnsureRoot();
    EXPECT_EQ(root->GetName(), "documento");
    EXPECT_EQ(ns, kNamespace);
    EXPECT_EQ(Figli(root), (std::vector<std::string>{"ape2015", "datiCalcolo"}));
    // Every plant description of the standard part is emptied.
    const IXMLNodeListPtr descrizioni = Nodi(*xml, "/documento/ape2015/datiImpianti/*/impianto/descrizioneImpianto");
    ASSERT_GT(descrizioni->GetCount(), 0);
    for (int i = 0; i < descrizioni->GetCount(); ++i) EXPECT_EQ(descrizioni->GetItem(i)->GetText(), "");
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/info/copyright"),
              "FORMATO XML APE2015 STANDARD NAZIONALE - COMPLETO");
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/info/versione"), "3.00");
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/info/dataVersione"), "2016-01-27");
    EXPECT_EQ(Figli(Nodi(*xml, "/documento/datiCalcolo")->GetItem(0)),
              (std::vector<std::string>{"info", "datiGenerali", "fabbricato", "impianti", "zone",
                                        "altriAmbientiConfinanti", "componenti", "risultatiCalcolo"}));
    // No number is ever written as text the schema refuses.
    EXPECT_EQ(testo.find("NAN"), std::string::npos);
    EXPECT_EQ(testo.find("INF"), std::string::npos);
}

TEST_F(EsportazioneCompleta, TheSectionsValidateAgainstTheirDeclarations)
{
    Generali({{"MetodoCalcolo", 4}, {"Regione", "3"}, {"CodiceISTAT", "015146"}, {"Civico", "3"}});
    const int materiale = Materiale("Laterizio", 0.4, 0, 1);
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, 1, ?, 25)",
           Variant::Array({Variant(Struttura("Parete esterna")), Variant(materiale)}));
    Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04");
    // The building has no cooling: a zone with cooling and a custom cooling
    // terminal would carry no terminal code, which the schema asks for.
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
    Calcola();
    Esporta();
    for (const char *sezione : {"info", "datiGenerali", "fabbricato", "zone", "altriAmbientiConfinanti", "componenti"})
        EXPECT_EQ(ValidaSezione(sezione), "") << sezione;
}

// A section writer that fails after the others have written.
class EsportazioneInterrotta : public TEsportazioneXMLCompleto {
public:
    void WriteComponenti(const IXMLNodePtr &) override
    {
        finestreAperte = QueryFinestre && QueryFinestre->Active();
        throw EDatabaseError("errore simulato");
    }
    bool finestreAperte = false;
};

TEST_F(EsportazioneCompleta, AFailureLeavesNoFileAndAnOlderFileAsItWas)
{
    Calcola();
    {
        EsportazioneInterrotta e;
        EXPECT_THROW(Esporta(e), EDatabaseError);
        EXPECT_TRUE(e.finestreAperte);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(e.QueryFinestre, nullptr);
        EXPECT_EQ(e.QueryStrutture, nullptr);
        EXPECT_EQ(e.XMLDocument, nullptr);
    }
    std::ofstream(file) << "vecchio";
    EsportazioneInterrotta e;
    EXPECT_THROW(Esporta(e), EDatabaseError);
    EXPECT_EQ(Leggi(file), "vecchio");
    // Nothing else is left beside it.
    int n = 0;
    for (const auto &f : std::filesystem::directory_iterator(dir))
        if (f.path().filename().string().find("completo.xml") != std::string::npos) ++n;
    EXPECT_EQ(n, 1);
}

TEST_F(EsportazioneCompleta, RefusedWithoutResultOrWithoutWindowsOrMaterials)
{
    {
        TEsportazioneXMLCompleto e;
        try {
            Esporta(e);
            ADD_FAILURE() << "exported without a calculation";
        } catch (const EWarning &w) {
            EXPECT_STREQ(w.what(), "Calcolo non ancora effettuato");
        }
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // A layer whose material is gone names the structure.
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, 1, 999999, 20)",
           Struttura("Copertura"));
    Calcola();
    try {
        Esporta();
        ADD_FAILURE() << "exported with a missing material";
    } catch (const EWarning &w) {
        EXPECT_NE(std::string(w.what()).find("Copertura"), std::string::npos) << w.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // The format requires at least one window type.
    Esegui("DELETE FROM Strutture_Strati");
    Esegui("DELETE FROM Stanze_Strutture_Serramenti");
    Calcola();
    try {
        Esporta();
        ADD_FAILURE() << "exported without windows";
    } catch (const EWarning &w) {
        EXPECT_STREQ(w.what(), "Il formato XML completo richiede almeno una chiusura trasparente");
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(EsportazioneCompleta, GeneralDataSiteAndFloors)
{
    Generali({{"Civico", ""}, {"Regione", "3"}});
    Calcola();
    const auto xml = Esporta();
    const std::string g = "/documento/datiCalcolo/datiGenerali/";
    EXPECT_EQ(Testo(*xml, g + "civico"), "snc");
    EXPECT_EQ(Testo(*xml, g + "regione"), "Lombardia");
    EXPECT_EQ(Testo(*xml, g + "comune"), "Milano");
    EXPECT_EQ(Testo(*xml, g + "gradiGiorno"), "2404");
    EXPECT_EQ(Testo(*xml, g + "altitudine"), "122");
    EXPECT_EQ(Testo(*xml, g + "dataTitoloAbilitativo"), "2016-01-01");
    EXPECT_EQ(Testo(*xml, g + "nPianiComplessivi"), "1");
    EXPECT_EQ(Testo(*xml, g + "nPianiFTRisc"), "1");
    EXPECT_EQ(Nodi(*xml, g + "temperatureMedieMensili/valore")->GetCount(), 12);
    EXPECT_EQ(Figli(Nodi(*xml, g + "Irradiazioni")->GetItem(0)),
              (std::vector<std::string>{"nord", "nordEst", "Est", "SudEst", "SudOvest", "Ovest", "NordOvest",
                                        "orizzontale"}));
    // January's horizontal irradiation is a positive number of the site.
    EXPECT_GT(std::stod(Testo(*xml, g + "Irradiazioni/orizzontale/valore")), 0);

}

TEST(XMLCompletoPiani, FloorsAboveTheGround)
{
    const struct {
        std::vector<double> quote;
        double terreno;
        int complessivi, fuoriTerra;
    } cases[] = {{{0, -3, 3}, -1, 3, 2}, {{-3}, 0, 1, 1}, {{0, 3, 6}, 0, 3, 3}, {{0, 0}, 0, 2, 1}, {{}, 0, 0, 0}};
    for (const auto &c : cases) {
        LayoutProva l(c.quote, c.terreno);
        int complessivi = -1, fuoriTerra = -1;
        NumeroPiani(l, complessivi, fuoriTerra);
        EXPECT_EQ(complessivi, c.complessivi) << c.quote.size();
        EXPECT_EQ(fuoriTerra, c.fuoriTerra) << c.quote.size();
    }
}

TEST_F(EsportazioneCompleta, TheEmiliaRomagnaMethodAddsSouthIrradiation)
{
    Generali({{"MetodoCalcolo", 3}});
    Calcola();
    const auto xml = Esporta();
    const std::vector<std::string> figli = Figli(Nodi(*xml, "/documento/datiCalcolo/datiGenerali/Irradiazioni")->GetItem(0));
    ASSERT_EQ(figli.size(), 9u);
    EXPECT_EQ(figli.back(), "Sud");
}

TEST_F(EsportazioneCompleta, RoomsAndTheirEnvelope)
{
    Calcola();
    const auto xml = Esporta();
    const std::string sub = "/documento/datiCalcolo/fabbricato/subEdificio/";
    const std::string l = sub + "listaLocali/locale/";
    EXPECT_EQ(Testo(*xml, sub + "identificativo/id"), std::to_string(subalterno));
    EXPECT_EQ(Testo(*xml, sub + "superficieNetta"), "100");
    EXPECT_EQ(Testo(*xml, sub + "volumeNetto"), "270");
    EXPECT_EQ(Testo(*xml, l + "identificativo/id"), std::to_string(locale));
    EXPECT_EQ(Testo(*xml, l + "identificativo/descrizione"), "Soggiorno");
    EXPECT_EQ(Testo(*xml, l + "altezzaNettaMedia"), "2.7");
    // No lamps: no lighting element.
    EXPECT_EQ(Nodi(*xml, l + "illuminazione")->GetCount(), 0);
    // The plant serves heating and hot water.
    EXPECT_EQ(Figli(Nodi(*xml, l + "zone")->GetItem(0)), (std::vector<std::string>{"zoneH", "zoneW"}));
    EXPECT_EQ(Testo(*xml, l + "zone/zoneH/idZonaH"), std::to_string(zona));

    const IXMLNodePtr trasmissione = Nodi(*xml, l + "trasmissione")->GetItem(0);
    EXPECT_EQ(Figli(trasmissione),
              (std::vector<std::string>{"confineEsterno", "confineAmbienteNonClimatizzato",
                                        "confineAmbienteClimatizzato", "confineTerreno", "confineInterno"}));
    // Outside air: the six surfaces, then the two windows.
    const std::vector<std::string> esterno = Figli(trasmissione->GetChild(0));
    EXPECT_EQ(esterno, (std::vector<std::string>{"superficieOpaca", "superficieOpaca", "superficieOpaca",
                                                 "superficieOpaca", "superficieOpaca", "superficieOpaca",
                                                 "superficieVetrata", "superficieVetrata"}));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(trasmissione->GetChild(i)->GetChildCount(), 0);
    // The flat roof faces no direction; the south wall and its windows face south.
    const IXMLNodeListPtr opache = Nodi(*xml, l + "trasmissione/confineEsterno/superficieOpaca");
    EXPECT_EQ(opache->GetItem(0)->FindChild("esposizione")->GetText(), "0");
    EXPECT_EQ(opache->GetItem(0)->FindChild("tipo")->GetText(), "0");
    EXPECT_EQ(opache->GetItem(4)->FindChild("esposizione"), nullptr);
    EXPECT_EQ(opache->GetItem(4)->FindChild("tipo")->GetText(), "2");
    EXPECT_EQ(opache->GetItem(5)->FindChild("tipo")->GetText(), "1");
    EXPECT_EQ(opache->GetItem(0)->FindChild("trasmittanza")->GetText(), "0.3");
    EXPECT_EQ(opache->GetItem(0)->FindChild("descrizione")->GetText(), "Parete esterna");
    EXPECT_EQ(Testo(*xml, l + "trasmissione/confineEsterno/superficieVetrata/esposizione"), "0");
    EXPECT_EQ(Testo(*xml, l + "trasmissione/confineEsterno/superficieVetrata/descrizione"), "Finestra 1");
    EXPECT_EQ(Testo(*xml, l + "trasmissione/confineEsterno/superficieVetrata/superficieDisperdente"), "2.25");
    EXPECT_EQ(Nodi(*xml, l + "trasmissione/confineEsterno/superficieVetrata/apportiSolari/valore")->GetCount(), 24);

    const std::string s = "/documento/datiCalcolo/fabbricato/altriDatiSintetici/";
    EXPECT_EQ(Testo(*xml, s + "tipologiaVentilazione"), "0");
    EXPECT_EQ(Testo(*xml, s + "superficieVetrataTotale"), "3.6");
}

TEST_F(EsportazioneCompleta, ARoomNamesOnlyTheServicesItsZoneIsLinkedFor)
{
    // A zone without hot water keeps only the heating of its plant link.
    Modifica(doc->Zone, zona, {{"ProduzioneACS", false}});
    Calcola();
    const auto xml = Esporta();
    const IXMLNodeListPtr zone = Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/zone");
    ASSERT_EQ(zone->GetCount(), 1);
    EXPECT_EQ(Figli(zone->GetItem(0)), std::vector<std::string>{"zoneH"});
    EXPECT_EQ(Nodi(*xml, "/documento/datiCalcolo/zone/zoneWater/zonaW")->GetCount(), 0);
}

TEST_F(EsportazioneCompleta, EveryComponentReferenceResolvesInTheCatalogues)
{
    Calcola();
    const auto xml = Esporta();
    std::set<std::string> stratigrafie, vetrate;
    const IXMLNodeListPtr s = Nodi(*xml, "/documento/datiCalcolo/componenti/listaStratigrafie/stratigrafia/identificativo/id");
    for (int i = 0; i < s->GetCount(); ++i) EXPECT_TRUE(stratigrafie.insert(s->GetItem(i)->GetText()).second);
    const IXMLNodeListPtr v = Nodi(*xml, "/documento/datiCalcolo/componenti/listaVetrate/vetrata/identificativo/id");
    for (int i = 0; i < v->GetCount(); ++i) EXPECT_TRUE(vetrate.insert(v->GetItem(i)->GetText()).second);
    // Three structures (the wall is used four times), one window type.
    EXPECT_EQ(stratigrafie.size(), 3u);
    EXPECT_EQ(vetrate.size(), 1u);
    const IXMLNodeListPtr rs = xml->SelectNodes(ns.empty() ? "//idComponenteStratigrafia" : "//ns:idComponenteStratigrafia");
    ASSERT_EQ(rs->GetCount(), 6);
    for (int i = 0; i < rs->GetCount(); ++i) EXPECT_TRUE(stratigrafie.count(rs->GetItem(i)->GetText())) << i;
    const IXMLNodeListPtr rv = xml->SelectNodes(ns.empty() ? "//idComponenteVetrata" : "//ns:idComponenteVetrata");
    ASSERT_EQ(rv->GetCount(), 2);
    for (int i = 0; i < rv->GetCount(); ++i) EXPECT_TRUE(vetrate.count(rv->GetItem(i)->GetText())) << i;
}

TEST_F(EsportazioneCompleta, StratigraphyAndGlazingCatalogues)
{
    const int parete = Struttura("Parete esterna");
    Esegui("UPDATE Strutture SET Rsi = 0.12345, Rse = 0.04321 WHERE ID = ?", parete);
    const struct {
        const char *Nome;
        double Lambda, Conduttanza;
        int Categoria;
        double Spessore;
    } strati[] = {{"Calcestruzzo", 2, 0, 1, 20}, {"Intercapedine", 0, 5, 1, 5}, {"Legno", 0.13, 0, 6, 13}};
    int posizione = 1;
    for (const auto &s : strati)
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, ?, ?, ?)",
               Variant::Array({Variant(parete), Variant(posizione++),
                               Variant(Materiale(s.Nome, s.Lambda, s.Conduttanza, s.Categoria)), Variant(s.Spessore)}));
    Esegui("UPDATE Finestre SET Psi = 0");
    Calcola();
    const auto xml = Esporta();
    const std::string base = "/documento/datiCalcolo/componenti/listaStratigrafie/stratigrafia";
    IXMLNodePtr stratigrafia;
    const IXMLNodeListPtr tutte = Nodi(*xml, base);
    for (int i = 0; i < tutte->GetCount(); ++i)
        if (tutte->GetItem(i)->GetChild("identificativo")->GetChild("id")->GetText() == std::to_string(parete))
            stratigrafia = tutte->GetItem(i);
    ASSERT_NE(stratigrafia, nullptr);
    EXPECT_EQ(stratigrafia->GetChild("identificativo")->GetChild("descrizione")->GetText(), "Parete esterna");
    const IXMLNodePtr lista = stratigrafia->GetChild("listaStrati");
    ASSERT_EQ(lista->GetChildCount(), 5);
    const auto campo = [&](int i, const char *n) { return lista->GetChild(i)->GetChild(n)->GetText(); };
    EXPECT_EQ(campo(0, "descrizione"), "Resistenza superficiale interna");
    EXPECT_EQ(campo(0, "resistenzaTermica"), "0.1235");
    EXPECT_EQ(campo(0, "conduttivitaTermica"), "8.1");
    const struct {
        int Indice;
        const char *Tipo, *Conduttivita, *Resistenza;
    } attesi[] = {{1, "0", "2", "0.1"}, {2, "1", "0.5", "0.2"}, {3, "2", "0.13", "1"}};
    for (const auto &a : attesi) {
        EXPECT_EQ(campo(a.Indice, "tipoStrato"), a.Tipo) << a.Indice;
        EXPECT_EQ(campo(a.Indice, "conduttivitaTermica"), a.Conduttivita) << a.Indice;
        EXPECT_EQ(campo(a.Indice, "resistenzaTermica"), a.Resistenza) << a.Indice;
    }
    EXPECT_EQ(campo(4, "descrizione"), "Resistenza superficiale esterna");
    EXPECT_EQ(campo(4, "resistenzaTermica"), "0.04");
    // The structure without layers has only its two surfaces.
    for (int i = 0; i < tutte->GetCount(); ++i) {
        if (tutte->GetItem(i) == stratigrafia) continue;
        EXPECT_EQ(tutte->GetItem(i)->GetChild("listaStrati")->GetChildCount(), 2);
    }

    const std::string v = "/documento/datiCalcolo/componenti/listaVetrate/vetrata/";
    EXPECT_EQ(Testo(*xml, v + "identificativo/descrizione"), "Finestra");
    EXPECT_EQ(Testo(*xml, v + "vetro/descrizione"), "Vetrocamera");
    EXPECT_EQ(Testo(*xml, v + "vetro/tipoVetro"), "1");
    EXPECT_EQ(Testo(*xml, v + "vetro/trasmittanzaDistanziatore"), "0.0001");
    EXPECT_EQ(Testo(*xml, v + "vetro/trasmittanzaVetro"), "1.1");
    EXPECT_EQ(Testo(*xml, v + "telaio/descrizione"), "Telaio finestra Finestra");
    EXPECT_EQ(Testo(*xml, v + "telaio/trasmittanza"), "1.8");
}

TEST_F(EsportazioneCompleta, ZonesAndAdjacentSpaces)
{
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1 WHERE ID = ?", zona);
    Calcola();
    // The document's cursors stay where they were.
    doc->Zone.Last();
    doc->Vetrate.First();
    const Variant zonaCorrente = doc->Zone.FieldByName("ID").Value();
    const Variant vetrataCorrente = doc->Vetrate.FieldByName("ID").Value();
    const auto xml = Esporta();
    EXPECT_EQ(doc->Zone.FieldByName("ID").Value().AsInteger(), zonaCorrente.AsInteger());
    EXPECT_EQ(doc->Vetrate.FieldByName("ID").Value().AsInteger(), vetrataCorrente.AsInteger());

    const std::string z = "/documento/datiCalcolo/zone/";
    EXPECT_EQ(Nodi(*xml, z + "zoneHeating/zonaH")->GetCount(), 1);
    EXPECT_EQ(Nodi(*xml, z + "zoneCooling/zonaC")->GetCount(), 0);
    EXPECT_EQ(Testo(*xml, z + "zoneHeating/zonaH/identificativo/id"), std::to_string(zona));
    EXPECT_EQ(Nodi(*xml, z + "zoneHeating/zonaH/risultati/involucro/valoriMensili/mese")->GetCount(), 12);
    // The heating need of the year is the sum of its months.
    const IXMLNodeListPtr mesi = Nodi(*xml, z + "zoneHeating/zonaH/risultati/involucro/valoriMensili/mese/fabbisogno");
    double somma = 0;
    for (int i = 0; i < mesi->GetCount(); ++i) somma += std::stod(mesi->GetItem(i)->GetText());
    const double anno = std::stod(Testo(*xml, z + "zoneHeating/zonaH/risultati/involucro/valoriAnnuali/fabbisogno"));
    EXPECT_GT(anno, 0);
    EXPECT_NEAR(somma, anno, 0.001);
    EXPECT_EQ(Nodi(*xml, z + "zoneVentilation/zonaV")->GetCount(), 1);
    EXPECT_EQ(Nodi(*xml, z + "zoneWater/zonaW")->GetCount(), 1);

    // The only zone is heated: a fictitious unheated space stands in.
    const std::string a = "/documento/datiCalcolo/altriAmbientiConfinanti/";
    EXPECT_EQ(Testo(*xml, a + "ambientiNonClimatizzati/ambiente/identificativo/id"), "-1");
    EXPECT_EQ(Testo(*xml, a + "ambientiNonClimatizzati/ambiente/identificativo/descrizione"),
              "Ambiente non climatizzato fittizio");
    EXPECT_EQ(Nodi(*xml, a + "ambientiNonClimatizzati/ambiente/valoriMensili/mese")->GetCount(), 12);
    EXPECT_EQ(Testo(*xml, a + "ambientiClimatizzati/ambiente/identificativo/id"), std::to_string(zona));
    EXPECT_EQ(Testo(*xml, a + "ambientiClimatizzati/ambiente/temperature/invernale"), "20");
}

}  // namespace
}  // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

// A second heated room with one outer wall, and an unheated cellar zone
// behind an inner wall of the living room.
class EsportazioneDueZone : public EsportazioneCompleta {
public:
    void Aggiungi()
    {
        const int pareti = NodoDiTipo(document::tree::kPareti);
        const int interna = Oggetto(doc->Strutture, "Parete interna", pareti, 50, 3,
                                    {{"Tipologia", 1}, {"Spessore", 10.0}, {"Dati_Produttore", true}, {"U", 0.8}});
        bagno = Oggetto(doc->Stanze, "Bagno", zona, document::tree::kStanzaRiscaldata, 2,
                        {{"ParentID", zona}, {"Area", 8.0}, {"Volume", 21.6}, {"Ti", 20.0}, {"Ricambi", 0.5}});
        Oggetto(doc->Stanze_Strutture, "Parete bagno", bagno, document::tree::kStanzaStruttura, 1,
                {{"ParentID", bagno}, {"StructID", Struttura("Parete esterna")}, {"Esposizione", 5},
                 {"AreaLorda", 10.0}, {"Area", 10.0}, {"Colore", 2}});
        cantina = Oggetto(doc->Zone, "Cantina", NodoDiTipo(document::tree::kZoneNonCalcolate),
                          document::tree::kZonaNonCalcolata, 1,
                          {{"Classificazione", 0}, {"Volume", 54.0}, {"Superficie", 20.0}, {"Riscaldata", false}});
        locale2 = Oggetto(doc->Stanze, "Locale cantina", cantina, document::tree::kStanzaNonRiscaldata, 1,
                          {{"ParentID", cantina}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 10.0}});
        Oggetto(doc->Stanze_Strutture, "Parete verso cantina", locale, document::tree::kStanzaStruttura, 7,
                {{"ParentID", locale}, {"StructID", interna}, {"RoomID", locale2}, {"Esposizione", 0},
                 {"AreaLorda", 12.0}, {"Area", 12.0}});
    }
    int bagno = 0, cantina = 0, locale2 = 0;
};

TEST_F(EsportazioneDueZone, EveryRoomOfEveryZoneEntersTheSummary)
{
    Calcola();
    auto xml = Esporta();
    const std::string s = "/documento/datiCalcolo/fabbricato/altriDatiSintetici/";
    const double prima = std::stod(Testo(*xml, s + "superficieOpacaTotale"));
    Aggiungi();
    Calcola();
    xml = Esporta();
    // The bathroom's outer wall and the wall towards the unheated cellar.
    EXPECT_NEAR(std::stod(Testo(*xml, s + "superficieOpacaTotale")), prima + 10 + 12, 0.011);
    const IXMLNodeListPtr locali = Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale");
    EXPECT_EQ(locali->GetCount(), 2);
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/superficieNetta"), "108");

    // The inner wall faces the unheated space, named by its room.
    const std::string c =
        "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/trasmissione/confineAmbienteNonClimatizzato/"
        "superficieOpaca/";
    EXPECT_EQ(Testo(*xml, c + "idAmbienteConfinante"), std::to_string(locale2));
    EXPECT_EQ(Testo(*xml, c + "tipo"), "0");
    EXPECT_EQ(Testo(*xml, c + "descrizione"), "Parete interna");
    const IXMLNodeListPtr cielo = Nodi(*xml, c + "extraFlusso/valore");
    ASSERT_EQ(cielo->GetCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cielo->GetItem(i)->GetText(), "0");
    EXPECT_EQ(Nodi(*xml, c + "apportiSolari/valore")->GetCount(), 12);

    // The cellar is a real unheated space: no fictitious one.
    const std::string a = "/documento/datiCalcolo/altriAmbientiConfinanti/ambientiNonClimatizzati/ambiente/";
    EXPECT_EQ(Nodi(*xml, a + "identificativo/id")->GetCount(), 1);
    EXPECT_EQ(Testo(*xml, a + "identificativo/id"), std::to_string(cantina));
    EXPECT_EQ(Testo(*xml, a + "identificativo/descrizione"), "Cantina");
    // The zones left out of the calculation make the engine's first
    // building, which has no heated zone: the fictitious neighbour stands in.
    const std::string k = "/documento/datiCalcolo/altriAmbientiConfinanti/ambientiClimatizzati/ambiente/";
    EXPECT_EQ(Testo(*xml, k + "identificativo/id"), "-2");
    EXPECT_EQ(Testo(*xml, k + "identificativo/descrizione"), "Ambiente adiacente fittizio");
    EXPECT_EQ(Testo(*xml, k + "temperature/estiva"), "26");
    EXPECT_EQ(Testo(*xml, k + "temperature/invernale"), "20");
    EXPECT_EQ(ValidaSezione("altriAmbientiConfinanti"), "");
    EXPECT_EQ(ValidaSezione("fabbricato"), "");
}

}  // namespace
}  // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

TEST_F(EsportazioneCompleta, PhotovoltaicPanelsOncePerPlantWithProducedUsedAndExported)
{
    {
        const auto xml = (Calcola(), Esporta());
        EXPECT_EQ(Nodi(*xml, "/documento/datiCalcolo/fabbricato/fotovoltaico")->GetCount(), 0);
    }
    const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica",
                           NodoDiTipo(document::tree::kCentraliElettriche), 115, 1, {});
    Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, 57, 1,
            {{"Tipologia", 1}, {"MetodoCalcolo", 0}, {"Potenza", 3.0}, {"AreaCaptante", 20.0}, {"solInclinazione", 30.0},
             {"solOrientamento", 0.0}, {"TipoCelle", 1}, {"TipoCalcoloPotenza", 2}, {"EfficienzaSistema", 0.75}});
    Modifica(doc->Zone, zona, {{"ID_FV", ce}});
    Modifica(doc->CentraliTermiche, centrale, {{"ID_FV", ce}});
    Calcola();
    const auto xml = Esporta();
    const std::string f = "/documento/datiCalcolo/fabbricato/fotovoltaico/";
    ASSERT_EQ(Nodi(*xml, f + "listaPannelli/pannelli")->GetCount(), 1);
    EXPECT_EQ(Testo(*xml, f + "listaPannelli/pannelli/inclinazionePannelli"), "30");
    EXPECT_EQ(Testo(*xml, f + "listaPannelli/pannelli/orientamentoPannelli"), "4");
    EXPECT_EQ(Nodi(*xml, f + "risultati/valoriMensili/mese")->GetCount(), 12);
    const double prodotta = std::stod(Testo(*xml, f + "risultati/valoriAnnuali/energiaProdotta"));
    const double esportata = std::stod(Testo(*xml, f + "risultati/valoriAnnuali/energiaEsportata"));
    double usata = 0;
    for (const char *s : {"energiaUtileL", "energiaUtileW", "energiaUtileC", "energiaUtileH", "energiaUtileV"})
        usata += std::stod(Testo(*xml, f + "risultati/valoriAnnuali/" + s));
    // (The small building's field yields nothing in this setup: the
    // identity is checked, the amounts are not.)
    EXPECT_NEAR(prodotta, usata + esportata, 0.001 * 6);
    EXPECT_EQ(ValidaSezione("fabbricato"), "");
}

TEST(XMLCompletoCodici, PanelOrientationFromTheStoredAzimuth)
{
    const struct {
        double gradi;
        int codice;
    } cases[] = {{0, 4}, {90, 6}, {-90, 2}, {180, 0}, {45, 5}, {-45, 3}, {135, 7}, {-135, 1}};
    for (const auto &c : cases) EXPECT_EQ(CodiceOrientamentoPannelli(c.gradi), c.codice) << c.gradi;
}

}  // namespace
}  // namespace kelvo::certificates
