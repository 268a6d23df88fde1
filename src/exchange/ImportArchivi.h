#pragma once
// The import of the previous program version's technical archives and
// subjects ("Tessaril Kelvo 2") into the archives of the current work area.
// Every kind is copied with its folders, identifiers remapped; the archive
// copy and the subjects are kept only when both have succeeded.

#include "lib/util/Exceptions.h"
#include "lib/util/Variant.h"

#include <array>
#include <functional>
#include <set>
#include <string>

namespace kelvo::framework {
class TDocsManager;
}

namespace kelvo::exchange {

inline constexpr const char *kMsgKelvo2NonInstallato = "Il programma Tessaril Kelvo 2 non risulta installato.";
inline constexpr const char *kMsgArchiviKelvo2Inaccessibili = "Impossibile accedere agli archivi di Tessaril Kelvo 2";
inline constexpr const char *kCaptionImportaArchiviKelvo2 = "Importazione archivi di Tessaril Kelvo 2";
inline constexpr const char *kMsgImportazioneArchiviRiuscita = "Importazione avvenuta con successo";

// The kinds offered, in display order; the index is the key.
enum TArchivioKelvo2 : int {
    akMateriali, akPareti, akSolai, akPorte, akVetrate, akPontiTermici, akFinestre, akGeneratori, akProfili, akSoggetti
};
inline constexpr std::array<const char *, 10> kArchiviKelvo2 = {
    "Materiali", "Pareti", "Solai", "Porte", "Vetrate", "Ponti termici", "Finestre", "Generatori termici", "Profili",
    "Soggetti"};

// The previous version's application-data folder: KELVO_TESSARIL_DIR when
// set, else "Tessaril" in the user's configuration folder.
std::string CartellaDatiKelvo2();

// Raised when the previous version is not installed: an information, not a fault.
class EKelvo2NonInstallato : public Exception {
public:
    EKelvo2NonInstallato() : Exception(kMsgKelvo2NonInstallato) {}
};

// Where the previous version keeps its archives: "Base.mdb" of its work
// folder ("Kelvo2/Kelvo.ini", "LastState", "AreaDiLavoro"; '\' read as '/').
// EKelvo2NonInstallato without settings or work folder; EWarning
// kMsgArchiviKelvo2Inaccessibili when the folder or the archive is missing.
std::string ArchivioKelvo2(const std::string &cartellaDati);

// Copies the chosen kinds from the archive (a Jet file, or the SQLite file a
// conversion gave) into the manager's user archives, and the subjects from
// "Soggetti.xml" of the data folder when chosen. Fatto is called after each
// kind with its key. Whatever fails leaves both archives as they were.
void ImportaArchiviKelvo2(framework::TDocsManager &manager, const std::string &archivio, const std::string &cartellaDati,
                          const std::set<int> &scelti, const std::function<void(int)> &fatto = {});

} // namespace kelvo::exchange
