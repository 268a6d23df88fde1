/*
 * Drives two input dialogs and a search dialog by filling their widgets and clicking their
 * buttons, then reads back results, warnings and stored settings. A message handler installed
 * before each test records the text and answers Ok, so a refused input shows up as an entry in a
 * list instead of a box that waits for the user. The search runs on a small tree table built for
 * the test, and its filter is called directly, without waiting for the timer. The position test
 * redirects the configuration folder, so what one dialog stores is read only by the next one in
 * the same row.
 */
#include "UiTestMain.h"

#include "framework/PathUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/dlgInputSoggetto.h"
#include "framework/ui/dlgRicerca.h"

#include "../TreeTableTestSupport.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvo;
using namespace kelvo::framework::ui;

class InputSearchDialogsTest : public QObject {
    Q_OBJECT
    QStringList warnings;
    // Handler in place before the test. cleanup() must put it back, because the lambda set in
    // init() captures this and would outlive the object it refers to.
    TMessageHandler previous;

private slots:
    void init()
    {
        warnings.clear();
        previous = SetMessageHandler([this](const TMessageRequest &r) {
            warnings << r.Text;
            return QMessageBox::Ok;
        });
    }
    void cleanup() { SetMessageHandler(previous); }

    void blankDescriptionIsRefused()
    {
        TInputForm form;
        form.Prepare("Inserimento nuovo materiale", "Materiale", 2, {Variant("  ")}, TEditCharCase::Normal, 0, 50);
        QCOMPARE(form.windowTitle(), QString("Inserimento nuovo materiale"));
        QCOMPARE(form.Label1->text(), QString("Materiale"));
        QCOMPARE(form.edValue->maxLength(), 50);
        form.show();
        // The prefilled text is two blanks: it counts as empty, so OK warns once and leaves the
        // form open. The accepted text further down loses its outer blanks.
        form.btnOk->click();
        QCOMPARE(warnings, QStringList {"Inserire la descrizione."});
        QVERIFY(form.isVisible());
        form.edValue->setText("  Mattone pieno ");
        form.btnOk->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.GetValue(), QString("Mattone pieno"));
    }

    void subjectDialogForCategoriesAndPersons()
    {
        TInputFormSoggetto category;
        category.Prepare("Inserimento nuova categoria", "Categoria", 1, {}, TEditCharCase::Normal, 0, 0);
        QVERIFY(!category.NameVisible());
        // isHidden() tests the explicit hidden state. This form is never shown, so isVisible()
        // would be false here even for a check box meant to appear.
        QVERIFY(category.cbPersonaFisica->isHidden());
        category.btnOk->click();
        QCOMPARE(warnings, QStringList {"Inserire la categoria."});

        TInputFormSoggetto person;
        person.Prepare("Modifica soggetto", "Cognome", 2, {Variant("Rossi"), Variant("Anna"), Variant(true)},
                       TEditCharCase::Normal, 0, 200);
        QCOMPARE(person.edCognome->text(), QString("Rossi"));
        QCOMPARE(person.edNome->text(), QString("Anna"));
        QVERIFY(person.IsPersonaFisica());
        QCOMPARE(person.GetValue(), QString("Rossi Anna"));
        person.edNome->clear();
        // The name is required only while the box for a person is ticked. Once it is unticked, the
        // name field goes and the value is the surname alone, with no trailing space.
        person.btnOk->click();
        QCOMPARE(warnings.last(), QString("Inserire il nome."));
        person.cbPersonaFisica->setChecked(false);
        QVERIFY(!person.NameVisible());
        QCOMPARE(person.GetValue(), QString("Rossi"));
    }

    void searchFiltersLiveAndKeepsTheCurrentRow()
    {
        kelvo::framework::test::TreeTableDb db {"ricerca"};
        int root = db.Add(Variant::Null(), 1, "Archivio", 1);
        int cat = db.Add(root, 2, "Laterizi", 1);
        db.Add(cat, 8, "Mattone pieno", 1);
        int forato = db.Add(cat, 8, "Mattone forato", 2);
        db.Add(cat, 8, "Blocco d'argilla", 3);
        TRicercaForm form;
        form.Setup("ID", {"Nome"}, {"Nome"}, {"Nome"}, {0});
        // The two conditions drop the root, which has no parent, and "Laterizi", whose parent is
        // the root. The three materials below it remain.
        form.RunQuery(db.conn, "SELECT ID, Nome FROM Tree WHERE (ParentID IS NOT NULL) AND (ParentID <> " +
                                   std::to_string(root) + ")");
        QCOMPARE(form.RowCount(), 3);
        form.Grid->setCurrentIndex(form.Grid->model()->index(1, 0));  // sorted by name: Blocco, forato, pieno
        QCOMPARE(form.GetSelectedID(), forato);

        QTest::keyClicks(form.Edit1, "mattone");
        QVERIFY(form.Timer1.isActive());
        QCOMPARE(form.RowCount(), 3);  // nothing before the timer
        // Applies the typed text at once; the filter is otherwise held back until Timer1 fires, so
        // that a search is not run at each key.
        form.FilterNow();
        QCOMPARE(form.RowCount(), 2);
        // The selection follows the record, not the row number: with "Blocco d'argilla" filtered
        // out, "Mattone forato" moves from row 1 to row 0 and stays current.
        QCOMPARE(form.GetSelectedID(), forato);

        form.Edit1->setText("nessuno");
        form.FilterNow();
        QCOMPARE(form.RowCount(), 0);
        QVERIFY(!form.btnOk->isEnabled());
        // The apostrophe must be matched as plain text. Taken as a quote in a filter expression,
        // it would break the search.
        form.Edit1->setText("d'a");
        form.FilterNow();
        QCOMPARE(form.RowCount(), 1);
        QVERIFY(form.btnOk->isEnabled());
        // Blanks alone mean no filter, so the three rows come back.
        form.Edit1->setText("   ");
        form.FilterNow();
        QCOMPARE(form.RowCount(), 3);
    }

    void searchDialogComesBackWhereItWasLeft_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QPoint>("left");
        QTest::addColumn<QString>("where");  // "same", "inside" or "centre"
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("nothing stored") << false << QPoint() << "centre";
        QTest::newRow("left on the screen") << true << work.topLeft() + QPoint(40, 30) << "same";
        QTest::newRow("left off the screen") << true << QPoint(work.right() + 500, work.bottom() + 400) << "inside";
    }
    void searchDialogComesBackWhereItWasLeft()
    {
        QFETCH(bool, stored);
        QFETCH(QPoint, left);
        QFETCH(QString, where);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        struct ConfigHome {
            // Member initialisers run before the constructor body, so this reads the value in
            // force before it is replaced.
            QByteArray previous = qgetenv("KELVO_CONFIG_HOME");
            explicit ConfigHome(const QString &path) { qputenv("KELVO_CONFIG_HOME", path.toUtf8()); }
            ~ConfigHome()
            {
                // A null array means the variable was not set; it is then removed, not left behind
                // with an empty value. The destructor also runs when a failed check returns early.
                if (previous.isNull())
                    qunsetenv("KELVO_CONFIG_HOME");
                else
                    qputenv("KELVO_CONFIG_HOME", previous);
            }
        } home {config.path()};
        if (stored) {
            TRicercaForm first;
            first.show();
            first.move(left);
            first.btnAnnulla->click();  // leaving by cancel keeps the position too
            QVERIFY(!first.isVisible());
        }
        TRicercaForm again;
        again.show();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        if (where == "same")
            QCOMPARE(again.pos(), left);
        else if (where == "inside")
            QVERIFY(work.contains(again.frameGeometry()));
        else
            QVERIFY((again.frameGeometry().center() - work.center()).manhattanLength() <= 2);
        // Moves the dialog off the place it was restored to, so the comparison at the end can only
        // succeed if this second closing writes the position again.
        again.move(again.pos() + QPoint(5, 5));
        // No query was run, so OK is enabled by hand: click() does nothing on a disabled button.
        again.btnOk->setEnabled(true);
        again.btnOk->click();
        // Only the position is kept, in the program's window placements.
        QSettings storage(QString::fromStdString(kelvo::framework::TPathUtils::MainProgramDataFolder()) + "/forms.ini",
                          QSettings::IniFormat);
        storage.beginGroup(again.metaObject()->className());
        QCOMPARE(storage.childKeys(), QStringList {"Position"});
        QCOMPARE(storage.value("Position").toPoint(), again.pos());
    }
};

KELVO_UI_TEST(InputSearchDialogsTest);
#include "InputSearchDialogsTest.moc"
