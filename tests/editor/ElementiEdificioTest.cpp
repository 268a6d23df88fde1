// The rules of the building element pages on the small test building.

#include "editor/ElementiEdificio.h"

#include "EdificioProva.h"

#include "document/loader/EngineLoader.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/LocaliStrutture.h"
#include "lib/formula/QXEval.h"
#include "lib/formula/dlgParseError.h"
#include "lib/util/Exceptions.h"

#include <map>
#include <optional>

namespace kelvo::editor {
namespace {

using testing::Campi;
using testing::EdificioProva;

// Fixture over the small test building that also records the texts the formula parser reports. The
// hook is global to the formula library, so each test installs its own in SetUp and takes it away
// in TearDown.
struct ElementiEdificio : EdificioProva {
    std::vector<std::string> erroriFormula;
    void SetUp() override
    {
        EdificioProva::SetUp();
        // The lambda keeps `this`, so the hook must not outlive the fixture object.
        formula::SetParseErrorHook([this](const std::string &t) { erroriFormula.push_back(t); });
    }
    void TearDown() override
    {
        // An empty function replaces the lambda before the fixture goes away. Left in place, a
        // later parse error in another test would call into a destroyed object.
        formula::SetParseErrorHook({});
        EdificioProva::TearDown();
    }
    // Finds a tree node by name among those of kind 50. The kind is part of the query because
    // surfaces of kind 127 live in the same table; a name is expected to be unique within its
    // kind.
    int Struttura(const char *nome) { return Valore("SELECT ID FROM Tree WHERE Nome = ? AND Tipo = 50", nome).AsInteger(); }
    int Superficie(const char *nome) { return Valore("SELECT ID FROM Tree WHERE Nome = ? AND Tipo = 127", nome).AsInteger(); }
};

// Storage turns the decimal comma into a point and leaves the semicolons between arguments alone.
// The screen text is built from the current separator, so the test holds under any locale.
TEST(FormuleElementi, FormulaTextsAreStoredWithThePointAndShownWithTheProgramSeparator)
{
    EXPECT_EQ(FormulaPerArchivio("2,5*4+ERONE(3;4;5)"), "2.5*4+ERONE(3;4;5)");
    EXPECT_EQ(FormulaPerSchermo("2.5*4"), std::string("2") + formula::LocaleDecimalSeparator() + "5*4");
}

// Runs each text through the formula rule of the room page and checks its three outcomes: a number
// written to the value field, a null for a blank text, or an abort that leaves the value
// untouched.
TEST_F(ElementiEdificio, FormulaFieldsGiveTheirValueNullOrAbortTheEdit)
{
    // The 0.333 expected for 1/3 shows that the result is rounded to three decimals before it is
    // stored. The two blank texts are valid input and clear the value; they are not errors.
    const struct {
        const char *Testo;
        bool Valida;
        Variant Valore;
    } casi[] = {
        {"10*12", true, Variant(120.0)},  {" 2,5*4 ", true, Variant(10.0)}, {"1/3", true, Variant(0.333)},
        {"", true, Variant::Null()},      {"   ", true, Variant::Null()},   {"10*", false, Variant()},
        {"1/0", false, Variant()},        {"dieci", false, Variant()},
    };
    db::TDataSet &stanze = doc->Stanze;
    ASSERT_TRUE(stanze.Locate("ID", locale));
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Testo);
        stanze.Edit();
        // 55 is a marker that no formula here produces. Finding it afterwards proves that nothing
        // was written, and losing it proves that the rule did write, also when it wrote a null.
        stanze.FieldByName("Area").SetAsFloat(55);
        erroriFormula.clear();
        db::TField &f = stanze.FieldByName("AreaFormula");
        f.SetAsString(c.Testo);
        // Each pair names a formula field and the field that takes its value. The changed field
        // selects the pair, so editing AreaFormula must write Area and leave the volume pair out
        // of it.
        const std::initializer_list<TCoppiaFormula> coppie = {{"AreaFormula", "Area"}, {"VolumeFormula", "Volume"}};
        if (c.Valida) {
            EXPECT_TRUE(ValutaCampoFormula(stanze, &f, coppie));
            EXPECT_TRUE(erroriFormula.empty());
            if (c.Valore.IsNull())
                EXPECT_TRUE(stanze.FieldByName("Area").IsNull());
            else
                EXPECT_DOUBLE_EQ(stanze.FieldByName("Area").AsFloat(), c.Valore.AsFloat());
        } else {
            // The caller is stopped with EAbort after the hook has received the message. One
            // message per bad formula is expected, and the list is cleared in each round so that
            // the count belongs to this case.
            EXPECT_THROW(ValutaCampoFormula(stanze, &f, coppie), EAbort);
            EXPECT_EQ(erroriFormula.size(), 1u);
            EXPECT_DOUBLE_EQ(stanze.FieldByName("Area").AsFloat(), 55);
        }
        // Brings the record back to its stored values, so the next case doesn't start from this
        // one's formula or area.
        stanze.Cancel();
    }
    // Other fields, and a record not being edited, are left alone.
    stanze.Edit();
    // The record is in edit here, but Ti is not the formula field of the given pair, so the rule
    // answers false.
    EXPECT_FALSE(ValutaCampoFormula(stanze, &stanze.FieldByName("Ti"), {{"AreaFormula", "Area"}}));
    stanze.Cancel();
    // Now the field matches but Cancel has ended the edit. The rule must check the dataset's state
    // before it writes, or a mere scroll through the records could change data.
    EXPECT_FALSE(ValutaCampoFormula(stanze, &stanze.FieldByName("AreaFormula"), {{"AreaFormula", "Area"}}));
}

