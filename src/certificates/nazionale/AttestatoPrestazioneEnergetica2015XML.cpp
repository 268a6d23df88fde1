// The standard national certificate XML ("ape2015") of the certificate.
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/DichiarazioneIndipendenza.h"
#include "certificates/SelezioneScenario.h"
#include "certificates/ValidazioneSchema.h"
#include "document/dmDocument.h"
#include "engine/core/BilancioElettrico.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "framework/KelvoUtils.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"


#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace kelvo::certificates {

using engine::TUNIServizio;

namespace {

// Values the schema cannot carry (NaN, infinities) are written as 0; the
// missing-data check names them before an export.
double Finite(double x) { return std::isfinite(x) ? x : 0; }

IXMLNodePtr Add(const IXMLNodePtr &parent, const std::string &name) { return parent->AddChild(name); }
// Finite runs before the rounding, so a NaN or an infinity never reaches RoundDecimals and comes
// out as 0. The callers can therefore pass raw quotients: a ratio divided by a zero volume gives 0
// in the file rather than unreadable text. Note the argument order, with the decimals first in
// RoundDecimals and last here.
void AddFloat(const IXMLNodePtr &parent, const std::string &name, double x, int decimals)
{
    parent->AddChild(name)->SetAsFloat(engine::RoundDecimals(decimals, Finite(x)));
}
void AddInt(const IXMLNodePtr &parent, const std::string &name, int64_t x) { parent->AddChild(name)->SetAsInt64(x); }
void AddBool(const IXMLNodePtr &parent, const std::string &name, bool x) { parent->AddChild(name)->SetAsBoolean(x); }
void AddText(const IXMLNodePtr &parent, const std::string &name, const std::string &x)
{
    parent->AddChild(name)->SetAsString(x);
}
void AddDate(const IXMLNodePtr &parent, const std::string &name, const Variant &v)
{
    // An empty date is written as day 0 rather than left out, so the element is present in both
    // cases. Adding 0.5 before the floor gives a whole day even when the stored double falls a
    // hair short of it: 44999.99999 becomes 45000, where a plain floor would give 44999.
    const double d = v.IsNullOrEmpty() ? 0 : v.AsDateTime();
    parent->AddChild(name)->SetAsDateTime(std::floor(d + 0.5));
}

// A missing series counts as a year of zero, so the callers need no null test. AnnualeTotale
// relies on this too, because the total it passes on may itself be null.
double Annuale(const engine::IUNIDoubleCollectionPtr &s) { return s ? s->Sum() : 0; }
double AnnualeTotale(const engine::IUNIServiziDoubleCollectionPtr &s) { return s ? Annuale(s->GetTotale()) : 0; }

// Walks from the certificate to its building units and from those to their thermal zones, calling
// f on each zone that really is a TUNIZonaTermica. Items without a unit and zones of another type
// are passed over silently. There is no way to stop the walk early, so callers that look for a yes
// or no set a flag and let it run on. The reference is meant for use inside f and should not be
// kept.
template <class F>
void PerZona(const engine::IUNICertificazionePtr &c, F &&f)
{
    const engine::IUNISubalterniItemsPtr items = c->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        if (!s) continue;
        const engine::IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j)
            if (auto *z = dynamic_cast<engine::TUNIZonaTermica *>(zone->GetItem(j).get())) f(*z);
    }
}

} // namespace

// Searches the plants of the whole engine, not just those linked to the certificate's zones, and
// returns the first generator with this ID. A null result is a normal outcome: WriteServizio then
// writes a power of 0 and no auxiliary electricity, and WriteFontiRinnovabili leaves the row out.
engine::IUNIGeneratorePtr TAttestatoPrestazioneEnergetica2015::FindGenerator(int ID) const
{
    const engine::IUNIEnginePtr e = Engine();
    if (!e) return nullptr;
    const auto centrali = e->GetCentraliTermiche();
    // The null test on centrali sits in the loop condition, so an engine without a plant
    // collection falls through to the null return.
    for (int i = 0; centrali && i < centrali->GetCount(); ++i) {
        const auto c = std::dynamic_pointer_cast<engine::IUNICentraleTermica>(centrali->GetItem(i));
        if (!c) continue;
        if (auto g = c->GetGeneratori()->FindByID(ID)) return g;
    }
    return nullptr;
}

// The answer comes from the links between zones and plants, not from the generators: a service is
// present as soon as one zone has a link that carries it.
bool TAttestatoPrestazioneEnergetica2015::HasServizio(TUNIServizio S) const
{
    bool r = false;
    PerZona(CertificazioneMotore(), [&](engine::TUNIZonaTermica &z) {
        const auto links = z.GetCentraliTermiche();
        for (int k = 0; k < links->GetCount(); ++k)
            if (links->GetItem(k)->GetServizi().Contains(S)) r = true;
    });
    return r;
}

bool TAttestatoPrestazioneEnergetica2015::HasVentilazioneMeccanica() const
{
    bool r = false;
    // The conditions must hold together for the same zone: a ventilation type other than 0 and a
    // link that serves heating from a plant with GetHasUTA set. A plant of this kind linked for
    // another service does not count, nor does one linked to a zone whose type is 0.
    PerZona(CertificazioneMotore(), [&](engine::TUNIZonaTermica &z) {
        if (int(z.GetTipoVentilazione()) == 0) return;
        const auto links = z.GetCentraliTermiche();
        for (int k = 0; k < links->GetCount(); ++k) {
            const auto link = links->GetItem(k);
            const auto c = link->GetCentraleTermica();
            if (link->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento) && c && c->GetHasUTA()) r = true;
        }
    });
    return r;
}

// Gives the carrier code of a stored generator row, while GetVettoreGeneratore does the same for a
// generator of the engine. The order of the tests matters: types 4 and 7 are settled first, so
// they get 11 and 9 even when their fuel ID is 0, which would otherwise mean carrier 0.
int TAttestatoPrestazioneEnergetica2015::GetVettoreRecord(const TGeneratoreCertificato &G)
{
    if (G.Tipologia == 4) return 11;
    if (G.Tipologia == 7) return 9;
    if (G.Combustibile == 0) return 0;
    const Variant r = db::LookupValue(FDocument.Connection, "SELECT Tipologia, Stato FROM Combustibili WHERE ID = ?",
                                      Variant(G.Combustibile));
    // A fuel ID with no record in the archive gives 13, the same code as a record whose type is
    // empty or not handled below.
    if (r.IsNullOrEmpty()) return 13;
    const int t = r[0].IsNullOrEmpty() ? 0 : r[0].AsInteger(), stato = r[1].IsNullOrEmpty() ? 0 : r[1].AsInteger();
    // Types 1 to 3 are already carrier codes and pass unchanged, while 4 and 5 share code 4. A
    // fuel stored with type 2 gives 2, and one stored with type 5 gives 4.
    if (t >= 1 && t <= 3) return t;
    if (t == 4 || t == 5) return 4;
    if (t == 6) return stato == 0 ? 7 : (stato == 1 ? 6 : 5);
    return 13;
}

