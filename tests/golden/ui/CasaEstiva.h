#pragma once
// The detached house's summer: the data its certifier fills for the cooling
// loads (the summer method, months and plant hours, a neighbour to the east,
// the zone's people, appliances and lamps with their hours, each room's
// storey, height and own loads where the zone's do not fit, the windows'
// inner shades), the summer data checks finding nothing, and the hand-off to
// Estalon as the summer command makes it: the interchange file Kelvo writes,
// Estalon's calculation of it on the test's method tables, its result file,
// its technical report and its workbook of the rooms' maxima, and the rooms'
// powers stored back in the project. Each output is compared with its golden.

#include "GoldenProgetto.h"
#include "TabelleEstalonProva.h"

#include "apps/estalon/Calcolo.h"
#include "apps/estalon/Messaggi.h"
#include "apps/estalon/Preparazione.h"
#include "apps/estalon/RelazioneEstiva.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"
#include "apps/estalon/ui/Risultati.h"
#include "apps/estalon/ui/StampeEstivo.h"
#include "editor/DatiEdificioDialoghi.h"
#include "editor/MetodoCalcoloRegole.h"
#include "exchange/EsportazioneEstivo.h"
#include "exchange/VerificaDatiEstivo.h"
#include "framework/KelvoUtilsXML.h"
#include "framework/VerificaDatiBase.h"
#include "framework/ZipFile.h"
#include "lib/db/GenUtilsDB.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace kelvo::golden {

// Sets an environment variable for the life of the object.
class VariabileAmbiente {
public:
    VariabileAmbiente(const char *nome, const std::string &valore) : nome_(nome)
    {
        if (const char *v = std::getenv(nome)) prima_ = v, c_era_ = true;
        ::setenv(nome, valore.c_str(), 1);
    }
    ~VariabileAmbiente()
    {
        if (c_era_) ::setenv(nome_, prima_.c_str(), 1);
        else ::unsetenv(nome_);
    }
    VariabileAmbiente(const VariabileAmbiente &) = delete;
    VariabileAmbiente &operator=(const VariabileAmbiente &) = delete;

private:
    const char *nome_;
    std::string prima_;
    bool c_era_ = false;
};

inline int64_t Ore(std::initializer_list<std::pair<int, int>> intervalli)
{
    std::array<bool, 24> ore{};
    for (const auto &[da, a] : intervalli)
        for (int h = da; h <= a; ++h) ore[size_t(h)] = true;
    return editor::ProfiloDaOre(ore);
}

