// Times the heat-cost accounting engine of a large condominium through the
// program's own code:
//
//   kelvo_bench_contabilizzazione [FOLDER] [UNITS] [RADIATORS] [SEASONS]
//
// builds in FOLDER (a temporary folder by default) a document of UNITS
// dwelling units (200) of RADIATORS radiators each (8), on heat-cost
// allocators, with SEASONS seasons (5) of readings, then loads the engine
// from the tables, sizes the thermoregulation, runs the forecast and final
// allocations, saves "contabilizzazione.xml" and reads it back. Each step
// prints its time; the last line the file's size and the peak memory.

#include "BenchProgettoAmbiente.h"

#include "accounting/CONTEngineLoader.h"
#include "framework/AppConf.h"

#include <iostream>

using namespace kelvo;
using namespace kelvo::bench;

namespace {

// Values of Tipo in the accounting tree. Section types serve to find existing nodes, the others
// mark the nodes added under them, so they must match what the program's own tree uses.
constexpr int kEdificio = 216, kSubalterno = 217, kRadiatoreSubalterno = 218, kTipoRadiatore = 64,
              kTipoValvola = 65, kSezioneRadiatori = 207, kSezioneValvole = 208, kSezioneLocali = 214,
              kLocale = 215, kSezioneStagioni = 225, kStagione = 226;

// Writes a whole condominium straight into the accounting tables. An object that appears in the
// tree takes two rows: the node, then a detail row that reuses the node's id as its own key.
struct Condominio : CostruttoreBase {
    // Adds a tree node and reads its id back as the highest one, which is right only while nothing
    // else inserts nodes in between.
    int Nodo(int parent, int tipo, const std::string &nome, int posizione)
    {
        Esegui("INSERT INTO Contabilizzazione_Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, ?, ?, ?)",
               Variant::Array({Variant(parent), Variant(posizione), Variant(tipo), Variant(nome)}));
        return Valore("SELECT Max(ID) FROM Contabilizzazione_Tree").AsInteger();
    }
    // Takes the lowest id of that type, so the first node made with the document wins if there are
    // several.
    int Sezione(int tipo) { return Valore("SELECT MIN(ID) FROM Contabilizzazione_Tree WHERE Tipo = ?", tipo).AsInteger(); }

