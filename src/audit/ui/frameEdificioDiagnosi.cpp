/*
 * Builds the page that sets an energy audit's results against the standard evaluation and keeps it
 * in step with the certification chosen in the left-hand list. Binding data leads to ShowResults,
 * which either shows the "not calculated" label or fills the list and then refreshes the tabs for
 * its current row. The grids are paired with vectors (certificazioni_, consumi_, interventi_)
 * whose index is the grid row, so each pair has to be refilled together. The flags aggiorna_ and
 * riempiendo_ silence the grids' selection signals while rows are being rebuilt. Two floating
 * windows, one for calculation details and one for the economic plan, are opened by toggle buttons
 * and release those buttons when closed.
 */
#include "audit/ui/frameEdificioDiagnosi.h"

#include "audit/FattureDB.h"
#include "audit/ScenariDiagnosi.h"
#include "audit/Stagioni.h"
#include "audit/ui/DiagnosiUILocali.h"
#include "audit/ui/frmDettaglioCalcoliDiagnosi.h"
#include "audit/ui/frmPianoEconomicoDiagnosi.h"
#include "certificates/SelezioneScenario.h"
#include "certificates/ui/dlgSelezioneScenario.h"
#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "framework/KelvoUtils.h"
#include "framework/WaitDialog.h"
#include "framework/ui/CampioneColore.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmRibbon.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::audit::ui {

namespace {

// The order matches the addTab calls in the constructor, because tRiscaldamento is passed to
// setCurrentIndex. The first three values also tell btnDettaglioClick which season was asked for.
enum TabDiagnosi { tRiscaldamento, tACS, tRaffrescamento, tInterventi, tConsumi };
// Column positions in GridConsumi. They must follow the header list given to Griglia in the
// constructor, eight entries in both.
enum ColonneConsumi { kcVettore, kcTeorico, kcUnitaTeorico, kcEffettivo, kcUnitaEffettivo, kcCostoTeorico,
                      kcCostoEffettivo, kcScostamento };
// Column positions in GridInterventi, matching the fourteen headers of the constructor. Every
// figure from icEPH to icCO2Risp is directly followed by its unit column, and FillInterventi
// relies on that by writing the unit at column + 1. The CO2 columns must stay after the EP ones,
// since the unit is picked by comparing with icCO2.
enum ColonneInterventi { icNome, icEPH, icEPHUM, icEPW, icEPWUM, icEPC, icEPCUM, icEPgl, icEPglUM, icCO2, icCO2UM,
                         icCO2Risp, icCO2RispUM, icTempo };

// Runs a handler's work and turns whatever it throws into a message, because an exception must not
// travel out through Qt's event loop. EAbort ends the action silently, EWarning becomes a plain
// warning box, and the rest goes to the application's error display. The specific handlers have to
// stay ahead of the catch-all.
void Esegui(QWidget *w, const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
    } catch (const EWarning &e) {
        framework::ui::MessageDlg(QString::fromStdString(e.Message()), framework::ui::TMsgDlgType::Warning,
                                  QMessageBox::Ok);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), w);
    }
}

// With toggle set the button is checkable, and Qt has already flipped its state when clicked is
// emitted. The click handlers below therefore read isChecked() as the state the user has just
// asked for.
QPushButton *Pulsante(QWidget *parent, const char *name, const QString &text, bool toggle)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCheckable(toggle);
    return b;
}