// Both totals are sums over zones, and the ratio is surface over volume: 320 / 324, about 0.988.
// The building and its unit give the same volume of 324.
TEST_F(ElementiEdificio, TheBuildingAndTheUnitSumTheirZonesAndSVNeedsAVolume)
{
    const TTotaliVolume e = TotaliEdificio(doc->Connection, NodoDiTipo(document::tree::kEdificio));
    EXPECT_DOUBLE_EQ(e.Volume.AsFloat(), 324);
    EXPECT_DOUBLE_EQ(e.Superficie.AsFloat(), 320);
    EXPECT_NEAR(e.SV.AsFloat(), 320.0 / 324, 1e-12);
    const TTotaliVolume s = TotaliSubalterno(doc->Connection, subalterno);
    EXPECT_DOUBLE_EQ(s.Volume.AsFloat(), 324);

    // A building without zones shows nothing.
    const int vuoto = doc->AddTreeNode("Vuoto", NodoDiTipo(document::tree::kEdifici), document::tree::kEdificio, 9);
    const TTotaliVolume v = TotaliEdificio(doc->Connection, vuoto);
    EXPECT_TRUE(v.Volume.IsNull() && v.Superficie.IsNull() && v.SV.IsNull());

    // The volume is the first argument and the surface the second: 100 and 50 give 0.5. A zero
    // volume gives null instead of a division by zero, as does a null on either side.
    EXPECT_TRUE(RapportoSV(0.0, 50.0).IsNull());
    EXPECT_TRUE(RapportoSV(Variant::Null(), 50.0).IsNull());
    EXPECT_TRUE(RapportoSV(100.0, Variant::Null()).IsNull());
    EXPECT_DOUBLE_EQ(RapportoSV(100.0, 50.0).AsFloat(), 0.5);
}

// The plant's services are a sum of flags: 1 heating, 2 hot water, 4 cooling, as the captions
// further down show. System type 3 needs both 1 and 2, and type 4 comes with cooling, so 5 = 1 + 4
// gives {1, 4}. With 0, no service set, the whole list is offered; in 15 the extra flag 8 adds
// nothing.
TEST(AccumuloElementi, TheSystemListFollowsThePlantsServices)
{
    const struct {
        int Centrale;
        std::vector<int> Tipi;
    } casi[] = {{0, {1, 2, 3, 4}}, {2, {2}}, {3, {1, 2, 3}}, {1, {1}}, {7, {1, 2, 3, 4}}, {5, {1, 4}}, {15, {1, 2, 3, 4}}};
    for (const auto &c : casi) EXPECT_EQ(TipiSistemaAccumulo(c.Centrale), c.Tipi) << c.Centrale;
    EXPECT_EQ(DescrizioneServizi(1), "Solo riscaldamento");
    EXPECT_EQ(DescrizioneServizi(2), "Solo acqua calda sanitaria");
    EXPECT_EQ(DescrizioneServizi(3), "Riscaldamento + acqua calda sanitaria");
    EXPECT_EQ(DescrizioneServizi(4), "Solo raffrescamento");
    // Heating with hot water admits a solar tank, while cooling alone does not.
    EXPECT_TRUE(AccumuloSolareAmmesso(3));
    EXPECT_FALSE(AccumuloSolareAmmesso(4));
}

