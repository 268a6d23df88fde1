// Heating and electric plants as the engine holds and saves them:
// generators created by element name from the registry, the services of a
// plant, the air-handling unit, photovoltaic peak power, and the models that
// are not part of this folder yet.

#include "../core/TestXml.h"

#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

// A minimal concrete generator with one property of its own. It overrides no calculation, so
// Calcola on it runs whatever TUNIGeneratore provides.
class TGeneratoreProva : public TUNIGeneratore {
    KELVO_PERSISTENT(TGeneratoreProva, TUNIGeneratore)
public:
    // The same name serves as the key for AddByName and as the element tag in the saved XML. The
    // tests repeat it as a literal, so a change here must be made there too.
    static std::string ItemName() { return "GeneratoreProva"; }
    explicit TGeneratoreProva(IXMLPersistent *ACollection = nullptr) : TUNIGeneratore(ACollection) {}
    double Potenza = 0;
};

// Being listed here is what carries Potenza through a save and reload; otherwise the reloaded
// object would keep its initial 0.
KELVO_PROPERTIES(TGeneratoreProva) { P.Add("Potenza", &TGeneratoreProva::Potenza); }

void RegistraGeneratoreProva()
{
    // SetUp calls this before each test, while the once flag lets the class be registered a single
    // time per process.
    static std::once_flag once;
    std::call_once(once, [] { ItemClassRegistry().RegisterClass(ClassOf<TGeneratoreProva>()); });
}

class Centrali : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration has to come before any AddByName or load that meets the element
        // GeneratoreProva.
        RegistraGeneratoreProva();
        centrali = std::make_shared<TUNICentraliTermiche>();
        centrale = centrali->Add();
        centrale->SetID(2);
    }
    // Each call adds one more generator to the fixture's plant, so the services of successive
    // calls accumulate there.
    IUNIGeneratorePtr Generatore(TUNIServizi servizi)
    {
        IUNIGeneratorePtr g = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName("GeneratoreProva"));
        g->SetServizi(servizi);
        return g;
    }
    std::shared_ptr<TUNICentraliTermiche> centrali;
    IUNICentraleTermicaPtr centrale;
};

TEST_F(Centrali, ThePlantProvidesTheServicesOfItsGenerators)
{
    using enum TUNIServizio;
    EXPECT_TRUE(centrale->GetServizi().Empty());
    Generatore({ueServizioRiscaldamento});
    Generatore({ueServizioAcquaCalda, ueServizioRaffrescamento});
    EXPECT_EQ(centrale->GetServizi(), TUNIServizi({ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento}));
    // The plant's series cover its services at the moment of use.
    centrale->GetQdout()->GetServizio(ueServizioRiscaldamento)->SetValue(1, 5);
    // No generator provides lighting, so this 7 must stay out of the total: the result is 5, not
    // 12.
    centrale->GetQdout()->GetServizio(ueServizioIlluminazione)->SetValue(1, 7);
    EXPECT_EQ(centrale->GetQdout()->GetTotale()->GetValue(1), 5);
}

