// The two-room flat in Alessandria, typed through the pages as a new user
// types it, calculated and saved: the saved project must equal the calculated
// project kept in tests/data/progetti (tables and engine files), and every
// report and export the program makes of it must equal its reviewed copy
// under tests/data/golden/appartamento.

#include "AppartamentoProva.h"
#include "Golden.h"
#include "UiTestMain.h"

#include "certificates/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/dmStampaAttestatoPrestazione.h"
#include "framework/AppConf.h"
#include "lib/util/DateTime.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"
#include "reports/dmStampaDettaglioCalcoli.h"
#include "reports/dmStampaLegge10_2015.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace kelvo;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::DigitaAppartamento;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

namespace {

namespace fs = std::filesystem;

const char *kProgetto = "appartamento-alessandria.kvdoc3";

std::string Numero(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.12g", v);
    return b;
}

uint32_t Fnv(const Bytes &b)
{
    uint32_t h = 2166136261u;
    for (uint8_t c : b) h = (h ^ c) * 16777619u;
    return h;
}

std::string Valore(const Variant &v)
{
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return "NULL";
    case VarType::Double: return Numero(v.AsFloat());
    case VarType::DateTime: {
        // A stamp of the day the project was made says nothing of the project.
        const double oggi = double(std::time(nullptr)) / 86400.0 + 25569.0;
        if (std::fabs(v.AsDateTime() - oggi) < 2) return "D<oggi>";
        return "D" + Numero(v.AsDateTime());
    }
    case VarType::Blob: {
        const Bytes b = v.AsBytes();
        char s[48];
        std::snprintf(s, sizeof s, "<%zu bytes %08x>", b.size(), Fnv(b));
        return s;
    }
    default: {
        std::string t = v.AsString();
        for (size_t p = 0; (p = t.find_first_of("\r\n", p)) != std::string::npos;) t.replace(p, 1, "\\n");
        return t;
    }
    }
}

// Every table of the document's database, row by row in the order they were
// stored: the project as a reviewer reads it.
std::string Tabelle(db::TADOConnection &connessione)
{
    db::SqliteDatabase &base = connessione.Database();
    std::vector<std::string> tabelle = base.TableNames();
    std::sort(tabelle.begin(), tabelle.end());
    std::string out;
    for (const std::string &t : tabelle) {
        if (t.rfind("sqlite_", 0) == 0) continue;
        const db::ResultSet righe = base.Query("SELECT * FROM [" + t + "] ORDER BY rowid");
        out += "[" + t + "] " + std::to_string(righe.rows.size()) + "\n";
        for (const auto &riga : righe.rows) {
            std::string r;
            for (size_t c = 0; c < riga.size(); ++c) {
                if (riga[c].IsNull() || riga[c].IsEmpty()) continue;
                const std::string &colonna = righe.columns[c].name;
                // Which program build made or converted the file.
                const bool timbro = t == "_Versione" && colonna != "MajorVersion" && colonna != "MinorVersion";
                r += (r.empty() ? "" : " | ") + colonna + "=" + (timbro ? std::string("<timbro>") : Valore(riga[c]));
            }
            out += "  " + r + "\n";
        }
    }
    return out;
}

// The files a saved project keeps beside its database (the engines' results).
std::vector<std::string> FileMotori(framework::TDocumentBase &documento)
{
    std::vector<std::string> file;
    const std::string cartella = documento.GetAttachmentsPath();
    if (fs::is_directory(cartella))
        for (const auto &e : fs::directory_iterator(cartella))
            if (e.path().extension() == ".xml") file.push_back(e.path().string());
    std::sort(file.begin(), file.end());
    return file;
}