// The plant is looked for two levels above the tank: tank, folder, plant. Its services are then
// read from TipoSistema and narrow the list of systems.
TEST_F(ElementiEdificio, ATankFindsItsPlantOrSaysWhyItCannot)
{
    // Sets hot water alone, so that the expected list {2} differs from the full one a plant
    // without services would give.
    Esegui("UPDATE CentraliTermiche SET TipoSistema = 2 WHERE ID = ?", centrale);
    const int cartella = doc->AddTreeNode("Accumuli", centrale, document::tree::kAccumuli, 5);
    const int accumulo = doc->AddTreeNode("Accumulo", cartella, 56, 1);
    const TCentraleAccumulo c = CentraleAccumulo(doc->Connection, accumulo);
    EXPECT_TRUE(c.Trovata);
    EXPECT_EQ(c.Servizi, 2);
    EXPECT_EQ(TipiSistemaAccumulo(c.Servizi), std::vector<int>{2});

    // A tank with no grandparent, and one whose grandparent is no plant.
    const int orfano = doc->AddTreeNode("Orfano", Variant::Null(), 56, 1);
    // This node does have a parent, the zone, so the lookup gets further than for the orphan and
    // must still reject what it finds above.
    const int fuori = doc->AddTreeNode("Fuori", zona, 56, 1);
    for (int id : {orfano, fuori}) {
        const TCentraleAccumulo e = CentraleAccumulo(doc->Connection, id);
        EXPECT_FALSE(e.Trovata);
        EXPECT_FALSE(e.Errore.empty());
    }
    const auto zone = ZoneInstallazione(doc->Connection);
    // Stops the test before the fixed indexes below could read past the end of the list.
    ASSERT_GE(zone.size(), 3u);
    EXPECT_EQ(zone[0].Nome, "<Centrale termica>");
    // The plant's own row carries the ID 0 and the row after it a null ID. The two must stay
    // distinct, since a comparison that takes null for zero would confuse them; the building's
    // zones start at the third row.
    EXPECT_EQ(zone[0].ID.AsInteger(), 0);
    EXPECT_TRUE(zone[1].ID.IsNull());
    EXPECT_EQ(zone[2].ID.AsInteger(), zona);
}

// The fictitious wall is the second argument plus the first divided by the third. For the first
// row that is 0.3 + 0.0135 / 0.3 = 0.345, exactly 1.15 times 0.3, and the limit itself still
// counts as corrected. One step more, 0.0136, gives about 0.3453 and fails.
TEST(PonteElementi, ABridgeIsCorrectedWhenTheFictitiousWallExceedsTheWallByAtMost15Percent)
{
    // U 0.3 W/m2K, Lf 0.3 m: the limit 0.345 is reached at psi 0.0135 W/mK.
    const struct {
        Variant Psi, U, Lf;
        TValutazionePonte Attesa;
        double UFittizia;
    } casi[] = {
        {0.0135, 0.3, 0.3, TValutazionePonte::Corretto, 0.345},
        {0.0136, 0.3, 0.3, TValutazionePonte::NonCorretto, 0.3 + 0.0136 / 0.3},
        {0.01, 0.3, 0.3, TValutazionePonte::Corretto, 0.3 + 0.01 / 0.3},
        // Below 1.15 x U x Lf yet far over the 15 %.
        {0.1, 0.3, 0.3, TValutazionePonte::NonCorretto, 0.3 + 0.1 / 0.3},
        {0.0, 0.5, 0.2, TValutazionePonte::Corretto, 0.5},
    };
    for (const auto &c : casi) {
        const TEsitoPonte e = ValutaPonte(c.Psi, c.U, c.Lf);
        EXPECT_EQ(e.Valutazione, c.Attesa) << c.Psi.AsFloat();
        EXPECT_NEAR(e.UFittizia.AsFloat(), c.UFittizia, 1e-12);
    }
    // Each row lacks one input, and the last has a zero divisor. The outcome must be "not
    // assessable" with a null result, neither a pass nor an infinite value.
    for (const auto &[psi, u, lf] : {std::tuple<Variant, Variant, Variant>{Variant::Null(), 0.3, 0.3},
                                     {0.01, Variant::Null(), 0.3}, {0.01, 0.3, Variant::Null()}, {0.01, 0.3, 0.0}}) {
        const TEsitoPonte e = ValutaPonte(psi, u, lf);
        EXPECT_EQ(e.Valutazione, TValutazionePonte::NonValutabile);
        EXPECT_TRUE(e.UFittizia.IsNull());
    }
    EXPECT_STREQ(TestoValutazionePonte(TValutazionePonte::NonCorretto), "Non corretto");
    // A true second argument hides the correction even for type 2, and a null type hides it
    // whatever the flag.
    EXPECT_FALSE(CorrezionePonteVisibile(2, true));
    EXPECT_TRUE(CorrezionePonteVisibile(2, false));
    EXPECT_FALSE(CorrezionePonteVisibile(Variant::Null(), false));
}

