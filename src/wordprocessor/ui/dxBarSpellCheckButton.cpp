/*
 * Provides a toolbar action that checks the spelling of the editor in use in its window. A timer
 * keeps finding the target and derives the enabled and pressed state from it; a click finds the
 * target afresh and starts the check. Word processor controls run their own check, while plain
 * line and text edits go through CheckEditSpelling, which asks the dialog about one word at a
 * time. The dialog can let other code run, so the edit is tracked with a QPointer and clicking_
 * stops a second start.
 */
#include "wordprocessor/ui/dxBarSpellCheckButton.h"

#include <QApplication>
#include <QPixmap>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "wordprocessor/ui/TerSpellControl.h"

#include <algorithm>

namespace kelvo::wp {

namespace {

constexpr int kSpellButtonIntervalMs = 150;

// Climbs through all ancestors, because the focus may be on a child deep inside the control. The
// widget itself counts too, and null gives null.
TCustomTESpellEditControl *EditControlOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *c = qobject_cast<TCustomTESpellEditControl *>(w))
            return c;
    return nullptr;
}

// The edit a focused widget belongs to (a text edit's viewport has the focus at times).
QWidget *SpellEditOf(QWidget *w)
{
    // Looks at the widget and its direct parent only, enough for a viewport inside its text edit.
    // Climbing further could pick an edit that merely contains the focused widget.
    for (int depth = 0; w && depth < 2; ++depth, w = w->parentWidget())
        if (IsSpellEdit(w))
            return w;
    return nullptr;
}

// One step of a check: asks about a word unless it is correct; false ends the check.
// On "Cambia" the replacement is in replacement.
enum class EditStep { Next, Replace, Stop };
EditStep AskAboutWord(ISpellChecker &spell, const TTESpellDialog &dialog, const std::u16string &line, const TTEWord &w,
                      int lineIndex, std::string &replacement)
{
    const std::string word = ToUtf8(line.substr(size_t(w.start), size_t(w.length)));
    if (spell.IsWordCorrect(word))
        return EditStep::Next;
    TTESpellQuestion q;
    q.word = word;
    q.lineText = line;
    q.line = lineIndex;
    q.start = w.start;
    q.length = w.length;
    q.suggestions = spell.Suggestions(word);
    switch (dialog(q, replacement)) {
    case TTESpellAnswer::Annulla: return EditStep::Stop;
    case TTESpellAnswer::Ignora: return EditStep::Next;
    case TTESpellAnswer::IgnoraTutto: spell.IgnoreAll(word); return EditStep::Next;
    case TTESpellAnswer::Aggiungi: spell.AddWord(word); return EditStep::Next;
    // An unchanged replacement counts as Next, so the text is not touched and beforeChange is not
    // called.
    case TTESpellAnswer::Cambia: return replacement == word ? EditStep::Next : EditStep::Replace;
    }
    return EditStep::Next;
}

} // namespace

// The last notified control is a fallback only when nothing has the focus. A focused widget that
// cannot be checked, such as a read-only word processor, gives None even if the last control could
// be edited.
TSpellTargetChoice ChooseSpellTarget(bool hasLink, bool hasForm, const TSpellTargetInfo &active,
                                     const TSpellTargetInfo &lastNotified)
{
    if (!hasLink || !hasForm)
        return TSpellTargetChoice::None;
    if (!active.exists)
        return lastNotified.exists && lastNotified.wordProcessor && !lastNotified.readOnly ? TSpellTargetChoice::LastNotified
                                                                                          : TSpellTargetChoice::None;
    if (active.wordProcessor)
        return active.readOnly ? TSpellTargetChoice::None : TSpellTargetChoice::Active;
    if (active.edit && active.enabled && !active.readOnly)
        return TSpellTargetChoice::Active;
    return TSpellTargetChoice::None;
}

TSpellButtonState SpellButtonStateFor(bool checkerExists, bool checkRunning, bool hasTarget)
{
    TSpellButtonState s;
    s.down = checkRunning;
    // During a run the button stays enabled without a target, so that a click can bring the open
    // dialog to the front.
    s.enabled = checkerExists && (checkRunning || hasTarget);
    return s;
}

bool IsSpellEdit(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget);
}

bool IsEditReadOnly(const QWidget *edit)
{
    if (auto *e = qobject_cast<const QLineEdit *>(edit))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QTextEdit *>(edit))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(edit))
        return e->isReadOnly();
    // Other widgets are asked through their "readOnly" property; a null widget or one without the
    // property counts as writable.
    const QVariant v = edit ? edit->property("readOnly") : QVariant();
    return v.isValid() && v.toBool();
}

