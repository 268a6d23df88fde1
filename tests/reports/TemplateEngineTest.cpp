// The template engine: values, bands, conditions, functions, pictures and
// the errors a template can give.

#include "reports/template/TemplateEngine.h"

#include "framework/MemData.h"
#include "lib/util/DateTime.h"
#include "ReportsTestSupport.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::reports;
using namespace kelvo::reports::tmpl;
using namespace kelvo::reports::testing;
using db::FieldType;

namespace {

// A dataset held in memory with one fixed set of columns, shared by the tests below. The
// constructor already opens it, so a test can call Add at once, and a Band without rows is a valid
// empty band.
struct Band : framework::TMemData {
    explicit Band(const std::string &name)
    {
        // This name is what the template uses to find the dataset, both in SCAN Master and before
        // the dot in Master.Nome. It has to match the markup of the test.
        SetName(name);
        CreateField("ID", FieldType::Integer);
        CreateField("Nome", FieldType::String, 40);
        CreateField("Valore", FieldType::Float);
        CreateField("Attivo", FieldType::Boolean);
        CreateField("Data", FieldType::DateTime);
        CreateField("Immagine", FieldType::Blob);
        Open();
    }
    // Posts one complete row. Valore stays Null unless given, and Attivo, Data and Immagine are
    // not set here: a test that needs one of them has to Edit and Post the row afterwards.
    void Add(int id, const std::string &nome, const Variant &valore = Variant::Null())
    {
        Append();
        FieldByName("ID").SetAsInteger(id);
        FieldByName("Nome").SetAsString(nome);
        FieldByName("Valore").SetValue(valore);
        Post();
    }
};

// Fills a template body and gives the result back as text, one string per line. A table row reads
// as "[a|b]" and a line break inside a paragraph as \n. The name prova.rtf is the one that error
// messages quote, so the expected messages below depend on it.
std::vector<std::string> Fill(TReportTemplate &t, const std::string &body, const std::vector<db::TDataSet *> &bands = {})
{
    return Lines(t.Fill(Doc(body), bands, "prova.rtf"));
}

} // namespace

// The detail is filled while the report runs: as the master moves to a row, its scroll handler
// replaces the detail's rows, and the inner SCAN then prints what it finds. With counts 2, 0 and
// 1, M2 has no lines of its own and is followed directly by M3.
TEST(TemplateEngine, DetailBandsRefilledByTheMasterScrollPrintTheirOwnRows)
{
    Band master("Master"), detail("Detail");
    for (int i = 1; i <= 3; ++i) master.Add(i, "M" + std::to_string(i));
    const std::vector<int> counts{2, 0, 1};
    // Hooked up after the master's three rows are in, so adding them does not run the handler.
    master.AfterScroll = [&](db::TDataSet &ds) {
        // A row without an ID has no entry in counts. The index is id - 1, so only the IDs 1 to 3
        // may reach it.
        if (ds.FieldByName("ID").IsNull()) return;
        const int id = ds.FieldByName("ID").AsInteger();
        // Closing and reopening drops the rows of the previous master. Without it d1.1 and d1.2
        // would still be there when M2 prints.
        detail.Close();
        detail.Open();
        for (int k = 1; k <= counts[size_t(id - 1)]; ++k) detail.Add(k, "d" + std::to_string(id) + "." + std::to_string(k));
    };
    TReportTemplate t;
    const auto lines = Fill(t,
                            P(F("SCAN Master")) + P("M: " + F("Master.Nome")) + P(F("SCAN Detail")) +
                                P("- " + F("Detail.Nome")) + P(F("ENDSCAN")) + P(F("ENDSCAN")),
                            {&master, &detail});
    EXPECT_EQ(lines, (std::vector<std::string>{"M: M1", "- d1.1", "- d1.2", "M: M2", "M: M3", "- d3.1"}));
}

