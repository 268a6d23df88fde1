// The energy audit report: the plants of a zone. Figures come from the audit
// engine's zone; the texts and pictures the auditor attached to each system
// come from the document's plant tables, each row found by its own key.

#include "audit/dmStampaRelazioneDiagnosi.h"

#include "audit/StampaDiagnosiLocali.h"
#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "framework/KelvoUtils.h"
#include "reports/ReportFormat.h"

#include <functional>

namespace kelvo::audit {

using namespace kelvo::engine;

namespace impiantiDiagnosi {

// Code 0 is the user-defined kind, whose row has no code: it has no text.
const char *const kTerminaliRaff[] = {"",
                                      "Ventilconvettori idronici",
                                      "Terminali ad espansione diretta",
                                      "Unit\u00e0 interne sistemi split",
                                      "Armadi autonomi",
                                      "Ventilconvettori industriali posti in ambiente",
                                      "Travi fredde",
                                      "Bocchette in sistemi ad aria canalizzata",
                                      "Anemostati",
                                      "Diffusori lineari a soffitto",
                                      "Terminali sistemi a dislocamento",
                                      "Pannelli isolati annegati a pavimento",
                                      "Pannelli isolati annegati a soffitto"};
// The position in the table is the stored code, so the order must not change: a "Regolazione" of 2
// reads "Controllore di zona". Code 0 gives an empty text, which FieldsImpiantiZona then counts as
// no control to show.
const char *const kRegolazioneRaff[] = {"", "Regolazione centralizzata", "Controllore di zona",
                                        "Controllo singolo ambiente"};
// Here code 0 is a real kind, so the table has no empty first entry: a "TipoCelle" of 0 reads as
// monocrystalline silicon and 5 as cadmium telluride. A blank entry put in front, to match the two
// cooling tables, would shift the text of the stored codes by one.
const char *const kTipoPannelloFV[] = {"Silicio monocristallino",
                                       "Silicio policristallino",
                                       "Film sottile di silicio amorfo",
                                       "Altri strati di film sottile",
                                       "Film sottile di rame-indio-gallio-diselenide",
                                       "Film sottile di cadmio-telloride"};


// Decides whether a picture alone is enough to show a section: null and empty both count as no
// picture. The flags of FieldsImpiantiZona and the distribution rows of FillZoneSystems rely on
// it.
bool PresenteImmagine(const Variant &V) { return !V.IsNullOrEmpty(); }

// A heating plant linked to the zone, with the services of the link.
struct TCentraleZona {
    // Not null in the list built by CentraliZona, which drops links without a plant, so the loops
    // over that list use it unchecked.
    IUNICentraleTermicaPtr Centrale;
    // What this zone takes from the plant, read from the link and not from the plant itself.
    // FillZoneSystems uses it as the first of two filters on the generation bands.
    TUNIServizi Servizi;
};

// Collects the zone's heating plants in the order of its links. A zone without a list of links
// gives an empty vector, so callers can loop over the result without a test of their own.
std::vector<TCentraleZona> CentraliZona(const TUNIZonaTermica &Z)
{
    std::vector<TCentraleZona> r;
    const IUNICentraliTermicheItemsPtr items = Z.GetCentraliTermiche();
    // The list pointer is tested inside the loop condition, so a null list ends the loop before
    // GetCount is reached. The other loops over engine lists here follow the same pattern, and the
    // test must stay first.
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto link = items->GetItem(i);
        // Two cases are dropped together: a null link, for which the conditional yields null, and
        // a link that names no plant.
        if (const IUNICentraleTermicaPtr c = link ? link->GetCentraleTermica() : nullptr)
            r.push_back({c, link->GetServizi()});
    }
    return r;
}

// A collector is recognised by the interface it implements, not by a type code. A null generator
// casts to null and so counts as not solar. This test splits the generators between the generation
// bands and the solar band.
bool IsSolareTermico(const IUNIGeneratorePtr &G) { return std::dynamic_pointer_cast<IUNIGeneratoreST>(G) != nullptr; }

// A zone has a single link to an electric plant, unlike the list of heating plants. The result is
// null when the link is missing, so callers must test it before use.
IUNICentraleElettricaPtr CentraleElettricaZona(const TUNIZonaTermica &Z)
{
    const IUNICentraleElettricaItemPtr link = Z.GetCentraleElettrica();
    return link ? link->GetCentraleElettrica() : nullptr;
}

} // namespace impiantiDiagnosi