QLabel *Titolo(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The season's tab: its title, its two-row table, the deviation and the detail button.
QWidget *SchedaStagione(QTabWidget *tabs, const QString &titolo, QTableWidget *&grid, const char *nomeGrid,
                        const QStringList &colonne, QLineEdit *&scostamento, const char *nomeScostamento,
                        QPushButton *&dettaglio, const char *nomeDettaglio)
{
    // The grid, the deviation field and the detail button are handed back through the reference
    // parameters, so the frame's members are set while the tab is being built. The constructor can
    // connect their signals only after this call.
    auto *w = new QWidget(tabs);
    auto *v = new QVBoxLayout(w);
    v->addWidget(Titolo(w, titolo));
    grid = Griglia(w, nomeGrid, colonne);
    grid->setRowCount(0);
    v->addWidget(grid, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel("Scostamento", w));
    scostamento = new QLineEdit(w);
    scostamento->setObjectName(nomeScostamento);
    framework::ui::SetReadOnlyByRule(scostamento);
    scostamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(scostamento);
    h->addWidget(new QLabel("%", w));
    h->addStretch(1);
    dettaglio = Pulsante(w, nomeDettaglio, "Dettaglio calcoli", true);
    dettaglio->setToolTip("Dati dettagliati");
    h->addWidget(dettaglio);
    v->addLayout(h);
    return w;
}

// Writes one evaluation's figures into row r, which must already exist. The order of the calls is
// the column order of the headers passed to SchedaStagione: state, days or QW, then non-renewable,
// renewable and total primary energy, then efficiency.
void RigaStagioneGriglia(QTableWidget *g, int r, const QString &stato, const TRigaStagione &s, TStagione stagione)
{
    Cella(g, r, 0, stato);
    int c = 1;
    // Column 1 depends on the season: hot water has no day count and shows QW instead. For the
    // other two the optional day count is converted to an optional double, so that a missing count
    // stays missing rather than becoming 0.
    if (stagione == TStagione::ACS)
        Cella(g, r, c++, Numero(s.QW, 1), true);
    else
        Cella(g, r, c++, Numero(s.Giorni ? std::optional<double>(*s.Giorni) : std::nullopt,
                                 stagione == TStagione::Riscaldamento ? 0 : 1),
              true);
    Cella(g, r, c++, Numero(s.Qp, 1), true);
    Cella(g, r, c++, Numero(s.Qpren, 1), true);
    Cella(g, r, c++, Numero(s.Qptot, 1), true);
    Cella(g, r, c++, Numero(s.Etag, 1), true);
}

// Gives null when the engine, its list of certifications or the ID is missing, so callers need a
// single null test before using the result.
engine::IUNICertificazionePtr CertificazioneDi(const engine::IUNIEnginePtr &e, int id)
{
    return e && e->GetCertificazioni() ? e->GetCertificazioni()->FindByID(id) : nullptr;
}

// Paints a coloured cell: the blend as background, the highlight text on red and green.
void ColoraCella(QTableWidgetItem *item, TSegnale segnale, const QPalette &palette)
{
    item->setBackground(ColoreCella(segnale, palette.color(QPalette::Base)));
    if (segnale != TSegnale::Giallo) item->setForeground(palette.color(QPalette::HighlightedText));
}

// A floating window shown for the first time stands over the right side of
// the page, inside the screen, leaving the tree and the page's left visible;
// later the user's placement is kept.
void Affianca(QWidget *finestra, QWidget *pagina)
{
    // The mark is a dynamic property on the window itself, so each floating window is placed once
    // in its life, whichever button opens it first.
    if (finestra->property("affiancata").toBool()) return;
    finestra->setProperty("affiancata", true);
    // The page's top right corner in screen coordinates; the window is laid leftwards from it, its
    // right edge on the page's right edge.
    const QPoint angolo = pagina->mapToGlobal(QPoint(pagina->width(), 0));
    QRect r(QPoint(angolo.x() - finestra->width(), angolo.y()), finestra->size());
    if (const QScreen *schermo = pagina->screen()) {
        const QRect area = schermo->availableGeometry();
        // The right edge is limited before the left one, and the bottom before the top, so a
        // window larger than the screen keeps its top left corner visible. For example, with an
        // area from 0 to 1279, a window 600 wide starting at 800 ends at 1399; it is moved to end
        // at 1279 and so starts at 680.
        r.moveRight(std::min(r.right(), area.right()));
        r.moveLeft(std::max(r.left(), area.left()));
        r.moveBottom(std::min(r.bottom(), area.bottom()));
        r.moveTop(std::max(r.top(), area.top()));
    }
    finestra->move(r.topLeft());
}

// The three texts must come in the order green, yellow, red. The swatches use the same ColoreCella
// blend over the palette's base colour as the table cells, which keeps legend and cells alike.
void Legenda(QWidget *parent, QVBoxLayout *v, const char *titolo, const std::array<const char *, 3> &testi)
{
    auto *g = new QGroupBox(titolo, parent);
    auto *l = new QVBoxLayout(g);
    const QColor base = g->palette().color(QPalette::Base);
    const TSegnale segnali[3] = {TSegnale::Verde, TSegnale::Giallo, TSegnale::Rosso};
    for (int i = 0; i < 3; ++i) l->addWidget(framework::ui::RigaLegenda(g, ColoreCella(segnali[i], base), testi[size_t(i)]));
    v->addWidget(g);
}

} // namespace

