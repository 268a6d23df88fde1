/*
 * Builds the accounting window's editing pages for the general data, the subjects, the metering
 * system, the calculation method, a building, a dwelling unit and a common room, and registers
 * them, with other page classes, for the tree's node kinds. A constructor creates the controls and
 * binds them to record fields, then BindData attaches the data sets and brings the visible state
 * up to date. Four pages work on two records at once, the general one and the accounting options,
 * through two data sources. The options also decide which groups the system, unit and room pages
 * show, so those pages read them from the document again when they are bound. Handlers that write
 * data run inside GuardAction, which receives the page for its messages.
 */
#include "accounting/ui/PagineContabilizzazione.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/ui/AccountingUiLocali.h"
#include "accounting/ui/frameContabilizzazioneComponenti.h"
#include "accounting/ui/frameContabilizzazioneGeneratore.h"
#include "accounting/ui/frameContabilizzazioneVettore.h"
#include "accounting/ui/PagineDatiContabilizzazione.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "archives/dmArchiveData.h"
#include "archives/ui/ScreenTipController.h"
#include "archives/ui/frmArchiveComuni.h"
#include "document/dmDocument.h"
#include "editor/ui/CampiPagina.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmTreeView.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::accounting::ui {

using namespace framework::ui;
using namespace nodi;
using locali::InEdit;

// A titled box of radio buttons for a field that stores a small whole number. The number of a
// choice is also the button's id in the group, so no separate table between buttons and stored
// values is kept.
class TGruppoScelta : public QGroupBox {
public:
    TGruppoScelta(const QString &title, const std::vector<std::pair<int, QString>> &items, int columns, QWidget *parent)
        : QGroupBox(title, parent), group_(new QButtonGroup(this))
    {
        auto *grid = new QGridLayout(this);
        int i = 0;
        for (const auto &[value, caption] : items) {
            auto *b = new QRadioButton(caption, this);
            b->setObjectName(caption);
            // The stored value becomes the button id. Values must not be negative: QButtonGroup
            // answers -1 when nothing is checked, and takes an id of -1 as a request to choose one
            // itself.
            group_->addButton(b, value);
            // Fills the grid row by row. With 3 columns, items 0, 1 and 2 land in row 0; with 2
            // columns, item 2 goes to row 1, column 0, since 2 / 2 = 1 and 2 % 2 = 0. The column
            // count must not be zero.
            grid->addWidget(b, i / columns, i % columns);
            ++i;
        }
    }
    QButtonGroup *Group() const { return group_; }
    // Gives nullptr when no item carries the value, so callers test the result before they hide or
    // disable a single choice.
    QAbstractButton *Item(int value) const { return group_->button(value); }
    // Binds the choice to the field; a click is the user's change.
    void Bind(TPageBase &page, const std::string &field, bool postAtOnce)
    {
        // The binding gets two functions: the first turns the checked button into a field value,
        // the second shows a field value on the buttons. The field is written through the first
        // one when the click handler below commits.
        auto binding = std::make_unique<TFieldBinding>(
            page.DataSource, this, field,
            [this]() -> Variant {
                // With no button checked the id is -1, which is stored as Null and not as a
                // number. A record without a choice therefore stays without one.
                const int id = group_->checkedId();
                return id < 0 ? Variant::Null() : Variant(id);
            },
            [this](const Variant &v) {
                // A Null or empty field becomes -1, an id that no button has, so the loop below
                // unchecks them all. A stored 2 among the choices 1, 2 and 3 checks the second
                // button and clears the other two.
                const int id = v.IsNullOrEmpty() ? -1 : v.AsInteger();
                // An exclusive group refuses to uncheck its current button unless another one is
                // checked. Without this pause, moving from a record with a choice to one without
                // would leave the old button marked.
                group_->setExclusive(false);
                for (QAbstractButton *b : group_->buttons()) b->setChecked(group_->id(b) == id);
                group_->setExclusive(true);
            });
        // The page takes over the binding and hands back a reference, which the click handler
        // keeps. The binding must therefore live as long as the buttons can be clicked.
        TFieldBinding &b = page.AddBinding(std::move(binding));
        // idClicked comes from a click and not from setChecked, so showing a record does not write
        // it back. UserChanged has to precede Commit, because it tells the binding that there is a
        // change to write.
        connect(group_, &QButtonGroup::idClicked, this, [&b, &page, postAtOnce](int) {
            GuardAction([&] {
                b.UserChanged();
                b.Commit();
                // Posting at once applies to a record in edit. One still being inserted is left
                // pending, so that a first choice does not store a row whose other fields are yet
                // to be filled.
                if (postAtOnce && page.DataSource.DataSet() && page.DataSource.DataSet()->State() == db::dsEdit)
                    page.DataSource.DataSet()->Post();
            }, &page);
        });
    }

private:
    // Created as a child of the box, which destroys it; no delete is needed.
    QButtonGroup *group_;
};

namespace {

// Makes a line editor, binds it and adds it to the form as a labelled row. Pages with two records
// pass the options' source for fields kept there and leave it out for fields of the general
// record. The editor starts as a child of the page, but the form layout moves it under the group
// that owns the form.
QLineEdit *Testo(TPageBase &page, QFormLayout *form, const char *name, const QString &label, const std::string &field,
                 db::TDataSource *source = nullptr)
{
    auto *e = new QLineEdit(&page);
    e->setObjectName(name);
    page.Bind(e, field, source);
    form->addRow(label, e);
    return e;
}

// Unlike Testo, this does not place the box in a layout: the caller adds the result, often in the
// same expression that stores it in a member.
QCheckBox *Casella(TPageBase &page, const char *name, const QString &caption, const std::string &field,
                   db::TDataSource *source = nullptr)
{
    auto *c = new QCheckBox(caption, &page);
    c->setObjectName(name);
    page.Bind(c, field, source);
    return c;
}

QPlainTextEdit *Memo(TPageBase &page, const char *name, const std::string &field, db::TDataSource *source = nullptr)
{
    auto *m = new QPlainTextEdit(&page);
    m->setObjectName(name);
    m->setMaximumHeight(90);
    page.Bind(m, field, source);
    return m;
}

// Number editor with an optional lower bound of zero, which the allocation coefficients use;
// without the flag the field has no minimum. It shares its name with the function further down
// that turns a Variant into a double, and the arguments tell the two apart.
TqxCurrencyEdit *Numero(TPageBase &page, const char *name, const std::string &field, bool nonNegative = false)
{
    TqxCurrencyEdit *e = editor::ui::CampoNumero(page, field, ",0.00", nonNegative ? std::optional<double>(0.0)
                                                                                    : std::nullopt);
    e->setObjectName(name);
    return e;
}

// A panel of one labelled row (label, editor, unit).
QWidget *Pannello(QWidget *parent, const char *name, const QString &label, QWidget *editor, const QString &unit = {})
{
    auto *p = new QWidget(parent);
    p->setObjectName(name);
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(label, p);
    // A common minimum width for the labels keeps the editors of panels stacked in one group
    // aligned, as long as no label needs more than 220 pixels.
    l->setMinimumWidth(220);
    h->addWidget(l);
    h->addWidget(editor);
    if (!unit.isEmpty()) h->addWidget(new QLabel(unit, p));
    // The stretch closes the row. A widget added later through the panel's layout comes after it
    // and so sits at the right end, as happens with the "Montante a vista" and "Inserimento
    // manuale" boxes.
    h->addStretch();
    return p;
}

QToolButton *Bottone(QWidget *parent, const char *name, const QString &tip, const QString &text, bool toggle = false)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setText(text);
    b->setCheckable(toggle);
    return b;
}

// Reads the accounting options of the document the page belongs to, opening their data set if it
// is still closed. Nothing is cached, so a call sees the options as they are at that moment. A
// component outside a document gets a default-built options value instead of an error.
TOpzioniContabilizzazione OpzioniDi(QObject *page)
{
    auto *d = dynamic_cast<document::TDocument *>(GetDocumentOfComponent(page));
    if (!d) return {};
    if (!d->Contabilizzazione_DatiGenerali.Active()) d->Contabilizzazione_DatiGenerali.Open();
    return LeggiOpzioni(d->Contabilizzazione_DatiGenerali);
}


double Numero(const Variant &v) { return db::VarToFloatZero(v); }

} // namespace

