// The code tables, list helpers and file names of the Liguria certificate file.
#include "certificates/liguria/ExportCeleste.h"

#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

namespace kelvo::certificates {
namespace {

TEST(CelesteClassi, EnvelopeAndPlantLettersAreStrictAtEachThreshold)
{
    const struct {
        const std::vector<double> *scala;
        int prima;
        double fattore, valore;
        const char *lettera;
    } casi[] = {
        {&kCelesteScalaInvolucro, 1, 100, 22.99, "A+"}, {&kCelesteScalaInvolucro, 1, 100, 23, "A"},
        {&kCelesteScalaInvolucro, 1, 100, 64.9, "B"},   {&kCelesteScalaInvolucro, 1, 100, 99.99, "D"},
        {&kCelesteScalaInvolucro, 1, 100, 100, "E"},    {&kCelesteScalaInvolucro, 1, 100, 199.9, "F"},
        {&kCelesteScalaInvolucro, 1, 100, 200, "G"},    {&kCelesteScalaInvolucro, 1, 100, 1e9, "G"},
        {&kCelesteScalaImpianto, 2, 1, 1.0, "A"},       {&kCelesteScalaImpianto, 2, 1, 1.03, "B"},
        {&kCelesteScalaImpianto, 2, 1, 1.48, "D"},      {&kCelesteScalaImpianto, 2, 1, 2.09, "F"},
        {&kCelesteScalaImpianto, 2, 1, 2.1, "G"},
    };
    for (const auto &c : casi) {
        std::string l = "?";
        ClassLetter(*c.scala, c.prima, l, c.fattore, c.valore);
        EXPECT_EQ(l, c.lettera) << c.valore;
    }
}

TEST(CelesteClassi, ClassIndexTakesFirstLimitAboveValueElseLast)
{
    const std::vector<double> limiti = {10, 20, 30};
    const struct {
        double valore;
        int indice;
    } casi[] = {{-5, 0}, {9.99, 0}, {10, 1}, {25, 2}, {30, 2}, {1e9, 2}};
    for (const auto &c : casi) EXPECT_EQ(ClassIndex(limiti, c.valore), c.indice) << c.valore;
    EXPECT_EQ(ClassIndex({}, 5), 0);
}

TEST(CelesteCodici, OverhangDistanceAndExposures)
{
    const struct {
        double angolo, profondita, distanza;
    } casi[] = {{45, 1, 1}, {30, 1, 1.732}, {60, 2, 1.155}, {1e-6, 1, 0}, {45, 1e-6, 0}, {0, 3, 0}, {-10, 1, 0}};
    for (const auto &c : casi)
        EXPECT_DOUBLE_EQ(GetOverhangDistance(c.angolo, c.profondita), c.distanza) << c.angolo << " " << c.profondita;

    const struct {
        int codice;
        const char *nome;
        double azimuth;
    } esposizioni[] = {{0, "Pavimento", 0}, {1, "Sud", 180},   {2, "SudOvest", 225}, {3, "Ovest", 270},
                       {4, "NordOvest", 315}, {5, "Nord", 0},   {6, "NordEst", 45},   {7, "Est", 90},
                       {8, "SudEst", 135},   {9, "", 0},       {-1, "", 0}};
    for (const auto &e : esposizioni) {
        EXPECT_EQ(EsposizioneName(e.codice), e.nome) << e.codice;
        EXPECT_EQ(EsposizioneAzimuth(e.codice), e.azimuth) << e.codice;
    }
}

TEST(CelesteCodici, ConstructionYearTypologyAndDates)
{
    const std::pair<int, int> anni[] = {{1900, 1}, {1975, 1}, {1976, 2}, {1985, 2}, {1986, 3}, {1991, 3},
                                        {1992, 4}, {2001, 4}, {2002, 5}, {2011, 5}, {2012, 6}, {2030, 6}};
    for (const auto &[anno, classe] : anni) EXPECT_EQ(CelesteClasseAnnoCostruzione(anno), classe) << anno;

    const std::pair<const char *, int> tipologie[] = {
        {"Muratura portante", 1}, {"struttura mista in C.A. + muratura", 2}, {"  cemento ARMATO ", 3},
        {"", 0},                  {"Legno", 0},                             {"Cemento", 0}};
    for (const auto &[testo, codice] : tipologie) EXPECT_EQ(CelesteTipologiaCostruttiva(testo), codice) << testo;

    EXPECT_EQ(CelesteData(EncodeDate(2014, 3, 5)), "05-03-2014");
    EXPECT_EQ(CelesteScadenza(EncodeDate(2014, 3, 5)), "05-03-2024");
    // The tenth year after a leap day has no 29 February.
    EXPECT_EQ(CelesteScadenza(EncodeDate(2016, 2, 29)), "28-02-2026");
    EXPECT_EQ(CelesteScadenza(EncodeDate(2020, 12, 31)), "31-12-2030");
}

TEST(CelesteFile, NamesStayInsideTheFolderAndAreUniqueInTheRun)
{
    EXPECT_EQ(CelesteNomeFile("Casa"), "Casa.xml");
    EXPECT_EQ(CelesteNomeFile(""), ".xml");
    EXPECT_EQ(CelesteNomeFile("../x"), ".._x.xml");
    EXPECT_EQ(CelesteNomeFile("a/b\\c:d?"), "a_b_c_d_.xml");
    EXPECT_EQ(CelesteNomeFile("Villa Èlia"), "Villa Èlia.xml");
    EXPECT_EQ(CelesteNomiFile({"Casa", "Casa", "Altro", "Casa", "Casa [1]"}),
              (std::vector<std::string>{"Casa.xml", "Casa [1].xml", "Altro.xml", "Casa [2].xml", "Casa [1] [1].xml"}));
    // Names that only meet once sanitised are made unique too.
    EXPECT_EQ(CelesteNomiFile({"a/b", "a_b"}), (std::vector<std::string>{"a_b.xml", "a_b [1].xml"}));
}

TEST(CelesteListe, AddListItemNumbersByPositionOrGivenID)
{
    TXMLDocument xml;
    const IXMLNodePtr lista = xml.EnsureRoot()->AddChild("dati_esposizioni");
    IXMLNodePtr a, b, c;
    AddListItem(lista, "esposizione", a, -1, "Sud");
    AddListItem(lista, "esposizione", b, 57, "Nord");
    AddListItem(lista, "esposizione", c, -1, "Est");
    EXPECT_EQ(a->GetChild(0)->GetName(), "ID");
    EXPECT_EQ(a->GetChild(1)->GetName(), "descrizione");
    EXPECT_EQ(a->GetChild("ID")->GetText(), "1");
    EXPECT_EQ(b->GetChild("ID")->GetText(), "57");
    EXPECT_EQ(c->GetChild("ID")->GetText(), "3");
    EXPECT_EQ(c->GetChild("descrizione")->GetText(), "Est");
}

TEST(CelesteListe, FindOrAddItemMatchesEveryKindAndComputedFloats)
{
    TXMLDocument xml;
    const IXMLNodePtr lista = xml.EnsureRoot()->AddChild("elenco");
    const std::vector<std::string> nomi = {"tipo", "valore", "attivo", "nome"};
    IXMLNodePtr primo, secondo;
    FindOrAddItem(lista, nomi, {1, 0.1 + 0.2, true, std::string("x")}, primo, -1, "primo", "voce");
    FindOrAddItem(lista, nomi, {1, 0.1 + 0.2, true, std::string("x")}, secondo, -1, "secondo", "voce");
    EXPECT_EQ(lista->GetChildCount(), 1);
    EXPECT_EQ(primo->GetDOMNode(), secondo->GetDOMNode());
    EXPECT_EQ(primo->GetChild("valore")->GetText(), "0.3");
    EXPECT_EQ(primo->GetChild("attivo")->GetText(), "1");
    // The written 0.3 is the same value for an ordinary 0.3.
    IXMLNodePtr terzo;
    FindItem(lista, {"valore"}, {0.3}, terzo);
    EXPECT_TRUE(terzo);

    const struct {
        Variant valore;
        bool trovato;
    } casi[] = {{2, false}, {0.31, false}, {false, false}, {std::string("y"), false}};
    for (size_t i = 0; i < std::size(casi); ++i) {
        std::vector<Variant> v = {1, 0.1 + 0.2, true, std::string("x")};
        v[i] = casi[i].valore;
        IXMLNodePtr n;
        FindItem(lista, nomi, v, n);
        EXPECT_EQ(bool(n), casi[i].trovato) << nomi[i];
    }
    // A missing child or an unsupported kind never matches; unequal lists are a programming error.
    IXMLNodePtr n;
    FindItem(lista, {"assente"}, {0}, n);
    EXPECT_FALSE(n);
    FindItem(lista, {"tipo"}, {Variant::Null()}, n);
    EXPECT_FALSE(n);
    EXPECT_THROW(FindItem(lista, {"tipo", "valore"}, {1}, n), EAssertionFailed);
    // An existing item keeps the ID and description of its first occurrence.
    FindOrAddItem(lista, nomi, {1, 0.1 + 0.2, true, std::string("x")}, n, 9, "altro", "voce");
    EXPECT_EQ(n->GetChild("ID")->GetText(), "1");
    EXPECT_EQ(n->GetChild("descrizione")->GetText(), "primo");
}

TEST(CelesteListe, DictionaryKeysCompareByWrittenText)
{
    std::map<TDictionaryKeyParetiFittizie, int> pareti;
    pareti[TDictionaryKeyParetiFittizie::Create(0.1 + 0.2)] = 5;
    EXPECT_EQ(pareti.count(TDictionaryKeyParetiFittizie::Create(0.3)), 1u);
    EXPECT_EQ(pareti.count(TDictionaryKeyParetiFittizie::Create(0.30001)), 0u);
    std::map<TDictionaryKeyFinestre, int> finestre;
    finestre[TDictionaryKeyFinestre::Create(7, 0, 10, 0, 0, 0.5, 0, 1, 2, 0)] = 1;
    EXPECT_EQ(finestre.count(TDictionaryKeyFinestre::Create(7, 0, 10, 0, 0, 0.5, 0, 1, 2, 0)), 1u);
    EXPECT_EQ(finestre.count(TDictionaryKeyFinestre::Create(7, 0, 10, 0, 0, 0.5, 0, 0.9, 2, 0)), 0u);
    EXPECT_EQ(finestre.count(TDictionaryKeyFinestre::Create(7, 0, 10, 0, 0, 0.5, 0, 1, 3, 0)), 0u);
}

}  // namespace
}  // namespace kelvo::certificates
