#include "framework/DocumentContainer.h"

#include "framework/FrameworkLocali.h"
#include "framework/SafeFiles.h"
#include "framework/ZipFile.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace kelvo::framework {

namespace {

int VersionPart(const std::string &text)
{
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    int v = std::stoi(text);
    return v <= 0xFFFF ? v : 0;
}

std::string FullPath(const std::string &path)
{
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

bool IsKnownEntry(const std::string &name)
{
    return SameText(name, DatabaseEntryName) || SameText(name, ContentsEntryName);
}

// Where an attachment entry goes inside the side folder, with '/' separators.
// Names that would leave the folder are refused.
struct AttachmentTarget {
    std::string relative;
    bool folder = false;  // an entry for a folder ("Immagini\")
};

AttachmentTarget AttachmentPath(const std::string &entryName)
{
    const auto refuse = [&] { throw EZipError("Nome di file non ammesso nell'archivio: \"" + entryName + "\""); };
    if (entryName.empty() || entryName.find('\0') != std::string::npos || entryName[0] == '\\')
        refuse();
    if (entryName.size() >= 2 && entryName[1] == ':')
        refuse();
    AttachmentTarget t;
    for (const std::string &part : SplitString(entryName, '\\')) {
        if (part == "..")
            refuse();
        if (part.empty() || part == ".")
            continue;
        if (!t.relative.empty())
            t.relative += '/';
        t.relative += part;
    }
    if (t.relative.empty())
        refuse();
    t.folder = entryName.back() == '\\';
    return t;
}

constexpr int AttachmentLevel = 3;

// A file of the side folder the program made on its way to another: only at
// the top of the folder, where it writes its result set.
bool IsOwnTemporary(const std::string &relative, const TEntryRules &rules)
{
    return relative.find('/') == std::string::npos && IsTransientFileName(relative, rules.ResultFiles);
}

std::vector<std::string> PackInto(TZipCompressor &zip, const std::string &contentsXml, const std::string &databaseFile,
                                  const std::vector<std::string> *attachments, const TEntryRules &rules,
                                  const std::string &attachmentsFolder)
{
    // An attachment keeps its place in the side folder, as it was extracted:
    // two files of one name in two subfolders stay two.
    const std::string folder = attachmentsFolder.empty() ? AttachmentsFolder(databaseFile) : attachmentsFolder;
    const auto entryName = [&](const std::string &path) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) return path.substr(folder.size());
        return FileNameOf(path);
    };
    TByteMemoryStream contents(contentsXml);
    zip.AddStream(contents, ContentsEntryName, Now());
    zip.AddFile(databaseFile, DatabaseEntryName);
    // The attachments are the calculation's result files, hundreds of MB of
    // XML on a large building: level 3 packs them in about half the time of
    // level 6 for a zip about half as large again (267 MB: 1.2 s and 15 MB
    // against 2.7 s and 10 MB).
    zip.SetLevel(AttachmentLevel);
    std::vector<std::string> missing;
    if (attachments != nullptr)
        for (const std::string &path : *attachments) {
            const std::string entry = entryName(path);
            if (IsOwnTemporary(entry, rules))
                continue;  // a file on its way to another is no part of the document
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                zip.AddFile(path, entry);
            else
                missing.push_back(path);
        }
    zip.Close();
    return missing;
}

} // namespace

uint16_t ParseDocumentVersion(const std::string &text)
{
    size_t dot = text.find('.');
    int major = VersionPart(text.substr(0, dot));
    int minor = dot == std::string::npos ? 0 : VersionPart(text.substr(dot + 1));
    return uint16_t(((major << 8) | minor) & 0xFFFF);
}

std::string AttachmentsFolder(const std::string &workFile)
{
    size_t slash = workFile.find_last_of('/');
    size_t dot = workFile.find_last_of('.');
    std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? workFile.substr(0, dot) : workFile;
    return base + "/";
}

void RaiseInvalidDocument(const std::string &containerFile)
{
    throw EWarning("Documento \"" + FullPath(containerFile) + "\" non valido");
}

namespace {

// A document that could not be taken out of its file: a failure of the disk
// (the working folder full, a file that cannot be read) is told with its
// cause, as the document is sound; anything else is a damaged document.
[[noreturn]] void RaiseExtractFailure(const std::string &containerFile, const std::string &workFile,
                                      std::exception_ptr failure)
{
    int code = 0;
    try {
        std::rethrow_exception(failure);
    } catch (const EDocumentDamaged &) {
        throw;  // it says itself what is damaged
    } catch (const EInOutError &e) {
        code = e.ErrorCode;
    } catch (const fs::filesystem_error &e) {
        code = e.code().value();
    } catch (...) {
    }
    if (code == 0)
        RaiseInvalidDocument(containerFile);
    const std::string document = "Impossibile aprire il documento \"" + FullPath(containerFile) + "\": ";
    if (code == ENOSPC || code == EDQUOT)
        throw EInOutError(document + "la cartella di lavoro \"" + fs::path(workFile).parent_path().string() +
                              "\" è piena (" + SystemErrorText(code) + "). Il documento non è stato modificato: " +
                              "liberare spazio su quel disco e aprirlo di nuovo.",
                          code);
    throw EInOutError(document + SystemErrorText(code) + ".", code);
}

} // namespace

