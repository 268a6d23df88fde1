/*
 * Builds and runs the page of one certification: its list of dwelling units and the report data
 * laid out from the kCampi table. The window's certification dataset drives everything: when its
 * row changes, the data source events and record links refill the list and decide which rows are
 * visible. Adding or removing a unit puts the certification row in edit state and sets
 * subalterniModificati_, so that saving it also resets the calculation. The flag aggiornando_
 * keeps the grid and the units dataset from answering each other's changes.
 */
#include "frameCertificazione.h"

#include "editor/Certificazioni.h"
#include "editor/EdificioOutput.h"
#include "framework/KelvoUtils.h"
#include "document/TreeKinds.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace kelvo::editor::ui {

using document::TDocument;
using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

// One importer shared by all the pages, empty until it is registered. A local static is created on
// first use, so registration does not depend on the initialization order between source files.
std::function<void(TEdificioCertificazioneFrame &)> &ImportaSubalterni()
{
    static std::function<void(TEdificioCertificazioneFrame &)> importa;
    return importa;
}

// A data link that tells the page what its dataset did.
enum class TTipo { Spunta, Memo, Testo, Conduzione, ClasseBACS };

// Colonna is at once the dataset column, the control's object name and the key in controlli_ and
// righe_, so it must be unique in the table. Scheda must be spelled as in kSchede: an unknown name
// would find a null layout while the page is built.
struct TCampo {
    const char *Scheda;
    const char *Colonna;
    const char *Didascalia;
    TTipo Tipo;
};

