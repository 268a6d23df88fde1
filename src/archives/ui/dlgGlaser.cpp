/*
 * Shows the Glaser check of one structure as twelve monthly thumbnails, one enlarged diagram, a
 * table per interface and the verdict lines. Execute stores a pointer to the caller's structure
 * and calls Refresh, which evaluates it and fills every part from esito_ and mesi_. Clicks on the
 * pictures switch between the two pages of Pagine, and the option buttons redraw the page in view.
 * ButtonDatiClick lets the user edit the monthly conditions in TDatiGlaserForm, recalculates the
 * structure and runs Refresh again. Months are numbered from 1 to 12, while rows, pictures and
 * arrays count from 0.
 */
#include "archives/ui/dlgGlaser.h"

#include "framework/DiagrammaGlaser.h"

#include "framework/KelvoUtils.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/GenUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

namespace {

constexpr int kMiniatura = 150;
constexpr int kGrande = 520;

// Takes a month from 1 to 12, so March, month 3, reads entry 2. The at() call throws for a month
// of 0, which is what mesi_ holds until Refresh fills it.
QString NomeMese(int mese)
{
    return QString::fromStdString(
        CapitalizeInitial(framework::KelvoFormatSettings().LongMonthNames.at(size_t(mese - 1)), false));
}

QString Cinque(double v) { return QString::fromStdString(FormattaDecimali(v, 5)); }

// The default case returns an empty style sheet, which removes the red or green left by an earlier
// evaluation.
QString Stile(TColoreEsito c)
{
    switch (c) {
    case TColoreEsito::Rosso: return "color: rgb(255,0,0)";
    case TColoreEsito::Verde: return "color: rgb(0,128,0)";
    default: return {};
    }
}

} // namespace

