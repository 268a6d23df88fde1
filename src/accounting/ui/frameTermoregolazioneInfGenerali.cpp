/*
 * Builds the page of general data for the thermoregulation: a column of design values, most with a
 * button that writes the usual figure, and two optional blocks for a generator and a heat meter.
 * Each block has a check box that shows it, a kv value and a reference stored as an ID, of which
 * the page displays only the name. Importing or clearing writes the ID to the record and then
 * calls ShowGeneratore or ShowContatore, which look the name up in the document again.
 * DataSourceDataChange does the same when the record changes, so the name boxes are never a source
 * of data.
 */
#include "accounting/ui/frameTermoregolazioneInfGenerali.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "archives/ui/ScreenTipController.h"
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

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::accounting::ui {

using namespace framework::ui;

namespace {

// Null when the page has no document or one of another type. The Show methods then leave the name
// blank, and the import methods return.
document::TDocument *DocumentoTermoGen(QObject *page)
{
    return dynamic_cast<document::TDocument *>(GetDocumentOfComponent(page));
}

} // namespace

TTermoregolazioneInfGeneraliFrame::TTermoregolazioneInfGeneraliFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("TermoregolazioneInfGeneraliFrame");
    auto *v = new QVBoxLayout(this);
    auto *gb = new QGroupBox("Dati generali", this);
    auto *f = new QFormLayout(gb);
    // Adds one row to the form: a bound numeric editor, its unit and, if asked for, a button. The
    // button is handed back through the pointer so that its click can be connected later.
    const auto riga = [this, f](const char *name, const std::string &field, const QString &format, const QString &label,
                                const QString &unit, QPushButton **button, const char *bname, const QString &tip) {
        TqxCurrencyEdit *e = editor::ui::CampoNumero(*this, field, format, 0.0);
        e->setObjectName(name);
        // A negative value is refused, and told, rather than taken as 0: the data check would still call it missing.
        e->FieldCaption = label;
        // The empty string means that the value is accepted. Zero passes, while -0.5 returns the
        // message with the number in it.
        e->CheckValue = [](double v) {
            return v < 0 ? "il valore " + FloatToStr(v) + " non è ammesso: non può essere negativo." : std::string();
        };
        // Stays null for edPerditaKv, which has no usual value to offer; the row is then made of
        // the editor and the unit alone.
        QPushButton *b = nullptr;
        if (button) {
            b = *button = editor::ui::BottoneCalcolo(bname, tip);
        }
        f->addRow(label, editor::ui::RigaCampo(e, unit, b));
        return e;
    };
    edSaltoProgetto = riga("edSaltoProgetto", "SaltoProgetto", ",0", "Salto termico di progetto aria/acqua", "°C",
                           &btnSaltoProgetto, "btnSaltoProgetto", "Calcola salto termico di progetto aria/acqua");
    edSaltoNuovaInstallazione =
        riga("edSaltoNuovaInstallazione", "SaltoNuovaInstallazione", ",0",
             "Salto termico mandata/ritorno nuova installazione", "°C", &btnSaltoNuovaInstallazione,
             "btnSaltoNuovaInstallazione", "Calcola salto termico mandata/ritorno nuova installazione");
    edSaltoImpianto = riga("edSaltoImpianto", "SaltoImpianto", ",0", "Salto termico mandata/ritorno impianto originale",
                           "°C", &btnSaltoImpianto, "btnSaltoImpianto",
                           "Calcola salto termico mandata/ritorno impianto originale");
    edPrevalenzaRadiatori = riga("edPrevalenzaRadiatori", "PrevalenzaRadiatori", ",0.00",
                                 "Prevalenza minima garantita ai radiatori", "m c.a.", &btnPrevalenzaRadiatori,
                                 "btnPrevalenzaRadiatori", "Calcola prevalenza minima garantita ai radiatori");
    edPerditaCaricoTubazioni =
        riga("edPerditaCaricoTubazioni", "PerditaCaricoTubazioni", ",0.00",
             "Perdita di carico tubazioni impianto originale", "m c.a.", &btnPerditaCaricoTubazioni,
             "btnPerditaCaricoTubazioni", "Calcola perdita di carico tubazioni impianto originale");
    edMassimaPerditaCarico = riga("edMassimaPerditaCarico", "MassimaPerditaCarico", ",0.00",
                                  "Massima perdita di carico sulla valvola", "m c.a.", &btnMassimaPerditaCarico,
                                  "btnMassimaPerditaCarico", "Calcola massima perdita di carico sulla valvola");
    btnHelpMassimaPerdita = new archives::ui::TScreenTipHolder(gb);
    btnHelpMassimaPerdita->setObjectName("btnHelpMassimaPerdita");
    f->addRow(btnHelpMassimaPerdita);
    edPerditaKv = riga("edPerditaKv", "PerditaKv", ",0.00", "Perdita di carico aggiuntiva kv", "(m³/h)/bar½", nullptr,
                       nullptr, {});
    v->addWidget(gb);

    // Builds one optional block, and is called once for the generator and once for the heat meter.
    // The widgets are passed as references to pointers because the lambda assigns the page's own
    // members, which the handlers use afterwards.
    const auto gruppo = [this, v](QCheckBox *&check, const char *cname, const QString &caption, const std::string &flag,
                                  QGroupBox *&group, const char *gname, const QString &title, QLineEdit *&name,
                                  const char *nname, QPushButton *&imp, const char *iname, QPushButton *&clr,
                                  const char *kname, TqxCurrencyEdit *&kv, const char *kvname,
                                  const std::string &kvfield, archives::ui::TScreenTipHolder *&help,
                                  const char *hname) {
        // The check box stays outside the group it governs. Inside it, unchecking would hide the
        // box too, and the user could not bring the block back.
        check = new QCheckBox(caption, this);
        check->setObjectName(cname);
        Bind(check, flag);
        auto *h = new QHBoxLayout;
        h->addWidget(check);
        help = new archives::ui::TScreenTipHolder(this);
        help->setObjectName(hname);
        h->addWidget(help);
        h->addStretch();
        v->addLayout(h);
        group = new QGroupBox(title, this);
        group->setObjectName(gname);
        auto *fg = new QFormLayout(group);
        name = new QLineEdit(group);
        name->setObjectName(nname);
        // The name is a looked-up text and not a field, so typing in it would change nothing in
        // the record. It is kept read-only and added to fissi_, the list that
        // GetReadOnlyExceptions returns.
        framework::ui::SetReadOnlyByRule(name);
        fissi_ << name;
        imp = new QPushButton("Importa", group);
        imp->setObjectName(iname);
        clr = new QPushButton("Elimina", group);
        clr->setObjectName(kname);
        auto *hn = new QHBoxLayout;
        hn->addWidget(name, 1);
        hn->addWidget(imp);
        hn->addWidget(clr);
        fg->addRow(caption, hn);
        kv = editor::ui::CampoNumero(*this, kvfield, ",0.00", 0.0);
        kv->setObjectName(kvname);
        fg->addRow("kv", editor::ui::RigaCampo(kv, "(m³/h)/bar½"));
        v->addWidget(group);
    };
    // Argument order matters here: many neighbouring parameters have the same type, so two swapped
    // names would compile and end up on the wrong widgets.
    gruppo(cbGeneratore, "cbGeneratore", "Generatore", "Generatore", gbDatiGeneratore, "gbDatiGeneratore",
           "Dati generatore", edGeneratore, "edGeneratore", btnImportaGeneratore, "btnImportaGeneratore",
           btnClearGeneratore, "btnClearGeneratore", edKvGeneratore, "edKvGeneratore", "KvGeneratore",
           btnHelpGeneratore, "btnHelpGeneratore");
    gruppo(cbContatore, "cbContatore", "Contatore di calore", "Contatore", gbDatiContatore, "gbDatiContatore",
           "Dati contatore di calore", edContatore, "edContatore", btnImportaContatore, "btnImportaContatore",
           btnClearContatore, "btnClearContatore", edKvContatore, "edKvContatore", "KvContatore", btnHelpContatore,
           "btnHelpContatore");
    v->addStretch();

    // The default picker is a list that cannot be typed into. Cancelling gives nullopt, which
    // btnImportaGeneratoreClick takes as leaving the present reference alone. Being a member, it
    // can be replaced to choose without a dialog.
    ChooseGeneratore = [this](const std::vector<std::pair<int, QString>> &items) -> std::optional<int> {
        QStringList names;
        for (const auto &i : items) names << i.second;
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, "Generatore", "Generatore", names, 0, false, &ok);
        if (!ok) return std::nullopt;
        const int index = int(names.indexOf(chosen));
        if (index < 0) return std::nullopt;
        return items[size_t(index)].first;
    };
    Warn = [this](const QString &text) { MessageDlg(text, TMsgDlgType::Warning, QMessageBox::Ok, this); };

    // The usual values.
    const auto valore = [this](QPushButton *b, const char *field, double value) {
        // The click comes long after the constructor has ended, so field and value are captured by
        // copy. The copied pointer stays good because the callers pass string literals, which last
        // as long as the program.
        connect(b, &QPushButton::clicked, this, [this, field, value] {
            GuardAction([&] {
                if (Editable()) ScriviCampo(field, Variant(value));
            }, this);
        });
    };
    // Each figure is in the unit shown beside its editor and replaces what was there: a click on
    // btnSaltoProgetto writes 60 to SaltoProgetto, in °C, whatever the user had typed.
    valore(btnSaltoProgetto, "SaltoProgetto", 60);
    valore(btnSaltoNuovaInstallazione, "SaltoNuovaInstallazione", 20);
    valore(btnSaltoImpianto, "SaltoImpianto", 10);
    valore(btnPrevalenzaRadiatori, "PrevalenzaRadiatori", 1);
    valore(btnPerditaCaricoTubazioni, "PerditaCaricoTubazioni", 3);
    valore(btnMassimaPerditaCarico, "MassimaPerditaCarico", 3);
    // toggled fires also when the box changes with the data, not only on a click, so the block
    // follows the record as well as the user.
    connect(cbGeneratore, &QCheckBox::toggled, this, [this] { cbGeneratoreClick(); });
    connect(cbContatore, &QCheckBox::toggled, this, [this] { cbContatoreClick(); });
    // Takes a pointer to a member function, so the four import and clear buttons share one
    // connection with the same error guard around it.
    const auto click = [this](QPushButton *b, void (TTermoregolazioneInfGeneraliFrame::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { GuardAction([this, h] { (this->*h)(); }, this); });
    };
    click(btnImportaGeneratore, &TTermoregolazioneInfGeneraliFrame::btnImportaGeneratoreClick);
    click(btnClearGeneratore, &TTermoregolazioneInfGeneraliFrame::btnClearGeneratoreClick);
    click(btnImportaContatore, &TTermoregolazioneInfGeneraliFrame::btnImportaContatoreClick);
    click(btnClearContatore, &TTermoregolazioneInfGeneraliFrame::btnClearContatoreClick);
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataSourceDataChange(field); };
    // A new check box is unchecked and toggled fires only on a change, so without these two calls
    // both blocks would be visible until the first one.
    cbGeneratoreClick();
    cbContatoreClick();
}

