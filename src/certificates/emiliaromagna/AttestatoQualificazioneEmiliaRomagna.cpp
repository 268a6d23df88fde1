#include "AttestatoQualificazioneEmiliaRomagna.h"

#include "engine/rules/Classificazioni.h"
#include "lib/util/DateTime.h"

#include <cmath>
#include <cstdio>

namespace kelvo::certificates::emiliaromagna {

std::string FFloatER(double Valore, int Decimali)
{
    if (!std::isfinite(Valore)) return "---";
    if (Decimali < 0) Decimali = 0;
    if (Decimali > 15) Decimali = 15;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", Decimali, Valore);
    std::string s = buf;
    for (char &c : s)
        if (c == '.') c = ',';
    if (s == "-0" || s.rfind("-0,", 0) == 0) {
        // A negative value that rounds to zero prints without its sign.
        bool zero = true;
        for (char c : s.substr(1)) zero = zero && (c == '0' || c == ',');
        if (zero) s.erase(0, 1);
    }
    return s;
}

std::string ClasseCertificazioneER(const std::vector<std::pair<double, std::string>> &Scala, double Valore)
{
    if (std::isnan(Valore)) return "---";
    int a = -1;
    for (int i = 0; i < int(Scala.size()); ++i)
        if (Scala[size_t(i)].first < Valore) a = i;
    const size_t c = size_t(a + 1);
    return c < Scala.size() ? Scala[c].second : "---";
}

std::vector<std::pair<double, std::string>> ScalaClassiER(const engine::IUNIClassificazioni &Classi)
{
    std::vector<std::pair<double, std::string>> r;
    for (int i = 0; i < Classi.GetCount(); ++i) {
        const auto c = Classi.GetItem(i);
        r.emplace_back(c->GetLimite(), c->GetClasse());
    }
    return r;
}

std::string RiferimentoTitoloAbilitativoER(int Tipo, const std::string &Titolo, const std::string &Numero, double Data,
                                           bool DataVuota)
{
    if (Tipo == kTitoloAbilitativoSenzaNumeroER) return Titolo;
    std::string t = Titolo + " n. " + Numero + " del ";
    if (!DataVuota && std::isfinite(Data) && IsValidDateTime(Data)) {
        const DateParts d = DecodeDate(std::floor(Data));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2d/%.2d/%.4d", d.day, d.month, d.year);
        t += buf;
    }
    return t;
}

}  // namespace kelvo::certificates::emiliaromagna
