#pragma once
// Which inputs, checks and loader rules apply to a project document under
// its calculation method, kind of intervention and application date. Every
// answer is read afresh from the document's general data at the moment it
// is asked, so the answers follow the user's edits without notification.

#include "engine/core/Results.h"
#include "engine/core/Servizi.h"
#include "lib/util/Variant.h"

#include <cstdint>

namespace kelvo::document {

class TDocument;

class TControlMetodoCalcolo {
public:
    // The document is not owned; it outlives this object.
    explicit TControlMetodoCalcolo(TDocument &ADocument) : Document(ADocument) {}

    TDocument &Document;

    // --- plain readings of DatiGenerali
    int32_t GetMetodoCalcolo() const;
    int32_t GetMetodoCalcoloCapTermica() const;
    int32_t GetTipoIntervento() const;
    bool GetCalcoloTerreno() const;
    // The application date as a whole day number.
    int32_t GetDataApplicazione() const;
    bool IsCalcoloEstivo() const;
    // The first character of Zona; '\0' when Zona is empty.
    char GetZona() const;

    // --- rules
    bool IsNuovaCostruzione() const;
    bool IsEdificioEsistente() const { return !IsNuovaCostruzione(); }
    bool IsNonNuovaCostruzione() const { return !IsNuovaCostruzione(); }
    bool IsCalcoloAnaliticoCapacitaTermica() const;
    bool IsCapacitaTermicaTabellare() const { return !IsCalcoloAnaliticoCapacitaTermica(); }
    bool IsCalcoloAnaliticoTerreno() const;
    // MetodoCalcoloDistribuzione comes from the plant's distribution data.
    bool IsDistribuzioneAnalitica(int32_t MetodoCalcoloDistribuzione) const { return MetodoCalcoloDistribuzione != 0; }
    // Tipo: the kind of an unheated space.
    bool RichiedeVolumeNonRiscaldato(uint8_t Tipo) const;
    bool IsZonaNonRiscaldataAnalitica(uint8_t Tipo) const;
    bool UsaFattoriConversione() const { return true; }
    bool IsMetodoStandard() const;
    bool UsaRipartizioneMillesimi();
    bool IsDetrazioneCogenerazioneAmmessa();
    bool IsRiqualificazioneRistrutturazione() const;
    // The building's footprint at ground level is asked: the renewable power
    // that new buildings and major renovations must install follows from it.
    bool IsSuperficiePiantaRichiesta();
    // --- the envelope a renovation's works touch
    // Kinds of envelope element, one bit each, in the order the technical
    // report lists them (InterventiInvolucro of DatiGenerali).
    static constexpr uint32_t kLavoriCopertura = 1, kLavoriChiusureTrasparenti = 2, kLavoriPareti = 4,
                              kLavoriPareteInterne = 8, kLavoriPavimenti = 16, kLavoriTutti = 31;
    // The works touch part of an existing envelope (second-level renovation,
    // energy requalification, maintenance): the certifier says which kinds.
    bool IsLavoriParziali() const;
    // The kinds of element the works touch: every kind unless the works are
    // partial; partial works that never said which touch every kind (as a
    // document of an earlier structure was checked).
    uint32_t GetLavoriInvolucro() const;
    // The kind bit of a structure of Strutture.Tipologia (a door is one of
    // the transparent closures); 0 for a kind no envelope limit checks.
    static uint32_t LavoriStruttura(int Tipologia);
    // The element of that kind is checked: the works touch it.
    bool IsStrutturaNeiLavori(int Tipologia) const;
    // Heat metering applies to a plant that provides these services.
    bool IsContabilizzazioneApplicabile(engine::TUNIServizi Servizi);
    // The district-heating inputs apply.
    bool IsTeleriscaldamentoRichiesto();
    // The lighting inputs apply to the category.
    bool IsIlluminazioneRichiesta(engine::TUNIClasse Classe);
    bool IsResidenziale(engine::TUNIClasse Classe) const;
    // The hot-water primary-energy limit inputs apply to the category.
    bool IsLimiteEPacsApplicabile(engine::TUNIClasse Classe);
    bool IsPortataMinimaRichiesta(engine::TUNIClasse Classe) const;
    // Asked of a new, unloaded engine of the document's class with its
    // application date and method: regional classes have rules of their own.
    bool IsDM2015();

    // --- other values
    // The largest monthly mean irradiance on the horizontal plane, W/m2,
    // from the document's climate cache.
    double GetIrradianzaMassima();
    // The default air-change rate, 0.5 per hour; callers multiply it by
    // the volume of a zone's rooms.
    Variant GetRicambiAria() const;

private:
    Variant Value(const char *Field) const;
    int32_t Metodo() const { return GetMetodoCalcolo(); }
    // M is 1, 2 or 5: methods with rules of their own.
    bool IsMetodoSpeciale() const;
    uint8_t TipoInterventoCode() const { return uint8_t(GetTipoIntervento()); }
};

} // namespace kelvo::document
