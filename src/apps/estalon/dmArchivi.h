#pragma once
// The method tables of the cooling-load method, in the database "Data.mdb"
// of Estalon's data folder, and the result tree the results window shows.
//
// Every look-up is a single-row select with its key values bound: the first
// matching row's value columns, 0 for each when no row (or an empty value)
// matches. The statements are prepared once and executed again with new
// values.

#include "lib/util/Variant.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace kelvo::db {
class SqliteDatabase;
}
namespace kelvo::framework {
class TMemData;
}

namespace kelvo::estalon {

// The method tables, in the order of their table components.
enum class TTabella {
    AzimutAltezzaTAV18,
    CoeffAcc24oreTav8,
    CoeffAcc12oreTav11,
    CoeffAcc16oreTav10,
    CoeffAcc16oreTav9,
    CorrDTeTettoTav20,
    CorrEscTermAnnTav3,
    IrrMaxTav6,
    Tav13,
    Tav20A,
    Tav44,
    Tav65,
    CorrDTeTav19,
    Tav12,
    CoeffAcc24oreTav7,
};
constexpr size_t kNumTabelle = 15;

// A key column with its value: double, integer or text.
struct TChiave {
    std::string Colonna;
    Variant Valore;
};

// The look-up rule; the calculation reads the tables only through it.
class TTabelleMetodo {
public:
    virtual ~TTabelleMetodo() = default;
    virtual std::vector<double> Cerca(TTabella tabella, const std::vector<std::string> &colonne,
                                      const std::vector<TChiave> &chiavi) = 0;
    // One value column.
    double Valore(TTabella tabella, const std::string &colonna, const std::vector<TChiave> &chiavi)
    {
        return Cerca(tabella, std::vector<std::string>{colonna}, chiavi)[0];
    }
};

// The table name behind a component ("CoeffAcc12OreTav11" for CoeffAcc12oreTav11).
const char *NomeTabella(TTabella tabella);

// Estalon's data folder: ESTALON_DATA_DIR when set, else the folder
// "Estalon" of the maker's common-files folder. No trailing '/'.
std::string CartellaDatiEstalon();
// Where a Jet "Data.mdb" is converted to: the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache) joined with "Tessaril/Estalon".
std::string CartellaCacheEstalon();

class TArchivi : public TTabelleMetodo {
public:
    TArchivi();
    ~TArchivi() override;

    void SetTableNames();
    // Closes what is open and opens the database at path, read only. A Jet
    // file is converted once into a working copy in the cache folder, again
    // when the file changes. A failure raises EDatabaseError.
    void OpenMethodDatabase(const std::string &path);
    void Close();
    bool IsOpen() const;
    // The SQLite file actually read (the working copy for a Jet file).
    std::string DatabaseFile() const;

    // What the open database lacks for the calculation, as one message
    // naming the file: tables that are not there, columns the look-ups read,
    // and tables without every combination of the key values the method
    // steps through. Empty when nothing is missing.
    std::string ControllaTabelle(const std::string &nomeFile);

    // Opens the database and checks it before the first look-up. False,
    // after one error box naming the file and what is missing (or why it
    // cannot be read), when the calculation cannot use it.
    bool ApriEControlla(const std::string &path);

    std::vector<double> Cerca(TTabella tabella, const std::vector<std::string> &colonne,
                              const std::vector<TChiave> &chiavi) override;

    // The result tree: ID, IDPARENT, DESCRIZIONE, INDICEALL, INDICEAMB,
    // NUMPIANI, NUMAMBIENTI.
    framework::TMemData &TavDatiFinali() { return *tavDatiFinali_; }

private:
    sqlite3_stmt *Statement(const std::string &sql);
    void FinalizeStatements();

    std::unique_ptr<db::SqliteDatabase> connection_;
    std::unique_ptr<framework::TMemData> tavDatiFinali_;
    std::array<std::string, kNumTabelle> tableNames_;
    std::map<std::string, sqlite3_stmt *> statements_;
};

// The one data module of the program.
TArchivi &Archivi();

} // namespace kelvo::estalon
