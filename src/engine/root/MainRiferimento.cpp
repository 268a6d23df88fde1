// Reference buildings: the engine rewrites itself into the building that
// the 2015 rules compare a project with (prescribed envelope, efficiencies,
// fans, lighting controls and photovoltaic sizing), into the building of the
// certificate's class scale, or into the project without its sunspaces.
// Callers apply these to a copy of the calculated project engine.

#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/root/Main.h"

#include <map>

namespace kelvo::engine {

namespace {

using enum TUNITipoStruttura;

// The external kind that replaces an internal one when the neighbour is a
// sunspace that the reference building does without.
TUNITipoStruttura TipoEsterno(TUNITipoStruttura Tipo)
{
    switch (Tipo) {
    case uetsPareteInterna: return uetsPareteEsterna;
    case uetsPavimentoInterno:
    case uetsSolaio: return uetsPavimentoEsterno;
    case uetsSoffittoInterno: return uetsSoffittoEsterno;
    default: return Tipo;
    }
}

bool IsTipoInterno(TUNITipoStruttura Tipo)
{
    return Tipo == uetsPareteInterna || Tipo == uetsPavimentoInterno || Tipo == uetsSolaio ||
           Tipo == uetsSoffittoInterno;
}

// A known transmittance measured with the inner resistance Rsi, seen with
// the outer resistance of an external surface instead.
double UEsterna(double U, double Rsi) { return 1 / (1 / U - Rsi + 0.04); }

int32_t IDMassimo(const IUNICollection &Collezione)
{
    int32_t id = 0;
    for (int i = 0; i < Collezione.GetCount(); ++i) id = std::max(id, Collezione.GetItem(i)->GetID());
    return id;
}

void Copia(const IInterfacePtr &Copia, const IInterfacePtr &Sorgente)
{
    AsIntf<IXMLPersistent>(Copia)->Assign(Sorgente);
}

// The external copies of catalogue elements that face a sunspace: one copy
// per source element, each with the next free identifier of its catalogue.
class TCopieEsterne {
public:
    explicit TCopieEsterne(const IUNIEngine &Engine)
        : FStrutture(Engine.GetStrutture()), FVetrate(Engine.GetVetrate()), FFinestre(Engine.GetFinestre()),
          FPorte(Engine.GetPorte()), FIDStruttura(IDMassimo(*FStrutture)), FIDVetrata(IDMassimo(*FVetrate)),
          FIDFinestra(IDMassimo(*FFinestre)), FIDPorta(IDMassimo(*FPorte))
    {
    }

    IUNIStrutturaPtr Struttura(const IUNIStrutturaPtr &Sorgente)
    {
        IUNIStrutturaPtr &copia = FCopieStrutture[Sorgente->GetID()];
        if (copia) return copia;
        copia = FStrutture->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDStruttura);
        // Writing the kind also gives the copy the surface resistances of an external element.
        copia->SetTipo(TipoEsterno(Sorgente->GetTipo()));
        if (copia->GetUnota() && copia->GetU() > kUNITolerance)
            copia->SetU(UEsterna(copia->GetU(), Sorgente->GetRsi()));
        copia->Calcola();
        return copia;
    }

    // Rsi: the inner resistance of the surface's structure type, by now the external copy.
    IUNIFinestraPtr Finestra(const IUNIFinestraPtr &Sorgente, double Rsi)
    {
        IUNIFinestraPtr &copia = FCopieFinestre[Sorgente->GetID()];
        if (copia) return copia;
        copia = FFinestre->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDFinestra);
        IUNISerramentoPtr serramento = copia->GetSerramento1();
        if (IUNIVetrataPtr vetrata = serramento->GetVetrata())
            serramento->SetVetrata(Vetrata(vetrata, TipoEsterno(Sorgente->GetTipo())));
        copia->SetTipo(TipoEsterno(Sorgente->GetTipo()));
        if (serramento->GetUnota() && serramento->GetU() > kUNITolerance)
            serramento->SetU(UEsterna(serramento->GetU(), Rsi));
        IUNISottofinestraPtr sottofinestra = copia->GetSottofinestra();
        if (IUNIStrutturaPtr pannello = sottofinestra->GetStruttura()) sottofinestra->SetStruttura(Struttura(pannello));
        IUNICassonettoPtr cassonetto = copia->GetCassonetto();
        cassonetto->Calcola();
        if (cassonetto->GetU() > kUNITolerance) cassonetto->SetU(UEsterna(cassonetto->GetU(), Rsi));
        copia->Calcola();
        return copia;
    }

