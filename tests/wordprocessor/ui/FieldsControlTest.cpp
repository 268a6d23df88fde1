// Fields of a field manager in the editing control: names and values, whole
// fields on deleting, the same text for the same code, merged text, input
// fields with a rich value.

#include "UiTestMain.h"

#include "framework/qxFieldManager.h"
#include "lib/ter/TerWindow.h"
#include "wordprocessor/ui/TEUtils.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvo::wp;
using namespace kelvo::ter;
using kelvo::framework::TqxField;
using kelvo::framework::TqxFieldManager;

namespace {

// The bold group closes before \par, so only the words are bold. Tests look for "testo ricco" in
// plain text and in merged RTF.
const char *const kRichValue = "{\\rtf1 {\\b testo ricco}\\par}";

// NOME and DATA with text values, NOTE with a rich value; DATA counts its evaluations.
struct FieldsFixture {
    TqxFieldManager manager;
    int dataCalls = 0;
    FieldsFixture()
    {
        manager.AddField("NOME", "Nome")->OnGetValue = [](TqxFieldManager &, TqxField &f) {
            f.Kind = TqxField::KindText;
            f.Value = "Mario Rossi";
        };
        TqxField *data = manager.AddField("DATA", "Data");
        data->Dynamic = true;
        // The handler captures this, so the fixture has to stay at its address while the manager
        // is used. The counter goes up before it is read: the first evaluation gives "giorno 1", a
        // second would give "giorno 2".
        data->OnGetValue = [this](TqxFieldManager &, TqxField &f) {
            f.Kind = TqxField::KindText;
            f.Value = "giorno " + std::to_string(++dataCalls);
        };
        manager.AddField("NOTE", "Note")->OnGetValue = [](TqxFieldManager &, TqxField &f) {
            f.Kind = TqxField::KindNotText;
            f.Value = kRichValue;
        };
    }
    // Returns an open control whose document comes from the RTF given. The control gets a pointer
    // to this fixture's manager, so tests declare the fixture first and the control is destroyed
    // before it.
    std::unique_ptr<TTESpellEditControlEx> Control(const char *rtf)
    {
        auto c = std::make_unique<TTESpellEditControlEx>();
        c->resize(600, 400);
        c->OpenTerWindow();
        // The manager is set before the load, so the fields read from the stream can already show
        // their display names.
        c->SetFieldManager(&manager);
        QByteArray bytes(rtf);
        // QBuffer reads from bytes without owning it, so the array must outlive the buffer.
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        c->LoadFromStream(b);
        return c;
    }
};

// Zero-width spaces are dropped so that comparisons see visible text only. An index into this
// string equals a document position only where no such character stands before it.
QString Text(TTESpellEditControlEx &c)
{
    QString t = c.TerWindow()->doc.toPlainText();
    t.remove(QChar(0x200B));
    return t;
}

int InputFieldCount(HTerWnd w)
{
    int n = 0;
    // The walk ends at the first id that is not positive. The limit of 100 keeps a search that
    // goes on returning ids from hanging the test.
    for (int id = TerLocateInputField(w, LOC_FIRST, 0); id > 0 && n < 100; id = TerLocateInputField(w, LOC_NEXT, 0))
        ++n;
    return n;
}

// Takes absolute positions with the end exclusive: 0 to 2 selects "AB". They become row and column
// pairs because SelectTerText accepts only those.
void Select(HTerWnd w, int from, int to)
{
    int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    TerAbsToRowCol(w, from, l1, c1);
    TerAbsToRowCol(w, to, l2, c2);
    SelectTerText(w, l1, c1, l2, c2, false);
}

} // namespace

// QTest runs the private slots as tests and takes the rows of one from the slot of the same name
// ending in _data. Each test builds its own fixture, so evaluation counts and field flags don't
// carry over.
class FieldsControlTest : public QObject {
    Q_OBJECT
private slots:
    void loadedFieldsShowNamesAndTogglingKeepsTheModifiedState()
    {
        FieldsFixture f;
        auto c = f.Control("{\\rtf1 Gentile {\\field{\\*\\fldinst NOME}{\\fldrslt vecchio}} saluti\\par}");
        // The stored result "vecchio" is not shown: the display name given to AddField replaces
        // it, between «».
        QCOMPARE(Text(*c), QString("Gentile «Nome» saluti"));
        c->ResetModified(false);
        QVERIFY(c->SetShowFieldValues(true, false));
        QCOMPARE(Text(*c), QString("Gentile Mario Rossi saluti"));
        QVERIFY(!TerIsModified(c->TerWindow()));
        // The call returns true only when the display changes. Values already show here, so the
        // repeat returns false.
        QVERIFY(!c->SetShowFieldValues(true, false));
        QVERIFY(c->SetShowFieldValues(false, false));
        QCOMPARE(Text(*c), QString("Gentile «Nome» saluti"));
        QVERIFY(!TerIsModified(c->TerWindow()));
        QVERIFY(!c->Modified());
        // A modified document stays modified.
        TerSetModify(c->TerWindow(), true);
        c->SetShowFieldValues(true, false);
        c->SetShowFieldValues(false, false);
        QVERIFY(TerIsModified(c->TerWindow()));
        // Without a manager values are never shown.
        c->SetFieldManager(nullptr);
        QVERIFY(!c->SetShowFieldValues(true, false));
        QVERIFY(!c->ShowFieldValues());
    }

