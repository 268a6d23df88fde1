/*
 * Turns a document container into a private working copy of its database and back, converting
 * older or foreign files on the way. TDocumentClass holds the steps that need no open document:
 * PrepareWorkFile extracts and checks the database, then rebuilds it, imports it through the
 * registered filters or takes it as it is, and SaveContainer packs a database with a descriptor
 * filled from its own data. TDocumentBase is one open document: it holds the connection, the
 * working copy with its attachments folder, and the locks. NewDocument or OpenWorkDatabase has to
 * come before WriteDocumentFile, and CloseDatabase deletes the working copy. The filter list, the
 * program version text and the template fingerprints are shared by the whole process, each behind
 * its own mutex.
 */
#include "framework/dmDocumentBase.h"

#include "framework/DocumentContainer.h"
#include "framework/PathUtils.h"
#include "framework/SafeFiles.h"
#include "framework/dmDocsManagerBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/JetImport.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLDocument.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

namespace kelvo::framework {

namespace fs = std::filesystem;
using db::TQXConnection;

namespace {

constexpr const char *kUnitDocumentBase = "dmDocumentBase";

// Used on clean-up paths, often with an exception already on its way, so a failed removal is
// dropped rather than reported.
void RemoveFileQuietly(const std::string &path)
{
    if (path.empty()) return;
    std::error_code ec;
    fs::remove(path, ec);
}

void RemoveFolderQuietly(const std::string &folder)
{
    // remove_all deletes recursively, so an empty name or the root directory must stop here.
    if (folder.empty() || folder == "/") return;
    std::error_code ec;
    fs::remove_all(ExcludeTrailingPathDelimiter(folder), ec);
}

// A working copy with everything beside it.
void RemoveWorkFile(const std::string &workFile)
{
    if (workFile.empty()) return;
    RemoveFileQuietly(workFile);
    RemoveFolderQuietly(AttachmentsFolder(workFile));
}

// The attachments folder without its trailing delimiter, the form used to move the folder as a
// whole and to compare it with the parent path of a directory entry.
std::string Side(const std::string &workFile) { return ExcludeTrailingPathDelimiter(AttachmentsFolder(workFile)); }

// Guards the list returned by Filters(), which must be touched only with this lock held. The list
// is a local static, so a filter registered during static initialisation already finds it
// constructed.
std::mutex filtersMutex;
std::vector<const TDocumentFilter *> &Filters()
{
    static std::vector<const TDocumentFilter *> filters;
    return filters;
}

// Guards the text behind ProgramVersionText(), which is "3.0" until SetProgramFileVersion replaces
// it.
std::mutex versionMutex;
std::string &ProgramVersionText()
{
    static std::string text = "3.0";
    return text;
}

std::string ProgramFileName()
{
    // The link gives the name of the running executable; the fixed name stands in when the link
    // cannot be read, so a stamp always has a program name.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("Kelvo") : exe.filename().string();
}

// The high byte is the major number and the low byte the minor one: 0x0302 gives "3.2", and 0x010A
// gives "1.10".
std::string VersionText(uint16_t version)
{
    return std::to_string(version >> 8) + "." + std::to_string(version & 0xFF);
}

// The template fingerprints computed so far, by template file.
std::mutex crcMutex;
std::map<std::string, uint32_t> &TemplateCrcs()
{
    static std::map<std::string, uint32_t> crcs;
    return crcs;
}

// Reading the version of an extracted database: a damaged one is the
// container's fault, and the temporary name would mean nothing to the user.
uint16_t ExtractedVersion(const std::string &databaseFile, const std::string &containerFile)
{
    // Only EWarning is translated into the error about the container; exceptions of other types
    // pass through unchanged.
    try {
        return db::ReadDatabaseVersion(databaseFile, DatabasePassword());
    } catch (const EWarning &) {
        RaiseInvalidDocument(containerFile);
    }
}

// The path is made absolute and its "." and ".." parts are folded as text, without resolving
// links. If that fails the path comes back as given, since a message about a file must not fail
// itself.
std::string FullPathOf(const std::string &path)
{
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// SQLite's quick check holds for the database file; a file that cannot even
// be opened for it does not hold.
bool DatabaseIsSound(const std::string &databaseFile)
{
    try {
        db::SqliteDatabase database;
        database.Open(databaseFile, true, false);
        return database.QuickCheck().empty();
    } catch (const std::exception &) {
        return false;
    }
}

// The words and marks of a Jet SQL text; the text of literals is left out,
// so that a "from" inside one names nothing.
struct SqlToken {
    std::string text;
    bool word = false;    // a name or a keyword
    bool quoted = false;  // a name in brackets: never a keyword
};

std::vector<SqlToken> SqlTokens(const std::string &sql)
{
    std::vector<SqlToken> tokens;
    size_t i = 0;
    // Bytes from 0x80 up count as letters, so a name with accented UTF-8 characters stays one
    // token.
    const auto wordChar = [](unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; };
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : char(c);
            std::string text;
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != close) {
                    text += sql[i];
                } else if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                    // Taking the first quote here and letting the loop step over the second keeps
                    // the literal open. In 'a'' from b' the whole text is one literal; ending it
                    // at the doubled quote would expose "from b" as words.
                    text += sql[i++];  // a doubled quote stands for itself
                } else {
                    break;
                }
            }
            // Steps past the closing mark. For a literal that is never closed, i ends beyond the
            // size and the outer loop stops.
            ++i;
            if (c == '[') tokens.push_back({text, true, true});
            else tokens.push_back({"'", false, false});  // Jet reads "..." as text too
        } else if (wordChar(c)) {
            const size_t start = i;
            while (i < sql.size() && wordChar(static_cast<unsigned char>(sql[i]))) ++i;
            tokens.push_back({sql.substr(start, i - start), true, false});
        } else {
            tokens.push_back({std::string(1, char(c)), false, false});
            ++i;
        }
    }
    return tokens;
}

