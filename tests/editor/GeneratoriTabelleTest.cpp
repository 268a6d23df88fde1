// The heat-pump and cogeneration tables: grid commands with their refusals,
// the XML forms, and the round trip table -> generator row -> loader ->
// engine.

#include "EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "editor/GeneratoriTabelle.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Cogeneratore.h"
#include "engine/plants/GeneratoriModelli.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

using namespace kelvo;
using namespace kelvo::editor::generatori;

namespace {

// Runs f and hands back the text of the EWarning it throws, or an empty string when nothing is
// thrown. A command that is wrongly accepted therefore fails the comparison with the expected
// refusal, while an exception of another type escapes and fails the test.
std::string Messaggio(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EWarning &e) {
        return e.what();
    }
    return "";
}

std::string Testo(TXMLDocument &d)
{
    std::ostringstream o;
    d.SaveToStream(o);
    return o.str();
}

// Parses the text through a byte-array Variant. Callers write Da(x)->EnsureRoot() inside a single
// expression: the document dies at the end of that statement, so what a reader returns must not
// refer to its nodes.
std::unique_ptr<TXMLDocument> Da(const std::string &xml)
{
    auto d = std::make_unique<TXMLDocument>();
    d->LoadFromVariant(Variant(Bytes(xml.begin(), xml.end())));
    return d;
}

// One source row (7) and two columns (35 and 55). Cells are addressed as [Tf row][Tc column], so
// the temperatures go in first: P[0] and COP[0] exist only once the row does, and each needs one
// cell per column.
TPrestazioniPDC DueColonne()
{
    TPrestazioniPDC t;
    t.NuovaTc(35);
    t.NuovaTc(55);
    t.NuovaTf(7);
    t.P[0] = {9.0, 8.0};
    t.COP[0] = {4.5, 3.0};
    return t;
}

TEST(TabellaPrestazioniPDC, TemperatureDiPozzoInOrdineNeiDueGrigliati)
{
    TPrestazioniPDC t = DueColonne();
    // 45 belongs between 35 and 55, so the call returns index 1 and both grids gain an empty cell
    // there. If only one grid shifted, powers and COPs would end up under different temperatures.
    EXPECT_EQ(t.NuovaTc(45), 1);
    EXPECT_EQ(t.Tc, (std::vector<double>{35, 45, 55}));
    EXPECT_EQ(t.P[0], (std::vector<TCella>{9.0, std::nullopt, 8.0}));
    EXPECT_EQ(t.COP[0], (std::vector<TCella>{4.5, std::nullopt, 3.0}));
    EXPECT_EQ(Messaggio([&] { t.NuovaTc(35); }), "Temperatura già presente");
    // Confirming a header unchanged is a duplicate too.
    EXPECT_EQ(Messaggio([&] { t.ModificaTc(0, 35); }), "Temperatura già presente");
    // A header edited past its neighbours moves with its cells.
    EXPECT_EQ(t.ModificaTc(0, 60), 2);
    // Column 0 went from 35 to 60 and now sorts last; its 9.0 and 4.5 travel with it from index 0
    // to index 2.
    EXPECT_EQ(t.Tc, (std::vector<double>{45, 55, 60}));
    EXPECT_EQ(t.P[0], (std::vector<TCella>{std::nullopt, 8.0, 9.0}));
    EXPECT_EQ(t.COP[0], (std::vector<TCella>{std::nullopt, 3.0, 4.5}));
}

