#include "apps/estalon/Calcolo.h"

#include "apps/estalon/Messaggi.h"
#include "apps/estalon/Preparazione.h"
#include "apps/estalon/Risultati.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"

#include <functional>

namespace kelvo::estalon {

namespace {

struct TPasso {
    int Progresso;
    const char *Nome;
    std::function<void()> Esegui;  // empty: not available in this program yet
};

} // namespace

bool RunCalculation(const std::string &fileInterscambio, const std::string &fileRisultati, TArchivi &archivi,
                    TProgresso &progresso)
{
    progresso.Preparazione(0);
    if (!PreparaCalcolo(fileInterscambio, archivi, progresso)) return false;
    const TPasso passi[] = {
        {11, "trasmissione attraverso pareti e coperture opache", {}},
        {22, "carichi solari e di trasmissione delle superfici vetrate", {}},
        {33, "ventilazione e infiltrazioni", {}},
        {44, "carichi sensibili interni", {}},
        {55, "carichi latenti", {}},
        {66, "totali orari di ambienti e alloggi", {}},
        {77, "massimi giornalieri di ambienti, alloggi ed edificio", {}},
        {88, "scrittura del file dei risultati", [&] { WriteResultFile(fileRisultati); }},
        {100, "albero dei risultati",
         [&] {
             CompilaTavDatiFinali(archivi.TavDatiFinali());
             PressioneAtmosferica = PressioneDaQuota(DatiEdificio.Altitudine);
         }},
    };
    for (const TPasso &passo : passi) {
        progresso.Globale(passo.Progresso);
        if (!passo.Esegui) {
            // Loads left at 0 must never reach Kelvo as results.
            MostraMessaggio(TTipoMessaggio::Errore, std::string("Operazione non ancora disponibile: ") + passo.Nome);
            return false;
        }
        passo.Esegui();
    }
    Edificio &e = DatiEdificio;
    e.TempEsternaBulboUmido = TempBulboUmido(e.TempEsternaEstiva, e.USEsternaEstiva);
    e.TempInternaBulboUmido = TempBulboUmido(e.TempInternaEstiva, e.USInternaEstiva);
    return true;
}

} // namespace kelvo::estalon
