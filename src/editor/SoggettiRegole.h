#pragma once
// The export of a subject of the project (client, designer, ...) to the
// user's subjects archive, under the folder "Elementi esportati".

#include "lib/db/DataSet.h"

#include <string>

namespace kelvo::editor {

inline constexpr const char *kNominativoMancante =
    "Nominativo del soggetto non specificato.\rImpossibile effettuare l'esportazione.";
inline constexpr const char *kEsportazioneRiuscita = "Esportazione nell'archivio utente avvenuta con successo.";
inline constexpr const char *kCartellaEsportati = "Elementi esportati";

// Appends the subject to the archive's table (open): surname the first word,
// first name the rest, the name made unique in the folder with " [1]", " [2]"
// and so on. Answers the name stored. EWarning kNominativoMancante for an
// empty name; a failing post leaves no half record.
std::string EsportaSoggetto(db::TDataSet &Soggetti, const std::string &Nominativo);

} // namespace kelvo::editor
