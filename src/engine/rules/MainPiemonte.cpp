#include "engine/rules/MainPiemonte.h"

#include "engine/envelope/LocaliStrutture.h"
#include "engine/rules/MainRegionali.h"

#include <map>

namespace kelvo::engine {

using namespace regionali;
using enum TUNITipoIntervento;
using enum TUNITipoStruttura;
using enum TUNIServizio;
using enum TUNIDivisorio;
using TI = TUNITipoInterventoImpianto;

namespace {

bool TraUnoESei(TUNITipoIntervento T) { return int(T) >= 1 && int(T) <= 6; }

// The reference site of the regional rating.
constexpr TLocalita kRiferimentoPiemonte{
    45.11666666666667, 2617, 'E', true, -8.0, 30.7, 239.0, 0.8,
    {0.4, 3.2, 8.2, 12.7, 16.7, 21.1, 23.3, 22.6, 18.8, 12.6, 6.8, 2.0},
    {5.6, 6.8, 7.7, 8.3, 8.8, 9.2, 9.4, 8.9, 8.3, 6.9, 5.5, 5.1},
    {2.5, 4.3, 7.2, 10.4, 11.7, 13.2, 15.9, 11.5, 7.9, 5.3, 2.8, 2.6},
    {2.5, 3.5, 5.0, 6.6, 7.9, 8.3, 7.6, 7.0, 5.6, 4.0, 2.7, 2.1},
    {516, 606, 583, 804, 1235, 1702, 1837, 1953, 1504, 1180, 841, 606},
};

// Heating-need limits by gross volume: per area and per volume, up to 3000 and from 5000 degree-days.
constexpr double kVolumi[7] = {500, 1000, 2000, 4000, 6000, 8000, 10000};
constexpr double kQhLimiti[2][2][7] = {
    {{70, 65, 60, 50, 45, 40, 35}, {130, 120, 115, 100, 90, 85, 75}},
    {{23, 21.5, 20, 16.5, 15, 13.5, 11.5}, {43, 40, 38, 33, 30, 28, 25}},
};

constexpr TRigaScala kScalaPiemonte[9] = {
    {"A+", 27, 9, 0x26FF1A},    {"A", 44, 14, 0x1BFEB3},    {"B", 82, 27, 0x3AFEE8},
    {"C", 143, 46, 0x03F7FD},   {"D", 201, 64, 0x09D0F7},   {"E", 249, 79, 0x019DFE},
    {"F", 300, 95, 0x0765FE},   {"G", 435, 137, 0x184EFF},  {"NC", kInf, kInf, 0x2829FD},
};

// The reference-site values of one certificate.
struct TDati {
    double QhTo, QwTo, EPiTo, etawTo, QstwTo, EPwTo, QhLimTo;
};

double Numero(const Variant &V) { return V.IsNullOrEmpty() ? kNaN : V.AsFloat(); }

// The element kind of the limit of a structure kind.
TUNITipoLimite TipoLimite(TUNITipoStruttura Tipo)
{
    if (Tipo == uetsPareteEsterna || Tipo == uetsPareteInterna) return TUNITipoLimite::ueLimitePareti;
    if (Tipo == uetsSoffittoEsterno) return TUNITipoLimite::ueLimiteCoperture;
    return TUNITipoLimite::ueLimitePavimenti;
}

// The window limit of the rules before 2015: 2.8 W/(m2K) on a street front.
double LimiteFinestra(const IUNIEngine &Engine, bool FronteStrada)
{
    if (FronteStrada && !Engine.IsDM2015()) return 2.8;
    return Numero(Engine.GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre));
}

} // namespace

// ---------------------------------------------------------------------------
// Class descriptor

std::shared_ptr<TUNIEngine> TUNIEnginePiemonteClass::Create() const { return std::make_shared<TUNIEnginePiemonte>(); }