// True means the end of the text was reached, or that the widget is of a kind with no text to
// check here. False means the user stopped or the edit was destroyed meanwhile. After each dialog
// or beforeChange call, alive must be tested before the edit is touched again.
bool CheckEditSpelling(QWidget *edit, ISpellChecker &spell, const TTESpellDialog &dialog,
                       const std::function<void()> &beforeChange)
{
    const QPointer<QWidget> alive(edit);
    if (auto *le = qobject_cast<QLineEdit *>(edit)) {
        std::u16string line = le->text().toStdU16String();
        size_t from = 0;
        for (;;) {
            const std::vector<TTEWord> words = ParseWords(line);
            // Words are parsed again on every pass, as a replacement shifts the later ones; from
            // marks where the unchecked text begins.
            auto it = std::find_if(words.begin(), words.end(), [from](const TTEWord &w) { return size_t(w.start) >= from; });
            if (it == words.end())
                return true;
            const TTEWord w = JudgedWord(spell, line, *it);
            le->setSelection(w.start, w.length);
            std::string replacement;
            const EditStep step = AskAboutWord(spell, dialog, line, w, 0, replacement);
            if (!alive)
                return false;
            if (step == EditStep::Stop)
                return false;
            if (step == EditStep::Replace) {
                if (beforeChange)
                    beforeChange();
                if (!alive)
                    return false;
                // Selected again because the dialog or beforeChange may have moved the selection,
                // and insert replaces whatever is selected.
                le->setSelection(w.start, w.length);
                // As typed: a bound edit follows the change as a user's.
                le->insert(QString::fromStdString(replacement));
                // Read back from the edit, so that the next pass works on the text it really holds
                // after the insert.
                line = le->text().toStdU16String();
                // Skips the replacement and any part of the parsed word that was not judged. With
                // a start of 4, a replacement of 7 and a parsed length of 6 against 5 judged, the
                // check goes on at 4 + 7 + 1 = 12.
                from = size_t(w.start) + QString::fromStdString(replacement).size() + size_t(it->length - w.length);
            } else {
                from = size_t(it->start + it->length);
            }
        }
    }
    QTextDocument *doc = nullptr;
    auto *te = qobject_cast<QTextEdit *>(edit);
    auto *pe = qobject_cast<QPlainTextEdit *>(edit);
    if (te)
        doc = te->document();
    else if (pe)
        doc = pe->document();
    if (!doc)
        return true;
    auto show = [&](const QTextCursor &c) {
        if (te) te->setTextCursor(c);
        else pe->setTextCursor(c);
    };
    for (int b = 0; b < doc->blockCount(); ++b) {
        size_t from = 0;
        for (;;) {
            // The block is looked up again on each pass, since its text and the number of blocks
            // may have changed after an insert. Word positions count from the start of the block,
            // so block.position() is added to get document positions.
            const QTextBlock block = doc->findBlockByNumber(b);
            const std::u16string line = block.text().toStdU16String();
            const std::vector<TTEWord> words = ParseWords(line);
            auto it = std::find_if(words.begin(), words.end(), [from](const TTEWord &w) { return size_t(w.start) >= from; });
            if (it == words.end())
                break;
            const TTEWord w = JudgedWord(spell, line, *it);
            QTextCursor c(doc);
            c.setPosition(block.position() + w.start);
            c.setPosition(block.position() + w.start + w.length, QTextCursor::KeepAnchor);
            show(c);
            std::string replacement;
            const EditStep step = AskAboutWord(spell, dialog, line, w, b, replacement);
            if (!alive)
                return false;
            if (step == EditStep::Stop)
                return false;
            if (step == EditStep::Replace) {
                if (beforeChange)
                    beforeChange();
                if (!alive)
                    return false;
                const QString r = QString::fromStdString(replacement);
                c.insertText(r);
                show(c);
                from = size_t(w.start) + size_t(r.size()) + size_t(it->length - w.length);
            } else {
                from = size_t(it->start + it->length);
            }
        }
    }
    return true;
}

// ----------------------- the button -----------------------

TdxBarSpellCheckButton::TdxBarSpellCheckButton(QObject *owner, const QString &caption) : QAction(caption, owner)
{
    setIcon(Glyph());
    setCheckable(true);
    setEnabled(false);
    timer_.setInterval(kSpellButtonIntervalMs);
    // The focus is polled instead of followed by signals, so the state can lag by up to one
    // interval. The action starts disabled until the first update.
    connect(&timer_, &QTimer::timeout, this, &TdxBarSpellCheckButton::UpdateState);
    timer_.start();
    connect(this, &QAction::triggered, this, [this] {
        Click();
        // A checkable action flips its own state when triggered; this sets it back to whether a
        // check is really running.
        UpdateState();
    });
}

TdxBarSpellCheckButton::~TdxBarSpellCheckButton() { timer_.stop(); }

// The button's own checker is used only while it is still registered as alive; otherwise the
// application's takes over, which may be null.
ISpellChecker *TdxBarSpellCheckButton::Spell() const
{
    if (spell_ && ISpellChecker::IsAlive(spell_))
        return spell_;
    return TLiveSpell::Application();
}

QWidget *TdxBarSpellCheckButton::Form() const
{
    for (QObject *o : associatedObjects())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    return nullptr;
}

