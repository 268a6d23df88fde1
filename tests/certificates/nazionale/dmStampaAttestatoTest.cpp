// The certificate print module on the small test building: the certification
// it prints, its classes, variables, plant bands and pictures.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "../DatiCertificatoProva.h"
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/DichiarazioneIndipendenza.h"
#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportFormat.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"
#include "reports/PdfProva.h"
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
using editor::testing::kData2016;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

class StampaAttestato : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        for (const char *t : {"APE_2015.rtf", "AQE_2015.rtf", "TargaEnergetica_2015.rtf", "APE.rtf", "AQE.rtf"})
            std::filesystem::copy_file((std::string(KELVO_SOURCE_DIR) + "/data/Template/") + t,
                                       app + "/Template/" + t);
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    template <class T = TStampaAttestatoPrestazione>
    std::unique_ptr<T> Stampa()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        return framework::TPrintBase::Create<T>(*doc);
    }
    std::string Var(TStampaAttestatoPrestazione &r, const char *nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    void Certificato(const editor::testing::Campi &campi) { Modifica(doc->Certificazioni, certificazione, campi); }
    // The engine's zone of the certified unit and its plant's first generator.
    static engine::TUNIZonaTermica &Zona(TStampaAttestatoPrestazione &r)
    {
        const engine::IUNIZonaTermicaPtr z =
            r.Certificazione->GetSubalterni()->GetItem(0)->GetSubalterno()->GetZoneTermiche()->GetItem(0);
        return *dynamic_cast<engine::TUNIZonaTermica *>(z.get());
    }
    static engine::IUNICentraleTermicaPtr Centrale(TStampaAttestatoPrestazione &r)
    {
        return Zona(r).GetCentraliTermiche()->GetItem(0)->GetCentraleTermica();
    }
    static engine::IUNIGeneratorePtr Generatore(TStampaAttestatoPrestazione &r, int i = 0)
    {
        return Centrale(r)->GetGeneratori()->GetItem(i);
    }
};

TEST_F(StampaAttestato, WithoutCalculationThePrintStops)
{
    try {
        Stampa();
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
    EXPECT_EQ(Stampa<TStampaTargaEnergetica>()->GetTemplateName(), "TargaEnergetica_2015.rtf");
    EXPECT_TRUE(Stampa()->IsModel2015());
}

TEST_F(StampaAttestato, VariablesOf2015)
{
    Calcola();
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
    for (const auto &v : r->EkRTF1.Variables())
        if (v.Name != "PersonalFooter" && v.Name != "FooterCopyright") ++own;
    // With "EPHnd", the heating need index of the building data, and
    // "EPVENT", the fans' index in the line of the indices by service.
    EXPECT_EQ(own, 316u);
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
    EXPECT_EQ(Var(*r, "ClasseEdificio"), ClasseEdificio2015(e->GetClassificazione(r->Certificazione, 0), ep));
    EXPECT_NE(Var(*r, "ClasseEdificio"), "");
    const double printed = r->EkRTF1.GetVariable("EPglnren").AsFloat();
    EXPECT_TRUE(printed == ep || (std::isnan(printed) && std::isnan(ep))) << printed << " " << ep;
    EXPECT_EQ(Var(*r, "cServizioH"), "X");
    // The boiler heats only; lighting without the standard XML is not a service.
    EXPECT_EQ(Var(*r, "cServizioL"), "");
    EXPECT_EQ(Var(*r, "EPLnren"), "");
    EXPECT_EQ(Var(*r, "ClassRisc"), "X");
    EXPECT_EQ(Var(*r, "ClassACS"), "X");
    EXPECT_EQ(Var(*r, "VOL"), reports::FormatFloatPattern("0.00", r->Certificazione->GetVolumeLordo()));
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
    EXPECT_EQ(Var(*r, "DataRilascio"), std::string(21, '_'));
    EXPECT_EQ(Var(*r, "bSopralluogo"), "No");
    // No reason chosen on the 2015 model.
    EXPECT_EQ(Var(*r, "CaptionAltro"), "___________");
}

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
    Certificato({{"APEDichiarazioneIndipendenza", 0}});
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    EXPECT_EQ(Var(*r, "TA"), "X");
    EXPECT_EQ(Var(*r, "EOP"), "");
    EXPECT_EQ(Var(*r, "NOME_CERT"), "Anna Rossi");
    EXPECT_NE(Var(*r, "DICH_INDIP_CERT").find("Anna"), std::string::npos);
    EXPECT_TRUE(r->EkRTF1.GetVariable("printSoggettoCertificatore2").AsBoolean());
    EXPECT_EQ(Var(*r, "EOP2"), "X");
    EXPECT_EQ(Var(*r, "NOME_CERT2"), "Luca Bianchi");
    EXPECT_EQ(Var(*r, "TEL_CERT2"), "luca@ente.it");
}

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
    r->XMLAPE2015 = &xml;
    r->FillVariables();
    EXPECT_EQ(Var(*r, "cServizioL"), "X");
    EXPECT_NE(Var(*r, "EPLnren"), "");
    ASSERT_EQ(r->PlantBand(0)->RecordCount(), 3);
    r->PlantBand(0)->First();
    EXPECT_EQ(r->PlantBand(0)->FieldByName("Descrizione").AsString(), "Caldaia");
    r->PlantBand(0)->Last();
    EXPECT_EQ(r->PlantBand(0)->FieldByName("Descrizione").AsString(), "Simulato");
    EXPECT_EQ(r->PlantBand(1)->RecordCount(), 1);
    EXPECT_EQ(r->PlantBand(7), nullptr);
}

