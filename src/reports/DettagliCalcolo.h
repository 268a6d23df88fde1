#pragma once
// The folding collections of the calculation reports. The engine keeps the
// envelope per room surface, so one structure, window type, door type or
// thermal-bridge type occurs once per surface that uses it; a report lists
// it once per boundary (the outside or one adjacent room) with the areas and
// heat-transfer coefficients summed. The solar collection does the same for
// the opaque solar gains, one line per distinct set of solar inputs.
//
// Plain data only: the report reads the engine and hands each element over
// as numbers; rooms and zones travel as opaque references that the report
// casts back. Names and sort positions come from the document tree through
// TAlberoDettagli.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::reports {

// The kind of the structure of a room surface, as the folding needs it.
enum class TGenereStruttura {
    PareteEsterna,
    PareteInterna,
    PavimentoEsterno,
    PavimentoInterno,
    Solaio,
    SoffittoInterno,
    SoffittoEsterno,
};

// Exposure ordinals: horizontal, S, SW, W, NW, N, NE, E, SE.
inline constexpr int kEspOrizzontale = 0;

// Names and positions of tree records (empty name and position 0 when the
// tree has no such record).
struct TAlberoDettagli {
    std::function<std::string(int ID)> Nome;
    std::function<int(int ID)> Posizione;
};

// The room surface (wall) that carries an element, as far as the boundary
// of the element is concerned.
struct TParete {
    TGenereStruttura Genere = TGenereStruttura::PareteEsterna;
    int Esposizione = kEspOrizzontale;
    // External surface resistance of the wall's structure, m2K/W.
    double Rse = 0;
    // The adjacent room (opaque); empty when the wall has none.
    std::shared_ptr<void> LocaleAdiacente;
    // The adjacent room's zone is a solar greenhouse.
    bool AdiacenteZonaSerra = false;
};

// One folded line.
struct TDettagliStruttura {
    int ID = 0;
    // 0 the element itself, 1 a window's sub-window panel, 2 its shutter box.
    uint8_t Tipo = 0;
    std::string Nome;
    int Posizione = 0;
    bool AdiacenteSerra = false;
    int Esposizione = kEspOrizzontale;
    double Rse = 0;
    double A = 0;  // m2; for thermal bridges the length, m
    double U = 0;  // W/m2K of the first element; psi W/mK for bridges
    double H = 0;  // W/K, summed
};

// A list of lines sortable by tree position.
class TSortedCollection {
public:
    // The first line with equal ID, Tipo, AdiacenteSerra and Esposizione and
    // a U within 1e-8 of KeyU; nullptr when none.
    TDettagliStruttura *Find(int ID, uint8_t Tipo, double KeyU, int Esposizione, bool AdiacenteSerra);
    TDettagliStruttura &Add(TDettagliStruttura Line);
    // Ascending Posizione by the quicksort the lists have always used: equal
    // positions come out in the order it leaves them, not stably.
    void Sort();
    int Count() const { return int(items_.size()); }
    TDettagliStruttura &Item(int Index) { return items_.at(size_t(Index)); }
    const TDettagliStruttura &Item(int Index) const { return items_.at(size_t(Index)); }

private:
    void QuickSort(int L, int R);
    std::vector<TDettagliStruttura> items_;
};

class TDettagliTrasmissione;

// The elements toward one boundary.
class TDettagliLocale {
public:
    TDettagliLocale(TDettagliTrasmissione &Owner, std::shared_ptr<void> Locale, bool ZonaRiscaldata,
                    std::shared_ptr<void> Zona);

    // The adjacent room; empty for the outside.
    std::shared_ptr<void> Locale;
    // The adjacent room's zone, kept only when that zone is heated.
    std::shared_ptr<void> Zona;
    bool ZonaRiscaldata = false;

    TSortedCollection Pareti, Orizzontali, Porte, Finestre, PontiTermici;

