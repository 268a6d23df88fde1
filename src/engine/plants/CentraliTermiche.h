#pragma once
// Heating plants as the engine holds and saves them: generators, the link
// to an electric plant, the air-handling unit, how needs are shared among
// the zones, and the plant's monthly series per service. The plant steps of
// the calculation are not part of this folder yet: each raises an error
// naming itself. Generators are created by element name from the process-
// wide item-class registry that the generator models fill at start-up.

#include "engine/core/Collections.h"
#include "engine/core/Servizi.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/UTA.h"

namespace kelvo::engine {

class IUNICombustibile;

enum class TUNIRipartizioneTipo : uint8_t {
    ueRipartizioneFabbisogno = 0,
    ueRipartizioneSuperficieUtile,
    ueRipartizioneVolumeLordo,
    ueRipartizioneFattore,
};

class IUNIGeneratore;
class IUNIGeneratori;
class IUNICentraleTermica;
class IUNICentraliTermiche;
using IUNIGeneratorePtr = std::shared_ptr<IUNIGeneratore>;
using IUNIGeneratoriPtr = std::shared_ptr<IUNIGeneratori>;
using IUNICentraleTermicaPtr = std::shared_ptr<IUNICentraleTermica>;
using IUNICentraliTermichePtr = std::shared_ptr<IUNICentraliTermiche>;

class IUNIGeneratore : public virtual IUNICollectionItem, public virtual IUNIServizi {
public:
    virtual void SetServizi(TUNIServizi Value) = 0;
    // Heating and cooling power, kW.
    virtual double GetPnh() const = 0;
    virtual void SetPnh(double Value) = 0;
    virtual double GetPnc() const = 0;
    virtual void SetPnc(double Value) = 0;
    virtual bool GetEscludi() const = 0;
    virtual void SetEscludi(bool Value) = 0;
    virtual int32_t GetIDCombustibile() const = 0;
    virtual void SetIDCombustibile(int32_t Value) = 0;
    // The engine's fuel of that identifier, its grid electricity for 0, nullptr when none has it.
    virtual std::shared_ptr<IUNICombustibile> GetCombustibile() const = 0;
    // Stores the fuel's identifier.
    virtual void SetCombustibile(const std::shared_ptr<IUNICombustibile> &Value) = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQgnin() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQgnaux() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQgnout() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQpren() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelout() const = 0;
    // Operating time per month, h.
    virtual IUNIDoubleCollectionPtr Getta() const = 0;
};

class IUNIGeneratori : public virtual IUNICollectionOf<IUNIGeneratore> {};

class IUNICentraleTermica : public virtual IUNICollectionItem, public virtual IUNIServizi {
public:
    virtual IUNIGeneratoriPtr GetGeneratori() const = 0;
    virtual IUNICentraleElettricaItemPtr GetCentraleElettrica() const = 0;
    virtual bool GetHasUTA() const = 0;
    virtual void SetHasUTA(bool Value) = 0;
    virtual IUNIUTAPtr GetUTA() const = 0;
    virtual TUNIRipartizioneTipo GetRipartizioneRiscaldamento() const = 0;
    virtual void SetRipartizioneRiscaldamento(TUNIRipartizioneTipo Value) = 0;
    virtual TUNIRipartizioneTipo GetRipartizioneAcquaCalda() const = 0;
    virtual void SetRipartizioneAcquaCalda(TUNIRipartizioneTipo Value) = 0;
    virtual TUNIRipartizioneTipo GetRipartizioneRaffrescamento() const = 0;
    virtual void SetRipartizioneRaffrescamento(TUNIRipartizioneTipo Value) = 0;
    // Useful area and gross volume of the zones served for heating and for hot water.
    virtual double GetSh() const = 0;
    virtual void SetSh(double Value) = 0;
    virtual double GetVh() const = 0;
    virtual void SetVh(double Value) = 0;
    virtual double GetSw() const = 0;
    virtual void SetSw(double Value) = 0;
    virtual double GetVw() const = 0;
    virtual void SetVw(double Value) = 0;
    // Ventilation flow of the zones served.
    virtual double Getqve() const = 0;
    virtual void Setqve(double Value) = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQdout() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQgnout() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQaux() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelin() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelinusable() const = 0;
    // The primary network of each service and the secondary networks that
    // serve single zones (a zone's link names them by ID).
    virtual IUNIDistribuzionePtr GetDistribuzioneRiscaldamento() const = 0;
    virtual IUNIDistribuzionePtr GetDistribuzioneAcquaCalda() const = 0;
    virtual IUNIDistribuzionePtr GetDistribuzioneRaffrescamento() const = 0;
    virtual IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRiscaldamento() const = 0;
    virtual IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaAcquaCalda() const = 0;
    virtual IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRaffrescamento() const = 0;
    // The heating plant has an air-handling unit with a heating coil and provides heating.
    virtual bool IsUTAAttiva() const = 0;
    // The steps of the calculation, in the order the driver runs them.
    virtual void Prepara() = 0;
    virtual void PreparaGeneratori() = 0;
    virtual void RipartisciFabbisogni() = 0;
    virtual void Calcola() = 0;
    virtual void CalcolaRisultati() = 0;
};

class IUNICentraliTermiche : public virtual IUNICollectionOf<IUNICentraleTermica> {};

class TUNIGeneratore : public TUNICollectionItem, public virtual IUNIGeneratore {
    KELVO_PERSISTENT(TUNIGeneratore, TUNICollectionItem)
public:
    explicit TUNIGeneratore(IXMLPersistent *ACollection = nullptr);

