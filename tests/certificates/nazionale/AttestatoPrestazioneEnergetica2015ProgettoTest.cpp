// The national 2015 certificate on the small test building: the edit buffer
// and its rules, the missing-data checks, the photo, and the standard
// national XML checked against the shipped schema.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "../DatiCertificatoProva.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioRisultati.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/plants/CentraliTermiche.h"
#include "framework/AppConf.h"
#include "framework/MemData.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "reports/dmStampaLegge10_2015.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;

const std::string kSchemaStandard = std::string(KELVO_SOURCE_DIR) + "/data/xsd/ape2015-standard.xsd";
const std::string kSchemaPiemonte = std::string(KELVO_SOURCE_DIR) + "/data/xsd/ape2015-piemonte.xsd";
// Used for information only: its verdict is printed and no test depends on it.
const std::string kSchemaSIAPE = std::string(KELVO_SOURCE_DIR) + "/data/xsd/APEx2015_v12.xsd";

// Fixture for the certificate's edit buffer and its XML. A test first writes the rows, then runs
// Calcola where it needs results, and last calls Apri, which loads the rows into a new buffer. The
// static helpers check XML text and files from outside the class under test.
class Attestato2015 : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        // The region names of the program's fixed-data archive.
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        db::ExecSQLParams(archivio, "CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)");
        // ID 3 is the region that the XML test stores as "3" and expects to read as "Lombardia".
        db::ExecSQLParams(archivio, "INSERT INTO Regioni (ID, Nome) VALUES (3, 'Lombardia')");
        // The building's certificate row was appended inside the certificate
        // dataset's transaction, which the first scroll rolls back together
        // with the unit link: make the link again once the row is current.
        doc->Certificazioni.Locate("ID", certificazione);
        // The link is added only when it is missing, so the unit is never linked twice to the
        // certificate.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
    }
    // The assertion sits in a helper, so a failed calculation is recorded and leaves only this
    // method; the calling test goes on.
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    // Opens a fresh buffer on the test certificate. Mode 1 is the energy performance certificate,
    // mode 0 the qualification certificate, which has fewer mandatory data. The constructor takes
    // the document and no ID, so the row must be current first.
    std::unique_ptr<TAttestatoPrestazioneEnergetica2015> Apri(int mode = 1)
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoPrestazioneEnergetica2015>(*doc, mode);
        a->LoadData();
        return a;
    }
    void Certificato(const editor::testing::Campi &campi) { Modifica(doc->Certificazioni, certificazione, campi); }
    // A certificate with every datum the checks ask for.
    void DatiCompleti() { prova::DatiCertificatoCompleti(*this); }
    // Compares whole lines, not parts of them, so the wording given by a test must be exact.
    static bool Contiene(const std::vector<std::string> &l, const std::string &s)
    {
        return std::find(l.begin(), l.end(), s) != l.end();
    }
    std::string Scrivi(TXMLDocument &xml, const std::string &nome)
    {
        const std::string file = dir + "/" + nome;
        std::ostringstream out;
        xml.SaveToStream(out);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before xmllint reads it.
        std::ofstream(file) << out.str();
        return file;
    }
    // Runs xmllint and returns its output. Messages go to the error stream even when the file is
    // valid, so an empty text is not the sign of success: a test looks for "[failed]", added when
    // the command ends with a non-zero status. That includes a shell that cannot find xmllint.
    static std::string Xmllint(const std::string &schema, const std::string &file)
    {
        const std::string cmd = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1";
        std::string out;
        if (FILE *p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            const int rc = pclose(p);
            if (rc != 0) out += "[failed]";
        }
        return out;
    }
    static std::string Testo(TXMLDocument &xml, const std::string &xpath)
    {
        const IXMLNodeListPtr l = xml.SelectNodes(xpath);
        return l->GetCount() ? l->GetItem(0)->GetText() : std::string("<none>");
    }
};