Variant TUNIEnginePiemonteClass::GetTrasmittanzaLimite(char ZonaClimatica, bool DM2015, TUNITipoLimite Tipo,
                                                      bool EdificioPubblico, TDateTime DataApplicazione) const
{
    if (DM2015)
        return TUNIEngineClass::GetTrasmittanzaLimite(ZonaClimatica, DM2015, Tipo, EdificioPubblico, DataApplicazione);
    switch (Tipo) {
    case TUNITipoLimite::ueLimitePareti: return 0.33;
    case TUNITipoLimite::ueLimiteCoperture:
    case TUNITipoLimite::ueLimitePavimenti: return 0.30;
    case TUNITipoLimite::ueLimiteFinestre: return 2.0;
    default: return Variant::Null();
    }
}

Variant TUNIEnginePiemonteClass::GetTrasmittanzaPeriodicaLimite(TUNITipoIntervento TipoIntervento,
                                                               TUNITipoStruttura Tipo, bool DM2015) const
{
    if (DM2015) return TUNIEngineClass::GetTrasmittanzaPeriodicaLimite(TipoIntervento, Tipo, DM2015);
    if (TraUnoESei(TipoIntervento))
        return Tipo == uetsPareteEsterna || Tipo == uetsPavimentoEsterno || Tipo == uetsSoffittoEsterno
                   ? Variant(0.12)
                   : Variant::Null();
    return Tipo == uetsSoffittoEsterno ? Variant(0.20) : Variant::Null();
}

bool TUNIEnginePiemonteClass::IsVerificaMassaRichiesta(bool Flag, bool DM2015) const
{
    return DM2015 && TUNIEngineClass::IsVerificaMassaRichiesta(Flag, DM2015);
}

bool TUNIEnginePiemonteClass::IsVerificaInerziaRichiesta(TUNITipoIntervento T, TUNITipoInterventoImpianto, bool DM2015,
                                                        bool, double, char ZonaClimatica, TUNIClasse Classe) const
{
    using enum TUNIClasse;
    if (Classe == uecE61 || Classe == uecE62 || Classe == uecE63 || Classe == uecE7 || Classe == uecE8) return false;
    if (ZonaClimatica >= 'F') return false;
    if (DM2015)
        return Tra(T, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneInf1000, ueInterventoRistrutturazione1000,
                       ueInterventoManutenzioneStraordinaria, ueInterventoManutenzioneOrdinaria});
    return Tra(T, {ueInterventoNuovaCostruzione, ueInterventoRistrutturazione1000,
                   ueInterventoManutenzioneStraordinaria, ueInterventoManutenzioneOrdinaria});
}

// ---------------------------------------------------------------------------
// Engine

TUNIEnginePiemonte::TUNIEnginePiemonte(IXMLPersistent *AOwner)
    : TUNIEngine(AOwner, ClassOf<TUNICertificazionePiemonte>())
{
}

const TUNIEngineClass &TUNIEnginePiemonte::Class()
{
    static const TUNIEnginePiemonteClass cls;
    return cls;
}

KELVO_PROPERTIES(TUNIEnginePiemonte) {}

bool TUNIEnginePiemonte::IsTipoInterventoAmmesso(TUNITipoIntervento T) const
{
    return TUNIEngine::IsTipoInterventoAmmesso(T) || T == ueInterventoManutenzioneStraordinaria ||
           T == ueInterventoManutenzioneOrdinaria;
}

std::string TUNIEnginePiemonte::GetDescrizioneTipoIntervento(TUNITipoIntervento T) const
{
    if (T == ueInterventoNuovaCostruzione) return "Nuova realizzazione di un edificio";
    if (T == ueInterventoAmpliamento) return "Porzioni di volumetria relativa ad ampliamenti o sopraelevazioni";
    return TUNIEngine::GetDescrizioneTipoIntervento(T);
}

