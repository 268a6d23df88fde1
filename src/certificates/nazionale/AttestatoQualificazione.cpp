/*
 * Gathers the figures and texts of the energy-qualification certificate for one certification,
 * lets a window edit the descriptive columns, and hands the result out as name and value pairs for
 * a template. The constructor fixes the certification and clones two datasets; Execute then runs
 * Prepara, which fills the computed strings from the engine results, before the window is shown.
 * Impianti and Rinnovabili supply the plant part of those strings by walking the certified zones.
 * Edits go into the clones, whose edit state doubles as the modified flag, and SalvaModifiche
 * posts them. Variabili reads the prepared strings and the clones, so it needs Prepara to have run
 * first.
 */
#include "AttestatoQualificazione.h"

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"
#include "certificates/CertificatesLocali.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "reports/ReportFormat.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kelvo::certificates {

namespace {

using engine::TUNIServizio;

// Reads a column by name and yields null when the dataset has no such column, so callers treat a
// missing column like an empty one.
Variant CampoQualificazione(const db::TDataSet &D, const std::string &Nome)
{
    const db::TField *f = D.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}

// Appends the text on a line of its own unless the list already holds it.
void AggiungiRiga(std::string &Lista, const std::string &Testo)
{
    const std::string t = Trimmed(Testo);
    if (t.empty() || Lista.find(t) != std::string::npos) return;
    Lista += (Lista.empty() ? "" : "\r\n") + t;
}

// The set has already merged equal texts and sorted them, so the lines come out in alphabetical
// order and not in the order in which plants were met.
std::string RigheQualificazione(const std::set<std::string> &Testi)
{
    std::string r;
    for (const std::string &t : Testi)
        if (!Trimmed(t).empty()) r += (r.empty() ? "" : "\r\n") + Trimmed(t);
    return r;
}

// Every line break as the vertical tab the template's paragraphs keep.
std::string Convertito(const std::string &s)
{
    // A "\r\n" pair counts as one break, a lone "\r" or "\n" as one each: "a\r\nb\rc" becomes
    // "a\vb\vc".
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            // Steps over the "\n" of a pair; without this the pair would give two vertical tabs.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            r += '\v';
        } else if (s[i] == '\n') {
            r += '\v';
        } else {
            r += s[i];
        }
    }
    return r;
}

// The plants linked to the certified zones: for each unit item in order,
// each zone in order, each link in order; each plant once, with the link
// through which it was first met.
template <class F>
void PerCollegamento(const engine::IUNICertificazionePtr &R, F &&Visita)
{
    // The visitor receives zones, not plants. Each caller walks the links of the zone and keeps
    // its own list of plants met, because several zones can share one plant.
    const engine::IUNISubalterniItemsPtr items = R->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr sub = items->GetItem(i)->GetSubalterno();
        if (!sub) continue;
        const engine::IUNIZoneTermichePtr zone = sub->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j) {
            // The plant links are read from the concrete zone class, so an item of another class
            // is passed over.
            const auto *zona = dynamic_cast<const engine::TUNIZonaTermica *>(zone->GetItem(j).get());
            if (zona) Visita(*zona);
        }
    }
}

// Solar plants are recognised by their item name, so this string has to match the one the engine
// gives them.
bool SolareQualificazione(const engine::IUNIGeneratorePtr &G) { return G->GetItemName() == "SolareTermico"; }

} // namespace

// The "\r\n" breaks belong to the text; Variabili turns them into vertical tabs when it passes the
// list to the template.
const char *const TAttestatoQualificazioneForm::RiferimentoNormeTecniche =
    "UNI EN ISO 6946: resistenza termica e trasmittanza termica,\r\n"
    "UNI EN ISO 14683: ponti termici in edilizia\r\n"
    "UNI EN ISO 13789: coefficiente di perdita di calore per trasmissione,\r\n"
    "UNI EN ISO 10077: trasmittanza dei componenti finestrati,\r\n"
    "UNI EN ISO 13370: scambi di energia termica tra edificio e terreno,\r\n"
    "UNI EN ISO 13790: calcolo del fabbisogno di energia,\r\n"
    "UNI/TS 11300: determinazione del fabbisogno di energia,\r\n"
    "UNI 10349: dati climatici,\r\n"
    "UNI 10351, UNI 10355, UNI EN ISO 10456: materiali da costruzione,\r\n"
    "Raccomandazioni CTI R 14";
