// The detached house in Alessandria as a new nearly zero-energy building of
// 2026: an insulated envelope under a compact flat roof of cellular glass,
// an air-to-water heat pump alone (modulating) on floor heating and on the
// hot water's 300 l storage, a 6 kWp photovoltaic array on its flat roof
// (twice the 0,05 kW a square metre of its 60 m² footprint), balanced
// mechanical ventilation with heat recovery, external blinds and split air
// conditioners for the summer; calculated with the data checks on and saved.
// The saved project must equal the one kept in tests/data/progetti, and each
// of its prints and exports its reviewed copy under tests/data/golden/casa-nzeb.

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

class GoldenCasaNzebTest : public QObject, private golden::casa::Costruzione {
    Q_OBJECT
private slots:
    void theNearlyZeroEnergyHouseAndItsOutputsEqualTheirReviewedCopies()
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
    static constexpr int kCopertura = 29;     // Copertura piana isolata, dal 2006
    static constexpr int kFinestra = 15;      // Legno con triplo vetro basso emissivo
    static constexpr int kPompa = 20;         // Pompa di calore aria-acqua 8 kW
    static constexpr int kFotovoltaico = 11;  // Impianto fotovoltaico policristallino 3 kWp
    static constexpr int kVetroCellulare = 161;  // Vetro cellulare, a material of the roof

    static constexpr int kAccumulo = 56;  // the storage's kind of tree node

    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        editor::ui::RegistraPagineGeneratoriElettrici();
        golden::CopiaModelli(programma.dir);
        golden::casa::Registrazioni registrazioni;
        Appartamento d;
        Avvia(d, "Via Pavia", "112");
        if (QTest::currentTestFailed()) return;
        Casa(d);
        if (QTest::currentTestFailed()) return;

        golden::ConfrontoProgetto confronto("casa-nzeb", "casa-nzeb-alessandria.kvdoc3");
        golden::DatiCertificato dati;
        dati.Piano = "T-1";
        dati.Codice = "0004";
        dati.Foglio = "45";
        dati.Particella = "77";
        dati.X = 8.6391;
        dati.Y = 44.9062;
        // A second array on the roof: it lowers the house's 5,85 kWh/m² a year further.
        dati.Intervento = 13;
        dati.TempoRitorno = 9;
        dati.Classe = "A4";
        dati.Prestazione = 5.0;
        confronto.Certificato(*doc, d.subalterno, dati);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        confronto.SalvaCertificato(*doc);
        if (QTest::currentTestFailed()) return;
        Figure(6);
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

