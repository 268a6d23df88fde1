// The technical report: the report-parameter file, the settings file of the
// composition, the report file name, and the report composed from the
// shipped template.

#include "EstalonTestLocali.h"
#include "RisultatiProva.h"

#include "apps/estalon/Compositore.h"
#include "apps/estalon/FileRep.h"
#include "apps/estalon/RelazioneEstiva.h"
#include "lib/rtf/Reader.h"

#include <QImage>

#include <algorithm>

using namespace estalon_test;

namespace {

// The lines from the first "SEZIONE:" on.
std::vector<std::string> DaSezioni(const std::vector<std::string> &righe)
{
    auto it = std::find(righe.begin(), righe.end(), "SEZIONE:EDIFICIO:");
    return std::vector<std::string>(it, righe.end());
}

// Text and pictures of a composed report, read back by the RTF reader.
struct TRelazioneLetta {
    std::string Testo;
    int Immagini = 0;
};

void Leggi(const std::vector<kelvo::rtf::Block> &blocchi, TRelazioneLetta &out);

void Leggi(const kelvo::rtf::Paragraph &p, TRelazioneLetta &out)
{
    for (const kelvo::rtf::Inline &i : p.content) {
        if (auto *t = std::get_if<kelvo::rtf::TextRun>(&i)) out.Testo += t->text;
        if (auto *f = std::get_if<kelvo::rtf::Field>(&i))
            for (const auto &t : f->result) out.Testo += t.text;
        if (std::holds_alternative<kelvo::rtf::Picture>(i)) ++out.Immagini;
    }
    out.Testo += "\n";
}

void Leggi(const std::vector<kelvo::rtf::Block> &blocchi, TRelazioneLetta &out)
{
    for (const auto &b : blocchi) {
        if (auto *p = std::get_if<kelvo::rtf::Paragraph>(&b)) Leggi(*p, out);
        if (auto *t = std::get_if<kelvo::rtf::Table>(&b))
            for (const auto &r : t->rows)
                for (const auto &c : r.cells)
                    for (const auto &p : c.paras) Leggi(p, out);
    }
}

TRelazioneLetta LeggiRelazione(const std::string &path)
{
    TRelazioneLetta out;
    const kelvo::rtf::Document doc = kelvo::rtf::ReadRtf(LeggiFile(path));
    for (const auto &s : doc.sections) Leggi(s.blocks, out);
    return out;
}

TEST(FileParametri, LinesOfEveryKind)
{
    TCartella dir;
    ApriFileRep(dir / "Filerep.rep");
    AggiungiReale("TE_EST", 0, 31.6);
    AggiungiReale("LATIT_COMUNE", 2, 45.4);
    AggiungiReale("VELVENTODOM", 2, 3.456);
    AggiungiReale("ESC_ANN", 1, 11.26);
    AggiungiReale("T", 0, -0.4);
    AggiungiReale("N", 1, -2.25);
    AggiungiTesto("GRAFICO", "");
    AggiungiIntero("NUMALL", -3);
    AggiungiSezione("EDIFICIO", "TRUE");
    IniziaCompartimento("EDIFICIO");
    ChiudiGruppo();
    ChiudiCompartimento();
    AggiungiTesto("GRAFICOAMB", SostituisciDuePunti("C:/tmp/a.bmp"));
    const std::vector<std::string> attese = {"TE_EST:32:", "LATIT_COMUNE:45,40:", "VELVENTODOM:3,46:", "ESC_ANN:11,3:",
                                             "T:0:", "N:-2,2:", "GRAFICO::", "NUMALL:-3:", "SEZIONE:EDIFICIO:",
                                             "EDIFICIO:TRUE:", "INIZIOCOMPARTIMENTO:EDIFICIO:", "FINEGRUPPO:",
                                             "FINECOMPARTIMENTO:", "GRAFICOAMB:C\u00A7/tmp/a.bmp:"};
    EXPECT_EQ(RigheFileRep(), attese);
    ScriviFileRep();
    EXPECT_FALSE(FileRepAperto());
    const std::string bytes = LeggiFile(dir / "Filerep.rep");
    EXPECT_EQ(DividiRighe(bytes).size(), attese.size());
    EXPECT_NE(bytes.find("GRAFICOAMB:C\xA7/tmp/a.bmp:\r\n"), std::string::npos);
    // A new list starts empty, and a file is written anew.
    ApriFileRep(dir / "Filerep.rep");
    AggiungiTesto("A", "b");
    ScriviFileRep();
    EXPECT_EQ(LeggiFile(dir / "Filerep.rep"), "A:b:\r\n");
    // A file that cannot be written is an error, and the list is gone.
    ApriFileRep(dir / "manca/Filerep.rep");
    EXPECT_THROW(ScriviFileRep(), kelvo::Exception);
    EXPECT_FALSE(FileRepAperto());
}

TEST(FileParametri, SettingsFileHasItsSixKeysInOrder)
{
    TCartella dir;
    ScriviParametriRel(dir / "ParametriRel.ini", "/t/Modello.rtf", "/t/Filerep.rep", "/t/Tabella.txt",
                       "/d/relazione.rtf", "/d/");
    EXPECT_EQ(LeggiFile(dir / "ParametriRel.ini"),
              "[Parametrirel]\r\nModello=/t/Modello.rtf\r\nFilerep=/t/Filerep.rep\r\nNomedoc=/d/relazione.rtf\r\n"
              "Eseguiword=NO\r\nfiletabelle=/t/Tabella.txt\r\nPercorsoprog=/d/\r\n");
}

TEST(FileParametri, ReadBackValuesMayHoldColons)
{
    const TParametriRelazione p = LeggiParametriRelazione(
        {"COMMITTENTE:Rossi: srl:", "SEZIONE:EDIFICIO:", "EDIFICIO:FALSE:", "SEZIONE:EDIFICIO:", "EDIFICIO:TRUE:",
         "INIZIOCOMPARTIMENTO:AMBIENTE:", "DESCAMB:Cucina:", "FINEGRUPPO:", "FINECOMPARTIMENTO:",
         "INIZIOCOMPARTIMENTO:AMBIENTE:", "DESCAMB:Bagno:", "FINEGRUPPO:", "FINECOMPARTIMENTO:", "CODPROG::"});
    ASSERT_EQ(p.Variabili.size(), 2u);
    EXPECT_EQ(p.Variabili[0].second, "Rossi: srl");
    EXPECT_EQ(p.Variabili[1].second, "");
    EXPECT_TRUE(p.Sezioni.at("EDIFICIO"));  // the later pair holds
    ASSERT_EQ(p.Ambienti.size(), 2u);
    EXPECT_EQ(p.Ambienti[1][0].second, "Bagno");
}

TEST(NomeRelazione, BlanksOfTheFileNameOnly)
{
    const std::pair<const char *, const char *> casi[] = {
        {"/home/u/Relazioni estive/relazione estiva", "/home/u/Relazioni estive/relazione_estiva.rtf"},
        {"/d/rel.RTF", "/d/rel.RTF"},
        {"/d/rel.doc", "/d/rel.doc.rtf"},
        {"senza cartella", "senza_cartella.rtf"},
    };
    for (const auto &[nome, atteso] : casi) EXPECT_EQ(NomeFileRelazione(nome), atteso) << nome;
}

class Relazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        CompilaRisultatiDiProva();
        fs::create_directories(cartelle.Temporanea);
        fs::create_directories(dir / "Relazioni estive");
        opzioni.NomeFile = dir / "Relazioni estive/relazione.rtf";
    }
    void TearDown() override { ScartaFileRep(); }
    // The diagrams as small bitmaps, each drawing noted.
    TDisegnaDiagramma disegna = [this](const std::vector<double> &punti, const std::string &path) {
        EXPECT_EQ(punti.size(), 24u);
        disegni.push_back(fs::path(path).filename().string());
        QImage img(48, 30, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP"));
    };
    std::vector<std::string> FileTemporanei() const
    {
        std::vector<std::string> nomi;
        for (const auto &f : fs::directory_iterator(cartelle.Temporanea)) nomi.push_back(f.path().filename().string());
        return nomi;
    }
    // Collects the parameter file and answers its lines.
    std::vector<std::string> Prepara()
    {
        std::vector<std::string> immagini;
        EXPECT_TRUE(PreparaFileRep(opzioni, cartelle, disegna, immagini));
        return DividiRighe(LeggiFile(cartelle.Temporanea + "/Filerep.rep"));
    }
    TCartella dir;
    TCartelleStampa cartelle{dir / "tmp", std::string(KELVO_SOURCE_DIR) + "/data/estalon/Template"};
    TOpzioniStampa opzioni;
    std::vector<std::string> disegni;
    TMessaggi messaggi;
};

