/*
 * Edits one subject by tying widgets to the columns of a row that the page does not own. Bind
 * selects the row and a column suffix, Refresh copies the values into the widgets, and the
 * widgets' signals write edits back through Imposta. The flag filling_ separates the two
 * directions: while code fills the widgets it is raised and Imposta drops writes. An archive
 * import goes the other way round, changing the row first and then calling Refresh. The
 * certifier's frame reuses this machinery, adds its own columns and overrides how the kind is
 * listed, shown and read.
 */
#include "frameSoggettoLombardia.h"

#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "lib/db/DataSet.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace kelvo::certificates::ui {

using namespace lombardia;

namespace {

QString QLomSog(const std::string &s) { return QString::fromStdString(s); }
// Null and empty values both become an empty string, so the edits have one way to look blank.
std::string LomSogTesto(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }
QLabel *LomSogRichiesto(QWidget *parent)
{
    auto *l = new QLabel("*", parent);
    l->setStyleSheet("color: red");
    return l;
}
// A column that the dataset lacks reads as an empty string instead of failing, so an import can go
// on without it.
std::string LomSogCampo(const db::TDataSet &d, const char *nome)
{
    db::TField *f = d.FindField(nome);
    return f ? LomSogTesto(f->Value()) : std::string();
}

} // namespace

TSoggettoAPEFrame::TSoggettoAPEFrame(QWidget *parent) : QWidget(parent)
{
    grid_ = new QGridLayout(this);
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        return e;
    };
    dbcbTipo = new QComboBox(this);
    dbcbTipo->setObjectName("dbcbTipo");
    dbedCognome = edit("dbedCognome");
    dbedNome = edit("dbedNome");
    dbedCodFiscale = edit("dbedCodFiscale");
    dbedPartitaIVA = edit("dbedPartitaIVA");
    dbedIndirizzo = edit("dbedIndirizzo");
    dbedCivico = edit("dbedCivico");
    dbedCAP = edit("dbedCAP");
    dbedCitta = edit("dbedCitta");
    dbedProvincia = edit("dbedProvincia");
    dbedStato = edit("dbedStato");
    dbedTelefono = edit("dbedTelefono");
    lblCognome = new QLabel("Cognome", this);
    lblNome = new QLabel("Nome", this);
    lblCodFiscale = new QLabel("Codice fiscale", this);
    lblPartitaIVA = new QLabel("P. IVA", this);
    reqCognome = LomSogRichiesto(this);
    reqCodFiscale = LomSogRichiesto(this);
    reqPartitaIVA = LomSogRichiesto(this);
    btnImportSoggetto = new QPushButton("Importa...", this);
    btnImportSoggetto->setObjectName("btnImportSoggetto");
    btnImportSoggetto->setToolTip("Importa soggetto da archivio utente");
    btnExportSoggetto = new QPushButton("Esporta...", this);
    btnExportSoggetto->setObjectName("btnExportSoggetto");
    btnExportSoggetto->setToolTip("Esporta soggetto su archivio utente");

    // Columns 0 to 2 and 3 to 5 form two groups of label, edit and required mark. The name must
    // stay in row 1, because dbcbTipoPropertiesEditValueChanged puts dbedCognome back at that
    // fixed cell.
    int r = 0;
    grid_->addWidget(new QLabel("Tipo", this), r, 0);
    grid_->addWidget(dbcbTipo, r, 1);
    grid_->addWidget(btnImportSoggetto, r, 3);
    grid_->addWidget(btnExportSoggetto, r, 4);
    ++r;
    grid_->addWidget(lblCognome, r, 0);
    grid_->addWidget(dbedCognome, r, 1);
    grid_->addWidget(reqCognome, r, 2);
    grid_->addWidget(lblNome, r, 3);
    grid_->addWidget(dbedNome, r, 4);
    ++r;
    grid_->addWidget(lblCodFiscale, r, 0);
    grid_->addWidget(dbedCodFiscale, r, 1);
    grid_->addWidget(reqCodFiscale, r, 2);
    grid_->addWidget(lblPartitaIVA, r, 3);
    grid_->addWidget(dbedPartitaIVA, r, 4);
    grid_->addWidget(reqPartitaIVA, r, 5);
    ++r;
    const std::pair<const char *, QLineEdit *> indirizzo[] = {
        {"Indirizzo", dbedIndirizzo}, {"Civico", dbedCivico}, {"CAP", dbedCAP},
        {"Citt\u00e0", dbedCitta},    {"Prov.", dbedProvincia}, {"Stato", dbedStato}};
    for (int i = 0; i < 6; ++i) {
        // Two fields to a row: "CAP" has i = 2 and lands in row r + 1, column 0, while "Città" has
        // i = 3 and shares that row from column 3.
        const int riga = r + i / 2, colonna = (i % 2) * 3;
        grid_->addWidget(new QLabel(QString::fromUtf8(indirizzo[i].first), this), riga, colonna);
        grid_->addWidget(indirizzo[i].second, riga, colonna + 1);
        QLabel *req = LomSogRichiesto(this);
        // The marks are collected so that the certifier's frame can hide them.
        reqIndirizzo.append(req);
        grid_->addWidget(req, riga, colonna + 2);
    }
    r += 3;
    grid_->addWidget(new QLabel("Telefono", this), r, 0);
    grid_->addWidget(dbedTelefono, r, 1);

    // The names carry no suffix here; Colonna appends the current one when a value is read or
    // written. A caption and its column may differ, as with dbedCitta and "Comune".
    Lega(dbedCognome, "Cognome");
    Lega(dbedNome, "Nome");
    Lega(dbedCodFiscale, "CodiceFiscale");
    Lega(dbedPartitaIVA, "PartitaIVA");
    Lega(dbedIndirizzo, "Indirizzo");
    Lega(dbedCivico, "Civico");
    Lega(dbedCAP, "CAP");
    Lega(dbedCitta, "Comune");
    Lega(dbedProvincia, "Provincia");
    Lega(dbedStato, "Stato");
    Lega(dbedTelefono, "Telefono");
    connect(dbcbTipo, &QComboBox::currentIndexChanged, this, [this](int) {
        // Filling the list and Refresh also change the index. Returning here keeps those changes
        // out of the record, and Refresh updates the visible fields itself afterwards.
        if (filling_) return;
        // The entry's ID is stored, not its position in the combo; no selection is stored as Null.
        Imposta(Colonna("Tipo"), dbcbTipo->currentIndex() < 0 ? Variant::Null() : Variant(dbcbTipo->currentData().toInt()));
        dbcbTipoPropertiesEditValueChanged();
    });
    connect(btnImportSoggetto, &QPushButton::clicked, this, [this] { btnImportSoggettoClick(); });
    connect(btnExportSoggetto, &QPushButton::clicked, this, [this] { btnExportSoggettoClick(); });
    // During this constructor the virtual SubjectKinds resolves to this class's version. The
    // certifier's constructor therefore fills the combo again.
    FillSubjectKinds();
    // The page stays disabled until Refresh finds a bound row.
    setEnabled(false);
}

