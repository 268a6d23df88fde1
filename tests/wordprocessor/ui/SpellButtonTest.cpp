// The spell-check button (its target and state rules, checks of editing
// controls and of plain edits) and the spelling rich edits (marks, RTF
// storage, HTML of earlier builds, the data-aware edit's record).

#include "UiTestMain.h"

#include "framework/MemData.h"
#include "lib/spell/LiveSpell.h"
#include "lib/spell/TerSpellEngine.h"
#include "wordprocessor/ui/TEUtils.h"
#include "framework/ui/cxSpellRichEdit.h"
#include "wordprocessor/ui/dxBarSpellCheckButton.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>

using namespace kelvo;
using namespace kelvo::wp;

namespace {

// A word is correct when it is in the set, matched exactly and with case. New words go in before
// the listeners are told, so an edit that judges again on the call already finds them.
struct ButtonSpellChecker : ISpellChecker {
    std::set<std::string> known{"una", "casa", "qui", "e"};
    bool IsWordCorrect(const std::string &w) const override { return known.count(w) > 0; }
    std::vector<std::string> Suggestions(const std::string &) const override { return {"casa"}; }
    void IgnoreAll(const std::string &w) override { known.insert(w); Tell(); }
    bool AddWord(const std::string &w) override { known.insert(w); Tell(); return true; }
    bool LiveSpelling() const override { return true; }
    int AddConfigurationListener(std::function<void()> l) override { listeners.push_back(std::move(l)); return int(listeners.size()); }
    // An id is the listener's index plus one. The slot is emptied and not erased, so ids handed
    // out earlier keep pointing at their own listener. The id must be one that
    // AddConfigurationListener returned.
    void RemoveConfigurationListener(int id) override { listeners[size_t(id - 1)] = nullptr; }
    // The loop runs over a copy, because a listener may add or remove listeners while it is called
    // and so move the vector's storage. Emptied slots are skipped.
    void Tell() { for (auto &l : std::vector(listeners)) if (l) l(); }
    std::vector<std::function<void()>> listeners;
};

// A window with a toolbar holding the button, and the editor under test below it.
struct ButtonWindow {
    QWidget form;
    TdxBarSpellCheckButton *button;
    explicit ButtonWindow(ISpellChecker &spell)
    {
        auto *layout = new QVBoxLayout(&form);
        auto *bar = new QToolBar(&form);
        button = new TdxBarSpellCheckButton(&form);
        button->SetSpell(&spell);
        bar->addAction(button);
        layout->addWidget(bar);
        form.resize(700, 500);
    }
    void Add(QWidget *editor)
    {
        // The layout makes the form the editor's parent, which is why tests create editors with
        // new and never delete them. An editor added earlier stays in the window and only loses
        // the focus.
        form.layout()->addWidget(editor);
        form.show();
        editor->setFocus();
        // Focus settles only once the window is shown and its events are handled. Without this the
        // button could look for its target before the editor has the focus.
        QApplication::processEvents();
        button->UpdateState();  // as its timer does
    }
};

} // namespace