// Ties node kinds to page classes. Kinds with a page defined elsewhere are registered here too,
// while the generator pages and the accounting data pages are added by the two calls at the end.
void RegistraPagineContabilizzazione(TTreeForm &tree)
{
    tree.RegisterPage(InfGenerali, PageClassOf<TContabilizzazioneInfGeneraliFrame>());
    tree.RegisterPage(Soggetti, PageClassOf<TContabilizzazioneSoggettiFrame>());
    tree.RegisterPage(Sistema, PageClassOf<TContabilizzazioneSistemaFrame>());
    tree.RegisterPage(Metodo, PageClassOf<TContabilizzazioneMetodoCalcoloFrame>());
    tree.RegisterPage(Edificio, PageClassOf<TContabilizzazioneEdificioFrame>());
    tree.RegisterPage(Subalterno, PageClassOf<TContabilizzazioneSubalternoFrame>());
    tree.RegisterPage(Locale, PageClassOf<TContabilizzazioneLocaleFrame>());
    tree.RegisterPage(Vettori, PageClassOf<TContabilizzazioneVettoreFrame>());
    tree.RegisterPage(Radiatore, PageClassOf<TContabilizzazioneRadiatoreFrame>());
    tree.RegisterPage(Valvola, PageClassOf<TContabilizzazioneValvolaFrame>());
    tree.RegisterPage(Ripartitore, PageClassOf<TContabilizzazioneComponenteFrame>());
    RegistraPagineGeneratori(tree);
    RegistraPagineDatiContabilizzazione(tree);
}

// --- the two general records -----------------------------------------------------------------

TPaginaDatiGenerali::TPaginaDatiGenerali(QWidget *owner) : TPageBase(owner) {}

// Finds the owning document by walking from the page, and gives nullptr when there is none or it
// is of another class. The const_cast is there because the lookup takes a non-const component.
document::TDocument *TPaginaDatiGenerali::Document() const
{
    return dynamic_cast<document::TDocument *>(GetDocumentOfComponent(const_cast<TPaginaDatiGenerali *>(this)));
}

// The base class receives the whole list, and the second data set becomes the options source. When
// the list holds fewer than two sets that source is left without a data set, which is why the
// handlers below test for nullptr before using it.
void TPaginaDatiGenerali::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    DataSourceContabilizzazione.SetDataSet(dataSets.size() > 1 ? dataSets[1] : nullptr);
    DataSourceContabilizzazione.SetAutoEdit(editable);
}

// Links the states of the two records; the subclasses with controls on both call it at the end of
// their constructor. It assigns both OnStateChange handlers, so a handler set earlier on either
// source would be replaced.
void TPaginaDatiGenerali::KeepTogether()
{
    // An edit of the options puts the general record (the page's) in edit,
    // so that the window sees the pending change; leaving it drops both.
    DataSourceContabilizzazione.OnStateChange = [this](db::TDataSource &) {
        db::TDataSet *options = DataSourceContabilizzazione.DataSet();
        db::TDataSet *general = DataSource.DataSet();
        // The test for dsBrowse stops the two handlers from calling each other without end: once
        // the general record is in edit, its own handler finds nothing to do, and a further change
        // of the options does not call Edit again.
        if (InEdit(options) && general && general->State() == db::dsBrowse) general->Edit();
    };
    DataSource.OnStateChange = [this](db::TDataSource &) {
        db::TDataSet *options = DataSourceContabilizzazione.DataSet();
        db::TDataSet *general = DataSource.DataSet();
        // A record returns to browse after a Post as well as after a Cancel. Whoever saves both
        // must therefore post the options first; options still in edit when the general record is
        // posted are cancelled here and their changes lost.
        if (general && general->State() == db::dsBrowse && InEdit(options)) options->Cancel();
    };
}

// --- general information -----------------------------------------------------------------------

TContabilizzazioneInfGeneraliFrame::TContabilizzazioneInfGeneraliFrame(QWidget *owner) : TPaginaDatiGenerali(owner)
{
    setObjectName("ContabilizzazioneInfGeneraliFrame");
    auto *form = new QFormLayout(this);
    // Fields bound with this source are stored in the accounting options: description, name and
    // tax code. The address, municipality, province and region go to the general record, so one
    // form writes two data sets.
    db::TDataSource *c = &DataSourceContabilizzazione;
    MemoDescrizione = Memo(*this, "MemoDescrizione", "Descrizione", c);
    form->addRow("Descrizione", MemoDescrizione);
    edIndirizzo = Testo(*this, form, "edIndirizzo", "Indirizzo", "Indirizzo");
    edCivico = Testo(*this, form, "edCivico", "Civico", "Civico");
    edCAP = Testo(*this, form, "edCAP", "CAP", "CAP");
    edDenominazione = Testo(*this, form, "edDenominazione", "Denominazione", "Denominazione", c);
    edCodiceFiscale = Testo(*this, form, "edCodiceFiscale", "Codice fiscale", "CodiceFiscale", c);
    auto *comune = new QWidget(this);
    auto *h = new QHBoxLayout(comune);
    h->setContentsMargins(0, 0, 0, 0);
    edComune = new QLineEdit(comune);
    edComune->setObjectName("edComune");
    Bind(edComune, "Comune");
    sbComune = Bottone(comune, "sbComune", "Carica comune da archivio", "...");
    // Made checkable because the handler listens to toggled. It starts unchecked, so the
    // municipality, province and region are locked until the user releases them or picks a
    // municipality from the archive.
    sbBlocca = Bottone(comune, "sbBlocca", "Sblocca campi relativi al comune", "Sblocca", true);
    h->addWidget(edComune);
    h->addWidget(sbComune);
    h->addWidget(sbBlocca);
    comune->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form->addRow("Comune", comune);
    edProvincia = Testo(*this, form, "edProvincia", "Provincia", "Provincia");
    edRegione = new QComboBox(this);
    edRegione->setObjectName("edRegione");
    Bind(edRegione, "Regione");
    form->addRow("Regione", edRegione);
    ImImmagine = new QLabel(this);
    ImImmagine->setObjectName("ImImmagine");
    ImImmagine->setMinimumSize(200, 150);
    // The picture is stretched to the label's size, so its proportions are not kept when they
    // differ from the label's.
    ImImmagine->setScaledContents(true);
    ImImmagine->setFrameShape(QFrame::Box);
    form->addRow(ImImmagine);
    auto *buttons = new QWidget(this);
    auto *hb = new QHBoxLayout(buttons);
    hb->setContentsMargins(0, 0, 0, 0);
    btnLoadImage = new QPushButton("Carica immagine...", buttons);
    btnLoadImage->setObjectName("btnLoadImage");
    btnLoadImage->setToolTip("Carica immagine da file");
    btnDeleteImage = new QPushButton("Elimina", buttons);
    btnDeleteImage->setObjectName("btnDeleteImage");
    btnDeleteImage->setToolTip("Elimina immagine");
    hb->addWidget(btnLoadImage);
    hb->addWidget(btnDeleteImage);
    hb->addStretch();
    buttons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form->addRow(buttons);
    connect(btnLoadImage, &QPushButton::clicked, this, [this] { GuardAction([this] { btnLoadImageClick(); }, this); });
    connect(btnDeleteImage, &QPushButton::clicked, this, [this] { GuardAction([this] { btnDeleteImageClick(); }, this); });
    connect(sbComune, &QToolButton::clicked, this, [this] { GuardAction([this] { sbComuneClick(); }, this); });
    connect(sbBlocca, &QToolButton::toggled, this, [this] { sbBloccaClick(); });
    // After the binding's own handler: the choice is in the record by then.
    connect(edRegione, QOverload<int>::of(&QComboBox::activated), this,
            [this] { GuardAction([this] { edRegionePropertiesEditValueChanged(); }, this); });
    KeepTogether();
}

// Loads the regions from the fixed-data archive reached through the document's owner. The name is
// the text shown and the ID travels as the item's data. The list is cleared first, since the page
// can be bound more than once and would otherwise show the regions twice.
void TContabilizzazioneInfGeneraliFrame::FillRegioni()
{
    edRegione->clear();
    document::TDocument *d = Document();
    auto *manager = d ? dynamic_cast<framework::TDocsManager *>(d->Owner()) : nullptr;
    framework::TArchiveBase *data = nullptr;
    try {
        data = manager ? manager->GetArchiveData() : nullptr;
    } catch (const std::exception &) {
        // Without the fixed-data archive the list stays empty; the stored value is kept.
        data = nullptr;
    }
    if (!data) return;
    const db::ResultSet r = data->Connection.Query("SELECT ID, Nome FROM Regioni ORDER BY ID");
    for (const auto &row : r.rows) {
        // A row without an ID could not be stored as a choice and is skipped; a row without a name
        // is kept with an empty text.
        if (row[0].IsNullOrEmpty()) continue;
        edRegione->addItem(QString::fromStdString(row[1].IsNullOrEmpty() ? std::string() : row[1].AsString()),
                           QVariant(qlonglong(row[0].AsInt64())));
    }
}

