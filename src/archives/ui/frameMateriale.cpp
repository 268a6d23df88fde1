#include "archives/ui/frameMateriale.h"

#include "archives/ui/ArchiviComuni.h"

#include "archives/RetiniMateriali.h"
#include "archives/ui/dlgDatiIntercapedine.h"
#include "archives/ui/dlgInputRetino.h"
#include "document/dmDocument.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"
#include "framework/dmRetini.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "archives/ui/ScreenTipController.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using framework::ui::TqxDBCurrencyEdit;

namespace {

const std::pair<int, const char *> kCategorie[] = {
    {1, "Aria"}, {2, "Calcestruzzo"}, {3, "Carta"}, {4, "Fibre minerali"}, {5, "Impermeabilizzazioni"},
    {6, "Intercapedini"}, {7, "Intonaci e malte"}, {8, "Legnami"}, {9, "Materie plastiche compatte"},
    {10, "Materie plastiche cellulari"}, {11, "Materiali sfusi e di riempimento"}, {12, "Metalli"},
    {13, "Murature"}, {14, "Pannelli e lastre"}, {15, "Porcellana"}, {17, "Rocce naturali"}, {18, "Vetro"},
};

} // namespace

TMaterialeFrame::TMaterialeFrame(QWidget *owner) : TPageBase(owner)
{
    auto *outer = new QVBoxLayout(Content());
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    // The thermal editors are named as the data checks point at them.
    auto numero = [&](const QString &caption, TqxDBCurrencyEdit *&e, const char *field, int decimals,
                      const QString &unit, QGridLayout *g, int &r, const char *name) {
        e = new TqxDBCurrencyEdit(Content());
        e->setObjectName(name);
        e->SetDecimalPlaces(decimals);
        e->setFixedWidth(120);
        e->SetDataBinding(DataSource, field);
        LimitaCampo(*e, "Materiali", field);
        g->addWidget(new QLabel(caption, Content()), r, 0);
        g->addWidget(e, r, 1, Qt::AlignLeft);
        g->addWidget(new QLabel(unit, Content()), r, 2);
        ++r;
    };
    cbCategoria = new QComboBox(Content());
    cbCategoria->setObjectName("cbCategoria");
    for (const auto &[id, nome] : kCategorie) cbCategoria->addItem(nome, id);
    cbCategoria->setFixedWidth(260);
    auto *lblCategoria = new QLabel("Categoria", Content());
    grid->addWidget(lblCategoria, row, 0);
    auto *tipCategoria = new TScreenTipHolder(Content());
    tipCategoria->setObjectName("tipCategoria");
    tipCategoria->SetControl(cbCategoria);
    auto *rigaCategoria = new QHBoxLayout;
    rigaCategoria->addWidget(cbCategoria);
    rigaCategoria->addWidget(tipCategoria);
    rigaCategoria->addStretch(1);
    grid->addLayout(rigaCategoria, row++, 1, 1, 3);
    Bind(cbCategoria, "Categoria");
    tipCategoria->SetScreenTip("Tipologia materiale",
                 "Identifica il tipo di materiale:\n\nIntonaco\nse il materiale è identificabile come intonaco non "
                 "concorre al calcolo della massa superficiale.\n\nIntercapedine\nil materiale verrà considerato come "
                 "intercapedine nel calcolo della trasmittanza termica periodica.\n\nAltro\ncategoria generica per i "
                 "materiali.");

    rbConduttivita = new QRadioButton("Conduttività", Content());
    rbConduttivita->setObjectName("rbConduttivita");
    rbConduttanza = new QRadioButton("Conduttanza e spessore", Content());
    rbConduttanza->setObjectName("rbConduttanza");
    auto *modi = new QHBoxLayout;
    modi->addWidget(rbConduttivita);
    modi->addWidget(rbConduttanza);
    modi->addStretch(1);
    grid->addLayout(modi, row++, 0, 1, 3);
    numero("Conduttività", edLambda, "Lambda", 4, "W/mK", grid, row, "ceConduttivita");
    numero("Conduttanza", edConduttanza, "Conduttanza", 3, "W/m²K", grid, row, "ceConduttanza");
    numero("Spessore", edSpessore, "Spessore", 3, "cm", grid, row, "ceSpessore");
    numero("Densità", edDensita, "Densita", 2, "kg/m³", grid, row, "ceDensita");
    numero("Calore specifico", edCaloreSpecifico, "CaloreSpecifico", 0, "J/kgK", grid, row, "ceCaloreSpecifico");
    numero("Fattore di resistenza al vapore", edMu, "Mu", 0, "", grid, row, "ceMu");

    pnlVentilazione = new QWidget(Content());
    auto *vent = new QHBoxLayout(pnlVentilazione);
    vent->setContentsMargins(0, 0, 0, 0);
    cbVentilazione = new QComboBox(pnlVentilazione);
    cbVentilazione->setObjectName("cbVentilazione");
    cbVentilazione->addItem("Non ventilata", 0);
    cbVentilazione->addItem("Ventilata", 1);
    Bind(cbVentilazione, "Ventilazione");
    btnIntercapedine = new QPushButton("Modifica i dati dell'intercapedine", pnlVentilazione);
    btnIntercapedine->setObjectName("btnIntercapedine");
    auto *lblVentilazione = new QLabel("Ventilazione", pnlVentilazione);
    lblVentilazione->setMinimumWidth(Content()->fontMetrics().horizontalAdvance("Fattore di resistenza al vapore") + 6);
    vent->addWidget(lblVentilazione);
    vent->addWidget(cbVentilazione);
    vent->addWidget(btnIntercapedine);
    vent->addStretch(1);
    grid->addWidget(pnlVentilazione, row++, 0, 1, 4);

    cbTipoFonte = new QComboBox(Content());
    cbTipoFonte->setObjectName("cbTipoFonte");
    cbTipoFonte->addItem("Norma tecnica", 0);
    cbTipoFonte->addItem("Progetto", 1);
    cbTipoFonte->addItem("Produttore", 2);
    Bind(cbTipoFonte, "TipoFonte");
    grid->addWidget(new QLabel("Origine dei dati", Content()), row, 0);
    grid->addWidget(cbTipoFonte, row++, 1, 1, 2, Qt::AlignLeft);
    edFonte = new QLineEdit(Content());
    edFonte->setObjectName("edFonte");
    Bind(edFonte, "Fonte");
    grid->addWidget(new QLabel("Descrizione fonte", Content()), row, 0);
    grid->addWidget(edFonte, row++, 1, 1, 3);
    edSchedaTecnica = new QLineEdit(Content());
    edSchedaTecnica->setObjectName("edSchedaTecnica");
    Bind(edSchedaTecnica, "Link");
    btnSchedaTecnica = new QPushButton("Apri", Content());
    auto *scheda = new QHBoxLayout;
    scheda->addWidget(edSchedaTecnica, 1);
    scheda->addWidget(btnSchedaTecnica);
    grid->addWidget(new QLabel("Scheda tecnica", Content()), row, 0);
    grid->addLayout(scheda, row++, 1, 1, 3);
    cbRetino = new QComboBox(Content());
    cbRetino->setObjectName("cbRetino");
    cbRetino->setPlaceholderText("Seleziona retino");
    cbRetino->setIconSize(QSize(48, 48));
    cbRetino->setMinimumWidth(120);
    btnAddRetino = new QPushButton(Content());
    btnAddRetino->setObjectName("btnAddRetino");
    btnEmptyRetino = new QPushButton("Svuota retino", Content());
    btnEmptyRetino->setObjectName("btnEmptyRetino");
    btnSvuotaNonUtilizzati = new QPushButton("Svuota retini non utilizzati", Content());
    btnSvuotaNonUtilizzati->setObjectName("btnSvuotaNonUtilizzati");
    auto *retino = new QHBoxLayout;
    retino->addWidget(cbRetino);
    retino->addWidget(btnAddRetino);
    retino->addWidget(btnEmptyRetino);
    retino->addWidget(btnSvuotaNonUtilizzati);
    retino->addStretch(1);
    grid->addWidget(new QLabel("Retino", Content()), row, 0);
    grid->addLayout(retino, row++, 1, 1, 3);
    grid->setColumnStretch(3, 1);

    grpAmbientali = new QGroupBox("Dati ambientali", Content());
    auto *amb = new QGridLayout(grpAmbientali);
    int r = 0;
    cbFinitura = new QCheckBox("Materiale per finiture", grpAmbientali);
    cbFinitura->setObjectName("cbFinitura");
    Bind(cbFinitura, "Finitura");
    amb->addWidget(cbFinitura, r++, 0, 1, 3);
    pnlProvenienza = new QWidget(grpAmbientali);
    auto *prov = new QHBoxLayout(pnlProvenienza);
    prov->setContentsMargins(0, 0, 0, 0);
    cbProvenienza = new QComboBox(pnlProvenienza);
    cbProvenienza->setObjectName("cbProvenienza");
    cbProvenienza->addItem("< 150 km", 1);
    cbProvenienza->addItem("Tra 150 e 250 km", 2);
    cbProvenienza->addItem("Tra 250 e 300 km", 4);
    Bind(cbProvenienza, "Provenienza");
    prov->addWidget(new QLabel("Provenienza", pnlProvenienza));
    prov->addWidget(cbProvenienza);
    prov->addStretch(1);
    amb->addWidget(pnlProvenienza, r++, 0, 1, 3);
    auto casella = [&](QCheckBox *&c, const char *caption, const char *field) {
        c = new QCheckBox(caption, grpAmbientali);
        c->setObjectName(QString("cb") + field);
        Bind(c, field);
        amb->addWidget(c, r++, 0, 1, 3);
    };
    casella(cbFontiRinnovabili, "Materiale proveniente da fonte rinnovabile", "FontiRinnovabili");
    casella(cbRiciclato, "Materiale riciclato o recuperato", "Riciclato");
    casella(cbProduzioneLocale, "Materiale da produzione locale", "ProduzioneLocale");
    casella(cbBiosostenibile, "Materiale biosostenibile", "Biosostenibile");
    amb->addWidget(new QLabel("Materiale corrente", grpAmbientali), r, 1);
    amb->addWidget(new QLabel("Materiale  standard", grpAmbientali), r++, 3);
    auto coppia = [&](const QString &caption, TqxDBCurrencyEdit *&a, const char *fa, TqxDBCurrencyEdit *&b,
                      const char *fb, const QString &unit) {
        for (auto [e, f] : {std::pair{&a, fa}, std::pair{&b, fb}}) {
            *e = new TqxDBCurrencyEdit(grpAmbientali);
            (*e)->setObjectName(QString("ed") + f);
            (*e)->SetDecimalPlaces(5);
            (*e)->setFixedWidth(110);
            (*e)->SetDataBinding(DataSource, f);
        }
        amb->addWidget(new QLabel(caption, grpAmbientali), r, 0);
        amb->addWidget(a, r, 1);
        amb->addWidget(new QLabel(unit, grpAmbientali), r, 2);
        amb->addWidget(b, r, 3);
        amb->addWidget(new QLabel(unit, grpAmbientali), r++, 4);
    };
    coppia("Energia inglobata", edEE, "EE", edEElim, "EElim", "MJ/kg");
    coppia("Emissioni inglobate", edGWP, "GWP", edGWPlim, "GWPlim", "kgCO2/kg");
    amb->setColumnStretch(5, 1);
    outer->addWidget(grpAmbientali);
    outer->addStretch(1);

    connect(rbConduttivita, &QRadioButton::clicked, this, [this] { rbConduttivitaClick(); });
    connect(rbConduttanza, &QRadioButton::clicked, this, [this] { rbConduttivitaClick(); });
    connect(btnIntercapedine, &QPushButton::clicked, this, [this] { btnIntercapedineClick(); });
    connect(btnSchedaTecnica, &QPushButton::clicked, this, [this] { edSchedaTecnicaPropertiesButtonClick(); });
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataChange(field); };
    connect(cbRetino, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (flag_) return;
        db::TDataSet *ds = DataSource.DataSet();
        if (ds && ds->Active() && DataSource.AutoEdit() && Editable()) DataSource.Edit();
        AggiornaBottoniRetino();
    });
    connect(btnAddRetino, &QPushButton::clicked, this, [this] { btnAddRetinoClick(); });
    connect(btnEmptyRetino, &QPushButton::clicked, this, [this] { btnEmptyRetinoClick(); });
    connect(btnSvuotaNonUtilizzati, &QPushButton::clicked, this, [this] { btnSvuotaNonUtilizzatiClick(); });
    DataSource.OnUpdateData = [this](db::TDataSource &source) {
        if (db::TDataSet *ds = source.DataSet()) {
            ApplicaModoTermico(*ds, Modo());
            if (const std::string e = MaterialeIncompleto(*ds, Modo()); !e.empty()) throw EWarning(e);
            ImportaRetino(*ds);
        }
    };
    MostraModo(TModoTermico::Conduttivita);
    AggiornaIntercapedine();
    AggiornaFinitura();
}

