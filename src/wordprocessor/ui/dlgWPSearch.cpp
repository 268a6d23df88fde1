/*
 * Runs a non-modal find, replace and go-to dialog over the text of a word processor control. A
 * search pass starts at the cursor, runs to one end of the text, wraps once and ends where it
 * began; StartPos, NextPos, FirstPass and FoundPos hold that state between clicks. Replacing is
 * built on searching: a click replaces the match selected by the previous search and then looks
 * for the next, and replacing all repeats that click until no match is left. ShowFor has to hand
 * over the control first, since the search, replace and go-to clicks return at once without one.
 */
#include "wordprocessor/ui/dlgWPSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "framework/ui/Dialogs.h"
#include "lib/ter/TerApi.h"
#include "lib/ter/TerCodes.h"
#include "wordprocessor/ui/TEUtils.h"

namespace kelvo::wp {

namespace {
// Looks the text up under the fixed context "TWPSearch". When no translation is installed, Qt
// returns the Italian source text itself.
QString SearchTr(const char *text) { return QCoreApplication::translate("TWPSearch", text); }

// Turns the start of the selection into an absolute position that can be compared with FoundPos.
// The -1 in l1 marks "no selection reported", and then the cursor position is used instead.
int AbsOfSelectionStart(TTESpellEditControlEx *c)
{
    int l1 = -1, c1 = 0, l2 = -1, c2 = 0;
    if (c->GetSelection(l1, c1, true, l2, c2) && l1 >= 0) return ter::TerRowColToAbs(c->TerWindow(), l1, c1);
    return c->CursorPosition();
}
} // namespace

// Builds both panels, connects the signals and then brings the controls into a consistent state.
// No control is set yet, so a search reset at this stage falls back to position 0.
TWPSearch::TWPSearch(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(SearchTr("Trova e sostituisci"));
    setModal(false);
    auto *box = new QVBoxLayout(this);
    TabControl = new QTabBar(this);
    box->addWidget(TabControl);

    pnlSearch = new QWidget(this);
    auto *grid = new QGridLayout(pnlSearch);
    lblSearch = new QLabel(SearchTr("Trova:"), pnlSearch);
    edSearch = new QComboBox(pnlSearch);
    edSearch->setEditable(true);
    // The combo box must not add entries on Enter by itself, because AddHistory decides what goes
    // into the list.
    edSearch->setInsertPolicy(QComboBox::NoInsert);
    lblOption = new QLabel(SearchTr("Opzioni:"), pnlSearch);
    edOption = new QLineEdit(pnlSearch);
    edOption->setReadOnly(true);
    edOption->setFrame(false);
    lblReplace = new QLabel(SearchTr("Sostituisci con:"), pnlSearch);
    edReplace = new QComboBox(pnlSearch);
    edReplace->setEditable(true);
    edReplace->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(lblSearch, 0, 0);
    grid->addWidget(edSearch, 0, 1);
    grid->addWidget(lblOption, 1, 0);
    grid->addWidget(edOption, 1, 1);
    grid->addWidget(lblReplace, 2, 0);
    grid->addWidget(edReplace, 2, 1);
    gbOption = new QGroupBox(SearchTr("Opzioni di ricerca"), pnlSearch);
    auto *options = new QGridLayout(gbOption);
    options->addWidget(new QLabel(SearchTr("Cerca:"), gbOption), 0, 0);
    cbDirection = new QComboBox(gbOption);
    // The order matters: Direction() returns this index, and the search code tests for 0 (down), 1
    // (up) and 2 (whole text).
    cbDirection->addItems({SearchTr("Giù"), SearchTr("Su"), SearchTr("Tutto")});
    // Set before the signal is connected, so choosing the default does not start a reset.
    cbDirection->setCurrentIndex(2);
    options->addWidget(cbDirection, 0, 1);
    cbCaseSensitive = new QCheckBox(SearchTr("Maiuscole/minuscole"), gbOption);
    cbWholeWords = new QCheckBox(SearchTr("Solo parole intere"), gbOption);
    options->addWidget(cbCaseSensitive, 1, 0, 1, 2);
    options->addWidget(cbWholeWords, 2, 0, 1, 2);
    grid->addWidget(gbOption, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    btnOption = new QPushButton(SearchTr("Altro >>"), pnlSearch);
    btnReplace = new QPushButton(SearchTr("Sostituisci"), pnlSearch);
    btnReplaceAll = new QPushButton(SearchTr("Sostituisci tutto"), pnlSearch);
    btnSearch = new QPushButton(SearchTr("Trova successivo"), pnlSearch);
    btnClose = new QPushButton(SearchTr("Chiudi"), pnlSearch);
    for (QPushButton *b : {btnOption, btnReplace, btnReplaceAll, btnSearch, btnClose}) {
        // Push buttons in a QDialog are auto-default, so Enter could click one of them as well.
        // Enter is wired explicitly to the search and go-to buttons below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 2);
    box->addWidget(pnlSearch);

    pnlGoto = new QWidget(this);
    auto *go = new QGridLayout(pnlGoto);
    go->addWidget(new QLabel(SearchTr("Vai a:"), pnlGoto), 0, 0);
    lbGoTo = new QComboBox(pnlGoto);
    // The label table in UpdateGoToLabel and the switch in btnGoToClick both rely on this order.
    lbGoTo->addItems({SearchTr("Pagina"), SearchTr("Sezione"), SearchTr("Riga")});
    go->addWidget(lbGoTo, 1, 0);
    lblGoTo = new QLabel(pnlGoto);
    edGoTo = new QLineEdit(pnlGoto);
    go->addWidget(lblGoTo, 0, 1);
    go->addWidget(edGoTo, 1, 1);
    btnGoTo = new QPushButton(SearchTr("Vai"), pnlGoto);
    Button1 = new QPushButton(SearchTr("Chiudi"), pnlGoto);
    for (QPushButton *b : {btnGoTo, Button1}) b->setAutoDefault(false);
    go->addWidget(btnGoTo, 2, 0);
    go->addWidget(Button1, 2, 1);
    box->addWidget(pnlGoto);
    box->addStretch(1);

    connect(TabControl, &QTabBar::currentChanged, this, [this] { TabChanged(); });
    connect(btnOption, &QPushButton::clicked, this, [this] { SetShowOptions(!ShowOptions()); });
    // A new direction makes the old pass meaningless, so it starts again at the cursor. The case
    // and whole-word boxes only refresh the summary and leave the pass running.
    connect(cbDirection, &QComboBox::currentIndexChanged, this, [this] {
        ResetAtCursor();
        UpdateOptions();
    });
    connect(cbCaseSensitive, &QCheckBox::toggled, this, [this] { UpdateOptions(); });
    connect(cbWholeWords, &QCheckBox::toggled, this, [this] { UpdateOptions(); });
    connect(edSearch, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(edGoTo, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(lbGoTo, &QComboBox::currentIndexChanged, this, [this] { UpdateGoToLabel(); });
    connect(edSearch->lineEdit(), &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
    // Enter in the replacement field also searches; it does not replace. click() does nothing on a
    // disabled button, so an empty search text is ignored here too.
    connect(edReplace->lineEdit(), &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
    connect(edGoTo, &QLineEdit::returnPressed, btnGoTo, &QPushButton::click);
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { btnReplaceClick(); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { btnReplaceAllClick(); });
    connect(btnGoTo, &QPushButton::clicked, this, [this] { btnGoToClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(Button1, &QPushButton::clicked, this, &QWidget::hide);

    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the whole dialog, so the go-to tab has to be excluded by hand.
        if (btnSearch->isEnabled() && CurrentTab() != tabGoTo) btnSearch->click();
    });

    FillTabs();
    gbOption->setVisible(false);
    lbGoTo->setCurrentIndex(0);
    UpdateGoToLabel();
    UpdateOptions();
    UpdateButtons();
}

// Rebuilds the tabs and keeps the current kind selected if it still exists; otherwise the first
// tab is chosen.
void TWPSearch::FillTabs()
{
    // Removing and adding tabs changes the current index repeatedly. Signals stay blocked until
    // the function ends, and TabChanged is called once by hand when the set is complete.
    const QSignalBlocker block(TabControl);
    const int current = CurrentTab();
    while (TabControl->count() > 0) TabControl->removeTab(0);
    // A read-only text can only be searched: no replace tab.
    const struct {
        const char *caption;
        int kind;
    } tabs[] = {{"Trova", tabFind}, {"Sostituisci", tabReplace}, {"Vai", tabGoTo}};
    for (const auto &t : tabs) {
        if (t.kind == tabReplace && readOnly_) continue;
        const int i = TabControl->addTab(SearchTr(t.caption));
        // The kind is stored with the tab because the index is not stable: without the replace
        // tab, the go-to tab moves from index 2 to index 1.
        TabControl->setTabData(i, t.kind);
    }
    int index = 0;
    for (int i = 0; i < TabControl->count(); ++i)
        if (TabControl->tabData(i).toInt() == current) index = i;
    TabControl->setCurrentIndex(index);
    TabChanged();
}

int TWPSearch::CurrentTab() const
{
    const int i = TabControl->currentIndex();
    // With no tabs the index is -1, as on the first call from FillTabs, and that counts as the
    // find tab.
    return i < 0 ? tabFind : TabControl->tabData(i).toInt();
}

QList<int> TWPSearch::Tabs() const
{
    QList<int> kinds;
    for (int i = 0; i < TabControl->count(); ++i) kinds << TabControl->tabData(i).toInt();
    return kinds;
}

void TWPSearch::SetReadOnly(bool value)
{
    if (value == readOnly_) return;
    readOnly_ = value;
    FillTabs();
}

void TWPSearch::TabChanged()
{
    const int tab = CurrentTab();
    pnlSearch->setVisible(tab != tabGoTo);
    pnlGoto->setVisible(tab == tabGoTo);
    for (QWidget *w : std::initializer_list<QWidget *>{lblReplace, edReplace, btnReplace, btnReplaceAll})
        w->setVisible(tab == tabReplace);
    // Sets the same value again for the sake of the size, which depends on the tab as well as on
    // the options box.
    SetShowOptions(ShowOptions());
}

// isHidden() reports the box's own flag. isVisible() would also be false while the dialog or the
// search panel is hidden, and the expanded state would be lost on a tab change.
bool TWPSearch::ShowOptions() const { return !gbOption->isHidden(); }

void TWPSearch::SetShowOptions(bool value)
{
    gbOption->setVisible(value);
    resize(548, value && CurrentTab() != tabGoTo ? 355 : 245);
    btnOption->setText(value ? SearchTr("<< Standard") : SearchTr("Altro >>"));
    UpdateOptions();
}

int TWPSearch::Direction() const { return cbDirection->currentIndex(); }

// Names only the settings that differ from the default, so searching the whole text adds nothing.
// Down with whole words gives "cerca in basso, parole intere"; an empty result hides the summary
// line.
QString TWPSearch::OptionsSummary() const
{
    QStringList parts;
    if (Direction() == 0) parts << SearchTr("cerca in basso");
    if (Direction() == 1) parts << SearchTr("cerca in alto");
    if (cbCaseSensitive->isChecked()) parts << SearchTr("Maiuscole/minuscole");
    if (cbWholeWords->isChecked()) parts << SearchTr("parole intere");
    return parts.join(", ");
}

void TWPSearch::UpdateOptions()
{
    const QString summary = OptionsSummary();
    edOption->setText(summary);
    lblOption->setVisible(!summary.isEmpty());
    edOption->setVisible(!summary.isEmpty());
}

void TWPSearch::UpdateButtons()
{
    const bool search = !edSearch->currentText().isEmpty();
    btnSearch->setEnabled(search);
    // An empty replacement does not disable the button: replacing with nothing deletes the match.
    btnReplace->setEnabled(search);
    btnReplaceAll->setEnabled(search);
    btnGoTo->setEnabled(!edGoTo->text().isEmpty());
}

void TWPSearch::UpdateGoToLabel()
{
    static const char *labels[] = {"Numero della pagina:", "Numero della sezione:", "Numero della riga:"};
    // The clamp covers an index of -1, which a combo box reports when nothing is selected.
    lblGoTo->setText(SearchTr(labels[std::clamp(lbGoTo->currentIndex(), 0, 2)]));
}

// Direction 2 sets no upward flag, so a search of the whole text runs downwards. With select false
// the match is located without asking for it to be selected.
int TWPSearch::SearchFlags(bool select) const
{
    int flags = ter::SRCH_SCROLL | ter::SRCH_NO_MSG;
    if (select) flags |= ter::SRCH_SELECT;
    if (cbCaseSensitive->isChecked()) flags |= ter::SRCH_CASE;
    if (cbWholeWords->isChecked()) flags |= ter::SRCH_WORD;
    if (Direction() == 1) flags |= ter::SRCH_UP;
    return flags;
}

void TWPSearch::ShowFor(TTESpellEditControlEx *control, int tab)
{
    Q_ASSERT(control);
    control_ = control;
    // Must follow the assignment above, because the new pass starts at this control's cursor.
    ResetAtCursor();
    for (int i = 0; i < TabControl->count(); ++i)
        if (TabControl->tabData(i).toInt() == tab) TabControl->setCurrentIndex(i);
    // Needed even after the loop: when the requested tab is already current no signal is sent. A
    // tab that is absent, such as replace on a read-only text, leaves the current one in place.
    TabChanged();
    UpdateOptions();
    UpdateGoToLabel();
    UpdateButtons();
    show();
    raise();
    if (CurrentTab() == tabGoTo)
        edGoTo->setFocus();
    else
        edSearch->setFocus();
}

void TWPSearch::ResetSearch(int pos)
{
    // StartPos is where the pass began and has to end, NextPos is where the next search starts,
    // and a FoundPos of -1 means no match so far in this pass.
    StartPos = NextPos = pos;
    FirstPass = true;
    FoundPos = -1;
}

void TWPSearch::ResetAtCursor() { ResetSearch(control_ ? control_->CursorPosition() : 0); }

void TWPSearch::AddHistory(QComboBox *combo)
{
    const QString text = combo->currentText();
    // MatchFixedString alone ignores case. With the case flag, "Casa" and "casa" become two
    // entries, while an exact repeat is not added again.
    if (combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        combo->addItem(text);
        combo->setEditText(text);
    }
}

// Tells whether the pass still has a match from NextPos on, wrapping at most once. It neither
// selects the match nor sets FoundPos; btnSearchClick does that. It returns false when the pass is
// complete or when the user declines to wrap, and cancelled_ tells the two apart.
bool TWPSearch::FindNext()
{
    ter::HTerWnd w = control_->TerWindow();
    const bool up = Direction() == 1;
    for (;;) {
        int pos = -1, length = 0;
        const bool found = ter::TerSearchReplaceU(w, SearchText.toStdU16String(), std::u16string(),
                                                  SearchFlags(false) | ter::SRCH_SEARCH, NextPos, pos, length);
        if (found) {
            if (FirstPass) return true;
            // After wrapping only what lies before the start counts.
            if (!up && pos < StartPos) return true;
            // Upwards the wrapped part runs from the end back to the start position. With StartPos
            // 40, a match at 45 is new in this direction, while downwards it would already belong
            // to the first part and end the pass.
            if (up && pos >= StartPos) return true;
            return false;
        }
        if (!FirstPass) return false;
        // The question comes only when a one-way search reaches the end without any match in this
        // pass. After a match, or when the whole text is searched, it wraps silently.
        if (FoundPos < 0 && Direction() != 2) {
            const bool locked = !control_->IsRefreshEnabled();
            // Replacing all holds the display locked. The lock is lifted while the question is
            // open and put back afterwards.
            if (locked) control_->EndUpdate(true);
            const auto answer = framework::ui::MessageDlg(
                up ? SearchTr("Raggiunto l'inizio del documento. Continuare la ricerca dalla fine?")
                   : SearchTr("Raggiunta la fine del documento. Continuare la ricerca dall'inizio?"),
                framework::ui::TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, this);
            if (locked) control_->BeginUpdate();
            if (answer != QMessageBox::Yes) {
                cancelled_ = true;
                return false;
            }
        }
        FirstPass = false;
        // INT_MAX stands for a position behind any text, so an upward search begins at the end.
        NextPos = up ? INT_MAX : 0;
    }
}

void TWPSearch::btnSearchClick()
{
    if (!control_ || !control_->TerWindow()) return;
    AddHistory(edSearch);
    // Another search text starts a new pass at the cursor. The comparison has to come before
    // SearchText is overwritten.
    if (edSearch->currentText() != SearchText) ResetAtCursor();
    SearchText = edSearch->currentText();
    if (SearchText.isEmpty()) return;
    ter::HTerWnd w = control_->TerWindow();
    cancelled_ = false;
    if (FindNext()) {
        int length = 0;
        // Repeats the search that just succeeded from the same NextPos, this time with selection,
        // and stores the position in FoundPos.
        const bool selected = ter::TerSearchReplaceU(w, SearchText.toStdU16String(), std::u16string(),
                                                     SearchFlags(true) | ter::SRCH_SEARCH, NextPos, FoundPos, length);
        Q_ASSERT(selected);
        (void)selected;
        // Moves on by one character, not by the match length, so overlapping matches are found:
        // "aa" in "aaaa" is found at 0, then at 1.
        NextPos = Direction() == 1 ? FoundPos - 1 : FoundPos + 1;
        return;
    }
    // Declining to wrap leaves the pass as it was, without a further message. FoundPos is still -1
    // here, which also ends a replace-all loop.
    if (cancelled_) return;
    if (FirstPass || FoundPos < 0) {
        if (FoundPos < 0)
            framework::ui::MessageDlg(
                SearchTr("Ricerca nel documento completata. L'elemento cercato non è stato trovato."),
                framework::ui::TMsgDlgType::Information, QMessageBox::Ok, this);
        // One message a pass: the next search starts a new one.
        ResetSearch(StartPos);
        return;
    }
    // The pass had matches and is now complete: the selection goes and the cursor returns to the
    // start position, which replacements may have shifted.
    ter::DeselectTerText(w, true);
    if (!control_->IsRefreshEnabled()) control_->EndUpdate(true);
    int line = 0, col = 0;
    if (ter::TerAbsToRowCol(w, StartPos, line, col)) ter::SetTerCursorPos(w, line, col, true);
    // Sets FoundPos back to -1, the condition on which btnReplaceAllClick leaves its loop.
    ResetSearch(StartPos);
    framework::ui::MessageDlg(SearchTr("Completata la ricerca nel documento."),
                              framework::ui::TMsgDlgType::Information, QMessageBox::Ok, this);
}

void TWPSearch::btnReplaceClick()
{
    if (!control_ || !control_->TerWindow() || readOnly_) return;
    ter::HTerWnd w = control_->TerWindow();
    // Replaces only if the last match is still where the selection starts. On the first click, or
    // after the user has moved the selection, the click merely searches.
    if (FoundPos >= 0 && AbsOfSelectionStart(control_) == FoundPos) {
        AddHistory(edReplace);
        const QString replacement = edReplace->currentText();
        bool inField = false;
        // A match inside a field is left unchanged. NextPos already points past its first
        // character, so the search below goes on from there.
        if (HasFields) {
            // The field at the match, not at the selection's end.
            int line = 0, col = 0;
            if (ter::TerAbsToRowCol(w, FoundPos, line, col)) ter::SetTerCursorPos(w, line, col, false);
            inField = ter::TerGetFieldU(w, -1, -1, ter::FIELD_CODE) > 0;
        }
        if (!inField) {
            const std::string search = SearchText.toStdString(), replace = replacement.toStdString();
            // The range covers just this match: three characters found at 10 give 10 to 12.
            const int at = ter::TerSearchReplace2(w, search, &replace, 0x144, FoundPos,
                                                  FoundPos + int(SearchText.size()) - 1);
            Q_ASSERT(at >= 0);
            if (at >= 0) {
                // Replacing 3 characters at 10 with 5 gives a growth of 2, and a StartPos of 40
                // becomes 42. Searching on from 15 keeps a replacement that contains the search
                // text from being matched again. Upwards NextPos already lies before the match.
                const int grown = int(replacement.size()) - int(SearchText.size());
                // Go on behind the replacement, and the pass still ends
                // where it started.
                if (Direction() != 1) NextPos = FoundPos + int(replacement.size());
                if (FoundPos < StartPos) StartPos += grown;
                control_->InfoUpdateModified();
            }
        }
    }
    btnSearchClick();
}

void TWPSearch::btnReplaceAllClick()
{
    if (!control_ || !control_->TerWindow() || readOnly_) return;
    ResetAtCursor();
    const int start = StartPos;
    control_->BeginUpdate();
    do {
        // The first round only searches, because the reset cleared FoundPos. Each later round
        // replaces the match and selects the next one.
        btnReplaceClick();
    } while (FoundPos >= 0);
    // The end of a pass may already have lifted the lock to show its message, so it is checked
    // before being released.
    if (!control_->IsRefreshEnabled()) control_->EndUpdate(true);
    int line = 0, col = 0;
    if (ter::TerAbsToRowCol(control_->TerWindow(), start, line, col))
        ter::SetTerCursorPos(control_->TerWindow(), line, col, true);
}

void TWPSearch::btnGoToClick()
{
    if (!control_ || !control_->TerWindow()) return;
    bool ok = false;
    // The conversion fails on empty text, on anything that is not a whole number and on values too
    // large for an int.
    const int n = edGoTo->text().trimmed().toInt(&ok);
    if (!ok) {
        framework::ui::MessageDlg(SearchTr("Impossibile determinare la destinazione"),
                                  framework::ui::TMsgDlgType::Error, QMessageBox::Ok, this);
        return;
    }
    // The user counts from 1 and the calls below get a number counted from 0: 3 becomes 2, and 0
    // becomes 0 like 1. No upper limit is checked here.
    const int target = std::max(0, n - 1);
    ter::HTerWnd w = control_->TerWindow();
    switch (lbGoTo->currentIndex()) {
    case 0: ter::TerPosPage(w, target); break;
    case 1: ter::TerPosBodyText(w, target, 0, 0); break;
    default: ter::TerPosLineAtTop(w, target, true); break;
    }
}

} // namespace kelvo::wp
