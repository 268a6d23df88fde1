#include "editor/RuotaLocali.h"

#include "document/dmDocument.h"
#include "document/TransazioneDocumento.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::editor {

using document::TTransazioneDocumento;

const std::array<TRigaRotazione, 16> &TabellaRotazioni()
{
    static const std::array<TRigaRotazione, 16> tabella = [] {
        std::array<TRigaRotazione, 16> t {};
        for (int k = 0; k < 16; ++k)
            for (int v = 1; v <= 8; ++v) {
                // Rotations move clockwise by k steps; mirrorings reflect about axis k - 8.
                const int n = k < 8 ? ((v - 1 + k) % 8) + 1 : (((k - 8 - v + 1) % 8 + 8) % 8) + 1;
                t[size_t(k)][size_t(v)] = uint8_t(n);
            }
        return t;
    }();
    return tabella;
}

int RigaDellaScelta(const std::string &p)
{
    if (p.size() != 2 || p[1] < '0' || p[1] > '7') return -1;
    const int n = p[1] - '0';
    if (p[0] == 'r') return n >= 1 ? n : -1;
    if (p[0] == 'm') return 8 + n;
    return -1;
}

const char *DidascaliaScelta(int riga)
{
    static const char *d[16] = {"",     "45°",     "90°",   "135°",    "180°", "225°",    "270°",  "315°",
                                "N-S", "NNE-SSO", "NE-SO", "ENE-OSO", "E-O",  "ESE-ONO", "SE-NO", "SSE-NNO"};
    return riga >= 0 && riga < 16 ? d[riga] : "";
}

int32_t RuotaEsposizione(int32_t e, int riga)
{
    if (e < 0 || e > 8 || riga < 0 || riga > 15) return e;
    return TabellaRotazioni()[size_t(riga)][size_t(e)];
}

std::vector<TNodoRotazione> NodiRotazione(document::TDocument &d)
{
    auto q = db::NewSQLQuery(d.Connection,
                             "SELECT ID, ParentID, Tipo, Nome FROM Tree WHERE Tipo IN (?, ?, ?, ?, ?, ?, ?, ?) AND "
                             "(Scenario = 0 OR Scenario IS NULL) ORDER BY ParentID, Posizione",
                             Variant::Array({119, 120, 124, 125, 126, 121, 122, 123}));
    q->Open();
    std::vector<TNodoRotazione> r;
    for (; !q->Eof(); q->Next())
        r.push_back({q->Fields()[0].AsInteger(), db::VarToIntZero(q->Fields()[1].Value()), q->Fields()[2].AsInteger(),
                     q->Fields()[3].AsString()});
    return r;
}

int RuotaLocali(document::TDocument &d, const std::vector<int> &locali, int riga)
{
    int cambiate = 0;
    {
        TTransazioneDocumento transazione(d, {&d.Stanze_Strutture});
        for (int locale : locali) {
            auto q = db::NewSQLQuery(d.Connection, "SELECT * FROM Stanze_Strutture WHERE ParentID = ?", Variant(locale));
            q->Open();
            for (; !q->Eof(); q->Next()) {
                db::TField &f = q->FieldByName("Esposizione");
                if (f.IsNull()) continue;
                const int32_t prima = f.AsInteger(), dopo = RuotaEsposizione(prima, riga);
                if (dopo == prima) continue;
                q->Edit();
                f.SetValue(Variant(int(dopo)));
                q->Post();
                ++cambiate;
            }
        }
        transazione.Commit();
    }
    db::RefreshDataSet(d.Stanze_Strutture, "ID");
    return cambiate;
}

} // namespace kelvo::editor
