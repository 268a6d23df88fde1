#pragma once
// The pictures of a structure that both technical reports print: the
// section drawing of its layers and the sheet of the twelve monthly Glaser
// diagrams.

#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Variant.h"

#include <functional>
#include <string>

namespace kelvo::reports {

// The 250 x 250 section of the calculator's loaded layers (PNG); empty for a
// structure without layers.
Bytes DisegnaSezioneStruttura(engine::TStruttura &Struttura);

// Puts a calculated balance of the structure (the engine's check item) on
// the calculator loaded with the same layers: its monthly conditions and its
// transmittance (a manufacturer's U included), so that the diagrams drawn
// are those of the balance the reports print. False without a balance.
bool RipetiBilancio(engine::TStruttura &Struttura, const engine::IUNIStrutturaGlaser &Bilancio);

// The sheet of the twelve monthly diagrams of the calculator's balance, from
// its starting month: four a row, three rows, each under its month's title.
// Mese is called for each month in order with the month (1..12) and its
// title. The balance must have been calculated (PNG).
Bytes DisegnaFoglioGlaser(engine::TStruttura &Struttura,
                          const std::function<void(int Mese, const std::string &Titolo)> &Mese);

} // namespace kelvo::reports
