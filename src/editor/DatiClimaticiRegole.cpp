#include "editor/DatiClimaticiRegole.h"

#include "editor/EdificioRisultati.h"
#include "engine/core/MathUtils.h"
#include "framework/dmArchiveDatiClimatici.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kelvo::editor {

namespace fs = std::filesystem;

std::string MessaggioAltitudineMancante(const std::string &Comune)
{
    return "L'archivio dei dati climatici non riporta l'altitudine di " + Comune +
           ": verificare l'altitudine del sito (\"Sblocca campi relativi al comune\")";
}

namespace {

bool ValoreVuoto(const Variant &v) { return v.IsNullOrEmpty() || !v.IsNumeric() || v.AsFloat() == 0; }

// The certificate data of the previous site (Prima) that the new one in the
// general data does not give: named in one question, then replaced or kept.
void AggiornaDatiCertificatoDelSito(document::TDocument &Document, const std::string &Prima,
                                    const TChiediComune &Chiedi)
{
    db::TDataSet &g = Document.DatiGenerali;
    const Variant lat = g.FieldByName("Latitudine").Value(), lon = g.FieldByName("Longitudine").Value();
    const bool nuove = !ValoreVuoto(lat) && !ValoreVuoto(lon);
    // The certificate keeps the position to five decimals, as its edits do.
    const double y = nuove ? engine::RoundToDecimals(5, lat.AsFloat()) : 0,
                 x = nuove ? engine::RoundToDecimals(5, lon.AsFloat()) : 0;
    std::vector<std::string> voci;
    const std::string cap = Trim(g.FieldByName("CAP").AsString());
    if (!cap.empty()) voci.push_back("CAP " + cap);
    const std::string via = Trim(g.FieldByName("Indirizzo").AsString()), civico = Trim(g.FieldByName("Civico").AsString());
    const std::string indirizzo = Trim(via + " " + civico);
    if (!indirizzo.empty()) voci.push_back("indirizzo " + indirizzo);
    std::vector<int> certificazioni;
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT Certificazioni.ID, Tree.Nome, Certificazioni.CoordinateGISY, "
                             "Certificazioni.CoordinateGISX FROM Certificazioni INNER JOIN Tree ON Tree.ID = "
                             "Certificazioni.ID ORDER BY Tree.Posizione, Tree.ID");
    for (q->Open(); !q->Eof(); q->Next()) {
        const Variant cy = q->FieldByName("CoordinateGISY").Value(), cx = q->FieldByName("CoordinateGISX").Value();
        if (ValoreVuoto(cy) && ValoreVuoto(cx)) continue;
        if (nuove && !ValoreVuoto(cy) && !ValoreVuoto(cx) && std::fabs(cy.AsFloat() - y) < 5e-6 &&
            std::fabs(cx.AsFloat() - x) < 5e-6)
            continue;
        certificazioni.push_back(q->FieldByName("ID").AsInteger());
        voci.push_back("coordinate della certificazione \"" + q->FieldByName("Nome").AsString() + "\" (" +
                       FormattaNumero(ValoreVuoto(cy) ? 0.0 : cy.AsFloat(), 5) + "; " +
                       FormattaNumero(ValoreVuoto(cx) ? 0.0 : cx.AsFloat(), 5) + ")");
    }
    if (voci.empty() || !Chiedi) return;
    std::string domanda = "I seguenti dati sono del comune precedente (" + Prima + "):";
    for (const std::string &v : voci) domanda += "\r\n- " + v;
    std::string azione;
    if (!certificazioni.empty())
        azione = nuove ? "Sostituire le coordinate con quelle di " + g.FieldByName("Comune").AsString()
                       : "Cancellare le coordinate (il nuovo comune non ne ha)";
    std::string cancellati;
    if (!cap.empty()) cancellati = "il CAP";
    if (!indirizzo.empty()) cancellati += cancellati.empty() ? "l'indirizzo" : " e l'indirizzo";
    if (!cancellati.empty()) azione += azione.empty() ? "Cancellare " + cancellati : " e cancellare " + cancellati;
    domanda += "\r\n" + azione + "?";
    if (!Chiedi(domanda)) return;
    if (!cap.empty()) g.FieldByName("CAP").Clear();
    if (!indirizzo.empty())
        for (const char *campo : {"Indirizzo", "Civico"}) g.FieldByName(campo).Clear();
    db::TDataSet &c = Document.Certificazioni;
    if (!c.Active()) c.Open();
    const Variant corrente = c.IsEmpty() ? Variant::Null() : c.FieldByName("ID").Value();
    for (const int id : certificazioni) {
        if (!c.Locate("ID", Variant(id))) continue;
        if (c.State() != db::dsEdit) c.Edit();
        for (const auto &[campo, valore] : {std::pair {"CoordinateGISY", y}, std::pair {"CoordinateGISX", x}})
            if (nuove) c.FieldByName(campo).SetAsFloat(valore);
            else c.FieldByName(campo).Clear();
        c.Post();
    }
    if (!corrente.IsNullOrEmpty()) c.Locate("ID", corrente);
}

} // namespace

