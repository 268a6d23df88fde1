// The declaration of independence: one text for the dialog, the print and
// the XML, whatever case is stored.

#include "certificates/DichiarazioneIndipendenza.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace kelvo;
using namespace kelvo::certificates;

namespace {

const std::string kHeaderMarioRossi =
    "Il sottoscritto certificatore Mario Rossi, consapevole delle responsabilità assunte ai sensi degli artt.359 e "
    "481 del Codice Penale ed ai sensi dell'art.3 del DPR 16 aprile 2013, n. 75, al fine di poter svolgere con "
    "indipendenza ed imparzialità di giudizio l'attività di Soggetto Certificatore per il sistema edificio/impianto "
    "DICHIARA ";

// The clauses as the law's forms word them, case 0 to 3.
const std::string kClauses[] = {
    "l'assenza di conflitto di interessi, tra l'altro espressa attraverso il non coinvolgimento diretto o indiretto "
    "nel processo di progettazione e realizzazione dell'edificio da certificare o con i produttori dei materiali e "
    "dei componenti in esso incorporati nonché rispetto ai vantaggi che possano derivarne al richiedente, e di non "
    "essere né coniuge, né parente fino al quarto grado del proprietario ai sensi del comma a), art. 3 del DPR 16 "
    "aprile 2013, n. 75.",
    "l'assenza di conflitto di interessi, tra l'altro espressa attraverso il non coinvolgimento diretto o indiretto "
    "con i produttori dei materiali e dei componenti in esso incorporati, nonchè rispetto ai vantaggi che possano "
    "derivarne al richiedente, e di non essere né coniuge, né parente fino al quarto grado del proprietario, ai "
    "sensi del comma b), art. 3 del DPR 16 aprile 2013, n. 75.",
    "di essere nel caso previsto al comma 1, all'art.6 del DPR 16 aprile 2013, n. 75, ovvero di operare in qualità "
    "di tecnico abilitato, la cui disciplina dei requisiti è riportata al comma 2, lettera b), dell'articolo 2, "
    "dell'impresa di costruzione ovvero installatrice incaricata dei predetti adeguamenti.",
    "di operare in qualità di dipendente di ente pubblico ovvero di organismo di diritto pubblico, operante nel "
    "settore dell'energia e pertanto dichiara che il requisito di indipendenza di cui all'articolo 3, il comma 1 "
    "del D.P.R. 16 aprile 2013, n. 75, si intende superato dalle finalità istituzionali di perseguimento di "
    "obiettivi di interesse pubblico proprie di tali enti e organismi.",
};

} // namespace

TEST(DichiarazioneIndipendenza, StoredValuesOutsideTheCasesTakeTheNearestEndCase)
{
    const struct {
        int stored, expected;
    } cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {INT_MAX, 3}};
    for (const auto &c : cases) {
        EXPECT_EQ(ClampTipoDichiarazione(c.stored), c.expected) << c.stored;
        EXPECT_EQ(TestoDichiarazioneIndipendenza("Mario", "Rossi", c.stored),
                  kHeaderMarioRossi + kClauses[c.expected])
            << c.stored;
    }
}

TEST(DichiarazioneIndipendenza, NamesAreTakenAsTheyAre)
{
    // A "%s" in a name is no place for the surname.
    EXPECT_EQ(TestoDichiarazioneIndipendenza("Ugo %s", "D'Amico", 1).substr(0, 52),
              "Il sottoscritto certificatore Ugo %s D'Amico, consap");
    EXPECT_EQ(TestoDichiarazioneIndipendenza("", "", 0).substr(0, 45), "Il sottoscritto certificatore  , consapevole ");
}

TEST(DichiarazioneIndipendenza, TheDialogListsTheFourCasesInOrder)
{
    const auto &list = TipologieDichiarazione();
    EXPECT_EQ(list[0], "Edifici di nuova costruzione");
    EXPECT_EQ(list[1], "Edifici esistenti");
    EXPECT_EQ(list[2], "Aggiornamento della certificazione energetica di edifici sottoposti ad adeguamenti impiantistici");
    EXPECT_EQ(list[3], "Certificazione eseguita da dipendente e che operi per conto di ente pubblico ");
}

struct DichiarazioneDocumento : document::testing::DocumentFixture {};

TEST_F(DichiarazioneDocumento, TheDocumentsCertifierSignsAndAStoredSevenIsCaseThree)
{
    StoreGeneral("NomeSoggettoCertificatore", Variant("Mario"));
    StoreGeneral("CognomeSoggettoCertificatore", Variant("Rossi"));
    EXPECT_EQ(FormatDichiarazioneIndipendenza(*doc, 7), kHeaderMarioRossi + kClauses[3]);
    EXPECT_EQ(FormatDichiarazioneIndipendenza(*doc, 1), kHeaderMarioRossi + kClauses[1]);
}

TEST_F(DichiarazioneDocumento, ACertifierWithoutNamesGivesEmptyPlaces)
{
    StoreGeneral("NomeSoggettoCertificatore", Variant::Null());
    StoreGeneral("CognomeSoggettoCertificatore", Variant::Null());
    EXPECT_EQ(FormatDichiarazioneIndipendenza(*doc, -1).substr(0, 45), "Il sottoscritto certificatore  , consapevole ");
}
