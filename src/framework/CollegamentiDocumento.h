#pragma once
// Links typed by the user on a page (technical sheets, manuals, data
// sheets): what they may open. Only an existing file or an http/https
// address is opened, and always by the desktop's own viewer in sight of the
// user; nothing typed is ever run.

#include <string>

namespace kelvo::framework {

enum class TTipoCollegamento { File, Web };

struct TCollegamento {
    TTipoCollegamento Tipo;
    // The file's absolute path or the address, as it will be opened.
    std::string Destinazione;
};

// The link checked: an EWarning with MessaggioVuoto for an empty (or blank)
// link, one naming the link for anything that is neither an existing
// regular file nor an http/https address with a host. A file:// address
// counts as the file it names.
TCollegamento VerificaCollegamento(const std::string &Link, const std::string &MessaggioVuoto);

} // namespace kelvo::framework
