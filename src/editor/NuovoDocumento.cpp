#include "editor/NuovoDocumento.h"

#include "editor/MetodoCalcoloRegole.h"

namespace kelvo::editor {

const std::vector<TVoceNuovoDocumento> &VociNuovoDocumento()
{
    static const std::vector<TVoceNuovoDocumento> voci = [] {
        struct TRegola {
            const char *Didascalia, *Immagine;
            int Metodo;
        };
        const TRegola regole[] = {{"Nazionale", "new_italia", 0},        {"Lombardia", "new_lombardia", 2},
                                  {"Emilia Romagna", "new_emiliaromagna", 3}, {"Piemonte", "new_piemonte", 4},
                                  {"Liguria", "new_liguria", 5},          {"Provincia di Trento", "new_trento", 6},
                                  {"Roma", "new_roma", 7},                {"Veneto", "new_veneto", 8},
                                  {"Abruzzo", "new_abruzzo", 9}};
        std::vector<TVoceNuovoDocumento> r;
        // A new document applies today's rules: a Piemonte certificate is then the national one.
        for (const TRegola &g : regole)
            r.push_back({kGruppoAttestato, g.Didascalia, g.Immagine, g.Metodo, 0, 1,
                         g.Metodo == 4 ? SuggerimentoNormativa(4, true) : std::string()});
        for (const TRegola &g : regole) r.push_back({kGruppoLegge10, g.Didascalia, g.Immagine, g.Metodo, 1, 1, {}});
        // Its own rules ask for the technical report only.
        r.push_back({kGruppoLegge10, "Valle d'Aosta", "new_valledaosta", 10, 1, 1, {}});
        r.push_back({kGruppoAltri, "Contabilizzazione", "new_contabilizzazione", 0, 0, 3, {}});
        return r;
    }();
    return voci;
}

void InizializzaNuovoDocumento(document::TDocument &Document, const TVoceNuovoDocumento &Voce)
{
    db::TDataSet &g = Document.DatiGenerali;
    if (g.State() != db::dsEdit && g.State() != db::dsInsert) g.Edit();
    try {
        g.FieldByName("ID").SetAsInteger(Voce.ID);
        g.FieldByName("MetodoCalcolo").SetAsInteger(Voce.MetodoCalcolo);
        g.FieldByName("TipoVerifica").SetAsInteger(Voce.TipoVerifica);
        // The engine is made after the rule set is in the record: its class is the rule set's.
        ImpostaFattoriElettrici(Document);
        g.Post();
    } catch (...) {
        g.Cancel();
        throw;
    }
}

} // namespace kelvo::editor
