/*
 * Edits the Emilia-Romagna data of one certification in a tabbed dialog and registers the output
 * targets that open it and its additional print. Most controls are bound to a column name: a
 * user's edit goes straight to the model in FModel, and Fill writes the model's values back into
 * the controls. FFilling is set during filling so that the signals this raises are not taken for
 * edits. UpdateState then shows, hides and enables controls from the model's flags. Edits stay in
 * the model until OK or Applica calls ApplyChanges; Annulla or the destructor discards what is
 * pending.
 */
#include "certificates/ui/dlgAttestatoPrestazioneEmiliaRomagna.h"

#include "certificates/dmArchiveEmiliaRomagna.h"
#include "certificates/dmStampaDatiAggiuntiviSACE.h"
#include "certificates/ui/dlgSelezioneScenario.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioOutputUI.h"
#include "framework/AppConf.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo::certificates::ui {

using emiliaromagna::TArchiveEmiliaRomagna;
using emiliaromagna::TAttestatoPrestazioneEmiliaRomagna;

namespace {

QString QER(const std::string &s) { return QString::fromStdString(s); }

// The day 0 of the stored dates.
const QDate kOrigineDateER(1899, 12, 30);
// The date edit's value that stands for "no date".
const QDate kDataVuotaER(1900, 1, 1);

// Null and empty values both become an empty text, so a cell or an edit never shows a placeholder
// for them.
QString TestoCellaER(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QER(v.AsString()); }

// The columns of the two row grids.
struct TColonnaRigheER {
    // Colonna is the name used to read and write the row, Titolo the header. Numero makes
    // LeggiRiga accept only a finite number.
    const char *Colonna;
    const char *Titolo;
    bool Numero;
};
constexpr TColonnaRigheER kColonneCatastaliER[] = {
    {"Sezione", "Sezione", false}, {"Foglio", "Foglio", false}, {"Mappale", "Particella/Mappale", false},
    {"Subalterno", "Subalterno", false}};
// The order is that of the grid's columns, since LeggiRiga uses the grid's column index to look up
// the entry here. The header and the stored name may differ: the column shown as saved CO2 is
// stored under Costo.
constexpr TColonnaRigheER kColonneInterventiER[] = {
    {"Intervento", "Intervento", false}, {"Costo", "CO2 risparmiata\n[kg/anno]", true},
    {"EP", "Energia risparmiata\n[kWh/anno]", true}, {"T", "Tempo di ritorno\n[anni]", true}};

} // namespace

// A combo of a register code: the list it shows, the "other" text next to it.
struct TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::TComboER {
    // Dataset names the archive list that RiempiCombo loads. It is empty for ERTitoloAbilitativo,
    // whose list comes from a static function instead.
    std::string Colonna, Dataset;
    QComboBox *Combo = nullptr;
    QLineEdit *Altro = nullptr;  // the column + "Altro", shown for code 1
};

struct TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::TTestoER {
    std::string Colonna;
    QLineEdit *Edit = nullptr;
    bool Generale = false;
};

TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("AttestatoPrestazioneEnergeticaEmiliaRomagnaForm");
    setWindowTitle("Attestato di certificazione energetica - Emilia Romagna");
    // A function rather than a value: the setting is read when EsportaXML asks for it, so a change
    // made while the dialog is open is picked up.
    NamespaceURI = [] {
        return Trim(framework::GetAppConf().GetIniFile().ReadString(
            "SACE", emiliaromagna::kChiaveNamespaceCertificatiSACE, ""));
    };
    BuildPages();
}

TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::~TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm()
{
    // A window closed without its buttons stores nothing.
    if (FModel) {
        // An exception must not leave a destructor, so a failure of Annulla is swallowed. This
        // runs after OK and Annulla too, because neither button releases FModel.
        try {
            FModel->Annulla();
        } catch (...) {
        }
    }
}