IUNIClassificazioniPtr TUNIEnginePiemonte::GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const
{
    if (IsDM2015()) return TUNIEngine::GetClassificazione(Results, Servizi);
    auto scala = std::make_shared<TUNIClassificazioni>();
    const bool area = IsIndiceSuSuperficie(Results->GetClasse());
    for (const TRigaScala &riga : kScalaPiemonte)
        AddClassificazione(scala, riga.Classe, riga.Colore, area ? riga.Area : riga.Volume);
    return scala;
}

IUNIClassificazioniPtr TUNIEnginePiemonte::GetClassificazioneNazionale(const IUNIResultsPtr &Results,
                                                                      int32_t Servizi) const
{
    return TUNIEngine::GetClassificazione(Results, Servizi);
}

double TUNIEnginePiemonte::GetRendimentoGeneratoreLimite(double Pn) const
{
    return 77 + 3 * std::log10(std::min(Pn, 1000.0));
}

double TUNIEnginePiemonte::GetMassaSuperficialeLimite() const { return GetIsolH()->Max() >= 145 ? 230 : 170; }

void TUNIEnginePiemonte::ImpostaLocalitaRiferimento() { ImpostaLocalita(*this, kRiferimentoPiemonte); }

double TUNIEnginePiemonte::GetQhLimite(TUNIClasse Classe, double V, int32_t GG) const
{
    if (std::isnan(V)) return kNaN;
    if (GG == 0) GG = GetGG();
    const auto &righe = kQhLimiti[IsIndiceSuSuperficie(Classe) ? 0 : 1];
    auto valore = [&](const double (&Riga)[7]) {
        int k = 0;
        while (k < 7 && kVolumi[k] < V) ++k;
        if (k == 0) return Riga[0];
        if (k == 7) return Riga[6];
        return Riga[k - 1] + (Riga[k] - Riga[k - 1]) * (V - kVolumi[k - 1]) / (kVolumi[k] - kVolumi[k - 1]);
    };
    const double lo = valore(righe[0]), hi = valore(righe[1]);
    if (GG <= 3000) return lo;
    if (GG >= 5000) return hi;
    return lo + (hi - lo) * (GG - 3000) / 2000.0;
}

double TUNIEnginePiemonte::GetEtaLimite(const IUNICertificazione &Certificazione) const
{
    double pn = 0;
    bool centrali = false;
    PerOgniCentrale(Certificazione, {ueServizioRiscaldamento}, [&](const IUNICentraleTermicaPtr &c, TUNIServizi s) {
        if (c->GetID() <= 0 || !s.Contains(ueServizioRiscaldamento)) return;
        centrali = true;
        pn += c->GetPtoth();
    });
    if (!centrali) {
        double w = 0;
        PerOgniZona(Certificazione, [&](const std::shared_ptr<TUNIZonaTermica> &zona) {
            IUNILocaliPtr locali = zona->GetLocali();
            for (int l = 0; l < locali->GetCount(); ++l) {
                IUNILocalePtr locale = locali->GetItem(l);
                w += locale->GetPt() + locale->GetPv() + locale->GetPrh();
            }
        });
        pn = w / 1000;
    }
    pn = std::min(pn, 1000.0);
    return 77 + 3 * std::log10(std::max(pn, 1.0));
}

