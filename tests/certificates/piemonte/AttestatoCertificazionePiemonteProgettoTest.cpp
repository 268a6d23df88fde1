// The Piemonte certificate on the small test building calculated with the
// regional method before the 2015 rules: the defaults kept in the edit buffer,
// the cadastral row, the export checks in their order, the co-certifier, the
// scenario import, and the registry's file validated against its schema.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/piemonte/AttestatoCertificazionePiemonte.h"
#include "editor/EdificioCalcolo.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;

const std::string kSchemaCertificatoPiemonte = std::string(KELVO_SOURCE_DIR) + "/data/xsd/piemonte-certificato-2.0.1.xsd";

std::string LeggiCertificato(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CertificazionePiemonte : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 4}, {"DataApplicazione", kData2014}});
        doc->Certificazioni.Locate("ID", certificazione);
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
    }
    std::unique_ptr<TAttestatoCertificazionePiemonte> Apri()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        return std::make_unique<TAttestatoCertificazionePiemonte>(*doc);
    }
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    // Every row of the table, column by column, as text.
    std::string Tabella(const std::string &nome)
    {
        auto q = db::NewSQLQuery(doc->Connection, "SELECT * FROM [" + nome + "]", Variant());
        q->Open();
        std::string r = nome + "\n";
        for (q->First(); !q->Eof(); q->Next()) {
            for (const auto &f : q->Fields()) {
                const Variant v = f->Value();
                r += v.IsNullOrEmpty() ? std::string("null") : v.AsString();
                r += "|";
            }
            r += "\n";
        }
        return r;
    }
    // Every table of the document.
    std::string Stato()
    {
        auto t = db::NewSQLQuery(doc->Connection,
                                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                 "ORDER BY name",
                                 Variant());
        t->Open();
        std::string r;
        for (t->First(); !t->Eof(); t->Next()) r += Tabella(t->FieldByName("name").AsString());
        return r;
    }
    // Everything the checks ask for, so that a test can empty one datum.
    void DatiCompleti()
    {
        Generali({{"AnnoCostruzione", 1975}, {"Indirizzo", "Via Po"}, {"Civico", "7"}, {"CAP", "10123"}});
        Modifica(doc->Certificazioni, certificazione,
                 {{"ERTipologiaEdiliziaAltro", "Edificio in linea"}, {"MotivazioneRilascio", 4},
                  {"DatiRedazione", 3}, {"VeNetCombustibileRiscaldamento", 3}, {"VeNetCombustibileACS", 12}});
    }
    // xmllint's verdict on the file; empty when valid.
    static std::string Xmllint(const std::string &file)
    {
        const std::string cmd = "xmllint --noout --schema '" + kSchemaCertificatoPiemonte + "' '" + file + "' 2>&1";
        std::string out;
        if (FILE *p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            if (pclose(p) == 0) return {};
        }
        return out.empty() ? "xmllint failed" : out;
    }
    static std::string Elemento(TXMLDocument &xml, const std::string &nome)
    {
        const IXMLNodePtr e = xml.EnsureRoot()->FindChild(nome);
        return e ? e->GetText() : std::string("<none>");
    }
    std::string file;
};

