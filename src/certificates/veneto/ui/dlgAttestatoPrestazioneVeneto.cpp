/*
 * Builds on the national certificate dialog by hiding some of its fields and adding combos filled
 * from the Veneto code lists. BuildPages lets the base make its pages, adapts them, then adds the
 * Ve.Net. page and the export button. User choices go from a combo handler into the model, and
 * Fill carries the model's values back into the combos, with FFilling raised so that the handlers
 * ignore changes made meanwhile. EsportaXML stores and checks the data before it asks for a file
 * name. The registration at the end lets an output request open the dialog on a document.
 */
#include "dlgAttestatoPrestazioneVeneto.h"
#include "editor/ui/EdificioOutputUI.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/veneto/dmStampaAttestatoPrestazioneVeneto.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString QVeneto(const std::string &s) { return QString::fromStdString(s); }

} // namespace

TAttestatoPrestazioneEnergeticaVenetoForm::TAttestatoPrestazioneEnergeticaVenetoForm(QWidget *parent)
    : TAttestatoPrestazioneEnergeticaForm(parent)
{
    setObjectName("AttestatoPrestazioneEnergeticaVenetoForm");
}

TAttestatoPrestazioneEnergeticaVenetoForm::~TAttestatoPrestazioneEnergeticaVenetoForm() = default;

// Model() casts FModel without a check, so the object made here must stay a
// TAttestatoPrestazioneVeneto or a class derived from it. The flag makes no difference to the
// model.
std::unique_ptr<TAttestatoPrestazioneEnergetica>
TAttestatoPrestazioneEnergeticaVenetoForm::NuovoModello(document::TDocument &Document, bool)
{
    return std::make_unique<TAttestatoPrestazioneVeneto>(Document);
}

// Accepts null, so the result of WidgetDi can be passed straight in. The caption is found by
// position: a widget at row 1, column 3 also hides a QLabel at row 1, column 2. Outside a grid, in
// column 0, or with something other than a label before it, just the widget itself is hidden.
void TAttestatoPrestazioneEnergeticaVenetoForm::Nascondi(QWidget *Widget)
{
    if (!Widget) return;
    Widget->setVisible(false);
    // The caption stands on the cell before the widget in its grid.
    QWidget *p = Widget->parentWidget();
    auto *grid = p ? qobject_cast<QGridLayout *>(p->layout()) : nullptr;
    if (!grid) return;
    const int i = grid->indexOf(Widget);
    if (i < 0) return;
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(i, &r, &c, &rs, &cs);
    if (c == 0) return;
    if (QLayoutItem *it = grid->itemAtPosition(r, c - 1))
        if (auto *l = qobject_cast<QLabel *>(it->widget())) l->setVisible(false);
}

// Gives the first link with that column name, or null when no link has it. Links erased from
// FLegami can no longer be found this way.
QWidget *TAttestatoPrestazioneEnergeticaVenetoForm::WidgetDi(const std::string &Colonna) const
{
    for (const TLegame &l : FLegami)
        if (l.Colonna == Colonna) return l.Widget;
    return nullptr;
}

// Each item shows the description and carries the registry code as its data, so the stored value
// doesn't depend on the order of the list. DatiGenerali chooses the general data instead of the
// certificate as the place to store.
QComboBox *TAttestatoPrestazioneEnergeticaVenetoForm::ComboCodici(const TListaVeneto &Lista, const char *Colonna,
                                                                  bool DatiGenerali)
{
    auto *c = new QComboBox;
    c->setObjectName(QString("cb") + Colonna);
    for (const TCodiceVeneto &v : Lista) c->addItem(QString::fromUtf8(v.Descrizione), v.ID);
    c->setCurrentIndex(-1);
    const std::string col = Colonna;
    // The activated signal comes from a user's choice and not from setCurrentIndex. An item
    // without data, such as a class heading in the typology list, is refused here.
    connect(c, &QComboBox::activated, this, [this, c, col, DatiGenerali](int i) {
        if (FFilling || !FModel || i < 0 || !c->itemData(i).isValid()) return;
        const Variant v(c->itemData(i).toInt());
        Guarded([&] {
            // The lighting type has a setter of its own in the Veneto model, so it must not go
            // through the generic SetCertificazione.
            if (DatiGenerali) FModel->SetDatiGenerali(col, v);
            else if (col == "VeNetTipoIlluminazione") Model()->SetTipoIlluminazione(v);
            else FModel->SetCertificazione(col, v);
        });
        // Reading everything back makes the combo show the code the model really holds, even when
        // the setter failed, and refreshes the fields that depend on it.
        Fill();
    });
    return c;
}

