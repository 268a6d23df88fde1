#include "archives/ComuniRegole.h"

#include "engine/envelope/KelvoEngine.h"

namespace kelvo::archives {

Variant ZonaDaGradiGiorno(const Variant &gg)
{
    if (gg.IsNullOrEmpty()) return Variant();
    return Variant(std::string(1, engine::ZonaClimaticaGG(gg.AsInteger())));
}

bool TastoZonaAccettato(char32_t k)
{
    if (k == 8 || k == 27) return true;
    const char32_t maiuscolo = k >= U'a' && k <= U'z' ? k - U'a' + U'A' : k;
    return maiuscolo >= U'A' && maiuscolo <= U'F';
}

namespace {

std::vector<double> Leggi(const std::string &t, int larghezza, int n)
{
    return engine::StrToFloatArray(t, larghezza, n - 1, 0);
}

std::vector<double> Completa(std::vector<double> v, size_t n)
{
    v.resize(n, 0.0);
    return v;
}

} // namespace

std::vector<double> LeggiTemperatureDiagnosi(const std::string &t) { return Leggi(t, 5, 12); }
std::vector<double> LeggiPressioniDiagnosi(const std::string &t) { return Leggi(t, 4, 12); }
std::vector<double> LeggiIrradiazioneDiagnosi(const std::string &t) { return Leggi(t, 5, 24); }
std::string ScriviTemperatureDiagnosi(const std::vector<double> &v)
{
    return engine::FloatArrayToStr(Completa(v, 12), 11, 5, 1);
}
std::string ScriviPressioniDiagnosi(const std::vector<double> &v)
{
    return engine::FloatArrayToStr(Completa(v, 12), 11, 4, 0);
}
std::string ScriviIrradiazioneDiagnosi(const std::vector<double> &v)
{
    return engine::FloatArrayToStr(Completa(v, 24), 23, 5, 1);
}

} // namespace kelvo::archives
