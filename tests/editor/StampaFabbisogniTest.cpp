// The energy-needs report: the buildings, units and zones of the calculated
// engine with their annual needs, a building with ID 0 left out, months that
// are not numbers skipped.

#include "EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "editor/StampaFabbisogni.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "lib/util/Exceptions.h"

#include <cmath>
#include <limits>

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

class Fabbisogni : public EdificioProva {};

TEST_F(Fabbisogni, WithoutACalculationTheReportIsRefused)
{
    try {
        CaricaFabbisogni(*doc);
        FAIL() << "no engine, no report";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), kCalcoloNonEffettuato);
    }
}

TEST_F(Fabbisogni, EachZoneGivesItsAnnualNeedsAndTheTotalsAddThem)
{
    Generali({{"Committente", "Rossi Mario"}, {"Descrizione", "Villetta"}});
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    ASSERT_NE(e, nullptr);
    const auto edificio = e->GetEdifici()->GetItem(0);
    const auto z = edificio->GetSubalterni()->GetItem(0)->GetZoneTermiche()->GetItem(0);
    const double qh = z->GetQHnd()->Sum(), gennaio = z->GetQHnd()->GetValue(1);
    ASSERT_GT(gennaio, 0);
    z->GetQHnd()->SetValue(1, std::numeric_limits<double>::quiet_NaN());

    // A building of ID 0 with a unit and a zone of its own stays out.
    const auto fantasma = e->GetEdifici()->Add();
    fantasma->SetID(0);
    const auto unita = fantasma->GetSubalterni()->Add();
    unita->SetID(987654);
    unita->GetZoneTermiche()->Add()->SetID(987655);

    const TStampaFabbisogni r = CaricaFabbisogni(*doc);
    EXPECT_EQ(r.Variabile("DATIGENERALI_comune"), "Milano");
    EXPECT_EQ(r.Variabile("DATIGENERALI_provincia"), "MI");
    EXPECT_EQ(r.Variabile("DATIGENERALI_committente"), "Rossi Mario");
    EXPECT_EQ(r.Variabile("DATIGENERALI_descrizione"), "Villetta");
    EXPECT_EQ(r.Variabile("DATIGENERALI_progettista"), "");
    ASSERT_EQ(r.Edifici.size(), 1u) << "the building of ID 0 is left out";
    EXPECT_EQ(r.Edifici[0].ID, edificio->GetID());
    ASSERT_EQ(r.Subalterni.size(), 1u);
    EXPECT_EQ(r.Subalterni[0].ID, subalterno);
    EXPECT_EQ(r.SubalterniDi(edificio->GetID()).size(), 1u);
    ASSERT_EQ(r.Zone.size(), 1u);
    ASSERT_EQ(r.ZoneDi(subalterno).size(), 1u);
    EXPECT_TRUE(r.ZoneDi(987654).empty());
    const TZonaFabbisogni &zona = r.Zone[0];
    EXPECT_EQ(zona.IDSubalterno, subalterno);
    EXPECT_NEAR(zona.Qh, qh - gennaio, 1e-9) << "the month that is not a number is skipped";
    EXPECT_TRUE(std::isfinite(zona.Qh));
    EXPECT_DOUBLE_EQ(zona.Qw, z->GetQWnd()->Sum());
    EXPECT_DOUBLE_EQ(zona.Qc, z->GetQCnd()->Sum());
    EXPECT_DOUBLE_EQ(r.TotQh, zona.Qh);
    EXPECT_DOUBLE_EQ(r.TotQw, zona.Qw);
    EXPECT_DOUBLE_EQ(r.TotQc, zona.Qc);
}

} // namespace
} // namespace kelvo::editor
