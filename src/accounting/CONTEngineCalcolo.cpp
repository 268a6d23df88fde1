#include "accounting/CONTEngineCalcolo.h"

#include "accounting/CONTEngineLoader.h"
#include "document/dmDocument.h"
#include "framework/WaitDialog.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <filesystem>

namespace kelvo::accounting {

namespace calcolo_contabilizzazione {

bool Impostazione(document::TDocument &D, const char *campo)
{
    const Variant v =
        db::LookupValue(D.Connection, std::string("SELECT ") + campo + " FROM Contabilizzazione_DatiGenerali");
    return !v.IsNullOrEmpty() && v.IsNumeric() && v.AsFloat() != 0;
}

ICONTEnginePtr Engine(document::TDocument &D)
{
    const ICONTEnginePtr e = engine::Supports<ICONTEngine>(D.GetContEngine());
    if (!e) throw Exception("Motore di calcolo della contabilizzazione non caricato");
    return e;
}

} // namespace calcolo_contabilizzazione

namespace cc = calcolo_contabilizzazione;

std::vector<TPassoContabilizzazione> PassiCalcoloContabilizzazione(document::TDocument &D,
                                                                   TCalcoloContabilizzazione Calcolo)
{
    std::vector<TPassoContabilizzazione> passi;
    passi.push_back({"Caricamento dati", [&D] { TCONTEngineLoader(D).Load(); }});
    if (Calcolo == TCalcoloContabilizzazione::Termoregolazione) {
        passi.push_back({"Calcolo termoregolazione", [&D] { cc::Engine(D)->CalcolaTermoregolazione(); }});
    } else {
        // The forecast also yields the thousandths the final allocation and
        // the pages read: it runs even when it is not chosen.
        passi.push_back({cc::Impostazione(D, "Previsionale") ? "Calcolo previsonale" : "",
                         [&D] { cc::Engine(D)->CalcolaPrevisionale(); }});
        if (cc::Impostazione(D, "Consuntivo"))
            passi.push_back({"Calcolo consuntivo", [&D] { cc::Engine(D)->CalcolaConsuntivo(); }});
    }
    passi.push_back({"Salvataggio risultati", [&D] { SalvaRisultatiContabilizzazione(D); }});
    return passi;
}

void EseguiCalcoloContabilizzazione(document::TDocument &D, TCalcoloContabilizzazione Calcolo,
                                    framework::IWaitCallback *Callback)
{
    EseguiPassiContabilizzazione(D, PassiCalcoloContabilizzazione(D, Calcolo), Callback);
}

void EseguiPassiContabilizzazione(document::TDocument &D, const std::vector<TPassoContabilizzazione> &Passi,
                                  framework::IWaitCallback *Callback)
{
    try {
        for (const TPassoContabilizzazione &p : Passi) {
            if (Callback && !p.Testo.empty()) Callback->SetProgressText(p.Testo);
            framework::RunInWaitThread(p.Esegui);
        }
    } catch (...) {
        // Pages and prints must not show an engine the run left half done.
        D.SetContEngine(nullptr);
        throw;
    }
    // Back on this thread: the connection's change notice reaches the windows.
    D.Connection.SetModified(true);
}

void SalvaRisultatiContabilizzazione(document::TDocument &D)
{
    const std::string file = D.GetContabilizzazioneFileName();
    const ICONTEnginePtr e = cc::Engine(D);
    // The side folder first: a new document may not have one yet.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec)
        throw EInOutError("Impossibile creare la cartella \"" + std::filesystem::path(file).parent_path().string() +
                              "\": " + ec.message(),
                          ec.value());
    // Written beside and renamed over the earlier file: never a part of it.
    e->SaveToFile(file);
    D.AddAttachment(file);
}

int NodoRisultatiContabilizzazione(document::TDocument &D, TCalcoloContabilizzazione Calcolo)
{
    if (Calcolo == TCalcoloContabilizzazione::Termoregolazione) return 221;
    if (cc::Impostazione(D, "Previsionale")) return 229;
    if (cc::Impostazione(D, "Consuntivo")) return 230;
    return 0;
}

} // namespace kelvo::accounting