bool TUNIEnginePiemonte::Calcola()
{
    std::map<int32_t, TDati> dati;
    if (!IsDM2015()) {
        GetErrors()->Clear();
        // The reference site is calculated on a copy made in memory: the
        // engine's own inputs, including those its file does not keep, stay
        // as they are for the calculation on the real site.
        std::shared_ptr<TUNIEngine> copia = Class().Create();
        copia->Assign(SharedSelf<IInterface>());
        auto &riferimento = static_cast<TUNIEnginePiemonte &>(*copia);
        riferimento.ImpostaLocalitaRiferimento();
        riferimento.TUNIEngine::Calcola();
        IUNICertificazioniPtr certificazioni = riferimento.GetCertificazioni();
        for (int i = 0; i < certificazioni->GetCount(); ++i) {
            IUNICertificazionePtr c = certificazioni->GetItem(i);
            auto indice = [&](double Q) { return PerIndice(riferimento, *c, Q); };
            const double qpnrenW = Annuale(c->GetQPnren(), ueServizioAcquaCalda);
            dati[c->GetID()] = TDati{Annuale(c->GetQHnd()),
                                     Annuale(c->GetQWnd()),
                                     indice(Annuale(c->GetQPnren(), ueServizioRiscaldamento)),
                                     Annuale(c->GetQWnd()) / qpnrenW,
                                     Annuale(c->GetQprenterw()),
                                     indice(qpnrenW),
                                     riferimento.GetQhLimite(c->GetClasse(), c->GetVolumeLordo(), riferimento.GetGG())};
        }
    }

    const bool risultato = TUNIEngine::Calcola();

    IUNICertificazioniPtr certificazioni = GetCertificazioni();
    for (const auto &[id, d] : dati) {
        auto c = std::dynamic_pointer_cast<IUNICertificazionePiemonte>(certificazioni->FindByID(id));
        if (!c) continue;
        c->SetQhTo(d.QhTo);
        c->SetQwTo(d.QwTo);
        c->SetEPiTo(d.EPiTo);
        c->SetetawTo(d.etawTo);
        c->SetQstwTo(d.QstwTo);
        c->SetEPwTo(d.EPwTo);
        c->SetQhLimTo(d.QhLimTo);
        c->SetEPiIT(PerIndice(*this, *c, Annuale(c->GetQPnren(), ueServizioRiscaldamento)));
        c->SetEPacsIT(PerIndice(*this, *c, Annuale(c->GetQPnren(), ueServizioAcquaCalda)));
        c->SetEPiLimIT(GetEPHLimite(c, true));
        c->SetETeIT(PerIndice(*this, *c, Annuale(c->GetQCnd())));
        IUNIClassificazioniPtr scala = GetClassificazioneNazionale(c, 3);
        IUNIClassificazionePtr classe = scala->Classifica(c->GetEPiIT() + c->GetEPacsIT());
        c->SetClasseIT(classe ? classe->GetClasse() : std::string());
        c->SetetaLim(GetEtaLimite(*c));
    }
    for (int i = 0; i < certificazioni->GetCount(); ++i) {
        auto c = std::dynamic_pointer_cast<IUNICertificazionePiemonte>(certificazioni->GetItem(i));
        if (c) c->SetQhLim(GetQhLimite(c->GetClasse(), c->GetVolumeLordo(), GetGG()));
    }
    return risultato;
}

void TUNIEnginePiemonte::CalcolaCertificazioni()
{
    FLocaliConformi.clear();
    IUNIZoneTermicheListPtr zone = GetZoneTermiche();
    for (int z = 0; z < zone->GetCount(); ++z) {
        IUNIZonaTermicaPtr zona = zone->GetItem(z);
        if (zona->GetRiscaldata()) continue;
        IUNILocaliPtr locali = zona->GetLocali();
        for (int l = 0; l < locali->GetCount(); ++l) {
            IUNILocalePtr locale = locali->GetItem(l);
            bool conforme = true;
            IUNILocaleStrutturePtr superfici = locale->GetStrutture();
            for (int k = 0; k < superfici->GetCount() && conforme; ++k) {
                IUNILocaleStrutturaPtr sup = superfici->GetItem(k);
                IUNIStrutturaPtr s = sup->GetStruttura();
                if (!s) continue;
                const TUNITipoStruttura tipo = s->GetTipo();
                IUNILocaleStrutturaTerrenoPtr terreno = sup->GetTerreno();
                const bool senzaTerreno =
                    !terreno || terreno->GetTipoTerreno() == TUNITipoScambioTerreno::ueTerrenoNessuno;
                if (!(tipo == uetsSoffittoEsterno ||
                      ((tipo == uetsPareteEsterna || tipo == uetsPavimentoEsterno) && senzaTerreno)))
                    continue;
                const double limite = Numero(GetLimiteCallback(TipoLimite(tipo)));
                if (sup->GetU() > limite) {
                    conforme = false;
                    break;
                }
                IUNIStrutturaFinestrePtr finestre = sup->GetFinestre();
                for (int f = 0; f < finestre->GetCount(); ++f) {
                    IUNIStrutturaFinestraPtr w = finestre->GetItem(f);
                    if (w->GetUm() > LimiteFinestra(*this, w->GetFronteStrada())) conforme = false;
                }
            }
            if (conforme) FLocaliConformi.push_back(locale);
        }
    }
    TUNIEngine::CalcolaCertificazioni();
}

