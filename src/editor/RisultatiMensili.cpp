#include "editor/RisultatiMensili.h"

#include "editor/EdificioRisultati.h"

#include "engine/core/BilancioElettrico.h"
#include "engine/core/Clima.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"

#include <cmath>
#include <functional>
#include <memory>

namespace kelvo::editor {

using namespace engine;

std::string NomeMese(int Mese)
{
    static const char *const mesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    return Mese >= 1 && Mese <= 12 ? mesi[Mese - 1] : std::string();
}

namespace {

using TZone = std::vector<std::shared_ptr<TUNIZonaTermica>>;
using TSerieZona = std::function<IUNIDoubleCollectionPtr(const TUNIZonaTermica &)>;

double Valore(const IUNIDoubleCollectionPtr &s, int m) { return s ? s->GetValue(m) : 0.0; }

double Somma(const TZone &Zone, const TSerieZona &Serie, int m)
{
    double r = 0;
    for (const auto &z : Zone) r += Valore(Serie(*z), m);
    return r;
}

IUNIDoubleCollectionPtr Servizio(const IUNIServiziDoubleCollectionPtr &s, TUNIServizio servizio)
{
    return s ? s->GetServizio(servizio) : nullptr;
}
IUNIDoubleCollectionPtr Totale(const IUNIServiziDoubleCollectionPtr &s) { return s ? s->GetTotale() : nullptr; }

// The months in which one of the zones' periods has at least one day.
std::vector<int> MesiPeriodo(const TZone &Zone, bool Riscaldamento)
{
    auto unione = std::make_shared<TUNIPeriodo>();
    for (const auto &z : Zone) {
        const IUNIPeriodoPtr a = Riscaldamento ? z->GetPeriodoRiscaldamento() : z->GetPeriodoRaffrescamento();
        const IUNIPeriodoPtr b = Riscaldamento ? z->GetPeriodoRiscaldamentoeff() : z->GetPeriodoRaffrescamentoeff();
        if (a) unione->Unisci(a);
        if (b) unione->Unisci(b);
    }
    std::vector<int> r;
    for (int m = 1; m <= 12; ++m)
        if (unione->GetGiorniMese(m) > 0) r.push_back(m);
    return r;
}

std::vector<int> TuttiIMesi() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; }

struct TColonna {
    const char *Campo, *Didascalia;
    std::function<double(int)> Valore;  // by month; a column may use the ones before it
};

TTabellaMensile Tabella(const char *Scheda, const char *Titolo, std::vector<int> Mesi,
                        const std::vector<TColonna> &Colonne, const char *AiutoTitolo, std::string AiutoTesto)
{
    TTabellaMensile t;
    t.Scheda = Scheda;
    t.Titolo = Titolo;
    t.Mesi = std::move(Mesi);
    t.AiutoTitolo = AiutoTitolo;
    t.AiutoTesto = std::move(AiutoTesto);
    for (const TColonna &c : Colonne) {
        t.Campi.push_back(c.Campo);
        t.Didascalie.push_back(c.Didascalia);
    }
    t.Totali.assign(Colonne.size(), 0.0);
    for (int m : t.Mesi) {
        std::vector<double> riga;
        for (size_t c = 0; c < Colonne.size(); ++c) {
            const double v = Colonne[c].Valore(m);
            riga.push_back(v);
            if (!std::isnan(v)) t.Totali[c] += v;
        }
        t.Valori.push_back(std::move(riga));
    }
    return t;
}

std::string Righe(std::initializer_list<std::pair<const char *, const char *>> Voci)
{
    std::string r;
    for (const auto &[simbolo, significato] : Voci) {
        if (!r.empty()) r += "\r\n";
        // One or two tabs, so that the meanings line up.
        r += std::string(simbolo) + (std::string(simbolo).size() < 8 ? "\t\t" : "\t") + significato;
    }
    return r;
}

} // namespace

