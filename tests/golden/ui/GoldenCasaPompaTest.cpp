// The detached house in Alessandria as a new building (permit and
// construction of 2025): an insulated envelope under a timber roof with a
// vapour barrier, solar-control triple glazing, an air-to-water heat pump
// ahead of a condensing gas boiler, flat solar collectors with their 300 l
// storage for the hot water, a 4 kWp photovoltaic array and balanced
// mechanical ventilation with heat recovery; calculated with the data checks
// on and saved. The saved project must equal the one kept in
// tests/data/progetti, and each of its prints and exports its reviewed copy
// under tests/data/golden/casa-pompa.

#include "AppartamentoProva.h"
#include "CasaDiagnosi.h"
#include "CasaEsportazioni.h"
#include "CasaProva.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

class GoldenCasaPompaTest : public QObject, private golden::casa::Costruzione {
    Q_OBJECT
private slots:
    void theHeatPumpHouseAndItsOutputsEqualTheirReviewedCopies()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    // The rows of the starting catalogue the house is built of.
    static constexpr int kMuro = 15;          // Laterizio con cappotto in EPS, dal 2006
    static constexpr int kPavimento = 22;     // Solaio su esterno isolato, dal 2006
    static constexpr int kCopertura = 30;     // Copertura in legno isolata, dal 2006
    static constexpr int kFinestra = 15;      // Legno con triplo vetro basso emissivo
    static constexpr int kPompa = 20;         // Pompa di calore aria-acqua 8 kW
    static constexpr int kCaldaia = 10;       // Caldaia a condensazione a gas 24 kW
    static constexpr int kCollettori = 40;    // Collettori piani vetrati 4 m2
    static constexpr int kFotovoltaico = 11;  // Impianto fotovoltaico policristallino 3 kWp, enlarged
    // The starting catalogue's materials of the roof's own layers.
    static constexpr int kFibraDiLegno = 135;    // Pannello isolante in fibra di legno
    static constexpr int kBarrieraVapore = 150;  // Barriera al vapore in polietilene

    // The storage's kind of tree node.
    static constexpr int kAccumulo = 56;

    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        editor::ui::RegistraPagineGeneratoriElettrici();
        golden::CopiaModelli(programma.dir);
        golden::casa::Registrazioni registrazioni;
        Appartamento d;
        Avvia(d, "Via Casalcermelli", "21");
        if (QTest::currentTestFailed()) return;
        Casa(d);
        if (QTest::currentTestFailed()) return;

