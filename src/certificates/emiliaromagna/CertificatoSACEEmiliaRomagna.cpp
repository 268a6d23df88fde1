#include "CertificatoSACEEmiliaRomagna.h"

#include "certificates/emiliaromagna/DatiAggiuntiviSACEEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>

namespace kelvo::certificates::emiliaromagna {

using namespace kelvo::engine;
using enum TUNIServizio;

double ArrotondaSACE(double Valore, int Decimali)
{
    if (!std::isfinite(Valore)) return 0;
    const double f = std::pow(10.0, Decimali);
    const double r = std::copysign(std::floor(std::fabs(Valore) * f + 0.5), Valore) / f;
    return r == 0 ? 0.0 : r;  // never "-0"
}

IXMLNodePtr AggiungiRealeSACE(const IXMLNodePtr &Padre, const std::string &Nome, double Valore, int Decimali)
{
    IXMLNodePtr n = Padre->AddChild(Nome);
    n->SetAsFloat(ArrotondaSACE(Valore, Decimali));
    return n;
}

int GetIDTipoImpiantoCogenerazioneER(TUNICogeneratoreTipo Tipo)
{
    switch (Tipo) {
    case TUNICogeneratoreTipo::ueCogeneratoreCombustioneInterna: return 17;
    case TUNICogeneratoreTipo::ueCogeneratoreTurbinaGas: return 18;
    case TUNICogeneratoreTipo::ueCogeneratoreStirling: return 19;
    }
    return 17;
}

int GetIDTipoAlimentazioneCogenerazioneER(double fpren) { return fpren > 0.1 ? 4 : 3; }

int GetIDTipoImpiantoPompaDiCaloreER(TUNIPompaDiCaloreTipo Tipo)
{
    static const int codici[] = {14, 14, 15, 15, 16, 16};
    const size_t i = size_t(Tipo);
    return i < std::size(codici) ? codici[i] : 14;
}

int GetIDTipoAlimentazionePompaDiCaloreER(TUNIPompaDiCaloreTipoMacchina Tipo)
{
    return Tipo == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico ? 1 : 2;
}

int GetIDTipoFunzionamentoER(int Servizi)
{
    static const int codici[] = {2, 3, 3, 3, 1, 2, 2, 2};
    return codici[Servizi & 7];
}

int GetIDTipoAlimentazioneTeleriscaldamentoER(double fpnren) { return fpnren > 0.999 ? 8 : 6; }

int GetCodiceUnitaImmobiliare(TUNIClasse Classe)
{
    static const int codici[] = {1, 10, 2, 11, 3, 4, 12, 13, 14, 6, 15, 16, 17, 8, 9};
    const size_t i = size_t(Classe);
    return i < std::size(codici) ? codici[i] : 0;
}

int GetCodiceTipoInterventoMigliorativoER(int Tipo)
{
    static const int codici[] = {1, 9, 9, 3, 3, 2, 4, 10, 5, 6, 6, 7, 10, 10};
    return Tipo >= 0 && size_t(Tipo) < std::size(codici) ? codici[Tipo] : 10;
}

void SplitNominativo(const std::string &Testo, std::string &Nome, std::string &Cognome)
{
    SplitCognomeNomeER(Testo, Cognome, Nome);
}

int IndiceClasseER(const std::vector<TClasseER> &Classificazione, double EpTot)
{
    const int n = int(Classificazione.size());
    for (int i = 0; i < n; ++i)
        if (i == n - 1 || Classificazione[size_t(i)].Limite > EpTot) return i;
    return -1;
}

namespace sacepre_detail {

// The annual total of a series, months that are not numbers skipped.
double AnnuoER(const IUNIDoubleCollectionPtr &S)
{
    if (!S) return 0;
    double t = 0;
    for (int m = 1; m <= 12; ++m) {
        const double v = S->GetValue(m);
        if (std::isfinite(v)) t += v;
    }
    return t;
}

double AnnuoServizioER(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio)
{
    return S ? AnnuoER(S->GetServizio(Servizio)) : 0.0;
}

double Rapporto(double a, double b) { return b != 0 ? a / b : 0.0; }

}  // namespace sacepre_detail

using namespace sacepre_detail;

TRiepilogoCertificatoER CalcolaRiepilogoER(const IUNIEnginePtr &Engine, const IUNICertificazionePtr &C)
{
    if (!Engine || !C) throw EWarning("Calcolo non ancora effettuato");
    TRiepilogoCertificatoER r;
    r.Certificazione = C;
    const TUNIClasse classe = C->GetClasse();
    r.Residenziale = Engine->IsClasseResidenziale(classe);
    r.IndiceSuSuperficie = Engine->IsIndiceSuSuperficie(classe);
    r.UnitaMisura = r.IndiceSuSuperficie ? "kWh/m²" : "kWh/m³";
    r.Riferimento = r.IndiceSuSuperficie ? C->GetSuperficieUtile() : C->GetVolumeLordo();
    const IUNIServiziDoubleCollectionPtr qp = C->GetQPnren();
    const double h = AnnuoServizioER(qp, ueServizioRiscaldamento), w = AnnuoServizioER(qp, ueServizioAcquaCalda),
                 c = AnnuoServizioER(qp, ueServizioRaffrescamento);
    r.EpTot = Rapporto(h + w, r.Riferimento);
    r.EpRaff = Rapporto(c, r.Riferimento);
    r.EpInv = Rapporto(h, r.Riferimento);
    r.EpAcs = Rapporto(w, r.Riferimento);
    r.EpeInvol = Rapporto(AnnuoER(C->GetQCnd()), C->GetSuperficieUtile());
    r.EpInvLim = Engine->GetEPHLimite(C, true);
    r.EpAcsLim = Engine->GetEPWLimite(C);
    if (const IUNIClassificazioniPtr s = Engine->GetClassificazione(C, 3))
        for (int i = 0; i < s->GetCount(); ++i) {
            const IUNIClassificazionePtr k = s->GetItem(i);
            r.Classificazione.push_back({k->GetClasse(), k->GetLimite()});
        }
    r.IndiceClasse = IndiceClasseER(r.Classificazione, r.EpTot);
    r.RiscACSCombinato = HasGenerazioneCombinata(C);
    CalcolaQualitaEstiva(C, r.Caratteristiche);
    return r;
}

// --- Shares

bool IsSubalternoDellaCertificazione(const IUNICertificazione &C, const IUNISubalternoPtr &S)
{
    const IUNISubalterniItemsPtr items = C.GetSubalterni();
    return S && items && items->IndexOf(S) >= 0;
}

namespace sacepre_detail {

// The zone's link to the plant, nullptr when none.
std::shared_ptr<IUNICentraleTermicaItem> LinkZonaCentrale(const TUNIZonaTermica &Z, const IUNICentraleTermicaPtr &P)
{
    const IUNICentraliTermicheItemsPtr links = Z.GetCentraliTermiche();
    for (int k = 0; links && k < links->GetCount(); ++k) {
        const auto l = links->GetItem(k);
        if (SameObject(l->GetCentraleTermica(), P)) return l;
    }
    return nullptr;
}

// The zones the plant serves (each once), with their links to it.
std::vector<std::pair<TZonaER, std::shared_ptr<IUNICentraleTermicaItem>>> ZoneServite(const IUNICentraleTermicaPtr &P)
{
    std::vector<std::pair<TZonaER, std::shared_ptr<IUNICentraleTermicaItem>>> r;
    const IUNIZoneTermicheListPtr zone = P ? P->GetZoneTermiche() : nullptr;
    for (int i = 0; zone && i < zone->GetCount(); ++i) {
        const TZonaER z = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(i));
        if (!z) continue;
        if (auto l = LinkZonaCentrale(*z, P)) r.emplace_back(z, l);
    }
    return r;
}

bool InCertificazione(const IUNICertificazione &C, const TUNIZonaTermica &Z)
{
    return IsSubalternoDellaCertificazione(C, Z.GetSubalterno());
}

// Area of the certification's zones whose link shares a service with the
// generator, over the area of all zones the plant serves.
double QuotaCentrale(const IUNICertificazione &C, const IUNICentraleTermicaPtr &P, TUNIServizi Servizi, bool &Nulla)
{
    double num = 0, den = 0;
    for (const auto &[z, l] : ZoneServite(P)) {
        den += z->GetSuperficieUtile();
        if (InCertificazione(C, *z) && !(l->GetServizi() * Servizi).Empty()) num += z->GetSuperficieUtile();
    }
    Nulla = std::fabs(den) <= 1e-8;
    return Nulla ? 1.0 : num / den;
}

template <class Pred>
TQuoteER<IUNIGeneratore> QuoteGeneratori(const IUNICertificazionePtr &C, Pred Accetta, bool Area)
{
    TQuoteER<IUNIGeneratore> r;
    for (const TZonaER &z : ZoneCertificazioneER(C)) {
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const auto l = links->GetItem(k);
            const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
            const IUNIGeneratoriPtr g = p ? p->GetGeneratori() : nullptr;
            for (int i = 0; g && i < g->GetCount(); ++i) {
                const IUNIGeneratorePtr gen = g->GetItem(i);
                if (!Accetta(*gen, *l)) continue;
                bool gia = false;
                for (const auto &q : r) gia = gia || SameObject(q.first, gen);
                if (gia) continue;
                bool nulla = false;
                double quota = QuotaCentrale(*C, p, gen->GetServizi(), nulla);
                if (Area) {
                    const auto st = AsIntf<IUNIGeneratoreST>(gen);
                    quota = nulla ? st->GetSuperficieCaptazione() : st->GetSuperficieCaptazione() * quota;
                }
                r.emplace_back(gen, quota);
            }
        }
    }
    return r;
}

}  // namespace sacepre_detail

