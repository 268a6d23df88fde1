/*
 * Builds the printed energy performance certificate, in the 2015 model or the earlier one, from
 * the certificate row, the general data, the engine's results and the standard XML when there is
 * one. The constructor finds the certificate in the engine, works out the indices and the class
 * that later steps share, and throws a warning when there is nothing to print. CreateReport then
 * drives the run: variables, pictures, extra data, line breaks and last the template with its
 * bands. Variables get a default before any data is read, so a step that finds nothing leaves a
 * blank or a zero. The picture functions registered for the template read images that must be
 * drawn before it runs.
 */
#include "dmStampaAttestatoPrestazione.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/CertificatesLocali.h"
#include "certificates/DichiarazioneIndipendenza.h"
#include "certificates/SelezioneScenario.h"
#include "document/dmDocument.h"
#include "engine/core/BilancioElettrico.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/AppConf.h"
#include "framework/dmDocsManager.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"

#include <QBuffer>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace kelvo::certificates {

using db::FieldType;

namespace {

// The text variables of the certificate templates; the improvement rows 2 to
// 6, the cadastral sub-units and the energy carriers are added by rule.
const char *const kTextVariables[] = {
    "Software", "Produttore", "Protocollo", "labelResidenziale", "cResidenziale1", "cResidenziale2",
    "Classificazione", "cOggetto1", "cOggetto2", "cOggetto3", "CodiceCertificato", "ValiditaCertificato",
    "DataScadenza", "RiferimentiCatastali", "Ubicazione", "NCX", "PPX", "REX",
    "LOX", "RIX", "ALX", "CaptionAltro", "Regione", "Comune",
    "Indirizzo", "Piano", "Interno", "Coordinate", "Sezione", "Foglio",
    "Particella", "ClasseEdificio", "Interventi1_cod", "Interventi1_descr", "Interventi1_prestazione", "Interventi1_classe",
    "Interventi1_tempo", "Interventi1_ris", "InterventiSum", "InterventiClasse", "InterventiTmp", "ClassRisc",
    "ClassRaff", "ClassACS", "EPE", "EPELIM", "EPEINV", "FRRAFF",
    "EPI", "EPILIM", "EPIINV", "FRRISC", "EPACS", "FRACS",
    "EPILL", "EPVENT", "FRILL", "EPHren", "EPHnren", "EPCren", "EPCnren",
    "EPWren", "EPWnren", "EPVren", "EPVnren", "EPLren", "EPLnren",
    "EPTren", "EPTnren", "RappASol", "EnergiaEsportataVettore", "NOTE", "TIPOL_EDIL",
    "TIPOL_COSTR", "ANNOC", "VOL", "VOL_E", "SUP_DISP", "RAPPSV",
    "NUM_APP", "SUPUTIL", "SUPUTIL_E", "ZC", "GG", "DEST_USO",
    "EPFR", "TIPO_IMP_RISC", "AIRIS", "COMBUSTIBILE", "PRIS", "COD_RISC",
    "TIPO_IMP_RISC2", "AIRIS2", "COMBUSTIBILE2", "PRIS2", "COD_RISC2", "ETAMEDIOIMP",
    "TIPO_IMP_ACS", "AIACS", "COMB_ACS", "PACS", "COD_ACS", "ETA_ACS",
    "TIPO_IMP_RAFF", "AIRAF", "COM_RAFF", "PRAF", "COD_RAFF", "TIPO_IMP_RAFF2",
    "AIRAF2", "COM_RAFF2", "PRAF2", "COD_RAFF2", "ETA_GLOB_RAFF", "TIPO_IMP_COMB",
    "AICOMB", "COMB_COMB", "PCOMB", "COD_COMB", "TIPO_IMP_FR", "AIFR",
    "PFR", "COD_FR", "TIPO_IMP_FR2", "AIFR2", "PFR2", "COD_FR2",
    "TIPO_IMP_VENT", "AIVENT", "PVENT", "COD_VENT", "COMB_VENT", "TIPO_IMP_ILL",
    "AIILL", "COMB_ILL", "PILL", "TIPO_IMP_TRASP", "AITRASP", "COMB_TRASP",
    "PTRASP", "TIPO_IMP_TRASP2", "AITRASP2", "COMB_TRASP2", "PTRASP2", "cServizioH",
    "cServizioC", "cServizioV", "cServizioW", "cServizioL", "cServizioT", "PROG_ARCH",
    "IND_PROG_ARCH", "TEL_PROG_ARCH", "PROG_IMP", "IND_PROG_IMP", "TEL_PROG_IMP", "COSTR",
    "IND_COSTR", "TEL_COSTR", "DIR_LAVORI", "IND_DIR_LAVORI", "TEL_DIR_LAVORI", "EOP",
    "TA", "EM", "OS", "NOME_CERT", "IND_CERT", "TEL_CERT",
    "MAIL_CERT", "TIT_CERT", "ORD_CERT", "DICH_INDIP_CERT", "INFO_CERT", "EOP2",
    "TA2", "EM2", "OS2", "NOME_CERT2", "IND_CERT2", "TEL_CERT2",
    "TIT_CERT2", "ORD_CERT2", "DICH_INDIP_CERT2", "INFO_CERT2", "ProprietarioNominativo", "ProprietarioTelefono",
    "ProprietarioIndirizzo", "ProprietarioEmail", "SOPR1", "SOPR2", "SOPR3", "bSopralluogo",
    "PENER", "RILEDIF", "PROV_RESP", "DataRilascio", "TipologiaCopertura", "TipologiaStruttura",
    "TipologiaTelaio", "TipologiaVetro", "TipologiaOmbreggiatura",
};

// These start as 0.0 instead of empty text and are later set as raw doubles, which leaves their
// formatting to the template. Most other figures are formatted in code and travel as text, so a
// name moved between the two lists changes the type the template receives.
const char *const kNumberVariables[] = {
    "QualitaInvolucro", "EPglnren", "EPglren", "CO2", "EnergiaEsportata", "YIE", "SupTelaio", "SupVetro",
    "SupOmbreggiatura", "EPHnd",
};

// Endings put after "Interventi" and the row number, so row 3 gives Interventi3_cod up to
// Interventi3_ris. Row 1 is spelled out in kTextVariables.
const char *const kImprovementFields[] = {"_cod", "_descr", "_prestazione", "_classe", "_tempo", "_ris"};

// Encodes wholly in memory. A null image cannot be saved and gives an empty array, which is why
// the two drawing functions test isNull before they call this.
QByteArray Png(const QImage &Image)
{
    QByteArray bytes;
    // The buffer writes into bytes through this pointer, so bytes is declared first and outlives
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named: a buffer has no file name from which it could be taken.
    Image.save(&buffer, "PNG");
    return bytes;
}

// The range is given by its length, so zero bytes inside the PNG data do not cut it short.
Bytes ToBytes(const QByteArray &a) { return Bytes(a.constData(), a.constData() + a.size()); }

// The order of the fields is a contract with FillBand, which appends its values by position. A
// field added, removed or moved here needs the same change there.
void PlantFields(framework::TMemData &Band, const char *Name)
{
    Band.SetName(Name);
    Band.CreateField("Descrizione", FieldType::String, 255);
    Band.CreateField("Anno", FieldType::Integer);
    Band.CreateField("CodiceCatasto", FieldType::String, 50);
    Band.CreateField("Vettore", FieldType::String, 255);
    Band.CreateField("Potenza", FieldType::Float);
}

// Each zone of the certified units: for each unit item in order, each zone
// of its unit in order. Stops when Visit answers true.
template <class F>
bool AnyCertifiedZone(const engine::IUNICertificazionePtr &C, F &&Visit)
{
    // The walk goes through the unit items of the certificate and not through all zones of the
    // building, so zones outside the certified units never reach Visit.
    const engine::IUNISubalterniItemsPtr items = C->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        // A unit item may have no unit behind it; it is passed over and the walk goes on with the
        // next.
        if (!s) continue;
        const engine::IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j) {
            const engine::IUNIZonaTermicaPtr z = zone->GetItem(j);
            // Visitors need getters of the concrete class, such as the links to the plants, so a
            // zone of another implementation is skipped without a visit.
            const auto *zona = dynamic_cast<const engine::TUNIZonaTermica *>(z.get());
            // An answer of true ends both loops. HasService uses this to stop at the first zone
            // that matches, while CollectEnergySources answers false throughout in order to reach
            // the last zone.
            if (zona && Visit(z, *zona)) return true;
        }
    }
    // This is also the answer for a certificate without units or zones.
    return false;
}

// One link with the service is enough, and a zone without links answers false. The question goes
// to the link's own set of services; whether a plant stands behind the link is not looked at here,
// unlike in HasMechanicalVentilation and CollectEnergySources.
bool ZoneHasService(const engine::TUNIZonaTermica &Zona, engine::TUNIServizio Service)
{
    const engine::IUNICentraliTermicheItemsPtr links = Zona.GetCentraliTermiche();
    for (int k = 0; k < links->GetCount(); ++k)
        if (links->GetItem(k)->GetServizi().Contains(Service)) return true;
    return false;
}

// Whether a zone of the certified units is linked to a plant for the service.
bool HasService(const engine::IUNICertificazionePtr &C, engine::TUNIServizio Service)
{
    return AnyCertifiedZone(C, [&](const engine::IUNIZonaTermicaPtr &, const engine::TUNIZonaTermica &zona) {
        return ZoneHasService(zona, Service);
    });
}

// A missing series counts as zero. In the efficiency step this turns a service without results
// into "---" instead of a division by nothing.
double Annual(const engine::IUNIDoubleCollectionPtr &Series) { return Series ? Series->Sum() : 0.0; }

