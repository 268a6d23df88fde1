#pragma once
// The document base: the data module every document of the program is made
// of. It owns the connection to the working copy of the document's database,
// knows the document version the program handles (the version of
// "Template.mdb"), brings older or foreign documents up to that version,
// creates new documents from the template and writes the container.
//
// Class operations (those that run before any document object exists, such
// as preparing the working copy of a file being opened) live on the class
// object, TDocumentClass; a concrete document derives from both TDocumentBase
// and TDocumentClass and answers its class object from GetClass.
//
// Working copies live in TPathUtils::WorkFilesFolder, which survives a crash,
// so that unsaved work can be recovered.

#include "framework/DocumentContainer.h"
#include "lib/db/AccessDB.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/GenUtils.h"
#include "lib/util/Variant.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {
class TXMLDocument;
}

namespace kelvo::framework {

class TDocsManagerBase;
class TDocumentBase;

// --- The descriptor "contents.xml" -----------------------------------------

// An XML document whose root element is "contents"; values live in
// contents/<section>/<key>.
class TDocumentInfo {
public:
    TDocumentInfo();
    ~TDocumentInfo();
    TDocumentInfo(const TDocumentInfo &) = delete;
    TDocumentInfo &operator=(const TDocumentInfo &) = delete;

    // Sets the element's text from the Variant (dates as ISO text; Null leaves
    // it empty), creating the elements when missing.
    void SetValue(const std::string &section, const std::string &key, const Variant &value);
    // The element's text; Null when either element is missing or the text is
    // empty. Creates nothing.
    Variant GetValue(const std::string &section, const std::string &key);

    // Loading replaces the whole XML; malformed text raises EXMLError.
    void LoadFromStream(std::istream &stream);
    void SaveToStream(std::ostream &stream);
    void LoadFromText(const std::string &text);
    std::string SaveToText();

    TXMLDocument &Document() { return *xml_; }

private:
    std::unique_ptr<TXMLDocument> xml_;
};

// --- Document filters --------------------------------------------------------

// A reader of foreign or previous-generation files.
class TDocumentFilter {
public:
    virtual ~TDocumentFilter() = default;
    // Extension read by the filter, with the dot; an empty text keeps the
    // filter out of the open dialog (it is still tried when importing).
    virtual std::string GetExtension() const = 0;
    // Description shown in the open dialog.
    virtual std::string GetDescription() const = 0;
    // Converts sourceFile into a complete document database at workFile (an
    // existing empty file) and answers True; answers False, without raising,
    // when sourceFile is not its format; raises on a failure in a file that
    // is its format.
    virtual bool Import(const std::string &sourceFile, const std::string &workFile) const = 0;
};

// The registry, in registration order. The filter object must outlive its
// registration; registering it twice keeps one entry.
void RegisterDocumentFilter(const TDocumentFilter &filter);
void UnregisterDocumentFilter(const TDocumentFilter &filter);
std::vector<const TDocumentFilter *> RegisteredDocumentFilters();

// The open dialog's filter: "<description> (*<ext>)|*<ext>", then one pair per
// filter with an extension, and in front "Tutti i documenti (...)|...|" when
// there is at least one.
std::string GetOpenDialogFilter(const std::string &description, const std::string &extension);

// --- Version texts and stamps -------------------------------------------------

// The newer-structure warning naming both versions.
std::string NewerStructureMessage(uint16_t documentVersion, uint16_t programVersion);
// The warning for a document whose database fails SQLite's quick check.
std::string DamagedDocumentMessage(const std::string &containerFile);
// The notice for a document opened without its damaged descriptor.
std::string DamagedDescriptorMessage(const std::string &containerFile);

// The program's version text written into the creation and restructure
// stamps ("FileVersion" of the program); the main form sets it at start-up.
void SetProgramFileVersion(const std::string &version);
std::string GetProgramFileVersion();
// The stamp: the program file's name without folder, a blank, the version.
std::string ProgramStampText();

// --- The class side of a document --------------------------------------------

// What PrepareWorkFile did besides making the working copy.
struct TPrepareInfo {
    // The database was converted from a Jet file, rebuilt on the template's
    // structure or imported through a filter: the document is to be marked
    // modified.
    bool Converted = false;
    // What a rebuild could not carry over; when it lists anything the
    // container was kept as it was (the report names the copy).
    db::TRestructureReport Report;
    // The container's descriptor could not be read: the document was read
    // from its database, whose version is DatabaseVersion, and the save
    // writes the descriptor anew.
    bool DescriptorDamaged = false;
    uint16_t DatabaseVersion = 0;
    // Given by the caller: the descriptor was read already (NeedsConversion),
    // and DescriptorDamaged says what it found, so it is not read again.
    bool DescriptorChecked = false;
};

class TDocumentClass {
public:
    virtual ~TDocumentClass() = default;

    // The virtual constructor: a document of this class.
    virtual std::unique_ptr<TDocumentBase> Create(TDocsManagerBase *owner) const;

