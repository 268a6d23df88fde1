// The calculation-method rules: the probe follows the rule set, an
// intervention the rule set refuses is lowered, the date is raised.

#include "EdificioProva.h"

#include "editor/MetodoCalcoloRegole.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "document/LayoutModel.h"

#include <set>

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

// The search walks down from the current value one step at a time until the predicate accepts: 5
// tries 5, then 4, and stops; 3 stops at 2. It never goes up, so a refused value cannot turn into
// a heavier code.
TEST(MetodoCalcoloRegole, ARefusedInterventionFallsToTheNearestAdmittedBelow)
{
    const std::set<int> ammessi = {0, 2, 4};
    auto ammesso = [&](int t) { return ammessi.count(t) > 0; };
    const struct {
        int Attuale, Atteso;
    } casi[] = {{4, 4}, {5, 4}, {8, 4}, {3, 2}, {1, 0}, {0, 0}};
    for (const auto &c : casi) EXPECT_EQ(TipoInterventoAmmesso(c.Attuale, ammesso), c.Atteso) << c.Attuale;
    // Zero is the floor and does not need the predicate's consent. With nothing admitted, 3 still
    // ends at 0, so callers get a usable code rather than an error.
    EXPECT_EQ(TipoInterventoAmmesso(3, [](int) { return false; }), 0) << "none admitted";
}

TEST(MetodoCalcoloRegole, AnEarlierDateIsRaisedToTheEarliestAccepted)
{
    // Dates are day serials counted from 30/12/1899, so they compare as plain numbers: 41640 is
    // 01/01/2014 and is raised, 42370 is 01/01/2016 and stays. The bound itself is accepted.
    const double minima = 41914;  // 2014-10-02
    EXPECT_EQ(DataApplicazioneValida(41640, minima), minima);
    EXPECT_EQ(DataApplicazioneValida(42370, minima), 42370);
    EXPECT_EQ(DataApplicazioneValida(minima, minima), minima);
}

class SondaMetodo : public EdificioProva {};

