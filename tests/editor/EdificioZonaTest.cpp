// The thermal zone page's rules on a real project document: formula fields,
// classification, the design temperature carried to the rooms, the envelope
// calculators, the plants serving the zone and the zone's subsystems.

#include "EdificioProva.h"
#include "document/LayoutTestDouble.h"

#include "editor/CalcoliZona.h"
#include "editor/EdificioZona.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Exceptions.h"

#include <filesystem>
#include <fstream>

using namespace kelvo;
using namespace kelvo::editor;

namespace {

TEST(ZonaFormule, ValoriNullERifiuti)
{
    // An empty Valore in a valid row means that the formula evaluates to null. Blank text is
    // therefore valid and clears the value, while "10*" is an error.
    const struct {
        const char *Testo;
        bool Valida;
        std::optional<double> Valore;
    } casi[] = {
        {"10*12", true, 120.0}, {"  10*12 ", true, 120.0}, {"", true, std::nullopt}, {"   ", true, std::nullopt},
        {"1/3", true, 0.333},   {"2.5+0.0004", true, 2.5}, {"10*", false, std::nullopt}, {"abc", false, std::nullopt},
    };
    for (const auto &c : casi) {
        const archives::TValoreFormula e = archives::ValutaFormula(c.Testo);
        EXPECT_EQ(e.Valida, c.Valida) << c.Testo;
        // A rejected formula has no value worth comparing, so the row ends here.
        if (!c.Valida) continue;
        if (c.Valore)
            EXPECT_DOUBLE_EQ(e.Valore.AsFloat(), *c.Valore) << c.Testo;
        else
            EXPECT_TRUE(e.Valore.IsNull()) << c.Testo;
    }
    EXPECT_FALSE(archives::ValutaFormula("10*").Errore.empty());
    // The value field is the formula field's name without its "Formula" ending. A name without
    // that ending gives an empty string, which tells the caller that the field holds no formula.
    EXPECT_EQ(CampoValoreFormula("VolumeFormula"), "Volume");
    EXPECT_EQ(CampoValoreFormula("AreaNettaFormula"), "AreaNetta");
    EXPECT_EQ(CampoValoreFormula("Volume"), "");
    // Classes 0 and 1 share the code "E.1(1)", so class 1 gets " bis" to tell them apart. Class 2
    // keeps its code unchanged.
    EXPECT_EQ(CodiceClassificazione(0, "E.1(1)"), "E.1(1)");
    EXPECT_EQ(CodiceClassificazione(1, "E.1(1)"), "E.1(1) bis");
    EXPECT_EQ(CodiceClassificazione(2, "E.1(2)"), "E.1(2)");
}

TEST(ZonaFormule, RapportoSVSenzaDivisionePerZero)
{
    // The volume is the first argument and the surface the second: 324 / 400 = 0.81. A zero volume
    // gives null instead of a division by zero, and so does a null on either side.
    EXPECT_TRUE(RapportoSV(Variant(0.0), Variant(320.0)).IsNull());
    EXPECT_TRUE(RapportoSV(Variant(324.0), Variant::Null()).IsNull());
    EXPECT_TRUE(RapportoSV(Variant::Null(), Variant(320.0)).IsNull());
    EXPECT_DOUBLE_EQ(RapportoSV(Variant(400.0), Variant(324.0)).AsFloat(), 0.81);
}

TEST(ZonaClassificazione, CampiMostratiPerClasse)
{
    // Each row pairs a class and its parameter with the caption and the fields to show. The
    // parameter counts too: class 13 with 12 shows the days and hides the number, and with 11 it
    // does the opposite.
    const struct {
        int Classe;
        Variant Param;
        const char *Didascalia;
        bool EPacsParam, EPacsNum2, Gwv, CalcolaGwv, EPacsNum, EPacsGiorni;
    } casi[] = {
        {0, Variant::Null(), "Numero letti:", true, false, false, false, true, false},
        {3, Variant(2), "Numero letti:", true, false, false, false, true, true},
        {4, Variant::Null(), "Numero addetti:", false, false, false, false, true, false},
        {7, Variant::Null(), "Numero ospiti:", true, true, true, true, true, false},
        {8, Variant(13), "Numero ospiti:", true, true, true, true, true, true},
        {10, Variant::Null(), "Numero docce installate:", false, false, true, false, true, true},
        {13, Variant(12), "Numero bambini:", true, false, false, false, false, true},
        {13, Variant(11), "Numero bambini:", true, false, false, false, true, false},
        {14, Variant::Null(), "Numero letti:", true, false, true, false, true, false},
    };
    for (const auto &c : casi) {
        const TCampiClassificazione r = CampiClassificazione(Variant(c.Classe), c.Param);
        const std::string caso = std::to_string(c.Classe);
        EXPECT_EQ(r.DidascaliaNumero, c.Didascalia) << caso;
        EXPECT_EQ(r.EPacsParam, c.EPacsParam) << caso;
        EXPECT_EQ(r.EPacsNum2, c.EPacsNum2) << caso;
        EXPECT_EQ(r.Gwv, c.Gwv) << caso;
        EXPECT_EQ(r.CalcolaGwv, c.CalcolaGwv) << caso;
        EXPECT_EQ(r.EPacsNum, c.EPacsNum) << caso;
        EXPECT_EQ(r.EPacsGiorni, c.EPacsGiorni) << caso;
    }
    // The hot-water limit parameters follow the class.
    const auto scuole = ParametriEPacs(Variant(13));
    // The size is asserted first because the next lines index the second element, which would be
    // out of range in a shorter list.
    ASSERT_EQ(scuole.size(), 2u);
    // This is the same 12 that switches class 13 from number to days in the table above, so the
    // IDs of this list and the rule for the fields must change together.
    EXPECT_EQ(scuole[1].ID, 12);
    EXPECT_EQ(std::string(scuole[1].Descrizione), "Altre scuole");
    EXPECT_EQ(ParametriEPacs(Variant(3)).size(), 9u);
    EXPECT_TRUE(ParametriEPacs(Variant::Null()).empty());
}

TEST(ZonaClassificazione, PannelloVolumeAcquaCalda)
{
    // The panel needs both flags and a class that uses it; classes 0 and 9 do not. The calculator
    // is a further step: class 3 has it, while classes 6 and 14 show the panel without it.
    const struct {
        bool Visibile, Produzione;
        int Classe;
        bool Pannello, Calcolatore;
    } casi[] = {
        {true, true, 3, true, true},   {true, true, 0, false, false}, {true, true, 9, false, false},
        {true, true, 6, true, false},  {true, true, 14, true, false}, {true, false, 3, false, false},
        {false, true, 3, false, false},
    };
    for (const auto &c : casi) {
        const auto r = PannelloVolumeACS(c.Visibile, c.Produzione, Variant(c.Classe));
        EXPECT_EQ(r.Pannello, c.Pannello) << c.Classe;
        EXPECT_EQ(r.Calcolatore, c.Calcolatore) << c.Classe;
    }
}

TEST(ZonaSottosistemi, TerminaliDopoUnCambioDiAltezza)
{
    // Terminals of one height range only lose their choice; 12 becomes 11.
    for (int t : {4, 6, 7, 8, 9, 13, 14}) EXPECT_TRUE(TerminaleDopoCambioAltezza(Variant(t)).IsNull()) << t;
    // Terminal 12 belongs to the upper range, but it has a counterpart, 11, that is valid in both
    // ranges, so the choice is converted instead of cleared.
    EXPECT_EQ(TerminaleDopoCambioAltezza(Variant(12)).AsInteger(), 11);
    for (int t : {1, 2, 3, 5, 10, 11}) EXPECT_EQ(TerminaleDopoCambioAltezza(Variant(t)).AsInteger(), t) << t;
    EXPECT_TRUE(TerminaleDopoCambioAltezza(Variant::Null()).IsNull());

    // The two lists must agree with the rule above. The IDs found in one list alone are 4, 13 and
    // 14 for the low range and 6, 7, 8, 9 and 12 for the high one. These are the terminals that a
    // change of range clears or, for 12, converts.
    std::vector<int> bassi, alti;
    for (const auto &t : TerminaliPerAltezza(Variant(0))) bassi.push_back(t.ID);
    for (const auto &t : TerminaliPerAltezza(Variant(3))) alti.push_back(t.ID);
    EXPECT_EQ(bassi, (std::vector<int>{1, 2, 3, 4, 5, 10, 11, 13, 14}));
    EXPECT_EQ(alti, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ZonaSottosistemi, RegolazioneRaffrescamento)
{
    // An empty Corretta means that the pair can stay as it is. Type 1 admits 0 and 1, so 2 and 3
    // are corrected to 1. Type 3 admits 0, 2 and 3, so 1 is corrected to 3. With a null type
    // nothing is corrected.
    const struct {
        Variant Tipo, Caratt;
        std::optional<int> Corretta;
    } casi[] = {
        {Variant(1), Variant(2), 1}, {Variant(1), Variant(3), 1}, {Variant(1), Variant(0), std::nullopt},
        {Variant(1), Variant(1), std::nullopt}, {Variant(2), Variant(1), 3}, {Variant(3), Variant(1), 3},
        {Variant(2), Variant(2), std::nullopt}, {Variant::Null(), Variant(2), std::nullopt},
    };
    for (const auto &c : casi) EXPECT_EQ(CorreggiCaratteristicheRaff(c.Tipo, c.Caratt), c.Corretta);
    EXPECT_EQ(CaratteristicheRaffAmmesse(Variant(1)), (std::vector<int>{0, 1}));
    EXPECT_EQ(CaratteristicheRaffAmmesse(Variant(3)), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(CaratteristicheRaffAmmesse(Variant::Null()).empty());
    EXPECT_EQ(ImpiantiRegolazione(Variant(12)), (std::vector<int>{2, 3}));
    // With no value to filter on, all three choices are offered.
    EXPECT_EQ(ImpiantiRegolazione(Variant::Null()), (std::vector<int>{1, 2, 3}));
}

TEST(ZonaCarichi, ProfiliEIlluminazione)
{
    // Bit h of the mask is entry h of the profile, so bits 0, 8 and 23 switch on the first, ninth
    // and last of the 24 entries.
    const std::vector<bool> ore = ProfiloDaMaschera(Variant((1 << 0) | (1 << 8) | (1 << 23)));
    // An assertion and not an expectation, because the next lines index up to entry 23.
    ASSERT_EQ(ore.size(), 24u);
    EXPECT_TRUE(ore[0] && ore[8] && ore[23]);
    EXPECT_FALSE(ore[1] || ore[22]);
    EXPECT_EQ(MascheraDaProfilo(ore), (1 << 0) | (1 << 8) | (1 << 23));
    // A null mask is read as a profile with no hour on, so converting it back gives 0 and not
    // null.
    EXPECT_EQ(MascheraDaProfilo(ProfiloDaMaschera(Variant::Null())), 0);
    // Description 4 is offered for both 1 and 2; the others belong to one of them. The value 0
    // offers nothing.
    EXPECT_EQ(DescrizioniIlluminazione(Variant(1)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(DescrizioniIlluminazione(Variant(2)), (std::vector<int>{3, 4}));
    EXPECT_TRUE(DescrizioniIlluminazione(Variant(0)).empty());
}

// Adds to the sample building a handler that collects the document's messages, plus helpers that
// create more rooms, zones and plants. The IDs zona, locale, centrale and subalterno come from the
// base fixture.
struct ZonaProva : editor::testing::EdificioProva {
    std::vector<std::string> avvisi;
    // The handler that was installed before the test, kept so that TearDown can put it back.
    document::TDocumentMessageHandler precedente;

    void SetUp() override
    {
        EdificioProva::SetUp();
        // The handler belongs to the whole program and not to this document, and the lambda
        // captures this. Left installed, it would write into a fixture that no longer exists.
        precedente = document::SetDocumentMessageHandler(
            [this](document::TDocumentMessageKind, const std::string &t) { avvisi.push_back(t); });
    }
    void TearDown() override
    {
        // Restored before the base teardown, so that messages raised while the document closes no
        // longer reach avvisi.
        document::SetDocumentMessageHandler(precedente);
        EdificioProva::TearDown();
    }
    // A stored result that a reset removes.
    std::string Risultati()
    {
        const std::string file = doc->GetCalcFileName(document::rfCalcolo);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk when its name is returned. Tests then check whether the file still exists to see
        // whether a reset took place.
        std::ofstream(file) << "<calcolo/>";
        return file;
    }
    // Adds a heated room of area 20 and volume 54 to the given zone and returns its ID. A null ti
    // leaves the room without a design temperature of its own.
    int Stanza(int zonaID, const std::string &nome, const Variant &ti)
    {
        return Oggetto(doc->Stanze, nome, zonaID, document::tree::kStanzaRiscaldata, 9,
                       {{"ParentID", zonaID}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", ti}});
    }
    // A second heated zone in the same unit, of class 0 and with no rooms until a test adds them.
    int AltraZona()
    {
        return Oggetto(doc->Zone, "Zona notte", subalterno, document::tree::kZonaTermica, 2,
                       {{"ParentID", subalterno}, {"Classificazione", 0}, {"Riscaldata", true}});
    }
    int Centrale(const std::string &nome, int tipoSistema)
    {
        // The new plant goes under the same tree node as the fixture's plant, whose parent is
        // looked up here.
        const int id = Oggetto(doc->CentraliTermiche, nome, Valore("SELECT ParentID FROM Tree WHERE ID = ?", centrale).AsInteger(),
                               document::tree::kCentraleTermica, 5, {{"TipoSistema", tipoSistema}});
        return id;
    }
};

TEST_F(ZonaProva, ResidenzialeForzaLaProduzioneDiAcquaCalda)
{
    // ApplicaProduzioneACS works on the current record of the dataset, so the zone has to be
    // located and put in edit first.
    ASSERT_TRUE(doc->Zone.Locate("ID", zona));
    doc->Zone.Edit();
    doc->Zone.FieldByName("ProduzioneACS").SetValue(Variant(false));
    // A residential class checks the box and greys it.
    EXPECT_FALSE(ApplicaProduzioneACS(*doc, doc->Zone));
    EXPECT_TRUE(doc->Zone.FieldByName("ProduzioneACS").AsBoolean());
    // Offices leave the choice to the user.
    doc->Zone.FieldByName("Classificazione").SetValue(Variant(4));
    doc->Zone.FieldByName("ProduzioneACS").SetValue(Variant(false));
    EXPECT_TRUE(ApplicaProduzioneACS(*doc, doc->Zone));
    EXPECT_FALSE(doc->Zone.FieldByName("ProduzioneACS").AsBoolean());
    // Drops the changes, since the test needs the fields in edit and not a stored zone.
    doc->Zone.Cancel();
}

TEST_F(ZonaProva, LaClassificazionePortaISetPointNellaDiagnosi)
{
    ASSERT_TRUE(doc->Zone.Locate("ID", zona));
    // Outside edit nothing changes.
    EXPECT_FALSE(ApplicaClassificazione(*doc, Variant(0)));
    doc->Zone.Edit();
    doc->Zone.FieldByName("Classificazione").SetValue(Variant(0));
    ApplicaClassificazione(*doc, Variant(0));
    doc->Zone.Post();
    engine::TUNIHourValues venti{}, ventisei{};
    // Hours run from 1 to 24. The two profiles are flat, 20 degrees for winter and 26 for summer.
    for (int h = 1; h <= 24; ++h) venti[h] = 20, ventisei[h] = 26;
    EXPECT_EQ(Valore("SELECT TempSetPointInvernale FROM Zone_Diagnosi WHERE IDZona = ?", zona).AsFloat(), 20);
    EXPECT_EQ(Valore("SELECT TempMediaEstiva FROM Zone_Diagnosi WHERE IDZona = ?", zona).AsFloat(), 26);
    // The hourly profiles are stored as text, so the expected value goes through the engine's own
    // conversion instead of being spelled out here.
    EXPECT_EQ(Valore("SELECT TempInvernali24Ore FROM Zone_Diagnosi WHERE IDZona = ?", zona).AsString(),
              engine::HourlyW5D1ToStr(venti));
    EXPECT_EQ(Valore("SELECT TempEstive24Ore FROM Zone_Diagnosi WHERE IDZona = ?", zona).AsString(),
              engine::HourlyW5D1ToStr(ventisei));
}

TEST_F(ZonaProva, TemperaturaDiProgettoSoloAiLocaliAlVecchioValoreOVuoti)
{
    const int vuoto = Stanza(zona, "Bagno", Variant::Null()), caldo = Stanza(zona, "Camera", Variant(24.0));
    const int altra = AltraZona();
    const int fuori = Stanza(altra, "Studio", Variant(20.0));
    // The old value is 20 and the new one 18. Two rooms change: the fixture's room, which was at
    // 20, and the bathroom, which had no value. The bedroom at 24 was set on purpose and keeps its
    // value, and the room at 20 in the other zone is out of reach.
    EXPECT_EQ(RiassegnaTemperatureLocali(*doc, zona, Variant(20.0), Variant(18.0)), 2);
    auto ti = [this](int id) { return Valore("SELECT Ti FROM Stanze WHERE ID = ?", id); };
    EXPECT_EQ(ti(locale).AsFloat(), 18);
    EXPECT_EQ(ti(vuoto).AsFloat(), 18);
    EXPECT_EQ(ti(caldo).AsFloat(), 24);
    EXPECT_EQ(ti(fuori).AsFloat(), 20);
}

TEST_F(ZonaProva, TemperaturaDiProgettoAiLocaliDelDisegno)
{
    // A floor-plan document: the drawing's rooms carry the temperature, the table is not touched.
    doc->DatiGenerali.Edit();
    // This flag makes the drawing, and not the Stanze table, the source of the rooms' data.
    doc->DatiGenerali.FieldByName("CAD").SetValue(Variant(true));
    doc->DatiGenerali.Post();
    auto disegno = std::make_unique<document::testing::FakeStorage>();
    // Ownership of the storage passes to the document further down. This reference is kept so that
    // the test can still read the rooms and the number of saves.
    document::testing::FakeStorage &d = *disegno;
    document::testing::FakeFloor &terra = d.Model.AddFloor(0), &primo = d.Model.AddFloor(3);
    document::testing::FakeRoom &soggiorno = d.Model.AddRoom(terra, "Soggiorno", zona);
    soggiorno.Data.Ti = 20;
    // A room on two floors: its upper part follows the main part.
    document::testing::FakeRoom &scala = d.Model.AddRoom(terra, "Scala", zona);
    scala.Data.Ti = 20;
    // The last argument ties this room to scala as its upper part. It starts at 20 as well, so the
    // test can tell whether it was wrongly changed together with the main part.
    document::testing::FakeRoom &scalaSopra = d.Model.AddRoom(primo, "Scala", zona, &scala);
    scalaSopra.Data.Ti = 20;
    document::testing::FakeRoom &bagno = d.Model.AddRoom(primo, "Bagno", zona);
    bagno.Data.Ti = 24;
    // An ID other than the zone's is enough here to place the room outside the zone.
    document::testing::FakeRoom &studio = d.Model.AddRoom(primo, "Studio", zona + 1000);
    studio.Data.Ti = 20;
    doc->SetLayoutStorage(std::move(disegno));

    // Counts the living room and the main part of the staircase. The upper part does not count as
    // a room of its own.
    EXPECT_EQ(RiassegnaTemperatureLocali(*doc, zona, Variant(20.0), Variant(18.0)), 2);
    EXPECT_EQ(soggiorno.Data.Ti, 18);
    EXPECT_EQ(scala.Data.Ti, 18);
    EXPECT_EQ(scalaSopra.Data.Ti, 20) << "only the main part carries the room's data";
    EXPECT_EQ(bagno.Data.Ti, 24);
    EXPECT_EQ(studio.Data.Ti, 20);
    // One save for the two changed rooms, not one for each.
    EXPECT_EQ(d.Saves, 1);
    // The table still holds the old 20, which shows that the two sources were not both written.
    EXPECT_EQ(Valore("SELECT Ti FROM Stanze WHERE ID = ?", locale).AsFloat(), 20);
    // Nothing at the old value: the drawing is not stored again.
    EXPECT_EQ(RiassegnaTemperatureLocali(*doc, zona, Variant(20.0), Variant(18.0)), 0);
    EXPECT_EQ(d.Saves, 1);
    // Detached last, because the checks above still read the drawing through d.
    doc->SetLayoutStorage(nullptr);
}

TEST_F(ZonaProva, CalcolatoriDellInvolucro)
{
    // Four external walls of 30 cm: X = 0.3 m.
    EXPECT_NEAR(SpessoreMedioPareti(doc->Connection, zona), 0.3, 1e-12);
    // The calculator returns formula text for the field and not a number, so the expected value is
    // formatted in the same way.
    EXPECT_EQ(CalcolaVolumeLordoZona(doc->Connection, zona, Variant(0)),
              NumeroFormula(engine::CalcolaVolumeLordo(0, false, 0.3, 270)));
    // With X = 0.3 the volume becomes 270 / (1 - 0.3), about 385.714. The tolerance is 1e-3
    // because evaluating a formula rounds to three decimals.
    EXPECT_NEAR(archives::ValutaFormula(CalcolaVolumeLordoZona(doc->Connection, zona, Variant(0))).Valore.AsFloat(),
                270 / 0.7, 1e-3);
    // Walls, roof and floor towards the outside, gross.
    EXPECT_EQ(CalcolaSuperficieDisperdenteZona(doc->Connection, zona, true), "308");
    // With false, the same 308 is enlarged for the wall thickness of 0.3 m before it is returned;
    // with true it comes back as it is.
    EXPECT_EQ(CalcolaSuperficieDisperdenteZona(doc->Connection, zona, false),
              NumeroFormula(engine::CalcolaAreaLorda(0.3, 308)));
    EXPECT_EQ(CalcolaSuperficieLordaZona(doc->Connection, zona), NumeroFormula(engine::CalcolaAreaLorda(0.3, 100)));

    // A zone with rooms but no external walls: the thickness message, even
    // for a class whose ratio does not use it.
    const int altra = AltraZona();
    Stanza(altra, "Capannone", Variant(18.0));
    // Both classes must fail with the same message, so the check on the walls comes before the
    // class is looked at.
    for (int classe : {0, 14}) {
        try {
            CalcolaVolumeLordoZona(doc->Connection, altra, Variant(classe));
            // Reached only if no exception was thrown. Without it the test would pass even when
            // the calculator returned a value.
            ADD_FAILURE() << classe;
        } catch (const EWarning &e) {
            EXPECT_EQ(e.Message(), kNessunaPareteEsterna);
        }
    }
    // Without rooms, the rooms' message.
    const int vuota = Oggetto(doc->Zone, "Zona vuota", subalterno, document::tree::kZonaTermica, 3,
                              {{"ParentID", subalterno}, {"Riscaldata", true}});
    EXPECT_THROW(CalcolaVolumeLordoZona(doc->Connection, vuota, Variant(0)), EWarning);
    try {
        // This zone has a room but no structure towards the outside. The answer is a message of
        // its own and not a surface of zero.
        CalcolaSuperficieDisperdenteZona(doc->Connection, altra, true);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), kNessunaStrutturaDisperdente);
    }
}

TEST_F(ZonaProva, CentraliDellaZona)
{
    // The two plants differ in system type, which decides the services they can give: this one is
    // used for heating and hot water, the other, of type 1, for heating alone.
    Modifica(doc->CentraliTermiche, centrale, {{"TipoSistema", 7}});
    const int soloRisc = Centrale("Pompa di calore", 1);
    // Servizi is a bit mask, one bit for each service. The value 3 sets bits 0 and 1, which appear
    // below as Servizio[0] and Servizio[1], and leaves the third service off.
    Esegui("UPDATE Zone_Centrali SET Servizi = 3 WHERE IDZona = ?", zona);
    TCentraliZona g;
    g.Carica(*doc, zona);
    ASSERT_EQ(g.Righe().size(), 1u);
    EXPECT_EQ(g.Righe()[0].IDCentrale, centrale);
    EXPECT_TRUE(g.Righe()[0].Servizio[0] && g.Righe()[0].Servizio[1] && !g.Righe()[0].Servizio[2]);

    // The same plant twice is refused.
    try {
        g.Importa(*doc, centrale, 0);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), kCentraleGiaPresente);
    }
    // Returns the index of the row added to the grid, here the second one. The table is not
    // written until Salva.
    EXPECT_EQ(g.Importa(*doc, soloRisc, 0), 1);
    const TRigaCentrale &nuova = g.Righe()[1];
    EXPECT_EQ(nuova.Nome, "Pompa di calore");
    EXPECT_TRUE(nuova.Servizio[0]);
    EXPECT_FALSE(nuova.Servizio[1] || nuova.Servizio[2]);
    TServiziZona zona0;
    // Hot water is switched on in the zone, so that the grey hot-water cell below is due to the
    // plant and not to the zone.
    zona0.ProduzioneACS = true;
    EXPECT_TRUE(TCentraliZona::ServizioModificabile(nuova, 0, zona0));
    EXPECT_FALSE(TCentraliZona::ServizioModificabile(nuova, 1, zona0));
    EXPECT_FALSE(TCentraliZona::ServizioModificabile(nuova, 2, zona0));
    EXPECT_TRUE(TCentraliZona::DistribuzioneModificabile(nuova, 0));
    EXPECT_FALSE(TCentraliZona::DistribuzioneModificabile(nuova, 1));
    // Without hot-water production the boiler's hot-water cell is grey too.
    EXPECT_FALSE(TCentraliZona::ServizioModificabile(g.Righe()[0], 1, TServiziZona{}));
    // With no distribution records for this plant, the list still offers one entry, the primary
    // one.
    ASSERT_EQ(g.Distribuzioni(soloRisc, 0).size(), 1u);
    EXPECT_EQ(g.Distribuzioni(soloRisc, 0)[0].Nome, "Primaria");

    // Heating absent clears the bit on save; the appended row resets the results.
    std::string file = Risultati();
    TServiziZona s;
    s.ProduzioneACS = true;
    // Heating is declared absent although both rows still have it checked, so the bit has to be
    // removed while saving.
    s.RiscaldamentoAssente = true;
    // The return value tells whether the save reset the calculated results, which the missing file
    // confirms.
    EXPECT_TRUE(g.Salva(*doc, zona, s));
    EXPECT_FALSE(std::filesystem::exists(file));
    // From 3, without the heating bit, only the hot-water bit remains.
    EXPECT_EQ(Valore("SELECT Servizi FROM Zone_Centrali WHERE IDZona = ? AND IDCentrale = ?",
                     Variant::Array({zona, centrale}))
                  .AsInteger(),
              sbACS);
    // This plant had heating alone, so its mask drops to 0. The row is kept all the same, because
    // a plant without services still belongs to the zone.
    EXPECT_EQ(Valore("SELECT Servizi FROM Zone_Centrali WHERE IDZona = ? AND IDCentrale = ?",
                     Variant::Array({zona, soloRisc}))
                  .AsInteger(),
              0);
    EXPECT_EQ(Valore("SELECT Posizione FROM Zone_Centrali WHERE IDCentrale = ?", soloRisc).AsInteger(), 1);

    // Moving and saving only renumbers: no reset.
    EXPECT_EQ(g.Sposta(1, true), 0);
    // The earlier save deleted the results file, so a new one is needed to show that this save
    // leaves it alone.
    file = Risultati();
    EXPECT_FALSE(g.Salva(*doc, zona, TServiziZona::Da(doc->Zone)));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Valore("SELECT Posizione FROM Zone_Centrali WHERE IDCentrale = ?", soloRisc).AsInteger(), 0);

    // A row deleted from the grid goes from the table, and the results with it.
    g.Elimina(0);
    EXPECT_TRUE(g.Distribuzioni(soloRisc, 0).empty());
    EXPECT_TRUE(g.Salva(*doc, zona, TServiziZona::Da(doc->Zone)));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Valore("SELECT Count(*) FROM Zone_Centrali WHERE IDZona = ?", zona).AsInteger(), 1);
    EXPECT_EQ(Valore("SELECT IDCentrale FROM Zone_Centrali WHERE IDZona = ?", zona).AsInteger(), centrale);
}

TEST_F(ZonaProva, SecondariaDellaCentraleNelleScelte)
{
    // A secondary and a primary record for the same plant and service. The list must show the
    // secondary by name, without a second entry for the primary.
    Esegui("INSERT INTO Distribuzione (IDCentrale, Primario, Servizio, Nome) VALUES (?, False, 0, 'Anello nord')",
           centrale);
    Esegui("INSERT INTO Distribuzione (IDCentrale, Primario, Servizio, Nome) VALUES (?, True, 0, 'Principale')",
           centrale);
    TCentraliZona g;
    g.Carica(*doc, zona);
    const auto voci = g.Distribuzioni(centrale, 0);
    ASSERT_EQ(voci.size(), 2u);
    // The primary choice has a null ID, even though a record for it exists, and comes first.
    EXPECT_TRUE(voci[0].ID.IsNull());
    EXPECT_EQ(voci[1].Nome, "Anello nord");
    // Both records are for service 0, so service 1 offers the primary choice alone.
    EXPECT_EQ(g.Distribuzioni(centrale, 1).size(), 1u);
}

TEST_F(ZonaProva, SottosistemiAggiuntiEChiusi)
{
    TSottosistemiZona s = TSottosistemiZona::Da(*doc, zona);
    ASSERT_EQ(s.ID[0].size(), 1u);
    // The first subsystem of a service cannot be closed.
    EXPECT_FALSE(s.ChiudibileScheda(0, 0));
    EXPECT_TRUE(s.PCalcolataAbilitata());
    // Switched on first, so that the count of zero further down proves that adding a subsystem
    // switches it off.
    Esegui("UPDATE Zone_Sistemi SET PCalcolata = True WHERE ParentID = ?", zona);

    const std::string file = Risultati();
    const int nuovo = AggiungiSottosistema(*doc, zona, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    // TSottosistemiZona holds what it read when it was built, so it is read again after each
    // change to the table.
    s = TSottosistemiZona::Da(*doc, zona);
    ASSERT_EQ(s.ID[0].size(), 2u);
    EXPECT_EQ(s.ID[0][1], nuovo);
    // With two subsystems either can be closed, the first included. The rule is that one must
    // remain, not that the first is fixed.
    EXPECT_TRUE(s.ChiudibileScheda(0, 0));
    EXPECT_TRUE(s.ChiudibileScheda(0, 1));
    EXPECT_FALSE(s.ChiudibileScheda(0, 2));  // "Aggiungi"
    // The "Calcolata" option is available while heating has a single subsystem.
    EXPECT_FALSE(s.PCalcolataAbilitata());
    // "Calcolata" is off for every heating subsystem; the new one has its distribution record.
    EXPECT_EQ(Valore("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ? AND PCalcolata = True", zona).AsInteger(), 0);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Distribuzione WHERE IDSistema = ? AND Servizio = 0 AND Primario = False",
                     nuovo)
                  .AsInteger(),
              1);
    // Hiding the tabs keeps only the first.
    const bool nascoste[3] = {true, false, false};
    EXPECT_EQ(TSottosistemiZona::Da(*doc, zona, nascoste).ID[0].size(), 1u);