TEST(TabellaPrestazioniPDC, LimitiDiRigheEColonne)
{
    TPrestazioniPDC t;
    // Fills the eight rows allowed, from -10 to 25 in steps of 5. The value 40 tried next is not a
    // duplicate, so only the row limit can refuse it.
    for (int i = 0; i < 8; ++i) t.NuovaTf(-10 + 5 * i);
    EXPECT_EQ(Messaggio([&] { t.NuovaTf(40); }), "Non è possibile inserire ulteriori righe");
    EXPECT_EQ(t.Tf.size(), 8u);
    // -10 is both a duplicate and a ninth row; the expected text shows that the limit is checked
    // before the duplicate.
    EXPECT_EQ(Messaggio([&] { t.NuovaTf(-10); }), "Non è possibile inserire ulteriori righe");
    for (int i = 0; i < 8; ++i) t.NuovaTc(30 + 5 * i);
    EXPECT_EQ(Messaggio([&] { t.NuovaTc(80); }), "Non è possibile inserire ulteriori colonne");

    TPrestazioniPDC u = DueColonne();
    u.EliminaTc(1);
    EXPECT_EQ(Messaggio([&] { u.EliminaTc(0); }), "Non è possibile eliminare l'unica colonna presente");
    u.EliminaTf(0);
    EXPECT_EQ(Messaggio([&] { u.EliminaTf(0); }), "Non è possibile eliminare l'unica riga presente");
    // Source rows keep their place when edited.
    TPrestazioniPDC v = DueColonne();
    // -7 is appended after 7 and not sorted before it, unlike a new column. The edit of row 0 to
    // 12 then leaves the order as 12, -7.
    v.NuovaTf(-7);
    v.ModificaTf(0, 12);
    EXPECT_EQ(v.Tf, (std::vector<double>{12, -7}));
    EXPECT_EQ(Messaggio([&] { v.ModificaTf(1, 12); }), "Temperatura già presente");
}

TEST(TabellaPrestazioniPDC, XMLLettoConQualsiasiRadice)
{
    TPrestazioniPDC t = DueColonne();
    // The 45 column is left without values on purpose, so the text must hold empty P and COP
    // elements and the reader must turn them back into empty cells, not zeros.
    t.NuovaTc(45);
    auto d = NuovoDocumento();
    t.Scrivi(*d);
    std::string xml = Testo(*d);
    EXPECT_NE(xml.find("<Document><data><row><col><P>9</P><COP>4.5</COP></col><col><P/><COP/></col>"),
              std::string::npos)
        << xml;
    for (const std::string radice : {"Document", "Tabella"}) {
        std::string x = xml;
        // The search resumes after the inserted name. When radice is "Document" itself, searching
        // again from p would find the same word for ever.
        for (size_t p = x.find("Document"); p != std::string::npos; p = x.find("Document", p + radice.size()))
            x.replace(p, 8, radice);
        const TPrestazioniPDC r = TPrestazioniPDC::Leggi(Da(x)->EnsureRoot());
        EXPECT_EQ(r.Tc, t.Tc);
        EXPECT_EQ(r.Tf, t.Tf);
        EXPECT_EQ(r.P, t.P);
        EXPECT_EQ(r.COP, t.COP);
    }
}

TEST(TabellePDC, PLRCaricoEGUE)
{
    TDatiPLR plr;
    plr.Nuova(7);
    // -7 sorts in front of 7, which moves to index 1; that is why the values below are put in
    // Colonne[1].
    plr.Nuova(-7);
    EXPECT_EQ(plr.Colonne[0].tf, -7);
    EXPECT_EQ(Messaggio([&] { plr.Nuova(7); }), "Temperatura già presente");
    plr.Colonne[1].PLR = 88.5;
    plr.Colonne[1].COP1 = 3.2;
    plr.Tprog = -5.5;
    auto d = NuovoDocumento();
    plr.Scrivi(*d);
    const TDatiPLR r = TDatiPLR::Leggi(Da(Testo(*d))->EnsureRoot());
    ASSERT_EQ(r.Colonne.size(), 2u);
    EXPECT_EQ(r.Colonne[1].PLR, 88.5);
    // DC was never filled in, so it must come back empty while its neighbours PLR and COP1 keep
    // their numbers.
    EXPECT_FALSE(r.Colonne[1].DC);
    EXPECT_EQ(r.Colonne[1].COP1, 3.2);
    EXPECT_EQ(r.Tprog, -5.5);

    TFattoriCaricoEndo e;
    e.Nuova(1.0);
    e.Nuova(0.5);
    // Columns are kept in ascending order: entering 1.0, 0.5 and 0.3 gives 0.3, 0.5, 1.0, and the
    // newest lands at index 0. The 1.0 column stays last and can be neither edited nor deleted, as
    // the calls on index 2 check.
    EXPECT_EQ(e.Nuova(0.3), 0);
    EXPECT_EQ(e.Colonne.back().CR, 1.0);
    EXPECT_EQ(Messaggio([&] { e.Nuova(0.5); }), "Fattore di carico già presente");
    EXPECT_EQ(Messaggio([&] { e.Modifica(2, 0.9); }), "Non è possibile modificare questa colonna");
    EXPECT_EQ(Messaggio([&] { e.Elimina(2); }), "Non è possibile eliminare questa colonna");
    // Removes 0.3 and then 0.5, leaving 1.0 alone. The refusal that follows is the one for a sole
    // column, which takes precedence over the one for the fixed column.
    e.Elimina(0);
    e.Elimina(0);
    EXPECT_EQ(Messaggio([&] { e.Elimina(0); }), "Non è possibile eliminare l'unica colonna presente");

    // The defaults of either operation are replaced without asking; a table
    // of the user's own is not.
    EXPECT_FALSE(FattoriGUEPersonalizzati(TFattoriGUE{}));
    EXPECT_FALSE(FattoriGUEPersonalizzati(FattoriGUEDefault(true)));
    EXPECT_FALSE(FattoriGUEPersonalizzati(FattoriGUEDefault(false)));
    TFattoriGUE mio = FattoriGUEDefault(true);
    // A single cell that differs from the defaults is enough to make the table count as the user's
    // own.
    mio[0] = 0.5;
    EXPECT_TRUE(FattoriGUEPersonalizzati(mio));
    auto g = NuovoDocumento("root");
    ScriviFattoriGUE(*g, FattoriGUEDefault(false));
    EXPECT_NE(Testo(*g).find("<root><item>0.68</item>"), std::string::npos);
    // Items by position; missing ones are empty.
    const TFattoriGUE letti = LeggiFattoriGUE(Da("<x><a>0.5</a><b>0.6</b></x>")->EnsureRoot());
    EXPECT_EQ(letti[1], 0.6);
    EXPECT_FALSE(letti[2]);
}

