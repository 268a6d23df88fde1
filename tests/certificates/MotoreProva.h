#pragma once
// A small engine whose results the tests write directly: one building, the
// certificate's units and their zones, plants linked to the zones, fuels
// and generators.
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/root/Main.h"

#include <memory>
#include <string>

namespace kelvo::certificates::prova {

using namespace kelvo::engine;
using enum TUNIServizio;

inline void Mensile(const IUNIDoubleCollectionPtr &S, double Valore)
{
    for (int m = 1; m <= 12; ++m) S->SetValue(m, Valore);
}

// An engine with one building, one certified unit and its zone, a heating
// plant linked to the zone, and a boiler on a fuel; every series is set by
// the test.
class MotoreProva {
public:
    MotoreProva()
    {
        RegisterZonaTermica();
        RegisterGeneratori();
        engine = std::make_shared<TUNIEngine>();
        engine->GetEnergiaElettrica()->Setfpnren(2);
        edificio = engine->GetEdifici()->Add();
        edificio->SetID(1);
        certificazione = engine->GetCertificazioni()->Add();
        certificazione->SetID(30);
    }

    IUNISubalternoPtr Subalterno(int32_t ID)
    {
        IUNISubalternoPtr s = edificio->GetSubalterni()->Add();
        s->SetID(ID);
        certificazione->GetSubalterni()->Add()->SetIDSubalterno(ID);
        return s;
    }
    std::shared_ptr<TUNIZonaTermica> Zona(const IUNISubalternoPtr &S, int32_t ID)
    {
        auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(S->GetZoneTermiche()->Add());
        z->SetID(ID);
        return z;
    }
    IUNICombustibilePtr Combustibile(int32_t ID, double PCI, double fpnren)
    {
        IUNICombustibilePtr c = engine->GetCombustibili()->Add();
        c->SetID(ID);
        c->SetPCI(PCI);
        c->Setfpnren(fpnren);
        return c;
    }
    IUNICentraleTermicaPtr Centrale(int32_t ID)
    {
        IUNICentraleTermicaPtr c = engine->GetCentraliTermiche()->Add();
        c->SetID(ID);
        return c;
    }
    IUNIGeneratorePtr Generatore(const IUNICentraleTermicaPtr &C, const std::string &Classe, int32_t ID,
                                 TUNIServizi Servizi, int32_t IDCombustibile)
    {
        auto g = AsIntf<IUNIGeneratore>(C->GetGeneratori()->AddByName(Classe));
        g->SetID(ID);
        g->SetServizi(Servizi);
        g->SetIDCombustibile(IDCombustibile);
        return g;
    }
    std::shared_ptr<IUNICentraleTermicaItem> Collega(const std::shared_ptr<TUNIZonaTermica> &Z,
                                                     const IUNICentraleTermicaPtr &C, TUNIServizi Servizi)
    {
        auto l = Z->GetCentraliTermiche()->Add(C, Servizi);
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento})
            for (int m = 1; m <= 12; ++m) l->SetFattore(s, m, 1);
        return l;
    }

    std::shared_ptr<TUNIEngine> engine;
    IUNIEdificioPtr edificio;
    IUNICertificazionePtr certificazione;
};


}  // namespace kelvo::certificates::prova
