// The project data of the 3D building model, read in one pass over the two
// tables it needs.

#include "layout/KelvoShapes3DData.h"

#include "document/dmDocument.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::layout {

model::TKelvo3DProjectData ReadKelvo3DProjectData(document::TDocument &doc)
{
    model::TKelvo3DProjectData data;
    auto num = [](db::TQXQuery &q, const char *name) { return db::VarToFloatZero(q.FieldByName(name).Value()); };
    auto strutture = db::NewSQLQuery(doc.Connection, "SELECT ID, U, Spessore FROM Strutture");
    strutture->Open();
    for (strutture->First(); !strutture->Eof(); strutture->Next())
        data.Strutture[db::VarToIntZero(strutture->FieldByName("ID").Value())] = {num(*strutture, "U"),
                                                                                 num(*strutture, "Spessore") / 100};
    auto finestre = db::NewSQLQuery(
        doc.Connection, "SELECT ID, AreaTotale, Asottofinestra, Uws, Ucassonetto, ID_StrutturaSottofinestra FROM Finestre");
    finestre->Open();
    for (finestre->First(); !finestre->Eof(); finestre->Next()) {
        model::TKelvo3DWindow w;
        w.AreaTotale = num(*finestre, "AreaTotale");
        w.Asottofinestra = num(*finestre, "Asottofinestra");
        w.Uws = num(*finestre, "Uws");
        w.Ucassonetto = num(*finestre, "Ucassonetto");
        w.ID_StrutturaSottofinestra = db::VarToIntZero(finestre->FieldByName("ID_StrutturaSottofinestra").Value());
        data.Finestre[db::VarToIntZero(finestre->FieldByName("ID").Value())] = w;
    }
    data.UsaLivelloTerreno = doc.UsesLivelloTerreno();
    return data;
}

} // namespace kelvo::layout
