// The complete national certificate XML written from the small test
// building: the frame and its failures, general data, rooms and their
// envelope, zones, adjacent spaces and the catalogues, each section checked
// against its declaration in the complete format's schema.
#include "EsportazioneCompletaProva.h"
#include "editor/CreaZona.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "lib/util/DateTime.h"

#include <algorithm>
#include <cmath>

namespace kelvo::certificates {
namespace {

using namespace prova;
using editor::testing::Campi;

TEST_F(EsportazioneCompleta, FrameCarriesTheStandardCertificateAndTheFormatHeader)
{
    // Settings are changed before Calcola, so that the calculation and the export see the same
    // method.
    Generali({{"MetodoCalcolo", 4}});
    Calcola();
    const auto xml = Esporta();
    const std::string testo = Leggi(file);
    // Finding the declaration at position 0 means that nothing precedes it, not even a byte order
    // mark.
    EXPECT_EQ(testo.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << testo.substr(0, 80);
    const IXMLNodePtr root = xml->EnsureRoot();
    EXPECT_EQ(root->GetName(), "documento");
    // If the namespace were missing, P would quietly use plain paths and the checks below could
    // still pass, so it is compared on its own.
    EXPECT_EQ(ns, kNamespace);
    EXPECT_EQ(Figli(root), (std::vector<std::string>{"ape2015", "datiCalcolo"}));
    // Every plant description of the standard part is emptied.
    const IXMLNodeListPtr descrizioni = Nodi(*xml, "/documento/ape2015/datiImpianti/*/impianto/descrizioneImpianto");
    // Without at least one description the loop below would check nothing and pass.
    ASSERT_GT(descrizioni->GetCount(), 0);
    for (int i = 0; i < descrizioni->GetCount(); ++i) EXPECT_EQ(descrizioni->GetItem(i)->GetText(), "");
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/info/copyright"),
              "FORMATO XML APE2015 STANDARD NAZIONALE - COMPLETO");
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/info/versione"), "3.00");
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/info/dataVersione"), "2016-01-27");
    // The eight sections are compared as a whole list, so a missing, extra or misplaced one fails
    // here.
    EXPECT_EQ(Figli(Nodi(*xml, "/documento/datiCalcolo")->GetItem(0)),
              (std::vector<std::string>{"info", "datiGenerali", "fabbricato", "impianti", "zone",
                                        "altriAmbientiConfinanti", "componenti", "risultatiCalcolo"}));
    // No number is ever written as text the schema refuses.
    EXPECT_EQ(testo.find("NAN"), std::string::npos);
    // The search is case-sensitive: the element named info does not count as INF.
    EXPECT_EQ(testo.find("INF"), std::string::npos);
}

TEST_F(EsportazioneCompleta, TheSectionsValidateAgainstTheirDeclarations)
{
    Generali({{"MetodoCalcolo", 4}, {"Regione", "3"}, {"CodiceISTAT", "015146"}, {"Civico", "3"}});
    // The outer wall gets a real layer, so the layer declarations are checked with data and not
    // just with the two surface resistances.
    const int materiale = Materiale("Laterizio", 0.4, 0, 1);
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, 1, ?, 25)",
           Variant::Array({Variant(Struttura("Parete esterna")), Variant(materiale)}));
    // There is no WHERE clause: all the structures get the same inner and outer surface
    // resistances.
    Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04");
    // The building has no cooling: a zone with cooling and a custom cooling
    // terminal would carry no terminal code, which the schema asks for.
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
    Calcola();
    // The document read back is not needed here; ValidaSezione works on the file that the export
    // leaves on disk.
    Esporta();
    // Each section is checked on its own, so a failure names the section at fault in the message.
    // The sections impianti and risultatiCalcolo are not in this list.
    for (const char *sezione : {"info", "datiGenerali", "fabbricato", "zone", "altriAmbientiConfinanti", "componenti"})
        EXPECT_EQ(ValidaSezione(sezione), "") << sezione;
}

// A section writer that fails after the others have written.
class EsportazioneInterrotta : public TEsportazioneXMLCompleto {
public:
    // Replaces the writer of the componenti section. It notes whether the window query is open at
    // that moment and then throws, which puts the failure in the middle of an export with
    // resources in use.
    void WriteComponenti(const IXMLNodePtr &) override
    {
        finestreAperte = QueryFinestre && QueryFinestre->Active();
        throw EDatabaseError("errore simulato");
    }
    // Set just before the exception, it proves that the query found null afterwards had really
    // been opened and then released.
    bool finestreAperte = false;
};

TEST_F(EsportazioneCompleta, AFailureLeavesNoFileAndAnOlderFileAsItWas)
{
    Calcola();
    {
        // The exporter is created here and not inside Esporta, so its members can still be
        // examined after the exception.
        EsportazioneInterrotta e;
        EXPECT_THROW(Esporta(e), EDatabaseError);
        EXPECT_TRUE(e.finestreAperte);
        EXPECT_FALSE(std::filesystem::exists(file));
        // Execute has to let go of the queries and the document on the way out of an exception
        // too, not just at the end of a normal run.
        EXPECT_EQ(e.QueryFinestre, nullptr);
        EXPECT_EQ(e.QueryStrutture, nullptr);
        EXPECT_EQ(e.XMLDocument, nullptr);
    }
    // The temporary stream closes at once, so the old content is on disk before the second
    // attempt.
    std::ofstream(file) << "vecchio";
    EsportazioneInterrotta e;
    EXPECT_THROW(Esporta(e), EDatabaseError);
    // The old content survives only if the target is left alone until the sections have been
    // written.
    EXPECT_EQ(Leggi(file), "vecchio");
    // Nothing else is left beside it.
    int n = 0;
    // The count takes in every name containing "completo.xml", so a leftover such as
    // "completo.xml.tmp" would make it 2.
    for (const auto &f : std::filesystem::directory_iterator(dir))
        if (f.path().filename().string().find("completo.xml") != std::string::npos) ++n;
    EXPECT_EQ(n, 1);
}

TEST_F(EsportazioneCompleta, RefusedWithoutResultOrWithoutWindowsOrMaterials)
{
    {
        // Calcola has not been called yet in this test, and that is the condition under test.
        TEsportazioneXMLCompleto e;
        try {
            Esporta(e);
            // Reaching this line means that no exception came; without it a missing refusal would
            // pass unnoticed.
            ADD_FAILURE() << "exported without a calculation";
        } catch (const EWarning &w) {
            EXPECT_STREQ(w.what(), "Calcolo non ancora effettuato");
        }
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // A layer whose material is gone names the structure.
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, 1, 999999, 20)",
           Struttura("Copertura"));
    // With a result in place the export gets past the first refusal, so the warning caught next
    // can only concern the data.
    Calcola();
    try {
        Esporta();
        ADD_FAILURE() << "exported with a missing material";
    } catch (const EWarning &w) {
        // Only the name of the structure is looked for, so the rest of the wording can change
        // without breaking the test.
        EXPECT_NE(std::string(w.what()).find("Copertura"), std::string::npos) << w.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // The format requires at least one window type.
    Esegui("DELETE FROM Strutture_Strati");
    Esegui("DELETE FROM Stanze_Strutture_Serramenti");
    // The layers are deleted together with the windows: the layer with the missing material would
    // otherwise cause its own refusal before the one about windows could be seen.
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
    // An empty house number and a region code are the two inputs that the export has to turn into
    // something else: "snc" and the region's name.
    Generali({{"Civico", ""}, {"Regione", "3"}});
    Calcola();
    const auto xml = Esporta();
    const std::string g = "/documento/datiCalcolo/datiGenerali/";
    EXPECT_EQ(Testo(*xml, g + "civico"), "snc");
    // The code 3 is looked up in the Regioni table that SetUp fills.
    EXPECT_EQ(Testo(*xml, g + "regione"), "Lombardia");
    EXPECT_EQ(Testo(*xml, g + "comune"), "Milano");
    EXPECT_EQ(Testo(*xml, g + "gradiGiorno"), "2404");
    EXPECT_EQ(Testo(*xml, g + "altitudine"), "122");
    // No permit typed, none sent (the rules' date is no permit).
    EXPECT_EQ(Testo(*xml, g + "dataTitoloAbilitativo"), "<none>");
    EXPECT_EQ(Testo(*xml, g + "nPianiComplessivi"), "1");
    EXPECT_EQ(Testo(*xml, g + "nPianiFTRisc"), "1");
    // One value for each month of the year.
    EXPECT_EQ(Nodi(*xml, g + "temperatureMedieMensili/valore")->GetCount(), 12);
    // Only the permit date changes and there is no new calculation, so the date is taken from the
    // stored data at export time.
    Generali({{"DataConcessione", Variant::FromDateTime(EncodeDate(2015, 11, 20))}});
    EXPECT_EQ(Testo(*Esporta(), g + "dataTitoloAbilitativo"), "2015-11-20");
    // xml is still the first export. Its directions stop at eight here, while the Emilia-Romagna
    // method adds a ninth.
    EXPECT_EQ(Figli(Nodi(*xml, g + "Irradiazioni")->GetItem(0)),
              (std::vector<std::string>{"nord", "nordEst", "Est", "SudEst", "SudOvest", "Ovest", "NordOvest",
                                        "orizzontale"}));
    // January's horizontal irradiation is a positive number of the site.
    EXPECT_GT(std::stod(Testo(*xml, g + "Irradiazioni/orizzontale/valore")), 0);

}

