#pragma once
// The two-storey detached house of the kept projects, a plan of 10 x 6 m on
// each floor: its catalogue elements dropped as the import palette drops
// them, its rooms and surfaces, its zone and the plant serving it, made
// through the document's datasets as their pages write them. The kept
// houses differ in the elements and generators they are built of.

#include "AppartamentoProva.h"
#include "GoldenProgetto.h"

#include "editor/EdificioRisultati.h"
#include "editor/ImportExport.h"
#include "engine/plants/CentraliElettriche.h"
#include "lib/db/GenUtilsDB.h"

#include <vector>

namespace kelvo::golden::casa {

constexpr double kAltezza = 2.7;  // the rooms' net height, m
constexpr double kInterpiano = 3.0;  // a storey's gross height, the walls' height, m
constexpr double kAreaFinestra = 1.8204;  // the catalogue window's area, m²

// Exposures of the room surfaces.
constexpr int kSud = 1, kOvest = 3, kNord = 5, kEst = 7;

struct Parete {
    int Esposizione;
    double Lunghezza;  // m
    int Finestre;
};
struct Locale {
    const char *Nome;
    bool PianoTerra;
    double Area;
    std::vector<Parete> Pareti;
};

// A plan of 10 x 6 m on each floor, the rooms of 5 m by 6 or by 3 m.
const std::vector<Locale> kLocali = {
    {"Soggiorno", true, 30, {{kOvest, 6, 1}, {kSud, 5, 2}, {kNord, 5, 0}}},
    {"Cucina", true, 15, {{kSud, 5, 1}, {kEst, 3, 0}}},
    {"Bagno e disimpegno", true, 15, {{kNord, 5, 1}, {kEst, 3, 0}}},
    {"Camera 1", false, 15, {{kSud, 5, 1}, {kOvest, 3, 0}}},
    {"Camera 2", false, 15, {{kNord, 5, 1}, {kOvest, 3, 0}}},
    {"Camera 3", false, 15, {{kSud, 5, 1}, {kEst, 3, 0}}},
    {"Bagno", false, 15, {{kNord, 5, 1}, {kEst, 3, 0}}},
};

// What a golden test of a house uses to build it on its document.
class Costruzione {
protected:
    document::TDocument *doc = nullptr;
    int elettrica = 0;  // the photovoltaic plant
    Variant Valore(const std::string &sql, const Variant &p = Variant())
    {
        return db::LookupValue(doc->Connection, sql, p);
    }
    int NodoDiTipo(int tipo) { return Valore("SELECT ID FROM Tree WHERE Tipo = ?", tipo).AsInteger(); }

    // A row of the starting catalogue dropped on the folder or plant of its kind, as the import palette drops it.
    int Importa(const char *tabella, int tipo, int riga, int destinazione)
    {
        framework::TArchiveKelvo *base = framework::ui::GetDocsManager().GetBaseArchiveKelvo();
        if (!base) return 0;
        editor::TImportExport ie(*doc);
        ie.SorgentePalette = [] { return int(editor::TImportExport::SorgenteBase); };
        auto q = db::NewSQLQuery(base->Connection, std::string("SELECT * FROM ") + tabella + " WHERE ID = ?", riga);
        q->Open();
        if (q->Eof()) return 0;
        const int tipoDestinazione = Valore("SELECT Tipo FROM Tree WHERE ID = ?", destinazione).AsInteger();
        ie.PrepareDrop(tipo, destinazione, tipoDestinazione,
                       db::VarToIntZero(Valore("SELECT ParentID FROM Tree WHERE ID = ?", destinazione)));
        const int nodo = doc->AddTreeNode(q->FieldByName("Nome").AsString(), destinazione, ie.MapNodeType(tipo), 99);
        if (ie.CopyNodeData(*q, nodo, Variant(destinazione)) != 1) return 0;
        ie.FinishDrop();
        return nodo;
    }
    int Oggetto(db::TQXDataSet &dati, const std::string &nome, int parent, int tipo, int posizione,
                std::vector<std::pair<std::string, Variant>> campi)
    {
        const int id = doc->AddTreeNode(nome, parent, tipo, posizione);
        if (!dati.Active()) dati.Open();
        dati.Append();
        campi.insert(campi.begin(), {"ID", id});
        ConfrontoProgetto::Scrivi(dati, campi);
        return id;
    }


