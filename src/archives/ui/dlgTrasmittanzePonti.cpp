#include "archives/ui/dlgTrasmittanzePonti.h"

#include "framework/ui/NumberEdit.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using namespace framework::ui;

namespace {

QString ValorePsi(const Variant &v)
{
    return v.IsNullOrEmpty() ? QString("---") : FormatFloat(TDisplayFormat{true, 3, 3}, v.AsFloat());
}

QPixmap Figura(const Variant &blob)
{
    QPixmap p;
    if (!blob.IsNullOrEmpty()) {
        const Bytes b = blob.AsBytes();
        p.loadFromData(b.data(), uint(b.size()));
    }
    return p;
}

} // namespace

TTrasmittanzePontiBase::TTrasmittanzePontiBase(QWidget *parent) : QDialog(parent)
{
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    cmbCodice = new QComboBox(this);
    cmbCodice->setObjectName("cmbCodice");
    cmbCodice->setMinimumWidth(140);
    top->addWidget(new QLabel("Codice", this));
    top->addWidget(cmbCodice);
    lblDescrizione = new QLabel(this);
    lblDescrizione->setWordWrap(true);
    top->addWidget(lblDescrizione, 1);
    outer->addLayout(top);
    auto *centro = new QHBoxLayout;
    Immagine = new QLabel(this);
    Immagine->setFixedSize(260, 220);
    Immagine->setAlignment(Qt::AlignCenter);
    Immagine->setFrameShape(QFrame::StyledPanel);
    centro->addWidget(Immagine);
    Ingressi = new QVBoxLayout;
    centro->addLayout(Ingressi, 1);
    outer->addLayout(centro, 1);
    auto *ris = new QFormLayout;
    edTrasmittanzaPonteEst = new QLabel("---", this);
    edTrasmittanzaPonteEst->setObjectName("edTrasmittanzaPonteEst");
    ris->addRow("Trasmittanza lineica esterna [W/mK]", edTrasmittanzaPonteEst);
    pnlTrasmInterna = new QWidget(this);
    auto *pi = new QFormLayout(pnlTrasmInterna);
    pi->setContentsMargins(0, 0, 0, 0);
    edTrasmittanzaPonteInt = new QLabel("---", pnlTrasmInterna);
    edTrasmittanzaPonteInt->setObjectName("edTrasmittanzaPonteInt");
    pi->addRow("Trasmittanza lineica interna [W/mK]", edTrasmittanzaPonteInt);
    outer->addLayout(ris);
    outer->addWidget(pnlTrasmInterna);
    auto *b = new QDialogButtonBox(this);
    btnOk = b->addButton("OK", QDialogButtonBox::AcceptRole);
    btnOk->setObjectName("btnOk");
    btnOk->setEnabled(false);
    b->addButton("Annulla", QDialogButtonBox::RejectRole);
    connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(b);
    timer_.setSingleShot(true);
    timer_.setInterval(150);
    connect(&timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
    connect(cmbCodice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (cmbCodice->currentText().isEmpty()) return;
        ++aggiornamento_;
        try {
            UpdateLayout();
        } catch (...) {
            --aggiornamento_;
            throw;
        }
        --aggiornamento_;
        TimerTimer();
    });
}

QString TTrasmittanzePontiBase::GetCodice() const { return cmbCodice->currentText(); }

void TTrasmittanzePontiBase::Changed()
{
    timer_.stop();
    if (aggiornamento_ <= 0) timer_.start();
}

void TTrasmittanzePontiBase::TimerTimer()
{
    timer_.stop();
    const bool ok = Calculate();
    if (!ok) psiExt_ = psiInt_ = Variant::Null();
    MostraRisultati();
    btnOk->setEnabled(ok);
}

void TTrasmittanzePontiBase::MostraRisultati()
{
    edTrasmittanzaPonteEst->setText(ValorePsi(psiExt_));
    edTrasmittanzaPonteInt->setText(ValorePsi(psiInt_));
}

bool TTrasmittanzePontiBase::EseguiBase(const Variant &codice, bool mostraInterna,
                                         const std::vector<std::string> &codici)
{
    pnlTrasmInterna->setVisible(mostraInterna);
    cmbCodice->blockSignals(true);
    cmbCodice->clear();
    for (const std::string &c : codici) cmbCodice->addItem(QString::fromStdString(c));
    int i = codice.IsNullOrEmpty() ? -1 : cmbCodice->findText(QString::fromStdString(codice.AsString()));
    cmbCodice->setCurrentIndex(i < 0 ? 0 : i);
    cmbCodice->blockSignals(false);
    emit cmbCodice->currentIndexChanged(cmbCodice->currentIndex());
    return exec() == QDialog::Accepted;
}

// --- atlas

