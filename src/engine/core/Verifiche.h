#pragma once
// Base of the legal-check items: the transmittance of the checked element,
// its value corrected for thermal bridges, the limits it is held to and the
// kind of partition it forms. The condensation check of a structure (the
// envelope) and the certificate's check items (the rules) derive from it.

#include "engine/core/Collections.h"

namespace kelvo::engine {

enum class TUNIDivisorio : uint8_t {
    ueDivisorioIndefinito = 0,
    ueDivisorio,
    ueNonDivisorio,
};

class IUNIVerificaItem : public virtual IUNICollectionItem {
public:
    virtual double GetU() const = 0;
    virtual void SetU(double Value) = 0;
    virtual double GetUc() const = 0;
    virtual void SetUc(double Value) = 0;
    virtual double GetUlim() const = 0;
    virtual void SetUlim(double Value) = 0;
    virtual double GetUlim2() const = 0;
    virtual void SetUlim2(double Value) = 0;
    virtual double GetUlimRiq() const = 0;
    virtual void SetUlimRiq(double Value) = 0;
    virtual TUNIDivisorio GetDivisorio() const = 0;
    virtual void SetDivisorio(TUNIDivisorio Value) = 0;
};
using IUNIVerificaItemPtr = std::shared_ptr<IUNIVerificaItem>;

class TUNIVerificaItem : public TUNICollectionItem, public virtual IUNIVerificaItem {
    KELVO_PERSISTENT(TUNIVerificaItem, TUNICollectionItem)
public:
    explicit TUNIVerificaItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double GetU() const override { return FU; }
    void SetU(double Value) override { FU = Value; }
    double GetUc() const override { return FUc; }
    void SetUc(double Value) override { FUc = Value; }
    double GetUlim() const override { return FUlim; }
    void SetUlim(double Value) override { FUlim = Value; }
    double GetUlim2() const override { return FUlim2; }
    void SetUlim2(double Value) override { FUlim2 = Value; }
    double GetUlimRiq() const override { return FUlimRiq; }
    void SetUlimRiq(double Value) override { FUlimRiq = Value; }
    TUNIDivisorio GetDivisorio() const override { return FDivisorio; }
    void SetDivisorio(TUNIDivisorio Value) override { FDivisorio = Value; }

protected:
    double FU = 0, FUc = 0, FUlim = 0, FUlim2 = 0, FUlimRiq = 0;
    TUNIDivisorio FDivisorio = TUNIDivisorio::ueDivisorioIndefinito;
};

} // namespace kelvo::engine
