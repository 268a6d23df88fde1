// The calculated projects kept in tests/data/progetti as a user opens them:
// each passes its own data checks and calculates from the window as it is
// kept, its certificate passes the checks its dialog makes before printing, and what the goldens show of it is in the file itself (the house's
// audit report from the kept file is the reviewed one); and printed as kept,
// without calculating, each print is the reviewed one.

#include "AppartamentoProva.h"
#include "CasaDiagnosi.h"
#include "GoldenProgetto.h"
#include "UiTestMain.h"

#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"

#include <filesystem>

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

class ProgettiConservatiTest : public QObject {
    Q_OBJECT
private slots:
    void theKeptProjectsPassTheirChecksAndCalculateAsKept_data() { Progetti(); }
    void theKeptProjectsPassTheirChecksAndCalculateAsKept()
    {
        // scripts/golden is writing them anew: they are read once it is done.
        if (golden::Aggiorna()) QSKIP("the kept projects are being rewritten");
        if (golden::Comando("command -v pdftotext").empty()) QSKIP("poppler-utils (pdftotext) not installed");
        QFETCH(QString, progetto);
        QFETCH(QString, cartella);
        try {
            ProgrammaAppartamento programma;
            editor::ui::RegistraPagineGeneratoriElettrici();
            golden::CopiaModelli(programma.dir);
            golden::casa::Registrazioni registrazioni;
            const std::string file = programma.dir + "/" + progetto.toStdString();
            std::filesystem::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/progetti/" + progetto.toStdString(), file);
            Appartamento d;
            d.Attach(framework::ui::TDocumentFormBase::OpenDocument(QString::fromStdString(file)));
            QVERIFY2(d.doc, qPrintable(d.messaggi.join("|")));
            QCOMPARE(QString::fromStdString(d.doc->FileName()), QString::fromStdString(file));
            CalcolaAppartamento(d);
            if (QTest::currentTestFailed()) return;
            // The certificate's own checks, as its dialog runs them before printing.
            const Variant certificazione = db::LookupValue(d.doc->Connection, "SELECT Max(ID) FROM Certificazioni");
            if (!d.doc->Certificazioni.Active()) d.doc->Certificazioni.Open();
            QVERIFY(d.doc->Certificazioni.Locate("ID", certificazione));
            certificates::TAttestatoPrestazioneEnergetica2015 ape(*d.doc, 1);
            ape.LoadData();
            bool continua = true;
            const std::vector<std::string> mancanti = ape.MissingData(false, continua);
            std::string elenco;
            for (const std::string &m : mancanti) elenco += m + "\n";
            QVERIFY2(mancanti.empty(), elenco.c_str());
            if (cartella != "casa") return;
            d.zona = d.NodeOfKind(document::tree::kZonaTermica)->Key.AsInteger();
            golden::casa::DiagnosiCasa diagnosi(d);
            const std::string relazione = diagnosi.Relazione(programma.dir);
            const std::string diff = golden::Confronta("casa/relazione_diagnosi.txt", relazione);
            if (!diff.empty()) std::fputs(diff.c_str(), stdout);
            QVERIFY2(diff.empty(), "the audit report of the kept house is not the reviewed one: the diff is above");
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // Opened and printed as kept, not calculated again: each print equals the
    // reviewed one, which was printed right after the calculation.
    void theKeptProjectsPrintWhenReopenedAsAfterTheirCalculation_data() { Progetti(); }
    void theKeptProjectsPrintWhenReopenedAsAfterTheirCalculation()
    {
        if (golden::Aggiorna()) QSKIP("the kept projects are being rewritten");
        if (golden::Comando("command -v pdftotext").empty()) QSKIP("poppler-utils (pdftotext) not installed");
        QFETCH(QString, progetto);
        QFETCH(QString, cartella);
        try {
            ProgrammaAppartamento programma;
            editor::ui::RegistraPagineGeneratoriElettrici();
            golden::CopiaModelli(programma.dir);
            golden::casa::Registrazioni registrazioni;
            const std::string file = programma.dir + "/" + progetto.toStdString();
            std::filesystem::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/progetti/" + progetto.toStdString(), file);
            Appartamento d;
            d.Attach(framework::ui::TDocumentFormBase::OpenDocument(QString::fromStdString(file)));
            QVERIFY2(d.doc, qPrintable(d.messaggi.join("|")));
            QVERIFY(d.doc->HasEngine());
            golden::ConfrontoProgetto confronto(cartella.toStdString(), progetto.toStdString());
            // The prints the project is kept with (the renovated flat keeps its APE and Legge 10 only).
            const std::string kept = std::string(KELVO_TEST_DATA_DIR) + "/golden/" + cartella.toStdString();
            confronto.Stampe(*d.doc, programma.dir, std::filesystem::exists(kept + "/dettaglio_calcoli.txt"),
                             std::filesystem::exists(kept + "/targa_energetica.txt"));
            confronto.Verifica();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    static void Progetti()
    {
        QTest::addColumn<QString>("progetto");
        QTest::addColumn<QString>("cartella");
        QTest::newRow("appartamento") << "appartamento-alessandria.kvdoc3" << "appartamento";
        QTest::newRow("casa") << "casa-alessandria.kvdoc3" << "casa";
        QTest::newRow("riqualificazione") << "riqualificazione-alessandria.kvdoc3" << "riqualificazione";
        QTest::newRow("casa-pompa") << "casa-pompa-alessandria.kvdoc3" << "casa-pompa";
        QTest::newRow("casa-nzeb") << "casa-nzeb-alessandria.kvdoc3" << "casa-nzeb";
        QTest::newRow("condominio") << "condominio-alessandria.kvdoc3" << "condominio";
        QTest::newRow("ufficio") << "ufficio-alessandria.kvdoc3" << "ufficio";
    }
};

KELVO_UI_TEST(ProgettiConservatiTest);

#include "ProgettiConservatiTest.moc"
