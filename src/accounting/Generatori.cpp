#include "accounting/Main.h"

namespace kelvo::accounting {

using engine::Supports;
using engine::TXMLPersistent;

namespace {

template <class I>
std::shared_ptr<I> ContenitoreDi(const TXMLPersistent &Item)
{
    const TXMLPersistent *collection = Item.OwnerObject();
    if (!collection) return nullptr;
    return Supports<I>(collection->GetOwner());
}

ICONTEnginePtr EngineDi(const TXMLPersistent &Item) { return GetCONTEngine(Item.OwnerObject()); }

// The sum of Value over the items of a collection, in their order.
template <class C, class F>
double Somma(const C &Collection, F Value)
{
    double s = 0;
    const int n = Collection.GetCount();
    for (int i = 0; i < n; ++i) s += Value(*Collection.GetItem(i));
    return s;
}

} // namespace

// --- carrier ---------------------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTVettore) { KELVO_CONT_VETTORE(KELVO_CONT_PROP) }

void TCONTVettore::PreparaPrevisionale()
{
    FQvecliprev = FQ1vecli;
    FQveacsprev = FQ1veacs;
}

// --- generator -------------------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTGeneratore)
{
    using T = TCONTGeneratore;
    P.Add("Tipo", &T::FTipo);
    P.Add("IDCombustibile", &T::FIDCombustibile);
    P.Add("Contabilizzazione", &T::FContabilizzazione);
    KELVO_CONT_GENERATORE(KELVO_CONT_PROP)
}

ICONTVettorePtr TCONTGeneratore::GetCombustibile() const
{
    if (FIDCombustibile == 0) return nullptr;
    const ICONTEnginePtr e = EngineDi(*this);
    return e ? e->GetVettori()->FindByID(FIDCombustibile) : nullptr;
}

void TCONTGeneratore::SetCombustibile(const ICONTVettorePtr &Combustibile)
{
    FIDCombustibile = Combustibile ? Combustibile->GetID() : 0;
}

void TCONTGeneratore::PreparaPrevisionale()
{
    FQgncliprev = FQ1gncli;
    FQgnacsprev = FQ1gnacs;
}

// --- season ----------------------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTStagione)
{
    using T = TCONTStagione;
    KELVO_CONT_STAGIONE_SPESE(KELVO_CONT_PROP)
    P.Add("Generatori", &T::FGeneratori);
    P.Add("Vettori", &T::FVettori);
    P.Add("Subalterni", &T::FSubalterni);
    P.Add("LocaliUsoCollettivo", &T::FLocaliUsoCollettivo);
    KELVO_CONT_STAGIONE(KELVO_CONT_PROP)
}

TCONTStagione::TCONTStagione(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FGeneratori = std::make_shared<TCONTGeneratoriStagione>(this);
    FVettori = std::make_shared<TCONTVettoriStagione>(this);
    FSubalterni = std::make_shared<TCONTSubalterniStagione>(this);
    FLocaliUsoCollettivo = std::make_shared<TCONTLocaliUsoCollettivoStagione>(this);
}

ICONTGeneratoriStagionePtr TCONTStagione::GetGeneratori() const { return FGeneratori; }
ICONTVettoriStagionePtr TCONTStagione::GetVettori() const { return FVettori; }
ICONTSubalterniStagionePtr TCONTStagione::GetSubalterni() const { return FSubalterni; }
ICONTLocaliUsoCollettivoStagionePtr TCONTStagione::GetLocaliUsoCollettivo() const { return FLocaliUsoCollettivo; }

void TCONTStagione::CalcolaConsumiGeneratori()
{
    FQtclicons = Somma(*FGeneratori, [](const ICONTGeneratoreStagione &g) { return g.GetQgnclicons(); });
    FQtacscons = Somma(*FGeneratori, [](const ICONTGeneratoreStagione &g) { return g.GetQgnacscons(); });
    FQtcons = FQtclicons + FQtacscons;
}

void TCONTStagione::CalcolaSpeseEnergia()
{
    FSeclicons = Somma(*FVettori, [](const ICONTVettoreStagione &v) { return v.GetQclicons() * v.GetCosto(); });
    FSeacscons = Somma(*FVettori, [](const ICONTVettoreStagione &v) { return v.GetQacscons() * v.GetCosto(); });
}

void TCONTStagione::CalcolaSpese()
{
    const ICONTEnginePtr e = EngineDi(*this);
    if (!e) return;
    FScmclicons = e->Getkclicm() * FS1cm;
    FScmacscons = e->Getkacscm() * FS1cm;
    FScrclicons = e->Getkclicm() * FS1cr;
    FScracscons = e->Getkacscm() * FS1cr;
    FStclicons = FSeclicons + FScmclicons + FScrclicons;
    FStacscons = FSeacscons + FScmacscons + FScracscons;
    FStcons = FStclicons + FStacscons;
    if (!IsZero(FQtclicons)) Fcclicons = FSeclicons / FQtclicons;
    if (!IsZero(FQtacscons)) Fcacscons = FSeacscons / FQtacscons;
}

void TCONTStagione::CalcolaConsumoInvolontario()
{
    const ICONTEnginePtr e = EngineDi(*this);
    if (!e) return;
    FQtinvcli = e->GetTipoCalcolo() == TTipoCalcoloConsuntivo::tccAnalitico ? e->GetPcliinv()
                                                                            : e->GetQhidcliinv() * e->Getfdcli();
}

void TCONTStagione::CalcolaConsumiContabilizzati()
{
    FQtcccli = Somma(*FLocaliUsoCollettivo, [](const ICONTLocaleUsoCollettivoStagione &l) { return l.GetQucclicons(); }) +
               Somma(*FSubalterni, [](const ICONTSubalternoStagione &s) { return s.GetQuiclicons(); });
    FQtsccli = Somma(*FLocaliUsoCollettivo, [](const ICONTLocaleUsoCollettivoStagione &l) { return l.GetQtscuccli(); }) +
               Somma(*FSubalterni, [](const ICONTSubalternoStagione &s) { return s.GetQtscuicli(); });
}

void TCONTStagione::CalcolaConsumiUnita()
{
    FQtuiclicons = Somma(*FSubalterni, [](const ICONTSubalternoStagione &s) { return s.GetQuiclicons(); });
    FQtuiacscons = Somma(*FSubalterni, [](const ICONTSubalternoStagione &s) { return s.GetQuiacscons(); });
    FQtucclicons = Somma(*FLocaliUsoCollettivo, [](const ICONTLocaleUsoCollettivoStagione &l) { return l.GetQucclicons(); });
    FQtucacscons = Somma(*FLocaliUsoCollettivo, [](const ICONTLocaleUsoCollettivoStagione &l) { return l.GetQucacscons(); });
}

void TCONTStagione::CalcolaConsumiInvolontari()
{
    FQinvclicons = FQtclicons - FQtuiclicons - FQtucclicons;
    FQinvacscons = FQtacscons - FQtuiacscons - FQtucacscons;
}

void TCONTStagione::CalcolaSpeseUnita()
{
    FSuiclicons = Fcclicons * FQtuiclicons;
    FSuiacscons = Fcacscons * FQtuiacscons;
    FSucclicons = Fcclicons * FQtucclicons;
    FSucacscons = Fcacscons * FQtucacscons;
    FSpclicons = Fcclicons * FQinvclicons + FScmclicons + FScrclicons;
    FSpacscons = Fcacscons * FQinvacscons + FScmacscons + FScracscons;
}

// --- a generator's readings ------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTGeneratoreStagione)
{
    KELVO_CONT_GENERATORE_STAGIONE_LETTURE(KELVO_CONT_PROP)
    P.Add("IDGeneratore", &TCONTGeneratoreStagione::FIDGeneratore);
    KELVO_CONT_GENERATORE_STAGIONE(KELVO_CONT_PROP)
}

ICONTGeneratorePtr TCONTGeneratoreStagione::GetGeneratore() const
{
    if (FIDGeneratore == 0) return nullptr;
    const ICONTEnginePtr e = EngineDi(*this);
    return e ? e->GetGeneratori()->FindByID(FIDGeneratore) : nullptr;
}

void TCONTGeneratoreStagione::SetGeneratore(const ICONTGeneratorePtr &Generatore)
{
    FIDGeneratore = Generatore ? Generatore->GetID() : 0;
}

void TCONTGeneratoreStagione::CalcolaConsumi(double L1, double L2, double PCI)
{
    const ICONTEnginePtr e = EngineDi(*this);
    const ICONTGeneratorePtr g = GetGeneratore();
    if (!e || !g) return;
    const bool caloreMisurato = e->GetContabilizzazioneInvernale() != TContabilizzazioneInvernale::tciContatoreGeneratore ||
                                g->GetContabilizzazione() == TTipologiaContabilizzazione::ttcCalore;
    const double dCal = FL2ContatoreCalore - FL1ContatoreCalore;
    const double dComb = FL2ContatoreCombustibile - FL1ContatoreCombustibile;
    const double dEn = FL2ContatoreEnergia - FL1ContatoreEnergia;
    // A constant carrier meter or a calorific value of 0 leaves no efficiency
    // to speak of: 0, and the heat is still the heat meter's.
    auto rendimento = [dCal](double Divisore) { return IsZero(Divisore) ? 0.0 : dCal / Divisore; };
    auto ripartisci = [&](double Q) {
        FQgnclicons = g->Getkcli() * Q;
        FQgnacscons = g->Getkacs() * Q;
    };
    auto annui = [&] {
        FQgnclicons = g->GetQ1gncli();
        FQgnacscons = g->GetQ1gnacs();
    };
    using TTC = TTipologiaContabilizzazione;
    switch (g->GetTipo()) {
    case TTipoGeneratore::tgCombustibile:
        if (caloreMisurato) {
            Fetagn = rendimento((L2 - L1) * PCI);
            ripartisci(dCal);
        } else if (g->GetContabilizzazione() == TTC::ttcCombustibile) {
            ripartisci(dComb * PCI * g->Geteta());
        } else if (g->GetContabilizzazione() == TTC::ttcNone) {
            annui();
        }
        break;
    case TTipoGeneratore::tgPompa:
        if (caloreMisurato) {
            Fetagn = rendimento(L2 - L1);
            ripartisci(dCal);
        } else if (g->GetContabilizzazione() == TTC::ttcCombustibile) {
            ripartisci(dComb * g->Geteta());
        } else if (g->GetContabilizzazione() == TTC::ttcNone) {
            annui();
        } else if (g->GetContabilizzazione() == TTC::ttcEnergia) {
            ripartisci(dEn * g->Geteta());
        }
        break;
    case TTipoGeneratore::tgSolareTermico:
        if (caloreMisurato) {
            Fetagn = 0;
            ripartisci(dCal - g->GetEccedenza());
        } else {
            annui();
        }
        break;
    default: break;
    }
}

// --- a carrier's readings --------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTVettoreStagione)
{
    KELVO_CONT_VETTORE_STAGIONE(KELVO_CONT_PROP)
    P.Add("IDCombustibile", &TCONTVettoreStagione::FIDCombustibile);
}

ICONTVettorePtr TCONTVettoreStagione::GetCombustibile() const
{
    if (FIDCombustibile == 0) return nullptr;
    const ICONTEnginePtr e = EngineDi(*this);
    return e ? e->GetVettori()->FindByID(FIDCombustibile) : nullptr;
}

void TCONTVettoreStagione::SetCombustibile(const ICONTVettorePtr &Combustibile)
{
    FIDCombustibile = Combustibile ? Combustibile->GetID() : 0;
}

void TCONTVettoreStagione::CalcolaConsumi()
{
    const ICONTVettorePtr v = GetCombustibile();
    if (!v) return;
    FQclicons = v->Getkcli() * (FL2 - FL1);
    FQacscons = v->Getkacs() * (FL2 - FL1);
}

// --- an allocator's readings -----------------------------------------------------------------------

KELVO_PROPERTIES(TCONTLocaleStagione)
{
    KELVO_CONT_LOCALE_STAGIONE(KELVO_CONT_PROP)
    P.Add("IDRadiatore", &TCONTLocaleStagione::FIDRadiatore);
}

ICONTRadiatoreSubalternoPtr TCONTLocaleStagione::GetRadiatore() const
{
    if (FIDRadiatore == 0) return nullptr;
    const auto unita = ContenitoreDi<ICONTSubalternoStagione>(*this);
    const ICONTSubalternoPtr subalterno = unita ? unita->GetSubalterno() : nullptr;
    return subalterno ? subalterno->GetRadiatoriSubalterno()->FindByID(FIDRadiatore) : nullptr;
}

void TCONTLocaleStagione::SetRadiatore(const ICONTRadiatoreSubalternoPtr &Radiatore)
{
    FIDRadiatore = Radiatore ? Radiatore->GetID() : 0;
}

// --- a dwelling unit's readings --------------------------------------------------------------------

KELVO_PROPERTIES(TCONTSubalternoStagione)
{
    using T = TCONTSubalternoStagione;
    KELVO_CONT_SUBALTERNO_STAGIONE_LETTURE(KELVO_CONT_PROP)
    P.Add("IDSubalterno", &T::FIDSubalterno);
    P.Add("Locali", &T::FLocali);
    KELVO_CONT_SUBALTERNO_STAGIONE(KELVO_CONT_PROP)
}

TCONTSubalternoStagione::TCONTSubalternoStagione(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FLocali = std::make_shared<TCONTLocaliStagione>(this);
}

ICONTStagionePtr TCONTSubalternoStagione::GetStagione() const { return ContenitoreDi<ICONTStagione>(*this); }

ICONTSubalternoPtr TCONTSubalternoStagione::GetSubalterno() const
{
    if (FIDSubalterno == 0) return nullptr;
    const ICONTEnginePtr e = EngineDi(*this);
    return e ? e->FindSubalterno(FIDSubalterno) : nullptr;
}

void TCONTSubalternoStagione::SetSubalterno(const ICONTSubalternoPtr &Subalterno)
{
    FIDSubalterno = Subalterno ? Subalterno->GetID() : 0;
}

ICONTLocaliStagionePtr TCONTSubalternoStagione::GetLocali() const { return FLocali; }

void TCONTSubalternoStagione::CalcolaConsumoRiscaldamento()
{
    const ICONTSubalternoPtr u = GetSubalterno();
    if (!u) return;
    if (u->GetContatoreCombinato()) {
        const double d = FL2Combinato - FL1Combinato;
        FQuiclicons = u->Getkcli() * d;
        FQuiacscons = u->Getkacs() * d;
        return;
    }
    switch (u->GetContatoreRiscaldamento()) {
    case TContatoreRiscaldamento::tcrContatoreCalore: FQuiclicons = FL2Invernale - FL1Invernale; break;
    case TContatoreRiscaldamento::tcrNoContabilizzazione: FQuiclicons = u->GetQuicliprev(); break;
    default: break;  // with allocators the final allocation shares the heat out
    }
}

void TCONTSubalternoStagione::CalcolaConsumoACS()
{
    const ICONTSubalternoPtr u = GetSubalterno();
    const ICONTEnginePtr e = EngineDi(*this);
    if (!u || !e || u->GetContatoreCombinato()) return;
    switch (u->GetContatoreACS()) {
    case TContatoreACS::tcaContatoreVolumetrico:
        FQuiacscons = e->GetCp() * ((FL2Contatore - FL1Contatore) * 1000) * (e->GetTetac() - e->GetTetaf());
        break;
    case TContatoreACS::tcaNoContabilizzazione: FQuiacscons = u->GetQ1uiacs(); break;
    default: break;
    }
}

void TCONTSubalternoStagione::CalcolaSpese()
{
    const ICONTSubalternoPtr u = GetSubalterno();
    const ICONTStagionePtr s = GetStagione();
    const ICONTEnginePtr e = EngineDi(*this);
    if (!u || !s || !e) return;
    FSsinguiclicons = s->Getcclicons() * FQuiclicons;
    FSsinguiacscons = s->Getcacscons() * FQuiacscons;
    FSsingucclicons = s->GetSucclicons() * u->Getmp() / 1000;
    FSsingucacscons = s->GetSucacscons() * u->Getmp() / 1000;
    FSsingpclicons = s->GetSpclicons() * (e->GetTermoregolazione() ? u->Getmqcli() : u->Getmphi()) / 1000;
    FSsingpacscons = s->GetSpacscons() * u->Getmqacs() / 1000;
}

void TCONTSubalternoStagione::CalcolaTotali()
{
    FStsinguiclicons = FSsinguiclicons + FSsingucclicons + FSsingpclicons;
    FStsinguiacscons = FSsinguiacscons + FSsingucacscons + FSsingpacscons;
    FStsinguicons = FStsinguiclicons + FStsinguiacscons;
}

// --- a room's readings -----------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTLocaleUsoCollettivoStagione)
{
    KELVO_CONT_LOCALE_UC_STAGIONE_LETTURE(KELVO_CONT_PROP)
    P.Add("IDLocale", &TCONTLocaleUsoCollettivoStagione::FIDLocale);
    KELVO_CONT_LOCALE_UC_STAGIONE(KELVO_CONT_PROP)
}

ICONTLocalePtr TCONTLocaleUsoCollettivoStagione::GetLocale() const
{
    if (FIDLocale == 0) return nullptr;
    const ICONTEnginePtr e = EngineDi(*this);
    return e ? e->GetLocali()->FindByID(FIDLocale) : nullptr;
}

void TCONTLocaleUsoCollettivoStagione::SetLocale(const ICONTLocalePtr &Locale)
{
    FIDLocale = Locale ? Locale->GetID() : 0;
}

void TCONTLocaleUsoCollettivoStagione::CalcolaConsumoRiscaldamento()
{
    const ICONTLocalePtr r = GetLocale();
    if (!r) return;
    if (r->GetContatoreCombinato()) {
        const double d = FL2Combinato - FL1Combinato;
        FQucclicons = r->Getkcli() * d;
        FQucacscons = r->Getkacs() * d;
        return;
    }
    switch (r->GetContatoreRiscaldamento()) {
    case TContatoreRiscaldamento::tcrContatoreCalore: FQucclicons = FL2Invernale - FL1Invernale; break;
    case TContatoreRiscaldamento::tcrNoContabilizzazione: FQucclicons = r->GetQuccliprev(); break;
    default: break;
    }
}

void TCONTLocaleUsoCollettivoStagione::CalcolaConsumoACS()
{
    const ICONTLocalePtr r = GetLocale();
    const ICONTEnginePtr e = EngineDi(*this);
    if (!r || !e || r->GetContatoreCombinato()) return;
    switch (r->GetContatoreACS()) {
    case TContatoreACS::tcaContatoreVolumetrico:
        FQucacscons = e->GetCp() * ((FL2Contatore - FL1Contatore) * 1000) * (e->GetTetac() - e->GetTetaf());
        break;
    case TContatoreACS::tcaNoContabilizzazione: FQucacscons = r->GetQ1ucacs(); break;
    default: break;
    }
}

// --- collections -----------------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTVettori) {}
KELVO_PROPERTIES(TCONTGeneratori) {}
KELVO_PROPERTIES(TCONTStagioni) {}
KELVO_PROPERTIES(TCONTGeneratoriStagione) {}
KELVO_PROPERTIES(TCONTVettoriStagione) {}
KELVO_PROPERTIES(TCONTSubalterniStagione) {}
KELVO_PROPERTIES(TCONTLocaliStagione) {}
KELVO_PROPERTIES(TCONTLocaliUsoCollettivoStagione) {}

} // namespace kelvo::accounting
