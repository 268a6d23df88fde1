/*
 * Edits one radiator of a unit on two tabs, the radiator with its valves and the heat cost
 * allocator mounted on it. The record holds ids, and the Show methods turn them into names and
 * data read from the document's tables. ShowRadiatore keeps the chosen element in elemento_, from
 * which CalcPotenzaRadiatore works out surface, volume and output, so the element must be loaded
 * before the calculation. Record changes arrive in DataSourceDataChange and typing arrives through
 * the editors' signals, and both lead to the same calculations. Results are written while the
 * record is being edited.
 */
#include "accounting/ui/frameContabilizzazioneRadiatoreSubalterno.h"

#include "accounting/ContabilizzazioneRadiatori.h"
#include "accounting/ui/AccountingUiLocali.h"
#include "accounting/ui/dlgCalcolaCContabilizzazione.h"
#include "document/dmDocument.h"
#include "editor/ui/CampiPagina.h"
#include "editor/ui/impianti/frmArchiveContabilizzazione.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmRibbon.h"
#include "framework/ui/frmTreeView.h"
#include "framework/ui/qxEdit.h"
#include "framework/ui/qxRibbon.h"
#include "lib/db/GenUtilsDB.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::accounting::ui {

using namespace framework::ui;

namespace {

// Null when the page belongs to no document or to one of another type, so callers test the result
// before using it.
document::TDocument *DocumentoRadSub(QObject *page)
{
    return dynamic_cast<document::TDocument *>(GetDocumentOfComponent(page));
}

// Keeps an empty field apart from 0, which VarToFloatZero alone would merge. The comparisons
// before a write and the mounting height depend on this difference.
std::optional<double> NumeroRadSub(const Variant &v)
{
    if (v.IsNullOrEmpty()) return std::nullopt;
    return db::VarToFloatZero(v);
}

QComboBox *ListaRadSub(QWidget *parent, const char *name, const std::vector<QString> &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    // Position and item data are the same number, so the order of the texts fixes the stored
    // values, and findData in ShowRipartitore can look a value up directly.
    for (size_t i = 0; i < items.size(); ++i) c->addItem(items[i], QVariant(int(i)));
    return c;
}

QPushButton *BottoneRadSub(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setMaximumWidth(90);
    return b;
}

} // namespace