TEST_F(Centrali, TheAirHandlingUnitCountsWithACoilAndHeating)
{
    struct Caso {
        bool HasUTA, Batteria, Riscaldamento, Attiva;
    };
    // The first row meets all three conditions; each later row drops exactly one, which shows that
    // none of them can be missing.
    const Caso casi[] = {
        {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
    for (const Caso &c : casi) {
        // A fresh list for each row keeps the generators of earlier rows from adding their
        // services to this plant.
        auto lista = std::make_shared<TUNICentraliTermiche>();
        IUNICentraleTermicaPtr p = lista->Add();
        p->SetHasUTA(c.HasUTA);
        p->GetUTA()->SetBatteriaRiscaldamento(c.Batteria);
        IUNIGeneratorePtr g = AsIntf<IUNIGeneratore>(p->GetGeneratori()->AddByName("GeneratoreProva"));
        // The negative case still has a service, hot water, so it tests for heating in particular
        // and not merely for a plant that serves something.
        g->SetServizi(c.Riscaldamento ? TUNIServizi{TUNIServizio::ueServizioRiscaldamento}
                                      : TUNIServizi{TUNIServizio::ueServizioAcquaCalda});
        EXPECT_EQ(p->IsUTAAttiva(), c.Attiva) << c.HasUTA << c.Batteria << c.Riscaldamento;
    }
}

TEST_F(Centrali, SavedAndReloadedWithGeneratorsOfTheirClass)
{
    IUNIGeneratorePtr g = Generatore({TUNIServizio::ueServizioRiscaldamento});
    g->SetPnh(24);
    g->SetIDCombustibile(3);
    std::dynamic_pointer_cast<TGeneratoreProva>(g)->Potenza = 12.5;
    centrale->SetRipartizioneAcquaCalda(TUNIRipartizioneTipo::ueRipartizioneVolumeLordo);
    centrale->SetSh(120);
    centrale->SetHasUTA(true);

    auto doc = NewDoc();
    centrali->SaveToXML(doc->EnsureRoot());
    const std::string xml = BodyXml(*doc);
    // The expected text pins the element order and the heating service written as item 0. It stops
    // before Potenza, which is checked after the reload instead.
    EXPECT_NE(xml.find("<CentraleTermica id=\"2\"><Generatori><GeneratoreProva><Pnh>24</Pnh>"
                       "<IDCombustibile>3</IDCombustibile><Servizi><item>0</item></Servizi>"),
              std::string::npos)
        << xml;

    auto back = std::make_shared<TUNICentraliTermiche>();
    back->LoadFromXML(doc->EnsureRoot());
    IUNICentraleTermicaPtr p = back->FindByID(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRipartizioneAcquaCalda(), TUNIRipartizioneTipo::ueRipartizioneVolumeLordo);
    EXPECT_EQ(p->GetSh(), 120);
    EXPECT_TRUE(p->GetHasUTA());
    ASSERT_EQ(p->GetGeneratori()->GetCount(), 1);
    // The cast succeeds only if the load chose the class from the element name; a generator of
    // another class would give null here.
    auto g2 = std::dynamic_pointer_cast<TGeneratoreProva>(p->GetGeneratori()->GetItem(0));
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->Potenza, 12.5);
    EXPECT_EQ(g2->GetIDCombustibile(), 3);

    // A generator whose element name no class bears ends the load.
    auto altra = std::make_shared<TUNICentraliTermiche>();
    // Caught by hand rather than with a throw assertion, so that the message can be compared and
    // must name the unknown element.
    try {
        altra->LoadFromXML(
            ParseDoc("<x><CentraleTermica><Generatori><Sconosciuto/></Generatori></CentraleTermica></x>")->EnsureRoot());
        ADD_FAILURE() << "no error";
    } catch (const EUNIException &e) {
        EXPECT_EQ(std::string(e.what()), "Item type not registered: Sconosciuto");
    }
}

TEST_F(Centrali, ModelsNotYetBuiltRaiseNamingThemselves)
{
    RegisterGeneratori();
    // The generator is created when the table is built, outside the try below, so an error in
    // creating it cannot pass for the expected one. The returned closure holds the pointer by
    // value and calculates only when called.
    auto generatore = [&](const char *nome) {
        IUNIGeneratorePtr g = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName(nome));
        return [g] { g->Calcola(); };
    };
    const std::vector<std::pair<std::string, std::function<void()>>> passi = {
        {"TUNIGeneratore.CalcolaGeneratore", generatore("GeneratoreProva")},
    };
    // Each name is both the label of a failure and the ending of the expected message.
    for (const auto &[nome, passo] : passi) {
        try {
            passo();
            ADD_FAILURE() << nome;
        } catch (const EUNIException &e) {
            EXPECT_EQ(std::string(e.what()), "Operazione non ancora disponibile: " + nome);
        }
    }
}

TEST(GeneratoriFV, PeakPowerFromAreaAndFactor)
{
    auto centrali = std::make_shared<TUNICentraliElettriche>();
    IUNICentraleElettricaPtr c = centrali->Add();
    IUNIGeneratoreFVPtr fv = c->GetGeneratori()->Add();
    // One call stores the area and the factor and also selects the calculation type checked next.
    // The peak power is then 20 x 0.15 = 3.
    fv->SetFattorePotenzaPicco(20, 0.15);
    EXPECT_EQ(fv->GetTipoCalcolo(), TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaFattorePotenzaPicco);
    EXPECT_EQ(fv->GetSuperficieCaptazione(), 20);
    EXPECT_EQ(fv->GetFattorePotenzaPicco(), 0.15);
    EXPECT_DOUBLE_EQ(fv->GetPotenzaPicco(), 3);

    auto doc = NewDoc();
    centrali->SaveToXML(doc->EnsureRoot());
    auto back = std::make_shared<TUNICentraliElettriche>();
    back->LoadFromXML(doc->EnsureRoot());
    // The same 3 after a reload shows that the file keeps all that the peak power depends on.
    EXPECT_DOUBLE_EQ(back->GetItem(0)->GetGeneratori()->GetItem(0)->GetPotenzaPicco(), 3);
}

} // namespace