    // Writes RistruttDa / RistruttData (CreazioneDa / CreazioneData) of the
    // first row of _Versione: the stamp text and now.
    virtual void StampRestructure(db::TQXConnection &connection) const;
    virtual void StampCreation(db::TQXConnection &connection) const;
    // Rebuilds sourceFile on the template's structure into a new working file
    // and answers it; sourceFile and its side folder are left as they were
    // (the attachments are next to the new file while the hooks run). When
    // report is given it receives what could not be carried over.
    virtual std::string RestructureDatabase(const std::string &sourceFile, db::TRestructureReport *report) const;
    // Offers sourceFile to each registered filter in turn; answers the new
    // working file of the first that accepts it. None accepting raises
    // EWarning "Documento \"<full path>\" non valido" of documentFile (the
    // file the user opened; sourceFile when empty).
    virtual std::string ImportDocument(const std::string &sourceFile, const std::string &documentFile = "") const;
    // Hook after a restructure, on the new database: converts data of older
    // versions. Empty here.
    virtual void ConvertDatabase(db::TQXConnection &connection, uint16_t oldVersion) const;
    // The data-migration callback of a restructure (old database read-only,
    // new one for writing). Empty here.
    virtual void UpgradeData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase) const;
    // Fills document/version, creation, creationdate, conversion and
    // conversiondate from _Versione.
    virtual void FillDocumentInfo(db::TQXConnection &connection, TDocumentInfo &info) const;
    // Program folder + "Template.mdb".
    virtual std::string GetTemplateFileName() const;
    // The tables a document of this class reads when it opens: those of the
    // datasets of a new document of this class (TDocumentBase::TablesRead).
    virtual std::vector<std::string> RequiredTables() const;

    // What the container is told of the files beside the database: the
    // result files the program writes there and the size each entry may
    // inflate to. None here.
    virtual TEntryRules EntryRules() const;

    // The template's version (MajorVersion * 256 + MinorVersion).
    uint16_t GetDocumentVersion() const;
    // The file's schema fingerprint equals the template's. The template's is
    // computed once per template file (0 when that fails); any failure on the
    // file answers False.
    bool SchemaMatchesTemplate(const std::string &databaseFile) const;
    // Reads the descriptor's version; raises the newer-structure warning for
    // a document newer than the program. Answers whether it needs converting
    // (True for a file whose descriptor cannot be read, with version 0).
    // A descriptor that is missing or holds no version ("<x/>", "abc") is
    // damaged: when info is given it says so (and that it was read), for
    // PrepareWorkFile. A descriptor past its size limit raises EDocumentDamaged.
    bool NeedsConversion(const std::string &containerFile, uint16_t &version, TPrepareInfo *info = nullptr) const;
    // The working copy of a container, ready to open: extracted and, as its
    // version asks, imported, rebuilt or kept as it is. The attachments go to
    // the side folder of the answer and their paths into the list. A working
    // copy that lacks one of the RequiredTables is refused with EWarning
    // "Documento \"<full path>\" non valido", one whose database fails SQLite's
    // quick check with DamagedDocumentMessage. On any failure every temporary
    // file of the operation is deleted and the container is untouched.
    std::string PrepareWorkFile(const std::string &containerFile, bool forceRestructure,
                                std::vector<std::string> *attachments, bool compact = false,
                                TPrepareInfo *info = nullptr) const;
    // Rewrites a document in the current version (targetFile may be
    // sourceFile; it is replaced only when the new container is complete).
    // Answers the report of the rebuild.
    db::TRestructureReport ConvertDocumentFile(const std::string &sourceFile, const std::string &targetFile) const;
    // Raises EWarning "Documento \"<full path of containerFile>\" non valido"
    // unless databaseFile holds every one of the RequiredTables.
    void CheckRequiredTables(const std::string &databaseFile, const std::string &containerFile) const;
    // Copies the template over targetFile and makes it writable.
    static void CopyTemplate(const std::string &templateFile, const std::string &targetFile);

    // The container operations with this class's descriptor.
    // Writes containerFile in place (callers write into a new file).
    std::vector<std::string> PackDocument(db::TQXConnection &connection, const std::string &containerFile,
                                          const std::vector<std::string> *attachments,
                                          const std::string &databaseFile) const;
    // The same on a connection of its own to databaseFile.
    std::vector<std::string> PackDocumentFile(const std::string &containerFile, const std::string &databaseFile,
                                              const std::vector<std::string> *attachments) const;
    // Replaces documentFile safely (see SaveDocumentFile); answers the
    // attachments that were missing on disk. A database that fails SQLite's
    // quick check is not saved: EWarning, documentFile untouched. The
    // attachments' side folder is the database file's unless given.
    std::vector<std::string> SaveContainer(db::TQXConnection &connection, const std::string &documentFile,
                                           const std::vector<std::string> *attachments,
                                           const std::string &databaseFile,
                                           const std::string &attachmentsFolder = {}) const;
    // Loads "contents.xml" into info (left empty when there is none); any
    // failure raises EWarning "Documento \"<full path>\" non valido".
    static void ReadDocumentInfo(const std::string &containerFile, TDocumentInfo &info);

protected:
    // A connection of its own on a database file.
    static void OpenConnection(db::TQXConnection &connection, const std::string &databaseFile);
};

