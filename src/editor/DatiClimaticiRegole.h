#pragma once
// What the climate-data page does without a window: the municipality chosen
// in the climatic-data archive becomes the project's site, with the heating
// season of its climatic zone; the municipalities the user can choose from.

#include "document/dmDocument.h"

#include <functional>
#include <optional>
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

// A Yes/No question: True for Yes.
using TChiediComune = std::function<bool(const std::string &)>;

// Copies the current municipality record of Comune into the general data
// (put into edit, left there for the user to confirm): its fields, wind speed
// and heating days, then the heating season of its climatic zone from the
// technical archive's "Periodi" (a zone without limits, F, has none). A municipality without altitude keeps the site's and
// warns.
// When it replaces another municipality, the certificate data the old site
// gave (the building's postcode, each certification's coordinates other than
// the new site's) are named in one question (Chiedi): Yes puts the new
// site's coordinates in the certifications (clears them when it has none)
// and clears the postcode, No keeps them; without Chiedi they are kept.
void AssegnaComune(document::TDocument &Document, db::TDataSet &Comune, const TChiediComune &Chiedi = {});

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
void AssegnaComuneArchivio(document::TDocument &Document, const TComuneArchivio &Comune,
                           const TChiediComune &Chiedi = {});

// The area of a province's municipalities in the climatic-data archives
// (their centres, widened by kMargineProvincia degrees on every side, as a
// municipality reaches beyond its centre); nullopt when the archives give no
// position for it.
inline constexpr double kMargineProvincia = 0.1;
struct TAreaProvincia {
    double LatMin = 0, LatMax = 0, LonMin = 0, LonMax = 0;
    bool Contiene(double Latitudine, double Longitudine) const;
};
std::optional<TAreaProvincia> AreaProvincia(document::TDocument &Document, const std::string &Provincia);

} // namespace kelvo::editor
