#pragma once
// Replacing a user's file without ever leaving it half-written: the new
// content goes to a new file in the same folder, is forced to the disk and
// checked, and only then renamed over the old one. A crash, a full disk or a
// failed check at any point leaves the previous file as it was.

#include "framework/ByteStreams.h"
#include "lib/util/GenUtils.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::framework {

// Writes target anew: write fills a new file beside target (the stream is
// positioned at 0), the file is flushed to the disk, verify (when given)
// checks it by path, then it replaces target in one rename. An existing
// target keeps its permission bits; a symbolic link is followed. On any
// failure the new file is deleted, target is untouched and the error passes;
// a file-system failure is raised naming target and its cause in Italian.
void ReplaceFileSafely(const std::string &target, const std::function<void(TByteFileStream &)> &write,
                       const std::function<void(const std::string &)> &verify = {});

// Whether path is a file its user may not write: no write permission for
// anyone (chmod 444, which root too is kept to here), or none for this user.
bool IsReadOnlyFile(const std::string &path);

// Copies source over target through ReplaceFileSafely, checking the copy's
// size.
void CopyFileSafely(const std::string &source, const std::string &target);

// Copies source to a target that must not exist: the copy is written under a
// temporary name, flushed, and linked to target only when complete, so target
// is never left half-written. Raises EInOutError when target exists.
void CopyFileNoOverwrite(const std::string &source, const std::string &target);

// Moves a folder with everything in it to target (which must not exist, or
// be an empty folder). Across file systems it copies, checks every file's
// size, and only then deletes the source; on failure the source is intact
// and a partial copy removed. Raises EInOutError: the caller must not carry
// on as if the files had moved.
void MoveFolder(const std::string &source, const std::string &target);

// Gives a set of files their new content as one: each pair is a complete
// file already written (under another name, in its target's folder) and the
// target it replaces. The files are forced to the disk, a journal of
// the set is written beside them, then every file is renamed over its target
// and the journal removed. Killed before the journal is complete, the old set
// stays whole; killed after, CompleteFileSet finishes the new one. A failure
// before the journal removes the new files and raises EInOutError naming the
// target. afterRename (for tests) is called after each rename.
void ReplaceFilesAsOneSet(const std::vector<std::pair<std::string, std::string>> &files,
                          const std::function<void(size_t)> &afterRename = {});

// Finishes in folder a set that ReplaceFilesAsOneSet left half renamed (its
// journal is there): the files still under their temporary names take their
// targets' names. Called before a working copy's files are read back. Raises
// EInOutError when a rename fails, leaving the journal for a next attempt.
void CompleteFileSet(const std::string &folder);

// The name of a new file beside target, and its form (lib/util/GenUtils.h).
using kelvo::IsSiblingTempName;
using kelvo::IsTransientFileName;
using kelvo::SiblingTempName;

// The writers above hold a lock on their temporary file until it has its
// final name; a writer that was killed leaves the file behind, unlocked.
// Removes from folder the regular files of exactly that name form whose lock
// can be taken, that is whose writer is gone. Links, folders and files still
// being written stay. Best effort: nothing is raised. Every successful
// ReplaceFileSafely and CopyFileNoOverwrite runs it on its target's folder.
void RemoveStaleSiblingTemps(const std::string &folder) noexcept;

} // namespace kelvo::framework
