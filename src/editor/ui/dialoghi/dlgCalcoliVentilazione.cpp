/*
 * Drives two ventilation calculators whose rules sit in the impianti functions, while the code
 * here moves values between widgets and those rules. Prepara fills a dialog from stored values,
 * the change handlers adapt the lists and panels to each choice, and Ricalcola gathers the inputs,
 * calls the rule and shows the result. Both dialogs share the loading_ convention: while it is
 * set, Ricalcola does nothing, so code that writes several fields sets it first and recalculates
 * afterwards. After Execute the caller reads the outcome through the getters, which work on the
 * widgets themselves.
 */
#include "dlgCalcoliVentilazione.h"
#include "editor/EdificioZona.h"

#include "editor/ui/EditorUiLocali.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/ADODB.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace imp = editor::impianti;

namespace {

// Created without a parent; the layout that receives the list gives it one.
QComboBox *ListaLarga(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(300);
    return c;
}

// A row of a caption, an editor and its unit in a form of its own panel.
void RigaIn(QFormLayout *f, const QString &caption, QWidget *editor, const QString &unit = {})
{
    // The form gets this wrapper and not the editor, so labelForField finds the caption for the
    // wrapper only. A row whose caption must be looked up by its editor has to be added directly.
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(editor);
    if (!unit.isEmpty()) h->addWidget(new QLabel(unit));
    h->addStretch();
    f->addRow(caption, w);
}

// Hands back the panel through w and returns its form. The panel is kept so that a whole group of
// rows can be shown or hidden at once; it has no parent until it is added to a layout.
QFormLayout *PannelloModulo(QWidget *&w, const char *name)
{
    w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto *f = new QFormLayout(w);
    f->setContentsMargins(0, 0, 0, 0);
    return f;
}

// A missing field, a closed dataset and one without rows all give Null, so callers need no checks
// of their own before asking for a stored choice.
Variant Campo(db::TDataSet &ds, const char *campo)
{
    const db::TField *f = ds.FindField(campo);
    return f && ds.Active() && !ds.IsEmpty() ? f->Value() : Variant::Null();
}

// The combo's item data as a value, Null without a choice.
Variant Scelto(const QComboBox *c)
{
    const QVariant v = c->currentData();
    return v.isValid() ? Variant(v.toInt()) : Variant::Null();
}

// Falls back to the first entry when the value is empty or not in the list, and to no selection
// only when the list is empty. A stored id 7 in a list of 1, 2 and 3 therefore selects 1.
void SelezionaDato(QComboBox *c, const Variant &v)
{
    const int i = v.IsNullOrEmpty() ? -1 : c->findData(v.AsInteger());
    c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
}

} // namespace

// --- design ventilation flow ------------------------------------------------------------

