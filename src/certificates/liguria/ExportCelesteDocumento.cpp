// The Liguria certificate file: the frame of one certification's document,
// its general data and its results.
#include "certificates/liguria/ExportCeleste.h"

#include "certificates/liguria/AttestatoPrestazioneLiguria.h"

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/core/Results.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "framework/KelvoUtils.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>

namespace kelvo::certificates {

namespace {

// BuildDocument adds these empty and in this order, between the general data and the results. A
// list that nothing fills is therefore still in the file, and the writers can fill the lists in
// whatever order suits them without changing the order of the elements.
const char *const kCelesteContenitori[] = {
    "elenco_ui", "elenco_attivita_acs", "elenco_zone", "elenco_ambienti", "elenco_superfici_scambianti",
    "elenco_ponti_termici", "dati_strutture_opache", "dati_stratigrafie", "dati_materiali",
    "dati_strutture_trasparenti", "dati_porte", "dati_ponti_termici", "dati_esposizioni",
    "elenco_centrali_termiche", "elenco_generatori", "elenco_pompe", "elenco_tubi_distribuzione_primaria",
    "elenco_valvole_3vie", "elenco_serbatoi", "elenco_collettori", "elenco_circuiti_secondari",
    "elenco_tubi_distribuzione_secondaria", "elenco_uta", "elenco_reti_canali", "elenco_canali",
    "impianti_solari_termici", "impianti_solari_fotovoltaici", "elenco_schemi_centrale_termica",
    "elenco_connessioni_impianti_zone_uta", "dati_serbatoi", "dati_caldaie", "dati_pompe_calore",
    "dati_cogeneratori", "dati_teleriscaldamento", "dati_boiler_elettrici", "dati_boiler_gas", "dati_chiller",
    "dati_tubazioni", "dati_classi_diametro_tubazioni", "dati_diametri_tubazioni", "dati_isolamenti_tubazioni",
    "dati_range_isolamenti_tubazioni", "dati_strati_isolamenti_tubazioni", "dati_isolanti_tubazioni_canali",
    "dati_combustibili", "elenco_generico",
};

// The zones of the certificate's units (joined as the certificate's query names them).
const char *const kCelesteZoneCertificato =
    " FROM [Zone] INNER JOIN (Certificazioni INNER JOIN Certificazioni_Subalterni ON Certificazioni.ID = "
    "Certificazioni_Subalterni.CertificazioneID) ON [Zone].ParentID = Certificazioni_Subalterni.SubalternoID ";

// These four readers turn a null or empty field into an empty text, 0 or false, so that a gap in
// the project data does not stop the export. Where unknown must stay distinct from 0, the code
// tests the field itself.
std::string CelesteTesto(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }
double CelesteFloat(const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }
int CelesteIntero(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }
bool CelesteBooleano(const Variant &v) { return !v.IsNullOrEmpty() && v.AsBoolean(); }

// One limit for each class, in the order of the scale, so that an index into this vector is also
// an index into the scale.
std::vector<double> CelesteLimiti(const engine::IUNIClassificazioni &Scala)
{
    std::vector<double> r;
    for (int i = 0; i < Scala.GetCount(); ++i) r.push_back(Scala.GetItem(i)->GetLimite());
    return r;
}

// An absent or empty scale gives an empty class. This test must come before the lookup, since
// there would be no item to take the class from.
std::string CelesteClasseDi(const engine::IUNIClassificazioniPtr &Scala, double Valore)
{
    if (!Scala || Scala->GetCount() == 0) return {};
    return Scala->GetItem(ClassIndex(CelesteLimiti(*Scala), Valore))->GetClasse();
}

// The annual value of a monthly series (months that are not numbers skipped).
double CelesteAnnuale(const engine::IUNIDoubleCollectionPtr &Serie) { return Serie ? Serie->Sum() : 0.0; }
// Picks the series of one service and sums it with the overload above. Both overloads read an
// absent series as 0, so the results need no null tests of their own.
double CelesteAnnuale(const engine::IUNIServiziDoubleCollectionPtr &Serie, engine::TUNIServizio Servizio)
{
    return Serie ? CelesteAnnuale(Serie->GetServizio(Servizio)) : 0.0;
}

}  // namespace

// The order matters. The general data comes first, because it creates the renewable flags and
// loads the improvements that WriteRisultati reads. The results are written next, with gaps for
// values that are known only after the envelope and the zones; CompleteRisultati fills those at
// the end.
std::unique_ptr<TXMLDocument> TExportCeleste::BuildDocument(
    const std::shared_ptr<engine::IUNICertificazione> &Certificazione)
{
    FEngine = Document->HasEngine() ? Document->GetEngine() : nullptr;
    // Without a calculation there are no results to write, so the export stops before a document
    // is made.
    if (!FEngine || !Certificazione) throw EWarning(kCelesteCalcoloMancante);
    FCertificazione = Certificazione;
    // Clears the members that belong to this one export on each way out, including the warnings
    // thrown while the results are written. Attestato points into the document, which is handed to
    // the caller or destroyed, so it must not be kept.
    struct TCelesteLibera {
        TExportCeleste &e;
        ~TCelesteLibera()
        {
            e.Attestato = nullptr;
            e.FInterventi.reset();
            e.FCertificazione = nullptr;
        }
    } libera{*this};
    const int id = Certificazione->GetID();
    // CompleteRisultati writes these four totals at the end. They start from 0 here so that a
    // second export does not carry over the gains of the first.
    FApportiInterniInvernali = FApportiInterniEstivi = FApportiSolariInvernali = FApportiSolariEstivi = 0;

    auto xml = std::make_unique<TXMLDocument>();
    xml->RootName = kCelesteRadice;
    const IXMLNodePtr root = xml->EnsureRoot();
    root->SetAttribute("version", std::string(kCelesteVersione));
    Attestato = root->AddChild("attestato");
    Attestato->AddChild("CodiceSW")->SetAsString(kCelesteCodiceSW);
    Attestato->AddChild("nomeprogetto")->SetAsString(GetTreeName(id));
    const int unita = CelesteIntero(db::LookupValue(
        Document->Connection, "SELECT Count(ID) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", id));
    // The certification's ID is written only when it covers more than one unit; with one unit, or
    // none, the value is 0.
    Attestato->AddChild("ID_unita_immobiliare")->SetAsInteger(unita > 1 ? id : 0);
    WriteDatiGenerali(Attestato, id);
    for (const char *c : kCelesteContenitori) Attestato->AddChild(c);
    const IXMLNodePtr risultati = Attestato->AddChild("risultati");
    // Written ahead of the envelope, so that a certification without volume or reference size
    // stops the export before the longer part of the work.
    WriteRisultati(risultati, id);

    // The identifiers the export makes stay above every tree identifier.
    DizionarioStrutture.clear();
    DizionarioFinestre.clear();
    DizionarioPorte.clear();
    // An entry left from an earlier document would make FindCircuit return a circuit that this
    // file does not contain. The other dictionaries are emptied for the same reason.
    DizionarioImpianti.clear();
    DizionarioTubiFoglia.clear();
    DizionarioParetiFittizie.clear();
    // Read before the lists are filled. Items such as plants and zones keep their tree IDs, and
    // starting from the highest one prevents a generated ID from meeting them.
    LastID = db::MaxFieldValue("Tree", Document->Connection, "ID");
    WriteEnvelopeCatalogue();
    WriteUnitsAndZones();

    // This can be decided only now: WriteDatiGenerali set the flags to false, and the plant part
    // turns on the ones it comes across, such as solare_fotovoltaico.
    const IXMLNodePtr fonti = Attestato->GetChild("dati_generali")->GetChild("fonti_rinnovabili");
    bool usate = false;
    for (const char *f : {"solare_termico", "pompa_calore", "cogenerazione", "biomassa", "solare_fotovoltaico"})
        usate = usate || fonti->GetChild(f)->GetText() == "1";
    fonti->GetChild("utilizzate")->SetAsBoolean(usate);
    // Must stay last, as it reads the sums that the envelope and the zones have left behind.
    CompleteRisultati(risultati);
    return xml;
}

// Collects the data from the project's general table, the certification's own row and its
// cadastral data. It also prepares FInterventi, from which WriteRisultati takes the achievable
// values, so it has to run before that method.
void TExportCeleste::WriteDatiGenerali(const IXMLNodePtr &Parent, int CertificationID)
{
    auto dg = db::NewSQLQuery(Document->Connection, "SELECT * FROM DatiGenerali");
    dg->Open();
    auto cr = db::NewSQLQuery(Document->Connection, "SELECT * FROM Certificazioni WHERE ID = ?", CertificationID);
    cr->Open();
    auto cat = db::NewSQLQuery(Document->Connection, "SELECT * FROM Certificazioni_DatiCatastali WHERE ParentID = ?",
                               CertificationID);
    cat->Open();
    // These three readers look at the first row of their query and answer null when there is none.
    // A project without cadastral data therefore gets empty elements and no error.
    auto g = [&](const char *f) { return dg->Eof() ? Variant::Null() : dg->FieldByName(f).Value(); };
    auto c = [&](const char *f) { return cr->Eof() ? Variant::Null() : cr->FieldByName(f).Value(); };
    auto k = [&](const char *f) { return cat->Eof() ? Variant::Null() : cat->FieldByName(f).Value(); };

    const IXMLNodePtr dati = Parent->AddChild("dati_generali");
    const IXMLNodePtr certificatore = dati->AddChild("certificatore");
    // Pairs of element and field, written in this order; a field without a value still produces
    // its element.
    const std::pair<const char *, const char *> soggetto[] = {
        {"ID_certificatore", "NumeroSoggettoCertificatore"}, {"nome", "NomeSoggettoCertificatore"},
        {"cognome", "CognomeSoggettoCertificatore"},        {"indirizzo", "IndirizzoSoggettoCertificatore"},
        {"telefono", "TelefonoSoggettoCertificatore"},      {"email", "EmailSoggettoCertificatore"},
        {"titolo", "TitoloSoggettoCertificatore"},
    };
    for (const auto &[elemento, campo] : soggetto) certificatore->AddChild(elemento)->SetAsString(CelesteTesto(g(campo)));

    dati->AddChild("ID_attestato")->SetAsString(CelesteTesto(c("CodiceCertificato")));
    const Variant rilascio = c("DataRilascio");
    // Year, release date and expiry depend on the same field: without a release date the three
    // elements are written empty.
    const bool data = !rilascio.IsNullOrEmpty();
    dati->AddChild("anno_rilascio_idattestato")
        ->SetAsString(data ? std::to_string(DecodeDate(rilascio.AsFloat()).year) : std::string());
    dati->AddChild("data_rilascio")->SetAsString(data ? CelesteData(rilascio.AsFloat()) : std::string());
    dati->AddChild("data_scadenza")->SetAsString(data ? CelesteScadenza(rilascio.AsFloat()) : std::string());
    // The field name also supplies the element name in lower case, so Foglio is written to foglio.
    // Renaming an entry would change both the lookup and the file.
    for (const char *f : {"Sezione", "Foglio", "Mappale", "Subalterno"})
        dati->AddChild(Utf8Lower(f))->SetAsString(CelesteTesto(k(f)));
    dati->AddChild("codice_istat_comune")->SetAsString(CelesteTesto(g("CodiceISTAT")));

    framework::TArchiveBase *archivio = nullptr;
    // The province codes are in the archive, which is reached through the owner of the document.
    // With another kind of owner archivio stays null, and both code elements are written empty.
    if (auto *m = dynamic_cast<framework::TDocsManager *>(Document->Owner())) archivio = m->GetArchiveData();
    for (const auto &[elemento, campo] :
         {std::pair{"codice_istat_provincia1", "Prov1"}, std::pair{"codice_istat_provincia2", "Prov2"}}) {
        std::string codice;
        // An empty province field is not looked up, so codice keeps its empty text.
        if (archivio && !g(campo).IsNullOrEmpty())
            codice = CelesteTesto(
                db::LookupValue(archivio->Connection, "SELECT CodiceISTAT FROM Province WHERE ID = ?", g(campo)));
        dati->AddChild(elemento)->SetAsString(codice);
    }
    // The town and province are joined into one text, such as "Genova (GE)", before the address is
    // put together; the other parts are trimmed first.
    dati->AddChild("indirizzo")
        ->SetAsString(framework::FormatAddress(CelesteTesto(g("Comune")) + " (" + CelesteTesto(g("Provincia")) + ")",
                                               Trim(CelesteTesto(g("Indirizzo"))), Trim(CelesteTesto(g("Civico"))),
                                               Trim(CelesteTesto(g("CAP")))));
    // An empty field is passed on as an empty value and not as 0, so an unknown building type is
    // not written as type 0.
    SetCelesteValue(dati->AddChild("tipologia_edilizia"),
                    g("VeNetTipologiaEdilizia").IsNullOrEmpty() ? Variant() : Variant(CelesteIntero(g("VeNetTipologiaEdilizia"))));
    const int costruttiva = CelesteTipologiaCostruttiva(CelesteTesto(g("VeNetTipologiaCostruttiva")));
    const IXMLNodePtr tc = dati->AddChild("tipologia_costruttiva");
    // The element is there in either case, but a type that the conversion does not recognise
    // leaves it empty.
    if (costruttiva > 0) tc->SetAsInteger(costruttiva);
    // An unknown year stays empty rather than claiming the oldest class.
    const IXMLNodePtr anno = dati->AddChild("anno_costruzione");
    if (!g("AnnoCostruzione").IsNullOrEmpty()) anno->SetAsInteger(CelesteClasseAnnoCostruzione(CelesteIntero(g("AnnoCostruzione"))));
    // An empty or zero APERichiesta gives 1, a different value gives 2.
    dati->AddChild("valutazione")->SetAsInteger(CelesteIntero(g("APERichiesta")) != 0 ? 2 : 1);
    // A historic centre takes precedence and writes 0, whatever shielding is stored; otherwise the
    // stored shielding is written, with 0 for an empty field.
    dati->AddChild("contesto_territoriale")
        ->SetAsInteger(CelesteBooleano(g("CentroStorico")) ? 0 : CelesteIntero(g("Schermatura")));
    dati->AddChild("lambda_terreno")->SetAsFloat(CelesteFloat(g("LambdaTerreno")));
    dati->AddChild("altitudine_localita")->SetAsFloat(CelesteFloat(g("Altitudine")));
    dati->AddChild("edificio_pubblico_privato")->SetAsInteger(CelesteBooleano(g("Pubblico")) ? 1 : 3);
    // Tests the lowest bit of the verification type, which can hold several choices at once: 5
    // gives true, 4 gives false.
    dati->AddChild("disponibilita_legge10")->SetAsBoolean((Document->GetTipoVerifica() & 1) != 0);
    dati->AddChild("riferimenti_legge10");
    // The two factors for electricity from the grid are taken from the project; the ones in the
    // table below are the same for each certificate.
    dati->AddChild("fp_ren_energia_elettrica_da_rete")->SetAsFloat(CelesteFloat(g("fpelren")));
    dati->AddChild("fp_noren_energia_elettrica_da_rete")->SetAsFloat(CelesteFloat(g("fpel")));
    const std::pair<const char *, double> fattori[] = {
        {"fp_ren_energia_elettrica_fotovoltaica", 1},
        {"fp_noren_energia_elettrica_fotovoltaica", 0},
        {"fp_ren_energia_termica_pannelli_solari", 1},
        {"fp_noren_energia_termica_pannelli_solari", 0},
        {"fp_ren_energia_termica_pdc", 1},
        {"fp_noren_energia_termica_pdc", 0},
        {"fp_energia_elettrica_temporaneamete_esportata_riconsegnata_annuale", 0},
        {"fp_energia_elettrica_esportata_fotovoltaico", 0},
        {"fp_energia_elettrica_esportata_cogenerazione", 2.174},
    };
    // Written in the order of the table, so moving a row moves its element in the file.
    for (const auto &[elemento, valore] : fattori) dati->AddChild(elemento)->SetAsFloat(valore);
    const IXMLNodePtr fonti = dati->AddChild("fonti_rinnovabili");
    // The flags must all be present from the start, because the plant part and BuildDocument reach
    // them by name and change them in place.
    for (const char *f :
         {"utilizzate", "solare_termico", "biomassa", "cogenerazione", "solare_fotovoltaico", "pompa_calore"})
        fonti->AddChild(f)->SetAsBoolean(false);

    // The improvement data the Liguria dialog keeps with the certification;
    // a text that does not parse reads as no improvement at all.
    FInterventi = std::make_unique<TXMLDocument>();
    const std::string interventi = CelesteTesto(c("Interventi"));
    if (!interventi.empty()) {
        try {
            FInterventi->LoadFromBytes(interventi, "");
        } catch (const EXMLError &) {
            // The load may have stopped halfway, so the document is replaced by a new one and
            // nothing of the unreadable text reaches the results.
            FInterventi = std::make_unique<TXMLDocument>();
        }
    }
    // The measures the Liguria dialog shows, whether or not they were
    // applied there: one of a group, the three rows at most.
    if (FInterventi->GetDOM())
        if (const IXMLNodePtr elenco = FInterventi->EnsureRoot()->FindChild("Interventi")) {
            // Pruning comes before the cut to kRigheLiguria rows. The other way round, rows that
            // pruning removes would use up places, and a measure that should be shown could be
            // lost.
            PotaInterventiLiguria(elenco);
            while (elenco->GetChildCount() > kRigheLiguria) elenco->GetChild(kRigheLiguria)->Delete();
        }
}

// Creates the result elements in their final order and fills the ones that depend on the
// certification alone. Those that need the envelope or the zones are added as zero or empty and
// completed later. Several values are read back from the elements already written, so the order of
// the blocks matters for more than the layout. Throws a warning if the volume or the reference
// size is not positive.
void TExportCeleste::WriteRisultati(const IXMLNodePtr &r, int CertificationID)
{
    using engine::TUNIServizio;
    const engine::IUNIResultsPtr cert = FCertificazione;
    const engine::IUNIEngine &e = *FEngine;
    auto presente = [&](const char *campo) {
        const Variant v = db::LookupValue(Document->Connection,
                                          std::string("SELECT COUNT(") + campo + ") > 0" + kCelesteZoneCertificato +
                                              "WHERE Certificazioni.ID = ?",
                                          CertificationID);
        return CelesteBooleano(v);
    };
    r->AddChild("impianto_riscaldamento_presente")->SetAsBoolean(presente("RiscaldamentoAssente"));
    r->AddChild("impianto_acs_presente")->SetAsBoolean(presente("ACSAssente"));
    r->AddChild("zona_climatica")
        ->SetAsString(CelesteTesto(db::LookupValue(Document->Connection, "SELECT Zona FROM DatiGenerali")));
    // Placeholders for the heat transfer of bridges and surfaces; CompleteRisultati takes their
    // ratios at the end. The zero gives a number to read even if nothing is added.
    for (const char *f : {"ht_ponti_termici_opache", "ht_superfici_disperdenti_opache", "ht_ponti_termici_trasparenti",
                          "ht_superfici_disperdenti_trasparenti"})
        r->AddChild(f)->SetAsFloat(0);
    // Added without a value to hold their place, since the ratios cannot be computed yet.
    r->AddChild("rapporto_ponti_superfici_opache");
    r->AddChild("rapporto_ponti_superfici_trasparenti");

    // Kept for later: it is the numerator of the envelope index and the divisor of the plant
    // index.
    const double qhnd = CelesteAnnuale(cert->GetQHnd());
    r->AddChild("fab_energia_netta_clima_invernale")->SetAsFloat(qhnd);
    r->AddChild("fab_energia_netta_clima_estivo")->SetAsFloat(CelesteAnnuale(cert->GetQCnd()));
    r->AddChild("fab_energia_netta_illuminazione")
        ->SetAsFloat(CelesteAnnuale(cert->GetQaux(), TUNIServizio::ueServizioVentilazione));
    r->AddChild("fab_energia_utile_acs")->SetAsFloat(CelesteAnnuale(cert->GetQWnd()));
    // Kept because the plant index divides it by the net heating need.
    const double qpH = CelesteAnnuale(cert->GetQPnren(), TUNIServizio::ueServizioRiscaldamento);
    r->AddChild("fab_energia_primaria_norinno_clima_invernale")->SetAsFloat(qpH);
    r->AddChild("fab_energia_primaria_norinno_clima_estivo")->SetAsFloat(0);
    r->AddChild("fab_energia_primaria_norinno_acs")
        ->SetAsFloat(CelesteAnnuale(cert->GetQPnren(), TUNIServizio::ueServizioAcquaCalda));
    // Adds the two values as they stand in the file, so the total agrees with the entries above
    // it.
    r->AddChild("fab_energia_primaria_norinno_clima_invernale_acs")
        ->SetAsFloat(r->GetChild("fab_energia_primaria_norinno_clima_invernale")->GetAsFloat() +
                     r->GetChild("fab_energia_primaria_norinno_acs")->GetAsFloat());
    r->AddChild("fab_energia_elettrica_aux_clima_invernale")
        ->SetAsFloat(CelesteAnnuale(cert->GetQaux(), TUNIServizio::ueServizioRiscaldamento));
    r->AddChild("fab_energia_elettrica_aux_clima_estivo")->SetAsFloat(0);
    r->AddChild("fab_energia_elettrica_aux_acs")
        ->SetAsFloat(CelesteAnnuale(cert->GetQaux(), TUNIServizio::ueServizioAcquaCalda));
    // The container of the used electricity can be absent and is tested before its total is asked
    // for; the sum then handles an absent series.
    r->AddChild("fab_energia_elettrica_rinno")
        ->SetAsFloat(cert->GetQelused() ? CelesteAnnuale(cert->GetQelused()->GetTotale()) : 0.0);
    for (const char *f : {"prod_energia_termica_rinno_clima_invernale", "prod_energia_termica_rinno_clima_estiva",
                          "prod_energia_termica_rinno_acs"})
        r->AddChild(f)->SetAsFloat(0);
    r->AddChild("prod_energia_elettrica_rinno_clima_invernale")->SetAsFloat(CelesteAnnuale(cert->GetQpreneleh()));
    r->AddChild("prod_energia_elettrica_rinno_clima_estiva")->SetAsFloat(0);
    r->AddChild("prod_energia_elettrica_rinno_acs")->SetAsFloat(CelesteAnnuale(cert->GetQprenelew()));
    r->AddChild("superficie_utile")->SetAsFloat(cert->GetSuperficieUtile());
    r->AddChild("superficie_disperdente")->SetAsFloat(cert->GetSuperficieDisperdente());
    r->AddChild("volume_lordo")->SetAsFloat(cert->GetVolumeLordo());

    // A zero divisor would write "NAN" or "INF" into a file the region
    // recomputes: stop and say which value is missing.
    if (!(cert->GetVolumeLordo() > 0))
        throw EWarning("Il volume lordo della certificazione \"" + GetTreeName(CertificationID) +
                       "\" è nullo: impossibile scrivere \"s_v\".");
    // The useful area for classes whose index is per area, the gross volume for the others. The
    // envelope index below is divided by this value.
    const double sref = e.IsIndiceSuSuperficie(cert->GetClasse()) ? cert->GetSuperficieUtile() : cert->GetVolumeLordo();
    // The negated comparison also stops on a value that is not a number, which a test for zero or
    // less would let through.
    if (!(sref > 0))
        throw EWarning("La superficie utile della certificazione \"" + GetTreeName(CertificationID) +
                       "\" è nulla: impossibile scrivere \"indice_energia_utile_involucro\".");
    r->AddChild("s_v")->SetAsFloat(cert->GetSuperficieDisperdente() / cert->GetVolumeLordo());
    // Empty for now; CompleteRisultati writes the gains into them.
    for (const char *f :
         {"apporti_interni_invernali", "apporti_interni_estivi", "apporti_solari_invernali", "apporti_solari_estivi"})
        r->AddChild(f);
    const double epH = e.GetEPnrenServizio(cert, TUNIServizio::ueServizioRiscaldamento);
    const double epW = e.GetEPnrenServizio(cert, TUNIServizio::ueServizioAcquaCalda);
    r->AddChild("indice_energia_primaria_globale")->SetAsFloat(epH + epW);

    // Per volume without any hot-water zone: the heating scale alone.
    bool combinata = e.IsIndiceSuSuperficie(cert->GetClasse());
    // An index per area is combined without asking the database. For one per volume, a single zone
    // with hot-water production is enough to choose the combined scale.
    if (!combinata)
        combinata = CelesteIntero(db::LookupValue(Document->Connection,
                                                  std::string("SELECT COUNT(ProduzioneACS)") + kCelesteZoneCertificato +
                                                      "WHERE (Certificazioni.ID = ?) AND (ProduzioneACS = True)",
                                                  CertificationID)) > 0;
    const engine::IUNIClassificazioniPtr scalaGlobale = e.GetClassificazione(cert, combinata ? 3 : 1);
    // The value has to match the scale chosen above. With 80 for heating and 20 for hot water, 100
    // is placed on scale 3; without hot water, 80 is placed on scale 1.
    const double globale = combinata ? epH + epW : epH;
    // The heating limit of this certification, against which the envelope letters are set.
    const double epLim = e.GetEPHLimite(cert, true);

    const IXMLNodePtr radice = FInterventi && FInterventi->GetDOM() ? FInterventi->EnsureRoot() : nullptr;
    // Null when there is no improvement document or when it has no PER element. The achievable
    // values below depend on this one test.
    const IXMLNodePtr per = radice ? radice->FindChild("PER") : nullptr;
    // An absent element reads as 0, so the achievable numbers are written even without
    // improvements.
    auto perFloat = [&](const char *n) {
        const IXMLNodePtr c = per ? per->FindChild(n) : nullptr;
        return c ? c->GetAsFloat() : 0.0;
    };
    // The same for texts, with an empty text in place of 0.
    auto perTesto = [&](const char *n) {
        const IXMLNodePtr c = per ? per->FindChild(n) : nullptr;
        return c ? c->GetText() : std::string();
    };
    // The scale is applied with the certification's heating limit, so one index can earn different
    // letters in two buildings.
    auto letteraInvolucro = [&](double v) {
        std::string l;
        ClassLetter(kCelesteScalaInvolucro, 1, l, epLim, v);
        return l;
    };
    // The reference is 1 here: the plant index is already a ratio and needs no limit of the
    // building.
    auto letteraImpianto = [&](double v) {
        std::string l;
        ClassLetter(kCelesteScalaImpianto, 2, l, 1, v);
        return l;
    };

    r->AddChild("indice_energia_primaria_globale_raggiungibile")->SetAsFloat(perFloat("Q"));
    // Both come from this certification: a need of 12000 over a reference of 100 gives 120. The
    // check on sref above keeps the divisor positive.
    r->AddChild("indice_energia_utile_involucro")->SetAsFloat(qhnd / sref);
    r->AddChild("indice_energia_utile_involucro_raggiungibile")->SetAsFloat(perFloat("EPinv"));
    // No heating need: no plant index to speak of.
    r->AddChild("indice_impianto_riscaldamento")->SetAsFloat(qhnd > 0 ? qpH / qhnd : 0.0);
    r->AddChild("indice_impianto_riscaldamento_raggiungibile")->SetAsFloat(perFloat("Etag"));
    r->AddChild("indice_energia_primaria_acs")->SetAsFloat(epW);
    r->AddChild("indice_energia_primaria_acs_raggiungibile")->SetAsFloat(perFloat("EPacs"));
    r->AddChild("classe_energetica_globale")->SetAsString(CelesteClasseDi(scalaGlobale, globale));
    // Without improvements the achievable letters stay empty while the achievable numbers are 0.
    // Putting that 0 on a scale would produce a letter for a result that nobody calculated.
    r->AddChild("classe_energetica_globale_raggiungibile")->SetAsString(per ? perTesto("Classe") : std::string());
    // The letter is taken from the index as it stands in the file, so the two agree.
    r->AddChild("classe_energetica_involucro_riscaldamento")
        ->SetAsString(letteraInvolucro(r->GetChild("indice_energia_utile_involucro")->GetAsFloat()));
    r->AddChild("classe_energetica_involucro_riscaldamento_raggiungibile")
        ->SetAsString(per ? letteraInvolucro(perFloat("EPinv")) : std::string());
    // Read back as well: a primary energy of 15000 for a need of 12000 gives an index of 1.25, and
    // the letter is chosen for that value. With no heating need it is chosen for 0.
    r->AddChild("classe_energetica_impianto_riscaldamento")
        ->SetAsString(letteraImpianto(r->GetChild("indice_impianto_riscaldamento")->GetAsFloat()));
    r->AddChild("classe_energetica_impianto_riscaldamento_raggiungibile")
        ->SetAsString(per ? letteraImpianto(perFloat("Etag")) : std::string());
    const engine::IUNIClassificazioniPtr scalaACS = per ? e.GetClassificazione(cert, 2) : scalaGlobale;
    r->AddChild("classe_energetica_acs")->SetAsString(CelesteClasseDi(scalaACS, epW));
    r->AddChild("classe_energetica_acs_raggiungibile")
        ->SetAsString(per ? CelesteClasseDi(scalaACS, perFloat("EPacs")) : std::string());
    // t/anno, the unit of the achievable value, with or without improvements.
    r->AddChild("emissioni_co2")->SetAsFloat(cert->GetCO2() ? cert->GetCO2()->GetTotale() / 1000 : 0.0);
    r->AddChild("emissioni_co2_raggiungibile")->SetAsFloat(perFloat("Emissioni"));
}

// Fills the elements that WriteRisultati left open. They are fetched by name and not added again,
// so they keep their place among the results.
void TExportCeleste::CompleteRisultati(const IXMLNodePtr &r)
{
    // Bridges over surfaces: 30 over 150 gives 0.2. A building without dispersing surfaces of the
    // kind gets 0, as a division by zero would write something that is not a number into the file.
    auto rapporto = [&](const char *ponti, const char *superfici) {
        const double d = r->GetChild(superfici)->GetAsFloat();
        return d > 0 ? r->GetChild(ponti)->GetAsFloat() / d : 0.0;
    };
    r->GetChild("rapporto_ponti_superfici_opache")
        ->SetAsFloat(rapporto("ht_ponti_termici_opache", "ht_superfici_disperdenti_opache"));
    r->GetChild("rapporto_ponti_superfici_trasparenti")
        ->SetAsFloat(rapporto("ht_ponti_termici_trasparenti", "ht_superfici_disperdenti_trasparenti"));
    // The four gains are the members that BuildDocument set to 0 at the start of this export.
    r->GetChild("apporti_interni_invernali")->SetAsFloat(FApportiInterniInvernali);
    r->GetChild("apporti_interni_estivi")->SetAsFloat(FApportiInterniEstivi);
    r->GetChild("apporti_solari_invernali")->SetAsFloat(FApportiSolariInvernali);
    r->GetChild("apporti_solari_estivi")->SetAsFloat(FApportiSolariEstivi);
}

}  // namespace kelvo::certificates
