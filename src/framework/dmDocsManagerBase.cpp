#include "framework/dmDocsManagerBase.h"

#include "framework/DocumentContainer.h"
#include "framework/PathUtils.h"
#include "framework/SafeFiles.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/JetImport.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace kelvo::framework {

namespace fs = std::filesystem;

namespace {

constexpr const char *kUnitDocsManagerBase = "dmDocsManagerBase";
constexpr const char *kRecentFiles = "Recent Files";
constexpr const char *kRecentPaths = "Recent Paths";
constexpr const char *kUnsavedFiles = "Unsaved Files";
constexpr const char *kWaitCaption = "Attendere...";
constexpr int kMaxPathLength = 210;

// The file name without folder and extension, as the step texts show it.
std::string DisplayName(const std::string &fileName) { return ChangeFileExt(ExtractFileName(fileName), ""); }

bool IsPlainFileName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Characters a document's file name may not hold: control characters and
// those no file system of the program's users accepts, wildcards included.
bool IsValidFileNameChar(unsigned char c)
{
    if (c < 0x20 || c == 0x7F) return false;
    return std::string("\\/:*?\"<>|").find(char(c)) == std::string::npos;
}

// Now, as a file name can hold it: "2026-12-29 19.05.07".
std::string NowStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

void RemoveWorkCopy(const std::string &workFile)
{
    if (workFile.empty()) return;
    std::error_code ec;
    fs::remove(workFile, ec);
    fs::remove_all(ExcludeTrailingPathDelimiter(AttachmentsFolder(workFile)), ec);
}

} // namespace

const std::string &DatabasePassword()
{
    // Put together here rather than written out anywhere as one text.
    static const std::string password = [] {
        static const char table[] = "q7Lz0mKx3VbTn9RwYc5HdEa2PjSg8UfoMeNi";
        static const int picks[] = {4, 17, 9, 26, 1, 30, 12, 22};
        std::string s;
        for (int i : picks) s += table[i];
        return s;
    }();
    return password;
}

std::string KeepPreviousFile(const std::string &file)
{
    std::string copy = file + ".bak";
    for (int n = 1; fs::exists(copy); ++n) copy = file + "." + std::to_string(n) + ".bak";
    CopyFileNoOverwrite(file, copy);
    return copy;
}

std::string RecoverQuestion(const std::string &fileName)
{
    return "È stata rilevata una copia non salvata del documento \"" + fileName + "\". \r\n"
           "Si desidera aprire la copia non salvata e tentarne il ripristino?\r\n\r\n"
           "Premere SI per aprire la copia non salvata.\r\n"
           "Premere NO per aprire il documento salvato.\r\n";
}

std::string RestructureLossMessage(const std::string &name, const db::TRestructureReport &report)
{
    std::string text = "Aggiornando \"" + name + "\" alla struttura corrente non è stato possibile conservare alcuni dati:\r\n" +
                       report.Text();
    if (!report.PreviousFile.empty())
        text += "\r\n\r\nIl file com'era prima dell'aggiornamento è stato conservato in \"" + report.PreviousFile + "\".";
    return text;
}

// --- TRecentFiles ---------------------------------------------------------------------------

void TRecentFiles::Open(const std::string &iniFileName)
{
    ini_.emplace(iniFileName);
    Load(kRecentFiles, files_);
    Load(kRecentPaths, paths_);
}

void TRecentFiles::Load(const char *section, std::vector<Entry> &list)
{
    list.clear();
    for (const auto &[key, value] : ini_->ReadSectionValues(section)) {
        (void)key;
        Entry e;
        size_t bar = value.find('|');
        e.Path = value.substr(0, bar);
        if (bar != std::string::npos && bar + 1 < value.size()) {
            char c = value[bar + 1];
            e.Included = c >= '1' && c <= '9';
        }
        if (!e.Path.empty()) list.push_back(e);
    }
}