// Runs an action on behalf of a Qt slot, where an exception must not escape into the event loop.
// An EWarning is shown as a plain warning, anything else through the application's exception
// dialog. False means that the action threw and a message was shown; callers use it to keep the
// dialog open or skip a success message.
bool TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Guarded(const std::function<void()> &Action)
{
    try {
        Action();
        return true;
    } catch (const EWarning &e) {
        framework::ui::MessageDlg(QString::fromUtf8(e.what()), framework::ui::TMsgDlgType::Warning, QMessageBox::Ok,
                                  this);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
    return false;
}

// Creates the combo with its label and, on request, the edit for the "other" text, and records
// them in FCombo, where Fill, UpdateState and Combo find them by column. The page must already
// have a QGridLayout, as the layout is used without a check. The list itself stays empty until
// Fill runs with a model.
QComboBox *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovoCombo(const std::string &Colonna,
                                                                        const std::string &Dataset, QWidget *Pagina,
                                                                        int Riga, const char *Etichetta, bool ConAltro)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto c = std::make_unique<TComboER>();
    c->Colonna = Colonna;
    c->Dataset = Dataset;
    c->Combo = new QComboBox;
    c->Combo->setObjectName(QER(Colonna));
    grid->addWidget(new QLabel(QString::fromUtf8(Etichetta)), Riga, 0);
    grid->addWidget(c->Combo, Riga, 1);
    if (ConAltro) {
        c->Altro = new QLineEdit;
        c->Altro->setObjectName(QER(Colonna + "Altro"));
        c->Altro->setPlaceholderText("Specificare");
        grid->addWidget(c->Altro, Riga, 2);
        const std::string altro = Colonna + "Altro";
        // Comes on Enter or when the focus leaves, so the model is written once per entry and not
        // at each keystroke. The edit's pointer is captured by itself because c is moved into
        // FCombo below.
        connect(c->Altro, &QLineEdit::editingFinished, this, [this, altro, e = c->Altro] {
            if (FFilling || !FModel) return;
            const std::string t = Trim(e->text().toStdString());
            // A text of blanks alone is stored as Null, not as an empty string.
            Guarded([&] { FModel->SetCertificazione(altro, t.empty() ? Variant::Null() : Variant(t)); });
            UpdateState();
        });
    }
    QComboBox *combo = c->Combo;
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so refilling
    // the list does not raise it.
    connect(combo, &QComboBox::activated, this, [this, Colonna, combo](int i) {
        if (FFilling || !FModel || i < 0) return;
        // The blank first entry carries no data; its invalid QVariant is what turns into Null.
        const QVariant d = combo->itemData(i);
        Guarded([&] { FModel->SetCertificazione(Colonna, d.isValid() ? Variant(d.toInt()) : Variant::Null()); });
        // A full refill and not just UpdateState: some lists depend on filters held by the model,
        // and after a refused value the combo has to return to the stored one.
        Fill();
    });
    FCombo.push_back(std::move(c));
    return combo;
}

// Same binding as in NuovoCombo for a plain text column: the trimmed text is written on
// editingFinished, Null when nothing is left. The edit spans the two columns that a combo and its
// "other" text would take.
QLineEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovoTesto(const std::string &Colonna, QWidget *Pagina,
                                                                        int Riga, const char *Etichetta)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto t = std::make_unique<TTestoER>();
    t->Colonna = Colonna;
    t->Edit = new QLineEdit;
    t->Edit->setObjectName(QER(Colonna));
    grid->addWidget(new QLabel(QString::fromUtf8(Etichetta)), Riga, 0);
    grid->addWidget(t->Edit, Riga, 1, 1, 2);
    QLineEdit *edit = t->Edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, Colonna, edit] {
        if (FFilling || !FModel) return;
        const std::string s = Trim(edit->text().toStdString());
        Guarded([&] { FModel->SetCertificazione(Colonna, s.empty() ? Variant::Null() : Variant(s)); });
        UpdateState();
    });
    FTesti.push_back(std::move(t));
    return edit;
}

QDateEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::NuovaData(const std::string &Colonna, QWidget *Pagina,
                                                                       int Riga, const char *Etichetta)
{
    auto *grid = qobject_cast<QGridLayout *>(Pagina->layout());
    auto *d = new QDateEdit;
    d->setObjectName(QER(Colonna));
    d->setDisplayFormat("dd/MM/yyyy");
    d->setCalendarPopup(true);
    // QDateEdit cannot be empty. Its minimum date stands for no value, and at the minimum it shows
    // the special text, here a blank.
    d->setMinimumDate(kDataVuotaER);
    d->setSpecialValueText(" ");
    grid->addWidget(new QLabel(QString::fromUtf8(Etichetta)), Riga, 0);
    grid->addWidget(d, Riga, 1);
    connect(d, &QDateEdit::dateChanged, this, [this, Colonna](const QDate &q) {
        if (FFilling || !FModel) return;
        // Stored dates count days from 30/12/1899: 01/01/2000 is written as 36526. The minimum
        // date is written as Null, so clearing a date means going back to the minimum.
        const Variant v = q <= kDataVuotaER ? Variant::Null() : Variant::FromDateTime(double(kOrigineDateER.daysTo(q)));
        Guarded([&] { FModel->SetCertificazione(Colonna, v); });
        UpdateState();
    });
    // Fill walks this list to set the dates and Data searches it by column.
    FDate.emplace_back(Colonna, d);
    return d;
}