// Two levels may be absent: the set of services, tested here, and its total, tested by Annual.
double AnnualTotal(const engine::IUNIServiziDoubleCollectionPtr &Series)
{
    return Series ? Annual(Series->GetTotale()) : 0.0;
}

// Lighting is a service only as the standard XML declares it.
bool HasLighting(TXMLDocument *Xml)
{
    // The XML is optional, and so is each node on the path to the flag. Any gap means no lighting,
    // and then EPLren and EPLnren keep their blanks.
    if (!Xml) return false;
    const IXMLNodePtr gen = Xml->EnsureRoot()->FindChild("datiGenerali");
    const IXMLNodePtr servizi = gen ? gen->FindChild("serviziEnergeticiPresenti") : nullptr;
    const IXMLNodePtr l = servizi ? servizi->FindChild("illuminazione") : nullptr;
    return l && l->GetAsBoolean();
}

} // namespace

// An object that comes out of this constructor has a certificate found in the engine, since every
// other path throws; the later methods use Certificazione without a null test for that reason. The
// steps depend on each other: the id feeds the queries and the search in the engine, the class of
// use decides the base of the needs, and the indices must be known before the class is looked up.
TStampaAttestatoPrestazione::TStampaAttestatoPrestazione(document::TDocument &Document)
    : TStampaBase(&Document), documento_(Document)
{
    db::TDataSet &certificazioni = Document.Certificazioni;
    if (!certificazioni.Active() || certificazioni.IsEmpty())
        throw EWarning("Nessuna certificazione da stampare");
    // The id is kept, but FillVariables and others read the fields from the dataset's current row.
    // Certificazioni must therefore stay on this row until the print is done, or the figures of
    // one certificate would meet the texts of another.
    FCertificationID = certificazioni.FieldByName("ID").AsInteger();
    // Bound, never written into the command.
    DatiCatastali = db::NewSQLQuery(Document.Connection,
                                    "Select * from Certificazioni_DatiCatastali WHERE ParentID = ?",
                                    Variant::Array({Variant(FCertificationID)}));
    // Opened here because FormatCadastralRows asks it for IsEmpty without opening it.
    DatiCatastali->Open();
    const engine::IUNIEnginePtr engine = Engine();
    // A missing engine and an engine that does not know this id end alike: Certificazione stays
    // null and the next line throws. Past that line engine is surely set, so it is used without a
    // test.
    if (engine) Certificazione = engine->GetCertificazioni()->FindByID(FCertificationID);
    if (!Certificazione) throw EWarning(kCalcoloNonEffettuato);
    Residential = engine->IsClasseResidenziale(Certificazione->GetClasse());
    // Chooses both the divisor of the needs and the unit text: useful area with kWh/m², otherwise
    // gross volume with kWh/m³. The two must change together.
    PerArea = engine->IsIndiceSuSuperficie(Certificazione->GetClasse());
    using enum engine::TUNIServizio;
    EPCooling = engine->GetEPnrenServizio(Certificazione, ueServizioRaffrescamento);
    EPHeating = engine->GetEPnrenServizio(Certificazione, ueServizioRiscaldamento);
    EPDHW = engine->GetEPnrenServizio(Certificazione, ueServizioAcquaCalda);
    // Cooling stays out of this total: heating 40 and hot water 10 give 50, whatever EPCooling is.
    EPTotal = EPHeating + EPDHW;
    IndexUnit = PerArea ? "kWh/m\u00B2" : "kWh/m\u00B3";
    {
        // Annual sums skip months without a value.
        const double base = PerArea ? Certificazione->GetSuperficieUtile() : Certificazione->GetVolumeLordo();
        // A missing series counts as no need, for cooling and for heating alike.
        const double qc = Certificazione->GetQCnd() ? Certificazione->GetQCnd()->Sum() : 0;
        const double qh = Certificazione->GetQHnd() ? Certificazione->GetQHnd()->Sum() : 0;
        // A yearly need of 3600 over a base of 120 gives 30.
        EPCoolingNeed = qc / base;
        EPHeatingNeed = qh / base;
    }
    // Selection 0 is the one for which the print marks both heating and hot water. The call reads
    // Certificazione, EPHeating and EPDHW, so it cannot move above them.
    SetClassificationServices(0);
    // Both texts take the id as their one bound parameter, so the same argument list serves
    // either. The TOP 1 form yields at most one row for the owners' band.
    Proprietari = db::NewSQLQuery(Document.Connection,
                                  IsSingleOwner() ? "SELECT TOP 1 * FROM Proprietari WHERE IDCertificazione = ?"
                                                  : "SELECT * FROM Proprietari WHERE IDCertificazione = ?",
                                  Variant::Array({Variant(FCertificationID)}));
    Proprietari->SetName("Proprietari");
    // Runs at each opening. The table's own columns are turned into fields first and the
    // calculated one is added after them; the early return keeps a second opening from adding them
    // again.
    Proprietari->BeforeOpen = [](db::TDataSet &d) {
        if (d.FindField("IndirizzoCompleto")) return;
        db::CreateFieldsFromDefs(d);
        db::AddCalculatedField(d, "IndirizzoCompleto", FieldType::String, 100);
    };
    Proprietari->OnCalcFields = [](db::TDataSet &d) {
        // A column the table lacks reads as empty text, so the address is still put together from
        // the columns that are there.
        auto text = [&](const char *n) { return d.FindField(n) ? Text(d.FieldByName(n).Value()) : std::string(); };
        d.FieldByName("IndirizzoCompleto")
            .SetValue(Variant(OwnerAddress(text("Comune"), text("Indirizzo"), text("Civico"), text("CAP"))));
    };
    // Both handlers have to be in place by now: BeforeOpen adds the field that OnCalcFields fills.
    Proprietari->Open();
    // The owner of the document may be something other than a documents manager. Comuni is then
    // left unset, and MunicipalityText answers with empty text.
    if (auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner())) {
        std::error_code error;
        // With an error code the test answers false for a file that is missing or cannot be
        // examined, instead of throwing. The base archive is asked for only once its file is known
        // to exist.
        if (std::filesystem::is_regular_file(manager->GetBaseArchiveFileName(1), error))
            Comuni = &manager->GetBaseArchiveDatiClimatici()->Connection;
    }

    // One picture field for each place in the 2015 form. The fields are defined before the table
    // is first opened, which FillImages does.
    Images.SetName("Images");
    for (const char *f : {"Regione", "EPHinvol", "EPCinvol", "Classificazione", "ClasseNuovi", "ClasseEsistenti",
                          "Foto"})
        Images.CreateField(f, FieldType::Blob);
    PlantFields(ImpiantiH, "ImpiantiH");
    PlantFields(ImpiantiC, "ImpiantiC");
    PlantFields(ImpiantiW, "ImpiantiW");
    PlantFields(ImpiantiFR, "ImpiantiFR");
    PlantFields(ImpiantiV, "ImpiantiV");
    PlantFields(ImpiantiL, "ImpiantiL");
    PlantFields(ImpiantiT, "ImpiantiT");
    for (framework::TMemData *b : {&ImpiantiH, &ImpiantiC, &ImpiantiW, &ImpiantiFR, &ImpiantiV, &ImpiantiT})
        b->Open();
}

TStampaAttestatoPrestazione::~TStampaAttestatoPrestazione() = default;

// Asked of the document at each call and not kept. The constructor refuses a document without an
// engine, which is why FillVariables and FillImages use the result directly.
engine::IUNIEnginePtr TStampaAttestatoPrestazione::Engine() const { return documento_.GetEngine(); }

// Decides between the one-row query and the full list of owners in the constructor.
bool TStampaAttestatoPrestazione::IsSingleOwner() const { return documento_.IsMetodoAbruzzo(); }

// Without an engine the answer is the earlier model, so GetTemplateName can be called with no
// calculation at hand and gives APE.rtf.
bool TStampaAttestatoPrestazione::IsModel2015() const
{
    const engine::IUNIEnginePtr e = Engine();
    return e && e->IsDM2015();
}

// The template has to match the data: the same test decides which pictures are drawn, whether the
// plants come as bands or as variables, and how the efficiencies are found.
std::string TStampaAttestatoPrestazione::GetTemplateName() { return IsModel2015() ? "APE_2015.rtf" : "APE.rtf"; }

// Turns the selection into the engine's mask, fetches the scale for it and finds the class of the
// matching index. An invalid selection throws before any member changes, so the former selection,
// scale and class index still belong together after a failed call.
void TStampaAttestatoPrestazione::SetClassificationServices(int Selection)
{
    const int mask = ClassificationServiceMask(Selection);
    if (mask < 0) throw EWarning("Servizi della classificazione non validi");
    ClassificationServices = Selection;
    Classificazioni = Engine()->GetClassificazione(Certificazione, mask);
    // The index has a meaning only on the scale just fetched. FillVariables uses it to pick an
    // item of Classificazioni, so neither may be changed without the other.
    ClassIndex = certificates::GetClassIndex(Classificazioni,
                                             ClassificationValue(ClassificationServices, EPHeating, EPDHW));
}

// Taken from the same Interventi text that ImprovementVariables turns into the printed rows, so
// the two come from one source.
double TStampaAttestatoPrestazione::GetTargetPerformance() const
{
    return TargetPerformance(Text(documento_.Certificazioni.FieldByName("Interventi").Value()));
}

double TStampaAttestatoPrestazione::GetEPiLimite() const { return Engine()->GetEPHLimite(Certificazione, true); }

double TStampaAttestatoPrestazione::GetEmissioniCO2() const { return Engine()->GetEmissioniCO2(Certificazione); }

