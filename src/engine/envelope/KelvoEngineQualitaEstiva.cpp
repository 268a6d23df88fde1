// The envelope summary of a certificate: yearly needs, mean transmittances
// of walls, roofs, floors and windows, summer quality class, CO2.

#include "engine/core/PontiTermici.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/rules/Certificazioni.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>

namespace kelvo::engine {

void AddFloatOnce(TFloatPairList &List, int32_t ID, double Value)
{
    if (std::none_of(List.begin(), List.end(), [ID](const auto &p) { return p.first == ID; }))
        List.emplace_back(ID, Value);
}

void MediaFloatList(const TFloatPairList &List, double &Media)
{
    Media = 0;
    if (List.empty()) return;
    for (const auto &p : List) Media += p.second;
    Media /= double(List.size());
}

namespace {

// Weighted U x A sum and area of one class of the envelope.
struct TClasse {
    double Somma = 0, Area = 0;
    TFloatPairList Distinte;
    // The weighted mean; the sum itself when the class has no area.
    double Media() const { return Area != 0 ? Somma / Area : Somma; }
};

std::string ClasseQualita(double X)
{
    if (X < 10) return "Classe I - Ottime";
    if (X < 20) return "Classe II - Buone";
    if (X < 30) return "Classe III - Medie";
    if (X < 40) return "Classe IV - Sufficienti";
    return "Classe V - Mediocri";
}

template <class F>
void PerZone(const IUNICertificazionePtr &Certificazione, F &&Azione)
{
    IUNISubalterniItemsPtr subalterni = Certificazione->GetSubalterni();
    for (int i = 0; i < subalterni->GetCount(); ++i) {
        IUNISubalternoPtr subalterno = subalterni->GetItem(i)->GetSubalterno();
        if (!subalterno) continue;
        IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) Azione(zone->GetItem(z));
    }
}

void Superficie(const IUNILocaleStrutturaPtr &S, TClasse &Verticali, TClasse &Coperture, TClasse &Basamento,
                TClasse &Finestre)
{
    double B = 0;
    if (IUNIStrutturaPontiTermiciPtr ponti = S->GetPontiTermici())
        for (int i = 0; i < ponti->GetCount(); ++i) {
            IUNIStrutturaPonteTermicoPtr ponte = ponti->GetItem(i);
            if (IUNIPonteTermicoPtr catalogo = ponte->GetPonteTermico())
                B += catalogo->GetPsi() * ponte->GetLunghezza();
        }

    IUNIStrutturaPtr T = S->GetStruttura();
    if (!T) return;
    IUNILocalePtr adiacente = S->GetLocaleAdiacente();
    const bool versoNonRiscaldato = adiacente && !adiacente->GetRiscaldata();
    const TUNITipoStruttura tipo = T->GetTipo();

    TClasse *classe = nullptr;
    if (tipo == TUNITipoStruttura::uetsPareteEsterna ||
        (tipo == TUNITipoStruttura::uetsPareteInterna && versoNonRiscaldato))
        classe = &Verticali;
    else if (tipo == TUNITipoStruttura::uetsSoffittoEsterno ||
             (tipo == TUNITipoStruttura::uetsSoffittoInterno && versoNonRiscaldato))
        classe = &Coperture;
    else if (tipo == TUNITipoStruttura::uetsPavimentoEsterno ||
             (tipo == TUNITipoStruttura::uetsPavimentoInterno && versoNonRiscaldato))
        classe = &Basamento;
    if (classe) {
        classe->Somma += S->GetArea() * T->GetU() + B;
        classe->Area += S->GetArea();
        AddFloatOnce(classe->Distinte, T->GetID(), T->GetU());
    }

    const bool conFinestre = tipo == TUNITipoStruttura::uetsPareteEsterna ||
                             tipo == TUNITipoStruttura::uetsSoffittoEsterno ||
                             (tipo == TUNITipoStruttura::uetsPareteInterna && versoNonRiscaldato);
    if (!conFinestre) return;
    IUNIStrutturaFinestrePtr finestre = S->GetFinestre();
    if (!finestre) return;
    for (int i = 0; i < finestre->GetCount(); ++i) {
        IUNIStrutturaFinestraPtr W = finestre->GetItem(i);
        IUNIFinestraPtr F = W->GetFinestra();
        if (!F) continue;
        Finestre.Somma += W->GetArea() * F->GetU0();
        if (IUNIPonteTermicoPtr ponte = F->GetPonteTermico()) Finestre.Somma += F->GetP() * ponte->GetPsi();
        Finestre.Area += W->GetArea();

        if (IUNICassonettoPtr cassonetto = F->GetCassonetto()) {
            const double A = cassonetto->GetA(), U = cassonetto->GetU();
            if (IsLess(0, A * U)) {
                Verticali.Somma += U * A;
                Verticali.Area += A;
            }
        }
        if (IUNISottofinestraPtr pannello = F->GetSottofinestra()) {
            const double A = pannello->GetA(), U = pannello->GetU();
            IUNIStrutturaPtr struttura = pannello->GetStruttura();
            if (IsLess(0, A * U) && struttura) {
                Verticali.Somma += U * A;
                Verticali.Area += A;
                AddFloatOnce(Verticali.Distinte, struttura->GetID(), U);
            }
        }
        AddFloatOnce(Finestre.Distinte, F->GetID(), F->GetU0());
    }
}

} // namespace

void CalcolaQualitaEstiva(const IUNICertificazionePtr &Certificazione, TCaratteristiche &R)
{
    R = TCaratteristiche{};
    if (!Certificazione) throw EUNIException("Certificazione non valida");

    PerZone(Certificazione, [&R](const IUNIZonaTermicaPtr &zona) {
        for (int m = 1; m <= 12; ++m) {
            R.QHnd += zona->GetQHnd()->GetValue(m);
            R.QCnd += zona->GetQCnd()->GetValue(m);
            R.QWnd += zona->GetQWnd()->GetValue(m);
            R.QPrenHW += zona->GetQPren()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->GetValue(m) +
                         zona->GetQPren()->GetServizio(TUNIServizio::ueServizioAcquaCalda)->GetValue(m);
        }
        R.CO2 += zona->GetCO2()->GetTotale();
    });

    TClasse verticali, coperture, basamento, finestre;
    PerZone(Certificazione, [&](const IUNIZonaTermicaPtr &zona) {
        IUNILocaliPtr locali = zona->GetLocali();
        for (int l = 0; l < locali->GetCount(); ++l) {
            IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
            for (int s = 0; s < superfici->GetCount(); ++s)
                Superficie(superfici->GetItem(s), verticali, coperture, basamento, finestre);
        }
    });

    MediaFloatList(verticali.Distinte, R.ChiusureVerticaliU);
    MediaFloatList(coperture.Distinte, R.ChiusureCoperturaU);
    MediaFloatList(basamento.Distinte, R.ChiusureBasamentoU);
    MediaFloatList(finestre.Distinte, R.ChiusureTrasparentiU);
    R.ChiusureVerticaliUmedia = verticali.Media();
    R.ChiusureCoperturaUmedia = coperture.Media();
    R.ChiusureBasamentoUmedia = basamento.Media();
    R.ChiusureTrasparentiUmedia = finestre.Media();

    const double X = R.QCnd / Certificazione->GetSuperficieUtile();
    R.QualitaEstiva = DueDecimali(X) + " kWh/m²/anno - " + ClasseQualita(X);
}

} // namespace kelvo::engine
