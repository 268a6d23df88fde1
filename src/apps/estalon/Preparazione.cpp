/*
 * Takes a calculation from the interchange file to the point where its weather and sun data are
 * ready, and holds the moist-air formulas used on the way. PreparaCalcolo runs the steps in order
 * and stops with false when the read, the input check or the opening of the archive fails.
 * PressioneAtmosferica is shared state: it is set from the altitude before any humidity is derived
 * from it.
 */
#include "apps/estalon/Preparazione.h"

#include "apps/estalon/FileInterscambio.h"
#include "apps/estalon/GeometriaSolare.h"
#include "apps/estalon/Messaggi.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"
#include "lib/util/Rounding.h"

#include <cmath>

namespace kelvo::estalon {

// Pa for a temperature in °C: 20 gives about 2364.
double PressioneSaturazione(double t) { return std::pow(10.0, 10.258 - 1762.4 / (t + 236)); }

// phi is a fraction, not a percentage; the result is in g/kg.
double UmiditaSpecifica(double ps, double phi) { return 622 * phi * ps / (PressioneAtmosferica - phi * ps); }

// The inverse of UmiditaSpecifica: with d at 1 it gives the vapour pressure, phi × ps.
double PressioneParziale(double x, double d) { return x * PressioneAtmosferica / (d * (622 + x)); }

double PressioneDaQuota(double z)
{
    if (z >= 1 && z <= 10) return 101325;
    // U.S. Standard Atmosphere 1976, troposphere.
    return 101325 * std::pow(1 - 2.25577e-5 * z, 5.2559);
}

double TempRugiadaDaPressione(double pv)
{
    // The logarithm of 0 is not finite, so air without vapour is answered here.
    if (pv == 0) return 0;
    const double t = 1762.4 / (10.258 - std::log10(pv)) - 236;
    return double(RoundHalfEven(t * 100)) / 100;
}

// An estimate: the mean of air temperature and dew point, less 1.5, rounded to a whole degree. 20
// °C with 7.34 g/kg at 101325 Pa has a dew point near 9.3 and gives 13.
double TempBulboUmido(double t, double x)
{
    return double(RoundHalfEven((t + TempRugiadaDaPressione(PressioneParziale(x, 1))) / 2 - 1.5));
}

// Cut, not rounded, to two decimals: 20 °C at 50 % and 101325 Pa gives 7.34.
double UmiditaSpecificaDa(double t, double ur)
{
    return double(Trunc(UmiditaSpecifica(PressioneSaturazione(t), ur / 100) * 100)) / 100;
}

bool ControllaDatiIngresso()
{
    const double ti = DatiEdificio.TempInternaEstiva, ur = DatiEdificio.URInternaEstiva;
    const char *const kUmidita = "Attenzione, il valore dell'umidità relativa di progetto interna non è corretto.\r\n";
    if (ti < 15 || ti > 32) {
        MostraMessaggio(TTipoMessaggio::Errore,
                        "Attenzione,selezionare una temperatura di progetto interna\r\ncompresa tra 15°C e 32°C");
        return false;
    }
    // Exactly 18 °C still belongs to this cooler range.
    if (ti <= 18) {
        if (ur >= 60 && ur <= 95) return true;
        MostraMessaggio(TTipoMessaggio::Errore,
                        std::string(kUmidita) + "Il valore deve essere compreso tra 60% e il 95% estremi inclusi.");
        return false;
    }
    // Above 18 °C the summer range applies, also below 20 °C.
    if (ur >= 35 && ur <= 70) return true;
    MostraMessaggio(TTipoMessaggio::Errore,
                    std::string(kUmidita) + "Il valore deve essere compreso tra 35% e il 70% estremi inclusi.");
    return false;
}

bool PreparaCalcolo(const std::string &fileInterscambio, TArchivi &archivi, TProgresso &progresso)
{
    Edificio &e = DatiEdificio;
    progresso.Preparazione(0);
    if (!ReadInterchangeFile(fileInterscambio)) return false;
    progresso.Preparazione(2);
    if (!ControllaDatiIngresso()) return false;
    PressioneAtmosferica = PressioneDaQuota(e.Altitudine);
    progresso.Preparazione(3);
    e.USEsternaEstiva = UmiditaSpecificaDa(e.TempEsternaEstiva, e.UREsternaEstiva);
    progresso.Preparazione(4);
    e.USInternaEstiva = UmiditaSpecificaDa(e.TempInternaEstiva, e.URInternaEstiva);
    e.USEsternaInvernale = UmiditaSpecificaDa(e.TempEsternaInvernale, e.UREsternaInvernale);
    e.USInternaInvernale = UmiditaSpecificaDa(e.TempInternaInvernale, e.URInternaInvernale);
    AllocaRisultati();
    progresso.Preparazione(5);
    // The names key the table lookups further down, so they have to exist first.
    CostruisciNomiMesi(e.PrimoMese, e.UltimoMese);
    archivi.SetTableNames();
    if (!archivi.ApriEControlla(CartellaDatiEstalon() + "/Data.mdb")) return false;
    CalcolaCorrezioneEscursione(archivi, e.EscursioneAnnuale);
    progresso.Preparazione(6);
    CalcolaTempMaxMese();
    progresso.Preparazione(7);
    // The next call multiplies each external wall's value by this factor, so it must already
    // belong to the current building.
    CalcolaFattoreIrraggiamento();
    CalcolaIrrMaxPareti(archivi);
    progresso.Preparazione(8);
    CalcolaTempOrarie();
    CalcolaDeltaT();
    CalcolaPosizioneSole(archivi, e.Latitudine);
    progresso.Preparazione(10);
    CalcolaDeltaT();
    return true;
}

} // namespace kelvo::estalon
