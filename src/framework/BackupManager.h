#pragma once
// Numbered backup copies of documents ("copie di emergenza") in the hidden
// "__history" folder of the work area.
//
// Each document keeps its own series, keyed by its full path: the copies of
// /a/Casa.kvdoc3 and /b/Casa.kvdoc3 live in different subfolders of
// "__history", so pruning or restoring one never touches the other. Inside
// its subfolder a copy is named after the document with the suffix ".~N~"
// (Casa.kvdoc3.~1~, Casa.kvdoc3.~2~, ...).

#include <functional>
#include <string>
#include <vector>

namespace kelvo::framework {

// N of a name ending in ".~N~"; 0 (not a backup) for anything else.
int BackupNumber(const std::string &name);

class TBackupManager {
public:
    TBackupManager() = default;

    // The work area; creates "<folder>/__history" with its parents. When it
    // cannot be created HistoryFolder() is empty and Backup fails.
    void SetFolder(const std::string &folder);
    const std::string &Folder() const { return folder_; }
    const std::string &HistoryFolder() const { return historyFolder_; }

    // Kept copies per document, between 1 and 30.
    void SetMaxFiles(int count);
    int MaxFiles() const { return maxFiles_; }

    // Copies the document to NextBackupName (never over an existing copy),
    // then prunes. Errors pass: the caller does not save then.
    void Backup(const std::string &documentFile);
    // Backup file names (without folder) of the document, oldest first.
    std::vector<std::string> ListBackups(const std::string &documentFile) const;
    // Full path of the next copy: highest N + 1, 1 when there is none.
    std::string NextBackupName(const std::string &documentFile) const;
    // Deletes the oldest copies until MaxFiles remain; a copy that cannot be
    // deleted is left.
    void Prune(const std::string &documentFile);
    // True when the file is gone (also when it never existed).
    static bool DeleteBackupFile(const std::string &path);
    bool HasBackups(const std::string &documentFile) const;
    // Full path of one of the document's copies (only the file-name part of
    // name counts).
    std::string GetBackupPath(const std::string &documentFile, const std::string &name) const;
    // Folder of the document's series inside HistoryFolder().
    std::string SeriesFolder(const std::string &documentFile) const;

    // Copies backup number index (0 = oldest) over targetFile. An index past
    // the list raises EWarning "File di backup non trovato". Unless
    // noQuestion, an existing target is replaced only when OnConfirmOverwrite
    // answers true to "Il file \"<target>\" è già esistente. Si vuole
    // sovrascrivere?" (without a handler: not replaced); then the answer is
    // False. The copy replaces the target in one step, never half-written.
    bool CopyBackupTo(const std::string &documentFile, const std::string &targetFile, bool noQuestion, int index);
    bool RestoreBackup(const std::string &documentFile, int index);
    bool CopyBackup(const std::string &documentFile, const std::string &targetFile, int index);

    // Asked before a copy replaces an existing file; true replaces it.
    std::function<bool(const std::string &question)> OnConfirmOverwrite;

private:
    std::string folder_;
    std::string historyFolder_;
    int maxFiles_ = 1;
};

} // namespace kelvo::framework