TCalcolaPortataVentilazione::TCalcolaPortataVentilazione(db::TADOConnection *Archivio, QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcola portata di ventilazione"), parent)
{
    cbClasse = ListaLarga("cbClasse");
    if (Archivio) {
        auto q = db::NewSQLQuery(*Archivio, "SELECT ID, Classificazione, Descrizione FROM Classificazioni ORDER BY ID");
        for (q->Open(); !q->Eof(); q->Next())
            cbClasse->addItem(QString::fromStdString(CodiceClassificazione(q->FieldByName("ID").AsInteger(), q->FieldByName("Classificazione").AsString()) + " - " +
                                                     q->FieldByName("Descrizione").AsString()),
                              q->FieldByName("ID").AsInteger());
        // All the room kinds are read once here, so cbClasseChange can filter them in memory
        // without going back to the archive.
        auto p = db::NewSQLQuery(*Archivio, "SELECT * FROM Portata");
        for (p->Open(); !p->Eof(); p->Next()) {
            TLocale l;
            l.ID = p->FieldByName("ID").AsInteger();
            // A row without a category is filed under category 0.
            l.Classe = p->FieldByName("Classe").IsNull() ? 0 : p->FieldByName("Classe").AsInteger();
            l.Descrizione = p->FieldByName("Descrizione").AsString();
            // Kept as Variants so that an empty figure stays distinct from 0 when
            // ApplicaLocalePortata receives it.
            l.Valori.Qop = p->FieldByName("Qop").Value();
            l.Valori.ns = p->FieldByName("ns").Value();
            l.Valori.Qos = p->FieldByName("Qos").Value();
            l.Valori.n = p->FieldByName("n").Value();
            l.Valori.Calcola = !p->FieldByName("Calcola").IsNull() && p->FieldByName("Calcola").AsBoolean();
            locali_.push_back(std::move(l));
        }
    }
    // Without the archive the categories are still offered by their ordinal.
    if (cbClasse->count() == 0)
        for (int i = 0; i <= 14; ++i) cbClasse->addItem(QStringLiteral("Categoria %1").arg(i), i);
    Form->addRow(QStringLiteral("Categoria edificio"), cbClasse);
    ceArea = detail::CampoValore("ceArea", 3, false);
    Riga(QStringLiteral("Area zona"), ceArea, QStringLiteral("m²"));
    ceVolume = detail::CampoValore("ceVolume", 3, false);
    Riga(QStringLiteral("Volume zona"), ceVolume, QStringLiteral("m³"));
    cbRicambioFisso = new QCheckBox(QStringLiteral("Tasso di ricambio d'aria fissato"));
    cbRicambioFisso->setObjectName(QStringLiteral("cbRicambioFisso"));
    Form->addRow(cbRicambioFisso);

    QFormLayout *fl = PannelloModulo(pnlLocale, "pnlLocale");
    cbTipoLocale = ListaLarga("cbTipoLocale");
    fl->addRow(QStringLiteral("Tipo locale"), cbTipoLocale);
    cbTipoCalcolo = ListaLarga("cbTipoCalcolo");
    // The position in this list is used as the calculation type throughout (currentIndex, not the
    // item data), so the order 0, 1, 2 must not change.
    cbTipoCalcolo->addItem(QStringLiteral("Portata d'aria specifica per persona"), 0);
    cbTipoCalcolo->addItem(QStringLiteral("Portata d'aria specifica per unità di superficie"), 1);
    cbTipoCalcolo->addItem(QStringLiteral("Ricambi d'aria"), 2);
    fl->addRow(QStringLiteral("Tipo di calcolo"), cbTipoCalcolo);
    pcTipo = new QStackedWidget;
    pcTipo->setObjectName(QStringLiteral("pcTipo"));
    QWidget *paginaPersona = nullptr, *paginaSuperficie = nullptr;
    QFormLayout *fp = PannelloModulo(paginaPersona, "pagePersona");
    ceQop = detail::CampoValore("ceQop", 3, false);
    RigaIn(fp, QStringLiteral("Portata d'aria per persona (Qop)"), ceQop, QStringLiteral("l/s persona"));
    cbLocalePubblico = new QCheckBox(QStringLiteral("Locale di pubblico spettacolo o di riunione"));
    cbLocalePubblico->setObjectName(QStringLiteral("cbLocalePubblico"));
    fp->addRow(cbLocalePubblico);
    QFormLayout *fs = PannelloModulo(paginaSuperficie, "pageSuperficie");
    ceQos = detail::CampoValore("ceQos", 3, false);
    RigaIn(fs, QStringLiteral("Portata d'aria per unità di superficie (Qos)"), ceQos, QStringLiteral("l/s m²"));
    // The pages must be added in the order of calculation types 0 and 1, because
    // cbTipoCalcoloChange uses the type as page index. Type 2 has no page; the stack is hidden for
    // it.
    pcTipo->addWidget(paginaPersona);
    pcTipo->addWidget(paginaSuperficie);
    fl->addRow(pcTipo);
    QFormLayout *fa = PannelloModulo(pnlAffollamento, "pnlAffollamento");
    cens = detail::CampoValore("cens", 3, false);
    RigaIn(fa, QStringLiteral("Affollamento (ns)"), cens, QStringLiteral("persone/m²"));
    ceQope = detail::CampoValore("ceQope", 3, true);
    RigaIn(fa, QStringLiteral("Portata d'aria effettiva per persona (Qope)"), ceQope, QStringLiteral("l/s persona"));
    fl->addRow(pnlAffollamento);
    QFormLayout *fc = PannelloModulo(pnlCoefficienti, "pnlCoefficienti");
    ceEfficienza = detail::CampoValore("ceEfficienza", 3, false);
    ceEfficienza->SetMinValue(0);
    ceEfficienza->SetMaxValue(1);
    RigaIn(fc, QStringLiteral("Efficienza convenzionale (εv)"), ceEfficienza);
    ceCoefficiente = detail::CampoValore("ceCoefficiente", 3, false);
    ceCoefficiente->SetMinValue(0);
    ceCoefficiente->SetMaxValue(2);
    RigaIn(fc, QStringLiteral("Coefficiente correttivo per impianti misti (C1)"), ceCoefficiente);
    fl->addRow(pnlCoefficienti);
    Form->addRow(pnlLocale);
    ceQve0 = detail::CampoValore("ceQve0", 3, true);
    Riga(QStringLiteral("Portata di ventilazione di riferimento (Qve,0)"), ceQve0, QStringLiteral("m³/h"));
    cen = detail::CampoValore("cen", 3, false);
    Riga(QStringLiteral("Ricambi d'aria (n)"), cen, QStringLiteral("vol/h"));

    // Connected after the widgets exist and the category list is filled, so no handler runs during
    // construction. The list of rooms stays empty until Prepara calls cbClasseChange.
    connect(cbClasse, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbClasseChange(); });
    connect(cbTipoLocale, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbTipoLocaleChange(); });
    connect(cbTipoCalcolo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbTipoCalcoloChange(); });
    connect(cbRicambioFisso, &QCheckBox::toggled, this, [this] { cbRicambioFissoClick(); });
    connect(cbLocalePubblico, &QCheckBox::toggled, this, [this] { Ricalcola(); });
    for (TqxCurrencyEdit *e : {ceArea, ceVolume, ceQop, ceQos, cens, ceEfficienza, ceCoefficiente})
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this] { Ricalcola(); });
    connect(cen, &TqxCurrencyEdit::EditValueChanged, this, [this] {
        OKButton->setEnabled(!cen->EditValue().IsNullOrEmpty());
        // When cen is read-only it holds a result, and recalculating from it would feed the output
        // back as an input. When it is editable, the user's rate is the input of the calculation.
        if (!cen->isReadOnly()) Ricalcola();
    });
}