void TAttestatoPrestazioneEnergeticaVenetoForm::MostraCodice(QComboBox *Combo, const Variant &Valore)
{
    // A code the list does not hold shows no text.
    Combo->setCurrentIndex(Valore.IsNullOrEmpty() ? -1 : Combo->findData(Valore.AsInteger()));
}

// The base pages must exist first, because AdattaPagineBase looks up their widgets and links.
// Pages must exist too before CreaPaginaVeNet adds its tab.
void TAttestatoPrestazioneEnergeticaVenetoForm::BuildPages()
{
    TAttestatoPrestazioneEnergeticaForm::BuildPages();
    AdattaPagineBase();
    CreaPaginaVeNet();

    btnEsportaXML = new QPushButton("Esporta XML ...");
    btnEsportaXML->setToolTip("Esporta XML per Ve.Net.");
    // The button goes second in the row of buttons, which is taken to be the last item of the main
    // layout. A change to that layout in the base dialog affects this lookup.
    if (auto *main = qobject_cast<QVBoxLayout *>(layout()))
        if (QLayoutItem *it = main->itemAt(main->count() - 1))
            if (auto *hb = qobject_cast<QHBoxLayout *>(it->layout())) hb->insertWidget(1, btnEsportaXML);
    connect(btnEsportaXML, &QPushButton::clicked, this, [this] { EsportaXML(); });
}

void TAttestatoPrestazioneEnergeticaVenetoForm::AdattaPagineBase()
{
    using O = TOrigine;
    Nascondi(cbRichiesta);
    Nascondi(WidgetDi("Piano"));
    Nascondi(WidgetDi("Interno"));
    for (int s = 0; s < 3; ++s) Nascondi(edCombustibile[s]);
    // Hides the whole container of the radio button, and with it everything else placed inside.
    if (rbProgetto && rbProgetto->parentWidget()) rbProgetto->parentWidget()->setVisible(false);

    // The typology memos give way to the registry's lists; they are no longer bound.
    QWidget *memo = WidgetDi("TipologiaEdilizia");
    // Both pointers are taken before the links are erased below, since WidgetDi searches that same
    // list and would then return null.
    QWidget *costruttiva = WidgetDi("TipologiaCostruttiva");
    auto *grid = memo && memo->parentWidget() ? qobject_cast<QGridLayout *>(memo->parentWidget()->layout()) : nullptr;
    Nascondi(memo);
    Nascondi(costruttiva);
    std::erase_if(FLegami, [&](const TLegame &l) { return l.Widget == memo || l.Widget == costruttiva; });
    // Built from an empty list because the items need headings between them, while the handler
    // that stores the choice in the general data is still wanted.
    cbTipologiaEdilizia = ComboCodici({}, "VeNetTipologiaEdilizia", true);
    cbTipologiaEdilizia->setMaxVisibleItems(20);
    // Grouped by the class letter: a heading that cannot be chosen before each group.
    char classe = 0;
    // The list must be sorted by class, or a heading would appear more than once. Classes A, A, B
    // give five items: heading A, two typologies, heading B, one typology, with items 0 and 3
    // disabled.
    for (const TTipologiaEdiliziaVeneto &t : TipologieEdilizieVeneto()) {
        if (t.Classe != classe) {
            classe = t.Classe;
            // The heading gets no item data, so findData can't match it to a stored code.
            cbTipologiaEdilizia->addItem(QString(QChar(classe)));
            if (auto *m = qobject_cast<QStandardItemModel *>(cbTipologiaEdilizia->model()))
                m->item(cbTipologiaEdilizia->count() - 1)->setEnabled(false);
        }
        cbTipologiaEdilizia->addItem(QString::fromUtf8(t.Descrizione), t.ID);
    }
    cbTipologiaEdilizia->setCurrentIndex(-1);
    cbTipologiaCostruttiva = new QComboBox;
    cbTipologiaCostruttiva->setObjectName("cbVeNetTipologiaCostruttiva");
    // Stored as text and not as a code, so the user may type a value outside the list. Typed text
    // arrives through editingFinished, a picked entry through activated.
    cbTipologiaCostruttiva->setEditable(true);
    for (const char *t : TipologieCostruttiveVeneto()) cbTipologiaCostruttiva->addItem(QString::fromUtf8(t));
    connect(cbTipologiaCostruttiva->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (FFilling || !FModel) return;
        const std::string t = cbTipologiaCostruttiva->currentText().toStdString();
        const Variant attuale = FModel->DatiGenerali.FieldByName("VeNetTipologiaCostruttiva").Value();
        // editingFinished also comes when the field merely loses focus. Without this comparison,
        // passing through the field would write the same text again.
        if (certificates::Text(attuale) == t) return;
        Guarded([&] { FModel->SetTestoDatiGenerali("VeNetTipologiaCostruttiva", t); });
        UpdateState();
    });
    connect(cbTipologiaCostruttiva, &QComboBox::activated, this, [this](int) {
        if (FFilling || !FModel) return;
        Guarded([&] {
            FModel->SetTestoDatiGenerali("VeNetTipologiaCostruttiva", cbTipologiaCostruttiva->currentText().toStdString());
        });
        UpdateState();
    });
    if (grid) {
        Riga(grid, 2, "Tipologia edilizia", cbTipologiaEdilizia, 0, 3);
        Riga(grid, 3, "Tipologia costruttiva", cbTipologiaCostruttiva, 0, 3);
    }
    (void)O::Certificazione;
}

