#pragma once
// The input dialog of one line of text.

#include "framework/ui/dlgInputBase.h"

class QLineEdit;

namespace kelvo::framework::ui {

class TInputForm : public TInputFormBase {
    Q_OBJECT
public:
    explicit TInputForm(QWidget *parent = nullptr);
    QLineEdit *edValue;
    using TInputFormBase::Prepare;
    void Prepare(const QString &caption, const QString &prompt, int kind, const std::vector<Variant> &values,
                 TEditCharCase charCase, int width, int maxLength) override;
    // The text without leading and trailing blanks.
    QString GetValue() override;
};

// Applies the character case to what is typed into a line edit.
void SetLineEditCharCase(QLineEdit *edit, TEditCharCase charCase);

} // namespace kelvo::framework::ui
