#include "framework/ui/NumberEdit.h"

#include "lib/formula/QXEval.h"

#include <QHBoxLayout>
#include <QStyle>

namespace kelvo::framework::ui {

namespace {

QString LimitText(const Variant &v)
{
    return v.IsNullOrEmpty() ? QString() : QString::fromStdString(formula::FloatToLocaleStr(v.AsFloat()));
}

} // namespace

QString NumberStatusText(formula::TNumber &Number)
{
    auto *f = dynamic_cast<formula::TFormula *>(&Number);
    if (!f || f->IsManual()) return {};
    const QString caption = QString::fromStdString(Number.Caption());
    switch (f->Status()) {
    case 0:
        return {};
    case 1:
    case 2:
        return QString("%1: campo di validità [%2 - %3]")
            .arg(caption, LimitText(Number.Minimum()), LimitText(Number.Maximum()));
    default:
        return caption + ": non calcolabile";
    }
}

TNumberEditRow::TNumberEditRow(TqxCurrencyEdit *Edit, QLabel *Caption, QLabel *Unit, QWidget *Row)
    : edit_(Edit), caption_(Caption), unit_(Unit), row_(Row)
{
    Assert(Edit != nullptr, "NumberEdit", "Edit <> nil");
    SetEditControl(Edit);
}

std::unique_ptr<TNumberEditRow> TNumberEditRow::CreateRow(QWidget *Parent)
{
    auto *row = new QWidget(Parent);
    row->hide();
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(row);
    caption->setFixedWidth(100);
    auto *edit = new TqxCurrencyEdit(row);
    auto *unit = new QLabel(row);
    layout->addWidget(caption);
    layout->addWidget(edit, 1);
    layout->addWidget(unit);
    auto binding = std::make_unique<TNumberEditRow>(edit, caption, unit, row);
    binding->ownsRow_ = true;
    return binding;
}

TNumberEditRow::~TNumberEditRow()
{
    // The control may outlive the binding; it must not call into it.
    if (edit_) edit_->OnChange = nullptr;
    SetEditControl(nullptr);
    if (ownsRow_ && row_) delete row_.data();
}

void TNumberEditRow::UpdateEdit()
{
    if (!edit_) return;
    // A computed formula is shown, never typed.
    const bool typed = Number() && Number()->IsManual();
    edit_->setReadOnly(!typed);
    edit_->SetUseNullString(!typed);
    edit_->SetNullString(typed ? QString() : QStringLiteral("---"));
    formula::TNumberEdit::UpdateEdit();
    ShowStatus();
}

void TNumberEditRow::SetCaption(const std::string &V)
{
    if (caption_) caption_->setText(QString::fromStdString(V));
}

void TNumberEditRow::SetEditValue(const Variant &V)
{
    formula::TNumberEdit::SetEditValue(V);
    ShowStatus();
}

void TNumberEditRow::SetUnit(const std::string &V)
{
    if (unit_) unit_->setText(QString::fromStdString(V));
}

void TNumberEditRow::SetVisible(bool V)
{
    if (row_) row_->setVisible(V);
    else if (edit_) edit_->setVisible(V);
}

void TNumberEditRow::SetMaximum(const Variant &V)
{
    if (!edit_) return;
    if (V.IsNullOrEmpty()) edit_->ClearMaxValue();
    else edit_->SetMaxValue(V.AsFloat());
}

void TNumberEditRow::SetMinimum(const Variant &V)
{
    if (!edit_) return;
    if (V.IsNullOrEmpty()) edit_->ClearMinValue();
    else edit_->SetMinValue(V.AsFloat());
}

void TNumberEditRow::SetDecimals(int N)
{
    if (!edit_) return;
    edit_->SetDecimalPlaces(N);
    edit_->SetDisplayFormat(",0." + QString(std::max(N, 0), '0'));
}

void TNumberEditRow::ShowStatus()
{
    if (!edit_ || !Number()) return;
    const QString status = NumberStatusText(*Number());
    edit_->setToolTip(status);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, status.isEmpty() ? edit_->style()->standardPalette().color(QPalette::Text)
                                                      : QColor(Qt::red));
    edit_->setPalette(palette);
}

} // namespace kelvo::framework::ui
