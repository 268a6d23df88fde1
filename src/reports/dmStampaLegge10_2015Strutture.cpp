// The opaque structures of the 2015 technical report: thermal data, layers,
// the condensation check with its monthly diagrams, and the summer checks of
// surface mass and periodic transmittance.

#include "reports/dmStampaLegge10_2015.h"

#include "reports/TrasmittanzaTerreno.h"

#include "document/dmDocument.h"
#include "engine/rules/Certificazioni.h"
#include "engine/core/Utils.h"
#include "engine/envelope/Glaser.h"
#include "engine/envelope/Strutture.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportsLocali.h"
#include "reports/dmStampaLegge10Glaser.h"

#include <algorithm>
#include <cmath>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace {

// These two tests decide which structures the summer tables and the three extremes below look at;
// a type other than these two fails both.
bool IsParete(const IUNIStruttura &S) { return S.GetTipo() == TUNITipoStruttura::uetsPareteEsterna; }
bool IsCopertura(const IUNIStruttura &S) { return S.GetTipo() == TUNITipoStruttura::uetsSoffittoEsterno; }

// The role as a divider is looked at before the type. Type 0 gives "Struttura verticale esterna"
// on its own, but "Struttura esterna che delimita locali non riscaldati" when it is a divider. A
// type outside 0 to 6 gives an empty text, unless it is a divider.
std::string TipoStrutturaText(int Tipo, TUNIDivisorio Divisorio)
{
    if (Divisorio == TUNIDivisorio::ueDivisorio)
        return Tipo == 0 || Tipo == 2 || Tipo == 6 ? "Struttura esterna che delimita locali non riscaldati"
                                                   : "Divisorio";
    switch (Tipo) {
    case 0: return "Struttura verticale esterna";
    case 1: return "Struttura verticale interna";
    case 2: return "Basamento";
    case 6: return "Copertura";
    case 3:
    case 4:
    case 5: return "Struttura orizzontale interna";
    default: return {};
    }
}

// The general number format with the program's decimal separator.
std::string NumeroGenerale(double Value)
{
    // The replacement counts on FloatToStr writing a dot: with a comma as separator, 0.25 becomes
    // "0,25".
    std::string t = FloatToStr(Value);
    std::replace(t.begin(), t.end(), '.', framework::KelvoFormatSettings().DecimalSeparator);
    return t;
}

// An empty limit reads as no limit; a number as itself.
Variant LimiteVariant(const Variant &V) { return V.IsNullOrEmpty() ? Variant::Null() : Variant(V.AsFloat()); }

// The direction of the heat flow the inner surface resistance stands for
// (UNI EN ISO 6946: 0,10 upward, 0,13 horizontal, 0,17 downward); empty for
// any other value.
std::string FlussoRsi(double Rsi)
{
    // The value is compared within 1e-6, because a stored or computed double need not equal the
    // literal bit for bit. A resistance of 0.125 matches none of the three, and the caller then
    // leaves Flusso unset.
    if (std::fabs(Rsi - 0.10) <= 1e-6) return "ascendente";
    if (std::fabs(Rsi - 0.13) <= 1e-6) return "orizzontale";
    if (std::fabs(Rsi - 0.17) <= 1e-6) return "discendente";
    return {};
}

// Where the insulation lies: outside, inside or in a cavity of a wall; above
// or below the slab of a roof or a floor, where no "cappotto" is laid.
std::string PosizioneIsolanteText(int Posizione, bool Orizzontale)
{
    // Walls take their wording from the shared code table. Horizontal structures have their own
    // for codes 1 to 3, and fall back on the same table for the rest, such as 0.
    if (!Orizzontale) return CodeText("PosizioneIsolante", Posizione);
    switch (Posizione) {
    case 1: return "all'estradosso (lato esterno)";
    case 2: return "all'intradosso (lato interno)";
    case 3: return "in intercapedine";
    default: return CodeText("PosizioneIsolante", Posizione);
    }
}

// A layer insulates when its material is of an insulating family (mineral
// fibres, cellular plastics) or conducts no more than an insulating material
// does; air spaces never do.
constexpr double kConduttivitaIsolante = 0.065;  // W/(mK)
// A layer that bears the structure rather than finishing it.
constexpr double kSpessorePortante = 0.04;  // m

