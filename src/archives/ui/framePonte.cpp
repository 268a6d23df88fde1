#include "archives/ui/framePonte.h"

#include "archives/PontiTermiciRegole.h"
#include "archives/ui/ArchiviComuni.h"
#include "archives/ui/dlgTrasmittanzePonti.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using namespace framework::ui;

TPonteFrame::TPonteFrame(QWidget *owner) : TPageBase(owner)
{
    auto *outer = new QVBoxLayout(Content());
    auto *g = new QGridLayout;
    cbTipo = new QComboBox(Content());
    cbTipo->setObjectName("cbTipo");
    for (const TTipoPonte &t : TipiPonte()) cbTipo->addItem(QString::fromUtf8(t.Descrizione), t.ID);
    Bind(cbTipo, "TipoPonte");
    g->addWidget(new QLabel("Tipo", Content()), 0, 0);
    g->addWidget(cbTipo, 0, 1, 1, 2);
    auto psi = [this](QWidget *&p, TqxDBCurrencyEdit *&e, const char *field, const QString &caption) {
        p = new QWidget(Content());
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        e = new TqxDBCurrencyEdit(p);
        e->setObjectName(QString("ce") + field);
        e->SetDecimalPlaces(3);
        e->SetMinValue(-10);
        e->setFixedWidth(100);
        e->SetDataBinding(DataSource, field);
        auto *l = new QLabel(caption, p);
        l->setFixedWidth(260);
        h->addWidget(l);
        h->addWidget(e);
        h->addWidget(new QLabel("W/mK", p));
        h->addStretch(1);
    };
    psi(pnlPsi, cePsi, "Psi", "Trasmittanza lineica misure interne");
    psi(pnlPsie, cePsie, "Psie", "Trasmittanza lineica misure esterne");
    g->addWidget(pnlPsi, 1, 0, 1, 2);
    g->addWidget(pnlPsie, 2, 0, 1, 2);
    btnTrasmittanza = new QPushButton("Calcola le trasmittanze", Content());
    btnTrasmittanza->setObjectName("btnTrasmittanza");
    g->addWidget(btnTrasmittanza, 1, 2, 2, 1);
    g->setColumnStretch(3, 1);
    outer->addLayout(g);
    Figura = new QLabel(Content());
    Figura->setFixedSize(300, 352);
    Figura->setAlignment(Qt::AlignCenter);
    Figura->setFrameShape(QFrame::StyledPanel);
    auto *f = new QHBoxLayout;
    f->addWidget(Figura);
    auto *legenda = new QGroupBox("Legenda", Content());
    auto *lv = new QVBoxLayout(legenda);
    for (const char *t : {"Parete", "Parete leggera (comprese muratura leggera e parete intelaiata in legno)",
                          "Strato isolante", "Soletta/Pilastro", "Telaio serramento"}) {
        auto *l = new QLabel(QString::fromUtf8(t), legenda);
        l->setWordWrap(true);
        lv->addWidget(l);
    }
    lv->addStretch(1);
    f->addWidget(legenda, 1);
    outer->addLayout(f);
    auto *b = new QHBoxLayout;
    btnCarica = new QPushButton("Carica immagine...", Content());
    btnCarica->setToolTip("Carica immagine da file");
    btnElimina = new QPushButton("Elimina immagine", Content());
    b->addWidget(btnCarica);
    b->addWidget(btnElimina);
    b->addStretch(1);
    outer->addLayout(b);
    outer->addStretch(1);

    connect(cbTipo, QOverload<int>::of(&QComboBox::activated), this, [this] {
        db::TDataSet *ds = DataSource.DataSet();
        if (ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert) &&
            Variant(cbTipo->currentData().toInt()) != ds->FieldByName("TipoPonte").Value())
            ds->FieldByName("CodiceAtlante").Clear();
        UpdateCalcMenu();
    });
    connect(btnTrasmittanza, &QPushButton::clicked, this, [this] { btnTrasmittanzaClick(); });
    connect(btnCarica, &QPushButton::clicked, this, [this] {
        TFileDialogRequest r;
        r.Caption = "Carica immagine";
        r.Filter = "Immagini|*.png;*.jpg;*.jpeg;*.bmp";
        const QString file = FileDialog(r, this);
        if (file.isEmpty()) return;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) return;
        // Large pictures make heavy documents: say so before taking one.
        if (in.size() > 3 * 1024 * 1024 &&
            MessageDlg("L'immagine selezionata supera i 3 MB e appesantirà il documento. Continuare?",
                       TMsgDlgType::Warning, QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        const QByteArray data = in.readAll();
        DataSource.Edit();
        DataSource.DataSet()->FieldByName("Figura").SetValue(Variant(Bytes(data.begin(), data.end())));
        MostraFigura();
    });
    connect(btnElimina, &QPushButton::clicked, this, [this] {
        db::TDataSet *ds = DataSource.DataSet();
        if (!ds || ds->FieldByName("Figura").IsNull()) return;
        if (MessageDlg("Si conferma l'eliminazione dell'immagine?", TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        DataSource.Edit();
        ds->FieldByName("Figura").Clear();
        MostraFigura();
    });
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataChange(field); };
}

TPonteFrame::~TPonteFrame() { DataSource.OnDataChange = nullptr; }

void TPonteFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    btnTrasmittanza->setEnabled(editable);
    btnCarica->setEnabled(editable);
    DataChange(nullptr);
}

