/*
 * Builds the register document for one certification: a root Cert2016 holding a single
 * Certificato. Values come from four places: the standard certificate already produced as XML, the
 * two field readers for the certification and general records, the calculation engine, and flags
 * telling which optional fields the user sees. BuildSACEDocumentER checks its inputs, adds the
 * elements one after another, then the cadastral rows and recommended measures, and hands the same
 * node to the building-plant writer. The small functions before it convert codes, names and dates
 * or read the cadastral rows, and keep no state between calls.
 */
#include "CertificatoSACEEmiliaRomagna2015.h"

#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "engine/core/Utils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <cstdio>

namespace kelvo::certificates::emiliaromagna {

using namespace kelvo::engine;
using enum TUNIServizio;

// Maps the request choice to the register's release type. The two numberings differ, so the value
// can't be passed through: 0 gives 1, 1 gives 4. Choice 4 has no case of its own and gets 6, like
// any value outside the list.
int GetTipoRilascioER(int APERichiesta)
{
    switch (APERichiesta) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 2;
    case 3: return 3;
    case 5: return 5;
    default: return 6;
    }
}

// The table is indexed by the position of the class in its enumeration, so both must keep the same
// order: position 0 gives 18, position 14 gives 24. The enumeration is unsigned, so the upper
// bound test is enough; a position past the table gives 0.
int GetIDUnitaImmobiliareER(TUNIClasse Classe)
{
    static const int codici[] = {18, 19, 25, 26, 20, 21, 27, 28, 29, 22, 30, 31, 32, 23, 24};
    const size_t i = size_t(Classe);
    return i < std::size(codici) ? codici[i] : 0;
}

// Surname comes first in the output parameters, while SplitNominativo takes the given name first.
// Both are plain strings, so swapped arguments would compile and exchange the two names.
void SplitCognomeNomeER(const std::string &Testo, std::string &Cognome, std::string &Nome)
{
    const size_t p = Testo.find(' ');
    // Without a blank the whole text is the surname and the given name becomes "-". Empty text
    // also ends here, with an empty surname and "-".
    if (p == std::string::npos) {
        Cognome = Trim(Testo);
        Nome = "-";
        return;
    }
    // Only the first blank separates: "A B C" gives surname "A" and given name "B C".
    Cognome = Trim(Testo.substr(0, p));
    Nome = Trim(Testo.substr(p + 1));
}

// Formats a day number with a time fraction as an ISO-like local timestamp with milliseconds, one
// second later than the value given. Midnight of 17 March 2015 becomes "2015-03-17T00:00:01.000".
// The value must be finite, which the builder's date helper checks first.
std::string DataSACEER(double Data)
{
    // Whole milliseconds, so that the added second never shows as 00.999.
    double giorni = std::floor(Data);
    // Floor keeps the fraction between 0 and 1 even for negative day numbers, so the milliseconds
    // are never negative here.
    long long ms = std::llround((Data - giorni) * 86400000.0) + 1000;
    // The added second can cross midnight: 23:59:59.500 makes 86400500 ms, which becomes the next
    // day with 500 ms left. One subtraction is enough, since the sum is at most one day plus one
    // second.
    if (ms >= 86400000LL) {
        giorni += 1;
        ms -= 86400000LL;
    }
    const DateParts d = DecodeDate(giorni);
    char buf[40];
    // The time is split from the millisecond count by integer division, not decoded from the
    // fraction, so no rounding can disagree between fields: 45296789 gives 12:34:56.789.
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", d.year, d.month, d.day, int(ms / 3600000),
                  int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000));
    return buf;
}

// Returns 5 as soon as one generator serves both heating and hot water in a plant that is linked
// to a zone of the certification for both services; otherwise 4. Both levels must match, because a
// combined generator may sit in a plant that the zone uses for one service only.
int GetTipologiaProduzioneACSER(const IUNICertificazionePtr &Certificazione)
{
    const TUNIServizi combinati{ueServizioRiscaldamento, ueServizioAcquaCalda};
    for (const TZonaER &z : ZoneCertificazioneER(Certificazione)) {
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const auto l = links->GetItem(k);
            const IUNICentraleTermicaPtr c = l->GetCentraleTermica();
            // The product of the sets is their intersection, so a link that also serves cooling
            // still qualifies, while one with heating alone is skipped.
            if (!c || (l->GetServizi() * combinati) != combinati) continue;
            const IUNIGeneratoriPtr g = c->GetGeneratori();
            for (int i = 0; g && i < g->GetCount(); ++i)
                if ((g->GetItem(i)->GetServizi() * combinati) == combinati) return 5;
        }
    }
    return 4;
}

