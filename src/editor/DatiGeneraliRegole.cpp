#include "editor/DatiGeneraliRegole.h"

#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::editor {

TDatiGeneraliPrima DatiGeneraliPrima(document::TDocument &Document)
{
    db::TDataSet &g = Document.DatiGenerali;
    TDatiGeneraliPrima r;
    r.Classificazione = g.FieldByName("Classificazione").Value();
    r.TempProgetto = Document.GetClassTemp(r.Classificazione);
    r.TipoCalcolo = g.FieldByName("TipoCalcolo").AsInteger();
    return r;
}

bool DiagnosiAttivata(int TipoCalcoloPrima, int TipoCalcoloDopo)
{
    return (TipoCalcoloPrima & 1) == 0 && (TipoCalcoloDopo & 1) != 0;
}

namespace {

bool Uguali(const Variant &a, const Variant &b)
{
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    return a.AsFloat() == b.AsFloat();
}

bool Esiste(document::TDocument &Document, const std::string &Sql, const Variant &Parametri = Variant())
{
    return !db::LookupValue(Document.Connection, Sql, Parametri).IsNull();
}

} // namespace

void ScriviDatiGenerali(document::TDocument &Document, const TDatiGeneraliPrima &Prima,
                        const std::function<bool(const std::string &)> &Chiedi)
{
    db::TDataSet &g = Document.DatiGenerali;
    const Variant nuova = g.FieldByName("Classificazione").Value();
    if (!Uguali(nuova, Prima.Classificazione)) {
        bool riassegna;
        if (!nuova.IsNull() && Esiste(Document, "SELECT ID FROM Zone WHERE (Classificazione <> ?)", nuova))
            riassegna = Chiedi(kDomandaRiassegnaClassificazione);
        else
            riassegna = Esiste(Document, "SELECT ID FROM Zone WHERE (Classificazione IS NULL)");
        if (riassegna) {
            db::ExecSQLParams(Document.Connection, "UPDATE Zone SET Classificazione = ?", nuova);
            if (Document.Zone.Active()) db::RefreshDataSet(Document.Zone, "ID");
            Document.ValidateZoneClassifications();
            // Rooms set by hand to another temperature keep it.
            const Variant nuovaTi = Document.GetClassTemp(nuova);
            // A category without design temperature blanks no room. The
            // rooms of a floor-plan document follow its layout instead.
            if (!nuovaTi.IsNull() && !Document.IsCAD()) {
                if (Prima.TempProgetto.IsNull())
                    db::ExecSQLParams(Document.Connection,
                                      "UPDATE Stanze SET Ti = ? WHERE (ParentID IS NOT NULL) AND (Ti IS NULL)", nuovaTi);
                else
                    db::ExecSQLParams(Document.Connection,
                                      "UPDATE Stanze SET Ti = ? WHERE (ParentID IS NOT NULL) AND ((Ti = ?) OR (Ti IS NULL))",
                                      Variant::Array({nuovaTi, Prima.TempProgetto}));
                if (Document.Stanze.Active()) db::RefreshDataSet(Document.Stanze, "ID");
            }
        }
    }
    if (DiagnosiAttivata(Prima.TipoCalcolo, g.FieldByName("TipoCalcolo").AsInteger()))
        Document.NotifyCalculationReset(false);
}

} // namespace kelvo::editor
