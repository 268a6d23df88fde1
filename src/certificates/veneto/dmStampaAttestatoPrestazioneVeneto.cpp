/*
 * Puts the registry's choices into the variables of the printed certificate: the request box, the
 * kind and fuel of each plant, the building typology and the provenance of the data. FillExtraData
 * reads the codes from the document's datasets and takes most of their wording from the tables
 * shared with the dialog and the XML export. It has to run after the base has set its own
 * variables, because it clears the base's request marks and uses the base's fuel texts to tell
 * which plants exist.
 */
#include "dmStampaAttestatoPrestazioneVeneto.h"

#include "certificates/veneto/AttestatoPrestazioneVeneto.h"
#include "certificates/CertificatesLocali.h"
#include "document/dmDocument.h"

#include <array>

namespace kelvo::certificates {

namespace {

namespace stampa_veneto {

// A closed or empty dataset reads as Null, like a missing column, so the print goes on without
// that datum.
Variant Campo(const db::TDataSet &D, const char *Nome)
{
    if (!D.Active() || D.IsEmpty()) return Variant::Null();
    const db::TField *f = D.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}

} // namespace stampa_veneto

} // namespace

// The position in the table is the stored code, so entries must not be moved: 0 is "Nuova
// costruzione", 13 "Altro". A code outside 0 to 13 gives an empty text.
std::string MotivoRichiestaVeneto(int Codice)
{
    static const std::array<const char *, 14> t = {
        "Nuova costruzione",
        "Demolizione e ricostruzione in ristrutturazione",
        "Ristrutturazione edilizia sopra il 25%",
        "Ampliamento volumetrico sopra il 20%",
        "Recupero sottotetto",
        "Nuova installazione d'impianto termico",
        "Ristrutturazione d'impianto termico",
        "Incentivi fiscali",
        "Trasferimento a titolo oneroso",
        "Contratto servizio energia o servizio energia plus",
        "Sostituzione di generatore sopra i 100 kW",
        "ACE volontario",
        "Contratto di locazione",
        "Altro",
    };
    return Codice >= 0 && Codice < int(t.size()) ? t[size_t(Codice)] : std::string();
}

void TStampaAttestatoPrestazioneVeneto::FillExtraData()
{
    using stampa_veneto::Campo;
    document::TDocument &doc = GetDocument();
    const auto cert = [&](const char *n) { return Campo(doc.Certificazioni, n); };
    const auto gen = [&](const char *n) { return Campo(doc.DatiGenerali, n); };
    const auto testo = [&](const char *Nome) {
        return EkRTF1.HasVariable(Nome) ? Text(EkRTF1.GetVariable(Nome)) : std::string();
    };
    const auto imposta = [&](const char *Nome, const std::string &Valore) { EkRTF1.SetVariable(Nome, Variant(Valore)); };

    // One request box only: the base's marks of the national reasons go too.
    for (const char *m : {"NCX", "REX", "PPX", "LOX", "ALX", "RIX"}) imposta(m, "");
    const std::string richiesta = Text(cert("VeNetTipoRichiesta"));
    if (richiesta == "nc" || richiesta == "re") {
        imposta(richiesta == "nc" ? "NCX" : "REX", "X");
        const Variant motivo = gen("APERichiesta");
        // Reasons 0 and 2 say no more than the ticked box, so they get no caption. With "re" and
        // reason 3, REX is ticked and the caption reads "Ampliamento volumetrico sopra il 20%".
        if (!motivo.IsNullOrEmpty() && motivo.AsInteger() != 0 && motivo.AsInteger() != 2)
            imposta("CaptionAltro", MotivoRichiestaVeneto(motivo.AsInteger()));
    } else {
        imposta("PPX", "X");
        imposta("CaptionAltro", DescrizioneRichiestaVeneto(richiesta));
    }

    const struct {
        const char *Combustibile, *Tipo, *ColTipo, *ColCombustibile;
    } impianti[] = {
        {"COMBUSTIBILE", "TIPO_IMP_RISC", "VeNetTipoRiscaldamento", "VeNetCombustibileRiscaldamento"},
        {"COMB_ACS", "TIPO_IMP_ACS", "VeNetTipoACS", "VeNetCombustibileACS"},
        {"COM_RAFF", "TIPO_IMP_RAFF", "VeNetTipoRaffrescamento", "VeNetCombustibileRaffrescamento"},
    };
    // The index is also the service number the list functions take, so the rows must stay in the
    // order heating, hot water, cooling.
    for (int s = 0; s < 3; ++s) {
        // The base fills the fuel only for a plant the certificate has.
        if (testo(impianti[s].Combustibile).empty()) continue;
        // The registry's kind when one is chosen; else the kind typed stays.
        const std::string tipo = DescrizioneCodiceVeneto(TipiImpiantoServizioVeneto(s), cert(impianti[s].ColTipo));
        if (!tipo.empty()) imposta(impianti[s].Tipo, tipo);
        // The registry's fuel when one is chosen; else the document's fuel stays.
        const std::string combustibile =
            DescrizioneCodiceVeneto(CombustibiliVeneto(s), cert(impianti[s].ColCombustibile));
        if (!combustibile.empty()) imposta(impianti[s].Combustibile, combustibile);
    }
    // Set without a test, unlike the plants above: with no typology chosen, whatever the variable
    // held is replaced by an empty text.
    imposta("TIPOL_EDIL", DescrizioneCodiceVeneto(TipologieEdilizieListaVeneto(), gen("VeNetTipologiaEdilizia")));
    imposta("TIPOL_COSTR", Text(gen("VeNetTipologiaCostruttiva")));
    imposta("PROV_RESP", Text(cert("VeNetProvenienza")));
}

} // namespace kelvo::certificates