TEST_F(EsportazioneCompleta, TheStoreysAreTheFloorsOfTheRoomsOrTheCheckAsks)
{
    // A second room of the unit, to stand on another floor.
    const int camera = Oggetto(doc->Stanze, "Camera", zona, document::tree::kStanzaRiscaldata, 2,
                               {{"ParentID", zona}, {"Area", 10.0}, {"Volume", 27.0}, {"Ti", 20.0}, {"Ricambi", 0.5}});
    Calcola();
    const std::string g = "/documento/datiCalcolo/datiGenerali/";
    // The total counts distinct floors and the second number those from 0 upwards. Floors -1 and 0
    // give 2 and 1, while 3 and 3 are one floor and give 1 and 1.
    const struct {
        int soggiorno, camera;
        const char *complessivi, *fuoriTerra;
    } casi[] = {{0, 0, "1", "1"}, {0, 1, "2", "2"}, {-1, 0, "2", "1"}, {3, 3, "1", "1"}};
    // The calculation was run once, before the loop. The storeys follow the stored floors at each
    // export, so no new calculation is needed.
    for (const auto &c : casi) {
        Esegui("UPDATE Stanze SET Piano = ? WHERE ID = ?", Variant::Array({Variant(c.soggiorno), Variant(locale)}));
        Esegui("UPDATE Stanze SET Piano = ? WHERE ID = ?", Variant::Array({Variant(c.camera), Variant(camera)}));
        const auto xml = Esporta();
        EXPECT_EQ(Testo(*xml, g + "nPianiComplessivi"), c.complessivi) << c.soggiorno << " " << c.camera;
        EXPECT_EQ(Testo(*xml, g + "nPianiFTRisc"), c.fuoriTerra) << c.soggiorno << " " << c.camera;
    }
    // A room whose floor no one typed leaves the storeys unknown: no file,
    // and the certificate's check of the complete file asks for it.
    const std::string chiede = "Numero di piani dell'edificio: indicare il \"Piano di riferimento\" del locale "
                               "Camera (pulsante \"Dati calcolo estivo\" della pagina del locale, visibile "
                               "scegliendo i \"Carichi estivi\" nel metodo di calcolo)";
    // The living room keeps floor 3 from the last case, so the message has to name the other room,
    // Camera.
    Esegui("UPDATE Stanze SET Piano = NULL WHERE ID = ?", camera);
    // The exports in the loop left a file behind, which would make the check for absence below
    // fail.
    std::filesystem::remove(file);
    try {
        Esporta();
        ADD_FAILURE() << "exported without the storeys";
    } catch (const EWarning &w) {
        // The whole text is compared, because the certificate's own check further down must give
        // the same sentence.
        EXPECT_EQ(std::string(w.what()), chiede);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    bool continua = true;
    // Esporta creates the certificate before Execute runs, so the one from the refused export is
    // there to be asked.
    const std::vector<std::string> completo = attestato->MissingData(true, continua);
    EXPECT_NE(std::find(completo.begin(), completo.end(), chiede), completo.end());
    // With false the check concerns the standard file, which does not need the storeys and must
    // not ask for them.
    const std::vector<std::string> standard = attestato->MissingData(false, continua);
    EXPECT_EQ(std::find(standard.begin(), standard.end(), chiede), standard.end());
}

TEST(XMLCompletoPiani, FloorsAboveTheGround)
{
    // With the ground at -1, the levels 0 and 3 are above it and -3 is not: 3 floors, 2 above
    // ground. A single floor at -3 under a ground at 0 still gives 1, and two floors at the same
    // level give 2 in all but 1 above ground. No floors give 0 and 0.
    const struct {
        std::vector<double> quote;
        double terreno;
        int complessivi, fuoriTerra;
    } cases[] = {{{0, -3, 3}, -1, 3, 2}, {{-3}, 0, 1, 1}, {{0, 3, 6}, 0, 3, 3}, {{0, 0}, 0, 2, 1}, {{}, 0, 0, 0}};
    for (const auto &c : cases) {
        LayoutProva l(c.quote, c.terreno);
        // Starting from -1 shows that the function sets both results, also for the empty layout
        // where 0 is expected.
        int complessivi = -1, fuoriTerra = -1;
        NumeroPiani(l, complessivi, fuoriTerra);
        EXPECT_EQ(complessivi, c.complessivi) << c.quote.size();
        EXPECT_EQ(fuoriTerra, c.fuoriTerra) << c.quote.size();
    }
}

TEST_F(EsportazioneCompleta, TheEmiliaRomagnaMethodAddsSouthIrradiation)
{
    // The same method value is used by the other Emilia-Romagna tests below.
    Generali({{"MetodoCalcolo", 3}});
    Calcola();
    const auto xml = Esporta();
    const std::vector<std::string> figli = Figli(Nodi(*xml, "/documento/datiCalcolo/datiGenerali/Irradiazioni")->GetItem(0));
    // The size is asserted first because back() needs a list that is not empty. Eight directions
    // plus the added one make 9.
    ASSERT_EQ(figli.size(), 9u);
    EXPECT_EQ(figli.back(), "Sud");
}

TEST_F(EsportazioneCompleta, RoomsAndTheirEnvelope)
{
    Calcola();
    const auto xml = Esporta();
    const std::string sub = "/documento/datiCalcolo/fabbricato/subEdificio/";
    // The building has one room at this point, so the first match that Testo returns is that room.
    const std::string l = sub + "listaLocali/locale/";
    EXPECT_EQ(Testo(*xml, sub + "identificativo/id"), std::to_string(subalterno));
    EXPECT_EQ(Testo(*xml, sub + "superficieNetta"), "100");
    EXPECT_EQ(Testo(*xml, sub + "volumeNetto"), "270");
    EXPECT_EQ(Testo(*xml, l + "identificativo/id"), std::to_string(locale));
    EXPECT_EQ(Testo(*xml, l + "identificativo/descrizione"), "Soggiorno");
    // The mean height is the net volume over the net area: 270 / 100 = 2.7.
    EXPECT_EQ(Testo(*xml, l + "altezzaNettaMedia"), "2.7");
    // No lamps: no lighting element.
    EXPECT_EQ(Nodi(*xml, l + "illuminazione")->GetCount(), 0);
    // The plant serves heating and hot water.
    EXPECT_EQ(Figli(Nodi(*xml, l + "zone")->GetItem(0)), (std::vector<std::string>{"zoneH", "zoneW"}));
    // The room refers to its zone by the database ID, the same one that the zone section carries.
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
    // The other four boundaries have no surfaces but are still written, as empty elements.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(trasmissione->GetChild(i)->GetChildCount(), 0);
    // The flat roof faces no direction; the south wall and its windows face south.
    const IXMLNodeListPtr opache = Nodi(*xml, l + "trasmissione/confineEsterno/superficieOpaca");
    // The surfaces keep their order in the room: walls first, the roof at index 4 and the last
    // surface at index 5.
    EXPECT_EQ(opache->GetItem(0)->FindChild("esposizione")->GetText(), "0");
    EXPECT_EQ(opache->GetItem(0)->FindChild("tipo")->GetText(), "0");
    // FindChild is used because the absence is the expected result, and it gives nullptr for a
    // missing child.
    EXPECT_EQ(opache->GetItem(4)->FindChild("esposizione"), nullptr);
    EXPECT_EQ(opache->GetItem(4)->FindChild("tipo")->GetText(), "2");
    EXPECT_EQ(opache->GetItem(5)->FindChild("tipo")->GetText(), "1");
    EXPECT_EQ(opache->GetItem(0)->FindChild("trasmittanza")->GetText(), "0.3");
    EXPECT_EQ(opache->GetItem(0)->FindChild("descrizione")->GetText(), "Parete esterna");
    EXPECT_EQ(Testo(*xml, l + "trasmissione/confineEsterno/superficieVetrata/esposizione"), "0");
    EXPECT_EQ(Testo(*xml, l + "trasmissione/confineEsterno/superficieVetrata/descrizione"), "Finestra 1");
    EXPECT_EQ(Testo(*xml, l + "trasmissione/confineEsterno/superficieVetrata/superficieDisperdente"), "2.25");
    // The path matches both windows, with twelve monthly values for each: 2 x 12 = 24.
    EXPECT_EQ(Nodi(*xml, l + "trasmissione/confineEsterno/superficieVetrata/apportiSolari/valore")->GetCount(), 24);

    const std::string s = "/documento/datiCalcolo/fabbricato/altriDatiSintetici/";
    EXPECT_EQ(Testo(*xml, s + "tipologiaVentilazione"), "0");
    // The glazed surfaces are the two windows of 2,25 m2 with their frames
    // (their glass alone is 3,6 m2), with the windows' U; the opaque ones
    // the rest of the envelope, frames not counted again.
    const auto certificato = doc->GetEngine()->GetCertificazioni()->FindByID(certificazione);
    EXPECT_EQ(Testo(*xml, s + "superficieVetrataTotale"), "4.5");
    // The engine's area is compared with the number in the file; 0.006 is just over half a unit of
    // the second decimal.
    EXPECT_NEAR(std::stod(Testo(*xml, s + "superficieVetrataTotale")), certificato->GetAw(), 0.006);
    // The frames are 4.5 - 3.6 = 0.9 m2. They are already in the glazed total, so adding them here
    // too would give 304.4.
    EXPECT_EQ(Testo(*xml, s + "superficieOpacaTotale"), "303.5") << "the frames' 0,9 m2 once, as glazed";
    // Both windows are of the same type, so the mean weighted by area must come out equal to the
    // value of either one.
    const std::string uw = Testo(*xml, l + "trasmissione/confineEsterno/superficieVetrata/trasmittanzaInfissoCorretta");
    EXPECT_EQ(Testo(*xml, s + "superficieVetrataTrasmittanzaMedia"), uw) << "one window type";
    // Two zeros would satisfy the comparison above, so the value itself is checked as well.
    EXPECT_NE(uw, "0");
}

TEST_F(EsportazioneCompleta, ARoomNamesOnlyTheServicesItsZoneIsLinkedFor)
{
    // A zone without hot water keeps only the heating of its plant link.
    Modifica(doc->Zone, zona, {{"ProduzioneACS", false}});
    Calcola();
    const auto xml = Esporta();
    // The room still has its zone element, but with heating as the only service in it.
    const IXMLNodeListPtr zone = Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/zone");
    ASSERT_EQ(zone->GetCount(), 1);
    EXPECT_EQ(Figli(zone->GetItem(0)), std::vector<std::string>{"zoneH"});
    // The zone section agrees with the room: no hot water zone is written that nothing refers to.
    EXPECT_EQ(Nodi(*xml, "/documento/datiCalcolo/zone/zoneWater/zonaW")->GetCount(), 0);
}

TEST_F(EsportazioneCompleta, EveryComponentReferenceResolvesInTheCatalogues)
{
    Calcola();
    const auto xml = Esporta();
    std::set<std::string> stratigrafie, vetrate;
    const IXMLNodeListPtr s = Nodi(*xml, "/documento/datiCalcolo/componenti/listaStratigrafie/stratigrafia/identificativo/id");
    // insert reports whether the ID was new, so a structure listed twice in the catalogue fails
    // here.
    for (int i = 0; i < s->GetCount(); ++i) EXPECT_TRUE(stratigrafie.insert(s->GetItem(i)->GetText()).second);
    const IXMLNodeListPtr v = Nodi(*xml, "/documento/datiCalcolo/componenti/listaVetrate/vetrata/identificativo/id");
    for (int i = 0; i < v->GetCount(); ++i) EXPECT_TRUE(vetrate.insert(v->GetItem(i)->GetText()).second);
    // Three structures (the wall is used four times), one window type.
    EXPECT_EQ(stratigrafie.size(), 3u);
    EXPECT_EQ(vetrate.size(), 1u);
    // The search covers the whole document at any depth, so references outside the room section
    // would be counted as well.
    const IXMLNodeListPtr rs = xml->SelectNodes(ns.empty() ? "//idComponenteStratigrafia" : "//ns:idComponenteStratigrafia");
    // The wall used four times, the roof and the floor make 6 references to 3 catalogue entries.
    ASSERT_EQ(rs->GetCount(), 6);
    for (int i = 0; i < rs->GetCount(); ++i) EXPECT_TRUE(stratigrafie.count(rs->GetItem(i)->GetText())) << i;
    const IXMLNodeListPtr rv = xml->SelectNodes(ns.empty() ? "//idComponenteVetrata" : "//ns:idComponenteVetrata");
    // Two windows refer to the single window type.
    ASSERT_EQ(rv->GetCount(), 2);
    for (int i = 0; i < rv->GetCount(); ++i) EXPECT_TRUE(vetrate.count(rv->GetItem(i)->GetText())) << i;
}

TEST_F(EsportazioneCompleta, StratigraphyAndGlazingCatalogues)
{
    const int parete = Struttura("Parete esterna");
    // Values with five decimals make the rounding visible: the inner resistance is expected as
    // 0.1235, the outer one as 0.04.
    Esegui("UPDATE Strutture SET Rsi = 0.12345, Rse = 0.04321 WHERE ID = ?", parete);
    // One layer for each way a material is described: by conductivity, by conductance, and by a
    // category that is written with a code of its own.
    const struct {
        const char *Nome;
        double Lambda, Conduttanza;
        int Categoria;
        double Spessore;
    } strati[] = {{"Calcestruzzo", 2, 0, 1, 20}, {"Intercapedine", 0, 5, 1, 5}, {"Legno", 0.13, 0, 6, 13}};
    // The position decides where a layer stands in the file, so the three layers appear between
    // the two surfaces in the order of this table.
    int posizione = 1;
    for (const auto &s : strati)
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, ?, ?, ?)",
               Variant::Array({Variant(parete), Variant(posizione++),
                               Variant(Materiale(s.Nome, s.Lambda, s.Conduttanza, s.Categoria)), Variant(s.Spessore)}));
    // A zero here checks the smallest value the file carries for the spacer, see
    // trasmittanzaDistanziatore below.
    Esegui("UPDATE Finestre SET Psi = 0");
    Calcola();
    const auto xml = Esporta();
    const std::string base = "/documento/datiCalcolo/componenti/listaStratigrafie/stratigrafia";
    IXMLNodePtr stratigrafia;
    const IXMLNodeListPtr tutte = Nodi(*xml, base);
    // The wall is found by its ID, so the test does not depend on the order of the catalogue.
    for (int i = 0; i < tutte->GetCount(); ++i)
        if (tutte->GetItem(i)->GetChild("identificativo")->GetChild("id")->GetText() == std::to_string(parete))
            stratigrafia = tutte->GetItem(i);
    ASSERT_NE(stratigrafia, nullptr);
    EXPECT_EQ(stratigrafia->GetChild("identificativo")->GetChild("descrizione")->GetText(), "Parete esterna");
    const IXMLNodePtr lista = stratigrafia->GetChild("listaStrati");
    // Three layers plus the inner and the outer surface. The fixed indexes used below rely on this
    // count.
    ASSERT_EQ(lista->GetChildCount(), 5);
    const auto campo = [&](int i, const char *n) { return lista->GetChild(i)->GetChild(n)->GetText(); };
    EXPECT_EQ(campo(0, "descrizione"), "Resistenza superficiale interna");
    EXPECT_EQ(campo(0, "resistenzaTermica"), "0.1235");
    // A surface is written like a layer, with the inverse of its resistance as conductivity: 1 /
    // 0.12345 = 8.1.
    EXPECT_EQ(campo(0, "conduttivitaTermica"), "8.1");
    // The concrete gives 0.20 / 2 = 0.1 and the wood 0.13 / 0.13 = 1. The cavity has a conductance
    // of 5, so its resistance is 1 / 5 = 0.2; its 0.5 equals 5 x 0.10, the material's own
    // thickness and not the layer's 5.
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
    // The zero set above appears as 0.0001, so the element stays positive.
    EXPECT_EQ(Testo(*xml, v + "vetro/trasmittanzaDistanziatore"), "0.0001");
    EXPECT_EQ(Testo(*xml, v + "vetro/trasmittanzaVetro"), "1.1");
    // The frame's text is a fixed beginning followed by the name of the window type.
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
    // Esporta itself moves only the certificate cursor. The IDs noted here show whether the
    // export, which goes through zones and glazing, leaves those two cursors in place.
    const Variant zonaCorrente = doc->Zone.FieldByName("ID").Value();
    const Variant vetrataCorrente = doc->Vetrate.FieldByName("ID").Value();
    const auto xml = Esporta();
    EXPECT_EQ(doc->Zone.FieldByName("ID").Value().AsInteger(), zonaCorrente.AsInteger());
    EXPECT_EQ(doc->Vetrate.FieldByName("ID").Value().AsInteger(), vetrataCorrente.AsInteger());

    const std::string z = "/documento/datiCalcolo/zone/";
    EXPECT_EQ(Nodi(*xml, z + "zoneHeating/zonaH")->GetCount(), 1);
    // A zone without cooling appears in the other lists but has no entry here.
    EXPECT_EQ(Nodi(*xml, z + "zoneCooling/zonaC")->GetCount(), 0);
    EXPECT_EQ(Testo(*xml, z + "zoneHeating/zonaH/identificativo/id"), std::to_string(zona));
    EXPECT_EQ(Nodi(*xml, z + "zoneHeating/zonaH/risultati/involucro/valoriMensili/mese")->GetCount(), 12);
    // The heating need of the year is the sum of its months.
    const IXMLNodeListPtr mesi = Nodi(*xml, z + "zoneHeating/zonaH/risultati/involucro/valoriMensili/mese/fabbisogno");
    double somma = 0;
    // The months are added up as written, after rounding, which is why the sum is compared with a
    // tolerance.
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
    // With no other heated zone in the building, the certified zone itself is listed as the
    // climatised space.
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
    // This is a separate step and not part of SetUp, so that a test can export before and after
    // it. The additions count only after a new Calcola.
    void Aggiungi()
    {
        const int pareti = NodoDiTipo(document::tree::kPareti);
        const int interna = Oggetto(doc->Strutture, "Parete interna", pareti, 50, 3,
                                    {{"Tipologia", 1}, {"Spessore", 10.0}, {"Dati_Produttore", true}, {"U", 0.8}});
        // The floor is given here because SetUp filled in the floors before this room existed, and
        // a heated room without one stops the export.
        bagno = Oggetto(doc->Stanze, "Bagno", zona, document::tree::kStanzaRiscaldata, 2,
                        {{"ParentID", zona}, {"Area", 8.0}, {"Volume", 21.6}, {"Ti", 20.0}, {"Ricambi", 0.5}, {"Piano", 0}});
        // Ten square metres of outer wall, one of the two amounts that the summary is expected to
        // grow by.
        Oggetto(doc->Stanze_Strutture, "Parete bagno", bagno, document::tree::kStanzaStruttura, 1,
                {{"ParentID", bagno}, {"StructID", Struttura("Parete esterna")}, {"Esposizione", 5},
                 {"AreaLorda", 10.0}, {"Area", 10.0}, {"Colore", 2}});
        // The cellar goes under the zones left out of the calculation, so it becomes a neighbour
        // and not a zone of the certificate.
        cantina = Oggetto(doc->Zone, "Cantina", NodoDiTipo(document::tree::kZoneNonCalcolate),
                          document::tree::kZonaNonCalcolata, 1,
                          {{"Classificazione", 0}, {"Volume", 54.0}, {"Superficie", 20.0}, {"Riscaldata", false}});
        // This room has no floor, and the export is still expected to succeed: the storeys are not
        // asked of it.
        locale2 = Oggetto(doc->Stanze, "Locale cantina", cantina, document::tree::kStanzaNonRiscaldata, 1,
                          {{"ParentID", cantina}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 10.0}});
        // RoomID ties the wall to the cellar's room. That makes the surface appear under the
        // boundary with unheated spaces, and its neighbour is named by that room.
        Oggetto(doc->Stanze_Strutture, "Parete verso cantina", locale, document::tree::kStanzaStruttura, 7,
                {{"ParentID", locale}, {"StructID", interna}, {"RoomID", locale2}, {"Esposizione", 0},
                 {"AreaLorda", 12.0}, {"Area", 12.0}});
    }
    // These are 0 until Aggiungi has run, so they must not be used as IDs before it.
    int bagno = 0, cantina = 0, locale2 = 0;
};

