#include "framework/dmArchiveDatiClimatici.h"

namespace kelvo::framework {

std::unique_ptr<TArchiveBase> TArchiveDatiClimaticiClass::Create(bool isBase) const
{
    return std::make_unique<TArchiveDatiClimatici>(isBase);
}

TArchiveDatiClimatici::TArchiveDatiClimatici(bool isBase) : TArchiveBase(isBase)
{
    Comuni.SetName("Comuni");
    Comuni.SetConnection(&Connection);
    Comuni.SetCommandType(db::cmdTable);
    Comuni.SetCommandText("Comuni");
    SetTreeRoot(Comuni, "Comuni");
}

const TArchiveDatiClimaticiClass &TArchiveDatiClimatici::ClassRef()
{
    static const TArchiveDatiClimaticiClass instance;
    return instance;
}

} // namespace kelvo::framework
