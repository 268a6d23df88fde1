/*
 * Builds, fills and reads back the Liguria certificate dialog on top of the base form. BuildPages
 * lets the base create its controls, then hides, rebinds or replaces some of them and adds two
 * grids for the recommended measures. Fill and FillRaccomandazioni copy the model into the
 * controls with FFilling raised, and the handlers connected here return while it is raised, so
 * filling is not mistaken for an edit. A user's edit goes from such a handler into the model and
 * ends with UpdateState. The model is made by NuovoModello and reached through ModelloLiguria,
 * which can be null.
 */
#include "dlgAttestatoPrestazioneEnergeticaLiguria.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "editor/EdificioOutput.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/KelvoUtils.h"
#include "reports/ReportFormat.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace kelvo::certificates::ui {

namespace {

QString QLig(const std::string &s) { return QString::fromStdString(s); }

// Formats a value for a cell; null or empty gives an empty text, not a zero. With decimali 2 the
// pattern is "0.00"; with 0 decimals and migliaia it is "#,##0", so 1250 gets a thousands
// separator.
QString NumeroLig(const Variant &v, int decimali, bool migliaia = false)
{
    if (v.IsNullOrEmpty()) return {};
    std::string pattern = decimali > 0 ? "0." + std::string(size_t(decimali), '0') : "0";
    if (migliaia) pattern = "#,##" + pattern;
    return QLig(reports::FormatFloatPattern(pattern, v.AsFloat()));
}

// The columns of the measures' grid.
enum ColonnaLiguria { kLigNome, kLigEPinv, kLigEtag, kLigEPacs, kLigEmissioni, kLigCosto, kLigEPgl, kLigClasse, kLigTR, kLigUtilizza, kLigColonne };
// The order must follow ColonnaLiguria, because a heading's position is its column number.
// kLigColonne closes the enumeration and so gives the number of columns.
constexpr const char *kIntestazioniLiguria[kLigColonne] = {
    "Interventi",           "EPi,invol [kWh/m\u00b2]", "Rendimento globale risc.", "EPacs [kWh/m\u00b2]",
    "Emissioni CO2 [t/anno]", "Costo [\u20ac]",          "EPgl [kWh/m\u00b2]",        "Classe",
    "Tempo di ritorno (anni)", "Utilizza"};
// The decimals of the Liguria value columns.
constexpr int kDecimaliLiguria[5] = {1, 2, 1, 1, 0};

// Hides a control and the caption in front of it on its grid.
void NascondiConEtichettaLiguria(QWidget *W)
{
    // A null control is accepted, as is one that sits in no grid: then only the control itself, if
    // there is one, is hidden.
    if (!W) return;
    W->hide();
    auto *grid = W->parentWidget() ? qobject_cast<QGridLayout *>(W->parentWidget()->layout()) : nullptr;
    if (!grid) return;
    const int i = grid->indexOf(W);
    if (i < 0) return;
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(i, &r, &c, &rs, &cs);
    // A control in the first column has no cell in front of it, and column -1 must not be asked
    // for.
    if (c == 0) return;
    // Only a QLabel is hidden; another kind of control in the neighbouring cell stays visible.
    if (QLayoutItem *l = grid->itemAtPosition(r, c - 1))
        if (auto *label = qobject_cast<QLabel *>(l->widget())) label->hide();
}

} // namespace

TAttestatoPrestazioneEnergeticaLiguriaForm::TAttestatoPrestazioneEnergeticaLiguriaForm(QWidget *parent)
    : TAttestatoPrestazioneEnergeticaForm(parent)
{
    setObjectName("AttestatoPrestazioneEnergeticaLiguriaForm");
}

TAttestatoPrestazioneLiguria *TAttestatoPrestazioneEnergeticaLiguriaForm::ModelloLiguria() const
{
    // Gives null before a model exists and also when the model is of another kind, so callers test
    // the result before use.
    return dynamic_cast<TAttestatoPrestazioneLiguria *>(FModel.get());
}

std::unique_ptr<TAttestatoPrestazioneEnergetica> TAttestatoPrestazioneEnergeticaLiguriaForm::NuovoModello(
    document::TDocument &Document, bool)
{
    // The flag is ignored: the same model class serves in both cases. ModelloLiguria relies on
    // this type for its cast.
    return std::make_unique<TAttestatoPrestazioneLiguria>(Document);
}