// The report data, tab by tab, in the order shown.
const TCampo kCampi[] = {
    {"Involucro", "DescrizioneRiflettanza",
     "Riportare le ragioni tecnico-economiche che hanno portato al non utilizzo dei materiali riflettenti", TTipo::Memo},
    {"Involucro", "CoperturePassive", "Adozione di tecnologie di climatizzazione passiva per le coperture",
     TTipo::Spunta},
    {"Involucro", "DescrizioneCoperturePassive",
     "Riportare le ragioni tecnico-economiche che hanno portato al non utilizzo delle tecnologie", TTipo::Memo},
    {"Involucro", "DescrizioneVerificaEstiva", "Verifica estiva", TTipo::Memo},
    {"Involucro", "SistemiSchermanti", "Sistemi schermanti", TTipo::Memo},
    {"Involucro", "DeterminazioneVolumiEdilizi", "Determinazione dei volumi edilizi", TTipo::Memo},
    {"Regolazione", "RegolazioneAutomatica", "Regolazione automatica", TTipo::Spunta},
    {"Regolazione", "CompensazioneClimatica", "Compensazione climatica", TTipo::Spunta},
    {"Regolazione", "DescrizioneRegolazione",
     "Documentare le ragioni tecniche che hanno portato alla non utilizzazione", TTipo::Memo},
    {"Regolazione", "ConduzioneInvernale", "Tipo di conduzione invernale prevista", TTipo::Conduzione},
    {"Regolazione", "ConduzioneEstiva", "Tipo di conduzione estiva prevista", TTipo::Conduzione},
    {"Regolazione", "GestioneImpianto", "Gestione dell'impianto", TTipo::Memo},
    {"Regolazione", "RegolazioneCentrale", "Regolazione centrale", TTipo::Memo},
    {"Regolazione", "Centralina", "Centralina di termoregolazione", TTipo::Memo},
    {"Regolazione", "RegolatoriClimatici", "Regolatori climatici", TTipo::Memo},
    {"Contabilizzazione", "DescrizioneContabilizzazione",
     "Motivazione delle ragioni tecnico economiche che hanno portato al non utilizzo di sistemi di contabilizzazione "
     "diretta e definire quale sistema di contabilizzazione è stato utilizzato",
     TTipo::Memo},
    {"Contabilizzazione", "MisuratoriEnergia", "Adozione di misuratori d’energia (Energy Meter)", TTipo::Spunta},
    {"Contabilizzazione", "DescrizioneMisuratoriEnergia", "Descrizione e caratteristiche principali", TTipo::Memo},
    {"Contabilizzazione", "DispositiviContabilizzazione",
     "Dispositivi per la contabilizzazione del calore/freddo nelle singole unità immobiliari (solo per impianti "
     "centralizzati)",
     TTipo::Memo},
    {"Contabilizzazione", "ContatoreVolume", "Contatore del volume di acqua calda sanitaria", TTipo::Spunta},
    {"Contabilizzazione", "ContatoreVolumeReintegro", "Contatore del volume di acqua di reintegro", TTipo::Spunta},
    {"Contabilizzazione", "DescrizioneSistemaTermoregolazione",
     "Descrizione del sistema di termoregolazione o eventuali impedimenti", TTipo::Memo},
    {"Generazione", "TrattamentoAcqua", "Trattamento di condizionamento chimico per l’acqua (norma UNI 8065)",
     TTipo::Spunta},
    {"Generazione", "SistemiTrattamentoAcqua", "Sistemi di trattamento dell'acqua", TTipo::Memo},
    {"Generazione", "GradiFrancesi", "Durezza dell'acqua (gradi francesi)", TTipo::Testo},
    {"Generazione", "FiltroSicurezza", "Filtro di sicurezza", TTipo::Spunta},
    {"Generazione", "GrandeImpianto", "Impianto di potenza superiore a 100 kW", TTipo::Spunta},
    {"Generazione", "DiagnosiEnergetica", "Diagnosi energetica", TTipo::Spunta},
    {"Generazione", "DiagnosiEnergeticaMotivi", "Motivazioni della diagnosi energetica", TTipo::Memo},
    {"Generazione", "PannelliSolariIntegrati", "Pannelli solari integrati", TTipo::Spunta},
    {"Generazione", "AddolcimentoAcqua", "Addolcimento dell'acqua", TTipo::Spunta},
    {"Impianti", "ImpiantiIlluminazione", "Impianti di illuminazione", TTipo::Memo},
    {"Impianti", "ImpiantiAltri", "Altri impianti", TTipo::Memo},
    {"Impianti", "FontiRinnovabili", "Fonti rinnovabili", TTipo::Memo},
    {"Impianti", "ImpiantiFotovoltaici", "Impianti fotovoltaici", TTipo::Memo},
    {"Impianti", "ImpiantiSolari", "Impianti solari termici", TTipo::Memo},
    {"Impianti", "VentilazioneDescrizione", "Ventilazione", TTipo::Memo},
    {"Impianti", "DescrizioneImpiantoRiscaldamento", "Descrizione impianto termico per la climatizzazione invernale",
     TTipo::Memo},
    {"Fonti rinnovabili", "DescrizioneFERW", "Fonti rinnovabili per la climatizzazione invernale", TTipo::Memo},
    {"Fonti rinnovabili", "DescrizioneFERHWC", "Fonti rinnovabili per acqua calda sanitaria e climatizzazione",
     TTipo::Memo},
    {"Fonti rinnovabili", "DescrizioneFERTermicheAlternative", "Fonti termiche alternative", TTipo::Memo},
    {"Fonti rinnovabili", "DescrizioneFERElettriche", "Fonti rinnovabili elettriche", TTipo::Memo},
    {"Fonti rinnovabili", "DescrizioneFERElettricheAlternative", "Fonti elettriche alternative", TTipo::Memo},
    {"Fonti rinnovabili", "DescrizioneFERAlternative", "Altre fonti alternative", TTipo::Memo},
    {"Utenza", "TerminaliErogazione", "Terminali di erogazione", TTipo::Memo},
    {"Utenza", "CondottiEvacuazione", "Condotti di evacuazione dei prodotti della combustione", TTipo::Memo},
    {"Utenza", "IsolamentoDistribuzione", "Isolamento della rete di distribuzione", TTipo::Memo},
    {"Utenza", "ClasseBACS", "Classe BACS", TTipo::ClasseBACS},
    {"Utenza", "DescrizioneBACS", "Descrizione BACS", TTipo::Memo},
    {"Deroghe", "Deroghe", "Deroghe", TTipo::Memo},
    {"Allegati", "Documentazione1", "Piante di ciascun piano degli edifici", TTipo::Spunta},
    {"Allegati", "Documentazione2", "Prospetti e sezioni degli edifici", TTipo::Spunta},
    {"Allegati", "Documentazione3", "Elaborati grafici dei particolari costruttivi", TTipo::Spunta},
    {"Allegati", "Documentazione4", "Schemi funzionali degli impianti", TTipo::Spunta},
    {"Allegati", "Documentazione5", "Tabelle con indicazione delle caratteristiche termiche", TTipo::Spunta},
    {"Allegati", "Documentazione6", "Schede con indicazione della classificazione energetica", TTipo::Spunta},
    {"Allegati", "Documentazione7", "Documentazione dei calcoli", TTipo::Spunta},
    {"Allegati", "DocumentazioneAltro", "Altra documentazione", TTipo::Memo},
};

// The tabs shown only when the report is due. Subalterni and Fonti rinnovabili are left out and so
// always stay visible. The names are compared with the tab texts and must match those in kSchede.
const char *const kSchedeRelazione[] = {"Involucro", "Regolazione", "Contabilizzazione", "Generazione",
                                        "Impianti",  "Utenza",      "Deroghe",           "Allegati"};