TTrasmittanzePontiAtlante::TTrasmittanzePontiAtlante(db::TADOConnection &data, QWidget *parent)
    : TTrasmittanzePontiBase(parent), data_(data), atlante_(data)
{
    setWindowTitle("Calcolo con Atlante Nazionale dei ponti termici");
    auto pannello = [this](QWidget *&p, QLabel *&l, TqxCurrencyEdit *&e, const QString &caption, int decimali) {
        p = new QWidget(this);
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        l = new QLabel(caption, p);
        l->setTextFormat(Qt::RichText);
        l->setFixedWidth(100);
        e = new TqxCurrencyEdit(p);
        e->SetDecimalPlaces(decimali);
        e->SetNullable(false);
        e->setFixedWidth(90);
        // The atlas is read at its table's limits: a value beyond them is used at the limit, and the user told.
        e->TellBounded = true;
        h->addWidget(l);
        h->addWidget(e);
        h->addStretch(1);
        Ingressi->addWidget(p);
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this] { Changed(); });
    };
    QLabel *lblLambda = nullptr, *lblU2 = nullptr;
    QWidget *pnlLambda = nullptr;
    pannello(pnlLambda, lblLambda, edLambda, "&lambda;<sub>mur</sub>", 3);
    pannello(pnlU, lblU, edU, "U", 3);
    pannello(pnlU2, lblU2, edU2, "U<sub>par</sub>", 3);
    pannello(pnlSpessore, lblSpessore, edSpessore, "S", 1);
    pannello(pnlSm1, lblSm1, edSm1, "S<sub>M1</sub>", 1);
    pannello(pnlSm2, lblSm1, edSm2, "S<sub>M2</sub>", 1);
    pannello(pnlBtr, lblBtr, edBtr, "b-tr", 3);
    lblSm1 = pnlSm1->findChild<QLabel *>();
    Ingressi->addStretch(1);
    connect(edSm1, &TqxCurrencyEdit::EditValueChanged, this, [this] { StratoCambiato(edSm1); });
    connect(edSm2, &TqxCurrencyEdit::EditValueChanged, this, [this] { StratoCambiato(edSm2); });
}

bool TTrasmittanzePontiAtlante::Execute(const Variant &codice, const std::string &prefisso, const QString &captionBtr,
                                        const QString &captionSpessore, const QString &captionU, bool mostraInterna)
{
    if (const std::string t = TabellaAtlanteMancante(data_); !t.empty()) throw EWarning(MessaggioTabellaMancante(t));
    const std::vector<std::string> codici = CodiciPonti(data_, "LambdaAtlantePontiTermici", prefisso);
    if (codici.empty()) throw EWarning(MessaggioTabellaMancante("LambdaAtlantePontiTermici"));
    lblBtr->setText(captionBtr);
    lblSpessore->setText("S<sub>" + captionSpessore + "</sub>");
    lblU->setText("U<sub>" + captionU + "</sub>");
    return EseguiBase(codice, mostraInterna, codici);
}

