// Times the improvement-scenario calculation of a small flat through the
// program's own code:
//
//   kelvo_bench_scenari [FOLDER] [K]   builds and calculates the flat in FOLDER
//                                      (a temporary folder by default), then
//                                      times K times (3 by default) the copy of
//                                      the calculated model, one measure's
//                                      calculation on it, and the whole run of
//                                      two scenarios of four measures in all
//
// Each step prints its best time.

#include "BenchAppartamento.h"

#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "scenarios/ScenariCalcoli.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

using namespace kelvo;
using namespace kelvo::bench;

namespace {

struct Scenari : CostruttoreBase {
    int Nodo(const std::string &nome, const Variant &parent, int tipo, int posizione, const Variant &rif = Variant::Null())
    {
        Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, RifID, Scenario) VALUES (?, ?, ?, ?, ?, 1)",
               Variant::Array({parent, Variant(posizione), Variant(tipo), Variant(nome), rif}));
        return Valore("SELECT Max(ID) FROM Tree").AsInteger();
    }
    int Scenario(const std::string &nome, int posizione)
    {
        // Under the scenario folder, when the document has one.
        const int cartella = NodoDiTipo(document::tree::kScenari);
        const int id = Nodo(nome, cartella ? Variant(cartella) : Variant::Null(), document::tree::kScenario, posizione);
        Esegui("INSERT INTO Scenari (ID) VALUES (?)", Variant(id));
        return id;
    }
    // A measure replacing the outer wall with a wall of the given transmittance.
    int Cappotto(int scenario, int posizione, double u)
    {
        const int id = Nodo("Isolamento pareti", scenario, 184, posizione);
        Esegui("INSERT INTO ScenariInterventi (ID, Tipo, Costo, Detrazioni, DetrazioniAnni) VALUES (?, 1, 8000, 5200, 10)",
               Variant(id));
        const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna' AND Tipo = 50").AsInteger();
        const int s = Nodo("Parete isolata", id, 50, 1, Variant(parete));
        Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, Dati_Produttore, U) VALUES (?, 0, 40, 1, ?)",
               Variant::Array({Variant(s), Variant(u)}));
        return id;
    }
};

} // namespace

int main(int argc, char **argv)
{
    try {
        const std::string cartella = argc > 1 ? fs::absolute(argv[1]).string()
                                              : (fs::temp_directory_path() / "kelvo_bench_scenari").string();
        const int k = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
        PreparaCartella(cartella);
        Ambiente(cartella);
        fs::create_directories(cartella + "/Documents");
        NuovoProgetto progetto(cartella);
        auto &doc = progetto.doc;
        Appartamento flat{{*doc}};
        flat.Costruisci();
        const double c0 = Ora();
        editor::EseguiCalcolo(*doc, nullptr, false);
        const double calcolo = Ora() - c0;

        Scenari s{{*doc}};
        const int s1 = s.Scenario("Cappotto", 1);
        const int m1 = s.Cappotto(s1, 1, 0.15);
        const int s2 = s.Scenario("Cappotto migliore", 2);
        for (int i = 1; i <= 3; ++i) s.Cappotto(s2, i, 0.10 + 0.02 * i);

        double copia = 1e9, misura = 1e9, intero = 1e9;
        for (int i = 0; i < k; ++i) {
            scenarios::TScenariCalcoli calcoli(*doc);
            const double t0 = Ora();
            calcoli.BuildScenarioEngine();
            const double t1 = Ora();
            scenarios::TScenariCalcoli::Intervento row;
            row.ID = m1;
            row.Tipo = 1;
            calcoli.ApplyIntervento(row);
            calcoli.CalculateScenarioEngine();
            const double t2 = Ora();
            TXMLDocument xml;
            xml.RootName = "calcoli";
            scenarios::TScenariCalcoli run(*doc);
            run.Calcola(nullptr, xml.EnsureRoot(), 0);
            const double t3 = Ora();
            copia = std::min(copia, t1 - t0);
            misura = std::min(misura, t2 - t1);
            intero = std::min(intero, t3 - t2);
        }
        std::printf("scenari flat: rooms=2 scenarios=2 measures=4 steps=5 runs=%d\n", k);
        std::printf("scenari project calculation s=%.3f\n", calcolo);
        std::printf("scenari copy of the calculated model s=%.4f\n", copia);
        std::printf("scenari one measure applied and calculated s=%.3f\n", misura);
        std::printf("scenari whole run (5 copies and calculations) s=%.3f MB=%.0f\n", intero, PiccoMB());
        framework::SetAppConf(nullptr);
        doc.reset();
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "errore: " << e.what() << "\n";
        return 1;
    }
}