TEdificioDiagnosiFrame::TEdificioDiagnosiFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("EdificioDiagnosiFrame");
    // Null when the owner does not belong to a TDocument. The methods that may be reached in that
    // state test documento_ before using it.
    documento_ = dynamic_cast<document::TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    auto *layout = new QVBoxLayout(Content());
    // This label and pnlRisultati take turns filling the page: ShowResults makes exactly one of
    // them visible.
    lblNonCalcolato = new QLabel("Calcolo non effettuato", Content());
    lblNonCalcolato->setObjectName("lblNonCalcolato");
    lblNonCalcolato->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblNonCalcolato, 1);

    pnlRisultati = new QGroupBox("Risultati di calcolo", Content());
    pnlRisultati->setObjectName("pnlRisultati");
    auto *h = new QHBoxLayout(pnlRisultati);
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(Titolo(pnlRisultati, "Dati energetici edificio"));
    GridCertificazioni = Griglia(pnlRisultati, "GridCertificazioni", {"Diagnosi"});
    GridCertificazioni->setMaximumWidth(220);
    GridCertificazioni->horizontalHeader()->setStretchLastSection(true);
    sinistra->addWidget(GridCertificazioni, 1);
    h->addLayout(sinistra);

    Pagine = new QTabWidget(pnlRisultati);
    Pagine->setObjectName("Pagine");
    Pagine->setTabPosition(QTabWidget::South);
    Pagine->addTab(SchedaStagione(Pagine, "Fabbisogno riscaldamento della diagnosi [kWh]", GridRiscaldamento,
                                  "GridRiscaldamento",
                                  {"", "Giorni di riscaldamento", "Qp,nren,H", "Qp,ren,H", "Qp,tot,H", "etag,H"},
                                  edScostamento, "edScostamento", btnDettaglioRiscaldamento,
                                  "btnDettaglioRiscaldamento"),
                   "Riscaldamento");
    Pagine->addTab(SchedaStagione(Pagine, "Fabbisogno acqua calda sanitaria della diagnosi [kWh]", GridACS, "GridACS",
                                  {"", "QW", "Qp,nren,W", "Qp,ren,W", "Qp,tot,W", "etag,W"}, edScostamentoACS,
                                  "edScostamentoACS", btnDettaglioACS, "btnDettaglioACS"),
                   "ACS");
    Pagine->addTab(SchedaStagione(Pagine, "Fabbisogno raffrescamento della diagnosi [kWh]", GridRaffrescamento,
                                  "GridRaffrescamento",
                                  {"", "Giorni di raffrescamento", "Qp,nren,C", "Qp,ren,C", "Qp,tot,C", "etag,C"},
                                  edScostamentoRaffrescamento, "edScostamentoRaffrescamento",
                                  btnDettaglioRaffrescamento, "btnDettaglioRaffrescamento"),
                   "Raffrescamento");

    auto *interventi = new QWidget(Pagine);
    auto *vi = new QVBoxLayout(interventi);
    vi->addWidget(Titolo(interventi, "Interventi migliorativi in condizioni di diagnosi"));
    auto *comandi = new QHBoxLayout;
    btnScegliScenario = Pulsante(interventi, "btnScegliScenario", "Importa interventi migliorativi", false);
    btnPianoEconomico = Pulsante(interventi, "btnPianoEconomico", "Visualizza piano economico", true);
    // Disabled and hidden at first. FillInterventi enables the button once there are measures, and
    // InterventoFocusChanged shows it only while a measure is the current row.
    btnPianoEconomico->setEnabled(false);
    btnPianoEconomico->setVisible(false);
    comandi->addWidget(btnScegliScenario);
    comandi->addWidget(btnPianoEconomico);
    comandi->addStretch(1);
    vi->addLayout(comandi);
    GridInterventi = Griglia(interventi, "GridInterventi",
                             {"Intervento migliorativo", "EPH", "", "EPW", "", "EPC", "", "EPgl", "", "CO2\nprodotta",
                              "", "CO2\nrisparmiata", "", "Tempo di ritorno"});
    vi->addWidget(GridInterventi, 1);
    Legenda(interventi, vi, "Legenda",
            {"Tempo di ritorno valido", "Tempo di ritorno nullo", "Tempo di ritorno oltre 10 anni"});
    Pagine->addTab(interventi, "Interventi migliorativi");

    auto *consumi = new QWidget(Pagine);
    auto *vc = new QVBoxLayout(consumi);
    vc->addWidget(Titolo(consumi, "Consumi per vettore energetico "));
    GridConsumi = Griglia(consumi, "GridConsumi",
                          {"Vettore energetico", "Consumo teorico", "", "Consumo effettivo", "", "Costo teorico [€]",
                           "Costo effettivo [€]", "% scostamento"});
    vc->addWidget(GridConsumi, 1);
    auto *hc = new QHBoxLayout;
    hc->addStretch(1);
    btnDettaglioConsumi = Pulsante(consumi, "btnDettaglioConsumi", "Dettaglio calcoli", true);
    btnDettaglioConsumi->setToolTip("Dati dettagliati");
    hc->addWidget(btnDettaglioConsumi);
    vc->addLayout(hc);
    Legenda(consumi, vc, "Legenda",
            {"Scostamento minore del 5%", "Scostamento fra il 5% e il 10%", "Scostamento superiore al 10%"});
    Pagine->addTab(consumi, "Consumi totali");
    h->addWidget(Pagine, 1);
    layout->addWidget(pnlRisultati, 1);
    pnlRisultati->setVisible(false);
    Pagine->setCurrentIndex(tRiscaldamento);

    // Both windows exist from the start and are only shown and hidden afterwards, so they keep the
    // position the user gave them.
    dettaglio_ = new TDettaglioCalcoliDiagnosiForm(this);
    piano_ = new TPianoEconomicoDiagnosiForm(this);
    // A detail window closed by the user must also release the button that opened it, otherwise
    // the next click would merely uncheck that button and hide a window already gone.
    connect(dettaglio_, &TDettaglioCalcoliDiagnosiForm::Chiusa, this, [this] { RilasciaDettaglio(); });
    connect(piano_, &TPianoEconomicoDiagnosiForm::Chiusa, this, [this] { btnPianoEconomico->setChecked(false); });

    // The signal also fires when only the column changes, hence the comparison of rows. While
    // aggiorna_ is false the list is being refilled and ShowResults does the refresh itself.
    connect(GridCertificazioni, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (aggiorna_ && row != previous) Esegui(this, [this] { RefreshCertificazione(); });
    });
    // During a refill the grid and interventi_ are briefly out of step, so the signal is ignored;
    // the filling methods end with an explicit call to InterventoFocusChanged.
    connect(GridInterventi, &QTableWidget::currentCellChanged, this, [this] {
        if (!riempiendo_) InterventoFocusChanged();
    });
    connect(btnDettaglioRiscaldamento, &QPushButton::clicked, this, [this] { btnDettaglioClick(tRiscaldamento); });
    connect(btnDettaglioACS, &QPushButton::clicked, this, [this] { btnDettaglioClick(tACS); });
    connect(btnDettaglioRaffrescamento, &QPushButton::clicked, this, [this] { btnDettaglioClick(tRaffrescamento); });
    connect(btnDettaglioConsumi, &QPushButton::clicked, this, [this] { btnDettaglioConsumiClick(); });
    connect(btnPianoEconomico, &QPushButton::clicked, this, [this] { btnPianoEconomicoClick(); });
    connect(btnScegliScenario, &QPushButton::clicked, this, [this] { btnScegliScenarioClick(); });
}