// Sets the order of the tabs, their titles and the keys by which kCampi finds its layout.
const char *const kSchede[] = {"Subalterni", "Involucro", "Regolazione", "Contabilizzazione", "Generazione",
                               "Impianti",   "Fonti rinnovabili", "Utenza", "Deroghe", "Allegati"};

// Clears the BACS class with the Delete key.
class TCancellaClasse : public QObject {
public:
    using QObject::QObject;

protected:
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex. It is
    // emitted by hand so that whoever listens for a user's choice also learns of the clearing. The
    // key is then consumed.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
            auto *combo = static_cast<QComboBox *>(o);
            combo->setCurrentIndex(-1);
            emit combo->activated(-1);
            return true;
        }
        return false;
    }
};

// A dwelling unit dragged from the building tree and dropped on the list.
class TDropSubalterno : public QObject {
public:
    // The page is also the Qt parent, so the filter is deleted with it and the reference does not
    // outlive the page. Document may be null, in which case no drag is accepted.
    TDropSubalterno(TEdificioCertificazioneFrame &Pagina, TDocument *Document)
        : QObject(&Pagina), FPagina(Pagina), FDocument(Document)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events derive from QDropEvent in Qt, so one cast serves both for
            // reading the dragged data.
            auto *d = static_cast<QDropEvent *>(e);
            if (Subalterno(d->mimeData()) > 0 && FPagina.Editable()) {
                d->setDropAction(Qt::CopyAction);
                d->accept();
            } else {
                d->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(e);
            const int id = Subalterno(d->mimeData());
            // The conditions are checked again at the drop, since the page may have stopped being
            // editable meanwhile. Returning false hands the event on to the viewport.
            if (id <= 0 || !FPagina.Editable()) return false;
            d->acceptProposedAction();
            FPagina.AddSubalterno(id);
            return true;
        }
        default: return false;
        }
    }

private:
    // Returns the tree ID of the dragged unit, or 0 for foreign data, an empty key or a node of
    // another kind. The kind is read from the database: node 12 gives 12 if its Tipo is
    // kSubalterno and 0 if it is, say, a room.
    int Subalterno(const QMimeData *m) const
    {
        auto *albero = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(m);
        if (!albero || !FDocument || albero->Key.IsNullOrEmpty()) return 0;
        const Variant tipo = db::LookupValue(FDocument->Connection, "SELECT Tipo FROM Tree WHERE ID = ?", albero->Key);
        return db::VarToIntZero(tipo) == document::tree::kSubalterno ? albero->Key.AsInteger() : 0;
    }

    TEdificioCertificazioneFrame &FPagina;
    TDocument *FDocument;
};

} // namespace

// Replaces the importer for pages already open too, because their button looks it up at each
// click. Whether that button is visible, however, is decided when the page is built, so
// registration has to come first.
void TEdificioCertificazioneFrame::RegistraImportaSubalterni(std::function<void(TEdificioCertificazioneFrame &)> Importa)
{
    ImportaSubalterni() = std::move(Importa);
}

