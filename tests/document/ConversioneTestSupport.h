/*
 * Builds a fresh SQLite file that stands for an old document and lets a test fill it one row at a
 * time. The constructor creates the tables and the rows a document starts with. The helpers then
 * layer on each other: Object adds a Tree row through Node plus a row in the object's own table,
 * Set and General change existing rows, and UnitWithZone combines them into a small building. The
 * database stays open for the helper's whole life, and the caller finds the file through Path.
 */
#pragma once
// A previous-generation document in its old layout, as an SQLite staging
// database (no Linux tool writes Jet files): the tables and columns the
// converter reads, and small helpers to fill them.

#include "framework/DocsTestSupport.h"

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Variant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kelvo::document::testing {

// SQLite gives an automatic number only to an INTEGER PRIMARY KEY. These keys are declared LONG,
// so an insert has to supply its own ID; one left out would be stored as NULL. The brackets around
// Zone are quoting and not part of the name.
inline const char *kOldLayout = R"SQL(
CREATE TABLE _Versione (MajorVersion LONG, MinorVersion LONG);
CREATE TABLE Tree (ID LONG PRIMARY KEY, Parent LONG, Tipo LONG, Posizione LONG, Nome TEXT(255));
CREATE TABLE DatiGenerali (ID LONG PRIMARY KEY, MetodoCalcolo LONG, TipoIntervento LONG,
  TipoInterventoImpianto LONG, CalcoloPontiTermici BOOLEAN, TipoEdificio BOOLEAN, Classificazione LONG,
  EnergiaElettricaProdotta LONG, DataApplicazione DATETIME, Ubicazione TEXT(255), CAD BOOLEAN,
  PresGen DOUBLE, PresFeb DOUBLE, PresMar DOUBLE, PresApr DOUBLE, PresMag DOUBLE, PresGiu DOUBLE,
  PresLug DOUBLE, PresAgo DOUBLE, PresSet DOUBLE, PresOtt DOUBLE, PresNov DOUBLE, PresDic DOUBLE);
CREATE TABLE Materiali (ID LONG PRIMARY KEY, Descrizione TEXT(255), Tipologia LONG, Lambda DOUBLE, Densita DOUBLE);
CREATE TABLE Strutture (ID LONG PRIMARY KEY, Descrizione TEXT(255), Tipo LONG, U DOUBLE, Fittizia BOOLEAN);
CREATE TABLE Strutture_Strati (ID LONG PRIMARY KEY, ID_Struttura LONG, ID_Materiale LONG, Posizione LONG,
  Spessore DOUBLE);
CREATE TABLE PontiTermici (ID LONG PRIMARY KEY, Descrizione TEXT(255), Psi DOUBLE);
CREATE TABLE Finestre (ID LONG PRIMARY KEY, Descrizione TEXT(255), Tipo LONG, ID_Vetrata LONG, ID_Vetrata1 LONG,
  ID_StrutturaSottofinestra LONG, ID_Ponte LONG);
CREATE TABLE Distribuzione (ID LONG PRIMARY KEY, Descrizione TEXT(255), Tipo LONG, U DOUBLE, Interna BOOLEAN);
CREATE TABLE GeneratoriFV (ID LONG PRIMARY KEY, Descrizione TEXT(255), Potenza DOUBLE);
CREATE TABLE [Zone] (ID LONG PRIMARY KEY, Descrizione TEXT(255), ParentID LONG, ID_FV LONG, Classificazione LONG,
  ID_Centrale LONG, ID_Centrale_ACS LONG, ID_Centrale_Raff LONG, Pew DOUBLE, Tfraff DOUBLE, FluidoRaff LONG);
CREATE TABLE Zone_Sistemi (ID LONG PRIMARY KEY, ParentID LONG, PCened DOUBLE, PCalcolata BOOLEAN,
  TerminaliIndex LONG, RegolazioneCaratteristiche LONG, Tf DOUBLE, Tr DOUBLE, TipoFluido LONG);
CREATE TABLE Subalterni_DatiCatastali (ID LONG PRIMARY KEY, ParentID LONG, Foglio TEXT(50), Mappale TEXT(50));
CREATE TABLE Stanze (ID LONG PRIMARY KEY, ParentID LONG, Descrizione TEXT(255), Colore LONG);
CREATE TABLE Stanze_Strutture (ID LONG PRIMARY KEY, ParentID LONG, Descrizione TEXT(255), Colore LONG,
  RoomID LONG, StructID LONG);
CREATE TABLE Stanze_Strutture_Serramenti (ID LONG PRIMARY KEY, ParentID LONG, Descrizione TEXT(255), Colore LONG,
  StructID LONG);
CREATE TABLE Stanze_Strutture_PontiTermici (ID LONG PRIMARY KEY, ParentID LONG, Descrizione TEXT(255),
  PonteID LONG);
CREATE TABLE CentraliTermiche (ID LONG PRIMARY KEY, Descrizione TEXT(255), ID_FV LONG, Acc_Risc_Tipo LONG,
  Acc_Risc_Presente BOOLEAN, Acc_Risc_V DOUBLE, Acc_Risc_IDZona LONG, Acc_ACS_Presente BOOLEAN, Acc_ACS_V DOUBLE,
  Acc_ACS_IDZona LONG, Acc_Raff_Presente BOOLEAN, Acc_Raff_V DOUBLE, Acc_Raff_IDZona LONG, Tf DOUBLE, Tr DOUBLE,
  TfRaff DOUBLE, TrRaff DOUBLE, TipoFluido LONG, FluidoRaff LONG, Pd DOUBLE, PdRaff DOUBLE);
CREATE TABLE Generatori (ID LONG PRIMARY KEY, Descrizione TEXT(255), Tipo LONG, Combustibile LONG, Fluido TEXT(50),
  Potenza DOUBLE, TipoSistema LONG, pdcZonaPrelievoAria LONG, pdcDati MEMO, pdcDatiPLR MEMO);
CREATE TABLE Distribuzione_Tubazioni (ID LONG PRIMARY KEY, ParentID LONG, Servizio LONG, TuboID LONG, ID_Zona LONG,
  l DOUBLE);
CREATE TABLE Disegno_DatiGenerali (ID LONG PRIMARY KEY, Data BLOB);
)SQL";