// The family is judged before the conductivity, so a fibre or cellular plastic counts as
// insulating whatever its lambda.
bool IsIsolante(const IUNIStrato &L)
{
    using enum TUNICategoriaMateriale;
    const TUNICategoriaMateriale c = L.GetCategoria();
    if (c == uecmFibreMinerali || c == uecmPlasticheCellulari) return true;
    // Air has to be turned away before the conductivity test: its low lambda could otherwise pass
    // the threshold and make a cavity count as insulation.
    if (c == uecmAria || c == uecmIntercapedini) return false;
    const double lambda = L.GetConduttivita();
    // A lambda of zero is no sign of insulation, hence the lower bound. The upper one is
    // inclusive: 0.065 insulates, 0.066 does not.
    return lambda > 0 && lambda <= kConduttivitaIsolante;
}

// Where the structure's insulation lies, read from its layers (a wall's
// from the inside out, a roof's or floor's from the top down), with the
// codes of a typed position: 1 outside (above), 2 inside (below), 3 between
// bearing layers; 0 when no layer insulates. Spessore: its thickness, cm.
int PosizioneIsolanteStrati(const IUNIStruttura &S, bool Orizzontale, double &Spessore)
{
    // Reset first, so that the caller reads 0 when the function leaves early without finding
    // insulation.
    Spessore = 0;
    const IUNIStratiPtr strati = S.GetStrati();
    const int n = strati ? strati->GetCount() : 0;
    // Indices of the first and last insulating layers; -1 means none found yet. What lies between
    // them is not examined for bearing layers.
    int primo = -1, ultimo = -1;
    for (int i = 0; i < n; ++i)
        if (IsIsolante(*strati->GetItem(i))) {
            if (primo < 0) primo = i;
            ultimo = i;
            // Metres to centimetres, summed over all insulating layers even when they are not
            // adjacent: 0.08 m and 0.04 m give 12 cm.
            Spessore += strati->GetItem(i)->GetSpessore() * 100;
        }
    if (primo < 0) return 0;
    // Looks for a bearing layer in the half-open range from da to a, so an empty range gives
    // false. A plaster of 0.015 m is passed over, while a layer of exactly 0.04 m counts.
    const auto portante = [&](int da, int a) {
        for (int i = da; i < a; ++i)
            if (!IsIsolante(*strati->GetItem(i)) && strati->GetItem(i)->GetSpessore() >= kSpessorePortante)
                return true;
        return false;
    };
    // Bearing layers are sought before the first insulating layer and after the last one. With
    // some on both sides the insulation is enclosed, which is code 3.
    const bool prima = portante(0, primo), dopo = portante(ultimo + 1, n);
    if (prima && dopo) return 3;
    // The first layers are a wall's inner side and a roof's upper one.
    const bool versoPrimo = dopo && !prima;
    // The layer order runs opposite ways for the two kinds, so the same side has opposite
    // meanings. Wall of plaster, 0.25 m brick, insulation: prima is true, versoPrimo false, and
    // false == false gives 1, outside. Roof with insulation over a slab: dopo is true, versoPrimo
    // true, and true == true gives 1, above. With no bearing layer on either side versoPrimo is
    // false, so a wall gets 1 and a roof or floor 2.
    return Orizzontale == versoPrimo ? 1 : 2;
}

} // namespace

