/*
 * Declares the object tree on which charges are split and radiator valves are sized. Values are
 * written once in macro lists, which are expanded in the interface, in the class and, for most
 * lists, in the property registration, so these cannot drift apart. Containers own their child
 * collections, while a unit's radiator refers to its radiator type and valve type by ID and
 * resolves them through the engine. A forecast calls PreparaPrevisionale before
 * CalcolaPrevisionale; a sizing run needs the in-memory radiator values set before
 * CalcolaTermoregolazione.
 */
#pragma once
// The plant of a heat-cost accounting: buildings with their dwelling units
// and the radiators installed in them, the rooms of collective use, the
// radiator types and the valve types with their pre-setting positions.

#include "accounting/Proprieta.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo::accounting {

// The heating meter of a dwelling unit or room.
enum class TContatoreRiscaldamento : uint8_t {
    // Numbered by position from 0, so a value inserted in the middle renumbers those after it.
    // "None" and "no accounting" are separate values and must not be treated as one.
    tcrNone,
    tcrContatoreCalore,
    tcrRipartitore,
    tcrNoContabilizzazione,
};

// The hot-water meter of a dwelling unit or room.
enum class TContatoreACS : uint8_t {
    // As above, tcaNone and tcaNoContabilizzazione are distinct values, 0 and 2.
    tcaNone,
    tcaContatoreVolumetrico,
    tcaNoContabilizzazione,
};

// Declared ahead because the interfaces refer to each other in both directions, such as a building
// to its units and a unit back to its building.
class ICONTEdificio;
class ICONTSubalterno;
class ICONTRadiatoreSubalterno;
class ICONTLocale;
class ICONTRadiatore;
class ICONTValvola;
class ICONTPosizione;
using ICONTEdificioPtr = std::shared_ptr<ICONTEdificio>;
using ICONTSubalternoPtr = std::shared_ptr<ICONTSubalterno>;
using ICONTRadiatoreSubalternoPtr = std::shared_ptr<ICONTRadiatoreSubalterno>;
using ICONTLocalePtr = std::shared_ptr<ICONTLocale>;
using ICONTRadiatorePtr = std::shared_ptr<ICONTRadiatore>;
using ICONTValvolaPtr = std::shared_ptr<ICONTValvola>;
using ICONTPosizionePtr = std::shared_ptr<ICONTPosizione>;

// Each collection is a class of its own and not an alias, so it is a distinct type that interface
// queries can tell apart. Virtual inheritance gives one shared base when a class reaches the
// interface by several paths.
class ICONTEdifici : public virtual IUNICollectionOf<ICONTEdificio> {};
class ICONTSubalterni : public virtual IUNICollectionOf<ICONTSubalterno> {};
class ICONTRadiatoriSubalterno : public virtual IUNICollectionOf<ICONTRadiatoreSubalterno> {};
class ICONTLocali : public virtual IUNICollectionOf<ICONTLocale> {};
class ICONTRadiatori : public virtual IUNICollectionOf<ICONTRadiatore> {};
class ICONTValvole : public virtual IUNICollectionOf<ICONTValvola> {};
class ICONTPosizioni : public virtual IUNICollectionOf<ICONTPosizione> {};
using ICONTEdificiPtr = std::shared_ptr<ICONTEdifici>;
using ICONTSubalterniPtr = std::shared_ptr<ICONTSubalterni>;
using ICONTRadiatoriSubalternoPtr = std::shared_ptr<ICONTRadiatoriSubalterno>;
using ICONTLocaliPtr = std::shared_ptr<ICONTLocali>;
using ICONTRadiatoriPtr = std::shared_ptr<ICONTRadiatori>;
using ICONTValvolePtr = std::shared_ptr<ICONTValvole>;
using ICONTPosizioniPtr = std::shared_ptr<ICONTPosizioni>;

// --- interfaces ------------------------------------------------------------------------------------

class ICONTEdificio : public virtual IUNICollectionItem {
public:
    virtual ICONTSubalterniPtr GetSubalterni() const = 0;
};

