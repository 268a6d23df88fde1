// Every figure a kept project prints agrees in all of its outputs and with the
// engine's own results (motore.txt, where the project keeps them), within the
// rounding each output prints it with. The outputs are read as they are kept
// under tests/data/golden/<project> (the golden tests hold each equal to what
// the program makes today), so every kept project is read, the ones added later
// too. The table below names the rows: a new output, or a figure found in one
// more place, is one more row. A row whose output is there must find its figure,
// or find it printed as nothing; the figures found in each output are counted
// against the counts kept for the project, so that a print reworded cannot
// leave its rows unread.

#include "TestPaths.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How an output writes its numbers and where a figure is found in it.
enum class Formato {
    Stampa,  // pdftotext of a print: Italian numbers ("1.234,5"), read by a regular expression's first group
    Xml,     // an XML export: XPath 1.0 over it, its namespaces set aside
    Motore,  // the engine's results as the golden dump lists them (its calcolo.xml): C numbers, every match of a
             // regular expression added up, a monthly series ("gen=1 feb=2 ...") as its year
};
// NonNullo: a number that cannot be 0 while the figure of the first reading is not.
enum class Tipo { Numero, Testo, Data, NonNullo };

struct Lettura {
    std::string Figura;
    const char *Uscita;  // the output's file in the project's golden folder
    Formato Come;
    std::string Dove;
    // Absolute, in the figure's unit; below 0: half a unit of the last digit printed.
    double Tolleranza = -1;
    // The figure this reading is divided by (a yearly quantity in kWh read as kWh/m² a year).
    std::string Per = {};
    Tipo Genere = Tipo::Numero;
    // The output prints the figure as nothing when there is none (a row left blank, an XML element
    // left out of a section that is there): read as 0.
    bool AssenteZero = false;
    // The row applies only where the output holds this (a regular expression over a print, an
    // XPath boolean over an XML): the Legge 10's checks of new buildings, a plant that is there.
    std::string Se = {};
    // The decimals the XML's writer gives the figure: a number it writes shorter dropped its
    // trailing zeros, and is held to the writer's rounding, not to the digits it shows.
    int Decimali = -1;
    // A print that gives the figure zone by zone (a building of several zones): every match added up.
    bool Zone = false;
    // The engine's figure less what this expression adds up (the grid's share: what the plants
    // draw less what the building's own production covered).
    std::string Meno = {};
};

Lettura Solo(const char *condizione, Lettura l)
{
    l.Se = condizione;
    return l;
}

Lettura Cifre(int decimali, Lettura l)
{
    l.Decimali = decimali;
    return l;
}

Lettura PerZona(Lettura l)
{
    l.Zone = true;
    return l;
}

Lettura Meno(const char *sottratto, Lettura l)
{
    l.Meno = sottratto;
    return l;
}

constexpr Formato S = Formato::Stampa, X = Formato::Xml, M = Formato::Motore;
constexpr const char *kApe = "ape_2015.txt", *kTarga = "targa_energetica.txt", *kL10 = "legge10_2015.txt",
                     *kDettaglio = "dettaglio_calcoli.txt", *kStandard = "ape2015-standard.xml",
                     *kCompleto = "ape2015-completo-piemonte.xml", *kMotore = "motore.txt",
                     *kEstivo = "estivo-interscambio.txt";
constexpr const char *kArea = "Superficie utile riscaldata (m²)";
// The Legge 10 of new buildings and first-level renovations, which checks the building's indices.
constexpr const char *kNuovo = "Nuove costruzioni, ristrutturazioni importanti di primo livello";
// An Italian number as the prints write it.
#define NUM R"((\d[\d.]*(?:,\d+)?))"

// The complete XML's building, and the sum of one of its figures over the twelve months.
#define REALE "//datiCalcolo/risultatiCalcolo/edificioReale"
#define MESI(servizio, campo) "sum(" REALE "/fabbisogni/valoriMensili/mese/" servizio "/" campo ")"
// The engine dump's building: one figure, or one series added up over its months.
#define ENGINE(campo) R"(\nCertificazione/)" campo R"( = ([-0-9.e+]+))"
// The engine's figure of a check, where the project has the check: one it does not have is "nan".
#define SE_VERIFICA(campo) R"(\nCertificazione/)" campo R"( = [-0-9])"
#define SERIE(campo) R"(\nCertificazione/)" campo R"(: ([^\n]*))"

// The services as each output names them: the detail's letter, the complete XML's suffix,
// the standard XML's section, the APE's row and the engine's suffix.
struct Servizio {
    const char *Lettera, *Completo, *Standard, *Ape, *Motore;
};
constexpr Servizio kServizi[] = {
    {"H", "h", "climatizzazioneInvernale", "Climatizzazione invernale", "h"},
    {"C", "c", "climatizzazioneEstiva", "Climatizzazione estiva", "c"},
    {"W", "w", "produzioneACS", "Acqua calda sanitaria", "w"},
    {"V", "v", "ventilazioneMeccanica", "Ventilazione", "v"},
    {"L", "l", "illuminazione", "Illuminazione", "l"},
};
constexpr const char *kMesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

