#include "engine/envelope/KelvoEngine.h"

#include "engine/core/Utils.h"
#include "lib/db/ADODB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::engine {

namespace {

constexpr const char *kUnit = "KelvoEngine";

// Null reads as 0.
double Num(db::TDataSet &ds, const char *name) { return ds.FieldByName(name).AsFloat(); }

void SetIfPresent(db::TDataSet &ds, const char *name, const Variant &value)
{
    if (db::TField *f = ds.FindField(name)) f->SetValue(value);
}

} // namespace

int ServiziToInteger(TUNIServizi Servizi) { return int(Servizi.Bits()); }

TUNIFluidiTermovettori IntegerToFluidi(int Code) { return TUNIFluidiTermovettori::FromBits(uint32_t(Code) & 3u); }

Variant RendimentoProduzioneACSDefault(int TipoApparecchio, int VersioneApparecchio)
{
    switch (TipoApparecchio) {
    case 1:
        if (VersioneApparecchio == 1) return Variant(45);
        if (VersioneApparecchio == 2) return Variant(77);
        if (VersioneApparecchio == 3) return Variant(80);
        break;
    case 2:
        if (VersioneApparecchio == 1) return Variant(40);
        if (VersioneApparecchio == 2) return Variant(72);
        if (VersioneApparecchio == 3) return Variant(75);
        break;
    case 3: return Variant(75);
    case 4:
        if (VersioneApparecchio == 4) return Variant(70);
        if (VersioneApparecchio == 5) return Variant(90);
        break;
    default: break;
    }
    return Variant::Null();
}

void ImpostaDefaultGeneratore(db::TDataSet &DataSet)
{
    auto set = [&](const char *name, const Variant &value) { DataSet.FieldByName(name).SetValue(value); };
    set("Variatore", Variant(false));
    set("pdcTipoMacchina", Variant(0));
    set("pdcFunzionamento", Variant(0));
    set("pdcModalita", Variant(0));
    set("pdcFCmin", Variant(0.5));
    set("pdcTOL", Variant(-20));
    set("pdcTbivalente", Variant(-7));
    set("pdcTOffh", Variant(20));
    set("pdcTOffw", Variant(60));
    set("pdcTCutoffMinh", Variant(-7));
    set("pdcTCutoffMinw", Variant(-7));
    set("pdcTipoSorgenteFredda", Variant(0));
    SetIfPresent(DataSet, "pdcZonaPrelievoAria", Variant(0));
    set("pdcDatiPLRNoti", Variant(false));
    set("pdcFattoreCorrettivoDichiarato", Variant(false));
    set("cgN", Variant(1));
    set("cgMetodo", Variant(0));
    set("cgMetodoCurvaPrestazionale", Variant(0));
    set("cgFCtermin", Variant(0.1));
    set("cgFCelmin", Variant(0.1));
    set("bioTipo", Variant(0));
}

double CalcolaUw(double Ag, double Ug, double Af, double Uf, double lg, double Psi, double Apo, double Upo,
                 double lpo, double Ulin_po)
{
    const double A = Ag + Af + Apo;
    if (A == 0) return 0;
    return RoundToDigits(3, (Ag * Ug + Af * Uf + Apo * Upo + lg * Psi + lpo * Ulin_po) / A);
}

void CalcolaUwChiusura(bool Doppio, double U0, double U1, double RS, double DR, double &U, double &Uws)
{
    // The surface resistances of an external wall.
    constexpr double Rsi = 0.13, Rse = 0.04;
    U = Doppio ? 1 / (1 / U0 - Rsi + RS - Rse + 1 / U1) : U0;
    Uws = U != 0 ? 0.6 / (1 / U + DR) + 0.4 * U : 0;
}

