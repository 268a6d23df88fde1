#pragma once
// The plants' small engine with electric plants: the services whose
// electricity the production may cover, the allocation mode, and an
// irradiation on tilted planes that answers a series the test gives while
// keeping what it was asked.

#include "ImpiantiProva.h"

#include "engine/plants/CentraliElettriche.h"

namespace kelvo::engine::test {

class TEngineElettrico : public TEngineImpianti {
    KELVO_PERSISTENT(TEngineElettrico, TEngineImpianti)
public:
    explicit TEngineElettrico(IXMLPersistent *AOwner = nullptr) : TEngineImpianti(AOwner)
    {
        Elettriche = std::make_shared<TUNICentraliElettriche>(this);
        IrradiazioneInclinata.Fill(0);
    }

    IUNICentraliElettrichePtr GetCentraliElettriche() const override { return Elettriche; }
    TUNIServizi GetEnergiaElettricaProdottaServizi() const override { return Servizi; }
    void SetEnergiaElettricaProdottaServizi(TUNIServizi Value) override { Servizi = Value; }
    bool GetEnergiaElettricaProdottaRipartizioneAnnuale() const override { return Annuale; }
    void SetEnergiaElettricaProdottaRipartizioneAnnuale(bool Value) override { Annuale = Value; }

    // MJ/m2 on a mean day, whatever the plane.
    IUNIDoubleCollectionPtr CalcolaIrradiazione(const TUNIMonthValues &Albedo, double Inclinazione,
                                                double Azimut) const override
    {
        ++Richieste;
        AlbedoChiesto = Albedo;
        InclinazioneChiesta = Inclinazione;
        AzimutChiesto = Azimut;
        auto r = std::make_shared<TUNIDoubleCollection>();
        r->SetValues(IrradiazioneInclinata);
        return r;
    }

    // A plant with that ID.
    std::shared_ptr<TUNICentraleElettrica> NuovaCentraleElettrica(int32_t ID)
    {
        auto c = std::dynamic_pointer_cast<TUNICentraleElettrica>(Elettriche->Add());
        c->SetID(ID);
        return c;
    }

    std::shared_ptr<TUNICentraliElettriche> Elettriche;
    TUNIServizi Servizi = kTuttiServizi;
    bool Annuale = false;
    TUNIMonthValues IrradiazioneInclinata;
    mutable int Richieste = 0;
    mutable TUNIMonthValues AlbedoChiesto;
    mutable double InclinazioneChiesta = -1, AzimutChiesto = -1;
};

KELVO_PROPERTIES_INLINE(TEngineElettrico) {}

} // namespace kelvo::engine::test