std::vector<Lettura> Letture()
{
    std::vector<Lettura> r = {
    // The site and its climate.
    {"Zona climatica", kApe, S, R"(Zona climatica: ([A-F])\b)", -1, "", Tipo::Testo},
    {"Zona climatica", kDettaglio, S, R"(\n Zona climatica +([A-F])\n)", -1, "", Tipo::Testo},
    {"Zona climatica", kStandard, X, "//datiIdentificativi/zonaClimatica", -1, "", Tipo::Testo},
    {"Zona climatica", kCompleto, X, "//datiCalcolo/datiGenerali/zonaClimatica", -1, "", Tipo::Testo},
    {"Gradi giorno", kApe, S, R"(Gradi giorno: (\d+))", 0},
    {"Gradi giorno", kL10, S, R"(Gradi giorno \(della zona d'insediamento, DPR 412/93\) +(\d+) GG)", 0},
    {"Gradi giorno", kDettaglio, S, R"(\n Gradi giorno +(\d+)\n)", 0},
    {"Gradi giorno", kStandard, X, "//datiExtra/gradiGiorno", 0},
    {"Gradi giorno", kCompleto, X, "//datiCalcolo/datiGenerali/gradiGiorno", 0},
    {"Temperatura esterna di progetto (°C)", kL10, S, R"(Temperatura esterna minima di progetto +(-?\d+(?:,\d+)?) °C)"},
    {"Temperatura esterna di progetto (°C)", kDettaglio, S, R"(Temperatura esterna di progetto \[°C\] +(-?\d+(?:,\d+)?)\n)"},
    {"Altitudine (m)", kDettaglio, S, R"(Altitudine \[m s\.l\.m\.\] +(\d+)\n)", 0},
    {"Altitudine (m)", kCompleto, X, "//datiCalcolo/datiGenerali/altitudine", 0},

    // The building's size.
    {kArea, kApe, S, R"(Superficie utile riscaldata \(m²\): )" NUM},
    {kArea, kStandard, X, "//datiIdentificativi/superficieUtileRiscaldata"},
    {kArea, kCompleto, X, "//ape2015/datiGenerali/datiIdentificativi/superficieUtileRiscaldata"},
    {kArea, kCompleto, X, "//datiCalcolo/fabbricato/superficieNetta"},
    {kArea, kL10, S, R"(Superficie utile climatizzata \(inverno / estate\) +)" NUM " /"},
    {kArea, kMotore, M, ENGINE("SuperficieUtile")},
    {"Volume lordo riscaldato (m³)", kApe, S, R"(Volume lordo riscaldato \(m³\): )" NUM},
    {"Volume lordo riscaldato (m³)", kApe, S, R"(V - Volume riscaldato \(m³\) +)" NUM},
    {"Volume lordo riscaldato (m³)", kStandard, X, "//datiFabbricato/volumeRiscaldato"},
    {"Volume lordo riscaldato (m³)", kStandard, X, "//datiIdentificativi/volumeLordoRiscaldato"},
    {"Volume lordo riscaldato (m³)", kCompleto, X, "//datiCalcolo/fabbricato/volumeLordoClimatizzato"},
    {"Volume lordo riscaldato (m³)", kL10, S, R"(Volume lordo climatizzato V \(inverno / estate\) +)" NUM " /"},
    {"Volume lordo riscaldato (m³)", kMotore, M, ENGINE("VolumeLordo")},
    {"Superficie disperdente (m²)", kApe, S, R"(S - Superficie disperdente \(m²\) +)" NUM},
    {"Superficie disperdente (m²)", kStandard, X, "//datiFabbricato/superficieDisperdente"},
    {"Superficie disperdente (m²)", kCompleto, X, "//datiCalcolo/fabbricato/superficieLordaDisperdente"},
    {"Superficie disperdente (m²)", kL10, S, R"(Superficie disperdente S \(inverno / estate\) +)" NUM " /"},
    {"Superficie disperdente (m²)", kMotore, M, ENGINE("SuperficieDisperdente")},
    {"S/V (1/m)", kApe, S, R"(Rapporto S/V +)" NUM},
    {"S/V (1/m)", kStandard, X, "//datiFabbricato/rapportoSV"},
    {"S/V (1/m)", kCompleto, X, REALE "/risultatiGenerali/rapportoSV"},
    {"S/V (1/m)", kL10, S, R"(Rapporto S/V +)" NUM R"( 1/m)"},
    PerZona({"Volume netto (m³)", kDettaglio, S, R"(Volume netto \[m³\][^\n]*\n +)" NUM " "}),
    {"Volume netto (m³)", kCompleto, X, "//datiCalcolo/fabbricato/volumeNetto"},
    {"Numero di unità immobiliari", kApe, S, R"(Numero di appartamenti: (\d+))", 0},
    {"Numero di unità immobiliari", kStandard, X, "//datiGenerali/numeroUnitaImmobiliari", 0},
    {"Numero di unità immobiliari", kL10, S, R"(Numero delle unità abitative +(\d+))", 0},
    {"Anno di costruzione", kApe, S, R"(Anno di costruzione: (\d{4}))", -1, "", Tipo::Testo},
    {"Anno di costruzione", kStandard, X, "//datiIdentificativi/annoCostruzione", -1, "", Tipo::Testo},
    {"Anno di costruzione", kCompleto, X, "//ape2015//datiIdentificativi/annoCostruzione", -1, "", Tipo::Testo},
    {"Superficie delle finestre (m²)", kCompleto, X, "//altriDatiSintetici/superficieVetrataTotale"},
    {"Superficie delle finestre (m²)", kMotore, M, ENGINE("Aw")},

    // The zone's set points and its air.
    {"Temperatura interna invernale (°C)", kL10, S, R"(\n Zona termica +(-?\d+,\d) +-?\d+,\d +\d+,\d+ +(?:Sì|No) +\d+ )"},
    {"Temperatura interna invernale (°C)", kCompleto, X, "//ambientiClimatizzati/ambiente/temperature/invernale"},
    {"Temperatura interna invernale (°C)", kDettaglio, S, R"(Scambio termico per ventilazione\n[\s\S]*?\n Gennaio +\d+ +(\d+,\d) )"},
    {"Temperatura interna estiva (°C)", kL10, S, R"(\n Zona termica +-?\d+,\d +(-?\d+,\d) +\d+,\d+ +(?:Sì|No) +\d+ )"},
    {"Temperatura interna estiva (°C)", kCompleto, X, "//ambientiClimatizzati/ambiente/temperature/estiva"},
    {"Ricambi d'aria (1/h)", kL10, S, R"(\n Zona termica +-?\d+,\d +-?\d+,\d +(\d+,\d+) +(?:Sì|No) +\d+ )"},
    {"Ricambi d'aria (1/h)", kDettaglio, S, R"(Volume netto \[m³\][^\n]*\n +[\d.,]+ +(\d+,\d+) )"},
    {"Ricambi d'aria (1/h)", kCompleto, X, REALE "/risultatiGenerali/ricambiAria"},
    PerZona({"Portata d'aria qve (m³/h)", kL10, S,
             R"(\n Zona termica(?: \[\d+\])? +-?\d+,\d +-?\d+,\d +\d+,\d+ +(?:Sì|No) +(\d+) )"}),
    PerZona({"Portata d'aria qve (m³/h)", kDettaglio, S, R"(Volume netto \[m³\][^\n]*\n +[\d.,]+ +[\d,]+ +)" NUM " "}),
    {"Portata d'aria qve (m³/h)", kCompleto, X, "//altriDatiSintetici/portataVentilazioneEffettivaTotale"},
    {"Qtr in riscaldamento (kWh)", kDettaglio, S, R"(\nScambio termico mensile per trasmissione\n[\s\S]*?\n Totale +)" NUM "\n"},
    {"Qtr in riscaldamento (kWh)", kCompleto, X, "//zonaH/risultati/involucro/valoriAnnuali/trasmissione"},
    PerZona({"Qve in riscaldamento (kWh)", kDettaglio, S,
             R"(\nScambio termico per ventilazione\n[\s\S]*?\nRiscaldamento\n[\s\S]*?\n Totale +)" NUM "\n"}),
    {"Qve in riscaldamento (kWh)", kCompleto, X, "sum(//zonaH/risultati/involucro/valoriAnnuali/ventilazione)"},
    {"Qve in riscaldamento (kWh)", kCompleto, X, REALE "/fabbisogni/valoriAnnuali/riscaldamento/involucro/ventilazione"},

    // The class and the global indices.
    {"Classe energetica", kApe, S, R"(Classe energetica: (A[1-4]|[B-G])\b)", -1, "", Tipo::Testo},
    {"Classe energetica", kTarga, S, R"(Classe energetica: (A[1-4]|[B-G])\b)", -1, "", Tipo::Testo},
    {"Classe energetica", kStandard, X, "//prestazioneEnergeticaGlobale/classificazione/classeEnergetica", -1, "",
     Tipo::Testo},
    {"Classe energetica", kCompleto, X, REALE "/indiciPrestazione/classe", -1, "", Tipo::Testo},
    {"EPgl,nren (kWh/m² anno)", kApe, S, R"(EPgl,nren \(kWh/m² anno\): )" NUM},
    {"EPgl,nren (kWh/m² anno)", kTarga, S, R"(EPgl,nren: )" NUM R"( kWh/m² anno)"},
    Cifre(2, {"EPgl,nren (kWh/m² anno)", kStandard, X, "//prestazioneEnergeticaGlobale/classificazione/epglnren"}),
    Cifre(2, {"EPgl,nren (kWh/m² anno)", kStandard, X, "//prestazioneImpianti/epglnren"}),
    Cifre(4, {"EPgl,nren (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EPnr/EPgl"}),
    Cifre(2, {"EPgl,nren (kWh/m² anno)", kCompleto, X, "//ape2015/prestazioneImpianti/epglnren"}),
    {"EPgl,nren (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria non rinnovabile \[kWh\][\s\S]*?\n Totale(?: +[\d.]+){12} +([\d.]+)\n)", 0.5, kArea},
    {"EPgl,ren (kWh/m² anno)", kApe, S, R"(EPgl,ren \(kWh/m² anno\): )" NUM},
    Cifre(2, {"EPgl,ren (kWh/m² anno)", kStandard, X, "//prestazioneImpianti/epglren"}),
    Cifre(4, {"EPgl,ren (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EPr/EPgl"}),
    {"EPgl,ren (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria rinnovabile \[kWh\][\s\S]*?\n Totale(?: +[\d.]+){12} +([\d.]+)\n)", 0.5, kArea},
    {"EPgl,ren (kWh/m² anno)", kL10, S, R"(Energia rinnovabile Qgl,ren +([\d.]+) kWh)", 0.5, kArea},
    Solo(kNuovo, {"EPgl,tot (kWh/m² anno)", kL10, S, R"(EPgl,tot \(prestazione energetica globale\) +)" NUM " kWh/m²"}),
    Cifre(4, {"EPgl,tot (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EP/EPgl"}),
    {"EPgl,tot (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria totale \[kWh\][\s\S]*?\n Totale(?: +[\d.]+){12} +([\d.]+)\n)", 0.5, kArea},
    {"EPgl,tot (kWh/m² anno)", kL10, S, R"(Energia primaria totale Qgl,tot +([\d.]+) kWh)", 0.5, kArea},
    // Two reference buildings: the classification's, of the standard plants,
    // gives the class scale; the minimum requirements', of the building's own
    // kind of plant, gives the limits and what similar buildings would be if new.
    Cifre(2, {"EPgl,nren dell'edificio di riferimento per la classificazione (kWh/m² anno)", kStandard, X, "//datiExtra/epglnrRif"}),
    {"EPgl,nren dell'edificio di riferimento per la classificazione (kWh/m² anno)", kCompleto, X,
     "//edificioRiferimentoCL/EP/EPnr/EPgl"},
    Cifre(2, {"EPgl,nren dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kStandard, X,
     "//riferimenti/classificazioneNuovi/epglnren"}),
    {"EPgl,nren dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kCompleto, X,
     "//edificioRiferimentoRM/EP/EPnr/EPgl"},
    Solo(kNuovo, {"EPgl,tot dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kL10, S,
     R"(EPgl,tot \(prestazione energetica globale\) +[\d.,]+ kWh/m² +)" NUM " kWh/m²"}),
    {"EPgl,tot dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kCompleto, X,
     "//edificioRiferimentoRM/EP/EP/EPgl"},
    Solo(SE_VERIFICA("EPglLim"), {"EPgl,tot dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kMotore, M,
     ENGINE("EPglLim")}),

    // The building's needs and its envelope.
    {"EPH,nd (kWh/m² anno)", kApe, S, R"(EPH,nd \(kWh/m² anno\) +)" NUM},
    Cifre(2, {"EPH,nd (kWh/m² anno)", kStandard, X, "//datiFabbricato/ephnd"}),
    Cifre(4, {"EPH,nd (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EPhnd"}),
    {"EPH,nd (kWh/m² anno)", kCompleto, X, MESI("riscaldamento/involucro", "QHnd"), 0.06, kArea},
    PerZona({"EPH,nd (kWh/m² anno)", kDettaglio, S, R"(QH,nd annuo +)" NUM, -1, kArea}),
    {"EPH,nd (kWh/m² anno)", kMotore, M, SERIE("QHnd"), -1, kArea},
    Solo(kNuovo, {"EPH,nd (kWh/m² anno)", kL10, S, R"(EPH,nd \(fabbisogno per il riscaldamento\) +)" NUM " kWh/m²"}),
    Cifre(2, {"EPH,nd limite (kWh/m² anno)", kStandard, X, "//datiExtra/ephndLim"}),
    Solo(kNuovo, {"EPH,nd limite (kWh/m² anno)", kL10, S,
     R"(EPH,nd \(fabbisogno per il riscaldamento\) +[\d.,]+ kWh/m² +)" NUM " kWh/m²"}),
    {"EPH,nd limite (kWh/m² anno)", kCompleto, X, "//edificioRiferimentoCL/EPhnd"},
    Solo(SE_VERIFICA("EPHndLim"), {"EPH,nd limite (kWh/m² anno)", kMotore, M, ENGINE("EPHndLim")}),
    {"EPC,nd (kWh/m² anno)", kApe, S, R"(EPC,nd \(kWh/m² anno\): )" NUM},
    Cifre(4, {"EPC,nd (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EPcnd"}),
    {"EPC,nd (kWh/m² anno)", kCompleto, X, MESI("raffrescamento/involucro", "QCnd"), 0.06, kArea},
    Solo(kNuovo, {"EPC,nd (kWh/m² anno)", kL10, S, R"(EPC,nd \(fabbisogno per il raffrescamento\) +)" NUM " kWh/m²"}),
    PerZona({"EPC,nd (kWh/m² anno)", kDettaglio, S, R"(QC,nd annuo +)" NUM, -1, kArea}),
    {"EPC,nd (kWh/m² anno)", kMotore, M, SERIE("QCnd"), -1, kArea},
    // H'T and the limits are figures of the checks, which the results file keeps with them.
    Solo(kNuovo, {"H'T (W/m²K)", kL10, S, R"(H'T: )" NUM R"( \(limite)"}),
    {"H'T (W/m²K)", kCompleto, X, REALE "/indiciPrestazione/HT"},
    Solo(SE_VERIFICA("HT"), {"H'T (W/m²K)", kMotore, M, ENGINE("HT")}),
    Solo(kNuovo, {"H'T limite (W/m²K)", kL10, S, R"(H'T: [\d,]+ \(limite )" NUM R"(\))"}),
    Solo(SE_VERIFICA("HTlim"), {"H'T limite (W/m²K)", kMotore, M, ENGINE("HTlim")}),
    {"Asol,est/Asup,utile", kApe, S, R"(Asol,est/Asup utile +)" NUM},
    Cifre(4, {"Asol,est/Asup,utile", kStandard, X, "//datiFabbricato/rapportoAsolAsupUtile"}),
    Solo(kNuovo, {"Asol,est/Asup,utile", kL10, S, R"(Asol,est/Asup,utile: )" NUM}),
    {"Asol,est/Asup,utile", kCompleto, X, REALE "/indiciPrestazione/Asol", 0.005, kArea},
    {"Asol,est/Asup,utile", kMotore, M, ENGINE("fAsolest")},
    {"YIE (W/m²K)", kApe, S, R"(YIE \(W/m²K\) +)" NUM},
    Cifre(4, {"YIE (W/m²K)", kStandard, X, "//datiFabbricato/yie"}),
    {"YIE (W/m²K)", kMotore, M, ENGINE("YIE")},

    // The services' efficiencies.
    {"ηH", kApe, S, R"(\n Climatizzazione invernale +([\d,]+) +[\d.,]+ +[\d.,]+\n)"},
    Cifre(2, {"ηH", kStandard, X, "//datiImpianti/climatizzazioneInvernale/efficienza"}),
    {"ηH", kCompleto, X, REALE "/indiciPrestazione/ETAh"},
    Solo(kNuovo, {"ηH", kL10, S, R"(ηH \(rendimento medio stagionale del riscaldamento\) +([\d,]+))"}),
    {"ηW", kApe, S, R"(\n Acqua calda sanitaria +([\d,]+) +[\d.,]+ +[\d.,]+\n)"},
    Cifre(2, {"ηW", kStandard, X, "//datiImpianti/produzioneACS/efficienza"}),
    {"ηW", kCompleto, X, REALE "/indiciPrestazione/ETAw"},
    Solo(kNuovo, {"ηW", kL10, S, R"(ηW \(rendimento medio stagionale dell'acqua calda\) +([\d,]+))"}),
    Solo(R"(X +Climatizzazione estiva\b)", {"ηC", kApe, S, R"(\n Climatizzazione estiva +([\d,]+) +[\d.,]+ +[\d.,]+\n)"}),
    Solo("boolean(//datiImpianti/climatizzazioneEstiva/efficienza)",
         Cifre(2, {"ηC", kStandard, X, "//datiImpianti/climatizzazioneEstiva/efficienza"})),
    Solo(kNuovo, {"ηC", kL10, S, R"(ηC \(rendimento medio stagionale del raffrescamento\) +(\d+,\d+|---))"}),
    {"EPH,nren (kWh/m² anno)", kApe, S, R"(EPnren per servizio \(kWh/m² anno\):[^\n]*riscaldamento )" NUM},
    {"EPW,nren (kWh/m² anno)", kApe, S, R"(EPnren per servizio \(kWh/m² anno\):[^\n]*acqua calda sanitaria )" NUM},
    {"EPC,nren (kWh/m² anno)", kApe, S, R"(EPnren per servizio \(kWh/m² anno\):[^\n]*raffrescamento )" NUM},
    {"EPL,nren (kWh/m² anno)", kApe, S, R"(EPnren per servizio \(kWh/m² anno\):[^\n]*illuminazione )" NUM},

    // The carriers, the electricity and the emissions.
    {"Gas naturale (Nm³ anno)", kApe, S, R"(\n Gas naturale(?: +X +)" NUM R"( +Nm³)?\n)", -1, "", Tipo::Numero, true},
    Cifre(0, {"Gas naturale (Nm³ anno)", kStandard, X, "//prestazioneImpianti/gasNaturale/consumoAnnuo", -1, "", Tipo::Numero, true}),
    Cifre(0, {"Gas naturale (Nm³ anno)", kCompleto, X, "//ape2015/prestazioneImpianti/gasNaturale/consumoAnnuo", -1, "",
     Tipo::Numero, true}),
    {"Gas naturale (Nm³ anno)", kCompleto, X,
     "sum(" REALE "/fabbisogni/valoriAnnuali/*/impianto/combustibile[tipoCombustibile='metano']/cmb)", 0.001},
    {"Energia elettrica dalla rete (kWh anno)", kApe, S, R"(\n Energia elettrica da rete(?: +X +)" NUM R"( +kWh)?\n)", -1, "",
     Tipo::Numero, true},
    Cifre(0, {"Energia elettrica dalla rete (kWh anno)", kStandard, X, "//prestazioneImpianti/energiaElettricaRete/consumoAnnuo", -1,
     "", Tipo::Numero, true}),
    {"Energia elettrica dalla rete (kWh anno)", kCompleto, X, REALE "/energiaElettrica/Qelrete"},
    Meno(R"(\nCertificazione/Qelused/Qelused\w: ([^\n]*))",
         {"Energia elettrica dalla rete (kWh anno)", kMotore, M, R"(\nCertificazione/(?:Qelin/Qelin|Qaux/Qaux)\w: ([^\n]*))"}),
    {"Solare termico (kWh anno)", kApe, S, R"(\n Solare termico(?: +X +)" NUM R"( +kWh)?\n)", -1, "", Tipo::Numero, true},
    Cifre(0, {"Solare termico (kWh anno)", kStandard, X, "//prestazioneImpianti/solareTermico/consumoAnnuo", -1, "", Tipo::Numero,
     true}),
    Solo("Produzione impianto solare termico",
         {"Solare termico (kWh anno)", kDettaglio, S,
          R"(\n Produzione impianto solare termico acqua calda(?: +[\d.]+){12} +([\d.]+)\n)"}),
    // The collectors' delivered heat: the certificate's renewable heat also holds a heat pump's.
    {"Solare termico (kWh anno)", kMotore, M, R"(\nCentraleTermica \d+/Generatore \d+ SolareTermico/Qgnout/Qgnout\w: ([^\n]*))",
     -1, "", Tipo::Numero, false, R"(SolareTermico/Qgnout)"},
    {"Energia esportata (kWh anno)", kApe, S, R"(Energia esportata \(kWh/anno\): )" NUM},
    Cifre(0, {"Energia esportata (kWh anno)", kStandard, X, "//datiEnergetici/energiaEsportata"}),
    {"Energia esportata (kWh anno)", kCompleto, X, REALE "/energiaElettrica/Qelexp"},
    Solo("boolean(//fotovoltaico)",
         {"Energia esportata (kWh anno)", kCompleto, X, "//fotovoltaico/risultati/valoriAnnuali/energiaEsportata"}),
    {"Energia esportata (kWh anno)", kL10, S, R"(di cui esportata Qexp +([\d.]+) kWh)"},
    {"Energia esportata (kWh anno)", kMotore, M, R"(\nCertificazione/Qelsurplus/Qelsurplus\w: ([^\n]*))"},
    {"Energia elettrica prodotta in situ (kWh anno)", kL10, S, R"(Energia elettrica prodotta in situ[^\n]*? +([\d.]+) kWh)"},
    Solo("Centrale elettrica",
         {"Energia elettrica prodotta in situ (kWh anno)", kDettaglio, S,
          R"(\n Energia elettrica prodotta(?: +[\d.]+){12} +([\d.]+)\n)"}),
    {"Energia elettrica prodotta in situ (kWh anno)", kApe, S,
     R"(produzione da fonti\s+rinnovabili \(elettrica / termica, kWh\): )" NUM " /"},
    Solo("boolean(//fotovoltaico)", {"Energia elettrica prodotta in situ (kWh anno)", kCompleto, X,
     "//fotovoltaico/risultati/valoriAnnuali/energiaProdotta"}),
    {"Energia elettrica prodotta in situ (kWh anno)", kMotore, M, SERIE("Qprenele")},
    {"Energia elettrica prodotta usata nell'edificio (kWh anno)", kL10, S, R"(di cui utilizzata nell'edificio +([\d.]+) kWh)"},
    {"Energia elettrica prodotta usata nell'edificio (kWh anno)", kApe, S,
     R"(\n Solare fotovoltaico(?: +X +)" NUM R"( +kWh)?\n)", -1, "", Tipo::Numero, true},
    Cifre(0, {"Energia elettrica prodotta usata nell'edificio (kWh anno)", kStandard, X,
     "//prestazioneImpianti/solareFotovoltaico/consumoAnnuo", -1, "", Tipo::Numero, true}),
    {"Energia elettrica prodotta usata nell'edificio (kWh anno)", kCompleto, X, REALE "/energiaElettrica/QelPL"},
    Solo("boolean(//fotovoltaico)", {"Energia elettrica prodotta usata nell'edificio (kWh anno)", kCompleto, X,
     "sum(//fotovoltaico/risultati/valoriAnnuali/*[starts-with(local-name(), 'energiaUtile')])"}),
    {"Energia elettrica prodotta usata nell'edificio (kWh anno)", kMotore, M, SERIE("Qpreneleused")},
    {"Emissioni di CO2 (kg/m² anno)", kApe, S, R"(Emissioni di CO2 \(kg/m² anno\): )" NUM},
    Cifre(2, {"Emissioni di CO2 (kg/m² anno)", kStandard, X, "//prestazioneImpianti/emissioniCO2"}),
    {"Emissioni di CO2 (kg/m² anno)", kCompleto, X, "sum(" REALE "/emissioniCO2/*)", 0.02},
    {"Emissioni di CO2 (kg/m² anno)", kMotore, M, SERIE("CO2"), -1, kArea},
    // A reference building that takes in energy emits CO2.
    {"CO2 dell'edificio di riferimento per la classificazione", kCompleto, X, "//edificioRiferimentoCL/EP/EP/EPgl", -1,
     "", Tipo::NonNullo},
    {"CO2 dell'edificio di riferimento per la classificazione", kCompleto, X,
     "sum(//edificioRiferimentoCL/emissioniCO2/*)", 0, "", Tipo::NonNullo},
    {"CO2 dell'edificio di riferimento per i requisiti minimi", kCompleto, X, "//edificioRiferimentoRM/EP/EP/EPgl", -1,
     "", Tipo::NonNullo},
    {"CO2 dell'edificio di riferimento per i requisiti minimi", kCompleto, X,
     "sum(//edificioRiferimentoRM/emissioniCO2/*)", 0, "", Tipo::NonNullo},
    // The renewable shares the designer signs: of the hot water's, and of heating, cooling and hot water's primary energy.
    {"Quota rinnovabile dell'acqua calda (%)", kL10, S, R"(Copertura rinnovabile dell'acqua calda sanitaria +(\d+,\d) %)"},
    {"Quota rinnovabile dell'acqua calda (%)", kL10, S, R"(\n Acqua calda sanitaria +\d+ +\d+ +(\d+,\d) +)"},
    {"Quota rinnovabile dell'acqua calda (%)", kCompleto, X, REALE "/percentualiFontiRinnovabili/acs"},
    // The table may run onto the next page: its hot-water row is the first after the caption.
    {"Quota rinnovabile dell'acqua calda (%)", kDettaglio, S,
     R"(Quota rinnovabile dell'energia primaria\n[^\n]*\n(?:(?!\n W )[\s\S])*?\n W(?: +(?:\d+ ?%|---)){12} +(\d+) ?%)"},
    {"Quota rinnovabile di riscaldamento, raffrescamento e acqua calda (%)", kL10, S,
     R"(Copertura rinnovabile di riscaldamento, raffrescamento e acqua calda +(\d+,\d) %)"},
    // A renovation the law does not oblige prints "---" for the share it does not check.
    Solo(kNuovo, {"Quota rinnovabile di riscaldamento, raffrescamento e acqua calda (%)", kL10, S,
     R"(\n Riscaldamento, raffrescamento e acqua calda +\d+ +\d+ +(\d+,\d|---) )"}),
    {"Quota rinnovabile di riscaldamento, raffrescamento e acqua calda (%)", kCompleto, X,
     REALE "/percentualiFontiRinnovabili/riscaldamentoRaffrescamentoAcs"},

    // The plants' powers.
    Solo("Caldaia", {"Potenza della caldaia (kW)", kL10, S,
     R"(Generatori a combustione per riscaldamento[\s\S]*?\n 1 +)" NUM " "}),
    Solo("Caldaia", {"Potenza della caldaia (kW)", kApe, S, R"(\n Climatizzazione invernale +Caldaia[^\n]*? )" NUM "\n"}),
    Solo("boolean(//climatizzazioneInvernale/impianto[tipoImpianto=1])", {"Potenza della caldaia (kW)", kStandard, X,
     "//climatizzazioneInvernale/impianto[tipoImpianto=1]/potenzaNominale"}),
    Solo("boolean(//generatore/generatoreCombustione)", {"Potenza della caldaia (kW)", kCompleto, X,
     "//generatore[generatoreCombustione]/datiGeneratore/potenzaNominale"}),
    {"Potenza del fotovoltaico (kW)", kL10, S, R"(Potenza elettrica da fonti rinnovabili installata +)" NUM " kW"},
    {"Potenza del fotovoltaico (kW)", kL10, S, R"(Potenza elettrica da fonti rinnovabili \[kW\] +)" NUM " "},
    Solo("Impianto fotovoltaico", {"Potenza del fotovoltaico (kW)", kApe, S,
     R"(Impianto fotovoltaico +\d{4} +Solare fotovoltaico +)" NUM "\n"}),
    {"Potenza del fotovoltaico (kW)", kStandard, X, "sum(//produzioneFontiRinnovabili/impianto[tipoImpianto=17]/potenzaNominale)"},

    // The certificate, its recommendations and the project.
    {"Codice identificativo dell'attestato", kApe, S, R"(CODICE IDENTIFICATIVO: (\S+))", -1, "", Tipo::Testo},
    {"Codice identificativo dell'attestato", kStandard, X, "//datiAttestato/codiceIdentificativo", -1, "", Tipo::Testo},
    {"Codice identificativo dell'attestato", kCompleto, X, "//datiAttestato/codiceIdentificativo", -1, "", Tipo::Testo},
    {"Data di emissione dell'attestato", kApe, S, R"(Data di emissione: (\d\d/\d\d/\d{4}))", -1, "", Tipo::Data},
    {"Data di emissione dell'attestato", kStandard, X, "//ape2015/dataEmissione", -1, "", Tipo::Data},
    {"Data di emissione dell'attestato", kCompleto, X, "//ape2015/dataEmissione", -1, "", Tipo::Data},
    {"Scadenza dell'attestato", kApe, S, R"(VALIDO FINO AL: (\d\d/\d\d/\d{4}))", -1, "", Tipo::Data},
    {"Scadenza dell'attestato", kStandard, X, "//datiAttestato/dataScadenza", -1, "", Tipo::Data},
    {"Scadenza dell'attestato", kCompleto, X, "//datiAttestato/dataScadenza", -1, "", Tipo::Data},
    {"Classe raggiungibile con le raccomandazioni", kApe, S, R"(\n +Complessivamente +\d+ +(A[1-4]|[B-G]) )", -1, "", Tipo::Testo},
    {"Classe raggiungibile con le raccomandazioni", kStandard, X, "//raccomandazioni/classificazione/classeEnergetica", -1, "",
     Tipo::Testo},
    {"EPgl,nren raggiungibile con le raccomandazioni (kWh/m² anno)", kApe, S,
     R"(\n +Complessivamente +\d+ +\S+ +)" NUM "\n"},
    {"EPgl,nren raggiungibile con le raccomandazioni (kWh/m² anno)", kStandard, X, "//raccomandazioni/classificazione/epglnren"},
    {"Tempo di ritorno della prima raccomandazione (anni)", kApe, S, R"(\n Ren\d+ [^\n]*? (?:Sì|No) +(\d+) )", 0},
    {"Tempo di ritorno della prima raccomandazione (anni)", kStandard, X,
     "//raccomandazioni/interventoRaccomandato[1]/tempoRitornoInvestimento", 0},
    {"Piani dell'edificio", kCompleto, X, "//datiCalcolo/datiGenerali/nPianiComplessivi", 0},
    {"Piani dell'edificio", kEstivo, M, R"(\nIALLOGGIO\n +2 [^\n]*\n +3 (\d+)\n)", 0},
    // Only a certificate issued for works (new, major renovation, requalification) has their permit.
    {"Data del titolo abilitativo", kCompleto, X, "//datiCalcolo/datiGenerali/dataTitoloAbilitativo", -1, "",
     Tipo::Data, false, "boolean(//motivazione[. = 0 or . = 3 or . = 4])"},
    {"Data del titolo abilitativo", kL10, S,
     R"(Titolo abilitativo \(codice\), numero e data(?:[^\n]* del)?\s+(\d\d/\d\d/\d{4}))", -1, "", Tipo::Data},
    {"Foglio", kApe, S, R"(Foglio: *(\S*))", -1, "", Tipo::Testo},
    {"Foglio", kStandard, X, "//datiCatastali/foglio", -1, "", Tipo::Testo},
    {"Foglio", kCompleto, X, "//ape2015//datiCatastali/foglio", -1, "", Tipo::Testo},
    {"Particella", kApe, S, R"(Particella: *(\S*))", -1, "", Tipo::Testo},
    {"Particella", kStandard, X, "//datiCatastali/particella", -1, "", Tipo::Testo},
    // Several units: the first and the last, "1 6" in the box, "1-6" in the heading.
    {"Subalterno", kApe, S, R"(\n Subalterni: *(?:da )?([^\s,]*))", -1, "", Tipo::Testo},
    {"Subalterno", kApe, S, R"(Foglio \S+, Par \S+, Sub ([^\s-]+)(?:-\S+)?\n)", -1, "", Tipo::Testo},
    Solo(R"(, Sub \S+-\S+\n)", {"Ultimo subalterno", kApe, S, R"(\n Subalterni: *da \S+ a ([^\s,]+))", -1, "", Tipo::Testo}),
    Solo(R"(, Sub \S+-\S+\n)", {"Ultimo subalterno", kApe, S, R"(, Sub \S+-(\S+)\n)", -1, "", Tipo::Testo}),
    {"Dichiarazione di indipendenza (caso)", kApe, S, R"(ai sensi del\s+comma ([a-d])\))", -1, "", Tipo::Testo},
    {"Dichiarazione di indipendenza (caso)", kStandard, X, "translate(//dichiarazioneIndipendenza, '0123', 'abcd')", -1,
     "", Tipo::Testo},
    };

    // The climate month by month.
    for (int m = 0; m < 12; ++m) {
        const std::string figura = std::string("θe ") + kMesi[m] + " (°C)";
        r.push_back({figura, kDettaglio, S, R"(\n θe(?: +-?\d+,\d){)" + std::to_string(m) + R"(} +(-?\d+,\d))"});
        r.push_back({figura, kCompleto, X, "//datiCalcolo/datiGenerali/temperatureMedieMensili/valore[" + std::to_string(m + 1) + "]"});
    }
    // Each service's primary energy, non-renewable, renewable and total: the detail's
    // yearly kWh, the APE's and the XMLs' kWh/m², the engine's monthly series.
    const struct {
        const char *Nome, *Dettaglio, *Completo, *Motore;
        int ColonnaApe;  // the column of the APE's services table, after η: EPren, EPnren
    } kEnergie[] = {
        {"nren", "non rinnovabile", "EPnr", "QPnren/QPnren", 1},
        {"ren", "rinnovabile", "EPr", "QPren/QPren", 0},
        {"tot", "totale", "EP", nullptr, -1},
    };
    for (const auto &e : kEnergie)
        for (int s = 0; s < 5; ++s) {
            const Servizio &v = kServizi[s];
            const std::string figura = std::string("EP") + v.Lettera + "," + e.Nome + " (kWh/m² anno)";
            r.push_back({figura, kDettaglio, S,
                         // The table may run onto the next page: its rows are read up to its total.
                         std::string(R"(\nEnergia primaria )") + e.Dettaglio + R"( \[kWh\]\n(?:(?:(?!\n Totale )[\s\S])*?\n )" +
                             v.Lettera + R"((?: +[\d.]+){12} +([\d.]+)\n)?)",
                         0.5, kArea, Tipo::Numero, true});
            r.push_back(Cifre(4, {figura, kCompleto, X, std::string(REALE "/indiciPrestazione/EP/") + e.Completo + "/EP" + v.Completo}));
            if (e.Motore) r.push_back({figura, kMotore, M, std::string(R"(\nCertificazione/)") + e.Motore + v.Motore + R"(: ([^\n]*))", -1, kArea});
            if (e.ColonnaApe < 0) continue;
            const std::string numeri = e.ColonnaApe == 0 ? R"( +(?:(?:[\d,]+|---) +)?([\d.,]+) +[\d.,]+)" : R"( +(?:(?:[\d,]+|---) +)?[\d.,]+ +([\d.,]+))";
            r.push_back({figura, kApe, S, std::string(R"(\n )") + v.Ape + "(?:" + numeri + R"()?\n)", -1, "", Tipo::Numero, true});
            r.push_back(Cifre(2, {figura, kStandard, X, std::string("//datiImpianti/") + v.Standard + "/prestazione/ep" + e.Nome, -1, "",
                                  Tipo::Numero, true}));
        }
    return r;
}