TEdificioDiagnosiFrame::~TEdificioDiagnosiFrame()
{
    // The windows are deleted while the frame is still a complete object. Left to the base class
    // as ordinary children, they would go after the frame's own members, although their Chiusa
    // signals are connected to lambdas using those members.
    if (dettaglio_) delete dettaglio_.data();
    if (piano_) delete piano_.data();
}

void TEdificioDiagnosiFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    // ShowResults runs inside Esegui, so a failure while reading results is shown to the user and
    // does not interrupt the binding.
    Esegui(this, [this] { ShowResults(); });
}

// Translates the list's current row into a certification ID through certificazioni_. It gives 0
// when no row is current, and the engine lookups are then made with that 0.
int TEdificioDiagnosiFrame::IDCertificazione() const
{
    const int r = GridCertificazioni->currentRow();
    return r >= 0 && r < int(certificazioni_.size()) ? certificazioni_[size_t(r)] : 0;
}

void TEdificioDiagnosiFrame::ShowResults()
{
    // Results need both the document's engine and the separate diagnosis engine; with either one
    // missing the page shows only the label.
    const bool calcolato = documento_ && documento_->HasEngine() && documento_->GetEngineDiagnosi();
    lblNonCalcolato->setVisible(!calcolato);
    pnlRisultati->setVisible(calcolato);
    if (!calcolato) return;
    // FillCertificazioni selects the first row, which would trigger a refresh through the signal.
    // With the flag down that is suppressed and the explicit call below does the refresh once,
    // also when the list is empty and no row gets selected.
    aggiorna_ = false;
    FillCertificazioni();
    aggiorna_ = true;
    RefreshCertificazione();
}

