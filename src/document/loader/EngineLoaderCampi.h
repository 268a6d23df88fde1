#pragma once
// Readings of a loader row shared by every step: a Null column reads 0 (and
// False), and a code column outside its enumeration ends the load with a
// message that names the element, since the engine's setters store any number.

#include "engine/core/Types.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/DataSet.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace kelvo::engine::campi {

inline double Reale(db::TDataSet &Record, const char *Campo) { return Record.FieldByName(Campo).AsFloat(); }
inline int32_t Intero(db::TDataSet &Record, const char *Campo) { return Record.FieldByName(Campo).AsInteger(); }
inline bool Logico(db::TDataSet &Record, const char *Campo) { return Record.FieldByName(Campo).AsBoolean(); }
inline bool Nullo(db::TDataSet &Record, const char *Campo) { return Record.FieldByName(Campo).IsNull(); }
inline std::string Testo(db::TDataSet &Record, const char *Campo) { return Record.FieldByName(Campo).AsString(); }

// A service set stored as an integer (bit 1 heating, 2 hot water, 4 cooling).
inline TUNIServizi ServiziDa(int32_t Codice) { return TUNIServizi::FromBits(IntegerToServizi(Codice).Bits()); }

// "Accumulo 12": the element and the ID of its row.
inline std::string Nome(const char *Elemento, db::TDataSet &Record, const char *ColonnaID = "ID")
{
    return std::string(Elemento) + " " + std::to_string(Intero(Record, ColonnaID));
}

// Valore as the enumeration E when it lies in 0..Massimo (or up to Ultimo).
template <class E>
E Codice(int32_t Valore, int Massimo, const std::string &Elemento, const char *Campo)
{
    if (Valore < 0 || Valore > Massimo)
        throw EUNIException(Elemento + ": valore " + std::to_string(Valore) + " non valido per " + Campo);
    return E(Valore);
}

template <class E>
E Codice(db::TDataSet &Record, const char *Campo, int Massimo, const std::string &Elemento)
{
    return Codice<E>(Intero(Record, Campo), Massimo, Elemento, Campo);
}

template <class E>
    requires std::is_enum_v<E>
E Codice(db::TDataSet &Record, const char *Campo, E Ultimo, const std::string &Elemento)
{
    return Codice<E>(Intero(Record, Campo), int(Ultimo), Elemento, Campo);
}

} // namespace kelvo::engine::campi
