#include "framework/ui/WaitForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace kelvo::framework::ui {

namespace {

constexpr int kAnimSize = 32;
constexpr int kFrames = 3;
constexpr int kHoldMs = 500;

// Three frames: a ring of dots whose bright dot moves on.
QPixmap AnimationFrame(int frame, const QColor &colour)
{
    QPixmap pixmap(kAnimSize, kAnimSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kFrames; ++i) {
        QColor c = colour;
        c.setAlpha(i == frame ? 255 : 70);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(6 + i * 10, 16), 4, 4);
    }
    return pixmap;
}

QPixmap DonePicture()
{
    QPixmap pixmap(kAnimSize, kAnimSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2e, 0x8b, 0x3a), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 23), QPointF(25, 9)}));
    return pixmap;
}

QFrame *Panel(QWidget *parent, int height)
{
    auto *panel = new QFrame(parent);
    panel->setFixedHeight(height);
    auto *line = new QFrame(panel);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(0, 0, 4000, 2);
    return panel;
}

} // namespace

TWaitForm::TWaitForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    QFont f("Tahoma");
    f.setPixelSize(11);
    setFont(f);
    setCursor(Qt::WaitCursor);
    animation_ = new QLabel(this);
    animation_->setFixedSize(kAnimSize, kAnimSize);
    progressPanel_ = Panel(this, 52);
    progressLabel_ = new QLabel(progressPanel_);
    progressLabel_->move(20, 9);
    progressBar_ = new QProgressBar(progressPanel_);
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setGeometry(20, 25, 380, 18);
    cancelPanel_ = Panel(this, 41);
    cancelButton_ = new QPushButton(QString::fromUtf8("Annulla"), cancelPanel_);
    cancelButton_->setFixedSize(75, 23);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { Cancel(); });
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &TWaitForm::Tick);
}

TWaitForm::~TWaitForm() = default;

void TWaitForm::Install()
{
    SetWaitFormFactory([] { return std::make_unique<TWaitForm>(); });
    WaitMessageHooks hooks;
    hooks.ProcessMessages = [] { QApplication::processEvents(QEventLoop::AllEvents, 10); };
    hooks.Terminated = [] { return QCoreApplication::closingDown(); };
    SetWaitMessageHooks(hooks);
}

void TWaitForm::Shown()
{
    setWindowTitle(QString::fromStdString(Caption()));
    for (QLabel *l : labels_) delete l;
    for (QLabel *l : marks_) delete l;
    labels_.clear();
    marks_.clear();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    lineHeight_ = QFontMetrics(font()).height();
    const int n = int(Steps().size());
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const QString text = QString::fromStdString(Steps()[size_t(i)]);
        auto *label = new QLabel(text, this);
        label->move(20, (lineHeight_ + 20) * i + 20);
        widest = std::max(widest, boldMetrics.horizontalAdvance(text));
        labels_.push_back(label);
        auto *mark = new QLabel(this);
        mark->setPixmap(DonePicture());
        mark->setFixedSize(kAnimSize, kAnimSize);
        mark->hide();
        marks_.push_back(mark);
    }
    const int width = std::max(MinWidth(), widest + kAnimSize + 72);
    int height = n * (lineHeight_ + 20) + 20;
    progressPanel_->setVisible(ProgressPanelVisible());
    progressBar_->setVisible(ProgressBarVisible());
    progressBar_->setValue(0);
    progressLabel_->clear();
    if (ProgressPanelVisible()) {
        progressPanel_->setFixedHeight(ProgressBarVisible() ? 52 : 31);
        progressPanel_->setGeometry(0, height, width, progressPanel_->height());
        progressBar_->resize(width - 40, 18);
        progressLabel_->resize(width - 40, lineHeight_);
        height += progressPanel_->height();
    }
    cancelPanel_->setVisible(CancelButtonVisible());
    if (CancelButtonVisible()) {
        cancelPanel_->setGeometry(0, height, width, 41);
        cancelButton_->move(width - 75 - 10, 9);
        height += 41;
    }
    setFixedSize(width, height);
    for (size_t i = 0; i < marks_.size(); ++i)
        marks_[i]->move(width - (kAnimSize + 20), labels_[i]->y() - (kAnimSize - lineHeight_) / 2);
    cancelButton_->setEnabled(true);
    frame_ = 0;
    sinceStep_.start();

    // Every other window waits with us.
    previousActive_ = QApplication::activeWindow();
    disabled_.clear();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            disabled_.emplace_back(w);
        }
    if (!WaitFormsHidden()) {
        show();
        raise();
        activateWindow();
    }
    timer_.start();
    Tick();
}

void TWaitForm::StepsChanged()
{
    const int current = CurrentStep();
    QFont regular = font();
    QFont bold = font();
    bold.setBold(true);
    const QColor active = palette().color(QPalette::Highlight);
    for (int i = 0; i < int(labels_.size()); ++i) {
        QLabel *label = labels_[size_t(i)];
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, i <= current ? active : palette().color(QPalette::WindowText));
        label->setPalette(pal);
        label->setFont(i == current ? bold : regular);
        label->adjustSize();
        marks_[size_t(i)]->setVisible(i < current);
    }
    if (current >= 0 && current < int(labels_.size())) {
        animation_->move(width() - kAnimSize - 20, labels_[size_t(current)]->y() - (kAnimSize - lineHeight_) / 2);
        animation_->show();
    } else {
        animation_->hide();
    }
    sinceStep_.restart();
}

void TWaitForm::ProgressChanged()
{
    progressLabel_->setText(QString::fromStdString(ProgressText()));
    progressBar_->setValue(Progress());
    cancelButton_->setEnabled(CancelEnabled());
}

void TWaitForm::HoldFinalState()
{
    timer_.stop();
    // The last state stays on screen a moment.
    while (sinceStep_.elapsed() < kHoldMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TWaitForm::Hidden()
{
    timer_.stop();
    hide();
    for (const QPointer<QWidget> &w : disabled_)
        if (w)
            w->setEnabled(true);
    disabled_.clear();
    if (previousActive_)
        previousActive_->activateWindow();
}

void TWaitForm::closeEvent(QCloseEvent *event) { event->ignore(); }

void TWaitForm::keyPressEvent(QKeyEvent *event)
{
    // Escape would close the dialog behind the job's back.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TWaitForm::Tick()
{
    animation_->setPixmap(AnimationFrame(frame_, palette().color(QPalette::Highlight)));
    frame_ = (frame_ + 1) % kFrames;
}

} // namespace kelvo::framework::ui
