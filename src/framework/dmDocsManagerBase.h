#pragma once
// The document manager: opens, creates, saves, recovers and deletes
// documents; keeps the recent lists and the register of unsaved working
// copies; owns the work area (the folder of the user archives and of the
// hidden backup folder), the archives and the backup manager. Every long job
// runs behind a wait dialog whose heavy steps run in a worker thread.
//
// Nothing here shows a window: the questions and messages for the user go
// through the manager's events (OnConfirmRecover, OnWarning), which the
// windows connect.

#include "framework/BackupManager.h"
#include "framework/IniFile.h"
#include "framework/WaitDialog.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocumentBase.h"
#include "lib/db/GenUtilsData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::framework {

// The password of every document and archive database, 8 characters put
// together at run time. The SQLite files are not encrypted: it only travels
// in the connection strings, as the database layer expects one.
const std::string &DatabasePassword();

// Copies file beside itself before it is changed in a way that may lose
// data: "<file>.bak", or "<file>.1.bak", "<file>.2.bak"... when taken. Never
// overwrites; answers the copy's path. Raises EInOutError on failure.
std::string KeepPreviousFile(const std::string &file);

// --- Recent lists and unsaved copies -----------------------------------------------

class TRecentFiles {
public:
    struct Entry {
        std::string Path;
        bool Included = false;  // kept in the list ("Includi nell'elenco")
    };

    TRecentFiles() = default;

    // Binds the settings file (replacing a previous one) and loads both lists.
    void Open(const std::string &iniFileName);
    bool IsOpen() const { return ini_.has_value(); }

    // Only while Enabled: the file goes to the top of the list (keeping its
    // mark) or is inserted there unmarked, then its folder likewise; trimmed;
    // saved.
    void Add(const std::string &fileName);
    // Deletes the file's entry and saves; the folders are not touched.
    void Remove(const std::string &fileName);
    // Deletes the folder's entry and saves; the files are not touched.
    void RemovePath(const std::string &path);
    // A negative count counts 0; both lists are trimmed, not saved.
    void SetMaxCount(int count);
    int MaxCount() const { return maxCount_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool Enabled() const { return enabled_; }
    // Writes both sections anew.
    void Save();

    int FileCount() const { return int(files_.size()); }
    int PathCount() const { return int(paths_.size()); }
    const std::string &GetFile(int index) const { return files_.at(size_t(index)).Path; }
    const std::string &GetPath(int index) const { return paths_.at(size_t(index)).Path; }
    bool GetFileIncluded(int index) const { return files_.at(size_t(index)).Included; }
    void SetFileIncluded(int index, bool value) { files_.at(size_t(index)).Included = value; }
    bool GetPathIncluded(int index) const { return paths_.at(size_t(index)).Included; }
    void SetPathIncluded(int index, bool value) { paths_.at(size_t(index)).Included = value; }
    // The same file or folder however the path is written (absolute,
    // symbolic links and "." / ".." resolved); -1 when absent. Linux names
    // keep their case.
    int IndexOfFile(const std::string &path) const;
    int IndexOfPath(const std::string &path) const;

    // "Unsaved Files": key = the working copy's file name, value = the
    // document's file name (empty for a document never saved). Without a
    // settings file they do nothing.
    void AddUnsaved(const std::string &workFile, const std::string &documentName);
    void RemoveUnsaved(const std::string &workFile);
    // The working copy of the first entry whose value is documentName
    // (exactly); empty when none. Keys that are not plain file names are
    // ignored: the copy is always inside the working-copies folder.
    std::string FindUnsaved(const std::string &documentName) const;
    // FindUnsaved finds a copy that exists and that no running program holds.
    bool HasUnsaved(const std::string &documentName) const;
    // "key=value" of every entry, in file order.
    std::vector<std::string> GetUnsavedList() const;

private:
    void Load(const char *section, std::vector<Entry> &list);
    void SaveList(const char *section, const std::vector<Entry> &list);
    void Trim(std::vector<Entry> &list) const;
    static void MoveToTop(std::vector<Entry> &list, const std::string &path);
    static int IndexIn(const std::vector<Entry> &list, const std::string &path);

    std::optional<TIniFile> ini_;
    std::vector<Entry> files_, paths_;
    int maxCount_ = 100;
    bool enabled_ = true;
};

// --- The manager ---------------------------------------------------------------------

class TDocsManagerBase {
public:
    explicit TDocsManagerBase(const std::string &documentExtension);
    // Frees the open documents (their working copies go), the archives and
    // the recent lists.
    virtual ~TDocsManagerBase();
    TDocsManagerBase(const TDocsManagerBase &) = delete;
    TDocsManagerBase &operator=(const TDocsManagerBase &) = delete;