// These editors stay read-only whatever the state of the page, since their text comes only from
// ShowGeneratore and ShowContatore.
QList<QWidget *> TTermoregolazioneInfGeneraliFrame::GetReadOnlyExceptions() { return fissi_; }

// After the base class has bound the data sets, the null field passed at the end makes
// DataSourceDataChange refresh both names and both blocks, as for a whole new record.
void TTermoregolazioneInfGeneraliFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    archives::ui::SetScreenTip(btnHelpMassimaPerdita, "Massima perdita di carico sulla valvola",
                               "Valore oltre il quale può manifestarsi rumorosità.");
    archives::ui::SetScreenTip(btnHelpGeneratore, "Generatore",
                               "Inserire il kv del generatore solo se la pompa di circolazione deve farsi carico "
                               "anche della perdita dovuta alla caldaia.");
    archives::ui::SetScreenTip(btnHelpContatore, "Contatore di calore",
                               "Inserire contatore solo se è posizionato sul circuito della pompa.");
    DataSourceDataChange(nullptr);
}

// The names belong to nodes of the accounting tree, which can be renamed elsewhere while the
// stored IDs stay the same. No event of this record would tell, so they are looked up again when
// the page is shown.
bool TTermoregolazioneInfGeneraliFrame::ActivatePage(bool newlyCreated)
{
    const bool keep = TPageBase::ActivatePage(newlyCreated);
    ShowGeneratore();
    ShowContatore();
    return keep;
}