// Returns one row for each distinct cadastral entry of the certification's units. The result order
// matters, because the builder numbers the rows it receives in sequence.
std::vector<TRigaCatastaleER> LeggiDatiCatastaliER(db::TQXConnection &Connection, int IDCertificazione)
{
    // The right join keeps units of the certification that have no cadastral entry; their
    // Subalterno and Identificativo come back null. TipoCatasto is not returned in the rows but
    // takes part in DISTINCT and in the sort, so two entries that differ only there stay separate.
    auto q = db::NewSQLQuery(
        Connection,
        "SELECT DISTINCT Edifici.TipoCatasto, Edifici.Sezione, Edifici.Foglio, Edifici.Particella, "
        "Subalterni_DatiCatastali.Subalterno, Subalterni_DatiCatastali.Identificativo FROM ((Subalterni_DatiCatastali "
        "RIGHT JOIN Certificazioni_Subalterni ON Subalterni_DatiCatastali.ParentID = "
        "Certificazioni_Subalterni.SubalternoID) INNER JOIN Tree ON Certificazioni_Subalterni.SubalternoID = Tree.ID) "
        "INNER JOIN Edifici ON Tree.ParentID = Edifici.ID WHERE Certificazioni_Subalterni.CertificazioneID = ? "
        "ORDER BY Edifici.TipoCatasto, Edifici.Sezione, Edifici.Foglio, Edifici.Particella, "
        "Subalterni_DatiCatastali.Subalterno, Subalterni_DatiCatastali.Identificativo",
        Variant(IDCertificazione));
    q->Open();
    std::vector<TRigaCatastaleER> r;
    for (q->First(); !q->Eof(); q->Next()) {
        // Null columns become empty strings, so a unit without cadastral entry still yields a row
        // with its building's sheet and parcel.
        auto t = [&](const char *n) {
            const Variant v = q->FieldByName(n).Value();
            return v.IsNullOrEmpty() ? std::string() : v.AsString();
        };
        r.push_back({t("Sezione"), t("Foglio"), t("Particella"), t("Subalterno"), t("Identificativo")});
    }
    return r;
}

