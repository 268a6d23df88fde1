#pragma once
// The update control file: one INI section per package the update manager
// can install, read into two package lists, with the test of what is
// installed and what is newer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::upgrade {

struct TPackage {
    std::string Sezione;
    std::string Titolo;
    std::string Descrizione;
    std::string Origine;
    int32_t Dimensione = 0;
    std::string FileCheck;
    std::string RBaseDir;
    std::string Versione;
    std::string Livello;
    std::string Caselle;
    std::string Caption;
    std::string Collegati;
    std::string MutexName;
    // The package's SHA-256 (lower-case hexadecimal) when the control file
    // gives one; older control files do not.
    std::string SHA256;
    std::string BaseDir;
    bool Scartare = true;
    bool Selezionato = false;
    bool MinorPatch = false;
    std::string Errore_Scompattamento;
};

using TPackageList = std::vector<std::unique_ptr<TPackage>>;

std::unique_ptr<TPackage> NewPackage();

// Splits text into fields[0..highest]; a double quote toggles quoting (and
// stays), a tab always ends a field. The result is the number of fields
// filled.
int SplitFields(const std::string &text, char separator, std::vector<std::string> &fields, int highest);

// 4, 3, 2, 1: the available version is newer in its first, second, third or
// fourth number; 0: not newer. An installed first number above 2000 (a
// year) always gives 1.
int CompareVersions(const std::string &available, const std::string &installed);

// Version information of an installed file, from its "<file>.version.ini"
// beside it (section "Version"). On entry the two arguments name the values
// ("ProductName", "FileVersion"); on return they hold them. Without the
// file: the file name and empty.
void ReadVersionResource(const std::string &fileName, std::string &first, std::string &second);
std::string ProductVersionText(const std::string &fileName);

// What the reading tells the user; caption and text.
using TMessageSink = std::function<void(const std::string &caption, const std::string &text)>;

struct TReadOptions {
    // Two-letter upper-case code of the interface language ("IT": none).
    std::string Language = "IT";
    // The tray's run: version errors are not shown.
    bool Tray = false;
    TMessageSink Message;
};

// The description lines of a section: DD_<language>n, else DD_n; '|' is a
// line break.
std::string ReadPackageDescription(const std::string &fileName, const std::string &section,
                                   const std::string &language);

// Fills both lists from the file (emptied first); false when the file is
// missing (the lists stay as they were) or when nothing ends up selected.
bool ReadUpdateControlFile(const std::string &fileName, TPackageList &packages, TPackageList &linked,
                           const TReadOptions &options = {});

} // namespace kelvo::upgrade
