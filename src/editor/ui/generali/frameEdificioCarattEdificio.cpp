/*
 * Builds two pages of the project's general data, the building characteristics and the list of
 * attached drawings, and binds their controls to record fields. On the first page, a data change
 * either refreshes the visibility of the whole page or, for a few named fields, just the part that
 * depends on them. BindData holds back those notifications while the base class binds, then
 * refreshes once. Some buttons call dialogs registered in a shared table; the values they
 * calculate return to the record through Scrivi.
 */
#include "frameEdificioCarattEdificio.h"
#include "editor/ui/VaiAlControllo.h"

#include "archives/ui/ScreenTipController.h"
#include "editor/CarattEdificioRegole.h"
#include "editor/TestiNormativi.h"
#include "editor/ui/CampiPagina.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmRibbon.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using document::TDocument;
using framework::ui::GuardAction;

// One table for the whole program, built on first use. The page looks into it at each refresh and
// each click, so a dialog registered after the page was built is picked up at the next refresh.
TDialoghiCarattEdificio &DialoghiCarattEdificio()
{
    static TDialoghiCarattEdificio dialoghi;
    return dialoghi;
}

namespace {

// The number is stored as the item's user data and differs from its position in lists that start
// at 1: Gesso is at index 0 with value 1. Reordering the entries is harmless to that data,
// renumbering them is not.
QComboBox *SceltaCaratt(const char *nome, std::initializer_list<std::pair<int, const char *>> voci)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    for (const auto &[valore, testo] : voci) c->addItem(QString::fromUtf8(testo), valore);
    return c;
}

QCheckBox *CasellaCaratt(const char *nome, const char *testo)
{
    auto *c = new QCheckBox(QString::fromUtf8(testo));
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// A field with its unit and, where given, its help tip.
QWidget *RigaConUnita(QWidget *campo, const char *unita, const char *titolo = nullptr, const char *testo = nullptr)
{
    // Layout order is field, unit, tip, stretch, with unit and tip left out when null. The stretch
    // at the end keeps the field to the left. Costruisci relies on these positions when it inserts
    // a button into a finished row.
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(campo);
    if (unita) l->addWidget(new QLabel(QString::fromUtf8(unita)));
    if (titolo) {
        auto *tip = new archives::ui::TScreenTipHolder(w);
        tip->SetControl(campo);
        tip->SetScreenTip(QString::fromUtf8(titolo), QString::fromUtf8(testo));
        l->addWidget(tip);
    }
    l->addStretch(1);
    return w;
}

const char *kTipCogenerazioneTitolo = "Energia elettrica prodotta dal cogeneratore";
const char *kTipCogenerazione =
    "Qualora sia presente un cogeneratore, l'energia elettrica prodotta viene esportata. Spuntando la casella, "
    "l'energia elettrica esportata viene detratta dal fabbisogno di energia primaria dell'edificio (qualora sia "
    "consentito dalle norme vigenti) altrimenti viene ignorata ai fini del calcolo dell'indice di prestazione "
    "energetica.";
const char *kTipRinnovabiliTitolo = "Energia elettrica prodotta da fonti rinnovabili";
const char *kTipEtapdcTitolo = "Rapporto tra produzione elettricità e energia primaria";
const char *kTipEtapdc =
    "Rapporto tra la produzione totale lorda di elettricità e il consumo di energia primaria per la produzione di "
    "energia. È calcolato come media a livello UE sulla base dei dati Eurostat (default 0,4) ed è utilizzato per "
    "la determinazione della quantità di energia aerotermica, geotermica o idrotermica catturata dalle pompe di "
    "calore da considerarsi energia da fonti rinnovabili.";

} // namespace