// One entry is a type and a name; Q1uicli, for example, becomes the accessor GetQ1uicli and the
// field FQ1uicli, and is registered as a property. Q1uicli, Q1uiacs, Pprev and mp are inputs to
// the forecast; mqcli, mqacs, mphi and the Ssing and Stsing values are written by it.
#define KELVO_CONT_SUBALTERNO(X)                                                                 \
    X(double, MillesimiInvernale) X(double, MillesimiACS) X(double, Q1uicli) X(double, Q1uiacs)  \
    X(double, Quicliprev) X(double, Quiacsprev) X(double, Ssinguicliprev) X(double, Ssinguiacsprev) \
    X(double, Ssinguccliprev) X(double, Ssingucacsprev) X(double, mp) X(double, mphi)            \
    X(double, mqcli) X(double, mqacs) X(double, Ssingpcliprev) X(double, Ssingpacsprev)          \
    X(double, Pprev) X(double, Stsinguicliprev) X(double, Stsinguiacsprev) X(double, Stsinguiprev) \
    X(bool, ContatoreCombinato) X(TContatoreRiscaldamento, ContatoreRiscaldamento)               \
    X(TContatoreACS, ContatoreACS) X(double, kcli) X(double, kacs) X(bool, Montante)             \
    X(double, PerditaMontante)

class ICONTSubalterno : public virtual IUNICollectionItem {
public:
    // Null when the unit's collection does not belong to a building.
    virtual ICONTEdificioPtr GetEdificio() const = 0;
    virtual ICONTRadiatoriSubalternoPtr GetRadiatoriSubalterno() const = 0;
    KELVO_CONT_SUBALTERNO(KELVO_CONT_INTF)
    virtual ICONTEnginePtr GetEngine() const = 0;
    // Copies the Q1 consumptions into Quicliprev and Quiacsprev; call it before
    // CalcolaPrevisionale, or the charges use whatever those two held.
    virtual void PreparaPrevisionale() = 0;
    // Needs the engine's unit costs, shared charges and totals to be final. It calls
    // CalcolaMillesimi itself, so the thousandths need no separate call.
    virtual void CalcolaPrevisionale() = 0;
    // Can be called alone when only the shares are wanted; it leaves the charges untouched.
    virtual void CalcolaMillesimi() = 0;
};

// The same meter data as a unit, but with collective consumptions and no charges: the engine's
// collective charge is spread over the units by their mp.
#define KELVO_CONT_LOCALE(X)                                                                     \
    X(double, Q1uccli) X(double, Q1ucacs) X(double, Quccliprev) X(double, Qucacsprev)            \
    X(bool, ContatoreCombinato) X(TContatoreRiscaldamento, ContatoreRiscaldamento)               \
    X(TContatoreACS, ContatoreACS) X(double, kcli) X(double, kacs) X(bool, Montante)             \
    X(double, PerditaMontante)

class ICONTLocale : public virtual IUNICollectionItem {
public:
    KELVO_CONT_LOCALE(KELVO_CONT_INTF)
    virtual void PreparaPrevisionale() = 0;
};

// Adds no members, but gives radiator types their own interface, so that they are not confused
// with ICONTRadiatoreSubalterno, the radiator installed in a unit.
class ICONTRadiatore : public virtual IUNICollectionItem {};

class ICONTValvola : public virtual IUNICollectionItem {
public:
    virtual ICONTPosizioniPtr GetPosizioni() const = 0;
};

// Posizione is the label shown to the user. Kv is a thousandth of the scale of KvRichiesto and
// KvScelto: 0.35 here is compared as 350. Positions have to stand in order of rising Kv, since the
// choice stops at the first one large enough.
#define KELVO_CONT_POSIZIONE(X) X(std::string, Posizione) X(double, Kv)

class ICONTPosizione : public virtual IUNICollectionItem {
public:
    // Null when the position's collection does not belong to a valve.
    virtual ICONTValvolaPtr GetValvola() const = 0;
    KELVO_CONT_POSIZIONE(KELVO_CONT_INTF)
};

// The published results of a unit radiator, after its two references.
#define KELVO_CONT_RADIATORE_SUBALTERNO(X)                                                       \
    X(double, PotenzaRadiatore) X(double, Portata)

// Written by CalcolaTermoregolazione, which sets the numbers to 0 and clears Posizione when there
// is no valve or no position. Posizione may carry the note in brackets after the label, so it is
// not always equal to a label of the valve.
#define KELVO_CONT_RADIATORE_SUBALTERNO_RISULTATI(X)                                             \
    X(double, KvRichiesto) X(double, KvScelto) X(std::string, Posizione) X(double, DPDispositivo) \
    X(double, Qeff)

// Kept in memory only: the loader sets them before a sizing run.
#define KELVO_CONT_RADIATORE_SUBALTERNO_MEMORIA(X) X(int32_t, DistanzaGruppoPompaggio) X(int32_t, Maggiorazione)

