/*
 * Turns a saved drawing into a flat list of code and value pairs that the tests query by entity
 * type and by code, and has two other DXF readers judge the same file. Text goes from Save through
 * ParseGroups to EntitiesOf and ValuesOf. For the outside check it is first written to a folder
 * from TempDir, then EzdxfCheck runs a Python script on it and puts any dxflib disagreement in
 * front of the script's output. Code that calls EzdxfCheck needs SKIP_WITHOUT_EZDXF before it.
 */
#pragma once
// Shared helpers of the DXF tests: group parsing and the independent readers
// (python3-ezdxf through a script, dxflib linked in).

#include "cad/DxfWriter.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::cad::dxftest {

using TGroups = std::vector<std::pair<int, std::string>>;

// Takes two lines per group, so "  0\r\nEOF\r\n" gives {0, "EOF"}: stoi skips the padding of the
// code, while the value keeps its own. A last line without CR LF is dropped, and a code that is no
// number throws.
inline TGroups ParseGroups(const std::string &text) {
    TGroups out;
    size_t pos = 0;
    auto line = [&](std::string &l) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) return false;
        l = text.substr(pos, end - pos);
        pos = end + 2;
        return true;
    };
    std::string code, value;
    while (line(code) && line(value)) out.emplace_back(std::stoi(code), value);
    return out;
}

inline std::string Save(TDxfWriter &w) {
    std::string s;
    w.SaveToStream(s);
    return s;
}

// The groups of every entity of a type ("LINE") from the first one on, up to the next group 0.
inline std::vector<TGroups> EntitiesOf(const TGroups &groups, const std::string &type) {
    // The opening group 0 is left out of the result, so an entity's list begins with the group
    // after it.
    std::vector<TGroups> out;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first != 0 || groups[i].second != type) continue;
        TGroups e;
        for (size_t k = i + 1; k < groups.size() && groups[k].first != 0; ++k) e.push_back(groups[k]);
        out.push_back(e);
    }
    return out;
}

inline std::vector<std::string> ValuesOf(const TGroups &groups, int code) {
    std::vector<std::string> out;
    for (const auto &g : groups)
        if (g.first == code) out.push_back(g.second);
    return out;
}

// The process id keeps test programs running at the same time apart. A second call with the same
// name in one process empties the folder again.
inline std::filesystem::path TempDir(const std::string &name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("kelvo_dxf_" + name + "_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps the CR LF pairs and the Windows-1252 bytes exactly as the writer made them.
inline void WriteFile(const std::filesystem::path &p, const std::string &text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

inline std::string Python() {
    for (const char *p : {"/usr/bin/python3", "/usr/local/bin/python3"})
        if (std::filesystem::exists(p)) return p;
    return "python3";
}

// The static runs the import once per process; later calls reuse the answer.
inline bool HasEzdxf() {
    static const bool has =
        std::system((Python() + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0;
    return has;
}

// Captures standard output alone, so a command that wants its error text in the result must
// redirect it itself. rc is the raw status from pclose, not the exit code: compare it with 0 and
// nothing else.
inline std::string RunCommand(const std::string &cmd, int &rc) {
    std::string out;
    FILE *p = ::popen(cmd.c_str(), "r");
    if (!p) {
        rc = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    rc = ::pclose(p);
    return out;
}

struct TDxflibCounter : DL_CreationAdapter {
    int Lines = 0, Polylines = 0, Vertices = 0;
    void addLine(const DL_LineData &) override { ++Lines; }
    void addPolyline(const DL_PolylineData &) override { ++Polylines; }
    void addVertex(const DL_VertexData &) override { ++Vertices; }
};

// A failed read is recorded as a non-fatal failure, and the counts reached so far are still
// returned.
inline TDxflibCounter ReadWithDxflib(const std::filesystem::path &file) {
    TDxflibCounter counter;
    DL_Dxf dxf;
    EXPECT_TRUE(dxf.in(file.string(), &counter)) << file;
    return counter;
}

// Empty when dxflib finds the lines and polylines the file holds.
inline std::string DxflibMismatch(const std::filesystem::path &file) {
    std::ifstream f(file, std::ios::binary);
    const TGroups g = ParseGroups(std::string((std::istreambuf_iterator<char>(f)), {}));
    // The expected counts come from the raw group 0 entries, so they include entities inside
    // blocks.
    int lines = 0, polylines = 0;
    for (const auto &grp : g) {
        if (grp.first != 0) continue;
        if (grp.second == "LINE") ++lines;
        if (grp.second == "POLYLINE") ++polylines;
    }
    const TDxflibCounter c = ReadWithDxflib(file);
    if (c.Lines == lines && c.Polylines == polylines) return {};
    return "DXFLIB " + std::to_string(c.Lines) + "/" + std::to_string(lines) + " lines, " +
           std::to_string(c.Polylines) + "/" + std::to_string(polylines) + " polylines\n";
}

// Reads the file with dxflib (its lines and polylines) and with ezdxf:
// readfile, audit without errors, unique handles, $HANDSEED above every handle; then runs the extra script lines (which see
// `doc` and `msp` and print facts). Returns the script's output; "OK" first.
inline std::string EzdxfCheck(const std::filesystem::path &file, const std::string &extra = "") {
    const auto script = file.parent_path() / (file.stem().string() + "_check.py");
    std::ofstream s(script);
    // Header groups are skipped when handles are collected, because $HANDSEED is itself a group 5
    // and would be taken for a handle in use.
    s << "import sys, ezdxf\n"
         "from ezdxf.lldxf.tagger import ascii_tags_loader\n"
         "path = sys.argv[1]\n"
         "doc = ezdxf.readfile(path)\n"
         "auditor = doc.audit()\n"
         "if auditor.has_errors:\n"
         "    print('AUDIT', [str(e.message) for e in auditor.errors]); sys.exit(1)\n"
         "handles = []\n"
         "with open(path, encoding='cp1252') as f:\n"
         "    tags = list(ascii_tags_loader(f))\n"
         "in_header = False\n"
         "for i, t in enumerate(tags):\n"
         "    if t.code == 2 and i and tags[i - 1].value == 'SECTION': in_header = t.value == 'HEADER'\n"
         "    if in_header or t.code not in (5, 105) or not t.value: continue\n"
         "    handles.append(int(t.value, 16))  # an empty group 5 of an R12 dimension style is a name\n"
         "if len(handles) != len(set(handles)):\n"
         "    print('DUPLICATE HANDLES'); sys.exit(1)\n"
         "seed = int(doc.header['$HANDSEED'], 16)\n"
         "if handles and seed <= max(handles):\n"
         "    print('HANDSEED', hex(seed), hex(max(handles))); sys.exit(1)\n"
         "msp = doc.modelspace()\n"
         "print('OK')\n"
      << extra;
    // Closing flushes the script to disk before Python opens it.
    s.close();
    int rc = 0;
    std::string out = RunCommand(Python() + " " + script.string() + " " + file.string() + " 2>&1", rc);
    if (rc != 0) return "FAILED: " + out;
    // A mismatch goes in front of the "OK", so a caller's comparison with the full expected output
    // fails.
    return DxflibMismatch(file) + out;
}

}  // namespace kelvo::cad::dxftest

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body, after
// the checks that need no Python.
#define SKIP_WITHOUT_EZDXF()                                                                        \
    do {                                                                                            \
        if (!kelvo::cad::dxftest::HasEzdxf())                                                       \
            GTEST_SKIP() << "python3-ezdxf is not installed: the independent DXF check is skipped"; \
    } while (0)
