#include "archives/dmStampaArchivioStrutture.h"

#include "engine/core/MathUtils.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/DiagrammaGlaser.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportFormat.h"

namespace kelvo::archives {

using db::FieldType;

namespace {

std::string Num(const char *pattern, double value) { return reports::FormatFloatPattern(pattern, value); }
std::string Num(const char *pattern, const db::TField &field)
{
    return field.IsNull() ? std::string() : Num(pattern, field.AsFloat());
}

} // namespace

TStampaArchivioStrutture::TStampaArchivioStrutture(int ArchiveKind, db::TADOConnection *Connection)
    : TStampaArchivioBase(ArchiveKind, Connection)
{
    Strutture.SetName("Strutture");
    Strutture.CreateField("ID", FieldType::Integer);
    Strutture.CreateField("Descrizione", FieldType::String, 128);
    Strutture.CreateField("versoDescrizione", FieldType::String, 128);
    Strutture.CreateField("spessTot", FieldType::Float);
    for (const char *name : {"rSi", "rSe", "trasmTermica", "resTerTot", "TrasmittanzaTerPer", "sfasamento",
                             "smorzamento", "capacita_termica", "massa", "fRsi"})
        Strutture.CreateField(name, FieldType::String, 10);
    for (const char *name : {"CondSup", "CondInt", "CondInt2", "CondInt3"})
        Strutture.CreateField(name, FieldType::String, 1000);
    Strutture.CreateField("Glaser", FieldType::Blob);
    Strutture.CreateField("Picture", FieldType::Blob);
    Strutture.AfterScroll = [this](db::TDataSet &ds) { StruttureAfterScroll(ds); };

    CreaCampiStratiScheda(Strati);
    Strati.OnFilterRecord = [this](db::TDataSet &ds, bool &accept) { StratiFilterRecord(ds, accept); };

    MesiGlaser.SetName("MesiGlaser");
    MesiGlaser.CreateField("Descrizione", FieldType::String, 128);
    for (const char *name : {"Ti", "Pi", "Te", "Pe", "Tsi", "Tsimin", "fRsimin", "gc", "Ma"})
        MesiGlaser.CreateField(name, FieldType::String, 20);
    MesiGlaser.CreateField("IDStruttura", FieldType::Integer);

    QueryStrati = db::NewQuery(*Connection, db::clUseClient);
    QueryStrati->SetName("QueryStrati");
    QueryStrati->SetSQL(
        "SELECT Strutture_Strati.*, Materiali.Nome, Materiali.Lambda, Materiali.Conduttanza, "
        "Materiali.Spessore AS SpessoreMateriale, Materiali.Densita, Materiali.Mu, Materiali.CaloreSpecifico, "
        "Materiali.ID_Retino, Materiali.Categoria, Materiali.Ventilazione, Materiali_Retini.Immagine, "
        "Materiali_Retini.Tipo FROM (Strutture_Strati INNER JOIN Materiali ON Materiali.ID = "
        "Strutture_Strati.ID_Materiale) LEFT JOIN Materiali_Retini ON Materiali_Retini.ID = Materiali.ID_Retino "
        "WHERE Strutture_Strati.ID_Struttura = :ID ORDER BY Strutture_Strati.Posizione");
}

std::string TStampaArchivioStrutture::GetTemplateName()
{
    return DetailMode ? "SchedaStruttura.rtf" : TStampaArchivioBase::GetTemplateName();
}

std::string TStampaArchivioStrutture::GetDetailBandName()
{
    return DetailMode ? "DetailStrutture" : TStampaArchivioBase::GetDetailBandName();
}

Variant TStampaArchivioStrutture::ArchiveRootOfKind(db::TADOConnection &Connection, int TipoArchivio)
{
    return db::LookupValue(Connection, "SELECT TOP 1 ID FROM Strutture WHERE Tipo = ? AND TipoArchivio = ?",
                           Variant::Array({Variant(1), Variant(TipoArchivio)}));
}

void TStampaArchivioStrutture::SetHeaderVariables()
{
    TStampaArchivioBase::SetHeaderVariables();
    if (DetailMode) FillDetail();
}

void TStampaArchivioStrutture::StratiFilterRecord(db::TDataSet &DataSet, bool &Accept)
{
    Accept = VarCompare(DataSet.FieldByName("IDStruttura").Value(), Strutture.FieldByName("ID").Value()) ==
             VarRelation::Equal;
}

void TStampaArchivioStrutture::StruttureAfterScroll(db::TDataSet &DataSet)
{
    if (DataSet.FieldByName("ID").IsNull() || !Strati.Active()) return;
    Strati.SetFiltered(false);
    Strati.SetFiltered(true);
}

void CreaCampiStratiScheda(framework::TMemData &Strati)
{
    Strati.SetName("Strati");
    Strati.CreateField("ID", FieldType::Integer);
    Strati.CreateField("IDStruttura", FieldType::Integer);
    Strati.CreateField("Nome", FieldType::String, 128);
    for (const char *name : {"Spessore", "Lambda", "Conduttanza", "Resistenza", "Densita", "Mu", "Perm"})
        Strati.CreateField(name, FieldType::Float);
    Strati.CreateField("immagine", FieldType::Blob);
}

void AggiungiStratiScheda(framework::TMemData &Strati, int StructureID, db::TDataSet &q)
{
    int n = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        Strati.Append();
        try {
            Strati.FieldByName("ID").SetAsInteger(++n);
            Strati.FieldByName("IDStruttura").SetAsInteger(StructureID);
            Strati.FieldByName("Nome").SetValue(q.FieldByName("Nome").Value());
            const double spessore = q.FieldByName("Spessore").AsFloat();
            Strati.FieldByName("Spessore").SetValue(q.FieldByName("Spessore").Value());
            if (q.FieldByName("Lambda").IsNull()) {
                const double c = q.FieldByName("Conduttanza").AsFloat();
                Strati.FieldByName("Conduttanza").SetAsFloat(c);
                Strati.FieldByName("Resistenza").SetAsFloat(1 / c);
            } else {
                const double lambda = q.FieldByName("Lambda").AsFloat();
                Strati.FieldByName("Lambda").SetAsFloat(lambda);
                Strati.FieldByName("Resistenza").SetAsFloat(spessore / 100 / lambda);
            }
            Strati.FieldByName("Densita").SetValue(q.FieldByName("Densita").Value());
            Strati.FieldByName("Mu").SetValue(q.FieldByName("Mu").Value());
            const double mu = q.FieldByName("Mu").AsFloat();
            // The permeability as a number of three decimals, not a text read back.
            if (mu > 0) Strati.FieldByName("Perm").SetAsFloat(engine::RoundToDecimals(3, 193 / mu));
            Strati.FieldByName("immagine").SetValue(q.FieldByName("Immagine").Value());
            Strati.Post();
        } catch (...) {
            Strati.Cancel();
            throw;
        }
    }
}

