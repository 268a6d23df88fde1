#include "framework/ui/frmZoom.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

namespace {

// Shows "150%" and reads a typed text with or without its one trailing "%".
class TPercentSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QSpinBox::textFromValue(value) + "%"; }
    int valueFromText(const QString &text) const override { return QSpinBox::valueFromText(Stripped(text)); }
    QValidator::State validate(QString &input, int &pos) const override
    {
        QString number = Stripped(input);
        return QSpinBox::validate(number, pos);
    }

private:
    static QString Stripped(const QString &text) { return text.endsWith('%') ? text.chopped(1) : text; }
};

} // namespace

TZoomForm::TZoomForm(QWidget *owner) : QDialog(owner)
{
    setWindowTitle("Zoom");
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    rb200 = new QRadioButton("&200%", box);
    rb100 = new QRadioButton("&100%", box);
    rb75 = new QRadioButton("&75%", box);
    rbOnePage = new QRadioButton("&Pagina intera", box);
    rbTwoPages = new QRadioButton("&Due pagine", box);
    rbPageWidth = new QRadioButton("&Larghezza pagina", box);
    grid->addWidget(rb200, 0, 0);
    grid->addWidget(rb100, 1, 0);
    grid->addWidget(rb75, 2, 0);
    grid->addWidget(rbOnePage, 0, 1);
    grid->addWidget(rbTwoPages, 1, 1);
    grid->addWidget(rbPageWidth, 2, 1);
    layout->addWidget(box);

    options_ = new QButtonGroup(this);
    for (QRadioButton *b : {rb200, rb100, rb75, rbOnePage, rbTwoPages, rbPageWidth})
        options_->addButton(b);
    connect(rb200, &QRadioButton::clicked, this, [this] { PercentClicked(200); });
    connect(rb100, &QRadioButton::clicked, this, [this] { PercentClicked(100); });
    connect(rb75, &QRadioButton::clicked, this, [this] { PercentClicked(75); });
    for (QRadioButton *b : {rbOnePage, rbTwoPages, rbPageWidth})
        connect(b, &QRadioButton::clicked, this, [this] { PageClicked(); });

    auto *row = new QHBoxLayout;
    auto *label = new QLabel("P&ercentuale:", this);
    edZoom = new TPercentSpinBox(this);
    edZoom->setRange(10, 500);
    edZoom->setKeyboardTracking(true);
    edZoom->setAlignment(Qt::AlignRight);
    label->setBuddy(edZoom);
    row->addWidget(label);
    row->addWidget(edZoom, 1);
    layout->addLayout(row);
    edZoom->installEventFilter(this);
    edZoom->findChild<QLineEdit *>()->installEventFilter(this);
    connect(edZoom, &QSpinBox::valueChanged, this, &TZoomForm::ValueChanged);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setFixedSize(sizeHint());
}

bool TZoomForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        EnterEdit();
    return QDialog::eventFilter(watched, event);
}

void TZoomForm::Prepare(int Mode, int Percent)
{
    switch (Mode) {
    case 1:
        rbOnePage->click();
        break;
    case 2:
        rbTwoPages->click();
        break;
    case 3:
        rbPageWidth->click();
        break;
    default:
        edZoom->setValue(Percent);
        ValueChanged(edZoom->value());
        break;
    }
}

bool TZoomForm::Execute(int Mode, int Percent)
{
    Prepare(Mode, Percent);
    return exec() == QDialog::Accepted;
}

int TZoomForm::GetZoomMode() const
{
    if (rbOnePage->isChecked()) return 1;
    if (rbTwoPages->isChecked()) return 2;
    if (rbPageWidth->isChecked()) return 3;
    return 0;
}

int TZoomForm::GetZoomPercent() const { return edZoom->value(); }

void TZoomForm::Check(QRadioButton *button)
{
    // An exclusive group cannot be left without a choice otherwise.
    options_->setExclusive(false);
    for (QAbstractButton *b : options_->buttons())
        b->setChecked(b == button);
    options_->setExclusive(true);
}

void TZoomForm::EnterEdit()
{
    if (updating_) return;
    updating_ = true;
    if (GetZoomMode() != 0) Check(nullptr);
    if (edZoom->cleanText().isEmpty()) {
        edZoom->setValue(100);
        // Already 100 before it was emptied: the value alone changes no text.
        if (edZoom->cleanText().isEmpty())
            edZoom->findChild<QLineEdit *>()->setText("100%");
    }
    updating_ = false;
    ValueChanged(edZoom->value());
}

void TZoomForm::ValueChanged(int value)
{
    if (updating_) return;
    updating_ = true;
    Check(value == 200 ? rb200 : value == 100 ? rb100 : value == 75 ? rb75 : nullptr);
    updating_ = false;
}

void TZoomForm::PercentClicked(int value)
{
    if (updating_) return;
    updating_ = true;
    edZoom->setValue(value);
    updating_ = false;
}

void TZoomForm::PageClicked()
{
    if (updating_) return;
    updating_ = true;
    edZoom->clear();
    updating_ = false;
}

} // namespace kelvo::framework::ui
