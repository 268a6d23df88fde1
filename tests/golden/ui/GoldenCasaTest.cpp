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
#include "CasaProva.h"
#include "CasaScenario.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

#include "engine/core/Errors.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

namespace {

// The rows of the starting catalogue the house is built of.
constexpr int kMuro = 14;        // Blocco alveolato 30 cm, 1991-2005
constexpr int kPavimento = 23;   // Pavimento su vespaio, 1976-1990
constexpr int kCopertura = 30;   // Copertura in legno isolata, dal 2006
constexpr int kFinestra = 14;    // PVC con vetrocamera basso emissivo
constexpr int kCaldaia = 10;     // Caldaia a condensazione a gas 24 kW
constexpr int kFotovoltaico = 11; // Impianto fotovoltaico policristallino 3 kWp

} // namespace

class GoldenCasaTest : public QObject, private golden::casa::Costruzione {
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
    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        editor::ui::RegistraPagineGeneratoriElettrici();
        golden::CopiaModelli(programma.dir);
        golden::casa::Registrazioni registrazioni;
        Appartamento d;
        Avvia(d, "Via Montegrappa", "8");
        if (QTest::currentTestFailed()) return;
        Casa(d);
        if (QTest::currentTestFailed()) return;

        golden::ConfrontoProgetto confronto("casa", "casa-alessandria.kvdoc3");
        golden::DatiCertificato dati;
        // A house of 2006 certified for its sale, as it stands: no works, no
        // permit, the certificate's data from the survey; its audit and its
        // improvement scenarios are those of an existing building.
        dati.AnnoCostruzione = 2006;
        dati.TipoIntervento = 0;
        dati.TipoInterventoImpianto = 0;
        dati.TitoloAbilitativo = false;
        dati.DatiIngresso = 2;
        dati.Dichiarazione = 1;
        dati.AnnoImpianti = 2012;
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
        // The calculation's own anomalies reach the user: the angular table
        // the house's windows take, which the program does not ship. Its
        // windows have no movable screen and the site is at Alessandria's own
        // altitude: neither the screens' table nor the zone's gradient enters
        // its figures.
        QVERIFY(!programma.AnomaliesShown.empty());
        const QStringList anomalie = programma.AnomaliesShown.back();
        QCOMPARE(anomalie.size(), 1);
        QVERIFY2(anomalie[0].startsWith(QString::fromUtf8(
                     engine::FindUNIErrorCode(engine::kErroreTabellaOrientamentoMancante)->Message)),
                 qPrintable(anomalie[0]));
        // The reference buildings' windows shade with a screen: the result
        // names the screens' table too.
        const std::vector<std::string> mancanti = doc->MissingForValidResult();
        QCOMPARE(mancanti.size(), size_t(2));
        QCOMPARE(QString::fromStdString(mancanti[1]),
                 QString::fromUtf8(engine::FindUNIErrorCode(engine::kErroreTabellaSchermatureMancante)->Missing));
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
    void Casa(Appartamento &d)
    {
        const int muro = Importa("Strutture", 50, kMuro, NodoDiTipo(document::tree::kPareti));
        const int pavimento = Importa("Strutture", 50, kPavimento, NodoDiTipo(document::tree::kSolai));
        const int copertura = Importa("Strutture", 50, kCopertura, NodoDiTipo(document::tree::kSolai));
        const int finestra = Importa("Finestre", 53, kFinestra, NodoDiTipo(document::tree::kFinestre));
        const int caldaia = Importa("GeneratoriTermici", 55, kCaldaia, d.centrale);
        const int campo = Importa("GeneratoriElettrici", 57, kFotovoltaico, elettrica);
        QVERIFY(muro && pavimento && copertura && finestra && caldaia && campo);

        Involucro(d.zona, muro, pavimento, copertura, finestra);
        Rileggi();
        Zona(d.zona, d.centrale, d.subalterno, 70, 55, "Casa unifamiliare su due piani");
    }
};

KELVO_UI_TEST(GoldenCasaTest);

#include "GoldenCasaTest.moc"