TGlaserForm::TGlaserForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Verifica termoigrometrica");
    auto *outer = new QVBoxLayout(this);
    auto *legenda = new QHBoxLayout;
    for (auto [testo, colore] : {std::pair{"Temperatura [°C]", "green"}, std::pair{"Pressione di saturazione [Pa]", "red"},
                                 std::pair{"Pressione parziale [Pa]", "blue"}}) {
        auto *l = new QLabel(QString("<span style='color:%1'>&#9473;&#9473;</span> %2").arg(colore, testo), this);
        legenda->addWidget(l);
    }
    legenda->addStretch(1);
    outer->addLayout(legenda);
    auto *centro = new QHBoxLayout;
    Pagine = new QStackedWidget(this);
    auto *miniature = new QWidget(Pagine);
    auto *g = new QGridLayout(miniature);
    for (int i = 0; i < 12; ++i) {
        auto *img = new QLabel(miniature);
        img->setObjectName(QString("Image%1").arg(i + 1));
        img->setFixedSize(kMiniatura, kMiniatura);
        img->setFrameShape(QFrame::StyledPanel);
        // A QLabel has no clicked signal, so mouse releases on the pictures are caught in
        // eventFilter.
        img->installEventFilter(this);
        auto *lbl = new QLabel(miniature);
        lbl->setObjectName(QString("Label%1").arg(i + 1));
        lbl->setAlignment(Qt::AlignCenter);
        // Each row of four months takes two grid rows, captions above pictures. For i = 5 the
        // caption goes to row 2 and the picture to row 3, both in column 1.
        g->addWidget(lbl, (i / 4) * 2, i % 4);
        g->addWidget(img, (i / 4) * 2 + 1, i % 4);
        Images << img;
        Labels << lbl;
    }
    Pagine->addWidget(miniature);
    auto *grande = new QWidget(Pagine);
    auto *gl = new QVBoxLayout(grande);
    Label19 = new QLabel(grande);
    Label19->setObjectName("Label19");
    Label19->setAlignment(Qt::AlignCenter);
    LargeImage = new QLabel(grande);
    LargeImage->setObjectName("LargeImage");
    LargeImage->setAlignment(Qt::AlignCenter);
    LargeImage->installEventFilter(this);
    gl->addWidget(Label19);
    gl->addWidget(LargeImage, 1);
    Pagine->addWidget(grande);
    centro->addWidget(Pagine, 1);

    auto *destra = new QVBoxLayout;
    auto *rgDiagramma = new QGroupBox("Tipo diagramma", this);
    auto *rd = new QVBoxLayout(rgDiagramma);
    rbTemperature = new QRadioButton("Temperature", rgDiagramma);
    rbPressioni = new QRadioButton("Pressioni", rgDiagramma);
    rbPressioni->setChecked(true);
    rd->addWidget(rbTemperature);
    rd->addWidget(rbPressioni);
    auto *rgSpessore = new QGroupBox("Spessore", this);
    auto *rs = new QVBoxLayout(rgSpessore);
    rbReale = new QRadioButton("Reale", rgSpessore);
    rbEquivalente = new QRadioButton("Equivalente", rgSpessore);
    rbReale->setChecked(true);
    rs->addWidget(rbReale);
    rs->addWidget(rbEquivalente);
    cbRetini = new QCheckBox("Visualizza retini", this);
    cbRetini->setChecked(true);
    auto *btnDati = new QPushButton("Dati", this);
    btnDati->setObjectName("Button1");
    destra->addWidget(rgDiagramma);
    destra->addWidget(rgSpessore);
    destra->addWidget(cbRetini);
    destra->addWidget(btnDati);
    auto *analisi = new QGroupBox("Analisi interfacce", this);
    auto *al = new QVBoxLayout(analisi);
    cbInterfaccia = new QComboBox(analisi);
    cbInterfaccia->setObjectName("cbInterfaccia");
    Griglia = new QTableWidget(12, 4, analisi);
    Griglia->setObjectName("Griglia");
    Griglia->setHorizontalHeaderLabels({"Mese", "gc [kg/m²]", "Ma [kg/m²]", "fRsi,min"});
    Griglia->verticalHeader()->hide();
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    Griglia->setColumnWidth(0, 90);
    Griglia->verticalHeader()->setDefaultSectionSize(22);
    al->addWidget(cbInterfaccia);
    al->addWidget(Griglia);
    analisi->setMinimumWidth(440);
    destra->addWidget(analisi, 1);
    centro->addLayout(destra);
    outer->addLayout(centro, 1);

    lblfRsi = new QLabel(this);
    lblfRsimax = new QLabel(this);
    lblSuperficiale = new QLabel(this);
    lblCondensa = new QLabel(this);
    lblCondensa->setWordWrap(true);
    lblVerificata = new QLabel(this);
    QFont bold = lblVerificata->font();
    bold.setBold(true);
    lblVerificata->setFont(bold);
    lblfRsi->setObjectName("lblfRsi");
    lblfRsimax->setObjectName("lblfRsimax");
    lblSuperficiale->setObjectName("lblSuperficiale");
    lblCondensa->setObjectName("lblCondensa");
    lblVerificata->setObjectName("lblVerificata");
    auto *valori = new QHBoxLayout;
    valori->addWidget(lblfRsi);
    valori->addWidget(lblfRsimax);
    valori->addStretch(1);
    outer->addLayout(valori);
    outer->addWidget(lblSuperficiale);
    outer->addWidget(lblCondensa);
    outer->addWidget(lblVerificata);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton("Chiudi", QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);

    // Only the visible page is redrawn. The thumbnails may therefore be out of date while the
    // large diagram is open, and eventFilter redraws them on the way back.
    auto ridisegna = [this] {
        if (!esito_.Calcolato) return;
        if (Pagine->currentIndex() == 1)
            ShowMonth(meseGrande_);
        else
            DisegnaMiniature();
    };
    // One button of each pair is enough: toggled fires both when it is switched on and when it is
    // switched off, so connecting its partner too would draw everything twice. The pairs stay
    // independent because each has its own group box as parent.
    connect(rbTemperature, &QRadioButton::toggled, this, ridisegna);
    connect(rbReale, &QRadioButton::toggled, this, ridisegna);
    connect(cbRetini, &QCheckBox::toggled, this, ridisegna);
    connect(btnDati, &QPushButton::clicked, this, [this] { ButtonDatiClick(); });
    connect(cbInterfaccia, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { RiempiTabella(); });
    // Moving through the table changes the month only while the large diagram is open. The row is
    // a position in mesi_, not a month number: if the list starts at October, row 0 means month
    // 10.
    connect(Griglia, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (Pagine->currentIndex() == 1 && row >= 0 && row < 12) ShowMonth(mesi_[size_t(row)]);
    });
    resize(1100, 720);
}

