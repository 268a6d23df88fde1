#pragma once
// The calculation from the interchange file to the result file, step by
// step behind the progress window.

#include <string>

namespace kelvo::estalon {

class TArchivi;
class TProgresso;

// True when the calculation ran to its end and the result file was written.
// A step the program cannot do yet stops the calculation with the error
// "Operazione non ancora disponibile: <step>" before any result is written.
bool RunCalculation(const std::string &fileInterscambio, const std::string &fileRisultati, TArchivi &archivi,
                    TProgresso &progresso);

} // namespace kelvo::estalon