// A bracketed name is excluded, so a table called [Order] or [From] is read as a name and does not
// steer the parsing.
bool IsKeyword(const SqlToken &t, const char *keyword) { return t.word && !t.quoted && SameText(t.text, keyword); }

// Adds a name once, keeping the first spelling and the order of appearance; an empty name is
// ignored.
void AddTable(std::vector<std::string> &tables, const std::string &name)
{
    if (name.empty()) return;
    for (const std::string &t : tables)
        if (SameText(t, name)) return;
    tables.push_back(name);
}

// The tables an SQL text reads: the name after each FROM and JOIN (past
// opening parentheses), and those after the commas of a FROM list.
void AddTablesNamedIn(const std::string &sql, std::vector<std::string> &tables)
{
    // A word following a table name is taken for its alias unless it is one of these.
    static const char *const afterTable[] = {"WHERE", "INNER", "LEFT", "RIGHT", "OUTER", "JOIN", "ON", "ORDER",
                                             "GROUP", "HAVING", "UNION", "IN"};
    const std::vector<SqlToken> tokens = SqlTokens(sql);
    // For "SELECT * FROM Clienti c, [Voci Extra] WHERE x = 1" the inner loop adds Clienti, skips
    // the alias c, goes on at the comma, adds Voci Extra and stops because WHERE is no comma.
    for (size_t k = 0; k < tokens.size(); ++k) {
        const bool from = IsKeyword(tokens[k], "FROM");
        if (!from && !IsKeyword(tokens[k], "JOIN")) continue;
        size_t j = k + 1;
        for (;;) {
            while (j < tokens.size() && tokens[j].text == "(" && !tokens[j].word) ++j;
            // For a subquery, as in "FROM (SELECT a FROM T)", the list ends here. The outer loop
            // still walks through every token, so it reaches the inner FROM and adds T.
            if (j >= tokens.size() || !tokens[j].word || IsKeyword(tokens[j], "SELECT")) break;
            AddTable(tables, tokens[j].text);
            // A JOIN names a single table; only a FROM may go on with a comma list.
            if (!from) break;
            ++j;
            if (j < tokens.size() && IsKeyword(tokens[j], "AS")) ++j;
            if (j < tokens.size() && tokens[j].word &&
                std::none_of(std::begin(afterTable), std::end(afterTable),
                             [&](const char *w) { return IsKeyword(tokens[j], w); }))
                ++j;  // the alias
            if (j >= tokens.size() || tokens[j].word || tokens[j].text != ",") break;
            ++j;
        }
    }
}

} // namespace

// --- TDocumentInfo ---------------------------------------------------------

TDocumentInfo::TDocumentInfo() : xml_(std::make_unique<TXMLDocument>())
{
    // The same root name is required by DescriptorVersion; a descriptor with another root counts
    // as unusable there.
    xml_->RootName = "contents";
    xml_->EnsureRoot();
}

TDocumentInfo::~TDocumentInfo() = default;

void TDocumentInfo::SetValue(const std::string &section, const std::string &key, const Variant &value)
{
    xml_->EnsureRoot()->GetChild(section)->GetChild(key)->SetAsVariant(value);
}

// A missing section, a missing key and an empty text all give Null, so a caller cannot tell them
// apart. A value that is present comes back as text whatever type SetValue was given.
Variant TDocumentInfo::GetValue(const std::string &section, const std::string &key)
{
    IXMLNodePtr node = xml_->EnsureRoot()->FindChild(section);
    if (node) node = node->FindChild(key);
    if (!node) return Variant::Null();
    std::string text = node->GetText();
    return text.empty() ? Variant::Null() : Variant(text);
}

void TDocumentInfo::LoadFromStream(std::istream &stream) { xml_->LoadFromStream(stream); }

void TDocumentInfo::SaveToStream(std::ostream &stream) { xml_->SaveToStream(stream); }

void TDocumentInfo::LoadFromText(const std::string &text)
{
    std::istringstream in(text);
    LoadFromStream(in);
}

std::string TDocumentInfo::SaveToText()
{
    std::ostringstream out;
    SaveToStream(out);
    return out.str();
}

// --- Filters ---------------------------------------------------------------------

void RegisterDocumentFilter(const TDocumentFilter &filter)
{
    std::lock_guard<std::mutex> lock(filtersMutex);
    auto &list = Filters();
    if (std::find(list.begin(), list.end(), &filter) == list.end()) list.push_back(&filter);
}

void UnregisterDocumentFilter(const TDocumentFilter &filter)
{
    std::lock_guard<std::mutex> lock(filtersMutex);
    auto &list = Filters();
    list.erase(std::remove(list.begin(), list.end(), &filter), list.end());
}

// Returns a copy taken under the lock, so callers can walk it without holding the mutex and a
// filter's Import may run for long, or register filters itself, without blocking on it. The
// filters pointed to must still outlive that use.
std::vector<const TDocumentFilter *> RegisteredDocumentFilters()
{
    std::lock_guard<std::mutex> lock(filtersMutex);
    return Filters();
}

