#pragma once
// The accounting objects keep their properties in lists of (type, name)
// pairs, one list per class and stretch of its element order: each list
// declares the interface's getter and setter, the class's field with its
// getter and setter, and the published property, so that the three never
// drift apart.

#include "engine/core/Collections.h"

#include <cmath>

// In an interface: the pure getter and setter of each pair.
#define KELVO_CONT_INTF(Type, Name)          \
    virtual Type Get##Name() const = 0;      \
    virtual void Set##Name(Type Value) = 0;

// In a class: the field (0, false or empty until set) and its getter and setter.
#define KELVO_CONT_IMPL(Type, Name)                               \
public:                                                           \
    Type Get##Name() const override { return F##Name; }           \
    void Set##Name(Type Value) override { F##Name = Value; }      \
                                                                  \
private:                                                          \
    Type F##Name{};

// In a class's property list: the published property on its field.
#define KELVO_CONT_PROP(Type, Name) P.Add(#Name, &ThisClass::F##Name);

namespace kelvo::accounting {

using engine::IInterfacePtr;
using engine::IUNICollection;
using engine::IUNICollectionItem;
using engine::IUNICollectionOf;
using engine::IXMLPersistent;
using engine::TUNICollection;
using engine::TUNICollectionItem;

// Divisors whose absolute value is at most this are taken as zero.
inline constexpr double kZero = 1e-8;
inline bool IsZero(double Value) { return std::fabs(Value) <= kZero; }

class ICONTEngine;
using ICONTEnginePtr = std::shared_ptr<ICONTEngine>;

// The accounting engine above an object, the object itself included;
// nullptr when no object of its owner chain is one.
ICONTEnginePtr GetCONTEngine(const engine::TXMLPersistent *Object);

} // namespace kelvo::accounting
