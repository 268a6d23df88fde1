/*
 * Shows the calculated loads as a tree of building, dwellings and rooms, with grids, technical
 * data and a chart for the selected node. The table's current row and the tree's current node
 * follow each other: a click moves the row, a moved row selects the node, and sincronizzando_
 * keeps one from setting off the other again. tvEdificioChange then fills the page for the node's
 * depth. The chart buttons of dwellings and rooms draw with meseCorrente_, the month last chosen
 * or focused. The table is only referenced, so it must outlive the window.
 */
#include "apps/estalon/ui/Risultati.h"

#include "apps/estalon/DatiUta.h"
#include "apps/estalon/EsportaExcel.h"
#include "apps/estalon/FileRep.h"
#include "apps/estalon/Messaggi.h"
#include "apps/estalon/RisultatiViste.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"
#include "apps/estalon/ui/EstalonUiLocali.h"
#include "apps/estalon/ui/GraficoCarichi.h"
#include "apps/estalon/ui/StampeEstivo.h"
#include "apps/estalon/ui/TrovaElemento.h"
#include "framework/MemData.h"
#include "framework/PathUtils.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvo::estalon::ui {

namespace {

// Positions in the icon array of CostruisciAlbero; both orders have to stay the same.
enum TImmagine { imEdificio = 0, imAlloggio = 1, imAmbiente = 2 };
// ID of the building's row: a row with this number in IDPARENT is a dwelling.
constexpr int kIdEdificio = 1;


// Sorting stays off because the handlers use a row number as the index of a dwelling, a room or a
// load.
QTableWidget *NuovaGriglia(const QStringList &colonne)
{
    auto *g = new QTableWidget(0, int(colonne.size()));
    g->setHorizontalHeaderLabels(colonne);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSortingEnabled(false);
    // Each column as wide as its heading and cells, so no heading is cut with
    // any font; what room is left goes to the last one.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A vertical grid: its category across both columns, then caption and value.
QTableWidget *NuovaVerticale(const QString &categoria)
{
    auto *g = NuovaGriglia({"", ""});
    g->horizontalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    g->setWordWrap(true);
    g->setRowCount(1);
    auto *titolo = new QTableWidgetItem(categoria);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    titolo->setBackground(g->palette().button());
    g->setItem(0, 0, titolo);
    g->setSpan(0, 0, 1, 2);
    return g;
}

// Row 0 keeps the category title, so entry i lands in row i + 1: the seven entries of the location
// make eight rows. Each row is shown again because MostraEdificio hides one after filling. setItem
// deletes the item it replaces.
void RiempiVerticale(QTableWidget *g, const TVerticale &righe)
{
    g->setRowCount(int(righe.size()) + 1);
    for (size_t i = 0; i < righe.size(); ++i) {
        const int r = int(i) + 1;
        g->setItem(r, 0, new QTableWidgetItem(Q(righe[i].first)));
        g->setItem(r, 1, new QTableWidgetItem(Q(righe[i].second)));
        g->setRowHidden(r, false);
    }
    g->resizeRowsToContents();
}

void Cella(QTableWidget *g, int riga, int colonna, const std::string &testo)
{
    g->setItem(riga, colonna, new QTableWidgetItem(Q(testo)));
}

// The pages stand in the order building, dwelling, room, and MostraPagine picks one by that index.
// The tab bar is hidden so that the user cannot switch one set apart from the others.
QTabWidget *NuovePagine(QWidget *a, const QString &ta, QWidget *b, const QString &tb, QWidget *c, const QString &tc)
{
    auto *p = new QTabWidget;
    p->addTab(a, ta);
    p->addTab(b, tb);
    p->addTab(c, tc);
    p->tabBar()->hide();
    return p;
}

// The node with all its descendants.
void Espandi(QTreeWidgetItem *nodo, bool aperto)
{
    // An empty tree has no top item, so callers may pass null.
    if (!nodo) return;
    for (int i = 0; i < nodo->childCount(); ++i) Espandi(nodo->child(i), aperto);
    nodo->setExpanded(aperto);
}

// Position among the siblings, which the view functions take as the index of the dwelling or room.
// A top-level node gives 0.
int Indice(QTreeWidgetItem *nodo)
{
    return nodo->parent() ? nodo->parent()->indexOfChild(nodo) : 0;
}

} // namespace

// Builds the widgets, then the tree, and only then connects tree and table, so that neither reacts
// while the other is half built. The first selection comes last because it fills grids that must
// already exist.
TfrmRisultati::TfrmRisultati(framework::TMemData &tavola, QWidget *parent)
    : QMainWindow(parent), tavola_(tavola), sorgente_(std::make_unique<db::TDataSource>())
{
    setWindowTitle("Risultati");
    setAttribute(Qt::WA_DeleteOnClose);

    auto *barra = addToolBar("Comandi");
    barra->setMovable(false);
    // Together with the hidden toggle action this keeps the user from closing the toolbar through
    // Qt's own context menu and losing its commands.
    barra->setContextMenuPolicy(Qt::PreventContextMenu);
    barra->toggleViewAction()->setVisible(false);
    auto azione = [&](QStyle::StandardPixmap icona, const char *suggerimento, void (TfrmRisultati::*f)()) {
        QAction *a = barra->addAction(style()->standardIcon(icona), suggerimento);
        a->setToolTip(suggerimento);
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
        return a;
    };
    dxEspandi = azione(QStyle::SP_ArrowDown, "Espandi albero", &TfrmRisultati::dxEspandiClick);
    dxRiduci = azione(QStyle::SP_ArrowUp, "Riduci albero", &TfrmRisultati::dxRiduciClick);
    eTrova = new QLineEdit;
    eTrova->setMaximumWidth(200);
    barra->addWidget(eTrova);
    dxTrova = azione(QStyle::SP_FileDialogContentsView, "Cerca elemento albero", &TfrmRisultati::dxTrovaClick);
    dxStampa = azione(QStyle::SP_FileIcon, "Stampa relazione", &TfrmRisultati::dxStampaClick);
    btnEsportaExcel = azione(QStyle::SP_DialogSaveButton, "Esporta excel", &TfrmRisultati::btnEsportaExcelClick);
    dxPsicometrico =
        azione(QStyle::SP_FileDialogDetailedView, "Diagramma Psicrometrico", &TfrmRisultati::dxPsicometricoClick);
    dxPsicometrico->setVisible(false);
    connect(eTrova, &QLineEdit::textChanged, this, [this] { eTrovaChange(); });

    tvEdificio = new QTreeWidget;
    tvEdificio->setHeaderHidden(true);
    tvEdificio->setEditTriggers(QAbstractItemView::NoEditTriggers);

    GridLocalita = NuovaVerticale("DATI GENERALI LOCALITA'");
    GridProgetto = NuovaVerticale("DATI GENERALI DI PROGETTO");

    GridEdificio = NuovaGriglia(
        {"ALLOGGIO", "NUM AMBIENTI", "CARICO MASSIMO [W]", "MESE CARICO MAX", "ORA CARICO MAX", "GRAFICO"});
    GridAlloggio = NuovaGriglia({"AMBIENTE", "PIANO", "CARICO MASSIMO [W]", "MESE", "ORA CARICO MAX", "GRAFICO"});
    GridAmbiente = NuovaGriglia({"TIPO CARICO", "CARICO MASSIMO [W]", "MESE", "ORA CARICO MAX", "GRAFICO"});
    GridAmbiente->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    pcGriglie = NuovePagine(GridEdificio, "Proprietà Edificio", GridAlloggio, "Proprietà Alloggio", GridAmbiente,
                            "Proprietà Ambiente");
    // Only these two grids have month boxes, so only they report the row in focus.
    for (QTableWidget *g : {GridAlloggio, GridAmbiente})
        connect(g, &QTableWidget::currentCellChanged, this, [this, g](int riga) { RigaFocalizzata(g, riga); });

    VGridEdificio = NuovaVerticale("INFORMAZIONI TECNICHE");
    VGridAlloggio = NuovaVerticale("INFORMAZIONI TECNICHE ALLOGGIO");
    VGridAmbiente = NuovaVerticale("INFORMAZIONI TECNICHE AMBIENTE");
    pcVerticali = NuovePagine(VGridEdificio, "Edificio", VGridAlloggio, "Alloggio", VGridAmbiente, "Ambiente");

    GraficoEdificio = new TGraficoCarichi;
    GraficoAlloggio = new TGraficoCarichi;
    GraficoAmbiente = new TGraficoCarichi;
    pcGrafici = NuovePagine(GraficoEdificio, "Grafici Alloggio", GraficoAlloggio, "Grafici Ambiente", GraficoAmbiente,
                            "Grafici Ambiente singolo");
    // A fourth chart outside the pages, owned by the window and kept hidden. SalvaBitmap grabs a
    // widget at its own size, so the resize decides the picture's proportions.
    GraficoStampa = new TGraficoCarichi(this);
    GraficoStampa->hide();
    GraficoStampa->resize(720, 400);

    auto *destra = new QWidget;
    auto *colonna = new QVBoxLayout(destra);
    colonna->setContentsMargins(0, 0, 0, 0);
    auto *testata = new QHBoxLayout;
    testata->addWidget(GridLocalita);
    testata->addWidget(GridProgetto);
    colonna->addLayout(testata, 3);
    colonna->addWidget(pcGriglie, 3);
    auto *sotto = new QSplitter(Qt::Horizontal);
    sotto->addWidget(pcVerticali);
    sotto->addWidget(pcGrafici);
    sotto->setStretchFactor(1, 1);
    sotto->setSizes({290, 560});
    colonna->addWidget(sotto, 4);
    auto *centro = new QSplitter(Qt::Horizontal);
    centro->addWidget(tvEdificio);
    centro->addWidget(destra);
    centro->setStretchFactor(1, 4);
    setCentralWidget(centro);

    ButtonCancel = new QPushButton("&Chiudi");
    ButtonCancel->setToolTip("Chiude la finestra");
    statusBar()->addPermanentWidget(ButtonCancel);
    connect(ButtonCancel, &QPushButton::clicked, this, &QWidget::close);

    // The size is fixed before the move because the centring uses it: on a free area of 1920 by
    // 1080 the centres are (959, 539) and (549, 359), which puts the corner at (410, 180).
    setFixedSize(1100, 720);
    if (const QScreen *schermo = QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());

    // Kept in a function object, so another way of asking can take the dialog's place. An empty
    // name means cancelled. A name without a suffix gets one: "carichi" becomes "carichi.xlsx",
    // while "carichi.xls" stays.
    ChiediFileEsportazione = [this] {
        const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString nome = QFileDialog::getSaveFileName(this, "Esporta excel", documenti + "/" + kNomeEsportazione,
                                                    kFiltroEsportazione, nullptr, QFileDialog::DontConfirmOverwrite);
        if (!nome.isEmpty() && QFileInfo(nome).suffix().isEmpty()) nome += ".xlsx";
        return nome;
    };

    CostruisciAlbero();
    // The window opens on the building.
    if (tavola_.Active()) tavola_.First();
    link_ = std::make_unique<db::TRecordLink>([this] { RigaCorrenteCambiata(); });
    sorgente_->SetDataSet(&tavola_);
    link_->SetDataSource(sorgente_.get());
    connect(tvEdificio, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *nodo) {
        if (!nodo) return;
        // After a click the flag is down: Locate moves the row, and the flag holds off the answer
        // from RigaCorrenteCambiata. When the row moved first, the flag is already up and only the
        // views are filled. Either way the row is on the node before tvEdificioChange runs.
        if (!sincronizzando_) {
            sincronizzando_ = true;
            tavola_.Locate("ID", Variant(nodo->data(0, Qt::UserRole).toInt()));
            sincronizzando_ = false;
        }
        tvEdificioChange(nodo);
    });
    // The node of the current row, shown through the selection like any other.
    tvEdificio->blockSignals(true);
    // RigaCorrenteCambiata does nothing for a node that is already current, so the selection is
    // emptied first, without a signal; otherwise the first page could stay blank.
    tvEdificio->setCurrentItem(nullptr);
    tvEdificio->blockSignals(false);
    RigaCorrenteCambiata();
    FormShow();
}

