// A new user describes a two-room flat in Alessandria through the pages of
// a new project, without a floor plan: the site from the municipality
// archive, the walls, roof, floor on the ground and window of the building,
// one dwelling unit with one heated zone and two rooms with their
// surfaces and a window, a gas boiler in the zone's plant and a
// certificate of the unit; the calculation command gives the certificate an
// energy index and a class.

#include "AppartamentoProva.h"
#include "UiTestMain.h"

#include "editor/EdificioRisultati.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::editor::ui::testing::appartamento;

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
        Programma programma;
        Appartamento d;
        DigitaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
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
