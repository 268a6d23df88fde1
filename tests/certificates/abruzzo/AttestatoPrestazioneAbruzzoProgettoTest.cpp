// The Abruzzo certificate on the small test building calculated with the
// regional method: what opening the dialog proposes (and what cancelling
// leaves), the request type, the checks of the registry data, the registry
// line as the registry's importer reads it, and the print.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/abruzzo/AttestatoPrestazioneAbruzzo.h"
#include "certificates/abruzzo/dmStampaAttestatoPrestazioneAbruzzo.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "framework/KelvoUtils.h"
#include "framework/MemData.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "reports/PdfProva.h"
#include "scenarios/ScenariNodi.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

class AttestatoAbruzzo : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/APE.rtf", app + "/Template/APE.rtf");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        Generali({{"MetodoCalcolo", 9}, {"DataApplicazione", kData2014}});
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    std::unique_ptr<TAttestatoPrestazioneAbruzzo> Apri()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoPrestazioneAbruzzo>(*doc);
        a->LoadData();
        return a;
    }
    // Every datum the registry's checks ask for.
    void DatiCompleti()
    {
        Generali({{"Indirizzo", "Via Roma"}, {"Civico", "3"}, {"CAP", "65121"}, {"Comune", "Pescara"},
                  {"Provincia", "PE"}, {"AnnoCostruzione", 1975}, {"TipoSoggettoCertificatore", 2},
                  {"TipologiaEdilizia", 3}, {"TipologiaCostruttiva", 2}, {"Classificazione", 0}, {"Zona", "D"},
                  {"GradiGiorno", 1718}, {"DichiarazioneSoggettoCertificatore", "Nessun conflitto"}});
        Modifica(doc->Certificazioni, certificazione,
                 {{"NumeroAppartamenti", 1}, {"Provenienza", "Rilievo"}, {"Sopralluogo1", true},
                  {"AnnoInstallazioneRiscaldamento", 2005}, {"AnnoInstallazioneACS", 2005},
                  {"VeNetTipoRiscaldamento", 1}, {"VeNetCombustibileRiscaldamento", 1}, {"VeNetTipoACS", 1},
                  {"VeNetCombustibileACS", 1}, {"ABTipoRichiesta", 2}, {"DatiIngresso", 2},
                  {"DataRilascio", Variant::FromDateTime(EncodeDate(2014, 3, 5))},
                  {"ABCostruttoreCognome", "Di Marco"}, {"ABCostruttoreNome", "Ugo"},
                  {"IndirizzoCostruttore", "Via Tiburtina 9"}, {"ABCostruttoreComune", "Chieti"},
                  {"ABCostruttoreCAP", "66100"}, {"ABCostruttoreProvincia", "CH"}});
        Esegui("INSERT INTO Certificazioni_DatiCatastali (ParentID, Foglio, Mappale) VALUES (?, '12', '345')",
               certificazione);
        Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Indirizzo, Civico, Comune, Provincia, "
               "Telefono, CAP, Email) VALUES (?, 'D''Angelo', 'Anna', 'Corso Vittorio', '5', 'Pescara', 'PE', "
               "'085 123', '65121', 'anna@example.it')",
               certificazione);
    }
    std::string Dump()
    {
        std::ostringstream s;
        for (const char *t : {"Certificazioni", "DatiGenerali", "Proprietari", "Certificazioni_DatiCatastali"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t);
            q->Open();
            for (q->First(); !q->Eof(); q->Next())
                for (const auto &f : q->Fields()) s << f->FieldName() << '=' << Text(f->Value()) << ';';
            s << '\n';
        }
        return s.str();
    }
    static std::string Text(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }
    // The file as the registry's importer reads it: Windows-1252, one CSV record.
    std::vector<std::string> LeggiCSV(const std::string &file)
    {
        const std::string py = dir + "/leggi.py";
        std::ofstream(py) << "import csv,sys\n"
                             "data=open(sys.argv[1],'rb').read()\n"
                             "assert data.endswith(b'\\r\\n') and data.count(b'\\r\\n')==1, 'one CR LF line'\n"
                             "rows=list(csv.reader(data.decode('cp1252').splitlines()))\n"
                             "assert len(rows)==1\n"
                             "for f in rows[0]: sys.stdout.write(f.replace('\\n','\\\\n')+'\\n')\n";
        const std::string out = Uscita("python3 '" + py + "' '" + file + "'");
        std::vector<std::string> r;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) r.push_back(l);
        return r;
    }
};