const std::vector<TVoceLombardia> &TSoggettoAPEFrame::SubjectKinds() const { return TipiSoggettoLombardia(); }

void TSoggettoAPEFrame::FillSubjectKinds()
{
    // The first item added to an empty combo becomes current and emits a change, which must not be
    // taken for a user's choice.
    filling_ = true;
    dbcbTipo->clear();
    for (const TVoceLombardia &k : SubjectKinds()) dbcbTipo->addItem(QString::fromUtf8(k.Descrizione), k.ID);
    filling_ = false;
}

void TSoggettoAPEFrame::Lega(QLineEdit *Edit, const std::string &Nome)
{
    legami_.push_back({Edit, Nome});
    // textEdited reports typing but not setText, so Refresh causes no write here. The lambda keeps
    // the bare name and adds the suffix at the time of the edit, so a new Bind needs no new
    // connection. With the suffix "SoggettoCertificatore", "Email" writes
    // "EmailSoggettoCertificatore". Clearing the edit stores Null, not an empty string.
    connect(Edit, &QLineEdit::textEdited, this, [this, Nome](const QString &t) {
        Imposta(Colonna(Nome), t.isEmpty() ? Variant::Null() : Variant(t.toStdString()));
    });
}

// Keeps the pointers without taking ownership. The row must stay at its address while bound; call
// Bind again, with nullptr if need be, before it moves or is destroyed.
void TSoggettoAPEFrame::Bind(TAttestatoPrestazioneLombardia *Model, TRigaLombardia *Riga, const std::string &Suffisso)
{
    model_ = Model;
    riga_ = Riga;
    suffisso_ = Suffisso;
    Refresh();
}

