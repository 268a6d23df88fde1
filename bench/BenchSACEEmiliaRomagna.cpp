// The Emilia-Romagna register certificate's plant part: an engine of 50
// certified zones and 20 generators on 5 plants, the summaries and the
// building-plant systems built K times (default 20).
//   kelvo_bench_sace_er [K]

#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/SistemiEmiliaRomagna2015.h"
#include "certificates/MotoreProva.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::certificates::emiliaromagna;
using enum TUNIServizio;

int main(int argc, char **argv)
{
    const int volte = argc > 1 ? std::atoi(argv[1]) : 20;
    kelvo::certificates::prova::MotoreProva m;
    m.Combustibile(3, 10, 1.05);
    auto unita = m.Subalterno(11);
    std::vector<IUNICentraleTermicaPtr> centrali;
    TDatiSistemiER dati;
    for (int c = 0; c < 5; ++c) {
        centrali.push_back(m.Centrale(100 + c));
        for (int g = 0; g < 4; ++g) {
            const int id = 1000 + c * 10 + g;
            auto gen = m.Generatore(centrali.back(), "GeneratoreCombustione", id,
                                    {ueServizioRiscaldamento, ueServizioAcquaCalda}, 3);
            gen->SetPnh(24);
            for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
                kelvo::certificates::prova::Mensile(gen->GetQgnout()->GetServizio(s), 100 + g);
                kelvo::certificates::prova::Mensile(gen->GetQgnin()->GetServizio(s), 110 + g);
            }
            dati.GeneratoriRiscaldamento.push_back({id, "Centrale " + std::to_string(c), "C" + std::to_string(c), 2010, 3});
        }
    }
    for (int z = 0; z < 50; ++z) {
        auto zona = m.Zona(unita, 200 + z);
        kelvo::certificates::prova::Mensile(zona->GetQHnd(), 50);
        m.Collega(zona, centrali[size_t(z % 5)], {ueServizioRiscaldamento, ueServizioAcquaCalda});
    }
    const auto inizio = std::chrono::steady_clock::now();
    size_t sistemi = 0;
    for (int k = 0; k < volte; ++k) {
        TXMLDocument xml;
        xml.RootName = "Cert2016";
        xml.RootNamespace = "http://example.test/SaCe";
        const IXMLNodePtr c = xml.EnsureRoot()->AddChild("Certificato");
        TSistemiEdificioImpiantoER w(c, xml.RootNamespace, m.certificazione, m.engine,
                                     [](int) { return TCombustibileDocumentoER{true, 1, "Metano"}; });
        w.Write(dati);
        sistemi = size_t(w.ContatoreSistemi);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    std::printf("50 zone, 20 generatori: %zu sistemi, %.2f ms per documento (%d volte)\n", sistemi, s * 1000 / volte,
                volte);
    return 0;
}
