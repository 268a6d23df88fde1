#pragma once
// What the golden tests of the calculated projects share: the project's
// tables and engine files as a reviewer reads them, a report drawn by the
// program's page painter and read back by pdftotext, the certifier's data,
// the comparison of the saved project with the one kept in tests/data/progetti,
// and the prints and exports of the certificate compared with their goldens.

#include "Golden.h"
#include "Progetti.h"

#include "archives/StampeArchivi.h"
#include "archives/StruttureRegole.h"
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"
#include "document/dmDocument.h"
#include "editor/ImportExport.h"
#include "editor/StampaStruttura.h"
#include "engine/core/Errors.h"
#include "framework/AppConf.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"
#include "lib/util/DateTime.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/xml/XMLDocument.h"
#include "reports/dmStampaDettaglioCalcoli.h"
#include "reports/dmStampaLegge10_2015.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace kelvo::golden {

namespace fs = std::filesystem;

// The filled report as a PDF drawn by the program's own page painter, read
// back as pdftotext's layout gives it.
inline std::string TestoPdf(const std::string &rtf, const std::string &pdf)
{
    const rtf::layout::PageLayout layout(rtf::ReadRtf(LeggiFile(rtf)));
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
    return Comando("pdftotext -layout '" + pdf + "' - 2>&1");
}


// The program's templates, as the program folder ships them, copied into the
// program folder of the test.
inline void CopiaModelli(const std::string &programma)
{
    fs::create_directories(programma + "/app/Template");
    for (const auto &e : fs::directory_iterator(std::string(KELVO_SOURCE_DIR) + "/data/Template"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), programma + "/app/Template/" + e.path().filename().string(),
                          fs::copy_options::overwrite_existing);
}

// What the certifier types of the building and the certificate, with the
// measure recommended for it: its place in the list of measures, payback
// (years), class and EPgl,nren (kWh/m² a year) after it.
struct DatiCertificato {
    // A new building of the permit's year with its new plant, designed: the
    // certificate's input data are the energy design.
    int AnnoCostruzione = 2026;
    int TipoIntervento = 1, TipoInterventoImpianto = 1;
    int DatiIngresso = 1;
    int Dichiarazione = 0;  // comma a): the declaration of new buildings
    int AnnoImpianti = 2026;  // the generators' installation
    Variant Permesso;         // the building permit's date, when the certificate names one
    bool TitoloAbilitativo = true;  // works under a permit; a building certified as it stands has none
    // The technical report's regulation, as the designer declares it: each
    // kept plant regulates every room (its emitters' regulation efficiency);
    // and the heating water treated as UNI 8065 asks (18 °f, a safety filter).
    std::string Regolazione = "Termostato ambiente modulante in ogni zona";
    bool CompensazioneClimatica = false;
    std::string Piano = "1", Codice = "0001", Foglio = "12", Particella = "345";
    double X = 8.6153, Y = 44.9128;
    int Intervento = 1;  // the walls' insulation thickened: the new flat's largest loss
    int TempoRitorno = 12;
    std::string Classe = "A1";
    double Prestazione = 80.0;
};