// The structure is not copied: s must outlive the dialog, and conditions accepted under "Dati"
// change it directly, with no undo on closing. The return value is only how the window was closed,
// not whether anything was edited. The month range is kept for later recalculations.
int TGlaserForm::Execute(engine::TStruttura &s, bool readOnly, int meseInizio, int meseFine)
{
    s_ = &s;
    readOnly_ = readOnly;
    inizio_ = meseInizio;
    fine_ = meseFine;
    Refresh();
    return exec();
}

// Needs s_ set and mesi_ filled. Captions and pictures follow the order of mesi_, so the first
// thumbnail is the starting month rather than January.
void TGlaserForm::DisegnaMiniature()
{
    const int curve = rbTemperature->isChecked() ? engine::kCurvaTemperatura : engine::kCurvePressioni;
    for (int i = 0; i < 12; ++i) {
        const int mese = mesi_[size_t(i)];
        Labels[i]->setText(NomeMese(mese));
        // The structure keeps the diagram it has just drawn, so GetDiagramma is painted before the
        // next month is requested. When drawing fails the picture is cleared, otherwise the
        // previous curves would stay under the new caption.
        if (s_->DrawGlaserDiagram(kMiniatura - 4, kMiniatura - 4, false, cbRetini->isChecked(), rbReale->isChecked(),
                                  true, curve, mese))
            Images[i]->setPixmap(QPixmap::fromImage(framework::PaintDiagrammaGlaser(*s_->GetDiagramma())));
        else
            Images[i]->clear();
        // The click handler reads the month back from this property, so it need not know the
        // picture's position.
        Images[i]->setProperty("mese", mese);
    }
}

// Re-evaluates the structure and rebuilds the whole window, returning to the thumbnails and to the
// first entry of the interface list. It does nothing before Execute has supplied a structure.
void TGlaserForm::Refresh()
{
    if (!s_) return;
    Pagine->setCurrentIndex(0);
    esito_ = ValutaGlaser(*s_);
    // The month order has to be set before the thumbnails and the table are filled, since both
    // look their months up in mesi_.
    mesi_ = MesiDaPartenza(s_->GetMesePartenza());
    DisegnaMiniature();
    // Clearing the combo and adding its first item both change the current index, and each change
    // would refill the table from a half-built list. With the signals blocked, the table is filled
    // once, by the explicit call below.
    cbInterfaccia->blockSignals(true);
    cbInterfaccia->clear();
    for (const std::string &i : esito_.Interfacce) cbInterfaccia->addItem(QString::fromStdString(i));
    cbInterfaccia->setCurrentIndex(0);
    cbInterfaccia->blockSignals(false);
    RiempiTabella();
    lblfRsi->setText(QString::fromStdString(esito_.fRsi));
    lblfRsimax->setText(QString::fromStdString(esito_.fRsiMax));
    lblSuperficiale->setText(QString::fromStdString(esito_.Superficiale));
    lblSuperficiale->setStyleSheet(Stile(esito_.ColoreSuperficiale));
    lblCondensa->setText(QString::fromStdString(esito_.Condensa));
    lblCondensa->setStyleSheet(Stile(esito_.ColoreCondensa));
    lblVerificata->setText(QString::fromStdString(esito_.Verificata));
    lblVerificata->setStyleSheet(Stile(esito_.ColoreVerificata));
}