// The filled report as a PDF drawn by the program's own page painter, read
// back as pdftotext's layout gives it.
std::string TestoPdf(const std::string &rtf, const std::string &pdf)
{
    const rtf::layout::PageLayout layout(rtf::ReadRtf(golden::LeggiFile(rtf)));
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1440);
        auto formato = [&](int i) {
            const rtf::layout::Page &p = layout.PageAt(i);
            writer.setPageSize(QPageSize(QSizeF(p.width / 20.0, p.height / 20.0), QPageSize::Point));
        };
        if (layout.PageCount() > 0) formato(0);
        QPainter painter(&writer);
        for (int i = 0; i < layout.PageCount(); ++i) {
            if (i > 0) {
                formato(i);
                writer.newPage();
            }
            layout.PaintPage(painter, i);
        }
    }
    return golden::Comando("pdftotext -layout '" + pdf + "' - 2>&1");
}

} // namespace

class GoldenAppartamentoTest : public QObject {
    Q_OBJECT
private slots:
    void theFlatAndItsOutputsEqualTheirReviewedCopies()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    std::string differenze;
    void Confronta(const std::string &nome, const std::string &testo)
    {
        differenze += golden::Confronta("appartamento/" + nome, testo);
    }

    void Percorso()
    {
        if (golden::Comando("command -v pdftotext").empty()) QSKIP("poppler-utils (pdftotext) not installed");
        ProgrammaAppartamento programma;
        // The program's templates, as the program folder ships them.
        fs::create_directories(programma.dir + "/app/Template");
        for (const auto &e : fs::directory_iterator(std::string(KELVO_SOURCE_DIR) + "/data/Template"))
            if (e.is_regular_file())
                fs::copy_file(e.path(), programma.dir + "/app/Template/" + e.path().filename().string(),
                              fs::copy_options::overwrite_existing);
        Appartamento d;
        DigitaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        Certificato(d);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        SalvaCertificato(d);
        if (QTest::currentTestFailed()) return;

        // The project, saved through the program's own save.
        const std::string salvato = programma.dir + "/" + kProgetto;
        framework::ui::GetDocsManager().SaveDocument(*d.doc, salvato);
        const std::string conservato = std::string(KELVO_TEST_DATA_DIR) + "/progetti/" + kProgetto;
        // The saved file stays open in the window: a copy is read back.
        const std::string copia = programma.dir + "/oggi.kvdoc3";
        fs::copy_file(salvato, copia, fs::copy_options::overwrite_existing);
        Progetto(copia, conservato);

        Stampe(d, programma.dir);
        Esportazioni(d, programma.dir);
        // The whole diff on the output: a failure message is cut short.
        if (!differenze.empty()) std::fputs(differenze.c_str(), stdout);
        QVERIFY2(differenze.empty(), "outputs differ from their golden copies: the diffs are printed above");
    }

    static void Scrivi(db::TDataSet &dati, const std::vector<std::pair<std::string, Variant>> &campi)
    {
        for (const auto &[nome, valore] : campi) dati.FieldByName(nome).SetValue(valore);
        dati.Post();
    }