namespace motore {

inline std::string Cifre(const std::string &testo)
{
    char *fine = nullptr;
    const double v = std::strtod(testo.c_str(), &fine);
    if (testo.empty() || !fine || *fine) return testo;
    char b[40];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

inline std::vector<IXMLNodePtr> Elementi(const IXMLNodePtr &n)
{
    std::vector<IXMLNodePtr> figli;
    for (int i = 0; i < n->GetChildCount(); ++i)
        if (const IXMLNodePtr f = n->GetChild(i); f && !f->GetName().empty() && f->GetName()[0] != '#') figli.push_back(f);
    return figli;
}

// One line per value, its path from the node; a month series (any group of
// plain values) on one line, its values in order. The elements named in
// senza are left out with what they hold.
inline void Appiattisci(const IXMLNodePtr &n, const std::string &percorso, std::string &out,
                        const std::set<std::string> &senza = {})
{
    const std::vector<IXMLNodePtr> figli = Elementi(n);
    if (figli.empty()) {
        out += percorso + " = " + Cifre(n->GetText()) + "\n";
        return;
    }
    bool foglie = figli.size() > 1;
    for (const IXMLNodePtr &f : figli) foglie = foglie && Elementi(f).empty();
    if (foglie) {
        std::string riga;
        for (const IXMLNodePtr &f : figli) riga += " " + f->GetName() + "=" + Cifre(f->GetText());
        out += percorso + ":" + riga + "\n";
        return;
    }
    for (const IXMLNodePtr &f : figli)
        if (!senza.count(f->GetName())) Appiattisci(f, percorso + "/" + f->GetName(), out, senza);
}

// The plants of an engine file, each generator on its own path
// ("CentraleTermica 1/Generatore 2 PompaDiCalore/Qgnin/Qgninh: gen=..."):
// what each generator takes in, gives and loses month by month, with the
// data that bound it (catalogue, collector, fuel). The heat pump's bins, the
// climate of the heating period and the distributions' temperatures are left
// out: the monthly figures hold what the balances are made of.
inline void Impianti(const IXMLNodePtr &radice, std::string &out)
{
    const std::set<std::string> senza = {"Bins", "PeriodoRiscaldamento", "DistribuzioneRiscaldamento",
                                         "DistribuzioneAcquaCalda", "CentraleElettrica"};
    if (const IXMLNodePtr combustibili = radice->FindChild("Combustibili"))
        for (const IXMLNodePtr &c : Elementi(combustibili)) {
            const IXMLAttributePtr id = c->GetAttribute("id");
            Appiattisci(c, "Combustibile " + (id ? id->GetText() : std::string("?")), out);
        }
    for (const char *gruppo : {"CentraliTermiche", "CentraliElettriche"}) {
        const IXMLNodePtr centrali = radice->FindChild(gruppo);
        if (!centrali) continue;
        int i = 0;
        for (const IXMLNodePtr &centrale : Elementi(centrali)) {
            const std::string nome = centrale->GetName() + " " + std::to_string(++i);
            for (const IXMLNodePtr &parte : Elementi(centrale)) {
                if (senza.count(parte->GetName())) continue;
                if (parte->GetName() != "Generatori") {
                    Appiattisci(parte, nome + "/" + parte->GetName(), out, senza);
                    continue;
                }
                int j = 0;
                for (const IXMLNodePtr &g : Elementi(parte))
                    Appiattisci(g, nome + "/Generatore " + std::to_string(++j) + " " + g->GetName(), out, senza);
            }
        }
    }
}

} // namespace motore

// The figures of every engine file of the saved project: the messages of its
// calculation, each certificate's needs, energies and indices month by
// month, and the building's plants generator by generator.
inline std::string FigureMotore(framework::TDocumentBase &doc)
{
    std::string out;
    for (const std::string &file : FileMotori(doc)) {
        TXMLDocument xml;
        xml.LoadFromBytes(LeggiFile(file), file);
        const IXMLNodePtr radice = xml.EnsureRoot();
        out += "[" + fs::path(file).filename().string() + "]\n";
        // The engine's messages, each once with the items it names.
        if (const IXMLNodePtr errori = radice->FindChild("Errors")) {
            std::vector<std::pair<int, std::string>> messaggi;
            for (const IXMLNodePtr &e : motore::Elementi(errori)) {
                if (!e->FindChild("Code")) continue;
                const int codice = e->FindChild("Code")->GetAsInteger();
                const std::string dato = e->FindChild("Data") ? e->FindChild("Data")->GetText() : std::string();
                auto it = std::find_if(messaggi.begin(), messaggi.end(), [&](const auto &m) { return m.first == codice; });
                if (it == messaggi.end()) messaggi.emplace_back(codice, dato);
                else it->second += ", " + dato;
            }
            for (const auto &[codice, dati] : messaggi) {
                const engine::TUNIErrorCode *m = engine::FindUNIErrorCode(codice);
                out += "Messaggio " + std::to_string(codice) + " (" + dati + "): " + (m ? m->Message : "") + "\n";
            }
        }
        if (const IXMLNodePtr certificazioni = radice->FindChild("Certificazioni"))
            for (int i = 0; i < certificazioni->GetChildCount(); ++i) {
                const IXMLNodePtr certificato = certificazioni->GetChild(i);
                if (certificato->GetName() == "Certificazione") motore::Appiattisci(certificato, "Certificazione", out);
            }
        // The building's own calculation: the reference buildings' files
        // figure their plants with the decree's reference efficiencies over
        // the real plant's series, no balance of their own.
        if (fs::path(file).filename() == "calcolo.xml") motore::Impianti(radice, out);
    }
    return out;
}

// One project's comparisons: its goldens in tests/data/golden/<cartella>, the
// calculated project kept as tests/data/progetti/<progetto>. The differences
// gather in differenze, printed whole by the test at its end.
class ConfrontoProgetto {
public:
    ConfrontoProgetto(std::string cartella, std::string progetto)
        : cartellaGolden(std::move(cartella)), kProgetto(std::move(progetto))
    {
    }
    std::string differenze;
    const std::string cartellaGolden, kProgetto;