    // --- what a program's manager names
    virtual int GetArchiveCount() const = 0;
    // nullptr for an index without archive.
    virtual const TArchiveClass *GetArchiveClass(int index) const = 0;
    // nullptr while the program has not named its document class.
    virtual const TDocumentClass *GetDocumentClass() const = 0;

    // The folder exists and holds the file of every archive.
    virtual bool IsValidWorkArea(const std::string &folder) const;
    virtual void WorkAreaChanging(const std::string &folder);
    // folder + the archive class's file name.
    virtual std::string GetArchiveFileName(int index, const std::string &folder) const;
    // Creates the folder with its parents; EWarning "Errore durante la
    // creazione della cartella \"<folder>\"" when it cannot be.
    virtual void ForceWorkFolder(const std::string &folder);
    virtual std::string ReadWorkArea(uint16_t programId, int version) const;
    virtual void WriteWorkArea(uint16_t programId, int version, const std::string &folder);

    // --- documents
    // A new document from the template, not modified.
    TDocumentBase *NewDocument();
    // Opens a document file behind the wait dialog (one step, or two when it
    // must be converted). A converted document is marked modified; one
    // imported from another program's format stays unnamed. A document that
    // another program holds is refused; the opened document holds its file.
    virtual TDocumentBase *OpenDocument(const std::string &fileName);
    // Saves behind the wait dialog, taking a backup copy first when backups
    // are on and the file exists. Attachments missing on disk are reported
    // through OnWarning after the save.
    virtual void SaveDocument(TDocumentBase &document, const std::string &fileName);
    // Saves a surviving working copy as the document fileName, or, when that
    // name is taken, as "<name> [n]<extension>" (never over a file); fileName
    // becomes the name used. The copy is deleted only once it is saved.
    virtual void RecoverDocument(std::string &fileName, const std::string &workFile);
    // EWarning "Cancellazione del documento <path> non riuscita." when the
    // file cannot be deleted (or another program holds it).
    virtual bool DeleteDocument(const std::string &fileName);
    // False makes SaveDocument do nothing.
    virtual bool CanSave() const { return true; }

    // Opens a document file, first offering to recover an unsaved copy of it
    // that survived a crash (OnConfirmRecover: Yes recovers it and opens the
    // recovered document, No opens the saved file, Cancel raises EAbort;
    // after Yes or No the copy leaves the register; a recovered document is
    // opened through OpenRecoveredDocument).
    TDocumentBase *OpenOrRecoverDocument(const std::string &fileName);
    // Opens the file RecoverDocument made, as a document modified: its
    // working copy is in the register of unsaved copies until the user saves
    // or closes it.
    TDocumentBase *OpenRecoveredDocument(const std::string &fileName);

    // Removes the document's unsaved entry and frees it (its working copy
    // goes); the caller's pointer becomes nullptr.
    void CloseDocument(TDocumentBase *&document);
    // EWarning "Nome \"<path>\" non valido." for an empty name, a path over
    // 210 characters or a name with characters not allowed in file names.
    void CheckDocumentPath(const std::string &fileName) const;
    uint16_t GetDocumentVersion() const;
    bool HasDocumentClass() const { return GetDocumentClass() != nullptr; }
    // Rewrites a document file in the current version behind its wait dialog.
    void RestructureDocumentFile(const std::string &fileName);

    // The document of the job a wait dialog runs.
    TDocumentBase *CurrentDocument() const { return currentDocument_; }
    const std::vector<std::unique_ptr<TDocumentBase>> &Documents() const { return documents_; }

    // --- archives
    // Created and opened on first use (program folder resp. work area).
    TArchiveBase *GetBaseArchive(int index);
    TArchiveBase *GetUserArchive(int index);
    // The user archive of the first index whose class is the persons
    // archive's; nullptr when none.
    TArchiveBase *GetArchiveSoggetti();
    std::string GetArchiveBaseName(int index) const;
    // Program folder + the archive class's file name.
    std::string GetBaseArchiveFileName(int index) const;
    void CloseBaseArchive(int index);
    void CloseUserArchive(int index);
    void CloseBaseArchives();
    void CloseUserArchives();

