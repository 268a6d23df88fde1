#pragma once
// Where the program keeps its files. Every path carries no trailing '/'.
//
//   per-program folder   $XDG_CONFIG_HOME/Tessaril/Kelvo3   ("settings.ini", "forms.ini")
//   common data folder   $XDG_CONFIG_HOME/Tessaril          ("global.config")
//   default work area    ~/Documents/Tessaril
//   common-files folder  <install prefix>/share/tessaril    (the program file is in <prefix>/bin)
//   working copies       $XDG_STATE_HOME/Tessaril/Kelvo3/WorkFiles
//
// Working copies of open documents are kept out of the temporary folder: they
// must survive a crash and a reboot so that unsaved work can be recovered.
//
// Environment variables replace the bases, so that tests run in a folder of
// their own: KELVO_APP_DIR (the program's folder), KELVO_CONFIG_HOME (in place
// of $XDG_CONFIG_HOME), KELVO_DOCUMENTS_DIR (in place of ~/Documents),
// KELVO_COMMON_FILES_DIR (the common-files folder itself), KELVO_STATE_HOME
// (in place of $XDG_STATE_HOME). XDG_CONFIG_HOME and XDG_STATE_HOME are
// honoured when set to absolute paths; else ~/.config and ~/.local/state.

#include <cstdint>
#include <string>

namespace kelvo::framework {

class TPathUtils {
public:
    TPathUtils() = delete;

    // The folder of the program file.
    static std::string ApplicationFolder();
    // The user's documents folder joined with "Tessaril": the default work area.
    static std::string UserDocumentsFolder();
    // The configuration folder joined with "Tessaril" and the program's
    // executable name without extension followed by the version ("Kelvo3").
    // Raises the catalogue's exception for a program it does not know.
    static std::string ProgramDataFolder(uint16_t programId, int version);
    // ProgramDataFolder of the running program (SetMainProgram).
    static std::string MainProgramDataFolder();
    // The configuration folder joined with "Tessaril": the folder of "global.config".
    static std::string CommonDataFolder();
    // The maker's common-files folder (dictionaries, word-processing library,
    // PDF converter, update manager).
    static std::string CommonFilesFolder();
    // Where working copies of open documents live; created (with its parents,
    // private to the user) when missing. Raises EInOutError when it cannot be.
    static std::string WorkFilesFolder();
    // A new empty file "tmp*.tmp" in WorkFilesFolder; raises EInOutError
    // with WorkFolderMessage(document, ...) when it cannot be made.
    static std::string NewWorkFileName(const std::string &document = {});
    // "Impossibile preparare il documento "<document>": la cartella di lavoro
    // "<folder>" è piena (...)" / "non è scrivibile (...)": the document and
    // the folder named, never the program's own file. An empty document is a
    // new one.
    static std::string WorkFolderMessage(const std::string &document, const std::string &folder, int code);

    // Key WorkArea of section [LastState] of the program's settings file in
    // its per-program folder; empty when absent.
    static std::string ReadWorkArea(uint16_t programId, int version);
    static void WriteWorkArea(uint16_t programId, int version, const std::string &folder);

    // The running program, as the main form names it; Kelvo 3 unless set.
    static void SetMainProgram(uint16_t programId, int majorVersion);
    static uint16_t MainProgramId();
    static int MainMajorVersion();
};

// The same folder as TPathUtils::CommonFilesFolder.
std::string CommonFilesMakerFolder();

} // namespace kelvo::framework
