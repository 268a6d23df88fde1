// Every figure a kept project prints in more than one output agrees in all of
// them, within the rounding each output prints it with. The outputs are read
// as they are kept under tests/data/golden/<project> (the golden tests hold
// each equal to what the program makes today), so every kept project is read,
// the ones added later too. The table below names the rows: a new output, or
// a figure found in one more place, is one more row.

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
    Motore,  // the engine's results as the golden dump lists them: C numbers, read by a regular expression
};
// NonNullo: a number that cannot be 0 while the figure of the first reading is not.
enum class Tipo { Numero, Testo, Data, NonNullo };

struct Lettura {
    const char *Figura;
    const char *Uscita;  // the output's file in the project's golden folder
    Formato Come;
    const char *Dove;
    // Absolute, in the figure's unit; below 0: half a unit of the last digit printed.
    double Tolleranza = -1;
    // The figure this reading is divided by (a yearly quantity in kWh read as kWh/m² a year).
    const char *Per = nullptr;
    Tipo Genere = Tipo::Numero;
    // The output prints no row for the figure when it is nothing: absent reads as 0.
    bool AssenteZero = false;
    // The output prints the figure only where its check applies (the Legge 10's
    // checks of new buildings and major renovations): absent, it is not read.
    bool Facoltativa = false;
};

constexpr Formato S = Formato::Stampa, X = Formato::Xml, M = Formato::Motore;
constexpr const char *kApe = "ape_2015.txt", *kTarga = "targa_energetica.txt", *kL10 = "legge10_2015.txt",
                     *kDettaglio = "dettaglio_calcoli.txt", *kStandard = "ape2015-standard.xml",
                     *kCompleto = "ape2015-completo-piemonte.xml", *kMotore = "motore.txt",
                     *kEstivo = "estivo-interscambio.txt";
constexpr const char *kArea = "Superficie utile riscaldata (m²)";

// The complete XML's building, and the sum of one of its figures over the twelve months.
#define REALE "//datiCalcolo/risultatiCalcolo/edificioReale"
#define MESI(servizio, campo) "sum(" REALE "/fabbisogni/valoriMensili/mese/" servizio "/" campo ")"
// The engine dump's building (its first file, calcolo.xml).
#define ENGINE(campo) R"(^\[calcolo\.xml\][^[]*?\nCertificazione/)" campo R"( = ([-0-9.e+]+))"