void TRecentFiles::SaveList(const char *section, const std::vector<Entry> &list)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t i = 0; i < list.size(); ++i)
        values.emplace_back(std::to_string(i + 1), list[i].Path + "|" + (list[i].Included ? "1" : "0"));
    ini_->ReplaceSection(section, values);
}

void TRecentFiles::Save()
{
    if (!ini_) return;
    SaveList(kRecentFiles, files_);
    SaveList(kRecentPaths, paths_);
}

int TRecentFiles::IndexIn(const std::vector<Entry> &list, const std::string &path)
{
    const std::string wanted = NormalizePath(path);
    for (size_t i = 0; i < list.size(); ++i)
        if (NormalizePath(list[i].Path) == wanted) return int(i);
    return -1;
}

int TRecentFiles::IndexOfFile(const std::string &path) const { return IndexIn(files_, path); }

int TRecentFiles::IndexOfPath(const std::string &path) const { return IndexIn(paths_, path); }

void TRecentFiles::MoveToTop(std::vector<Entry> &list, const std::string &path)
{
    int index = IndexIn(list, path);
    Entry e{path, false};
    if (index >= 0) {
        e = list[size_t(index)];
        list.erase(list.begin() + index);
    }
    list.insert(list.begin(), e);
}

void TRecentFiles::Trim(std::vector<Entry> &list) const
{
    const size_t limit = size_t(maxCount_);
    for (size_t i = list.size(); i-- > 0 && list.size() > limit;)
        if (!list[i].Included) list.erase(list.begin() + long(i));
    while (list.size() > limit) list.pop_back();
}

void TRecentFiles::Add(const std::string &fileName)
{
    if (!enabled_) return;
    MoveToTop(files_, fileName);
    Trim(files_);
    std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(fileName));
    if (!folder.empty()) {
        MoveToTop(paths_, folder);
        Trim(paths_);
    }
    Save();
}

void TRecentFiles::Remove(const std::string &fileName)
{
    int index = IndexOfFile(fileName);
    if (index < 0) return;
    files_.erase(files_.begin() + index);
    Save();
}

void TRecentFiles::RemovePath(const std::string &path)
{
    int index = IndexOfPath(path);
    if (index < 0) return;
    paths_.erase(paths_.begin() + index);
    Save();
}

void TRecentFiles::SetMaxCount(int count)
{
    if (count == maxCount_) return;
    maxCount_ = std::max(count, 0);
    Trim(files_);
    Trim(paths_);
}

void TRecentFiles::AddUnsaved(const std::string &workFile, const std::string &documentName)
{
    if (!ini_ || workFile.empty()) return;
    ini_->WriteString(kUnsavedFiles, ExtractFileName(workFile), documentName);
}

void TRecentFiles::RemoveUnsaved(const std::string &workFile)
{
    if (!ini_ || workFile.empty()) return;
    ini_->DeleteKey(kUnsavedFiles, ExtractFileName(workFile));
}

std::string TRecentFiles::FindUnsaved(const std::string &documentName) const
{
    if (!ini_) return "";
    for (const auto &[key, value] : ini_->ReadSectionValues(kUnsavedFiles)) {
        if (value != documentName || !IsPlainFileName(key)) continue;
        try {
            return TPathUtils::WorkFilesFolder() + "/" + key;
        } catch (const EInOutError &) {
            // No folder of working copies: there is nothing to recover.
            return "";
        }
    }
    return "";
}

bool TRecentFiles::HasUnsaved(const std::string &documentName) const
{
    std::string path = FindUnsaved(documentName);
    return !path.empty() && FileExists(path) && !IsFileInUse(path);
}

std::vector<std::string> TRecentFiles::GetUnsavedList() const
{
    std::vector<std::string> out;
    if (!ini_) return out;
    for (const auto &[key, value] : ini_->ReadSectionValues(kUnsavedFiles)) out.push_back(key + "=" + value);
    return out;
}

// --- leftover working copies --------------------------------------------------------------------

