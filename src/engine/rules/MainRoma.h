#pragma once
// The rules of the municipality of Rome: the national engine under the
// rules before 2015 at any date, a heating EP limit lowered with the
// building's compactness, and the municipal renewable obligations.

#include "engine/root/Main.h"

namespace kelvo::engine {

class TUNICertificazioneRoma : public TUNICertificazione {
    KELVO_PERSISTENT(TUNICertificazioneRoma, TUNICertificazione)
public:
    explicit TUNICertificazioneRoma(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}

    // The municipal EP reduction: by S/V between 0.2 and 0.9, at most 40 %
    // (20 % for category E.4(2)), for new buildings and complete renovations.
    void CalcolaLimitiLocali() override;
    bool IsVerificaFERACSRichiesta() const override;
    bool IsVerificaFERRichiesta() const override;
    bool IsVerificaBonusVolumetricoRichiesta() const override { return false; }
    // The national share, then the municipal items: renewable electricity of
    // dwellings and hotels, and no electric water heaters.
    bool VerificaQuotaFER() override;
    double GetQuotaFERACSLimite() const override;
};

class TUNIEngineRomaClass : public TUNIEngineClass {
public:
    std::shared_ptr<TUNIEngine> Create() const override;
};

class TUNIEngineRoma : public TUNIEngine {
    KELVO_PERSISTENT(TUNIEngineRoma, TUNIEngine)
public:
    explicit TUNIEngineRoma(IXMLPersistent *AOwner = nullptr);
    static const TUNIEngineClass &Class();
    const TUNIEngineClass &EngineClass() const override { return Class(); }

    // The municipal rules never move to the 2015 ones.
    bool IsDM2015() const override { return false; }
};

} // namespace kelvo::engine
