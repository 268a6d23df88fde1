#pragma once
// The message boxes of the calculation, shown by whoever runs it: the program
// shows Qt message boxes, a test keeps the texts. Without a handler the text
// goes to standard error.

#include <functional>
#include <string>

namespace kelvo::estalon {

enum class TTipoMessaggio { Informazione, Errore };

using TGestoreMessaggi = std::function<void(TTipoMessaggio, const std::string &)>;

// Replaces the handler; answers the previous one.
TGestoreMessaggi ImpostaGestoreMessaggi(TGestoreMessaggi gestore);
void MostraMessaggio(TTipoMessaggio tipo, const std::string &testo);

} // namespace kelvo::estalon