// N is the number a template hands to NumeroImpianti, which makes this order part of what the
// templates rely on: 0 is ImpiantiH, 3 is ImpiantiFR, 6 is ImpiantiT. A new band belongs at the
// end, since one put in between would shift the numbers after it.
framework::TMemData *TStampaAttestatoPrestazione::PlantBand(int N)
{
    framework::TMemData *bands[] = {&ImpiantiH, &ImpiantiC, &ImpiantiW, &ImpiantiFR, &ImpiantiV, &ImpiantiL,
                                    &ImpiantiT};
    // The limit of 7 is the length of the array above and has to follow it. A number outside the
    // range gives null, which the caller must test.
    return N >= 0 && N < 7 ? bands[N] : nullptr;
}

// The pointers lead to members of this object, which must outlive the run of the template. Each of
// these datasets got its name in the constructor.
std::vector<db::TDataSet *> TStampaAttestatoPrestazione::Bands()
{
    return {Proprietari.get(), &Images, &ImpiantiH, &ImpiantiC, &ImpiantiW, &ImpiantiFR, &ImpiantiV, &ImpiantiL,
            &ImpiantiT};
}

// Keeps the functions of the base class and adds three. The lambdas hold this object and look at
// its pictures and bands when the template calls them, so they can be registered before anything
// has been drawn or filled.
void TStampaAttestatoPrestazione::RegisterFunctions()
{
    TStampaBase::RegisterFunctions();
    AddFunction("DrawCruscotto", 0, 0, reports::tmpl::rtPicture,
                [this](const std::vector<reports::tmpl::TFunctionArg> &, reports::tmpl::TFunctionResult &R) {
                    // A null image leaves the result as it is. The 2015 branch of FillImages sets
                    // neither of these pictures, so there the function returns none.
                    if (!GaugesPicture.isNull()) R.Picture = ToBytes(Png(GaugesPicture));
                });
    AddFunction("DrawClassificazione", 0, 0, reports::tmpl::rtPicture,
                [this](const std::vector<reports::tmpl::TFunctionArg> &, reports::tmpl::TFunctionResult &R) {
                    if (!ScalePicture.isNull()) R.Picture = ToBytes(Png(ScalePicture));
                });
    AddFunction("NumeroImpianti", 1, 1, reports::tmpl::rtNumber,
                [this](const std::vector<reports::tmpl::TFunctionArg> &Args, reports::tmpl::TFunctionResult &R) {
                    const Variant n = Args[0].Value;
                    // An argument without a value leaves the result unset; it is not taken for
                    // band 0.
                    if (n.IsNullOrEmpty()) return;
                    // A number outside the bands also leaves the result unset. A band that is not
                    // open answers 0 without being asked for its count. With three rows in
                    // ImpiantiH, NumeroImpianti(0) gives 3.
                    if (framework::TMemData *band = PlantBand(int(n.AsInteger())))
                        R.Value = Variant(band->Active() ? band->RecordCount() : 0);
                });
}

// Gives each name a default of the type it will hold, so a template that mentions a variable no
// step has filled meets an empty text, a zero or a false. It has to run before the values are set,
// as it would wipe them otherwise.
void TStampaAttestatoPrestazione::DeclareVariables()
{
    for (const char *n : kTextVariables) EkRTF1.SetVariable(n, Variant(std::string()));
    // Starts at 2 because the first row is in the list above, and includes the row numbered
    // kImprovementRows.
    for (int i = 2; i <= kImprovementRows; ++i)
        for (const char *f : kImprovementFields)
            EkRTF1.SetVariable("Interventi" + std::to_string(i) + f, Variant(std::string()));
    for (int i = 1; i <= kCadastralSubBoxes; ++i) EkRTF1.SetVariable("Sub" + std::to_string(i), Variant(std::string()));
    // Each carrier owns three names: "c" before its template name for the tick, "s" for the
    // quantity, and "s" with "UM" after it for the unit.
    for (int f = 0; f < kFontiEnergeticheCount; ++f) {
        const std::string name = FonteTemplateName(TTipoFonteEnergetica(f));
        EkRTF1.SetVariable("c" + name, Variant(std::string()));
        EkRTF1.SetVariable("s" + name, Variant(std::string()));
        EkRTF1.SetVariable("s" + name + "UM", Variant(std::string()));
    }
    // Stays on the print unless CollectEnergySources finds an "Altro" carrier, whose description
    // then takes its place.
    EkRTF1.SetVariable("sAltroDescr", Variant(std::string("specificare")));
    // The name is also in kTextVariables, so this line must follow that loop, or the empty text
    // would replace the caption.
    EkRTF1.SetVariable("CaptionAltro", Variant(std::string("Passaggio di propriet\u00E0")));
    for (const char *n : kNumberVariables) EkRTF1.SetVariable(n, Variant(0.0));
    EkRTF1.SetVariable("printSoggettoCertificatore2", Variant(false));
    EkRTF1.SetVariable("printAttoNotorio", Variant(false));
    EkRTF1.SetVariable("Residenziale", Variant(true));
}

// Null when the owner is not a documents manager or holds no archive; the callers then leave out
// the names and the logo they would read. The pointer leads to a member of the archive and must
// not be kept longer than the archive lives.
db::TADOConnection *TStampaAttestatoPrestazione::TechnicalArchive() const
{
    auto *manager = dynamic_cast<framework::TDocsManager *>(documento_.Owner());
    framework::TArchiveBase *archive = manager ? manager->GetArchiveData() : nullptr;
    return archive ? &archive->Connection : nullptr;
}

// Gives the name with the province in brackets, such as "Pescara (PE)". No base archive, a blank
// code and an unknown code all give empty text, so callers can join the result to other text
// without a test.
std::string TStampaAttestatoPrestazione::MunicipalityText(const std::string &CodiceISTAT)
{
    const std::string code = Trim(CodiceISTAT);
    if (!Comuni || code.empty()) return {};
    // The tree's regions hang under the root (ParentID 1): only municipalities count.
    const Variant row = db::LookupValue(
        *Comuni, "SELECT Nome, Provincia FROM Comuni WHERE (ParentID <> 1) AND (CodiceISTAT = ?) ORDER BY Nome",
        Variant(code));
    // Two columns are asked for, so a hit comes back as an array; anything else means that no
    // municipality matched.
    if (!row.IsArray()) return {};
    return Text(row[0]) + " (" + Text(row[1]) + ")";
}

// Joins the references with " - ". The certificate's own rows win, and the building's rows are
// read only when there are none, so the two sources are never mixed. With no rows in either the
// text is empty.
std::string TStampaAttestatoPrestazione::FormatCadastralRows()
{
    db::TDataSet &cert = documento_.Certificazioni;
    // A general data set that is closed or lacks the column reads as empty text, so a reference is
    // still built from what is known.
    auto generale = [&](const char *name) {
        return DatiGen.Active() && DatiGen.FindField(name) ? Text(DatiGen.FieldByName(name).Value()) : std::string();
    };
    // One reference a row: the first with the site, floor and flat; the others
    // their parcel only. The parcel's column is named by each source.
    auto righe = [&](db::TDataSet &ds, const char *particella) {
        std::string r;
        bool first = true;
        // Starting with First makes the walk independent of where an earlier one left the cursor.
        // The flag is cleared in the step of the loop, so it holds for one row: three rows give
        // one full reference and two short ones.
        for (ds.First(); !ds.Eof(); ds.Next(), first = false) {
            auto row = [&](const char *name) { return Text(ds.FieldByName(name).Value()); };
            if (first)
                r = framework::FormatCadastralReference(generale("Comune"), generale("Provincia"), row("Sezione"),
                                                        row("Foglio"), row(particella), row("Subalterno"),
                                                        Text(cert.FieldByName("Piano").Value()),
                                                        Text(cert.FieldByName("Interno").Value()));
            else
                r += " - " + framework::FormatCadastralReference("", "", row("Sezione"), row("Foglio"),
                                                                 row(particella), row("Subalterno"), "", "");
        }
        return r;
    };
    if (!DatiCatastali->IsEmpty()) return righe(*DatiCatastali, "Mappale");
    // No rows of the certificate's own: the parcels and units the building
    // holds, as the 2015 certificate reads them.
    return righe(*QueryCatastoCertificazione(documento_.Connection, FCertificationID), "Particella");
}

// Three things must meet in one zone: ventilation that is not natural, a linked plant for which
// GetHasUTA is true, and heating among the services of that same link. The service tested is
// heating, not ventilation. The result ticks cServizioV and decides whether EPVren and EPVnren are
// filled.
bool TStampaAttestatoPrestazione::HasMechanicalVentilation() const
{
    using enum engine::TUNIServizio;
    return AnyCertifiedZone(Certificazione, [](const engine::IUNIZonaTermicaPtr &, const engine::TUNIZonaTermica &z) {
        if (z.GetTipoVentilazione() == engine::TUNITipoVentilazione::ueVentilazioneNaturale) return false;
        const engine::IUNICentraliTermicheItemsPtr links = z.GetCentraliTermiche();
        for (int k = 0; k < links->GetCount(); ++k) {
            const auto link = links->GetItem(k);
            const engine::IUNICentraleTermicaPtr plant = link->GetCentraleTermica();
            // The plant is tested first, since a link may have none.
            if (plant && plant->GetHasUTA() && link->GetServizi().Contains(ueServizioRiscaldamento)) return true;
        }
        return false;
    });
}