    TUNIServizi GetServizi() const override { return FServizi; }
    void SetServizi(TUNIServizi Value) override { FServizi = Value; }
    double GetPnh() const override { return FPnh; }
    void SetPnh(double Value) override { FPnh = Value; }
    double GetPnc() const override { return FPnc; }
    void SetPnc(double Value) override { FPnc = Value; }
    bool GetEscludi() const override { return FEscludi; }
    void SetEscludi(bool Value) override { FEscludi = Value; }
    int32_t GetIDCombustibile() const override { return FIDCombustibile; }
    void SetIDCombustibile(int32_t Value) override { FIDCombustibile = Value; }
    std::shared_ptr<IUNICombustibile> GetCombustibile() const override;
    void SetCombustibile(const std::shared_ptr<IUNICombustibile> &Value) override;
    IUNIServiziDoubleCollectionPtr GetQgnin() const override { return FQgnin; }
    IUNIServiziDoubleCollectionPtr GetQgnaux() const override { return FQgnaux; }
    IUNIServiziDoubleCollectionPtr GetQgnout() const override { return FQgnout; }
    IUNIServiziDoubleCollectionPtr GetQpren() const override { return FQpren; }
    IUNIServiziDoubleCollectionPtr GetQelout() const override { return FQelout; }
    IUNIDoubleCollectionPtr Getta() const override { return Fta; }

private:
    TUNIServizi FServizi;
    double FPnh = 0, FPnc = 0;
    bool FEscludi = false;
    int32_t FIDCombustibile = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FQgnin, FQgnaux, FQgnout, FQpren, FQelout;
    std::shared_ptr<TUNIDoubleCollection> Fta;
};

// Generators of a plant: each element name picks its class in the registry.
class TUNIGeneratori : public TUNICollection, public virtual IUNIGeneratori {
    KELVO_PERSISTENT(TUNIGeneratori, TUNICollection)
public:
    explicit TUNIGeneratori(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner) {}
    // EUNIException "Item type not registered" for a name no generator class bears.
    const TPersistentClass *GetItemClass(const std::string &Name) override;
};

class TUNICentraleTermica : public TUNICollectionItem, public virtual IUNICentraleTermica {
    KELVO_PERSISTENT(TUNICentraleTermica, TUNICollectionItem)
public:
    static std::string ItemName() { return "CentraleTermica"; }
    explicit TUNICentraleTermica(IXMLPersistent *ACollection = nullptr);