TQuoteER<IUNIGeneratore> GetQuoteGeneratori(const IUNICertificazionePtr &C, const std::string &Kind)
{
    return QuoteGeneratori(C, [&](const IUNIGeneratore &g, const IUNICentraleTermicaItem &) {
        return g.GetItemName() == Kind;
    }, false);
}

TQuoteER<IUNIGeneratore> GetQuoteSolareTermico(const IUNICertificazionePtr &C)
{
    return QuoteGeneratori(C, [](const IUNIGeneratore &g, const IUNICentraleTermicaItem &l) {
        return dynamic_cast<const IUNIGeneratoreST *>(&g) != nullptr && !(g.GetServizi() * l.GetServizi()).Empty();
    }, true);
}

std::vector<TFotovoltaicoRec> GetQuoteFotovoltaico(const IUNICertificazionePtr &C)
{
    std::vector<TFotovoltaicoRec> r;
    for (const TZonaER &z : ZoneCertificazioneER(C)) {
        const IUNICentraleElettricaItemPtr item = z->GetCentraleElettrica();
        const IUNICentraleElettricaPtr e = item ? item->GetCentraleElettrica() : nullptr;
        const IUNIGeneratoriFVPtr g = e ? e->GetGeneratori() : nullptr;
        for (int i = 0; g && i < g->GetCount(); ++i) {
            const IUNIGeneratoreFVPtr fv = g->GetItem(i);
            bool gia = false;
            for (const auto &q : r) gia = gia || SameObject(q.Generatore, fv);
            if (gia) continue;
            // Each generator's share starts from its own sums.
            double num = 0, den = 0;
            const IUNIZoneTermicheListPtr servite = e->GetZoneTermiche(false);
            for (int k = 0; servite && k < servite->GetCount(); ++k) {
                const TZonaER s = std::dynamic_pointer_cast<TUNIZonaTermica>(servite->GetItem(k));
                if (!s) continue;
                den += s->GetSuperficieUtile();
                if (InCertificazione(*C, *s)) num += s->GetSuperficieUtile();
            }
            TFotovoltaicoRec rec;
            rec.Generatore = fv;
            rec.Quota = std::fabs(den) <= 1e-8 ? 1.0 : num / den;
            rec.PotenzaPicco = fv->GetPotenzaPicco() * rec.Quota;
            rec.Energia = AnnuoER(fv->GetQelout()) * rec.Quota;
            r.push_back(rec);
        }
    }
    return r;
}