// The kind of generator comes before its fuel: solar collectors and district heating are settled
// without a look at the fuel. For the rest the fuel's id decides, and only a positive id is looked
// up in Combustibili. Description changes only for a fuel that ends as feAltro.
TTipoFonteEnergetica TStampaAttestatoPrestazione::FuelSourceType(const engine::IUNIGeneratorePtr &Generator,
                                                                 std::string &Description)
{
    using enum TTipoFonteEnergetica;
    if (engine::Supports<engine::IUNIGeneratoreST>(Generator)) return feSolareTermico;
    if (engine::Supports<engine::IUNITeleriscaldamento>(Generator)) return feTeleriscaldamento;
    const engine::IUNICombustibilePtr fuel = Generator->GetCombustibile();
    // A generator without fuel is treated like id 0. CollectEnergySources leaves such generators
    // out before it calls this, so they do not add to electricity there.
    const int id = fuel ? fuel->GetID() : 0;
    // The engine's own natural gas has a negative identifier, grid electricity 0.
    if (id < 0) return feMetano;
    if (id == 0) return feEnergiaElettrica;
    const Variant row =
        db::LookupValue(documento_.Connection, "SELECT Tipologia, Nome FROM Combustibili WHERE ID = ?", Variant(id));
    // A fuel without a row, or with an empty Tipologia, becomes 0, which no case names, and so
    // ends as feAltro.
    const int kind = row.IsArray() && !row[0].IsNullOrEmpty() ? int(row[0].AsInteger()) : 0;
    switch (kind) {
    case 1: return feMetano;
    case 2: return feGPL;
    case 3: return feCarbone;
    case 4:
    case 5: return feGasolio;
    case 6:
        // Type 6 is split by physical state, and a state that is neither liquid nor solid is
        // counted with the gases.
        switch (fuel->GetStato()) {
        case engine::TUNICombustibileStato::uecsLiquido: return feBiomasseLiquide;
        case engine::TUNICombustibileStato::uecsSolido: return feBiomasseSolide;
        default: return feBiomasseGassose;
        }
    // Several unlisted fuels share the one "Altro" line, so their names are gathered in
    // Description, which FillVariables later prints as sAltroDescr. A fuel without a row passes an
    // empty name.
    default: MergeFuelDescription(Description, row.IsArray() ? Text(row[1]) : std::string()); return feAltro;
    }
}

// Begins from an empty table and an empty description, so a second print does not add to the
// first. Each zone then contributes its auxiliary electricity, its part of what the linked
// generators use, and the photovoltaic energy it uses itself.
void TStampaAttestatoPrestazione::CollectEnergySources(std::string &Description)
{
    using enum TTipoFonteEnergetica;
    FontiEnergetiche.Clear();
    Description.clear();
    AnyCertifiedZone(Certificazione, [&](const engine::IUNIZonaTermicaPtr &, const engine::TUNIZonaTermica &zona) {
        // Booked once for each zone and apart from its generators, so a zone without plants counts
        // too.
        FontiEnergetiche.AddToSource(feEnergiaElettrica, "kWh", AnnualTotal(zona.GetQaux()));
        const engine::IUNICentraliTermicheItemsPtr links = zona.GetCentraliTermiche();
        for (int k = 0; k < links->GetCount(); ++k) {
            const auto link = links->GetItem(k);
            const engine::IUNICentraleTermicaPtr plant = link->GetCentraleTermica();
            if (!plant) continue;
            const engine::IUNIGeneratoriPtr generators = plant->GetGeneratori();
            for (int g = 0; g < generators->GetCount(); ++g) {
                const engine::IUNIGeneratorePtr generator = generators->GetItem(g);
                const engine::IUNICombustibilePtr fuel = generator->GetCombustibile();
                // Without a fuel there is no carrier to book on, and FuelSourceType would read the
                // generator as electric.
                if (!fuel) continue;
                const TTipoFonteEnergetica kind = FuelSourceType(generator, Description);
                // Collectors count the heat they deliver, the others what they take in.
                const engine::IUNIServiziDoubleCollectionPtr series =
                    engine::Supports<engine::IUNIGeneratoreST>(generator) ? generator->GetQgnout()
                                                                          : generator->GetQgnin();
                double q = 0;
                // Walks the enum by number from 0 to ueServizioIlluminazione. Services declared
                // after that one are left out, so a change to the order of the enum changes this
                // sum.
                for (int sv = 0; sv <= int(engine::TUNIServizio::ueServizioIlluminazione); ++sv) {
                    const auto service = engine::TUNIServizio(sv);
                    // The series is asked only for services the generator provides.
                    if (!generator->GetServizi().Contains(service)) continue;
                    const engine::IUNIDoubleCollectionPtr monthly = series->GetServizio(service);
                    // A plant shared by several zones is met once in each of them, and the monthly
                    // factor of the link takes this zone's part. If a month's value is 100 and two
                    // zones have factors 0.6 and 0.4, they book 60 and 40, which add up to the 100
                    // used.
                    for (int m = 1; m <= 12; ++m) q += monthly->GetValue(m) * link->GetFattore(service, m);
                }
                // Electricity, solar heat and district heat keep this unit. The other kinds are
                // turned into an amount of fuel below, and the unit changes with them.
                std::string unit = "kWh";
                if (kind != feEnergiaElettrica && kind != feSolareTermico && kind != feTeleriscaldamento) {
                    // A fuel without a heating value gives no quantity rather than an infinite one.
                    const double pci = fuel->GetPCI();
                    // Written as a negation so that a NaN is refused as well; a test for pci <= 0
                    // would let it through. The generator then adds nothing to its carrier.
                    if (!(pci > 0)) continue;
                    // An intake of 9600 with a heating value of 9.6 becomes 1000 units of fuel.
                    q /= pci;
                    // The carrier gives the unit: natural gas is metered in Nm3 whatever
                    // state the archive's fuel record holds; only "Altro" follows the record.
                    bool gas = kind == feMetano || kind == feBiomasseGassose;
                    if (kind == feAltro) gas = fuel->GetStato() == engine::TUNICombustibileStato::uecsGas;
                    unit = gas ? "Nm\u00B3" : "kg";
                }
                FontiEnergetiche.AddToSource(kind, unit, q);
            }
        }
        // Stands outside the loop over the links, so a zone with two plants does not count its own
        // photovoltaic use twice.
        FontiEnergetiche.AddSelfUsedPV(AnnualTotal(zona.GetQelused()));
        // False keeps the walk going on to the last zone.
        return false;
    });
    // Called once, when no more amounts will be added.
    FontiEnergetiche.Finish();
}

// Gives the earlier model its plants as single variables; the 2015 model gets them as bands in
// FillPlantBands. The index s means heating, hot water and cooling, in that order, for the lists,
// the powers, the table of names and the search for the year, so none of them can be reordered
// alone.
void TStampaAttestatoPrestazione::FillEarlierPlants()
{
    db::TDataSet &cert = documento_.Certificazioni;
    // An absent column reads as empty text here, whereas the field helper in FillVariables takes
    // its columns for granted.
    auto field = [&](const char *name) { return cert.FindField(name) ? Text(cert.FieldByName(name).Value()) : std::string(); };
    std::array<reports::TFuelNames, 3> lists{CreateSortedStringList(), CreateSortedStringList(),
                                             CreateSortedStringList()};
    std::array<double, 3> powers{};
    for (int s = 0; s < 3; ++s) CollectServiceFuels(documento_, Certificazione, s, lists, powers);
    // The first four names in a row are template variables and the last two are columns of the
    // certificate. The row's position is the service number.
    const struct {
        const char *Anno, *Tipo, *Potenza, *Combustibile, *CampoAnno, *CampoTipo;
    } services[] = {
        {"AIRIS", "TIPO_IMP_RISC", "PRIS", "COMBUSTIBILE", "AnnoInstallazioneRiscaldamento", "TipologiaRiscaldamento"},
        {"AIACS", "TIPO_IMP_ACS", "PACS", "COMB_ACS", "AnnoInstallazioneACS", "TipologiaACS"},
        {"AIRAF", "TIPO_IMP_RAFF", "PRAF", "COM_RAFF", "AnnoInstallazioneRaff", "TipologiaRaff"},
    };
    for (int s = 0; s < 3; ++s) {
        // A service for which no fuel was collected keeps its blanks, where going on would print a
        // power of zero.
        if (lists[s].Count() == 0) continue;
        // The certificate's year, else the one its generators hold.
        std::string anno = field(services[s].CampoAnno);
        // A year made of blanks counts as not given.
        if (Trim(anno).empty()) anno = Text(AnnoInstallazioneGeneratori(documento_, Certificazione, s));
        EkRTF1.SetVariable(services[s].Anno, Variant(anno));
        EkRTF1.SetVariable(services[s].Tipo, Variant(field(services[s].CampoTipo)));
        EkRTF1.SetVariable(services[s].Potenza, Variant(reports::FormatFloatPattern("0.0", powers[s])));
        EkRTF1.SetVariable(services[s].Combustibile, Variant(JoinNonEmptyLines(lists[s])));
    }
    // Lighting, and the FR plant further down, come from the certificate's columns alone, with no
    // look at the generators.
    EkRTF1.SetVariable("AIILL", Variant(field("VeNetAnnoIlluminazione")));
    EkRTF1.SetVariable("TIPO_IMP_ILL", Variant(field("TipologiaIll")));
    {
        const Variant p = cert.FindField("VeNetPotenzaIlluminazione") ? cert.FieldByName("VeNetPotenzaIlluminazione").Value()
                                                                       : Variant::Null();
        // A missing column and an empty value both print as zero, so this variable does not stay
        // blank.
        EkRTF1.SetVariable("PILL", Variant(reports::FormatFloatPattern("0.0", p.IsNullOrEmpty() ? 0.0 : p.AsFloat())));
    }
    EkRTF1.SetVariable("AIFR", Variant(field("AnnoInstallazioneFR")));
    EkRTF1.SetVariable("TIPO_IMP_FR", Variant(field("TipologiaFR")));
}

