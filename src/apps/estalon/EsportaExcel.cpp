#include "apps/estalon/EsportaExcel.h"

#include "apps/estalon/Messaggi.h"
#include "apps/estalon/RisultatiViste.h"
#include "apps/estalon/StrutturaDati.h"
#include "framework/SafeFiles.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace kelvo::estalon {

namespace fs = std::filesystem;

namespace {

void Controlla(lxw_error errore, const std::string &path)
{
    if (errore != LXW_NO_ERROR)
        throw EInOutError("Impossibile scrivere il file di esportazione \"" + path + "\": " + lxw_strerror(errore));
}

void Compila(lxw_worksheet *foglio, const std::string &path)
{
    lxw_row_t riga = 0;
    auto testo = [&](lxw_col_t colonna, const std::string &s) {
        Controlla(worksheet_write_string(foglio, riga, colonna, s.c_str(), nullptr), path);
    };
    testo(0, "DESCRIZIONE");
    testo(1, "PIANO");
    for (size_t m = 0; m < NomiMesi.size(); ++m) testo(lxw_col_t(2 + m), Utf8Upper(NomiMesi[m]));
    const auto &alloggi = DatiEdificio.Alloggi;
    for (size_t d = 0; d < alloggi.size(); ++d) {
        ++riga;
        testo(0, "Alloggio " + std::to_string(d + 1));
        for (size_t r = 0; r < alloggi[d].Ambienti.size(); ++r) {
            const Ambiente &a = alloggi[d].Ambienti[r];
            ++riga;
            testo(0, a.Nome);
            testo(1, "Piano " + std::to_string(a.Piano));
            for (size_t m = 0; m < NomiMesi.size(); ++m)
                // Whole watts rounded as the window and the report show them.
                Controlla(worksheet_write_number(foglio, riga, lxw_col_t(2 + m),
                                                 double(WattInteri(QMaxAmbiente.at(m).at(d).at(r))), nullptr),
                          path);
        }
    }
}

} // namespace

void ScriviCartellaExcel(const std::string &path)
{
    const std::string temporaneo = framework::SiblingTempName(path);
    lxw_workbook *cartella = workbook_new(temporaneo.c_str());
    if (!cartella) throw EInOutError("Impossibile creare il file di esportazione \"" + path + "\"");
    try {
        lxw_worksheet *foglio = workbook_add_worksheet(cartella, "FoglioDati");
        if (!foglio) throw EInOutError("Impossibile creare il file di esportazione \"" + path + "\"");
        Compila(foglio, path);
    } catch (...) {
        workbook_close(cartella);
        std::remove(temporaneo.c_str());
        throw;
    }
    const lxw_error chiusura = workbook_close(cartella);
    std::error_code ec;
    if (chiusura == LXW_NO_ERROR) fs::rename(temporaneo, path, ec);
    if (chiusura != LXW_NO_ERROR || ec) {
        std::remove(temporaneo.c_str());
        Controlla(chiusura, path);
        throw EInOutError("Impossibile scrivere il file di esportazione \"" + path + "\": " + ec.message());
    }
}

bool EsportaExcel(const std::string &path)
{
    std::error_code ec;
    if (fs::exists(path, ec) && !ChiediConferma("Il file esiste già. Si vuole sovrascriverlo?")) return false;
    try {
        ScriviCartellaExcel(path);
    } catch (const Exception &e) {
        MostraMessaggio(TTipoMessaggio::Errore, e.what());
        return false;
    }
    MostraMessaggio(TTipoMessaggio::Informazione, "Esportazione eseguita con successo!!!");
    return true;
}

} // namespace kelvo::estalon