// Creates every combo that Fill later uses without a null check, so a combo removed here must also
// go from Fill.
void TAttestatoPrestazioneEnergeticaVenetoForm::CreaPaginaVeNet()
{
    using O = TOrigine;
    PaginaVeNet = new QWidget;
    auto *l = new QVBoxLayout(PaginaVeNet);

    auto *gEd = new QGroupBox("Dati edificio e catastali");
    auto *fEd = new QGridLayout(gEd);
    cbTipoRichiesta = new QComboBox;
    cbTipoRichiesta->setObjectName("cbVeNetTipoRichiesta");
    // Stays disabled until Fill applies RichiestaAbilitata from the model.
    cbTipoRichiesta->setEnabled(false);
    connect(cbTipoRichiesta, &QComboBox::activated, this, [this](int i) {
        if (FFilling || !FModel || i < 0) return;
        // Stores the code kept as item data; the visible text is its description.
        FModel->SetCertificazione("VeNetTipoRichiesta", cbTipoRichiesta->itemData(i).toString().toStdString());
        UpdateState();
    });
    Riga(fEd, 0, "Tipo richiesta", cbTipoRichiesta, 0, 3);
    Riga(fEd, 1, "Scala", Campo(O::Certificazione, "Scala"));
    Riga(fEd, 1, "Interno", Campo(O::Certificazione, "Interno"), 2);
    l->addWidget(gEd);

    auto *gTip = new QGroupBox("Tipologia");
    auto *fTip = new QGridLayout(gTip);
    fTip->addWidget(new QLabel("Tipo"), 0, 1);
    fTip->addWidget(new QLabel("Combustibile"), 0, 2);
    const char *righe[] = {"Riscaldamento", "Acqua calda sanitaria", "Raffrescamento"};
    // The three arrays run in parallel: 0 heating, 1 hot water, 2 cooling. The same index selects
    // the lists, the combos, the row label and GruppoVisibile, and Fill repeats the column names
    // in this order.
    const char *tipi[] = {"VeNetTipoRiscaldamento", "VeNetTipoACS", "VeNetTipoRaffrescamento"};
    const char *comb[] = {"VeNetCombustibileRiscaldamento", "VeNetCombustibileACS", "VeNetCombustibileRaffrescamento"};
    for (int s = 0; s < 3; ++s) {
        auto *label = new QLabel(righe[s]);
        // Kept so that Fill can hide the caption together with the two combos of its row.
        RigheTipologia[size_t(s)] = label;
        fTip->addWidget(label, s + 1, 0);
        cbTipo[size_t(s)] = ComboCodici(TipiImpiantoServizioVeneto(s), tipi[s]);
        cbCombustibile[size_t(s)] = ComboCodici(CombustibiliVeneto(s), comb[s]);
        fTip->addWidget(cbTipo[size_t(s)], s + 1, 1);
        fTip->addWidget(cbCombustibile[size_t(s)], s + 1, 2);
    }
    fTip->addWidget(new QLabel("Rinnovabili - energia elettrica"), 4, 0);
    cbRinnElettrica = ComboCodici(RinnovabiliElettricheVeneto(), "VeNetRinnTipoElettrica");
    fTip->addWidget(cbRinnElettrica, 4, 1);
    fTip->addWidget(new QLabel("Rinnovabili - energia termica"), 5, 0);
    cbRinnTermica = ComboCodici(RinnovabiliTermicheVeneto(), "VeNetRinnTipoTermica");
    fTip->addWidget(cbRinnTermica, 5, 1);
    l->addWidget(gTip);

    auto *gIll = new QGroupBox("Illuminazione");
    auto *fIll = new QGridLayout(gIll);
    cbTipoIlluminazione = ComboCodici(IlluminazioneVeneto(), "VeNetTipoIlluminazione");
    Riga(fIll, 0, "Tipo", cbTipoIlluminazione);
    Riga(fIll, 1, "Anno di installazione", Campo(O::Certificazione, "VeNetAnnoIlluminazione"));
    Riga(fIll, 1, "Potenza nominale (kW)", Campo(O::Certificazione, "VeNetPotenzaIlluminazione"), 2);
    auto *btnPotenza = new QPushButton("Calcola potenza illuminazione");
    fIll->addWidget(btnPotenza, 1, 4);
    connect(btnPotenza, &QPushButton::clicked, this, [this] {
        Guarded([&] { FModel->CalcolaPotenzaIlluminazione(); });
        // Shows the power just calculated, which the model has written behind the bound field.
        Fill();
    });
    l->addWidget(gIll);

    auto *gIng = new QGroupBox("Dati di ingresso");
    auto *fIng = new QGridLayout(gIng);
    cbProvenienza = new QComboBox;
    cbProvenienza->setObjectName("cbVeNetProvenienza");
    for (const char *p : ProvenienzeVeneto()) cbProvenienza->addItem(QString::fromUtf8(p));
    cbProvenienza->setCurrentIndex(-1);
    connect(cbProvenienza, &QComboBox::activated, this, [this](int i) {
        if (FFilling || !FModel || i < 0) return;
        // The visible text itself is stored. If an entry of the list is reworded, documents
        // holding the old wording will show no choice.
        FModel->SetCertificazione("VeNetProvenienza", cbProvenienza->itemText(i).toStdString());
        UpdateState();
    });
    Riga(fIng, 0, "Provenienza:", cbProvenienza, 0, 3);
    l->addWidget(gIng);
    l->addStretch();
    Pages->addTab(PaginaVeNet, "Export Ve.Net.");
}