// Replaces the ids held by the document with the names the technical archive gives them. Without
// the archive, or without a matching row, the defaults stay and the print goes on.
void TStampaAttestatoPrestazione::FillArchiveVariables()
{
    db::TADOConnection *archive = TechnicalArchive();
    if (!archive) return;
    const Variant regione =
        DatiGen.Active() && DatiGen.FindField("Regione") ? DatiGen.FieldByName("Regione").Value() : Variant::Null();
    if (!regione.IsNullOrEmpty())
        EkRTF1.SetVariable("Regione",
                           Variant(Text(db::LookupValue(*archive, "SELECT Nome FROM Regioni WHERE ID = ?", regione))));
    const Variant classe =
        db::LookupValue(*archive, "SELECT Classificazione, Descrizione FROM Classificazioni WHERE ID = ?",
                        Variant(int(Certificazione->GetClasse())));
    // An array means that the class was found. Classificazione then shows its two columns joined
    // by a dash, and DEST_USO the first one alone.
    if (classe.IsArray()) {
        EkRTF1.SetVariable("Classificazione", Variant(Text(classe[0]) + " - " + Text(classe[1])));
        EkRTF1.SetVariable("DEST_USO", Variant(Text(classe[0])));
    }
}

// Sets the variables group by group over the defaults of DeclareVariables. A later value replaces
// an earlier one of the same name, so the order counts where a name is set twice. It also refills
// FontiEnergetiche and, through its helpers, the plant bands, so it does more than set variables.
void TStampaAttestatoPrestazione::FillVariables()
{
    DeclareVariables();
    db::TDataSet &cert = documento_.Certificazioni;
    // This helper and the next take the column for granted. Columns that a certificate table may
    // lack are tested with FindField at the place of use, as AreaOmbreggiatura is.
    auto field = [&](const char *name) { return Text(cert.FieldByName(name).Value()); };
    // An empty field gives 0.0 and cannot be told apart from a typed zero.
    auto number = [&](const char *name) {
        const Variant v = cert.FieldByName(name).Value();
        return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    };
    const bool model2015 = IsModel2015();
    const engine::IUNIEnginePtr engine = Engine();

    EkRTF1.SetVariable("Software", Variant(std::string("Tessaril Kelvo v3")));
    EkRTF1.SetVariable("Produttore", Variant(std::string("Tessaril spa")));
    EkRTF1.SetVariable("Protocollo", Variant(std::string("73")));
    EkRTF1.SetVariable("printAttoNotorio", Variant(PrintAttoNotorio));
    EkRTF1.SetVariable("Residenziale", Variant(Residential));
    EkRTF1.SetVariable("CodiceCertificato", Variant(field("CodiceCertificato")));
    EkRTF1.SetVariable("ValiditaCertificato", Variant(field("ValiditaCertificato")));
    EkRTF1.SetVariable("labelResidenziale",
                       Variant(std::string(Residential ? "Edifici residenziali" : "Edifici non residenziali")));
    EkRTF1.SetVariable("cResidenziale1", Variant(std::string(Residential ? "X" : "")));
    EkRTF1.SetVariable("cResidenziale2", Variant(std::string(Residential ? "" : "X")));
    {
        const Variant scadenza = cert.FieldByName("DataScadenza").Value();
        // The whole part of the value is the day, so floor drops the time: 45000.75 becomes 45000.
        // Without a date the variable stays blank.
        if (!scadenza.IsNullOrEmpty())
            EkRTF1.SetVariable("DataScadenza", Variant(DateTimeToStr(std::floor(scadenza.AsDateTime()))));
    }
    EkRTF1.SetVariable("Piano", Variant(field("Piano")));
    EkRTF1.SetVariable("Interno", Variant(field("Interno")));
    auto generale = [&](const char *name) {
        return DatiGen.Active() && DatiGen.FindField(name) ? Text(DatiGen.FieldByName(name).Value()) : std::string();
    };
    // The municipality and the postal code are left out here, since Comune has a variable of its
    // own and Ubicazione carries the full address.
    EkRTF1.SetVariable("Indirizzo",
                       Variant(framework::FormatAddress("", generale("Indirizzo"), generale("Civico"), "")));
    {
        // Looked up once for both variables. If it is not found, Comune is blank and the address
        // is built from the other parts.
        const std::string comune = MunicipalityText(generale("CodiceISTAT"));
        EkRTF1.SetVariable("Comune", Variant(comune));
        EkRTF1.SetVariable("Ubicazione", Variant(framework::FormatAddress(comune, generale("Indirizzo"),
                                                                           generale("Civico"), generale("CAP"))));
    }
    // This text comes from the database. With a 2015 XML at hand the block further down replaces
    // it, so that block must stay after this line.
    EkRTF1.SetVariable("RiferimentiCatastali", Variant(FormatCadastralRows()));
    FillArchiveVariables();
    {
        // The stored value counts from 0 and the boxes from 1, so a value of 1 ticks cOggetto2.
        // The null test keeps an empty value from being read as 0 and ticking the first box.
        const Variant oggetto = cert.FieldByName("APEOggetto").Value();
        for (int i = 0; i < 3; ++i)
            EkRTF1.SetVariable("cOggetto" + std::to_string(i + 1),
                               Variant(std::string(!oggetto.IsNullOrEmpty() && oggetto.AsInteger() == i ? "X" : "")));
    }
    // Heating is ticked without a look at the plants; hot water, cooling, lighting and ventilation
    // are tested further down.
    EkRTF1.SetVariable("cServizioH", Variant(std::string("X")));

    // Reason for the certificate.
    const Variant richiesta = DatiGen.Active() && DatiGen.FindField("APERichiesta")
                                  ? DatiGen.FieldByName("APERichiesta").Value()
                                  : Variant::Null();
    const std::string altro = DatiGen.Active() && DatiGen.FindField("APERichiestaAltro")
                                  ? Text(DatiGen.FieldByName("APERichiestaAltro").Value())
                                  : std::string();
    // The optional keeps "no reason chosen" apart from a reason stored as 0.
    std::optional<int> code;
    if (!richiesta.IsNullOrEmpty()) code = richiesta.AsInteger();
    for (const auto &[name, value] : RequestVariables(code, model2015, altro)) EkRTF1.SetVariable(name, Variant(value));

    EkRTF1.SetVariable("Coordinate", Variant(FormatCoordinates(number("CoordinateGISX"), number("CoordinateGISY"))));

    // Cadastral data of the standard XML: its parcels and units are also the
    // cadastral reference the print gives, as the file sends them.
    if (model2015 && XMLAPE2015) {
        const IXMLNodePtr root = XMLAPE2015->EnsureRoot();
        for (const auto &[name, value] : CadastralVariables(root)) EkRTF1.SetVariable(name, Variant(value));
        EkRTF1.SetVariable("RiferimentiCatastali",
                           Variant(CadastralReferenceText(root, generale("Comune"), generale("Provincia"),
                                                          field("Piano"), field("Interno"))));
    }

    // Class and improvements.
    if (model2015) {
        // The 2015 class has a scale of its own and is read at EPglnren, so the choice made
        // through SetClassificationServices has no effect on it.
        const engine::IUNIClassificazioniPtr scale = engine->GetClassificazione(Certificazione, 0);
        EkRTF1.SetVariable("ClasseEdificio", Variant(ClasseEdificio2015(scale, engine->GetEPglnren(Certificazione))));
    } else if (Classificazioni && Classificazioni->GetCount() > 0) {
        // ClassIndex was found on this same scale. The count is tested first, since an empty scale
        // has no item to pick.
        const engine::IUNIClassificazioni &s = *Classificazioni;
        EkRTF1.SetVariable("ClasseEdificio", Variant(s.GetItem(ClassIndex)->GetClasse()));
    }
    // The scale chosen by SetClassificationServices is handed over for the earlier model only; for
    // 2015 the function gets null in its place.
    for (const auto &[name, value] :
         ImprovementVariables(field("Interventi"), model2015, IndexUnit, model2015 ? nullptr : Classificazioni))
        EkRTF1.SetVariable(name, Variant(value));
    // A ratio that is infinite or not a number prints as a dash.
    EkRTF1.SetVariable("RappASol", Variant(std::string(std::isfinite(Certificazione->GetfAsolest())
                                                           ? reports::FormatFloatPattern("0.0000", Certificazione->GetfAsolest())
                                                           : "-")));
    EkRTF1.SetVariable("YIE", Variant(Certificazione->GetYIE()));

    // Services in the classification.
    if (ClassificationServices == 0 || ClassificationServices == 1) EkRTF1.SetVariable("ClassRisc", Variant(std::string("X")));
    EkRTF1.SetVariable("ClassRaff", Variant(std::string()));
    if (ClassificationServices == 0 || ClassificationServices == 2) EkRTF1.SetVariable("ClassACS", Variant(std::string("X")));

    // Indices.
    using enum engine::TUNIServizio;
    // Formats here, so the template receives finished text with one decimal; the names in
    // kNumberVariables are passed unformatted.
    auto f1 = [](double v) { return Variant(reports::FormatFloatPattern("0.0", v)); };
    EkRTF1.SetVariable("EPE", f1(EPCooling));
    EkRTF1.SetVariable("EPELIM", f1(engine->GetEPCndLimite(Certificazione)));
    EkRTF1.SetVariable("EPI", f1(EPHeating));
    EkRTF1.SetVariable("EPACS", f1(EPDHW));
    EkRTF1.SetVariable("EPglnren", Variant(engine->GetEPglnren(Certificazione)));
    EkRTF1.SetVariable("EPglren", Variant(engine->GetEPglren(Certificazione)));
    EkRTF1.SetVariable("EPHren", f1(engine->GetEPrenServizio(Certificazione, ueServizioRiscaldamento)));
    EkRTF1.SetVariable("EPHnren", f1(engine->GetEPnrenServizio(Certificazione, ueServizioRiscaldamento)));
    EkRTF1.SetVariable("EPHnd", Variant(Certificazione->GetEPHnd()));
    EkRTF1.SetVariable("CO2", Variant(engine->GetEmissioniCO2(Certificazione)));
    // Each answer is used twice, for the tick of the service and to decide whether its indices and
    // efficiency are filled. A service without a plant keeps its blanks there, which reads
    // differently from an index of zero.
    const bool hasDHW = HasService(Certificazione, ueServizioAcquaCalda);
    const bool hasCooling = HasService(Certificazione, ueServizioRaffrescamento);
    const bool hasLighting = HasLighting(XMLAPE2015);
    EkRTF1.SetVariable("cServizioW", Variant(std::string(hasDHW ? "X" : "")));
    EkRTF1.SetVariable("cServizioC", Variant(std::string(hasCooling ? "X" : "")));
    EkRTF1.SetVariable("cServizioL", Variant(std::string(hasLighting ? "X" : "")));
    const bool hasVentilation = HasMechanicalVentilation();
    EkRTF1.SetVariable("cServizioV", Variant(std::string(hasVentilation ? "X" : "")));
    // The pair stays blank without mechanical ventilation, while EPVENT further down is printed in
    // either case.
    if (hasVentilation) {
        EkRTF1.SetVariable("EPVren", f1(engine->GetEPrenServizio(Certificazione, ueServizioVentilazione)));
        EkRTF1.SetVariable("EPVnren", f1(engine->GetEPnrenServizio(Certificazione, ueServizioVentilazione)));
    }
    // The plants' efficiencies: the earlier model works them out, the 2015
    // model prints those of the standard XML.
    auto efficiency = [&](engine::TUNIServizio Service, const engine::IUNIDoubleCollectionPtr &Need,
                          const char *Element, const char *Name) {
        const engine::IUNIServiziDoubleCollectionPtr qp = Certificazione->GetQPnren();
        const engine::IUNIServiziDoubleCollectionPtr qr = Certificazione->GetQPren();
        // The yearly non-renewable primary energy of the service is p, and the renewable part is
        // r. A missing set of results counts as zero.
        const double p = qp ? Annual(qp->GetServizio(Service)) : 0.0;
        const double r = qr ? Annual(qr->GetServizio(Service)) : 0.0;
        // The 2015 efficiency is the need over the total primary energy: a service the
        // building's own production covers has one though it takes nothing non-renewable.
        if (!(std::fabs(model2015 ? p + r : p) > 1e-8)) {
            // The test above is negated so that a NaN also ends here. With p = 0 and r = 500 the
            // earlier model prints "---", while the 2015 model goes on to the value in the XML.
            EkRTF1.SetVariable(Name, Variant(std::string("---")));
        } else if (!model2015) {
            // A need of 8000 with p at 10000 gives 80, followed by the percent sign.
            EkRTF1.SetVariable(Name, Variant(reports::FormatFloatPattern("0.0", Annual(Need) / p * 100) + "%"));
        } else if (XMLAPE2015) {
            // If the XML lacks one of these nodes, the variable keeps its blank instead of getting
            // the dashes, so the two cases can be told apart on the print.
            const IXMLNodePtr impianti = XMLAPE2015->EnsureRoot()->FindChild("datiImpianti");
            const IXMLNodePtr e = impianti ? impianti->FindChild(Element) : nullptr;
            if (const IXMLNodePtr eta = e ? e->FindChild("efficienza") : nullptr)
                EkRTF1.SetVariable(Name, Variant(reports::FormatFloatPattern("0.00", eta->GetAsFloat())));
        }
    };
    // Heating is worked out without asking whether a plant provides it, in line with its fixed
    // tick; the other two depend on the tests above.
    efficiency(ueServizioRiscaldamento, Certificazione->GetQHnd(), "climatizzazioneInvernale", "ETAMEDIOIMP");
    if (hasCooling) efficiency(ueServizioRaffrescamento, Certificazione->GetQCnd(), "climatizzazioneEstiva", "ETA_GLOB_RAFF");
    if (hasDHW) efficiency(ueServizioAcquaCalda, Certificazione->GetQWnd(), "produzioneACS", "ETA_ACS");
    if (hasCooling) {
        EkRTF1.SetVariable("EPCren", f1(engine->GetEPrenServizio(Certificazione, ueServizioRaffrescamento)));
        EkRTF1.SetVariable("EPCnren", f1(engine->GetEPnrenServizio(Certificazione, ueServizioRaffrescamento)));
    }
    if (hasDHW) {
        EkRTF1.SetVariable("EPWren", f1(engine->GetEPrenServizio(Certificazione, ueServizioAcquaCalda)));
        EkRTF1.SetVariable("EPWnren", f1(engine->GetEPnrenServizio(Certificazione, ueServizioAcquaCalda)));
    }
    if (hasLighting) {
        EkRTF1.SetVariable("EPLren", f1(engine->GetEPrenServizio(Certificazione, ueServizioIlluminazione)));
        EkRTF1.SetVariable("EPLnren", f1(engine->GetEPnrenServizio(Certificazione, ueServizioIlluminazione)));
    }
    // These lines are set whether or not the service has a plant, unlike EPCren and EPWren. FRRISC
    // carries the same figure as EPHren, and FRRAFF and FRACS match those two when they are
    // filled.
    EkRTF1.SetVariable("FRRAFF", f1(engine->GetEPrenServizio(Certificazione, ueServizioRaffrescamento)));
    EkRTF1.SetVariable("FRRISC", f1(engine->GetEPrenServizio(Certificazione, ueServizioRiscaldamento)));
    EkRTF1.SetVariable("FRACS", f1(engine->GetEPrenServizio(Certificazione, ueServizioAcquaCalda)));
    EkRTF1.SetVariable("EPILL", f1(engine->GetEPnrenServizio(Certificazione, ueServizioIlluminazione)));
    // Every service with its primary energy in the line of the indices, the fans too.
    EkRTF1.SetVariable("EPVENT", f1(engine->GetEPnrenServizio(Certificazione, ueServizioVentilazione)));
    EkRTF1.SetVariable("FRILL", f1(engine->GetEPrenServizio(Certificazione, ueServizioIlluminazione)));
    EkRTF1.SetVariable("EPILIM", f1(GetEPiLimite()));
    // The renewable production on site, electric and thermal, as both models print it.
    {
        char epfr[64];
        // Two yearly sums rounded to whole numbers: 1234.6 and 0 print as "1235 / 0". The size
        // limit makes an overlong text end early instead of running past the array.
        std::snprintf(epfr, sizeof epfr, "%.0f / %.0f", Annual(Certificazione->GetQprenele()),
                      Annual(Certificazione->GetQprenter()));
        EkRTF1.SetVariable("EPFR", Variant(std::string(epfr)));
    }
    // These are needs per area or per volume, as PerArea chose in the constructor, and not primary
    // energy as in EPE and EPI.
    EkRTF1.SetVariable("EPEINV", f1(EPCoolingNeed));
    EkRTF1.SetVariable("EPIINV", f1(EPHeatingNeed));
    {
        const double qc = Certificazione->GetQCnd() ? Certificazione->GetQCnd()->Sum() : 0;
        // Divides by the useful area in every case, so it differs from EPCoolingNeed when the
        // indices are given per volume.
        EkRTF1.SetVariable("QualitaInvolucro", Variant(qc / Certificazione->GetSuperficieUtile()));
    }
    {
        // The balance is worked out on the spot for the whole year, and the member pointer picks
        // exported energy from it.
        const double exported =
            engine::BilancioElettrico(*Certificazione, *engine).Anno(&engine::TBilancioElettrico::Esportata);
        EkRTF1.SetVariable("EnergiaEsportata", Variant(exported));
        // The threshold keeps a tiny remainder of the calculation from naming a carrier for energy
        // that is not there.
        if (exported > 1e-8) EkRTF1.SetVariable("EnergiaEsportataVettore", Variant(std::string("Energia elettrica")));
    }

    // Building.
    auto f2 = [](double v) { return Variant(reports::FormatFloatPattern("0.00", v)); };
    EkRTF1.SetVariable("NOTE", Variant(field("NoteCertificato")));
    // One typology, the one the certifier chose: the 2015 dialog keeps its
    // choice in the certificate, the dialog before 2015 in the general data;
    // the other place stands in where the first holds nothing.
    {
        const auto scelta = [&](const std::string &Certificato, const char *Generale) {
            // Kept in a named local because primo may refer to it. A text of blanks counts as
            // nothing: for 2015 a blank certificate text gives way to g, and for the earlier model
            // a blank g gives way to the certificate.
            const std::string g = generale(Generale);
            const std::string &primo = model2015 ? Certificato : g;
            return Variant(Trim(primo).empty() ? (model2015 ? g : Certificato) : primo);
        };
        EkRTF1.SetVariable("TIPOL_EDIL", scelta(DescrizioneTipologiaEdilizia(cert.FieldByName("ERTipologiaEdilizia").Value()),
                                               "TipologiaEdilizia"));
        // A text already set on this object comes before the code stored in the certificate. The
        // argument of value_or is worked out in any case, so the column is read even when that
        // text is there.
        EkRTF1.SetVariable("TIPOL_COSTR",
                           scelta(CaratteristicheCostruttive.value_or(DescrizioneCaratteristicheCostruttive(
                                      cert.FieldByName("ERCaratteristicheCostruttive").Value())),
                                  "TipologiaCostruttiva"));
    }
    EkRTF1.SetVariable("ANNOC", Variant(generale("AnnoCostruzione")));
    EkRTF1.SetVariable("VOL", f2(Certificazione->GetVolumeLordo()));
    EkRTF1.SetVariable("SUPUTIL", f2(Certificazione->GetSuperficieUtile()));
    EkRTF1.SetVariable("VOL_E", f2(Certificazione->GetVolumeLordoRaffrescato()));
    EkRTF1.SetVariable("SUPUTIL_E", f2(Certificazione->GetSuperficieUtileRaffrescata()));
    EkRTF1.SetVariable("SUP_DISP", f2(Certificazione->GetSuperficieDisperdente()));
    {
        // Not typed (or none): the certified units, as the Legge 10 report counts them.
        const Variant n = cert.FieldByName("NumeroAppartamenti").Value();
        // A typed number of 0 or less counts as not typed: 0 with three certified units prints 3.
        const int typed = n.IsNullOrEmpty() ? 0 : n.AsInteger();
        const int unita = typed > 0 ? typed : Certificazione->GetSubalterni()->GetCount();
        EkRTF1.SetVariable("NUM_APP", Variant(std::to_string(unita)));
    }
    EkRTF1.SetVariable("ZC", Variant(generale("Zona")));
    EkRTF1.SetVariable("GG", Variant(generale("GradiGiorno")));
    // A building without volume has no ratio: "---", not a division by zero.
    const double volume = Certificazione->GetVolumeLordo();
    EkRTF1.SetVariable("RAPPSV", Variant(volume > 0 ? reports::FormatFloatPattern(
                                                          "0.000", Certificazione->GetSuperficieDisperdente() / volume)
                                                    : std::string("---")));

    // Designers, builder and works director.
    struct Soggetto {
        // Var ends the names of the template variables and Campo those of the columns: COSTR and
        // Costruttore fill IND_COSTR from IndirizzoCostruttore. The names are joined while
        // running, so a search for the full column name will not find this use.
        const char *Var, *Campo;
    } soggetti[] = {{"PROG_ARCH", "ProgettistaArchitettonico"},
                    {"PROG_IMP", "ProgettistaImpianti"},
                    {"COSTR", "Costruttore"},
                    {"DIR_LAVORI", "DirettoreLavori"}};
    for (const Soggetto &s : soggetti) {
        const std::string v = s.Var, c = s.Campo;
        EkRTF1.SetVariable(v, Variant(field(c.c_str())));
        EkRTF1.SetVariable("IND_" + v, Variant(field(("Indirizzo" + c).c_str())));
        EkRTF1.SetVariable("TEL_" + v,
                           Variant(PhoneAndMail(field(("Telefono" + c).c_str()), field(("Email" + c).c_str()))));
    }

    // Certifier (general data).
    auto tipo = [&](const char *name, const std::string &suffix) {
        // Ticks one of four marks: 1 is EOP, 2 is TA, 3 is EM and 4 is OS. No value, or any other
        // number, clears all four. The suffix "2" writes the marks of the second certifier.
        const Variant t = DatiGen.Active() && DatiGen.FindField(name) ? DatiGen.FieldByName(name).Value() : Variant();
        const int n = t.IsNullOrEmpty() ? 0 : t.AsInteger();
        const char *marks[] = {"EOP", "TA", "EM", "OS"};
        for (int i = 0; i < 4; ++i)
            EkRTF1.SetVariable(marks[i] + suffix, Variant(std::string(n == i + 1 ? "X" : "")));
    };
    tipo("TipoSoggettoCertificatore", "");
    EkRTF1.SetVariable("NOME_CERT",
                       Variant(generale("NomeSoggettoCertificatore") + " " + generale("CognomeSoggettoCertificatore")));
    EkRTF1.SetVariable("IND_CERT", Variant(framework::FormatAddress(generale("ComuneSoggettoCertificatore"),
                                                                    generale("IndirizzoSoggettoCertificatore"),
                                                                    generale("CivicoSoggettoCertificatore"), "")));
    if (model2015) {
        // The 2015 model keeps telephone and mail in two variables. The earlier one puts both into
        // TEL_CERT and leaves MAIL_CERT blank.
        EkRTF1.SetVariable("TEL_CERT", Variant(Trim(generale("TelefonoSoggettoCertificatore"))));
        EkRTF1.SetVariable("MAIL_CERT", Variant(Trim(generale("EmailSoggettoCertificatore"))));
        // A case the certifier has not chosen prints no declaration.
        const Variant d = cert.FieldByName("APEDichiarazioneIndipendenza").Value();
        EkRTF1.SetVariable("DICH_INDIP_CERT", Variant(d.IsNullOrEmpty() ? std::string()
                                                                        : FormatDichiarazioneIndipendenza(
                                                                              documento_, d.AsInteger())));
    } else {
        EkRTF1.SetVariable("TEL_CERT", Variant(PhoneAndMail(generale("TelefonoSoggettoCertificatore"),
                                                            generale("EmailSoggettoCertificatore"))));
        // The earlier model starts from a declaration text in the general data and passes the
        // certificate's chosen case along with it; the 2015 branch uses the case alone.
        EkRTF1.SetVariable("DICH_INDIP_CERT", Variant(DichiarazioneCertificatoreStampata(
                                                  documento_, generale("DichiarazioneSoggettoCertificatore"),
                                                  cert.FieldByName("APEDichiarazioneIndipendenza").Value())));
    }
    EkRTF1.SetVariable("TIT_CERT", Variant(generale("TitoloSoggettoCertificatore")));
    EkRTF1.SetVariable("ORD_CERT", Variant(generale("OrdineSoggettoCertificatore")));
    // The "or" is worked out before the choice, so the role is printed only when neither condition
    // holds.
    EkRTF1.SetVariable("INFO_CERT", Variant(generale(IsPerformanceCertificate() || model2015
                                                         ? "InformazioniSoggettoCertificatore"
                                                         : "RuoloSoggettoCertificatore")));
    // A second certifier only when the general data name two.
    {
        const std::string n = generale("NumSoggettiCertificatori");
        // Text that does not begin with a number is read as 0, so it leaves the second certifier
        // off just as a blank or a 1 does. The variables ending in 2 then keep their defaults.
        const bool second = !n.empty() && std::atoi(n.c_str()) >= 2;
        EkRTF1.SetVariable("printSoggettoCertificatore2", Variant(second));
        if (second) {
            tipo("TipoSoggettoCertificatore2", "2");
            EkRTF1.SetVariable("NOME_CERT2", Variant(generale("NomeSoggettoCertificatore2") + " " +
                                                     generale("CognomeSoggettoCertificatore2")));
            // The second certifier's municipality is looked up as a code, while the first one's is
            // used as plain text. An unknown code leaves the address ending after the street
            // number.
            EkRTF1.SetVariable("IND_CERT2", Variant(generale("IndirizzoSoggettoCertificatore2") + ", " +
                                                    generale("CivicoSoggettoCertificatore2") + " " +
                                                    MunicipalityText(generale("ComuneSoggettoCertificatore2"))));
            // The outer Trim works on the joined text, where a missing telephone or mail leaves
            // the line break at one end.
            EkRTF1.SetVariable("TEL_CERT2", Variant(Trim(Trim(generale("TelefonoSoggettoCertificatore2")) + "\r\n" +
                                                         generale("EmailSoggettoCertificatore2"))));
            EkRTF1.SetVariable("TIT_CERT2", Variant(generale("TitoloSoggettoCertificatore2")));
            EkRTF1.SetVariable("ORD_CERT2", Variant(generale("OrdineSoggettoCertificatore2")));
            EkRTF1.SetVariable("DICH_INDIP_CERT2", Variant(generale("DichiarazioneSoggettoCertificatore2")));
            EkRTF1.SetVariable("INFO_CERT2", Variant(generale("InformazioniSoggettoCertificatore2")));
        }
    }

    // Survey and issue.
    auto flag = [&](const char *name) {
        // An empty value counts as not ticked and is not converted.
        const Variant v = cert.FieldByName(name).Value();
        return !v.IsNullOrEmpty() && v.AsBoolean();
    };
    // The three survey flags are marks, never the raw Booleans.
    for (const auto &[var, name] : {std::pair{"SOPR1", "Sopralluogo1"}, std::pair{"SOPR2", "Sopralluogo2"},
                                    std::pair{"SOPR3", "Sopralluogo3"}})
        EkRTF1.SetVariable(var, Variant(std::string(cert.FindField(name) && flag(name) ? "X" : "")));
    EkRTF1.SetVariable("bSopralluogo", Variant(YesNo(flag("Sopralluogo"))));
    {
        // One of the two boxes is always ticked, as the complete XML declares the procedure.
        const int n = DatiIngressoAPE(cert.FieldByName("DatiIngresso").Value(), engine->GetTipoIntervento());
        // The stored choice and the engine's kind of intervention together decide n. The box that
        // is not ticked gets a single space, not an empty text.
        EkRTF1.SetVariable("PENER", Variant(std::string(n == kDatiIngressoProgetto ? "X" : " ")));
        EkRTF1.SetVariable("RILEDIF", Variant(std::string(n == kDatiIngressoRilievo ? "X" : " ")));
    }
    EkRTF1.SetVariable("PROV_RESP", Variant(field("Provenienza")));
    {
        const Variant d = cert.FieldByName("DataRilascio").Value();
        // Zero stands for no date, whether the field is empty or holds a zero. A line of 21
        // underscores is then printed in its place.
        const double dt = d.IsNullOrEmpty() ? 0 : d.AsDateTime();
        EkRTF1.SetVariable("DataRilascio",
                           Variant(dt != 0 ? DateTimeToStr(std::floor(dt)) : std::string(21, '_')));
    }
    // Both areas are Variants held by this object, and one without a value prints as 0.
    EkRTF1.SetVariable("SupTelaio", Variant(SupTelaio.IsNullOrEmpty() ? 0.0 : SupTelaio.AsFloat()));
    EkRTF1.SetVariable("SupVetro", Variant(SupVetro.IsNullOrEmpty() ? 0.0 : SupVetro.AsFloat()));
    if (cert.FindField("AreaOmbreggiatura")) EkRTF1.SetVariable("SupOmbreggiatura", Variant(number("AreaOmbreggiatura")));
    // The representative window as the certificate dialog shows it.
    for (const auto &[var, name] : {std::pair{"TipologiaCopertura", "TipologiaCopertura"},
                                    std::pair{"TipologiaStruttura", "ERTipologiaEdiliziaAltro"},
                                    std::pair{"TipologiaTelaio", "TipologiaTelaio"},
                                    std::pair{"TipologiaVetro", "TipologiaVetro"},
                                    std::pair{"TipologiaOmbreggiatura", "TipologiaOmbreggiatura"}})
        if (db::TField *f = cert.FindField(name)) EkRTF1.SetVariable(var, Variant(f->DisplayText()));

    // The two calls exclude each other: FillPlantBands returns at once for the earlier model.
    if (!IsModel2015()) FillEarlierPlants();
    FillPlantBands();

    // Energy carriers.
    std::string description;
    // Has to come before the loop, which only reads what this call has put into FontiEnergetiche.
    CollectEnergySources(description);
    for (int i = 0; i < kFontiEnergeticheCount; ++i) {
        const auto kind = TTipoFonteEnergetica(i);
        const TFonteEnergetica &f = FontiEnergetiche[kind];
        // A carrier that is not used keeps a blank tick, quantity and unit, where going on would
        // tick it.
        if (!f.Used) continue;
        const std::string name = FonteTemplateName(kind);
        EkRTF1.SetVariable("c" + name, Variant(std::string("X")));
        EkRTF1.SetVariable("s" + name, Variant(reports::FormatFloatVariant(Variant(f.Quantity), 0)));
        EkRTF1.SetVariable("s" + name + "UM", Variant(f.UnitOfMeasure));
    }
    if (FontiEnergetiche[TTipoFonteEnergetica::feAltro].Used) EkRTF1.SetVariable("sAltroDescr", Variant(description));
}