// Besides returning the carrier code, this gathers in FNomeCombustibile the name to print for
// carrier 13. The result therefore depends on the calls made since WritePrestazioneImpianti
// cleared that field, and an extra call from elsewhere could change the printed name.
int TAttestatoPrestazioneEnergetica2015::GetVettoreGeneratore(const engine::IUNIGeneratorePtr &G)
{
    // The kind of generator is tested before its fuel ID, so a generator of this interface gives 9
    // and one named "Teleriscaldamento" gives 11 whatever fuel they carry. The second test
    // compares the item name literally, so a changed name would send the generator on to the fuel
    // rules.
    if (std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(G)) return 9;
    if (G->GetItemName() == "Teleriscaldamento") return 11;
    const int id = G->GetIDCombustibile();
    // A negative ID stands for natural gas and 0 for electricity. Neither is looked up in the
    // archive.
    if (id < 0) return 1;
    if (id == 0) return 0;
    const Variant r = db::LookupValue(FDocument.Connection,
                                      "SELECT Tipologia, Stato, Nome FROM Combustibili WHERE ID = ?", Variant(id));
    const int t = r.IsNullOrEmpty() || r[0].IsNullOrEmpty() ? 0 : r[0].AsInteger();
    const int stato = r.IsNullOrEmpty() || r[1].IsNullOrEmpty() ? 0 : r[1].AsInteger();
    if (t >= 1 && t <= 3) return t;
    if (t == 4 || t == 5) return 4;
    if (t == 6) return stato == 0 ? 6 : (stato == 1 ? 5 : 7);
    const std::string nome = r.IsNullOrEmpty() ? std::string() : Text(r[2]);
    // The first name is kept and a different one turns it into "Vari". With fuels A, B, A the
    // field goes from A to "Vari" and stays there, since A differs from "Vari" too. Reaching this
    // point means the carrier is 13, so the names of other fuels do not mix in.
    if (FNomeCombustibile.empty()) FNomeCombustibile = nome;
    else if (FNomeCombustibile != nome) FNomeCombustibile = "Vari";
    return 13;
}

TXMLDocument &TAttestatoPrestazioneEnergetica2015::GetStandardXML()
{
    // The document is built on the first request and reused by the merge, the validation and the
    // export. The returned reference points into FStandardXML, so it stops being valid once
    // BuildStandardXML runs again.
    if (!FStandardXML) BuildStandardXML();
    return *FStandardXML;
}

