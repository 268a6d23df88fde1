// The document window's "Nuovo" command as a user meets it: a folder that
// offers one new element makes it at once, one that offers several shows
// them in a menu under the button and makes nothing by itself.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "lib/db/GenUtilsData.h"

#include <QMenu>
#include <QTest>

using namespace kelvo;
using namespace kelvo::framework::ui;

class ComandiDocumentoTest : public QObject {
    Q_OBJECT
private slots:
    void newRunsALoneItemAtOnceAndOffersSeveralInAMenu()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.form);
        auto vetrate = [&] {
            return db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Tree WHERE Tipo = 52").AsInteger();
        };
        const int prima = vetrate();
        QVERIFY(f.Focus(document::tree::kVetrate));
        QVERIFY(f.window->btnNuovo->isVisible() && f.window->btnNuovo->isEnabled());
        f.names.push_back("Vetro singolo");
        f.window->btnNuovo->trigger();
        framework::ui::test::TestProgram::Settle();
        QVERIFY2(!f.window->NewPopupMenu->isVisible(), "one item: no menu");
        QCOMPARE(vetrate(), prima + 1);
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection, "SELECT Nome FROM Tree WHERE ID = ?",
                                                        f.form->FocusedID()).AsString()),
                 QString("Vetro singolo"));

        // The folder of the zones left out of the calculation offers three kinds of zone:
        // the menu opens and nothing is made.
        f.form->RefreshVisibility();
        QVERIFY(f.Focus(document::tree::kZoneNonCalcolate));
        QVERIFY(f.window->NewPopupMenu->actions().size() > 1);
        const int zone = db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Tree").AsInteger();
        f.window->btnNuovo->trigger();
        framework::ui::test::TestProgram::Settle();
        QVERIFY(f.window->NewPopupMenu->isVisible());
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Tree").AsInteger(), zone);
        f.window->NewPopupMenu->close();

        // An empty menu does nothing.
        QMenu vuoto;
        f.window->PopupCommandMenu(f.window->btnElimina, &vuoto);
        QVERIFY(!vuoto.isVisible());
        f.window->close();
    }
};

KELVO_UI_TEST(ComandiDocumentoTest);
#include "ComandiDocumentoTest.moc"
