// The additional-data report of the Emilia-Romagna register file: its tables
// filled from a small "DatiAggiuntivi" fixture (colours by absorption, the
// partition's "-", horizontal windows, the plant-less row, emission and
// regulation texts), and the report printed on the small test building
// calculated with the regional method, with and without plants, read from
// the PDF.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/emiliaromagna/dmStampaDatiAggiuntiviSACE.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "reports/PdfProva.h"
#include "reports/ReportFormat.h"

#include <filesystem>
#include <regex>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

// Null fields come out as empty text, so these tests cannot tell the two apart. Reading moves the
// table's cursor to the end, hence the non-const reference. Tests read cells with at(), which
// throws on an unknown column instead of passing quietly.
std::vector<std::map<std::string, std::string>> Righe(framework::TMemData &D)
{
    std::vector<std::map<std::string, std::string>> r;
    for (D.First(); !D.Eof(); D.Next()) {
        std::map<std::string, std::string> riga;
        for (const auto &f : D.Fields()) riga[f->FieldName()] = f->IsNull() ? "" : f->AsString();
        r.push_back(riga);
    }
    return r;
}

// Holds little on purpose, so that defaults show up. The second opaque component is spelled in
// lower case and must still become a row. It has no orientation and no absorption, and there is
// one month, February, and no cooling period.
const char *kDatiAggiuntiviProva =
    "<DatiAggiuntivi><DurataPeriodoRiscaldamento>183</DurataPeriodoRiscaldamento>"
    "<IDPosizioneEdificio>1</IDPosizioneEdificio><VolumeNettoRiscaldato>270.5</VolumeNettoRiscaldato>"
    "<CopGlobale>3.25</CopGlobale>"
    "<DatiClimatici><Mese>2</Mese><TemperaturaExt>4.5</TemperaturaExt><IrradianzaSud>8.6</IrradianzaSud></DatiClimatici>"
    "<ComponenteOpaco><DescrizioneComponente>Parete esterna</DescrizioneComponente><IDOrientamento>1</IDOrientamento>"
    "<IDTipoOrientamento>1</IDTipoOrientamento><TrasmittanzaTermica>0.34</TrasmittanzaTermica>"
    "<SuperficieComponente>12.5</SuperficieComponente><FattoreAssorbimento>0.6</FattoreAssorbimento>"
    "<IDDispersioneTermica>1</IDDispersioneTermica></ComponenteOpaco>"
    "<componenteopaco><DescrizioneComponente>Parete/Porta interna</DescrizioneComponente>"
    "<IDTipoOrientamento>1</IDTipoOrientamento><IDDispersioneTermica>2</IDDispersioneTermica></componenteopaco>"
    "<ComponenteTrasparente><IDTipoOrientamento>4</IDTipoOrientamento><DescrizioneComponente>Vetrata orizzontale"
    "</DescrizioneComponente><FattoreRiduzTrasmittEnergiaSolareTot>0.7</FattoreRiduzTrasmittEnergiaSolareTot>"
    "</ComponenteTrasparente>"
    "<DatiUtilizzoEdificio><DescrizioneCentraleTermica>Impianto non presente</DescrizioneCentraleTermica>"
    "</DatiUtilizzoEdificio>"
    "<DatiMappaSistemaEdificio><IDDatiUtilizzoEdificio>8</IDDatiUtilizzoEdificio><IDDatiZone>21</IDDatiZone>"
    "</DatiMappaSistemaEdificio>"
    "<DatiZona><IDDatiZone>21</IDDatiZone><DescrizioneZona>Zona 1</DescrizioneZona>"
    "<IDSistemaDiEmissione>5</IDSistemaDiEmissione><IDSistemaDiRegolazione>4</IDSistemaDiRegolazione>"
    "<RendimentiMensili><TipoRendimento>SaltoTermicoACS</TipoRendimento><Gennaio>25.5</Gennaio></RendimentiMensili>"
    "<RendimentiMensili><TipoRendimento>RendimentoRegolazione</TipoRendimento><Marzo>0.975</Marzo></RendimentiMensili>"
    "</DatiZona></DatiAggiuntivi>";

