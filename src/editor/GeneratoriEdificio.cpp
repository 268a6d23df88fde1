#include "editor/GeneratoriEdificio.h"

#include "lib/db/GenUtilsData.h"

namespace kelvo::editor::generatori {

bool SoloCentraleTermica(int Sorgente, int Servizi) { return Sorgente == 1 && (Servizi & 1) != 0; }

bool ZonaPrelievoVisibile(int Sorgente) { return Sorgente != 0; }

std::string SQLZonePrelievoAria(int Sorgente, int Servizi)
{
    std::string sql = "SELECT [Zone].ID AS ID, Tree.Nome AS Nome FROM [Zone] INNER JOIN Tree ON Tree.ID = [Zone].ID WHERE ";
    if (Sorgente != 1) sql += "NOT [Zone].Riscaldata";
    else if (Servizi & 1) sql += "0";
    else sql += "[Zone].Riscaldata";
    sql += " UNION SELECT 0, '<Centrale termica>' FROM DatiGenerali";
    return sql;
}

std::vector<TZonaPrelievo> ZonePrelievoAria(db::TADOConnection &Connessione, int Sorgente, int Servizi)
{
    std::vector<TZonaPrelievo> r;
    auto q = db::NewSQLQuery(Connessione, "SELECT ID, Nome FROM (" + SQLZonePrelievoAria(Sorgente, Servizi) +
                                              ") ORDER BY ID <> 0, Nome");
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("Nome").AsString()});
    return r;
}

} // namespace kelvo::editor::generatori
