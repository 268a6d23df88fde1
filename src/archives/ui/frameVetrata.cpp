/*
 * Builds and drives the editing page of one glazing record. The constructor creates the controls
 * and binds them to dataset fields through the shared DataSource, then connects the signals, so
 * the handlers find every control in place. Edits come back by two paths: combo and check box
 * signals run AggiornaRegole, which shows, hides and enables controls, while DataSource
 * notifications run DataChange, which passes the changed field to AggiornaUVetrata. A picker
 * button fills TauD65 from a table chosen by the glazing typology.
 */
#include "archives/ui/frameVetrata.h"

#include "archives/VetrateRegole.h"
#include "archives/ui/ArchiviComuni.h"
#include "archives/ui/dlgImportValue.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using namespace framework::ui;

namespace {

// The glass, gap and transmittance controls carry the names the building's
// data checks point at, so that a check row lands on its field; the others
// are named after their field.
std::string NomeControllo(const std::string &field, const char *prefisso)
{
    // Base field names only; the suffix of a numbered copy is carried over to the control name. So
    // SpessoreVetro2 becomes edSpessore2, while k3, which has no entry here, becomes cek3 with the
    // prefix ce.
    static const std::pair<const char *, const char *> nomi[] = {
        {"TipoVetrata", "cbTipoVetro"},
        {"U", "edU"},
        {"TauD65", "edTd65"},
        {"SpessoreVetro", "edSpessore"},
        {"ConduttivitaVetro", "edConduttivita"},
        {"Emissivita", "edEmissivita"},
        {"SpessoreIntercapedini", "edSpessoreInterc"},
        {"Concentrazione", "edConcentrazione"},
    };
    for (const auto &[campo, nome] : nomi) {
        const std::string c = campo;
        if (field.compare(0, c.size(), c) != 0) continue;
        // A prefix match alone is not enough: a longer field name that merely starts with an entry
        // such as U leaves a remainder other than 1 or 2, so the search goes on and may end at the
        // prefix rule.
        const std::string resto = field.substr(c.size());
        // Only the numbered copies of the same field (SpessoreVetro1, ...).
        if (resto.empty() || (resto.size() == 1 && resto[0] >= '1' && resto[0] <= '2')) return nome + resto;
    }
    return prefisso + field;
}

} // namespace

