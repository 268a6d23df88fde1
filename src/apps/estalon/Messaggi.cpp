#include "apps/estalon/Messaggi.h"

#include <cstdio>

namespace kelvo::estalon {

namespace {
TGestoreMessaggi &Gestore()
{
    static TGestoreMessaggi gestore;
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
    if (Gestore()) {
        Gestore()(tipo, testo);
        return;
    }
    std::fprintf(stderr, "Estalon: %s\n", testo.c_str());
}

} // namespace kelvo::estalon
