// Every regional rule set calculates the small building document from end to
// end: the document's method picks the engine class, and the calculation
// reports no error the national rules do not give. Piemonte (before 2015) and
// Trento rate the building on their reference site first; the engine then
// holds the real site and its results are those of a plain calculation.

#include "EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "engine/core/Errors.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/rules/Classificazioni.h"
#include "engine/rules/MainEmiliaRomagna.h"
#include "engine/rules/MainLiguria.h"
#include "engine/rules/MainLombardia.h"
#include "engine/rules/MainPiemonte.h"
#include "engine/rules/MainRoma.h"
#include "engine/rules/MainTrento.h"
#include "engine/rules/MainValledAosta.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;

namespace {

template <class T>
bool DiClasse(const engine::IUNIEnginePtr &e)
{
    return std::dynamic_pointer_cast<T>(e) != nullptr;
}

struct TMetodo {
    const char *Nome;
    int MetodoCalcolo;
    bool (*Classe)(const engine::IUNIEnginePtr &);
};

const TMetodo kMetodi[] = {
    {"Lombardia", 2, DiClasse<engine::TUNIEngineLombardia>},
    {"EmiliaRomagna", 3, DiClasse<engine::TUNIEngineEmiliaRomagna>},
    {"Piemonte", 4, DiClasse<engine::TUNIEnginePiemonte>},
    {"Liguria", 5, DiClasse<engine::TUNIEngineLiguria>},
    {"Trento", 6, DiClasse<engine::TUNIEngineTrento>},
    {"Roma", 7, DiClasse<engine::TUNIEngineRoma>},
    {"ValledAosta", 10, DiClasse<engine::TUNIEngineValledAosta>},
};

class RegionaliCalcoloTest : public EdificioProva, public ::testing::WithParamInterface<TMetodo> {
protected:
    // The codes of the calculation errors, in order.
    std::vector<int32_t> Errori(const engine::IUNIEnginePtr &e)
    {
        std::vector<int32_t> codici;
        engine::IUNIErrorsPtr errori = e->GetErrors();
        for (int i = 0; i < errori->GetCount(); ++i) codici.push_back(errori->GetItem(i)->GetCode());
        std::sort(codici.begin(), codici.end());
        return codici;
    }
    engine::IUNIEnginePtr Calcola(int Metodo, double Data)
    {
        Generali({{"MetodoCalcolo", Metodo}, {"DataApplicazione", Data}});
        try {
            EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
        return doc->GetEngine();
    }
};

TEST_P(RegionaliCalcoloTest, TheBuildingIsCalculatedWithTheClassOfTheMethodAndNoErrorOfItsOwn)
{
    const TMetodo &m = GetParam();
    for (double data : {kData2014, kData2016}) {
        SCOPED_TRACE(data);
        engine::IUNIEnginePtr nazionale = Calcola(0, data);
        ASSERT_NE(nazionale, nullptr);
        const std::vector<int32_t> attesi = Errori(nazionale);
        engine::IUNIEnginePtr regionale = Calcola(m.MetodoCalcolo, data);
        ASSERT_NE(regionale, nullptr);
        EXPECT_TRUE(m.Classe(regionale));
        EXPECT_EQ(Errori(regionale), attesi);
        auto c = regionale->GetCertificazioni()->FindByID(certificazione);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->GetQHnd()->Sum(), 0);
        // The certificate is rated on the class scale of the rule set.
        engine::IUNIClassificazioniPtr scala = regionale->GetClassificazione(c, 3);
        ASSERT_NE(scala, nullptr);
        EXPECT_NE(scala->Classifica(c->GetEPglnren()), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Regioni, RegionaliCalcoloTest, ::testing::ValuesIn(kMetodi),
                         [](const ::testing::TestParamInfo<TMetodo> &info) { return std::string(info.param.Nome); });

class RiferimentoCalcoloTest : public EdificioProva {};

// The certificate's sums after a calculation, to compare two engines.
std::vector<double> Somme(const engine::IUNIEnginePtr &e, int Certificazione)
{
    using enum engine::TUNIServizio;
    auto c = e->GetCertificazioni()->FindByID(Certificazione);
    if (!c) return {};
    return {c->GetQHnd()->Sum(),
            c->GetQWnd()->Sum(),
            c->GetQPnren()->GetServizio(ueServizioRiscaldamento)->Sum(),
            c->GetQPnren()->GetServizio(ueServizioAcquaCalda)->Sum(),
            c->GetQPren()->GetServizio(ueServizioAcquaCalda)->Sum(),
            c->GetQprenterw()->Sum()};
}

TEST_F(RiferimentoCalcoloTest, AfterTheReferenceSiteTheEngineHoldsTheRealSiteAndAPlainCalculationsResults)
{
    SolareTermicoAcquaCalda();
    const struct {
        int Metodo;
        double Data;
    } casi[] = {{4, kData2014}, {6, kData2014}, {6, kData2016}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Metodo);
        Generali({{"MetodoCalcolo", caso.Metodo}, {"DataApplicazione", caso.Data}});
        ASSERT_NO_THROW(EseguiCalcolo(*doc));
        engine::IUNIEnginePtr motore = doc->GetEngine();
        ASSERT_NE(motore, nullptr);
        auto radice = std::dynamic_pointer_cast<engine::TUNIEngine>(motore);
        ASSERT_NE(radice, nullptr);
        // A solar tank whose back-up choice only the loader sets (the engine
        // file does not keep it), calculated again.
        engine::IUNIAccumuloPtr accumulo = motore->GetCentraliTermiche()->GetItem(0)->GetAccumuli()->Add();
        accumulo->SetServizi({engine::TUNIServizio::ueServizioAcquaCalda});
        accumulo->SetTipo(engine::TUNIAccumuloTipo::ueAccumuloSolare);
        accumulo->SetUbicazione(engine::TUNIAccumuloUbicazione::ueAccumuloUbicazioneCentraleTermica);
        accumulo->SetVnom(300);
        accumulo->Setkboll(1.5);
        accumulo->SetTs(50);
        accumulo->SetIntegrazione(1);
        motore->Calcola();
        EXPECT_EQ(accumulo->GetIntegrazione(), 1);

        // The real site, Milan.
        EXPECT_EQ(motore->GetGG(), 2404);
        EXPECT_DOUBLE_EQ(motore->GetPhi(), 45.47);
        EXPECT_DOUBLE_EQ(motore->GetTe()->GetValue(1), kTe[0]);

        // The same engine calculated once on its own site gives the same results.
        std::shared_ptr<engine::TUNIEngine> semplice = radice->EngineClass().Create();
        semplice->Assign(motore);
        semplice->TUNIEngine::Calcola();
        const std::vector<double> attese = Somme(semplice, certificazione), reali = Somme(motore, certificazione);
        ASSERT_EQ(reali.size(), attese.size());
        for (size_t i = 0; i < reali.size(); ++i) EXPECT_DOUBLE_EQ(reali[i], attese[i]) << i;
        EXPECT_GT(reali[5], 0) << "the collectors give renewable heat";
        engine::IUNIAccumuloPtr copiato = semplice->GetCentraliTermiche()->GetItem(0)->GetAccumuli()->GetItem(0);
        EXPECT_DOUBLE_EQ(accumulo->Getx(), copiato->Getx());
        EXPECT_DOUBLE_EQ(accumulo->GetVsol(), copiato->GetVsol());
        EXPECT_NE(accumulo->Getx(), 1.0) << "the back-up choice of the tank is kept";

        auto c = motore->GetCertificazioni()->FindByID(certificazione);
        if (auto p = std::dynamic_pointer_cast<engine::IUNICertificazionePiemonte>(c)) {
            // The reference site has more degree-days: more heating need.
            EXPECT_GT(p->GetQhTo(), c->GetQHnd()->Sum());
            EXPECT_GT(p->GetQstwTo(), 0);
            EXPECT_DOUBLE_EQ(p->GetQhLim(), std::dynamic_pointer_cast<engine::TUNIEnginePiemonte>(motore)->GetQhLimite(
                                                c->GetClasse(), c->GetVolumeLordo(), 2404));
            EXPECT_FALSE(p->GetClasseIT().empty());
        }
        if (auto t = std::dynamic_pointer_cast<engine::IUNICertificazioneTrento>(c)) {
            EXPECT_GT(t->GetEPiclasse(), 0);
            EXPECT_GT(t->GetQPrenterclasse(), 0);
        }
    }
}

} // namespace
