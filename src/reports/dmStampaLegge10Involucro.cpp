// The envelope sections of the Legge 10 report: opaque structures with
// their layers and section drawing, glazing, windows and doors against their
// limits, and the condensation check with its monthly table and diagrams.

#include "reports/dmStampaLegge10.h"

#include "document/dmDocument.h"
#include "engine/core/MathUtils.h"
#include "engine/core/Utils.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Glaser.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "framework/DiagrammaGlaser.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsLocali.h"
#include "reports/dmStampaLegge10Glaser.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

// A limit that Usabile rejects becomes three dashes here, so callers can pass the raw figure
// without testing it first.
std::string Limite(const char *pattern, double v) { return Usabile(v) ? Num(pattern, v) : std::string("---"); }
std::string Verso(TUNITipoStruttura Tipo)
{
    // Kinds 0 and 1, the ones DescrizioneFooter words as vertical, read from the inside outwards;
    // kind 2 and above read from the top down.
    return int(Tipo) > 1 ? "dall'alto verso il basso" : "dall'interno verso l'esterno";
}

// The wording depends on the kind and on the divisorio flag together. Kind 0 gives "Struttura
// verticale esterna", but flagged as ueDivisorio it gives "Struttura esterna che delimita locali
// non riscaldati". Kinds 1, 3, 4 and 5 become "Divisorio" when flagged, and a kind outside 0 to 6
// gives an empty text.
std::string DescrizioneFooter(TUNITipoStruttura Tipo, TUNIDivisorio Divisorio)
{
    const bool divisorio = Divisorio == TUNIDivisorio::ueDivisorio;
    switch (int(Tipo)) {
    case 0: return divisorio ? "Struttura esterna che delimita locali non riscaldati" : "Struttura verticale esterna";
    case 1: return divisorio ? "Divisorio" : "Struttura verticale interna";
    case 2:
    case 6: return divisorio ? "Struttura esterna che delimita locali non riscaldati" : "Struttura orizzontale esterna";
    case 3:
    case 4:
    case 5: return divisorio ? "Divisorio" : "Struttura orizzontale interna";
    default: return {};
    }
}

} // namespace

// Rebuilds the master band from the structures of the certification. Thermal figures go in as
// rounded texts, while ID, Tipologia and Divisorio stay whole numbers: ID and Divisorio form the
// pair that FillStrati and FillMesiGlaser take to find the structure again.
void TStampaLegge10::FillCaratteristiche()
{
    CaratteristicheMaster.Close();
    CaratteristicheMaster.Open();
    const IUNICertificazioneStrutturePtr strutture = Certificazione->GetStrutture();
    for (int i = 0; i < strutture->GetCount(); ++i) {
        const IUNICertificazioneStrutturaPtr s = strutture->GetItem(i);
        const IUNIStrutturaPtr t = s->GetStruttura();
        // An entry without a structure gets no row, because most of the fields below are read from
        // it.
        if (!t) continue;
        // Thickness is multiplied by 100 and the thermal capacity divided by 1000 before
        // formatting: a thickness of 0.325 is formatted as 32.5, a capacity of 45000 as 45.
        AppendRow(CaratteristicheMaster, [&] {
            auto set = [&](const char *f, const Variant &v) { CaratteristicheMaster.FieldByName(f).SetValue(v); };
            set("ID", t->GetID());
            set("Descrizione", TreeName(s->GetID()));
            set("versoDescrizione", Verso(t->GetTipo()));
            set("Spessore", Num("0.0", t->GetSpessore() * 100));
            set("Rsi", Num("0.000", t->GetRsi()));
            set("Rse", Num("0.000", t->GetRse()));
            set("Tipologia", int(t->GetTipo()));
            set("trasmTermica", Num("0.000", t->GetU()));
            set("resTerTot", Num("0.000", t->GetR()));
            set("descrizioneFooter", DescrizioneFooter(t->GetTipo(), s->GetDivisorio()));
            set("Trasmittanza", Num("0.000", s->GetUc()));
            // The Trasmittanza field holds Uc, and the bracketed note is added when U differs from
            // it. The 1e-8 margin keeps floating-point noise out: a difference of 1e-12 leaves the
            // note unset, while 0.25 against 0.28 sets it.
            if (std::fabs(s->GetU() - s->GetUc()) > 1e-8)
                set("parentesiTrasmittanzaFooter", "(valore massimo della media tra struttura e ponti termici)");
            set("TrasmittanzaLim", Limite("0.000", s->GetUlim()));
            set("TrasmittanzaTerPer", Num("0.000", t->GetY()));
            set("sfasamento", Num("0.00", t->GetSfasamento()));
            set("smorzamento", Num("0.000", t->GetSmorzamento()));
            set("capacita_termica", Num("0.000", t->GetC() / 1000));
            Variant lim;
            // The limit is asked for by kind of structure alone. A null or empty answer is turned
            // into 0.0 before it reaches Limite, so AsFloat is called on a filled value.
            documento_.GetLimitPeriodicTransmittance(int(t->GetTipo()), lim);
            set("TrasmittanzaTerPerLim", Limite("0.000", lim.IsNullOrEmpty() ? 0.0 : lim.AsFloat()));
            set("massa", Num("0.000", t->GetMassa()));
            set("Divisorio", int(s->GetDivisorio()));
        });
    }
}

