/*
 * Shows the checks of a renovation as a grid of certificates over a verdict text and a grid of the
 * structures' transmittances. BindData leads to LoadResults, which takes the engine from the
 * document and either shows the "not calculated" label or fills the certificates. The rows are
 * kept in righe_, and a change of the current row goes through RigaCambiata to the text and the
 * elements of that certificate. The engine and righe_ must therefore be in place before a row is
 * selected.
 */
#include "frameEdificioVerificheRiqualificazione.h"
#include "framework/ui/qxEdit.h"

#include "document/dmDocument.h"
#include "editor/VerificheEdificio.h"
#include "editor/ui/EditorUiLocali.h"
#include "engine/core/Main.h"
#include "editor/EdificioRisultati.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using framework::ui::GuardAction;

namespace {

// Shows three fixed decimals. A null or empty value gives the placeholder, so it cannot be
// mistaken for a calculated 0.
QTableWidgetItem *CellaNumeroRiq(const Variant &v, const QString &vuoto = QString())
{
    auto *item = new QTableWidgetItem(v.IsNullOrEmpty() ? vuoto : framework::ui::FormatFixed(v.AsFloat(), 3));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The verdict's background mixes 70 % of its colour into the cell's.
QTableWidgetItem *VerdettoRiqualificazione(const QTableWidget *griglia, const Variant &esito)
{
    // The empty case is tested before AsBoolean is asked, so a missing outcome stays blank and
    // uncoloured and does not read as "No".
    auto *item = new QTableWidgetItem(esito.IsNullOrEmpty() ? QString()
                                      : esito.AsBoolean() ? QStringLiteral("Sì")
                                                          : QStringLiteral("No"));
    item->setTextAlignment(Qt::AlignCenter);
    if (!esito.IsNullOrEmpty()) {
        const uint32_t colore = esito.AsBoolean() ? kColoreVerificata : kColoreNonVerificata;
        // Drops the alpha byte, leaving the plain red, green and blue value for the mixing.
        const uint32_t cella = griglia->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
        item->setBackground(QColor(QRgb(MescolaColore(colore, cella))));
    }
    return item;
}

// Column numbers of grdCalcolo. Their order has to match the captions passed when the grid is
// built.
enum { colCertificazione, colEPH, colEPHLim, colUM, colVerificato };

} // namespace

TEdificioVerificheRiqualificazioneFrame::TEdificioVerificheRiqualificazioneFrame(QWidget *owner) : TPageBase(owner)
{
    // Null when the owner has no TDocument behind it; LoadResults then treats the page as not
    // calculated.
    document_ = dynamic_cast<document::TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioVerificheRiqualificazioneFrame::TEdificioVerificheRiqualificazioneFrame(document::TDocument &Document,
                                                                                 QWidget *owner)
    : TPageBase(owner), document_(&Document)
{
    Costruisci();
}

// Shared by both constructors. The results group is left hidden, so until LoadResults runs the
// page shows just the label.
void TEdificioVerificheRiqualificazioneFrame::Costruisci()
{
    setObjectName(QStringLiteral("EdificioVerificheRiqualificazioneFrame"));
    auto *layout = new QVBoxLayout(Content());
    lblNonCalcolato = new QLabel(QString::fromUtf8(kPaginaCalcoloNonEffettuato));
    lblNonCalcolato->setObjectName(QStringLiteral("lblNonCalcolato"));
    lblNonCalcolato->setAlignment(Qt::AlignCenter);
    QFont f = lblNonCalcolato->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    lblNonCalcolato->setFont(f);
    layout->addWidget(lblNonCalcolato, 1);

    grpRisultati = new QGroupBox(QStringLiteral("Risultati verifica"));
    grpRisultati->setObjectName(QStringLiteral("grpRisultati"));
    auto *lr = new QVBoxLayout(grpRisultati);
    auto *titolo = new QLabel(QStringLiteral("Dati energetici edificio e relativi limiti"));
    QFont b = titolo->font();
    b.setBold(true);
    titolo->setFont(b);
    lr->addWidget(titolo);
    grdCalcolo = detail::GrigliaVerifiche("grdCalcolo", {QStringLiteral("Certificazione"), QStringLiteral("EPH"),
                                                         QStringLiteral("EPH lim"), QStringLiteral("UM EP"),
                                                         QStringLiteral("Verificato")});
    grdCalcolo->setMinimumHeight(110);
    lr->addWidget(grdCalcolo);

    pgcVerifiche = new QTabWidget;
    pgcVerifiche->setObjectName(QStringLiteral("pgcVerifiche"));
    auto *generale = new QWidget;
    auto *lg = new QVBoxLayout(generale);
    auto *esito = new QLabel(QStringLiteral("Esito della verifica per la certificazione"));
    esito->setFont(b);
    lg->addWidget(esito);
    lblVerifiche = new QLabel;
    lblVerifiche->setObjectName(QStringLiteral("lblVerifiche"));
    lblVerifiche->setTextFormat(Qt::RichText);
    lblVerifiche->setWordWrap(true);
    lblVerifiche->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lg->addWidget(lblVerifiche, 1);
    pgcVerifiche->addTab(generale, QStringLiteral("Generale"));
    auto *trasmittanze = new QWidget;
    auto *lt = new QVBoxLayout(trasmittanze);
    auto *tt = new QLabel(QStringLiteral("Trasmittanza strutture certificazione [W/m²K]"));
    tt->setFont(b);
    lt->addWidget(tt);
    grdTrasmittanze = detail::GrigliaVerifiche("grdTrasmittanze", {QStringLiteral("Struttura"), QStringLiteral("U"),
                                                                   QStringLiteral("Limite"), QStringLiteral("Verificata")});
    lt->addWidget(grdTrasmittanze, 1);
    pgcVerifiche->addTab(trasmittanze, QStringLiteral("Trasmittanze"));
    lr->addWidget(pgcVerifiche, 1);
    layout->addWidget(grpRisultati, 1);
    grpRisultati->hide();

    connect(grdCalcolo, &QTableWidget::currentCellChanged, this, [this](int riga, int, int prima, int) {
        // A move between columns of the same row is ignored, as the certificate does not change.
        if (riga != prima) GuardAction([&] { RigaCambiata(riga); }, this);
    });
}

void TEdificioVerificheRiqualificazioneFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    LoadResults();
}

// Chooses between label and results. Each path sets both of them, because the page may be coming
// from either state.
void TEdificioVerificheRiqualificazioneFrame::LoadResults()
{
    // The document is asked whether it has an engine before the engine is fetched. Without one,
    // the rows of the previous result are dropped along with the old pointer.
    if (!document_ || !document_->HasEngine()) {
        engine_.reset();
        righe_.clear();
        grpRisultati->hide();
        lblNonCalcolato->show();
        return;
    }
    lblNonCalcolato->hide();
    engine_ = document_->GetEngine();
    // HasEngine may answer yes and GetEngine still return null, so the pointer is tested as well
    // before FillCertificazioni dereferences it.
    if (!engine_) {
        grpRisultati->hide();
        lblNonCalcolato->show();
        return;
    }
    FillCertificazioni();
}

// Rebuilds the certificate grid and selects its first row. Needs document_ and engine_ non-null,
// as both are dereferenced without a test.
void TEdificioVerificheRiqualificazioneFrame::FillCertificazioni()
{
    grpRisultati->show();
    pgcVerifiche->setCurrentIndex(0);
    grdCalcolo->setEnabled(false);
    // The blocker lasts to the end of the method, so even the setCurrentCell below does not reach
    // the row handler. That is why RigaCambiata is called by hand.
    const QSignalBlocker blocca(grdCalcolo);
    grdCalcolo->setRowCount(0);
    grdCalcolo->setColumnHidden(colEPHLim, true);
    // Grid row i shows righe_[i], and RigaCambiata later uses the row number as an index, so the
    // grid must not be sorted or filtered on its own.
    righe_ = CertificatiRiqualificazione(*document_, *engine_);
    grdCalcolo->setRowCount(int(righe_.size()));
    for (int i = 0; i < int(righe_.size()); ++i) {
        const TRigaCertificatoRiq &r = righe_[size_t(i)];
        grdCalcolo->setItem(i, colCertificazione, new QTableWidgetItem(QString::fromStdString(r.Zona)));
        grdCalcolo->setItem(i, colEPH, CellaNumeroRiq(Variant(r.EPi)));
        grdCalcolo->setItem(i, colEPHLim, CellaNumeroRiq(r.EPiLimite));
        grdCalcolo->setItem(i, colUM, new QTableWidgetItem(QString::fromStdString(r.UMEPi)));
        grdCalcolo->setItem(i, colVerificato, VerdettoRiqualificazione(grdCalcolo, Variant(r.Verifica)));
    }
    // The limit column starts hidden and is decided only here, since the choice depends on the
    // rows just loaded.
    grdCalcolo->setColumnHidden(colEPHLim, !MostraLimite(righe_));
    grdCalcolo->setEnabled(true);
    if (!righe_.empty()) grdCalcolo->setCurrentCell(0, 0);
    // -1 stands for an engine without certificates and brings up the text that no check is
    // required.
    RigaCambiata(righe_.empty() ? -1 : 0);
}

// Shows one certificate's verdict text and elements. Without an engine it leaves the tabs
// untouched; with a row outside righe_ it empties the elements and shows the "no check" text.
void TEdificioVerificheRiqualificazioneFrame::RigaCambiata(int riga)
{
    if (!engine_) return;
    if (riga < 0 || riga >= int(righe_.size())) {
        lblVerifiche->setText(QString::fromUtf8(kNessunaVerificaRichiesta));
        grdTrasmittanze->setRowCount(0);
        return;
    }
    lblVerifiche->setText(QString::fromStdString(TestoVerificheRiq(righe_[size_t(riga)].Memo)));
    // Sets the wrapping width from the tab's present width less 16 pixels, so 600 gives 584. A tab
    // narrower than 16 would give a negative width, which max turns into 0. The width stays fixed
    // until the next row change.
    lblVerifiche->setFixedWidth(std::max(0, lblVerifiche->parentWidget()->width() - 16));
    lblVerifiche->update();
    FillElementi(righe_[size_t(riga)].ID);
}

// Asks the engine for the elements of the certificate with this ID and writes one row for each.
// The ID comes from righe_ and is not a row number.
void TEdificioVerificheRiqualificazioneFrame::FillElementi(int ID)
{
    const std::vector<TRigaElementoRiq> elementi = ElementiRiqualificazione(*document_, *engine_, ID);
    // Sizing the grid first removes surplus rows; in those that remain, setItem replaces and
    // deletes the old cells.
    grdTrasmittanze->setRowCount(int(elementi.size()));
    for (int i = 0; i < int(elementi.size()); ++i) {
        const TRigaElementoRiq &e = elementi[size_t(i)];
        grdTrasmittanze->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(e.Struttura)));
        grdTrasmittanze->setItem(i, 1, CellaNumeroRiq(Variant(e.U)));
        // Only the limit has a "---" placeholder; the verdict beside it stays blank when the
        // element has no outcome.
        grdTrasmittanze->setItem(i, 2, CellaNumeroRiq(e.ULim, QStringLiteral("---")));
        grdTrasmittanze->setItem(i, 3, VerdettoRiqualificazione(grdTrasmittanze, e.Verifica));
    }
}

} // namespace kelvo::editor::ui