TVetrataFrame::TVetrataFrame(QWidget *owner) : TPageBase(owner)
{
    auto *outer = new QVBoxLayout(Content());
    auto *g = new QGridLayout;
    int r = 0;
    // Makes a numeric editor already named, bound and limited for its field. The caller still has
    // to place it in a layout.
    auto numero = [this](QWidget *parent, const std::string &field, int decimali) {
        auto *e = new TqxDBCurrencyEdit(parent);
        e->setObjectName(QString::fromStdString(NomeControllo(field, "ce")));
        e->SetDecimalPlaces(decimali);
        e->setFixedWidth(100);
        e->SetDataBinding(DataSource, field);
        LimitaCampo(*e, "Vetrate", field);
        return e;
    };
    // Each item carries its position as data, and AggiornaRegole reads that number back, so the
    // captions must stay in code order. The row is taken by reference and moves on by one, which
    // lets the caller continue below the combo.
    auto combo = [&](QComboBox *&c, const QString &caption, const std::string &field, std::vector<std::string> voci,
                     QGridLayout *grid, int &row, QWidget *parent) {
        c = new QComboBox(parent);
        c->setObjectName(QString::fromStdString(NomeControllo(field, "cb")));
        for (size_t i = 0; i < voci.size(); ++i) c->addItem(QString::fromStdString(voci[i]), int(i));
        Bind(c, field);
        grid->addWidget(new QLabel(caption, parent), row, 0);
        grid->addWidget(c, row++, 1, 1, 3, Qt::AlignLeft);
    };
    std::vector<std::string> tipologie, vetri, gas;
    for (int i = 0; i <= 6; ++i) tipologie.push_back(CaptionTipologiaVetrata(i));
    for (int i = 0; i <= 2; ++i) vetri.push_back(CaptionTipoVetro(i));
    for (int i = 0; i <= 4; ++i) gas.push_back(CaptionGas(i));
    combo(cbTipologia, "Tipologia", "Tipologia", tipologie, g, r, Content());
    combo(cbTipoVetro, "Tipo vetro", "TipoVetrata", vetri, g, r, Content());
    cbDatiProduttore = new QCheckBox("Dati forniti dal produttore", Content());
    Bind(cbDatiProduttore, "Dati_Produttore");
    g->addWidget(cbDatiProduttore, r++, 0, 1, 3);
    ceU = numero(Content(), "U", 1);
    g->addWidget(new QLabel("Trasmittanza", Content()), r, 0);
    g->addWidget(ceU, r, 1);
    g->addWidget(new QLabel("W/m²K", Content()), r++, 2);
    cbAutopulente = new QCheckBox("Vetro autopulente", Content());
    Bind(cbAutopulente, "Autopulente");
    g->addWidget(cbAutopulente, r++, 0, 1, 3);
    g->setColumnStretch(4, 1);
    outer->addLayout(g);

    // One container holds both tab sets, so a single setVisible call hides all the layer data.
    Strati = new QWidget(Content());
    auto *sl = new QHBoxLayout(Strati);
    sl->setContentsMargins(0, 0, 0, 0);
    Vetri = new QTabWidget(Strati);
    Intercapedini = new QTabWidget(Strati);
    // The first copy of a field has no number, so tab 0 edits SpessoreVetro, tab 1 SpessoreVetro1
    // and tab 2 SpessoreVetro2. AggiornaRegole addresses the tabs by these same positions.
    for (int k = 0; k < 3; ++k) {
        const std::string s = k ? std::to_string(k) : "";
        auto *w = new QWidget(Vetri);
        auto *gv = new QGridLayout(w);
        int rv = 0;
        for (auto [f, c, u, d] : {std::tuple{"SpessoreVetro", "Spessore", "mm", 0}, {"ConduttivitaVetro", "Conduttività", "W/mK", 3},
                                  {"Emissivita", "Emissività", "", 3}}) {
            gv->addWidget(new QLabel(c, w), rv, 0);
            gv->addWidget(numero(w, f + s, d), rv, 1);
            gv->addWidget(new QLabel(u, w), rv++, 2);
        }
        gv->setRowStretch(rv, 1);
        Vetri->addTab(w, k == 0 ? "Vetro 1 (esterno)" : k == 1 ? "Vetro 2" : "Vetro 3");
    }
    for (int k = 0; k < 2; ++k) {
        const std::string s = k ? "1" : "";
        auto *w = new QWidget(Intercapedini);
        auto *gi = new QGridLayout(w);
        int ri = 0;
        gi->addWidget(new QLabel("Spessore", w), ri, 0);
        gi->addWidget(numero(w, "SpessoreIntercapedini" + s, 0), ri, 1);
        gi->addWidget(new QLabel("mm", w), ri++, 2);
        combo(k ? cbGas1 : cbGas, "Gas", "Gas" + s, gas, gi, ri, w);
        // A reference to the member pointer, so the panel made here is stored in the right member
        // for AggiornaRegole to show or hide later.
        QWidget *&pnl = k ? pnlConcentrazione1 : pnlConcentrazione;
        pnl = new QWidget(w);
        auto *pc = new QHBoxLayout(pnl);
        pc->setContentsMargins(0, 0, 0, 0);
        pc->addWidget(new QLabel("Concentrazione", pnl));
        pc->addWidget(numero(pnl, "Concentrazione" + s, 1));
        pc->addWidget(new QLabel("%", pnl));
        pc->addStretch(1);
        gi->addWidget(pnl, ri++, 0, 1, 3);
        gi->setRowStretch(ri, 1);
        Intercapedini->addTab(w, k ? "Intercapedine 2" : "Intercapedine 1");
    }
    sl->addWidget(Vetri);
    sl->addWidget(Intercapedini);
    outer->addWidget(Strati);

    auto *luce = new QGridLayout;
    int rl = 0;
    ceTauD65 = numero(Content(), "TauD65", 3);
    btnCalcolatd65 = new QPushButton("...", Content());
    btnCalcolatd65->setObjectName("btnCalcolatd65");
    luce->addWidget(new QLabel("Tau,D65", Content()), rl, 0);
    luce->addWidget(ceTauD65, rl, 1);
    luce->addWidget(btnCalcolatd65, rl++, 2);
    cek3 = numero(Content(), "k3", 2);
    luce->addWidget(new QLabel("Coefficiente k3", Content()), rl, 0);
    luce->addWidget(cek3, rl++, 1);
    auto *fonte = new QLineEdit(Content());
    Bind(fonte, "Fonte");
    luce->addWidget(new QLabel("Fonte", Content()), rl, 0);
    luce->addWidget(fonte, rl++, 1, 1, 3);
    luce->setColumnStretch(4, 1);
    outer->addLayout(luce);
    outer->addStretch(1);

    // Connected only after everything is built: adding the first item to an empty combo already
    // emits currentIndexChanged, and AggiornaRegole would then use controls not yet created.
    for (QComboBox *c : {cbTipologia, cbTipoVetro, cbGas, cbGas1})
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { AggiornaRegole(); });
    connect(cbDatiProduttore, &QCheckBox::toggled, this, [this] { AggiornaRegole(); });
    connect(btnCalcolatd65, &QPushButton::clicked, this, [this] { btnCalcolatd65Click(); });
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataChange(field); };
    // A non-empty text from VetrataIncompleta means the record is incomplete, and it is thrown as
    // the warning to display.
    DataSource.OnUpdateData = [](db::TDataSource &source) {
        if (db::TDataSet *ds = source.DataSet())
            if (const std::string e = VetrataIncompleta(*ds); !e.empty()) throw EWarning(e);
    };
}