TEST_F(StampaAttestato, PicturesOf2015)
{
    Calcola();
    auto r = Stampa();
    r->FillImages();
    ASSERT_EQ(r->Images.RecordCount(), 1);
    const Variant scala = r->Images.FieldByName("Classificazione").Value();
    ASSERT_FALSE(scala.IsNullOrEmpty());
    const Bytes b = scala.AsBytes();
    QImage img;
    ASSERT_TRUE(img.loadFromData(b.data(), int(b.size())));
    EXPECT_EQ(img.size(), QSize(2150, 1937));
    EXPECT_FALSE(r->Images.FieldByName("ClasseNuovi").Value().IsNullOrEmpty());
    EXPECT_TRUE(r->GaugesPicture.isNull());
}

TEST_F(StampaAttestato, EarlierModel)
{
    Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
    Calcola();
    auto r = Stampa();
    EXPECT_FALSE(r->IsModel2015());
    EXPECT_EQ(r->GetTemplateName(), "APE.rtf");
    EXPECT_EQ(Stampa<TStampaAttestatoQualificazione>()->GetTemplateName(), "AQE.rtf");
    EXPECT_EQ(Stampa<TStampaTargaEnergetica>()->GetTemplateName(), "TargaEnergetica_2015.rtf");
    ASSERT_TRUE(r->Classificazioni);
    EXPECT_EQ(r->ClassIndex, GetClassIndex(r->Classificazioni, r->EPHeating + r->EPDHW));
    r->SetClassificationServices(1);
    EXPECT_EQ(r->ClassIndex, GetClassIndex(r->Classificazioni, r->EPHeating));
    EXPECT_THROW(r->SetClassificationServices(3), EWarning);
    r->FillImages();
    EXPECT_EQ(r->GaugesPicture.size(), QSize(4252, 2598));
    EXPECT_EQ(r->ScalePicture.size(), QSize(4724, 2126));
    EXPECT_EQ(r->Images.RecordCount(), 0);
    r->FillVariables();
    const engine::IUNIClassificazioni &s = *r->Classificazioni;
    EXPECT_EQ(Var(*r, "ClasseEdificio"), s.GetItem(r->ClassIndex)->GetClasse());
}

// The page carries what the certifier chose where they chose it: the 2015
// dialog's typology codes, the earlier dialog's texts; no declaration while
// no case is chosen, and a stored case number prints its text.
TEST_F(StampaAttestato, TypologyAndDeclarationAreTheCertifiersChoice)
{
    Generali({{"NomeSoggettoCertificatore", "Anna"}, {"CognomeSoggettoCertificatore", "Rossi"}});
    const struct {
        double Data;
        Variant Edilizia, Costruttiva, Dichiarazione;
        const char *TestoEdilizia, *TestoCostruttiva, *TestoDichiarazione;
        const char *Edificio, *Costruzione;
        int Caso;  // -1: no declaration printed; -2: the stored text as it is
    } casi[] = {
        {kData2016, 2, 1, Variant::Null(), "", "", "", "Edificio a schiera", "Struttura in c.a.", -1},
        {kData2016, 8, Variant::Null(), 1, "", "Muratura di pietra", "", "Altro", "Muratura di pietra", 1},
        {kData2014, Variant::Null(), Variant::Null(), Variant::Null(), "Villino isolato", "Telaio in c.a.", "1",
         "Villino isolato", "Telaio in c.a.", 1},
        {kData2014, 3, 4, 2, "", "", "", "Edificio isolato (villetta monofamiliare)", "Struttura mista", 2},
        {kData2014, Variant::Null(), Variant::Null(), Variant::Null(), "", "", "Dichiaro di essere indipendente.", "",
         "", -2},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.Edificio) + "|" + c.TestoDichiarazione);
        Generali({{"DataApplicazione", c.Data},
                  {"TipologiaEdilizia", std::string(c.TestoEdilizia)},
                  {"TipologiaCostruttiva", std::string(c.TestoCostruttiva)},
                  {"DichiarazioneSoggettoCertificatore", std::string(c.TestoDichiarazione)}});
        Certificato({{"ERTipologiaEdilizia", c.Edilizia},
                     {"ERCaratteristicheCostruttive", c.Costruttiva},
                     {"APEDichiarazioneIndipendenza", c.Dichiarazione}});
        Calcola();
        auto r = Stampa();
        r->FillVariables();
        EXPECT_EQ(Var(*r, "TIPOL_EDIL"), c.Edificio);
        EXPECT_EQ(Var(*r, "TIPOL_COSTR"), c.Costruzione);
        const std::string dich = Var(*r, "DICH_INDIP_CERT");
        if (c.Caso == -1)
            EXPECT_EQ(dich, "");
        else if (c.Caso == -2)
            EXPECT_EQ(dich, c.TestoDichiarazione);
        else
            EXPECT_EQ(dich, TestoDichiarazioneIndipendenza("Anna", "Rossi", c.Caso));
    }
}