void TAttestatoPrestazioneEnergeticaLiguriaForm::BuildPages()
{
    // The base must run first, since everything below hides, renames or replaces controls that it
    // creates.
    TAttestatoPrestazioneEnergeticaForm::BuildPages();

    // Informazioni generali
    NascondiConEtichettaLiguria(cbValidita);
    // The entry is found by its data and not by its position, so the order of the list does not
    // matter; if it is absent, nothing is removed.
    if (const int i = cbRichiesta->findData(5); i >= 0) cbRichiesta->removeItem(i);
    // Hiding the parent takes everything inside it out of view, not just the first button.
    if (rbServizi[0] && rbServizi[0]->parentWidget()) rbServizi[0]->parentWidget()->hide();
    cbAttoNotorio->hide();

    // Edificio
    CreaTipologie();
    // The groups are recognised by their titles, so these texts must stay equal to those the base
    // sets; a group with another title stays visible.
    for (QGroupBox *g : findChildren<QGroupBox *>())
        if (g->title() == "Fonti rinnovabili" || g->title() == "Sopralluoghi" || g->title() == "Dati di ingresso")
            g->hide();

    // Soggetti
    for (int i = 0; i < Pages->count(); ++i)
        if (Pages->tabText(i) == "Soggetti") Pages->setTabVisible(i, false);

    // Soggetto certificatore
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == "Ordine/Iscrizione") l->setText("Numero");
    // The field shown as "Ordine/Iscrizione" in the base is now called "Numero", so its binding
    // moves too: from the certifier's OrdineSoggettoCertificatore to NumeroSoggettoCertificatore
    // in the general data. The loop takes references, because a copy would leave FLegami
    // unchanged.
    for (TLegame &l : FLegami)
        if (l.Origine == TOrigine::Certificatore && l.Colonna == "OrdineSoggettoCertificatore") {
            l.Origine = TOrigine::DatiGenerali;
            l.Colonna = "NumeroSoggettoCertificatore";
        }

    CreaRaccomandazioni();
    NascondiLiguria();
}

// Runs at the end of BuildPages and again after each base Fill, which may have made some of these
// controls visible again.
void TAttestatoPrestazioneEnergeticaLiguriaForm::NascondiLiguria()
{
    // What the base shows by the calculation or the certificate kind stays hidden here.
    for (QGroupBox *g : gbImpianti) g->hide();
    gbIlluminazione->hide();
    for (QRadioButton *rb : rbTipoCertificatore) rb->hide();
    for (QPushButton *b : {btnToggleCertificatori, btnPrimo, btnSecondo, btnStampa}) b->hide();
    pnlCertificazione->hide();
    pnlQualificazione->hide();
}

void TAttestatoPrestazioneEnergeticaLiguriaForm::CreaTipologie()
{
    // The base controls are looked up by object name. If either is missing, both combo boxes stay
    // null, and Fill tests for that before using them.
    QWidget *edilizia = findChild<QWidget *>("TipologiaEdilizia");
    QWidget *costruttiva = findChild<QWidget *>("TipologiaCostruttiva");
    if (!edilizia || !costruttiva) return;
    auto *grid = qobject_cast<QGridLayout *>(edilizia->parentWidget()->layout());
    cbTipologiaEdilizia = new QComboBox;
    cbTipologiaEdilizia->setObjectName("VeNetTipologiaEdilizia");
    int id = 1;
    // The number stored is the entry's place counted from 1: the first entry carries 1, the second
    // 2. Changing the order of the list would therefore change what already stored numbers mean.
    // The construction kind below is stored as its text, with no number.
    for (const char *t : TipologieEdilizieLiguria()) cbTipologiaEdilizia->addItem(QString::fromUtf8(t), id++);
    cbTipologiaCostruttiva = new QComboBox;
    cbTipologiaCostruttiva->setObjectName("VeNetTipologiaCostruttiva");
    for (const char *t : TipologieCostruttiveLiguria()) cbTipologiaCostruttiva->addItem(QString::fromUtf8(t));
    // Each new combo box takes the row, column and spans of the control it replaces, so the
    // caption in front of it stays in place. The old control is hidden, not deleted.
    for (auto [vecchio, nuovo] : {std::pair<QWidget *, QComboBox *>{edilizia, cbTipologiaEdilizia},
                                  std::pair<QWidget *, QComboBox *>{costruttiva, cbTipologiaCostruttiva}}) {
        vecchio->hide();
        if (!grid) continue;
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(vecchio), &r, &c, &rs, &cs);
        grid->addWidget(nuovo, r, c, rs, cs);
    }
    // The activated signal comes from a user's choice and not from setCurrentIndex. FFilling is
    // still tested, as in the other handlers.
    connect(cbTipologiaEdilizia, &QComboBox::activated, this, [this](int i) {
        if (FFilling || !FModel || i < 0) return;
        Guarded([&] { FModel->SetDatiGenerali("VeNetTipologiaEdilizia", cbTipologiaEdilizia->itemData(i).toInt()); });
        UpdateState();
    });
    connect(cbTipologiaCostruttiva, &QComboBox::activated, this, [this](int i) {
        if (FFilling || !FModel || i < 0) return;
        Guarded([&] {
            FModel->SetDatiGenerali("VeNetTipologiaCostruttiva", cbTipologiaCostruttiva->itemText(i).toStdString());
        });
        UpdateState();
    });
}