// Both handlers are dropped first, because the data change one captures this frame and must not
// run while it is being torn down.
TVetrataFrame::~TVetrataFrame()
{
    DataSource.OnDataChange = nullptr;
    DataSource.OnUpdateData = nullptr;
}

// The base class binds first, since the rules depend on Editable() and on the values the controls
// show.
void TVetrataFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    AggiornaRegole();
}

// A null field stands for a change not tied to one field, so the page rules are refreshed too. For
// a single field, the signals of the combos and the check box do that.
void TVetrataFrame::DataChange(db::TField *field)
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active()) return;
    AggiornaUVetrata(*ds, field);
    if (!field) AggiornaRegole();
}

// Works from the state of the controls, not from the dataset, and can be repeated freely because
// it only sets visibility, enabling and tab titles.
void TVetrataFrame::AggiornaRegole()
{
    const bool produttore = cbDatiProduttore->isChecked();
    Strati->setVisible(!produttore);
    // U can be typed only with producer data on an editable page; otherwise the layers are shown
    // in its place.
    ceU->setEnabled(produttore && Editable());
    // With no glass type selected, type 0 decides the tabs.
    const TSchedeVetrata s = SchedeVetrata(cbTipoVetro->currentData().isValid() ? Variant(cbTipoVetro->currentData().toInt())
                                                                                : Variant(0));
    Vetri->setTabVisible(1, s.Vetro2);
    Vetri->setTabVisible(2, s.Vetro3);
    Vetri->setTabText(0, QString::fromStdString(s.CaptionVetro1));
    Intercapedini->setVisible(s.Intercapedine1);
    Intercapedini->setTabVisible(1, s.Intercapedine2);
    Intercapedini->setTabText(0, QString::fromStdString(s.CaptionIntercapedine1));
    // Both the first gas (index 0) and no selection (index -1) hide the concentration.
    pnlConcentrazione->setVisible(cbGas->currentIndex() > 0);
    pnlConcentrazione1->setVisible(cbGas1->currentIndex() > 0);
    const QVariant t = cbTipologia->currentData();
    // Unlike the glass type, a missing typology is passed on as Null instead of 0.
    const bool tau = IsTauD65Disponibile(t.isValid() ? Variant(t.toInt()) : Variant::Null(), Editable());
    btnCalcolatd65->setEnabled(tau);
    // On a read-only page these two stay enabled whatever the typology; on an editable one they
    // follow tau. The button follows tau alone.
    ceTauD65->setEnabled(tau || !Editable());
    cek3->setEnabled(tau || !Editable());
}

void TVetrataFrame::btnCalcolatd65Click()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds) return;
    const int tipologia = ds->FieldByName("Tipologia").AsInteger();
    bool plastica = false;
    if (tipologia == 6) {
        QMenu menu(this);
        QAction *p = menu.addAction("Plastica");
        QAction *v = menu.addAction("Vetro");
        // Typology 6 needs a choice between two tables. Closing the menu without choosing returns
        // a null action, which matches neither entry and ends the click with nothing changed.
        QAction *a = menu.exec(btnCalcolatd65->mapToGlobal(QPoint(0, btnCalcolatd65->height())));
        if (a != p && a != v) return;
        plastica = a == p;
    }
    TTabellaTauD65 t;
    if (!TabellaTauD65(tipologia, plastica, t)) return;
    TImportValueForm picker(DatiTecniciObbligatori(), this);
    if (!picker.Execute("Tau,D65", t.Tabella, "", "Nome", 2, t.Captions, t.Campi)) return;
    // Edit mode is entered only after a value has been picked, so cancelling leaves the record
    // untouched. The value comes from the last column listed in Campi: with three columns, index
    // 2.
    DataSource.Edit();
    ds->FieldByName("TauD65").SetAsFloat(picker.GetValue(int(t.Campi.size()) - 1));
}

} // namespace kelvo::archives::ui
