/*
 * Turns the national certificate dialog into the Abruzzo one by reworking the pages the base has
 * built and adding a page of registry codes and a CSV export. User changes go from the widgets
 * into the model's edit buffer, and Fill brings the model's values back to the widgets; FFilling
 * keeps that second path from triggering the first. Municipalities reach a subject by drag or from
 * the archive window, through the same model call. The export saves first, then has the model
 * prepare and check its data before a file name is asked for.
 */
#include "dlgAttestatoPrestazioneEnergeticaAbruzzo.h"
#include "editor/ui/EdificioOutputUI.h"

#include "archives/ui/frmArchiveComuni.h"
#include "certificates/abruzzo/dmStampaAttestatoPrestazioneAbruzzo.h"
#include "certificates/ui/SoggettoTrascinato.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

namespace {

QString QAbruzzo(const std::string &s) { return QString::fromStdString(s); }
// Null and empty both become an empty text, so a missing province is passed on as "" and not as an
// error.
QString TestoAbruzzoUI(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QAbruzzo(v.AsString()); }

// The label that Riga put beside the widget in its grid.
QLabel *EtichettaAbruzzo(QWidget *Widget)
{
    // The label is found by position, one column to the left in the same row. The result is null
    // when the widget is not in a grid, sits in column 0 or has something other than a label
    // beside it, so callers must test it.
    QWidget *parent = Widget ? Widget->parentWidget() : nullptr;
    auto *grid = parent ? qobject_cast<QGridLayout *>(parent->layout()) : nullptr;
    const int at = grid ? grid->indexOf(Widget) : -1;
    if (at < 0) return nullptr;
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(at, &r, &c, &rs, &cs);
    QLayoutItem *item = c > 0 ? grid->itemAtPosition(r, c - 1) : nullptr;
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

void NascondiConEtichettaAbruzzo(QWidget *Widget)
{
    if (!Widget) return;
    Widget->hide();
    if (QLabel *l = EtichettaAbruzzo(Widget)) l->hide();
}

// The current municipality of the open municipalities archive window when
// the drag started from its tree on that item.
db::TDataSet *ComuneDaArchivioAbruzzo(const QMimeData &Data)
{
    // The cast gives null for a drag that does not come from one of the archive trees, such as
    // plain text.
    const auto *nodo = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(&Data);
    if (!nodo || !nodo->Source || nodo->Key.IsNullOrEmpty()) return nullptr;
    auto *archivio = dynamic_cast<archives::ui::TArchiveComuniForm *>(framework::ui::CurrentArchiveForm());
    // The drag must have started inside the municipalities window itself; a tree elsewhere could
    // carry a key with the same value but another meaning.
    if (!archivio || !archivio->isAncestorOf(nodo->Source)) return nullptr;
    db::TDataSet *dati = archivio->GetCurrentSourceDataSet();
    // The caller reads the dataset's current row, not the dragged key. If the row has moved off
    // the dragged item, the drag is refused, since another municipality would be imported.
    if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("ID") ||
        !(dati->FieldByName("ID").Value() == nodo->Key))
        return nullptr;
    return dati;
}

const char *const kSoggettiAbruzzoUI[] = {"ProgettistaArchitettonico", "ProgettistaImpianti", "Costruttore",
                                          "DirettoreLavori"};

} // namespace

TAttestatoPrestazioneEnergeticaAbruzzoForm::TAttestatoPrestazioneEnergeticaAbruzzoForm(QWidget *parent)
    : TAttestatoPrestazioneEnergeticaForm(parent)
{
    setObjectName("AttestatoPrestazioneEnergeticaAbruzzoForm");
    // The drop handlers call this through the member, so the source of a dragged municipality can
    // be replaced without touching them.
    ComuneTrascinato = ComuneDaArchivioAbruzzo;
}

TAttestatoPrestazioneEnergeticaAbruzzoForm::~TAttestatoPrestazioneEnergeticaAbruzzoForm() = default;

std::unique_ptr<TAttestatoPrestazioneEnergetica>
TAttestatoPrestazioneEnergeticaAbruzzoForm::NuovoModello(document::TDocument &Document, bool)
{
    // Model() is used throughout this form for the Abruzzo members, so the object created here has
    // to be a TAttestatoPrestazioneAbruzzo. The flag makes no difference to the choice.
    return std::make_unique<TAttestatoPrestazioneAbruzzo>(Document);
}