// Fills a local document and hands it to FStandardXML in the last statement. If anything throws on
// the way, the field stays empty and the next GetStandardXML starts again instead of returning
// half a file. FOmessi is cleared here and refilled by WriteCatasto, so it describes the same
// build as the document.
void TAttestatoPrestazioneEnergetica2015::BuildStandardXML()
{
    FStandardXML.reset();
    FOmessi.clear();
    auto xml = std::make_unique<TXMLDocument>();
    const engine::IUNIEnginePtr e = Engine();
    const engine::IUNICertificazionePtr c = CertificazioneMotore();
    if (!c) throw EWarning(kCalcoloNonEffettuato);
    const bool r18 = IsRegion18Schema(), veneto = IsVeneto(), standard = IsStandardSchema();
    // Short readers for the two records: cert reads the certificate's own fields and gen those of
    // the general data. Both return a Variant that may be empty, which is why numeric fields are
    // tested before conversion.
    const auto cert = [&](const char *n) { return Certificazioni.FieldByName(n).Value(); };
    const auto gen = [&](const char *n) { return DatiGenerali.FieldByName(n).Value(); };

    xml->RootName = "ape2015";
    xml->RootNamespace = GetXMLNamespace();
    const IXMLNodePtr root = xml->EnsureRoot();

    // The elements come out in the order of these calls. A schema may prescribe a sequence, so
    // moving a block can make ValidaXML report errors even though the content is unchanged.
    const IXMLNodePtr info = Add(root, "info");
    AddText(info, "copyright", "FORMATO XML APE2015 STANDARD NAZIONALE");
    AddText(info, "versione", r18 ? "6.00" : (veneto ? "7.00" : "9.00"));

    const IXMLNodePtr attestato = Add(root, "datiAttestato");
    AddText(attestato, "codiceIdentificativo", Text(cert("CodiceCertificato")));
    AddDate(attestato, "dataScadenza", cert("DataScadenza"));

    // General data.
    const IXMLNodePtr generali = Add(root, "datiGenerali");
    AddInt(generali, "destinazioneUso", e->IsClasseResidenziale(c->GetClasse()) ? 0 : 1);
    AddInt(generali, "classificazioneDPR412", int(c->GetClasse()));
    AddInt(generali, "oggettoAttestato", cert("APEOggetto").IsNullOrEmpty() ? 0 : cert("APEOggetto").AsInteger());
    AddInt(generali, "numeroUnitaImmobiliari",
           cert("NumeroAppartamenti").IsNullOrEmpty() ? 0 : cert("NumeroAppartamenti").AsInteger());
    // A negative code, the result for a request that has no code, is raised to 0. The flag and the
    // description below are then driven by the same number, so the free text appears only with
    // kCodiceMotivazioneAltro, cut to 200 characters.
    const int motivazione = std::max(CodiceMotivazione(gen("APERichiesta")), 0);
    AddInt(generali, "motivazione", motivazione);
    AddBool(generali, "altraMotivazione", motivazione == kCodiceMotivazioneAltro);
    if (motivazione == kCodiceMotivazioneAltro)
        AddText(generali, "descrizioneAltraMotivazione", Utf8Copy(Text(gen("APERichiestaAltro")), 1, 200));
    const IXMLNodePtr ident = Add(generali, "datiIdentificativi");
    if (!cert("Foto").IsNullOrEmpty()) {
        const IXMLNodePtr foto = Add(ident, "fotoEdificio");
        Add(foto, "immagine")->SetAsBytes(cert("Foto").AsBytes());
        AddText(foto, "formatoImmagine", "JPG");
    }
    AddText(ident, "codiceISTAT", Text(gen("CodiceISTAT")));
    AddText(ident, "indirizzo", framework::FormatAddress("", Text(gen("Indirizzo")), Text(gen("Civico")), ""));
    AddText(ident, "piano", Text(cert("Piano")));
    AddText(ident, "interno", Text(cert("Interno")));
    // The stored Y coordinate is the latitude and X the longitude; swapping them would still give
    // plausible numbers. They are written without rounding, unlike the areas and volumes.
    Add(ident, "LatitudineGIS")->SetAsFloat(Finite(cert("CoordinateGISY").AsFloat()));
    Add(ident, "LongitudineGIS")->SetAsFloat(Finite(cert("CoordinateGISX").AsFloat()));
    AddText(ident, "zonaClimatica", Text(gen("Zona")));
    AddInt(ident, "annoCostruzione", ClampAnno(gen("AnnoCostruzione")));
    AddFloat(ident, "superficieUtileRiscaldata", c->GetSuperficieUtile(), 2);
    AddFloat(ident, "superficieUtileRaffrescata", c->GetSuperficieUtileRaffrescata(), 2);
    AddFloat(ident, "volumeLordoRiscaldato", c->GetVolumeLordo(), 2);
    AddFloat(ident, "volumeLordoRaffrescato", c->GetVolumeLordoRaffrescato(), 2);
    // The region 18 schema takes the parcels directly under datiIdentificativi, while the others
    // wrap them in a catasto element. WriteCatasto just appends to the parent it is given.
    WriteCatasto(r18 ? ident : Add(ident, "catasto"));
    const IXMLNodePtr servizi = Add(generali, "serviziEnergeticiPresenti");
    AddBool(servizi, "climatizzazioneInvernale", !veneto && HasServizio(TUNIServizio::ueServizioRiscaldamento));
    AddBool(servizi, "climatizzazioneEstiva", HasServizio(TUNIServizio::ueServizioRaffrescamento));
    AddBool(servizi, "ventilazioneMeccanica", HasVentilazioneMeccanica());
    AddBool(servizi, "produzioneAcquaCaldaSanitaria", !veneto && HasServizio(TUNIServizio::ueServizioAcquaCalda));
    AddBool(servizi, "illuminazione", IlluminazioneVisibile);
    AddBool(servizi, "trasportoPersoneCose", false);

    // Global performance.
    const double epglnren = e->GetEPglnren(c);
    // The need is divided by the useful area or by the gross volume, depending on the class of
    // use. With 12000 of annual need over 100 of area, ephnd is 120. A zero base gives a value
    // that is not finite, which AddFloat later writes as 0.
    const double base = e->IsIndiceSuSuperficie(c->GetClasse()) ? c->GetSuperficieUtile() : c->GetVolumeLordo();
    const double ephnd = Annuale(c->GetQHnd()) / base;
    const double ephndRif = e->GetEPHndRiferimentoAPE(c);
    const IXMLNodePtr globale = Add(root, "prestazioneGlobale");
    const IXMLNodePtr fabbricato = Add(globale, "prestazioneEnergeticaFabbricato");
    // The schema takes 0 to 2 only: an index that cannot be computed is
    // written 0, and the missing-data check has named it.
    AddInt(fabbricato, "inverno", std::max(GetQualitaInvernale(ephnd, ephndRif), 0));
    AddInt(fabbricato, "estate", std::max(GetQualitaEstiva(c->GetfAsolest(), c->GetYIE()), 0));
    const IXMLNodePtr pglob = Add(globale, "prestazioneEnergeticaGlobale");
    AddBool(pglob, "edificioEnergiaQuasiZero", c->GetIsNZEB());
    // One scale serves both the certificate's own class and that of the reference value below, so
    // the two letters can be compared.
    const engine::IUNIClassificazioniPtr scala = e->GetClassificazione(c, 0);
    const IXMLNodePtr classificazione = Add(pglob, "classificazione");
    AddText(classificazione, "classeEnergetica", GetClasseEnergetica(scala, epglnren));
    AddFloat(classificazione, "epglnren", epglnren, 2);
    double rif = 0;
    if (const engine::IUNIEnginePtr er = FDocument.GetEngineRef())
        if (const auto cr = er->GetCertificazioni()->FindByID(FCertificationID)) rif = e->GetEPglnren(cr);
    const IXMLNodePtr nuovi = Add(Add(globale, "riferimenti"), "classificazioneNuovi");
    AddText(nuovi, "classeEnergetica", GetClasseEnergetica(scala, rif));
    AddFloat(nuovi, "epglnren", rif, 2);

    WritePrestazioneImpianti(Add(root, "prestazioneImpianti"));
    WriteRaccomandazioni(Add(root, "raccomandazioni"));

    const IXMLNodePtr energetici = Add(root, "datiEnergetici");
    // What leaves the building as the calculation counts it, as the other
    // outputs print it: the photovoltaic surplus and the cogenerated electricity.
    AddFloat(energetici, "energiaEsportata",
             engine::BilancioElettrico(*c, *e).Anno(&engine::TBilancioElettrico::Esportata), 0);
    AddInt(energetici, "vettoreEnergetico", 0);

    const IXMLNodePtr datiFabbricato = Add(root, "datiFabbricato");
    AddFloat(datiFabbricato, "volumeRiscaldato", c->GetVolumeLordo(), 2);
    AddFloat(datiFabbricato, "superficieDisperdente", c->GetSuperficieDisperdente(), 2);
    AddFloat(datiFabbricato, "rapportoSV", c->GetSuperficieDisperdente() / c->GetVolumeLordo(), 4);
    AddFloat(datiFabbricato, "ephnd", ephnd, 2);
    AddFloat(datiFabbricato, "rapportoAsolAsupUtile", c->GetfAsolest(), 4);
    AddFloat(datiFabbricato, "yie", c->GetYIE(), 4);

    // Plants.
    const IXMLNodePtr impianti = Add(root, "datiImpianti");
    // Appends the renewable and the non-renewable index of one service. It expects the service's
    // element to exist already, so it is called only after the matching Write method has returned
    // true.
    const auto prestazione = [&](const IXMLNodePtr &parent, TUNIServizio s) {
        const IXMLNodePtr p = Add(parent, "prestazione");
        AddFloat(p, "epren", e->GetEPrenServizio(c, s), 2);
        AddFloat(p, "epnren", e->GetEPnrenServizio(c, s), 2);
    };
    // The seasonal efficiency of the checks (need over total primary energy);
    // a service without primary energy has none and writes 0.
    const auto efficienza = [&](const IXMLNodePtr &parent, double eta) {
        AddFloat(parent, "efficienza", std::isfinite(eta) ? eta : 0, 2);
    };
    // The true passed as Always makes heating appear even when no generator serves it:
    // WriteServizio then writes a simulated plant and still returns true, so efficiency and
    // indices follow. A false result means that no element was made and FindChild must not be
    // relied on.
    if (WriteServizio("climatizzazioneInvernale", impianti, 0, true)) {
        const IXMLNodePtr s = impianti->FindChild("climatizzazioneInvernale");
        efficienza(s, c->GetEtaH());
        prestazione(s, TUNIServizio::ueServizioRiscaldamento);
    }
    if (WriteServizio("climatizzazioneEstiva", impianti, 2, false)) {
        const IXMLNodePtr s = impianti->FindChild("climatizzazioneEstiva");
        efficienza(s, c->GetEtaC());
        prestazione(s, TUNIServizio::ueServizioRaffrescamento);
    }
    // Hot water without a generator is simulated only when there is a need above 1e-8 and the
    // schema is not that of region 18. With no need, or under that schema, the element is left out
    // unless a generator serves hot water.
    if (WriteServizio("produzioneACS", impianti, 1, Annuale(c->GetQWnd()) > 1e-8 && !r18)) {
        const IXMLNodePtr s = impianti->FindChild("produzioneACS");
        efficienza(s, c->GetEtaW());
        prestazione(s, TUNIServizio::ueServizioAcquaCalda);
    }
    WriteFontiRinnovabili(impianti);
    if (WriteVentilazione(impianti))
        prestazione(impianti->FindChild("ventilazioneMeccanica"), TUNIServizio::ueServizioVentilazione);
    if (WriteIlluminazione(impianti))
        prestazione(impianti->FindChild("illuminazione"), TUNIServizio::ueServizioIlluminazione);

    AddText(root, "informazioniMiglioramento", Text(cert("NoteCertificato")));

    const IXMLNodePtr sogg = Add(root, "soggettoCertificatore");
    const int tipo = gen("TipoSoggettoCertificatore").IsNullOrEmpty() ? 0 : gen("TipoSoggettoCertificatore").AsInteger();
    // Maps the stored type to the schema's code: 1 gives 0, 4 gives 2, and everything else,
    // including an empty field read as 0, gives 1.
    AddInt(sogg, "tipoSoggettoCertificatore", tipo == 1 ? 0 : (tipo == 4 ? 2 : 1));
    const std::string nome = Text(gen("NomeSoggettoCertificatore")), cognome = Text(gen("CognomeSoggettoCertificatore"));
    if (r18)
        AddText(sogg, "denominazione", nome + " " + cognome);
    else {
        AddText(sogg, "nome", nome);
        AddText(sogg, "cognome", cognome);
    }
    AddText(sogg, "indirizzo",
            framework::FormatAddress(Text(gen("ComuneSoggettoCertificatore")), Text(gen("IndirizzoSoggettoCertificatore")),
                                     Text(gen("CivicoSoggettoCertificatore")), ""));
    AddText(sogg, "email", Text(gen("EmailSoggettoCertificatore")));
    AddText(sogg, "telefono", Text(gen("TelefonoSoggettoCertificatore")));
    AddText(sogg, "titolo", Text(gen("TitoloSoggettoCertificatore")));
    AddText(sogg, "ordineIscrizione", Text(gen("OrdineSoggettoCertificatore")));
    const int dich = cert("APEDichiarazioneIndipendenza").IsNullOrEmpty() ? 0 : cert("APEDichiarazioneIndipendenza").AsInteger();
    // Region 18 takes the full text of the declaration, the others its number. The element name
    // also depends on the schema, and both spellings are part of the output, so they must stay
    // exactly as they are.
    if (r18)
        AddText(sogg, "dichirazioneIndipendenza", TestoDichiarazioneIndipendenza(nome, cognome, dich));
    else
        AddInt(sogg, standard ? "dichiarazioneIndipendenza" : "dichirazioneIndipendenza", dich);
    AddText(sogg, "informazioniAggiuntive", Text(gen("InformazioniSoggettoCertificatore")));

    AddBool(root, "sopralluogoObbligatorio", !cert("Sopralluogo").IsNullOrEmpty() && cert("Sopralluogo").AsBoolean());
    const IXMLNodePtr software = Add(root, "softwareUtilizzato");
    AddInt(software, "requisitiRispondenzaRisultati", 1);
    AddInt(software, "calcoloSemplificato", 0);
    AddDate(root, "dataEmissione", cert("DataRilascio"));

    const IXMLNodePtr extra = Add(root, "datiExtra");
    AddText(extra, "comune", Text(gen("Comune")));
    if (!r18) {
        AddText(extra, "CAP", Text(gen("CAP")));
        AddText(extra, "provincia", Text(gen("Provincia")));
    }
    // The region name comes from the archive database, not from the document's own connection.
    // Without a manager or an archive, regione stays empty and the element is still written. An ID
    // that is not numeric becomes 0 through atoi.
    std::string regione;
    if (auto *m = dynamic_cast<framework::TDocsManager *>(FDocument.Owner()))
        if (framework::TArchiveBase *a = m->GetArchiveData()) {
            const Variant r = db::LookupValue(a->Connection, "SELECT Nome FROM Regioni WHERE ID = ?",
                                              Variant(std::atoi(Text(gen("Regione")).c_str())));
            regione = Text(r);
        }
    AddText(extra, "regione", regione);
    AddInt(extra, "gradiGiorno", gen("GradiGiorno").IsNullOrEmpty() ? 0 : gen("GradiGiorno").AsInteger());
    AddDate(extra, "dataSopralluogo", cert("DataSopralluogo"));
    AddText(extra, "softwareUtilizzato", "Tessaril Kelvo v3");
    AddText(extra, "numeroCertificatoSoftware", "73");
    AddFloat(extra, "ephndLim", ephndRif, 2);
    AddFloat(extra, "epglnrRif", e->GetEPgltotRiferimentoAPE(c), 2);
    if (!r18) {
        const bool pubblico = gen("Pubblico").AsBoolean(), uso = gen("UsoPubblico").AsBoolean();
        // Public ownership wins over public use: a building with both flags gives 1, one with
        // public use alone gives 2, and one with neither gives 0.
        AddInt(extra, standard ? "proprietaEdificio" : "propritaEdificio", pubblico ? 1 : (uso ? 2 : 0));
    }
    FStandardXML = std::move(xml);
}