TEST_F(EsportazioneDueZone, EveryRoomOfEveryZoneEntersTheSummary)
{
    Calcola();
    auto xml = Esporta();
    const std::string s = "/documento/datiCalcolo/fabbricato/altriDatiSintetici/";
    // The starting area is taken from an export and not written as a number, so the test holds if
    // the basic building changes.
    const double prima = std::stod(Testo(*xml, s + "superficieOpacaTotale"));
    Aggiungi();
    Calcola();
    xml = Esporta();
    // The bathroom's outer wall and the wall towards the unheated cellar.
    EXPECT_NEAR(std::stod(Testo(*xml, s + "superficieOpacaTotale")), prima + 10 + 12, 0.011);
    const IXMLNodeListPtr locali = Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale");
    // The cellar's room is not listed: only the living room and the bathroom belong to the unit.
    EXPECT_EQ(locali->GetCount(), 2);
    // The living room's 100 and the bathroom's 8 square metres.
    EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/superficieNetta"), "108");

    // The inner wall faces the unheated space, named by its room.
    const std::string c =
        "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/trasmissione/confineAmbienteNonClimatizzato/"
        "superficieOpaca/";
    // The ID is that of the cellar's room, not of its zone.
    EXPECT_EQ(Testo(*xml, c + "idAmbienteConfinante"), std::to_string(locale2));
    EXPECT_EQ(Testo(*xml, c + "tipo"), "0");
    EXPECT_EQ(Testo(*xml, c + "descrizione"), "Parete interna");
    const IXMLNodeListPtr cielo = Nodi(*xml, c + "extraFlusso/valore");
    ASSERT_EQ(cielo->GetCount(), 12);
    // The extra flow stays at zero for an inner wall, but the twelve values must be written all
    // the same.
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
        // The comma runs the calculation before the export. This is the starting point: with no
        // field the whole element is absent.
        const auto xml = (Calcola(), Esporta());
        EXPECT_EQ(Nodi(*xml, "/documento/datiCalcolo/fabbricato/fotovoltaico")->GetCount(), 0);
    }
    const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica",
                           NodoDiTipo(document::tree::kCentraliElettriche), 115, 1, {});
    Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, 57, 1,
            {{"Tipologia", 1}, {"MetodoCalcolo", 0}, {"Potenza", 3.0}, {"AreaCaptante", 20.0}, {"solInclinazione", 30.0},
             {"solOrientamento", 0.0}, {"TipoCelle", 1}, {"TipoCalcoloPotenza", 2}, {"EfficienzaSistema", 0.75}});
    // The field is linked to the zone here and to the thermal plant on the next line. The same
    // panels are thus reached by two ways and must still be listed once.
    Modifica(doc->Zone, zona, {{"ID_FV", ce}});
    Modifica(doc->CentraliTermiche, centrale, {{"ID_FV", ce}});
    Calcola();
    const auto xml = Esporta();
    const std::string f = "/documento/datiCalcolo/fabbricato/fotovoltaico/";
    ASSERT_EQ(Nodi(*xml, f + "listaPannelli/pannelli")->GetCount(), 1);
    EXPECT_EQ(Testo(*xml, f + "listaPannelli/pannelli/inclinazionePannelli"), "30");
    // The stored azimuth 0 becomes the code 4; the next test covers the other directions.
    EXPECT_EQ(Testo(*xml, f + "listaPannelli/pannelli/orientamentoPannelli"), "4");
    EXPECT_EQ(Nodi(*xml, f + "risultati/valoriMensili/mese")->GetCount(), 12);
    const double prodotta = std::stod(Testo(*xml, f + "risultati/valoriAnnuali/energiaProdotta"));
    const double esportata = std::stod(Testo(*xml, f + "risultati/valoriAnnuali/energiaEsportata"));
    // The used energy is the sum of five services. The tolerance below allows 0.001 for each of
    // the six addends, the five uses and the export.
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
    // The codes go up by one every 45 degrees, starting from 4 at azimuth 0, and wrap round at 8:
    // 90 gives 4 + 2 = 6, -135 gives 4 - 3 = 1, and 180 gives 8, written as 0.
    const struct {
        double gradi;
        int codice;
    } cases[] = {{0, 4}, {90, 6}, {-90, 2}, {180, 0}, {45, 5}, {-45, 3}, {135, 7}, {-135, 1}};
    for (const auto &c : cases) EXPECT_EQ(CodiceOrientamentoPannelli(c.gradi), c.codice) << c.gradi;
}

}  // namespace
}  // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