TMaterialeFrame::~TMaterialeFrame()
{
    DataSource.OnDataChange = nullptr;
    DataSource.OnUpdateData = nullptr;
}

void TMaterialeFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    rbConduttivita->setEnabled(editable);
    rbConduttanza->setEnabled(editable);
    btnIntercapedine->setEnabled(editable);
    btnAddRetino->setVisible(editable);
    btnEmptyRetino->setVisible(editable);
    cbRetino->setEnabled(editable);
    RiempiRetini();
    DataChange(nullptr);
    AggiornaSvuota();
}

int TMaterialeFrame::GetArchiveSource()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *form = qobject_cast<framework::ui::TArchiveFormBase *>(w)) return form->GetArchiveSource();
    return framework::asUser;
}

framework::TRetini *TMaterialeFrame::GetRetini()
{
    const int source = GetArchiveSource();
    if (source == framework::asDocument) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *form = qobject_cast<framework::ui::TArchiveFormBase *>(w))
                if (auto *doc = dynamic_cast<document::TDocument *>(form->Document)) return doc->Retini.get();
        return nullptr;
    }
    framework::TArchiveKelvo *a = source == framework::asBase ? framework::ui::GetDocsManager().GetBaseArchiveKelvo()
                                                              : framework::ui::GetDocsManager().GetUserArchiveKelvo();
    return a ? a->Retini.get() : nullptr;
}

