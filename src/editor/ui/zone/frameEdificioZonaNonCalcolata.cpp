/*
 * Builds the editor page where an unheated zone gets its method for the heat exchange correction
 * factor, and keeps the radio buttons in step with the record behind DataSource. BindData fills
 * the lists and binds the fields, ActivatePage turns the stored Tipo into a checked button, and
 * SceltaMetodo shows the matching rows. A user's click only opens the record for editing; the
 * OnUpdateData handler stores the choice when the record is written. The flag guardia_ marks
 * loading, so that the page's own changes are not taken for the user's.
 */
#include "frameEdificioZonaNonCalcolata.h"

#include "editor/ui/VaiAlControllo.h"

#include "archives/ui/dlgImportValue.h"
#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/CampiPagina.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/db/GenUtilsData.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

namespace {

const char *kTipMetodoTitolo = "Calcolo fattore di correzione dello scambio termico";
const char *kTipMetodo =
    "Il fattore di correzione dello scambio termico tra ambiente climatizzato e non climatizzato può essere "
    "deteminato in tre modi:\r\n• in base al tipo di locale: scegliere nella lista il tipo di locale non riscaldato "
    "ed il programma assegnerà automaticamente il coefficiente corrispondente (metodo valido solo per edifici "
    "esistenti);\r\n• analiticamente: inserire nel locale il volume, la ventilazione, i ricambi d'aria, le strutture "
    "che lo compongono e le loro dimensioni; in questo modo il software calcolerà automaticamente il fattore di "
    "correzione (metodo valido per tutte le tipologie di edifici);\r\n• serra solare: calcolo analitico del fattore "
    "di correzione per considerare i contributi solari della serra.";

} // namespace

TEdificioZonaNonCalcolataFrame::TEdificioZonaNonCalcolataFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName(QStringLiteral("EdificioZonaNonCalcolataFrame"));
    // May be null: the methods below test it before use, and without a document the first method
    // stays disabled.
    document_ = DocumentoDellaPagina(owner);
    auto *layout = new QVBoxLayout(Content());
    auto *gruppo = new QGroupBox(QStringLiteral("Calcolo fattore di correzione dello scambio termico tra ambiente "
                                                "climatizzato e non climatizzato"));
    gruppo->setObjectName(QStringLiteral("rgTipo"));
    // The Liguria checks name the choice of the temperature's calculation so.
    NomiVerifica(gruppo, {"rgTemp"});
    auto *lg = new QVBoxLayout(gruppo);
    rgTipo = new QButtonGroup(this);
    const char *voci[] = {"Zona non riscaldata calcolata in base al tipo di locale",
                          "Zona non riscaldata calcolata analiticamente", "Serra solare calcolata analiticamente"};
    // The index is at once the position in voci, the button id and the method number passed to
    // SceltaMetodo and TipoDaMetodo, so the order of the texts cannot change alone.
    for (int i = 0; i < 3; ++i) {
        rbTipo[i] = new QRadioButton(QString::fromUtf8(voci[i]));
        rbTipo[i]->setObjectName(QStringLiteral("rbTipo%1").arg(i));
        rgTipo->addButton(rbTipo[i], i);
        lg->addWidget(i == 0 ? ConUnita(rbTipo[i], nullptr, kTipMetodoTitolo, kTipMetodo) : rbTipo[i]);
    }
    layout->addWidget(gruppo);
    // idClicked fires on a user's click but not on setChecked, so loading a record does not pass
    // through here.
    connect(rgTipo, &QButtonGroup::idClicked, this, [this](int id) {
        framework::ui::GuardAction([this, id] { SceltaMetodo(id); }, this);
    });

    auto *form = new QFormLayout;
    layout->addLayout(form);
    cbTipoLocale = new QComboBox;
    cbTipoLocale->setObjectName(QStringLiteral("cbTipoLocale"));
    NomiVerifica(cbTipoLocale, {"cmbTipoLocale"});
    cbTipoLocale->setMinimumWidth(360);
    Bind(cbTipoLocale, "TipoLocale");
    pnlTipoLocale = ConUnita(cbTipoLocale, nullptr);
    form->addRow(QStringLiteral("Tipo di locale"), pnlTipoLocale);
    ceRicambi = CampoNumero(*this, "Ricambi", QStringLiteral("0.000"));
    btnRicambi = new QPushButton(QStringLiteral("..."));
    btnRicambi->setObjectName(QStringLiteral("btnRicambi"));
    btnRicambi->setMaximumWidth(30);
    pnlRicambi = ConUnita(ceRicambi, "vol/h");
    // Index 2 makes the button the third item of the row. The cast relies on ConUnita giving the
    // panel a QHBoxLayout; with another layout it would yield null.
    qobject_cast<QHBoxLayout *>(pnlRicambi->layout())->insertWidget(2, btnRicambi);
    form->addRow(QStringLiteral("Ricambi d'aria"), pnlRicambi);
    connect(btnRicambi, &QPushButton::clicked, this,
            [this] { framework::ui::GuardAction([this] { btnRicambiClick(); }, this); });

    // The label and the combo share one panel, so a single setVisible hides or shows both.
    pnlClassificazione = new QWidget;
    auto *fc = new QFormLayout(pnlClassificazione);
    fc->setContentsMargins(0, 0, 0, 0);
    cbClassificazione = new QComboBox;
    cbClassificazione->setObjectName(QStringLiteral("cbClassificazione"));
    Bind(cbClassificazione, "Classificazione");
    fc->addRow(QStringLiteral("Classificazione zona termica"), cbClassificazione);
    layout->addWidget(pnlClassificazione);
    layout->addStretch(1);

    // The stored method follows the chosen item on every write.
    DataSource.OnUpdateData = [this](db::TDataSource &) {
        // checkedId is -1 while no button is checked, and Tipo then keeps its value.
        if (db::TDataSet *ds = DataSource.DataSet(); ds && rgTipo->checkedId() >= 0)
            ds->FieldByName("Tipo").SetAsInteger(TipoDaMetodo(rgTipo->checkedId()));
    };
    // Back in browse state, after a post or a cancel, the page is read again. The radio buttons
    // are not bound to a field, so after a cancel they would otherwise still show the dropped
    // choice.
    DataSource.OnStateChange = [this](db::TDataSource &s) {
        if (!guardia_ && s.DataSet() && s.DataSet()->State() == db::dsBrowse) ActivatePage(false);
    };
}

