// The value picker's window: the list it shows and the row OK gives.

#include "UiTestMain.h"

#include "archives/ui/dlgImportValue.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kelvo;
using namespace kelvo::archives::ui;

namespace {

// Runs action on the modal dialog once it is shown.
void OnDialog(const std::function<void(TImportValueForm &)> &action)
{
    QTimer::singleShot(0, [action] {
        auto *form = qobject_cast<TImportValueForm *>(QApplication::activeModalWidget());
        QVERIFY(form != nullptr);
        action(*form);
        // A check that failed left it open: close it, so the test ends.
        if (form->isVisible()) form->reject();
    });
}

QPushButton *Button(TImportValueForm &form, const QString &text)
{
    for (QPushButton *b : form.findChildren<QPushButton *>())
        if (b->text() == text) return b;
    return nullptr;
}

} // namespace

class ImportValueFormTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    db::TQXConnection archive;

private slots:
    void initTestCase()
    {
        const std::string file = dir.path().toStdString() + "/Data.mdb";
        db::SqliteDatabase d;
        d.Open(file, false, true);
        d.ExecuteNative("CREATE TABLE Chiusure (ID INTEGER PRIMARY KEY, Descrizione TEXT, Rsh DOUBLE);"
                        "INSERT INTO Chiusure VALUES (1, 'Persiana in legno', 0.12), (2, 'Tapparella in PVC', 0.2),"
                        " (3, 'Scuro', 0.25);");
        d.Close();
        archive.SetConnectionString(db::JetConnectionString(file, ""));
        archive.Open();
    }

    void theListShowsTheRowsAndOkGivesTheChosenOne()
    {
        TImportValueForm form(archive);
        OnDialog([](TImportValueForm &f) {
            QCOMPARE(f.windowTitle(), QString("Resistenza addizionale"));
            QTableWidget *grid = f.Grid();
            QCOMPARE(grid->rowCount(), 3);
            QCOMPARE(grid->columnCount(), 2);
            QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Chiusure"));
            QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Resistenza [m²K/W]"));
            QCOMPARE(grid->item(1, 0)->text(), QString("Tapparella in PVC"));
            QCOMPARE(grid->item(1, 1)->text(), QString("0,20"));
            QVERIFY(!(grid->item(1, 1)->flags() & Qt::ItemIsEditable));
            grid->selectRow(2);
            QPushButton *ok = Button(f, "OK");
            QVERIFY(ok != nullptr);
            ok->click();
        });
        QVERIFY(form.Execute("Resistenza addizionale", "Chiusure", "", "Chiusure", 2, "Resistenza [m²K/W]", "Rsh"));
        QCOMPARE(form.GetValue(), 0.25);
    }

    void annullaGivesNoValue()
    {
        TImportValueForm form(archive);
        OnDialog([](TImportValueForm &f) {
            QPushButton *cancel = Button(f, "Annulla");
            QVERIFY(cancel != nullptr);
            cancel->click();
        });
        QVERIFY(!form.Execute("Resistenza addizionale", "Chiusure", "", "Chiusure", 2, "R", "Rsh"));
    }

    void aDoubleClickOnARowChoosesIt()
    {
        TImportValueForm form(archive);
        OnDialog([](TImportValueForm &f) {
            f.Grid()->setCurrentCell(0, 0);
            emit f.Grid()->cellDoubleClicked(0, 0);
        });
        QVERIFY(form.Execute("Resistenza addizionale", "Chiusure", "ID < 3", "Chiusure", 3, "R", "Rsh"));
        QCOMPARE(form.GetValue(), 0.12);
    }

    void aOneRowListIsNotShown()
    {
        TImportValueForm form(archive);
        // Were it shown, this closes it and says so.
        static bool shown;
        shown = false;
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                shown = true;
                w->close();
            }
        });
        guard.start(0);
        QVERIFY(form.Execute("Resistenza addizionale", "Chiusure", "ID = 2", "Chiusure", 2, "R", "Rsh"));
        QVERIFY(!shown);
        QCOMPARE(form.GetValue(), 0.2);
    }
};

KELVO_UI_TEST(ImportValueFormTest);
#include "ImportValueFormTest.moc"