// A radiator installed in a unit. It holds its own power and flow, and points to the radiator type
// and valve type shared by the whole engine.
class ICONTRadiatoreSubalterno : public virtual IUNICollectionItem {
public:
    virtual ICONTEnginePtr GetEngine() const = 0;
    virtual ICONTSubalternoPtr GetSubalterno() const = 0;
    virtual ICONTRadiatorePtr GetRadiatore() const = 0;
    // Stores just the ID; null clears the reference to 0. The object must therefore be found in
    // the engine's own collection to be resolved again.
    virtual void SetRadiatore(const ICONTRadiatorePtr &Radiatore) = 0;
    virtual ICONTValvolaPtr GetValvola() const = 0;
    virtual void SetValvola(const ICONTValvolaPtr &Valvola) = 0;
    virtual int32_t GetIDRadiatore() const = 0;
    // Only stores the number, so it can be set before the engine holds the type; GetRadiatore
    // resolves it later.
    virtual void SetIDRadiatore(int32_t Value) = 0;
    virtual int32_t GetIDValvola() const = 0;
    virtual void SetIDValvola(int32_t Value) = 0;
    KELVO_CONT_RADIATORE_SUBALTERNO(KELVO_CONT_INTF)
    KELVO_CONT_RADIATORE_SUBALTERNO_MEMORIA(KELVO_CONT_INTF)
    KELVO_CONT_RADIATORE_SUBALTERNO_RISULTATI(KELVO_CONT_INTF)
    // Sizes the radiator's valve; a radiator without a valve, or whose valve
    // has no positions, gets every result 0.
    virtual void CalcolaTermoregolazione() = 0;
    // Chooses the valve position for KvRichiesto, writes Posizione and
    // answers its coefficient in (kg/h)/bar½; Nota gets "*F.S." (no position
    // large enough) or "*1" (already the first one is), else stays as passed.
    virtual double ScegliPosizione(std::string &Nota) = 0;
};

// --- classes ---------------------------------------------------------------------------------------

class TCONTSubalterni;
// Needed here because the classes below hold these collections by shared pointer, while the
// collections themselves can only be defined after their item classes.
class TCONTRadiatoriSubalterno;
class TCONTPosizioni;

class TCONTEdificio : public TUNICollectionItem, public virtual ICONTEdificio {
    KELVO_PERSISTENT(TCONTEdificio, TUNICollectionItem)
public:
    static std::string ItemName() { return "Edificio"; }
    // An owner is optional. An item built without one has no path to an engine until it gets an
    // owner.
    explicit TCONTEdificio(IXMLPersistent *ACollection = nullptr);
    ICONTSubalterniPtr GetSubalterni() const override;

private:
    // Created once in the constructor. GetSubalterni hands out this same collection and not a
    // copy, so changes made through it are changes to the building.
    std::shared_ptr<TCONTSubalterni> FSubalterni;
};

class TCONTSubalterno : public TUNICollectionItem, public virtual ICONTSubalterno {
    KELVO_PERSISTENT(TCONTSubalterno, TUNICollectionItem)
public:
    static std::string ItemName() { return "Subalterno"; }
    // In a unit without a collection GetEngine is null, and CalcolaMillesimi and
    // CalcolaPrevisionale then return without touching the results.
    explicit TCONTSubalterno(IXMLPersistent *ACollection = nullptr);

    ICONTEdificioPtr GetEdificio() const override;
    ICONTRadiatoriSubalternoPtr GetRadiatoriSubalterno() const override;
    ICONTEnginePtr GetEngine() const override;
    void PreparaPrevisionale() override;
    void CalcolaPrevisionale() override;
    void CalcolaMillesimi() override;

private:
    std::shared_ptr<TCONTRadiatoriSubalterno> FRadiatoriSubalterno;
    KELVO_CONT_SUBALTERNO(KELVO_CONT_IMPL)
};