// A band opened in the first cell of a row and closed in the last cell of the same or a later row
// repeats whole rows. Here the master band covers two template rows and the detail band the second
// of them, so both ENDSCAN fields sit in the same last cell, the inner one first.
TEST(TemplateEngine, ARowBandRepeatsItsTableRowAndNestedRowBandsNestTheirRows)
{
    Band master("Master"), detail("Detail");
    master.Add(1, "Murature");
    master.Add(2, "Vuota");
    master.AfterScroll = [&](db::TDataSet &ds) {
        detail.Close();
        detail.Open();
        // Any other master leaves the detail empty. Vuota therefore prints its own row and no
        // detail row, and the paragraph filled at the end of the test finds no rows to repeat.
        if (ds.FieldByName("ID").AsInteger() == 1) {
            detail.Add(1, "Muro A", 0.25);
            detail.Add(2, "Muro B", 1.5);
        }
    };
    TReportTemplate t;
    const auto lines =
        Fill(t,
             P("Titolo") + Row({"Nome", "U"}) + Row({F("SCAN Master") + F("Master.Nome"), ""}) +
                 Row({F("SCAN Detail") + F("Detail.Nome"), F("Detail.Valore \\\\# \"0.00\"") + F("ENDSCAN") + F("ENDSCAN")}) +
                 P("Fine"),
             {&master, &detail});
    // Valore goes through the picture 0.00, so 0.25 prints as 0,25 and 1.5 as 1,50. In the
    // paragraph checked next, the empty band prints nothing but the text around it remains.
    EXPECT_EQ(lines, (std::vector<std::string>{"Titolo", "[Nome|U]", "[Murature|]", "[Muro A|0,25]", "[Muro B|1,50]",
                                               "[Vuota|]", "Fine"}));
    // A band of one paragraph repeats inside the paragraph.
    EXPECT_EQ(Fill(t, P("Elenco: " + F("SCAN Detail") + F("Detail.Nome") + "; " + F("ENDSCAN")), {&detail}),
              std::vector<std::string>{"Elenco: "});
}

// Without a picture a number prints in its shortest form with a dot; with one it takes the Italian
// separators, so 1234.5 under #,##0.00 gives 1.234,50. A text that reads as a number is formatted
// too, while other text passes unchanged. NaN prints as three dashes with or without a picture.
TEST(TemplateEngine, ValuesPrintAsTheReportsExpect)
{
    struct Case {
        const char *name;
        Variant value;
        std::string code, printed;
    };
    // The four backslashes of the source are two in the RTF text, which is the escape for a single
    // one, so the engine reads V \# "0.00".
    const std::vector<Case> cases{
        {"true", Variant(true), "V", "True"},
        {"false", Variant(false), "V", "False"},
        {"shortest dot form", Variant(2.5), "V", "2.5"},
        {"integral double", Variant(3.0), "V", "3"},
        {"integer", Variant(42), "V", "42"},
        {"tenth", Variant(0.1), "V", "0.1"},
        {"NaN", Variant(std::nan("")), "V", "---"},
        {"infinity", Variant(-INFINITY), "V", "---"},
        {"Null", Variant::Null(), "V", ""},
        {"text", Variant("Muro d'epoca"), "V", "Muro d'epoca"},
        {"picture", Variant(1234.5), "V \\\\# \"#,##0.00\"", "1.234,50"},
        {"picture on a text number", Variant("19.3"), "V \\\\# \"0.000\"", "19,300"},
        {"picture on plain text", Variant("abc"), "V \\\\# \"0.0\"", "abc"},
        {"picture of NaN", Variant(std::nan("")), "V \\\\# \"0.0\"", "---"},
        {"date", Variant::FromDateTime(EncodeDate(2026, 3, 7)), "V", "07/03/2026"},
    };
    for (const Case &c : cases) {
        TReportTemplate t;
        // Set in lower case and read as V in the template, so every case also relies on names
        // being compared without case.
        t.SetVariable("v", c.value);
        // The brackets mark where the value starts and ends: Null has to print as [] and a stray
        // space would show.
        EXPECT_EQ(Fill(t, P("[" + F(c.code) + "]")), std::vector<std::string>{"[" + c.printed + "]"}) << c.name;
    }
}