// The probe is an engine kept between calls so that the rules can be asked repeatedly without
// building one each time. It must be dropped when the document's method changes, or the answers
// would come from the old rule set.
TEST_F(SondaMetodo, TheProbeIsMadeAgainWhenTheRuleSetChanges)
{
    TSondaMetodoCalcolo sonda;
    const engine::IUNIEnginePtr prima = sonda.Engine(*doc);
    ASSERT_NE(prima, nullptr);
    EXPECT_EQ(sonda.Engine(*doc), prima) << "same rule set: same probe";
    const int metodo = Valore("SELECT MetodoCalcolo FROM DatiGenerali").AsInteger();
    // Picks whichever of 0 and 3 the document does not have, so the method really changes whatever
    // the fixture starts from.
    Generali({{"MetodoCalcolo", Variant(metodo == 3 ? 0 : 3)}});
    const engine::IUNIEnginePtr dopo = sonda.Engine(*doc);
    ASSERT_NE(dopo, nullptr);
    EXPECT_NE(dopo, prima) << "a new rule set answers through a new probe";
    // A different pointer alone would not prove the right rules. Comparing dynamic types checks
    // that the new probe has the class the document would now create for its own calculation.
    EXPECT_EQ(typeid(*dopo), typeid(*doc->NewEngine()));
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

// A layout that is present but fails on first access: Manager() throws, while loading and saving
// do nothing, so the error can only come from reading the drawing.
class DisegnoIlleggibile : public layout::TKelvoLayoutStorage {
public:
    layout::TKelvoManager &Manager() override { throw Exception("disegno illeggibile"); }
    void Load() override {}
    void Save() override {}
    void LoadFromStream(std::istream &) override {}
};

TEST_F(SondaMetodo, TheSwitchToTablesNeverClearsTheLayoutWithoutConvertingIt)
{
    Generali({{"CAD", true}});
    // Real results are needed first. Without them the later check that they survive would have
    // nothing to lose, which is why HasCalcResults is asserted right after.
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    ASSERT_TRUE(doc->HasCalcResults(0));
    // Without a layout to read nothing is converted, so nothing is cleared.
    ASSERT_EQ(doc->LayoutStorage(), nullptr);
    ConvertiDaCADATabelle(*doc);
    EXPECT_TRUE(doc->HasCalcResults(0));
    // A layout that cannot be read stops the switch with its error.
    doc->SetLayoutStorage(std::make_unique<DisegnoIlleggibile>());
    // The exception must reach the caller. Swallowing it would let the switch go on as if the
    // rooms had been rebuilt from the drawing.
    EXPECT_THROW(ConvertiDaCADATabelle(*doc), Exception);
    EXPECT_FALSE(doc->HasCalcResults(0)) << "the results go first: the rooms are rebuilt from the layout";
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

// Stands in for the page: it collects the questions the rules ask and gives one fixed answer, yes
// unless a test changes it. The list keeps growing, so tests clear it before counting again.
class PaginaMetodo : public EdificioProva {
protected:
    std::vector<std::string> domande;
    bool risposta = true;
    // Posts the record as the page does: its rules, then the post.
    bool Scrivi()
    {
        // Works on the record while it is still being edited, and returns whether a conversion has
        // to follow the post. When the user says no it throws EAbort, so the Post below is skipped
        // and the record stays in edit.
        const bool conversione = ScriviMetodoCalcolo(
            *doc,
            [this](const std::string &d) {
                domande.push_back(d);
                return risposta;
            },
            nullptr);
        doc->DatiGenerali.Post();
        return conversione;
    }
    // Leaves the record in edit on purpose. The caller ends it with Scrivi, which posts, or with
    // Cancel.
    void Cambia(const testing::Campi &campi)
    {
        doc->DatiGenerali.Edit();
        for (const auto &[c, v] : campi) doc->DatiGenerali.FieldByName(c).SetValue(v);
    }
};

// Three outcomes for the date: a typed date that is too early is moved after a yes, a later one is
// kept, and an empty one is filled in silently.
TEST_F(PaginaMetodo, ADateBeforeTheRulesEarliestIsMovedOnlyAfterSayingSo)
{
    // 01/03/2014 under Piemonte, whose rules start on 02/10/2014.
    const double primoMarzo2014 = 41699, dueOttobre2014 = 41914;
    risposta = false;
    Cambia({{"MetodoCalcolo", 4}, {"DataApplicazione", Variant::FromDateTime(primoMarzo2014)}});
    EXPECT_THROW(Scrivi(), EAbort);
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande[0], "La data di applicazione 01/03/2014 è anteriore alla prima data ammessa dalle regole del "
                          "metodo di calcolo scelto (02/10/2014): verrà portata al 02/10/2014.\rContinuare?");
    EXPECT_EQ(doc->DatiGenerali.State(), db::dsEdit) << "a No keeps the record as typed";
    EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("DataApplicazione").AsFloat(), primoMarzo2014);

    // No new Cambia is needed: the refused attempt left the record in edit with 01/03/2014 still
    // in it, so the same post is simply tried again.
    risposta = true;
    domande.clear();
    // The result is about the entry mode, not the date. The date was moved, yet no conversion is
    // due because the CAD field was not touched.
    EXPECT_FALSE(Scrivi());
    EXPECT_EQ(domande.size(), 1u);
    EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("DataApplicazione").AsFloat(), dueOttobre2014);

    domande.clear();
    Cambia({{"MetodoCalcolo", 0}, {"DataApplicazione", Variant::FromDateTime(42370)}});
    Scrivi();
    EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("DataApplicazione").AsFloat(), 42370) << "a later date stays";
    Cambia({{"DataApplicazione", Variant::Null()}});
    Scrivi();
    EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("DataApplicazione").AsFloat(), dueOttobre2014)
        << "an empty date takes the earliest";
    // The list was last cleared before both posts, so this covers the later date and the empty one
    // together.
    EXPECT_TRUE(domande.empty()) << "neither is a change of a typed date";
}

