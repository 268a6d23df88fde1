// The checks page's rules: the certificate rows with their limits, the
// transmittances against their (raised) limits, the Glaser months, the
// verdict texts and the verdict colours.

#include "EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "editor/VerificheEdificio.h"
#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"

#include <cmath>

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

// A break right after a closing </FONT> is dropped, because the next <LI> already starts a line,
// while a break inside the text becomes <BR>. CR, LF and CRLF each count as one break, so
// "a\r\r\nb" is a CR followed by a CRLF and gives two <BR>. Text made only of spaces and breaks
// counts as blank and gets no <ul> around it.
TEST(VerificheEdificio, AVerdictListBecomesAListWithLineBreaksAndABlankOneSaysSo)
{
    const struct {
        const char *Html, *Atteso;
    } casi[] = {
        {"", "Nessuna verifica richiesta"},
        {" \r\n ", "Nessuna verifica richiesta"},
        {"<FONT color=#008000><LI>A</FONT>\r\n", "<ul><FONT color=#008000><LI>A</FONT></ul>"},
        {"<FONT color=#008000><LI>A\nA2</FONT>\r\n<FONT color=#FF0000><LI>B</FONT>\r\n",
         "<ul><FONT color=#008000><LI>A<BR>A2</FONT><FONT color=#FF0000><LI>B</FONT></ul>"},
        {"a\nb\rc\r\nd", "<ul>a<BR>b<BR>c<BR>d</ul>"},
        {"a\r\r\nb", "<ul>a<BR><BR>b</ul>"},
    };
    for (const auto &c : casi) EXPECT_EQ(TestoVerifiche(c.Html), c.Atteso) << c.Html;
}

// Each channel is blended on its own as 0.7 of the first colour plus 0.3 of the second. Green over
// white gives red and blue 0.3 * 255 = 76.5, kept as 76 (0x4C), and green 0.7 * 128 + 76.5 =
// 166.1, kept as 166 (0xA6). Plain rounding of halves upwards would give 0x4D and fail here.
TEST(VerificheEdificio, AVerdictCellTakesSeventyPercentOfTheVerdictColour)
{
    EXPECT_EQ(MescolaColore(kColoreVerificata, 0xFFFFFF), 0x4CA64Cu) << "76.5 rounds to even";
    EXPECT_EQ(MescolaColore(kColoreNonVerificata, 0xFFFFFF), 0xFF4C4Cu);
    EXPECT_EQ(MescolaColore(kColoreDeroga, 0x000000), 0xB2B200u) << "178.5 rounds to even";
    // Blending a colour with itself must give it back, so the two weights have to add up to one.
    EXPECT_EQ(MescolaColore(0x102030, 0x102030), 0x102030u);
}

// Runs a real calculation on the sample document and hands out the live engine. Tests then
// overwrite limits on the engine's own objects and ask for the rows again, with no need to
// recalculate.
class VerificheDocumento : public EdificioProva {
protected:
    engine::IUNIEnginePtr Calcolato(int TipoVerifica)
    {
        // An intervention type of 1 is what makes the rules ask for checks; with 0 the verdict
        // would be empty, as NoCheckRunIsNoPass shows.
        Generali({{"TipoVerifica", TipoVerifica}, {"TipoIntervento", 1}});
        EXPECT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
        // The page runs the checks, which build the check items.
        CalcolaVerificheEdificio(*doc, doc->GetEngine());
        return doc->GetEngine();
    }
    // The result is null when the ID is not found or the item is of another kind, so callers
    // assert on it before using it.
    engine::IUNICertificazionePtr Certificato(const engine::IUNIEnginePtr &e)
    {
        return std::dynamic_pointer_cast<engine::IUNICertificazione>(e->GetCertificazioni()->FindByID(certificazione));
    }
};

// A document without an engine must give empty results rather than fail, so the rows can be asked
// for before any calculation.
TEST_F(VerificheDocumento, NoEngineGivesNoRows)
{
    EXPECT_TRUE(CalcolaVerificheEdificio(*doc, nullptr).Righe.empty());
    EXPECT_TRUE(VerificheCertificazione(*doc, nullptr, certificazione).Trasmittanze.empty());
}