// Fills the layer band for one structure, replacing the layers of the previous one. An unknown
// pair of ID and Divisorio leaves the band open but empty. A layer whose Mu is zero prints Perm as
// dashes, which avoids dividing by zero.
void TStampaLegge10::FillStrati(int StructureID, int Divisorio)
{
    CaratteristicheDetail.Close();
    CaratteristicheDetail.Open();
    // The lookup needs Divisorio as well as the ID, since the same structure is told apart by that
    // flag in the certification.
    const IUNICertificazioneStrutturaPtr s =
        Certificazione->GetStrutture()->Trova(StructureID, TUNIDivisorio(uint8_t(Divisorio)));
    const IUNIStrutturaPtr t = s ? s->GetStruttura() : nullptr;
    if (!t) return;
    const IUNIStratiPtr strati = t->GetStrati();
    for (int i = 0; i < strati->GetCount(); ++i) {
        const IUNIStratoPtr l = strati->GetItem(i);
        auto q = db::NewSQLQuery(documento_.Connection, kSqlStrato, Variant(l->GetID()));
        q->Open();
        // A layer whose material is missing is left out; the next keeps its number.
        if (q->Eof()) continue;
        // The number comes from the layer's index, not from a row count: with three layers and no
        // material for the second, the band holds rows numbered 1 and 3.
        AppendRow(CaratteristicheDetail, [&] {
            auto set = [&](const char *f, const Variant &v) { CaratteristicheDetail.FieldByName(f).SetValue(v); };
            set("n", i + 1);
            set("Descrizione", q->FieldByName("Nome").Value());
            set("spessore", l->GetSpessore() * 100);
            // Lambda and conduttanza exclude each other. A material with no Lambda in the database
            // is described by its conductance, and one with a Lambda by its conductivity; the
            // other column is set to null rather than zero, so it cannot be taken for a value.
            if (q->FieldByName("Lambda").IsNull()) {
                set("Lambda", Variant::Null());
                set("conduttanza", RoundToDecimals(3, l->GetConduttanza()));
            } else {
                set("Lambda", RoundToDecimals(3, l->GetConduttivita()));
                set("conduttanza", Variant::Null());
            }
            set("densita", l->GetDensita());
            set("Mu", l->GetMu());
            set("Perm", l->GetMu() != 0 ? Num("0.000", 193 / l->GetMu()) : std::string("---"));
            set("resistenza", RoundToDecimals(3, l->GetR()));
            set("immagine", q->FieldByName("immagine").Value());
            set("Tipo", q->FieldByName("TipoGrafica").Value());
            set("Categoria", q->FieldByName("Categoria").Value());
            set("ventilazione", q->FieldByName("Ventilazione").Value());
            set("calorespecifico", q->FieldByName("CaloreSpecifico").Value());
        });
    }
}

// Call this after FillStrati has run for the same structure, because the layers are taken from
// CaratteristicheDetail as it stands. FillMesiGlaser later works on the Struttura prepared here.
void TStampaLegge10::CaricaStruttura(db::TDataSet &Master)
{
    // The calculator takes the kind from the row and the layers from the
    // layer band; its surface resistances are the kind's own values, so the
    // rounded texts of the row are never read back.
    if (CaratteristicheDetail.Active()) CaratteristicheDetail.First();
    // Loading comes before calculating: CalculateStructure works on the kind and layers that this
    // line has just put into Struttura.
    Struttura.LoadFromDataSet(Master, CaratteristicheDetail);
    Struttura.CalculateStructure();
}