void TCalcolaPortataVentilazione::Prepara(const Variant &Classe, const Variant &PortataMinVentNaturale,
                                          const Variant &TipoLocaleVentilazione, const Variant &Ricambi,
                                          const Variant &Qos, const Variant &Affollamento, const Variant &Qop,
                                          const Variant &CoeffCorrettivo, const Variant &Efficienza, int TipoCalcolo,
                                          int Altitudine, double Volume, double Area)
{
    // Holds back Ricalcola while the fields are only partly filled.
    loading_ = true;
    altitudine_ = Altitudine;
    // A category supplied by the caller is fixed: the list is disabled and GetClasse returns Null.
    // Without one, category 0 is preselected and the user may change it.
    classeBloccata_ = !Classe.IsNullOrEmpty();
    SelezionaDato(cbClasse, classeBloccata_ ? Classe : Variant(0));
    cbClasse->setEnabled(!classeBloccata_);
    // Called explicitly because selecting the entry that is already current emits no signal, and
    // the list of rooms would then not be filled.
    cbClasseChange();
    ceArea->SetEditValue(Variant(Area));
    ceVolume->SetEditValue(Variant(Volume));
    // Must come before the stored figures below. Selecting a room runs cbTipoLocaleChange even
    // while loading, and that writes figures derived from the room into the same fields.
    SelezionaDato(cbTipoLocale, TipoLocaleVentilazione);
    // An out-of-range type is brought to the nearest valid one, so -1 becomes 0 and 5 becomes 2.
    cbTipoCalcolo->setCurrentIndex(std::clamp(TipoCalcolo, 0, 2));
    ceQop->SetEditValue(Qop);
    cens->SetEditValue(Affollamento);
    ceQos->SetEditValue(Qos);
    cen->SetEditValue(Ricambi);
    // No stored minimum natural flow is read as a fixed rate, provided the category offers the
    // box. isHidden is used because isVisible is false for child widgets until the dialog itself
    // is on screen.
    cbRicambioFisso->setChecked(PortataMinVentNaturale.IsNullOrEmpty() && !cbRicambioFisso->isHidden());
    ceEfficienza->SetEditValue(Efficienza.IsNullOrEmpty() ? Variant(0.8) : Efficienza);
    ceCoefficiente->SetEditValue(CoeffCorrettivo.IsNullOrEmpty() ? Variant(1.0) : CoeffCorrettivo);
    loading_ = false;
    // With loading_ cleared this sets up the panels and makes the first real calculation.
    cbTipoCalcoloChange();
    // The toggle above may already have run this handler, but its Ricalcola was held back then;
    // this time it takes effect.
    if (cbRicambioFisso->isChecked()) cbRicambioFissoClick();
    AggiornaN();
    OKButton->setEnabled(!cen->EditValue().IsNullOrEmpty());
}

