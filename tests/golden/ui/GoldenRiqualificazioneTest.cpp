// The flat in Alessandria as it stands, built in 1975, whose windows and
// boiler are replaced in an energy requalification: typed through the pages
// as the new flat is, the works described on the works' page (the windows
// only), calculated and saved; the saved project must equal the one kept in
// tests/data/progetti, and its certificate and its technical report must
// equal their reviewed copies under tests/data/golden/riqualificazione.

#include "AppartamentoProva.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

#include "editor/ui/generali/frameEdificioMetodoCalcolo.h"

#include <QGroupBox>

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::DigitaAppartamento;
using kelvo::editor::ui::testing::SoggettiRelazione;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

class GoldenRiqualificazioneTest : public QObject {
    Q_OBJECT
private slots:
    void theRenovatedFlatAndItsReportsEqualTheirReviewedCopies()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    // The works' page: only the windows and doors among the envelope's
    // elements, ticked as the certifier ticks them.
    static void SoloFinestre(Appartamento &d)
    {
        QVERIFY(d.Focus(103));
        QWidget *pagina = d.Pagina();
        QVERIFY(pagina);
        auto *lavori = pagina->findChild<QGroupBox *>("grpInterventiInvolucro");
        QVERIFY(lavori);
        QVERIFY2(lavori->isVisibleTo(pagina), "the works of a requalification ask which elements they touch");
        for (QCheckBox *c : lavori->findChildren<QCheckBox *>())
            if (c->isChecked() != (c->text() == "chiusure trasparenti e porte")) c->click();
        d.Conferma();
        QCOMPARE(d.doc->DatiGenerali.FieldByName("InterventiInvolucro").AsInteger(),
                 int(document::TControlMetodoCalcolo::kLavoriChiusureTrasparenti));
    }

    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        golden::CopiaModelli(programma.dir);
        Appartamento d;
        DigitaAppartamento(d, true);
        if (QTest::currentTestFailed()) return;
        SoggettiRelazione(d, "Riqualificazione energetica dell'appartamento di via Dante 12");
        if (QTest::currentTestFailed()) return;
        golden::ConfrontoProgetto c("riqualificazione", "riqualificazione-alessandria.kvdoc3");
        golden::DatiCertificato dati;
        // Built in 1975; the energy requalification replaces the windows and
        // the boiler; the certificate's input data come from a survey.
        dati.AnnoCostruzione = 1975;
        dati.TipoIntervento = 6;
        dati.TipoInterventoImpianto = 2;
        dati.DatiIngresso = 2;
        dati.Dichiarazione = 1;
        dati.Regolazione = "Valvole termostatiche su ogni radiatore";
        dati.Codice = "0003";
        dati.Intervento = 1;
        dati.Classe = "D";
        dati.Prestazione = 150.0;
        c.Certificato(*d.doc, d.subalterno, dati);
        if (QTest::currentTestFailed()) return;
        SoloFinestre(d);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        c.SalvaCertificato(*d.doc);
        if (QTest::currentTestFailed()) return;
        c.Salva(*d.doc, programma.dir);
        if (QTest::currentTestFailed()) return;
        // Its certificate and its renovation report.
        c.Stampe(*d.doc, programma.dir, false, false);
        c.Verifica();
    }
};

KELVO_UI_TEST(GoldenRiqualificazioneTest);

#include "GoldenRiqualificazioneTest.moc"