// Turns a set of services into one text, in the order of the table and not of choice. Heating with
// hot water gives "Riscaldamento + acqua calda sanitaria", cooling alone gives "Solo
// raffrescamento", and an empty set gives an empty text.
std::string ServicesText(TUNIServizi Servizi)
{
    // The names must stand in the order in which ServizioAt numbers the services. The size comes
    // from kServiziCount, so raising that count without adding a name still compiles and leaves a
    // null pointer, which must not reach the string vector.
    static const char *const nomi[kServiziCount] = {"riscaldamento", "acqua calda sanitaria", "raffrescamento",
                                                    "ventilazione", "illuminazione"};
    std::vector<std::string> presenti;
    for (int i = 0; i < kServiziCount; ++i)
        if (Servizi.Contains(ServizioAt(i))) presenti.push_back(nomi[i]);
    if (presenti.empty()) return {};
    // A single service keeps its lower-case initial because "Solo" opens the text; with two or
    // more, the first name opens it and is capitalised instead.
    if (presenti.size() == 1) return "Solo " + presenti[0];
    std::string r = CapitalizeFirst(presenti[0]);
    for (size_t i = 1; i < presenti.size(); ++i) r += " + " + presenti[i];
    return r;
}

// Appends the zone's single-valued fields to R and leaves what the caller already put there. The
// "Sistema..." flags are added whether or not the zone has the system, while the texts, pictures
// and power are added only when it has one. Lists of items are left to FillZoneSystems.
void TStampaRelazioneDiagnosi::FieldsImpiantiZona(const TUNIZonaTermica &Z,
                                                  std::vector<std::pair<std::string, Variant>> &R)
{
    using namespace impiantiDiagnosi;
    db::TADOConnection &conn = documento_.Connection;
    const auto centrali = CentraliZona(Z);
    const IUNISistemiRiscaldamentoPtr risc = Z.GetSistemiRiscaldamento();
    const IUNISistemiAcquaCaldaPtr acs = Z.GetSistemiAcquaCalda();
    const IUNISistemiRaffrescamentoPtr raff = Z.GetSistemiRaffrescamento();
    // A list that exists but holds nothing counts as no system. These flags also guard the
    // GetItem(0) calls further down, which need at least one item.
    const bool conRisc = risc && risc->GetCount() > 0, conAcs = acs && acs->GetCount() > 0,
               conRaff = raff && raff->GetCount() > 0;

    // Both flags look at the linked plants whatever service the link is for: one tank or one solar
    // collector in one of them is enough. The bands in FillZoneSystems apply no service filter to
    // these items either, so flag and rows agree.
    bool accumulo = false, st = false;
    for (const TCentraleZona &c : centrali) {
        if (c.Centrale->GetAccumuli() && c.Centrale->GetAccumuli()->GetCount() > 0) accumulo = true;
        const IUNIGeneratoriPtr g = c.Centrale->GetGeneratori();
        for (int i = 0; g && i < g->GetCount(); ++i)
            if (IsSolareTermico(g->GetItem(i))) st = true;
    }
    const IUNICentraleElettricaPtr el = CentraleElettricaZona(Z);
    R.emplace_back("EsisteRaffrescamento", Variant(conRaff));
    R.emplace_back("EsisteAccumulo", Variant(accumulo));
    R.emplace_back("EsisteST", Variant(st));
    // The order of the tests matters: the plant, then its generator list, then the count, so that
    // a null pointer stops the chain before it is used. The two fields after it follow the same
    // order.
    R.emplace_back("EsisteFV", Variant(el && el->GetGeneratori() && el->GetGeneratori()->GetCount() > 0));
    R.emplace_back("Apparecchiatura", Variant(Z.GetApparecchiature() && Z.GetApparecchiature()->GetCount() > 0));
    R.emplace_back("CarichiTermici", Variant(Z.GetCarichiTermici() && Z.GetCarichiTermici()->GetCount() > 0));

    // Hot water from the zone's first hot-water system; without one the
    // fields stay empty rather than showing another system's.
    if (conAcs) {
        // The engine's system ID is the key into both document tables, but under different
        // columns: "ID" in Zone_Sistemi and "IDSistema" in Distribuzione.
        const int id = acs->GetItem(0)->GetID();
        const TRigaDocumentoDiagnosi sis(conn, "Zone_Sistemi", "ID", id);
        const TRigaDocumentoDiagnosi dis(conn, "Distribuzione", "IDSistema", id);
        const std::string erog = sis.Testo("DescrizioneErogazione"), distr = dis.Testo("DescrizioneACS");
        const Variant imgErog = sis.Immagine("ImmagineErogazione"), imgDistr = dis.Immagine("ImmagineACS");
        R.emplace_back("ErogazioneACSDescrizione", Variant(erog));
        R.emplace_back("ErogazioneACSImmagine", imgErog);
        // The section flag follows the auditor's material, not the existence of the system: a
        // hot-water system with neither text nor picture gives false, one with only a picture
        // gives true.
        R.emplace_back("SistemaErogazioneACS", Variant(!erog.empty() || PresenteImmagine(imgErog)));
        R.emplace_back("ErogazioneACSDistribuzione", Variant(distr));
        R.emplace_back("ErogazioneDistribuzioneACSImmagine", imgDistr);
        R.emplace_back("SistemaDistribuzioneACS", Variant(!distr.empty() || PresenteImmagine(imgDistr)));
    } else {
        R.emplace_back("SistemaErogazioneACS", Variant(false));
        R.emplace_back("SistemaDistribuzioneACS", Variant(false));
    }

    // Cooling from the zone's first cooling system, its distribution from
    // that system's own row.
    if (conRaff) {
        const int id = raff->GetItem(0)->GetID();
        const TRigaDocumentoDiagnosi sis(conn, "Zone_Sistemi", "ID", id);
        const TRigaDocumentoDiagnosi dis(conn, "Distribuzione", "IDSistema", id);
        // The cooling codes have their own table. The heating table kTerminali, used in
        // FillZoneSystems, numbers its entries for another set of terminals, so the two must not
        // be swapped.
        const std::string terminale = VoceTabella(kTerminaliRaff, sis.Valore("TerminaliIndex"));
        const std::string descr = sis.Testo("DescrizioneEmissioneRaffr");
        // The total is the number of terminals times P: 4 terminals with a P of 2.5 give 10. The
        // number itself is kept for the section flag below, and only the displayed field is turned
        // into text with two decimals.
        const double potenza = sis.Numero("NumTerm") * sis.Numero("P");
        const Variant img = sis.Immagine("ImmagineEmissioneRaffr");
        R.emplace_back("EmissioneRaffrescamentoTerminale", Variant(terminale));
        R.emplace_back("EmissioneRaffrescamentoDescrizione", Variant(descr));
        R.emplace_back("EmissioneRaffrescamentoPotenza", Variant(reports::FormatFloatVariant(Variant(potenza), 2)));
        R.emplace_back("EmissioneRaffrescamentoImmagine", img);
        // One of four things is enough to show the emission section: a known terminal, a text, a
        // picture or a power other than zero. A user-defined terminal, whose name is empty, can
        // still appear through the other three.
        R.emplace_back("SistemaEmissioneRaffr",
                       Variant(!terminale.empty() || !descr.empty() || PresenteImmagine(img) || potenza != 0));
        // Control is judged apart from emission, so one section can show while the other stays
        // hidden for the same system.
        const std::string regolazione = VoceTabella(kRegolazioneRaff, sis.Valore("Regolazione"));
        const std::string descrReg = sis.Testo("DescrizioneRegolazioneRaffr");
        const Variant imgReg = sis.Immagine("ImmagineRegolazioneRaffr");
        R.emplace_back("RegolazioneRaffrescamentoRegolazione", Variant(regolazione));
        R.emplace_back("RegolazioneRaffrescamentoDescrizione", Variant(descrReg));
        R.emplace_back("RegolazioneRaffrescamentoImmagine", imgReg);
        R.emplace_back("SistemaRegolazioneRaffr",
                       Variant(!regolazione.empty() || !descrReg.empty() || PresenteImmagine(imgReg)));
        const std::string descrDis = dis.Testo("DescrizioneRaffr");
        const Variant imgDis = dis.Immagine("ImmagineRaffr");
        R.emplace_back("DistribuzioneRaffrescamentoDescrizione", Variant(descrDis));
        R.emplace_back("DistribuzioneRaffrescamentoImmagine", imgDis);
        R.emplace_back("SistemaDistribuzioneRaffr", Variant(!descrDis.empty() || PresenteImmagine(imgDis)));
    } else {
        // The same three flags as in the branch above, set to false, so that they have a value for
        // a zone without cooling too.
        for (const char *n : {"SistemaEmissioneRaffr", "SistemaRegolazioneRaffr", "SistemaDistribuzioneRaffr"})
            R.emplace_back(n, Variant(false));
    }

    // The heating flags depend only on the zone having a heating system, because the details are
    // rows of the bands filled by FillZoneSystems, one set per system, and not fields of this
    // list.
    for (const char *n : {"SistemiEmissioneRisc", "SistemiRegolazioneRisc", "SistemiDistribuzioneRisc",
                          "SistemiGenerazioneRisc"})
        R.emplace_back(n, Variant(conRisc));
    R.emplace_back("SistemaGenerazioneACS", Variant(conAcs));
    R.emplace_back("SistemaGenerazioneRaffr", Variant(conRaff));
}

