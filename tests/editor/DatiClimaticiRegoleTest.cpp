// Choosing the site's municipality: its zone, degree days and province come
// from the climatic-data archive, its heating season from the technical
// archive's table of zones; the search finds what the user types.

#include "EdificioProva.h"

#include "editor/DatiClimaticiRegole.h"
#include "framework/dmArchiveDatiClimatici.h"

namespace kelvo::editor {
namespace {

// Looks municipalities up with CercaComuni, hands one to AssegnaComuneArchivio and checks what the
// site then holds in DatiGenerali. The assignment leaves that row in edit, so a test posts it to
// accept the new site or cancels it to return to the previous one. The certification's coordinates
// do not wait for that: they are read back from the database while the row is still in edit. The
// fixture gives the technical archive a table of seasons and gathers the document's messages in
// avvisi.
const char *const kStagione[] = {"GiornoIRisc", "MeseIRisc", "GiornoFRisc", "MeseFRisc"};

// Municipalities that a test adds go into the user's climatic archive, under the row without a
// ParentID; the shipped archive is only read.
class SceltaComune : public testing::EdificioProva {
protected:
    std::vector<std::string> avvisi;
    document::TDocumentMessageHandler precedente;

    void SetUp() override
    {
        EdificioProva::SetUp();
        // Zone E runs from 15 October to 15 April, while zone F has a row without limits, so a
        // test can reach both outcomes of the season lookup.
        db::ExecSQLParams(manager->GetArchiveData()->Connection,
                          "CREATE TABLE Periodi (ID INTEGER PRIMARY KEY, Zona TEXT, GiornoInizio INTEGER, "
                          "MeseInizio INTEGER, GiornoFine INTEGER, MeseFine INTEGER)",
                          Variant());
        for (const char *periodo : {"(5, 'E', 15, 10, 15, 4)", "(6, 'F', NULL, NULL, NULL, NULL)"})
            db::ExecSQLParams(manager->GetArchiveData()->Connection,
                              std::string("INSERT INTO Periodi VALUES ") + periodo, Variant());
        // The handler captures this fixture, so the one it replaces is kept for TearDown to put
        // back.
        precedente = document::SetDocumentMessageHandler(
            [this](document::TDocumentMessageKind, const std::string &t) { avvisi.push_back(t); });
        // A season that belongs to neither zone, 1 January to 2 February: if the assignment left
        // it alone, the season checks would notice.
        Generali({{"GiornoIRisc", 1}, {"MeseIRisc", 1}, {"GiornoFRisc", 2}, {"MeseFRisc", 2}});
    }
    // The old handler goes back first, before the base fixture is taken down, so no later message
    // reaches a fixture that is gone.
    void TearDown() override
    {
        document::SetDocumentMessageHandler(precedente);
        EdificioProva::TearDown();
    }
    // CercaComuni matches parts of names, so the exact name and province are picked from its
    // results. When none fits, the record returned is empty, which the ASSERT_GT on the ID is
    // there to catch.
    TComuneArchivio Comune(const std::string &nome, const std::string &provincia)
    {
        for (const TComuneArchivio &c : CercaComuni(*doc, nome))
            if (c.Nome == nome && c.Provincia == provincia) return c;
        return {};
    }
    std::vector<int> Stagione()
    {
        std::vector<int> r;
        for (const char *c : kStagione)
            r.push_back(doc->DatiGenerali.FieldByName(c).AsInteger());
        return r;
    }
};

// The user's Torino has 2600 degree days and the shipped one 2617, so the figure left in the site
// tells which of the two was taken.
TEST_F(SceltaComune, TheUsersOwnMunicipalitiesComeBeforeTheShippedOnes)
{
    framework::TArchiveDatiClimatici *utente = manager->GetUserArchiveDatiClimatici();
    const int radice = db::LookupValue(utente->Connection, "SELECT ID FROM Comuni WHERE ParentID IS NULL").AsInteger();
    db::ExecSQLParams(utente->Connection,
                      "INSERT INTO Comuni (ParentID, Posizione, Tipo, Nome, Provincia, Zona, GradiGiorno) "
                      "VALUES (?, 0, 25, 'Torino', 'TO', 'E', 2600)",
                      Variant(radice));
    const std::vector<TComuneArchivio> trovati = CercaComuni(*doc, "Torino");
    ASSERT_GE(trovati.size(), 2u);
    EXPECT_TRUE(trovati[0].Utente);
    EXPECT_EQ(trovati[0].Archivio, utente);
    EXPECT_FALSE(trovati[1].Utente);
    EXPECT_EQ(trovati[1].Archivio, manager->GetBaseArchiveDatiClimatici());
    AssegnaComuneArchivio(*doc, trovati[0]);
    EXPECT_EQ(doc->DatiGenerali.FieldByName("GradiGiorno").AsInteger(), 2600);
}

TEST_F(SceltaComune, AMunicipalityBecomesTheSiteWithItsZonesHeatingSeason)
{
    const TComuneArchivio torino = Comune("Torino", "TO");
    ASSERT_GT(torino.ID, 0);
    AssegnaComuneArchivio(*doc, torino);
    db::TDataSet &g = doc->DatiGenerali;
    EXPECT_EQ(g.State(), db::dsEdit) << "the user confirms the new site";
    g.Post();
    EXPECT_EQ(g.FieldByName("Comune").AsString(), "Torino");
    EXPECT_EQ(g.FieldByName("Provincia").AsString(), "TO");
    EXPECT_EQ(g.FieldByName("Prov1").AsString(), "TO") << "the province whose climate the site takes";
    EXPECT_EQ(g.FieldByName("Zona").AsString(), "E");
    EXPECT_EQ(g.FieldByName("GradiGiorno").AsInteger(), 2617);
    EXPECT_EQ(g.FieldByName("CodiceISTAT").AsString(), "001272");
    EXPECT_NEAR(g.FieldByName("Latitudine").AsFloat(), 45.07, 0.1);
    EXPECT_EQ(Stagione(), (std::vector<int>{15, 10, 15, 4}));
    // The list's altitude, cadastral code and region.
    EXPECT_DOUBLE_EQ(g.FieldByName("Altitudine").AsFloat(), 239.0);
    EXPECT_EQ(g.FieldByName("CodiceCatastale").AsString(), "L219");
    EXPECT_EQ(g.FieldByName("Regione").AsInteger(), 1);
    EXPECT_TRUE(std::find(avvisi.begin(), avvisi.end(), MessaggioAltitudineMancante("Torino")) == avvisi.end())
        << ::testing::PrintToString(avvisi);
}

// The certificate's postcode and position came from the previous site: a
// new municipality names them in one question; No keeps them, Yes puts the
// new site's position in the certification and clears the postcode. The
// same municipality again asks nothing.
TEST_F(SceltaComune, ANewMunicipalityAsksBeforeReplacingTheCertificatesSiteData)
{
    Generali({{"CAP", "20121"}});
    Modifica(doc->Certificazioni, certificazione, {{"CoordinateGISY", 45.46427}, {"CoordinateGISX", 9.18951}});
    // The questions add up over the whole test, so the size of this list tells whether the latest
    // call asked: 1, 2, still 2, then 3 and 4.
    std::vector<std::string> domande;
    bool risposta = false;
    const TChiediComune chiedi = [&](const std::string &d) {
        domande.push_back(d);
        return risposta;
    };
    // Reads the stored row and not the dataset, so it shows what the assignment has already
    // written while DatiGenerali is still in edit.
    const auto coordinate = [&] {
        return std::pair {Valore("SELECT CoordinateGISY FROM Certificazioni WHERE ID = ?", certificazione),
                          Valore("SELECT CoordinateGISX FROM Certificazioni WHERE ID = ?", certificazione)};
    };
    db::TDataSet &g = doc->DatiGenerali;
    const TComuneArchivio bologna = Comune("Bologna", "BO");
    ASSERT_GT(bologna.ID, 0);

    AssegnaComuneArchivio(*doc, bologna, chiedi);
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande[0], "I seguenti dati sono del comune precedente (Milano):\r\n- CAP 20121\r\n"
                          "- coordinate della certificazione \"Certificazione\" (45,46427; 9,18951)\r\n"
                          "Sostituire le coordinate con quelle di Bologna e cancellare il CAP?");
    EXPECT_EQ(g.FieldByName("CAP").AsString(), "20121") << "No keeps them";
    EXPECT_DOUBLE_EQ(coordinate().first.AsFloat(), 45.46427);
    // Cancelling puts Milano back as the site, so the next call is again a change of municipality
    // and asks again.
    g.Cancel();