TContabilizzazioneRadiatoreSubalternoFrame::TContabilizzazioneRadiatoreSubalternoFrame(QWidget *owner)
    : TPageBase(owner)
{
    setObjectName("ContabilizzazioneRadiatoreSubalternoFrame");
    auto *v = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName("pcMain");
    v->addWidget(pcMain);

    // Makes a box that the user never types in. It is both set read-only and listed in fissi_,
    // which GetReadOnlyExceptions hands out; a new display box needs both steps.
    const auto fisso = [this](QWidget *parent, const char *name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(name);
        framework::ui::SetReadOnlyByRule(e);
        e->setMaximumWidth(120);
        fissi_ << e;
        return e;
    };
    const auto numero = [this](const char *name, const std::string &field, const QString &format) {
        TqxCurrencyEdit *e = editor::ui::CampoNumero(*this, field, format, 0.0);
        e->setObjectName(name);
        return e;
    };
    const auto nome = [this, &fisso](QWidget *parent, const char *name) {
        QLineEdit *e = fisso(parent, name);
        // Names can be long, so the 120 pixel limit set by fisso is lifted again.
        e->setMaximumWidth(QWIDGETSIZE_MAX);
        return e;
    };
    // Name, import and clear of a reference.
    const auto riferimento = [](QFormLayout *f, const QString &label, QLineEdit *e, QPushButton *imp, QPushButton *clr) {
        auto *h = new QHBoxLayout;
        h->addWidget(e, 1);
        h->addWidget(imp);
        h->addWidget(clr);
        f->addRow(label, h);
    };

    // --- "Radiatore"
    tabRadiatore = new QWidget(pcMain);
    tabRadiatore->setObjectName("tabRadiatore");
    pcMain->addTab(tabRadiatore, "Radiatore");
    auto *vr = new QVBoxLayout(tabRadiatore);
    auto *gbRadiatore = new QGroupBox("Radiatore", tabRadiatore);
    gbRadiatore->setObjectName("gbRadiatore");
    auto *fr = new QFormLayout(gbRadiatore);
    cbMetodoCalcolo = ListaRadSub(gbRadiatore, "cbMetodoCalcolo",
                                  {"Dimensionale (A)", "UNI EN 442-2 (B)", "Potenza nota (C)"});
    Bind(cbMetodoCalcolo, "Metodo");
    fr->addRow("Metodo di calcolo", cbMetodoCalcolo);
    edRadiatore = nome(gbRadiatore, "edRadiatore");
    btnImportaRadiatore = BottoneRadSub(gbRadiatore, "btnImportaRadiatore", "Importa", "Importa radiatore");
    btnClearRadiatore = BottoneRadSub(gbRadiatore, "btnClearRadiatore", "Elimina", "Elimina radiatore");
    riferimento(fr, "Radiatore", edRadiatore, btnImportaRadiatore, btnClearRadiatore);
    edPotenzaRadiatore = numero("edPotenzaRadiatore", "PotenzaRadiatore", ",0.00");
    fr->addRow("Potenza radiatore", editor::ui::RigaCampo(edPotenzaRadiatore, "W"));

    pcMetodo = new QStackedWidget(gbRadiatore);
    pcMetodo->setObjectName("pcMetodo");
    // One page for each calculation method, in the order of cbMetodoCalcolo: index 0 is tsMetodoA,
    // 1 is tsMetodoB, 2 is tsMetodoC. cbMetodoCalcoloPropertiesChange uses the method's index as
    // the page number, so the two orders must stay equal.
    for (int m = 0; m < 3; ++m) {
        auto *g = new QGroupBox("Dati radiatore", pcMetodo);
        g->setObjectName(QString("tsMetodo%1").arg(QChar('A' + m)));
        auto *f = new QFormLayout(g);
        const QString s = QChar('A' + m);
        // The text behind qPrintable lives until the end of the statement; that is enough because
        // fisso passes it to setObjectName within the call.
        edAltezza[m] = fisso(g, qPrintable("edAltezza" + s));
        edLarghezza[m] = fisso(g, qPrintable("edLarghezza" + s));
        edProfondita[m] = fisso(g, qPrintable("edProfondita" + s));
        f->addRow("Altezza elemento", editor::ui::RigaCampo(edAltezza[m], "mm"));
        f->addRow("Larghezza elemento", editor::ui::RigaCampo(edLarghezza[m], "mm"));
        f->addRow("Profondità elemento", editor::ui::RigaCampo(edProfondita[m], "mm"));
        // C enters in the dimensional method alone, so just page A gets its editor and the button
        // that calculates it.
        if (m == 0) {
            edC = editor::ui::CampoNumero(*this, "C", ",0", 0.0);
            edC->setObjectName("edC");
            btnCalcolaC = editor::ui::BottoneCalcolo("btnCalcolaC", "Calcolo C");
            f->addRow("C", editor::ui::RigaCampo(edC, "W/m³", btnCalcolaC));
        }
        // Three editors share the one field NumeroElementi. While the user types, the one on the
        // shown page holds the current number, which is why CalcPotenzaRadiatore picks the editor
        // by method.
        edNumeroElementi[m] = editor::ui::CampoNumero(*this, "NumeroElementi", ",0", 0.0);
        edNumeroElementi[m]->setObjectName(QString("edNumeroElementi") + s);
        f->addRow("Numero elementi", editor::ui::RigaCampo(edNumeroElementi[m], ""));
        if (m == 1) {
            edEsponenteB = fisso(g, "edEsponenteB");
            edP50B = fisso(g, "edP50B");
            f->addRow("Esponente n", edEsponenteB);
            f->addRow("P50", editor::ui::RigaCampo(edP50B, "W (el, DT50)"));
        }
        edSuperficie[m] = fisso(g, qPrintable("edSuperficie" + s));
        edVolume[m] = fisso(g, qPrintable("edVolume" + s));
        f->addRow("Superficie", editor::ui::RigaCampo(edSuperficie[m], "m²"));
        f->addRow("Volume", editor::ui::RigaCampo(edVolume[m], "m³"));
        pcMetodo->addWidget(g);
    }
    fr->addRow(pcMetodo);
    edPotenzaTuboUscita = numero("edPotenzaTuboUscita", "PotenzaTuboUscita", ",0.00");
    edPotenzaTuboIngresso = numero("edPotenzaTuboIngresso", "PotenzaTuboIngresso", ",0.00");
    edPotenzaTotale = numero("edPotenzaTotale", "PotenzaTotale", ",0.00");
    // The total has a field of its own but is calculated, so its editor is made read-only and
    // listed in fissi_ like the display boxes.
    framework::ui::SetReadOnlyByRule(edPotenzaTotale);
    fissi_ << edPotenzaTotale;
    fr->addRow("Potenza tubo uscita", editor::ui::RigaCampo(edPotenzaTuboUscita, "W"));
    fr->addRow("Potenza tubo ingresso", editor::ui::RigaCampo(edPotenzaTuboIngresso, "W"));
    fr->addRow("Potenza totale", editor::ui::RigaCampo(edPotenzaTotale, "W"));
    vr->addWidget(gbRadiatore);

    // Builds the valve or the lockshield group. The widget parameters are references to pointers,
    // so the call fills in the page's members, which the connections below then use. The title
    // also serves as row label and, in lower case, in the tooltips.
    auto gruppoValvola = [&](const QString &title, const char *gname, QLineEdit *&e, QPushButton *&imp,
                             QPushButton *&clr, TqxCurrencyEdit *&len, const char *ename, const char *iname,
                             const char *cname, const char *lname, const std::string &lfield) {
        auto *g = new QGroupBox(title, tabRadiatore);
        g->setObjectName(gname);
        auto *f = new QFormLayout(g);
        e = nome(g, ename);
        imp = BottoneRadSub(g, iname, "Importa", "Importa " + title.toLower());
        clr = BottoneRadSub(g, cname, "Elimina", "Elimina " + title.toLower());
        riferimento(f, title, e, imp, clr);
        len = numero(lname, lfield, ",0.00");
        f->addRow("Lunghezza tubo", editor::ui::RigaCampo(len, "m"));
        vr->addWidget(g);
    };
    gruppoValvola("Valvola", "gbValvola", edValvola, btnImportaValvola, btnClearValvola, edLunghezzaTuboValvola,
                  "edValvola", "btnImportaValvola", "btnClearValvola", "edLunghezzaTuboValvola",
                  "LunghezzaTuboValvola");
    gruppoValvola("Detentore", "gbDetentore", edDetentore, btnImportaDetentore, btnClearDetentore,
                  edLunghezzaTuboDetentore, "edDetentore", "btnImportaDetentore", "btnClearDetentore",
                  "edLunghezzaTuboDetentore", "LunghezzaTuboDetentore");
    vr->addStretch();

    // --- "Ripartitore"
    tabRipartitore = new QWidget(pcMain);
    tabRipartitore->setObjectName("tabRipartitore");
    pcMain->addTab(tabRipartitore, "Ripartitore");
    auto *vp = new QVBoxLayout(tabRipartitore);
    auto *fp = new QFormLayout;
    edRipartitore = nome(tabRipartitore, "edRipartitore");
    btnImportaRipartitore = BottoneRadSub(tabRipartitore, "btnImportaRipartitore", "Importa", "Importa ripartitore");
    btnClearRipartitore = BottoneRadSub(tabRipartitore, "btnClearRipartitore", "Elimina", "Elimina ripartitore");
    riferimento(fp, "Ripartitore", edRipartitore, btnImportaRipartitore, btnClearRipartitore);
    cbSensori = ListaRadSub(tabRipartitore, "cbSensori", {"Solo radiatore", "Radiatore + ambiente"});
    cbLettura = ListaRadSub(tabRipartitore, "cbLettura",
                            {"Lettura via radio", "Lettura locale", "Lettura locale con check number"});
    // These two describe the chosen component and are not bound to the record. They start empty
    // and disabled, and ShowRipartitore selects their items.
    for (QComboBox *c : {cbSensori, cbLettura}) {
        c->setEnabled(false);
        c->setCurrentIndex(-1);
    }
    fp->addRow("Sensori di temperatura", cbSensori);
    fp->addRow("Tipo di lettura", cbLettura);
    vp->addLayout(fp);
    auto *gbInstallazione = new QGroupBox("Dati installazione", tabRipartitore);
    gbInstallazione->setObjectName("gbInstallazione");
    auto *fi = new QFormLayout(gbInstallazione);
    cbInstallazione = ListaRadSub(gbInstallazione, "cbInstallazione", {"Diretta su radiatore", "Su parete"});
    Bind(cbInstallazione, "Installazione");
    fi->addRow("Installazione", cbInstallazione);
    edAltezzaPosizionamento = numero("edAltezzaPosizionamento", "AltezzaPosizionamento", ",0.00");
    fi->addRow("Altezza posizionamento sul radiatore", editor::ui::RigaCampo(edAltezzaPosizionamento, "%"));
    // The wall data share one panel, so a single call hides them when the device sits on the
    // radiator.
    pnlParete = new QWidget(gbInstallazione);
    pnlParete->setObjectName("pnlParete");
    auto *fw = new QFormLayout(pnlParete);
    fw->setContentsMargins(0, 0, 0, 0);
    cbPosizionamento = ListaRadSub(pnlParete, "cbPosizionamento",
                                   {"Parete radiatore a destra", "Parete radiatore a sinistra",
                                    "Parete adiacente a destra", "Parete adiacente a sinistra"});
    Bind(cbPosizionamento, "Posizionamento");
    edDistanza = numero("edDistanza", "Distanza", ",0.00");
    edAltezzaRipartitore = numero("edAltezzaRipartitore", "AltezzaRipartitore", ",0.00");
    fw->addRow("Posizionamento su parete", cbPosizionamento);
    fw->addRow("Distanza dal radiatore", editor::ui::RigaCampo(edDistanza, "mm"));
    fw->addRow("Altezza", editor::ui::RigaCampo(edAltezzaRipartitore, "mm"));
    fi->addRow(pnlParete);
    pnlAltezzaMontaggio = new QWidget(gbInstallazione);
    pnlAltezzaMontaggio->setObjectName("pnlAltezzaMontaggio");
    auto *fm = new QFormLayout(pnlAltezzaMontaggio);
    fm->setContentsMargins(0, 0, 0, 0);
    edAltezzaMontaggio = numero("edAltezzaMontaggio", "AltezzaMontaggio", ",0.00");
    framework::ui::SetReadOnlyByRule(edAltezzaMontaggio);
    fissi_ << edAltezzaMontaggio;
    fm->addRow("Altezza montaggio", editor::ui::RigaCampo(edAltezzaMontaggio, "mm"));
    fi->addRow(pnlAltezzaMontaggio);
    vp->addWidget(gbInstallazione);
    vp->addStretch();

    // AskC and Warn are members holding functions, so the dialogs can be replaced from outside
    // without touching the handlers. An empty result from AskC means the dialog was cancelled.
    AskC = [this]() -> std::optional<int> {
        TfrmCalcolaCContabilizzazione d(this);
        if (!d.Execute()) return std::nullopt;
        return d.GetC();
    };
    Warn = [this](const QString &text) { MessageDlg(text, TMsgDlgType::Warning, QMessageBox::Ok, this); };

    // Every button goes through GuardAction, so a new button should be connected with this helper
    // too.
    const auto click = [this](QPushButton *b, void (TContabilizzazioneRadiatoreSubalternoFrame::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { GuardAction([this, h] { (this->*h)(); }, this); });
    };
    using F = TContabilizzazioneRadiatoreSubalternoFrame;
    click(btnImportaRadiatore, &F::btnImportaRadiatoreClick);
    click(btnClearRadiatore, &F::btnClearRadiatoreClick);
    click(btnImportaValvola, &F::btnImportaValvolaClick);
    click(btnClearValvola, &F::btnClearValvolaClick);
    click(btnImportaDetentore, &F::btnImportaDetentoreClick);
    click(btnClearDetentore, &F::btnClearDetentoreClick);
    click(btnImportaRipartitore, &F::btnImportaRipartitoreClick);
    click(btnClearRipartitore, &F::btnClearRipartitoreClick);
    click(btnCalcolaC, &F::btnCalcolaCClick);
    // currentIndexChanged also fires when the box is set by program, so loading a record with
    // another method switches the page and recalculates as a user's choice does.
    connect(cbMetodoCalcolo, &QComboBox::currentIndexChanged, this,
            [this] { GuardAction([this] { cbMetodoCalcoloPropertiesChange(); }, this); });
    connect(cbInstallazione, &QComboBox::currentIndexChanged, this,
            [this] { cbInstallazionePropertiesEditValueChanged(); });
    const auto change = [this](TqxCurrencyEdit *e, void (F::*h)()) {
        // textEdited fires on typing and not on setText, so a result put into an editor by program
        // does not start the calculation again.
        connect(e, &QLineEdit::textEdited, this, [this, h] { GuardAction([this, h] { (this->*h)(); }, this); });
    };
    change(edC, &F::edNumeroElementiAPropertiesChange);
    for (TqxCurrencyEdit *e : edNumeroElementi) change(e, &F::edNumeroElementiAPropertiesChange);
    for (TqxCurrencyEdit *e : {edPotenzaRadiatore, edPotenzaTuboIngresso, edPotenzaTuboUscita})
        change(e, &F::edPotenzaRadiatorePropertiesChange);
    change(edAltezzaPosizionamento, &F::edAltezzaPosizionamentoPropertiesChange);
    // Set after all widgets exist, since the handler reaches nearly every one of them.
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataSourceDataChange(field); };
    // The lists were filled before their signals were connected, so nothing has set the method
    // page and the wall panel yet; these two calls give them a matching first state.
    cbMetodoCalcoloPropertiesChange();
    cbInstallazionePropertiesEditValueChanged();
}