    // What the certifier fills in before calculating and printing: the site's and the
    // certifier's data, the certificate's number, dates and survey, the
    // parcel, one recommended measure; saved through the certificate's own
    // model, as its dialog saves it (the prints read what it stores).
    void Certificato(Appartamento &d)
    {
        document::TDocument &doc = *d.doc;
        doc.DatiGenerali.Edit();
        Scrivi(doc.DatiGenerali,
               {{"AnnoCostruzione", 1975}, {"CodiceISTAT", "006003"}, {"CodiceCatastale", "A182"},
                {"NomeSoggettoCertificatore", "Anna"}, {"CognomeSoggettoCertificatore", "Rossi"},
                {"TipoSoggettoCertificatore", 2}, {"IndirizzoSoggettoCertificatore", "Via Verdi"},
                {"CivicoSoggettoCertificatore", "3"}, {"ComuneSoggettoCertificatore", "Alessandria"},
                {"TelefonoSoggettoCertificatore", "0131 123456"},
                {"EmailSoggettoCertificatore", "anna.rossi@example.it"}, {"TitoloSoggettoCertificatore", "Ingegnere"},
                {"OrdineSoggettoCertificatore", "Ordine degli Ingegneri di Alessandria n. 1234"},
                {"TipoIntervento", 1}});
        const Variant certificazione = d.Valore("SELECT Max(ID) FROM Certificazioni");
        if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
        QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        certificates::TRaccomandazioni r;
        r.Righe[0] = {engine::DescrizioneIntervento(5), false, 6, std::string("C"), 140.0};
        r.PER = {"", false, 6, std::string("C"), 140.0};
        doc.Certificazioni.Edit();
        Scrivi(doc.Certificazioni,
               {{"CodiceCertificato", "0001"}, {"DataRilascio", Variant::FromDateTime(EncodeDate(2026, 3, 15))},
                {"DataScadenza", Variant::FromDateTime(EncodeDate(2036, 3, 14))}, {"Piano", "1"},
                {"CoordinateGISX", 8.6153}, {"CoordinateGISY", 44.9128}, {"NumeroAppartamenti", 1},
                {"APEOggetto", 2}, {"Sopralluogo", true}, {"APEDichiarazioneIndipendenza", 0},
                {"DataSopralluogo", Variant::FromDateTime(EncodeDate(2026, 3, 1))},
                {"Interventi", certificates::SaveRaccomandazioniXML(r)}});
        const int edificio = d.Valore("SELECT ParentID FROM Tree WHERE ID = ?", d.subalterno).AsInteger();
        db::ExecSQLParams(doc.Connection, "UPDATE Edifici SET Foglio = '12', Particella = '345', TipoCatasto = 1 WHERE ID = ?",
                          edificio);
        db::ExecSQLParams(doc.Connection, "UPDATE GeneratoriTermici SET AnnoInstallazione = 2020");
    }
    // Then, on the calculated project, the certificate saved as its dialog saves it.
    void SalvaCertificato(Appartamento &d)
    {
        document::TDocument &doc = *d.doc;
        const Variant certificazione = d.Valore("SELECT Max(ID) FROM Certificazioni");
        if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
        QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        certificates::TAttestatoPrestazioneEnergetica2015 ape(doc, 1);
        ape.LoadData();
        ape.RaccomandazioniModificate();
        ape.SaveData();
        QVERIFY(doc.HasEngine());
    }

    // The kept project opens as any document and holds what the flat typed
    // today gives: the same tables and the same engine results.
    void Progetto(const std::string &salvato, const std::string &conservato)
    {
        framework::TDocsManager &manager = framework::ui::GetDocsManager();
        auto letto = [&](const std::string &file, std::string &tabelle, std::vector<std::string> &motori) {
            framework::TDocumentBase *aperto = manager.OpenDocument(file);
            QVERIFY(aperto);
            auto *progetto = dynamic_cast<document::TDocument *>(aperto);
            QVERIFY(progetto);
            tabelle = Tabelle(progetto->Connection);
            for (const std::string &m : FileMotori(*aperto))
                motori.push_back(fs::path(m).filename().string() + "\n" + golden::LeggiFile(m));
            manager.CloseDocument(aperto);
        };
        std::string oggi, tenuto;
        std::vector<std::string> motoriOggi, motoriTenuti;
        letto(salvato, oggi, motoriOggi);
        // The project is kept anew only when what it holds changed: its zip
        // carries the save's time, which alone is no change.
        if (fs::exists(conservato)) letto(conservato, tenuto, motoriTenuti);
        auto normalizzati = [](const std::vector<std::string> &motori) {
            std::vector<std::string> n;
            for (const std::string &m : motori) n.push_back(golden::Normalizza(m));
            return n;
        };
        const bool uguale = fs::exists(conservato) && golden::Normalizza(oggi) == golden::Normalizza(tenuto) &&
                            normalizzati(motoriOggi) == normalizzati(motoriTenuti);
        if (golden::Aggiorna()) {
            if (!uguale) {
                fs::create_directories(fs::path(conservato).parent_path());
                fs::copy_file(salvato, conservato + ".tmp", fs::copy_options::overwrite_existing);
                fs::rename(conservato + ".tmp", conservato);
            }
            Confronta("progetto.txt", oggi);
            return;
        }
        QVERIFY2(fs::exists(conservato), ("missing " + conservato + ": scripts/golden writes it").c_str());
        if (golden::Normalizza(oggi) != golden::Normalizza(tenuto)) {
            golden::ScriviFile(fs::temp_directory_path() / "golden-tabelle-tenute.txt", golden::Normalizza(tenuto));
            golden::ScriviFile(fs::temp_directory_path() / "golden-tabelle-oggi.txt", golden::Normalizza(oggi));
            differenze += std::string(kProgetto) + ": its tables differ from the flat typed today:\n" +
                          golden::Comando("diff -u " + (fs::temp_directory_path() / "golden-tabelle-tenute.txt").string() +
                                          " " + (fs::temp_directory_path() / "golden-tabelle-oggi.txt").string() +
                                          " | head -200");
        }
        QCOMPARE(motoriOggi.size(), motoriTenuti.size());
        QVERIFY(!motoriOggi.empty());
        for (size_t i = 0; i < motoriOggi.size(); ++i)
            if (golden::Normalizza(motoriOggi[i]) != golden::Normalizza(motoriTenuti[i]))
                differenze += std::string(kProgetto) + ": the engine file " +
                              motoriOggi[i].substr(0, motoriOggi[i].find('\n')) + " differs from the flat typed today\n";
        // The project as a reviewer reads it.
        Confronta("progetto.txt", oggi);
    }