    void Casa(Appartamento &d)
    {
        const int muro = Importa("Strutture", 50, kMuro, NodoDiTipo(document::tree::kPareti));
        const int pavimento = Importa("Strutture", 50, kPavimento, NodoDiTipo(document::tree::kSolai));
        const int copertura = Importa("Strutture", 50, kCopertura, NodoDiTipo(document::tree::kSolai));
        const int finestra = Importa("Finestre", 53, kFinestra, NodoDiTipo(document::tree::kFinestre));
        const int pompa = Importa("GeneratoriTermici", 55, kPompa, d.centrale);
        const int campo = Importa("GeneratoriElettrici", 57, kFotovoltaico, elettrica);
        QVERIFY(muro && pavimento && copertura && finestra && pompa && campo);
        Campo(campo, 6);
        // The heat pump alone: inverter-driven (modulating), working down to
        // its operating limit, with no back-up generator.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE GeneratoriTermici SET pdcFunzionamento = 1, pdcTBivalente = -10 WHERE ID = ?", pompa);
        const int cartellaAccumuli = Valore("SELECT ID FROM Tree WHERE Tipo = ? AND ParentID = ?",
                                            Variant::Array({Variant(document::tree::kAccumuli), Variant(d.centrale)}))
                                         .AsInteger();
        QVERIFY(cartellaAccumuli > 0);

        Involucro(d.zona, muro, pavimento, copertura, finestra, golden::casa::kLocali, false);
        // Each room's floor as the certifier types it in its summer data:
        // the ground floor 0, the rooms under the roof on floor 1.
        db::ExecSQLParams(doc->Connection, "UPDATE Stanze SET Piano = 0");
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Stanze SET Piano = 1 WHERE ID IN (SELECT ParentID FROM Stanze_Strutture WHERE "
                          "StructID = ?)",
                          copertura);
        // The flat roof's white membrane (solar reflectance 0,70) and the
        // windows' light external venetian blinds (shading factor 0,2), as
        // the surfaces' and windows' pages take them.
        db::ExecSQLParams(doc->Connection, "UPDATE Stanze_Strutture SET Riflettanza = 0.7 WHERE StructID = ?", copertura);
        db::ExecSQLParams(doc->Connection, "UPDATE Stanze_Strutture_Serramenti SET Fc = 0.2", Variant());

        // The hot water's storage of 300 l, in the heated space, its loss
        // coefficient as the maker declares it (1,8 W/K).
        Oggetto(doc->Accumuli, "Bollitore ACS 300 l", cartellaAccumuli, kAccumulo, 1,
                {{"TipoSistema", 2}, {"V", 300.0}, {"Ts", 55.0}, {"KNoto", true}, {"k", 1.8}, {"IDZona", d.zona},
                 {"Solare", false}});
        // The heating's buffer of 50 l at the emitters' 35 degC, in the heated
        // space: the heat pump charges it at full load instead of cycling at the
        // low loads of the mild months.
        Oggetto(doc->Accumuli, "Accumulo inerziale 50 l", cartellaAccumuli, kAccumulo, 2,
                {{"TipoSistema", 1}, {"V", 50.0}, {"Ts", 35.0}, {"KNoto", true}, {"k", 0.8}, {"IDZona", d.zona},
                 {"Solare", false}});

        Rileggi();
        // The flat roof as a compact warm roof, free of interstitial
        // condensation under its bituminous membrane: 24 cm of cellular glass
        // bonded to the screed, itself tight to vapour, in place of the
        // polyurethane boards and their thin polyethylene barrier; typed on
        // the structure's page (its rows from the top: the outer surface,
        // membrane, polyurethane, barrier, screed, slab, plaster).
        TogliStrato(copertura, 3);
        TogliStrato(copertura, 2);
        Strato(copertura, 1, kVetroCellulare, "24");
        if (QTest::currentTestFailed()) return;
        // Floor heating at 35/30 °C: one circuit a room.
        golden::casa::Sagoma sagoma;
        sagoma.Terminali = 7;
        sagoma.PotenzaTerminale = 600;
        Zona(d.zona, d.centrale, d.subalterno, 35, 30, "Casa unifamiliare a energia quasi zero", sagoma);
        // Panels embedded in an insulated floor (99 %), room-by-room and
        // climatic regulation of a modulating generator (99 %).
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Zone_Sistemi SET REmiss = 99, RReg = 99 WHERE ParentID = ? AND Servizio = 0", d.zona);
        Ventilazione(d.zona, d.centrale, 160, 45, 2026);
        // A dual split of 3,5 kW, one indoor unit on each floor.
        QVERIFY(Split(d.zona, d.centrale, 99, 3.5, 2));
        db::ExecSQLParams(doc->Connection, "UPDATE Zone SET ID_FV = ? WHERE ID = ?",
                          Variant::Array({Variant(elettrica), Variant(d.zona)}));
        for (db::TQXDataSet *ds : {&doc->Zone, &doc->Zone_Sistemi, &doc->Stanze_Strutture, &doc->Stanze_Strutture_Serramenti,
                                   &doc->GeneratoriTermici, &doc->Accumuli, &doc->Tree})
            if (ds->Active()) db::RequeryDataSet(*ds);
    }
};

KELVO_UI_TEST(GoldenCasaNzebTest);

#include "GoldenCasaNzebTest.moc"