// The page is selected after Fill, so the dialog opens on the Ve.Net. tab.
void TAttestatoPrestazioneEnergeticaVenetoForm::Mostra()
{
    setWindowTitle("Attestato di prestazione energetica");
    Fill();
    Pages->setCurrentWidget(PaginaVeNet);
}

// Loads all the widgets from the model and may be called at any time; without a model it does
// nothing. The base part runs first, so that what is hidden or shown below has the last word.
void TAttestatoPrestazioneEnergeticaVenetoForm::Fill()
{
    if (!FModel) return;
    TAttestatoPrestazioneEnergeticaForm::Fill();
    FFilling = true;
    TAttestatoPrestazioneVeneto &m = *Model();
    const auto cert = [&](const char *n) { return m.Certificazioni.FieldByName(n).Value(); };
    // The lighting group of the base gives way to the one on the Ve.Net. page.
    gbIlluminazione->setVisible(false);
    for (int s = 0; s < 3; ++s) {
        // Hidden again at each filling, so the base Fill can't leave these fields visible.
        Nascondi(edCombustibile[s]);
        const bool visibile = m.GruppoVisibile[size_t(s)];
        RigheTipologia[size_t(s)]->setVisible(visibile);
        cbTipo[size_t(s)]->setVisible(visibile);
        cbCombustibile[size_t(s)]->setVisible(visibile);
    }
    const char *tipi[] = {"VeNetTipoRiscaldamento", "VeNetTipoACS", "VeNetTipoRaffrescamento"};
    const char *comb[] = {"VeNetCombustibileRiscaldamento", "VeNetCombustibileACS", "VeNetCombustibileRaffrescamento"};
    for (int s = 0; s < 3; ++s) {
        MostraCodice(cbTipo[size_t(s)], cert(tipi[s]));
        MostraCodice(cbCombustibile[size_t(s)], cert(comb[s]));
    }
    MostraCodice(cbRinnElettrica, cert("VeNetRinnTipoElettrica"));
    MostraCodice(cbRinnTermica, cert("VeNetRinnTipoTermica"));
    MostraCodice(cbTipoIlluminazione, cert("VeNetTipoIlluminazione"));
    MostraCodice(cbTipologiaEdilizia, m.DatiGenerali.FieldByName("VeNetTipologiaEdilizia").Value());
    // The edit text is set directly, so a value that isn't in the list is shown as well.
    cbTipologiaCostruttiva->setEditText(QVeneto(certificates::Text(m.DatiGenerali.FieldByName("VeNetTipologiaCostruttiva").Value())));
    cbProvenienza->setCurrentIndex(cbProvenienza->findText(QVeneto(certificates::Text(cert("VeNetProvenienza")))));

    // The offered requests come from the model and can differ between fillings, so the list is
    // rebuilt. A stored code that is no longer offered leaves the combo without a choice.
    cbTipoRichiesta->clear();
    for (const std::string &c : m.RichiesteOfferte())
        cbTipoRichiesta->addItem(QVeneto(DescrizioneRichiestaVeneto(c)), QVeneto(c));
    cbTipoRichiesta->setCurrentIndex(cbTipoRichiesta->findData(QVeneto(certificates::Text(cert("VeNetTipoRichiesta")))));
    cbTipoRichiesta->setEnabled(m.RichiestaAbilitata);
    FFilling = false;
    UpdateState();
}

