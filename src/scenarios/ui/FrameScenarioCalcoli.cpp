/*
 * Shows the calculated results of the scenarios beside the document's current state, with a
 * floating window for the year-by-year economic plan of one row. Activating the page fills the
 * certification grid, then loads the result file; the selected certification and scenario decide
 * the rows of the lower grid, whose focused row feeds the plan window. Change signals drive the
 * refills, and riempiendo_ mutes them while code itself fills the widgets. A grid row number
 * doubles as the index into situazione_ or righe_, so grid and vector must be refilled together.
 */
#include "scenarios/ui/FrameScenarioCalcoli.h"

#include "document/dmDocument.h"
#include "engine/core/Errors.h"
#include "framework/ui/CampioneColore.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmRibbon.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::scenarios::ui {

namespace {

QTableWidget *Griglia(QWidget *parent, const char *name, const QStringList &captions, bool header)
{
    auto *g = new QTableWidget(0, captions.size(), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(captions);
    g->horizontalHeader()->setVisible(header);
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

// Tests whether a value is present, not whether it is zero: 0.0 is formatted as a number, while an
// empty optional gives "---".
QString Num(const std::optional<double> &v, int decimals)
{
    return v ? framework::ui::FormatFixed(*v, decimals, true) : QStringLiteral("---");
}
QString Testo(const std::string &s) { return s.empty() ? QStringLiteral("---") : QString::fromStdString(s); }

// setItem() hands the item to the table, which deletes the one that was in the cell. Colours set
// on the old item go with it, so colouring has to follow the filling.
void Cella(QTableWidget *g, int row, int col, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    g->setItem(row, col, item);
}

QColor Colore(const TRGB &c) { return QColor(c.R, c.G, c.B); }
TRGB RGB(const QColor &c) { return {c.red(), c.green(), c.blue()}; }

// Blends the colour with the palette's base just as FillScenarioGrid() does for the payback cells,
// so that a swatch looks like the cells it explains. The two places have to change together.
void Campione(QWidget *parent, QVBoxLayout *layout, const TRGB &colore, const char *testo)
{
    const QColor sfondo = parent->palette().color(QPalette::Base);
    layout->addWidget(framework::ui::RigaLegenda(parent, Colore(BlendColor(colore, RGB(sfondo))), testo));
}

// Column positions shared by both result grids, so the order has to match their caption lists. The
// grid of the current state has seven columns and ends at cCO2UM; cTempoRitorno exists only in the
// scenario grid.
enum ColonneRisultati { cID, cNome, cEP, cEPUM, cClasse, cCO2, cCO2UM, cTempoRitorno };

} // namespace

// --- the plan window -------------------------------------------------------------------------

TPianoEconomicoForm::TPianoEconomicoForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("PianoEconomicoForm");
    setWindowTitle("Piano economico");
    auto *layout = new QVBoxLayout(this);
    Grid = Griglia(this, "Grid",
                   {"Anno", "Risparmio combustibile\n[€]", "Detrazione\n[€]", "Flusso di cassa\n[€]",
                    "Flusso di cassa cumulativo\n[€]", "Flusso di cassa attualizzato\n[€]", "VAN\n[€]", "TIR\n[%]"},
                   true);
    // Fixed rows for years 0 to 30, with the row number equal to the year. LoadFromXML() and
    // Colora() both rely on that, and the year column is written only here.
    Grid->setRowCount(31);
    for (int q = 0; q <= 30; ++q) Cella(Grid, q, 0, QString::number(q));
    layout->addWidget(Grid);
    resize(900, 600);
}

void TPianoEconomicoForm::LoadFromXML(const IXMLNodePtr &Piano)
{
    Grid->setUpdatesEnabled(false);
    for (const TAnnoPiano &a : LeggiPiano(Piano)) {
        // The year is the row to write to, so it has to lie between 0 and 30. Year 0 leaves saving
        // and deduction blank, which reads differently from the "---" of a later year without a
        // value.
        Cella(Grid, a.Anno, 1, a.Anno > 0 ? Num(a.Risparmio, 2) : QString());
        Cella(Grid, a.Anno, 2, a.Anno > 0 ? Num(a.Detrazione, 2) : QString());
        Cella(Grid, a.Anno, 3, framework::ui::FormatFixed(a.Flusso, 2, true));
        Cella(Grid, a.Anno, 4, framework::ui::FormatFixed(a.FlussoCumulativo, 2, true));
        Cella(Grid, a.Anno, 5, framework::ui::FormatFixed(a.FlussoAttualizzato, 2, true));
        Cella(Grid, a.Anno, 6, framework::ui::FormatFixed(a.VAN, 2, true));
        Cella(Grid, a.Anno, 7, Num(a.TIR, 2));
    }
    // The cells filled above are new items without a background, so the highlight is painted again
    // even when the year has not changed.
    Colora();
    Grid->resizeColumnsToContents();
    Grid->setUpdatesEnabled(true);
    // Every column, TIR the last, shows whole.
    framework::ui::WidenToShowColumns(*this, *Grid);
}

// -1 stands for no year and matches no row. An unchanged year can return at once because
// LoadFromXML() recolours on its own. Going from 7 to 4 repaints the grid, which clears row 7 and
// marks row 4.
void TPianoEconomicoForm::SetAnnoEvidenziato(const std::optional<int> &Anno)
{
    const int v = Anno ? *Anno : -1;
    if (v == annoEvidenziato_) return;
    annoEvidenziato_ = v;
    Colora();
}

void TPianoEconomicoForm::Colora()
{
    for (int r = 0; r < Grid->rowCount(); ++r)
        for (int c = 0; c < Grid->columnCount(); ++c)
            if (QTableWidgetItem *item = Grid->item(r, c))
                item->setBackground(r == annoEvidenziato_ ? QBrush(Colore(kAnnoEvidenziato)) : QBrush());
}

// Runs when the window is closed, not when the page calls hide(). The signal lets the page release
// its toggle button. Closing only hides the window, so it can be shown again later.
void TPianoEconomicoForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit Chiusa();
}

