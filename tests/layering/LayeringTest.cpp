// The layering of src/: no include climbs from a folder to one above it or
// beside it, in the order of tests/layering/layers.txt.

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folder under src/ -> its level, from 0 at the bottom.
struct TLayers {
    // A key is a path below src/ and may name a sub-folder, such as "low/top", with a level of its
    // own apart from its parent's.
    std::map<std::string, int> Level;
    // Filled for a folder named twice; ClimbingIncludes starts its result with these, so a faulty
    // layers.txt fails the test like a climbing include does.
    std::vector<std::string> Errors;
};

// One line of the text is one level and the words on it share that level: "low\nlow/top\nhigh"
// gives 0, 1 and 2, while "low high" puts both at 0, where neither may include the other.
TLayers ReadLayers(std::istream &in)
{
    TLayers layers;
    std::string line;
    int level = 0;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string folder;
        bool any = false;
        while (words >> folder) {
            any = true;
            // emplace leaves an existing entry alone, so a folder named twice keeps its first,
            // lower level and the check can still go on.
            if (!layers.Level.emplace(folder, level).second)
                layers.Errors.push_back("layers.txt names " + folder + " twice");
        }
        // Blank lines and lines of comment alone do not use up a level.
        if (any) ++level;
    }
    return layers;
}

// The longest folder of the layers that holds the file ("" for none).
std::string FolderOf(const TLayers &layers, const std::string &file)
{
    std::string best;
    // The '/' must follow the folder's name, or "low" would also claim "lower/a.h". The longest
    // match wins, so "low/top/g.h" belongs to "low/top" when that is named and to "low" otherwise.
    for (const auto &[folder, level] : layers.Level)
        if (file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 && file[folder.size()] == '/' &&
            folder.size() > best.size())
            best = folder;
    return best;
}

// Forward slashes on any platform and no "." or inner ".." steps, so that the text compares with
// the names in layers.txt.
std::string Generic(const fs::path &p) { return p.lexically_normal().generic_string(); }

// The name of a quoted include ("" for any other line).
std::string IncludedName(const std::string &line)
{
    // Blanks are accepted before and after the '#'. The line is judged alone, without running the
    // preprocessor, so an include in an inactive #if branch counts too.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return {};
    const size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// Every include of a file under src that climbs, as "src/file → src/included";
// and every file of a folder the layers do not name. Includes are looked up as
// the compiler does: beside the including file, else under src/. One that
// names no file of src/ (the system's, Qt's, a generated one) is not ours.
std::vector<std::string> ClimbingIncludes(const fs::path &srcDir, const TLayers &layers)
{
    // The iterator's paths start with this resolved root, which lexically_relative needs to cut it
    // off. canonical throws if the folder does not exist.
    const fs::path src = fs::canonical(srcDir);
    std::vector<std::string> found = layers.Errors;
    std::vector<std::string> unlisted;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".c" && ext != ".inc") continue;
        const std::string file = Generic(entry.path().lexically_relative(src));
        const std::string from = FolderOf(layers, file);
        // A file of an unnamed folder has no level to compare, so its includes are not read and
        // its top folder is reported once, however many files it holds.
        if (from.empty()) {
            const std::string top = file.substr(0, file.find('/'));
            if (std::find(unlisted.begin(), unlisted.end(), top) == unlisted.end()) unlisted.push_back(top);
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::string text = IncludedName(line);
            if (text.empty()) continue;
            // Normalising resolves the climb in the text: "../high/d.h" in low/h.cpp becomes
            // high/d.h and is judged by where it really leads.
            fs::path target = (entry.path().parent_path() / text).lexically_normal();
            if (!fs::is_regular_file(target)) target = (src / text).lexically_normal();
            if (!fs::is_regular_file(target)) continue;
            const std::string included = Generic(target.lexically_relative(src));
            if (included.rfind("..", 0) == 0) continue;  // outside src/
            const std::string to = FolderOf(layers, included);
            // Equality is of the named folder: high/ui/c.cpp may include high/d.h as long as
            // high/ui has no entry of its own. Beyond that, the target must stand strictly lower.
            if (to == from) continue;
            if (!to.empty() && layers.Level.at(to) < layers.Level.at(from)) continue;
            // The reason starts at " (", which is where LayeringCheck::Check cuts the text.
            found.push_back("src/" + file + " \u2192 src/" + included + " (" + from +
                            (to.empty()                                      ? " includes a folder layers.txt does not name)"
                             : layers.Level.at(to) == layers.Level.at(from) ? " stands beside " + to + ")"
                                                                              : " stands below " + to + ")"));
        }
    }
    for (const std::string &top : unlisted)
        found.push_back("src/" + top + "/ is in no line of tests/layering/layers.txt");
    // Directory iteration has no fixed order; sorting makes the report the same on each run.
    std::sort(found.begin(), found.end());
    return found;
}

