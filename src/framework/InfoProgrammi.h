#pragma once
// The program catalogue: for each of the maker's programs and versions, its
// title, settings file, installation value, instance name, executable name
// and web page. Kelvo reads its own rows (instance name, per-program folder,
// settings file) and the standards-guide program's (to start it).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {

// Kelvo in the catalogue, and the version that is running.
inline constexpr uint16_t kKelvoProgramId = 2;
inline constexpr int kKelvoMajorVersion = 3;
// The standards-guide program, which the document window starts.
inline constexpr uint16_t kGuidaNormativaProgramId = 651;
inline constexpr int kGuidaNormativaVersion = 2;

struct TProgramVersion {
    int Version = 0;             // 0..255
    std::string NomeProgramma;   // title
    std::string IniFileName;     // settings file name
    std::string RegistryPath;    // installation value: key and value name, split at the last "\"
    std::string MutexName;       // instance name
    std::string ExeName;         // executable name
    std::string Link;            // web page
};

class TProgram {
public:
    explicit TProgram(uint16_t id) : id_(id) {}
    uint16_t ProgramId() const { return id_; }
    // Appends a row; a negative version is an assertion failure.
    TProgramVersion &AddVersion(int version, const std::string &title, const std::string &link, const std::string &exeName,
                                const std::string &mutexName, const std::string &registryPath, const std::string &iniFileName);
    // The row of that exact version; none when missing.
    const TProgramVersion *FindVersion(int version) const;
    const std::vector<TProgramVersion> &Versions() const { return versions_; }

private:
    uint16_t id_;
    std::vector<TProgramVersion> versions_;
};

class TProgramList {
public:
    // Finds the program or appends it.
    TProgram &GetProgram(uint16_t programId);
    TProgram *FindProgram(uint16_t programId) const;

private:
    std::vector<std::unique_ptr<TProgram>> programs_;
};

class TInfoProgrammi {
public:
    // The catalogue with the maker's rows.
    TInfoProgrammi();

    TProgramList &Programs() { return programs_; }
    // The program's row whose version is the low byte of version; when there
    // is none and version is not 0, its row of version 0; otherwise none.
    const TProgramVersion *FindVersion(uint16_t programId, int version) const;

    // The fields of FindVersion's row; with no row each raises kelvo::Exception
    // "TInfoProgrammi.<name> - programma non gestito".
    std::string NomeProgramma(uint16_t programId, int version) const;
    std::string IniFileName(uint16_t programId, int version) const;
    std::string MutexName(uint16_t programId, int version) const;
    std::string ExeName(uint16_t programId, int version) const;
    std::string Link(uint16_t programId, int version) const;
    // The installation value path before and after its last "\".
    std::string ProgramRegistryKey(uint16_t programId, int version) const;
    std::string ProgramRegistryValueName(uint16_t programId, int version) const;
    // The folder the program is installed in: there is no registry, so it is
    // the folder holding its executable (the executable name without ".exe",
    // as written or in lower case), looked for in this program's folder and
    // then along PATH; empty when it is not found or the row is missing.
    std::string InstallFolder(uint16_t programId, int version) const;

private:
    const TProgramVersion &Row(uint16_t programId, int version, const char *operation) const;
    TProgramList programs_;
};

// The process-wide catalogue.
TInfoProgrammi &GetInfoProgrammi();

} // namespace kelvo::framework
