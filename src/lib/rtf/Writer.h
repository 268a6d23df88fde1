#pragma once
// The document model as RTF: 7-bit text, \ansicpg1252, \u for the characters
// the code page lacks. The output depends only on the model, so a text that
// is read and written again comes out byte for byte the same.

#include <string>

#include "lib/rtf/Model.h"

namespace kelvo::rtf {

std::string WriteRtf(const Document &doc);

} // namespace kelvo::rtf
