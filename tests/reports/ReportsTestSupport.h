#pragma once
// Templates written inline, their filled text read back, and a folder of
// their own for each test.

#include "framework/AppConf.h"
#include "framework/DocsTestSupport.h"
#include "framework/KelvoUtils.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/Writer.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace kelvo::reports::testing {

namespace rfs = std::filesystem;

// A field of the template.
inline std::string F(const std::string &code) { return "{\\field{\\*\\fldinst " + code + "}{\\fldrslt x}}"; }
// A paragraph.
inline std::string P(const std::string &content) { return "\\pard " + content + "\\par\n"; }
// A table row of these cells.
inline std::string Row(const std::vector<std::string> &cells)
{
    std::string r = "\\trowd";
    for (size_t i = 0; i < cells.size(); ++i) r += "\\cellx" + std::to_string(2000 * (i + 1));
    for (const std::string &c : cells) r += "\\pard\\intbl " + c + "\\cell";
    return r + "\\row\n";
}
inline rtf::Document Doc(const std::string &body)
{
    return rtf::ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + body + "}");
}

inline void CollectText(const std::vector<rtf::Block> &blocks, std::vector<std::string> &lines)
{
    for (const rtf::Block &b : blocks) {
        if (const auto *p = std::get_if<rtf::Paragraph>(&b)) {
            std::string s;
            for (const rtf::Inline &i : p->content) {
                if (const auto *r = std::get_if<rtf::TextRun>(&i)) s += r->text;
                if (std::holds_alternative<rtf::Picture>(i)) s += "[img]";
            }
            lines.push_back(s);
        } else {
            for (const rtf::Row &r : std::get<rtf::Table>(b).rows) {
                std::string s;
                bool first = true;
                for (const rtf::Cell &c : r.cells) {
                    std::vector<std::string> cell;
                    std::vector<rtf::Block> paras(c.paras.begin(), c.paras.end());
                    CollectText(paras, cell);
                    std::string joined;
                    for (const std::string &l : cell) joined += (joined.empty() ? "" : "/") + l;
                    s += (first ? "" : "|") + joined;
                    first = false;
                }
                lines.push_back("[" + s + "]");
            }
        }
    }
}
// The paragraphs of the body, table rows as "[a|b]".
inline std::vector<std::string> Lines(const rtf::Document &d)
{
    std::vector<std::string> lines;
    for (const rtf::Section &s : d.sections) CollectText(s.blocks, lines);
    return lines;
}
// The paragraphs of the headers and footers.
inline std::vector<std::string> HeaderFooterLines(const rtf::Document &d)
{
    std::vector<std::string> lines;
    for (const rtf::Section &s : d.sections)
        for (const rtf::HeaderFooter &h : s.headers) CollectText(h.blocks, lines);
    return lines;
}
inline std::vector<rtf::Picture> Pictures(const std::vector<rtf::Block> &blocks)
{
    std::vector<rtf::Picture> out;
    for (const rtf::Block &b : blocks) {
        if (const auto *p = std::get_if<rtf::Paragraph>(&b)) {
            for (const rtf::Inline &i : p->content)
                if (const auto *pic = std::get_if<rtf::Picture>(&i)) out.push_back(*pic);
        } else {
            for (const rtf::Row &r : std::get<rtf::Table>(b).rows)
                for (const rtf::Cell &c : r.cells) {
                    auto inner = Pictures(std::vector<rtf::Block>(c.paras.begin(), c.paras.end()));
                    out.insert(out.end(), inner.begin(), inner.end());
                }
        }
    }
    return out;
}

inline Bytes Png(int w, int h, QColor colour = Qt::darkRed)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return framework::PngBytes(img);
}

inline std::string ReadFile(const std::string &path) { return framework::testing::FileBytes(path); }

// The message of the warning the action raises.
inline std::string Message(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EWarning &e) {
        return e.what();
    }
    return "(nessun errore)";
}
inline void WriteFile(const std::string &path, const std::string &text)
{
    rfs::create_directories(rfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of the test's own, the program's settings in it.
struct ReportFolder : ::testing::Test {
    std::string dir;
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        dir = (rfs::temp_directory_path() / ("kelvo_reports_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        rfs::remove_all(dir);
        rfs::create_directories(dir + "/tmp");
        // The reports' temporary output files go with the test's folder.
        if (const char *old = std::getenv("TMPDIR")) oldTmp = old;
        setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        if (oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp.c_str(), 1);
        rfs::remove_all(dir);
    }
    std::string oldTmp;
};

} // namespace kelvo::reports::testing
