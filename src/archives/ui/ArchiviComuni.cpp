#include "archives/ui/ArchiviComuni.h"

#include "framework/KelvoUtils.h"
#include "framework/dmDocsManager.h"
#include "framework/dmDocumentBase.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::archives::ui {

framework::TArchiveKelvo &ArchivioKelvo(int source)
{
    framework::TDocsManager &m = framework::ui::GetDocsManager();
    framework::TArchiveKelvo *a = source == 0 ? m.GetBaseArchiveKelvo() : m.GetUserArchiveKelvo();
    if (!a) throw EWarning("L'archivio del programma non è disponibile.");
    return *a;
}

void FiltraTipologie(db::TDataSet &ds, uint8_t mask)
{
    const std::string terms = framework::BuildTipologiaFilter(mask);
    ds.SetFilter(terms.empty() ? std::string() : "(Tipologia = NULL) OR " + terms);
    ds.SetFiltered(!terms.empty());
}

db::TADOConnection *DatiTecnici()
{
    framework::TArchiveBase *a = framework::ui::GetDocsManager().GetArchiveData();
    return a ? &a->Connection : nullptr;
}

db::TADOConnection &DatiTecniciObbligatori()
{
    db::TADOConnection *c = DatiTecnici();
    if (!c) throw EWarning("L'archivio dei dati tecnici non è disponibile.");
    return *c;
}

std::unique_ptr<db::TQXQuery> AlberoDocumento(framework::TDocumentBase *document, const std::string &rootName, int kind,
                                              const std::string &table, const std::string &idAlias,
                                              bool soloProgetto)
{
    if (!document) throw EWarning("Nessun documento aperto.");
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
        document->Connection,
        "SELECT *, " + table + ".ID AS " + idAlias + " FROM (SELECT TOP 1 1 AS ID, Null AS ParentID, ? AS Nome, 1 AS "
        "Posizione, 1 AS Tipo FROM DatiGenerali UNION SELECT ID, 1 AS ParentID, Nome, Posizione, Tipo FROM Tree WHERE "
        "Tipo = " + std::to_string(kind) + (soloProgetto ? " AND Scenario = False" : "") +
            " ORDER BY ParentID, Posizione) AS T LEFT JOIN " + table + " ON T.ID = " + table + ".ID",
        Variant(rootName));
    q->EnableControls();
    q->Open();
    return q;
}

} // namespace kelvo::archives::ui