TEST_F(Relazione, ListsOfTheWindow)
{
    EXPECT_EQ(VociAlloggi(), (std::vector<std::string>{"ALLOGGIO 1", "ALLOGGIO 2"}));
    EXPECT_EQ(VociAmbienti(0), (std::vector<std::string>{"Cucina", "Camera grande", "Camera", "Tutti gli Ambienti"}));
    EXPECT_EQ(VociAmbienti(1), std::vector<std::string>{"Tutti gli Ambienti"});
    EXPECT_EQ(NomeFileRelazioneIniziale(), "/tmp/documenti/relazione.rtf");
}

TEST_F(Relazione, BuildingOnlyWritesGeneralVariablesSectionsAndItsCompartment)
{
    opzioni.DatiEdificio = true;
    const std::vector<std::string> righe = Prepara();
    ASSERT_GE(righe.size(), 37u);
    EXPECT_EQ(righe[0], "DESCR_PROGETTO:Villetta Rossi:");
    // Italian numbers, and the summer design temperature with its tenths.
    EXPECT_EQ(righe[10], "LATIT_COMUNE:45,40:");
    EXPECT_EQ(righe[14], "VELVENTODOM:3,46:");
    EXPECT_EQ(righe[20], "TE_EST:31,6:");
    EXPECT_EQ(righe[21], "TE_INV_BU:--:");
    EXPECT_EQ(righe[28], "ESC_ANN:11,3:");
    EXPECT_EQ(righe[36], "US_INT_EST:10,6:");  // with the tenths the latent loads use
    const std::string grafico = "GRAFICO:" + kelvo::estalon::SostituisciDuePunti(cartelle.Temporanea) +
                                "/DiagrammaEdificio.bmp:";
    const std::vector<std::string> attese = {
        "SEZIONE:EDIFICIO:", "EDIFICIO:TRUE:", "SEZIONE:ALLOGGIO:", "ALLOGGIO:FALSE:", "SEZIONE:AMBIENTE:",
        "AMBIENTE:FALSE:", "INIZIOCOMPARTIMENTO:EDIFICIO:", "TIPOEDIFICIO:Residenziale:", "NUMALL:2:",
        "ORIENTEDIF:Sud:", "VARTEMPINT:2:", "QMAXEDIF:1234:", "QSENSEDIF:1236:", "QLATEDIF:0:",
        "MESEQMAXEDIF:Agosto:", "ORAQMAXEDIF:15:", grafico, "FINEGRUPPO:", "FINECOMPARTIMENTO:"};
    EXPECT_EQ(DaSezioni(righe), attese);
    EXPECT_EQ(disegni, std::vector<std::string>{"DiagrammaEdificio.bmp"});
}