const std::vector<Lettura> kLetture = Letture();

// The outputs each kept project is read in, with the figures found in each: a reading that
// no longer finds its figure, a row no longer applied, is one less here. A project kept
// anew has its counts written here once its outputs have been read as the certifier signs them.
const std::map<std::string, std::map<std::string, int>> kLettiAttesi = {
    {"appartamento", {{kStandard, 40}, {kApe, 44}, {kDettaglio, 44}, {kL10, 34}, {kMotore, 27}, {kTarga, 2}}},
    {"casa",
     {{kCompleto, 83}, {kStandard, 40}, {kApe, 44}, {kDettaglio, 44}, {kEstivo, 1}, {kMotore, 24}, {kTarga, 2}}},
    {"casa-nzeb", {{kCompleto, 82}, {kStandard, 44}, {kApe, 48}, {kDettaglio, 44}, {kL10, 34}, {kMotore, 27}, {kTarga, 2}}},
    {"casa-pompa", {{kCompleto, 83}, {kStandard, 43}, {kApe, 47}, {kDettaglio, 45}, {kL10, 34}, {kMotore, 28}, {kTarga, 2}}},
    {"condominio", {{kCompleto, 81}, {kStandard, 40}, {kApe, 45}, {kDettaglio, 43}, {kL10, 23}, {kMotore, 24}, {kTarga, 2}}},
    {"riqualificazione", {{kApe, 43}, {kL10, 23}, {kMotore, 24}}},
    {"ufficio", {{kCompleto, 82}, {kStandard, 46}, {kApe, 50}, {kDettaglio, 44}, {kL10, 34}, {kMotore, 27}, {kTarga, 2}}},
};