void TTrasmittanzePontiAtlante::UpdateLayout()
{
    const std::string codice = GetCodice().toStdString();
    layout_ = atlante_.Layout(codice);
    const Variant riga = db::LookupValue(data_, "SELECT Descrizione, Immagine FROM LambdaAtlantePontiTermici WHERE "
                                                "Codice = ?", codice);
    lblDescrizione->setText(QString::fromStdString(riga[0].AsString()));
    Immagine->setPixmap(Figura(riga[1]).scaled(Immagine->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblSm1->setText("S<sub>" + QString::fromStdString(layout_.CaptionSm1) + "</sub>");
    if (layout_.Layout == 0) return;
    pnlSpessore->setVisible(layout_.Spessore);
    const bool sm2 = !pnlSm2->isVisibleTo(this) && layout_.Sm2;
    pnlSm2->setVisible(layout_.Sm2);
    if (sm2) edSm2->SetEditValue(TAtlantePonti::kStratoFisso);
    pnlU->setVisible(layout_.U);
    pnlU2->setVisible(layout_.U2);
    pnlBtr->setVisible(layout_.Btr);
    auto limiti = [](TqxCurrencyEdit *e, const TIntervallo &l) {
        e->SetMinValue(l.Min);
        e->SetMaxValue(l.Max);
    };
    limiti(edSm1, layout_.LimSm);
    limiti(edSm2, layout_.LimSm);
    limiti(edSpessore, layout_.LimSpessore);
    limiti(edU, layout_.LimU);
    limiti(edU2, layout_.LimU);
    limiti(edBtr, layout_.LimBtr);
    limiti(edLambda, layout_.LimLambda);
    // The messages name each input as its label shows it now.
    for (TqxCurrencyEdit *e : {edLambda, edU, edU2, edSpessore, edSm1, edSm2, edBtr})
        if (auto *l = e->parentWidget()->findChild<QLabel *>())
            e->FieldCaption = QTextDocumentFragment::fromHtml(l->text()).toPlainText();
}

void TTrasmittanzePontiAtlante::StratoCambiato(TqxCurrencyEdit *cambiato)
{
    if (aggiornamento_ > 0 || !TAtlantePonti::HaCoppiaStrati(layout_.Layout)) return;
    ++aggiornamento_;
    (cambiato == edSm1 ? edSm2 : edSm1)->SetEditValue(TAtlantePonti::kStratoFisso);
    --aggiornamento_;
}

bool TTrasmittanzePontiAtlante::Calculate()
{
    TIngressiAtlante in;
    in.Lambda = edLambda->CurrentValue();
    in.U = edU->CurrentValue();
    in.U2 = edU2->CurrentValue();
    in.Spessore = edSpessore->CurrentValue();
    in.Sm1 = edSm1->CurrentValue();
    in.Sm2 = edSm2->CurrentValue();
    in.Btr = edBtr->CurrentValue();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<double> psi;
    try {
        psi = atlante_.Calcola(GetCodice().toStdString(), layout_, in);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!psi) return false;
    psiExt_ = *psi;
    return true;
}

// --- abacus

TTrasmittanzePontiCENED::TTrasmittanzePontiCENED(db::TADOConnection &data, QWidget *parent)
    : TTrasmittanzePontiBase(parent), data_(data)
{
    setWindowTitle("Calcolo con abaco dei ponti termici (CENED)");
    const char *titoli[4] = {"Resistenze superficiali", "Dimensioni", "Conduttività", "Trasmittanze termiche"};
    for (int i = 0; i < 4; ++i) {
        Gruppi[i] = new QGroupBox(titoli[i], this);
        new QVBoxLayout(Gruppi[i]);
        Ingressi->addWidget(Gruppi[i]);
    }
    cbUNote = new QCheckBox("Trasmittanze termiche note", this);
    Ingressi->addWidget(cbUNote);
    lblAvviso = new QLabel(this);
    lblAvviso->setObjectName("lblAvviso");
    lblAvviso->setTextFormat(Qt::RichText);
    lblAvviso->setStyleSheet("color: rgb(255,0,0)");
    lblAvviso->hide();
    Ingressi->addWidget(lblAvviso);
    Ingressi->addStretch(1);
    connect(cbUNote, &QCheckBox::toggled, this, [this](bool on) {
        if (!abaco_) return;
        abaco_->SetManual(on);
        CostruisciRighe();
        TimerTimer();
    });
}

TTrasmittanzePontiCENED::~TTrasmittanzePontiCENED() = default;

bool TTrasmittanzePontiCENED::Execute(const Variant &codice, const std::string &prefisso, bool mostraInterna)
{
    if (const std::string t = TabellaAbacoMancante(data_); !t.empty()) throw EWarning(MessaggioTabellaMancante(t));
    const std::vector<std::string> codici = CodiciPonti(data_, "AbacoPontiTermici", prefisso);
    if (codici.empty()) throw EWarning(MessaggioTabellaMancante("AbacoPontiTermici"));
    mostraInterna_ = mostraInterna;
    abaco_ = std::make_unique<TAbacoPonti>(data_);
    const bool ok = EseguiBase(codice, mostraInterna, codici);
    if (ok) {
        psiExt_ = abaco_->PsiExt();
        psiInt_ = abaco_->PsiInt();
    }
    // The rows go with their numbers' bindings.
    righe_.clear();
    abaco_.reset();
    return ok;
}

void TTrasmittanzePontiCENED::CostruisciRighe()
{
    // Each row belongs to its number's binding: unbinding frees it.
    for (int i = 0; i < abaco_->Numbers().Count(); ++i) abaco_->Numbers().Items(i)->SetEdit(nullptr);
    righe_.clear();
    for (formula::TNumber *n : abaco_->NumeriVisibili()) {
        QGroupBox *g = Gruppi[TAbacoPonti::Gruppo(n->Position()) - 1];
        std::unique_ptr<TNumberEditRow> row = TNumberEditRow::CreateRow(g);
        g->layout()->addWidget(row->Row());
        righe_.push_back(row->Row());
        connect(row->Edit(), &TqxCurrencyEdit::EditValueChanged, this, [this] { Changed(); });
        n->SetEdit(std::move(row));
    }
    for (QGroupBox *g : Gruppi) {
        bool visibile = false;
        for (QWidget *r : righe_)
            if (r->parentWidget() == g && !r->isHidden()) visibile = true;
        g->setVisible(visibile);
    }
    cbUNote->setVisible(Gruppi[3]->isVisibleTo(this));
}

void TTrasmittanzePontiCENED::UpdateLayout()
{
    if (!abaco_) return;
    const std::string codice = GetCodice().toStdString();
    // A new code frees the numbers, and with their bindings the rows.
    righe_.clear();
    abaco_->SetCode(codice);
    const Variant riga = db::LookupValue(data_, "SELECT Descrizione, Immagine FROM AbacoPontiTermici WHERE Codice = ?",
                                         codice);
    lblDescrizione->setText(QString::fromStdString(riga[0].AsString()));
    Immagine->setPixmap(Figura(riga[1]).scaled(Immagine->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    CostruisciRighe();
}

bool TTrasmittanzePontiCENED::Calculate()
{
    if (!abaco_) return false;
    const bool ok = abaco_->Calcola(mostraInterna_);
    lblAvviso->setVisible(!abaco_->Avviso().empty());
    lblAvviso->setText(QString::fromStdString(abaco_->Avviso()));
    psiExt_ = abaco_->PsiExt();
    psiInt_ = abaco_->PsiInt();
    return ok;
}

} // namespace kelvo::archives::ui
