// The glazing page inside a project: the glazing limit of the document's
// rules, when its panel shows, and the kind lock while a window type uses
// the glazing.

#include "archives/EdificioVetrataRegole.h"

#include "editor/EdificioProva.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

struct VetrataDocumento : editor::testing::EdificioProva {
    int Vetrata() { return Valore("SELECT ID FROM Vetrate").AsInteger(); }
};

// 2 October 2014 and 1 January 2024, as day numbers.
constexpr double kPrima2015 = 41914, kDopo2015 = 45292;

TEST_F(VetrataDocumento, IlLimiteDelleVetrateSecondoLaDataEDLaZona)
{
    // Before the 2015 rules zone E has its own glazing limit (1.7), not the window's (2.2).
    Generali({{"Zona", "E"}, {"DataApplicazione", kPrima2015}});
    const Variant limite = LimiteTrasmittanzaVetrata(*doc);
    ASSERT_FALSE(limite.IsNullOrEmpty());
    EXPECT_DOUBLE_EQ(limite.AsFloat(), 1.7);
    EXPECT_TRUE(IsLimiteVetrataVisibile(1, limite));
    EXPECT_TRUE(IsLimiteVetrataVisibile(3, limite));
    EXPECT_FALSE(IsLimiteVetrataVisibile(2, limite)) << "only bit 0 of TipoVerifica asks for it";
    // The 2015 rules give none for glazings: the panel stays hidden.
    Generali({{"DataApplicazione", kDopo2015}});
    EXPECT_TRUE(LimiteTrasmittanzaVetrata(*doc).IsNull());
    EXPECT_FALSE(IsLimiteVetrataVisibile(1, LimiteTrasmittanzaVetrata(*doc)));
    // Nor without a climatic zone.
    Generali({{"Zona", Variant::Null()}, {"DataApplicazione", kPrima2015}});
    EXPECT_TRUE(LimiteTrasmittanzaVetrata(*doc).IsNull());
    EXPECT_FALSE(IsLimiteVetrataVisibile(1, LimiteTrasmittanzaVetrata(*doc)));
}

TEST_F(VetrataDocumento, LaTipologiaEBloccataFinchéUnaFinestraUsaLaVetrata)
{
    const int v = Vetrata();
    EXPECT_TRUE(IsTipologiaVetrataBloccata(*doc, v)) << "the window type uses it as its first glazing";
    Esegui("UPDATE Finestre SET ID_Vetrata = NULL");
    EXPECT_FALSE(IsTipologiaVetrataBloccata(*doc, v));
    Esegui("UPDATE Finestre SET ID_Vetrata1 = ?", v);
    EXPECT_TRUE(IsTipologiaVetrataBloccata(*doc, v)) << "the second glazing counts too";
    EXPECT_FALSE(IsTipologiaVetrataBloccata(*doc, v + 1000));
}

} // namespace