// The expected figures are read from the certificate and not written as constants, so this checks
// how values reach the row, not the calculation itself.
TEST_F(VerificheDocumento, TheCertificateRowShowsTheIndicesOfTheRulesAndOnlyTheLimitsComputed)
{
    const engine::IUNIEnginePtr e = Calcolato(1);
    ASSERT_NE(e, nullptr);
    const TVerificheEdificio v = CalcolaVerificheEdificio(*doc, e);
    EXPECT_TRUE(v.DM2015);
    ASSERT_EQ(v.Righe.size(), 1u);
    const TRigaVerifiche &r = v.Righe[0];
    EXPECT_EQ(r.ID, certificazione);
    EXPECT_EQ(r.Zona, "Certificazione");
    EXPECT_EQ(r.UMEP, "kWh/m²");
    EXPECT_FALSE(r.Memo.empty()) << "the technical-report checks leave their verdicts";
    const engine::IUNICertificazionePtr c = Certificato(e);
    EXPECT_EQ(r.Verifica, c->GetVerificata());
    ASSERT_TRUE(r.EPgl);
    EXPECT_DOUBLE_EQ(*r.EPgl, c->GetEPgltot());
    using C = TColonnaVerifiche;
    // Visibile is indexed by the numeric value of the column enum, so the caption is printed to
    // tell which column failed.
    for (C shown : {C::EPgl, C::EPHnd, C::etaH, C::etaW, C::etaC, C::EPCnd, C::UMEP, C::Verifica})
        EXPECT_TRUE(v.Visibile[int(shown)]) << DidascaliaColonnaVerifiche(shown);
    for (C hidden : {C::Rendimento, C::EPH, C::EPW, C::EPHLimite, C::EPWLimite})
        EXPECT_FALSE(v.Visibile[int(hidden)]) << DidascaliaColonnaVerifiche(hidden);
    // With a single row, a limit column is visible exactly when that row holds the limit.
    EXPECT_EQ(v.Visibile[int(C::EPglLimite)], r.EPglLimite.has_value());
    EXPECT_EQ(v.Visibile[int(C::etaHlim)], r.etaHlim.has_value());
}

// With no works no check is run: the verdict is none, not a pass.
TEST_F(VerificheDocumento, NoCheckRunIsNoPass)
{
    struct Caso {
        int TipoIntervento;
        bool Richiesta;
    };
    // The two cases differ only in TipoIntervento. The calculation is repeated in each pass
    // because the general data it reads has just changed.
    for (const Caso &c : {Caso{0, false}, Caso{1, true}}) {
        Generali({{"TipoVerifica", 1}, {"TipoIntervento", c.TipoIntervento}, {"TipoInterventoImpianto", 0}});
        ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
        const TVerificheEdificio v = CalcolaVerificheEdificio(*doc, doc->GetEngine());
        ASSERT_EQ(v.Righe.size(), 1u);
        const TRigaVerifiche &r = v.Righe[0];
        EXPECT_EQ(r.Richiesta, c.Richiesta) << c.TipoIntervento;
        EXPECT_EQ(TestoVerifiche(r.Memo) == kNessunaVerificaRichiesta, !c.Richiesta) << c.TipoIntervento;
        // Esito is empty when nothing was requested, so a reader must test it before taking
        // Verifica as the outcome.
        EXPECT_EQ(r.Esito().has_value(), c.Richiesta) << c.TipoIntervento;
        if (r.Esito()) {
            EXPECT_EQ(*r.Esito(), r.Verifica);
        }
    }
}