void TAttestatoPrestazioneEnergeticaLiguriaForm::CreaRaccomandazioni()
{
    // The base grids stay, hidden: the Liguria grids take their place.
    GridInterventi->hide();
    GridPER->hide();
    auto *page = GridInterventi->parentWidget();
    auto *l = page ? qobject_cast<QVBoxLayout *>(page->layout()) : nullptr;
    GridInterventiLiguria = new QTableWidget(kRigheLiguria, kLigColonne);
    GridInterventiLiguria->setObjectName("GridInterventiLiguria");
    GridPERLiguria = new QTableWidget(1, kLigColonne);
    GridPERLiguria->setObjectName("GridPERLiguria");
    // Long headings on two lines, broken at the blank nearest their middle:
    // the narrow value columns leave the measure's name its room.
    QStringList h;
    // For "Rendimento globale risc.", 24 characters, the middle is 12 and the blanks are at 10 and
    // 18; 10 is nearer, so the break falls after "Rendimento". A heading of up to 10 characters,
    // such as "Costo [€]", stays on one line, and of two equally near blanks the first wins.
    for (const char *c : kIntestazioniLiguria) {
        QString t = QString::fromUtf8(c);
        int best = -1;
        for (int i = 0; i < t.size(); ++i)
            if (t[i] == ' ' && (best < 0 || std::abs(i - t.size() / 2) < std::abs(best - t.size() / 2))) best = i;
        if (t.size() > 10 && best > 0) t[best] = '\n';
        h << t;
    }
    // Both grids get the same columns and widths, so the achievable row lines up under the
    // measures and can do without a header of its own.
    for (QTableWidget *g : {GridInterventiLiguria, GridPERLiguria}) {
        g->setHorizontalHeaderLabels(h);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < kLigColonne; ++c) g->setColumnWidth(c, 96);
        // Room for the measures' names beside the value columns.
        g->setMinimumWidth((kLigColonne - 1) * 96 + 260);
        g->setWordWrap(true);
    }
    GridPERLiguria->horizontalHeader()->hide();
    // The achievable row's name wraps on two lines.
    GridPERLiguria->verticalHeader()->setDefaultSectionSize(2 * GridPERLiguria->fontMetrics().lineSpacing() + 8);
    GridPERLiguria->setMaximumHeight(GridPERLiguria->verticalHeader()->defaultSectionSize() + 24);
    GridInterventiLiguria->setMaximumHeight(180);
    GridInterventiLiguria->setToolTip(GridInterventi->toolTip());
    GridPERLiguria->setToolTip(GridPER->toolTip());
    for (int i = 0; i < kRigheLiguria; ++i) {
        auto *combo = new QComboBox;
        // The name may be picked or typed freely. The empty first entry lets the user clear a
        // measure.
        combo->setEditable(true);
        combo->addItem(QString());
        for (int k = 1; k <= 13; ++k) combo->addItem(QLig(engine::DescrizioneIntervento(k)));
        // The list shows the measures' whole names, wider than the cell.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        GridInterventiLiguria->setCellWidget(i, kLigNome, combo);
        // This signal also fires when FillRaccomandazioni sets the text. Without the FFilling
        // test, merely showing a certificate would mark its recommendations as changed.
        connect(combo, &QComboBox::currentTextChanged, this, [this, i](const QString &t) {
            if (FFilling || !FModel) return;
            FModel->Raccomandazioni.Righe[size_t(i)].Nome = t.toStdString();
            FModel->RaccomandazioniModificate();
            UpdateState();
        });
        auto *check = new QCheckBox;
        check->setObjectName(QString("cbUtilizza%1").arg(i));
        GridInterventiLiguria->setCellWidget(i, kLigUtilizza, check);
        connect(check, &QCheckBox::clicked, this, [this, i](bool on) {
            if (FFilling || !ModelloLiguria()) return;
            ModelloLiguria()->SetUtilizza(i, on);
            // All rows are read again from the model, so the other check boxes show whatever
            // SetUtilizza left in their rows.
            FillRaccomandazioni();
            UpdateState();
        });
    }
    if (l) {
        const int at = l->indexOf(GridInterventi);
        // Both inserts use the same index, and the second pushes the first down. The achievable
        // row must therefore go in first to end up below the measures.
        l->insertWidget(at < 0 ? 0 : at, GridPERLiguria);
        l->insertWidget(at < 0 ? 0 : at, GridInterventiLiguria);
    }
    connect(GridInterventiLiguria, &QTableWidget::cellChanged, this,
            [this](int row, int col) { LeggiCella(GridInterventiLiguria, row, col); });
    connect(GridPERLiguria, &QTableWidget::cellChanged, this,
            [this](int row, int col) { LeggiCella(GridPERLiguria, row, col); });
}