TEST(TabelleCogeneratore, CurvaEProfilo)
{
    const TProfiloOrario p = ProfiloResidenziale();
    // An empty hour adds 0 here and would go unnoticed if the rest still made 100, hence the
    // separate check that all hours have a value.
    const double somma =
        std::accumulate(p.begin(), p.end(), 0.0, [](double s, const TCella &c) { return s + c.value_or(0); });
    EXPECT_NEAR(somma, 100, 1e-9);
    EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](const TCella &c) { return c.has_value(); }));

    std::string xml = "<Document>";
    // Only 20 of the 24 hours are supplied, each holding its own number. Index 19 is hour 20;
    // indexes 20 to 23 must stay empty, and a failure prints the hour counted from 1.
    for (int h = 1; h <= 20; ++h) xml += "<item>" + std::to_string(h) + "</item>";
    xml += "</Document>";
    const TProfiloOrario letto = LeggiProfilo(Da(xml)->EnsureRoot());
    EXPECT_EQ(letto[19], 20.0);
    for (int h = 20; h < 24; ++h) EXPECT_FALSE(letto[size_t(h)]) << h + 1;

    TCurvaCogeneratore c;
    c.Nuova(100);
    // Adds 90 down to 10 below the full-load row, ten rows in total. The 5 tried next is a new
    // load factor, so the row limit is what refuses it.
    for (int i = 1; i < 10; ++i) c.Nuova(100 - 10 * i);
    EXPECT_EQ(Messaggio([&] { c.Nuova(5); }), "Non è possibile inserire ulteriori righe");
    EXPECT_EQ(Messaggio([&] { c.Elimina(0); }), "Non è possibile eliminare la riga relativa al pieno carico");
    // Row 1 already holds 90: confirming the same value is refused as a duplicate, as with the
    // heat-pump headers.
    EXPECT_EQ(Messaggio([&] { c.Modifica(1, 90); }), "Fattore di carico già presente");
    c.Elimina(9);
    EXPECT_EQ(c.Righe.size(), 9u);
    TCurvaCogeneratore sola;
    sola.Nuova(100);
    // With one row left the sole-row message is given, though row 0 is also the full-load row
    // whose own refusal was seen above.
    EXPECT_EQ(Messaggio([&] { sola.Elimina(0); }), "Non è possibile eliminare l'unica riga presente");

    // Row 0 follows the powers; without an efficiency Pp stays.
    sola.AggiornaPotenzaElettrica(20.004, 0);
    // 20.004 is stored rounded as 20.0, and an efficiency of 0 must not be used as a divisor, so
    // Pp remains empty.
    EXPECT_EQ(sola.Righe[0].Pel, 20.0);
    EXPECT_FALSE(sola.Righe[0].Pp);
    // Pp is the power over the efficiency in percent: 20 / 32 * 100 = 62.5. The thermal update
    // below works alike, 40 / 50 * 100 = 80, and overwrites the same Pp.
    sola.AggiornaPotenzaElettrica(20, 32);
    EXPECT_EQ(sola.Righe[0].Pp, 62.5);
    sola.AggiornaPotenzaTermica(40, 50);
    EXPECT_EQ(sola.Righe[0].Pter, 40.0);
    EXPECT_EQ(sola.Righe[0].Pp, 80.0);

    auto d = NuovoDocumento();
    c.Scrivi(*d);
    const TCurvaCogeneratore r = TCurvaCogeneratore::Leggi(Da(Testo(*d))->EnsureRoot());
    ASSERT_EQ(r.Righe.size(), c.Righe.size());
    // Row 3 was entered as 100 - 10 * 3 = 70; deleting the last row did not move it.
    EXPECT_EQ(r.Righe[3].FCel, 70.0);
}