// The document is looked up from the owner and stays null if none of the right type is found; the
// methods that dereference document_ test it first.
TEdificioCarattEdificioFrame::TEdificioCarattEdificioFrame(QWidget *owner) : TPageBase(owner)
{
    document_ = dynamic_cast<TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioCarattEdificioFrame::TEdificioCarattEdificioFrame(TDocument &Document, QWidget *owner)
    : TPageBase(owner), document_(&Document)
{
    Costruisci();
}

// The handler captures this and uses members of this class, which are gone by the time the base
// class is destroyed; clearing it stops a late notification from reaching them.
TEdificioCarattEdificioFrame::~TEdificioCarattEdificioFrame() { DataSource.OnDataChange = nullptr; }

// Runs once, from either constructor. Widgets are created without a parent and get one when their
// layout is installed. The change handler is attached last, when every control it touches exists.
void TEdificioCarattEdificioFrame::Costruisci()
{
    setObjectName(QStringLiteral("EdificioCarattEdificioFrame"));
    auto *layout = new QVBoxLayout(Content());

    grpCapacita = new QGroupBox(QStringLiteral("Calcolo capacità termica interna"));
    auto *fc = new QFormLayout(grpCapacita);
    auto *piani = CampoNumero(*this, "CT_Piani", QStringLiteral("0"), 1, 100);
    QComboBox *intonaci = SceltaCaratt("cbCT_Intonaci", {{1, "Gesso"}, {2, "Malta"}});
    QComboBox *isolamento = SceltaCaratt("cbCT_Isolamento", {{1, "Interno"}, {2, "Assente / Esterno"}});
    QComboBox *pareti = SceltaCaratt("cbCT_Pareti", {{1, "Leggere / blocchi"}, {2, "Medie"}, {3, "Pesanti"}});
    QComboBox *pavimenti = SceltaCaratt("cbCT_Pavimenti", {{1, "Tessile"}, {2, "Legno"}, {3, "Piastrelle"}});
    // The names the data checks give these fields.
    NomiVerifica(piani, {"cbPiani"});
    // The control's own object name, cbCT_Intonaci, differs from the name the checks use,
    // cbIntonaci, hence the extra name. The same goes for the three lists below.
    NomiVerifica(intonaci, {"cbIntonaci"});
    NomiVerifica(isolamento, {"cbIsolamento"});
    NomiVerifica(pareti, {"cbPareti"});
    NomiVerifica(pavimenti, {"cbPavimenti"});
    edCapacitaTermica = new QLineEdit;
    edCapacitaTermica->setObjectName(QStringLiteral("edCapacitaTermica"));
    framework::ui::SetReadOnlyByRule(edCapacitaTermica);
    edCapacitaTermica->setAlignment(Qt::AlignRight);
    edCapacitaTermica->setMaximumWidth(120);
    fc->addRow(QStringLiteral("Numero piani"), RigaConUnita(piani, nullptr));
    fc->addRow(QStringLiteral("Intonaci"), intonaci);
    fc->addRow(QStringLiteral("Isolamento"), isolamento);
    fc->addRow(QStringLiteral("Pareti esterne"), pareti);
    fc->addRow(QStringLiteral("Pavimenti"), pavimenti);
    fc->addRow(QStringLiteral("Capacità termica interna"), RigaConUnita(edCapacitaTermica, "kJ/m²K"));
    layout->addWidget(grpCapacita);

    grpRinnovabili = new QGroupBox(QStringLiteral("Energia elettrica prodotta mediante fonti rinnovabili"));
    auto *fr = new QFormLayout(grpRinnovabili);
    QComboBox *prodotta = SceltaCaratt("cbEnergiaElettricaProdotta",
                                       {{0, "Copre solo gli ausiliari elettrici"},
                                  {1, "Copre solo gli ausiliari elettrici e le pompe di calore elettriche"},
                                  {2, "Copre tutto il fabbisogno di energia elettrica"}});
    QComboBox *esportata = SceltaCaratt("cbEnergiaElettricaEsportata", {{0, "Non viene esportata"},
                                                                        {1, "Viene temporaneamente esportata e riconsegnata"},
                                                                        {2, "Viene completamente esportata"}});
    // The Liguria checks name the choice of the produced electricity so.
    NomiVerifica(prodotta, {"cbEnergiaElettrica"});
    // Kept in a local so that the pointer from c_str() stays valid during the call below, where
    // the text is copied into a QString. BindData sets this tip again.
    const std::string tipRinnovabili = TipEnergiaElettricaRinnovabile(DataApplicazioneVerifiche(document_));
    fr->addRow(QStringLiteral("Calcolo fabbisogno"),
               RigaConUnita(prodotta, nullptr, kTipRinnovabiliTitolo, tipRinnovabili.c_str()));
    fr->addRow(QStringLiteral("Energia esportata"), esportata);
    layout->addWidget(grpRinnovabili);

    grpConversione = new QGroupBox(QStringLiteral("Conversione in energia primaria"));
    auto *fe = new QFormLayout(grpConversione);
    fe->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    cefpel = CampoNumero(*this, "fpel", QStringLiteral(",0.000"));
    cefpelren = CampoNumero(*this, "fpelren", QStringLiteral(",0.000"));
    btnCalcolaFpel = new QPushButton(QStringLiteral("Calcola fattore di conversione"));
    btnCalcolaFpel->setObjectName(QStringLiteral("btnCalcolaFpel"));
    auto *rigaFpel = RigaConUnita(cefpel, "kWh,p/kWh,el");
    // Index 2 is just after the field (0) and the unit label (1), and before the stretch. A change
    // in the order or number of items in RigaConUnita moves the button.
    qobject_cast<QHBoxLayout *>(rigaFpel->layout())->insertWidget(2, btnCalcolaFpel);
    auto *testoFpel = new QLabel(QStringLiteral("Fattore di conversione dell'energia elettrica non rinnovabile"));
    testoFpel->setWordWrap(true);
    auto *testoFpelren = new QLabel(QStringLiteral("Fattore di conversione dell'energia elettrica rinnovabile"));
    testoFpelren->setWordWrap(true);
    fe->addRow(testoFpel, rigaFpel);
    fe->addRow(testoFpelren, RigaConUnita(cefpelren, "kWh,p/kWh,el"));
    chkDetraiCogenerazione = CasellaCaratt("chkDetraiCogenerazione", "Detrai dal fabbisogno di energia primaria l'energia "
                                                                     "elettrica prodotta dal cogeneratore");
    // The row is kept as a panel so that AggiornaVisibilita can hide the check box and its tip
    // together.
    pnlCogenerazione = RigaConUnita(chkDetraiCogenerazione, nullptr, kTipCogenerazioneTitolo, kTipCogenerazione);
    fe->addRow(pnlCogenerazione);
    ceetapdc = CampoNumero(*this, "etapdc", QStringLiteral(",0.000"));
    pnlEtapdc = new QWidget;
    auto *le = new QHBoxLayout(pnlEtapdc);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(new QLabel(QStringLiteral("Rapporto tra produzione elettricità e energia primaria")));
    le->addWidget(RigaConUnita(ceetapdc, nullptr, kTipEtapdcTitolo, kTipEtapdc), 1);
    fe->addRow(pnlEtapdc);
    layout->addWidget(grpConversione);

    chkPubblico = CasellaCaratt("chkPubblico", "Edificio pubblico");
    chkUsoPubblico = CasellaCaratt("chkUsoPubblico", "Edificio ad uso pubblico");
    chkCentroStorico = CasellaCaratt("chkCentroStorico", kCentroStorico);
    layout->addWidget(chkPubblico);
    layout->addWidget(chkUsoPubblico);
    layout->addWidget(chkCentroStorico);

    grpTeleriscaldamento = new QGroupBox(QStringLiteral("Teleriscaldamento"));
    auto *lt = new QVBoxLayout(grpTeleriscaldamento);
    // A long caption: the box's text wraps in a label beside it.
    chkTeleriscaldamento = CasellaCaratt("chkEsisteTeleriscaldamento", "");
    auto *testoTele = new QLabel(QStringLiteral("L'edificio è ad una distanza inferiore a 1000 m da una rete di "
                                                "teleriscaldamento o è in presenza di progetti approvati per la "
                                                "realizzazione di tale rete"));
    testoTele->setWordWrap(true);
    testoTele->setBuddy(chkTeleriscaldamento);
    auto *rigaTele = new QHBoxLayout;
    // Aligned to the top so the box stays level with the first line when the label wraps.
    rigaTele->addWidget(chkTeleriscaldamento, 0, Qt::AlignTop);
    rigaTele->addWidget(testoTele, 1);
    lt->addLayout(rigaTele);
    // Holds the description and the memo together, since both are shown only while the district
    // heating flag is set.
    pnlTeleriscaldamento = new QWidget;
    auto *lp = new QVBoxLayout(pnlTeleriscaldamento);
    lp->setContentsMargins(0, 0, 0, 0);
    auto *descrizione = new QLabel(QStringLiteral("Descrivere le opere edili ed impiantistiche previste necessarie "
                                                  "al collegamento alle reti.\nSe non sono state predisposte opere "
                                                  "inserire la motivazione"));
    descrizione->setWordWrap(true);
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("edTeleriscaldamento"));
    memo->setMaximumHeight(80);
    lp->addWidget(descrizione);
    lp->addWidget(memo);
    lt->addWidget(pnlTeleriscaldamento);
    layout->addWidget(grpTeleriscaldamento);

    // A panel around both buttons, so the whole row can disappear when neither is available.
    pnlEstivo = new QWidget;
    auto *ls = new QHBoxLayout(pnlEstivo);
    ls->setContentsMargins(0, 0, 0, 0);
    btnOstruzioni = new QPushButton(QStringLiteral("Dati edificio adiacente"));
    btnOstruzioni->setObjectName(QStringLiteral("btnOstruzioni"));
    btnDatiEstivo = new QPushButton(QStringLiteral("Dati edificio calcolo estivo"));
    btnDatiEstivo->setObjectName(QStringLiteral("btnDatiEstivo"));
    ls->addWidget(btnOstruzioni);
    ls->addWidget(btnDatiEstivo);
    ls->addStretch(1);
    layout->addWidget(pnlEstivo);
    layout->addStretch(1);

    // The second argument is the field name in the bound record. The numeric fields are not in
    // this list: they were given the page and their field name on creation by CampoNumero.
    Bind(intonaci, "CT_Intonaci");
    Bind(isolamento, "CT_Isolamento");
    Bind(pareti, "CT_Pareti");
    Bind(pavimenti, "CT_Pavimenti");
    Bind(prodotta, "EnergiaElettricaProdotta");
    Bind(esportata, "EnergiaElettricaEsportata");
    Bind(chkDetraiCogenerazione, "DetraiCogenerazione");
    Bind(chkPubblico, "Pubblico");
    Bind(chkUsoPubblico, "UsoPubblico");
    Bind(chkCentroStorico, "CentroStorico");
    Bind(chkTeleriscaldamento, "EsisteTeleriscaldamento");
    Bind(memo, "Teleriscaldamento");

    // "Edificio pubblico" is written at once: the other flag depends on it.
    connect(chkPubblico, &QCheckBox::clicked, this, [this] {
        GuardAction([this] {
            // clicked is emitted for user actions and not when code sets the box, so loading a
            // record does not post. A dataset already in browse state has nothing pending and is
            // left alone.
            if (db::TDataSet *ds = DataSource.DataSet(); ds && ds->State() != db::dsBrowse) ds->Post();
        }, this);
    });
    connect(btnCalcolaFpel, &QPushButton::clicked, this, [this] {
        GuardAction([this] {
            // An empty factor is passed to the calculator as 0.0.
            double fpel = cefpel->EditValue().IsNullOrEmpty() ? 0.0 : cefpel->EditValue().AsFloat();
            // The function is tested before the call because calling an empty std::function
            // throws. The record is written only when the dialog returns true, so a cancelled
            // calculation leaves the field as it was.
            if (DialoghiCarattEdificio().CalcolaFpel && DialoghiCarattEdificio().CalcolaFpel(this, fpel))
                Scrivi("fpel", Variant(fpel));
        }, this);
    });
    connect(btnOstruzioni, &QPushButton::clicked, this, [this] {
        GuardAction([this] {
            if (document_ && DialoghiCarattEdificio().OstruzioniEdificio)
                DialoghiCarattEdificio().OstruzioniEdificio(this, *document_);
        }, this);
    });
    connect(btnDatiEstivo, &QPushButton::clicked, this, [this] {
        GuardAction([this] {
            db::TDataSet *ds = DataSource.DataSet();
            // Filled in by the dialog and written to ProfiloImpiantoRaff only if it returns true;
            // the dialog also receives the dataset itself.
            int profilo = 0;
            if (ds && DialoghiCarattEdificio().DatiEstivoEdificio &&
                DialoghiCarattEdificio().DatiEstivoEdificio(this, *ds, profilo))
                Scrivi("ProfiloImpiantoRaff", Variant(profilo));
        }, this);
    });
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) {
        // Notifications during BindData are dropped, as the page is only partly bound then;
        // BindData makes up for them with a full refresh.
        if (guardia_) return;
        // No field means the change is not tied to a single one, so everything is recomputed.
        if (!field) {
            AggiornaVisibilita();
            return;
        }
        // Only fields with a visible side effect are handled. Setting Pubblico hides the
        // public-use box, clearing it shows the box again; EsisteTeleriscaldamento works the other
        // way round, showing its panel when set. The same two rules are applied in
        // AggiornaVisibilita and must be kept in step.
        const std::string &n = field->FieldName();
        if (n == "CT_Intonaci" || n == "CT_Piani" || n == "CT_Pavimenti" || n == "CT_Pareti" || n == "CT_Isolamento")
            MostraCapacitaTermica();
        else if (n == "Pubblico")
            chkUsoPubblico->setVisible(!field->AsBoolean());
        else if (n == "EsisteTeleriscaldamento")
            pnlTeleriscaldamento->setVisible(field->AsBoolean());
    };
}

