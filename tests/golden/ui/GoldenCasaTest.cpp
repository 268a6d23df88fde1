// A two-storey detached house in Alessandria of 120 m², its envelope, boiler
// and photovoltaic array taken from the program's starting catalogue as the
// import palette takes them, the rest made through the document's datasets;
// with its summer data, an improvement scenario and the energy-audit pages;
// calculated with the data checks on and saved. The saved project must equal
// the one kept in tests/data/progetti, and each of its prints and exports
// (reports, certificate, sheets, summer hand-off, scenario, audit) its
// reviewed copy under tests/data/golden/casa.

#include "AppartamentoProva.h"
#include "CasaDiagnosi.h"
#include "CasaEsportazioni.h"
#include "CasaEstiva.h"
#include "CasaScenario.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

#include "editor/EdificioRisultati.h"
#include "editor/ImportExport.h"
#include "engine/core/Errors.h"
#include "engine/plants/CentraliElettriche.h"
#include "lib/db/GenUtilsDB.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::DigitaSito;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

namespace {

// The rows of the starting catalogue the house is built of.
constexpr int kMuro = 14;        // Blocco alveolato 30 cm, 1991-2005
constexpr int kPavimento = 23;   // Pavimento su vespaio, 1976-1990
constexpr int kCopertura = 30;   // Copertura in legno isolata, dal 2006
constexpr int kFinestra = 14;    // PVC con vetrocamera basso emissivo
constexpr int kCaldaia = 10;     // Caldaia a condensazione a gas 24 kW
constexpr int kFotovoltaico = 11; // Impianto fotovoltaico policristallino 3 kWp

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

void Scrivi(db::TDataSet &dati, const std::vector<std::pair<std::string, Variant>> &campi)
{
    for (const auto &[nome, valore] : campi) dati.FieldByName(nome).SetValue(valore);
    dati.Post();
}

} // namespace

