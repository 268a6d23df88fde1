#include "wordprocessor/ui/WordProcessorForm.h"

#include <QBuffer>
#include <QEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include "lib/db/DataSet.h"
#include "wordprocessor/ui/TEUtils.h"

namespace kelvo::wp {

TWordProcessorForm::TWordProcessorForm(QWidget *owner) : QWidget(owner)
{
    editor_ = new TTESpellEditControlEx(this);
    editor_->setObjectName("Editor");
    editor_->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    editor_->installEventFilter(this);
    connect(editor_, &TCustomTESpellEditControl::modifiedChanged, this, [this] {
        if (editor_->Modified() && OnChange) OnChange();
    });
}

TWordProcessorForm::~TWordProcessorForm()
{
    editor_->removeEventFilter(this);
    disconnect(editor_, nullptr, this, nullptr);
}

void TWordProcessorForm::InitEditor()
{
    editor_->OpenTerWindow();
}

ter::HTerWnd TWordProcessorForm::GetEditorHandle() const
{
    return editor_->TerWindow();
}

bool TWordProcessorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::FocusIn && OnEnter)
            OnEnter();
        else if (event->type() == QEvent::FocusOut && OnExit)
            OnExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TWordProcessorForm::LoadBytes(const std::string &bytes)
{
    InitEditor();
    std::string text = bytes;
    size_t first = text.find_first_not_of(" \t\r\n");
    const bool rtf = first != std::string::npos && text.compare(first, 5, "{\\rtf") == 0;
    if (!rtf && Qt::mightBeRichText(QString::fromStdString(text))) {
        // HTML of an earlier build: its text, paragraph by paragraph.
        QTextDocument html;
        html.setHtml(QString::fromStdString(text));
        text = html.toPlainText().replace(QChar::ParagraphSeparator, '\n').toStdString();
    }
    auto load = [this](const std::string &b) {
        QBuffer buffer;
        // The control reads nothing from an empty stream: an empty text is one empty paragraph.
        buffer.setData(b.empty() ? QByteArray("\n") : QByteArray::fromStdString(b));
        editor_->BeginInternalChange();
        const bool ok = editor_->LoadFromStream(buffer);
        editor_->EndInternalChange();
        return ok;
    };
    // An RTF memo the reader refuses is shown as the text it stores rather
    // than as an empty page (a leading NUL makes the control take it as text).
    if (!load(text)) load(std::string(1, '\0') + bytes);
    editor_->ResetModified(false);
}

void TWordProcessorForm::LoadFromField(const db::TField &field)
{
    const Variant v = field.Value();
    LoadBytes(v.IsNullOrEmpty() ? std::string() : v.AsString());
}

void TWordProcessorForm::SaveToField(db::TField &field)
{
    const db::TDataSetState state = field.DataSet().State();
    if (state != db::dsEdit && state != db::dsInsert && state != db::dsSetKey) return;
    InitEditor();
    field.SetValue(Variant(ter::ReadTerBuffer(GetEditorHandle())));
}

bool TWordProcessorForm::LoadFromStream(QIODevice &stream)
{
    if (!stream.isOpen()) stream.open(QIODevice::ReadOnly);
    stream.seek(0);
    LoadBytes(stream.readAll().toStdString());
    return true;
}

QString TWordProcessorForm::PlainText() const
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w) return {};
    int size = 0;
    ter::TerSetOutputFormat(w, ter::SAVE_TEXT);
    std::string text = ter::GetTerBuffer(w, size);
    ter::TerSetOutputFormat(w, ter::SAVE_RTF);
    QString plain = QString::fromStdString(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\n', QStringLiteral("\r\n"));
    return plain;
}

bool TWordProcessorForm::IsModified() const
{
    return GetEditorHandle() && editor_->Modified();
}

void TWordProcessorForm::SetReadOnly(bool readOnly)
{
    editor_->SetReadOnly(readOnly);
}

bool TWordProcessorForm::IsReadOnly() const
{
    return editor_->ReadOnly();
}

void TWordProcessorForm::ClearText()
{
    LoadBytes(std::string());
}

} // namespace kelvo::wp
