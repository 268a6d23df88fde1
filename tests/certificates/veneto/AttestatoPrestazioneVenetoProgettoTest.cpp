// The Veneto certificate on the small test building calculated with the
// Veneto method: the codes proposed when the dialog opens (kept in the edit
// buffer), the request type, the registry's data check and the Ve.Net. file,
// validated against its schema.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/veneto/AttestatoPrestazioneVeneto.h"
#include "certificates/ValidazioneSchema.h"
#include "editor/EdificioCalcolo.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;

const std::string kSchemaVeneto = std::string(KELVO_SOURCE_DIR) + "/data/xsd/venet-certificato.xsd";
constexpr double kOggiVeneto = 46000;  // 9 December 2025

class AttestatoVenetoProgetto : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 8}, {"DataApplicazione", kData2014}});
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    std::unique_ptr<TAttestatoPrestazioneVeneto> Apri()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoPrestazioneVeneto>(*doc);
        a->Oggi = [] { return kOggiVeneto; };
        a->CodiceISTATComune = [](const std::string &Nome, const std::string &Provincia) {
            return Nome == "Padova" && Provincia == "PD" ? std::string("028060") : std::string();
        };
        a->LoadData();
        return a;
    }
    // Every row of the tables the dialog may write, as text.
    std::string Tabelle()
    {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Proprietari", "Certificazioni_DatiCatastali"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            out += std::string(t) + ":\n";
            for (q->First(); !q->Eof(); q->Next()) {
                for (const auto &f : q->Fields()) out += f->FieldName() + "=" + (f->IsNull() ? "<null>" : f->AsString()) + ";";
                out += "\n";
            }
        }
        return out;
    }
    // The data the registry asks for, all present and valid.
    void DatiCompleti()
    {
        Esegui("UPDATE DatiGenerali SET Indirizzo = 'Via Roma', Civico = '5', AnnoCostruzione = 1990, "
               "TipoSoggettoCertificatore = 2, CodiceISTAT = '028060', VeNetTipologiaEdilizia = 19, "
               "VeNetTipologiaCostruttiva = 'legno', TipoIntervento = 0");
        Esegui("UPDATE Certificazioni SET NumeroAppartamenti = 1, VeNetProvenienza = 'PROGETTO', "
               "AnnoInstallazioneRiscaldamento = 2000, AnnoInstallazioneACS = 2000, VeNetTipoRiscaldamento = 1, "
               "VeNetCombustibileRiscaldamento = 1, VeNetTipoACS = 1, VeNetCombustibileACS = 1, "
               "VeNetTipoRichiesta = 're', DataRilascio = ? WHERE ID = ?",
               Variant::Array({Variant::FromDateTime(kOggiVeneto), Variant(certificazione)}));
        Esegui("INSERT INTO Certificazioni_DatiCatastali (ParentID, Foglio, Mappale, Subalterno) VALUES (?, '12', '345', '6')",
               certificazione);
        Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Indirizzo, Civico, Comune, Provincia) "
               "VALUES (?, 'Rossi', 'Mario', 'Via Po', '3', 'Padova', 'PD')",
               certificazione);
        db::RequeryDataSet(doc->DatiGenerali);
        db::RequeryDataSet(doc->Certificazioni);
    }
    static std::string Messaggio(const std::function<void()> &F)
    {
        try {
            F();
        } catch (const EWarning &e) {
            return e.what();
        }
        return {};
    }
    std::string Scrivi(TAttestatoPrestazioneVeneto &a, const std::string &nome = "venet.xml")
    {
        const std::string file = dir + "/" + nome;
        a.Esporta(file);
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string Elemento(const std::string &Testo, const std::string &XPath)
    {
        TXMLDocument x;
        x.LoadFromBytes(Testo, "");
        const IXMLNodeListPtr l = x.SelectNodes(XPath);
        return l && l->GetCount() > 0 ? l->GetItem(0)->GetText() : std::string("<none>");
    }
    static int Conta(const std::string &Testo, const std::string &XPath)
    {
        TXMLDocument x;
        x.LoadFromBytes(Testo, "");
        const IXMLNodeListPtr l = x.SelectNodes(XPath);
        return l ? l->GetCount() : 0;
    }
};