namespace sacepre_detail {

template <class F>
double SommaZoneGeneratore(const IUNICertificazionePtr &C, const IUNIGeneratorePtr &G, F Termine)
{
    double t = 0;
    for (const auto &[z, l] : ZoneServite(G->GetCentraleTermica()))
        if (InCertificazione(*C, *z)) t += Termine(*z, *l);
    return t;
}

double FattoreCombustibile(const IUNIGeneratorePtr &G, bool Rinnovabile)
{
    const auto c = G->GetCombustibile();
    return c ? (Rinnovabile ? c->Getfpren() : c->Getfpnren()) : 0.0;
}

double ValoreFinito(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace sacepre_detail

double GetEnergiaRinnovabileGeneratore(const IUNICertificazionePtr &C, const IUNIGeneratorePtr &G)
{
    const double fpren = FattoreCombustibile(G, true);
    return SommaZoneGeneratore(C, G, [&](const TUNIZonaTermica &, const IUNICentraleTermicaItem &l) {
        double t = 0;
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
            if (!G->GetServizi().Contains(s)) continue;
            for (int m = 1; m <= 12; ++m)
                t += ValoreFinito((G->GetQgnin()->GetServizio(s)->GetValue(m) * fpren +
                                   G->GetQpren()->GetServizio(s)->GetValue(m)) *
                                  l.GetFattore(s, m));
        }
        return t;
    });
}

double GetEnergiaTotaleBiomassa(const IUNICertificazionePtr &C, const IUNIGeneratorePtr &G)
{
    const double fpnren = FattoreCombustibile(G, false);
    return SommaZoneGeneratore(C, G, [&](const TUNIZonaTermica &, const IUNICentraleTermicaItem &l) {
        double t = 0;
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
            if (!G->GetServizi().Contains(s)) continue;
            for (int m = 1; m <= 12; ++m)
                t += ValoreFinito(G->GetQgnin()->GetServizio(s)->GetValue(m) * fpnren * l.GetFattore(s, m));
        }
        return t;
    });
}