// Sets up the columns of the in-memory tables that the Fill methods write, so it has to run before
// them. Columns are found by their name as text: a renamed one must be changed in those methods
// too, and the compiler will not point out a mismatch.
void TStampaLegge10_2015::CreateCampiStrutture()
{
    framework::TMemData &s = Strutture;
    s.CreateField("ID", FieldType::Integer);
    s.CreateField("Descrizione", FieldType::String, 200);
    s.CreateField("Tipo", FieldType::String, 100);
    s.CreateField("PosizioneIsolante", FieldType::Integer);
    s.CreateField("SpessoreIsolante", FieldType::Float);
    s.CreateField("DescrizioneIsolante", FieldType::String, 100);
    s.CreateField("Isolante", FieldType::String, 100);
    s.CreateField("Uante", FieldType::Float);
    // Text, unlike the other transmittances: FillStrutture writes it already formatted by
    // NumeroGenerale.
    s.CreateField("U", FieldType::String, 40);
    s.CreateField("YIE", FieldType::Float);
    s.CreateField("Verso", FieldType::String, 50);
    s.CreateField("Flusso", FieldType::String, 50);
    s.CreateField("DescrizioneUeq", FieldType::String, 100);
    s.CreateField("Ueq", FieldType::Float);
    s.CreateField("Ustrati", FieldType::Float);
    for (const char *f : {"Spessore", "RSi", "RSe", "R"}) s.CreateField(f, FieldType::Float);
    s.CreateField("TipoTrasmittanza", FieldType::String, 100);
    for (const char *f : {"Uc", "Ulim", "Sfasamento", "Smorzamento", "C", "YIElim", "Massa"})
        s.CreateField(f, FieldType::Float);
    // The numeric type; its wording goes into Tipo.
    s.CreateField("Tipologia", FieldType::Integer);
    s.CreateField("fRSi", FieldType::Float);
    s.CreateField("condSup", FieldType::String, 100);
    s.CreateField("condInt", FieldType::String, 100);
    // Together with ID this identifies the row: StrutturaCorrente and the store of drawings both
    // use the pair, since ID alone does not tell a divider from a non-divider.
    s.CreateField("Divisorio", FieldType::Integer);
    s.CreateField("Glaser", FieldType::Boolean);
    s.CreateField("Escludi", FieldType::Boolean);
    // From here on, moving through Strutture refills Strati, Glaser and the pictures for the row
    // reached. The handler captures this, so it must not be called once the object is gone.
    s.AfterScroll = [this](db::TDataSet &ds) { StruttureAfterScroll(ds); };

    framework::TMemData &l = Strati;
    l.CreateField("N", FieldType::Integer);
    l.CreateField("Descrizione", FieldType::String, 100);
    for (const char *f : {"Spessore", "Lambda", "Conduttanza", "Densita", "Mu", "Perm", "R"})
        l.CreateField(f, FieldType::Float);
    l.CreateField("Immagine", FieldType::Blob);
    l.CreateField("Tipo", FieldType::Integer);
    l.CreateField("Ventilazione", FieldType::Integer);
    l.CreateField("CaloreSpecifico", FieldType::Float);
    l.CreateField("Categoria", FieldType::Integer);

    // One row for each month drawn on the condensation sheet. Stored rows are put back by column
    // position, so the order of these fields must stay the same during a run.
    Glaser.CreateField("Descrizione", FieldType::String, 50);
    for (const char *f : {"Ti", "Pi", "Te", "Pe", "Tsi", "Tsimin", "fRsimin", "gc", "Ma"})
        Glaser.CreateField(f, FieldType::Float);

    StruttureEsterne.CreateField("N", FieldType::Integer);
    StruttureEsterne.CreateField("Descrizione", FieldType::String, 100);
    for (const char *f : {"Ms", "Mslim"}) StruttureEsterne.CreateField(f, FieldType::Float);
    StruttureEsterne2.CreateField("N", FieldType::Integer);
    StruttureEsterne2.CreateField("Descrizione", FieldType::String, 100);
    for (const char *f : {"YIE", "YIElim"}) StruttureEsterne2.CreateField(f, FieldType::Float);
    StruttureEsterne2.CreateField("YIEcheck", FieldType::Integer);
}

