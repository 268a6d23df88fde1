// Checking an XML text against an XSD schema file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kelvo::certificates {

// The first messages (at most Max) of the check of the text against the
// schema; empty when the text is valid. EWarning when the schema cannot be read.
std::vector<std::string> ErroriSchema(const std::string &Testo, const std::string &SchemaFile, size_t Max = 5);

} // namespace kelvo::certificates