namespace {

// "tmpAb12Cd" for the names a working copy gives its files and folder
// (NewWorkFileName, the database's journals, the side folder); empty for
// any other name.
std::string WorkFileStem(const std::string &name, bool isFolder)
{
    auto isStemChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (name.size() < 9 || name.compare(0, 3, "tmp") != 0 ||
        !std::all_of(name.begin() + 3, name.begin() + 9, isStemChar))
        return "";
    const std::string stem = name.substr(0, 9), rest = name.substr(9);
    if (isFolder)
        return rest.empty() ? stem : "";
    for (const char *suffix : {".tmp", ".tmp-journal", ".tmp-wal", ".tmp-shm"})
        if (rest == suffix) return stem;
    return "";
}

} // namespace

void TDocsManagerBase::RemoveLeftoverWorkFiles()
{
    std::string folder;
    try {
        folder = TPathUtils::WorkFilesFolder();
    } catch (const EInOutError &) {
        return;  // no folder: nothing was left
    }
    // The copies the register offers for recovery stay, with everything beside them.
    std::vector<std::string> kept;
    for (const std::string &entry : recentFiles_.GetUnsavedList()) {
        const std::string key = entry.substr(0, entry.find('='));
        if (IsPlainFileName(key) && FileExists(folder + "/" + key)) kept.push_back(ChangeFileExt(key, ""));
    }
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    for (const fs::directory_entry &entry : entries) {
        std::error_code typeError;
        const bool isFolder = entry.symlink_status(typeError).type() == fs::file_type::directory;
        const bool isFile = entry.symlink_status(typeError).type() == fs::file_type::regular;
        if (!isFolder && !isFile) continue;
        const std::string stem = WorkFileStem(entry.path().filename().string(), isFolder);
        if (stem.empty() || std::find(kept.begin(), kept.end(), stem) != kept.end()) continue;
        // An open document holds a lock on its copy.
        const std::string copy = folder + "/" + stem + ".tmp";
        if (IsFileInUse(copy) || (isFile && IsFileInUse(entry.path().string()))) continue;
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);  // what cannot go now goes at a later start
    }
}

// --- TDocsManagerBase ---------------------------------------------------------------------------

TDocsManagerBase::TDocsManagerBase(const std::string &documentExtension) : documentExtension_(documentExtension)
{
    for (TWaitDialog *d : {&Attesa_Apertura_Doc, &Attesa_Salvataggio_Doc, &Attesa_Ristrutturazione_Archivi,
                           &Attesa_Ristrutturazione})
        d->Caption = kWaitCaption;
    Attesa_Ristrutturazione_Archivi.ShowProgress = true;
}

TDocsManagerBase::~TDocsManagerBase()
{
    for (auto &doc : documents_) {
        try {
            recentFiles_.RemoveUnsaved(doc->WorkFileName());
        } catch (const std::exception &) {
            // The settings file cannot be written now; a stale entry names a
            // copy that no longer exists and is never offered.
        }
    }
    documents_.clear();
    userArchives_.clear();
    baseArchives_.clear();
}

bool TDocsManagerBase::IsValidWorkArea(const std::string &folder) const
{
    if (folder.empty() || !DirectoryExists(folder)) return false;
    for (int i = 0; i < GetArchiveCount(); ++i)
        if (GetArchiveClass(i) && !FileExists(GetArchiveFileName(i, folder))) return false;
    return true;
}

void TDocsManagerBase::WorkAreaChanging(const std::string &) {}

std::string TDocsManagerBase::GetArchiveFileName(int index, const std::string &folder) const
{
    const TArchiveClass *cls = GetArchiveClass(index);
    Assert(cls != nullptr, kUnitDocsManagerBase, "GetArchiveFileName: archive index");
    return IncludeTrailingPathDelimiter(folder) + cls->GetFileName();
}

void TDocsManagerBase::ForceWorkFolder(const std::string &folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (folder.empty() || !fs::is_directory(folder, ec))
        throw EWarning("Errore durante la creazione della cartella \"" + folder + "\"");
}

std::string TDocsManagerBase::ReadWorkArea(uint16_t programId, int version) const
{
    return TPathUtils::ReadWorkArea(programId, version);
}

