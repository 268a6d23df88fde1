#include "editor/dmStampaFabbisogni.h"

namespace kelvo::editor {

using db::FieldType;

namespace {

// The band below shows again only the rows of the current row above.
void Rifiltra(db::TDataSet &sopra, db::TDataSet &sotto)
{
    if (sopra.IsEmpty() || sopra.FieldByName("ID").IsNull() || !sotto.Active() || !sotto.Filtered()) return;
    sotto.SetFiltered(false);
    sotto.SetFiltered(true);
}

} // namespace

TStampaFabbisogni::TStampaFabbisogni(document::TDocument *Document)
    : reports::TStampaBase(Document), documento_(Document)
{
    Edifici.SetName("Edifici");
    Edifici.CreateField("ID", FieldType::Integer);
    Edifici.CreateField("Edificio", FieldType::String, 255);
    Subalterni.SetName("Subalterni");
    Subalterni.CreateField("IDEdificio", FieldType::Integer);
    Subalterni.CreateField("ID", FieldType::Integer);
    Subalterni.CreateField("subalterno", FieldType::String, 255);
    Zone.SetName("Zone");
    Zone.CreateField("IDSubalterno", FieldType::Integer);
    Zone.CreateField("zona", FieldType::String, 255);
    for (const char *f : {"Qh", "Qw", "Qc"}) Zone.CreateField(f, FieldType::Float);
    Subalterni.OnFilterRecord = [this](db::TDataSet &ds, bool &accept) {
        accept = !Edifici.IsEmpty() &&
                 ds.FieldByName("IDEdificio").AsInteger() == Edifici.FieldByName("ID").AsInteger();
    };
    Zone.OnFilterRecord = [this](db::TDataSet &ds, bool &accept) {
        accept = !Subalterni.IsEmpty() &&
                 ds.FieldByName("IDSubalterno").AsInteger() == Subalterni.FieldByName("ID").AsInteger();
    };
    Edifici.AfterScroll = [this](db::TDataSet &ds) { Rifiltra(ds, Subalterni); };
    Subalterni.AfterScroll = [this](db::TDataSet &ds) { Rifiltra(ds, Zone); };
}

void TStampaFabbisogni::CaricaFabbisogni()
{
    const TDatiFabbisogni dati = editor::CaricaFabbisogni(*documento_);
    for (framework::TMemData *t : {&Edifici, &Subalterni, &Zone}) {
        t->SetFiltered(false);
        t->Close();
        t->Open();
    }
    for (const auto &[nome, valore] : dati.Variabili) EkRTF1.SetVariable(nome, valore);
    for (const TEdificioFabbisogni &e : dati.Edifici) Edifici.AppendRecord({e.ID, e.Edificio});
    for (const TSubalternoFabbisogni &s : dati.Subalterni) Subalterni.AppendRecord({s.IDEdificio, s.ID, s.subalterno});
    for (const TZonaFabbisogni &z : dati.Zone) Zone.AppendRecord({z.IDSubalterno, z.zona, z.Qh, z.Qw, z.Qc});
    EkRTF1.SetVariable("TotQh", dati.TotQh);
    EkRTF1.SetVariable("TotQw", dati.TotQw);
    EkRTF1.SetVariable("TotQc", dati.TotQc);
    Subalterni.SetFiltered(true);
    Zone.SetFiltered(true);
    Edifici.First();
}

void TStampaFabbisogni::CreateReport()
{
    CaricaFabbisogni();
    NormalizeLineBreaks();
    RunTemplate({&Edifici, &Subalterni, &Zone});
}

} // namespace kelvo::editor