TEST_F(AttestatoAbruzzo, OpeningProposesCodesAndSplitsNamesOnlyInTheEditBuffer)
{
    Generali({{"TipoIntervento", 1}});
    Modifica(doc->Certificazioni, certificazione, {{"Costruttore", "Rossi Mario Luigi"}, {"VeNetTipoACS", 4}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const std::string prima = Dump();
    {
        auto a = Apri();
        const auto c = [&](const char *n) { return a->Certificazioni.FieldByName(n).Value(); };
        // The condensing gas boiler of an autonomous plant has its own code; a set combo keeps its value.
        EXPECT_EQ(c("VeNetTipoRiscaldamento").AsInteger(), 1);
        EXPECT_EQ(c("VeNetTipoACS").AsInteger(), 4);
        EXPECT_EQ(c("VeNetRinnTipoElettrica").AsInteger(), 11);
        EXPECT_EQ(c("VeNetRinnTipoTermica").AsInteger(), 11);
        EXPECT_EQ(c("ABCostruttoreCognome").AsString(), "Rossi");
        EXPECT_EQ(c("ABCostruttoreNome").AsString(), "Mario Luigi");
        EXPECT_EQ(c("ABTipoRichiesta").AsInteger(), 1);
        EXPECT_TRUE(a->TipoRichiestaFisso());
        EXPECT_TRUE(a->Modified()) << "Applica must be enabled to keep them";
        a->CancelEdits();
    }
    EXPECT_EQ(Dump(), prima) << "Annulla keeps nothing";
    {
        auto a = Apri();
        a->SaveData();
    }
    EXPECT_EQ(Valore("SELECT ABCostruttoreCognome FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "Rossi");
    EXPECT_EQ(Valore("SELECT VeNetTipoRiscaldamento FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 1);
}

TEST_F(AttestatoAbruzzo, WithoutCalculationNothingIsProposedAndTheDialogOpensUnchanged)
{
    Modifica(doc->Certificazioni, certificazione, {{"Costruttore", "Rossi Mario"}});
    auto a = Apri();
    EXPECT_TRUE(a->Certificazioni.FieldByName("ABCostruttoreCognome").IsNull());
    EXPECT_TRUE(a->Certificazioni.FieldByName("VeNetTipoRiscaldamento").IsNull());
    EXPECT_FALSE(a->Modified());
}

TEST_F(AttestatoAbruzzo, TheRequestTypeIsFixedForANewBuildingAndOtherwiseOffersTheOtherThree)
{
    const struct {
        Variant Intervento, Stored;
        bool Fisso;
        int Atteso;  // -1: Null
    } casi[] = {
        {Variant(1), Variant::Null(), true, 1}, {Variant(1), Variant(3), true, 1},
        {Variant(2), Variant(3), false, 3},     {Variant(2), Variant(1), false, 1},
        {Variant::Null(), Variant::Null(), false, -1},
    };
    for (const auto &k : casi) {
        SCOPED_TRACE(Text(k.Intervento) + "/" + Text(k.Stored));
        Generali({{"TipoIntervento", k.Intervento}});
        Modifica(doc->Certificazioni, certificazione, {{"ABTipoRichiesta", k.Stored}});
        auto a = Apri();
        EXPECT_EQ(a->TipoRichiestaFisso(), k.Fisso);
        std::vector<int> offerti;
        for (const auto &v : a->TipiRichiestaOfferti()) offerti.push_back(v.ID);
        const std::vector<int> attesi = k.Fisso ? std::vector<int>{1} : std::vector<int>{2, 3, 4};
        EXPECT_EQ(offerti, attesi);
        const Variant v = a->Certificazioni.FieldByName("ABTipoRichiesta").Value();
        if (k.Atteso < 0) {
            EXPECT_TRUE(v.IsNullOrEmpty());
        } else {
            EXPECT_EQ(v.AsInteger(), k.Atteso);
        }
        a->CancelEdits();
    }
}

TEST_F(AttestatoAbruzzo, AResidentialBuildingRatesHeatingAndHotWaterWithTheChoiceDisabled)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto a = Apri();
    ASSERT_TRUE(a->Residenziale);
    EXPECT_EQ(a->ServiziClassificazione, 0);
    EXPECT_EQ(a->ServizioAbilitato, (std::array<bool, 3>{false, false, false}));
}

TEST_F(AttestatoAbruzzo, SubjectsAndMunicipalitiesFillTheSeparateColumns)
{
    auto a = Apri();
    framework::TMemData s;
    for (const char *f : {"CognomeSoggetto", "NomeSoggetto", "Indirizzo", "Civico", "Comune", "Provincia", "Telefono",
                          "Mail"})
        s.CreateField(f, db::FieldType::String, 255);
    s.Open();
    s.AppendRecord({std::string("Neri"), std::string("Paolo"), std::string("Via Po 1"), std::string("7"),
                    std::string("Teramo"), std::string("TE"), std::string("0861 1"), std::string("p@example.it")});
    s.First();
    a->ImportSubjectFromArchive("ABCostruttoreCognome", s);
    // From the group's single-name edit: the same subject's Abruzzo columns.
    a->ImportSubjectFromArchive("DirettoreLavori", s);
    a->ImportComuneIntoSubject("ABDirettoreLavoriComune", "L'Aquila", "AQ");
    const auto c = [&](const char *n) { return Text(a->Certificazioni.FieldByName(n).Value()); };
    EXPECT_EQ(c("ABCostruttoreCognome"), "Neri");
    EXPECT_EQ(c("ABCostruttoreNome"), "Paolo");
    EXPECT_EQ(c("ABCostruttoreComune"), "Teramo");
    EXPECT_EQ(c("IndirizzoCostruttore"), "Via Po 1");
    EXPECT_EQ(c("TelefonoCostruttore"), "0861 1");
    EXPECT_EQ(c("EmailCostruttore"), "p@example.it");
    EXPECT_EQ(c("Costruttore"), "") << "the single-name column is not the Abruzzo one";
    EXPECT_EQ(c("ABDirettoreLavoriCognome"), "Neri");
    EXPECT_EQ(c("DirettoreLavori"), "");
    EXPECT_EQ(c("ABDirettoreLavoriComune"), "L'Aquila");
    EXPECT_EQ(c("ABDirettoreLavoriProvincia"), "AQ");
    EXPECT_EQ(c("ABCostruttoreProvincia"), "TE");

    // The group's export button names the single-name column: the separate
    // surname and name reach the user's archive.
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    const std::string nome = a->EsportaSoggetto(*archivio, "Costruttore");
    const Variant r = db::LookupValue(archivio->Connection,
                                      "SELECT CognomeSoggetto, NomeSoggetto, Indirizzo FROM Soggetti WHERE Nome = ?",
                                      Variant(nome));
    ASSERT_TRUE(r.IsArray()) << nome;
    EXPECT_EQ(r[0].AsString(), "Neri");
    EXPECT_EQ(r[1].AsString(), "Paolo");
    EXPECT_EQ(r[2].AsString(), "Via Po 1");
}

TEST_F(AttestatoAbruzzo, EachMissingDatumIsListedInTheOneMessage)
{
    DatiCompleti();
    ASSERT_NO_FATAL_FAILURE(Calcola());
    {
        auto a = Apri();
        a->ReadPlants();
        EXPECT_EQ(a->MissingData(), std::vector<std::string>{});
        EXPECT_NO_THROW(a->CheckData());
    }
    // G general data, C certificate, P owner (through SQL).
    const struct {
        char Dove;
        const char *Colonna;
        Variant Valore;
        const char *Riga;
    } casi[] = {
        {'G', "Indirizzo", Variant::Null(), "Indirizzo edificio mancante"},
        {'G', "CAP", Variant(std::string()), "CAP edificio mancante"},
        {'P', "Telefono", Variant::Null(), "Telfono proprietario mancante"},
        {'P', "Email", Variant::Null(), "Specificare l'e-mail del proprietario"},
        {'P', "CAP", Variant::Null(), "CAP proprietario mancante"},
        {'G', "AnnoCostruzione", Variant(999), "Specificare un anno di costruzione valido (1000 < anno)"},
        {'C', "NumeroAppartamenti", Variant(0), "Specificare un numero di appartamenti valido (0 < numero)"},
        {'G', "TipoSoggettoCertificatore", Variant::Null(), "Specificare la tipologia del soggetto certificatore"},
        {'C', "Provenienza", Variant::Null(), "Specificare provenienza e responsabilit\u00e0 dei dati di ingresso"},
        {'C', "AnnoInstallazioneRiscaldamento", Variant(2051),
         "Impianto di riscaldamento: specificare un anno di installazione valido (1000 < anno < 2050)"},
        {'C', "AnnoInstallazioneACS", Variant(999),
         "Impianto ACS: specificare un anno di installazione valido (1000 < anno < 2050)"},
        {'C', "VeNetTipoIlluminazione", Variant(3), "Anno Illuminazione"},
        {'G', "TipologiaEdilizia", Variant::Null(), "Specificare la tipologia edilizia"},
        {'G', "TipologiaCostruttiva", Variant::Null(), "Specificare la tipologia costruttiva"},
    };
    const int generali = Valore("SELECT ID FROM DatiGenerali").AsInteger();
    for (const auto &k : casi) {
        SCOPED_TRACE(k.Colonna);
        const std::string tabella = k.Dove == 'G' ? "DatiGenerali" : k.Dove == 'C' ? "Certificazioni" : "Proprietari";
        const Variant prima = Valore("SELECT " + std::string(k.Colonna) + " FROM " + tabella);
        const auto scrivi = [&](const Variant &v) {
            if (k.Dove == 'G') Modifica(doc->DatiGenerali, generali, {{k.Colonna, v}});
            else if (k.Dove == 'C') Modifica(doc->Certificazioni, certificazione, {{k.Colonna, v}});
            else Esegui("UPDATE Proprietari SET " + std::string(k.Colonna) + " = ?", v);
        };
        scrivi(k.Valore);
        {
            auto a = Apri();
            a->ReadPlants();
            const std::vector<std::string> righe = a->MissingData();
            EXPECT_NE(std::find(righe.begin(), righe.end(), k.Riga), righe.end());
            try {
                a->CheckData();
                ADD_FAILURE() << "no warning";
            } catch (const EWarning &e) {
                const std::string m = e.what();
                EXPECT_EQ(m.rfind("Alcuni dati sono mancanti o incompleti:\r\r", 0), 0u) << m;
                EXPECT_NE(m.find(std::string(k.Riga) + "\r\n"), std::string::npos) << m;
            }
        }
        scrivi(prima);
    }
    // No cadastral row, no inspection.
    Esegui("DELETE FROM Certificazioni_DatiCatastali");
    Modifica(doc->Certificazioni, certificazione,
             {{"Sopralluogo1", Variant::Null()}, {"Sopralluogo2", Variant::Null()}, {"Sopralluogo3", Variant::Null()}});
    auto a = Apri();
    a->ReadPlants();
    const std::vector<std::string> righe = a->MissingData();
    for (const char *r : {"Specificare i dati catastali", "Indicare sopralluoghi"})
        EXPECT_NE(std::find(righe.begin(), righe.end(), r), righe.end()) << r;
    // An empty fuel is not missing: it is proposed again from the carrier of
    // the generators (the house's gas boiler), as the plant kind is.
    for (const char *colonna : {"VeNetCombustibileRiscaldamento", "VeNetCombustibileACS"}) {
        SCOPED_TRACE(colonna);
        Modifica(doc->Certificazioni, certificazione, {{colonna, Variant::Null()}});
        auto a = Apri();
        a->ReadPlants();
        EXPECT_EQ(a->Certificazioni.FieldByName(colonna).AsInteger(), 1) << "GAS NATURALE";
        const std::vector<std::string> righe = a->MissingData();
        for (const std::string &r : righe) EXPECT_EQ(r.find("Combustibile"), std::string::npos) << r;
    }
}

TEST_F(AttestatoAbruzzo, AnOwnerWithoutPhoneIsListedAmongTheOtherMissingData)
{
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome) VALUES (?, 'Bianchi', 'Ugo')", certificazione);
    auto a = Apri();
    a->ReadPlants();
    try {
        a->CheckData();
        FAIL() << "no warning";
    } catch (const EWarning &e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("Alcuni dati sono mancanti o incompleti:", 0), 0u);
        for (const char *r : {"Indirizzo edificio mancante", "Telfono proprietario mancante", "Indirizzo proprietario mancante",
                              "Specificare i dati catastali"})
            EXPECT_NE(m.find(r), std::string::npos) << r;
        EXPECT_EQ(m.find("Specificare il cognome del proprietario"), std::string::npos);
    }
}

TEST_F(AttestatoAbruzzo, OnlyNamedImprovementsAreReadInTheirOrder)
{
    Modifica(doc->Certificazioni, certificazione,
             {{"Interventi", "<Document><Interventi>"
                             "<Intervento><Nome>Cappotto</Nome><Q>12.345</Q><Classe>C</Classe><TR>7</TR></Intervento>"
                             "<Intervento><Nome></Nome><Q>1</Q></Intervento>"
                             "<Intervento><Nome>Caldaia</Nome><Classe>D</Classe></Intervento>"
                             "</Interventi><PER><Q>40</Q><Classe>B</Classe><TR>9</TR></PER></Document>"}});
    auto a = Apri();
    a->ReadImprovements();
    ASSERT_EQ(a->Interventi.size(), 2u);
    EXPECT_EQ(a->Interventi[0].Testo, "Cappotto");
    EXPECT_EQ(a->Interventi[0].Prestazione, "12,35/C") << "the program's decimal comma";
    EXPECT_EQ(a->Interventi[0].TempoRitorno, "7");
    EXPECT_EQ(a->Interventi[1].Testo, "Caldaia");
    EXPECT_EQ(a->Interventi[1].Prestazione, "0,00/D");
    EXPECT_EQ(a->Interventi[1].TempoRitorno, "");
    EXPECT_EQ(a->PrestazioneRaggiungibile.Prestazione, "40,00/B");
    EXPECT_EQ(a->PrestazioneRaggiungibile.TempoRitorno, "9");
}

class RigaAbruzzoProgetto : public AttestatoAbruzzo {
public:
    void SetUp() override
    {
        AttestatoAbruzzo::SetUp();
        DatiCompleti();
        Modifica(doc->Certificazioni, certificazione,
                 {{"NoteCertificato", "Nota \"importante\""},
                  {"Interventi", "<Document><Interventi>"
                                 "<Intervento><Nome>Cappotto</Nome><Q>50</Q><Classe>C</Classe><TR>7</TR></Intervento>"
                                 "<Intervento><Nome>Infissi</Nome><Q>60</Q><Classe>D</Classe><TR>5</TR></Intervento>"
                                 "</Interventi><PER><Q>40</Q><Classe>B</Classe><TR>9</TR></PER></Document>"}});
        Calcola();
    }
    std::unique_ptr<TAttestatoPrestazioneAbruzzo> Pronto()
    {
        auto a = Apri();
        a->SaveData();
        a->ReadImprovements();
        a->ReadPlants();
        return a;
    }
    std::vector<std::string> Esporta(TAttestatoPrestazioneAbruzzo &a)
    {
        const std::string file = dir + "/abruzzo.csv";
        a.ExportCSV(file);
        return LeggiCSV(file);
    }
};

TEST_F(RigaAbruzzoProgetto, TheRegistryReadsExactly133FieldsInTheirPlaces)
{
    if (!HaProgramma("python3")) GTEST_SKIP() << "python3 not installed";
    auto a = Pronto();
    a->CheckData();
    const std::vector<std::string> f = Esporta(*a);
    ASSERT_EQ(f.size(), 133u);
    const auto campo = [&](int n) { return f[size_t(n - 1)]; };
    EXPECT_EQ(campo(1), "1");
    EXPECT_EQ(campo(2), "1");
    EXPECT_EQ(campo(3), "Edifici residenziali");
    EXPECT_EQ(campo(4), "Pescara");
    EXPECT_EQ(campo(6), "12");
    EXPECT_EQ(campo(7), "345");
    EXPECT_EQ(campo(13), "Via Roma");
    EXPECT_EQ(campo(17), "2");
    EXPECT_EQ(campo(18), "D'Angelo");
    // The owner's street number, required by the check, is written with the street.
    EXPECT_EQ(campo(20), "Corso Vittorio, 5");
    EXPECT_EQ(campo(33), "Norme UNI/TS 11300  D.M. 26/06/2009 - Allegato A - paragrafo 6.1");
    const std::vector<std::string> interventi(f.begin() + 33, f.begin() + 41);
    EXPECT_EQ(interventi, (std::vector<std::string>{"Cappotto", "50,00/C", "", "7", "Infissi", "60,00/D", "", "5"}));
    for (int n = 42; n <= 53; ++n) EXPECT_EQ(campo(n), "0") << n;
    EXPECT_EQ(campo(28), "40,00/B");
    EXPECT_EQ(campo(54), "40,00/B");
    EXPECT_EQ(campo(55), "9");
    EXPECT_EQ(campo(56), "TRUE");
    EXPECT_EQ(campo(57), "TRUE");
    EXPECT_EQ(campo(66), "Nota \"importante\"");
    EXPECT_EQ(campo(69), "1975");
    EXPECT_EQ(campo(74), "D");
    EXPECT_EQ(campo(75), "1718");
    EXPECT_EQ(campo(77), "E.1(1)");
    EXPECT_EQ(campo(78), "2005");
    // The boiler counts with its input power, as the dialog shows it.
    EXPECT_EQ(campo(79), "25.00") << "the plants' power, not a displayed text";
    EXPECT_EQ(campo(80), "Autonomo cds (camera stagna condensazione)");
    EXPECT_EQ(campo(81), "GAS NATURALE");
    EXPECT_EQ(campo(87), "0,00");
    EXPECT_EQ(campo(89), "0,00");
    EXPECT_EQ(campo(107), "Di Marco");
    EXPECT_EQ(campo(109), "Via Tiburtina 9");
    EXPECT_EQ(campo(110), "Chieti");
    EXPECT_EQ(campo(111), "CH");
    EXPECT_EQ(campo(112), "66100");
    EXPECT_EQ(campo(123), "Nessun conflitto");
    EXPECT_EQ(campo(130), "Tessaril Kelvo v3");
    EXPECT_EQ(campo(132), "Comitato Termotecnico Italiano (CTI)");
    EXPECT_EQ(campo(133), "05/03/2014");
    // Numbers with "." have exactly their decimals.
    for (int n : {29, 30, 31, 58, 59, 61, 63, 64, 65})
        EXPECT_TRUE(std::regex_match(campo(n), std::regex("-?[0-9]+\\.[0-9]{2}"))) << n << " " << campo(n);
    for (int n : {71, 72, 73, 76})
        EXPECT_TRUE(std::regex_match(campo(n), std::regex("[0-9]+\\.[0-9]{3}"))) << n << " " << campo(n);
}

TEST_F(RigaAbruzzoProgetto, QuotingFollowsTheFieldsAndTheRegionalNumbersAreQuoted)
{
    auto a = Pronto();
    const std::string riga = a->CSVLine();
    ASSERT_GE(riga.size(), 2u);
    EXPECT_EQ(riga.substr(riga.size() - 2), "\r\n");
    EXPECT_NE(riga.find(",\"Via Roma\","), std::string::npos);
    EXPECT_NE(riga.find(",D'Angelo,"), std::string::npos);
    EXPECT_NE(riga.find(",\"Corso Vittorio, 5\","), std::string::npos);
    EXPECT_NE(riga.find(",\"Nota \"\"importante\"\"\","), std::string::npos);
    EXPECT_NE(riga.find(",\"0,00\","), std::string::npos);
}

TEST_F(RigaAbruzzoProgetto, TheSummerIndexGivesItsQualityCodeInTens)
{
    const struct {
        double Indice;
        const char *Atteso;
    } casi[] = {{27.4, "3"}, {0, "1"}, {-5, "1"}, {9.99, "1"}, {10, "2"}, {55, "5"}};
    for (const auto &k : casi) {
        SCOPED_TRACE(k.Indice);
        auto a = Pronto();
        const double su = a->Risultati->GetSuperficieUtile();
        for (int m = 1; m <= 12; ++m) a->Risultati->GetQCnd()->SetValue(m, m == 7 ? k.Indice * su : 0.0);
        const std::vector<std::string> f = a->CSVFields();
        EXPECT_EQ(f[31], k.Atteso);
        if (k.Indice == 27.4) {
            EXPECT_EQ(f[57], "27.40");
        }
    }
}

TEST_F(RigaAbruzzoProgetto, HeatingAloneRatesOnTheHeatingIndex)
{
    auto a = Pronto();
    a->ServiziClassificazione = 1;
    const std::vector<std::string> f = a->CSVFields();
    EXPECT_EQ(f[56], "FALSE");
    const auto scala = a->Engine->GetClassificazione(a->Risultati, 1);
    EXPECT_EQ(f[25], scala->GetItem(IndiceClassePre2015(scala, a->EPi))->GetClasse());
    a->ServiziClassificazione = 0;
    EXPECT_EQ(a->CSVFields()[56], "TRUE");
}

TEST_F(RigaAbruzzoProgetto, ARefusedOrFailedExportLeavesThePreviousFileAsItWas)
{
    const std::string file = dir + "/abruzzo.csv";
    std::ofstream(file) << "vecchio";
    const auto contenuto = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    {
        // A character Windows-1252 cannot hold is refused, naming the field.
        Esegui("UPDATE Proprietari SET Cognome = '\u0141\u00f3d\u017a'");
        auto a = Pronto();
        try {
            a->ExportCSV(file);
            ADD_FAILURE() << "no warning";
        } catch (const EWarning &e) {
            EXPECT_NE(std::string(e.what()).find("Campo 18"), std::string::npos) << e.what();
        }
        EXPECT_EQ(contenuto(), "vecchio");
    }
    {
        // A zero floor area gives no INF or NaN: the export stops with the cause.
        Esegui("UPDATE Proprietari SET Cognome = 'Rossi'");
        auto a = Pronto();
        const double su = a->Risultati->GetSuperficieUtile();
        a->Risultati->SetSuperficieUtile(0);
        EXPECT_THROW(a->ExportCSV(file), EWarning);
        a->Risultati->SetSuperficieUtile(su);
        EXPECT_EQ(contenuto(), "vecchio");
    }
    {
        auto a = Pronto();
        EXPECT_ANY_THROW(a->ExportCSV(dir + "/manca/abruzzo.csv"));
        // The euro sign is in the code page: written as its one byte.
        Modifica(doc->Certificazioni, certificazione, {{"NoteCertificato", "10 \u20ac"}});
        auto b = Pronto();
        b->ExportCSV(file);
        EXPECT_NE(contenuto().find(",\"10 \x80\","), std::string::npos);
        EXPECT_EQ(contenuto().find("vecchio"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------
// The print

class StampaAbruzzo : public AttestatoAbruzzo {
public:
    std::unique_ptr<TStampaAttestatoPrestazioneAbruzzo> Stampa()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto r = framework::TPrintBase::Create<TStampaAttestatoPrestazioneAbruzzo>(*doc);
        EXPECT_NO_THROW(r->CreateReport());
        return r;
    }
    static std::string Var(TStampaAttestatoPrestazioneAbruzzo &r, const char *n)
    {
        const Variant v = r.EkRTF1.GetVariable(n);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
};

TEST_F(StampaAbruzzo, OneRequestMarkIsSetWithItsCaption)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const struct {
        Variant Tipo;
        const char *Marcato, *Caption;
    } casi[] = {{Variant(1), "NCX", "Passaggio di propriet\u00e0"},
                {Variant(3), "REX", "Passaggio di propriet\u00e0"},
                {Variant(2), "PPX", "Passaggio di propriet\u00e0"},
                {Variant(4), "PPX", "Nuova locazione"},
                {Variant::Null(), "PPX", ""}};
    for (const auto &k : casi) {
        SCOPED_TRACE(Text(k.Tipo));
        // The base's own reason would mark "LOX": the Abruzzo page has one box only.
        Generali({{"APERichiesta", 3}});
        Modifica(doc->Certificazioni, certificazione, {{"ABTipoRichiesta", k.Tipo}});
        auto r = Stampa();
        for (const char *m : {"NCX", "REX", "PPX", "LOX", "ALX", "RIX"})
            EXPECT_EQ(Var(*r, m), std::string(m) == k.Marcato ? "X" : "") << m;
        EXPECT_EQ(Var(*r, "CaptionAltro"), k.Caption);
    }
}

TEST_F(StampaAbruzzo, PlantsAndSubjectsPrintTheRegistryTexts)
{
    Esegui("UPDATE Zone_Centrali SET Servizi = 1");
    ASSERT_NO_FATAL_FAILURE(Calcola());
    Modifica(doc->Certificazioni, certificazione,
             {{"VeNetTipoRiscaldamento", 26}, {"VeNetCombustibileRiscaldamento", 6}, {"VeNetTipoACS", 4},
              {"ABCostruttoreCognome", "Di Marco"}, {"ABCostruttoreNome", "Ugo"},
              {"IndirizzoCostruttore", "Via Tiburtina 9"}, {"ABCostruttoreComune", "Chieti"},
              {"ABCostruttoreCAP", "66100"}});
    auto r = Stampa();
    EXPECT_EQ(Var(*r, "TIPO_IMP_RISC"), "Pompa di calore acqua-acqua");
    EXPECT_EQ(Var(*r, "COMBUSTIBILE"), "ENERGIA ELETTRICA");
    EXPECT_EQ(Var(*r, "TIPO_IMP_ACS"), "") << "no hot-water plant: the base's empty texts stay";
    EXPECT_EQ(Var(*r, "COMB_ACS"), "");
    EXPECT_EQ(Var(*r, "COSTR"), "Di Marco Ugo");
    EXPECT_EQ(Var(*r, "IND_COSTR"), "Via Tiburtina 9, 66100, Chieti");
    EXPECT_EQ(Var(*r, "PROG_ARCH"), " ") << "no surname and no name";
    EXPECT_EQ(Var(*r, "IND_PROG_ARCH"), "");
    for (const char *n : {"TIPO_IMP_RAFF", "COM_RAFF", "AIRAF", "PRAF"}) EXPECT_EQ(Var(*r, n), "") << n;
}

TEST_F(StampaAbruzzo, TheRentalRequestAndTheHeatingTypeReachThePage)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    ASSERT_NO_FATAL_FAILURE(Calcola());
    Modifica(doc->Certificazioni, certificazione,
             {{"ABTipoRichiesta", 4}, {"VeNetTipoRiscaldamento", 29}, {"VeNetCombustibileRiscaldamento", 1}});
    auto r = Stampa();
    const std::string pdf = dir + "/abruzzo.pdf";
    ASSERT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
    const std::string testo =
        std::regex_replace(Uscita("pdftotext -layout '" + pdf + "' -"), std::regex("[ \\t]+"), " ");
    EXPECT_NE(testo.find("Nuova locazione X"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("Passaggio di propriet\u00e0"), std::string::npos);
    EXPECT_NE(testo.find("Pompa di calore aria-acqua"), std::string::npos) << testo;
    EXPECT_NE(testo.find("GAS NATURALE"), std::string::npos);
}

} // namespace
} // namespace kelvo::certificates