// Refills the detail bands for the zone in CurrentZone. The engine says which items exist and
// gives most figures; the document's row with the same ID adds the texts and pictures. The bands
// hold one zone at a time, so this must run again whenever CurrentZone changes.
void TStampaRelazioneDiagnosi::FillZoneSystems()
{
    using namespace impiantiDiagnosi;
    framework::TMemData *bande[] = {&ZonaSistemiEmissione, &ZonaSistemiRegolazione, &ZonaSistemiDistribuzione,
                                    &ZonaSistemiGenerazione, &ZonaSistemiGenerazioneACS,
                                    &ZonaSistemiGenerazioneRaffrescamento, &ZonaSistemiAccumulo, &ZonaSistemiFV,
                                    &ZonaSistemiST, &Apparecchiature, &Combustibili, &Illuminazione};
    // The bands are emptied before the zone is checked, so that an early return leaves them empty
    // and not filled with the rows of the zone before.
    for (framework::TMemData *b : bande) SvuotaDiagnosi(*b);
    // The cast gives null both when there is no current zone and when the current object is not a
    // zone of this type.
    const auto *z = dynamic_cast<const TUNIZonaTermica *>(CurrentZone.get());
    if (!z) return;
    db::TADOConnection &conn = documento_.Connection;

    const IUNISistemiRiscaldamentoPtr risc = z->GetSistemiRiscaldamento();
    for (int i = 0; risc && i < risc->GetCount(); ++i) {
        const IUNISistemaRiscaldamentoPtr s = risc->GetItem(i);
        const int id = s->GetID();
        const TRigaDocumentoDiagnosi sis(conn, "Zone_Sistemi", "ID", id);
        const int terminale = int(s->GetEmissioneTerminali()), regolazione = int(s->GetRegolazioneTipo());
        // Emission and control get a row for each heating system even if the auditor attached
        // nothing, since the terminal, the power and the control type still have to be listed.
        RigaDiagnosi(ZonaSistemiEmissione, {{"ID", Variant(id)},
                                            {"IDTipo", Variant(terminale)},
                                            {"Potenza", Variant(s->GetPedes())},
                                            {"Tipo", Variant(VoceTabella(kTerminali, terminale))},
                                            {"Testo", Variant(sis.Testo("DescrizioneEmissioneRisc"))},
                                            {"Immagine", sis.Immagine("ImmagineEmissioneRisc")}});
        RigaDiagnosi(ZonaSistemiRegolazione, {{"ID", Variant(id)},
                                              {"IDRegolazione", Variant(regolazione)},
                                              {"Regolazione", Variant(VoceTabella(kMemRegolazione, regolazione))},
                                              {"Testo", Variant(sis.Testo("DescrizioneRegolazioneRisc"))},
                                              {"Immagine", sis.Immagine("ImmagineRegolazioneRisc")}});
        const TRigaDocumentoDiagnosi dis(conn, "Distribuzione", "IDSistema", id);
        const std::string testo = dis.Testo("DescrizioneRisc");
        const Variant img = dis.Immagine("ImmagineRisc");
        // Distribution has nothing to list beyond the text and the picture, so a system with
        // neither gets no row; otherwise the band would show a blank entry.
        if (!testo.empty() || PresenteImmagine(img))
            RigaDiagnosi(ZonaSistemiDistribuzione, {{"ID", Variant(id)}, {"Testo", Variant(testo)}, {"Immagine", img}});
    }

    const auto centrali = CentraliZona(*z);
    // Each entry ties a band to the service it shows and to the name of its text field. That name
    // differs, "Testo" for heating and "Descrizione" for the other two, although the value comes
    // from the same document column.
    const std::tuple<framework::TMemData *, TUNIServizio, const char *> generazione[] = {
        {&ZonaSistemiGenerazione, TUNIServizio::ueServizioRiscaldamento, "Testo"},
        {&ZonaSistemiGenerazioneACS, TUNIServizio::ueServizioAcquaCalda, "Descrizione"},
        {&ZonaSistemiGenerazioneRaffrescamento, TUNIServizio::ueServizioRaffrescamento, "Descrizione"}};
    // With the service in the outer loop, a boiler that makes both heating and hot water gets a
    // row in each of the two bands, provided the plant's link covers both.
    for (const auto &[banda, servizio, campoTesto] : generazione)
        for (const TCentraleZona &c : centrali) {
            // First filter, the link: a plant linked to the zone for heating only stays out of the
            // hot-water band even if its boiler also makes hot water.
            if (!c.Servizi.Contains(servizio)) continue;
            const IUNIGeneratoriPtr g = c.Centrale->GetGeneratori();
            for (int i = 0; g && i < g->GetCount(); ++i) {
                const IUNIGeneratorePtr gen = g->GetItem(i);
                // Second filter, the generator's own services. Solar collectors are left out
                // whatever they serve, because they have a band of their own with other fields.
                if (IsSolareTermico(gen) || !gen->GetServizi().Contains(servizio)) continue;
                const TRigaDocumentoDiagnosi riga(conn, "GeneratoriTermici", "ID", gen->GetID());
                // The generator as the user named it; the engine's class name only without one.
                std::string nome = TreeName(gen->GetID());
                if (nome.empty()) nome = gen->GetItemName();
                RigaDiagnosi(*banda, {{"ID", Variant(gen->GetID())},
                                      {"Generatore", Variant(nome)},
                                      {"Potenza", Variant(reports::FormatFloatPattern("0.00", gen->GetPnh()))},
                                      {campoTesto, Variant(riga.Testo("Descrizione"))},
                                      {"Immagine", riga.Immagine("Immagine")}});
            }
        }

    for (const TCentraleZona &c : centrali) {
        const IUNIAccumuliPtr a = c.Centrale->GetAccumuli();
        for (int i = 0; a && i < a->GetCount(); ++i) {
            const IUNIAccumuloPtr acc = a->GetItem(i);
            const TRigaDocumentoDiagnosi riga(conn, "Accumuli", "ID", acc->GetID());
            // The services shown are the tank's own, not those of the link between plant and zone,
            // so they may name a service this zone does not take.
            RigaDiagnosi(ZonaSistemiAccumulo, {{"ID", Variant(acc->GetID())},
                                               {"Servizio", Variant(ServicesText(acc->GetServizi()))},
                                               {"Descrizione", Variant(riga.Testo("Descrizione"))},
                                               {"Immagine", riga.Immagine("Immagine")}});
        }
        const IUNIGeneratoriPtr g = c.Centrale->GetGeneratori();
        for (int i = 0; g && i < g->GetCount(); ++i) {
            const IUNIGeneratorePtr gen = g->GetItem(i);
            if (!IsSolareTermico(gen)) continue;
            const TRigaDocumentoDiagnosi riga(conn, "GeneratoriTermici", "ID", gen->GetID());
            // Only the ID comes from the engine here. Area, collector type, tilt and orientation
            // are read from the document's row, together with the text and the picture.
            RigaDiagnosi(ZonaSistemiST, {{"ID", Variant(gen->GetID())},
                                         {"Superfice", Variant(riga.Numero("AreaCaptante"))},
                                         {"Collettore", Variant(VoceTabella(kTipoCollettoreST, riga.Valore("TipoCollettore")))},
                                         {"Inclinazione", Variant(riga.Numero("solInclinazione"))},
                                         {"Orientamento", Variant(riga.Numero("solOrientamento"))},
                                         {"Descrizione", Variant(riga.Testo("Descrizione"))},
                                         {"Immagine", riga.Immagine("Immagine")}});
        }
    }

    if (const IUNICentraleElettricaPtr el = CentraleElettricaZona(*z)) {
        const IUNIGeneratoriFVPtr g = el->GetGeneratori();
        for (int i = 0; g && i < g->GetCount(); ++i) {
            const IUNIGeneratoreFVPtr fv = g->GetItem(i);
            const TRigaDocumentoDiagnosi riga(conn, "GeneratoriElettrici", "ID", fv->GetID());
            // Area and peak power are the engine's figures, while the cell type is read from the
            // document as a code and turned into text by its table.
            RigaDiagnosi(ZonaSistemiFV, {{"ID", Variant(fv->GetID())},
                                         {"Superfice", Variant(fv->GetSuperficieCaptazione())},
                                         {"Potenza", Variant(fv->GetPotenzaPicco())},
                                         {"Pannello", Variant(VoceTabella(kTipoPannelloFV, riga.Valore("TipoCelle")))},
                                         {"Descrizione", Variant(riga.Testo("Descrizione"))},
                                         {"Immagine", riga.Immagine("Immagine")}});
        }
    }

    const IUNIApparecchiatureItemsPtr app = z->GetApparecchiature();
    for (int i = 0; app && i < app->GetCount(); ++i) {
        const auto a = app->GetItem(i);
        RigaDiagnosi(Apparecchiature, {{"ID", Variant(a->GetID())},
                                       {"Apparecchiatura", Variant(a->GetApparecchiatura())},
                                       {"Ore", Variant(a->GetOreMedie())},
                                       {"Potenza", Variant(a->GetPotenza())}});
    }
    // The carrier's name: the fixed ones, or the document's fuel as stored.
    auto NomeVettoreCarico = [&](const Variant &Id) {
        // Null, zero and negative codes stand for the fixed carriers, which the framework names. A
        // positive code is the ID of a row in Combustibili, so 12 is looked up there; if no such
        // row is found the name is empty.
        if (Id.IsNullOrEmpty() || Id.AsInteger() <= 0) return framework::EnergyCarrierName(Id, documento_.Combustibili);
        const Variant n = db::LookupValue(conn, "SELECT Nome FROM Combustibili WHERE ID = ?", Variant(Id.AsInteger()));
        return n.IsNullOrEmpty() ? std::string() : n.AsString();
    };
    const IUNICarichiTermiciItemsPtr carichi = z->GetCarichiTermici();
    for (int i = 0; carichi && i < carichi->GetCount(); ++i) {
        const auto c = carichi->GetItem(i);
        // The document's row is needed only for the carrier code; the description, yearly energy
        // and recovery factor come from the engine item.
        const TRigaDocumentoDiagnosi riga(conn, "Zone_CarichiTermici", "ID", c->GetID());
        RigaDiagnosi(Combustibili,
                     {{"ID", Variant(c->GetID())},
                      {"Descrizione", Variant(c->GetDescrizione())},
                      {"Combustibile", Variant(NomeVettoreCarico(riga.Valore("Combustibile")))},
                      {"Energia", Variant(c->GetEnergiaAnnuale())},
                      {"Fattore", Variant(c->GetFattoreRecupero())}});
    }
    const IUNIIlluminazioneItemsPtr lampade = z->GetIlluminazione();
    for (int i = 0; lampade && i < lampade->GetCount(); ++i) {
        const auto l = lampade->GetItem(i);
        RigaDiagnosi(Illuminazione, {{"ID", Variant(l->GetID())},
                                     {"Lampada", Variant(l->GetTipoLampada())},
                                     {"Numero", Variant(l->GetNumero())},
                                     {"Potenza", Variant(l->GetPotenzaNominale())}});
    }
    // Rewinds the bands, so that whoever reads them next starts from the first row wherever the
    // filling left them.
    for (framework::TMemData *b : bande) b->First();
}

} // namespace kelvo::audit