// Asks the document's window to refresh after the user picks another region. It hangs on the
// activated signal, which a change made by the program does not send, so filling the list or
// showing a record causes no refresh. Without a document window nothing happens.
void TContabilizzazioneInfGeneraliFrame::edRegionePropertiesEditValueChanged()
{
    if (auto *w = qobject_cast<TDocumentFormBase *>(DocumentFormOfDocument(Document()))) w->PostRefresh();
}

void TContabilizzazioneInfGeneraliFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    // The list is filled before the record is shown, so that its region is chosen.
    FillRegioni();
    TPaginaDatiGenerali::BindData(dataSets, editable);
    // The lock is applied by hand because toggled is sent on a change of the button, and none has
    // happened yet on a fresh page. The picture has no binding either, so it is loaded explicitly
    // after the record is attached.
    sbBloccaClick();
    ShowImage();
}

void TContabilizzazioneInfGeneraliFrame::sbBloccaClick()
{
    const bool on = sbBlocca->isChecked();
    for (QWidget *e : std::initializer_list<QWidget *> {edComune, edProvincia, edRegione}) e->setEnabled(on);
}

// Shows the picture held in the options record. The pixmap starts empty and is set in every case,
// so a record with no picture, or with bytes that cannot be decoded, clears the label instead of
// leaving the former picture there.
void TContabilizzazioneInfGeneraliFrame::ShowImage()
{
    db::TDataSet *ds = DataSourceContabilizzazione.DataSet();
    QPixmap pixmap;
    if (ds && ds->Active() && !ds->IsEmpty()) {
        const Variant v = ds->FieldByName("Immagine").Value();
        if (!v.IsNullOrEmpty()) {
            const Bytes b = v.AsBytes();
            // The format is read from the first bytes.
            pixmap.loadFromData(reinterpret_cast<const uchar *>(b.data()), uint(b.size()));
        }
    }
    ImImmagine->setPixmap(pixmap);
}

// Stores the chosen file's bytes as they are, without converting the format, and shows them. A
// cancelled dialog or a missing data set ends the action quietly, while an unreadable file raises
// a warning before the record has been touched.
void TContabilizzazioneInfGeneraliFrame::btnLoadImageClick()
{
    db::TDataSet *ds = DataSourceContabilizzazione.DataSet();
    if (!ds) return;
    const QString file =
        QFileDialog::getOpenFileName(this, "Carica immagine", QString(), "Immagini (*.png *.jpg *.jpeg *.bmp *.gif)");
    if (file.isEmpty()) return;
    WarnIfImageTooLarge(file, this);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw EWarning("Impossibile leggere il file \"" + file.toStdString() + "\".");
    const QByteArray data = f.readAll();
    // Edit is called from browse alone; a record already in edit keeps its pending changes, which
    // the Post below saves together with the picture. Entering edit also puts the general record
    // in edit through KeepTogether, and it stays so after this Post, so the window still sees a
    // pending change.
    if (ds->State() == db::dsBrowse) ds->Edit();
    ds->FieldByName("Immagine").SetValue(Variant(Bytes(data.begin(), data.end())));
    ds->Post();
    ShowImage();
}