std::string Lines(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines) s += "  " + l + "\n";
    return s;
}

TEST(Layering, NoIncludeOfSrcClimbs)
{
    const fs::path root = KELVO_SOURCE_DIR;
    std::ifstream in(root / "tests/layering/layers.txt");
    // Stops here, since an empty list of layers would report each folder as unnamed and hide the
    // real cause.
    ASSERT_TRUE(in) << "tests/layering/layers.txt is missing";
    const std::vector<std::string> found = ClimbingIncludes(root / "src", ReadLayers(in));
    EXPECT_TRUE(found.empty()) << found.size() << " includes climb the layering (file \u2192 included file):\n"
                               << Lines(found);
}

// The check itself, on small trees of its own.
class LayeringCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name in the path keeps tests that run side by side out of each other's trees.
        src_ = fs::temp_directory_path() /
               ("kelvo-layering-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, which would otherwise be checked as part
        // of the tree.
        fs::remove_all(src_);
    }
    void TearDown() override { fs::remove_all(src_); }
    void File(const std::string &path, const std::string &text = "")
    {
        fs::create_directories((src_ / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Check reads it.
        std::ofstream(src_ / path) << text;
    }
    std::vector<std::string> Check(const std::string &layersText)
    {
        std::istringstream in(layersText);
        std::vector<std::string> found = ClimbingIncludes(src_, ReadLayers(in));
        for (std::string &f : found) f = f.substr(0, f.find(" ("));
        return found;
    }
    fs::path src_;
};

TEST_F(LayeringCheck, IncludesDownwardsAndWithinAFolderPass)
{
    // The three includes of b.cpp cover a file beside it, a name in angle brackets and a name that
    // leads to no file; c.cpp covers the blanks around '#'.
    File("low/a.h");
    File("low/b.cpp", "#include \"a.h\"\n#include <vector>\n#include \"missing.h\"\n");
    File("high/ui/c.cpp", "#include \"low/a.h\"\n  #  include \"high/d.h\"\n");
    File("high/d.h", "#include \"low/a.h\"");
    EXPECT_EQ(Check("low\nhigh\n"), std::vector<std::string>{});
}

TEST_F(LayeringCheck, EachClimbingIncludeIsNamed)
{
    struct Case {
        const char *name, *layers, *file, *text;
        std::vector<std::string> found;
    } cases[] = {
        {"upwards", "low\nhigh", "low/b.cpp", "#include \"high/d.h\"", {"src/low/b.cpp \u2192 src/high/d.h"}},
        {"upwards from ui", "low\nhigh", "low/ui/w.cpp", "#include \"high/ui/v.h\"",
         {"src/low/ui/w.cpp \u2192 src/high/ui/v.h"}},
        {"beside", "low high", "high/e.cpp", "#include \"low/a.h\"", {"src/high/e.cpp \u2192 src/low/a.h"}},
        {"into a sub-folder above", "low\nlow/top\nhigh", "low/f.cpp", "#include \"low/top/g.h\"",
         {"src/low/f.cpp \u2192 src/low/top/g.h"}},
        {"relative to the file", "low\nhigh", "low/h.cpp", "#include \"../high/d.h\"",
         {"src/low/h.cpp \u2192 src/high/d.h"}},
        {"unnamed folder", "low\nhigh", "other/i.cpp", "", {"src/other/ is in no line of tests/layering/layers.txt"}},
        {"folder named twice", "low\nhigh\nlow", "low/j.cpp", "", {"layers.txt names low twice"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The trees must not add up: low/b.cpp of the first case would be reported again in the
        // second.
        fs::remove_all(src_);
        File("low/a.h");
        File("high/d.h");
        File("high/ui/v.h");
        // Passes in each case: g.h is in the same folder as a.h while low/top is unnamed, and one
        // level above it once it is named.
        File("low/top/g.h", "#include \"low/a.h\"");
        File(c.file, c.text);
        EXPECT_EQ(Check(c.layers), c.found);
    }
}

} // namespace