void TEdificioDiagnosiFrame::FillCertificazioni()
{
    GridCertificazioni->setRowCount(0);
    certificazioni_.clear();
    // The list comes from the diagnosis engine, not the standard one. A null engine or list ends
    // the loop before its first step and leaves the grid empty.
    engine::IUNIEnginePtr diagnosi = documento_->GetEngineDiagnosi();
    engine::IUNICertificazioniPtr certificazioni = diagnosi ? diagnosi->GetCertificazioni() : nullptr;
    for (int i = 0; certificazioni && i < certificazioni->GetCount(); ++i) {
        const int id = certificazioni->GetItem(i)->GetID();
        // The certification's ID is also the key of its row in Tree, from which the displayed name
        // is read. A missing name leaves an empty cell, but the row is still added so that grid
        // and certificazioni_ keep the same indices.
        const Variant nome = db::LookupValue(documento_->Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(id));
        certificazioni_.push_back(id);
        const int r = GridCertificazioni->rowCount();
        GridCertificazioni->setRowCount(r + 1);
        Cella(GridCertificazioni, r, 0, nome.IsNullOrEmpty() ? QString() : QString::fromStdString(nome.AsString()));
    }
    if (!certificazioni_.empty()) GridCertificazioni->setCurrentCell(0, 0);
}

void TEdificioDiagnosiFrame::RefreshCertificazione()
{
    if (!documento_) return;
    const int id = IDCertificazione();
    FillStagioni(id);
    FillConsumi(id);
    // Grid and vector are emptied together under the flag, so no selection signal can look at one
    // while the other still holds the previous certification's measures.
    riempiendo_ = true;
    GridInterventi->setRowCount(0);
    GridInterventi->resizeColumnsToContents();
    interventi_.clear();
    riempiendo_ = false;
    // A missing or null choice counts as 0, meaning that no scenario has been chosen; the measures
    // table then stays empty.
    const int scelto = db::VarToIntZero(db::LookupValue(documento_->Connection, "SELECT ScenarioScelto FROM DatiGenerali"));
    if (scelto > 0) {
        const std::string file = documento_->GetCalcFileName(document::rfScenariDiagnosi);
        if (QFileInfo::exists(QString::fromStdString(file))) {
            auto xml = std::make_unique<TXMLDocument>();
            xml->RootName = "calcoli";
            xml->LoadFromVariant(Variant(file));
            IXMLNodePtr certificazione = certificates::FindCertificazioneNode(xml->EnsureRoot(), std::to_string(id));
            IXMLNodePtr scenari = certificazione ? certificazione->FindChild("scenari") : nullptr;
            if (IXMLNodePtr scenario = certificates::FindScenarioNode(scenari, scelto)) {
                // The XML document is kept in the frame because the local pointer would destroy it
                // at the end of the block, while the measures remain on show. Moving the pointer
                // does not move the document, so the scenario node found above stays usable.
                scenari_ = std::move(xml);
                FillInterventi(scenario);
            }
        }
    }
    // Needed when no scenario was loaded: it hides the plan button and closes a plan window still
    // showing a measure of the previous certification. After FillInterventi it only repeats the
    // same state.
    InterventoFocusChanged();
}

void TEdificioDiagnosiFrame::FillStagioni(int ID)
{
    // The same ID is looked up in both engines, which is what makes the two rows comparable. If
    // one side lacks the certification, its row is filled from a default TRigaStagione.
    const engine::IUNICertificazionePtr standard = CertificazioneDi(documento_->GetEngine(), ID);
    const engine::IUNICertificazionePtr diagnosi = CertificazioneDi(documento_->GetEngineDiagnosi(), ID);
    const char separatore = framework::KelvoFormatSettings().DecimalSeparator;
    struct TScheda {
        QTableWidget *grid;
        QLineEdit *scostamento;
        TStagione stagione;
    };
    for (const TScheda &s : {TScheda{GridRiscaldamento, edScostamento, TStagione::Riscaldamento},
                             TScheda{GridACS, edScostamentoACS, TStagione::ACS},
                             TScheda{GridRaffrescamento, edScostamentoRaffrescamento, TStagione::Raffrescamento}}) {
        // Row 0 is the standard evaluation and row 1 the diagnosis, for each of the three seasons.
        s.grid->setRowCount(2);
        const TRigaStagione rs = standard ? RigaStagione(*standard, s.stagione, false) : TRigaStagione{};
        const TRigaStagione rd = diagnosi ? RigaStagione(*diagnosi, s.stagione, true) : TRigaStagione{};
        RigaStagioneGriglia(s.grid, 0, "Valutazione standard", rs, s.stagione);
        RigaStagioneGriglia(s.grid, 1, "Diagnosi", rd, s.stagione);
        s.grid->resizeColumnsToContents();
        // The deviation compares the non-renewable primary energy, Qp, of the two rows just
        // written, with the standard value as the first argument.
        s.scostamento->setText(QString::fromStdString(TestoScostamento(rs.Qp, rd.Qp, separatore)));
    }
}