const std::vector<Lettura> kLetture = {
    // The building's size.
    {kArea, kApe, S, R"(Superficie utile riscaldata \(m²\): (\d[\d.]*(?:,\d+)?))"},
    {kArea, kStandard, X, "//datiIdentificativi/superficieUtileRiscaldata"},
    {kArea, kCompleto, X, "//ape2015/datiGenerali/datiIdentificativi/superficieUtileRiscaldata"},
    {kArea, kMotore, M, ENGINE("SuperficieUtile")},
    {"Volume lordo riscaldato (m³)", kApe, S, R"(Volume lordo riscaldato \(m³\): (\d[\d.]*(?:,\d+)?))"},
    {"Volume lordo riscaldato (m³)", kStandard, X, "//datiFabbricato/volumeRiscaldato"},
    {"Volume lordo riscaldato (m³)", kMotore, M, ENGINE("VolumeLordo")},
    {"Superficie disperdente (m²)", kApe, S, R"(S - Superficie disperdente \(m²\) +(\d[\d.]*(?:,\d+)?))"},
    {"Superficie disperdente (m²)", kStandard, X, "//datiFabbricato/superficieDisperdente"},
    {"Superficie disperdente (m²)", kMotore, M, ENGINE("SuperficieDisperdente")},
    {"S/V (1/m)", kApe, S, R"(Rapporto S/V +(\d[\d.]*(?:,\d+)?))"},
    {"S/V (1/m)", kStandard, X, "//datiFabbricato/rapportoSV"},
    {"S/V (1/m)", kCompleto, X, REALE "/risultatiGenerali/rapportoSV"},
    {"Numero di unità immobiliari", kApe, S, R"(Numero di appartamenti: (\d+))", 0},
    {"Numero di unità immobiliari", kStandard, X, "//datiGenerali/numeroUnitaImmobiliari", 0},
    {"Numero di unità immobiliari", kL10, S, R"(Numero delle unità abitative +(\d+))", 0},

    // The class and the global indices.
    {"Classe energetica", kApe, S, R"(Classe energetica: (A[1-4]|[B-G])\b)", -1, nullptr, Tipo::Testo},
    {"Classe energetica", kTarga, S, R"(Classe energetica: (A[1-4]|[B-G])\b)", -1, nullptr, Tipo::Testo},
    {"Classe energetica", kStandard, X, "//prestazioneEnergeticaGlobale/classificazione/classeEnergetica", -1, nullptr,
     Tipo::Testo},
    {"Classe energetica", kCompleto, X, REALE "/indiciPrestazione/classe", -1, nullptr, Tipo::Testo},
    {"EPgl,nren (kWh/m² anno)", kApe, S, R"(EPgl,nren \(kWh/m² anno\): (\d[\d.]*(?:,\d+)?))"},
    {"EPgl,nren (kWh/m² anno)", kTarga, S, R"(EPgl,nren: (\d[\d.]*(?:,\d+)?) kWh/m² anno)"},
    {"EPgl,nren (kWh/m² anno)", kStandard, X, "//prestazioneEnergeticaGlobale/classificazione/epglnren"},
    {"EPgl,nren (kWh/m² anno)", kStandard, X, "//prestazioneImpianti/epglnren"},
    {"EPgl,nren (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EPnr/EPgl"},
    {"EPgl,nren (kWh/m² anno)", kCompleto, X, "//ape2015/prestazioneImpianti/epglnren"},
    {"EPgl,nren (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria non rinnovabile \[kWh\][\s\S]*?\n Totale(?: +[\d.]+){12} +([\d.]+)\n)", 0.5, kArea},
    {"EPgl,ren (kWh/m² anno)", kApe, S, R"(EPgl,ren \(kWh/m² anno\): (\d[\d.]*(?:,\d+)?))"},
    {"EPgl,ren (kWh/m² anno)", kStandard, X, "//prestazioneImpianti/epglren"},
    {"EPgl,ren (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EPr/EPgl"},
    {"EPgl,ren (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria rinnovabile \[kWh\][\s\S]*?\n Totale(?: +[\d.]+){12} +([\d.]+)\n)", 0.5, kArea},
    {"EPgl,tot (kWh/m² anno)", kL10, S, R"(EPgl,tot \(prestazione energetica globale\) +(\d[\d.]*(?:,\d+)?) kWh/m²)", -1, nullptr,
     Tipo::Numero, false, true},
    {"EPgl,tot (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EP/EPgl"},
    {"EPgl,tot (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria totale \[kWh\][\s\S]*?\n Totale(?: +[\d.]+){12} +([\d.]+)\n)", 0.5, kArea},
    {"EPgl,tot (kWh/m² anno)", kL10, S, R"(Energia primaria totale Qgl,tot +([\d.]+) kWh)", 0.5, kArea, Tipo::Numero, false, true},
    // Two reference buildings: the classification's, of the standard plants,
    // gives the class scale; the minimum requirements', of the building's own
    // kind of plant, gives the limits and what similar buildings would be if new.
    {"EPgl,nren dell'edificio di riferimento per la classificazione (kWh/m² anno)", kStandard, X, "//datiExtra/epglnrRif"},
    {"EPgl,nren dell'edificio di riferimento per la classificazione (kWh/m² anno)", kCompleto, X,
     "//edificioRiferimentoCL/EP/EPnr/EPgl"},
    {"EPgl,nren dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kStandard, X,
     "//riferimenti/classificazioneNuovi/epglnren"},
    {"EPgl,nren dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kCompleto, X,
     "//edificioRiferimentoRM/EP/EPnr/EPgl"},
    {"EPgl,tot dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kL10, S,
     R"(EPgl,tot \(prestazione energetica globale\) +[\d.,]+ kWh/m² +(\d[\d.]*(?:,\d+)?) kWh/m²)", -1, nullptr,
     Tipo::Numero, false, true},
    {"EPgl,tot dell'edificio di riferimento per i requisiti minimi (kWh/m² anno)", kCompleto, X,
     "//edificioRiferimentoRM/EP/EP/EPgl"},

    // The building's needs and its envelope.
    {"EPH,nd (kWh/m² anno)", kApe, S, R"(EPH,nd \(kWh/m² anno\) +(\d[\d.]*(?:,\d+)?))"},
    {"EPH,nd (kWh/m² anno)", kStandard, X, "//datiFabbricato/ephnd"},
    {"EPH,nd (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EPhnd"},
    {"EPH,nd (kWh/m² anno)", kCompleto, X, MESI("riscaldamento/involucro", "QHnd"), 0.06, kArea},
    {"EPH,nd (kWh/m² anno)", kL10, S, R"(EPH,nd \(fabbisogno per il riscaldamento\) +(\d[\d.]*(?:,\d+)?) kWh/m²)", -1, nullptr,
     Tipo::Numero, false, true},
    {"EPH,nd limite (kWh/m² anno)", kStandard, X, "//datiExtra/ephndLim"},
    {"EPH,nd limite (kWh/m² anno)", kL10, S, R"(EPH,nd \(fabbisogno per il riscaldamento\) +[\d.,]+ kWh/m² +(\d[\d.]*(?:,\d+)?) kWh/m²)", -1, nullptr,
     Tipo::Numero, false, true},
    {"EPH,nd limite (kWh/m² anno)", kCompleto, X, "//edificioRiferimentoCL/EPhnd"},
    {"EPC,nd (kWh/m² anno)", kApe, S, R"(EPC,nd \(kWh/m² anno\): (\d[\d.]*(?:,\d+)?))"},
    {"EPC,nd (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EPcnd"},
    {"EPC,nd (kWh/m² anno)", kCompleto, X, MESI("raffrescamento/involucro", "QCnd"), 0.06, kArea},
    {"EPC,nd (kWh/m² anno)", kL10, S, R"(EPC,nd \(fabbisogno per il raffrescamento\) +(\d[\d.]*(?:,\d+)?) kWh/m²)", -1, nullptr,
     Tipo::Numero, false, true},
    {"EPC,nd (kWh/m² anno)", kDettaglio, S, R"(QC,nd annuo +(\d[\d.]*(?:,\d+)?))", -1, kArea},
    // H'T is a figure of the checks, which the saved engine file does not hold.
    {"H'T (W/m²K)", kL10, S, R"(H'T: (\d[\d.]*(?:,\d+)?) \(limite)", -1, nullptr,
     Tipo::Numero, false, true},
    {"H'T (W/m²K)", kCompleto, X, REALE "/indiciPrestazione/HT"},
    {"Asol,est/Asup,utile", kApe, S, R"(Asol,est/Asup utile +(\d[\d.]*(?:,\d+)?))"},
    {"Asol,est/Asup,utile", kStandard, X, "//datiFabbricato/rapportoAsolAsupUtile"},
    {"Asol,est/Asup,utile", kL10, S, R"(Asol,est/Asup,utile: (\d[\d.]*(?:,\d+)?))", -1, nullptr,
     Tipo::Numero, false, true},
    {"Asol,est/Asup,utile", kCompleto, X, REALE "/indiciPrestazione/Asol", 0.005, kArea},
    {"Asol,est/Asup,utile", kMotore, M, ENGINE("fAsolest")},
    {"YIE (W/m²K)", kApe, S, R"(YIE \(W/m²K\) +(\d[\d.]*(?:,\d+)?))"},
    {"YIE (W/m²K)", kStandard, X, "//datiFabbricato/yie"},
    {"YIE (W/m²K)", kMotore, M, ENGINE("YIE")},

    // The services.
    {"EPH,nren (kWh/m² anno)", kApe, S, R"(EPnren per servizio \(kWh/m² anno\):[^\n]*riscaldamento (\d[\d.]*(?:,\d+)?))"},
    {"EPH,nren (kWh/m² anno)", kApe, S, R"(\n Climatizzazione invernale +[\d,]+ +[\d.,]+ +(\d[\d.]*(?:,\d+)?)\n)"},
    {"EPH,nren (kWh/m² anno)", kStandard, X, "//datiImpianti/climatizzazioneInvernale/prestazione/epnren"},
    {"EPH,nren (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EPnr/EPh"},
    {"EPH,nren (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria non rinnovabile \[kWh\]\n[^\n]*\n H(?: +[\d.]+){12} +([\d.]+)\n)", 0.5, kArea},
    {"EPW,nren (kWh/m² anno)", kDettaglio, S,
     R"(Energia primaria non rinnovabile \[kWh\]\n[^\n]*\n H[^\n]*\n C[^\n]*\n W(?: +[\d.]+){12} +([\d.]+)\n)", 0.5,
     kArea},
    {"EPW,nren (kWh/m² anno)", kApe, S, R"(EPnren per servizio \(kWh/m² anno\):[^\n]*acqua calda sanitaria (\d[\d.]*(?:,\d+)?))"},
    {"EPW,nren (kWh/m² anno)", kApe, S, R"(\n Acqua calda sanitaria +[\d,]+ +[\d.,]+ +(\d[\d.]*(?:,\d+)?)\n)"},
    {"EPW,nren (kWh/m² anno)", kStandard, X, "//datiImpianti/produzioneACS/prestazione/epnren"},
    {"EPW,nren (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EPnr/EPw"},
    {"EPH,ren (kWh/m² anno)", kApe, S, R"(\n Climatizzazione invernale +[\d,]+ +(\d[\d.]*(?:,\d+)?) +[\d.,]+\n)"},
    {"EPH,ren (kWh/m² anno)", kStandard, X, "//datiImpianti/climatizzazioneInvernale/prestazione/epren"},
    {"EPH,ren (kWh/m² anno)", kCompleto, X, REALE "/indiciPrestazione/EP/EPr/EPh"},
    {"ηH", kApe, S, R"(\n Climatizzazione invernale +([\d,]+) +[\d.,]+ +[\d.,]+\n)"},
    {"ηH", kStandard, X, "//datiImpianti/climatizzazioneInvernale/efficienza"},
    {"ηH", kCompleto, X, REALE "/indiciPrestazione/ETAh"},
    {"ηH", kL10, S, R"(ηH \(rendimento medio stagionale del riscaldamento\) +([\d,]+))", -1, nullptr,
     Tipo::Numero, false, true},
    {"ηW", kApe, S, R"(\n Acqua calda sanitaria +([\d,]+) +[\d.,]+ +[\d.,]+\n)"},
    {"ηW", kStandard, X, "//datiImpianti/produzioneACS/efficienza"},
    {"ηW", kCompleto, X, REALE "/indiciPrestazione/ETAw"},
    {"ηW", kL10, S, R"(ηW \(rendimento medio stagionale dell'acqua calda\) +([\d,]+))", -1, nullptr,
     Tipo::Numero, false, true},

    // The carriers, the electricity and the emissions.
    // A fuel the building does not burn has no row: absent, it reads as 0.
    {"Gas naturale (Nm³ anno)", kApe, S, R"(\n Gas naturale +X +(\d[\d.]*(?:,\d+)?) +Nm³)", -1, nullptr, Tipo::Numero, true},
    {"Gas naturale (Nm³ anno)", kStandard, X, "//prestazioneImpianti/gasNaturale/consumoAnnuo", -1, nullptr, Tipo::Numero,
     true},
    {"Gas naturale (Nm³ anno)", kCompleto, X, "//ape2015/prestazioneImpianti/gasNaturale/consumoAnnuo", -1, nullptr,
     Tipo::Numero, true},
    {"Energia esportata (kWh anno)", kApe, S, R"(Energia esportata \(kWh/anno\): (\d[\d.]*(?:,\d+)?))"},
    {"Energia esportata (kWh anno)", kStandard, X, "//datiEnergetici/energiaEsportata"},
    {"Energia esportata (kWh anno)", kCompleto, X, REALE "/energiaElettrica/Qelexp"},
    {"Energia esportata (kWh anno)", kL10, S, R"(di cui esportata Qexp +([\d.]+) kWh)"},
    {"Energia elettrica prodotta in situ (kWh anno)", kL10, S, R"(Energia elettrica prodotta in situ[^\n]*? +([\d.]+) kWh)"},
    {"Energia elettrica prodotta in situ (kWh anno)", kDettaglio, S,
     R"(\n Energia elettrica prodotta(?: +[\d.]+){12} +([\d.]+)\n)", -1, nullptr, Tipo::Numero, true},
    {"Energia elettrica prodotta in situ (kWh anno)", kApe, S,
     R"(produzione da fonti\s+rinnovabili \(elettrica / termica, kWh\): (\d[\d.]*(?:,\d+)?) /)"},
    {"Emissioni di CO2 (kg/m² anno)", kApe, S, R"(Emissioni di CO2 \(kg/m² anno\): (\d[\d.]*(?:,\d+)?))"},
    {"Emissioni di CO2 (kg/m² anno)", kStandard, X, "//prestazioneImpianti/emissioniCO2"},
    {"Emissioni di CO2 (kg/m² anno)", kCompleto, X, "sum(" REALE "/emissioniCO2/*)", 0.02},
    // A reference building that takes in energy emits CO2.
    {"CO2 dell'edificio di riferimento per la classificazione", kCompleto, X, "//edificioRiferimentoCL/EP/EP/EPgl", -1,
     nullptr, Tipo::NonNullo},
    {"CO2 dell'edificio di riferimento per la classificazione", kCompleto, X,
     "sum(//edificioRiferimentoCL/emissioniCO2/*)", 0, nullptr, Tipo::NonNullo},
    {"CO2 dell'edificio di riferimento per i requisiti minimi", kCompleto, X, "//edificioRiferimentoRM/EP/EP/EPgl", -1,
     nullptr, Tipo::NonNullo},
    {"CO2 dell'edificio di riferimento per i requisiti minimi", kCompleto, X,
     "sum(//edificioRiferimentoRM/emissioniCO2/*)", 0, nullptr, Tipo::NonNullo},

    // The project: its storeys, its permit, its parcel, the certifier's declaration.
    {"Piani dell'edificio", kCompleto, X, "//datiCalcolo/datiGenerali/nPianiComplessivi", 0},
    {"Piani dell'edificio", kEstivo, M, R"(\nIALLOGGIO\n +2 [^\n]*\n +3 (\d+)\n)", 0},
    {"Data del titolo abilitativo", kCompleto, X, "//datiCalcolo/datiGenerali/dataTitoloAbilitativo", -1, nullptr,
     Tipo::Data},
    {"Data del titolo abilitativo", kL10, S,
     R"(Titolo abilitativo \(codice\), numero e data(?:[^\n]* del)?\s+(\d\d/\d\d/\d{4}))", -1, nullptr, Tipo::Data},
    {"Foglio", kApe, S, R"(Foglio: (\S+))", -1, nullptr, Tipo::Testo},
    {"Foglio", kStandard, X, "//datiCatastali/foglio", -1, nullptr, Tipo::Testo},
    {"Foglio", kCompleto, X, "//ape2015//datiCatastali/foglio", -1, nullptr, Tipo::Testo},
    {"Particella", kApe, S, R"(Particella: (\S+))", -1, nullptr, Tipo::Testo},
    {"Particella", kStandard, X, "//datiCatastali/particella", -1, nullptr, Tipo::Testo},
    {"Subalterno", kApe, S, R"(\n Subalterni: *(\S+))", -1, nullptr, Tipo::Testo},
    {"Subalterno", kApe, S, R"(Foglio \S+, Par \S+, Sub (\S+)\n)", -1, nullptr, Tipo::Testo},
    {"Dichiarazione di indipendenza (caso)", kApe, S, R"(ai sensi del\s+comma ([a-d])\))", -1, nullptr, Tipo::Testo},
    {"Dichiarazione di indipendenza (caso)", kStandard, X, "translate(//dichiarazioneIndipendenza, '0123', 'abcd')", -1,
     nullptr, Tipo::Testo},
};

