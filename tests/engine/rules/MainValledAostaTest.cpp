// The rules of the Aosta Valley: its first date, no condensation check for
// category E.8, and a cogeneration unit as the renewable alternative.

#include "RegionaliProva.h"

#include "engine/rules/MainValledAosta.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using ValledAostaTest = RegionaleProva<TUNIEngineValledAosta, TUNICertificazioneValledAosta>;

TEST_F(ValledAostaTest, TheFirstDateIsTheFirstOfApril2016)
{
    EXPECT_DOUBLE_EQ(engine->GetDataApplicazioneMinima(), 42461);
}

TEST_F(ValledAostaTest, CategoryE8SkipsTheCondensationCheck)
{
    engine->SetDataApplicazione(k20160101);
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    const std::string glaser = "condensazioni superficiali o interstiziali";
    c->CalcolaVerifiche();
    EXPECT_EQ(Conta(c->GetVerifiche(), glaser), 1u);
    c->SetClasse(TUNIClasse::uecE8);
    c->CalcolaVerifiche();
    EXPECT_EQ(Conta(c->GetVerifiche(), glaser), 0u);
}

TEST_F(ValledAostaTest, ACogeneratorServingHeatingIsTheRenewableAlternative)
{
    auto zona = Zona(TUNIClasse::uecE11, 100);
    Generatore(zona, "Cogeneratore", {TUNIServizio::ueServizioRiscaldamento});
    EXPECT_TRUE(c->VerificaFERAlternativa());
    const std::string v = c->GetVerifiche();
    EXPECT_EQ(Conta(v, "<FONT color=#008000><LI>È presente un'unità di micro o piccola cogenerazione"), 1u) << v;
    EXPECT_EQ(Conta(v, "Criterio alternativo fonti rinnovabili VERIFICATO."), 1u) << v;
}

} // namespace