QList<QWidget *> TContabilizzazioneRadiatoreSubalternoFrame::GetReadOnlyExceptions() { return fissi_; }

void TContabilizzazioneRadiatoreSubalternoFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    // The base binds the record first, because the ParentID read below comes from it.
    TPageBase::BindData(dataSets, editable);
    pcMain->setCurrentWidget(tabRadiatore);
    document::TDocument *d = DocumentoRadSub(this);
    if (!d) return;
    // The plant's options are read from this dataset, so it is opened here if nothing else has
    // done so.
    if (!d->Contabilizzazione_DatiGenerali.Active()) d->Contabilizzazione_DatiGenerali.Open();
    const TOpzioniContabilizzazione o = LeggiOpzioni(d->Contabilizzazione_DatiGenerali);
    pcMain->setTabVisible(pcMain->indexOf(tabRadiatore), o.ImpiantoRadiatori);
    const Variant meter = db::LookupValue(
        d->Connection, "SELECT ContatoreRiscaldamento FROM Contabilizzazione_Subalterni WHERE ID = ?",
        Campo("ParentID"));
    // The allocator tab depends on the parent unit: it is shown when ContatoreRiscaldamento is 2.
    // A missing or null value counts as 0 and hides it.
    pcMain->setTabVisible(pcMain->indexOf(tabRipartitore), db::VarToIntZero(meter) == 2);
    pnlAltezzaMontaggio->setVisible(o.Termoregolazione && o.ImpiantoRadiatori);
    // Runs after the tabs and panels are set, and with a null field it refreshes the whole page.
    DataSourceDataChange(nullptr);
}