// Each test builds its own checker and window, because words added or ignored stay in the
// checker's set.
class SpellButtonTest : public QObject {
    Q_OBJECT
private slots:
    void targetRules_data()
    {
        QTest::addColumn<bool>("hasLink");
        QTest::addColumn<int>("active");  // 0 none, 1 editing control, 2 edit, 3 other control
        QTest::addColumn<bool>("activeEnabled");
        QTest::addColumn<bool>("activeReadOnly");
        QTest::addColumn<int>("last");    // 0 none, 1 writable, 2 read-only
        QTest::addColumn<int>("expected");
        QTest::newRow("no link") << false << 1 << true << false << 1 << int(TSpellTargetChoice::None);
        QTest::newRow("editing control") << true << 1 << true << false << 0 << int(TSpellTargetChoice::Active);
        // A read-only editor with the focus yields None even though the last one is writable:
        // there is no fallback while something has the focus.
        QTest::newRow("read-only editing control") << true << 1 << true << true << 1 << int(TSpellTargetChoice::None);
        QTest::newRow("edit") << true << 2 << true << false << 0 << int(TSpellTargetChoice::Active);
        QTest::newRow("disabled edit") << true << 2 << false << false << 0 << int(TSpellTargetChoice::None);
        QTest::newRow("read-only edit") << true << 2 << true << true << 0 << int(TSpellTargetChoice::None);
        QTest::newRow("another control") << true << 3 << true << false << 1 << int(TSpellTargetChoice::None);
        // Only when nothing has the focus does the last control count. The row before has the same
        // last control, but another control is focused, so it gives None.
        QTest::newRow("nothing focused, last control") << true << 0 << true << false << 1 << int(TSpellTargetChoice::LastNotified);
        QTest::newRow("nothing focused, last read-only") << true << 0 << true << false << 2 << int(TSpellTargetChoice::None);
    }
    void targetRules()
    {
        QFETCH(bool, hasLink);
        QFETCH(int, active);
        QFETCH(bool, activeEnabled);
        QFETCH(bool, activeReadOnly);
        QFETCH(int, last);
        QFETCH(int, expected);
        TSpellTargetInfo a;
        a.exists = active != 0;
        a.wordProcessor = active == 1;
        a.edit = active == 2;
        a.enabled = activeEnabled;
        a.readOnly = activeReadOnly;
        TSpellTargetInfo l;
        l.exists = last != 0;
        // The last control is described as an editing control in each row; only its existence and
        // its read-only state vary.
        l.wordProcessor = true;
        l.readOnly = last == 2;
        QCOMPARE(int(ChooseSpellTarget(hasLink, true, a, l)), expected);
        // With the second argument false no row has a target, including those that expect Active
        // or LastNotified above.
        QCOMPARE(int(ChooseSpellTarget(hasLink, false, a, l)), int(TSpellTargetChoice::None));
    }

    void stateRules()
    {
        // The first argument gates the rest: false disables the button even with the other two
        // true. The second enables it and holds it down, the third enables it without pressing it,
        // and with neither it is disabled.
        QVERIFY(!SpellButtonStateFor(false, true, true).enabled);
        QVERIFY(SpellButtonStateFor(true, true, false).enabled);
        QVERIFY(SpellButtonStateFor(true, true, false).down);
        QVERIFY(SpellButtonStateFor(true, false, true).enabled);
        QVERIFY(!SpellButtonStateFor(true, false, true).down);
        QVERIFY(!SpellButtonStateFor(true, false, false).enabled);
    }

    void editingControlChecksAndTheButtonIsDownMeanwhile()
    {
        ButtonSpellChecker spell;
        ButtonWindow win(spell);
        // Tests call UpdateState themselves instead of waiting for this timer to fire.
        QCOMPARE(win.button->StateTimer().interval(), 150);
        auto *c = new TTESpellEditControlEx;
        win.Add(c);
        c->OpenTerWindow();
        c->SetSpell(&spell);
        QByteArray bytes("{\\rtf1 una csa\\par}");
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        QVERIFY(c->LoadFromStream(b));
        c->setFocus();
        // The text already has a misspelt word, so only the read-only state can disable the button
        // here.
        c->SetReadOnly(true);
        win.button->UpdateState();
        QVERIFY(!win.button->isEnabled());
        c->SetReadOnly(false);
        win.button->UpdateState();
        QVERIFY(win.button->isEnabled());
        QCOMPARE(win.button->TargetEditor(), static_cast<QWidget *>(c));

        // The starting value -1 tells a dialog that was never called from one that counted.
        int asked = 0, askedAfterClick = -1;
        bool downMeanwhile = false, enabledMeanwhile = false;
        QDialog shown;
        TdxBarSpellCheckButton *button = win.button;
        // The editing control takes its dialog directly, while plain edits use the one set on the
        // button. The callback runs inside trigger, so the locals it refers to are alive when it
        // is called.
        c->SetSpellDialog([&asked, &askedAfterClick, &downMeanwhile, &enabledMeanwhile, &shown,
                           button](const TTESpellQuestion &q, std::string &r) {
            ++asked;
            // The check is waiting for this answer, so the state read here is that of a running
            // check: down, and still enabled.
            button->UpdateState();
            downMeanwhile = button->isChecked();
            enabledMeanwhile = button->isEnabled();
            // A click while the check runs only brings the check's dialog forward.
            shown.show();
            TSpellCheckRun::SetDialog(&shown);
            // A second check started by this click would call the dialog again and raise asked to
            // 2. The count is taken straight afterwards and must still be 1.
            button->trigger();
            askedAfterClick = asked;
            shown.hide();
            // The only suggestion is "casa", so Cambia turns "una csa" into "una casa".
            r = q.suggestions.front();
            return TTESpellAnswer::Cambia;
        });
        win.button->trigger();
        QCOMPARE(asked, 1);
        QCOMPARE(askedAfterClick, 1);
        QVERIFY(downMeanwhile);
        QVERIFY(enabledMeanwhile);
        QCOMPARE(c->TerWindow()->doc.toPlainText(), QString("una casa"));
        // The button comes up on the next state update after the check has ended.
        win.button->UpdateState();
        QVERIFY(!win.button->isChecked());
    }