// An unbound page and a column missing from the row both read as Null, so callers need not tell
// them apart.
Variant TSoggettoAPEFrame::Valore(const std::string &Col) const
{
    if (!riga_) return Variant::Null();
    auto it = riga_->find(Col);
    return it == riga_->end() ? Variant::Null() : it->second;
}

// The single way from the widgets to the record. With a model the write goes through the model's
// own Imposta; without one it goes straight into the map and creates the column if it is absent.
void TSoggettoAPEFrame::Imposta(const std::string &Col, const Variant &V)
{
    if (!riga_ || filling_) return;
    if (model_)
        model_->Imposta(*riga_, Col, V);
    else
        (*riga_)[Col] = V;
}

Variant TSoggettoAPEFrame::KindShown() const { return Valore(Colonna("Tipo")); }

// Kind 1 is the person here. An empty kind counts as not a person, so a new record first shows the
// company fields.
bool TSoggettoAPEFrame::IsPersonaFisica() const
{
    const Variant t = Valore(Colonna("Tipo"));
    return !t.IsNullOrEmpty() && t.AsInteger() == 1;
}

void TSoggettoAPEFrame::Refresh()
{
    filling_ = true;
    setEnabled(riga_ != nullptr);
    // Without a row Valore returns Null, so this also blanks the edits of an unbound page.
    for (const auto &[edit, nome] : legami_) edit->setText(QLomSog(LomSogTesto(Valore(Colonna(nome)))));
    const Variant k = KindShown();
    // findData answers -1 for an ID that is not in the list, which leaves the combo without a
    // selection.
    dbcbTipo->setCurrentIndex(k.IsNullOrEmpty() ? -1 : dbcbTipo->findData(k.AsInteger()));
    filling_ = false;
    // The combo's handler returned early while filling_ was raised, so the visible fields are
    // brought up to date by hand.
    dbcbTipoPropertiesEditValueChanged();
}

// Shows or hides fields without touching their columns: a tax code typed for a person stays in the
// record after a switch to a company.
void TSoggettoAPEFrame::dbcbTipoPropertiesEditValueChanged()
{
    const bool persona = IsPersonaFisica();
    lblNome->setVisible(persona);
    dbedNome->setVisible(persona);
    lblCognome->setText(persona ? "Cognome" : "Ragione sociale");
    lblCodFiscale->setVisible(persona);
    dbedCodFiscale->setVisible(persona);
    reqCodFiscale->setVisible(persona);
    reqCognome->setVisible(persona);
    lblPartitaIVA->setVisible(!persona);
    dbedPartitaIVA->setVisible(!persona);
    reqPartitaIVA->setVisible(!persona);
    // A company's name reaches the end of the first-name edit.
    const int indice = grid_->indexOf(dbedCognome);
    // The span is changed by taking the edit out of the grid and adding it again. A span of 4
    // covers columns 1 to 4, the cells that the hidden mark, label and first-name edit leave free.
    if (indice >= 0) {
        grid_->removeWidget(dbedCognome);
        grid_->addWidget(dbedCognome, 1, 1, 1, persona ? 1 : 4);
    }
}

void TSoggettoAPEFrame::ImportFromArchive(const db::TDataSet &Archivio)
{
    const std::pair<const char *, const char *> campi[] = {
        {"CognomeSoggetto", "Cognome"}, {"NomeSoggetto", "Nome"},     {"Codice_Fiscale", "CodiceFiscale"},
        {"Partita_iva", "PartitaIVA"},  {"Indirizzo", "Indirizzo"},   {"Civico", "Civico"},
        {"CAP", "CAP"},                 {"Comune", "Comune"},         {"Provincia", "Provincia"},
        {"Telefono", "Telefono"}};
    for (const auto &[da, a] : campi) {
        const std::string v = LomSogCampo(Archivio, da);
        // A blank or missing archive field overwrites the column with Null, so that nothing of the
        // previous subject is left among the imported values. The edits still show the old text
        // until Refresh runs.
        Imposta(Colonna(a), v.empty() ? Variant::Null() : Variant(v));
    }
}

