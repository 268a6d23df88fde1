#include "frameGeneratoreEnergiaElettrica.h"

#include "archives/ui/dlgImportValue.h"
#include "editor/GeneratoriElettrici.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace imp = editor::impianti;

namespace {

// Month cells: numbers from 0 to the maximum that fit the stored width.
class TDelegatoMese : public QStyledItemDelegate {
public:
    TDelegatoMese(QObject *parent, double massimo, int decimali)
        : QStyledItemDelegate(parent), massimo_(massimo), decimali_(decimali)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QDoubleSpinBox(parent);
        e->setRange(0, massimo_);
        e->setDecimals(decimali_);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setGroupSeparatorShown(decimali_ == 0);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QDoubleSpinBox *>(editor)->setValue(index.data(Qt::EditRole).toDouble());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *e = static_cast<QDoubleSpinBox *>(editor);
        e->interpretText();
        model->setData(index, e->value(), Qt::EditRole);
    }
    // In the program's locale, as every other number of the page.
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return framework::ui::FormatFixed(value.toDouble(), decimali_);
    }

private:
    double massimo_;
    int decimali_;
};

QHBoxLayout *ConUnitaElettrica(QWidget *editor, const QString &unit)
{
    auto *h = new QHBoxLayout;
    h->addWidget(editor);
    if (!unit.isEmpty()) h->addWidget(new QLabel(unit));
    h->addStretch();
    return h;
}

TqxCurrencyEdit *NumeroElettrico(TPageBase &page, const char *name, const std::string &field, int decimals,
                                 std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt)
{
    auto *e = new TqxDBCurrencyEdit(&page);
    e->setObjectName(QString::fromLatin1(name));
    e->SetDecimalPlaces(decimals);
    if (min) e->SetMinValue(*min);
    if (max) e->SetMaxValue(*max);
    e->setMinimumWidth(110);
    e->setMaximumWidth(140);
    e->SetDataBinding(page.DataSource, field);
    return e;
}

// A choice list whose Null is an item of its own ("Indefinito").
QComboBox *SceltaConNull(TPageBase &page, const char *name, const std::string &field, const QString &nullText,
                         const std::vector<std::string> &items)
{
    auto *c = new QComboBox(&page);
    c->setObjectName(QString::fromLatin1(name));
    c->setMaximumWidth(420);
    if (!nullText.isEmpty()) c->addItem(nullText, QVariant());
    for (size_t i = 0; i < items.size(); ++i) c->addItem(QString::fromStdString(items[i]), int(i));
    auto &b = page.AddBinding(std::make_unique<TFieldBinding>(
        page.DataSource, c, field,
        [c]() -> Variant {
            const QVariant d = c->currentData();
            return d.isValid() ? Variant(d.toInt()) : Variant::Null();
        },
        [c, nullText](const Variant &v) {
            int i = v.IsNullOrEmpty() ? (nullText.isEmpty() ? -1 : 0) : c->findData(v.AsInteger());
            c->setCurrentIndex(i);
        }));
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [&b](int) {
        b.UserChanged();
        b.Commit();
    });
    return c;
}

} // namespace

QTableWidget *NuovaGrigliaMensile(QWidget *parent, const char *name, double Massimo, int Decimali)
{
    static const char *mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    auto *g = new QTableWidget(1, 12, parent);
    g->setObjectName(QString::fromLatin1(name));
    QStringList h;
    for (const char *m : mesi) h << QString::fromLatin1(m);
    g->setHorizontalHeaderLabels(h);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->horizontalHeader()->setMinimumSectionSize(56);
    g->setItemDelegate(new TDelegatoMese(g, Massimo, Decimali));
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setFixedHeight(g->horizontalHeader()->sizeHint().height() + g->verticalHeader()->defaultSectionSize() + 4);
    g->setMinimumWidth(12 * 60);
    for (int c = 0; c < 12; ++c) {
        auto *it = new QTableWidgetItem;
        it->setData(Qt::EditRole, 0.0);
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(0, c, it);
    }
    return g;
}

void ScriviGrigliaMensile(QTableWidget *grid, const std::array<double, 12> &values)
{
    const bool b = grid->blockSignals(true);
    for (int c = 0; c < 12; ++c) grid->item(0, c)->setData(Qt::EditRole, values[size_t(c)]);
    grid->blockSignals(b);
    grid->viewport()->update();
}