// The cast gives null when the owner belongs to no building document. The page is still built,
// with the parts that depend on the document hidden or inactive.
TEdificioCertificazioneFrame::TEdificioCertificazioneFrame(QWidget *owner) : TPageBase(owner)
{
    document_ = dynamic_cast<TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioCertificazioneFrame::TEdificioCertificazioneFrame(TDocument &Document, QWidget *owner)
    : TPageBase(owner), document_(&Document)
{
    Costruisci();
}

TEdificioCertificazioneFrame::~TEdificioCertificazioneFrame()
{
    // The data sources outlive nothing of the page, but their events must not
    // reach a half-destroyed frame.
    DataSource.OnDataChange = nullptr;
    DataSource.OnStateChange = nullptr;
    DataSource.OnUpdateData = nullptr;
    // Detaching the datasets below can still change the bound check boxes, whose toggled signal
    // calls AggiornaDipendenti. This flag makes that call return at once.
    chiusura_ = true;
    // The links go before the datasets are detached, so their callbacks cannot run on the page
    // being destroyed.
    linkCertificazione_.reset();
    linkSubalterni_.reset();
    // The bound editors let go of the report row while the page is whole.
    dsLegge10_.SetDataSet(nullptr);
    dsSubalterni_.SetDataSet(nullptr);
}

// Runs once, from either constructor, after document_ is set and before any dataset is bound. The
// order matters: the tabs exist before the table fills them, and every row exists before the
// visibility rules at the end look it up.
void TEdificioCertificazioneFrame::Costruisci()
{
    setObjectName("EdificioCertificazioneFrame");
    auto *layout = new QVBoxLayout(Content());

    btnDatiCeleste = new QPushButton(QString::fromUtf8("Dati per APE Celeste 2.0"), Content());
    btnDatiCeleste->setObjectName("btnDatiCeleste");
    layout->addWidget(btnDatiCeleste, 0, Qt::AlignLeft);

    Schede = new QTabWidget(Content());
    Schede->setObjectName("Schede");
    layout->addWidget(Schede);

    // Only for finding a layout by tab name. The map sorts its keys, so the order on screen comes
    // from the loop over kSchede.
    std::map<std::string, QVBoxLayout *> schede;
    for (const char *nome : kSchede) {
        auto *pagina = new QWidget(Schede);
        auto *l = new QVBoxLayout(pagina);
        schede[nome] = l;
        Schede->addTab(pagina, QString::fromUtf8(nome));
    }

    // Dwelling units.
    {
        QVBoxLayout *l = schede["Subalterni"];
        GridView = new QTableView(Content());
        GridView->setObjectName("GridView");
        modelSubalterni_ = new QStandardItemModel(0, 1, GridView);
        modelSubalterni_->setHorizontalHeaderLabels({QString::fromUtf8("Subalterni inclusi nella certificazione")});
        GridView->setModel(modelSubalterni_);
        GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        GridView->setSelectionBehavior(QAbstractItemView::SelectRows);
        GridView->setSelectionMode(QAbstractItemView::SingleSelection);
        GridView->horizontalHeader()->setStretchLastSection(true);
        GridView->verticalHeader()->hide();
        auto *pulsanti = new QHBoxLayout;
        // Takes the member by reference and fills it, so that the buttons can later be enabled or
        // hidden from other methods.
        auto pulsante = [&](QPushButton *&b, const char *nome, const char *testo) {
            b = new QPushButton(QString::fromUtf8(testo), Content());
            b->setObjectName(nome);
            pulsanti->addWidget(b);
        };
        pulsante(btnImportaSub, "btnImportaSub", "Aggiungi...");
        pulsante(btnEliminaSub, "btnEliminaSub", "Elimina");
        pulsante(btnSpostaSuSub, "btnSpostaSuSub", "Sposta su");
        pulsante(btnSpostaGiuSub, "btnSpostaGiuSub", "Sposta giù");
        pulsanti->addStretch();
        l->addLayout(pulsanti);
        l->addWidget(GridView);
        GridView->setAcceptDrops(true);
        GridView->viewport()->setAcceptDrops(true);
        // Drops reach the viewport and not the view, so the filter is installed there.
        GridView->viewport()->installEventFilter(new TDropSubalterno(*this, document_));
        // The importer is read at the click, so one registered or removed after the page was built
        // is respected.
        connect(btnImportaSub, &QPushButton::clicked, this, [this] {
            if (ImportaSubalterni()) ImportaSubalterni()(*this);
        });
        connect(btnEliminaSub, &QPushButton::clicked, this, [this] { btnEliminaSubClick(); });
        connect(btnSpostaSuSub, &QPushButton::clicked, this, [this] { MoveSubalterno(-1); });
        connect(btnSpostaGiuSub, &QPushButton::clicked, this, [this] { MoveSubalterno(+1); });
        // Carries the user's choice of a row to the units dataset. While the page itself refills
        // the list aggiornando_ is set and nothing is sent back.
        connect(GridView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    if (aggiornando_ || !subalterni_ || !current.isValid()) return;
                    const QVariant id = modelSubalterni_->item(current.row())->data(Qt::UserRole + 1);
                    // Moving the dataset notifies linkSubalterni_, which would empty and refill
                    // the model while the view is still reporting its selection. The flag
                    // suppresses that refill.
                    aggiornando_ = true;
                    subalterni_->Locate("ID", Variant(id.toInt()));
                    aggiornando_ = false;
                    AggiornaPulsanti();
                });
    }

    // The report data.
    for (const TCampo &c : kCampi) {
        // One row for each table entry: a check box carries its own caption, every other type gets
        // a label above the control.
        QVBoxLayout *l = schede[c.Scheda];
        auto *riga = new QWidget(Content());
        auto *rl = new QVBoxLayout(riga);
        rl->setContentsMargins(0, 0, 0, 0);
        QWidget *controllo = nullptr;
        if (c.Tipo == TTipo::Spunta) {
            auto *cb = new QCheckBox(QString::fromUtf8(c.Didascalia), riga);
            Bind(cb, c.Colonna, &dsLegge10_);
            // toggled also fires when the box is set from code, so the dependent rows follow a
            // change of record as well as a click.
            connect(cb, &QCheckBox::toggled, this, [this] { AggiornaDipendenti(); });
            controllo = cb;
        } else {
            auto *etichetta = new QLabel(QString::fromUtf8(c.Didascalia), riga);
            etichetta->setWordWrap(true);
            rl->addWidget(etichetta);
            if (c.Tipo == TTipo::Memo) {
                auto *memo = new QPlainTextEdit(riga);
                memo->setMinimumHeight(60);
                memo->setMaximumHeight(120);
                Bind(memo, c.Colonna, &dsLegge10_);
                controllo = memo;
            } else if (c.Tipo == TTipo::Testo) {
                auto *testo = new QLineEdit(riga);
                Bind(testo, c.Colonna, &dsLegge10_);
                controllo = testo;
            } else {
                auto *combo = new QComboBox(riga);
                if (c.Tipo == TTipo::Conduzione) {
                    // The item data hold the codes 0, 1 and 2, independent of the translated text.
                    // The BACS combo below uses the class letter itself.
                    combo->addItem(QString::fromUtf8("Continua 24 ore"), 0);
                    combo->addItem(QString::fromUtf8("Continua con attenuazione notturna"), 1);
                    combo->addItem(QString::fromUtf8("Intermittente"), 2);
                } else {
                    for (const char *classe : {"A", "B", "C"}) combo->addItem(classe, QString(classe));
                    // The filter is a child of its combo and is installed on nothing else, which
                    // is what makes its cast to QComboBox valid.
                    combo->installEventFilter(new TCancellaClasse(combo));
                }
                Bind(combo, c.Colonna, &dsLegge10_);
                controllo = combo;
            }
        }
        controllo->setObjectName(c.Colonna);
        rl->addWidget(controllo);
        l->addWidget(riga);
        // Two maps because hiding must act on the whole row: hiding only the control would leave
        // its label behind.
        controlli_[c.Colonna] = controllo;
        righe_[c.Colonna] = riga;
    }
    // The same widget as the entry in righe_, not a copy. Its visibility depends on the
    // certification and is set apart from the rules in AggiornaDipendenti.
    PanelRiflettanza = righe_["DescrizioneRiflettanza"];

    // The blower-door test of the certification row.
    {
        PanelN50 = new QWidget(Content());
        PanelN50->setObjectName("PanelN50");
        auto *l = new QHBoxLayout(PanelN50);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(QString::fromUtf8("n50 misurato con blower door test [1/h]"), PanelN50));
        auto *n50 = new QLineEdit(PanelN50);
        n50->setObjectName("n50BDT");
        n50->setMaximumWidth(100);
        // No data source is passed, unlike the report fields bound to dsLegge10_, because this
        // value belongs to the certification row.
        Bind(n50, "n50BDT");
        l->addWidget(n50);
        l->addStretch();
        schede["Involucro"]->addWidget(PanelN50);
        // Entered only among the controls; Riga therefore handles this column by name.
        controlli_["n50BDT"] = n50;
    }
    // The stretch must come last, after the n50 panel has been added, to keep the rows packed at
    // the top of each tab.
    for (auto &[nome, l] : schede) l->addStretch();

    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) {
        // Another certification (the page serves every one of the window).
        if (field || chiusura_) return;
        // Notifications can repeat for the same row. Going from certification 5 to 5 skips the
        // reflectance check, going from 5 to 8 repeats it. The metering rows are updated in both
        // cases.
        const int id = CertificazioneID();
        if (id != certificazioneMostrata_) {
            certificazioneMostrata_ = id;
            PanelRiflettanza->setVisible(document_ && id > 0 && RiflettanzaDaMotivare(*document_, id));
        }
        AggiornaContabilizzazione();
    };
    // Back in browse state the row has been either posted or cancelled, so the pending mark on the
    // units no longer applies.
    DataSource.OnStateChange = [this](db::TDataSource &s) {
        if (s.DataSet() && s.DataSet()->State() == db::dsBrowse) subalterniModificati_ = false;
    };
    DataSource.OnUpdateData = [this](db::TDataSource &) {
        // Units added or removed change what the results were made for.
        if (subalterniModificati_ && document_) document_->NotifyCalculationReset(false);
    };

    // Refills the list when the units dataset changes from outside, but not while the page itself
    // is changing it.
    linkSubalterni_ = std::make_unique<db::TRecordLink>([this] {
        if (!aggiornando_) RiempiSubalterni();
    });
    linkSubalterni_->SetDataSource(&dsSubalterni_);
    linkCertificazione_ = std::make_unique<db::TRecordLink>([this] { AggiornaDipendenti(); });
    linkCertificazione_->SetDataSource(&dsLegge10_);

    // Fixed by the document's method and rules.
    const bool liguria = document_ && document_->IsMetodoLiguria();
    btnDatiCeleste->setVisible(liguria && DestinazioneRegistrata("TAttestatoPrestazioneEnergeticaLiguriaForm"));
    connect(btnDatiCeleste, &QPushButton::clicked, this, [this] {
        if (!document_) return;
        TRichiestaUscita r;
        r.Document = document_;
        // Without a current certification the request carries Null and not 0, so that no row
        // number is mistaken for a choice.
        r.Certificazione = CertificazioneID() > 0 ? Variant(CertificazioneID()) : Variant::Null();
        r.Modalita = 1;
        r.Owner = parentWidget();
        EseguiDestinazione("TAttestatoPrestazioneEnergeticaLiguriaForm", r);
    });
    const bool dm2015 = document_ && RegoleDM2015(*document_);
    // Bit 0 of the check type asks for the report: a value of 3 shows its tabs, a value of 2 does
    // not. The 2015 rules must apply as well.
    const bool relazione = document_ && (document_->GetTipoVerifica() & 1) != 0 && dm2015;
    for (int i = 0; i < Schede->count(); ++i) {
        const std::string nome = Schede->tabText(i).toStdString();
        for (const char *r : kSchedeRelazione)
            if (nome == r) Schede->setTabVisible(i, relazione);
    }
    // document_ needs no new test here, since dm2015 is already false when it is null.
    const bool emilia = dm2015 && document_->IsMetodoEmiliaRomagna();
    for (const char *c : {"DescrizioneImpiantoRiscaldamento", "DescrizioneSistemaTermoregolazione", "AddolcimentoAcqua"})
        righe_[c]->setVisible(emilia);
    PanelN50->setVisible(document_ && document_->IsMetodoTrento());
    btnImportaSub->setVisible(bool(ImportaSubalterni()));
    // Hiding tabs may have moved the current one. The first tab, Subalterni, is never hidden and
    // is a valid start.
    Schede->setCurrentIndex(0);
    // No data are bound yet, so this arranges the rows for unticked boxes; the record link and
    // RefreshPage correct them later.
    AggiornaDipendenti();
    AggiornaPulsanti();
}

