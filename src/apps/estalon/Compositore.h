#pragma once
// The program's own report composer: it reads the settings file
// "ParametriRel.ini", the report-parameter file and the template it names,
// and writes the report named by Nomedoc. The template's markup is that of
// every report of the suite (data/Template/README.md): a variable of the
// parameter file is a field naming it ("MERGEFIELD NAME" too); EDIFICIO,
// ALLOGGIO and AMBIENTE are Booleans for IF; the room compartments are the
// rows of the band AMBIENTI, whose fields are the room variables (a room
// variable named alone inside the band reads the band's row); a GRAFICO*
// variable holding a picture file prints the picture, "-" or empty prints
// nothing; a name the file does not give prints «NAME».

#include <map>
#include <string>
#include <vector>

namespace kelvo::estalon {

// The report-parameter file read back.
struct TParametriRelazione {
    // Variables outside the room compartments and the sections' flags, in
    // file order (a later line of the same name replaces the value).
    std::vector<std::pair<std::string, std::string>> Variabili;
    std::map<std::string, bool> Sezioni;
    // One entry per room compartment, its variables in order.
    std::vector<std::vector<std::pair<std::string, std::string>>> Ambienti;
};

// Reads the lines of a report-parameter file (text already decoded): the
// name up to the first ':', the value up to the line's last ':'.
TParametriRelazione LeggiParametriRelazione(const std::vector<std::string> &righe);

// Composes the report as the settings file describes it. Raises EWarning or
// EInOutError naming what is missing or wrong; the report file is written
// whole or not at all.
void ComponiDaParametriRel(const std::string &fileIni);

} // namespace kelvo::estalon
