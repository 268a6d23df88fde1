#pragma once
// The rules of the Aosta Valley: the regional first date, no condensation
// check for sports halls, and a cogeneration unit as the alternative to the
// renewable shares.

#include "engine/root/Main.h"

namespace kelvo::engine {

class TUNICertificazioneValledAosta : public TUNICertificazione {
    KELVO_PERSISTENT(TUNICertificazioneValledAosta, TUNICertificazione)
public:
    explicit TUNICertificazioneValledAosta(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}

    bool IsVerificaGlaserRichiesta() const override;
    bool VerificaFERAlternativa() override;
};

class TUNIEngineValledAostaClass : public TUNIEngineClass {
public:
    std::shared_ptr<TUNIEngine> Create() const override;
    TDateTime GetDataApplicazioneMinima() const override;
};

class TUNIEngineValledAosta : public TUNIEngine {
    KELVO_PERSISTENT(TUNIEngineValledAosta, TUNIEngine)
public:
    explicit TUNIEngineValledAosta(IXMLPersistent *AOwner = nullptr);
    static const TUNIEngineClass &Class();
    const TUNIEngineClass &EngineClass() const override { return Class(); }
};

} // namespace kelvo::engine