bool TCalcolaPortataVentilazione::Execute(const Variant &Classe, const Variant &PortataMinVentNaturale,
                                          const Variant &TipoLocaleVentilazione, const Variant &Ricambi,
                                          const Variant &Qos, const Variant &Affollamento, const Variant &Qop,
                                          const Variant &CoeffCorrettivo, const Variant &Efficienza, int TipoCalcolo,
                                          int Altitudine, double Volume, double Area)
{
    Prepara(Classe, PortataMinVentNaturale, TipoLocaleVentilazione, Ricambi, Qos, Affollamento, Qop, CoeffCorrettivo,
            Efficienza, TipoCalcolo, Altitudine, Volume, Area);
    return TCalcoloDialog::Execute();
}

void TCalcolaPortataVentilazione::cbClasseChange()
{
    const Variant c = Scelto(cbClasse);
    const int classe = c.IsNullOrEmpty() ? 0 : c.AsInteger();
    {
        // Adding the first item to an empty list selects it, which would apply that room's figures
        // without the user having chosen it. The selection is reset to none before signals resume.
        const QSignalBlocker b(cbTipoLocale);
        cbTipoLocale->clear();
        for (const TLocale &l : locali_)
            if (l.Classe == classe) cbTipoLocale->addItem(QString::fromStdString(l.Descrizione), l.ID);
        cbTipoLocale->setCurrentIndex(-1);
    }
    cbTipoLocale->setVisible(cbTipoLocale->count() > 0);
    // The form layout's caption is a separate widget and does not follow the list's visibility. It
    // can be found from cbTipoLocale because the list was added to the form directly, not through
    // RigaIn.
    if (auto *f = qobject_cast<QFormLayout *>(pnlLocale->layout()))
        if (QWidget *label = f->labelForField(cbTipoLocale)) label->setVisible(cbTipoLocale->count() > 0);
    cbRicambioFisso->setVisible(!c.IsNullOrEmpty() && imp::RicambioFissoAmmesso(c));
    // Ricalcola looks only at the check mark, so a box left checked while hidden would go on
    // forcing the fixed rate.
    if (cbRicambioFisso->isHidden()) cbRicambioFisso->setChecked(false);
    cbTipoCalcolo->setCurrentIndex(2);
}

