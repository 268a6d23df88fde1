// The building document with its boiler replaced by an air-water heat pump,
// calculated from end to end: the heat pump's renewable energy is checked
// against a calculation of its own from what the heat pump delivered and took
// in, month by month.

#include "EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/rules/Certificazioni.h"

#include <array>
#include <cmath>
#include <string>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;

namespace {

constexpr engine::TUNIServizio H = engine::TUNIServizio::ueServizioRiscaldamento;
constexpr engine::TUNIServizio W = engine::TUNIServizio::ueServizioAcquaCalda;

using Mesi = std::array<double, 13>; // month 1 to 12

class EdificioPompaDiCaloreTest : public EdificioProva {
protected:
    engine::IUNIPompaDiCalorePtr Calcola(int generatore)
    {
        try {
            EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
        const engine::IUNIEnginePtr motore = doc->GetEngine();
        if (!motore) return nullptr;
        const auto c = motore->GetCentraliTermiche()->FindByID(centrale);
        if (!c) return nullptr;
        return engine::Supports<engine::IUNIPompaDiCalore>(c->GetGeneratori()->FindByID(generatore));
    }
    static Mesi Serie(const engine::IUNIServiziDoubleCollectionPtr &s, engine::TUNIServizio servizio)
    {
        Mesi r{};
        for (int m = 1; m <= 12; ++m) r[size_t(m)] = s->GetServizio(servizio)->GetValue(m);
        return r;
    }
};

TEST_F(EdificioPompaDiCaloreTest, LEnergiaRinnovabileTornaConUnCalcoloIndipendente)
{
    const int generatore = PompaDiCaloreAriaAcqua();
    // An electric system of 45 %, against which this heat pump counts as renewable.
    Generali({{"etapdc", 0.45}});
    const engine::IUNIPompaDiCalorePtr p = Calcola(generatore);
    ASSERT_NE(p, nullptr);
    const engine::IUNIEnginePtr motore = doc->GetEngine();

    // The nominal power is the matrix's at 7 / 35 degrees (its rows entered
    // out of order), not the row's Potenza.
    EXPECT_DOUBLE_EQ(p->GetPnh(), 9.0);
    EXPECT_TRUE(p->GetMetodoBin()) << "outdoor air: temperature bins";

    const Mesi outH = Serie(p->GetQgnout(), H), outW = Serie(p->GetQgnout(), W);
    const Mesi inH = Serie(p->GetQgnin(), H), inW = Serie(p->GetQgnin(), W);
    const Mesi prenH = Serie(p->GetQpren(), H), prenW = Serie(p->GetQpren(), W);
    double out = 0, in = 0;
    for (int m = 1; m <= 12; ++m) {
        out += outH[size_t(m)] + outW[size_t(m)];
        in += inH[size_t(m)] + inW[size_t(m)];
    }
    // January heats, and hot water is made in every month.
    EXPECT_GT(outH[1], 0);
    for (int m = 1; m <= 12; ++m) EXPECT_GT(outW[size_t(m)], 0) << m;
    ASSERT_GT(in, 0);
    const double spf = out / in;
    EXPECT_NEAR(p->GetSPF(), spf, 1e-9 * spf);

    // The renewable heat: the output less the input over the electricity's
    // efficiency, a month's shortfall taken off the other months in equal parts.
    const double etael = motore->Getetael();
    ASSERT_GT(etael, 0);
    ASSERT_GT(spf, 1.15 / etael) << "the matrix must make the heat pump count as renewable";
    const double fp = motore->GetCorrezioneEres() ? etael : 1.0;
    Mesi netto{};
    for (int m = 1; m <= 12; ++m)
        netto[size_t(m)] = outH[size_t(m)] + outW[size_t(m)] - (inH[size_t(m)] + inW[size_t(m)]) / fp;
    int mesiInPerdita = 0;
    for (int m = 1; m <= 12; ++m) mesiInPerdita += netto[size_t(m)] < -1e-8;
    EXPECT_GT(mesiInPerdita, 0) << "the summer months make hot water at a loss: their shortfall is shared out";
    for (;;) {
        double debito = 0;
        int positivi = 0;
        for (int m = 1; m <= 12; ++m) {
            if (netto[size_t(m)] < -1e-8) debito -= netto[size_t(m)];
            if (netto[size_t(m)] > 1e-8) ++positivi;
        }
        if (std::fabs(debito) <= 1e-8 || positivi == 0) break;
        for (int m = 1; m <= 12; ++m) {
            if (netto[size_t(m)] < -1e-8)
                netto[size_t(m)] = 0;
            else if (netto[size_t(m)] > 1e-8)
                netto[size_t(m)] -= debito / positivi;
        }
    }
    double atteso = 0, calcolato = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const double o = outH[size_t(m)] + outW[size_t(m)];
        const double h = o > 1e-8 ? outH[size_t(m)] * netto[size_t(m)] / o : 0;
        const double w = o > 1e-8 ? outW[size_t(m)] * netto[size_t(m)] / o : 0;
        EXPECT_NEAR(prenH[size_t(m)], h, 1e-6 * (1 + std::fabs(h)));
        EXPECT_NEAR(prenW[size_t(m)], w, 1e-6 * (1 + std::fabs(w)));
        atteso += h + w;
        calcolato += prenH[size_t(m)] + prenW[size_t(m)];
    }
    EXPECT_GT(atteso, 0);
    EXPECT_NEAR(calcolato, atteso, 1e-9 * atteso);

    // The certificate counts it: its renewable primary energy is at least
    // the heat pump's renewable heat over the certificate's floor area.
    const auto c = std::dynamic_pointer_cast<engine::IUNICertificazione>(
        motore->GetCertificazioni()->FindByID(certificazione));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(std::isfinite(c->GetEPglren()));
    ASSERT_GT(c->GetSuperficieUtile(), 0);
    EXPECT_GE(c->GetEPglren(), atteso / c->GetSuperficieUtile());
}

} // namespace
