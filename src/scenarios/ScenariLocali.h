#pragma once
// Helpers shared by the scenario calculation's files.

#include "engine/core/Main.h"
#include "lib/util/Currency.h"
#include "lib/util/Variant.h"

#include <vector>

namespace kelvo::scenarios::locali {

// The yearly total of a monthly series (nullptr: 0).
inline double Annuale(const engine::IUNIDoubleCollectionPtr &Serie)
{
    double s = 0;
    if (Serie)
        for (int m = 1; m <= 12; ++m) s += Serie->GetValue(m);
    return s;
}

// A CURRENCY column (Null reads as 0).
inline Currency Importo(const Variant &Valore)
{
    return Valore.IsNullOrEmpty() ? Currency() : Currency::FromDouble(Valore.AsFloat());
}

// An ordered list of (key, total) where adding to a key adds to its total.
class TFloatList {
public:
    void Add(int Key, double Value)
    {
        for (auto &item : FItems)
            if (item.first == Key) {
                item.second += Value;
                return;
            }
        FItems.emplace_back(Key, Value);
    }
    std::vector<std::pair<int, double>> &Items() { return FItems; }

private:
    std::vector<std::pair<int, double>> FItems;
};

} // namespace kelvo::scenarios::locali