// The text holds four breaks: \v, \r\n, \r and \n. The pair \r\n has to count as one, otherwise an
// empty line would appear between b and c.
TEST(TemplateEngine, LineBreaksOfAnyKindPrintAsLineBreaks)
{
    TReportTemplate t;
    t.SetVariable("Testo", std::string("a\vb") + "\r\nc\rd\ne");
    const rtf::Document out = t.Fill(Doc(P(F("Testo"))), {}, "prova.rtf");
    EXPECT_EQ(Lines(out), std::vector<std::string>{"a\nb\nc\nd\ne"});
    const std::string written = rtf::WriteRtf(out);
    size_t n = 0;
    // Finds the control word by its prefix, so any longer word that begins with \line would be
    // counted as well.
    for (size_t p = written.find("\\line"); p != std::string::npos; p = written.find("\\line", p + 1)) ++n;
    EXPECT_EQ(n, 4u);
}

// The handler changes the variable in the middle of the fill. The first Sezione has already
// printed uno, the call prints nothing itself, and the second Sezione reads due.
TEST(TemplateEngine, AFunctionRunsAtItsPlaceSoLaterFieldsSeeWhatItChanged)
{
    TReportTemplate t;
    t.SetVariable("Sezione", "uno");
    t.AddFunction("Cambia", 1, 1, rtNone, [&](const auto &args, auto &) { t.SetVariable("Sezione", args[0].Value); });
    EXPECT_EQ(Fill(t, P(F("Sezione") + " " + F("CALL Cambia(\"due\")") + F("Sezione"))),
              std::vector<std::string>{"uno due"});
    // A paragraph of calls alone leaves no empty line behind.
    EXPECT_EQ(Fill(t, P(F("CALL Cambia(\"tre\")")) + P(F("Sezione"))), std::vector<std::string>{"tre"});
}

// The template's blank line between two tables stays: without it the two
// tables read back as one, and the first one's heading rows repeat over the
// second on a new page. A paragraph of markers alone still leaves nothing.
TEST(TemplateEngine, ABlankLineKeepsTwoTablesApartAndMarkersAloneLeaveNoLine)
{
    Band righe("Righe");
    righe.Add(1, "Radiatori");
    TReportTemplate t;
    // The middle of the template has two paragraphs without text: a blank one in a small font,
    // which must stay, and one made of IF and ENDIF, which must go. The IF has an empty body, so
    // its outcome does not matter.
    const rtf::Document filled = t.Fill(Doc(Row({"Sistema"}) + Row({F("SCAN Righe") + F("Righe.Nome") + F("ENDSCAN")}) +
                                            "\\pard\\fs8 \\par\n" + P(F("IF Righe.ID") + F("ENDIF")) +
                                            Row({"Regolazione", "No"})),
                                        {&righe}, "prova.rtf");
    // The result is written and read again because table rows that follow one another in RTF
    // belong to the same table. Two tables that ran together would show up only here, as fewer
    // blocks than the three expected.
    const rtf::Document back = rtf::ReadRtf(rtf::WriteRtf(filled));
    ASSERT_EQ(back.sections.size(), 1u);
    const std::vector<rtf::Block> &blocks = back.sections[0].blocks;
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(std::get<rtf::Table>(blocks[0]).rows.size(), 2u);
    EXPECT_TRUE(std::get<rtf::Paragraph>(blocks[1]).content.empty());
    EXPECT_EQ(std::get<rtf::Table>(blocks[2]).rows.size(), 1u);
    EXPECT_EQ(Lines(back), (std::vector<std::string>{"[Sistema]", "[Radiatori]", "", "[Regolazione|No]"}));
}

