/*
 * Declares the energy carriers, generators and seasons of the accounting engine twice over: as
 * abstract ICONT interfaces that the calculations work through, and as TCONT classes that hold the
 * data. Fields of type double are listed once in X-macros; a list is expanded in the interface and
 * again in its class, so the two stay in step. A season owns rows for its generators, carriers,
 * dwelling units and common rooms, and these rows refer to the plant's items by ID. The Calcola
 * methods build on one another's results, in the sequence that TCONTEngine::CalcolaConsuntivo runs
 * them.
 */
#pragma once
// The energy carriers and heat generators of an accounted plant, and its
// heating seasons with the meter readings taken in each.

#include "accounting/Condominio.h"

namespace kelvo::accounting {

// The enumerators take their numbers from their position, so a value inserted in the middle
// renumbers those after it. tgNull is 0, which is what a value-initialised field holds.
enum class TTipoGeneratore : uint8_t {
    tgNull,
    tgCombustibile,
    tgPompa,
    tgCogenerazione,
    tgTeleriscaldamento,
    tgScaldaAcqua,
    tgElettrico,
    tgSolareTermico,
};

// What the generator's own meter measures.
enum class TTipologiaContabilizzazione : uint8_t {
    // Being 0, this is the state of a new generator until SetContabilizzazione is called.
    ttcNone,
    ttcCalore,
    ttcCombustibile,
    ttcEnergia,
};

// Declared ahead of their definitions because the pointer aliases and collection interfaces below
// need the names, and the interfaces in turn use those aliases in their signatures.
class ICONTVettore;
class ICONTGeneratore;
class ICONTStagione;
class ICONTGeneratoreStagione;
class ICONTVettoreStagione;
class ICONTSubalternoStagione;
class ICONTLocaleStagione;
class ICONTLocaleUsoCollettivoStagione;
using ICONTVettorePtr = std::shared_ptr<ICONTVettore>;
using ICONTGeneratorePtr = std::shared_ptr<ICONTGeneratore>;
using ICONTStagionePtr = std::shared_ptr<ICONTStagione>;
using ICONTGeneratoreStagionePtr = std::shared_ptr<ICONTGeneratoreStagione>;
using ICONTVettoreStagionePtr = std::shared_ptr<ICONTVettoreStagione>;
using ICONTSubalternoStagionePtr = std::shared_ptr<ICONTSubalternoStagione>;
using ICONTLocaleStagionePtr = std::shared_ptr<ICONTLocaleStagione>;
using ICONTLocaleUsoCollettivoStagionePtr = std::shared_ptr<ICONTLocaleUsoCollettivoStagione>;

// Each collection interface adds no members; it gives the collection of one item type a name of
// its own. The virtual base means that a class reaching it along several paths still holds one
// copy.
class ICONTVettori : public virtual IUNICollectionOf<ICONTVettore> {};
class ICONTGeneratori : public virtual IUNICollectionOf<ICONTGeneratore> {};
class ICONTStagioni : public virtual IUNICollectionOf<ICONTStagione> {};
class ICONTGeneratoriStagione : public virtual IUNICollectionOf<ICONTGeneratoreStagione> {};
class ICONTVettoriStagione : public virtual IUNICollectionOf<ICONTVettoreStagione> {};
class ICONTSubalterniStagione : public virtual IUNICollectionOf<ICONTSubalternoStagione> {};
class ICONTLocaliStagione : public virtual IUNICollectionOf<ICONTLocaleStagione> {};
class ICONTLocaliUsoCollettivoStagione : public virtual IUNICollectionOf<ICONTLocaleUsoCollettivoStagione> {};
using ICONTVettoriPtr = std::shared_ptr<ICONTVettori>;
using ICONTGeneratoriPtr = std::shared_ptr<ICONTGeneratori>;
using ICONTStagioniPtr = std::shared_ptr<ICONTStagioni>;
using ICONTGeneratoriStagionePtr = std::shared_ptr<ICONTGeneratoriStagione>;
using ICONTVettoriStagionePtr = std::shared_ptr<ICONTVettoriStagione>;
using ICONTSubalterniStagionePtr = std::shared_ptr<ICONTSubalterniStagione>;
using ICONTLocaliStagionePtr = std::shared_ptr<ICONTLocaliStagione>;
using ICONTLocaliUsoCollettivoStagionePtr = std::shared_ptr<ICONTLocaliUsoCollettivoStagione>;

// --- carriers and generators -----------------------------------------------------------------------

#define KELVO_CONT_VETTORE(X)                                                                    \
    X(double, PCI) X(double, Q1vecli) X(double, Q1veacs) X(double, Qvecliprev)                   \
    X(double, Qveacsprev) X(double, C1ve) X(double, kcli) X(double, kacs) X(bool, Elettrico)

// An energy carrier of the plant. Once PreparaPrevisionale has run, the engine multiplies
// Qvecliprev and Qveacsprev by C1ve to get the forecast energy cost, so C1ve is a price per unit
// of those quantities. Elettrico also decides which carrier serves a generator that names none.
class ICONTVettore : public virtual IUNICollectionItem {
public:
    // Expands the list into the accessors that callers use through the interface, such as GetC1ve.
    // A field added to the list appears here and in TCONTVettore together.
    KELVO_CONT_VETTORE(KELVO_CONT_INTF)
    virtual void PreparaPrevisionale() = 0;
};

// Qgncliprev and Qgnacsprev are the values the engine adds up over the generators, heating and hot
// water apart, to get the plant's forecast totals. They are read just after PreparaPrevisionale.
#define KELVO_CONT_GENERATORE(X)                                                                 \
    X(double, Q1gncli) X(double, Q1gnacs) X(double, Qgncliprev) X(double, Qgnacsprev)            \
    X(double, kcli) X(double, kacs) X(double, eta) X(double, Eccedenza)

// A heat generator of the plant, as opposed to ICONTGeneratoreStagione, which holds what the same
// generator did in one season.
class ICONTGeneratore : public virtual IUNICollectionItem {
public:
    virtual TTipoGeneratore GetTipo() const = 0;
    virtual void SetTipo(TTipoGeneratore Value) = 0;
    virtual int32_t GetIDCombustibile() const = 0;
    virtual void SetIDCombustibile(int32_t Value) = 0;
    // Callers have to allow for null: the final allocation then takes the season's first carrier
    // marked Elettrico in place of a match by ID.
    virtual ICONTVettorePtr GetCombustibile() const = 0;
    virtual void SetCombustibile(const ICONTVettorePtr &Combustibile) = 0;
    virtual TTipologiaContabilizzazione GetContabilizzazione() const = 0;
    virtual void SetContabilizzazione(TTipologiaContabilizzazione Value) = 0;
    KELVO_CONT_GENERATORE(KELVO_CONT_INTF)
    virtual void PreparaPrevisionale() = 0;
};

// --- seasons ---------------------------------------------------------------------------------------

#define KELVO_CONT_STAGIONE_SPESE(X) X(double, S1cm) X(double, S1cr)

// Names ending in clicons belong to heating and those ending in acscons to hot water. The two
// services are accounted separately up to Stcons, which the rounding sets to the sum of the
// rounded Stclicons and Stacscons. urTot is the total of allocator units that the heat is divided
// by.
#define KELVO_CONT_STAGIONE(X)                                                                   \
    X(double, Qtclicons) X(double, Qtacscons) X(double, Qtcons) X(double, Scmclicons)            \
    X(double, Scmacscons) X(double, Scrclicons) X(double, Scracscons) X(double, Stclicons)       \
    X(double, Stacscons) X(double, Stcons) X(double, cclicons) X(double, cacscons)               \
    X(double, Seclicons) X(double, Seacscons) X(double, Qtinvcli) X(double, Qtcccli)             \
    X(double, Qtsccli) X(double, urTot) X(double, Qtuiclicons) X(double, Qtuiacscons)            \
    X(double, Qtucclicons) X(double, Qtucacscons) X(double, Qinvclicons) X(double, Qinvacscons)  \
    X(double, Suiclicons) X(double, Suiacscons) X(double, Succlicons) X(double, Sucacscons)      \
    X(double, Spclicons) X(double, Spacscons)

// One heating season, with its rows and totals. The calculations communicate through the fields of
// the season and its rows instead of through return values, so a method called too early works on
// numbers that are not there yet.
class ICONTStagione : public virtual IUNICollectionItem {
public:
    KELVO_CONT_STAGIONE_SPESE(KELVO_CONT_INTF)
    virtual ICONTGeneratoriStagionePtr GetGeneratori() const = 0;
    // The engine passes the readings of these rows on to the generators that use the same carrier,
    // so a carrier missing here leaves its generators without a call to CalcolaConsumi.
    virtual ICONTVettoriStagionePtr GetVettori() const = 0;
    virtual ICONTSubalterniStagionePtr GetSubalterni() const = 0;
    virtual ICONTLocaliUsoCollettivoStagionePtr GetLocaliUsoCollettivo() const = 0;
    KELVO_CONT_STAGIONE(KELVO_CONT_INTF)
    virtual void CalcolaConsumiGeneratori() = 0;
    // Run after CalcolaConsumiGeneratori and before CalcolaSpese.
    virtual void CalcolaSpeseEnergia() = 0;
    virtual void CalcolaSpese() = 0;
    // Run just when the plant works with allocators, before the units' and rooms' heating
    // consumption. It is a different step from CalcolaConsumiInvolontari, whose name differs by
    // little and which runs later with or without allocators.
    virtual void CalcolaConsumoInvolontario() = 0;
    // Run once the heating consumption of the units and common rooms has been calculated. With
    // allocators, the heat still to be divided is worked out straight afterwards.
    virtual void CalcolaConsumiContabilizzati() = 0;
    // Needs both heating and hot water consumption of the units and rooms to be final, which is
    // why the engine calls it after the two CalcolaConsumoACS passes.
    virtual void CalcolaConsumiUnita() = 0;
    virtual void CalcolaConsumiInvolontari() = 0;
    // Last of the season's own steps; the units' CalcolaSpese and CalcolaTotali follow it.
    virtual void CalcolaSpeseUnita() = 0;
};

// One pair of readings for each kind of meter in TTipologiaContabilizzazione: heat, fuel and
// energy. In these lists L1 and L2 are two readings of the same meter; where the engine uses them
// itself, the quantity is L2 minus L1.
#define KELVO_CONT_GENERATORE_STAGIONE_LETTURE(X)                                                \
    X(double, L1ContatoreCalore) X(double, L2ContatoreCalore) X(double, L1ContatoreCombustibile) \
    X(double, L2ContatoreCombustibile) X(double, L1ContatoreEnergia) X(double, L2ContatoreEnergia)

#define KELVO_CONT_GENERATORE_STAGIONE(X) X(double, etagn) X(double, Qgnclicons) X(double, Qgnacscons)

// The season's row of one generator. It carries the generator's own meter readings, while the
// readings of its carrier come in as arguments of CalcolaConsumi.
class ICONTGeneratoreStagione : public virtual IUNICollectionItem {
public:
    KELVO_CONT_GENERATORE_STAGIONE_LETTURE(KELVO_CONT_INTF)
    virtual int32_t GetIDGeneratore() const = 0;
    virtual void SetIDGeneratore(int32_t Value) = 0;
    // A null result makes the final allocation skip the row, so its CalcolaConsumi is not called.
    virtual ICONTGeneratorePtr GetGeneratore() const = 0;
    virtual void SetGeneratore(const ICONTGeneratorePtr &Generatore) = 0;
    KELVO_CONT_GENERATORE_STAGIONE(KELVO_CONT_INTF)
    // L1, L2: the readings of the season carrier of the generator's carrier; PCI: that carrier's.
    virtual void CalcolaConsumi(double L1, double L2, double PCI) = 0;
};

// L1, L2 and the PCI of the carrier are handed to the matching generators. Consumo, Spesa and
// Costo belong to this carrier in this season alone.
#define KELVO_CONT_VETTORE_STAGIONE(X)                                                           \
    X(double, L1) X(double, L2) X(double, Consumo) X(double, Spesa) X(double, Costo)             \
    X(double, Qclicons) X(double, Qacscons)

// The season's row of one carrier. Its CalcolaConsumi runs before anything else in the final
// allocation, ahead of the generators' pass that looks these rows up.
class ICONTVettoreStagione : public virtual IUNICollectionItem {
public:
    KELVO_CONT_VETTORE_STAGIONE(KELVO_CONT_INTF)
    virtual int32_t GetIDCombustibile() const = 0;
    virtual void SetIDCombustibile(int32_t Value) = 0;
    // Rows for which this is null are passed over when a generator looks for its carrier.
    virtual ICONTVettorePtr GetCombustibile() const = 0;
    virtual void SetCombustibile(const ICONTVettorePtr &Combustibile) = 0;
    virtual void CalcolaConsumi() = 0;
};

// Allocator readings of a radiator. With L1 at 100 and L2 at 340 the row adds 240 units to the ur
// of its dwelling unit.
#define KELVO_CONT_LOCALE_STAGIONE(X) X(double, L1) X(double, L2)

// The season's readings for one radiator of a dwelling unit. Despite the class name, the link is
// to a radiator and not to a room.
class ICONTLocaleStagione : public virtual IUNICollectionItem {
public:
    KELVO_CONT_LOCALE_STAGIONE(KELVO_CONT_INTF)
    virtual int32_t GetIDRadiatore() const = 0;
    virtual void SetIDRadiatore(int32_t Value) = 0;
    // Rows for which this is null add nothing to the unit's allocator units.
    virtual ICONTRadiatoreSubalternoPtr GetRadiatore() const = 0;
    virtual void SetRadiatore(const ICONTRadiatoreSubalternoPtr &Radiatore) = 0;
};

// Readings taken for the unit as a whole. Allocator readings are not among them; they are held
// radiator by radiator in the rows of GetLocali.
#define KELVO_CONT_SUBALTERNO_STAGIONE_LETTURE(X)                                                \
    X(double, L1Invernale) X(double, L2Invernale) X(double, L1Combinato) X(double, L2Combinato)  \
    X(double, L1Contatore) X(double, L2Contatore)

// The six Ssing fields are the unit's charges: its own consumption, common rooms and fixed part,
// for heating and for hot water. Stsinguiclicons and Stsinguiacscons add up three of them each,
// and Stsinguicons adds those two sums, so a new charge has to enter the sums in the engine's
// rounding as well.
#define KELVO_CONT_SUBALTERNO_STAGIONE(X)                                                        \
    X(double, Qtscuicli) X(double, Quiclicons) X(double, Quiacscons) X(double, ur)               \
    X(double, Ssinguiclicons) X(double, Ssinguiacscons) X(double, Ssingucclicons)                \
    X(double, Ssingucacscons) X(double, Ssingpclicons) X(double, Ssingpacscons)                  \
    X(double, Stsinguiclicons) X(double, Stsinguiacscons) X(double, Stsinguicons)

// The season's row of one dwelling unit, from readings to bill. For a unit with allocators the
// engine gathers ur from the radiator rows and then replaces Quiclicons with the unit's share of
// the remaining heat.
class ICONTSubalternoStagione : public virtual IUNICollectionItem {
public:
    virtual ICONTStagionePtr GetStagione() const = 0;
    KELVO_CONT_SUBALTERNO_STAGIONE_LETTURE(KELVO_CONT_INTF)
    virtual int32_t GetIDSubalterno() const = 0;
    virtual void SetIDSubalterno(int32_t Value) = 0;
    virtual ICONTSubalternoPtr GetSubalterno() const = 0;
    virtual void SetSubalterno(const ICONTSubalternoPtr &Subalterno) = 0;
    virtual ICONTLocaliStagionePtr GetLocali() const = 0;
    KELVO_CONT_SUBALTERNO_STAGIONE(KELVO_CONT_INTF)
    virtual void CalcolaConsumoRiscaldamento() = 0;
    // Run for the units after the heating of every season is settled, and before the season's
    // CalcolaConsumiUnita.
    virtual void CalcolaConsumoACS() = 0;
    // Relies on the season's CalcolaSpeseUnita having run.
    virtual void CalcolaSpese() = 0;
    // Follows CalcolaSpese on the same unit. The engine's rounding later writes the totals again
    // from the rounded charges.
    virtual void CalcolaTotali() = 0;
};

// Unlike a dwelling unit, a common room has no radiator rows: its allocator readings are the
// single pair L1Ripartitore and L2Ripartitore here.
#define KELVO_CONT_LOCALE_UC_STAGIONE_LETTURE(X)                                                 \
    X(double, L1Invernale) X(double, L2Invernale) X(double, L1Combinato) X(double, L2Combinato)  \
    X(double, L1Contatore) X(double, L2Contatore) X(double, L1Ripartitore) X(double, L2Ripartitore)

#define KELVO_CONT_LOCALE_UC_STAGIONE(X)                                                         \
    X(double, Qtscuccli) X(double, Qucclicons) X(double, Qucacscons) X(double, ur)

// The season's row of one common room. It has consumption but no charges, since the cost of the
// common rooms is shared out among the dwelling units through their Ssinguc fields.
class ICONTLocaleUsoCollettivoStagione : public virtual IUNICollectionItem {
public:
    KELVO_CONT_LOCALE_UC_STAGIONE_LETTURE(KELVO_CONT_INTF)
    virtual int32_t GetIDLocale() const = 0;
    virtual void SetIDLocale(int32_t Value) = 0;
    virtual ICONTLocalePtr GetLocale() const = 0;
    virtual void SetLocale(const ICONTLocalePtr &Locale) = 0;
    KELVO_CONT_LOCALE_UC_STAGIONE(KELVO_CONT_INTF)
    virtual void CalcolaConsumoRiscaldamento() = 0;
    virtual void CalcolaConsumoACS() = 0;
};

// --- classes ---------------------------------------------------------------------------------------

class TCONTVettore : public TUNICollectionItem, public virtual ICONTVettore {
    KELVO_PERSISTENT(TCONTVettore, TUNICollectionItem)
public:
    static std::string ItemName() { return "Vettore"; }
    // The default argument allows an item that belongs to no collection.
    explicit TCONTVettore(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
    void PreparaPrevisionale() override;

    KELVO_CONT_VETTORE(KELVO_CONT_IMPL)
};

// Holds a generator's settings and forecast figures. The carrier is kept as a number and not as an
// object, so the link depends on the ID of the carrier staying the same.
class TCONTGeneratore : public TUNICollectionItem, public virtual ICONTGeneratore {
    KELVO_PERSISTENT(TCONTGeneratore, TUNICollectionItem)
public:
    static std::string ItemName() { return "Generatore"; }
    explicit TCONTGeneratore(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    TTipoGeneratore GetTipo() const override { return FTipo; }
    void SetTipo(TTipoGeneratore Value) override { FTipo = Value; }
    int32_t GetIDCombustibile() const override { return FIDCombustibile; }
    void SetIDCombustibile(int32_t Value) override { FIDCombustibile = Value; }
    ICONTVettorePtr GetCombustibile() const override;
    void SetCombustibile(const ICONTVettorePtr &Combustibile) override;
    TTipologiaContabilizzazione GetContabilizzazione() const override { return FContabilizzazione; }
    void SetContabilizzazione(TTipologiaContabilizzazione Value) override { FContabilizzazione = Value; }
    void PreparaPrevisionale() override;

private:
    // The empty braces give tgNull, so a generator that has not been filled in has a defined type.
    TTipoGeneratore FTipo{};
    int32_t FIDCombustibile = 0;
    TTipologiaContabilizzazione FContabilizzazione{};
    KELVO_CONT_GENERATORE(KELVO_CONT_IMPL)
};

// The season holds pointers to these collections, while the collections need their item classes
// complete. Declaring the names first breaks that circle; the definitions come at the end of the
// header.
class TCONTGeneratoriStagione;
class TCONTVettoriStagione;
class TCONTSubalterniStagione;
class TCONTLocaliStagione;
class TCONTLocaliUsoCollettivoStagione;

// Owns the four collections of rows of one season. Results live in the fields from the macro
// lists, where the engine's final rounding overwrites the money with whole cents.
class TCONTStagione : public TUNICollectionItem, public virtual ICONTStagione {
    KELVO_PERSISTENT(TCONTStagione, TUNICollectionItem)
public:
    static std::string ItemName() { return "Stagione"; }
    // Has no body here because the collection classes are still incomplete at this point, and
    // creating one needs its full definition.
    explicit TCONTStagione(IXMLPersistent *ACollection = nullptr);