const char *const TAttestatoQualificazioneForm::MetodoValutazione = "UNI/TS 11300";

// The position in this list is what the TipoTerminali column stores, from 0 for the first entry to
// 13 for the last. Inserting, removing or reordering entries would change the meaning of saved
// certificates; a new type can go at the end.
const std::vector<std::string> &TAttestatoQualificazioneForm::TipiTerminali()
{
    static const std::vector<std::string> tipi = {"Radiatori su parete esterna",
                                                  "Radiatori su parete interna",
                                                  "Ventilconvettori",
                                                  "Termoconvettori",
                                                  "Bocchette",
                                                  "Generatore d'aria calda",
                                                  "Generatore d'aria calda a condensazione",
                                                  "Aerotermi ad acqua",
                                                  "Strisce radianti",
                                                  "Riscaldatore ad infrarossi",
                                                  "Pannelli radianti annegati a pavimento",
                                                  "Pannelli radianti isolati su parete esterna",
                                                  "Pannelli radianti annegati a soffitto",
                                                  "Pannelli radianti a parete"};
    return tipi;
}

TAttestatoQualificazioneForm::TAttestatoQualificazioneForm(document::TDocument &Doc) : Document(Doc)
{
    // The ID is read from the current record further down, so an inactive or empty dataset has to
    // be refused first.
    if (!Doc.Certificazioni.Active() || Doc.Certificazioni.IsEmpty())
        throw EWarning("Nessuna certificazione selezionata");
    FCertificationID = Doc.Certificazioni.FieldByName("ID").AsInteger();
    // Without a calculated engine the form still opens, with Risultati null: the descriptive
    // columns can be edited, Prepara leaves out the computed part and CheckStampa refuses to
    // print. With an engine, a missing result is an error.
    if (Doc.HasEngine()) {
        Engine = Doc.GetEngine();
        Risultati = Engine ? Engine->GetCertificazioni()->FindByID(FCertificationID) : nullptr;
        // A certification added after the last calculation has no result.
        if (!Risultati) throw EWarning("Calcolo non ancora effettuato");
    }
    db::CloneDataSet(DatiGenerali, Doc.DatiGenerali, db::ltUnspecified);
    db::CloneDataSet(Certificazioni, Doc.Certificazioni, db::ltUnspecified);
    // The filter holds the clone on this certification, so later field reads and edits cannot land
    // on another record. First then places the cursor on it.
    Certificazioni.SetFilter("ID = " + std::to_string(FCertificationID));
    Certificazioni.SetFiltered(true);
    Certificazioni.First();
}

TAttestatoQualificazioneForm::~TAttestatoQualificazioneForm() = default;

bool TAttestatoQualificazioneForm::InEdit(const db::TDataSet &D) const
{
    // Inactive datasets count as not being edited, which lets Modified and CancelEdits run at any
    // time.
    return D.Active() && (D.State() == db::dsEdit || D.State() == db::dsInsert);
}

bool TAttestatoQualificazioneForm::Modified() const { return InEdit(DatiGenerali) || InEdit(Certificazioni); }

std::string TAttestatoQualificazioneForm::Testo(const db::TDataSet &D, const std::string &Colonna) const
{
    // TipoTerminali holds a list position, so it is shown through TipiTerminali: 2 gives
    // "Ventilconvettori", while 14 or -1 lie outside the list and give an empty text. The dataset
    // is compared by address, so a column of the same name in DatiGenerali would be shown as it
    // stands.
    if (&D == &Certificazioni && Colonna == "TipoTerminali") {
        const Variant v = CampoQualificazione(D, Colonna);
        if (v.IsNullOrEmpty()) return {};
        const int i = v.AsInteger();
        return i >= 0 && i < int(TipiTerminali().size()) ? TipiTerminali()[size_t(i)] : std::string();
    }
    return Text(CampoQualificazione(D, Colonna));
}