// Builds the "text|pattern" pairs of a file dialog. With "Doc" and ".d", plus one filter "Old"
// with ".o", the result is "Tutti i documenti (*.d;*.o)|*.d;*.o|Doc (*.d)|*.d|Old (*.o)|*.o".
std::string GetOpenDialogFilter(const std::string &description, const std::string &extension)
{
    std::string result = description + " (*" + extension + ")|*" + extension;
    std::string all = "*" + extension;
    bool appended = false;
    for (const TDocumentFilter *f : RegisteredDocumentFilters()) {
        std::string ext = f->GetExtension();
        // A filter without an extension offers nothing to choose in the dialog, yet ImportDocument
        // still tries it.
        if (ext.empty()) continue;
        result += "|" + f->GetDescription() + " (*" + ext + ")|*" + ext;
        all += ";*" + ext;
        appended = true;
    }
    // The combined entry goes first, and only if a filter added a pattern; otherwise it would
    // repeat the single entry.
    if (appended) result = "Tutti i documenti (" + all + ")|" + all + "|" + result;
    return result;
}

// --- Versions and stamps ------------------------------------------------------

std::string NewerStructureMessage(uint16_t documentVersion, uint16_t programVersion)
{
    return "Il documento ha una struttura più recente rispetto a quella gestita dal programma.\r\n"
           "È necessario pertanto aggiornare il programma per poter aprire il documento.\r\n"
           "Contattare l'assistenza tecnica Tessaril per ulteriori dettagli.\r\n\r\n"
           "Versione documento: " +
           VersionText(documentVersion) + "\r\nVersione gestita dal programma: " + VersionText(programVersion);
}

void SetProgramFileVersion(const std::string &version)
{
    std::lock_guard<std::mutex> lock(versionMutex);
    ProgramVersionText() = version;
}

std::string GetProgramFileVersion()
{
    std::lock_guard<std::mutex> lock(versionMutex);
    return ProgramVersionText();
}

std::string DamagedDocumentMessage(const std::string &containerFile)
{
    return "Il documento \"" + FullPathOf(containerFile) +
           "\" è danneggiato: il suo database non supera la verifica di integrità e il documento non viene aperto. "
           "Il file non è stato modificato: aprire una copia di backup del documento.";
}

std::string DamagedDescriptorMessage(const std::string &containerFile)
{
    return "Il descrittore del documento \"" + FullPathOf(containerFile) + "\" (" + ContentsEntryName +
           ") manca o non è valido: il documento è stato letto dal suo database e il descrittore è stato ricostruito. "
           "Salvare il documento per scriverlo nel file.";
}

// An executable named kelvo with the default version text gives "kelvo 3.0"; WriteStamp stores
// this text beside the date.
std::string ProgramStampText() { return ProgramFileName() + " " + GetProgramFileVersion(); }

// --- TDocumentClass -----------------------------------------------------------------

std::unique_ptr<TDocumentBase> TDocumentClass::Create(TDocsManagerBase *owner) const
{
    return std::make_unique<TDocumentBase>(owner);
}

namespace {

// The stamp columns of the one row of _Versione (a table without a row gets one).
void WriteStamp(TQXConnection &connection, const char *byColumn, const char *dateColumn)
{
    // One array serves both statements, so the order of the values must match the order of the
    // columns in the UPDATE and in the INSERT.
    Variant values = Variant::Array({Variant(ProgramStampText()), Variant::FromDateTime(Now())});
    std::string set = std::string(" SET ") + byColumn + " = ?, " + dateColumn + " = ?";
    // An UPDATE without a WHERE reaches the row whatever it holds; zero affected rows means the
    // table is empty, and only then is a row inserted. The column names are joined into the SQL
    // text, so they must be constants of the code, as in both callers.
    if (db::ExecSQLParams(connection, std::string("UPDATE _Versione") + set, values) == 0)
        db::ExecSQLParams(connection,
                          std::string("INSERT INTO _Versione (") + byColumn + ", " + dateColumn + ") VALUES (?, ?)",
                          values);
}

} // namespace

// Marks a database that was rebuilt or imported; NewDocument uses StampCreation instead, which
// fills the other pair of columns.
void TDocumentClass::StampRestructure(TQXConnection &connection) const
{
    WriteStamp(connection, "RistruttDa", "RistruttData");
}

void TDocumentClass::StampCreation(TQXConnection &connection) const
{
    WriteStamp(connection, "CreazioneDa", "CreazioneData");
}

// A hook with no work by default. RestructureDatabase calls it on the open new database, after the
// stamp, with the version the source had and with the attachments folder lying beside the new
// file.
void TDocumentClass::ConvertDatabase(TQXConnection &, uint16_t) const {}

// Also empty by default. It runs during the rebuild, as the builder's data migration step, with
// the old and the new database at hand, so it comes before the version is written and before
// ConvertDatabase.
void TDocumentClass::UpgradeData(db::SqliteDatabase &, db::SqliteDatabase &) const {}

void TDocumentClass::FillDocumentInfo(TQXConnection &connection, TDocumentInfo &info) const
{
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
        connection, "SELECT MajorVersion, MinorVersion, CreazioneDa, CreazioneData, RistruttDa, RistruttData FROM _Versione");
    q->Open();
    q->First();
    // The descriptor carries the version as "major.minor" text, which DescriptorVersion parses
    // again on opening. It is filled from _Versione at each packing, so the database stays the
    // source and the descriptor its copy.
    info.SetValue("document", "version",
                  std::to_string(q->FieldByName("MajorVersion").AsInteger()) + "." +
                      std::to_string(q->FieldByName("MinorVersion").AsInteger()));
    info.SetValue("document", "creation", q->FieldByName("CreazioneDa").AsString());
    info.SetValue("document", "creationdate", q->FieldByName("CreazioneData").Value());
    info.SetValue("document", "conversion", q->FieldByName("RistruttDa").AsString());
    info.SetValue("document", "conversiondate", q->FieldByName("RistruttData").Value());
}

std::string TDocumentClass::GetTemplateFileName() const { return TPathUtils::ApplicationFolder() + "/Template.mdb"; }