// The fields that depend on other choices sit in panels of their own, so that UpdateState can hide
// a field together with its label by hiding one widget.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaGenerale()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *top = new QWidget;
    top->setLayout(new QGridLayout);
    int r = 0;
    NuovoCombo("ERTipoRilascio", "TipoRilascio", top, r++, "Tipo di rilascio", false);
    NuovaData("DataRilascio", top, r++, "Data di rilascio");
    NuovoTesto("ERProprietario", top, r++, "Proprietario edificio");
    NuovoCombo("ERTipoAttestato", "TipoAttestato", top, r++, "Riferimento attestato", false);
    NuovoCombo("ERMetodoCalcolo", "TipoMetodoCalcolo", top, r++, "Metodo di calcolo", false);
    NuovoCombo("EROrigineDati", "TipoOrigineDati", top, r++, "Origine dei dati", true);
    v->addWidget(top);

    pnlSottoMetodo = new QWidget;
    pnlSottoMetodo->setObjectName("pnlSottoMetodo");
    pnlSottoMetodo->setLayout(new QGridLayout);
    NuovoCombo("ERSottoMetodoCalcolo", "SottoTipoMetodoCalcolo", pnlSottoMetodo, 0,
               "Descrizione aggiuntiva metodo di calcolo", false);
    v->addWidget(pnlSottoMetodo);

    pnlIntervento = new QWidget;
    pnlIntervento->setObjectName("pnlIntervento");
    pnlIntervento->setLayout(new QGridLayout);
    NuovoCombo("ERTipoIntervento", "TipoIntervento", pnlIntervento, 0, "Tipo di intervento", false);
    // No archive list is named here; RiempiCombo recognises this column by its name.
    NuovoCombo("ERTitoloAbilitativo", "", pnlIntervento, 1, "Titolo abilitativo", false);
    v->addWidget(pnlIntervento);

    pnlTitolo = new QWidget;
    pnlTitolo->setObjectName("pnlTitolo");
    pnlTitolo->setLayout(new QGridLayout);
    NuovoTesto("ERTitoloAbilitativoNumero", pnlTitolo, 0, "Numero del titolo abilitativo");
    NuovaData("ERTitoloAbilitativoData", pnlTitolo, 1, "Data del titolo abilitativo");
    v->addWidget(pnlTitolo);
    v->addStretch();
    return page;
}

QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaEdificio()
{
    auto *page = new QWidget;
    page->setLayout(new QGridLayout);
    int r = 0;
    NuovoCombo("ERTipologiaEdilizia", "TipologiaEdilizia", page, r++, "Tipologia edilizia", true);
    NuovoCombo("ERCaratteristicheCostruttive", "CaratteristicheEdilizie", page, r++, "Caratteristiche costruttive", true);
    NuovoCombo("ERChiusureVerticali", "ChiusureVerticaliOpache", page, r++, "Chiusure verticali opache", true);
    NuovoCombo("ERChiusureCopertura", "ChiusureCoperturaOpache", page, r++, "Chiusure di copertura opache", true);
    NuovoCombo("ERChiusureBasamento", "ChiusureBasamento", page, r++, "Chiusure di basamento", true);
    NuovoCombo("ERChiusureTrasparenti", "ChiusureTrasparenti", page, r++, "Chiusure trasparenti", true);
    NuovoTesto("ERBACS", page, r++, "Sistema di controllo e regolazione");
    NuovoTesto("ERAltriSistemi", page, r++, "Altri sistemi energetici");
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    grid->addWidget(new QLabel("Dotazione impiantistica"), r, 0);
    auto *box = new QWidget;
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    const char *nomi[3] = {"Riscaldamento", "Raffrescamento", "Acqua calda sanitaria"};
    for (int i = 0; i < 3; ++i) {
        cbDotazione[i] = new QCheckBox(nomi[i]);
        cbDotazione[i]->setObjectName(QString("cbDotazione%1").arg(i));
        h->addWidget(cbDotazione[i]);
        // The clicked signal is raised by the user and not by setChecked, so Fill can set the
        // boxes without coming back here.
        connect(cbDotazione[i], &QCheckBox::clicked, this, [this, i](bool on) {
            if (FFilling || !FModel) return;
            // The three boxes share one integer, bit i for box i. With 5 stored (heating and hot
            // water), ticking cooling gives 5 | 2 = 7, and clearing heating gives 5 & ~1 = 4. The
            // value is read afresh at each click, so the other bits are kept.
            const Variant d = FModel->Valore("ERDotazioneImpiantistica");
            int bits = d.IsNullOrEmpty() ? 0 : d.AsInteger();
            bits = on ? (bits | (1 << i)) : (bits & ~(1 << i));
            Guarded([&] { FModel->SetCertificazione("ERDotazioneImpiantistica", Variant(bits)); });
            // Shows the boxes as the model now holds them, which also takes back the tick if the
            // change was refused.
            Fill();
        });
    }
    grid->addWidget(box, r++, 1, 1, 2);
    grid->setRowStretch(r, 1);
    return page;
}