void TAttestatoQualificazioneForm::EditDatiGenerali()
{
    // Calling this again during an edit changes nothing, so each setter can call it freely. It is
    // also how a change to the certification alone is made to show on the general data.
    if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
}

void TAttestatoQualificazioneForm::Prepara()
{
    // While this flag is set the two SetTesto methods return at once, so change events raised
    // during the preparation are not taken for typing.
    FLoading = true;
    const auto g = [&](const char *n) { return Trimmed(Text(CampoQualificazione(DatiGenerali, n))); };
    // Street and number, then postcode, then town; an empty part goes with its separator.
    std::string via = g("Indirizzo");
    // A house number is added only to a street that exists. "Via Roma", "12", "20100", "Milano"
    // give "Via Roma 12, 20100, Milano"; without the postcode the result is "Via Roma 12, Milano".
    if (!via.empty() && !g("Civico").empty()) via += " " + g("Civico");
    Ubicazione.clear();
    for (const std::string &parte : {via, g("CAP"), g("Comune")})
        if (!parte.empty()) Ubicazione += (Ubicazione.empty() ? "" : ", ") + parte;

    // The classification names live in the archive database, not in the document's own. If the
    // owner is no documents manager or has no archive, DestinazioneUso keeps the value it had.
    if (auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner()))
        if (framework::TArchiveBase *archivio = manager->GetArchiveData()) {
            const Variant c = db::LookupValue(archivio->Connection,
                                              "SELECT Classificazione, Descrizione FROM Classificazioni WHERE ID = ?",
                                              CampoQualificazione(DatiGenerali, "Classificazione"));
            // The query asks for two columns, so a row found arrives as an array: code first, then
            // description.
            if (c.IsArray()) DestinazioneUso = Text(c[0]) + " - " + Text(c[1]);
        }

    if (Risultati) {
        // The building class decides whether the index refers to floor area or to gross volume;
        // the unit here and the divisor below must follow the same flag.
        PerSuperficie = Engine->IsIndiceSuSuperficie(Risultati->GetClasse());
        Unita = PerSuperficie ? "kWh/m\u00b2" : "kWh/m\u00b3";
        const double v = Risultati->GetVolumeLordo(), s = Risultati->GetSuperficieDisperdente();
        Volume = reports::FormatFloatVariant(Variant(v), 1);
        Area = reports::FormatFloatVariant(Variant(s), 1);
        // The shape ratio is left blank for a zero volume, where it has no value. A surface of 540
        // over a volume of 900 gives 0.6.
        SV = v != 0 ? reports::FormatFloatVariant(Variant(s / v), 3) : std::string();
        SuperficieUtile = reports::FormatFloatVariant(Variant(Risultati->GetSuperficieUtile()), 1);
        const engine::IUNIServiziDoubleCollectionPtr q = Risultati->GetQPnren();
        // A result without a non-renewable energy collection, or without its heating part, counts
        // as a need of zero.
        const engine::IUNIDoubleCollectionPtr qh = q ? q->GetServizio(TUNIServizio::ueServizioRiscaldamento) : nullptr;
        const double totale = qh ? qh->Sum() : 0;
        // The total is divided by the reference quantity to get the index: 12000 kWh give 120 on a
        // useful area of 100 m², or 40 on a gross volume of 300 m³.
        const double rif = PerSuperficie ? Risultati->GetSuperficieUtile() : Risultati->GetVolumeLordo();
        Fabbisogno = reports::FormatFloatVariant(Variant(totale), 3);
        Indice = reports::FormatFloatVariant(Variant(totale / rif), 2);
        Limite = reports::FormatFloatVariant(Variant(Engine->GetEPHLimite(Risultati, true)), 2);
        Impianti();
        Rinnovabili();
    }
    // Has to follow Impianti, which raises AlFocolare as soon as one combustion generator for
    // heating is found.
    EtichettaPotenza = AlFocolare ? "Potenza nominale al focolare" : "Potenza utile nominale";
    FLoading = false;

    // The permit's year stands for an unknown construction year.
    const Variant anno = CampoQualificazione(DatiGenerali, "AnnoCostruzione");
    const Variant concessione = CampoQualificazione(DatiGenerali, "DataConcessione");
    // Applies only when the year is null and the permit date is set; a permit of 12 May 1987 gives
    // 1987. The value goes straight into the field and opens an edit, so Modified can be true
    // before the user has typed anything. Leaving without saving drops it again.
    if (anno.IsNull() && !concessione.IsNullOrEmpty() && concessione.AsDateTime() != 0) {
        EditDatiGenerali();
        DatiGenerali.FieldByName("AnnoCostruzione").SetValue(Variant(DecodeDate(concessione.AsDateTime()).year));
    }
}

