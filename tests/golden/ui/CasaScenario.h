#pragma once
// The house's improvement scenario, made in the scenario window as a
// certifier makes it: the economic data of the scenarios, the gas price, and
// three measures of the new document's scenario (an EPS external insulation
// added as a layer to the copy of the house's wall,
// outside the block, triple-glazed windows
// replacing the house's, an air-to-water heat pump of the starting catalogue
// replacing the boiler), each priced through its cost and deduction dialogs
// or its page; calculated with the data checks on. The results page and the
// economic plan of each of its rows are what the golden records.

#include "AnswerDialog.h"
#include "AppartamentoProva.h"
#include "GoldenProgetto.h"

#include "archives/ui/frameFinestra.h"
#include "archives/ui/frameStruttura.h"
#include "framework/ui/frmArchiveBase.h"
#include "scenarios/ScenariModifiche.h"
#include "scenarios/ScenariRegole.h"
#include "scenarios/ui/FrameScenarioCalcoli.h"
#include "scenarios/ui/PagineScenario.h"
#include "scenarios/ui/dlgScenari.h"
#include "scenarios/ui/frmScenario.h"

#include <QPlainTextEdit>
#include <QTableWidget>

#include <deque>

// QVERIFY for the steps that answer a text: a failed check answers an empty one.
#define KELVO_VERIFICA(condizione)                                                                      \
    do {                                                                                                \
        if (!QTest::qVerify(static_cast<bool>(condizione), #condizione, "", __FILE__, __LINE__)) return {}; \
    } while (false)

namespace kelvo::golden::casa {

using editor::ui::testing::Appartamento;

// The rows of the starting catalogue the measures take.
constexpr int kIsolante = 124;      // Polistirene espanso sinterizzato (EPS)
constexpr int kTriploVetro = 13;    // Triplo vetro 4-12-4-12-4 basso emissivo argon
constexpr int kPompaDiCalore = 20;  // Pompa di calore aria-acqua 8 kW

// A grid as a reader takes it: the headings, then each row, the hidden
// columns left out and the cells joined by " | ".
inline std::string Griglia(const QTableWidget &g)
{
    std::string out;
    auto riga = [&](auto &&cella) {
        std::string r;
        for (int c = 0; c < g.columnCount(); ++c) {
            if (g.isColumnHidden(c)) continue;
            r += (r.empty() ? "" : " | ") + cella(c);
        }
        out += r + "\n";
    };
    riga([&](int c) {
        const QTableWidgetItem *h = g.horizontalHeaderItem(c);
        return h ? h->text().replace('\n', ' ').toStdString() : std::string();
    });
    for (int r = 0; r < g.rowCount(); ++r)
        riga([&](int c) {
            const QTableWidgetItem *i = g.item(r, c);
            return i ? i->text().toStdString() : std::string();
        });
    return out;
}

class ScenarioCasa {
public:
    explicit ScenarioCasa(Appartamento &d) : d_(d) {}

    // Built and calculated; the window stays open on the results.
    void Calcola()
    {
        using namespace kelvo::scenarios;
        // The house's wall, window and boiler, as its rooms and plant use them.
        auto valore = [&](const char *sql) { return db::LookupValue(d_.doc->Connection, sql).AsInteger(); };
        const int muro = valore("SELECT TOP 1 StructID FROM Stanze_Strutture WHERE Esposizione <> 0");
        const int finestra = valore("SELECT TOP 1 StructID FROM Stanze_Strutture_Serramenti");
        const int caldaia = valore("SELECT TOP 1 ID FROM GeneratoriTermici WHERE Tipologia = 1");
        QVERIFY(muro && finestra && caldaia);
        d_.window->btnScenario->trigger();
        Settle();
        form_ = qobject_cast<scenarios::ui::TScenarioForm *>(d_.window->ChildForm());
        QVERIFY(form_);
        form_->AskName = [this](const QString &, int, QString &nome, int &tipo) {
            if (nomi_.empty()) return false;
            nome = nomi_.front().first;
            tipo = nomi_.front().second;
            nomi_.pop_front();
            return true;
        };
        document::TDocument &doc = *d_.doc;

        // The economic data on the scenarios' general data page.
        QVERIFY(Focus(Nodo(kNodoDatiGeneraliScenari)));
        auto *generali = Pagina<scenarios::ui::TScenarioDatiGeneraliFrame>();
        QVERIFY(generali);
        Digita(generali->edInflazione, "2");
        Digita(generali->edInteressi, "3");
        Digita(generali->edSfrido, "10");
        Digita(generali->ceCosto, "0,28");
        form_->PostChanges();
        // The gas of the house's boiler, priced per Sm³ as its archive page takes it.
        db::ExecSQLParams(doc.Connection, "UPDATE Combustibili SET Costo = 1.1 WHERE ID = "
                                          "(SELECT Combustibile FROM GeneratoriTermici WHERE ID = ?)",
                          Variant(caldaia));
        db::RequeryDataSet(doc.Combustibili);

        QVERIFY(Focus(Nodo(kNodoScenario)));
        auto *scenario = Pagina<scenarios::ui::TScenarioFrame>();
        QVERIFY(scenario);
        scenario->edNote->setPlainText("Isolamento dell'involucro e sostituzione del generatore di calore");
        form_->PostChanges();

        // The walls wrapped in 12 cm of EPS: the house's wall copied into
        // the measure, the insulation inserted from the materials archive
        // before the outer plaster, its thickness typed in the layers' grid.
        const int cappotto = Comando("btnCreaIntervento", "Cappotto in EPS 12 cm", 1);
        QVERIFY(cappotto > 0);
        const int parete = form_->InUnaModifica([&] { return AddStrutturaProgetto(doc, cappotto, muro, 0); },
                                                {&doc.Strutture, &doc.Strati});
        QVERIFY(parete > 0 && Focus(NodoID(parete)));
        auto *struttura = Pagina<scenarios::ui::TScenarioStrutturaFrame>();
        QVERIFY(struttura);
        // The rows: inner surface, the wall's three layers, outer surface;
        // the new layer goes after the focused one, the block.
        QCOMPARE(struttura->GridStrati->rowCount(), 5);
        struttura->GridStrati->setCurrentCell(2, 0);
        struttura->sbInsertClick();
        Settle();
        QVERIFY(DallArchivio(kIsolante));
        struttura = Pagina<scenarios::ui::TScenarioStrutturaFrame>();
        QVERIFY(struttura);
        QCOMPARE(struttura->GridStrati->rowCount(), 6);
        QVERIFY(struttura->GridStrati->item(3, 0)->text().contains("EPS"));
        struttura->GridStrati->item(3, 2)->setText("12");
        Settle();
        form_->PostChanges();
        Prezzo(cappotto, "130", "65", "10");

        // The windows: the house's copied into the measure, the triple
        // glazing imported on its page, the frame and spacer of a triple-glazed one typed.
        const int infissi = Comando("btnCreaIntervento", "Serramenti con triplo vetro", 6);
        QVERIFY(infissi > 0);
        const int serramento =
            form_->InUnaModifica([&] { return AddFinestraProgetto(doc, infissi, finestra, 0); }, {&doc.Finestre});
        QVERIFY(serramento > 0 && Focus(NodoID(serramento)));
        auto *pagina = Pagina<archives::ui::TFinestraFrame>();
        QVERIFY(pagina);
        pagina->Serramenti[0].ImportaVetrata->click();
        Settle();
        QVERIFY(DallArchivio(kTriploVetro));
        // The import may show the page anew.
        pagina = Pagina<archives::ui::TFinestraFrame>();
        QVERIFY(pagina);
        Digita(pagina->Serramenti[0].Uf, "1,1");
        Digita(pagina->Serramenti[0].Psi, "0,04");
        Digita(pagina->ceg, "0,5");
        form_->PostChanges();
        Prezzo(infissi, "650", "50", "10");

        // The boiler replaced by the catalogue's heat pump, dropped into the house's plant.
        const int pompa = Comando("btnCreaIntervento", "Pompa di calore aria-acqua", 8);
        QVERIFY(pompa > 0);
        const int centrale = form_->AggiungiCentrale(d_.centrale);
        QVERIFY(centrale > 0);
        framework::TArchiveKelvo *base = framework::ui::GetDocsManager().GetBaseArchiveKelvo();
        QVERIFY(base);
        const int generatore = form_->InUnaModifica(
            [&] { return AddGeneratoreArchivio(doc, base->Connection, kPompaDiCalore, centrale, 0); },
            {&doc.GeneratoriTermici, &doc.Combustibili});
        QVERIFY(generatore > 0);
        QVERIFY(Focus(NodoID(pompa)));
        auto *misura = Pagina<scenarios::ui::TScenarioInterventoFrame>();
        QVERIFY(misura);
        Digita(misura->edCosto, "11000");
        Detrazione(misura, "65", "10");

        // The calculation, from the document window's command: no check may stop it.
        QStringList controlli;
        QTimer sorveglia;
        sorveglia.setInterval(200);
        QObject::connect(&sorveglia, &QTimer::timeout, [&controlli] {
            auto *v = qobject_cast<framework::ui::TVerificaDatiBase *>(QApplication::activeModalWidget());
            if (!v) return;
            for (QTableView *g : {v->gridEssenziali, v->gridImportanti})
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    controlli << g->model()->index(r, 2).data().toString() + " @ " +
                                     g->model()->index(r, 3).data().toString();
            v->reject();
        });
        sorveglia.start();
        d_.window->btnCalcola->trigger();
        Settle();
        sorveglia.stop();
        QVERIFY2(controlli.isEmpty(), qPrintable(controlli.join("\n")));
        QVERIFY2(doc.HasCalcResults(document::rfScenari), qPrintable(d_.messaggi.join("|")));
        QCOMPARE(form_->FocusedKind(), kNodoRisultatiScenari);
    }

    // The results page: the certification's present state, then the rows of
    // the scenario, each with the economic plan its window shows.
    std::string Risultati()
    {
        auto *p = Pagina<scenarios::ui::TScenarioCalcoli>();
        if (!p) return "no results page\n";
        std::string out = "Risultato: " + p->edCalcolo->text().toStdString() + "\n\n" + Griglia(*p->GridSituazione);
        out += "\nScenario: " + p->cbScenari->currentText().toStdString() + "\n" + Griglia(*p->Grid);
        p->btnPianoEconomico->setChecked(true);
        p->btnPianoEconomicoClick();
        Settle();
        scenarios::ui::TPianoEconomicoForm *piano = p->PianoEconomico();
        for (int r = 0; piano && r < p->Grid->rowCount(); ++r) {
            p->Grid->setCurrentCell(r, 1);
            Settle();
            out += "\nPiano economico: " + p->Grid->item(r, 1)->text().toStdString() +
                   " (anno evidenziato: " + std::to_string(piano->AnnoEvidenziato()) + ")\n" + Griglia(*piano->Grid);
        }
        if (piano) piano->close();
        Settle();
        return out;
    }

    // Back to the building window, which the window shows anew.
    void Chiudi()
    {
        if (form_) form_->AskName = nullptr;
        form_ = nullptr;
        if (qobject_cast<scenarios::ui::TScenarioForm *>(d_.window->ChildForm())) d_.window->btnScenario->trigger();
        Settle();
        d_.Attach(d_.window);
    }

private:
    Appartamento &d_;
    scenarios::ui::TScenarioForm *form_ = nullptr;
    std::deque<std::pair<QString, int>> nomi_;

    static void Settle() { framework::ui::test::TestProgram::Settle(); }
    static void Digita(framework::ui::TqxCurrencyEdit *e, const QString &testo)
    {
        QVERIFY(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, testo);
        QTest::keyClick(e, Qt::Key_Tab);
        e->ValidateEdit();
        Settle();
    }
    framework::TDBVirtualNode *Nodo(int tipo) const
    {
        for (framework::TDBVirtualNode *n : form_->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == tipo) return n;
        return nullptr;
    }
    framework::TDBVirtualNode *NodoID(int id) const { return form_->TreeForm()->DBTree.FindNodeByKey(Variant(id)); }
    bool Focus(framework::TDBVirtualNode *n)
    {
        const bool ok = n && form_->Tree()->UserFocus(n);
        Settle();
        return ok;
    }
    template <class P>
    P *Pagina() const
    {
        return qobject_cast<P *>(form_->TreeForm()->MultiPage->CurrentPage());
    }
    // A new measure of the focused scenario, named and of its kind as its dialog takes them.
    int Comando(const std::string &comando, const QString &nome, int tipo)
    {
        if (!Focus(Nodo(scenarios::kNodoScenario))) return 0;
        nomi_.push_back({nome, tipo});
        form_->Esegui(comando);
        Settle();
        return form_->FocusedID();
    }
    // The catalogue's record picked in the import window the page opened, and imported.
    static bool DallArchivio(int id)
    {
        framework::ui::TArchiveFormBase *palette = framework::ui::CurrentArchiveForm();
        if (!palette) return false;
        palette->SelectClick(0);
        Settle();
        framework::TDBVirtualNode *n = palette->Tree->Data().FindNodeByKey(Variant(id));
        if (!n || !palette->Tree->UserFocus(n)) return false;
        palette->btnImport->trigger();
        Settle();
        if (framework::ui::CurrentArchiveForm() == palette) palette->ReleaseArchive();
        Settle();
        return true;
    }
    void Detrazione(scenarios::ui::TScenarioInterventoFrame *misura, const QString &aliquota, const QString &anni)
    {
        framework::ui::test::AnswerDialog([aliquota](QWidget *w) {
            auto *dialogo = qobject_cast<scenarios::ui::TCalcolaDetrazioniForm *>(w);
            if (!dialogo) return;
            Digita(dialogo->edAliquota, aliquota);
            dialogo->accept();
        });
        misura->btnCalcolaDetrazione->click();
        Settle();
        Digita(misura->edDetrazioniAnni, anni);
        form_->PostChanges();
    }
    // The cost of an envelope measure, its area times the unit cost in the cost dialog, then its deduction.
    void Prezzo(int intervento, const QString &costoUnitario, const QString &aliquota, const QString &anni)
    {
        QVERIFY(Focus(NodoID(intervento)));
        auto *misura = Pagina<scenarios::ui::TScenarioInterventoFrame>();
        QVERIFY(misura);
        framework::ui::test::AnswerDialog([costoUnitario](QWidget *w) {
            auto *dialogo = qobject_cast<scenarios::ui::TCalcolaCostoForm *>(w);
            if (!dialogo) return;
            Digita(dialogo->edCostoUnitario, costoUnitario);
            dialogo->accept();
        });
        misura->btnCalcolaCosto->click();
        Settle();
        Detrazione(misura, aliquota, anni);
    }
};

} // namespace kelvo::golden::casa
