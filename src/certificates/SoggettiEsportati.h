#pragma once
// The certificates' export of a subject to the folder "Elementi esportati" of
// the user's subjects archive: the folder found or made under the archive's
// root, a name unique there, the record appended as a subject and posted
// (cancelled when a field refuses).

#include <functional>
#include <string>

namespace kelvo::db {
class TQXTable;
}
namespace kelvo::framework {
class TArchiveSoggetti;
}

namespace kelvo::certificates {

// Larghezza is the longest name allowed; 0 takes the size of the "Nome" field
// (255 where it has none). Campi fills the subject's other fields in the
// appended record, given the unique name. Answers the unique name.
std::string AccodaSoggettoEsportato(framework::TArchiveSoggetti &Archivio, const std::string &Nominativo,
                                    int Larghezza,
                                    const std::function<void(db::TQXTable &, const std::string &Unico)> &Campi);

} // namespace kelvo::certificates