// Works in two passes: the first lists the distinct heating plants in the order in which the zones
// reach them, the second adds up their generators and merges their texts. Separating the two keeps
// a plant shared by several zones from being counted more than once in the power.
void TAttestatoQualificazioneForm::Impianti()
{
    std::vector<engine::IUNICentraleTermicaPtr> centrali;
    PerCollegamento(Risultati, [&](const engine::TUNIZonaTermica &zona) {
        const engine::IUNICentraliTermicheItemsPtr links = zona.GetCentraliTermiche();
        if (!links) return;
        for (int i = 0; i < links->GetCount(); ++i) {
            const auto link = links->GetItem(i);
            const engine::IUNICentraleTermicaPtr c = link->GetCentraleTermica();
            // The test is on the services of this link, not of the plant. A plant that gives one
            // zone hot water only is skipped here, but still enters the list through another zone
            // that it heats.
            if (!c || !link->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento)) continue;
            if (std::none_of(centrali.begin(), centrali.end(), [&](const auto &x) { return x == c; }))
                centrali.push_back(c);
        }
    });
    // Kept for comparison: a generator whose fuel is this same object gets the fixed name "Energia
    // elettrica" and needs no database lookup.
    const engine::IUNICombustibilePtr elettrica = Engine->GetEnergiaElettrica();
    double potenza = 0, potenzaCond = 0, prodottoCond = 0;
    std::set<std::string> tipi, combustibili;
    std::string distribuzione, regolazione;
    // -1 means that no plant row has been read yet; the loop below relies on it to recognise the
    // first one.
    TipoImpianto = -1;
    for (const engine::IUNICentraleTermicaPtr &c : centrali) {
        const engine::IUNIGeneratoriPtr generatori = c->GetGeneratori();
        for (int i = 0; i < generatori->GetCount(); ++i) {
            const engine::IUNIGeneratorePtr gen = generatori->GetItem(i);
            // Generators without the heating service and solar ones add neither power nor type nor
            // fuel.
            if (!gen->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento) || SolareQualificazione(gen)) continue;
            // The default power is Pnh; combustion generators replace it with Pcn just below, and
            // that is why the label of the power changes with AlFocolare.
            double p = gen->GetPnh();
            if (auto comb = engine::Supports<engine::IUNIGeneratoreCombustione>(gen)) {
                p = comb->GetPcn();
                AlFocolare = true;
                using enum engine::TUNIGeneratoreCombustioneTipo;
                switch (comb->GetTipo()) {
                case ueGeneratoreCombustioneStandard: tipi.insert("Generatore a combustibile standard"); break;
                case ueGeneratoreCombustioneCondensazione:
                    tipi.insert("Generatore a combustibile a condensazione");
                    Condensazione = true;
                    potenzaCond += p;
                    // Efficiencies are weighted by power, for condensing generators alone. Powers
                    // of 20 and 30 with values 98 and 103 give (1960 + 3090) / 50 = 101.
                    prodottoCond += comb->Geteta100() * p;
                    break;
                case ueGeneratoreCombustioneBassaTemperatura:
                    tipi.insert("Generatore a combustibile a bassa temperatura");
                    break;
                }
            } else if (engine::Supports<engine::IUNIPompaDiCalore>(gen)) {
                tipi.insert("Pompa di calore");
            } else if (engine::Supports<engine::IUNICogeneratore>(gen)) {
                tipi.insert("Cogenerazione");
            } else if (engine::Supports<engine::IUNITeleriscaldamento>(gen)) {
                tipi.insert("Teleriscaldamento");
            }
            // Reached by every generator that passed the filter, also by one whose kind matches
            // none of the branches above: it adds power but no type text.
            potenza += p;
            const engine::IUNICombustibilePtr fuel = gen->GetCombustibile();
            if (fuel && elettrica && fuel == elettrica) {
                combustibili.insert("Energia elettrica");
            } else if (fuel) {
                // Other fuels are named from the document's database by ID; an ID with no name
                // there adds nothing to the list.
                const std::string nome = Text(db::LookupValue(
                    Document.Connection, "SELECT Nome FROM Combustibili WHERE ID = ?", Variant(fuel->GetID())));
                if (!nome.empty()) combustibili.insert(nome);
            }
        }
        // The plant's texts, read by name: older templates lack some of them.
        auto riga = db::NewSQLQuery(Document.Connection, "SELECT * FROM CentraliTermiche WHERE ID = ?",
                                    Variant(c->GetID()));
        riga->Open();
        // A plant without a row has no texts or type to add, yet its generators have already been
        // counted above.
        if (riga->IsEmpty()) continue;
        const Variant t = CampoQualificazione(*riga, "TipoImpianto");
        // An empty type counts as 0, the autonomous plant.
        const int tipo = t.IsNullOrEmpty() ? 0 : t.AsInteger();
        // The first plant sets the type and any later one that differs turns it into 2, mixed.
        // Types 0, 0 stay 0; 0, 1 give 2, and a further 0 or 1 leaves it at 2.
        if (TipoImpianto < 0) TipoImpianto = tipo;
        else if (tipo != TipoImpianto) TipoImpianto = 2;
        AggiungiRiga(distribuzione, Text(CampoQualificazione(*riga, "Distribuzione")));
        AggiungiRiga(regolazione, Text(CampoQualificazione(*riga, "Regolatori")));
    }
    static const char *const descrizioni[] = {"Impianto autonomo", "Impianto centralizzato", "Impianto misto"};
    // The range test guards the array index and gives an empty text for -1, when no plant row was
    // found, and for a stored value above 2.
    TestoTipoImpianto = TipoImpianto >= 0 && TipoImpianto <= 2 ? descrizioni[TipoImpianto] : "";
    // With no heating plant the power is blank rather than zero; the efficiency is likewise blank
    // when no condensing power was summed, which also avoids dividing by zero.
    Potenza = centrali.empty() ? std::string() : reports::FormatFloatVariant(Variant(potenza), 1);
    Rendimento = potenzaCond != 0 ? reports::FormatFloatVariant(Variant(prodottoCond / potenzaCond), 1) : std::string();
    Distribuzione = Trimmed(distribuzione);
    Regolazione = Trimmed(regolazione);
    TipoGeneratore = RigheQualificazione(tipi);
    Combustibile = RigheQualificazione(combustibili);
}