TEST_F(CertificazionePiemonte, DefaultsWaitInTheBufferAndCancellingLeavesEveryTableAsItWas)
{
    const Variant null = Variant::Null();
    const struct {
        int TipoVerifica, TipoIntervento;
        Variant Motivazione, Redazione;
        int MotivazioneAttesa, RedazioneAttesa;
    } casi[] = {
        {2, 0, 5, 3, 3, 3},       // tax deduction: "Riqualificazione energetica" over a stored reason
        {0, 0, 5, null, 5, 2},    // no works: the stored reason stays; no drafting choice: "Rilievo"
        {0, 0, null, 1, 8, 1},    // no reason stored: "Altro"
        {0, 1, 4, 3, 1, 1},       // new building: "Nuova costruzione", "Documentazione progettuale"
        {1, 2, 7, 3, 2, 3},       // other works keep a drafting choice
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::to_string(c.TipoVerifica) + "/" + std::to_string(c.TipoIntervento));
        Generali({{"TipoVerifica", c.TipoVerifica}, {"TipoIntervento", c.TipoIntervento}});
        Modifica(doc->Certificazioni, certificazione,
                 {{"MotivazioneRilascio", c.Motivazione}, {"DatiRedazione", c.Redazione}});
        const std::string prima = Stato();
        ASSERT_NE(prima.find("\nCertificazioni_DatiCatastali\n"), std::string::npos);
        auto a = Apri();
        EXPECT_EQ(a->Certificazioni.FieldByName("MotivazioneRilascio").AsInteger(), c.MotivazioneAttesa);
        EXPECT_EQ(a->Certificazioni.FieldByName("DatiRedazione").AsInteger(), c.RedazioneAttesa);
        EXPECT_EQ(Stato(), prima) << "opening stores nothing";
        a->CancelEdits();
        a.reset();
        EXPECT_EQ(Stato(), prima) << "cancelling stores nothing";
    }
    // Applied, the defaults are stored with the other edits.
    Generali({{"TipoVerifica", 2}});
    auto a = Apri();
    EXPECT_TRUE(a->Modified());
    a->SaveData();
    EXPECT_EQ(Valore("SELECT MotivazioneRilascio FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 3);
}

TEST_F(CertificazionePiemonte, TheFirstApplyCreatesTheCadastralRowWithTheTextsCut)
{
    ASSERT_EQ(Valore("SELECT Count(*) FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsInteger(),
              0);
    auto a = Apri();
    a->SetCatasto("A1234567", "0012345", "1234567890ab", "\u00e8567890");
    a->SaveData();
    const Variant riga = Valore("SELECT Sezione, Foglio, Mappale, Subalterno FROM Certificazioni_DatiCatastali "
                                "WHERE ParentID = ?",
                                certificazione);
    ASSERT_TRUE(riga.IsArray());
    EXPECT_EQ(riga[0].AsString(), "A1234");
    EXPECT_EQ(riga[1].AsString(), "00123");
    EXPECT_EQ(riga[2].AsString(), "123456789");
    EXPECT_EQ(riga[3].AsString(), "\u00e8567") << "characters, not bytes";
    // A second apply edits the same row.
    a->SetCatasto("B", "1", "2", "3");
    a->SaveData();
    EXPECT_EQ(Valore("SELECT Count(*) FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsInteger(),
              1);
    EXPECT_EQ(Apri()->Particella, "2");
}

TEST_F(CertificazionePiemonte, ExportChecksStopAtTheFirstMissingDatumInOrder)
{
    DatiCompleti();
    const struct {
        const char *Tabella, *Campo;
        Variant Vuoto;
        const char *Messaggio;
    } casi[] = {
        {"G", "AnnoCostruzione", 0, "Anno di costruzione non valido"},
        {"C", "ERTipologiaEdiliziaAltro", std::string(" "), "Inserire la tipologia dell'edificio"},
        {"C", "MotivazioneRilascio", 0, "Inserire la motivazione del rilascio del certificato"},
        {"C", "DatiRedazione", Variant::Null(), "Inserire il tipo di dati utilizzati per la redazione"},
        {"C", "VeNetCombustibileRiscaldamento", 0, "Inserire il combustibile per il riscaldamento"},
        {"C", "VeNetCombustibileACS", Variant::Null(),
         "Inserire il combustibile per la produzione di acqua calda sanitaria"},
    };
    EXPECT_NO_THROW(Apri()->CheckData());
    // Emptied from the last to the first: each time the earliest check speaks.
    for (int i = int(std::size(casi)) - 1; i >= 0; --i) {
        auto a = Apri();
        if (std::string(casi[i].Tabella) == "G")
            a->SetGen(casi[i].Campo, casi[i].Vuoto);
        else
            a->SetCert(casi[i].Campo, casi[i].Vuoto);
        try {
            a->CheckData();
            ADD_FAILURE() << casi[i].Campo;
        } catch (const EWarning &e) {
            EXPECT_EQ(std::string(e.what()), casi[i].Messaggio);
        }
        a->SaveData();
    }
}

TEST_F(CertificazionePiemonte, CoCertifierExportRefusesAnEmptyNameAndMakesASecondNameUnique)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    auto a = Apri();
    try {
        a->EsportaCoCertificatore(*archivio);
        ADD_FAILURE() << "an empty co-certifier was exported";
    } catch (const EWarning &e) {
        EXPECT_EQ(std::string(e.what()), "Nominativo del soggetto non specificata.\rImpossibile effettuare l'esportazione.");
    }
    a->SetGen("CognomeSoggettoCertificatore2", "Bianchi");
    a->SetGen("NomeSoggettoCertificatore2", "Luca");
    const std::string primo = a->EsportaCoCertificatore(*archivio), secondo = a->EsportaCoCertificatore(*archivio);
    EXPECT_EQ(primo, "Bianchi Luca");
    EXPECT_NE(secondo, primo);
    db::TADOConnection &c = archivio->Connection;
    EXPECT_EQ(db::LookupValue(c, "SELECT Count(*) FROM Soggetti WHERE CognomeSoggetto = 'Bianchi' AND Tipo = 8 "
                                 "AND ParentID = (SELECT ID FROM Soggetti WHERE Nome = 'Elementi esportati')")
                  .AsInteger(),
              2);
    EXPECT_EQ(db::LookupValue(c, "SELECT NomeSoggetto FROM Soggetti WHERE Nome = ?", Variant(secondo)).AsString(),
              "Luca");
}

TEST_F(CertificazionePiemonte, TheScenarioGivesItsOwnAchievableIndex)
{
    TXMLDocument xml;
    xml.LoadFromBytes("<scenario id=\"5\"><EP>61.25</EP><classe>C</classe><interventi>"
                      "<intervento><id>1</id><EP>90.5</EP></intervento><intervento><id>2</id><EP>80</EP></intervento>"
                      "<intervento><id>3</id><EP>75</EP></intervento></interventi></scenario>",
                      "");
    auto a = Apri();
    a->ImportaScenario(xml.EnsureRoot());
    EXPECT_DOUBLE_EQ(a->Certificazioni.FieldByName("EPglRagg").AsFloat(), 61.25);

    TXMLDocument vuoto;
    vuoto.LoadFromBytes("<scenario id=\"5\"><EP>50</EP><interventi/></scenario>", "");
    EXPECT_THROW(a->ImportaScenario(vuoto.EnsureRoot()), EWarning);
    EXPECT_DOUBLE_EQ(a->Certificazioni.FieldByName("EPglRagg").AsFloat(), 61.25) << "unchanged";
}

TEST_F(CertificazionePiemonte, TheFileValidatesAndAgreesWithTheEngine)
{
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
    DatiCompleti();
    Calcola();
    auto a = Apri();
    a->SetCatasto("A", "12", "345", "6");
    a->SetCert("DataSopralluogo", Variant::FromDateTime(EncodeDate(2014, 3, 5)));
    // The project keeps the distribution kind as a number.
    a->SetCert("TipoDistribuzione", 2);
    a->SaveData();
    file = dir + "/piemonte.xml";
    ASSERT_NO_THROW(a->EsportaXML(file));
    EXPECT_EQ(Xmllint(file), "");
    const std::string testo = LeggiCertificato(file);
    EXPECT_EQ(testo.find("INF"), std::string::npos);
    EXPECT_EQ(testo.find("NAN"), std::string::npos);

    TXMLDocument xml;
    xml.LoadFromBytes(testo, file);
    const IXMLNodePtr root = xml.EnsureRoot();
    EXPECT_EQ(root->GetName(), "certificato");
    EXPECT_EQ(root->GetAttribute("versione")->GetText(), "2.0.1");
    EXPECT_EQ(root->GetChildCount(), 104);
    EXPECT_EQ(root->FindChild("aziendaCertificata")->FindChild("email")->GetText(), "assistenza@tessaril.it");

    const auto cert = a->CertificazioneMotore();
    ASSERT_NE(cert, nullptr);
    const engine::IUNIEnginePtr e = doc->GetEngine();
    const double ref = e->IsIndiceSuSuperficie(cert->GetClasse()) ? cert->GetSuperficieUtile() : cert->GetVolumeLordo();
    const double epi = cert->GetQPnren()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->Sum() / ref;
    const auto numero = [&](const char *n) { return std::stod(Elemento(xml, n)); };
    EXPECT_NEAR(numero("indicePrestazioneEnergRiscaldamentoEpi"), epi, 5e-5);
    // Without an achievable index of its own the heating index stands for it.
    EXPECT_EQ(Elemento(xml, "indicePrestazioneEnergRaggiungibile"), Elemento(xml, "indicePrestazioneEnergRiscaldamentoEpi"));
    EXPECT_NEAR(numero("fattoreForma"), cert->GetSuperficieDisperdente() / cert->GetVolumeLordo(), 5e-5);
    EXPECT_EQ(Elemento(xml, "particella"), "345");
    EXPECT_EQ(Elemento(xml, "dataSopralluogo"), "2014-03-05");
    EXPECT_EQ(Elemento(xml, "tipoDistribuzione"), "2") << "the plant heats the certified zone";
    EXPECT_EQ(Elemento(xml, "motivazioneRilascio"), "4");
    EXPECT_EQ(Elemento(xml, "fonteEnergeticaUtilizzataAcs"), "12");
    EXPECT_EQ(Elemento(xml, "tipoImpianto"), "1") << "one plant for the one unit";
    EXPECT_EQ(Elemento(xml, "unitaImmobiliariServite"), "1");
    // A gas boiler alone: no heat pump, no renewable production.
    EXPECT_EQ(Elemento(xml, "coefficientePrestazionePompaCalore"), "");
    EXPECT_EQ(Elemento(xml, "limiteNormativoPrestazionePompa"), "");
    EXPECT_EQ(Elemento(xml, "tecnologieUsoFontiRinnovabili"), "");
    EXPECT_EQ(Elemento(xml, "autoconsumoTermico"), "");
    EXPECT_EQ(Elemento(xml, "autoconsumoElettrico"), "");
    EXPECT_EQ(Elemento(xml, "energiaTermicaProdotta"), "0");
    EXPECT_EQ(Elemento(xml, "energiaElettricaProdotta"), "0");
    const int classe = std::stoi(Elemento(xml, "codiceClasseEnergica"));
    EXPECT_GE(classe, 1);
    EXPECT_LE(classe, 9);
    EXPECT_EQ(Elemento(xml, "classeEnergGlobaleNazionaleEdificio"),
              std::to_string(GetClasseNazionaleCode(cert->GetClasseIT())));

    // An index of its own is written as it is.
    a->SetCert("EPglRagg", 45.12345);
    a->SaveData();
    auto x = a->BuildXML();
    EXPECT_EQ(Elemento(*x, "indicePrestazioneEnergRaggiungibile"), "45.1235");
}

TEST_F(CertificazionePiemonte, AZeroVolumeStopsTheExportNamingTheElementAndKeepsThePreviousFile)
{
    DatiCompleti();
    Calcola();
    auto a = Apri();
    file = dir + "/piemonte.xml";
    ASSERT_NO_THROW(a->EsportaXML(file));
    const std::string prima = LeggiCertificato(file);
    a->CertificazioneMotore()->SetVolumeLordo(0);
    try {
        a->EsportaXML(file);
        ADD_FAILURE() << "the export went on";
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("\"fattoreForma\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(LeggiCertificato(file), prima);
    // A zero floor area on an index per area names its first row.
    a->CertificazioneMotore()->SetVolumeLordo(300);
    a->CertificazioneMotore()->SetSuperficieUtile(0);
    try {
        a->BuildXML();
        ADD_FAILURE() << "the export went on";
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("\"fabbisognoEnergiaUtileIdeale\""), std::string::npos) << e.what();
    }
}

// Heating and hot water wholly from renewables: the quota is 100 and the
// efficiency that divides by the non-renewable energy is written 0, not INF.
TEST_F(CertificazionePiemonte, AnAllRenewableCertificateWritesAQuotaOf100)
{
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
    DatiCompleti();
    Calcola();
    auto a = Apri();
    const auto cert = a->CertificazioneMotore();
    ASSERT_NE(cert, nullptr);
    using enum engine::TUNIServizio;
    for (engine::TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda})
        for (int m = 1; m <= 12; ++m) {
            cert->GetQPnren()->GetServizio(s)->SetValue(m, 0);
            cert->GetQPren()->GetServizio(s)->SetValue(m, 100);
        }
    file = dir + "/rinnovabile.xml";
    ASSERT_NO_THROW(a->EsportaXML(file));
    EXPECT_EQ(Xmllint(file), "");
    auto xml = a->BuildXML();
    EXPECT_EQ(Elemento(*xml, "quotaEnergiaCopertaFontiRinnovabili"), "100");
    EXPECT_EQ(Elemento(*xml, "rendimentoMedioGlobaleImpiantoTermicoEtag"), "0");
    EXPECT_EQ(Elemento(*xml, "indicePrestazioneEnergRiscaldamentoEpi"), "0");
}

TEST_F(CertificazionePiemonte, WithoutCalculationTheFileIsRefused)
{
    DatiCompleti();
    try {
        Apri()->BuildXML();
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(std::string(e.what()), "Calcolo non ancora effettuato");
    }
}

} // namespace
} // namespace kelvo::certificates