TEST_F(Attestato2015, AReasonNotAllowedIsOnlyProposed)
{
    // Intervention 6 does not leave the reason open, so loading puts 2 in the buffer in place of
    // the stored 0.
    Generali({{"TipoIntervento", 6}, {"APERichiesta", 0}});
    auto a = Apri();
    EXPECT_FALSE(a->MotivazioneModificabile());
    EXPECT_EQ(a->DatiGenerali.FieldByName("APERichiesta").AsInteger(), 2);
    EXPECT_TRUE(a->Modified());
    // The proposal is an edit like any other: cancelled, it must leave the 0 in the table.
    a->CancelEdits();
    a.reset();
    EXPECT_EQ(Valore("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 0);

    // Confirmed, it is stored.
    a = Apri();
    // Here the proposal is the only change in the buffer, and saving it is enough to store the 2.
    a->SaveData();
    a.reset();
    EXPECT_EQ(Valore("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 2);
}

TEST_F(Attestato2015, ObjectAndValidityInTheBuffer)
{
    auto a = Apri();
    ASSERT_EQ(a->UnitaCertificate, 1);
    ASSERT_EQ(a->UnitaDocumento, 1);
    // One unit in a one-unit document: the whole building or the unit.
    EXPECT_TRUE(a->OggettoAbilitato(0));
    EXPECT_TRUE(a->OggettoAbilitato(1));
    EXPECT_FALSE(a->OggettoAbilitato(2));
    // Object 0 is the whole building; choosing it also fills in the number of flats, here 1 for
    // the single unit.
    a->ApplyOggettoAttestato(0);
    EXPECT_EQ(a->Certificazioni.FieldByName("NumeroAppartamenti").AsInteger(), 1);
    // The validity is ten years. 2026 has no 29 February, so a certificate issued on that day in
    // 2016 expires on the 28th.
    a->SetDataRilascio(Variant::FromDateTime(EncodeDate(2016, 2, 29)));
    EXPECT_EQ(a->Certificazioni.FieldByName("DataScadenza").Value().AsDateTime(), EncodeDate(2026, 2, 28));
    // Without an issue date there is no expiry either: the old one must not stay behind.
    a->SetDataRilascio(Variant::Null());
    EXPECT_TRUE(a->Certificazioni.FieldByName("DataScadenza").IsNull());
    // The two windows of the south wall: frame 0.45 m2 and glass 1.8 m2 each.
    EXPECT_NEAR(a->SupTelaio.AsFloat(), 0.9, 1e-9);
    EXPECT_NEAR(a->SupVetro.AsFloat(), 3.6, 1e-9);
    // Righe is a working copy. RaccomandazioniModificate passes it on to the record, and it has to
    // come before SaveData for the change to be stored.
    a->Raccomandazioni.Righe[0].Nome = engine::DescrizioneIntervento(5);
    a->RaccomandazioniModificate();
    a->SaveData();
    a.reset();
    EXPECT_EQ(Valore("SELECT APEOggetto FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 0);
    const std::string memo = Valore("SELECT Interventi FROM Certificazioni WHERE ID = ?", certificazione).AsString();
    // The measures are stored as XML in a memo field, so the test reads them back through the
    // program's own parser.
    EXPECT_EQ(LoadRaccomandazioniXML(memo).Righe[0].Nome, engine::DescrizioneIntervento(5));
}

TEST_F(Attestato2015, ChecksBeforeCalculation)
{
    // Two wrong values: a postcode of four digits instead of five, and a floor that is not a
    // number. The second is an error only under calculation method 4, as the end of the test
    // shows.
    Generali({{"CAP", "0012"}});
    Certificato({{"Piano", "T"}});
    auto a = Apri();
    bool can = true;
    // Calcola has not run, which puts its own line in the list and sets can to false.
    const auto l = a->MissingData(false, can);
    EXPECT_FALSE(can);
    EXPECT_TRUE(Contiene(l, "Calcolo non ancora effettuato"));
    EXPECT_TRUE(Contiene(l, "CAP dell'edificio"));
    EXPECT_FALSE(Contiene(l, "Il piano deve essere un valore numerico"));
    EXPECT_TRUE(Contiene(l, "Raccomandazioni (almeno un intervento obbligatorio)"));
    EXPECT_TRUE(Contiene(l, "Raccomandazioni (prestazione energetica raggiungibile): tempo di ritorno, classe, "
                            "prestazione energetica"));
    EXPECT_TRUE(Contiene(l, "Sopralluogo non effettuato"));
    // Lines are separated by a carriage return alone, and the heading is followed by two.
    EXPECT_EQ(TAttestatoPrestazioneEnergetica2015::MissingDataMessage({"A", "B"}),
              "Alcuni dati sono mancanti o incompleti:\r\rA\rB\r");

    // AQE: no measures and no survey.
    auto q = Apri(0);
    bool c2 = true;
    const auto l2 = q->MissingData(false, c2);
    EXPECT_FALSE(Contiene(l2, "Raccomandazioni (almeno un intervento obbligatorio)"));
    EXPECT_FALSE(Contiene(l2, "Sopralluogo non effettuato"));

    // The floor is still "T"; only the method changes, and a new buffer is opened to apply its
    // rules.
    Generali({{"MetodoCalcolo", 4}});
    auto p = Apri();
    bool c3 = true;
    EXPECT_TRUE(Contiene(p->MissingData(false, c3), "Il piano deve essere un valore numerico"));
}

TEST_F(Attestato2015, PhotoIsReducedAndFits)
{
    QImage big(4000, 3000, QImage::Format_RGB32);
    // Noise-like detail so that the JPEG is not trivially small.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    auto a = Apri();
    // The picture keeps its proportions: 4000 by 3000 is 4 to 3, so a width of 512 gives a height
    // of 384.
    a->CaricaFoto(big);
    const Bytes b = a->Certificazioni.FieldByName("Foto").Value().AsBytes();
    EXPECT_LE(b.size(), size_t(kFotoByteMassimi));
    QImage back;
    // The stored bytes are decoded as JPEG, which proves that the field holds a readable picture
    // and not just a small one.
    ASSERT_TRUE(back.loadFromData(b.data(), int(b.size()), "JPG"));
    EXPECT_EQ(back.width(), 512);
    EXPECT_EQ(back.height(), 384);
    // A null image is refused with a warning.
    EXPECT_THROW(a->CaricaFoto(QImage()), EWarning);
}

TEST_F(Attestato2015, StandardXMLValidatesAndCarriesTheData)
{
    DatiCompleti();
    // Units 1 to 3 and 7 of the parcel: two ranges.
    for (const char *n : {"1", "2", "3", "7"})
        Esegui("INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, ?)", Variant::Array({subalterno, n}));
    // The boiler's pump and burner draw electricity.
    Esegui("UPDATE GeneratoriTermici SET WPn = 90, WPint = 40, WP0 = 10, Pint = 7");
    // Some values are beyond what the format takes and must be brought within it: the reason of
    // 250 characters is cut to 200, and the year 850 is written as 1000. Request 4 is "Altro", the
    // one that carries a description.
    Generali({{"Regione", "3"}, {"APERichiesta", 4}, {"APERichiestaAltro", std::string(250, 'x')}, {"AnnoCostruzione", 850}});
    Calcola();
    auto a = Apri();
    // The first measure has a description from the engine's list, from which a national code
    // follows; the second has a free text, so it has none.
    a->Raccomandazioni.Righe[0] = {engine::DescrizioneIntervento(5), false, 6, std::string("C"), 70.0};
    a->Raccomandazioni.Righe[1] = {"Misura senza codice", false, 6, std::string("C"), 70.0};
    // The typed class is B on purpose: the checks below expect the file to give the class worked
    // out from the 60 instead.
    a->Raccomandazioni.PER = {"", false, 6, std::string("B"), 60.0};
    TXMLDocument &xml = a->GetStandardXML();
    EXPECT_EQ(Testo(xml, "/ape2015/info/versione"), "9.00");
    EXPECT_EQ(Testo(xml, "/ape2015/datiGenerali/altraMotivazione"), "1");
    EXPECT_EQ(Testo(xml, "/ape2015/datiGenerali/descrizioneAltraMotivazione"), std::string(200, 'x'));
    EXPECT_EQ(Testo(xml, "/ape2015/datiGenerali/datiIdentificativi/annoCostruzione"), "1000");
    EXPECT_EQ(Testo(xml, "/ape2015/datiGenerali/datiIdentificativi/indirizzo"), "Via Roma 1");
    EXPECT_EQ(Testo(xml, "/ape2015/datiGenerali/datiIdentificativi/catasto/datiCatastali/foglio"), "12");
    EXPECT_EQ(Testo(xml, "/ape2015/soggettoCertificatore/tipoSoggettoCertificatore"), "1");
    EXPECT_EQ(Testo(xml, "/ape2015/dataEmissione"), "2016-03-15");
    EXPECT_EQ(Testo(xml, "/ape2015/datiExtra/regione"), "Lombardia");
    // The boiler burns gas and draws auxiliary electricity.
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/climatizzazioneInvernale/impianto/tipoImpianto"), "1");
    const IXMLNodeListPtr vettori =
        xml.SelectNodes("/ape2015/datiImpianti/climatizzazioneInvernale/impianto/vettoriEnergeticiUtilizzati/vettore");
    // Two carriers are expected in this order, the fuel first and then the electricity for pump
    // and burner.
    ASSERT_EQ(vettori->GetCount(), 2);
    EXPECT_EQ(vettori->GetItem(0)->GetText(), "1");
    EXPECT_EQ(vettori->GetItem(1)->GetText(), "0");
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/climatizzazioneInvernale/impianto/annoInstallazione"), "2010");
    const std::string catasto = "/ape2015/datiGenerali/datiIdentificativi/catasto/datiCatastali/";
    EXPECT_EQ(Testo(xml, catasto + "subalterni/subDA"), "1");
    EXPECT_EQ(Testo(xml, catasto + "subalterni/subA"), "3");
    // The single number takes a range of its own while fewer than four are written.
    EXPECT_EQ(xml.SelectNodes(catasto + "subalterni/*")->GetCount(), 4);
    EXPECT_EQ(xml.SelectNodes(catasto + "subalterni/subA")->GetItem(1)->GetText(), "7");
    // The measure without a national code is not written.
    // The file says what the record holds until the edit is saved.
    EXPECT_EQ(Testo(xml, "/ape2015/raccomandazioni/interventoRaccomandato/codice"), "0");
    // The one measure here comes from the record, not from the two rows edited above, which have
    // not been handed over yet.
    EXPECT_EQ(xml.SelectNodes("/ape2015/raccomandazioni/interventoRaccomandato")->GetCount(), 1);
    a->RaccomandazioniModificate();
    a->SaveData();
    TXMLDocument &saved = a->GetStandardXML();
    // Two measures were saved, but only the one with a national code reaches the file.
    EXPECT_EQ(saved.SelectNodes("/ape2015/raccomandazioni/interventoRaccomandato")->GetCount(), 1);
    // The class reached is that of 60 kWh/m² on the certificate's scale, whatever was typed.
    EXPECT_EQ(Testo(saved, "/ape2015/raccomandazioni/classificazione/classeEnergetica"), "A1");
    EXPECT_NE(Testo(saved, "/ape2015/prestazioneImpianti/gasNaturale/consumoAnnuoUM"), "<none>");

    const std::string file = Scrivi(saved, "standard.xml");
    const std::string lint = Xmllint(kSchemaStandard, file);
    EXPECT_EQ(lint.find("[failed]"), std::string::npos) << lint;
    // The program's own validation must agree with xmllint on the same document.
    EXPECT_TRUE(a->ValidaXML(kSchemaStandard).empty());
    // For information: what the national SIAPE schema (version 12) says of the same file.
    std::cout << "[ info ] APEx2015_v12.xsd: " << Xmllint(kSchemaSIAPE, file).substr(0, 600) << "\n";

    a->EsportaXML(dir + "/export.xml", kSchemaStandard);
    // The exported file is checked again from disk with xmllint, independently of the validation
    // done by the export.
    EXPECT_EQ(Xmllint(kSchemaStandard, dir + "/export.xml").find("[failed]"), std::string::npos);
}

// One seasonal efficiency for one label: the certificate, the results window
// and the Legge 10 all print the need over the total primary energy, the
// quantity the checks compare with the reference building's.
TEST_F(Attestato2015, TheSeasonalEfficiencyIsTheSameOnEveryOutput)
{
    DatiCompleti();
    Calcola();
    const engine::IUNICertificazionePtr c = doc->GetEngine()->GetCertificazioni()->FindByID(certificazione);
    ASSERT_TRUE(c);
    // A renewable share as large as the non-renewable one: over the
    // non-renewable energy alone the efficiency would read twice as much.
    constexpr engine::TUNIServizio h = engine::TUNIServizio::ueServizioRiscaldamento;
    // Sets the renewable energy equal to the non-renewable in each month, which makes the two
    // possible ratios differ by a factor of two. With a need of 80 and 100 of each energy, the
    // total gives 0.4 and the non-renewable part alone 0.8.
    for (int m = 1; m <= 12; ++m) c->GetQPren()->GetServizio(h)->SetValue(m, c->GetQPnren()->GetServizio(h)->GetValue(m));
    const double eta = c->GetEtaH();
    // Without energy the ratio would be zero or not finite, and the comparisons below would say
    // nothing.
    ASSERT_TRUE(eta > 0 && std::isfinite(eta)) << eta;
    double qp = 0, qhnd = 0;
    // Works the efficiency out again from the monthly values, so GetEtaH is checked against an
    // independent sum and not against itself.
    for (int m = 1; m <= 12; ++m) {
        qp += c->GetQPnren()->GetServizio(h)->GetValue(m) + c->GetQPren()->GetServizio(h)->GetValue(m);
        qhnd += c->GetQHnd()->GetValue(m);
    }
    EXPECT_NEAR(eta, qhnd / qp, 1e-12);

    auto a = Apri();
    // The XML holds the number as rounded text, hence a tolerance; the results window and the
    // printed report are compared as exact doubles.
    EXPECT_NEAR(std::stod(Testo(a->GetStandardXML(), "/ape2015/datiImpianti/climatizzazioneInvernale/efficienza")),
                eta, 0.005);

    const auto righe = editor::RigheCertificazioni(*doc, doc->GetEngine());
    ASSERT_FALSE(righe.empty());
    EXPECT_DOUBLE_EQ(righe.front().etaH, eta);

    framework::TAppConf conf(dir + "/settings.ini");
    framework::SetAppConf(&conf);
    // The report is created from the document alone, so the certificate's row is made current
    // again.
    doc->Certificazioni.Locate("ID", certificazione);
    auto legge10 = framework::TPrintBase::Create<reports::TStampaLegge10_2015>(*doc);
    legge10->FillVariables();
    // conf is local to this test, so the global pointer is cleared before it goes out of scope.
    framework::SetAppConf(nullptr);
    EXPECT_DOUBLE_EQ(legge10->EkRTF1.GetVariable("etaH").AsFloat(), eta);
}

// The energy exported is what leaves the building as the calculation
// counts it: under the 2015 rules no month's surplus is netted against
// another month's shortfall, so the whole photovoltaic surplus leaves (not
// the part the plant's yearly balance exports after giving some back), and
// with it the cogenerated electricity.
TEST_F(Attestato2015, TheExportedEnergyIsTheSurplusAndTheCogeneratedElectricity)
{
    DatiCompleti();
    Calcola();
    const engine::IUNICertificazionePtr c = doc->GetEngine()->GetCertificazioni()->FindByID(certificazione);
    ASSERT_TRUE(c);
    constexpr engine::TUNIServizio h = engine::TUNIServizio::ueServizioRiscaldamento;
    // The figures keep the two readings apart. Surplus plus cogenerated electricity is 12 * (100 +
    // 10) = 1320; the yearly balance, with 60 given back and 40 exported, would make 12 * (40 +
    // 10) = 600. They are set after Calcola, which would otherwise produce its own values.
    for (int m = 1; m <= 12; ++m) {
        c->GetQelsurplus()->GetServizio(h)->SetValue(m, 100);
        c->GetQelrdel()->GetServizio(h)->SetValue(m, 60);
        c->GetQelexp()->GetServizio(h)->SetValue(m, 40);
        c->GetQcgelexp()->GetServizio(h)->SetValue(m, 10);
    }
    auto a = Apri();
    EXPECT_EQ(Testo(a->GetStandardXML(), "/ape2015/datiEnergetici/energiaEsportata"), "1320");
}

TEST_F(Attestato2015, VariantsAndTheirNames)
{
    DatiCompleti();
    // One row for each variant of the file, chosen by method and region. The element names are
    // matched letter by letter, so their spelling here must stay exactly as the variant writes it.
    const struct {
        int metodo;
        // A null proprieta means that the variant has no such element; the test then checks that
        // datiExtra has no CAP.
        const char *regione, *versione, *dichiarazione, *proprieta;
    } cases[] = {
        {0, "3", "9.00", "dichiarazioneIndipendenza", "proprietaEdificio"},
        {0, "18", "6.00", "dichirazioneIndipendenza", nullptr},
        {8, "20", "7.00", "dichirazioneIndipendenza", "propritaEdificio"},
    };
    for (const auto &c : cases) {
        Generali({{"MetodoCalcolo", c.metodo}, {"Regione", c.regione}});
        // Method and region change in every round, so the calculation and the buffer are both made
        // anew.
        Calcola();
        auto a = Apri();
        TXMLDocument &xml = a->GetStandardXML();
        EXPECT_EQ(Testo(xml, "/ape2015/info/versione"), c.versione) << c.versione;
        EXPECT_NE(Testo(xml, std::string("/ape2015/soggettoCertificatore/") + c.dichiarazione), "<none>") << c.versione;
        if (c.proprieta) EXPECT_NE(Testo(xml, std::string("/ape2015/datiExtra/") + c.proprieta), "<none>") << c.versione;
        else EXPECT_EQ(xml.SelectNodes("/ape2015/datiExtra/CAP")->GetCount(), 0);
    }
}

// What the national format refuses is caught by the missing-data check before
// an export, and a refusal of the schema names, in Italian, the element and the value.
TEST_F(Attestato2015, MissingDataCatchWhatTheSchemaRefuses)
{
    DatiCompleti();
    Calcola();
    {
        // The starting point: complete data give an empty list, so a line found later comes from
        // the change a case makes.
        auto a = Apri();
        bool can = true;
        // Comparing with an empty vector, instead of testing empty(), makes a failure print the
        // lines found.
        EXPECT_EQ(a->MissingData(false, can), std::vector<std::string>()) << "the complete fixture must pass";
        EXPECT_TRUE(can);
    }
    // One datum spoiled at a time. Modifica runs inside the loop, after the complete data have
    // been restored; a null Messaggio means that the case is checked against the list only, not
    // against the schema.
    struct Caso {
        const char *Nome;
        std::function<void()> Modifica;
        const char *Riga;       // the line of the missing-data list
        const char *Messaggio;  // what the schema says of the file, when it refuses it
    };
    const Caso casi[] = {
        {"codice catastale", [&] { Generali({{"CodiceCatastale", ""}}); }, "Codice catastale del comune (4 caratteri)",
         "Elemento codiceCatastale: valore vuoto, attesi 4 caratteri"},
        {"codice ISTAT", [&] { Generali({{"CodiceISTAT", "15146"}}); }, "Codice ISTAT del comune (6 cifre)",
         "Elemento codiceISTAT: valore \"15146\", attesi 6 caratteri"},
        {"nessuna raccomandazione",
         [&] {
             // Only the target performance is filled in, so the one thing missing is the measure.
             // In the file, classificazione then comes where the first interventoRaccomandato is
             // due.
             TRaccomandazioni r;
             r.PER = {"", false, 6, std::string("A2"), 42.0};
             Certificato({{"Interventi", SaveRaccomandazioniXML(r)}});
         },
         "Raccomandazioni (almeno un intervento obbligatorio)",
         "Elemento classificazione: elemento non previsto in questa posizione, atteso interventoRaccomandato"},
        {"regione", [&] { Generali({{"Regione", Variant::Null()}}); }, "Regione della localit\u00e0", nullptr},
        {"temperatura di progetto", [&] { Generali({{"TempEsterna", Variant::Null()}}); },
         "Temperatura esterna di progetto", nullptr},
        {"altitudine", [&] { Generali({{"Altitudine", Variant::Null()}}); }, "Altitudine della localit\u00e0", nullptr},
        {"zona di vento", [&] { Generali({{"ZonaVento", Variant::Null()}}); }, "Zona di vento", nullptr},
        {"certificatore senza nome", [&] { Generali({{"CognomeSoggettoCertificatore", " "}}); },
         "Soggetto certificatore: cognome", nullptr},
        {"certificatore senza recapiti",
         [&] { Generali({{"TelefonoSoggettoCertificatore", ""}, {"EmailSoggettoCertificatore", Variant::Null()}}); },
         "Soggetto certificatore: telefono o e-mail", nullptr},
        {"certificatore senza titolo", [&] { Generali({{"TitoloSoggettoCertificatore", ""}}); },
         "Soggetto certificatore: titolo", nullptr},
        {"tecnico senza iscrizione", [&] { Generali({{"OrdineSoggettoCertificatore", ""}}); },
         "Soggetto certificatore: ordine/iscrizione", nullptr},
        {"dichiarazione non scelta", [&] { Certificato({{"APEDichiarazioneIndipendenza", Variant::Null()}}); },
         "Soggetto certificatore: dichiarazione di indipendenza", nullptr},
    };
    for (const Caso &c : casi) {
        // Writes the complete data again, which undoes what the previous case changed.
        DatiCompleti();
        // Two of the cases blank these values, so they are set again in every round.
        Generali({{"TempEsterna", -5.0}, {"Altitudine", 122.0}});
        c.Modifica();
        Calcola();
        auto a = Apri();
        bool can = true;
        const auto l = a->MissingData(false, can);
        EXPECT_TRUE(Contiene(l, c.Riga)) << c.Nome;
        // Exactly one line: the change must be reported once and must not set off other checks.
        EXPECT_EQ(l.size(), 1u) << c.Nome << ": " << (l.empty() ? std::string() : l.front());
        if (!c.Messaggio) continue;
        // The file is built in spite of the missing datum, to show that the schema refuses the
        // same thing the list has caught.
        const std::vector<std::string> errori = a->ValidaXML(kSchemaStandard);
        EXPECT_TRUE(std::find(errori.begin(), errori.end(), std::string(c.Messaggio)) != errori.end())
            << c.Nome << ": " << (errori.empty() ? std::string("valid") : errori.front());
        try {
            a->EsportaXML(dir + "/rifiutato.xml", kSchemaStandard);
            // Reached only if the export did not throw.
            ADD_FAILURE() << c.Nome << ": the export must be refused";
        } catch (const EWarning &e) {
            EXPECT_NE(std::string(e.what()).find(c.Messaggio), std::string::npos) << e.what();
            // "Element '" is how the validator's own English messages begin; none of it may reach
            // the user.
            EXPECT_EQ(std::string(e.what()).find("Element '"), std::string::npos) << e.what();
        }
        // A refused export leaves no file behind.
        EXPECT_FALSE(std::filesystem::exists(dir + "/rifiutato.xml")) << c.Nome;
    }
    // A qualification certificate names its compiler, who declares no independence.
    DatiCompleti();
    Generali({{"TitoloSoggettoCertificatore", ""}});
    Certificato({{"APEDichiarazioneIndipendenza", Variant::Null()}});
    // In mode 0 the person is called "compilatore" in the messages. The title is still required,
    // while the declaration is not asked for under either name.
    auto q = Apri(0);
    bool can = true;
    const auto l = q->MissingData(false, can);
    EXPECT_TRUE(Contiene(l, "Soggetto compilatore: titolo"));
    EXPECT_FALSE(Contiene(l, "Soggetto certificatore: dichiarazione di indipendenza"));
    EXPECT_FALSE(Contiene(l, "Soggetto compilatore: dichiarazione di indipendenza"));
}

TEST_F(Attestato2015, PiemonteFileCarriesTheCompleteFormatNamespace)
{
    DatiCompleti();
    Generali({{"MetodoCalcolo", 4}});
    Calcola();
    auto a = Apri();
    // Under method 4 the standard file cannot be exported by itself, but it is still built,
    // because the complete file is made from it.
    EXPECT_FALSE(a->CanExportStandardXML());
    EXPECT_TRUE(a->CanExportCompleteXML());
    TXMLDocument &xml = a->GetStandardXML();
    // The lookup with an empty prefix gives the default namespace, which here must be that of the
    // complete format.
    EXPECT_EQ(xml.EnsureRoot()->LookupNamespace(""), a->GetXMLNamespace());
    const std::string file = Scrivi(xml, "piemonte.xml");
    const std::string lint = Xmllint(kSchemaPiemonte, file);
    EXPECT_EQ(lint.find("[failed]"), std::string::npos) << lint;
    // Only one vettore for the boiler in the Piemonte method.
    xml.SetSelectionNamespaces("xmlns:ns=\"" + a->GetXMLNamespace() + "\"");
    // In XPath an unprefixed name matches only elements without a namespace, so each step of the
    // query needs the prefix registered just above.
    EXPECT_EQ(xml.SelectNodes("//ns:climatizzazioneInvernale/ns:impianto/ns:vettoriEnergeticiUtilizzati/ns:vettore")
                  ->GetCount(),
              1);

    TXMLDocument complete;
    a->MergeStandardXML(complete);
    // The prefix is registered for each document, so the merged one needs it as well.
    complete.SetSelectionNamespaces("xmlns:ns=\"" + a->GetXMLNamespace() + "\"");
    EXPECT_EQ(complete.SelectNodes("/ns:documento/ns:ape2015/ns:info")->GetCount(), 1);
    const IXMLNodeListPtr d = complete.SelectNodes("//ns:datiImpianti/*/ns:impianto/ns:descrizioneImpianto");
    // At least one plant is required, otherwise the loop below would pass without checking
    // anything.
    ASSERT_GE(d->GetCount(), 1);
    // The descriptions stay in the merged file as empty elements.
    for (int i = 0; i < d->GetCount(); ++i) EXPECT_EQ(d->GetItem(i)->GetText(), "");
}

TEST_F(Attestato2015, UnitNumbersLeftOutAreNamed)
{
    DatiCompleti();
    Calcola();
    // The numbers are 1, 3, 5 and so on up to 49: 25 units with no two consecutive, so none can be
    // joined into a range.
    for (int i = 0; i < 25; ++i)
        Esegui("INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, ?)",
               Variant::Array({subalterno, std::to_string(2 * i + 1)}));
    auto a = Apri();
    TXMLDocument &xml = a->GetStandardXML();
    // The first four numbers take a range each and the next twenty an element of their own. That
    // makes 24, so the last number, 49, has no place and must be named in OmessiXML.
    EXPECT_EQ(xml.SelectNodes("//datiCatastali/subalterni/subDA")->GetCount(), 4);
    EXPECT_EQ(xml.SelectNodes("//datiCatastali/subalterni/subA")->GetCount(), 4);
    EXPECT_EQ(xml.SelectNodes("//datiCatastali/altriSubalterni")->GetCount(), 20);
    ASSERT_EQ(a->OmessiXML().size(), 1u);
    EXPECT_NE(a->OmessiXML()[0].find("49"), std::string::npos) << a->OmessiXML()[0];
}

} // namespace
} // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

TEST_F(Attestato2015, PlantsOfTheStandardXML)
{
    DatiCompleti();
    Calcola();
    auto a = Apri();
    ASSERT_EQ(a->GeneratoriTermici.size(), 1u);
    // The project keeps the lighting type as its number: one outside the list
    // is written as the nearest type, here the lowest.
    a->IlluminazioneVisibile = true;
    a->PotenzaIlluminazione = 0.35;
    a->Certificazioni.Edit();
    // 7 is outside the list of lighting types.
    a->Certificazioni.FieldByName("TipologiaIll").SetValue(7);
    a->Certificazioni.FieldByName("VeNetAnnoIlluminazione").SetValue(1990);
    {
        TXMLDocument &xml = a->GetStandardXML();
        EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/illuminazione/impianto/tipoImpianto"), "22");
        EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/illuminazione/impianto/descrizioneImpianto"),
                  "Lampade ad incandescenza");
        EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/illuminazione/impianto/potenzaNominale"), "0.35");
        EXPECT_EQ(Testo(xml, "/ape2015/datiGenerali/serviziEnergeticiPresenti/illuminazione"), "1");
        // Outside Veneto every generator is its own plant, even an identical one.
        a->GeneratoriTermici.push_back(a->GeneratoriTermici.front());
        // The copy gets a different ID, so it stands for a second generator with equal data.
        a->GeneratoriTermici.back().ID += 1000;
        // The lists were changed directly, so the document already built is dropped and the next
        // GetStandardXML makes it again from the new data.
        a->DropStandardXML();
        EXPECT_EQ(a->GetStandardXML().SelectNodes("/ape2015/datiImpianti/climatizzazioneInvernale/impianto")->GetCount(),
                  2);
    }
    // No heating generator: the plant is simulated.
    a->GeneratoriTermici.clear();
    a->DropStandardXML();
    TXMLDocument &xml = a->GetStandardXML();
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/climatizzazioneInvernale/impiantoSimulato"), "SIMULATO IN QUANTO ASSENTE");
    // The simulated plant still has an efficiency, while the summer service, which the building
    // lacks, is left out altogether.
    EXPECT_NE(Testo(xml, "/ape2015/datiImpianti/climatizzazioneInvernale/efficienza"), "<none>");
    EXPECT_EQ(xml.SelectNodes("/ape2015/datiImpianti/climatizzazioneEstiva")->GetCount(), 0);
}

TEST_F(Attestato2015, VenetoMergesEqualBoilers)
{
    DatiCompleti();
    Generali({{"MetodoCalcolo", 8}});
    Calcola();
    auto a = Apri();
    ASSERT_EQ(a->GeneratoriTermici.size(), 1u);
    // The type is set before the copy is made, so that the two boilers are equal in it too.
    a->GeneratoriTermici.front().VeNetTipo = "rv01";
    a->GeneratoriTermici.push_back(a->GeneratoriTermici.front());
    TXMLDocument &xml = a->GetStandardXML();
    const IXMLNodeListPtr impianti = xml.SelectNodes("/ape2015/datiImpianti/climatizzazioneInvernale/impianto");
    ASSERT_EQ(impianti->GetCount(), 1);
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/climatizzazioneInvernale/impianto/tipoImpianto"), "rv01");
    // The description is the regional type's, not the national kind of generator.
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/climatizzazioneInvernale/impianto/descrizioneImpianto"),
              "Individuale - Radiatori");
    // The power is read as a number now, because this document is dropped before the single boiler
    // is measured.
    const double potenza = std::stod(Testo(xml, "/ape2015/datiImpianti/climatizzazioneInvernale/impianto/potenzaNominale"));
    a->GeneratoriTermici.pop_back();
    a->DropStandardXML();
    const double singola =
        std::stod(Testo(a->GetStandardXML(), "/ape2015/datiImpianti/climatizzazioneInvernale/impianto/potenzaNominale"));
    EXPECT_GT(singola, 0);
    // The merged plant carries the power of both boilers. The figures come from text, so they are
    // compared with a small tolerance.
    EXPECT_NEAR(potenza, 2 * singola, 0.011);
    // Each carrier once.
    const IXMLNodeListPtr v = a->GetStandardXML().SelectNodes(
        "/ape2015/datiImpianti/climatizzazioneInvernale/impianto/vettoriEnergeticiUtilizzati/vettore");
    std::set<std::string> seen;
    // insert reports false for a value already in the set, so a repeated carrier fails here.
    for (int i = 0; i < v->GetCount(); ++i) EXPECT_TRUE(seen.insert(v->GetItem(i)->GetText()).second);
}

} // namespace
} // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