// Applies the chosen room's figures to the current inputs through ApplicaLocalePortata and writes
// the outcome back. Without a choice, or with an id not among the loaded rooms, the fields stay as
// they are.
void TCalcolaPortataVentilazione::cbTipoLocaleChange()
{
    const Variant id = Scelto(cbTipoLocale);
    if (id.IsNullOrEmpty()) return;
    const auto it = std::find_if(locali_.begin(), locali_.end(), [&id](const TLocale &l) { return l.ID == id.AsInteger(); });
    if (it == locali_.end()) return;
    // Saved and restored rather than simply cleared, because this also runs inside Prepara, where
    // loading must stay on afterwards.
    const bool prima = loading_;
    loading_ = true;
    imp::TDatiPortataVentilazione d;
    d.Qop = ceQop->EditValue();
    d.ns = cens->EditValue();
    d.Qos = ceQos->EditValue();
    d.n = cen->EditValue();
    d.LocalePubblico = cbLocalePubblico->isChecked();
    d.TipoCalcolo = cbTipoCalcolo->currentIndex();
    imp::ApplicaLocalePortata(it->Valori, d);
    ceQop->SetEditValue(d.Qop);
    cens->SetEditValue(d.ns);
    ceQos->SetEditValue(d.Qos);
    // For the other types cen is a result, which Ricalcola fills in.
    if (d.TipoCalcolo == 2) cen->SetEditValue(d.n);
    cbLocalePubblico->setChecked(d.LocalePubblico);
    cbTipoCalcolo->setCurrentIndex(d.TipoCalcolo);
    loading_ = prima;
    // Needed even though setting the index above may have run it: that call could not recalculate,
    // and an unchanged index emits no signal.
    cbTipoCalcoloChange();
}

// Switches between the fixed rate of 0.5 volumes per hour and the room-based calculation. With a
// volume of 300 m³ the fixed rate first shows 0.5 * 300 = 150 m³/h; Ricalcola then replaces this
// with the rule's own result, unless loading holds it back.
void TCalcolaPortataVentilazione::cbRicambioFissoClick()
{
    if (cbRicambioFisso->isChecked()) {
        const bool prima = loading_;
        loading_ = true;
        cen->SetEditValue(Variant(0.5));
        ceQve0->SetEditValue(Variant(0.5 * detail::NumeroOZero(ceVolume->EditValue())));
        loading_ = prima;
        Ricalcola();
    } else if (!loading_) {
        // Going back to the room-based calculation restores the room's figures over the fixed 0.5.
        // It is skipped while loading, since it would overwrite the stored values Prepara has just
        // set.
        cbTipoLocaleChange();
    }
    pnlLocale->setVisible(!cbRicambioFisso->isChecked());
    AggiornaN();
}

void TCalcolaPortataVentilazione::AggiornaN()
{
    // The air-change rate can be typed only for type 2 without the fixed rate; otherwise it is
    // calculated. The handler of cen relies on this flag to tell input from result.
    cen->setReadOnly(!(!cbRicambioFisso->isChecked() && cbTipoCalcolo->currentIndex() == 2));
}

// Types 0 and 1 show their own page and the coefficients, type 0 also the crowding panel, and type
// 2 none of them.
void TCalcolaPortataVentilazione::cbTipoCalcoloChange()
{
    const int k = cbTipoCalcolo->currentIndex();
    pcTipo->setVisible(k == 0 || k == 1);
    if (k == 0 || k == 1) pcTipo->setCurrentIndex(k);
    pnlCoefficienti->setVisible(k == 0 || k == 1);
    pnlAffollamento->setVisible(k == 0);
    AggiornaN();
    Ricalcola();
}

void TCalcolaPortataVentilazione::Ricalcola()
{
    if (loading_) return;
    imp::TDatiPortataVentilazione d;
    d.TipoCalcolo = std::max(0, cbTipoCalcolo->currentIndex());
    d.RicambioFisso = cbRicambioFisso->isChecked();
    d.Qop = ceQop->EditValue();
    d.ns = cens->EditValue();
    d.Qos = ceQos->EditValue();
    d.n = cen->EditValue();
    d.Efficienza = detail::NumeroOZero(ceEfficienza->EditValue());
    d.Coefficiente = detail::NumeroOZero(ceCoefficiente->EditValue());
    d.LocalePubblico = cbLocalePubblico->isChecked();
    d.Area = detail::NumeroOZero(ceArea->EditValue());
    d.Volume = detail::NumeroOZero(ceVolume->EditValue());
    d.Altitudine = altitudine_;
    const imp::TRisultatoPortataVentilazione r = imp::CalcolaPortataVentilazione(d);
    // Stops the writes below from starting another calculation through the handler of cen.
    // Clearing the flag afterwards is correct because the check at the top guarantees it was off
    // on entry.
    loading_ = true;
    ceQope->SetEditValue(r.Qope);
    ceQve0->SetEditValue(r.Qve0);
    // For type 2 without the fixed rate, n is the user's entry and must not be overwritten.
    if (d.RicambioFisso || d.TipoCalcolo != 2) cen->SetEditValue(r.n);
    loading_ = false;
    OKButton->setEnabled(!cen->EditValue().IsNullOrEmpty());
}

