#pragma once

#include "engine/core/Collections.h"
#include "engine/core/Series.h"

namespace kelvo::engine {

class IUNIUTA;
using IUNIUTAPtr = std::shared_ptr<IUNIUTA>;

// The air-handling unit of a heating plant.
class IUNIUTA : public virtual IInterface {
public:
    virtual bool GetBatteriaRiscaldamento() const = 0;
    virtual void SetBatteriaRiscaldamento(bool Value) = 0;
    // Auxiliary electricity of the extract and supply fans, kWh per month.
    virtual IUNIDoubleCollectionPtr GetQauxext() const = 0;
    virtual IUNIDoubleCollectionPtr GetQauxsup() const = 0;
};

class TUNIUTA : public TXMLPersistent, public virtual IUNIUTA {
    KELVO_PERSISTENT(TUNIUTA, TXMLPersistent)
public:
    explicit TUNIUTA(IXMLPersistent *AOwner = nullptr);

    bool GetBatteriaRiscaldamento() const override { return FBatteriaRiscaldamento; }
    void SetBatteriaRiscaldamento(bool Value) override { FBatteriaRiscaldamento = Value; }
    IUNIDoubleCollectionPtr GetQauxext() const override { return FQauxext; }
    IUNIDoubleCollectionPtr GetQauxsup() const override { return FQauxsup; }

private:
    bool FBatteriaRiscaldamento = false;
    std::shared_ptr<TUNIDoubleCollection> FQauxext, FQauxsup;
};

} // namespace kelvo::engine