// The list index is the stored type less one, with null and 0 read as type 1. Where the first
// method is not allowed, the index is raised to at least 1: type 1 shows index 1 instead of 0,
// while type 3 stays at 2.
TEST(ZonaNonCalcolataElementi, ANewBuildingShowsTheAnalyticMethodForTheFirst)
{
    const struct {
        Variant Tipo;
        bool PrimoAmmesso;
        int Indice;
    } casi[] = {{1, false, 1}, {0, false, 1}, {Variant::Null(), false, 1}, {2, false, 1}, {3, false, 2},
                {1, true, 0},  {2, true, 1},  {3, true, 2},                {Variant::Null(), true, 0}, {0, true, 0}};
    for (const auto &c : casi)
        EXPECT_EQ(MetodoZonaNonCalcolata(c.Tipo, c.PrimoAmmesso), c.Indice)
            << db::VarToIntDef(c.Tipo, -1) << " " << c.PrimoAmmesso;
    // The room type shows at index 0, and at index 1 when the second argument is true.
    EXPECT_TRUE(TipoLocaleVisibile(0, false));
    EXPECT_FALSE(TipoLocaleVisibile(1, false));
    EXPECT_TRUE(TipoLocaleVisibile(1, true));
    EXPECT_FALSE(RicambiVisibile(0));
    // The way back adds one to the index. It is no exact inverse for a new building: a stored type
    // 1 appears at index 1, which reads back as type 2.
    EXPECT_EQ(TipoDaMetodo(1), 2);
}

// The caption depends on both numbers, so Tipologia 6 is a roof for kind 50 but an upward-flow
// window for kind 53. An unknown kind or a null Tipologia gives an empty text.
TEST(StruttureElementi, KindCaptionsComeFromTheNodeKindAndTheTipologia)
{
    EXPECT_EQ(CaptionElemento(50, 0), "Parete esterna");
    EXPECT_EQ(CaptionElemento(50, 6), "Copertura");
    EXPECT_EQ(CaptionElemento(51, 2), "Botola esterna (flusso discendente)");
    EXPECT_EQ(CaptionElemento(53, 6), "Finestra orizzontale esterna (flusso ascendente)");
    EXPECT_EQ(CaptionElemento(54, 0), "");
    EXPECT_EQ(CaptionElemento(50, Variant::Null()), "");
    // The arguments are the old and the new Tipologia. Leaving type 1, the internal wall, for 0 or
    // 2 detaches the rooms; entering it, staying put or moving from 2 to 3 doesn't.
    EXPECT_TRUE(TipologiaStaccaLocali(1, 2));
    EXPECT_TRUE(TipologiaStaccaLocali(1, 0));
    EXPECT_FALSE(TipologiaStaccaLocali(2, 2));
    EXPECT_FALSE(TipologiaStaccaLocali(0, 1));
    EXPECT_FALSE(TipologiaStaccaLocali(2, 3));
}

