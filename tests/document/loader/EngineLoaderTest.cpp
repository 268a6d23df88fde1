#include "EngineLoaderDatiGeneraliProva.h"

#include <functional>

namespace kelvo::engine::testing {
namespace {

using EngineLoaderTest = LoaderProva;

TEST_F(EngineLoaderTest, UnNuovoLoaderHaUnMotoreVuotoDellaClasseDelDocumento)
{
    auto loader = NuovoLoader(true);
    ASSERT_NE(loader->GetEngine(), nullptr);
    EXPECT_TRUE(loader->GetEngine()->GetDiagnosi());
    EXPECT_EQ(loader->GetEngine()->GetCentraliTermiche()->GetCount(), 0);
    EXPECT_FALSE(doc->HasEngine());
}

TEST_F(EngineLoaderTest, IDueFlagDellaDiagnosiHannoLoStessoValoreEIlSecondoNonSiSalva)
{
    for (bool diagnosi : {false, true}) {
        SCOPED_TRACE(diagnosi);
        auto loader = NuovoLoader(diagnosi);
        const IUNIEnginePtr &e = loader->GetEngine();
        EXPECT_EQ(e->GetDiagnosi(), diagnosi);
        EXPECT_EQ(e->GetDiagnosiCaricata(), diagnosi);

        IUNIEnginePtr riletto = doc->CreateEngine(document::TEngineClass::UNIEngine);
        riletto->LoadXML(e->GetXML());
        EXPECT_EQ(riletto->GetDiagnosi(), diagnosi) << "saved with the engine";
        EXPECT_FALSE(riletto->GetDiagnosiCaricata()) << "never saved";
    }
}

// The steps of the other groups that are not built yet raise this text;
// the tests that need a complete load wait for them.
bool NonAncoraDisponibile(const std::exception &e)
{
    return std::string(e.what()).rfind("Operazione non ancora disponibile", 0) == 0;
}

// A document with a site and nothing else: the later steps find nothing to load.
struct CaricamentoTest : DatiGeneraliProva {
    IUNIEnginePtr principale, diagnosi;