// Does nothing without a dataset or on a page that is not editable, so callers need not check. The
// record is left in edit state: posting is not done here.
void TEdificioCarattEdificioFrame::Scrivi(const std::string &Campo, const Variant &Valore)
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !Editable()) return;
    // Edit must come before SetValue, since a dataset in browse state is not open to changes.
    ds->Edit();
    ds->FieldByName(Campo).SetValue(Valore);
}

void TEdificioCarattEdificioFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    // While this is set, the change handler ignores every notification the binding causes.
    guardia_ = true;
    try {
        TPageBase::BindData(dataSets, editable);
    } catch (...) {
        // The guard is lowered on failure too; left raised, the page would ignore all later
        // changes.
        guardia_ = false;
        throw;
    }
    guardia_ = false;
    // Called after the guard is lowered and the new data is bound, replacing the notifications
    // that were skipped.
    AggiornaVisibilita();
    // The tip names the law of the document's date.
    for (auto *tip : findChildren<archives::ui::TScreenTipHolder *>())
        if (tip->Control() && tip->Control()->objectName() == QStringLiteral("cbEnergiaElettricaProdotta"))
            tip->SetScreenTip(
                QString::fromUtf8(kTipRinnovabiliTitolo),
                QString::fromStdString(TipEnergiaElettricaRinnovabile(DataApplicazioneVerifiche(document_))));
}