// A signature's name left empty ends no report: when the page is full, its
// empty line would open a page of its own. Printed lines, and the line that
// ends a table, stay.
TEST(TemplateEngine, EmptyLinesEndingTheReportAreNotPrinted)
{
    TReportTemplate t;
    t.SetVariable("Nome", "");
    // Two of the three paragraphs can be empty. With no name both are dropped; with a name only
    // the last one is.
    const std::string firma = P("Il tecnico") + P(F("Nome")) + P("");
    EXPECT_EQ(Fill(t, firma), std::vector<std::string>{"Il tecnico"});
    // A report made of nothing but empty paragraphs keeps one of them.
    EXPECT_EQ(Fill(t, P("") + P(F("Nome"))), std::vector<std::string>{""});
    t.SetVariable("Nome", "Anna Rossi");
    EXPECT_EQ(Fill(t, firma), (std::vector<std::string>{"Il tecnico", "Anna Rossi"}));
    t.SetVariable("Nome", "");
    // After a table one empty paragraph stays and the second is dropped.
    EXPECT_EQ(Fill(t, Row({"Totale"}) + P(F("Nome")) + P("")), (std::vector<std::string>{"[Totale]", ""}));
}

// Arguments are separated by semicolons and can be fields, variables or literals. The product is
// 2.5 * 4 * 0.5 = 5, printed without decimals.
TEST(TemplateEngine, FunctionsGetFieldsAndValuesAndTheirArgumentCountsAreChecked)
{
    Band righe("Righe");
    righe.Add(7, "x", 2.5);
    TReportTemplate t;
    t.SetVariable("Fattore", 4);
    std::vector<TFunctionArg> seen;
    t.AddFunction("Prodotto", 2, 3, rtNumber, [&](const auto &args, auto &result) {
        // The arguments are copied out for the checks after the fill. The copy of a field argument
        // still points to the field, so righe has to outlive it.
        seen = args;
        double p = 1;
        for (const auto &a : args) p *= a.Value.AsFloat();
        result.Value = p;
    });
    EXPECT_EQ(Fill(t, P(F("CALL Prodotto(Righe.Valore; Fattore; 0.5)")), {&righe}), std::vector<std::string>{"5"});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].IsField());
    EXPECT_EQ(seen[0].Field->FieldName(), "Valore");
    // A variable arrives as a plain value; only a band's column comes with its field.
    EXPECT_FALSE(seen[1].IsField());
    EXPECT_EQ(Message([&] { Fill(t, P(F("CALL Prodotto(1)"))); }),
              "Nel modello prova.rtf la funzione Prodotto vuole da 2 a 3 argomenti, non 1");
    // Names compare without case; a function without handler does nothing.
    t.AddFunction("MoveFirst", 0, 0, rtNone, nullptr);
    // The keyword and the function name are in lower case and the parentheses are left out, which
    // is accepted for a call without arguments. It prints nothing, so a is followed directly by
    // the 4 of Fattore.
    EXPECT_EQ(Fill(t, P("a" + F("call movefirst") + F("FATTORE"))), std::vector<std::string>{"a4"});
}

// The same IF is tried around whole paragraphs, inside one paragraph and across the cells of a
// table row. In the last form a false condition removes the row itself instead of leaving it with
// empty cells.
TEST(TemplateEngine, ConditionsChooseTheirBranchByVariablesFieldsAndFunctions)
{
    Band righe("Righe");
    righe.Add(1, "uno");
    // Add has already posted the row without Attivo, so it is opened again to set the flag that IF
    // Righe.Attivo reads.
    righe.Edit();
    righe.FieldByName("Attivo").SetAsBoolean(true);
    righe.Post();
    TReportTemplate t;
    t.SetVariable("Edificio", false);
    t.SetVariable("Porta", true);
    t.AddFunction("Vero", 0, 0, rtBoolean, [](const auto &, auto &r) { r.Value = true; });
    const auto lines = Fill(t,
                            P(F("IF Edificio")) + P("edificio") + P(F("ELSE")) + P("archivio") + P(F("ENDIF")) +
                                P(F("IF NOT Porta") + "struttura" + F("ELSE") + "porta" + F("ENDIF")) +
                                P(F("IF Righe.Attivo") + "attivo" + F("ENDIF") + F("IF NOT CALL Vero()") + "mai" +
                                  F("ENDIF")) +
                                Row({F("IF Porta") + "riga", "porta" + F("ENDIF")}) +
                                Row({F("IF Edificio") + "riga", "edificio" + F("ENDIF")}),
                            {&righe});
    EXPECT_EQ(lines, (std::vector<std::string>{"archivio", "porta", "attivo", "[riga|porta]"}));
}

