// The archive print dialog as a user goes through it.

#include "framework/PrintBase.h"
#include "reports/ui/dlgInputPrintArchiveBase.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using kelvo::reports::ui::TInputPrintArchiveBase;

namespace {

// A click on the button's circle, as a user aims.
void Click(QRadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

// Runs the action once the modal dialog shows.
void WhenShown(const std::function<void(TInputPrintArchiveBase &)> &action)
{
    QTimer::singleShot(0, [action] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TInputPrintArchiveBase *>(w); d && d->isVisible()) {
                action(*d);
                return;
            }
        ADD_FAILURE() << "the dialog did not show";
    });
}

} // namespace

TEST(InputPrintArchive, ASelectedItemCanBePrintedAsIndexOrWholeArchive)
{
    TInputPrintArchiveBase dialog;
    WhenShown([](TInputPrintArchiveBase &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Stampa archivio strutture"));
        EXPECT_EQ(d.edSelElem->text(), QStringLiteral("Muro A"));
        EXPECT_FALSE(d.edSelElem->isEnabled());
        EXPECT_TRUE(d.rgIntervalloStampa->isEnabled());
        EXPECT_TRUE(d.rbSelezioneCorrente->isChecked());
        EXPECT_TRUE(d.rbCompleta->isChecked());
        Click(d.rbIndice);
        Click(d.rbTuttoArchivio);
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(dialog.Execute(QStringLiteral(" Archivio Strutture "), QStringLiteral("Muro A"), true, false));
    EXPECT_TRUE(dialog.GetWholeArchive());
    EXPECT_FALSE(dialog.GetPrintTypeFlag());
}

TEST(InputPrintArchive, TheRootFixesTheRangeAndAnArchiveWithoutSheetsPrintsItsIndex)
{
    TInputPrintArchiveBase dialog;
    WhenShown([](TInputPrintArchiveBase &d) {
        EXPECT_EQ(d.edSelElem->text(), QStringLiteral("Tutto l'archivio"));
        EXPECT_FALSE(d.rgIntervalloStampa->isEnabled());
        EXPECT_FALSE(d.rgTipoStampa->isEnabled());
        QTest::keyClick(&d, Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.Execute(QStringLiteral("Archivio combustibili"), QStringLiteral("Combustibili"), false, true));
    EXPECT_TRUE(dialog.GetWholeArchive());
    EXPECT_FALSE(dialog.GetPrintTypeFlag());
}

TEST(InputPrintArchive, CancelPrintsNothingAndTheRegisteredDialogAnswersTheChoice)
{
    TInputPrintArchiveBase dialog;
    WhenShown([](TInputPrintArchiveBase &d) { QTest::mouseClick(d.btnAnnulla, Qt::LeftButton); });
    EXPECT_FALSE(dialog.Execute(QStringLiteral("Archivio finestre"), QStringLiteral("Finestra"), true, false));

    kelvo::reports::ui::RegisterReportDialogs();
    kelvo::framework::TArchivePrintChoice choice;
    choice.WindowCaption = "Archivio finestre";
    choice.NodeText = "Finestra 120x150";
    WhenShown([](TInputPrintArchiveBase &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Stampa archivio finestre"));
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(kelvo::framework::GetArchivePrintDialog()(choice));
    EXPECT_FALSE(choice.WholeArchive);
    EXPECT_TRUE(choice.DetailMode);
    kelvo::framework::SetArchivePrintDialog(nullptr);
}