void ConfermaGrigliaMensile(QTableWidget *grid)
{
    if (QWidget *w = grid->indexWidget(grid->currentIndex())) {
        QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget *, w));
        QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget *, w),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

std::array<double, 12> LeggiGrigliaMensile(QTableWidget *grid)
{
    std::array<double, 12> r{};
    for (int c = 0; c < 12; ++c) {
        const QVariant v = grid->item(0, c)->data(Qt::EditRole);
        r[size_t(c)] = v.isValid() ? v.toDouble() : 0;
    }
    return r;
}

// Rules follow the row's fields; the grid follows the stored row whenever
// it is shown anew or returns to browse state.
class TGeneratoreEnergiaElettricaFrame::TLink : public db::TDataLink {
public:
    explicit TLink(TGeneratoreEnergiaElettricaFrame &page) : page_(page) {}

protected:
    void ActiveChanged() override { Mostra(); }
    void DataSetChanged() override { Mostra(); }
    void DataSetScrolled(int) override { Mostra(); }
    void EditingChanged() override { Mostra(); }
    void RecordChanged(db::TField *field) override
    {
        if (!field) {
            Mostra();
            return;
        }
        if (!page_.guard_ && page_.InModifica()) page_.CampoCambiato(field->FieldName());
    }

private:
    void Mostra()
    {
        db::TDataSet *ds = DataSet();
        if (Active() && ds && ds->State() == db::dsBrowse) page_.RecordMostrato();
    }
    TGeneratoreEnergiaElettricaFrame &page_;
};

TGeneratoreEnergiaElettricaFrame::TGeneratoreEnergiaElettricaFrame(QWidget *owner)
    : TPageBase(owner), link_(std::make_unique<TLink>(*this))
{
    Corpo = new QVBoxLayout(Content());
    PanelTop = new QLabel;
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    QFont f = PanelTop->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    PanelTop->setFont(f);
    Corpo->addWidget(PanelTop);

    auto *form = FormDati = new QFormLayout;
    Corpo->addLayout(form);
    dbreNote = new QPlainTextEdit;
    dbreNote->setObjectName(QStringLiteral("dbreNote"));
    dbreNote->setMaximumHeight(90);
    Bind(dbreNote, "Note");
    form->addRow(QStringLiteral("Descrizione e caratteristiche tecniche"), dbreNote);
    cePotenza = NumeroElettrico(*this, "edPotenza", "Potenza", 3, 0.0);
    form->addRow(QStringLiteral("Potenza di picco"), ConUnitaElettrica(cePotenza, QStringLiteral("kWp")));

    pnlEpv = new QWidget;
    pnlEpv->setObjectName(QStringLiteral("pnlEpv"));
    auto *v = new QVBoxLayout(pnlEpv);
    v->setContentsMargins(0, 0, 0, 0);
    lblGriglia = new QLabel;
    lblGriglia->setObjectName(QStringLiteral("lblGriglia"));
    v->addWidget(lblGriglia);
    GridView = NuovaGrigliaMensile(pnlEpv, "GridView", 99999, 0);
    v->addWidget(GridView);
    Corpo->addWidget(pnlEpv);

    connect(GridView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *) {
        if (guard_) return;
        db::TDataSet *ds = DataSource.DataSet();
        // Typing puts the record into edit; where it cannot be edited the grid shows the stored values.
        if (ds && ds->Active() && ds->State() == db::dsBrowse) {
            if (DataSource.AutoEdit() && !ds->IsEmpty())
                GuardAction([ds] { ds->Edit(); }, this);
            else
                LoadEpv();
        }
    });
    DataSource.OnUpdateData = [this](db::TDataSource &) { Scrivi(); };
    link_->SetDataSource(&DataSource);
}

TGeneratoreEnergiaElettricaFrame::~TGeneratoreEnergiaElettricaFrame()
{
    DataSource.OnUpdateData = nullptr;
    link_->SetDataSource(nullptr);
}




bool TGeneratoreEnergiaElettricaFrame::ActivatePage(bool newlyCreated)
{
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    SetPageTitle(QString::fromStdString(imp::ParolaTipologiaElettrica(Campo("Tipologia"))));
    LoadEpv();
    return true;
}

void TGeneratoreEnergiaElettricaFrame::SetPageTitle(const QString &word)
{
    PanelTop->setText(QStringLiteral("Generatore ") + word);
    lblGriglia->setText(QStringLiteral("Energia prodotta dal generatore ") + word + QStringLiteral(" [kWh]"));
}