    risposta = true;
    AssegnaComuneArchivio(*doc, bologna, chiedi);
    ASSERT_EQ(domande.size(), 2u);
    EXPECT_TRUE(g.FieldByName("CAP").IsNull());
    // The expected position is the one the site itself received; the tolerance of 1e-5 used below
    // leaves room for coordinates rounded to five decimals.
    const double lat = g.FieldByName("Latitudine").AsFloat(), lon = g.FieldByName("Longitudine").AsFloat();
    ASSERT_NEAR(lat, 44.49, 0.1);
    EXPECT_NEAR(coordinate().first.AsFloat(), lat, 1e-5);
    EXPECT_NEAR(coordinate().second.AsFloat(), lon, 1e-5);
    g.Post();

    // Nothing of the old site is left: the same municipality asks nothing.
    Generali({{"CAP", "40121"}});
    // There is a postcode to ask about, yet the municipality does not change, so the count stays
    // at 2.
    AssegnaComuneArchivio(*doc, bologna, chiedi);
    EXPECT_EQ(domande.size(), 2u);
    g.Cancel();
    // A municipality of the user's without a position clears the certificate's.
    framework::TArchiveDatiClimatici *utente = manager->GetUserArchiveDatiClimatici();
    db::ExecSQLParams(utente->Connection,
                      "INSERT INTO Comuni (ParentID, Posizione, Tipo, Nome, Provincia, Zona, GradiGiorno) "
                      "VALUES ((SELECT ID FROM Comuni WHERE ParentID IS NULL), 0, 25, 'Borgo Nuovo', 'BO', 'E', 2300)",
                      Variant());
    // The row just inserted has no latitude or longitude, so the question speaks of clearing the
    // coordinates instead of replacing them.
    AssegnaComuneArchivio(*doc, Comune("Borgo Nuovo", "BO"), chiedi);
    ASSERT_EQ(domande.size(), 3u);
    EXPECT_TRUE(domande[2].find("\r\nCancellare le coordinate (il nuovo comune non ne ha) e cancellare il CAP?") !=
                std::string::npos)
        << domande[2];
    EXPECT_TRUE(coordinate().first.IsNull());
    EXPECT_TRUE(coordinate().second.IsNull());
    EXPECT_TRUE(g.FieldByName("CAP").IsNull());
    g.Cancel();