    EliminaSottosistema(*doc, zona, nuovo);
    EXPECT_EQ(TSottosistemiZona::Da(*doc, zona).ID[0].size(), 1u);
    // The distribution record created with the subsystem is deleted together with it, so no orphan
    // is left in the table.
    EXPECT_EQ(Valore("SELECT Count(*) FROM Distribuzione WHERE IDSistema = ?", nuovo).AsInteger(), 0);
}

TEST_F(ZonaProva, UnoScenarioSullaZonaBloccaISottosistemi)
{
    const int scenario = doc->AddTreeNode("Scenario", Variant::Null(), 200, 1);
    // RifID links the scenario to the zone, and the array follows the order of the placeholders:
    // the zone first, then the scenario's own ID.
    Esegui("UPDATE Tree SET RifID = ? WHERE ID = ?", Variant::Array({zona, scenario}));
    // This subsystem hangs from ParentIDScenario and not from ParentID, so the counts of the
    // zone's own subsystems below do not include it.
    Esegui("INSERT INTO Zone_Sistemi (ParentIDScenario, Servizio) VALUES (?, 0)", scenario);
    // Counted before the attempt, to show that a refusal leaves no half-added subsystem behind.
    const int prima = Valore("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona).AsInteger();
    try {
        AggiungiSottosistema(*doc, zona, 0);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), kSottosistemaInScenario);
    }
    EXPECT_EQ(Valore("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona).AsInteger(), prima);
    const int sistema = Valore("SELECT Min(ID) FROM Zone_Sistemi WHERE ParentID = ?", zona).AsInteger();
    // Deleting is blocked in the same way as adding. The subsystem used here belongs to the zone
    // itself, not to the scenario.
    EXPECT_THROW(EliminaSottosistema(*doc, zona, sistema), EWarning);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona).AsInteger(), prima);
}