// Recomputes visibility from the rules for the document, the registered dialogs and the current
// record. It can be called repeatedly, since each state is set outright and not toggled.
void TEdificioCarattEdificioFrame::AggiornaVisibilita()
{
    // Without an open general record there is nothing to decide from, and the controls keep their
    // present state.
    if (!document_ || !document_->DatiGenerali.Active()) return;
    const TVisibilitaCarattEdificio v = VisibilitaCarattEdificio(*document_);
    grpCapacita->setVisible(v.CapacitaTermica);
    grpTeleriscaldamento->setVisible(v.Teleriscaldamento);
    pnlCogenerazione->setVisible(v.Cogenerazione);
    // The renewables group follows the same flag as the cogeneration row, so the two appear and
    // vanish together.
    grpRinnovabili->setVisible(v.Cogenerazione);
    pnlEtapdc->setVisible(v.Etapdc);
    const TDialoghiCarattEdificio &d = DialoghiCarattEdificio();
    // Two conditions must hold: the rules allow summer data and a dialog is registered. With the
    // first true and no dialog, the button stays hidden.
    btnOstruzioni->setVisible(v.DatiEstivi && bool(d.OstruzioniEdificio));
    btnDatiEstivo->setVisible(v.DatiEstivi && bool(d.DatiEstivoEdificio));
    // isVisibleTo tells whether a button would show if its panel did. isVisible would be false for
    // both while the page or panel is hidden, and the panel could then never come back.
    pnlEstivo->setVisible(btnOstruzioni->isVisibleTo(pnlEstivo) || btnDatiEstivo->isVisibleTo(pnlEstivo));
    btnCalcolaFpel->setVisible(bool(d.CalcolaFpel));
    chkCentroStorico->setText(QString::fromStdString(v.DidascaliaCentroStorico));
    db::TDataSet &g = document_->DatiGenerali;
    // Guards the field reads below: with no record, the public-use box is shown and the district
    // heating panel is hidden.
    const bool dati = !g.IsEmpty();
    chkUsoPubblico->setVisible(!(dati && g.FieldByName("Pubblico").AsBoolean()));
    pnlTeleriscaldamento->setVisible(dati && g.FieldByName("EsisteTeleriscaldamento").AsBoolean());
    MostraCapacitaTermica();
}