    // The street and number are the previous site's too ("Via Dante 12" of
    // Alessandria is not in Napoli): named, and cleared with the rest.
    Generali({{"Indirizzo", "Via Dante"}, {"Civico", "12"}});
    AssegnaComuneArchivio(*doc, Comune("Torino", "TO"), chiedi);
    ASSERT_EQ(domande.size(), 4u);
    EXPECT_NE(domande[3].find("\r\n- indirizzo Via Dante 12\r\n"), std::string::npos) << domande[3];
    EXPECT_TRUE(domande[3].ends_with("l'indirizzo?")) << domande[3];
    EXPECT_TRUE(g.FieldByName("Indirizzo").IsNull());
    EXPECT_TRUE(g.FieldByName("Civico").IsNull());
    g.Cancel();
}

// The previous site's altitude is not this one's: the site has none, as in
// a fresh document, and the user is told to type it.
TEST_F(SceltaComune, AMunicipalityWithoutAltitudeLeavesTheSiteWithoutAndSaysSo)
{
    // Merged after the law's table, which gives no altitude for it.
    const TComuneArchivio comune = Comune("Valsamoggia", "BO");
    ASSERT_GT(comune.ID, 0);
    // The site starts with an altitude of 122, so the null found later comes from the assignment.
    // A kept 122 would pass for the altitude of the new place.
    ASSERT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("Altitudine").AsFloat(), 122.0);
    AssegnaComuneArchivio(*doc, comune);
    db::TDataSet &g = doc->DatiGenerali;
    g.Post();
    EXPECT_TRUE(g.FieldByName("Altitudine").IsNull());
    EXPECT_EQ(g.FieldByName("CodiceCatastale").AsString(), "M320");
    EXPECT_TRUE(std::find(avvisi.begin(), avvisi.end(), MessaggioAltitudineMancante("Valsamoggia")) != avvisi.end())
        << ::testing::PrintToString(avvisi);
}

// What the import tells of the data it did without is said in the site's
// words: no table of an archive is named.
TEST_F(SceltaComune, TheImportsWarningsNameNoTable)
{
    // The province is known, the corrections of the wind are not.
    db::TADOConnection &tecnico = manager->GetArchiveData()->Connection;
    // The province gets its row, while no row is added to CorrVento: the table can be queried but
    // gives no correction.
    db::ExecSQLParams(tecnico, "CREATE TABLE IF NOT EXISTS Province (ID TEXT PRIMARY KEY, ZonaVento INTEGER, VelVento DOUBLE)",
                      Variant());
    db::ExecSQLParams(tecnico, "INSERT INTO Province (ID, ZonaVento, VelVento) VALUES ('TO', 1, 1.5)", Variant());
    db::ExecSQLParams(tecnico, "CREATE TABLE IF NOT EXISTS CorrVento (ZonaRif INTEGER, Zona INTEGER, C DOUBLE)", Variant());
    const TComuneArchivio torino = Comune("Torino", "TO");
    ASSERT_GT(torino.ID, 0);
    AssegnaComuneArchivio(*doc, torino);
    doc->DatiGenerali.Post();
    // Without a message the loop below would check nothing and still pass.
    ASSERT_FALSE(avvisi.empty());
    for (const std::string &a : avvisi)
        for (const char *tabella : {"tabella", "CorrVento", "Province", "ZoneGeo", "Periodi", "Comuni"})
            EXPECT_EQ(a.find(tabella), std::string::npos) << a;
    // The shipped list gives no wind zone: the user is told to check it.
    EXPECT_TRUE(std::any_of(avvisi.begin(), avvisi.end(),
                            [](const std::string &a) { return a.find("zona vento di Torino") != std::string::npos; }))
        << ::testing::PrintToString(avvisi);
    // The site ends with 4.0 and not with the 1.5 of the row inserted for the province.
    EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("VelVento").AsFloat(), 4.0);
}

