#pragma once
// The small tables of the heat-pump and cogeneration pages, kept in text
// fields of the generator row as XML (the forms the engine loader reads),
// and the grid commands with their refusals. A refusal is an EWarning with
// the message the user reads; the table is then unchanged.

#include "lib/db/DataSet.h"
#include "lib/xml/XMLDocument.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::editor::generatori {

using TCella = std::optional<double>;

// The numbers of the tables as the page writes them: '.' as separator, an
// empty cell as an empty element.
void ScriviCella(const IXMLNodePtr &Nodo, const TCella &Valore);
TCella LeggiCella(const IXMLNodePtr &Nodo);
// The child elements in document order (comments and text left out).
std::vector<IXMLNodePtr> ElementiFigli(const IXMLNodePtr &Nodo);

// --- heat pump: capacity and COP (or GUE) by source and sink temperature
// (field pdcDati)
class TPrestazioniPDC {
public:
    static constexpr int kMaxTemperature = 8;

    std::vector<double> Tc;              // hot-sink temperatures, columns in ascending order
    std::vector<double> Tf;              // cold-source temperatures, rows in entry order
    std::vector<std::vector<TCella>> P;  // [row][column], kW
    std::vector<std::vector<TCella>> COP;

    // Each returns the index of the new or moved column or row.
    int NuovaTc(double t);
    int ModificaTc(int Colonna, double t);
    // The caller has asked for the confirmation.
    void EliminaTc(int Colonna);
    int NuovaTf(double t);
    void ModificaTf(int Riga, double t);
    void EliminaTf(int Riga);

    void Scrivi(TXMLDocument &Doc) const;
    static TPrestazioniPDC Leggi(const IXMLNodePtr &Radice);

private:
    void RichiediTcUnica(double t, int Esclusa) const;
    void RichiediTfUnica(double t) const;
};

// --- heat pump: part-load data of UNI EN 14825 (field pdcDatiPLR)
struct TColonnaPLR {
    double tf = 0;
    TCella PLR, DC, COP, COP1;
};
class TDatiPLR {
public:
    static constexpr int kMaxTemperature = 8;
    std::vector<TColonnaPLR> Colonne; // ascending tf
    TCella Tprog;

    int Nuova(double tf);
    int Modifica(int Colonna, double tf);
    void Elimina(int Colonna);

    void Scrivi(TXMLDocument &Doc) const;
    static TDatiPLR Leggi(const IXMLNodePtr &Radice);
};

// --- heat pump: correction by load ratio of engine-driven machines
// (field pdcFattoreCorrettivoEndo); the last column is the full-load one.
struct TColonnaCarico {
    double CR = 0;
    TCella Cd, P;
};
class TFattoriCaricoEndo {
public:
    static constexpr int kMaxColonne = 11;
    std::vector<TColonnaCarico> Colonne;

    int Nuova(double CR);
    int Modifica(int Colonna, double CR);
    void Elimina(int Colonna);

    void Scrivi(TXMLDocument &Doc) const;
    static TFattoriCaricoEndo Leggi(const IXMLNodePtr &Radice);
};

// --- heat pump: GUE correction of absorption machines at the ratios 0.1 ..
// 1.0 (field pdcFattoreCorrettivoGUE); items by position.
using TFattoriGUE = std::array<TCella, 10>;
TFattoriGUE FattoriGUEDefault(bool Modulante);
void ScriviFattoriGUE(TXMLDocument &Doc, const TFattoriGUE &Fattori);
TFattoriGUE LeggiFattoriGUE(const IXMLNodePtr &Radice);
// Switching the operation replaces the table with the defaults of the new
// operation: the user is asked first when the table holds values of its own
// (neither empty nor one of the two default sets).
bool FattoriGUEPersonalizzati(const TFattoriGUE &Fattori);

// --- cogeneration: performance curve by electric load factor
// (field cgCurvaPrestazionale); row 0 is the full-load row.
struct TRigaCurva {
    TCella FCel, Pel, Pter, Pp;
};
class TCurvaCogeneratore {
public:
    static constexpr int kMaxRighe = 10;
    std::vector<TRigaCurva> Righe;

    int Nuova(double FCel);
    void Modifica(int Riga, double FCel);
    void Elimina(int Riga);
    // The full-load row in step with the powers (only when the curve has
    // rows): Pel and, with an efficiency above 0, Pp = Pel / ReCog x 100.
    void AggiornaPotenzaElettrica(double PotenzaElettrica, double ReCog);
    void AggiornaPotenzaTermica(double Potenza, double RTU100);

    void Scrivi(TXMLDocument &Doc) const;
    static TCurvaCogeneratore Leggi(const IXMLNodePtr &Radice);
};

// --- cogeneration: hourly hot-water profile of the typical day (field cgpwh)
using TProfiloOrario = std::array<TCella, 24>;
TProfiloOrario ProfiloResidenziale();
void ScriviProfilo(TXMLDocument &Doc, const TProfiloOrario &Profilo);
// Hours beyond the stored items are empty.
TProfiloOrario LeggiProfilo(const IXMLNodePtr &Radice);

// --- fields

// The document of a table field (empty for a Null or blank text). A text
// that is not XML raises the parser's error.
std::unique_ptr<TXMLDocument> DocumentoDaCampo(db::TDataSet &DataSet, const std::string &Campo);
// A new document with the given root name, as the page writes them.
std::unique_ptr<TXMLDocument> NuovoDocumento(const std::string &Radice = "Document");
// The document into the field, the row put into edit first when browsed
// (an inserted row stays in insert).
void DocumentoInCampo(TXMLDocument &Doc, db::TDataSet &DataSet, const std::string &Campo);

} // namespace kelvo::editor::generatori