void TContabilizzazioneInfGeneraliFrame::btnDeleteImageClick()
{
    db::TDataSet *ds = DataSourceContabilizzazione.DataSet();
    // With no picture stored there is nothing to confirm, so the question is not asked.
    if (!ds || ds->FieldByName("Immagine").IsNull()) return;
    if (MessageDlg("Si conferma l'eliminazione dell'immagine?", TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    if (ds->State() == db::dsBrowse) ds->Edit();
    ds->FieldByName("Immagine").SetValue(Variant::Null());
    // Posts at once, as loading does. Cancelling the general record afterwards does not bring the
    // picture back, because by then the options are no longer in edit.
    ds->Post();
    ShowImage();
}

// Opens the municipality archive for a choice that arrives later through the callback. The
// QPointer turns null if the archive window is destroyed in the meantime, and the callback then
// does nothing.
void TContabilizzazioneInfGeneraliFrame::sbComuneClick()
{
    auto *archive = new archives::ui::TArchiveComuniForm(window());
    QPointer<archives::ui::TArchiveComuniForm> guard(archive);
    archive->ShowImport([this, guard](QObject *) {
        if (!guard) return;
        // The chosen row belongs to the archive window, so it is copied before that window is
        // released.
        if (db::TDataSet *ds = guard->GetCurrentSourceDataSet()) ComuneSelected(*ds);
        guard->ReleaseArchive();
    });
}

// Copies the chosen municipality into the general record and then, if the fixed-data archive is at
// hand, the heating period that goes with it. The record is put in edit first and is not posted
// here, so the user can still cancel the choice.
void TContabilizzazioneInfGeneraliFrame::ComuneSelected(db::TDataSet &comune)
{
    document::TDocument *d = Document();
    db::TDataSet *general = DataSource.DataSet();
    if (!d || !general) return;
    if (general->State() == db::dsBrowse) general->Edit();
    d->AssignComune(comune);
    auto *manager = dynamic_cast<framework::TDocsManager *>(d->Owner());
    if (auto *data = manager ? dynamic_cast<archives::TArchiveData *>(manager->GetArchiveData()) : nullptr)
        CopiaPeriodoRiscaldamento(*general, data->Connection);
}

// --- subjects ----------------------------------------------------------------------------------

TContabilizzazioneSoggettiFrame::TContabilizzazioneSoggettiFrame(QWidget *owner) : TPaginaDatiGenerali(owner)
{
    setObjectName("ContabilizzazioneSoggettiFrame");
    auto *v = new QVBoxLayout(this);
    auto *client = new QGroupBox("Committente", this);
    auto *cl = new QVBoxLayout(client);
    CommittenteMemo = Memo(*this, "CommittenteMemo", "Committente");
    cl->addWidget(CommittenteMemo);
    auto *clientButtons = new QHBoxLayout;
    btnImportCommittente = new QPushButton("Importa", client);
    btnImportCommittente->setObjectName("btnImportCommittente");
    btnImportCommittente->setToolTip("Importa committente da archivio di base");
    btnExportCommittente = new QPushButton("Esporta", client);
    btnExportCommittente->setObjectName("btnExportCommittente");
    btnExportCommittente->setToolTip("Esporta committente su archivio di base");
    clientButtons->addWidget(btnImportCommittente);
    clientButtons->addWidget(btnExportCommittente);
    clientButtons->addStretch();
    cl->addLayout(clientButtons);
    v->addWidget(client);
    db::TDataSource *c = &DataSourceContabilizzazione;
    // Builds the box of one person: seven editors, an import button and an export button. The
    // caller gets the editors in an array that must have room for seven, and the buttons through
    // reference parameters, which lets one lambda fill the members of both persons.
    auto group = [&](const QString &title, const char *suffix, const char *prefix, QLineEdit **edits,
                     QPushButton *&importButton, const char *importName, const QString &importTip,
                     QPushButton *&button, const char *buttonName, const QString &tip) {
        auto *g = new QGroupBox(title, this);
        auto *form = new QFormLayout(g);
        // The three arrays run in parallel, so an index means the same item in each. For index 0
        // of the plant manager the field is "Cognome" + "ResponsabileImpianti", while the control
        // is named "Responsabile" + "CognomeEdit"; field names and control names do not share the
        // same word.
        const char *labels[] = {"Cognome", "Nome", "Indirizzo", "Comune", "Provincia", "CAP", "Civico"};
        const char *fields[] = {"Cognome", "Nome", "Indirizzo", "Comune", "Provincia", "CAP", "Civico"};
        const char *controls[] = {"CognomeEdit", "NomeEdit", "IndirizzoEdit", "ComuneEdit", "ProvEdit", "CAPEdit",
                                  "CivicoEdit"};
        for (int i = 0; i < 7; ++i) {
            const std::string name = std::string(prefix) + controls[i];
            edits[i] = new QLineEdit(g);
            edits[i]->setObjectName(QString::fromStdString(name));
            Bind(edits[i], std::string(fields[i]) + suffix, c);
            form->addRow(labels[i], edits[i]);
        }
        auto *buttons = new QWidget(g);
        auto *hb = new QHBoxLayout(buttons);
        hb->setContentsMargins(0, 0, 0, 0);
        importButton = new QPushButton("Importa", buttons);
        importButton->setObjectName(importName);
        importButton->setToolTip(importTip);
        button = new QPushButton("Esporta", buttons);
        button->setObjectName(buttonName);
        button->setToolTip(tip);
        hb->addWidget(importButton);
        hb->addWidget(button);
        hb->addStretch();
        form->addRow(buttons);
        v->addWidget(g);
    };
    QLineEdit *a[7], *r[7];
    group("Amministratore", "Amministratore", "Amministratore", a, btnImportAmministratore, "btnImportAmministratore",
          "Importa amministratore da archivio di base", btnExportAmministratore, "btnExportAmministratore",
          "Esporta amministratore su archivio di base");
    group("Responsabile impianti termici", "ResponsabileImpianti", "Responsabile", r, btnImportResponsabile,
          "btnImportResponsabile", "Importa responsabile da archivio di base", btnExportResponsabile,
          "btnExportResponsabile", "Esporta responsabile su archivio di base");
    // Spreads the editors over the members by position, in the order of the arrays above, where
    // Civico comes last. Reordering those arrays without these lines would make the export read
    // one field as another.
    AmministratoreCognomeEdit = a[0], AmministratoreNomeEdit = a[1], AmministratoreIndirizzoEdit = a[2];
    AmministratoreComuneEdit = a[3], AmministratoreProvEdit = a[4], AmministratoreCAPEdit = a[5];
    AmministratoreCivicoEdit = a[6];
    ResponsabileCognomeEdit = r[0], ResponsabileNomeEdit = r[1], ResponsabileIndirizzoEdit = r[2];
    ResponsabileComuneEdit = r[3], ResponsabileProvEdit = r[4], ResponsabileCAPEdit = r[5];
    ResponsabileCivicoEdit = r[6];
    v->addStretch();
    // The tag says whose data a button handles: 0 the client, 1 the administrator, 2 the plant
    // manager. It is captured by value, so a button keeps its own number while the counter goes
    // on. The button lists must keep the order used in GetGroupControl.
    int tag = 0;
    for (QPushButton *b : {btnExportCommittente, btnExportAmministratore, btnExportResponsabile}) {
        connect(b, &QPushButton::clicked, this, [this, tag] { GuardAction([&] { btnExportCommittenteClick(tag); }, this); });
        ++tag;
    }
    tag = 0;
    for (QPushButton *b : {btnImportCommittente, btnImportAmministratore, btnImportResponsabile}) {
        connect(b, &QPushButton::clicked, this, [this, tag] { GuardAction([&] { btnImportCommittenteClick(tag); }, this); });
        ++tag;
    }
    // A subject dragged from the persons archive drops on a group's key control.
    for (QWidget *key : {static_cast<QWidget *>(CommittenteMemo), static_cast<QWidget *>(AmministratoreCognomeEdit),
                         static_cast<QWidget *>(ResponsabileCognomeEdit)}) {
        // The filter is installed after the controls exist, because KeyControlOf reads them
        // without testing for nullptr.
        key->setAcceptDrops(true);
        key->installEventFilter(this);
    }
    // A plain text editor is a scroll area, and its mouse and drag events arrive at the viewport.
    // Watching the memo by itself would miss the drops; KeyControlOf leads the viewport back to
    // the memo.
    CommittenteMemo->viewport()->setAcceptDrops(true);
    CommittenteMemo->viewport()->installEventFilter(this);
    KeepTogether();
}

// Gives the control that stands for a subject in the buttons, the drops and FillSubject. An
// unknown tag gives nullptr.
QWidget *TContabilizzazioneSoggettiFrame::GetGroupControl(int Tag) const
{
    switch (Tag) {
    case 0: return CommittenteMemo;
    case 1: return AmministratoreCognomeEdit;
    case 2: return ResponsabileCognomeEdit;
    default: return nullptr;
    }
}

QWidget *TContabilizzazioneSoggettiFrame::KeyControlOf(QObject *watched) const
{
    if (watched == CommittenteMemo->viewport()) return CommittenteMemo;
    for (int tag = 0; tag < 3; ++tag)
        if (watched == GetGroupControl(tag)) return GetGroupControl(tag);
    return nullptr;
}

// True when the current archive window is the persons archive, has a focused node and has an open
// data set. The tests run from left to right, so the window is used after it is known to exist.
// FillSubject dereferences it on the strength of this check.
bool TContabilizzazioneSoggettiFrame::SubjectReady()
{
    TArchiveFormBase *archive = CurrentArchiveForm();
    return archive && dynamic_cast<editor::ui::TArchiveSoggettiForm *>(archive) && archive->DBTree.FocusedNode() &&
           archive->TreeDataSet() && archive->TreeDataSet()->Active();
}

void TContabilizzazioneSoggettiFrame::btnImportCommittenteClick(int Tag)
{
    // The choice comes back later through a callback that carries no tag, so the target group is
    // remembered before the archive window opens. The last import button pressed decides where the
    // subject goes.
    lastKey_ = GetGroupControl(Tag);
    auto *archive = new editor::ui::TArchiveSoggettiForm(window());
    archive->ShowImport(Document(), [this](QObject *) { SubjectSelected(); });
}

void TContabilizzazioneSoggettiFrame::SubjectSelected()
{
    if (SubjectReady() && lastKey_) FillSubject(lastKey_);
}

// Common end of an import and of a drop: copies the archive's focused subject into the group of
// the given control. It checks readiness again because the archive may have changed since it was
// opened, and it does nothing on a page that cannot be edited.
void TContabilizzazioneSoggettiFrame::FillSubject(QWidget *key)
{
    if (!SubjectReady() || !Editable()) return;
    db::TDataSet *general = DataSource.DataSet();
    db::TDataSet *options = DataSourceContabilizzazione.DataSet();
    if (!general || !options) return;
    int tag = 0;
    while (tag < 3 && GetGroupControl(tag) != key) ++tag;
    // The search leaves 3 when the control belongs to no group, and nothing is copied. The
    // administrator's surname editor, for example, stops it at 1.
    if (tag == 3) return;
    CopiaSoggettoArchivio(tag, *CurrentArchiveForm()->TreeDataSet(), *general, *options);
}

// Handles drags over the three key controls. Returning true takes the event away from the editor,
// which would otherwise insert the dragged text itself. The dragged content is not looked at: what
// gets copied is the subject focused in the archive at the time of the drop.
bool TContabilizzazioneSoggettiFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (QWidget *key = KeyControlOf(watched)) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The drag-enter and drag-move events both derive from QDropEvent, so one cast serves
            // the two. Both have to be answered, since Qt keeps asking while the pointer moves
            // inside the control.
            auto *e = static_cast<QDropEvent *>(event);
            if (SubjectReady() && Editable()) {
                e->setDropAction(Qt::CopyAction);
                e->accept();
            } else {
                e->setDropAction(Qt::IgnoreAction);
                e->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (SubjectReady() && Editable()) {
                GuardAction([&] { FillSubject(key); }, this);
                e->setDropAction(Qt::CopyAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        default: break;
        }
    }
    return TPaginaDatiGenerali::eventFilter(watched, event);
}

// Writes a subject of the page to the user's persons archive. The texts come from the editors and
// not from the records, so something just typed is included. A missing name or a missing archive
// stops the export with a warning before anything is written to the archive.
void TContabilizzazioneSoggettiFrame::btnExportCommittenteClick(int Tag)
{
    if (TArchiveFormBase *open = CurrentArchiveForm()) open->ReleaseArchive();
    auto text = [](QLineEdit *e) { return e->text().trimmed().toStdString(); };
    TSoggettoEsportato s;
    // The house number is passed right after the address here, whereas the editor arrays place it
    // last, so the arguments must be matched one by one and not by array order. A tag other than 0
    // or 1 is handled as the plant manager.
    if (Tag == 0)
        s = SoggettoCommittente(CommittenteMemo->toPlainText().trimmed().toStdString());
    else if (Tag == 1)
        s = SoggettoPersona(text(AmministratoreCognomeEdit), text(AmministratoreNomeEdit),
                            text(AmministratoreIndirizzoEdit), text(AmministratoreCivicoEdit),
                            text(AmministratoreComuneEdit), text(AmministratoreProvEdit), text(AmministratoreCAPEdit));
    else
        s = SoggettoPersona(text(ResponsabileCognomeEdit), text(ResponsabileNomeEdit), text(ResponsabileIndirizzoEdit),
                            text(ResponsabileCivicoEdit), text(ResponsabileComuneEdit), text(ResponsabileProvEdit),
                            text(ResponsabileCAPEdit));
    // What is typed reaches the records first.
    FlushEdits();
    if (Trim(s.Nominativo).empty()) throw EWarning(kSoggettoSenzaNome);
    document::TDocument *d = Document();
    auto *manager = d ? dynamic_cast<framework::TDocsManager *>(d->Owner()) : nullptr;
    framework::TArchiveSoggetti *archive = manager ? manager->GetUserArchiveSoggetti() : nullptr;
    if (!archive) throw EWarning("L'archivio utente dei soggetti non è disponibile");
    EsportaSoggetto(archive->Connection, s);
    // If the archive's table is open somewhere, it is refreshed after the export so that it shows
    // the stored subject; a closed table will read it when opened.
    if (archive->tblSoggetti.Active()) db::RefreshDataSet(archive->tblSoggetti, "ID");
    MessageDlg(QString::fromUtf8(kEsportazioneRiuscita), TMsgDlgType::Information, QMessageBox::Ok, this);
}

// --- accounting system -------------------------------------------------------------------------

TContabilizzazioneSistemaFrame::TContabilizzazioneSistemaFrame(QWidget *owner) : TPaginaDatiGenerali(owner)
{
    setObjectName("ContabilizzazioneSistemaFrame");
    auto *v = new QVBoxLayout(this);
    db::TDataSource *c = &DataSourceContabilizzazione;
    // A combo box with the three metering layouts, stored as 0, 1 and 2. The number is the item's
    // data, so the wording can change without touching saved documents, but the numbers cannot.
    auto lista = [&](const char *name, const std::string &field) {
        auto *cb = new QComboBox(this);
        cb->setObjectName(name);
        for (auto [id, text] : {std::pair {0, "Contatore di calore centralizzato"},
                                std::pair {1, "Contatore di calore di edificio"},
                                std::pair {2, "Contatore per singolo generatore"}})
            cb->addItem(text, id);
        Bind(cb, field, c);
        return cb;
    };
    // Builds the box of one service with a generation side and a user side. It fills the
    // generation combo itself and returns the layout of the user side, where the caller adds the
    // meter boxes that differ between heating and hot water.
    auto build = [&](const QString &title, QGroupBox *&group, QComboBox *&side, const char *sideName,
                     const std::string &sideField) {
        group = new QGroupBox(title, this);
        auto *gl = new QVBoxLayout(group);
        auto *gen = new QGroupBox("Lato generazione", group);
        auto *f = new QFormLayout(gen);
        side = lista(sideName, sideField);
        f->addRow("Contabilizzazione lato generazione", side);
        gl->addWidget(gen);
        auto *user = new QGroupBox("Lato utenza", group);
        gl->addWidget(user);
        v->addWidget(group);
        return new QVBoxLayout(user);
    };
    QVBoxLayout *u1 = build("Contabilizzazione climatizzazione invernale", gbInvernale, cbContabilizzazioneInvernale,
                            "cbContabilizzazioneInvernale", "ContabilizzazioneInvernale");
    u1->addWidget(cbRipartitori = Casella(*this, "cbRipartitori", "Ripartitori", "Ripartitori", c));
    u1->addWidget(cbContatori = Casella(*this, "cbContatori", "Contatori di calore", "Contatori", c));
    QVBoxLayout *u2 = build("Contabilizzazione ACS", gbACS, cbContabilizzazioneACS, "cbContabilizzazioneACS",
                            "ContabilizzazioneACS");
    u2->addWidget(cbContatoriCalore =
                      Casella(*this, "cbContatoriCalore", "Contatori di calore (combinati)", "ContatoriCalore", c));
    u2->addWidget(cbContatoriVolumetrici =
                      Casella(*this, "cbContatoriVolumetrici", "Contatori volumetrici", "ContatoriVolumetrici", c));
    v->addStretch();
}

void TContabilizzazioneSistemaFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPaginaDatiGenerali::BindData(dataSets, editable);
    // The controls here are bound to the options alone, so the general record's source has no
    // reason to enter edit. This comes after the base call so that the setting made here is the
    // one that remains.
    DataSource.SetAutoEdit(false);
    const TOpzioniContabilizzazione o = OpzioniDi(this);
    // The two services are the ones ticked on the calculation method page. They are read when the
    // page is bound and no handler here follows them, so a change made there shows when this page
    // is bound again.
    gbInvernale->setVisible(o.ClimatizzazioneInvernale);
    gbACS->setVisible(o.ACS);
}

// --- calculation method ------------------------------------------------------------------------

TContabilizzazioneMetodoCalcoloFrame::TContabilizzazioneMetodoCalcoloFrame(QWidget *owner) : TPaginaDatiGenerali(owner)
{
    // The choices made on this page steer the others: the services covered decide the groups shown
    // on the system page, and the options as a whole are passed to the functions that lay out the
    // unit and room pages.
    setObjectName("ContabilizzazioneMetodoCalcoloFrame");
    auto *v = new QVBoxLayout(this);
    db::TDataSource *c = &DataSourceContabilizzazione;
    auto group = [&](const QString &title) {
        auto *g = new QGroupBox(title, this);
        v->addWidget(g);
        return new QVBoxLayout(g);
    };
    QVBoxLayout *s = group("Servizi coperti");
    s->addWidget(cbClimatizzazioneInvernale = Casella(*this, "cbClimatizzazioneInvernale", "Climatizzazione invernale",
                                                      "ClimatizzazioneInvernale", c));
    s->addWidget(cbACS = Casella(*this, "cbACS", "ACS", "ACS", c));
    s->addWidget(cbAltriUsi = Casella(*this, "cbAltriUsi", "Altri usi", "AltriUsi", c));
    QVBoxLayout *t = group("Tipologia di impianto");
    cbSistemaDistribuzione = new QComboBox(this);
    cbSistemaDistribuzione->setObjectName("cbSistemaDistribuzione");
    cbSistemaDistribuzione->addItem("Verticale", 0);
    cbSistemaDistribuzione->addItem("Orizzontale", 1);
    Bind(cbSistemaDistribuzione, "SistemaDistribuzione", c);
    t->addWidget(Pannello(this, "pnlSistemaDistribuzione", "Sistema di distribuzione", cbSistemaDistribuzione));
    t->addWidget(cbTermoregolazione = Casella(*this, "cbTermoregolazione", "Termoregolazione", "Termoregolazione", c));
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(cbImpiantoRadiatori = Casella(*this, "cbImpiantoRadiatori", "Progettazione impianto di termoregolazione",
                                               "ImpiantoRadiatori", c));
    btnHelpTermoregolazione = new QLabel("?", row);
    btnHelpTermoregolazione->setObjectName("btnHelpTermoregolazione");
    btnHelpTermoregolazione->setToolTip(
        "<b>Progettazione impianto di termoregolazione</b><br>L'opzione abilita il calcolo della preregolazione e "
        "taratura delle valvole termostatiche e verifica le condizioni di esercizio dell'impianto.");
    h->addWidget(btnHelpTermoregolazione);
    h->addStretch();
    t->addWidget(row);
    QVBoxLayout *k = group("Tipo contabilizzazione");
    k->addWidget(cbPrevisionale = Casella(*this, "cbPrevisionale", "Previsionale", "Previsionale", c));
    k->addWidget(cbConsuntivo = Casella(*this, "cbConsuntivo", "Consuntivo", "Consuntivo", c));
    QVBoxLayout *l = group("Locali uso collettivo");
    l->addWidget(cbLocali = Casella(*this, "cbLocali", "Sono presenti locali ad uso collettivo", "LocaliUsoCollettivo", c));
    v->addStretch();
    connect(cbTermoregolazione, &QCheckBox::toggled, this, [this] { cbTermoregolazioneClick(); });
}

void TContabilizzazioneMetodoCalcoloFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPaginaDatiGenerali::BindData(dataSets, editable);
    DataSource.SetAutoEdit(false);
    // Binding a record whose box already has the right state sends no toggled signal, so the
    // visibility is set explicitly here.
    cbTermoregolazioneClick();
}