// The same intervention code can be valid or not depending on method and date: code 3 stays under
// method 3 with the 2016 date but falls to 1 with the 2014 one, so both must be in the record
// before the correction runs.
TEST_F(PaginaMetodo, ARuleSetThatDoesNotAdmitTheInterventionLowersIt)
{
    const struct {
        int Metodo;
        double Data;
        int Intervento, Atteso;
    } casi[] = {
        {4, testing::kData2016, 8, 8},  // Piemonte admits ordinary maintenance
        {0, testing::kData2016, 8, 6},  // the national rules do not: the nearest below
        {3, testing::kData2014, 3, 1},  // Emilia-Romagna before 2015: no demolition
        {3, testing::kData2016, 3, 3},
    };
    // One probe holder serves all the cases, so it also has to notice each change of method or
    // date between them; a stale engine would judge a case by the previous one's rules.
    TSondaMetodoCalcolo sonda;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Metodo);
        Cambia({{"MetodoCalcolo", c.Metodo}, {"DataApplicazione", Variant::FromDateTime(c.Data)}, {"TipoIntervento", c.Intervento}});
        // Taken while the edit is still open, so the probe must reflect the values just typed and
        // not the last posted ones.
        const engine::IUNIEnginePtr probe = sonda.Engine(*doc);
        // The return value reports a change, not success: 8 lowered to 6 gives true, 8 left at 8
        // gives false.
        EXPECT_EQ(CorreggiTipoIntervento(*doc, probe), c.Atteso != c.Intervento);
        EXPECT_EQ(doc->DatiGenerali.FieldByName("TipoIntervento").AsInteger(), c.Atteso);
        // The corrected code must also be one the list offers. Otherwise the record would hold a
        // value the user could not find among the choices.
        bool inLista = false;
        for (const auto &[t, descrizione] : InterventiEdificio(probe)) {
            EXPECT_FALSE(descrizione.empty());
            inLista |= t == c.Atteso;
        }
        EXPECT_TRUE(inLista);
        // Drops the typed values so that the next case starts from the posted record.
        doc->DatiGenerali.Cancel();
    }
}

// A building made anew gets its plants new, and says so; the rules never
// set the plant intervention without a word, and the user's choice comes
// back once they admit it again. An empty field takes what it reads as.
TEST_F(PaginaMetodo, ThePlantInterventionTheRulesSetIsToldAndTheChoiceComesBack)
{
    // The last argument of the correction is the user's own choice, kept apart from the field. The
    // field may be overwritten by the rules, and this copy is what lets the choice return later.
    TSondaMetodoCalcolo sonda;
    Cambia({{"DataApplicazione", Variant::FromDateTime(testing::kData2016)}, {"TipoIntervento", 1},
            {"TipoInterventoImpianto", 2}});
    const engine::IUNIEnginePtr probe = sonda.Engine(*doc);
    // For a new building, code 1 is the only entry, and its caption differs from the one used for
    // existing buildings. A caption therefore depends on the building intervention as well as on
    // the code.
    EXPECT_EQ(InterventiImpianto(probe, 1), (TVoci {{1, kNuovaInstallazioneNuovoEdificio}}));
    EXPECT_EQ(InterventiImpianto(probe, 6).at(1).second,
              "Nuova installazione o ristrutturazione di impianti termici in edifici esistenti");

    // Choice 2 is not in the one-entry list for intervention 1, so the field becomes 1 and the
    // returned text tells the user. An empty string means there is nothing to tell.
    EXPECT_EQ(CorreggiTipoInterventoImpianto(*doc, probe, 2),
              "Con l'intervento \"Edificio di nuova costruzione\" la normativa scelta non ammette l'intervento sugli "
              "impianti \"Sostituzione di generatore di calore\": \u00e8 stato impostato \"Nuova installazione di "
              "impianti termici in edifici di nuova costruzione\". La scelta precedente torna quando \u00e8 di nuovo "
              "ammessa.");
    EXPECT_EQ(doc->DatiGenerali.FieldByName("TipoInterventoImpianto").AsInteger(), 1);
    doc->DatiGenerali.FieldByName("TipoIntervento").SetAsInteger(6);
    // The field holds 1 here, set by the rules. Intervention 6 admits 2 again, so the choice
    // passed in wins over the field and goes back without a notice.
    EXPECT_EQ(CorreggiTipoInterventoImpianto(*doc, probe, 2), "");
    EXPECT_EQ(doc->DatiGenerali.FieldByName("TipoInterventoImpianto").AsInteger(), 2) << "the choice is back";
    EXPECT_EQ(CorreggiTipoInterventoImpianto(*doc, probe, 1), "") << "the user's own choice is no news";
    EXPECT_EQ(doc->DatiGenerali.FieldByName("TipoInterventoImpianto").AsInteger(), 1);

    // No works on the building under the 2015 rules: only none on the plants,
    // written into an empty field without a word.
    doc->DatiGenerali.FieldByName("TipoIntervento").SetAsInteger(0);
    doc->DatiGenerali.FieldByName("TipoInterventoImpianto").Clear();
    EXPECT_EQ(CorreggiTipoInterventoImpianto(*doc, probe), "");
    // Checked apart from the value because an empty field also reads as 0; the integer alone could
    // not show that something was written.
    EXPECT_FALSE(doc->DatiGenerali.FieldByName("TipoInterventoImpianto").IsNull());
    EXPECT_EQ(doc->DatiGenerali.FieldByName("TipoInterventoImpianto").AsInteger(), 0);
    doc->DatiGenerali.Cancel();
}

