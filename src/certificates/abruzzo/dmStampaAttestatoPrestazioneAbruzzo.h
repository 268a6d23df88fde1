#pragma once
// The printed Abruzzo certificate (before the 2015 rules): the national
// certificate print with the registry's request type, plant types and fuels,
// and the subjects' separately kept surnames, names and addresses.

#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"

namespace kelvo::certificates {

class TStampaAttestatoPrestazioneAbruzzo : public TStampaAttestatoPrestazione {
public:
    using TStampaAttestatoPrestazione::TStampaAttestatoPrestazione;

    // After the base variables: the request marks (only one of them set),
    // the registry's plant types and fuels where the base found a plant, no
    // cooling data, and the four subjects.
    void FillExtraData() override;
};

} // namespace kelvo::certificates