void TStampaArchivioStrutture::FillLayers(int StructureID)
{
    db::TQXQuery &q = *QueryStrati;
    q.Parameters().ParamByName("ID").SetValue(Variant(StructureID));
    if (q.Active())
        q.Requery();
    else
        q.Open();
    AggiungiStratiScheda(Strati, StructureID, q);
}

void TStampaArchivioStrutture::FillDetail()
{
    // Sections of the shared template that only the building's sheet fills.
    EkRTF1.SetVariable("Edificio", false);
    EkRTF1.SetVariable("Porta", false);
    Strutture.Open();
    Strati.Open();
    MesiGlaser.Open();
    db::TQXQuery &master = *DetailQuery;
    master.Open();
    engine::TStruttura calcolo;
    for (master.First(); !master.Eof(); master.Next()) {
        const int id = master.FieldByName("ID").AsInteger();
        FillLayers(id);
        calcolo.LoadFromDataSet(master, *QueryStrati);
        // A manufacturer's transmittance is the structure's, as the calculation
        // takes it: the sheet's resistance and decrement factor follow it
        // rather than the layers'. The calculator serves every sheet of the run.
        calcolo.GetStruttura()->SetUnota(false);
        const db::TField *produttore = master.FindField("Dati_Produttore");
        const db::TField &u = master.FieldByName("U");
        if (produttore && !produttore->IsNull() && produttore->AsBoolean() && !u.IsNull() && u.AsFloat() > 0)
            calcolo.GetStruttura()->SetU(u.AsFloat());
        calcolo.CalculateStructure();
        // The section at real thickness with the hatches, without curves.
        calcolo.DrawGlaserDiagram(250, 250, false, true, true, false, 0, 1);
        Strutture.Append();
        try {
            Strutture.FieldByName("ID").SetAsInteger(id);
            Strutture.FieldByName("Descrizione").SetValue(master.FieldByName("Nome").Value());
            Strutture.FieldByName("versoDescrizione")
                .SetAsString(master.FieldByName("Tipologia").AsInteger() >= 2 ? "dall'alto verso il basso"
                                                                               : "dall'interno verso l'esterno");
            Strutture.FieldByName("spessTot").SetValue(master.FieldByName("Spessore").Value());
            Strutture.FieldByName("rSi").SetAsString(Num("0.000", master.FieldByName("Rsi")));
            Strutture.FieldByName("rSe").SetAsString(Num("0.000", master.FieldByName("Rse")));
            Strutture.FieldByName("trasmTermica").SetAsString(Num("0.000", master.FieldByName("U")));
            Strutture.FieldByName("resTerTot").SetAsString(Num("0.000", calcolo.GetR()));
            Strutture.FieldByName("TrasmittanzaTerPer").SetAsString(Num("0.000", calcolo.GetY()));
            Strutture.FieldByName("sfasamento").SetAsString(Num("0.00", calcolo.GetSfasamento()));
            Strutture.FieldByName("smorzamento").SetAsString(Num("0.000", calcolo.GetSmorzamento()));
            Strutture.FieldByName("capacita_termica").SetAsString(Num("0.000", calcolo.GetC() / 1000));
            Strutture.FieldByName("massa").SetAsString(Num("0.000", calcolo.GetMassa()));
            if (const engine::TDiagrammaGlaser *d = calcolo.GetDiagramma())
                Strutture.FieldByName("Picture").SetAsBytes(framework::DiagrammaGlaserPng(*d));
            Strutture.Post();
        } catch (...) {
            Strutture.Cancel();
            throw;
        }
    }
    Strati.SetFiltered(true);
    AddDataSets({&Strutture, &Strati, &MesiGlaser});
}

} // namespace kelvo::archives
