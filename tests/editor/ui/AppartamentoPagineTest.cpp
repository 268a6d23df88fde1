// A new user describes a two-room flat in Alessandria through the pages of
// a new project, without a floor plan: the site from the municipality
// archive, the walls, roof, floor on the ground and window of the building,
// one dwelling unit with one heated zone and two rooms with their
// surfaces and a window, a gas boiler in the zone's plant and a
// certificate of the unit; the calculation command gives the certificate an
// energy index and a class.

#include "AppartamentoProva.h"
#include "UiTestMain.h"

#include "editor/ui/frmVerificaDati.h"
#include "framework/ui/frmVerificaDatiBase.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "editor/EdificioRisultati.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <cmath>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::editor::ui::testing;

class AppartamentoPagineTest : public QObject {
    Q_OBJECT
private slots:
    void aTwoRoomFlatTypedThroughThePagesIsCalculated()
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
        ProgrammaAppartamento programma;
        Appartamento d;
        QVERIFY(d.form);
        DigitaAppartamento(d);
        if (QTest::currentTestFailed()) return;

        // The calculation command: the data checks find nothing to ask.
        d.messaggi.clear();
        QStringList controlli;
        QTimer sorveglia;
        sorveglia.setInterval(200);
        QObject::connect(&sorveglia, &QTimer::timeout, [&controlli] {
            auto *v = qobject_cast<framework::ui::TVerificaDatiBase *>(QApplication::activeModalWidget());
            if (!v) return;
            for (QTableView *g : {v->gridEssenziali, v->gridImportanti})
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    controlli << g->model()->index(r, 2).data().toString() + " @ " +
                                     g->model()->index(r, 3).data().toString();
            v->reject();
        });
        sorveglia.start();
        d.window->btnCalcola->trigger();
        for (int i = 0; i < 100 && !d.doc->HasEngine(); ++i) QTest::qWait(100);
        framework::ui::test::TestProgram::Settle();
        sorveglia.stop();
        for (const QString &r : controlli) qWarning("%s", qPrintable(r));
        QVERIFY2(controlli.isEmpty(), qPrintable(controlli.join("\n")));
        QVERIFY2(d.doc->HasEngine(), qPrintable(d.messaggi.join("|")));
        const engine::IUNIEnginePtr motore = d.doc->GetEngine();
        const auto righe = editor::RigheCertificazioni(*d.doc, motore);
        QCOMPARE(int(righe.size()), 1);
        QVERIFY2(std::isfinite(righe[0].EPgl) && righe[0].EPgl > 0,
                 qPrintable(QString::number(righe[0].EPgl) + " | " + d.messaggi.join("|")));
        QVERIFY(righe[0].EPH > 0);
        const engine::IUNICertificazionePtr cert = motore->GetCertificazioni()->GetItem(0);
        const engine::IUNIClassificazionePtr classe = motore->GetClassificazione(cert, 1)->Classifica(righe[0].EPgl);
        QVERIFY(classe && !classe->GetClasse().empty());
        qInfo("EPgl,nren %.1f %s, class %s", righe[0].EPgl, righe[0].UMEP.c_str(), classe->GetClasse().c_str());
    }
};

KELVO_UI_TEST(AppartamentoPagineTest);

#include "AppartamentoPagineTest.moc"
