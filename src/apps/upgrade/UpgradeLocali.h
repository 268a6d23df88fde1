#pragma once
// Small text and path helpers shared by the files of this folder.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kelvo::upgrade {

inline std::string Trim(const std::string &text)
{
    size_t a = 0, b = text.size();
    while (a < b && static_cast<unsigned char>(text[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ')
        --b;
    return text.substr(a, b - a);
}

inline std::string Upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

inline std::string LowerText(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

inline bool SameText(const std::string &a, const std::string &b) { return Upper(a) == Upper(b); }

// The control file's '\' separators as '/'.
inline std::string SlashPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

inline std::string WithTrailingSlash(const std::string &path)
{
    return !path.empty() && path.back() == '/' ? path : path + "/";
}

inline std::string NoTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

inline std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The parts of text between separators (at most max parts; an empty text is
// one empty part).
inline std::vector<std::string> SplitAt(const std::string &text, char separator, size_t max)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < max) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace kelvo::upgrade