void TGeneratoreEnergiaElettricaFrame::LoadEpv()
{
    guard_ = true;
    try {
        const Variant epv = Campo("Epv");
        ScriviGrigliaMensile(GridView, imp::LeggiEpv(epv.IsNullOrEmpty() ? std::string() : epv.AsString()));
    } catch (...) {
        guard_ = false;
        throw;
    }
    guard_ = false;
}

void TGeneratoreEnergiaElettricaFrame::Scrivi()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds) return;
    // A cell still being typed counts.
    ConfermaGrigliaMensile(GridView);
    ds->FieldByName("Epv").SetValue(imp::ScriviEpv(LeggiGrigliaMensile(GridView)));
}

void TGeneratoreEnergiaElettricaFrame::RecordMostrato() { LoadEpv(); }

// ---------------------------------------------------------------------------

TGeneratoreFVFrame::TGeneratoreFVFrame(QWidget *owner) : TGeneratoreEnergiaElettricaFrame(owner)
{
    // The inputs of the power go between the notes and the peak power.
    QFormLayout *form = FormDati;
    int riga = 1;
    cbMetodoCalcolo = SceltaConNull(*this, "cbMetodoCalcolo", "MetodoCalcolo", QString(),
                                    {"UNI/TS 11300-4", "Inserimento manuale energia prodotta"});
    form->insertRow(riga++, QStringLiteral("Metodo di calcolo"), cbMetodoCalcolo);
    cbTipoCalcoloPotenza = SceltaConNull(
        *this, "cbTipoCalcoloPotenza", "TipoCalcoloPotenza", QString(),
        {"Conosco il tipo di pannello", "Conosco il fattore di potenza di picco", "Conosco la potenza di picco"});
    form->insertRow(riga++, QStringLiteral("Modalità inserimento dati"), cbTipoCalcoloPotenza);
    cbTipoCelle = SceltaConNull(*this, "cbTipoCelle", "TipoCelle", QString(), imp::VociTipoCelle());
    form->insertRow(riga++, QStringLiteral("Tipo di pannello"), cbTipoCelle);
    edFattorePotenza = NumeroElettrico(*this, "edFattorePotenza", "FattorePotenza", 3, 0.0, 1.0);
    lblFattorePotenza = new QLabel(QStringLiteral("Fattore di potenza di picco"));
    form->insertRow(riga++, lblFattorePotenza, ConUnitaElettrica(edFattorePotenza, QStringLiteral("kWp/m²")));
    ceAreaCaptante = NumeroElettrico(*this, "ceAreaCaptante", "AreaCaptante", 3, 0.0);
    form->insertRow(riga++, QStringLiteral("Superficie captante"), ConUnitaElettrica(ceAreaCaptante, QStringLiteral("m²")));

    pcMetodo = new QStackedWidget;
    pcMetodo->setObjectName(QStringLiteral("pcMetodo"));
    tabUNI = new QWidget;
    tabUNI->setObjectName(QStringLiteral("tabUNI"));
    auto *uni = new QFormLayout(tabUNI);
    uni->setContentsMargins(0, 0, 0, 0);
    cbIntegrazione = SceltaConNull(*this, "cbIntegrazione", "Integrazione", QStringLiteral("Indefinito"),
                                   imp::VociIntegrazione());
    uni->addRow(QStringLiteral("Integrazione moduli"), cbIntegrazione);
    ceEfficienzaSistema = NumeroElettrico(*this, "edEfficienzaSistema", "EfficienzaSistema", 3, 0.0, 1.0);
    uni->addRow(QStringLiteral("Efficienza sistema"), ConUnitaElettrica(ceEfficienzaSistema, QString()));
    ceInclinazione = NumeroElettrico(*this, "edInclinazione", "solInclinazione", 0, 0.0, 90.0);
    uni->addRow(QStringLiteral("Inclinazione"), ConUnitaElettrica(ceInclinazione, QStringLiteral("°")));
    ceOrientamento = NumeroElettrico(*this, "edOrientamento", "solOrientamento", 0, -180.0, 180.0);
    btnOrientamento = new QPushButton(QStringLiteral("..."));
    btnOrientamento->setObjectName(QStringLiteral("btnOrientamento"));
    btnOrientamento->setToolTip(QStringLiteral("Seleziona un orientamento tra le scelte predefinite"));
    btnOrientamento->setMaximumWidth(32);
    auto *o = new QHBoxLayout;
    o->addWidget(ceOrientamento);
    o->addWidget(new QLabel(QStringLiteral("°")));
    o->addWidget(btnOrientamento);
    o->addStretch();
    uni->addRow(QStringLiteral("Orientamento"), o);
    CorpoUNI = new QVBoxLayout;
    auto *contenitore = new QVBoxLayout;
    contenitore->addWidget(tabUNI);
    contenitore->addLayout(CorpoUNI);
    contenitore->addStretch();
    auto *paginaUNI = new QWidget;
    paginaUNI->setLayout(contenitore);
    pcMetodo->addWidget(paginaUNI);
    // The manual page holds the monthly grid of the generic page.
    Corpo->removeWidget(pnlEpv);
    pcMetodo->addWidget(pnlEpv);
    Corpo->addWidget(pcMetodo);
    Corpo->addStretch();

    connect(btnOrientamento, &QPushButton::clicked, this, [this] { GuardAction([this] { btnOrientamentoClick(); }, this); });
}