void AssegnaComune(document::TDocument &Document, db::TDataSet &Comune, const TChiediComune &Chiedi)
{
    db::TDataSet &g = Document.DatiGenerali;
    if (g.State() != db::dsEdit && g.State() != db::dsInsert) g.Edit();
    const std::string prima = Trim(g.FieldByName("Comune").AsString()),
                      provinciaPrima = Trim(g.FieldByName("Provincia").AsString());
    Document.AssignComune(Comune);
    if (!prima.empty() && (!SameText(prima, Trim(g.FieldByName("Comune").AsString())) ||
                           !SameText(provinciaPrima, Trim(g.FieldByName("Provincia").AsString()))))
        AggiornaDatiCertificatoDelSito(Document, prima, Chiedi);
    // Where the list has no altitude the site has none, and the user is
    // told to type it rather than calculate with another place's.
    const db::TField *altitudine = Comune.FindField("Altitudine");
    if (!altitudine || altitudine->IsNull())
        document::ShowDocumentMessage(document::TDocumentMessageKind::Warning,
                                      MessaggioAltitudineMancante(Comune.FieldByName("Nome").AsString()));
    auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner());
    framework::TArchiveBase *dati = manager ? manager->GetArchiveData() : nullptr;
    const Variant zona = g.FieldByName("Zona").Value();
    if (!dati || zona.IsNullOrEmpty()) return;
    const Variant periodo = db::LookupValue(
        dati->Connection, "SELECT GiornoInizio, MeseInizio, GiornoFine, MeseFine FROM Periodi WHERE Zona = ?", zona);
    if (!periodo.IsArray()) return;
    const char *campi[] = {"GiornoIRisc", "MeseIRisc", "GiornoFRisc", "MeseFRisc"};
    for (int i = 0; i < 4; ++i) g.FieldByName(campi[i]).SetValue(periodo[i]);
}

namespace {

// The user's archive (0) and the shipped one (1), where their files exist.
std::vector<std::pair<framework::TArchiveDatiClimatici *, bool>> ArchiviComuni(document::TDocument &Document)
{
    std::vector<std::pair<framework::TArchiveDatiClimatici *, bool>> r;
    auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner());
    if (!manager) return r;
    constexpr int indice = 1;  // the climatic-data archive of every work area
    if (!manager->WorkArea().empty() && fs::exists(manager->GetArchiveFileName(indice, manager->WorkArea())))
        r.emplace_back(manager->GetUserArchiveDatiClimatici(), true);
    if (fs::exists(manager->GetBaseArchiveFileName(indice)))
        r.emplace_back(manager->GetBaseArchiveDatiClimatici(), false);
    return r;
}

} // namespace

std::vector<TComuneArchivio> CercaComuni(document::TDocument &Document, const std::string &Testo, int Massimo)
{
    std::vector<TComuneArchivio> r;
    const std::string testo = EscapeLikeText(Testo);
    const Variant inizio(testo + "%"), ovunque("%" + testo + "%");
    for (const auto &[archivio, utente] : ArchiviComuni(Document)) {
        // The names that begin with the text first, then those that hold it.
        for (const bool prefisso : {true, false}) {
            auto q = db::NewSQLQuery(
                archivio->Connection,
                prefisso ? "SELECT ID, Nome, Provincia FROM Comuni WHERE (Tipo = ?) AND (Nome LIKE ?) "
                           "ORDER BY Nome, Provincia"
                         : "SELECT ID, Nome, Provincia FROM Comuni WHERE (Tipo = ?) AND (Nome LIKE ?) "
                           "AND NOT (Nome LIKE ?) ORDER BY Nome, Provincia",
                prefisso ? Variant::Array({Variant(kTipoComune), inizio})
                         : Variant::Array({Variant(kTipoComune), ovunque, inizio}));
            for (q->Open(); !q->Eof() && int(r.size()) < Massimo; q->Next())
                r.push_back({archivio, q->FieldByName("ID").AsInteger(), q->FieldByName("Nome").AsString(),
                             q->FieldByName("Provincia").AsString(), utente});
        }
    }
    return r;
}

void AssegnaComuneArchivio(document::TDocument &Document, const TComuneArchivio &Comune, const TChiediComune &Chiedi)
{
    if (!Comune.Archivio) throw EWarning(kComuneNonPresente);
    auto q = db::NewSQLQuery(Comune.Archivio->Connection, "SELECT * FROM Comuni WHERE (ID = ?) AND (Tipo = ?)",
                             Variant::Array({Variant(Comune.ID), Variant(kTipoComune)}));
    q->Open();
    if (q->Eof()) throw EWarning(kComuneNonPresente);
    AssegnaComune(Document, *q, Chiedi);
}

bool TAreaProvincia::Contiene(double Latitudine, double Longitudine) const
{
    return Latitudine >= LatMin - kMargineProvincia && Latitudine <= LatMax + kMargineProvincia &&
           Longitudine >= LonMin - kMargineProvincia && Longitudine <= LonMax + kMargineProvincia;
}

std::optional<TAreaProvincia> AreaProvincia(document::TDocument &Document, const std::string &Provincia)
{
    std::optional<TAreaProvincia> r;
    if (Trim(Provincia).empty()) return r;
    for (const auto &[archivio, utente] : ArchiviComuni(Document)) {
        const Variant v = db::LookupValue(
            archivio->Connection,
            "SELECT Min(Latitudine), Max(Latitudine), Min(Longitudine), Max(Longitudine), Count(*) FROM Comuni "
            "WHERE (Tipo = ?) AND (Provincia = ?) AND (Latitudine IS NOT NULL) AND (Longitudine IS NOT NULL)",
            Variant::Array({Variant(kTipoComune), Variant(Trim(Provincia))}));
        if (!v.IsArray() || v[4].IsNullOrEmpty() || v[4].AsInteger() == 0) continue;
        const TAreaProvincia a {v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat(), v[3].AsFloat()};
        if (!r) {
            r = a;
            continue;
        }
        r->LatMin = std::min(r->LatMin, a.LatMin);
        r->LatMax = std::max(r->LatMax, a.LatMax);
        r->LonMin = std::min(r->LonMin, a.LonMin);
        r->LonMax = std::max(r->LonMax, a.LonMax);
    }
    return r;
}

} // namespace kelvo::editor
