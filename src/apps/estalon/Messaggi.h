#pragma once
// The message boxes of the calculation, shown by whoever runs it: the program
// shows Qt message boxes, a test keeps the texts. Without a handler the text
// goes to standard error.

#include <functional>
#include <string>

namespace kelvo::estalon {

enum class TTipoMessaggio { Informazione, Avviso, Errore };

using TGestoreMessaggi = std::function<void(TTipoMessaggio, const std::string &)>;
// A warning question with Yes and No: true for Yes.
using TGestoreDomande = std::function<bool(const std::string &)>;

// Replaces the handler; answers the previous one.
TGestoreMessaggi ImpostaGestoreMessaggi(TGestoreMessaggi gestore);
void MostraMessaggio(TTipoMessaggio tipo, const std::string &testo);

// Replaces the question handler; answers the previous one. Without a handler
// every question is answered No: nothing is overwritten unasked.
TGestoreDomande ImpostaGestoreDomande(TGestoreDomande gestore);
bool ChiediConferma(const std::string &testo);

} // namespace kelvo::estalon
