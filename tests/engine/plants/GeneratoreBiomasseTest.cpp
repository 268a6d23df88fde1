// Biomass generator: the share of its load it covers while later generators
// of its plant serve the same service, by loading, control, carrier and
// buffer tank; which generators count as later; and what the engine file
// keeps of it.

#include "../core/TestXml.h"
#include "ImpiantiProva.h"

#include "engine/plants/GeneratoriBiomasse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using enum TUNIGeneratoreBiomasseTipo;
using enum TUNIFluidoTermovettore;
using enum TUNIGeneratoreRipartizioneCarico;

// The biomass generator with its load correction callable from the tests.
class TBiomasseCorrezione : public TUNIGeneratoreBiomasse {
    // Declares no code of its own beyond a registry name and the widened access to
    // CorreggiCarichi, so what the tests measure is the behaviour of TUNIGeneratoreBiomasse
    // itself.
    KELVO_PERSISTENT(TBiomasseCorrezione, TUNIGeneratoreBiomasse)
public:
    // The name the registry knows this class by. It must stay the same as the string Biomasse()
    // passes to AddByName, and differ from "GeneratoreBiomasse", which two tests use to get the
    // real class.
    static std::string ItemName() { return "BiomasseCorrezioneProva"; }
    explicit TBiomasseCorrezione(IXMLPersistent *C = nullptr) : TUNIGeneratoreBiomasse(C) {}
    using TUNIGeneratoreBiomasse::CorreggiCarichi;
};
KELVO_PROPERTIES_INLINE(TBiomasseCorrezione) {}

// Gives each test a new engine holding one empty plant. The helpers add generators in call order,
// and that order matters: what a generator covers depends on those that come after it.
class GeneratoreBiomasse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test but the registry is shared by them all, so a static
        // initialiser registers the classes just once. The real generators go in first, then the
        // test class, and both must be there before any AddByName.
        static const bool registrato = [] {
            RegisterGeneratori();
            ItemClassRegistry().RegisterClass(ClassOf<TBiomasseCorrezione>());
            return true;
        }();
        (void)registrato;
        engine = std::make_shared<TEngineImpianti>();
        centrale = std::dynamic_pointer_cast<TUNICentraleTermica>(engine->Centrali->Add());
        centrale->SetID(1);
    }
    // Adds the biomass generator after those already in the plant, so call it before or after
    // Generatore() according to the order a test needs. Type, carrier and sharing mode keep their
    // defaults.
    std::shared_ptr<TBiomasseCorrezione> Biomasse(TUNIServizi servizi)
    {
        auto b = std::dynamic_pointer_cast<TBiomasseCorrezione>(
            centrale->GetGeneratori()->AddByName("BiomasseCorrezioneProva"));
        b->SetServizi(servizi);
        return b;
    }
    IUNIGeneratorePtr Generatore(const std::string &nome, TUNIServizi servizi,
                                 TUNIGeneratoreRipartizioneCarico ripartizione = ueGeneratoreRipartizioneCaricoCascata)
    {
        IUNIGeneratorePtr g = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName(nome));
        g->SetServizi(servizi);
        // Only combustion generators have a sharing mode. For the others, such as the electric
        // one, Supports gives null and the ripartizione argument has no effect.
        if (auto c = Supports<IUNIGeneratoreCombustione>(g)) c->SetRipartizioneCarico(ripartizione);
        return g;
    }
    // Adds a storage tank to the plant, not to a generator. Whether it acts as a buffer depends on
    // the services it shares with the generator and on Vbu being above zero.
    void Serbatoio(TUNIServizi servizi, double Vbu)
    {
        IUNIAccumuloPtr a = centrale->GetAccumuli()->Add();
        a->SetServizi(servizi);
        a->SetVbu(Vbu);
    }
    // Held for the whole test, because the plant below lives in this engine's collection.
    std::shared_ptr<TEngineImpianti> engine;
    std::shared_ptr<TUNICentraleTermica> centrale;
};