bool TContabilizzazioneRadiatoreSubalternoFrame::ActivatePage(bool newlyCreated)
{
    const bool keep = TPageBase::ActivatePage(newlyCreated);
    // The names and data come from other tables, which may have changed while the page was not
    // shown, so they are read again at each activation.
    DataSourceDataChange(nullptr);
    if (document::TDocument *d = DocumentoRadSub(this)) {
        if (!d->Contabilizzazione_DatiGenerali.Active()) d->Contabilizzazione_DatiGenerali.Open();
        const TOpzioniContabilizzazione o = LeggiOpzioni(d->Contabilizzazione_DatiGenerali);
        // The options can have changed as well, so the mounting height panel is decided again. The
        // result of the base call is returned unchanged.
        pnlAltezzaMontaggio->setVisible(o.Termoregolazione && o.ImpiantoRadiatori);
    }
    return keep;
}

void TContabilizzazioneRadiatoreSubalternoFrame::DataSourceDataChange(db::TField *field)
{
    // A null field means the whole record changed; the name is then empty, so the tests below that
    // look at the name alone do not match. The chain ends by itself: a new NumeroElementi changes
    // PotenzaRadiatore, that changes PotenzaTotale, and PotenzaTotale has no branch here. Each
    // Show method runs for its own id, so changing the valve does not read the radiator again.
    const std::string name = field ? field->FieldName() : std::string();
    if (!field || name == "IDRadiatore") ShowRadiatore();
    if (!field || name == "IDValvola") ShowValvola();
    if (!field || name == "IDDetentore") ShowDetentore();
    if (!field || name == "IDRipartitore") ShowRipartitore();
    if (!field || name == "Metodo") cbMetodoCalcoloPropertiesChange();
    if (!field || name == "Installazione") cbInstallazionePropertiesEditValueChanged();
    if (name == "C" || name == "NumeroElementi") CalcPotenzaRadiatore();
    if (name == "PotenzaRadiatore" || name == "PotenzaTuboIngresso" || name == "PotenzaTuboUscita")
        edPotenzaRadiatorePropertiesChange();
    if (name == "AltezzaPosizionamento") edAltezzaPosizionamentoPropertiesChange();
}

