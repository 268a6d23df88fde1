#pragma once
// The window page's rules without the page: the data-change cascade of a
// window record (formula text -> value -> frame area -> casement and window
// transmittances), the kind and double-window rules, the producer switch and
// the areas of shutter box and sill. The page feeds every data change of its
// window dataset to DataChange; the guard flags keep the cascade from
// looping, and nothing is written while the record is merely browsed.

#include "lib/util/Variant.h"

#include <functional>
#include <string>

namespace kelvo::db {
class TDataSet;
class TField;
}

namespace kelvo::archives {

inline constexpr int kTipoFinestra = 53;

// The seven window kinds.
std::string CaptionTipologiaFinestra(int tipologia);
// The inner casement's glazing kind for the window's kind: 0->1, 2->3, 6->5.
int TipologiaVetrataInterna(int tipologia);

// The value column of a formula column ("" when the column is not one).
std::string ColonnaValoreFormula(const std::string &formulaField);
// Whether a change of the field recomputes the transmittances.
bool IsIngressoTrasmittanza(const std::string &field);

// The formula's value, 3 decimals; Null for an empty text; an error message otherwise.
struct TValoreFormula {
    bool Valida = true;
    Variant Valore = Variant::Null();
    std::string Errore;
};
TValoreFormula ValutaFormula(const std::string &testo);

// Af = AreaTotale - Ag - Apo (3 decimals); Null when AreaTotale is Null or
// both Ag and Apo are.
Variant AreaTelaio(const Variant &areaTotale, const Variant &ag, const Variant &apo);

// What the page shows after a change.
struct TStatoFinestra {
    // "Doppio serramento" shown (kind 0) and the double window in use.
    bool DoppioVisibile = false;
    bool Doppio = false;
    // The outer glazing was unlinked: its name is emptied.
    bool VetrataEsternaSganciata = false;
    // The sill group's transmittance, when the sill link was shown again.
    bool SottofinestraAggiornata = false;
    Variant USottofinestra = Variant::Null();
};

class TFinestraRegole {
public:
    // The glazings and structures datasets look up kinds and transmittances by ID.
    TFinestraRegole(db::TDataSet &finestre, db::TDataSet *vetrate, db::TDataSet *strutture);

    // A change of the field (nullptr: the whole record). Raises EAbort after
    // OnErroreFormula for a formula that cannot be evaluated (the formula
    // text stays, its value keeps the old one).
    TStatoFinestra DataChange(db::TField *field);

    // The producer switch of a casement (0 outer, 1 inner): written in edit
    // state, then the transmittances are recomputed.
    void CambiaProduttore(int serramento, bool valore);
    // The double-window switch: written in edit state.
    void CambiaDoppio(bool valore);
    // Shutter box and sill areas = height x width (3 decimals), Null when
    // either is empty; edit or insert state only.
    void AggiornaAreeAccessorie();

    // Recomputes U0, U1, U and Uws (the engine's routine) unless the producer
    // switch is running; then AfterRicalcolo.
    void RicalcolaTrasmittanza();

    bool InRientro() const { return rientro_; }
    std::function<void(const std::string &message)> OnErroreFormula;
    std::function<void()> AfterRicalcolo;

private:
    bool InModifica() const;
    TStatoFinestra StatoTipologia();
    db::TDataSet &f_;
    db::TDataSet *vetrate_;
    db::TDataSet *strutture_;
    bool rientro_ = false;
    bool produttore_ = false;
};

} // namespace kelvo::archives
