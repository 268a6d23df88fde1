#include "UiTestMain.h"

#include "wordprocessor/ui/frameTesto.h"

#include "lib/rtf/Reader.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WordProcessorForm.h"
#include "wordprocessor/TEUtils.h"
#include "lib/ter/TerApi.h"

#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QTextDocument>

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

// The text of a stored memo as the RTF layer reads it back.
QString Plain(const Variant &v)
{
    if (v.IsNullOrEmpty()) return {};
    const rtf::Document d = rtf::ReadRtf(v.AsString());
    QString text;
    for (const auto &block : d.sections.at(0).blocks) {
        const auto *p = std::get_if<rtf::Paragraph>(&block);
        if (!p) continue;
        if (!text.isEmpty()) text += "\n";
        for (const auto &run : p->content)
            if (const auto *t = std::get_if<rtf::TextRun>(&run)) text += QString::fromStdString(t->text);
    }
    return text;
}

// Whether a stored memo is RTF with a bold run that begins with the text.
bool BoldRun(const Variant &v, const std::string &text)
{
    const rtf::Document d = rtf::ReadRtf(v.AsString());
    for (const auto &block : d.sections.at(0).blocks)
        if (const auto *p = std::get_if<rtf::Paragraph>(&block))
            for (const auto &run : p->content)
                if (const auto *t = std::get_if<rtf::TextRun>(&run); t && t->text.rfind(text, 0) == 0 && t->fmt.bold) return true;
    return false;
}

void Focus(QWidget *w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &e);
}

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
    wp::TTESpellEditControlEx *Editor() { return page->Editor()->Editor(); }
    QString Text() { return page->Editor()->PlainText(); }
    // Types at the end of the text.
    void TypeAtEnd(const QString &text)
    {
        Editor()->setFocus();
        QTest::keyClick(Editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Editor(), text);
    }

