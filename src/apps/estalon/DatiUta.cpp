/*
 * Writes building and dwelling loads as text with one bare value per line, so apart from the block
 * markers a value is known only by its place, and the blank and "0" lines hold positions.
 * RigheDatiUta builds the list from the building data and the load results, which must already be
 * computed; ScriviDatiUta encodes it and replaces the file. The remaining functions give the
 * file's path and the external program with its arguments.
 */
#include "apps/estalon/DatiUta.h"

#include "apps/estalon/RisultatiViste.h"
#include "apps/estalon/StrutturaDati.h"
#include "framework/KelvoUtilsXML.h"
#include "framework/SafeFiles.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"
#include "lib/util/StrUtils.h"

#include <filesystem>
#include <unistd.h>

namespace kelvo::estalon {

namespace fs = std::filesystem;

namespace {

std::string Watt(double w) { return std::to_string(RoundHalfEven(w)); }

void Ripeti(std::vector<std::string> &righe, int volte, const std::string &riga)
{
    righe.insert(righe.end(), size_t(volte), riga);
}

} // namespace

std::vector<std::string> RigheDatiUta()
{
    const Edificio &e = DatiEdificio;
    const auto g = FormatoGenerale;
    std::vector<std::string> r;
    r.push_back(Utf8Upper("DatiGenerali"));
    Ripeti(r, 3, "");
    r.push_back(e.Comune);
    r.push_back(e.Provincia);
    Ripeti(r, 3, "");
    for (double v : {e.TempEsternaEstiva, e.TempInternaEstiva, e.UREsternaEstiva, e.URInternaEstiva, e.Altitudine})
        r.push_back(g(v));
    Ripeti(r, 2, "0");
    r.push_back(g(PressioneAtmosferica / 1000));
    r.push_back("0");
    r.push_back("");
    r.push_back(e.DirezioneVento);
    r.push_back(g(e.VelocitaVento));
    Ripeti(r, 13, "0");
    Ripeti(r, 2, "");
    r.push_back(Utf8Upper("Fine_DatiGenerali"));
    r.push_back(Utf8Upper("Edificio"));
    r.push_back("");
    r.push_back(Watt(QSensEdificio));
    r.push_back(Watt(QLatEdificio));
    r.push_back(Watt(QMaxEdificio));
    r.push_back("0");
    r.push_back(g(e.VolumeNettoTotale));
    r.push_back(g(e.AreaNettaTotale));
    r.push_back(Utf8Upper("FineEdificio"));

    for (size_t d = 0; d < e.Alloggi.size(); ++d) {
        const Alloggio &a = e.Alloggi[d];
        // The results share the dwellings' index. at() raises an exception if there are fewer
        // results than dwellings, for instance when the loads have not been calculated.
        const double sensibile = QSensMaxAlloggioAnno.at(d), latente = QLatMaxAlloggioAnno.at(d);
        r.push_back(Utf8Upper("Alloggio"));
        r.push_back(e.TipoEdificio);
        r.push_back("");
        r.push_back(Utf8Upper(a.Nome));
        r.push_back(Watt(sensibile));
        r.push_back(Watt(latente));
        // Rounded from the exact sum, so it can differ by one from the two lines above: 100.4 and
        // 200.4 print as 100 and 200, their total as 301.
        r.push_back(Watt(sensibile + latente));
        r.push_back(g(a.VolNetto));
        r.push_back(g(a.SupUtile));
        r.push_back(std::to_string(a.NumOccupanti));
        // m³/h to l/s, two decimals.
        r.push_back(g(double(RoundHalfEven(a.AriaTrattata / 3.6 * 100)) / 100));
        // Occupants per unit of floor area, 4 over 80 giving 0.05; a zero area prints "0" instead
        // of dividing.
        r.push_back(a.SupUtile == 0 ? std::string("0") : g(a.NumOccupanti / a.SupUtile));
        r.push_back(e.OpzioneUta ? "-1" : "0");
        r.push_back("0");
        Ripeti(r, 2, "");
        Ripeti(r, 61, "0");
        r.push_back("0");
        r.push_back(Utf8Upper("Fine_Alloggio"));
    }
    return r;
}

void ScriviDatiUta(const std::string &path)
{
    std::string testo;
    for (const std::string &riga : RigheDatiUta()) testo += riga + "\r\n";
    std::string bytes;
    // Encoding comes first: if a character has no Windows-1252 form, the exception leaves an
    // existing file untouched.
    if (!framework::TryTextToAnsiBytes(testo, bytes))
        throw EInOutError("Il file \"" + path + "\" conterrebbe caratteri che la codifica Windows-1252 non prevede");
    framework::ReplaceFileSafely(path, [&](framework::TByteFileStream &out) {
        out.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    });
}

std::string PercorsoDatiUta() { return CartellaTemporanea() + "/DatiUta.vorntpp"; }

std::string ProgrammaVentra(const std::string &cartellaProgramma)
{
    const fs::path programma = fs::path(cartellaProgramma) / "Ventra";
    std::error_code ec;
    // A directory can also carry execute permission, hence the separate regular-file test; an
    // empty result means that no program that can be run was found there.
    if (!fs::is_regular_file(programma, ec) || ::access(programma.c_str(), X_OK) != 0) return {};
    return programma.string();
}

std::vector<std::string> ArgomentiVentra() { return {"estivo", DatiEdificio.CartellaInterscambio}; }

} // namespace kelvo::estalon
