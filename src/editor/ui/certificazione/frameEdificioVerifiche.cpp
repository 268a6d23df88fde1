/*
 * Shows the checks of a calculated building as a master grid of certificates over tabs with the
 * details of the selected one. Refresh takes the document's engine, computes the rows into dati_
 * and fills the master grid. Selecting a row runs that certificate's checks into certificato_,
 * from which the transmittance, mass and condensation grids are filled. A row of the condensation
 * grid in turn feeds a floating detail window. Whether that window shows is decided in
 * ApplicaDettaglio from the page's current state, so events that may alter the state just call it
 * again.
 */
#include "frameEdificioVerifiche.h"

#include "editor/EdificioRisultati.h"
#include "editor/ui/EditorUiLocali.h"
#include "editor/ui/certificazione/frmGlaserDetail.h"
#include "engine/core/Errors.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace kelvo::editor::ui {

using document::TDocument;
using framework::ui::GuardAction;
using C = TColonnaVerifiche;

namespace {

// Right-aligned number cell. A missing value shows the placeholder without the unit, so an absent
// percentage does not leave a lone "%".
QTableWidgetItem *CellaNumero(const TValore &v, int decimali, const char *vuoto = "", const char *unita = "")
{
    auto *item = new QTableWidgetItem(v ? QString::fromStdString(FormattaNumero(*v, decimali)) + QString::fromUtf8(unita)
                                        : QString::fromUtf8(vuoto));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The verdict keeps its text; its background mixes the verdict colour into the cell's.
QTableWidgetItem *VerdettoVerifica(const QTableWidget *griglia, std::optional<bool> esito, bool deroga = false)
{
    auto *item = new QTableWidgetItem(!esito ? QString() : *esito ? QStringLiteral("Sì") : QStringLiteral("No"));
    item->setTextAlignment(Qt::AlignCenter);
    if (esito) {
        // Failure is tested first, so the derogation colour can appear only on a passed check,
        // whose text still reads "Sì".
        const uint32_t colore = !*esito ? kColoreNonVerificata : deroga ? kColoreDeroga : kColoreVerificata;
        // rgb() carries alpha in its top byte. The mask keeps the three colour bytes, so
        // 0xFFF0F0F0 becomes 0xF0F0F0 before mixing.
        const uint32_t cella = griglia->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
        item->setBackground(QColor(QRgb(MescolaColore(colore, cella))));
    }
    return item;
}

// A certificate's verdict: "Non richiesta" on the grey of what does not
// apply when no check was run.
QTableWidgetItem *VerdettoCertificazione(const QTableWidget *griglia, const TRigaVerifiche &riga)
{
    // A requested check can still have no outcome; it then gives an empty, uncoloured cell, which
    // differs from "Non richiesta".
    if (riga.Richiesta) return VerdettoVerifica(griglia, riga.Esito());
    auto *item = new QTableWidgetItem(QString::fromUtf8(kVerificaNonRichiesta));
    item->setTextAlignment(Qt::AlignCenter);
    const uint32_t cella = griglia->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    item->setBackground(QColor(QRgb(MescolaColore(kColoreNonApplicabile, cella))));
    return item;
}

QLabel *EtichettaHtml(const char *nome)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Stacks a bold title, the content and an optional foot. Only the content stretches, and the
// layout makes the returned widget the parent of all of them.
QWidget *SchedaTitolata(const char *titolo, QWidget *contenuto, QWidget *piede = nullptr)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *t = new QLabel(QString::fromUtf8(titolo));
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    l->addWidget(t);
    l->addWidget(contenuto, 1);
    if (piede) l->addWidget(piede);
    return w;
}

QScrollArea *Scorrevole(QWidget *w)
{
    auto *s = new QScrollArea;
    // The label must follow the viewport's width: with the horizontal bar switched off, text wider
    // than the view could not be reached.
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    // The text wraps at the page's width, clear of the scroll bar.
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setContentsMargins(0, 0, 16, 0);
    s->setWidget(w);
    return s;
}

} // namespace

