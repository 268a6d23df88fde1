#pragma once
// Electric plants with their photovoltaic generators, and the link that a
// heating plant or a zone keeps to one electric plant. The plants' own
// calculation is not part of this folder yet: its steps raise an error
// naming themselves.

#include "engine/core/Collections.h"
#include "engine/core/Servizi.h"

namespace kelvo::engine {

enum class TUNIGeneratoreFotovoltaicoTipoCalcolo : uint8_t {
    ueGeneratoreUsaTipoModulo = 0,
    ueGeneratoreUsaFattorePotenzaPicco,
    ueGeneratoreUsaPotenza,
};

class IUNIGeneratoreFV;
class IUNIGeneratoriFV;
class IUNICentraleElettrica;
class IUNICentraliElettriche;
class IUNICentraleElettricaItem;
using IUNIGeneratoreFVPtr = std::shared_ptr<IUNIGeneratoreFV>;
using IUNIGeneratoriFVPtr = std::shared_ptr<IUNIGeneratoriFV>;
using IUNICentraleElettricaPtr = std::shared_ptr<IUNICentraleElettrica>;
using IUNICentraliElettrichePtr = std::shared_ptr<IUNICentraliElettriche>;
using IUNICentraleElettricaItemPtr = std::shared_ptr<IUNICentraleElettricaItem>;

class IUNIGeneratoreFV : public virtual IUNICollectionItem {
public:
    virtual bool GetCalcoloEsterno() const = 0;
    virtual void SetCalcoloEsterno(bool Value) = 0;
    virtual TUNIGeneratoreFotovoltaicoTipoCalcolo GetTipoCalcolo() const = 0;
    virtual void SetTipoCalcolo(TUNIGeneratoreFotovoltaicoTipoCalcolo Value) = 0;
    // Capture area, m2.
    virtual double GetSuperficieCaptazione() const = 0;
    virtual void SetSuperficieCaptazione(double Value) = 0;
    virtual double GetFattorePotenzaPicco() const = 0;
    virtual void SetFattorePotenzaPicco(double Value) = 0;
    virtual double GetPotenzaPicco() const = 0;
    virtual void SetPotenzaPicco(double Value) = 0;
    // Peak power from the area and the peak-power factor.
    virtual void ImpostaFattorePotenzaPicco(double Superficie, double Fattore) = 0;
};

class IUNIGeneratoriFV : public virtual IUNICollectionOf<IUNIGeneratoreFV> {};

class IUNICentraleElettrica : public virtual IUNICollectionItem {
public:
    virtual IUNIGeneratoriFVPtr GetGeneratoriFV() const = 0;
    // The plant's step after the zones' electricity step.
    virtual void Calcola() = 0;
};

class IUNICentraliElettriche : public virtual IUNICollectionOf<IUNICentraleElettrica> {};

// A link to an electric plant with the produced electricity it receives.
class IUNICentraleElettricaItem : public virtual IInterface {
public:
    // The engine's electric plant named by the link; nullptr when none.
    virtual IUNICentraleElettricaPtr GetCentraleElettrica() const = 0;
    // nullptr detaches.
    virtual void SetCentraleElettrica(const IUNICentraleElettricaPtr &Value) = 0;
    virtual int32_t GetIDCentraleElettrica() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelused() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelrdel() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelsurplus() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelexp() const = 0;
    virtual IUNIDoubleCollectionPtr GetQelusedApp() const = 0;
};

class TUNIGeneratoreFV : public TUNICollectionItem, public virtual IUNIGeneratoreFV {
    KELVO_PERSISTENT(TUNIGeneratoreFV, TUNICollectionItem)
public:
    static std::string ItemName() { return "GeneratoreFV"; }
    explicit TUNIGeneratoreFV(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    bool GetCalcoloEsterno() const override { return FCalcoloEsterno; }
    void SetCalcoloEsterno(bool Value) override { FCalcoloEsterno = Value; }
    TUNIGeneratoreFotovoltaicoTipoCalcolo GetTipoCalcolo() const override { return FTipoCalcolo; }
    void SetTipoCalcolo(TUNIGeneratoreFotovoltaicoTipoCalcolo Value) override { FTipoCalcolo = Value; }
    double GetSuperficieCaptazione() const override { return FSuperficieCaptazione; }
    void SetSuperficieCaptazione(double Value) override { FSuperficieCaptazione = Value; }
    double GetFattorePotenzaPicco() const override { return FFattorePotenzaPicco; }
    void SetFattorePotenzaPicco(double Value) override { FFattorePotenzaPicco = Value; }
    double GetPotenzaPicco() const override { return FPotenzaPicco; }
    void SetPotenzaPicco(double Value) override { FPotenzaPicco = Value; }
    void ImpostaFattorePotenzaPicco(double Superficie, double Fattore) override;

private:
    bool FCalcoloEsterno = false;
    TUNIGeneratoreFotovoltaicoTipoCalcolo FTipoCalcolo = TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaTipoModulo;
    double FSuperficieCaptazione = 0, FFattorePotenzaPicco = 0, FPotenzaPicco = 0;
};

class TUNIGeneratoriFV : public TUNICollection, public virtual IUNIGeneratoriFV {
    KELVO_PERSISTENT(TUNIGeneratoriFV, TUNICollection)
public:
    explicit TUNIGeneratoriFV(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIGeneratoreFV>())
    {
    }
};

class TUNICentraleElettrica : public TUNICollectionItem, public virtual IUNICentraleElettrica {
    KELVO_PERSISTENT(TUNICentraleElettrica, TUNICollectionItem)
public:
    static std::string ItemName() { return "CentraleElettrica"; }
    explicit TUNICentraleElettrica(IXMLPersistent *ACollection = nullptr);

    IUNIGeneratoriFVPtr GetGeneratoriFV() const override { return FGeneratoriFV; }
    void Calcola() override;

private:
    std::shared_ptr<TUNIGeneratoriFV> FGeneratoriFV;
};

class TUNICentraliElettriche : public TUNICollection, public virtual IUNICentraliElettriche {
    KELVO_PERSISTENT(TUNICentraliElettriche, TUNICollection)
public:
    explicit TUNICentraliElettriche(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICentraleElettrica>())
    {
    }
};

class TUNICentraleElettricaItem : public TXMLPersistent, public virtual IUNICentraleElettricaItem {
    KELVO_PERSISTENT(TUNICentraleElettricaItem, TXMLPersistent)
public:
    // AOwner: the heating plant or zone that holds the link (a zone passes its engine).
    explicit TUNICentraleElettricaItem(IXMLPersistent *AOwner = nullptr);

    IUNICentraleElettricaPtr GetCentraleElettrica() const override;
    void SetCentraleElettrica(const IUNICentraleElettricaPtr &Value) override;
    int32_t GetIDCentraleElettrica() const override { return FIDCentraleElettrica; }
    IUNIServiziDoubleCollectionPtr GetQelused() const override { return FQelused; }
    IUNIServiziDoubleCollectionPtr GetQelrdel() const override { return FQelrdel; }
    IUNIServiziDoubleCollectionPtr GetQelsurplus() const override { return FQelsurplus; }
    IUNIServiziDoubleCollectionPtr GetQelexp() const override { return FQelexp; }
    IUNIDoubleCollectionPtr GetQelusedApp() const override { return FQelusedApp; }

private:
    int32_t FIDCentraleElettrica = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FQelused, FQelrdel, FQelsurplus, FQelexp;
    std::shared_ptr<TUNIDoubleCollection> FQelusedApp;
};

} // namespace kelvo::engine
