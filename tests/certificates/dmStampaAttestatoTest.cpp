// The certificate print module on the small test building: the certification
// it prints, its classes, variables, plant bands and pictures.
#include "editor/EdificioProva.h"

#include "certificates/dmStampaAttestatoPrestazione.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsTestSupport.h"
#include "reports/template/TemplateEngine.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <functional>
#include <set>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;

// Checks the certificate prints at three depths: the variables, bands and pictures a print module
// fills, the agreement between those names and the RTF templates, and the text and images of the
// finished PDF. A test sets the general data, calculates, creates a print module on the
// certification and then fills or generates it. Data that affect the calculation must be set
// before it, since the module reads its results. The PDF checks lean on external command-line
// tools and are skipped where these are not installed.
class StampaAttestato : public EdificioProva {
public:
    // The fixture owns the configuration, while the framework gets only a raw pointer to it.
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        // Copies the real templates into the test's application folder, so the reports are
        // produced from the same files the program ships in its data folder.
        for (const char *t : {"APE_2015.rtf", "AQE_2015.rtf", "TargaEnergetica_2015.rtf", "APE.rtf", "AQE.rtf"})
            std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR "/data/Template/") + t,
                                       app + "/Template/" + t);
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object is destroyed, so nothing can reach a
        // dead configuration in between.
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    template <class T = TStampaAttestatoPrestazione>
    std::unique_ptr<T> Stampa()
    {
        // The module is created for the certification the cursor stands on, so the row is located
        // first, even right after a calculation.
        doc->Certificazioni.Locate("ID", certificazione);
        return framework::TPrintBase::Create<T>(*doc);
    }
    // Null and empty both come back as an empty string. A check against "" therefore cannot tell
    // them apart; tests that need the type read the variable directly.
    std::string Var(TStampaAttestatoPrestazione &r, const char *nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    void Certificato(const editor::testing::Campi &campi) { Modifica(doc->Certificazioni, certificazione, campi); }
};

