// The energy-needs exchange document of a calculated project: sub-units
// merged by name whatever the letter case, unknown zones skipped, the zone
// class 0 when missing, fixed month names and '.' decimals under any locale,
// and the document valid against its schema.

#include "SchemaScambio.h"
#include "editor/EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "exchange/ClipboardInpExp.h"
#include "exchange/ClipboardUtils.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <cmath>

#include <clocale>

namespace kelvo::exchange {
namespace {

// Adds nothing to the base. It gives these tests a suite name of their own, while doc, zona,
// subalterno and the Valore and Esegui helpers come from EdificioProva.
class Fabbisogno : public editor::testing::EdificioProva {};

// Expected element names in calendar order. The index is 0-based while the engine series are read
// from 1, so kMesi[0], "gen", goes with GetValue(1).
const char *kMesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};

TEST_F(Fabbisogno, WithoutACalculationTheExportWarnsAndAsksNothing)
{
    // Set only inside the callback, so it shows whether the export got as far as asking for zones
    // before it threw.
    bool chiesto = false;
    try {
        ExportEnergyNeedsToClipboard(*doc, [&] {
            chiesto = true;
            return std::optional<std::vector<int>>(std::vector<int>{zona});
        });
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no calculation, no export";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Prima di procedere è necessario effettuare il calcolo");
    }
    EXPECT_FALSE(chiesto);
}

