#pragma once
// Objects for the item and map tests: a persistent class with two properties
// and a plain class hierarchy that writes extra data at two levels. Each
// counts its live instances so that tests see copies, releases and leaks.
// The persistent class is registered for streaming by name at start-up.

#include "lib/containers/Persistent.h"
#include "lib/containers/Variables.h"

#include <string>

namespace containers_test {

using namespace kelvo::containers;

class TTestPersistent : public TPersistent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo *ClassType() const override { return &ClassInfo; }
    static int alive;
    TTestPersistent() { ++alive; }
    TTestPersistent(int value, std::string name) : Valore(value), Nome(std::move(name)) { ++alive; }
    ~TTestPersistent() override { --alive; }

    int Valore = 0;
    std::string Nome;

    void DefineProperties(TFiler &filer) override
    {
        filer.DefineProperty(
            "Valore", [this](TReader &r) { Valore = int(r.ReadInteger()); },
            [this](TWriter &w) { w.WriteInteger(Valore); }, Valore != 0);
        filer.DefineProperty(
            "Nome", [this](TReader &r) { Nome = r.ReadString(); }, [this](TWriter &w) { w.WriteString(Nome); },
            !Nome.empty());
    }
};

class TPlainBase : public TObject {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo *ClassType() const override { return &ClassInfo; }
    static int alive;
    TPlainBase() { ++alive; }
    ~TPlainBase() override { --alive; }
    int Numero = 0;
};

class TPlainDerived : public TPlainBase {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo *ClassType() const override { return &ClassInfo; }
    std::string Testo;
};

} // namespace containers_test