TEST_F(Attestato2015, CertifierFromTheSubjectsArchive)
{
    framework::TMemData soggetto;
    // The archive's field names differ from the project's: "Mail" ends up in
    // EmailSoggettoCertificatore and "Ordine/Iscrizione" in OrdineSoggettoCertificatore.
    for (const char *f : {"CognomeSoggetto", "NomeSoggetto", "Indirizzo", "Civico", "Comune", "Telefono", "Mail", "Titolo",
                          "Ordine/Iscrizione", "DichiarazioneIndipendenza", "InformazioniAggiuntive"})
        soggetto.CreateField(f, db::FieldType::String, 255);
    soggetto.CreateField("TipoCertificatore", db::FieldType::Integer);
    soggetto.Open();
    // The values go by position, so they must follow the order in which the fields were created:
    // eleven texts, then the type.
    soggetto.AppendRecord({std::string("Bianchi"), std::string("Luca"), std::string("Via Po"), std::string("3"),
                           std::string("Torino"), std::string("011 123"), std::string("luca@studio.it"),
                           std::string("Ingegnere"), std::string("Ordine TO 123"), std::string("testo"),
                           std::string("note"), 4});
    auto a = Apri();
    a->ImportSubjectFromArchive(soggetto);
    EXPECT_TRUE(a->Modified());
    // The import only fills the buffer; the table is read after the save.
    a->SaveData();
    a.reset();
    const Variant r = Valore("SELECT CognomeSoggettoCertificatore, NomeSoggettoCertificatore, EmailSoggettoCertificatore, "
                             "OrdineSoggettoCertificatore, TipoSoggettoCertificatore FROM DatiGenerali");
    EXPECT_EQ(r[0].AsString(), "Bianchi");
    EXPECT_EQ(r[1].AsString(), "Luca");
    EXPECT_EQ(r[2].AsString(), "luca@studio.it");
    EXPECT_EQ(r[3].AsString(), "Ordine TO 123");
    EXPECT_EQ(r[4].AsInteger(), 4);
}

} // namespace
} // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