// Detaches the link before the source, so that a later row change in the table cannot reach a
// destroyed window. The table itself belongs to the caller.
TfrmRisultati::~TfrmRisultati()
{
    link_->SetDataSource(nullptr);
    sorgente_->SetDataSet(nullptr);
}

// Makes one node per row in a single pass. The parent is looked up among the nodes made so far, so
// its row must come before those of its children. A row with IDPARENT 1 under the building becomes
// a dwelling, one under another known node a room; a row whose parent is not found goes to the top
// level with the building's icon.
void TfrmRisultati::CostruisciAlbero()
{
    tvEdificio->clear();
    if (!tavola_.Active()) return;
    const QIcon immagini[] = {style()->standardIcon(QStyle::SP_DirHomeIcon), style()->standardIcon(QStyle::SP_DirIcon),
                              style()->standardIcon(QStyle::SP_FileIcon)};
    std::map<int, QTreeWidgetItem *> nodi;
    // The walk moves the current row, so notifications are held and the bookmark brings the row
    // back.
    tavola_.DisableControls();
    const db::TBookmark segno = tavola_.GetBookmark();
    tavola_.First();
    while (!tavola_.Eof()) {
        const int id = tavola_.FieldByName("ID").AsInteger(), padre = tavola_.FieldByName("IDPARENT").AsInteger();
        auto *nodo = new QTreeWidgetItem({Q(tavola_.FieldByName("DESCRIZIONE").AsString())});
        nodo->setData(0, Qt::UserRole, id);
        auto p = nodi.find(padre);
        if (p != nodi.end()) {
            p->second->addChild(nodo);
            nodo->setIcon(0, immagini[padre == kIdEdificio ? imAlloggio : imAmbiente]);
        } else {
            tvEdificio->addTopLevelItem(nodo);
            nodo->setIcon(0, immagini[imEdificio]);
        }
        nodi[id] = nodo;
        tavola_.Next();
    }
    tavola_.GotoBookmark(segno);
    tavola_.EnableControls();
}

