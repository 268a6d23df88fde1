/*
 * Extends the base subject page with a role row and two group boxes, one for a certifier and one
 * for a designer, shown or hidden by the record's role. The constructor builds and binds the
 * editors first and attaches link_ last. From then on a new record, a reload or a change of
 * "Qualifica" ends in DataSourceDataChange, which puts the three role tests to PannelliSoggetto
 * and sets the visibility. FlushEdits writes what is still pending in the role and the rich texts.
 */
#include "frameSoggetto.h"

#include "editor/SoggettiRegole.h"
#include "framework/ui/qxEditEx.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;

namespace {

constexpr int kLargo = 320;

QString TestoSoggetto(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QString::fromStdString(v.AsString()); }

// A rich-text field: stored as the editor's HTML, Null when nothing is typed.
std::unique_ptr<TFieldBinding> BindRichEdit(db::TDataSource &source, TqxRichEdit *editor, const std::string &field)
{
    auto b = std::make_unique<TFieldBinding>(
        source, editor, field,
        [editor]() -> Variant {
            // An empty rich editor still yields HTML markup, so emptiness is judged on the plain
            // text; blanks alone also count as nothing.
            if (editor->toPlainText().trimmed().isEmpty()) return Variant::Null();
            return Variant(editor->EditValue().toStdString());
        },
        [editor](const Variant &v) {
            const QString t = TestoSoggetto(v);
            // Values without markup go in as plain text, because setHtml would collapse their line
            // breaks.
            if (Qt::mightBeRichText(t)) editor->setHtml(t);
            else editor->setPlainText(t);
        });
    // The raw pointer stays valid when the unique_ptr is moved to the caller, but the binding must
    // live as long as the editor can emit.
    TFieldBinding *raw = b.get();
    QObject::connect(editor, &TqxRichEdit::EditValueChanged, editor, [raw] { raw->UserChanged(); });
    return b;
}

// The radio buttons of a code field: the checked button's id, Null for none.
std::unique_ptr<TFieldBinding> BindRadioGroup(db::TDataSource &source, QButtonGroup *group, QWidget *box,
                                              const std::string &field)
{
    auto b = std::make_unique<TFieldBinding>(
        source, box, field,
        [group]() -> Variant { return group->checkedId() < 0 ? Variant::Null() : Variant(group->checkedId()); },
        [group](const Variant &v) {
            QAbstractButton *button = v.IsNullOrEmpty() ? nullptr : group->button(v.AsInteger());
            if (button) {
                button->setChecked(true);
                return;
            }
            // No code, or one the list does not know: nothing checked.
            group->setExclusive(false);
            // An exclusive group refuses to uncheck its checked button, hence the switch around
            // this loop.
            for (QAbstractButton *other : group->buttons()) other->setChecked(false);
            group->setExclusive(true);
        });
    TFieldBinding *raw = b.get();
    // idClicked comes from the user's click and not from setChecked, so showing a record does not
    // write back to it.
    QObject::connect(group, &QButtonGroup::idClicked, box, [raw](int) {
        raw->UserChanged();
        raw->Commit();
    });
    return b;
}

} // namespace