    // --- work area
    // Gives a folder that is not yet a work area its missing archives, empty,
    // with the structure and version of the program's.
    void PrepareWorkArea(const std::string &folder);
    // Switches to the folder (checked, archives restructured when older).
    void SetWorkArea(const std::string &folder);
    // Restructures every user archive of the folder older than the program's
    // (converting Jet files first); what could not be carried over is
    // reported through OnWarning. A file that is no database is kept aside
    // (DamagedArchiveName), a new archive made, and that is reported too.
    // A journal a killed program left is rolled back first; an archive that
    // then fails SQLite's quick check raises EWarning naming it and the cause.
    void CheckArchives(const std::string &folder);
    // In a pre-release build, whether the user archive's structure differs
    // from the program's; False otherwise.
    bool ArchiveSchemaChanged(const std::string &folder, int index);
    const std::string &WorkArea() const { return workArea_; }
    // When set (the main form does), SetWorkArea stores the folder in the
    // program's settings.
    bool StoreWorkArea = false;

    // --- settings
    void OpenRecentFiles(const std::string &iniFileName, int maxCount);
    // Deletes what a run that ended without closing its documents left in
    // the working-copies folder: every working copy ("tmp??????.tmp", its
    // SQLite journal files and its side folder) that the register of unsaved
    // copies does not offer for recovery and that no program holds. Other
    // names are never touched. For the program that holds the single-instance
    // lock, at start, once the register is open.
    void RemoveLeftoverWorkFiles();
    void SetMaxBackupFiles(int count) { BackupManager.SetMaxFiles(count); }
    TRecentFiles &RecentFiles() { return recentFiles_; }
    const std::string &DocumentExtension() const { return documentExtension_; }
    bool BackupEnabled = true;

    // --- components
    TWaitDialog Attesa_Apertura_Doc;
    TWaitDialog Attesa_Salvataggio_Doc;
    TWaitDialog Attesa_Ristrutturazione_Archivi;
    TWaitDialog Attesa_Ristrutturazione;
    TBackupManager BackupManager;

    // The question on finding an unsaved copy of a document being opened;
    // without a handler the copy is recovered, so that no edit is lost.
    std::function<db::TConfirmAnswer(const std::string &question)> OnConfirmRecover;
    // A message after an operation that succeeded with something to say
    // (attachments missing, data a restructure could not keep).
    std::function<void(const std::string &message)> OnWarning;

protected:
    // Keeps the register of unsaved copies and tells the windows.
    virtual void DocumentChanged(TDocumentBase &document);
    void Warn(const std::string &message);
    const TDocumentClass &DocumentClass() const;
    // Registers a document the manager now owns.
    TDocumentBase *Adopt(std::unique_ptr<TDocumentBase> document);

private:
    static void CheckArchiveIntegrity(const TArchiveClass &cls, const std::string &file);
    // A new, empty user archive of the index at target, with the structure
    // and version of the program's.
    void CreateUserArchive(int index, const std::string &target) const;
    void RunWait(TWaitDialog &dialog, const std::vector<std::string> &steps,
                 const std::function<void(IWaitCallback &)> &job);
    std::unique_ptr<TArchiveBase> &Slot(std::vector<std::unique_ptr<TArchiveBase>> &archives, int index);

    std::string documentExtension_;
    std::string workArea_;
    TRecentFiles recentFiles_;
    TDocumentBase *currentDocument_ = nullptr;
    std::vector<std::unique_ptr<TDocumentBase>> documents_;
    std::vector<std::unique_ptr<TArchiveBase>> baseArchives_, userArchives_;
    struct TChecksums {
        bool Computed = false;
        uint32_t Value = 0;
    };
    std::vector<TChecksums> checksums_;
};

// The question on finding an unsaved copy of the document fileName, which
// it names: with several documents the user tells which.
std::string RecoverQuestion(const std::string &fileName);
// The texts of the messages the manager reports through OnWarning.
std::string RestructureLossMessage(const std::string &what, const db::TRestructureReport &report);
// Where a damaged archive file is kept: "<name> danneggiato <stamp><ext>"
// beside it, numbered " [n]" when taken.
std::string DamagedArchiveName(const std::string &file, const std::string &stamp);

} // namespace kelvo::framework