// Collapses the tree and fills the two heading grids from DatiEdificio. They do not depend on the
// selected node, so a selection does not refresh them.
void TfrmRisultati::FormShow()
{
    Espandi(tvEdificio->topLevelItem(0), false);
    const Edificio &e = DatiEdificio;
    const auto g = FormatoGenerale;
    RiempiVerticale(GridLocalita, {{"Regione", e.Regione},
                                   {"Provincia", e.Provincia},
                                   {"Comune", e.Comune},
                                   {"Zona Climatica", e.ZonaGradiGiorno},
                                   {"Latitudine [°]", g(e.Latitudine)},
                                   {"Altezza sul livello del mare [m]", g(e.Altitudine)},
                                   {"Direzione vento dominante []", e.DirezioneVento}});
    RiempiVerticale(GridProgetto, {{"Temp Prog Est [°C]", g(e.TempEsternaEstiva)},
                                   {"Temp Prog Int [°C]", g(e.TempInternaEstiva)},
                                   {"Temp BU Est [°C]", g(e.TempEsternaBulboUmido)},
                                   {"Temp BU Int [°C]", g(e.TempInternaBulboUmido)},
                                   {"Esc Term Annuale[°C]", g(e.EscursioneAnnuale)},
                                   {"Esc Term Giornaliera[°C]", g(e.EscursioneGiornaliera)},
                                   {"Umidità Spec Est[g/Kg]", g(e.USEsternaEstiva)},
                                   {"Umidità Spec Int[g/Kg]", g(e.USInternaEstiva)},
                                   {"Umidità Rel Est [%]", g(e.UREsternaEstiva)},
                                   {"Umidità Rel Int [%]", g(e.URInternaEstiva)}});
}

