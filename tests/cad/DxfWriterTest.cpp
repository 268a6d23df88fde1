// The in-memory DXF writer: file layout, formatting, tables, colours,
// entities, hatches, line types and blocks, checked by its own groups and by
// two independent readers.

#include "DxfTestSupport.h"

#include "cad/DxfWriterUtil.h"

#include <chrono>
#include <locale>

using namespace kelvo::cad;
using namespace kelvo::cad::dxftest;

namespace {

// The name of a section is the group right after its group 0, hence the look at i + 1 and the loop
// bound that keeps it in range.
std::vector<std::string> Sections(const TGroups &g) {
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i] == std::make_pair(0, std::string("SECTION"))) out.push_back(g[i + 1].second);
    return out;
}

// The entry count (group 70) of a table.
int TableCount(const TGroups &g, const std::string &table) {
    // Takes the first group 70 after the table's name, which is the table's own count because it
    // precedes the entries. Returns -1 when the table is absent, which tells it apart from a table
    // with 0 entries.
    for (size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i].first == 0 && g[i].second == "TABLE" && g[i + 1].second == table)
            for (size_t k = i + 2; k < g.size(); ++k)
                if (g[k].first == 70) return std::stoi(g[k].second);
    return -1;
}

// A header variable is a group 9 with its name, followed by its value. A missing variable gives an
// empty string.
std::string HeaderValue(const TGroups &g, const std::string &name) {
    for (size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i].first == 9 && g[i].second == name) return g[i + 1].second;
    return {};
}

// Also used as the suffix of parameterised test names, so the results must stay distinct and made
// of letters, digits or underscores.
const char *VersionName(TDxfVersion v) { return v == dxf_R12 ? "R12" : v == dxf_R2000 ? "R2000" : "R2004"; }

}  // namespace

// --- file layout

class DxfEmptyWriter : public ::testing::TestWithParam<TDxfVersion> {};

// Saves an empty writer twice, then checks the defaults every file carries: R12 lacks the OBJECTS
// section, the BLOCK_RECORD table and the default blocks that the later versions have.
TEST_P(DxfEmptyWriter, WritesTheSectionsAndDefaultTablesIdenticallyEachTime) {
    TDxfWriter w(GetParam());
    const std::string first = Save(w);
    // Saving must not change the writer's state; a handle drawn or an entry added during a save
    // would make the second text differ.
    const std::string second = Save(w);
    EXPECT_EQ(first, second);
    const TGroups g = ParseGroups(first);
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.back(), std::make_pair(0, std::string("EOF")));
    const bool full = GetParam() != dxf_R12;
    const std::vector<std::string> expected =
        full ? std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "OBJECTS"}
             : std::vector<std::string>{"HEADER", "TABLES", "BLOCKS"};
    EXPECT_EQ(Sections(g), expected);
    EXPECT_EQ(TableCount(g, "LTYPE"), 1);
    EXPECT_EQ(TableCount(g, "LAYER"), 1);
    EXPECT_EQ(TableCount(g, "VPORT"), 1);
    EXPECT_EQ(TableCount(g, "VIEW"), 0);
    EXPECT_EQ(TableCount(g, "UCS"), 0);
    EXPECT_EQ(TableCount(g, "APPID"), 1);
    EXPECT_EQ(TableCount(g, "DIMSTYLE"), 1);
    // For R12 the expected -1 means that the table is not there at all, not that it is empty.
    EXPECT_EQ(TableCount(g, "BLOCK_RECORD"), full ? 1 : -1);
    EXPECT_EQ(EntitiesOf(g, "BLOCK").size(), full ? 3u : 0u);
    // The seed is hexadecimal text, so it is read in base 16: "12A" is 298.
    EXPECT_GE(std::stoi(HeaderValue(g, "$HANDSEED"), nullptr, 16), 0x12A);
    EXPECT_EQ(HeaderValue(g, "$HANDSEED"), "12A");
    EXPECT_EQ(HeaderValue(g, "$ACADVER"), GetParam() == dxf_R12 ? "AC1009" : GetParam() == dxf_R2000 ? "AC1015" : "AC1018");
    // Steps from one LF to the next and looks at the byte before it, so a bare LF anywhere in the
    // file is caught.
    for (size_t pos = 0; (pos = first.find('\n', pos)) != std::string::npos; ++pos)
        ASSERT_EQ(first[pos - 1], '\r') << "every line ends in CR LF";

    SKIP_WITHOUT_EZDXF();
    const auto dir = TempDir(std::string("empty_") + VersionName(GetParam()));
    WriteFile(dir / "empty.dxf", first);
    // The 0 after "OK" is the number of entities ezdxf finds in model space.
    EXPECT_EQ(EzdxfCheck(dir / "empty.dxf", "print(len(list(msp)))\n"), "OK\n0\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfEmptyWriter, ::testing::Values(dxf_R12, dxf_R2000, dxf_R2004),
                         [](const auto &info) { return std::string(VersionName(info.param)); });

// --- formatting

