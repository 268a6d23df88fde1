#pragma once
// The interchange file Kelvo writes for Estalon: one value per line, records
// that each begin with a tag line, Windows-1252 text, CR LF (LF alone also
// read), "." as decimal separator.

#include <string>

namespace kelvo::estalon {

// Reads the file into the calculation data. False, after the information
// box "Il file di interscambio non esiste.", when the file does not exist;
// false after an error box when the building record declares more
// opening-data or neighbouring-building records than the file has lines
// (a damaged file: the lists are not sized after such a count).
// The one value that must be a number and is not raises EConvertError
// naming the text; a read error of the file raises EInOutError.
bool ReadInterchangeFile(const std::string &path);

// The conversions of the file's lines: a text that is not a number reads as
// 0 (NumeroRigoroso raises EConvertError naming it); a boolean is "True" or
// "False" in any case, or a number that is not 0.
double Numero(const std::string &riga);
double NumeroRigoroso(const std::string &riga);
int Intero(const std::string &riga);
bool Booleano(const std::string &riga);

} // namespace kelvo::estalon