// Rebuilds the glazing, window and door bands in one go. They share one rule for limits: a limit
// that is zero or negative counts as absent and prints as dashes.
void TStampaLegge10::FillComponenti()
{
    for (framework::TMemData *b : {&Vetrate, &ComponentiFinestrati, &ComponentiOpachi}) {
        b->Close();
        b->Open();
    }
    const IUNICertificazioneVetratePtr vetrate = Certificazione->GetVetrate();
    for (int i = 0; i < vetrate->GetCount(); ++i) {
        const auto v = vetrate->GetItem(i);
        AppendRow(Vetrate, [&] {
            Vetrate.FieldByName("Descrizione").SetAsString(TreeName(v->GetID()));
            Vetrate.FieldByName("Ug").SetAsString(Num("0.000", v->GetU()));
            Vetrate.FieldByName("UgLim").SetAsString(v->GetUlim() > 0 ? Num("0.000", v->GetUlim()) : "---");
        });
    }
    const IUNICertificazioneFinestrePtr finestre = Certificazione->GetFinestre();
    for (int i = 0; i < finestre->GetCount(); ++i) {
        const auto f = finestre->GetItem(i);
        const IUNIFinestraPtr w = f->GetFinestra();
        // Either the window or its frame may be missing. The row is still added with its
        // description, Uws and limit, which come from the certification entry; what depends on the
        // missing object stays unset.
        const IUNISerramentoPtr s = w ? w->GetSerramento1() : nullptr;
        AppendRow(ComponentiFinestrati, [&] {
            auto set = [&](const char *n, const std::string &v) { ComponentiFinestrati.FieldByName(n).SetAsString(v); };
            set("Descrizione", TreeName(f->GetID()));
            if (s) {
                set("Ag", Num("0.000", s->GetAg()));
                set("Af", Num("0.000", s->GetAf()));
                set("Lg", Num("0.000", s->Getlg()));
                set("Ug", Num("0.000", s->GetUg()));
                // When GetUnota is true, Uf and Psi are left blank, while the areas, the length
                // and Ug are still shown.
                if (!s->GetUnota()) {
                    set("Uf", Num("0.000", s->GetUf()));
                    set("Psi", Num("0.000", s->GetPsig()));
                }
            }
            // Uw is the window's own U0, whereas Uws is the value held by the certification entry,
            // the one printed beside the limit.
            if (w) set("Uw", Num("0.000", w->GetU0()));
            set("Uws", Num("0.000", f->GetU()));
            set("Lim", f->GetUlim() > 0 ? Num("0.000", f->GetUlim()) : "---");
        });
    }
    const IUNICertificazionePortePtr porte = Certificazione->GetPorte();
    for (int i = 0; i < porte->GetCount(); ++i) {
        const auto p = porte->GetItem(i);
        AppendRow(ComponentiOpachi, [&] {
            ComponentiOpachi.FieldByName("Descrizione").SetAsString(TreeName(p->GetID()));
            ComponentiOpachi.FieldByName("U").SetAsString(Num("0.000", p->GetU()));
            ComponentiOpachi.FieldByName("Lim").SetAsString(p->GetUlim() > 0 ? Num("0.000", p->GetUlim()) : "---");
        });
    }
}

// Builds one row per structure that takes part in the condensation check, with the verdicts
// already worded. The monthly figures are not read here; FillMesiGlaser adds them for one
// structure at a time.
void TStampaLegge10::FillStruttureGlaser()
{
    StruttureGlaser.Close();
    StruttureGlaser.Open();
    const IUNICertificazioneStrutturePtr strutture = Certificazione->GetStrutture();
    for (int i = 0; i < strutture->GetCount(); ++i) {
        const IUNICertificazioneStrutturaPtr s = strutture->GetItem(i);
        const IUNIStrutturaPtr t = s->GetStruttura();
        // The null test has to come first, because GetEscludi is called on the structure itself.
        // An entry also drops out if its check is not requested or its structure is excluded.
        if (!t || !s->GetVerificaGlaser() || t->GetEscludi()) continue;
        AppendRow(StruttureGlaser, [&] {
            auto set = [&](const char *f, const Variant &v) { StruttureGlaser.FieldByName(f).SetValue(v); };
            set("ID", t->GetID());
            set("Descrizione", TreeName(s->GetID()));
            set("versoDescrizione", Verso(t->GetTipo()));
            set("Rsi", Num("0.000", t->GetRsi()));
            set("Rse", Num("0.000", t->GetRse()));
            set("Spessore", Num("0.0", t->GetSpessore() * 100));
            set("Resistenza", Num("0.000", t->GetR()));
            set("fRsi", Num("0.000", s->GetfRsi()));
            set("Tipologia", int(t->GetTipo()));
            set("Divisorio", int(s->GetDivisorio()));
            // GetMaxfRsimin needs a month variable to be passed, but the month is not used
            // afterwards. The comparison accepts equality: an fRsi of 0.75 against a highest
            // minimum of 0.75 is reported as free of surface condensation.
            int mese = 1;
            set("CondSup", s->GetfRsi() >= s->GetMaxfRsimin(mese)
                               ? "La struttura non è soggetta a fenomeni di condensa superficiale."
                               : "La struttura è soggetta a fenomeni di condensa superficiale.");
            // The interstitial verdict is built in up to three sentences. CondInt is set in either
            // case, CondInt2 needs condensate that can evaporate, and CondInt3 needs it to
            // evaporate completely. Condensate that cannot evaporate therefore leaves the last two
            // unset.
            if (s->HasCondensate()) {
                set("CondInt", "La struttura è soggetta a fenomeni di condensa interstiziale (inizia " +
                                   framework::NameWithPreposition(int(s->GetMesePartenza())) + ")");
                if (s->GetCanEvaporate()) {
                    if (s->IsFullyEvaporated()) {
                        int meseMax = 1;
                        // The call returns the highest accumulated amount and also stores its
                        // month in meseMax, which the sentence below names.
                        const double massima = s->GetMaxAccumulatedMoisture(meseMax);
                        char testo[64];
                        std::snprintf(testo, sizeof testo, "%.5f", massima);
                        std::string quantita = testo;
                        // The amount is printed with a point and then given the separator used in
                        // the rest of the program: with a comma configured, 0.01234 becomes
                        // "0,01234".
                        for (char &c : quantita)
                            if (c == '.') c = framework::KelvoFormatSettings().DecimalSeparator;
                        set("CondInt2", "La quantità di condensa massima (" + framework::NameWithPreposition(meseMax) +
                                            ") è di " + quantita + " kg/m².");
                        set("CondInt3", "La condensa evapora completamente nei mesi successivi.");
                    } else {
                        set("CondInt2", "La condensa non evapora completamente nei mesi successivi.");
                    }
                }
            } else {
                set("CondInt", "La struttura non è soggetta a fenomeni di condensa interstiziale.");
            }
        });
    }
}