// Returns an open query with one row for each distinct parcel and subalterno. The ORDER BY is a
// condition for WriteCatasto, which starts a new parcel when the key changes and would repeat
// parcels if their rows were scattered. The LEFT JOIN keeps units without cadastral data: they
// give a row with a null Subalterno, so their parcel is still written.
std::unique_ptr<db::TQXQuery> QueryCatastoCertificazione(db::TADOConnection &Connection, int CertificationID)
{
    auto q = db::NewSQLQuery(
        Connection,
        "SELECT DISTINCT Edifici.TipoCatasto, Edifici.Sezione, Edifici.Foglio, Edifici.Particella, "
        "Subalterni_DatiCatastali.Subalterno FROM ((Certificazioni_Subalterni INNER JOIN Tree "
        "ON Tree.ID + 0 = Certificazioni_Subalterni.SubalternoID + 0) INNER JOIN Edifici ON Edifici.ID + 0 = Tree.ParentID + 0) "
        "LEFT JOIN Subalterni_DatiCatastali ON Subalterni_DatiCatastali.ParentID = Certificazioni_Subalterni.SubalternoID "
        "WHERE Certificazioni_Subalterni.CertificazioneID = ? ORDER BY Edifici.TipoCatasto, Edifici.Sezione, "
        "Edifici.Foglio, Edifici.Particella, Subalterni_DatiCatastali.Subalterno",
        Variant(CertificationID));
    q->Open();
    return q;
}