TEST_F(Fabbisogno, UnitsMergeByNameAndTheMonthsKeepFixedNamesUnderAnyLocale)
{
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    ASSERT_NE(e, nullptr);
    const auto z = e->FindZonaTermica(zona);
    ASSERT_NE(z, nullptr);
    // A positive first month keeps the later comparison of Qh from passing on a series of zeros.
    ASSERT_GT(z->GetQh1()->GetValue(1), 0);

    // A second unit whose name differs only in letter case, with a zone of
    // its own that has no row in the zones table.
    const std::string nomeUnita = Valore("SELECT Nome FROM Tree WHERE ID = ?", subalterno).AsString();
    const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
    // The name needs at least one letter that upper-casing changes, otherwise the two units would
    // be identical and the merge would not test letter case.
    ASSERT_NE(Utf8Upper(nomeUnita), nomeUnita);
    Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 99, 124, ?)",
           Variant::Array({edificio, Utf8Upper(nomeUnita)}));
    // Max(ID) picks up the row just inserted, so it has to be read before the next insert into
    // Tree.
    const int secondaUnita = Valore("SELECT Max(ID) FROM Tree").AsInteger();
    Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 1, 125, 'Mansarda')", secondaUnita);
    const int secondaZona = Valore("SELECT Max(ID) FROM Tree").AsInteger();
    // The unit and its zone go straight into the engine's collections after the calculation, under
    // the ids of their Tree rows, so that both sides can be matched by id.
    const auto unita = e->GetEdifici()->GetItem(0)->GetSubalterni()->Add();
    unita->SetID(secondaUnita);
    const auto mansarda = unita->GetZoneTermiche()->Add();
    mansarda->SetID(secondaZona);
    Esegui("UPDATE Zone SET Classificazione = NULL WHERE ID = ?", zona);

    // French settings: a locale's month names or decimal comma would leak
    // into the document.
    const char *prima = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    const std::string localePrima = prima ? prima : "C";
    std::setlocale(LC_ALL, "fr_FR.UTF-8");
    // A default-constructed QLocale takes the current default, so this must come before
    // setDefault.
    const QLocale qtPrima;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The unknown id sits between two good ones, so the zone after it shows that skipping does not
    // end the export.
    auto xml = EnergyNeedsDocument(*doc, {zona, 987654, secondaZona});
    // Both locales are put back before the first assertion, since a failing ASSERT returns at once
    // and would leave French settings to later tests.
    QLocale::setDefault(qtPrima);
    std::setlocale(LC_ALL, localePrima.c_str());

    const IXMLNodePtr subalterni = xml->EnsureRoot()->GetChild("Subalterni");
    ASSERT_EQ(subalterni->GetChildCount(), 1) << "the two units are one by name";
    const IXMLNodePtr s = subalterni->GetChild(0);
    // The merged unit keeps the spelling met first, not the upper-case one.
    EXPECT_EQ(s->GetChild("Nome")->GetText(), nomeUnita);
    const IXMLNodePtr zone = s->GetChild("Zone");
    ASSERT_EQ(zone->GetChildCount(), 2) << "the unknown zone is skipped";
    const IXMLNodePtr prima_ = zone->GetChild(0), seconda = zone->GetChild(1);
    EXPECT_EQ(seconda->GetChild("Nome")->GetText(), "Mansarda");
    EXPECT_EQ(prima_->GetChild("Classe")->GetText(), "0");
    // Two routes lead to 0: the first zone has a row with a null class, this one has no row at
    // all.
    EXPECT_EQ(seconda->GetChild("Classe")->GetText(), "0");
    EXPECT_DOUBLE_EQ(prima_->GetChild("Area")->GetAsFloat(), z->GetSuperficieUtile());
    EXPECT_DOUBLE_EQ(prima_->GetChild("Volume")->GetAsFloat(), z->GetVolumeLordo());
    const struct {
        const char *Nome;
        engine::IUNIDoubleCollectionPtr Serie;
    } serie[] = {{"Qh", z->GetQh1()}, {"Qw", z->GetQWnd()}, {"Qgnouth", z->GetQgnouth()}, {"Qgnoutw", z->GetQgnoutw()}};
    for (const auto &c : serie) {
        SCOPED_TRACE(c.Nome);
        const IXMLNodePtr mesi = prima_->GetChild(c.Nome);
        ASSERT_EQ(mesi->GetChildCount(), 12);
        for (int m = 0; m < 12; ++m) {
            EXPECT_EQ(mesi->GetChild(m)->GetName(), kMesi[m]);
            EXPECT_EQ(mesi->GetChild(m)->GetText().find(','), std::string::npos);
            // The tolerance is relative for large values and absolute near zero: 250 allows
            // 2.51e-7, 0 allows 1e-9.
            EXPECT_NEAR(mesi->GetChild(m)->GetAsFloat(), c.Serie->GetValue(m + 1), 1e-9 * (1 + std::fabs(c.Serie->GetValue(m + 1))));
        }
    }
    EXPECT_EQ(testing::ErroriSchemaScambio(*xml, "Tessaril-Fabbisogno.xsd"), "");

    // A class that is there is written.
    Esegui("UPDATE Zone SET Classificazione = 4 WHERE ID = ?", zona);
    // No new calculation is run after the update, so the class has to come from the table as it is
    // now.
    auto conClasse = EnergyNeedsDocument(*doc, {zona});
    EXPECT_EQ(conClasse->EnsureRoot()->SelectSingleNode("Subalterni/Subalterno/Zone/Zona/Classe")->GetText(), "4");
}

TEST_F(Fabbisogno, TheChosenZonesAreCopiedAndACancelledChoiceCopiesNothing)
{
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    QGuiApplication::clipboard()->clear();
    // An empty optional stands for a cancelled choice. The clipboard was cleared just before, so
    // the null read that follows shows that nothing was written.
    EXPECT_FALSE(ExportEnergyNeedsToClipboard(*doc, [] { return std::optional<std::vector<int>>(); }));
    EXPECT_EQ(ReadXMLFromClipboard(), nullptr);
    EXPECT_TRUE(ExportEnergyNeedsToClipboard(*doc, [&] { return std::optional<std::vector<int>>(std::vector<int>{zona}); }));
    auto copiato = ReadXMLFromClipboard();
    ASSERT_TRUE(IsExchangeDocument(copiato.get(), "Fabbisogno"));
    EXPECT_NE(copiato->EnsureRoot()->SelectSingleNode("Subalterni/Subalterno/Zone/Zona/Qh/gen"), nullptr);
}

} // namespace
} // namespace kelvo::exchange