// The template sets the version this program handles: documents below it are converted and
// documents above it are refused. The file is read again at each call.
uint16_t TDocumentClass::GetDocumentVersion() const
{
    return db::ReadDatabaseVersion(GetTemplateFileName(), DatabasePassword());
}

bool TDocumentClass::SchemaMatchesTemplate(const std::string &databaseFile) const
{
    const std::string templateFile = GetTemplateFileName();
    uint32_t templateCrc = 0;
    {
        // The lock is held while the fingerprint is computed, so threads asking together wait for
        // one computation instead of repeating it. The result is kept for the life of the process,
        // so a template replaced meanwhile goes unnoticed.
        std::lock_guard<std::mutex> lock(crcMutex);
        auto it = TemplateCrcs().find(templateFile);
        if (it != TemplateCrcs().end()) {
            templateCrc = it->second;
        } else {
            try {
                templateCrc = db::DatabaseSchemaCRC(templateFile, DatabasePassword());
            } catch (const std::exception &) {
                templateCrc = 0;
            }
            TemplateCrcs()[templateFile] = templateCrc;
        }
    }
    try {
        return db::DatabaseSchemaCRC(databaseFile, DatabasePassword()) == templateCrc;
    } catch (const std::exception &) {
        // A database whose schema cannot be read counts as different, which sends it to the
        // rebuild.
        return false;
    }
}

namespace {

// The version a container's descriptor gives; 0 when it gives none that can
// be used: no descriptor, not XML, another root element, no version, or one
// that is not a number. A container that cannot be read raises EWarning.
uint16_t DescriptorVersion(const std::string &containerFile)
{
    const std::optional<std::string> text = framework::ReadDocumentInfo(containerFile);
    if (!text) return 0;
    TDocumentInfo info;
    try {
        info.LoadFromText(*text);
    } catch (const std::exception &) {
        return 0;
    }
    if (info.Document().EnsureRoot()->GetName() != "contents") return 0;
    return ParseDocumentVersion(info.GetValue("document", "version").AsString());
}

} // namespace

TEntryRules TDocumentClass::EntryRules() const { return {}; }

// Tells whether the container has to go through a conversion before use. True also covers a
// descriptor that gives no version, in which case version is 0 and PrepareWorkFile finds out what
// the file is. A document newer than the program raises EWarning.
bool TDocumentClass::NeedsConversion(const std::string &containerFile, uint16_t &version, TPrepareInfo *info) const
{
    version = 0;
    try {
        version = DescriptorVersion(containerFile);
    } catch (const EDocumentDamaged &) {
        // Has to stand before the general handler, which would otherwise swallow it and treat a
        // damaged document as a foreign file.
        throw;
    } catch (const std::exception &) {
        // Not a container of ours, or damaged: preparing the working copy
        // offers it to the filters.
    }
    if (info) {
        // Kept for PrepareWorkFile: given the same info, it takes over this finding instead of
        // reading the descriptor again.
        info->DescriptorChecked = true;
        info->DescriptorDamaged = version == 0;
    }
    if (version == 0) return true;
    const uint16_t program = GetDocumentVersion();
    if (program < version) throw EWarning(NewerStructureMessage(version, program));
    if (version < program) return true;
    // With equal versions a release build is done. A pre-release build goes on to compare the
    // schemas, since there the template's structure may differ under an unchanged version number.
    if (!IsPreReleaseBuild()) return false;
    std::string temp = TPathUtils::NewWorkFileName(containerFile);
    bool answer = true;
    try {
        ExtractDocument(containerFile, temp, nullptr);
        answer = !SchemaMatchesTemplate(temp);
    } catch (const std::exception &) {
        // An extraction that fails answers true, leaving it to PrepareWorkFile to meet the same
        // problem and report it.
        answer = true;
    }
    RemoveWorkFile(temp);
    return answer;
}

// Builds a new database from the template with the data of sourceFile and returns its name; the
// caller then owns that file. The source file stays where it is, with its attachments folder
// beside it again, whether the rebuild succeeds or fails.
std::string TDocumentClass::RestructureDatabase(const std::string &sourceFile, db::TRestructureReport *report) const
{
    // Read before the rebuild, because ConvertDatabase needs the version the data came from while
    // the new file gets the template's.
    const uint16_t oldVersion = db::ReadDatabaseVersion(sourceFile, DatabasePassword());
    const std::string newFile = TPathUtils::NewWorkFileName();
    const std::string sourceSide = Side(sourceFile), newSide = Side(newFile);
    bool moved = false;
    try {
        db::TAccessDB builder;
        builder.Password = DatabasePassword();
        builder.OnMigrateData = [this](db::TAccessDB &, db::SqliteDatabase &oldDb, db::SqliteDatabase &newDb) {
            UpgradeData(oldDb, newDb);
        };
        db::TRestructureReport losses = builder.Restructure(sourceFile, newFile, GetTemplateFileName());
        db::WriteDatabaseVersion(newFile, GetDocumentVersion(), DatabasePassword());

        // The hooks below may need the attachments: they follow the new file
        // while the hooks run. A move that fails fails the whole rebuild.
        if (DirectoryExists(sourceSide)) {
            MoveFolder(sourceSide, newSide);
            moved = true;
        }
        {
            // The connection has its own block and is closed before the attachments move back, so
            // nothing holds the new file when it is handed over.
            TQXConnection connection;
            OpenConnection(connection, newFile);
            StampRestructure(connection);
            ConvertDatabase(connection, oldVersion);
            connection.Close();
        }
        // PrepareWorkFile expects the attachments beside the extracted file and decides itself
        // whether they follow the new one.
        if (moved) {
            MoveFolder(newSide, sourceSide);
            moved = false;
        }
        if (report) *report = std::move(losses);
        return newFile;
    } catch (...) {
        // The attachments must move back before RemoveWorkFile, which deletes the folder beside
        // the new file with all it contains.
        if (moved) {
            try {
                MoveFolder(newSide, sourceSide);
            } catch (const std::exception &) {
                // The extracted attachments are copies: the container still
                // holds them, and the rebuild fails anyway.
            }
        }
        RemoveWorkFile(newFile);
        throw;
    }
}