void TMaterialeFrame::RiempiRetini()
{
    flag_ = true;
    cbRetino->clear();
    if (framework::TRetini *r = GetRetini()) {
        db::TDataSet &list = r->Retini;
        if (list.Active()) {
            const db::TBookmark place = list.GetBookmark();
            for (list.First(); !list.Eof(); list.Next()) {
                const int image = list.FieldByName("ID_Immagine").AsInteger();
                const QImage &picture = image >= 0 && size_t(image) < r->ImageListRetini.size()
                                            ? r->ImageListRetini[size_t(image)]
                                            : QImage();
                cbRetino->addItem(QIcon(QPixmap::fromImage(picture)), QString(), image);
            }
            if (list.BookmarkValid(place)) list.GotoBookmark(place);
        }
    }
    flag_ = false;
    MostraRetino();
}

void TMaterialeFrame::MostraRetino()
{
    flag_ = true;
    int index = -1;
    db::TDataSet *ds = DataSource.DataSet();
    framework::TRetini *r = GetRetini();
    if (ds && ds->Active() && r && r->Retini.Active() && ds->FindField("ID_Retino") &&
        !ds->FieldByName("ID_Retino").IsNull()) {
        const Variant id = ds->FieldByName("ID_Retino").Value();
        const int source = GetArchiveSource();
        db::TDataSet &list = r->Retini;
        for (list.First(); !list.Eof(); list.Next())
            if (list.FieldByName("ID").Value() == id && list.FieldByName("ID_Archivio").AsInteger() == source) {
                index = cbRetino->findData(list.FieldByName("ID_Immagine").AsInteger());
                break;
            }
    }
    cbRetino->setCurrentIndex(index);
    flag_ = false;
    AggiornaBottoniRetino();
}

