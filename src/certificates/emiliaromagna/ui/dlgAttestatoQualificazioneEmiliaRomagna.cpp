/*
 * Reworks the pages of the inherited certificate dialog once the base has built them: it hides
 * what this model does not print, points the subject edits at other columns, and adds the permit,
 * calculation, envelope and plant inputs. User changes to the new combos, the date and the plant
 * memos go through handlers into FModel, while Fill copies stored values back. FFilling keeps the
 * two directions apart, since handlers return at once while it is set. BuildPages has to run
 * before Fill can load the added widgets. The dialog is reached through the output target
 * registered at the end.
 */
#include "dlgAttestatoQualificazioneEmiliaRomagna.h"

#include "certificates/emiliaromagna/AttestatoPrestazioneEnergeticaEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/dmStampaAttestatoQualificazioneEmiliaRomagna.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

namespace aqeerdlg_detail {

// The label that Riga put beside the widget in its grid.
QLabel *EtichettaAQEER(QWidget *Widget)
{
    QWidget *parent = Widget ? Widget->parentWidget() : nullptr;
    auto *grid = parent ? qobject_cast<QGridLayout *>(parent->layout()) : nullptr;
    // indexOf gives -1 for a widget that sits in a nested layout and not directly in the grid, so
    // such a widget has no label here.
    const int at = grid ? grid->indexOf(Widget) : -1;
    if (at < 0) return nullptr;
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(at, &r, &c, &rs, &cs);
    // The label is expected one cell to the left: a widget at row 2, column 1 is paired with cell
    // (2, 0). A widget in column 0 has none.
    QLayoutItem *item = c > 0 ? grid->itemAtPosition(r, c - 1) : nullptr;
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

// Accepts null so that the result of a column lookup can be passed straight in, even when no
// widget is bound to that column. The label goes too, or its caption would stay alone in the row.
void NascondiAQEER(QWidget *Widget)
{
    if (!Widget) return;
    Widget->hide();
    if (QLabel *l = EtichettaAQEER(Widget)) l->hide();
}

// Pages are found by their visible caption, so renaming a tab means changing the text searched for
// here as well. Gives -1 when no caption matches.
int TabAQEER(QTabWidget *Pages, const char *Testo)
{
    for (int i = 0; i < Pages->count(); ++i)
        if (Pages->tabText(i) == QString::fromUtf8(Testo)) return i;
    return -1;
}

// Column names as the base dialog binds them. BuildPages uses each one to find the binding and
// then to form the two new column names.
const char *const kSoggettiAQEER[] = {"ProgettistaArchitettonico", "ProgettistaImpianti", "Costruttore",
                                      "DirettoreLavori"};

}  // namespace aqeerdlg_detail

using namespace aqeerdlg_detail;
using emiliaromagna::TAttestatoQualificazioneEmiliaRomagnaDati;

TAttestatoQualificazioneEmiliaRomagna::TAttestatoQualificazioneEmiliaRomagna(QWidget *parent)
    : TAttestatoPrestazioneEnergeticaForm(parent)
{
    setObjectName("AttestatoQualificazioneEmiliaRomagna");
}

TAttestatoQualificazioneEmiliaRomagna::~TAttestatoQualificazioneEmiliaRomagna() = default;

// The unchecked cast relies on NuovoModello below, which creates exactly this type. Before a model
// exists the result is null, and Fill tests for that.
TAttestatoQualificazioneEmiliaRomagnaDati *TAttestatoQualificazioneEmiliaRomagna::ModelloER() const
{
    return static_cast<TAttestatoQualificazioneEmiliaRomagnaDati *>(FModel.get());
}

// The mode argument is ignored because one model type serves this dialog. The archive is looked up
// from the document and handed to the model's constructor.
std::unique_ptr<TAttestatoPrestazioneEnergetica>
TAttestatoQualificazioneEmiliaRomagna::NuovoModello(document::TDocument &Document, bool)
{
    std::string messaggio;
    auto *archivio = emiliaromagna::TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::ArchivioDocumento(Document, messaggio);
    return std::make_unique<TAttestatoQualificazioneEmiliaRomagnaDati>(Document, archivio);
}

// The fixed false takes the place of the base's mode argument, and this one-argument form hides
// the base's version from callers that use this class.
void TAttestatoQualificazioneEmiliaRomagna::Prepare(document::TDocument &Document)
{
    TAttestatoPrestazioneEnergeticaForm::Prepare(Document, false);
}

void TAttestatoQualificazioneEmiliaRomagna::Execute(document::TDocument &Document)
{
    TAttestatoPrestazioneEnergeticaForm::Execute(Document, false);
}

// The base must build first: everything below looks up its bindings, tab captions, group titles
// and layouts.
void TAttestatoQualificazioneEmiliaRomagna::BuildPages()
{
    TAttestatoPrestazioneEnergeticaForm::BuildPages();
    using O = TOrigine;
    // Searches the live binding list, so it knows a column by its current name. Once the subjects
    // are rebound further down, "Costruttore" is no longer found. Gives null when nothing matches.
    const auto legato = [&](const std::string &colonna) -> QWidget * {
        for (const TLegame &l : FLegami)
            if (l.Colonna == colonna) return l.Widget;
        return nullptr;
    };

    // Informazioni generali: what the regional model does not print is hidden.
    for (const char *c : {"CodiceCertificato", "Piano", "Interno"}) NascondiAQEER(legato(c));
    NascondiAQEER(cbValidita);
    NascondiAQEER(cbRichiesta);
    // Hiding the parent removes the whole container of the radio buttons in one go.
    if (rbServizi[0]) rbServizi[0]->parentWidget()->hide();
    if (cbAttoNotorio) cbAttoNotorio->hide();
    if (auto *g1 = qobject_cast<QGridLayout *>(Pages->widget(0)->layout())) {
        // The row count is taken before anything is added. With 9 rows, row 8 loses its stretch,
        // the two groups go into rows 9 and 10, and row 11 takes the stretch, which keeps the
        // spare height below the new groups.
        const int r = g1->rowCount();
        g1->setRowStretch(r - 1, 0);
        pnlInterventoEdilizio = new QGroupBox("Riferimento caratteristiche intervento edilizio");
        auto *gi = new QGridLayout(pnlInterventoEdilizio);
        cbTitoloAbilitativo = new QComboBox;
        Riga(gi, 0, "Titolo abilitativo", cbTitoloAbilitativo, 0, 3);
        pnlTitoloAbilitativo = new QWidget;
        auto *h = new QHBoxLayout(pnlTitoloAbilitativo);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel("Numero"));
        h->addWidget(Campo(O::Certificazione, "ERTitoloAbilitativoNumero"));
        h->addWidget(new QLabel("del"));
        edTitoloAbilitativoData = new framework::ui::TqxDateEdit;
        h->addWidget(edTitoloAbilitativoData);
        // Starts hidden; Fill and the combo handler show it when the model's rule asks for it.
        pnlTitoloAbilitativo->hide();
        gi->addWidget(pnlTitoloAbilitativo, 1, 0, 1, 4);
        g1->addWidget(pnlInterventoEdilizio, r, 0, 1, 4);
        auto *gp = new QGroupBox("Procedura di calcolo utilizzata");
        auto *fp = new QGridLayout(gp);
        cbMetodoCalcolo = new QComboBox;
        Riga(fp, 0, "Metodologia di calcolo", cbMetodoCalcolo, 0, 3);
        g1->addWidget(gp, r + 1, 0, 1, 4);
        g1->setRowStretch(r + 2, 1);
    }
    // Connects a combo to an integer code column. The code travels as item data, so the order of
    // the entries does not matter.
    const auto codice = [this](QComboBox *c, const char *colonna) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, colonna](int) {
            // Fill clears and refills the combos, which emits this signal. Without the guard the
            // stored code would be overwritten with Null during loading.
            if (FFilling || !FModel) return;
            const QVariant d = c->currentData();
            // An entry carrying 3 stores 3; the blank first entry has no valid data and stores
            // Null.
            Guarded([&] { FModel->SetCertificazione(colonna, d.isValid() ? Variant(d.toInt()) : Variant::Null()); });
            // Asked after the write, so that the model judges by the code just chosen.
            pnlTitoloAbilitativo->setVisible(ModelloER()->NumeroTitoloVisibile());
            UpdateState();
        });
    };
    codice(cbTitoloAbilitativo, "ERTitoloAbilitativo");
    codice(cbMetodoCalcolo, "ERMetodoCalcolo");
    connect(edTitoloAbilitativoData, &framework::ui::TqxDateEdit::EditValueChanged, this, [this] {
        if (FFilling || !FModel) return;
        const Variant v = edTitoloAbilitativoData->EditValue();
        // A cleared date is stored as Null, not as an empty value.
        Guarded([&] { FModel->SetCertificazione("ERTitoloAbilitativoData", v.IsNullOrEmpty() ? Variant::Null() : v); });
        UpdateState();
    });

    // Edificio: the envelope's description; no lighting in this model.
    if (const int e = TabAQEER(Pages, "Edificio"); e >= 0)
        if (auto *l = qobject_cast<QVBoxLayout *>(Pages->widget(e)->layout())) {
            auto *g = new QGroupBox("Involucro");
            auto *f = new QGridLayout(g);
            f->addWidget(new QLabel("Caratteristiche dell'involucro ediliizio dell'edificio di riferimento e dell'edificio "
                                    "cos\u00ec come realizzato"),
                         0, 0);
            f->addWidget(Campo(O::Certificazione, "DescrizioneInvolucro", true), 1, 0);
            // Index 0 puts the envelope group above what the base placed on the page.
            l->insertWidget(0, g);
        }

    // Soggetti: the group's name edit takes the surname, a new edit the name.
    for (const char *s : kSoggettiAQEER) {
        QWidget *edit = nullptr;
        for (TLegame &l : FLegami)
            if (l.Origine == O::Certificazione && l.Colonna == s) {
                // The binding is changed in place: the existing edit for "Costruttore" now belongs
                // to "ABCostruttoreCognome", and its object name follows.
                l.Colonna = std::string("AB") + s + "Cognome";
                l.Widget->setObjectName(QString::fromStdString(l.Colonna));
                edit = l.Widget;
            }
        if (!edit) continue;
        if (QLabel *l = EtichettaAQEER(edit)) l->setText("Cognome");
        auto *grid = qobject_cast<QGridLayout *>(edit->parentWidget()->layout());
        if (!grid) continue;
        QWidget *nome = Campo(O::Certificazione, std::string("AB") + s + "Nome");
        nome->setObjectName(QString::fromStdString(std::string("AB") + s + "Nome"));
        // rowCount() is the first free row, so the name lands below the rows the group already
        // has.
        Riga(grid, grid->rowCount(), "Nome", nome, 0, 3);
    }

    // Soggetto certificatore: no title, register number, surveys or input data here.
    NascondiAQEER(legato("TitoloSoggettoCertificatore"));
    NascondiAQEER(legato("OrdineSoggettoCertificatore"));
    if (rbProgetto) rbProgetto->parentWidget()->hide();
    // The surveys group is recognised by its title alone, so this text must match the one the base
    // gives it.
    for (QGroupBox *g : findChildren<QGroupBox *>())
        if (g->title() == "Sopralluoghi") g->hide();

    // Impianti
    tsImpianti = new QWidget;
    auto *li = new QVBoxLayout(tsImpianti);
    // Each entry ties a caption and a column to the address of the member that receives the new
    // memo, so one loop can create and connect them all.
    const struct {
        const char *Titolo, *Colonna;
        QPlainTextEdit **Memo;
    } memo[] = {
        {"Caratteristiche del sistema di ventilazione meccanica", "VentilazioneDescrizione", &edVentilazione},
        {"Caratteristiche del sistema di illuminazione", "ImpiantiIlluminazione", &edIlluminazione},
        {"Descrizione e caratteristiche dei sistemi e dotazioni impiantistiche per la produzione e l'utilizzo di energia "
         "rinnovabile",
         "DescrizioneFERHWC", &edImpiantiFER},
        {"Descrizione e caratteristiche dei sistemi BACS e del sistema di contabilizzazione (se previsto) ",
         "DescrizioneBACS", &edDescrizioneBACS},
    };
    for (const auto &m : memo) {
        li->addWidget(new QLabel(QString::fromUtf8(m.Titolo)));
        *m.Memo = new QPlainTextEdit;
        (*m.Memo)->setObjectName(m.Colonna);
        li->addWidget(*m.Memo);
        // Fill walks this list to reload the memos, so a memo added to the table is loaded without
        // further code.
        FMemoLegge10.emplace_back(*m.Memo, m.Colonna);
        // The handler captures copies of the pointer and the column name, because the table is
        // local and gone when the signal fires.
        QPlainTextEdit *e = *m.Memo;
        const std::string colonna = m.Colonna;
        connect(e, &QPlainTextEdit::textChanged, this, [this, e, colonna] {
            if (FFilling || !FModel) return;
            Guarded([&] { ModelloER()->SetLegge10(colonna, e->toPlainText().toStdString()); });
            UpdateState();
        });
    }
    li->addWidget(new QLabel("Descrizione impianti tecnici edificio di riferimento e di progetto"));
    li->addWidget(Campo(O::Certificazione, "DescrizioneImpiantiTecnici", true));
    Pages->addTab(tsImpianti, "Impianti");
}

