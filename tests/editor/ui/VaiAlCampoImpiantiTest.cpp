// Go-to-field on the plant and generator pages, offscreen: every row the data
// checks write on a thermal plant, a storage tank, a thermal generator of any
// kind or an electric generator, followed as a double click follows it, lands
// on the control the row names, focused and in sight. A control renamed on a
// page, or a row pointing at a control no page has, breaks this.

#include "DocumentoProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "editor/ui/VaiAlControllo.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "lib/db/GenUtilsData.h"

#include <QTabBar>
#include <QTabWidget>

#include <cctype>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

namespace {

// The element the rows are about, and how it is made wrong.
struct CasoImpianti {
    const char *Nome;
    int Tipo;       // node kind: 117 the plant, 56 a tank, 55 a thermal generator, 57 an electric one
    int Tipologia;  // the generator's kind
    const char *Sql; // the fields' values that call for the rows, "UPDATE <table> SET ..."
};

// The plant first, as the checks list it: its rows followed, the rows of
// the generators and tanks under it must still reach them.
const CasoImpianti kCasiImpianti[] = {
    {"centrale", 117, 0,
     "TipoSistema = 7, UTAPresente = True, DistribuzioneSecondaria = True, BatteriaRisc = True, "
     "PortataNomRipresa = NULL, AssorbimentoEleRipresa = NULL, PortataNomMandata = NULL, "
     "AssorbimentoEleMandata = NULL, PortataNomRecuperatore = NULL, EfficienzaNomRecuperatore = NULL"},
    {"accumulo", 56, 0,
     "TipoSistema = NULL, V = NULL, KNoto = False, Ss = NULL, d = NULL, Lambda = NULL, Ts = NULL, Solare = True, "
     "Vbu = NULL"},
    {"accumulo con dispersione nota", 56, 0, "V = 100, KNoto = True, k = NULL, Ts = 50"},
    {"caldaia semplificata", 55, 1,
     "MetodoCalcolo = 0, Ubicazione = NULL, bioFluido = NULL, PotenzaFocolare = NULL, Potenza = NULL, RTU100 = NULL, "
     "RTU30 = NULL, Pint = NULL, Pl0 = NULL, WPn = NULL, WPint = NULL, WP0 = NULL, Combustibile = 0, "
     "PotenzaCircolatore = 10, PotenzaScambiatore = NULL"},
    {"caldaia B2 a condensazione multistadio", 55, 1,
     "MetodoCalcolo = 1, TipoCombustione = 1, TipoModulo = 1, PPompa = NULL, PBruciatore = NULL, Pd = NULL, "
     "Pf = NULL, Pfbs = NULL, n = NULL, m = NULL, p = NULL, DTwfl = NULL, O2fldry = NULL, Tair = NULL, "
     "DTwflmin = NULL, O2fldrymin = NULL, Pcnmin = NULL, Pfmin = NULL, Pbrmin = NULL"},
    {"caldaia con rendimento di generazione", 55, 1, "MetodoCalcolo = 2, RProd = NULL"},
    {"pompa di calore aria-acqua", 55, 2,
     "TipoSistema = 7, TipoPompa = NULL, pdcTipoMacchina = 0, pdcFunzionamento = 1, pdcFCmin = NULL, pdcTOL = NULL, "
     "pdcTBivalente = NULL, pdcTCutOffminW = NULL, pdcTOffH = NULL, pdcTCutOffminH = NULL, "
     "pdcTipoSorgenteFredda = 1, pdcZonaPrelievoAria = NULL, pdcDati = NULL, pdcDatiPLRNoti = True, "
     "pdcDatiPLR = NULL, pdcFattoreCorrettivoDichiarato = True, pdcFattoreCorrettivo = NULL, pdcPnc = NULL, "
     "EER = NULL"},
    {"pompa di calore con dati a carico parziale", 55, 2,
     "TipoSistema = 1, TipoPompa = 0, pdcTipoMacchina = 0, pdcDatiPLRNoti = True, pdcDatiPLR = NULL"},
    {"pompa di calore acqua-acqua", 55, 2,
     "TipoSistema = 7, TipoPompa = 3, pdcTipoMacchina = 0, pdcTf = NULL, pdcTwCond = NULL, pdcTwEvap = NULL"},
    {"pompa di calore endotermica", 55, 2, "TipoSistema = 3, TipoPompa = 0, pdcTipoMacchina = 1, Combustibile = 0"},
    {"pompa di calore ad assorbimento", 55, 2,
     "TipoSistema = 7, TipoPompa = 0, pdcTipoMacchina = 2, pdcFattoreCorrettivoDichiarato = True, EER = NULL"},
    {"cogeneratore", 55, 3,
     "Potenza = NULL, PotenzaElettrica = NULL, RTU100 = NULL, ReCog = NULL, Combustibile = 0, cgTipo = 2, "
     "cgFCtermin = NULL, cgFCelmin = NULL, cgToutmax = NULL, cgToutavg = NULL, cgN = NULL, "
     "cgMetodoCurvaPrestazionale = 1, cgCurvaPrestazionale = NULL, cgpwh = NULL"},
    {"cogeneratore senza tipo", 55, 3, "cgTipo = NULL"},
    {"teleriscaldamento", 55, 4, "Potenza = NULL, teleTss = NULL, Combustibile = 0"},
    {"scalda acqua", 55, 5, "TipoApparecchio = NULL, Potenza = NULL, Combustibile = NULL, RProd = NULL"},
    {"generatore elettrico", 55, 6, "Potenza = NULL, RProd = NULL"},
    {"collettore solare", 55, 7,
     "MetodoCalcolo = 0, TipoCollettore = 4, eta0 = NULL, a1 = NULL, a2 = NULL, IAM = NULL, solInclinazione = NULL, "
     "solOrientamento = NULL, AreaCaptante = NULL, Albedo = NULL"},
    {"collettore solare senza tipo", 55, 7, "MetodoCalcolo = 0, TipoCollettore = NULL"},
    {"fotovoltaico per tipo di celle", 57, 1,
     "AreaCaptante = NULL, TipoCalcoloPotenza = 0, TipoCelle = NULL, MetodoCalcolo = 0, solInclinazione = NULL, "
     "solOrientamento = NULL, Integrazione = NULL, EfficienzaSistema = NULL, Albedo = NULL"},
    {"fotovoltaico per fattore di potenza", 57, 1, "TipoCalcoloPotenza = 1, FattorePotenza = NULL"},
    {"fotovoltaico per potenza di picco", 57, 1, "TipoCalcoloPotenza = 2, Potenza = NULL"},
    {"eolico", 57, 2, "Potenza = NULL"},
    {"idroelettrico", 57, 3, "Potenza = NULL"},
};

const char *TabellaImpianti(int tipo)
{
    switch (tipo) {
    case 117: return "CentraliTermiche";
    case 56: return "Accumuli";
    case 55: return "GeneratoriTermici";
    default: return "GeneratoriElettrici";
    }
}

// The names a row's address asks to pass through, outermost first, the
// control last: "FrameDistr.ceTf|0" → FrameDistr, ceTf; "GridAlbedo" →
// GridAlbedo; a band is its grid.
std::vector<std::string> NomiIndirizzoImpianti(const std::string &indirizzo)
{
    std::string percorso = indirizzo, campo;
    if (auto bar = indirizzo.find('|'); bar != std::string::npos) {
        percorso = indirizzo.substr(0, bar);
        campo = indirizzo.substr(bar + 1);
        if (!campo.empty() && std::all_of(campo.begin(), campo.end(), ::isdigit)) campo.clear();
    }
    std::vector<std::string> r;
    for (size_t start = 0; start <= percorso.size();) {
        const size_t dot = percorso.find('.', start);
        const std::string nome = percorso.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!nome.empty() && nome.rfind("Bands[", 0) != 0) r.push_back(nome);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (!campo.empty()) r.push_back(campo);
    return r;
}

// The service an address picks ("...|2"), or -1.
int Servizio(const std::string &indirizzo)
{
    const auto bar = indirizzo.rfind('|');
    if (bar == std::string::npos || bar + 1 == indirizzo.size()) return -1;
    const std::string n = indirizzo.substr(bar + 1);
    return std::all_of(n.begin(), n.end(), ::isdigit) ? std::stoi(n) : -1;
}

bool StessoNomeImpianti(const QWidget *w, const std::string &nome)
{
    const std::string n = w->objectName().toStdString();
    // A grid answers to its name with or without "View".
    return n == nome || n == nome + "View" || n + "View" == nome;
}

// Whether the focused control is the one named (or inside it, as an inner
// editor is) and sits inside every frame the address names.
bool RaggiuntoImpianti(QWidget *focus, QWidget *pagina, const std::vector<std::string> &nomi)
{
    if (!focus || nomi.empty()) return false;
    int atteso = int(nomi.size()) - 1;
    for (QWidget *w = focus; w && atteso >= 0; w = w->parentWidget()) {
        if (StessoNomeImpianti(w, nomi[size_t(atteso)])) --atteso;
        if (w == pagina) break;
    }
    return atteso < 0;
}

} // namespace

