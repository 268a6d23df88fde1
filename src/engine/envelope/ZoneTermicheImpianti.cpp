// The zone's system steps: the needs handed to the zone's heating,
// hot-water and cooling systems, the building-automation factors of an
// audit, the net heating need Qh1, and the virtual default plants that give
// every calculated zone a generator for heating and hot water.

#include "engine/envelope/ZoneTermiche.h"

#include "engine/core/Utils.h"
#include "engine/envelope/EnvelopeLocali.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Generatori.h"

#include <algorithm>
#include <cmath>

namespace kelvo::engine {

namespace {

// Building-automation factors by use category (in the order of TUNIClasse):
// heating and cooling for class A and for class B (class C is 1).
struct TFattoriBACS {
    double HA, CA, HB, CB;
};
constexpr TFattoriBACS kFattoriBACS[] = {
    {0.81, 1.0, 0.88, 1.0}, // uecE11
    {1.0, 1.0, 1.0, 1.0}, // uecE1m3
    {0.81, 1.0, 0.88, 1.0}, // uecE12
    {0.61, 0.76, 0.85, 0.79}, // uecE13
    {0.7, 0.57, 0.79, 0.8}, // uecE2
    {0.86, 1.0, 0.91, 1.0}, // uecE3
    {1.0, 1.0, 1.0, 1.0}, // uecE41
    {0.3, 0.64, 0.73, 0.94}, // uecE42
    {0.69, 0.6, 0.76, 0.94}, // uecE43
    {0.46, 0.55, 0.71, 0.85}, // uecE5
    {1.0, 1.0, 1.0, 1.0}, // uecE61
    {1.0, 1.0, 1.0, 1.0}, // uecE62
    {1.0, 1.0, 1.0, 1.0}, // uecE63
    {0.8, 1.0, 0.88, 1.0}, // uecE7
    {1.0, 1.0, 1.0, 1.0}, // uecE8
};

bool Uguale(double a, double b) { return std::fabs(a - b) <= kEps; }

} // namespace

double FattoreBACS(TUNIBACSClasse Classe, TUNIClasse Categoria, TUNIServizio Servizio)
{
    if (Classe == TUNIBACSClasse::ueClasseC) return 1.0;
    const bool A = Classe == TUNIBACSClasse::ueClasseA;
    if (Servizio == TUNIServizio::ueServizioAcquaCalda) return A ? 0.8 : 0.9;
    const size_t i = size_t(Categoria);
    if (i >= std::size(kFattoriBACS)) return 1.0;
    const TFattoriBACS &f = kFattoriBACS[i];
    switch (Servizio) {
    case TUNIServizio::ueServizioRiscaldamento: return A ? f.HA : f.HB;
    case TUNIServizio::ueServizioRaffrescamento: return A ? f.CA : f.CB;
    default: return 1.0;
    }
}

IUNICentraleTermicaPtr TrovaCentraleVirtuale(const IUNIEnginePtr &Engine, TUNIServizio Servizio)
{
    IUNICentraliTermichePtr centrali = Engine ? Engine->GetCentraliTermiche() : nullptr;
    if (!centrali) return nullptr;
    for (int i = 0; i < centrali->GetCount(); ++i) {
        IUNICentraleTermicaPtr c = centrali->GetItem(i);
        if (c->GetID() < 0 && c->GetServizi().Contains(Servizio)) return c;
    }
    return nullptr;
}

IUNICombustibilePtr TrovaMetano(const IUNIEnginePtr &Engine)
{
    IUNICombustibiliPtr combustibili = Engine->GetCombustibili();
    for (int i = 0; i < combustibili->GetCount(); ++i) {
        IUNICombustibilePtr c = combustibili->GetItem(i);
        if (c->GetStato() == TUNICombustibileStato::uecsGas && Uguale(c->Getfpnren(), kMetanoFpnren) &&
            Uguale(c->Getfpren(), 0) && Uguale(c->Getfem(), kMetanoFem) && Uguale(c->GetPCI(), 9.45))
            return c;
    }
    IUNICombustibilePtr metano = combustibili->Add();
    metano->SetID(-1);
    metano->SetStato(TUNICombustibileStato::uecsGas);
    metano->Setfpnren(kMetanoFpnren);
    metano->Setfem(kMetanoFem);
    metano->SetPCI(9.45);
    return metano;
}

namespace {

// A new virtual plant of the engine for one service, with its one generator.
IUNICentraleTermicaPtr CreaCentraleVirtuale(const IUNIEnginePtr &Engine, TUNIServizio Servizio)
{
    RegisterGeneratori();
    const bool riscaldamento = Servizio == TUNIServizio::ueServizioRiscaldamento;
    IUNICentraleTermicaPtr centrale = Engine->GetCentraliTermiche()->Add();
    centrale->SetID(riscaldamento ? -1 : -2);
    IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
    IUNIGeneratorePtr generatore;
    if (Engine->IsDM2015()) {
        auto g = AsIntf<IUNIGeneratoreCombustione>(generatori->AddByName("GeneratoreCombustione"));
        g->Setetagn(riscaldamento ? 95 : 85);
        g->SetMetodoCalcolo(TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoSemplificato);
        g->SetCombustibile(TrovaMetano(Engine));
        g->SetEscludi(true);
        generatore = g;
    } else if (riscaldamento) {
        auto g = AsIntf<IUNIGeneratoreElettrico>(generatori->AddByName("GeneratoreElettrico"));
        g->Setetagn(100);
        g->SetCombustibile(Engine->GetEnergiaElettrica());
        generatore = g;
    } else {
        auto g = AsIntf<IUNIScaldaAcqua>(generatori->AddByName("ScaldaAcqua"));
        g->SetApparecchio(TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoBollitoreElettrico,
                          TUNIGeneratoreApparecchioVersione::ueGeneratoreApparecchioVersioneCustom);
        g->SetCombustibile(Engine->GetEnergiaElettrica());
        generatore = g;
    }
    generatore->SetServizi({Servizio});
    generatore->SetPnh(10);
    return centrale;
}

} // namespace

void TUNIZonaTermica::CollegaCentraliVirtuali()
{
    if (!FCalcolata) return;
    IUNIEnginePtr engine = GetEngine();
    if (!engine) return;
    TUNIServizi serviti;
    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) serviti += FCentraliTermiche->GetItem(i)->GetServizi();
    auto collega = [&](TUNIServizio servizio) {
        IUNICentraleTermicaPtr centrale = TrovaCentraleVirtuale(engine, servizio);
        if (!centrale) centrale = CreaCentraleVirtuale(engine, servizio);
        FCentraliTermiche->Add(centrale, {servizio});
    };
    if (!serviti.Contains(TUNIServizio::ueServizioRiscaldamento)) collega(TUNIServizio::ueServizioRiscaldamento);
    if (FProduzioneACS && !serviti.Contains(TUNIServizio::ueServizioAcquaCalda))
        collega(TUNIServizio::ueServizioAcquaCalda);
}