// Each step runs only if the one before succeeded, and a failed check or a cancelled file choice
// ends the export with nothing written. Once a file is chosen, Fill runs whether or not the export
// succeeded.
void TAttestatoPrestazioneEnergeticaVenetoForm::EsportaXML()
{
    if (!Salva()) return;
    if (!Guarded([&] { FModel->CheckStampa(); })) return;
    // The improvements and plants are read before CheckData, and in one guarded block, so a
    // failure in either reading also skips the check.
    if (!Guarded([&] {
            Model()->ReadImprovements();
            Model()->ReadPlants();
            Model()->CheckData();
        }))
        return;
    if (!editor::ui::ConfermaRisultatoValido(*FDocument, this)) return;
    framework::ui::TFileDialogRequest r;
    r.Save = true;
    r.Caption = "Esportazione XML";
    r.Filter = "Formato Ve.Net.|*.xml";
    r.DefaultSuffix = "xml";
    const QString file = framework::ui::FileDialog(r, this);
    if (file.isEmpty()) return;
    if (Guarded([&] { Model()->Esporta(file.toStdString()); }))
        MessageDlg("Esportazione eseguita con successo!", TMsgDlgType::Information, QMessageBox::Ok, this);
    Fill();
}

void TAttestatoPrestazioneEnergeticaVenetoForm::ApriAnteprima(framework::ui::TDocumentFormBase *Finestra)
{
    auto stampa = framework::TPrintBase::Create<TStampaAttestatoPrestazioneVeneto>(*FDocument);
    // A negative ServiziClassificazione is passed on as 0: -1 becomes 0, while 3 stays 3.
    stampa->SetClassificationServices(std::max(FModel->ServiziClassificazione, 0));
    stampa->PrintAttoNotorio = FModel->AttoNotorio;
    // The window takes ownership of the print. Without a window the print is discarded and nothing
    // is shown.
    if (Finestra)
        Finestra->ShowPreview("Stampa APE", "Certificazione energetica nazionale", {}, true, 1, std::move(stampa));
}

void RegistraAttestatoVeneto()
{
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaVenetoForm", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        // Moves the document to the requested certificate before the dialog opens. A request
        // without one leaves the current record as it is.
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        TAttestatoPrestazioneEnergeticaVenetoForm dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document, true);
    });
}

} // namespace kelvo::certificates::ui
