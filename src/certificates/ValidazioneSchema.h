// Checking an XML text against an XSD schema file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kelvo::certificates {

// The first messages (at most Max) of the check of the text against the
// schema, in Italian, each naming the element and the value at fault; empty
// when the text is valid. EWarning when the schema cannot be read.
std::vector<std::string> ErroriSchema(const std::string &Testo, const std::string &SchemaFile, size_t Max = 5);

// One message of the schema checker (libxml2's English line) said in Italian:
// "Elemento codiceCatastale: valore vuoto, attesi 4 caratteri". Valore is the
// element's text when known (it replaces the one the line quotes).
std::string MessaggioSchema(const std::string &Messaggio, const std::string &Elemento = {},
                            const std::string *Valore = nullptr);

} // namespace kelvo::certificates
