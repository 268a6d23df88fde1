#include "reports/TestoRicco.h"

#include "lib/rtf/Reader.h"

#include <cstdlib>
#include <variant>

namespace kelvo::reports {

namespace {

bool Comincia(const std::string &s, size_t from, const char *prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (from + i >= s.size()) return false;
        char c = s[from + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void Paragrafi(const std::vector<rtf::Paragraph> &paras, std::string &out);

void Blocchi(const std::vector<rtf::Block> &blocks, std::string &out)
{
    for (const rtf::Block &b : blocks) {
        if (const auto *p = std::get_if<rtf::Paragraph>(&b)) {
            Paragrafi({*p}, out);
        } else {
            for (const rtf::Row &row : std::get<rtf::Table>(b).rows) {
                std::string riga;
                for (size_t c = 0; c < row.cells.size(); ++c) {
                    std::string cella;
                    Paragrafi(row.cells[c].paras, cella);
                    while (!cella.empty() && cella.back() == '\n') cella.pop_back();
                    if (c > 0) riga += '\t';
                    riga += cella;
                }
                out += riga + '\n';
            }
        }
    }
}

void Paragrafi(const std::vector<rtf::Paragraph> &paras, std::string &out)
{
    for (const rtf::Paragraph &p : paras) {
        for (const rtf::Inline &in : p.content)
            if (const auto *t = std::get_if<rtf::TextRun>(&in)) out += t->text;
        out += '\n';
    }
}

std::string DaRtf(const std::string &stored)
{
    const rtf::Document d = rtf::ReadRtf(stored);
    std::string out;
    for (const rtf::Section &s : d.sections) Blocchi(s.blocks, out);
    return out;
}

// One character reference (after '&', up to ';') as UTF-8; empty when unknown.
std::string Entita(const std::string &name)
{
    if (name == "amp") return "&";
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    if (name == "nbsp") return "\u00A0";
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        char *end = nullptr;
        const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
        if (end && *end == '\0' && code > 0 && code <= 0x10FFFF) {
            std::string u;
            if (code < 0x80) {
                u += char(code);
            } else if (code < 0x800) {
                u += char(0xC0 | (code >> 6));
                u += char(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                u += char(0xE0 | (code >> 12));
                u += char(0x80 | ((code >> 6) & 0x3F));
                u += char(0x80 | (code & 0x3F));
            } else {
                u += char(0xF0 | (code >> 18));
                u += char(0x80 | ((code >> 12) & 0x3F));
                u += char(0x80 | ((code >> 6) & 0x3F));
                u += char(0x80 | (code & 0x3F));
            }
            return u;
        }
    }
    return {};
}

// The HTML a rich edit of an earlier build wrote: the body's text, a line per
// paragraph or line break.
std::string DaHtml(const std::string &html)
{
    size_t from = 0, to = html.size();
    for (size_t i = 0; i + 5 <= html.size(); ++i)
        if (Comincia(html, i, "<body")) {
            const size_t close = html.find('>', i);
            if (close != std::string::npos) from = close + 1;
            break;
        }
    for (size_t i = from; i + 7 <= html.size(); ++i)
        if (Comincia(html, i, "</body")) {
            to = i;
            break;
        }
    std::string out;
    for (size_t i = from; i < to;) {
        const char c = html[i];
        if (c == '<') {
            const size_t close = html.find('>', i);
            if (close == std::string::npos || close >= to) break;
            if (Comincia(html, i, "<br") || Comincia(html, i, "</p") || Comincia(html, i, "</li") ||
                Comincia(html, i, "</tr") || Comincia(html, i, "</h"))
                out += '\n';
            else if (Comincia(html, i, "</td"))
                out += '\t';
            i = close + 1;
        } else if (c == '&') {
            const size_t semi = html.find(';', i);
            const std::string e = semi != std::string::npos && semi < to && semi - i <= 10
                                      ? Entita(html.substr(i + 1, semi - i - 1))
                                      : std::string();
            if (e.empty()) {
                out += c;
                ++i;
            } else {
                out += e;
                i = semi + 1;
            }
        } else {
            // Line ends inside the markup are no text.
            if (c != '\r' && c != '\n') out += c;
            ++i;
        }
    }
    return out;
}

bool SembraHtml(const std::string &s, size_t first)
{
    return Comincia(s, first, "<!doctype html") || Comincia(s, first, "<html") || Comincia(s, first, "<p") ||
           Comincia(s, first, "<body");
}

} // namespace

std::string TestoRicco(const std::string &stored)
{
    const size_t first = stored.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return stored;
    std::string out;
    if (stored.compare(first, 5, "{\\rtf") == 0) {
        try {
            out = DaRtf(stored);
        } catch (const rtf::RtfError &) {
            return stored;
        }
    } else if (SembraHtml(stored, first)) {
        out = DaHtml(stored);
    } else {
        return stored;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

} // namespace kelvo::reports