// ---------------------------------------------------------------------------
// Certificate

KELVO_PROPERTIES(TUNICertificazionePiemonte)
{
    using T = TUNICertificazionePiemonte;
    P.Add("QhTo", &T::FQhTo);
    P.Add("QwTo", &T::FQwTo);
    P.Add("EPiTo", &T::FEPiTo);
    P.Add("etawTo", &T::FetawTo);
    P.Add("QstwTo", &T::FQstwTo);
    P.Add("EPwTo", &T::FEPwTo);
    P.Add("ClasseIT", &T::FClasseIT);
    P.Add("EPiIT", &T::FEPiIT);
    P.Add("EPacsIT", &T::FEPacsIT);
    P.Add("EPiLimIT", &T::FEPiLimIT);
    P.Add("ETeIT", &T::FETeIT);
    P.Add("etaLim", &T::FetaLim);
    P.Add("QhLimTo", &T::FQhLimTo);
    P.Add("QhLim", &T::FQhLim);
}

bool TUNICertificazionePiemonte::IsVerificaEPiRichiesta() const
{
    return Tra(Engine()->GetTipoIntervento(), {ueInterventoNuovaCostruzione, ueInterventoRistrutturazione1000});
}

bool TUNICertificazionePiemonte::IsVerificaTrasmittanzeRichiesta() const
{
    const int t = int(Engine()->GetTipoIntervento());
    return t >= 1 && t <= 7;
}

bool TUNICertificazionePiemonte::IsVerificaDivisoriRichiesta() const
{
    return Engine()->GetTipoIntervento() != ueInterventoNessuno;
}

bool TUNICertificazionePiemonte::IsVerificaCondensaRichiesta() const
{
    const TUNITipoIntervento t = Engine()->GetTipoIntervento();
    return t != ueInterventoNessuno && t != ueInterventoManutenzioneOrdinaria;
}

bool TUNICertificazionePiemonte::IsVerificaImpiantoNuovoRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    return !Tra(engine->GetTipoIntervento(), {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000,
                                              ueInterventoRistrutturazione1000, ueInterventoAmpliamento}) &&
           engine->GetTipoInterventoImpianto() != TI::ueInterventoImpiantoNessuno;
}

bool TUNICertificazionePiemonte::IsVerificaFERACSRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    if (FClasse != TUNIClasse::uecE8 &&
        (Tra(engine->GetTipoIntervento(), {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000,
                                           ueInterventoRistrutturazione1000, ueInterventoAmpliamento}) ||
         engine->GetTipoInterventoImpianto() == TI::ueInterventoNuovaInstallazione))
        return true;
    return TUNICertificazione::IsVerificaFERACSRichiesta();
}

bool TUNICertificazionePiemonte::IsVerificaGeneratoriRichiesta() const
{
    return Engine()->GetTipoInterventoImpianto() != TI::ueInterventoImpiantoNessuno;
}

bool TUNICertificazionePiemonte::IsVerificaRegionaleCRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    if (FClasse != TUNIClasse::uecE8 &&
        (Tra(engine->GetTipoIntervento(), {ueInterventoNuovaCostruzione, ueInterventoAmpliamento}) ||
         engine->GetTipoInterventoImpianto() == TI::ueInterventoNuovaInstallazione))
        return true;
    return TUNICertificazione::IsVerificaFERACSRichiesta();
}