// Prov1 is CN although the municipality lies in TO: references given by its own row win over the
// province. Torino, in the test above, ends with TO instead.
TEST_F(SceltaComune, AMunicipalityWithItsOwnSiteDataGivesItToTheSite)
{
    framework::TArchiveDatiClimatici *utente = manager->GetUserArchiveDatiClimatici();
    const int radice = db::LookupValue(utente->Connection, "SELECT ID FROM Comuni WHERE ParentID IS NULL").AsInteger();
    db::ExecSQLParams(utente->Connection,
                      "INSERT INTO Comuni (ParentID, Posizione, Tipo, Nome, Provincia, Zona, GradiGiorno, Altitudine, "
                      "Prov1, Prov2, ZonaVento, TempEsterna) VALUES (?, 0, 25, 'Borgo alto', 'TO', 'F', 3200, 1350, "
                      "'CN', 'AO', 1, -12.5)",
                      Variant(radice));
    const TComuneArchivio borgo = Comune("Borgo alto", "TO");
    ASSERT_GT(borgo.ID, 0);
    AssegnaComuneArchivio(*doc, borgo);
    db::TDataSet &g = doc->DatiGenerali;
    g.Post();
    EXPECT_DOUBLE_EQ(g.FieldByName("Altitudine").AsFloat(), 1350.0);
    EXPECT_EQ(g.FieldByName("Prov1").AsString(), "CN") << "its own reference provinces, not its province";
    EXPECT_EQ(g.FieldByName("Prov2").AsString(), "AO");
    EXPECT_EQ(g.FieldByName("ZonaVento").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(g.FieldByName("TempEsterna").AsFloat(), -12.5);
    EXPECT_TRUE(std::find(avvisi.begin(), avvisi.end(), MessaggioAltitudineMancante("Borgo alto")) == avvisi.end());
}

// Sestriere is in zone F, whose row holds four nulls. The season set by the fixture must be
// cleared, since if kept it would be taken for that of the new site. IsNull tells a cleared field
// from a stored zero.
TEST_F(SceltaComune, AZoneWithoutLimitsOfItsSeasonClearsTheSeason)
{
    const TComuneArchivio sestriere = Comune("Sestriere", "TO");
    ASSERT_GT(sestriere.ID, 0);
    AssegnaComuneArchivio(*doc, sestriere);
    doc->DatiGenerali.Post();
    EXPECT_EQ(doc->DatiGenerali.FieldByName("Zona").AsString(), "F");
    for (const char *c : kStagione)
        EXPECT_TRUE(doc->DatiGenerali.FieldByName(c).IsNull()) << c;
}

TEST_F(SceltaComune, TheSearchMatchesTheTypedTextAnywhereAndTakesItLiterally)
{
    const std::vector<TComuneArchivio> tutti = CercaComuni(*doc, "reggio");
    ASSERT_GE(tutti.size(), 2u);
    for (const TComuneArchivio &c : tutti) EXPECT_NE(c.Nome.find("eggio"), std::string::npos) << c.Nome;
    EXPECT_EQ(tutti.front().Nome.rfind("Reggio", 0), 0u) << "the names that begin with the text come first";
    // The last result has the text further inside, which shows that both kinds of match are
    // present and in this order.
    EXPECT_NE(tutti.back().Nome.rfind("Reggio", 0), 0u) << tutti.back().Nome;
    EXPECT_TRUE(CercaComuni(*doc, "%").empty()) << "a LIKE wildcard typed is a plain character";
    // An empty text matches any name, so the third argument alone limits the result to 10.
    EXPECT_EQ(CercaComuni(*doc, "", 10).size(), 10u);
    TComuneArchivio sparito = Comune("Torino", "TO");
    // Name, province and archive stay valid and just the ID matches no row, as for a municipality
    // deleted after the search. The assignment must refuse it with EWarning.
    sparito.ID = -5;
    EXPECT_THROW(AssegnaComuneArchivio(*doc, sparito), EWarning);
}

} // namespace
} // namespace kelvo::editor