// Collects the notes of the solar and photovoltaic generators behind the certified zones. Unlike
// Impianti it does not ask for the heating service, so solar plants that serve hot water alone are
// included.
void TAttestatoQualificazioneForm::Rinnovabili()
{
    // Solar thermal: each plant once, through the link it was first met by.
    std::vector<engine::IUNICentraleTermicaPtr> centrali;
    std::string solari, fv;
    PerCollegamento(Risultati, [&](const engine::TUNIZonaTermica &zona) {
        const engine::IUNICentraliTermicheItemsPtr links = zona.GetCentraliTermiche();
        if (!links) return;
        for (int i = 0; i < links->GetCount(); ++i) {
            const auto link = links->GetItem(i);
            const engine::IUNICentraleTermicaPtr c = link->GetCentraleTermica();
            if (!c || std::any_of(centrali.begin(), centrali.end(), [&](const auto &x) { return x == c; }))
                continue;
            centrali.push_back(c);
            const engine::IUNIGeneratoriPtr generatori = c->GetGeneratori();
            for (int g = 0; g < generatori->GetCount(); ++g) {
                const engine::IUNIGeneratorePtr gen = generatori->GetItem(g);
                // The product of the two service sets is their intersection: a solar generator
                // counts when it shares at least one service with the link. One that makes hot
                // water is left out if the link carries heating only.
                if (!SolareQualificazione(gen) || (gen->GetServizi() * link->GetServizi()).Empty()) continue;
                AggiungiRiga(solari, Text(db::LookupValue(Document.Connection,
                                                          "SELECT Note FROM GeneratoriTermici WHERE ID = ?",
                                                          Variant(gen->GetID()))));
            }
        }
    });
    // Photovoltaics: the zone's own electric plant, then those of its heating plants.
    std::vector<engine::IUNICentraleElettricaPtr> elettriche;
    // One visitor and one list serve both routes to an electric plant, so a plant tied to a zone
    // and also to its heating plant is listed once. A null link or plant is accepted and ignored.
    const auto visita = [&](const engine::IUNICentraleElettricaItemPtr &link) {
        const engine::IUNICentraleElettricaPtr e = link ? link->GetCentraleElettrica() : nullptr;
        if (!e || std::any_of(elettriche.begin(), elettriche.end(), [&](const auto &x) { return x == e; })) return;
        elettriche.push_back(e);
        const engine::IUNIGeneratoriFVPtr generatori = e->GetGeneratori();
        for (int g = 0; generatori && g < generatori->GetCount(); ++g)
            AggiungiRiga(fv, Text(db::LookupValue(Document.Connection,
                                                  "SELECT Note FROM GeneratoriElettrici WHERE ID = ?",
                                                  Variant(generatori->GetItem(g)->GetID()))));
    };
    PerCollegamento(Risultati, [&](const engine::TUNIZonaTermica &zona) {
        // The zone's own plant goes first, which fixes the order of the lines in the photovoltaic
        // text.
        visita(zona.GetCentraleElettrica());
        const engine::IUNICentraliTermicheItemsPtr links = zona.GetCentraliTermiche();
        for (int i = 0; links && i < links->GetCount(); ++i)
            if (const engine::IUNICentraleTermicaPtr c = links->GetItem(i)->GetCentraleTermica())
                visita(c->GetCentraleElettrica());
    });
    SolariTermici = Trimmed(solari);
    Fotovoltaici = Trimmed(fv);
}