double GetEnergiaCogenerazione(const IUNICertificazionePtr &C, const IUNIGeneratorePtr &G)
{
    return SommaZoneGeneratore(C, G, [](const TUNIZonaTermica &z, const IUNICentraleTermicaItem &) {
        const IUNIServiziDoubleCollectionPtr s = z.GetQPcgelrenexp();
        return s ? AnnuoER(s->GetTotale()) : 0.0;
    });
}

// --- The builder

namespace sacepre_detail {

class TScrittoreSACE {
public:
    TScrittoreSACE(const TDatiSaceER &D, IXMLNodePtr N) : FD(D), FN(std::move(N)) {}

    Variant Campo(const char *Nome) const { return FD.Certificazione ? FD.Certificazione(Nome) : Variant::Null(); }
    Variant Generale(const char *Nome) const { return FD.DatiGenerali ? FD.DatiGenerali(Nome) : Variant::Null(); }
    int Intero(const char *Nome) const
    {
        const Variant v = Campo(Nome);
        return v.IsNullOrEmpty() ? 0 : v.AsInteger();
    }
    std::string Testo(const Variant &v) const { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

    void Int(const std::string &Nome, int Valore) { FN->AddChild(Nome)->SetAsInteger(Valore); }
    void IntCampo(const std::string &Nome, const char *Campo_) { Int(Nome, Intero(Campo_)); }
    void Str(const std::string &Nome, const std::string &Valore) { FN->AddChild(Nome)->SetAsString(Valore); }
    void StrCampo(const std::string &Nome, const char *Campo_) { Str(Nome, Testo(Campo(Campo_))); }
    void Real(const std::string &Nome, double Valore, int Dec = 2) { AggiungiRealeSACE(FN, Nome, Valore, Dec); }
    void Bool(const std::string &Nome, bool Valore) { FN->AddChild(Nome)->SetAsBoolean(Valore); }
    // The stored date plus one second; an empty date is left out.
    void DataPiuUnSecondo(const std::string &Nome, const Variant &V)
    {
        if (V.IsNullOrEmpty()) return;
        const double d = V.AsDateTime();
        if (d == 0 || !std::isfinite(d)) return;
        Str(Nome, DataSACEER(d));
    }
    // A coded combo and, while it holds code 1, its free-text field.
    void Codice(const std::string &Nome, const char *Campo_, const std::string &NomeAltro, const std::string &CampoAltro)
    {
        IntCampo(Nome, Campo_);
        if (Intero(Campo_) == 1 && !NomeAltro.empty()) Str(NomeAltro, Testo(Campo(CampoAltro.c_str())));
    }
    const IXMLNodePtr &Nodo() const { return FN; }

private:
    const TDatiSaceER &FD;
    IXMLNodePtr FN;
};

}  // namespace sacepre_detail

std::unique_ptr<TXMLDocument> BuildSaceXML(const TDatiSaceER &D)
{
    const TRiepilogoCertificatoER &R = D.Riepilogo;
    if (!R.Certificazione || !D.Engine) throw EWarning("Calcolo non ancora effettuato");
    if (Trim(D.NamespaceURI).empty())
        throw EWarning("L'indirizzo dello spazio dei nomi del catasto energetico (SACE) non è impostato nelle "
                       "impostazioni: il file non può essere scritto");
    if (!D.ClasseEnergeticaID || !D.SezioneID)
        throw EWarning(std::string("Archivio \"") + kArchivioER + "\" non disponibile: il file SACE non può "
                       "essere scritto");
    const IUNICertificazionePtr &cm = R.Certificazione;

    auto doc = std::make_unique<TXMLDocument>();
    doc->RootName = "Certificati";
    doc->RootNamespace = Trim(D.NamespaceURI);
    const IXMLNodePtr c = doc->EnsureRoot()->AddChild("Certificato");
    TScrittoreSACE w(D, c);

    // General data.
    const int rilascio = w.Intero("ERTipoRilascio");
    const bool intervento = rilascio == 1 || rilascio == 2;
    w.IntCampo("RblTipoInterventoEdilizio", "ERTipoRilascio");
    if (intervento) {
        w.IntCampo("IDTipoInterventoEdilizio", "ERTipoIntervento");
        w.IntCampo("RblTitoloAbilitativo", "ERTitoloAbilitativo");
        const int titolo = w.Intero("ERTitoloAbilitativo");
        if (titolo == 0 || titolo == 1) {
            w.StrCampo("NumeroTitoloAbilitativo", "ERTitoloAbilitativoNumero");
            w.DataPiuUnSecondo("DataTitoloAbilitativo", w.Campo("ERTitoloAbilitativoData"));
        }
    }
    const int dotazione = w.Intero("ERDotazioneImpiantistica");
    const bool risc = dotazione & 1, raff = dotazione & 2, acs = dotazione & 4;
    w.Bool("fImpiantoTermicoClimatizzazioneInvernale", risc);
    w.Bool("fImpiantoTermicoClimatizzazioneEstiva", raff);
    w.Bool("fImpiantoTermicoProduzioneAcs", acs);
    w.Bool("fImpiantoIlluminazioneArtificiale", dotazione & 8);
    w.Int("IDCodiceCatastale", D.CodiceCatastaleID);
    w.Str("AnnoCostruzione", w.Testo(w.Generale("AnnoCostruzione")));
    w.IntCampo("IDRifTipoAttestato", "ERTipoAttestato");
    if (acs) w.IntCampo("IDTipologiaProduzioneACS", "ERTipologiaImpiantoACS");
    w.Str("Indirizzo", w.Testo(w.Generale("Indirizzo")));
    w.Str("NumeroCivico", w.Testo(w.Generale("Civico")));
    w.Str("Proprietario", Utf8Copy(w.Testo(w.Campo("ERProprietario")), 1, 4000));
    w.Int("IDUnitaImmobiliare", GetCodiceUnitaImmobiliare(cm->GetClasse()));
    w.StrCampo("Piano", "ERPiano");
    w.StrCampo("Interno", "Interno");
    if (risc) {
        const std::string nome = R.IndiceClasse >= 0 && size_t(R.IndiceClasse) < R.Classificazione.size()
                                     ? R.Classificazione[size_t(R.IndiceClasse)].Nome
                                     : std::string();
        w.Int("IDClasseEnergetica", D.ClasseEnergeticaID(nome, R.IndiceSuSuperficie));
    }
    w.DataPiuUnSecondo("DataRilascio", w.Campo("DataRilascio"));
    w.IntCampo("IDTipoMetodologiaCalcolo", "ERMetodoCalcolo");
    if (w.Intero("ERMetodoCalcolo") == 2) w.IntCampo("IDSottoTipoMetodologiaCalcolo", "ERSottoMetodoCalcolo");
    w.Codice("IDTipoOrigineDati", "EROrigineDati", "OrigineDati", "EROrigineDatiAltro");
    w.Int("IDSoftwareDiCalcolo", 1);
    w.Str("SistemaElaborazione", "Tessaril Kelvo v3");
    w.Str("DataValidazioneSoftware", kDataValidazioneSoftwareER);
    w.Str("ValidazioneSoftware", "n. 73");

    // Indices.
    w.Real("ClassePrestazionale", R.EpeInvol);
    w.Real("Eptot", R.EpTot);
    const bool senzaLimiteACS = !std::isfinite(R.EpAcsLim) || std::fabs(R.EpAcsLim) <= 1e-8;
    w.Real("Eptotlim", senzaLimiteACS ? R.EpInvLim : R.EpInvLim + R.EpAcsLim);
    if (risc) w.Real("Epinv", R.RiscACSCombinato ? R.EpInv + R.EpAcs : R.EpInv);
    w.Real("Epinvlim", R.EpInvLim);
    if (acs && !R.RiscACSCombinato) w.Real("Epacs", R.EpAcs);
    w.Real("Epacslim", R.EpAcsLim);
    const TCaratteristiche &k = R.Caratteristiche;
    w.Real("FabbisognoEnergiaInvernale", k.QHnd);
    w.Real("FabbisognoEnergiaEstiva", k.QCnd);
    w.Real("ContributoEnergeticoSpecifico", k.QPrenHW);
    w.Real("FabbisognoEnergiaIlluminazione", k.QIlluminazione);
    w.Real("FabbisognoEnergiaAcs", k.QWnd);

    // Site and geometry.
    w.Str("ZonaClimatica", w.Testo(w.Generale("Zona")));
    {
        const Variant gg = w.Generale("GradiGiorno");
        w.Real("Gradigiorno", gg.IsNullOrEmpty() ? 0.0 : gg.AsFloat());
    }
    w.Real("VolumeRiscaldato", cm->GetVolumeLordo());
    w.Real("SuperficieUtile", cm->GetSuperficieUtile());
    w.Real("SuperficieDisperdente", cm->GetSuperficieDisperdente());
    w.Real("RapportoSv", cm->GetVolumeLordo() != 0 ? cm->GetSuperficieDisperdente() / cm->GetVolumeLordo()
                                                    : std::nan(""));

    // Subjects.
    if (intervento) {
        auto persona = [&](const char *Titolo, const char *Campo, const std::string &Suffisso, const char *Azienda) {
            w.IntCampo("IDTitolo" + Suffisso, Titolo);
            std::string nome, cognome;
            SplitNominativo(w.Testo(w.Campo(Campo)), nome, cognome);
            w.Str("Nome" + Suffisso, nome);
            w.Str("Cognome" + Suffisso, cognome);
            if (Azienda) w.StrCampo("Azienda" + Suffisso, Azienda);
        };
        persona("TitoloProgettistaArchitettonico", "ProgettistaArchitettonico", "ProgettistaArchitettonico",
                "AziendaProgettistaArchitettonico");
        persona("TitoloProgettistaImpiantiElettrici", "ProgettistaImpiantiElettrici", "ProgettistaElettrico",
                "AziendaProgettistaImpiantiElettrici");
        persona("TitoloProgettistaImpianti", "ProgettistaImpianti", "ProgettistaMeccanico",
                "AziendaProgettistaImpianti");
        persona("TitoloDirettoreLavori", "DirettoreLavori", "Direttore", nullptr);
        w.StrCampo("Costruttore", "Costruttore");
    }

    // Building.
    w.Codice("IDTipologiaEdilizia", "ERTipologiaEdilizia", "TipologiaEdilizia", "ERTipologiaEdiliziaAltro");
    w.Codice("IDCaratteristicheEdilizie", "ERCaratteristicheCostruttive", "CaratteristicheEdilizie",
             "ERCaratteristicheCostruttiveAltro");
    w.StrCampo("DotazioneBacs", "ERBACS");
    w.StrCampo("AltriDispositiviEnergetici", "ERAltriSistemi");

    // Plants.
    auto impianto = [&](const std::string &S, const std::string &F, double Potenza, double Rendimento) {
        w.Codice("IDSistemaGenerazione" + S, ("ERSistemaGenerazione" + F).c_str(),
                 "CaratteristicheSistemaImpianti" + S, "ERSistemaGenerazione" + F + "Altro");
        w.Real("PotenzaSistemaImpianti" + S, Potenza);
        w.Real("RendimentoSistemaImpianti" + S, Rendimento);
        w.Codice("IDVettoreEnergetico" + S, ("ERVettoreEnergetico" + F).c_str(),
                 "FonteCaratteristicheSistemaImpianti" + S, "ERVettoreEnergetico" + F + "Altro");
        w.Codice("IDSistemaDiDistribuzione" + S, ("ERSistemaDistribuzione" + F).c_str(),
                 "AltroSistemaDiDistribuzione" + S, "ERSistemaDistribuzione" + F + "Altro");
        w.Codice("IDSistemaDiRegolazione" + S, ("ERSistemaRegolazione" + F).c_str(), "AltroSistemaDiRegolazione" + S,
                 "ERSistemaRegolazione" + F + "Altro");
        w.Codice("IDSistemaDiEmissione" + S, ("ERSistemaEmissione" + F).c_str(), "AltroSistemaDiEmissione" + S,
                 "ERSistemaEmissione" + F + "Altro");
    };
    if (risc) impianto("Invernale", "", D.Box.PotenzaRisc, D.Box.RendimentoRisc);
    if (raff) impianto("Estivo", "Raff", D.Box.PotenzaRaff, D.Box.EERRaff);
    if (acs) {
        if (w.Intero("ERTipologiaImpiantoACS") != kACSCombinataER) {
            w.Codice("IDSistemaGenerazioneAcs", "ERSistemaGenerazioneACS", "CaratteristicheImpiantoAcs",
                     "ERSistemaGenerazioneACSAltro");
            w.Real("PotenzaSistemaImpiantiAcs", D.Box.PotenzaACS);
            w.Real("RendimentoSistemaImpiantiAcs", D.Box.RendimentoACS);
            w.Codice("IDVettoreEnergeticoAcs", "ERVettoreEnergeticoACS", "FonteCaratteristicheImpiantoAcs",
                     "ERVettoreEnergeticoACSAltro");
        } else
            w.Int("IDSistemaGenerazioneAcs", 18);
    }

    // Envelope.
    w.Codice("IDChiusureVerticaliOpache", "ERChiusureVerticali", "AltroChiusureVerticaliOpache",
             "ERChiusureVerticaliAltro");
    w.Codice("IDChiusureCoperturaOpache", "ERChiusureCopertura", "AltroChiusureCoperturaOpache",
             "ERChiusureCoperturaAltro");
    w.Codice("IDChiusureBasamento", "ERChiusureBasamento", "AltroChiusureBasamento", "ERChiusureBasamentoAltro");
    w.Codice("IDChiusureTrasparenti", "ERChiusureTrasparenti", "AltroChiusureTrasparenti",
             "ERChiusureTrasparentiAltro");
    w.Real("TrasmittanzaInvolucro", k.ChiusureVerticaliUmedia);
    w.Real("TrasmittanzaCopertura", k.ChiusureCoperturaUmedia);
    w.Real("TrasmittanzaBasamento", k.ChiusureBasamentoUmedia);
    w.Real("TrasmittanzaInfissi", k.ChiusureTrasparentiUmedia);
    w.Real("TrasmittanzaUInvolucro", k.ChiusureVerticaliU);
    w.Real("TrasmittanzaUCopertura", k.ChiusureCoperturaU);
    w.Real("TrasmittanzaUBasamento", k.ChiusureBasamentoU);
    w.Real("TrasmittanzaUInfissi", k.ChiusureTrasparentiU);

    // Cadastral data.
    for (const TRigaCatastaleSACE &r : D.DatiCatastali) {
        const IXMLNodePtr n = c->AddChild("DatoCatastale");
        n->AddChild("Foglio")->SetAsString(r.Foglio);
        n->AddChild("Mappatura")->SetAsString(r.Mappale);
        n->AddChild("SubMappatura")->SetAsString(r.Subalterno);
        n->AddChild("Identificativo")->SetAsString(r.Identificativo);
        if (D.SezioniVisibili) n->AddChild("IDSezione")->SetAsInteger(D.SezioneID(r.Sezione, D.CodiceCatastaleID));
    }

    // Improvements.
    for (const TRigaInterventoSACE &r : D.Interventi) {
        const IXMLNodePtr n = c->AddChild("InterventoMigliorativo");
        n->AddChild("IDTipoInterventoMigliorativo")->SetAsInteger(r.IDIntervento.IsNullOrEmpty() ? 0 : r.IDIntervento.AsInteger());
        n->AddChild("AltroTipoInterventoMigliorativo")->SetAsString(w.Testo(r.Intervento));
        // The dialog shows this column as the saved CO2 emissions.
        AggiungiRealeSACE(n, "CostoIndicativo", r.Costo.IsNullOrEmpty() ? 0.0 : r.Costo.AsFloat());
        const double t = r.T.IsNullOrEmpty() ? 0.0 : r.T.AsFloat();
        n->AddChild("AnniStimaRitorno")->SetAsString(std::to_string((long long)ArrotondaSACE(t, 0)));
        AggiungiRealeSACE(n, "EnergiaPrimaria", r.EP.IsNullOrEmpty() ? 0.0 : r.EP.AsFloat());
    }

    w.Bool("FBozza", false);
    w.Bool("fAnnullato", false);
    w.Bool("fCertificatoNew", true);
    w.Str("Annotazioni", Utf8Copy(w.Testo(w.Campo("NoteCertificato")), 1, 2000));

    // Renewable plants.
    for (const TFotovoltaicoRec &f : GetQuoteFotovoltaico(cm)) {
        const IXMLNodePtr n = c->AddChild("ImpiantoSolareFotovoltaico");
        n->AddChild("IDEnergiaFontiRinnovabili")->SetAsInteger(2);
        AggiungiRealeSACE(n, "PotenzaInstallata", f.PotenzaPicco);
        AggiungiRealeSACE(n, "Energia", f.Energia);
    }
    {
        const double qprenter = AnnuoER(cm->GetQprenter());
        for (const auto &[g, area] : GetQuoteSolareTermico(cm)) {
            const IXMLNodePtr n = c->AddChild("ImpiantoSolareTermico");
            n->AddChild("IDEnergiaFontiRinnovabili")->SetAsInteger(1);
            AggiungiRealeSACE(n, "AreaCaptanteInstallata", area);
            AggiungiRealeSACE(n, "Energia", qprenter);
        }
    }
    for (const auto &[g, quota] : GetQuoteGeneratori(cm, "Cogeneratore")) {
        const auto cg = AsIntf<IUNICogeneratore>(g);
        const IXMLNodePtr n = c->AddChild("ImpiantoCogenerazione");
        n->AddChild("IDEnergiaFontiRinnovabili")->SetAsInteger(7);
        n->AddChild("IDTipoImpianto")->SetAsInteger(GetIDTipoImpiantoCogenerazioneER(cg->GetTipo()));
        const int alimentazione = GetIDTipoAlimentazioneCogenerazioneER(FattoreCombustibile(g, true));
        n->AddChild("IDTipoAlimentazione")->SetAsInteger(alimentazione);
        AggiungiRealeSACE(n, "PotenzaElettrica", cg->GetPel() * quota);
        AggiungiRealeSACE(n, "PotenzaTermica", g->GetPnh() * quota);
        AggiungiRealeSACE(n, "IndiceRisparmio", cg->GetPES(), 3);
        if (alimentazione == 4) AggiungiRealeSACE(n, "Energia", GetEnergiaCogenerazione(cm, g));
    }
    for (const auto &[g, quota] : GetQuoteGeneratori(cm, "PompaDiCalore")) {
        const auto pdc = AsIntf<IUNIPompaDiCalore>(g);
        const IXMLNodePtr n = c->AddChild("ImpiantoPompaCalore");
        n->AddChild("IDEnergiaFontiRinnovabili")->SetAsInteger(6);
        n->AddChild("IDTipoImpianto")->SetAsInteger(GetIDTipoImpiantoPompaDiCaloreER(pdc->GetTipo()));
        n->AddChild("IDTipoAlimentazione")->SetAsInteger(GetIDTipoAlimentazionePompaDiCaloreER(pdc->GetTipoMacchina()));
        const TUNIServizi s = g->GetServizi();
        const int mask = (s.Contains(ueServizioRiscaldamento) ? 1 : 0) | (s.Contains(ueServizioAcquaCalda) ? 2 : 0) |
                         (s.Contains(ueServizioRaffrescamento) ? 4 : 0);
        n->AddChild("IDTipoFunzionamento")->SetAsInteger(GetIDTipoFunzionamentoER(mask));
        if (mask & 4) AggiungiRealeSACE(n, "IndiceEER", pdc->GetEER1());
        if (mask & 3) AggiungiRealeSACE(n, "IndiceCOP", COPNominalePompaDiCalore(pdc));
        AggiungiRealeSACE(n, "PotenzaInstallata", g->GetPnh() * quota);
        AggiungiRealeSACE(n, "Energia", GetEnergiaRinnovabileGeneratore(cm, g));
    }
    for (const auto &[g, quota] : GetQuoteGeneratori(cm, "GeneratoreBiomasse")) {
        const IXMLNodePtr n = c->AddChild("ImpiantiBiomassa");
        n->AddChild("IDEnergiaFontiRinnovabili")->SetAsInteger(3);
        AggiungiRealeSACE(n, "PotenzaGeneratore", g->GetPnh() * quota);
        AggiungiRealeSACE(n, "EnergiaTotale", GetEnergiaTotaleBiomassa(cm, g));
        AggiungiRealeSACE(n, "Energia", GetEnergiaRinnovabileGeneratore(cm, g));
    }
    for (const auto &[g, quota] : GetQuoteGeneratori(cm, "Teleriscaldamento")) {
        const IXMLNodePtr n = c->AddChild("ImpiantoTeleriscaldamento");
        n->AddChild("IDEnergiaFontiRinnovabili")->SetAsInteger(8);
        const double fpnren = FattoreCombustibile(g, false);
        const int alimentazione = GetIDTipoAlimentazioneTeleriscaldamentoER(fpnren);
        n->AddChild("IDTipoAlimentazione")->SetAsInteger(alimentazione);
        AggiungiRealeSACE(n, "PotenzaSottostazione", g->GetPnh() * quota);
        AggiungiRealeSACE(n, "RendimentoRete", fpnren != 0 ? 1 / fpnren : std::nan(""));
        if (alimentazione == 8) AggiungiRealeSACE(n, "Energia", GetEnergiaRinnovabileGeneratore(cm, g));
    }

    if (D.DatiAggiuntivi) {
        TContestoDatiAggiuntiviER ctx;
        ctx.Engine = D.Engine;
        const Variant cs = w.Generale("CentroStorico");
        ctx.CentroStorico = !cs.IsNullOrEmpty() && cs.AsBoolean();
        ctx.NomeNodo = D.NomeNodo;
        WriteDatiAggiuntivi(ctx, cm, c->AddChild("DatiAggiuntivi"));
    }
    return doc;
}

void SalvaSaceXML(TXMLDocument &Documento, const std::string &FileName)
{
    Documento.SaveToVariant(Variant(FileName));
}

}  // namespace kelvo::certificates::emiliaromagna