// The radiator design option and its help mark are shown while thermoregulation is ticked. They
// are merely hidden otherwise: the stored value of the hidden option is not cleared.
void TContabilizzazioneMetodoCalcoloFrame::cbTermoregolazioneClick()
{
    const bool on = cbTermoregolazione->isChecked();
    cbImpiantoRadiatori->setVisible(on);
    btnHelpTermoregolazione->setVisible(on);
}

// --- building ----------------------------------------------------------------------------------

TContabilizzazioneEdificioFrame::TContabilizzazioneEdificioFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("ContabilizzazioneEdificioFrame");
    auto *form = new QFormLayout(this);
    MemoDescrizione = Memo(*this, "MemoDescrizione", "Descrizione");
    form->addRow("Descrizione generica", MemoDescrizione);
    edIndirizzo = Testo(*this, form, "edIndirizzo", "Indirizzo", "Indirizzo");
    edCivico = Testo(*this, form, "edCivico", "Civico", "Civico");
    edDenominazione = Testo(*this, form, "edDenominazione", "Denominazione", "Denominazione");
    btnInfo = new QPushButton("Copia indirizzo da dati generali", this);
    btnInfo->setObjectName("btnInfo");
    form->addRow(btnInfo);
    connect(btnInfo, &QPushButton::clicked, this, [this] { GuardAction([this] { btnInfoClick(); }, this); });
}