const TUNIServizi H{ueServizioRiscaldamento};
const TUNIServizi W{ueServizioAcquaCalda};
const TUNIServizi HW{ueServizioRiscaldamento, ueServizioAcquaCalda};

TEST_F(GeneratoreBiomasse, CoveredShareByLoadingControlCarrierAndBufferTank)
{
    struct Serb {
        TUNIServizi Servizi;
        double Vbu;
    };
    struct Caso {
        const char *Nome;
        TUNIGeneratoreBiomasseTipo Tipo;
        TUNIFluidoTermovettore Fluido;
        TUNIServizi Servizi;
        std::vector<Serb> Serbatoi;
        double Quota;
    };
    // With water as carrier, serving heating at all selects the heating figures: manual/manual on
    // HW without a tank gives 0.4, not the 0.5 of hot water only. A buffer lifts that 0.4 to 0.55
    // and the manual/automatic 0.65 to 0.75, while automatic loading stays at 0.9 throughout.
    const Caso casi[] = {
        {"manual/manual, heating with buffer", ueGeneratoreBiomasseCaricamentoManualeControlloManuale,
         ueFluidoTermovettoreAcqua, H, {{H, 100}}, 0.55},
        {"manual/automatic, heating with buffer", ueGeneratoreBiomasseCaricamentoManualeControlloAutomatico,
         ueFluidoTermovettoreAcqua, H, {{H, 100}}, 0.75},
        {"automatic, heating with buffer", ueGeneratoreBiomasseCaricamentoAutomatico, ueFluidoTermovettoreAcqua, H,
         {{H, 100}}, 0.9},
        {"manual/manual, heating without buffer", ueGeneratoreBiomasseCaricamentoManualeControlloManuale,
         ueFluidoTermovettoreAcqua, HW, {}, 0.4},
        {"manual/automatic, heating without buffer", ueGeneratoreBiomasseCaricamentoManualeControlloAutomatico,
         ueFluidoTermovettoreAcqua, H, {}, 0.65},
        {"automatic, heating without buffer", ueGeneratoreBiomasseCaricamentoAutomatico, ueFluidoTermovettoreAcqua, H,
         {}, 0.9},
        {"manual/manual, hot water only", ueGeneratoreBiomasseCaricamentoManualeControlloManuale,
         ueFluidoTermovettoreAcqua, W, {{W, 100}}, 0.5},
        {"manual/automatic, hot water only", ueGeneratoreBiomasseCaricamentoManualeControlloAutomatico,
         ueFluidoTermovettoreAcqua, W, {}, 0.5},
        {"automatic, hot water only", ueGeneratoreBiomasseCaricamentoAutomatico, ueFluidoTermovettoreAcqua, W, {},
         0.9},
        // Air heaters ignore buffer tanks.
        {"air, manual/manual", ueGeneratoreBiomasseCaricamentoManualeControlloManuale, ueFluidoTermovettoreAria, H,
         {{H, 100}}, 0.3},
        {"air, manual/automatic", ueGeneratoreBiomasseCaricamentoManualeControlloAutomatico, ueFluidoTermovettoreAria,
         HW, {}, 0.3},
        {"air, automatic", ueGeneratoreBiomasseCaricamentoAutomatico, ueFluidoTermovettoreAria, H, {{H, 100}}, 0.5},
        // A tank without back-up volume, or for a service the generator does
        // not serve, is no buffer; one sharing any service is.
        {"tank without volume", ueGeneratoreBiomasseCaricamentoManualeControlloManuale, ueFluidoTermovettoreAcqua, H,
         {{H, 0}}, 0.4},
        {"tank of another service", ueGeneratoreBiomasseCaricamentoManualeControlloManuale, ueFluidoTermovettoreAcqua,
         H, {{W, 100}}, 0.4},
        {"tank sharing hot water", ueGeneratoreBiomasseCaricamentoManualeControlloManuale, ueFluidoTermovettoreAcqua,
         HW, {{W, 100}}, 0.55},
    };
    for (const Caso &c : casi) {
        // The cases share one plant, so both lists are emptied first. A heating tank left over
        // from an earlier case would turn the 0.4 expected without buffer into 0.55.
        centrale->GetGeneratori()->Clear();
        centrale->GetAccumuli()->Clear();
        auto b = Biomasse(c.Servizi);
        b->SetBiomasseTipo(c.Tipo);
        b->SetFluidoTermovettore(c.Fluido);
        // The tanks arrive after the generator is set up, so the share has to reflect the plant as
        // it stands when GetQuotaCopertura is called.
        for (const Serb &s : c.Serbatoi) Serbatoio(s.Servizi, s.Vbu);
        EXPECT_DOUBLE_EQ(b->GetQuotaCopertura(), c.Quota) << c.Nome;
    }
}