TEST(DxfFormatting, ValuesAreWrittenByTheRangeOfTheirCode) {
    // The same integer 3 takes a different form by code alone: a real for 40, padded to six
    // columns for 70, to nine for 90, a plain handle for 5 and 330, and a flag of 1 for 290.
    struct TCase {
        int Code;
        std::string Expected;
    };
    for (const TCase &c : {TCase{40, "3.0"}, TCase{70, "     3"}, TCase{90, "        3"}, TCase{5, "3"},
                           TCase{290, "1"}, TCase{330, "3"}}) {
        // The inner scope ends the stream before out is read: the closing group 0 with EOF belongs
        // to the expected text although no call here writes it.
        std::string out;
        {
            TDxfStream s(out, dxf_R2000);
            TDxfValue v;
            v.Kind = TDxfValue::vkInt;
            v.Int = 3;
            s.WriteValue(c.Code, v);
        }
        // Codes are right-aligned in three columns, so 5 becomes "  5", 40 becomes " 40" and 290
        // stands as it is.
        EXPECT_EQ(out, (c.Code < 10 ? "  " : c.Code < 100 ? " " : "") + std::to_string(c.Code) + "\r\n" +
                           c.Expected + "\r\n  0\r\nEOF\r\n")
            << "code " << c.Code;
    }
    std::string out;
    {
        // The integer 26 becomes "1A" under code 330. The second call must leave out the code line
        // as well as the value, otherwise the pairing of all later lines would shift.
        TDxfStream s(out, dxf_R2000);
        TDxfValue v;
        v.Kind = TDxfValue::vkInt;
        v.Int = 26;
        s.WriteValue(330, v);    // handles in upper-case hexadecimal
        s.WriteValue(1234, v);   // a code in no range writes nothing
    }
    EXPECT_EQ(out, "330\r\n1A\r\n  0\r\nEOF\r\n");
}

// Whole numbers keep a ".0", negative zero loses its sign, and 1/3 stops after fifteen digits. The
// value 1e-20 is compared after reading it back, so its exact spelling is left open but it must
// not collapse to zero.
TEST(DxfFormatting, FloatsUseThePointPatternAndFifteenDigits) {
    EXPECT_EQ(DxfFormatFloat(12), "12.0");
    EXPECT_EQ(DxfFormatFloat(-3), "-3.0");
    EXPECT_EQ(DxfFormatFloat(0), "0.0");
    EXPECT_EQ(DxfFormatFloat(-0.0), "0.0");
    EXPECT_EQ(DxfFormatFloat(0.1), "0.1");
    EXPECT_EQ(DxfFormatFloat(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(std::stod(DxfFormatFloat(1e-20)), 1e-20);
}

TEST(DxfFormatting, ACommaLocaleDoesNotChangeTheFile) {
    // The locale takes ownership of the facet made with new, so nothing deletes it here.
    struct TComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new TComma));
    TDxfWriter w(dxf_R2000);
    w.AddLine({0.1, 0, 0}, {2.5, 0, 0});
    const std::string text = Save(w);
    // The old locale comes back before the checks, so that a failing one does not leave the comma
    // in place for later tests.
    std::locale::global(saved);
    const auto line = EntitiesOf(ParseGroups(text), "LINE").at(0);
    EXPECT_EQ(ValuesOf(line, 10).at(0), "0.1");
    EXPECT_EQ(ValuesOf(line, 11).at(0), "2.5");
}

// The input is UTF-8. A character that Windows-1252 has becomes its single byte, such as E8 for
// the accented e and 80 for the euro sign; any other, such as the arrow U+2192, becomes a \U+
// escape with four hexadecimal digits.
TEST(DxfFormatting, TextsAreWindows1252WithEscapesForTheRest) {
    EXPECT_EQ(DxfToAnsi("Caff\xC3\xA8"), "Caff\xE8");
    EXPECT_EQ(DxfToAnsi("\xE2\x82\xAC 5"), "\x80 5");
    // The literal is split before the b because a hexadecimal escape would otherwise take it in as
    // one more digit.
    EXPECT_EQ(DxfToAnsi("a\xE2\x86\x92" "b"), "a\\U+2192b");
    EXPECT_EQ(DxfToAnsi("\xCE\xB1"), "\\U+03B1");
}

// The first save closes the writer to additions: entities, layers and blocks all throw afterwards.
// The last comparison shows that the refused calls left nothing behind.
TEST(DxfWriterState, AnAdditionAfterTheFirstSaveFailsAndTheFileStays) {
    TDxfWriter w(dxf_R2000);
    w.AddLine({0, 0, 0}, {1, 1, 0});
    const std::string first = Save(w);
    EXPECT_THROW(w.AddLine({0, 0, 0}, {2, 2, 0}), EDxfAssertion);
    EXPECT_THROW(w.AddLayer("Muri", false, false, true, true), EDxfAssertion);
    EXPECT_THROW(w.CreateBlock("B", {}), EDxfAssertion);
    EXPECT_EQ(Save(w), first);
}