TEST_F(Relazione, DwellingWithoutBuildingHasItsSectionsAndTheChosenDwelling)
{
    opzioni.DatiAlloggio = true;
    opzioni.Alloggio = 0;
    opzioni.InserisciDiagrammi = false;
    const std::vector<std::string> attese = {
        "SEZIONE:EDIFICIO:", "EDIFICIO:FALSE:", "SEZIONE:ALLOGGIO:", "ALLOGGIO:TRUE:", "SEZIONE:AMBIENTE:",
        "AMBIENTE:FALSE:", "INIZIOCOMPARTIMENTO:ALLOGGIO:", "DESCALL:ALLOGGIO 1:", "NUMAMB:3:", "NUMPIANI:2:",
        "QMAXALL:1235:", "QSENSALL:1001:", "QLATALL:234:", "MESEQMAXALL:Agosto:", "ORAQMAXALL:16:", "GRAFICOALL:-:",
        "FINEGRUPPO:", "FINECOMPARTIMENTO:"};
    EXPECT_EQ(DaSezioni(Prepara()), attese);
    EXPECT_EQ(disegni, std::vector<std::string>{});
    opzioni.Alloggio = 1;
    const std::vector<std::string> seconda = DaSezioni(Prepara());
    EXPECT_EQ(seconda[7], "DESCALL:ALLOGGIO 2:");
    EXPECT_EQ(seconda[8], "NUMAMB:0:");
}

