#include "archives/ui/qxLookupCurrencyEdit.h"
#include "framework/KelvoUtils.h"
#include "framework/ui/qxEdit.h"

#include <QLineEdit>
#include <QLocale>
#include <QValidator>

namespace kelvo::archives::ui {

namespace {

class TValidator : public QValidator {
public:
    TValidator(const TCurrencyFormat &format, QObject *parent) : QValidator(parent), format_(format) {}
    State validate(QString &input, int &pos) const override
    {
        // "." and "," typed become the decimal separator.
        QString t = input;
        for (QChar &c : t)
            if (c == '.' || c == ',')
                c = QChar(TranslateCurrencyKey(char(c.unicode()), format_));
        if (!AcceptCurrencyText(t.toStdString(), format_)) return Invalid;
        input = t;
        (void)pos;
        return Acceptable;
    }

private:
    const TCurrencyFormat &format_;
};

} // namespace

TqxLookupCurrencyEdit::TqxLookupCurrencyEdit(QWidget *parent) : QComboBox(parent)
{
    // The program's separators, as every other number of the windows.
    format_.DecimalSeparator = framework::KelvoFormatSettings().DecimalSeparator;
    format_.ThousandSeparator = framework::KelvoFormatSettings().ThousandSeparator;
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setValidator(new TValidator(format_, this));
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QVariant v = itemData(index);
        if (v.isValid()) SetValue(v.toDouble());
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (showing_) return;
        SetValue(EditValue());
    });
}

void TqxLookupCurrencyEdit::SetList(const std::vector<std::pair<QString, double>> &rows)
{
    const Variant v = EditValue();
    showing_ = true;
    clear();
    for (const auto &[text, value] : rows) addItem(text + QStringLiteral(" (") + QString::fromStdString(framework::ShortestNumberText(value)) + ")", value);
    showing_ = false;
    ShowValue(v);
}

Variant TqxLookupCurrencyEdit::EditValue() const { return CurrencyTextToValue(currentText().toStdString(), format_); }

double TqxLookupCurrencyEdit::Value() const { return EditValue().AsFloat(); }

void TqxLookupCurrencyEdit::SetValue(const Variant &value)
{
    ShowValue(CurrencyBoundedValue(value, format_));
    emit ValueChanged();
}

void TqxLookupCurrencyEdit::ShowValue(const Variant &value)
{
    showing_ = true;
    setCurrentIndex(-1);
    setEditText(value.IsNullOrEmpty()
                    ? QString()
                    : framework::ui::FormatFixed(value.AsFloat(), format_.DecimalPlaces));
    showing_ = false;
}

} // namespace kelvo::archives::ui