// Builds one of the three system pages. S is the suffix of the column and list names: "Raff" gives
// ERSistemaGenerazioneRaff with the list SistemaGenerazioneRaff, an empty S gives the heating
// names. The energy carrier uses the same list on the three pages. With ACS true, S is not used.
QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaImpianto(const std::string &S, bool ACS)
{
    auto *page = new QWidget;
    page->setLayout(new QGridLayout);
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    int r = 0;
    if (ACS) {
        NuovoCombo("ERTipologiaImpiantoACS", "TipologiaProduzioneACS", page, r++, "Tipologia impianto ACS", false);
        // The system type stays outside this panel, so it can still be changed while UpdateState
        // hides the panel.
        pnlACS = new QWidget;
        pnlACS->setObjectName("pnlACS");
        pnlACS->setLayout(new QGridLayout);
        NuovoCombo("ERSistemaGenerazioneACS", "SistemaGenerazioneACS", pnlACS, 0, "Sistema di generazione", true);
        NuovoCombo("ERVettoreEnergeticoACS", "VettoreEnergetico", pnlACS, 1, "Vettore energetico", true);
        grid->addWidget(pnlACS, r++, 0, 1, 3);
    } else {
        NuovoCombo("ERSistemaGenerazione" + S, "SistemaGenerazione" + S, page, r++, "Sistema di generazione", false);
        NuovoCombo("ERVettoreEnergetico" + S, "VettoreEnergetico", page, r++, "Vettore energetico", false);
        NuovoCombo("ERSistemaDistribuzione" + S, "SistemaDistribuzione" + S, page, r++, "Sistema di distribuzione", false);
        NuovoCombo("ERSistemaRegolazione" + S, "SistemaRegolazione" + S, page, r++, "Sistema di regolazione", false);
        NuovoCombo("ERSistemaEmissione" + S, "SistemaEmissione" + S, page, r++, "Sistema di emissione", false);
    }
    grid->setRowStretch(r, 1);
    return page;
}

QWidget *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::PaginaRighe()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    // Builds a grid with its two buttons for either kind of row. The lambda captures by reference
    // and is gone when PaginaRighe returns, so the slots below capture their own copies of the
    // pointer and the flag.
    auto griglia = [&](QTableWidget *&g, const char *nome, const char *titolo, const TColonnaRigheER *c, int n,
                       bool catastali) {
        v->addWidget(new QLabel(titolo));
        g = new QTableWidget(0, n);
        g->setObjectName(nome);
        QStringList h;
        for (int i = 0; i < n; ++i) h << QString::fromUtf8(c[i].Titolo);
        g->setHorizontalHeaderLabels(h);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        v->addWidget(g);
        auto *b = new QHBoxLayout;
        auto *add = new QPushButton("Aggiungi");
        add->setObjectName(QString(nome) + "Aggiungi");
        auto *del = new QPushButton("Elimina");
        del->setObjectName(QString(nome) + "Elimina");
        b->addWidget(add);
        b->addWidget(del);
        b->addStretch();
        v->addLayout(b);
        QTableWidget *grid = g;
        connect(add, &QPushButton::clicked, this, [this, catastali] {
            if (!FModel) return;
            // A new row belongs to the certification.
            (catastali ? FModel->RigheCatastali : FModel->RigheInterventi)
                .Aggiungi({{"ParentID", Variant(FModel->IDCertificazione())}});
            // The grid is rebuilt from the model instead of being edited in place, which keeps
            // grid row r equal to model row r.
            FillRighe();
            UpdateState();
        });
        connect(del, &QPushButton::clicked, this, [this, catastali, grid] {
            // The current row is -1 when nothing is selected.
            if (!FModel || grid->currentRow() < 0) return;
            TRigheDettaglio &righe = catastali ? FModel->RigheCatastali : FModel->RigheInterventi;
            if (grid->currentRow() >= righe.Count()) return;
            righe.Elimina(grid->currentRow());
            FillRighe();
            UpdateState();
        });
        // Also raised when FillRighe puts items into the grid; LeggiRiga ignores those through
        // FFilling.
        connect(g, &QTableWidget::cellChanged, this, [this, grid](int row, int col) { LeggiRiga(grid, row, col); });
    };
    griglia(GridCatastali, "GridCatastali", "Dati catastali", kColonneCatastaliER, 4, true);
    griglia(GridInterventi, "GridInterventi", "Interventi migliorativi", kColonneInterventiER, 4, false);
    btnImportaInterventi = new QPushButton("Importa interventi migliorativi");
    btnImportaInterventi->setAutoDefault(false);
    v->addWidget(btnImportaInterventi, 0, Qt::AlignLeft);
    connect(btnImportaInterventi, &QPushButton::clicked, this, [this] { ImportaInterventi(); });
    return page;
}