namespace sacer_detail {

// Reads the standard certificate without adding anything to it: a missing
// element reads 0, empty or false.
class TStandardER {
public:
    explicit TStandardER(TXMLDocument &Doc) : FRoot(Doc.EnsureRoot()) {}
    // Walks down from the root one name at a time and stops with null at the first missing step.
    // The readers below all go through it, which lets callers name deep paths without testing each
    // level.
    IXMLNodePtr Nodo(std::initializer_list<const char *> Percorso) const
    {
        IXMLNodePtr n = FRoot;
        for (const char *p : Percorso) {
            if (!n) return nullptr;
            n = n->FindChild(p);
        }
        return n;
    }
    std::string Testo(std::initializer_list<const char *> P) const
    {
        const IXMLNodePtr n = Nodo(P);
        return n ? n->GetText() : std::string();
    }
    double Float(std::initializer_list<const char *> P) const
    {
        const IXMLNodePtr n = Nodo(P);
        return n ? n->GetAsFloat() : 0.0;
    }
    int Intero(std::initializer_list<const char *> P) const
    {
        const IXMLNodePtr n = Nodo(P);
        return n ? n->GetAsInteger() : 0;
    }
    bool Booleano(std::initializer_list<const char *> P) const
    {
        const IXMLNodePtr n = Nodo(P);
        return n && n->GetAsBoolean();
    }
    // Tests presence only: the child's content is not looked at. The builder derives most of its
    // plant flags this way.
    bool HaFiglio(std::initializer_list<const char *> P, const char *Figlio) const
    {
        const IXMLNodePtr n = Nodo(P);
        return n && n->HasChild(Figlio);
    }

private:
    IXMLNodePtr FRoot;
};

// An unset reader, a null and an empty field all give 0, so the builder can write the code without
// testing the record.
int InteroCampo(const TLeggiCampoER &L, const char *Nome)
{
    const Variant v = L ? L(Nome) : Variant::Null();
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}
std::string TestoCampo(const TLeggiCampoER &L, const char *Nome)
{
    const Variant v = L ? L(Nome) : Variant::Null();
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

}  // namespace sacer_detail

using namespace sacer_detail;

// Returns a new document owned by the caller. All the checks come before the document is created,
// so a refusal throws EWarning and leaves nothing half built. Elements are added in the order of
// the calls below, so moving a call moves its element in the file.
std::unique_ptr<TXMLDocument> BuildSACEDocumentER(const TDatiSACEER &Dati)
{
    const IUNICertificazionePtr &cm = Dati.CertificazioneMotore;
    if (!cm || !Dati.Engine) throw EWarning("Calcolo non ancora effettuato");
    if (Dati.NamespaceURI.empty())
        throw EWarning("L'indirizzo dello spazio dei nomi SACE non è impostato: il file non può essere scritto");
    if (!Dati.ClasseEnergeticaID || !Dati.SezioneID)
        throw EWarning(std::string("Archivio \"") + kArchivioER2015 + "\" non disponibile: il file SACE non può essere scritto");
    if (!Dati.Standard) throw EWarning("Calcolo non ancora effettuato");
    // Written as a negated comparison so that a volume that is not a number is refused too, along
    // with zero and negative ones. RapportoSv divides by it further down.
    if (!(cm->GetVolumeLordo() > 0))
        throw EWarning("Il volume lordo della certificazione è nullo: RapportoSv non può essere calcolato");

    const TStandardER ape(*Dati.Standard);
    const TLeggiCampoER &cert = Dati.Certificazione, &gen = Dati.DatiGenerali;

    auto doc = std::make_unique<TXMLDocument>();
    doc->RootName = "Cert2016";
    doc->RootNamespace = Dati.NamespaceURI;
    // Name and namespace are set before the root is asked for, since the root is made from them.
    const IXMLNodePtr c = doc->EnsureRoot()->AddChild("Certificato");
    auto intero = [&](const char *n, int v) { c->AddChild(n)->SetAsInteger(v); };
    auto numero = [&](const char *n, double v) { c->AddChild(n)->SetAsFloat(v); };
    auto testo = [&](const char *n, const std::string &v) { c->AddChild(n)->SetAsString(v); };
    // Flags are written as 1 or 0, not as true or false.
    auto booleano = [&](const char *n, bool v) { c->AddChild(n)->SetAsInteger(v ? 1 : 0); };
    auto data = [&](const char *n, const Variant &v) {
        // An empty date is left out: the register would read a day of 1899.
        if (v.IsNullOrEmpty()) return;
        const double d = v.AsDateTime();
        // Day number 0 counts as no date, and a value that is not finite could not be split into
        // day and milliseconds.
        if (d == 0 || !std::isfinite(d)) return;
        testo(n, DataSACEER(d));
    };
    // Translates a class name into the archive's ID. When the look-up returns null the element is
    // omitted, instead of carrying a made-up code.
    auto classe = [&](const char *n, const std::string &t) {
        const Variant id = Dati.ClasseEnergeticaID(t);
        if (!id.IsNullOrEmpty()) intero(n, id.AsInteger());
    };

    intero("IDCertificato", 0);
    intero("IDTipoRilascio", GetTipoRilascioER(InteroCampo(gen, "APERichiesta")));
    if (Dati.InterventoEdilizioVisibile) intero("IDTipoInterventoEdilizio", InteroCampo(cert, "ERTipoIntervento"));
    if (!Dati.CodiceCatastaleID.IsNullOrEmpty()) intero("IDCodiceCatastale", Dati.CodiceCatastaleID.AsInteger());
    // Kept in a variable because the building-plant section at the end must carry the same code as
    // this element.
    const int produzioneACS = GetTipologiaProduzioneACSER(cm);
    intero("IDTipologiaProduzioneACS", produzioneACS);
    testo("Indirizzo", TestoCampo(gen, "Indirizzo"));
    testo("NumeroCivico", TestoCampo(gen, "Civico"));
    intero("IDUnitaImmobiliare", GetIDUnitaImmobiliareER(cm->GetClasse()));
    testo("Piano", Utf8Left(TestoCampo(cert, "Piano"), 6));
    testo("Interno", Utf8Left(TestoCampo(cert, "Interno"), 50));
    classe("IDClasseEnergetica",
           ape.Testo({"prestazioneGlobale", "prestazioneEnergeticaGlobale", "classificazione", "classeEnergetica"}));
    data("DataRilascio", cert ? cert("DataRilascio") : Variant::Null());
    intero("IDTipoMetodologiaCalcolo", InteroCampo(cert, "ERMetodoCalcolo"));
    if (Dati.SottoMetodoVisibile) intero("IDSottoTipoMetodologiaCalcolo", InteroCampo(cert, "ERSottoMetodoCalcolo"));
    if (Dati.OrigineDatiVisibile) testo("OrigineDati", Utf8Left(TestoCampo(cert, "EROrigineDatiAltro"), 500));
    testo("SistemaElaborazione", "Tessaril Kelvo v3");
    // Goes through the same conversion as the other dates, so it is written as
    // "2015-03-17T00:00:01.000".
    testo("DataValidazioneSoftware", DataSACEER(EncodeDate(2015, 3, 17)));
    testo("ValidazioneSoftware", "n. 73");
    numero("Eptot", ape.Float({"prestazioneGlobale", "prestazioneEnergeticaGlobale", "classificazione", "epglnren"}));
    numero("Eptotlim", ape.Float({"datiExtra", "epglnrRif"}));
    numero("FabbisognoEnergiaInvernale", ape.Float({"datiFabbricato", "ephnd"}));
    // The engine may hold no hot water demand for the certification; the element is then written
    // with 0, not left out.
    numero("FabbisognoEnergiaAcs", cm->GetQWnd() ? cm->GetQWnd()->Sum() : 0);
    numero("VolumeRiscaldato", cm->GetVolumeLordo());
    numero("SuperficieUtile", cm->GetSuperficieUtile());
    numero("SuperficieDisperdente", cm->GetSuperficieDisperdente());
    numero("RapportoSv", cm->GetSuperficieDisperdente() / cm->GetVolumeLordo());
    if (Dati.SoggettiVisibili) {
        // Writes title, given name and surname of one person. The record holds the full name in a
        // single column, which is split here. An empty column still produces the elements, with
        // "-" as given name and an empty surname.
        auto soggetto = [&](const char *titolo, const char *colTitolo, const char *nome, const char *cognome,
                            const char *colNome) {
            intero(titolo, InteroCampo(cert, colTitolo));
            std::string cn, nn;
            SplitCognomeNomeER(TestoCampo(cert, colNome), cn, nn);
            testo(nome, nn);
            testo(cognome, cn);
        };
        soggetto("IDTitoloProgettistaArchitettonico", "TitoloProgettistaArchitettonico",
                 "NomeProgettistaArchitettonico", "CognomeProgettistaArchitettonico", "ProgettistaArchitettonico");
        testo("AziendaProgettistaArchitettonico", TestoCampo(cert, "AziendaProgettistaArchitettonico"));
        soggetto("IDTitoloProgettistaElettrico", "TitoloProgettistaImpiantiElettrici", "NomeProgettistaElettrico",
                 "CognomeProgettistaElettrico", "ProgettistaImpiantiElettrici");
        testo("AziendaProgettistaElettrico", TestoCampo(cert, "AziendaProgettistaImpiantiElettrici"));
        soggetto("IDTitoloProgettistaMeccanico", "TitoloProgettistaImpianti", "NomeProgettistaMeccanico",
                 "CognomeProgettistaMeccanico", "ProgettistaImpianti");
        testo("AziendaProgettistaMeccanico", TestoCampo(cert, "AziendaProgettistaImpianti"));
        soggetto("IDTitoloDirettore", "TitoloDirettoreLavori", "NomeDirettore", "CognomeDirettore", "DirettoreLavori");
        testo("Costruttore", TestoCampo(cert, "Costruttore"));
    }
    if (Dati.InterventoEdilizioVisibile) {
        intero("IDTitoloAbilitativo", InteroCampo(cert, "ERTitoloAbilitativo"));
        testo("NumeroTitoloAbilitativo", Utf8Left(TestoCampo(cert, "ERTitoloAbilitativoNumero"), 50));
        data("DataTitoloAbilitativo", cert ? cert("ERTitoloAbilitativoData") : Variant::Null());
    }
    if (Dati.CaratteristicheAltroVisibile)
        testo("CaratteristicheEdilizie", Utf8Left(TestoCampo(cert, "ERCaratteristicheCostruttiveAltro"), 200));
    // The four transmittances are the only numbers rounded here; the others are passed on as read
    // or computed.
    numero("TrasmittanzaInvolucro", RoundDecimals(2, Dati.UInvolucro));
    numero("TrasmittanzaCopertura", RoundDecimals(2, Dati.UCopertura));
    numero("TrasmittanzaBasamento", RoundDecimals(2, Dati.UBasamento));
    numero("TrasmittanzaInfissi", RoundDecimals(2, Dati.UInfissi));
    // A combined plant has its own element, outside the heating and hot water ones. It must
    // therefore count for both flags below, or a building with one boiler for both services would
    // be reported without either plant.
    const bool combinati = ape.HaFiglio({"datiImpianti"}, "impiantiCombinati");
    const bool estiva = ape.HaFiglio({"datiImpianti"}, "climatizzazioneEstiva");
    booleano("fImpiantoTermicoClimatizzazioneInvernale",
             ape.HaFiglio({"datiImpianti", "climatizzazioneInvernale"}, "impianto") || combinati);
    booleano("fImpiantoTermicoClimatizzazioneEstiva", estiva);
    booleano("fImpiantoTermicoProduzioneAcs", ape.HaFiglio({"datiImpianti", "produzioneACS"}, "impianto") || combinati);
    booleano("fImpiantoIlluminazioneArtificiale", ape.HaFiglio({"datiImpianti"}, "illuminazione"));
    testo("AnnoCostruzione", TestoCampo(gen, "AnnoCostruzione"));
    const int oggetto = ape.Intero({"datiGenerali", "oggettoAttestato"});
    // The standard certificate and the register number the attestation's object differently: 0, 1
    // and 2 become 2, 1 and 3, anything else 0. A missing element reads 0 and so gives 2.
    intero("IDRifTipoAttestato", oggetto == 0 ? 2 : oggetto == 1 ? 1 : oggetto == 2 ? 3 : 0);
    intero("IDTipoOrigineDati", InteroCampo(cert, "EROrigineDati"));
    intero("IDSoftwareDiCalcolo", 1);
    intero("IDCaratteristicheEdilizie", InteroCampo(cert, "ERCaratteristicheCostruttive"));
    intero("IDChiusureVerticaliOpache", InteroCampo(cert, "ERChiusureVerticali"));
    intero("IDChiusureCoperturaOpache", InteroCampo(cert, "ERChiusureCopertura"));
    intero("IDChiusureBasamento", InteroCampo(cert, "ERChiusureBasamento"));
    intero("IDChiusureTrasparenti", InteroCampo(cert, "ERChiusureTrasparenti"));
    // The rows run parallel to ChiusureAltroVisibili: 0 vertical walls, 1 roof, 2 basement, 3
    // transparent closures. Changing the order here means changing it where the flags are filled.
    const char *altri[4][2] = {{"AltroChiusureVerticaliOpache", "ERChiusureVerticaliAltro"},
                               {"AltroChiusureCoperturaOpache", "ERChiusureCoperturaAltro"},
                               {"AltroChiusureBasamento", "ERChiusureBasamentoAltro"},
                               {"AltroChiusureTrasparenti", "ERChiusureTrasparentiAltro"}};
    for (int i = 0; i < 4; ++i)
        if (Dati.ChiusureAltroVisibili[i]) testo(altri[i][0], TestoCampo(cert, altri[i][1]));
    intero("IDDestinazioneUso", Dati.Engine->IsClasseResidenziale(cm->GetClasse()) ? 1 : 2);
    intero("NumeroUnitaImmobiliari", ape.Intero({"datiGenerali", "numeroUnitaImmobiliari"}));
    intero("Cap", ape.Intero({"datiExtra", "CAP"}));
    testo("FotoEdificio", ape.Testo({"datiGenerali", "datiIdentificativi", "fotoEdificio", "immagine"}));
    // Cooled area and volume follow the certificate's cooling element, not the engine alone:
    // without that element both are 0, in agreement with fImpiantoTermicoClimatizzazioneEstiva.
    numero("SuperficieUtileRaffrescata", estiva ? cm->GetSuperficieUtileRaffrescata() : 0);
    numero("VolumeLordoRaffrescato", estiva ? cm->GetVolumeLordoRaffrescato() : 0);
    booleano("fVentilazioneMeccanica", ape.HaFiglio({"datiImpianti"}, "ventilazioneMeccanica"));
    booleano("fTrasportoPersoneCose", ape.HaFiglio({"datiImpianti"}, "trasportoPersoneCose"));
    numero("CoordinateEdificio_Lat", ape.Float({"datiGenerali", "datiIdentificativi", "LatitudineGIS"}));
    numero("CoordinateEdificio_Long", ape.Float({"datiGenerali", "datiIdentificativi", "LongitudineGIS"}));
    numero("EPHndlimite", ape.Float({"datiExtra", "ephndLim"}));
    numero("YIE", ape.Float({"datiFabbricato", "yie"}));
    // The standard certificate holds the ratio to the useful area, so multiplying by that area
    // gives back the absolute value: 0.03 with 100 m² gives 3 m². The ratio itself goes into
    // RapportoAS below.
    numero("ASolest", ape.Float({"datiFabbricato", "rapportoAsolAsupUtile"}) * cm->GetSuperficieUtile());
    booleano("fEnergiaEdificioZero",
             ape.Booleano({"prestazioneGlobale", "prestazioneEnergeticaGlobale", "edificioEnergiaQuasiZero"}));
    numero("EnergiaEsportata", ape.Float({"datiEnergetici", "energiaEsportata"}));
    intero("IDVettoreEnergeticoGenerale", 3);
    booleano("fRequisitiSoftwareDiCalcolo", true);
    booleano("fSoftwareDiCalcoloSemplificato", false);
    classe("IDClasseEnergeticaY",
           ape.Testo({"prestazioneGlobale", "riferimenti", "classificazioneNuovi", "classeEnergetica"}));
    testo("MiglioramentoPrestazioneEnergetica", Utf8Left(TestoCampo(cert, "NoteCertificato"), 2000));
    booleano("fSopralluogo", ape.Booleano({"sopralluogoObbligatorio"}));
    // The text is tested before it is read as a date, so an element that is present but blank adds
    // no DataSopralluogo.
    if (const IXMLNodePtr s = ape.Nodo({"datiExtra", "dataSopralluogo"}))
        if (!Trim(s->GetText()).empty()) data("DataSopralluogo", Variant(s->GetAsDateTime()));
    // Relies on the simulated plant's own element, not on the lack of a real one. With neither
    // element present, this flag stays 0.
    booleano("fEdificioPrivoImpianto", ape.HaFiglio({"datiImpianti", "climatizzazioneInvernale"}, "impiantoSimulato"));
    // The register's codes lie 7 above the standard certificate's values: 1 becomes 8. A missing
    // element reads 0 and is written as 7. The summer code below follows the same rule.
    intero("IDClassePrestazionaleInvernale",
           ape.Intero({"prestazioneGlobale", "prestazioneEnergeticaFabbricato", "inverno"}) + 7);
    intero("IDClassePrestazionaleEstiva",
           ape.Intero({"prestazioneGlobale", "prestazioneEnergeticaFabbricato", "estate"}) + 7);
    booleano("fEdificioPrivoImpiantoAcs", ape.HaFiglio({"datiImpianti", "produzioneACS"}, "impiantoSimulato"));
    numero("SuperficieUtileCalpestabile", cm->GetSuperficieUtile());
    numero("RapportoAS", ape.Float({"datiFabbricato", "rapportoAsolAsupUtile"}));
    numero("Eptotrinn", ape.Float({"prestazioneImpianti", "epglren"}));
    numero("IndiceEmissioneCO2", ape.Float({"prestazioneImpianti", "emissioniCO2"}));
    numero("EptotNc", ape.Float({"prestazioneGlobale", "riferimenti", "classificazioneNuovi", "epglnren"}));

    // Cadastral data.
    int n = 0;
    for (const TRigaCatastaleER &r : Dati.DatiCatastali) {
        const IXMLNodePtr d = c->AddChild("DatoCatastale");
        // Row numbers start at 1 and follow the order of the input.
        d->AddChild("IDDatiCatastali")->SetAsInteger(++n);
        d->AddChild("Foglio")->SetAsString(Utf8Left(r.Foglio, 50));
        d->AddChild("Mappatura")->SetAsString(Utf8Left(r.Particella, 50));
        d->AddChild("SubMappatura")->SetAsString(Utf8Left(r.Subalterno, 50));
        d->AddChild("Identificativo")->SetAsString(Utf8Left(r.Identificativo, 50));
        // The section is looked up only when the municipality's section column is shown; a section
        // the archive doesn't know leaves IDSezione out but keeps the row.
        if (Dati.SezioniVisibili) {
            const Variant id = Dati.SezioneID(r.Sezione);
            if (!id.IsNullOrEmpty()) d->AddChild("IDSezione")->SetAsInteger(id.AsInteger());
        }
    }

    // Recommended measures.
    if (const IXMLNodePtr racc = ape.Nodo({"raccomandazioni"})) {
        // Counts the measures written, apart from the child index: the node also has other
        // children, such as the overall classification read below. With that child first and two
        // measures after it, the measures get 1 and 2.
        int i = 0;
        for (int k = 0; k < racc->GetChildCount(); ++k) {
            const IXMLNodePtr r = racc->GetChild(k);
            if (r->GetName() != "interventoRaccomandato") continue;
            const IXMLNodePtr m = c->AddChild("InterventoMigliorativo");
            auto figlio = [&](const char *nome) { return r->FindChild(nome); };
            auto figlioFloat = [&](const char *nome) {
                const IXMLNodePtr f = figlio(nome);
                return f ? f->GetAsFloat() : 0.0;
            };
            const IXMLNodePtr raggiungibile = figlio("classificazioneRaggiungibile");
            m->AddChild("IDInterventoMigliorativo")->SetAsInteger(++i);
            // Measure codes are shifted by 12 for the register, so 1 becomes 13; a measure without
            // a code is written as 12.
            m->AddChild("IDTipoInterventoMigliorativo")->SetAsInteger((figlio("codice") ? figlio("codice")->GetAsInteger() : 0) + 12);
            m->AddChild("AnniStimaRitorno")->SetAsFloat(figlioFloat("tempoRitornoInvestimento"));
            m->AddChild("fRistrutturazioneImportante")
                ->SetAsInteger(figlio("ristrutturazioneImportante") && figlio("ristrutturazioneImportante")->GetAsBoolean());
            // The whole reachable classification may be missing, or just one of its values, so
            // both levels are tested. The index then falls back to 0, while the class depends on
            // what the look-up answers for an empty name.
            const IXMLNodePtr ep = raggiungibile ? raggiungibile->FindChild("epglnren") : nullptr;
            m->AddChild("IndiceEpRaggiungibile")->SetAsFloat(ep ? ep->GetAsFloat() : 0.0);
            const IXMLNodePtr cl = raggiungibile ? raggiungibile->FindChild("classeEnergetica") : nullptr;
            const Variant idc = Dati.ClasseEnergeticaID(cl ? cl->GetText() : std::string());
            if (!idc.IsNullOrEmpty()) m->AddChild("IDClasseEnergeticaRaggiungibile")->SetAsInteger(idc.AsInteger());
            m->AddChild("DescrizioneInterventoMigliorativo")
                ->SetAsString(figlio("tipoInterventoRaccomandato") ? figlio("tipoInterventoRaccomandato")->GetText() : "");
        }
    }
    // Written even when there are no recommended measures; the index is then 0, and the class
    // appears only if the look-up returns an ID.
    const IXMLNodePtr tot = c->AddChild("InterventoMigliorativoTotale");
    tot->AddChild("IDCertificato")->SetAsInteger(0);
    tot->AddChild("IndiceEpRaggiungibileTotale")->SetAsFloat(ape.Float({"raccomandazioni", "classificazione", "epglnren"}));
    const Variant idt = Dati.ClasseEnergeticaID(ape.Testo({"raccomandazioni", "classificazione", "classeEnergetica"}));
    if (!idt.IsNullOrEmpty()) tot->AddChild("IDClasseEnergeticaRaggiungibileTotale")->SetAsInteger(idt.AsInteger());

    // Building-plant systems.
    TDatiSistemiER sistemi = Dati.Sistemi;
    // The input is const, so the plant data are copied and the code found above replaces whatever
    // the caller put there. This keeps the two sections of the file consistent.
    sistemi.TipologiaProduzioneACS = produzioneACS;
    // The writer works on the same Certificato node, so its output follows the elements added
    // above.
    TSistemiEdificioImpiantoER(c, Dati.NamespaceURI, cm, Dati.Engine, Dati.Combustibili).Write(sistemi);
    return doc;
}

}  // namespace kelvo::certificates::emiliaromagna
