#pragma once
// The printed certificate of the Veneto method (before the 2015 rules): the
// national certificate print with the Ve.Net. choices of the Veneto dialog in
// place of the national request marks, plant types, fuels and typology.

#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"

#include <string>

namespace kelvo::certificates {

// The reasons the Veneto print names for "APE relativo a" (0..13); empty for another.
std::string MotivoRichiestaVeneto(int Codice);

class TStampaAttestatoPrestazioneVeneto : public TStampaAttestatoPrestazione {
public:
    using TStampaAttestatoPrestazione::TStampaAttestatoPrestazione;

    // The request marks, the plants' types and fuels, the typologies and the
    // provenance of the input data from the Ve.Net. columns.
    void FillExtraData() override;
};

} // namespace kelvo::certificates