// Returns 0 when no room is chosen.
int TCalcolaPortataVentilazione::GetTipoLocale() const
{
    const Variant v = Scelto(cbTipoLocale);
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}
bool TCalcolaPortataVentilazione::IsRicambiFissi() const
{
    return !cbRicambioFisso->isHidden() && cbRicambioFisso->isChecked();
}
double TCalcolaPortataVentilazione::GetPortata() const
{
    // Air changes times volume, so 0.5 vol/h in 300 m³ gives 150 m³/h. It is worked out from the
    // current fields and not read from ceQve0; an empty field counts as 0.
    return detail::NumeroOZero(cen->EditValue()) * detail::NumeroOZero(ceVolume->EditValue());
}
double TCalcolaPortataVentilazione::GetEfficienza() const
{
    // With type 2 the coefficients are not on screen, so the same defaults Prepara uses are
    // returned, whatever the hidden fields contain. GetCoeffCorrettivo does likewise with 1.0.
    return GetTipoCalcolo() == 2 ? 0.8 : detail::NumeroOZero(ceEfficienza->EditValue());
}
double TCalcolaPortataVentilazione::GetCoeffCorrettivo() const
{
    return GetTipoCalcolo() == 2 ? 1.0 : detail::NumeroOZero(ceCoefficiente->EditValue());
}
// Non-null only when the user could choose the category here, so the caller can tell a choice from
// the value it passed in.
Variant TCalcolaPortataVentilazione::GetClasse() const { return classeBloccata_ ? Variant::Null() : Scelto(cbClasse); }
// A fixed rate is reported as type 2, whatever the hidden list of types shows.
int TCalcolaPortataVentilazione::GetTipoCalcolo() const { return IsRicambiFissi() ? 2 : std::max(0, cbTipoCalcolo->currentIndex()); }
double TCalcolaPortataVentilazione::GetQop() const { return detail::NumeroOZero(ceQop->EditValue()); }
double TCalcolaPortataVentilazione::GetAffollamento() const { return detail::NumeroOZero(cens->EditValue()); }
double TCalcolaPortataVentilazione::GetQos() const { return detail::NumeroOZero(ceQos->EditValue()); }
double TCalcolaPortataVentilazione::GetRicambi() const { return detail::NumeroOZero(cen->EditValue()); }

// --- FCve ---------------------------------------------------------------------------------

TCalcolaFCveForm::TCalcolaFCveForm(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcola fattore di efficienza della regolazione (FCve)"), parent)
{
    cbClasse = ListaLarga("cbClasse");
    // Display only: Prepara puts the caller's category in as the single entry.
    cbClasse->setEnabled(false);
    Form->addRow(QStringLiteral("Categoria edificio"), cbClasse);
    QFormLayout *ft = PannelloModulo(pnlTipoLocale, "pnlTipoLocale");
    cbTipoLocale = ListaLarga("cbTipoLocale");
    ft->addRow(QStringLiteral("Tipo locale"), cbTipoLocale);
    Form->addRow(pnlTipoLocale);
    cbSensore = ListaLarga("cbSensore");
    Form->addRow(QStringLiteral("Tipo di sensore"), cbSensore);
    QFormLayout *fi = PannelloModulo(pnlImpianto, "pnlImpianto");
    cbImpianto = ListaLarga("cbImpianto");
    fi->addRow(QStringLiteral("Dispositivo di regolazione"), cbImpianto);
    Form->addRow(pnlImpianto);
    ceFCve = detail::CampoValore("ceFCve", 2, true);
    Riga(QStringLiteral("Fattore di efficienza della regolazione (FCve)"), ceFCve);
    connect(cbSensore, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbSensoreChange(); });
    connect(cbImpianto, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Ricalcola(); });
    connect(cbTipoLocale, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Ricalcola(); });
}