    void aSelectionCuttingAFieldInHalfIsNotDeleted_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("allowed");
        // "AB«Nome»CD": the field covers 2..8.
        QTest::newRow("before it") << 0 << 2 << true;
        QTest::newRow("after it") << 8 << 10 << true;
        QTest::newRow("the whole field") << 2 << 8 << true;
        QTest::newRow("the field and more") << 1 << 9 << true;
        // In "AB«Nome»CD" positions 1 to 4 hold "B«N", which takes the field's opening and leaves
        // "ome»". Ends that fall exactly on 2 or 8 only touch the field and are allowed.
        QTest::newRow("its start") << 1 << 4 << false;
        QTest::newRow("its end") << 5 << 9 << false;
        QTest::newRow("inside it") << 3 << 5 << false;
    }
    void aSelectionCuttingAFieldInHalfIsNotDeleted()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, allowed);
        FieldsFixture f;
        auto c = f.Control("{\\rtf1 AB{\\field{\\*\\fldinst NOME}{\\fldrslt x}}CD\\par}");
        QCOMPARE(Text(*c), QString("AB«Nome»CD"));
        HTerWnd w = c->TerWindow();
        Select(w, from, to);
        QCOMPARE(c->CanDeleteSelection(), allowed);
        QVERIFY(w->cur.hasSelection());  // the selection is kept
        TerCommand(w, ID_DEL);
        QString expected = "AB«Nome»CD";
        // An allowed deletion removes exactly the selected characters: 1 to 9 leaves "AD", 2 to 8
        // leaves "ABCD". A refused one leaves the text whole.
        if (allowed)
            expected.remove(from, to - from);
        QCOMPARE(Text(*c), expected);
    }

    void backspaceOverHalfAFieldIsRefused()
    {
        FieldsFixture f;
        auto c = f.Control("{\\rtf1 AB{\\field{\\*\\fldinst NOME}{\\fldrslt x}}CD\\par}");
        c->show();
        c->setFocus();
        // Positions 4 to 9 hold "ome»C", the field's tail and one letter after it. The deletion
        // comes as a key event here, not as a command.
        Select(c->TerWindow(), 4, 9);
        QTest::keyClick(c.get(), Qt::Key_Backspace);
        QCOMPARE(Text(*c), QString("AB«Nome»CD"));
        // Without a manager the fields say so, and nothing is guarded.
        c->SetFieldManager(nullptr);
        QCOMPARE(Text(*c), QString("AB«Gestore campi non definito»CD"));
        // The message takes positions 2 to 29, from « to ». Selecting 4 to 30 therefore keeps "«G"
        // and removes the rest up to the C, a cut that a manager would have refused.
        Select(c->TerWindow(), 4, 30);
        QTest::keyClick(c.get(), Qt::Key_Backspace);
        QCOMPARE(Text(*c), QString("AB«GCD"));
    }

    void aCodeInsertedTwiceShowsTheSameText()
    {
        FieldsFixture f;
        auto c = f.Control("{\\rtf1 \\par}");
        c->SetShowFieldValues(true, false);
        c->InsertField("DATA");
        InsertTerText(c->TerWindow(), " e ", false);
        c->InsertField("DATA");
        // Both insertions show number 1, so the handler ran once for the two. The order of the
        // text also shows that the cursor moves past what was inserted.
        QCOMPARE(Text(*c), QString("giorno 1 e giorno 1"));
        QVERIFY(c->Modified());
        c->SetShowFieldValues(false, false);
        QCOMPARE(Text(*c), QString("«Data» e «Data»"));
    }

    void mergedTextReplacesEveryFieldByItsValue()
    {
        FieldsFixture f;
        auto plain = f.Control("{\\rtf1 Nessun campo qui\\par}");
        // With no field to replace, the merged text must equal the control's own RTF byte for
        // byte.
        QCOMPARE(plain->GetMergedText(), ReadTerBuffer(plain->TerWindow()));
        auto empty = f.Control("{\\rtf1 \\par}");
        // An empty document merges to an empty string, not to an RTF shell without text.
        QCOMPARE(empty->GetMergedText(), std::string());

        auto c = f.Control("{\\rtf1 A {\\field{\\*\\fldinst NOME}{\\fldrslt x}} B {\\field{\\*\\fldinst NOTE}{\\fldrslt y}} C\\par}");
        const std::string merged = c->GetMergedText();
        QVERIFY(merged.find("\\fldinst") == std::string::npos);
        QVERIFY(merged.find("Mario Rossi") != std::string::npos);
        // The rich value is there, bold as given.
        QVERIFY(merged.find("testo ricco") != std::string::npos);
        QVERIFY(merged.find("\\b") != std::string::npos);
        // The control's own document keeps its fields.
        QCOMPARE(Text(*c), QString("A «Nome» B «Note» C"));
    }

    void anInputFieldWithARichValueHasOneBlockWhileValuesShowAndNoneWithNames()
    {
        FieldsFixture f;
        // The flag is set before the field is inserted. With it the field keeps its name on show
        // and the rich value follows as a block of its own: "«Note»testo ricco".
        f.manager.FindField("NOTE")->ResolveFlag = true;
        auto c = f.Control("{\\rtf1 Prima \\par}");
        HTerWnd w = c->TerWindow();
        c->SetShowFieldValues(true, false);
        // Column 6 is the end of "Prima ", so the field goes after the space.
        SetTerCursorPos(w, 0, 6, false);
        c->InsertField("NOTE");
        QCOMPARE(InputFieldCount(w), 1);
        QCOMPARE(Text(*c).count("testo ricco"), 1);
        QVERIFY(Text(*c).startsWith("Prima «Note»testo ricco"));
        // Refreshing again while values show leaves one block.
        c->UpdateFields(nullptr);
        QCOMPARE(Text(*c).count("testo ricco"), 1);

        c->SetShowFieldValues(false, false);
        QCOMPARE(InputFieldCount(w), 1);
        QCOMPARE(Text(*c), QString("Prima «Note»"));
        int line = 0, col = 0;
        const int id = TerLocateInputField(w, LOC_FIRST, 0);
        // The block is looked up by a tag named after the input field's id in decimal. The tag is
        // gone while names show, although the input field itself is still counted.
        QVERIFY(!TerPosTag(w, std::to_string(id), line, col));

        c->SetShowFieldValues(true, false);
        // Switching back brings the block in once more without adding a second input field.
        QCOMPARE(InputFieldCount(w), 1);
        QCOMPARE(Text(*c).count("testo ricco"), 1);
        QVERIFY(Text(*c).startsWith("Prima "));
    }

    void savedDocumentsHoldTheFieldsByName()
    {
        FieldsFixture f;
        auto c = f.Control("{\\rtf1 A {\\field{\\*\\fldinst NOME}{\\fldrslt x}}\\par}");
        c->SetShowFieldValues(true, false);
        QByteArray out;
        QBuffer b(&out);
        b.open(QIODevice::WriteOnly);
        QVERIFY(c->SaveToStream(b));
        // The search is case-sensitive, so it finds the field code NOME and not the display name
        // "Nome".
        QVERIFY(out.contains("NOME"));
        QVERIFY(!out.contains("Mario Rossi"));
        QCOMPARE(Text(*c), QString("A Mario Rossi"));
    }

    void filesAreSavedWithValuesOnlyWhenAsked()
    {
        FieldsFixture f;
        auto c = f.Control("{\\rtf1 A {\\field{\\*\\fldinst NOME}{\\fldrslt x}}\\par}");
        // Declared before the two QFile objects, so these close before the directory is removed.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString byValue = dir.filePath("valori.rtf"), byName = dir.filePath("nomi.rtf");
        // The control shows names during both saves; the second argument alone decides what the
        // file holds.
        QVERIFY(c->SaveToFile(byValue, true));
        QVERIFY(c->SaveToFile(byName, false));
        QFile v(byValue), n(byName);
        QVERIFY(v.open(QIODevice::ReadOnly) && n.open(QIODevice::ReadOnly));
        const QByteArray values = v.readAll(), names = n.readAll();
        QVERIFY(values.contains("Mario Rossi"));
        QVERIFY(!names.contains("Mario Rossi"));
        QVERIFY(names.contains("NOME"));
        // The control shows what it showed before.
        QCOMPARE(Text(*c), QString("A «Nome»"));
        QVERIFY(!c->ShowFieldValues());
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included after it.
KELVO_UI_TEST(FieldsControlTest);
#include "FieldsControlTest.moc"