// The message quotes the part that could not be found: for an unknown column the full Righe.Pippo,
// for an unknown band just Bande, and for a call the function's name without CALL or parentheses.
TEST(TemplateEngine, ANameTheReportDoesNotDeclareStopsTheReport)
{
    Band righe("Righe");
    TReportTemplate t;
    t.SetVariable("Noto", "x");
    for (const auto &[code, name] : std::vector<std::pair<std::string, std::string>>{
             {"Pippo", "Pippo"},
             {"Righe.Pippo", "Righe.Pippo"},
             {"Bande.Nome", "Bande"},
             {"CALL Pippo()", "Pippo"},
             {"IF Pippo", "Pippo"},
             {"SCAN Pippo", "Pippo"}}) {
        // IF and SCAN get their closing field here. Left open, they would be refused for their
        // nesting and the unknown name would never be reported.
        const std::string tail = code.rfind("IF", 0) == 0 || code.rfind("SCAN", 0) == 0
                                     ? (code[0] == 'I' ? F("ENDIF") : F("ENDSCAN"))
                                     : "";
        EXPECT_EQ(Message([&] { Fill(t, P(F("Noto") + F(code) + tail), {&righe}); }),
                  "Nel modello prova.rtf non è definito: " + name)
            << code;
    }
    // A branch that is not taken is not read.
    t.SetVariable("Falso", false);
    EXPECT_EQ(Fill(t, P(F("IF Falso") + F("Pippo") + F("ENDIF") + "ok")), std::vector<std::string>{"ok"});
}

// The message names the field to correct. With IF A closed by ENDSCAN that is the IF, which never
// finds its own end. The band across two rows is refused because it starts in a second cell and
// ends in a first one, so it covers neither whole rows nor the inside of one cell.
TEST(TemplateEngine, MarkupThatDoesNotCloseOrNestIsRefusedWithItsField)
{
    TReportTemplate t;
    t.SetVariable("A", true);
    Band righe("Righe");
    // Prodotto and Valore are not declared in this test, yet the message is about the form of the
    // field: the markup is judged before names are looked up.
    const std::vector<std::pair<std::string, std::string>> cases{
        {P(F("SCAN Righe")) + P("x"), "Nel modello prova.rtf il campo \"SCAN Righe\" non è chiuso"},
        {P("x") + P(F("ENDIF")), "Nel modello prova.rtf il campo \"ENDIF\" non ha un'apertura corrispondente o è fuori posto"},
        {P(F("IF A") + F("ENDSCAN")), "Nel modello prova.rtf il campo \"IF A\" non è chiuso"},
        {P("a " + F("ELSE") + " b"), "Nel modello prova.rtf il campo \"ELSE\" non ha un'apertura corrispondente o è fuori posto"},
        {Row({"a", F("SCAN Righe") + "b"}) + Row({"c" + F("ENDSCAN"), "d"}),
         "Nel modello prova.rtf il campo \"SCAN Righe\" non ha un'apertura corrispondente o è fuori posto"},
        {P(F("CALL Prodotto(1; ")), "Nel modello prova.rtf il campo \"CALL Prodotto(1;\" non è valido"},
        {P(F("Valore \\\\img x")), "Nel modello prova.rtf il campo \"Valore \\img x\" non è valido"},
    };
    for (const auto &[body, message] : cases) EXPECT_EQ(Message([&] { Fill(t, body, {&righe}); }), message) << body;
}