bool TUNICertificazionePiemonte::VerificaArticolo4Comma2()
{
    const double valore = PerSuperficieOVolume(Engine()->IsIndiceSuSuperficie(FClasse), Annuale(FQHnd));
    bool r = true;
    return AggiungiVerifica(valore <= FQhLim,
                            "Il fabbisogno di energia per il riscaldamento (%0:.3f %2:s) è inferiore al valore limite "
                            "(%1:.3f %2:s)",
                            false, true, r, {valore, FQhLim, GetUnitaFabbisogno()},
                            "Il fabbisogno di energia per il riscaldamento (%0:.3f %2:s) è superiore al valore limite "
                            "(%1:.3f %2:s)");
}

bool TUNICertificazionePiemonte::VerificaTrasmittanzeRistrutturazione()
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    FVerificaTrasmittanze = true;
    bool ok = true;
    if (TraUnoESei(t)) {
        if (t == ueInterventoRistrutturazione1000) {
            // Major renovation: the external walls are held to their limit on average.
            double a = 0, b = 0;
            PerOgniZona(*this, [&](const std::shared_ptr<TUNIZonaTermica> &zona) {
                IUNILocaliPtr locali = zona->GetLocali();
                for (int l = 0; l < locali->GetCount(); ++l) {
                    IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
                    for (int k = 0; k < superfici->GetCount(); ++k) {
                        IUNILocaleStrutturaPtr sup = superfici->GetItem(k);
                        IUNIStrutturaPtr s = sup->GetStruttura();
                        if (!s || s->GetTipo() != uetsPareteEsterna) continue;
                        a += sup->GetAreaLorda();
                        b += sup->GetAreaLorda() * sup->GetU();
                    }
                }
            });
            if (a > 0) ok = b / a <= Numero(engine->GetLimiteCallback(TUNITipoLimite::ueLimitePareti));
        }
        auto piemonte = std::dynamic_pointer_cast<TUNIEnginePiemonte>(engine);
        std::vector<const void *> zoneCertificato;
        PerOgniZona(*this, [&](const std::shared_ptr<TUNIZonaTermica> &zona) {
            zoneCertificato.push_back(ObjectIdentity(zona));
        });
        for (int i = 0; piemonte && i < piemonte->GetLocaliConformiCount(); ++i) {
            IUNILocaleStrutturePtr superfici = piemonte->GetLocaleConforme(i)->GetStrutture();
            for (int k = 0; k < superfici->GetCount(); ++k) {
                IUNILocaleStrutturaPtr sup = superfici->GetItem(k);
                IUNILocalePtr adiacente = sup->GetLocaleAdiacente();
                if (!adiacente || !adiacente->GetZona() || !adiacente->GetZona()->GetRiscaldata()) continue;
                if (std::find(zoneCertificato.begin(), zoneCertificato.end(), ObjectIdentity(adiacente->GetZona())) ==
                    zoneCertificato.end())
                    continue;
                if (IUNIStrutturaPtr s = sup->GetStruttura())
                    if (auto item = FStrutture->Trova(s->GetID(), ueNonDivisorio)) item->SetUlim(0.8);
                IUNIStrutturaFinestrePtr finestre = sup->GetFinestre();
                for (int f = 0; f < finestre->GetCount(); ++f)
                    if (IUNIFinestraPtr fin = finestre->GetItem(f)->GetFinestra())
                        if (auto item = FFinestre->Trova(fin->GetID(), ueNonDivisorio)) item->SetUlim(2.8);
            }
        }
    }
    const bool ristrutturazione = t == ueInterventoDemolizioneInf1000 || t == ueInterventoRistrutturazione;
    for (int i = 0; i < FStrutture->GetCount(); ++i) {
        IUNICertificazioneStrutturaPtr item = FStrutture->GetItem(i);
        IUNIStrutturaPtr s = item->GetStruttura();
        if (item->GetUlim() > 0 || item->GetDivisorio() != ueNonDivisorio || !s || s->GetEscludi()) continue;
        if (t == ueInterventoRistrutturazione1000 && s->GetTipo() == uetsPareteEsterna) continue;
        if (!TraUnoESei(t) && s->GetTipo() != uetsSoffittoEsterno) continue;
        double limite = Numero(engine->GetLimiteCallback(TipoLimite(s->GetTipo())));
        if (ristrutturazione) limite *= 1.3;
        item->SetUlim(limite);
        ok = ok && limite >= item->GetUc();
    }
    const bool manutenzione = t == ueInterventoManutenzioneStraordinaria || t == ueInterventoManutenzioneOrdinaria;
    for (int i = 0; i < FFinestre->GetCount(); ++i) {
        IUNICertificazioneFinestraPtr item = FFinestre->GetItem(i);
        IUNIFinestraPtr f = item->GetFinestra();
        if (item->GetUlim() > 0 || item->GetDivisorio() != ueNonDivisorio || !f || f->GetEscludi()) continue;
        const double limite =
            manutenzione && item->GetStrutturaInterna() ? 2.8 : LimiteFinestra(*engine, item->GetFronteStrada());
        item->SetUlim(limite);
        ok = ok && limite >= item->GetU();
    }
    bool r = true;
    return AggiungiVerifica(ok, "Le trasmittanze delle strutture dell'edificio sono inferiori ai limiti", false, true,
                            r, {}, "Alcune strutture dell'edificio hanno trasmittanza superiore al limite");
}

