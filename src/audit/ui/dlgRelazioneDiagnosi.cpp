#include "audit/ui/dlgRelazioneDiagnosi.h"

#include "archives/ui/ScreenTipController.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "editor/ui/impianti/frmArchiveTubazioni.h"
#include "framework/GraphicClass.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmArchiveBase.h"
#include "lib/util/Exceptions.h"
#include "framework/ui/cxSpellRichEdit.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::audit::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString QRelDiagnosi(const std::string &s) { return QString::fromStdString(s); }
QString TestoRelDiagnosi(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QRelDiagnosi(v.AsString()); }

constexpr const char *kTitoloGrandeImpresa = "Grande impresa";
constexpr const char *kTestoGrandeImpresa =
    "La grande impresa \u00e8 l'impresa che occupa almeno 250 persone, ovvero l'impresa che, ancorch\u00e8 occupi un "
    "numero minore a 250 persone, presenti un fatturato annuo superiore a 50 milioni di euro e un totale di bilancio "
    "annuo superiore a 43 milioni di euro, ai sensi del DLgs 102/2014.";

// The buttons' tags name their target: 1 client, 2 plant designer, 3
// description, 4 introduction, 5 objectives, 6 feasibility study.
const char *const kColonneTagRelDiagnosi[] = {"", "Committente", "Progettista", "DescrizioneDiagnosi", "PremessaDiagnosi",
                                   "ObiettiviDiagnosi", "FattibilitaDiagnosi"};

// The item a drag from the tree of the open archive window of that class
// carries: the window's current record, when the drag started on it and it is
// an item, not a folder; nullptr otherwise.
template <class Finestra>
db::TDataSet *ElementoDaArchivio(const QMimeData &Data)
{
    const auto *nodo = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(&Data);
    if (!nodo || !nodo->Source || nodo->Key.IsNullOrEmpty()) return nullptr;
    auto *archivio = dynamic_cast<Finestra *>(framework::ui::CurrentArchiveForm());
    if (!archivio || !archivio->isAncestorOf(nodo->Source)) return nullptr;
    db::TDataSet *dati = archivio->GetCurrentSourceDataSet();
    if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("ID") ||
        !(dati->FieldByName("ID").Value() == nodo->Key))
        return nullptr;
    if (db::TField *tipo = dati->FindField("Tipo"); tipo && !tipo->IsNull() && tipo->AsInteger() >= 1 &&
                                                   tipo->AsInteger() <= 3)
        return nullptr;
    return dati;
}

// A drop target that takes what Trascinato finds in the drag, as a copy, and
// refuses every other drag (a text editor would take plain text).
class TDestinazioneArchivio : public QObject {
public:
    TDestinazioneArchivio(QWidget *Target, std::function<db::TDataSet *(const QMimeData &)> Trascinato,
                          std::function<void(db::TDataSet &)> Prendi)
        : QObject(Target), FTrascinato(std::move(Trascinato)), FPrendi(std::move(Prendi))
    {
        Target->setAcceptDrops(true);
        Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::DragEnter && Event->type() != QEvent::DragMove && Event->type() != QEvent::Drop)
            return QObject::eventFilter(Watched, Event);
        auto *d = static_cast<QDropEvent *>(Event);
        db::TDataSet *dati = d->mimeData() && FTrascinato ? FTrascinato(*d->mimeData()) : nullptr;
        if (!dati) {
            d->ignore();
            return true;
        }
        d->setDropAction(Qt::CopyAction);
        d->accept();
        if (Event->type() == QEvent::Drop && FPrendi) FPrendi(*dati);
        return true;
    }

private:
    std::function<db::TDataSet *(const QMimeData &)> FTrascinato;
    std::function<void(db::TDataSet &)> FPrendi;
};

} // namespace

TRelazioneDiagnosiForm::TRelazioneDiagnosiForm(QWidget *parent)
    : QDialog(parent), SoggettoTrascinato(ElementoDaArchivio<editor::ui::TArchiveSoggettiForm>),
      TestoTrascinato(ElementoDaArchivio<editor::ui::TArchiveTestiForm>)
{
    setWindowTitle(QStringLiteral("Relazione diagnosi energetica"));
    setModal(true);
    BuildPages();
}