// What the certifier fills for the summer loads of the house.
inline void DatiEstiviCasa(document::TDocument &doc)
{
    auto esegui = [&](const std::string &sql, const Variant &p = Variant()) { db::ExecSQLParams(doc.Connection, sql, p); };
    db::TDataSet &g = doc.DatiGenerali;
    // The method page: the summer loads by Carrier-Pizzetti.
    g.Edit();
    g.FieldByName("MetodoCalcoloEstivo").SetAsInteger(1);
    editor::ScriviMetodoCalcolo(doc, [](const std::string &) { return true; }, nullptr);
    g.Post();
    // The site page: June to September, regular heat gains; the indoor
    // summer humidity stays the 50 % the project starts with.
    g.Edit();
    g.FieldByName("PrimoMeseEstivo").SetAsInteger(6);
    g.FieldByName("UltimoMeseEstivo").SetAsInteger(9);
    g.FieldByName("TipoVariazCalore").SetAsInteger(0);
    // The building page: the split units run from 7 to 22; a two-storey
    // house 12 m wide stands 10 m to the east.
    g.FieldByName("ProfiloImpiantoRaff").SetAsLargeInt(Ore({{7, 22}}));
    editor::TOstruzioni vicini = editor::LeggiOstruzioni(g);
    std::array<Variant, 7> &est = vicini[1];
    est = {Variant(), Variant(12.0), Variant(10.0), Variant(7.0), Variant(0.0), Variant(0.0), Variant(0.0)};
    editor::ScriviOstruzioni(g, vicini, false);
    g.Post();

    // The zone's summer tab: people at home in the evening and at night,
    // appliances at meals and in the evening, two lamps a room after dusk.
    if (!doc.Zone.Active()) doc.Zone.Open();
    QVERIFY(doc.Zone.Locate("ID", db::LookupValue(doc.Connection, "SELECT Min(ID) FROM [Zone] WHERE Riscaldata = True")));
    doc.Zone.Edit();
    ConfrontoProgetto::Scrivi(
        doc.Zone, {{"CaricoSensibilePersone", 65.0}, {"CaricoLatentePersone", 55.0}, {"SimultaneitaPersone", 1.0},
                   {"DensitaPersone", 0.04}, {"ProfiloPersone", Ore({{0, 7}, {18, 23}})},
                   {"CaricoSensibileApparecchiature", 4.0}, {"CaricoLatenteApparecchiature", 0.5},
                   {"SimultaneitaApparecchiature", 0.8}, {"NumApparecchiature", 0}, {"CaricoMotori", 0.0},
                   {"ProfiloApparecchiature", Ore({{7, 8}, {12, 14}, {18, 22}})}, {"NumLampade", 2},
                   {"PotenzaLampada", 15.0}, {"SimultaneitaIll", 0.8}, {"TipoApparecchiatureIll", 1},
                   {"DescrApparecchiatureIll", 1}, {"ProfiloIlluminazione", Ore({{19, 23}})}});

    // Each room's summer data: its storey (3 m, the walls' height), and the
    // zone's loads but for the kitchen, where two people cook beside the
    // fridge's compressor.
    esegui("UPDATE Stanze SET AltezzaPiano = 3, UsaDatiZona = True, Piano = 0, QuotaPiano = 0");
    esegui("UPDATE Stanze SET Piano = 1, QuotaPiano = 3 WHERE ID IN (SELECT ParentID FROM Stanze_Strutture WHERE "
           "StructID IN (SELECT ID FROM Strutture WHERE Tipologia = 6))");
    esegui("UPDATE Stanze SET UsaDatiZona = False, NumPersone = 2, CaricoSensibilePersone = 70, "
           "CaricoLatentePersone = 80, CaricoSensibileApparecchiature = 20, CaricoLatenteApparecchiature = 8, "
           "NumApparecchiature = 1, CaricoMotori = 150, NumLampade = 2, PotenzaLampada = 15 WHERE ID IN "
           "(SELECT ID FROM Tree WHERE Nome = ?)",
           std::string("Cucina"));
    // Venetian blinds inside every window.
    esegui("UPDATE Stanze_Strutture_Serramenti SET CollocazioneSchermo = 1");
    for (db::TQXDataSet *ds : {&doc.Stanze, &doc.Stanze_Strutture_Serramenti, &doc.Zone})
        if (ds->Active()) db::RequeryDataSet(*ds);
}