// Gives the floor only when the rooms of the certificate agree on one. DISTINCT leaves one row per
// floor, so a second row proves that they differ: rooms all on floor 2 give the text "2", rooms on
// floors 1 and 2 give Null, and so do rooms with no floor recorded.
Variant PianoCertificazione(db::TADOConnection &Connection, int CertificationID)
{
    auto q = db::NewSQLQuery(Connection,
                             "SELECT DISTINCT Stanze.Piano FROM ([Zone] INNER JOIN Certificazioni_Subalterni ON "
                             "[Zone].ParentID = Certificazioni_Subalterni.SubalternoID) INNER JOIN Stanze ON "
                             "Stanze.ParentID = [Zone].ID WHERE Certificazioni_Subalterni.CertificazioneID = ? AND "
                             "Stanze.Piano IS NOT NULL",
                             Variant(CertificationID));
    q->Open();
    if (q->Eof()) return Variant::Null();
    const Variant piano = q->FieldByName("Piano").Value();
    q->Next();
    return q->Eof() ? Variant(std::to_string(piano.AsInteger())) : Variant::Null();
}

// Groups the ordered rows into parcels. The numbers of a parcel collect in pending and are written
// when the key changes or the rows end. What cannot be written goes to FOmessi as a message
// instead of being dropped silently.
void TAttestatoPrestazioneEnergetica2015::WriteCatasto(const IXMLNodePtr &Parent)
{
    const bool r18 = IsRegion18Schema();
    auto q = QueryCatastoCertificazione(FDocument.Connection, FCertificationID);
    IXMLNodePtr current;
    std::vector<int> pending;
    std::tuple<int, std::string, std::string, std::string> prev;
    bool first = true, stopped = false;
    int parcelsLeft = 0;
    // Must run before prev takes the new key, because the message names the sheet and parcel just
    // finished, which are still in prev. With no current parcel there is nothing to write and it
    // returns at once.
    const auto flush = [&] {
        if (!current) return;
        const std::vector<int> lost = WriteSubalterni(current, pending);
        if (!lost.empty()) {
            std::string s;
            for (int n : lost) s += (s.empty() ? "" : ", ") + std::to_string(n);
            FOmessi.push_back("Subalterni non riportati (foglio " + std::get<2>(prev) + ", particella " +
                              std::get<3>(prev) + "): " + s);
        }
        pending.clear();
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant tc = q->FieldByName("TipoCatasto").Value();
        const auto key = std::make_tuple(tc.IsNullOrEmpty() ? 0 : tc.AsInteger(), Text(q->FieldByName("Sezione").Value()),
                                         Text(q->FieldByName("Foglio").Value()),
                                         Text(q->FieldByName("Particella").Value()));
        if (first || key != prev) {
            // After the stop, a row with a new key is just counted. Updating prev makes the
            // further rows of the same parcel count once.
            if (stopped) {
                ++parcelsLeft;
                prev = key;
                continue;
            }
            // Under region 18 the writing ends after the first parcel that has subalterni. With
            // parcel 12 holding 1 and 2, followed by 13 and 14, the change to 13 writes out 12 and
            // counts 13, and 14 is counted on its own row, so two parcels are reported as left
            // out. A parcel without numbers does not cause the stop, and the next one is still
            // written.
            if (r18 && !pending.empty()) {
                stopped = true;
                flush();
                ++parcelsLeft;
                prev = key;
                continue;
            }
            flush();
            prev = key;
            first = false;
            current = Parent->AddChild("datiCatastali");
            if (r18)
                AddText(current, "codiceISTAT", Text(DatiGenerali.FieldByName("CodiceISTAT").Value()));
            else {
                AddText(current, "codiceCatastale", Text(DatiGenerali.FieldByName("CodiceCatastale").Value()));
                AddText(current, "comuneCatastale", Text(DatiGenerali.FieldByName("Comune").Value()));
                AddInt(current, "tipoCatasto", std::get<0>(key));
            }
            AddText(current, "sezione", std::get<1>(key));
            AddText(current, "foglio", std::get<2>(key));
            AddText(current, "particella", std::get<3>(key));
        }
        // Rows of a parcel that is left out share the key in prev and so skip the block above.
        // Without this test their numbers would enter pending after the last flush.
        if (stopped) continue;
        const Variant sub = q->FieldByName("Subalterno").Value();
        if (!sub.IsNullOrEmpty()) {
            const std::string s = Trimmed(sub.AsString());
            char *end = nullptr;
            const long n = std::strtol(s.c_str(), &end, 10);
            // The whole trimmed text must be a number: "12" is accepted, while "12a" leaves the
            // end pointer on the letter and is reported as not numeric instead of being written as
            // 12.
            if (!s.empty() && end && *end == 0) pending.push_back(int(n));
            else FOmessi.push_back("Subalterno non numerico non riportato: " + s);
        }
    }
    // The last parcel has no key change after it, so it is written here. When the loop stopped
    // early, its flush has already happened.
    if (!stopped) flush();
    if (parcelsLeft > 0)
        FOmessi.push_back("Particelle catastali non riportate: " + std::to_string(parcelsLeft));
}

