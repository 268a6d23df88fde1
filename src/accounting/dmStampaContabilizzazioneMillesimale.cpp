/*
 * Fills one memory table with a row per dwelling unit, sets four totals as report variables and
 * runs the template over the table. The constructor lays out the columns, and PrepareReportData
 * empties and refills the table from the engine; FillVariables does this just before the template
 * runs. The energy totals are read from the engine, whereas the totals of the thousandths are
 * added up here, row by row.
 */
#include "accounting/dmStampaContabilizzazioneMillesimale.h"

namespace kelvo::accounting {

using db::FieldType;

TStampaContabilizzazioneMillesimale::TStampaContabilizzazioneMillesimale(document::TDocument &Document)
    : TStampaContabilizzazione(Document)
{
    Millesimi.SetName("Millesimi");
    Millesimi.CreateField("ID", FieldType::Integer, 0);
    Millesimi.CreateField("Edificio", FieldType::String, 128);
    Millesimi.CreateField("Unita", FieldType::String, 128);
    for (const char *n : {"Qhcli", "Qhacs", "mcli", "macs"}) Millesimi.CreateField(n, FieldType::Float, 0);
    Millesimi.Open();
}

TStampaContabilizzazioneMillesimale::~TStampaContabilizzazioneMillesimale() = default;

void TStampaContabilizzazioneMillesimale::AfterConstruction()
{
    TStampaContabilizzazione::AfterConstruction();
    // Starting values, given as doubles so that the totals hold a number before PrepareReportData
    // replaces them.
    for (const char *n : {"Qhclitotale", "Qhacstotale", "mclitotale", "macstotale"}) SetVar(n, 0.0);
}

void TStampaContabilizzazioneMillesimale::PrepareReportData()
{
    // Named with its class because this class's own FillVariables calls PrepareReportData: a plain
    // call would recurse without end.
    TStampaContabilizzazione::FillVariables();
    const ICONTEnginePtr e = Engine();
    SetVar("Qhclitotale", e->GetQhcli());
    SetVar("Qhacstotale", e->GetQhacs());
    // Emptied first, so that preparing twice does not list a unit twice.
    Millesimi.Close();
    Millesimi.Open();
    // The totals are the sums of the printed rows: 1000 when anything was
    // consumed, 0 when nothing was (every share is then 0).
    double mcli = 0, macs = 0;
    const ICONTEdificiPtr edifici = e->GetEdifici();
    for (int i = 0; i < edifici->GetCount(); ++i) {
        const ICONTEdificioPtr edificio = edifici->GetItem(i);
        const ICONTSubalterniPtr unita = edificio->GetSubalterni();
        for (int j = 0; j < unita->GetCount(); ++j) {
            const ICONTSubalternoPtr u = unita->GetItem(j);
            AggiungiRigaStampaContabilizzazione(Millesimi, [&] {
                Millesimi.FieldByName("ID").SetAsInteger(u->GetID());
                Millesimi.FieldByName("Edificio").SetAsString(TreeName(edificio->GetID()));
                Millesimi.FieldByName("Unita").SetAsString(TreeName(u->GetID()));
                Millesimi.FieldByName("Qhcli").SetAsFloat(u->GetQ1uicli());
                Millesimi.FieldByName("Qhacs").SetAsFloat(u->GetQ1uiacs());
                Millesimi.FieldByName("mcli").SetAsFloat(u->Getmqcli());
                Millesimi.FieldByName("macs").SetAsFloat(u->Getmqacs());
            });
            mcli += u->Getmqcli();
            macs += u->Getmqacs();
        }
    }
    SetVar("mclitotale", mcli);
    SetVar("macstotale", macs);
    // Back to the first row after the appends, ready for the walk over the table.
    Millesimi.First();
}

void TStampaContabilizzazioneMillesimale::FillVariables()
{
    PrepareReportData();
    RunTemplate({&Millesimi});
}

} // namespace kelvo::accounting
