// The progress window the calculation runs behind.

#include "apps/estalon/ui/ProgressBar.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

using kelvo::estalon::ui::TfrmProgressBar;

namespace {

TEST(FinestraAvanzamento, FramelessWithTwoBarsThatFollowTheSteps)
{
    QPointer<TfrmProgressBar> finestra = new TfrmProgressBar;
    EXPECT_EQ(TfrmProgressBar::Instance(), finestra.data());
    finestra->Mostra();
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->size(), QSize(594, 85));
    EXPECT_TRUE(finestra->windowFlags() & Qt::FramelessWindowHint);
    QStringList etichette;
    for (const QLabel *l : finestra->findChildren<QLabel *>()) {
        etichette << l->text();
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(l->font().pointSize(), 8);
    }
    etichette.sort();
    EXPECT_EQ(etichette, (QStringList{"[0%]", "[0%]", "[100%]", "[100%]"}));
    // The bar of the preparation is the lower one.
    EXPECT_LT(finestra->ProgressBarGlobal->geometry().top(), finestra->ProgressBar->geometry().top());
    for (int v : {0, 2, 10}) {
        finestra->Preparazione(v);
        EXPECT_EQ(finestra->ProgressBar->value(), v);
    }
    finestra->Globale(88);
    EXPECT_EQ(finestra->ProgressBarGlobal->value(), 88);
    EXPECT_EQ(finestra->ProgressBarGlobal->maximum(), 100);
    // Closing frees the window and clears the reference.
    finestra->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
    EXPECT_EQ(TfrmProgressBar::Instance(), nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