TEST_F(Relazione, AllRoomsGiveOneCompartmentAndOneDiagramEach)
{
    opzioni.DatiEdificio = opzioni.DatiAlloggio = opzioni.DatiAmbienti = true;
    opzioni.Alloggio = 0;
    opzioni.Ambiente = 3;  // "Tutti gli Ambienti"
    // The room's components are those of the hour of its maximum (July,
    // 11), not each its own maximum at another hour.
    QSensibile[1][0][1][11] = 77.2;
    QSensibile[1][0][1][20] = 500;
    QLatVentilazione[1][0][1][11] = 33.4;
    QLatVentilazione[1][0][1][3] = 90;
    const std::vector<std::string> righe = DaSezioni(Prepara());
    EXPECT_EQ(std::count(righe.begin(), righe.end(), "INIZIOCOMPARTIMENTO:AMBIENTE:"), 3);
    EXPECT_EQ(std::count(righe.begin(), righe.end(), "FINECOMPARTIMENTO:"), 5);
    // The dwelling's section follows the building's, then the rooms'.
    EXPECT_EQ(std::count(righe.begin(), righe.end(), "ALLOGGIO:TRUE:"), 1);
    EXPECT_EQ(std::count(righe.begin(), righe.end(), "AMBIENTE:TRUE:"), 1);
    EXPECT_EQ(disegni, (std::vector<std::string>{"DiagrammaEdificio.bmp", "DiagrammaAlloggio.bmp",
                                                 "DiagrammaAmbiente0.bmp", "DiagrammaAmbiente1.bmp",
                                                 "DiagrammaAmbiente2.bmp"}));
    auto camera = std::find(righe.begin(), righe.end(), "DESCAMB:Camera grande:");
    ASSERT_NE(camera, righe.end());
    EXPECT_EQ(camera[1], "PIANOAMB:1:");
    EXPECT_EQ(camera[8], "QMAXAMB:211:");  // its month, July: 210.7
    EXPECT_EQ(camera[9], "MESEQMAXAMB:Luglio:");
    EXPECT_EQ(camera[10], "ORAQMAXAMB:11:");
    EXPECT_EQ(camera[11], "QSENSAMB:77:");
    EXPECT_NE(std::find(camera, righe.end(), "QLATVENTAMB:33:"), righe.end());
    // One room alone has the unnumbered picture.
    disegni.clear();
    opzioni.DatiEdificio = false;
    opzioni.Ambiente = 2;
    const std::vector<std::string> una = DaSezioni(Prepara());
    EXPECT_EQ(std::count(una.begin(), una.end(), "INIZIOCOMPARTIMENTO:AMBIENTE:"), 1);
    EXPECT_NE(std::find(una.begin(), una.end(), "DESCAMB:Camera:"), una.end());
    EXPECT_EQ(disegni.back(), "DiagrammaAmbiente.bmp");
}

// Each part of the room's load at the hour of its maximum has its own line,
// sensible and latent apart, the electric motors too: the sensible lines add
// up to the sensible load, the latent ones to the latent load.
TEST_F(Relazione, EveryPartOfTheRoomsLoadHasItsLine)
{
    opzioni.DatiAlloggio = opzioni.DatiAmbienti = true;
    opzioni.Alloggio = 0;
    opzioni.Ambiente = 1;
    const size_t m = 1, h = 11;  // Camera grande: July, 11
    struct Parte {
        TMatrice4D *Serie;
        double Valore;
    };
    for (const Parte &p : {Parte{&QTrasmissione, 300.2}, Parte{&QIrraggiamento, 250.4}, Parte{&QVentilazione, 40.3},
                           Parte{&QSensPersone, 130}, Parte{&QSensApparecchi, 60.2}, Parte{&QIlluminazione, 80},
                           Parte{&QLatVentilazione, 20.1}, Parte{&QLatPersone, 110}, Parte{&QLatApparecchi, 15},
                           Parte{&QInfiltrazioni, 12}})
        (*p.Serie)[m][0][1][h] = p.Valore;
    // 149 W of motors among the internal gains, 5 W of vapour in the latent load.
    QSensInterni[m][0][1][h] = 130 + 60.2 + 80 + 149;
    QSensibile[m][0][1][h] = 300.2 + 250.4 + 40.3 + QSensInterni[m][0][1][h];
    QLatente[m][0][1][h] = 20.1 + 110 + 15 + 5;
    const std::vector<std::string> righe = DaSezioni(Prepara());
    const auto inizio = std::find(righe.begin(), righe.end(), "DESCAMB:Camera grande:");
    ASSERT_NE(inizio, righe.end());
    const auto valore = [&](const std::string &nome) {
        const auto r = std::find_if(inizio, righe.end(), [&](const std::string &l) { return l.rfind(nome + ":", 0) == 0; });
        EXPECT_NE(r, righe.end()) << nome;
        return r == righe.end() ? -1 : std::stoi(r->substr(nome.size() + 1));
    };
    const struct {
        const char *Nome;
        int Watt;
    } attese[] = {{"QSENSAMB", 1010}, {"QLATAMB", 150},     {"QTRASMAMB", 300},   {"QIRRAMB", 250},
                  {"QVENTILAMB", 40}, {"QLATVENTAMB", 20},  {"QINFILAMB", 12},    {"QPERSAMB", 130},
                  {"QLATPERSAMB", 110}, {"QAPPELAMB", 60}, {"QLATAPPELAMB", 15}, {"QMOTORIAMB", 149},
                  {"QILLAMB", 80},    {"QLATVAPAMB", 5}};
    for (const auto &a : attese) EXPECT_EQ(valore(a.Nome), a.Watt) << a.Nome;
    // The template prints every one of them, each saying what it holds.
    const std::string modello = LeggiFile(cartelle.Modelli + "/Relazione_Tecnica.rtf");
    for (const auto &a : attese)
        EXPECT_NE(modello.find(std::string("fldinst ") + a.Nome + "}"), std::string::npos) << a.Nome;
    for (const char *riga : {"carico sensibile dei motori elettrici", "carico latente delle persone",
                             "carico sensibile delle persone", "carico latente delle apparecchiature elettriche"})
        EXPECT_NE(modello.find(riga), std::string::npos) << riga;
}