// The register's own construction text, when the dialog gives one, stands
// for the national list's; the unit count not typed is that of the
// certified units; a plant's kind is the text the certifier typed.
TEST_F(StampaAttestato, ConstructionUnitsAndPlantKindAsTheCertifierGaveThem)
{
    Generali({{"DataApplicazione", kData2016}});
    Certificato({{"ERCaratteristicheCostruttive", 1}, {"NumeroAppartamenti", Variant::Null()}});
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    EXPECT_EQ(Var(*r, "TIPOL_COSTR"), "Struttura in c.a.");
    EXPECT_EQ(Var(*r, "NUM_APP"), "1");
    r = Stampa();
    r->CaratteristicheCostruttive = "Struttura in pietra e legno";
    r->FillVariables();
    EXPECT_EQ(Var(*r, "TIPOL_COSTR"), "Struttura in pietra e legno");
    ASSERT_NO_THROW(r->CreateReport());
    const std::string pdf = dir + "/ape.pdf";
    EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
    if (HaProgramma("pdftotext")) {
        const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
        EXPECT_NE(testo.find("Struttura in pietra e legno"), std::string::npos) << testo;
        EXPECT_EQ(testo.find("Struttura in c.a."), std::string::npos);
    }
    Certificato({{"NumeroAppartamenti", 3}});
    r = Stampa();
    r->FillVariables();
    EXPECT_EQ(Var(*r, "NUM_APP"), "3");

    Generali({{"DataApplicazione", kData2014}});
    Certificato({{"TipologiaRiscaldamento", std::string("Caldaia a condensazione")}});
    Calcola();
    r = Stampa();
    r->FillVariables();
    EXPECT_EQ(Var(*r, "TIPO_IMP_RISC"), "Caldaia a condensazione");
}

TEST_F(StampaAttestato, TheTemplatesUseWhatTheModuleDeclaresAndAllOfIt)
{
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    const std::vector<db::TDataSet *> bande = r->Bands();
    auto banda = [&](const std::string &n) -> db::TDataSet * {
        for (db::TDataSet *b : bande)
            if (SameText(b->Name(), n)) return b;
        return nullptr;
    };
    std::set<std::string> usati;
    for (const char *t : {"APE_2015.rtf", "AQE_2015.rtf", "TargaEnergetica_2015.rtf", "APE.rtf", "AQE.rtf"}) {
        const rtf::Document modello =
            rtf::ReadRtf(reports::testing::ReadFile((std::string(KELVO_SOURCE_DIR) + "/data/Template/") + t));
        for (const reports::tmpl::TTemplateName &n : reports::tmpl::TemplateNames(modello, t)) {
            usati.insert(Utf8Lower(n.Name));
            switch (n.Kind) {
            case reports::tmpl::TTemplateName::Band: EXPECT_TRUE(banda(n.Name)) << t << " " << n.Name; break;
            case reports::tmpl::TTemplateName::Function:
                EXPECT_TRUE(r->EkRTF1.HasFunction(n.Name)) << t << " " << n.Name;
                break;
            default: {
                const size_t punto = n.Name.find('.');
                if (punto == std::string::npos) {
                    EXPECT_TRUE(r->EkRTF1.HasVariable(n.Name)) << t << " " << n.Name;
                } else {
                    db::TDataSet *b = banda(n.Name.substr(0, punto));
                    EXPECT_TRUE(b && b->FindField(n.Name.substr(punto + 1))) << t << " " << n.Name;
                }
            }
            }
        }
    }
    // Every variable, band, picture and function has its place in one of them.
    std::vector<std::string> richiesti{"PersonalFooter", "FooterCopyright", "DrawCruscotto", "DrawClassificazione",
                                       "NumeroImpianti", "Proprietari.IndirizzoCompleto"};
    // The validity's kind ("10 anni", "2 anni") stays for the regional prints;
    // the national certificates print the expiry date beside "Valido fino al:".
    // The marks of the classification's services follow the earlier
    // certificates' choice of services: a 2015 class takes every service.
    for (const auto &v : r->EkRTF1.Variables())
        if (!SameText(v.Name, "ValiditaCertificato") && !SameText(v.Name, "ClassRisc") &&
            !SameText(v.Name, "ClassRaff") && !SameText(v.Name, "ClassACS"))
            richiesti.push_back(v.Name);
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
    const std::string pdf = std::getenv("KELVO_KEEP_PDF") ? std::string(std::getenv("KELVO_KEEP_PDF")) : dir + "/ape.pdf";
    EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 3);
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
        const size_t p = testo.find(atteso, at);
        EXPECT_NE(p, std::string::npos) << atteso;
        if (p != std::string::npos) at = p;
    }
    if (::testing::Test::HasFailure()) std::cout << testo;
    if (HaProgramma("pdfimages")) {
        // The class scale and the reference class arrow, at their sizes.
        const std::string immagini = Uscita("pdfimages -list '" + pdf + "'");
        EXPECT_NE(immagini.find("2150  1937"), std::string::npos) << immagini;
    }
}