// Saving is up to the window, by calling SalvaModifiche while it runs. On return, edits already
// posted stay and open ones are cancelled; after an exception the same clean-up runs before the
// error is passed on. An empty ShowModal leaves just the preparation.
void TAttestatoQualificazioneForm::Execute(const std::function<void()> &ShowModal)
{
    try {
        Prepara();
        if (ShowModal) ShowModal();
    } catch (...) {
        CancelEdits();
        throw;
    }
    CancelEdits();
}

void TAttestatoQualificazioneForm::SalvaModifiche()
{
    // Both clones are posted before the document's own datasets are resynchronised, so that these
    // can pick up the new values. The modified mark is set even if no edit was open.
    if (InEdit(DatiGenerali)) DatiGenerali.Post();
    if (InEdit(Certificazioni)) Certificazioni.Post();
    Document.DatiGenerali.Resync();
    Document.Certificazioni.Resync();
    Document.Connection.SetModified(true);
}

void TAttestatoQualificazioneForm::CancelEdits()
{
    // Each dataset is tested on its own, since one can be in edit without the other.
    if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
    if (InEdit(Certificazioni)) Certificazioni.Cancel();
}

void TAttestatoQualificazioneForm::CheckStampa() const
{
    if (!Document.HasEngine() || !Risultati) throw EWarning("Calcolo non ancora effettuato");
}