// Lets the registered filters try sourceFile in turn and returns the working copy written by the
// first that accepts it. documentFile is the name the user knows: when an extracted database is
// imported, the new name and the error refer to the container and not to a temporary file.
std::string TDocumentClass::ImportDocument(const std::string &sourceFile, const std::string &documentFile) const
{
    // Emptying the file before each filter needs it to exist, as resize_file throws on a missing
    // one, so NewWorkFileName must leave a file on disk.
    const std::string workFile = TPathUtils::NewWorkFileName(documentFile.empty() ? sourceFile : documentFile);
    try {
        bool accepted = false;
        for (const TDocumentFilter *filter : RegisteredDocumentFilters()) {
            // Every filter starts from an empty file, whatever the one before left.
            fs::resize_file(workFile, 0);
            // False means "not mine" and passes the file to the next filter. An exception ends the
            // whole import, and the handler below removes the working copy.
            if (filter->Import(sourceFile, workFile)) {
                accepted = true;
                break;
            }
        }
        if (!accepted) RaiseInvalidDocument(documentFile.empty() ? sourceFile : documentFile);
        TQXConnection connection;
        OpenConnection(connection, workFile);
        StampRestructure(connection);
        connection.Close();
        return workFile;
    } catch (...) {
        RemoveWorkFile(workFile);
        throw;
    }
}

// Makes the working copy of a container and returns its name; the caller must remove it. On
// failure both temporary files are removed and the caller's attachment list is put back as it was.
// On success info tells whether the data was converted, whether the descriptor was unusable and
// what the rebuild lost.
std::string TDocumentClass::PrepareWorkFile(const std::string &containerFile, bool forceRestructure,
                                            std::vector<std::string> *attachments, bool compact,
                                            TPrepareInfo *info) const
{
    TPrepareInfo local;
    TPrepareInfo &result = info ? *info : local;
    // Saved before the reset on the next line, which clears what NeedsConversion left in the same
    // object.
    const bool descriptorChecked = result.DescriptorChecked, descriptorDamaged = result.DescriptorDamaged;
    result = TPrepareInfo();
    const std::vector<std::string> given = attachments ? *attachments : std::vector<std::string>();

    const std::string extracted = TPathUtils::NewWorkFileName(containerFile);
    std::string workFile;
    try {
        bool isContainer = true;
        try {
            ExtractDocument(containerFile, extracted, attachments, EntryRules());
        } catch (const EDocumentDamaged &) {
            // Damage is final: the filters are tried only for files that are not containers, which
            // the next handler recognises by EWarning.
            throw;
        } catch (const EWarning &) {
            isContainer = false;
            // An extraction that broke off may have changed the list already.
            if (attachments) *attachments = given;
        }

        if (isContainer) {
            if (db::IsJetDatabaseFile(extracted)) {
                // A database of the Windows generation: converted, then
                // handled like any other older database.
                try {
                    // Source and target are the same name, so the steps below go on with the
                    // extracted file as if it had been SQLite from the start.
                    db::ConvertJetToSqlite(extracted, extracted, DatabasePassword());
                } catch (const EDatabaseError &) {
                    RaiseInvalidDocument(containerFile);
                }
                result.Converted = true;
            }
            // A damaged database would be read in part, calculated and saved
            // over the file: the document is refused while the file is whole.
            if (db::IsSqliteDatabaseFile(extracted) && !DatabaseIsSound(extracted))
                throw EWarning(DamagedDocumentMessage(containerFile));
            // The version that decides the route comes from the database itself and not from the
            // descriptor, which may be missing or stale.
            const uint16_t version = ExtractedVersion(extracted, containerFile);
            const uint16_t program = GetDocumentVersion();
            // A descriptor without a version it can be read by is damaged
            // too: the database says what the document is.
            if (descriptorChecked) {
                result.DescriptorDamaged = descriptorDamaged;
            } else {
                try {
                    result.DescriptorDamaged = DescriptorVersion(containerFile) == 0;
                } catch (const EDocumentDamaged &) {
                    throw;
                } catch (const EWarning &) {
                    result.DescriptorDamaged = true;
                }
            }
            result.DatabaseVersion = version;
            if (program < version) throw EWarning(NewerStructureMessage(version, program));
            // The high byte alone is compared first. With the program at 0x0302, a document at
            // 0x0205 goes to the import filters, 0x0301 is rebuilt, 0x0302 is used as it is unless
            // forced or, in a pre-release build, of another schema, and 0x0303 was refused above.
            if ((version >> 8) < (program >> 8)) {
                workFile = ImportDocument(extracted, containerFile);
                result.Converted = true;
            } else if (version < program || forceRestructure ||
                       (IsPreReleaseBuild() && !SchemaMatchesTemplate(extracted))) {
                workFile = RestructureDatabase(extracted, &result.Report);
                result.Converted = true;
            } else {
                // Only a database taken as it is gets compacted; the other two routes write a new
                // file anyway.
                if (compact) db::TAccessDB().Compact(extracted);
                workFile = extracted;
            }
        } else {
            workFile = ImportDocument(containerFile);
            result.Converted = true;
        }

        // Before anything opens it: a database without a table the document
        // reads is no document of this program, whatever the build.
        CheckRequiredTables(workFile, containerFile);

        if (workFile != extracted) {
            // The attachments follow only if the caller asked for them; otherwise they go with the
            // extracted file below.
            if (isContainer && attachments && !attachments->empty()) {
                const std::string from = AttachmentsFolder(extracted), to = AttachmentsFolder(workFile);
                if (DirectoryExists(from)) MoveFolder(Side(extracted), Side(workFile));
                // The listed paths still point beside the extracted file. With from "/t/a/" and to
                // "/t/b/", "/t/a/img/x.png" becomes "/t/b/img/x.png"; paths outside the folder
                // stay as they are.
                for (std::string &path : *attachments)
                    if (StartsWith(path, from)) path = to + path.substr(from.size());
            }
            // Comes after the move, because it also deletes the attachments folder beside the
            // extracted file.
            RemoveWorkFile(extracted);
        }

        // Whatever the rebuild could not carry over is still in the
        // container: keep it as it is now, before anyone saves over it.
        if (!result.Report.Empty()) result.Report.PreviousFile = KeepPreviousFile(containerFile);
        return workFile;
    } catch (...) {
        // workFile may still be empty, or be the extracted file itself, which the next line
        // removes.
        if (!workFile.empty() && workFile != extracted) RemoveWorkFile(workFile);
        RemoveWorkFile(extracted);
        if (attachments) *attachments = given;
        throw;
    }
}

