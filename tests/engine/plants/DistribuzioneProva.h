#pragma once
// The fixture of the tests of networks, pipes and ducts, on the plants' small
// engine.

#include "ImpiantiProva.h"
#include "../core/TestXml.h"

#include "engine/core/Errors.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/Tubazioni.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::engine::test {

class Reti : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermica();
        engine = std::make_shared<TEngineImpianti>();
    }

    // A calculated, heated zone at TiH 20 and TiC 26, heated from January to
    // April and cooled from June to August.
    std::shared_ptr<TUNIZonaTermica> NuovaZona(int32_t ID)
    {
        std::shared_ptr<TUNIZonaTermica> z = engine->NuovaZona(ID, 20);
        z->SetTiC(26);
        z->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 4, 30);
        z->GetPeriodoRaffrescamento()->AddPeriodo(6, 1, 8, 31);
        return z;
    }
    // A zone's own network of one service.
    static std::shared_ptr<TUNIDistribuzione> Rete(const std::shared_ptr<TUNIZonaTermica> &Zona,
                                                   TUNIServizio Servizio)
    {
        return std::make_shared<TUNIDistribuzione>(Zona.get(), TUNIServizi{Servizio});
    }
    // A plant with one generator for the services, heating from January to April.
    std::shared_ptr<TUNICentraleTermica> NuovaCentrale(int32_t ID, TUNIServizi Servizi)
    {
        std::shared_ptr<TUNICentraleTermica> c = engine->NuovaCentrale(ID, Servizi);
        c->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 4, 30);
        return c;
    }
    // The zone takes the plant's services.
    static void Collega(const std::shared_ptr<TUNIZonaTermica> &Zona, const IUNICentraleTermicaPtr &Centrale,
                        TUNIServizi Servizi)
    {
        Zona->GetCentraliTermiche()->Add(Centrale, Servizi);
    }
    static std::shared_ptr<TUNIDoubleCollection> Serie(int Mese, double Valore)
    {
        auto s = std::make_shared<TUNIDoubleCollection>();
        s->SetValue(Mese, Valore);
        return s;
    }
    static std::shared_ptr<TUNIDoubleCollection> Costante(double Valore)
    {
        auto s = std::make_shared<TUNIDoubleCollection>();
        for (int m = 1; m <= 12; ++m) s->SetValue(m, Valore);
        return s;
    }
    IUNIErrorPtr Errore(int32_t Code) const { return engine->Errore(Code); }

    std::shared_ptr<TEngineImpianti> engine;
};

} // namespace kelvo::engine::test
