#include "framework/ui/qxFieldTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

namespace kelvo::framework::ui {

namespace {

const QColor kHighlightColor(0xC0, 0xC0, 0xC0);

// A single-line editor takes a pasted text up to its first line break.
QString FirstLine(const QString &text)
{
    const int cut = text.indexOf(QRegularExpression("[\r\n]"));
    return cut < 0 ? text : text.left(cut);
}

} // namespace

// --- the manager on a form ---------------------------------------------------------------

TqxFieldManagerComponent::TqxFieldManagerComponent(QObject *owner, std::unique_ptr<TqxFieldManager> manager)
    : QObject(owner), manager_(manager ? std::move(manager) : std::make_unique<TqxFieldManager>())
{
}

TqxFieldManagerComponent::~TqxFieldManagerComponent() = default;

TqxFieldManager *FindFieldManager(QObject *owner)
{
    if (!owner)
        return nullptr;
    for (QObject *child : owner->children())
        if (auto *component = qobject_cast<TqxFieldManagerComponent *>(child))
            return &component->Manager();
    return nullptr;
}

// --- the editor --------------------------------------------------------------------------

TqxFieldTextEdit::TqxFieldTextEdit(QWidget *parent) : QLineEdit(parent), occurrences_(this)
{
    // Dropped text would bypass the raw text.
    setAcceptDrops(false);
    occurrences_.OnHighlightChanged = [this] { update(); };
    SetFieldManager(FindFieldManager(parent));
}

TqxFieldTextEdit::~TqxFieldTextEdit()
{
    occurrences_.OnHighlightChanged = nullptr;
    if (manager_) {
        TqxFieldManager *manager = manager_;
        manager_ = nullptr;
        occurrences_.Clear();
        manager->UnregisterEdit(this);
    }
}

QString TqxFieldTextEdit::EditValue() const
{
    return QString::fromStdString(occurrences_.RawText());
}

void TqxFieldTextEdit::SetEditValue(const QString &value)
{
    if (!occurrences_.SetRawText(value.toStdString())) {
        Render();
        return;
    }
    occurrences_.Collapse(occurrences_.DisplayTextLength());
    Render();
    emit EditValueChanged(value);
}

void TqxFieldTextEdit::SetFieldManager(TqxFieldManager *manager)
{
    if (manager == manager_)
        return;
    occurrences_.Clear();
    if (manager_)
        manager_->UnregisterEdit(this);
    manager_ = manager;
    if (manager_)
        manager_->RegisterEdit(this, true);
    else
        Render();
}

void TqxFieldTextEdit::FieldChanged(TqxField *field)
{
    if (!manager_)
        return;
    if (!field) {
        manager_->DoBeforeUpdateAllFields(this, ShowFieldValues());
        // Read the codes again, so that each is bound to the field of its
        // name as the manager has it now.
        occurrences_.Rebuild();
    } else {
        occurrences_.UpdateDisplayPositions();
    }
    Render();
}

void TqxFieldTextEdit::InsertField(const std::string &name)
{
    if (!manager_)
        return;
    occurrences_.InsertField(name);
    RawChanged(true);
}

bool TqxFieldTextEdit::CanEditFields() const
{
    return isEnabled() && !isReadOnly();
}

void TqxFieldTextEdit::GetResolvedText(std::string &text)
{
    text = occurrences_.ResolvedText();
}

bool TqxFieldTextEdit::ShowFieldValues() const
{
    return manager_ && manager_->GetValuesEnabled() && !hasFocus();
}

void TqxFieldTextEdit::GetOccurrenceRects(const TqxFieldEditFieldOccurrence &occurrence, QVector<QRect> &rects) const
{
    const QString shown = text();
    const QFontMetrics metrics(font());
    // Where the text starts on screen (scrolled), from the caret's place.
    const int caret = std::clamp(cursorPosition(), 0, int(shown.size()));
    const int origin = cursorRect().center().x() - metrics.horizontalAdvance(shown.left(caret));
    const int start = std::clamp(occurrence.SpanStart(), 0, int(shown.size()));
    const int left = origin + metrics.horizontalAdvance(shown.left(start));
    const int width = metrics.horizontalAdvance(QString::fromStdString(occurrence.ShownText()));
    const int height = metrics.boundingRect(QStringLiteral("Wg")).height();
    const int top = cursorRect().center().y() - height / 2;
    rects.append(QRect(left, top, width, height));
}

// --- showing -----------------------------------------------------------------------------

void TqxFieldTextEdit::Render()
{
    rendering_ = true;
    const QString shown = QString::fromStdString(occurrences_.DisplayText());
    if (text() != shown)
        setText(shown);
    ApplySelection();
    rendering_ = false;
    update();
}

void TqxFieldTextEdit::ApplySelection()
{
    const int length = int(text().size());
    const int anchor = std::clamp(occurrences_.Anchor, 0, length);
    const int caret = std::clamp(occurrences_.Caret, 0, length);
    if (anchor == caret)
        setCursorPosition(caret);
    else
        setSelection(anchor, caret - anchor);
}

void TqxFieldTextEdit::SyncFromWidget()
{
    const int caret = cursorPosition();
    if (!hasSelectedText()) {
        occurrences_.Collapse(caret);
        return;
    }
    const int start = selectionStart();
    const int anchor = caret == start ? start + int(selectedText().size()) : start;
    occurrences_.Collapse(anchor);
    occurrences_.MoveCaretEnd(caret, TqxFieldEditFieldOccurrences::DirNone);
    ApplySelection();
}

void TqxFieldTextEdit::RawChanged(bool changed)
{
    Render();
    if (changed)
        emit EditValueChanged(EditValue());
}

void TqxFieldTextEdit::CopySelection()
{
    const std::string selected = occurrences_.SelectedDisplayText();
    if (!selected.empty())
        QApplication::clipboard()->setText(QString::fromStdString(selected));
}

void TqxFieldTextEdit::CutSelection()
{
    if (!occurrences_.HasSelection() || !CanEditFields())
        return;
    CopySelection();
    occurrences_.Cut();
    RawChanged(true);
}

void TqxFieldTextEdit::PasteClipboard()
{
    if (!CanEditFields())
        return;
    const QString pasted = FirstLine(QApplication::clipboard()->text());
    if (pasted.isEmpty() && !occurrences_.HasSelection())
        return;
    RawChanged(occurrences_.Paste(pasted.toStdString()));
}

void TqxFieldTextEdit::SelectEverything()
{
    occurrences_.Collapse(0);
    occurrences_.MoveCaretEnd(occurrences_.DisplayTextLength(), TqxFieldEditFieldOccurrences::DirForwards);
    ApplySelection();
}

// --- keys and mouse ----------------------------------------------------------------------

void TqxFieldTextEdit::keyPressEvent(QKeyEvent *event)
{
    using TKey = TqxFieldEditFieldOccurrences::TKey;
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectEverything();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        CutSelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return;
    }
    // The line edit's own undo would bring back shown text, not raw text.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;

    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const int key = event->key();
    TKey nav = TKey::End;
    bool isNav = true;
    switch (key) {
    case Qt::Key_End: nav = TKey::End; break;
    case Qt::Key_Home: nav = TKey::Home; break;
    case Qt::Key_Left: nav = TKey::Left; break;
    case Qt::Key_Up: nav = TKey::Up; break;
    case Qt::Key_Right: nav = TKey::Right; break;
    case Qt::Key_Down: nav = TKey::Down; break;
    default: isNav = false;
    }
    if (isNav) {
        if (shift) {
            if (occurrences_.ShiftKey(nav, ctrl))
                ApplySelection();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        occurrences_.Collapse(cursorPosition());
        return;
    }

    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        if (!CanEditFields())
            return;
        const bool changed = key == Qt::Key_Delete ? occurrences_.DeleteKey() : occurrences_.BackspaceKey();
        RawChanged(changed);
        return;
    }