void TEdificioDiagnosiFrame::FillConsumi(int ID)
{
    // Cleared before the engine is consulted, so that without a diagnosis both grid and vector are
    // empty; btnDettaglioConsumiClick uses the empty vector as its sign that there is nothing to
    // detail.
    GridConsumi->setRowCount(0);
    consumi_.clear();
    const engine::IUNICertificazionePtr diagnosi = CertificazioneDi(documento_->GetEngineDiagnosi(), ID);
    if (!diagnosi) return;
    db::SqliteDatabase &db = documento_->Connection.Database();
    // Fuel data comes from the document's database through a callback, so the code computing the
    // rows needs no connection of its own.
    consumi_ = RigheConsumi(*diagnosi, [&db](int32_t IDCombustibile) { return DatiCombustibile(db, IDCombustibile); });
    GridConsumi->setRowCount(int(consumi_.size()));
    for (int r = 0; r < int(consumi_.size()); ++r) {
        const TRigaConsumo &c = consumi_[size_t(r)];
        Cella(GridConsumi, r, kcVettore, QString::fromStdString(c.Combustibile));
        Cella(GridConsumi, r, kcTeorico, Numero(c.ConsumoTeorico, 2, false), true);
        Cella(GridConsumi, r, kcUnitaTeorico, QString::fromStdString(c.UnitaConsumoTeorico));
        Cella(GridConsumi, r, kcEffettivo, Numero(c.ConsumoEffettivo, 2, false), true);
        Cella(GridConsumi, r, kcUnitaEffettivo, QString::fromStdString(c.UnitaConsumoEffettivo));
        Cella(GridConsumi, r, kcCostoTeorico, Numero(c.CostoTeorico, 2, false), true);
        Cella(GridConsumi, r, kcCostoEffettivo, Numero(c.CostoEffettivo, 2, false), true);
        // The number shown and the colour come from the same Scostamento, so a cell's text and its
        // signal cannot disagree.
        ColoraCella(Cella(GridConsumi, r, kcScostamento, Numero(c.Scostamento, 2, false), true),
                    SegnaleScostamento(c.Scostamento), GridConsumi->palette());
    }
    GridConsumi->resizeColumnsToContents();
    // Selecting the first row gives the detail button a fuel to work on before the user has
    // clicked in the table.
    if (!consumi_.empty()) GridConsumi->setCurrentCell(0, kcVettore);
}

