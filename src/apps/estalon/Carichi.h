#pragma once
// The load engine: the hourly gains of every room through its walls and
// roofs and its openings, of the outdoor air, and its internal sensible and
// latent gains, for each calculation month at the hours the plant runs.
// Every method-table value is read through the look-up rule given.

#include <string>
#include <vector>

namespace kelvo::estalon {

class TTabelleMetodo;
struct DatiPortaFinestra;

// Storage coefficient of solar gain through glass at hour index ora (0-23)
// for a plant running oreImpianto hours a day.
double CoeffAccumuloVetro(TTabelleMetodo &tabelle, int oreImpianto, int ora, const std::string &orientamento,
                          const DatiPortaFinestra &dati, double peso);

// Equivalent temperature differences; ora is the table hour 1-24.
double DTeParete(TTabelleMetodo &tabelle, const std::string &orientamento, int ora, double peso);
void DTeTetto(TTabelleMetodo &tabelle, const std::string &tipoTetto, int ora, double peso, double &dte,
              double &dteOmbra);
double CorrezioneDTe(TTabelleMetodo &tabelle, double dT);
double DTeCorretta(const std::string &colore, double escursione, double dT, double rs, double correzione,
                   double dteSole, double dteOmbra);
// The corrected value of one surface at hour index ora (0-23).
double DTeSuperficie(TTabelleMetodo &tabelle, int ora, const std::string &mese, const std::string &tipologia,
                     const std::string &tipoTetto, const std::string &colore, const std::string &orientamento,
                     const std::string &esposizione, double rs, double peso, double dT);

void CalcolaTrasmissioneOpache(TTabelleMetodo &tabelle);
// Conduction and solar gains of the openings. An opening whose code has no
// data carries no gain; its code is kept for CodiciSenzaDati.
void CalcolaCarichiVetri(TTabelleMetodo &tabelle);
void CalcolaAriaEsterna();
void CalcolaCarichiInterni(TTabelleMetodo &tabelle);
void CalcolaCarichiLatenti();

double FattoreAccumuloIlluminazione(TTabelleMetodo &tabelle, int descrizione, int oreAccese, int oreImpianto,
                                    double peso, int primaOraAccesa, int ora);
int PrimaOraIlluminazione(const std::vector<int> &profilo);
double PerimetroPortaFinestra(double base, double altezza);

// The opening codes without data met by the last CalcolaCarichiVetri, each
// once, in the order met; and the information text naming them (empty when
// none).
const std::vector<std::string> &CodiciSenzaDati();
std::string MessaggioCodiciSenzaDati();

} // namespace kelvo::estalon
