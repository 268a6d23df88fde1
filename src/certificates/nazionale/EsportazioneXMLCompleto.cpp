// The complete national certificate XML: the export entry, the frame of the
// file and the helpers every section writer shares.
#include "EsportazioneXMLCompleto.h"

#include "certificates/SelezioneScenario.h"
#include "certificates/ValidazioneSchema.h"
#include "document/dmDocument.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "framework/PathUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace kelvo::certificates {

namespace {

// The certificate's zones: those of the zones of the dwelling units linked to it.
const char *kZoneCertificato =
    "(SELECT [Zone].ID FROM [Zone] INNER JOIN Certificazioni_Subalterni ON [Zone].ParentID = "
    "Certificazioni_Subalterni.SubalternoID WHERE Certificazioni_Subalterni.CertificazioneID = ?) AS Query1";

}  // namespace

std::string NumeroXMLCompleto(double x, int decimals)
{
    // Infinity and NaN have no decimal notation, so they are written as zero.
    if (!std::isfinite(x)) return "0";
    char buf[64];
    if (decimals >= 0) {
        x = engine::RoundToDecimals(decimals, x);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    } else {
        // As computed: 15 significant digits, always in fixed notation (the
        // schema's decimals take no exponent).
        std::snprintf(buf, sizeof buf, "%.15g", x);
        if (std::string(buf).find_first_of("eE") != std::string::npos) {
            // The decimal exponent tells how many places keep 15 significant digits: 0.0000123
            // prints as "1.23e-05", its exponent is -5, and 19 decimals give "0.0000123" once the
            // zeros are cut. Zero never gets here, since it prints without an exponent, so the
            // logarithm is defined.
            const int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(x))));
            std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exp10), x);
        }
    }
    std::string s = buf;
    // Zeros are cut only behind a decimal point; otherwise "100" would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative value can round to minus zero: -0.001 with 2 decimals prints "-0.00", is
    // cut to "-0" and ends as "0".
    if (s == "-0") s = "0";
    return s;
}

// Folds a tilt of up to 180 degrees either way into 0 to 90, ignoring its sign: 120 gives 60, -30
// gives 30 and 180 gives 0. Beyond 180 the result would turn negative.
double InclinazioneRipiegata(double x)
{
    const double a = std::fabs(x);
    return a <= 90 ? a : 180 - a;
}

// Glazing types 1 and 2 each split into two codes by emissivity, with 0.837 itself on the high
// side: type 2 gives 3 at 0.837 and 4 at 0.1. Type 0 ignores emissivity, and an unknown type
// returns -1 for the caller to handle.
int CodiceTipoVetro(int tipoVetrata, double emissivita)
{
    const bool alta = emissivita >= 0.837;
    switch (tipoVetrata) {
    case 0: return 0;
    case 1: return alta ? 1 : 2;
    case 2: return alta ? 3 : 4;
    default: return -1;
    }
}

// The thermal break matters for material 2 alone, giving 3 with it and 2 without. Any value
// outside 0 to 2 falls into code 4.
int CodiceTipoTelaio(int materiale, bool taglioTermico)
{
    switch (materiale) {
    case 0: return 0;
    case 1: return 1;
    case 2: return taglioTermico ? 3 : 2;
    default: return 4;
    }
}

// Turns a percentage into a fraction and keeps the ends off exact 0 and 1: 2.5 gives 0.025, 0
// gives 0.0001, and 100 or more gives 0.9999.
double FattoreLuceDiurna(double fd)
{
    if (std::fabs(fd) <= 1e-6) return 0.0001;
    const double f = fd / 100;
    return f >= 1 ? 0.9999 : f;
}

// Both limits belong to the lower class: 2 gives 0, 7 gives 1 and 7.1 gives 2.
int CodicePermeabilita(double n50)
{
    if (n50 <= 2) return 0;
    if (n50 <= 7) return 1;
    return 2;
}

int CodiceCategoriaPonte(const Variant &tipoPonte)
{
    if (tipoPonte.IsNullOrEmpty()) return 8;
    // Indexed by the stored bridge type, so type 3 gives 0 and type 8 gives 5. The table has an
    // entry for each of 0 to 10, and the two range tests below must be kept in step with its
    // length. A negative type counts as unspecified, like an empty one; a type above 10 returns
    // -1.
    static const int codici[] = {8, 2, 1, 0, 4, 3, 6, 7, 5, 8, 8};
    const int t = tipoPonte.AsInteger();
    if (t < 0) return 8;
    if (t > 10) return -1;
    return codici[t];
}