std::string TSoggettoAPEFrame::ExportToArchive(framework::TArchiveSoggetti &Archivio)
{
    // ExportToArchive reads the row, not the widgets; an unbound page answers an empty name.
    return riga_ ? EsportaSoggettoArchivio(Archivio, *riga_, suffisso_, IsPersonaFisica()) : std::string();
}

void TSoggettoAPEFrame::btnImportSoggettoClick()
{
    auto *archivio = new editor::ui::TArchiveSoggettiForm(window());
    // The form works through a callback, and by the time it runs the form or this page may be
    // gone. The guarded pointers turn null in that case, and the callback also checks that a row
    // is still bound.
    QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
    QPointer<TSoggettoAPEFrame> self(this);
    archivio->ShowImport([self, guard](QObject *) {
        if (!guard || !self || !self->riga_) return;
        db::TDataSet *dati = guard->GetCurrentSourceDataSet();
        // A closed or empty dataset leaves the record as it was.
        if (!dati || !dati->Active() || dati->IsEmpty()) return;
        // Both calls are virtual, so on the certifier's page they also bring in and show the mail
        // and the additional information.
        self->ImportFromArchive(*dati);
        self->Refresh();
    });
}

void TSoggettoAPEFrame::btnExportSoggettoClick()
{
    // An archive form that is already open is told to release the archive before this page asks
    // Manager for it.
    if (auto *aperta = framework::ui::CurrentArchiveForm()) aperta->ReleaseArchive();
    framework::TArchiveSoggetti *archivio = nullptr;
    if (Manager) archivio = Manager->GetUserArchiveSoggetti();
    // Without an archive or a bound row the click ends here, with no message and no export.
    if (!archivio || !riga_) return;
    try {
        ExportToArchive(*archivio);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    framework::ui::MessageDlg(QString::fromUtf8(kEsportazioneRiuscita), framework::ui::TMsgDlgType::Information,
                              QMessageBox::Ok, this);
}

TSoggettoCertificatoreFrame::TSoggettoCertificatoreFrame(QWidget *parent) : TSoggettoAPEFrame(parent)
{
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        return e;
    };
    dbedCodice = edit("dbedCodice");
    dbedNumero = edit("dbedNumero");
    dbedMail = edit("dbedMail");
    dbedTitolo = new QComboBox(this);
    dbedTitolo->setObjectName("dbedTitolo");
    dbedAlbo = new QComboBox(this);
    dbedAlbo->setObjectName("dbedAlbo");
    // These lists are filled before the combos are connected below, so selecting the first item
    // writes nothing.
    for (const TVoceLombardia &v : TitoliCertificatoreLombardia()) dbedTitolo->addItem(QString::fromUtf8(v.Descrizione), v.ID);
    for (const TVoceLombardia &v : AlbiCertificatoreLombardia()) dbedAlbo->addItem(QString::fromUtf8(v.Descrizione), v.ID);
    dbedInfo = new QPlainTextEdit(this);
    dbedInfo->setObjectName("dbedInfo");
    dbedInfo->setMaximumHeight(60);
    for (QLabel *l : reqIndirizzo) l->hide();
    // The base grid ends with the telephone in row 6, so rowCount gives 7: the mail goes beside
    // the telephone in row r - 1 and the certifier's own fields start in row 7.
    const int r = grid_->rowCount();
    grid_->addWidget(new QLabel("Email", this), r - 1, 3);
    grid_->addWidget(dbedMail, r - 1, 4);
    grid_->addWidget(new QLabel("Codice", this), r, 0);
    grid_->addWidget(dbedCodice, r, 1);
    grid_->addWidget(LomSogRichiesto(this), r, 2);
    grid_->addWidget(new QLabel("Titolo", this), r, 3);
    grid_->addWidget(dbedTitolo, r, 4);
    grid_->addWidget(LomSogRichiesto(this), r, 5);
    grid_->addWidget(new QLabel("Albo iscrizione", this), r + 1, 0);
    grid_->addWidget(dbedAlbo, r + 1, 1);
    grid_->addWidget(new QLabel("Num.", this), r + 1, 3);
    grid_->addWidget(dbedNumero, r + 1, 4);
    grid_->addWidget(new QLabel("Info aggiuntive", this), r + 2, 0);
    grid_->addWidget(dbedInfo, r + 2, 1, 1, 4);
    // The certifier's own columns carry the page's suffix too.
    Lega(dbedCodice, "Numero");
    Lega(dbedNumero, "NumeroIscrizione");
    Lega(dbedMail, "Email");
    // Unlike textEdited, textChanged also fires when Refresh sets the text; filling_ inside
    // Imposta is what stops that from being written back. The column is spelled in full and takes
    // no suffix.
    connect(dbedInfo, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = dbedInfo->toPlainText();
        Imposta("InformazioniSoggettoCertificatore", t.isEmpty() ? Variant::Null() : Variant(t.toStdString()));
    });
    // The lambda keeps the bare pointer to the column name, so pass string literals, which live as
    // long as the program.
    auto combo = [this](QComboBox *c, const char *colonna) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, colonna](int) {
            Imposta(colonna, c->currentIndex() < 0 ? Variant::Null() : Variant(c->currentData().toInt()));
        });
    };
    combo(dbedTitolo, "TitoloSoggettoCertificatoreIndex");
    combo(dbedAlbo, "OrdineSoggettoCertificatoreIndex");
    // SubjectKinds now resolves to this class, so the certifier's kinds replace the list that the
    // base constructor put in.
    FillSubjectKinds();
}