// Adds up the yearly consumption of each carrier in FVettori, indexed by carrier code, then writes
// the carriers that are present. Totals and fuel name are cleared first, since both accumulate and
// a second build would otherwise add to the first.
void TAttestatoPrestazioneEnergetica2015::WritePrestazioneImpianti(const IXMLNodePtr &Parent)
{
    FVettori = {};
    FNomeCombustibile.clear();
    const engine::IUNIEnginePtr e = Engine();
    const engine::IUNICertificazionePtr c = CertificazioneMotore();
    std::vector<TElettricitaZona> rete;
    PerZona(c, [&](engine::TUNIZonaTermica &z) {
        TElettricitaZona zona;
        // The electricity drawn by a zone starts from its auxiliaries. The generators on carrier 0
        // add to it below, and the total stays apart for each zone until ConsumoElettricoRete
        // weighs it against the self-consumed part.
        zona.Prelevata = Finite(AnnualeTotale(z.GetQaux()));
        const auto links = z.GetCentraliTermiche();
        for (int k = 0; k < links->GetCount(); ++k) {
            const auto link = links->GetItem(k);
            const auto centrale = link->GetCentraleTermica();
            if (!centrale) continue;
            const auto generatori = centrale->GetGeneratori();
            for (int g = 0; g < generatori->GetCount(); ++g) {
                const engine::IUNIGeneratorePtr gen = generatori->GetItem(g);
                const auto fuel = gen->GetCombustibile();
                if (!fuel) continue;
                const int v = GetVettoreGeneratore(gen);
                // Carrier 9 is counted by what the generator delivers, the others by what goes
                // into it.
                const auto source = v == 9 ? gen->GetQgnout() : gen->GetQgnin();
                double en = 0;
                for (int s = 0; s < engine::kServiziCount; ++s) {
                    const TUNIServizio sv = engine::ServizioAt(s);
                    // Only the first four service positions count here, whatever else the
                    // generator serves.
                    if (!gen->GetServizi().Contains(sv) || s > 3) continue;
                    const auto series = source->GetServizio(sv);
                    // The factor of the link for the service and month scales the generator's
                    // energy to this zone's part. A plant linked to two zones is visited twice, so
                    // dropping the factor would count its full energy both times.
                    for (int m = 1; m <= 12; ++m) en += Finite(series->GetValue(m) * link->GetFattore(sv, m));
                }
                if (v == 0)
                    zona.Prelevata += en;
                else if (v == 9 || v == 11)
                    AddConsumo(FVettori[v], 3, en);
                else {
                    // A fuel without a heating value adds no quantity.
                    const double pci = fuel->GetPCI();
                    // Written as a negated comparison so that NaN is caught as well, since any
                    // comparison with NaN is false. The second test excludes infinity. What
                    // remains can be divided: 10000 of energy with a heating value of 10 gives a
                    // quantity of 1000.
                    if (!(std::fabs(pci) > 1e-8) || !std::isfinite(pci)) continue;
                    // The carrier gives the unit (natural gas is a gas whatever its
                    // archive record says); only "altro" follows the record's state.
                    const bool gas = v == 13 ? fuel->GetStato() == engine::TUNICombustibileStato::uecsGas
                                             : (v == 1 || v == 7);
                    AddConsumo(FVettori[v], gas ? 0 : 2, en / pci);
                }
            }
        }
        const double used = AnnualeTotale(z.GetQelused());
        AddConsumo(FVettori[8], 3, used);
        zona.Autoconsumata = Finite(used);
        rete.push_back(zona);
    });
    // Carrier 0 can be set only after the walk, because it needs the drawn and self-consumed
    // electricity of every zone together. The assignment replaces the entry, which is why the loop
    // gathers carrier 0 in the zones and not in FVettori.
    FVettori[0] = ConsumoElettricoRete(rete);
    for (int i = 0; i < kVettoriEnergetici; ++i) {
        if (!FVettori[i].Presente) continue;
        const IXMLNodePtr v = Add(Parent, NomeElementoVettore(i));
        if (i == 13) AddText(v, "descrizioneFonteEnergetica", FNomeCombustibile);
        AddFloat(v, "consumoAnnuo", FVettori[i].Totale, 0);
        AddInt(v, "consumoAnnuoUM", FVettori[i].UM);
    }
    AddFloat(Parent, "epglnren", e->GetEPglnren(c), 2);
    AddFloat(Parent, "epglren", e->GetEPglren(c), 2);
    AddFloat(Parent, "emissioniCO2", c->GetEmissioniCO2(), 2);
}

void TAttestatoPrestazioneEnergetica2015::WriteRaccomandazioni(const IXMLNodePtr &Parent)
{
    // Indexed by IndiceIntervento, so the order of the entries must follow that numbering: index 6
    // gives code 1 and index 8 gives code 2. Entry 0 holds -1, the mark of a measure without a
    // code.
    static const int kCodici[engine::kNumeroInterventi + 1] = {-1, 0, 0, 0, 0, 0, 1, 4, 2, 4, 4, 4, 5, 5};
    // The stored measures: the file always says what the record holds.
    const TRaccomandazioni stored = LoadRaccomandazioniXML(Text(Certificazioni.FieldByName("Interventi").Value()));
    // The class reached is that of the performance on the certificate's own scale.
    const engine::IUNIClassificazioniPtr scala = ScalaClassi();
    for (const TRigaIntervento &r : stored.Righe) {
        if (Trimmed(r.Nome).empty()) continue;
        const int code = kCodici[engine::IndiceIntervento(r.Nome)];
        // A measure without a code is left out unless the schema in use accepts such measures, in
        // which case it is written with -1.
        if (code < 0 && !IncludeUncodedInterventions()) continue;
        const IXMLNodePtr i = Add(Parent, "interventoRaccomandato");
        AddInt(i, "codice", code);
        AddText(i, "tipoInterventoRaccomandato", r.Nome);
        AddBool(i, "ristrutturazioneImportante", r.Ristrutturazione);
        AddFloat(i, "tempoRitornoInvestimento", r.TempoRitorno.IsNullOrEmpty() ? 0 : r.TempoRitorno.AsFloat(), 2);
        const IXMLNodePtr cl = Add(i, "classificazioneRaggiungibile");
        AddText(cl, "classeEnergetica", ClasseIntervento(r, scala));
        AddFloat(cl, "epglnren", r.Prestazione.IsNullOrEmpty() ? 0 : r.Prestazione.AsFloat(), 2);
    }
    // The closing class and index come from the stored PER row, which stands for the measures as a
    // whole and is written even when no single measure was.
    const IXMLNodePtr cl = Add(Parent, "classificazione");
    AddText(cl, "classeEnergetica", ClasseIntervento(stored.PER, scala));
    AddFloat(cl, "epglnren", stored.PER.Prestazione.IsNullOrEmpty() ? 0 : stored.PER.Prestazione.AsFloat(), 2);
}

