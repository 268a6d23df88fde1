/*
 * Sets the report variables in which the Abruzzo page differs from the national one. FillExtraData
 * reads the current row of the document's Certificazioni and overwrites variables by name, so it
 * has to run after the base has filled them: the plant texts are replaced only where the base left
 * a fuel. Codes from the registry's lists are printed as their descriptions, and the four subjects
 * are put together from their separate columns.
 */
#include "dmStampaAttestatoPrestazioneAbruzzo.h"

#include "certificates/abruzzo/AttestatoPrestazioneAbruzzo.h"
#include "certificates/CertificatesLocali.h"
#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"

namespace kelvo::certificates {

namespace stampa_abruzzo {

Variant CampoStampaAbruzzo(const db::TDataSet &D, const std::string &Nome)
{
    // A closed dataset or a missing column reads as Null, so the callers below need no checks of
    // their own.
    const db::TField *f = D.Active() ? D.FindField(Nome) : nullptr;
    return f ? f->Value() : Variant::Null();
}

} // namespace stampa_abruzzo

void TStampaAttestatoPrestazioneAbruzzo::FillExtraData()
{
    using stampa_abruzzo::CampoStampaAbruzzo;
    const db::TDataSet &C = GetDocument().Certificazioni;
    const auto c = [&](const std::string &n) { return CampoStampaAbruzzo(C, n); };
    const auto testo = [&](const std::string &n) { return Trimmed(Text(c(n))); };
    const auto set = [&](const char *n, const std::string &v) { EkRTF1.SetVariable(n, Variant(v)); };

    EkRTF1.SetVariable("Residenziale", Variant(true));
    // The base may have marked its own reason: one box only on the Abruzzo page.
    for (const char *m : {"NCX", "REX", "PPX", "LOX", "ALX", "RIX"}) set(m, "");
    set("CaptionAltro", "Passaggio di propriet\u00e0");
    const Variant tipo = c("ABTipoRichiesta");
    // Null counts as 0 and falls to the last branch, as types 2 and 4 do: for type 4, PPX gets the
    // mark and CaptionAltro the description of code 4.
    const int t = tipo.IsNullOrEmpty() ? 0 : tipo.AsInteger();
    if (t == 1)
        set("NCX", "X");
    else if (t == 3)
        set("REX", "X");
    else {
        set("PPX", "X");
        set("CaptionAltro", DescrizioneAbruzzo(TipiRichiestaAbruzzo(), tipo));
    }

    // The registry's kind and fuel where they are chosen; else the document's stay.
    const auto registro = [&](const char *n, const TListaAbruzzo &lista, const char *colonna) {
        // An empty description, from Null or a code outside the list, leaves the base's text in
        // place.
        if (const std::string v = DescrizioneAbruzzo(lista, c(colonna)); !v.empty()) set(n, v);
    };
    if (!Text(EkRTF1.GetVariable("COMBUSTIBILE")).empty()) {
        registro("TIPO_IMP_RISC", TipiRiscaldamentoAbruzzo(), "VeNetTipoRiscaldamento");
        registro("COMBUSTIBILE", CombustibiliAbruzzo(), "VeNetCombustibileRiscaldamento");
    }
    if (!Text(EkRTF1.GetVariable("COMB_ACS")).empty()) {
        registro("TIPO_IMP_ACS", TipiACSAbruzzo(), "VeNetTipoACS");
        registro("COMB_ACS", CombustibiliAbruzzo(), "VeNetCombustibileACS");
    }
    for (const char *n : {"TIPO_IMP_RAFF", "COM_RAFF", "AIRAF", "PRAF"}) set(n, "");

    const struct {
        const char *Nome, *Indirizzo, *Soggetto;
    } soggetti[] = {{"PROG_ARCH", "IND_PROG_ARCH", "ProgettistaArchitettonico"},
                    {"PROG_IMP", "IND_PROG_IMP", "ProgettistaImpianti"},
                    {"COSTR", "IND_COSTR", "Costruttore"},
                    {"DIR_LAVORI", "IND_DIR_LAVORI", "DirettoreLavori"}};
    for (const auto &s : soggetti) {
        // For Costruttore this gives ABCostruttoreCognome, ABCostruttoreNome and so on, while the
        // street stays in IndirizzoCostruttore without the prefix.
        const std::string ab = std::string("AB") + s.Soggetto;
        set(s.Nome, Text(c(ab + "Cognome")) + " " + Text(c(ab + "Nome")));
        set(s.Indirizzo, framework::FormatAddress(testo(ab + "Comune"), testo(std::string("Indirizzo") + s.Soggetto),
                                                  "", testo(ab + "CAP")));
    }
}

} // namespace kelvo::certificates