TEST(TabelleDatiAggiuntiviSACE, DalFileAlleTabelle)
{
    TXMLDocument x;
    x.LoadFromBytes(kDatiAggiuntiviProva, "");
    TTabelleDatiAggiuntiviSACE t;
    reports::tmpl::TReportTemplate v;
    TLettoriDatiAggiuntiviSACE l;
    // Replaces the look-ups of names and uses with fixed answers, so the tables can be filled
    // without a project or an archive.
    l.NomeNodo = [](int ID) { return "Nodo " + std::to_string(ID); };
    l.DestinazioneUso = [](int) { return std::string("Abitazioni (prova)"); };
    RiempiDatiAggiuntiviSACE(x.EnsureRoot(), false, l, v, t);

    const auto opachi = Righe(t.ChiusureOpache);
    // Two rows prove that element names are matched without regard to case.
    ASSERT_EQ(opachi.size(), 2u);
    // An absorption of 0.6 reads as medium. The partition has dispersion code 2 and shows "-" in
    // place of a colour.
    EXPECT_EQ(opachi[0].at("COLORE_CHIUSURA"), "Medio");
    EXPECT_EQ(opachi[0].at("TIPO_CHIUSURA"), "Verticale");
    EXPECT_EQ(opachi[0].at("ORIENT_CHIUSURA"), "S");
    EXPECT_EQ(opachi[1].at("COLORE_CHIUSURA"), "-");
    const auto finestre = Righe(t.Finestre);
    ASSERT_EQ(finestre.size(), 1u);
    EXPECT_EQ(finestre[0].at("TIPO_FIN"), "Orizzontale");
    // A horizontal window has no compass direction, so "-" is shown where a wall would have a
    // letter.
    EXPECT_EQ(finestre[0].at("ORIENT_FIN"), "-");
    EXPECT_EQ(finestre[0].at("FRS_FIN"), "0.7");
    const auto impianti = Righe(t.Impianti);
    ASSERT_EQ(impianti.size(), 1u);
    EXPECT_EQ(impianti[0].at("DESC_IMP"), "Impianto non presente");
    // With no plant the generation and efficiency texts stay empty and do not fall back to a
    // generic name.
    EXPECT_EQ(impianti[0].at("SIST_GEN"), "");
    EXPECT_EQ(impianti[0].at("TIPO_REND_GEN"), "");
    const auto zone = Righe(t.Zone);
    ASSERT_EQ(zone.size(), 1u);
    EXPECT_EQ(zone[0].at("TIPO_EMISS"), "Ventilconvettori");
    EXPECT_EQ(zone[0].at("TIPO_REG"), "Climatica/Ambiente");
    EXPECT_EQ(zone[0].at("DEST_USO"), "Abitazioni (prova)");
    // The fixture has no ventilation element, so this is the text used by default.
    EXPECT_EQ(zone[0].at("TIPO_VENT"), "Ventilazione ibrida");
    // The number at the end of the column is the month: January's 25.5 goes to DT1 and March's
    // 0.975 to RR3. The prefix follows TipoRendimento. Expected texts pass through the report's
    // own formatter, so the test does not fix a decimal separator.
    EXPECT_EQ(zone[0].at("DT1"), reports::FormatFloatPattern("0.0", 25.5));
    EXPECT_EQ(zone[0].at("RR3"), reports::FormatFloatPattern("0.000", 0.975));
    const auto coppie = Righe(t.ZonaImpianto);
    ASSERT_EQ(coppie.size(), 1u);
    EXPECT_EQ(coppie[0].at("COPPIA_IMP"), "Nodo 8");
    EXPECT_EQ(coppie[0].at("COPPIA_ZONA"), "Nodo 21");
    EXPECT_EQ(Righe(t.Mesi).at(0).at("Nome"), "Febbraio");

    EXPECT_EQ(v.GetVariable("NGRISC").AsInteger(), 183);
    // A duration that is not in the file becomes 0 and not an empty text.
    EXPECT_EQ(v.GetVariable("NGRAFFR").AsInteger(), 0);
    EXPECT_EQ(v.GetVariable("POSEDIF").AsString(), "Centro storico");
    // CopGlobale is in the fixture, so the mixed pair reads "COP" with 3.25. The other pair has no
    // source value: its label falls back to "Rendimento" and its figure is empty.
    EXPECT_EQ(v.GetVariable("TIPO_REND_COP_MISTO").AsString(), "COP");
    EXPECT_DOUBLE_EQ(v.GetVariable("ETA_COP_GL_MISTO").AsFloat(), 3.25);
    EXPECT_EQ(v.GetVariable("TIPO_REND_COP").AsString(), "Rendimento");
    EXPECT_EQ(v.GetVariable("ETA_COP_GL").AsString(), "");
    // These codes have no text of their own and give an empty string instead of failing.
    for (int c : {1, 2, 6}) EXPECT_EQ(RegolazioneSACE(c), "") << c;
    EXPECT_EQ(RegolazioneSACE(5), "Climatica/Zona");
    EXPECT_EQ(EmissioneSACE(1), "Radiatori");
    EXPECT_EQ(EmissioneSACE(4), "Pannelli radianti");
    EXPECT_EQ(EmissioneSACE(7), "Bocchette");
}

