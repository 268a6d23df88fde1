#include "HTMLHintManager.h"

#include "framework/ui/HTMLLabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>

namespace kelvo::framework::ui {

THTMLHintWindow::THTMLHintWindow(QWidget *parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
    label_ = new THTMLLabel(this);
    label_->setFont(QToolTip::font());
    label_->hide();
}

QSize THTMLHintWindow::CalcHintRect(const QString &hint, int maxWidth)
{
    label_->SetCaption(hint);
    label_->SetAvailableWidth(maxWidth);
    return label_->size() + QSize(6, 2);
}

void THTMLHintWindow::ActivateHint(const QPoint &at, const QString &hint, int maxWidth)
{
    const QSize size = CalcHintRect(hint, maxWidth);
    setGeometry(QRect(at, size));
    show();
    raise();
    update();
}

void THTMLHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter, this);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    label_->setPalette(palette);
    label_->PaintTo(painter, 2, 2);
}

namespace {

QPointer<THTMLHintWindow> current;

class THintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget)
                break;
            const QString hint = widget->toolTip();
            if (hint.isEmpty()) {
                Hide();
                break;
            }
            if (!current)
                current = new THTMLHintWindow;
            const auto *help = static_cast<QHelpEvent *>(event);
            const QScreen *screen = widget->screen();
            const int maxWidth = screen ? screen->availableGeometry().width() / 2 : 400;
            QPoint at = help->globalPos() + QPoint(2, 18);
            if (screen) at = HintPosition(help->globalPos(), current->CalcHintRect(hint, maxWidth), screen->availableGeometry());
            current->ActivateHint(at, hint, maxWidth);
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            Hide();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void Hide()
    {
        if (current && current->isVisible())
            current->hide();
    }
};

} // namespace

QPoint HintPosition(const QPoint &cursor, const QSize &size, const QRect &available)
{
    QPoint at = cursor + QPoint(2, 18);
    if (at.x() + size.width() > available.right() + 1) at.setX(std::max(available.left(), available.right() + 1 - size.width()));
    // Above the cursor rather than over it: a hint under the mouse would take the hover away.
    if (at.y() + size.height() > available.bottom() + 1) at.setY(std::max(available.top(), cursor.y() - 4 - size.height()));
    return at;
}

void InstallHTMLHints(QApplication &application)
{
    static THintFilter *filter = nullptr;
    if (filter)
        return;
    filter = new THintFilter(&application);
    application.installEventFilter(filter);
}

THTMLHintWindow *CurrentHTMLHint() { return current.data(); }

} // namespace kelvo::framework::ui