void TAttestatoQualificazioneEmiliaRomagna::Fill()
{
    TAttestatoPrestazioneEnergeticaForm::Fill();
    auto *m = ModelloER();
    // The combo stands for the added widgets: while it is null the pages are not built and there
    // is nothing to fill.
    if (!m || !cbTitoloAbilitativo) return;
    // The earlier state is put back at the end instead of false, so a caller that is itself
    // filling stays protected.
    const bool era = FFilling;
    FFilling = true;
    setWindowTitle("Attestato di qualificazione energetica");
    // A column the table does not have reads as Null.
    const auto valore = [&](const char *c) {
        return m->Certificazioni.FindField(c) ? m->Certificazioni.FieldByName(c).Value() : Variant::Null();
    };
    const auto riempi = [&](QComboBox *c, const std::vector<std::pair<int, std::string>> &elenco, const char *colonna) {
        c->clear();
        c->addItem(QString(), QVariant());
        for (const auto &[id, testo] : elenco) c->addItem(QString::fromStdString(testo), id);
        const Variant v = valore(colonna);
        // A stored code that is not in the list gives -1 from findData, which max turns into 0,
        // the blank entry. The stored code itself stays until the user picks another, because the
        // handlers are muted.
        c->setCurrentIndex(v.IsNullOrEmpty() ? 0 : std::max(0, c->findData(int(v.AsInteger()))));
    };
    riempi(cbTitoloAbilitativo, m->TitoliAbilitativi(), "ERTitoloAbilitativo");
    riempi(cbMetodoCalcolo, m->MetodiCalcolo(), "ERMetodoCalcolo");
    // The rule applies to a kind already stored too.
    pnlTitoloAbilitativo->setVisible(m->NumeroTitoloVisibile());
    const Variant d = valore("ERTitoloAbilitativoData");
    // A date value of 0 counts as no date and shows an empty edit.
    edTitoloAbilitativoData->SetEditValue(d.IsNullOrEmpty() || d.AsDateTime() == 0 ? Variant::Null() : d);
    for (const auto &[memo, colonna] : FMemoLegge10) {
        const QString t = QString::fromStdString(m->Legge10(colonna));
        // Equal text is left alone, because setPlainText would reset the cursor and the undo
        // history.
        if (memo->toPlainText() != t) memo->setPlainText(t);
    }
    // Done after the base Fill, so that this hiding has the last word.
    if (gbIlluminazione) gbIlluminazione->hide();
    FFilling = era;
}

void TAttestatoQualificazioneEmiliaRomagna::ApriAnteprima(framework::ui::TDocumentFormBase *Finestra)
{
    auto stampa = framework::TPrintBase::Create<TStampaAttestatoQualificazioneEmiliaRomagna>(*FDocument);
    // The print object is moved into the preview; without a window nothing is shown.
    if (Finestra) Finestra->ShowPreview("Stampa AQE", "Qualificazione energetica", {}, true, 1, std::move(stampa));
}

void RegistraAttestatoQualificazioneEmiliaRomagna()
{
    editor::RegistraDestinazioneUscita("TAttestatoQualificazioneEmiliaRomagna", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        // The requested certificate is made current before the dialog opens. Without an identifier
        // the current record stays selected.
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        TAttestatoQualificazioneEmiliaRomagna dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document);
    });
}

} // namespace kelvo::certificates::ui