TRelazioneDiagnosiForm::~TRelazioneDiagnosiForm() = default;

std::string TRelazioneDiagnosiForm::Colonna(int Tag) const
{
    return Tag >= 1 && Tag <= 6 ? kColonneTagRelDiagnosi[Tag] : std::string();
}

QPlainTextEdit *TRelazioneDiagnosiForm::Memo(const char *Col)
{
    auto *m = new QPlainTextEdit;
    const std::string c = Col;
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, c] {
        if (FFilling || !FModel) return;
        const QString t = m->toPlainText();
        Guarded([&] { FModel->SetValore(c, t.isEmpty() ? Variant::Null() : Variant(t.toStdString())); });
        UpdateState();
    });
    return m;
}

wp::TcxSpellRichEdit *TRelazioneDiagnosiForm::MemoOrtografia(const char *Col)
{
    auto *m = new wp::TcxSpellRichEdit;
    m->setObjectName(QString::fromLatin1(Col));
    m->SetMemoMode(true);
    m->setTabChangesFocus(true);
    const std::string c = Col;
    connect(m, &QTextEdit::textChanged, this, [this, m, c] {
        if (FFilling || !FModel) return;
        const QString t = m->toPlainText();
        Guarded([&] { FModel->SetValore(c, t.isEmpty() ? Variant::Null() : Variant(t.toStdString())); });
        UpdateState();
    });
    return m;
}

QLineEdit *TRelazioneDiagnosiForm::Testo(const char *Col)
{
    auto *e = new QLineEdit;
    e->setMaxLength(255);
    const std::string c = Col;
    connect(e, &QLineEdit::textEdited, this, [this, e, c] {
        if (FFilling || !FModel) return;
        const QString t = e->text();
        Guarded([&] { FModel->SetValore(c, t.isEmpty() ? Variant::Null() : Variant(t.toStdString())); });
        UpdateState();
    });
    return e;
}

// The import button of a text or subject field, and for subjects the export.
QWidget *TRelazioneDiagnosiForm::Bottoni(QWidget *Controllo, int Tag, bool Soggetto)
{
    static const char *const importa[] = {"",
                                          "Importa committente da archivio utente",
                                          "Importa progettista da archivio utente",
                                          "Importa descrizione da archivio utente",
                                          "Importa premessa da archivio utente",
                                          "Importa obiettivi da archivio utente",
                                          "Importa studio di fattibilit\u00e0 da archivio utente"};
    // A subject or a text dragged from its open archive window lands here too.
    auto *scorrevole = qobject_cast<QAbstractScrollArea *>(Controllo);
    new TDestinazioneArchivio(
        scorrevole ? scorrevole->viewport() : Controllo,
        [this, Soggetto](const QMimeData &Data) {
            const auto &trascinato = Soggetto ? SoggettoTrascinato : TestoTrascinato;
            return trascinato ? trascinato(Data) : nullptr;
        },
        [this, Tag](db::TDataSet &Dati) { Importa(Tag, Dati); });
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Controllo);
    auto *riga = new QHBoxLayout;
    auto *imp = new QPushButton(QString::fromUtf8(importa[Tag]));
    imp->setProperty("tag", Tag);
    riga->addWidget(imp);
    connect(imp, &QPushButton::clicked, this, [this, Tag, Soggetto] {
        if (Soggetto) {
            auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
            QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
            archivio->ShowImport([this, guard, Tag](QObject *) {
                if (guard && guard->GetCurrentSourceDataSet()) Importa(Tag, *guard->GetCurrentSourceDataSet());
            });
        } else {
            auto *archivio = new editor::ui::TArchiveTestiForm(this);
            QPointer<editor::ui::TArchiveTestiForm> guard(archivio);
            archivio->ShowImport([this, guard, Tag](QObject *) {
                if (guard && guard->GetCurrentSourceDataSet()) Importa(Tag, *guard->GetCurrentSourceDataSet());
            });
        }
    });
    if (Soggetto) {
        auto *esp = new QPushButton(Tag == 1 ? QStringLiteral("Esporta committente su archivio di base")
                                             : QStringLiteral("Esporta progettista su archivio di base"));
        riga->addWidget(esp);
        connect(esp, &QPushButton::clicked, this, [this, Tag] { Esporta(Tag); });
    }
    riga->addStretch();
    l->addLayout(riga);
    return w;
}

