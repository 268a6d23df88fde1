// A small single-storey office (E.2) in Alessandria, new of 2026: four rooms
// on 96 m² under an inverted flat roof, their lamps (installed power,
// absence detection, daylight dimming and constant illuminance), an
// air-to-water heat pump on fan coils through a buffer tank and on the hot
// water's storage, split air conditioners, balanced mechanical ventilation
// with heat recovery, a 6 kWp photovoltaic array serving every electric use,
// and solar-control glazing behind white external blinds; calculated with
// the data checks on and saved. The saved project must equal the one kept in
// tests/data/progetti, and its certificate, technical report, complete XML
// and the other prints and exports their reviewed copies under
// tests/data/golden/ufficio.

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

namespace {

using namespace golden::casa;

// A plan of 12 x 8 m, four rooms of 6 by 4 m under the flat roof.
const std::vector<Locale> kUffici = {
    {"Ufficio 1", kPianoUnico, 24, {{kSud, 6, 2}, {kOvest, 4, 1}}},
    {"Ufficio 2", kPianoUnico, 24, {{kSud, 6, 2}, {kEst, 4, 1}}},
    {"Sala riunioni", kPianoUnico, 24, {{kNord, 6, 1}, {kOvest, 4, 1}}},
    {"Ingresso e servizi", kPianoUnico, 24, {{kNord, 6, 1}, {kEst, 4, 0}}},
};

} // namespace

class GoldenUfficioTest : public QObject, private golden::casa::Costruzione {
    Q_OBJECT
private slots:
    void theOfficeAndItsOutputsEqualTheirReviewedCopies()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    // The rows of the starting catalogue the office is built of.
    static constexpr int kMuro = 15;          // Laterizio con cappotto in EPS, dal 2006
    static constexpr int kPavimento = 22;     // Solaio su esterno isolato, dal 2006
    static constexpr int kCopertura = 29;     // Copertura piana isolata, dal 2006
    static constexpr int kFinestra = 13;      // Alluminio a taglio termico basso emissivo
    static constexpr int kPompa = 20;         // Pompa di calore aria-acqua 8 kW
    static constexpr int kFotovoltaico = 11;  // Impianto fotovoltaico policristallino 3 kWp

    static constexpr int kAccumulo = 56;  // the storage's kind of tree node

    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        editor::ui::RegistraPagineGeneratoriElettrici();
        golden::CopiaModelli(programma.dir);
        golden::casa::Registrazioni registrazioni;
        Appartamento d;
        Avvia(d, "Via Dante", "9", true, "APE Ufficio");
        if (QTest::currentTestFailed()) return;
        // An office building (E.2), on the general information page.
        QVERIFY(d.Focus(document::tree::kInformazioniGenerali));
        editor::ui::testing::Scegli(d.Pagina()->findChild<QComboBox *>("cbClassificazione"),
                                    int(engine::TUNIClasse::uecE2));
        d.Conferma();
        QCOMPARE(d.doc->DatiGenerali.FieldByName("Classificazione").AsInteger(), int(engine::TUNIClasse::uecE2));
        Ufficio(d);
        if (QTest::currentTestFailed()) return;