// Replaces the building's address and house number with those of the general record, even if they
// were filled in or the source is empty. The general data set is opened when closed. The building
// is left in edit, so the copy can still be cancelled.
void TContabilizzazioneEdificioFrame::btnInfoClick()
{
    auto *d = dynamic_cast<document::TDocument *>(GetDocumentOfComponent(this));
    db::TDataSet *ds = DataSource.DataSet();
    if (!d || !ds || !ds->Active() || ds->IsEmpty()) return;
    if (!d->DatiGenerali.Active()) d->DatiGenerali.Open();
    if (ds->State() == db::dsBrowse) ds->Edit();
    ds->FieldByName("Indirizzo").SetValue(d->DatiGenerali.FieldByName("Indirizzo").Value());
    ds->FieldByName("Civico").SetValue(d->DatiGenerali.FieldByName("Civico").Value());
}

// --- dwelling unit -----------------------------------------------------------------------------

namespace {

// A tip of the page at the top right of its group; its two lines are the
// two symbols the group holds.
archives::ui::TScreenTipHolder *AiutoGruppo(QGroupBox *gruppo, QBoxLayout *layout, const char *nome,
                                            const QString &titolo, const QString &testo)
{
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    auto *aiuto = new archives::ui::TScreenTipHolder(gruppo);
    aiuto->setObjectName(nome);
    aiuto->SetPopupType(archives::ui::TScreenTipPopupType::ptHelp);
    aiuto->SetScreenTip(titolo, testo);
    riga->addWidget(aiuto);
    // Inserted at position 0, so the help mark comes out on top of the group even though it is
    // created after the rows.
    layout->insertLayout(0, riga);
    return aiuto;
}

// Shared by the unit and the room pages, whose coefficient groups explain the same two symbols.
const char *const kTitoloCoefficienti = "Coefficienti di ripartizione";
const char *const kTestoCoefficienti = "kcli: coefficiente di ripartizione per la climatizzazione invernale\n"
                                       "kacs: coefficiente di ripartizione per l'acqua calda sanitaria";

} // namespace

// Builds two tabs, one with the metering choices, powers, consumptions and coefficients, the other
// with the property data. Which parts are shown is not settled here but in ApplicaVista, to which
// the signals connected at the end lead. Editors that no later code needs are kept under their
// object names without a member.
TContabilizzazioneSubalternoFrame::TContabilizzazioneSubalternoFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("ContabilizzazioneSubalternoFrame");
    auto *v = new QVBoxLayout(this);
    pcDati = new QTabWidget(this);
    pcDati->setObjectName("pcDati");
    v->addWidget(pcDati);

    auto *tab1 = new QWidget(pcDati);
    auto *t1 = new QVBoxLayout(tab1);
    gbCombinato = new QGroupBox("Combinato", tab1);
    gbCombinato->setObjectName("gbCombinato");
    (new QVBoxLayout(gbCombinato))
        ->addWidget(cbContatoreCombinato =
                        Casella(*this, "cbContatoreCombinato", "Contatore di calore combinato", "ContatoreCombinato"));
    t1->addWidget(gbCombinato);
    // Stored as 1 heat meter, 2 heat cost allocator, 3 none; ApplicaVista relies on 2 to reach the
    // allocator's button. This choice is posted at once, whereas the hot water choice below is
    // left pending in the record.
    rgRiscaldamento = new TGruppoScelta(
        "Riscaldamento", {{1, "Contatore di calore"}, {2, "Ripartitore"}, {3, "Assenza di contabilizzazione"}}, 3, tab1);
    rgRiscaldamento->setObjectName("rgRiscaldamento");
    rgRiscaldamento->Bind(*this, "ContatoreRiscaldamento", true);
    t1->addWidget(rgRiscaldamento);
    rgACS = new TGruppoScelta("Acqua calda", {{1, "Contatore volumetrico"}, {2, "Assenza di contabilizzazione"}}, 2, tab1);
    rgACS->setObjectName("rgACS");
    rgACS->Bind(*this, "ContatoreACS", false);
    t1->addWidget(rgACS);

    gbDatiPotenze = new QGroupBox("Dati potenze", tab1);
    gbDatiPotenze->setObjectName("gbDatiPotenze");
    auto *dp = new QVBoxLayout(gbDatiPotenze);
    edPerditaMontante = Numero(*this, "edPerditaMontante", "PerditaMontante");
    pnlPerdite = Pannello(gbDatiPotenze, "pnlPerdite", "Perdita montante a vista", edPerditaMontante, "kWh");
    pnlPerdite->layout()->addWidget(cbMontante = Casella(*this, "cbMontante", "Montante a vista", "Montante"));
    dp->addWidget(pnlPerdite);
    edPotenzaRiscaldamento = Numero(*this, "edPotenzaRiscaldamento", "PotenzaRiscaldamento");
    pnlPotenzaRiscaldamento = Pannello(gbDatiPotenze, "pnlPotenzaRiscaldamento", "Potenza installata per il riscaldamento",
                                       edPotenzaRiscaldamento, "W");
    pnlPotenzaRiscaldamento->layout()->addWidget(
        cbInserimentoManuale = Casella(*this, "cbInserimentoManuale", "Inserimento manuale", "InserimentoManuale"));
    dp->addWidget(pnlPotenzaRiscaldamento);
    t1->addWidget(gbDatiPotenze);

    gbConsumi = new QGroupBox("Consumo di energia termica utile", tab1);
    gbConsumi->setObjectName("gbConsumi");
    auto *cs = new QVBoxLayout(gbConsumi);
    edQuicli = Numero(*this, "edQuicli", "Quicli");
    edQuiacs = Numero(*this, "edQuiacs", "Quiacs");
    cs->addWidget(pnlQuicli = Pannello(gbConsumi, "pnlQuicli", "Qui,cli", edQuicli, "kWht"));
    cs->addWidget(pnlQuiacs = Pannello(gbConsumi, "pnlQuiacs", "Qui,acs", edQuiacs, "kWht"));
    cs->addWidget(cbNoti = Casella(*this, "cbNoti", "K noti", "knoti"));
    btnHelpQgn = AiutoGruppo(gbConsumi, cs, "btnHelpQgn", QString::fromUtf8("Fabbisogno di energia termica utile"),
                             QString::fromUtf8("Qui,cli: fabbisogno di energia termica utile della singola unità "
                                               "immobiliare per la climatizzazione invernale\n"
                                               "Qui,acs: fabbisogno di energia termica utile della singola unità "
                                               "immobiliare per l'acqua calda sanitaria"));
    t1->addWidget(gbConsumi);
    auto *gk = new QGroupBox("Coefficienti di ripartizione", tab1);
    auto *kl = new QVBoxLayout(gk);
    // The coefficients accept no negative number. They can be typed when "K noti" is ticked, and
    // are otherwise written from the two consumptions by edQuicliPropertiesChange.
    edkcli = Numero(*this, "edkcli", "kcli", true);
    edkacs = Numero(*this, "edkacs", "kacs", true);
    kl->addWidget(pnlkcli = Pannello(gk, "pnlkcli", "kcli", edkcli));
    kl->addWidget(pnlkacs = Pannello(gk, "pnlkacs", "kacs", edkacs));
    btnHelpk = AiutoGruppo(gk, kl, "btnHelpk", QString::fromUtf8(kTitoloCoefficienti),
                           QString::fromUtf8(kTestoCoefficienti));
    t1->addWidget(gk);
    t1->addStretch();
    pcDati->addTab(tab1, "Tipologia contabilizzazione");

    auto *tab2 = new QWidget(pcDati);
    auto *t2 = new QVBoxLayout(tab2);
    auto *gd = new QGroupBox("Dati generali", tab2);
    auto *fd = new QFormLayout(gd);
    Testo(*this, fd, "edDenominazione", "Denominazione", "Denominazione");
    Testo(*this, fd, "edScala", "Scala", "Scala");
    Testo(*this, fd, "edPiano", "Piano", "Piano");
    Testo(*this, fd, "edInterno", "Interno", "Interno");
    Testo(*this, fd, "edIdentificativoCatastale", "Identificativo catastale", "IdentificativoCatastale");
    fd->addRow("Data del sopralluogo", editor::ui::CampoData(*this, "DataSopralluogo"));
    // Property shares are thousandths of the whole building, so the editor is bounded between 0
    // and 1000.
    edMillesimi = editor::ui::CampoNumero(*this, "Millesimi", ",0.00", 0.0, 1000.0);
    edMillesimi->setObjectName("edMillesimi");
    pnlMillesimi = Pannello(gd, "pnlMillesimi", "Millesimi di proprietà", edMillesimi);
    fd->addRow(pnlMillesimi);
    fd->addRow(cbProprietario = Casella(*this, "cbProprietario", "Il proprietario coincide con l'occupante", "Proprietario"));
    t2->addWidget(gd);
    gbOccupante = new QGroupBox("Dati occupante", tab2);
    gbOccupante->setObjectName("gbOccupante");
    auto *fo = new QFormLayout(gbOccupante);
    Testo(*this, fo, "edCognomeOccupante", "Cognome", "CognomeOccupante");
    Testo(*this, fo, "edNomeOccupante", "Nome", "NomeOccupante");
    Testo(*this, fo, "edTelefonoOccupante", "Telefono", "TelefonoOccupante");
    Testo(*this, fo, "edMailOccupante", "Mail", "MailOccupante");
    t2->addWidget(gbOccupante);
    auto *gp = new QGroupBox("Dati proprietario", tab2);
    auto *fp = new QFormLayout(gp);
    Testo(*this, fp, "edCognomeProprietario", "Cognome", "CognomeProprietario");
    Testo(*this, fp, "edNomeProprietario", "Nome", "NomeProprietario");
    Testo(*this, fp, "edIndirizzo", "Indirizzo", "IndirizzoProprietario");
    Testo(*this, fp, "edCivico", "Civico", "CivicoProprietario");
    Testo(*this, fp, "edCAP", "CAP", "CAPProprietario");
    Testo(*this, fp, "edTelefonoProprietario", "Telefono", "TelefonoProprietario");
    Testo(*this, fp, "edMailProprietario", "Mail", "MailProprietario");
    edComune = Testo(*this, fp, "edComune", "Comune", "ComuneProprietario");
    edProvincia = Testo(*this, fp, "edProvincia", "Provincia", "ProvinciaProprietario");
    sbBlocca = Bottone(gp, "sbBlocca", "Sblocca campi relativi al comune", "Sblocca", true);
    fp->addRow(sbBlocca);
    t2->addWidget(gp);
    t2->addStretch();
    pcDati->addTab(tab2, "Dati proprietà");

    // While reading_ is set the toggles do not redraw the view: a record being shown changes
    // several boxes in turn, and the layout would be worked out on a mix of old and new values.
    // OnDataChange brings it up to date instead.
    auto follow = [this] {
        if (!reading_) ApplicaVista();
    };
    connect(cbContatoreCombinato, &QCheckBox::toggled, this, follow);
    // Qt runs the slots of a signal in the order they were connected. The group's Bind came first,
    // so the field already holds the new choice when ApplicaVista reads it; connecting this before
    // Bind would show the layout of the former choice.
    connect(rgRiscaldamento->Group(), &QButtonGroup::idClicked, this, follow);
    connect(cbNoti, &QCheckBox::toggled, this, follow);
    connect(cbMontante, &QCheckBox::toggled, this, follow);
    connect(cbInserimentoManuale, &QCheckBox::toggled, this, follow);
    connect(cbProprietario, &QCheckBox::toggled, this, follow);
    connect(sbBlocca, &QToolButton::toggled, this, follow);
    // textEdited is sent for typing and not for values set by the program, so showing another
    // record does not recompute its coefficients.
    for (TqxCurrencyEdit *e : {edQuicli, edQuiacs})
        connect(e, &QLineEdit::textEdited, this, [this] { GuardAction([this] { edQuicliPropertiesChange(); }, this); });
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *) { ApplicaVista(); };
}

void TContabilizzazioneSubalternoFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    ApplicaVista();
}

// Returns to the first tab on each visit and applies the view again, because the options may have
// been changed on another page since this one was last shown. The base class's answer is passed on
// unchanged.
bool TContabilizzazioneSubalternoFrame::ActivatePage(bool newlyCreated)
{
    const bool keep = TPageBase::ActivatePage(newlyCreated);
    pcDati->setCurrentIndex(0);
    ApplicaVista();
    return keep;
}

// Applies the whole layout of the page from three sources: the options, the record's meter choices
// and the state of its own check boxes. VistaSubalterno decides on the first two and the check
// boxes unlock single editors. It changes no field, so it can be called at any time after the
// controls exist.
void TContabilizzazioneSubalternoFrame::ApplicaVista()
{
    const TOpzioniContabilizzazione o = OpzioniDi(this);
    // A new record may hold no value here; it counts as not combined.
    const Variant combinato = Campo("ContatoreCombinato");
    const TVistaSubalterno v = VistaSubalterno(o, !combinato.IsNullOrEmpty() && combinato.AsBoolean(),
                                               db::VarToIntZero(Campo("ContatoreRiscaldamento")));
    pnlPerdite->setVisible(v.Perdite && v.PannelloPerdite);
    pnlMillesimi->setVisible(v.Millesimi);
    rgRiscaldamento->setVisible(v.Riscaldamento);
    rgACS->setVisible(v.ACS);
    gbCombinato->setVisible(v.Combinato);
    rgRiscaldamento->setEnabled(v.MeterAbilitati);
    rgACS->setEnabled(v.MeterAbilitati);
    gbConsumi->setVisible(v.Consumi);
    pnlPotenzaRiscaldamento->setVisible(v.PotenzaRiscaldamento);
    // The group is shown if at least one of its two rows is. With PotenzaRiscaldamento false,
    // Perdite true and PannelloPerdite false, both rows are hidden and the group goes with them,
    // which avoids an empty frame.
    gbDatiPotenze->setVisible(v.PotenzaRiscaldamento || (v.Perdite && v.PannelloPerdite));
    // Hides the allocator alone among the heating choices. Hiding does not uncheck it, so a record
    // that already stores 2 keeps that value.
    if (QAbstractButton *b = rgRiscaldamento->Item(2)) b->setVisible(v.Ripartitore);
    pnlQuicli->setVisible(v.Quicli);
    // Each coefficient follows the visibility of its own consumption, so a service that is not
    // covered shows neither.
    pnlkcli->setVisible(v.Quicli);
    pnlQuiacs->setVisible(v.Quiacs);
    pnlkacs->setVisible(v.Quiacs);
    edQuicli->setEnabled(v.QuiModificabili);
    edQuiacs->setEnabled(v.QuiModificabili);
    edkcli->setEnabled(cbNoti->isChecked());
    edkacs->setEnabled(cbNoti->isChecked());
    edPerditaMontante->setEnabled(cbMontante->isChecked());
    edPotenzaRiscaldamento->setEnabled(cbInserimentoManuale->isChecked());
    // When the owner lives in the unit the occupant's data would repeat the owner's, so the group
    // is hidden. What was typed there stays in the record.
    gbOccupante->setVisible(!cbProprietario->isChecked());
    edComune->setEnabled(sbBlocca->isChecked());
    edProvincia->setEnabled(sbBlocca->isChecked());
}

// Recomputes the two coefficients as the user types a consumption. Both are written even if one
// consumption changed, because QuoteDueServizi derives them together from the pair, and values
// typed by hand are overwritten. Outside edit nothing is written.
void TContabilizzazioneSubalternoFrame::edQuicliPropertiesChange()
{
    if (!InModifica()) return;
    double kcli = 0, kacs = 0;
    QuoteDueServizi(Numero(edQuicli->CurrentValue()), Numero(edQuiacs->CurrentValue()), kcli, kacs);
    ScriviCampo("kcli", Variant(kcli));
    ScriviCampo("kacs", Variant(kacs));
}

// --- room of collective use --------------------------------------------------------------------