// The band is closed and opened again before the rows are added, so it does not matter whether it
// was open before the call. With no rows it is left open and empty.
void TStampaAttestatoPrestazione::FillBand(framework::TMemData &Band, const std::vector<TPlantRecord> &Rows)
{
    Band.Close();
    Band.Open();
    for (const TPlantRecord &r : Rows)
        Band.AppendRecord({Variant(r.Descrizione), r.Anno, Variant(r.CodiceCatasto), Variant(r.Vettore), r.Potenza});
}

// Needs both the 2015 model and its XML; otherwise the bands are left untouched.
void TStampaAttestatoPrestazione::FillPlantBands()
{
    if (!IsModel2015() || !XMLAPE2015) return;
    const IXMLNodePtr node = XMLAPE2015->EnsureRoot()->FindChild("datiImpianti");
    // The element names tie each band to its service in the XML. The same names for heating,
    // cooling and hot water are used for the efficiencies in FillVariables, so both must follow
    // the standard together.
    FillBand(ImpiantiH, FillPlantBand(node, "climatizzazioneInvernale"));
    FillBand(ImpiantiC, FillPlantBand(node, "climatizzazioneEstiva"));
    FillBand(ImpiantiW, FillPlantBand(node, "produzioneACS"));
    FillBand(ImpiantiFR, FillPlantBand(node, "produzioneFontiRinnovabili"));
    FillBand(ImpiantiV, FillPlantBand(node, "ventilazioneMeccanica"));
    FillBand(ImpiantiL, FillPlantBand(node, "illuminazione"));
}