    // The four collection getters are defined out of line too: turning a pointer to the concrete
    // collection into one to its interface requires the compiler to know that the one derives from
    // the other.
    ICONTGeneratoriStagionePtr GetGeneratori() const override;
    ICONTVettoriStagionePtr GetVettori() const override;
    ICONTSubalterniStagionePtr GetSubalterni() const override;
    ICONTLocaliUsoCollettivoStagionePtr GetLocaliUsoCollettivo() const override;
    void CalcolaConsumiGeneratori() override;
    void CalcolaSpeseEnergia() override;
    void CalcolaSpese() override;
    void CalcolaConsumoInvolontario() override;
    void CalcolaConsumiContabilizzati() override;
    void CalcolaConsumiUnita() override;
    void CalcolaConsumiInvolontari() override;
    void CalcolaSpeseUnita() override;

private:
    std::shared_ptr<TCONTGeneratoriStagione> FGeneratori;
    std::shared_ptr<TCONTVettoriStagione> FVettori;
    std::shared_ptr<TCONTSubalterniStagione> FSubalterni;
    std::shared_ptr<TCONTLocaliUsoCollettivoStagione> FLocaliUsoCollettivo;
    KELVO_CONT_STAGIONE_SPESE(KELVO_CONT_IMPL)
    KELVO_CONT_STAGIONE(KELVO_CONT_IMPL)
};

// Keeps the generator's ID, its three pairs of readings and the season's results for it.
class TCONTGeneratoreStagione : public TUNICollectionItem, public virtual ICONTGeneratoreStagione {
    KELVO_PERSISTENT(TCONTGeneratoreStagione, TUNICollectionItem)
public:
    // Same item name as the plant's TCONTGeneratore; the two are told apart by the collection they
    // stand in.
    static std::string ItemName() { return "Generatore"; }
    explicit TCONTGeneratoreStagione(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    int32_t GetIDGeneratore() const override { return FIDGeneratore; }
    void SetIDGeneratore(int32_t Value) override { FIDGeneratore = Value; }
    ICONTGeneratorePtr GetGeneratore() const override;
    void SetGeneratore(const ICONTGeneratorePtr &Generatore) override;
    // Takes the carrier's readings as arguments, so the row needs no search of its own among the
    // season's carriers.
    void CalcolaConsumi(double L1, double L2, double PCI) override;

private:
    int32_t FIDGeneratore = 0;
    KELVO_CONT_GENERATORE_STAGIONE_LETTURE(KELVO_CONT_IMPL)
    KELVO_CONT_GENERATORE_STAGIONE(KELVO_CONT_IMPL)
};

// Keeps the carrier's ID with the readings and cost of one season; properties of the carrier that
// hold for all seasons, such as PCI, stay in TCONTVettore.
class TCONTVettoreStagione : public TUNICollectionItem, public virtual ICONTVettoreStagione {
    KELVO_PERSISTENT(TCONTVettoreStagione, TUNICollectionItem)
public:
    static std::string ItemName() { return "Vettore"; }
    explicit TCONTVettoreStagione(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    int32_t GetIDCombustibile() const override { return FIDCombustibile; }
    void SetIDCombustibile(int32_t Value) override { FIDCombustibile = Value; }
    ICONTVettorePtr GetCombustibile() const override;
    void SetCombustibile(const ICONTVettorePtr &Combustibile) override;
    void CalcolaConsumi() override;

private:
    int32_t FIDCombustibile = 0;
    KELVO_CONT_VETTORE_STAGIONE(KELVO_CONT_IMPL)
};

class TCONTLocaleStagione : public TUNICollectionItem, public virtual ICONTLocaleStagione {
    KELVO_PERSISTENT(TCONTLocaleStagione, TUNICollectionItem)
public:
    // The item name says room, although the row is tied to a radiator by FIDRadiatore.
    static std::string ItemName() { return "Locale"; }
    explicit TCONTLocaleStagione(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    int32_t GetIDRadiatore() const override { return FIDRadiatore; }
    void SetIDRadiatore(int32_t Value) override { FIDRadiatore = Value; }
    ICONTRadiatoreSubalternoPtr GetRadiatore() const override;
    void SetRadiatore(const ICONTRadiatoreSubalternoPtr &Radiatore) override;

private:
    int32_t FIDRadiatore = 0;
    KELVO_CONT_LOCALE_STAGIONE(KELVO_CONT_IMPL)
};

// Owns the unit's radiator rows and refers to the dwelling unit itself by ID, so readings of
// several seasons can exist side by side for one unit.
class TCONTSubalternoStagione : public TUNICollectionItem, public virtual ICONTSubalternoStagione {
    KELVO_PERSISTENT(TCONTSubalternoStagione, TUNICollectionItem)
public:
    static std::string ItemName() { return "Subalterno"; }
    explicit TCONTSubalternoStagione(IXMLPersistent *ACollection = nullptr);