class TCONTLocale : public TUNICollectionItem, public virtual ICONTLocale {
    KELVO_PERSISTENT(TCONTLocale, TUNICollectionItem)
public:
    static std::string ItemName() { return "Locale"; }
    explicit TCONTLocale(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
    // Seeds only the room's two consumptions; a room has no further calculation step.
    void PreparaPrevisionale() override;

    KELVO_CONT_LOCALE(KELVO_CONT_IMPL)
};

class TCONTRadiatore : public TUNICollectionItem, public virtual ICONTRadiatore {
    KELVO_PERSISTENT(TCONTRadiatore, TUNICollectionItem)
public:
    static std::string ItemName() { return "Radiatore"; }
    explicit TCONTRadiatore(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
};

class TCONTValvola : public TUNICollectionItem, public virtual ICONTValvola {
    KELVO_PERSISTENT(TCONTValvola, TUNICollectionItem)
public:
    static std::string ItemName() { return "Valvola"; }
    explicit TCONTValvola(IXMLPersistent *ACollection = nullptr);
    ICONTPosizioniPtr GetPosizioni() const override;

private:
    // Its owner is this valve, which is how a position finds its way back in GetValvola.
    std::shared_ptr<TCONTPosizioni> FPosizioni;
};

class TCONTPosizione : public TUNICollectionItem, public virtual ICONTPosizione {
    KELVO_PERSISTENT(TCONTPosizione, TUNICollectionItem)
public:
    static std::string ItemName() { return "Posizione"; }
    explicit TCONTPosizione(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
    ICONTValvolaPtr GetValvola() const override;

    KELVO_CONT_POSIZIONE(KELVO_CONT_IMPL)
};

class TCONTRadiatoreSubalterno : public TUNICollectionItem, public virtual ICONTRadiatoreSubalterno {
    KELVO_PERSISTENT(TCONTRadiatoreSubalterno, TUNICollectionItem)
public:
    // The same item name as TCONTRadiatore, so the name alone does not tell an installed radiator
    // from a radiator type; the collection around it does.
    static std::string ItemName() { return "Radiatore"; }
    explicit TCONTRadiatoreSubalterno(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    ICONTEnginePtr GetEngine() const override;
    ICONTSubalternoPtr GetSubalterno() const override;
    ICONTRadiatorePtr GetRadiatore() const override;
    void SetRadiatore(const ICONTRadiatorePtr &Radiatore) override;
    ICONTValvolaPtr GetValvola() const override;
    void SetValvola(const ICONTValvolaPtr &Valvola) override;
    int32_t GetIDRadiatore() const override { return FIDRadiatore; }
    void SetIDRadiatore(int32_t Value) override { FIDRadiatore = Value; }
    int32_t GetIDValvola() const override { return FIDValvola; }
    void SetIDValvola(int32_t Value) override { FIDValvola = Value; }
    void CalcolaTermoregolazione() override;
    double ScegliPosizione(std::string &Nota) override;

private:
    // 0 means no radiator type, and GetRadiatore then answers null without asking the engine.
    int32_t FIDRadiatore = 0;
    // 0 means no valve, and the sizing then yields zero results.
    int32_t FIDValvola = 0;
    // The first list is registered by hand in Condominio.cpp so that IDValvola follows Portata. A
    // value added to that list needs its own registration line there, while the results list is
    // registered through its macro and the in-memory list is not registered.
    KELVO_CONT_RADIATORE_SUBALTERNO(KELVO_CONT_IMPL)
    KELVO_CONT_RADIATORE_SUBALTERNO_MEMORIA(KELVO_CONT_IMPL)
    KELVO_CONT_RADIATORE_SUBALTERNO_RISULTATI(KELVO_CONT_IMPL)
};

// --- collections -----------------------------------------------------------------------------------

#define KELVO_CONT_COLLECTION(Collection, Interface, Item)                                       \
    class Collection : public TUNICollection, public virtual Interface {                         \
        KELVO_PERSISTENT(Collection, TUNICollection)                                             \
    public:                                                                                      \
        explicit Collection(IXMLPersistent *AOwner = nullptr)                                    \
            : TUNICollection(AOwner, &::kelvo::engine::ClassOf<Item>())                          \
        {                                                                                        \
        }                                                                                        \
    };

// Each collection passes its item class to the base, so these lines must follow the item classes.
// Take care with the third and fifth: TCONTRadiatoriSubalterno holds the radiators of one unit,
// TCONTRadiatori the radiator types.
KELVO_CONT_COLLECTION(TCONTEdifici, ICONTEdifici, TCONTEdificio)
KELVO_CONT_COLLECTION(TCONTSubalterni, ICONTSubalterni, TCONTSubalterno)
KELVO_CONT_COLLECTION(TCONTRadiatoriSubalterno, ICONTRadiatoriSubalterno, TCONTRadiatoreSubalterno)
KELVO_CONT_COLLECTION(TCONTLocali, ICONTLocali, TCONTLocale)
KELVO_CONT_COLLECTION(TCONTRadiatori, ICONTRadiatori, TCONTRadiatore)
KELVO_CONT_COLLECTION(TCONTValvole, ICONTValvole, TCONTValvola)
KELVO_CONT_COLLECTION(TCONTPosizioni, ICONTPosizioni, TCONTPosizione)

} // namespace kelvo::accounting