// Another record, a reload or a change of the role shows the panels anew.
TSoggettoFrame::TSoggettoFrame(QWidget *owner)
    : TSoggettoFrameBase(owner),
      link_(std::make_unique<db::TRecordLink>([this] { DataSourceDataChange(); }, [this](db::TField &f) {
          if (f.FieldName() == "Qualifica") DataSourceDataChange();
      }))
{
    // The role comes first after the base's rows.
    const int riga = DatiLayout->rowCount();
    dbcbQualifica = new QComboBox(pnlDati);
    dbcbQualifica->setObjectName("dbcbQualifica");
    // A role outside the list can be typed; NoInsert keeps such text from being added to the list.
    dbcbQualifica->setEditable(true);
    dbcbQualifica->setInsertPolicy(QComboBox::NoInsert);
    dbcbQualifica->setFixedWidth(kLargo);
    DatiLayout->addWidget(new QLabel("Qualifica", pnlDati), riga, 0);
    DatiLayout->addWidget(dbcbQualifica, riga, 1, Qt::AlignLeft);
    // Called from a constructor, this runs this class's version even if a derived class overrides
    // it.
    FillQualifiche();
    // Bound to the line edit inside the combo, so typed and picked roles take the same path to the
    // field.
    qualifica_ = &Bind(dbcbQualifica->lineEdit(), "Qualifica");
    // A pick is committed at once, so the panels follow it without waiting for the focus to leave.
    connect(dbcbQualifica, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        qualifica_->UserChanged();
        qualifica_->Commit();
    });

    auto *outer = qobject_cast<QVBoxLayout *>(Content()->layout());
    // rowCount() of an empty grid is already 1, so the first pair lands on row 1 and row 0 stays
    // empty.
    auto riga2 = [](QGridLayout *g, const QString &caption, QWidget *editor) {
        const int r = g->rowCount();
        g->addWidget(new QLabel(caption), r, 0, Qt::AlignTop);
        g->addWidget(editor, r, 1);
    };
    // The editors are made without a parent; the layout they are added to gives them one.
    auto linea = [this](const char *name, const std::string &field) {
        auto *e = new QLineEdit;
        e->setObjectName(name);
        e->setFixedWidth(kLargo);
        Bind(e, field);
        return e;
    };
    auto ricco = [this](const char *name, const std::string &field) {
        auto *e = new TqxRichEdit;
        e->setObjectName(name);
        e->setMinimumHeight(70);
        // The base keeps the binding; testi_ only remembers it for FlushEdits.
        testi_.push_back(&AddBinding(BindRichEdit(DataSource, e, field)));
        return e;
    };

    pnlCertificatore = new QGroupBox("Certificatore", Content());
    pnlCertificatore->setObjectName("pnlCertificatore");
    auto *gc = new QGridLayout(pnlCertificatore);
    dbedOrdine = linea("dbedOrdine", "Ordine/Iscrizione");
    riga2(gc, "Ordine/Iscrizione", dbedOrdine);
    dbedRuolo = linea("dbedRuolo", "RuoloRispEdificio");
    riga2(gc, "Ruolo rispetto all'edificio", dbedRuolo);
    dbreInformazioni = ricco("dbreInformazioni", "InformazioniAggiuntive");
    riga2(gc, "Informazioni aggiuntive", dbreInformazioni);
    dbreDichiarazione = ricco("dbreDichiarazione", "DichiarazioneIndipendenza");
    riga2(gc, "Dichiarazione di indipendenza", dbreDichiarazione);
    auto *tipi = new QGroupBox("Tipo certificatore", pnlCertificatore);
    tipi->setObjectName("rgTipoCertificatore");
    auto *gt = new QGridLayout(tipi);
    rgTipoCertificatore = new QButtonGroup(tipi);
    const std::vector<TTipoCertificatore> &elenco = TipiCertificatore();
    // Half the kinds, rounded up: 5 kinds give 3 rows, with entries 0 to 2 in the first column and
    // 3 and 4 in the second.
    const int perColonna = int(elenco.size() + 1) / 2;
    for (size_t i = 0; i < elenco.size(); ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(elenco[i].Descrizione), tipi);
        r->setObjectName(QString("rbTipoCertificatore%1").arg(elenco[i].Codice));
        // The button's id is the stored code, not its position, so reordering the list leaves
        // saved records valid.
        rgTipoCertificatore->addButton(r, elenco[i].Codice);
        gt->addWidget(r, int(i) % perColonna, int(i) / perColonna);
    }
    AddBinding(BindRadioGroup(DataSource, rgTipoCertificatore, tipi, "TipoCertificatore"));
    gc->addWidget(tipi, gc->rowCount(), 0, 1, 2);
    gc->setColumnStretch(1, 1);

    pnlProgettista = new QGroupBox("Progettista", Content());
    pnlProgettista->setObjectName("pnlProgettista");
    auto *gp = new QGridLayout(pnlProgettista);
    auto *nascita = new QWidget;
    auto *hn = new QHBoxLayout(nascita);
    hn->setContentsMargins(0, 0, 0, 0);
    dbedLuogoNascita = linea("dbedLuogoNascita", "LuogoNascita");
    // Replaces the width set by linea: 210 + 104 = 314 keeps the pair close to the 320 of a single
    // field.
    dbedLuogoNascita->setFixedWidth(210);
    dbedDataNascita = linea("dbedDataNascita", "DataNascita");
    dbedDataNascita->setFixedWidth(104);
    hn->addWidget(dbedLuogoNascita);
    hn->addWidget(dbedDataNascita);
    hn->addStretch();
    riga2(gp, "Luogo e data di nascita", nascita);
    dbedTitolo = linea("dbedTitolo", "Titolo");
    riga2(gp, "Titolo", dbedTitolo);
    gp->setColumnStretch(1, 1);

    // Under the base's rows, above its closing stretch.
    const int fine = outer ? outer->count() - 1 : 0;
    if (outer) {
        // Inserting at the last item's index pushes that item down: with 4 items the stretch is at
        // 3, the panels take 3 and 4, and the stretch ends at 5.
        outer->insertWidget(fine, pnlCertificatore);
        outer->insertWidget(fine + 1, pnlProgettista);
    }
    // Attached only now because its callbacks use both panels, which must exist by then.
    link_->SetDataSource(&DataSource);
    DataSourceDataChange();
}

// The callbacks capture this, so the link is detached before the members go.
TSoggettoFrame::~TSoggettoFrame() { link_->SetDataSource(nullptr); }

void TSoggettoFrame::FillQualifiche()
{
    const QSignalBlocker block(dbcbQualifica);
    dbcbQualifica->clear();
    for (const std::string &q : Qualifiche()) dbcbQualifica->addItem(QString::fromStdString(q));
    // Adding the first item to an empty combo selects it; -1 clears that, so no role is shown that
    // the record lacks.
    dbcbQualifica->setCurrentIndex(-1);
}

bool TSoggettoFrame::IsCertificatore(const db::TDataSet *dataSet) { return HaQualifica(dataSet, "Certificatore"); }
bool TSoggettoFrame::IsCommittente(const db::TDataSet *dataSet) { return HaQualifica(dataSet, "Committente"); }
bool TSoggettoFrame::IsImpresa(const db::TDataSet *dataSet) { return HaQualifica(dataSet, "Impresa"); }

void TSoggettoFrame::DataSourceDataChange()
{
    const db::TDataSet *ds = DataSource.DataSet();
    const TPannelliSoggetto p = PannelliSoggetto(IsCertificatore(ds), IsCommittente(ds), IsImpresa(ds));
    // Hiding a panel clears nothing: its fields keep their values if the role changes and changes
    // back.
    pnlCertificatore->setVisible(p.Certificatore);
    pnlProgettista->setVisible(p.Progettista);
}

void TSoggettoFrame::FlushEdits()
{
    TSoggettoFrameBase::FlushEdits();
    if (qualifica_) qualifica_->Commit();
    // Typing in a rich text only marks its binding as changed, so the text is committed here.
    for (TFieldBinding *t : testi_) t->Commit();
}

} // namespace kelvo::editor::ui