TEST_F(Relazione, MissingChoicesWriteNothing)
{
    struct Caso {
        bool alloggio, ambienti;
        int indiceAlloggio, indiceAmbiente;
        std::string messaggio;
    };
    const Caso casi[] = {{false, false, -1, -1, "Selezionare una o tutte le opzioni di stampa"},
                         {true, false, -1, -1, "Attenzione, selezionare un Alloggio valido!!!"},
                         {true, true, 0, -1, "Attenzione, selezionare un Ambiente valido!!!"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.messaggio);
        messaggi.Testi.clear();
        opzioni.DatiEdificio = c.alloggio;  // the building part is collected before
        opzioni.DatiAlloggio = c.alloggio;
        opzioni.DatiAmbienti = c.ambienti;
        opzioni.Alloggio = c.indiceAlloggio;
        opzioni.Ambiente = c.indiceAmbiente;
        EXPECT_FALSE(StampaRelazione(opzioni, cartelle, disegna));
        EXPECT_EQ(messaggi.Testi, std::vector<std::string>{c.messaggio});
        EXPECT_EQ(FileTemporanei(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(opzioni.NomeFile));
        EXPECT_FALSE(FileRepAperto());
    }
    EXPECT_EQ(disegni, std::vector<std::string>{});
}

// Estalon from the suite the install rules staged in the build (scripts/build,
// the install_stage test): its report template is where "Stampa relazione"
// looks, found from its own program folder.
TEST(RelazioneInstallata, TheStagedEstalonFindsItsTemplate)
{
    const fs::path stage = fs::weakly_canonical(fs::path(kelvo::testpaths::DataBuildDir()) / ".." / "stage");
    ASSERT_TRUE(fs::exists(stage / "bin/Estalon")) << "no staged suite in " << stage;
    struct TSenza {
        const char *Nome;
        std::string Prima;
        bool CEra;
        explicit TSenza(const char *nome) : Nome(nome), CEra(std::getenv(nome) != nullptr)
        {
            if (CEra) Prima = std::getenv(nome);
            ::unsetenv(nome);
        }
        ~TSenza()
        {
            if (CEra) ::setenv(Nome, Prima.c_str(), 1);
        }
    } senzaDati("ESTALON_DATA_DIR"), senzaComuni("KELVO_COMMON_FILES_DIR");
    TVariabile programma("KELVO_APP_DIR", (stage / "bin").string());
    const TCartelleStampa cartelle = CartelleStampaPredefinite();
    EXPECT_EQ(cartelle.Modelli, (stage / "share/tessaril/Estalon/Template").string());
    EXPECT_TRUE(fs::is_regular_file(fs::path(cartelle.Modelli) / "Relazione_Tecnica.rtf"));
}

TEST_F(Relazione, MissingTemplateIsSaidAndNothingWritten)
{
    cartelle.Modelli = dir / "Template";
    opzioni.DatiEdificio = true;
    EXPECT_FALSE(StampaRelazione(opzioni, cartelle, disegna));
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{"Modello della relazione non trovato: " + cartelle.Modelli +
                                                       "/Relazione_Tecnica.rtf"});
    EXPECT_EQ(FileTemporanei(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(opzioni.NomeFile));
}

TEST_F(Relazione, ReportOfAllRoomsShowsValuesNamesAndDiagrams)
{
    opzioni.DatiEdificio = opzioni.DatiAlloggio = opzioni.DatiAmbienti = true;
    opzioni.Alloggio = 0;
    opzioni.Ambiente = 3;
    opzioni.Committente = "Mario Rossi: impresa";
    ASSERT_TRUE(StampaRelazione(opzioni, cartelle, disegna)) << ::testing::PrintToString(messaggi.Testi);
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{});
    EXPECT_EQ(FileTemporanei(), std::vector<std::string>{});
    const TRelazioneLetta r = LeggiRelazione(opzioni.NomeFile);
    for (const char *atteso : {"Villetta Rossi", "Mario Rossi: impresa", "Torino", "45,40", "3,46", "11,3",
                               "CARICHI TERMICI DELL'EDIFICIO", "1236", "ALLOGGIO 1", "Agosto", "Ambiente: Cucina",
                               "Ambiente: Camera grande", "Ambiente: Camera", "211", "12,35"})
        EXPECT_NE(r.Testo.find(atteso), std::string::npos) << atteso;
    EXPECT_EQ(r.Testo.find("45.40"), std::string::npos);  // no decimal point
    EXPECT_EQ(r.Testo.find("\u00AB"), std::string::npos) << r.Testo;  // every name of the template is given
    EXPECT_EQ(r.Testo.find("SCAN"), std::string::npos);
    EXPECT_EQ(r.Immagini, 5);  // building, dwelling, three rooms

    // Without diagrams no picture and no bitmap.
    disegni.clear();
    opzioni.InserisciDiagrammi = false;
    opzioni.DatiEdificio = false;
    ASSERT_TRUE(StampaRelazione(opzioni, cartelle, disegna));
    EXPECT_EQ(disegni, std::vector<std::string>{});
    const TRelazioneLetta senza = LeggiRelazione(opzioni.NomeFile);
    EXPECT_EQ(senza.Immagini, 0);
    EXPECT_EQ(senza.Testo.find("CARICHI TERMICI DELL'EDIFICIO"), std::string::npos);
    EXPECT_NE(senza.Testo.find("Ambiente: Camera grande"), std::string::npos);
}