void TRelazioneDiagnosiForm::BuildPages()
{
    auto *root = new QVBoxLayout(this);
    Pages = new QTabWidget;
    root->addWidget(Pages);

    // Informazioni generali
    auto *info = new QWidget;
    auto *gi = new QGridLayout(info);
    mmDescrizione = MemoOrtografia("DescrizioneDiagnosi");
    mmPremessa = MemoOrtografia("PremessaDiagnosi");
    gi->addWidget(new QLabel(QStringLiteral("Descrizione")), 0, 0, Qt::AlignTop);
    gi->addWidget(Bottoni(mmDescrizione, 3, false), 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Premessa")), 1, 0, Qt::AlignTop);
    gi->addWidget(Bottoni(mmPremessa, 4, false), 1, 1);
    auto *gbCatastali = new QGroupBox(QStringLiteral("Dati catastali"));
    auto *lc = new QVBoxLayout(gbCatastali);
    GridDatiCatastali = new QTableWidget(0, 4);
    GridDatiCatastali->setHorizontalHeaderLabels(
        {QStringLiteral("Sezione"), QStringLiteral("Foglio"), QStringLiteral("Particella o mappale"),
         QStringLiteral("Subalterno")});
    // Four columns of equal share: "Particella o mappale" reads whole.
    GridDatiCatastali->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lc->addWidget(GridDatiCatastali);
    auto *navC = new QHBoxLayout;
    btnAggiungiCatastale = new QPushButton(QStringLiteral("Aggiungi"));
    btnEliminaCatastale = new QPushButton(QStringLiteral("Elimina"));
    navC->addWidget(btnAggiungiCatastale);
    navC->addWidget(btnEliminaCatastale);
    navC->addStretch();
    lc->addLayout(navC);
    gi->addWidget(gbCatastali, 2, 0, 1, 2);
    Pages->addTab(info, QStringLiteral("Informazioni generali"));

    // Obiettivi e studio di fattibilità
    auto *ob = new QWidget;
    auto *go = new QGridLayout(ob);
    mmObiettivi = MemoOrtografia("ObiettiviDiagnosi");
    mmFattibilita = MemoOrtografia("FattibilitaDiagnosi");
    go->addWidget(new QLabel(QStringLiteral("Obiettivi")), 0, 0, Qt::AlignTop);
    go->addWidget(Bottoni(mmObiettivi, 5, false), 0, 1);
    go->addWidget(new QLabel(QString::fromUtf8("Studio di fattibilit\u00e0")), 1, 0, Qt::AlignTop);
    go->addWidget(Bottoni(mmFattibilita, 6, false), 1, 1);
    Pages->addTab(ob, QString::fromUtf8("Obiettivi e studio di fattibilit\u00e0"));

    // Soggetti
    auto *sog = new QWidget;
    auto *gs = new QGridLayout(sog);
    mmCommittente = Memo("Committente");
    mmCommittente->setMaximumHeight(80);
    edProgettista = Testo("Progettista");
    gs->addWidget(new QLabel(QStringLiteral("Committente")), 0, 0, Qt::AlignTop);
    gs->addWidget(Bottoni(mmCommittente, 1, true), 0, 1, 1, 2);
    gs->addWidget(new QLabel(QStringLiteral("Progettista impianti termici")), 1, 0, Qt::AlignTop);
    gs->addWidget(Bottoni(edProgettista, 2, true), 1, 1, 1, 2);
    cbGrandeImpresa = new QCheckBox(QString::fromUtf8(kTitoloGrandeImpresa));
    gs->addWidget(cbGrandeImpresa, 2, 1);
    SuggerimentoGrandeImpresa = new archives::ui::TScreenTipHolder;
    SuggerimentoGrandeImpresa->SetPopupType(archives::ui::TScreenTipPopupType::ptHelp);
    SuggerimentoGrandeImpresa->SetControl(cbGrandeImpresa);
    archives::ui::SetScreenTip(SuggerimentoGrandeImpresa, QString::fromUtf8(kTitoloGrandeImpresa),
                               QString::fromUtf8(kTestoGrandeImpresa));
    gs->addWidget(SuggerimentoGrandeImpresa, 2, 2, Qt::AlignLeft);
    gbGrandeImpresa = new QGroupBox(QStringLiteral("Dati grande impresa"));
    auto *gg = new QGridLayout(gbGrandeImpresa);
    edDenominazione = Testo("DenominazioneSociale");
    edPartitaIVA = Testo("PartitaIVA");
    edUbicazioneSede = Testo("UbicazioneSede");
    edNumeroDipendenti = new QSpinBox;
    edNumeroDipendenti->setRange(0, 9999);
    edFatturato = new QDoubleSpinBox;
    edBilancio = new QDoubleSpinBox;
    for (QDoubleSpinBox *d : {edFatturato, edBilancio}) {
        d->setDecimals(2);
        d->setRange(0, 1e12);
        d->setGroupSeparatorShown(true);
        d->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    }
    const std::pair<const char *, QWidget *> campi[] = {
        {"Denominazione sociale", edDenominazione}, {"Partita IVA", edPartitaIVA},
        {"Ubicazione sede", edUbicazioneSede},       {"Numero dipendenti", edNumeroDipendenti},
        {"Fatturato annuo [\u20ac]", edFatturato},  {"Bilancio annuo [\u20ac]", edBilancio}};
    int r = 0;
    for (const auto &[etichetta, w] : campi) {
        gg->addWidget(new QLabel(QString::fromUtf8(etichetta)), r, 0);
        gg->addWidget(w, r++, 1);
    }
    connect(edNumeroDipendenti, &QSpinBox::valueChanged, this, [this](int v) {
        if (FFilling || !FModel) return;
        Guarded([&] { FModel->SetValore("Numerodipendenti", Variant(v)); });
        UpdateState();
    });
    for (auto [d, c] : {std::pair{edFatturato, "Fatturatoannuo"}, std::pair{edBilancio, "Bilancioannuo"}}) {
        const std::string col = c;
        connect(d, &QDoubleSpinBox::valueChanged, this, [this, col](double v) {
            if (FFilling || !FModel) return;
            Guarded([&] { FModel->SetValore(col, Variant(v)); });
            UpdateState();
        });
    }
    gs->addWidget(gbGrandeImpresa, 3, 0, 1, 3);
    gbSitiAzienda = new QGroupBox(QStringLiteral("Siti azienda"));
    auto *ls = new QVBoxLayout(gbSitiAzienda);
    GridSitiAzienda = new QTableWidget(0, 1);
    GridSitiAzienda->setHorizontalHeaderLabels({QStringLiteral("Sito")});
    GridSitiAzienda->horizontalHeader()->setStretchLastSection(true);
    ls->addWidget(GridSitiAzienda);
    auto *navS = new QHBoxLayout;
    btnAggiungiSito = new QPushButton(QStringLiteral("Aggiungi"));
    btnEliminaSito = new QPushButton(QStringLiteral("Elimina"));
    navS->addWidget(btnAggiungiSito);
    navS->addWidget(btnEliminaSito);
    navS->addStretch();
    ls->addLayout(navS);
    gs->addWidget(gbSitiAzienda, 4, 0, 1, 3);
    gs->setRowStretch(5, 1);
    connect(cbGrandeImpresa, &QCheckBox::toggled, this, [this](bool v) {
        if (FFilling || !FModel) return;
        Guarded([&] { FModel->SetValore("GrandeImpresa", Variant(v)); });
        MostraGruppi();
        UpdateState();
    });
    Pages->addTab(sog, QStringLiteral("Soggetti"));

    // Immagine
    auto *img = new QWidget;
    auto *li = new QVBoxLayout(img);
    imImmagine = new QLabel;
    imImmagine->setMinimumSize(320, 240);
    imImmagine->setAlignment(Qt::AlignCenter);
    li->addWidget(imImmagine, 1);
    auto *bi = new QHBoxLayout;
    btnLoadImage = new QPushButton(QStringLiteral("Carica immagine..."));
    btnDeleteImage = new QPushButton(QStringLiteral("Elimina"));
    btnDeleteImage->setToolTip(QStringLiteral("Elimina immagine"));
    bi->addWidget(btnLoadImage);
    bi->addWidget(btnDeleteImage);
    bi->addStretch();
    li->addLayout(bi);
    connect(btnLoadImage, &QPushButton::clicked, this, [this] { CaricaImmagine(); });
    connect(btnDeleteImage, &QPushButton::clicked, this, [this] { EliminaImmagine(); });
    Pages->addTab(img, QStringLiteral("Immagine"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = new QPushButton(QStringLiteral("Stampa"));
    BtnOk->setToolTip(QStringLiteral("Salva le modifiche"));
    btnApplica = new QPushButton(QStringLiteral("Applica"));
    BtnAnnulla = new QPushButton(QStringLiteral("Annulla"));
    for (QPushButton *b : {BtnOk, btnApplica, BtnAnnulla}) buttons->addWidget(b);
    root->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(btnApplica, &QPushButton::clicked, this, [this] {
        Applica();
        Fill();
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] {
        if (FChiudi) {
            if (AskSave()) QDialog::accept();
        } else {
            reject();
        }
    });
    resize(760, 620);
}

void TRelazioneDiagnosiForm::LegaDettaglio(QTableWidget *Grid, certificates::TRigheDettaglio &Righe,
                                           std::vector<std::string> Colonne, QPushButton *Aggiungi,
                                           QPushButton *Elimina)
{
    certificates::TRigheDettaglio *righe = &Righe;
    connect(Grid, &QTableWidget::itemChanged, this, [this, righe, Colonne, Grid](QTableWidgetItem *item) {
        if (FFilling || !FModel || !item || item->column() >= int(Colonne.size())) return;
        if (!Guarded([&] {
                FModel->SetDettaglio(*righe, item->row(), Colonne[size_t(item->column())], item->text().toStdString());
            }))
            FillDettaglio(Grid, *righe, Colonne);
        UpdateState();
    });
    connect(Aggiungi, &QPushButton::clicked, this, [this, righe, Colonne, Grid] {
        if (!FModel) return;
        int riga = -1;
        Guarded([&] { riga = FModel->AggiungiDettaglio(*righe); });
        FillDettaglio(Grid, *righe, Colonne);
        if (riga >= 0) Grid->setCurrentCell(riga, 0);
        UpdateState();
    });
    connect(Elimina, &QPushButton::clicked, this, [this, righe, Colonne, Grid] {
        if (!FModel || Grid->currentRow() < 0) return;
        Guarded([&] { FModel->EliminaDettaglio(*righe, Grid->currentRow()); });
        FillDettaglio(Grid, *righe, Colonne);
        UpdateState();
    });
}

void TRelazioneDiagnosiForm::FillDettaglio(QTableWidget *Grid, const certificates::TRigheDettaglio &Righe,
                                           const std::vector<std::string> &Colonne)
{
    const bool was = FFilling;
    FFilling = true;
    Grid->setRowCount(Righe.Count());
    for (int i = 0; i < Righe.Count(); ++i)
        for (int c = 0; c < int(Colonne.size()); ++c)
            Grid->setItem(i, c, new QTableWidgetItem(TestoRelDiagnosi(Righe.Valore(i, Colonne[size_t(c)]))));
    FFilling = was;
}

void TRelazioneDiagnosiForm::Prepare(document::TDocument &Document, const Variant &CertificationId)
{
    FDocument = &Document;
    FModel = std::make_unique<TOpzioniRelazioneDiagnosi>(Document, CertificationId);
    LegaDettaglio(GridDatiCatastali, FModel->DatiCatastali, TOpzioniRelazioneDiagnosi::ColonneCatastali(),
                  btnAggiungiCatastale, btnEliminaCatastale);
    LegaDettaglio(GridSitiAzienda, FModel->SitiAzienda, {"Sito"}, btnAggiungiSito, btnEliminaSito);
    FChiudi = false;
    BtnAnnulla->setText(QStringLiteral("Annulla"));
    Pages->setCurrentIndex(0);
    Fill();
}

void TRelazioneDiagnosiForm::Execute(document::TDocument &Document, const Variant &CertificationId)
{
    Prepare(Document, CertificationId);
    try {
        exec();
    } catch (...) {
        if (FModel) FModel->CancelEdits();
        throw;
    }
    if (FModel) FModel->CancelEdits();
}

void TRelazioneDiagnosiForm::Fill()
{
    if (!FModel) return;
    const bool was = FFilling;
    FFilling = true;
    FModel->Preparing = true;
    const std::pair<wp::TcxSpellRichEdit *, const char *> memo[] = {{mmDescrizione, "DescrizioneDiagnosi"},
                                                                    {mmPremessa, "PremessaDiagnosi"},
                                                                    {mmObiettivi, "ObiettiviDiagnosi"},
                                                                    {mmFattibilita, "FattibilitaDiagnosi"}};
    for (const auto &[m, c] : memo)
        if (m->toPlainText() != QRelDiagnosi(FModel->Testo(c))) m->setPlainText(QRelDiagnosi(FModel->Testo(c)));
    if (mmCommittente->toPlainText() != QRelDiagnosi(FModel->Testo("Committente")))
        mmCommittente->setPlainText(QRelDiagnosi(FModel->Testo("Committente")));
    const std::pair<QLineEdit *, const char *> testi[] = {{edProgettista, "Progettista"},
                                                          {edDenominazione, "DenominazioneSociale"},
                                                          {edPartitaIVA, "PartitaIVA"},
                                                          {edUbicazioneSede, "UbicazioneSede"}};
    for (const auto &[e, c] : testi) e->setText(QRelDiagnosi(FModel->Testo(c)));
    auto numero = [this](const char *c) {
        const Variant v = FModel->Valore(c);
        return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    };
    edNumeroDipendenti->setValue(int(numero("Numerodipendenti")));
    edFatturato->setValue(numero("Fatturatoannuo"));
    edBilancio->setValue(numero("Bilancioannuo"));
    const Variant g = FModel->Valore("GrandeImpresa");
    cbGrandeImpresa->setChecked(!g.IsNullOrEmpty() && g.AsBoolean());
    FillDettaglio(GridDatiCatastali, FModel->DatiCatastali, TOpzioniRelazioneDiagnosi::ColonneCatastali());
    FillDettaglio(GridSitiAzienda, FModel->SitiAzienda, {"Sito"});
    MostraImmagine();
    FModel->Preparing = false;
    FFilling = was;
    // The company's groups follow the stored flag from the start.
    MostraGruppi();
    UpdateState();
}

void TRelazioneDiagnosiForm::MostraGruppi()
{
    const bool grande = cbGrandeImpresa->isChecked();
    gbGrandeImpresa->setVisible(grande);
    gbSitiAzienda->setVisible(grande);
}

void TRelazioneDiagnosiForm::MostraImmagine()
{
    const Variant v = FModel ? FModel->Valore("ImmagineDiagnosi") : Variant::Null();
    QImage img;
    if (!v.IsNullOrEmpty()) {
        const Bytes b = v.AsBytes();
        if (framework::GraphicClassFromStream(b) != framework::TGraphicClass::None)
            img.loadFromData(b.data(), int(b.size()));
    }
    if (img.isNull())
        imImmagine->setPixmap(QPixmap());
    else
        imImmagine->setPixmap(QPixmap::fromImage(img).scaled(imImmagine->size(), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
    btnDeleteImage->setEnabled(!v.IsNullOrEmpty());
}

void TRelazioneDiagnosiForm::CaricaImmagine()
{
    if (!FModel) return;
    framework::ui::TFileDialogRequest r;
    r.Caption = QStringLiteral("Carica immagine");
    r.Filter = QStringLiteral("Immagini|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.wmf;*.emf;*.tif;*.tiff|Tutti i file|*.*");
    const QString file = framework::ui::FileDialog(r, this);
    if (file.isEmpty() || !QFile::exists(file)) return;
    framework::ui::WarnIfImageTooLarge(file, this);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Warn(QStringLiteral("Impossibile aprire il file ") + file);
        return;
    }
    const QByteArray dati = f.readAll();
    Guarded([&] { FModel->SetValore("ImmagineDiagnosi", Variant(Bytes(dati.begin(), dati.end()))); });
    MostraImmagine();
    UpdateState();
}

void TRelazioneDiagnosiForm::EliminaImmagine()
{
    if (!FModel || FModel->Valore("ImmagineDiagnosi").IsNullOrEmpty()) return;
    if (MessageDlg(QStringLiteral("Si conferma l'eliminazione dell'immagine?"), TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    Guarded([&] { FModel->SetValore("ImmagineDiagnosi", Variant::Null()); });
    MostraImmagine();
    UpdateState();
}

void TRelazioneDiagnosiForm::Importa(int Tag, const db::TDataSet &Sorgente)
{
    const std::string col = Colonna(Tag);
    const char *campo = Tag <= 2 ? "Nome" : "Testo";
    if (!FModel || col.empty() || !Sorgente.Active() || Sorgente.IsEmpty() || !Sorgente.FindField(campo)) return;
    const Variant v = Sorgente.FindField(campo)->Value();
    Guarded([&] { FModel->SetValore(col, v.IsNullOrEmpty() ? Variant::Null() : Variant(v.AsString())); });
    Fill();
}

void TRelazioneDiagnosiForm::Esporta(int Tag)
{
    if (!FModel || !FDocument) return;
    auto *manager = dynamic_cast<framework::TDocsManager *>(FDocument->Owner());
    framework::TArchiveSoggetti *archivio = manager ? manager->GetUserArchiveSoggetti() : nullptr;
    if (!archivio) return;
    if (!archivio->tblSoggetti.Active()) archivio->tblSoggetti.Open();
    if (Guarded([&] { FModel->EsportaSoggetto(archivio->tblSoggetti, Colonna(Tag)); }))
        MessageDlg(QStringLiteral("Esportazione nell'archivio utente avvenuta con successo."), TMsgDlgType::Information,
                   QMessageBox::Ok, this);
}

bool TRelazioneDiagnosiForm::Applica()
{
    return FModel && Guarded([&] { FModel->Apply(); });
}

void TRelazioneDiagnosiForm::Stampa()
{
    if (!FModel) return;
    if (!Applica()) return;
    Fill();
    if (!Guarded([&] { FModel->CheckStampa(); })) return;
    if (OnStampa && !Guarded([&] { OnStampa(FModel->CertificationId); })) return;
    QDialog::accept();
}

void TRelazioneDiagnosiForm::UpdateState()
{
    const bool modificato = FModel && FModel->Modified();
    btnApplica->setEnabled(modificato);
    if (modificato && !FChiudi) {
        // Once something is edited, the button closes with an OK result.
        FChiudi = true;
        BtnAnnulla->setText(QStringLiteral("Chiudi"));
    }
}

void TRelazioneDiagnosiForm::Warn(const QString &Text)
{
    MessageDlg(QString(Text).replace('\r', '\n'), TMsgDlgType::Warning, QMessageBox::Ok, this);
}

bool TRelazioneDiagnosiForm::Guarded(const std::function<void()> &Action)
{
    try {
        Action();
        return true;
    } catch (const EWarning &e) {
        Warn(QRelDiagnosi(e.what()));
    } catch (const std::exception &) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
    return false;
}

bool TRelazioneDiagnosiForm::AskSave()
{
    if (!FModel || !FModel->Modified()) return true;
    const auto answer = MessageDlg(QStringLiteral("Si conferma la modifica dei dati ?"), TMsgDlgType::Confirmation,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return Applica();
    FModel->CancelEdits();
    return true;
}

void TRelazioneDiagnosiForm::reject()
{
    if (AskSave()) QDialog::reject();
}

void TRelazioneDiagnosiForm::closeEvent(QCloseEvent *event)
{
    if (AskSave())
        event->accept();
    else
        event->ignore();
}

} // namespace kelvo::audit::ui