void TPonteFrame::DataChange(db::TField *field)
{
    if (!field || field->FieldName() == "Figura") {
        MostraFigura();
        UpdateImageButtons();
    }
    if (!field || field->FieldName() == "TipoPonte") UpdateCalcMenu();
}

void TPonteFrame::MostraFigura()
{
    db::TDataSet *ds = DataSource.DataSet();
    QPixmap p;
    if (ds && ds->Active() && !ds->FieldByName("Figura").IsNull()) {
        const Bytes b = ds->FieldByName("Figura").AsBytes();
        p.loadFromData(b.data(), uint(b.size()));
    }
    Figura->setPixmap(p.isNull() ? QPixmap() : p.scaled(Figura->size() - QSize(32, 32), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    UpdateImageButtons();
}

void TPonteFrame::UpdateImageButtons()
{
    db::TDataSet *ds = DataSource.DataSet();
    btnElimina->setEnabled(Editable() && ds && ds->Active() && !ds->FieldByName("Figura").IsNull());
}

void TPonteFrame::UpdateCalcMenu()
{
    db::TDataSet *ds = DataSource.DataSet();
    const Variant tipo = ds && ds->Active() ? ds->FieldByName("TipoPonte").Value() : Variant::Null();
    const TMenuCalcolo m = MenuCalcolo(tipo, pnlPsi->isVisibleTo(this), pnlPsie->isVisibleTo(this));
    atlante_ = m.Atlante && TrovaTipoPonte(tipo) && TrovaTipoPonte(tipo)->CodiceAtlante;
    abaco_ = m.Abaco && TrovaTipoPonte(tipo) && TrovaTipoPonte(tipo)->CodiceAbaco;
    btnTrasmittanza->setVisible(m.Visibile && (atlante_ || abaco_));
    btnTrasmittanza->setFixedHeight(m.Altezza == 51 ? 51 : 24);
}

void TPonteFrame::btnTrasmittanzaClick()
{
    if (atlante_ && abaco_) {
        QMenu menu(this);
        QAction *a = menu.addAction("Calcola con atlante dei ponti termici");
        QAction *b = menu.addAction("Abaco nazionale dei ponti termici (CENED)");
        QAction *scelta = menu.exec(btnTrasmittanza->mapToGlobal(QPoint(0, btnTrasmittanza->height())));
        if (scelta == a) Atlante();
        if (scelta == b) Abaco();
    } else if (atlante_) {
        Atlante();
    } else if (abaco_) {
        Abaco();
    }
}

void TPonteFrame::Atlante()
{
    db::TDataSet *ds = DataSource.DataSet();
    const TTipoPonte *t = ds ? TrovaTipoPonte(ds->FieldByName("TipoPonte").Value()) : nullptr;
    if (!t || !t->CodiceAtlante) return;
    auto testo = [](const char *c) { return c ? QString::fromUtf8(c) : QString(); };
    TTrasmittanzePontiAtlante dialog(DatiTecniciObbligatori(), this);
    if (!dialog.Execute(ds->FieldByName("CodiceAtlante").Value(), t->CodiceAtlante, testo(t->CaptionBtr),
                        testo(t->CaptionSpessore), testo(t->CaptionU), false))
        return;
    DataSource.Edit();
    ds->FieldByName("CodiceAtlante").SetAsString(dialog.GetCodice().toStdString());
    ds->FieldByName("Psie").SetValue(dialog.GetPsiExt());
}

void TPonteFrame::Abaco()
{
    db::TDataSet *ds = DataSource.DataSet();
    const TTipoPonte *t = ds ? TrovaTipoPonte(ds->FieldByName("TipoPonte").Value()) : nullptr;
    if (!t || !t->CodiceAbaco) return;
    TTrasmittanzePontiCENED dialog(DatiTecniciObbligatori(), this);
    if (!dialog.Execute(ds->FieldByName("CodiceAtlante").Value(), t->CodiceAbaco, true)) return;
    DataSource.Edit();
    ds->FieldByName("CodiceAtlante").SetAsString(dialog.GetCodice().toStdString());
    ds->FieldByName("Psie").SetValue(dialog.GetPsiExt());
    ds->FieldByName("Psi").SetValue(dialog.GetPsiInt());
}

} // namespace kelvo::archives::ui