// Entry 0 of the combo shows the totals of the whole structure, and a higher entry shows the
// interface with that index. The first and last interfaces have no figures here: with 5
// interfaces, entries 1 to 3 are read and entry 4 leaves the cells blank. An empty combo gives -1,
// which also leaves them blank.
void TGlaserForm::RiempiTabella()
{
    if (!s_) return;
    const int scelta = cbInterfaccia->currentIndex();
    const engine::TUNIMonthValues fRsimin = s_->GetfRsiminValues();
    auto cella = [](double v) { return new QTableWidgetItem(Cinque(v)); };
    for (int r = 0; r < 12; ++r) {
        const int m = mesi_[size_t(r)];
        Griglia->setItem(r, 0, new QTableWidgetItem(NomeMese(m)));
        // Fresh empty items come first because not every branch below fills every column. setItem
        // deletes the item it replaces, so no figure survives from the previous choice.
        for (int c = 1; c < 4; ++c) Griglia->setItem(r, c, new QTableWidgetItem());
        if (scelta == 0) {
            Griglia->setItem(r, 1, cella(s_->GetTotalCondensationRate(m)));
            Griglia->setItem(r, 2, cella(s_->GetTotalAccumulatedMoisture(m)));
            // A month whose value is 0 keeps an empty cell instead of showing 0.
            if (fRsimin[m] != 0) Griglia->setItem(r, 3, cella(fRsimin[m]));
        } else if (scelta > 0 && esito_.Calcolato && scelta < s_->GetInterfacceCount() - 1) {
            engine::IUNIInterfacciaPtr i = s_->GetInterfaccia(scelta);
            Griglia->setItem(r, 1, cella(i->Getg()->GetValue(m)));
            Griglia->setItem(r, 2, cella(i->GetMa()->GetValue(m)));
        }
    }
    // The third value exists only for the totals. For a single interface its column is hidden and
    // the other two widen from 80 to 110.
    Griglia->setColumnHidden(3, scelta != 0);
    Griglia->setColumnWidth(1, scelta == 0 ? 80 : 110);
    Griglia->setColumnWidth(2, scelta == 0 ? 80 : 110);
}

// Draws one month large and opens page 1. It is reached from a thumbnail, from a table row and
// from the option buttons, so it also brings the table into line with the month shown.
void TGlaserForm::ShowMonth(int mese)
{
    if (!s_ || !esito_.Calcolato) return;
    // Remembered so that a change of options can redraw the same month.
    meseGrande_ = mese;
    const int curve = rbTemperature->isChecked() ? engine::kCurvaTemperatura : engine::kCurvePressioni;
    if (s_->DrawGlaserDiagram(kGrande, kGrande - 60, true, cbRetini->isChecked(), rbReale->isChecked(), true, curve, mese))
        LargeImage->setPixmap(QPixmap::fromImage(framework::PaintDiagrammaGlaser(*s_->GetDiagramma())));
    else
        LargeImage->clear();
    Label19->setText(NomeMese(mese));
    Pagine->setCurrentIndex(1);
    for (int r = 0; r < 12; ++r)
        if (mesi_[size_t(r)] == mese && Griglia->currentRow() != r) {
            // Page 1 is already open here, so an unblocked currentCellChanged would call ShowMonth
            // again and draw the same diagram twice.
            Griglia->blockSignals(true);
            Griglia->setCurrentCell(r, 0);
            Griglia->blockSignals(false);
        }
}

