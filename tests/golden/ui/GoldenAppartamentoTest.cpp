// The two-room flat in Alessandria, typed through the pages as a new user
// types it, calculated and saved: the saved project must equal the calculated
// project kept in tests/data/progetti (tables and engine files), and every
// report and export the program makes of it must equal its reviewed copy
// under tests/data/golden/appartamento.

#include "AppartamentoProva.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::DigitaAppartamento;
using kelvo::editor::ui::testing::SoggettiRelazione;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

class GoldenAppartamentoTest : public QObject {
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
    void Percorso()
    {
        if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) QFAIL(manca.c_str());
        ProgrammaAppartamento programma;
        golden::CopiaModelli(programma.dir);
        Appartamento d;
        DigitaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        SoggettiRelazione(d, "Appartamento al primo piano di via Dante 12");
        if (QTest::currentTestFailed()) return;
        golden::ConfrontoProgetto c("appartamento", "appartamento-alessandria.kvdoc3");
        c.Certificato(*d.doc, d.subalterno);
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
};

KELVO_UI_TEST(GoldenAppartamentoTest);

#include "GoldenAppartamentoTest.moc"