TEST_F(Relazione, UnknownNamesAndMergeFieldsOfATemplate)
{
    cartelle.Modelli = dir / "Template";
    fs::create_directories(cartelle.Modelli);
    ScriviFile(cartelle.Modelli + "/Relazione_Tecnica.rtf",
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard {\\field{\\*\\fldinst MERGEFIELD NOMECOMUNE}{\\fldrslt x}}"
               " {\\field{\\*\\fldinst NONCE}{\\fldrslt x}}\\par\n"
               "\\pard {\\field{\\*\\fldinst IF AMBIENTE}{\\fldrslt }}\\par\n"
               "\\pard {\\field{\\*\\fldinst SCAN AMBIENTI}{\\fldrslt }}\\par\n"
               "\\pard {\\field{\\*\\fldinst MERGEFIELD DESCAMB}{\\fldrslt x}}\\par\n"
               "\\pard {\\field{\\*\\fldinst ENDSCAN}{\\fldrslt }}\\par\n"
               "\\pard {\\field{\\*\\fldinst ENDIF}{\\fldrslt }}\\par\n}");
    opzioni.DatiAlloggio = opzioni.DatiAmbienti = true;
    opzioni.Alloggio = 0;
    opzioni.Ambiente = 1;
    ASSERT_TRUE(StampaRelazione(opzioni, cartelle, disegna)) << ::testing::PrintToString(messaggi.Testi);
    EXPECT_EQ(LeggiRelazione(opzioni.NomeFile).Testo, "Torino \u00ABNONCE\u00BB\nCamera grande\n");
}

TEST_F(Relazione, UnwritableReportFolderIsAnError)
{
    opzioni.DatiEdificio = true;
    opzioni.NomeFile = dir / "manca/relazione.rtf";
    EXPECT_FALSE(StampaRelazione(opzioni, cartelle, disegna));
    ASSERT_EQ(messaggi.Tipi.size(), 1u);
    EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Errore);
    EXPECT_EQ(FileTemporanei(), std::vector<std::string>{});
}

} // namespace
