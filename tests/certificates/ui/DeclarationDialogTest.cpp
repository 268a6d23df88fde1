// The declaration of independence dialog.

#include "certificates/DichiarazioneIndipendenza.h"
#include "certificates/ui/dlgDichiarazioneIndipendenza.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kelvo::certificates;
using kelvo::certificates::ui::TDichiarazioneIndipendenzaForm;

namespace {

const QString kStart = QStringLiteral("Il sottoscritto certificatore Mario Rossi, consapevole");

// Uses the same text function as the program, so comparing with it shows that the dialog passes
// the right names and case. It does not check the wording itself.
QString Expected(int tipo)
{
    return QString::fromStdString(TestoDichiarazioneIndipendenza("Mario", "Rossi", tipo));
}

} // namespace

TEST(DeclarationDialog, TheStoredCaseOpensClampedWithItsWholeText)
{
    // Cases run from 0 to 3 and a stored number outside them goes to the nearer end: 7 opens as 3
    // and -1 as 0, while 0 and 2 stay as they are.
    const struct {
        int stored, shown;
    } cases[] = {{7, 3}, {-1, 0}, {0, 0}, {2, 2}};
    for (const auto &c : cases) {
        TDichiarazioneIndipendenzaForm form;
        form.Prepare(QStringLiteral("Mario"), QStringLiteral("Rossi"), c.stored);
        EXPECT_EQ(form.GetTipologia(), c.shown) << c.stored;
        EXPECT_EQ(form.cbTipologia->currentText().toStdString(), TipologieDichiarazione()[size_t(c.shown)]);
        const QString memo = form.Memo->toPlainText();
        EXPECT_TRUE(memo.startsWith(kStart)) << c.stored;
        EXPECT_TRUE(memo.endsWith(QString::fromStdString(ClausolaDichiarazione(c.shown)))) << c.stored;
        EXPECT_EQ(memo, Expected(c.shown));
        EXPECT_TRUE(form.Memo->isReadOnly());
    }
}

TEST(DeclarationDialog, ChangingTheCaseReplacesTheWholeText)
{
    TDichiarazioneIndipendenzaForm form;
    form.Prepare(QStringLiteral("Mario"), QStringLiteral("Rossi"), 0);
    // Setting the index from code emits the same change signal as a user's choice, so the text
    // must follow without another Prepare.
    form.cbTipologia->setCurrentIndex(1);
    EXPECT_EQ(form.Memo->toPlainText(), Expected(1));
    form.cbTipologia->setCurrentIndex(3);
    EXPECT_EQ(form.Memo->toPlainText(), Expected(3));
    // Opened again for another certifier on the same case: the names change too.
    form.Prepare(QStringLiteral("Anna"), QStringLiteral("Bianchi"), 9);
    // The 9 is clamped to 3, the case already selected. Setting a combo box to its current index
    // signals nothing, so a text refreshed by that signal alone would still name Mario Rossi.
    EXPECT_EQ(form.Memo->toPlainText(), QString::fromStdString(TestoDichiarazioneIndipendenza("Anna", "Bianchi", 3)));
}

TEST(DeclarationDialog, OkGivesTheChosenCaseAndCancelGivesNothing)
{
    {
        TDichiarazioneIndipendenzaForm form;
        // Execute blocks until the dialog closes, so the clicks are queued beforehand and run once
        // its event loop starts. Tying the timer to the form cancels it if the form goes first.
        QTimer::singleShot(0, &form, [&] {
            EXPECT_TRUE(form.isVisible());
            form.cbTipologia->setCurrentIndex(2);
            form.btnOk->click();
        });
        EXPECT_TRUE(form.Execute(QStringLiteral("Mario"), QStringLiteral("Rossi"), 1));
        // 2 is the choice made while the dialog was open, not the 1 passed to Execute.
        EXPECT_EQ(form.GetTipologia(), 2);
    }
    {
        TDichiarazioneIndipendenzaForm form;
        QTimer::singleShot(0, &form, [&] { form.btnAnnulla->click(); });
        EXPECT_FALSE(form.Execute(QStringLiteral("Mario"), QStringLiteral("Rossi"), 1));
    }
}

TEST(DeclarationDialog, CaptionButtonsAndHints)
{
    TDichiarazioneIndipendenzaForm form;
    EXPECT_EQ(form.windowTitle(), "Dichiarazione di indipendenza");
    EXPECT_EQ(form.btnOk->toolTip(), "Salva le modifiche");
    EXPECT_EQ(form.btnAnnulla->toolTip(), "Annulla le modifiche");
    EXPECT_EQ(form.height(), 296);
    EXPECT_GE(form.width(), 525);
    // The longest case is not cut in the closed list.
    form.cbTipologia->setCurrentIndex(2);
    form.show();
    // Measured after show, when the layout has given the list its real width.
    EXPECT_GE(form.cbTipologia->width(), form.cbTipologia->fontMetrics().horizontalAdvance(form.cbTipologia->currentText()));
    EXPECT_EQ(form.cbTipologia->count(), 4);
}