// Creates a document without an owner just to ask which tables its data sets name. No database is
// opened for this, as TablesRead looks only at the command texts.
std::vector<std::string> TDocumentClass::RequiredTables() const { return Create(nullptr)->TablesRead(); }

void TDocumentClass::CheckRequiredTables(const std::string &databaseFile, const std::string &containerFile) const
{
    const std::vector<std::string> tables = RequiredTables();
    bool complete = true;
    try {
        db::SqliteDatabase database;
        database.Open(databaseFile, true, false);
        for (const std::string &table : tables)
            if (!database.TableExists(table)) {
                complete = false;
                break;
            }
    } catch (const std::exception &) {
        // A database that cannot be opened or queried is refused in the same way as one lacking a
        // table.
        complete = false;
    }
    if (!complete) RaiseInvalidDocument(containerFile);
}

// Forces the rebuild, so a source already at the current version is rebuilt too, then packs the
// result into targetFile. The report returned lists what the rebuild could not carry over.
// PrepareWorkFile stands outside the try because it cleans up after itself.
db::TRestructureReport TDocumentClass::ConvertDocumentFile(const std::string &sourceFile,
                                                           const std::string &targetFile) const
{
    std::vector<std::string> attachments;
    TPrepareInfo info;
    const std::string workFile = PrepareWorkFile(sourceFile, true, &attachments, false, &info);
    try {
        TQXConnection connection;
        OpenConnection(connection, workFile);
        SaveContainer(connection, targetFile, &attachments, workFile);
        connection.Close();
    } catch (...) {
        RemoveWorkFile(workFile);
        throw;
    }
    RemoveWorkFile(workFile);
    return info.Report;
}

void TDocumentClass::CopyTemplate(const std::string &templateFile, const std::string &targetFile)
{
    std::error_code ec;
    // Overwriting is needed because the target name usually comes from NewWorkFileName and the
    // file may exist already.
    fs::copy_file(templateFile, targetFile, fs::copy_options::overwrite_existing, ec);
    if (ec) throw EInOutError(ec.message() + ": " + templateFile, ec.value());
    // The copy can take over a read-only mode from the template, and a working copy has to be
    // writable.
    ClearReadOnly(targetFile);
}

std::vector<std::string> TDocumentClass::PackDocument(TQXConnection &connection, const std::string &containerFile,
                                                      const std::vector<std::string> *attachments,
                                                      const std::string &databaseFile) const
{
    TDocumentInfo info;
    FillDocumentInfo(connection, info);
    // The qualifier reaches the free function; unqualified, the member of the same name would hide
    // it.
    return framework::PackDocument(containerFile, info.SaveToText(), databaseFile, attachments, EntryRules());
}

std::vector<std::string> TDocumentClass::PackDocumentFile(const std::string &containerFile,
                                                          const std::string &databaseFile,
                                                          const std::vector<std::string> *attachments) const
{
    TQXConnection connection;
    OpenConnection(connection, databaseFile);
    return PackDocument(connection, containerFile, attachments, databaseFile);
}

std::vector<std::string> TDocumentClass::SaveContainer(TQXConnection &connection, const std::string &documentFile,
                                                       const std::vector<std::string> *attachments,
                                                       const std::string &databaseFile,
                                                       const std::string &attachmentsFolder) const
{
    // Damage that came about while the document was open is never packed
    // over the file it was read from.
    if (!DatabaseIsSound(databaseFile))
        throw EWarning("Il database del documento \"" + FullPathOf(documentFile) +
                       "\" è danneggiato e non supera la verifica di integrità: il documento non viene salvato e il "
                       "file resta com'era.");
    // The descriptor is read through the connection while the packed file is databaseFile. They
    // may be two files, as when WriteDocumentFile packs a compacted copy, but they must hold the
    // same document.
    TDocumentInfo info;
    FillDocumentInfo(connection, info);
    return SaveDocumentFile(documentFile, info.SaveToText(), databaseFile, attachments, EntryRules(),
                            attachmentsFolder);
}

// A container without a descriptor leaves info untouched, whereas a descriptor that cannot be
// parsed raises the invalid document error. DescriptorVersion is milder and answers 0 in both
// cases.
void TDocumentClass::ReadDocumentInfo(const std::string &containerFile, TDocumentInfo &info)
{
    std::optional<std::string> text = framework::ReadDocumentInfo(containerFile);
    if (!text) return;
    try {
        info.LoadFromText(*text);
    } catch (const std::exception &) {
        RaiseInvalidDocument(containerFile);
    }
}