    // The union of the services of its generators.
    TUNIServizi GetServizi() const override;
    IUNIGeneratoriPtr GetGeneratori() const override { return FGeneratori; }
    IUNICentraleElettricaItemPtr GetCentraleElettrica() const override { return FCentraleElettrica; }
    bool GetHasUTA() const override { return FHasUTA; }
    void SetHasUTA(bool Value) override { FHasUTA = Value; }
    IUNIUTAPtr GetUTA() const override { return FUTA; }
    TUNIRipartizioneTipo GetRipartizioneRiscaldamento() const override { return FRipartizioneRiscaldamento; }
    void SetRipartizioneRiscaldamento(TUNIRipartizioneTipo Value) override { FRipartizioneRiscaldamento = Value; }
    TUNIRipartizioneTipo GetRipartizioneAcquaCalda() const override { return FRipartizioneAcquaCalda; }
    void SetRipartizioneAcquaCalda(TUNIRipartizioneTipo Value) override { FRipartizioneAcquaCalda = Value; }
    TUNIRipartizioneTipo GetRipartizioneRaffrescamento() const override { return FRipartizioneRaffrescamento; }
    void SetRipartizioneRaffrescamento(TUNIRipartizioneTipo Value) override { FRipartizioneRaffrescamento = Value; }
    double GetSh() const override { return FSh; }
    void SetSh(double Value) override { FSh = Value; }
    double GetVh() const override { return FVh; }
    void SetVh(double Value) override { FVh = Value; }
    double GetSw() const override { return FSw; }
    void SetSw(double Value) override { FSw = Value; }
    double GetVw() const override { return FVw; }
    void SetVw(double Value) override { FVw = Value; }
    double Getqve() const override { return Fqve; }
    void Setqve(double Value) override { Fqve = Value; }
    IUNIServiziDoubleCollectionPtr GetQdout() const override { return FQdout; }
    IUNIServiziDoubleCollectionPtr GetQgnout() const override { return FQgnout; }
    IUNIServiziDoubleCollectionPtr GetQaux() const override { return FQaux; }
    IUNIServiziDoubleCollectionPtr GetQelin() const override { return FQelin; }
    IUNIServiziDoubleCollectionPtr GetQelinusable() const override { return FQelinusable; }
    IUNIDistribuzionePtr GetDistribuzioneRiscaldamento() const override { return FDistribuzioneRiscaldamento; }
    IUNIDistribuzionePtr GetDistribuzioneAcquaCalda() const override { return FDistribuzioneAcquaCalda; }
    IUNIDistribuzionePtr GetDistribuzioneRaffrescamento() const override { return FDistribuzioneRaffrescamento; }
    IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRiscaldamento() const override
    {
        return FDistribuzioneSecondariaRiscaldamento;
    }
    IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaAcquaCalda() const override
    {
        return FDistribuzioneSecondariaAcquaCalda;
    }
    IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRaffrescamento() const override
    {
        return FDistribuzioneSecondariaRaffrescamento;
    }
    bool IsUTAAttiva() const override;
    // The networks of a service are kept while the plant provides it.
    bool IsRiscaldamento() const { return GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento); }
    bool IsAcquaCalda() const { return GetServizi().Contains(TUNIServizio::ueServizioAcquaCalda); }
    bool IsRaffrescamento() const { return GetServizi().Contains(TUNIServizio::ueServizioRaffrescamento); }
    void Prepara() override;
    void PreparaGeneratori() override;
    void RipartisciFabbisogni() override;
    void Calcola() override;
    void CalcolaRisultati() override;

private:
    std::shared_ptr<TUNIGeneratori> FGeneratori;
    std::shared_ptr<TUNICentraleElettricaItem> FCentraleElettrica;
    bool FHasUTA = false;
    std::shared_ptr<TUNIUTA> FUTA;
    TUNIRipartizioneTipo FRipartizioneRiscaldamento = TUNIRipartizioneTipo::ueRipartizioneFabbisogno;
    TUNIRipartizioneTipo FRipartizioneAcquaCalda = TUNIRipartizioneTipo::ueRipartizioneFabbisogno;
    TUNIRipartizioneTipo FRipartizioneRaffrescamento = TUNIRipartizioneTipo::ueRipartizioneFabbisogno;
    double FSh = 0, FVh = 0, FSw = 0, FVw = 0, Fqve = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FQdout, FQgnout, FQaux, FQelin, FQelinusable;
    std::shared_ptr<TUNIDistribuzione> FDistribuzioneRiscaldamento, FDistribuzioneAcquaCalda,
        FDistribuzioneRaffrescamento;
    std::shared_ptr<TUNIDistribuzioneItems> FDistribuzioneSecondariaRiscaldamento,
        FDistribuzioneSecondariaAcquaCalda, FDistribuzioneSecondariaRaffrescamento;
};

class TUNICentraliTermiche : public TUNICollection, public virtual IUNICentraliTermiche {
    KELVO_PERSISTENT(TUNICentraliTermiche, TUNICollection)
public:
    explicit TUNICentraliTermiche(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICentraleTermica>())
    {
    }
};

} // namespace kelvo::engine
