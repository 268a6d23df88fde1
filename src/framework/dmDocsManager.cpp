#include "framework/dmDocsManager.h"

#include "engine/core/Clima.h"
#include "framework/PathUtils.h"
#include "framework/dmRetini.h"
#include "lib/util/Exceptions.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace kelvo::framework {

namespace {

std::atomic<const TDocumentClass *> programDocumentClass{nullptr};

std::mutex archivesMutex;
std::array<const TArchiveClass *, 3> programFolderArchives{};

} // namespace

void RegisterProgramDocumentClass(const TDocumentClass *documentClass) { programDocumentClass = documentClass; }

const TDocumentClass *ProgramDocumentClass() { return programDocumentClass; }

void RegisterProgramFolderArchive(TProgramFolderArchive which, const TArchiveClass *archiveClass)
{
    std::lock_guard<std::mutex> lock(archivesMutex);
    programFolderArchives.at(size_t(which)) = archiveClass;
}

TDocsManager::TDocsManager(const std::string &documentExtension) : TDocsManagerBase(documentExtension) {}

const TArchiveClass *TDocsManager::GetArchiveClass(int index) const
{
    switch (index) {
    case 0: return &kelvoArchiveClass_;
    case 1: return &TArchiveDatiClimatici::ClassRef();
    case 2: return &TArchiveSoggetti::ClassRef();
    default: return nullptr;
    }
}

std::unique_ptr<TArchiveBase> TDocsManager::TKelvoArchiveClass::Create(bool isBase) const
{
    std::unique_ptr<TArchiveBase> archive = TArchiveKelvoClass::Create(isBase);
    // Before the archive opens: opening loads its pattern list.
    if (!isBase)
        UseProgramArchiveHatches(*static_cast<TArchiveKelvo &>(*archive).Retini, manager_);
    return archive;
}

TArchiveBase *TDocsManager::ProgramFolderArchive(TProgramFolderArchive which)
{
    std::unique_ptr<TArchiveBase> &slot = programArchives_.at(size_t(which));
    if (!slot) {
        const TArchiveClass *cls;
        {
            std::lock_guard<std::mutex> lock(archivesMutex);
            cls = programFolderArchives.at(size_t(which));
        }
        // The technical archives ship apart from the program: without one,
        // the callers go without what they would read from it.
        if (cls == nullptr) return nullptr;
        // They live in the data folder with the engine's other data files
        // (KELVO_DATA_DIR); one the data folder lacks is read from the
        // program folder, where the program ships its own copy.
        std::error_code error;
        std::string fileName;
        for (const std::string &folder : {engine::GetDataFolder(), TPathUtils::ApplicationFolder()}) {
            if (folder.empty()) continue;
            fileName = folder + "/" + cls->GetFileName();
            if (std::filesystem::is_regular_file(fileName, error)) break;
            fileName.clear();
        }
        if (fileName.empty()) return nullptr;
        std::unique_ptr<TArchiveBase> archive = cls->Create(true);
        archive->Open(fileName);
        slot = std::move(archive);
    }
    return slot.get();
}

TArchiveBase *TDocsManager::GetArchiveData() { return ProgramFolderArchive(TProgramFolderArchive::Data); }

TArchiveBase *TDocsManager::GetArchiveEmiliaRomagna()
{
    return ProgramFolderArchive(TProgramFolderArchive::EmiliaRomagna);
}

TArchiveBase *TDocsManager::GetArchiveEmiliaRomagna2015()
{
    return ProgramFolderArchive(TProgramFolderArchive::EmiliaRomagna2015);
}

TArchiveKelvo *TDocsManager::GetBaseArchiveKelvo() { return static_cast<TArchiveKelvo *>(GetBaseArchive(0)); }

TArchiveDatiClimatici *TDocsManager::GetBaseArchiveDatiClimatici()
{
    return static_cast<TArchiveDatiClimatici *>(GetBaseArchive(1));
}

TArchiveKelvo *TDocsManager::GetUserArchiveKelvo() { return static_cast<TArchiveKelvo *>(GetUserArchive(0)); }

TArchiveDatiClimatici *TDocsManager::GetUserArchiveDatiClimatici()
{
    return static_cast<TArchiveDatiClimatici *>(GetUserArchive(1));
}

TArchiveSoggetti *TDocsManager::GetUserArchiveSoggetti() { return static_cast<TArchiveSoggetti *>(GetUserArchive(2)); }

} // namespace kelvo::framework
