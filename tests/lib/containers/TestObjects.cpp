#include "TestObjects.h"

namespace containers_test {

int TTestPersistent::alive = 0;
int TPlainBase::alive = 0;

const TClassInfo TTestPersistent::ClassInfo("TTestPersistent", &TPersistent::ClassInfo,
                                            []() -> TObject * { return new TTestPersistent; });

const TClassInfo TPlainBase::ClassInfo(
    "TPlainBase", &TObject::ClassInfo, []() -> TObject * { return new TPlainBase; },
    [](TObject &o, TVariableStream &s) { s.WriteInteger(static_cast<TPlainBase &>(o).Numero); },
    [](TObject &o, TVariableStream &s) { static_cast<TPlainBase &>(o).Numero = s.ReadInteger(); });

const TClassInfo TPlainDerived::ClassInfo(
    "TPlainDerived", &TPlainBase::ClassInfo, []() -> TObject * { return new TPlainDerived; },
    [](TObject &o, TVariableStream &s) { s.WriteString(static_cast<TPlainDerived &>(o).Testo); },
    [](TObject &o, TVariableStream &s) { static_cast<TPlainDerived &>(o).Testo = s.ReadString(); });

namespace {

struct Registration {
    Registration() { RegisterClass(TTestPersistent::ClassInfo); }
} registration;

} // namespace

} // namespace containers_test
