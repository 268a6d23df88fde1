// The rules of the project-data pages: the groups of the building
// characteristics that apply, the tabulated heat capacity, the captions the
// 2015 rules and the Rome rule set change.

#include "EdificioProva.h"

#include "editor/CarattEdificioRegole.h"
#include "lib/db/GenUtilsDB.h"

namespace kelvo::editor {
namespace {

using testing::EdificioProva;
using testing::kData2014;
using testing::kData2016;

TEST(PagineProgetto, TheSubjectsAreNamedByTheRulesInForce)
{
    const char *prima[] = {"Committente", "Progettista impianti termici", "Progettista isolamento",
                           "Direttore impianti termici", "Direttore isolamento", "Tecnico incaricato redazione APE"};
    const char *dopo[] = {"Committente", "Progettista impianti termici", "Progettista illuminazione",
                          "Direttore impianti termici", "Direttore illuminazione", "Tecnico incaricato redazione APE"};
    // The field names stay the same under both rule sets while two captions change. The lighting
    // designer is stored in ProgettistaIsolamento, so renaming a field to match its caption would
    // break the link to the record.
    const char *campi[] = {"Committente", "Progettista", "ProgettistaIsolamento", "Direttore",
                           "DirettoreIsolamento", "TecnicoAPE"};
    for (bool dm2015 : {false, true}) {
        const auto soggetti = SoggettiProgetto(dm2015);
        ASSERT_EQ(soggetti.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            // The tag equals the position, so either can be used to find a subject; inserting one
            // in the middle would shift the rest.
            EXPECT_EQ(soggetti[i].Tag, i);
            EXPECT_STREQ(soggetti[i].Campo, campi[i]);
            EXPECT_EQ(soggetti[i].Didascalia, dm2015 ? dopo[i] : prima[i]);
        }
    }
    // Under the 2015 rules the signatory has a name field of its own that can be edited. Before
    // them the name comes from the designer's field and is read-only here, and the insulation part
    // applies.
    EXPECT_EQ(Rispondenza(true).Didascalia, "Soggetto firmatario");
    EXPECT_STREQ(Rispondenza(true).CampoNome, "Risp_Firmatario");
    EXPECT_TRUE(Rispondenza(true).NomeModificabile);
    EXPECT_FALSE(Rispondenza(true).Isolamento);
    EXPECT_STREQ(Rispondenza(false).CampoNome, "Progettista");
    EXPECT_FALSE(Rispondenza(false).NomeModificabile);
    EXPECT_TRUE(Rispondenza(false).Isolamento);
}

class PagineProgettoDocumento : public EdificioProva {};

TEST_F(PagineProgettoDocumento, TheGroupsFollowTheMethodTheWorksAndTheRules)
{
    const struct {
        int Metodo;
        double Data;
        int TipoVerifica, TipoIntervento;
        // Each flag has its own conditions. With method 0, Teleriscaldamento needs TipoVerifica 1,
        // and intervention 3 qualifies with the 2016 date but not with the 2014 one; Cogenerazione
        // goes off in 2016 while Etapdc stays on.
        bool Teleriscaldamento, Cogenerazione, Etapdc;
        const char *CentroStorico;
    } casi[] = {
        {0, kData2014, 1, 1, true, true, true, kCentroStorico},
        {0, kData2014, 0, 1, false, true, true, kCentroStorico},
        {0, kData2014, 1, 3, false, true, true, kCentroStorico},
        {0, kData2016, 1, 3, true, false, true, kCentroStorico},
        {3, kData2014, 0, 1, false, false, false, kCentroStorico},
        {7, kData2014, 0, 0, false, true, true, kCentroStoricoUnesco},
    };
    for (const auto &c : casi) {
        // All four fields are written for every case, so nothing carries over from the case
        // before.
        Generali({{"MetodoCalcolo", c.Metodo}, {"DataApplicazione", c.Data}, {"TipoVerifica", c.TipoVerifica},
                  {"TipoIntervento", c.TipoIntervento}});
        const TVisibilitaCarattEdificio v = VisibilitaCarattEdificio(*doc);
        SCOPED_TRACE(::testing::Message() << "metodo " << c.Metodo << " intervento " << c.TipoIntervento);
        EXPECT_EQ(v.Teleriscaldamento, c.Teleriscaldamento);
        EXPECT_EQ(v.Cogenerazione, c.Cogenerazione);
        EXPECT_EQ(v.Etapdc, c.Etapdc);
        EXPECT_EQ(v.DidascaliaCentroStorico, c.CentroStorico);
    }
}

TEST_F(PagineProgettoDocumento, TheTechnicianNumberIsAskedOnlyInEmiliaRomagnaUnderThe2015RulesWithTheReport)
{
    Generali({{"MetodoCalcolo", 3}, {"TipoVerifica", 1}});
    EXPECT_TRUE(NumeroTecnicoAPEVisibile(*doc, true));
    EXPECT_FALSE(NumeroTecnicoAPEVisibile(*doc, false));
    // Only TipoVerifica changes; method 3 remains from the first call. Each refusal in this test
    // breaks a single condition.
    Generali({{"TipoVerifica", 2}});
    EXPECT_FALSE(NumeroTecnicoAPEVisibile(*doc, true));
    // TipoVerifica goes back to 1, so the method is the only reason left for the refusal.
    Generali({{"MetodoCalcolo", 0}, {"TipoVerifica", 1}});
    EXPECT_FALSE(NumeroTecnicoAPEVisibile(*doc, true));
}

TEST_F(PagineProgettoDocumento, TheHeatCapacityIsReadFromTheArchiveTableOfTheChosenBuilding)
{
    // The values go in by column position: four keys for the building, then three capacities
    // chosen by the number of floors. The three differ, so reading the wrong column would show.
    db::ExecSQLParams(doc->TechnicalArchive(), "INSERT INTO CapacitaTermica VALUES (2, 2, 3, 3, 1234.56, 200, 300)");
    Generali({{"CT_Intonaci", 2}, {"CT_Isolamento", 2}, {"CT_Pareti", 3}, {"CT_Pavimenti", 3}, {"CT_Piani", 1}});
    // One floor reads the first capacity: 1234.56 is rounded to one decimal and written with a
    // point for thousands and a comma for decimals.
    EXPECT_EQ(TestoCapacitaTermica(*doc), "1.234,6");
    Generali({{"CT_Piani", 5}});
    EXPECT_EQ(TestoCapacitaTermica(*doc), "300,0") << "more than three floors read the third column";
    // Changing one key is enough to miss the row, since all four must match. The text is then
    // empty rather than a zero that would look like a real capacity.
    Generali({{"CT_Pavimenti", 1}});
    EXPECT_EQ(TestoCapacitaTermica(*doc), "") << "no row for that building: nothing shown";
}

} // namespace
} // namespace kelvo::editor