    void plainEditsAreCheckedToTheirEnd()
    {
        ButtonSpellChecker spell;
        ButtonWindow win(spell);
        auto *line = new QLineEdit("una csa e ksa");
        win.Add(line);
        QStringList asked;
        win.button->SetSpellDialog([&](const TTESpellQuestion &q, std::string &r) {
            asked << QString::fromStdString(q.word);
            r = "casa";
            // The replacement is filled in for both words but used only with Cambia, so "ksa"
            // stays in the text.
            return q.word == "ksa" ? TTESpellAnswer::IgnoraTutto : TTESpellAnswer::Cambia;
        });
        win.button->UpdateState();
        QVERIFY(win.button->isEnabled());
        win.button->trigger();
        QCOMPARE(asked, (QStringList{"csa", "ksa"}));
        // The correction is one letter longer, which moves "ksa" from position 10 to 11. The check
        // has to allow for that to find it.
        QCOMPARE(line->text(), QString("una casa e ksa"));
        // IgnoraTutto reached the checker's IgnoreAll, so the word now counts as correct beyond
        // this check.
        QVERIFY(spell.IsWordCorrect("ksa"));

        auto *text = new QTextEdit;
        text->setPlainText("prma riga\nuna csa");
        win.Add(text);
        asked.clear();
        win.button->SetSpellDialog([&](const TTESpellQuestion &q, std::string &) {
            asked << QString::fromStdString(q.word);
            // "prma" is passed over and "riga" cancels the check, so "csa" on the second line is
            // never asked about.
            return q.word == "riga" ? TTESpellAnswer::Annulla : TTESpellAnswer::Ignora;
        });
        win.button->trigger();
        QCOMPARE(asked, (QStringList{"prma", "riga"}));
        text->setReadOnly(true);
        win.button->UpdateState();
        QVERIFY(!win.button->isEnabled());
    }

    void dataAwareRichEditEntersEditOnlyForACorrection()
    {
        ButtonSpellChecker spell;
        framework::TMemData table;
        table.CreateField("Testo", db::FieldType::Memo);
        table.Open();
        table.Append();
        table.FieldByName("Testo").SetValue(Variant(std::string("{\\rtf1 una csa qui\\par}")));
        table.Post();
        // Table, source and window are declared in this order so that the bound edit goes first,
        // then the source, then the table.
        db::TDataSource source;
        source.SetDataSet(&table);
        ButtonWindow win(spell);
        auto *edit = new TcxDBSpellRichEdit;
        edit->SetSpell(&spell);
        edit->SetDataBinding(source, "Testo");
        win.Add(edit);
        QCOMPARE(edit->toPlainText(), QString("una csa qui"));
        // Binding the edit and showing the record must not put the table into edit state.
        QCOMPARE(table.State(), db::dsBrowse);

        int asked = 0;
        win.button->SetSpellDialog([&asked](const TTESpellQuestion &, std::string &) {
            ++asked;
            return TTESpellAnswer::Ignora;
        });
        QVERIFY(win.button->isEnabled());
        win.button->trigger();
        QCOMPARE(asked, 1);
        // A check that corrects nothing leaves the record in browse state, so merely running one
        // does not open it for editing.
        QCOMPARE(table.State(), db::dsBrowse);

        // Starts as dsInactive so that a dialog that is never called cannot pass for one that saw
        // dsBrowse.
        db::TDataSetState atAsking = db::dsInactive;
        win.button->SetSpellDialog([&](const TTESpellQuestion &, std::string &r) {
            atAsking = table.State();
            r = "casa";
            return TTESpellAnswer::Cambia;
        });
        win.button->trigger();
        // The same word is asked about again, since Ignora lasted only for the first check. The
        // table is still browsing while the question is open and enters edit state only after the
        // answer Cambia.
        QCOMPARE(atAsking, db::dsBrowse);
        QCOMPARE(table.State(), db::dsEdit);
        table.Post();
        // The record holds the corrected text after Post, and as RTF, not as plain text.
        const std::string stored = table.FieldByName("Testo").AsString();
        QVERIFY(stored.rfind("{\\rtf", 0) == 0);
        QVERIFY(stored.find("una casa qui") != std::string::npos);
    }

