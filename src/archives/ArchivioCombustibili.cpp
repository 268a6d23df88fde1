#include "archives/ArchivioCombustibili.h"

#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <memory>

namespace kelvo::archives {

namespace {

std::string Elenco(const std::vector<std::string> &Colonne)
{
    std::string r;
    for (const std::string &c : Colonne) r += (r.empty() ? "[" : ", [") + c + "]";
    return r;
}

bool ColonnaAlbero(const std::string &c)
{
    return c == "ID" || c == "ParentID" || c == "Nome" || c == "Tipo" || c == "Posizione";
}

// A row of constants in the order of the columns: the tree columns from
// the map, every data column Null but the one numbered Zero (from 1), 0.
std::string Riga(const std::vector<std::string> &Colonne, const std::string &ID, const std::string &ParentID,
                 const std::string &Nome, const std::string &Tipo, const std::string &Posizione, int Zero = 0)
{
    std::string r;
    int dato = 0;
    for (const std::string &c : Colonne) {
        std::string v = "NULL";
        if (!ColonnaAlbero(c) && ++dato == Zero) v = "0";
        if (c == "ID") v = ID;
        else if (c == "ParentID") v = ParentID;
        else if (c == "Nome") v = Nome;
        else if (c == "Tipo") v = Tipo;
        else if (c == "Posizione") v = Posizione;
        r += (r.empty() ? "" : ", ") + v + " AS [" + c + "]";
    }
    return r;
}

} // namespace

std::vector<std::string> ColonneCombustibili(db::TADOConnection &Connessione, const std::string &Tabella)
{
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(Connessione, "SELECT * FROM [" + Tabella + "] WHERE 0 = 1");
    q->Open();
    std::vector<std::string> r;
    for (const auto &f : q->Fields()) r.push_back(f->FieldName());
    q->Close();
    return r;
}

std::string SqlCombustibiliConElettricita(db::TADOConnection &Connessione)
{
    const Variant radice = db::LookupValue(Connessione, "SELECT Min(ID) FROM Combustibili WHERE Tipo = 1");
    if (radice.IsNullOrEmpty()) throw EAssertionFailed("Combustibili: radice mancante");
    const std::vector<std::string> c = ColonneCombustibili(Connessione);
    const std::string categoria = std::to_string(db::MaxFieldValue("Combustibili", Connessione, "ID") + 1);
    const std::string posizione = std::to_string(db::MaxFieldValue("Combustibili", Connessione, "Posizione") + 1);
    return "SELECT " + Elenco(c) + " FROM Combustibili UNION ALL SELECT " +
           Riga(c, categoria, std::to_string(radice.AsInteger()), "'Energia elettrica'", "2", posizione, 3) +
           " UNION ALL SELECT " +
           Riga(c, std::to_string(kIDEnergiaElettrica), categoria, "'Energia elettrica'", "61", "1", 3);
}

std::string SqlCombustibiliDocumento(db::TADOConnection &Connessione, bool Contabilizzazione, bool ConRadice)
{
    const std::string tabella = Contabilizzazione ? "Contabilizzazione_Combustibili" : "Combustibili";
    std::vector<std::string> c = ColonneCombustibili(Connessione, tabella);
    const std::string padre = ConRadice ? std::to_string(kIDRadiceSintetica) : "NULL";
    std::string campi;
    for (const std::string &x : c)
        campi += (campi.empty() ? "" : ", ") + (x == "ParentID" ? padre + " AS [ParentID]" : "[" + x + "]");
    // The tree needs a parent and a node type on every row.
    auto manca = [&c](const char *nome) { return std::none_of(c.begin(), c.end(), [&](const std::string &x) { return x == nome; }); };
    if (manca("ParentID")) {
        c.push_back("ParentID");
        campi += ", " + padre + " AS [ParentID]";
    }
    if (manca("Tipo")) {
        c.push_back("Tipo");
        campi += ", 61 AS [Tipo]";
    }
    // Electric carriers of a heat-accounting document are not fuels.
    std::string sql = "SELECT " + campi + " FROM " + tabella + (Contabilizzazione ? " WHERE Elettrico = False" : "");
    if (!ConRadice) return sql;
    return "SELECT " + Riga(c, std::to_string(kIDRadiceSintetica), "NULL", "'Combustibili'", "1", "1") +
           " UNION ALL " + sql;
}

int GeneratoriCheUsano(db::TADOConnection &Connessione, int IDCombustibile)
{
    return db::LookupValue(Connessione, "SELECT Count(*) FROM GeneratoriTermici WHERE Combustibile = ?",
                           IDCombustibile)
        .AsInteger();
}

void VerificaEliminazioneCombustibile(db::TADOConnection &Connessione, int IDCombustibile)
{
    const int n = GeneratoriCheUsano(Connessione, IDCombustibile);
    if (n == 0) return;
    const Variant nome = db::LookupValue(Connessione, "SELECT Nome FROM Combustibili WHERE ID = ?", IDCombustibile);
    throw EWarning("Il combustibile \"" + nome.AsString() + "\" è utilizzato da " +
                   (n == 1 ? std::string("un generatore") : std::to_string(n) + " generatori") +
                   " e non può essere eliminato");
}

int CopiaCombustibile(db::TDataSet &Sorgente, db::TDataSet &Destinazione)
{
    const Variant nome = Sorgente.FieldByName("Nome").Value();
    const int tipo = Sorgente.FieldByName("Tipo").AsInteger();
    const bool conPadre = Destinazione.FindField("ParentID") != nullptr;
    Variant padre = Variant::Null();
    if (Destinazione.Locate("Nome;Tipo", Variant::Array({nome, tipo}))) {
        if (conPadre) padre = Destinazione.FieldByName("ParentID").Value();
        Destinazione.Edit();
    } else {
        if (conPadre) {
            if (tipo == 2) {
                if (!Destinazione.Locate("Tipo", 1)) throw EAssertionFailed("Combustibili: radice mancante");
                padre = Destinazione.FieldByName("ID").Value();
            } else {
                const Variant io = Sorgente.FieldByName("ID").Value();
                const Variant suo = Sorgente.FieldByName("ParentID").Value();
                if (suo.IsNullOrEmpty() || !Sorgente.Locate("ID", suo))
                    throw EAssertionFailed("Combustibili: categoria di origine mancante");
                try {
                    padre = CopiaCombustibile(Sorgente, Destinazione);
                } catch (...) {
                    Sorgente.Locate("ID", io);
                    throw;
                }
                Sorgente.Locate("ID", io);
            }
        } else if (tipo == 2) {
            throw EAssertionFailed("Combustibili: categoria in una tabella senza ParentID");
        }
        Destinazione.Append();
    }
    try {
        for (const auto &f : Sorgente.Fields()) {
            const std::string &n = f->FieldName();
            if (n == "ID" || n == "ParentID") continue;
            if (db::TField *d = Destinazione.FindField(n)) d->SetValue(f->Value());
        }
        if (conPadre) Destinazione.FieldByName("ParentID").SetValue(padre);
        Destinazione.Post();
    } catch (...) {
        if (Destinazione.State() == db::dsInsert || Destinazione.State() == db::dsEdit) Destinazione.Cancel();
        throw;
    }
    return Destinazione.FieldByName("ID").AsInteger();
}

} // namespace kelvo::archives
