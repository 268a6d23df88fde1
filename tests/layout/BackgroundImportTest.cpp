// A floor background read from files (DXF drawings written here by ezdxf,
// an independent writer; pictures written by Qt; metafiles from
// tests/layout/data/backgrounds), and the background dialog's arithmetic:
// limits, opacity, alignment, scale.

#include "layout/KelvoBackgroundImport.h"
#include "layout/KelvoEditorRules.h"
#include "lib/util/Exceptions.h"

#include "TestPaths.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

#include <ctime>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

using namespace kelvo::layout::model;
namespace fs = std::filesystem;

namespace {

// The system's Python, which has ezdxf (scripts/install-deps).
std::string Python()
{
    // The fixed paths come before the PATH, where another Python without ezdxf could stand first;
    // the bare name is the last resort.
    for (const char *p : {"/usr/bin/python3", "/usr/local/bin/python3"})
        if (fs::exists(p))
            return p;
    return "python3";
}

// Each test gets a folder of its own, told apart by process and test name, so that test processes
// running together do not overwrite each other's drawings.
struct BackgroundFiles : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kelvo-bgimport-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The DWG reader of the checkout (scripts/install-deps puts LibreDWG there).
        ::setenv("KELVO_DWG_DIR", (std::string(KELVO_SOURCE_DIR) + "/data/dwg").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A DXF written by ezdxf: body is Python run with doc and msp defined.
    std::string Dxf(const std::string &name, const std::string &body)
    {
        // Script and drawing take their names from the argument, so a test that wants several
        // drawings side by side gives each its own.
        const fs::path script = dir / (name + ".py"), out = dir / (name + ".dxf");
        std::ofstream(script) << "import ezdxf\n"
                                 "doc = ezdxf.new('R2010')\n"
                                 "msp = doc.modelspace()\n"
                              << body << "\ndoc.saveas(r'" << out.string() << "')\n";
        // The script's output is thrown away; a nonzero exit code or a missing drawing is what
        // tells of a failure. ADD_FAILURE does not stop the test, and the path is returned all the
        // same.
        const int rc = std::system((Python() + " " + script.string() + " >/dev/null 2>&1").c_str());
        if (rc != 0 || !fs::exists(out))
            ADD_FAILURE() << "ezdxf could not write " << name;
        return out.string();
    }
    std::string Bytes(const std::string &name, const std::string &bytes)
    {
        const fs::path p = dir / name;
        // Binary mode keeps line ends and NUL bytes as they are given, which the cut and damaged
        // files depend on.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // The first n bytes of a fixture.
    static std::string Head(const std::string &fixture, size_t n)
    {
        std::ifstream in(Fixture(fixture), std::ios::binary);
        std::string bytes(n, '\0');
        in.read(bytes.data(), std::streamsize(n));
        // Shrinks the text to what was really read when the fixture is shorter than n.
        bytes.resize(size_t(in.gcount()));
        return bytes;
    }
    static std::string Fixture(const std::string &name)
    {
        return std::string(KELVO_SOURCE_DIR) + "/tests/layout/data/backgrounds/" + name;
    }
    std::string Picture(const std::string &name, int w, int h)
    {
        // The picture is white but for one red corner, which is enough to tell whether rows are
        // stored top or bottom first. Qt picks the format from the suffix of the name.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixelColor(0, 0, Qt::red);  // the top left corner
        const fs::path p = dir / name;
        EXPECT_TRUE(image.save(QString::fromStdString(p.string())));
        return p.string();
    }
};

using Segment = std::tuple<double, double, double, double>;

// The segments regardless of their order in the file, though one drawn twice counts twice and its
// direction matters. Lines are stored relative to the drawing's corner; passing ExtentX and
// ExtentY as dx and dy gives back the drawing's own coordinates.
std::multiset<Segment> Segments(const TBackground &b, double dx = 0, double dy = 0)
{
    std::multiset<Segment> s;
    // Rounding to a millionth drops the residue of turning and scaling, such as 1e-16 for 0, which
    // would break the exact comparison.
    auto r = [](double v) { return std::round(v * 1e6) / 1e6; };
    for (const TBackgroundLine &l : b.Lines)
        s.insert({r(l.X1 + dx), r(l.Y1 + dy), r(l.X2 + dx), r(l.Y2 + dy)});
    return s;
}

// A loaded background whose fields all differ from a fresh one's.
TBackground Loaded()
{
    // Starting from this shows both outcomes: a successful load must replace these values, and a
    // refused one must leave them, with the one line, the extent of 3 and the scale of 0.5.
    TBackground b;
    b.AddLine(0, 0, 0, 5, 5);
    b.Width = b.Height = 5;
    b.ExtentX = 3;
    b.Scale = 0.5;
    return b;
}

TEST_F(BackgroundFiles, ADrawingIsStoredRelativeToTheCornerOfWhatItHolds)
{
    // The header's own extents are stale on purpose.
    const std::string path = Dxf("plan", "doc.header['$EXTMIN'] = (0, 0, 0)\n"
                                         "doc.header['$EXTMAX'] = (99999, 99999, 0)\n"
                                         "msp.add_line((100, 50), (300, 50))\n"
                                         "msp.add_line((300, 50), (300, 150))\n");
    // The smallest coordinates are 100 and 50, so the first line is stored as (0, 0)-(200, 0). A
    // load that believed the header would start at (0, 0) and be 99999 wide.
    TBackground b = Loaded();
    // A sound drawing of another writer has nothing left out to tell.
    EXPECT_EQ(LoadBackgroundFile(path, b), "");
    EXPECT_EQ(b.GetKind(), 2);
    EXPECT_DOUBLE_EQ(b.ExtentX, 100);
    EXPECT_DOUBLE_EQ(b.ExtentY, 50);
    EXPECT_DOUBLE_EQ(b.Left, 100) << "the origin marker starts on the corner";
    EXPECT_DOUBLE_EQ(b.Top, 50);
    EXPECT_DOUBLE_EQ(b.Width, 200);
    EXPECT_DOUBLE_EQ(b.Height, 100);
    EXPECT_EQ(Segments(b), (std::multiset<Segment>{{0, 0, 200, 0}, {200, 0, 200, 100}}));
    for (const TBackgroundLine &l : b.Lines)
        EXPECT_EQ(l.ID, 0);
}

TEST_F(BackgroundFiles, EntitiesGiveTheirSegments)
{
    // Stands in for SQ in the cases below. A closed polyline of these four points gives four
    // segments, the last one back to the start, and an open one gives three.
    const std::string square = "[(0, 0), (10, 0), (10, 10), (0, 10)]";
    struct Case {
        const char *what, *python;
        std::multiset<Segment> expected;  // besides the reference line (0,-5)-(1,-5)
    } cases[] = {
        {"closed lightweight polyline", "msp.add_lwpolyline(SQ, close=True)",
         {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}},
        {"open lightweight polyline", "msp.add_lwpolyline(SQ)", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}}},
        {"closed polyline", "msp.add_polyline2d(SQ, close=True)",
         {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}},
        {"open polyline", "msp.add_polyline2d(SQ)", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}}},
        {"polyline of one point", "msp.add_lwpolyline([(0, 10)])", {}},
        {"circle", "msp.add_circle((0, 10), 3)", {}},
        {"text", "msp.add_text('Cucina').set_placement((0, 10))", {}},
        {"polyline then circle then line",
         "msp.add_lwpolyline([(0, 0), (10, 0)])\nmsp.add_circle((5, 5), 1)\nmsp.add_line((0, 10), (10, 10))",
         {{0, 0, 10, 0}, {0, 10, 10, 10}}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string py = c.python;
        if (size_t at = py.find("SQ"); at != std::string::npos)
            py.replace(at, 2, square);
        // The reference line gives each drawing something to show: without it the circle, the text
        // and the single point would leave no line, and a drawing without lines is refused.
        const std::string path = Dxf("e" + std::to_string(n++), "msp.add_line((0, -5), (1, -5))\n" + py);
        TBackground b;
        LoadBackgroundFile(path, b);
        std::multiset<Segment> expected = c.expected;
        expected.insert({0, -5, 1, -5});
        // The corner differs from case to case, so the comparison is made in the drawing's
        // coordinates.
        EXPECT_EQ(Segments(b, b.ExtentX, b.ExtentY), expected);
    }
}