void TAttestatoQualificazioneForm::SetTestoDatiGenerali(const std::string &Colonna, const std::string &Testo)
{
    if (FLoading) return;
    // Conversion and range check come before the edit is opened, so a rejected text leaves the
    // record as it was and does not make the form look modified.
    const Variant v = TAttestatoPrestazioneEnergetica::ValoreDaTesto(DatiGenerali.FieldByName(Colonna), Testo);
    // An empty year is allowed and clears the column; 1000 and 9999 are both accepted.
    if (Colonna == "AnnoCostruzione" && !v.IsNull() && (v.AsInteger() < 1000 || v.AsInteger() > 9999))
        throw EWarning("L'anno di costruzione deve essere compreso tra 1000 e 9999.");
    EditDatiGenerali();
    DatiGenerali.FieldByName(Colonna).SetValue(v);
}

void TAttestatoQualificazioneForm::SetTestoCertificazione(const std::string &Colonna, const std::string &Testo)
{
    if (FLoading) return;
    Variant v;
    if (Colonna == "TipoTerminali") {
        // The column keeps the position of the terminal type in the list.
        const std::string t = Trimmed(Testo);
        const auto &tipi = TipiTerminali();
        const auto it = std::find(tipi.begin(), tipi.end(), t);
        // The text must equal a list entry after trimming. An empty text is let through and stored
        // as null, while "Bocchette" is stored as 4.
        if (!t.empty() && it == tipi.end())
            throw EWarning("Scegliere il tipo di terminali di erogazione dall'elenco.");
        v = t.empty() ? Variant::Null() : Variant(int(it - tipi.begin()));
    } else {
        v = TAttestatoPrestazioneEnergetica::ValoreDaTesto(Certificazioni.FieldByName(Colonna), Testo);
    }
    if (Colonna == "AnnoInstGen" && !v.IsNull() && (v.AsInteger() < 1000 || v.AsInteger() > 9999))
        throw EWarning("L'anno d'installazione deve essere compreso tra 1000 e 9999.");
    // Opened only now, after every check has passed, for the same reason as in
    // SetTestoDatiGenerali.
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    Certificazioni.FieldByName(Colonna).SetValue(v);
    // Any change enables "Applica", which follows the general data.
    EditDatiGenerali();
}

void TAttestatoQualificazioneForm::ImportaProprietario(const std::string &Nome)
{
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    // Existing owners are kept and the new name goes on the next line: "Rossi" followed by
    // "Bianchi" gives "Rossi\r\nBianchi". An empty column takes the name alone, with no leading
    // break.
    const std::string prima = Text(CampoQualificazione(Certificazioni, "ERProprietario"));
    Certificazioni.FieldByName("ERProprietario").SetValue(Variant(prima.empty() ? Nome : prima + "\r\n" + Nome));
    EditDatiGenerali();
}