// Saves over an existing file and compares the bytes with a save to a string, so old content or
// translated line ends would show.
TEST(DxfWriterState, SaveToFileReplacesAtomically) {
    const auto dir = TempDir("atomic");
    const auto target = dir / "pianta.dxf";
    WriteFile(target, "vecchio");
    TDxfWriter w(dxf_R12);
    ASSERT_TRUE(w.SaveToFile(target));
    std::ifstream f(target, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(text, Save(w));
    // Counts the entries of the folder: the target must be the one file left after the
    // replacement.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary left";
    // A folder that does not exist: failure reported, nothing created.
    std::string error;
    // The folder "manca" was never created, so the save returns false and fills the error text
    // instead of throwing.
    EXPECT_FALSE(w.SaveToFile(dir / "manca" / "x.dxf", &error));
    EXPECT_FALSE(error.empty());
}

// --- tables

TEST(DxfTables, LayersLineTypesAndStylesWriteTheirEntries) {
    TDxfWriter w(dxf_R2000);
    // These flags come out below as 4 in group 70 (locked), a negative colour in 62 (off) and 0 in
    // 290 (not plotted).
    auto *layer = w.AddLayer("Muri", false, true, false, false);
    AddPenStyleLineType(w, 3, 2.0);
    AddPenStyleLineType(w, 9, 1.0);  // not a dashed style: nothing
    w.AddTextStyle("Arial", "arial.ttf", 0);
    // Names are looked up without regard to case. "Dash" is not found although "DashDot" exists,
    // so a part of a name does not match.
    EXPECT_TRUE(w.HasLayer("muri"));
    EXPECT_TRUE(w.HasLineType("DASHDOT"));
    EXPECT_FALSE(w.HasLineType("Dash"));
    EXPECT_TRUE(w.HasTextStyle("arial"));
    EXPECT_GE(layer->Handle, 234);
    const TGroups g = ParseGroups(Save(w));
    EXPECT_EQ(TableCount(g, "LTYPE"), 2);
    EXPECT_EQ(TableCount(g, "LAYER"), 2);
    const auto layers = EntitiesOf(g, "LAYER");
    // Added layers are written ahead of layer 0, so index 0 is "Muri" and index 1 is the default
    // layer.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(ValuesOf(layers[0], 70).at(0), "     4");
    EXPECT_EQ(ValuesOf(layers[0], 62).at(0), "    -7") << "a layer that is off has a negative colour";
    EXPECT_EQ(ValuesOf(layers[0], 290).at(0), "0");
    EXPECT_EQ(ValuesOf(layers[1], 2).at(0), "0");
    EXPECT_EQ(ValuesOf(layers[1], 5).at(0), "10") << "layer 0 always has handle 16";
    // If the line type is missing, dashDot stays empty and the at(0) calls below throw, which
    // fails the test.
    TGroups dashDot;
    for (const auto &lt : EntitiesOf(g, "LTYPE"))
        if (ValuesOf(lt, 2).at(0) == "DashDot") dashDot = lt;
    EXPECT_EQ(ValuesOf(dashDot, 73).at(0), "     4");
    // Group 40 is the length of the whole pattern: 10 for the dash, 5 for the gap, 0 for the dot
    // and 5 for the second gap make 20. Gaps are negative in group 49, and group 73 must equal the
    // number of elements.
    EXPECT_EQ(ValuesOf(dashDot, 40).at(0), "20.0");
    EXPECT_EQ(ValuesOf(dashDot, 49), (std::vector<std::string>{"10.0", "-5.0", "0.0", "-5.0"}));
    EXPECT_EQ(ValuesOf(dashDot, 74).size(), 4u);

    SKIP_WITHOUT_EZDXF();
    const auto dir = TempDir("tables");
    WriteFile(dir / "t.dxf", Save(w));
    EXPECT_EQ(EzdxfCheck(dir / "t.dxf",
                         "l = doc.layers.get('Muri'); print(l.is_locked(), l.is_off(), l.dxf.plot)\n"
                         "print([t.value for t in doc.linetypes.get('DashDot').pattern_tags.tags if t.code == 49])\n"),
              "OK\nTrue True 0\n[10.0, -5.0, 0.0, -5.0]\n");
}

// --- colours

TEST(DxfColors, ScreenColoursMapToTheNearestIndex) {
    // TColor keeps red in the low byte, so 0x0000FF is red and gives 1, while 0xFF0000 is blue and
    // gives 5. White fits rows 7 and 255 equally and takes 7; clNone gives 256, the index DXF uses
    // for the layer's colour.
    struct TCase {
        TColor Color;
        int Index;
    };
    for (const TCase &c : {TCase{0x0000FF, 1}, TCase{0x000000, 250}, TCase{0xFFFFFF, 7}, TCase{0x808080, 9},
                           TCase{clNone, 256}, TCase{0x00FFFF, 2}, TCase{0xFF0000, 5}, TCase{0x414141, 8}})
        EXPECT_EQ(ColorToAci(c.Color), c.Index) << std::hex << c.Color;
}

TEST(DxfColors, ExactlyBetweenTwoRowsTakesTheLowerIndex) {
    // Rows 14 (129, 0, 0) and 16 (104, 0, 0): (117, 0, 0) is nearer 14, (116, 0, 0) nearer 16.
    EXPECT_EQ(ColorToAci(117), 14);
    // The number 116 is a pure red, since red is the low byte. It lies 13 from row 14 and 12 from
    // row 16; at 117 the distances are 12 and 13.
    EXPECT_EQ(ColorToAci(116), 16);
    // Every exact midpoint of two rows takes the lower of the two when they are the nearest.
    int ties = 0;
    for (int i = 1; i <= 255; ++i)
        for (int k = i + 1; k <= 255; ++k) {
            // The channel sums are kept undivided so that an odd one can be seen: the midpoint
            // would then not be a whole colour and there would be no exact tie. Pairs of equal
            // rows, such as 1 and 10, are skipped because their midpoint is the colour itself.
            const TColor a = AciToColor(i), b = AciToColor(k);
            const int r = (a & 0xFF) + (b & 0xFF), g = ((a >> 8) & 0xFF) + ((b >> 8) & 0xFF),
                      bl = ((a >> 16) & 0xFF) + ((b >> 16) & 0xFF);
            if (r % 2 || g % 2 || bl % 2 || a == b) continue;
            const TColor mid = static_cast<TColor>((r / 2) | ((g / 2) << 8) | ((bl / 2) << 16));
            // The answer may also be a third row that lies nearer or just as near with a lower
            // index; such a pair counts neither as a failure nor as a tie.
            const int got = ColorToAci(mid);
            // Nothing nearer than the two rows may exist; when the two are the nearest, the lower wins.
            if (got == k) ADD_FAILURE() << "midpoint of rows " << i << " and " << k << " took the higher index";
            if (got == i) ++ties;
        }
    // Without this the loop could pass without having met a single tie.
    EXPECT_GT(ties, 0);
}

// Checks the table's rows against fixed values, packed with red in the low byte. Rows 1 and 10
// share a colour, as do 7 and 255, so the way from colour to index cannot be a plain inverse.
TEST(DxfColors, PrintedPaletteRowsHold) {
    struct TRow {
        int Index, R, G, B;
    };
    for (const TRow &r : {TRow{1, 255, 0, 0}, TRow{7, 255, 255, 255}, TRow{8, 65, 65, 65}, TRow{9, 128, 128, 128},
                          TRow{10, 255, 0, 0}, TRow{11, 255, 170, 170}, TRow{12, 189, 0, 0}, TRow{13, 189, 126, 126},
                          TRow{14, 129, 0, 0}, TRow{15, 129, 86, 86}, TRow{16, 104, 0, 0}, TRow{17, 104, 69, 69},
                          TRow{18, 79, 0, 0}, TRow{19, 79, 53, 53}, TRow{20, 255, 63, 0}, TRow{30, 255, 127, 0},
                          TRow{40, 255, 191, 0}, TRow{50, 255, 255, 0}, TRow{250, 0, 0, 0},
                          TRow{251, 101, 101, 101}, TRow{252, 102, 102, 102}, TRow{253, 153, 153, 153},
                          TRow{254, 204, 204, 204}, TRow{255, 255, 255, 255}})
        EXPECT_EQ(AciToColor(r.Index), static_cast<TColor>(r.R | (r.G << 8) | (r.B << 16))) << "row " << r.Index;
}

TEST(DxfColors, TheSaturatedHuesMatchEzdxf) {
    SKIP_WITHOUT_EZDXF();
    int rc = 0;
    // Prints 24 numbers, for the indices 10, 20 and so on up to 240; the loop below must step
    // through the same indices in the same order.
    const std::string out = RunCommand(
        Python() + " -c \"import ezdxf.colors as c; print(' '.join(str(c.DXF_DEFAULT_COLORS[i]) for i in range(10, 250, 10)))\"",
        rc);
    ASSERT_EQ(rc, 0) << out;
    std::istringstream in(out);
    for (int i = 10; i < 250; i += 10) {
        // If the output runs out early, rgb stays -1, which no 24-bit colour equals, so the row
        // fails.
        long rgb = -1;
        in >> rgb;
        // ezdxf holds a colour with red in the high byte, hence the conversion of the TColor
        // before comparing.
        EXPECT_EQ(ColorToTrueColor(AciToColor(i)), static_cast<uint32_t>(rgb)) << "row " << i;
    }
}

TEST(DxfColors, SwapWhiteBlackExchangesSevenAnd250) {
    // Black maps to 250 and white to 7. With the swap on, the file holds 7 for the black line and
    // 250 for the white one; with it off, the indices go out unchanged.
    for (bool swap : {true, false}) {
        TDxfWriter w(dxf_R2000);
        w.SwapWhiteBlack = swap;
        w.Attributes.Color = ColorToAci(0x000000);
        w.AddLine({0, 0, 0}, {1, 0, 0});
        // The first line keeps its own colour: an entity takes the attributes in force when it is
        // added, so they must be set before the call.
        w.Attributes.Color = ColorToAci(0xFFFFFF);
        w.AddLine({0, 0, 0}, {1, 0, 0});
        const auto lines = EntitiesOf(ParseGroups(Save(w)), "LINE");
        EXPECT_EQ(ValuesOf(lines.at(0), 62).at(0), swap ? "     7" : "   250");
        EXPECT_EQ(ValuesOf(lines.at(1), 62).at(0), swap ? "   250" : "     7");
    }
}

// --- entities

TEST(DxfEntities, AnR12LineCarriesOnlyItsLayer) {
    // Compares the complete group list, so an extra group fails as much as a missing one. The
    // R2000 line adds the subclass markers and the line type, and the line weight set below
    // appears in neither version.
    struct TCase {
        TDxfVersion Version;
        TGroups Expected;
    };
    for (const TCase &c :
         {TCase{dxf_R12, {{8, "0"}, {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {11, "3.0"}, {21, "4.0"}, {31, "0.0"}}},
          TCase{dxf_R2000,
                {{100, "AcDbEntity"}, {8, "0"}, {6, "BYLAYER"}, {100, "AcDbLine"}, {10, "1.0"}, {20, "2.0"},
                 {30, "0.0"}, {11, "3.0"}, {21, "4.0"}, {31, "0.0"}}}}) {
        TDxfWriter w(c.Version);
        w.Attributes.LineWeight = -2;
        w.AddLine2D({1, 2}, {3, 4});
        auto line = EntitiesOf(ParseGroups(Save(w)), "LINE").at(0);
        ASSERT_EQ(line.front().first, 5);
        // The handle depends on what was numbered before it, so its presence is checked and it is
        // then removed from the comparison.
        line.erase(line.begin());
        EXPECT_EQ(line, c.Expected) << VersionName(c.Version);
    }
}

TEST(DxfEntities, PolylinesAndMeshesWriteOnlyWhatTheyHave) {
    TDxfWriter w(dxf_R2000);
    const TAVector3 pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}};
    // The numbers after the points are the start index and the count. A count of 0, or a mesh with
    // a single row, gives a null pointer and must add no entity, not even a POLYLINE header
    // without vertices.
    EXPECT_EQ(w.AddPolyline3D(pts, 0, 0, false), nullptr);
    EXPECT_EQ(w.AddPolygonMesh(pts, 1, 5, false, false), nullptr);
    EXPECT_EQ(w.Entities.Count(), 0);
    // Starts at index 2 and takes one point, so a single VERTEX stands between the header and
    // SEQEND.
    w.AddPolyline3D(pts, 2, 1, true);
    std::vector<std::string> names;
    for (int i = 0; i < w.Entities.Count(); ++i) names.push_back(w.Entities.Items(i)->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"POLYLINE", "VERTEX", "SEQEND"}));
    const TGroups g = ParseGroups(Save(w));
    // The flag 9 is 1 for closed plus 8 for a 3D polyline; the 32 on the vertex marks it as a 3D
    // polyline vertex.
    EXPECT_EQ(ValuesOf(EntitiesOf(g, "POLYLINE").at(0), 70).at(0), "     9");
    const auto vertex = EntitiesOf(g, "VERTEX").at(0);
    EXPECT_EQ(ValuesOf(vertex, 100).back(), "AcDb3dPolylineVertex");
    EXPECT_EQ(ValuesOf(vertex, 70).at(0), "    32");
    EXPECT_TRUE(ValuesOf(EntitiesOf(g, "SEQEND").at(0), 8).empty()) << "SEQEND has no layer";
}