    // The site typed on its page (Alessandria, at the given address), then
    // the photovoltaic plant and the certificate of the unit made on their
    // pages (the former's node in elettrica).
    void Avvia(editor::ui::testing::Appartamento &d, const QString &indirizzo, const QString &civico)
    {
        editor::ui::testing::DigitaSito(d, indirizzo, civico, "15121");
        if (QTest::currentTestFailed()) return;
        doc = d.doc;
        d.subalterno = d.NodeOfKind(document::tree::kSubalterno)->Key.AsInteger();
        d.zona = d.NodeOfKind(document::tree::kZonaTermica)->Key.AsInteger();
        d.centrale = d.NodeOfKind(document::tree::kCentraleTermica)->Key.AsInteger();

        // The electric plant and the certificate, made on their pages.
        QVERIFY(d.Focus(document::tree::kCentraliElettriche));
        elettrica = d.Menu("btnNuovaCentraleElettrica", "Impianto fotovoltaico");
        QVERIFY(elettrica > 0);
        QVERIFY(d.Focus(133));
        QVERIFY(d.Menu("btnNuovaCertificazione", "APE Casa"));
        auto *c = qobject_cast<editor::ui::TEdificioCertificazioneFrame *>(d.Pagina());
        QVERIFY(c);
        c->AddSubalterno(d.subalterno);
        d.Conferma();
    }

    // The rooms of kLocali in the zone, their walls (with their windows), the
    // ground floor over a ventilated crawl space and the roof, of the given
    // structures and window; then the roof's insulation, which only the
    // project records of its structures.
    void Involucro(int zona, int muro, int pavimento, int copertura, int finestra)
    {
        auto Scrivi = ConfrontoProgetto::Scrivi;
        int posizione = 1;
        for (const Locale &l : kLocali) {
            const int stanza = Oggetto(doc->Stanze, l.Nome, zona, document::tree::kStanzaRiscaldata, posizione++,
                                       {{"ParentID", zona}, {"Area", l.Area}, {"Volume", l.Area * kAltezza},
                                        {"Ti", 20.0}, {"Ricambi", 0.5}});
            int p = 1;
            auto superficie = [&](const char *nome, int struttura, int esposizione, double lorda, double netta) {
                return Oggetto(doc->Stanze_Strutture, nome, stanza, document::tree::kStanzaStruttura, p++,
                               {{"ParentID", stanza}, {"StructID", struttura}, {"Esposizione", esposizione},
                                {"AreaLorda", lorda}, {"Area", netta}, {"Colore", 2}});
            };
            for (const Parete &w : l.Pareti) {
                const double lorda = w.Lunghezza * kInterpiano;
                const int parete = superficie("Parete", muro, w.Esposizione, lorda, lorda - w.Finestre * kAreaFinestra);
                for (int f = 1; f <= w.Finestre; ++f)
                    Oggetto(doc->Stanze_Strutture_Serramenti, "Finestra " + std::to_string(f), parete,
                            document::tree::kFinestra, f, {{"ParentID", parete}, {"StructID", finestra}, {"Area", kAreaFinestra}});
            }
            if (l.PianoTerra) {
                // Over a ventilated crawl space: a suspended floor towards the ground, 0,5 m above
                // it, 30 cm perimeter walls of the space, its vents 3 cm² a metre of perimeter and
                // the transmittance towards the ground the page proposes.
                const int suolo = superficie("Pavimento", pavimento, 0, l.Area, l.Area);
                doc->Stanze_Strutture.Locate("ID", suolo);
                doc->Stanze_Strutture.Edit();
                double perimetro = 0;  // the floor's edge along the outside walls
                for (const Parete &w : l.Pareti) perimetro += w.Lunghezza;
                Scrivi(doc->Stanze_Strutture, {{"TipoTerreno", int(engine::TUNITipoScambioTerreno::ueTerrenoSospeso)},
                                               {"PerimetroPavimento", perimetro}, {"SpessorePareti", 0.30}, {"z", 0.5}, {"Uw", 1.5}, {"Epsilon", 0.003},
                                               {"Ug", 4.762}});
            }
            else
                superficie("Copertura", copertura, 0, l.Area, l.Area);
        }

        // What only the project records of its structures: the roof's insulation, as its page takes it.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Strutture SET PosizioneIsolante = 1, SpessoreIsolante = 20, "
                          "DescrizioneIsolante = 'Pannello isolante in fibra di legno' WHERE ID = ?",
                          copertura);

