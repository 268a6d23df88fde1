// The rules of the national 2015 certificate that need no document: validity,
// reasons and objects, recommended measures, checks of single values, the
// unit-number ranges and the quality indices of the standard XML.
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"

#include "engine/envelope/KelvoEngine.h"
#include "engine/rules/Classificazioni.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvo::certificates {
namespace {

// Turns a date into text so that a date and a missing one can be compared with the same string
// check. An empty value gives the word "null", which no formatted date can equal.
std::string Data(const Variant &v)
{
    if (v.IsNullOrEmpty()) return "null";
    const DateParts d = DecodeDate(v.AsDateTime());
    // dd/mm/yyyy takes ten characters and the terminator, so sixteen bytes hold any four-digit
    // year; snprintf would cut a longer text rather than overrun.
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", d.day, d.month, d.year);
    return b;
}

TEST(AttestatoRegole, ValidityDateIsTenYearsLessOneDay)
{
    // The leap-year rows fix the order of the steps. 29/02/2016 less one day is 28/02/2016, and
    // ten years on is 28/02/2026. Adding the years first and falling back to 28/02/2026 would
    // leave 27/02/2026 once the day is taken. 01/03/2016 ends on the same day, since 2026 has no
    // 29 February. The last two rows cross a year end and stay inside a December.
    const struct {
        int y, m, d;
        const char *expected;
    } cases[] = {
        {2016, 2, 29, "28/02/2026"}, {2016, 3, 15, "14/03/2026"}, {2016, 3, 1, "28/02/2026"},
        {2019, 1, 1, "31/12/2028"},  {2015, 12, 31, "30/12/2025"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Data(DataScadenzaAttestato(Variant::FromDateTime(EncodeDate(c.y, c.m, c.d)))), c.expected)
            << c.d << "/" << c.m << "/" << c.y;
    // A certificate without a date has no expiry, rather than one counted from some default day.
    EXPECT_EQ(Data(DataScadenzaAttestato(Variant::Null())), "null");
}

TEST(AttestatoRegole, ReasonsFollowTheKindOfWorks)
{
    // Keeps only the codes, in the order in which the reasons are offered, so the vector
    // comparisons below check the order as well as the content.
    auto codici = [](const Variant &t) {
        std::vector<int> r;
        for (const auto &m : MotivazioniAmmesse(t)) r.push_back(m.Codice);
        return r;
    };
    const std::vector<int> nuova = {0}, ristrutturazione = {3}, riqualificazione = {4}, altre = {1, 2, 5};
    for (int t : {1, 2, 5}) EXPECT_EQ(codici(t), nuova) << t;
    for (int t : {3, 4}) EXPECT_EQ(codici(t), ristrutturazione) << t;
    EXPECT_EQ(codici(6), riqualificazione);
    // Kinds of works without a list of their own, and a null kind, share the general list {1, 2,
    // 5}.
    for (int t : {0, 7, 8}) EXPECT_EQ(codici(t), altre) << t;
    EXPECT_EQ(codici(Variant::Null()), altre);
    // The stored ID is not the code.
    EXPECT_EQ(MotivazioniAmmesse(6).front().ID, 2);
    // The argument is the stored ID and the result is the code. With no ID the answer is -1 and
    // not 0, because 0 is a real code, the one offered for kinds 1, 2 and 5.
    EXPECT_EQ(CodiceMotivazione(4), kCodiceMotivazioneAltro);
    EXPECT_EQ(CodiceMotivazione(Variant::Null()), -1);
}

TEST(AttestatoRegole, ObjectsByUnitCounts)
{
    // The first argument of IsOggettoAllowed is 0 for the whole building, 1 for a single unit and
    // 2 for a group. One unit in a document of one may be either whole or unit; one out of three
    // is only a unit. Two out of five are a group, and so is a certificate that counts no units.
    const struct {
        int certificate, document;
        bool whole, unit, group;
    } cases[] = {{2, 5, false, false, true}, {1, 1, true, true, false}, {1, 3, false, true, false},
                 {0, 3, false, false, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(IsOggettoAllowed(0, c.certificate, c.document), c.whole);
        EXPECT_EQ(IsOggettoAllowed(1, c.certificate, c.document), c.unit);
        EXPECT_EQ(IsOggettoAllowed(2, c.certificate, c.document), c.group);
    }
    // A choice that the counts allow is kept, as 0 is with one unit out of one. Otherwise the
    // allowed object replaces it: 2 for two units out of five, 1 for one out of three. With no
    // choice yet, one out of one proposes the unit although the whole building is allowed too.
    EXPECT_EQ(OggettoProposto(0, 2, 5), 2);
    EXPECT_EQ(OggettoProposto(0, 1, 1), 0);
    EXPECT_EQ(OggettoProposto(0, 1, 3), 1);
    EXPECT_EQ(OggettoProposto(Variant::Null(), 1, 1), 1);
}

// One of the two input-data boxes is always ticked: the certifier's choice,
// else the energy project of works that have one, else a survey.
TEST(AttestatoRegole, InputDataComeFromTheProjectOrASurvey)
{
    using enum engine::TUNITipoIntervento;
    // The first two rows set the choice against what the works alone would give, so they fail if
    // the works ever win over the certifier. The rows with a null choice show which works count as
    // having a project.
    const struct {
        Variant Scelta;
        engine::TUNITipoIntervento Intervento;
        int Atteso;
    } casi[] = {
        {Variant(2), ueInterventoNuovaCostruzione, kDatiIngressoRilievo},
        {Variant(1), ueInterventoNessuno, kDatiIngressoProgetto},
        {Variant::Null(), ueInterventoNuovaCostruzione, kDatiIngressoProgetto},
        {Variant::Null(), ueInterventoRistrutturazione, kDatiIngressoProgetto},
        {Variant::Null(), ueInterventoNessuno, kDatiIngressoRilievo},
        {Variant::Null(), ueInterventoManutenzioneStraordinaria, kDatiIngressoRilievo},
        // A value of no choice is none.
        {Variant(0), ueInterventoNessuno, kDatiIngressoRilievo},
    };
    for (const auto &c : casi)
        EXPECT_EQ(DatiIngressoAPE(c.Scelta, c.Intervento), c.Atteso) << int(c.Intervento);
}

TEST(AttestatoRegole, PostalCodesAndClasses)
{
    // A postal code is exactly five digits. "00a12" and " 0012" are five characters long, so a
    // check of the length alone would let them through; the leading space is not trimmed away.
    for (const char *bad : {"0012", "001234", "00a12", "", " 0012"}) EXPECT_FALSE(IsValidCAP(bad)) << bad;
    EXPECT_TRUE(IsValidCAP("00123"));
    for (const char *ok : {"A4", "A1", "B", "G"}) EXPECT_TRUE(IsEnergyClass(ok)) << ok;
    // Class names match exactly: lower case is refused, and so is a bare "A", because the A band
    // exists only with its number.
    for (const char *bad : {"A+", "a4", "H", "", "A"}) EXPECT_FALSE(IsEnergyClass(bad)) << bad;
}

// Builds a filled row for the tests below. Ristrutturazione is not set here, so a test that
// depends on it sets it afterwards.
TRigaIntervento Riga(const std::string &nome, double tr, const char *classe, double q)
{
    TRigaIntervento r;
    r.Nome = nome;
    r.TempoRitorno = tr;
    r.Classe = std::string(classe);
    r.Prestazione = q;
    return r;
}

TEST(AttestatoRaccomandazioni, MemoRoundTripsAndReadsOlderMemos)
{
    TRaccomandazioni r;
    // The first row uses a coded measure and the second a free text, because the two must both
    // come back with their names. 7.5 is a tie between 7 and 8, and 8 is the even one.
    r.Righe[0] = Riga(engine::DescrizioneIntervento(5), 7.5, "C", 80.25);
    r.Righe[0].Ristrutturazione = true;
    r.Righe[1] = Riga("Una misura libera", 12, "D", 100);
    r.PER = Riga("", 6, "B", 60);
    const std::string memo = SaveRaccomandazioniXML(r);
    EXPECT_NE(memo.find("<Document>"), std::string::npos) << memo;
    // A measure found among the coded ones is stored with its number, here the same 5 that gave
    // the name.
    EXPECT_NE(memo.find("<Tipo>5</Tipo>"), std::string::npos);
    // Payback in whole years, halves to even.
    EXPECT_NE(memo.find("<TR>8</TR>"), std::string::npos);
    // The trip is exact for the performance but not for the payback: 80.25 returns as it was,
    // while 7.5 returns as the 8 that was written.
    const TRaccomandazioni back = LoadRaccomandazioniXML(memo);
    EXPECT_EQ(back.Righe[0].Nome, r.Righe[0].Nome);
    EXPECT_TRUE(back.Righe[0].Ristrutturazione);
    EXPECT_EQ(back.Righe[0].TempoRitorno.AsInteger(), 8);
    EXPECT_EQ(back.Righe[0].Classe.AsString(), "C");
    EXPECT_DOUBLE_EQ(back.Righe[0].Prestazione.AsFloat(), 80.25);
    EXPECT_EQ(back.Righe[1].Nome, "Una misura libera");
    EXPECT_TRUE(TRaccomandazioni::IsGridRowEmpty(back.Righe[2]));
    EXPECT_EQ(back.PER.Classe.AsString(), "B");
    EXPECT_EQ(back.PER.TempoRitorno.AsInteger(), 6);

    // An older memo has only a name and a performance. What it lacks must read as missing and not
    // as zero: the payback is null, the renovation flag false and the achievable row empty.
    const TRaccomandazioni legacy = LoadRaccomandazioniXML(
        "<Document><Interventi><Intervento><Nome>Coibentazione della copertura</Nome><Q>40</Q></Intervento>"
        "</Interventi></Document>");
    EXPECT_EQ(legacy.Righe[0].Nome, "Coibentazione della copertura");
    EXPECT_FALSE(legacy.Righe[0].Ristrutturazione);
    EXPECT_TRUE(legacy.Righe[0].TempoRitorno.IsNull());
    EXPECT_DOUBLE_EQ(legacy.Righe[0].Prestazione.AsFloat(), 40);
    EXPECT_TRUE(legacy.PERVuota());
    // A memo that is cut short raises an error, so it can't be taken for one without
    // recommendations.
    EXPECT_THROW(LoadRaccomandazioniXML("<Document><Interventi>"), EXMLError);
}

TEST(AttestatoRaccomandazioni, DeletingARowMovesTheOthersUp)
{
    TRaccomandazioni r;
    for (int i = 0; i < kRigheInterventi; ++i) {
        // Row i holds measure i + 1, so the name alone tells where each row ended up after the
        // deletion.
        r.Righe[i] = Riga(engine::DescrizioneIntervento(i + 1), i, "C", 10.0 * i);
        // Set on every row so that a flag left behind in the vacated last row would show in the
        // final check.
        r.Righe[i].Ristrutturazione = true;
    }
    // The index counts from zero, so this removes measure 3. Row 2 then holds measure 4, which is
    // the i + 2 checked below, and row 5 is left empty.
    r.Elimina(2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(r.Righe[i].Nome, engine::DescrizioneIntervento(i + 1));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(r.Righe[i].Nome, engine::DescrizioneIntervento(i + 2));
    EXPECT_TRUE(TRaccomandazioni::IsGridRowEmpty(r.Righe[5]));
    EXPECT_FALSE(r.Righe[5].Ristrutturazione);
}

TEST(AttestatoRaccomandazioni, ScenarioImport)
{
    TXMLDocument xml;
    // The scenario and its only measure carry different figures (50, B, 11 against 70.5, C, 8), so
    // the checks can tell which of the two a value came from.
    xml.LoadFromBytes("<scenario id=\"9\"><EP>50</EP><classe>B</classe><tempoRitorno>11</tempoRitorno>"
                      "<interventi><intervento id=\"3\"><EP>70.5</EP><classe>C</classe>"
                      "<tempoRitorno>8</tempoRitorno></intervento></interventi></scenario>",
                      "");
    TRaccomandazioni r;
    // Old rows fill the whole grid first: the import must replace all of them, not just the ones
    // it has measures for.
    for (int i = 0; i < kRigheInterventi; ++i) r.Righe[i] = Riga("vecchia", 1, "G", 1);
    // Translates the scenario's own measure id into a coded name. Id 3 stands for measure 8, which
    // shows that the id is not used as the code; other ids get an empty name.
    const auto nome = [](int id) { return id == 3 ? engine::DescrizioneIntervento(8) : std::string(); };
    ImportaInterventiScenario(r, xml.EnsureRoot(), nome);
    EXPECT_EQ(r.Righe[0].Nome, engine::DescrizioneIntervento(8));
    EXPECT_DOUBLE_EQ(r.Righe[0].Prestazione.AsFloat(), 70.5);
    for (int i = 1; i < kRigheInterventi; ++i) EXPECT_TRUE(TRaccomandazioni::IsGridRowEmpty(r.Righe[i])) << i;
    // One measure: the achievable row is that measure's result, not the scenario's.
    EXPECT_EQ(r.PER.Classe.AsString(), "C");
    EXPECT_EQ(r.PER.TempoRitorno.AsInteger(), 8);

    // A scenario without measures is refused with a warning, and the first row must still be the
    // one imported above, so the refusal has to come before the grid is cleared.
    TXMLDocument vuoto;
    vuoto.LoadFromBytes("<scenario><EP>50</EP><interventi/></scenario>", "");
    const TRaccomandazioni before = r;
    EXPECT_THROW(ImportaInterventiScenario(r, vuoto.EnsureRoot(), nome), EWarning);
    EXPECT_EQ(r.Righe[0].Nome, before.Righe[0].Nome);
}

TEST(AttestatoRaccomandazioni, Validity)
{
    const TRigaIntervento per = Riga("", 6, "B", 60);
    const TRigaIntervento completa = Riga(engine::DescrizioneIntervento(1), 6, "C", 70);
    // The three answers are separate. AlmenoUna is true as soon as one row is filled in, even
    // wrongly; PERValida looks at the achievable row alone; Valide needs a filled row, no wrong
    // one and a valid achievable row.
    const struct {
        const char *caso;
        std::vector<TRigaIntervento> righe;
        TRigaIntervento per;
        bool valide, almenoUna, perValida;
    } cases[] = {
        {"empty rows, valid achievable", {}, per, false, false, true},
        {"one complete row, empty achievable", {completa}, TRigaIntervento(), false, true, false},
        {"class A+", {Riga(engine::DescrizioneIntervento(1), 6, "A+", 70)}, per, false, true, true},
        {"negative performance", {Riga(engine::DescrizioneIntervento(1), 6, "C", -1)}, per, false, true, true},
        {"uncoded measure", {Riga("Misura inventata", 6, "C", 70)}, per, false, true, true},
        {"complete", {completa}, per, true, true, true},
    };
    for (const auto &c : cases) {
        // A new object for each case, so that rows of the previous case don't remain in the grid.
        TRaccomandazioni r;
        for (size_t i = 0; i < c.righe.size(); ++i) r.Righe[i] = c.righe[i];
        r.PER = c.per;
        const TVerificaRaccomandazioni v = CheckRaccomandazioni(r, false);
        EXPECT_EQ(v.Valide, c.valide) << c.caso;
        EXPECT_EQ(v.AlmenoUna, c.almenoUna) << c.caso;
        EXPECT_EQ(v.PERValida, c.perValida) << c.caso;
    }
}

// The missing-data line of the achievable row names what is missing.
TEST(AttestatoRaccomandazioni, TheAchievableRowsMissingColumnsAreNamed)
{
    // Each row starts complete and loses one value, so only that column may be named. The empty
    // name is never reported, since the achievable row has none.
    TRigaIntervento senzaClasse = Riga("", 6, "B", 60);
    senzaClasse.Classe = Variant::Null();
    TRigaIntervento senzaTempo = Riga("", 6, "B", 60);
    senzaTempo.TempoRitorno = Variant::Null();
    const struct {
        TRigaIntervento per;
        const char *colonne;
    } cases[] = {
        {Riga("", 6, "B", 60), ""},
        {TRigaIntervento(), "tempo di ritorno, classe, prestazione energetica"},
        {senzaClasse, "classe"},
        {senzaTempo, "tempo di ritorno"},
        {Riga("", 6, "A+", 60), "classe"},
        {Riga("", 6, "B", -1), "prestazione energetica"},
    };
    // A value that is present but not acceptable, such as class A+ or a performance of -1, is
    // named just like a missing one. Several columns are listed in a fixed order, separated by
    // commas.
    for (const auto &c : cases) EXPECT_EQ(ColonneMancantiRiga(c.per), c.colonne) << c.colonne;
}

// Flattens the written nodes into one line, with ranges as "R1/3" and single numbers as they are,
// so one comparison covers the values, the grouping and the order of the elements.
std::string Subalterni(const IXMLNodePtr &n)
{
    std::string s;
    for (int i = 0; i < n->GetChildCount(); ++i) {
        const IXMLNodePtr c = n->GetChild(i);
        if (c->GetName() == "subalterni")
            // The pairs follow one another: subDA, subA, subDA, subA ...
            for (int k = 0; k + 1 < c->GetChildCount(); k += 2) {
                // EXPECT and not ASSERT: a failed ASSERT returns without a value, which gtest
                // allows only in functions returning void.
                EXPECT_EQ(c->GetChild(k)->GetName(), "subDA");
                EXPECT_EQ(c->GetChild(k + 1)->GetName(), "subA");
                s += "R" + c->GetChild(k)->GetText() + "/" + c->GetChild(k + 1)->GetText() + " ";
            }
        else
            s += c->GetText() + " ";
    }
    return s;
}

TEST(AttestatoXMLValori, UnitNumberRangesAndSingles)
{
    TXMLDocument xml;
    const IXMLNodePtr a = xml.EnsureRoot()->AddChild("a");
    // The numbers arrive unsorted, with 13 first, yet 10 to 13 still form one range. Two
    // neighbours such as 7 and 8 are enough for a range. Ranges are written before singles, which
    // is why 5 comes last.
    EXPECT_TRUE(WriteSubalterni(a, {13, 1, 2, 3, 5, 7, 8, 10, 11, 12}).empty());
    EXPECT_EQ(Subalterni(a), "R1/3 R7/8 R10/13 5 ");

    const IXMLNodePtr b = xml.EnsureRoot()->AddChild("b");
    std::vector<int> isolati;
    // The odd numbers from 1 to 49 have no neighbours, so nothing can be merged and the limits of
    // the format are reached.
    for (int i = 0; i < 25; ++i) isolati.push_back(2 * i + 1);
    const std::vector<int> lost = WriteSubalterni(b, isolati);
    // Twenty singles and four ranges take 24 of the 25 numbers, each range carrying just one of
    // them. The number left over is returned to the caller instead of being dropped in silence.
    EXPECT_EQ(lost, std::vector<int>({49}));
    int ranges = 0, singles = 0;
    for (int i = 0; i < b->GetChildCount(); ++i)
        if (b->GetChild(i)->GetName() == "subalterni") ranges = b->GetChild(i)->GetChildCount() / 2;
        else ++singles;
    EXPECT_EQ(ranges, 4);
    EXPECT_EQ(singles, 20);

    const IXMLNodePtr c = xml.EnsureRoot()->AddChild("c");
    EXPECT_TRUE(WriteSubalterni(c, {}).empty());
    EXPECT_EQ(c->GetChildCount(), 0);
}

TEST(AttestatoXMLValori, YearsQualityAndCarriers)
{
    // Years are held between 1000 and 2100, both ends included, and a missing year becomes the
    // lower end.
    for (const auto &[in, out] : std::vector<std::pair<Variant, int>>{
             {850, 1000}, {2150, 2100}, {1000, 1000}, {2100, 2100}, {1975, 1975}, {Variant::Null(), 1000}})
        EXPECT_EQ(ClampAnno(in), out);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The second argument is the reference. Both bounds belong to the better band: 50 against 50
    // is still 0, and 85, which is 1.7 times 50, is still 1, while 85.1 is already 2. A value or
    // reference that is not finite gives -1 instead of a quality.
    EXPECT_EQ(GetQualitaInvernale(50, 50), 0);
    EXPECT_EQ(GetQualitaInvernale(85, 50), 1);
    EXPECT_EQ(GetQualitaInvernale(85.1, 50), 2);
    EXPECT_EQ(GetQualitaInvernale(50, inf), -1);
    EXPECT_EQ(GetQualitaInvernale(nan, 50), -1);
    // Both arguments count. With the second at 0.1, going from 0.02 to 0.05 moves the result from
    // 0 to 1; with the first held at 0.05, going from 0.1 to 0.2 moves it from 1 to 2.
    EXPECT_EQ(GetQualitaEstiva(0.02, 0.1), 0);
    EXPECT_EQ(GetQualitaEstiva(0.05, 0.1), 1);
    EXPECT_EQ(GetQualitaEstiva(0.05, 0.2), 2);
    EXPECT_EQ(GetQualitaEstiva(0.02, nan), -1);

    TConsumoVettore v;
    // Adding nothing doesn't make a carrier present. Taking 150 from 100 stops at 0 instead of -50
    // and makes the carrier absent again.
    AddConsumo(v, 3, 0);
    EXPECT_FALSE(v.Presente);
    AddConsumo(v, 3, 100);
    SubtractConsumo(v, 150);
    EXPECT_FALSE(v.Presente);
    EXPECT_EQ(v.Totale, 0);
}

TEST(AttestatoXMLValori, GridElectricityDoesNotDependOnTheZonesOrder)
{
    // One zone draws 100 kWh, the other uses 30 kWh of its own production:
    // subtracting zone by zone with a clamp would give 100 or 70 by the order.
    const std::vector<TElettricitaZona> ab = {{100, 0}, {0, 30}}, ba = {{0, 30}, {100, 0}};
    for (const auto &zone : {ab, ba}) {
        // 70 is the whole draw, 100 + 0, less the whole self-use, 0 + 30. In the last case 20 less
        // 50 is below zero, so the carrier is absent.
        const TConsumoVettore r = ConsumoElettricoRete(zone);
        EXPECT_TRUE(r.Presente);
        EXPECT_DOUBLE_EQ(r.Totale, 70);
        EXPECT_EQ(r.UM, 3);
    }
    // More self-use than drawn: no grid electricity at all.
    EXPECT_FALSE(ConsumoElettricoRete({{20, 0}, {0, 50}}).Presente);
}

TEST(AttestatoXMLValori, ClassNeedsANumericScale)
{
    auto scala = std::make_shared<engine::TUNIClassificazioni>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows go from the best class to the worst with rising limits, each being the highest
    // value its class accepts.
    const std::pair<const char *, double> righe[] = {{"A4", 20}, {"A3", 40}, {"B", 60}, {"G", 1e9}};
    for (const auto &[classe, limite] : righe) {
        auto r = std::dynamic_pointer_cast<engine::IUNIClassificazione>(scala->Add());
        r->SetClasse(classe);
        r->SetLimite(limite);
    }
    EXPECT_EQ(GetClasseEnergetica(scala, 10), "A4");
    // The limit belongs to its class, so 20 is still A4. 50 is over the 40 of A3 and within the 60
    // of B. A value beyond the last limit still gets the last class, but NaN gets none.
    EXPECT_EQ(GetClasseEnergetica(scala, 20), "A4");
    EXPECT_EQ(GetClasseEnergetica(scala, 50), "B");
    EXPECT_EQ(GetClasseEnergetica(scala, 5e9), "G");
    EXPECT_EQ(GetClasseEnergetica(scala, nan), "");
    // Without a reference building every limit is NaN: no class, not the best one.
    for (int i = 0; i < scala->GetCount(); ++i) scala->GetItem(i)->SetLimite(nan);
    EXPECT_EQ(GetClasseEnergetica(scala, 50), "");
    EXPECT_EQ(GetClasseEnergetica(nullptr, 50), "");
}

// A measure reaches the class its EPgl,nren has on the certificate's scale:
// the flat's scale (EPgl,nren,rif 93,18) puts 140 in D, not in the C typed.
TEST(AttestatoXMLValori, AMeasuresClassFollowsItsPerformanceOnTheScale)
{
    auto scala = std::make_shared<engine::TUNIClassificazioni>();
    const double rif = 93.18;
    // Each limit is a multiple of the reference. C ends at 1.5 x 93.18 = 139.77 and D at 2.0 x
    // 93.18 = 186.36, so 140 just misses C.
    const std::pair<const char *, double> righe[] = {{"A4", 0.4}, {"A3", 0.6}, {"A2", 0.8}, {"A1", 1.0}, {"B", 1.2},
                                                     {"C", 1.5},  {"D", 2.0},  {"E", 2.6},  {"F", 3.5},  {"G", 1e9}};
    for (const auto &[classe, k] : righe) {
        auto r = std::dynamic_pointer_cast<engine::IUNIClassificazione>(scala->Add());
        r->SetClasse(classe);
        r->SetLimite(k * rif);
    }
    const TRigaIntervento tipico{"Isolamento termico delle pareti", false, 6, std::string("C"), 140.0};
    EXPECT_EQ(ClasseIntervento(tipico, scala), "D");
    // Without a performance, or before the calculation gives a scale, the class stays as typed.
    EXPECT_EQ(ClasseIntervento({"Isolamento", false, 6, std::string("C"), Variant::Null()}, scala), "C");
    EXPECT_EQ(ClasseIntervento(tipico, nullptr), "C");

    TRaccomandazioni r;
    r.Righe[0] = tipico;
    // 120 lies between the limits of B (111.82) and C (139.77), so the typed C is right, and it is
    // below the building's 137.19. Neither this row nor the achievable one may add a message.
    r.Righe[1] = {"Sostituzione del generatore", false, 8, std::string("C"), 120.0};
    r.PER = {"", false, 6, std::string("C"), 120.0};
    std::vector<std::string> l;
    CheckClassiInterventi(r, scala, 137.19, "kWh/m\u00b2", l);
    // Both messages come from the first row: one for the class, one because 140 is above 137.19.
    // The test must stop here if the count differs, as the next lines index the list.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NE(l[0].find("classe C dell'intervento \"Isolamento termico delle pareti\""), std::string::npos) << l[0];
    EXPECT_NE(l[0].find("in classe D"), std::string::npos) << l[0];
    // Worse than the building as it is: named, whatever its class.
    EXPECT_NE(l[1].find("\"Isolamento termico delle pareti\" (140,00 kWh/m\u00b2 anno)"), std::string::npos) << l[1];
    EXPECT_NE(l[1].find("(137,19 kWh/m\u00b2 anno)"), std::string::npos) << l[1] << ": Italian decimals";
    EXPECT_NE(l[1].find("superiore a quella attuale"), std::string::npos) << l[1];
    // Rows that agree with the scale and improve on the building say nothing.
    l.clear();
    r.Righe[0] = {};
    CheckClassiInterventi(r, scala, 137.19, "kWh/m\u00b2", l);
    // gtest evaluates the streamed text only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(l.empty()) << l.front();
}

TEST(AttestatoXMLValori, PlantTypes)
{
    std::string d;
    TGeneratoreCertificato g;
    // Tipologia decides which other fields matter. For 1 the combustion type separates condensing
    // from standard; for 2 the machine and the pump type make up the name; for 5 the fuel
    // separates a water heater from electric heating.
    const struct {
        int tipologia, combustione, macchina, pompa, combustibile, code;
        const char *descr;
    } cases[] = {
        {1, 1, 0, 0, 5, 1, "Caldaia a condensazione"}, {1, 0, 0, 0, 5, 0, "Caldaia standard"},
        {2, 0, 0, 1, 0, 5, "PDC elettrica aria-acqua"}, {2, 0, 2, 4, 0, 10, "PDC ad assorbimento acqua-aria"},
        {2, 0, 1, 5, 0, 15, "PDC a motore endotermico acqua-acqua"}, {4, 0, 0, 0, 0, 19, "Teleriscaldamento"},
        {5, 0, 0, 0, 3, 31, "Scalda acqua"}, {5, 0, 0, 0, 0, 3, "Riscaldamento elettrico"},
        {7, 0, 0, 0, 0, 16, "Impianto solare termico"},
    };
    // One generator serves all cases, so every case sets all five fields and nothing carries over
    // from the one before.
    for (const auto &c : cases) {
        g.Tipologia = c.tipologia;
        g.TipoCombustione = c.combustione;
        g.pdcTipoMacchina = c.macchina;
        g.TipoPompa = c.pompa;
        g.Combustibile = c.combustibile;
        // This call also fills d, so it has to come before the description is compared.
        EXPECT_EQ(GetTipoImpianto(g, d), c.code) << c.tipologia;
        EXPECT_EQ(d, c.descr) << c.tipologia;
    }
}

} // namespace
} // namespace kelvo::certificates

#include "wordprocessor/ResampleImageQt.h"

namespace kelvo::wordprocessor {
namespace {

TEST(ResampleEngine, LanczosReducesKeepingFlatColourAndEdges)
{
    TResampleEngine engine;
    // With no image loaded yet there is nothing to resample, and the result is null rather than a
    // blank bitmap.
    EXPECT_EQ(engine.Resample(TSize{10, 10}, rfLanczos3), nullptr);
    // Left half black, right half white.
    QImage source(400, 300, QImage::Format_RGB32);
    // QImage doesn't initialise its pixels, so each one is set. The edge at x = 200 falls at x =
    // 50 once the width is divided by four.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, x < 200 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    engine.LoadGraphic(BitmapFromQImage(source));
    const auto bitmap = engine.Resample(TSize{100, 75}, rfLanczos3);
    ASSERT_NE(bitmap, nullptr);
    const QImage out = QImageFromBitmap(*bitmap);
    // Stops on a wrong size, because the pixels read below would otherwise lie outside the image.
    ASSERT_EQ(out.size(), QSize(100, 75));
    // Far from the edge the colours stay what they were; at the edge they change within a few pixels.
    EXPECT_EQ(qRed(out.pixel(10, 30)), 0);
    EXPECT_EQ(qRed(out.pixel(90, 30)), 255);
    // 47 and 52 are within three pixels of the edge at 50, where the filter blends both sides and
    // may overshoot, so a margin of 40 levels is allowed. The picture is grey, so red speaks for
    // all channels.
    EXPECT_LT(qRed(out.pixel(47, 30)), 40);
    EXPECT_GT(qRed(out.pixel(52, 30)), 215);
    // A zero width keeps the source's width.
    const auto same = engine.Resample(TSize{0, 10}, rfLanczos3);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->Width(), 400);
}

} // namespace
} // namespace kelvo::wordprocessor