// The notice names the plant intervention left as its box showed it, and
// promises its return only where the program keeps it to bring back: the
// user's own choice, not a value the rules set.
TEST_F(PaginaMetodo, ThePlantNoticePromisesOnlyWhatComesBackAndNamesWhatTheBoxShowed)
{
    const std::string esistenti = "Nuova installazione o ristrutturazione di impianti termici in edifici esistenti";
    const struct {
        const char *Caso;
        // Empty when the user has made no choice to restore. When it differs from the field's 1,
        // as with 2 in the last case, the value being replaced came from the rules and no return
        // is promised.
        std::optional<int> Scelta;
        // Mostrata is the caption the box displayed. If empty, the notice falls back on the
        // caption for existing buildings, as the first case shows.
        std::string Mostrata, Nominata;
        bool Torna;
    } casi[] = {
        {"the user's choice", 1, "", esistenti, true},
        {"the user's choice, shown for a new building", 1, kNuovaInstallazioneNuovoEdificio,
         kNuovaInstallazioneNuovoEdificio, true},
        {"set by the rules over an empty field", std::nullopt, esistenti, esistenti, false},
        {"set by the rules over another choice", 2, kNuovaInstallazioneNuovoEdificio,
         kNuovaInstallazioneNuovoEdificio, false},
    };
    TSondaMetodoCalcolo sonda;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        // No works on the building under the 2015 rules: only none on the plants.
        Cambia({{"DataApplicazione", Variant::FromDateTime(testing::kData2016)}, {"TipoIntervento", 0},
                {"TipoInterventoImpianto", 1}});
        const std::string avviso = CorreggiTipoInterventoImpianto(*doc, sonda.Engine(*doc), c.Scelta, c.Mostrata);
        EXPECT_EQ(avviso, "Con l'intervento \"Nessun intervento sull'edificio\" la normativa scelta non ammette "
                          "l'intervento sugli impianti \"" + c.Nominata + "\": \u00e8 stato impostato \"Nessun "
                          "intervento sugli impianti\"." +
                              (c.Torna ? " La scelta precedente torna quando \u00e8 di nuovo ammessa." : ""));
        EXPECT_EQ(doc->DatiGenerali.FieldByName("TipoInterventoImpianto").AsInteger(), 0);
        doc->DatiGenerali.Cancel();
    }
}

TEST_F(PaginaMetodo, TheEntryModeSwitchAsksAndANoCancelsThePostKeepingTheChange)
{
    ASSERT_FALSE(doc->IsCAD());
    risposta = false;
    Cambia({{"CAD", true}});
    // Called without the post that Scrivi adds, since only the question and the refusal matter
    // here.
    EXPECT_THROW(ScriviMetodoCalcolo(*doc, [&](const std::string &d) { domande.push_back(d); return risposta; }, nullptr),
                 EAbort);
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande[0], kDomandaTabelleACAD);
    EXPECT_EQ(doc->DatiGenerali.State(), db::dsEdit) << "the user's choice stays in the record";
    EXPECT_GT(Valore("SELECT COUNT(*) FROM Stanze").AsInteger(), 0) << "no room was deleted";
    doc->DatiGenerali.Cancel();

    // Back from the floor plan: the conversion runs after the post.
    Generali({{"CAD", true}});
    risposta = true;
    domande.clear();
    Cambia({{"CAD", false}});
    // True tells the caller to convert once the record is posted. Nothing is converted by this
    // call itself.
    EXPECT_TRUE(Scrivi());
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande[0], kDomandaCADATabelle);
}