TEST_F(GeneratoreBiomasse, OnlyServicesThatLaterGeneratorsAlsoServeKeepTheShare)
{
    struct Dopo {
        // A registry name handed to AddByName, unlike the Nome of Caso, which is only a label for
        // failure messages.
        const char *Nome;
        TUNIServizi Servizi;
        TUNIGeneratoreRipartizioneCarico Ripartizione;
    };
    struct Caso {
        const char *Nome;
        TUNIServizi Servizi;  // of the biomass generator
        // The mode links a generator to the next one. In the chain of three, the first two are
        // uniform and the last is in cascade, yet the last still belongs to the group, which ends
        // at 3.
        TUNIGeneratoreRipartizioneCarico Ripartizione;
        std::vector<Dopo> Seguenti;
        // Position in the plant, counted from 1, of the last generator in the biomass generator's
        // group; its own position when it shares with nobody.
        int FineGruppo;
        // What is left of the load: 1 when no generator after the group serves that service,
        // otherwise the covered share. That is 0.4 here, the figure for manual/manual loading
        // without a buffer.
        double FattoreH, FattoreW;
    };
    constexpr auto cascata = ueGeneratoreRipartizioneCaricoCascata;
    constexpr auto uniforme = ueGeneratoreRipartizioneCaricoUniforme;
    // Example: biomass and boiler form a uniform group ending at 2, and the electric generator at
    // 3 serves heating only. Heating therefore drops to 0.4 while hot water stays whole.
    const Caso casi[] = {
        {"alone", HW, cascata, {}, 1, 1, 1},
        {"followed by a heating generator", HW, cascata, {{"GeneratoreElettrico", H, cascata}}, 1, 0.4, 1},
        {"followed by a water heater", HW, cascata, {{"ScaldaAcqua", W, cascata}}, 1, 1, 0.4},
        {"a heating-only one followed by a water heater", H, cascata, {{"ScaldaAcqua", W, cascata}}, 1, 1, 1},
        {"followed in cascade by a boiler", HW, cascata, {{"GeneratoreCombustione", HW, cascata}}, 1, 0.4, 0.4},
        // A uniform group of combustion generators counts as one: the last of its services.
        {"in a uniform group with a boiler", HW, uniforme, {{"GeneratoreCombustione", HW, cascata}}, 2, 1, 1},
        {"in a uniform chain of boilers", HW, uniforme,
         {{"GeneratoreCombustione", HW, uniforme}, {"GeneratoreCombustione", W, cascata}}, 3, 1, 1},
        {"in a uniform group followed by a heating generator", HW, uniforme,
         {{"GeneratoreCombustione", HW, cascata}, {"GeneratoreElettrico", H, cascata}}, 2, 0.4, 1},
        // Uniform sharing chains only combustion generators.
        {"uniform before a heating generator", HW, uniforme, {{"GeneratoreElettrico", H, cascata}}, 1, 0.4, 1},
    };
    for (const Caso &c : casi) {
        centrale->GetGeneratori()->Clear();
        auto b = Biomasse(c.Servizi);
        b->SetRipartizioneCarico(c.Ripartizione);
        for (const Dopo &d : c.Seguenti) Generatore(d.Nome, d.Servizi, d.Ripartizione);
        // Loads differ by month and by service, so a mix-up of either shows. In July heating is
        // 700 and hot water 70; with a heating generator following, they become 280 and 70.
        for (int m = 1; m <= 12; ++m) {
            b->GetQgnout()->GetServizio(ueServizioRiscaldamento)->SetValue(m, 100 * m);
            b->GetQgnout()->GetServizio(ueServizioAcquaCalda)->SetValue(m, 10 * m);
        }
        EXPECT_EQ(b->GetFineGruppo(), c.FineGruppo) << c.Nome;
        // Overwrites the loads in place, so the checks below rebuild the original figures from the
        // month number.
        b->CorreggiCarichi();
        for (int m : {1, 7, 12}) {
            EXPECT_NEAR(b->GetQgnout()->GetServizio(ueServizioRiscaldamento)->GetValue(m), 100 * m * c.FattoreH, 1e-9)
                << c.Nome << " month " << m;
            // Checked even where the generator serves heating only: a load under a service it does
            // not serve must come through unchanged.
            EXPECT_NEAR(b->GetQgnout()->GetServizio(ueServizioAcquaCalda)->GetValue(m), 10 * m * c.FattoreW, 1e-9)
                << c.Nome << " month " << m;
        }
    }
}