namespace {

std::string Megabytes(uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// Refuses an entry whose inflated size passes its limit, before a byte of it
// is written: a document of a few MB could otherwise fill the disk.
void CheckEntrySize(const TZipDecompressor &zip, int index, uint64_t limit, const std::string &containerFile)
{
    const uint64_t size = zip.GetHeader(index).UncompressedSize;
    if (size <= limit) return;
    throw EDocumentDamaged("Il documento \"" + FullPath(containerFile) + "\" è danneggiato: il file \"" +
                           zip.GetName(index) + "\" che contiene si espanderebbe a " + Megabytes(size) +
                           ", oltre il limite di " + Megabytes(limit) +
                           " per quel file. Il documento non viene aperto e il file non è stato modificato.");
}

uint64_t EntryLimit(const TEntryRules &rules, const std::string &entryName, const std::string &databaseFile)
{
    const uint64_t limit = rules.SizeLimit ? rules.SizeLimit(entryName, databaseFile) : 0;
    return limit != 0 ? limit : AttachmentSizeLimit;
}

} // namespace

void ExtractDocument(const std::string &containerFile, const std::string &workFile, std::vector<std::string> *attachments,
                     const TEntryRules &rules)
{
    std::string createdFolder;
    try {
        TZipDecompressor zip(containerFile);
        const int db = zip.IndexOf(DatabaseEntryName);
        if (db < 0)
            throw EZipError("Database del documento mancante");

        // Every name is checked before anything is written.
        std::vector<std::pair<int, AttachmentTarget>> extra;
        if (attachments != nullptr)
            for (int i = 0; i < zip.GetCount(); ++i)
                if (!IsKnownEntry(zip.GetName(i))) {
                    AttachmentTarget target = AttachmentPath(zip.GetName(i));
                    // What a killed calculation left and an earlier save packed.
                    if (!target.folder && IsOwnTemporary(target.relative, rules))
                        continue;
                    extra.emplace_back(i, std::move(target));
                }

        CheckEntrySize(zip, db, AttachmentSizeLimit, containerFile);
        zip.ExtractToFile(db, workFile);
        for (const auto &[index, target] : extra)
            if (!target.folder)
                CheckEntrySize(zip, index, EntryLimit(rules, target.relative, workFile), containerFile);

        if (!extra.empty()) {
            const std::string folder = AttachmentsFolder(workFile);
            if (!fs::exists(folder)) {
                fs::create_directory(folder);
                createdFolder = folder;
            }
            attachments->clear();
            for (const auto &[index, target] : extra) {
                const std::string path = folder + target.relative;
                if (target.folder) {
                    fs::create_directories(path);
                    continue;
                }
                if (target.relative.find('/') != std::string::npos)
                    fs::create_directories(fs::path(path).parent_path());
                zip.ExtractToFile(index, path);
                if (std::find(attachments->begin(), attachments->end(), path) == attachments->end())
                    attachments->push_back(path);
            }
        }
    } catch (...) {
        if (!createdFolder.empty()) {
            std::error_code ec;
            fs::remove_all(createdFolder, ec);
        }
        RaiseExtractFailure(containerFile, workFile, std::current_exception());
    }
}

std::vector<std::string> PackDocument(const std::string &containerFile, const std::string &contentsXml,
                                      const std::string &databaseFile, const std::vector<std::string> *attachments,
                                      const TEntryRules &rules, const std::string &attachmentsFolder)
{
    TZipCompressor zip(containerFile);
    return PackInto(zip, contentsXml, databaseFile, attachments, rules, attachmentsFolder);
}

std::vector<std::string> SaveDocumentFile(const std::string &documentFile, const std::string &contentsXml,
                                          const std::string &databaseFile, const std::vector<std::string> *attachments,
                                          const TEntryRules &rules, const std::string &attachmentsFolder)
{
    // A document made read-only is kept as it is: replacing it by a rename
    // would pass over the protection its owner gave it.
    if (IsReadOnlyFile(documentFile))
        throw EInOutError("Il documento \"" + FullPath(documentFile) +
                              "\" è di sola lettura e non viene sovrascritto: salvarlo in un altro file con "
                              "\"Salva con nome\".",
                          EACCES);
    std::vector<std::string> missing;
    std::vector<std::string> expected;
    ReplaceFileSafely(
        documentFile,
        [&](TByteFileStream &out) {
            TZipCompressor zip(out);
            missing = PackInto(zip, contentsXml, databaseFile, attachments, rules, attachmentsFolder);
            for (int i = 0; i < zip.GetCount(); ++i)
                expected.push_back(zip.GetName(i));
        },
        [&](const std::string &written) {
            // Read back what reached the disk: the directory, then every entry.
            TZipDecompressor check(written);
            bool same = check.GetCount() == int(expected.size());
            for (int i = 0; same && i < check.GetCount(); ++i)
                same = check.GetName(i) == expected[size_t(i)];
            if (!same)
                throw EZipError("Verifica del documento salvato non riuscita");
            for (int i = 0; i < check.GetCount(); ++i) {
                TDiscardStream sink;
                check.ExtractToStream(i, sink);
            }
        });
    return missing;
}

std::optional<std::string> ReadDocumentInfo(const std::string &containerFile)
{
    try {
        TZipDecompressor zip(containerFile);
        const int index = zip.IndexOf(ContentsEntryName);
        if (index < 0)
            return std::nullopt;
        CheckEntrySize(zip, index, DescriptorSizeLimit, containerFile);
        return zip.ExtractToString(index);
    } catch (const EDocumentDamaged &) {
        throw;
    } catch (...) {
        RaiseInvalidDocument(containerFile);
    }
}

std::string MissingAttachmentsMessage(const std::vector<std::string> &missing)
{
    if (missing.empty())
        return {};
    std::string text = missing.size() == 1 ? "Il seguente allegato non è stato trovato e non è stato salvato nel documento:"
                                           : "I seguenti allegati non sono stati trovati e non sono stati salvati nel documento:";
    // The files by their names: the working copy's folder is the program's own.
    for (const std::string &path : missing)
        text += "\r\n" + FileNameOf(path);
    return text;
}

} // namespace kelvo::framework
