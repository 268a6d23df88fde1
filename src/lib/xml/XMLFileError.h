#pragma once
// The failure of reading or writing an XML file, with the system's error
// number, so that a caller can tell a full disk from a damaged file.

#include "lib/util/Exceptions.h"

namespace kelvo {

class EXMLFileError : public EXMLError {
public:
    EXMLFileError(const std::string &message, int code) : EXMLError(message), ErrorCode(code) {}
    int ErrorCode;
};

} // namespace kelvo