// The table's current row moved (a search, the report, the find dialog):
// the tree selects its node, and the views follow.
void TfrmRisultati::RigaCorrenteCambiata()
{
    // With the flag up the tree itself moved the row, and its selection is already right.
    if (sincronizzando_ || !tavola_.Active() || tavola_.IsEmpty()) return;
    const int id = tavola_.FieldByName("ID").AsInteger();
    QTreeWidgetItemIterator it(tvEdificio);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id) break;
    // A row without a node leaves the selection alone, and so does one whose node is already
    // current.
    if (!*it || *it == tvEdificio->currentItem()) return;
    sincronizzando_ = true;
    tvEdificio->setCurrentItem(*it);
    sincronizzando_ = false;
}

// The humidities of the building are not recomputed here: the report and
// the hand-off read them as the calculation left them.
void TfrmRisultati::tvEdificioChange(QTreeWidgetItem *nodo)
{
    // Depth decides the page: no parent means the building, a parent without one of its own a
    // dwelling, and a deeper node without children a room. A dwelling with no rooms is still shown
    // as a dwelling, because its depth is tested first.
    if (!nodo->parent()) {
        MostraEdificio();
    } else if (!nodo->parent()->parent()) {
        MostraAlloggio(nodo);
    } else if (nodo->childCount() == 0) {
        // The curve on the chart belongs to the room shown before; it stays cleared until a chart
        // button is pressed.
        GraficoAmbiente->Svuota();
        MostraAmbiente(nodo);
    }
}