    // The engines a previous calculation left in the document.
    void MotoriPrecedenti()
    {
        principale = doc->CreateEngine(document::TEngineClass::UNIEngine);
        diagnosi = doc->CreateEngine(document::TEngineClass::UNIEngine);
        doc->SetEngine(document::TEngineSlot::Main, principale);
        doc->SetEngine(document::TEngineSlot::Diagnosi, diagnosi);
    }
    void TearDown() override
    {
        principale.reset();
        diagnosi.reset();
        DatiGeneraliProva::TearDown();
    }
};

TEST_F(CaricamentoTest, OgniCaricamentoSostituisceSoltantoIlProprioMotore)
{
    Generali({{"TipoIntervento", 6}});
    for (bool audit : {true, false}) {
        SCOPED_TRACE(audit ? "diagnosi" : "calcolo");
        MotoriPrecedenti();
        TEngineLoader loader(*doc);
        try {
            loader.Load(doc->GetEngineClass(), audit);
        } catch (const EUNIException &e) {
            if (!NonAncoraDisponibile(e)) throw;
            EXPECT_EQ(doc->GetEngine(), principale);
            EXPECT_EQ(doc->GetEngineDiagnosi(), diagnosi);
            GTEST_SKIP() << e.what();
        }
        const IUNIEnginePtr nuovo = audit ? doc->GetEngineDiagnosi() : doc->GetEngine();
        EXPECT_EQ(nuovo, loader.GetEngine());
        EXPECT_EQ(audit ? doc->GetEngine() : doc->GetEngineDiagnosi(), audit ? principale : diagnosi)
            << "the other engine stays";
        EXPECT_EQ(nuovo->GetDiagnosi(), audit);
        EXPECT_EQ(nuovo->GetDiagnosiCaricata(), audit);
        EXPECT_EQ(nuovo->GetTipoIntervento(), TUNITipoIntervento::ueInterventoRistrutturazione)
            << "the document's settings are applied";
        EXPECT_EQ(nuovo->GetZonaClimatica(), 'E') << "the general data are loaded";
    }
}

TEST_F(CaricamentoTest, UnPassoCheFallisceLasciaIMotoriDelDocumentoComeErano)
{
    struct Caso {
        const char *nome;
        std::function<void()> guasta, ripara;
        // What the failure's text names.
        const char *nomina;
    } casi[] = {
        {"un valore che il motore rifiuta", [&] { Generali({{"Schermatura", 9}}); },
         [&] { Generali({{"Schermatura", 0}}); }, "Schermatura"},
        // Refused only once every step has run: the settings applied last.
        {"un'impostazione del documento rifiutata", [&] { Generali({{"MetodoCalcolo", 11}}); },
         [&] { Generali({{"MetodoCalcolo", 0}}); }, "MetodoCalcolo"},
        {"una query dell'ultimo passo che fallisce",
         [&] { Esegui("ALTER TABLE Certificazioni RENAME TO Certificazioni_Tolte"); },
         [&] { Esegui("ALTER TABLE Certificazioni_Tolte RENAME TO Certificazioni"); }, "Certificazioni"},
        {"una query del primo passo che fallisce",
         [&] { db::ExecSQLParams(manager->GetArchiveData()->Connection, "DROP TABLE Province"); },
         [] {}, "Province"},
    };
    for (const Caso &c : casi) {
        c.guasta();
        for (bool audit : {false, true}) {
            for (bool precedenti : {true, false}) {
                SCOPED_TRACE(std::string(c.nome) + (audit ? ", diagnosi" : ", calcolo") +
                             (precedenti ? ", con motori precedenti" : ", senza motori"));
                if (precedenti) {
                    MotoriPrecedenti();
                } else {
                    principale.reset();
                    diagnosi.reset();
                    doc->SetEngine(document::TEngineSlot::Main, nullptr);
                    doc->SetEngine(document::TEngineSlot::Diagnosi, nullptr);
                }
                TEngineLoader loader(*doc);
                std::string messaggio;
                try {
                    loader.Load(doc->GetEngineClass(), audit);
                } catch (const std::exception &e) {
                    messaggio = e.what();
                }
                EXPECT_NE(messaggio.find(c.nomina), std::string::npos) << messaggio;
                EXPECT_EQ(doc->GetEngine(), principale);
                EXPECT_EQ(doc->GetEngineDiagnosi(), diagnosi);
                EXPECT_FALSE(doc->HasCalcResults(document::rfCalcolo)) << "nothing saved";
            }
        }
        c.ripara();
    }
}

TEST_F(CaricamentoTest, IlMotoreArrivaAlDocumentoSoloAllaFine)
{
    MotoriPrecedenti();
    auto loader = NuovoLoader();
    const std::pair<const char *, void (TEngineLoader::*)()> passi[] = {
        {"LoadDatiGenerali", &TEngineLoader::LoadDatiGenerali},
        {"LoadCombustibili", &TEngineLoader::LoadCombustibili},
        {"LoadStrutture", &TEngineLoader::LoadStrutture},
        {"LoadVetrate", &TEngineLoader::LoadVetrate},
        {"LoadPontiTermici", &TEngineLoader::LoadPontiTermici},
        {"LoadFinestre", &TEngineLoader::LoadFinestre},
        {"LoadCentraliElettriche", &TEngineLoader::LoadCentraliElettriche},
        {"LoadCentraliTermiche", &TEngineLoader::LoadCentraliTermiche},
        {"LoadZone", &TEngineLoader::LoadZone},
        {"LoadCertificazioni", &TEngineLoader::LoadCertificazioni},
    };
    for (const auto &[nome, passo] : passi) {
        SCOPED_TRACE(nome);
        try {
            ((*loader).*passo)();
        } catch (const EUNIException &e) {
            if (!NonAncoraDisponibile(e)) throw;
        }
        EXPECT_EQ(doc->GetEngine(), principale);
        EXPECT_EQ(doc->GetEngineDiagnosi(), diagnosi);
    }
}

} // namespace
} // namespace kelvo::engine::testing