std::vector<TTabellaMensile> TabelleMensili(const IUNIEnginePtr &Engine, int CertificazioneID)
{
    std::vector<TTabellaMensile> r;
    if (!Engine) return r;
    TDiagnosiSospesa sospesa(Engine);
    const IUNICertificazioniPtr certificazioni = Engine->GetCertificazioni();
    IUNICertificazionePtr c;
    for (int i = 0; certificazioni && i < certificazioni->GetCount(); ++i)
        if (certificazioni->GetItem(i)->GetID() == CertificazioneID) c = certificazioni->GetItem(i);
    if (!c) return r;

    TZone zone;
    const IUNISubalterniItemsPtr subalterni = c->GetSubalterni();
    for (int s = 0; subalterni && s < subalterni->GetCount(); ++s) {
        const IUNISubalternoPtr sub = subalterni->GetItem(s)->GetSubalterno();
        const IUNIZoneTermichePtr zt = sub ? sub->GetZoneTermiche() : nullptr;
        for (int z = 0; zt && z < zt->GetCount(); ++z)
            if (auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(zt->GetItem(z))) zone.push_back(zona);
    }
    auto somma = [&zone](TSerieZona s) { return [&zone, s](int m) { return Somma(zone, s, m); }; };
    auto servizio = [&](IUNIServiziDoubleCollectionPtr (TUNIResults::*g)() const, TUNIServizio sv) {
        return somma([g, sv](const TUNIZonaTermica &z) { return Servizio((z.*g)(), sv); });
    };
    using S = TUNIServizio;
    const auto W = S::ueServizioAcquaCalda, C = S::ueServizioRaffrescamento,
               V = S::ueServizioVentilazione, L = S::ueServizioIlluminazione;

    // Heating: the zones' balance, the certificate's needs and primary energy.
    {
        auto qp = [c](int m) { return Valore(Servizio(c->GetQPnren(), S::ueServizioRiscaldamento), m); };
        auto qpren = [c](int m) { return Valore(Servizio(c->GetQPren(), S::ueServizioRiscaldamento), m); };
        r.push_back(Tabella(
            "Riscaldamento", "Fabbisogno riscaldamento della certificazione [kWh]", MesiPeriodo(zone, true),
            {{"Qt", "QHtr", somma([](const TUNIZonaTermica &z) { return z.GetQHtr(); })},
             {"Qv", "QHve", somma([](const TUNIZonaTermica &z) { return z.GetQHve(); })},
             {"Qi", "QHint", somma([](const TUNIZonaTermica &z) { return z.GetQHint(); })},
             {"Qsdw", "Qsd,w", somma([](const TUNIZonaTermica &z) { return z.GetQHsdw(); })},
             {"Qsdop", "Qsd,op", somma([](const TUNIZonaTermica &z) { return z.GetQHsdop(); })},
             {"Qss", "Qsi", somma([](const TUNIZonaTermica &z) { return z.GetQHsi(); })},
             {"Qsi", "QHsol,w", somma([](const TUNIZonaTermica &z) { return z.GetQHsolw(); })},
             {"Qse", "QHsol,op", somma([](const TUNIZonaTermica &z) { return z.GetQHsolop(); })},
             {"Qh", "QH,nd", [c](int m) { return Valore(c->GetQHnd(), m); }},
             {"Qgnout", "QHgn,out", [c](int m) { return Valore(c->GetQgnouth(), m); }},
             {"Qp", "Qp,nren,H", qp},
             {"Qpren", "Qp,ren,H", qpren},
             {"Qptot", "Qp,tot,H", [qp, qpren](int m) { return qp(m) + qpren(m); }}},
            "Servizio di riscaldamento",
            Righe({{"QHtr", "scambio termico per trasmissione"},
                   {"QHve", "scambio termico per ventilazione"},
                   {"QHint", "apporti termici interni"},
                   {"QHsd,w", "apporti serra diretti attraverso superfici trasparenti"},
                   {"QHsd,op", "apporti serra diretti attraverso superfici opache"},
                   {"QHsi", "apporti serra indiretti"},
                   {"QHsol,w", "apporti termici solari attraverso superfici trasparenti"},
                   {"QHsol,op", "apporti termici solari attraverso superfici opache"},
                   {"QH,nd", "fabbisogno ideale di energia termica dell'edificio"},
                   {"QHgn,out", "energia termica in uscita al sottosistema di generazione"},
                   {"Qp,nren,H", "fabbisogno di energia primaria non rinnovabile del sistema edificio-impianto"},
                   {"Qp,ren,H", "fabbisogno di energia primaria rinnovabile del sistema edificio-impianto"},
                   {"Qp,tot,H", "fabbisogno di energia primaria totale del sistema edificio-impianto"}})));
    }
    // Cooling: every value summed over the zones.
    {
        auto qp = servizio(&TUNIResults::GetQPnren, C), qpren = servizio(&TUNIResults::GetQPren, C);
        r.push_back(Tabella(
            "Raffrescamento", "Fabbisogno raffrescamento della certificazione [kWh]", MesiPeriodo(zone, false),
            {{"Qt", "QCtr", somma([](const TUNIZonaTermica &z) { return z.GetQCtr(); })},
             {"Qv", "QCve", somma([](const TUNIZonaTermica &z) { return z.GetQCve(); })},
             {"Qi", "QCint", somma([](const TUNIZonaTermica &z) { return z.GetQCint(); })},
             {"Qsi", "QCsol,w", somma([](const TUNIZonaTermica &z) { return z.GetQCsolw(); })},
             {"Qse", "QCsol,op", somma([](const TUNIZonaTermica &z) { return z.GetQCsolop(); })},
             {"Qh", "QC,nd", somma([](const TUNIZonaTermica &z) { return z.GetQCnd(); })},
             {"Qgnout", "QCgn,out", somma([](const TUNIZonaTermica &z) { return z.GetQgnoutc(); })},
             {"Qp", "Qp,nren,C", qp},
             {"Qpren", "Qp,ren,C", qpren},
             {"Qptot", "Qp,tot,C", [qp, qpren](int m) { return qp(m) + qpren(m); }}},
            "Servizio di raffrescamento",
            Righe({{"QCtr", "scambio termico per trasmissione"},
                   {"QCve", "scambio termico per ventilazione"},
                   {"QCint", "apporti termici interni"},
                   {"QCsol,w", "apporti termici solari attraverso superfici trasparenti"},
                   {"QCsol,op", "apporti termici solari attraverso superfici opache"},
                   {"QC,nd", "fabbisogno ideale di energia termica dell'edificio"},
                   {"QCgn,out", "energia termica in uscita al sottosistema di generazione"},
                   {"Qp,nren,C", "fabbisogno di energia primaria non rinnovabile del sistema edificio-impianto"},
                   {"Qp,ren,C", "fabbisogno di energia primaria rinnovabile del sistema edificio-impianto"},
                   {"Qp,tot,C", "fabbisogno di energia primaria totale del sistema edificio-impianto"}})));
    }
    // Hot water.
    {
        auto qp = servizio(&TUNIResults::GetQPnren, W), qpren = servizio(&TUNIResults::GetQPren, W);
        r.push_back(Tabella(
            "ACS", "Fabbisogno acqua calda sanitaria della certificazione [kWh]", TuttiIMesi(),
            {{"Qw", "QW", somma([](const TUNIZonaTermica &z) { return z.GetQWnd(); })},
             {"Qgnoutw", "QWgn,out", somma([](const TUNIZonaTermica &z) { return z.GetQgnoutw(); })},
             {"Qpw", "Qp,nren,W", qp},
             {"Qprenw", "Qp,ren,W", qpren},
             {"Qptotw", "Qp,tot,W", [qp, qpren](int m) { return qp(m) + qpren(m); }}},
            "Servizio di acqua calda sanitaria",
            Righe({{"QW", "fabbisogno ideale di energia termica dell'edificio"},
                   {"QWgn,out", "energia termica in uscita al sottosistema di generazione"},
                   {"Qp,nren,W", "fabbisogno di energia primaria non rinnovabile del sistema edificio-impianto"},
                   {"Qp,ren,W", "fabbisogno di energia primaria rinnovabile del sistema edificio-impianto"},
                   {"Qp,tot,W", "fabbisogno di energia primaria totale del sistema edificio-impianto"}})));
    }
    // Ventilation and lighting: the auxiliary electricity and its primary energy.
    auto elettrico = [&](const char *scheda, const char *titolo, TUNIServizio sv, const char *aux, const char *auxDid,
                         const char *qpCampo, const char *qpDid, const char *qprenCampo, const char *qprenDid,
                         const char *totCampo, const char *totDid, const char *aiuto, const char *auxTesto,
                         const std::string &per) {
        auto qp = servizio(&TUNIResults::GetQPnren, sv), qpren = servizio(&TUNIResults::GetQPren, sv);
        return Tabella(scheda, titolo, TuttiIMesi(),
                       {{aux, auxDid, servizio(&TUNIResults::GetQaux, sv)},
                        {qpCampo, qpDid, qp},
                        {qprenCampo, qprenDid, qpren},
                        {totCampo, totDid, [qp, qpren](int m) { return qp(m) + qpren(m); }}},
                       aiuto,
                       Righe({{auxDid, auxTesto},
                              {qpDid, ("fabbisogno di energia primaria non rinnovabile " + per).c_str()},
                              {qprenDid, ("fabbisogno di energia primaria rinnovabile " + per).c_str()},
                              {totDid, ("fabbisogno di energia primaria totale " + per).c_str()}}));
    };
    r.push_back(elettrico("Ventilazione", "Fabbisogno ventilazione della certificazione [kWh]", V, "Eveel", "Eve,el",
                          "QPV", "Qp,nren,V", "QPrenV", "Qp,ren,V", "QPtotV", "Qp,tot,V", "Servizio di ventilazione",
                          "fabbisogno di energia elettrica per la ventilazione", "per la ventilazione"));
    r.push_back(elettrico("Illuminazione", "Fabbisogno illuminazione della certificazione [kWh]", L, "EL", "EL",
                          "QPL", "Qp,nren,L", "QPrenL", "Qp,ren,L", "QPtotL", "Qp,tot,L", "Servizio di illuminazione",
                          "fabbisogno di energia elettrica per l'illuminazione", "per l'illuminazione"));
    // Produced electricity.
    {
        auto nd = somma([](const TUNIZonaTermica &z) {
            auto s = std::make_shared<TUNIDoubleCollection>();
            if (auto t = Totale(z.GetQaux())) s->Add(t);
            if (auto a = z.GetQauxApp()) s->Add(a);
            if (auto t = Totale(z.GetQelin())) s->Add(t);
            return IUNIDoubleCollectionPtr(s);
        });
        // Produced, used and exported as the calculation counts them: the
        // production is what was used on site and what was exported.
        auto b = std::make_shared<const TBilancioElettrico>(BilancioElettrico(*c, *Engine));
        auto used = [b](int m) { return b->Utilizzata[m] + b->UtilizzataApp[m]; };
        r.push_back(Tabella(
            "Energia elettrica prodotta", "Energia elettrica prodotta della certificazione [kWh]", TuttiIMesi(),
            {{"Qelnd", "Qel,nd", nd},
             {"Qelprod", "Qel,prod", [b](int m) { return b->Prodotta(m); }},
             {"Qelused", "Qel,used", used},
             {"Qeldelgross", "Qel,del,gross", [nd, used](int m) { return nd(m) - used(m); }},
             {"Qelsurplus", "Qel,surplus", somma([](const TUNIZonaTermica &z) { return Totale(z.GetQelsurplus()); })},
             {"Qelrdel", "Qel,rdel", [b](int m) { return b->Riconsegnata[m]; }},
             {"Qelexp", "Qel,exp", [b](int m) { return b->Esportata(m); }}},
            "Energia elettrica prodotta",
            Righe({{"Qel,nd", "fabbisogno di energia elettrica"},
                   {"Qel,prod", "energia elettrica prodotta in situ (fotovoltaico e cogenerazione)"},
                   {"Qel,used", "energia elettrica prodotta ed utilizzata"},
                   {"Qel,del,gross", "energia elettrica consegnata dalla rete"},
                   {"Qel,surplus", "energia elettrica fotovoltaica prodotta in eccedenza nel mese"},
                   {"Qel,rdel", "energia elettrica esportata e riconsegnata in altri mesi, dove le regole la contano utilizzata"},
                   {"Qel,exp", "energia elettrica prodotta ed esportata (con quella cogenerata)"}})));
    }
    return r;
}

} // namespace kelvo::editor