void TfrmRisultati::MostraPagine(int pagina)
{
    pcGriglie->setCurrentIndex(pagina);
    pcVerticali->setCurrentIndex(pagina);
    pcGrafici->setCurrentIndex(pagina);
}

// The names go in by the order of NomiMesi, so the box index is the month's index, counted from 0.
// Qt selects the first entry while an empty box is filled, so a new row starts on month 0.
QComboBox *TfrmRisultati::NuovoMese(QTableWidget *griglia, int riga, int colonna)
{
    auto *mese = new QComboBox;
    for (const std::string &nome : NomiMesi) mese->addItem(Q(nome));
    griglia->setCellWidget(riga, colonna, mese);
    return mese;
}

void TfrmRisultati::NuovoBottone(QTableWidget *griglia, int riga, int colonna, std::function<void(int)> azione)
{
    auto *b = new QPushButton("GRAFICO");
    griglia->setCellWidget(riga, colonna, b);
    connect(b, &QPushButton::clicked, this, [griglia, riga, colonna, azione] {
        // The focus moves first: on the dwelling and room grids this lets RigaFocalizzata set
        // meseCorrente_ from the row, and the action then draws with that month.
        griglia->setCurrentCell(riga, colonna);
        azione(riga);
    });
}

// Passes the dwellings' names in tree order and gets back rows that are ready as text. The row
// number goes on to SerieEdificio when its button is pressed. An empty tree passes no names.
void TfrmRisultati::MostraEdificio()
{
    MostraPagine(0);
    QTreeWidgetItem *radice = tvEdificio->topLevelItem(0);
    std::vector<std::string> nomi;
    for (int i = 0; radice && i < radice->childCount(); ++i) nomi.push_back(radice->child(i)->text(0).toStdString());
    const std::vector<TRigaVista> righe = RigheEdificio(nomi);
    GridEdificio->clearContents();
    GridEdificio->setRowCount(int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r) {
        const TRigaVista &v = righe[size_t(r)];
        Cella(GridEdificio, r, 0, v.Testo);
        Cella(GridEdificio, r, 1, v.Secondo);
        Cella(GridEdificio, r, 2, v.Carico);
        Cella(GridEdificio, r, 3, v.Mese);
        Cella(GridEdificio, r, 4, v.Ora);
        NuovoBottone(GridEdificio, r, 5, [this](int riga) { GraficoEdificioClick(riga); });
    }
    const TVerticale verticale = VerticaleEdificio();
    RiempiVerticale(VGridEdificio, verticale);
    // Hidden on the screen only, so Valore still finds it. The title row shifts the entries by
    // one: entry 3 is row 4.
    for (size_t i = 0; i < verticale.size(); ++i)
        if (verticale[i].first == "Orientamento") VGridEdificio->setRowHidden(int(i) + 1, true);
}