// Writes one row for each certified structure, with its thermal data, limits and verdicts. Layers
// and monthly values are not filled here but by StruttureAfterScroll, when the report later moves
// to a row.
void TStampaLegge10_2015::FillStrutture()
{
    // While this is set StruttureAfterScroll returns at once. Otherwise a scroll event during the
    // filling could work out layers and drawings from a half-written row. Both ways out of the
    // method must clear it, or the detail tables would never follow the rows again.
    Purging = true;
    // The drawings are kept by ID and divider code, not by content; those of an earlier run could
    // otherwise be shown for a structure that has changed since.
    DisegniStrutture.clear();
    try {
        Strutture.Close();
        Strutture.Open();
        auto righe = Copia(documento_.Strutture);
        int count = 0;
        // If the certification is not of this class the cast gives null, estiva stays false and no
        // row gets a periodic transmittance limit.
        const auto regole = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
        const bool estiva = regole && regole->IsVerificaEstivaRichiesta();
        const IUNICertificazioneStrutturePtr strutture = Certificazione->GetStrutture();
        for (int i = 0; i < strutture->GetCount(); ++i) {
            const IUNICertificazioneStrutturaPtr item = strutture->GetItem(i);
            const IUNIStrutturaPtr t = item->GetStruttura();
            if (!t) continue;
            framework::TMemData &s = Strutture;
            s.Append();
            try {
                auto set = [&](const char *f, const Variant &v) { s.FieldByName(f).SetValue(v); };
                // The code is used below as a number too: above 1 the structure is treated as
                // horizontal, which settles the wording of the insulation and the direction in
                // which the layers are read.
                const int tipo = int(t->GetTipo());
                set("ID", t->GetID());
                const std::string nome = Nome(t->GetID());
                if (!nome.empty()) set("Descrizione", nome);
                set("Tipo", TipoStrutturaText(tipo, item->GetDivisorio()));
                // The insulation data come from the structure's own row, when it has one.
                if (righe->Locate("ID", t->GetID()))
                    for (const char *f : {"PosizioneIsolante", "SpessoreIsolante", "DescrizioneIsolante", "Uante"})
                        set(f, righe->FieldByName(f).Value());
                // Where none is typed, the layers tell where the insulation is.
                if (s.FieldByName("PosizioneIsolante").IsNull() || s.FieldByName("PosizioneIsolante").AsInteger() == 0) {
                    double spessore = 0;
                    const int posizione = PosizioneIsolanteStrati(*t, tipo > 1, spessore);
                    set("PosizioneIsolante", posizione);
                    // A typed thickness wins over the one summed from the layers, even when the
                    // position was not typed; only an empty or zero one is replaced.
                    const Variant tipizzato = s.FieldByName("SpessoreIsolante").Value();
                    if (posizione != 0 && (tipizzato.IsNullOrEmpty() || tipizzato.AsFloat() == 0))
                        set("SpessoreIsolante", spessore);
                }
                if (!s.FieldByName("PosizioneIsolante").IsNull())
                    set("Isolante", PosizioneIsolanteText(s.FieldByName("PosizioneIsolante").AsInteger(), tipo > 1));
                set("U", NumeroGenerale(t->GetU()));
                // A declared U is used: the layers' own U beside it.
                if (t->GetUnota() && t->GetStrati()->GetCount() > 0 && std::isfinite(t->GetUstrati()))
                    set("Ustrati", t->GetUstrati());
                set("YIE", t->GetY());
                set("Verso", tipo > 1 ? "dall'alto verso il basso" : "dall'interno verso l'esterno");
                set("Spessore", t->GetSpessore() * 100);
                set("RSi", t->GetRsi());
                set("RSe", t->GetRse());
                set("R", t->GetR());
                const std::string flusso = FlussoRsi(t->GetRsi());
                if (!flusso.empty()) set("Flusso", flusso);
                // The U the structure enters the calculation with, where it
                // is not that of its layers; the bridges' correction on top.
                const double ueq = item->GetU();
                // The ground is asked first: a structure with a ground description shows its Ueq
                // even when it equals U. For the others Ueq appears only where it differs from U
                // by more than 1e-8, so rounding noise prints nothing.
                const std::string terreno = DescrizioneUTerreno(t->GetID());
                if (!terreno.empty()) {
                    set("DescrizioneUeq", terreno);
                    set("Ueq", ueq);
                } else if (std::fabs(t->GetU() - ueq) > 1e-8) {
                    set("DescrizioneUeq", "trasmittanza media nel calcolo (valore massimo sulle facciate)");
                    set("Ueq", ueq);
                }
                // Uc is written in any case; the note explaining it is added only where the
                // correction for the bridges changes the value.
                if (std::fabs(ueq - item->GetUc()) > 1e-8)
                    set("TipoTrasmittanza", "(valore massimo della media tra struttura e ponti termici)");
                set("Uc", item->GetUc());
                // The second limit takes precedence when it is finite and not zero; otherwise the
                // first is used if positive. With ulim2 = 0 and ulim = 0.26 the row shows 0.26;
                // with both at zero Ulim stays empty.
                const double ulim2 = item->GetUlim2(), ulim = item->GetUlim();
                if (std::isfinite(ulim2) && std::fabs(ulim2) > 1e-12)
                    set("Ulim", ulim2);
                else if (ulim > 0)
                    set("Ulim", ulim);
                set("Sfasamento", t->GetSfasamento());
                set("Smorzamento", t->GetSmorzamento());
                set("C", t->GetC() / 1000);
                // A limit only where the summer check holds the structure to it.
                Variant yielim;
                // If any of these conditions fails yielim is left as created, and LimiteVariant
                // turns it into an empty field rather than a limit of 0.
                if (estiva && item->GetVerificaMassa() && !t->GetEscludi())
                    documento_.GetLimitPeriodicTransmittance(tipo, yielim);
                set("YIElim", LimiteVariant(yielim));
                set("Massa", t->GetMassa());
                set("Tipologia", tipo);
                set("fRSi", item->GetfRsi());
                // The call needs a month, but the verdict rests on the value returned and mese is
                // not read afterwards. A factor equal to the highest minimum still passes.
                int mese = 1;
                set("condSup", item->GetfRsi() >= item->GetMaxfRsimin(mese)
                                   ? "La struttura non è soggetta a fenomeni di condensa superficiale."
                                   : "La struttura è soggetta a fenomeni di condensa superficiale.");
                if (item->HasCondensate())
                    set("condInt", "La struttura è soggetta a fenomeni di condensa interstiziale (inizia " +
                                       framework::NameWithPreposition(int(item->GetMesePartenza())) + ")");
                else
                    set("condInt", "La struttura non è soggetta a fenomeni di condensa interstiziale.");
                set("Divisorio", int(item->GetDivisorio()));
                set("Glaser", item->GetVerificaGlaser() && !t->GetEscludi());
                set("Escludi", t->GetEscludi());
                s.Post();
            } catch (...) {
                // Drops the row begun by Append, so no partial structure stays in the table; the
                // outer handler then clears Purging.
                s.Cancel();
                throw;
            }
            // Excluded structures keep their row, marked by Escludi, but are not counted: five
            // rows with one excluded give a StruttureCount of 4.
            if (!t->GetEscludi()) ++count;
        }
        EkRTF1.SetVariable("StruttureCount", count);
    } catch (...) {
        Purging = false;
        throw;
    }
    Purging = false;
}

