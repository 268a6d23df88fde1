/*
 * Extends the national 2015 certificate window with the Emilia-Romagna register's own fields: an
 * envelope page, a subjects page and extra groups on an existing page, plus the register file's
 * export. The constructor builds the controls once on top of the base form's, and the factories
 * for coded combos and text boxes note each control with its column in two lists. Fill walks those
 * lists to load the code tables and the stored values, so a control made by a factory needs no
 * loading code of its own. In the other direction, an edit goes straight from the control's
 * handler to the model, then refreshes the state. FLoading separates the two directions: while it
 * is set the handlers return at once, and a handler that writes a field also checks that a model
 * exists.
 */
#include "dlgAttestatoPrestazioneEnergeticaEmiliaRomagna2015.h"

#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/AppConf.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

namespace dlger2015_detail {

// Null and empty values both become an empty string, so a blank box compares equal to a null
// column in Fill and is left alone.
QString TestoCampoER2015(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QString::fromStdString(v.AsString()); }

// The register's namespace from the program's settings; empty when unset.
std::string NamespaceImpostatoER2015()
{
    // An EAssertionFailed raised while getting the settings or reading the value counts as "not
    // set". Other exceptions pass through to the caller, here the export.
    try {
        return emiliaromagna::LeggiNamespaceSACEER(framework::GetAppConf().GetIniFile());
    } catch (const EAssertionFailed &) {
        return {};
    }
}

}  // namespace dlger2015_detail

using namespace dlger2015_detail;
using emiliaromagna::TAttestatoPrestazioneEnergeticaEmiliaRomagna2015;

// The base constructor has run by the time CreaPagine is called, which matters because CreaPagine
// changes base controls and adds to the base's Pages. No model is needed yet: the code lists stay
// empty until Fill.
TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form(
    QWidget *parent)
    : TAttestatoPrestazioneEnergetica2015Form(parent)
{
    setObjectName("AttestatoPrestazioneEnergeticaEmiliaRomagna2015Form");
    CreaPagine();
}

TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::~TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form() = default;

// The cast is unchecked. It holds as long as FModel contains what NuovoModello builds, and a null
// FModel comes back as null, which Fill and AggiornaVisibili test for.
TAttestatoPrestazioneEnergeticaEmiliaRomagna2015 *TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::ModelloER() const
{
    return static_cast<TAttestatoPrestazioneEnergeticaEmiliaRomagna2015 *>(FModel.get());
}

// Gives the base form the regional model in place of the national one. The integer argument is
// ignored here.
std::unique_ptr<TAttestatoPrestazioneEnergetica2015>
TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::NuovoModello(document::TDocument &Document, int)
{
    std::string messaggio;
    // Kept as a statement of its own so that the call has finished with messaggio before the
    // constructor receives it; as two arguments of one call their order would not be fixed.
    auto *archivio = TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::ArchivioDocumento(Document, messaggio);
    return std::make_unique<TAttestatoPrestazioneEnergeticaEmiliaRomagna2015>(Document, archivio, messaggio);
}

// Makes a combo bound to a column and enters it in FCombo, which RiempiCodici and Fill go through.
// The combo is created without a parent and empty; the layout it is added to gives it a parent.
QComboBox *TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::ComboCodici(const char *Campo)
{
    auto *c = new QComboBox;
    c->setMaxVisibleItems(11);
    FCombo.emplace_back(c, Campo);
    // An own copy of the column name for the handler, which runs long after this call has
    // returned.
    const std::string campo = Campo;
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, campo](int i) {
        if (FLoading || !FModel || i < 0) return;
        const QVariant v = c->itemData(i);
        // The blank first entry is added without data, so choosing it stores null; another entry
        // stores its integer code. With codes 3 and 5 listed, index 2 writes 5 and index 0 writes
        // null.
        ModelloER()->SetCampo(campo, v.isValid() ? Variant(v.toInt()) : Variant::Null());
        // The choice can decide whether a free-text box or a panel shows, so visibility is worked
        // out again after the model has the new code.
        AggiornaVisibili();
        UpdateState();
    });
    return c;
}