// The limits are set by hand to reach each combination. RigaVerifiche reads the certificate afresh
// on each call, so a row taken earlier does not follow later setters.
TEST_F(VerificheDocumento, AGlobalLimitBlanksTheHeatingAndHotWaterLimits)
{
    const engine::IUNIEnginePtr e = Calcolato(1);
    const engine::IUNICertificazionePtr c = Certificato(e);
    ASSERT_NE(c, nullptr);
    c->SetEPHLim(50);
    c->SetEPWLim(20);
    c->SetEPglLim(0);
    TRigaVerifiche r = RigaVerifiche(*doc, c);
    EXPECT_EQ(r.EPHLimite, 50.0);
    EXPECT_EQ(r.EPWLimite, 20.0);
    EXPECT_FALSE(r.EPglLimite) << "a zero limit was not computed";
    c->SetEPglLim(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(RigaVerifiche(*doc, c).EPglLimite) << "an absent limit is not shown";
    // A usable global limit replaces the two partial ones in the row, although the certificate
    // still holds 50 and 20.
    c->SetEPglLim(80);
    r = RigaVerifiche(*doc, c);
    EXPECT_EQ(r.EPglLimite, 80.0);
    EXPECT_FALSE(r.EPHLimite);
    EXPECT_FALSE(r.EPWLimite);
}

TEST_F(VerificheDocumento, TransmittancesAreHeldToTheRaisedLimitOnlyWhenItDiffers)
{
    const engine::IUNIEnginePtr e = Calcolato(1);
    const engine::IUNICertificazionePtr c = Certificato(e);
    ASSERT_NE(c, nullptr);
    const auto strutture = c->GetStrutture();
    ASSERT_GE(strutture->GetCount(), 3) << "wall, roof and floor";
    const int nf = c->GetFinestre()->GetCount(), nv = c->GetVetrate()->GetCount(), np = c->GetPorte()->GetCount();

    // This is the engine's own object, so each setter below changes what the next
    // VerificheCertificazione call returns.
    const auto parete = strutture->GetItem(0);
    parete->SetUc(0.34);
    parete->SetUlim(0.30);
    parete->SetUlim2(0.30);
    TVerificheCertificazione v = VerificheCertificazione(*doc, e, certificazione);
    // Structures come first in the list and windows follow, so index 0 is the wall and the first
    // window sits at the structure count.
    ASSERT_EQ(int(v.Trasmittanze.size()), strutture->GetCount() + nf + nv + np)
        << "structures, windows, glazings and doors";
    TRigaTrasmittanza r = v.Trasmittanze[0];
    EXPECT_FALSE(v.ColonnaLimite2) << "the same raised limit shows no column";
    EXPECT_EQ(r.Struttura, "Parete esterna");
    EXPECT_EQ(r.ULim, 0.30);
    EXPECT_FALSE(r.Ulim2);
    EXPECT_EQ(r.Verifica, false) << "Uc 0.34 above 0.30";
    ASSERT_TRUE(r.U);
    EXPECT_NEAR(*r.U, 0.3, 1e-9) << "the structure's own U";

    // Now 0.34 is above the base limit 0.30 but within the raised 0.39: the row passes, and Deroga
    // tells this apart from an ordinary pass.
    parete->SetUlim2(0.39);
    v = VerificheCertificazione(*doc, e, certificazione);
    r = v.Trasmittanze[0];
    EXPECT_TRUE(v.ColonnaLimite2);
    EXPECT_EQ(r.Ulim2, 0.39);
    EXPECT_EQ(r.Verifica, true) << "held to the raised limit";
    EXPECT_TRUE(r.Deroga()) << "passed only thanks to the raised limit";

    // Clearing the base limit removes the verdict even though the raised limit of 0.39 is still
    // set.
    parete->SetUlim(0);
    r = VerificheCertificazione(*doc, e, certificazione).Trasmittanze[0];
    EXPECT_FALSE(r.ULim);
    EXPECT_FALSE(r.Verifica) << "no limit, no verdict";
    // Here v is still the result taken before the base limit was cleared. The guard is needed
    // because without windows this index would belong to another kind of element or lie past the
    // end.
    if (nf > 0) {
        const TRigaTrasmittanza &f = v.Trasmittanze[size_t(strutture->GetCount())];
        EXPECT_EQ(f.Struttura, "Finestra");
        EXPECT_FALSE(f.Uc) << "a window has no bridge-corrected U";
    }
}

TEST_F(VerificheDocumento, TheGlaserTabListsTwelveMonthsOfEachStructureChecked)
{
    const engine::IUNIEnginePtr e = Calcolato(1);
    const engine::IUNICertificazionePtr c = Certificato(e);
    ASSERT_NE(c, nullptr);
    // The certificate's flag comes first: when it is off no structure is listed, whatever the
    // structures' own flags say.
    c->SetVerificaGlaser(false);
    EXPECT_FALSE(VerificheCertificazione(*doc, e, certificazione).Glaser);
    EXPECT_TRUE(VerificheCertificazione(*doc, e, certificazione).Strutture.empty());

    c->SetVerificaGlaser(true);
    const auto strutture = c->GetStrutture();
    // Only the first structure keeps its flag, so exactly one entry must come back.
    for (int i = 0; i < strutture->GetCount(); ++i) strutture->GetItem(i)->SetVerificaGlaser(i == 0);
    const auto s = strutture->GetItem(0);
    // The engine's monthly series count from 1 and Mesi counts from 0: month 1 is read back from
    // Mesi[0] and month 12 from Mesi[11].
    s->GetTi()->SetValue(1, 20.0);
    s->GetPe()->SetValue(12, 654.0);
    const TVerificheCertificazione v = VerificheCertificazione(*doc, e, certificazione);
    ASSERT_TRUE(v.Glaser);
    ASSERT_EQ(v.Strutture.size(), 1u);
    const TStrutturaGlaser &g = v.Strutture[0];
    EXPECT_EQ(g.ID, s->GetID());
    ASSERT_EQ(g.Mesi.size(), 12u);
    EXPECT_EQ(g.Mesi[0].Mese, "Gennaio");
    EXPECT_EQ(g.Mesi[11].Mese, "Dicembre");
    EXPECT_EQ(g.Mesi[0].Ti, 20.0);
    EXPECT_EQ(g.Mesi[11].Pe, 654.0);
    EXPECT_EQ(g.Verificato, s->GetGlaserVerificato());
}

} // namespace
} // namespace kelvo::editor