// Having a surface in a room is not enough to be in use: the roof has one and still answers false,
// because no opening lies in it. For kind 53 the window's own ID is asked.
TEST_F(ElementiEdificio, AStructureIsInUseWhileARoomOpeningLiesInIt)
{
    EXPECT_TRUE(StrutturaInUso(doc->Connection, 50, Struttura("Parete esterna")));
    EXPECT_FALSE(StrutturaInUso(doc->Connection, 50, Struttura("Copertura")));
    const Variant finestra = Valore("SELECT ID FROM Tree WHERE Tipo = 53");
    EXPECT_TRUE(StrutturaInUso(doc->Connection, 53, finestra));
    // The roof's ID paired with another kind finds nothing, so the kind given takes part in the
    // search.
    EXPECT_FALSE(StrutturaInUso(doc->Connection, 51, Struttura("Copertura")));
}

TEST_F(ElementiEdificio, ATipologiaChangeToAnOuterKindDetachesTheRoomSurfacesInTheSamePost)
{
    const int parete = Struttura("Parete esterna"), tetto = Struttura("Copertura");
    // Ties every surface to the room to give the counts a known start: four surfaces for the wall
    // and one for the roof.
    Esegui("UPDATE Stanze_Strutture SET RoomID = ?", locale);
    auto conta = [&](int s) {
        return Valore("SELECT COUNT(*) FROM Stanze_Strutture WHERE StructID = ? AND RoomID IS NOT NULL", s).AsInteger();
    };
    // The rule works as long as somebody holds this handle. The handle from the second call is a
    // temporary and is gone at the end of its statement, so `collegamento` remains the sole holder
    // in this test.
    auto collegamento = CollegaStaccoLocali(*doc);
    EXPECT_EQ(CollegaStaccoLocali(*doc), collegamento);  // one per document, shared

    Modifica(doc->Strutture, parete, {{"Tipologia", 1}});
    EXPECT_EQ(conta(parete), 4);  // an internal wall keeps them
    // Going from 1 to 2 is a detaching change. The rule clears RoomID while the structure is
    // posted; the surface rows themselves stay.
    Modifica(doc->Strutture, parete, {{"Tipologia", 2}});
    EXPECT_EQ(conta(parete), 0);
    EXPECT_EQ(conta(tetto), 1);  // other structures keep theirs

    // A post that fails leaves the rooms as they were.
    Esegui("UPDATE Stanze_Strutture SET RoomID = ?", locale);
    Modifica(doc->Strutture, parete, {{"Tipologia", 1}});
    // The trigger makes the database refuse the structure's own update, recognised by the
    // thickness 99. The detaching belongs to the same post and must vanish with it.
    Esegui("CREATE TRIGGER rifiuta BEFORE UPDATE ON Strutture WHEN NEW.Spessore = 99 BEGIN "
           "SELECT RAISE(ABORT, 'rifiutato'); END");
    ASSERT_TRUE(doc->Strutture.Locate("ID", parete));
    doc->Strutture.Edit();
    doc->Strutture.FieldByName("Tipologia").SetAsInteger(0);
    doc->Strutture.FieldByName("Spessore").SetAsFloat(99);
    EXPECT_ANY_THROW(doc->Strutture.Post());
    // A failed post leaves the record in edit with the refused values, so they are dropped before
    // the dataset is used again.
    doc->Strutture.Cancel();
    EXPECT_EQ(conta(parete), 4);

    // Without the page's write nothing else happens.
    Esegui("DROP TRIGGER rifiuta");
    // Releasing the last handle removes the rule. The same step from 1 to 2 that emptied the links
    // earlier now leaves all four.
    collegamento.reset();
    Modifica(doc->Strutture, parete, {{"Tipologia", 2}});
    EXPECT_EQ(conta(parete), 4);
}