// A click on the large picture goes back to the thumbnails, and a click on a thumbnail enlarges
// its month if the evaluation succeeded. These clicks are consumed, while other events go on to
// QDialog.
bool TGlaserForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LargeImage) {
            DisegnaMiniature();
            Pagine->setCurrentIndex(0);
            return true;
        }
        if (auto *l = qobject_cast<QLabel *>(watched); l && Images.contains(l) && esito_.Calcolato) {
            ShowMonth(l->property("mese").toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Passes the structure's monthly values to the data window and, if they are accepted, recalculates
// with what was typed.
void TGlaserForm::ButtonDatiClick()
{
    if (!s_) return;
    // Month values are indexed from 1 and the arrays from 0, so January moves from v[1] to a[0].
    // The lambda mensili makes the opposite shift.
    auto arr = [](const engine::TUNIMonthValues &v) {
        std::array<double, 12> a{};
        for (int m = 1; m <= 12; ++m) a[size_t(m - 1)] = v[m];
        return a;
    };
    TDatiGlaserForm dati(this);
    if (!dati.Execute(arr(s_->GetTeValues()), arr(s_->GetUReValues()), arr(s_->GetTiValues()), arr(s_->GetURiValues()),
                      readOnly_))
        return;
    auto mensili = [](const std::array<double, 12> &a) {
        engine::TUNIMonthValues v;
        for (int m = 1; m <= 12; ++m) v[m] = a[size_t(m - 1)];
        return v;
    };
    // CalculateFromHumidity is given only the indoor columns 3 and 4, so the outdoor columns 1 and
    // 2 have to be set before it. Humidities are typed in percent and passed with divisor 100 and
    // floor 5, temperatures with divisor 1 and floor -20.
    s_->SetExternalConditions(mensili(dati.ReadColumn(1, 1, -20)), mensili(dati.ReadColumn(2, 100, 5)), 0);
    s_->CalculateFromHumidity(mensili(dati.ReadColumn(3, 1, -20)), mensili(dati.ReadColumn(4, 100, 5)), inizio_, fine_);
    Refresh();
}

TDatiGlaserForm::TDatiGlaserForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Dati Glaser");
    auto *outer = new QVBoxLayout(this);
    Griglia = new QTableWidget(12, 5, this);
    Griglia->setObjectName("Griglia");
    Griglia->setHorizontalHeaderLabels({"Mese", "Te [°C]", "URe [%]", "Ti [°C]", "URi [%]"});
    Griglia->verticalHeader()->hide();
    outer->addWidget(Griglia);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    resize(480, 430);
}

// Fills the table from January to December and runs it modally. The cell texts are the only store
// for the edits: ReadColumn parses them again, so accepted values have the precision shown in the
// cells.
bool TDatiGlaserForm::Execute(const std::array<double, 12> &te, const std::array<double, 12> &ure,
                              const std::array<double, 12> &ti, const std::array<double, 12> &uri, bool readOnly)
{
    readOnly_ = readOnly;
    auto testo = [](double v) {
        return framework::ui::FormatFloat(framework::ui::TDisplayFormat{false, 1, 1}, v);
    };
    for (int r = 0; r < 12; ++r) {
        auto *mese = new QTableWidgetItem(NomeMese(r + 1));
        // The month name only labels its row, so it stays fixed even when the values can be
        // edited.
        mese->setFlags(mese->flags() & ~Qt::ItemIsEditable);
        Griglia->setItem(r, 0, mese);
        const double valori[4] = {te[size_t(r)], UmiditaPercento(ure[size_t(r)]), ti[size_t(r)],
                                  UmiditaPercento(uri[size_t(r)])};
        for (int c = 0; c < 4; ++c) {
            auto *it = new QTableWidgetItem(testo(valori[c]));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (readOnly) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            Griglia->setItem(r, c + 1, it);
        }
    }
    // A read-only window answers false even when closed with OK, so the caller does not
    // recalculate.
    return exec() == QDialog::Accepted && !readOnly_;
}

// Reads one value column back, January first. It can be called after the dialog has closed,
// because the table keeps its items.
std::array<double, 12> TDatiGlaserForm::ReadColumn(int column, double divisor, double floor) const
{
    std::array<double, 12> v{};
    // Humidity columns are capped at 100 and temperature columns at 99.9, before the floor and
    // divisor are passed on. A humidity typed as 120 goes on as 100, and a temperature of 150 as
    // 99.9.
    const double massimo = column == 2 || column == 4 ? 100 : 99.9;
    for (int r = 0; r < 12; ++r) {
        double x = 0;
        // A cell without an item counts as 0.
        if (QTableWidgetItem *it = Griglia->item(r, column); it) framework::ui::ParseTypedNumber(it->text(), x);
        v[size_t(r)] = std::min(x, massimo);
    }
    return LeggiColonna(v, divisor, floor);
}

} // namespace kelvo::archives::ui
