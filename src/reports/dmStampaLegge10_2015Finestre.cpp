// Windows, doors, the transmittance tables and the roofs of the 2015
// technical report.

#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "engine/rules/Certificazioni.h"
#include "engine/core/Edifici.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Glaser.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/CertificazioniVerifiche.h"
#include "engine/rules/SoglieNormative.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportsLocali.h"

#include <cmath>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace {

// The limit of windows, doors and structures the checks held them to; Null for none.
Variant LimiteU(const IUNIVerificaItem &Item)
{
    // A limit that is not finite means there is none, and it becomes Null here so that the Ulim
    // field holds no infinity or NaN. LimiteU takes windows and doors alike, since both come as
    // verification items.
    const double limite = TUNICertificazione::LimiteTrasmittanza(Item);
    return std::isfinite(limite) ? Variant(limite) : Variant::Null();
}

// The check code of a window's or door's transmittance as the checks decided
// it: -1 where no check took the element.
int CodiceTrasmittanza(const IUNICertificazionePtr &C, const IUNIVerificaItem &Item)
{
    // The decision is asked of the concrete class, so a certification of another class has no
    // verdict. The result has three states: no value gives -1, false gives 0 and true gives 1.
    // Testing esito as a bool asks whether a verdict exists, not whether it is favourable.
    const auto regole = std::dynamic_pointer_cast<TUNICertificazione>(C);
    const std::optional<bool> esito = regole ? regole->EsitoTrasmittanzaSerramento(Item) : std::nullopt;
    return esito ? CheckCode(*esito) : -1;
}

// Starts a band over. The methods that append rows call it first, so that a second fill does not
// add to the rows of the first.
void Svuota(framework::TMemData &Band)
{
    Band.Close();
    Band.Open();
}

bool Tipo(const IUNIStrutturaPtr &S, std::initializer_list<TUNITipoStruttura> Tipi)
{
    // A missing structure matches no list, so callers may pass a null pointer and get false.
    if (!S) return false;
    for (TUNITipoStruttura t : Tipi)
        if (S->GetTipo() == t) return true;
    return false;
}

} // namespace

// Defines the record layout of the envelope bands. It has to run before the methods below, which
// reach the fields by name and reopen the bands before filling them.
void TStampaLegge10_2015::CreateCampiInvolucro()
{
    framework::TMemData &t = ChiusureTrasparenti;
    t.CreateField("N", FieldType::Integer);
    t.CreateField("Descrizione", FieldType::String, 100);
    for (const char *f : {"Ag", "Af", "Lg", "Ug", "Uf", "Psi", "Uw", "Uws", "Ulim"}) t.CreateField(f, FieldType::Float);
    // An integer rather than a flag, because the code has a third state: -1 for an element without
    // a verdict, beside 0 and 1.
    t.CreateField("Ucheck", FieldType::Integer);
    t.CreateField("Classe", FieldType::Integer);
    for (const char *f : {"g", "glim"}) t.CreateField(f, FieldType::Float);
    t.CreateField("gVerifica", FieldType::Boolean);
    t.CreateField("Nord", FieldType::Boolean);
    t.CreateField("Orientamento", FieldType::String, 30);

    ChiusureOpache.CreateField("Descrizione", FieldType::String, 100);
    ChiusureOpache.CreateField("U", FieldType::Float);
    ChiusureOpache.CreateField("Ulim", FieldType::Float);
    ChiusureOpache.CreateField("Ucheck", FieldType::Integer);
    ChiusureOpache.CreateField("Classe", FieldType::Integer);

    // These four bands share one layout because AddTrasmittanza writes to whichever it is handed.
    // A field added to one of them and written there must exist in all four.
    for (framework::TMemData *b :
         {&Divisori, &ChiusureOpacheVerticali, &ChiusureOpacheOrizzontali, &ChiusureOpacheOrizzontaliInferiori}) {
        b->CreateField("N", FieldType::Integer);
        b->CreateField("Descrizione", FieldType::String, 100);
        b->CreateField("U", FieldType::Float);
        b->CreateField("Ulim", FieldType::Float);
        b->CreateField("Ucheck", FieldType::Integer);
    }

    framework::TMemData &e = FinestreEsterne;
    e.CreateField("N", FieldType::Integer);
    e.CreateField("Descrizione", FieldType::String, 100);
    e.CreateField("Tipo", FieldType::String, 20);
    for (const char *f : {"ggl", "ggllim"}) e.CreateField(f, FieldType::Float);
    e.CreateField("gglcheck", FieldType::Integer);
    for (const char *f : {"gglsh", "gglshlim"}) e.CreateField(f, FieldType::Float);
    e.CreateField("gglshcheck", FieldType::Integer);

    Coperture.CreateField("N", FieldType::Integer);
    // Not just for print: FillCoperture locates a roof's record by ID and Piana together.
    Coperture.CreateField("ID", FieldType::Integer);
    Coperture.CreateField("Descrizione", FieldType::String, 100);
    Coperture.CreateField("Piana", FieldType::Boolean);
    Coperture.CreateField("Ro", FieldType::Float);
    Coperture.CreateField("Rolim", FieldType::Float);
    Coperture.CreateField("Rocheck", FieldType::Integer);
}

