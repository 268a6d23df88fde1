// The Emilia-Romagna register file of the rules before 2015 built from a
// small engine, fixed records and a hand-made certificate summary: the
// number and date rules, the code tables, the indices and the blocks left
// out by the plant endowment, the namespace as libxml2 sees it, the file
// checked against the schema, and the renewable-plant shares.
#include "certificates/emiliaromagna/CertificatoSACEEmiliaRomagna.h"
#include "certificates/MotoreProva.h"
#include "TestPaths.h"

#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/ValidazioneSchema.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace kelvo::certificates::emiliaromagna {
namespace {

using namespace kelvo::engine;

// The fixture writes this URI into the document and the schema helper receives the same constant.
// The two must agree, because validation matches elements by namespace as well as by name.
const std::string kNamespaceProva = "http://example.test/sace-certificati";
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string TestoXML(TXMLDocument &d)
{
    std::ostringstream o;
    d.SaveToStream(o);
    return o.str();
}

// A null parent and a child that is not there both give "<assente>", so a test can look inside an
// optional block without a crash and can tell a left-out element from one written empty.
std::string Valore(const IXMLNodePtr &n, const std::string &nome)
{
    const IXMLNodePtr c = n ? n->FindChild(nome) : nullptr;
    return c ? c->GetText() : "<assente>";
}

// Returns the messages instead of a flag. Tests compare the result with an empty vector, so a
// failure prints what the schema refused. The document is serialised first, which means the check
// runs on the text a reader would get and not on the tree in memory.
std::vector<std::string> ErroriSchemaProva(TXMLDocument &d)
{
    const TSchemaSACEER schema(std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-certificati.xsd", kNamespaceProva);
    return ErroriSchema(TestoXML(d), schema.File());
}

TEST(CertificatoSACEPre2015, NumeriEDate)
{
    // NaN and both infinities become "0". Ties go away from zero: 0.125 gives 0.13, -0.125 gives
    // -0.13 and 2.5 with no decimals gives 3. 1.0005 has no exact binary form and must still round
    // up to 1.001. Trailing zeros are dropped, so 7 stays "7", and -0.001 loses its sign once it
    // rounds to zero.
    struct Caso {
        double v;
        int dec;
        const char *testo;
    };
    const Caso casi[] = {{std::nan(""), 2, "0"},  {kInf, 2, "0"},     {-kInf, 2, "0"},   {0.125, 2, "0.13"},
                         {-0.125, 2, "-0.13"},    {1.0005, 3, "1.001"}, {-0.001, 2, "0"}, {2.5, 0, "3"},
                         {12.344, 2, "12.34"},    {7, 2, "7"}};
    TXMLDocument d;
    d.RootName = "Prova";
    const IXMLNodePtr r = d.EnsureRoot();
    for (const Caso &c : casi) EXPECT_EQ(AggiungiRealeSACE(r, "N", c.v, c.dec)->GetText(), c.testo) << c.v;
    // A date is written with a fixed time one second after midnight, whereas the software
    // validation date is a plain text constant without a time.
    EXPECT_EQ(DataSACEER(EncodeDate(2013, 3, 5)), "2013-03-05T00:00:01.000");
    EXPECT_STREQ(kDataValidazioneSoftwareER, "2014-12-22");
}

TEST(CertificatoSACEPre2015, TabelleDeiCodici)
{
    // In these arrays the position is the argument and the value is the expected register code. A
    // reordered enum or a shifted table therefore fails at the position printed with the error.
    const int funzionamento[] = {2, 3, 3, 3, 1, 2, 2, 2};
    for (int s = 0; s < 8; ++s) EXPECT_EQ(GetIDTipoFunzionamentoER(s), funzionamento[s]) << s;
    const int unita[] = {1, 10, 2, 11, 3, 4, 12, 13, 14, 6, 15, 16, 17, 8, 9};
    for (int c = 0; c < 15; ++c) EXPECT_EQ(GetCodiceUnitaImmobiliare(TUNIClasse(c)), unita[c]) << c;
    // Several kinds share one code, so the mapping cannot be inverted: positions 1 and 2 both give
    // 9, and positions 7, 12 and 13 all give 10.
    const int interventi[] = {1, 9, 9, 3, 3, 2, 4, 10, 5, 6, 6, 7, 10, 10};
    for (int t = 0; t < 14; ++t) EXPECT_EQ(GetCodiceTipoInterventoMigliorativoER(t), interventi[t]) << t;
    const int pompe[] = {14, 14, 15, 15, 16, 16};
    for (int t = 0; t < 6; ++t) EXPECT_EQ(GetIDTipoImpiantoPompaDiCaloreER(TUNIPompaDiCaloreTipo(t)), pompe[t]) << t;
    EXPECT_EQ(GetIDTipoImpiantoCogenerazioneER(TUNICogeneratoreTipo(2)), 19);
    // The bound belongs to the lower side: 0.1 still gives code 3, and 0.11 already gives 4.
    EXPECT_EQ(GetIDTipoAlimentazioneCogenerazioneER(0.1), 3);
    EXPECT_EQ(GetIDTipoAlimentazioneCogenerazioneER(0.11), 4);
    EXPECT_EQ(GetIDTipoAlimentazionePompaDiCaloreER(TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreAssorbimento), 2);
    EXPECT_EQ(GetIDTipoAlimentazioneTeleriscaldamentoER(0.999), 6);
    EXPECT_EQ(GetIDTipoAlimentazioneTeleriscaldamentoER(1.2), 8);

    struct Nominativo {
        const char *testo, *cognome, *nome;
    };
    // The first word is the surname and everything after it is the name, so "Rossi Mario Luigi"
    // keeps "Mario Luigi" together. A single word leaves the name as "-" instead of empty. Note
    // the argument order of SplitNominativo, which is name before surname, the reverse of the
    // text.
    for (const Nominativo c : {Nominativo{"Rossi Mario Luigi", "Rossi", "Mario Luigi"}, Nominativo{"Rossi", "Rossi", "-"}}) {
        std::string nome, cognome;
        SplitNominativo(c.testo, nome, cognome);
        EXPECT_EQ(cognome, c.cognome);
        EXPECT_EQ(nome, c.nome);
    }
}

TEST(CertificatoSACEPre2015, IndiceDiClasse)
{
    // Each number is the upper bound of its class, in rising order. The last class is open
    // upwards, and its 0 is not compared as a bound.
    const std::vector<TClasseER> scala = {{"A+", 25}, {"A", 40}, {"B", 60}, {"C", 90},
                                          {"D", 120}, {"E", 160}, {"F", 210}, {"G", 0}};
    struct Caso {
        double ep;
        const char *classe;
    };
    // A bound is exclusive: 24.99 is still A+, while exactly 25 moves on to A and exactly 210 to
    // G. Values beyond the last real bound, such as 5000, also end in G.
    for (const Caso c : {Caso{24.99, "A+"}, Caso{25, "A"}, Caso{209.99, "F"}, Caso{210, "G"}, Caso{5000, "G"}})
        EXPECT_EQ(scala[size_t(IndiceClasseER(scala, c.ep))].Nome, c.classe) << c.ep;
    // An empty scale gives -1, so a caller must test the result before it uses it as an index.
    EXPECT_EQ(IndiceClasseER({}, 10), -1);
}

// The zone's useful area comes from its rooms.
void AreaZona(const std::shared_ptr<TUNIZonaTermica> &Z, double Area)
{
    // One room carries the whole area, with a volume of three times that figure. The area has to
    // be set before Prepara, after which the zone's useful area is read back.
    IUNILocalePtr l = Z->GetLocali()->Add();
    l->SetArea(Area);
    l->SetVolume(Area * 3);
    Z->SetCalcolata(true);
    Z->Prepara();
    // A failed ASSERT leaves just this helper, and the calling test goes on. It sits in a void
    // function because gtest does not allow ASSERT in a constructor, and the fixture calls this
    // helper from its own.
    ASSERT_DOUBLE_EQ(Z->GetSuperficieUtile(), Area);
}

// A certification of one unit and zone and records the tests change.
struct CertificatoProva : prova::MotoreProva {
    // Sets up a complete, valid case that each test then bends in a few places. The sizes are
    // chosen for easy checks: 250 of dispersing surface over 500 of gross volume gives the 0.5
    // expected in RapportoSv.
    CertificatoProva()
    {
        certificazione->SetSuperficieUtile(100);
        certificazione->SetSuperficieDisperdente(250);
        certificazione->SetVolumeLordo(500);
        sub = Subalterno(11);
        zona = Zona(sub, 21);
        AreaZona(zona, 100);
        // Stands in for the certification record, keyed by field name. The codes matter together
        // with their free texts: EROrigineDati and ERSistemaGenerazioneRaff hold 1, so "Rilievo"
        // and "Split" are written, while ERSistemaGenerazione holds 4 and has no text in the
        // output.
        campi = {{"ERTipoRilascio", Variant(2)},
                 {"ERTipoIntervento", Variant(3)},
                 {"ERTitoloAbilitativo", Variant(0)},
                 {"ERTitoloAbilitativoNumero", Variant(std::string("PC 12/2013"))},
                 {"ERTitoloAbilitativoData", Variant(EncodeDate(2013, 1, 10))},
                 {"ERDotazioneImpiantistica", Variant(7)},
                 {"ERTipoAttestato", Variant(1)},
                 {"ERTipologiaImpiantoACS", Variant(1)},
                 {"ERProprietario", Variant(std::string("Verdi Anna"))},
                 {"DataRilascio", Variant(EncodeDate(2013, 3, 5))},
                 {"ERMetodoCalcolo", Variant(2)},
                 {"ERSottoMetodoCalcolo", Variant(1)},
                 {"EROrigineDati", Variant(1)},
                 {"EROrigineDatiAltro", Variant(std::string("Rilievo"))},
                 {"ProgettistaArchitettonico", Variant(std::string("Rossi Mario Luigi"))},
                 {"DirettoreLavori", Variant(std::string("Bianchi"))},
                 {"ERSistemaGenerazione", Variant(4)},
                 {"ERSistemaGenerazioneRaff", Variant(1)},
                 {"ERSistemaGenerazioneRaffAltro", Variant(std::string("Split"))},
                 {"ERSistemaGenerazioneACS", Variant(11)},
                 {"ERChiusureCopertura", Variant(6)},
                 {"NoteCertificato", Variant(std::string("Note"))}};
        // The lambda captures this and reads the map at call time, so a test may change campi
        // after construction and before Certificato(). It also means the fixture must not be
        // copied or moved, since the lambda would still point at the old object. An unknown field
        // gives Null, like an empty database field.
        d.Certificazione = [this](const std::string &n) {
            const auto it = campi.find(n);
            return it == campi.end() ? Variant::Null() : it->second;
        };
        d.DatiGenerali = [](const std::string &n) {
            if (n == "AnnoCostruzione") return Variant(1975);
            if (n == "Zona") return Variant(std::string("E"));
            if (n == "GradiGiorno") return Variant(2259.0);
            return Variant::Null();
        };
        d.Engine = engine;
        d.NamespaceURI = kNamespaceProva;
        d.CodiceCatastaleID = 100;
        // Made-up test codes of the look-up archive.
        d.ClasseEnergeticaID = [this](const std::string &classe, bool perSuperficie) {
            // Logs every request with its unit. Tests can then check which unit was asked for and
            // that the look-up ran once, which the returned code alone would not show.
            classiChieste.push_back(classe + (perSuperficie ? "/m2" : "/m3"));
            return classe == "B" ? 12 : 0;
        };
        // Section A of municipality 100 has a code and any other pair gives 0. The second
        // cadastral row below uses section Z, so the document also covers a section that is not
        // found.
        d.SezioneID = [](const std::string &s, int comune) { return s == "A" && comune == 100 ? 71 : 0; };
        d.DatiCatastali = {{"A", "12", "345", "6", ""}, {"Z", "13", "346", "7", "x"}};
        // The last three figures exercise different precisions in the output: 1250.5 stays as it
        // is, 20.123 is cut to 20.12 and 7.5 is rounded to the whole number 8.
        d.Interventi = {{Variant(3), Variant(std::string("Cappotto")), Variant(1250.5), Variant(20.123), Variant(7.5)}};
        d.SezioniVisibili = true;
        auto &r = d.Riepilogo;
        r.Certificazione = certificazione;
        // The total is the sum of its two parts, 50 + 20 = 70. The limits have no stored total:
        // Eptotlim must come out of the sum 80 + 15 = 95.
        r.EpTot = 70;
        r.EpInv = 50;
        r.EpAcs = 20;
        r.EpInvLim = 80;
        r.EpAcsLim = 15;
        // The index is set by hand and must match the scale: 70 lies between 40 and 80, which is
        // position 1, class B. That name is what reaches ClasseEnergeticaID.
        r.Classificazione = {{"A", 40}, {"B", 80}, {"G", 0}};
        r.IndiceClasse = 1;
    }
    // Builds the document from the records as they stand now, so changes must be made first. The
    // document is kept in the fixture so that the returned node can be used after the call; a
    // second call replaces it.
    IXMLNodePtr Certificato()
    {
        doc = BuildSaceXML(d);
        return doc->EnsureRoot()->FindChild("Certificato");
    }
    IUNISubalternoPtr sub;
    std::shared_ptr<TUNIZonaTermica> zona;
    std::map<std::string, Variant> campi;
    std::vector<std::string> classiChieste;
    TDatiSaceER d;
    std::unique_ptr<TXMLDocument> doc;
};

TEST(CertificatoSACEPre2015, DocumentoCompletoNelNamespaceEValido)
{
    CertificatoProva p;
    const IXMLNodePtr c = p.Certificato();
    // Stops here when the element is not found, since otherwise each value below would just read
    // "<assente>" and bury the real cause.
    ASSERT_TRUE(c);
    // The namespace is declared on the root: libxml2 finds the elements through a prefix.
    p.doc->SetSelectionNamespaces("xmlns:s=\"" + kNamespaceProva + "\"");
    // In XPath an unprefixed name matches elements without a namespace, so these counts also prove
    // that the nested elements, and not the root alone, belong to it.
    EXPECT_EQ(p.doc->SelectNodes("/s:Certificati/s:Certificato")->GetCount(), 1);
    EXPECT_EQ(p.doc->SelectNodes("/s:Certificati/s:Certificato/s:DatoCatastale")->GetCount(), 2);
    // Looks for the exact start tag: a default declaration with no prefix and no other attribute.
    EXPECT_NE(TestoXML(*p.doc).find("<Certificati xmlns=\"" + kNamespaceProva + "\">"), std::string::npos);
    EXPECT_EQ(ErroriSchemaProva(*p.doc), std::vector<std::string>());

    // Mixes values copied from the records with derived ones. Eptotlim is 80 + 15, RapportoSv is
    // 250 / 500, and the director "Bianchi" has one word, so his name becomes "-". An energy with
    // no source value is written as "0".
    const std::pair<const char *, const char *> attesi[] = {
        {"RblTipoInterventoEdilizio", "2"}, {"IDTipoInterventoEdilizio", "3"},
        {"NumeroTitoloAbilitativo", "PC 12/2013"}, {"DataTitoloAbilitativo", "2013-01-10T00:00:01.000"},
        {"DataRilascio", "2013-03-05T00:00:01.000"}, {"DataValidazioneSoftware", "2014-12-22"},
        {"fImpiantoTermicoClimatizzazioneInvernale", "1"}, {"fImpiantoIlluminazioneArtificiale", "0"},
        {"IDCodiceCatastale", "100"}, {"AnnoCostruzione", "1975"}, {"IDClasseEnergetica", "12"},
        {"IDSottoTipoMetodologiaCalcolo", "1"}, {"OrigineDati", "Rilievo"},
        {"Eptotlim", "95"}, {"Epinv", "50"}, {"Epacs", "20"}, {"Epinvlim", "80"}, {"RapportoSv", "0.5"},
        {"NomeProgettistaArchitettonico", "Mario Luigi"}, {"CognomeProgettistaArchitettonico", "Rossi"},
        {"NomeDirettore", "-"}, {"CognomeDirettore", "Bianchi"},
        {"CaratteristicheSistemaImpiantiEstivo", "Split"}, {"IDSistemaGenerazioneAcs", "11"},
        {"IDChiusureCoperturaOpache", "6"}, {"FabbisognoEnergiaIlluminazione", "0"},
        {"SistemaElaborazione", "Tessaril Kelvo v3"}, {"ValidazioneSoftware", "n. 73"},
        {"fCertificatoNew", "1"}, {"Annotazioni", "Note"}};
    for (const auto &[nome, valore] : attesi) EXPECT_EQ(Valore(c, nome), valore) << nome;
    // Free text only where the combo holds code 1.
    EXPECT_EQ(Valore(c, "CaratteristicheSistemaImpiantiInvernale"), "<assente>");
    // With IndiceSuSuperficie untouched the class is asked per square metre, and exactly once.
    EXPECT_EQ(p.classiChieste, (std::vector<std::string> {"B/m2"}));

    const IXMLNodePtr cat1 = c->FindChild("DatoCatastale");
    EXPECT_EQ(Valore(cat1, "IDSezione"), "71");
    EXPECT_EQ(Valore(cat1, "Mappatura"), "345");
    const IXMLNodePtr im = c->FindChild("InterventoMigliorativo");
    EXPECT_EQ(Valore(im, "CostoIndicativo"), "1250.5");
    // 7.5 years become 8, because this field takes no decimals and ties go up.
    EXPECT_EQ(Valore(im, "AnniStimaRitorno"), "8");
    EXPECT_EQ(Valore(im, "EnergiaPrimaria"), "20.12");
}

// Each row changes the endowment, the combined flag, the hot water limit or the hot water type,
// and lists just the elements that depend on it. The expected map may name elements that must be
// absent.
TEST(CertificatoSACEPre2015, BlocchiSecondoLaDotazioneEGliIndici)
{
    struct Caso {
        const char *nome;
        int dotazione;
        bool combinato;
        double limiteACS;
        int tipologiaACS;
        std::map<std::string, std::string> attesi;
    };
    // An index can vanish while its limit stays: without heating Epinv goes but Epinvlim is still
    // 80, and without hot water Epacs goes but Epacslim is still 15. With combined plants Epinv
    // carries the total of 70 and Epacs is left out. A hot water limit of zero or infinity adds
    // nothing, so Eptotlim is 80 and not 95. With hot water made by the heating plant, code 18
    // replaces the 11 of the record.
    const Caso casi[] = {
        {"senza riscaldamento", 6, false, 15, 1,
         {{"IDClasseEnergetica", "<assente>"}, {"Epinv", "<assente>"}, {"Epinvlim", "80"},
          {"IDSistemaGenerazioneInvernale", "<assente>"}, {"Epacs", "20"}}},
        {"riscaldamento e ACS combinati", 7, true, 15, 1, {{"Epinv", "70"}, {"Epacs", "<assente>"}}},
        {"limite ACS nullo", 7, false, 0, 1, {{"Eptotlim", "80"}, {"Epacslim", "0"}}},
        {"limite ACS infinito", 7, false, kInf, 1, {{"Eptotlim", "80"}, {"Epacslim", "0"}}},
        {"ACS con il riscaldamento", 7, false, 15, 2,
         {{"IDSistemaGenerazioneAcs", "18"}, {"PotenzaSistemaImpiantiAcs", "<assente>"},
          {"IDVettoreEnergeticoAcs", "<assente>"}}},
        {"senza ACS", 1, false, 15, 1,
         {{"IDTipologiaProduzioneACS", "<assente>"}, {"IDSistemaGenerazioneAcs", "<assente>"},
          {"Epacs", "<assente>"}, {"Epacslim", "15"}}},
    };
    for (const Caso &k : casi) {
        // A new fixture for each row, so that no change leaks from one case into the next.
        CertificatoProva p;
        p.campi["ERDotazioneImpiantistica"] = Variant(k.dotazione);
        p.campi["ERTipologiaImpiantoACS"] = Variant(k.tipologiaACS);
        p.d.Riepilogo.RiscACSCombinato = k.combinato;
        p.d.Riepilogo.EpAcsLim = k.limiteACS;
        const IXMLNodePtr c = p.Certificato();
        for (const auto &[nome, valore] : k.attesi) EXPECT_EQ(Valore(c, nome), valore) << k.nome << ": " << nome;
        // Leaving blocks out must still give a valid file, so the schema is checked for each case
        // and not just for the full document.
        EXPECT_EQ(ErroriSchemaProva(*p.doc), std::vector<std::string>()) << k.nome;
    }
}

TEST(CertificatoSACEPre2015, RilascioSenzaInterventoESoggetti)
{
    CertificatoProva p;
    // Release code 0 suppresses the intervention, the permit and the people, even though the
    // records still hold a permit date and an architect. The absence therefore comes from the code
    // and not from empty fields.
    p.campi["ERTipoRilascio"] = Variant(0);
    p.d.CodiceCatastaleID = 0;
    p.d.SezioniVisibili = false;
    p.d.Riepilogo.IndiceSuSuperficie = false;
    const IXMLNodePtr c = p.Certificato();
    for (const char *n : {"IDTipoInterventoEdilizio", "RblTitoloAbilitativo", "DataTitoloAbilitativo",
                          "IDTitoloProgettistaArchitettonico", "Costruttore"})
        EXPECT_EQ(Valore(c, n), "<assente>") << n;
    // The two missing codes are treated differently: the municipality is written as "0", while the
    // hidden section leaves no element at all.
    EXPECT_EQ(Valore(c, "IDCodiceCatastale"), "0");
    EXPECT_EQ(Valore(c->FindChild("DatoCatastale"), "IDSezione"), "<assente>");
    EXPECT_EQ(p.classiChieste, (std::vector<std::string> {"B/m3"}));
    EXPECT_EQ(ErroriSchemaProva(*p.doc), std::vector<std::string>());
}

TEST(CertificatoSACEPre2015, RifiutiSenzaNamespaceArchivioOCalcolo)
{
    {
        CertificatoProva p;
        // A single blank counts as no namespace, so a test for an empty string would not be
        // enough.
        p.d.NamespaceURI = " ";
        EXPECT_THROW(p.Certificato(), EWarning);
    }
    {
        CertificatoProva p;
        // Clears the look-up itself. This differs from a look-up that returns 0, which is accepted
        // elsewhere in these tests.
        p.d.ClasseEnergeticaID = nullptr;
        // EXPECT_THROW checks the type alone. The explicit try is needed to read the message, and
        // ADD_FAILURE reports the case in which nothing is thrown.
        try {
            p.Certificato();
            ADD_FAILURE();
        } catch (const EWarning &e) {
            EXPECT_NE(std::string(e.what()).find("DataER.mdb"), std::string::npos) << e.what();
        }
    }
    {
        CertificatoProva p;
        p.d.Riepilogo.Certificazione = nullptr;
        try {
            p.Certificato();
            ADD_FAILURE();
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
        }
    }
}

TEST(CertificatoSACEPre2015, FileSalvatoEValido)
{
    CertificatoProva p;
    p.Certificato();
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which matters because the files in it are counted below.
    const auto cartella = std::filesystem::path(::testing::TempDir()) / ("sace-pre-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cartella);
    const std::string file = (cartella / "certificato.xml").string();
    { std::ofstream(file) << "vecchio"; }
    // The target already exists with other content, so this covers replacing a file and not just
    // creating one.
    SalvaSaceXML(*p.doc, file);
    TXMLDocument letto;
    letto.LoadFromVariant(Variant(file));
    letto.SetSelectionNamespaces("xmlns:s=\"" + kNamespaceProva + "\"");
    EXPECT_EQ(letto.SelectNodes("/s:Certificati/s:Certificato/s:Eptot")->GetCount(), 1);
    EXPECT_EQ(ErroriSchemaProva(letto), std::vector<std::string>());
    // Nothing is left beside the file.
    int n = 0;
    // Counts everything in the folder. A temporary or backup file left by the save would raise the
    // count to 2.
    for ([[maybe_unused]] const auto &x : std::filesystem::directory_iterator(cartella)) ++n;
    EXPECT_EQ(n, 1);
    std::filesystem::remove_all(cartella);
}

TEST(CertificatoSACEPre2015, QuoteDiDueFotovoltaici)
{
    CertificatoProva p;
    // A second unit of the same building outside the certification.
    const IUNISubalternoPtr altro = p.edificio->GetSubalterni()->Add();
    // The new IDs 12 and 22 differ from the 11 and 21 of the fixture. This zone has 300 of area
    // against the 100 of the certified one, which sets the share.
    altro->SetID(12);
    auto fuori = p.Zona(altro, 22);
    AreaZona(fuori, 300);
    auto e1 = p.engine->GetCentraliElettriche()->Add();
    e1->SetID(40);
    auto fv1 = e1->GetGeneratori()->Add();
    fv1->SetID(41);
    fv1->SetPotenzaPicco(20, 4);
    prova::Mensile(fv1->GetQelout(), 100);
    auto e2 = p.engine->GetCentraliElettriche()->Add();
    e2->SetID(50);
    auto fv2 = e2->GetGeneratori()->Add();
    fv2->SetID(51);
    fv2->SetPotenzaPicco(10, 2);
    prova::Mensile(fv2->GetQelout(), 50);
    // The first plant serves both zones (share 100/400), the second only the certified one (share 1).
    p.zona->GetCentraleElettrica()->SetCentraleElettrica(e1);
    fuori->GetCentraleElettrica()->SetCentraleElettrica(e1);
    // Taken while the second plant has no zone. It is not listed, so one entry is expected. The
    // share is 100 / (100 + 300) = 0.25, the peak power 4 x 0.25 = 1 and the energy 12 months x
    // 100 x 0.25 = 300.
    const auto q1 = GetQuoteFotovoltaico(p.certificazione);
    ASSERT_EQ(q1.size(), 1u);
    EXPECT_NEAR(q1[0].Quota, 0.25, 1e-12);
    EXPECT_NEAR(q1[0].PotenzaPicco, 1, 1e-9);
    EXPECT_NEAR(q1[0].Energia, 300, 1e-9);

    // Links a further certified zone to the second plant alone. The first plant's share does not
    // move, because this zone's 50 of area does not hang on it.
    auto z2 = p.Zona(p.sub, 23);
    AreaZona(z2, 50);
    z2->GetCentraleElettrica()->SetCentraleElettrica(e2);
    const IXMLNodePtr c = p.Certificato();
    std::vector<std::pair<std::string, std::string>> fv;
    // The element repeats, once for each plant, so the children are walked in order instead of
    // taking a single one by name.
    for (int i = 0; i < c->GetChildCount(); ++i) {
        const IXMLNodePtr n = c->GetChild(i);
        if (n->GetName() == "ImpiantoSolareFotovoltaico")
            fv.emplace_back(Valore(n, "PotenzaInstallata"), Valore(n, "Energia"));
    }
    // The first pair repeats the shares found above. The second plant counts in full: peak power 2
    // and 12 x 50 = 600.
    EXPECT_EQ(fv, (std::vector<std::pair<std::string, std::string>> {{"1", "300"}, {"2", "600"}}));
    EXPECT_EQ(ErroriSchemaProva(*p.doc), std::vector<std::string>());
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
