#pragma once
// The survey app's export as a file: where its JSON text is (a zip with
// "Export.json", or the text itself), how its bytes are decoded, which
// records are its surveys, and the names of the new documents made from them.

#include "exchange/JSON.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::exchange {

inline constexpr const char *kMsgFormatoRilievoNonRiconosciuto = "Formato file non riconosciuto";
inline constexpr const char *kMsgNessunSopralluogo = "Non sono presenti sopralluoghi. Operazione annullata";
inline constexpr const char *kMsgSopralluoghiNonImportati = "I seguenti sopralluoghi non sono stati importati:";
inline constexpr const char *kMsgImportazioneSopralluoghiCompletata = "Importazione completata con successo.";

// The export's bytes as UTF-8: a UTF-8 byte-order mark is dropped, a UTF-16
// one decides that encoding; without a mark valid UTF-8 stays as it is and
// anything else is read as Windows-1252.
std::string DecodificaTestoRilievo(std::string bytes);

// The parsed export: "Export.json" of a zip, else the whole file as text.
// EWarning kMsgFormatoRilievoNonRiconosciuto when neither gives an object
// holding "sopralluogo".
std::unique_ptr<TJSONValue> LeggiEsportazioneRilievo(const std::string &fileName);

// The records of a collection ("inserted"), objects only, in array order;
// none when the collection or its array is missing.
std::vector<TJSONValue *> RecordRilievo(TJSONValue &root, const std::string &collection);

// The survey records; EWarning kMsgNessunSopralluogo when there is none.
std::vector<TJSONValue *> SopralluoghiRilievo(TJSONValue &root);

// The survey's title: "descrizione" as text ("null" when missing).
std::string TitoloSopralluogo(TJSONValue &survey);

// The full path of a new document for the title in the folder: the title's
// extension replaced by the document's, characters a file name cannot hold
// replaced by "_", and " [n]" added while a file (or link) of that name exists.
std::string PercorsoDocumentoRilievo(const std::string &folder, const std::string &title,
                                     const std::string &extension);

} // namespace kelvo::exchange