TEST_F(ZonaProva, AltezzaDeiLocaliOltreQuattroMetri)
{
    // The zone's heating subsystems with terminals 12, 4, 13, 1 and a user's one.
    const int primo = Valore("SELECT Min(ID) FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0", zona).AsInteger();
    Esegui("UPDATE Zone_Sistemi SET TerminaliIndex = 12 WHERE ID = ?", primo);
    std::vector<std::pair<int, int>> altri;
    // The 0 stands for a subsystem without a terminal and is stored as null by the insert below.
    for (int t : {4, 13, 1, 0}) {
        Esegui("INSERT INTO Zone_Sistemi (ParentID, Servizio, TerminaliIndex) VALUES (?, 0, ?)",
               Variant::Array({zona, t ? Variant(t) : Variant::Null()}));
        // The highest ID is the row just inserted. The pairs keep the order of the list, which the
        // checks further down rely on when they index altri.
        altri.emplace_back(Valore("SELECT Max(ID) FROM Zone_Sistemi").AsInteger(), t);
    }
    // A cooling subsystem keeps its terminal whatever the height.
    Esegui("INSERT INTO Zone_Sistemi (ParentID, Servizio, TerminaliIndex) VALUES (?, 2, 4)", zona);
    const int raff = Valore("SELECT Max(ID) FROM Zone_Sistemi").AsInteger();

    ASSERT_TRUE(doc->Zone.Locate("ID", zona));
    if (!doc->Zone_Sistemi.Active()) doc->Zone_Sistemi.Open();
    // The rows above were inserted with SQL, behind the dataset's back, so it is read again before
    // locating a record in it.
    db::RequeryDataSet(doc->Zone_Sistemi);
    ASSERT_TRUE(doc->Zone_Sistemi.Locate("ID", primo));
    // The height goes from range 0 to range 3. Three terminals change: 12 becomes 11, while 4 and
    // 13 are cleared. Terminal 1 suits both ranges, the null one has nothing to lose, and the
    // cooling subsystem is not counted.
    EXPECT_EQ(AggiornaTerminaliPerAltezza(*doc, zona, Variant(0), Variant(3)), 3);
    // The current subsystem is changed in the dataset, in edit.
    EXPECT_EQ(doc->Zone_Sistemi.State(), db::dsEdit);
    EXPECT_EQ(doc->Zone_Sistemi.FieldByName("TerminaliIndex").AsInteger(), 11);
    // The current record is still in edit, so its new terminal has to be posted before the SQL
    // query below can see it.
    doc->Zone_Sistemi.Post();
    auto terminale = [this](int id) { return Valore("SELECT TerminaliIndex FROM Zone_Sistemi WHERE ID = ?", id); };
    EXPECT_EQ(terminale(primo).AsInteger(), 11);
    EXPECT_TRUE(terminale(altri[0].first).IsNull());
    EXPECT_TRUE(terminale(altri[1].first).IsNull());
    EXPECT_EQ(terminale(altri[2].first).AsInteger(), 1);
    EXPECT_TRUE(terminale(altri[3].first).IsNull());
    EXPECT_EQ(terminale(raff).AsInteger(), 4);
    // Within the same range nothing changes.
    EXPECT_EQ(AggiornaTerminaliPerAltezza(*doc, zona, Variant(1), Variant(3)), 0);
}

TEST_F(ZonaProva, PotenzaEstivaDaiLocali)
{
    // No summer loads calculated yet.
    try {
        // Without any load in the rooms the function warns instead of returning 0, which could be
        // taken for a calculated result.
        PotenzaEstivaZona(doc->Connection, Variant(zona));
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), kPotenzaEstivaNulla);
    }
    Esegui("UPDATE Stanze SET PotenzaEstiva = 1800 WHERE ID = ?", locale);
    const int camera = Stanza(zona, "Camera", Variant(20.0));
    Esegui("UPDATE Stanze SET PotenzaEstiva = 1200 WHERE ID = ?", camera);
    // The zone's power is the sum over its rooms: 1800 + 1200 = 3000.
    EXPECT_EQ(PotenzaEstivaZona(doc->Connection, Variant(zona)), 3000);
}

} // namespace
