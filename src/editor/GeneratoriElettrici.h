#pragma once
// The rules of the electric generator pages: the peak power of a
// photovoltaic field from its panel type and collecting area, the system
// efficiency of a module integration, the monthly production and albedo
// series as the loader reads them, and the production data that another
// program leaves on the clipboard.

#include "lib/util/Variant.h"

#include <array>
#include <string>
#include <vector>

namespace kelvo {
class TXMLDocument;
}

namespace kelvo::editor::impianti {

// GeneratoriElettrici.Tipologia
inline constexpr int kFotovoltaico = 1;
inline constexpr int kEolico = 2;
inline constexpr int kIdroelettrico = 3;

// "fotovoltaico", "eolico", "idroelettrico"; empty for any other kind.
std::string ParolaTipologiaElettrica(const Variant &Tipologia);
// "Generatore " + word, and the caption of the monthly grid.
std::string TitoloGeneratoreElettrico(const Variant &Tipologia);
std::string TitoloGrigliaEpv(const Variant &Tipologia);

// The page an electric generator shows.
enum class TPaginaElettrica { Nessuna, Fotovoltaico, FotovoltaicoEdificio, Generico };
TPaginaElettrica PaginaGeneratoreElettrico(const Variant &Tipologia, bool EditorEdificio);

std::vector<std::string> VociTipoCelle();
std::vector<std::string> VociIntegrazione();  // 0..2; Null is "Indefinito"
// FattorePotenza of a panel type (kW/m2); Null for no type.
Variant FattorePotenzaTipoCelle(const Variant &TipoCelle);
// FattorePotenza x AreaCaptante to 3 decimals when both hold values, else Null.
Variant PotenzaPicco(const Variant &FattorePotenza, const Variant &AreaCaptante);
// Whether a change of the area recomputes the power (entry modes 0 and 1).
bool AreaRicalcolaPotenza(const Variant &TipoCalcoloPotenza);
// EfficienzaSistema of an integration; Null (typed by the user) for "Indefinito".
Variant EfficienzaIntegrazione(const Variant &Integrazione);

// What the data-entry mode lets the user type.
struct TModalitaPotenza {
    bool FattoreVisibile, FattoreEditabile, PotenzaEditabile;
};
TModalitaPotenza ModalitaPotenza(const Variant &TipoCalcoloPotenza);

using TMensili = std::array<double, 12>;

// Epv: whole kWh 0..99999 right-aligned in five characters, January first;
// an empty text reads as twelve zeros.
TMensili LeggiEpv(const std::string &Testo);
// Refuses (EWarning) a month that does not fit its five characters, so a
// stored text is never read back as other numbers.
std::string ScriviEpv(const TMensili &Valori);
bool ValoreEpvValido(double Valore);

// Albedo: four characters a month with 2 decimals; empty reads as zeros.
TMensili LeggiAlbedo(const std::string &Testo);
std::string ScriviAlbedo(const TMensili &Valori);
bool ValoreAlbedoValido(double Valore);
double AlbedoMedio(const TMensili &Valori);

// The production data of a photovoltaic generator on the clipboard: an
// exchange document of the kind "Fotovoltaico". Raises the page's warning
// when there is none or it is of another kind. Months are read by their
// fixed names "gen".."dic"; content written by older programs named them
// in the writer's language, so a month missing under its fixed name is
// looked up under NomiMesiLocali (short names, January first) when given.
struct TProduzioneFotovoltaico {
    std::string Note;
    TMensili Efv{};
};
extern const char *const kMsgProduzioneNonTrovata;
TProduzioneFotovoltaico LeggiProduzioneFotovoltaico(TXMLDocument *Documento,
                                                    const std::vector<std::string> &NomiMesiLocali = {});

} // namespace kelvo::editor::impianti
