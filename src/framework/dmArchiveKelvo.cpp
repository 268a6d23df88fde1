#include "framework/dmArchiveKelvo.h"

namespace kelvo::framework {

std::unique_ptr<TArchiveBase> TArchiveKelvoClass::Create(bool isBase) const
{
    return std::make_unique<TArchiveKelvo>(isBase);
}

TArchiveKelvo::TArchiveKelvo(bool isBase) : TArchiveBase(isBase)
{
    Materiali.SetName("Materiali");
    Materiali.SetConnection(&Connection);
    Materiali.SetCommandType(db::cmdTableDirect);
    Materiali.SetCommandText("Materiali");
    SetTreeRoot(Materiali, "Materiali");
}

const TArchiveKelvoClass &TArchiveKelvo::ClassRef()
{
    static const TArchiveKelvoClass instance;
    return instance;
}

} // namespace kelvo::framework