TEST_F(GeneratoreBiomasse, GeneratorsBeforeItDoNotCount)
{
    Generatore("GeneratoreElettrico", H);
    Generatore("ScaldaAcqua", W);
    auto b = Biomasse(HW);
    // With two generators ahead and none behind, it stands third and its group ends with itself.
    EXPECT_EQ(b->GetFineGruppo(), 3);
    EXPECT_TRUE(b->IsUltimoPerServizio(3, ueServizioRiscaldamento));
    EXPECT_TRUE(b->IsUltimoPerServizio(7, ueServizioAcquaCalda));
    // A first argument of 0 gives false, although the generator is the last one for heating, as
    // the call with 3 shows.
    EXPECT_FALSE(b->IsUltimoPerServizio(0, ueServizioRiscaldamento));
    // Heating is also served by the electric generator, but that one comes earlier, so the load
    // stays 500 instead of falling to 200.
    b->GetQgnout()->GetServizio(ueServizioRiscaldamento)->SetValue(1, 500);
    b->CorreggiCarichi();
    EXPECT_EQ(b->GetQgnout()->GetServizio(ueServizioRiscaldamento)->GetValue(1), 500);
}

TEST_F(GeneratoreBiomasse, ItsCalculationWorksOnTheReducedLoad)
{
    // A seasonal-efficiency biomass boiler heating January, an electric
    // generator after it: it delivers 40 % of what the plant gave it.
    auto b = std::dynamic_pointer_cast<TUNIGeneratoreBiomasse>(
        centrale->GetGeneratori()->AddByName("GeneratoreBiomasse"));
    // Being added after the boiler and serving heating is what brings the 0.4 share into play;
    // without it the whole 1000 would stay with the boiler.
    Generatore("GeneratoreElettrico", H);
    b->SetServizi(H);
    b->SetID(3);
    b->SetMetodoCalcolo(TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoSemplificato);
    b->Setetagn(80);
    b->SetPnh(100);
    b->SetPint(30);
    centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 1, 31);
    // This collection is both input and result: Calcola writes the reduced load back into it, so
    // the same pointer is read afterwards.
    IUNIDoubleCollectionPtr out = b->GetQgnout()->GetServizio(ueServizioRiscaldamento);
    out->SetValue(1, 1000);
    b->Calcola();
    // 1000 × 0.4 = 400. The next two figures must start from this value: 400 / 0.80 = 500 going
    // in, and 400 / 100 = 4. Worked on the full load they would be 1250 and 10.
    EXPECT_NEAR(out->GetValue(1), 400, 1e-9);
    EXPECT_NEAR(b->GetQgnin()->GetServizio(ueServizioRiscaldamento)->GetValue(1), 500, 1e-9);
    EXPECT_NEAR(b->Getta()->GetServizio(ueServizioRiscaldamento)->GetValue(1), 400 / 100.0, 1e-9);
}

