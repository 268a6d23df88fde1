#pragma once
// Turning rooms: the exposure of every surface of the chosen rooms is
// remapped by a clockwise rotation in 45 degree steps or a mirroring about
// one of eight axes. Exposures are the engine's codes: 0 horizontal, 1 south,
// then clockwise every 45 degrees up to 8 south-east.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor {

inline constexpr const char *kNessunLocale = "Non è stato definito alcun locale.";
inline constexpr const char *kSelezionareRotazione = "Selezionare una rotazione o un ribaltamento.";
inline constexpr const char *kSelezionareLocale = "Selezionare almeno un locale.";

using TRigaRotazione = std::array<uint8_t, 9>;
// Row 0 the identity, 1..7 the rotations by k x 45 degrees, 8..15 the mirrorings.
const std::array<TRigaRotazione, 16> &TabellaRotazioni();
// The row of a choice button ("r1".."r7", "m0".."m7"); -1 for any other name.
int RigaDellaScelta(const std::string &Pulsante);
// The captions of the choices by row (row 0 has none).
const char *DidascaliaScelta(int Riga);
// The new exposure; codes outside 0..8 stay as they are.
int32_t RuotaEsposizione(int32_t Esposizione, int Riga);

// A node of the buildings tree the dialog offers.
struct TNodoRotazione {
    int ID = 0;
    int ParentID = 0;  // 0 for the root
    int Tipo = 0;
    std::string Nome;
    bool Locale() const { return Tipo == 123 || Tipo == 126; }
};
// The buildings folder and what lies under it down to the rooms, by parent
// and position.
std::vector<TNodoRotazione> NodiRotazione(document::TDocument &Document);

// The surfaces of the rooms take their new exposures, in one transaction of
// the document connection; a failure leaves every one as it was. The
// document's room structures are read again. Answers the rows changed.
int RuotaLocali(document::TDocument &Document, const std::vector<int> &Locali, int Riga);

} // namespace kelvo::editor