std::string LeggiFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one reading found: the text as printed, or why nothing. Absent: the output
// prints the figure as nothing ("---", a blank row).
struct Valore {
    std::string Testo, Errore;
    double Numero = 0, Tolleranza = 0;
    bool Assente = false;
};

// Half a unit of the last digit a number is printed with.
double MezzaUnita(const std::string &cifre, char decimale)
{
    const size_t p = cifre.find(decimale);
    const int dopo = p == std::string::npos ? 0 : int(cifre.size() - p - 1);
    return 0.5 * std::pow(10.0, -dopo);
}

std::optional<double> Numero(std::string t, Formato come)
{
    if (come == Formato::Stampa) {
        t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
        std::replace(t.begin(), t.end(), ',', '.');
    }
    if (t.empty()) return std::nullopt;
    char *fine = nullptr;
    const double v = std::strtod(t.c_str(), &fine);
    if (*fine != 0) return std::nullopt;
    return v;
}

// The dump writes the engine's figures with six significant digits and no trailing zeros:
// "0" is nothing, "2960" is 2960,00.
double MezzaCifraSignificativa(double v)
{
    return v == 0 ? 0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 5);
}

// The engine's figure, or its monthly series ("gen=1 feb=2 ...") added up, each term with
// half a unit of its sixth significant digit.
std::optional<std::pair<double, double>> NumeroMotore(const std::string &t)
{
    if (t.find('=') == std::string::npos) {
        const std::optional<double> n = Numero(t, Formato::Motore);
        if (!n) return std::nullopt;
        return std::pair{*n, MezzaCifraSignificativa(*n)};
    }
    double somma = 0, tolleranza = 0;
    std::istringstream in(t);
    for (std::string voce; in >> voce;) {
        const size_t uguale = voce.find('=');
        const std::optional<double> n = uguale == std::string::npos ? std::nullopt : Numero(voce.substr(uguale + 1), Formato::Motore);
        if (!n) return std::nullopt;
        somma += *n;
        tolleranza += MezzaCifraSignificativa(*n);
    }
    return std::pair{somma, tolleranza};
}