    // Expects counts of at least 1, as main ensures: the ownership shares divide by the number of
    // units. Types, fuel and boiler come first because units and seasons refer to their ids.
    void Costruisci(int unita, int radiatori, int stagioni)
    {
        // One transaction: the rows are the benchmark's set-up, not what it times.
        doc.Connection.BeginTrans();
        // This and the next three statements change settings rows that a new document already
        // holds; if a row were missing, the update would pass without effect.
        Esegui("UPDATE Contabilizzazione_DatiGenerali SET Ripartitori = True, LocaliUsoCollettivo = True, "
               "Termoregolazione = True, ContabilizzazioneInvernale = 0");
        Esegui("UPDATE Contabilizzazione_Termoregolazione SET SaltoImpianto = 20, SaltoNuovaInstallazione = 15, "
               "PrevalenzaRadiatori = 1, PerditaCaricoTubazioni = 2, kvGeneratore = 5, kvContatore = 4, "
               "PerditaKv = 6, PortataPompa = 12");
        Esegui("UPDATE Contabilizzazione_ContPrevisionale SET S1cm = 12000.5, S1cr = 1500");
        // The heating and hot water shares are complementary, 0.8 + 0.2 = 1, and the same pair is
        // used for the fuel and the boiler.
        Esegui("UPDATE Contabilizzazione_ContGenerale SET kcli = 0.8, kacs = 0.2, TipoCalcolo = 1, Qhidcli = 90000, "
               "Fdcli = 0.1");

        // One radiator type and one valve type serve the whole building, so the load grows with
        // the number of radiators and not with the catalogue.
        const int tipo = Nodo(Sezione(kSezioneRadiatori), kTipoRadiatore, "Radiatore", 1);
        Esegui("INSERT INTO Contabilizzazione_CorpiScaldanti (ID) VALUES (?)", tipo);
        const int valvola = Nodo(Sezione(kSezioneValvole), kTipoValvola, "Valvola", 1);
        Esegui("INSERT INTO Contabilizzazione_Valvole (ID) VALUES (?)", valvola);
        // Six valve settings named 1 to 6, with Kv rising in steps of 0.05 from 0.05 to 0.30.
        for (int p = 1; p <= 6; ++p)
            Esegui("INSERT INTO Contabilizzazione_PosizioniValvole (ID_Valvola, Kv, Nome) VALUES (?, ?, ?)",
                   Variant::Array({Variant(valvola), Variant(0.05 * p), Variant(std::to_string(p))}));

        Esegui("INSERT INTO Contabilizzazione_Combustibili (Nome, PCI, C1ve, Q1vecli, Q1veacs, kcli, kacs, "
               "Riscaldamento, ACS, Elettrico) VALUES ('Metano', 9.5, 0.95, 30000.5, 6000.25, 0.8, 0.2, 1, 1, 0)");
        // The fuel has no tree node, so its id comes from its own table; boiler and seasons refer
        // to it.
        const int metano = Valore("SELECT Max(ID) FROM Contabilizzazione_Combustibili").AsInteger();
        const int generatore = Nodo(Sezione(211), 55, "Caldaia", 1);
        Esegui("INSERT INTO Contabilizzazione_GeneratoriTermici (ID, Tipologia, TipologiaContabilizzazione, "
               "Combustibile, Eta, Qgncli, Qgnacs, kcli, kacs, Climatizzazione, ACS) VALUES (?, 1, 1, ?, 92, 270000, "
               "54000, 0.8, 0.2, 1, 1)",
               Variant::Array({Variant(generatore), Variant(metano)}));
        // Rooms for collective use and seasons are keyed on their tree node.
        const int locale = Nodo(Sezione(kSezioneLocali), kLocale, "Locale", 1);
        Esegui("INSERT INTO Contabilizzazione_Locali (ID, Servizi_Invernale, Servizi_ACS, ContatoreRiscaldamento, "
               "ContatoreACS, Q1uccli, Q1ucacs) VALUES (?, 1, 1, 2, 1, 1500, 200)",
               locale);

        // The new document's two units give way to the condominium's.
        Esegui("DELETE FROM Contabilizzazione_Tree WHERE Tipo = ?", kSubalterno);
        // Only the unit nodes were deleted; the building node stays and becomes the parent of the
        // new units.
        const int edificio = Sezione(kEdificio);
        // The ids are kept because every season later needs a reading for each unit and each
        // radiator.
        std::vector<int> unitaID, radiatoriID;
        for (int u = 0; u < unita; ++u) {
            const int id = Nodo(edificio, kSubalterno, "Subalterno " + std::to_string(u + 1), u + 1);
            // Shares are equal and add up to 1000: with 200 units each gets 5. The heat figures
            // vary with u so that the units do not all come out alike, and every tenth unit,
            // starting with the first, has Montante set.
            Esegui("INSERT INTO Contabilizzazione_Subalterni (ID, ParentID, Quicli, Quiacs, Millesimi, "
                   "PotenzaRiscaldamento, ContatoreRiscaldamento, ContatoreACS, Montante, PerditaMontante) VALUES "
                   "(?, ?, ?, ?, ?, ?, 2, 1, ?, 25)",
                   Variant::Array({Variant(id), Variant(edificio), Variant(1000.0 + u), Variant(200.0 + u % 7),
                                   Variant(1000.0 / unita), Variant(radiatori * 1000.0), Variant(u % 10 == 0)}));
            unitaID.push_back(id);
            for (int r = 0; r < radiatori; ++r) {
                const int rid = Nodo(id, kRadiatoreSubalterno, "Radiatore", r + 1);
                // Powers rise by 50 along the unit, from 600 to 950 with 8 radiators; the distance
                // cycles through 0, 1 and 2 from unit to unit, and Maggiorazione alternates
                // between radiators.
                Esegui("INSERT INTO Contabilizzazione_RadiatoriSubalterno (ID, ParentID, IDRadiatore, IDValvola, "
                       "PotenzaRadiatore, PotenzaTotale, DistanzaGruppoPompaggio, Maggiorazione) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?)",
                       Variant::Array({Variant(rid), Variant(id), Variant(tipo), Variant(valvola),
                                       Variant(600.0 + 50 * r), Variant(600.0 + 50 * r), Variant(u % 3),
                                       Variant(r % 2)}));
                radiatoriID.push_back(rid);
            }
        }
        // This loop makes most of the rows: 200 units of 8 radiators are 1600 radiators, so 5
        // seasons hold 8000 radiator readings and 1000 unit readings.
        for (int s = 0; s < stagioni; ++s) {
            const int stagione = Nodo(Sezione(kSezioneStagioni), kStagione, "Stagione " + std::to_string(s + 1), s + 1);
            Esegui("INSERT INTO Contabilizzazione_ContStagioni (ID, S1cm, S1cr) VALUES (?, ?, 300)",
                   Variant::Array({Variant(stagione), Variant(2500.0 + s)}));
            // In all the readings of a season L2 lies above L1, so the difference between the two
            // stays positive.
            Esegui("INSERT INTO Contabilizzazione_ContStagioni_Generatori (IDStagione, IDGeneratore, "
                   "L1ContatoreCalore, L2ContatoreCalore) VALUES (?, ?, 0, ?)",
                   Variant::Array({Variant(stagione), Variant(generatore), Variant(250000.0 + s)}));
            Esegui("INSERT INTO Contabilizzazione_ContStagioni_Vettori (IDStagione, IDCombustibile, L1, L2, Costo) "
                   "VALUES (?, ?, 1000, 30000, 0.95)",
                   Variant::Array({Variant(stagione), Variant(metano)}));
            Esegui("INSERT INTO Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDStagione, IDLocale, "
                   "L1Ripartitore, L2Ripartitore, L1Contatore, L2Contatore) VALUES (?, ?, 0, 40, 0, 3)",
                   Variant::Array({Variant(stagione), Variant(locale)}));
            // Unit meters go from 10 to between 12 and 16, a difference of 2 to 6 that repeats
            // every five units.
            for (size_t u = 0; u < unitaID.size(); ++u)
                Esegui("INSERT INTO Contabilizzazione_ContStagioni_Subalterni (IDStagione, IDSubalterno, "
                       "L1Contatore, L2Contatore) VALUES (?, ?, 10, ?)",
                       Variant::Array({Variant(stagione), Variant(unitaID[u]), Variant(12.0 + u % 5)}));
            // IDLocale holds the id of a radiator here, not of a room; L2 runs from 20 to 32 in a
            // cycle of 13.
            for (size_t r = 0; r < radiatoriID.size(); ++r)
                Esegui("INSERT INTO Contabilizzazione_ContStagioni_Locali (IDStagione, IDLocale, L1, L2) VALUES "
                       "(?, ?, 0, ?)",
                       Variant::Array({Variant(stagione), Variant(radiatoriID[r]), Variant(20.0 + r % 13)}));
        }
        // Without this commit the whole set-up would stay pending; it comes before the requery so
        // that the datasets read the final rows.
        doc.Connection.CommitTrans();
        // These four tables were changed by direct SQL, behind the back of their datasets, which
        // have to be read again to show the new values.
        for (db::TQXDataSet *ds : {&doc.Contabilizzazione_DatiGenerali, &doc.Contabilizzazione_Termoregolazione,
                                   &doc.Contabilizzazione_ContPrevisionale, &doc.Contabilizzazione_ContGenerale})
            ds->Requery();
    }
};

} // namespace