void TMaterialeFrame::AggiornaBottoniRetino()
{
    const bool scelto = cbRetino->currentIndex() >= 0;
    btnEmptyRetino->setEnabled(scelto);
    btnAddRetino->setText(scelto ? "Modifica il retino" : "Nuovo retino");
    btnAddRetino->setToolTip(btnAddRetino->text());
}

void TMaterialeFrame::AggiornaSvuota()
{
    framework::TRetini *r = GetRetini();
    btnSvuotaNonUtilizzati->setVisible(btnEmptyRetino->isVisibleTo(this) && r &&
                                       r->Materiali_Retini.Connection() &&
                                       HaRetiniNonUtilizzati(*r->Materiali_Retini.Connection()));
}

void TMaterialeFrame::ImportaRetino(db::TDataSet &materiale)
{
    if (!materiale.FindField("ID_Retino")) return;
    framework::TRetini *r = GetRetini();
    if (!r) return;
    if (cbRetino->currentIndex() < 0) {
        materiale.FieldByName("ID_Retino").Clear();
        return;
    }
    bool added = false;
    Variant id;
    r->ImportPattern(cbRetino->currentData().toInt(), added, id);
    materiale.FieldByName("ID_Retino").SetValue(id);
    if (added) RiempiRetini();
}

void TMaterialeFrame::btnAddRetinoClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    framework::TRetini *r = GetRetini();
    if (!ds || !ds->Active() || !r) return;
    QImage picture;
    int tipo = trAffianca;
    if (cbRetino->currentIndex() >= 0 &&
        r->Retini.Locate("ID_Immagine", Variant(cbRetino->currentData().toInt()))) {
        const Bytes stored = r->Retini.FieldByName("Immagine").AsBytes();
        picture.loadFromData(stored.data(), int(stored.size()));
        if (!r->Retini.FieldByName("Tipo").IsNull()) tipo = r->Retini.FieldByName("Tipo").AsInteger();
    } else {
        picture = ScegliImmagineRetino(this);
        if (picture.isNull()) return;
    }
    TInputFormRetino dialog(this);
    if (!dialog.Execute(picture, tipo)) return;
    DataSource.Edit();
    const Variant id = ScriviRetino(r->Materiali_Retini, dialog.GetImmagine(), dialog.GetTipo());
    ds->FieldByName("ID_Retino").SetValue(id);
    r->Refresh();
    RiempiRetini();
    AggiornaSvuota();
}

