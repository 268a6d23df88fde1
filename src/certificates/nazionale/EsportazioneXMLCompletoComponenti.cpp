// The complete national certificate XML: the spaces bounding the certified
// zones and the catalogues of stratigraphies and glazings.
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/CertificatesLocali.h"
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates {

namespace {

using impianti::Numero;
using impianti::Intero;
using impianti::Testo;
using impianti::Mese;
using impianti::Anno;

// Writes the spaces around the certified zones and the catalogues of stratigraphies and glazings.
// The spaces come from the engine's zones, split into heated and unheated. The catalogues come
// from two queries owned by the exporter, walked from first to last record and then put back where
// they stood, with layers, materials and glazings looked up by ID for each record. Empty database
// fields read as 0, but a missing material or glazing raises an error that ends the export. An
// empty catalogue adds no element and returns false.
double Campo(db::TDataSet &q, const char *name)
{
    const Variant v = q.FieldByName(name).Value();
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Remembers a query's position and silences its controls for a walk; puts
// both back whatever happens.
class TScorrimento {
public:
    // The position is saved before the controls are disabled and the walk begins; the object must
    // therefore be created before the first call of First.
    explicit TScorrimento(db::TDataSet &q) : FQuery(q), FPosizione(q.GetBookmark()) { q.DisableControls(); }
    // An exception leaving a destructor would end the program, so a failed return to the old
    // position is swallowed. The controls are enabled after the try block, hence in both cases.
    ~TScorrimento()
    {
        try {
            if (FQuery.BookmarkValid(FPosizione)) FQuery.GotoBookmark(FPosizione);
        } catch (...) {
        }
        FQuery.EnableControls();
    }
    // A copy would restore the position and enable the controls a second time.
    TScorrimento(const TScorrimento &) = delete;
    TScorrimento &operator=(const TScorrimento &) = delete;

private:
    db::TDataSet &FQuery;
    db::TBookmark FPosizione;
};

// Being at the beginning and at the end at once is the mark of a data set without records; a query
// that was never created counts as empty too.
bool Vuota(db::TDataSet *q) { return !q || (q->Bof() && q->Eof()); }

}  // namespace

void TEsportazioneXMLCompleto::WriteAltriAmbientiConfinanti(const IXMLNodePtr &datiCalcolo)
{
    const IXMLNodePtr altri = datiCalcolo->AddChild("altriAmbientiConfinanti");
    // Both lists are created before the walk, so unheated spaces come first in the file however
    // the zones are mixed.
    const IXMLNodePtr non = altri->AddChild("ambientiNonClimatizzati");
    const IXMLNodePtr clima = altri->AddChild("ambientiClimatizzati");
    const auto identificativo = [&](const IXMLNodePtr &ambiente, int id, const std::string &descrizione) {
        const IXMLNodePtr i = ambiente->AddChild("identificativo");
        Testo(i, "id", std::to_string(id));
        Testo(i, "descrizione", descrizione);
    };
    // Every space of the first building, not only the certificate's units.
    const engine::IUNIEdificiPtr edifici = Engine->GetEdifici();
    if (edifici && edifici->GetCount() > 0) {
        const engine::IUNISubalterniPtr unita = edifici->GetItem(0)->GetSubalterni();
        for (int u = 0; u < unita->GetCount(); ++u) {
            const engine::IUNIZoneTermichePtr zone = unita->GetItem(u)->GetZoneTermiche();
            for (int k = 0; k < zone->GetCount(); ++k) {
                // Entries that are not of the concrete zone class are skipped, since the values
                // below are read through it.
                auto *z = dynamic_cast<engine::TUNIZonaTermica *>(zone->GetItem(k).get());
                if (!z) continue;
                const int id = z->GetID();
                if (!z->GetRiscaldata()) {
                    const IXMLNodePtr a = non->AddChild("ambiente");
                    identificativo(a, id, ReadTreeNodeName(id));
                    a->AddChild("serra")->SetAsBoolean(z->IsSerraSolare());
                    // The format takes one factor for the space, and the January value of the
                    // monthly series supplies it.
                    Numero(a, "btr", Mese(z->GetbtrMensile(), 1), 4);
                    const Variant tipo = db::LookupValue(Document->Connection, "SELECT Tipo FROM [Zone] WHERE ID = ?",
                                                         Variant(id));
                    // An empty or zero "Tipo" gives 0, any other value 1.
                    Intero(a, "fonteBtr", !tipo.IsNullOrEmpty() && tipo.AsInteger() != 0 ? 1 : 0);
                    // The series is fetched once and serves both the twelve months and the yearly
                    // value.
                    const engine::IUNIDoubleCollectionPtr extra = z->GetPhir(nullptr);
                    const IXMLNodePtr mensili = a->AddChild("valoriMensili");
                    for (int m = 1; m <= 12; ++m) {
                        const IXMLNodePtr mese = mensili->AddChild("mese");
                        Numero(mese, "temperatura", Mese(z->GetTi(), m), 4);
                        Numero(mese, "apportiSolari", Mese(z->GetQHsolop(), m), 4);
                        Numero(mese, "extraFlusso", Mese(extra, m), 4);
                        Numero(mese, "apportiInterniSensibili", Mese(z->GetQHint(), m), 4);
                    }
                    // The yearly part repeats the flows but has no temperature, and its values are
                    // the yearly ones of the collections.
                    const IXMLNodePtr annuale = a->AddChild("valoreAnnuale");
                    Numero(annuale, "extraFlusso", Anno(extra), 4);
                    Numero(annuale, "apportiSolari", Anno(z->GetQHsolop()), 4);
                    Numero(annuale, "apportiInterniSensibili", Anno(z->GetQHint()), 4);
                } else {
                    const IXMLNodePtr a = clima->AddChild("ambiente");
                    identificativo(a, id, ReadTreeNodeName(id));
                    Intero(a, "classificazioneDPR412", static_cast<int>(z->GetClasse()));
                    const IXMLNodePtr t = a->AddChild("temperature");
                    Numero(t, "estiva", z->GetTiC(), 4);
                    Numero(t, "invernale", z->GetTiH(), 4);
                }
            }
        }
    }
    // The format wants one space of each kind: a fictitious one stands in.
    if (non->GetChildCount() == 0) {
        // The fictitious space has the same elements as a real one, including all twelve months,
        // with zeros as values. Its ID is -1 and that of the heated one below is -2, so the two
        // stay distinct.
        const IXMLNodePtr a = non->AddChild("ambiente");
        identificativo(a, -1, "Ambiente non climatizzato fittizio");
        a->AddChild("serra")->SetAsBoolean(false);
        Numero(a, "btr", 0, 4);
        Intero(a, "fonteBtr", 0);
        const IXMLNodePtr mensili = a->AddChild("valoriMensili");
        for (int m = 1; m <= 12; ++m) {
            const IXMLNodePtr mese = mensili->AddChild("mese");
            for (const char *n : {"temperatura", "apportiSolari", "extraFlusso", "apportiInterniSensibili"})
                Numero(mese, n, 0, 4);
        }
        const IXMLNodePtr annuale = a->AddChild("valoreAnnuale");
        for (const char *n : {"extraFlusso", "apportiSolari", "apportiInterniSensibili"}) Numero(annuale, n, 0, 4);
    }
    if (clima->GetChildCount() == 0) {
        const IXMLNodePtr a = clima->AddChild("ambiente");
        identificativo(a, -2, "Ambiente adiacente fittizio");
        Intero(a, "classificazioneDPR412", 0);
        const IXMLNodePtr t = a->AddChild("temperature");
        // The fictitious heated space is given 26 degrees in summer and 20 in winter.
        Numero(t, "estiva", 26, 4);
        Numero(t, "invernale", 20, 4);
    }
}

bool TEsportazioneXMLCompleto::WriteListaStratigrafie(const IXMLNodePtr &componenti)
{
    // This test comes before the list element is created, so an empty catalogue leaves no trace in
    // the document.
    if (Vuota(QueryStrutture.get())) return false;
    db::TQXQuery &q = *QueryStrutture;
    // The object lives until the method ends, so the query is also put back when a missing
    // material throws in the middle of the walk.
    TScorrimento scorrimento(q);
    const bool er = EmiliaRomagna();
    const IXMLNodePtr lista = componenti->AddChild("listaStratigrafie");
    // All layers, surface resistances included, go through this one function, which fixes the
    // order of their elements. With the Emilia-Romagna flag, two surcharge percentages of 0 are
    // added, each right after the value it refers to.
    const auto strato = [&](const IXMLNodePtr &strati, const std::string &descrizione, int tipo, double spessore,
                            double conduttivita, double calore, double densita, double resistenza, int decResistenza) {
        const IXMLNodePtr s = strati->AddChild("strato");
        Testo(s, "descrizione", descrizione);
        Intero(s, "tipoStrato", tipo);
        Numero(s, "spessore", spessore, 4);
        Numero(s, "conduttivitaTermica", conduttivita, 3);
        if (er) Intero(s, "maggiorazioneConduttivitaTermicaPercentuale", 0);
        Numero(s, "caloreSpecifico", calore, 4);
        Numero(s, "densita", densita, 4);
        Numero(s, "resistenzaTermica", resistenza, decResistenza);
        if (er) Intero(s, "maggiorazioneResistenzaTermicaPercentuale", 0);
    };
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.FieldByName("ID").AsInteger();
        const std::string nome = Text(q.FieldByName("Descrizione").Value());
        const IXMLNodePtr s = lista->AddChild("stratigrafia");
        const IXMLNodePtr ident = s->AddChild("identificativo");
        Testo(ident, "id", std::to_string(id));
        Testo(ident, "descrizione", nome);
        Numero(s, "conduttanza", Campo(q, "U"), 4);
        const IXMLNodePtr strati = s->AddChild("listaStrati");
        const double rsi = Campo(q, "Rsi"), rse = Campo(q, "Rse");
        // The inner surface resistance is written as a layer of zero thickness whose conductivity
        // is the reciprocal: 0.13 gives 7.692. Specific heat and density are set to 1. It must
        // stay ahead of the real layers, as the outer one must follow them, because the list runs
        // from inside to outside.
        strato(strati, "Resistenza superficiale interna", 0, 0, 1 / rsi, 1, 1, rsi, 4);
        // The layers in their order in the wall, each with its material read by ID.
        auto layers = db::NewSQLQuery(Document->Connection,
                                      "SELECT Strutture_Strati.* FROM Strutture_Strati WHERE "
                                      "Strutture_Strati.ID_Struttura = ? ORDER BY Posizione, ID",
                                      Variant(std::to_string(id)));
        layers->Open();
        for (layers->First(); !layers->Eof(); layers->Next()) {
            // A layer without a material searches for ID 0; if no record is found, the error below
            // names the structure.
            const Variant idMateriale = layers->FieldByName("ID_Materiale").Value();
            auto m = db::NewSQLQuery(Document->Connection,
                                     "SELECT Nome, Categoria, Lambda, Conduttanza, Spessore, CaloreSpecifico, "
                                     "Densita FROM Materiali WHERE ID = ?",
                                     idMateriale.IsNullOrEmpty() ? Variant(0) : idMateriale);
            m->Open();
            if (m->Eof())
                throw EWarning("Materiale di uno strato della struttura \"" + nome + "\" non trovato");
            const double spessore = Campo(*layers, "Spessore");
            const double lambda = Campo(*m, "Lambda");
            const int categoria = m->FieldByName("Categoria").Value().IsNullOrEmpty()
                                      ? 0
                                      : m->FieldByName("Categoria").AsInteger();
            double conduttivita, conduttanza;
            // A material with a conductivity takes the layer's thickness, divided by 100: 0.04
            // with a thickness of 10 gives 0.04 / 0.1 = 0.4 and a resistance of 2.5. One without
            // it is known by its conductance, and an equivalent conductivity follows from the
            // material's own thickness: 5 × 8 / 100 = 0.4, with a resistance of 1 / 5 = 0.2.
            if (lambda != 0) {
                conduttivita = lambda;
                conduttanza = lambda / (spessore / 100);
            } else {
                conduttanza = Campo(*m, "Conduttanza");
                conduttivita = conduttanza * Campo(*m, "Spessore") / 100;
            }
            // Category 6 takes precedence and gives type 2 whatever the conductivity. Otherwise
            // the type tells which branch above was used: 0 for a given conductivity, 1 for a
            // given conductance.
            const int tipo = categoria == 6 ? 2 : (lambda != 0 ? 0 : 1);
            strato(strati, Text(m->FieldByName("Nome").Value()), tipo, spessore, conduttivita,
                   Campo(*m, "CaloreSpecifico"), Campo(*m, "Densita"), 1 / conduttanza, 4);
        }
        // The outer resistance is written with two decimals, unlike the four of the other layers:
        // 0.04 stays 0.04.
        strato(strati, "Resistenza superficiale esterna", 0, 0, 1 / rse, 1, 1, rse, 2);
    }
    return true;
}

bool TEsportazioneXMLCompleto::WriteListaVetrate(const IXMLNodePtr &componenti)
{
    if (Vuota(QueryFinestre.get())) return false;
    db::TQXQuery &q = *QueryFinestre;
    // As with the stratigraphies, the position and controls are restored even if a missing glazing
    // throws.
    TScorrimento scorrimento(q);
    const IXMLNodePtr lista = componenti->AddChild("listaVetrate");
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.FieldByName("ID").AsInteger();
        const std::string nome = Text(q.FieldByName("Descrizione").Value());
        const IXMLNodePtr v = lista->AddChild("vetrata");
        const IXMLNodePtr ident = v->AddChild("identificativo");
        Testo(ident, "id", std::to_string(id));
        Testo(ident, "descrizione", nome);
        // The glazing read by ID: a window type without one gives no file.
        const Variant idVetrata = q.FieldByName("ID_Vetrata").Value();
        auto g = db::NewSQLQuery(Document->Connection, "SELECT TipoVetrata, Emissivita FROM Vetrate WHERE ID = ?",
                                 idVetrata.IsNullOrEmpty() ? Variant(0) : idVetrata);
        g->Open();
        if (g->Eof()) throw EWarning("Vetrata della finestra \"" + nome + "\" non trovata");
        const IXMLNodePtr vetro = v->AddChild("vetro");
        Testo(vetro, "descrizione", ReadTreeNodeName(idVetrata.AsInteger()));
        const Variant tipoVetrata = g->FieldByName("TipoVetrata").Value();
        // An empty glazing type must not reach the code table as a number, so it goes straight to
        // -1.
        const int codice =
            tipoVetrata.IsNullOrEmpty() ? -1 : CodiceTipoVetro(tipoVetrata.AsInteger(), Campo(*g, "Emissivita"));
        // A glazing without a catalogue code has no "tipoVetro" element, so -1 never appears in
        // the file.
        if (codice >= 0) Intero(vetro, "tipoVetro", codice);
        const double psi = Campo(q, "Psi");
        // A zero or empty value is written as 0.0001, the smallest positive number that four
        // decimals can show.
        Numero(vetro, "trasmittanzaDistanziatore", psi == 0 ? 0.0001 : psi, 4);
        Numero(vetro, "trasmittanzaVetro", Campo(q, "Ug"), 2);
        const IXMLNodePtr telaio = v->AddChild("telaio");
        Testo(telaio, "descrizione", "Telaio finestra " + nome);
        const Variant materiale = q.FieldByName("Materiale_telaio1").Value();
        const Variant taglio = q.FieldByName("Taglio_termico1").Value();
        // Unlike the glass code, the frame type is written in every case. An empty material is
        // passed as -1 and an empty thermal-break field counts as no thermal break.
        Intero(telaio, "tipoTelaio",
               CodiceTipoTelaio(materiale.IsNullOrEmpty() ? -1 : materiale.AsInteger(),
                                !taglio.IsNullOrEmpty() && taglio.AsBoolean()));
        Numero(telaio, "trasmittanza", Campo(q, "Uf"), 4);
    }
    return true;
}

}  // namespace kelvo::certificates
