#pragma once
// Settings files in the Windows INI form, read and written key by key: every
// read goes to the file, every write is on disk when the call returns. A
// write rewrites the file through a temporary file in the same folder that
// then replaces it, so a crash never leaves it half-written.
//
// The form: "[section]" lines, then "key=value" lines; lines beginning with
// ";" are comments. Sections and keys compare without regard to letter case;
// keys and values are read without their surrounding blanks. Lines this class
// does not understand are kept as they are.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::framework {

// The integer of a settings text: decimal, or hexadecimal after "$" or "0x",
// an optional sign first ("0x1A" and "$1A" are 26). False when the text is
// not such a number or does not fit 32 bits (hexadecimal up to FFFFFFFF, read
// as the 32-bit pattern).
bool TryParseIniInteger(const std::string &text, int32_t &value);

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string &FileName() const { return fileName_; }

    // A missing file, section or key gives the default.
    std::string ReadString(const std::string &section, const std::string &key, const std::string &def) const;
    // Missing, or not a number: the default.
    int32_t ReadInteger(const std::string &section, const std::string &key, int32_t def) const;
    // An integer, true when not 0; missing or not a number: the default.
    bool ReadBool(const std::string &section, const std::string &key, bool def) const;

    // Writes may raise EInOutError "Impossibile scrivere il file \"<path>\""
    // (for example when the folder does not exist). A section, key or value
    // that would break the file's lines (a line break, a key with "=" or
    // beginning with "[" or ";", a section with "]") raises EWarning.
    void WriteString(const std::string &section, const std::string &key, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &key, int32_t value);  // decimal
    void WriteBool(const std::string &section, const std::string &key, bool value);        // "1" or "0"

    // The keys of a section in file order.
    std::vector<std::string> ReadSection(const std::string &section) const;
    // Key and value of every line of a section, in file order.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(const std::string &section) const;
    std::vector<std::string> ReadSections() const;
    bool SectionExists(const std::string &section) const;
    bool ValueExists(const std::string &section, const std::string &key) const;

    // Removes the section with all its keys; nothing when it is missing.
    void EraseSection(const std::string &section);
    // Removes one key; nothing when it is missing.
    void DeleteKey(const std::string &section, const std::string &key);
    // EraseSection followed by writing every pair in order, in one rewrite of
    // the file (a list of a hundred recent files is not a hundred rewrites).
    // An empty list only erases.
    void ReplaceSection(const std::string &section, const std::vector<std::pair<std::string, std::string>> &values);

private:
    // The lines without the leading byte-order marks; hadMark tells whether
    // there was one.
    std::vector<std::string> ReadLines(bool *hadMark = nullptr) const;
    void WriteLines(const std::vector<std::string> &lines, bool mark);

    std::string fileName_;
};

} // namespace kelvo::framework
