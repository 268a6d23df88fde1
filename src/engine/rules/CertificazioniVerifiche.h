#pragma once
// The check items of a certificate: one item per distinct structure, door,
// window and glazing of its rooms and per partition kind, holding the worst
// transmittance met and the limits the checks set; a structure item also
// carries its condensation check and the facades it lies on. The items
// travel in the engine XML with their certificate.
//
// The ID of every item is that of its archive element. Door, window and
// glazing items refer to the engine's element of that ID (Porte, Finestre,
// Vetrate); the reference is kept through the ID in the XML.

#include "engine/core/Verifiche.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Glaser.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"

#include <string>

namespace kelvo::engine {

class IUNICertificazioneFacciata;
class IUNICertificazioniFacciate;
class IUNICertificazioneStruttura;
class IUNICertificazionePorta;
class IUNICertificazioneFinestra;
class IUNICertificazioneVetrata;
class IUNICertificazioneStrutture;
class IUNICertificazionePorte;
class IUNICertificazioneFinestre;
class IUNICertificazioneVetrate;
using IUNICertificazioneFacciataPtr = std::shared_ptr<IUNICertificazioneFacciata>;
using IUNICertificazioniFacciatePtr = std::shared_ptr<IUNICertificazioniFacciate>;
using IUNICertificazioneStrutturaPtr = std::shared_ptr<IUNICertificazioneStruttura>;
using IUNICertificazionePortaPtr = std::shared_ptr<IUNICertificazionePorta>;
using IUNICertificazioneFinestraPtr = std::shared_ptr<IUNICertificazioneFinestra>;
using IUNICertificazioneVetrataPtr = std::shared_ptr<IUNICertificazioneVetrata>;
using IUNICertificazioneStrutturePtr = std::shared_ptr<IUNICertificazioneStrutture>;
using IUNICertificazionePortePtr = std::shared_ptr<IUNICertificazionePorte>;
using IUNICertificazioneFinestrePtr = std::shared_ptr<IUNICertificazioneFinestre>;
using IUNICertificazioneVetratePtr = std::shared_ptr<IUNICertificazioneVetrate>;

// ---------------------------------------------------------------------------
// Facades of a structure item

// The surfaces of one structure on one facade: opaque area and the sums of
// U x area and of the bridge-corrected Uc x area.
class IUNICertificazioneFacciata : public virtual IUNICollectionItem {
public:
    virtual std::string GetFacciata() const = 0;
    virtual void SetFacciata(const std::string &Value) = 0;
    virtual double GetAm() const = 0;
    virtual void SetAm(double Value) = 0;
    virtual double GetHm() const = 0;
    virtual void SetHm(double Value) = 0;
    virtual double GetHc() const = 0;
    virtual void SetHc(double Value) = 0;
    // Hm / Am and Hc / Am (the floating-point result for no area).
    virtual double GetUm() const = 0;
    virtual double GetUc() const = 0;
};

class IUNICertificazioniFacciate : public virtual IUNICollectionOf<IUNICertificazioneFacciata> {
public:
    using IUNICollectionOf<IUNICertificazioneFacciata>::Add;
    // A new facade of that name, appended.
    virtual IUNICertificazioneFacciataPtr Add(const std::string &Nome) = 0;
    // The first facade whose name is exactly Nome, nullptr when none.
    virtual IUNICertificazioneFacciataPtr FindByName(const std::string &Nome) const = 0;
};

class TUNICertificazioneFacciata : public TUNICollectionItem, public virtual IUNICertificazioneFacciata {
    KELVO_PERSISTENT(TUNICertificazioneFacciata, TUNICollectionItem)
public:
    static std::string ItemName() { return "Facciata"; }
    explicit TUNICertificazioneFacciata(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    std::string GetFacciata() const override { return FFacciata; }
    void SetFacciata(const std::string &Value) override { FFacciata = Value; }
    double GetAm() const override { return FAm; }
    void SetAm(double Value) override { FAm = Value; }
    double GetHm() const override { return FHm; }
    void SetHm(double Value) override { FHm = Value; }
    double GetHc() const override { return FHc; }
    void SetHc(double Value) override { FHc = Value; }
    double GetUm() const override { return FHm / FAm; }
    double GetUc() const override { return FHc / FAm; }

private:
    std::string FFacciata;
    double FAm = 0, FHm = 0, FHc = 0;
};

class TUNICertificazioneFacciate : public TUNICollection, public virtual IUNICertificazioniFacciate {
    KELVO_PERSISTENT(TUNICertificazioneFacciate, TUNICollection)
public:
    explicit TUNICertificazioneFacciate(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICertificazioneFacciata>())
    {
    }
    using IUNICertificazioniFacciate::Add;
    IUNICertificazioneFacciataPtr Add(const std::string &Nome) override;
    IUNICertificazioneFacciataPtr FindByName(const std::string &Nome) const override;
};

// ---------------------------------------------------------------------------
// Item interfaces

class IUNICertificazioneStruttura : public virtual IUNIStrutturaGlaser {
public:
    // The structure takes part in the condensation check; in the surface-mass check.
    virtual bool GetVerificaGlaser() const = 0;
    virtual void SetVerificaGlaser(bool Value) = 0;
    virtual bool GetVerificaMassa() const = 0;
    virtual void SetVerificaMassa(bool Value) = 0;
    virtual bool GetMassaVerificata() const = 0;
    virtual void SetMassaVerificata(bool Value) = 0;
    // Every surface of the structure faces north-west, north or north-east.
    virtual bool GetEspostaSoloNord() const = 0;
    virtual void SetEspostaSoloNord(bool Value) = 0;
    virtual IUNICertificazioniFacciatePtr GetFacciate() const = 0;
    // Takes the boundary conditions of a surface of the structure when they
    // are more severe than those held (inside temperatures by month, heating
    // months MeseInizio..MeseFine).
    virtual void PreparaGlaser(const IUNILocaleStrutturaPtr &Superficie, const TUNIMonthValues &Ti, int MeseInizio,
                               int MeseFine) = 0;
};

class IUNICertificazionePorta : public virtual IUNIVerificaItem {
public:
    virtual IUNIPortaPtr GetPorta() const = 0;
    virtual void SetPorta(const IUNIPortaPtr &Value) = 0;
    // The door's ID (0 without one); writing it looks the ID up in the engine's Porte.
    virtual int32_t GetIDPorta() const = 0;
    virtual void SetIDPorta(int32_t Value) = 0;
};

class IUNICertificazioneFinestra : public virtual IUNIVerificaItem {
public:
    virtual IUNIFinestraPtr GetFinestra() const = 0;
    virtual void SetFinestra(const IUNIFinestraPtr &Value) = 0;
    // The window's ID (0 without one); writing it looks the ID up in the engine's Finestre.
    virtual int32_t GetIDFinestra() const = 0;
    virtual void SetIDFinestra(int32_t Value) = 0;
    // Every placement of the window is on a street front.
    virtual bool GetFronteStrada() const = 0;
    virtual void SetFronteStrada(bool Value) = 0;
    // Some placement separates a heated room from an unheated one (or the reverse).
    virtual bool GetStrutturaInterna() const = 0;
    virtual void SetStrutturaInterna(bool Value) = 0;
    // Largest monthly g x reduction factor of the placements not facing north.
    virtual double Getgglsh() const = 0;
    virtual void Setgglsh(double Value) = 0;
    virtual bool GetEspostaSoloNord() const = 0;
    virtual void SetEspostaSoloNord(bool Value) = 0;
};

class IUNICertificazioneVetrata : public virtual IUNIVerificaItem {
public:
    virtual IUNIVetrataPtr GetVetrata() const = 0;
    virtual void SetVetrata(const IUNIVetrataPtr &Value) = 0;
    // The glazing's ID (0 without one); writing it looks the ID up in the engine's Vetrate.
    virtual int32_t GetIDVetrata() const = 0;
    virtual void SetIDVetrata(int32_t Value) = 0;
};

class IUNICertificazioneStrutture : public virtual IUNIVerificaItemsOf<IUNICertificazioneStruttura> {};
class IUNICertificazionePorte : public virtual IUNIVerificaItemsOf<IUNICertificazionePorta> {};
class IUNICertificazioneFinestre : public virtual IUNIVerificaItemsOf<IUNICertificazioneFinestra> {};
class IUNICertificazioneVetrate : public virtual IUNIVerificaItemsOf<IUNICertificazioneVetrata> {};

// ---------------------------------------------------------------------------
// Item classes

class TUNICertificazioneStruttura : public TUNIStrutturaGlaser, public virtual IUNICertificazioneStruttura {
    KELVO_PERSISTENT(TUNICertificazioneStruttura, TUNIStrutturaGlaser)
public:
    static std::string ItemName() { return "Struttura"; }
    // Condensate may evaporate over the year under the rules before 2015
    // (when the collection reaches an engine).
    explicit TUNICertificazioneStruttura(IXMLPersistent *ACollection = nullptr);

