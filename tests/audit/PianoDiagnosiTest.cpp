/*
 * Checks how the audit's economic results are turned into what is displayed: the yearly plan, the
 * table row of the payback time, the chart series with their legend, and the list of measures with
 * its total. The XML is built as text, parsed by Documento and handed to the readers as a root
 * node. The remaining helpers are tested on plain values.
 */
#include "audit/PianoDiagnosi.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using namespace kelvo::audit;

namespace {

// Each value is derived from the year by joining text, so a mix-up of years or fields shows. Year
// 7 gives a saving of 70.5, a deduction of 7, a flow of -7, a discounted flow of 7.25 and a VAN of
// 700.
std::string Anno(int q, const char *Tir)
{
    const std::string n = std::to_string(q);
    return "<anno><risparmio>" + n + "0.5</risparmio><detrazione>" + n + "</detrazione><flusso>-" + n +
           "</flusso><flussoAttualizzato>" + n + ".25</flussoAttualizzato><VAN>" + n + "00</VAN><TIR>" + Tir +
           "</TIR></anno>";
}

// Owns the parsed XML behind the node that Radice returns, so keep it alive while that node is in
// use.
struct Documento {
    TXMLDocument doc;
    explicit Documento(const std::string &Xml) { doc.LoadFromBytes(Xml, ""); }
    IXMLNodePtr Radice() { return doc.EnsureRoot(); }
};

std::string Piano(int Anni, const char *Tir)
{
    std::string xml = "<pianoEconomico>";
    for (int q = 0; q < Anni; ++q) xml += Anno(q, Tir);
    return xml + "</pianoEconomico>";
}

} // namespace

TEST(PianoDiagnosi, AnniLettiEAnnoZeroSenzaRisparmio)
{
    Documento d(Piano(31, "4.5"));
    const TPiano p = LeggiPiano(d.Radice());
    // The XML does carry a saving and a deduction for year 0; the reader leaves them out on
    // purpose.
    EXPECT_FALSE(p[0].Risparmio.has_value());
    EXPECT_FALSE(p[0].Detrazione.has_value());
    // Negative zero compares equal to zero, so the sign is not checked here.
    EXPECT_EQ(p[0].Flusso, -0.0);
    EXPECT_EQ(p[7].Risparmio, 70.5);
    EXPECT_EQ(p[7].Detrazione, 7.0);
    EXPECT_EQ(p[7].Flusso, -7.0);
    EXPECT_EQ(p[7].FlussoAttualizzato, 7.25);
    EXPECT_EQ(p[30].VAN, 3000.0);
    EXPECT_EQ(p[30].TIR, 4.5);
}

TEST(PianoDiagnosi, TirNanEPianoPiuCorto)
{
    // The temporary document lasts until the end of this statement, long enough for the plan to be
    // read into mostrato.
    TPiano mostrato = LeggiPiano(Documento(Piano(31, "4.5")).Radice());
    ASSERT_TRUE(mostrato[12].TIR.has_value());
    // The next plan replaces the whole table: no TIR of the previous one survives.
    mostrato = LeggiPiano(Documento(Piano(31, "NAN")).Radice());
    for (const TAnnoPiano &a : mostrato) EXPECT_FALSE(a.TIR.has_value());

    // Twenty years fill indexes 0 to 19; the rest of the fixed-size table must be empty.
    mostrato = LeggiPiano(Documento(Piano(20, "3")).Radice());
    EXPECT_TRUE(mostrato[19].VAN.has_value());
    for (int q = 20; q < kAnniPiano; ++q) {
        EXPECT_FALSE(mostrato[size_t(q)].VAN.has_value()) << q;
        EXPECT_FALSE(mostrato[size_t(q)].Flusso.has_value()) << q;
        EXPECT_FALSE(mostrato[size_t(q)].Risparmio.has_value()) << q;
    }
}

// Row 0 is a real row, so -1 stands for no row: no payback time, a negative one, or one past year
// 30.
TEST(PianoDiagnosi, RigaDelTempoDiRitorno)
{
    struct Caso {
        std::optional<double> Anni;
        int Riga;
    } casi[] = {{7.0, 7}, {0.0, 0}, {30.0, 30}, {31.0, -1}, {40.0, -1}, {std::nullopt, -1}, {-1.0, -1}};
    for (const Caso &c : casi) EXPECT_EQ(RigaRitorno(c.Anni), c.Riga);
}

// The setting lists series indexes separated by semicolons, in any order: "5;2" turns on positions
// 2 and 5. The legend appears only when more than one series is on.
TEST(PianoDiagnosi, SerieELegenda)
{
    struct Caso {
        const char *Valore;
        std::array<bool, 6> Attive;
        bool Legenda;
    } casi[] = {
        {"", {}, false},
        {"4", {false, false, false, false, true, false}, false},  // only "VAN [€]"
        {"0;1", {true, true, false, false, false, false}, true},
        {"5;2", {false, false, true, false, false, true}, true},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(SerieAttive(c.Valore), c.Attive) << c.Valore;
        EXPECT_EQ(LegendaVisibile(SerieAttive(c.Valore)), c.Legenda) << c.Valore;
    }
}

TEST(InterventiDiagnosi, ScenarioSenzaInterventiNonHaTotale)
{
    // The total depends on there being a measure: a child of another name does not count, even
    // though the scenario has an EPh of its own.
    Documento d("<scenario><id>2</id><interventi><nota/></interventi><EPh>5</EPh></scenario>");
    EXPECT_TRUE(LeggiInterventi(d.Radice(), {}).empty());
    Documento vuoto("<scenario><id>2</id></scenario>");
    EXPECT_TRUE(LeggiInterventi(vuoto.Radice(), {}).empty());
}

TEST(InterventiDiagnosi, RigheETotale)
{
    Documento d("<scenario><id>2</id><interventi>"
                "<intervento><id>41</id><EPh>10.5</EPh><EPw>2</EPw><EPc>1</EPc><CO2>3</CO2>"
                "<CO2Risparmiata>1.5</CO2Risparmiata><tempoRitorno>7</tempoRitorno><pianoEconomico/></intervento>"
                "<intervento><id>42</id><tempoRitorno></tempoRitorno></intervento>"
                "<intervento><id>43</id><tempoRitorno>x</tempoRitorno></intervento>"
                "</interventi><EPh>20</EPh><EPw>4</EPw><tempoRitorno>12</tempoRitorno><pianoEconomico/></scenario>");
    const auto righe = LeggiInterventi(d.Radice(), [](int id) { return "Intervento " + std::to_string(id); });
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0].Nome, "Intervento 41");
    // 10.5 + 2 + 1.
    EXPECT_DOUBLE_EQ(righe[0].EPgl(), 13.5);
    EXPECT_EQ(righe[0].TempoRitorno, 7.0);
    EXPECT_TRUE(righe[0].Piano != nullptr);
    EXPECT_FALSE(righe[1].TempoRitorno.has_value());
    // An empty payback time reads as no value, but text that is not a number reads as 0.
    EXPECT_EQ(righe[2].TempoRitorno, 0.0);
    EXPECT_TRUE(righe[3].Totale);
    EXPECT_EQ(righe[3].Nome, "Totale interventi");
    // 20 + 4: the missing EPc counts as 0.
    EXPECT_DOUBLE_EQ(righe[3].EPgl(), 24);
    EXPECT_EQ(righe[3].TempoRitorno, 12.0);
}