// Searches the rooms of each zone for an element that uses this structure, and returns the first
// description that is not empty. An empty result means that no use of it has a ground description,
// and FillStrutture relies on this to choose the Ueq text.
std::string TStampaLegge10_2015::DescrizioneUTerreno(int IDStruttura) const
{
    std::string r;
    ForEachZona([&](TUNIZonaTermica &Zona) {
        const IUNILocaliPtr locali = Zona.GetLocali();
        // The r.empty() conditions end both loops at the first text found. Zones visited later
        // then do nothing, so the first description is not overwritten.
        for (int i = 0; r.empty() && locali && i < locali->GetCount(); ++i) {
            const IUNILocaleStrutturePtr strutture = locali->GetItem(i)->GetStrutture();
            for (int k = 0; r.empty() && strutture && k < strutture->GetCount(); ++k) {
                const IUNILocaleStrutturaPtr s = strutture->GetItem(k);
                const IUNIStrutturaPtr t = s ? s->GetStruttura() : nullptr;
                // The qualification is needed: inside this method the plain name finds the member,
                // which hides the free function.
                if (t && t->GetID() == IDStruttura) r = reports::DescrizioneUTerreno(*Engine, s);
            }
        }
    });
    return r;
}

// Finds the certified structure behind the current row of Strutture, by ID and divider code as
// FillStrutture wrote them. The result may be null, and the callers test for it.
IUNICertificazioneStrutturaPtr TStampaLegge10_2015::StrutturaCorrente() const
{
    const db::TDataSet &s = Strutture;
    if (s.IsEmpty() || s.FieldByName("ID").IsNull()) return nullptr;
    return Certificazione->GetStrutture()->Trova(s.FieldByName("ID").AsInteger(),
                                                 TUNIDivisorio(uint8_t(s.FieldByName("Divisorio").AsInteger())));
}