// Writes one row for each window of the certification, including an item whose window is missing:
// that row has an empty description and keeps the figures the item itself gives. N is therefore
// the position in the certification's list, from 1.
void TStampaLegge10_2015::FillChiusureTrasparenti()
{
    Svuota(ChiusureTrasparenti);
    const auto regole = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    IUNICertificazioneFinestrePtr finestre = Certificazione->GetFinestre();
    for (int i = 0; i < finestre->GetCount(); ++i) {
        const auto item = finestre->GetItem(i);
        const IUNIFinestraPtr f = item->GetFinestra();
        Aggiungi(ChiusureTrasparenti, [&] {
            db::TDataSet &b = ChiusureTrasparenti;
            b.FieldByName("N").SetAsInteger(i + 1);
            b.FieldByName("Descrizione").SetAsString(f ? Nome(f->GetID()) : std::string());
            if (f) {
                if (const IUNISerramentoPtr s = f->GetSerramento1()) {
                    b.FieldByName("Ag").SetAsFloat(s->GetAg());
                    b.FieldByName("Af").SetAsFloat(s->GetAf());
                    b.FieldByName("Lg").SetAsFloat(s->Getlg());
                    b.FieldByName("Ug").SetAsFloat(s->GetUg());
                    // When GetUnota is true, Uf and Psi are left unwritten, while the areas, the
                    // length and Ug are still given.
                    if (!s->GetUnota()) {
                        b.FieldByName("Uf").SetAsFloat(s->GetUf());
                        b.FieldByName("Psi").SetAsFloat(s->GetPsig());
                    }
                }
                // Uw is the window's own U0, while Uws below comes from the certification's item.
                // The limit and the check code are also taken from the item, so they belong with
                // Uws rather than with this figure.
                b.FieldByName("Uw").SetAsFloat(f->GetU0());
            }
            b.FieldByName("Uws").SetAsFloat(item->GetU());
            b.FieldByName("Ulim").SetValue(LimiteU(*item));
            b.FieldByName("Ucheck").SetAsInteger(CodiceTrasmittanza(Certificazione, *item));
            // The class is read from the database by the window's ID, with one lookup per window.
            if (f)
                b.FieldByName("Classe").SetValue(db::LookupValue(
                    documento_.Connection, "SELECT ClasseSerramenti FROM Finestre WHERE ID = ?", f->GetID()));
            b.FieldByName("g").SetAsFloat(item->Getgglsh());
            // Outside the summer solar-factor check, as the checks take it:
            // not in an external wall or roof, facing north only, not on the
            // envelope, or not in the works. A window in it has the checks' limit and verdict.
            const TUNITipoStruttura tipo = f ? f->GetTipo() : TUNITipoStruttura::uetsSolaio;
            // Without the concrete rules object nord is true, and that also keeps the uses of
            // regole in the next block behind a valid pointer. Changing this condition means
            // guarding them again.
            const bool nord = !regole || !regole->IsFinestraVerificaGglsh(*item);
            if (!nord) {
                b.FieldByName("glim").SetAsFloat(regole->GetGglshLimite());
                b.FieldByName("gVerifica").SetAsBoolean(regole->IsGglshVerificato(item->Getgglsh()));
            }
            b.FieldByName("Nord").SetAsBoolean(nord);
            // Any type other than the two walls counts as horizontal or sloping, and so does a
            // missing window, for which tipo falls back to uetsSolaio.
            b.FieldByName("Orientamento")
                .SetAsString(tipo == TUNITipoStruttura::uetsPareteEsterna || tipo == TUNITipoStruttura::uetsPareteInterna
                                 ? "Verticale"
                                 : "Orizzontale o inclinata");
        });
    }
}