// The text counterpart of ComboCodici: enters the box in FEdit for Fill and limits its length to
// Lunghezza characters.
QLineEdit *TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::EditTesto(const char *Campo, int Lunghezza)
{
    auto *e = new QLineEdit;
    e->setMaxLength(Lunghezza);
    FEdit.emplace_back(e, Campo);
    const std::string campo = Campo;
    // textEdited is emitted for typing and not for setText, so Fill's own writes do not come back
    // here. A box emptied by the user stores null, not an empty text.
    connect(e, &QLineEdit::textEdited, this, [this, e, campo](const QString &t) {
        if (FLoading || !FModel) return;
        ModelloER()->SetCampo(campo, t.isEmpty() ? Variant::Null() : Variant(t.toStdString()));
        UpdateState();
        (void)e;
    });
    return e;
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::CreaPagine()
{
    edInterno->setMaxLength(50);
    // The register takes no building type of the national list: the envelope page says it.
    cbTipologiaEdilizia->parentWidget()->hide();

    // Involucro
    tabInvolucro = new QWidget;
    auto *li = new QVBoxLayout(tabInvolucro);
    auto *gi = new QGroupBox("Caratteristiche involucro edilizio");
    auto *grid = new QGridLayout(gi);
    grid->addWidget(new QLabel("Trasmittanza U"), 0, 2);
    grid->addWidget(new QLabel("Trasmittanza media"), 0, 3);
    // Makes a disabled, right-aligned box for a calculated figure. It sets the member through the
    // reference and also returns the box, so it can be put in a layout in the same expression.
    // Fill writes the figures.
    const auto valore = [](QLineEdit *&e) {
        e = new QLineEdit;
        e->setEnabled(false);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    // One envelope row. The double pointers are addresses of the form's members, which the loop
    // below fills in. A null U marks a row without transmittances; a null Pannello marks a row
    // whose figures are not hidden separately.
    struct TRigaInvolucro {
        const char *Titolo, *Campo, *Altro;
        QComboBox **Combo;
        QLineEdit **Edit, **U, **Umedia;
        QWidget **Pannello;
    };
    const TRigaInvolucro righe[] = {
        {"Caratteristiche costruttive", "ERCaratteristicheCostruttive", "ERCaratteristicheCostruttiveAltro",
         &cbCaratteristicheCostruttiveER, &edCaratteristicheCostruttive, nullptr, nullptr, nullptr},
        {"Chiusure verticali opache", "ERChiusureVerticali", "ERChiusureVerticaliAltro", &cbChiusureVerticali,
         &edChiusureVerticali, &edChiusureVerticaliU, &edChiusureVerticaliUmedia, nullptr},
        {"Chiusure di copertura opache", "ERChiusureCopertura", "ERChiusureCoperturaAltro", &cbChiusureCopertura,
         &edChiusureCopertura, &edChiusureCoperturaU, &edChiusureCoperturaUmedia, &pnlChiusureCoperturaOpache},
        {"Chiusure di basamento", "ERChiusureBasamento", "ERChiusureBasamentoAltro", &cbChiusureBasamento,
         &edChiusureBasamento, &edChiusureBasamentoU, &edChiusureBasamentoUmedia, &pnlChiusureBasamento},
        {"Chiusure trasparenti", "ERChiusureTrasparenti", "ERChiusureTrasparentiAltro", &cbChiusureTrasparenti,
         &edChiusureTrasparenti, &edChiusureTrasparentiU, &edChiusureTrasparentiUmedia, nullptr},
    };
    // Row 0 holds the two column headings, so the five envelope rows take grid rows 1 to 5.
    int r = 1;
    for (const TRigaInvolucro &riga : righe) {
        grid->addWidget(new QLabel(QString::fromUtf8(riga.Titolo)), r, 0);
        auto *sinistra = new QVBoxLayout;
        *riga.Combo = ComboCodici(riga.Campo);
        *riga.Edit = EditTesto(riga.Altro);
        sinistra->addWidget(*riga.Combo);
        sinistra->addWidget(*riga.Edit);
        grid->addLayout(sinistra, r, 1);
        // Both figures and their unit sit in one widget spanning columns 2 and 3, so hiding that
        // widget removes them together while the combo and its text box stay. "Caratteristiche
        // costruttive" has no figures and skips this.
        if (riga.U) {
            auto *pannello = new QWidget;
            auto *h = new QHBoxLayout(pannello);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(valore(*riga.U));
            h->addWidget(valore(*riga.Umedia));
            h->addWidget(new QLabel("W/m\u00b2K"));
            grid->addWidget(pannello, r, 2, 1, 2);
            // Kept for the roof and floor rows, whose panels AggiornaVisibili shows or hides.
            if (riga.Pannello) *riga.Pannello = pannello;
        }
        ++r;
    }
    li->addWidget(gi);
    li->addStretch();
    Pages->addTab(tabInvolucro, "Involucro");

    // Soggetti
    tabSoggetti = new QWidget;
    auto *ls = new QVBoxLayout(tabSoggetti);
    // One subject's group. Where Azienda is null, edAzienda is null as well and must not be
    // dereferenced; the loop tests Azienda before using either.
    struct TSoggetto {
        const char *Gruppo, *Titolo, *Nome, *Azienda;
        QComboBox **cbTitolo;
        QLineEdit **edNome, **edAzienda;
    };
    // "Importa" and "Esporta" beside a subject's name: the subjects archive.
    const auto pulsanti = [this](QFormLayout *f, const std::string &colonna, const char *chi) {
        auto *h = new QHBoxLayout;
        auto *imp = new QPushButton("Importa");
        imp->setToolTip(QString("Importa %1 da archivio di base").arg(chi));
        auto *esp = new QPushButton("Esporta");
        esp->setToolTip(QString("Esporta %1 su archivio di base").arg(chi));
        h->addWidget(imp);
        h->addWidget(esp);
        h->addStretch();
        f->addRow(h);
        // colonna is captured by value, as the click comes after the lambda's argument is gone.
        // The archive window is handed a callback and watched through a QPointer, which turns null
        // if the window is destroyed first.
        connect(imp, &QPushButton::clicked, this, [this, colonna] {
            auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
            QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
            archivio->ShowImport([this, guard, colonna](QObject *) {
                if (!guard || !FModel) return;
                db::TDataSet *dati = guard->GetCurrentSourceDataSet();
                // Without an open dataset holding at least one record there is nothing to import,
                // and the certificate stays as it was.
                if (!dati || !dati->Active() || dati->IsEmpty()) return;
                ModelloER()->ImportaSoggetto(colonna, *dati);
                // The import changes the model and not the boxes, so the whole form is reloaded to
                // show the result.
                Fill();
            });
        });
        connect(esp, &QPushButton::clicked, this, [this, colonna] { EsportaSoggetto(colonna); });
    };
    const TSoggetto soggetti[] = {
        {"Progettista architettonico", "TitoloProgettistaArchitettonico", "ProgettistaArchitettonico",
         "AziendaProgettistaArchitettonico", &cbTitoloProgettistaArchitettonico, &edProgettistaArchitettonico,
         &edAziendaProgettistaArchitettonico},
        {"Progettista impianti elettrici", "TitoloProgettistaImpiantiElettrici", "ProgettistaImpiantiElettrici",
         "AziendaProgettistaImpiantiElettrici", &cbTitoloProgettistaImpiantiElettrici, &edProgettistaImpiantiElettrici,
         &edAziendaProgettistaImpiantiElettrici},
        {"Progettista impianti meccanici", "TitoloProgettistaImpianti", "ProgettistaImpianti",
         "AziendaProgettistaImpianti", &cbTitoloProgettistaImpianti, &edProgettistaImpianti,
         &edAziendaProgettistaImpianti},
        {"Direttore lavori", "TitoloDirettoreLavori", "DirettoreLavori", nullptr, &cbTitoloDirettoreLavori,
         &edDirettoreLavori, nullptr},
    };
    // Title and name exist for all four subjects, the company just for the three designers. The
    // presence of a company column also picks the word in the buttons' tooltips: "progettista"
    // with it, "direttore" without.
    for (const TSoggetto &s : soggetti) {
        auto *g = new QGroupBox(s.Gruppo);
        auto *f = new QFormLayout(g);
        *s.cbTitolo = ComboCodici(s.Titolo);
        f->addRow("Titolo", *s.cbTitolo);
        *s.edNome = EditTesto(s.Nome);
        f->addRow("Cognome e nome", *s.edNome);
        if (s.Azienda) {
            *s.edAzienda = EditTesto(s.Azienda);
            f->addRow("Azienda", *s.edAzienda);
        }
        pulsanti(f, s.Nome, s.Azienda ? "progettista" : "direttore");
        ls->addWidget(g);
    }
    {
        // The builder has a name but no title or company, so the group is made outside the table,
        // with the same import and export buttons.
        auto *g = new QGroupBox("Costruttore");
        auto *f = new QFormLayout(g);
        edCostruttore = EditTesto("Costruttore");
        f->addRow("Costruttore", edCostruttore);
        pulsanti(f, "Costruttore", "costruttore");
        ls->addWidget(g);
    }
    ls->addStretch();
    // addTab appends, so the base's pages keep their positions. The next step relies on that: it
    // takes the page at index 6 and needs its layout to be a form layout, which neither page added
    // here has.
    Pages->addTab(tabSoggetti, "Soggetti");

    // Altre informazioni: the register's groups come first.
    auto *altre = qobject_cast<QFormLayout *>(Pages->widget(6)->layout());
    pnlInterventoEdilizio = new QGroupBox("Riferimento caratteristiche intervento edilizio");
    {
        auto *f = new QFormLayout(pnlInterventoEdilizio);
        cbTipoIntervento = ComboCodici("ERTipoIntervento");
        f->addRow("Tipo intervento edilizio", cbTipoIntervento);
        cbTitoloAbilitativo = ComboCodici("ERTitoloAbilitativo");
        f->addRow("Titolo abilitativo", cbTitoloAbilitativo);
        // Number and date share one panel so that NumeroTitoloVisibile can show or hide them
        // together.
        pnlTitoloAbilitativo = new QWidget;
        auto *h = new QHBoxLayout(pnlTitoloAbilitativo);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel("Numero"));
        edTitoloAbilitativoNumero = EditTesto("ERTitoloAbilitativoNumero", 50);
        h->addWidget(edTitoloAbilitativoNumero);
        h->addWidget(new QLabel("del"));
        edTitoloAbilitativoData = new framework::ui::TqxDateEdit;
        h->addWidget(edTitoloAbilitativoData);
        f->addRow(pnlTitoloAbilitativo);
        // The date box is not in FEdit, so it has its own handler here and its own loading step in
        // Fill. An emptied date is stored as null.
        connect(edTitoloAbilitativoData, &framework::ui::TqxDateEdit::EditValueChanged, this, [this] {
            if (FLoading || !FModel) return;
            const Variant v = edTitoloAbilitativoData->EditValue();
            ModelloER()->SetCampo("ERTitoloAbilitativoData", v.IsNullOrEmpty() ? Variant::Null() : v);
            UpdateState();
        });
    }
    auto *procedura = new QGroupBox("Procedura di calcolo utilizzata");
    {
        auto *f = new QFormLayout(procedura);
        cbMetodoCalcolo = ComboCodici("ERMetodoCalcolo");
        f->addRow("Metodologia di calcolo", cbMetodoCalcolo);
        // Added without a label, since it refines the method chosen above it and is hidden when
        // the model says that method has no sub-method to choose.
        cbSottoMetodoCalcolo = ComboCodici("ERSottoMetodoCalcolo");
        cbSottoMetodoCalcolo->setMaxVisibleItems(9);
        f->addRow(cbSottoMetodoCalcolo);
    }
    auto *ep = new QGroupBox("Calcolo dell'indice EP");
    {
        auto *f = new QFormLayout(ep);
        cbOrigineDati = ComboCodici("EROrigineDati");
        f->addRow("Origine dei dati", cbOrigineDati);
        edOrigineDati = EditTesto("EROrigineDatiAltro", 500);
        f->addRow(edOrigineDati);
    }
    // The three groups go in at rows 0, 1 and 2, pushing the page's existing rows down. altre is
    // the result of a qobject_cast, so it would be null here if the page had another kind of
    // layout.
    altre->insertRow(0, pnlInterventoEdilizio);
    altre->insertRow(1, procedura);
    altre->insertRow(2, ep);

    // The register names each thermal generator by its own description.
    GridImpianti->setColumnCount(6);
    GridImpianti->horizontalHeaderItem(0)->setText("Generatore");
    // The sixth column, index 5, belongs to this form: Fill writes the descriptions into it and
    // the handler below reads them back.
    GridImpianti->setHorizontalHeaderItem(5, new QTableWidgetItem("Descrizione impianto"));
    // cellChanged is emitted for changes made by code too, so FLoading is what keeps Fill from
    // storing its own text. The generator is identified by the number in column 0's user data, not
    // by the row: with 7 stored there, typing " Caldaia " in column 5 saves "Caldaia" for
    // generator 7.
    connect(GridImpianti, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (FLoading || !FModel || c != 5 || !GridImpianti->item(r, 0) || !GridImpianti->item(r, 5)) return;
        ModelloER()->SetDescrizioneGeneratore(GridImpianti->item(r, 0)->data(Qt::UserRole).toInt(),
                                              GridImpianti->item(r, 5)->text().trimmed().toStdString());
        UpdateState();
    });

    // The reason's free text is not the register's.
    connect(cbRichiesta, &QComboBox::currentIndexChanged, this, [this] { edRichiesta->hide(); });
}