// The node's position among its siblings selects the dwelling in the calculated data, so tree and
// data must keep the same order.
void TfrmRisultati::MostraAlloggio(QTreeWidgetItem *nodo)
{
    MostraPagine(1);
    const size_t d = size_t(Indice(nodo));
    std::vector<std::string> nomi;
    for (int i = 0; i < nodo->childCount(); ++i) nomi.push_back(nodo->child(i)->text(0).toStdString());
    const std::vector<TRigaVista> righe = RigheAlloggio(d, nomi);
    // Refilling can move the current cell, and RigaFocalizzata would then take a month from a
    // half-filled grid.
    GridAlloggio->blockSignals(true);
    GridAlloggio->clearContents();
    GridAlloggio->setRowCount(int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r) {
        const TRigaVista &v = righe[size_t(r)];
        Cella(GridAlloggio, r, 0, v.Testo);
        Cella(GridAlloggio, r, 1, v.Secondo);
        Cella(GridAlloggio, r, 2, v.Carico);
        QComboBox *mese = NuovoMese(GridAlloggio, r, 3);
        connect(mese, &QComboBox::activated, this, [this, r](int m) { MeseAlloggioScelto(r, m); });
        Cella(GridAlloggio, r, 4, v.Ora);
        NuovoBottone(GridAlloggio, r, 5, [this](int riga) { GraficoAlloggioClick(riga); });
    }
    GridAlloggio->blockSignals(false);
    // NUMPIANI comes from the table's current row, which the selection has already placed on this
    // dwelling.
    RiempiVerticale(VGridAlloggio,
                    VerticaleAlloggio(d, nodo->childCount(), tavola_.FieldByName("NUMPIANI").AsInteger()));
}

// Remembers dwelling and room in alloggio_ and ambiente_ for the month and chart handlers, which
// receive just a row number or a month. The rows are first read for month 0, the entry a new month
// box shows.
void TfrmRisultati::MostraAmbiente(QTreeWidgetItem *nodo)
{
    MostraPagine(2);
    alloggio_ = Indice(nodo->parent());
    ambiente_ = Indice(nodo);
    const std::vector<TRigaVista> righe = RigheAmbiente(0, size_t(alloggio_), size_t(ambiente_));
    GridAmbiente->blockSignals(true);
    GridAmbiente->clearContents();
    GridAmbiente->setRowCount(int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r) {
        const TRigaVista &v = righe[size_t(r)];
        Cella(GridAmbiente, r, 0, v.Testo);
        Cella(GridAmbiente, r, 1, v.Carico);
        QComboBox *mese = NuovoMese(GridAmbiente, r, 2);
        connect(mese, &QComboBox::activated, this, [this, r](int m) { MeseAmbienteScelto(r, m); });
        Cella(GridAmbiente, r, 3, v.Ora);
        NuovoBottone(GridAmbiente, r, 4, [this](int riga) { GraficoAmbienteClick(riga); });
    }
    GridAmbiente->blockSignals(false);
    RiempiVerticale(VGridAmbiente,
                    VerticaleAmbiente(size_t(alloggio_), size_t(ambiente_), nodo->text(0).toStdString()));
}