TEST_F(GeneratoreBiomasse, ALoadingKindOutsideTheListIsRefused)
{
    auto b = Biomasse(H);
    // Stands outside the try block: storing the value must succeed, and the error must come only
    // when the share is asked for.
    b->SetBiomasseTipo(TUNIGeneratoreBiomasseTipo(7));
    try {
        b->GetQuotaCopertura();
        ADD_FAILURE() << "no error";
    } catch (const EUNIException &e) {
        EXPECT_STREQ(e.what(), "Valore 7 non valido");
    }
}

TEST_F(GeneratoreBiomasse, RegisteredAfterTheCombustionGeneratorAndKeptInTheEngineFile)
{
    const TUNICollectionItemClasses &registro = ItemClassRegistry();
    int combustione = -1, biomasse = -1;
    for (int i = 0; i < registro.GetCount(); ++i) {
        if (registro.GetClass(i).ItemName() == "GeneratoreCombustione") combustione = i;
        if (registro.GetClass(i).ItemName() == "GeneratoreBiomasse") biomasse = i;
    }
    // Needed before the comparison below: with the combustion generator missing, -1 + 1 would
    // match a biomass generator at position 0.
    ASSERT_GE(combustione, 0);
    EXPECT_EQ(biomasse, combustione + 1);

    auto b = std::dynamic_pointer_cast<TUNIGeneratoreBiomasse>(
        centrale->GetGeneratori()->AddByName("GeneratoreBiomasse"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBiomasseTipo(), ueGeneratoreBiomasseCaricamentoManualeControlloManuale);
    // The loader sets it through its interfaces.
    IUNIGeneratoreBiomassePtr i = b;
    i->SetBiomasseTipo(ueGeneratoreBiomasseCaricamentoAutomatico);
    i->SetFluidoTermovettore(ueFluidoTermovettoreAria);
    i->SetPnh(18);
    i->Setetagn(85);

    auto doc = NewDoc();
    engine->Centrali->SaveToXML(doc->EnsureRoot());
    const std::string xml = BodyXml(*doc);
    // Both searches below start from this element, so a match earlier in the document cannot
    // count.
    const size_t elemento = xml.find("<GeneratoreBiomasse>");
    ASSERT_NE(elemento, std::string::npos) << xml;
    // Its own property follows those of the combustion generator.
    const size_t fluido = xml.find("<FluidoTermovettore>1</FluidoTermovettore>", elemento);
    const size_t tipo = xml.find("<BiomasseTipo>2</BiomasseTipo>", elemento);
    ASSERT_NE(fluido, std::string::npos) << xml;
    // npos is the largest size_t, so without this check a missing BiomasseTipo would still pass
    // the order test.
    ASSERT_NE(tipo, std::string::npos) << xml;
    EXPECT_LT(fluido, tipo);

    // A separate collection without an owner, so what is read back can come only from the XML.
    auto back = std::make_shared<TUNICentraliTermiche>();
    back->LoadFromXML(doc->EnsureRoot());
    // Both counts are asserted, not just expected, because GetItem(0) is called on each list right
    // after.
    ASSERT_EQ(back->GetCount(), 1);
    ASSERT_EQ(back->GetItem(0)->GetGeneratori()->GetCount(), 1);
    auto b2 = Supports<IUNIGeneratoreBiomasse>(back->GetItem(0)->GetGeneratori()->GetItem(0));
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->GetBiomasseTipo(), ueGeneratoreBiomasseCaricamentoAutomatico);
    EXPECT_EQ(b2->GetFluidoTermovettore(), ueFluidoTermovettoreAria);
    EXPECT_EQ(b2->GetPnh(), 18);
    EXPECT_EQ(b2->Getetagn(), 85);
    // The reloaded object must still offer the combustion interface too, since the plant's sharing
    // logic works with generators of that kind.
    EXPECT_NE(Supports<IUNIGeneratoreCombustione>(b2), nullptr);
}

} // namespace