// The test flat's certificate printed as the certificate dialog prints it
// (with its standard XML and the certifier's data), read page by page: no raw
// Boolean, natural gas in Nm3 even when the archive's record calls it liquid,
// each service's seasonal efficiency in the services' table, the envelope
// index with its name and unit, no line of empty commas, "Se esistenti" said.
TEST_F(StampaAttestato, TheCertificatePagesAsTheCertifierReadsThem)
{
    prova::DatiCertificatoCompleti(*this);
    db::ExecSQLParams(manager->GetArchiveData()->Connection, "CREATE TABLE IF NOT EXISTS Regioni (ID INTEGER PRIMARY KEY, "
                                                             "Nome TEXT, Descrizione TEXT, Logo BLOB)");
    db::ExecSQLParams(manager->GetArchiveData()->Connection, "INSERT INTO Regioni (ID, Nome) VALUES (3, 'Lombardia')");
    // The archive's natural gas stored as a liquid: the carrier, not the record, gives the unit.
    Esegui("UPDATE Combustibili SET Stato = 1 WHERE Nome = 'Gas naturale'");
    Certificato({{"Sopralluogo1", true}, {"Sopralluogo2", false}});
    Calcola();
    doc->Certificazioni.Locate("ID", certificazione);
    TAttestatoPrestazioneEnergetica2015 ape(*doc, 1);
    ape.LoadData();
    TXMLDocument &xml = ape.GetStandardXML();
    EXPECT_EQ(xml.SelectNodes("/ape2015/prestazioneImpianti/gasNaturale/consumoAnnuoUM")->GetItem(0)->GetText(), "0");
    auto r = Stampa();
    r->XMLAPE2015 = &xml;
    ASSERT_NO_THROW(r->CreateReport());
    const std::string pdf = std::getenv("KELVO_KEEP_PDF") ? std::string(std::getenv("KELVO_KEEP_PDF")) : dir + "/ape-xml.pdf";
    EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 4);
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
    for (const char *assente : {"False", "True", ", , ,", "Efficienze:"})
        EXPECT_EQ(testo.find(assente), std::string::npos) << assente << "\n" << testo;
    const auto riga = [&](const std::string &inizio) {
        const size_t p = testo.find(inizio);
        if (p == std::string::npos) return std::string("<none>");
        return testo.substr(p, testo.find('\n', p) - p);
    };
    EXPECT_NE(riga("Gas naturale").find("Nm\u00B3"), std::string::npos) << riga("Gas naturale");
    EXPECT_EQ(riga("Gas naturale").find("kg"), std::string::npos) << riga("Gas naturale");
    EXPECT_NE(testo.find("Efficienza media stagionale"), std::string::npos) << testo;
    // The heating row of the services' table: efficiency, EPren, EPnren.
    const std::string eta = Var(*r, "ETAMEDIOIMP"), etaW = Var(*r, "ETA_ACS");
    ASSERT_FALSE(eta.empty());
    ASSERT_FALSE(etaW.empty());
    const size_t tabella = testo.find("Indici per servizio");
    ASSERT_NE(tabella, std::string::npos);
    const std::string servizi = testo.substr(tabella, 1200);
    const size_t inverno = servizi.find("Climatizzazione invernale");
    ASSERT_NE(inverno, std::string::npos);
    EXPECT_NE(servizi.substr(inverno, servizi.find('\n', inverno) - inverno).find(eta), std::string::npos) << servizi;
    const size_t acs = servizi.find("Acqua calda sanitaria");
    ASSERT_NE(acs, std::string::npos);
    EXPECT_NE(servizi.substr(acs, servizi.find('\n', acs) - acs).find(etaW), std::string::npos) << servizi;
    EXPECT_NE(testo.find("EPC,nd (kWh/m\u00B2 anno): " + reports::FormatFloatPattern("0.00", Var(*r, "QualitaInvolucro").empty() ? 0.0 : r->EkRTF1.GetVariable("QualitaInvolucro").AsFloat())),
              std::string::npos)
        << riga("Classe energetica");
    EXPECT_NE(testo.find("Se esistenti: non disponibile"), std::string::npos);
    EXPECT_NE(testo.find("Regione: Lombardia"), std::string::npos) << riga("Regione");
    EXPECT_NE(testo.find("Anna Rossi"), std::string::npos);
    EXPECT_NE(testo.find("Dati di ingresso:"), std::string::npos);
    if (::testing::Test::HasFailure()) std::cout << testo;
}

// Both 2015 certificates of a building of many units: the runs of units
// print from-to and the further units after them; no choice of services is
// printed beside a class that takes them all.
TEST_F(StampaAttestato, TheUnitsReadAsRunsAndNoServicesAreSaidLeftOutOfTheClass)
{
    Calcola();
    TXMLDocument xml;
    xml.LoadFromBytes("<ape2015><datiGenerali><datiIdentificativi><catasto><datiCatastali><foglio>52</foglio>"
                      "<particella>1210</particella><subalterni><subDA>1</subDA><subA>6</subA><subDA>8</subDA>"
                      "<subA>8</subA><subDA>10</subDA><subA>12</subA><subDA>14</subDA><subA>15</subA></subalterni>"
                      "<altriSubalterni>17</altriSubalterni><altriSubalterni>19</altriSubalterni></datiCatastali>"
                      "</catasto></datiIdentificativi></datiGenerali></ape2015>",
                      "");
    for (bool qualificazione : {false, true}) {
        auto r = qualificazione ? Stampa<TStampaAttestatoQualificazione>() : Stampa();
        r->XMLAPE2015 = &xml;
        ASSERT_NO_THROW(r->CreateReport()) << r->GetTemplateName();
        const std::string pdf = dir + "/subalterni-" + r->GetTemplateName() + ".pdf";
        EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
        if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
        const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
        const auto riga = [&](const std::string &inizio) {
            const size_t p = testo.find(inizio);
            if (p == std::string::npos) return std::string("<none>");
            std::string l = testo.substr(p, testo.find('\n', p) - p);
            while (!l.empty() && l.back() == ' ') l.pop_back();
            return l;
        };
        EXPECT_EQ(riga("Subalterni:"), "Subalterni: da 1 a 6, 8, da 10 a 12, da 14 a 15, 17, 19") << r->GetTemplateName();
        // A 2015 class is that of EPgl,nren, every service present: the earlier
        // certificates' choice of services printed beside it would tell another class.
        EXPECT_EQ(testo.find("Servizi inclusi nella classificazione"), std::string::npos) << r->GetTemplateName();
        EXPECT_EQ(testo.find("Classi raggiungibili per servizio"), std::string::npos) << r->GetTemplateName();
    }
}