    void Stampe(Appartamento &d, const std::string &cartella)
    {
        document::TDocument &doc = *d.doc;
        const Variant certificazione = d.Valore("SELECT Max(ID) FROM Certificazioni");
        QVERIFY(!certificazione.IsNull());
        auto pdf = [&](framework::TPrintBase &r, const std::string &nome) {
            r.CreateReport();
            Confronta(nome + ".txt", TestoPdf(r.GetOutputFileName(), cartella + "/" + nome + ".pdf"));
        };
        auto sulCertificato = [&] {
            if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
            QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        };
        sulCertificato();
        pdf(*framework::TPrintBase::Create<reports::TStampaLegge10_2015>(doc), "legge10_2015");
        sulCertificato();
        pdf(*framework::TPrintBase::Create<reports::TStampaDettaglioCalcoli>(doc), "dettaglio_calcoli");
        // The certificate's prints run from its dialog, which hands them the
        // standard XML it holds: the same here, from the certificate's model.
        sulCertificato();
        certificates::TAttestatoPrestazioneEnergetica2015 ape(doc, 1);
        ape.LoadData();
        TXMLDocument &xml = ape.GetStandardXML();
        sulCertificato();
        auto attestato = framework::TPrintBase::Create<certificates::TStampaAttestatoPrestazione>(doc);
        attestato->XMLAPE2015 = &xml;
        pdf(*attestato, "ape_2015");
        sulCertificato();
        auto targa = framework::TPrintBase::Create<certificates::TStampaTargaEnergetica>(doc);
        targa->XMLAPE2015 = &xml;
        pdf(*targa, "targa_energetica");
    }

    void Esportazioni(Appartamento &d, const std::string &cartella)
    {
        document::TDocument &doc = *d.doc;
        const Variant certificazione = d.Valore("SELECT Max(ID) FROM Certificazioni");
        if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
        QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        certificates::TAttestatoPrestazioneEnergetica2015 ape(doc, 1);
        ape.LoadData();
        const std::string file = cartella + "/ape2015-standard.xml";
        {
            std::ostringstream out;
            ape.GetStandardXML().SaveToStream(out);
            golden::ScriviFile(file, out.str());
        }
        const std::string schema = std::string(KELVO_SOURCE_DIR) + "/data/xsd/ape2015-standard.xsd";
        const std::string lint = golden::Comando("xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1; echo rc=$?");
        QVERIFY2(lint.find("rc=0") != std::string::npos, lint.c_str());
        Confronta("ape2015-standard.xml", golden::LeggiFile(file));
    }
};

KELVO_UI_TEST(GoldenAppartamentoTest);

#include "GoldenAppartamentoTest.moc"