QWidget *TdxBarSpellCheckButton::TargetEditor() const
{
    const bool hasLink = !associatedObjects().isEmpty();
    QWidget *form = hasLink ? Form() : nullptr;
    // The window remembers its focus widget even while another window is active, so the target is
    // not lost when the focus leaves the window.
    QWidget *focused = form ? form->focusWidget() : nullptr;
    TCustomTESpellEditControl *control = EditControlOf(focused);
    QWidget *edit = control ? nullptr : SpellEditOf(focused);
    TSpellTargetInfo active;
    active.exists = focused != nullptr;
    if (control) {
        active.wordProcessor = true;
        active.readOnly = control->ReadOnly();
    } else if (edit) {
        active.edit = true;
        active.enabled = edit->isEnabled();
        active.readOnly = IsEditReadOnly(edit);
    }
    TCustomTESpellEditControl *last = TCustomTESpellEditControl::LastNotified();
    TSpellTargetInfo lastInfo;
    lastInfo.exists = last != nullptr;
    lastInfo.wordProcessor = true;
    lastInfo.readOnly = last && last->ReadOnly();
    switch (ChooseSpellTarget(hasLink, form != nullptr, active, lastInfo)) {
    case TSpellTargetChoice::None: return nullptr;
    case TSpellTargetChoice::Active: return control ? static_cast<QWidget *>(control) : edit;
    case TSpellTargetChoice::LastNotified: return last;
    }
    return nullptr;
}

void TdxBarSpellCheckButton::UpdateState()
{
    const bool running = TSpellCheckRun::Running();
    // The target is not searched for during a run. setChecked emits toggled but not triggered, so
    // this update cannot start a check.
    const TSpellButtonState s = SpellButtonStateFor(Spell() != nullptr, running, running || TargetEditor() != nullptr);
    setChecked(s.down);
    setEnabled(s.enabled);
}

void TdxBarSpellCheckButton::Click()
{
    if (TSpellCheckRun::Running()) {
        if (QWidget *d = TSpellCheckRun::Dialog(); d && d->isVisible()) {
            d->raise();
            d->activateWindow();
        }
        return;
    }
    ISpellChecker *spell = Spell();
    QWidget *target = spell ? TargetEditor() : nullptr;
    if (!target || clicking_)
        return;
    if (auto *control = qobject_cast<TCustomTESpellEditControl *>(target)) {
        control->CheckSpelling();
        return;
    }
    clicking_ = true;
    checked_ = target;
    // Held until the end of the function, so it covers the whole check, also when it ends by an
    // exception.
    const TSpellCheckRun running;
    const QPointer<QWidget> edit(target);
    // A dialog set in dialog_ replaces the standard one, which opens below the lower left corner
    // of the edit. The lambda holds a QPointer, so an edit that is gone gives no parent instead of
    // a dangling one.
    TTESpellDialog dialog = dialog_ ? dialog_ : TTESpellDialog([edit](const TTESpellQuestion &q, std::string &r) {
        QWidget *parent = edit ? edit->window() : nullptr;
        const QPoint under = edit ? edit->mapToGlobal(QPoint(0, edit->height())) : QPoint();
        return AskSpelling(parent, under, q, r);
    });
    auto beforeChange = [edit] {
        // The edit itself is asked first, then its direct parent, for an edit wrapped in a
        // composite widget. If neither implements the interface, the text is changed without
        // notice.
        if (auto *hooks = dynamic_cast<ISpellChangeTarget *>(edit.data()))
            hooks->BeforeSpellChange();
        else if (edit && edit->parentWidget())
            if (auto *outer = dynamic_cast<ISpellChangeTarget *>(edit->parentWidget()))
                outer->BeforeSpellChange();
    };
    try {
        CheckEditSpelling(target, *spell, dialog, beforeChange);
    } catch (...) {
        // Both members are reset before the exception goes on; otherwise clicking_ would stay set
        // and block every later click.
        checked_ = nullptr;
        clicking_ = false;
        throw;
    }
    checked_ = nullptr;
    clicking_ = false;
}

QIcon TdxBarSpellCheckButton::Glyph()
{
    // "spellcheck16" and "spellcheck32": "ABC" over a green tick.
    QIcon icon;
    for (int s : {16, 32}) {
        QPixmap p(s, s);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        QFont f = g.font();
        f.setBold(true);
        // Gives 7 pixels at size 16 and 14 at size 32, so the letters fit the upper half at both
        // sizes.
        f.setPixelSize(s * 7 / 16);
        g.setFont(f);
        g.setPen(QColor(40, 40, 40));
        g.drawText(QRect(0, 0, s, s / 2), Qt::AlignCenter, QStringLiteral("ABC"));
        QPainterPath tick;
        tick.moveTo(s * 0.22, s * 0.68);
        tick.lineTo(s * 0.42, s * 0.88);
        tick.lineTo(s * 0.82, s * 0.52);
        g.setPen(QPen(QColor(30, 150, 40), std::max(2.0, s / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPath(tick);
        // The painter must be finished before the pixmap is handed to the icon.
        g.end();
        icon.addPixmap(p);
    }
    return icon;
}

} // namespace kelvo::wp
