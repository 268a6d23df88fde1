/*
 * Reads the building nodes of the project tree into one flat vector, then answers questions about
 * it in memory. NodiSelezioneZone runs the query; the other two functions only scan its result.
 * The pointers FigliSelezioneZone returns point into that vector, so it must outlive them and not
 * be resized meanwhile.
 */
#include "exchange/SelezioneZone.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"

#include <algorithm>

namespace kelvo::exchange {

std::vector<TNodoSelezioneZone> NodiSelezioneZone(document::TDocument &Document)
{
    namespace t = document::tree;
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT * FROM Tree\n"
                             "WHERE (Tipo = ?) OR (Tipo = ?) OR (Tipo = ?) OR (Tipo = ?)\n"
                             "ORDER BY ParentID, Posizione",
                             Variant::Array({t::kEdifici, t::kEdificio, t::kSubalterno, t::kZonaTermica}));
    q->Open();
    std::vector<TNodoSelezioneZone> r;
    for (; !q->Eof(); q->Next())
        r.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("ParentID").AsVariant(),
                     q->FieldByName("Nome").AsString(), q->FieldByName("Posizione").AsInteger(),
                     q->FieldByName("Tipo").AsInteger()});
    return r;
}

std::optional<int> RadiceSelezioneZone(const std::vector<TNodoSelezioneZone> &Nodi)
{
    for (const TNodoSelezioneZone &n : Nodi)
        if (n.Tipo == document::tree::kEdifici) return n.ID;
    return std::nullopt;
}

std::vector<const TNodoSelezioneZone *> FigliSelezioneZone(const std::vector<TNodoSelezioneZone> &Nodi, int ID)
{
    std::vector<const TNodoSelezioneZone *> r;
    // Null is ruled out first, so a node without a parent cannot be taken for a child of node 0.
    for (const TNodoSelezioneZone &n : Nodi)
        if (!n.ParentID.IsNull() && n.ParentID.AsInteger() == ID) r.push_back(&n);
    // Stable, so nodes with equal Posizione keep their order in Nodi.
    std::stable_sort(r.begin(), r.end(), [](auto *a, auto *b) { return a->Posizione < b->Posizione; });
    return r;
}

} // namespace kelvo::exchange