    // No field below stores the season. The season already owns its units, and a shared pointer
    // kept here in return would be a cycle that reference counting cannot free.
    ICONTStagionePtr GetStagione() const override;
    int32_t GetIDSubalterno() const override { return FIDSubalterno; }
    void SetIDSubalterno(int32_t Value) override { FIDSubalterno = Value; }
    ICONTSubalternoPtr GetSubalterno() const override;
    void SetSubalterno(const ICONTSubalternoPtr &Subalterno) override;
    ICONTLocaliStagionePtr GetLocali() const override;
    void CalcolaConsumoRiscaldamento() override;
    void CalcolaConsumoACS() override;
    void CalcolaSpese() override;
    void CalcolaTotali() override;

private:
    int32_t FIDSubalterno = 0;
    // Created in the constructor, whose body cannot be given in the class because
    // TCONTLocaliStagione is still incomplete.
    std::shared_ptr<TCONTLocaliStagione> FLocali;
    KELVO_CONT_SUBALTERNO_STAGIONE_LETTURE(KELVO_CONT_IMPL)
    KELVO_CONT_SUBALTERNO_STAGIONE(KELVO_CONT_IMPL)
};

// Keeps the room's ID, its readings and the consumption worked out from them for one season.
class TCONTLocaleUsoCollettivoStagione : public TUNICollectionItem, public virtual ICONTLocaleUsoCollettivoStagione {
    KELVO_PERSISTENT(TCONTLocaleUsoCollettivoStagione, TUNICollectionItem)
public:
    static std::string ItemName() { return "LocaleUsoCollettivo"; }
    explicit TCONTLocaleUsoCollettivoStagione(IXMLPersistent *ACollection = nullptr)
        : TUNICollectionItem(ACollection)
    {
    }