// Builds the tabs, the button row and their connections once, from the constructor, before there
// is a model. The slots therefore test FModel before they use it.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::BuildPages()
{
    auto *v = new QVBoxLayout(this);
    Pages = new QTabWidget;
    Pages->setObjectName("Pages");
    // The order of the tabs is fixed: UpdateState addresses heating, cooling and hot water as tabs
    // 2, 3 and 4.
    Pages->addTab(PaginaGenerale(), "Generale");
    Pages->addTab(PaginaEdificio(), "Edificio");
    Pages->addTab(PaginaImpianto("", false), "Riscaldamento");
    Pages->addTab(PaginaImpianto("Raff", false), "Raffrescamento");
    Pages->addTab(PaginaImpianto("", true), "Acqua calda sanitaria");
    Pages->addTab(PaginaRighe(), "Catasto e interventi");
    v->addWidget(Pages);

    auto *b = new QHBoxLayout;
    cbDatiAggiuntivi = new QCheckBox("Esporta dati aggiuntivi");
    cbDatiAggiuntivi->setObjectName("cbDatiAggiuntivi");
    btnVerifica = new QPushButton("Verifica dati");
    btnEsportaXML = new QPushButton("Esporta XML ...");
    btnOK = new QPushButton("OK");
    btnAnnulla = new QPushButton("Annulla");
    btnApplica = new QPushButton("Applica");
    // Push buttons in a QDialog are auto-default. Without this, Enter pressed in a field could
    // trigger one of them, such as OK.
    for (QPushButton *p : {btnVerifica, btnEsportaXML, btnOK, btnAnnulla, btnApplica}) p->setAutoDefault(false);
    b->addWidget(cbDatiAggiuntivi);
    b->addWidget(btnVerifica);
    b->addWidget(btnEsportaXML);
    b->addStretch();
    b->addWidget(btnOK);
    b->addWidget(btnAnnulla);
    b->addWidget(btnApplica);
    v->addLayout(b);

    // Unlike clicked, toggled is also raised by setChecked in Fill; it then writes back the value
    // just read from the model.
    connect(cbDatiAggiuntivi, &QCheckBox::toggled, this, [this](bool on) {
        if (FModel) FModel->EsportaDatiAggiuntivi = on;
    });
    connect(btnVerifica, &QPushButton::clicked, this, [this] { Verifica(); });
    connect(btnEsportaXML, &QPushButton::clicked, this, [this] { EsportaXML(); });
    connect(btnApplica, &QPushButton::clicked, this, [this] {
        // The controls are refilled only after a successful save. After a failure they keep what
        // the user entered.
        if (FModel && Guarded([&] { FModel->ApplyChanges(); })) Fill();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The dialog closes only if the changes were stored; otherwise the message has been shown
        // and the user can correct the data.
        if (FModel && Guarded([&] { FModel->ApplyChanges(); })) accept();
    });
    connect(btnAnnulla, &QPushButton::clicked, this, [this] {
        // The result is ignored, so the dialog closes even when discarding fails.
        if (FModel) Guarded([&] { FModel->Annulla(); });
        reject();
    });
}

// Loads the list of one combo and selects the stored code. It needs a model and is called from
// Fill, which catches what the archive throws.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::RiempiCombo(TComboER &C)
{
    // The list depends on the column: the titles are static, the hot water, roof and basement
    // lists are narrowed by settings of the model, the others are read whole.
    std::vector<emiliaromagna::TVoceER> voci;
    if (C.Colonna == "ERTitoloAbilitativo") voci = TArchiveEmiliaRomagna::TitoloAbilitativo();
    else if (C.Colonna == "ERTipologiaImpiantoACS")
        voci = FModel->Archivio->ElencoTipologiaProduzioneACS(FModel->TipologiaACSConCombinata);
    else if (C.Colonna == "ERChiusureCopertura") voci = FModel->Archivio->Elenco(C.Dataset, FModel->FiltroCopertura);
    else if (C.Colonna == "ERChiusureBasamento") voci = FModel->Archivio->Elenco(C.Dataset, FModel->FiltroBasamento);
    else voci = FModel->Archivio->Elenco(C.Dataset);
    C.Combo->clear();
    // Entry 0 is blank and without data; it shows a Null value and lets the user clear the field.
    C.Combo->addItem(QString());
    for (const auto &x : voci) C.Combo->addItem(QER(x.Descrizione), x.ID);
    const Variant v = FModel->Valore(C.Colonna);
    // A stored code the list does not hold stays visible as its number.
    int i = v.IsNullOrEmpty() ? 0 : C.Combo->findData(v.AsInteger());
    // If 7 is stored and not in the list, findData gives -1; an entry "7" with data 7 is appended
    // and selected. Without it the combo would show no choice although a code is stored.
    if (i < 0) {
        C.Combo->addItem(QString::number(v.AsInteger()), v.AsInteger());
        i = C.Combo->count() - 1;
    }
    C.Combo->setCurrentIndex(i);
    if (C.Altro) C.Altro->setText(TestoCellaER(FModel->Valore(C.Colonna + "Altro")));
}

