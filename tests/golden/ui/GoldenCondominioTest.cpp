// A three-storey apartment building of 1980 in Alessandria, two flats on
// each floor, each flat its own dwelling unit and zone (their hot water is
// each dwelling's), all heated by the central plant, whose old boiler is
// replaced by two condensing boilers in cascade, the radiators given
// thermostatic valves: the works' page names no work on the envelope;
// calculated with the data checks on and saved. The saved project must equal
// the one kept in tests/data/progetti, and the building's certificate, the
// technical report of the generator's replacement and the other prints and
// exports their reviewed copies under tests/data/golden/condominio.

#include "AppartamentoProva.h"
#include "CasaDiagnosi.h"
#include "CasaEsportazioni.h"
#include "CasaProva.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

#include <QGroupBox>

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

namespace {

using golden::casa::kEst;
using golden::casa::kNord;
using golden::casa::kOvest;
using golden::casa::kSud;

// A plan of 20 x 10 m, each flat 10 x 10 m with 90 m² of floor, its windows
// to the south, north and its own side: the flats from the ground floor up,
// west before east.
std::vector<golden::casa::Locale> Appartamenti()
{
    using namespace golden::casa;
    std::vector<Locale> r;
    static const char *const nomi[] = {"Interno 1", "Interno 2", "Interno 3", "Interno 4", "Interno 5", "Interno 6"};
    const int solai[] = {kSulVespaio, kTraPiani, kSottoTetto};
    for (int piano = 0; piano < 3; ++piano)
        for (int lato : {kOvest, kEst})
            r.push_back({nomi[2 * piano + (lato == kEst)], solai[piano], 90, {{lato, 10, 1}, {kSud, 10, 3}, {kNord, 10, 2}}});
    return r;
}

} // namespace

class GoldenCondominioTest : public QObject, private golden::casa::Costruzione {
    Q_OBJECT
private slots:
    void theApartmentBuildingAndItsOutputsEqualTheirReviewedCopies()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    // The rows of the starting catalogue the building is built of.
    static constexpr int kMuro = 13;        // Cassa vuota con isolante, 1976-1990
    static constexpr int kPavimento = 23;   // Pavimento su vespaio, 1976-1990
    static constexpr int kCopertura = 28;   // Copertura piana non isolata, 1946-1975
    static constexpr int kFinestra = 11;    // Legno con vetrocamera, 1976-1990
    static constexpr int kCaldaia = 10;     // Caldaia a condensazione a gas 24 kW

    // The works' page: no element of the envelope is touched.
    static void NessunLavoroInvolucro(Appartamento &d)
    {
        QVERIFY(d.Focus(103));
        QWidget *pagina = d.Pagina();
        QVERIFY(pagina);
        auto *lavori = pagina->findChild<QGroupBox *>("grpInterventiInvolucro");
        QVERIFY(lavori);
        QVERIFY2(lavori->isVisibleTo(pagina), "the works of a requalification ask which elements they touch");
        for (QCheckBox *c : lavori->findChildren<QCheckBox *>())
            if (c->isChecked()) c->click();
        d.Conferma();
        QCOMPARE(d.doc->DatiGenerali.FieldByName("InterventiInvolucro").AsInteger(), 0);
    }

    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        golden::CopiaModelli(programma.dir);
        golden::casa::Registrazioni registrazioni;
        Appartamento d;
        Avvia(d, "Corso Roma", "45", false, "APE Condominio");
        if (QTest::currentTestFailed()) return;
        Condominio(d);
        if (QTest::currentTestFailed()) return;