    bool GetVerificaGlaser() const override { return FVerificaGlaser; }
    void SetVerificaGlaser(bool Value) override { FVerificaGlaser = Value; }
    bool GetVerificaMassa() const override { return FVerificaMassa; }
    void SetVerificaMassa(bool Value) override { FVerificaMassa = Value; }
    bool GetMassaVerificata() const override { return FMassaVerificata; }
    void SetMassaVerificata(bool Value) override { FMassaVerificata = Value; }
    bool GetEspostaSoloNord() const override { return FEspostaSoloNord; }
    void SetEspostaSoloNord(bool Value) override { FEspostaSoloNord = Value; }
    IUNICertificazioniFacciatePtr GetFacciate() const override { return FFacciate; }
    void PreparaGlaser(const IUNILocaleStrutturaPtr &Superficie, const TUNIMonthValues &Ti, int MeseInizio,
                       int MeseFine) override;

private:
    bool FVerificaGlaser = false, FVerificaMassa = false, FMassaVerificata = false;
    bool FEspostaSoloNord = true;
    std::shared_ptr<TUNICertificazioneFacciate> FFacciate;
    // The conditions of the most severe surface met so far (not stored) and
    // the highest vapour class of its rooms.
    TUNIMonthValues FTiApplicata{}, FTeApplicata{};
    int FClasseVapore = 0;
};

class TUNICertificazionePorta : public TUNIVerificaItem, public virtual IUNICertificazionePorta {
    KELVO_PERSISTENT(TUNICertificazionePorta, TUNIVerificaItem)
public:
    static std::string ItemName() { return "Porta"; }
    explicit TUNICertificazionePorta(IXMLPersistent *ACollection = nullptr) : TUNIVerificaItem(ACollection) {}