class GoldenCasaTest : public QObject {
    Q_OBJECT
private slots:
    void theHouseAndItsOutputsEqualTheirReviewedCopies()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    document::TDocument *doc = nullptr;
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
        Scrivi(dati, campi);
        return id;
    }

    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        editor::ui::RegistraPagineGeneratoriElettrici();
        golden::CopiaModelli(programma.dir);
        golden::casa::Registrazioni registrazioni;
        Appartamento d;
        DigitaSito(d, "Via Montegrappa", "8", "15121");
        if (QTest::currentTestFailed()) return;
        doc = d.doc;
        d.subalterno = d.NodeOfKind(document::tree::kSubalterno)->Key.AsInteger();
        d.zona = d.NodeOfKind(document::tree::kZonaTermica)->Key.AsInteger();
        d.centrale = d.NodeOfKind(document::tree::kCentraleTermica)->Key.AsInteger();

        // The electric plant and the certificate, made on their pages.
        QVERIFY(d.Focus(document::tree::kCentraliElettriche));
        const int elettrica = d.Menu("btnNuovaCentraleElettrica", "Impianto fotovoltaico");
        QVERIFY(elettrica > 0);
        QVERIFY(d.Focus(133));
        QVERIFY(d.Menu("btnNuovaCertificazione", "APE Casa"));
        auto *c = qobject_cast<editor::ui::TEdificioCertificazioneFrame *>(d.Pagina());
        QVERIFY(c);
        c->AddSubalterno(d.subalterno);
        d.Conferma();

        Casa(d, elettrica);
        if (QTest::currentTestFailed()) return;

        golden::ConfrontoProgetto confronto("casa", "casa-alessandria.kvdoc3");
        golden::DatiCertificato dati;
        dati.Piano = "T-1";
        dati.Codice = "0002";
        dati.Foglio = "27";
        dati.Particella = "118";
        // Eight centimetres of insulation outside the walls, the largest share of the losses.
        dati.Intervento = 1;
        dati.TempoRitorno = 9;
        dati.Classe = "C";
        dati.Prestazione = 112.0;
        confronto.Certificato(*doc, d.subalterno, dati);
        golden::casa::DiagnosiCasa diagnosi(d);
        diagnosi.Prepara();
        if (QTest::currentTestFailed()) return;
        golden::CarichiEstivi(confronto, *doc, programma.dir);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        // The calculation's own anomalies reach the user: the two coefficient
        // tables and the zone's gradient, which the program does not ship.
        QVERIFY(!programma.AnomaliesShown.empty());
        const QStringList anomalie = programma.AnomaliesShown.back();
        QCOMPARE(anomalie.size(), 3);
        const int codici[] = {engine::kErroreTabellaOrientamentoMancante, engine::kErroreTabellaSchermatureMancante,
                              engine::kErroreZonaGeograficaMancante};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(anomalie[i].startsWith(QString::fromUtf8(engine::FindUNIErrorCode(codici[i])->Message)),
                     qPrintable(anomalie[i]));
        QVERIFY(!doc->MissingForValidResult().empty());
        confronto.SalvaCertificato(*doc);
        if (QTest::currentTestFailed()) return;
        Figure();
        golden::casa::ScenarioCasa scenario(d);
        scenario.Calcola();
        confronto.Confronta("scenario_risultati.txt", scenario.Risultati());
        scenario.Chiudi();
        confronto.Confronta("diagnosi_risultati.txt", diagnosi.Risultati());
        if (QTest::currentTestFailed()) return;
        diagnosi.Opzioni();
        if (QTest::currentTestFailed()) return;
        confronto.Salva(*doc, programma.dir);
        if (QTest::currentTestFailed()) return;
        confronto.Stampe(*doc, programma.dir);
        confronto.Esportazioni(*doc, programma.dir);
        golden::EsportazioniCasa(confronto, *doc, programma.dir);
        confronto.Confronta("relazione_diagnosi.txt", diagnosi.Relazione(programma.dir));
        confronto.Schede(*doc, programma.dir);
        confronto.Verifica();
    }

    // The house: catalogue elements, rooms and surfaces, zone and plants.
    void Casa(Appartamento &d, int elettrica)
    {
        const int muro = Importa("Strutture", 50, kMuro, NodoDiTipo(document::tree::kPareti));
        const int pavimento = Importa("Strutture", 50, kPavimento, NodoDiTipo(document::tree::kSolai));
        const int copertura = Importa("Strutture", 50, kCopertura, NodoDiTipo(document::tree::kSolai));
        const int finestra = Importa("Finestre", 53, kFinestra, NodoDiTipo(document::tree::kFinestre));
        const int caldaia = Importa("GeneratoriTermici", 55, kCaldaia, d.centrale);
        const int campo = Importa("GeneratoriElettrici", 57, kFotovoltaico, elettrica);
        QVERIFY(muro && pavimento && copertura && finestra && caldaia && campo);

        int posizione = 1;
        for (const Locale &l : kLocali) {
            const int stanza = Oggetto(doc->Stanze, l.Nome, d.zona, document::tree::kStanzaRiscaldata, posizione++,
                                       {{"ParentID", d.zona}, {"Area", l.Area}, {"Volume", l.Area * kAltezza},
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

        // The imports wrote their rows past the document's open datasets: read
        // again, as the pages of the new nodes read them when they are shown.
        for (db::TQXDataSet *ds : {&doc->Strutture, &doc->Strati, &doc->Materiali, &doc->Finestre, &doc->Vetrate,
                                   &doc->GeneratoriTermici, &doc->GeneratoriElettrici, &doc->Combustibili,
                                   &doc->CentraliElettriche, &doc->CentraliTermiche, &doc->Tree})
            if (ds->Active()) db::RequeryDataSet(*ds);

        // The zone: its gross volume and dispersing surface (walls 2 x (10 + 6) x 6 m, floor and roof 60 m² each),
        // no cooling, eight radiators of 875 W with their regulation and distribution, hot water's distribution.
        doc->Zone.Open();
        QVERIFY(doc->Zone.Locate("ID", d.zona));
        doc->Zone.Edit();
        Scrivi(doc->Zone, {{"Classificazione", 0}, {"Volume", 360.0}, {"Superficie", 312.0},
                           {"RaffrescamentoAssente", true}, {"Fvet", 1.0}});
        auto esegui = [&](const std::string &sql, const Variant &p) { db::ExecSQLParams(doc->Connection, sql, p); };
        esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97, P = 875, NumTerm = 8 WHERE ParentID = ? AND Servizio = 0",
               d.zona);
        esegui("UPDATE Distribuzione SET RDis = 95, Tf = 70, Tr = 55, Portata = 600 WHERE Servizio = 0 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               d.zona);
        esegui("UPDATE Distribuzione SET RDis = 90 WHERE Servizio = 1 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               d.zona);
        esegui("UPDATE Distribuzione SET Tf = 70, Tr = 55, Portata = 600 WHERE Servizio = 0 AND IDCentrale = ?", d.centrale);
        // The plant serves the zone's heating and hot water and draws on the photovoltaic plant.
        if (!doc->Zone_Centrali.Active()) doc->Zone_Centrali.Open();
        doc->Zone_Centrali.Append();
        Scrivi(doc->Zone_Centrali, {{"IDZona", d.zona}, {"IDCentrale", d.centrale}, {"Servizi", 3}, {"Posizione", 1}});
        esegui("UPDATE CentraliTermiche SET ID_FV = ? WHERE ID = " + std::to_string(d.centrale), elettrica);
        if (doc->CentraliTermiche.Active()) db::RequeryDataSet(doc->CentraliTermiche);
        // The building's footprint at ground level, 10 x 6 m, as its page takes it.
        esegui("UPDATE Edifici SET SuperficiePianta = 60, SuperficiePiantaFormula = '10*6' WHERE ID = "
               "(SELECT ParentID FROM Tree WHERE ID = ?)",
               d.subalterno);
        if (doc->Edifici.Active()) db::RequeryDataSet(doc->Edifici);
        // The project's subjects and the designer's declaration, as the subjects page takes them.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE DatiGenerali SET Descrizione = 'Casa unifamiliare su due piani', "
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

KELVO_UI_TEST(GoldenCasaTest);

#include "GoldenCasaTest.moc"