    IUNIPortaPtr Porta(const IUNIPortaPtr &Sorgente)
    {
        IUNIPortaPtr &copia = FCopiePorte[Sorgente->GetID()];
        if (copia) return copia;
        copia = FPorte->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDPorta);
        copia->SetTipo(TipoEsterno(Sorgente->GetTipo()));
        if (copia->GetUnota() && copia->GetU() > kUNITolerance)
            copia->SetU(UEsterna(copia->GetU(), Sorgente->GetRsi()));
        copia->Calcola();
        return copia;
    }

private:
    // The glazing of a window copy, of the window's external kind.
    IUNIVetrataPtr Vetrata(const IUNIVetrataPtr &Sorgente, TUNITipoStruttura Tipo)
    {
        IUNIVetrataPtr &copia = FCopieVetrate[Sorgente->GetID()];
        if (copia) return copia;
        copia = FVetrate->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDVetrata);
        copia->SetTipo(Tipo);
        if (copia->GetUnota() && copia->GetU() > kUNITolerance)
            copia->SetU(UEsterna(copia->GetU(), FattoreRsi(Sorgente->GetTipo())));
        copia->CalculateU();
        return copia;
    }

    IUNIStrutturePtr FStrutture;
    IUNIVetratePtr FVetrate;
    IUNIFinestrePtr FFinestre;
    IUNIPortePtr FPorte;
    int32_t FIDStruttura, FIDVetrata, FIDFinestra, FIDPorta;
    std::map<int32_t, IUNIStrutturaPtr> FCopieStrutture;
    std::map<int32_t, IUNIVetrataPtr> FCopieVetrate;
    std::map<int32_t, IUNIFinestraPtr> FCopieFinestre;
    std::map<int32_t, IUNIPortaPtr> FCopiePorte;
};

// The adjacent room of a surface lies in a sunspace zone.
bool AffacciaSuSerra(const IUNILocaleStruttura &Superficie)
{
    IUNILocalePtr adiacente = Superficie.GetLocaleAdiacente();
    if (!adiacente) return false;
    IUNIZonaTermicaPtr zona = adiacente->GetZona();
    return zona && zona->IsSerraSolare();
}

} // namespace

bool TUNIEngine::ApplicaInvolucroRiferimento()
{
    bool risultato = false;
    TCopieEsterne copie(*this);

    IUNIZoneTermicheListPtr zone = GetZoneTermiche();
    for (int z = 0; z < zone->GetCount(); ++z) {
        IUNIZonaTermicaPtr zona = zone->GetItem(z);
        if (!zona->GetCalcolata()) continue;
        IUNILocaliPtr locali = zona->GetLocali();
        for (int l = 0; l < locali->GetCount(); ++l) {
            IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
            for (int s = 0; s < superfici->GetCount(); ++s) {
                IUNILocaleStrutturaPtr superficie = superfici->GetItem(s);
                TUNITipoStruttura tipo;
                if (!superficie->GetTipoStruttura(tipo) || !IsTipoInterno(tipo) || !AffacciaSuSerra(*superficie))
                    continue;
                risultato = true;
                IUNIStrutturaPtr struttura = copie.Struttura(superficie->GetStruttura());
                superficie->SetStruttura(struttura);

                IUNIStrutturaFinestrePtr finestre = superficie->GetFinestre();
                for (int f = 0; f < finestre->GetCount(); ++f) {
                    IUNIStrutturaFinestraPtr finestra = finestre->GetItem(f);
                    if (IUNIFinestraPtr tipoFinestra = finestra->GetFinestra())
                        finestra->SetFinestra(copie.Finestra(tipoFinestra, struttura->GetRsi()));
                }
                IUNIStrutturaPortePtr porte = superficie->GetPorte();
                for (int p = 0; p < porte->GetCount(); ++p) {
                    IUNIStrutturaPortaPtr porta = porte->GetItem(p);
                    if (IUNIPortaPtr tipoPorta = porta->GetPorta()) porta->SetPorta(copie.Porta(tipoPorta));
                }
            }
        }
    }

    // Sunspace zones leave every building: an engine's buildings carry the
    // identifiers of the project tree, so none can be singled out by ID.
    IUNIEdificiPtr edifici = GetEdifici();
    for (int e = 0; e < edifici->GetCount(); ++e) {
        IUNISubalterniPtr subalterni = edifici->GetItem(e)->GetSubalterni();
        for (int u = 0; u < subalterni->GetCount(); ++u) {
            IUNIZoneTermichePtr zoneUnita = subalterni->GetItem(u)->GetZoneTermiche();
            for (int z = zoneUnita->GetCount() - 1; z >= 0; --z) {
                if (!zoneUnita->GetItem(z)->IsSerraSolare()) continue;
                zoneUnita->Delete(z);
                risultato = true;
            }
        }
    }

    Calcola();
    return risultato;
}

} // namespace kelvo::engine