void TEdificioDiagnosiFrame::FillInterventi(const IXMLNodePtr &Scenario)
{
    // Held until the last row has been selected, so that setCurrentCell does not reach
    // InterventoFocusChanged halfway through.
    riempiendo_ = true;
    GridInterventi->setRowCount(0);
    // The reader receives a function that resolves a measure's ID to its name in Tree; an unknown
    // ID gives an empty name.
    interventi_ = LeggiInterventi(Scenario, [this](int ID) {
        const Variant nome = db::LookupValue(documento_->Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(ID));
        return nome.IsNullOrEmpty() ? std::string() : nome.AsString();
    });
    // Indices are labelled per cubic metre unless the diagnosis engine says that the
    // certification's class is rated by surface. Only the labels change here, the values are
    // written as they were read.
    QString ep = "kWh/m³", co2 = "kg/m³";
    if (engine::IUNIEnginePtr diagnosi = documento_->GetEngineDiagnosi())
        if (engine::IUNICertificazionePtr c = CertificazioneDi(diagnosi, IDCertificazione()))
            if (diagnosi->IsIndiceSuSuperficie(c->GetClasse())) {
                ep = "kWh/m²";
                co2 = "kg/m²";
            }
    GridInterventi->setRowCount(int(interventi_.size()));
    for (int r = 0; r < int(interventi_.size()); ++r) {
        const TIntervento &i = interventi_[size_t(r)];
        Cella(GridInterventi, r, icNome, QString::fromStdString(i.Nome));
        // Each pair is a value column and its figure; the unit goes into the next column. For
        // icEPgl, for example, the value lands in column 7 and kWh/m³ or kWh/m² in column 8, while
        // icCO2, column 9, is the first to take the kg unit.
        const std::pair<int, double> valori[] = {{icEPH, i.EPh},   {icEPW, i.EPw}, {icEPC, i.EPc},
                                                 {icEPgl, i.EPgl()}, {icCO2, i.CO2}, {icCO2Risp, i.CO2Risparmiata}};
        for (const auto &[colonna, valore] : valori) {
            Cella(GridInterventi, r, colonna, Numero(valore, 2), true);
            Cella(GridInterventi, r, colonna + 1, colonna >= icCO2 ? co2 : ep);
        }
        ColoraCella(Cella(GridInterventi, r, icTempo, NumeroOTrattini(i.TempoRitorno, 0), true),
                    SegnaleTempoRitorno(i.TempoRitorno), GridInterventi->palette());
    }
    GridInterventi->resizeColumnsToContents();
    if (!interventi_.empty()) {
        // Nothing disables the button again; from here on its visibility alone decides whether it
        // can be used.
        btnPianoEconomico->setEnabled(true);
        GridInterventi->setCurrentCell(int(interventi_.size()) - 1, icNome);
    }
    riempiendo_ = false;
    // The selection made above was silenced, so the button and an open plan window are brought up
    // to date here, once, with complete data.
    InterventoFocusChanged();
}

// Riga must be a valid index of interventi_; both callers check the range first.
void TEdificioDiagnosiFrame::CaricaPiano(int Riga)
{
    const TIntervento &i = interventi_[size_t(Riga)];
    // The window names whose plan it shows: a measure, or the whole scenario.
    piano_->setWindowTitle(QString::fromUtf8("Piano economico - %1").arg(QString::fromStdString(i.Nome)));
    piano_->LoadPiano(i.Piano);
    piano_->SetAnnoRitorno(i.TempoRitorno);
}

void TEdificioDiagnosiFrame::InterventoFocusChanged()
{
    // The current row may be -1 or, after a refill, have no measure behind it, so it is checked
    // against interventi_ before use.
    const int r = GridInterventi->currentRow();
    const bool riga = r >= 0 && r < int(interventi_.size());
    btnPianoEconomico->setVisible(riga);
    // With the plan window closed there is nothing more to update. If it is open it follows the
    // selection, or is hidden when no measure is left.
    if (!piano_ || !piano_->isVisible()) return;
    if (riga) {
        CaricaPiano(r);
    } else {
        btnPianoEconomico->setChecked(false);
        piano_->hide();
    }
}

void TEdificioDiagnosiFrame::btnPianoEconomicoClick()
{
    const int r = GridInterventi->currentRow();
    const bool riga = r >= 0 && r < int(interventi_.size());
    // Qt has already checked the button by now; without a measure to show, the check is taken back
    // so that the button does not claim an open window.
    if (btnPianoEconomico->isChecked() && !riga) {
        btnPianoEconomico->setChecked(false);
        return;
    }
    if (btnPianoEconomico->isChecked()) {
        Affianca(piano_, this);
        piano_->show();
        CaricaPiano(r);
    } else {
        piano_->hide();
    }
}

// setChecked emits toggled but not clicked, and the handlers are connected to clicked, so
// releasing the buttons does not run them again.
void TEdificioDiagnosiFrame::RilasciaDettaglio()
{
    for (QPushButton *b : {btnDettaglioRiscaldamento, btnDettaglioACS, btnDettaglioRaffrescamento, btnDettaglioConsumi})
        b->setChecked(false);
}

void TEdificioDiagnosiFrame::btnDettaglioClick(int Tab)
{
    QPushButton *b = Tab == tRiscaldamento ? btnDettaglioRiscaldamento
                     : Tab == tACS         ? btnDettaglioACS
                                           : btnDettaglioRaffrescamento;
    // The click released the button, so the shared window is hidden and nothing is recalculated.
    if (!b->isChecked()) {
        dettaglio_->hide();
        return;
    }
    if (!documento_) return;
    // One window shows one breakdown: the other buttons come up.
    for (QPushButton *o : {btnDettaglioRiscaldamento, btnDettaglioACS, btnDettaglioRaffrescamento, btnDettaglioConsumi})
        if (o != b) o->setChecked(false);
    // The lambda captures by reference, which works because Esegui calls it before returning.
    // Affianca comes before show so that the window first appears in its final place.
    Esegui(this, [&] {
        Affianca(dettaglio_, this);
        dettaglio_->show();
        if (Tab == tRiscaldamento)
            dettaglio_->ShowRiscaldamento(*documento_, IDCertificazione());
        else if (Tab == tACS)
            dettaglio_->ShowAcquaCalda(*documento_, IDCertificazione());
        else
            dettaglio_->ShowRaffrescamento(*documento_, IDCertificazione());
    });
}

