/*
 * Builds a two-column form of captions and editors, binds the editors to fields of the page's data
 * source, and lets the kind picked in the combo box decide how the name rows look. The constructor
 * creates the widgets, fills the combo box, binds the fields and only then connects the change
 * signal, so it calls the handler once by hand. A hook on the data source runs CheckNominativo on
 * the dataset. The destructor takes off both signal and hook before the base page destroys the
 * bindings.
 */
#include "framework/ui/frameSoggettoBase.h"

#include "framework/ArchiveRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

namespace {
constexpr int kWideEditor = 320;
constexpr int kCodeEditor = 200;
} // namespace

TSoggettoFrameBase::TSoggettoFrameBase(QWidget *owner) : TPageBase(owner)
{
    auto *outer = new QVBoxLayout(Content());
    pnlDati = new QWidget(Content());
    pnlDati->setObjectName("pnlDati");
    outer->addWidget(pnlDati);
    outer->addStretch(1);
    auto *grid = new QGridLayout(pnlDati);
    DatiLayout = grid;
    int row = 0;
    // Adds one captioned row and moves `row` on. `editor` is a reference to the member pointer, so
    // the call itself fills the member; `label` is passed just for the two captions that change
    // with the kind.
    auto line = [&](const QString &caption, QLineEdit *&editor, const char *name, int width, QLabel **label = nullptr) {
        auto *l = new QLabel(caption, pnlDati);
        editor = new QLineEdit(pnlDati);
        editor->setObjectName(name);
        editor->setFixedWidth(width);
        grid->addWidget(l, row, 0);
        grid->addWidget(editor, row, 1, Qt::AlignLeft);
        if (label) *label = l;
        ++row;
    };
    lblTipo = new QLabel("Tipo", pnlDati);
    dbcbTipo = new QComboBox(pnlDati);
    dbcbTipo->setObjectName("dbcbTipo");
    dbcbTipo->setFixedWidth(kWideEditor);
    grid->addWidget(lblTipo, row, 0);
    grid->addWidget(dbcbTipo, row, 1, Qt::AlignLeft);
    ++row;
    line("Cognome", dbedCognome, "dbedCognome", kCodeEditor, &lblCognome);
    line("Nome", dbedNome, "dbedNome", kCodeEditor, &lblNome);
    line("Codice fiscale", dbedCodFiscale, "dbedCodFiscale", kCodeEditor);
    line("P. IVA", dbedPartitaIVA, "dbedPartitaIVA", kCodeEditor);
    line("Indirizzo", dbedIndirizzo, "dbedIndirizzo", kWideEditor);
    line("Civico", dbedCivico, "dbedCivico", 80);
    line("CAP", dbedCAP, "dbedCAP", 80);
    line("Città", dbedCitta, "dbedCitta", kWideEditor);
    line("Provincia", dbedProvincia, "dbedProvincia", 80);
    line("Telefono", dbedTelefono, "dbedTelefono", kCodeEditor);
    line("Fax", dbedFax, "dbedFax", kCodeEditor);
    line("Mobile", dbedCellulare, "dbedCellulare", kCodeEditor);
    line("PEC", dbedPEC, "dbedPEC", kWideEditor);
    line("Mail", dbedMail, "dbedMail", kWideEditor);
    // Column 2 holds no widget and takes the spare width, which keeps the fixed-width editors next
    // to their captions.
    grid->setColumnStretch(2, 1);
    dbedCognome->setMaxLength(200);
    dbedNome->setMaxLength(200);

    // Called in a constructor, so this class's FillKinds runs even where a derived page overrides
    // it. The items come before the binding, which finds an item by the field's value.
    FillKinds();
    Bind(dbcbTipo, "PersonaFisica");
    // The page owns these bindings; the pointers are kept for FlushEdits.
    cognome_ = &Bind(dbedCognome, "CognomeSoggetto");
    nome_ = &Bind(dbedNome, "NomeSoggetto");
    Bind(dbedCodFiscale, "Codice_Fiscale");
    Bind(dbedPartitaIVA, "Partita_iva");
    Bind(dbedIndirizzo, "Indirizzo");
    Bind(dbedCivico, "Civico");
    Bind(dbedCAP, "CAP");
    Bind(dbedCitta, "Comune");
    Bind(dbedProvincia, "Provincia");
    Bind(dbedTelefono, "Telefono");
    Bind(dbedFax, "Fax");
    Bind(dbedCellulare, "Cellulare");
    Bind(dbedPEC, "PEC");
    Bind(dbedMail, "Mail");
    connect(dbcbTipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { dbcbTipoPropertiesEditValueChanged(); });
    DataSource.OnUpdateData = [](db::TDataSource &source) {
        if (db::TDataSet *ds = source.DataSet()) CheckNominativo(*ds);
    };
    // The signal was connected after the box was filled, so the first state has to be applied
    // here.
    dbcbTipoPropertiesEditValueChanged();
}

TSoggettoFrameBase::~TSoggettoFrameBase()
{
    // The bindings go with the base page and clear the editors: this part
    // of the page is gone by then.
    disconnect(dbcbTipo, nullptr, this, nullptr);
    DataSource.OnUpdateData = nullptr;
}

void TSoggettoFrameBase::FillKinds()
{
    dbcbTipo->clear();
    dbcbTipo->addItem("Persona fisica", QVariant(true));
    dbcbTipo->addItem("Società", QVariant(false));
}

bool TSoggettoFrameBase::IsNaturalPerson()
{
    const QVariant d = dbcbTipo->currentData();
    // With no item selected currentData() is invalid and the answer is false: the page then shows
    // its company look.
    return d.isValid() && d.toBool();
}

void TSoggettoFrameBase::dbcbTipoPropertiesEditValueChanged()
{
    const bool person = IsNaturalPerson();
    lblNome->setVisible(person);
    dbedNome->setVisible(person);
    lblCognome->setText(person ? "Cognome" : "Ragione sociale");
    // The box takes the width of the tax code editor (200) for a person and that of the combo box
    // (320) for a company name.
    dbedCognome->setFixedWidth(person ? dbedCodFiscale->width() : dbcbTipo->width());
}

void TSoggettoFrameBase::FlushEdits()
{
    if (cognome_) cognome_->Commit();
    if (nome_) nome_->Commit();
}

} // namespace kelvo::framework::ui