TEST_F(Attestato2015, AFuelWithoutHeatingValueAddsNoQuantity)
{
    DatiCompleti();
    Calcola();
    {
        // With the heating value in place the gas consumption is written, so its absence further
        // on is due to the zero alone.
        auto a = Apri();
        EXPECT_NE(Testo(a->GetStandardXML(), "/ape2015/prestazioneImpianti/gasNaturale/consumoAnnuo"), "<none>");
    }
    // The calculated boiler's gas loses its heating value.
    const auto centrali = doc->GetEngine()->GetCentraliTermiche();
    int cambiati = 0;
    for (int i = 0; i < centrali->GetCount(); ++i) {
        // The cast gives null for an item of another kind, and the loop condition then skips it.
        const auto c = std::dynamic_pointer_cast<engine::IUNICentraleTermica>(centrali->GetItem(i));
        for (int g = 0; c && g < c->GetGeneratori()->GetCount(); ++g)
            if (const auto f = c->GetGeneratori()->GetItem(g)->GetCombustibile(); f && f->GetPCI() > 0) {
                // The zero is put straight into the calculated engine. Calcola is not run again,
                // so the energy use stays and only the conversion to a quantity of fuel loses its
                // divisor.
                f->SetPCI(0);
                ++cambiati;
            }
    }
    // If no fuel had been changed, the checks below would prove nothing.
    ASSERT_GT(cambiati, 0);
    auto a = Apri();
    TXMLDocument &xml = a->GetStandardXML();
    EXPECT_EQ(xml.SelectNodes("/ape2015/prestazioneImpianti/gasNaturale")->GetCount(), 0);
    std::ostringstream out;
    xml.SaveToStream(out);
    // A division by zero would reach the file as an infinite or undefined number, so the whole
    // text is searched for both.
    EXPECT_EQ(out.str().find("INF"), std::string::npos);
    EXPECT_EQ(out.str().find("NAN"), std::string::npos);
}

} // namespace
} // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