// Rebuilds the layer table for the current structure. It stays open and empty when there is no
// structure. Thermal values come from the layer objects; name, picture and the other descriptive
// columns come from a query on the layer's ID.
void TStampaLegge10_2015::FillStrati()
{
    Strati.Close();
    Strati.Open();
    const IUNICertificazioneStrutturaPtr item = StrutturaCorrente();
    const IUNIStrutturaPtr t = item ? item->GetStruttura() : nullptr;
    if (!t) return;
    const IUNIStratiPtr strati = t->GetStrati();
    for (int i = 0; i < strati->GetCount(); ++i) {
        const IUNIStratoPtr l = strati->GetItem(i);
        auto q = db::NewSQLQuery(documento_.Connection, kSqlStrato, Variant(l->GetID()));
        q->Open();
        // A layer whose material is missing is left out; the next keeps its number.
        if (q->Eof()) continue;
        Strati.Append();
        try {
            auto set = [&](const char *f, const Variant &v) { Strati.FieldByName(f).SetValue(v); };
            set("N", i + 1);
            set("Descrizione", q->FieldByName("Nome").Value());
            set("Spessore", l->GetSpessore() * 100);
            // A layer fills one of the two columns and leaves the other empty: conductance when
            // the material has no lambda, conductivity when it has one.
            if (q->FieldByName("Lambda").IsNull())
                set("Conduttanza", l->GetConduttanza());
            else
                set("Lambda", l->GetConduttivita());
            set("Densita", l->GetDensita());
            set("Mu", l->GetMu());
            set("Perm", 193 / l->GetMu());
            set("R", l->GetR());
            set("Immagine", q->FieldByName("immagine").Value());
            set("Tipo", q->FieldByName("TipoGrafica").Value());
            set("Ventilazione", q->FieldByName("Ventilazione").Value());
            set("CaloreSpecifico", q->FieldByName("CaloreSpecifico").Value());
            set("Categoria", q->FieldByName("Categoria").Value());
            Strati.Post();
        } catch (...) {
            Strati.Cancel();
            throw;
        }
    }
}

// Expects Struttura to be loaded and calculated for the current row already, as
// StruttureAfterScroll does. It repeats the moisture balance on it, then fills the monthly table
// while the sheet is drawn.
void TStampaLegge10_2015::FillGlaser()
{
    // Table and picture are emptied before the early returns, so a structure without a balance
    // does not show the months of the one before.
    Glaser.Close();
    Glaser.Open();
    GlaserImage.clear();
    const IUNICertificazioneStrutturaPtr item = StrutturaCorrente();
    if (!item) return;
    // No balance: no months and no sheet.
    if (!RipetiBilancio(Struttura, *item)) return;
    // The drawing calls this function for each month it shows, and each call adds one row, so
    // table and sheet hold the same months in the same order. Titles come from the drawing, values
    // from the certified structure.
    GlaserImage = DisegnaFoglioGlaser(Struttura, [&](int m, const std::string &titolo) {
        Glaser.Append();
        try {
            auto set = [&](const char *f, double v) { Glaser.FieldByName(f).SetAsFloat(v); };
            Glaser.FieldByName("Descrizione").SetAsString(titolo);
            set("Ti", item->GetTi()->GetValue(m));
            set("Pi", item->GetPi()->GetValue(m));
            set("Te", item->GetTe()->GetValue(m));
            set("Pe", item->GetPe()->GetValue(m));
            // The surface check runs in the heating months only: the other
            // months have no surface values, and print none.
            if (item->IsMeseRiscaldamento(m)) {
                set("Tsi", item->GetTsi()->GetValue(m));
                set("Tsimin", item->GetTsimin()->GetValue(m));
                set("fRsimin", item->GetfRsimin()->GetValue(m));
            }
            set("gc", item->GetTotalCondensationRate(m));
            set("Ma", item->GetTotalAccumulatedMoisture(m));
            Glaser.Post();
        } catch (...) {
            Glaser.Cancel();
            throw;
        }
    });
}