const std::vector<TVoceLombardia> &TSoggettoCertificatoreFrame::SubjectKinds() const
{
    return TipiCertificatoreLombardia();
}

Variant TSoggettoCertificatoreFrame::KindShown() const
{
    // An empty kind shows as a qualified technician; it is stored only when edited.
    const Variant t = Valore(Colonna("Tipo"));
    return t.IsNullOrEmpty() ? Variant(2) : t;
}

// The person is kind 2 in this list, not 1 as in the base frame. Asking KindShown instead of the
// raw column makes an empty kind show the person's fields.
bool TSoggettoCertificatoreFrame::IsPersonaFisica() const
{
    const Variant t = KindShown();
    return t.AsInteger() == 2;
}

void TSoggettoCertificatoreFrame::Refresh()
{
    TSoggettoAPEFrame::Refresh();
    // The base Refresh has already lowered the flag, so it is raised again for the widgets that
    // this class adds.
    filling_ = true;
    auto indice = [this](QComboBox *c, const char *colonna) {
        const Variant v = Valore(colonna);
        c->setCurrentIndex(v.IsNullOrEmpty() ? -1 : c->findData(v.AsInteger()));
    };
    indice(dbedTitolo, "TitoloSoggettoCertificatoreIndex");
    indice(dbedAlbo, "OrdineSoggettoCertificatoreIndex");
    dbedInfo->setPlainText(QLomSog(LomSogTesto(Valore("InformazioniSoggettoCertificatore"))));
    filling_ = false;
}

void TSoggettoCertificatoreFrame::ImportFromArchive(const db::TDataSet &Archivio)
{
    // The base import covers the shared columns. The two below are spelled in full, and the mail
    // one matches the column edited by dbedMail when the page's suffix is "SoggettoCertificatore".
    TSoggettoAPEFrame::ImportFromArchive(Archivio);
    const std::string mail = LomSogCampo(Archivio, "Mail"), info = LomSogCampo(Archivio, "InformazioniAggiuntive");
    Imposta("EmailSoggettoCertificatore", mail.empty() ? Variant::Null() : Variant(mail));
    Imposta("InformazioniSoggettoCertificatore", info.empty() ? Variant::Null() : Variant(info));
}

std::string TSoggettoCertificatoreFrame::ExportToArchive(framework::TArchiveSoggetti &Archivio)
{
    // Without this check the call below would dereference a null row.
    if (!riga_) return {};
    return EsportaSoggettoArchivio(Archivio, *riga_, suffisso_, IsPersonaFisica(),
                                   LomSogTesto(Valore("EmailSoggettoCertificatore")),
                                   LomSogTesto(Valore("InformazioniSoggettoCertificatore")));
}

} // namespace kelvo::certificates::ui