TEdificioVerificheFrame::TEdificioVerificheFrame(QWidget *owner) : TPageBase(owner)
{
    // The cast yields null when the owner does not belong to a TDocument. Refresh then shows the
    // page as not calculated.
    document_ = dynamic_cast<TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioVerificheFrame::TEdificioVerificheFrame(TDocument &Document, QWidget *owner)
    : TPageBase(owner), document_(&Document)
{
    Costruisci();
}

TEdificioVerificheFrame::~TEdificioVerificheFrame()
{
    // Focus changes raised while the detail window is being destroyed must not reach the lambda
    // that uses this page.
    disconnect(qApp, nullptr, this, nullptr);
    // The detail window was created with the top-level window as its owner and may already be
    // gone. The QPointer is null in that case, and deleting null does nothing.
    delete glaser_;
}

// Builds the widgets once, for both constructors, and leaves the results hidden until Refresh
// finds an engine. Signals are connected last, so nothing fires while the grids are being set up.
void TEdificioVerificheFrame::Costruisci()
{
    setObjectName(QStringLiteral("EdificioVerificheFrame"));
    auto *layout = new QVBoxLayout(Content());
    lblNonCalcolato = new QLabel(QString::fromUtf8(kPaginaCalcoloNonEffettuato));
    lblNonCalcolato->setObjectName(QStringLiteral("lblNonCalcolato"));
    lblNonCalcolato->setAlignment(Qt::AlignCenter);
    QFont f = lblNonCalcolato->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    lblNonCalcolato->setFont(f);
    layout->addWidget(lblNonCalcolato, 1);

    pnlRisultati = new QWidget;
    auto *lr = new QVBoxLayout(pnlRisultati);
    lr->setContentsMargins(0, 0, 0, 0);
    lblRisultatoNonValido = new QLabel;
    lblRisultatoNonValido->setObjectName(QStringLiteral("lblRisultatoNonValido"));
    lblRisultatoNonValido->setWordWrap(true);
    lblRisultatoNonValido->setStyleSheet(QStringLiteral("color: #c80000; font-weight: bold;"));
    lblRisultatoNonValido->hide();
    lr->addWidget(lblRisultatoNonValido);
    auto *gruppo = new QGroupBox(QStringLiteral("Dati energetici edificio e relativi limiti"));
    auto *lg = new QVBoxLayout(gruppo);
    QStringList colonne;
    // Grid columns are created in the order of the TColonnaVerifiche values, so a value cast to
    // int is its column index. The filling code and the tool tip below rely on this.
    for (int c = 0; c < kColonneVerifiche; ++c) colonne << QString::fromUtf8(DidascaliaColonnaVerifiche(C(c)));
    grdCalcolo = detail::GrigliaVerifiche("grdCalcolo", colonne);
    grdCalcolo->horizontalHeaderItem(int(C::etaH))
        ->setToolTip(QStringLiteral("Rendimento globale medio stagionale di riscaldamento"));
    grdCalcolo->setMinimumHeight(110);
    lg->addWidget(grdCalcolo);
    lr->addWidget(gruppo);

    pgcVerifiche = new QTabWidget;
    pgcVerifiche->setObjectName(QStringLiteral("pgcVerifiche"));
    lblVerifiche = EtichettaHtml("lblVerifiche");
    lblNZEB = EtichettaHtml("lblNZEB");
    // The tabs must be added in the order of the enum in the header (Generale 0, nZEB 1,
    // Trasmittanze 2, Glaser 3, Masse 4), because they are later shown, hidden and selected by
    // those numbers.
    pgcVerifiche->addTab(SchedaTitolata("Esito della verifica per la certificazione", Scorrevole(lblVerifiche)),
                         QStringLiteral("Generale"));
    pgcVerifiche->addTab(SchedaTitolata("Edificio ad energia quasi zero", Scorrevole(lblNZEB)), QStringLiteral("nZEB"));

    grdTrasmittanze = detail::GrigliaVerifiche("grdTrasmittanze",
                                               {QStringLiteral("Struttura"), QStringLiteral("U"), QStringLiteral("Um"),
                                                QStringLiteral("Uc"), QStringLiteral("Limite"), QStringLiteral("Limite*"),
                                                QStringLiteral("Verificata")});
    auto *note = new QWidget;
    auto *ln = new QVBoxLayout(note);
    ln->setContentsMargins(0, 0, 0, 0);
    lblNotaUc = new QLabel(QStringLiteral("Uc: trasmittanza media tra struttura e ponti termici"));
    auto *notaUm = new QLabel(QStringLiteral("Um: trasmittanza struttura comprensiva di sottofinestra o cassonetto "
                                             "oppure trasmittanza equivalente per strutture vs terreno"));
    notaUm->setWordWrap(true);
    lblNotaLimite2 = new QLabel(QStringLiteral("Limite*: limite aumentato del 30% in deroga"));
    ln->addWidget(lblNotaUc);
    ln->addWidget(notaUm);
    ln->addWidget(lblNotaLimite2);
    pgcVerifiche->addTab(SchedaTitolata("Trasmittanza strutture certificazione [W/m²K]", grdTrasmittanze, note),
                         QStringLiteral("Trasmittanze"));

    grdGlaser = detail::GrigliaVerifiche("grdGlaser", {QStringLiteral("Struttura"), QStringLiteral("fRsi"),
                                                        QStringLiteral("fRsi,max"), QStringLiteral("Verificata")});
    btnGlaser = new QPushButton(QStringLiteral("Dati dettagliati"));
    btnGlaser->setObjectName(QStringLiteral("btnGlaser"));
    // Checkable, because the pressed state is the user's standing wish to see the detail window;
    // it outlasts moments when the window is hidden for another reason.
    btnGlaser->setCheckable(true);
    auto *piedeGlaser = new QWidget;
    auto *lpg = new QHBoxLayout(piedeGlaser);
    lpg->setContentsMargins(0, 0, 0, 0);
    lpg->addWidget(btnGlaser);
    lpg->addStretch(1);
    pgcVerifiche->addTab(SchedaTitolata("Verifica termoigrometrica certificazione", grdGlaser, piedeGlaser),
                         QStringLiteral("Verifica termoigrometrica"));

    grdMasse = detail::GrigliaVerifiche("grdMasse", {QStringLiteral("Struttura"), QStringLiteral("Massa superficiale"),
                                                     QStringLiteral("Limite"), QStringLiteral("Verificata")});
    pgcVerifiche->addTab(SchedaTitolata("Masse superficiali strutture subalterno [kg/m²]", grdMasse),
                         QStringLiteral("Masse superficiali"));
    lr->addWidget(pgcVerifiche, 1);
    layout->addWidget(pnlRisultati, 1);
    pnlRisultati->hide();

    connect(grdCalcolo, &QTableWidget::currentCellChanged, this,
            [this](int riga, int, int prima, int) {
                // The signal also comes when only the column changes. Comparing rows avoids
                // running the certificate's checks again for a move along the same row.
                if (riga != prima) GuardAction([&] { SelezionaCertificato(riga); }, this);
            });
    connect(grdGlaser, &QTableWidget::currentCellChanged, this, [this](int riga, int, int prima, int) {
        if (riga != prima) SelezionaStruttura(riga);
    });
    connect(btnGlaser, &QPushButton::toggled, this, [this] { ApplicaDettaglio(); });
    connect(pgcVerifiche, &QTabWidget::currentChanged, this, [this] { ApplicaDettaglio(); });
    // The floating window follows the activation of the building's window.
    connect(qApp, &QApplication::focusWindowChanged, this, [this](QWindow *finestra) {
        // A page that is not visible, such as one behind another node's page, must not bring the
        // window up.
        if (!glaser_ || !isVisible()) return;
        // A null window means that the focus left the application; the detail window then stays as
        // it is.
        if (!finestra) return;
        // Focus on the page's own window restores the detail window if it is wanted, and focus on
        // any other window but the detail itself hides it.
        if (finestra == window()->windowHandle())
            ApplicaDettaglio();
        else if (finestra != glaser_->windowHandle())
            glaser_->hide();
    });
}

void TEdificioVerificheFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    // Created at the first binding and reused by later ones. window() is resolved at that moment,
    // so the page should already sit in its final top-level window.
    if (!glaser_) {
        glaser_ = new TGlaserDetail(window());
        // Closing the window releases the button, whose toggled signal runs ApplicaDettaglio, so
        // button and window stay in step.
        connect(glaser_, &TGlaserDetail::Chiusa, this, [this] { btnGlaser->setChecked(false); });
    }
    Refresh();
}