QWidget *TEdificioCertificazioneFrame::Controllo(const std::string &Colonna) const
{
    auto it = controlli_.find(Colonna);
    return it == controlli_.end() ? nullptr : it->second;
}

// Returns null for an unknown column, so callers must check the result.
QWidget *TEdificioCertificazioneFrame::Riga(const std::string &Colonna) const
{
    auto it = righe_.find(Colonna);
    if (it != righe_.end()) return it->second;
    return Colonna == "n50BDT" ? PanelN50 : nullptr;
}

// Returns 0 when no dataset is bound, it is closed or it is empty. Callers take a positive value
// as proof that there is a current certification, and so that certificazioni_ is not null.
int TEdificioCertificazioneFrame::CertificazioneID() const
{
    if (!certificazioni_ || !certificazioni_->Active() || certificazioni_->IsEmpty()) return 0;
    return db::VarToIntZero(certificazioni_->FieldByName("ID").Value());
}

// The order of the list is fixed: certifications first, their units second. A missing entry
// becomes null, and the methods that follow treat it as no data.
void TEdificioCertificazioneFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    certificazioni_ = dataSets.size() > 0 ? dataSets[0] : nullptr;
    subalterni_ = dataSets.size() > 1 ? dataSets[1] : nullptr;
    dsSubalterni_.SetDataSet(subalterni_);
    dsLegge10_.SetAutoEdit(editable);
    if (document_) {
        // The report dataset belongs to the document and may already be open, so it is opened only
        // when needed and this page never closes it.
        if (!document_->Certificazioni_Legge10.Active()) document_->Certificazioni_Legge10.Open();
        dsLegge10_.SetDataSet(&document_->Certificazioni_Legge10);
    }
    // The only place where the Add button gets its enabled state. The other three are refined
    // right after by AggiornaPulsanti, reached through RefreshPage.
    for (QPushButton *b : {btnImportaSub, btnEliminaSub, btnSpostaSuSub, btnSpostaGiuSub}) b->setEnabled(editable);
    RefreshPage();
    // Binding and refreshing are not edits by the user, so the page starts with no pending change
    // to the units.
    subalterniModificati_ = false;
}

