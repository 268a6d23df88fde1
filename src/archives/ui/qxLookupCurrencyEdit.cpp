#include "archives/ui/qxLookupCurrencyEdit.h"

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
    const QLocale l;
    format_.DecimalSeparator = char(l.decimalPoint().at(0).unicode());
    format_.ThousandSeparator = char(l.groupSeparator().isEmpty() ? ' ' : l.groupSeparator().at(0).unicode());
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
    for (const auto &[text, value] : rows) addItem(text + QStringLiteral(" (") + QLocale().toString(value) + ")", value);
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
                    : QLocale().toString(value.AsFloat(), 'f', format_.DecimalPlaces).remove(QLocale().groupSeparator()));
    showing_ = false;
}

} // namespace kelvo::archives::ui