// Writes the generators of one service and returns whether the element was made. Servizio is a bit
// position in the row's mask: position 2 tests bit 4, so a row with mask 5 appears under services
// 0 and 2. The result is false only when no row matches and Always is false.
bool TAttestatoPrestazioneEnergetica2015::WriteServizio(const std::string &Nome, const IXMLNodePtr &Parent,
                                                        int Servizio, bool Always)
{
    const int bit = 1 << Servizio;
    // These are pointers into GeneratoriTermici, so that vector must not grow or be reloaded while
    // the rows are in use.
    std::vector<const TGeneratoreCertificato *> rows;
    for (const TGeneratoreCertificato &g : GeneratoriTermici)
        if (g.Servizi & bit) rows.push_back(&g);
    if (rows.empty() && !Always) return false;
    const IXMLNodePtr S = Add(Parent, Nome);
    if (rows.empty()) {
        AddText(S, "impiantoSimulato", "SIMULATO IN QUANTO ASSENTE");
        return true;
    }
    const bool r18 = IsRegion18Schema(), veneto = IsVeneto();
    // Service 2, cooling, reads Pnc, the others Pnh. A row with no generator in the engine counts
    // as 0 and does not stop the file.
    const auto potenza = [&](const engine::IUNIGeneratorePtr &g) {
        if (!g) return 0.0;
        return Finite(Servizio == 2 ? g->GetPnc() : g->GetPnh());
    };
    const auto hasAux = [](const engine::IUNIGeneratorePtr &g) { return g && AnnualeTotale(g->GetQgnaux()) > 1e-8; };
    // Rows with the same grouping, year and register code become one impianto. The map keeps the
    // node already written, so later rows update it in place.
    std::map<std::tuple<std::string, int, std::string>, IXMLNodePtr> keys;
    for (const TGeneratoreCertificato *g : rows) {
        std::string descr;
        const int code = GetTipoImpianto(*g, descr);
        const int v = GetVettoreRecord(*g);
        const std::string grouping = veneto ? g->VeNetTipo : GetThermalGeneratorKey(*g);
        // The texts are cut to 255 and 50 characters for the comparison only; the register code is
        // written in full. Rows that differ beyond those lengths therefore merge into one plant.
        const auto key = std::make_tuple(grouping.substr(0, 255), ClampAnno(g->AnnoInstallazione), g->CodiceCatasto.substr(0, 50));
        const engine::IUNIGeneratorePtr eg = FindGenerator(g->ID);
        if (auto it = keys.find(key); it != keys.end()) {
            const IXMLNodePtr E = it->second;
            const IXMLNodePtr vettori = E->FindChild("vettoriEnergeticiUtilizzati");
            auto has = [&](int x) {
                for (int i = 0; i < vettori->GetChildCount(); ++i)
                    if (vettori->GetChild(i)->GetAsInteger() == x) return true;
                return false;
            };
            // A carrier already listed is not repeated when a row merges into an existing plant.
            if (!has(v)) AddInt(vettori, "vettore", v);
            if (!has(0) && hasAux(eg)) AddInt(vettori, "vettore", 0);
            // The power is summed on the node itself: two rows of 24 and 28.5 with the same key
            // give one plant of 52.5. Each sum starts from the figure already rounded to two
            // decimals.
            const IXMLNodePtr p = E->FindChild("potenzaNominale");
            p->SetAsFloat(engine::RoundDecimals(2, p->GetAsFloat() + potenza(eg)));
            continue;
        }
        const IXMLNodePtr E = Add(S, "impianto");
        if (r18)
            AddText(E, "tipoImpianto", descr);
        else if (veneto) {
            AddText(E, "tipoImpianto", g->VeNetTipo);
            AddText(E, "descrizioneImpianto", DescrizioneTipoImpiantoVeneto(g->VeNetTipo));
        } else {
            AddInt(E, "tipoImpianto", code);
            AddText(E, "descrizioneImpianto", descr);
        }
        AddInt(E, "annoInstallazione", ClampAnno(g->AnnoInstallazione));
        AddText(E, "codiceCatastoRegionaleImpiantiTermici", g->CodiceCatasto);
        const IXMLNodePtr vettori = Add(E, "vettoriEnergeticiUtilizzati");
        AddInt(vettori, "vettore", v);
        // Testing v against 0 keeps electricity from being listed twice when it is already the
        // main carrier.
        if (v != 0 && !IsPiemonte() && hasAux(eg)) AddInt(vettori, "vettore", 0);
        AddFloat(E, "potenzaNominale", potenza(eg), 2);
        keys[key] = E;
    }
    return true;
}

// Lists the photovoltaic plants and then the thermal generators that count as renewable. The
// latter also appear under the services they supply, as WriteServizio does not exclude them.
void TAttestatoPrestazioneEnergetica2015::WriteFontiRinnovabili(const IXMLNodePtr &Parent)
{
    const bool r18 = IsRegion18Schema(), veneto = IsVeneto();
    std::vector<const TGeneratoreCertificato *> rinnovabili;
    for (const TGeneratoreCertificato &g : GeneratoriTermici) {
        const engine::IUNIGeneratorePtr eg = FindGenerator(g.ID);
        if (!eg) continue;
        double maxPren = 0;
        // The highest month is used as a test for any renewable primary energy at all, so a
        // generator with a contribution in a single month qualifies. The size of the value is not
        // used further.
        if (const auto pren = eg->GetQpren())
            for (int m = 1; m <= 12; ++m) maxPren = std::max(maxPren, Finite(pren->GetTotale()->GetValue(m)));
        const Variant t = g.Combustibile ? db::LookupValue(FDocument.Connection,
                                                           "SELECT Tipologia FROM Combustibili WHERE ID = ?",
                                                           Variant(g.Combustibile))
                                         : Variant::Null();
        // One sign is enough: a fuel of type 6, renewable energy in some month, or generator type
        // 7. Rows without a match in the engine were skipped earlier, even if their fuel would
        // qualify.
        if ((!t.IsNullOrEmpty() && t.AsInteger() == 6) || maxPren > 1e-8 || g.Tipologia == 7) rinnovabili.push_back(&g);
    }
    // Returns before creating the element, so that an empty produzioneFontiRinnovabili is never
    // written. Veneto lists the photovoltaic plants alone, so there thermal generators do not
    // justify the element.
    if (FElettrici.empty() && (veneto || rinnovabili.empty())) return;
    const IXMLNodePtr S = Add(Parent, "produzioneFontiRinnovabili");
    for (const TElettrico &el : FElettrici) {
        const IXMLNodePtr E = Add(S, "impianto");
        if (r18)
            AddText(E, "tipoImpianto", "Impianto fotovoltaico");
        else {
            if (veneto) AddText(E, "tipoImpianto", "rv19");
            else AddInt(E, "tipoImpianto", 17);
            AddText(E, "descrizioneImpianto", "Impianto fotovoltaico");
        }
        AddInt(E, "annoInstallazione", ClampAnno(el.AnnoInstallazione));
        AddText(E, "codiceCatastoRegionaleImpiantiTermici", "");
        AddInt(Add(E, "vettoriEnergeticiUtilizzati"), "vettore", 8);
        AddFloat(E, "potenzaNominale", el.Potenza, 2);
    }
    if (veneto) return;
    for (const TGeneratoreCertificato *g : rinnovabili) {
        std::string descr;
        const int code = GetTipoImpianto(*g, descr);
        const IXMLNodePtr E = Add(S, "impianto");
        if (r18)
            AddText(E, "tipoImpianto", descr);
        else {
            AddInt(E, "tipoImpianto", code);
            AddText(E, "descrizioneImpianto", descr);
        }
        AddInt(E, "annoInstallazione", ClampAnno(g->AnnoInstallazione));
        AddText(E, "codiceCatastoRegionaleImpiantiTermici", g->CodiceCatasto);
        AddInt(Add(E, "vettoriEnergeticiUtilizzati"), "vettore", GetVettoreRecord(*g));
        const engine::IUNIGeneratorePtr eg = FindGenerator(g->ID);
        AddFloat(E, "potenzaNominale", eg ? eg->GetPnh() : 0, 2);
    }
}