// Writes one row for each door of the certification, with the same limit and check code helpers as
// the windows. This band has no N field, so the rows carry no number.
void TStampaLegge10_2015::FillChiusureOpache()
{
    Svuota(ChiusureOpache);
    IUNICertificazionePortePtr porte = Certificazione->GetPorte();
    for (int i = 0; i < porte->GetCount(); ++i) {
        const auto item = porte->GetItem(i);
        const IUNIPortaPtr p = item->GetPorta();
        Aggiungi(ChiusureOpache, [&] {
            ChiusureOpache.FieldByName("Descrizione").SetAsString(p ? Nome(p->GetID()) : std::string());
            // The door's own U has precedence, and the item's is used only when the door is
            // missing. The limit and the code below are taken from the item in both cases.
            ChiusureOpache.FieldByName("U").SetAsFloat(p ? p->GetU() : item->GetU());
            ChiusureOpache.FieldByName("Ulim").SetValue(LimiteU(*item));
            ChiusureOpache.FieldByName("Ucheck").SetAsInteger(CodiceTrasmittanza(Certificazione, *item));
            // Doors have their class in the Strutture table, where windows have it in Finestre.
            if (p)
                ChiusureOpache.FieldByName("Classe").SetValue(db::LookupValue(
                    documento_.Connection, "SELECT ClasseSerramenti FROM Strutture WHERE ID = ?", p->GetID()));
        });
    }
}

// Adds one structure to a transmittance band. Ucheck changes meaning with IsDivider: for a divider
// it compares the transmittance with its limit, for the other bands it is the condensation
// verdict, and Ulim is then printed without being judged here.
void TStampaLegge10_2015::AddTrasmittanza(framework::TMemData &Band, const IUNICertificazioneStrutturaPtr &Item, int N,
                                          bool IsDivider)
{
    const IUNIStrutturaPtr s = Item->GetStruttura();
    Aggiungi(Band, [&] {
        Band.FieldByName("N").SetAsInteger(N);
        // Only a divider can get here from FillTrasmittanze without a structure, because the other
        // three bands are chosen by the structure's type.
        Band.FieldByName("Descrizione").SetAsString(s ? Nome(s->GetID()) : std::string());
        Band.FieldByName("U").SetAsFloat(Item->GetUc());
        if (IsDivider) {
            // A divider's limit of zero or less counts as no limit: Ulim stays unwritten and the
            // code is -1. With a limit of 0.8, a Uc of 0.75 gives 1 and one of 0.85 gives 0.
            if (Item->GetUlim() > 0) {
                Band.FieldByName("Ulim").SetAsFloat(Item->GetUlim());
                Band.FieldByName("Ucheck").SetAsInteger(CheckCode(CheckLE(Item->GetUc(), Item->GetUlim())));
            } else {
                Band.FieldByName("Ucheck").SetAsInteger(-1);
            }
            // Leaves the lambda only, so the envelope rules below do not overwrite what was just
            // set for the divider.
            return;
        }
        // Ulim2 wins whenever it is finite, and Ulim is used after it only when positive. With
        // Ulim2 at NaN and Ulim at 0.28 the row shows 0.28; with neither usable the field stays
        // unwritten.
        if (std::isfinite(Item->GetUlim2()))
            Band.FieldByName("Ulim").SetAsFloat(Item->GetUlim2());
        else if (Item->GetUlim() > 0)
            Band.FieldByName("Ulim").SetAsFloat(Item->GetUlim());
        // The code of the envelope tables is the structure's condensation
        // check; a structure the checks leave out has none.
        const bool verificata = Item->GetVerificaGlaser() && !(s && s->GetEscludi());
        Band.FieldByName("Ucheck").SetAsInteger(verificata ? CheckCode(Item->GetGlaserVerificato()) : -1);
    });
}