// Prepares a short-lived connection with the same mode and login setting as the document's own;
// all of it has to be set before Open.
void TDocumentClass::OpenConnection(TQXConnection &connection, const std::string &databaseFile)
{
    connection.SetConnectionString(db::JetConnectionString(databaseFile, DatabasePassword()));
    connection.SetMode(db::cmShareDenyNone);
    connection.SetLoginPrompt(false);
    connection.Open();
}

// --- TAttachmentList --------------------------------------------------------------------

int TAttachmentList::IndexOf(const std::string &path) const
{
    // Paths are compared character by character, so two spellings of one file are two entries.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Path == path) return int(i);
    return -1;
}

void TAttachmentList::Remove(const std::string &path)
{
    const int i = IndexOf(path);
    if (i >= 0) items_.erase(items_.begin() + i);
}

// A path already listed keeps its place and its first object; the new object is then ignored and
// the old index returned.
int TAttachmentList::Add(const std::string &path, void *object)
{
    int index = IndexOf(path);
    if (index >= 0) return index;
    items_.push_back({path, object});
    return int(items_.size()) - 1;
}

// Replaces the whole list, so objects tied to earlier entries are forgotten and repeated paths
// collapse into one.
void TAttachmentList::Assign(const std::vector<std::string> &paths)
{
    items_.clear();
    for (const std::string &p : paths) Add(p);
}

std::vector<std::string> TAttachmentList::Paths() const
{
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const Item &i : items_) out.push_back(i.Path);
    return out;
}

// --- TDocumentBase ----------------------------------------------------------------------

namespace {
class TDocumentBaseClass : public TDocumentClass {};
} // namespace

// Only wires the components together; nothing is opened until NewDocument, OpenDatabase or
// OpenWorkDatabase. Binding DatiGenerali as a table also puts it among the names TablesRead
// returns for an unopened document.
TDocumentBase::TDocumentBase(TDocsManagerBase *owner) : owner_(owner)
{
    Connection.SetName("Connection");
    Connection.SetMode(db::cmShareDenyNone);
    Connection.SetLoginPrompt(false);
    // The callback holds this document's address, so the document must not change place in memory
    // while the connection lives.
    Connection.OnChanged = [this](TQXConnection &) { ModifiedChanged(); };
    DatiGenerali.SetName("DatiGenerali");
    DatiGenerali.SetConnection(&Connection);
    DatiGenerali.SetCommandType(db::cmdTable);
    DatiGenerali.SetCommandText("DatiGenerali");
}

TDocumentBase::~TDocumentBase()
{
    try {
        CloseDatabase();
    } catch (const std::exception &) {
        // A destructor cannot report; CloseDatabase removes files quietly and
        // only the connection could still complain here.
    }
}

const TDocumentClass &TDocumentBase::ClassRef()
{
    // One instance serves the whole program and lives until exit, so the reference handed out
    // stays valid.
    static const TDocumentBaseClass instance;
    return instance;
}

const TDocumentClass &TDocumentBase::GetClass() const { return ClassRef(); }

// The former lock goes first, so saving again under the same name does not collide with the
// document's own lock. False means the new file could not be locked; the name is set all the same.
// An empty name only gives up the lock.
bool TDocumentBase::SetFileName(const std::string &fileName)
{
    fileLock_.Release();
    fileName_ = fileName;
    if (fileName.empty()) return true;
    return fileLock_.Acquire(fileName);
}

void TDocumentBase::ModifiedChanged()
{
    // The manager's hook runs before the public event, so a handler of OnModifiedChanged finds the
    // manager already informed.
    if (managerHook_) managerHook_(*this);
    if (OnModifiedChanged) OnModifiedChanged(*this);
}

// From here on the document is responsible for the file: CloseDatabase deletes it, unless
// ReleaseWorkFile gives it up first.
void TDocumentBase::BindWorkFile(const std::string &workFile)
{
    workFileName_ = workFile;
    workLock_.Acquire(workFile);
}

// Opens the database together with all its data sets and leaves the attachment list empty, as a
// new document has none. OpenWorkDatabase leaves the data sets closed and fills the list from
// disk.
void TDocumentBase::OpenDatabase(const std::string &workFile)
{
    attachments_.Clear();
    Connection.Close();
    Connection.SetConnectionString(db::JetConnectionString(workFile, DatabasePassword()));
    Connection.Open();
    // The loop walks a list taken beforehand, so opening a data set cannot disturb the iteration.
    std::vector<db::TCustomADODataSet *> dataSets = Connection.DataSets();
    for (db::TCustomADODataSet *ds : dataSets) ds->Open();
    BindWorkFile(workFile);
}

void TDocumentBase::OpenWorkDatabase(const std::string &workFile)
{
    attachments_.Clear();
    Connection.Close();
    Connection.SetConnectionString(db::JetConnectionString(workFile, DatabasePassword()));
    Connection.Open();
    const std::string folder = AttachmentsFolder(workFile);
    std::vector<std::string> files;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        // A set of result files that a killed program left half renamed is
        // finished first, and the files it left unfinished go: the copy
        // holds one calculation's results, never a mix of two.
        const std::string side = ExcludeTrailingPathDelimiter(folder);
        CompleteFileSet(side);
        RemoveStaleSiblingTemps(side);
        const std::vector<std::string> results = GetClass().EntryRules().ResultFiles;
        // Transient names are left out only directly in the attachments folder; a file of the same
        // name in a subfolder is an ordinary attachment and is kept.
        for (const auto &entry : fs::recursive_directory_iterator(folder, ec))
            if (entry.is_regular_file() && !(entry.path().parent_path() == fs::path(side) &&
                                             IsTransientFileName(entry.path().filename().string(), results)))
                files.push_back(entry.path().string());
    }
    // The order in which a directory is listed is unspecified; sorting gives the same attachment
    // order at each opening.
    std::sort(files.begin(), files.end());
    for (const std::string &f : files) attachments_.Add(f);
    BindWorkFile(workFile);
}