namespace estivo {

// The interchange file as its format's tables read: each record's tag, then
// its lines numbered as the tables number them (the tag is line 1), the
// Windows-1252 bytes as text.
inline std::string Record(const std::string &bytes)
{
    static const std::map<std::string, int> lunghezze = {
        {"IEDIFICIO", 75}, {"IALLOGGIO", 9}, {"IAMBIENTE", 238}, {"IPARETE", 18},
        {"IPORTEFINESTRE", 2}, {"IDATIPORTEFINESTRE", 17}, {"IDATIEDIFICIOVICINO", 8}};
    std::string out;
    int riga = 0, lunghezza = 0;
    std::istringstream in(framework::AnsiBytesToText(bytes));
    for (std::string r; std::getline(in, r);) {
        if (!r.empty() && r.back() == '\r') r.pop_back();
        if (riga >= lunghezza)
            if (const auto t = lunghezze.find(r); t != lunghezze.end()) {
                out += r + "\n";
                riga = 1, lunghezza = t->second;
                continue;
            }
        ++riga;
        out += "  " + std::to_string(riga) + " " + r + "\n";
    }
    return out;
}

// The cells of a workbook's sheets, "Sheet!A1 = value" a line in sheet and
// row order; shared strings as their text.
inline std::string Attributo(const IXMLNodePtr &n, const std::string &nome)
{
    return n->HasAttribute(nome) ? n->GetAttribute(nome)->GetText() : std::string();
}

inline std::string Celle(const std::string &path)
{
    framework::TZipDecompressor zip(path);
    auto voce = [&](const std::string &nome) {
        const int i = zip.IndexOf(nome);
        return i < 0 ? std::string() : zip.ExtractToString(i);
    };
    auto documento = [](const std::string &testo) {
        auto d = std::make_unique<TXMLDocument>();
        d->LoadFromBytes(testo, "");
        d->SetSelectionNamespaces("xmlns:s=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
        return d;
    };
    std::vector<std::string> condivise;
    if (const std::string s = voce("xl/sharedStrings.xml"); !s.empty()) {
        const auto d = documento(s);
        const IXMLNodeListPtr l = d->SelectNodes("/s:sst/s:si");
        for (int i = 0; i < l->GetCount(); ++i) condivise.push_back(l->GetItem(i)->GetText());
    }
    std::string out;
    const auto libro = documento(voce("xl/workbook.xml"));
    const IXMLNodeListPtr fogli = libro->SelectNodes("/s:workbook/s:sheets/s:sheet");
    for (int f = 0; f < fogli->GetCount(); ++f) {
        const std::string nome = Attributo(fogli->GetItem(f), "name");
        const auto foglio = documento(voce("xl/worksheets/sheet" + std::to_string(f + 1) + ".xml"));
        const IXMLNodeListPtr celle = foglio->SelectNodes("/s:worksheet/s:sheetData/s:row/s:c");
        for (int i = 0; i < celle->GetCount(); ++i) {
            const IXMLNodePtr c = celle->GetItem(i);
            const IXMLNodePtr v = c->FindChild("v");
            std::string valore = v ? v->GetText() : std::string();
            if (Attributo(c, "t") == "s" && !valore.empty()) valore = condivise.at(size_t(std::stoi(valore)));
            if (const IXMLNodePtr is = c->FindChild("is"); is && Attributo(c, "t") == "inlineStr") valore = is->GetText();
            out += nome + "!" + Attributo(c, "r") + " = " + valore + "\n";
        }
    }
    return out;
}

struct ListeEstive : framework::TVerificaDatiRules {
    void RunChecks(framework::TDocumentBase *) override {}
};

} // namespace estivo

// The summer data typed, then the summer command: the checks, the
// interchange file, Estalon's calculation, report and workbook, and the
// rooms' powers stored as the hand-off stores them. The summer loads need no
// energy calculation: they come before it.
inline void CarichiEstivi(ConfrontoProgetto &c, document::TDocument &doc, const std::string &cartella)
{
    namespace e = kelvo::estalon;
    DatiEstiviCasa(doc);
    if (QTest::currentTestFailed()) return;
    estivo::ListeEstive liste;
    exchange::TControlliEstivo(liste, doc).Esegui();
    std::string trovati;
    for (const framework::TVerificaDatiRow &r : liste.Essenziali.Rows()) trovati += r.Descrizione + "\n";
    QVERIFY2(trovati.empty(), trovati.c_str());

    // Estalon's data folder: the method tables and the report's template.
    const std::string dir = cartella + "/estivo";
    fs::create_directories(dir + "/Estalon/Template");
    fs::create_directories(dir + "/tmp");
    fs::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/estalon/Template/Relazione_Tecnica.rtf",
                  dir + "/Estalon/Template/Relazione_Tecnica.rtf", fs::copy_options::overwrite_existing);
    estalon::CreaTabelleMetodo(dir + "/Estalon/Data.mdb");

