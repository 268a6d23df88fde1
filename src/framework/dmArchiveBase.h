#pragma once
// The archive base: the data module over one archive database. Every archive
// exists twice: the base archive in the program folder, which the program
// ships, and the user archive of the same file name in the work area.
//
// As with documents, the class operations (file name, display name, the
// restructure of a file and its data migration) live on the class object,
// TArchiveClass; an archive answers its class object from GetClass.

#include "lib/db/AccessDB.h"
#include "lib/db/QXDatasets.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {

class TArchiveBase;

class TArchiveClass {
public:
    virtual ~TArchiveClass() = default;

    // The virtual constructor: an archive of this class, base or user.
    virtual std::unique_ptr<TArchiveBase> Create(bool isBase) const = 0;
    // The archive's file name without folder ("Soggetti.mdb").
    virtual std::string GetFileName() const = 0;
    virtual std::string GetDisplayName() const = 0;
    // The data-migration callback of a restructure (old database read-only,
    // new one for writing). Empty here.
    virtual void UpgradeData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase) const;
    // Rebuilds fileName on the structure of the program folder's file of the
    // same name, with its data, then writes that file's version into it.
    // When anything could not be carried over the file as it was is kept
    // beside it and the report lists the losses and names the copy.
    virtual db::TRestructureReport Restructure(const std::string &fileName) const;
};

class TArchiveBase {
public:
    explicit TArchiveBase(bool isBase);
    virtual ~TArchiveBase();
    TArchiveBase(const TArchiveBase &) = delete;
    TArchiveBase &operator=(const TArchiveBase &) = delete;

    virtual const TArchiveClass &GetClass() const = 0;

    db::TQXConnection Connection;

    // Closes, then opens the file and every dataset bound to the connection,
    // in the connection's order (each opening runs the dataset's rules: a
    // tree table without rows gets its root record). A Jet file of the
    // Windows generation is first converted in place, the original kept
    // beside it.
    virtual void Open(const std::string &fileName);
    virtual void Close();

    const std::string &FileName() const { return fileName_; }
    bool IsBase() const { return isBase_; }

protected:
    // Makes dataSet a tree table whose root record is named rootName: when it
    // opens without rows, the root (Tipo 1, Posizione 1) is appended.
    void SetTreeRoot(db::TDataSet &dataSet, const std::string &rootName);

private:
    std::string fileName_;
    bool isBase_;
};

// Converts a Jet archive file into SQLite in place, keeping the Jet file
// beside it (KeepPreviousFile); answers whether the file was a Jet file.
bool ConvertJetArchive(const std::string &fileName);

} // namespace kelvo::framework