void TDocsManagerBase::WriteWorkArea(uint16_t programId, int version, const std::string &folder)
{
    TPathUtils::WriteWorkArea(programId, version, folder);
}

const TDocumentClass &TDocsManagerBase::DocumentClass() const
{
    const TDocumentClass *cls = GetDocumentClass();
    Assert(cls != nullptr, kUnitDocsManagerBase, "no document class");
    return *cls;
}

void TDocsManagerBase::Warn(const std::string &message)
{
    if (OnWarning) OnWarning(message);
}

void TDocsManagerBase::DocumentChanged(TDocumentBase &document)
{
    try {
        if (document.IsModified())
            recentFiles_.AddUnsaved(document.WorkFileName(), document.FileName());
        else
            recentFiles_.RemoveUnsaved(document.WorkFileName());
    } catch (const std::exception &e) {
        // The edit itself is in the working copy; only its recovery after a
        // crash is at stake, which the user must know.
        Warn(e.what());
    }
}

TDocumentBase *TDocsManagerBase::Adopt(std::unique_ptr<TDocumentBase> document)
{
    document->managerHook_ = [this](TDocumentBase &d) { DocumentChanged(d); };
    documents_.push_back(std::move(document));
    return documents_.back().get();
}

void TDocsManagerBase::RunWait(TWaitDialog &dialog, const std::vector<std::string> &steps,
                               const std::function<void(IWaitCallback &)> &job)
{
    // Arming a running dialog would replace the steps and the job under it.
    Assert(!dialog.Running(), "dmDocsManagerBase", "RunWait: the wait dialog is running");
    dialog.Messages = steps;
    dialog.OnExecute = job;
    bool completed;
    try {
        completed = dialog.Execute();
    } catch (...) {
        dialog.OnExecute = nullptr;
        throw;
    }
    dialog.OnExecute = nullptr;
    if (!completed) throw EAbort();
}

TDocumentBase *TDocsManagerBase::NewDocument()
{
    std::unique_ptr<TDocumentBase> document = DocumentClass().Create(this);
    document->NewDocument();
    document->SetModified(false);
    return Adopt(std::move(document));
}

void TDocsManagerBase::CheckDocumentPath(const std::string &fileName) const
{
    const std::string name = ExtractFileName(fileName);
    bool valid = !ChangeFileExt(name, "").empty() && Utf8Length(fileName) <= kMaxPathLength;
    for (unsigned char c : name)
        if (!IsValidFileNameChar(c)) valid = false;
    if (!valid) throw EWarning("Nome \"" + fileName + "\" non valido.");
}

TDocumentBase *TDocsManagerBase::OpenDocument(const std::string &fileName)
{
    CheckDocumentPath(fileName);
    currentDocument_ = nullptr;
    if (!FileExists(fileName)) {
        recentFiles_.Remove(fileName);
        throw EWarning("Il documento " + fileName + " non è più presente");
    }
    RaiseIfFileInUse(fileName);

    const TDocumentClass &cls = DocumentClass();
    uint16_t version = 0;
    // The descriptor is read once: what it says goes on to the preparation.
    TPrepareInfo info;
    const bool convert = cls.NeedsConversion(fileName, version, &info);
    const std::string name = DisplayName(fileName);
    std::vector<std::string> steps;
    if (convert) steps.push_back("Conversione documento " + name + "...");
    steps.push_back("Apertura documento " + name + "...");

    std::unique_ptr<TDocumentBase> opened;
    TDocumentBase *document = nullptr;
    try {
        RunWait(Attesa_Apertura_Doc, steps, [&](IWaitCallback &wait) {
            std::vector<std::string> attachments;
            std::string workFile;
            RunInWaitThread([&] { workFile = cls.PrepareWorkFile(fileName, convert, &attachments, false, &info); });
            try {
                if (convert) wait.NextStep();
                RunInWaitThread([&] {
                    std::unique_ptr<TDocumentBase> created = cls.Create(this);
                    currentDocument_ = created.get();
                    created->OpenDatabase(workFile);
                    created->Attachments().Assign(attachments);
                    opened = std::move(created);
                });
            } catch (...) {
                currentDocument_ = nullptr;
                // The object is gone before it held the working copy.
                RemoveWorkCopy(workFile);
                throw;
            }
        });
        document = Adopt(std::move(opened));
        currentDocument_ = document;
        // Without its descriptor the container is known by its database:
        // a document of this program keeps its name.
        if (info.DescriptorDamaged) version = info.DatabaseVersion;
        if ((cls.GetDocumentVersion() >> 8) == (version >> 8)) {
            if (!document->SetFileName(fileName)) RaiseIfFileInUse(fileName);
            recentFiles_.Add(fileName);
            if (convert || info.Converted) document->SetModified(true);
        } else {
            document->SetModified(true);
        }
    } catch (...) {
        if (document) CloseDocument(document);
        currentDocument_ = nullptr;
        throw;
    }
    if (info.DescriptorDamaged) Warn(DamagedDescriptorMessage(fileName));
    if (!info.Report.Empty()) Warn(RestructureLossMessage(ExtractFileName(fileName), info.Report));
    return document;
}