void TContabilizzazioneRadiatoreSubalternoFrame::MostraNome(const char *campo, QLineEdit *nome, QPushButton *clear)
{
    document::TDocument *d = DocumentoRadSub(this);
    const Variant id = Campo(campo);
    // An empty reference, or a page without a document, gives an empty box. The clear button needs
    // both an editable page and something to clear.
    nome->setText(d && !id.IsNullOrEmpty() ? QString::fromStdString(d->GetContTreeNodeName(id)) : QString());
    clear->setEnabled(Editable() && !id.IsNullOrEmpty());
}

void TContabilizzazioneRadiatoreSubalternoFrame::ShowRadiatore()
{
    MostraNome("IDRadiatore", edRadiatore, btnClearRadiatore);
    document::TDocument *d = DocumentoRadSub(this);
    const Variant id = Campo("IDRadiatore");
    if (!d) return;
    if (id.IsNullOrEmpty()) {
        // Without a radiator the element goes back to its empty state before the calculation, so
        // surface, volume and output do not keep the figures of the previous type.
        elemento_ = {};
        altezzaNota_ = false;
        for (int m = 0; m < 3; ++m)
            for (QLineEdit *e : {edAltezza[m], edLarghezza[m], edProfondita[m]}) e->clear();
        edEsponenteB->clear();
        edP50B->clear();
        CalcPotenzaRadiatore();
        return;
    }
    const db::ResultSet r = d->Connection.Query(
        "SELECT Altezza, Larghezza, Profondita, n, P50 FROM Contabilizzazione_CorpiScaldanti WHERE ID = ?", {id});
    // A type that is gone keeps what was shown, and nothing is computed.
    if (r.rows.empty()) return;
    // An empty dimension shows as an empty box, although in elemento_ it counts as 0.
    const auto testo = [](const Variant &v, int decimals) {
        return v.IsNullOrEmpty() ? QString() : FormatFixed(db::VarToFloatZero(v), decimals);
    };
    const auto &row = r.rows.front();
    elemento_ = {db::VarToFloatZero(row[0]), db::VarToFloatZero(row[1]), db::VarToFloatZero(row[2]),
                 db::VarToFloatZero(row[3]), db::VarToFloatZero(row[4])};
    // elemento_ cannot tell an unset height from a height of 0, so this flag keeps the difference
    // for the mounting height.
    altezzaNota_ = !row[0].IsNullOrEmpty();
    // All three method pages are filled at once, so switching the method needs no new query.
    for (int m = 0; m < 3; ++m) {
        edAltezza[m]->setText(testo(row[0], 0));
        edLarghezza[m]->setText(testo(row[1], 0));
        edProfondita[m]->setText(testo(row[2], 0));
    }
    edEsponenteB->setText(testo(row[3], 4));
    edP50B->setText(testo(row[4], 2));
    // Must follow the assignment of elemento_, which the calculation reads.
    CalcPotenzaRadiatore();
}