void TEdificioCarattEdificioFrame::MostraCapacitaTermica()
{
    if (!document_) return;
    // Only EWarning is treated as an expected lack of data: the box is emptied and the reason
    // moves to its tooltip. Other exceptions pass to the caller.
    try {
        edCapacitaTermica->setText(QString::fromStdString(TestoCapacitaTermica(*document_)));
        // Removes the reason left by an earlier failure, which would otherwise stay beside a valid
        // value.
        edCapacitaTermica->setToolTip(QString());
    } catch (const EWarning &e) {
        // Without the technical archive there is nothing to look up.
        edCapacitaTermica->clear();
        edCapacitaTermica->setToolTip(QString::fromUtf8(e.what()));
    }
}

// The three boxes come from one table, in which the field name serves twice: Piante gives the
// object name chkPiante and the bound field Piante. Adding a drawing takes one more entry, whose
// name must be a field of the bound record.
TEdificioFattoriTipologiciFrame::TEdificioFattoriTipologiciFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName(QStringLiteral("EdificioFattoriTipologiciFrame"));
    auto *layout = new QVBoxLayout(Content());
    const struct {
        const char *Campo, *Testo;
    } caselle[] = {
        {"Piante", "Piante di ciascun piano degli edifici con orientamento e indicazione d'uso prevalente dei singoli "
                   "locali"},
        {"Prospetti", "Prospetti e sezioni degli edifici con evidenziazione di eventuali sistemi di protezione solare"},
        {"Elaborati", "Elaborati grafici relativi ad eventuali sistemi solari passivi specificatamente progettati per "
                      "favorire lo sfruttamento degli apporti solari"},
    };
    for (const auto &c : caselle) {
        // The joined name is a temporary that lives until the end of this statement, long enough
        // for CasellaCaratt to copy it.
        auto *casella = CasellaCaratt((std::string("chk") + c.Campo).c_str(), c.Testo);
        layout->addWidget(casella);
        Bind(casella, c.Campo);
    }
    layout->addStretch(1);
}

} // namespace kelvo::editor::ui