// "ALTRI DATI FABBRICATO" prints the heating need index, not the non-renewable
// primary energy of heating printed further up; both 2015 certificates share the row.
TEST_F(StampaAttestato, TheBuildingDataPrintTheHeatingNeedIndex)
{
    Calcola();
    for (bool qualificazione : {false, true}) {
        auto r = qualificazione ? Stampa<TStampaAttestatoQualificazione>() : Stampa();
        ASSERT_NO_THROW(r->CreateReport()) << r->GetTemplateName();
        const double ephnd = r->Certificazione->GetEPHnd();
        const double ephnren = r->Certificazione->GetEPnrenServizio(engine::TUNIServizio::ueServizioRiscaldamento);
        ASSERT_TRUE(std::isfinite(ephnd));
        ASSERT_GT(std::fabs(ephnd - ephnren), 0.1) << "the fixture must tell the two indices apart";
        const std::string pdf = dir + "/dati-" + r->GetTemplateName() + ".pdf";
        EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
        if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
        const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
        const size_t p = testo.find("EPH,nd (kWh/m\u00B2 anno)");
        ASSERT_NE(p, std::string::npos) << r->GetTemplateName() << "\n" << testo;
        std::string riga = testo.substr(p, testo.find('\n', p) - p);
        while (!riga.empty() && std::isspace(static_cast<unsigned char>(riga.back()))) riga.pop_back();
        const std::string valore = riga.substr(riga.find_last_of(' ') + 1);
        EXPECT_EQ(valore, reports::FormatFloatPattern("0.00", ephnd)) << r->GetTemplateName() << ": " << riga;
        EXPECT_NE(valore, reports::FormatFloatPattern("0.0", ephnren)) << r->GetTemplateName();
    }
}

TEST_F(StampaAttestato, TheOther2015PrintsAndTheEarlierModel)
{
    struct Caso {
        bool Earlier;
        std::function<std::unique_ptr<TStampaAttestatoPrestazione>(StampaAttestato &)> Crea;
        std::vector<const char *> Testi;
    };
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
            EXPECT_NE(immagini.find("4252  2598"), std::string::npos) << immagini;
            EXPECT_NE(immagini.find("4724  2126"), std::string::npos) << immagini;
        }
    }
}

// The carriers the certified unit draws on, from its zone and its plant's
// generators: the gas boiler's fuel over its heating value, the auxiliaries'
// grid electricity, the collectors' heat.
TEST_F(StampaAttestato, EnergyCarriersOfTheCertifiedUnit)
{
    SolareTermicoAcquaCalda();
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    // The gas the boiler burns for heating and hot water, as the fuel report counts it.
    double gas = 0;
    for (int servizio : {0, 1}) {
        const reports::TEnergyByFuel combustibili = reports::GetEnergyByFuel(r->Certificazione, servizio);
        for (const auto &[fuel, quantity] : combustibili.Entries())
            if (fuel->GetID() > 0) gas += quantity;
    }
    ASSERT_GT(gas, 0);
    EXPECT_EQ(Var(*r, "cMetano"), "X");
    EXPECT_EQ(Var(*r, "sMetano"), reports::FormatFloatVariant(Variant(gas), 0));
    EXPECT_EQ(Var(*r, "sMetanoUM"), "Nm\u00B3");
    const double ausiliari = r->Certificazione->GetQaux()->GetTotale()->Sum();
    EXPECT_EQ(Var(*r, "cElettrico"), ausiliari > 1e-8 ? "X" : "");
    EXPECT_EQ(Var(*r, "sElettricoUM"), ausiliari > 1e-8 ? "kWh" : "");
    // The collectors count the heat they give, in kWh.
    EXPECT_EQ(Var(*r, "cSolareTermico"), "X");
    EXPECT_EQ(Var(*r, "sSolareTermicoUM"), "kWh");
    EXPECT_NE(Var(*r, "sSolareTermico"), "");
    // Nothing else is burnt; the "other" carrier keeps its caption.
    for (const char *n : {"cGPL", "cGasolio", "cBiomasse1", "cTeleriscaldamento", "cAltro", "sAltro"})
        EXPECT_EQ(Var(*r, n), "") << n;
    EXPECT_EQ(Var(*r, "sAltroDescr"), "specificare");

    ASSERT_GT(ausiliari, 0) << "the boiler's auxiliaries draw grid electricity";
    // Photovoltaic energy used on site beyond all the grid electricity the
    // zone draws: no grid electricity is left to print.
    Zona(*r).GetQelused()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->SetValue(1, ausiliari + 5000);
    r->FillVariables();
    EXPECT_EQ(Var(*r, "cElettrico"), "");
    EXPECT_EQ(Var(*r, "sElettrico"), "");
    EXPECT_EQ(Var(*r, "cFotovoltaico"), "X");
    EXPECT_EQ(Var(*r, "sFotovoltaicoUM"), "kWh");
    EXPECT_EQ(Var(*r, "cMetano"), "X");
}