TEST_F(Attestato2015, APhotovoltaicPlantIsARenewableSource)
{
    DatiCompleti();
    // The electrical plant comes first, because its ID is both the parent of the photovoltaic
    // field and the link stored in the thermal plant.
    const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica", NodoDiTipo(document::tree::kCentraliElettriche),
                           115, 1, {});
    Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, 57, 1, {{"Tipologia", 0}, {"Potenza", 3.0}});
    // Ties the photovoltaic production to the building's thermal plant before the calculation
    // runs.
    Modifica(doc->CentraliTermiche, centrale, {{"ID_FV", ce}});
    Calcola();
    auto a = Apri();
    EXPECT_EQ(a->GeneratoriElettriciCount(), 1);
    TXMLDocument &xml = a->GetStandardXML();
    EXPECT_EQ(xml.SelectNodes("/ape2015/datiImpianti/produzioneFontiRinnovabili/impianto")->GetCount(), 1);
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/produzioneFontiRinnovabili/impianto/tipoImpianto"), "17");
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/produzioneFontiRinnovabili/impianto/vettoriEnergeticiUtilizzati/vettore"),
              "8");
    EXPECT_EQ(Testo(xml, "/ape2015/datiImpianti/produzioneFontiRinnovabili/impianto/potenzaNominale"), "3");
    // Without its installation year the array is to be completed, and the XML
    // would carry the schema's lowest year in its place.
    const auto mancaAnno = [&] {
        std::vector<std::string> l;
        a->CheckData(l, false);
        return std::find(l.begin(), l.end(), "Impianti per la produzione di energia elettrica") != l.end();
    };
    EXPECT_TRUE(a->HasAnnoElettrici());
    EXPECT_TRUE(mancaAnno());
    a->SetAnnoElettrico(a->GeneratoriElettrici().at(0).ID, 2015);
    EXPECT_FALSE(mancaAnno());
    // A second buffer is opened without saving the first: SetAnnoElettrico writes the year to the
    // generator's own row, as the query below confirms.
    auto b = Apri();
    EXPECT_EQ(Testo(b->GetStandardXML(), "/ape2015/datiImpianti/produzioneFontiRinnovabili/impianto/annoInstallazione"),
              "2015");
    EXPECT_EQ(Valore("SELECT AnnoInstallazione FROM GeneratoriElettrici").AsInteger(), 2015);
}

} // namespace
} // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

