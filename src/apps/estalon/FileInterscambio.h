#pragma once
// The interchange file Kelvo writes for Estalon: one value per line, records
// that each begin with a tag line, Windows-1252 text, CR LF (LF alone also
// read), "." as decimal separator.

#include <string>

namespace kelvo::estalon {

// Reads the file into the calculation data. False, after the information
// box "Il file di interscambio "<path>" non esiste.", when the file does not
// exist; false after an error box "Il file di interscambio "<path>" non è
// valido: ..." when the file does not begin with the building record (empty
// or foreign), has a line that is no tag where a record must begin (a record
// with a line too many or too few), ends inside a record, holds fewer
// dwellings, rooms of a dwelling, opening-data or neighbouring-building
// records than it declares, declares more of the last two than the lines
// after the building record can hold (the lists are not sized after such a
// count), or has a line that does not read as its number, integer or
// boolean (the box names the line and its record). Blank lines at the end
// are allowed. A read error of the file raises EInOutError.
bool ReadInterchangeFile(const std::string &path);

// The conversions of the file's lines, each raising EConvertError naming a
// text it cannot read: a number with '.' as decimal separator, an integer,
// a boolean "True" or "False" in any case or a number (true when not 0).
double Numero(const std::string &riga);
int Intero(const std::string &riga);
bool Booleano(const std::string &riga);

} // namespace kelvo::estalon