        // What only the project records of its structures: the roof's insulation, as its page takes it.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Strutture SET PosizioneIsolante = 1, SpessoreIsolante = 20, "
                          "DescrizioneIsolante = 'Pannello isolante in fibra di legno' WHERE ID = ?",
                          copertura);
    }

    // The document's open datasets read again after the imports.
    void Rileggi()
    {
        // The imports wrote their rows past the document's open datasets: read
        // again, as the pages of the new nodes read them when they are shown.
        for (db::TQXDataSet *ds : {&doc->Strutture, &doc->Strati, &doc->Materiali, &doc->Finestre, &doc->Vetrate,
                                   &doc->GeneratoriTermici, &doc->GeneratoriElettrici, &doc->Combustibili,
                                   &doc->CentraliElettriche, &doc->CentraliTermiche, &doc->Tree})
            if (ds->Active()) db::RequeryDataSet(*ds);
    }

    // The zone and its plant (see below), the footprint and the project's subjects.
    void Zona(int zona, int centrale, int subalterno, double mandata, double ritorno,
              const std::string &descrizione)
    {
        auto Scrivi = ConfrontoProgetto::Scrivi;
        // The zone: its gross volume and dispersing surface (walls 2 x (10 + 6) x 6 m, floor and roof 60 m² each),
        // no cooling, eight radiators of 875 W with their regulation and distribution at the
        // given flow and return temperatures (°C), hot water's distribution.
        doc->Zone.Open();
        QVERIFY(doc->Zone.Locate("ID", zona));
        doc->Zone.Edit();
        Scrivi(doc->Zone, {{"Classificazione", 0}, {"Volume", 360.0}, {"Superficie", 312.0},
                           {"RaffrescamentoAssente", true}, {"Fvet", 1.0}});
        auto esegui = [&](const std::string &sql, const Variant &p) { db::ExecSQLParams(doc->Connection, sql, p); };
        esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97, P = 875, NumTerm = 8 WHERE ParentID = ? AND Servizio = 0",
               zona);
        esegui("UPDATE Distribuzione SET RDis = 95, Tf = ?, Tr = ?, Portata = 600 WHERE Servizio = 0 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               Variant::Array({Variant(mandata), Variant(ritorno), Variant(zona)}));
        esegui("UPDATE Distribuzione SET RDis = 90 WHERE Servizio = 1 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               zona);
        esegui("UPDATE Distribuzione SET Tf = ?, Tr = ?, Portata = 600 WHERE Servizio = 0 AND IDCentrale = ?",
               Variant::Array({Variant(mandata), Variant(ritorno), Variant(centrale)}));
        // The plant serves the zone's heating and hot water and draws on the photovoltaic plant.
        if (!doc->Zone_Centrali.Active()) doc->Zone_Centrali.Open();
        doc->Zone_Centrali.Append();
        Scrivi(doc->Zone_Centrali, {{"IDZona", zona}, {"IDCentrale", centrale}, {"Servizi", 3}, {"Posizione", 1}});
        esegui("UPDATE CentraliTermiche SET ID_FV = ? WHERE ID = " + std::to_string(centrale), elettrica);
        if (doc->CentraliTermiche.Active()) db::RequeryDataSet(doc->CentraliTermiche);
        // The building's footprint at ground level, 10 x 6 m, as its page takes it.
        esegui("UPDATE Edifici SET SuperficiePianta = 60, SuperficiePiantaFormula = '10*6' WHERE ID = "
               "(SELECT ParentID FROM Tree WHERE ID = ?)",
               subalterno);
        if (doc->Edifici.Active()) db::RequeryDataSet(doc->Edifici);
        // The project's subjects and the designer's declaration, as the subjects page takes them.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE DatiGenerali SET Descrizione = '" + descrizione + "', "
                          "Committente = 'Mario Bianchi', Progettista = 'Ing. Anna Rossi', Direttore = 'Ing. Anna Rossi', "
                          "Risp_Iscrizione = 'Ordine degli Ingegneri', Risp_Provincia = 'Alessandria', "
                          "Risp_Numero = '1234', Risp_Data = '15/03/2026'");
        if (doc->DatiGenerali.Active()) db::RequeryDataSet(doc->DatiGenerali);
        QCOMPARE(Valore("SELECT Sum(Area) FROM Stanze").AsFloat(), 120.0);
    }

    // The engine's main figures, printed for the review of the goldens.
    void Figure()
    {
        const engine::IUNIEnginePtr motore = doc->GetEngine();
        QVERIFY(motore);
        const auto righe = editor::RigheCertificazioni(*doc, motore);
        QVERIFY(!righe.empty());
        const editor::TRigaCertificazione &r = righe.at(0);
        qInfo("EPgl,nren %.2f, EPH %.2f, EPW %.2f kWh/m2; etaH %.3f, etaW %.3f", r.EPgl, r.EPH, r.EPW, r.etaH, r.etaW);
        QCOMPARE(motore->GetCentraliElettriche()->GetCount(), 1);
        double prodotta = 0;
        const auto q = motore->GetCentraliElettriche()->GetItem(0)->GetQelprod();
        for (int m = 1; m <= 12; ++m) prodotta += q->GetValue(m);
        qInfo("PV production %.1f kWh a year", prodotta);
        QVERIFY2(prodotta > 2700 && prodotta < 5100, qPrintable(QString::number(prodotta)));
    }
};

} // namespace kelvo::golden::casa