    void Confronta(const std::string &nome, const std::string &testo)
    {
        differenze += kelvo::golden::Confronta(cartellaGolden + "/" + nome, testo);
    }
    // The project saved through the program's own save into the folder, a copy
    // of it read back (the saved file stays open in the window) and compared
    // with the kept one.
    void Salva(document::TDocument &doc, const std::string &cartella)
    {
        const std::string salvato = cartella + "/" + kProgetto;
        framework::ui::GetDocsManager().SaveDocument(doc, salvato);
        const std::string conservato = std::string(KELVO_TEST_DATA_DIR) + "/progetti/" + kProgetto;
        const std::string copia = cartella + "/oggi.kvdoc3";
        fs::copy_file(salvato, copia, fs::copy_options::overwrite_existing);
        Progetto(copia, conservato);
        // Every kept project's engine results, which the physics test reads.
        Confronta("motore.txt", FigureMotore(doc));
    }
    // The whole diff on the output: a failure message is cut short.
    void Verifica()
    {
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
    // parcel, the recommended measure (also the achievable performance);
    // saved through the certificate's own model, as its dialog saves it (the
    // prints read what it stores).
    static void Certificato(document::TDocument &doc, int subalterno, const DatiCertificato &dati = {})
    {
        std::vector<std::pair<std::string, Variant>> generali =
               {{"AnnoCostruzione", dati.AnnoCostruzione}, {"CodiceISTAT", "006003"}, {"CodiceCatastale", "A182"},
                {"NomeSoggettoCertificatore", "Anna"}, {"CognomeSoggettoCertificatore", "Rossi"},
                {"TipoSoggettoCertificatore", 2}, {"IndirizzoSoggettoCertificatore", "Via Verdi"},
                {"CivicoSoggettoCertificatore", "3"}, {"ComuneSoggettoCertificatore", "Alessandria"},
                {"TelefonoSoggettoCertificatore", "0131 123456"},
                {"EmailSoggettoCertificatore", "anna.rossi@example.it"}, {"TitoloSoggettoCertificatore", "Ingegnere"},
                {"OrdineSoggettoCertificatore", "Ordine degli Ingegneri di Alessandria n. 1234"},
                {"TipoIntervento", dati.TipoIntervento}, {"TipoInterventoImpianto", dati.TipoInterventoImpianto}};
        // The building permit of the works, as the general-data page takes it,
        // in the same post as the day of the rules (which it would propose).
        if (dati.TitoloAbilitativo)
            generali.insert(generali.end(), {{"TitoloAbilitativo", 1}, {"NumConcessione", "27/2026"},
                                             {"DataConcessione", Variant::FromDateTime(EncodeDate(2026, 2, 2))}});
        // The rules of a fixed day: the kept project must not age with the calendar.
        generali.emplace_back("DataApplicazione", Variant::FromDateTime(EncodeDate(2026, 3, 1)));
        doc.DatiGenerali.Edit();
        Scrivi(doc.DatiGenerali, generali);
        if (!dati.Permesso.IsNullOrEmpty()) {
            doc.DatiGenerali.Edit();
            Scrivi(doc.DatiGenerali, {{"DataConcessione", dati.Permesso}});
        }
        const Variant certificazione = db::LookupValue(doc.Connection, "SELECT Max(ID) FROM Certificazioni");
        if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
        QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        certificates::TRaccomandazioni r;
        r.Righe[0] = {engine::DescrizioneIntervento(dati.Intervento), false, dati.TempoRitorno, dati.Classe, dati.Prestazione};
        r.PER = {"", false, dati.TempoRitorno, dati.Classe, dati.Prestazione};
        doc.Certificazioni.Edit();
        Scrivi(doc.Certificazioni,
               {{"CodiceCertificato", dati.Codice}, {"DataRilascio", Variant::FromDateTime(EncodeDate(2026, 3, 15))},
                {"DataScadenza", Variant::FromDateTime(EncodeDate(2036, 3, 14))}, {"Piano", dati.Piano},
                {"CoordinateGISX", dati.X}, {"CoordinateGISY", dati.Y}, {"NumeroAppartamenti", 1},
                {"APEOggetto", 2}, {"Sopralluogo", true}, {"APEDichiarazioneIndipendenza", dati.Dichiarazione},
                {"DatiIngresso", dati.DatiIngresso},
                {"DataSopralluogo", Variant::FromDateTime(EncodeDate(2026, 3, 1))},
                {"Interventi", certificates::SaveRaccomandazioniXML(r)}});
        if (dati.TitoloAbilitativo)
            db::ExecSQLParams(doc.Connection,
                              "UPDATE Certificazioni_Legge10 SET RegolazioneAutomatica = True, CompensazioneClimatica = ?, "
                              "DescrizioneRegolazione = ?, TrattamentoAcqua = True, GradiFrancesi = '18', "
                              "FiltroSicurezza = True WHERE ID = ?",
                              Variant::Array({Variant(dati.CompensazioneClimatica), Variant(dati.Regolazione),
                                              certificazione}));
        if (doc.Certificazioni_Legge10.Active()) db::RequeryDataSet(doc.Certificazioni_Legge10);
        const int edificio = db::LookupValue(doc.Connection, "SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
        db::ExecSQLParams(doc.Connection, "UPDATE Edifici SET Foglio = ?, Particella = ?, TipoCatasto = 1 WHERE ID = ?",
                          Variant::Array({Variant(dati.Foglio), Variant(dati.Particella), Variant(edificio)}));
        // The unit's own cadastral number, as the dwelling-unit page takes it.
        db::ExecSQLParams(doc.Connection, "INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, ?)",
                          Variant::Array({Variant(subalterno), Variant(std::string("1"))}));
        db::ExecSQLParams(doc.Connection, "UPDATE GeneratoriTermici SET AnnoInstallazione = ?", dati.AnnoImpianti);
        db::ExecSQLParams(doc.Connection, "UPDATE GeneratoriElettrici SET AnnoInstallazione = ?", dati.AnnoImpianti);
    }
    // Then, on the calculated project, the certificate saved as its dialog saves it.
    static void SalvaCertificato(document::TDocument &doc)
    {
        const Variant certificazione = db::LookupValue(doc.Connection, "SELECT Max(ID) FROM Certificazioni");
        if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
        QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        certificates::TAttestatoPrestazioneEnergetica2015 ape(doc, 1);
        ape.LoadData();
        ape.RaccomandazioniModificate();
        ape.SaveData();
        QVERIFY(doc.HasEngine());
    }

    void Progetto(const std::string &salvato, const std::string &conservato)
    {
        framework::TDocsManager &manager = framework::ui::GetDocsManager();
        const fs::path cartella = fs::path(salvato).parent_path();
        const TProgettoLetto oggi = LeggiProgetto(manager, salvato, (cartella / "letto-oggi.kvdoc3").string());
        QVERIFY2(!oggi.Tabelle.empty(), ("the saved project did not open: " + salvato).c_str());
        QVERIFY(!oggi.Motori.empty());
        const bool tenuto = fs::exists(conservato);
        TProgettoLetto letto;
        if (tenuto) letto = LeggiProgetto(manager, conservato, (cartella / "letto-tenuto.kvdoc3").string());
        const std::string diverso = tenuto ? DifferenzeProgetti(kProgetto, oggi, letto) : "missing\n";
        if (kelvo::golden::Aggiorna()) {
            // The project is kept anew only when what it holds changed.
            if (!diverso.empty()) Conserva(salvato, conservato);
        } else {
            QVERIFY2(tenuto, ("missing " + conservato + ": scripts/golden writes it").c_str());
            differenze += diverso;
        }
        // The project as a reviewer reads it.
        Confronta("progetto.txt", oggi.Tabelle);
    }

    // The data sheets of the project's structures (with their condensation
    // check) and of its windows, each printed as its page prints it; then the
    // project's structures and windows exported into the user archive, as the
    // tree's "Esporta" puts them there, and that archive printed as its
    // windows print it: the index and the sheets of every kind it holds.
    void Schede(document::TDocument &doc, const std::string &cartella)
    {
        auto testo = [&](framework::TPrintBase &r, const std::string &nome) {
            r.CreateReport();
            return TestoPdf(r.GetOutputFileName(), cartella + "/" + nome + ".pdf");
        };
        auto nodi = [&](const std::string &tipi) {
            std::vector<std::pair<int, int>> r;
            auto q = db::NewSQLQuery(doc.Connection,
                                     "SELECT ID, Tipo FROM Tree WHERE Tipo IN (" + tipi + ") AND Scenario = False ORDER BY ID",
                                     Variant());
            q->Open();
            for (q->First(); !q->Eof(); q->Next())
                r.emplace_back(q->FieldByName("ID").AsInteger(), q->FieldByName("Tipo").AsInteger());
            return r;
        };
        const auto strutture = nodi("50, 51"), finestre = nodi("53");
        QVERIFY(!strutture.empty() && !finestre.empty());
        std::string schede;
        for (const auto &[id, tipo] : strutture)
            schede += testo(*framework::TPrintBase::Create<editor::TStampaStruttura>(doc, tipo == 51, id), "scheda_struttura");
        Confronta("schede_strutture.txt", schede);
        schede.clear();
        for (const auto &[id, tipo] : finestre) schede += testo(*archives::NewStampaFinestra(doc, id), "scheda_finestra");
        Confronta("schede_finestre.txt", schede);

        editor::TImportExport esportazione(doc);
        for (const auto &nodo : strutture) QCOMPARE(esportazione.Esporta(nodo.first), 1);
        for (const auto &nodo : finestre) QCOMPARE(esportazione.Esporta(nodo.first), 1);
        framework::TArchiveKelvo *utente = framework::ui::GetDocsManager().GetUserArchiveKelvo();
        QVERIFY(utente);
        db::TADOConnection &archivio = utente->Connection;
        auto stampe = [&](const std::string &titolo, const std::function<std::unique_ptr<framework::TPrintBase>(bool)> &crea) {
            const std::string nome = "archivio_" + Utf8Lower(titolo);
            Confronta(nome + "_indice.txt", testo(*crea(false), nome + "_indice"));
            Confronta(nome + "_schede.txt", testo(*crea(true), nome + "_schede"));
        };
        for (int tipo : {archives::kArchivioPareti, archives::kArchivioSolai, archives::kArchivioPorte}) {
            if (!db::SQLHasRecords("SELECT ID FROM Strutture WHERE TipoArchivio = ? AND Tipo > 3", archivio, tipo)) continue;
            const std::string titolo = CapitalizeInitial(archives::TitoloArchivioStrutture(tipo), false);
            stampe(titolo, [&](bool schede) {
                return archives::NewStampaArchivioStrutture(tipo, 1, archivio, schede, true, Variant(), titolo);
            });
        }
        stampe("Finestre", [&](bool schede) {
            return archives::NewStampaArchivioFinestre(1, archivio, schede, true, Variant(), "Finestre");
        });
    }

    void Stampe(document::TDocument &doc, const std::string &cartella, bool dettaglio = true, bool targaEnergetica = true)
    {
        const Variant certificazione = db::LookupValue(doc.Connection, "SELECT Max(ID) FROM Certificazioni");
        QVERIFY(!certificazione.IsNull());
        auto pdf = [&](framework::TPrintBase &r, const std::string &nome) {
            r.CreateReport();
            Confronta(nome + ".txt", TestoPdf(r.GetOutputFileName(), cartella + "/" + nome + ".pdf"));
        };
        auto sulCertificato = [&] {
            if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
            QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        };
        // A building certified as it stands, without works, has no technical report.
        if (doc.DatiGenerali.FieldByName("TipoIntervento").AsInteger() != 0) {
            sulCertificato();
            pdf(*framework::TPrintBase::Create<reports::TStampaLegge10_2015>(doc), "legge10_2015");
        }
        if (dettaglio) {
            sulCertificato();
            pdf(*framework::TPrintBase::Create<reports::TStampaDettaglioCalcoli>(doc), "dettaglio_calcoli");
        }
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
        if (!targaEnergetica) return;
        sulCertificato();
        auto targa = framework::TPrintBase::Create<certificates::TStampaTargaEnergetica>(doc);
        targa->XMLAPE2015 = &xml;
        pdf(*targa, "targa_energetica");
    }

    void Esportazioni(document::TDocument &doc, const std::string &cartella)
    {
        const Variant certificazione = db::LookupValue(doc.Connection, "SELECT Max(ID) FROM Certificazioni");
        if (!doc.Certificazioni.Active()) doc.Certificazioni.Open();
        QVERIFY(doc.Certificazioni.Locate("ID", certificazione));
        certificates::TAttestatoPrestazioneEnergetica2015 ape(doc, 1);
        ape.LoadData();
        const std::string file = cartella + "/ape2015-standard.xml";
        {
            std::ostringstream out;
            ape.GetStandardXML().SaveToStream(out);
            kelvo::golden::ScriviFile(file, out.str());
        }
        const std::string schema = std::string(KELVO_SOURCE_DIR) + "/data/xsd/ape2015-standard.xsd";
        const std::string lint = kelvo::golden::Comando("xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1; echo rc=$?");
        QVERIFY2(lint.find("rc=0") != std::string::npos, lint.c_str());
        Confronta("ape2015-standard.xml", kelvo::golden::LeggiFile(file));
    }
};

} // namespace kelvo::golden