// The names in the pairs are the ones the template looks up, so they change together with it.
// Texts that may span several lines pass through conv; figures and short texts go in as they are.
std::vector<std::pair<std::string, Variant>> TAttestatoQualificazioneForm::Variabili() const
{
    const auto dg = [&](const char *c) { return Testo(DatiGenerali, c); };
    const auto ce = [&](const char *c) { return Testo(Certificazioni, c); };
    const auto conv = [](const std::string &s) { return Variant(Convertito(s)); };
    std::vector<std::pair<std::string, Variant>> v;
    v.emplace_back("Ubicazione", conv(Ubicazione));
    const Variant anno = CampoQualificazione(DatiGenerali, "AnnoCostruzione");
    // A missing or non-positive year adds no variable at all, rather than an empty or zero one.
    if (!anno.IsNullOrEmpty() && anno.AsInteger() > 0) v.emplace_back("AnnoCostruzione", Variant(anno.AsInteger()));
    v.emplace_back("Proprietario", conv(ce("ERProprietario")));
    v.emplace_back("DestUso", conv(DestinazioneUso));
    v.emplace_back("TipologiaEdilizia", conv(dg("TipologiaEdilizia")));
    v.emplace_back("TipologiaCostruttiva", conv(dg("TipologiaCostruttiva")));
    v.emplace_back("VolumeLordo", Variant(Volume));
    v.emplace_back("SuperficieDisperdente", Variant(Area));
    v.emplace_back("SV", Variant(SV));
    v.emplace_back("SuperficieUtile", Variant(SuperficieUtile));
    v.emplace_back("InterventiManutenzione", conv(ce("InterventiManutenzione")));
    v.emplace_back("AnnoInstallazione", Variant(ce("AnnoInstGen")));
    v.emplace_back("TipoImpianto", conv(TestoTipoImpianto));
    v.emplace_back("TipoTerminali", conv(ce("TipoTerminali")));
    v.emplace_back("TipoDistribuzione", conv(Distribuzione));
    v.emplace_back("TipoRegolazione", conv(Regolazione));
    v.emplace_back("TipoGeneratore", conv(TipoGeneratore));
    v.emplace_back("Combustibile", Variant(Combustibile));
    v.emplace_back("Potenza", Variant(Potenza));
    v.emplace_back("alFocolare", Variant(AlFocolare));
    v.emplace_back("InterventiManutenzioneImpianto", conv(ce("InterventiManImp")));
    v.emplace_back("ZonaClimatica", Variant(dg("Zona")));
    v.emplace_back("GradiGiorno", Variant(dg("GradiGiorno")));
    // The flag rests on the two texts built by Rinnovabili, and each introductory sentence is
    // added only when its own text has content.
    const bool rinnovabili = !SolariTermici.empty() || !Fotovoltaici.empty();
    v.emplace_back("FontiRinnovabili", Variant(rinnovabili));
    if (rinnovabili && !SolariTermici.empty())
        v.emplace_back("FontiRinnST",
                       conv("Sono presenti impianti solari termici per la produzione di acqua calda sanitaria\r\n" +
                            SolariTermici));
    if (rinnovabili && !Fotovoltaici.empty())
        v.emplace_back("FontiRinnFV", conv("Sono presenti impianti fotovoltaici\r\n" + Fotovoltaici));
    v.emplace_back("RiferimentoNormeTecniche", conv(RiferimentoNormeTecniche));
    v.emplace_back("MetodoValutazione", conv(MetodoValutazione));
    // The lone "\r" is enough as a line break here, because conv maps it to a vertical tab just
    // like "\r\n".
    v.emplace_back("ParametriClimatici", conv("Gradi giorno: " + dg("GradiGiorno") + " \u00b0C\rTemperatura esterna di progetto: " +
                                              dg("TempEsterna") + " \u00b0C"));
    v.emplace_back("DescrizioneEdificio", conv(dg("Descrizione")));
    v.emplace_back("Fabbisogno", Variant(Fabbisogno));
    v.emplace_back("IndicePrestazione", Variant(Indice));
    v.emplace_back("Limite", Variant(Limite));
    v.emplace_back("UM", Variant(Unita));
    v.emplace_back("ListaRaccomandazioni", conv(ce("ListaRaccomandazioni")));
    v.emplace_back("Compilatore", conv(dg("DatiCompilatore")));
    v.emplace_back("Data", Variant(dg("LuogoDataAttestatoQualificazione")));
    return v;
}

} // namespace kelvo::certificates