// Recomputes everything without comparing with certificazioneMostrata_: the underlying data may
// have changed though the certification is the same.
void TEdificioCertificazioneFrame::RefreshPage()
{
    const int id = CertificazioneID();
    certificazioneMostrata_ = id;
    PanelRiflettanza->setVisible(document_ && id > 0 && RiflettanzaDaMotivare(*document_, id));
    RiempiSubalterni();
    AggiornaContabilizzazione();
    AggiornaDipendenti();
}

bool TEdificioCertificazioneFrame::ActivatePage(bool newlyCreated)
{
    // When the base class refuses the activation, the page stops there and leaves the buttons
    // untouched.
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    AggiornaPulsanti();
    return true;
}

// Rebuilds the list from the database, then puts the selection back on the dataset's current unit.
// With no certification the list is left empty.
void TEdificioCertificazioneFrame::RiempiSubalterni()
{
    // Removing rows and setting the current index both signal a change of row. Without the flag
    // those signals would move the dataset whose position is about to be read.
    aggiornando_ = true;
    modelSubalterni_->removeRows(0, modelSubalterni_->rowCount());
    const int id = CertificazioneID();
    if (document_ && id > 0) {
        // Names looked up in the tree; rows in position order.
        auto q = db::NewSQLQuery(document_->Connection,
                                 "SELECT Certificazioni_Subalterni.ID, Tree.Nome FROM Certificazioni_Subalterni LEFT "
                                 "JOIN Tree ON Certificazioni_Subalterni.SubalternoID = Tree.ID WHERE "
                                 "Certificazioni_Subalterni.CertificazioneID = ? ORDER BY "
                                 "Certificazioni_Subalterni.Posizione",
                                 id);
        // The left join keeps a unit whose tree node is gone: it still takes a row, with no name,
        // and can be selected and removed.
        q->Open();
        for (; !q->Eof(); q->Next()) {
            auto *voce = new QStandardItem(QString::fromStdString(q->FieldByName("Nome").AsString()));
            // This is the ID of the link row in Certificazioni_Subalterni, not the tree ID of the
            // unit; Locate and the search below rely on it.
            voce->setData(q->FieldByName("ID").AsInteger(), Qt::UserRole + 1);
            modelSubalterni_->appendRow(voce);
        }
    }
    // The grid follows the dataset's current row.
    if (subalterni_ && subalterni_->Active() && !subalterni_->IsEmpty()) {
        const int corrente = db::VarToIntZero(subalterni_->FieldByName("ID").Value());
        for (int r = 0; r < modelSubalterni_->rowCount(); ++r)
            if (modelSubalterni_->item(r)->data(Qt::UserRole + 1).toInt() == corrente)
                GridView->setCurrentIndex(modelSubalterni_->index(r, 0));
    }
    aggiornando_ = false;
    // Called explicitly because the selection handler, which normally does it, returned early
    // while the flag was set.
    AggiornaPulsanti();
}