    // With the Italian dictionary, which refuses "l'" with its apostrophe,
    // every check judges an elided article as live spelling does: the first
    // word the dialog stops on is the misspelt one, whichever edit is checked.
    void elidedArticlesAreJudgedAsLiveSpellingDoes()
    {
        const std::string folder = DictionaryFolderFor("");
        // The test fails, and is not skipped, where the dictionary is not installed.
        QVERIFY2(!folder.empty(), "the Italian dictionary (hunspell-it) is installed");
        TLiveSpell spell;
        spell.SetDictionaryFolders({folder});
        spell.SetMainDictionaries({"it_IT.dic"});
        spell.SetLiveSpelling(true);
        // The folders, the main dictionary and live spelling are set first and then applied
        // together.
        spell.ApplyConfiguration();
        // This is what makes the test mean something: a check that passed "l'" to the dictionary
        // would stop there, before reaching "impinato".
        QVERIFY(!spell.IsWordCorrect("l'"));
        const QString frase = QStringLiteral("La casa ha l'impinato nuovo");
        ButtonWindow win(spell);
        QStringList asked;
        std::vector<std::string> offered;
        const TTESpellDialog dialog = [&](const TTESpellQuestion &q, std::string &) {
            asked << QString::fromStdString(q.word);
            // Only the suggestions of the first question are kept. Each answer cancels, so a check
            // asks once if it stops at all.
            if (offered.empty()) offered = q.suggestions;
            return TTESpellAnswer::Annulla;
        };
        // A failing QVERIFY2 returns from the lambda only: the failure is recorded, but the test
        // goes on with the next edit. The lists are cleared on success for the next check.
        const auto expectStop = [&](const char *edit) {
            QVERIFY2(asked == QStringList{"impinato"}, qPrintable(QString(edit) + ": " + asked.join(',')));
            QVERIFY2(std::find(offered.begin(), offered.end(), "impianto") != offered.end(), edit);
            asked.clear();
            offered.clear();
        };
        win.button->SetSpellDialog(dialog);

        auto *line = new QLineEdit(frase);
        win.Add(line);
        line->setFocus();
        win.button->trigger();
        expectStop("line edit");
        // Cancelling leaves the word that was asked about selected, without the article before it.
        QCOMPARE(line->selectedText(), QString("impinato"));

        auto *text = new QTextEdit;
        text->setPlainText(frase);
        win.Add(text);
        text->setFocus();
        win.button->trigger();
        expectStop("text edit");

        auto *c = new TTESpellEditControlEx;
        win.Add(c);
        c->OpenTerWindow();
        c->SetSpell(&spell);
        QByteArray bytes("{\\rtf1 La casa ha l'impinato nuovo\\par}");
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        QVERIFY(c->LoadFromStream(b));
        // The same dialog is given to the control itself, so its questions land in the same lists.
        c->SetSpellDialog(dialog);
        c->setFocus();
        win.button->trigger();
        expectStop("word processor");

        // The rich edit's marks: the article is not marked, the misspelt word is.
        TcxSpellRichEdit rich;
        rich.SetSpell(&spell);
        rich.setPlainText(frase);
        const QTextBlock block = rich.document()->firstBlock();
        // In the phrase "l" stands at 11, the apostrophe at 12 and "impinato" begins at 13. Both
        // characters of the article are tested, since a mark could cover either one.
        QVERIFY(!TTESpellHighlighter::IsMarked(block, int(frase.indexOf("l'"))));
        QVERIFY(!TTESpellHighlighter::IsMarked(block, int(frase.indexOf("l'")) + 1));
        QVERIFY(TTESpellHighlighter::IsMarked(block, int(frase.indexOf("impinato"))));
    }