void TAttestatoPrestazioneEnergeticaLiguriaForm::LeggiCella(QTableWidget *Grid, int Row, int Column)
{
    TAttestatoPrestazioneLiguria *m = ModelloLiguria();
    // Filling a cell with setItem also raises cellChanged, hence the FFilling test. Names and
    // check boxes have handlers of their own, and the achievable row's first and last cells hold
    // nothing to read.
    if (FFilling || !m || Column == kLigNome || Column == kLigUtilizza || !Grid->item(Row, Column)) return;
    const bool per = Grid == GridPERLiguria;
    const QString t = Grid->item(Row, Column)->text().trimmed();
    bool ok = true;
    // Null is the starting value, so emptying a cell clears the stored value and is no error.
    Variant v = Variant::Null();
    if (Column == kLigClasse) {
        ok = t.size() <= 2;
        v = t.isEmpty() ? Variant::Null() : Variant(t.toStdString());
    } else if (Column == kLigTR) {
        const int x = t.toInt(&ok);
        // toInt reports failure on an empty text, which is allowed here, so ok is worked out
        // again. "15" passes; "100" fails on its length and "-1" on its sign.
        ok = t.isEmpty() || (ok && t.size() <= 2 && x >= 0);
        if (ok && !t.isEmpty()) v = Variant(x);
    } else if (!t.isEmpty()) {
        QString n = t;
        // The cost is shown in whole euro with thousands separators: there the
        // separator is no decimal point.
        if (Column == kLigCosto) n.remove(QChar(framework::KelvoFormatSettings().ThousandSeparator));
        // The order counts: with "." for thousands and "," for decimals, the cost "1.250,5" first
        // becomes "1250,5" and then "1250.5". Done the other way round, the removal would also
        // take out the decimal point.
        n.replace(QChar(framework::KelvoFormatSettings().DecimalSeparator), QChar('.'));
        const double x = n.toDouble(&ok);
        if (ok) v = Variant(x);
    }
    if (!ok) {
        Warn(Column == kLigClasse ? "La classe ha al massimo 2 caratteri."
             : Column == kLigTR   ? "Tempo di ritorno non valido: un numero intero di anni, al massimo 2 cifre."
                               : "Valore non valido: inserire un numero.");
        // Filling again from the model, which the bad input never reached, puts the last accepted
        // value back in the cell.
        FillRaccomandazioni();
        return;
    }
    // The five Liguria values are numbered from 0 in the model, so kLigCosto, column 5, becomes
    // index 4. Row -1 stands for the achievable performance.
    if (Column >= kLigEPinv && Column <= kLigCosto) {
        m->SetValore(per ? -1 : Row, Column - kLigEPinv, v);
    } else {
        // The other three columns are written straight into the row, so the model has to be told
        // with RaccomandazioniModificate.
        TRigaPre2015 &riga = per ? m->Raccomandazioni.PER : m->Raccomandazioni.Righe[size_t(Row)];
        (Column == kLigEPgl ? riga.Prestazione : Column == kLigClasse ? riga.Classe : riga.TempoRitorno) = v;
        m->RaccomandazioniModificate();
    }
    UpdateState();
}

