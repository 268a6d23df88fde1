/*
 * Gives each zone test a fresh engine with one dwelling unit, and helpers that build a model from
 * the zone down to its thermal bridges. The helpers nest: Zona adds to the unit, Locale to a zone,
 * Elemento to a room and Ponte to an element, so the result of one call feeds the next. Elemento
 * and Ponte also add the catalogue entry they refer to, in the engine's own lists. Shared counters
 * hand out the IDs of rooms, structures and bridges, while a zone gets its ID from the caller.
 * ZonaPiccola chains these helpers into one complete small case.
 */
#pragma once
// An engine with one dwelling unit to which the zone tests add zones, rooms
// and room elements with their catalogue entries.

#include "engine/core/PontiTermici.h"
#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

namespace kelvo::engine::test {

class TZoneProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the first zone is added, because Zona expects Add to return a
        // TUNIZonaTermica.
        RegisterZonaTermica();
        engine = std::make_shared<TUNIEngine>();
        for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, m);  // Te = month number
        subalterno = engine->GetEdifici()->Add()->GetSubalterni()->Add();
    }

    // Sets no ID, so a caller that finds zones or errors by ID must give one. The cast has to
    // succeed, as its result is used at once.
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

    // U goes to both the catalogue entry and the element; a null adiacente leaves the element
    // without an adjacent room.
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

    // One heated zone (ID 1) of 80 m2, four walls to the four points and a
    // roof, in a cold climate, with heating and hot-water systems of full
    // efficiency, and a gas fuel (ID 5) for its plants.
    std::shared_ptr<TUNIZonaTermica> ZonaPiccola()
    {
        engine->SetDataApplicazione(42370);  // 2016-01-01
        engine->SetPhi(45.5);
        engine->SetZonaClimatica('E');
        engine->SetGG(2400);
        engine->SetTprogh(-5);
        engine->SetAltitude(100);
        engine->SetCapacitaTermica(165);
        TUNIMonthValues hb, hd;
        for (int m = 1; m <= 12; ++m) {
            // Cycles between 2 and 7 degrees: January gives 3, May 7, June and December 2.
            engine->GetTe()->SetValue(m, 2 + m % 6);
            engine->GetPve()->SetValue(m, 800);
            hb[m] = 3;
            hd[m] = 3;
        }
        engine->SetIrradiazioni(hb, hd);
        IUNICombustibilePtr gas = engine->GetCombustibili()->Add();
        gas->SetID(5);
        gas->SetPCI(9.45);
        gas->Setfpnren(1.05);

        std::shared_ptr<TUNIZonaTermica> z = Zona(true, true);
        z->SetID(1);
        z->SetClasse(TUNIClasse::uecE11);
        z->SetRicambi(0.5);
        z->Setfvet(1);
        IUNILocalePtr l = Locale(z);
        l->SetArea(80);
        // 216 m3 over 80 m2 is a room height of 2.7 m.
        l->SetVolume(216);
        for (TUNIEsposizione esp : {TUNIEsposizione::ueSud, TUNIEsposizione::ueEst, TUNIEsposizione::ueNord,
                                    TUNIEsposizione::ueOvest}) {
            IUNILocaleStrutturaPtr e = Elemento(l, TUNITipoStruttura::uetsPareteEsterna, 0.3, 24);
            // Orientation and slope are set after Elemento has run the element's Calcola, so they
            // play no part in that result.
            e->SetEsposizione(esp);
            e->SetInclinazione(90);
        }
        Elemento(l, TUNITipoStruttura::uetsSoffittoEsterno, 0.25, 80);
        auto h = z->GetSistemiRiscaldamento()->Add();
        h->SetetaE(100);
        h->SetetaC(100);
        h->SetPedes(5000);
        z->GetSistemiAcquaCalda()->Add()->SetetaE(100);
        return z;
    }

    std::shared_ptr<TUNIEngine> engine;
    IUNISubalternoPtr subalterno;
    // Raised before use, so the first ID is 1; googletest builds a new fixture for each test,
    // which restarts the counts.
    int32_t ultimoLocale = 0, ultimaStruttura = 0, ultimoPonte = 0;
};

} // namespace kelvo::engine::test
