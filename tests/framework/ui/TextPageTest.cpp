#include "UiTestMain.h"

#include "framework/ui/frameTesto.h"

#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QTextEdit>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace kelvo;
using namespace kelvo::framework::ui;

namespace {

// A table of sworn statements: ID and the rich-text memo.
struct StatementsDb {
    std::string path;
    db::TQXConnection conn;
    StatementsDb()
    {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("kelvo_textpage_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".mdb");
        std::filesystem::remove(path);
        {
            db::SqliteDatabase sdb;
            sdb.Open(path);
            sdb.ExecuteNative("CREATE TABLE Dichiarazioni (ID INTEGER PRIMARY KEY AUTOINCREMENT, RTF MEMO);");
        }
        conn.SetConnectionString(db::JetConnectionString(path, ""));
        conn.Open();
    }
    ~StatementsDb()
    {
        conn.Close();
        std::filesystem::remove(path);
    }
    void Add(int id, const Variant &text)
    {
        db::ExecSQLParams(conn, "INSERT INTO Dichiarazioni (ID, RTF) VALUES (?, ?)", Variant::Array({id, text}));
    }
    Variant Text(int id)
    {
        return db::LookupValue(conn, "SELECT RTF FROM Dichiarazioni WHERE ID = ?", Variant::Array({id}));
    }
    std::unique_ptr<db::TQXTable> Open()
    {
        auto t = std::make_unique<db::TQXTable>();
        t->SetConnection(&conn);
        t->SetTableName("Dichiarazioni");
        t->Open();
        return t;
    }
};

// Counts the loads; a page that keeps reloading (a change of the editor
// feeding the field that feeds the editor) is stopped instead of hanging.
class CountingPage : public TTestoFrame {
    Q_OBJECT
public:
    using TTestoFrame::TTestoFrame;
    int loads = 0;

protected:
    void BeforeLoadText() override
    {
        if (++loads > 50) throw Exception("the page keeps reloading its text");
    }
};

QString Plain(const Variant &v)
{
    if (v.IsNullOrEmpty()) return {};
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(v.AsString()));
    return doc.toPlainText();
}

void Focus(QWidget *w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TextPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StatementsDb> db;
    std::unique_ptr<db::TQXTable> table;
    std::unique_ptr<CountingPage> page;

    void Open(bool editable = true)
    {
        table = db->Open();
        page = std::make_unique<CountingPage>();
        page->SetFieldName("RTF");
        BindPageDataSet(*page, table.get(), editable);
        page->resize(300, 200);
        page->show();
    }
    QTextEdit *Editor() { return page->Editor(); }

private slots:
    void init()
    {
        db = std::make_unique<StatementsDb>();
        db->Add(1, "<p>Il sottoscritto <b>dichiara</b></p>");
        db->Add(2, "\r\n");
        db->Add(3, Variant::Null());
    }
    void cleanup()
    {
        page.reset();
        table.reset();
        db.reset();
    }

    void emptyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("one line break") << "\r\n" << true;
        QTest::newRow("one newline") << "\n" << true;
        QTest::newRow("a blank") << " " << false;
        QTest::newRow("two line breaks") << "\r\n\r\n" << false;
        QTest::newRow("text and a break") << "a\r\n" << false;
    }
    void emptyTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, empty);
        QCOMPARE(TTestoFrame::IsEmptyText(text), empty);
    }

    void loadsOnceShownAndFollowsTheRecord()
    {
        table = db->Open();
        page = std::make_unique<CountingPage>();
        page->SetFieldName("RTF");
        BindPageDataSet(*page, table.get(), true);
        // Not shown yet: nothing is loaded.
        QCOMPARE(page->loads, 0);
        QVERIFY(Editor()->toPlainText().isEmpty());
        page->show();
        QCOMPARE(Editor()->toPlainText(), QString("Il sottoscritto dichiara"));
        QCOMPARE(page->LoadedRecord(), int64_t(1));
        QVERIFY(!page->IsEmpty());

        // A line break alone is no text.
        table->Next();
        QCOMPARE(page->LoadedRecord(), int64_t(2));
        QVERIFY(page->IsEmpty());
        QVERIFY(Editor()->toPlainText().isEmpty());
        table->Next();
        QVERIFY(page->IsEmpty());

        // The same record is not loaded again on every change.
        int loads = page->loads;
        table->Refresh();
        table->First();
        table->First();
        QVERIFY(page->loads <= loads + 2);
        QCOMPARE(Editor()->toPlainText(), QString("Il sottoscritto dichiara"));
        QCOMPARE(table->State(), db::dsBrowse);
    }

    void changingTheFieldNameLoadsIt()
    {
        table = db->Open();
        page = std::make_unique<CountingPage>();
        BindPageDataSet(*page, table.get(), true);
        page->show();
        QVERIFY(Editor()->toPlainText().isEmpty());
        page->SetFieldName("RTF");
        QCOMPARE(Editor()->toPlainText(), QString("Il sottoscritto dichiara"));
        int loads = page->loads;
        page->SetFieldName("RTF");
        QCOMPARE(page->loads, loads);
    }

    void typingEditsAndPostingWritesTheText()
    {
        Open();
        int loads = page->loads;
        QTextCursor c = Editor()->textCursor();
        c.movePosition(QTextCursor::End);
        Editor()->setTextCursor(c);
        QTest::keyClicks(Editor(), " il vero");
        QCOMPARE(table->State(), db::dsEdit);
        QCOMPARE(page->LoadedRecord(), int64_t(-1));
        // Typing reloads nothing: what was typed stays.
        QCOMPARE(page->loads, loads);
        QCOMPARE(Editor()->toPlainText(), QString("Il sottoscritto dichiara il vero"));

        table->Post();
        QCOMPARE(table->State(), db::dsBrowse);
        QCOMPARE(page->LoadedRecord(), int64_t(1));
        Variant stored = db->Text(1);
        QCOMPARE(Plain(stored), QString("Il sottoscritto dichiara il vero"));
        // The formatting goes with the text.
        QVERIFY(QString::fromStdString(stored.AsString()).contains("font-weight"));
        QCOMPARE(Editor()->toPlainText(), QString("Il sottoscritto dichiara il vero"));
        QVERIFY(page->loads <= loads + 1);
    }

    void cancellingShowsTheRecordAgain()
    {
        Open();
        QTest::keyClicks(Editor(), "X");
        QCOMPARE(table->State(), db::dsEdit);
        table->Cancel();
        QCOMPARE(Editor()->toPlainText(), QString("Il sottoscritto dichiara"));
        QCOMPARE(Plain(db->Text(1)), QString("Il sottoscritto dichiara"));
    }

    void anEmptiedTextIsStoredAsNoText()
    {
        Open();
        Editor()->selectAll();
        QTest::keyClick(Editor(), Qt::Key_Delete);
        QCOMPARE(table->State(), db::dsEdit);
        table->Post();
        QVERIFY(db->Text(1).IsNull());
        QVERIFY(page->IsEmpty());
    }

    void enteringAndLeavingAnEmptyPageChangesNothing()
    {
        Open();
        table->Next();
        QVERIFY(page->IsEmpty());
        Focus(Editor(), QEvent::FocusIn);
        Focus(Editor(), QEvent::FocusOut);
        QCOMPARE(table->State(), db::dsBrowse);
        QVERIFY(!table->Modified());
        QCOMPARE(db->Text(2).AsString(), std::string("\r\n"));
    }

    void aReadOnlyBindingMakesTheEditorReadOnly()
    {
        Open(false);
        QVERIFY(Editor()->isReadOnly());
        QTest::keyClicks(Editor(), "X");
        QCOMPARE(table->State(), db::dsBrowse);
        QCOMPARE(Editor()->toPlainText(), QString("Il sottoscritto dichiara"));
        page->BindData({}, true);
        QVERIFY(!Editor()->isReadOnly());
    }

    void aNewRecordStartsWithNoText()
    {
        Open();
        table->Append();
        QVERIFY(Editor()->toPlainText().isEmpty());
        QTest::keyClicks(Editor(), "Nuova");
        table->Post();
        QCOMPARE(Plain(db::LookupValue(db->conn, "SELECT RTF FROM Dichiarazioni WHERE ID > 3")), QString("Nuova"));
        QCOMPARE(Plain(db->Text(1)), QString("Il sottoscritto dichiara"));
    }

    void postingWithoutTypingLeavesTheTextAlone()
    {
        Open();
        table->Edit();
        table->Post();
        QCOMPARE(db->Text(1).AsString(), std::string("<p>Il sottoscritto <b>dichiara</b></p>"));
    }
};

KELVO_UI_TEST(TextPageTest);
#include "TextPageTest.moc"