// Sorts the certification's structures into four bands in one pass, each band with its own
// numbering from 1.
void TStampaLegge10_2015::FillTrasmittanze()
{
    // The position in this array is the value of banda chosen below, and numeri runs parallel to
    // it. Position 0 must stay the dividers, because banda == 0 is what tells AddTrasmittanza to
    // apply the divider rules.
    framework::TMemData *bande[] = {&Divisori, &ChiusureOpacheOrizzontali, &ChiusureOpacheVerticali,
                                    &ChiusureOpacheOrizzontaliInferiori};
    int numeri[4] = {0, 0, 0, 0};
    for (framework::TMemData *b : bande) Svuota(*b);
    using enum TUNITipoStruttura;
    IUNICertificazioneStrutturePtr strutture = Certificazione->GetStrutture();
    for (int i = 0; i < strutture->GetCount(); ++i) {
        const auto item = strutture->GetItem(i);
        const IUNIStrutturaPtr s = item->GetStruttura();
        int banda = -1;
        // A divider goes to the first band whatever its type, so the type matters only for
        // structures that are explicitly not dividers.
        if (item->GetDivisorio() == TUNIDivisorio::ueDivisorio)
            banda = 0;
        else if (item->GetDivisorio() == TUNIDivisorio::ueNonDivisorio) {
            if (Tipo(s, {uetsSoffittoInterno, uetsSoffittoEsterno}))
                banda = 1;
            else if (Tipo(s, {uetsPareteEsterna, uetsPareteInterna}))
                banda = 2;
            else if (Tipo(s, {uetsPavimentoEsterno, uetsPavimentoInterno}))
                banda = 3;
        }
        // Structures with another divider state, without a structure object or of a type not
        // listed above, such as uetsSolaio, enter no band. They are skipped before the counter
        // moves, so the numbers in a band have no gaps.
        if (banda < 0) continue;
        AddTrasmittanza(*bande[banda], item, ++numeri[banda], banda == 0);
    }
}

namespace {

// Gives the highest U among the dividers of the given types, or 0 when none matches, so 0 can mean
// that there are no such dividers. Excluded structures do not count here, though FillTrasmittanze
// still lists them.
double MaxUDivisori(const IUNICertificazione &C, std::initializer_list<TUNITipoStruttura> Tipi)
{
    double r = 0;
    IUNICertificazioneStrutturePtr strutture = C.GetStrutture();
    for (int i = 0; i < strutture->GetCount(); ++i) {
        const auto item = strutture->GetItem(i);
        const IUNIStrutturaPtr s = item->GetStruttura();
        if (item->GetDivisorio() != TUNIDivisorio::ueDivisorio || !s || s->GetEscludi() || !Tipo(s, Tipi)) continue;
        // A NaN compares false and so cannot become the maximum.
        if (item->GetU() > r) r = item->GetU();
    }
    return r;
}

} // namespace

double TStampaLegge10_2015::MaxUDivisoriV() const
{
    using enum TUNITipoStruttura;
    return MaxUDivisori(*Certificazione, {uetsPareteEsterna, uetsPareteInterna});
}

double TStampaLegge10_2015::MaxUDivisoriH() const
{
    using enum TUNITipoStruttura;
    return MaxUDivisori(*Certificazione,
                        {uetsPavimentoEsterno, uetsPavimentoInterno, uetsSolaio, uetsSoffittoInterno, uetsSoffittoEsterno});
}