// --- the page --------------------------------------------------------------------------------

TScenarioCalcoli::TScenarioCalcoli(QWidget *owner) : TFramedPage(owner)
{
    setObjectName("ScenarioCalcoli");
    documento_ = dynamic_cast<document::TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    risultati_ = std::make_unique<TXMLDocument>();
    risultati_->RootName = "calcoli";
    auto *layout = new QVBoxLayout(Content());
    GridSituazione = Griglia(Content(), "GridSituazione",
                             {"ID", "Certificazione", "EP", "", "Classe", "CO2 prodotta", ""}, true);
    GridSituazione->setColumnHidden(cID, true);
    layout->addWidget(GridSituazione);
    auto *risultato = new QHBoxLayout;
    risultato->addWidget(new QLabel("Risultato:", Content()));
    edCalcolo = new QLineEdit(Content());
    edCalcolo->setObjectName("edCalcolo");
    framework::ui::SetReadOnlyByRule(edCalcolo);
    risultato->addWidget(edCalcolo);
    layout->addLayout(risultato);

    pnlCalcoli = new QWidget(Content());
    pnlCalcoli->setObjectName("pnlCalcoli");
    auto *p = new QVBoxLayout(pnlCalcoli);
    auto *scelta = new QHBoxLayout;
    scelta->addWidget(new QLabel("Scenario:", pnlCalcoli));
    cbScenari = new QComboBox(pnlCalcoli);
    cbScenari->setObjectName("cbScenari");
    scelta->addWidget(cbScenari, 1);
    btnPianoEconomico = new QPushButton("Visualizza piano economico", pnlCalcoli);
    btnPianoEconomico->setObjectName("btnPianoEconomico");
    btnPianoEconomico->setToolTip("Dati dettagliati");
    btnPianoEconomico->setCheckable(true);
    scelta->addWidget(btnPianoEconomico);
    p->addLayout(scelta);
    Grid = Griglia(pnlCalcoli, "Grid",
                   {"ID", "Interventi migliorativi", "EP", "", "Classe raggiunta", "CO2 prodotta", "",
                    "Tempo di ritorno"},
                   true);
    Grid->setColumnHidden(cID, true);
    p->addWidget(Grid);
    gbLegenda = new QGroupBox("Legenda", pnlCalcoli);
    gbLegenda->setObjectName("gbLegenda");
    auto *legenda = new QVBoxLayout(gbLegenda);
    Campione(gbLegenda, legenda, ColoreTempoRitorno(5), "Tempo di ritorno valido");
    Campione(gbLegenda, legenda, ColoreTempoRitorno(0), "Tempo di ritorno nullo");
    Campione(gbLegenda, legenda, ColoreTempoRitorno(std::nullopt), "Tempo di ritorno oltre 10 anni");
    p->addWidget(gbLegenda);
    layout->addWidget(pnlCalcoli, 1);

    piano_ = new TPianoEconomicoForm(this);
    connect(piano_, &TPianoEconomicoForm::Chiusa, this, [this] { btnPianoEconomico->setChecked(false); });
    connect(GridSituazione, &QTableWidget::currentCellChanged, this, [this] {
        if (!riempiendo_) FillScenarioGrid();
    });
    connect(cbScenari, &QComboBox::currentIndexChanged, this, [this] {
        if (!riempiendo_) FillScenarioGrid();
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!riempiendo_) GridFocusChanged();
    });
    // clicked() is sent for the user's clicks and not for setChecked(), so the code can release
    // the button without running this handler again.
    connect(btnPianoEconomico, &QPushButton::clicked, this, &TScenarioCalcoli::btnPianoEconomicoClick);
}