// Brings the whole dialog in line with the model. It is the counterpart of the edit slots and ends
// with UpdateState, since visibility depends on the same values.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Fill()
{
    if (!FModel) return;
    // The previous value is restored at the end instead of setting false, because FillRighe does
    // the same inside this call and must not lift the guard early.
    const bool was = FFilling;
    FFilling = true;
    // One guard around all combos: if a list cannot be read, the message comes once, the remaining
    // combos are skipped and the other controls are still filled.
    Guarded([&] {
        for (auto &c : FCombo) RiempiCombo(*c);
    });
    for (auto &t : FTesti) t->Edit->setText(TestoCellaER(FModel->Valore(t->Colonna)));
    for (auto &[c, d] : FDate) {
        const Variant v = FModel->Valore(c);
        // The reverse of NuovaData: 36526 becomes 01/01/2000, while Null, zero and negative values
        // become the date that is shown as blank.
        const long long giorni = v.IsNullOrEmpty() ? 0 : std::llround(v.AsDateTime());
        d->setDate(giorni <= 0 ? kDataVuotaER : kOrigineDateER.addDays(giorni));
    }
    // Bit i belongs to box i: a stored 5 ticks boxes 0 and 2 and clears box 1. With Null the three
    // boxes are cleared.
    const Variant dot = FModel->Valore("ERDotazioneImpiantistica");
    for (int i = 0; i < 3; ++i)
        cbDotazione[i]->setChecked(!dot.IsNullOrEmpty() && ((dot.AsInteger() >> i) & 1));
    cbDatiAggiuntivi->setChecked(FModel->EsportaDatiAggiuntivi);
    FillRighe();
    FFilling = was;
    UpdateState();
}

// Copies both sets of rows from the model into the grids. It is also called alone after rows are
// added, removed, imported or refused, when the other controls need no refill.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::FillRighe()
{
    const bool was = FFilling;
    FFilling = true;
    auto riempi = [&](QTableWidget *g, const TRigheDettaglio &righe, const TColonnaRigheER *c, int n) {
        g->setRowCount(righe.Count());
        // The items are created anew; the table owns them and deletes those they replace. Each
        // setItem raises cellChanged, which is why FFilling has to be set here.
        for (int r = 0; r < righe.Count(); ++r)
            for (int k = 0; k < n; ++k) g->setItem(r, k, new QTableWidgetItem(TestoCellaER(righe.Valore(r, c[k].Colonna))));
    };
    riempi(GridCatastali, FModel->RigheCatastali, kColonneCatastaliER, 4);
    riempi(GridInterventi, FModel->RigheInterventi, kColonneInterventiER, 4);
    FFilling = was;
}

// Carries an edited cell into the model row with the same index. An empty cell is stored as Null,
// a numeric column as a number, other columns as trimmed text.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::LeggiRiga(QTableWidget *Grid, int Row, int Column)
{
    // Skips the changes made by FillRighe and cells that hold no item.
    if (FFilling || !FModel || !Grid->item(Row, Column)) return;
    const bool catastali = Grid == GridCatastali;
    const TColonnaRigheER &c = (catastali ? kColonneCatastaliER : kColonneInterventiER)[Column];
    TRigheDettaglio &righe = catastali ? FModel->RigheCatastali : FModel->RigheInterventi;
    if (Row >= righe.Count()) return;
    QString t = Grid->item(Row, Column)->text().trimmed();
    Variant v = Variant::Null();
    if (!t.isEmpty() && c.Numero) {
        bool ok = false;
        const double x = QString(t).replace(',', '.').toDouble(&ok);
        if (!ok || !std::isfinite(x)) {
            framework::ui::MessageDlg("Valore non valido: inserire un numero.", framework::ui::TMsgDlgType::Warning,
                                      QMessageBox::Ok, this);
            // Puts the stored value back in the cell; the model has not been touched yet.
            FillRighe();
            return;
        }
        v = Variant(x);
    } else if (!t.isEmpty()) {
        v = Variant(t.toStdString());
    }
    righe.SetValore(Row, c.Colonna, v);
    // A measure named as in the register's list carries its code; another
    // text is the register's "other".
    if (!catastali && std::string(c.Colonna) == "Intervento") {
        // Stays Null for an empty text, without an archive, or when the lookup throws, so the code
        // of an earlier text does not remain beside a new one.
        Variant id = Variant::Null();
        if (!t.isEmpty() && FModel->Archivio)
            Guarded([&] { id = FModel->Archivio->IDDaDescrizione("InterventiMigliorativi", t.toStdString()); });
        righe.SetValore(Row, "IDIntervento", id);
    }
    UpdateState();
}