// Lists only the windows in an external wall or an external roof, each with two solar factors: the
// shaded one, checked first, and that of the glazing alone.
void TStampaLegge10_2015::FillFinestreEsterne()
{
    Svuota(FinestreEsterne);
    const auto regole = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    // True only when regole is valid, which is what allows the later dereference in the shaded
    // check.
    const bool richiesta = regole && regole->IsVerificaGglshRichiesta();
    int n = 0;
    IUNICertificazioneFinestrePtr finestre = Certificazione->GetFinestre();
    for (int i = 0; i < finestre->GetCount(); ++i) {
        const auto item = finestre->GetItem(i);
        const IUNIFinestraPtr f = item->GetFinestra();
        if (!f) continue;
        const bool tetto = f->GetTipo() == TUNITipoStruttura::uetsSoffittoEsterno;
        if (!tetto && f->GetTipo() != TUNITipoStruttura::uetsPareteEsterna) continue;
        Aggiungi(FinestreEsterne, [&] {
            db::TDataSet &b = FinestreEsterne;
            // Counts the rows written rather than the items visited: windows filtered out above do
            // not use up a number.
            b.FieldByName("N").SetAsInteger(++n);
            b.FieldByName("Descrizione").SetAsString(Nome(item->GetIDFinestra()));
            b.FieldByName("Tipo").SetAsString(tetto ? "Orizzontale" : "Verticale");
            // The limit of the glazing alone is fixed by position: 0.5 in a roof, 0.6 in a wall.
            // For a wall window whose shaded value fails, a ggl of 0.67 gives gglcheck 0 and one
            // of 0.55 gives 1.
            const double ggl = f->Getggln(), ggllim = tetto ? 0.5 : 0.6, gglsh = item->Getgglsh();
            b.FieldByName("ggl").SetAsFloat(ggl);
            b.FieldByName("ggllim").SetAsFloat(ggllim);
            b.FieldByName("gglsh").SetAsFloat(gglsh);
            // The limit of the document's date, and a verdict only on a window the checks take.
            if (regole && std::isfinite(regole->GetGglshLimite()))
                b.FieldByName("gglshlim").SetAsFloat(regole->GetGglshLimite());
            // The code is -1 in two cases: the check is not required for the certification, or
            // this window is outside it. Both leave gglcheck at -1 too, since that one needs a
            // code of 0 here.
            const int shcheck = richiesta && regole->IsFinestraVerificaGglsh(*item)
                                    ? CheckCode(regole->IsGglshVerificato(gglsh))
                                    : -1;
            b.FieldByName("gglshcheck").SetAsInteger(shcheck);
            // The glazing alone is looked at only when the shaded value fails.
            b.FieldByName("gglcheck").SetAsInteger(shcheck != 0 ? -1 : CheckCode(CheckLE(ggl, ggllim)));
        });
    }
}