TEST(DxfEntities, MTextIsChunkedAndItsSpacingKeptInRange) {
    struct TCase {
        double Factor;
        std::string Written;
    };
    // A spacing factor outside 0.25 to 4.0 is replaced by 1.0, not moved to the nearest limit: 5.0
    // and 0.1 both give 1.0, while the limits themselves are kept.
    for (const TCase &c : {TCase{5.0, "1.0"}, TCase{0.25, "0.25"}, TCase{0.1, "1.0"}, TCase{4.0, "4.0"}}) {
        TDxfWriter w(dxf_R2000);
        // 600 characters split into 250 and 250 in group 3 and the last 100 in group 1. The
        // different first and last letters make a swapped or cut piece visible when the parts are
        // joined again.
        std::string text(600, 'x');
        text[0] = 'A';
        text[599] = 'Z';
        w.AddMText({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, text, 2.5, 100, 1, "STANDARD", 3, c.Factor);
        const TGroups g = ParseGroups(Save(w));
        const auto m = EntitiesOf(g, "MTEXT").at(0);
        const auto chunks = ValuesOf(m, 3);
        ASSERT_EQ(chunks.size(), 2u);
        EXPECT_EQ(chunks[0].size(), 250u);
        EXPECT_EQ(chunks[1].size(), 250u);
        EXPECT_EQ(ValuesOf(m, 1).at(0).size(), 100u);
        EXPECT_EQ(chunks[0] + chunks[1] + ValuesOf(m, 1).at(0), text);
        EXPECT_EQ(ValuesOf(m, 44).at(0), c.Written) << c.Factor;
        EXPECT_EQ(ValuesOf(m, 73).at(0), "     1");
        EXPECT_EQ(HeaderValue(g, "$DWGCODEPAGE"), "ANSI_1252");
    }
    // R12 has no MTEXT, so the call returns null there. An empty text is treated as a caller's
    // mistake and throws.
    TDxfWriter r12(dxf_R12);
    EXPECT_EQ(r12.AddMText({}, {1, 0, 0}, {0, 0, 1}, "a", 1, 1, 1, "STANDARD", 1, 1), nullptr);
    TDxfWriter empty(dxf_R2000);
    EXPECT_THROW(empty.AddMText({}, {1, 0, 0}, {0, 0, 1}, "", 1, 1, 1, "STANDARD", 1, 1), EDxfAssertion);
}

TEST(DxfEntities, ImagesOfOneFileShareOneDefinition) {
    TDxfWriter w(dxf_R2000);
    // The first two names differ in case alone and must share one definition. The three calls
    // therefore leave two objects, and the first spelling is the one stored.
    w.AddImage("Immagine1.bmp", {0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 40, 30, "Immagine1");
    w.AddImage("IMMAGINE1.BMP", {5, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 40, 30, "Immagine1");
    w.AddImage("Immagine2.bmp", {9, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 8, 8, "Immagine2");
    EXPECT_EQ(w.Objects.Count(), 2);
    const TGroups g = ParseGroups(Save(w));
    EXPECT_EQ(EntitiesOf(g, "IMAGEDEF").size(), 2u);
    const auto images = EntitiesOf(g, "IMAGE");
    ASSERT_EQ(images.size(), 3u);
    // Group 340 holds the handle of the image definition, so equal values mean that both images
    // point to the same one.
    EXPECT_EQ(ValuesOf(images[0], 340), ValuesOf(images[1], 340));
    EXPECT_NE(ValuesOf(images[0], 340), ValuesOf(images[2], 340));

    SKIP_WITHOUT_EZDXF();
    const auto dir = TempDir("images");
    WriteFile(dir / "i.dxf", Save(w));
    EXPECT_EQ(EzdxfCheck(dir / "i.dxf",
                         "for e in msp.query('IMAGE'):\n"
                         "    d = e.image_def; print(d.dxf.filename, int(d.dxf.image_size[0]), int(d.dxf.image_size[1]))\n"),
              "OK\nImmagine1.bmp 40 30\nImmagine1.bmp 40 30\nImmagine2.bmp 8 8\n");
}

TEST(DxfEntities, InsertsWriteScaleAndArrayOnlyWhenNeeded) {
    TDxfWriter w(dxf_R2000);
    // GetBlock creates the block when the name is new and returns the same one afterwards, in any
    // case. Between EnterBlock and LeaveBlock, additions go into the block instead of the drawing.
    TDxfBlock *b = w.GetBlock("Finestra");
    w.EnterBlock(b, {1, 1, 1});
    w.AddLine({0, 0, 0}, {1, 0, 0});
    w.LeaveBlock();
    EXPECT_EQ(w.GetBlock("FINESTRA"), b);
    // With scale 1 and a single row and column, the scale groups are left out. The second insert
    // has two rows 5 apart, which makes it an AcDbMInsertBlock with 2 in group 71 and 5.0 in group
    // 45.
    w.AddInsert("Finestra", {1, 2, 0}, {0, 0, 1}, {1, 1, 1}, 0, 1, 0, 1, 0, false);
    w.AddInsert("Finestra", {1, 2, 0}, {0, 0, 1}, {2, 3, 1}, 90, 2, 5, 1, 0, false);
    const TGroups g = ParseGroups(Save(w));
    const auto inserts = EntitiesOf(g, "INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_TRUE(ValuesOf(inserts[0], 41).empty());
    EXPECT_TRUE(ValuesOf(inserts[0], 43).empty());
    EXPECT_EQ(ValuesOf(inserts[0], 100).back(), "AcDbBlockReference");
    EXPECT_EQ(ValuesOf(inserts[1], 100).back(), "AcDbMInsertBlock");
    EXPECT_EQ(ValuesOf(inserts[1], 71).at(0), "     2");
    EXPECT_EQ(ValuesOf(inserts[1], 45).at(0), "5.0");
    EXPECT_EQ(EntitiesOf(g, "LINE").size(), 1u) << "the line lives in the block";
    // One more than in an empty file, for the block made here.
    EXPECT_EQ(TableCount(g, "BLOCK_RECORD"), 2);

    SKIP_WITHOUT_EZDXF();
    const auto dir = TempDir("inserts");
    WriteFile(dir / "b.dxf", Save(w));
    EXPECT_EQ(EzdxfCheck(dir / "b.dxf",
                         "for e in msp.query('INSERT'):\n"
                         "    print(e.dxf.name, float(e.dxf.xscale), float(e.dxf.yscale), e.dxf.row_count, len(list(e.block())))\n"),
              "OK\nFinestra 1.0 1.0 1 1\nFinestra 2.0 3.0 2 1\n");
}

TEST(DxfHatches, BoundariesPatternsAndGradients) {
    for (TDxfVersion v : {dxf_R2000, dxf_R2004}) {
        TDxfWriter w(v);
        // One list serves both hatches below, so adding a hatch must leave it intact.
        TDxfHatchBoundaryList boundaries;
        auto *poly = boundaries.AddBoundary()->AddEdge(std::make_unique<TDxfHatchBoundaryDataPolyline>());
        for (TVector2 p : {TVector2{0, 0}, TVector2{10, 0}, TVector2{10, 5}, TVector2{0, 5}}) poly->AddVertex(p);
        auto *arc = boundaries.AddBoundary()->AddEdge(std::make_unique<TDxfHatchBoundaryDataCircularArc>());
        arc->Center = {20, 2};
        arc->Radius = 2;
        // Brush style 6 gives the crossed pattern ANSI37 with two families of lines, hence the 2
        // in group 78. Style 1 has no pattern and gives null.
        auto cross = BrushStyleToHatchPattern(6, 2.0);
        ASSERT_TRUE(cross);
        EXPECT_EQ(BrushStyleToHatchPattern(1, 1.0), nullptr);
        w.AddHatch({0, 0, 1}, boundaries, cross.get());
        TDxfHatchGradient gradient;
        gradient.Color1 = 0x00FF00;  // green as $00RRGGBB
        w.Attributes.Color = 5;
        w.AddHatch({0, 0, 1}, boundaries, &gradient);
        // The R2000 fallback writes colour 3 for the gradient's hatch, so the caller's 5 must be
        // back in force after the call.
        EXPECT_EQ(w.Attributes.Color, 5) << "the gradient's colour is for its entity only";
        const TGroups g = ParseGroups(Save(w));
        const auto hatches = EntitiesOf(g, "HATCH");
        ASSERT_EQ(hatches.size(), 2u);
        EXPECT_EQ(ValuesOf(hatches[0], 2).at(0), "ANSI37");
        EXPECT_EQ(ValuesOf(hatches[0], 78).at(0), "     2");
        // Group 92 is a set of flags: the polyline path has 3, external 1 plus polyline 2, and the
        // path with the arc edge has 1.
        EXPECT_EQ(ValuesOf(hatches[0], 92), (std::vector<std::string>{"        3", "        1"}));
        // Gradient groups are written for R2004 alone. R2000 gets a solid fill in the index of the
        // first colour, 3 for green; in R2004 group 421 holds the colour itself, where 0x00FF00 is
        // 65280.
        if (v == dxf_R2000) {
            EXPECT_EQ(ValuesOf(hatches[1], 2).at(0), "SOLID");
            EXPECT_EQ(ValuesOf(hatches[1], 62).at(0), "     3");
            EXPECT_TRUE(ValuesOf(hatches[1], 450).empty());
        } else {
            EXPECT_EQ(ValuesOf(hatches[1], 470).at(0), "LINEAR");
            EXPECT_EQ(ValuesOf(hatches[1], 421).at(0), "    65280");
        }

        SKIP_WITHOUT_EZDXF();
        const auto dir = TempDir(std::string("hatch_") + VersionName(v));
        WriteFile(dir / "h.dxf", Save(w));
        EXPECT_EQ(EzdxfCheck(dir / "h.dxf",
                             "for h in msp.query('HATCH'):\n"
                             "    p = h.paths.paths\n"
                             "    print(h.dxf.pattern_name, len(p), len(p[0].vertices), p[1].edges[0].radius, h.has_gradient_data)\n"),
                  std::string("OK\nANSI37 2 4 2.0 False\nSOLID 2 4 2.0 ") + (v == dxf_R2000 ? "False\n" : "True\n"));
    }
}

TEST(DxfUtil, PenWidthsStylesAndFonts) {
    // Widths up to 1 give the special value -2; wider ones become an index that stops at 22, so 13
    // and 40 end alike. DxfLineWeightValue turns the index into hundredths of a millimetre: width
    // 2 gives index 8, which is 30 or 0.30 mm.
    EXPECT_EQ(PenWidthToLineWeight(0.2), -2);
    EXPECT_EQ(PenWidthToLineWeight(1), -2);
    EXPECT_EQ(PenWidthToLineWeight(2), 8);
    EXPECT_EQ(PenWidthToLineWeight(13), 22);
    EXPECT_EQ(PenWidthToLineWeight(40), 22);
    EXPECT_EQ(DxfLineWeightValue(8), 30);
    EXPECT_EQ(DxfLineWeightValue(22), 200);
    EXPECT_EQ(PenStyleToLineType(129), "Dash");
    EXPECT_EQ(PenStyleToLineType(5), "");
    // The style is a set of flags, 1 for bold and 2 for italic, so 3 adds both words.
    EXPECT_EQ(FontStyleName("Arial", 3), "Arial Bold Italic");
    EXPECT_EQ(FontStyleName("", 3), "");
    EXPECT_EQ(FindFontFile("", 0), "");
    // A font that is not found comes back as its style name, not as an empty string, which is kept
    // for an empty font name.
    EXPECT_EQ(FindFontFile("Nessun Carattere Simile", 1), "Nessun Carattere Simile Bold");
}

TEST(DxfEntities, TextCircleAndFacesInEveryVersion) {
    for (TDxfVersion v : {dxf_R12, dxf_R2000, dxf_R2004}) {
        TDxfWriter w(v);
        // The euro sign is stored as the single byte 80 and must come back from ezdxf as the same
        // character.
        w.AddText({1, 1, 0}, {1, 1, 0}, {0, 0, 1}, "Soggiorno \xE2\x82\xAC", 2.5, 30, 0, 0, "STANDARD");
        // A circle is stored in the coordinates of its own plane. For the normal (0, 1, 0) the
        // plane's x axis is (-1, 0, 0) and its y axis (0, 0, 1), so the centre (0, 0, 3) is
        // written as (0, 3, 0). The script turns it back to world coordinates.
        w.AddCircle({0, 0, 3}, {0, 1, 0}, 4);
        w.Add3DFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        w.AddPoint({3, 3, 3});
        // R12 has no ELLIPSE, so null is expected there and an entity in the later versions.
        EXPECT_EQ(w.AddEllipse({}, {1, 0, 0}, {0, 0, 1}, 0.5, 0, 6.28) == nullptr, v == dxf_R12);
        SKIP_WITHOUT_EZDXF();
        const auto dir = TempDir(std::string("text_") + VersionName(v));
        WriteFile(dir / "t.dxf", Save(w));
        EXPECT_EQ(EzdxfCheck(dir / "t.dxf",
                             "t = msp.query('TEXT')[0]; print(t.dxf.text, t.dxf.rotation)\n"
                             "c = msp.query('CIRCLE')[0]; print(c.dxf.radius, tuple(c.dxf.extrusion), tuple(c.ocs().to_wcs(c.dxf.center)))\n"),
                  "OK\nSoggiorno \xE2\x82\xAC 30.0\n4.0 (0.0, 1.0, 0.0) (0.0, 0.0, 3.0)\n")
            << VersionName(v);
    }
}

TEST(DxfEntities, ACylinderSolidCarriesItsGeometryAndClass) {
    TDxfWriter r12(dxf_R12);
    EXPECT_EQ(r12.AddCylinderSolid({0, 0, 0}, {0, 0, 1}, 1), nullptr);
    for (TDxfVersion v : {dxf_R2000, dxf_R2004}) {
        TDxfWriter w(v);
        w.AddCylinderSolid({1, 2, 0}, {1, 2, 5}, 0.5);
        // Equal end points give no axis, so the call throws; the count of one solid below shows
        // that it added nothing.
        EXPECT_THROW(w.AddCylinderSolid({0, 0, 0}, {0, 0, 0}, 1), EDxfAssertion);
        const TGroups g = ParseGroups(Save(w));
        const auto solids = EntitiesOf(g, "3DSOLID");
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(ValuesOf(solids[0], 70).at(0), "     1");
        EXPECT_EQ(ValuesOf(solids[0], 100).back(), "AcDbModelerGeometry");
        // The solid also needs an entry in the CLASSES section, which an empty file does not have.
        EXPECT_EQ(ValuesOf(EntitiesOf(g, "CLASS").at(0), 1).at(0), "ACSH_CYLINDER_CLASS");

        SKIP_WITHOUT_EZDXF();
        const auto dir = TempDir(std::string("solid_") + VersionName(v));
        WriteFile(dir / "s.dxf", Save(w));
        // ezdxf rebuilds the body from its text form: one body with three faces, the side and two
        // flat ends. The end planes must lie at the given points with normals pointing outwards,
        // up at z = 5 and down at z = 0. Adding 0 after rounding turns -0.0 into 0.0, so the
        // printed text is stable.
        EXPECT_EQ(EzdxfCheck(dir / "s.dxf",
                             "from ezdxf.acis import api\n"
                             "s = msp.query('3DSOLID')[0]\n"
                             "lines = s.acis_data; print(lines[0].strip(), lines[-1].strip())\n"
                             "b = api.load_dxf(s); faces = b[0].lumps()[0].shells()[0].faces()\n"
                             "print(len(b), len(faces))\n"
                             "planes = [f.surface for f in faces if f.surface.type == 'plane-surface']\n"
                             "print([(tuple(round(c, 6) + 0 for c in p.origin), tuple(round(c, 6) + 0 for c in p.normal)) for p in planes])\n"),
                  "OK\n700 0 1 0 End-of-ACIS-data\n1 3\n"
                  "[((1.0, 2.0, 5.0), (0.0, 0.0, 1.0)), ((1.0, 2.0, 0.0), (0.0, 0.0, -1.0))]\n")
            << VersionName(v);
    }
}

// --- the second reader and a large drawing

TEST(DxfReaders, DxflibReadsLinesAndPolylines) {
    for (TDxfVersion v : {dxf_R12, dxf_R2000}) {
        TDxfWriter w(v);
        const TAVector3 pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        // The end points differ so that the three lines are not copies of one another.
        for (int i = 0; i < 3; ++i) w.AddLine({0, 0, 0}, {double(i), 1, 0});
        w.AddPolyline3D(pts, 0, 3, true);
        const auto dir = TempDir(std::string("dxflib_") + VersionName(v));
        ASSERT_TRUE(w.SaveToFile(dir / "l.dxf"));
        const auto c = ReadWithDxflib(dir / "l.dxf");
        EXPECT_EQ(c.Lines, 3);
        EXPECT_EQ(c.Polylines, 1);
        // The closed polyline keeps its three points: closing is a flag and does not repeat the
        // first vertex.
        EXPECT_EQ(c.Vertices, 3);
    }
}

TEST(DxfBenchmark, FiftyThousandLinesAndPolylines) {
    // The clock covers building the drawing and saving it, not the reading afterwards. The time is
    // recorded and printed but not compared with a limit, so a slow machine does not fail the
    // test.
    const auto start = std::chrono::steady_clock::now();
    TDxfWriter w(dxf_R2000);
    const TAVector3 pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 25000; ++i) {
        w.AddLine({double(i), 0, 0}, {double(i), 1, 0});
        w.AddPolyline3D(pts, 0, 4, true);
    }
    const auto dir = TempDir("bench");
    ASSERT_TRUE(w.SaveToFile(dir / "big.dxf"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("50,000 lines and polylines written in %.2f s\n", seconds);
    // Reading the counts back shows that the large file is complete, not merely written quickly.
    const auto c = ReadWithDxflib(dir / "big.dxf");
    EXPECT_EQ(c.Lines, 25000);
    EXPECT_EQ(c.Polylines, 25000);
    // TempDir leaves its folders in place, so this large one is removed here.
    std::filesystem::remove_all(dir);
}