TScenarioCalcoli::~TScenarioCalcoli()
{
    // Deleted while the page's own members still exist, rather than later by QWidget's destructor.
    // Deleting a child detaches it from its parent, so it is not deleted twice, and the QPointer
    // is null if the window has already gone.
    if (piano_) delete piano_.data();
}

// The order matters: LoadResults() selects a certification among the rows and FillScenarioGrid()
// reads situazione_, so the current state has to be filled first.
bool TScenarioCalcoli::ActivatePage(bool newlyCreated)
{
    TFramedPage::ActivatePage(newlyCreated);
    FillSituazione();
    LoadResults();
    return true;
}

void TScenarioCalcoli::FillSituazione()
{
    riempiendo_ = true;
    GridSituazione->setRowCount(0);
    situazione_ = documento_ ? SituazioneAttuale(*documento_) : std::vector<TRigaRisultati> {};
    GridSituazione->setRowCount(int(situazione_.size()));
    for (int r = 0; r < int(situazione_.size()); ++r) {
        const TRigaRisultati &s = situazione_[size_t(r)];
        Cella(GridSituazione, r, cID, QString::number(s.ID));
        Cella(GridSituazione, r, cNome, QString::fromStdString(s.Nome));
        Cella(GridSituazione, r, cEP, Num(s.EP, 3));
        Cella(GridSituazione, r, cEPUM, QString::fromStdString(s.EPUM));
        Cella(GridSituazione, r, cClasse, Testo(s.Classe));
        Cella(GridSituazione, r, cCO2, Num(s.CO2, 4));
        Cella(GridSituazione, r, cCO2UM, QString::fromStdString(s.CO2UM));
    }
    GridSituazione->resizeColumnsToContents();
    riempiendo_ = false;
}

void TScenarioCalcoli::LoadResults()
{
    bool caricato = false;
    if (documento_) {
        const std::string file = documento_->GetCalcFileName(document::rfScenari);
        if (QFileInfo::exists(QString::fromStdString(file))) {
            // Parsed into a separate document and moved into place only on success, so a file that
            // fails halfway leaves nothing half-read in risultati_.
            auto xml = std::make_unique<TXMLDocument>();
            xml->RootName = "calcoli";
            try {
                xml->LoadFromVariant(Variant(file));
                risultati_ = std::move(xml);
                caricato = true;
            } catch (const std::exception &) {
                // An unreadable file reads as no results: the page says so.
            }
        }
    }
    // Without a file, or after a failed read, an empty document replaces the earlier results, so
    // that they are not taken for current ones.
    if (!caricato) {
        risultati_ = std::make_unique<TXMLDocument>();
        risultati_->RootName = "calcoli";
    }
    if (GridSituazione->rowCount() > 0 && GridSituazione->currentRow() < 0) {
        riempiendo_ = true;
        GridSituazione->setCurrentCell(0, cNome);
        riempiendo_ = false;
    }
    ShowResults(caricato);
}

void TScenarioCalcoli::ShowResults(bool Shown)
{
    pnlCalcoli->setVisible(Shown);
    // A result the engine marked not valid is no success: the line says so,
    // its tip what is missing.
    const std::string avviso =
        Shown && documento_ ? engine::InvalidResultNotice(documento_->MissingForValidResult()) : std::string();
    edCalcolo->setText(!Shown           ? "Calcolo non ancora effettuato"
                       : avviso.empty() ? "Calcolo effettuato con successo"
                                        : "Calcolo effettuato: il risultato non è valido");
    edCalcolo->setToolTip(QString::fromStdString(avviso));
    if (!Shown) return;
    // The first addItem() makes item 0 current and would otherwise trigger a refill from a
    // half-built list.
    riempiendo_ = true;
    const QVariant scelto = cbScenari->currentData();
    cbScenari->clear();
    if (documento_) {
        auto q = db::NewSQLQuery(documento_->Connection, "SELECT ID, Nome FROM Tree WHERE Tipo = ? ORDER BY Posizione",
                                 Variant(183));
        for (q->Open(); !q->Eof(); q->Next())
            cbScenari->addItem(QString::fromStdString(q->FieldByName("Nome").AsString()),
                               QVariant(q->FieldByName("ID").AsInteger()));
    }
    // The choice is restored by node ID, not by position, so it survives a reorder. If ID 42 has
    // moved from index 1 to 3, index 3 is selected. If it is gone, findData() gives -1 and the
    // first scenario is taken; an empty list ends at -1.
    const int i = scelto.isValid() ? cbScenari->findData(scelto) : -1;
    cbScenari->setCurrentIndex(i >= 0 ? i : (cbScenari->count() > 0 ? 0 : -1));
    riempiendo_ = false;
    FillScenarioGrid();
}