// The wall's net area is its gross area less all its openings, recomputed when an opening's Area
// is posted.
TEST_F(ElementiEdificio, AnOpeningAreaChangeGivesItsWallTheNetAreaInTheSamePost)
{
    const int sud = Superficie("Parete sud");
    auto areaParete = [&] { return Valore("SELECT Area FROM Stanze_Strutture WHERE ID = ?", sud).AsFloat(); };
    auto collegamento = CollegaAreaNettaParete(*doc);
    Modifica(doc->Stanze_Strutture_Serramenti, finestre[0], {{"Area", 3.0}});
    // 27 is the gross area, 3 the opening just changed and 2.25 the other one, which leaves 21.75.
    EXPECT_DOUBLE_EQ(areaParete(), 27 - 3 - 2.25);
    if (!doc->Stanze_Strutture.Active()) doc->Stanze_Strutture.Open();
    ASSERT_TRUE(doc->Stanze_Strutture.Locate("ID", sud));
    // The query above read the database; this reads the dataset. Both must agree, or the page
    // would show an old area and could write it back.
    EXPECT_DOUBLE_EQ(doc->Stanze_Strutture.FieldByName("Area").AsFloat(), 21.75);

    // Another field changed: the wall is not written.
    Esegui("UPDATE Stanze_Strutture SET Area = 1 WHERE ID = ?", sud);
    Modifica(doc->Stanze_Strutture_Serramenti, finestre[0], {{"Fc", 0.5}});
    EXPECT_DOUBLE_EQ(areaParete(), 1);

    // A refused post leaves the wall's area.
    Esegui("CREATE TRIGGER rifiuta BEFORE UPDATE ON Stanze_Strutture_Serramenti WHEN NEW.Area = 4 BEGIN "
           "SELECT RAISE(ABORT, 'rifiutato'); END");
    ASSERT_TRUE(doc->Stanze_Strutture_Serramenti.Locate("ID", finestre[1]));
    doc->Stanze_Strutture_Serramenti.Edit();
    doc->Stanze_Strutture_Serramenti.FieldByName("Area").SetAsFloat(4);
    EXPECT_ANY_THROW(doc->Stanze_Strutture_Serramenti.Post());
    doc->Stanze_Strutture_Serramenti.Cancel();
    EXPECT_DOUBLE_EQ(areaParete(), 1);
}

TEST_F(ElementiEdificio, TheCondensationCheckTakesTheWarmestRoomOrTheDesignTemperature)
{
    const int parete = Struttura("Parete esterna");
    // Both values differ from the fallbacks 20 and 3, so each result shows where it was taken
    // from.
    Modifica(doc->Stanze, locale, {{"Ti", 18.0}, {"ClasseVapore", 4}});
    TCondizioniInterne c = CondizioniInterne(*doc, parete);
    EXPECT_DOUBLE_EQ(c.Ti, 18);
    EXPECT_EQ(c.Classe, 4);
    // No room: the category's design temperature (20 C in the archive) and class 3.
    const int libera = Oggetto(doc->Strutture, "Libera", NodoDiTipo(document::tree::kPareti), 50, 5,
                               {{"Tipologia", 0}, {"Spessore", 20.0}, {"Dati_Produttore", true}, {"U", 0.4}});
    c = CondizioniInterne(*doc, libera);
    EXPECT_DOUBLE_EQ(c.Ti, 20);
    EXPECT_EQ(c.Classe, 3);
    // A null room temperature counts as no room.
    Modifica(doc->Stanze, locale, {{"Ti", Variant::Null()}});
    c = CondizioniInterne(*doc, parete);
    EXPECT_DOUBLE_EQ(c.Ti, 20);
    EXPECT_EQ(c.Classe, 3);

    // A structure of no thickness is not checked.
    engine::TStruttura vuota;
    int mi = 0, mf = 0;
    EXPECT_FALSE(PreparaGlaserProgetto(*doc, vuota, libera, true, mi, mf));
    EXPECT_EQ(mi, 0);
}

// A null ID, an ID that doesn't exist and a zone without a parent all answer false; none of them
// is an error.
TEST_F(ElementiEdificio, ARoomsZoneIsCalculatedUnderADwellingUnit)
{
    EXPECT_TRUE(ZonaCalcolata(doc->Connection, zona));
    EXPECT_FALSE(ZonaCalcolata(doc->Connection, Variant::Null()));
    EXPECT_FALSE(ZonaCalcolata(doc->Connection, 999999));
    Esegui("UPDATE [Zone] SET ParentID = NULL WHERE ID = ?", zona);
    EXPECT_FALSE(ZonaCalcolata(doc->Connection, zona));
}

