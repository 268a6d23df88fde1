#include "editor/TestiNormativi.h"

#include "document/dmDocument.h"
#include "engine/rules/SoglieNormative.h"

#include <cmath>

namespace kelvo::editor {

namespace {

using engine::TSoglia;

// The row of the renewable obligations at the date, or the first one there is.
const engine::TSogliaNormativa &RigaFER(TSoglia Soglia, TDateTime Data)
{
    const engine::TSogliaNormativa *r = engine::SogliaNormativa(Soglia, Data);
    return r ? *r : *engine::SogliaNormativa(Soglia, engine::InizioSoglia(Soglia));
}

} // namespace

TDateTime DataApplicazioneVerifiche(document::TDocument *Document)
{
    const bool letta = Document && Document->DatiGenerali.Active() && !Document->DatiGenerali.IsEmpty();
    const Variant data = letta ? Document->DatiGenerali.FieldByName("DataApplicazione").Value() : Variant::Null();
    return data.IsNullOrEmpty() ? std::floor(Date()) : data.AsFloat();
}

std::string TipSuperficiePianta(TDateTime DataApplicazione)
{
    const engine::TSogliaNormativa &r = RigaFER(TSoglia::CoefficienteKFV, DataApplicazione);
    return std::string("La superficie in pianta dell’edificio a livello del terreno è la superficie lorda dell'intero "
                       "edificio vista dall’alto e misurata a livello del terreno. E’ utilizzata per il calcolo della "
                       "potenza elettrica degli impianti alimentati da fonti rinnovabili che devono essere "
                       "obbligatoriamente installati sopra o all’interno dell’edificio o nelle relative pertinenze, "
                       "secondo l’") +
           r.Articolo + " del " + r.Legge + ".";
}

std::string TipEnergiaElettricaRinnovabile(TDateTime DataApplicazione)
{
    const std::string legge = RigaFER(TSoglia::QuotaFER, DataApplicazione).Legge;
    return "Il " + legge +
           " prescrive che gli impianti da fonti rinnovabili che producano esclusivamente energia elettrica la quale "
           "alimenti, a sua volta, dispositivi o impianti per la produzione di acqua calda sanitaria, il "
           "riscaldamento e il raffrescamento non concorrono al raggiungimento della quota rinnovabile "
           "obbligatoria.\r\nPer un'applicazione rigorosa del " +
           legge +
           " occorre selezionare la copertura dei soli ausiliari elettrici da parte dell'energia elettrica prodotta "
           "tramite fonti rinnovabili.";
}

std::string TipEfficaciaSchermi(TDateTime DataApplicazione)
{
    const std::string norma = engine::SogliaInVigore(TSoglia::RegoleDM2015, DataApplicazione)
                                  ? "Allegato 1 del D.M. 26/06/2015 (requisiti minimi)"
                                  : "articolo 4 del D.P.R. 59/2009";
    return "In base all'" + norma +
           ", per tutte le categorie di edifici ad eccezione delle categorie E.6 ed E.8 il progettista valuta "
           "puntualmente e documenta l'efficacia dei sistemi schermanti delle superfici vetrate, esterni o interni, "
           "tali da ridurre l'apporto di calore per irraggiamento solare.";
}

} // namespace kelvo::editor