// Reloads everything from the document's engine. With no document or no engine the page empties
// its data and shows only the "not calculated" label.
void TEdificioVerificheFrame::Refresh()
{
    // A result file that cannot be read leaves no engine: nothing to show either.
    engine_ = document_ && document_->HasEngine() ? document_->GetEngine() : nullptr;
    if (!engine_) {
        dati_ = {};
        certificato_ = {};
        grdCalcolo->setRowCount(0);
        pnlRisultati->hide();
        lblNonCalcolato->show();
        // With engine_ null the display condition is false, so this call hides a detail window
        // still open from the previous result.
        ApplicaDettaglio();
        return;
    }
    lblNonCalcolato->hide();
    // Figures of a result the engine marked not valid are not to be signed.
    const std::string avviso = engine::InvalidResultNotice(document_->MissingForValidResult());
    lblRisultatoNonValido->setText(QString::fromStdString(avviso));
    // An empty notice means that nothing is lacking, and the red label disappears.
    lblRisultatoNonValido->setVisible(!avviso.empty());
    dati_ = CalcolaVerificheEdificio(*document_, engine_);
    // Must come before FillCertificazioni: selecting a certificate writes the nZEB text only when
    // this tab is visible.
    pgcVerifiche->setTabVisible(tabNZEB, dati_.DM2015);
    FillCertificazioni();
}