void TDocsManagerBase::SaveDocument(TDocumentBase &document, const std::string &fileName)
{
    if (!CanSave()) return;
    CheckDocumentPath(fileName);
    if (document.FileName().empty() || NormalizePath(document.FileName()) != NormalizePath(fileName))
        RaiseIfFileInUse(fileName);
    const bool backup = BackupEnabled && FileExists(fileName);
    const std::string name = DisplayName(fileName);
    std::vector<std::string> steps;
    if (backup) steps.push_back("Creazione copia di backup documento " + name + "...");
    steps.push_back("Salvataggio documento " + name + "...");

    currentDocument_ = &document;
    std::vector<std::string> missing;
    RunWait(Attesa_Salvataggio_Doc, steps, [&](IWaitCallback &wait) {
        if (backup) {
            RunInWaitThread([&] { BackupManager.Backup(fileName); });
            wait.NextStep();
        }
        RunInWaitThread([&] { missing = document.SaveAs(fileName); });
    });
    recentFiles_.Add(fileName);
    if (!missing.empty()) Warn(MissingAttachmentsMessage(missing));
}

void TDocsManagerBase::RecoverDocument(std::string &fileName, const std::string &workFile)
{
    // A copy that a running program holds did not survive a crash: it is
    // still being edited.
    RaiseIfFileInUse(workFile);
    std::unique_ptr<TDocumentBase> recovered = DocumentClass().Create(this);
    recovered->OpenWorkDatabase(workFile);

    std::string base = ChangeFileExt(fileName, "");
    StripNumberSuffix(base);
    const std::string &ext = documentExtension_;
    fileName = ChangeFileExt(fileName, ext);
    for (int n = 1; fs::exists(fs::symlink_status(fileName)); ++n) {
        const std::string suffix = " [" + std::to_string(n) + "]";
        fileName = Utf8Left(base, 259 - Utf8Length(suffix) - Utf8Length(ext)) + suffix + ext;
    }
    try {
        SaveDocument(*recovered, fileName);
    } catch (...) {
        // The copy holds the only edits: it stays, with its register entry,
        // for another try.
        recovered->ReleaseWorkFile();
        currentDocument_ = nullptr;
        throw;
    }
    currentDocument_ = nullptr;
    recentFiles_.RemoveUnsaved(workFile);
    recovered.reset();
}

bool TDocsManagerBase::DeleteDocument(const std::string &fileName)
{
    CheckDocumentPath(fileName);
    if (IsFileInUse(fileName) || std::remove(fileName.c_str()) != 0)
        throw EWarning("Cancellazione del documento " + fileName + " non riuscita.");
    return true;
}