// Fills the monthly band and draws the sheet for one structure. The pair of arguments selects the
// climate data only; the layers are those already loaded in Struttura, so CaricaStruttura must
// have run for the same structure.
void TStampaLegge10::FillMesiGlaser(int StructureID, int Divisorio)
{
    const IUNICertificazioneStrutturaPtr s =
        Certificazione->GetStrutture()->Trova(StructureID, TUNIDivisorio(uint8_t(Divisorio)));
    // The picture is cleared before either early return, so a structure that is not found or
    // cannot be calculated does not keep the drawing of the one before.
    GlaserImage.clear();
    MesiGlaser.Close();
    MesiGlaser.Open();
    if (!s) return;
    // Outside and inside conditions are both set before CalculateGlaser, which works from them.
    Struttura.SetExternalConditions(s->GetTe()->GetValues(), s->GetURe()->GetValues(), 0);
    Struttura.CalculateFromHumidity(s->GetTi()->GetValues(), s->GetURi()->GetValues(), 12, 1);
    // A check that cannot be calculated has no months and no sheet: a blank
    // sheet would only leave an empty area in the report.
    if (!Struttura.CalculateGlaser()) return;
    const auto ti = s->GetTi(), pi = s->GetPi(), te = s->GetTe(), pe = s->GetPe(), tsi = s->GetTsi(),
               tsimin = s->GetTsimin(), frsimin = s->GetfRsimin();
    // The sheet and the table are made in one pass: the drawing function calls back with a month
    // and its name, and the callback appends that month's row.
    GlaserImage = DisegnaFoglioGlaser(Struttura, [&](int m, const std::string &nome) {
        // The minimum factor is replaced by dashes when it is warmer outside than the minimum
        // surface temperature or than the room. With 20 inside and a minimum of 14, an outside
        // value of 5 shows the factor and 16 shows dashes.
        const std::string fr = te->GetValue(m) > tsimin->GetValue(m) || te->GetValue(m) > ti->GetValue(m)
                                   ? std::string("---")
                                   : FormatFloatVariant(Variant(frsimin->GetValue(m)), 4);
        // Outside the heating months three columns change to a long dash, which also overrides the
        // text in fr. Temperatures, pressures, gc and Ma are written for these months too, as
        // condensate is followed through them.
        AppendRow(MesiGlaser, [&] {
            auto set = [&](const char *f, const std::string &v) { MesiGlaser.FieldByName(f).SetAsString(v); };
            set("Descrizione", nome);
            set("Ti", Num("0.0", ti->GetValue(m)));
            set("Pi", Num("0", pi->GetValue(m)));
            set("Te", Num("0.0", te->GetValue(m)));
            set("Pe", Num("0", pe->GetValue(m)));
            // The surface check runs in the heating months only.
            const bool riscaldamento = s->IsMeseRiscaldamento(m);
            set("Tsi", riscaldamento ? Num("0.0", tsi->GetValue(m)) : "\u2014");
            set("Tsimin", riscaldamento ? Num("0.0", tsimin->GetValue(m)) : "\u2014");
            set("fRsimin", riscaldamento ? fr : "\u2014");
            set("gc", Num("0.00000", s->GetTotalCondensationRate(m)));
            set("Ma", Num("0.00000", s->GetTotalAccumulatedMoisture(m)));
        });
    });
}

} // namespace kelvo::reports
