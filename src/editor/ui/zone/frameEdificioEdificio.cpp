#include "frameEdificioEdificio.h"

#include "editor/ui/VaiAlControllo.h"

#include "archives/ui/ScreenTipController.h"
#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"
#include "editor/TestiNormativi.h"
#include "editor/ui/CampiElementi.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

namespace {

const char *kTipPiantaTitolo = "Superficie in pianta dell’edificio";

} // namespace

TEdificioEdificioFrame::TEdificioEdificioFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName(QStringLiteral("EdificioEdificioFrame"));
    document_ = DocumentoDellaPagina(owner);
    auto *layout = new QVBoxLayout(Content());
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edVolume = ValoreCalcolato("edVolume");
    edSuperficie = ValoreCalcolato("edSuperficie");
    edSV = ValoreCalcolato("edSV");
    form->addRow(QStringLiteral("Volume lordo riscaldato"), ConUnita(edVolume, "m³"));
    form->addRow(QStringLiteral("Superficie disperdente che delimita il volume lordo riscaldato"),
                 ConUnita(edSuperficie, "m²"));
    form->addRow(QStringLiteral("Rapporto S/V"), ConUnita(edSV, "1/m"));
    cbPermeabilita = Scelta("cbPermeabilita", {{0, "Bassa"}, {1, "Media"}, {2, "Alta"}});
    cbNumFacciateVento = Scelta("cbNumFacciateVento",
                                {{0, "Più di una facciata esposta"}, {1, "Solo una facciata esposta"}});
    cbTipologia = Scelta("cbTipologia",
                         {{0, "Edificio monofamiliare"}, {1, "Edificio multifamiliare o non residenziale"}});
    Bind(cbPermeabilita, "Permeabilita");
    Bind(cbNumFacciateVento, "NumFacciateVento");
    Bind(cbTipologia, "Tipologia");
    form->addRow(QStringLiteral("Permeabilità edificio"), cbPermeabilita);
    form->addRow(QStringLiteral("Numero di facciate esposte al vento"), cbNumFacciateVento);
    form->addRow(QStringLiteral("Tipologia edificio"), cbTipologia);

    pnlSuperficiePianta = new QWidget;
    auto *fp = new QFormLayout(pnlSuperficiePianta);
    fp->setContentsMargins(0, 0, 0, 0);
    edSuperficiePiantaFormula = CampoFormula(*this, "SuperficiePiantaFormula");
    NomiVerifica(edSuperficiePiantaFormula, {"edAreaPianta"});
    ceSuperficiePianta = ValoreSolaLettura(*this, "SuperficiePianta");
    auto *riga = new QHBoxLayout;
    riga->addWidget(edSuperficiePiantaFormula);
    riga->addWidget(new QLabel(QStringLiteral("=")));
    const std::string tipPianta = TipSuperficiePianta(DataApplicazioneVerifiche(document_));
    riga->addWidget(ConUnita(ceSuperficiePianta, "m²", kTipPiantaTitolo, tipPianta.c_str()), 1);
    auto *testo = new QLabel(QStringLiteral("Superficie in pianta dell'edificio a livello del terreno"));
    testo->setWordWrap(true);
    fp->addRow(testo, riga);
    layout->addWidget(pnlSuperficiePianta);

    grpDatiCatastali = new QGroupBox(QStringLiteral("Dati catastali"));
    auto *fc = new QFormLayout(grpDatiCatastali);
    for (const char *campo : {"Sezione", "Foglio", "Particella"}) {
        auto *e = new QLineEdit;
        e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(campo));
        e->setMaximumWidth(200);
        Bind(e, campo);
        fc->addRow(QString::fromLatin1(campo), e);
    }
    cbTipoCatasto = Scelta("cbTipoCatasto", {{0, "Catasto terreni"}, {1, "Catasto fabbricati"}});
    Bind(cbTipoCatasto, "TipoCatasto");
    fc->addRow(QStringLiteral("Tipo catasto"), cbTipoCatasto);
    layout->addWidget(grpDatiCatastali);
    layout->addStretch(1);

    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataChange(field); };
}

TEdificioEdificioFrame::~TEdificioEdificioFrame() { DataSource.OnDataChange = nullptr; }

void TEdificioEdificioFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    DataChange(nullptr);
}

bool TEdificioEdificioFrame::ActivatePage(bool newlyCreated)
{
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    // The tip names the law of the document's date.
    for (auto *tip : findChildren<archives::ui::TScreenTipHolder *>())
        if (tip->Control() == ceSuperficiePianta)
            tip->SetScreenTip(QString::fromUtf8(kTipPiantaTitolo),
                              QString::fromStdString(TipSuperficiePianta(DataApplicazioneVerifiche(document_))));
    if (document_) {
        pnlSuperficiePianta->setVisible((document_->GetTipoVerifica() & 1) != 0);
        grpDatiCatastali->setVisible(document_->NewEngine()->IsDM2015() && !document_->IsMetodoEmiliaRomagna());
    }
    DataChange(nullptr);
    return true;
}

void TEdificioEdificioFrame::DataChange(db::TField *field)
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active()) return;
    try {
        ValutaCampoFormula(*ds, field, {{"SuperficiePiantaFormula", "SuperficiePianta"}});
    } catch (const EAbort &) {
        return;  // the formula error was shown
    }
    const TTotaliVolume t = TotaliEdificio(document_->Connection, ds->FieldByName("ID").Value());
    MostraValore(edVolume, t.Volume);
    MostraValore(edSuperficie, t.Superficie);
    MostraValore(edSV, t.SV);
}

} // namespace kelvo::editor::ui
