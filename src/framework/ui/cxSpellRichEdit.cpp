#include "cxSpellRichEdit.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

#include "lib/rtf/Reader.h"
#include "lib/rtf/Writer.h"
#include "lib/ter/TerWindow.h"

namespace kelvo::wp {

namespace {

constexpr int kRichSpellMarkProperty = QTextFormat::UserProperty + 0x5A1;

bool StartsAsRtf(const std::string &s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    return first != std::string::npos && s.compare(first, 5, "{\\rtf") == 0;
}

} // namespace

// ----------------------- the marks -----------------------

TTESpellHighlighter::TTESpellHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

TTESpellHighlighter::~TTESpellHighlighter()
{
    // Taking the marks away changes no text: the edit's text-changed
    // notification must not fire (its listeners may be gone already).
    const QSignalBlocker quiet(document());
    SetSpell(nullptr);
    setDocument(nullptr);
}

void TTESpellHighlighter::Refresh()
{
    // New marks are no edit of the text: whoever follows the edit's changes
    // (a record put into edit, a dialog's "modified" state) hears nothing.
    const QSignalBlocker quiet(document());
    rehighlight();
}

ISpellChecker *TTESpellHighlighter::Spell() const { return spell_ && ISpellChecker::IsAlive(spell_) ? spell_ : nullptr; }

void TTESpellHighlighter::SetSpell(ISpellChecker *spell)
{
    if (spell == spell_)
        return;
    if (Spell() && listener_)
        spell_->RemoveConfigurationListener(listener_);
    listener_ = 0;
    spell_ = spell;
    if (spell_)
        // Options, ignore list or user dictionary changed: every word is judged again.
        listener_ = spell_->AddConfigurationListener([this] { Refresh(); });
    if (document())
        Refresh();
}

void TTESpellHighlighter::highlightBlock(const QString &text)
{
    ISpellChecker *spell = Spell();
    if (!spell || !spell->LiveSpelling())
        return;
    const std::u16string line = text.toStdU16String();
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark.setUnderlineColor(Qt::red);
    mark.setProperty(kRichSpellMarkProperty, true);
    for (const TTEWord &parsed : ParseWords(line)) {
        const TTEWord w = JudgedWord(*spell, line, parsed);
        if (!spell->IsWordCorrect(ToUtf8(line.substr(size_t(w.start), size_t(w.length)))))
            setFormat(w.start, w.length, mark);
    }
}

bool TTESpellHighlighter::IsMarked(const QTextBlock &block, int column)
{
    if (!block.layout())
        return false;
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length && r.format.boolProperty(kRichSpellMarkProperty))
            return true;
    return false;
}

// ----------------------- the edit -----------------------

TcxSpellRichEdit::TcxSpellRichEdit(QWidget *parent) : framework::ui::TqxRichEdit(parent)
{
    highlighter_ = std::make_unique<TTESpellHighlighter>(document());
    AttachApplicationSpell();
}

TcxSpellRichEdit::~TcxSpellRichEdit() { highlighter_.reset(); }

void TcxSpellRichEdit::SetSpell(ISpellChecker *spell)
{
    ownSpell_ = spell != nullptr;
    highlighter_->SetSpell(spell);
}

void TcxSpellRichEdit::AttachApplicationSpell()
{
    // An edit made before the checker waits for it: it is taken when the edit is shown.
    if (!ownSpell_ && !highlighter_->Spell())
        highlighter_->SetSpell(TLiveSpell::Application());
}

void TcxSpellRichEdit::showEvent(QShowEvent *event)
{
    AttachApplicationSpell();
    framework::ui::TqxRichEdit::showEvent(event);
}

void TcxSpellRichEdit::focusInEvent(QFocusEvent *event)
{
    framework::ui::TqxRichEdit::focusInEvent(event);
    viewport()->update();
}

std::string TcxSpellRichEdit::RtfValue() const
{
    if (document()->isEmpty())
        return {};
    ter::TTerWindow w(0);
    w.doc.setHtml(document()->toHtml());
    return rtf::WriteRtf(w.Save());
}

void TcxSpellRichEdit::SetRtfValue(const std::string &stored)
{
    const QString text = QString::fromStdString(stored);
    if (StartsAsRtf(stored)) {
        try {
            const rtf::Document d = rtf::ReadRtf(stored);
            ter::TTerWindow w(0);
            w.Load(d);
            setHtml(w.doc.toHtml());
            return;
        } catch (const rtf::RtfError &) {
            // Shown as the text it stores rather than lost.
        }
        setPlainText(text);
    } else if (Qt::mightBeRichText(text)) {
        setHtml(text);
    } else {
        setPlainText(text);
    }
}

void TcxSpellRichEdit::SetMemoMode(bool value)
{
    memoMode_ = value;
    setAcceptRichText(!value);
    Properties().PlainText = value;
}

std::string TcxSpellRichEdit::StoredValue() const
{
    return memoMode_ ? toPlainText().toStdString() : RtfValue();
}

void TcxSpellRichEdit::SetStoredValue(const std::string &stored)
{
    if (memoMode_)
        setPlainText(QString::fromStdString(stored));
    else
        SetRtfValue(stored);
}

// ----------------------- the data-aware edit -----------------------

TcxDBSpellRichEdit::TcxDBSpellRichEdit(QWidget *parent) : TcxSpellRichEdit(parent)
{
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (binding_ && !loading_)
            binding_->UserChanged();
    });
}

TcxDBSpellRichEdit::~TcxDBSpellRichEdit() { binding_.reset(); }

void TcxDBSpellRichEdit::SetDataBinding(db::TDataSource &source, const std::string &fieldName)
{
    binding_.reset();
    binding_ = std::make_unique<framework::ui::TFieldBinding>(
        source, this, fieldName,
        [this] {
            const std::string stored = StoredValue();
            return stored.empty() ? Variant() : Variant(stored);
        },
        [this](const Variant &v) {
            loading_ = true;
            SetStoredValue(v.IsNullOrEmpty() ? std::string() : v.AsString());
            loading_ = false;
        });
    binding_->Read();
}

void TcxDBSpellRichEdit::BeforeSpellChange()
{
    if (binding_)
        binding_->UserChanged();
    document()->setModified(true);
}

} // namespace kelvo::wp
