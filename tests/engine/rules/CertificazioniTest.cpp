// Certificates and their check items as the engine saves them, and the class
// scale's look-up.

#include "../core/TestXml.h"
#include "RulesTestLocali.h"

#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

// Exercises certificates, their check items, the verdict text formatter and the class scale on
// small objects built by hand, with no engine above them. The two round-trip tests fill a
// TUNICertificazioni list, save it under the document root, look for fragments in the XML text,
// then load the same root into a second, empty list and read the values back through FindByID and
// Trova. The other tests cover what happens without an engine, the defaults, look-ups that find
// nothing, and how a value is placed between two limits. Each test creates its own objects, so the
// tests share no state and can run in any order.
TEST(Certificazioni, SavedWithTheirUnitsAndReloaded)
{
    auto lista = std::make_shared<TUNICertificazioni>();
    IUNICertificazionePtr c = lista->Add();
    c->SetID(6);
    c->SetSuperficieUtile(88.5);
    c->GetSubalterni()->Add()->SetIDSubalterno(11);
    c->GetSubalterni()->Add()->SetIDSubalterno(12);
    c->SetEPHLim(41.5);
    c->SetEPCndLim(30);
    c->SetetagHLim(81.2);
    c->SetVerificaFER(true);
    c->SetVerificaGlaser(true);
    c->SetIsNZEB(true);
    // Set to a value other than zero on purpose: the missing element in the XML and the 0 read
    // after loading then show that the rate is not stored, rather than that it was never set.
    c->Setn50BDT(3.5);
    auto doc = NewDoc();
    lista->SaveToXML(doc->EnsureRoot());
    const std::string xml = BodyXml(*doc);
    EXPECT_NE(xml.find("<Certificazione id=\"6\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Subalterno><IDSubalterno>11</IDSubalterno></Subalterno>"), std::string::npos) << xml;
    // The air-change rate comes from the document at every load.
    EXPECT_EQ(xml.find("n50BDT"), std::string::npos) << xml;

    // A second list is loaded so that the values read below can come only from the XML and not
    // from the objects that wrote it.
    auto back = std::make_shared<TUNICertificazioni>();
    back->LoadFromXML(doc->EnsureRoot());
    IUNICertificazionePtr b = back->FindByID(6);
    // ASSERT rather than EXPECT, because the lines below dereference the pointer and must not run
    // when the look-up returns null.
    ASSERT_NE(b, nullptr);
    // Exact equality, here and for the limits below: numbers must be written with enough digits to
    // read back as the same double, even 81.2, which has no exact binary form.
    EXPECT_EQ(b->GetSuperficieUtile(), 88.5);
    ASSERT_EQ(b->GetSubalterni()->GetCount(), 2);
    EXPECT_EQ(b->GetSubalterni()->GetItem(1)->GetIDSubalterno(), 12);
    EXPECT_EQ(b->GetEPHLim(), 41.5);
    EXPECT_EQ(b->GetEPCndLim(), 30);
    EXPECT_EQ(b->GetetagHLim(), 81.2);
    EXPECT_TRUE(b->GetVerificaFER());
    EXPECT_TRUE(b->GetVerificaGlaser());
    EXPECT_TRUE(b->GetIsNZEB());
    // The one flag here that was never set. It guards against a loader that turns each flag on.
    EXPECT_FALSE(b->GetVerificaMasse());
    EXPECT_EQ(b->Getn50BDT(), 0);
    // Without an engine no unit is found.
    EXPECT_EQ(b->GetSubalterni()->GetItem(0)->GetSubalterno(), nullptr);
}

