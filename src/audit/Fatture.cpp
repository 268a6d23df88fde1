#include "audit/Fatture.h"

#include <algorithm>

namespace kelvo::audit {

void SalvaFatture(IArchivioFatture &Archivio, int32_t IDSubalterno, std::vector<TRigaFattura> &Righe)
{
    std::vector<int32_t> tenuti;
    for (TRigaFattura &riga : Righe) {
        if (riga.Vuota()) {
            // Its stored bill, if any, goes with the orphans below.
            riga.ID.reset();
            continue;
        }
        if (riga.ID && *riga.ID != 0 && Archivio.Aggiorna(*riga.ID, riga)) {
            tenuti.push_back(*riga.ID);
            continue;
        }
        riga.ID = Archivio.Aggiungi(IDSubalterno, riga);
        tenuti.push_back(*riga.ID);
    }
    for (int32_t id : Archivio.IDSubalterno(IDSubalterno))
        if (std::find(tenuti.begin(), tenuti.end(), id) == tenuti.end()) Archivio.Elimina(id);
}

} // namespace kelvo::audit