// The models pass their pictures in two ways. The earlier one leaves two images in members, which
// DrawCruscotto and DrawClassificazione hand to the template; the 2015 one writes PNG data into a
// single row of the Images band.
void TStampaAttestatoPrestazione::FillImages()
{
    const engine::IUNIEnginePtr engine = Engine();
    if (!IsModel2015()) {
        TPrintImage image;
        // Render is given this object, whose indices and class were set when it was built. The
        // number tells it which picture to draw: 1 for the gauges, 2 for the scale.
        GaugesPicture = image.Render(this, 1);
        ScalePicture = image.Render(this, 2);
        return;
    }
    // Reopened before its one row is added. Fields not set below stay empty in that row.
    Images.Close();
    Images.Open();
    Images.Append();
    // The logo needs the setting, an archive, a region and a logo stored for it. If any of these
    // is missing the picture is left out and the print goes on.
    if (framework::GetAppConf().GetShowLogoAPE())
        if (db::TADOConnection *archive = TechnicalArchive()) {
            const Variant regione = DatiGen.Active() && DatiGen.FindField("Regione") ? DatiGen.FieldByName("Regione").Value()
                                                                                     : Variant::Null();
            if (!regione.IsNullOrEmpty()) {
                const Variant logo = db::LookupValue(*archive, "SELECT Logo FROM Regioni WHERE ID = ?", regione);
                if (!logo.IsNullOrEmpty() && !logo.IsArray()) Images.FieldByName("Regione").SetValue(logo);
            }
        }
    const QByteArray winter =
        QualityPicture(WinterEnvelopeQuality(engine->GetEPHndRiferimentoAPE(Certificazione), Certificazione->GetEPHnd()));
    const QByteArray summer = QualityPicture(SummerEnvelopeQuality(Certificazione->GetYIE(), Certificazione->GetfAsolest()));
    // A quality without a picture leaves its field empty; the same holds for summer.
    if (!winter.isEmpty()) Images.FieldByName("EPHinvol").SetValue(Variant(ToBytes(winter)));
    if (!summer.isEmpty()) Images.FieldByName("EPCinvol").SetValue(Variant(ToBytes(summer)));
    // The same scale, with mask 0, as the one behind ClasseEdificio, so the drawn class and the
    // printed one share their source.
    const engine::IUNIClassificazioniPtr scale = engine->GetClassificazione(Certificazione, 0);
    TPrintImage image;
    image.DrawClassScale2015(scale, Certificazione->GetIsNZEB(), engine->GetEPglnren(Certificazione));
    Images.FieldByName("Classificazione").SetValue(Variant(ToBytes(Png(image.GetMetafile()))));
    // Without a reference engine, or without this certificate's id in it, the reference stays 0
    // and is passed on as such.
    double reference = 0;
    if (const engine::IUNIEnginePtr ref = documento_.GetEngineRef())
        if (const engine::IUNICertificazionePtr c = ref->GetCertificazioni()->FindByID(FCertificationID))
            reference = ref->GetEPglnren(c);
    // The first picture has been encoded by now, so the same object can be used to draw the second
    // on the same scale.
    image.DrawReferenceClass(scale, reference);
    Images.FieldByName("ClasseNuovi").SetValue(Variant(ToBytes(Png(image.GetMetafile()))));
    // The photograph is copied as stored, without passing through Png, and only when the table has
    // the column.
    if (db::TField *foto = documento_.Certificazioni.FindField("Foto")) Images.FieldByName("Foto").SetValue(foto->Value());
    // The appended row is still being edited until it is posted, so this has to come after the
    // last field.
    Images.Post();
}