// With three units, row 0 can only move down, row 2 only up and row 1 both ways. With no current
// row riga is -1 and all three buttons are off.
void TEdificioCertificazioneFrame::AggiornaPulsanti()
{
    const int righe = modelSubalterni_->rowCount();
    const int riga = GridView->currentIndex().isValid() ? GridView->currentIndex().row() : -1;
    const bool modificabile = Editable();
    btnEliminaSub->setEnabled(modificabile && riga >= 0);
    btnSpostaSuSub->setEnabled(modificabile && riga > 0);
    btnSpostaGiuSub->setEnabled(modificabile && riga >= 0 && riga < righe - 1);
}

void TEdificioCertificazioneFrame::AggiornaDipendenti()
{
    // Check boxes can still change while the destructor detaches the data.
    if (chiusura_) return;
    // An absent control, or one that is not a check box, counts as unticked.
    auto spuntato = [this](const char *c) {
        auto *cb = qobject_cast<QCheckBox *>(Controllo(c));
        return cb && cb->isChecked();
    };
    // Inverted on purpose: the text gives the reasons for not adopting the technology, so it
    // disappears once the box is ticked.
    righe_["DescrizioneCoperturePassive"]->setVisible(!spuntato("CoperturePassive"));
    righe_["DescrizioneMisuratoriEnergia"]->setVisible(spuntato("MisuratoriEnergia"));
    const bool automatica = spuntato("RegolazioneAutomatica");
    righe_["CompensazioneClimatica"]->setVisible(automatica);
    righe_["RegolatoriClimatici"]->setVisible(automatica);
    // Hidden only when both boxes are ticked. The value of CompensazioneClimatica survives while
    // its row is hidden, so it cannot be judged without automatica: with automatic regulation off
    // and compensation still ticked, the explanation is shown.
    righe_["DescrizioneRegolazione"]->setVisible(!(automatica && spuntato("CompensazioneClimatica")));
    const bool grande = spuntato("GrandeImpianto");
    righe_["DiagnosiEnergetica"]->setVisible(grande);
    // The same holds here: a diagnosis box left ticked under an unticked GrandeImpianto must not
    // bring up its reasons.
    righe_["DiagnosiEnergeticaMotivi"]->setVisible(grande && spuntato("DiagnosiEnergetica"));
    righe_["SistemiTrattamentoAcqua"]->setVisible(spuntato("TrattamentoAcqua"));
}