// A null field means that the whole record changed, and both names are looked up. Otherwise only a
// change of the matching ID needs a lookup: typing in PerditaKv, for instance, does none. The
// visibility of the blocks costs nothing and is set every time.
void TTermoregolazioneInfGeneraliFrame::DataSourceDataChange(db::TField *field)
{
    const std::string name = field ? field->FieldName() : std::string();
    if (!field || name == "IDGeneratore") ShowGeneratore();
    if (!field || name == "IDContatore") ShowContatore();
    cbGeneratoreClick();
    cbContatoreClick();
}

// Only the visibility changes. Unchecking the box leaves IDGeneratore and KvGeneratore in the
// record, so checking it again brings the same data back.
void TTermoregolazioneInfGeneraliFrame::cbGeneratoreClick() { gbDatiGeneratore->setVisible(cbGeneratore->isChecked()); }
void TTermoregolazioneInfGeneraliFrame::cbContatoreClick() { gbDatiContatore->setVisible(cbContatore->isChecked()); }

// Turns the stored ID into the name to display. A missing document or an unset ID gives a blank
// text, which also wipes the name left by the previous record.
void TTermoregolazioneInfGeneraliFrame::ShowGeneratore()
{
    document::TDocument *d = DocumentoTermoGen(this);
    const Variant id = Campo("IDGeneratore");
    edGeneratore->setText(d && !id.IsNullOrEmpty() ? QString::fromStdString(d->GetContTreeNodeName(id)) : QString());
    // There must be a reference to clear and the page must be editable; a record without a
    // generator keeps the button disabled.
    btnClearGeneratore->setEnabled(Editable() && !id.IsNullOrEmpty());
}