// Walks every room surface of the certification's units and gathers the external roofs, one record
// per structure and kind. A structure used both flat and pitched therefore gives two records, each
// with its own minimum reflectance.
void TStampaLegge10_2015::FillCoperture()
{
    Svuota(Coperture);
    int count = 0;
    const TDateTime data = documento_.GetEngine()->GetDataApplicazione();
    // Flatness and reflectance belong to the surface in the room, not to the structure, so they
    // come from this table. It is opened once and searched for each surface.
    auto righe = db::NewSQLQuery(documento_.Connection, "SELECT ID, CoperturaPiana, Riflettanza FROM Stanze_Strutture");
    righe->Open();
    IUNISubalterniItemsPtr subalterni = Certificazione->GetSubalterni();
    for (int i = 0; i < subalterni->GetCount(); ++i) {
        IUNISubalternoPtr subalterno = subalterni->GetItem(i)->GetSubalterno();
        if (!subalterno) continue;
        IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            IUNILocaliPtr locali = zone->GetItem(z)->GetLocali();
            for (int l = 0; locali && l < locali->GetCount(); ++l) {
                IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
                for (int k = 0; superfici && k < superfici->GetCount(); ++k) {
                    const auto superficie = superfici->GetItem(k);
                    const IUNIStrutturaPtr s = superficie->GetStruttura();
                    if (!s || s->GetTipo() != TUNITipoStruttura::uetsSoffittoEsterno) continue;
                    // A surface without a row in the table has no flatness or reflectance to
                    // report and is left out.
                    if (!righe->Locate("ID", superficie->GetID())) continue;
                    const bool piana = righe->FieldByName("CoperturaPiana").AsBoolean();
                    const Variant riflettanza = righe->FieldByName("Riflettanza").Value();
                    // A successful Locate also leaves the band on the record found, which the
                    // lines below read and edit.
                    if (Coperture.Locate("ID;Piana", Variant::Array({s->GetID(), piana}))) {
                        // Each record keeps the lowest reflectance of its structure and kind.
                        const double ro = Coperture.FieldByName("Ro").AsFloat();
                        // Only a reflectance lower by more than 1e-8 replaces the one recorded.
                        // With 0.50 on record, 0.30 goes on to the edit, while 0.70 or an empty
                        // value leaves the record as it is.
                        if (riflettanza.IsNullOrEmpty() || !(ro - riflettanza.AsFloat() > 1e-8)) continue;
                        Coperture.Edit();
                    } else {
                        Coperture.Append();
                        Coperture.FieldByName("N").SetAsInteger(++count);
                        Coperture.FieldByName("ID").SetAsInteger(s->GetID());
                        Coperture.FieldByName("Descrizione").SetAsString(Nome(s->GetID()));
                        Coperture.FieldByName("Piana").SetAsBoolean(piana);
                        // Set only when the record is created: the minimum depends on the kind and
                        // the date, and the kind is part of the key, so a later edit cannot change
                        // it.
                        Coperture.FieldByName("Rolim").SetAsFloat(RiflettanzaMinimaCopertura(piana, data));
                    }
                    // Both branches arrive with the record still open, appended or in edit, and
                    // share these writes. If one fails, Cancel drops the pending record before the
                    // exception goes on.
                    try {
                        Coperture.FieldByName("Ro").SetValue(riflettanza);
                        const double ro = riflettanza.IsNullOrEmpty() ? 0.0 : riflettanza.AsFloat();
                        // The decree asks the high reflectance as an evaluation of its
                        // costs and benefits, not as a limit: a roof that reaches it is
                        // said so, any other is no failed check.
                        const bool raggiunta = !s->GetEscludi() && !riflettanza.IsNullOrEmpty() &&
                                               Coperture.FieldByName("Rolim").AsFloat() - ro <= 1e-8;
                        // The code is worked out again at each edit, since a lower value can undo
                        // it. With a minimum of 0.65, a first surface at 0.70 gives 1, and a
                        // second at 0.40 turns the same record to -1. Excluded structures and
                        // empty reflectances also give -1.
                        Coperture.FieldByName("Rocheck").SetAsInteger(raggiunta ? 1 : -1);
                        Coperture.Post();
                    } catch (...) {
                        Coperture.Cancel();
                        throw;
                    }
                }
            }
        }
    }
}

// Sets the report's single roof variables, as opposed to the rows of Coperture. It reads its own
// query, so it does not depend on FillCoperture having run.
void TStampaLegge10_2015::FillRiflettanze()
{
    if (!RoofReflectances->Active()) RoofReflectances->Open();
    // The same date and function as in FillCoperture, so the minimums printed here agree with the
    // Rolim of the records.
    const TDateTime data = documento_.GetEngine()->GetDataApplicazione();
    const double piana = RiflettanzaMinimaCopertura(true, data), falda = RiflettanzaMinimaCopertura(false, data);
    EkRTF1.SetVariable("ElevataRiflettanza", framework::RoofReflectancesCompliant(*RoofReflectances, piana, falda));
    // The second argument picks the kind of roof, as in the minimums above: true for flat, false
    // for pitched. Riflettanza1 thus pairs with RiflettanzaMinimaPiana and Riflettanza2 with
    // RiflettanzaMinimaFalda.
    EkRTF1.SetVariable("Riflettanza1", framework::MinRoofReflectance(*RoofReflectances, true));
    EkRTF1.SetVariable("Riflettanza2", framework::MinRoofReflectance(*RoofReflectances, false));
    EkRTF1.SetVariable("RiflettanzaMinimaPiana", piana);
    EkRTF1.SetVariable("RiflettanzaMinimaFalda", falda);
}

} // namespace kelvo::reports