TDocumentBase *TDocsManagerBase::OpenOrRecoverDocument(const std::string &fileName)
{
    if (recentFiles_.HasUnsaved(fileName)) {
        const db::TConfirmAnswer answer = OnConfirmRecover ? OnConfirmRecover(RecoverQuestion(fileName)) : db::caYes;
        if (answer == db::caCancel) throw EAbort();
        const std::string workFile = recentFiles_.FindUnsaved(fileName);
        if (answer == db::caYes) {
            std::string recovered = fileName;
            RecoverDocument(recovered, workFile);
            return OpenRecoveredDocument(recovered);
        }
        recentFiles_.RemoveUnsaved(workFile);
    }
    return OpenDocument(fileName);
}

TDocumentBase *TDocsManagerBase::OpenRecoveredDocument(const std::string &fileName)
{
    TDocumentBase *document = OpenDocument(fileName);
    // The user has saved none of it yet: until they save or discard it, its
    // working copy stays in the register, recoverable after another crash.
    document->SetModified(true);
    return document;
}

void TDocsManagerBase::CloseDocument(TDocumentBase *&document)
{
    if (!document) return;
    recentFiles_.RemoveUnsaved(document->WorkFileName());
    auto it = std::find_if(documents_.begin(), documents_.end(),
                           [&](const std::unique_ptr<TDocumentBase> &d) { return d.get() == document; });
    Assert(it != documents_.end(), kUnitDocsManagerBase, "CloseDocument: not a document of this manager");
    if (currentDocument_ == document) currentDocument_ = nullptr;
    documents_.erase(it);
    document = nullptr;
}

uint16_t TDocsManagerBase::GetDocumentVersion() const { return DocumentClass().GetDocumentVersion(); }

void TDocsManagerBase::RestructureDocumentFile(const std::string &fileName)
{
    RaiseIfFileInUse(fileName);
    const TDocumentClass &cls = DocumentClass();
    db::TRestructureReport report;
    RunWait(Attesa_Ristrutturazione, {"Ristrutturazione in corso..."}, [&](IWaitCallback &) {
        RunInWaitThread([&] { report = cls.ConvertDocumentFile(fileName, fileName); });
    });
    if (!report.Empty()) Warn(RestructureLossMessage(ExtractFileName(fileName), report));
}

// --- archives

std::unique_ptr<TArchiveBase> &TDocsManagerBase::Slot(std::vector<std::unique_ptr<TArchiveBase>> &archives, int index)
{
    Assert(index >= 0 && index < GetArchiveCount(), kUnitDocsManagerBase, "archive index");
    if (archives.size() < size_t(GetArchiveCount())) archives.resize(size_t(GetArchiveCount()));
    return archives[size_t(index)];
}

TArchiveBase *TDocsManagerBase::GetBaseArchive(int index)
{
    std::unique_ptr<TArchiveBase> &slot = Slot(baseArchives_, index);
    if (!slot) {
        const TArchiveClass *cls = GetArchiveClass(index);
        Assert(cls != nullptr, kUnitDocsManagerBase, "GetBaseArchive: archive index");
        std::unique_ptr<TArchiveBase> archive = cls->Create(true);
        archive->Open(GetBaseArchiveFileName(index));
        slot = std::move(archive);
    }
    return slot.get();
}

TArchiveBase *TDocsManagerBase::GetUserArchive(int index)
{
    std::unique_ptr<TArchiveBase> &slot = Slot(userArchives_, index);
    if (!slot) {
        const TArchiveClass *cls = GetArchiveClass(index);
        Assert(cls != nullptr, kUnitDocsManagerBase, "GetUserArchive: archive index");
        Assert(!workArea_.empty(), kUnitDocsManagerBase, "GetUserArchive: no work area");
        std::unique_ptr<TArchiveBase> archive = cls->Create(false);
        archive->Open(GetArchiveFileName(index, workArea_));
        slot = std::move(archive);
    }
    return slot.get();
}

TArchiveBase *TDocsManagerBase::GetArchiveSoggetti()
{
    for (int i = 0; i < GetArchiveCount(); ++i)
        if (dynamic_cast<const TArchiveSoggettiClass *>(GetArchiveClass(i))) return GetUserArchive(i);
    return nullptr;
}