    const QString typed = event->text();
    // Ctrl with Alt is AltGr on some keyboards: still a character.
    const bool shortcut = (ctrl && !(mods & Qt::AltModifier)) || (mods & Qt::MetaModifier);
    if (!typed.isEmpty() && typed.at(0).isPrint() && !shortcut) {
        if (CanEditFields())
            RawChanged(occurrences_.TypeText(typed.toStdString()));
        event->accept();
        return;
    }

    // Everything else (Enter, Escape, Tab, shortcuts) as the line edit does,
    // except that its text always stays the one of the raw text.
    QLineEdit::keyPressEvent(event);
    if (text() != QString::fromStdString(occurrences_.DisplayText()))
        Render();
    else
        SyncFromWidget();
}

void TqxFieldTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty() && CanEditFields())
        RawChanged(occurrences_.TypeText(committed.toStdString()));
    event->accept();
}

void TqxFieldTextEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        occurrences_.MoveCaretEnd(cursorPosition(), TqxFieldEditFieldOccurrences::DirNone);
        ApplySelection();
    } else {
        occurrences_.Collapse(cursorPosition());
    }
}

void TqxFieldTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    occurrences_.Direction = TqxFieldEditFieldOccurrences::DirNone;
    if (occurrences_.MoveCaretEnd(cursorPosition(), TqxFieldEditFieldOccurrences::DirNone) ||
        cursorPosition() != occurrences_.Caret)
        ApplySelection();
}

void TqxFieldTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    SyncFromWidget();
}

void TqxFieldTextEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    occurrences_.FocusGained(cursorPosition());
    Render();
    if (manager_)
        manager_->SetActiveEdit(this, true);
}

void TqxFieldTextEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A menu of this editor does not take the focus away from it.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    occurrences_.FocusLost();
    Render();
    if (manager_)
        manager_->SetActiveEdit(this, false);
}

void TqxFieldTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The line edit's own menu would edit the shown text.
    QMenu menu(this);
    const bool editable = CanEditFields();
    const bool selected = occurrences_.HasSelection();
    menu.addAction(QString::fromUtf8("Taglia"), this, [this] { CutSelection(); })->setEnabled(editable && selected);
    menu.addAction(QString::fromUtf8("Copia"), this, [this] { CopySelection(); })->setEnabled(selected);
    menu.addAction(QString::fromUtf8("Incolla"), this, [this] { PasteClipboard(); })->setEnabled(editable);
    menu.addSeparator();
    menu.addAction(QString::fromUtf8("Seleziona tutto"), this, [this] { SelectEverything(); });
    menu.exec(event->globalPos());
}

void TqxFieldTextEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const TqxFieldEditFieldOccurrence *highlighted = occurrences_.Highlighted;
    if (!highlighted || highlighted == occurrences_.CaretOccurrence || !isEnabled())
        return;
    QVector<QRect> rects;
    GetOccurrenceRects(*highlighted, rects);
    QPainter painter(this);
    // Silver behind the text: darkening keeps the letters as they are.
    painter.setCompositionMode(QPainter::CompositionMode_Darken);
    for (const QRect &r : rects)
        painter.fillRect(r, kHighlightColor);
}

} // namespace kelvo::framework::ui