// The carrier of a fuel by the kind of the document's fuel row and, for
// biomass, its state; a fuel of no known kind is "other" and names itself.
TEST_F(StampaAttestato, CarrierOfEachKindOfFuel)
{
    Calcola();
    auto r = Stampa();
    const engine::IUNIGeneratorePtr caldaia = Generatore(*r);
    const engine::IUNICombustibilePtr gas = caldaia->GetCombustibile();
    ASSERT_TRUE(gas);
    using S = engine::TUNICombustibileStato;
    using enum TTipoFonteEnergetica;
    const struct {
        Variant Tipologia;
        S Stato;
        TTipoFonteEnergetica Fonte;
    } casi[] = {
        {1, S::uecsGas, feMetano},           {2, S::uecsGas, feGPL},
        {3, S::uecsSolido, feCarbone},       {4, S::uecsLiquido, feGasolio},
        {5, S::uecsLiquido, feGasolio},      {6, S::uecsLiquido, feBiomasseLiquide},
        {6, S::uecsSolido, feBiomasseSolide}, {6, S::uecsGas, feBiomasseGassose},
        {9, S::uecsGas, feAltro},            {Variant::Null(), S::uecsGas, feAltro},
    };
    for (const auto &c : casi) {
        Esegui("UPDATE Combustibili SET Tipologia = ? WHERE ID = ?",
               Variant::Array({c.Tipologia, Variant(gas->GetID())}));
        gas->SetStato(c.Stato);
        std::string descrizione;
        EXPECT_EQ(r->FuelSourceType(caldaia, descrizione), c.Fonte)
            << (c.Tipologia.IsNullOrEmpty() ? std::string("Null") : c.Tipologia.AsString()) << " " << int(c.Stato);
        EXPECT_EQ(descrizione, c.Fonte == feAltro ? "Gas naturale" : "");
    }
    // Two fuels of no known kind with different names give "Vari"; the same one twice keeps its name.
    std::string descrizione;
    r->FuelSourceType(caldaia, descrizione);
    r->FuelSourceType(caldaia, descrizione);
    EXPECT_EQ(descrizione, "Gas naturale");
    Esegui("UPDATE Combustibili SET Nome = 'Olio vegetale' WHERE ID = ?", gas->GetID());
    r->FuelSourceType(caldaia, descrizione);
    EXPECT_EQ(descrizione, "Vari");

    // On the certificate: a solid fuel is weighed in kg, the other fuel's name is printed.
    Esegui("UPDATE Combustibili SET Nome = 'Sansa', Tipologia = 9 WHERE ID = ?", gas->GetID());
    gas->SetStato(S::uecsSolido);
    r->FillVariables();
    EXPECT_EQ(Var(*r, "cMetano"), "");
    EXPECT_EQ(Var(*r, "cAltro"), "X");
    EXPECT_EQ(Var(*r, "sAltroUM"), "kg");
    EXPECT_EQ(Var(*r, "sAltroDescr"), "Sansa");
    // A zone's electricity used on site is taken off the grid once, however many zones.
    EXPECT_EQ(Var(*r, "cFotovoltaico"), "");
}

// The plants' efficiencies: worked out on the earlier model, read from the
// standard XML on the 2015 one, "---" without primary energy.
TEST_F(StampaAttestato, EfficienciesOfThePlants)
{
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    // No standard XML: nothing to print; the unit is not cooled.
    EXPECT_EQ(Var(*r, "ETAMEDIOIMP"), "");
    EXPECT_EQ(Var(*r, "ETA_ACS"), "");
    TXMLDocument xml;
    xml.LoadFromBytes("<ape2015><datiImpianti><climatizzazioneInvernale><efficienza>0.873</efficienza>"
                      "</climatizzazioneInvernale><produzioneACS><efficienza>0.456</efficienza></produzioneACS>"
                      "<climatizzazioneEstiva><efficienza>2.5</efficienza></climatizzazioneEstiva></datiImpianti>"
                      "</ape2015>",
                      "");
    r->XMLAPE2015 = &xml;
    r->FillVariables();
    EXPECT_EQ(Var(*r, "ETAMEDIOIMP"), "0,87");
    EXPECT_EQ(Var(*r, "ETA_ACS"), "0,46");
    EXPECT_EQ(Var(*r, "ETA_GLOB_RAFF"), "");

    Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
    Calcola();
    auto e = Stampa();
    e->FillVariables();
    const double primaria = e->Certificazione->GetQPnren()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->Sum();
    ASSERT_GT(primaria, 0);
    const std::string eta =
        reports::FormatFloatPattern("0.0", e->Certificazione->GetQHnd()->Sum() / primaria * 100) + "%";
    EXPECT_EQ(Var(*e, "ETAMEDIOIMP"), eta);
    EXPECT_EQ(Var(*e, "ETA_GLOB_RAFF"), "");
    // No primary energy for hot water: no efficiency to give.
    e->Certificazione->GetQPnren()->GetServizio(engine::TUNIServizio::ueServizioAcquaCalda)->Clear();
    e->FillVariables();
    EXPECT_EQ(Var(*e, "ETA_ACS"), "---");
}

// Mechanical ventilation is a service of the certificate only with a
// ventilated zone served for heating by a plant with an air-handling unit.
TEST_F(StampaAttestato, MechanicalVentilationService)
{
    Calcola();
    auto r = Stampa();
    using V = engine::TUNITipoVentilazione;
    const struct {
        V Ventilazione;
        bool UTA;
        const char *Segno;
    } casi[] = {
        {V::ueVentilazioneNaturale, true, ""},
        {V::ueVentilazioneMeccanica, false, ""},
        {V::ueVentilazioneMeccanica, true, "X"},
        {V::ueVentilazioneIbrida, true, "X"},
    };
    for (const auto &c : casi) {
        Zona(*r).SetTipoVentilazione(c.Ventilazione);
        Centrale(*r)->SetHasUTA(c.UTA);
        r->FillVariables();
        EXPECT_EQ(Var(*r, "cServizioV"), c.Segno) << int(c.Ventilazione) << " " << c.UTA;
        EXPECT_EQ(Var(*r, "EPVnren") != "", *c.Segno != 0) << int(c.Ventilazione) << " " << c.UTA;
        // The line of the indices by service lists the fans' primary energy too.
        const double ev =
            doc->GetEngine()->GetEPnrenServizio(r->Certificazione, engine::TUNIServizio::ueServizioVentilazione);
        EXPECT_EQ(Var(*r, "EPVENT"), reports::FormatFloatPattern("0.0", ev)) << int(c.Ventilazione);
    }
}