// The test building's plant only heats: its boiler made to cool the zone
// too, from June to August, gives the file the cooling fuel it asks for.
void CaldaiaCheRaffresca(document::TDocument &doc, int zona)
{
    // The results of the engine are changed in place, so this must come after Calcola and before
    // Esporta, and again after each new calculation.
    constexpr engine::TUNIServizio c = engine::TUNIServizio::ueServizioRaffrescamento;
    // The cast to a reference throws if the zone is missing or of another kind, so the test stops
    // instead of going on with a wrong object.
    auto &z = dynamic_cast<engine::TUNIZonaTermica &>(*doc.GetEngine()->FindZonaTermica(zona));
    // The first plant link and its first generator are taken, so the zone must already be linked
    // to a plant that has one.
    const auto link = z.GetCentraliTermiche()->GetItem(0);
    const engine::IUNIGeneratorePtr caldaia = link->GetCentraleTermica()->GetGeneratori()->GetItem(0);
    // The boiler and the link get the same set of services; the link is changed too, on the next
    // line, because it says what the zone draws from the plant.
    caldaia->SetServizi(engine::TUNIServizi::FromBits(0x7));
    link->SetServizi(engine::TUNIServizi::FromBits(0x7));
    for (int m = 1; m <= 12; ++m) {
        // Months count from 1, so this picks June, July and August. The other months are set to 0
        // explicitly.
        const bool estate = m >= 6 && m <= 8;
        // Ten units go in and eight come out in each summer month, so the consumption and the
        // useful output are different, non-zero numbers.
        caldaia->GetQgnin()->GetServizio(c)->SetValue(m, estate ? 10 : 0);
        caldaia->GetQgnout()->GetServizio(c)->SetValue(m, estate ? 8 : 0);
        link->SetFattore(c, m, 1);
    }
}