TEST_F(BackgroundFiles, InsertedBlocksGiveTheirLinesPlacedScaledAndTurned)
{
    // An inserted point loses the block's base point, then is scaled, turned and moved. The end
    // (2, 0) becomes (1, 0), doubled (2, 0), and lands on (12, 10). Turned by 90 degrees, (1, 1)
    // becomes (0, 1), then (-1, 0), and lands on (29, 10). In the nested insert the outer scale of
    // 3 applies to the inner block: (1, 0) gives (43, 10).
    const std::string path = Dxf("blocks", "blk = doc.blocks.new(name='PORTA', base_point=(1, 0))\n"
                                           "blk.add_line((1, 0), (2, 0))\n"
                                           "blk.add_lwpolyline([(1, 0), (1, 1)])\n"
                                           "msp.add_blockref('PORTA', (10, 10), dxfattribs={'xscale': 2, 'yscale': 2})\n"
                                           "msp.add_blockref('PORTA', (20, 10), dxfattribs={'xscale': 2, 'yscale': 2})\n"
                                           "msp.add_blockref('PORTA', (30, 10), dxfattribs={'rotation': 90})\n"
                                           "outer = doc.blocks.new(name='COPPIA')\n"
                                           "outer.add_blockref('PORTA', (0, 0))\n"
                                           "msp.add_blockref('COPPIA', (40, 10), dxfattribs={'xscale': 3, 'yscale': 3})\n");
    TBackground b;
    LoadBackgroundFile(path, b);
    EXPECT_EQ(Segments(b, b.ExtentX, b.ExtentY), (std::multiset<Segment>{
                                                     {10, 10, 12, 10}, {10, 10, 10, 12},  // first insert
                                                     {20, 10, 22, 10}, {20, 10, 20, 12},  // second
                                                     {30, 10, 30, 11}, {30, 10, 29, 10},  // turned
                                                     {40, 10, 43, 10}, {40, 10, 40, 13},  // nested
                                                 }));
}