void TScenarioCalcoli::FillScenarioGrid()
{
    riempiendo_ = true;
    const int focused = Grid->currentRow();
    Grid->setRowCount(0);
    righe_.clear();
    const int cert = GridSituazione->currentRow();
    // Without a document, a scenario or a certification the vector stays empty, and
    // GridFocusChanged() then hides the plan button and window.
    if (documento_ && cbScenari->currentIndex() >= 0 && cert >= 0 && cert < int(situazione_.size())) {
        IXMLNodePtr root = risultati_->EnsureRoot();
        righe_ = RigheScenario(*documento_, root, situazione_[size_t(cert)], cbScenari->currentData().toInt());
    }
    Grid->setRowCount(int(righe_.size()));
    const QColor base = Grid->palette().color(QPalette::Base);
    const QColor testoEvidenziato = Grid->palette().color(QPalette::HighlightedText);
    for (int r = 0; r < int(righe_.size()); ++r) {
        const TRigaRisultati &s = righe_[size_t(r)];
        Cella(Grid, r, cID, s.ID ? QString::number(s.ID) : QString());
        Cella(Grid, r, cNome, QString::fromStdString(s.Nome));
        Cella(Grid, r, cEP, Num(s.EP, 3));
        Cella(Grid, r, cEPUM, QString::fromStdString(s.EPUM));
        Cella(Grid, r, cClasse, Testo(s.Classe));
        Cella(Grid, r, cCO2, Num(s.CO2, 4));
        Cella(Grid, r, cCO2UM, QString::fromStdString(s.CO2UM));
        Cella(Grid, r, cTempoRitorno, s.TempoRitorno ? QString::number(*s.TempoRitorno) : QStringLiteral("---"));
        QTableWidgetItem *tr = Grid->item(r, cTempoRitorno);
        tr->setBackground(Colore(BlendColor(ColoreTempoRitorno(s.TempoRitorno), RGB(base))));
        // A payback of zero keeps the normal text colour; other values and missing ones get the
        // highlighted-text colour over their coloured background.
        if (!(s.TempoRitorno && *s.TempoRitorno == 0)) tr->setForeground(testoEvidenziato);
    }
    Grid->resizeColumnsToContents();
    // The focused row number is kept across a refill where it still exists. Focus on row 4 with
    // three new rows falls back to row 2, the last one; with no earlier focus (-1) the last row is
    // taken too.
    if (!righe_.empty()) Grid->setCurrentCell(focused >= 0 && focused < int(righe_.size()) ? focused : int(righe_.size()) - 1, cNome);
    riempiendo_ = false;
    // Called directly because the signal was muted, so that an open plan window follows the new
    // rows.
    GridFocusChanged();
}

void TScenarioCalcoli::GridFocusChanged()
{
    const int r = Grid->currentRow();
    const bool riga = r >= 0 && r < int(righe_.size());
    btnPianoEconomico->setVisible(riga);
    if (!piano_ || !piano_->isVisible()) return;
    if (riga) {
        MostraPiano(r);
    } else {
        btnPianoEconomico->setChecked(false);
        piano_->hide();
    }
}

// The window names whose plan it shows: a measure, or the combined row.
void TScenarioCalcoli::MostraPiano(int Riga)
{
    // Both callers have already checked the row against righe_ and piano_ for null, and a new
    // caller must do the same.
    const TRigaRisultati &r = righe_[size_t(Riga)];
    piano_->setWindowTitle(QString::fromUtf8("Piano economico - %1").arg(QString::fromStdString(r.Nome)));
    piano_->LoadFromXML(r.PianoEconomico);
    piano_->SetAnnoEvidenziato(r.TempoRitorno);
}

void TScenarioCalcoli::btnPianoEconomicoClick()
{
    const int r = Grid->currentRow();
    const bool riga = r >= 0 && r < int(righe_.size());
    // A checkable button has already switched when clicked() arrives, so isChecked() is the new
    // state. Pressed without a valid row, it is released again and no window opens.
    if (btnPianoEconomico->isChecked() && !riga) {
        btnPianoEconomico->setChecked(false);
        return;
    }
    if (!piano_) return;
    if (btnPianoEconomico->isChecked()) {
        piano_->show();
        MostraPiano(r);
    } else {
        piano_->hide();
    }
}

} // namespace kelvo::scenarios::ui