TEsportazioneXMLCompleto::~TEsportazioneXMLCompleto() = default;

// False until Execute has set the document.
bool TEsportazioneXMLCompleto::EmiliaRomagna() const { return Document && Document->IsMetodoEmiliaRomagna(); }

// Opens the two queries that the checks in WriteDocument rely on, then writes the file. Failure is
// reported by exception, so the return value is always true. The local guard closes the queries on
// every way out.
bool TEsportazioneXMLCompleto::Execute(document::TDocument &ADocument, const std::string &FileName, int AEncoding)
{
    Document = &ADocument;
    Encoding = AEncoding;
    struct Libera {
        TEsportazioneXMLCompleto &e;
        ~Libera()
        {
            e.QueryFinestre.reset();
            e.QueryStrutture.reset();
        }
    } libera{*this};
    const Variant id(ADocument.Certificazioni.FieldByName("ID").AsString());
    // DISTINCT reduces a window type fitted in many rooms to one row, and the order by ID keeps
    // the output stable. The certification ID fills the single placeholder inside the zone
    // subquery.
    QueryFinestre = db::NewSQLQuery(
        ADocument.Connection,
        // The window types keep their name in the project tree; the project
        // schema records no frame material or thermal break of a window type.
        std::string("SELECT DISTINCT Finestre.ID, Tree.Nome AS Descrizione, Finestre.ID_Vetrata, Finestre.Psi, "
                    "Finestre.Ug, NULL AS Materiale_telaio1, NULL AS Taglio_termico1, Finestre.Uf FROM (((((") +
            kZoneCertificato +
            " INNER JOIN Stanze ON Query1.ID = Stanze.ParentID) INNER JOIN Stanze_Strutture ON Stanze.ID = "
            "Stanze_Strutture.ParentID) INNER JOIN Stanze_Strutture_Serramenti ON Stanze_Strutture.ID = "
            "Stanze_Strutture_Serramenti.ParentID) INNER JOIN Finestre ON Stanze_Strutture_Serramenti.StructID = "
            "Finestre.ID) INNER JOIN Tree ON Finestre.ID = Tree.ID) ORDER BY Finestre.ID",
        id);
    QueryFinestre->Open();
    // Same path as above but stopping at the room structures, so a structure is found whether or
    // not it has windows.
    QueryStrutture = db::NewSQLQuery(
        ADocument.Connection,
        std::string("SELECT DISTINCT Strutture.ID, Tree.Nome AS Descrizione, Strutture.U, Strutture.Rsi, "
                    "Strutture.Rse FROM ((((") +
            kZoneCertificato +
            " INNER JOIN Stanze ON Query1.ID = Stanze.ParentID) INNER JOIN Stanze_Strutture ON Stanze.ID = "
            "Stanze_Strutture.ParentID) INNER JOIN Strutture ON Stanze_Strutture.StructID = Strutture.ID) "
            "INNER JOIN Tree ON Strutture.ID = Tree.ID) ORDER BY Strutture.ID",
        id);
    QueryStrutture->Open();
    WriteDocument(FileName);
    return true;
}