void TContabilizzazioneRadiatoreSubalternoFrame::ShowValvola() { MostraNome("IDValvola", edValvola, btnClearValvola); }

void TContabilizzazioneRadiatoreSubalternoFrame::ShowDetentore()
{
    MostraNome("IDDetentore", edDetentore, btnClearDetentore);
}

void TContabilizzazioneRadiatoreSubalternoFrame::ShowRipartitore()
{
    MostraNome("IDRipartitore", edRipartitore, btnClearRipartitore);
    document::TDocument *d = DocumentoRadSub(this);
    const Variant id = Campo("IDRipartitore");
    // -1 stands for "not known". No item carries it, so findData returns -1 and
    // setCurrentIndex(-1) leaves the box empty; a stored value outside the list ends the same way.
    int sensori = -1, lettura = -1;
    if (d && !id.IsNullOrEmpty()) {
        const db::ResultSet r =
            d->Connection.Query("SELECT Sensori, Lettura FROM Contabilizzazione_Componenti WHERE ID = ?", {id});
        if (!r.rows.empty()) {
            sensori = r.rows[0][0].IsNullOrEmpty() ? -1 : r.rows[0][0].AsInteger();
            lettura = r.rows[0][1].IsNullOrEmpty() ? -1 : r.rows[0][1].AsInteger();
        }
    }
    cbSensori->setCurrentIndex(cbSensori->findData(sensori));
    cbLettura->setCurrentIndex(cbLettura->findData(lettura));
}

void TContabilizzazioneRadiatoreSubalternoFrame::CalcPotenzaRadiatore()
{
    // The element as the method pages show it (read from the type).
    const TElementoRadiatore &el = elemento_;
    const int metodo = cbMetodoCalcolo->currentIndex();
    // With no method chosen the index is -1, which cannot address an editor, so page 0 is used for
    // reading. The calculation itself still receives the -1.
    const int pagina = metodo >= 0 && metodo < 3 ? metodo : 0;
    // While the record is edited the editors hold what is being typed; otherwise the record.
    const bool edit = InModifica();
    const auto valore = [this, edit](TqxCurrencyEdit *e, const char *field) {
        return db::VarToFloatZero(edit ? e->CurrentValue() : Campo(field));
    };
    const double n = valore(edNumeroElementi[pagina], "NumeroElementi");
    const double c = valore(edC, "C");
    const double nota = valore(edPotenzaRadiatore, "PotenzaRadiatore");
    const TPotenzaRadiatore p = CalcolaPotenzaRadiatore(metodo, el, n, c, nota);
    // Written to the three pages alike, so the figures are already there when another page is
    // shown.
    for (int m = 0; m < 3; ++m) {
        edSuperficie[m]->setText(FormatFixed(p.Superficie, 2));
        edVolume[m]->setText(FormatFixed(p.Volume, 4));
    }
    db::TDataSet *ds = DataSource.DataSet();
    // For the method with known output the figure is the user's input and must not be overwritten.
    // For the others it is a result, and it is stored only while the record is in edit state, so
    // that showing a record does not modify it.
    if (ds && ds->State() == db::dsEdit && metodo != kMetodoPotenzaNota) {
        // Writing only a different value keeps the change notifications from going round in
        // circles. An empty field differs from 0, so a first result of 0 is still stored.
        if (NumeroRadSub(Campo("PotenzaRadiatore")) != std::optional<double>(p.Potenza)) {
            ScriviCampo("PotenzaRadiatore", Variant(p.Potenza));
            // The total depends on the output just written, so it follows at once.
            edPotenzaRadiatorePropertiesChange();
        }
    }
}

void TContabilizzazioneRadiatoreSubalternoFrame::edNumeroElementiAPropertiesChange() { CalcPotenzaRadiatore(); }