// The heated zone under the Emilia-Romagna method: set points, flows, needs
// and the zone's emission, control and distribution efficiencies follow
// the results.
TEST_F(EsportazioneCompleta, EmiliaRomagnaHeatingZoneCarriesSetPointsNeedsAndEfficiencies)
{
    // The test compares the same zone element under two methods, so its path is kept here.
    const std::string h = "/documento/datiCalcolo/zone/zoneHeating/zonaH";
    // These are the children expected with the building's initial method. The Emilia-Romagna list
    // below starts with them and adds its own at the end.
    const std::vector<std::string> comuni = {"identificativo", "superficieNetta", "volumeNetto", "altezzaNettaMedia",
                                             "emissione",      "regolazione",     "risultati"};
    {
        Calcola();
        const auto xml = Esporta();
        EXPECT_EQ(Figli(Nodi(*xml, h)->GetItem(0)), comuni);
    }
    Generali({{"MetodoCalcolo", 3}});
    // Natural ventilation at its full flow.
    Modifica(doc->Zone, zona, {{"Fvet", 1.0}});
    // SetUp switched cooling off; it is switched on again so that a cooling zone exists to compare
    // with.
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 0");
    Calcola();
    // The calculation would overwrite these values, so they are set after it.
    CaldaiaCheRaffresca(*doc, zona);
    const auto xml = Esporta();
    // The eleven added elements must follow the common ones in exactly this order.
    std::vector<std::string> attesi = comuni;
    for (const char *n : {"TemperaturaInternaRegolazioneRiscaldamento", "TemperaturaInternaRegolazioneRaffrescamento",
                          "tipologiaVentilazione", "PortataVentilazioneEffettiva",
                          "FabbisognoEnergiaTermicaUtileClimatizzazioneInvernale",
                          "FabbisognoEnergiaTermicaUtileProduzioneACS", "ETAe", "ETAr", "ETAd", "ETArValoriMensili",
                          "TassoRicambioOrarioAria"})
        attesi.push_back(n);
    EXPECT_EQ(Figli(Nodi(*xml, h)->GetItem(0)), attesi);
    // The cooling zone takes none of them.
    EXPECT_EQ(Figli(Nodi(*xml, "/documento/datiCalcolo/zone/zoneCooling/zonaC")->GetItem(0)).back(), "risultati");

    const auto numero = [&](const std::string &p) { return std::stod(Testo(*xml, h + "/" + p)); };
    EXPECT_EQ(Testo(*xml, h + "/TemperaturaInternaRegolazioneRiscaldamento"), "20");
    EXPECT_EQ(Testo(*xml, h + "/TemperaturaInternaRegolazioneRaffrescamento"), "26");
    EXPECT_EQ(Testo(*xml, h + "/tipologiaVentilazione"), "0");
    // The yearly needs are those of the zone's own results.
    EXPECT_GT(numero("FabbisognoEnergiaTermicaUtileClimatizzazioneInvernale"), 0);
    // The comparison is between texts, so both places must give the same number with the same
    // rounding. The check above excludes two equal zeros.
    EXPECT_EQ(Testo(*xml, h + "/FabbisognoEnergiaTermicaUtileClimatizzazioneInvernale"),
              Testo(*xml, h + "/risultati/involucro/valoriAnnuali/fabbisogno"));
    const double acqua = numero("FabbisognoEnergiaTermicaUtileProduzioneACS");
    EXPECT_GT(acqua, 0);
    // The yearly need is compared with the daily one times 365. The rounding error of the daily
    // figure is multiplied as well, hence the tolerance of 0.0001 x 365.
    EXPECT_NEAR(acqua, std::stod(Testo(*xml, "/documento/datiCalcolo/zone/zoneWater/zonaW/fabbisognoGiornaliero")) * 365,
                0.0001 * 365);
    // The efficiencies entered on the zone page, in per cent.
    EXPECT_NEAR(numero("ETAe"), 95, 0.01);
    EXPECT_NEAR(numero("ETAr"), 97, 0.01);
    EXPECT_NEAR(numero("ETAd"), 96, 0.01);
    // The list starts with January at index 0, so index 6 below is July.
    const IXMLNodeListPtr mensili = Nodi(*xml, h + "/ETArValoriMensili/valore");
    ASSERT_EQ(mensili->GetCount(), 12);
    EXPECT_NEAR(std::stod(mensili->GetItem(0)->GetText()), 97, 0.01);
    // No heating in July: nothing to divide, written 0.
    EXPECT_EQ(mensili->GetItem(6)->GetText(), "0");
    // Air changes: the effective flow over the net volume.
    const double portata = numero("PortataVentilazioneEffettiva");
    EXPECT_GT(portata, 0);
    // The flow must agree with the supply flow that the ventilation section gives for the same
    // zone.
    EXPECT_NEAR(portata, std::stod(Testo(*xml, "/documento/datiCalcolo/zone/zoneVentilation/zonaV/portataAriaImmissione")),
                0.0001);
    // The rate is recomputed from the flow and the volume in the file, so it stays right if the
    // building's size changes.
    EXPECT_NEAR(numero("TassoRicambioOrarioAria"), portata / numero("volumeNetto"), 0.0001);
}

// The ventilation kind of the Emilia-Romagna heated zone: a mechanical
// system counts as heated air only when a heating plant of the zone has an
// air-handling unit with a heating coil.
TEST_F(EsportazioneCompleta, EmiliaRomagnaVentilationKindOfTheHeatedZone)
{
    Generali({{"MetodoCalcolo", 3}});
    // Both mechanical cases use these fields and differ only in the coil of the plant, so a
    // different code can only come from there.
    const Campi meccanica = {{"TipoVentilazione", 1},         {"PortataMinVentNaturale", 80.0},
                             {"TassoRicambio_n50", 2.0},      {"CoeffEspVento_e", 0.07},
                             {"CoeffEspVento_f", 15.0},       {"EfficienzaReg_FCve", 1.0},
                             {"DirezioneFlussoVentilazione", 0}, {"TempImmissioneAriaInvernale", 20.0},
                             {"TempImmissioneAriaEstiva", 26.0}};
    // The expected codes are 0 for natural, 1 for mechanical, 2 for mechanical with a heating coil
    // and 3 for hybrid ventilation.
    const struct {
        const char *Caso;
        Campi Zona;
        bool BatteriaCalda;
        const char *Codice;
    } casi[] = {
        {"naturale", {{"TipoVentilazione", 0}}, false, "0"},
        {"meccanica", meccanica, false, "1"},
        {"meccanica con batteria calda", meccanica, true, "2"},
        {"ibrida", {{"TipoVentilazione", 2}, {"PortataMinVentNaturale", 80.0}, {"TassoRicambio_nSegnato", 0.5}}, false,
         "3"},
    };
    for (const auto &c : casi) {
        Modifica(doc->Zone, zona, c.Zona);
        // One flag sets both the air-handling unit and its coil, so the plant has the two together
        // or neither. The plant is rewritten in each round, so the coil of one case does not carry
        // over to the next.
        Esegui("UPDATE CentraliTermiche SET TipoSistema = 3, UTAPresente = ?, BatteriaRisc = ?, "
               "PortataNomMandata = 80, PortataNomRipresa = 80 WHERE ID = ?",
               Variant::Array({Variant(c.BatteriaCalda), Variant(c.BatteriaCalda), Variant(centrale)}));
        // The kind of ventilation enters the calculation, so each case needs a result of its own.
        Calcola();
        const auto xml = Esporta();
        EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/zone/zoneHeating/zonaH/tipologiaVentilazione"), c.Codice)
            << c.Caso;
    }
}

// The outer wall with its windows and thermal bridges, and a skylight in
// the flat roof.
TEST_F(EsportazioneCompleta, BridgesAndAHorizontalWindowOnTheOuterEnvelope)
{
    const int cartella = NodoDiTipo(document::tree::kPontiTermici);
    // One bridge with a loss, one with none and one with a gain. The middle one must disappear
    // from the file, and the last one tests the sign.
    const struct {
        const char *Nome;
        double Psi;
        int TipoPonte;
    } tipi[] = {{"Angolo", 0.12, 3}, {"Senza dispersione", 0, 1}, {"Balcone", -0.05, 5}};
    // The parent of the first window in the tree is the wall that holds it, and the bridges are
    // hung on that same wall.
    const int sud = Valore("SELECT ParentID FROM Tree WHERE ID = ?", finestre[0]).AsInteger();
    // The position also sets the lengths, 2 + 1, 2 + 2 and 2 + 3, so a bridge can be recognised by
    // its length: 3 for the first, 5 for the third.
    int posizione = 1;
    for (const auto &t : tipi) {
        const int tipo = Oggetto(doc->PontiTermici, t.Nome, cartella, 54, posizione,
                                 {{"Psi", t.Psi}, {"Psie", t.Psi}, {"TipoPonte", t.TipoPonte}, {"Tipologia", 0}});
        Oggetto(doc->Stanze_Strutture_Ponti, std::string("Ponte ") + t.Nome, sud, document::tree::kPonteTermico,
                10 + posizione, {{"ParentID", sud}, {"PonteID", tipo}, {"Lunghezza", 2.0 + posizione}});
        ++posizione;
    }
    // A catalogue structure and a surface of the room have the same name in the tree; the type
    // selects the surface.
    const int tetto = Valore("SELECT ID FROM Tree WHERE Nome = 'Copertura' AND Tipo = ?",
                             document::tree::kStanzaStruttura)
                          .AsInteger();
    // The skylight uses the window type already present, so the glazing catalogue needs no new
    // entry.
    const int finestra = Valore("SELECT StructID FROM Stanze_Strutture_Serramenti WHERE ID = ?", finestre[0]).AsInteger();
    Oggetto(doc->Stanze_Strutture_Serramenti, "Lucernario", tetto, document::tree::kFinestra, 1,
            {{"ParentID", tetto}, {"StructID", finestra}, {"Area", 2.25}});
    Calcola();
    const auto xml = Esporta();

    const IXMLNodePtr esterno =
        Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/trasmissione/confineEsterno")
            ->GetItem(0);
    // Six surfaces, three windows and two bridges make 11 children; the indexes 8, 9 and 10 used
    // below follow from this order.
    std::vector<std::string> attesi(6, "superficieOpaca");
    attesi.insert(attesi.end(), 3, "superficieVetrata");
    // The bridge without loss is left out.
    attesi.insert(attesi.end(), 2, "PonteTermico");
    EXPECT_EQ(Figli(esterno), attesi);

    // The skylight is the last of the three glazed surfaces, because the roof comes after the
    // south wall in the room.
    const IXMLNodePtr lucernario = esterno->GetChild(8);
    EXPECT_EQ(lucernario->GetChild("descrizione")->GetText(), "Lucernario");
    // The direction and the tilt are both written for a horizontal window, while the flat roof
    // itself has no direction element.
    EXPECT_EQ(lucernario->GetChild("esposizione")->GetText(), "0");
    EXPECT_EQ(lucernario->GetChild("inclinazione")->GetText(), "0");
    EXPECT_EQ(lucernario->GetChild("idComponenteVetrata")->GetText(), std::to_string(finestra));

    // The category follows the bridge's type; a negative Psi is written as its size.
    const struct {
        // The expected lengths come from the positions given above: 3 for the first bridge and 5
        // for the third, with the one of length 4 left out.
        int Figlio;
        const char *Descrizione, *Categoria, *Psi, *Lunghezza;
    } ponti[] = {{9, "Ponte Angolo", "0", "0.12", "3"}, {10, "Ponte Balcone", "3", "0.05", "5"}};
    for (const auto &p : ponti) {
        const IXMLNodePtr e = esterno->GetChild(p.Figlio);
        EXPECT_EQ(Figli(e), (std::vector<std::string>{"descrizione", "categoria", "trasmittanzaLineare", "lunghezza"}))
            << p.Descrizione;
        EXPECT_EQ(e->GetChild("descrizione")->GetText(), p.Descrizione);
        // The stored types 3 and 5 are expected as the categories 0 and 3.
        EXPECT_EQ(e->GetChild("categoria")->GetText(), p.Categoria) << p.Descrizione;
        EXPECT_EQ(e->GetChild("trasmittanzaLineare")->GetText(), p.Psi) << p.Descrizione;
        EXPECT_EQ(e->GetChild("lunghezza")->GetText(), p.Lunghezza) << p.Descrizione;
    }
    EXPECT_EQ(ValidaSezione("fabbricato"), "");
}