QComboBox *TAttestatoPrestazioneEnergeticaAbruzzoForm::ComboCodici(const TListaAbruzzo &Lista, const char *Colonna)
{
    auto *c = new QComboBox;
    c->setObjectName(Colonna);
    // Index 0 is the blank choice. Its invalid data is what the handler below turns into Null, and
    // Fill relies on its being first.
    c->addItem(QString(), QVariant());
    for (const TVoceAbruzzo &v : Lista) c->addItem(QString::fromUtf8(v.Descrizione), v.ID);
    // The handler outlives this call, so it keeps its own copy of the column name.
    const std::string col = Colonna;
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, col](int) {
        // Index changes made while Fill loads the values must not be written back as if the user
        // had chosen them.
        if (FFilling || !FModel) return;
        const QVariant d = c->currentData();
        Guarded([&] { Model()->SetCodice(col, d.isValid() ? Variant(d.toInt()) : Variant::Null()); });
        UpdateState();
    });
    // Fill goes through this list to select the stored codes; a combo left out of it would never
    // show its value.
    FCombo.emplace_back(c, col);
    return c;
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::BuildPages()
{
    // The base pages must exist first: the steps below hide, rename and extend their widgets.
    TAttestatoPrestazioneEnergeticaForm::BuildPages();
    using O = TOrigine;
    setWindowTitle("Attestato di certificazione energetica");

    // Informazioni generali: the building's own address columns in place of the composed text.
    NascondiConEtichettaAbruzzo(cbRichiesta);
    NascondiConEtichettaAbruzzo(edIndirizzoEdificio);
    if (auto *g1 = qobject_cast<QGridLayout *>(Pages->widget(0)->layout())) {
        // The new rows go below the existing ones and the stretch moves under them. With 6 rows,
        // row 5 loses its stretch, the address takes rows 6 and 7, and row 8 takes up the spare
        // height.
        const int r = g1->rowCount();
        g1->setRowStretch(r - 1, 0);
        Riga(g1, r, "Indirizzo edificio", Campo(O::DatiGenerali, "Indirizzo"));
        Riga(g1, r, "CAP edificio", Campo(O::DatiGenerali, "CAP"), 2);
        QWidget *comune = Campo(O::DatiGenerali, "Comune");
        QWidget *provincia = Campo(O::DatiGenerali, "Provincia");
        // Municipality and province are shown here but cannot be typed over.
        comune->setEnabled(false);
        provincia->setEnabled(false);
        Riga(g1, r + 1, "Comune edificio", comune);
        Riga(g1, r + 1, "Provincia edificio", provincia, 2);
        g1->setRowStretch(r + 2, 1);
    }
    // Proprietà: the owner's postcode.
    if (auto *gp = gbProprieta ? qobject_cast<QGridLayout *>(gbProprieta->layout()) : nullptr)
        Riga(gp, gp->rowCount(), "CAP", Campo(O::Proprietario, "CAP"));
    // Edificio: the registry's fuels replace the calculated ones.
    for (int s = 0; s < 2; ++s) NascondiConEtichettaAbruzzo(edCombustibile[s]);

    // Soggetti: surname in the group's name edit, then name, municipality, postcode, province.
    for (const char *s : kSoggettiAbruzzoUI) {
        QWidget *edit = nullptr;
        // The existing edit is kept and its binding moved to another column: the entry for
        // "Costruttore" becomes "ABCostruttoreCognome". The object name follows, so that widget
        // name and column still agree.
        for (TLegame &l : FLegami)
            if (l.Origine == O::Certificazione && l.Colonna == s) {
                l.Colonna = std::string("AB") + s + "Cognome";
                l.Widget->setObjectName(QAbruzzo(l.Colonna));
                edit = l.Widget;
            }
        // Without a bound edit there is no group to extend, so the subject is skipped.
        if (!edit) continue;
        if (QLabel *l = EtichettaAbruzzo(edit)) l->setText("Cognome");
        auto *grid = qobject_cast<QGridLayout *>(edit->parentWidget()->layout());
        if (!grid) continue;
        const std::string ab = std::string("AB") + s;
        int r = grid->rowCount();
        Riga(grid, r++, "Nome", Campo(O::Certificazione, ab + "Nome"), 0, 3);
        QWidget *comuneEdit = Campo(O::Certificazione, ab + "Comune");
        // The row number is not advanced yet, because the import button goes into the same row, in
        // column 2.
        Riga(grid, r, "Comune", comuneEdit);
        const std::string colComune = ab + "Comune";
        // With Apply false this only answers whether the drag carries a usable municipality and
        // changes nothing; with Apply true it also imports it.
        AccettaSoggetti(comuneEdit, [this, colComune](const QMimeData *Data, bool Apply) {
            if (!FModel || !Data || !ComuneTrascinato) return false;
            db::TDataSet *dati = ComuneTrascinato(*Data);
            if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("Nome")) return false;
            if (Apply) {
                const Variant prov =
                    dati->FindField("Provincia") ? dati->FieldByName("Provincia").Value() : Variant::Null();
                Guarded([&] {
                    Model()->ImportComuneIntoSubject(colComune,
                                                     TestoAbruzzoUI(dati->FieldByName("Nome").Value()).toStdString(),
                                                     TestoAbruzzoUI(prov).toStdString());
                });
                // The import can change the province as well as the municipality, so the whole
                // form is read again from the model.
                Fill();
            }
            return true;
        });
        auto *btn = new QPushButton("...");
        btn->setObjectName(QAbruzzo("btnImportaComune" + std::string(s)));
        btn->setToolTip("Importa comune da archivio");
        btn->setAutoDefault(false);
        grid->addWidget(btn, r++, 2);
        Riga(grid, r, "CAP", Campo(O::Certificazione, ab + "CAP"));
        Riga(grid, r, "Prov.", Campo(O::Certificazione, ab + "Provincia"), 2);
        const std::string comune = ab + "Comune";
        connect(btn, &QPushButton::clicked, this, [this, comune] { ImportaComuneSoggetto(comune); });
    }

    // Abruzzo: the registry's codes.
    auto *pa = new QWidget;
    auto *la = new QVBoxLayout(pa);
    auto *gd = new QGroupBox("Dati edificio e catastali");
    auto *fd = new QGridLayout(gd);
    cbTipoRichiesta = new QComboBox;
    cbTipoRichiesta->setObjectName("ABTipoRichiesta");
    // Disabled until Fill knows from the model whether the type is fixed.
    cbTipoRichiesta->setEnabled(false);
    // This combo is wired by hand and kept out of FCombo, because its items depend on the building
    // and Fill rebuilds them each time.
    connect(cbTipoRichiesta, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FFilling || !FModel) return;
        const QVariant d = cbTipoRichiesta->currentData();
        Guarded([&] { Model()->SetCodice("ABTipoRichiesta", d.isValid() ? Variant(d.toInt()) : Variant::Null()); });
        UpdateState();
    });
    Riga(fd, 0, "Tipo richiesta", cbTipoRichiesta);
    la->addWidget(gd);
    auto *gi = new QGroupBox("Impianti");
    auto *fi = new QGridLayout(gi);
    cbRinnElettrica = ComboCodici(RinnovabiliElettricheAbruzzo(), "VeNetRinnTipoElettrica");
    cbRinnTermica = ComboCodici(RinnovabiliTermicheAbruzzo(), "VeNetRinnTipoTermica");
    Riga(fi, 0, "Rinnovabili - energia elettrica", cbRinnElettrica);
    Riga(fi, 1, "Rinnovabili - energia termica", cbRinnTermica);
    fi->addWidget(new QLabel("Tipo"), 2, 1);
    fi->addWidget(new QLabel("Combustibile"), 2, 2);
    const char *righe[] = {"Riscaldamento", "Acqua calda sanitaria"};
    for (int s = 0; s < 2; ++s) {
        // Label, type and fuel share one container, so that Fill can show or hide the whole plant
        // row with a single call.
        rigaImpianto[s] = new QWidget;
        auto *h = new QHBoxLayout(rigaImpianto[s]);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(righe[s]), 1);
        cbTipo[s] = ComboCodici(s == 0 ? TipiRiscaldamentoAbruzzo() : TipiACSAbruzzo(),
                                s == 0 ? "VeNetTipoRiscaldamento" : "VeNetTipoACS");
        cbCombustibile[s] =
            ComboCodici(CombustibiliAbruzzo(), s == 0 ? "VeNetCombustibileRiscaldamento" : "VeNetCombustibileACS");
        h->addWidget(cbTipo[s], 2);
        h->addWidget(cbCombustibile[s], 2);
        // Rows 0 to 2 hold the renewables and the column captions, so heating lands in row 3 and
        // hot water in row 4, each across the three columns.
        fi->addWidget(rigaImpianto[s], 3 + s, 0, 1, 3);
    }
    la->addWidget(gi);
    la->addStretch();
    Pages->addTab(pa, "Abruzzo");

    // "Esporta CSV ..." beside the base buttons.
    btnEsportaCSV = new QPushButton("Esporta CSV ...");
    btnEsportaCSV->setToolTip("Esporta CSV");
    btnEsportaCSV->setAutoDefault(false);
    // The button row is taken to be the last item in the layout of the print button's parent; the
    // export button goes just before the print button.
    if (auto *row = btnStampa ? qobject_cast<QHBoxLayout *>(btnStampa->parentWidget()->layout()->itemAt(
                                    btnStampa->parentWidget()->layout()->count() - 1)
                                                                ->layout())
                              : nullptr)
        row->insertWidget(row->indexOf(btnStampa), btnEsportaCSV);
    connect(btnEsportaCSV, &QPushButton::clicked, this, [this] { EsportaCSV(); });
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::Prepare(document::TDocument &Document)
{
    // The base's flag is fixed to true here and in Execute, so callers of this form have no mode
    // to choose.
    TAttestatoPrestazioneEnergeticaForm::Prepare(Document, true);
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::Execute(document::TDocument &Document)
{
    TAttestatoPrestazioneEnergeticaForm::Execute(Document, true);
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::Mostra()
{
    TAttestatoPrestazioneEnergeticaForm::Mostra();
    // Set again after the base step, so that this title stands whatever the base has put there.
    setWindowTitle("Attestato di certificazione energetica");
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::Fill()
{
    TAttestatoPrestazioneEnergeticaForm::Fill();
    // The combos exist only once BuildPages has run, and without a model there is nothing to show.
    if (!FModel || !cbTipoRichiesta) return;
    // The previous value is restored at the end instead of false, so a Fill inside another filling
    // step does not switch the handlers back on too early.
    const bool was = FFilling;
    FFilling = true;
    TAttestatoPrestazioneAbruzzo &m = *Model();
    // The certifier types show for this certificate in either mode.
    for (QRadioButton *rb : rbTipoCertificatore)
        if (rb) rb->setVisible(true);
    const auto valore = [&](const std::string &c) {
        return m.Certificazioni.FindField(c) ? m.Certificazioni.FieldByName(c).Value() : Variant::Null();
    };
    for (const auto &[combo, col] : FCombo) {
        const Variant v = valore(col);
        // A stored code missing from the list gives -1 from findData and so shows as blank. The
        // column keeps the code, as the handler is silent during filling.
        combo->setCurrentIndex(v.IsNullOrEmpty() ? 0 : std::max(0, combo->findData(v.AsInteger())));
    }
    // The offer can differ from one loading to the next: type 1 is fixed for a new building, while
    // others get 2, 3 and 4.
    cbTipoRichiesta->clear();
    cbTipoRichiesta->addItem(QString(), QVariant());
    for (const TVoceAbruzzo &v : m.TipiRichiestaOfferti()) cbTipoRichiesta->addItem(QString::fromUtf8(v.Descrizione), v.ID);
    const Variant richiesta = valore("ABTipoRichiesta");
    if (!richiesta.IsNullOrEmpty() && cbTipoRichiesta->findData(richiesta.AsInteger()) < 0) {
        // A stored type outside the offered ones stays as it is, and shows.
        const std::string d = DescrizioneAbruzzo(TipiRichiestaAbruzzo(), richiesta);
        cbTipoRichiesta->addItem(d.empty() ? TestoAbruzzoUI(richiesta) : QAbruzzo(d), richiesta.AsInteger());
    }
    // The lookup cannot fail here, since a type outside the offer was added just above.
    cbTipoRichiesta->setCurrentIndex(richiesta.IsNullOrEmpty() ? 0 : cbTipoRichiesta->findData(richiesta.AsInteger()));
    cbTipoRichiesta->setEnabled(!m.TipoRichiestaFisso());
    // Index 0 is heating and 1 hot water, in the model's GruppoVisibile as in the rows.
    for (int s = 0; s < 2; ++s) rigaImpianto[s]->setVisible(m.GruppoVisibile[size_t(s)]);
    FFilling = was;
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::ImportaComuneSoggetto(const std::string &ColonnaComune)
{
    auto *archivio = new archives::ui::TArchiveComuniForm(this);
    // The import callback runs later, and this pointer turns null if the archive window has been
    // destroyed by then.
    QPointer<archives::ui::TArchiveComuniForm> guard(archivio);
    archivio->ShowImport([this, guard, ColonnaComune](QObject *) {
        if (!guard || !FModel) return;
        db::TDataSet *dati = guard->GetCurrentSourceDataSet();
        // The archive may have no current row when the callback comes, for instance when its list
        // is empty; the subject then stays as it was.
        if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("Nome")) return;
        const Variant prov = dati->FindField("Provincia") ? dati->FieldByName("Provincia").Value() : Variant::Null();
        Guarded([&] {
            Model()->ImportComuneIntoSubject(ColonnaComune, TestoAbruzzoUI(dati->FieldByName("Nome").Value()).toStdString(),
                                             TestoAbruzzoUI(prov).toStdString());
        });
        Fill();
    });
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::ApriAnteprima(framework::ui::TDocumentFormBase *Finestra)
{
    auto stampa = framework::TPrintBase::Create<TStampaAttestatoPrestazioneAbruzzo>(*FDocument);
    // A negative number of services is passed to the print as 0.
    stampa->SetClassificationServices(std::max(FModel->ServiziClassificazione, 0));
    stampa->PrintAttoNotorio = FModel->AttoNotorio;
    if (Finestra)
        Finestra->ShowPreview("Stampa APE", "Certificazione energetica nazionale", {}, true, 1, std::move(stampa));
}

void TAttestatoPrestazioneEnergeticaAbruzzoForm::EsportaCSV()
{
    if (!FModel) return;
    // Saving comes first, so the line is not exported from edits that the document does not hold;
    // a save that does not succeed ends the export.
    if (!Salva()) return;
    TAttestatoPrestazioneAbruzzo &m = *Model();
    if (!Guarded([&] {
            m.CheckStampa();
            // The first owner is made current, or -1 when there are no owners.
            m.ProprietarioCorrente = m.RigheProprietari.Count() > 0 ? 0 : -1;
            // Measures and plants are rebuilt before the check, because CheckData is const and
            // cannot refresh them itself. An exception in one step skips the later ones and ends
            // the export.
            m.ReadImprovements();
            m.ReadPlants();
            m.CheckData();
        })) {
        // The form is read again on failure too, because the current owner may already have
        // changed.
        Fill();
        return;
    }
    Fill();
    // Asked before the file dialog, so a refusal costs the user no choice of file.
    if (!editor::ui::ConfermaRisultatoValido(*FDocument, this)) return;
    framework::ui::TFileDialogRequest richiesta;
    richiesta.Save = true;
    richiesta.Caption = "Esportazione CSV";
    richiesta.Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    richiesta.Filter = "Formato CSV|*.csv";
    richiesta.DefaultSuffix = "CSV";
    const QString file = framework::ui::FileDialog(richiesta, this);
    // An empty name means the dialog was cancelled, which ends the export without a message.
    if (file.isEmpty()) return;
    // Caught here instead of through Guarded, so that the reason, such as the field with a
    // character outside Windows-1252, appears under the export's own heading. A file already there
    // keeps its content if the new line cannot be built.
    try {
        m.ExportCSV(file.toStdString());
    } catch (const std::exception &e) {
        // The registry's file was not written: say so, and why.
        Warn(QString("Si sono verificati degli errori nella funzione di esportazione\r") + QString::fromUtf8(e.what()));
        return;
    }
    framework::ui::MessageDlg("Esportazione eseguita con successo!", framework::ui::TMsgDlgType::Information,
                              QMessageBox::Ok, this);
}

void RegistraAttestatoAbruzzo()
{
    // Registers the dialog as an output destination under its form name; this has to run before
    // that destination is requested.
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaAbruzzoForm", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        // The model works on the document's current certification, so the requested one is made
        // current before the dialog opens. With Null the current one stays.
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        TAttestatoPrestazioneEnergeticaAbruzzoForm dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document);
    });
}

} // namespace kelvo::certificates::ui