double TUNIZonaTermica::GetPotenzaMediaSpecifica(double E) const
{
    return E * 1000 / (FPeriodoRiscaldamentoeff->GetNumeroGiorni() * 24.0) / GetVolumeLordo();
}

void TUNIZonaTermica::CalcolaQh1()
{
    FQh1->Clear();
    for (int m = 1; m <= 12; ++m) {
        const int d = FPeriodoRiscaldamentoeff->GetGiorniMese(m);
        FQdlrhw->SetValue(m, FQdlrhw->GetValue(m) * d / GiorniMese[m]);
        if (d != 0)
            FQh1->SetValue(m, std::max(0.0, FQHeff->GetValue(m) - (FQslrhw->GetValue(m) + FQdlrhw->GetValue(m))));
    }
}

void TUNIZonaTermica::ApplicaFattoreBACS(const Series &Qdin, TUNIServizio Servizio)
{
    if (!IsDiagnosi() || !FDiagnosi->GetImpiantoControllo()) return;
    const double f = FattoreBACS(FDiagnosi->GetClasseBACS(), GetClasse(), Servizio);
    for (int m = 1; m <= 12; ++m) Qdin->SetValue(m, Qdin->GetValue(m) * f);
}

void TUNIZonaTermica::CalcolaSistemaRiscaldamento()
{
    FQdinh->Clear();
    if (!FCalcolata) return;
    CalcolaQh1();
    FSistemiRiscaldamento->Calcola();
    ApplicaFattoreBACS(FQdinh, TUNIServizio::ueServizioRiscaldamento);
}

void TUNIZonaTermica::CalcolaSistemaAcquaCalda()
{
    FQdinw->Clear();
    if (!FCalcolata) return;
    FSistemiAcquaCalda->Calcola();
    ApplicaFattoreBACS(FQdinw, TUNIServizio::ueServizioAcquaCalda);
}

void TUNIZonaTermica::CalcolaSistemaRaffrescamento()
{
    FQdinc->Clear();
    if (!FCalcolata) return;
    FSistemiRaffrescamento->Calcola();
    ApplicaFattoreBACS(FQdinc, TUNIServizio::ueServizioRaffrescamento);
}

} // namespace kelvo::engine
