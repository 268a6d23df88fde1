/*
 * Shows two progress bars in a frameless window of fixed size while a calculation keeps the thread
 * busy. The constructor registers the window as the current instance and the destructor withdraws
 * it. In between, Mostra puts it on the screen, and Globale and Preparazione move the upper and
 * the lower bar.
 */
#include "apps/estalon/ui/ProgressBar.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace kelvo::estalon::ui {

namespace {
TfrmProgressBar *gInstance = nullptr;
}

TfrmProgressBar::TfrmProgressBar() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(594, 85);
    auto *layout = new QGridLayout(this);
    QFont grassetto("Tahoma", 8);
    grassetto.setBold(true);
    auto barra = [&](int riga) {
        auto *zero = new QLabel("[0%]", this);
        auto *cento = new QLabel("[100%]", this);
        zero->setFont(grassetto);
        cento->setFont(grassetto);
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        layout->addWidget(zero, riga, 0);
        layout->addWidget(bar, riga, 1);
        layout->addWidget(cento, riga, 2);
        return bar;
    };
    ProgressBarGlobal = barra(0);
    ProgressBar = barra(1);
    gInstance = this;
}

TfrmProgressBar::~TfrmProgressBar()
{
    // A window created later may have taken the place; only the registered one clears it.
    if (gInstance == this) gInstance = nullptr;
}

TfrmProgressBar *TfrmProgressBar::Instance() { return gInstance; }

void TfrmProgressBar::Mostra()
{
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // Lets the pending show and paint events through but holds back user input, as no event loop
    // runs here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void TfrmProgressBar::Preparazione(int valore)
{
    ProgressBar->setValue(valore);
    ProgressBar->repaint();
}

void TfrmProgressBar::Globale(int valore)
{
    ProgressBarGlobal->setRange(0, 100);
    ProgressBarGlobal->setValue(valore);
    ProgressBarGlobal->repaint();
}

} // namespace kelvo::estalon::ui
