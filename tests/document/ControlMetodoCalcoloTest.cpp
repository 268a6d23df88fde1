// Which inputs and checks apply under the document's method, kind of
// intervention and application date, read afresh at every question.

#include "RuleEngineSupport.h"

namespace kelvo::document::testing {
namespace {

using engine::TUNIClasse;
using engine::TUNIServizi;
using engine::TUNIServizio;

// The rules object is fetched through the document at each call, and the tests change the general
// data between calls. An answer remembered from an earlier question would show up as a failure.
struct ControlMetodoCalcoloTest : RuleDocumentFixture {
    TControlMetodoCalcolo &c() { return doc->ControlMetodoCalcolo(); }
    // Method, intervention kind and application day in one go.
    void Settings(int metodo, int tipoIntervento, double day)
    {
        StoreGeneral("MetodoCalcolo", Variant(metodo));
        StoreGeneral("TipoIntervento", Variant(tipoIntervento));
        StoreGeneral("DataApplicazione", Variant(day));
    }
    // The two days lie on either side of the change of rules: kDM2015Day is the first day of the
    // new rules and the day before it the last of the old.
    static constexpr double kPre = kDM2015Day - 1;
    static constexpr double kPost = kDM2015Day;
};

TEST_F(ControlMetodoCalcoloTest, BelongsToItsDocumentAndReadsTheGeneralDataAfresh)
{
    // Comparing addresses shows that the object refers to this very document and not to a copy.
    EXPECT_EQ(&c().Document, doc.get());
    StoreGeneral("MetodoCalcolo", Variant(6));
    StoreGeneral("MetodoCalcoloCapTermica", Variant(2));
    StoreGeneral("TipoIntervento", Variant(5));
    StoreGeneral("CalcoloTerreno", Variant(true));
    // The fraction is above one half on purpose: dropping the time of day gives 43000, while
    // rounding would give 43001.
    StoreGeneral("DataApplicazione", Variant(43000.9));
    StoreGeneral("MetodoCalcoloEstivo", Variant(1));
    StoreGeneral("Zona", Variant("E"));
    EXPECT_EQ(c().GetMetodoCalcolo(), 6);
    EXPECT_EQ(c().GetMetodoCalcoloCapTermica(), 2);
    EXPECT_EQ(c().GetTipoIntervento(), 5);
    EXPECT_TRUE(c().GetCalcoloTerreno());
    EXPECT_EQ(c().GetDataApplicazione(), 43000);
    EXPECT_TRUE(c().IsCalcoloEstivo());
    EXPECT_EQ(c().GetZona(), 'E');

    // The same questions are put again after both settings change, so the answers have to turn
    // from true to false.
    StoreGeneral("MetodoCalcoloEstivo", Variant(0));
    StoreGeneral("CalcoloTerreno", Variant(false));
    EXPECT_FALSE(c().IsCalcoloEstivo());
    EXPECT_FALSE(c().GetCalcoloTerreno());
    // The zone is answered as one character, and an empty text has none to give. Empty and null
    // both come out as the zero character.
    for (const Variant &zona : {Variant(""), Variant::Null()}) {
        StoreGeneral("Zona", zona);
        EXPECT_EQ(c().GetZona(), '\0');
    }
}

TEST_F(ControlMetodoCalcoloTest, NewBuildingIsAlwaysAnalytic)
{
    // capTermica 0 asks for the analytic heat capacity and 1 for the tabulated one. The row {4, 0,
    // false} is therefore analytic for capacity but not for the ground, and {6, 1, true} is the
    // other way round.
    const struct {
        int tipo, capTermica;
        bool terreno;
        bool capacita, suolo;
    } cases[] = {
        {1, 1, false, true, true},   // new building, whatever the settings
        {1, 0, true, true, true},
        {4, 1, false, false, false}, // existing building: the settings decide
        {4, 0, false, true, false},
        {6, 1, true, false, true},
        {0, 0, true, true, true},
    };
    for (const auto &k : cases) {
        StoreGeneral("TipoIntervento", Variant(k.tipo));
        StoreGeneral("MetodoCalcoloCapTermica", Variant(k.capTermica));
        StoreGeneral("CalcoloTerreno", Variant(k.terreno));
        SCOPED_TRACE(k.tipo);
        EXPECT_EQ(c().IsNuovaCostruzione(), k.tipo == 1);
        // Every kind other than 1 counts as existing, including 0, and both questions about not
        // being new give the same answer.
        EXPECT_EQ(c().IsEdificioEsistente(), k.tipo != 1);
        EXPECT_EQ(c().IsNonNuovaCostruzione(), k.tipo != 1);
        EXPECT_EQ(c().IsCalcoloAnaliticoCapacitaTermica(), k.capacita);
        EXPECT_EQ(c().IsCapacitaTermicaTabellare(), !k.capacita);
        EXPECT_EQ(c().IsCalcoloAnaliticoTerreno(), k.suolo);
    }
}

TEST_F(ControlMetodoCalcoloTest, UnheatedSpacesAndDistribution)
{
    for (int tipoIntervento : {1, 4}) {
        StoreGeneral("TipoIntervento", Variant(tipoIntervento));
        // Kind 1 stands for the new building, where every type of space is treated analytically;
        // kind 4 stands for the existing one, where the type decides.
        const bool nuovo = tipoIntervento == 1;
        for (uint8_t tipo = 0; tipo <= 4; ++tipo) {
            // In an existing building type 3 needs its volume but is not analytic, while type 2 is
            // both. The cast to int makes the message show a number, since a uint8_t prints as a
            // character.
            EXPECT_EQ(c().RichiedeVolumeNonRiscaldato(tipo), nuovo || tipo == 2 || tipo == 3) << int(tipo);
            EXPECT_EQ(c().IsZonaNonRiscaldataAnalitica(tipo), nuovo || tipo == 2) << int(tipo);
        }
    }
    EXPECT_FALSE(c().IsDistribuzioneAnalitica(0));
    EXPECT_TRUE(c().IsDistribuzioneAnalitica(2));
    EXPECT_TRUE(c().UsaFattoriConversione());
    // 0.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(c().GetRicambiAria().AsFloat(), 0.5);
}

TEST_F(ControlMetodoCalcoloTest, MethodRulesByMethodAndDate)
{
    for (int m = 0; m <= 10; ++m) {
        for (double day : {kPre, kPost}) {
            Settings(m, 6, day);
            const bool dm2015 = day >= kDM2015Day;
            // Methods 1, 2 and 5 are the ones that are not standard. The sweep goes up to 10 to
            // show that higher numbers count as standard.
            const bool speciale = m == 1 || m == 2 || m == 5;
            SCOPED_TRACE(::testing::Message() << "M " << m << " day " << day);
            EXPECT_EQ(c().IsMetodoStandard(), !speciale);
            // The split by millesimi does not follow the standard flag: method 5 is not standard
            // but has it before the 2015 rules, and method 3 is standard but does not.
            EXPECT_EQ(c().UsaRipartizioneMillesimi(), (m == 0 || m >= 5) && !dm2015);
            EXPECT_EQ(c().IsDetrazioneCogenerazioneAmmessa(), m != 3 && !dm2015);
        }
    }
}

TEST_F(ControlMetodoCalcoloTest, RenovationCheckNeedsKindCheckBitAndAStandardMethod)
{
    // TipoVerifica is read as bits and the lowest one matters: 1 and 3 contain it, 2 does not.
    // Each false row breaks one of the three conditions while the other two hold.
    const struct {
        int metodo, tipo, verifica;
        bool expected;
    } cases[] = {
        {0, 6, 1, true}, {0, 6, 3, true}, {0, 6, 2, false}, {0, 5, 1, false},
        {1, 6, 1, false}, {2, 6, 1, false}, {5, 6, 1, false}, {3, 6, 1, true},
    };
    for (const auto &k : cases) {
        StoreGeneral("MetodoCalcolo", Variant(k.metodo));
        StoreGeneral("TipoIntervento", Variant(k.tipo));
        StoreGeneral("TipoVerifica", Variant(k.verifica));
        EXPECT_EQ(c().IsRiqualificazioneRistrutturazione(), k.expected) << k.metodo << " " << k.tipo << " " << k.verifica;
    }
}

TEST_F(ControlMetodoCalcoloTest, HeatMeteringOfAPlant)
{
    const TUNIServizi acs{TUNIServizio::ueServizioAcquaCalda};
    const TUNIServizi risc{TUNIServizio::ueServizioRiscaldamento};
    const TUNIServizi raff{TUNIServizio::ueServizioRaffrescamento};
    // Methods 1, 2 and 5 refuse even heating, and cooling alone does not count under method 3,
    // where hot water does before the change.
    const struct {
        int metodo;
        double day;
        TUNIServizi servizi;
        bool expected;
    } cases[] = {
        {3, kPre, acs, true},     // Emilia-Romagna before the 2015 rules: hot water counts
        {0, kPre, acs, false},    // nationally only heating counts
        {3, kPost, acs, false},
        {0, kPost, risc, true},
        {3, kPost, risc, true},
        {1, kPre, risc, false},
        {2, kPost, risc, false},
        {5, kPre, risc, false},
        {3, kPre, raff, false},
    };
    for (const auto &k : cases) {
        Settings(k.metodo, 0, k.day);
        EXPECT_EQ(c().IsContabilizzazioneApplicabile(k.servizi), k.expected) << k.metodo << " " << k.day;
    }
}

TEST_F(ControlMetodoCalcoloTest, DistrictHeatingInputs)
{
    // Under method 0 kinds 4 and 5 trade places at the change of rules: 4 applies before it and 5
    // from that day. Under method 3 kind 6 applies before it when the plant kind is 0, but not
    // when it is 1.
    const struct {
        int metodo, tipo, impianto;
        double day;
        bool expected;
    } cases[] = {
        {0, 5, 0, kPost, true},  {0, 5, 0, kPre, false}, {0, 4, 0, kPre, true},   {0, 4, 0, kPost, false},
        {0, 3, 1, kPost, true},  {0, 1, 1, kPre, true},  {0, 2, 1, kPost, true},  {0, 6, 0, kPost, false},
        {3, 1, 1, kPre, true},   {3, 2, 2, kPre, true},  {3, 6, 0, kPre, true},   {3, 6, 1, kPre, false},
        {3, 5, 1, kPost, true},  {3, 6, 0, kPost, false},
    };
    for (const auto &k : cases) {
        Settings(k.metodo, k.tipo, k.day);
        // The kind of plant intervention is not part of Settings and is stored for every case, so
        // no value carries over from the one before.
        StoreGeneral("TipoInterventoImpianto", Variant(k.impianto));
        EXPECT_EQ(c().IsTeleriscaldamentoRichiesto(), k.expected)
            << k.metodo << " T " << k.tipo << " impianto " << k.impianto << " day " << k.day;
    }
}

TEST_F(ControlMetodoCalcoloTest, LightingInputs)
{
    // The class uecE8 shows how method and date combine: under method 0 it needs the inputs before
    // the change already, under method 3 only from that day. uecE13 is refused by method 3 before
    // the change but accepted by method 6.
    const struct {
        int metodo;
        double day;
        TUNIClasse classe;
        bool expected;
    } cases[] = {
        {0, kPost, TUNIClasse::uecE11, false}, {3, kPost, TUNIClasse::uecE12, false},
        {0, kPre, TUNIClasse::uecE8, true},    {3, kPre, TUNIClasse::uecE8, false},
        {3, kPost, TUNIClasse::uecE8, true},   {3, kPre, TUNIClasse::uecE13, false},
        {3, kPre, TUNIClasse::uecE62, false},  {3, kPre, TUNIClasse::uecE2, true},
        {3, kPre, TUNIClasse::uecE1m3, true},  {6, kPre, TUNIClasse::uecE13, true},
    };
    for (const auto &k : cases) {
        Settings(k.metodo, 0, k.day);
        EXPECT_EQ(c().IsIlluminazioneRichiesta(k.classe), k.expected) << k.metodo << " " << int(k.classe);
    }
}

TEST_F(ControlMetodoCalcoloTest, ResidentialCategoriesAndMinimumFlow)
{
    for (int metodo : {0, 6}) {
        StoreGeneral("MetodoCalcolo", Variant(metodo));
        // The loop runs over the enumerators by number up to uecE8 and takes those up to uecE13 as
        // one group, so it relies on the order in which they are declared.
        for (uint8_t i = 0; i <= uint8_t(TUNIClasse::uecE8); ++i) {
            const TUNIClasse classe = TUNIClasse(i);
            const bool e1 = i <= uint8_t(TUNIClasse::uecE13);
            // Method 6 takes the whole group as residential, while method 0 leaves uecE1m3 out.
            const bool residenziale = metodo == 6 ? e1 : e1 && classe != TUNIClasse::uecE1m3;
            EXPECT_EQ(c().IsResidenziale(classe), residenziale) << metodo << " " << int(i);
            // The minimum flow does not depend on the method, and it is not the opposite of
            // residential: uecE1m3 under method 0 is not residential and still needs no minimum
            // flow.
            EXPECT_EQ(c().IsPortataMinimaRichiesta(classe), !e1 && classe != TUNIClasse::uecE8) << int(i);
        }
    }
}

TEST_F(ControlMetodoCalcoloTest, HotWaterLimitInputs)
{
    // Days are serial numbers with 40452 as 1 October 2010. Under method 3 uecE2 drops out on that
    // day, while uecE3 still applies on it and is out under the 2015 rules. Method 7 accepts
    // uecE13 after the change.
    const struct {
        int metodo;
        double day;
        TUNIClasse classe;
        bool expected;
    } cases[] = {
        {3, 40451, TUNIClasse::uecE2, true},   // 30 September 2010
        {3, 40452, TUNIClasse::uecE2, false},  // 1 October 2010
        {3, 40452, TUNIClasse::uecE5, false},  {3, 40452, TUNIClasse::uecE3, true},
        {3, 40451, TUNIClasse::uecE41, false}, {3, 40451, TUNIClasse::uecE42, false},
        {3, 40451, TUNIClasse::uecE8, false},  {3, 40451, TUNIClasse::uecE12, false},
        {3, 40451, TUNIClasse::uecE13, true},  {3, kPost, TUNIClasse::uecE3, false},
        {7, kPost, TUNIClasse::uecE13, true},  {7, kPre, TUNIClasse::uecE2, false},
        {0, 40451, TUNIClasse::uecE3, false},
    };
    for (const auto &k : cases) {
        Settings(k.metodo, 0, k.day);
        EXPECT_EQ(c().IsLimiteEPacsApplicabile(k.classe), k.expected) << k.metodo << " " << k.day << " "
                                                                       << int(k.classe);
    }
}

TEST_F(ControlMetodoCalcoloTest, TheRulesGenerationIsAskedOfANewEngineOfTheDocument)
{
    Settings(5, 0, kPost);
    EXPECT_TRUE(c().IsDM2015());
    // The question has to come first, because asking it creates the engine that Last answers. The
    // engine's class, mode and date then show what the document handed over: method 5 gives
    // Liguria and mode 5.
    const TRuleEngine &asked = rules->Last();
    EXPECT_EQ(asked.Class, TEngineClass::Liguria);
    EXPECT_EQ(asked.Modo, 5);
    EXPECT_EQ(asked.Data, kPost);
    // A regional class that keeps the old rules at any date is heard.
    rules->DM2015 = false;
    EXPECT_FALSE(c().IsDM2015());
    // The millesimi rule goes through the same answer: at this date it would be false, but the
    // engine's old rules make it true.
    EXPECT_TRUE(c().UsaRipartizioneMillesimi());
    // Every question asks a new engine: the answer follows the date at once.
    rules->DM2015.reset();
    const int before = rules->Created;
    Settings(5, 0, kPre);
    EXPECT_FALSE(c().IsDM2015());
    // Exactly one more engine means that storing the settings creates none and the single question
    // creates one.
    EXPECT_EQ(rules->Created, before + 1);
}

} // namespace
} // namespace kelvo::document::testing
