#include "archives/ValvoleRegole.h"

#include "lib/db/ADODB.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::archives {

std::vector<TPosizioneValvola> PosizioniValvola(db::TADOConnection &c, const Variant &valvola, int tipologia)
{
    std::vector<TPosizioneValvola> r;
    if (!MostraPosizioniValvola(tipologia) || valvola.IsNullOrEmpty()) return r;
    auto q = db::NewSQLQuery(c, std::string("SELECT ID, Nome, Kv FROM ") + kTabellaPosizioniValvole +
                                    " WHERE ID_Valvola = ? ORDER BY ID",
                             valvola);
    q->Open();
    for (; !q->Eof(); q->Next())
        r.push_back({q->FieldByName("ID").Value(), q->FieldByName("Nome").AsString(), q->FieldByName("Kv").Value()});
    return r;
}

void SalvaValvolaConPosizioni(db::TADOConnection &c, const std::function<void()> &post, const Variant &valvola,
                              const std::vector<TPosizioneValvola> &righe)
{
    c.BeginTrans();
    try {
        if (post) post();
        db::ExecSQLParams(c, std::string("DELETE FROM ") + kTabellaPosizioniValvole + " WHERE ID_Valvola = ?", valvola);
        for (const TPosizioneValvola &p : righe)
            db::ExecSQLParams(c,
                              std::string("INSERT INTO ") + kTabellaPosizioniValvole +
                                  " (ID_Valvola, Nome, Kv) VALUES (?, ?, ?)",
                              Variant::Array({valvola, Variant(p.Nome), p.Kv.IsEmpty() ? Variant::Null() : p.Kv}));
        c.CommitTrans();
    } catch (...) {
        if (c.InTransaction()) c.RollbackTrans();
        throw;
    }
}

} // namespace kelvo::archives