// --- The document ---------------------------------------------------------------

// The attached files: full paths inside the side folder of the working copy,
// each with an object reference the windows may use (not owned).
class TAttachmentList {
public:
    struct Item {
        std::string Path;
        void *Object = nullptr;
    };
    int Count() const { return int(items_.size()); }
    const std::string &Path(int index) const { return items_.at(size_t(index)).Path; }
    void *Object(int index) const { return items_.at(size_t(index)).Object; }
    int IndexOf(const std::string &path) const;
    // Adds the path unless it is listed; answers its index.
    int Add(const std::string &path, void *object = nullptr);
    // Drops the path from the list when it is there.
    void Remove(const std::string &path);
    void Clear() { items_.clear(); }
    // The list becomes these paths (each once), without objects.
    void Assign(const std::vector<std::string> &paths);
    std::vector<std::string> Paths() const;

private:
    std::vector<Item> items_;
};

class TDocumentBase {
public:
    explicit TDocumentBase(TDocsManagerBase *owner = nullptr);
    // Closes the database: the working copy and its side folder are deleted.
    virtual ~TDocumentBase();
    TDocumentBase(const TDocumentBase &) = delete;
    TDocumentBase &operator=(const TDocumentBase &) = delete;

    // The class object of this document's class.
    virtual const TDocumentClass &GetClass() const;
    // The class object of TDocumentBase itself.
    static const TDocumentClass &ClassRef();

    TDocsManagerBase *Owner() const { return owner_; }

    db::TQXConnection Connection;
    db::TQXDataSet DatiGenerali;

    // The document file it was opened from or last saved to; empty for a new
    // or imported document. The document holds a lock on it (see TFileLock)
    // so that a second program refuses it.
    const std::string &FileName() const { return fileName_; }
    // Sets the name and takes the lock on it; False when another program
    // holds the file (the name is set all the same).
    bool SetFileName(const std::string &fileName);
    // The working copy; empty while the database is closed.
    const std::string &WorkFileName() const { return workFileName_; }
    TAttachmentList &Attachments() { return attachments_; }
    const TAttachmentList &Attachments() const { return attachments_; }

    bool IsModified() const { return Connection.Modified(); }
    void SetModified(bool value) { Connection.SetModified(value); }
    // After the modified state changed (the windows refresh, the manager
    // keeps the register of unsaved copies).
    std::function<void(TDocumentBase &)> OnModifiedChanged;

    // Opens the working copy: the connection and every dataset bound to it,
    // in the connection's order.
    virtual void OpenDatabase(const std::string &workFile);
    // Binds a working copy that survived a crash: the connection without the
    // datasets, and every file of its side folder as attachment.
    virtual void OpenWorkDatabase(const std::string &workFile);
    // A new document: a copy of the template, opened, stamped, with its
    // DatiGenerali row.
    virtual void NewDocument();
    // Writes the container, then FileName := fileName and the document is no
    // longer modified. Answers the attachments missing on disk (left out of
    // the container, kept in the list).
    virtual std::vector<std::string> SaveAs(const std::string &fileName);
    // Writes the container over fileName safely: the previous file is
    // replaced only by a complete, checked container.
    virtual std::vector<std::string> WriteDocumentFile(const std::string &fileName, bool compact);
    // Disconnects; deletes the working copy and its side folder; clears the
    // names.
    virtual void CloseDatabase();
    // Forgets the working copy without deleting it (a copy that could not be
    // saved stays recoverable).
    void ReleaseWorkFile();
    // What the document's calculated result lacks to be valid (the missing
    // tables and data its calculation recorded), each once; empty when the
    // result is valid or there is none.
    virtual std::vector<std::string> MissingForValidResult() { return {}; }

    // The tables the datasets bound to the connection read, each once, in
    // the connection's order: the table of a table dataset, and the tables an
    // SQL dataset names after FROM and JOIN.
    std::vector<std::string> TablesRead() const;

    // Opens DatiGenerali; an empty table gets its row with ID 1.
    void EnsureDatiGenerali();
    // The side folder of the working copy.
    std::string GetAttachmentsPath() const;
    // Registers side folder + the file name of fileName (the caller puts the
    // file there); creates the side folder; the document is modified.
    // Answers the listed path.
    std::string AddAttachment(const std::string &fileName, void *object = nullptr);

private:
    friend class TDocsManagerBase;
    void ModifiedChanged();
    void BindWorkFile(const std::string &workFile);

    TDocsManagerBase *owner_;
    std::string fileName_;
    std::string workFileName_;
    TAttachmentList attachments_;
    TFileLock fileLock_;
    TFileLock workLock_;
    // The manager's own notification, apart from the windows'.
    std::function<void(TDocumentBase &)> managerHook_;
};

} // namespace kelvo::framework