void TEdificioDiagnosiFrame::btnDettaglioConsumiClick()
{
    // Without consumption rows the button is released at once; this also protects the clamp below,
    // whose upper bound would otherwise be -1, under its lower bound.
    if (consumi_.empty() || !documento_) {
        btnDettaglioConsumi->setChecked(false);
        return;
    }
    if (!btnDettaglioConsumi->isChecked()) {
        dettaglio_->hide();
        return;
    }
    for (QPushButton *o : {btnDettaglioRiscaldamento, btnDettaglioACS, btnDettaglioRaffrescamento}) o->setChecked(false);
    // With no current row the index -1 becomes 0, so the first fuel is detailed; with three rows
    // the result stays within 0 and 2.
    const int r = std::clamp(GridConsumi->currentRow(), 0, int(consumi_.size()) - 1);
    const TRigaConsumo &riga = consumi_[size_t(r)];
    Esegui(this, [&] {
        Affianca(dettaglio_, this);
        dettaglio_->show();
        // An ID of 0 marks the row that is not a stored fuel, and it goes to the electricity
        // breakdown with the price held in the row. For the others the fuel's state is read from
        // the database at the moment of the click.
        if (riga.IDCombustibile != 0) {
            const TDettaglioCombustibile d =
                DettaglioCombustibile(riga, StatoCombustibile(documento_->Connection.Database(), riga.IDCombustibile));
            dettaglio_->ShowCombustibile(*documento_, IDCertificazione(), d.Unita, d.Nome, d.Prezzo, d.ID);
        } else {
            dettaglio_->ShowElettrico(*documento_, IDCertificazione(), riga.Prezzo);
        }
    });
}

void TEdificioDiagnosiFrame::btnScegliScenarioClick()
{
    if (!documento_) return;
    // The diagnosis scenarios are computed only when the standard ones already are; otherwise the
    // user is warned and nothing is changed.
    if (!ScenariStandardCalcolati(*documento_)) {
        framework::ui::MessageDlg(kScenariNonCalcolati, framework::ui::TMsgDlgType::Warning, QMessageBox::Ok);
        return;
    }
    // A failure of the calculation reaches the program's error box; the chooser does not show.
    try {
        framework::TWaitDialog attesa;
        attesa.Caption = "Attendere...";
        attesa.Messages = {"Calcolo in corso..."};
        TXMLDocument risultati;
        // Set as the worker's last step, it separates a finished calculation from one that left
        // early, so that an incomplete result is never saved.
        bool calcolato = false;
        document::TDocument &documento = *documento_;
        // The calculation builds its engine copy in the wait window's worker itself.
        attesa.OnExecute = [&](framework::IWaitCallback &) {
            // The condition is tested again in the worker, right before the calculation; if it no
            // longer holds, calcolato stays false.
            if (!ScenariStandardCalcolati(documento)) return;
            CalcolaScenariDiagnosi(documento, risultati);
            calcolato = true;
        };
        attesa.Execute();
        // Saving happens after the wait window has finished, outside the worker's function, and
        // before the chooser opens.
        if (calcolato) SalvaScenariDiagnosi(documento, risultati);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    Esegui(this, [this] {
        auto xml = std::make_unique<TXMLDocument>();
        IXMLNodePtr scenario;
        const int id = IDCertificazione();
        // A caller may set ScegliScenario to supply the choice without the dialog. Both ways fill
        // the same XML document and return a node of it, or null.
        if (ScegliScenario) {
            scenario = ScegliScenario(*documento_, id, *xml);
        } else {
            certificates::ui::TSelezioneScenarioForm scelta(this);
            scelta.Execute(*documento_, std::to_string(id), *xml, true, scenario);
        }
        // No choice leaves the measures already on the page as they were.
        if (!scenario) return;
        // The document passes to the frame before the table is filled, so that it outlives this
        // lambda together with the rows taken from it.
        scenari_ = std::move(xml);
        FillInterventi(scenario);
    });
}

} // namespace kelvo::audit::ui