// The number after \img reaches the event as its index, and a field without the switch gives 0.
// The event may change the size, which is in millimetres.
TEST(TemplateEngine, PicturesGoInAtTheSizeTheImageFormatEventGives)
{
    TReportTemplate t;
    t.SetVariable("Foto", Variant(Png(400, 300)));
    std::vector<int> formats;
    t.OnImageFormat = [&](int index, TImageFormatInfo &info) {
        formats.push_back(index);
        EXPECT_EQ(info.PixelWidth, 400);
        EXPECT_EQ(info.PixelHeight, 300);
        // Height 0 with the proportions kept lets the height follow from the width: 50 * 300 / 400
        // = 37.5 mm.
        if (index == 2) {
            info.Width = 50;
            info.Height = 0;
        }
        // With the proportions released both measures are taken as given, so the picture is
        // stretched to 50 by 40 mm.
        if (index == 3) {
            info.KeepProportions = false;
            info.Width = 50;
            info.Height = 40;
        }
    };
    const rtf::Document out = t.Fill(Doc(P(F("Foto \\\\img 2") + F("Foto \\\\img 3") + F("Foto"))), {}, "prova.rtf");
    const auto pics = Pictures(out.sections[0].blocks);
    ASSERT_EQ(pics.size(), 3u);
    EXPECT_EQ(formats, (std::vector<int>{2, 3, 0}));
    // The goal sizes are in twips, 1440 to the inch. One twip is about 0.018 mm, so the tolerance
    // of 0.02 allows for rounding to a whole twip.
    const auto mm = [](int twips) { return twips * 25.4 / 1440; };
    EXPECT_NEAR(mm(pics[0].goalW), 50, 0.02);
    EXPECT_NEAR(mm(pics[0].goalH), 37.5, 0.02);
    EXPECT_NEAR(mm(pics[1].goalW), 50, 0.02);
    EXPECT_NEAR(mm(pics[1].goalH), 40, 0.02);
    // For index 0 the event changes nothing and the size comes from the pixels at 96 to the inch:
    // 400 * 25.4 / 96, about 105.8 mm.
    EXPECT_NEAR(mm(pics[2].goalW), 400 * 25.4 / 96, 0.02);
    EXPECT_EQ(pics[2].kind, rtf::PictureKind::Png);
    EXPECT_EQ(pics[2].picw, 400);
    // An empty blob and a drawing give no picture; a broken one stops the report.
    t.SetVariable("Foto", Variant(Bytes{'A', 'C', '1', '0'}));
    EXPECT_TRUE(Pictures(t.Fill(Doc(P(F("Foto \\\\img 1"))), {}, "p").sections[0].blocks).empty());
    t.SetVariable("Foto", Variant(Bytes{0xFF, 0xD8, 1, 2, 3, 4}));
    EXPECT_EQ(Message([&] { t.Fill(Doc(P(F("Foto"))), {}, "p"); }),
              "L'immagine non può essere caricata poiché è di un formato sconosciuto");
}