    exchange::TLocaliIDList chiavi;
    const std::string interscambio = dir + "/interscambio.txt", risultati = dir + "/risultati.txt";
    exchange::WriteInterchangeFile(doc, chiavi, interscambio);
    c.Confronta("estivo-interscambio.txt", estivo::Record(LeggiFile(interscambio)));

    VariabileAmbiente dati("ESTALON_DATA_DIR", dir + "/Estalon"), temporanea("TMPDIR", dir + "/tmp");
    std::vector<std::string> messaggi;
    const e::TGestoreMessaggi prima =
        e::ImpostaGestoreMessaggi([&](e::TTipoMessaggio, const std::string &t) { messaggi.push_back(t); });
    struct Ripristina {
        e::TGestoreMessaggi gestore;
        ~Ripristina()
        {
            e::ResetCalcolo();
            e::Archivi().Close();
            e::ImpostaGestoreMessaggi(gestore);
        }
    } ripristina{prima};
    e::ResetEdificio();
    e::TProgresso progresso;
    const bool calcolato = e::RunCalculation(interscambio, risultati, e::Archivi(), progresso);
    auto tutti = [&] {
        std::string t;
        for (const std::string &m : messaggi) t += m + "\n";
        return t;
    };
    QVERIFY2(calcolato && messaggi.empty(), tutti().c_str());
    const std::string esito = LeggiFile(risultati);
    c.Confronta("estalon-risultati.txt", framework::AnsiBytesToText(esito));

    {
        // The results window, its report of everything and its workbook.
        e::ui::TfrmRisultati finestra(e::Archivi().TavDatiFinali());
        finestra.show();
        e::ui::TfrmStampe stampe(finestra);
        stampe.eCommittente->setText("Famiglia Bianchi");
        stampe.eUbicazione->setText("Via Montegrappa 8, Alessandria");
        stampe.eCodiceProgetto->setText("0002");
        stampe.eProgettazioneTecnica->setText("Ing. Anna Rossi");
        stampe.cbAlloggio->click();
        QCOMPARE(stampe.ComboAlloggio->count(), 1);
        stampe.ComboAlloggio->setCurrentIndex(0);
        stampe.btnSelezionaTuttoClick();
        stampe.ComboAmbiente->setCurrentIndex(stampe.ComboAmbiente->count() - 1);
        QCOMPARE(stampe.ComboAmbiente->currentText(), QString(e::kTuttiGliAmbienti));
        const std::string relazione = dir + "/relazione.rtf";
        stampe.btnSelDir->setText(QString::fromStdString(relazione));
        stampe.ApriDocumento = [](const QString &) { return true; };
        stampe.btnStampa->click();
        QVERIFY2(messaggi.empty() && fs::exists(relazione), tutti().c_str());
        c.Confronta("estalon-relazione.txt", TestoPdf(relazione, dir + "/relazione.pdf"));

        const std::string cartellaExcel = dir + "/DatiProgetto.xlsx";
        finestra.ChiediFileEsportazione = [&] { return QString::fromStdString(cartellaExcel); };
        finestra.btnEsportaExcel->trigger();
        QCOMPARE(messaggi, std::vector<std::string>{"Esportazione eseguita con successo!!!"});
        c.Confronta("estalon-excel.txt", estivo::Celle(cartellaExcel));
    }

    // Kelvo reads the powers back into its rooms.
    const exchange::TRisultatiEstivi letti = exchange::LeggiRisultatiEstivi(esito, chiavi);
    QVERIFY(!letti.RigaErrata);
    QCOMPARE(letti.Valori.size(), chiavi.Items().size());
    exchange::MemorizzaRisultatiEstivi(doc, letti.Valori);
}

} // namespace kelvo::golden