TContabilizzazioneLocaleFrame::TContabilizzazioneLocaleFrame(QWidget *owner) : TPageBase(owner)
{
    // Built like the unit page, with two differences: the room has its own boxes for the services
    // it uses, and it has no property data. The fields have their own names too, such as Q1uccli
    // in place of Quicli, so bindings cannot be copied across.
    setObjectName("ContabilizzazioneLocaleFrame");
    auto *v = new QVBoxLayout(this);
    auto *gs = new QGroupBox("Servizi", this);
    auto *sl = new QVBoxLayout(gs);
    sl->addWidget(cbServiziClimatizzazioneInvernale = Casella(*this, "cbServiziClimatizzazioneInvernale",
                                                              "Climatizzazione invernale", "Servizi_Invernale"));
    sl->addWidget(cbServiziACS = Casella(*this, "cbServiziACS", "ACS", "Servizi_ACS"));
    v->addWidget(gs);
    gbTipologia = new QGroupBox("Tipologia di contabilizzazione", this);
    gbTipologia->setObjectName("gbTipologia");
    auto *tl = new QVBoxLayout(gbTipologia);
    // Uses the same numbers as the unit's choice, 1 to 3, with 2 for the allocator. The heating
    // choice is again posted at once and the hot water one left pending.
    rgRiscaldamento = new TGruppoScelta(
        "Riscaldamento", {{1, "Contatore di calore"}, {2, "Ripartitore"}, {3, "Assenza di contabilizzazione"}}, 3,
        gbTipologia);
    rgRiscaldamento->setObjectName("rgRiscaldamento");
    rgRiscaldamento->Bind(*this, "ContatoreRiscaldamento", true);
    tl->addWidget(rgRiscaldamento);
    rgACS = new TGruppoScelta("Acqua calda", {{1, "Contatore volumetrico"}, {2, "Assenza di contabilizzazione"}}, 2,
                              gbTipologia);
    rgACS->setObjectName("rgACS");
    rgACS->Bind(*this, "ContatoreACS", false);
    tl->addWidget(rgACS);
    gbCombinato = new QGroupBox("Combinato", gbTipologia);
    gbCombinato->setObjectName("gbCombinato");
    (new QVBoxLayout(gbCombinato))
        ->addWidget(cbContatoreCombinato =
                        Casella(*this, "cbContatoreCombinato", "Contatore di calore combinato", "ContatoreCombinato"));
    tl->addWidget(gbCombinato);
    edTipologiaPerdite = Numero(*this, "edTipologiaPerdite", "Tipologia_Perdite");
    pnlPerdite = Pannello(gbTipologia, "pnlPerdite", "Perdite tubazioni a vista impianto climatizzazione",
                          edTipologiaPerdite, "kWht");
    pnlPerdite->layout()->addWidget(cbMontante = Casella(*this, "cbMontante", "Montante a vista", "Montante"));
    tl->addWidget(pnlPerdite);
    v->addWidget(gbTipologia);
    gbConsumi = new QGroupBox("Consumo di energia termica utile annua", this);
    gbConsumi->setObjectName("gbConsumi");
    auto *cl = new QVBoxLayout(gbConsumi);
    edConsumoClimatizzazione = Numero(*this, "edConsumoClimatizzazione", "Q1uccli");
    edConsumoACS = Numero(*this, "edConsumoACS", "Q1ucacs");
    cl->addWidget(pnlConsumoInvernale = Pannello(gbConsumi, "pnlConsumoInvernale", "Climatizzazione invernale Q'uc,cli",
                                                 edConsumoClimatizzazione, "kWht"));
    cl->addWidget(pnlConsumoACS = Pannello(gbConsumi, "pnlConsumoACS", "ACS Q'uc,acs", edConsumoACS, "kWht"));
    cl->addWidget(cbNoti = Casella(*this, "cbNoti", "K noti", "KNoti"));
    btnHelpQgn = AiutoGruppo(gbConsumi, cl, "btnHelpQgn", QString::fromUtf8("Consumo di energia termica utile annua"),
                             QString::fromUtf8("Q'ui,cli: fabbisogno di energia termica utile del singolo locale per "
                                               "la climatizzazione invernale\n"
                                               "Q'ui,acs: fabbisogno di energia termica utile del singolo locale per "
                                               "l'acqua calda sanitaria"));
    v->addWidget(gbConsumi);
    auto *gk = new QGroupBox("Coefficienti di ripartizione", this);
    auto *kl = new QVBoxLayout(gk);
    edkcli = Numero(*this, "edkcli", "kcli", true);
    edkacs = Numero(*this, "edkacs", "kacs", true);
    kl->addWidget(pnlkcli = Pannello(gk, "pnlkcli", "kcli", edkcli));
    kl->addWidget(pnlkacs = Pannello(gk, "pnlkacs", "kacs", edkacs));
    btnHelpk = AiutoGruppo(gk, kl, "btnHelpk", QString::fromUtf8(kTitoloCoefficienti),
                           QString::fromUtf8(kTestoCoefficienti));
    v->addWidget(gk);
    v->addStretch();
    auto follow = [this] {
        if (!reading_) ApplicaVista();
    };
    // These boxes change which parts are visible or editable, so they all lead to ApplicaVista.
    // Their bindings were made when the boxes were created, ahead of these connections, so the
    // record is updated before the view is worked out.
    for (QCheckBox *c : {cbServiziClimatizzazioneInvernale, cbServiziACS, cbContatoreCombinato, cbMontante, cbNoti})
        connect(c, &QCheckBox::toggled, this, follow);
    connect(rgRiscaldamento->Group(), &QButtonGroup::idClicked, this, follow);
    for (TqxCurrencyEdit *e : {edConsumoClimatizzazione, edConsumoACS})
        connect(e, &QLineEdit::textEdited, this,
                [this] { GuardAction([this] { edConsumoClimatizzazionePropertiesChange(); }, this); });
    // Runs when the record or one of its fields changes, including the changes the page makes
    // itself, such as the coefficients written while typing. ApplicaVista writes no field, so this
    // cannot start a loop.
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *) { ApplicaVista(); };
}

void TContabilizzazioneLocaleFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    ApplicaVista();
}

bool TContabilizzazioneLocaleFrame::ActivatePage(bool newlyCreated)
{
    const bool keep = TPageBase::ActivatePage(newlyCreated);
    // The options are read again on each visit, so services switched on or off elsewhere take
    // effect here without binding the page anew.
    ApplicaVista();
    return keep;
}

// Works like the unit's method, with VistaLocale deciding from the options, the room's two
// services, the combined flag and the heating choice. The heating and hot water groups are enabled
// separately here, while the unit page uses one flag for both.
void TContabilizzazioneLocaleFrame::ApplicaVista()
{
    const TOpzioniContabilizzazione o = OpzioniDi(this);
    // Reads a yes/no field of the record and takes a missing value as no.
    auto flag = [this](const char *f) {
        const Variant v = Campo(f);
        return !v.IsNullOrEmpty() && v.AsBoolean();
    };
    const TVistaLocale v = VistaLocale(o, flag("Servizi_Invernale"), flag("Servizi_ACS"), flag("ContatoreCombinato"),
                                       db::VarToIntZero(Campo("ContatoreRiscaldamento")));
    cbServiziClimatizzazioneInvernale->setVisible(v.ServizioInvernale);
    cbServiziACS->setVisible(v.ServizioACS);
    // The allocator is disabled here and not hidden, as it is on the unit page. Enabling the group
    // further down does not undo this, because Qt keeps a child disabled that was disabled on its
    // own account.
    if (QAbstractButton *b = rgRiscaldamento->Item(2)) b->setEnabled(v.RipartitoreAbilitato);
    pnlConsumoInvernale->setVisible(v.ConsumoInvernale);
    pnlkcli->setVisible(v.ConsumoInvernale);
    pnlConsumoACS->setVisible(v.ConsumoACS);
    pnlkacs->setVisible(v.ConsumoACS);
    rgRiscaldamento->setVisible(v.Riscaldamento);
    rgACS->setVisible(v.ACS);
    gbCombinato->setVisible(v.Combinato);
    rgRiscaldamento->setEnabled(v.RiscaldamentoAbilitato);
    rgACS->setEnabled(v.ACSAbilitato);
    pnlPerdite->setVisible(v.Perdite);
    // Hides the box that encloses the meter groups and the losses row, whatever was set for them
    // individually above.
    gbTipologia->setVisible(v.Tipologia);
    gbConsumi->setVisible(v.Consumi);
    edkcli->setEnabled(cbNoti->isChecked());
    edkacs->setEnabled(cbNoti->isChecked());
    edTipologiaPerdite->setEnabled(cbMontante->isChecked());
}

// The room's counterpart of the unit's calculation: both consumptions are taken from the editors,
// and the pair of coefficients is written while the record is in edit. A typed coefficient lasts
// until one of the two consumptions is edited again.
void TContabilizzazioneLocaleFrame::edConsumoClimatizzazionePropertiesChange()
{
    if (!InModifica()) return;
    double kcli = 0, kacs = 0;
    QuoteDueServizi(Numero(edConsumoClimatizzazione->CurrentValue()), Numero(edConsumoACS->CurrentValue()), kcli, kacs);
    ScriviCampo("kcli", Variant(kcli));
    ScriviCampo("kacs", Variant(kacs));
}

} // namespace kelvo::accounting::ui