TEST(Certificazioni, PropertiesInTheirDeclaredOrder)
{
    // Names are compared letter by letter and in sequence. The mixed capitals, as in "etaHlim"
    // beside "etagHLim", are part of what is expected, so tidying them here or in the class breaks
    // the test.
    const std::vector<std::string> attesi = {
        "Subalterni", "Strutture", "Porte", "Finestre", "Vetrate", "SuperficieUtileRaffrescata",
        "VolumeLordoRaffrescato", "EPHLim", "EPHLimRiq", "EPWLim", "EPglLim", "EPHndLim", "EPCndLim", "etaHlim",
        "etaWlim", "etaClim", "EPHFissato", "etagHLim", "fAsolest", "fAsolestlim", "YIE", "HT", "HTlim",
        "VerificaFER", "Verificata", "VerificataRiq", "VerificataVol", "VerificaTrasmittanze", "VerificaGlaser",
        "VerificaMasse", "ConsumiDiagnosi", "IsNZEB", "n50BDT"};
    const auto &props = ClassOf<TUNICertificazione>().Properties();
    // The result set of the zones comes first.
    ASSERT_GE(props.size(), attesi.size());
    EXPECT_EQ(props.front().Name, "Classe");
    std::vector<std::string> propri;
    // Only the tail of the property list is compared, since inherited properties come before the
    // class's own. The size check above is needed first: the subtraction is unsigned and would
    // wrap to a huge index if the list were shorter than the expected names.
    for (size_t i = props.size() - attesi.size(); i < props.size(); ++i) propri.push_back(props[i].Name);
    EXPECT_EQ(propri, attesi);
}

TEST(Certificazioni, WithoutAnEngineTheChecksAreNotPassed)
{
    // Created on its own and not through an engine's document, which is what puts it in the "no
    // engine" state.
    auto c = std::make_shared<TUNICertificazione>();
    c->SetID(4);
    // Puts one row in place so that the count of 0 after CalcolaDiagnosi proves a clearing and not
    // just an empty start.
    c->GetConsumiDiagnosi()->Add();
    c->CalcolaVerifiche();
    EXPECT_FALSE(c->GetVerificata());
    EXPECT_FALSE(c->GetVerificataRiq());
    EXPECT_FALSE(c->GetVerificaFER());
    // CalcolaVerifiche does not throw here. It leaves the verdicts false and reports the reason as
    // a single red list item that carries the certificate's ID, 4, while the other two texts stay
    // empty.
    EXPECT_EQ(c->GetVerifiche(), "<FONT color=#FF0000><LI>La certificazione 4 non appartiene a un motore di calcolo: "
                                 "le verifiche non sono state eseguite</FONT>\r\n");
    EXPECT_EQ(c->GetVerificheNZEB(), "");
    EXPECT_EQ(c->GetVerificheRiqualificazione(), "");
    // The audit rows of an earlier run do not survive.
    c->CalcolaDiagnosi();
    EXPECT_EQ(c->GetConsumiDiagnosi()->GetCount(), 0);
    // Limits and shares need the engine's rules.
    EXPECT_THROW(c->GetQuotaFERLimite(), EUNIException);
    EXPECT_THROW(c->GetPotenzaFVLimite(), EUNIException);
    EXPECT_THROW(c->GetEPHnd(), EUNIException);
    // Unlike CalcolaVerifiche, which turns the missing engine into a message, the full calculation
    // throws, so callers have to be ready for both behaviours.
    EXPECT_THROW(c->Calcola(), EUNIException);
}