    // Marks are no edit: a checker that comes after the text, a change of its
    // words, and the edit's end tell no one of a text change, so a bound
    // record stays as it was.
    void marksChangeNoTextAndLeaveTheRecordAlone()
    {
        ButtonSpellChecker spell;
        framework::TMemData table;
        table.CreateField("Testo", db::FieldType::Memo);
        table.Open();
        table.Append();
        table.FieldByName("Testo").SetValue(Variant(std::string("una csa")));
        table.Post();
        db::TDataSource source;
        source.SetDataSet(&table);
        auto edit = std::make_unique<TcxDBSpellRichEdit>();
        // Without a checker the text arrives unmarked, so the marks come only when the checker is
        // set later.
        edit->SetSpell(nullptr);
        edit->SetDataBinding(source, "Testo");
        int changes = 0;
        // Connected after the binding, so the change made by loading the record's text is not
        // counted.
        connect(edit.get(), &QTextEdit::textChanged, [&changes] { ++changes; });
        edit->SetSpell(&spell);
        // In "una csa" the misspelt word starts at position 4.
        QVERIFY(TTESpellHighlighter::IsMarked(edit->document()->firstBlock(), 4));
        spell.AddWord("csa");
        QVERIFY(!TTESpellHighlighter::IsMarked(edit->document()->firstBlock(), 4));
        QCOMPARE(changes, 0);
        QCOMPARE(table.State(), db::dsBrowse);
        // The edit is destroyed here, while the counter, the source and the table still exist, so
        // a late signal or a write to the record could still be seen.
        edit.reset();
        QCOMPARE(changes, 0);
    }

    void richEditMarksStoresRtfAndReadsEarlierHtml()
    {
        ButtonSpellChecker spell;
        TcxSpellRichEdit e;
        e.SetSpell(&spell);
        e.SetRtfValue("{\\rtf1 una {\\b csa} qui\\par}");
        QCOMPARE(e.toPlainText(), QString("una csa qui"));
        const QTextBlock block = e.document()->firstBlock();
        QVERIFY(!TTESpellHighlighter::IsMarked(block, 0));
        QVERIFY(TTESpellHighlighter::IsMarked(block, 4));
        // Position 7 is the space after "csa", so the mark ends with the word, at 6.
        QVERIFY(!TTESpellHighlighter::IsMarked(block, 7));
        spell.AddWord("csa");  // every edit on the checker judges again
        QVERIFY(!TTESpellHighlighter::IsMarked(e.document()->firstBlock(), 4));

        const std::string rtf = e.RtfValue();
        QVERIFY(rtf.rfind("{\\rtf", 0) == 0);
        QVERIFY(rtf.find("\\b") != std::string::npos);
        TcxSpellRichEdit again;
        again.SetRtfValue(rtf);
        QCOMPARE(again.toPlainText(), QString("una csa qui"));
        QTextCursor at(again.document());
        // A cursor reports the format of the character before it: position 5 gives that of the "c"
        // at index 4, the first bold letter.
        at.setPosition(5);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));

        // Accented letters and paragraphs come back as typed.
        TcxSpellRichEdit accents;
        accents.setPlainText(QString::fromUtf8("perché è così\nseconda riga"));
        TcxSpellRichEdit accentsAgain;
        // Two separate edits are used, so letters and paragraph breaks can only come back through
        // the RTF.
        accentsAgain.SetRtfValue(accents.RtfValue());
        QCOMPARE(accentsAgain.toPlainText(), QString::fromUtf8("perché è così\nseconda riga"));

        // What the rich edit stored before: HTML, kept with its bold.
        framework::ui::TqxRichEdit earlier;
        earlier.setHtml("<p><b>vecchio</b> testo</p>");
        TcxSpellRichEdit read;
        // The same setter takes RTF, HTML and plain text, and tells them apart by the value
        // itself.
        read.SetRtfValue(earlier.EditValue().toStdString());
        QCOMPARE(read.toPlainText(), QString("vecchio testo"));
        QTextCursor bold(read.document());
        bold.setPosition(2);
        QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
        // Plain text, an RTF the reader refuses, and nothing.
        read.SetRtfValue("solo testo");
        QCOMPARE(read.toPlainText(), QString("solo testo"));
        read.SetRtfValue("{\\rtf1 {\\b rotto");
        // The groups are never closed. The words must still be visible, so that a damaged value is
        // not shown as empty; the exact form of the text is left open.
        QVERIFY(read.toPlainText().contains("rotto"));
        read.SetRtfValue("");
        // An empty value reads back as an empty string and not as an RTF document without text. It
        // also clears what the edit held before.
        QCOMPARE(read.RtfValue(), std::string());
    }
};

KELVO_UI_TEST(SpellButtonTest);
#include "SpellButtonTest.moc"
