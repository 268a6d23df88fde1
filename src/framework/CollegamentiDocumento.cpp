#include "framework/CollegamentiDocumento.h"

#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kelvo::framework {

namespace {

std::string Minuscolo(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool IniziaCon(const std::string &s, const std::string &prefisso)
{
    return s.size() >= prefisso.size() && Minuscolo(s.substr(0, prefisso.size())) == prefisso;
}

// An address with a host and no blanks or control characters.
bool IndirizzoWebValido(const std::string &s, size_t inizio)
{
    if (s.size() <= inizio) return false;
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7f) return false;
    const char h = s[inizio];
    return h != '/' && h != '?' && h != '#';
}

} // namespace

TCollegamento VerificaCollegamento(const std::string &Link, const std::string &MessaggioVuoto)
{
    const std::string l = Trim(Link);
    if (l.empty()) throw EWarning(MessaggioVuoto);
    const std::string nonValido = "Il collegamento \"" + l + "\" non è un documento esistente né un indirizzo web "
                                  "(http o https)";
    for (const char *schema : {"http://", "https://"})
        if (IniziaCon(l, schema)) {
            if (!IndirizzoWebValido(l, std::string(schema).size())) throw EWarning(nonValido);
            return {TTipoCollegamento::Web, l};
        }
    std::string percorso = l;
    if (IniziaCon(l, "file://")) percorso = l.substr(7);
    else if (l.find("://") != std::string::npos || IniziaCon(l, "mailto:") || IniziaCon(l, "javascript:"))
        throw EWarning(nonValido);
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(percorso, ec);
    if (ec || !std::filesystem::is_regular_file(p, ec)) throw EWarning(nonValido);
    return {TTipoCollegamento::File, p.string()};
}

} // namespace kelvo::framework