std::string TDocsManagerBase::GetArchiveBaseName(int index) const
{
    const TArchiveClass *cls = GetArchiveClass(index);
    Assert(cls != nullptr, kUnitDocsManagerBase, "GetArchiveBaseName: archive index");
    return ExtractFileName(cls->GetFileName());
}

std::string TDocsManagerBase::GetBaseArchiveFileName(int index) const
{
    return TPathUtils::ApplicationFolder() + "/" + GetArchiveBaseName(index);
}

void TDocsManagerBase::CloseBaseArchive(int index) { Slot(baseArchives_, index).reset(); }

void TDocsManagerBase::CloseUserArchive(int index) { Slot(userArchives_, index).reset(); }

void TDocsManagerBase::CloseBaseArchives()
{
    for (auto &a : baseArchives_) a.reset();
}

void TDocsManagerBase::CloseUserArchives()
{
    for (auto &a : userArchives_) a.reset();
}

// --- work area

void TDocsManagerBase::PrepareWorkArea(const std::string &folder)
{
    if (IsValidWorkArea(folder)) return;
    ForceWorkFolder(folder);
    TWaitDialog dialog;
    dialog.Caption = kWaitCaption;
    dialog.Messages = {"Preparazione dell'area di lavoro..."};
    dialog.OnExecute = [&](IWaitCallback &) {
        RunInWaitThread([&] {
            std::vector<std::string> created;
            try {
                for (int i = 0; i < GetArchiveCount(); ++i) {
                    if (!GetArchiveClass(i)) continue;
                    const std::string target = GetArchiveFileName(i, folder);
                    if (FileExists(target)) continue;
                    created.push_back(target);
                    CreateUserArchive(i, target);
                }
            } catch (...) {
                for (const std::string &f : created) std::remove(f.c_str());
                throw;
            }
        });
    };
    if (!dialog.Execute()) throw EAbort();
}

void TDocsManagerBase::CreateUserArchive(int index, const std::string &target) const
{
    const std::string base = GetBaseArchiveFileName(index);
    db::TAccessDB builder;
    builder.Password = DatabasePassword();
    builder.CreateFromTemplate(base, target);
    db::WriteDatabaseVersion(target, db::ReadDatabaseVersion(base, DatabasePassword()), DatabasePassword());
}

std::string DamagedArchiveName(const std::string &file, const std::string &stamp)
{
    const std::string ext = ExtractFileExt(file);
    const std::string base = file.substr(0, file.size() - ext.size()) + " danneggiato " + stamp;
    std::string name = base + ext;
    for (int n = 1; fs::exists(fs::symlink_status(name)); ++n) name = base + " [" + std::to_string(n) + "]" + ext;
    return name;
}

void TDocsManagerBase::SetWorkArea(const std::string &folder)
{
    if (!DirectoryExists(folder)) throw EWarning("Cartella " + folder + " inesistente.");
    // The same folder however it is written; Linux names keep their case.
    if (!workArea_.empty() && NormalizePath(folder) == NormalizePath(workArea_)) return;
    if (!IsValidWorkArea(folder))
        throw EWarning("Il percorso \"" + folder + "\" non risulta un'area di lavoro valida.");
    WorkAreaChanging(folder);
    CheckArchives(folder);
    workArea_ = ExcludeTrailingPathDelimiter(folder);
    BackupManager.SetFolder(workArea_);
    if (StoreWorkArea) WriteWorkArea(TPathUtils::MainProgramId(), TPathUtils::MainMajorVersion(), workArea_);
}

