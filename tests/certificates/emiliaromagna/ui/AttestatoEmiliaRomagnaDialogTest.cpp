// The Emilia-Romagna certificate window of the rules before 2015, offscreen,
// on the small test building calculated with the regional method and a
// "DataER.mdb" fixture of made-up rows: the presets shown without being
// stored as it opens, the release type that forces the intervention, the
// pages the plant endowment shows, the check's message, rows typed into the
// grids, "Annulla" and closing that ask before they drop an edit, the
// subjects of a certificate that follows works, "Stampa" that stores and
// builds the print, and the register file.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/emiliaromagna/ArchivioERProva.h"
#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/ValidazioneSchema.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "certificates/emiliaromagna/ui/dlgAttestatoPrestazioneEmiliaRomagna.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "framework/AppConf.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/Dialogs.h"
#include "framework/MemData.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;
using TFinestraER = TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm;

class AttestatoERDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messaggi;
    std::string domandaRisultato;
    int domandeRisultato = 0;
    framework::ui::TMessageHandler precedente;
    framework::ui::TFileDialogHandler filePrecedente;
    std::string fileScelto;
    std::unique_ptr<framework::TAppConf> conf;  // the print reads the program's settings

    void SetUp() override
    {
        EdificioProva::SetUp();
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        Generali({{"DataApplicazione", editor::testing::kData2014}, {"MetodoCalcolo", 3}, {"CodiceCatastale", "A944"},
                  {"Indirizzo", "Via Emilia"}, {"Civico", "10"}, {"AnnoCostruzione", 1975}});
        if (doc->DatiGenerali.State() == db::dsEdit) doc->DatiGenerali.Post();
        archivio.Open(fixture.file);
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
        // The test data lack the licensed tables: the result is not valid and
        // every export asks first, as the prints do. The question is counted
        // apart and answered Yes; the other messages are the tests' own.
        domandaRisultato = editor::DomandaRisultatoNonValido(*doc);
        ASSERT_FALSE(domandaRisultato.empty());
        precedente = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            if (r.Text.toStdString() == domandaRisultato) {
                ++domandeRisultato;
                return QMessageBox::Yes;
            }
            messaggi.push_back(r);
            return QMessageBox::Ok;
        });
        filePrecedente = framework::ui::SetFileDialogHandler(
            [this](const framework::ui::TFileDialogRequest &) { return QString::fromStdString(fileScelto); });
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(precedente);
        framework::ui::SetFileDialogHandler(filePrecedente);
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    std::string Tabelle()
    {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Certificazioni_DatiCatastali", "Certificazioni_Interventi"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            for (q->First(); !q->Eof(); q->Next()) {
                for (const auto &f : q->Fields()) out += f->FieldName() + "=" + (f->IsNull() ? "<null>" : f->AsString()) + ";";
                out += "\n";
            }
        }
        return out;
    }
    std::unique_ptr<TFinestraER> Apri()
    {
        auto d = std::make_unique<TFinestraER>();
        d->NamespaceURI = [] { return std::string("http://example.test/sace-pre2015"); };
        d->Apri(*doc, &archivio);
        return d;
    }
    // Chooses a combo's entry by its text, as the user's pick does.
    static void Scegli(QComboBox *c, const QString &testo)
    {
        ASSERT_NE(c, nullptr);
        const int i = c->findText(testo);
        ASSERT_GE(i, 0) << testo.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static void Scrivi(QLineEdit *e, const QString &testo)
    {
        ASSERT_NE(e, nullptr);
        e->clear();
        QTest::keyClicks(e, testo);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // The owners' box: one owner a line.
    static void ScriviMemo(QPlainTextEdit *e, const QString &testo)
    {
        ASSERT_NE(e, nullptr);
        e->clear();
        QTest::keyClicks(e, testo);
    }
    static void Cella(QTableWidget *g, int r, int c, const QString &testo)
    {
        g->setItem(r, c, new QTableWidgetItem(testo));
    }
    static int Pagina(TFinestraER &d, const QString &titolo)
    {
        for (int i = 0; i < d.Pages->count(); ++i)
            if (d.Pages->tabText(i) == titolo) return i;
        return -1;
    }
    // Everything the check asks for, through the window.
    void Completa(TFinestraER &d)
    {
        Scegli(d.Combo("ERTipoRilascio"), "Rilascio 0 (prova)");
        d.Data("DataRilascio")->setDate(QDate(2014, 6, 3));
        ScriviMemo(d.memoProprietario, "Verdi Anna");
        for (const auto &[c, t] : std::vector<std::pair<const char *, const char *>> {
                 {"ERTipoAttestato", "Attestato 1 (prova)"},
                 {"ERMetodoCalcolo", "Metodo 1 (prova)"},
                 {"EROrigineDati", "Origine 2 (prova)"},
                 {"ERTipologiaEdilizia", "Tipologia 2 (prova)"},
                 {"ERCaratteristicheCostruttive", "Caratteristiche 2 (prova)"},
                 {"ERChiusureVerticali", "Verticale 2 (prova)"},
                 {"ERChiusureCopertura", "Copertura 2 (prova)"},
                 {"ERChiusureBasamento", "Basamento 2 (prova)"},
                 {"ERChiusureTrasparenti", "Trasparenti 2 (prova)"},
                 {"ERSistemaGenerazione", "Inv 4 (prova)"},
                 {"ERVettoreEnergetico", "Vettore 2 (prova)"},
                 {"ERSistemaDistribuzione", "Dist inv (prova)"},
                 {"ERSistemaRegolazione", "Reg inv (prova)"},
                 {"ERSistemaEmissione", "Emi inv 5 (prova)"}})
            Scegli(d.Combo(c), QString::fromUtf8(t));
        Scrivi(d.Testo("ERBACS"), "Nessuno");
        QTest::mouseClick(d.GridCatastali->parentWidget()->findChild<QPushButton *>("GridCatastaliAggiungi"),
                          Qt::LeftButton);
        for (int c = 0; c < 4; ++c) Cella(d.GridCatastali, 0, c, QStringList {"A", "12", "345", "6"}[c]);
        QTest::mouseClick(d.GridInterventi->parentWidget()->findChild<QPushButton *>("GridInterventiAggiungi"),
                          Qt::LeftButton);
        for (int c = 0; c < 4; ++c) Cella(d.GridInterventi, 0, c, QStringList {"Migliorativo 3 (prova)", "120", "10,5", "8"}[c]);
    }

    prova::ArchivioERProva fixture;
    emiliaromagna::TArchiveEmiliaRomagna archivio {true};
};

// The presets are stored as the window opens and show with the
// calculation's figures; what is typed afterwards waits for "Applica", and
// "Annulla" or the window's frame ask before they drop it.
TEST_F(AttestatoERDialog, IPresetSiMemorizzanoAllAperturaEChiudereChiede)
{
    const std::string prima = Tabelle();
    std::string aperta;
    QMessageBox::StandardButton risposta = QMessageBox::No;
    framework::ui::SetMessageHandler([&](const TMessageRequest &r) {
        messaggi.push_back(r);
        return risposta;
    });
    {
        auto d = Apri();
        EXPECT_EQ(d->windowTitle(), "Attestato di certificazione energetica");
        // One boiler for heating and hot water: those two pages, not cooling.
        EXPECT_TRUE(d->cbDotazione[0]->isChecked());
        EXPECT_FALSE(d->cbDotazione[1]->isChecked());
        EXPECT_TRUE(d->cbDotazione[2]->isChecked());
        EXPECT_FALSE(d->cbDotazione[0]->isEnabled());
        EXPECT_EQ(d->cbDotazione[3]->text(), "Impianto di illuminazione artificiale");
        EXPECT_TRUE(d->cbDotazione[3]->isEnabled());
        EXPECT_TRUE(d->Pages->isTabVisible(Pagina(*d, "Riscaldamento")));
        EXPECT_FALSE(d->Pages->isTabVisible(Pagina(*d, "Raffrescamento")));
        EXPECT_TRUE(d->Pages->isTabVisible(Pagina(*d, "Acqua calda")));
        EXPECT_FALSE(d->Pages->isTabVisible(Pagina(*d, "Soggetti")));
        // The hot-water type shared with heating, locked, its plant panel hidden.
        EXPECT_EQ(d->Combo("ERTipologiaImpiantoACS")->currentText(), "ACS con riscaldamento (prova)");
        EXPECT_FALSE(d->Combo("ERTipologiaImpiantoACS")->isEnabled());
        EXPECT_TRUE(d->pnlACS->isHidden());
        EXPECT_FALSE(d->Combo("ERSistemaGenerazione")->currentText().isEmpty());
        EXPECT_EQ(d->Testo("ERAltriSistemi")->text(), "Nessuno");
        // The calculation's figures, read-only, and the unit of the saved energy.
        const emiliaromagna::TAttestatoPrestazioneEmiliaRomagna &m = *d->Modello();
        EXPECT_EQ(d->edPotenza[0]->text(), framework::ui::FormatFixed(m.Box.PotenzaRisc, 2));
        EXPECT_GT(m.Box.PotenzaRisc, 0);
        EXPECT_EQ(d->edRendimento[0]->text(), framework::ui::FormatFixed(m.Box.RendimentoRisc, 3));
        EXPECT_EQ(d->edU[0]->text(), framework::ui::FormatFixed(m.Riepilogo.Caratteristiche.ChiusureVerticaliU, 3));
        EXPECT_FALSE(d->edU[0]->text().isEmpty());
        EXPECT_TRUE(d->edU[0]->isReadOnly());
        EXPECT_EQ(d->edCO2->text(), framework::ui::FormatFixed(m.CO2, 2));
        EXPECT_EQ(d->GridInterventi->horizontalHeaderItem(1)->text(), "Emissioni CO2 risparmiate\n[kg/anno]");
        EXPECT_EQ(d->GridInterventi->horizontalHeaderItem(2)->text().toStdString(),
                  "Energia primaria risparmiata [" + m.Riepilogo.UnitaMisura + "/anno]");
        // Stored at once: nothing pending.
        EXPECT_FALSE(d->btnApplica->isEnabled());
        aperta = Tabelle();
        EXPECT_NE(aperta, prima);
        EXPECT_EQ(Valore("SELECT ERDotazioneImpiantistica FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 5);
        EXPECT_EQ(Valore("SELECT ERAltriSistemi FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "Nessuno");

        ScriviMemo(d->memoProprietario, "Rossi Mario");
        EXPECT_TRUE(d->btnApplica->isEnabled());
        d->show();
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
        ASSERT_EQ(messaggi.size(), 1u);
        EXPECT_EQ(messaggi[0].Text, "Si conferma la modifica dei dati ?");
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(Tabelle(), aperta);
    {
        // The frame's close: "Annulla" keeps the window and the edit, "Sì" stores it.
        auto d = Apri();
        EXPECT_EQ(Tabelle(), aperta);
        Scrivi(d->Testo("ERPiano"), "3");
        Scrivi(d->Testo("Interno"), "7");
        d->memoNote->setPlainText("Nota del certificatore");
        risposta = QMessageBox::Cancel;
        d->close();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Tabelle(), aperta);
        risposta = QMessageBox::Yes;
        d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(messaggi.size(), 3u);
    }
    EXPECT_EQ(Valore("SELECT ERPiano FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "3");
    EXPECT_EQ(Valore("SELECT Interno FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "7");
    EXPECT_EQ(Valore("SELECT NoteCertificato FROM Certificazioni WHERE ID = ?", certificazione).AsString(),
              "Nota del certificatore");
    {
        // Nothing typed: closing asks nothing.
        auto d = Apri();
        d->show();
        d->close();
        EXPECT_EQ(messaggi.size(), 3u);
    }
}

// A certificate that follows works (release types 1 and 2) names its
// designers, works director and builder on the "Soggetti" page, and the
// register file can then be written.
TEST_F(AttestatoERDialog, ConILavoriISoggettiCompletanoLEsportazione)
{
    const auto cartella = std::filesystem::path(::testing::TempDir()) / ("er-soggetti-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cartella);
    fileScelto = (cartella / "sace.xml").string();
    auto d = Apri();
    Completa(*d);
    Scegli(d->Combo("ERTipoRilascio"), "Rilascio 2 (prova)");
    EXPECT_TRUE(d->Pages->isTabVisible(Pagina(*d, "Soggetti")));
    Scegli(d->Combo("ERTipoIntervento"), "Intervento 6 (prova)");
    const std::vector<std::string> mancanti = d->Modello()->DatiMancanti();
    for (const char *voce : {"Titolo progettista architettonico", "Nome progettista impianti meccanici",
                             "Nome direttore lavori", "Costruttore/Impresa esecutrice"})
        EXPECT_NE(std::find(mancanti.begin(), mancanti.end(), voce), mancanti.end()) << voce;
    Scrivi(d->Testo("ERTitoloAbilitativoNumero"), "PdC 12/2013");
    d->Data("ERTitoloAbilitativoData")->setDate(QDate(2013, 5, 2));
    Scrivi(d->Testo("Indirizzo"), "Via Aurelio Saffi");
    Scrivi(d->Testo("Civico"), "12");
    Scrivi(d->Testo("AnnoCostruzione"), "1968");
    for (const char *titolo : {"TitoloProgettistaArchitettonico", "TitoloProgettistaImpianti", "TitoloDirettoreLavori"})
        Scegli(d->Combo(titolo), "Ing.");
    Scrivi(d->Testo("ProgettistaArchitettonico"), "Neri Luca");
    Scrivi(d->Testo("ProgettistaImpianti"), "Gialli Sara");
    Scrivi(d->Testo("DirettoreLavori"), "Blu Marco");
    Scrivi(d->Testo("Costruttore"), "Edile Emiliana srl");
    EXPECT_EQ(d->Modello()->DatiMancanti(), std::vector<std::string>());
    QTest::mouseClick(d->btnEsportaXML, Qt::LeftButton);
    ASSERT_FALSE(messaggi.empty());
    EXPECT_EQ(messaggi.back().Type, framework::ui::TMsgDlgType::Information) << messaggi.back().Text.toStdString();
    std::ifstream in(fileScelto);
    std::stringstream f;
    f << in.rdbuf();
    const emiliaromagna::TSchemaSACEER schema(std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-certificati.xsd",
                                              "http://example.test/sace-pre2015");
    EXPECT_EQ(ErroriSchema(f.str(), schema.File()), std::vector<std::string>());
    for (const char *t : {"<IDTitoloProgettistaArchitettonico>12</IDTitoloProgettistaArchitettonico>",
                          "<CognomeDirettore>Blu</CognomeDirettore>", "<Costruttore>Edile Emiliana srl</Costruttore>"})
        EXPECT_NE(f.str().find(t), std::string::npos) << t << "\n" << f.str();
    EXPECT_EQ(Valore("SELECT AnnoCostruzione FROM DatiGenerali").AsInteger(), 1968);
    EXPECT_EQ(Valore("SELECT Indirizzo FROM DatiGenerali").AsString(), "Via Aurelio Saffi");
    std::filesystem::remove_all(cartella);
}

// A person goes to the subjects archive split at the first blank (a name
// without one is a surname alone); an empty name is refused. A person picked
// in the archive fills the name, and the owner's text gains a line.
TEST_F(AttestatoERDialog, ISoggettiVersoEDallArchivio)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    db::TADOConnection &c = archivio->Connection;
    auto d = Apri();
    Scrivi(d->Testo("DirettoreLavori"), "Bianchi");
    QTest::mouseClick(d->EsportaSoggetto("DirettoreLavori"), Qt::LeftButton);
    ASSERT_FALSE(messaggi.empty());
    EXPECT_EQ(messaggi.back().Text, "Esportazione nell'archivio utente avvenuta con successo.");
    EXPECT_EQ(db::LookupValue(c, "SELECT CognomeSoggetto FROM Soggetti WHERE Nome = 'Bianchi'").AsString(), "Bianchi");
    EXPECT_EQ(db::LookupValue(c, "SELECT NomeSoggetto FROM Soggetti WHERE Nome = 'Bianchi'").AsString(), "");
    Scrivi(d->Testo("Costruttore"), "Rossi Gian Luca");
    QTest::mouseClick(d->EsportaSoggetto("Costruttore"), Qt::LeftButton);
    EXPECT_EQ(db::LookupValue(c, "SELECT NomeSoggetto FROM Soggetti WHERE Nome = 'Rossi Gian Luca'").AsString(),
              "Gian Luca");
    Scrivi(d->Testo("ProgettistaImpianti"), "");
    QTest::mouseClick(d->EsportaSoggetto("ProgettistaImpianti"), Qt::LeftButton);
    EXPECT_EQ(messaggi.back().Type, framework::ui::TMsgDlgType::Warning);
    EXPECT_TRUE(messaggi.back().Text.startsWith("Nominativo del soggetto non specificata.")) << messaggi.back().Text.toStdString();

    d->Modello()->ImportaSoggetto("ProgettistaArchitettonico", "Neri Ugo");
    ScriviMemo(d->memoProprietario, "Verdi Anna");
    d->Modello()->ImportaSoggetto("ERProprietario", "Neri Ugo");
    EXPECT_EQ(d->Modello()->Valore("ProgettistaArchitettonico").AsString(), "Neri Ugo");
    EXPECT_EQ(d->Modello()->Valore("ERProprietario").AsString(), "Verdi Anna\r\nNeri Ugo");
    EXPECT_NE(d->ImportaSoggetto("ProgettistaArchitettonico"), nullptr);
}

// A subject dragged from the archive window onto each of the six name boxes
// is taken as a copy and writes its name (the owner's text gains a line);
// another drag, or onto another box, is not taken.
TEST_F(AttestatoERDialog, ISoggettiTrascinatiSuiSeiNomi)
{
    framework::TMemData soggetto;
    for (const char *f : {"ID", "Nome"}) soggetto.CreateField(f, db::FieldType::String, 255);
    soggetto.Open();
    soggetto.AppendRecord({std::string("7"), std::string("Neri Ugo")});
    soggetto.First();
    auto d = Apri();
    d->show();
    framework::ui::TDBVirtualTreeView albero;
    d->SoggettoTrascinato = [&](const QMimeData &m) -> db::TDataSet * {
        const auto *n = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(&m);
        return n && n->Source == &albero ? &soggetto : nullptr;
    };
    framework::ui::TDBVirtualTreeMimeData trascinato(&albero, Variant(7));
    QMimeData altro;
    altro.setData("application/x-kelvo-other", "1");
    const auto entra = [](QWidget *target, const QMimeData &m) {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &m, Qt::LeftButton, Qt::NoModifier);
        e.ignore();
        QCoreApplication::sendEvent(target, &e);
        return e.isAccepted() && e.dropAction() == Qt::CopyAction;
    };
    ScriviMemo(d->memoProprietario, "Verdi Anna");
    const struct {
        const char *Colonna, *Atteso;
    } casi[] = {
        {"ERProprietario", "Verdi Anna\r\nNeri Ugo"},
        {"ProgettistaArchitettonico", "Neri Ugo"},
        {"ProgettistaImpiantiElettrici", "Neri Ugo"},
        {"ProgettistaImpianti", "Neri Ugo"},
        {"DirettoreLavori", "Neri Ugo"},
        {"Costruttore", "Neri Ugo"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Colonna);
        QLineEdit *testo = d->Testo(c.Colonna);
        // The owners' box takes drops on its viewport, as every scroll area does.
        QWidget *box = testo ? static_cast<QWidget *>(testo) : d->memoProprietario->viewport();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(entra(box, altro));
        ASSERT_TRUE(entra(box, trascinato));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &trascinato, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &drop);
        EXPECT_EQ(d->Modello()->Valore(c.Colonna).AsString(), c.Atteso);
        EXPECT_FALSE(testo ? testo->text().isEmpty() : d->memoProprietario->toPlainText().isEmpty());
    }
    EXPECT_FALSE(entra(d->Testo("Indirizzo"), trascinato));
    EXPECT_FALSE(entra(d->Testo("AziendaProgettistaImpianti"), trascinato));
    EXPECT_TRUE(d->btnApplica->isEnabled());
}

// Several owners go on several lines, each kept as a line of the register's
// field; the name boxes say that the surname comes first.
TEST_F(AttestatoERDialog, PiuProprietariSuPiuRigheEIlCognomePrima)
{
    auto d = Apri();
    ScriviMemo(d->memoProprietario, "Verdi Anna");
    QTest::keyClick(d->memoProprietario, Qt::Key_Return);
    QTest::keyClicks(d->memoProprietario, "Neri Ugo");
    EXPECT_EQ(d->Modello()->Valore("ERProprietario").AsString(), "Verdi Anna\r\nNeri Ugo");
    d->Fill();
    EXPECT_EQ(d->memoProprietario->toPlainText(), "Verdi Anna\nNeri Ugo");
    int ordinati = 0;
    for (QLabel *l : d->findChildren<QLabel *>())
        ordinati += l->text().startsWith("Cognome e nome") || l->text().contains("(cognome e nome");
    EXPECT_EQ(ordinati, 6) << "the owners' box and the five subjects' boxes";
}

// A municipality the register's list has no code for: the check names it and
// the file is not written, where it was written with the code 0.
TEST_F(AttestatoERDialog, UnComuneSenzaCodiceDelRegistroFermaLEsportazione)
{
    const auto cartella = std::filesystem::path(::testing::TempDir()) / ("er-comune-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cartella);
    fileScelto = (cartella / "sace.xml").string();
    Generali({{"CodiceCatastale", "Z999"}});
    if (doc->DatiGenerali.State() == db::dsEdit) doc->DatiGenerali.Post();
    auto d = Apri();
    Completa(*d);
    const std::vector<std::string> mancanti = d->Modello()->DatiMancanti();
    EXPECT_EQ(mancanti, std::vector<std::string>{"Comune dell'edificio (codice catastale del registro)"});
    d->show();
    QTest::mouseClick(d->btnEsportaXML, Qt::LeftButton);
    ASSERT_FALSE(messaggi.empty());
    EXPECT_TRUE(messaggi.back().Text.contains("Comune dell'edificio (codice catastale del registro)"))
        << messaggi.back().Text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(fileScelto));
    std::filesystem::remove_all(cartella);
}

TEST_F(AttestatoERDialog, IlTipoDiRilascioGuidaIPannelli)
{
    auto d = Apri();
    // Type 1 (new building) forces intervention 6 and locks it.
    Scegli(d->Combo("ERTipoRilascio"), "Rilascio 1 (prova)");
    EXPECT_FALSE(d->pnlIntervento->isHidden());
    EXPECT_EQ(d->Combo("ERTipoIntervento")->currentText(), "Intervento 6 (prova)");
    EXPECT_FALSE(d->Combo("ERTipoIntervento")->isEnabled());
    // The enabling title asks for its number and date.
    const QString titolo = QString::fromStdString(emiliaromagna::TArchiveEmiliaRomagna::TitoloAbilitativo().front().Descrizione);
    Scegli(d->Combo("ERTitoloAbilitativo"), titolo);
    EXPECT_FALSE(d->pnlTitolo->isHidden());
    // Type 2: the forced intervention goes, the combo is free again.
    Scegli(d->Combo("ERTipoRilascio"), "Rilascio 2 (prova)");
    EXPECT_EQ(d->Combo("ERTipoIntervento")->currentIndex(), 0);
    EXPECT_TRUE(d->Combo("ERTipoIntervento")->isEnabled());
    // Type 0: no intervention panel.
    Scegli(d->Combo("ERTipoRilascio"), "Rilascio 0 (prova)");
    EXPECT_TRUE(d->pnlIntervento->isHidden());
    EXPECT_TRUE(d->pnlTitolo->isHidden());
    // "Other" shows its text box; the method with sub-methods its panel.
    EXPECT_TRUE(d->Testo("EROrigineDatiAltro")->isHidden());
    Scegli(d->Combo("EROrigineDati"), "Altro (prova)");
    EXPECT_FALSE(d->Testo("EROrigineDatiAltro")->isHidden());
    EXPECT_TRUE(d->pnlSottoMetodo->isHidden());
    Scegli(d->Combo("ERMetodoCalcolo"), "Metodo 2 (prova)");
    EXPECT_FALSE(d->pnlSottoMetodo->isHidden());
    // Only the active sub-methods are offered.
    EXPECT_GE(d->Combo("ERSottoMetodoCalcolo")->findText("Sotto 1 (prova)"), 0);
    EXPECT_EQ(d->Combo("ERSottoMetodoCalcolo")->findText("Sotto 2 spento (prova)"), -1);
    // The calculation decides the endowment: cooling cannot be ticked.
    EXPECT_FALSE(d->cbDotazione[1]->isEnabled());
    QTest::mouseClick(d->cbDotazione[1], Qt::LeftButton);
    EXPECT_FALSE(d->Pages->isTabVisible(Pagina(*d, "Raffrescamento")));
    EXPECT_EQ(d->Modello()->Valore("ERDotazioneImpiantistica").AsInteger() & 2, 0);
    EXPECT_TRUE(messaggi.empty());
}

TEST_F(AttestatoERDialog, EsportaElencaIMancantiPrimaDelFileEStampaMemorizza)
{
    int fileChiesti = 0;
    const auto conta = framework::ui::SetFileDialogHandler([&](const framework::ui::TFileDialogRequest &) {
        ++fileChiesti;
        return QString();
    });
    auto d = Apri();
    QTest::mouseClick(d->btnEsportaXML, Qt::LeftButton);
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_TRUE(messaggi[0].Text.startsWith("Alcuni dati sono mancanti o incompleti:")) << messaggi[0].Text.toStdString();
    EXPECT_TRUE(messaggi[0].Text.contains("\nProprietario edificio")) << messaggi[0].Text.toStdString();
    EXPECT_TRUE(messaggi[0].Text.contains("\nDati catastali")) << messaggi[0].Text.toStdString();
    EXPECT_EQ(fileChiesti, 0);

    Completa(*d);
    EXPECT_EQ(d->Modello()->DatiMancanti(), std::vector<std::string>());
    QTest::mouseClick(d->btnEsportaXML, Qt::LeftButton);
    EXPECT_EQ(domandeRisultato, 1) << "the result's question comes before the file";
    EXPECT_EQ(fileChiesti, 1);
    ASSERT_EQ(messaggi.size(), 1u);  // no file chosen: nothing said
    framework::ui::SetFileDialogHandler(conta);

    // A number cell that is no number is refused and shown as it was.
    Cella(d->GridInterventi, 0, 2, "dieci");
    ASSERT_EQ(messaggi.size(), 2u);
    EXPECT_EQ(messaggi[1].Type, framework::ui::TMsgDlgType::Warning);
    EXPECT_EQ(d->GridInterventi->item(0, 2)->text(), "10.5");

    QTest::mouseClick(d->btnStampa, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(messaggi.size(), 2u);
    EXPECT_EQ(Valore("SELECT ERProprietario FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "Verdi Anna");
    EXPECT_EQ(Valore("SELECT ERSistemaEmissione FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 5);
    const double rilascio = Valore("SELECT DataRilascio FROM Certificazioni WHERE ID = ?", certificazione).AsDateTime();
    EXPECT_EQ(std::llround(rilascio), std::llround(EncodeDate(2014, 6, 3)));
    EXPECT_EQ(Valore("SELECT Foglio FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsString(), "12");
    EXPECT_NEAR(Valore("SELECT EP FROM Certificazioni_Interventi WHERE ParentID = ?", certificazione).AsFloat(), 10.5, 1e-9);
}

// The print reads the certificate built from the window's edits, even before
// the register's namespace is set (the file itself needs it).
TEST_F(AttestatoERDialog, LaStampaLeggeIlCertificatoDelleModifiche)
{
    auto d = Apri();
    d->NamespaceURI = [] { return std::string(); };
    ScriviMemo(d->memoProprietario, "Bianchi Carla");
    const auto stampa = d->CreaStampa();
    ASSERT_TRUE(stampa && stampa->Certificato);
    EXPECT_EQ(stampa->Certificato->GetName(), "Certificato");
    ASSERT_TRUE(stampa->Certificato->FindChild("Proprietario"));
    EXPECT_EQ(stampa->Certificato->FindChild("Proprietario")->GetText(), "Bianchi Carla");
    EXPECT_FALSE(stampa->Certificato->FindChild("DatiAggiuntivi"));
    EXPECT_TRUE(stampa->RiscaldamentoPresente);
    EXPECT_EQ(Valore("SELECT ERProprietario FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "Bianchi Carla");
    EXPECT_TRUE(messaggi.empty());
}

// Nothing cut: every heading line of both grids fits its column.
TEST_F(AttestatoERDialog, LeIntestazioniDelleGriglieSiLeggonoIntere)
{
    auto d = Apri();
    d->show();
    for (QTableWidget *g : {d->GridCatastali, d->GridInterventi}) {
        d->Pages->setCurrentWidget(g->parentWidget());
        QCoreApplication::processEvents();
        const QFontMetrics fm = g->horizontalHeader()->fontMetrics();
        for (int c = 0; c < g->columnCount(); ++c)
            for (const QString &riga : g->horizontalHeaderItem(c)->text().split('\n'))
                EXPECT_LE(fm.horizontalAdvance(riga), g->columnWidth(c) - 6) << riga.toStdString();
    }
}

TEST_F(AttestatoERDialog, EsportaXMLScriveIlFile)
{
    const auto cartella = std::filesystem::path(::testing::TempDir()) / ("er-dialog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cartella);
    fileScelto = (cartella / "sace.xml").string();
    {
        // Data missing: the warning, and no file.
        auto d = Apri();
        QTest::mouseClick(d->btnEsportaXML, Qt::LeftButton);
        ASSERT_EQ(messaggi.size(), 1u);
        EXPECT_EQ(messaggi[0].Type, framework::ui::TMsgDlgType::Warning);
        EXPECT_FALSE(std::filesystem::exists(fileScelto));
    }
    auto d = Apri();
    Completa(*d);
    d->cbDatiAggiuntivi->click();
    {
        // No namespace set: refused as well.
        const auto impostato = d->NamespaceURI;
        d->NamespaceURI = [] { return std::string(); };
        QTest::mouseClick(d->btnEsportaXML, Qt::LeftButton);
        ASSERT_EQ(messaggi.size(), 2u);
        EXPECT_EQ(messaggi[1].Type, framework::ui::TMsgDlgType::Warning);
        EXPECT_FALSE(std::filesystem::exists(fileScelto));
        d->NamespaceURI = impostato;
    }
    QTest::mouseClick(d->btnEsportaXML, Qt::LeftButton);
    ASSERT_EQ(messaggi.size(), 3u);
    EXPECT_EQ(messaggi[2].Type, framework::ui::TMsgDlgType::Information) << messaggi[2].Text.toStdString();
    std::ifstream in(fileScelto);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("http://example.test/sace-pre2015"), std::string::npos);
    EXPECT_NE(s.str().find("<DatiAggiuntivi>"), std::string::npos);
    for (const char *t : {"<IDSistemaDiEmissioneInvernale>5</IDSistemaDiEmissioneInvernale>", "<Proprietario>Verdi Anna</Proprietario>",
                          "<Foglio>12</Foglio>", "<IDTipoInterventoMigliorativo>3</IDTipoInterventoMigliorativo>",
                          "<EnergiaPrimaria>10.5</EnergiaPrimaria>"})
        EXPECT_NE(s.str().find(t), std::string::npos) << t;
    std::filesystem::remove_all(cartella);
}

TEST_F(AttestatoERDialog, ImportaSenzaScenariAvvisaENonToccaLeRighe)
{
    auto d = Apri();
    QTest::mouseClick(d->findChild<QPushButton *>("GridInterventiAggiungi"), Qt::LeftButton);
    Cella(d->GridInterventi, 0, 0, "mia misura");
    QTest::mouseClick(d->btnImportaInterventi, Qt::LeftButton);
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].Type, framework::ui::TMsgDlgType::Warning) << messaggi[0].Text.toStdString();
    ASSERT_EQ(d->GridInterventi->rowCount(), 1);
    EXPECT_EQ(d->GridInterventi->item(0, 0)->text(), "mia misura");
    // A free text is the register's "other": the code of the list's "Altro", never none.
    EXPECT_EQ(d->Modello()->RigheInterventi.Valore(0, "IDIntervento").AsInteger(), 13);
    // A measure of the list carries its own code.
    Cella(d->GridInterventi, 0, 0, "Migliorativo 9 (prova)");
    EXPECT_EQ(d->Modello()->RigheInterventi.Valore(0, "IDIntervento").AsInteger(), 9);
}

TEST_F(AttestatoERDialog, IComandiTrovanoLaFinestraELaStampa)
{
    RegistraAttestatoEmiliaRomagna();
    for (const auto comando : {editor::TComandoUscita::StampaAPE, editor::TComandoUscita::StampaDatiAggiuntivi})
        EXPECT_TRUE(editor::DestinazioneRegistrata(editor::DestinazioneComando(comando, *doc)))
            << editor::DestinazioneComando(comando, *doc);
    EXPECT_EQ(editor::DestinazioneComando(editor::TComandoUscita::StampaAPE, *doc),
              "TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm");
    // The test document has no program archives: the window is refused by name.
    editor::TRichiestaUscita r;
    r.Document = doc.get();
    r.Certificazione = Variant(certificazione);
    try {
        editor::EseguiDestinazione("TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm", r);
        ADD_FAILURE() << "no archive, no window";
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("DataER.mdb"), std::string::npos) << e.what();
    }
    for (const char *c : {"TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm", "TStampaDatiAggiuntiviSACE"})
        editor::RegistraDestinazioneUscita(c, {});
}

}  // namespace
}  // namespace kelvo::certificates::ui
