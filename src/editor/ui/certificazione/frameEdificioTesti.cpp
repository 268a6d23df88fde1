/*
 * Builds report-text pages in which each text is a caption over an editor bound by field name to
 * the page's data source. The common base lays the pairs out top to bottom and installs a state
 * handler that completes a new Memo record. The derived pages pass their captions and fields to
 * it, and two of them then rearrange the finished layout: one puts a screen tip beside a caption,
 * the other puts a block of numbers on top. Those two steps depend on the order in which the base
 * added its widgets.
 */
#include "frameEdificioTesti.h"

#include "archives/ui/ScreenTipController.h"
#include "editor/TestiNormativi.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/CampiPagina.h"
#include "framework/ui/qxEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

TEdificioTestiFrame::TEdificioTestiFrame(QWidget *owner, std::initializer_list<std::pair<const char *, const char *>> Testi,
                                         bool Ortografia)
    : TPageBase(owner)
{
    auto *layout = new QVBoxLayout(Content());
    for (const auto &[didascalia, campo] : Testi) {
        auto *l = new QLabel(QString::fromUtf8(didascalia));
        l->setWordWrap(true);
        // The flag picks the kind of editor for the whole page, so a page cannot mix spell-checked
        // and plain texts.
        QTextEdit *e = Ortografia ? CampoTestoOrtografia(*this, campo) : CampoTesto(*this, campo);
        e->setMinimumHeight(90);
        l->setBuddy(e);
        layout->addWidget(l);
        // Stretch 1 on the editors alone shares spare height equally among them, while the
        // captions keep their own height.
        layout->addWidget(e, 1);
    }
    // The Memo table keeps one record: the first text typed creates it.
    DataSource.OnStateChange = [this](db::TDataSource &) {
        db::TDataSet *ds = DataSource.DataSet();
        // Acts only on a record being inserted whose ID is still null, so an ID that is already
        // set is never overwritten.
        if (!ds || ds->State() != db::dsInsert || !ds->FindField("ID") || !ds->FieldByName("ID").IsNull()) return;
        // The table name is tested because the same handler serves pages bound to other tables,
        // whose IDs must not be forced to 1.
        if (ds->Name() == "Memo") ds->FieldByName("ID").SetValue(Variant(1));
    };
}

// The handler captures this, so it is removed before the inherited part, which may still change
// state, is torn down.
TEdificioTestiFrame::~TEdificioTestiFrame() { DataSource.OnStateChange = nullptr; }

// Finds the editor by its object name, "re" followed by the field name, and returns null when the
// page has no such field.
QTextEdit *TEdificioTestiFrame::Testo(const std::string &Campo) const
{
    return findChild<QTextEdit *>(QString::fromStdString("re" + Campo));
}

TEdificioDatiDescrittiviFrame::TEdificioDatiDescrittiviFrame(QWidget *owner)
    : TEdificioTestiFrame(owner, {{"Classe dei serramenti:", "ClasseSerramenti"},
                                  {"Attenuazione dei ponti termici:", "AttenuazionePonti"},
                                  {"Valutazione dell'efficacia dei sistemi schermanti delle superfici vetrate:",
                                   "EfficaciaSchermi"}},
                          true)
{
    setObjectName(QStringLiteral("EdificioDatiDescrittiviFrame"));
    QTextEdit *schermi = Testo("EfficaciaSchermi");
    auto *tip = new archives::ui::TScreenTipHolder(Content());
    tip->SetControl(schermi);
    tipSchermi_ = tip;
    AggiornaSuggerimento();
    // The tip sits beside the caption of its text.
    auto *layout = qobject_cast<QVBoxLayout *>(Content()->layout());
    // The base added caption and editor in turn, so the caption sits one place before its editor.
    // Here the third editor is at index 5 and its caption at 4.
    const int i = layout->indexOf(schermi) - 1;
    // takeAt hands over the layout item but leaves the label alive. The label moves into the new
    // row, and the bare item is then ours to delete.
    QLayoutItem *didascalia = layout->takeAt(i);
    auto *riga = new QHBoxLayout;
    riga->addWidget(didascalia->widget(), 1);
    riga->addWidget(tip);
    delete didascalia;
    layout->insertLayout(i, riga);
}

// The evaluation the law of the document's date asks.
void TEdificioDatiDescrittiviFrame::AggiornaSuggerimento()
{
    tipSchermi_->SetScreenTip(
        QStringLiteral("Valutazione dell'efficacia dei sistemi schermanti delle superfici vetrate"),
        QString::fromStdString(TipEfficaciaSchermi(DataApplicazioneVerifiche(DocumentoDellaPagina(this)))));
}

bool TEdificioDatiDescrittiviFrame::ActivatePage(bool newlyCreated)
{
    // When the base declines the activation, the tip is left as it was.
    if (!TEdificioTestiFrame::ActivatePage(newlyCreated)) return false;
    // The date that selects the tip's text can change while the page exists, so the text is worked
    // out again at each activation.
    AggiornaSuggerimento();
    return true;
}

TEdificioFontiFrame::TEdificioFontiFrame(QWidget *owner)
    : TEdificioTestiFrame(owner, {{"Predisposizione delle opere per l'installazione di fonti rinnovabili:", "Fonti"}})
{
    setObjectName(QStringLiteral("EdificioFontiFrame"));
}

TEdificioDerogheFrame::TEdificioDerogheFrame(QWidget *owner)
    : TEdificioTestiFrame(owner,
                          {{"Deroga alla temperatura massima ammessa negli ambienti:", "DerogaTemp"},
                           {"Deroga alla produzione centralizzata mediante generatori di calore separati per la "
                            "climatizzazione invernale e per l'acqua calda:",
                            "DerogaCentr"},
                           {"Deroga all'adozione di dispositivi di regolazione automatica della temperatura nei "
                            "singoli locali o zone:",
                            "DerogaReg"}})
{
    setObjectName(QStringLiteral("EdificioDerogheFrame"));
}

TEdificioAllegatiFrame::TEdificioAllegatiFrame(QWidget *owner)
    : TEdificioTestiFrame(owner, {{"Altri allegati", "AllegatoAltri"}})
{
    setObjectName(QStringLiteral("EdificioAllegatiFrame"));
    auto *numeri = new QFormLayout;
    const struct {
        const char *Campo, *Testo;
    } allegati[] = {
        {"Allegato1", "piante di ciascun piano degli edifici con orientamento e indicazione d'uso prevalente dei "
                      "singoli locali"},
        {"Allegato2", "prospetti e sezioni degli edifici con evidenziazione di eventuali sistemi di protezione solare"},
        {"Allegato3", "elaborati grafici relativi ad eventuali sistemi solari passivi specificatamente progettati per "
                      "favorire lo sfruttamento degli apporti solari"},
        {"Allegato4", "schemi funzionali dell'impianto termico"},
    };
    for (const auto &a : allegati) {
        auto *riga = new QHBoxLayout;
        riga->addWidget(new QLabel(QStringLiteral("N°")));
        auto *n = CampoNumero(*this, a.Campo, QStringLiteral("0"), 0, 999);
        n->setMaximumWidth(60);
        riga->addWidget(n);
        auto *testo = new QLabel(QString::fromUtf8(a.Testo));
        testo->setWordWrap(true);
        riga->addWidget(testo, 1);
        numeri->addRow(riga);
    }
    // Index 0 places the numbers above the text that the base constructor has already added to
    // this vertical layout.
    qobject_cast<QVBoxLayout *>(Content()->layout())->insertLayout(0, numeri);
}

} // namespace kelvo::editor::ui
