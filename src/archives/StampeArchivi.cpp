/*
 * Builds the report modules for the archive prints and for the sheet of a single window. Each
 * archive module type is wrapped by ClassOf in a descriptor holding its name, whether it has a
 * detail print, and functions that find the archive root and create the module. The public
 * functions pick a descriptor and hand it to Print, which fills a request and passes it to the
 * descriptor's Create, ending in Configured. The window sheet needs no request and is created
 * directly from the document.
 */
#include "archives/StampeArchivi.h"

#include "archives/dmStampaArchivioFinestre.h"
#include "archives/dmStampaArchivioStrutture.h"
#include "lib/util/Exceptions.h"

namespace kelvo::archives {

namespace {

// Create gets only the archive kind and the connection; the other request values are set on the
// new module here, so a field added to the request has no effect until it is copied in this
// function.
template <class T>
std::unique_ptr<framework::TPrintBase> Configured(const framework::TArchivePrintRequest &r)
{
    std::unique_ptr<T> module = framework::TPrintBase::Create<T>(r.ArchiveKind, r.Connection);
    module->SetDetailMode(r.DetailMode);
    module->Categories = r.Categories;
    module->Title = r.Title;
    module->SetSelection(r.StartKey);
    return module;
}

template <class T>
framework::TArchivePrintClass ClassOf(const char *name)
{
    // The lambdas capture nothing: T is fixed at compile time, and connection and request arrive
    // with each call.
    return {name, T::HasDetailPrint(), [](db::TADOConnection &c) { return T::GetArchiveRoot(c); },
            [](const framework::TArchivePrintRequest &r) { return Configured<T>(r); }};
}

std::unique_ptr<framework::TPrintBase> Print(const framework::TArchivePrintClass &cls, int ArchiveKind,
                                             db::TADOConnection &Connection, bool Detail, bool WholeArchive,
                                             const Variant &Selected, const std::string &Title)
{
    framework::TArchivePrintRequest r;
    r.ArchiveKind = ArchiveKind;
    r.Connection = &Connection;
    // A request for sheets falls back to the index when the class has no detail print.
    r.DetailMode = Detail && cls.HasDetailPrint;
    r.Title = Title;
    // For the whole archive the start key is the root of the class and Selected is ignored.
    r.StartKey = WholeArchive ? cls.GetArchiveRoot(Connection) : Selected;
    return cls.Create(r);
}

} // namespace

const framework::TArchivePrintClass &StampaArchivioStruttureClass(int TipoArchivio)
{
    // Statics, so the references returned stay valid after the call. All three are built on the
    // first call, whatever kind is asked for.
    static const framework::TArchivePrintClass pareti = ClassOf<TStampaArchivioPareti>("TStampaArchivioPareti");
    static const framework::TArchivePrintClass solai = ClassOf<TStampaArchivioSolai>("TStampaArchivioSolai");
    static const framework::TArchivePrintClass porte = ClassOf<TStampaArchivioPorte>("TStampaArchivioPorte");
    switch (TipoArchivio) {
    case kArchivioPareti: return pareti;
    case kArchivioSolai: return solai;
    case kArchivioPorte: return porte;
    default: throw EAssertionFailed("Assertion failure (structures archive kind 1 to 3) in StampeArchivi");
    }
}

const framework::TArchivePrintClass &StampaArchivioFinestreClass()
{
    static const framework::TArchivePrintClass cls = ClassOf<TStampaArchivioFinestre>("TStampaArchivioFinestre");
    return cls;
}

std::unique_ptr<framework::TPrintBase> NewStampaArchivioStrutture(int TipoArchivio, int ArchiveKind,
                                                                  db::TADOConnection &Connection, bool Detail,
                                                                  bool WholeArchive, const Variant &Selected,
                                                                  const std::string &Title)
{
    return Print(StampaArchivioStruttureClass(TipoArchivio), ArchiveKind, Connection, Detail, WholeArchive, Selected,
                 Title);
}

std::unique_ptr<framework::TPrintBase> NewStampaArchivioFinestre(int ArchiveKind, db::TADOConnection &Connection,
                                                                 bool Detail, bool WholeArchive,
                                                                 const Variant &Selected, const std::string &Title)
{
    return Print(StampaArchivioFinestreClass(), ArchiveKind, Connection, Detail, WholeArchive, Selected, Title);
}

std::unique_ptr<framework::TPrintBase> NewStampaFinestra(framework::TDocumentBase &Document, int WindowID)
{
    return framework::TPrintBase::Create<TStampaFinestra>(&Document, WindowID);
}

} // namespace kelvo::archives
