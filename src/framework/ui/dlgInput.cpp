#include "framework/ui/dlgInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

void SetLineEditCharCase(QLineEdit *edit, TEditCharCase charCase)
{
    QObject::disconnect(edit, &QLineEdit::textEdited, edit, nullptr);
    if (charCase == TEditCharCase::Normal) return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, charCase](const QString &text) {
        QString cased = charCase == TEditCharCase::Upper ? text.toUpper() : text.toLower();
        if (cased != text) {
            int pos = edit->cursorPosition();
            edit->setText(cased);
            edit->setCursorPosition(pos);
        }
    });
}

TInputForm::TInputForm(QWidget *parent) : TInputFormBase(parent)
{
    edValue = new QLineEdit(pnlDescrizione);
    pnlDescrizione->layout()->addWidget(edValue);
    edValue->setFocus();
}

void TInputForm::Prepare(const QString &caption, const QString &prompt, int kind, const std::vector<Variant> &values,
                         TEditCharCase charCase, int width, int maxLength)
{
    TInputFormBase::Prepare(caption, prompt, kind, values, charCase, width, maxLength);
    SetLineEditCharCase(edValue, charCase);
    if (maxLength != 0) edValue->setMaxLength(maxLength);
    if (!values.empty())
        edValue->setText(values.front().IsNullOrEmpty() ? QString() : QString::fromStdString(values.front().AsString()));
}

QString TInputForm::GetValue() { return edValue->text().trimmed(); }

} // namespace kelvo::framework::ui