void RicalcolaTrasmittanzaFinestra(db::TDataSet &DataSet)
{
    db::TDataSet &d = DataSet;
    if (!d.FieldByName("Dati_Produttore").AsBoolean())
        d.FieldByName("U0").SetAsFloat(CalcolaUw(Num(d, "Ag"), Num(d, "Ug"), Num(d, "Af"), Num(d, "Uf"),
                                                 Num(d, "lg"), Num(d, "Psi"), Num(d, "Apo"), Num(d, "Upo"),
                                                 Num(d, "lpo"), Num(d, "Ulin_po")));
    if (!d.FieldByName("Dati_Produttore1").AsBoolean())
        d.FieldByName("U1").SetAsFloat(CalcolaUw(Num(d, "Ag1"), Num(d, "Ug1"), Num(d, "Af1"), Num(d, "Uf1"),
                                                 Num(d, "lg1"), Num(d, "Psi1"), Num(d, "Apo1"), Num(d, "Upo1"),
                                                 Num(d, "lpo1"), Num(d, "Ulin_po1")));
    double U = 0, Uws = 0;
    CalcolaUwChiusura(d.FieldByName("Doppio_Serramento").AsBoolean(), Num(d, "U0"), Num(d, "U1"), Num(d, "RS"),
                      Num(d, "DR"), U, Uws);
    d.FieldByName("U").SetAsFloat(U);
    d.FieldByName("Uws").SetAsFloat(Uws);
}

// ---------------------------------------------------------------------------

TStruttura::TStruttura() : FStruttura(std::make_shared<TUNIStruttura>()) {}

void TStruttura::Clear()
{
    FStruttura->GetStrati()->Clear();
    FStruttura->SetSpessore(0);
}

void TStruttura::SetTipo(int Tipo)
{
    Assert(Tipo >= 0 && Tipo <= 6, kUnit, "TStruttura.SetTipo");
    FStruttura->SetTipo(TUNITipoStruttura(uint8_t(Tipo)));
}

void TStruttura::LoadFromDataSet(db::TDataSet &Structure, db::TDataSet &Layers)
{
    // The row's own Rsi and Rse are not used: the kind's standard values are.
    SetTipo(Structure.FieldByName("Tipologia").AsInteger());
    Clear();
    Assert(Layers.State() == db::dsBrowse, kUnit, "TStruttura.LoadFromDataSet");
    if (db::TField *id = Structure.FindField("ID")) {
        if (auto *ado = dynamic_cast<db::TCustomADODataSet *>(&Layers)) {
            if (db::TParam *p = ado->Parameters().FindParam("ID")) {
                p->SetValue(id->Value());
                db::RequeryDataSet(Layers);
            }
        }
    }
    const db::TBookmark mark = Layers.GetBookmark();
    Layers.DisableControls();
    double totale = 0;
    try {
        for (Layers.First(); !Layers.Eof(); Layers.Next()) {
            IUNIStratoPtr s = FStruttura->GetStrati()->Add();
            if (Layers.FieldByName("Lambda").IsNull())
                s->SetConduttanza(Num(Layers, "Conduttanza"));
            else
                s->SetConduttivita(Num(Layers, "Lambda"));
            s->SetSpessore(Num(Layers, "Spessore") / 100);
            s->SetMu(Num(Layers, "Mu"));
            s->SetDensita(Num(Layers, "Densita"));
            s->SetCaloreSpecifico(Num(Layers, "CaloreSpecifico"));
            s->SetCategoria(TUNICategoriaMateriale(uint8_t(Layers.FieldByName("Categoria").AsInteger())));
            s->SetIntercapedine(TUNITipoIntercapedine(uint8_t(Layers.FieldByName("Ventilazione").AsInteger())));
            totale += s->GetSpessore();
        }
    } catch (...) {
        if (Layers.BookmarkValid(mark)) Layers.GotoBookmark(mark);
        Layers.EnableControls();
        throw;
    }
    if (!mark.IsNull() && Layers.BookmarkValid(mark)) Layers.GotoBookmark(mark);
    Layers.EnableControls();
    FStruttura->SetSpessore(totale);
}

void TStruttura::CalculateStructure() { FStruttura->Calcola(); }

} // namespace kelvo::engine
