#include "GenUtilsDB.h"

#include "SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <cstdio>
#include <filesystem>

namespace kelvo::db {

namespace fs = std::filesystem;

std::string JetConnectionString(const std::string &fileName, const std::string &password)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + fileName +
           ";Persist Security Info=False;JET OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=0;"
           "Jet OLEDB:Database Password=" + password;
}

std::string JetCompactConnectionString(const std::string &fileName, const std::string &password)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + fileName +
           ";JET OLEDB:Engine Type=5;Jet OLEDB:Database Password=" + password;
}

std::string ConnectionStringDataSource(const std::string &cs)
{
    const std::string key = "Data Source=";
    size_t p = cs.find(key);
    if (p == std::string::npos) return "";
    p += key.size();
    size_t e = cs.find(';', p);
    std::string v = cs.substr(p, e == std::string::npos ? std::string::npos : e - p);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

std::vector<Variant> ParamValues(const Variant &values)
{
    if (values.IsEmpty()) return {};
    if (values.IsArray()) {
        std::vector<Variant> out;
        for (int i = 0; i <= values.ArrayHighBound(); ++i) out.push_back(values[i]);
        return out;
    }
    return {values};
}

static EWarning Damaged(const std::string &fileName)
{
    return EWarning("L'archivio \"" + ExtractFileName(fileName) + "\" è danneggiato, pertanto non può essere aperto");
}

uint16_t ReadDatabaseVersion(const std::string &fileName, const std::string &password)
{
    (void)password;  // SQLite files carry no password
    try {
        if (!FileExists(fileName)) throw Damaged(fileName);
        SqliteDatabase db;
        db.Open(fileName, true, false);
        if (!db.TableExists("_Versione")) return 0;
        ResultSet rs = db.Query("SELECT MajorVersion, MinorVersion FROM _Versione");
        // An empty table reads as Null values, that is version 0, as a row
        // of Nulls does: only a missing column makes the file unreadable.
        if (rs.rows.empty()) return 0;
        int major = rs.rows[0][0].AsInteger(), minor = rs.rows[0][1].AsInteger();
        return uint16_t(((major << 8) | minor) & 0xFFFF);
    } catch (const EWarning &) {
        throw;
    } catch (const Exception &) {
        throw Damaged(fileName);
    }
}

void WriteDatabaseVersion(const std::string &fileName, uint16_t version, const std::string &password)
{
    (void)password;
    try {
        if (!FileExists(fileName)) throw Damaged(fileName);
        SqliteDatabase db;
        db.Open(fileName, false, false);
        int major = version >> 8, minor = version & 0xFF;
        db.BeginTrans();
        if (db.Execute("UPDATE _Versione SET MajorVersion = ?, MinorVersion = ?", {major, minor}) == 0)
            db.Execute("INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (?, ?)", {major, minor});
        db.CommitTrans();
    } catch (const EWarning &) {
        throw;
    } catch (const Exception &) {
        throw Damaged(fileName);
    }
}

std::string CompactJetDatabase(const std::string &fileName, const std::string &password, bool useTempCopy)
{
    (void)password;
    std::string result = NewTempFileName();
    std::string copy;
    try {
        std::string source = fileName;
        if (useTempCopy) {
            copy = NewTempFileName();
            std::error_code ec;
            fs::copy_file(fileName, copy, fs::copy_options::overwrite_existing, ec);
            if (ec) throw EInOutError(ec.message() + ": " + fileName, ec.value());
            source = copy;
        }
        std::remove(result.c_str());
        SqliteDatabase db;
        db.Open(source, true, false);
        db.Execute("VACUUM INTO ?", {result});
        db.Close();
        if (!copy.empty()) std::remove(copy.c_str());
        return result;
    } catch (...) {
        std::remove(result.c_str());
        if (!copy.empty()) std::remove(copy.c_str());
        throw;
    }
}

int32_t VarToIntDef(const Variant &value, int32_t def) { return value.IsNull() ? def : value.AsInteger(); }
int32_t VarToIntZero(const Variant &value) { return value.IsNull() ? 0 : value.AsInteger(); }
double VarToFloatZero(const Variant &value) { return value.IsNull() ? 0.0 : value.AsFloat(); }
Variant IntToVariantNull(int32_t number) { return number == 0 ? Variant::Null() : Variant(number); }
Variant FloatToVariantNull(double number) { return number == 0.0 ? Variant::Null() : Variant(number); }

std::vector<std::string> SplitFieldNames(const std::string &names)
{
    std::vector<std::string> out;
    if (Trim(names).empty()) return out;
    for (const std::string &n : SplitString(names, ';')) out.push_back(Trim(n));
    return out;
}

void ShiftTreePositions(SqliteDatabase &db, const std::string &table, const Variant &parentID, int position, int count)
{
    if (count < 1) return;
    // Null parents compare with IS, so top-level rows shift as well. First the
    // rows move out of the way to negative positions, then back count above
    // where they were: no two rows share a position at any moment.
    std::string quoted = "[" + ReplaceAll(table, "]", "]]") + "]";
    std::string where = parentID.IsNull() ? "(ParentID IS NULL) AND (Posizione >= ?)" : "(ParentID = ?) AND (Posizione >= ?)";
    std::vector<Variant> params = parentID.IsNull() ? std::vector<Variant>{position} : std::vector<Variant>{parentID, position};
    std::vector<Variant> away = params;
    away.insert(away.begin(), Variant(count));
    db.Execute("UPDATE " + quoted + " SET Posizione = -(Posizione + ?) WHERE " + where, away);
    std::string back = parentID.IsNull() ? "(ParentID IS NULL) AND (Posizione <= ?)" : "(ParentID = ?) AND (Posizione <= ?)";
    std::vector<Variant> backParams = parentID.IsNull() ? std::vector<Variant>{-(position + count)}
                                                        : std::vector<Variant>{parentID, -(position + count)};
    db.Execute("UPDATE " + quoted + " SET Posizione = -Posizione WHERE " + back, backParams);
}

} // namespace kelvo::db