void TAttestatoPrestazioneEnergeticaLiguriaForm::FillRaccomandazioni()
{
    TAttestatoPrestazioneLiguria *m = ModelloLiguria();
    if (!m || !GridInterventiLiguria) return;
    // The previous state is put back at the end instead of false, so a call made during another
    // filling does not end that one early.
    const bool was = FFilling;
    FFilling = true;
    const auto valori = [&](QTableWidget *g, int row, int modelRow, const TRigaPre2015 &r) {
        // The model row is passed apart from the grid row because the achievable performance is
        // row 0 of its grid but -1 in the model. Index 4, the cost, is the one with thousands
        // separators.
        for (int c = 0; c < 5; ++c)
            g->setItem(row, kLigEPinv + c, new QTableWidgetItem(NumeroLig(m->Valore(modelRow, c), kDecimaliLiguria[c], c == 4)));
        g->setItem(row, kLigEPgl, new QTableWidgetItem(NumeroLig(r.Prestazione, 1)));
        g->setItem(row, kLigClasse, new QTableWidgetItem(r.Classe.IsNullOrEmpty() ? QString() : QLig(r.Classe.AsString())));
        g->setItem(row, kLigTR,
                   new QTableWidgetItem(r.TempoRitorno.IsNullOrEmpty() ? QString() : QLig(r.TempoRitorno.AsString())));
    };
    for (int i = 0; i < kRigheLiguria; ++i) {
        const TRigaPre2015 &r = m->Raccomandazioni.Righe[size_t(i)];
        if (auto *combo = qobject_cast<QComboBox *>(GridInterventiLiguria->cellWidget(i, kLigNome)))
            combo->setCurrentText(QLig(r.Nome));
        valori(GridInterventiLiguria, i, i, r);
        if (auto *check = qobject_cast<QCheckBox *>(GridInterventiLiguria->cellWidget(i, kLigUtilizza))) {
            // A mark never set is null and shows as unchecked.
            const Variant &u = m->Righe[size_t(i)].Utilizza;
            check->setChecked(!u.IsNullOrEmpty() && u.AsBoolean());
        }
    }
    // The achievable row has a fixed name in place of a combo box. Only the editable flag is
    // removed, so the cell can still be selected.
    auto *fisso = new QTableWidgetItem("PRESTAZIONE ENERGETICA RAGGIUNGIBILE");
    fisso->setFlags(fisso->flags() & ~Qt::ItemIsEditable);
    GridPERLiguria->setItem(0, kLigNome, fisso);
    valori(GridPERLiguria, 0, -1, m->Raccomandazioni.PER);
    // An empty read-only item keeps the user from typing under "Utilizza", which has no meaning
    // for this row.
    auto *vuota = new QTableWidgetItem;
    vuota->setFlags(vuota->flags() & ~Qt::ItemIsEditable);
    GridPERLiguria->setItem(0, kLigUtilizza, vuota);
    FFilling = was;
}

void TAttestatoPrestazioneEnergeticaLiguriaForm::Fill()
{
    TAttestatoPrestazioneEnergeticaForm::Fill();
    TAttestatoPrestazioneLiguria *m = ModelloLiguria();
    if (!m) return;
    const bool was = FFilling;
    FFilling = true;
    if (cbTipologiaEdilizia) {
        // The column is looked for first, so a data set without it shows no choice instead of
        // failing.
        const Variant e = m->DatiGenerali.FindField("VeNetTipologiaEdilizia")
                              ? m->DatiGenerali.FieldByName("VeNetTipologiaEdilizia").Value()
                              : Variant::Null();
        // A number that is not in the list gives -1 from findData, which leaves the combo box with
        // nothing selected, just as for a null value.
        cbTipologiaEdilizia->setCurrentIndex(e.IsNullOrEmpty() ? -1 : cbTipologiaEdilizia->findData(e.AsInteger()));
        const Variant c = m->DatiGenerali.FindField("VeNetTipologiaCostruttiva")
                              ? m->DatiGenerali.FieldByName("VeNetTipologiaCostruttiva").Value()
                              : Variant::Null();
        cbTipologiaCostruttiva->setCurrentIndex(c.IsNullOrEmpty() ? -1
                                                                  : cbTipologiaCostruttiva->findText(QLig(c.AsString())));
    }
    FFilling = was;
    // This must follow the base Fill, which shows controls according to the calculation and the
    // kind of certificate.
    NascondiLiguria();
    FillRaccomandazioni();
    // Measures the opening dropped are stored by "Applica".
    if (m->InterventiPotati) btnApplica->setEnabled(true);
}

void TAttestatoPrestazioneEnergeticaLiguriaForm::Mostra()
{
    TAttestatoPrestazioneEnergeticaForm::Mostra();
    // Set after the base call so that this title is the one that stays.
    setWindowTitle("Attestato di prestazione energetica");
}

void RegistraAttestatoLiguria()
{
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaLiguriaForm", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        // Moves the document to the requested certificate before the dialog runs; a request
        // without one leaves the current record as it is.
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        TAttestatoPrestazioneEnergeticaLiguriaForm dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document, true);
    });
}

} // namespace kelvo::certificates::ui