TEST(Certificazioni, VerdictTextsTakeTheirArgumentsByPosition)
{
    struct Caso {
        const char *Testo;
        // Holds numbers and text in one list. The kind of each entry has to suit the conversion
        // that consumes it, as the error cases at the end of the test show.
        TArgomentiVerifica Argomenti;
        const char *Atteso;
    };
    // Expected texts use a decimal comma although the formats are written with a point. Rounding
    // follows the binary value: 93.25 is an exact tie and goes to the even digit, 93,2, while
    // 0.555 is stored slightly above the tie and gives 0,56. In "%1:s %s %0:s" the first
    // conversion takes entry 1 (b), the plain one moves on to entry 2 (c), and the last goes back
    // to entry 0 (a).
    const Caso casi[] = {
        {"L'EPi (%0:.3f %2:s) è inferiore al valore limite (%1:.3f %2:s)", {12.34567, 40.0, std::string("kWh/m²")},
         "L'EPi (12,346 kWh/m²) è inferiore al valore limite (40,000 kWh/m²)"},
        {"Il rendimento termico utile (%.1f%%) è superiore al valore limite (%.1f%%)", {93.25, 91.0},
         "Il rendimento termico utile (93,2%) è superiore al valore limite (91,0%)"},
        {"coprire almeno il %.0f%% (copertura del %.1f%%)", {50.0, 62.44}, "coprire almeno il 50% (copertura del 62,4%)"},
        {"H'T (%.2f) limite (%.2f)", {0.555, 0.5}, "H'T (0,56) limite (0,50)"},
        {"efficienza (%.4f)", {0.81234}, "efficienza (0,8123)"},
        // After a position the plain conversions go on from there.
        {"%1:s %s %0:s", {std::string("a"), std::string("b"), std::string("c")}, "b c a"},
        {"inferiore al 18%%", {}, "inferiore al 18%"},
        {"%d anni", {3.0}, "3 anni"},
    };
    for (const Caso &caso : casi) EXPECT_EQ(FormattaVerifica(caso.Testo, caso.Argomenti), caso.Atteso) << caso.Testo;

    // A conversion without its argument or of the wrong kind is an error, not a guess.
    EXPECT_THROW(FormattaVerifica("(%.3f) (%.3f)", {1.0}), EUNIException);
    // The kinds are not converted into each other: a number is refused by %s here, and text is
    // refused by %.3f in the next line.
    EXPECT_THROW(FormattaVerifica("(%s)", {1.0}), EUNIException);
    EXPECT_THROW(FormattaVerifica("(%.3f)", {std::string("x")}), EUNIException);
    // A percent sign that ends the text starts a conversion that never gets its letter. A literal
    // percent has to be doubled, as in "18%%" above.
    EXPECT_THROW(FormattaVerifica("fine %", {}), EUNIException);
}

// ---------------------------------------------------------------------------
// Check items

TEST(CertificazioneVerifiche, ItemsStartWithTheirDefaults)
{
    auto c = std::make_shared<TUNICertificazione>();
    IUNICertificazioneStrutturaPtr s = c->GetStrutture()->Add();
    EXPECT_TRUE(s->GetEspostaSoloNord());
    EXPECT_FALSE(s->GetVerificaGlaser());
    EXPECT_FALSE(s->GetVerificaMassa());
    EXPECT_FALSE(s->GetMassaVerificata());
    EXPECT_EQ(s->GetFacciate()->GetCount(), 0);
    // A new item has the undefined partition kind. Trova compares the kind exactly, so the item is
    // not found as a divider or a non-divider until SetDivisorio has been called.
    EXPECT_EQ(s->GetDivisorio(), TUNIDivisorio::ueDivisorioIndefinito);
    // No engine above: the condensation base keeps its own default.
    EXPECT_TRUE(s->GetCanEvaporate());
    EXPECT_THROW(s->PreparaGlaser(nullptr, TUNIMonthValues{}, 10, 4), EUNIException);

    IUNICertificazioneFinestraPtr f = c->GetFinestre()->Add();
    // These two flags start as true, unlike the other flags checked in this test, so a round trip
    // can only prove that they are saved by setting them to false.
    EXPECT_TRUE(f->GetFronteStrada());
    EXPECT_TRUE(f->GetEspostaSoloNord());
    EXPECT_FALSE(f->GetStrutturaInterna());
    EXPECT_EQ(f->Getgglsh(), 0);
    EXPECT_EQ(f->GetIDFinestra(), 0);
    EXPECT_EQ(c->GetPorte()->Add()->GetIDPorta(), 0);
    EXPECT_EQ(c->GetVetrate()->Add()->GetIDVetrata(), 0);
    EXPECT_EQ(f->GetU(), 0);
    EXPECT_EQ(f->GetUlimRiq(), 0);
}