// Municipality and region by the archives, the building class, the second
// certifier's address and the region's logo.
TEST_F(StampaAttestato, PlaceAndClassFromTheArchives)
{
    framework::TArchiveBase *dati = manager->GetArchiveData();
    ASSERT_TRUE(dati);
    db::ExecSQLParams(dati->Connection, "CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT, Descrizione TEXT, Logo BLOB)");
    const Bytes logo{'P', 'N', 'G', 1, 2, 3};
    db::ExecSQLParams(dati->Connection, "INSERT INTO Regioni (ID, Nome, Logo) VALUES (3, 'Lombardia', ?)", Variant(logo));
    Generali({{"CodiceISTAT", "015146"},
              {"Indirizzo", "Via Roma"},
              {"Civico", "1"},
              {"CAP", "20121"},
              {"Regione", "3"},
              {"NumSoggettiCertificatori", 2},
              {"IndirizzoSoggettoCertificatore2", "Via Verdi"},
              {"CivicoSoggettoCertificatore2", "3"},
              {"ComuneSoggettoCertificatore2", "015146"}});
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    EXPECT_EQ(Var(*r, "Comune"), "Milano (MI)");
    EXPECT_EQ(Var(*r, "Ubicazione"), "Via Roma 1, 20121, Milano (MI)");
    EXPECT_EQ(Var(*r, "Indirizzo"), "Via Roma 1");
    EXPECT_EQ(Var(*r, "Regione"), "Lombardia");
    EXPECT_EQ(Var(*r, "Classificazione"), "E.1(1) - E.1(1) Abitazioni adibite a residenza con carattere continuativo");
    EXPECT_EQ(Var(*r, "DEST_USO"), "E.1(1)");
    EXPECT_EQ(Var(*r, "IND_CERT2"), "Via Verdi, 3 Milano (MI)");

    // The logo only when the settings ask for it.
    r->FillImages();
    EXPECT_TRUE(r->Images.FieldByName("Regione").Value().IsNullOrEmpty());
    conf->SetShowLogoAPE(true);
    r->FillImages();
    ASSERT_FALSE(r->Images.FieldByName("Regione").Value().IsNullOrEmpty());
    EXPECT_EQ(r->Images.FieldByName("Regione").Value().AsBytes(), logo);

    // A code the archive does not know names no municipality; the address stays.
    Generali({{"CodiceISTAT", "999999"}, {"ComuneSoggettoCertificatore2", ""}});
    auto s = Stampa();
    s->FillVariables();
    EXPECT_EQ(Var(*s, "Comune"), "");
    EXPECT_EQ(Var(*s, "Ubicazione"), "Via Roma 1, 20121");
    EXPECT_EQ(Var(*s, "IND_CERT2"), "Via Verdi, 3 ");
}

// The certification row's own fields, edited before the calculation: the
// cadastral references of its rows and the representative window.
TEST_F(StampaAttestato, CadastralReferencesAndWindowOfTheCertification)
{
    Certificato({{"Piano", "2"},
                 {"Interno", "5"},
                 {"TipologiaCopertura", 2},
                 {"ERTipologiaEdiliziaAltro", "Muratura portante"},
                 {"TipologiaVetro", 1}});
    for (const char *riga : {"('A', '12', '345', '6')", "('', '13', '7', '')"})
        Esegui(std::string("INSERT INTO Certificazioni_DatiCatastali (Sezione, Foglio, Mappale, Subalterno, ParentID) "
                           "VALUES ") +
                   std::string(riga).insert(std::string(riga).size() - 1, ", ?"),
               certificazione);
    Calcola();
    auto r = Stampa();
    // Editing first leaves the certified unit in the calculation.
    EXPECT_EQ(r->Certificazione->GetSuperficieUtile(), 100);
    EXPECT_GT(r->Certificazione->GetVolumeLordo(), 0);
    EXPECT_TRUE(std::isfinite(doc->GetEngine()->GetEPglnren(r->Certificazione)));
    r->FillVariables();
    EXPECT_EQ(Var(*r, "RiferimentiCatastali"),
              "Milano (MI) - Piano 2, Int 5, Sez A, Foglio 12, Par 345, Sub 6 - Foglio 13, Par 7");
    EXPECT_EQ(Var(*r, "TipologiaCopertura"), "2");
    EXPECT_EQ(Var(*r, "TipologiaStruttura"), "Muratura portante");
    EXPECT_EQ(Var(*r, "TipologiaVetro"), "1");
    EXPECT_EQ(Var(*r, "TipologiaTelaio"), "");
}