// Returns 0 only if the saved file reads back identical, and 1 on a difference or an exception, so
// a script can rely on the exit code.
int main(int argc, char **argv)
{
    try {
        const std::string cartella = argc > 1 ? fs::absolute(argv[1]).string()
                                              : (fs::temp_directory_path() / "kelvo_bench_contabilizzazione").string();
        const int unita = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
        const int radiatori = argc > 3 ? std::max(1, std::atoi(argv[3])) : 8;
        const int stagioni = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
        PreparaCartella(cartella);
        Ambiente(cartella);
        fs::create_directories(cartella + "/Documents");
        NuovoProgetto progetto(cartella);
        // A reference to the project's own pointer, not a second owner, so the reset at the end
        // really releases the document.
        auto &doc = progetto.doc;
        const double t0 = Ora();
        // The inner braces initialise the base class with the document; the temporary is gone once
        // the tables are filled.
        Condominio{{*doc}}.Costruisci(unita, radiatori, stagioni);
        const double t1 = Ora();
        std::printf("contabilizzazione: units=%d radiators=%d seasons=%d (document built in %.2f s)\n", unita,
                    radiatori, stagioni, t1 - t0);

        using namespace kelvo::accounting;
        // Runs one step and prints its time afterwards. A step that throws prints no line and ends
        // the program through the catch below, so the last line printed names the last step that
        // finished.
        auto passo = [](const char *nome, auto &&azione) {
            const double a = Ora();
            azione();
            std::printf("passo \"%s\" s=%.3f\n", nome, Ora() - a);
        };
        const std::string file = doc->GetContabilizzazioneFileName();
        ICONTEnginePtr e;
        passo("load from the tables", [&] { e = TCONTEngineLoader(*doc).Load(); });
        passo("thermoregulation", [&] { e->CalcolaTermoregolazione(); });
        // Replaces the engine with one freshly read from the tables, so the allocations do not run
        // on the object used for the thermoregulation.
        passo("load from the tables again", [&] { e = TCONTEngineLoader(*doc).Load(); });
        passo("forecast", [&] { e->CalcolaPrevisionale(); });
        // Runs on the same engine as the forecast, and the save that follows writes that engine's
        // state.
        passo("final allocation", [&] { e->CalcolaConsuntivo(); });
        passo("save", [&] { e->SaveToFile(file); });
        // A separate, empty engine, so that what it holds after loading can only come from the
        // file.
        auto letto = std::make_shared<TCONTEngine>();
        passo("read the file", [&] { letto->LoadFromFile(file); });
        // Compares the two engines through their XML text, outside the timed steps; data that the
        // XML does not carry would go unnoticed.
        const bool uguale = letto->SaveToXML() == e->SaveToXML();
        std::printf("file MB=%.2f read back identical=%s peak MB=%.0f\n", double(fs::file_size(file)) / 1e6,
                    uguale ? "yes" : "NO", PiccoMB());
        // The global configuration is cleared and the document released here, in this order,
        // rather than left to the end of the scope; the result needed for the exit code is already
        // in uguale.
        framework::SetAppConf(nullptr);
        doc.reset();
        return uguale ? 0 : 1;
    } catch (const std::exception &e) {
        std::cerr << "errore: " << e.what() << "\n";
        return 1;
    }
}