bool TUNICertificazionePiemonte::VerificaDivisori()
{
    IUNIEnginePtr engine = Engine();
    const char zona = engine->GetZonaClimatica();
    if (zona < 'C' || zona > 'F') return true;
    FVerificaTrasmittanze = true;
    bool ok = true;
    for (int i = 0; i < FStrutture->GetCount(); ++i) {
        IUNICertificazioneStrutturaPtr item = FStrutture->GetItem(i);
        IUNIStrutturaPtr s = item->GetStruttura();
        if (item->GetDivisorio() != ueDivisorio || !s || s->GetEscludi()) continue;
        item->SetUlim(0.8);
        ok = ok && item->GetUlim() >= item->GetU();
    }
    if (!(LimiteFinestra(*engine, false) > 2.8))
        for (int i = 0; i < FFinestre->GetCount(); ++i) {
            IUNICertificazioneFinestraPtr item = FFinestre->GetItem(i);
            IUNIFinestraPtr f = item->GetFinestra();
            if (item->GetDivisorio() != ueDivisorio || !f || f->GetEscludi()) continue;
            item->SetUlim(2.8);
            ok = ok && item->GetUlim() >= item->GetU();
        }
    bool r = true;
    return AggiungiVerifica(ok,
                            "L'edificio è realizzato in zona C, D, E o F. Le trasmittanze dei divisori tra edifici o "
                            "unità immobiliari confinanti o le strutture esterne dei locali non riscaldati sono "
                            "inferiori al limite di 0,8 W/m²K",
                            false, true, r, {},
                            "L'edificio è realizzato in zona C, D, E o F. Alcune trasmittanze dei divisori tra alloggi "
                            "o unità immobiliari confinanti o delle strutture esterne dei locali non riscaldati sono "
                            "superiori al limite di 0,8 W/m²K");
}