TEST(CertificazioneVerifiche, TrovaMatchesTheIdAndThePartitionKind)
{
    auto c = std::make_shared<TUNICertificazione>();
    IUNICertificazioneFinestrePtr finestre = c->GetFinestre();
    // Gives each window its own U value, which then serves as a label telling which of several
    // items with the same ID was found.
    auto aggiungi = [&](int32_t id, TUNIDivisorio d, double u) {
        IUNICertificazioneFinestraPtr f = finestre->Add();
        f->SetID(id);
        f->SetDivisorio(d);
        f->SetU(u);
    };
    aggiungi(7, TUNIDivisorio::ueNonDivisorio, 1.1);
    aggiungi(7, TUNIDivisorio::ueDivisorio, 2.2);
    aggiungi(8, TUNIDivisorio::ueNonDivisorio, 3.3);
    // Repeats the ID and kind of the second window. Trova must return the earlier one, so the
    // expected U for 7 as a divider is 2.2 and not 4.4.
    aggiungi(7, TUNIDivisorio::ueDivisorio, 4.4);

    struct Caso {
        int32_t ID;
        TUNIDivisorio Divisorio;
        double U;  // 0: none found
    };
    using enum TUNIDivisorio;
    // The last three cases each miss in a different way: the ID exists with another kind, the kind
    // asked for is the undefined one, and the ID does not exist. The undefined kind is therefore
    // no wildcard.
    for (const Caso &caso : {Caso{7, ueNonDivisorio, 1.1}, Caso{7, ueDivisorio, 2.2}, Caso{8, ueNonDivisorio, 3.3},
                             Caso{8, ueDivisorio, 0}, Caso{7, ueDivisorioIndefinito, 0}, Caso{9, ueNonDivisorio, 0}}) {
        IUNICertificazioneFinestraPtr f = finestre->Trova(caso.ID, caso.Divisorio);
        // Zero can stand for "not found" because no window above was given a U of 0.
        const double u = f ? f->GetU() : 0;
        EXPECT_EQ(u, caso.U) << caso.ID << " " << int(caso.Divisorio);
    }
    // The untyped search of the base answers the same item.
    IUNIVerificaItemsPtr base = c->GetStrutture();
    // A divider window with ID 7 already exists in the same certificate, yet the structures do not
    // find it: each kind of item is searched in its own list.
    EXPECT_EQ(base->Trova(7, TUNIDivisorio::ueDivisorio), nullptr);
    IUNICertificazioneStrutturaPtr s = c->GetStrutture()->Add();
    s->SetID(7);
    s->SetDivisorio(TUNIDivisorio::ueDivisorio);
    // Compares pointers after converting to the base interface, so the base search must hand back
    // the very same object and not an equal copy.
    EXPECT_EQ(base->Trova(7, TUNIDivisorio::ueDivisorio), IUNIVerificaItemPtr(s));
}

TEST(CertificazioneVerifiche, FacadesByExactNameWithTheirMeanTransmittances)
{
    auto c = std::make_shared<TUNICertificazione>();
    IUNICertificazioniFacciatePtr facciate = c->GetStrutture()->Add()->GetFacciate();
    IUNICertificazioneFacciataPtr nord = facciate->Add("Nord");
    IUNICertificazioneFacciataPtr sud = facciate->Add("Sud");
    EXPECT_EQ(facciate->FindByName("Nord"), nord);
    EXPECT_EQ(facciate->FindByName("Sud"), sud);
    // A difference in case, a trailing space and an empty name each give null: the name is neither
    // trimmed nor folded before it is compared.
    EXPECT_EQ(facciate->FindByName("nord"), nullptr);
    EXPECT_EQ(facciate->FindByName("Nord "), nullptr);
    EXPECT_EQ(facciate->FindByName(""), nullptr);

    // The means are quotients over the area: 6 / 20 = 0.3 for Um and 8 / 20 = 0.4 for Uc. The
    // south facade keeps zeros, so its Um is 0 / 0, which is NaN, and users of the value have to
    // expect that.
    nord->SetAm(20);
    nord->SetHm(6);
    nord->SetHc(8);
    EXPECT_DOUBLE_EQ(nord->GetUm(), 0.3);
    EXPECT_DOUBLE_EQ(nord->GetUc(), 0.4);
    // No area: the floating-point quotient, not a made-up value.
    EXPECT_TRUE(std::isnan(sud->GetUm()));
}