TEST_F(AttestatoVenetoProgetto, TheProposalsAndTheRequestTypeStayInTheEditBufferUntilApplied)
{
    Calcola();
    Esegui("UPDATE DatiGenerali SET TipoIntervento = 0");
    db::RequeryDataSet(doc->DatiGenerali);
    const std::string prima = Tabelle();
    {
        auto a = Apri();
        // The condensing boiler of an autonomous plant proposes its own code for
        // heating, never "Altro"; a null request type becomes "pp".
        EXPECT_EQ(a->Certificazioni.FieldByName("VeNetTipoRiscaldamento").AsInteger(), 1);
        EXPECT_EQ(a->Certificazioni.FieldByName("VeNetTipoRichiesta").AsString(), "pp");
        EXPECT_EQ(a->Certificazioni.FieldByName("VeNetRinnTipoTermica").AsInteger(), 11);
        EXPECT_TRUE(a->Modified()) << "\"Applica\" is enabled";
        EXPECT_TRUE(a->RichiestaAbilitata);
        EXPECT_EQ(a->RichiesteOfferte(), (std::vector<std::string>{"pp", "re", "lo", "de"}));
        EXPECT_FALSE(a->ServizioAbilitato[2]) << "\"Solo ACS\" is disabled";
        a->CancelEdits();
    }
    EXPECT_EQ(Tabelle(), prima) << "opening and cancelling stores nothing";

    // A chosen value stays; applying stores the proposals.
    Esegui("UPDATE Certificazioni SET VeNetTipoRiscaldamento = 22 WHERE ID = ?", certificazione);
    db::RequeryDataSet(doc->Certificazioni);
    {
        auto a = Apri();
        EXPECT_EQ(a->Certificazioni.FieldByName("VeNetTipoRiscaldamento").AsInteger(), 22);
        a->SaveData();
    }
    EXPECT_EQ(Valore("SELECT VeNetTipoRichiesta FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "pp");
    EXPECT_EQ(Valore("SELECT VeNetTipoRiscaldamento FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 22);
}

// What the document holds is proposed where the certificate has none, and
// what the certificate holds stays: the generators' installation years, the
// building's parcels and units, the plant typed as centralised.
TEST_F(AttestatoVenetoProgetto, TheDialogProposesWhatTheDocumentHolds)
{
    const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
    Esegui("UPDATE Edifici SET Foglio = '12', Particella = '345' WHERE ID = ?", edificio);
    Esegui("INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, '1')", subalterno);
    Esegui("UPDATE GeneratoriTermici SET AnnoInstallazione = 2012");
    Esegui("UPDATE CentraliTermiche SET TipoImpianto = 1");
    Calcola();
    {
        auto a = Apri();
        const auto c = [&](const char *n) { return a->Certificazioni.FieldByName(n).Value(); };
        EXPECT_EQ(c("AnnoInstallazioneRiscaldamento").AsInteger(), 2012);
        EXPECT_EQ(c("AnnoInstallazioneACS").AsInteger(), 2012);
        EXPECT_TRUE(c("AnnoInstallazioneRaff").IsNull()) << "no cooling plant";
        // The condensing boiler of a centralised plant.
        EXPECT_EQ(c("VeNetTipoRiscaldamento").AsInteger(), 23);
        ASSERT_EQ(a->RigheCatastali.Count(), 1);
        EXPECT_EQ(a->RigheCatastali.Valore(0, "Foglio").AsString(), "12");
        EXPECT_EQ(a->RigheCatastali.Valore(0, "Mappale").AsString(), "345");
        EXPECT_EQ(a->RigheCatastali.Valore(0, "Subalterno").AsString(), "1");
        // The user may change what is proposed; applying stores that one value.
        a->RigheCatastali.SetValore(0, "Subalterno", std::string("2"));
        a->Certificazioni.FieldByName("AnnoInstallazioneACS").SetValue(2015);
        a->SaveData();
    }
    EXPECT_EQ(Valore("SELECT Subalterno FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsString(),
              "2");
    EXPECT_EQ(Valore("SELECT AnnoInstallazioneACS FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 2015);
    {
        // What is stored stays; nothing is proposed over it.
        Esegui("UPDATE GeneratoriTermici SET AnnoInstallazione = 2020");
        auto a = Apri();
        EXPECT_EQ(a->Certificazioni.FieldByName("AnnoInstallazioneRiscaldamento").AsInteger(), 2012);
        EXPECT_EQ(a->Certificazioni.FieldByName("AnnoInstallazioneACS").AsInteger(), 2015);
        EXPECT_EQ(a->RigheCatastali.Count(), 1);
        a->CancelEdits();
    }
}

TEST_F(AttestatoVenetoProgetto, TheRequestType)
{
    const struct {
        int TipoIntervento;
        const char *Stored;  // nullptr: Null
        const char *Atteso;
        bool Abilitato;
    } casi[] = {
        {1, "pp", "nc", false}, {1, nullptr, "nc", false}, {0, "nc", "pp", true}, {0, nullptr, "pp", true},
        {0, "xx", "pp", true},  {2, "lo", "lo", true},     {0, "de", "de", true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.Stored ? c.Stored : "<null>") + " " + std::to_string(c.TipoIntervento));
        Esegui("UPDATE DatiGenerali SET TipoIntervento = ?", c.TipoIntervento);
        Esegui("UPDATE Certificazioni SET VeNetTipoRichiesta = ? WHERE ID = ?",
               Variant::Array({c.Stored ? Variant(std::string(c.Stored)) : Variant::Null(), Variant(certificazione)}));
        db::RequeryDataSet(doc->DatiGenerali);
        db::RequeryDataSet(doc->Certificazioni);
        auto a = Apri();
        EXPECT_EQ(a->Certificazioni.FieldByName("VeNetTipoRichiesta").AsString(), c.Atteso);
        EXPECT_EQ(a->RichiestaAbilitata, c.Abilitato);
        a->CancelEdits();
    }
}

TEST_F(AttestatoVenetoProgetto, TheCheckListsEverythingMissingInOneMessage)
{
    Calcola();
    DatiCompleti();
    {
        auto a = Apri();
        a->ReadImprovements();
        a->ReadPlants();
        EXPECT_EQ(Messaggio([&] { a->CheckData(); }), "") << "complete data pass";
    }
    const struct {
        const char *Caso;
        const char *SQL;  // on the certificate (?) unless it names DatiGenerali
        std::vector<std::string> Righe;  // expected lines; empty: passes
    } casi[] = {
        {"year 2050", "UPDATE DatiGenerali SET AnnoCostruzione = 2050", {}},
        {"year 2051", "UPDATE DatiGenerali SET AnnoCostruzione = 2051",
         {"Specificare un anno di costruzione valido (1000 < anno < 2050)"}},
        {"released yesterday", "UPDATE Certificazioni SET DataRilascio = 45999 WHERE ID = ?",
         {"Specificare una data di rilascio non antecedente alla data odierna"}},
        {"an owner without a province", "UPDATE Proprietari SET Provincia = NULL", {"Dati proprietari incompleti"}},
        {"an owner's municipality not in the archive", "UPDATE Proprietari SET Comune = 'Atlantide' WHERE Cognome = 'Rossi'",
         {"Comune del proprietario Rossi Mario non trovato"}},
        // An empty plant type and an empty fuel get the proposal again.
        {"no hot-water fuel, no provenance",
         "UPDATE Certificazioni SET VeNetTipoRiscaldamento = NULL, VeNetCombustibileACS = NULL, "
         "VeNetProvenienza = NULL WHERE ID = ?",
         {"Provenienza dati di ingresso"}},
        {"lighting without year and power", "UPDATE Certificazioni SET VeNetTipoIlluminazione = 7 WHERE ID = ?",
         {"Anno Illuminazione", "Potenza Illuminazione"}},
        {"lighting type 0", "UPDATE Certificazioni SET VeNetTipoIlluminazione = 0 WHERE ID = ?", {}},
        {"2001 flats", "UPDATE Certificazioni SET NumeroAppartamenti = 2001 WHERE ID = ?",
         {"Specificare un numero di appartamenti valido (0 < numero < 2000)"}},
        {"no typology", "UPDATE DatiGenerali SET VeNetTipologiaEdilizia = NULL, VeNetTipologiaCostruttiva = '  '",
         {"Specificare la tipologia edilizia", "Specificare la tipologia costruttiva"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Calcola());
        DatiCompleti();
        Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Indirizzo, Civico, Comune, Provincia) "
               "VALUES (?, 'Bianchi', 'Anna', 'Via Po', '4', 'Padova', 'PD')",
               certificazione);
        if (std::string(c.SQL).find('?') != std::string::npos) Esegui(c.SQL, certificazione);
        else Esegui(c.SQL);
        db::RequeryDataSet(doc->DatiGenerali);
        db::RequeryDataSet(doc->Certificazioni);
        auto a = Apri();
        a->ReadImprovements();
        a->ReadPlants();
        const std::string m = Messaggio([&] { a->CheckData(); });
        if (c.Righe.empty()) {
            EXPECT_EQ(m, "");
            continue;
        }
        std::string atteso = "Alcuni dati sono mancanti o incompleti:\r\r";
        for (const std::string &r : c.Righe) atteso += r + "\r\n";
        EXPECT_EQ(m, atteso);
    }
}

TEST_F(AttestatoVenetoProgetto, TheImprovementsAndTheirPayback)
{
    Calcola();
    DatiCompleti();
    auto a = Apri();
    a->Raccomandazioni.Righe[0].Nome = "Cappotto";
    a->Raccomandazioni.Righe[0].Prestazione = 81.234;
    // A class typed on another scale: the certificate's own scale names it.
    a->Raccomandazioni.Righe[0].Classe = std::string("A1");
    a->Raccomandazioni.Righe[0].TempoRitorno = 10;
    a->Raccomandazioni.Righe[2].Nome = "Caldaia";  // an empty row between named ones is skipped
    a->Raccomandazioni.Righe[2].TempoRitorno = 0;
    a->Raccomandazioni.PER.Prestazione = 70.0;
    a->Raccomandazioni.PER.Classe = std::string("B");
    a->Raccomandazioni.PER.TempoRitorno = 7;
    a->ReadImprovements();
    a->ReadPlants();
    ASSERT_EQ(a->Interventi.size(), 2u);
    EXPECT_EQ(a->Interventi[0].Prestazione, "81,23/B") << "the program's number format, the certificate's scale";
    EXPECT_EQ(a->Interventi[1].Testo, "Caldaia");
    EXPECT_EQ(a->PrestazioneRaggiungibile.Prestazione, "70/B");
    EXPECT_EQ(Messaggio([&] { a->CheckData(); }),
              "Alcuni dati sono mancanti o incompleti:\r\rIntervento Cappotto non valido: il tempo di ritorno deve "
              "essere compreso tra 1 e 9\r\n");
    a->Raccomandazioni.Righe[0].TempoRitorno = 3;
    a->ReadImprovements();
    const std::string xml = Scrivi(*a);
    EXPECT_EQ(ErroriSchema(xml, kSchemaVeneto), std::vector<std::string>{});
    EXPECT_EQ(Conta(xml, "/certificato/raccomandazioni"), 2);
    EXPECT_EQ(Elemento(xml, "/certificato/raccomandazioni[2]/tempo_ritorno"), "") << "payback 0 is empty";
    EXPECT_EQ(Elemento(xml, "/certificato/raccomandazioni[1]/tempo_ritorno"), "3");
    EXPECT_EQ(Elemento(xml, "/certificato/dati_edificio/tempo_ritorno"), "7");
    EXPECT_EQ(Elemento(xml, "/certificato/dati_edificio/prestazione_raggiungibile"), "70/B");
}

TEST_F(AttestatoVenetoProgetto, TheVeNetFileValidatesAndCarriesTheRegistryCodes)
{
    Calcola();
    DatiCompleti();
    Esegui("UPDATE Certificazioni SET Sopralluogo1 = 1, Sopralluogo3 = 1, NoteCertificato = ?, "
           "VeNetTipoIlluminazione = 7, VeNetAnnoIlluminazione = 2010, VeNetPotenzaIlluminazione = 1.234 WHERE ID = ?",
           Variant::Array({Variant(std::string(5000, 'n')), Variant(certificazione)}));
    db::RequeryDataSet(doc->Certificazioni);
    auto a = Apri();
    const std::string xml = Scrivi(*a);
    EXPECT_EQ(ErroriSchema(xml, kSchemaVeneto), std::vector<std::string>{}) << xml;
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml.substr(0, 60);
    const std::map<std::string, std::string> attesi = {
        {"/certificato/tipologia_edificio", "re"},
        {"/certificato/tipo_richiesta", "re"},
        {"/certificato/riferimenti_catastali/foglio", "12"},
        {"/certificato/riferimenti_catastali/cod_comune", "028060"},
        {"/certificato/dati_proprietario/nome", "Mario Rossi"},
        {"/certificato/dati_proprietario/cod_comune", "028060"},
        {"/certificato/edificio/tipologia_edilizia", "19"},
        {"/certificato/edificio/tipologia_costruttiva", "LEGNO"},
        {"/certificato/edificio/altra_tipologia", ""},
        {"/certificato/impianti/riscaldamento/tipologia", "1"},
        {"/certificato/impianti/riscaldamento/anno_installazione", "2000"},
        {"/certificato/impianti/raffrescamento_flag", "false"},
        {"/certificato/impianti/Illuminazione/tipologia", "7"},
        {"/certificato/impianti/Illuminazione/potenza_nominale", "1.23"},
        {"/certificato/impianti/fontirinnovabili_flag", "false"},
        {"/certificato/certificatore/tipo", "ta"},
        {"/certificato/certificatore/sopralluoghi", "1\r\n3"},
        {"/certificato/certificatore/software", "Tessaril Kelvo v3"},
        {"/certificato/certificatore/data_emissione", "2025-12-09"},
    };
    for (const auto &[percorso, valore] : attesi) EXPECT_EQ(Elemento(xml, percorso), valore) << percorso;
    EXPECT_EQ(Elemento(xml, "/certificato/note").size(), 3000u);
    EXPECT_EQ(Elemento(xml, "/certificato/classificazione_edificio/riferimento_classeG"),
              Elemento(xml, "/certificato/classificazione_edificio/riferimento_classeF"));
    EXPECT_EQ(Elemento(xml, "/certificato/classificazione_edificio/riferimento_legislativo"),
              Elemento(xml, "/certificato/classificazione_edificio/riferimento_classeC"));
    EXPECT_EQ(Conta(xml, "/certificato/raccomandazioni"), 0);
    // The heating power is the plants' number (the boiler's 25 kW), not the shown text.
    EXPECT_EQ(Elemento(xml, "/certificato/impianti/riscaldamento/potenza_nominale"), "25");

    // The heating-only document: the hot-water flag takes its section's place.
    a->GruppoVisibile[1] = false;
    const std::string solo = Scrivi(*a, "solo.xml");
    EXPECT_EQ(ErroriSchema(solo, kSchemaVeneto), std::vector<std::string>{});
    EXPECT_EQ(Elemento(solo, "/certificato/impianti/acquacalda_flag"), "false");
    EXPECT_EQ(Conta(solo, "/certificato/impianti/acqua_calda_sanitaria"), 0);

    // The same bytes whatever the process's locale.
    if (std::setlocale(LC_ALL, "it_IT.UTF-8")) {
        const std::string it = Scrivi(*a, "solo-it.xml");
        std::setlocale(LC_ALL, "C");
        EXPECT_EQ(it, solo);
    }
}

TEST_F(AttestatoVenetoProgetto, AFailedExportSaysWhyAndLeavesThePreviousFile)
{
    Calcola();
    DatiCompleti();
    auto a = Apri();
    const std::string file = dir + "/venet.xml";
    std::ofstream(file) << "previous";
    // A zero floor area: the envelope quality cannot be computed.
    a->EPeInvol = std::numeric_limits<double>::infinity();
    const std::string m = Messaggio([&] { a->Esporta(file); });
    EXPECT_EQ(m.rfind("Si sono verificati degli errori nella funzione di esportazione\r\n", 0), 0u) << m;
    EXPECT_NE(m.find("superficie utile"), std::string::npos) << m;
    std::ifstream in(file);
    std::string resto;
    std::getline(in, resto);
    EXPECT_EQ(resto, "previous");
    // A folder that does not exist: the cause is the file's.
    a->EPeInvol = 20;
    const std::string m2 = Messaggio([&] { a->Esporta(dir + "/manca/venet.xml"); });
    EXPECT_EQ(m2.rfind("Si sono verificati degli errori nella funzione di esportazione\r\n", 0), 0u) << m2;
    EXPECT_GT(m2.size(), std::string("Si sono verificati degli errori nella funzione di esportazione\r\n").size());
}

TEST_F(AttestatoVenetoProgetto, TheOwnersMunicipalityIsLookedUpInTheClimateArchive)
{
    framework::testing::MakeDatabase(
        manager->GetBaseArchiveFileName(1),
        "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
        "INSERT INTO _Versione VALUES (1, 2);"
        "CREATE TABLE Comuni (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER,"
        " Tipo INTEGER, Nome TEXT, Provincia TEXT, Latitudine DOUBLE, Longitudine DOUBLE, CodiceISTAT TEXT,"
        " Zona TEXT, GradiGiorno INTEGER);"
        "INSERT INTO Comuni VALUES (1, NULL, 1, 1, 'Comuni', NULL, NULL, NULL, NULL, NULL, NULL),"
        " (2, 1, 1, 25, 'Padova', 'PD', 45.4, 11.9, '028060', 'E', 2383),"
        " (3, 1, 2, 25, 'Padova', 'PD', 45.4, 11.9, '028060', 'E', 2383),"  // listed twice
        " (4, 1, 3, 25, 'Senzacodice', 'PD', 45.4, 11.9, NULL, NULL, NULL);");
    Calcola();
    DatiCompleti();
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Indirizzo, Civico, Comune, Provincia) "
           "VALUES (?, 'Verdi', 'Anna', 'Via Po', '4', 'Senzacodice', 'PD')",
           certificazione);
    doc->Certificazioni.Locate("ID", certificazione);
    TAttestatoPrestazioneVeneto a(*doc);
    a.Oggi = [] { return kOggiVeneto; };
    a.LoadData();
    a.ReadImprovements();
    a.ReadPlants();
    EXPECT_EQ(Messaggio([&] { a.CheckData(); }),
              "Alcuni dati sono mancanti o incompleti:\r\rComune del proprietario Verdi Anna non trovato\r\n");
}

TEST_F(AttestatoVenetoProgetto, LightingTypeZeroClearsItsYearAndPower)
{
    auto a = Apri();
    a->SetTipoIlluminazione(7);
    a->SetCertificazione("VeNetAnnoIlluminazione", 2010);
    a->SetCertificazione("VeNetPotenzaIlluminazione", 1.5);
    a->SetTipoIlluminazione(9);
    EXPECT_EQ(a->Certificazioni.FieldByName("VeNetAnnoIlluminazione").AsInteger(), 2010);
    a->SetTipoIlluminazione(0);
    EXPECT_TRUE(a->Certificazioni.FieldByName("VeNetAnnoIlluminazione").IsNull());
    EXPECT_TRUE(a->Certificazioni.FieldByName("VeNetPotenzaIlluminazione").IsNull());
    EXPECT_EQ(a->Certificazioni.FieldByName("VeNetTipoIlluminazione").AsInteger(), 0);
}

TEST_F(AttestatoVenetoProgetto, WithoutACalculationTheExportIsRefused)
{
    DatiCompleti();
    auto a = Apri();
    EXPECT_EQ(Messaggio([&] { a->Esporta(dir + "/x.xml"); }), "Calcolo non ancora effettuato");
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.xml"));
}

} // namespace
} // namespace kelvo::certificates
