#pragma once
// The document container (".kvdoc3"): a zip of "contents.xml" (the
// descriptor), "document.mdb" (the database) and the attached files. These
// are the container operations the document class runs; it makes the
// descriptor's XML itself and hands it over as text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::framework {

inline constexpr const char *ContentsEntryName = "contents.xml";
inline constexpr const char *DatabaseEntryName = "document.mdb";

// "M.m" as (M shl 8) or m: M before the first ".", m after it; a part that
// is missing or not a number counts 0 ("2.5" -> 517, "3" -> 768, "" -> 0).
uint16_t ParseDocumentVersion(const std::string &text);

// Side folder of a working copy: its path without the extension, plus '/'
// ("/tmp/tmp3F2A.tmp" -> "/tmp/tmp3F2A/").
std::string AttachmentsFolder(const std::string &workFile);

// Unpacks "document.mdb" (the first entry of that name, in any case) into
// workFile and, when attachments is given, every other entry except
// "contents.xml" into workFile's side folder, listing their paths in entry
// order. A container without attachments creates no side folder and leaves
// the list as it was. An entry name that would leave the side folder (a ".."
// part, an absolute name, a drive letter) refuses the whole container. Any
// failure raises EWarning "Documento \"<full path>\" non valido"; a side
// folder created here is removed again; the working copy is left to the
// caller.
void ExtractDocument(const std::string &containerFile, const std::string &workFile,
                     std::vector<std::string> *attachments);

// Writes a container into containerFile (created or truncated): the given
// descriptor text as "contents.xml" dated now, databaseFile as
// "document.mdb", then each attachment in list order under its file name.
// Attachments missing on disk are left out and returned (the caller warns,
// see MissingAttachmentsMessage, and keeps them in its list). Exceptions
// pass; a partly written container is not a valid zip.
std::vector<std::string> PackDocument(const std::string &containerFile, const std::string &contentsXml,
                                      const std::string &databaseFile,
                                      const std::vector<std::string> *attachments);

// Saves a container over documentFile without risking the previous file:
// packs beside it, flushes to the disk, reads every entry back (names, order
// and CRCs), then renames it over documentFile. Any failure leaves
// documentFile as it was. Answers the missing attachments as PackDocument.
std::vector<std::string> SaveDocumentFile(const std::string &documentFile, const std::string &contentsXml,
                                          const std::string &databaseFile,
                                          const std::vector<std::string> *attachments);

// The text of "contents.xml"; nothing when the container has none. Any
// failure raises EWarning "Documento \"<full path>\" non valido".
std::optional<std::string> ReadDocumentInfo(const std::string &containerFile);

// The warning for attachments left out of a saved container; empty when
// none is missing.
std::string MissingAttachmentsMessage(const std::vector<std::string> &missing);

// EWarning "Documento \"<full path>\" non valido".
[[noreturn]] void RaiseInvalidDocument(const std::string &containerFile);

} // namespace kelvo::framework