TEST(TemplateEngine, AFilledTemplateIsWrittenThroughTheRtfLayerAndReadsBackTheSame)
{
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const auto dir = rfs::temp_directory_path() / ("kelvo_tmpl_" + std::to_string(getpid()));
    rfs::remove_all(dir);
    TReportTemplate t;
    t.InputFile = (dir / "modello.rtf").string();
    t.OutputFile = (dir / "uscita.rtf").string();
    // Run takes the template from InputFile, and a missing one is reported with its full path. The
    // other messages and the Fill below use the bare file name.
    EXPECT_EQ(Message([&] { t.Run({}); }), "Modello di stampa non trovato: " + t.InputFile);
    Band righe("Righe");
    righe.Add(1, "Parete è così");
    righe.Add(2, "Solaio ≥ 5 m²");
    t.SetVariable("Titolo", "Archivio utente");
    const std::string body = "{\\header \\pard " + F("Titolo") + "\\par}" + P("{\\b " + F("Titolo") + "}") +
                             Row({F("SCAN Righe") + F("Righe.ID"), F("Righe.Nome") + F("ENDSCAN")}) +
                             P("Pagina " + F("PAGE"));
    WriteFile(t.InputFile, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + body + "}");
    // An output file is already there, so Run has to replace its content and not add to it.
    WriteFile(t.OutputFile, "vecchio");
    t.Run({&righe});
    const rtf::Document back = rtf::ReadRtf(ReadFile(t.OutputFile));
    // The file read back has to equal the document filled in memory. This second fill goes over
    // the same band again, so it also needs a scan to start from the first row wherever the
    // previous one stopped.
    EXPECT_EQ(back, t.Fill(rtf::ReadRtf(ReadFile(t.InputFile)), {&righe}, "modello.rtf"));
    EXPECT_EQ(Lines(back), (std::vector<std::string>{"Archivio utente", "[1|Parete è così]", "[2|Solaio ≥ 5 m²]", "Pagina "}));
    // The bold of the template reaches the value; the page field stays a field.
    const auto &title = std::get<rtf::Paragraph>(back.sections[0].blocks[0]);
    EXPECT_TRUE(std::get<rtf::TextRun>(title.content[0]).fmt.bold);
    const auto &last = std::get<rtf::Paragraph>(back.sections[0].blocks.back());
    // PAGE is a field of the word processor and not a name of the report. It passes through
    // unevaluated, which is why the line above reads "Pagina " with nothing after it.
    EXPECT_TRUE(std::holds_alternative<rtf::Field>(last.content.back()));
    ASSERT_FALSE(back.sections[0].headers.empty());
    // A template cut short stops with a message and leaves the output as it was.
    const std::string full = ReadFile(t.InputFile);
    const std::string written = ReadFile(t.OutputFile);
    // Half of the template cannot be parsed. The output has to be untouched afterwards, so the
    // template must be read before the output file is opened for writing.
    WriteFile(t.InputFile, full.substr(0, full.size() / 2));
    const std::string message = Message([&] { t.Run({&righe}); });
    // Only the beginning is compared, since the rest of the message is the reader's own detail.
    EXPECT_EQ(message.rfind("Il modello di stampa modello.rtf non può essere letto: ", 0), 0u) << message;
    EXPECT_EQ(ReadFile(t.OutputFile), written);
    rfs::remove_all(dir);
}

// Lists the names without any values or bands, in the order they appear in the template: the
// condition, the names in its two branches, then the band, the function and its argument. A name
// in the ELSE branch carries the condition with NOT before it.
TEST(TemplateEngine, NamesOfATemplateComeWithTheConditionsTheySitUnder)
{
    const auto names = TemplateNames(Doc(P(F("IF Edificio") + F("A") + F("ELSE") + F("B.c") + F("ENDIF")) +
                                         P(F("SCAN Banda") + F("CALL Fn(Banda.x)") + F("ENDSCAN"))),
                                     "prova.rtf");
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0].Name, "Edificio");
    EXPECT_EQ(names[1].Name, "A");
    EXPECT_EQ(names[1].Conditions, std::vector<std::string>{"Edificio"});
    EXPECT_EQ(names[2].Name, "B.c");
    EXPECT_EQ(names[2].Conditions, std::vector<std::string>{"NOT Edificio"});
    EXPECT_EQ(names[3].Kind, TTemplateName::Band);
    EXPECT_EQ(names[4].Kind, TTemplateName::Function);
    EXPECT_EQ(names[5].Name, "Banda.x");
}
