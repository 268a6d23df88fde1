#include "audit/FattureDB.h"

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Variant.h"

#include <algorithm>
#include <cctype>

namespace kelvo::audit {

using db::SqliteDatabase;

namespace {

const char *Tabella(bool Elettrico) { return Elettrico ? "Subalterni_Elettrico" : "Subalterni_Fatture"; }

std::optional<double> Numero(const Variant &v)
{
    if (v.IsNullOrEmpty()) return std::nullopt;
    return v.AsFloat();
}

Variant Valore(const std::optional<double> &v) { return v ? Variant(*v) : Variant::Null(); }
Variant Data(const std::optional<double> &v) { return v ? Variant::FromDateTime(*v) : Variant::Null(); }

Variant Primo(SqliteDatabase &Db, const std::string &Sql, const std::vector<Variant> &Params)
{
    db::ResultSet r = Db.Query(Sql, Params);
    if (r.rows.empty() || r.rows.front().empty()) return Variant::Null();
    return r.rows.front().front();
}

// Runs Azione inside a transaction of its own, rolled back on failure.
template <class F>
void InTransazione(SqliteDatabase &Db, F &&Azione)
{
    Db.BeginTrans();
    try {
        Azione();
    } catch (...) {
        Db.RollbackTrans();
        throw;
    }
    Db.CommitTrans();
}

class TArchivioDocumento : public IArchivioFatture {
public:
    TArchivioDocumento(SqliteDatabase &Db, bool Elettrico) : db_(Db), elettrico_(Elettrico) {}

