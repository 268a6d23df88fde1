// The two-room flat in Alessandria, typed through the pages as a new user
// types it, its plant made what a new building of 2026 needs (an air-to-water
// heat pump ahead of the gas boiler, radiators at low temperature, a
// photovoltaic array), calculated and saved: the saved project must equal the calculated
// project kept in tests/data/progetti (tables and engine files), and every
// report and export the program makes of it must equal its reviewed copy
// under tests/data/golden/appartamento.

#include "AppartamentoProva.h"
#include "CasaProva.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::DigitaAppartamento;
using kelvo::editor::ui::testing::SoggettiRelazione;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

class GoldenAppartamentoTest : public QObject, private golden::casa::Costruzione {
    Q_OBJECT
private slots:
    void theFlatAndItsOutputsEqualTheirReviewedCopies()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    // The rows of the starting catalogue the flat's new plant takes.
    static constexpr int kPompa = 20;         // Pompa di calore aria-acqua 8 kW
    static constexpr int kFotovoltaico = 11;  // Impianto fotovoltaico policristallino 3 kWp

    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        editor::ui::RegistraPagineGeneratoriElettrici();
        golden::CopiaModelli(programma.dir);
        Appartamento d;
        DigitaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        Rinnovabili(d);
        if (QTest::currentTestFailed()) return;
        // Kept to show the failing path: its plant meets the renewable
        // obligations, its envelope (kept as the other tests type it) misses
        // the heating and cooling need limits of a new building.
        SoggettiRelazione(d, "Appartamento al primo piano di via Dante 12: esempio di involucro oltre i limiti di "
                             "EPH,nd ed EPC,nd");
        if (QTest::currentTestFailed()) return;
        golden::ConfrontoProgetto c("appartamento", "appartamento-alessandria.kvdoc3");
        // The heat pump and the array put the flat in A4 (EPgl,nren about
        // 10,3 kWh/m²): the walls' thicker insulation still lowers it.
        golden::DatiCertificato dati;
        dati.Classe = "A4";
        dati.Prestazione = 9.0;
        c.Certificato(*d.doc, d.subalterno, dati);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        c.SalvaCertificato(*d.doc);
        if (QTest::currentTestFailed()) return;
        c.Salva(*d.doc, programma.dir);
        if (QTest::currentTestFailed()) return;
        c.Stampe(*d.doc, programma.dir);
        c.Esportazioni(*d.doc, programma.dir);
        c.Schede(*d.doc, programma.dir);
        c.Verifica();
    }

    // What the renewable shares of a new building ask of the plant typed
    // with the flat's shared steps: a heat pump heats and makes the hot water
    // ahead of the boiler, which takes only what the heat pump cannot give,
    // the radiators work at 45/38 °C as sized for it, and a 3 kWp array on
    // the roof serves the plant. The building's footprint at ground level,
    // 9 x 4 m, sizes the array the law requires.
    void Rinnovabili(Appartamento &d)
    {
        doc = d.doc;
        QVERIFY(d.Focus(document::tree::kCentraliElettriche));
        elettrica = d.Menu("btnNuovaCentraleElettrica", "Impianto fotovoltaico");
        QVERIFY(elettrica > 0);
        const int caldaia = Valore("SELECT ID FROM Tree WHERE ParentID = ? AND Nome = ?",
                                   Variant::Array({Variant(d.centrale), Variant("Caldaia a condensazione a gas 24 kW")}))
                                .AsInteger();
        const int pompa = Importa("GeneratoriTermici", 55, kPompa, d.centrale);
        const int campo = Importa("GeneratoriElettrici", 57, kFotovoltaico, elettrica);
        QVERIFY(caldaia && pompa && campo);
        // The plant's order is the generators' priority: the heat pump first,
        // the boiler after it, in cascade.
        const int ordine = Valore("SELECT Posizione FROM Tree WHERE ID = ?", caldaia).AsInteger();
        auto esegui = [&](const std::string &sql, const Variant &p) { db::ExecSQLParams(doc->Connection, sql, p); };
        esegui("UPDATE Tree SET Posizione = ? WHERE ID = ?", Variant::Array({Variant(ordine), Variant(pompa)}));
        esegui("UPDATE Tree SET Posizione = ? WHERE ID = ?", Variant::Array({Variant(ordine + 1), Variant(caldaia)}));
        esegui("UPDATE GeneratoriTermici SET RipartizioneCarico = 0 WHERE ID = ?", caldaia);
        // An inverter unit, as its maker declares it: it modulates down to 30 % of its power.
        esegui("UPDATE GeneratoriTermici SET pdcFunzionamento = 1, pdcFCmin = 0.3 WHERE ID = ?", pompa);
        esegui("UPDATE Distribuzione SET Tf = 45, Tr = 38 WHERE Servizio = 0 AND (IDCentrale = ? OR IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?))",
               Variant::Array({Variant(d.centrale), Variant(d.zona)}));
        esegui("UPDATE CentraliTermiche SET ID_FV = ? WHERE ID = ?", Variant::Array({Variant(elettrica), Variant(d.centrale)}));
        esegui("UPDATE Edifici SET SuperficiePianta = 36, SuperficiePiantaFormula = '9*4' WHERE ID = "
               "(SELECT ParentID FROM Tree WHERE ID = ?)",
               d.subalterno);
        Rileggi();
        for (db::TQXDataSet *ds : {&doc->DistribuzioneCentrale, &doc->DistribuzioneZona, &doc->Edifici})
            if (ds->Active()) db::RequeryDataSet(*ds);
        QCOMPARE(Valore("SELECT Count(*) FROM Distribuzione WHERE Servizio = 0 AND Tf = 45").AsInteger(), 2);
    }
};

KELVO_UI_TEST(GoldenAppartamentoTest);

#include "GoldenAppartamentoTest.moc"