void TCalcolaFCveForm::Prepara(int Classe, db::TDataSet &Ventilazione)
{
    loading_ = true;
    classe_ = Classe;
    cbClasse->clear();
    cbClasse->addItem(QStringLiteral("Categoria %1").arg(Classe), Classe);
    pnlTipoLocale->setVisible(imp::PannelloTipoLocaleFCve(Classe));
    // For categories 6 and 9 the sensor is shown but cannot be changed; its list is still filled
    // below.
    cbSensore->setEnabled(Classe != 6 && Classe != 9);
    cbTipoLocale->clear();
    // Looping over the allowed ids first keeps their order and drops an id that has no matching
    // room description.
    for (int id : imp::TipiLocaleAmmessi(Classe))
        for (const auto &t : imp::TipiLocaleFCve())
            if (t.ID == id) cbTipoLocale->addItem(QString::fromUtf8(t.Nome), t.ID);
    cbSensore->clear();
    const std::vector<std::string> sensori = imp::SensoriVentilazione();
    // The id doubles as index into the names and is not range-checked, so SensoriAmmessi and
    // SensoriVentilazione must stay in step. The same holds for the devices in cbSensoreChange.
    for (int id : imp::SensoriAmmessi(Classe)) cbSensore->addItem(QString::fromStdString(sensori[size_t(id)]), id);
    SelezionaDato(cbTipoLocale, Campo(Ventilazione, "TipoLocaleFCve"));
    SelezionaDato(cbSensore, Campo(Ventilazione, "TipoSensoreVentilazione"));
    // Must be cleared before cbSensoreChange, which returns at once while loading. That call fills
    // the device list, so the stored device can only be selected after it.
    loading_ = false;
    cbSensoreChange();
    SelezionaDato(cbImpianto, Campo(Ventilazione, "ImpiantoVentilazione"));
    // Selecting the device recalculates only if the index changed, so the final value is computed
    // explicitly.
    Ricalcola();
}

bool TCalcolaFCveForm::Execute(int Classe, db::TDataSet &Ventilazione)
{
    Prepara(Classe, Ventilazione);
    return TCalcoloDialog::Execute();
}

void TCalcolaFCveForm::cbSensoreChange()
{
    if (loading_) return;
    const Variant s = Scelto(cbSensore);
    const int sensore = s.IsNullOrEmpty() ? 0 : s.AsInteger();
    pnlImpianto->setVisible(imp::PannelloImpiantoFCve(sensore));
    // Remembered so that a device the new sensor also allows stays selected; otherwise
    // SelezionaDato takes the first of the new list.
    const Variant prima = Scelto(cbImpianto);
    {
        // Rebuilding the list would otherwise trigger a calculation for each intermediate
        // selection; one follows at the end.
        const QSignalBlocker b(cbImpianto);
        cbImpianto->clear();
        const std::vector<std::string> impianti = imp::ImpiantiVentilazione();
        for (int id : imp::ImpiantiAmmessi(sensore)) cbImpianto->addItem(QString::fromStdString(impianti[size_t(id)]), id);
        SelezionaDato(cbImpianto, prima);
    }
    Ricalcola();
}

void TCalcolaFCveForm::Ricalcola()
{
    if (loading_) return;
    // Reads the inputs through the public getters, so the factor shown rests on the same choices
    // the caller will receive.
    ceFCve->SetEditValue(Variant(imp::CalcolaFCve(Variant(classe_), GetTipoLocale(), GetTipoSensore(), GetImpianto())));
}

double TCalcolaFCveForm::GetFCve() const { return detail::NumeroOZero(ceFCve->EditValue()); }
Variant TCalcolaFCveForm::GetTipoLocale() const { return Scelto(cbTipoLocale); }
Variant TCalcolaFCveForm::GetTipoSensore() const { return Scelto(cbSensore); }
// The list behind a hidden panel can still have a selected entry, which must not count as a
// choice. isHidden also gives the right answer before the dialog is shown.
Variant TCalcolaFCveForm::GetImpianto() const { return pnlImpianto->isHidden() ? Variant::Null() : Scelto(cbImpianto); }

} // namespace kelvo::editor::ui