    // An opaque surface of structure IDStruttura: U of the structure, USuperficie
    // the surface's own U (the folding key; it differs against the ground).
    void AddStruttura(const TParete &W, int IDStruttura, double Area, double UStruttura, double USuperficie);
    // The sub-window panel and the shutter box of a window of type IDFinestra.
    void AddSottofinestra(const TParete &W, int IDFinestra, double A, double U);
    void AddCassonetto(const TParete &W, int IDFinestra, double A, double U);
    // A placed window of type IDFinestra: its area and January U; with its
    // type's perimeter bridge (HasPonte) of psi Psi along Perimetro.
    void AddFinestra(const TParete &W, int IDFinestra, double Area, double Uw, bool HasPonte, int IDPonte,
                     double Psi, double Perimetro);
    void AddPonteTermico(const TParete &W, int IDPonte, double Psi, double Lunghezza);
    void AddPorta(const TParete &W, int IDPorta, double Area, double U);

    int StruttureCount() const;
    // Walls, floors and ceilings, doors, windows seen as one list.
    const TDettagliStruttura &GetStruttura(int Index) const;
    int PontiTermiciCount() const { return PontiTermici.Count(); }
    const TDettagliStruttura &GetPonteTermico(int Index) const { return PontiTermici.Item(Index); }
    void Sort();
    TDettagliTrasmissione &GetDocument() const { return owner_; }

private:
    void AddElemento(const TParete &W, uint8_t Tipo, const std::string &Nome, double A, double U, double H, int ID,
                     double KeyU);
    void AddLinea(TSortedCollection &List, const TParete &W, int ID, double KeyU, double Rse, double A, double U);
    TDettagliTrasmissione &owner_;
};

class TDettagliTrasmissione {
public:
    explicit TDettagliTrasmissione(TAlberoDettagli Albero) : Albero(std::move(Albero)) {}

    TAlberoDettagli Albero;

    // The group of a boundary, created when there is none. Locale empty for
    // the outside; ZonaRiscaldata and Zona describe the adjacent room's zone.
    TDettagliLocale &GetDettagliLocale(const std::shared_ptr<void> &Locale = nullptr, bool ZonaRiscaldata = false,
                                       const std::shared_ptr<void> &Zona = nullptr);
    TDettagliLocale *FindDettagliLocale(const std::shared_ptr<void> &Locale = nullptr, bool ZonaRiscaldata = false,
                                        const std::shared_ptr<void> &Zona = nullptr);
    // Sorts every group's lists, then puts the outside group first.
    void Sort();
    int Count() const { return int(items_.size()); }
    TDettagliLocale &Item(int Index) { return *items_.at(size_t(Index)); }

    std::string NomeAlbero(int ID) const { return Albero.Nome ? Albero.Nome(ID) : std::string(); }
    int PosizioneAlbero(int ID) const { return Albero.Posizione ? Albero.Posizione(ID) : 0; }

private:
    std::vector<std::unique_ptr<TDettagliLocale>> items_;
};

using TMensile = std::array<double, 12>;  // months 1 to 12 at indexes 0 to 11

// One line of the opaque solar gains.
struct TDettagliSolariItem {
    int ID = 0;
    std::string Nome;
    double Rse = 0;
    int Esposizione = kEspOrizzontale;
    double Alfasol = 0;
    double A = 0;
    double Asol = 0;
    double U = 0;
    TMensile Fhor{}, Fov{}, Ffin{}, Fshob{};
};

// An element as the solar lines read it: the line data and what it adds.
struct TElementoSolare {
    int ID = 0;
    double Rse = 0;
    int Esposizione = kEspOrizzontale;
    double Alfasol = 0;
    double U = 0;
    TMensile Fhor{}, Fov{}, Ffin{}, Fshob{};
    double Area = 0;   // added to A
    double Asolop = 0; // added to Asol
};

class TDettagliSolari {
public:
    // The first line with the element's data; nullptr when none.
    TDettagliSolariItem *Find(const TElementoSolare &E);
    // Folds the element into its line (created with Nome when new) and returns the line.
    TDettagliSolariItem &Add(const TElementoSolare &E, const std::string &Nome);
    int Count() const { return int(items_.size()); }
    const TDettagliSolariItem &Item(int Index) const { return items_.at(size_t(Index)); }

    static bool SameValues(const TMensile &A, const TMensile &B);

private:
    std::vector<TDettagliSolariItem> items_;
};

} // namespace kelvo::reports