void TEsportazioneXMLCompleto::WriteDocument(const std::string &FileName)
{
    // The certification comes from the document's current record, and its results are looked up in
    // the engine by that ID. No engine and no result for the ID end in the same warning.
    CertificationID = Document->Certificazioni.FieldByName("ID").AsInteger();
    Engine = Document->HasEngine() ? Document->GetEngine() : nullptr;
    Certificazione = Engine ? Engine->GetCertificazioni()->FindByID(CertificationID) : nullptr;
    if (!Certificazione) throw EWarning(kCalcoloNonEffettuato);
    // H'T, its limit and the nearly-zero-energy verdict are figures of the
    // checks: run them, as the Legge 10 report does, so the file carries what
    // the report prints.
    Certificazione->CalcolaVerifiche();
    // The schema asks for at least one window type and one stratigraphy:
    // refuse before writing rather than give an invalid file.
    if (QueryStrutture && QueryStrutture->Eof() && QueryStrutture->Bof())
        throw EWarning("Il formato XML completo richiede almeno una chiusura opaca");
    // Being at the end and at the beginning together means an empty result. A query that was never
    // opened skips the check.
    if (QueryFinestre && QueryFinestre->Eof() && QueryFinestre->Bof())
        throw EWarning("Il formato XML completo richiede almeno una chiusura trasparente");

    // Drops the XML tree on every way out, exceptions included, so it exists only while the
    // document is being written.
    struct Libera {
        TEsportazioneXMLCompleto &e;
        ~Libera() { e.XMLDocument.reset(); }
    } libera{*this};
    XMLDocument = std::make_unique<TXMLDocument>();
    XMLDocument->SetEncoding(Encoding);
    // The hook gets the document before the root exists, so it can adjust it ahead of any content.
    if (OnCreateDocument) OnCreateDocument(this, *XMLDocument);
    const IXMLNodePtr root = XMLDocument->EnsureRoot();
    const IXMLNodePtr datiCalcolo = root->AddChild("datiCalcolo");
    // The sections are appended in the order of these calls, which becomes their order in the
    // file.
    WriteInfo(datiCalcolo);
    WriteDatiGenerali(datiCalcolo);
    WriteFabbricato(datiCalcolo);
    WriteImpianti(datiCalcolo);
    WriteZone(datiCalcolo);
    WriteAltriAmbientiConfinanti(datiCalcolo);
    WriteComponenti(datiCalcolo);
    WriteRisultatiCalcolo(datiCalcolo);
    // The only write, once the whole file has passed the schema check: a
    // temporary file beside the target, renamed when complete.
    std::ostringstream out;
    // The text is built in memory first, and the very same text is checked and saved. If the check
    // fails, the target file has not been touched.
    XMLDocument->SaveToStream(out);
    if (ValidaSchema) {
        const std::vector<std::string> errori = ErroriSchema(out.str(), SchemaCompleto());
        if (!errori.empty()) {
            std::string m = "Il file XML non rispetta lo schema del formato completo:";
            // All schema errors are gathered into one warning, one per line.
            for (const std::string &e : errori) m += "\r" + e;
            throw EWarning(m);
        }
    }
    TXMLDocument::SaveTextToFile(FileName, out.str());
}

std::string TEsportazioneXMLCompleto::SchemaCompleto() const
{
    // The schema ships in the "xsd" folder beside the program.
    return SchemaFile.empty() ? framework::TPathUtils::ApplicationFolder() + "/xsd/APE2015completo-schema-v2.0.0.xsd"
                              : SchemaFile;
}

// Checks the tree as it stands at the moment of the call. With no tree the list is empty, just as
// it is for a valid document, so an empty answer has meaning only during the writing.
std::vector<std::string> TEsportazioneXMLCompleto::ValidaDocumento() const
{
    if (!XMLDocument) return {};
    std::ostringstream out;
    XMLDocument->SaveToStream(out);
    return ErroriSchema(out.str(), SchemaCompleto());
}

void TEsportazioneXMLCompleto::WriteInfo(const IXMLNodePtr &datiCalcolo)
{
    const IXMLNodePtr info = datiCalcolo->AddChild("info");
    info->AddChild("copyright")->SetText("FORMATO XML APE2015 STANDARD NAZIONALE - COMPLETO");
    info->AddChild("versione")->SetText("3.00");
    info->AddChild("dataVersione")->SetText("2016-01-27");
}


void TEsportazioneXMLCompleto::WriteComponenti(const IXMLNodePtr &datiCalcolo)
{
    const IXMLNodePtr componenti = datiCalcolo->AddChild("componenti");
    WriteListaStratigrafie(componenti);
    WriteListaVetrate(componenti);
}

// A node that is missing or has no name gives an empty string.
std::string TEsportazioneXMLCompleto::ReadTreeNodeName(int ID) const
{
    const Variant v = db::LookupValue(Document->Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(ID));
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

bool TEsportazioneXMLCompleto::ZoneHasPlantService(const engine::TUNIZonaTermica &Zone, int Service)
{
    // The number is cast to a service below, so values outside 0 to 7 are turned away first. One
    // link carrying the service is enough; a zone without links has none.
    if (Service < 0 || Service > 7) return false;
    const engine::IUNICentraliTermicheItemsPtr links = Zone.GetCentraliTermiche();
    if (!links) return false;
    for (int i = 0; i < links->GetCount(); ++i)
        if (links->GetItem(i)->GetServizi().Contains(static_cast<engine::TUNIServizio>(Service))) return true;
    return false;
}

}  // namespace kelvo::certificates