bool TUNICertificazionePiemonte::VerificaMassaSuperficiale()
{
    IUNIEnginePtr engine = Engine();
    bool esito = true;
    for (int i = 0; i < FStrutture->GetCount(); ++i) {
        IUNICertificazioneStrutturaPtr item = FStrutture->GetItem(i);
        if (!item->GetVerificaMassa()) {
            item->SetMassaVerificata(true);
            continue;
        }
        IUNIStrutturaPtr s = item->GetStruttura();
        const Variant limite = s ? engine->GetTrasmittanzaPeriodicaLimite(s->GetTipo()) : Variant::Null();
        if (!s || limite.IsNullOrEmpty() || item->GetEspostaSoloNord() || s->GetEscludi()) {
            item->SetVerificaMassa(false);
            item->SetMassaVerificata(true);
            continue;
        }
        bool ok = s->GetY() <= limite.AsFloat();
        // A structure above the limit still passes with enough time shift and damping.
        if (!ok) ok = s->GetSfasamento() > 8 && s->GetSmorzamento() <= 0.4;
        item->SetMassaVerificata(ok);
        esito = esito && ok;
    }
    const Variant tetto = engine->GetTrasmittanzaPeriodicaLimite(uetsSoffittoEsterno);
    const double yr = tetto.IsNullOrEmpty() ? 0 : tetto.AsFloat();
    bool r = true;
    const bool esitoRiga = AggiungiVerifica(
        esito, "La trasmittanza termica periodica delle strutture opache è a inferiore a %.2f W/m²K", false, true, r,
        {yr}, "La trasmittanza termica periodica delle strutture opache è a superiore a %.2f W/m²K");
    FVerificaMasse = true;
    return esitoRiga;
}

bool TUNICertificazionePiemonte::VerificaFERACS()
{
    if (FModoVolume) return TUNICertificazione::VerificaFERACS();
    IUNIEnginePtr engine = Engine();
    bool r = true;
    if (!FInVerificaFER2015) {
        double v = 0;
        PerOgniZona(*this, [&](const std::shared_ptr<TUNIZonaTermica> &zona) {
            if (zona->GetProduzioneACS()) v += zona->GetVw();
        });
        if (v >= 65) {
            const double rinnovabile = Annuale(FQPren, ueServizioAcquaCalda);
            const double nonRinnovabile = Annuale(FQPnren, ueServizioAcquaCalda);
            const double quota = rinnovabile / (rinnovabile + nonRinnovabile) * 100;
            const double richiesta = engine->GetCentroStorico() ? 30 : 60;
            const std::string coda = " in grado di coprire almeno il %.0f%% del fabbisogno annuo di energia richiesta "
                                     "dall'utenza per la produzione di acqua calda sanitaria (copertura del %.1f%%)";
            AggiungiVerifica(AlmenoIlLimite(quota, richiesta),
                             "L'utilizzo di fonti rinnovabili per la produzione di energia termica è" + coda, false,
                             true, r, {richiesta, quota},
                             "L'utilizzo di fonti rinnovabili per la produzione di energia termica non è" + coda);
        } else {
            FVerifiche += FormattaVerifica(
                "<FONT color=#008000><LI>L'obbligo di soddisfare il fabbisogno standard di acqua calda sanitaria "
                "mediante sistemi solari o altra fonte rinnovabile non sussiste in quanto il fabbisogno standard "
                "(%.1f) risulta inferiore a %0.f l/g</FONT>\r\n",
                {v, 65.0});
        }
    }
    if (FInVerificaFER2015 || TUNICertificazione::IsVerificaFERACSRichiesta())
        r = TUNICertificazione::VerificaFERACS() && r;
    return r;
}

bool TUNICertificazionePiemonte::VerificaIndiciRiferimento()
{
    IUNIEnginePtr engine = Engine();
    bool r = TUNICertificazione::VerificaIndiciRiferimento();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    if (Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneInf1000}) ||
        (t == ueInterventoRistrutturazione1000 && engine->GetRistrutturazioneTotale()))
        r = VerificaArticolo4Comma2() && r;
    return r;
}

bool TUNICertificazionePiemonte::VerificaFER2015()
{
    struct TFlag {
        bool &F;
        explicit TFlag(bool &Flag) : F(Flag) { F = true; }
        ~TFlag() { F = false; }
    } flag(FInVerificaFER2015);
    return TUNICertificazione::VerificaFER2015();
}

} // namespace kelvo::engine
