#include "framework/dmArchiveDatiClimatici.h"

#include "framework/KelvoUtils.h"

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
    // Coordinates are shown and typed as degrees, minutes and seconds.
    db::TDataSetNotifyEvent root = Comuni.AfterOpen;
    Comuni.AfterOpen = [root](db::TDataSet &ds) {
        if (root) root(ds);
        SetDegreesTextHandlers(ds.FieldByName("Latitudine"));
        SetDegreesTextHandlers(ds.FieldByName("Longitudine"));
    };
    Comuni.OnNewRecord = [](db::TDataSet &ds) { ds.FieldByName("Provincia").SetAsString(""); };
}

const TArchiveDatiClimaticiClass &TArchiveDatiClimatici::ClassRef()
{
    static const TArchiveDatiClimaticiClass instance;
    return instance;
}

} // namespace kelvo::framework
