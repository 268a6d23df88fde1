/*
 * Fills an open project document with a small but complete dwelling, so that a benchmark has a
 * whole building to calculate. One entry method drives it: general data first, then materials,
 * layered structures and the window, then the zone with its rooms, and last the boiler and the
 * certificate. The order follows the ids, because later rows store the ids that earlier inserts
 * gave back. The zone, the boiler plant and the dwelling unit are looked up in the project tree,
 * so the document must already contain them.
 */
#pragma once
// The small flat the benchmarks calculate: two heated rooms of 20 and 16 m2
// under one roof, outer walls, roof and floor over a porch made of layers,
// one window; one gas boiler; one certificate; national rules.

#include "BenchProgettoAmbiente.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo::bench {

struct Appartamento : CostruttoreBase {
    // Id of the certificate row, 0 until Costruisci has created it; callers need it to address the
    // certificate afterwards.
    int certificazione = 0;

    // A structure of layers (material, thickness in cm) from the inside.
    int Struttura(const std::string &nome, int parent, int tipologia,
                  const std::vector<std::pair<int, double>> &strati, int posizione)
    {
        // The structure row stores the sum of its layers in cm: the outer wall below gives 1.5 +
        // 25 + 10 + 1 = 37.5.
        double spessore = 0;
        for (const auto &s : strati) spessore += s.second;
        // The structure row comes before its layers, because they refer to it by this id.
        const int id = Oggetto(doc.Strutture, nome, parent, 50, posizione,
                               {{"Tipologia", tipologia}, {"Spessore", spessore}, {"Dati_Produttore", false}});
        // Layer positions count from 1 in list order, so reordering the list changes the structure
        // that is calculated.
        int n = 1;
        for (const auto &[materiale, cm] : strati)
            Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, ?, ?)",
                   Variant::Array({Variant(id), Variant(materiale), Variant(n++), Variant(cm)}));
        // Inner surface resistance in m2K/W by direction of heat flow: 0.17 downwards for the
        // floor (2), 0.10 upwards for the roof (6), 0.13 horizontal for other types such as the
        // wall (0).
        const double rsi = tipologia == 2 ? 0.17 : tipologia == 6 ? 0.10 : 0.13;
        Esegui("UPDATE Strutture SET Rsi = ?, Rse = 0.04 WHERE ID = ?", Variant::Array({Variant(rsi), Variant(id)}));
        return id;
    }
    // Inserts a material and finds its id as the highest in the table, which holds as long as ids
    // grow and nothing else inserts a material between the two statements.
    int Materiale(const std::string &nome, double lambda, double densita, double mu, double c)
    {
        Esegui("INSERT INTO Materiali (Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) VALUES (?, ?, ?, ?, ?, 0)",
               Variant::Array({Variant(nome), Variant(lambda), Variant(densita), Variant(mu), Variant(c)}));
        return Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    }

    // Meant for one run on a new document: a second run would insert the materials and the fuel
    // again.
    void Costruisci()
    {
        // The general data is a row that already exists, hence Edit; the fuel and the link tables
        // further down get new rows with Append.
        doc.DatiGenerali.Edit();
        // The climate figures belong together: 2404 degree days fall in Italian climate zone E,
        // which runs from 2101 to 3000.
        Scrivi(doc.DatiGenerali, {{"MetodoCalcolo", 0}, {"DataApplicazione", 42370.0}, {"Comune", "Milano"},
                                  {"Provincia", "MI"}, {"Prov1", "MI"}, {"Prov2", "MI"}, {"Altitudine", 122.0},
                                  {"Latitudine", 45.47}, {"ZonaGeo", 1}, {"Zona", "E"}, {"GradiGiorno", 2404},
                                  {"TempEsterna", -5.0}, {"Classificazione", 0}, {"URInterna", 65.0},
                                  {"TipoIntervento", 1}});
        // The materials come before the structures because layers store ids, not names; the
        // plaster is reused on both wall faces and in the roof.
        const int intonaco = Materiale("Intonaco di calce", 0.7, 1400, 10, 1000);
        const int laterizio = Materiale("Laterizio forato", 0.36, 800, 7, 840);
        const int isolante = Materiale("Polistirene espanso", 0.035, 25, 60, 1450);
        const int calcestruzzo = Materiale("Calcestruzzo", 1.9, 2400, 100, 1000);
        const int massetto = Materiale("Massetto", 1.4, 2000, 50, 1000);
        const int piastrelle = Materiale("Piastrelle", 1.3, 2300, 200, 840);

        const int pareti = NodoDiTipo(document::tree::kPareti), solai = NodoDiTipo(document::tree::kSolai);
        // With Rsi 0.13 and Rse 0.04 the layers add up to about 3.76 m2K/W, a U of roughly 0.27,
        // nearly all of it from the 10 cm of insulation.
        const int parete = Struttura("Parete esterna", pareti, 0,
                                     {{intonaco, 1.5}, {laterizio, 25}, {isolante, 10}, {intonaco, 1}}, 1);
        const int tetto =
            Struttura("Copertura", solai, 6, {{isolante, 12}, {calcestruzzo, 20}, {intonaco, 1.5}}, 1);
        // Roof and floor hang under the same tree node, so they take positions 1 and 2 there; type
        // 2 also selects the Rsi of 0.17.
        const int pavimento = Struttura("Pavimento su portico", solai, 2,
                                        {{piastrelle, 1}, {massetto, 5}, {calcestruzzo, 20}, {isolante, 8}}, 2);
        // The glazing gets its U directly and has Dati_Produttore set, while the layered
        // structures store false and rely on their layers.
        const int vetrata = Oggetto(doc.Vetrate, "Vetrocamera", NodoDiTipo(document::tree::kVetrate), 52, 1,
                                    {{"Tipologia", 0}, {"TipoVetrata", 1}, {"Dati_Produttore", true}, {"U", 1.1},
                                     {"Emissivita", 0.837}});
        // Glass and frame areas add up to the total, 1.8 + 0.45 = 2.25 m2, and the same 2.25 is
        // repeated where the window is placed in a wall; change them together.
        const int finestra =
            Oggetto(doc.Finestre, "Finestra", NodoDiTipo(document::tree::kFinestre), 53, 1,
                    {{"Tipologia", 0}, {"AreaTotale", 2.25}, {"ID_Vetrata", vetrata}, {"Ag", 1.8}, {"Ug", 1.1},
                     {"Af", 0.45}, {"Uf", 1.8}, {"Larghezza", 1.5}, {"g", 0.6}, {"Dati_Produttore", true},
                     {"U0", 1.4}});

        const int subalterno = NodoDiTipo(document::tree::kSubalterno);
        const int zona = NodoDiTipo(document::tree::kZonaTermica);
        const int centrale = NodoDiTipo(document::tree::kCentraleTermica);
        // These totals are typed in, not summed from the rooms: 20 + 16 = 36 m2 and 36 x 2.7 =
        // 97.2 m3. A change to the room list has to be carried over here.
        Modifica(doc.Zone, zona, {{"Classificazione", 0}, {"Volume", 97.2}, {"Superficie", 36.0}});
        // This and the next statement only update rows, so the zone's systems and their
        // distribution must exist already; with no match they would change nothing and raise no
        // error.
        Esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97 WHERE ParentID = ?", zona);
        Esegui("UPDATE Distribuzione SET RDis = 96 WHERE IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               zona);

        // Lato is the length of the south and of the north wall; with 20 / 5 and 16 / 4 both rooms
        // are 4 m deep.
        const struct {
            const char *Nome;
            double Area, Lato;
        } stanze[] = {{"Soggiorno", 20, 5}, {"Camera", 16, 4}};
        int posizione = 1;
        for (const auto &s : stanze) {
            // Volume uses the same 2.7 m height as the walls: 54 and 43.2 m3, together the zone's
            // 97.2.
            const int locale = Oggetto(doc.Stanze, s.Nome, zona, document::tree::kStanzaRiscaldata, posizione++,
                                       {{"ParentID", zona}, {"Area", s.Area}, {"Volume", s.Area * 2.7},
                                        {"Ti", 20.0}, {"Ricambi", 0.5}});
            // Only south and north walls are given, 5 x 2.7 = 13.5 m2 each in the living room;
            // roof and floor take the room's area and exposure 0.
            const struct {
                const char *Nome;
                int Struttura, Esposizione;
                double Area;
            } superfici[] = {{"Parete sud", parete, 1, s.Lato * 2.7}, {"Parete nord", parete, 5, s.Lato * 2.7},
                             {"Copertura", tetto, 0, s.Area}, {"Pavimento", pavimento, 0, s.Area}};
            int p = 1, sud = 0;
            for (const auto &f : superfici) {
                const int id = Oggetto(doc.Stanze_Strutture, f.Nome, locale, document::tree::kStanzaStruttura, p++,
                                       {{"ParentID", locale}, {"StructID", f.Struttura},
                                        {"Esposizione", f.Esposizione}, {"AreaLorda", f.Area}, {"Area", f.Area},
                                        {"Colore", 2}});
                // Keeps the id of the first surface only, so the south wall must stay first in the
                // list for the window to land in it.
                if (!sud) sud = id;
            }
            // posizione was already advanced when the room was created, so 2 means the first room;
            // the second room gets no window.
            if (posizione == 2)
                Oggetto(doc.Stanze_Strutture_Serramenti, "Finestra", sud, document::tree::kFinestra, 1,
                        {{"ParentID", sud}, {"StructID", finestra}, {"Area", 2.25}});
        }

        if (!doc.Combustibili.Active()) doc.Combustibili.Open();
        doc.Combustibili.Append();
        Scrivi(doc.Combustibili, {{"Nome", "Gas naturale"}, {"Tipologia", 1}, {"Stato", 0}, {"PCI", 9.45},
                                  {"fp", 1.05}, {"fprinn", 0.0}, {"fem", 0.1969}});
        // The query reads the table, so the appended fuel row has to be stored by this point for
        // the boiler to get the right id.
        const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
        // The figures agree with one another: 24 kW useful out of 25 kW at the burner is 96 %, the
        // value given for full load.
        Oggetto(doc.GeneratoriTermici, "Caldaia", centrale, document::tree::kGeneratoreTermico, 1,
                {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", metano}, {"Potenza", 24.0},
                 {"PotenzaFocolare", 25.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2}, {"RProd", 95.0},
                 {"RTU100", 96.0}, {"RTU30", 104.0}});
        // The zone and the plant are separate branches of the tree; this row is what ties the
        // boiler to the rooms.
        if (!doc.Zone_Centrali.Active()) doc.Zone_Centrali.Open();
        doc.Zone_Centrali.Append();
        Scrivi(doc.Zone_Centrali, {{"IDZona", zona}, {"IDCentrale", centrale}, {"Servizi", 3}, {"Posizione", 1}});

        // The certificate is placed beside the building calculation, under the same parent, so
        // that parent is read from the tree first.
        const int calcolo = NodoDiTipo(document::tree::kCalcoloEdificio);
        const Variant radice = Valore("SELECT ParentID FROM Tree WHERE ID = ?", calcolo);
        certificazione = Oggetto(doc.Certificazioni, "Certificazione", radice.AsInteger(), 149, 99, {});
        // Ties the certificate to the dwelling unit; it needs both ids, so it follows the creation
        // of the certificate.
        if (!doc.Certificazioni_Subalterni.Active()) doc.Certificazioni_Subalterni.Open();
        doc.Certificazioni_Subalterni.Append();
        Scrivi(doc.Certificazioni_Subalterni,
               {{"CertificazioneID", certificazione}, {"SubalternoID", subalterno}, {"Posizione", 1}});
        // An edit still pending on the certificate would be invisible to code that reads the
        // table, so it is stored before returning.
        if (doc.Certificazioni.State() == db::dsEdit) doc.Certificazioni.Post();
    }
};

// The filled report laid out in pages and painted into a PDF, as the preview prints it.

} // namespace kelvo::bench
