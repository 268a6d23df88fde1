#pragma once
// An engine with one dwelling unit to which the zone tests add zones, rooms
// and room elements with their catalogue entries.

#include "engine/core/PontiTermici.h"
#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

namespace kelvo::engine::test {

class TZoneProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermica();
        engine = std::make_shared<TUNIEngine>();
        for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, m);  // Te = month number
        subalterno = engine->GetEdifici()->Add()->GetSubalterni()->Add();
    }

    std::shared_ptr<TUNIZonaTermica> Zona(bool calcolata, bool riscaldata, double TiH = 20, double TiC = 26)
    {
        auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(subalterno->GetZoneTermiche()->Add());
        z->SetRiscaldata(riscaldata);
        z->SetCalcolata(calcolata);
        z->SetTiH(TiH);
        z->SetTiC(TiC);
        return z;
    }

    IUNILocalePtr Locale(const std::shared_ptr<TUNIZonaTermica> &z)
    {
        IUNILocalePtr l = z->GetLocali()->Add();
        l->SetID(++ultimoLocale);
        return l;
    }

    IUNILocaleStrutturaPtr Elemento(const IUNILocalePtr &l, TUNITipoStruttura tipo, double U, double area,
                                    const IUNILocalePtr &adiacente = nullptr)
    {
        IUNIStrutturaPtr s = engine->GetStrutture()->Add();
        s->SetID(++ultimaStruttura);
        s->SetTipo(tipo);
        s->SetU(U);
        IUNILocaleStrutturaPtr e = l->GetStrutture()->Add();
        e->SetStruttura(s);
        e->SetU(U);
        e->SetAreaLorda(area);
        if (adiacente) e->SetLocaleAdiacente(adiacente);
        // The net area and transmittance as the surface step gives them.
        std::dynamic_pointer_cast<TUNILocaleStruttura>(e)->Calcola();
        return e;
    }

    void Ponte(const IUNILocaleStrutturaPtr &e, double Psi, double L)
    {
        IUNIPonteTermicoPtr p = engine->GetPontiTermici()->Add();
        p->SetID(++ultimoPonte);
        p->SetPsi(Psi);
        IUNIStrutturaPonteTermicoPtr sp = e->GetPontiTermici()->Add();
        sp->SetPonteTermico(p);
        sp->SetLunghezza(L);
    }

    std::shared_ptr<TUNIEngine> engine;
    IUNISubalternoPtr subalterno;
    int32_t ultimoLocale = 0, ultimaStruttura = 0, ultimoPonte = 0;
};

} // namespace kelvo::engine::test