bool TGeneratoreFVFrame::ActivatePage(bool newlyCreated)
{
    if (!TGeneratoreEnergiaElettricaFrame::ActivatePage(newlyCreated)) return false;
    RecordMostrato();
    btnOrientamento->setEnabled(DataSource.AutoEdit());
    return true;
}

void TGeneratoreFVFrame::RecordMostrato()
{
    TGeneratoreEnergiaElettricaFrame::RecordMostrato();
    const bool g = guard_;
    guard_ = true;
    AggiornaMetodo();
    AggiornaModalita();
    AggiornaIntegrazione(false);
    guard_ = g;
}

void TGeneratoreFVFrame::AggiornaMetodo()
{
    const Variant m = Campo("MetodoCalcolo");
    pcMetodo->setCurrentIndex(!m.IsNullOrEmpty() && m.AsInteger() == 1 ? 1 : 0);
}

void TGeneratoreFVFrame::AggiornaModalita()
{
    const imp::TModalitaPotenza m = imp::ModalitaPotenza(Campo("TipoCalcoloPotenza"));
    edFattorePotenza->setVisible(m.FattoreVisibile);
    lblFattorePotenza->setVisible(m.FattoreVisibile);
    edFattorePotenza->setReadOnly(!m.FattoreEditabile);
    cePotenza->setReadOnly(!m.PotenzaEditabile);
}

void TGeneratoreFVFrame::AggiornaIntegrazione(bool scrivi)
{
    const Variant eff = imp::EfficienzaIntegrazione(Campo("Integrazione"));
    ceEfficienzaSistema->setReadOnly(!eff.IsNull());
    if (scrivi && !eff.IsNull()) ScriviCampo("EfficienzaSistema", eff);
}

void TGeneratoreFVFrame::CampoCambiato(const std::string &field)
{
    if (field == "MetodoCalcolo") {
        AggiornaMetodo();
    } else if (field == "TipoCalcoloPotenza") {
        AggiornaModalita();
    } else if (field == "TipoCelle") {
        ScriviCampo("FattorePotenza", imp::FattorePotenzaTipoCelle(Campo("TipoCelle")));
    } else if (field == "FattorePotenza") {
        ScriviCampo("Potenza", imp::PotenzaPicco(Campo("FattorePotenza"), Campo("AreaCaptante")));
    } else if (field == "AreaCaptante") {
        if (imp::AreaRicalcolaPotenza(Campo("TipoCalcoloPotenza")))
            ScriviCampo("Potenza", imp::PotenzaPicco(Campo("FattorePotenza"), Campo("AreaCaptante")));
    } else if (field == "Integrazione") {
        AggiornaIntegrazione(true);
    }
}

void TGeneratoreFVFrame::btnOrientamentoClick()
{
    framework::TArchiveBase *dati = GetDocsManager().GetArchiveData();
    if (!dati) throw EWarning("L'archivio dei dati tecnici non è disponibile.");
    archives::ui::TImportValueForm dialog(dati->Connection, this);
    dialog.resize(400, dialog.height());
    if (!dialog.Execute("Orientamento", "Azimuth", "", "Descrizione", 1, "Gradi", "n")) return;
    ScriviCampo("solOrientamento", dialog.GetValue());
}

} // namespace kelvo::editor::ui