    int32_t GetIDLocale() const override { return FIDLocale; }
    void SetIDLocale(int32_t Value) override { FIDLocale = Value; }
    ICONTLocalePtr GetLocale() const override;
    void SetLocale(const ICONTLocalePtr &Locale) override;
    void CalcolaConsumoRiscaldamento() override;
    void CalcolaConsumoACS() override;

private:
    int32_t FIDLocale = 0;
    KELVO_CONT_LOCALE_UC_STAGIONE_LETTURE(KELVO_CONT_IMPL)
    KELVO_CONT_LOCALE_UC_STAGIONE(KELVO_CONT_IMPL)
};

// Placed after the item classes, which are complete from here on. The first three collections
// belong to the engine, the others to a season or, for TCONTLocaliStagione, to a unit of a season.
KELVO_CONT_COLLECTION(TCONTVettori, ICONTVettori, TCONTVettore)
KELVO_CONT_COLLECTION(TCONTGeneratori, ICONTGeneratori, TCONTGeneratore)
KELVO_CONT_COLLECTION(TCONTStagioni, ICONTStagioni, TCONTStagione)
KELVO_CONT_COLLECTION(TCONTGeneratoriStagione, ICONTGeneratoriStagione, TCONTGeneratoreStagione)
KELVO_CONT_COLLECTION(TCONTVettoriStagione, ICONTVettoriStagione, TCONTVettoreStagione)
KELVO_CONT_COLLECTION(TCONTSubalterniStagione, ICONTSubalterniStagione, TCONTSubalternoStagione)
KELVO_CONT_COLLECTION(TCONTLocaliStagione, ICONTLocaliStagione, TCONTLocaleStagione)
KELVO_CONT_COLLECTION(TCONTLocaliUsoCollettivoStagione, ICONTLocaliUsoCollettivoStagione,
                      TCONTLocaleUsoCollettivoStagione)

} // namespace kelvo::accounting