TEST_F(BackgroundFiles, FilesThatCannotBeUsedAreRefusedAndTheBackgroundStays)
{
    // The contents fail in different ways: a plausible start followed by filler, too few bytes,
    // plain text under a picture's suffix, a real metafile cut after 60 bytes. The drawing holding
    // just a circle is well formed, so it gets a message of its own.
    const struct Case {
        const char *what;
        std::string path;
        const char *message;
    } cases[] = {
        {"DWG", Bytes("pianta.dwg", std::string("AC1027") + std::string(200, '\x01')), "Formato del file non valido."},
        {"DWG of an older release", Bytes("vecchia.dwg", std::string("AC1015") + std::string(3000, '\x07')),
         "Formato del file non valido."},
        {"three bytes", Bytes("corto.png", "abc"), "Formato del file non valido."},
        {"text", Bytes("note.bmp", "questa non è un'immagine, solo testo"), "Formato del file non valido."},
        {"missing file", (dir / "nessuno.dxf").string(), "Formato del file non valido."},
        {"WMF", Bytes("logo.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(100, '\0')),
         "Formato del file non valido."},
        {"WMF cut short", Bytes("corto.wmf", Head("pianta.wmf", 60)), "Formato del file non valido."},
        {"EMF", Bytes("logo.emf", std::string("\x01\0\0\0", 4) + std::string(36, '\0') + " EMF" + std::string(60, '\x05')),
         "Formato del file non valido."},
        {"DXF with only a circle", Dxf("cerchio", "msp.add_circle((0, 0), 3)"),
         "Il disegno non contiene linee o polilinee da usare come sfondo."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh background for each case, so that a change made by one refusal cannot show up in
        // the next.
        TBackground b = Loaded();
        try {
            LoadBackgroundFile(c.path, b);
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test by itself.
            ADD_FAILURE() << "accepted";
        } catch (const kelvo::EWarning &e) {
            // Every refusal names the file.
            EXPECT_EQ(e.Message(), "Sfondo \"" + c.path + "\": " + c.message);
        }
        EXPECT_EQ(b.GetKind(), 2) << "the background stays as it was";
        EXPECT_EQ(b.Lines.size(), 1u);
        EXPECT_DOUBLE_EQ(b.ExtentX, 3);
        EXPECT_DOUBLE_EQ(b.Scale, 0.5);
    }
}

// A damaged entity (here a line short of one group code, which would shift
// every pair after it) is left out and told; the rest of the drawing reads.
TEST_F(BackgroundFiles, DamagedEntitiesAreLeftOutCountedAndTold)
{
    const std::string path = std::string(KELVO_SOURCE_DIR) + "/tests/layout/data/faults-5/dxf-one-line-dropped-2-of-13-lines.dxf";
    TBackground b = Loaded();
    // One entity damaged takes the singular wording; the plural is checked at the end of this
    // test.
    EXPECT_EQ(LoadBackgroundFile(path, b),
              "Sfondo \"" + path + "\": 1 delle 10 entità del disegno è danneggiata e non è stata letta: lo sfondo "
              "mostra solo le altre.");
    // Three of the four walls' lines, the closed polyline, the open one and
    // the two windows' lines.
    EXPECT_EQ(b.Lines.size(), 12u);
    EXPECT_EQ(Segments(b).count({0, 0, 10, 0}), 1u);
    EXPECT_EQ(Segments(b).count({10, 8, 0, 8}), 1u);
    // This wall is the damaged line. It must be missing altogether, not drawn with values shifted
    // from the pairs after it.
    EXPECT_EQ(Segments(b).count({10, 0, 10, 8}), 0u);

    // A coordinate that is no number, a code line that is no number, an
    // object name that is none, each in a drawing of three lines.
    const std::string head = "  0\nSECTION\n  2\nENTITIES\n";
    // A line from (x1, 0) to (5, 5): codes 10 and 20 carry its start, 11 and 21 its end. x1 is
    // text so that a malformed number can be put in.
    const auto line = [](const std::string &x1) {
        return "  0\nLINE\n  8\n0\n 10\n" + x1 + "\n 20\n0\n 11\n5\n 21\n5\n";
    };
    const struct {
        const char *what;
        std::string middle;
    } cases[] = {
        {"coordinate", line("1,5")},
        {"code", "  0\nLINE\n  8\n0\n 1O\n1\n 20\n0\n 11\n5\n 21\n5\n"},
        {"name", "  0\nline\n  8\n0\n 10\n1\n 20\n0\n 11\n5\n 21\n5\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged entity stands between two sound ones, so two lines read prove that reading
        // picks up again at the next entity.
        const std::string file = Bytes("guasto.dxf", head + line("0") + c.middle + line("2") + "  0\nENDSEC\n  0\nEOF\n");
        TBackground read;
        // The pair is the entities met, then those left out: one of three here.
        EXPECT_EQ(LoadBackgroundFile(file, read), UnreadEntitiesMessage(file, {3, 1}));
        EXPECT_EQ(read.Lines.size(), 2u);
    }
    // A sound drawing has nothing to tell.
    TBackground read;
    EXPECT_EQ(LoadBackgroundFile(Bytes("sano.dxf", head + line("0") + line("2") + "  0\nENDSEC\n  0\nEOF\n"), read), "");
    EXPECT_EQ(read.Lines.size(), 2u);
    EXPECT_EQ(UnreadEntitiesMessage("p.dxf", {10, 3}),
              "Sfondo \"p.dxf\": 3 delle 10 entità del disegno sono danneggiate e non sono state lette: lo sfondo "
              "mostra solo le altre.");
}

// A drawing that ends before its sections and the file are closed (ENDSEC,
// EOF) was cut: what was read is shown and told, never taken as the whole.
TEST_F(BackgroundFiles, ADrawingCutShortIsToldNamingWhatWasRead)
{
    const std::string path =
        std::string(KELVO_SOURCE_DIR) + "/tests/layout/data/faults-6/dxf-cut-after-7-of-13-lines-accepted-6-no-message.dxf";
    TBackground b = Loaded();
    EXPECT_EQ(LoadBackgroundFile(path, b),
              "Sfondo \"" + path + "\": il file finisce prima della sua chiusura (ENDSEC, EOF): il disegno è troncato "
              "e lo sfondo mostra solo le 6 entità lette fino al taglio.");
    // The six entities are one line each, so the lines kept agree with the number in the message.
    EXPECT_EQ(b.Lines.size(), 6u);

    // A sound drawing of three lines cut after each of its lines: never a
    // silent load.
    std::string sound = "  0\nSECTION\n  2\nENTITIES\n";
    for (const char *x : {"0", "1", "2"})
        sound += std::string("  0\nLINE\n  8\n0\n 10\n") + x + "\n 20\n0\n 11\n5\n 21\n5\n";
    sound += "  0\nENDSEC\n  0\nEOF\n";
    size_t whole = 0;
    // Cuts after each line end in turn. The text has 4 lines of opening, 3 entities of 12 lines
    // and 4 of closing, so 44 cuts are tried and the last is the whole drawing.
    for (size_t at = sound.find('\n'); at != std::string::npos; at = sound.find('\n', at + 1)) {
        const std::string cut = sound.substr(0, at + 1);
        SCOPED_TRACE(std::count(cut.begin(), cut.end(), '\n'));
        TBackground read;
        std::string message;
        try {
            message = LoadBackgroundFile(Bytes("tagliato.dxf", cut), read);
        } catch (const kelvo::EWarning &) {
            // Early cuts hold no complete line yet, and refusing them is as good as a message: the
            // rule is that no cut loads in silence.
            continue;  // nothing to show: refused
        }
        // A cut that loses just the final EOF has all three lines, yet must still be told as cut
        // short.
        if (cut == sound) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(read.Lines.size(), 3u);
            ++whole;
        } else {
            EXPECT_NE(message.find("il disegno è troncato"), std::string::npos) << message;
        }
    }
    // Proves that the loop reached the whole text and that it was accepted; a refusal of it would
    // have gone through the catch unnoticed.
    EXPECT_EQ(whole, 1u);
}

// The array has 900 million cells. The self-inserting block makes 9 copies at each level, about
// 3.5 billion after ten. Both must be refused without expanding them, so the time taken is part of
// the check.
TEST_F(BackgroundFiles, DrawingsThatExpandPastAnyFloorPlanAreRefusedQuickly)
{
    // An array insert of 30000 x 30000 cells, and a block inserting a 3 x 3
    // array of itself down to the deepest nesting.
    for (const char *name : {"min-D1-insert-array.dxf", "min-D2-insert-self-nesting.dxf"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(KELVO_SOURCE_DIR) + "/tests/layout/data/faults/" + name;
        // A missing file is refused with the same message, so without this the test would pass
        // without having read the drawing.
        ASSERT_TRUE(fs::exists(path));
        TBackground b = Loaded();
        // The processor time of this thread: other tests running beside it
        // must not make a quick refusal look slow.
        const auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
        };
        const double start = cpu();
        try {
            LoadBackgroundFile(path, b);
            ADD_FAILURE() << "accepted";
        } catch (const kelvo::EWarning &e) {
            EXPECT_EQ(e.Message(), BackgroundFileMessage(path, "Formato del file non valido."));
        }
        EXPECT_LT(cpu() - start, 1.0);
        EXPECT_EQ(b.Lines.size(), 1u) << "the background stays as it was";
        EXPECT_DOUBLE_EQ(b.Scale, 0.5);
    }
}

// The grid has 200 rows 2 apart and 300 columns 3 apart: 60000 lines, 299 gaps of 3 plus the
// line's own length of 1 in width (898), and 199 gaps of 2 in height (398).
TEST_F(BackgroundFiles, AnArrayInsertWithinTheLimitGivesEveryCell)
{
    const std::string path = Dxf("griglia", "blk = doc.blocks.new(name='T')\n"
                                            "blk.add_line((0, 0), (1, 0))\n"
                                            "msp.add_blockref('T', (0, 0)).grid(size=(200, 300), spacing=(2, 3))\n");
    TBackground b;
    LoadBackgroundFile(path, b);
    EXPECT_EQ(b.Lines.size(), 200u * 300u);
    EXPECT_DOUBLE_EQ(b.Width, 299 * 3 + 1);
    EXPECT_DOUBLE_EQ(b.Height, 199 * 2);
}

TEST_F(BackgroundFiles, PicturesAreStoredAtMost1024PixelsOnTheirLongerSide)
{
    // The longer side comes down to 1024 and the other follows in proportion: 500 * 1024 / 2000 =
    // 256. A picture already within the limit, such as 800 x 600, is not enlarged.
    const struct Case {
        int w, h, storedW, storedH;
        const char *file;
    } cases[] = {
        {2000, 500, 1024, 256, "largo.png"},
        {500, 2000, 256, 1024, "alto.bmp"},
        {800, 600, 800, 600, "medio.png"},
        {1025, 1025, 1024, 1024, "quadrato.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TBackground b = Loaded();
        LoadBackgroundFile(Picture(c.file, c.w, c.h), b);
        EXPECT_EQ(b.GetKind(), 1);
        EXPECT_TRUE(b.Lines.empty());
        EXPECT_DOUBLE_EQ(b.Width, c.storedW);
        EXPECT_DOUBLE_EQ(b.Height, c.storedH);
        EXPECT_EQ(b.PictureHeight, c.storedH);
        // The stored row is the width rounded up to a multiple of 4, so 5 would give 8. Width
        // keeps the picture's own size, and reading pixels must step by PictureWidth.
        EXPECT_EQ(b.PictureWidth, (c.storedW + 3) / 4 * 4);
        EXPECT_EQ(b.ExtentX, 0);
        EXPECT_EQ(b.Left, 0);
        EXPECT_EQ(b.Top, 0);
        ASSERT_EQ(b.Pixels.size(), size_t(b.PictureWidth) * size_t(b.PictureHeight) * 4);
    }
    // Rows bottom first: the red top left pixel is in the last row.
    TBackground b;
    LoadBackgroundFile(Picture("rosso.png", 8, 4), b);
    // The last of 4 rows of 8 pixels at 4 bytes each starts at byte 96.
    const size_t top = size_t(3) * 8 * 4;
    EXPECT_EQ(uint8_t(b.Pixels[top]), 255);
    EXPECT_EQ(uint8_t(b.Pixels[top + 1]), 0);
    // Byte 1 is the green of the first pixel stored. Red is 255 in both colours, so green is what
    // tells white from the red corner.
    EXPECT_EQ(uint8_t(b.Pixels[1]), 255) << "the bottom row is white";
}

// The colour of the picture pixel (x, y), y counted from the top.
QColor PixelAt(const TBackground &b, int x, int y)
{
    // Rows are stored bottom first: in a picture 360 high, y = 0 is row 359. Nothing checks the
    // range of x and y, so callers first assert the size of Pixels.
    const size_t at = (size_t(b.PictureHeight - 1 - y) * size_t(b.PictureWidth) + size_t(x)) * 4;
    return QColor(uint8_t(b.Pixels[at]), uint8_t(b.Pixels[at + 1]), uint8_t(b.Pixels[at + 2]));
}

TEST_F(BackgroundFiles, MetafilesArePicturesDrawnOnWhite)
{
    // Both plans: 480 x 360 pixels, a black square (100, 100)-(200, 200), a black frame on the border.
    for (const char *name : {"pianta.wmf", "pianta.emf"}) {
        SCOPED_TRACE(name);
        TBackground b = Loaded();
        LoadBackgroundFile(Fixture(name), b);
        EXPECT_EQ(b.GetKind(), 1);
        EXPECT_TRUE(b.Lines.empty());
        EXPECT_DOUBLE_EQ(b.Width, 480);
        EXPECT_DOUBLE_EQ(b.Height, 360);
        EXPECT_EQ(b.ExtentX, 0);
        EXPECT_EQ(b.Left, 0);
        ASSERT_EQ(b.Pixels.size(), size_t(b.PictureWidth) * size_t(b.PictureHeight) * 4);
        // An upside-down picture would fail here: y = 150 would show row 209 and y = 110 row 249,
        // both below the square, while y = 250 would show row 109, inside it.
        EXPECT_LT(PixelAt(b, 150, 150).lightness(), 60) << "inside the square";
        EXPECT_LT(PixelAt(b, 150, 110).lightness(), 60) << "the square's top half stays at the top";
        EXPECT_GT(PixelAt(b, 300, 150).lightness(), 230) << "the ground, white and not filled by the frame";
        EXPECT_GT(PixelAt(b, 150, 250).lightness(), 230) << "below the square";
        EXPECT_LT(PixelAt(b, 240, 1).lightness(), 160) << "the frame";
    }
}

TEST_F(BackgroundFiles, TheDwgReaderWritesWhatLibreDwgReadsAsLinesInDrawingUnits)
{
    // A drawing as LibreDWG's reader gives it, handed to the reader's writing
    // half: rotations in radians, a closed flag, a spline frame point, a block.
    const std::string json = R"({"tables": {"BLOCK_RECORD": {"entries": [
      {"name": "*Model_Space", "basePoint": {"x": 0, "y": 0, "z": 0}, "entities": [
        {"type": "LINE", "startPoint": {"x": 100, "y": 50, "z": 0}, "endPoint": {"x": 300, "y": 50, "z": 0}},
        {"type": "LWPOLYLINE", "flag": 512, "vertices": [
          {"x": 100, "y": 60, "bulge": 0}, {"x": 110, "y": 60, "bulge": 0},
          {"x": 110, "y": 70, "bulge": 0.5}, {"x": 100, "y": 70, "bulge": 0}]},
        {"type": "POLYLINE2D", "flag": 0, "vertices": [
          {"x": 200, "y": 100, "z": 0, "flag": 0}, {"x": 250, "y": 140, "z": 0, "flag": 16},
          {"x": 300, "y": 100, "z": 0, "flag": 0}]},
        {"type": "CIRCLE", "center": {"x": 0, "y": 0, "z": 0}, "radius": 1000},
        {"type": "INSERT", "name": "PORTA", "insertionPoint": {"x": 150, "y": 80, "z": 0},
         "xScale": 2, "yScale": 2, "rotation": 1.5707963267948966, "columnCount": 1, "rowCount": 1,
         "columnSpacing": 0, "rowSpacing": 0}]},
      {"name": "*Paper_Space", "basePoint": {"x": 0, "y": 0, "z": 0}, "entities": [
        {"type": "LINE", "startPoint": {"x": -900, "y": -900, "z": 0}, "endPoint": {"x": 900, "y": 900, "z": 0}}]},
      {"name": "PORTA", "basePoint": {"x": 5, "y": 0, "z": 0}, "entities": [
        {"type": "LINE", "startPoint": {"x": 5, "y": 0, "z": 0}, "endPoint": {"x": 6, "y": 0, "z": 0}}]}
    ]}}})";
    // The background starts loaded, so the old line and extent must give way to the drawing's.
    TBackground b = Loaded();
    LoadBackgroundDwg(Bytes("pianta.json", json), b);
    EXPECT_EQ(b.GetKind(), 2);
    EXPECT_DOUBLE_EQ(b.ExtentX, 100);
    EXPECT_DOUBLE_EQ(b.ExtentY, 50);
    EXPECT_DOUBLE_EQ(b.Width, 200);
    // From 50 to 100. Had the spline frame point at y = 140 counted, this would be 90; the circle
    // and the paper space line would have moved the corner as well.
    EXPECT_DOUBLE_EQ(b.Height, 50);
    // Flag 512 closes the first polyline, and its bulge of 0.5 is drawn straight. The vertex with
    // flag 16 is skipped, so its neighbours are joined directly. In the block, (6, 0) less the
    // base point is (1, 0), doubled (2, 0), turned (0, 2), which lands on (150, 82).
    EXPECT_EQ(Segments(b, b.ExtentX, b.ExtentY), (std::multiset<Segment>{
                                                     {100, 50, 300, 50},
                                                     {100, 60, 110, 60}, {110, 60, 110, 70},
                                                     {110, 70, 100, 70}, {100, 70, 100, 60},
                                                     {200, 100, 300, 100},
                                                     {150, 80, 150, 82},  // the block, turned a quarter
                                                 }));
}