// Copies the template, opens it, stamps its creation and makes sure of the general data row. The
// row needs the open database, so this order is fixed.
void TDocumentBase::NewDocument()
{
    const std::string workFile = TPathUtils::NewWorkFileName();
    try {
        TDocumentClass::CopyTemplate(GetClass().GetTemplateFileName(), workFile);
        OpenDatabase(workFile);
        GetClass().StampCreation(Connection);
        EnsureDatiGenerali();
    } catch (...) {
        // The connection and the lock let go of the file before it is deleted. The local name is
        // used because the failure may have come before BindWorkFile stored it.
        Connection.Close();
        workLock_.Release();
        RemoveWorkFile(workFile);
        workFileName_.clear();
        throw;
    }
}

// The name and the modified flag change only after the file is written, so a save that throws
// leaves the document under its old name and still modified. The list that SaveContainer returns
// is passed on.
std::vector<std::string> TDocumentBase::SaveAs(const std::string &fileName)
{
    std::vector<std::string> missing = WriteDocumentFile(fileName, false);
    SetFileName(fileName);
    SetModified(false);
    return missing;
}

std::vector<std::string> TDocumentBase::WriteDocumentFile(const std::string &fileName, bool compact)
{
    Assert(!fileName.empty(), kUnitDocumentBase, "WriteDocumentFile: file name");
    Assert(!workFileName_.empty(), kUnitDocumentBase, "WriteDocumentFile: database not open");
    const std::vector<std::string> paths = attachments_.Paths();
    if (!compact) return GetClass().SaveContainer(Connection, fileName, &paths, workFileName_);
    // The connection stays on the working copy while a compacted twin is packed. The attachments
    // lie beside the working copy and not beside the twin, so their folder is passed explicitly.
    const std::string compacted = db::CompactJetDatabase(workFileName_, DatabasePassword(), true);
    try {
        std::vector<std::string> missing =
            GetClass().SaveContainer(Connection, fileName, &paths, compacted, AttachmentsFolder(workFileName_));
        RemoveFileQuietly(compacted);
        return missing;
    } catch (...) {
        // Only the twin goes; the working copy and its attachments belong to the document, which
        // stays open.
        RemoveFileQuietly(compacted);
        throw;
    }
}

// Closes the connection before deleting the working copy and its attachments, so unsaved changes
// are lost here. The names are cleared as well, so a second call, such as the destructor's, finds
// nothing to delete.
void TDocumentBase::CloseDatabase()
{
    Connection.Close();
    Connection.SetConnectionString("");
    if (!workFileName_.empty()) {
        workLock_.Release();
        RemoveWorkFile(workFileName_);
        workFileName_.clear();
    }
    attachments_.Clear();
    fileLock_.Release();
    fileName_.clear();
}

// Gives up everything CloseDatabase does but leaves the working copy and its attachments on disk.
// With the name cleared, the destructor will not delete them, so whoever takes over the file must
// remove it.
void TDocumentBase::ReleaseWorkFile()
{
    Connection.Close();
    Connection.SetConnectionString("");
    workLock_.Release();
    workFileName_.clear();
    attachments_.Clear();
    fileLock_.Release();
    fileName_.clear();
}

// Guarantees a row in DatiGenerali, adding one with ID 1 if the table is empty; on a filled table
// it changes nothing. The Requery reads the new row back from the database.
void TDocumentBase::EnsureDatiGenerali()
{
    if (!DatiGenerali.Active()) DatiGenerali.Open();
    if (DatiGenerali.IsEmpty()) {
        DatiGenerali.Append();
        DatiGenerali.FieldByName("ID").SetAsInteger(1);
        DatiGenerali.Post();
        DatiGenerali.Requery();
    }
}

// Collects the tables from the data sets' command texts, so it works on a document never opened.
// Table commands name their table directly, SQL texts are scanned, and other command types add
// nothing.
std::vector<std::string> TDocumentBase::TablesRead() const
{
    std::vector<std::string> tables;
    for (const db::TCustomADODataSet *ds : Connection.DataSets()) {
        switch (ds->CommandType()) {
        case db::cmdTable:
        case db::cmdTableDirect: AddTable(tables, Trim(ds->CommandText())); break;
        case db::cmdText: AddTablesNamedIn(ds->CommandText(), tables); break;
        default: break;
        }
    }
    return tables;
}

std::string TDocumentBase::GetAttachmentsPath() const { return AttachmentsFolder(workFileName_); }

// Reserves a place for an attachment and returns its path in the working copy's folder; it does
// not copy the file, which is up to the caller. Only the bare file name counts: "/a/x.png" and
// "/b/x.png" give the same path and share one list entry.
std::string TDocumentBase::AddAttachment(const std::string &fileName, void *object)
{
    Assert(!workFileName_.empty(), kUnitDocumentBase, "AddAttachment: database not open");
    const std::string folder = GetAttachmentsPath();
    std::error_code ec;
    fs::create_directory(folder, ec);
    // An error is ignored if the folder exists after all; what matters is that it can be used.
    if (ec && !fs::is_directory(folder))
        throw EInOutError("Impossibile creare la cartella \"" + folder + "\": " + ec.message(), ec.value());
    const std::string path = folder + ExtractFileName(fileName);
    attachments_.Add(path, object);
    // The file is part of the document from now on: only a save keeps it.
    SetModified(true);
    return path;
}

} // namespace kelvo::framework