TEST(CertificazioneVerifiche, ItemsTravelWithTheCertificate)
{
    auto lista = std::make_shared<TUNICertificazioni>();
    IUNICertificazionePtr c = lista->Add();
    c->SetID(1);
    IUNICertificazioneStrutturaPtr s = c->GetStrutture()->Add();
    s->SetID(40);
    s->SetDivisorio(TUNIDivisorio::ueNonDivisorio);
    s->SetU(0.31);
    s->SetUc(0.36);
    s->SetUlim(0.34);
    s->SetVerificaGlaser(true);
    s->SetVerificaMassa(true);
    s->SetMassaVerificata(true);
    // This flag and the next start as true, so writing false is what shows that the saved value
    // wins over the default on loading.
    s->SetEspostaSoloNord(false);
    s->SetCanEvaporate(false);
    IUNICertificazioneFacciataPtr est = s->GetFacciate()->Add("Est");
    est->SetAm(12);
    est->SetHm(3.6);
    est->SetHc(4.2);
    IUNICertificazioneFinestraPtr f = c->GetFinestre()->Add();
    f->SetID(53);
    f->SetDivisorio(TUNIDivisorio::ueDivisorio);
    f->SetFronteStrada(false);
    f->SetStrutturaInterna(true);
    f->Setgglsh(0.45);
    f->SetEspostaSoloNord(false);
    f->SetUlim2(1.8);
    IUNICertificazionePortaPtr p = c->GetPorte()->Add();
    p->SetID(51);
    p->SetUlimRiq(1.4);
    c->GetVetrate()->Add()->SetID(52);

    auto doc = NewDoc();
    lista->SaveToXML(doc->EnsureRoot());
    const std::string xml = BodyXml(*doc);
    // The element of a facade and the element holding its name are both called Facciata, one
    // inside the other. The loader must therefore tell them apart by depth.
    for (const char *elemento : {"<Strutture><Struttura id=\"40\">", "<Facciate><Facciata><Facciata>Est</Facciata>",
                                 "<Porte><Porta id=\"51\">", "<Finestre><Finestra id=\"53\">",
                                 "<Vetrate><Vetrata id=\"52\">"})
        EXPECT_NE(xml.find(elemento), std::string::npos) << elemento << "\n" << xml;

    auto back = std::make_shared<TUNICertificazioni>();
    back->LoadFromXML(doc->EnsureRoot());
    IUNICertificazionePtr b = back->FindByID(1);
    ASSERT_NE(b, nullptr);
    // Finding the structure by ID and kind together also proves that the partition kind was saved,
    // since a reloaded item left at the undefined kind would not match.
    IUNICertificazioneStrutturaPtr bs = b->GetStrutture()->Trova(40, TUNIDivisorio::ueNonDivisorio);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->GetU(), 0.31);
    EXPECT_EQ(bs->GetUc(), 0.36);
    EXPECT_EQ(bs->GetUlim(), 0.34);
    EXPECT_TRUE(bs->GetVerificaGlaser());
    EXPECT_TRUE(bs->GetVerificaMassa());
    EXPECT_TRUE(bs->GetMassaVerificata());
    EXPECT_FALSE(bs->GetEspostaSoloNord());
    EXPECT_FALSE(bs->GetCanEvaporate());
    IUNICertificazioneFacciataPtr be = bs->GetFacciate()->FindByName("Est");
    ASSERT_NE(be, nullptr);
    // The mean values follow from the reloaded area and sums: 3.6 / 12 = 0.3 here and 4.2 / 12 =
    // 0.35 below.
    EXPECT_DOUBLE_EQ(be->GetUm(), 0.3);
    EXPECT_DOUBLE_EQ(be->GetUc(), 0.35);
    IUNICertificazioneFinestraPtr bf = b->GetFinestre()->Trova(53, TUNIDivisorio::ueDivisorio);
    ASSERT_NE(bf, nullptr);
    EXPECT_FALSE(bf->GetFronteStrada());
    EXPECT_TRUE(bf->GetStrutturaInterna());
    EXPECT_EQ(bf->Getgglsh(), 0.45);
    EXPECT_FALSE(bf->GetEspostaSoloNord());
    EXPECT_EQ(bf->GetUlim2(), 1.8);
    ASSERT_EQ(b->GetPorte()->GetCount(), 1);
    EXPECT_EQ(b->GetPorte()->GetItem(0)->GetUlimRiq(), 1.4);
    ASSERT_EQ(b->GetVetrate()->GetCount(), 1);
    EXPECT_EQ(b->GetVetrate()->GetItem(0)->GetID(), 52);
}

