#pragma once
// Removing one node of the project tree and keeping the rest of the document
// consistent: the references other tables hold to what goes are cleared, the
// user is asked before adjacency between rooms or a use by rooms and windows
// is broken, and the net areas of the room structures that lose an opening
// are recomputed. In a building drawn in the floor plan the layout objects
// built with what goes are removed or lose the reference, and the layout is
// saved inside the removal. Each removal is one transaction of the document
// connection: a failure, or a No to any question, leaves every table as it
// was. The building window asks the questions and rereads the datasets.

#include "lib/util/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::db {
class TDataSet;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor {

inline constexpr const char *kRimuoviElemento = "Rimuovere l'elemento selezionato?";
inline constexpr const char *kProcedereComunque = "Procedere comunque con la rimozione?";

class TEdificioRimozione {
public:
    // A Yes/No question; true for Yes.
    using TDomanda = std::function<bool(const std::string &Messaggio)>;

    TEdificioRimozione(document::TDocument &Document, TDomanda Chiedi)
        : FDocument(Document), FChiedi(std::move(Chiedi))
    {
    }

    // Removes the node of that ID as its kind asks (the remove item of the
    // kind). False when the user answered No or the node is not there:
    // nothing changed. A failure rolls every change back and goes on.
    bool Rimuovi(int ID);
    // The document datasets the last removal asks to be read again.
    const std::vector<db::TDataSet *> &DataSetDaRileggere() const { return FRileggere; }

    // The net area of a room structure (Area, from AreaLorda less its
    // openings). A row that must exist and is not there is an internal
    // error; one that need not is left alone.
    void RicalcolaAreaParete(const Variant &ID, bool DeveEsistere);

    // The node and its descendants, children first.
    std::vector<int> Sottoalbero(int ID) const;

private:
    bool Semplice(int ID, std::vector<db::TDataSet *> Rileggere);
    bool Serramento(int ID);
    bool CentraleElettrica(int ID);
    bool CentraleTermica(int ID);
    bool Zone(int ID, int Tipo);
    bool Locale(int ID, int Tipo);
    bool FinestraOPorta(int ID, int Tipo);
    bool Struttura(int ID);
    bool Vetrata(int ID);
    bool Ponte(int ID);

    // Deletes the tree rows of the node's subtree; their detail rows go with them.
    void CancellaNodo(int ID);
    bool Chiedi(const std::string &Messaggio) { return !FChiedi || FChiedi(Messaggio); }
    document::TDocument &FDocument;
    TDomanda FChiedi;
    std::vector<db::TDataSet *> FRileggere;
};

} // namespace kelvo::editor
