/*
 * Routes messages and yes/no questions to two replaceable handlers, each held in a function-local
 * static that is created at first use. Installing a handler hands back the old one, so a caller
 * can restore it afterwards.
 */
#include "apps/estalon/Messaggi.h"

#include <cstdio>

namespace kelvo::estalon {

namespace {
TGestoreMessaggi &Gestore()
{
    static TGestoreMessaggi gestore;
    return gestore;
}
TGestoreDomande &GestoreDomande()
{
    static TGestoreDomande gestore;
    return gestore;
}
} // namespace

TGestoreMessaggi ImpostaGestoreMessaggi(TGestoreMessaggi gestore)
{
    TGestoreMessaggi precedente = std::move(Gestore());
    Gestore() = std::move(gestore);
    return precedente;
}

void MostraMessaggio(TTipoMessaggio tipo, const std::string &testo)
{
    // An empty std::function tests false and selects standard error, where the message type is not
    // printed.
    if (Gestore()) {
        Gestore()(tipo, testo);
        return;
    }
    std::fprintf(stderr, "Estalon: %s\n", testo.c_str());
}

TGestoreDomande ImpostaGestoreDomande(TGestoreDomande gestore)
{
    TGestoreDomande precedente = std::move(GestoreDomande());
    GestoreDomande() = std::move(gestore);
    return precedente;
}

bool ChiediConferma(const std::string &testo)
{
    if (GestoreDomande()) return GestoreDomande()(testo);
    std::fprintf(stderr, "Estalon: %s (no)\n", testo.c_str());
    return false;
}

} // namespace kelvo::estalon