void TDocsManagerBase::CheckArchives(const std::string &folder)
{
    CloseUserArchives();
    Attesa_Ristrutturazione_Archivi.Messages.clear();
    struct Job {
        const TArchiveClass *cls;
        std::string file;
    };
    std::vector<Job> jobs;
    std::vector<std::string> steps;
    std::vector<std::string> warnings;
    for (int i = 0; i < GetArchiveCount(); ++i) {
        const TArchiveClass *cls = GetArchiveClass(i);
        if (!cls) continue;
        const std::string file = GetArchiveFileName(i, folder);
        // A file that is no database at all (emptied, cut to a byte) would be
        // taken for an empty archive and rebuilt over: it is kept aside,
        // under a dated name, and the user is told.
        if (!db::IsSqliteDatabaseFile(file) && !db::IsJetDatabaseFile(file)) {
            const std::string aside = DamagedArchiveName(file, NowStamp());
            std::error_code ec;
            fs::rename(file, aside, ec);
            if (ec)
                throw EInOutError("Impossibile mettere da parte l'archivio danneggiato \"" + file + "\": " +
                                      SystemErrorText(ec.value()),
                                  ec.value());
            CreateUserArchive(i, file);
            warnings.push_back("L'archivio \"" + cls->GetDisplayName() + "\" (\"" + file +
                               "\") era danneggiato e non conteneva dati leggibili: è stato conservato come \"" + aside +
                               "\" ed è stato creato un archivio nuovo, vuoto.");
        }
        // A Jet archive of the Windows generation is converted and then
        // always rebuilt on the program's structure.
        const bool converted = ConvertJetArchive(file);
        // Opening rolls back what a killed program left half written; only
        // an archive that is still unsound then is damaged, and the user is
        // told which and why.
        if (!converted) CheckArchiveIntegrity(*cls, file);
        const uint16_t user = db::ReadDatabaseVersion(file, DatabasePassword());
        const uint16_t base = db::ReadDatabaseVersion(GetBaseArchiveFileName(i), DatabasePassword());
        if (converted || user < base || (user == base && ArchiveSchemaChanged(folder, i))) {
            jobs.push_back({cls, file});
            steps.push_back("Ristrutturazione di \"" + cls->GetDisplayName() + "\"");
        }
    }
    if (steps.empty()) {
        for (const std::string &w : warnings) Warn(w);
        return;
    }
    RunWait(Attesa_Ristrutturazione_Archivi, steps, [&](IWaitCallback &wait) {
        for (const Job &job : jobs) {
            wait.SetProgressText("Manutenzione in corso di \"" + job.cls->GetDisplayName() + "\"");
            db::TRestructureReport report;
            RunInWaitThread([&] { report = job.cls->Restructure(job.file); });
            if (!report.Empty()) warnings.push_back(RestructureLossMessage(job.cls->GetDisplayName(), report));
            wait.NextStep();
        }
    });
    for (const std::string &w : warnings) Warn(w);
}

void TDocsManagerBase::CheckArchiveIntegrity(const TArchiveClass &cls, const std::string &file)
{
    std::string problem;
    try {
        db::SqliteDatabase database;
        database.Open(file, true, false);
        problem = database.QuickCheck();
    } catch (const std::exception &e) {
        problem = e.what();
    }
    if (!problem.empty())
        throw EWarning("L'archivio \"" + cls.GetDisplayName() + "\" (\"" + file +
                       "\") è danneggiato e non supera la verifica di integrità: " + problem + ".");
}

bool TDocsManagerBase::ArchiveSchemaChanged(const std::string &folder, int index)
{
    if (!IsPreReleaseBuild()) return false;
    if (checksums_.size() < size_t(GetArchiveCount())) checksums_.resize(size_t(GetArchiveCount()));
    TChecksums &sums = checksums_.at(size_t(index));
    if (!sums.Computed) {
        try {
            sums.Value = db::DatabaseSchemaCRC(GetBaseArchiveFileName(index), DatabasePassword());
        } catch (const std::exception &) {
            sums.Value = 0;
        }
        sums.Computed = true;
    }
    try {
        return db::DatabaseSchemaCRC(GetArchiveFileName(index, folder), DatabasePassword()) != sums.Value;
    } catch (const std::exception &) {
        return true;
    }
}

void TDocsManagerBase::OpenRecentFiles(const std::string &iniFileName, int maxCount)
{
    recentFiles_.Open(iniFileName);
    recentFiles_.SetMaxCount(maxCount);
}

} // namespace kelvo::framework