// Derives visibility and enabling from the model and changes no data. It runs after edits and at
// the end of Fill, so a rule that depends on several fields needs no connections of its own.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::UpdateState()
{
    if (!FModel) return;
    TAttestatoPrestazioneEmiliaRomagna &m = *FModel;
    pnlIntervento->setVisible(m.PannelloInterventoVisibile());
    pnlTitolo->setVisible(m.PannelloTitoloVisibile());
    pnlSottoMetodo->setVisible(m.SottoMetodoVisibile());
    pnlACS->setVisible(m.PannelloACSVisibile());
    // The same numbering as the bits of ERDotazioneImpiantistica: bit 0 is the heating box and tab
    // 2, bit 2 the hot water box and tab 4.
    for (int bit = 0; bit < 3; ++bit) {
        // Pages 2, 3, 4: heating, cooling, hot water.
        Pages->setTabVisible(2 + bit, m.PaginaVisibile(bit == 2 ? 2 : bit));
        cbDotazione[bit]->setEnabled(m.DotazioneAbilitata[bit]);
    }
    // A column without a combo is passed over silently, so a mistyped name here shows up only as a
    // control that never changes state.
    auto abilita = [&](const char *colonna, bool on) {
        if (QComboBox *c = Combo(colonna)) c->setEnabled(on);
    };
    abilita("ERTipoRilascio", m.RilascioAbilitato);
    abilita("ERTipoIntervento", m.InterventoAbilitato);
    abilita("ERTipologiaImpiantoACS", m.TipologiaACSAbilitata);
    abilita("ERSistemaGenerazione", m.GenerazioneAbilitata);
    abilita("ERSistemaEmissione", m.EmissioneAbilitata);
    abilita("ERSistemaGenerazioneRaff", m.GenerazioneRaffAbilitata);
    abilita("ERSistemaEmissioneRaff", m.EmissioneRaffAbilitata);
    abilita("ERSistemaGenerazioneACS", m.GenerazioneACSAbilitata);
    abilita("ERChiusureCopertura", m.CoperturaAbilitata);
    abilita("ERChiusureBasamento", m.BasamentoAbilitato);
    for (auto &c : FCombo)
        if (c->Altro) {
            // The "other" edit is shown only while its combo holds the code kAltroER. The dialog
            // just hides it otherwise and does not clear its text.
            const Variant v = m.Valore(c->Colonna);
            c->Altro->setVisible(!v.IsNullOrEmpty() && v.AsInteger() == emiliaromagna::kAltroER);
        }
    // Enabled only while the model reports changes, so it goes grey again after a successful save.
    btnApplica->setEnabled(m.Modificato());
}

// Finds a combo by its exact column name; nullptr if there is none, which callers have to test.
QComboBox *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Combo(const std::string &Colonna) const
{
    for (const auto &c : FCombo)
        if (c->Colonna == Colonna) return c->Combo;
    return nullptr;
}

// Covers the plain texts first and then the "other" edits under the combo's column plus "Altro",
// as in EROrigineDatiAltro. An edit of the second kind exists only where the combo was created
// with ConAltro.
QLineEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Testo(const std::string &Colonna) const
{
    for (const auto &t : FTesti)
        if (t->Colonna == Colonna) return t->Edit;
    for (const auto &c : FCombo)
        if (c->Altro && c->Colonna + "Altro" == Colonna) return c->Altro;
    return nullptr;
}

QDateEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Data(const std::string &Colonna) const
{
    for (const auto &[c, d] : FDate)
        if (c == Colonna) return d;
    return nullptr;
}

