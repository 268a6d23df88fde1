#pragma once
// Types every engine unit shares: the engine's exceptions, the set type that
// published set properties use, and the enumerations of structures,
// generators and heat-transfer fluids.

#include "lib/util/Exceptions.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace kelvo::engine {

// The engine's own error; its message is shown to the user as it reads.
class EUNIException : public EWarning {
public:
    using EWarning::EWarning;
};

// An object asked for an interface or class it does not have.
class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception("Invalid class typecast") {}
    using Exception::Exception;
};

// An index outside a list, series or collection.
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError IndexOutOfBounds(int64_t index)
    {
        return EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};

// A set of up to 32 members of an enumeration, held as the bit mask of the
// members' ordinals (bit i for the member of ordinal i).
template <class E>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds enumeration members");

public:
    using Element = E;
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E m : members) Include(m);
    }
    static constexpr TSet FromBits(uint32_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }
    constexpr uint32_t Bits() const { return FBits; }
    constexpr bool Contains(E m) const { return Ordinal(m) < 32 && (FBits >> Ordinal(m)) & 1u; }
    constexpr void Include(E m)
    {
        if (Ordinal(m) < 32) FBits |= 1u << Ordinal(m);
    }
    constexpr void Exclude(E m)
    {
        if (Ordinal(m) < 32) FBits &= ~(1u << Ordinal(m));
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet &operator+=(TSet o) { FBits |= o.FBits; return *this; }
    constexpr bool operator==(const TSet &) const = default;

private:
    static constexpr uint32_t Ordinal(E m) { return uint32_t(std::underlying_type_t<E>(m)); }
    uint32_t FBits = 0;
};

template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {};

// Structure kinds; the same codes as the structure records' Tipologia.
enum class TUNITipoStruttura : uint8_t {
    uetsPareteEsterna = 0,
    uetsPareteInterna = 1,
    uetsPavimentoEsterno = 2,
    uetsPavimentoInterno = 3,
    uetsSolaio = 4,
    uetsSoffittoInterno = 5,
    uetsSoffittoEsterno = 6,
};

// Where a generator stands.
enum class TUNIGeneratoreUbicazione : uint8_t {
    ueGeneratoreUbicazioneSpazioRiscaldato = 0,
    ueGeneratoreUbicazioneTipoBSpazioRiscaldato = 1,
    ueGeneratoreUbicazioneCentraleTermica = 2,
    ueGeneratoreUbicazioneEsterno = 3,
};

// Heat-pump kinds: cold source and hot side.
enum class TUNIPompaDiCaloreTipo : uint8_t {
    uePompaDiCaloreAriaAria = 0,
    uePompaDiCaloreAriaAcqua = 1,
    uePompaDiCaloreAcquaAria = 2,
    uePompaDiCaloreAcquaAcqua = 3,
    uePompaDiCaloreTerrenoAria = 4,
    uePompaDiCaloreTerrenoAcqua = 5,
};

// Heat-transfer fluids; as a set, water is bit value 1 and air bit value 2.
enum class TUNIFluidoTermovettore : uint8_t {
    ueFluidoTermovettoreAcqua = 0,
    ueFluidoTermovettoreAria = 1,
};
using TUNIFluidiTermovettori = TSet<TUNIFluidoTermovettore>;

} // namespace kelvo::engine