void TMaterialeFrame::btnEmptyRetinoClick()
{
    cbRetino->setCurrentIndex(-1);
}

void TMaterialeFrame::btnSvuotaNonUtilizzatiClick()
{
    framework::TRetini *r = GetRetini();
    if (!r || !r->Materiali_Retini.Connection()) return;
    SvuotaRetiniNonUtilizzati(*r->Materiali_Retini.Connection());
    db::RefreshDataSet(r->Materiali_Retini, "ID");
    r->Refresh();
    RiempiRetini();
    framework::ui::MessageDlg("Eliminazione avvenuta con successo", framework::ui::TMsgDlgType::Information,
                              QMessageBox::Ok, this);
    AggiornaSvuota();
}

TModoTermico TMaterialeFrame::Modo() const
{
    return rbConduttanza->isChecked() ? TModoTermico::ConduttanzaSpessore : TModoTermico::Conduttivita;
}

void TMaterialeFrame::MostraModo(TModoTermico modo)
{
    flag_ = true;
    rbConduttivita->setChecked(modo == TModoTermico::Conduttivita);
    rbConduttanza->setChecked(modo == TModoTermico::ConduttanzaSpessore);
    flag_ = false;
    const bool editable = Editable();
    edLambda->setEnabled(modo == TModoTermico::Conduttivita || !editable);
    edConduttanza->setEnabled(modo == TModoTermico::ConduttanzaSpessore || !editable);
    edSpessore->setEnabled(modo == TModoTermico::ConduttanzaSpessore || !editable);
}

void TMaterialeFrame::DataChange(db::TField *field)
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active()) return;
    if (!field) {
        MostraModo(ModoTermicoMateriale(*ds));
        AggiornaIntercapedine();
        AggiornaFinitura();
        if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) {
            MostraRetino();
            // A post may have left a pattern unused.
            AggiornaSvuota();
        }
        return;
    }
    const std::string &n = field->FieldName();
    if (n == "Categoria" || n == "Ventilazione" || n == "TipoFonte") {
        if (n == "Categoria" && ApplicaCategoria(*ds)) MostraModo(TModoTermico::ConduttanzaSpessore);
        AggiornaIntercapedine();
    } else if (n == "Finitura") {
        AggiornaFinitura();
    }
}

void TMaterialeFrame::AggiornaIntercapedine()
{
    const QVariant c = cbCategoria->currentData();
    pnlVentilazione->setVisible(c.isValid() && c.toInt() == kCategoriaIntercapedini);
}

void TMaterialeFrame::AggiornaFinitura() { pnlProvenienza->setVisible(cbFinitura->isChecked()); }

void TMaterialeFrame::rbConduttivitaClick()
{
    if (flag_) return;
    const TModoTermico modo = Modo();
    if (db::TDataSet *ds = DataSource.DataSet(); ds && ds->Active() && DataSource.AutoEdit()) DataSource.Edit();
    MostraModo(modo);
}

void TMaterialeFrame::btnIntercapedineClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active()) return;
    FlushEdits();
    TDatiIntercapedine dialog(this);
    if (!dialog.Execute(ds->FieldByName("Spessore").AsFloat(), ds->FieldByName("Emissivita").Value(),
                        ds->FieldByName("Flusso").Value(), ds->FieldByName("Ventilazione").Value()))
        return;
    DataSource.Edit();
    ScriviIntercapedine(*ds, dialog.GetSpessore(), dialog.GetVentilazione(), dialog.GetEmissivita(), dialog.GetFlusso(),
                        dialog.GetConduttanza());
    MostraModo(TModoTermico::ConduttanzaSpessore);
}

void TMaterialeFrame::edSchedaTecnicaPropertiesButtonClick()
{
    const QString link = edSchedaTecnica->text().trimmed();
    if (link.isEmpty()) throw EWarning("Nessuna scheda tecnica definita");
    const QUrl url = QUrl::fromUserInput(link);
    QDesktopServices::openUrl(url);
}

} // namespace kelvo::archives::ui