TEST_F(BackgroundFiles, ADwgDrawingReadsAsTheDxfItWasWrittenFrom)
{
    // pianta.dwg (AutoCAD 2004) was written from the drawing of make_dwg.py.
    TBackground b = Loaded();
    // Goes through the whole path, from the binary file by way of the installed reader, where the
    // test before starts from the reader's JSON.
    LoadBackgroundFile(Fixture("pianta.dwg"), b);
    EXPECT_EQ(b.GetKind(), 2);
    EXPECT_DOUBLE_EQ(b.ExtentX, 0);
    EXPECT_DOUBLE_EQ(b.ExtentY, 0);
    EXPECT_DOUBLE_EQ(b.Width, 1000);
    EXPECT_DOUBLE_EQ(b.Height, 890) << "the door reaches out of the room";
    EXPECT_EQ(Segments(b, b.ExtentX, b.ExtentY), (std::multiset<Segment>{
                                                     {0, 0, 1000, 0}, {1000, 0, 1000, 800},
                                                     {1000, 800, 0, 800}, {0, 800, 0, 0},  // closed
                                                     {600, 0, 600, 800},
                                                     {100, 100, 200, 100}, {200, 100, 200, 150},  // open
                                                     {700, 100, 900, 100}, {900, 100, 800, 300},
                                                     {800, 300, 700, 100},
                                                     {200, 800, 200, 890},  // the door, turned and doubled
                                                 }));
}