// The type decides first: null or anything up to 1 means no screen and gives 0. From type 2 on the
// position decides: 1 gives 2 (external), 2 to 5 give 1 (internal), null or 0 gives 0.
TEST(SchermiElementi, TheCollocationFollowsTheScreenTypeAndThenItsPosition)
{
    const Variant N = Variant::Null();
    const struct {
        Variant Tipo, Posizione;
        // Zero and an empty optional differ: 0 is written to the record, while an empty optional
        // leaves the stored value as it is.
        std::optional<int> Collocazione;
    } casi[] = {
        // No screen: none, whatever the position says.
        {N, Variant(1), 0}, {Variant(0), Variant(2), 0}, {Variant(1), Variant(1), 0}, {Variant(-3), Variant(1), 0},
        // A screen without a position: none.
        {Variant(2), N, 0}, {Variant(4), Variant(0), 0},
        // "Esterna" is external; "Interna" and the integrated ones internal.
        {Variant(2), Variant(1), 2}, {Variant(7), Variant(1), 2}, {Variant(4), Variant(2), 1},
        {Variant(3), Variant(3), 1}, {Variant(5), Variant(4), 1}, {Variant(6), Variant(5), 1},
        // Beyond the list: left as it is.
        {Variant(4), Variant(6), std::nullopt}, {Variant(4), Variant(-1), std::nullopt},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(::testing::Message() << "tipo " << c.Tipo.AsString() << " posizione " << c.Posizione.AsString());
        EXPECT_EQ(CollocazioneSchermo(c.Tipo, c.Posizione), c.Collocazione);
    }
}

// Types below 2 hide the screen's data altogether. The curtain, type 2, shows the curtain choice,
// and the others listed show transparency and colour, so the two groups don't appear together.
TEST(SchermiElementi, TheSheetShowsTheScreensDataByItsType)
{
    const struct {
        Variant Tipo;
        bool Dati, TrasparenzaColore, Tendaggio;
    } casi[] = {
        {Variant::Null(), false, false, false}, {Variant(1), false, false, false}, {Variant(2), true, false, true},
        {Variant(3), true, true, false},        {Variant(7), true, true, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Tipo.AsString());
        const TVisibilitaSchermo v = VisibilitaSchermo(c.Tipo);
        EXPECT_EQ(v.DatiSchermo, c.Dati);
        EXPECT_EQ(v.TrasparenzaColore, c.TrasparenzaColore);
        EXPECT_EQ(v.Tendaggio, c.Tendaggio);
    }
}