// Rebuilds the master grid from dati_.Righe and selects the first certificate. Grid row i stands
// for dati_.Righe[i], the mapping that SelezionaCertificato uses.
void TEdificioVerificheFrame::FillCertificazioni()
{
    pnlRisultati->show();
    pgcVerifiche->setCurrentIndex(tabGenerale);
    for (int c = 0; c < kColonneVerifiche; ++c) grdCalcolo->setColumnHidden(c, !dati_.Visibile[c]);
    // Blocked while rows come and go, otherwise intermediate row changes would run a certificate's
    // checks on a half-filled grid.
    grdCalcolo->blockSignals(true);
    grdCalcolo->setRowCount(0);
    for (const TRigaVerifiche &r : dati_.Righe) {
        const int i = grdCalcolo->rowCount();
        grdCalcolo->insertRow(i);
        grdCalcolo->setItem(i, int(C::Certificazione), new QTableWidgetItem(QString::fromStdString(r.Zona)));
        // Covers the columns between the name and the verdict. UMEP is text and is copied as it
        // is; the others are numbers.
        for (int c = int(C::EPHnd); c < int(C::Verifica); ++c) {
            const C colonna = C(c);
            if (colonna == C::UMEP) {
                grdCalcolo->setItem(i, c, new QTableWidgetItem(QString::fromStdString(r.UMEP)));
                continue;
            }
            const bool efficienza = c >= int(C::etaH);
            const bool rendimento = colonna == C::Rendimento || colonna == C::RendimentoLimite;
            // Four decimals from etaH onwards, else two for Rendimento and RendimentoLimite, else
            // one. The etaH test comes first and so wins if both hold, while the "%" depends only
            // on the second.
            grdCalcolo->setItem(i, c, CellaNumero(r.Valore(colonna), efficienza ? 4 : rendimento ? 2 : 1, "",
                                                  rendimento ? " %" : ""));
        }
        grdCalcolo->setItem(i, int(C::Verifica), VerdettoCertificazione(grdCalcolo, r));
    }
    grdCalcolo->resizeColumnsToContents();
    grdCalcolo->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdCalcolo->blockSignals(false);
    if (grdCalcolo->rowCount() > 0) {
        grdCalcolo->setCurrentCell(0, 0);
        // Called explicitly so that the tabs are filled even when setCurrentCell causes no change
        // of row.
        SelezionaCertificato(0);
    } else {
        SelezionaCertificato(-1);
    }
}