// Brings the details in line with the row just reached. The order matters: Struttura is loaded
// from the layers, calculated, and only then used for the balance and the section drawing.
void TStampaLegge10_2015::StruttureAfterScroll(db::TDataSet &DataSet)
{
    // Nothing is done during the filling or on a row without an ID, so the details keep what they
    // held.
    if (Purging || DataSet.IsEmpty() || DataSet.FieldByName("ID").IsNull()) return;
    FillStrati();
    if (Strati.Active()) Strati.First();
    Struttura.LoadFromDataSet(DataSet, Strati);
    Struttura.CalculateStructure();
    const std::pair<int, int> chiave(DataSet.FieldByName("ID").AsInteger(), DataSet.FieldByName("Divisorio").AsInteger());
    const auto disegni = DisegniStrutture.find(chiave);
    // First visit to this structure in the run: everything is worked out and then stored, so that
    // going back to the row costs no new drawing.
    if (disegni == DisegniStrutture.end()) {
        FillGlaser();
        ImmagineStruttura = DisegnaSezioneStruttura(Struttura);
        // The entry is created only after both drawings have succeeded; an exception in either
        // leaves none behind, and the next visit tries again.
        TDisegniStruttura &nuovi = DisegniStrutture[chiave];
        nuovi.Sezione = ImmagineStruttura;
        nuovi.Foglio = GlaserImage;
        for (Glaser.First(); !Glaser.Eof(); Glaser.Next()) {
            std::vector<Variant> riga;
            // Values are kept in field order, without names, which is how they are read back
            // below.
            for (const auto &f : Glaser.Fields()) riga.push_back(f->Value());
            nuovi.Mesi.push_back(std::move(riga));
        }
        Glaser.First();
        return;
    }
    // Drawn already in this run: the same balance, its pictures and months as they were.
    const IUNICertificazioneStrutturaPtr item = StrutturaCorrente();
    // Struttura has just been reloaded from the row, so the balance has to be run on it again even
    // though pictures and months are taken from the store. Its result is not needed here.
    if (item) RipetiBilancio(Struttura, *item);
    ImmagineStruttura = disegni->second.Sezione;
    GlaserImage = disegni->second.Foglio;
    Glaser.Close();
    Glaser.Open();
    for (const std::vector<Variant> &riga : disegni->second.Mesi) {
        Glaser.Append();
        for (size_t i = 0; i < riga.size(); ++i) Glaser.Fields()[int(i)].SetValue(riga[i]);
        Glaser.Post();
    }
    Glaser.First();
}