TEST_F(BackgroundFiles, ADrawingNeedsTheDwgReaderInstalled)
{
    ::setenv("KELVO_DWG_DIR", dir.string().c_str(), 1);
    // The variable now names the test's own folder, which holds no reader. SetUp sets it again
    // before each test, so the change does not reach the others.
    TBackground b = Loaded();
    const std::string path = Bytes("pianta.dwg", std::string("AC1015") + std::string(200, '\x01'));
    try {
        LoadBackgroundFile(path, b);
        ADD_FAILURE() << "accepted";
    } catch (const kelvo::EWarning &e) {
        // Similar bytes are refused as an invalid format when the reader is there; without it the
        // user is told what to install instead of being told the drawing is bad.
        EXPECT_EQ(e.Message(), "Sfondo \"" + path + "\": Impossibile leggere i disegni DWG: il lettore LibreDWG "
                               "(programma \"node\" e modulo \"@mlightcad/libredwg-web\") non è installato.");
    }
    EXPECT_EQ(b.GetKind(), 2) << "the background stays as it was";
}

// MulDiv gives a * b / c rounded to the nearest integer, and -1 for a zero divisor. FitPictureSize
// follows the same rounding: 2000 * 1024 / 3000 is 682.67 and gives 683.
TEST(BackgroundRules, MulDivAndTheStoredPictureSize)
{
    EXPECT_EQ(MulDiv(1024, 500, 2000), 256);
    EXPECT_EQ(MulDiv(1024, 1000, 3000), 341);  // 341.33
    EXPECT_EQ(MulDiv(1024, 2000, 3000), 683);  // 682.67
    EXPECT_EQ(MulDiv(3, 1, 2), 2);             // halves away from zero
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
    int w = 0, h = 0;
    FitPictureSize(3000, 2000, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 683);
    FitPictureSize(1024, 1024, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 1024);
}