private slots:
    void init()
    {
        db = std::make_unique<StatementsDb>();
        // As the Windows generation stored it.
        db->Add(1, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Il sottoscritto {\\b dichiara}\\par}");
        db->Add(2, "\r\n");
        db->Add(3, Variant::Null());
        // As earlier builds of this program stored it, and plain text.
        db->Add(4, "<p>Il tecnico <b>assevera</b></p>");
        db->Add(5, "Prima riga\r\nSeconda riga");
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
        page->show();
        QCOMPARE(Text(), QString("Il sottoscritto dichiara"));
        QCOMPARE(page->LoadedRecord(), int64_t(1));
        QVERIFY(!page->IsEmpty());

        // A line break alone is no text.
        table->Next();
        QCOMPARE(page->LoadedRecord(), int64_t(2));
        QVERIFY(page->IsEmpty());
        QVERIFY(Text().isEmpty());
        table->Next();
        QVERIFY(page->IsEmpty());

        // The texts stored before RTF are read as their text.
        table->Next();
        QCOMPARE(Text(), QString("Il tecnico assevera"));
        table->Next();
        QCOMPARE(Text(), QString("Prima riga\r\nSeconda riga"));

        // The same record is not loaded again on every change.
        table->First();
        int loads = page->loads;
        table->Refresh();
        table->First();
        table->First();
        QVERIFY(page->loads <= loads + 2);
        QCOMPARE(Text(), QString("Il sottoscritto dichiara"));
        QCOMPARE(table->State(), db::dsBrowse);
    }

    void changingTheFieldNameLoadsIt()
    {
        table = db->Open();
        page = std::make_unique<CountingPage>();
        BindPageDataSet(*page, table.get(), true);
        page->show();
        QVERIFY(Text().isEmpty());
        page->SetFieldName("RTF");
        QCOMPARE(Text(), QString("Il sottoscritto dichiara"));
        int loads = page->loads;
        page->SetFieldName("RTF");
        QCOMPARE(page->loads, loads);
    }

    void typingEditsAndPostingWritesRichText()
    {
        Open();
        int loads = page->loads;
        TypeAtEnd(" il vero");
        QCOMPARE(table->State(), db::dsEdit);
        QCOMPARE(page->LoadedRecord(), int64_t(-1));
        // Typing reloads nothing: what was typed stays.
        QCOMPARE(page->loads, loads);
        QCOMPARE(Text(), QString("Il sottoscritto dichiara il vero"));

        table->Post();
        QCOMPARE(table->State(), db::dsBrowse);
        QCOMPARE(page->LoadedRecord(), int64_t(1));
        const Variant stored = db->Text(1);
        // Stored as RTF that the RTF layer reads back, formatting and all.
        QVERIFY(QString::fromStdString(stored.AsString()).startsWith("{\\rtf"));
        QCOMPARE(Plain(stored), QString("Il sottoscritto dichiara il vero"));
        QVERIFY(BoldRun(stored, "dichiara"));
        QCOMPARE(Text(), QString("Il sottoscritto dichiara il vero"));
        QVERIFY(page->loads <= loads + 1);
    }

    void savingToTheFieldEditsOnlyWhenItMust()
    {
        Open();
        TypeAtEnd(" il vero");
        table->Cancel();
        TypeAtEnd("!");
        table->Cancel();
        // Browsing: the window edits, writes and posts.
        QCOMPARE(table->State(), db::dsBrowse);
        page->Editor()->SaveToField(table->FieldByName("RTF"));
        QCOMPARE(table->State(), db::dsBrowse);
        QVERIFY(QString::fromStdString(db->Text(1).AsString()).startsWith("{\\rtf"));
        // Already in edit: it only writes.
        table->Edit();
        page->Editor()->SaveToField(table->FieldByName("RTF"));
        QCOMPARE(table->State(), db::dsEdit);
        table->Cancel();
    }

    void aPlainTextTakesTheDefaultFormat()
    {
        Open();
        table->Locate("ID", 5);
        QTRY_COMPARE(Text(), QString("Prima riga\r\nSeconda riga"));
        wp::TTECharacterInfo info(Editor());
        ter::SelectTerText(Editor()->TerWindow(), 0, 0, 1, 5, false);
        info.ReadFromSelection(true);
        QCOMPARE(info.GetValue(0).toString(), QString("Calibri"));
        QCOMPARE(info.GetValue(1).toInt(), 10);
        int l, r, t, b, h, f;
        ter::TerGetMarginEx(Editor()->TerWindow(), 0, l, r, t, b, h, f);
        QCOMPARE(QList<int>({l, r, t, b}), QList<int>({1134, 1134, 1417, 1134}));
        QVERIFY(!page->Editor()->IsModified());
    }

    void anOlderTextTypedIntoIsStoredAsRtf()
    {
        Open();
        table->Next();
        table->Next();
        table->Next();
        QCOMPARE(page->LoadedRecord(), int64_t(4));
        TypeAtEnd(".");
        table->Post();
        QCOMPARE(Plain(db->Text(4)), QString("Il tecnico assevera."));
    }

    void cancellingShowsTheRecordAgain()
    {
        Open();
        TypeAtEnd("X");
        QCOMPARE(table->State(), db::dsEdit);
        table->Cancel();
        QCOMPARE(Text(), QString("Il sottoscritto dichiara"));
        QCOMPARE(Plain(db->Text(1)), QString("Il sottoscritto dichiara"));
    }

    void anEmptiedTextIsStoredAsNoText()
    {
        Open();
        Editor()->setFocus();
        QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Editor(), Qt::Key_Delete);
        QVERIFY(Text().isEmpty());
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
        QVERIFY(page->Editor()->IsReadOnly());
        TypeAtEnd("X");
        QCOMPARE(table->State(), db::dsBrowse);
        QCOMPARE(Text(), QString("Il sottoscritto dichiara"));
        page->BindData({}, true);
        QVERIFY(!page->Editor()->IsReadOnly());
    }

    void aNewRecordStartsWithNoText()
    {
        Open();
        table->Append();
        QVERIFY(Text().isEmpty());
        TypeAtEnd("Nuova");
        table->Post();
        QCOMPARE(Plain(db::LookupValue(db->conn, "SELECT RTF FROM Dichiarazioni WHERE ID > 5")), QString("Nuova"));
        QCOMPARE(Plain(db->Text(1)), QString("Il sottoscritto dichiara"));
    }

    void postingWithoutTypingLeavesTheTextAlone()
    {
        Open();
        table->Next();
        table->Next();
        table->Next();
        table->Edit();
        table->Post();
        QCOMPARE(db->Text(4).AsString(), std::string("<p>Il tecnico <b>assevera</b></p>"));
    }

    void anUnreadableRtfMemoIsShownAsItsText()
    {
        db->Add(6, "{\\rtf1 non chiuso");
        Open();
        table->Last();
        QVERIFY(Text().contains("non chiuso"));
        QCOMPARE(table->State(), db::dsBrowse);
    }
};

} // namespace

KELVO_UI_TEST(TextPageTest);
#include "TextPageTest.moc"