        golden::ConfrontoProgetto confronto("casa-pompa", "casa-pompa-alessandria.kvdoc3");
        golden::DatiCertificato dati;
        dati.AnnoCostruzione = 2025;
        dati.AnnoImpianti = 2025;
        dati.Permesso = Variant::FromDateTime(EncodeDate(2025, 2, 10));
        dati.Piano = "T-1";
        dati.Codice = "0003";
        dati.Foglio = "31";
        dati.Particella = "402";
        dati.X = 8.6034;
        dati.Y = 44.8987;
        // A second array on the roof's other pitch.
        dati.Intervento = 13;
        dati.TempoRitorno = 8;
        dati.Classe = "A4";
        dati.Prestazione = 13.0;
        confronto.Certificato(*doc, d.subalterno, dati);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        confronto.SalvaCertificato(*doc);
        if (QTest::currentTestFailed()) return;
        Figure(4);
        if (QTest::currentTestFailed()) return;
        Requisiti();
        if (QTest::currentTestFailed()) return;
        confronto.Salva(*doc, programma.dir);
        if (QTest::currentTestFailed()) return;
        confronto.Stampe(*doc, programma.dir);
        confronto.Esportazioni(*doc, programma.dir);
        golden::EsportazioniCasa(confronto, *doc, programma.dir);
        confronto.Schede(*doc, programma.dir);
        confronto.Verifica();
    }

    // The house: catalogue elements and generators, the solar storage, rooms
    // and surfaces, zone, plants and ventilation.
    void Casa(Appartamento &d)
    {
        const int muro = Importa("Strutture", 50, kMuro, NodoDiTipo(document::tree::kPareti));
        const int pavimento = Importa("Strutture", 50, kPavimento, NodoDiTipo(document::tree::kSolai));
        const int copertura = Importa("Strutture", 50, kCopertura, NodoDiTipo(document::tree::kSolai));
        const int finestra = Importa("Finestre", 53, kFinestra, NodoDiTipo(document::tree::kFinestre));
        const int collettori = Importa("GeneratoriTermici", 55, kCollettori, d.centrale);
        const int pompa = Importa("GeneratoriTermici", 55, kPompa, d.centrale);
        const int caldaia = Importa("GeneratoriTermici", 55, kCaldaia, d.centrale);
        const int campo = Importa("GeneratoriElettrici", 57, kFotovoltaico, elettrica);
        QVERIFY(muro && pavimento && copertura && finestra && collettori && pompa && caldaia && campo);
        // The array enlarged to 4 kWp, so that renewables cover 60 % of the
        // heating and hot water (D.Lgs. 199/2021).
        Campo(campo, 4);
        // The plant's order is the generators' priority: the collectors after
        // the storage folder, then the heat pump, the boiler last, which
        // takes the load the heat pump cannot give (cascade with priority).
        const int cartellaAccumuli = Valore("SELECT ID FROM Tree WHERE Tipo = ? AND ParentID = ?",
                                            Variant::Array({Variant(document::tree::kAccumuli), Variant(d.centrale)}))
                                         .AsInteger();
        QVERIFY(cartellaAccumuli > 0);
        int ordine = Valore("SELECT Posizione FROM Tree WHERE ID = ?", cartellaAccumuli).AsInteger();
        for (int generatore : {collettori, pompa, caldaia})
            db::ExecSQLParams(doc->Connection, "UPDATE Tree SET Posizione = ? WHERE ID = ?",
                              Variant::Array({Variant(++ordine), Variant(generatore)}));
        db::ExecSQLParams(doc->Connection, "UPDATE GeneratoriTermici SET RipartizioneCarico = 0 WHERE ID = ?", caldaia);

        Involucro(d.zona, muro, pavimento, copertura, finestra);
        // Each room's floor as the certifier types it in its summer data:
        // the ground floor 0, the rooms under the roof on floor 1.
        db::ExecSQLParams(doc->Connection, "UPDATE Stanze SET Piano = 0");
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Stanze SET Piano = 1 WHERE ID IN (SELECT ParentID FROM Stanze_Strutture WHERE "
                          "StructID = ?)",
                          copertura);

        // The solar storage of 300 l for the hot water, in the heated space,
        // its loss coefficient as the maker declares it (1,4 W/K), its top
        // 100 l kept warm by the generators at all times.
        Oggetto(doc->Accumuli, "Bollitore solare 300 l", cartellaAccumuli, kAccumulo, 1,
                {{"TipoSistema", 2}, {"V", 300.0}, {"Ts", 55.0}, {"KNoto", true}, {"k", 1.4}, {"IDZona", d.zona},
                 {"Solare", true}, {"Integrazione", 0}, {"Vbu", 100.0}});
        // The heating's buffer of 50 l at the emitters' 45 degC, in the heated
        // space: the heat pump charges it at full load instead of cycling at the
        // low loads of the mild months.
        Oggetto(doc->Accumuli, "Accumulo inerziale 50 l", cartellaAccumuli, kAccumulo, 2,
                {{"TipoSistema", 1}, {"V", 50.0}, {"Ts", 45.0}, {"KNoto", true}, {"k", 0.8}, {"IDZona", d.zona},
                 {"Solare", false}});

        Rileggi();
        // The roof as its designer details it against interstitial
        // condensation: a polyethylene vapour barrier of 0,2 mm on the warm
        // side of the insulation, over the fir boarding, and a 2,2 cm
        // wood-fibre sarking board, open to vapour, in place of the OSB
        // panel over it; typed on the structure's page (its rows from the
        // top: the outer surface, OSB, insulation, boarding).
        TogliStrato(copertura, 1);
        Strato(copertura, 0, kFibraDiLegno, "2,2");
        Strato(copertura, 2, kBarrieraVapore, "0,02");
        // Solar-control triple glazing (g 0,35 as its maker declares it),
        // which keeps the summer sun out of the south and west rooms.
        FattoreSolare(finestra, "0,35");
        if (QTest::currentTestFailed()) return;
        // Radiators sized for the heat pump's low flow temperature.
        Zona(d.zona, d.centrale, d.subalterno, 45, 38, "Casa unifamiliare su due piani con pompa di calore");

        // Balanced mechanical ventilation of the zone, 0,5 volumes an hour
        // of the rooms' 324 m³, by the plant's unit with a heat recovery of
        // 85 % and two fans of 45 W, 160 m³/h each way, no heating or cooling coil; the
        // envelope's airtightness tested at n50 = 1,5 h⁻¹, a house with
        // several façades exposed, moderately shielded; a constant flow
        // without demand control (FCve 1).
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Zone SET TipoVentilazione = 1, DirezioneFlussoVentilazione = 2, "
                          "TassoRicambio_n50 = 1.5, CoeffEspVento_e = 0.07, CoeffEspVento_f = 15, "
                          "EfficienzaReg_FCve = 1 WHERE ID = ?",
                          d.zona);
        db::ExecSQLParams(doc->Connection,
                          "UPDATE CentraliTermiche SET UTAPresente = 1, PortataNomMandata = 160, "
                          "AssorbimentoEleMandata = 45, PortataNomRipresa = 160, AssorbimentoEleRipresa = 45, "
                          "PortataNomRecuperatore = 160, EfficienzaNomRecuperatore = 85, BatteriaRisc = 0, "
                          "BatteriaRaff = 0, AnnoInstallazioneVentilazione = 2025 WHERE ID = ?",
                          d.centrale);
        for (db::TQXDataSet *ds : {&doc->Zone, &doc->CentraliTermiche, &doc->GeneratoriTermici, &doc->Accumuli, &doc->Stanze,
                                   &doc->Tree})
            if (ds->Active()) db::RequeryDataSet(*ds);
    }
};

KELVO_UI_TEST(GoldenCasaPompaTest);

#include "GoldenCasaPompaTest.moc"