void TContabilizzazioneRadiatoreSubalternoFrame::edPotenzaRadiatorePropertiesChange()
{
    db::TDataSet *ds = DataSource.DataSet();
    // Outside edit state the stored total stays as it is, even when the page is refreshed.
    if (!ds || ds->State() != db::dsEdit) return;
    const auto valore = [](TqxCurrencyEdit *e) { return db::VarToFloatZero(e->CurrentValue()); };
    // The radiator's output may just have been written by the calculation, ahead of its editor.
    const double radiatore = cbMetodoCalcolo->currentIndex() == kMetodoPotenzaNota
                                 ? valore(edPotenzaRadiatore)
                                 : db::VarToFloatZero(Campo("PotenzaRadiatore"));
    const double totale =
        PotenzaTotaleRadiatore(radiatore, valore(edPotenzaTuboIngresso), valore(edPotenzaTuboUscita));
    // An unchanged total is not written again; an empty one is filled even with 0.
    if (NumeroRadSub(Campo("PotenzaTotale")) != std::optional<double>(totale))
        ScriviCampo("PotenzaTotale", Variant(totale));
}

void TContabilizzazioneRadiatoreSubalternoFrame::edAltezzaPosizionamentoPropertiesChange()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || ds->State() != db::dsEdit) return;
    // The mounting height needs the radiator's height and the position in percent. Either may be
    // missing and is passed as missing, not as 0, so that "unknown" can come back as an empty
    // result.
    const std::optional<double> h = AltezzaMontaggioRipartitore(
        altezzaNota_ ? std::optional<double>(elemento_.Altezza) : std::nullopt,
        NumeroRadSub(edAltezzaPosizionamento->CurrentValue()));
    // No result clears the field, so a height from earlier inputs does not remain.
    ScriviCampo("AltezzaMontaggio", h ? Variant(*h) : Variant::Null());
}

void TContabilizzazioneRadiatoreSubalternoFrame::cbMetodoCalcoloPropertiesChange()
{
    const int metodo = cbMetodoCalcolo->currentIndex();
    // Without a chosen method there is no page to show, and the stack is hidden with its index
    // left alone.
    pcMetodo->setVisible(metodo >= 0 && metodo < 3);
    if (metodo >= 0 && metodo < 3) pcMetodo->setCurrentIndex(metodo);
    // The output can be typed for the known output method alone; with the other two the
    // calculation owns the field.
    edPotenzaRadiatore->setEnabled(metodo == kMetodoPotenzaNota);
    // The same element gives another output under another method, so the result is worked out
    // again on every switch.
    CalcPotenzaRadiatore();
}

void TContabilizzazioneRadiatoreSubalternoFrame::cbInstallazionePropertiesEditValueChanged()
{
    // Index 1 is "Su parete". The panel is only hidden otherwise, so wall data already entered
    // stay in the record.
    pnlParete->setVisible(cbInstallazione->currentIndex() == 1);
}

// --- choosing and clearing the references ---------------------------------------------------------

void TContabilizzazioneRadiatoreSubalternoFrame::Importa(const char *campo)
{
    // Takes the node focused in the archive window now open. Without a window, a tree, a focused
    // node or a key the method returns quietly and the old reference stays.
    TArchiveFormBase *archive = CurrentArchiveForm();
    if (!archive || !archive->Tree) return;
    framework::TDBVirtualNode *node = archive->Tree->Data().FocusedNode();
    if (!node || node->Key.IsNullOrEmpty()) return;
    ScriviCampo(campo, node->Key);
}

void TContabilizzazioneRadiatoreSubalternoFrame::ImportRadiatore()
{
    Importa("IDRadiatore");
    // The write below needs a record in editing. If Importa found nothing to take, the height is
    // worked out again for the radiator already referenced.
    if (!InModifica()) return;
    document::TDocument *d = DocumentoRadSub(this);
    // The height is read from the table by the new id rather than taken from elemento_, so it does
    // not depend on ShowRadiatore having run already.
    const Variant h = d ? db::LookupValue(d->Connection,
                                          "SELECT Altezza FROM Contabilizzazione_CorpiScaldanti WHERE ID = ?",
                                          Campo("IDRadiatore"))
                        : Variant::Null();
    const std::optional<double> m = AltezzaMontaggioRipartitore(NumeroRadSub(h), NumeroRadSub(Campo("AltezzaPosizionamento")));
    // An unknown radiator height or position can leave no result, and the field is then emptied.
    ScriviCampo("AltezzaMontaggio", m ? Variant(*m) : Variant::Null());
}

void TContabilizzazioneRadiatoreSubalternoFrame::ImportValvola() { Importa("IDValvola"); }
void TContabilizzazioneRadiatoreSubalternoFrame::ImportDetentore() { Importa("IDDetentore"); }
void TContabilizzazioneRadiatoreSubalternoFrame::ImportRipartitore() { Importa("IDRipartitore"); }