// A store room drawn without area nor envelope elements.
TEST_F(EsportazioneCompleta, ARoomWithoutAreaOrElements)
{
    // Area and volume are zero, but the floor is given, because a room without one would stop the
    // export before the case under test.
    Oggetto(doc->Stanze, "Ripostiglio", zona, document::tree::kStanzaRiscaldata, 2,
            {{"ParentID", zona}, {"Area", 0.0}, {"Volume", 0.0}, {"Ti", 20.0}, {"Ricambi", 0.5}, {"Piano", 0}});
    Calcola();
    const auto xml = Esporta();
    const IXMLNodeListPtr locali = Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale");
    ASSERT_EQ(locali->GetCount(), 2);
    // The rooms follow their position in the zone, so the new one is the second.
    const IXMLNodePtr r = locali->GetItem(1);
    EXPECT_EQ(r->GetChild("identificativo")->GetChild("descrizione")->GetText(), "Ripostiglio");
    EXPECT_EQ(r->GetChild("superficieNetta")->GetText(), "0");
    // The mean height is a volume over an area. With an area of zero there is nothing to divide
    // by, and 0 is expected in place of a value that is not a number.
    EXPECT_EQ(r->GetChild("altezzaNettaMedia")->GetText(), "0");
    const IXMLNodePtr t = r->GetChild("trasmissione");
    EXPECT_EQ(Figli(t), (std::vector<std::string>{"confineEsterno", "confineAmbienteNonClimatizzato",
                                                 "confineAmbienteClimatizzato", "confineTerreno", "confineInterno"}));
    // All five boundaries are present and empty, the same frame that a room with surfaces has.
    for (int i = 0; i < t->GetChildCount(); ++i) EXPECT_EQ(t->GetChild(i)->GetChildCount(), 0) << i;
    // Its internal gains are its share of the zone's: none.
    EXPECT_EQ(r->GetChild("apportiInterni")->GetChild("caricoSensibile")->GetText(), "0");
    // The zeros and the empty elements must also be acceptable to the schema.
    EXPECT_EQ(ValidaSezione("fabbricato"), "");
}

// Fan coils whose design power is not given: the smallest power the format
// takes stands in, their electric power is written as entered.
TEST_F(EsportazioneCompleta, HeatingTerminalWithoutDesignPower)
{
    // Servizio 0 selects the heating row of the zone; the cooling test below uses 2. Both the
    // entered and the calculated power are set to 0, so neither can supply a value.
    Esegui("UPDATE Zone_Sistemi SET TerminaliIndex = 3, Pe = 40, P = 0, NumTerm = 2, PCalcolata = 0 "
           "WHERE ParentID = ? AND Servizio = 0",
           zona);
    Calcola();
    const auto xml = Esporta();
    const std::string e = "/documento/datiCalcolo/zone/zoneHeating/zonaH/emissione/";
    // The stored terminal 3 is expected as the code 2 for heating, while the cooling test expects
    // 7 for the same terminal.
    EXPECT_EQ(Testo(*xml, e + "tipoEmettitore"), "2");
    EXPECT_EQ(Testo(*xml, e + "potenzaTermica"), "0.0001");
    // The electric power stays at 40 although there are two terminals; it is not multiplied to 80.
    EXPECT_EQ(Testo(*xml, e + "potenzaElettrica"), "40");
}

}  // namespace
}  // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

// More heated zones: in the same dwelling unit or in a building of their own.
class EsportazioneAltreZone : public EsportazioneDueZone {
public:
    // A heated zone with one room of 20 m2 behind one outer wall, served by
    // the plant for heating and hot water. A Null unit makes a new building
    // with its unit.
    int ZonaRiscaldata(const std::string &nome, const Variant &unita)
    {
        editor::TRichiestaZona r;
        // The building is the parent of the unit in the tree. Without a unit there is no parent to
        // look up, and the Null asks for a new building.
        r.Edificio = unita.IsNull() ? Variant::Null() : Valore("SELECT ParentID FROM Tree WHERE ID = ?", unita);
        r.NomeEdificio = "Edificio " + nome;
        r.Subalterno = unita;
        r.NomeSubalterno = "Subalterno " + nome;
        r.NomeZona = nome;
        // The zone is made by the editor's own function, which also supplies the system rows that
        // the next statements update.
        const int z = editor::CreaZonaTermica(*doc, r);
        Modifica(doc->Zone, z, {{"Classificazione", 0}, {"Volume", 64.0}, {"Superficie", 60.0}});
        // The efficiencies are set for all the systems of the new zone, since there is no
        // condition on the service.
        Esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97 WHERE ParentID = ?", z);
        // The distribution rows belong to the systems and not to the zone, so they are reached
        // through the zone's system IDs.
        Esegui("UPDATE Distribuzione SET RDis = 96 WHERE IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               z);
        // The floor is given because SetUp ran before this room existed, and the export refuses a
        // heated room without one.
        const int stanza = Oggetto(doc->Stanze, "Stanza " + nome, z, document::tree::kStanzaRiscaldata, 1,
                                   {{"ParentID", z}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 20.0}, {"Ricambi", 0.5},
                                    {"Piano", 0}});
        Oggetto(doc->Stanze_Strutture, "Parete " + nome, stanza, document::tree::kStanzaStruttura, 1,
                {{"ParentID", stanza}, {"StructID", Struttura("Parete esterna")}, {"Esposizione", 1},
                 {"AreaLorda", 15.0}, {"Area", 15.0}, {"Colore", 2}});
        // A zone gets nothing from the plant until this link exists. Append opens the new row and
        // Scrivi fills it in.
        doc->Zone_Centrali.Append();
        Scrivi(doc->Zone_Centrali, {{"IDZona", z}, {"IDCentrale", centrale}, {"Servizi", 3}, {"Posizione", 1}});
        return z;
    }
    // tipo is the name of the list element. The result holds the ID nodes of its spaces, or no
    // nodes if the list has none.
    IXMLNodeListPtr Ambienti(TXMLDocument &xml, const std::string &tipo)
    {
        return Nodi(xml, "/documento/datiCalcolo/altriAmbientiConfinanti/" + tipo + "/ambiente/identificativo/id");
    }
};

TEST_F(EsportazioneAltreZone, OnlyTheFirstBuildingsSpacesAreListed)
{
    // The Null unit puts the zone into a building of its own.
    const int altra = ZonaRiscaldata("Zona B", Variant::Null());
    Calcola();
    // The engine holds both buildings, each with its heated zone.
    const engine::IUNIEdificiPtr edifici = doc->GetEngine()->GetEdifici();
    // The count is asserted before the second building is taken by index.
    ASSERT_EQ(edifici->GetCount(), 2);
    EXPECT_EQ(edifici->GetItem(1)->GetSubalterni()->GetItem(0)->GetZoneTermiche()->GetItem(0)->GetID(), altra);
    {
        const auto xml = Esporta();
        // The second building's zone is neither a neighbour nor certified.
        const IXMLNodeListPtr clima = Ambienti(*xml, "ambientiClimatizzati");
        ASSERT_EQ(clima->GetCount(), 1);
        // Only the zone of the first building may appear; the new one would show up here as a
        // second entry.
        EXPECT_EQ(clima->GetItem(0)->GetText(), std::to_string(zona));
        EXPECT_EQ(Testo(*xml, "/documento/datiCalcolo/altriAmbientiConfinanti/ambientiNonClimatizzati/ambiente/"
                              "identificativo/id"),
                  "-1");
        // The certified zones are checked too, because a zone could be left out of the neighbours
        // and still be exported as its own section.
        const IXMLNodeListPtr zone = Nodi(*xml, "/documento/datiCalcolo/zone/zoneHeating/zonaH/identificativo/id");
        ASSERT_EQ(zone->GetCount(), 1);
        EXPECT_EQ(zone->GetItem(0)->GetText(), std::to_string(zona));
    }
    // With an unheated cellar the zones left out of the calculation come
    // first: the cellar alone, and neither building's heated zones.
    Aggiungi();
    // The new calculation rebuilds the order of the engine's buildings with the cellar's group at
    // the front.
    Calcola();
    const auto xml = Esporta();
    const IXMLNodeListPtr non = Ambienti(*xml, "ambientiNonClimatizzati");
    ASSERT_EQ(non->GetCount(), 1);
    EXPECT_EQ(non->GetItem(0)->GetText(), std::to_string(cantina));
    const IXMLNodeListPtr clima = Ambienti(*xml, "ambientiClimatizzati");
    ASSERT_EQ(clima->GetCount(), 1);
    EXPECT_EQ(clima->GetItem(0)->GetText(), "-2");
    EXPECT_EQ(ValidaSezione("altriAmbientiConfinanti"), "");
}

}  // namespace
}  // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

