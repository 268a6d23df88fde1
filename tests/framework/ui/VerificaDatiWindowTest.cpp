/*
 * Runs a check window on three prepared findings and verifies the grids, the timer and the double
 * click that closes the window with the chosen item. Prepare has RunChecks fill the grids;
 * GridDoubleClick then reads the ID of a row and stores it in SelectedID.
 */
#include "UiTestMain.h"

#include "framework/ui/frmVerificaDatiBase.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;

namespace {
class Checks : public TVerificaDatiBase {
    Q_OBJECT
public:
    void RunChecks(TDocumentBase *) override
    {
        AddCheck(Importanti, 0, "Generale", "Dato generale mancante");
        AddCheck(Importanti, 7, "Volume", "Volume mancante");
        // Same four values as the line before: a repeated finding adds no row, so three calls give
        // two rows.
        AddCheck(Importanti, 7, "Volume", "Volume mancante");
    }
};
} // namespace

class VerificaDatiWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listsFindingsAndGoesToTheDoubleClickedItem()
    {
        Checks w;
        w.Prepare(nullptr, nullptr, nullptr);
        QCOMPARE(w.gridImportanti->model()->rowCount(), 2);
        QCOMPARE(w.gridEssenziali->model()->rowCount(), 0);
        QVERIFY(w.gridImportanti->isColumnHidden(0) && w.gridImportanti->isColumnHidden(1));
        QCOMPARE(w.gridImportanti->model()->headerData(3, Qt::Horizontal).toString(), QString("Posizione"));
        QCOMPARE(w.Outcome, 2);
        QVERIFY(w.Timer1.isActive());
        QCOMPARE(w.Timer1.interval(), 250);

        w.show();
        w.GridDoubleClick(w.gridImportanti, 0);  // ID 0: nothing happens
        QVERIFY(w.isVisible());
        // SelectedID stays at -1 until a row with a usable ID is chosen.
        QCOMPARE(w.SelectedID, -1);
        w.GridDoubleClick(w.gridImportanti, 1);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.SelectedID, 7);
        QCOMPARE(QString::fromStdString(w.SelectedCheck), QString("Volume"));
    }
};

KELVO_UI_TEST(VerificaDatiWindowTest);
#include "VerificaDatiWindowTest.moc"