        golden::ConfrontoProgetto confronto("condominio", "condominio-alessandria.kvdoc3");
        golden::DatiCertificato dati;
        // Built in 1980; the energy requalification of its plant replaces
        // the generator; the certificate's input data come from a survey.
        dati.AnnoCostruzione = 1980;
        dati.TipoIntervento = 6;
        dati.TipoInterventoImpianto = 2;
        dati.DatiIngresso = 2;
        dati.Dichiarazione = 1;
        dati.Regolazione = "Valvole termostatiche su ogni radiatore; regolazione climatica con sonda esterna in centrale";
        dati.CompensazioneClimatica = true;
        dati.Piano = "T-2";
        dati.Codice = "0005";
        dati.Foglio = "52";
        dati.Particella = "1210";
        dati.X = 8.6127;
        dati.Y = 44.9141;
        // Ten centimetres of insulation outside the walls, the largest share of the losses.
        dati.Intervento = 1;
        dati.TempoRitorno = 14;
        dati.Classe = "C";
        dati.Prestazione = 95.0;
        confronto.Certificato(*doc, d.subalterno, dati);
        if (QTest::currentTestFailed()) return;
        // The certificate covers the six flats of the building.
        db::ExecSQLParams(doc->Connection, "UPDATE Certificazioni SET NumeroAppartamenti = 6", Variant());
        db::RequeryDataSet(doc->Certificazioni);
        // The technical report names the flats' heat cost allocators.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Certificazioni_Legge10 SET DispositiviContabilizzazione = ? WHERE ID = ?",
                          Variant::Array({Variant(std::string("Ripartitori dei costi di riscaldamento su ogni radiatore "
                                                              "(UNI EN 834)")),
                                          Variant(Valore("SELECT Max(ID) FROM Certificazioni"))}));
        if (doc->Certificazioni_Legge10.Active()) db::RequeryDataSet(doc->Certificazioni_Legge10);
        NessunLavoroInvolucro(d);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        confronto.SalvaCertificato(*doc);
        if (QTest::currentTestFailed()) return;
        Figure();
        if (QTest::currentTestFailed()) return;
        confronto.Salva(*doc, programma.dir);
        if (QTest::currentTestFailed()) return;
        confronto.Stampe(*doc, programma.dir);
        confronto.Esportazioni(*doc, programma.dir);
        golden::EsportazioniCasa(confronto, *doc, programma.dir);
        confronto.Schede(*doc, programma.dir);
        confronto.Verifica();
    }

    void Condominio(Appartamento &d)
    {
        const int muro = Importa("Strutture", 50, kMuro, NodoDiTipo(document::tree::kPareti));
        const int pavimento = Importa("Strutture", 50, kPavimento, NodoDiTipo(document::tree::kSolai));
        const int copertura = Importa("Strutture", 50, kCopertura, NodoDiTipo(document::tree::kSolai));
        const int finestra = Importa("Finestre", 53, kFinestra, NodoDiTipo(document::tree::kFinestre));
        const int caldaia = Importa("GeneratoriTermici", 55, kCaldaia, d.centrale);
        const int seconda = Importa("GeneratoriTermici", 55, kCaldaia, d.centrale);
        QVERIFY(muro && pavimento && copertura && finestra && caldaia && seconda);

        // The flats: the first is the unit and zone the site came with, the
        // others made from the building's and the units' menus and added to
        // the certificate on its page.
        const std::vector<golden::casa::Locale> appartamenti = Appartamenti();
        const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", d.subalterno).AsInteger();
        db::ExecSQLParams(doc->Connection, "UPDATE Tree SET Nome = ? WHERE ID = ?",
                          Variant::Array({Variant(std::string(appartamenti[0].Nome)), Variant(d.subalterno)}));
        std::vector<int> zone = {d.zona};
        const int certificato = Valore("SELECT Max(ID) FROM Certificazioni").AsInteger();
        for (size_t i = 1; i < appartamenti.size(); ++i) {
            QVERIFY(d.FocusID(edificio));
            const int unita = d.Menu("btnNuovoSubalterno", appartamenti[i].Nome);
            QVERIFY(unita > 0);
            QVERIFY(d.FocusID(unita));
            const int zona = d.Menu("btnNuovaZona", "Zona termica");
            QVERIFY(zona > 0 && zona != unita);
            zone.push_back(zona);
            // The flat's cadastral number, as the dwelling-unit page takes it.
            db::ExecSQLParams(doc->Connection, "INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, ?)",
                              Variant::Array({Variant(unita), Variant(std::to_string(i + 1))}));
            QVERIFY(d.FocusID(certificato));
            auto *c = qobject_cast<editor::ui::TEdificioCertificazioneFrame *>(d.Pagina());
            QVERIFY(c);
            c->AddSubalterno(unita);
            d.Conferma();
        }
        QCOMPARE(Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificato).AsInteger(),
                 int(appartamenti.size()));

        for (size_t i = 0; i < appartamenti.size(); ++i) {
            Involucro(zone[i], muro, pavimento, copertura, finestra, {appartamenti[i]}, false);
            // The flat's floor as its summer data say: two flats a storey, from the ground up.
            db::ExecSQLParams(doc->Connection, "UPDATE Stanze SET Piano = ? WHERE ID IN (SELECT ID FROM Tree WHERE Nome = ?)",
                              Variant::Array({Variant(int(i / 2)), Variant(appartamenti[i].Nome)}));
        }
        Rileggi();
        // Each flat: its walls 3 x 10 x 3 m, its floor or roof of 100 m²
        // towards the outside; six radiators of 1200 W at 70/55 °C. The
        // building's footprint 20 x 10 m.
        for (size_t i = 0; i < appartamenti.size(); ++i) {
            golden::casa::Sagoma sagoma;
            sagoma.Volume = 300;
            sagoma.Superficie = 90 + (appartamenti[i].Solai == golden::casa::kTraPiani ? 0 : 100);
            sagoma.Terminali = 6;
            sagoma.PotenzaTerminale = 1200;
            sagoma.Pianta = 200;
            sagoma.FormulaPianta = "20*10";
            sagoma.AreaNetta = 90;
            Zona(zone[i], d.centrale, d.subalterno, 70, 55,
                 "Condominio di sei alloggi del 1980: sostituzione del generatore", sagoma);
            if (QTest::currentTestFailed()) return;
            // Radiators on the outside walls; thermostatic valves on each
            // (room control, proportional band 2 °C) after the outdoor
            // compensation of the new boilers.
            db::ExecSQLParams(doc->Connection,
                              "UPDATE Zone_Sistemi SET TerminaliIndex = ?, Regolazione = ?, RegolazioneCaratteristiche = ?, "
                              "RegolazioneImpianto = 1 WHERE ParentID = ? AND Servizio = 0",
                              Variant::Array({Variant(int(engine::TUNIEmissioneTerminali::ueEmissioneRadiatoriPareteEsterna)),
                                              Variant(int(engine::TUNIRegolazioneTipo::ueRegolazioneClimaticaAmbiente)),
                                              Variant(int(engine::TUNIRegolazioneCaratteristiche::ueRegolazioneBanda2)),
                                              Variant(zone[i])}));
        }
        // A central plant of several units measures each flat's heat: heat
        // cost allocators on the radiators, an indirect accounting.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE CentraliTermiche SET EsisteContabilizzazione = 1, ContabilizzazioneDiretta = 0 WHERE ID = ?",
                          d.centrale);
        for (db::TQXDataSet *ds : {&doc->Zone, &doc->Zone_Sistemi, &doc->GeneratoriTermici, &doc->Tree, &doc->CentraliTermiche})
            if (ds->Active()) db::RequeryDataSet(*ds);
    }
};

KELVO_UI_TEST(GoldenCondominioTest);

#include "GoldenCondominioTest.moc"