    IUNIPortaPtr GetPorta() const override { return FPorta; }
    void SetPorta(const IUNIPortaPtr &Value) override { FPorta = Value; }
    int32_t GetIDPorta() const override { return FPorta ? FPorta->GetID() : 0; }
    void SetIDPorta(int32_t Value) override;

private:
    IUNIPortaPtr FPorta;
};

class TUNICertificazioneFinestra : public TUNIVerificaItem, public virtual IUNICertificazioneFinestra {
    KELVO_PERSISTENT(TUNICertificazioneFinestra, TUNIVerificaItem)
public:
    static std::string ItemName() { return "Finestra"; }
    explicit TUNICertificazioneFinestra(IXMLPersistent *ACollection = nullptr) : TUNIVerificaItem(ACollection) {}

    IUNIFinestraPtr GetFinestra() const override { return FFinestra; }
    void SetFinestra(const IUNIFinestraPtr &Value) override { FFinestra = Value; }
    int32_t GetIDFinestra() const override { return FFinestra ? FFinestra->GetID() : 0; }
    void SetIDFinestra(int32_t Value) override;
    bool GetFronteStrada() const override { return FFronteStrada; }
    void SetFronteStrada(bool Value) override { FFronteStrada = Value; }
    bool GetStrutturaInterna() const override { return FStrutturaInterna; }
    void SetStrutturaInterna(bool Value) override { FStrutturaInterna = Value; }
    double Getgglsh() const override { return Fgglsh; }
    void Setgglsh(double Value) override { Fgglsh = Value; }
    bool GetEspostaSoloNord() const override { return FEspostaSoloNord; }
    void SetEspostaSoloNord(bool Value) override { FEspostaSoloNord = Value; }

private:
    IUNIFinestraPtr FFinestra;
    bool FFronteStrada = true, FStrutturaInterna = false;
    double Fgglsh = 0;
    bool FEspostaSoloNord = true;
};

class TUNICertficazioneVetrata : public TUNIVerificaItem, public virtual IUNICertificazioneVetrata {
    KELVO_PERSISTENT(TUNICertficazioneVetrata, TUNIVerificaItem)
public:
    static std::string ItemName() { return "Vetrata"; }
    explicit TUNICertficazioneVetrata(IXMLPersistent *ACollection = nullptr) : TUNIVerificaItem(ACollection) {}

    IUNIVetrataPtr GetVetrata() const override { return FVetrata; }
    void SetVetrata(const IUNIVetrataPtr &Value) override { FVetrata = Value; }
    int32_t GetIDVetrata() const override { return FVetrata ? FVetrata->GetID() : 0; }
    void SetIDVetrata(int32_t Value) override;

private:
    IUNIVetrataPtr FVetrata;
};

// ---------------------------------------------------------------------------
// Collections, each owned by the certificate

class TUNICertificazioneStrutture : public TUNIVerificaItems, public virtual IUNICertificazioneStrutture {
    KELVO_PERSISTENT(TUNICertificazioneStrutture, TUNIVerificaItems)
public:
    explicit TUNICertificazioneStrutture(IXMLPersistent *AOwner = nullptr)
        : TUNIVerificaItems(AOwner, &ClassOf<TUNICertificazioneStruttura>())
    {
    }
};

class TUNICertificazionePorte : public TUNIVerificaItems, public virtual IUNICertificazionePorte {
    KELVO_PERSISTENT(TUNICertificazionePorte, TUNIVerificaItems)
public:
    explicit TUNICertificazionePorte(IXMLPersistent *AOwner = nullptr)
        : TUNIVerificaItems(AOwner, &ClassOf<TUNICertificazionePorta>())
    {
    }
};

class TUNICertificazioneFinestre : public TUNIVerificaItems, public virtual IUNICertificazioneFinestre {
    KELVO_PERSISTENT(TUNICertificazioneFinestre, TUNIVerificaItems)
public:
    explicit TUNICertificazioneFinestre(IXMLPersistent *AOwner = nullptr)
        : TUNIVerificaItems(AOwner, &ClassOf<TUNICertificazioneFinestra>())
    {
    }
};

class TUNICertificazioneVetrate : public TUNIVerificaItems, public virtual IUNICertificazioneVetrate {
    KELVO_PERSISTENT(TUNICertificazioneVetrate, TUNIVerificaItems)
public:
    explicit TUNICertificazioneVetrate(IXMLPersistent *AOwner = nullptr)
        : TUNIVerificaItems(AOwner, &ClassOf<TUNICertficazioneVetrata>())
    {
    }
};

} // namespace kelvo::engine
