#pragma once
// The rules of Lombardy: the regional dates, the window limits of the
// deductions until 2017 under the 2015 rules, and the regional renewable
// coefficients.

#include "engine/root/Main.h"

namespace kelvo::engine {

class TUNICertificazioneLombardia : public TUNICertificazione {
    KELVO_PERSISTENT(TUNICertificazioneLombardia, TUNICertificazione)
public:
    explicit TUNICertificazioneLombardia(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}

    double GetQuotaFERLimiteBase() const override { return Engine()->GetEdificioPubblico() ? 55 : 50; }
    double GetCoefficienteKFV() const override { return 50; }
};

class TUNIEngineLombardiaClass : public TUNIEngineClass {
public:
    std::shared_ptr<TUNIEngine> Create() const override;
    TDateTime GetDataObbligoNZEB(bool EdificioPubblico) const override;
    TDateTime GetDataApplicazioneMinima() const override;
    Variant GetTrasmittanzaLimite(char ZonaClimatica, bool DM2015, TUNITipoLimite Tipo, bool EdificioPubblico,
                                  TDateTime DataApplicazione) const override;
};

class TUNIEngineLombardia : public TUNIEngine {
    KELVO_PERSISTENT(TUNIEngineLombardia, TUNIEngine)
public:
    explicit TUNIEngineLombardia(IXMLPersistent *AOwner = nullptr);
    static const TUNIEngineClass &Class();
    const TUNIEngineClass &EngineClass() const override { return Class(); }

    TDateTime GetDataNZEB() const override;
};

} // namespace kelvo::engine