// FillVariables comes first because it starts by putting back the defaults, which would wipe what
// another step had set. Line breaks are normalized once the texts are in place, and the template
// runs last because it reads all that the other steps have prepared.
void TStampaAttestatoPrestazione::CreateReport()
{
    FillVariables();
    FillImages();
    FillExtraData();
    NormalizeLineBreaks();
    // The 2015 model's pictures have the sizes of the form, whatever the
    // template registered.
    if (IsModel2015())
        EkRTF1.OnImageFormat = [](int FormatIndex, reports::tmpl::TImageFormatInfo &Info) {
            ImageFormat2015(FormatIndex, Info);
        };
    RunTemplate(Bands());
}

reports::TFuelNames CreateSortedStringList() { return reports::TFuelNames(); }

// Keeps the order of the list, trims each name and skips the blank ones. The separator is a comma
// without a space: "Metano", "" and "GPL" give "Metano,GPL". An empty list gives empty text.
std::string JoinNonEmptyLines(const reports::TFuelNames &List)
{
    std::string r;
    for (const std::string &name : List.Names()) {
        const std::string t = Trim(name);
        if (t.empty()) continue;
        // The comma goes in front of a name once another has been kept, so skipped blanks leave no
        // doubled or trailing comma.
        if (!r.empty()) r += ",";
        r += t;
    }
    return r;
}

// Service is used directly as an index into both arrays without a check, so it must be 0, 1 or 2.
// Only that place is touched, which lets the caller gather the three services one after the other.
void CollectServiceFuels(document::TDocument &Document, const engine::IUNICertificazionePtr &Certificazione,
                         int Service, std::array<reports::TFuelNames, 3> &Lists, std::array<double, 3> &Powers)
{
    // Cleared first, so a figure left in the caller's array does not enter the total. The list is
    // not cleared, and FillEarlierPlants passes new ones.
    Powers[size_t(Service)] = 0;
    reports::CollectServiceGeneratorTotals(Document, Certificazione, Service, Powers[size_t(Service)],
                                           Lists[size_t(Service)], true);
}

// Passes its parts to the same formatter, in the same order, as Ubicazione in FillVariables, so
// owners and building have their addresses written alike.
std::string OwnerAddress(const std::string &Comune, const std::string &Indirizzo, const std::string &Civico,
                         const std::string &CAP)
{
    return framework::FormatAddress(Comune, Indirizzo, Civico, CAP);
}

} // namespace kelvo::certificates
