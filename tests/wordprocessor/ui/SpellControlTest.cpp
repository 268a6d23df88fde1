// Live spelling in the editing control: typing, the suggestions popup and the
// interactive check, on the offscreen platform with a checker of the test's own.

#include "UiTestMain.h"

#include "lib/ter/TerWindow.h"
#include "wordprocessor/ui/TEUtils.h"

#include <QBuffer>
#include <QMenu>
#include <QTest>

#include <memory>
#include <set>

using namespace kelvo::wp;
using namespace kelvo::ter;

namespace {

// A word is correct exactly when it is in known, compared letter for letter, and the suggestions
// are the same two for whatever word is asked. IgnoreAll and AddWord both put the word into known,
// so after either it counts as correct for as long as this checker lives.
struct TestSpellChecker : ISpellChecker {
    std::set<std::string> known{"una", "casa", "qui", "e"};
    bool IsWordCorrect(const std::string &w) const override { return known.count(w) > 0; }
    std::vector<std::string> Suggestions(const std::string &) const override { return {"casa", "cosa"}; }
    void IgnoreAll(const std::string &w) override { known.insert(w); Tell(); }
    bool AddWord(const std::string &w) override { known.insert(w); Tell(); return true; }
    bool LiveSpelling() const override { return true; }
    // Ids are positions counted from 1: the first listener returns 1 and sits at index 0, which is
    // why removal subtracts one.
    int AddConfigurationListener(std::function<void()> l) override { listeners.push_back(std::move(l)); return int(listeners.size()); }
    // The slot is emptied, not erased, so the ids handed out for later listeners keep pointing at
    // their own slots. The id must be one that AddConfigurationListener returned.
    void RemoveConfigurationListener(int id) override { listeners[size_t(id - 1)] = nullptr; }
    // The loop runs over a copy, so a listener may add or remove listeners while it is being
    // called without upsetting the iteration. Emptied slots are skipped.
    void Tell() { for (auto &l : std::vector(listeners)) if (l) l(); }
    std::vector<std::function<void()>> listeners;
};

// The control is given the address of the caller's checker, so the tests declare the checker
// first: locals are destroyed in reverse order and the control goes before it.
std::unique_ptr<TTESpellEditControlEx> NewSpellControl(TestSpellChecker &spell)
{
    auto c = std::make_unique<TTESpellEditControlEx>();
    c->resize(800, 600);
    c->show();
    c->OpenTerWindow();
    c->SetSpell(&spell);
    return c;
}

void LoadSpellRtf(TTESpellEditControlEx &c, const char *rtf)
{
    QByteArray bytes(rtf);
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    // QVERIFY returns from this helper alone. A failed load marks the test as failed, but the
    // calling test still runs on.
    QVERIFY(c.LoadFromStream(b));
}

// Gives one character for each UTF-16 unit of the line, '^' where it is marked and a space where
// not. Comparing the result therefore checks the length of the line as well as the marks.
QString SpellMarks(TTESpellEditControlEx &c, int line)
{
    std::u16string t;
    TerGetLineU(c.TerWindow(), line, &t, 0);
    QString m;
    for (size_t i = 0; i < t.size(); ++i)
        m += c.SpellEngine().IsMarkedChar(line, int(i)) ? '^' : ' ';
    return m;
}

// A point of the view over the character at an absolute position.
QPoint PointOverChar(TTESpellEditControlEx &c, int position)
{
    HTerWnd w = c.TerWindow();
    const int keep = w->cur.position();
    w->cur.setPosition(position);
    const auto place = c.PagedLayout().CaretAt(w->LayoutPositionOf(position));
    // Put back before the check below, so the cursor position is restored on both ways out.
    w->cur.setPosition(keep);
    if (!place)
        return QPoint();
    const QPointF mid = c.ToView(place->page, place->rect.center());
    // The caret rectangle stands at the edge of the character, so two pixels to the right bring
    // the point onto the character itself.
    return QPoint(qRound(mid.x()) + 2, qRound(mid.y()));
}

} // namespace