std::string LeggiFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one reading found: the text as printed, or why nothing.
struct Valore {
    std::string Testo, Errore;
    double Numero = 0, Tolleranza = 0;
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

    // The first node's text, or an XPath number as the C library writes it (with its own tolerance).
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
        } else if (r->type == XPATH_STRING)
            v.Testo = reinterpret_cast<const char *>(r->stringval);
        xmlXPathFreeObject(r);
        xmlXPathFreeContext(ctx);
        return v;
    }

private:
    xmlDocPtr doc = nullptr;
};

// One kept project's outputs, each read once.
class Uscite {
public:
    explicit Uscite(fs::path cartella) : cartella(std::move(cartella)) {}

    bool Esiste(const std::string &nome) const { return fs::exists(cartella / nome); }

    Valore Leggi(const Lettura &l)
    {
        Valore v;
        if (l.Come == Formato::Xml) {
            auto &x = xml[l.Uscita];
            if (!x) x = std::make_unique<DocumentoXml>(LeggiFile(cartella / l.Uscita));
            v = x->Leggi(l.Dove);
        } else {
            std::string &testo = testi[l.Uscita];
            if (testo.empty()) testo = LeggiFile(cartella / l.Uscita);
            std::smatch m;
            if (!std::regex_search(testo, m, std::regex(l.Dove, std::regex::ECMAScript | std::regex::multiline)))
                v.Errore = "not found";
            else
                v.Testo = m.str(1);
        }
        if (l.Genere == Tipo::Testo || l.Genere == Tipo::Data) {
            // A text left out reads as printed blank: it must be blank wherever it is printed.
            if (v.Errore == "not found") v.Errore.clear();
            if (l.Genere == Tipo::Data) v.Testo = Data(v.Testo);
            return v;
        }
        if (v.Errore == "not found" && l.AssenteZero) {
            v.Errore.clear();
            v.Testo = "0";
        }
        if (!v.Errore.empty()) return v;
        const std::optional<double> n = Numero(v.Testo, l.Come);
        if (!n) {
            v.Errore = "\"" + v.Testo + "\" is not a number";
            return v;
        }
        v.Numero = *n;
        v.Tolleranza = l.Tolleranza >= 0 ? l.Tolleranza : MezzaUnita(v.Testo, l.Come == Formato::Stampa ? ',' : '.');
        return v;
    }

private:
    fs::path cartella;
    std::map<std::string, std::string> testi;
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
    char b[96] = "";
    if (l.Riga->Genere == Tipo::Numero || l.Riga->Genere == Tipo::NonNullo) std::snprintf(b, sizeof b, " = %.6g ± %.3g", l.V.Numero, l.V.Tolleranza);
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

// Every figure of one project: its readings in the outputs it has, the
// quantities brought to the figure's unit, then each pair compared. Answers
// what a reviewer needs when they disagree, or when an output the project
// has lacks the figure; counts the comparisons made.
std::string Confronta(const std::vector<Lettura> &letture, const fs::path &cartella, int &confronti)
{
    Uscite uscite(cartella);
    std::map<std::string, std::vector<Letto>> figure;
    std::vector<std::string> ordine;
    for (const Lettura &l : letture) {
        if (!uscite.Esiste(l.Uscita)) continue;
        Valore v = uscite.Leggi(l);
        if (l.Facoltativa && v.Errore == "not found") continue;
        if (!figure.count(l.Figura)) ordine.push_back(l.Figura);
        figure[l.Figura].push_back({&l, std::move(v)});
    }
    // A quantity read per m²: divided by its figure as the first reading that has it gives it.
    for (auto &[nome, letti] : figure)
        for (Letto &l : letti) {
            if (!l.Riga->Per || !l.V.Errore.empty()) continue;
            const auto base = figure.find(l.Riga->Per);
            const Letto *b = nullptr;
            if (base != figure.end())
                for (const Letto &c : base->second)
                    if (c.V.Errore.empty() && c.V.Numero > 0 && !c.Riga->Per) {
                        b = &c;
                        break;
                    }
            if (!b) {
                l.V.Errore = std::string("no ") + l.Riga->Per + " to divide by";
                continue;
            }
            l.V.Numero /= b->V.Numero;
            l.V.Tolleranza /= b->V.Numero;
        }
    std::string errori;
    for (const std::string &nome : ordine) {
        const std::vector<Letto> &letti = figure[nome];
        bool bene = true;
        for (const Letto &l : letti) bene = bene && l.V.Errore.empty();
        for (size_t i = 0; bene && i < letti.size(); ++i)
            for (size_t j = i + 1; bene && j < letti.size(); ++j) {
                const Valore &a = letti[i].V, &b = letti[j].V;
                ++confronti;
                if (letti[i].Riga->Genere == Tipo::NonNullo)
                    bene = i > 0 || std::fabs(a.Numero) <= a.Tolleranza || b.Numero != 0;
                else if (letti[i].Riga->Genere == Tipo::Numero)
                    bene = std::fabs(a.Numero - b.Numero) <= a.Tolleranza + b.Tolleranza + 1e-9 * std::fabs(a.Numero);
                else
                    bene = a.Testo == b.Testo;
            }
        if (bene) continue;
        errori += cartella.filename().string() + ": " + nome + " is not the same in every output:\n";
        for (const Letto &l : letti) errori += Descrivi(l);
    }
    return errori;
}

TEST(CoerenzaUscite, everyFigurePrintedInMoreThanOneOutputOfAKeptProjectAgrees)
{
    // scripts/golden is writing the outputs anew: they are read once it is done.
    if (std::getenv("KELVO_GOLDEN_UPDATE")) GTEST_SKIP() << "the goldens are being rewritten";
    const std::vector<fs::path> progetti = Progetti();
    ASSERT_GE(progetti.size(), 2u);
    std::string errori;
    for (const fs::path &p : progetti) {
        int confronti = 0;
        errori += Confronta(kLetture, p, confronti);
        // A building's outputs that share no figure would hold nothing: their rows no longer read them.
        // A project kept with its national files shares many more figures than one printed only.
        if (fs::exists(p / kApe) || fs::exists(p / kL10)) {
            const int minimo = fs::exists(p / kStandard) ? 40 : 10;
            EXPECT_GE(confronti, minimo) << p.filename().string() << ": only " << confronti << " comparisons";
        }
    }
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

    const fs::path cartella = fs::temp_directory_path() / ("coerenza-" + std::to_string(::getpid()));
    fs::create_directories(cartella);
    auto scrivi = [&](const char *nome, const std::string &testo) { std::ofstream(cartella / nome) << testo; };
    scrivi(kApe, " EPgl,nren (kWh/m² anno): 137,19\nEmissioni di CO2 (kg/m² anno): 25,73\n"
                 "Superficie utile riscaldata (m²): 120,00\n Subalterni:\n");
    scrivi(kStandard, "<ape2015 xmlns=\"urn:x\"><prestazioneImpianti><epglnren>137.19</epglnren>"
                      "<emissioniCO2>3087.09</emissioniCO2><zero>0</zero></prestazioneImpianti></ape2015>");
    scrivi(kDettaglio, "Energia primaria non rinnovabile [kWh]\n Totale" + std::string(12 * 4, ' ') +
                           "  16.462\n");
    const std::vector<Lettura> letture = {
        {kArea, kApe, S, R"(Superficie utile riscaldata \(m²\): (\d[\d.]*(?:,\d+)?))"},
        {"EPgl,nren", kApe, S, R"(EPgl,nren \(kWh/m² anno\): (\d[\d.]*(?:,\d+)?))"},
        {"EPgl,nren", kStandard, X, "//prestazioneImpianti/epglnren"},
        {"EPgl,nren", kDettaglio, S, R"(\n Totale +([\d.]+)\n)", 0.5, kArea},
        {"CO2", kApe, S, R"(Emissioni di CO2 \(kg/m² anno\): (\d[\d.]*(?:,\d+)?))"},
        {"CO2", kStandard, X, "//prestazioneImpianti/emissioniCO2"},
        {"EPH,nd", kStandard, X, "//datiFabbricato/ephnd"},
        {"Subalterno", kApe, S, R"(\n Subalterni: *(\S+))", -1, nullptr, Tipo::Testo},
        {"Subalterno", kStandard, X, "//subalterni/da", -1, nullptr, Tipo::Testo},
        {"Ignota", "mancante.txt", S, "(x)"},
        {"Solo dove si applica", kApe, S, "(H'T: 0,5)", -1, nullptr, Tipo::Numero, false, true},
        {"Emessa", kStandard, X, "//prestazioneImpianti/epglnren", -1, nullptr, Tipo::NonNullo},
        {"Emessa", kStandard, X, "//prestazioneImpianti/zero", 0, nullptr, Tipo::NonNullo},
    };
    int confronti = 0;
    const std::string errori = Confronta(letture, cartella, confronti);
    fs::remove_all(cartella);
    // 16.462 kWh over 120 m² is 137,18 kWh/m², within the rounding of both prints.
    EXPECT_EQ(errori.find("EPgl,nren"), std::string::npos) << errori;
    EXPECT_NE(errori.find("CO2 is not the same"), std::string::npos) << errori;
    EXPECT_NE(errori.find("\"3087.09\""), std::string::npos) << errori;
    // A number missing from an output is named, never passed over; a text left blank
    // everywhere agrees, an output the project lacks is not read.
    EXPECT_NE(errori.find("//datiFabbricato/ephnd]: not found"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Subalterno"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Ignota"), std::string::npos) << errori;
    EXPECT_EQ(errori.find("Solo dove si applica"), std::string::npos) << errori;
    // An export left at 0 where its engine figure is not.
    EXPECT_NE(errori.find("Emessa is not the same"), std::string::npos) << errori;
    EXPECT_EQ(confronti, 6);
}

} // namespace