// Updates load and hour of this one row; the other rows keep their own months, unlike on the room
// page. The dwelling is the tree's current node, and without one nothing changes.
void TfrmRisultati::MeseAlloggioScelto(int riga, int mese)
{
    QTreeWidgetItem *nodo = tvEdificio->currentItem();
    if (mese < 0 || !nodo || !nodo->parent()) return;
    meseCorrente_ = mese;
    const TRigaVista v = RigaAlloggioMese(size_t(mese), size_t(Indice(nodo)), size_t(riga));
    Cella(GridAlloggio, riga, 2, v.Carico);
    Cella(GridAlloggio, riga, 4, v.Ora);
}

void TfrmRisultati::MeseAmbienteScelto(int riga, int mese)
{
    if (mese < 0 || riga < 0) return;
    meseCorrente_ = mese;
    // The calculated rows show the month chosen; the profiles do not depend on it.
    const std::vector<TRigaVista> righe = RigheAmbiente(size_t(mese), size_t(alloggio_), size_t(ambiente_));
    // The first six rows share one month, so their boxes are set along with the values;
    // RigheAmbiente has to return at least that many. setCurrentIndex does not send activated, so
    // this handler is not entered again.
    for (int r = 0; r < 6; ++r) {
        Cella(GridAmbiente, r, 1, righe[size_t(r)].Carico);
        Cella(GridAmbiente, r, 3, righe[size_t(r)].Ora);
        if (QComboBox *c = MeseAmbiente(r)) c->setCurrentIndex(mese);
    }
}

// Takes over the month shown in the row that gains the focus. Without a current cell the row is
// -1, no box is found and the month stays as it was.
void TfrmRisultati::RigaFocalizzata(QTableWidget *griglia, int riga)
{
    QComboBox *mese = griglia == GridAlloggio ? MeseAlloggio(riga) : MeseAmbiente(riga);
    if (mese && !mese->currentText().isEmpty()) meseCorrente_ = IndiceMese(mese->currentText().toStdString());
}

void TfrmRisultati::GraficoEdificioClick(int riga)
{
    GraficoEdificio->Mostra(SerieEdificio(size_t(riga)));
}

// The box is only checked here; the month drawn is meseCorrente_, which the focus change in
// NuovoBottone or the last choice has set. An empty box ends with a warning and leaves the chart
// unchanged.
void TfrmRisultati::GraficoAlloggioClick(int riga)
{
    QComboBox *mese = MeseAlloggio(riga);
    if (!mese || mese->currentText().isEmpty()) {
        MostraMessaggio(TTipoMessaggio::Avviso, "  Selezionare un mese valido!!!");
        return;
    }
    QTreeWidgetItem *nodo = tvEdificio->currentItem();
    if (!nodo || !nodo->parent()) return;
    GraficoAlloggio->Mostra(SerieAlloggio(size_t(meseCorrente_), size_t(Indice(nodo)), size_t(riga)));
}

// Works as for a dwelling, but the room comes from alloggio_ and ambiente_ instead of the tree's
// current node.
void TfrmRisultati::GraficoAmbienteClick(int riga)
{
    QComboBox *mese = MeseAmbiente(riga);
    if (!mese || mese->currentText().isEmpty()) {
        MostraMessaggio(TTipoMessaggio::Avviso, "Selezionare un mese valido !!!");
        return;
    }
    GraficoAmbiente->Mostra(SerieAmbiente(riga, size_t(meseCorrente_), size_t(alloggio_), size_t(ambiente_)));
}

// Null when the row does not exist or holds no box, which the callers test. The column must match
// the one MostraAlloggio gives to NuovoMese.
QComboBox *TfrmRisultati::MeseAlloggio(int riga) const
{
    return qobject_cast<QComboBox *>(GridAlloggio->cellWidget(riga, 3));
}

