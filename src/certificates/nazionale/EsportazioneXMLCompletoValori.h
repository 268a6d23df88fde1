// Small writers shared by the plant sections of the complete national
// certificate XML: numbers with the file's rounding, monthly blocks.
#pragma once

#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "engine/core/Series.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::certificates::impianti {

inline void Numero(const IXMLNodePtr &parent, const std::string &name, double x, int decimals = 4)
{
    parent->AddChild(name)->SetText(NumeroXMLCompleto(x, decimals));
}
inline void Intero(const IXMLNodePtr &parent, const std::string &name, int64_t x)
{
    parent->AddChild(name)->SetText(std::to_string(x));
}
inline void Testo(const IXMLNodePtr &parent, const std::string &name, const std::string &x)
{
    parent->AddChild(name)->SetText(x);
}
inline void Booleano(const IXMLNodePtr &parent, const std::string &name, bool x)
{
    parent->AddChild(name)->SetAsBoolean(x);
}
inline double Mese(const engine::IUNIDoubleCollectionPtr &s, int m) { return s ? s->GetValue(m) : 0.0; }
// The yearly sum, months holding NaN skipped.
inline double Anno(const engine::IUNIDoubleCollectionPtr &s) { return s ? s->Sum() : 0.0; }
// The yearly sum of twelve month values, months holding NaN skipped.
inline double AnnoDi(const std::function<double(int)> &mese)
{
    double x = 0;
    for (int m = 1; m <= 12; ++m)
        if (const double v = mese(m); !std::isnan(v)) x += v;
    return x;
}
// A series as the function of its month (1..12).
inline std::function<double(int)> M(const engine::IUNIDoubleCollectionPtr &s)
{
    return [s](int m) { return Mese(s, m); };
}

// One item of a block of monthly results: its monthly value and its yearly one.
struct TVoce {
    const char *Nome;
    std::function<double(int)> Mese;
    double Anno;
};

// "valoriMensili" with twelve "mese" holding the items, then "valoriAnnuali".
inline void ValoriMeseAnno(const IXMLNodePtr &parent, const std::vector<TVoce> &voci)
{
    const IXMLNodePtr mensili = parent->AddChild("valoriMensili");
    for (int m = 1; m <= 12; ++m) {
        const IXMLNodePtr mese = mensili->AddChild("mese");
        for (const auto &v : voci) Numero(mese, v.Nome, v.Mese(m));
    }
    const IXMLNodePtr annuali = parent->AddChild("valoriAnnuali");
    for (const auto &v : voci) Numero(annuali, v.Nome, v.Anno);
}

// Twelve "valore" of a monthly function.
inline void DodiciValori(const IXMLNodePtr &parent, const std::function<double(int)> &mese)
{
    for (int m = 1; m <= 12; ++m) Numero(parent, "valore", mese(m));
}

// The thermal zones a plant serves.
inline std::vector<const engine::TUNIZonaTermica *> ZoneServite(const engine::IUNICentraleTermica &c)
{
    std::vector<const engine::TUNIZonaTermica *> r;
    const auto zone = c.GetZoneTermiche();
    for (int i = 0; zone && i < zone->GetCount(); ++i)
        if (const auto *z = dynamic_cast<const engine::TUNIZonaTermica *>(zone->GetItem(i).get())) r.push_back(z);
    return r;
}

}  // namespace kelvo::certificates::impianti