TEST_F(PaginaMetodo, ANewDocumentsElectricityFactorsFollowTheRules)
{
    const struct {
        double Data;
        double Fpel, Fpelren;
    } casi[] = {{testing::kData2016, 1.95, 0.47}, {testing::kData2014, 2.174, 0}};
    for (const auto &c : casi) {
        Cambia({{"MetodoCalcolo", 0}, {"DataApplicazione", Variant::FromDateTime(c.Data)}});
        // Reads method and date from the open record and writes both factors into it without
        // posting, so Cancel is enough to undo each case.
        ImpostaFattoriElettrici(*doc);
        EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("FPEL").AsFloat(), c.Fpel);
        EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("FPELREN").AsFloat(), c.Fpelren);
        doc->DatiGenerali.Cancel();
    }
}

TEST(MetodoCalcoloRegole, TheRenovationAndExtensionChoicesThatApply)
{
    // Before 2015 only the total renovation, when the rules say so.
    EXPECT_TRUE(Ristrutturazione(false, true, false, 4, true).Totale);
    // The same arguments that give Totale must not give TotaleIntegrale: under the earlier rules
    // the two are not interchangeable.
    EXPECT_FALSE(Ristrutturazione(false, true, false, 4, true).TotaleIntegrale);
    EXPECT_FALSE(Ristrutturazione(false, true, false, 3, false).Demolizione);
    // 2015: Legge 10 or Emilia-Romagna.
    EXPECT_TRUE(Ristrutturazione(true, true, false, 4, false).Totale);
    EXPECT_TRUE(Ristrutturazione(true, false, true, 3, false).Totale);
    EXPECT_FALSE(Ristrutturazione(true, false, false, 4, false).Totale);
    EXPECT_TRUE(Ristrutturazione(true, true, false, 3, false).Demolizione);
    // With the Emilia-Romagna flag set, intervention 3 no longer offers demolition, even though
    // Legge 10 is set too; under that rule set code 3 leads to Totale instead.
    EXPECT_FALSE(Ristrutturazione(true, true, true, 3, false).Demolizione);
    EXPECT_TRUE(Ristrutturazione(true, true, false, 6, false).IsolamentoInterno);

    EXPECT_FALSE(Ampliamento(true, true, false, 6, 1, false).Ampliamento) << "only under the 2015 rules";
    const TAmpliamento a = Ampliamento(true, true, true, 6, 1, false);
    EXPECT_TRUE(a.Ampliamento && a.PotenzaSup100 && a.Riqualificazione);
    EXPECT_FALSE(a.TipoAmpliamento);
    // Only the last flag differs from the call before, and it swaps two choices: PotenzaSup100
    // goes away and TipoAmpliamento appears.
    const TAmpliamento spuntato = Ampliamento(true, true, true, 6, 1, true);
    EXPECT_FALSE(spuntato.PotenzaSup100);
    EXPECT_TRUE(spuntato.TipoAmpliamento);
    EXPECT_TRUE(Ampliamento(true, true, true, 5, 0, false).TipoAmpliamento);
    EXPECT_FALSE(Ampliamento(true, true, true, 6, 2, false).Riqualificazione);
}

TEST(MetodoCalcoloRegole, ThreeRuleSetsAreNamedByTheirDate)
{
    EXPECT_EQ(DescrizioneNormativa(3, true), "Regione Emilia Romagna - D.G.R. 967/2015 - UNI/TS 11300");
    EXPECT_EQ(DescrizioneNormativa(3, false), "Regione Emilia Romagna - D.G.R. 1366/2011 - UNI/TS 11300");
    EXPECT_EQ(DescrizioneNormativa(6, true), "Provincia di Trento - d.G.P. 162/2016");
    EXPECT_EQ(DescrizioneNormativa(0, true), DescrizioneNormativa(0, false));
    // Unlike the building intervention, a refused plant code does not take the nearest one below:
    // 2 against {0, 1} gives 0, not 1.
    EXPECT_EQ(TipoInterventoImpiantoAmmesso(2, {{0, "a"}, {1, "b"}}), 0);
    EXPECT_EQ(TipoInterventoImpiantoAmmesso(1, {{0, "a"}, {1, "b"}}), 1);
}

} // namespace
} // namespace kelvo::editor