// Confirms when no data is missing. Otherwise it runs the model's own check, and what that throws
// is shown to the user by Guarded.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Verifica()
{
    if (!FModel) return;
    const std::vector<std::string> mancanti = FModel->DatiMancanti();
    if (mancanti.empty()) {
        framework::ui::MessageDlg("Tutti i dati richiesti sono presenti.", framework::ui::TMsgDlgType::Information,
                                  QMessageBox::Ok, this);
        return;
    }
    Guarded([&] { FModel->CheckDatiSACE(); });
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::ImportaInterventi()
{
    if (!FModel) return;
    Guarded([&] {
        TXMLDocument xml;
        // Declared after xml, so the node is released before the document it is chosen from.
        IXMLNodePtr scenario;
        TSelezioneScenarioForm chooser(this);
        chooser.Execute(FModel->Document, std::to_string(FModel->IDCertificazione()), xml, false, scenario);
        // The node stays null when no scenario was chosen, and then nothing is imported.
        if (scenario) FModel->ImportaInterventi(scenario);
    });
    // Done after a failure as well, so that the grids show what the model holds even if the import
    // stopped halfway.
    FillRighe();
    UpdateState();
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::EsportaXML()
{
    if (!FModel) return;
    framework::ui::TFileDialogRequest r;
    r.Save = true;
    r.Caption = "Esporta XML";
    r.Filter = "File XML|*.xml";
    r.DefaultSuffix = "xml";
    const QString file = framework::ui::FileDialog(r, this);
    // An empty name means that the file dialog was cancelled.
    if (file.isEmpty()) return;
    // Calling an empty std::function would throw, and this line is outside Guarded; without a
    // function the namespace is an empty string.
    const std::string ns = NamespaceURI ? NamespaceURI() : std::string();
    // The success message and the refill are skipped when the export throws, as Guarded has then
    // shown the error.
    if (Guarded([&] { FModel->EsportaXML(file.toStdString(), ns); })) {
        framework::ui::MessageDlg("Esportazione XML effettuata con successo.", framework::ui::TMsgDlgType::Information,
                                  QMessageBox::Ok, this);
        Fill();
    }
}

// Opens the dialog without blocking: it prepares the model itself, fills the controls and returns
// while the window is shown. A model from an earlier call is replaced. Exceptions from the
// preparation go to the caller.
void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Apri(document::TDocument &Document, TArchiveEmiliaRomagna *Archivio)
{
    FModel = std::make_unique<TAttestatoPrestazioneEmiliaRomagna>(Document, Archivio);
    FModel->Prepara();
    Fill();
    show();
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm::Execute(document::TDocument &Document,
                                                               TArchiveEmiliaRomagna *Archivio)
{
    FModel = std::make_unique<TAttestatoPrestazioneEmiliaRomagna>(Document, Archivio);
    // The modal way: the model's Execute drives the sequence and calls back to fill and run the
    // dialog, so Prepara is not called here as it is in Apri.
    FModel->Execute([this] {
        Fill();
        exec();
    });
}

namespace {

// Finds the regional archive through the documents manager that owns the document. The result is
// nullptr if the owner is no such manager or its archive is of another type.
TArchiveEmiliaRomagna *ArchivioDocumentoER(document::TDocument &D)
{
    auto *m = dynamic_cast<framework::TDocsManager *>(D.Owner());
    return m ? dynamic_cast<TArchiveEmiliaRomagna *>(m->GetArchiveEmiliaRomagna()) : nullptr;
}

void ApriDatiAggiuntiviSACE(const editor::TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = editor::ui::FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    if (Richiesta.Certificazione.IsNullOrEmpty()) throw EWarning(editor::kNessunaCertificazione);
    // Moves to the chosen certification before the print is created, because the print is given
    // the document and not the certification.
    Richiesta.Document->Certificazioni.Locate("ID", Richiesta.Certificazione);
    auto stampa = framework::TPrintBase::Create<TStampaDatiAggiuntiviSACE>(*Richiesta.Document);
    finestra->ShowPreview(QString::fromStdString(Richiesta.Titolo), {}, true, 1, std::move(stampa));
}

} // namespace

void RegistraAttestatoEmiliaRomagna()
{
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm",
                                       [](const editor::TRichiestaUscita &r) {
                                           if (!r.Document) return;
                                           // Without a chosen certification the current row is
                                           // left where it is and the dialog opens all the same,
                                           // whereas the print above refuses with a warning.
                                           if (!r.Certificazione.IsNullOrEmpty())
                                               r.Document->Certificazioni.Locate("ID", r.Certificazione);
                                           // The dialog can live on the stack because it runs
                                           // modally. The cast does not check the type, so the
                                           // request's Owner has to be a widget or null.
                                           TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm dialog(
                                               static_cast<QWidget *>(r.Owner));
                                           dialog.Execute(*r.Document, ArchivioDocumentoER(*r.Document));
                                       });
    editor::RegistraDestinazioneUscita("TStampaDatiAggiuntiviSACE", ApriDatiAggiuntiviSACE);
}

} // namespace kelvo::certificates::ui