// Qt Test runs each private slot as a test. Those that need a control build their own checker and
// control, so no marks, known words or listeners pass from one to the next.
class SpellControlTest : public QObject {
    Q_OBJECT
private slots:
    void theCheckDialogStaysInsideTheScreen()
    {
        // The dialog fits while its corner is at most 1600 - 380 = 1220 across and 1000 - 300 =
        // 700 down. A corner beyond these is pulled back to them, and one below 0 is raised to 0.
        const QRect screen(0, 0, 1600, 1000);
        const QSize size(380, 300);
        const struct {
            QPoint under, expected;
        } cases[] = {
            {{320, 280}, {320, 280}},    // room below the word: just there
            {{320, 890}, {320, 700}},    // under an edit near the bottom: raised
            {{1400, 280}, {1220, 280}},  // near the right edge: moved left
            {{-50, -20}, {0, 0}},        // off the top left
        };
        for (const auto &c : cases)
            QCOMPARE(SpellDialogPosition(c.under, size, screen), c.expected);
        // A screen that does not start at the origin.
        QCOMPARE(SpellDialogPosition({1700, 950}, size, QRect(1600, 0, 1280, 1024)), QPoint(1700, 724));
    }

    void typedWordIsMarkedOnceTheCursorMovesOn()
    {
        TestSpellChecker spell;
        auto c = NewSpellControl(spell);
        LoadSpellRtf(*c, "{\\rtf1 \\par}");
        c->setFocus();
        QTest::keyClicks(c.get(), "una csa");
        // "csa" is unknown, but the cursor still stands at its end, so nothing is marked yet.
        QCOMPARE(SpellMarks(*c, 0), QString("       "));
        QTest::keyClick(c.get(), Qt::Key_Space);
        // The space takes the cursor out of the word, and columns 4 to 6 are marked.
        QCOMPARE(SpellMarks(*c, 0), QString("    ^^^ "));
        QTest::keyClicks(c.get(), "qui");
        QCOMPARE(SpellMarks(*c, 0), QString("    ^^^    "));
        QVERIFY(c->IsRefreshEnabled());
    }

    void popupReplacesTheMarkedWordAndShortRunsOpenNothing()
    {
        TestSpellChecker spell;
        auto c = NewSpellControl(spell);
        LoadSpellRtf(*c, "{\\rtf1 una k csa qui\\par}");
        // Loaded text has had no typing to trigger the live check, so the line is checked
        // explicitly before its marks are read.
        c->SpellEngine().CheckLines(0, 0, false);
        QCOMPARE(SpellMarks(*c, 0), QString("    ^ ^^^    "));
        // Column 4 is the lone "k": it is marked as unknown, yet one letter is too short a run for
        // the popup.
        QVERIFY(!c->ShowWordPopup(PointOverChar(*c, 4)));
        QVERIFY(c->ShowWordPopup(PointOverChar(*c, 7)));
        QMenu *menu = c->WordPopupMenu();
        QVERIFY(menu->isVisible());
        QStringList captions;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                captions << a->text();
        // Suggestions come first, in the checker's order, and the fixed commands follow. The
        // trigger below relies on this, as it takes the front action to be "casa".
        QCOMPARE(captions, (QStringList{"casa", "cosa", "Correzione automatica", "Ignora", "Ignora tutto", "Aggiungi",
                                         "Controllo ortografia..."}));
        menu->actions().front()->trigger();
        // Triggering an action from code does not close the menu, so it is hidden by hand.
        menu->hide();
        std::u16string t;
        TerGetLineU(c->TerWindow(), 0, &t, 0);
        QCOMPARE(QString::fromStdU16String(t), QString("una k casa qui"));
        // The line is one character longer now. The replaced word has lost its marks, and the "k"
        // next to it has kept its own.
        QCOMPARE(SpellMarks(*c, 0), QString("    ^         "));
        QVERIFY(c->Modified());
    }

