#pragma once
// What the climate-data page does without a window: the municipality chosen
// in the climatic-data archive becomes the project's site, with the heating
// season of its climatic zone; the municipalities the user can choose from.

#include "document/dmDocument.h"

#include <string>
#include <vector>

namespace kelvo::framework {
class TArchiveDatiClimatici;
}

namespace kelvo::editor {

// Tree kind of a municipality in the climatic-data archive.
inline constexpr int kTipoComune = 25;

// "L'archivio dei dati climatici non riporta l'altitudine di <name>: ...".
std::string MessaggioAltitudineMancante(const std::string &Comune);

inline constexpr const char *kComuneNonPresente = "Il comune scelto non è più presente nell'archivio dei dati climatici";

// Copies the current municipality record of Comune into the general data
// (put into edit, left there for the user to confirm): its fields, wind speed
// and heating days, then the heating season of its climatic zone from the
// technical archive's "Periodi" (a zone without limits, F, has none). A municipality without altitude keeps the site's and
// warns.
void AssegnaComune(document::TDocument &Document, db::TDataSet &Comune);

struct TComuneArchivio {
    framework::TArchiveDatiClimatici *Archivio = nullptr;
    int ID = 0;
    std::string Nome, Provincia;
    bool Utente = false;  // one of the user's archive
};
// The municipalities whose name contains Testo (any case): those of the
// user's archive in the work area first, then those shipped with the
// program; in each, the names that begin with it first, by name; at most
// Massimo of them.
std::vector<TComuneArchivio> CercaComuni(document::TDocument &Document, const std::string &Testo,
                                         int Massimo = 500);
// Assigns that municipality; EWarning when it is no longer in its archive.
void AssegnaComuneArchivio(document::TDocument &Document, const TComuneArchivio &Comune);

} // namespace kelvo::editor