// Old tree kinds the fixtures use.
namespace old {
// These values go into Tree.Tipo, except kEdificio: UnitWithZone uses it as the row ID of the
// building, and gives that node kind 1.
inline constexpr int kParete = 9, kVetrata = 15, kFinestra = 19, kPonte = 21, kZoneEscluse = 22, kStanza = 24,
                     kStanzaStruttura = 25, kPonteStanza = 30, kZona = 35, kSubalterno = 50, kEdificio = 3;
}

// Owns the connection but not the file: the destructor closes the database and leaves the file on
// disk.
class TOldDocument {
public:
    // An old document of version major.minor with its general-data row;
    // withVersion false leaves the version table out.
    TOldDocument(const std::string &path, int major = 8, int minor = 15, bool withVersion = true) : path_(path)
    {
        // A file left by an earlier run would make the CREATE TABLE statements fail, because none
        // of them says IF NOT EXISTS.
        std::filesystem::remove(path);
        db_.Open(path, false, true);
        db_.ExecuteNative(kOldLayout);
        // The layout creates the version table in both cases, so a document without one is made by
        // dropping it again.
        if (withVersion) Exec("INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (?, ?)", {major, minor});
        else db_.ExecuteNative("DROP TABLE _Versione");
        // General updates this row and inserts nothing, so it needs the row to exist. Columns not
        // named here stay NULL until a test sets them.
        Exec("INSERT INTO DatiGenerali (ID, MetodoCalcolo, TipoIntervento, CAD) VALUES (1, 0, 0, 0)");
    }
    ~TOldDocument() { db_.Close(); }
    const std::string &Path() const { return path_; }

    void Exec(const std::string &sql, const std::vector<Variant> &params = {}) { db_.Execute(sql, params); }
    // The column name is pasted into the SQL text and only the value is bound, so column must be a
    // plain identifier. There is no WHERE because the table holds a single row.
    void General(const std::string &column, const Variant &value)
    {
        Exec("UPDATE DatiGenerali SET " + column + " = ?", {value});
    }
    void Node(int id, int parent, int kind, int position, const std::string &name)
    {
        // Parent 0 means a root and is stored as NULL, not as 0.
        Exec("INSERT INTO Tree (ID, Parent, Tipo, Posizione, Nome) VALUES (?, ?, ?, ?, ?)",
             {id, parent == 0 ? Variant::Null() : Variant(parent), kind, position, name});
    }
    // A tree node and its object row (ID, Descrizione) in table.
    void Object(const std::string &table, int id, int parent, int kind, int position, const std::string &name)
    {
        // Both rows share the same ID, which is how an object is matched to its tree node. The
        // table must have a Descrizione column, so Zone_Sistemi, for one, cannot be filled this
        // way.
        Node(id, parent, kind, position, name);
        Exec("INSERT INTO [" + table + "] (ID, Descrizione) VALUES (?, ?)", {id, name});
    }
    void Set(const std::string &table, int id, const std::string &column, const Variant &value)
    {
        // An ID that is not in the table updates no row.
        Exec("UPDATE [" + table + "] SET " + column + " = ? WHERE ID = ?", {value, id});
    }
    // The old building: dwelling unit 10 under building 3 with thermal zone 11.
    void UnitWithZone(int unit = 10, int zone = 11, int position = 1)
    {
        // The building is added only with unit 10, so a second unit needs other IDs after a
        // default call: UnitWithZone(20, 21, 2) adds "Appartamento 2" and "Zona 2" under the same
        // building 3. Repeating unit 10 would insert ID 3 twice and break the primary key.
        if (unit == 10) Node(old::kEdificio, 0, 1, 1, "Edificio");
        Node(unit, old::kEdificio, old::kSubalterno, position, "Appartamento " + std::to_string(position));
        Object("Zone", zone, unit, old::kZona, 1, "Zona " + std::to_string(position));
        // The zone is tied to its unit twice, by Tree.Parent and by this column; Object fills only
        // the first.
        Set("Zone", zone, "ParentID", unit);
    }

private:
    std::string path_;
    db::SqliteDatabase db_;
};

} // namespace kelvo::document::testing