class StampaDatiAggiuntiviSACE : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    // The base class comes first because it provides the folders used here. The template is copied
    // into the test's application folder, where the report is printed from.
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/DatiAggiuntiviSACE.rtf",
                                   app + "/Template/DatiAggiuntiviSACE.rtf");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        // A raw pointer is handed over while the fixture keeps ownership, so it must be withdrawn
        // before the object goes.
        framework::SetAppConf(conf.get());
        Generali({{"MetodoCalcolo", 3}, {"DataApplicazione", kData2014}});
    }
    void TearDown() override
    {
        // Withdraws the global pointer before its object is destroyed; the reverse order would
        // leave it dangling for a moment. The base class is torn down last, as the settings file
        // lies in its folder.
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    // Calculates, prints and returns the PDF text. The report is handed back through r so that its
    // tables can still be checked. Without pdftotext the text is empty, and the caller skips the
    // PDF part but not the table checks.
    std::string Stampa(std::unique_ptr<TStampaDatiAggiuntiviSACE> &r, const std::string &nome)
    {
        EXPECT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        // Moves to the certification under test before the report is created from the document,
        // since the document's current record is shared state.
        doc->Certificazioni.Locate("ID", certificazione);
        r = framework::TPrintBase::Create<TStampaDatiAggiuntiviSACE>(*doc);
        EXPECT_NO_THROW(r->CreateReport());
        if (!HaProgramma("pdftotext")) return {};
        const std::string pdf = dir + "/" + nome + ".pdf";
        EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
        // The layout option pads columns with spaces. Runs of blanks and tabs shrink to one, so
        // that phrases can be searched; line breaks stay, and a phrase split over two lines would
        // not be found.
        return std::regex_replace(Uscita("pdftotext -layout '" + pdf + "' -"), std::regex("[ \\t]+"), " ");
    }
};

TEST_F(StampaDatiAggiuntiviSACE, ConLaCaldaia)
{
    std::unique_ptr<TStampaDatiAggiuntiviSACE> r;
    const std::string testo = Stampa(r, "dati");
    const auto impianti = Righe(r->Tabelle.Impianti);
    ASSERT_EQ(impianti.size(), 1u);
    EXPECT_EQ(impianti[0].at("DESC_IMP"), "Impianto termico per il riscaldamento e la produzione di ACS");
    EXPECT_EQ(impianti[0].at("SIST_GEN"), "Altro");  // no regional archive here
    EXPECT_EQ(Righe(r->Tabelle.Mesi).size(), 12u);
    EXPECT_EQ(Righe(r->Tabelle.Zone).size(), 1u);
    // Comes after the table checks on purpose, so these also run on a machine without the tool.
    if (testo.empty()) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    for (const char *t : {"DATI AGGIUNTIVI SACE", "Impianto termico per il riscaldamento",
                          "Gennaio", "Dicembre", "Ventilazione ibrida"})
        EXPECT_NE(testo.find(t), std::string::npos) << t << "\n" << testo;
}

TEST_F(StampaDatiAggiuntiviSACE, SenzaImpiantiUnaRiga)
{
    // Removes the links between zones and plants and keeps the plants themselves. It has to happen
    // before Stampa, which runs the calculation.
    Esegui("DELETE FROM Zone_Centrali");
    std::unique_ptr<TStampaDatiAggiuntiviSACE> r;
    const std::string testo = Stampa(r, "senza");
    const auto impianti = Righe(r->Tabelle.Impianti);
    // The table keeps one row and does not go empty, so the printed report states that there is no
    // plant.
    ASSERT_EQ(impianti.size(), 1u);
    EXPECT_EQ(impianti[0].at("DESC_IMP"), "Impianto non presente");
    if (testo.empty()) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    EXPECT_NE(testo.find("Impianto non presente"), std::string::npos) << testo;
}

}  // namespace
}  // namespace kelvo::certificates