// Each percentage must survive the way there and back, or the dialog would show another value than
// the one entered. 50 % is 127.5 and is stored as 127; 127 is 49.8 %, which truncation would bring
// back as 49. 1 % is 2.55 and is stored as 3.
TEST(BackgroundRules, OpacityInPercentAndBack)
{
    const struct {
        int percent, alpha;
    } cases[] = {{50, 127}, {0, 0}, {99, 252}, {100, 255}, {10, 25}, {1, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(PercentToAlpha(c.percent), c.alpha);
        EXPECT_EQ(AlphaToPercent(c.alpha), c.percent);
    }
}

// The arguments are width, height, scale, the origin in x and y, then the extent in x and y. Sizes
// in the layout are the drawing's times the scale: 1000 * 0.01 = 10.
TEST(BackgroundRules, ScaleAndDimensionsStayInsideTheLayout)
{
    TBackgroundLimits r = CheckBackgroundLimits(1000, 500, 0.01, 0, 0, 0, 0);
    EXPECT_FALSE(r.ScaleChanged);
    EXPECT_FALSE(r.OriginChanged);
    EXPECT_DOUBLE_EQ(r.DimX, 10.0);
    EXPECT_DOUBLE_EQ(r.DimY, 5.0);

    r = CheckBackgroundLimits(200000, 10, 1, 0, 0, 0, 0);
    EXPECT_TRUE(r.ScaleChanged);
    // A scale too large for the layout is lowered instead of refused: 200000 * 0.536 = 107200
    // fits.
    EXPECT_DOUBLE_EQ(r.Scale, 0.536);
    EXPECT_LE(r.DimX, kelvo::layout::LayoutRange);

    r = CheckBackgroundLimits(2e9, 10, 1, 0, 0, 0, 0);
    // A drawing of this size is reported through a flag of its own, not by a lowered scale alone.
    EXPECT_TRUE(r.TooLarge);
}

// The edges lie at (extent - origin) * scale and (width + extent - origin) * scale. In the third
// case (100000 - 23304.156) * 0.7 = 53687.0908, just inside the limit of 53687.091. The last case
// lands on the limit exactly, so rounding must not push it a millimetre further.
TEST(BackgroundRules, AnOriginPastALimitIsRoundedTowardTheInside)
{
    using kelvo::layout::LayoutMaxCoord;
    using kelvo::layout::LayoutMinCoord;
    const struct Case {
        const char *what;
        double w, s, origin, extent, expected;
    } cases[] = {
        // Truncation would give -123304.155 and leave the edge 0.5 mm past the lower limit.
        {"negative origin, lower limit", 10, 0.7, 0, -200000, -123304.156},
        {"positive origin, lower limit", 10, 0.7, 200000, 0, 76695.844},
        // Truncation would give 23304.155 and leave the edge past the upper limit.
        {"upper limit", 100000, 0.7, 0, 0, 23304.156},
        {"exact millimetre kept", 100000, 1, 0, 0, 46312.909},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TBackgroundLimits r = CheckBackgroundLimits(c.w, 1, c.s, c.origin, 0, c.extent, 0);
        EXPECT_TRUE(r.OriginChanged);
        EXPECT_NEAR(r.OriginX, c.expected, 1e-9);
        // Both edges are checked apart from the expected number, with a margin for the
        // floating-point error alone.
        EXPECT_GE((c.extent - r.OriginX) * c.s, LayoutMinCoord - 1e-9);
        EXPECT_LE((c.w + c.extent - r.OriginX) * c.s, LayoutMaxCoord + 1e-9);
        EXPECT_FALSE(r.ScaleChanged);
        EXPECT_EQ(r.OriginY, 0);
    }
}

// The origin is the picked point less the point below divided by the scale: 250 - 2 / 0.02 = 150
// and 400 - 3 / 0.02 = 250. With the scale taken as 1 it is 250 - 2 = 248, and there is no
// division by zero.
TEST(BackgroundRules, TwoPointsAlignTheBackgroundOnTheFloorBelow)
{
    double ox = 0, oy = 0;
    AlignedOrigin(2, 3, 250, 400, 0.02, ox, oy);
    EXPECT_NEAR(ox, 150, 1e-9);
    EXPECT_NEAR(oy, 250, 1e-9);
    EXPECT_NEAR((250 - ox) * 0.02, 2, 1e-12) << "the point picked lands on the point below";
    AlignedOrigin(2, 3, 250, 400, 0, ox, oy);
    EXPECT_NEAR(ox, 248, 1e-9) << "a zero scale counts as 1";
    EXPECT_NEAR(oy, 397, 1e-9);
}

// The scale is the real length over the drawn one: 5 / 250 = 0.02. A result of 0 means that there
// is no usable scale, for a drawn length of zero or a real one of zero or less.
TEST(BackgroundRules, ScaleFromAMeasuredSegment)
{
    EXPECT_DOUBLE_EQ(ScaleFromLength(250, 5), 0.02);
    EXPECT_DOUBLE_EQ(ScaleFromLength(250, 0.01), 0.00004);
    EXPECT_EQ(ScaleFromLength(0, 5), 0) << "a segment of no length gives no scale";
    EXPECT_EQ(ScaleFromLength(250, 0), 0);
    EXPECT_EQ(ScaleFromLength(250, -1), 0);
}

} // namespace
