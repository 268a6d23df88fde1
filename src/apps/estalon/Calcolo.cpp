/*
 * Runs the calculation as a fixed chain of steps over shared global data, from reading the
 * interchange file to writing the results. Each step leaves its loads in globals that later steps
 * total, search for maxima and write out, so the order of the table is part of the method. Table
 * look-ups go through a cache that lives for one run. A failed preparation or a step without a
 * function ends the run with false.
 */
#include "apps/estalon/Calcolo.h"

#include "apps/estalon/Carichi.h"
#include "apps/estalon/Massimi.h"
#include "apps/estalon/Messaggi.h"
#include "apps/estalon/Preparazione.h"
#include "apps/estalon/Risultati.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

namespace kelvo::estalon {

namespace {

struct TPasso {
    int Progresso;
    const char *Nome;
    std::function<void()> Esegui;  // empty: not available in this program
};

} // namespace

// Turns table, columns and keys into one string and uses it as the map key. For a table numbered
// 3, column DTe and PESOPARETE 100 it is "3|DTe|PESOPARETE=n4059000000000000". The order of the
// keys counts: the same keys in another order make a second entry.
std::vector<double> TTabelleInCache::Cerca(TTabella tabella, const std::vector<std::string> &colonne,
                                           const std::vector<TChiave> &chiavi)
{
    // Numbers by their bits: 24 and 24.0 are the same key, as in the tables.
    std::string chiave = std::to_string(int(tabella));
    for (const std::string &c : colonne) chiave += '|' + c;
    for (const TChiave &k : chiavi) {
        chiave += '|' + k.Colonna + '=';
        if (k.Valore.IsText()) {
            // The prefixes s and n keep the text "24" apart from the number 24.
            chiave += 's' + k.Valore.AsString();
        } else {
            const double x = k.Valore.AsFloat();
            uint64_t bit;
            // memcpy is the well-defined way to read the bits of a double; a pointer cast would
            // break the aliasing rules.
            std::memcpy(&bit, &x, sizeof bit);
            // One letter, 16 hex digits and the terminator need 18 characters, so nothing is cut.
            char testo[24];
            std::snprintf(testo, sizeof testo, "n%016llx", static_cast<unsigned long long>(bit));
            chiave += testo;
        }
    }
    auto it = valori_.find(chiave);
    // An empty answer is stored like any other and not asked again. If the table look-up throws,
    // nothing is stored.
    if (it == valori_.end()) it = valori_.emplace(chiave, tabelle_.Cerca(tabella, colonne, chiavi)).first;
    return it->second;
}

bool RunCalculation(const std::string &fileInterscambio, const std::string &fileRisultati, TArchivi &archivi,
                    TProgresso &progresso)
{
    progresso.Preparazione(0);
    if (!PreparaCalcolo(fileInterscambio, archivi, progresso)) return false;
    TTabelleInCache tabelle(archivi);
    const TPasso passi[] = {
        {11, "trasmissione attraverso pareti e coperture opache", [&] { CalcolaTrasmissioneOpache(tabelle); }},
        {22, "carichi solari e di trasmissione delle superfici vetrate", [&] { CalcolaCarichiVetri(tabelle); }},
        {33, "ventilazione e infiltrazioni", [] { CalcolaAriaEsterna(); }},
        {44, "carichi sensibili interni", [&] { CalcolaCarichiInterni(tabelle); }},
        {55, "carichi latenti", [] { CalcolaCarichiLatenti(); }},
        {66, "totali orari di ambienti e alloggi", [] { SommaCarichi(); }},
        {77, "massimi giornalieri di ambienti, alloggi ed edificio", [&] { CalcolaMassimi(tabelle); }},
        {88, "scrittura del file dei risultati", [&] { WriteResultFile(fileRisultati); }},
        {100, "albero dei risultati",
         [&] {
             CompilaTavDatiFinali(archivi.TavDatiFinali());
             PressioneAtmosferica = PressioneDaQuota(DatiEdificio.Altitudine);
         }},
    };
    for (const TPasso &passo : passi) {
        // The progress figure is set before the step runs, so 100 appears while the last step is
        // still to be done.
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
    // The list behind this message is filled by the glass step. Openings left out are reported,
    // but the run still counts as successful.
    const std::string mancanti = MessaggioCodiciSenzaDati();
    if (!mancanti.empty()) MostraMessaggio(TTipoMessaggio::Informazione, mancanti);
    return true;
}

} // namespace kelvo::estalon