// Two zones of the unit draw on one photovoltaic field: their fan coils'
// fans are what the panels feed, the rest goes to the grid.
TEST_F(EsportazioneAltreZone, PhotovoltaicFieldSharedByTwoZones)
{
    // Passing the existing unit places the second zone in the same certificate, unlike the test
    // above, where it went into another building.
    const int seconda = ZonaRiscaldata("Zona B", subalterno);
    const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica",
                           NodoDiTipo(document::tree::kCentraliElettriche), 115, 1, {});
    Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, 57, 1,
            {{"Tipologia", 1}, {"MetodoCalcolo", 0}, {"Potenza", 3.0}, {"AreaCaptante", 20.0}, {"solInclinazione", 30.0},
             {"solOrientamento", 0.0}, {"TipoCelle", 1}, {"TipoCalcoloPotenza", 2}, {"EfficienzaSistema", 0.75}});
    // Both zones are linked to the same field, and both need electricity for heating.
    for (const int z : {zona, seconda}) {
        Modifica(doc->Zone, z, {{"ID_FV", ce}});
        // The fans' 60 in each zone are the electric demand that the panels can cover. The thermal
        // power is given, so the smallest value does not stand in for it.
        Esegui("UPDATE Zone_Sistemi SET TerminaliIndex = 3, Pe = 60, P = 3000, NumTerm = 1, PCalcolata = 0 "
               "WHERE ParentID = ? AND Servizio = 0",
               z);
    }
    // The fan coils only heat here: without a cooling plant the format has no fuel to list for it.
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
    Calcola();
    const auto xml = Esporta();
    EXPECT_EQ(Nodi(*xml, "/documento/datiCalcolo/zone/zoneHeating/zonaH")->GetCount(), 2);
    const std::string f = "/documento/datiCalcolo/fabbricato/fotovoltaico/";
    // One field, listed once for the plant.
    ASSERT_EQ(Nodi(*xml, f + "listaPannelli/pannelli")->GetCount(), 1);
    // The area is that of the field as entered, not doubled for the two zones that draw on it.
    EXPECT_EQ(Testo(*xml, f + "listaPannelli/pannelli/superficiePannelli"), "20");

    const auto voce = [](const IXMLNodePtr &n, const char *nome) { return std::stod(n->GetChild(nome)->GetText()); };
    // Months and year have the same children, so one function reads both. The sum restarts at 0 in
    // each call, because the loop adds to the caller's variable.
    const auto bilancio = [&](const IXMLNodePtr &n, double &prodotta, double &usata, double &esportata) {
        prodotta = voce(n, "energiaProdotta");
        esportata = voce(n, "energiaEsportata");
        usata = 0;
        for (const char *s : {"energiaUtileL", "energiaUtileW", "energiaUtileC", "energiaUtileH", "energiaUtileV"})
            usata += voce(n, s);
    };
    const IXMLNodeListPtr mesi = Nodi(*xml, f + "risultati/valoriMensili/mese");
    ASSERT_EQ(mesi->GetCount(), 12);
    double prodottaMesi = 0;
    // The balance must hold in each month, not just over the year, where errors of opposite sign
    // could cancel out.
    for (int m = 0; m < 12; ++m) {
        double prodotta = 0, usata = 0, esportata = 0;
        bilancio(mesi->GetItem(m), prodotta, usata, esportata);
        // Seven written numbers enter the balance, the produced, the exported and five uses, with
        // 0.0001 allowed for each.
        EXPECT_NEAR(prodotta, usata + esportata, 0.0001 * 7) << m + 1;
        prodottaMesi += prodotta;
    }
    double prodotta = 0, usata = 0, esportata = 0;
    bilancio(Nodi(*xml, f + "risultati/valoriAnnuali")->GetItem(0), prodotta, usata, esportata);
    // The fans take part of the yield and the grid the summer's surplus.
    EXPECT_GT(usata, 1);
    EXPECT_GT(esportata, 1);
    // The use must be booked under heating, since that is the service the fans work for; the total
    // above would not show this.
    EXPECT_GT(voce(Nodi(*xml, f + "risultati/valoriAnnuali")->GetItem(0), "energiaUtileH"), 1);
    EXPECT_NEAR(prodotta, usata + esportata, 0.0001 * 7);
    // The year is compared with the sum of the twelve months as written, with one unit of the
    // fourth decimal for each.
    EXPECT_NEAR(prodotta, prodottaMesi, 0.0001 * 12);
    // What the zones used and exported comes out of what the field made.
    const engine::IUNICentraleElettricaPtr campo = doc->GetEngine()->GetCentraliElettriche()->FindByID(ce);
    // The field is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_NE(campo, nullptr);
    // This is an upper limit and not an equality: the file must not claim more than the field
    // produced, but it can be less.
    EXPECT_LE(prodotta, campo->GetQelprod()->Sum() + 0.001);
    EXPECT_EQ(ValidaSezione("fabbricato"), "");
}

}  // namespace
}  // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

// The cooling zone's terminal, power and control codes.
TEST_F(EsportazioneCompleta, CoolingTerminalsAndControls)
{
    // SetUp switched cooling off for all zones; here the cooling zone is the subject.
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 0");
    // The first row has a power of 0 and is expected as 0.0001; the others keep their power,
    // decimals included. Codici joins the two control codes with a space: the stored 2 and 1
    // become "2 5", and 3 and 3 become "3 2".
    const struct {
        int Terminali;
        double P;
        int Regolazione, Caratteristiche;
        std::vector<std::string> Emissione;
        const char *Tipo, *Potenza, *Codici;
    } casi[] = {
        // A custom terminal has no code: the element starts with the power.
        {0, 0, 0, 0, {"potenzaTermica", "potenzaElettrica"}, "", "0.0001", "0 0"},
        {3, 2500, 2, 1, {"tipoEmettitore", "potenzaTermica", "potenzaElettrica"}, "7", "2500", "2 5"},
        {12, 1200.5, 3, 3, {"tipoEmettitore", "potenzaTermica", "potenzaElettrica"}, "5", "1200.5", "3 2"},
    };
    for (const auto &c : casi) {
        // Servizio 2 limits the change to the cooling row, so the heating of the zone stays as it
        // was.
        Esegui("UPDATE Zone_Sistemi SET TerminaliIndex = ?, P = ?, NumTerm = 1, Pe = 30, Regolazione = ?, "
               "RegolazioneCaratteristiche = ?, REmiss = 95, RReg = 97 WHERE ParentID = ? AND Servizio = 2",
               Variant::Array({Variant(c.Terminali), Variant(c.P), Variant(c.Regolazione), Variant(c.Caratteristiche),
                               Variant(zona)}));
        Calcola();
        // Each round calculates anew and so loses the cooling set on the boiler; it is set again
        // before the export.
        CaldaiaCheRaffresca(*doc, zona);
        const auto xml = Esporta();
        const IXMLNodeListPtr zone = Nodi(*xml, "/documento/datiCalcolo/zone/zoneCooling/zonaC");
        // The zone is read by index just below, so the test ends here if the list does not hold
        // exactly one.
        ASSERT_EQ(zone->GetCount(), 1) << c.Terminali;
        const IXMLNodePtr emissione = zone->GetItem(0)->GetChild("emissione");
        EXPECT_EQ(Figli(emissione), c.Emissione) << c.Terminali;
        // The custom terminal has no tipoEmettitore to read; the list of children just compared
        // already shows that it is absent.
        if (*c.Tipo) {
            EXPECT_EQ(emissione->GetChild("tipoEmettitore")->GetText(), c.Tipo) << c.Terminali;
        }
        EXPECT_EQ(emissione->GetChild("potenzaTermica")->GetText(), c.Potenza) << c.Terminali;
        const IXMLNodePtr regolazione = zone->GetItem(0)->GetChild("regolazione");
        EXPECT_EQ(regolazione->GetChild("tipoRegolazione")->GetText() + " " +
                      regolazione->GetChild("caratteristiche")->GetText(),
                  c.Codici)
            << c.Terminali;
    }
}