// Fills the tabs for one row of the master grid. A row outside the list, such as the -1 used for
// an empty grid, or a null engine clears them instead.
void TEdificioVerificheFrame::SelezionaCertificato(int Riga)
{
    if (!engine_ || Riga < 0 || Riga >= int(dati_.Righe.size())) {
        lblVerifiche->clear();
        lblNZEB->clear();
        certificato_ = {};
        // The fill methods read certificato_, so running them on the blank value empties the three
        // grids and the detail window.
        FillTrasmittanze();
        FillMasse();
        FillGlaser();
        return;
    }
    const TRigaVerifiche &r = dati_.Righe[size_t(Riga)];
    lblVerifiche->setText(QString::fromStdString(TestoVerifiche(r.Memo)));
    if (pgcVerifiche->isTabVisible(tabNZEB)) lblNZEB->setText(QString::fromStdString(TestoVerifiche(r.MemoNZEB)));
    // The checks are run anew at each selection and not cached per certificate. The assignment
    // must precede the fill calls below, which take no argument.
    certificato_ = VerificheCertificazione(*document_, engine_, r.ID);
    FillTrasmittanze();
    // Which tabs apply can differ from one certificate to the next, so their visibility is set
    // again at every selection.
    pgcVerifiche->setTabVisible(tabMasse, certificato_.Masse);
    FillMasse();
    pgcVerifiche->setTabVisible(tabGlaser, certificato_.Glaser);
    FillGlaser();
    // The Glaser tab may just have appeared or gone, which changes whether the detail window is
    // due.
    ApplicaDettaglio();
}

// Copies certificato_.Trasmittanze into the grid. The columns for the raised limit and the verdict
// show only when the certificate asks for them, and the note on the raised limit follows its
// column.
void TEdificioVerificheFrame::FillTrasmittanze()
{
    grdTrasmittanze->setRowCount(0);
    grdTrasmittanze->setColumnHidden(5, !certificato_.ColonnaLimite2);
    lblNotaLimite2->setVisible(certificato_.ColonnaLimite2);
    grdTrasmittanze->setColumnHidden(6, !certificato_.ColonnaVerificaTrasmittanze);
    lblNotaUc->setVisible(!grdTrasmittanze->isColumnHidden(3));
    for (const TRigaTrasmittanza &t : certificato_.Trasmittanze) {
        const int i = grdTrasmittanze->rowCount();
        grdTrasmittanze->insertRow(i);
        grdTrasmittanze->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(t.Struttura)));
        grdTrasmittanze->setItem(i, 1, CellaNumero(t.U, 3));
        // From here on a missing value reads "---", while a missing U in the column before leaves
        // the cell empty.
        grdTrasmittanze->setItem(i, 2, CellaNumero(t.Um, 3, "---"));
        grdTrasmittanze->setItem(i, 3, CellaNumero(t.Uc, 3, "---"));
        grdTrasmittanze->setItem(i, 4, CellaNumero(t.ULim, 3, "---"));
        grdTrasmittanze->setItem(i, 5, CellaNumero(t.Ulim2, 3, "---"));
        // A row passed under derogation takes the derogation colour, and one without an outcome
        // stays blank.
        grdTrasmittanze->setItem(i, 6, VerdettoVerifica(grdTrasmittanze, t.Verifica, t.Deroga()));
    }
    grdTrasmittanze->resizeColumnsToContents();
    grdTrasmittanze->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