TEST_F(Attestato2015, CertifierExportedToTheUserSubjectsArchive)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    auto a = Apri();
    // The certifier has no name yet, and an export without one is refused with a warning.
    EXPECT_THROW(a->EsportaCertificatore(*archivio), EWarning);
    Generali({{"CognomeSoggettoCertificatore", "Rossi"}, {"NomeSoggettoCertificatore", "Anna"},
              {"EmailSoggettoCertificatore", "anna@studio.it"}});
    // The first buffer was loaded before the name was written, so a new one is opened.
    a = Apri();
    // The subject is named surname first, then name.
    EXPECT_EQ(a->EsportaCertificatore(*archivio), "Rossi Anna");
    // A second export gets a name of its own in the same folder.
    const std::string secondo = a->EsportaCertificatore(*archivio);
    EXPECT_NE(secondo, "Rossi Anna");
    db::TADOConnection &c = archivio->Connection;
    // Exported subjects go into a folder record, type 3, which the export itself provides.
    const int cartella =
        db::LookupValue(c, "SELECT ID FROM Soggetti WHERE Nome = 'Elementi esportati' AND Tipo = 3").AsInteger();
    EXPECT_GT(cartella, 0);
    // Both exports are there as type 8 records under the same folder: the second neither replaced
    // the first nor opened a folder of its own.
    EXPECT_EQ(db::LookupValue(c, "SELECT Count(*) FROM Soggetti WHERE ParentID = ? AND Tipo = 8", cartella).AsInteger(), 2);
    EXPECT_EQ(db::LookupValue(c, "SELECT Mail FROM Soggetti WHERE Nome = 'Rossi Anna'").AsString(), "anna@studio.it");
}

} // namespace
} // namespace kelvo::certificates