bool StampatoAssente(const std::string &t) { return t.empty() || t == "---" || t == "—" || t == "-"; }

std::string Data(const std::string &t)
{
    std::smatch m;
    if (std::regex_match(t, m, std::regex(R"((\d\d)/(\d\d)/(\d{4}))"))) return m.str(3) + "-" + m.str(2) + "-" + m.str(1);
    return t;
}

// An XML export read once, its namespaces set aside so that the table's paths stay plain.
class DocumentoXml {
public:
    explicit DocumentoXml(const std::string &testo)
    {
        const std::string senza = std::regex_replace(testo, std::regex(R"( xmlns(:\w+)?="[^"]*")"), "");
        doc = xmlReadMemory(senza.data(), int(senza.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    }
    ~DocumentoXml() { xmlFreeDoc(doc); }
    DocumentoXml(const DocumentoXml &) = delete;
    DocumentoXml &operator=(const DocumentoXml &) = delete;

    // The first node's text, or an XPath number, boolean or string as the C library gives it.
    Valore Leggi(const std::string &xpath) const
    {
        Valore v;
        if (!doc) return {"", "the XML does not parse"};
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
        xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(xpath.c_str()), ctx);
        if (!r)
            v.Errore = "not an XPath expression";
        else if (r->type == XPATH_NODESET) {
            if (!r->nodesetval || r->nodesetval->nodeNr == 0)
                v.Errore = "not found";
            else {
                xmlChar *t = xmlNodeGetContent(r->nodesetval->nodeTab[0]);
                v.Testo = t ? reinterpret_cast<const char *>(t) : "";
                xmlFree(t);
            }
        } else if (r->type == XPATH_NUMBER) {
            char b[64];
            std::snprintf(b, sizeof b, "%.10g", r->floatval);
            v.Testo = b;
        } else if (r->type == XPATH_BOOLEAN)
            v.Testo = r->boolval ? "true" : "false";
        else if (r->type == XPATH_STRING)
            v.Testo = reinterpret_cast<const char *>(r->stringval);
        xmlXPathFreeObject(r);
        xmlXPathFreeContext(ctx);
        return v;
    }

private:
    xmlDocPtr doc = nullptr;
};

// The first element a path names ("//datiImpianti" of "//datiImpianti/produzioneACS/..."):
// the section an element left out for nothing belongs to.
std::string Sezione(const std::string &xpath)
{
    const size_t inizio = xpath.find_first_not_of('/');
    const size_t fine = xpath.find('/', inizio);
    return xpath.substr(0, fine);
}

// One kept project's outputs, each read once.
class Uscite {
public:
    explicit Uscite(fs::path cartella) : cartella(std::move(cartella)) {}

    bool Esiste(const std::string &nome) const { return fs::exists(cartella / nome); }

    // Whether the row applies to this project's output.
    bool Applica(const Lettura &l)
    {
        if (l.Se.empty()) return true;
        if (l.Come == Formato::Xml) return Xml(l.Uscita).Leggi(l.Se).Testo == "true";
        return std::regex_search(TestoDi(l), std::regex(l.Se));
    }

    Valore Leggi(const Lettura &l)
    {
        Valore v;
        if (l.Come == Formato::Xml) {
            const DocumentoXml &x = Xml(l.Uscita);
            v = x.Leggi(l.Dove);
            // An element left out of a section that is there: the export writes no nothing.
            if (v.Errore == "not found" && l.AssenteZero && x.Leggi("boolean(" + Sezione(l.Dove) + ")").Testo == "true") {
                v.Errore.clear();
                v.Assente = true;
            }
        } else {
            const std::string &testo = TestoDi(l);
            const std::regex re(l.Dove, std::regex::ECMAScript | std::regex::multiline);
            // The engine's figure may be the sum of several lines (one per service).
            std::string trovato;
            int volte = 0;
            for (auto it = std::sregex_iterator(testo.begin(), testo.end(), re); it != std::sregex_iterator(); ++it) {
                if (l.Uscita != std::string(kMotore) && !l.Zone && volte) break;
                trovato += (volte++ ? " " : "") + (*it).str(1);
            }
            if (!volte)
                v.Errore = "not found";
            else
                v.Testo = trovato;
        }
        if (l.Genere == Tipo::Testo || l.Genere == Tipo::Data) {
            if (l.Genere == Tipo::Data) v.Testo = Data(v.Testo);
            return v;
        }
        if (!v.Errore.empty()) return v;
        if (!v.Assente) v.Assente = StampatoAssente(v.Testo);
        if (v.Assente) return v;
        if (l.Come == Formato::Motore) {
            // A series: each month's term on its own line, joined above.
            double somma = 0, tolleranza = 0;
            std::istringstream righe(v.Testo);
            bool bene = true;
            for (std::string riga; bene && std::getline(righe, riga, ' ');) {
                if (riga.empty()) continue;
                const auto n = NumeroMotore(riga);
                bene = n.has_value();
                if (n) somma += n->first, tolleranza += n->second;
            }
            if (!bene) v.Errore = "\"" + v.Testo + "\" is not a number";
            v.Numero = somma;
            v.Tolleranza = l.Tolleranza >= 0 ? l.Tolleranza : tolleranza;
            if (bene && !l.Meno.empty()) {
                Lettura parte = l;
                parte.Dove = l.Meno;
                parte.Meno.clear();
                const Valore sottratto = Leggi(parte);
                if (!sottratto.Errore.empty()) v.Errore = "what to subtract: " + sottratto.Errore;
                v.Numero -= sottratto.Numero;
                v.Tolleranza += sottratto.Tolleranza;
            }
            return v;
        }
        // Zone by zone: each number with the digits it is printed with.
        double somma = 0, tolleranza = 0;
        std::istringstream voci(v.Testo);
        for (std::string voce; voci >> voce;) {
            const std::optional<double> n = Numero(voce, l.Come);
            if (!n) {
                v.Errore = "\"" + v.Testo + "\" is not a number";
                return v;
            }
            somma += *n;
            tolleranza += MezzaUnita(voce, l.Come == Formato::Stampa ? ',' : '.');
        }
        if (v.Testo.find_first_not_of(' ') == std::string::npos) {
            v.Errore = "\"" + v.Testo + "\" is not a number";
            return v;
        }
        v.Numero = somma;
        v.Tolleranza = l.Tolleranza >= 0 ? l.Tolleranza : tolleranza;
        if (l.Decimali >= 0) v.Tolleranza = std::min(v.Tolleranza, 0.5 * std::pow(10.0, -l.Decimali));
        return v;
    }

private:
    // What a reading of a print reads: of the engine dump, the building's own part.
    const std::string &TestoDi(const Lettura &l)
    {
        return l.Come == Formato::Motore && l.Uscita == std::string(kMotore) ? Motore() : Testo(l.Uscita);
    }
    const std::string &Testo(const std::string &nome)
    {
        std::string &testo = testi[nome];
        if (testo.empty()) testo = LeggiFile(cartella / nome);
        return testo;
    }
    // The engine dump's building: its first file, up to the next.
    const std::string &Motore()
    {
        if (!motore) {
            const std::string &tutto = Testo(kMotore);
            const size_t inizio = tutto.find("[calcolo.xml]\n");
            const size_t fine = inizio == std::string::npos ? inizio : tutto.find("\n[", inizio);
            motore = inizio == std::string::npos ? std::string() : tutto.substr(inizio, fine == std::string::npos ? fine : fine - inizio + 1);
        }
        return *motore;
    }
    const DocumentoXml &Xml(const std::string &nome)
    {
        auto &x = xml[nome];
        if (!x) x = std::make_unique<DocumentoXml>(LeggiFile(cartella / nome));
        return *x;
    }

    fs::path cartella;
    std::map<std::string, std::string> testi;
    std::optional<std::string> motore;
    std::map<std::string, std::unique_ptr<DocumentoXml>> xml;
};

struct Letto {
    const Lettura *Riga;
    Valore V;
};

std::string Descrivi(const Letto &l)
{
    std::string s = std::string("  ") + l.Riga->Uscita + " [" + l.Riga->Dove + "]: ";
    if (!l.V.Errore.empty()) return s + l.V.Errore + "\n";
    if (l.V.Assente) return s + "printed as absent (\"" + l.V.Testo + "\")\n";
    char b[96] = "";
    if (l.Riga->Genere == Tipo::Numero || l.Riga->Genere == Tipo::NonNullo)
        std::snprintf(b, sizeof b, " = %.6g ± %.3g", l.V.Numero, l.V.Tolleranza);
    return s + "\"" + l.V.Testo + "\"" + b + "\n";
}

// The kept projects: each folder of the goldens whose outputs hold a building's figures.
std::vector<fs::path> Progetti()
{
    std::vector<fs::path> r;
    for (const auto &e : fs::directory_iterator(std::string(KELVO_TEST_DATA_DIR) + "/golden"))
        if (e.is_directory()) r.push_back(e.path());
    std::sort(r.begin(), r.end());
    return r;
}

// Two readings of one number agree within the roundings they are printed with; a figure
// printed as absent agrees with nothing but nothing.
bool Concordano(const Lettura &riga, const Valore &a, const Valore &b, bool primo)
{
    if (a.Assente || b.Assente) {
        if (riga.AssenteZero) return std::fabs(a.Assente ? b.Numero : a.Numero) <= (a.Assente ? b.Tolleranza : a.Tolleranza);
        return (a.Assente || std::fabs(a.Numero) <= a.Tolleranza) && (b.Assente || std::fabs(b.Numero) <= b.Tolleranza);
    }
    if (riga.Genere == Tipo::NonNullo) return !primo || std::fabs(a.Numero) <= a.Tolleranza || b.Numero != 0;
    if (riga.Genere == Tipo::Numero)
        return std::fabs(a.Numero - b.Numero) <= a.Tolleranza + b.Tolleranza + 1e-9 * std::fabs(a.Numero);
    return a.Testo == b.Testo;
}

// Every figure of one project: its readings in the outputs it has, the quantities brought
// to the figure's unit, then each pair compared. Answers what a reviewer needs when they
// disagree, or when an output the project has lacks the figure; counts, for each output,
// the figures found in it.
std::string Confronta(const std::vector<Lettura> &letture, const fs::path &cartella, std::map<std::string, int> &letti)
{
    Uscite uscite(cartella);
    std::map<std::string, std::vector<Letto>> figure;
    std::vector<std::string> ordine;
    for (const Lettura &l : letture) {
        if (!uscite.Esiste(l.Uscita) || !uscite.Applica(l)) continue;
        Valore v = uscite.Leggi(l);
        if (v.Errore.empty() && !v.Assente) ++letti[l.Uscita];
        if (!figure.count(l.Figura)) ordine.push_back(l.Figura);
        figure[l.Figura].push_back({&l, std::move(v)});
    }
    // A quantity read per m²: divided by its figure as the first reading that has it gives it.
    for (auto &[nome, lista] : figure)
        for (Letto &l : lista) {
            if (l.Riga->Per.empty() || !l.V.Errore.empty() || l.V.Assente) continue;
            const auto base = figure.find(l.Riga->Per);
            const Letto *b = nullptr;
            if (base != figure.end())
                for (const Letto &c : base->second)
                    if (c.V.Errore.empty() && !c.V.Assente && c.V.Numero > 0 && c.Riga->Per.empty()) {
                        b = &c;
                        break;
                    }
            if (!b) {
                l.V.Errore = "no " + l.Riga->Per + " to divide by";
                continue;
            }
            l.V.Numero /= b->V.Numero;
            l.V.Tolleranza /= b->V.Numero;
        }
    std::string errori;
    for (const std::string &nome : ordine) {
        const std::vector<Letto> &lista = figure[nome];
        bool bene = true;
        for (const Letto &l : lista) bene = bene && l.V.Errore.empty();
        for (size_t i = 0; bene && i < lista.size(); ++i)
            for (size_t j = i + 1; bene && j < lista.size(); ++j)
                bene = Concordano(*lista[i].Riga, lista[i].V, lista[j].V, i == 0);
        if (bene) continue;
        errori += cartella.filename().string() + ": " + nome + " is not the same in every output:\n";
        for (const Letto &l : lista) errori += Descrivi(l);
    }
    return errori;
}

// The figures found in each output against the counts kept for the project.
std::string ConfrontaConteggi(const std::string &progetto, const std::map<std::string, int> &letti,
                              const std::map<std::string, std::map<std::string, int>> &attesi)
{
    std::string tutti;
    for (const auto &[uscita, n] : letti) tutti += "{\"" + uscita + "\", " + std::to_string(n) + "}, ";
    const auto a = attesi.find(progetto);
    if (a == attesi.end()) return progetto + ": no counts kept for the project; it reads " + tutti + "\n";
    if (a->second == letti) return "";
    return progetto + ": the figures found in its outputs are " + tutti + "not the counts kept\n";
}

TEST(CoerenzaUscite, everyFigurePrintedInMoreThanOneOutputOfAKeptProjectAgrees)
{
    // scripts/golden is writing the outputs anew: they are read once it is done.
    if (std::getenv("KELVO_GOLDEN_UPDATE")) GTEST_SKIP() << "the goldens are being rewritten";
    const std::vector<fs::path> progetti = Progetti();
    ASSERT_GE(progetti.size(), 2u);
    std::string errori, conteggi;
    for (const fs::path &p : progetti) {
        // The condominium's accounting holds no building's figures.
        if (!fs::exists(p / kApe) && !fs::exists(p / kL10)) continue;
        std::map<std::string, int> letti;
        errori += Confronta(kLetture, p, letti);
        conteggi += ConfrontaConteggi(p.filename().string(), letti, kLettiAttesi);
    }
    EXPECT_TRUE(conteggi.empty()) << conteggi;
    EXPECT_TRUE(errori.empty()) << errori;
}

// The reading itself: Italian and C numbers, the tolerance of the digits printed, and
// a figure that disagrees, or is missing from an output, is reported with every reading.
TEST(CoerenzaUscite, readsTheOutputsAsTheyArePrintedAndReportsEveryDisagreement)
{
    EXPECT_EQ(Numero("1.234,56", Formato::Stampa), 1234.56);
    EXPECT_EQ(Numero("1.659", Formato::Stampa), 1659.0);
    EXPECT_EQ(Numero("0.0997", Formato::Xml), 0.0997);
    EXPECT_FALSE(Numero("---", Formato::Stampa));
    EXPECT_DOUBLE_EQ(MezzaUnita("0,593", ','), 0.0005);
    EXPECT_DOUBLE_EQ(MezzaUnita("2960", '.'), 0.5);
    EXPECT_EQ(Data("01/03/2026"), "2026-03-01");
    const auto serie = NumeroMotore("gen=1.5 feb=2 mar=0.25");
    ASSERT_TRUE(serie);
    EXPECT_DOUBLE_EQ(serie->first, 3.75);
    EXPECT_DOUBLE_EQ(serie->second, 0.5e-5 + 0.5e-5 + 0.5e-6);
    // An engine figure of 0 is nothing, not 0 ± 0,5.
    EXPECT_EQ(NumeroMotore("0")->second, 0);
    EXPECT_DOUBLE_EQ(NumeroMotore("2960")->second, 0.005);

    const fs::path cartella = fs::temp_directory_path() / ("coerenza-" + std::to_string(::getpid()));
    fs::create_directories(cartella);
    auto scrivi = [&](const char *nome, const std::string &testo) { std::ofstream(cartella / nome) << testo; };
    scrivi(kApe, " EPgl,nren (kWh/m² anno): 137,19\nEmissioni di CO2 (kg/m² anno): 25,73\n"
                 "Superficie utile riscaldata (m²): 120,00\n Subalterni:\n EPH,nd (kWh/m² anno) 93,72\n"
                 " S - Superficie disperdente (m²) 312,00\n Gas naturale\n Ventilazione\n");
    scrivi(kStandard, "<ape2015 xmlns=\"urn:x\"><prestazioneImpianti><epglnren>137.19</epglnren>"
                      "<emissioniCO2>3087.09</emissioniCO2><zero>0</zero></prestazioneImpianti>"
                      "<datiFabbricato><ephnd>94</ephnd></datiFabbricato><datiImpianti/><subalterni><da/></subalterni></ape2015>");
    scrivi(kDettaglio, "Energia primaria non rinnovabile [kWh]\n Totale" + std::string(12 * 4, ' ') +
                           "  16.462\n QH,nd annuo   10,5\n QH,nd annuo   4,5\n");
    scrivi(kL10, "Superficie disperdente S (inverno / estate)   360,00 / — m²\n"
                 "ηC (rendimento medio stagionale del raffrescamento)   ---\n");
    scrivi(kMotore, "[calcolo.xml]\nCertificazione/Aw = 16.3836\nCertificazione/QCnd: gen=0 feb=10.5\n"
                    "Certificazione/Qelin/Qelinh: gen=10 feb=5\nCertificazione/Qelused/Qelusedh: gen=4 feb=1\n"
                    "[calcoloRef.xml]\nCertificazione/Aw = 11.47\n");
    scrivi(kCompleto, "<documento><superficieVetrataTotale>11.47</superficieVetrataTotale><QCnd>10.5</QCnd>"
                      "<ventilazione>1.2</ventilazione><QHnd>15</QHnd><Qelrete>10</Qelrete></documento>");
    const std::vector<Lettura> letture = {
        {kArea, kApe, S, R"(Superficie utile riscaldata \(m²\): (\d[\d.]*(?:,\d+)?))"},
        {"EPgl,nren", kApe, S, R"(EPgl,nren \(kWh/m² anno\): (\d[\d.]*(?:,\d+)?))"},
        {"EPgl,nren", kStandard, X, "//prestazioneImpianti/epglnren"},
        {"EPgl,nren", kDettaglio, S, R"(\n Totale +([\d.]+)\n)", 0.5, kArea},
        {"CO2", kApe, S, R"(Emissioni di CO2 \(kg/m² anno\): (\d[\d.]*(?:,\d+)?))"},
        {"CO2", kStandard, X, "//prestazioneImpianti/emissioniCO2"},
        {"EPH,nd", kStandard, X, "//datiFabbricato/ephndMancante"},
        {"Subalterno", kApe, S, R"(\n Subalterni: *(\S*))", -1, "", Tipo::Testo},
        {"Subalterno", kStandard, X, "//subalterni/da", -1, "", Tipo::Testo},
        {"Ignota", "mancante.txt", S, "(x)"},
        Solo("H'T", {"Solo dove si applica", kApe, S, "(H'T: 0,5)"}),
        {"Emessa", kStandard, X, "//prestazioneImpianti/epglnren", -1, "", Tipo::NonNullo},
        {"Emessa", kStandard, X, "//prestazioneImpianti/zero", 0, "", Tipo::NonNullo},
        // A writer that drops the decimals it owes: 94 where the print says 93,72.
        {"EPH,nd arrotondato", kApe, S, R"(EPH,nd \(kWh/m² anno\) +(\d[\d.]*(?:,\d+)?))"},
        Cifre(2, {"EPH,nd arrotondato", kStandard, X, "//datiFabbricato/ephnd"}),
        // A print that gives one figure under another's label: the volume as S.
        {"Superficie disperdente", kApe, S, R"(S - Superficie disperdente \(m²\) +(\d[\d.]*(?:,\d+)?))"},
        {"Superficie disperdente", kL10, S, R"(Superficie disperdente S \(inverno / estate\) +(\d[\d.]*(?:,\d+)?) /)"},
        // A label reworded: the reading finds nothing and says so.
        {"Etichetta cambiata", kL10, S, R"(Superficie disperdente lorda S +(\d[\d.]*(?:,\d+)?) /)"},
        {"Etichetta cambiata", kApe, S, R"(S - Superficie disperdente \(m²\) +(\d[\d.]*(?:,\d+)?))"},
        // Printed as absent, it agrees with nothing; read as 0 where the output leaves it blank.
        {"Assente", kL10, S, R"(ηC \(rendimento medio stagionale del raffrescamento\) +(\S+))"},
        {"Assente", kStandard, X, "//prestazioneImpianti/zero"},
        {"Vuota", kApe, S, R"(\n Gas naturale(?: +X +(\d+) +Nm³)?\n)", -1, "", Tipo::Numero, true},
        {"Vuota", kStandard, X, "//prestazioneImpianti/gasNaturale/consumoAnnuo", -1, "", Tipo::Numero, true},
        {"Vuota ma stampata", kApe, S, R"(\n Ventilazione(?: +([\d,]+))?\n)", -1, "", Tipo::Numero, true},
        {"Vuota ma stampata", kCompleto, X, "//ventilazione", -1, "", Tipo::Numero, true},
        // A figure printed in one output only meets the engine's own: of the building, not of
        // its reference; a monthly series read as its year.
        {"Finestre", kCompleto, X, "//superficieVetrataTotale"},
        {"Finestre", kMotore, M, ENGINE("Aw")},
        {"QCnd", kCompleto, X, "//QCnd"},
        {"QCnd", kMotore, M, SERIE("QCnd")},
        // A building of two zones, which the detail prints one by one.
        PerZona({"Zone", kDettaglio, S, R"(QH,nd annuo +(\d[\d.]*(?:,\d+)?))"}),
        {"Zone", kCompleto, X, "//QHnd"},
        // The grid's share: what the generator draws less what the production covered.
        Meno(R"(\nCertificazione/Qelused/Qelused\w: ([^\n]*))", {"Rete", kMotore, M, R"(\nCertificazione/Qelin/Qelin\w: ([^\n]*))"}),
        {"Rete", kCompleto, X, "//Qelrete"},
    };
    std::map<std::string, int> letti;
    const std::string errori = Confronta(letture, cartella, letti);
    fs::remove_all(cartella);
    // 16.462 kWh over 120 m² is 137,18 kWh/m², within the rounding of both prints.
    EXPECT_EQ(errori.find("EPgl,nren"), std::string::npos) << errori;
    EXPECT_NE(errori.find("CO2 is not the same"), std::string::npos) << errori;
    EXPECT_NE(errori.find("\"3087.09\""), std::string::npos) << errori;
    // A number missing from an output is named, never passed over; a text left blank
    // everywhere agrees, an output the project lacks is not read, nor a row that does not apply.
    EXPECT_NE(errori.find("//datiFabbricato/ephndMancante]: not found"), std::string::npos) << errori;
    EXPECT_NE(errori.find("Etichetta cambiata is not the same"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Subalterno"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Ignota"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Solo dove si applica"), std::string::npos) << errori;
    // An export left at 0 where its engine figure is not.
    EXPECT_NE(errori.find("Emessa is not the same"), std::string::npos) << errori;
    EXPECT_NE(errori.find("EPH,nd arrotondato is not the same"), std::string::npos) << errori;
    EXPECT_NE(errori.find("Superficie disperdente is not the same"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Assente is not"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Vuota is not"), std::string::npos) << errori;
    EXPECT_NE(errori.find("Vuota ma stampata is not the same"), std::string::npos) << errori;
    EXPECT_NE(errori.find("Finestre is not the same"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("QCnd is not"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Zone is not"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Rete is not"), std::string::npos) << errori;
    // The figures found in each output; a figure printed as absent, or a label no longer
    // found, is one less, and the kept counts say so.
    const std::map<std::string, int> attesi = {{kApe, 7}, {kStandard, 7}, {kDettaglio, 2}, {kL10, 1}, {kMotore, 3}, {kCompleto, 5}};
    EXPECT_EQ(letti, attesi);
    EXPECT_EQ(ConfrontaConteggi("prova", letti, {{"prova", attesi}}), "");
    std::map<std::string, int> uno_di_meno = attesi;
    --uno_di_meno[kL10];
    EXPECT_NE(ConfrontaConteggi("prova", uno_di_meno, {{"prova", attesi}}), "");
    EXPECT_NE(ConfrontaConteggi("nuovo", letti, {{"prova", attesi}}).find("no counts kept"), std::string::npos);
}

} // namespace