// Shows the metering and operation rows according to the plants of the certification. With no
// current certification it leaves the rows as they are.
void TEdificioCertificazioneFrame::AggiornaContabilizzazione()
{
    const int id = CertificazioneID();
    if (!document_ || id <= 0) return;
    auto &c = document_->Connection;
    // Heating, cooling, hot water, in that order.
    const int servizi[] = {0, 2, 1};
    // The start values suit the two folds: one positive service makes contabilizzata true, one
    // negative service makes tutteDirette false. If heating and cooling pass both tests and hot
    // water neither, the result is true and false, and both metering rows are shown.
    bool contabilizzata = false, tutteDirette = true;
    for (int s : servizi) {
        contabilizzata = contabilizzata || framework::AnyCertificationPlantFlag(c, id, s, false);
        tutteDirette = tutteDirette && framework::AnyCertificationPlantFlag(c, id, s, true);
    }
    righe_["DispositiviContabilizzazione"]->setVisible(contabilizzata);
    righe_["DescrizioneContabilizzazione"]->setVisible(!tutteDirette);
    // Winter operation depends on a plant for service 0 and summer operation on one for service 2,
    // the heating and cooling codes used above.
    righe_["ConduzioneInvernale"]->setVisible(framework::FindCertificationZonePlant(c, id, 0));
    righe_["ConduzioneEstiva"]->setVisible(framework::FindCertificationZonePlant(c, id, 2));
}

// Entry point for the drop and usable by the registered importer. Does nothing without a document
// or a current certification.
void TEdificioCertificazioneFrame::AddSubalterno(int SubalternoID)
{
    const int id = CertificazioneID();
    if (!document_ || id <= 0) return;
    try {
        // Holds back the refills that the change to the dataset would trigger; one refill follows
        // at the end.
        aggiornando_ = true;
        AggiungiSubalterno(*document_, id, SubalternoID);
        aggiornando_ = false;
    } catch (const EWarning &e) {
        // Lowered before the message, because the dialog runs its own event loop and a
        // notification arriving meanwhile must not be ignored.
        aggiornando_ = false;
        MessageDlg(QString::fromUtf8(e.what()), TMsgDlgType::Warning, QMessageBox::Ok, this);
        return;
    } catch (...) {
        aggiornando_ = false;
        // The insertion may have stopped halfway, so the list is read again before the error goes
        // on to the caller.
        RiempiSubalterni();
        throw;
    }
    // Remembered until the certification row returns to browse state; OnUpdateData reads it to
    // reset the calculation.
    subalterniModificati_ = true;
    // The units are posted with the certification row.
    if (certificazioni_->State() == db::dsBrowse) certificazioni_->Edit();
    RiempiSubalterni();
}

// Direzione is -1 for up and +1 for down. No unit is passed, because the selection handler has
// already brought the dataset to the chosen row. Changing the order does not set
// subalterniModificati_, since the units included stay the same.
void TEdificioCertificazioneFrame::MoveSubalterno(int Direzione)
{
    if (!document_) return;
    // Painting is suspended so that the emptied list does not flash before it is refilled. Both
    // the normal and the failing path must turn it on again.
    GridView->setUpdatesEnabled(false);
    try {
        aggiornando_ = true;
        SpostaSubalterno(*document_, Direzione);
        aggiornando_ = false;
    } catch (...) {
        aggiornando_ = false;
        GridView->setUpdatesEnabled(true);
        RiempiSubalterni();
        throw;
    }
    RiempiSubalterni();
    GridView->setUpdatesEnabled(true);
}

// Removes the current unit after asking for confirmation; without a current row it ends before the
// question.
void TEdificioCertificazioneFrame::btnEliminaSubClick()
{
    if (!document_ || !subalterni_ || !subalterni_->Active() || subalterni_->IsEmpty()) return;
    if (MessageDlg(QString::fromUtf8(kEliminareSubalterno), TMsgDlgType::Information,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // Raised only after the answer, so that the list keeps following the dataset while the
    // question is open.
    aggiornando_ = true;
    try {
        EliminaSubalterno(*document_);
    } catch (...) {
        aggiornando_ = false;
        RiempiSubalterni();
        throw;
    }
    aggiornando_ = false;
    // Edit state makes the removal part of the pending changes to the certification. A row already
    // being edited or inserted is left in its state.
    if (certificazioni_->State() == db::dsBrowse) certificazioni_->Edit();
    subalterniModificati_ = true;
    RiempiSubalterni();
}

} // namespace kelvo::editor::ui
