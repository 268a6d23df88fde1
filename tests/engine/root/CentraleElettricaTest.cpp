// An electric plant with one photovoltaic field through the engine's whole
// calculation: one heated zone and the heating plant that serves it both
// draw on the plant; the field produces from the site's irradiation, the
// plant allocates after the zones' electricity step, and the zone reads its
// shares back. The heating plant's generator is a test double that delivers
// every load at a known efficiency with a known auxiliary electricity.

#include "engine/core/Errors.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"

#include "ZoneTermicheProva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;

// Delivers every load at 0.9 with 0.05 kWh of auxiliaries per kWh delivered.
class TCaldaiaFV : public TUNIGeneratoreCombustione {
    KELVO_PERSISTENT(TCaldaiaFV, TUNIGeneratoreCombustione)
public:
    static std::string ItemName() { return "CaldaiaCentraleElettricaProva"; }
    explicit TCaldaiaFV(IXMLPersistent *C = nullptr) : TUNIGeneratoreCombustione(C) {}

protected:
    void CalcolaGeneratore() override
    {
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
            if (!GetServizi().Contains(s)) continue;
            for (int m = 1; m <= 12; ++m) {
                const double q = GetQgnout()->GetServizio(s)->GetValue(m);
                GetQgnin()->GetServizio(s)->SetValue(m, q / 0.9);
                GetQgnaux()->GetServizio(s)->SetValue(m, 0.05 * q);
                Getta()->GetServizio(s)->SetValue(m, q / GetPnh());
            }
        }
    }
};
KELVO_PROPERTIES_INLINE(TCaldaiaFV) {}

class CentraleElettricaMotore : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        static std::once_flag once;
        std::call_once(once, [] {
            RegisterGeneratori();
            ItemClassRegistry().RegisterClass(ClassOf<TCaldaiaFV>());
        });

        zona = ZonaPiccola();
        // More sun in summer than in winter, for the photovoltaic field.
        TUNIMonthValues hb, hd;
        for (int m = 1; m <= 12; ++m) {
            hb[m] = 2 + (6 - std::abs(6.5 - m)) * 2;
            hd[m] = 3;
        }
        engine->SetIrradiazioni(hb, hd);
        engine->SetEnergiaElettricaProdottaServizi({ueServizioRiscaldamento, ueServizioAcquaCalda});

        centrale = std::dynamic_pointer_cast<TUNICentraleTermica>(engine->GetCentraliTermiche()->Add());
        centrale->SetID(7);
        auto g = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName(TCaldaiaFV::ItemName()));
        g->SetID(1);
        g->SetServizi({ueServizioRiscaldamento, ueServizioAcquaCalda});
        g->SetPnh(20);
        g->SetIDCombustibile(5);
        zona->GetCentraliTermiche()->Add(centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda});

        elettrica = engine->GetCentraliElettriche()->Add();
        elettrica->SetID(2);
        campo = elettrica->GetGeneratori()->Add();
        campo->SetID(1);
        campo->SetTilt(30);
        campo->SetAzimuth(0);
        for (int m = 1; m <= 12; ++m) campo->GetAlbedo()->SetValue(m, 0.2);
        campo->SetFattoreEfficienzaSistema(0.75);
        campo->SetPotenzaPicco(20, 3);
        centrale->GetCentraleElettrica()->SetCentraleElettrica(elettrica);
        zona->GetCentraleElettrica()->SetCentraleElettrica(elettrica);
    }

    static double V(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio s, int m)
    {
        return S->GetServizio(s)->GetValue(m);
    }

    void SenzaErroriCritici() const
    {
        for (int i = 0; i < engine->GetErrors()->GetCount(); ++i) {
            IUNIErrorPtr e = engine->GetErrors()->GetItem(i);
            if (e->GetLevel() == TUNIErrorLevel::ueErrorLevelCritical)
                ADD_FAILURE() << "error " << e->GetCode() << " data " << e->GetData();
        }
    }

    std::shared_ptr<TUNIZonaTermica> zona;
    std::shared_ptr<TUNICentraleTermica> centrale;
    IUNICentraleElettricaPtr elettrica;
    IUNIGeneratoreFVPtr campo;
};

TEST_F(CentraleElettricaMotore, TheFieldProducesTheZoneAndItsPlantDrawAndTheZoneReadsItsShares)
{
    engine->Calcola();
    SenzaErroriCritici();

    TUNIMonthValues albedo;
    albedo.Fill(0.2);
    IUNIDoubleCollectionPtr H = engine->CalcolaIrradiazione(albedo, 30, 0);
    double usato = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const double Esol = H->GetValue(m) * GiorniMese[m] / 3.6;
        ASSERT_GT(Esol, 0);
        EXPECT_NEAR(campo->GetQelout()->GetValue(m), Esol * 3 * 0.75, 1e-9);
        EXPECT_NEAR(elettrica->GetQelprod()->GetValue(m), campo->GetQelout()->GetValue(m), 1e-9);
        // The zone's own auxiliaries (its heating system's) were there when
        // the plant ran; the zone adds its share of the heating plant's later.
        IUNISistemaRiscaldamentoPtr sistema = zona->GetSistemiRiscaldamento()->GetItem(0);
        const double Qh = V(centrale->GetQaux(), ueServizioRiscaldamento, m) +
                          V(centrale->GetQelinusable(), ueServizioRiscaldamento, m) +
                          sistema->GetQeaux()->GetValue(m) + sistema->GetQdaux()->GetValue(m);
        EXPECT_NEAR(V(elettrica->GetQelin(), ueServizioRiscaldamento, m), Qh, 1e-9);
        const double T = Qh + V(elettrica->GetQelin(), ueServizioAcquaCalda, m) + zona->GetQauxApp()->GetValue(m);
        EXPECT_NEAR(elettrica->GetQelused()->GetValue(m), std::min(T, elettrica->GetQelprod()->GetValue(m)), 1e-9);
        usato += elettrica->GetQelused()->GetValue(m);
    }
    EXPECT_GT(V(elettrica->GetQelin(), ueServizioRiscaldamento, 1), 0);
    EXPECT_GT(V(elettrica->GetQelin(), ueServizioAcquaCalda, 1), 0);
    EXPECT_GT(usato, 0);
    // The zone is the plant's only consumer, directly and through its
    // heating plant: it took the whole self-consumption back.
    EXPECT_NEAR(zona->GetQelused()->GetTotale()->Sum() + zona->GetQelusedApp()->Sum(), usato, 1e-6);
    EXPECT_NEAR(zona->GetQelexp()->GetTotale()->Sum(), elettrica->GetQelexp()->Sum(), 1e-6);
}

TEST_F(CentraleElettricaMotore, CalculatedTwiceGivesTheSame)
{
    engine->Calcola();
    const TUNIMonthValues usato = elettrica->GetQelused()->GetValues(), esportato = elettrica->GetQelexp()->GetValues();
    const TUNIMonthValues zonaH = zona->GetQelused()->GetServizio(ueServizioRiscaldamento)->GetValues();
    engine->Calcola();
    EXPECT_EQ(elettrica->GetQelused()->GetValues(), usato);
    EXPECT_EQ(elettrica->GetQelexp()->GetValues(), esportato);
    EXPECT_EQ(zona->GetQelused()->GetServizio(ueServizioRiscaldamento)->GetValues(), zonaH);
}

} // namespace
