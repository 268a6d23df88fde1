#include "editor/DatiEdificioDialoghi.h"

#include "framework/KelvoUtilsXML.h"

namespace kelvo::editor {

TOstruzioni LeggiOstruzioni(db::TDataSet &DataSet, const std::string &Campo)
{
    TOstruzioni r;
    for (auto &riga : r) riga.fill(Variant::Null());
    const std::unique_ptr<TXMLDocument> doc = framework::LoadXMLFromField(DataSet, Campo);
    const IXMLNodePtr radice = doc->EnsureRoot();
    if (radice->GetChildCount() == 0) return r;
    for (int e = 0; e < 8; ++e) {
        const IXMLNodePtr esposizione = radice->FindChild(kEsposizioniOstruzioni[e]);
        if (!esposizione) continue;
        for (int v = 0; v < 7; ++v)
            if (const IXMLNodePtr valore = esposizione->FindChild(kValoriOstruzioni[v]))
                r[e][v] = framework::XMLValueToVariant(valore);
    }
    return r;
}

void ScriviOstruzioni(db::TDataSet &DataSet, const TOstruzioni &Ostruzioni, bool ConAltezza, const std::string &Campo)
{
    const std::unique_ptr<TXMLDocument> doc = framework::LoadXMLFromField(DataSet, Campo);
    const IXMLNodePtr radice = doc->EnsureRoot();
    for (int e = 0; e < 8; ++e) {
        IXMLNodePtr esposizione = radice->FindChild(kEsposizioniOstruzioni[e]);
        if (!esposizione) esposizione = radice->AddChild(kEsposizioniOstruzioni[e]);
        for (int v = ConAltezza ? 0 : 1; v < 7; ++v) {
            IXMLNodePtr valore = esposizione->FindChild(kValoriOstruzioni[v]);
            if (!valore) valore = esposizione->AddChild(kValoriOstruzioni[v]);
            const Variant &x = Ostruzioni[e][v];
            if (x.IsNullOrEmpty()) valore->SetText("");
            else valore->SetAsFloat(x.AsFloat());
        }
    }
    framework::SaveXMLToField(doc.get(), DataSet, Campo);
}

std::array<bool, 24> OreProfilo(int64_t Profilo)
{
    std::array<bool, 24> r{};
    for (int h = 0; h < 24; ++h) r[size_t(h)] = (Profilo >> h) & 1;
    return r;
}

int64_t ProfiloDaOre(const std::array<bool, 24> &Ore)
{
    int64_t r = 0;
    for (int h = 0; h < 24; ++h)
        if (Ore[size_t(h)]) r |= int64_t(1) << h;
    return r;
}

} // namespace kelvo::editor
