#pragma once
// What the survey import's steps share: reading the export's members and
// appending the project's tree nodes with their rows.

#include "exchange/JSON.h"
#include "lib/util/Variant.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kelvo::db {
class TDataSet;
class TQXDataSet;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange::rilievo {

// A member of a record; a missing one is added as null.
TJSONValue &Membro(TJSONValue &record, const char *name);
bool IsNullJSON(const TJSONValue &value);
// Text members: a missing or null one is Null, never the text "null".
Variant Testo(TJSONValue &record, const char *name);
// The text as the export gives it ("null" for a missing member): names.
std::string Nome(TJSONValue &record, const char *name);
double Numero(TJSONValue &record, const char *name);
// Rounded, halves to even; EConvertError beyond 32 bits.
int Intero(TJSONValue &record, const char *name);
bool Flag(TJSONValue &record, const char *name);
std::string ChiaveLocale(TJSONValue &record);
// The "localKey" of the record's parent member, none when it has no such object.
std::optional<std::string> ChiaveDi(TJSONValue &record, const char *parent);
bool Appartiene(TJSONValue &record, const char *parent, const std::string &key);

// The first node of the kind (lowest ID), Null when there is none.
Variant PrimoNodo(document::TDocument &doc, int kind);
Variant FiglioDiTipo(document::TDocument &doc, int parent, int kind);
// The tree nodes and materials an import appends: the names (and last
// position) of each parent's children and of the materials are read once
// (again only when someone else has added one since) and kept as they are
// added, so that a survey of a thousand walls of one name is named in
// memory, not probe by probe.
class TNodiNuovi {
public:
    explicit TNodiNuovi(document::TDocument &doc) : Doc(doc) {}
    // A new node at the end of the parent's children, named uniquely among
    // them by " [n]" (in at most 50 characters, letter case ignored as the
    // tree's names compare); its ID.
    int Aggiungi(int parent, const std::string &name, int kind);
    // The name, made unique in the same way among the materials of the
    // document (those of no parent), taken for the one the caller inserts.
    std::string NomeMateriale(const std::string &name);

    document::TDocument &Doc;

private:
    struct TMinore {
        bool operator()(const std::string &a, const std::string &b) const;
    };
    struct TNomi {
        std::set<std::string, TMinore> Nomi;
        // Per name without its " [n]", the first n not yet tried: names are
        // only added, so every lower n is taken and the search goes on there.
        std::map<std::string, int, TMinore> Prossimo;
        int Posizione = 0;
        int64_t UltimoID = -1;  // the highest row read; -1: not read yet
    };
    // The names (and last position) of the rows "where" selects, with those
    // added since the last read: the import only adds rows, each with a
    // higher identifier, so the rows read before need no reading again.
    void Aggiorna(TNomi &nomi, const std::string &table, const std::string &where, const Variant &parent,
                  bool positions);
    // The free name, taken.
    static std::string Libero(TNomi &nomi, const std::string &name);
    std::map<int, TNomi> figli_;
    TNomi materiali_;
};

// A new node at the end of the parent's children (TNodiNuovi::Aggiungi) and
// its row in the dataset with the node's ID, filled and posted. A failure
// cancels the row and raises.
int NuovoOggetto(TNodiNuovi &nodi, db::TQXDataSet &rows, int parent, const std::string &name, int kind,
                 const std::function<void(db::TQXDataSet &)> &fill);
// Edits the current row of the dataset, fills and posts it; a failure cancels.
// Runs an import of many rows with the dataset's controls and details
// notified once at its end, also when it fails.
void ControlliSospesi(db::TDataSet &rows, const std::function<void()> &import);
void ModificaRiga(db::TQXDataSet &rows, const std::function<void(db::TQXDataSet &)> &fill);
void Imposta(db::TQXDataSet &rows, const char *field, const Variant &value);
// The same for a value of the export that the table may not keep.
void ImpostaSeEsiste(db::TDataSet &rows, const char *field, const Variant &value);

} // namespace kelvo::exchange::rilievo