// Returns false without making an element when there are no ventilation rows, and the caller then
// adds no indices. Carrier 0 is fixed because fans run on electricity.
bool TAttestatoPrestazioneEnergetica2015::WriteVentilazione(const IXMLNodePtr &Parent)
{
    if (FVentilazione.empty()) return false;
    const bool r18 = IsRegion18Schema(), veneto = IsVeneto();
    const IXMLNodePtr S = Add(Parent, "ventilazioneMeccanica");
    for (const TVentilazione &v : FVentilazione) {
        const IXMLNodePtr E = Add(S, "impianto");
        if (r18)
            AddText(E, "tipoImpianto", "Ventilatori");
        else if (veneto) {
            // Both the heating coil flag and an efficiency above 1e-8 are needed for the type with
            // heat recovery. An efficiency entered without the flag still gives rv22.
            const bool recupero = v.BatteriaRisc && v.EfficienzaNomRecuperatore > 1e-8;
            AddText(E, "tipoImpianto", recupero ? "rv21" : "rv22");
            AddText(E, "descrizioneImpianto", recupero ? "Vmc A Recupero Termico" : "Vmc Senza Recupero Termico");
        } else {
            AddInt(E, "tipoImpianto", 21);
            AddText(E, "descrizioneImpianto", "Ventilatori");
        }
        AddInt(E, "annoInstallazione", ClampAnno(v.Anno));
        AddText(E, "codiceCatastoRegionaleImpiantiTermici", "");
        AddInt(Add(E, "vettoriEnergeticiUtilizzati"), "vettore", 0);
        AddFloat(E, "potenzaNominale", v.Potenza, 2);
    }
    return true;
}

bool TAttestatoPrestazioneEnergetica2015::WriteIlluminazione(const IXMLNodePtr &Parent)
{
    if (!IlluminazioneVisibile) return false;
    const bool r18 = IsRegion18Schema(), veneto = IsVeneto();
    const Variant t = Certificazioni.FieldByName("TipologiaIll").Value();
    // The stored lighting type; free text or another value counts as the lowest type.
    int h = 0;
    // The field may hold either the code or its description. "24" is read as a number, and text
    // equal to the description of 24 gives 24 through the loop. The end pointer must reach the end
    // of the text, so "24 W" is not taken for 24.
    if (!t.IsNullOrEmpty()) {
        const std::string s = Trimmed(t.AsString());
        char *end = nullptr;
        const long n = std::strtol(s.c_str(), &end, 10);
        if (!s.empty() && end && *end == 0) h = int(n);
        else
            for (int k = 22; k <= 25; ++k)
                if (DescrizioneIlluminazione(k) == s) h = k;
    }
    // This is also what makes an empty or unknown text valid, since the 0 left in h becomes 22.
    h = std::clamp(h, 22, 25);
    const IXMLNodePtr E = Add(Add(Parent, "illuminazione"), "impianto");
    if (r18)
        AddText(E, "tipoImpianto", DescrizioneIlluminazione(h));
    else {
        // The Veneto code is one higher than the numeric one: type 24 is written as "rv25".
        if (veneto) AddText(E, "tipoImpianto", "rv" + std::to_string(h + 1));
        else AddInt(E, "tipoImpianto", h);
        AddText(E, "descrizioneImpianto", DescrizioneIlluminazione(h));
    }
    AddInt(E, "annoInstallazione", ClampAnno(Certificazioni.FieldByName("VeNetAnnoIlluminazione").Value()));
    AddText(E, "codiceCatastoRegionaleImpiantiTermici", "");
    AddInt(Add(E, "vettoriEnergeticiUtilizzati"), "vettore", 0);
    AddFloat(E, "potenzaNominale", PotenzaIlluminazione.IsNullOrEmpty() ? 0 : PotenzaIlluminazione.AsFloat(), 2);
    return true;
}

// Puts the standard tree under a documento root that has the same namespace. The tree comes from
// GetStandardXML, so it is built here if it was not built before.
void TAttestatoPrestazioneEnergetica2015::MergeStandardXML(TXMLDocument &Complete)
{
    Complete.RootName = "documento";
    Complete.RootNamespace = GetXMLNamespace();
    const IXMLNodePtr root = Complete.EnsureRoot();
    Complete.AppendNode(GetStandardXML().EnsureRoot(), root, true);
    if (IsPiemonte()) {
        // In XPath a name without a prefix matches only elements outside any namespace, so the ns
        // prefix must be bound before the selection. The nodes are selected after the append,
        // since the path starts from documento.
        Complete.SetSelectionNamespaces("xmlns:ns=\"" + GetXMLNamespace() + "\"");
        const IXMLNodeListPtr l =
            Complete.SelectNodes("/ns:documento/ns:ape2015/ns:datiImpianti/*/ns:impianto/ns:descrizioneImpianto");
        // For Piemonte the plant descriptions are emptied but the elements stay. The star in the
        // path covers every section under datiImpianti.
        for (int i = 0; i < l->GetCount(); ++i) l->GetItem(i)->SetText("");
    }
}

// An empty list means either that no error was found or that the schema in use is not checked
// here, which is the case for Piemonte and for the schemas that are not standard.
std::vector<std::string> TAttestatoPrestazioneEnergetica2015::ValidaXML(const std::string &SchemaFile)
{
    std::vector<std::string> errors;
    if (!IsStandardSchema() || IsPiemonte()) return errors;
    std::ostringstream out;
    GetStandardXML().SaveToStream(out);
    return ErroriSchema(out.str(), SchemaFile);
}

// Validates first and writes afterwards, so with schema errors the target file is not touched and
// the user gets one warning listing them, one per line. Both steps serialize the document cached
// by GetStandardXML, so the text written comes from the same build as the text checked.
void TAttestatoPrestazioneEnergetica2015::EsportaXML(const std::string &FileName, const std::string &SchemaFile)
{
    const std::vector<std::string> errors = ValidaXML(SchemaFile);
    if (!errors.empty()) {
        std::string m = "Il file XML non rispetta lo schema del formato nazionale:";
        for (const std::string &s : errors) m += "\r" + s;
        throw EWarning(m);
    }
    std::ostringstream out;
    GetStandardXML().SaveToStream(out);
    TXMLDocument::SaveTextToFile(FileName, out.str());
}

} // namespace kelvo::certificates
