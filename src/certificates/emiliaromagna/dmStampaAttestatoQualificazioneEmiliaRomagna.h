#pragma once
// The printed Emilia-Romagna energy-qualification certificate (2015 rules):
// the national certificate print with its own template and the regional
// figures (permit reference, subjects, design conditions, the building's
// indices beside the reference building's limits, renewable shares, class).

#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"

#include <string>

namespace kelvo::certificates {

class TStampaAttestatoQualificazioneEmiliaRomagna : public TStampaAttestatoQualificazione {
public:
    explicit TStampaAttestatoQualificazioneEmiliaRomagna(document::TDocument &Document);

    std::string GetTemplateName() override { return "AQE_EmiliaRomagna.rtf"; }
    bool IsSingleOwner() const override { return true; }
    void RegisterFunctions() override;
    void FillExtraData() override;

    // The text of the permit kind in the register's list; empty without the
    // archive (tests give their own).
    std::function<std::string(int)> TitoloAbilitativo;
};

// The template's "ffloat" of an argument: "---" for "NAN", "INF", "-INF"
// (any case) and for a number that is not finite.
std::string FFloatArgomentoER(const Variant &Valore, const Variant &Decimali);

} // namespace kelvo::certificates
