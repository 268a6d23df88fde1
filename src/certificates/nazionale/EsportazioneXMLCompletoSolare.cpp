// The complete national certificate XML: a plant's solar thermal collectors,
// and whether a zone is heated through an air-handling unit's heating coil.
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"

namespace kelvo::certificates {

using impianti::Anno;
using impianti::Intero;
using impianti::Mese;
using impianti::Numero;
using impianti::ValoriMeseAnno;
using engine::TUNIServizio;

// Turns an azimuth in degrees, negative on one side of zero and positive on the other, into one of
// eight sectors of 45 degrees, with a ninth code for exactly 0. Angles are not wrapped, so they
// must come within -180 to 180: -90 gives 2, while 270 would give 0.
int CodiceOrientamentoCollettori(double a)
{
    // Must stay ahead of the next test, whose range also contains 0.
    if (a == 0) return 8;
    if (a > -22.5 && a < 22.5) return 4;
    // A boundary belongs to the sector farther from zero on both sides: 22.5 gives 5 and -22.5
    // gives 3.
    if (a >= 22.5 && a < 67.5) return 5;
    if (a >= 67.5 && a < 112.5) return 6;
    if (a >= 112.5 && a < 157.5) return 7;
    if (a >= 157.5) return 0;
    if (a > -67.5 && a <= -22.5) return 3;
    if (a > -112.5 && a <= -67.5) return 2;
    if (a > -157.5 && a <= -112.5) return 1;
    // Reached from -157.5 downwards, the same sector as 157.5 and above. NaN fails all the
    // comparisons and ends here too.
    return 0;
}

namespace {

int CodiceCollettori(engine::TUNIGeneratoreSolareTermicoCollettore t)
{
    using engine::TUNIGeneratoreSolareTermicoCollettore;
    switch (t) {
    case TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettoreSottovuotoPiano: return 0;
    case TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettoreSottovuotoCircolare: return 1;
    case TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettorePianoVetrato: return 2;
    case TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettoreNonVetrato: return 3;
    }
    // Reached by a collector type outside the four cases.
    return 4;
}

}  // namespace

void TEsportazioneXMLCompleto::WriteSolareTermico(const std::shared_ptr<engine::IUNIGeneratore> &Generatore,
                                                  const IXMLNodePtr &impianto)
{
    // A generator that is not solar thermal gives null and is passed over, so the caller need not
    // sort them first.
    const auto st = std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(Generatore);
    // The format describes one field per plant: its first one.
    if (!st || impianto->HasChild("solareTermico")) return;
    const IXMLNodePtr e = impianto->AddChild("solareTermico");
    Intero(e, "tipoCollettori", CodiceCollettori(st->GetTipoCollettore()));
    Numero(e, "superficieCollettori", st->GetSuperficieCaptazione());
    Numero(e, "inclinazioneCollettori", st->GetTilt());
    Intero(e, "orientamentoCollettori", CodiceOrientamentoCollettori(st->GetAzimuth()));
    // The tanks belong to the plant, not to the collectors. A missing plant or tank list counts as
    // no tanks, which gives circulation 0 and volume 0.
    const auto centrale = st->GetCentraleTermica();
    const auto accumuli = centrale ? centrale->GetAccumuli() : nullptr;
    const int serbatoi = accumuli ? accumuli->GetCount() : 0;
    Intero(e, "circolazione", serbatoi > 0 ? 1 : 0);
    double volume = 0;
    for (int i = 0; i < serbatoi; ++i) volume += accumuli->GetItem(i)->GetVbu();
    // Rounded once, after the sum: two tanks of 150.4 give 300.8 and are written as 301, where
    // rounding each would give 300.
    Intero(e, "volumeAccumulo", engine::RoundToInt(volume));

    const auto qsol = st->GetQsolout();
    const auto prodotta = qsol ? qsol->GetTotale() : nullptr;
    const auto utileH = qsol ? qsol->GetServizio(TUNIServizio::ueServizioRiscaldamento) : nullptr;
    const auto utileW = qsol ? qsol->GetServizio(TUNIServizio::ueServizioAcquaCalda) : nullptr;
    const auto qgnout = st->GetQgnout() ? st->GetQgnout()->GetTotale() : nullptr;
    // The extra energy is what the collectors produced less what the generator delivered: 120
    // produced and 100 delivered leave 20. The yearly figure is the difference of the two yearly
    // sums. A missing series reads as 0 throughout.
    ValoriMeseAnno(e->AddChild("risultati"),
                   {{"energiaProdotta", [&](int m) { return Mese(prodotta, m); }, Anno(prodotta)},
                    {"energiaUtileH", [&](int m) { return Mese(utileH, m); }, Anno(utileH)},
                    {"energiaUtileW", [&](int m) { return Mese(utileW, m); }, Anno(utileW)},
                    {"energiaExtra", [&](int m) { return Mese(prodotta, m) - Mese(qgnout, m); },
                     Anno(prodotta) - Anno(qgnout)}});
}

// One suitable link is enough. It needs no exporter object, so the zone section can call it from a
// free function to choose its ventilation code.
bool TEsportazioneXMLCompleto::ZoneHasHeatingCoilUTA(const engine::TUNIZonaTermica &Zone)
{
    const auto links = Zone.GetCentraliTermiche();
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = links->GetItem(i);
        if (!link->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento)) continue;
        const auto c = link->GetCentraleTermica();
        // Heating must be among the services of both the link and the plant, and the air-handling
        // unit must have a heating coil. The null tests run left to right, so their order matters.
        if (c && c->GetHasUTA() && c->GetUTA() && c->GetUTA()->GetBatteriaRiscaldamento() &&
            c->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento))
            return true;
    }
    return false;
}

}  // namespace kelvo::certificates