class VaiAlCampoImpiantiTest : public QObject {
    Q_OBJECT

    struct Prova : Documento {
        int elettrica = 0;

        framework::TDBVirtualNode *NodoChiave(int kind, int id) const
        {
            for (framework::TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
                if (n->NodeType == kind && !n->Key.IsNullOrEmpty() && n->Key.AsInteger() == id) return n;
            return nullptr;
        }
        int Centrale() const
        {
            return db::LookupValue(doc->Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = 117").AsInteger();
        }
        // The element of the case, its record in place: the plant of the new
        // document, or a new element under it (under a new electric plant).
        int Elemento(const CasoImpianti &c)
        {
            if (c.Tipo == 117) return Centrale();
            const char *tabella = TabellaImpianti(c.Tipo);
            Variant padre;
            if (c.Tipo == 56) {
                padre = db::LookupValue(doc->Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = 118 AND ParentID = ?",
                                        Centrale());
            } else if (c.Tipo == 55) {
                padre = Variant(Centrale());
            } else {
                if (!elettrica) {
                    const Variant cartella =
                        db::LookupValue(doc->Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = 114");
                    elettrica = form->AddTreeNode("Centrale elettrica", 115, cartella, 1);
                    if (!db::SQLHasRecords("SELECT ID FROM CentraliElettriche WHERE ID = ?", doc->Connection, elettrica))
                        db::ExecSQLParams(doc->Connection, "INSERT INTO CentraliElettriche (ID) VALUES (?)", elettrica);
                }
                padre = Variant(elettrica);
            }
            if (padre.IsNullOrEmpty()) return 0;
            const int id = form->AddTreeNode(c.Nome, c.Tipo, padre, c.Tipologia ? c.Tipologia : 1);
            if (!db::SQLHasRecords(std::string("SELECT ID FROM ") + tabella + " WHERE ID = ?", doc->Connection, id))
                db::ExecSQLParams(doc->Connection, std::string("INSERT INTO ") + tabella + " (ID) VALUES (?)", id);
            if (c.Tipo == 55)
                db::ExecSQLParams(doc->Connection, "UPDATE GeneratoriTermici SET Tipologia = ?, TipoSistema = 3 WHERE ID = ?",
                                  Variant::Array({Variant(c.Tipologia), Variant(id)}));
            if (c.Tipo == 57)
                db::ExecSQLParams(doc->Connection, "UPDATE GeneratoriElettrici SET Tipologia = ? WHERE ID = ?",
                                  Variant::Array({Variant(c.Tipologia), Variant(id)}));
            // Shown once, as a new element is: its parent is loaded with it.
            framework::ui::test::TestProgram::Settle();
            if (framework::TDBVirtualNode *p = NodoChiave(c.Tipo == 56 ? 118 : c.Tipo == 55 ? 117 : 115, padre.AsInteger()))
                form->Tree()->UserFocus(p);
            framework::ui::test::TestProgram::Settle();
            if (framework::TDBVirtualNode *n = NodoChiave(c.Tipo, id)) {
                for (framework::TDBVirtualNode *a = n->Parent(); a && !a->IsHiddenRoot(); a = a->Parent())
                    form->Tree()->UserExpand(a);
                form->Tree()->UserFocus(n);
            }
            framework::ui::test::TestProgram::Settle();
            return id;
        }
        void Rileggi()
        {
            for (db::TDataSet *d : {&doc->Tree, &doc->CentraliTermiche, &doc->Accumuli, &doc->GeneratoriTermici,
                                    &doc->GeneratoriElettrici, &doc->CentraliElettriche})
                if (d->Active()) db::RequeryDataSet(*d);
            form->RefreshVisibility();
            // The plant shown afresh with its new children, as after adding them.
            for (int kind : {117, 118, 115}) {
                for (framework::TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
                    if (n->NodeType == kind) {
                        form->Tree()->UserFocus(n);
                        form->Tree()->UserExpand(n);
                    }
                framework::ui::test::TestProgram::Settle();
            }
            form->Tree()->UserFocus(Nodo(document::tree::kCertificazione));
            framework::ui::test::TestProgram::Settle();
        }
    };

    // The plant's distributions, primary and secondary, for every service,
    // with water and air and no pipes, the temperatures and the flow not given.
    static void DistribuzioniIncomplete(Prova &f, int centrale)
    {
        auto &c = f.doc->Connection;
        for (int servizio = 0; servizio < 3; ++servizio)
            if (!db::SQLHasRecords("SELECT ID FROM Distribuzione WHERE IDCentrale = ? AND Servizio = ? AND Primario = False",
                                   c, Variant::Array({Variant(centrale), Variant(servizio)})))
                db::ExecSQLParams(c, "INSERT INTO Distribuzione (IDCentrale, Servizio, Primario, Nome) VALUES (?, ?, False, ?)",
                                  Variant::Array({Variant(centrale), Variant(servizio), Variant("Secondaria")}));
        db::ExecSQLParams(c,
                          "UPDATE Distribuzione SET Fluido = 3, UsaDatiUtenza = False, Tf = NULL, Tr = NULL, "
                          "Portata = NULL, MetodoCalcoloTemperatura = 0, MetodoCalcoloDistribuzione = 1 WHERE "
                          "IDCentrale = ?",
                          centrale);
        db::ExecSQLParams(c, "DELETE FROM Distribuzione_Tubazioni");
    }

private slots:
    void init()
    {
        RegistraVerificaDati();
        RegistraPagineGeneratori();
        RegistraPagineGeneratoriElettrici();
    }
    void cleanup()
    {
        framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
        RegistraApriArchivioVerifica({});
    }

    void everyPlantAndGeneratorRowLandsOnItsField()
    {
        Programma program;
        Prova f;
        QVERIFY(f.doc);
        document::TDocument &doc = *f.doc;
        f.window->show();
        QApplication::setActiveWindow(f.window->window());

        std::vector<std::pair<const CasoImpianti *, int>> elementi;
        for (const CasoImpianti &c : kCasiImpianti) {
            const int id = f.Elemento(c);
            QVERIFY2(id > 0, c.Nome);
            db::ExecSQLParams(doc.Connection, std::string("UPDATE ") + TabellaImpianti(c.Tipo) + " SET " + c.Sql + " WHERE ID = ?",
                              id);
            if (c.Tipo == 117) DistribuzioniIncomplete(f, id);
            elementi.emplace_back(&c, id);
        }
        f.Rileggi();

        framework::TVerificaDatiTable righe;
        {
            TVerificaDatiForm window(doc);
            window.Prepare(&doc, nullptr, nullptr);
            for (const auto *t : {&window.Essenziali, &window.Importanti})
                for (const auto &r : t->Rows())
                    if (!r.Controllo.empty() && r.Archivio == 0) righe.Add(r, false);
        }

        // Every miss is listed at once: a renamed control shows all its rows.
        QStringList mancati;
        for (const auto &[caso, id] : elementi) {
            int trovate = 0;
            for (const auto &r : righe.Rows()) {
                if (r.ID != id) continue;
                ++trovate;
                const QString dove =
                    QString::fromStdString(std::string(caso->Nome) + ": \"" + r.Descrizione + "\" -> " + r.Controllo);
                f.form->PostGoToItem(id, r.Controllo);
                framework::ui::test::TestProgram::Settle();
                QWidget *pagina = f.form->TreeForm()->MultiPage->CurrentPage();
                if (f.form->FocusedID() != id || !pagina) {
                    mancati << dove + " (the element's page is not shown)" + QString::number(f.NodoChiave(caso->Tipo, id) != nullptr) + QString::number(f.form->TreeForm()->DBTree.LoadPathTo(Variant(id)) != nullptr)+ QString::number(f.form->FocusedKind()) + QString::number(f.doc->Tree.Active()) + QString::fromStdString(f.doc->Tree.Lookup("ID", Variant(id), "ParentID").AsString());
                    continue;
                }
                QWidget *focus = pagina->window()->focusWidget();
                if (!RaggiuntoImpianti(focus, pagina, NomiIndirizzoImpianti(r.Controllo)) || !focus->isVisible()) {
                    mancati << dove + " on " + pagina->metaObject()->className() + ", focus on " +
                                   (focus ? focus->objectName() : QStringLiteral("nothing"));
                    continue;
                }
                // A plant's distribution row shows the distribution of its service.
                if (const int s = Servizio(r.Controllo); s >= 0 && caso->Tipo == 117) {
                    auto *servizi = pagina->findChild<QTabBar *>(QStringLiteral("tcDistribuzione"));
                    if (!servizi || servizi->currentIndex() != s)
                        mancati << dove + " shows service " + QString::number(servizi ? servizi->currentIndex() : -1);
                }
            }
            // Each case is made to call for rows on its element.
            if (!trovate) mancati << QString::fromLatin1(caso->Nome) + ": no row";
        }
        for (const QString &m : mancati) qWarning("%s", qPrintable(m));
        QVERIFY2(mancati.isEmpty(), qPrintable(mancati.value(0)));
    }
};

KELVO_UI_TEST(VaiAlCampoImpiantiTest);
#include "VaiAlCampoImpiantiTest.moc"