// The tables written into the generator row as the page writes them reach
// the engine unchanged.
class TabelleNelMotore : public editor::testing::EdificioProva {
protected:
    // Calculates the document and looks the generator up in the resulting engine. A calculation
    // that throws is recorded as a failure with its text and yields null, as does a plant that is
    // not found, so callers must check the pointer before use.
    std::shared_ptr<engine::IUNIGeneratore> Calcola(int generatore)
    {
        try {
            editor::EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
        const auto c = doc->GetEngine()->GetCentraliTermiche()->FindByID(centrale);
        return c ? c->GetGeneratori()->FindByID(generatore) : nullptr;
    }
};

TEST_F(TabelleNelMotore, MatriceDellaPompaDiCalore)
{
    const int generatore = PompaDiCaloreAriaAcqua();
    TPrestazioniPDC t;
    for (double tc : {35.0, 55.0}) t.NuovaTc(tc);
    for (double tf : {7.0, -7.0}) t.NuovaTf(tf);
    // Both grids are assigned whole while there are two columns. Inserting 45 afterwards opens an
    // empty middle column in each row, and the next two lines fill it.
    t.P = {{9.0, 8.0}, {6.0, 5.2}};
    t.COP = {{4.5, 3.0}, {2.8, 2.0}};
    t.NuovaTc(45);
    t.P[0][1] = 8.5, t.P[1][1] = 5.6;
    t.COP[0][1] = 3.7, t.COP[1][1] = 2.4;

    // The dataset must stand on the generator's row and be in edit mode before the field is
    // written; Post then stores the row for the calculation to load.
    ASSERT_TRUE(doc->GeneratoriTermici.Locate("ID", generatore));
    doc->GeneratoriTermici.Edit();
    auto d = NuovoDocumento();
    t.Scrivi(*d);
    DocumentoInCampo(*d, doc->GeneratoriTermici, "pdcDati");
    doc->GeneratoriTermici.Post();

    // Read back from the field as the page reloads it.
    ASSERT_TRUE(doc->GeneratoriTermici.Locate("ID", generatore));
    const TPrestazioniPDC r = TPrestazioniPDC::Leggi(DocumentoDaCampo(doc->GeneratoriTermici, "pdcDati")->EnsureRoot());
    EXPECT_EQ(r.Tc, t.Tc);
    EXPECT_EQ(r.P, t.P);

    const auto p = engine::Supports<engine::IUNIPompaDiCalore>(Calcola(generatore));
    ASSERT_NE(p, nullptr);
    const auto m = p->GetData();
    ASSERT_EQ(m->GetTc()->GetCount(), 3);
    ASSERT_EQ(m->GetTf()->GetCount(), 2);
    // The engine sorts the source rows: -7 first.
    EXPECT_DOUBLE_EQ(m->GetTc()->GetItem(1), 45);
    // Cells are addressed as (source row, column) from 0. After the engine's sort 7 is row 1, so
    // this is t.P[0][1]; the COP below, in row 0, is t.COP[1][1] of the -7 row.
    EXPECT_DOUBLE_EQ(m->GetCella(1, 1)->GetPn(), 8.5);
    EXPECT_DOUBLE_EQ(m->GetCella(0, 1)->GetCOP(), 2.4);
    EXPECT_DOUBLE_EQ(m->GetCella(1, 2)->GetCOP(), 3.0);
}

} // namespace