// Rebuilds the entries of the coded combos from the model's lists. It needs a model, which Fill
// has checked, and it discards the current selection, so the stored codes have to be selected
// again afterwards.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::RiempiCodici()
{
    auto *m = ModelloER();
    for (auto &[combo, campo] : FCombo) {
        // Clearing and refilling change the current index; with the signals blocked, no handler
        // takes that for a choice by the user.
        const QSignalBlocker blocco(combo);
        combo->clear();
        combo->addItem(QString());
        for (const auto &[id, testo] : m->Elenco(campo)) combo->addItem(QString::fromStdString(testo), id);
    }
}

// Fixes the base's second argument at 1, so callers of this form pass just the document. Execute
// does the same.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::Prepare(document::TDocument &Document)
{
    TAttestatoPrestazioneEnergetica2015Form::Prepare(Document, 1);
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::Execute(document::TDocument &Document)
{
    TAttestatoPrestazioneEnergetica2015Form::Execute(Document, 1);
}

// Loads the form from the model: the base's controls first, then the regional ones, so that where
// both touch a control the setting made here is the one that stays.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::Fill()
{
    TAttestatoPrestazioneEnergetica2015Form::Fill();
    auto *m = ModelloER();
    if (!m) return;
    // Set after the base Fill has returned, so the writes below are covered whatever value the
    // base leaves in the flag.
    FLoading = true;
    // The lists must be in place before the loop below, because findData can find a code just
    // among entries already added.
    RiempiCodici();
    const auto cert = [&](const std::string &n) { return m->Certificazioni.FieldByName(n).Value(); };
    for (auto &[combo, campo] : FCombo) {
        const Variant v = cert(campo);
        int i = 0;
        if (!v.IsNullOrEmpty()) {
            bool ok = false;
            // The code is compared as a number read from its text, so " 12 " still matches entry
            // 12. Text that is not a number selects the blank entry. A number not in the list
            // makes findData return -1, which std::max turns into 0, the blank entry again.
            const int k = TestoCampoER2015(v).trimmed().toInt(&ok);
            // A stored code the list does not hold shows as empty and is reported by the checks.
            i = ok ? std::max(0, combo->findData(k)) : 0;
        }
        combo->setCurrentIndex(i);
    }
    // A box is rewritten just when its text differs, because setText moves the cursor to the end
    // and clears the undo history.
    for (auto &[edit, campo] : FEdit)
        if (edit->text() != TestoCampoER2015(cert(campo))) edit->setText(TestoCampoER2015(cert(campo)));
    {
        const Variant d = cert("ERTitoloAbilitativoData");
        // A date value of zero counts as no date, like null, and leaves the box empty.
        edTitoloAbilitativoData->SetEditValue(d.IsNullOrEmpty() || d.AsDateTime() == 0 ? Variant::Null() : d);
    }
    const engine::TCaratteristiche &c = m->Caratteristiche;
    // Until the envelope has been calculated the boxes stay blank, so a figure that is missing
    // cannot be mistaken for a transmittance of zero.
    const auto mostra = [&](QLineEdit *e, double v) {
        e->setText(m->InvolucroCalcolato ? framework::ui::FormatFixed(v, 3) : QString());
    };
    mostra(edChiusureVerticaliU, c.ChiusureVerticaliU);
    mostra(edChiusureVerticaliUmedia, c.ChiusureVerticaliUmedia);
    mostra(edChiusureCoperturaU, c.ChiusureCoperturaU);
    mostra(edChiusureCoperturaUmedia, c.ChiusureCoperturaUmedia);
    mostra(edChiusureBasamentoU, c.ChiusureBasamentoU);
    mostra(edChiusureBasamentoUmedia, c.ChiusureBasamentoUmedia);
    mostra(edChiusureTrasparentiU, c.ChiusureTrasparentiU);
    mostra(edChiusureTrasparentiUmedia, c.ChiusureTrasparentiUmedia);
    cbChiusureCopertura->setEnabled(m->CoperturaModificabile);
    cbChiusureBasamento->setEnabled(m->BasamentoModificabile);
    cbTipoIntervento->setEnabled(m->TipoInterventoModificabile);
    edNumeroAppartamenti->setEnabled(m->NumeroAppartamentiModificabile());
    edRichiesta->hide();
    cbTipologiaEdilizia->parentWidget()->hide();
    // The page is looked up by its widget, so its position among the tabs does not matter. The
    // same model flag governs the building-work group on the other page.
    Pages->setTabVisible(Pages->indexOf(tabSoggetti), m->SoggettiVisibili);
    pnlInterventoEdilizio->setVisible(m->SoggettiVisibili);
    GridImpianti->horizontalHeaderItem(0)->setText("Generatore");
    for (int r = 0; r < GridImpianti->rowCount(); ++r) {
        // Without an item in column 0 there is no generator number to ask the model about.
        if (!GridImpianti->item(r, 0)) continue;
        const QString t = QString::fromStdString(m->DescrizioneGeneratore(GridImpianti->item(r, 0)->data(Qt::UserRole).toInt()));
        // The first load creates the cell; later ones change its text if it differs.
        if (!GridImpianti->item(r, 5)) GridImpianti->setItem(r, 5, new QTableWidgetItem(t));
        else if (GridImpianti->item(r, 5)->text() != t) GridImpianti->item(r, 5)->setText(t);
    }
    GridEdifici->setColumnHidden(1, !m->SezioniVisibili);
    if (m->SezioniVisibili) {
        // The section is one of the municipality's, chosen from the register's list.
        const auto sezioni = m->SezioniComune();
        for (int r = 0; r < GridEdifici->rowCount(); ++r) {
            // A row that already has a combo keeps it, so repeated loads do not build a second
            // one. A row without an item in column 1 has no cell for the code to be written to.
            if (GridEdifici->cellWidget(r, 1) || !GridEdifici->item(r, 1)) continue;
            auto *c = new QComboBox;
            // The blank entry carries an empty string as data, so choosing it empties the cell.
            c->addItem(QString(), QString());
            for (const auto &[codice, nome] : sezioni) c->addItem(QString::fromStdString(nome), QString::fromStdString(codice));
            const QString attuale = GridEdifici->item(r, 1)->text().trimmed();
            int i = c->findData(attuale);
            if (i < 0 && !attuale.isEmpty()) {
                // A stored code the register does not list stays visible until changed.
                c->addItem(attuale, attuale);
                // The added entry is the last one. With three sections listed, the blank entry
                // makes four; the unlisted code becomes the fifth, at index 4.
                i = c->count() - 1;
            }
            c->setCurrentIndex(std::max(i, 0));
            // Connected after the initial selection, so that selection is not written back. The
            // cell's item remains the holder of the code: the combo writes into it, which makes
            // the grid emit cellChanged as for an edited cell. The row is captured as a number,
            // tying the combo to that position.
            connect(c, &QComboBox::currentIndexChanged, this, [this, c, r] {
                if (FLoading || !GridEdifici->item(r, 1)) return;
                GridEdifici->item(r, 1)->setText(c->currentData().toString());
            });
            GridEdifici->setCellWidget(r, 1, c);
        }
    }
    GridEdifici->setColumnHidden(4, true);
    // Runs once codes and lists are loaded, since what is visible depends on the codes.
    // UpdateState waits until FLoading is off again.
    AggiornaVisibili();
    FLoading = false;
    UpdateState();
}

// Asks the model which optional controls apply to the current codes. It writes nothing to the
// model, so both Fill and the combos' handlers can call it at will.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::AggiornaVisibili()
{
    auto *m = ModelloER();
    if (!m) return;
    cbSottoMetodoCalcolo->setVisible(m->SottoMetodoVisibile());
    edOrigineDati->setVisible(m->AltroVisibile("EROrigineDati"));
    edCaratteristicheCostruttive->setVisible(m->AltroVisibile("ERCaratteristicheCostruttive"));
    edChiusureVerticali->setVisible(m->AltroVisibile("ERChiusureVerticali"));
    edChiusureCopertura->setVisible(m->AltroVisibile("ERChiusureCopertura"));
    edChiusureBasamento->setVisible(m->AltroVisibile("ERChiusureBasamento"));
    edChiusureTrasparenti->setVisible(m->AltroVisibile("ERChiusureTrasparenti"));
    // For roof and floor these panels hold the figures alone; whether their combos can be changed
    // is set separately in Fill.
    pnlChiusureCoperturaOpache->setVisible(m->PannelloCoperturaVisibile());
    pnlChiusureBasamento->setVisible(m->PannelloBasamentoVisibile());
    pnlTitoloAbilitativo->setVisible(m->NumeroTitoloVisibile());
}

// Supplies the step that writes the register file; the base's Esporta calls it with the file name
// and takes the returned text as the outcome message.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::EsportaXMLEsteso()
{
    Esporta(true, [this](const std::string &file) {
        // A schema set in SchemaSACE takes precedence over the program's own. The namespace is
        // read from the settings at each export, so a changed setting counts without reopening the
        // window.
        const std::string schema = SchemaSACE.empty() ? emiliaromagna::SchemaSACEProgrammaER() : SchemaSACE;
        ModelloER()->EsportaSACE(file, NamespaceImpostatoER2015(), schema);
        return QString("Esportazione XML effettuata con successo.");
    });
}

// Copies a subject from the certificate into the user's archive, the reverse of the import button.
// The archive is reached through the document's owner; when that is not a TDocsManager, or has no
// user archive, the method returns without a message.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form::EsportaSoggetto(const std::string &Colonna)
{
    auto *manager = dynamic_cast<framework::TDocsManager *>(FDocument->Owner());
    framework::TArchiveSoggetti *archivio = manager ? manager->GetUserArchiveSoggetti() : nullptr;
    if (!archivio) return;
    try {
        ModelloER()->EsportaSoggetto(*archivio, Colonna);
    } catch (const EWarning &e) {
        // The warning's carriage returns become line feeds, so its parts show on separate lines.
        Warn(QString::fromUtf8(e.what()).replace('\r', '\n'));
        return;
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
        return;
    }
    // Reached just when the export threw nothing, as both handlers above return.
    framework::ui::MessageDlg("Esportazione nell'archivio utente avvenuta con successo.",
                              framework::ui::TMsgDlgType::Information, QMessageBox::Ok, this);
}

// Makes the window available as an output target under its class name. A request without a
// document does nothing.
void RegistraAttestatoEmiliaRomagna2015()
{
    editor::RegistraDestinazioneUscita("TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form",
                                       [](const editor::TRichiestaUscita &r) {
                                           if (!r.Document) return;
                                           // Moves the document to the requested certification
                                           // before the window opens, because Fill reads the
                                           // current record. A request that names none works on
                                           // the record already current.
                                           if (!r.Certificazione.IsNullOrEmpty())
                                               r.Document->Certificazioni.Locate("ID", r.Certificazione);
                                           TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form dialog(
                                               static_cast<QWidget *>(r.Owner));
                                           dialog.Execute(*r.Document);
                                       });
}

}  // namespace kelvo::certificates::ui