QComboBox *TfrmRisultati::MeseAmbiente(int riga) const
{
    return qobject_cast<QComboBox *>(GridAmbiente->cellWidget(riga, 2));
}

// Relies on the button being in the last column: 5 for building and dwelling, 4 for the room.
QPushButton *TfrmRisultati::Grafico(QTableWidget *griglia, int riga) const
{
    return qobject_cast<QPushButton *>(griglia->cellWidget(riga, griglia->columnCount() - 1));
}

// Compares the whole caption, units included, and stops at the first match. An unknown caption and
// an empty value both give an empty text.
QString TfrmRisultati::Valore(QTableWidget *verticale, const QString &didascalia)
{
    for (int r = 0; r < verticale->rowCount(); ++r)
        if (verticale->item(r, 0) && verticale->item(r, 0)->text() == didascalia)
            return verticale->item(r, 1) ? verticale->item(r, 1)->text() : QString();
    return {};
}

// Moves the table's row and leaves it to the link to select the node. False when the table is
// closed or Locate finds no row.
bool TfrmRisultati::SelezionaNodo(const std::string &testo)
{
    return tavola_.Active() && tavola_.Locate("DESCRIZIONE", Variant(testo));
}

void TfrmRisultati::dxEspandiClick() { Espandi(tvEdificio->topLevelItem(0), true); }

void TfrmRisultati::dxRiduciClick() { Espandi(tvEdificio->topLevelItem(0), false); }

void TfrmRisultati::eTrovaChange()
{
    // Runs at each change of the text. A result of 2 hands the focus to the tree, and 0 with text
    // in the box keeps it there; other results leave the focus alone.
    const int esito = CercaNodo(tavola_, eTrova->text().toStdString());
    if (esito == 2) tvEdificio->setFocus();
    else if (esito == 0 && !eTrova->text().isEmpty()) eTrova->setFocus();
}

void TfrmRisultati::dxTrovaClick()
{
    delete trova_;
    trova_ = new TfrmTrova(tavola_, this);
    trova_->setAttribute(Qt::WA_DeleteOnClose);
    trova_->exec();
}

void TfrmRisultati::dxStampaClick()
{
    delete stampe_;
    stampe_ = new TfrmStampe(*this);
    stampe_->setAttribute(Qt::WA_DeleteOnClose);
    stampe_->exec();
}

void TfrmRisultati::btnEsportaExcelClick()
{
    // Calling an empty function object would throw, so it counts as a cancelled dialog: both give
    // an empty name and nothing is exported.
    const QString nome = ChiediFileEsportazione ? ChiediFileEsportazione() : QString();
    if (nome.isEmpty()) return;
    EsportaExcel(nome.toStdString());
}

void TfrmRisultati::dxPsicometricoClick()
{
    // The data file is written before the program starts; if that fails, the user sees the reason
    // and nothing is launched. When no program is found the method ends silently, with the file
    // already written.
    try {
        ScriviDatiUta(PercorsoDatiUta());
    } catch (const std::exception &e) {
        MostraMessaggio(TTipoMessaggio::Errore, e.what());
        return;
    }
    const std::string programma = ProgrammaVentra(framework::TPathUtils::ApplicationFolder());
    if (programma.empty()) return;
    QStringList argomenti;
    for (const std::string &a : ArgomentiVentra()) argomenti << Q(a);
    // Detached, so the program keeps running after Estalon ends.
    QProcess::startDetached(Q(programma), argomenti);
}

// Both dialogs were given this window or its table, so they are closed before WA_DeleteOnClose
// frees it. ScartaFileRep runs after that, when the report dialog has been told to close.
void TfrmRisultati::closeEvent(QCloseEvent *event)
{
    if (trova_) trova_->close();
    if (stampe_) stampe_->close();
    ScartaFileRep();
    event->accept();
}

} // namespace kelvo::estalon::ui