// Copies the surface masses into their grid. A missing mass or limit gives an empty cell, not
// "---".
void TEdificioVerificheFrame::FillMasse()
{
    grdMasse->setRowCount(0);
    for (const TRigaMassa &m : certificato_.RigheMasse) {
        const int i = grdMasse->rowCount();
        grdMasse->insertRow(i);
        grdMasse->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(m.Struttura)));
        grdMasse->setItem(i, 1, CellaNumero(m.Massa, 1));
        grdMasse->setItem(i, 2, CellaNumero(m.MassaLim, 1));
        grdMasse->setItem(i, 3, VerdettoVerifica(grdMasse, m.Verifica));
    }
    grdMasse->resizeColumnsToContents();
    grdMasse->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void TEdificioVerificheFrame::FillGlaser()
{
    // Keeps SelezionaStruttura from running on rows that are being removed or added; it runs once
    // at the end instead.
    grdGlaser->blockSignals(true);
    grdGlaser->setRowCount(0);
    for (const TStrutturaGlaser &s : certificato_.Strutture) {
        const int i = grdGlaser->rowCount();
        grdGlaser->insertRow(i);
        grdGlaser->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(s.Struttura)));
        grdGlaser->setItem(i, 1, CellaNumero(s.fRsi, 5));
        grdGlaser->setItem(i, 2, CellaNumero(s.fRsimax, 5));
        grdGlaser->setItem(i, 3, VerdettoVerifica(grdGlaser, s.Verificato));
    }
    grdGlaser->resizeColumnsToContents();
    grdGlaser->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdGlaser->blockSignals(false);
    // The first structure is selected and its months shown.
    if (grdGlaser->rowCount() > 0) grdGlaser->setCurrentCell(0, 0);
    // Reached for an empty grid too: -1 takes the previous certificate's structure out of the
    // detail window.
    SelezionaStruttura(grdGlaser->rowCount() > 0 ? 0 : -1);
}

void TEdificioVerificheFrame::SelezionaStruttura(int Riga)
{
    // The grids can be filled before BindData has created the window, or after it has been
    // destroyed.
    if (!glaser_) return;
    const bool valida = Riga >= 0 && Riga < int(certificato_.Strutture.size());
    // The pointer refers to an element of certificato_.Strutture, not to a copy, so it holds only
    // until certificato_ is assigned again. SelezionaCertificato therefore runs FillGlaser after
    // each assignment.
    glaser_->SetStruttura(valida ? &certificato_.Strutture[size_t(Riga)] : nullptr);
}

void TEdificioVerificheFrame::ApplicaDettaglio()
{
    if (!glaser_) return;
    // All the conditions must hold together: a result, a visible page, the Glaser tab present and
    // current, and the button down.
    const bool visibile = engine_ && isVisible() && pgcVerifiche->isTabVisible(tabGlaser) &&
                          pgcVerifiche->currentIndex() == tabGlaser && btnGlaser->isChecked();
    // Callers may repeat the call freely, as nothing happens when the window is already in the
    // wanted state.
    if (visibile == glaser_->isVisible()) return;
    if (visibile) {
        // Beside the page, on the right of its window when there is room.
        const QPoint angolo = mapToGlobal(QPoint(width() - glaser_->width() - 20, 40));
        // The mark limits the placement to the first showing; later ones leave the window where
        // the user moved it.
        if (!glaser_->property("posizionata").toBool()) {
            glaser_->move(angolo);
            glaser_->setProperty("posizionata", true);
        }
        glaser_->show();
    } else {
        glaser_->hide();
    }
}

// Null counts as another window and hides the detail. The button stays down, so a later
// ApplicaDettaglio can show it again.
void TEdificioVerificheFrame::HideGlaserDetail(QWidget *Attivata)
{
    if (glaser_ && Attivata != glaser_) glaser_->hide();
}

void TEdificioVerificheFrame::showEvent(QShowEvent *event)
{
    TPageBase::showEvent(event);
    // Coming back to the page reopens the detail window if the button was left down.
    ApplicaDettaglio();
}

void TEdificioVerificheFrame::hideEvent(QHideEvent *event)
{
    TPageBase::hideEvent(event);
    // Hidden directly and without releasing the button, so that showEvent can restore it.
    if (glaser_) glaser_->hide();
}

} // namespace kelvo::editor::ui
