// What the retrofit checks page shows of a certificate and its elements.

#include "editor/VerificheRiqualificazione.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo;
using namespace kelvo::editor;

// A missing limit is stored as null and not as zero, which lets MostraLimite decide on the column
// by looking for a value.
TEST(VerificheRiqualificazione, TheLimitIsStoredOnlyWhenAskedForAndANumber)
{
    EXPECT_DOUBLE_EQ(LimiteRiqualificazione(85.5, true).AsFloat(), 85.5);
    EXPECT_TRUE(LimiteRiqualificazione(85.5, false).IsNull());
    // Values within a small tolerance of zero count as empty too, so 5e-7 of either sign is not a
    // limit.
    for (double vuoto : {0.0, 5e-7, -5e-7, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_TRUE(LimiteRiqualificazione(vuoto, true).IsNull()) << vuoto;
    // An empty limit alone does not show the limit column.
    std::vector<TRigaCertificatoRiq> righe(2);
    righe[0].EPiLimite = LimiteRiqualificazione(0, true);
    righe[1].EPiLimite = LimiteRiqualificazione(std::numeric_limits<double>::infinity(), true);
    EXPECT_FALSE(MostraLimite(righe));
    // One row with a real limit is enough to show the column for the whole list.
    righe[1].EPiLimite = LimiteRiqualificazione(40, true);
    EXPECT_TRUE(MostraLimite(righe));
}

// The comparison includes the limit itself: 0.28 against 0.28 passes and 0.30 fails. Without a
// limit the verdict is null, which must not be read as a failure.
TEST(VerificheRiqualificazione, AnElementIsCheckedOnlyAgainstALimitAboveZero)
{
    const TRigaElementoRiq uguale = ElementoRiqualificazione("Parete", 0.28, 0.28);
    EXPECT_TRUE(uguale.Verifica.AsBoolean());
    EXPECT_DOUBLE_EQ(uguale.ULim.AsFloat(), 0.28);
    EXPECT_FALSE(ElementoRiqualificazione("Parete", 0.30, 0.28).Verifica.AsBoolean());
    const TRigaElementoRiq senza = ElementoRiqualificazione("Finestra", 1.4, 0);
    EXPECT_TRUE(senza.ULim.IsNull());
    EXPECT_TRUE(senza.Verifica.IsNull());
    EXPECT_EQ(senza.Struttura, "Finestra");
}

// Unlike TestoVerifiche, this adds no <ul>, and a break at the end of the text leaves no trailing
// <BR>.
TEST(VerificheRiqualificazione, TheMessagesShowOneLineEach)
{
    EXPECT_EQ(TestoVerificheRiq("  \r\n "), kNessunaVerificaRichiesta);
    EXPECT_EQ(TestoVerificheRiq(""), kNessunaVerificaRichiesta);
    EXPECT_EQ(TestoVerificheRiq("uno\r\ndue\r\ntre"), "uno<BR>due<BR>tre");
    EXPECT_EQ(TestoVerificheRiq("uno\ndue\rtre\r\n"), "uno<BR>due<BR>tre");
}