// ---------------------------------------------------------------------------
// Class scale

TEST(Classificazioni, ALimitBelongsToTheNextClassUnlessTheScaleClosesItsClasses)
{
    // Rows are added from the lowest limit to the highest, and the infinite limit of the last row
    // leaves no gap at the top.
    auto scala = std::make_shared<TUNIClassificazioni>();
    AddClassificazione(scala, "A", 0x9A3E, 10);
    AddClassificazione(scala, "B", 0x24CE5E, 20);
    AddClassificazione(scala, "G", 0x1700ED, kInf);
    struct Caso {
        double Valore;
        const char *Aperta;  // the rule of a scale: a limit opens the next class
        const char *Chiusa;  // a scale whose limits close their own class
    };
    // The two rules part only on an exact limit: 10 gives B when open and A when closed, 20 gives
    // G and B. The nextafter values are the doubles directly beside 10 and show that no tolerance
    // is applied. NaN fails every comparison and so ends in the last row under both rules, and
    // infinity is not below an infinite limit yet still gets G.
    const Caso casi[] = {
        {-1, "A", "A"},
        {std::nextafter(10.0, 0.0), "A", "A"},
        {10, "B", "A"},
        {std::nextafter(10.0, 20.0), "B", "B"},
        {20, "G", "B"},
        {1e300, "G", "G"},
        {kInf, "G", "G"},
        {std::nan(""), "G", "G"},
    };
    EXPECT_FALSE(scala->GetLimiteIncluso());
    for (const Caso &c : casi) EXPECT_EQ(scala->Classifica(c.Valore)->GetClasse(), c.Aperta) << c.Valore;
    // Switches the same scale over without rebuilding its rows, so the rule is applied when a
    // value is classified and not when a row is added.
    scala->SetLimiteIncluso(true);
    for (const Caso &c : casi) EXPECT_EQ(scala->Classifica(c.Valore)->GetClasse(), c.Chiusa) << c.Valore;
    EXPECT_EQ(scala->GetItem(1)->GetColore(), 0x24CE5E);

    // A copy places values by the same rule.
    auto copia = std::make_shared<TUNIClassificazioni>();
    // Taken while limits are included. A copy that carried only the rows would fall back to the
    // open rule and place 10 in B.
    copia->Assign(scala);
    EXPECT_EQ(copia->Classifica(10)->GetClasse(), "A");
}

TEST(Classificazioni, BeyondEveryFiniteLimitOrWithoutLimitsTheLastRow)
{
    // A last row with a finite limit (a regional scale) still takes what is above it.
    auto finita = std::make_shared<TUNIClassificazioni>();
    AddClassificazione(finita, "A", 0, 10);
    AddClassificazione(finita, "B", 0, 20);
    EXPECT_EQ(finita->Classifica(25)->GetClasse(), "B");

    // No reference value: NaN limits place everything in the last class.
    auto senzaRiferimento = std::make_shared<TUNIClassificazioni>();
    // Comparisons with a NaN limit are false, so neither of these rows can take a value, not even
    // 0, and the search runs through to G.
    AddClassificazione(senzaRiferimento, "A4", 0, std::nan(""));
    AddClassificazione(senzaRiferimento, "A3", 0, std::nan(""));
    AddClassificazione(senzaRiferimento, "G", 0, kInf);
    for (double v : {0.0, 50.0, std::nan("")}) EXPECT_EQ(senzaRiferimento->Classifica(v)->GetClasse(), "G") << v;

    // An empty scale has no last row to fall back on and returns null, which callers must check
    // before asking for the class name.
    EXPECT_EQ(std::make_shared<TUNIClassificazioni>()->Classifica(5), nullptr);
}

} // namespace