// The counterpart of ShowGeneratore for IDContatore; the name comes from the same tree lookup.
void TTermoregolazioneInfGeneraliFrame::ShowContatore()
{
    document::TDocument *d = DocumentoTermoGen(this);
    const Variant id = Campo("IDContatore");
    edContatore->setText(d && !id.IsNullOrEmpty() ? QString::fromStdString(d->GetContTreeNodeName(id)) : QString());
    btnClearContatore->setEnabled(Editable() && !id.IsNullOrEmpty());
}

// Lets the user pick a generator of the document and stores its ID. The inner join brings the name
// from the tree, so a generator without a node is not offered. The list follows the tree's
// Posizione, with the ID settling ties.
void TTermoregolazioneInfGeneraliFrame::btnImportaGeneratoreClick()
{
    document::TDocument *d = DocumentoTermoGen(this);
    if (!d) return;
    // The reference is one of the document's own accounting generators, so
    // they are what the user picks from.
    const db::ResultSet r = d->Connection.Query(
        "SELECT g.ID, t.Nome FROM Contabilizzazione_GeneratoriTermici g INNER JOIN Contabilizzazione_Tree t ON "
        "t.ID = g.ID ORDER BY t.Posizione, t.ID");
    // Checked before the picker opens, so the user gets a reason instead of an empty list.
    if (r.rows.empty()) {
        Warn("Nessun generatore definito.");
        return;
    }
    std::vector<std::pair<int, QString>> items;
    for (const auto &row : r.rows)
        items.emplace_back(row[0].AsInteger(),
                           QString::fromStdString(row[1].IsNullOrEmpty() ? std::string() : row[1].AsString()));
    if (!ChooseGeneratore) return;
    if (const std::optional<int> id = ChooseGeneratore(items)) ImportGeneratore(*id);
}

// Takes the ID directly, without a picker. The name is refreshed here too, so the box and the
// clear button are right as soon as the call returns.
void TTermoregolazioneInfGeneraliFrame::ImportGeneratore(int ID)
{
    ScriviCampo("IDGeneratore", Variant(ID));
    ShowGeneratore();
}

// Opens the components archive for choosing the heat meter. Unlike the generator's picker it gives
// no result back here: the choice arrives later, through the callback that runs ImportContatore.
void TTermoregolazioneInfGeneraliFrame::btnImportaContatoreClick()
{
    document::TDocument *d = DocumentoTermoGen(this);
    if (!d) return;
    // Only the existence of a component matters, so one row is enough and the table is not read
    // through.
    if (!db::SQLHasRecords("SELECT TOP 1 ID FROM Contabilizzazione_Componenti", d->Connection)) {
        Warn("Nessun componente definito.");
        return;
    }
    auto *archive = new editor::ui::TArchiveComponentiForm(window(), 1, d);
    archive->resize(archive->sizeHint().expandedTo(QSize(460, 560)));
    // The callback ignores its argument, because ImportContatore finds the form through
    // CurrentArchiveForm and reads the focused node from its tree.
    archive->ShowImport(d, [this](QObject *) { ImportContatore(); });
    // IDContatore is resolved by the document's GetContTreeNodeName, so the key has to come from
    // the document's own components. The archive is set to them, and the buttons that would switch
    // to another source are hidden.
    archive->SelectClick(framework::asDocument);
    for (TqxBarItem *b : {archive->btnSelectBase, archive->btnSelectUser, archive->btnSelectDocument})
        b->setVisible(false);
}

// Stores the key of the node focused in the archive. With no archive open, no focused node or a
// node without a key, it returns early and the present heat meter is kept.
void TTermoregolazioneInfGeneraliFrame::ImportContatore()
{
    TArchiveFormBase *archive = CurrentArchiveForm();
    if (!archive || !archive->Tree) return;
    framework::TDBVirtualNode *node = archive->Tree->Data().FocusedNode();
    if (!node || node->Key.IsNullOrEmpty()) return;
    ScriviCampo("IDContatore", node->Key);
    ShowContatore();
}

// Writes a null reference. The generator itself stays in the document, and the check box and
// KvGeneratore keep their values; ShowGeneratore then blanks the name and disables the button.
void TTermoregolazioneInfGeneraliFrame::btnClearGeneratoreClick()
{
    ScriviCampo("IDGeneratore", Variant::Null());
    ShowGeneratore();
}

// Works like btnClearGeneratoreClick, on IDContatore: the component is only detached from this
// record, not deleted.
void TTermoregolazioneInfGeneraliFrame::btnClearContatoreClick()
{
    ScriviCampo("IDContatore", Variant::Null());
    ShowContatore();
}

} // namespace kelvo::accounting::ui