    void autoCorrectReplacesTheWordAndTheClosingClickOpensNothing()
    {
        TestSpellChecker spell;
        // The test picks "cosa" as the replacement. Unless the checker knows it, the new word
        // would be marked in its turn and the blank line of marks expected below would fail.
        spell.known.insert("cosa");
        auto c = NewSpellControl(spell);
        LoadSpellRtf(*c, "{\\rtf1 una csa qui\\par}");
        c->SpellEngine().CheckLines(0, 0, false);
        const QPoint over = PointOverChar(*c, 5);
        QVERIFY(c->ShowWordPopup(over));
        QMenu *autoCorrect = nullptr;
        for (QAction *a : c->WordPopupMenu()->actions())
            if (a->text() == "Correzione automatica")
                autoCorrect = a->menu();
        QVERIFY(autoCorrect);
        // Index 1 is the second suggestion, "cosa".
        autoCorrect->actions().at(1)->trigger();
        c->WordPopupMenu()->hide();
        std::u16string t;
        TerGetLineU(c->TerWindow(), 0, &t, 0);
        QCOMPARE(QString::fromStdU16String(t), QString("una cosa qui"));
        QCOMPARE(SpellMarks(*c, 0), QString("            "));

        // A right button released at once after the popup closed opens nothing.
        LoadSpellRtf(*c, "{\\rtf1 una csa qui\\par}");
        c->SpellEngine().RecheckAll();
        c->SpellEngine().CheckLines(0, 0, false);
        // The guard set when the popup closed must still be running here, after the reload and the
        // new check.
        QVERIFY(c->SpellPopupGuarded());
        int mouseUps = 0;
        // Counts the releases that the control passes on. The count stays 0 both for the guarded
        // click and for the one that opens the popup, so neither reaches a handler of this signal.
        connect(c.get(), &TCustomTESpellEditControl::editorMouseUp, this, [&] { ++mouseUps; });
        QTest::mouseRelease(c->viewport(), Qt::RightButton, {}, over);
        QVERIFY(!c->WordPopupMenu()->isVisible());
        QVERIFY(!c->EditPopupMenu()->isVisible());
        QCOMPARE(mouseUps, 0);
        // Waits with the event loop running, so that the guard can run out, for two seconds at
        // most.
        QTRY_VERIFY_WITH_TIMEOUT(!c->SpellPopupGuarded(), 2000);
        QTest::mouseRelease(c->viewport(), Qt::RightButton, {}, over);
        QVERIFY(c->WordPopupMenu()->isVisible());
        c->WordPopupMenu()->hide();
        QCOMPARE(mouseUps, 0);
    }

    void ignoreFromThePopupSetsTheIgnoreMark()
    {
        TestSpellChecker spell;
        auto c = NewSpellControl(spell);
        LoadSpellRtf(*c, "{\\rtf1 una csa qui\\par}");
        c->SpellEngine().CheckLines(0, 0, false);
        QVERIFY(c->ShowWordPopup(PointOverChar(*c, 5)));
        // The caption is compared whole, so "Ignora tutto" is not triggered along with "Ignora".
        for (QAction *a : c->WordPopupMenu()->actions())
            if (a->text() == "Ignora")
                a->trigger();
        c->WordPopupMenu()->hide();
        // The ignore mark is kept in the text, as the aux id of the font under the characters.
        // Column 5 is the middle of "csa".
        QCOMPARE(TerGetFontParam(c->TerWindow(), TerGetCurFont(c->TerWindow(), 0, 5), FP_AUX_ID), TER_AUX_IGNORE);
        QCOMPARE(SpellMarks(*c, 0), QString("           "));
        // The interactive check passes over it too.
        int asked = 0;
        c->SetSpellDialog([&](const TTESpellQuestion &, std::string &) {
            ++asked;
            return TTESpellAnswer::Annulla;
        });
        c->CheckSpelling();
        QCOMPARE(asked, 0);
    }

    void interactiveCheckAsksNothingWhileReadOnly()
    {
        TestSpellChecker spell;
        auto c = NewSpellControl(spell);
        LoadSpellRtf(*c, "{\\rtf1 una csa\\par ksa\\par}");
        QStringList asked;
        // Notes each word asked about and answers with "casa", so the list gives both the number
        // of questions and their order.
        c->SetSpellDialog([&](const TTESpellQuestion &q, std::string &replacement) {
            asked << QString::fromStdString(q.word);
            replacement = "casa";
            return TTESpellAnswer::Cambia;
        });
        c->SetReadOnly(true);
        c->CheckSpelling();
        QVERIFY(asked.isEmpty());
        c->SetReadOnly(false);
        // Starting on the second line shows that the check wraps round: "ksa" after the cursor is
        // asked first, then "csa" on the line above.
        SetTerCursorPos(c->TerWindow(), 1, 0, false);
        c->CheckSpelling();
        QCOMPARE(asked, (QStringList{"ksa", "csa"}));
        QCOMPARE(QString::fromStdString(c->TerWindow()->doc.toPlainText().toStdString()), QString("una casa\ncasa"));
        QVERIFY(c->Modified());
    }
};

KELVO_UI_TEST(SpellControlTest);
#include "SpellControlTest.moc"