// Without rows of its own the certificate prints the parcel and unit the
// building holds, as the 2015 certificate reads them.
TEST_F(StampaAttestato, CadastralReferencesOfTheBuildingWhenTheCertificateHasNone)
{
    Certificato({{"Piano", "1"}});
    Esegui("UPDATE Edifici SET Foglio = '12', Particella = '345' WHERE ID = "
           "(SELECT ParentID FROM Tree WHERE ID = ?)",
           subalterno);
    Esegui("INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, '1')", subalterno);
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    EXPECT_EQ(Var(*r, "RiferimentiCatastali"), "Milano (MI) - Piano 1, Foglio 12, Par 345, Sub 1");
}

// The owners' band, with the address put together.
TEST_F(StampaAttestato, OwnersWithTheirFullAddress)
{
    Esegui("INSERT INTO Proprietari (IDCertificazione, Nome, Comune, Indirizzo, Civico, CAP) VALUES "
           "(?, 'Anna', 'Milano', 'Via Po', '2', '20100')",
           certificazione);
    Esegui("INSERT INTO Proprietari (IDCertificazione, Nome, Comune) VALUES (?, 'Luca', 'Pavia')", certificazione);
    Calcola();
    auto r = Stampa();
    std::vector<std::string> indirizzi;
    for (r->Proprietari->First(); !r->Proprietari->Eof(); r->Proprietari->Next())
        indirizzi.push_back(r->Proprietari->FieldByName("IndirizzoCompleto").AsString());
    EXPECT_EQ(indirizzi, (std::vector<std::string>{"Via Po 2, 20100, Milano", "Pavia"}));
}

// The earlier model's plant variables: the fuels and powers of the
// generators serving each service, and the certification's own plant fields.
TEST_F(StampaAttestato, PlantVariablesOfTheEarlierModel)
{
    Certificato({{"AnnoInstallazioneRiscaldamento", 1998}, {"TipologiaRiscaldamento", 2}, {"AnnoInstallazioneFR", 2010}});
    Calcola();
    auto nuovo = Stampa();
    nuovo->FillVariables();
    EXPECT_EQ(Var(*nuovo, "COMBUSTIBILE"), "");
    // The renewable production is printed by both models.
    EXPECT_EQ(Var(*nuovo, "EPFR"), "0 / 0");

    Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    // The boiler heats and makes hot water; its burner's power counts.
    EXPECT_EQ(Var(*r, "COMBUSTIBILE"), "Gas naturale");
    EXPECT_EQ(Var(*r, "PRIS"), "25,0");
    EXPECT_EQ(Var(*r, "AIRIS"), "1998");
    EXPECT_EQ(Var(*r, "TIPO_IMP_RISC"), "2");
    EXPECT_EQ(Var(*r, "COMB_ACS"), "Gas naturale");
    EXPECT_EQ(Var(*r, "PACS"), "25,0");
    // Nothing cools.
    for (const char *n : {"COM_RAFF", "PRAF", "AIRAF", "TIPO_IMP_RAFF"}) EXPECT_EQ(Var(*r, n), "") << n;
    EXPECT_EQ(Var(*r, "AIFR"), "2010");
    EXPECT_EQ(Var(*r, "PILL"), "0,0");
    const std::string epfr = Var(*r, "EPFR");
    EXPECT_NE(epfr.find(" / "), std::string::npos) << epfr;
}

// The installation year the earlier model prints: the certificate's own,
// else the one the plant's generators hold; none where they differ.
TEST_F(StampaAttestato, TheInstallationYearComesFromTheGeneratorsWhereTheCertificateHasNone)
{
    Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
    Esegui("UPDATE GeneratoriTermici SET AnnoInstallazione = 2012");
    const struct {
        const char *Caso;
        Variant Certificato;
        bool Secondo;  // a second generator of 2016 in the plant
        const char *Riscaldamento, *ACS;
    } casi[] = {
        {"the generators' year", Variant::Null(), false, "2012", "2012"},
        {"the certificate's year first", Variant(1998), false, "1998", "2012"},
        {"two generators of different years", Variant::Null(), true, "", ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        Certificato({{"AnnoInstallazioneRiscaldamento", c.Certificato}});
        if (c.Secondo)
            Oggetto(doc->GeneratoriTermici, "Seconda caldaia", centrale, document::tree::kGeneratoreTermico, 2,
                    {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", Valore("SELECT Max(ID) FROM Combustibili")},
                     {"Potenza", 24.0}, {"PotenzaFocolare", 25.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2},
                     {"RProd", 95.0}, {"RTU100", 96.0}, {"RTU30", 104.0}, {"AnnoInstallazione", 2016}});
        Calcola();
        auto r = Stampa();
        r->FillVariables();
        EXPECT_EQ(Var(*r, "AIRIS"), c.Riscaldamento);
        EXPECT_EQ(Var(*r, "AIACS"), c.ACS);
    }
}

TEST(StampaAttestatoElenchi, FuelListsJoinTheirNonEmptyNames)
{
    const struct {
        std::vector<std::string> Nomi;
        const char *Atteso;
    } casi[] = {
        {{}, ""},
        {{"Gas naturale"}, "Gas naturale"},
        {{"gasolio", "", "Biomasse", "GASOLIO"}, "Biomasse,gasolio"},
        {{"  ", "GPL ", "Energia elettrica"}, "Energia elettrica,GPL"},
    };
    for (const auto &c : casi) {
        reports::TFuelNames lista = CreateSortedStringList();
        for (const std::string &n : c.Nomi) lista.Add(n);
        EXPECT_EQ(JoinNonEmptyLines(lista), c.Atteso);
    }
    EXPECT_EQ(OwnerAddress("Milano", "", "4", "20100"), "20100, Milano");
}

} // namespace
} // namespace kelvo::certificates