    std::vector<int32_t> IDSubalterno(int32_t Sub) override
    {
        std::vector<int32_t> out;
        db::ResultSet r = db_.Query(std::string("SELECT ID FROM ") + Tabella(elettrico_) + " WHERE IDSubalterno = ?",
                                    {Variant(int(Sub))});
        for (const auto &row : r.rows) out.push_back(row.front().AsInteger());
        return out;
    }
    bool Aggiorna(int32_t ID, const TRigaFattura &R) override
    {
        const std::string set = std::string("UPDATE ") + Tabella(elettrico_) +
                                " SET DataInizio = ?, DataFine = ?, Costo = ?, Consumo = ?, Prezzo = ?";
        const std::string where = " WHERE ID = ? AND IDSubalterno = ?";
        if (elettrico_)
            return db_.Execute(set + where, {Data(R.DataInizio), Data(R.DataFine), Valore(R.Costo), Valore(R.Consumo),
                                             Valore(R.Prezzo), Variant(int(ID)), Variant(int(sub_))}) > 0;
        return db_.Execute(set + ", Combustibile = ?" + where,
                           {Data(R.DataInizio), Data(R.DataFine), Valore(R.Costo), Valore(R.Consumo), Valore(R.Prezzo),
                            Variant(int(R.Combustibile)), Variant(int(ID)), Variant(int(sub_))}) > 0;
    }
    int32_t Aggiungi(int32_t Sub, const TRigaFattura &R) override
    {
        const std::string insert = std::string("INSERT INTO ") + Tabella(elettrico_) +
                                   " (IDSubalterno, DataInizio, DataFine, Costo, Consumo, Prezzo";
        if (elettrico_)
            db_.Execute(insert + ") VALUES (?, ?, ?, ?, ?, ?)",
                        {Variant(int(Sub)), Data(R.DataInizio), Data(R.DataFine), Valore(R.Costo), Valore(R.Consumo),
                         Valore(R.Prezzo)});
        else
            db_.Execute(insert + ", Combustibile) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {Variant(int(Sub)), Data(R.DataInizio), Data(R.DataFine), Valore(R.Costo), Valore(R.Consumo),
                         Valore(R.Prezzo), Variant(int(R.Combustibile))});
        return int32_t(db_.LastInsertRowId());
    }
    void Elimina(int32_t ID) override
    {
        db_.Execute(std::string("DELETE FROM ") + Tabella(elettrico_) + " WHERE ID = ?", {Variant(int(ID))});
    }
    int32_t sub_ = 0;

private:
    SqliteDatabase &db_;
    bool elettrico_;
};

bool Uguale(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HaColonna(SqliteDatabase &Db, const std::string &Tab, const std::string &Col)
{
    for (const db::TableColumn &c : Db.TableColumns(Tab))
        if (Uguale(c.name, Col)) return true;
    return false;
}

int32_t Importa(SqliteDatabase &Archivio, const std::string &TabA, int32_t ID, SqliteDatabase &Documento,
                const std::string &TabD, int Profondita)
{
    // A cycle of parents in the archive would never end.
    if (Profondita > 64) throw EWarning("Impossibile importare il combustibile: struttura dell'archivio non valida.");
    db::ResultSet rec = Archivio.Query("SELECT * FROM " + TabA + " WHERE ID = ?", {Variant(int(ID))});
    if (rec.rows.empty())
        throw EWarning("Impossibile importare il combustibile: il record dell'archivio non esiste più.");
    const std::vector<Variant> &row = rec.rows.front();
    auto campo = [&](const std::string &Nome) {
        for (size_t i = 0; i < rec.columns.size(); ++i)
            if (Uguale(rec.columns[i].name, Nome)) return row[i];
        return Variant::Null();
    };
    const Variant nome = campo("Nome"), tipo = campo("Tipo");
    const Variant esistente =
        Primo(Documento, "SELECT ID FROM " + TabD + " WHERE Nome = ? AND Tipo = ?", {nome, tipo});
    if (!esistente.IsNullOrEmpty()) return esistente.AsInteger();

    Variant parent = Variant::Null();
    const bool conParent = HaColonna(Documento, TabD, "ParentID");
    if (conParent) {
        // A fuel (Tipo 2) hangs under the document's root, and the archive's
        // own root stands for it.
        const int t = tipo.IsNullOrEmpty() ? 0 : tipo.AsInteger();
        if (t == 1 || t == 2) {
            parent = Primo(Documento, "SELECT ID FROM " + TabD + " WHERE Tipo = 1", {});
            if (parent.IsNullOrEmpty())
                throw EWarning("Impossibile importare il combustibile: manca la radice dell'elenco dei combustibili del documento.");
            if (t == 1) return parent.AsInteger();
        } else {
            const Variant padreArchivio = campo("ParentID");
            if (padreArchivio.IsNullOrEmpty() ||
                Primo(Archivio, "SELECT ID FROM " + TabA + " WHERE ID = ?", {padreArchivio}).IsNullOrEmpty())
                throw EWarning("Impossibile importare il combustibile: il gruppo che lo contiene non esiste nell'archivio.");
            parent = Variant(int(Importa(Archivio, TabA, padreArchivio.AsInteger(), Documento, TabD, Profondita + 1)));
        }
    }

    // Every column the two tables share, except the keys.
    std::vector<std::string> nomi;
    std::vector<Variant> valori;
    for (const db::TableColumn &c : Documento.TableColumns(TabD)) {
        if (Uguale(c.name, "ID") || Uguale(c.name, "ParentID")) continue;
        for (size_t i = 0; i < rec.columns.size(); ++i)
            if (Uguale(rec.columns[i].name, c.name)) {
                nomi.push_back(c.name);
                valori.push_back(row[i]);
                break;
            }
    }
    if (conParent) {
        nomi.push_back("ParentID");
        valori.push_back(parent);
    }
    std::string sql = "INSERT INTO " + TabD + " (", segnaposti;
    for (size_t i = 0; i < nomi.size(); ++i) {
        sql += (i ? ", [" : "[") + nomi[i] + "]";
        segnaposti += i ? ", ?" : "?";
    }
    Documento.Execute(sql + ") VALUES (" + segnaposti + ")", valori);
    return int32_t(Documento.LastInsertRowId());
}

} // namespace

std::vector<TRigaFattura> LeggiFatture(SqliteDatabase &Documento, bool Elettrico, int32_t IDSubalterno)
{
    std::vector<TRigaFattura> out;
    db::ResultSet r = Documento.Query(
        std::string("SELECT ID, DataInizio, DataFine, Costo, Consumo, Prezzo") + (Elettrico ? "" : ", Combustibile") +
            " FROM " + Tabella(Elettrico) + " WHERE IDSubalterno = ? ORDER BY ID",
        {Variant(int(IDSubalterno))});
    for (const auto &row : r.rows) {
        TRigaFattura f;
        f.ID = row[0].AsInteger();
        f.DataInizio = row[1].IsNullOrEmpty() ? std::nullopt : std::optional<double>(row[1].AsDateTime());
        f.DataFine = row[2].IsNullOrEmpty() ? std::nullopt : std::optional<double>(row[2].AsDateTime());
        f.Costo = Numero(row[3]);
        f.Consumo = Numero(row[4]);
        f.Prezzo = Numero(row[5]);
        if (!Elettrico) {
            f.Combustibile = row[6].IsNullOrEmpty() ? 0 : row[6].AsInteger();
            const Variant nome = Primo(Documento, "SELECT TOP 1 Nome FROM Combustibili WHERE (ID = ?)",
                                       {Variant(int(f.Combustibile))});
            f.NomeCombustibile = nome.IsNullOrEmpty() ? std::string() : nome.AsString();
            f.Unita = UnitaCombustibile(StatoCombustibile(Documento, f.Combustibile));
        }
        out.push_back(std::move(f));
    }
    return out;
}

void SalvaFattureDocumento(SqliteDatabase &Documento, bool Elettrico, int32_t IDSubalterno,
                           std::vector<TRigaFattura> &Righe)
{
    TArchivioDocumento archivio(Documento, Elettrico);
    archivio.sub_ = IDSubalterno;
    std::vector<TRigaFattura> copia = Righe;  // the IDs written back only once stored
    InTransazione(Documento, [&] { SalvaFatture(archivio, IDSubalterno, copia); });
    Righe = std::move(copia);
}

int32_t ImportArchiveTreeRecord(SqliteDatabase &Archivio, const std::string &TabellaArchivio, int32_t IDArchivio,
                                SqliteDatabase &Documento, const std::string &TabellaDocumento)
{
    int32_t id = 0;
    InTransazione(Documento,
                  [&] { id = Importa(Archivio, TabellaArchivio, IDArchivio, Documento, TabellaDocumento, 0); });
    return id;
}

int StatoCombustibile(SqliteDatabase &Documento, int32_t ID)
{
    const Variant s = Primo(Documento, "SELECT TOP 1 Stato FROM Combustibili WHERE (ID = ?)", {Variant(int(ID))});
    return s.IsNullOrEmpty() ? 0 : s.AsInteger();
}

} // namespace kelvo::audit