TEST_F(StampaAttestato, WithoutCalculationThePrintStops)
{
    try {
        Stampa();
        // Reached only when creating the print raised nothing; an exception of another type is not
        // caught here and fails the test by itself.
        FAIL() << "no error";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
}

TEST_F(StampaAttestato, TemplatesByModel)
{
    Calcola();
    EXPECT_EQ(Stampa()->GetTemplateName(), "APE_2015.rtf");
    EXPECT_EQ(Stampa<TStampaAttestatoQualificazione>()->GetTemplateName(), "AQE_2015.rtf");
    EXPECT_FALSE(Stampa<TStampaAttestatoQualificazione>()->IsPerformanceCertificate());
    // The plate has a single template for both models; the test of the earlier model expects this
    // same name.
    EXPECT_EQ(Stampa<TStampaTargaEnergetica>()->GetTemplateName(), "TargaEnergetica_2015.rtf");
    EXPECT_TRUE(Stampa()->IsModel2015());
}

// Walks through the variables with the standard XML absent, so those that depend on it must take
// their fallback.
TEST_F(StampaAttestato, VariablesOf2015)
{
    Calcola();
    // Written after the calculation, as these fields are only printed. X is the longitude and Y
    // the latitude: 43.6171 and 13.5123 print as "43,617 N; 13,512 E", three decimals with a
    // comma. The designer's phone is left empty so that the e-mail takes its place, and the
    // quantity 40 must print as "40,0".
    Certificato({{"CoordinateGISX", 13.5123},
                 {"CoordinateGISY", 43.6171},
                 {"ProgettistaArchitettonico", "Anna Rossi"},
                 {"TelefonoProgettistaArchitettonico", ""},
                 {"EmailProgettistaArchitettonico", "anna@studio.it"},
                 {"Interventi", "<Root><Interventi><I><Nome>Coibentazione della copertura</Nome><Ris>1</Ris>"
                                "<Q>40</Q></I></Interventi></Root>"}});
    auto r = Stampa();
    r->FillVariables();
    // The certificate's own variables beside the footer ones of every report.
    size_t own = 0;
    // The footer variables are left out of the count. Adding or removing a certificate variable
    // means changing the number below, and the template test then asks for its place in a
    // template.
    for (const auto &v : r->EkRTF1.Variables())
        if (v.Name != "PersonalFooter" && v.Name != "FooterCopyright") ++own;
    EXPECT_EQ(own, 314u);
    EXPECT_EQ(Var(*r, "Software"), "Tessaril Kelvo v3");
    EXPECT_EQ(Var(*r, "Coordinate"), "43,617 N; 13,512 E");
    EXPECT_EQ(Var(*r, "PROG_ARCH"), "Anna Rossi");
    EXPECT_EQ(Var(*r, "TEL_PROG_ARCH"), "anna@studio.it");
    EXPECT_EQ(Var(*r, "interventi1_cod"), "Ren1");
    EXPECT_EQ(Var(*r, "Interventi1_prestazione"), "40,0");
    EXPECT_EQ(Var(*r, "sAltroDescr"), "specificare");
    // The class printed is the one the scale's picture shows.
    const engine::IUNIEnginePtr e = doc->GetEngine();
    const double ep = e->GetEPglnren(r->Certificazione);
    // The expected class is worked out from the engine's own index and scale, so it follows the
    // calculation instead of being a fixed letter.
    EXPECT_EQ(Var(*r, "ClasseEdificio"), ClasseEdificio2015(e->GetClassificazione(r->Certificazione, 0), ep));
    // Without this, the comparison above would also pass with both sides empty.
    EXPECT_NE(Var(*r, "ClasseEdificio"), "");
    const double printed = r->EkRTF1.GetVariable("EPglnren").AsFloat();
    // NaN never equals itself, so a plain comparison would fail when the calculation gives no
    // number; both being NaN counts as agreement.
    EXPECT_TRUE(printed == ep || (std::isnan(printed) && std::isnan(ep))) << printed << " " << ep;
    EXPECT_EQ(Var(*r, "cServizioH"), "X");
    // The boiler heats only; lighting without the standard XML is not a service.
    EXPECT_EQ(Var(*r, "cServizioL"), "");
    EXPECT_EQ(Var(*r, "EPLnren"), "");
    EXPECT_EQ(Var(*r, "ClassRisc"), "X");
    EXPECT_EQ(Var(*r, "ClassACS"), "X");
    EXPECT_EQ(Var(*r, "VOL"), reports::FormatFloatPattern("0.00", r->Certificazione->GetVolumeLordo()));
    // The ratio of heat-losing surface to gross volume, with three decimals where the volume
    // itself has two.
    EXPECT_EQ(Var(*r, "RAPPSV"), reports::FormatFloatPattern("0.000", r->Certificazione->GetSuperficieDisperdente() /
                                                                           r->Certificazione->GetVolumeLordo()));
    EXPECT_EQ(Var(*r, "labelResidenziale"), r->Residential ? "Edifici residenziali" : "Edifici non residenziali");
    // The boiler exports no electricity.
    EXPECT_EQ(r->EkRTF1.GetVariable("EnergiaEsportata").AsFloat(), 0);
    EXPECT_EQ(Var(*r, "EnergiaEsportataVettore"), "");
    EXPECT_EQ(Var(*r, "EPIINV"), reports::FormatFloatPattern("0.0", r->EPHeatingNeed));
    EXPECT_GT(r->EPHeatingNeed, 0);
    // One certifier: every variable of the second at its default.
    EXPECT_EQ(r->EkRTF1.GetVariable("printSoggettoCertificatore2").AsBoolean(), false);
    for (const char *n : {"EOP2", "NOME_CERT2", "TEL_CERT2", "INFO_CERT2"}) EXPECT_EQ(Var(*r, n), "") << n;
    // No release date was set, so a rule of 21 underscores is printed in its place.
    EXPECT_EQ(Var(*r, "DataRilascio"), std::string(21, '_'));
    EXPECT_EQ(Var(*r, "bSopralluogo"), "No");
    // No reason chosen on the 2015 model.
    EXPECT_EQ(Var(*r, "CaptionAltro"), "___________");
}

// Gives the two certifiers different types, so that each box is seen both ticked and empty: type 2
// ticks TA for the first, type 1 ticks EOP2 for the second. The second one's empty phone gives way
// to the e-mail.
TEST_F(StampaAttestato, TwoCertifiers)
{
    Generali({{"TipoSoggettoCertificatore", 2},
              {"NomeSoggettoCertificatore", "Anna"},
              {"CognomeSoggettoCertificatore", "Rossi"},
              {"NumSoggettiCertificatori", 2},
              {"TipoSoggettoCertificatore2", 1},
              {"NomeSoggettoCertificatore2", "Luca"},
              {"CognomeSoggettoCertificatore2", "Bianchi"},
              {"TelefonoSoggettoCertificatore2", ""},
              {"EmailSoggettoCertificatore2", "luca@ente.it"}});
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    EXPECT_EQ(Var(*r, "TA"), "X");
    EXPECT_EQ(Var(*r, "EOP"), "");
    EXPECT_EQ(Var(*r, "NOME_CERT"), "Anna Rossi");
    // Only the name is looked for, so the wording of the declaration can change freely.
    EXPECT_NE(Var(*r, "DICH_INDIP_CERT").find("Anna"), std::string::npos);
    EXPECT_TRUE(r->EkRTF1.GetVariable("printSoggettoCertificatore2").AsBoolean());
    EXPECT_EQ(Var(*r, "EOP2"), "X");
    EXPECT_EQ(Var(*r, "NOME_CERT2"), "Luca Bianchi");
    EXPECT_EQ(Var(*r, "TEL_CERT2"), "luca@ente.it");
}

// Runs the same module without and then with the standard XML, so the difference in the bands
// comes from the XML alone.
TEST_F(StampaAttestato, PlantBandsFromTheStandardXml)
{
    Calcola();
    auto r = Stampa();
    TXMLDocument xml;
    xml.LoadFromBytes("<ape2015><datiGenerali><serviziEnergeticiPresenti><illuminazione>true</illuminazione>"
                      "</serviziEnergeticiPresenti></datiGenerali><datiImpianti><climatizzazioneInvernale>"
                      "<impianto><tipoImpianto>Caldaia</tipoImpianto></impianto>"
                      "<impianto><tipoImpianto>Stufa</tipoImpianto></impianto>"
                      "<impiantoSimulato>Simulato</impiantoSimulato></climatizzazioneInvernale>"
                      "<climatizzazioneEstiva><impiantoSimulato>Split</impiantoSimulato></climatizzazioneEstiva>"
                      "</datiImpianti></ape2015>",
                      "");
    r->FillVariables();
    EXPECT_EQ(r->PlantBand(0)->RecordCount(), 0);
    // The module takes a plain pointer, so the XML document stays owned by the test and must
    // outlive the next fill.
    r->XMLAPE2015 = &xml;
    r->FillVariables();
    // The lighting flag in the XML turns the service on and gives it an index; without the XML
    // both were empty.
    EXPECT_EQ(Var(*r, "cServizioL"), "X");
    EXPECT_NE(Var(*r, "EPLnren"), "");
    // Two real plants and one simulated make three rows, the simulated one last. The count also
    // shows that filling a second time leaves no extra rows.
    ASSERT_EQ(r->PlantBand(0)->RecordCount(), 3);
    r->PlantBand(0)->First();
    EXPECT_EQ(r->PlantBand(0)->FieldByName("Descrizione").AsString(), "Caldaia");
    r->PlantBand(0)->Last();
    EXPECT_EQ(r->PlantBand(0)->FieldByName("Descrizione").AsString(), "Simulato");
    EXPECT_EQ(r->PlantBand(1)->RecordCount(), 1);
    // An index with no band gives a null pointer, so a caller has to check before using it.
    EXPECT_EQ(r->PlantBand(7), nullptr);
}

TEST_F(StampaAttestato, PicturesOf2015)
{
    Calcola();
    auto r = Stampa();
    r->FillImages();
    // The 2015 pictures travel as fields of a one-row dataset, whereas the earlier model keeps
    // them as images in the module.
    ASSERT_EQ(r->Images.RecordCount(), 1);
    const Variant scala = r->Images.FieldByName("Classificazione").Value();
    ASSERT_FALSE(scala.IsNullOrEmpty());
    const Bytes b = scala.AsBytes();
    QImage img;
    // Decoding the bytes proves that the field holds a complete picture; its size is looked for
    // again in the finished PDF.
    ASSERT_TRUE(img.loadFromData(b.data(), int(b.size())));
    EXPECT_EQ(img.size(), QSize(2150, 1937));
    EXPECT_FALSE(r->Images.FieldByName("ClasseNuovi").Value().IsNullOrEmpty());
    EXPECT_TRUE(r->GaugesPicture.isNull());
}

TEST_F(StampaAttestato, EarlierModel)
{
    // The 2014 date selects the earlier model and must be in place before the calculation.
    Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
    Calcola();
    auto r = Stampa();
    EXPECT_FALSE(r->IsModel2015());
    EXPECT_EQ(r->GetTemplateName(), "APE.rtf");
    EXPECT_EQ(Stampa<TStampaAttestatoQualificazione>()->GetTemplateName(), "AQE.rtf");
    EXPECT_EQ(Stampa<TStampaTargaEnergetica>()->GetTemplateName(), "TargaEnergetica_2015.rtf");
    // The scale is dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(r->Classificazioni);
    // At first the class rests on heating plus domestic hot water. Choosing service 1 moves it to
    // heating alone, and 3 is refused with a warning.
    EXPECT_EQ(r->ClassIndex, GetClassIndex(r->Classificazioni, r->EPHeating + r->EPDHW));
    r->SetClassificationServices(1);
    EXPECT_EQ(r->ClassIndex, GetClassIndex(r->Classificazioni, r->EPHeating));
    EXPECT_THROW(r->SetClassificationServices(3), EWarning);
    r->FillImages();
    EXPECT_EQ(r->GaugesPicture.size(), QSize(4252, 2598));
    EXPECT_EQ(r->ScalePicture.size(), QSize(4724, 2126));
    // No row here: on this model the two pictures above are drawn straight into the module.
    EXPECT_EQ(r->Images.RecordCount(), 0);
    r->FillVariables();
    const engine::IUNIClassificazioni &s = *r->Classificazioni;
    // The printed class follows the index currently selected, which the calls above moved to
    // heating only.
    EXPECT_EQ(Var(*r, "ClasseEdificio"), s.GetItem(r->ClassIndex)->GetClasse());
}

// The filled certificate as a PDF drawn by the program's own page painter.
int ScriviPdf(const std::string &rtfFile, const std::string &pdf)
{
    const rtf::layout::PageLayout layout(rtf::ReadRtf(reports::testing::ReadFile(rtfFile)));
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 1440 units per inch one painter unit is a twip, a twentieth of a point, the unit in which
    // RTF gives its measures.
    writer.setResolution(1440);
    QPainter painter(&writer);
    for (int i = 0; i < layout.PageCount(); ++i) {
        // The writer opens with a first page already in place; calling newPage for page 0 would
        // leave a blank sheet in front.
        if (i > 0) writer.newPage();
        layout.PaintPage(painter, i);
    }
    return layout.PageCount();
}

// Returns what the command writes to standard output. A pipe that cannot be opened gives an empty
// string and the exit status is not looked at, so a failed command shows up as missing text in the
// caller's checks.
std::string Uscita(const std::string &command)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Asks the shell whether the command can be found, with its output silenced, so that a test can
// skip instead of failing on a machine without the tool.
bool HaProgramma(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Compares in both directions: each name a template uses must exist in the module, and each
// required name of the module must be used by at least one template.
TEST_F(StampaAttestato, TheTemplatesUseWhatTheModuleDeclaresAndAllOfIt)
{
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    const std::vector<db::TDataSet *> bande = r->Bands();
    // Finds a band by name, ignoring case, and returns null when there is none.
    auto banda = [&](const std::string &n) -> db::TDataSet * {
        for (db::TDataSet *b : bande)
            if (SameText(b->Name(), n)) return b;
        return nullptr;
    };
    std::set<std::string> usati;
    for (const char *t : {"APE_2015.rtf", "AQE_2015.rtf", "TargaEnergetica_2015.rtf", "APE.rtf", "AQE.rtf"}) {
        const rtf::Document modello =
            rtf::ReadRtf(reports::testing::ReadFile(std::string(KELVO_SOURCE_DIR "/data/Template/") + t));
        for (const reports::tmpl::TTemplateName &n : reports::tmpl::TemplateNames(modello, t)) {
            // Collected in lower case over the five templates together, so a name used by just one
            // of them is enough for the second half.
            usati.insert(Utf8Lower(n.Name));
            switch (n.Kind) {
            case reports::tmpl::TTemplateName::Band: EXPECT_TRUE(banda(n.Name)) << t << " " << n.Name; break;
            case reports::tmpl::TTemplateName::Function:
                EXPECT_TRUE(r->EkRTF1.HasFunction(n.Name)) << t << " " << n.Name;
                break;
            default: {
                // A dotted name is a field of a band: in "Images.Classificazione" the part before
                // the dot selects the dataset and the rest its field. Without a dot it is a plain
                // variable.
                const size_t punto = n.Name.find('.');
                if (punto == std::string::npos) {
                    EXPECT_TRUE(r->EkRTF1.HasVariable(n.Name)) << t << " " << n.Name;
                } else {
                    db::TDataSet *b = banda(n.Name.substr(0, punto));
                    // The null test comes first, so an unknown band is reported as a failure and
                    // not dereferenced.
                    EXPECT_TRUE(b && b->FindField(n.Name.substr(punto + 1))) << t << " " << n.Name;
                }
            }
            }
        }
    }
    // Every variable, band, picture and function has its place in one of them.
    std::vector<std::string> richiesti{"PersonalFooter", "FooterCopyright", "DrawCruscotto", "DrawClassificazione",
                                       "NumeroImpianti"};
    // The functions were listed by hand above; variables are taken from the module, so a new one
    // is required automatically.
    for (const auto &v : r->EkRTF1.Variables()) richiesti.push_back(v.Name);
    // Among the plant bands only the heating one has its fields required one by one; the others
    // need only be scanned.
    for (db::TDataSet *b : {static_cast<db::TDataSet *>(&r->Images), static_cast<db::TDataSet *>(&r->ImpiantiH)}) {
        for (const auto &f : b->Fields()) richiesti.push_back(b->Name() + "." + f->FieldName());
    }
    // A band is scanned, or (the one-row picture band) read by its fields.
    for (db::TDataSet *b : bande)
        if (b != &r->Images) richiesti.push_back(b->Name());
    for (const std::string &n : richiesti) EXPECT_TRUE(usati.count(Utf8Lower(n))) << "no template uses " << n;
}

TEST_F(StampaAttestato, The2015CertificatePrintsTheSectionsOfTheModel)
{
    Calcola();
    auto r = Stampa();
    ASSERT_NO_THROW(r->CreateReport());
    // Setting KELVO_KEEP_PDF to a path writes the PDF there, which leaves a copy to look at after
    // the run.
    const std::string pdf = std::getenv("KELVO_KEEP_PDF") ? std::string(std::getenv("KELVO_KEEP_PDF")) : dir + "/ape.pdf";
    EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 3);
    // Skipping returns from the test at once; the report and its page count have already been
    // checked by then.
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
    size_t at = 0;
    for (const char *atteso : {"ATTESTATO DI PRESTAZIONE ENERGETICA", "DATI GENERALI",
                               "PRESTAZIONE ENERGETICA GLOBALE E DEL FABBRICATO",
                               "PRESTAZIONE ENERGETICA DEGLI IMPIANTI E STIMA DEI CONSUMI DI ENERGIA", "RACCOMANDAZIONI",
                               "ALTRI DATI ENERGETICI GENERALI", "ALTRI DATI FABBRICATO",
                               "DATI DI DETTAGLIO DEGLI IMPIANTI", "SOGGETTO CERTIFICATORE",
                               "SOPRALLUOGHI E DATI DI INGRESSO", "SOFTWARE UTILIZZATO", "Tessaril Kelvo v3",
                               "LEGENDA E NOTE PER LA COMPILAZIONE"}) {
        // Each search starts where the last title was found, so the sections must appear in this
        // order. A missing title leaves the position alone and does not make the following ones
        // fail as well.
        const size_t p = testo.find(atteso, at);
        EXPECT_NE(p, std::string::npos) << atteso;
        if (p != std::string::npos) at = p;
    }
    if (::testing::Test::HasFailure()) std::cout << testo;
    if (HaProgramma("pdfimages")) {
        // The class scale and the reference class arrow, at their sizes.
        const std::string immagini = Uscita("pdfimages -list '" + pdf + "'");
        // The tool lists width and height in columns, hence the two spaces. Finding 2150 by 1937
        // shows that the scale reached the PDF without being resampled.
        EXPECT_NE(immagini.find("2150  1937"), std::string::npos) << immagini;
    }
}

TEST_F(StampaAttestato, TheOther2015PrintsAndTheEarlierModel)
{
    struct Caso {
        bool Earlier;
        // A factory and not a ready module, because a print can be created only after the
        // calculation made inside the loop.
        std::function<std::unique_ptr<TStampaAttestatoPrestazione>(StampaAttestato &)> Crea;
        std::vector<const char *> Testi;
    };
    // The cases of the earlier model come last on purpose: the date they set stays in the
    // document, so a 2015 case placed after them would run on the wrong model.
    const Caso casi[] = {
        {false, [](StampaAttestato &t) { return t.Stampa<TStampaAttestatoQualificazione>(); },
         {"ATTESTATO DI QUALIFICAZIONE ENERGETICA", "DATI GENERALI", "RACCOMANDAZIONI", "SOGGETTO CERTIFICATORE"}},
        {false, [](StampaAttestato &t) { return t.Stampa<TStampaTargaEnergetica>(); },
         {"TARGA ENERGETICA", "Classe energetica", "EPgl,nren"}},
        {true, [](StampaAttestato &t) { return t.Stampa(); },
         {"ATTESTATO DI CERTIFICAZIONE ENERGETICA", "1. INFORMAZIONI GENERALI",
          "2. CLASSE ENERGETICA GLOBALE", "3. GRAFICO DELLE PRESTAZIONI ENERGETICHE",
          "4. QUALIT", "5. DATI DI DETTAGLIO DEGLI IMPIANTI", "6. RACCOMANDAZIONI", "8. DATI DEL CERTIFICATORE",
          "10. SOFTWARE UTILIZZATO"}},
        {true, [](StampaAttestato &t) { return t.Stampa<TStampaAttestatoQualificazione>(); },
         {"ATTESTATO DI QUALIFICAZIONE ENERGETICA", "1. INFORMAZIONI GENERALI"}},
    };
    for (const Caso &c : casi) {
        if (c.Earlier) Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
        Calcola();
        auto r = c.Crea(*this);
        ASSERT_NO_THROW(r->CreateReport()) << r->GetTemplateName();
        const std::string pdf = dir + "/" + r->GetTemplateName() + ".pdf";
        EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
        // This ends the whole test and not just the round, so without the tool only the first case
        // is exercised.
        if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
        const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
        size_t at = 0;
        for (const char *atteso : c.Testi) {
            const size_t p = testo.find(atteso, at);
            EXPECT_NE(p, std::string::npos) << r->GetTemplateName() << ": " << atteso;
            if (p != std::string::npos) at = p;
        }
        if (c.Earlier && HaProgramma("pdfimages")) {
            // The gauges and the class scale of the earlier model.
            const std::string immagini = Uscita("pdfimages -list '" + pdf + "'");
            // The same sizes the module's gauges and scale pictures have when drawn, so both must
            // be embedded at full resolution, in the certificate and in the qualification alike.
            EXPECT_NE(immagini.find("4252  2598"), std::string::npos) << immagini;
            EXPECT_NE(immagini.find("4724  2126"), std::string::npos) << immagini;
        }
    }
}

} // namespace
} // namespace kelvo::certificates
