#pragma once
// Certificates of an engine: a result set gathered from the thermal zones of
// the dwelling units it lists. The regional engines derive their own
// certificate classes from TUNICertificazione.

#include "engine/core/Edifici.h"
#include "engine/core/Results.h"

namespace kelvo::engine {

class IUNISubalterniItem;
class IUNISubalterniItems;
class IUNICertificazione;
class IUNICertificazioni;
using IUNISubalterniItemPtr = std::shared_ptr<IUNISubalterniItem>;
using IUNISubalterniItemsPtr = std::shared_ptr<IUNISubalterniItems>;
using IUNICertificazionePtr = std::shared_ptr<IUNICertificazione>;
using IUNICertificazioniPtr = std::shared_ptr<IUNICertificazioni>;

// One dwelling unit of a certificate, named by its identifier.
class IUNISubalterniItem : public virtual IUNICollectionItem {
public:
    virtual int32_t GetIDSubalterno() const = 0;
    virtual void SetIDSubalterno(int32_t Value) = 0;
    // The unit of the engine with that identifier; nullptr when there is none.
    virtual IUNISubalternoPtr GetSubalterno() const = 0;
};

class IUNISubalterniItems : public virtual IUNICollectionOf<IUNISubalterniItem> {};

class IUNICertificazione : public virtual IUNIResults {
public:
    virtual IUNISubalterniItemsPtr GetSubalterni() const = 0;
    virtual void SetSuperficieUtile(double Value) = 0;
    // Clears the result series and gathers those of the zones of its units.
    virtual void CalcolaRisultati() = 0;
    virtual void CalcolaDiagnosi() = 0;
    // The legal checks of the certificate.
    virtual void Verifica() = 0;
};

class IUNICertificazioni : public virtual IUNICollectionOf<IUNICertificazione> {};

class TUNISubalterniItem : public TUNICollectionItem, public virtual IUNISubalterniItem {
    KELVO_PERSISTENT(TUNISubalterniItem, TUNICollectionItem)
public:
    explicit TUNISubalterniItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    int32_t GetIDSubalterno() const override { return FIDSubalterno; }
    void SetIDSubalterno(int32_t Value) override { FIDSubalterno = Value; }
    IUNISubalternoPtr GetSubalterno() const override;

private:
    int32_t FIDSubalterno = 0;
};

class TUNISubalterniItems : public TUNICollection, public virtual IUNISubalterniItems {
    KELVO_PERSISTENT(TUNISubalterniItems, TUNICollection)
public:
    explicit TUNISubalterniItems(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNISubalterniItem>())
    {
    }
};

class TUNICertificazione : public TUNIResults, public virtual IUNICertificazione {
    KELVO_PERSISTENT(TUNICertificazione, TUNIResults)
public:
    static std::string ItemName() { return "Certificazione"; }
    explicit TUNICertificazione(IXMLPersistent *ACollection = nullptr);

    IUNISubalterniItemsPtr GetSubalterni() const override { return FSubalterni; }
    void SetSuperficieUtile(double Value) override { FSuperficieUtile = Value; }
    void CalcolaRisultati() override;
    void CalcolaDiagnosi() override;
    void Verifica() override;

private:
    std::shared_ptr<TUNISubalterniItems> FSubalterni;
};

// The engine's certificates, of the class its engine gives.
class TUNICertificazioni : public TUNICollection, public virtual IUNICertificazioni {
    KELVO_PERSISTENT(TUNICertificazioni, TUNICollection)
public:
    explicit TUNICertificazioni(IXMLPersistent *AOwner = nullptr,
                                const TPersistentClass *AItemClass = &ClassOf<TUNICertificazione>())
        : TUNICollection(AOwner, AItemClass)
    {
    }
};

} // namespace kelvo::engine