// Puts each outer wall or roof into one of two tables: StruttureEsterne when its mass meets the
// limit and counts for the check, StruttureEsterne2 with the periodic transmittance otherwise. The
// two are numbered separately, each from 1.
void TStampaLegge10_2015::FillStruttureEsterne()
{
    for (framework::TMemData *b : {&StruttureEsterne, &StruttureEsterne2}) {
        b->Close();
        b->Open();
    }
    int n1 = 0, n2 = 0;
    const IUNICertificazioneStrutturePtr strutture = Certificazione->GetStrutture();
    for (int i = 0; i < strutture->GetCount(); ++i) {
        const IUNICertificazioneStrutturaPtr item = strutture->GetItem(i);
        const IUNIStrutturaPtr t = item->GetStruttura();
        // Dividers are not filtered out here, unlike in the three extremes at the end.
        if (!t || !(IsParete(*t) || IsCopertura(*t))) continue;
        // The limit is the first argument because the mass has to reach it: with a limit of 200, a
        // mass of 250 passes and one of 150 goes on to the periodic transmittance.
        const double mslim = Engine->GetMassaSuperficialeLimite();
        // The rules say which kinds the mass may verify (nationally the walls only).
        const bool massa = Engine->IsVerificaMassaRichiesta(!IsParete(*t)) && CheckLE(mslim, t->GetMassa());
        const std::string nome = Nome(t->GetID());
        // An element the checks leave out carries no limit.
        if (massa && item->GetVerificaMassa()) {
            StruttureEsterne.Append();
            StruttureEsterne.FieldByName("N").SetAsInteger(++n1);
            if (!nome.empty()) StruttureEsterne.FieldByName("Descrizione").SetAsString(nome);
            StruttureEsterne.FieldByName("Ms").SetAsFloat(t->GetMassa());
            // An excluded structure still shows its mass, with the limit column left empty.
            if (!t->GetEscludi()) StruttureEsterne.FieldByName("Mslim").SetAsFloat(mslim);
            StruttureEsterne.Post();
        } else {
            const Variant lim =
                t->GetEscludi() ? Variant::Null() : Engine->GetTrasmittanzaPeriodicaLimite(t->GetTipo());
            // A verdict only where the inertia check was run and takes this structure.
            int check = -1;
            // Otherwise check stays at -1, meaning no verdict. In the comparison a missing limit
            // counts as 0.0, while YIElim is left empty in the row.
            if (Certificazione->GetVerificaMasse() && item->GetVerificaMassa() && !t->GetEscludi())
                check = CheckCode(CheckLE(t->GetY(), lim.IsNullOrEmpty() ? 0.0 : lim.AsFloat()));
            StruttureEsterne2.Append();
            StruttureEsterne2.FieldByName("N").SetAsInteger(++n2);
            if (!nome.empty()) StruttureEsterne2.FieldByName("Descrizione").SetAsString(nome);
            StruttureEsterne2.FieldByName("YIE").SetAsFloat(t->GetY());
            StruttureEsterne2.FieldByName("YIElim").SetValue(LimiteVariant(lim));
            StruttureEsterne2.FieldByName("YIEcheck").SetAsInteger(check);
            StruttureEsterne2.Post();
        }
    }
}

namespace {

// The summer checks look at envelope structures that are included and checked by mass.
template <class Fn> void PerStruttureEstive(const IUNICertificazioneStrutture &Strutture, Fn &&F)
{
    for (int i = 0; i < Strutture.GetCount(); ++i) {
        const IUNICertificazioneStrutturaPtr item = Strutture.GetItem(i);
        const IUNIStrutturaPtr t = item->GetStruttura();
        // Dividers are left out as well, so an outer wall towards an unheated room does not affect
        // the extremes.
        if (!t || t->GetEscludi() || item->GetDivisorio() != TUNIDivisorio::ueNonDivisorio ||
            !item->GetVerificaMassa())
            continue;
        F(*t);
    }
}

} // namespace

// Smallest surface mass among the walls of the summer checks. With no such wall it returns the
// starting value 1.7e308, which a caller must take as "none" and not as a mass.
double TStampaLegge10_2015::MinMassaPareti() const
{
    // Close to the largest double, so any real mass replaces it at the first comparison.
    double r = 1.7e308;
    PerStruttureEstive(*Certificazione->GetStrutture(), [&](const IUNIStruttura &t) {
        if (IsParete(t)) r = std::min(r, t.GetMassa());
    });
    return r;
}

// Highest periodic transmittance among the same walls. It starts from 0, so a result of 0 can also
// mean that there was no wall to look at.
double TStampaLegge10_2015::MaxYIEPareti() const
{
    double r = 0;
    PerStruttureEstive(*Certificazione->GetStrutture(), [&](const IUNIStruttura &t) {
        if (IsParete(t)) r = std::max(r, t.GetY());
    });
    return r;
}

// The same search for roofs, kept apart from the walls; 0 again when there are none.
double TStampaLegge10_2015::MaxYIECoperture() const
{
    double r = 0;
    PerStruttureEstive(*Certificazione->GetStrutture(), [&](const IUNIStruttura &t) {
        if (IsCopertura(t)) r = std::max(r, t.GetY());
    });
    return r;
}

} // namespace kelvo::reports