TEdificioZonaNonCalcolataFrame::~TEdificioZonaNonCalcolataFrame()
{
    // Both handlers capture this page; clearing them keeps a late state change from reaching a
    // partly destroyed object.
    DataSource.OnUpdateData = nullptr;
    DataSource.OnStateChange = nullptr;
}

// Rebuilds both lists with the archive ID as item data. A room "Cantina" whose b reads 0.5 appears
// as "Cantina (b = 0.5)"; with a null b the suffix is left out. Only EWarning is absorbed, other
// exceptions reach the caller.
void TEdificioZonaNonCalcolataFrame::RiempiTipiLocale()
{
    cbTipoLocale->clear();
    cbClassificazione->clear();
    if (!document_) return;
    try {
        db::TADOConnection &archivio = document_->TechnicalArchive();
        auto q = db::NewSQLQuery(archivio, "SELECT ID, Descrizione, b FROM Ambienti ORDER BY ID");
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const QString b = q->FieldByName("b").IsNull() ? QString()
                                                            : QStringLiteral(" (b = %1)").arg(QString::fromStdString(
                                                                  q->FieldByName("b").AsString()));
            cbTipoLocale->addItem(QString::fromStdString(q->FieldByName("Descrizione").AsString()) + b,
                                  q->FieldByName("ID").AsInteger());
        }
        if (document_->IsMetodoLombardia()) {
            auto c = db::NewSQLQuery(archivio, "SELECT * FROM Classificazioni ORDER BY ID");
            c->Open();
            // The query selects all columns, so it also runs where Descrizione does not exist; the
            // item with ID 3 is then shown as "3".
            db::TField *descr = c->FindField("Descrizione");
            for (c->First(); !c->Eof(); c->Next())
                cbClassificazione->addItem(descr ? QString::fromStdString(descr->AsString())
                                                 : QString::number(c->FieldByName("ID").AsInteger()),
                                           c->FieldByName("ID").AsInteger());
        }
    } catch (const EWarning &) {
        // Without the technical archive the lists stay empty.
    }
}

void TEdificioZonaNonCalcolataFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    guardia_ = true;
    // The lists come before the base class binding, so that the combos already hold their items
    // when the record's values arrive.
    RiempiTipiLocale();
    TPageBase::BindData(dataSets, editable);
    btnRicambi->setEnabled(editable);
    guardia_ = false;
}

// Returns false only when the base class does. With no dataset, or a closed one, it returns true
// and leaves the controls as they are.
bool TEdificioZonaNonCalcolataFrame::ActivatePage(bool newlyCreated)
{
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active()) return true;
    guardia_ = true;
    // The general data may have changed since the page was made.
    dm2015_ = document_ && document_->NewEngine()->IsDM2015();
    pnlClassificazione->setVisible(document_ && document_->IsMetodoLombardia());
    // The method by the kind of room applies to existing buildings only.
    rbTipo[0]->setEnabled(document_ && !document_->ControlMetodoCalcolo().IsNuovaCostruzione());
    // The enabling above must come first, because its outcome is passed on here as the permission
    // to use method 0. The result indexes rbTipo, so it must lie between 0 and 2.
    const int indice = MetodoZonaNonCalcolata(ds->FieldByName("Tipo").Value(), rbTipo[0]->isEnabled());
    rbTipo[indice]->setChecked(true);
    // Called by hand because setChecked does not emit idClicked. Under the guard it only adjusts
    // the rows and does not put the record into edit.
    SceltaMetodo(indice);
    guardia_ = false;
    return true;
}

int TEdificioZonaNonCalcolataFrame::Metodo() const { return rgTipo->checkedId(); }

void TEdificioZonaNonCalcolataFrame::SceltaMetodo(int indice)
{
    // Visibility is set before the early return, so read-only pages and records being loaded also
    // show the right rows.
    pnlTipoLocale->setVisible(TipoLocaleVisibile(indice, dm2015_));
    pnlRicambi->setVisible(RicambiVisibile(indice));
    db::TDataSet *ds = DataSource.DataSet();
    if (guardia_ || !ds || !Editable()) return;
    // Tipo is not assigned here. A record already being edited or inserted is left in its state.
    if (ds->State() == db::dsBrowse) ds->Edit();
}

// Editability is not tested here; BindData disables the button on read-only pages.
void TEdificioZonaNonCalcolataFrame::btnRicambiClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds) return;
    archives::ui::TImportValueForm dialogo(document_->TechnicalArchive(), this);
    dialogo.setMinimumWidth(700);
    if (!dialogo.Execute("Ricambi d'aria con l'esterno", "Ricambiue", "", "Descrizione", 3, "Ricambi [1/h]", "n"))
        return;
    // Reached only after the dialog is confirmed, so cancelling leaves the record untouched. The
    // dataset must be in an edit state before the field is assigned.
    if (ds->State() == db::dsBrowse) ds->Edit();
    ds->FieldByName("Ricambi").SetAsFloat(dialogo.GetValue());
}

} // namespace kelvo::editor::ui
