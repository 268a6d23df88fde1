#include "editor/StampaFabbisogni.h"

#include "editor/EdificioOutput.h"
#include "editor/EdificioRisultati.h"
#include "editor/EditorLocali.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "lib/util/Exceptions.h"

namespace kelvo::editor {

using namespace engine;

std::string TDatiFabbisogni::Variabile(const std::string &Nome) const
{
    for (const auto &[nome, valore] : Variabili)
        if (nome == Nome) return valore;
    return {};
}

std::vector<const TSubalternoFabbisogni *> TDatiFabbisogni::SubalterniDi(int IDEdificio) const
{
    std::vector<const TSubalternoFabbisogni *> r;
    for (const TSubalternoFabbisogni &s : Subalterni)
        if (s.IDEdificio == IDEdificio) r.push_back(&s);
    return r;
}

std::vector<const TZonaFabbisogni *> TDatiFabbisogni::ZoneDi(int IDSubalterno) const
{
    std::vector<const TZonaFabbisogni *> r;
    for (const TZonaFabbisogni &z : Zone)
        if (z.IDSubalterno == IDSubalterno) r.push_back(&z);
    return r;
}

TDatiFabbisogni CaricaFabbisogni(document::TDocument &Document)
{
    if (!Document.HasEngine()) throw EWarning(kCalcoloNonEffettuato);
    const IUNIEnginePtr engine = Document.GetEngine();
    if (!engine) throw EWarning(kCalcoloNonEffettuato);

    TDatiFabbisogni r;
    db::TDataSet &g = Document.DatiGenerali;
    const bool generali = g.Active() && !g.IsEmpty();
    for (const char *campo : {"Comune", "Provincia", "Descrizione", "Committente", "Progettista"}) {
        std::string nome = campo;
        for (char &c : nome) c = char(std::tolower(static_cast<unsigned char>(c)));
        r.Variabili.emplace_back("DATIGENERALI_" + nome, generali ? g.FieldByName(campo).AsString() : std::string());
    }

    const IUNIEdificiPtr edifici = engine->GetEdifici();
    for (int i = 0, n = edifici ? edifici->GetCount() : 0; i < n; ++i) {
        const IUNIEdificioPtr e = edifici->GetItem(i);
        if (e->GetID() == 0) continue;
        r.Edifici.push_back({e->GetID(), Document.GetTreeNodeName(e->GetID())});
        const IUNISubalterniPtr subalterni = e->GetSubalterni();
        for (int j = 0, ns = subalterni ? subalterni->GetCount() : 0; j < ns; ++j) {
            const IUNISubalternoPtr s = subalterni->GetItem(j);
            r.Subalterni.push_back({e->GetID(), s->GetID(), Document.GetTreeNodeName(s->GetID())});
            const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
            for (int k = 0, nz = zone ? zone->GetCount() : 0; k < nz; ++k) {
                const IUNIZonaTermicaPtr z = zone->GetItem(k);
                TZonaFabbisogni riga{s->GetID(), Document.GetTreeNodeName(z->GetID()), Annuale(z->GetQHnd()),
                                     Annuale(z->GetQWnd()), Annuale(z->GetQCnd())};
                r.TotQh += riga.Qh;
                r.TotQw += riga.Qw;
                r.TotQc += riga.Qc;
                r.Zone.push_back(std::move(riga));
            }
        }
    }
    return r;
}

} // namespace kelvo::editor