namespace {

// The document's own items of a kind in the import window, the program archives' buttons hidden.
void ApriImportRadSub(TArchiveFormBase *archive, document::TDocument *d, std::function<void()> action)
{
    // Large enough for its contents and never opened smaller than 460 by 560.
    archive->resize(archive->sizeHint().expandedTo(QSize(460, 560)));
    // The action is captured by value, because the window can call it after this function has
    // returned.
    archive->ShowImport(d, [action](QObject *) { action(); });
    archive->SelectClick(framework::asDocument);
    for (TqxBarItem *b : {archive->btnSelectBase, archive->btnSelectUser, archive->btnSelectDocument})
        b->setVisible(false);
}

bool HaRigheRadSub(document::TDocument *d, const char *table)
{
    // Without a document the answer is false, so the callers warn and stop, and past that test
    // they can use the document pointer. The table name goes into the statement as it is, so pass
    // a fixed name. One row is enough to answer.
    return d && db::SQLHasRecords(std::string("SELECT TOP 1 ID FROM ") + table, d->Connection);
}

} // namespace

void TContabilizzazioneRadiatoreSubalternoFrame::btnImportaRadiatoreClick()
{
    document::TDocument *d = DocumentoRadSub(this);
    // An empty table gives a message instead of an import window with nothing to choose.
    if (!HaRigheRadSub(d, "Contabilizzazione_CorpiScaldanti")) {
        Warn("Nessun radiatore definito.");
        return;
    }
    ApriImportRadSub(new editor::ui::TArchiveCorpiScaldantiForm(window(), d), d, [this] {
        // The reference is written first, so that the calculation after it works with the newly
        // chosen element.
        ImportRadiatore();
        CalcPotenzaRadiatore();
    });
    CalcPotenzaRadiatore();
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnImportaValvolaClick()
{
    document::TDocument *d = DocumentoRadSub(this);
    if (!HaRigheRadSub(d, "Contabilizzazione_Valvole")) {
        Warn("Nessuna valvola definita.");
        return;
    }
    // Valves and lockshields are kept in one table, and the number given to the form tells them
    // apart: 0 here, 1 in btnImportaDetentoreClick.
    ApriImportRadSub(new editor::ui::TArchiveValvoleForm(window(), 0, d), d, [this] { ImportValvola(); });
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnImportaDetentoreClick()
{
    document::TDocument *d = DocumentoRadSub(this);
    if (!HaRigheRadSub(d, "Contabilizzazione_Valvole")) {
        Warn("Nessun detentore definito.");
        return;
    }
    ApriImportRadSub(new editor::ui::TArchiveValvoleForm(window(), 1, d), d, [this] { ImportDetentore(); });
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnImportaRipartitoreClick()
{
    document::TDocument *d = DocumentoRadSub(this);
    if (!HaRigheRadSub(d, "Contabilizzazione_Componenti")) {
        Warn("Nessun componente definito.");
        return;
    }
    ApriImportRadSub(new editor::ui::TArchiveComponentiForm(window(), 0, d), d, [this] { ImportRipartitore(); });
}

void TContabilizzazioneRadiatoreSubalternoFrame::Cancella(const char *campo, QLineEdit *nome, QPushButton *clear)
{
    // The box and button are updated directly as well, so the page looks right without waiting for
    // a change notification.
    ScriviCampo(campo, Variant::Null());
    nome->clear();
    clear->setEnabled(false);
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnClearRadiatoreClick()
{
    Cancella("IDRadiatore", edRadiatore, btnClearRadiatore);
    ScriviCampo("AltezzaMontaggio", Variant(0.0));
    // Reads the id just cleared, so it must come after Cancella; it empties the dimensions and
    // resets elemento_.
    ShowRadiatore();
    // Set explicitly because the calculation does not touch the output when the method is the
    // known output one. The total is then brought in line.
    ScriviCampo("PotenzaRadiatore", Variant(0.0));
    edPotenzaRadiatorePropertiesChange();
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnClearValvolaClick()
{
    Cancella("IDValvola", edValvola, btnClearValvola);
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnClearDetentoreClick()
{
    Cancella("IDDetentore", edDetentore, btnClearDetentore);
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnClearRipartitoreClick()
{
    Cancella("IDRipartitore", edRipartitore, btnClearRipartitore);
    // Cancella clears the name alone; this call also empties the sensor and reading boxes, which
    // belonged to the removed component.
    ShowRipartitore();
}

void TContabilizzazioneRadiatoreSubalternoFrame::btnCalcolaCClick()
{
    if (!AskC) return;
    const std::optional<int> c = AskC();
    // Cancelling keeps the present C and skips the recalculation.
    if (!c) return;
    ScriviCampo("C", Variant(*c));
    CalcPotenzaRadiatore();
}

} // namespace kelvo::accounting::ui