// A Lombardy project typed in the tables, without a floor plan: the screens
// set on its windows through the page's rules reach the engine's windows.
TEST_F(ElementiEdificio, ALombardyWindowsScreensTypedInTheTablesReachTheEngine)
{
    Generali({{"MetodoCalcolo", 2}});
    ASSERT_TRUE(doc->IsMetodoLombardia());
    db::TDataSet &serramenti = doc->Stanze_Strutture_Serramenti;
    if (!serramenti.Active()) serramenti.Open();
    // The window page's data link, with its rule.
    db::TDataSource pagina;
    // The rule is attached before the dataset, so it is there from the first event. It runs at
    // every field change and writes CollocazioneSchermo into the record being edited.
    pagina.OnDataChange = [&](db::TDataSource &, db::TField *campo) { AggiornaCollocazioneSchermo(serramenti, campo); };
    pagina.SetDataSet(&serramenti);
    // Leaves the record in edit on purpose, so that the rule's effect can be read before the post.
    // The ASSERT inside ends this lambda alone, not the test.
    auto scrivi = [&](int finestra, const Campi &campi) {
        ASSERT_TRUE(serramenti.Locate("ID", finestra));
        serramenti.Edit();
        for (const auto &[campo, valore] : campi) serramenti.FieldByName(campo).SetValue(valore);
    };
    auto collocazione = [&] { return serramenti.FieldByName("CollocazioneSchermo").Value(); };

    // A Venetian blind: none until it has a position, then outside.
    scrivi(finestre[0], {{"TipoSchermoSolare", 4}});
    EXPECT_EQ(collocazione(), Variant(0));
    scrivi(finestre[0], {{"PosizioneSchermoSolare", 1}, {"TrasparenzaSchermoSolare", 2}, {"ColoreSchermoSolare", 1}});
    EXPECT_EQ(collocazione(), Variant(2));
    serramenti.Post();
    // A curtain inside.
    scrivi(finestre[1], {{"TipoSchermoSolare", 2}, {"PosizioneSchermoSolare", 2}, {"TipoTendaggio", 3}});
    EXPECT_EQ(collocazione(), Variant(1));
    serramenti.Post();
    // Reads the table itself, since the checks above saw just the dataset's buffer.
    EXPECT_EQ(Valore("SELECT CollocazioneSchermo FROM Stanze_Strutture_Serramenti WHERE ID = ?", finestre[0]), Variant(2));
    EXPECT_EQ(Valore("SELECT CollocazioneSchermo FROM Stanze_Strutture_Serramenti WHERE ID = ?", finestre[1]), Variant(1));
    // Out of edit the rule writes nothing.
    EXPECT_FALSE(AggiornaCollocazioneSchermo(serramenti, &serramenti.FieldByName("TipoSchermoSolare")));

    // The engine is filled from the tables, so this has to follow the posts.
    engine::TEngineLoader(*doc).Load(doc->GetEngineClass(), false);
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    const engine::IUNILocalePtr l = motore->FindLocale(locale);
    ASSERT_NE(l, nullptr);
    // Keyed by ID because the order of walls and windows in the engine is not part of what is
    // tested.
    std::map<int, engine::IUNIStrutturaFinestraPtr> inMotore;
    engine::TUNIEsposizione esposizione{};
    for (int i = 0; i < l->GetStrutture()->GetCount(); ++i) {
        const auto s = l->GetStrutture()->GetItem(i);
        for (int j = 0; j < s->GetFinestre()->GetCount(); ++j) {
            inMotore[s->GetFinestre()->GetItem(j)->GetID()] = s->GetFinestre()->GetItem(j);
            esposizione = s->GetEsposizione();
        }
    }
    ASSERT_EQ(inMotore.size(), 2u);
    // The expected factors below are computed for a south front, so the wall's exposure is
    // confirmed first.
    ASSERT_EQ(esposizione, engine::TUNIEsposizione::ueSud);

    // The curtain: its table factor in every month.
    const engine::IUNIStrutturaFinestraPtr tenda = inMotore[finestre[1]];
    ASSERT_NE(tenda, nullptr);
    // Not absolute: the curtain's 0.95 is a reduction factor. For the blind the flag is true and
    // the monthly value is itself the total transmittance.
    EXPECT_FALSE(tenda->GetFattoreRiduzioneAssoluto());
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(tenda->GetFattoreRiduzione()->GetValue(m), 0.95) << m;

    // The blind: the window's total transmittance with it, by the share of
    // each month it is drawn on a south front (most in winter).
    const engine::IUNIStrutturaFinestraPtr veneziana = inMotore[finestre[0]];
    ASSERT_NE(veneziana, nullptr);
    ASSERT_NE(veneziana->GetFinestra(), nullptr);
    EXPECT_TRUE(veneziana->GetFattoreRiduzioneAssoluto());
    // The first four arguments repeat what was typed for this window: type 4, position 1,
    // transparency 2, colour 1. Since the loader's own function gives the expected values, this
    // proves that the typed data arrive, not that the factors are right.
    const auto attesi = engine::TEngineLoader::CalcolaFattoriSchermatura(
        4, 1, 2, 1, 0, int(engine::TUNIEsposizione::ueSud), veneziana->GetFinestra()->Getggln(),
        veneziana->GetFinestra()->GetSerramento1()->GetUg());
    // Months run from 1 to 12 in the engine's profile, while the array starts at zero.
    for (int m = 1; m <= 12; ++m)
        EXPECT_DOUBLE_EQ(veneziana->GetFattoreRiduzione()->GetValue(m), attesi.FattoreRiduzione[size_t(m - 1)]) << m;
    // A check independent of the function above: drawn for more of January than of June, the blind
    // must give January the lower value.
    EXPECT_LT(veneziana->GetFattoreRiduzione()->GetValue(1), veneziana->GetFattoreRiduzione()->GetValue(6));
}

} // namespace
} // namespace kelvo::editor
