#include "certificates/SoggettiEsportati.h"

#include "framework/dmArchiveSoggetti.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"

namespace kelvo::certificates {

std::string AccodaSoggettoEsportato(framework::TArchiveSoggetti &Archivio, const std::string &Nominativo,
                                    int Larghezza,
                                    const std::function<void(db::TQXTable &, const std::string &Unico)> &Campi)
{
    db::TQXTable &t = Archivio.tblSoggetti;
    if (!t.Active()) t.Open();
    const Variant radice = db::LookupValue(Archivio.Connection, "SELECT TOP 1 ID FROM Soggetti WHERE Tipo = 1");
    const int cartella = db::FindOrAddTreeNode(t, radice.IsNullOrEmpty() ? Variant(-1) : radice, "Elementi esportati", 3);
    if (Larghezza <= 0) {
        const db::TField &campoNome = t.FieldByName("Nome");
        Larghezza = campoNome.Size() > 0 ? campoNome.Size() : 255;
    }
    const std::string unico = db::UniqueName(t, cartella, Nominativo, "", Larghezza);
    const int posizione = db::MaxChildPosition(cartella, t) + 1;
    t.Append();
    try {
        t.FieldByName("ParentID").SetValue(cartella);
        t.FieldByName("Nome").SetValue(unico);
        t.FieldByName("Tipo").SetValue(8);
        t.FieldByName("Posizione").SetValue(posizione);
        if (Campi) Campi(t, unico);
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
    return unico;
}

} // namespace kelvo::certificates