        golden::ConfrontoProgetto confronto("ufficio", "ufficio-alessandria.kvdoc3");
        golden::DatiCertificato dati;
        dati.Piano = "T";
        dati.Codice = "0006";
        dati.Foglio = "18";
        dati.Particella = "233";
        dati.X = 8.6178;
        dati.Y = 44.9105;
        // A second array on the roof.
        dati.Intervento = 13;
        dati.TempoRitorno = 10;
        dati.Classe = "A4";
        dati.Prestazione = 20.0;
        confronto.Certificato(*doc, d.subalterno, dati);
        if (QTest::currentTestFailed()) return;
        // The lighting plant as the certificate's dialog takes it: LED lamps installed in 2026.
        db::ExecSQLParams(doc->Connection, "UPDATE Certificazioni SET TipologiaIll = 24, VeNetAnnoIlluminazione = 2026",
                          Variant());
        db::RequeryDataSet(doc->Certificazioni);
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        confronto.SalvaCertificato(*doc);
        if (QTest::currentTestFailed()) return;
        Figure(6);
        if (QTest::currentTestFailed()) return;
        Illuminazione();
        if (QTest::currentTestFailed()) return;
        Requisiti(true);
        if (QTest::currentTestFailed()) return;
        confronto.Salva(*doc, programma.dir);
        if (QTest::currentTestFailed()) return;
        confronto.Stampe(*doc, programma.dir);
        confronto.Esportazioni(*doc, programma.dir);
        golden::EsportazioniCasa(confronto, *doc, programma.dir);
        confronto.Schede(*doc, programma.dir);
        confronto.Verifica();
    }

    void Ufficio(Appartamento &d)
    {
        const int muro = Importa("Strutture", 50, kMuro, NodoDiTipo(document::tree::kPareti));
        const int pavimento = Importa("Strutture", 50, kPavimento, NodoDiTipo(document::tree::kSolai));
        const int copertura = Importa("Strutture", 50, kCopertura, NodoDiTipo(document::tree::kSolai));
        const int finestra = Importa("Finestre", 53, kFinestra, NodoDiTipo(document::tree::kFinestre));
        const int pompa = Importa("GeneratoriTermici", 55, kPompa, d.centrale);
        const int campo = Importa("GeneratoriElettrici", 57, kFotovoltaico, elettrica);
        QVERIFY(muro && pavimento && copertura && finestra && pompa && campo);
        Campo(campo, 6);
        const int cartellaAccumuli = Valore("SELECT ID FROM Tree WHERE Tipo = ? AND ParentID = ?",
                                            Variant::Array({Variant(document::tree::kAccumuli), Variant(d.centrale)}))
                                         .AsInteger();
        QVERIFY(cartellaAccumuli > 0);

        Involucro(d.zona, muro, pavimento, copertura, finestra, kUffici, false);
        CoperturaRovescia(copertura);
        // One storey: every room on the ground floor, as its summer data say.
        db::ExecSQLParams(doc->Connection, "UPDATE Stanze SET Piano = 0");
        // The flat roof's white pavers (solar reflectance 0,70) and the
        // windows' white external venetian blinds (shading factor 0,1).
        db::ExecSQLParams(doc->Connection, "UPDATE Stanze_Strutture SET Riflettanza = 0.7 WHERE StructID = ?", copertura);
        db::ExecSQLParams(doc->Connection, "UPDATE Stanze_Strutture_Serramenti SET Fc = 0.1", Variant());
        // The lighting's designer and works director, whom the technical report of an office names.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE DatiGenerali SET ProgettistaIsolamento = 'Ing. Marco Galli', "
                          "DirettoreIsolamento = 'Ing. Marco Galli'", Variant());
        if (doc->DatiGenerali.Active()) db::RequeryDataSet(doc->DatiGenerali);
        // The lamps of each room as its page takes them: LED of 8 W a square
        // metre on the work plane at 0,8 m, 500 lx kept constant, dimmed by
        // daylight, switched off when nobody is there (an absence factor of
        // 0,2 in the offices, 0,4 in the entrance); each room's perimeter.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Stanze SET Pill = Area * 8, AltezzaPianoLavoro = 0.8, IlluminamentoMantenuto = ?, "
                          "ControlloMantenimento = 1, ControlloOttimizzazione = ?, ControlloPresenza = ?, "
                          "FA = 0.2, Perimetro = 20",
                          Variant::Array({Variant(int(engine::TUNIIlluminamentoMantenuto::ueIlluminamento500lux)),
                                          Variant(int(engine::TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico)),
                                          Variant(int(engine::TUNIControlloPresenza::ueControlloAutoOFF))}));
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Stanze SET FA = 0.4 WHERE ID IN (SELECT ID FROM Tree WHERE Nome = 'Ingresso e servizi')",
                          Variant());

        // The hot water's storage of 150 l, in the heated space.
        Oggetto(doc->Accumuli, "Bollitore ACS 150 l", cartellaAccumuli, kAccumulo, 1,
                {{"TipoSistema", 2}, {"V", 150.0}, {"Ts", 55.0}, {"KNoto", true}, {"k", 1.3}, {"IDZona", d.zona},
                 {"Solare", false}});
        // The heating's buffer of 100 l at 45 degC, in the heated space: the
        // heat pump charges it at full load instead of cycling on the fan coils.
        Oggetto(doc->Accumuli, "Accumulo inerziale 100 l", cartellaAccumuli, kAccumulo, 2,
                {{"TipoSistema", 1}, {"V", 100.0}, {"Ts", 45.0}, {"KNoto", true}, {"k", 1.0}, {"IDZona", d.zona},
                 {"Solare", false}});

        Rileggi();
        // Solar-control low-emissivity double glazing (g 0,35 as its maker
        // declares it): with the blinds it keeps the office's cooling need
        // within its limit, the summer sun of the south rooms out.
        FattoreSolare(finestra, "0,35");
        if (QTest::currentTestFailed()) return;
        // The office: walls 2 x (12 + 8) x 3 m, floor and roof 96 m² each;
        // a fan coil of 1500 W in each room at 45/40 °C.
        golden::casa::Sagoma sagoma;
        sagoma.Volume = 288;
        sagoma.Superficie = 312;
        sagoma.Terminali = 4;
        sagoma.PotenzaTerminale = 1500;
        sagoma.Pianta = 96;
        sagoma.FormulaPianta = "12*8";
        sagoma.AreaNetta = 96;
        Zona(d.zona, d.centrale, d.subalterno, 45, 40, "Ufficio su un piano", sagoma);
        // Six people at 40 m³/h each, the outdoor air the office is designed for.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Zone SET Classificazione = ?, ID_FV = ?, PortataMinVentNaturale = 240 WHERE ID = ?",
                          Variant::Array({Variant(int(engine::TUNIClasse::uecE2)), Variant(elettrica), Variant(d.zona)}));
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Zone_Sistemi SET TerminaliIndex = ? WHERE ParentID = ? AND Servizio = 0",
                          Variant::Array({Variant(int(engine::TUNIEmissioneTerminali::ueEmissioneVentilconvettori)),
                                          Variant(d.zona)}));
        // An office's air-handling unit with its coils, on the heat pump and the split.
        Ventilazione(d.zona, d.centrale, 250, 70, 2026, true);
        // A multi-split of 5 kW, one indoor unit in each room.
        QVERIFY(Split(d.zona, d.centrale, 99, 5, 4));
        for (db::TQXDataSet *ds : {&doc->Zone, &doc->Zone_Sistemi, &doc->Stanze, &doc->Stanze_Strutture,
                                   &doc->Stanze_Strutture_Serramenti, &doc->GeneratoriTermici, &doc->Accumuli, &doc->Tree})
            if (ds->Active()) db::RequeryDataSet(*ds);
    }

    // The catalogue's warm flat roof holds its bituminous membrane (sd 400 m)
    // outside the insulation: under it the winter's vapour condenses whatever
    // barrier a polyethylene sheet or a bituminous layer gives below, and a new
    // building admits no interstitial condensation. The designer lays the
    // roof inverted, as its layers page takes it: the membrane on the slab's
    // screed, 18 cm of extruded polystyrene above it under white concrete
    // pavers (the reflectance 0,70 of the surface), no polyurethane nor sheet.
    void CoperturaRovescia(int copertura)
    {
        auto esegui = [&](const std::string &sql, const Variant &p) { db::ExecSQLParams(doc->Connection, sql, p); };
        auto materiale = [&](const char *nome) {
            return Valore("SELECT ID FROM Materiali WHERE Nome = ?", std::string(nome)).AsInteger();
        };
        const int xps = materiale("Polistirene estruso (XPS)"), pir = materiale("Poliuretano espanso rigido (PIR)"),
                  foglio = materiale("Barriera al vapore in polietilene");
        QVERIFY(xps > 0 && pir > 0 && foglio > 0);
        esegui("DELETE FROM Strutture_Strati WHERE ID_Struttura = ? AND ID_Materiale = ?",
               Variant::Array({Variant(copertura), Variant(foglio)}));
        // Layers from the top: the insulation where the polyurethane was, then the membrane.
        esegui("UPDATE Strutture_Strati SET ID_Materiale = ?, Spessore = 18, Posizione = 1 WHERE ID_Struttura = ? AND "
               "ID_Materiale = ?",
               Variant::Array({Variant(xps), Variant(copertura), Variant(pir)}));
        esegui("UPDATE Strutture_Strati SET Posizione = 2 WHERE ID_Struttura = ? AND ID_Materiale = "
               "(SELECT ID FROM Materiali WHERE Nome = 'Membrana bituminosa')",
               copertura);
        esegui("UPDATE Strutture_Strati SET Posizione = Posizione - 1 WHERE ID_Struttura = ? AND Posizione > 3", copertura);
        // Its thickness and transmittance as the page works them out from the layers.
        esegui("UPDATE Strutture SET Spessore = (SELECT Sum(Spessore) FROM Strutture_Strati WHERE ID_Struttura = ?), "
               "U = 1 / (Rsi + Rse + (SELECT Sum(IIF(Materiali.Lambda > 0, Strutture_Strati.Spessore / 100 / "
               "Materiali.Lambda, 1 / Materiali.Conduttanza)) FROM Strutture_Strati INNER JOIN Materiali ON "
               "Materiali.ID = Strutture_Strati.ID_Materiale WHERE ID_Struttura = ?)), "
               "PosizioneIsolante = 1, SpessoreIsolante = 18, DescrizioneIsolante = 'Polistirene estruso (XPS)' "
               "WHERE ID = ?",
               Variant::Array({Variant(copertura), Variant(copertura), Variant(copertura)}));
        esegui("UPDATE Tree SET Nome = 'Copertura piana rovescia in XPS' WHERE ID = ?", copertura);
        QCOMPARE(Valore("SELECT Count(*) FROM Strutture_Strati WHERE ID_Struttura = ?", copertura).AsInteger(), 5);
    }

    // The lamps' yearly primary energy, printed for the review of the
    // goldens: some, and less than the 768 W of lamps would take from the
    // grid (fP,nren 1,95) if always on.
    void Illuminazione()
    {
        const engine::IUNIEnginePtr motore = doc->GetEngine();
        QVERIFY(motore);
        const auto righe = editor::RigheCertificazioni(*doc, motore);
        QVERIFY(!righe.empty());
        const double epl = righe.at(0).EPL;
        qInfo("EPL %.2f kWh/m2", epl);
        QVERIFY2(epl > 0 && epl * 96 < 1.95 * 768 * 8760 / 1000, qPrintable(QString::number(epl)));
    }
};

KELVO_UI_TEST(GoldenUfficioTest);

#include "GoldenUfficioTest.moc"
