#pragma once
// The document container (".kvdoc3"): a zip of "contents.xml" (the
// descriptor), "document.mdb" (the database) and the attached files. These
// are the container operations the document class runs; it makes the
// descriptor's XML itself and hands it over as text.

#include "lib/util/Exceptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::framework {

inline constexpr const char *ContentsEntryName = "contents.xml";
inline constexpr const char *DatabaseEntryName = "document.mdb";

// What a document class tells the container about the files beside its
// database.
struct TEntryRules {
    // The result files the program writes into the side folder, by name:
    // their temporaries are the program's own (IsTransientFileName) and never
    // part of a document. Any other file is the user's, whatever its name.
    std::vector<std::string> ResultFiles;
    // The largest inflated size, in bytes, of the entry of that name, given
    // the document's extracted database; 0 (or unset) for AttachmentSizeLimit.
    std::function<uint64_t(const std::string &entryName, const std::string &databaseFile)> SizeLimit;
};

// The largest inflated size of the descriptor: it holds five short texts.
inline constexpr uint64_t DescriptorSizeLimit = 16 * 1024;
// The largest inflated size of the database and of any attached file a
// document may carry (512 MB); a document with a larger entry is damaged.
inline constexpr uint64_t AttachmentSizeLimit = uint64_t(512) << 20;

// A container refused as damaged, with the cause in its message (an entry
// past its size, naming it): it is no file of another format either.
class EDocumentDamaged : public EWarning {
public:
    using EWarning::EWarning;
};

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
// An entry larger than its limit (rules.SizeLimit) refuses the container
// with EDocumentDamaged naming the entry, before it is written.
void ExtractDocument(const std::string &containerFile, const std::string &workFile,
                     std::vector<std::string> *attachments, const TEntryRules &rules = {});

// Writes a container into containerFile (created or truncated): the given
// descriptor text as "contents.xml" dated now, databaseFile as
// "document.mdb", then each attachment in list order under its file name.
// Attachments missing on disk are left out and returned (the caller warns,
// see MissingAttachmentsMessage, and keeps them in its list). An attachment
// in the side folder (attachmentsFolder; the database file's when empty) is
// named by its path there, one elsewhere by its file name. Exceptions pass;
// a partly written container is not a valid zip.
std::vector<std::string> PackDocument(const std::string &containerFile, const std::string &contentsXml,
                                      const std::string &databaseFile,
                                      const std::vector<std::string> *attachments, const TEntryRules &rules = {},
                                      const std::string &attachmentsFolder = {});

// Saves a container over documentFile without risking the previous file:
// packs beside it, flushes to the disk, reads every entry back (names, order
// and CRCs), then renames it over documentFile. Any failure leaves
// documentFile as it was. Answers the missing attachments as PackDocument.
std::vector<std::string> SaveDocumentFile(const std::string &documentFile, const std::string &contentsXml,
                                          const std::string &databaseFile,
                                          const std::vector<std::string> *attachments,
                                          const TEntryRules &rules = {}, const std::string &attachmentsFolder = {});

// The text of "contents.xml"; nothing when the container has none. A
// descriptor past DescriptorSizeLimit raises EDocumentDamaged naming it; any
// other failure EWarning "Documento \"<full path>\" non valido".
std::optional<std::string> ReadDocumentInfo(const std::string &containerFile);

// The warning for attachments left out of a saved container; empty when
// none is missing.
std::string MissingAttachmentsMessage(const std::vector<std::string> &missing);

// EWarning "Documento \"<full path>\" non valido".
[[noreturn]] void RaiseInvalidDocument(const std::string &containerFile);

} // namespace kelvo::framework
