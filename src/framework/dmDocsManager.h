#pragma once
// Kelvo's document manager: the three archives of every work area (program
// archive, climatic data, persons), the program's document class and three
// more archives of the program folder.
//
// The document class and the program-folder archives belong to parts of the
// program built on top of the framework; they register their class objects
// at start-up, as the document filters do.

#include "framework/dmArchiveDatiClimatici.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManagerBase.h"

#include <array>

namespace kelvo::framework {

// The program's document class (nullptr clears it).
void RegisterProgramDocumentClass(const TDocumentClass *documentClass);
const TDocumentClass *ProgramDocumentClass();

// The archives of the program folder that other parts of the program define.
enum class TProgramFolderArchive {
    Data,               // "Data.mdb", "Archivio dati Kelvo"
    EmiliaRomagna,      // "DataER.mdb"
    EmiliaRomagna2015,  // "DataER_2015.mdb"
};
void RegisterProgramFolderArchive(TProgramFolderArchive which, const TArchiveClass *archiveClass);

class TDocsManager : public TDocsManagerBase {
public:
    explicit TDocsManager(const std::string &documentExtension = ".kvdoc3");

    // 3: 0 the program archive, 1 the climatic data, 2 the persons.
    int GetArchiveCount() const override { return 3; }
    const TArchiveClass *GetArchiveClass(int index) const override;
    // The registered program document class.
    const TDocumentClass *GetDocumentClass() const override { return ProgramDocumentClass(); }

    // Created as base archives and opened from the program folder on first
    // use; nullptr when its class is not registered or its file is not in
    // the program folder.
    TArchiveBase *GetArchiveData();
    TArchiveBase *GetArchiveEmiliaRomagna();
    TArchiveBase *GetArchiveEmiliaRomagna2015();

    TArchiveKelvo *GetBaseArchiveKelvo();
    TArchiveDatiClimatici *GetBaseArchiveDatiClimatici();
    TArchiveKelvo *GetUserArchiveKelvo();
    TArchiveDatiClimatici *GetUserArchiveDatiClimatici();
    TArchiveSoggetti *GetUserArchiveSoggetti();

private:
    // The program archive's class as this manager creates it: a user archive
    // lists the base archive's hatch patterns before its own.
    class TKelvoArchiveClass : public TArchiveKelvoClass {
    public:
        explicit TKelvoArchiveClass(TDocsManager &manager) : manager_(manager) {}
        std::unique_ptr<TArchiveBase> Create(bool isBase) const override;

    private:
        TDocsManager &manager_;
    };

    TArchiveBase *ProgramFolderArchive(TProgramFolderArchive which);
    TKelvoArchiveClass kelvoArchiveClass_ {*this};
    std::array<std::unique_ptr<TArchiveBase>, 3> programArchives_;
};

} // namespace kelvo::framework
