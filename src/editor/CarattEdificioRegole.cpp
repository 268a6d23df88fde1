#include "editor/CarattEdificioRegole.h"

#include "editor/EdificioRisultati.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsDB.h"

namespace kelvo::editor {

TVisibilitaCarattEdificio VisibilitaCarattEdificio(document::TDocument &Document)
{
    document::TControlMetodoCalcolo &metodo = Document.ControlMetodoCalcolo();
    TVisibilitaCarattEdificio v;
    v.CapacitaTermica = metodo.IsCapacitaTermicaTabellare();
    v.Teleriscaldamento = (Document.GetTipoVerifica() & 1) != 0 && metodo.IsTeleriscaldamentoRichiesto();
    v.Cogenerazione = metodo.IsDetrazioneCogenerazioneAmmessa();
    v.DatiEstivi = Document.HasMetodoCalcoloEstivo();
    v.Etapdc = !Document.IsMetodoEmiliaRomagna();
    v.DidascaliaCentroStorico = Document.IsMetodoRoma() ? kCentroStoricoUnesco : kCentroStorico;
    return v;
}

std::string TestoCapacitaTermica(document::TDocument &Document)
{
    if (!Document.DatiGenerali.Active() || Document.DatiGenerali.IsEmpty()) return {};
    const Variant c = engine::CercaCapacitaTermica(Document.TechnicalArchive(), Document.DatiGenerali);
    return c.IsNullOrEmpty() ? std::string() : FormattaNumero(c.AsFloat(), 1);
}

std::vector<TSoggettoProgetto> SoggettiProgetto(bool DM2015)
{
    return {
        {0, "Committente", "Committente"},
        {1, "Progettista", "Progettista impianti termici"},
        {2, "ProgettistaIsolamento", DM2015 ? "Progettista illuminazione" : "Progettista isolamento"},
        {3, "Direttore", "Direttore impianti termici"},
        {4, "DirettoreIsolamento", DM2015 ? "Direttore illuminazione" : "Direttore isolamento"},
        {5, "TecnicoAPE", "Tecnico incaricato redazione APE"},
    };
}

bool NumeroTecnicoAPEVisibile(document::TDocument &Document, bool DM2015)
{
    return DM2015 && Document.IsMetodoEmiliaRomagna() && (Document.GetTipoVerifica() & 1) != 0;
}

TRispondenza Rispondenza(bool DM2015)
{
    if (DM2015) return {"Soggetto firmatario", "Risp_Firmatario", true, false};
    return {"Progettista impianti termici", "Progettista", false, true};
}

} // namespace kelvo::editor