// An office zone asks for lighting: the maintained illuminance of its lit
// rooms weighted by their areas; a room without lamps does not count.
TEST_F(EsportazioneCompleta, LightingOfAnOfficeZone)
{
    // The class has to be in the archive before a zone can be given the number 4.
    db::ExecSQLParams(manager->GetArchiveData()->Connection,
                      "INSERT INTO Classificazioni VALUES (4, 20, 26, 'E.2 Edifici adibiti a uffici', 'E.2')");
    {
        // First stage: the zone is still a dwelling, and the lighting list must be empty.
        Calcola();
        const auto xml = Esporta();
        // A dwelling asks for none.
        EXPECT_EQ(Nodi(*xml, "/documento/datiCalcolo/zone/zoneLithing/zonaL")->GetCount(), 0);
    }
    // No cooling: its custom terminal would have no code for the schema.
    Modifica(doc->Zone, zona, {{"Classificazione", 4}, {"RaffrescamentoAssente", true}});
    {
        // Second stage: the class alone is not enough, because no room has an installed lamp power
        // yet.
        Calcola();
        const auto xml = Esporta();
        // No room has lamps.
        EXPECT_EQ(Nodi(*xml, "/documento/datiCalcolo/zone/zoneLithing/zonaL")->GetCount(), 0);
    }
    // The living room has 100 m2, and its illuminance choice 1 counts as 500 in the mean worked
    // out below.
    Modifica(doc->Stanze, locale, {{"Pill", 800.0}, {"IlluminamentoMantenuto", 1}, {"FA", 1.0}});
    // A small room with the choice 2, which counts as 750, so that the weighted mean differs from
    // both rooms' values.
    Oggetto(doc->Stanze, "Archivio", zona, document::tree::kStanzaRiscaldata, 2,
            {{"ParentID", zona}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 20.0}, {"Ricambi", 0.5}, {"Pill", 200.0},
             {"IlluminamentoMantenuto", 2}, {"FA", 1.0}, {"Piano", 0}});
    // With no lamps, its 30 m2 must stay out of the divisor. Counting them would give 65000 / 150
    // = 433 in place of 542.
    Oggetto(doc->Stanze, "Corridoio", zona, document::tree::kStanzaRiscaldata, 3,
            {{"ParentID", zona}, {"Area", 30.0}, {"Volume", 81.0}, {"Ti", 20.0}, {"Ricambi", 0.5}, {"Pill", 0.0},
             {"IlluminamentoMantenuto", 0}, {"Piano", 0}});
    Calcola();
    const auto xml = Esporta();
    const std::string l = "/documento/datiCalcolo/zone/zoneLithing/zonaL";
    ASSERT_EQ(Nodi(*xml, l)->GetCount(), 1);
    EXPECT_EQ(Figli(Nodi(*xml, l)->GetItem(0)),
              (std::vector<std::string>{"identificativo", "tipoLampada", "lux", "fabbisogno"}));
    EXPECT_EQ(Testo(*xml, l + "/identificativo/id"), std::to_string(zona));
    EXPECT_EQ(Testo(*xml, l + "/tipoLampada"), "");
    // (100 x 500 + 20 x 750) / 120 = 541.7
    EXPECT_EQ(Testo(*xml, l + "/lux"), "542");
    EXPECT_GT(std::stod(Testo(*xml, l + "/fabbisogno")), 0);
    // The lit rooms carry their lamps' power.
    const IXMLNodeListPtr potenze =
        Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/illuminazione/potenzaInstallata");
    // Two of the three rooms carry the element; the corridor without lamps has none.
    ASSERT_EQ(potenze->GetCount(), 2);
    EXPECT_EQ(potenze->GetItem(0)->GetText(), "800");
    EXPECT_EQ(potenze->GetItem(1)->GetText(), "200");
    // The daylight factor is the engine's D (per cent) as a fraction, not the
    // lamps' daylight dependency factor FD.
    const engine::IUNILocalePtr stanza = doc->GetEngine()->FindZonaTermica(zona)->GetLocali()->FindByID(locale);
    ASSERT_NE(stanza, nullptr);
    // If the two factors gave the same number, the check below could not tell which of them was
    // written. This makes sure that they differ in this building.
    ASSERT_GT(std::fabs(FattoreLuceDiurna(stanza->GetD()) - FattoreLuceDiurna(stanza->GetFD())), 1e-3);
    const IXMLNodeListPtr luce =
        Nodi(*xml, "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/illuminazione/fattoreLuceDiurna");
    ASSERT_EQ(luce->GetCount(), 2);
    // The export must use the same conversion as FattoreLuceDiurna, so the written text is
    // compared almost exactly.
    EXPECT_NEAR(std::stod(luce->GetItem(0)->GetText()), FattoreLuceDiurna(stanza->GetD()), 1e-9);
    EXPECT_EQ(ValidaSezione("zone"), "");
}

}  // namespace
}  // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

// The Emilia-Romagna method adds the surfaces' emissivity and absorption,
// the glazing's solar factor and the layers' increases, and names the
// rooms by their zone.
TEST_F(EsportazioneCompleta, EmiliaRomagnaEnvelopeAndLayerExtras)
{
    // The rooms, the surfaces and the layers are read twice, once with each method, so their paths
    // are kept here.
    const std::string l = "/documento/datiCalcolo/fabbricato/subEdificio/listaLocali/locale/";
    const std::string opaca = l + "trasmissione/confineEsterno/superficieOpaca";
    const std::string vetrata = l + "trasmissione/confineEsterno/superficieVetrata";
    const std::string strato = "/documento/datiCalcolo/componenti/listaStratigrafie/stratigrafia/listaStrati/strato";
    // These names must be absent with the first method and present with the second; the three
    // lists cover opaque surfaces, glazing and layers.
    const std::vector<const char *> aggiunti = {"EmissivitaSuperficieEsterna", "FattoreAssorbimentoSolare"};
    const std::vector<const char *> vetro = {"TrasmittanzaEnergiaSolareTotale", "EmissivitaSuperficieTrasparente"};
    const std::vector<const char *> strati = {"maggiorazioneConduttivitaTermicaPercentuale",
                                              "maggiorazioneResistenzaTermicaPercentuale"};
    {
        // First the export with the building's initial method, to show that the additions really
        // depend on the change made afterwards.
        Calcola();
        const auto xml = Esporta();
        EXPECT_EQ(Testo(*xml, l + "identificativo/id"), std::to_string(locale));
        for (const char *n : aggiunti) EXPECT_EQ(Nodi(*xml, opaca + "/" + n)->GetCount(), 0) << n;
        for (const char *n : vetro) EXPECT_EQ(Nodi(*xml, vetrata + "/" + n)->GetCount(), 0) << n;
        for (const char *n : strati) EXPECT_EQ(Nodi(*xml, strato + "/" + n)->GetCount(), 0) << n;
    }
    Generali({{"MetodoCalcolo", 3}});
    Calcola();
    const auto xml = Esporta();
    // With this method the room's ID is that of its zone, where the first export had the ID of the
    // room itself.
    EXPECT_EQ(Testo(*xml, l + "identificativo/id"), std::to_string(zona));
    const IXMLNodePtr parete = Nodi(*xml, opaca)->GetItem(0);
    const std::vector<std::string> figli = Figli(parete);
    // The position matters as well as the presence, so the known element before the additions is
    // found first and its followers are compared.
    const auto dopo = std::find(figli.begin(), figli.end(), "fattoreOmbreggiatura");
    ASSERT_NE(dopo, figli.end());
    // The two elements after fattoreOmbreggiatura are copied out, so the surface must have at
    // least two more children there.
    EXPECT_EQ(std::vector<std::string>(dopo + 1, dopo + 3),
              (std::vector<std::string>{"EmissivitaSuperficieEsterna", "FattoreAssorbimentoSolare"}));
    EXPECT_EQ(parete->GetChild("EmissivitaSuperficieEsterna")->GetText(), "0.9");
    const double alfa = std::stod(parete->GetChild("FattoreAssorbimentoSolare")->GetText());
    // The factor is checked only to lie strictly between 0 and 1, so the test is not tied to one
    // value for the wall's colour.
    EXPECT_GT(alfa, 0);
    EXPECT_LT(alfa, 1);
    const IXMLNodePtr finestra = Nodi(*xml, vetrata)->GetItem(0);
    const std::vector<std::string> figliVetrata = Figli(finestra);
    const auto perimetro = std::find(figliVetrata.begin(), figliVetrata.end(), "perimetroVetro");
    ASSERT_NE(perimetro, figliVetrata.end());
    // areaTelaio is included in the comparison to show that the two additions stand between it and
    // perimetroVetro.
    EXPECT_EQ(std::vector<std::string>(perimetro + 1, perimetro + 4),
              (std::vector<std::string>{"TrasmittanzaEnergiaSolareTotale", "EmissivitaSuperficieTrasparente",
                                        "areaTelaio"}));
    EXPECT_EQ(finestra->GetChild("EmissivitaSuperficieTrasparente")->GetText(), "0.837");
    EXPECT_GT(std::stod(finestra->GetChild("TrasmittanzaEnergiaSolareTotale")->GetText()), 0);
    const IXMLNodeListPtr superfici = Nodi(*xml, strato);
    // At least one layer must be found, or the loop below would pass without checking anything.
    ASSERT_GT(superfici->GetCount(), 0);
    // The path covers the layers of all the structures, and both increases are expected in each of
    // them, written as 0.
    for (int i = 0; i < superfici->GetCount(); ++i)
        for (const char *n : strati) EXPECT_EQ(superfici->GetItem(i)->GetChild(n)->GetText(), "0") << n;
}

}  // namespace
}  // namespace kelvo::certificates
