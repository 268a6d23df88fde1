#include "frameEdificioMetodoCalcolo.h"

#include "archives/ui/ScreenTipController.h"
#include "document/ControlMetodoCalcolo.h"
#include "editor/ui/frmEdificio.h"
#include "engine/core/Main.h"
#include "framework/AppConf.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo::editor::ui {

using document::TDocument;

namespace {

// Raises the page's update guard for a scope.
struct TAggiornamento {
    int &Contatore;
    explicit TAggiornamento(int &c) : Contatore(c) { ++Contatore; }
    ~TAggiornamento() { --Contatore; }
};

const char *const kTestoCapacita =
    "Il calcolo della capacità termica interna dei componenti della struttura edilizia deve essere effettuato "
    "secondo la UNI EN ISO 13786 (metodo analitico).\r\nLimitatamente agli edifici esistenti, in assenza di dati di "
    "progetto attendibili o comunque di informazioni più precise sulla reale costituzione delle strutture edilizie, "
    "ove non si possa di conseguenza determinare con sufficiente approssimazione la capacità termica areica dei "
    "componenti della struttura edilizia, la capacità termica interna della zona termica può essere stimata sulla "
    "base del prospetto 22 (metodo semplificato).";
const char *const kTestoInserimento =
    "Nella modalità tabellare vanno specificate le misure dei locali e delle strutture; nell'altra modalità si "
    "utilizza un CAD integrato al programma che automatizza l'inserimento dei dati.";
const char *const kTestoMisure =
    "Questa scelta influisce sulla modalità di estrazione delle misure in caso di input grafico (tramite CAD) e "
    "sulla selezione della trasmittanza lineica dei ponti termici. Entrambe le scelte sono valide secondo la norma "
    "UNI/TS 11300-1 che rimanda alla norma UNI EN ISO 13789, pertanto è responsabilità del progettista/certificatore "
    "utilizzare il metodo più idoneo.";

QComboBox *SceltaConDati(QWidget *parent, const char *nome, std::initializer_list<std::pair<QVariant, const char *>> voci)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(nome));
    for (const auto &[v, t] : voci) c->addItem(QString::fromUtf8(t), v);
    return c;
}

QWidget *ConAiuto(QWidget *campo, const char *titolo, const char *testo, QWidget **aiuto = nullptr)
{
    auto *riga = new QWidget;
    auto *l = new QHBoxLayout(riga);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(campo, 1);
    auto *tip = new archives::ui::TScreenTipHolder(riga);
    tip->SetControl(campo);
    tip->SetScreenTip(QString::fromUtf8(titolo), QString::fromUtf8(testo));
    l->addWidget(tip);
    if (aiuto) *aiuto = tip;
    return riga;
}

} // namespace

TEdificioMetodoCalcoloFrame::TEdificioMetodoCalcoloFrame(QWidget *owner) : TPageBase(owner)
{
    document_ = dynamic_cast<TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioMetodoCalcoloFrame::TEdificioMetodoCalcoloFrame(TDocument &Document, QWidget *owner)
    : TPageBase(owner), document_(&Document)
{
    Costruisci();
}

TEdificioMetodoCalcoloFrame::~TEdificioMetodoCalcoloFrame()
{
    for (QObject *c : findChildren<QObject *>()) disconnect(c, nullptr, this, nullptr);
    DataSource.OnDataChange = nullptr;
    DataSource.OnStateChange = nullptr;
    DataSource.OnUpdateData = nullptr;
}


int TEdificioMetodoCalcoloFrame::Intero(const char *Campo) const
{
    db::TDataSet *ds = const_cast<db::TDataSource &>(DataSource).DataSet();
    if (!ds || !ds->Active()) return 0;
    const Variant v = ds->FieldByName(Campo).Value();
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

engine::IUNIEnginePtr TEdificioMetodoCalcoloFrame::Sonda() { return sonda_.Engine(*document_); }

void TEdificioMetodoCalcoloFrame::Costruisci()
{
    Chiedi = [this](const std::string &testo) {
        return framework::ui::MessageDlg(QString::fromStdString(testo), framework::ui::TMsgDlgType::Warning,
                                         QMessageBox::Yes | QMessageBox::No, this) == QMessageBox::Yes;
    };
    auto *layout = new QVBoxLayout(this);

    auto *gn = new QGroupBox(QStringLiteral("Normativa"), this);
    auto *fn = new QFormLayout(gn);
    cbMetodoCalcolo = new QComboBox(gn);
    cbMetodoCalcolo->setObjectName(QStringLiteral("cbMetodoCalcolo"));
    for (int m : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        cbMetodoCalcolo->addItem(QString::fromStdString(DescrizioneNormativa(m, false)), m);
    Bind(cbMetodoCalcolo, "MetodoCalcolo");
    fn->addRow(QStringLiteral("Normativa"), cbMetodoCalcolo);
    edDataApplicazione = new framework::ui::TqxDBDateEdit(gn);
    edDataApplicazione->setObjectName(QStringLiteral("edDataApplicazione"));
    edDataApplicazione->setMaximumWidth(120);
    edDataApplicazione->SetDataBinding(DataSource, "DataApplicazione");
    auto *rigaData = ConAiuto(edDataApplicazione, "Periodo di applicazione",
                              "Stabilisce i limiti da applicare durante le verifiche in base alla normativa vigente");
    rigaData->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
    fn->addRow(QStringLiteral("Data di applicazione verifiche"), rigaData);
    layout->addWidget(gn);

    auto *gi = new QGroupBox(QStringLiteral("Intervento"), this);
    auto *fi = new QFormLayout(gi);
    cbTipoIntervento = new QComboBox(gi);
    cbTipoIntervento->setObjectName(QStringLiteral("cbTipoIntervento"));
    // The two interventions and the summer method, never set, read as 0
    // everywhere (no works, no summer method): their boxes show that entry,
    // not a blank, and write nothing.
    bindIntervento_ = &AddBinding(framework::ui::BindComboBox(DataSource, cbTipoIntervento, "TipoIntervento", 0));
    fi->addRow(QStringLiteral("Edificio"), cbTipoIntervento);
    cbTipoInterventoImpianto = new QComboBox(gi);
    cbTipoInterventoImpianto->setObjectName(QStringLiteral("cbTipoInterventoImpianto"));
    bindImpianto_ =
        &AddBinding(framework::ui::BindComboBox(DataSource, cbTipoInterventoImpianto, "TipoInterventoImpianto", 0));
    fi->addRow(QStringLiteral("Impianto"), cbTipoInterventoImpianto);
    auto casella = [&](const char *campo, const char *testo) {
        auto *c = new QCheckBox(QString::fromUtf8(testo), gi);
        c->setObjectName(QString::fromUtf8("chk") + QString::fromUtf8(campo));
        Bind(c, campo);
        fi->addRow(c);
        return c;
    };
    chkRistrutturazioneTotale = casella("RistrutturazioneTotale", "Ristrutturazione totale");
    chkDemolizione = casella("DemolizioneRicostruzione", "Demolizione e ricostruzione");
    chkIsolamentoInterno = casella("IsolamentoInterno", "Prevede l'isolamento termico dall'interno o in intercapedine");
    chkAmpliamento = casella("AmpliamentoRiqualificazione", "Ampliamento");
    chkPotenza100 = casella("PotenzaGeneratoreSup100", "Impianto termico con potenza del generatore ≥ 100 kW");
    grpTipoAmpliamento = new QGroupBox(QStringLiteral("Tipo ampliamento"), gi);
    auto *fa = new QFormLayout(grpTipoAmpliamento);
    cbTipoAmpliamento = SceltaConDati(grpTipoAmpliamento, "cbTipoAmpliamento",
                                      {{1, "Realizzato in adiacenza o sopraelevazione all'edificio esistente"},
                                {2, "Realizzato mediante mutamento di destinazione d'uso di locali esistenti"}});
    cbConnesso = SceltaConDati(grpTipoAmpliamento, "cbAmpliamentoConnesso",
                               {{false, "connesso funzionalmente al volume pre-esistente"},
                         {true, "costituisce una nuova unità immobiliare"}});
    cbEstensione = SceltaConDati(grpTipoAmpliamento, "cbAmpliamentoEstensione",
                                 {{false, "servito mediante l’estensione di sistemi tecnici pre-esistenti"},
                           {true, "dotato di propri sistemi tecnici separati dal preesistente"}});
    Bind(cbTipoAmpliamento, "TipoAmpliamento");
    Bind(cbConnesso, "AmpliamentoConnesso");
    Bind(cbEstensione, "AmpliamentoEstensione");
    fa->addRow(QStringLiteral("Tipo ampliamento"), cbTipoAmpliamento);
    fa->addRow(QStringLiteral("Ampliamento connesso"), cbConnesso);
    fa->addRow(QStringLiteral("Ampliamento estensione"), cbEstensione);
    fi->addRow(grpTipoAmpliamento);
    panRiqualificazione = new QWidget(gi);
    auto *fr = new QFormLayout(panRiqualificazione);
    fr->setContentsMargins(0, 0, 0, 0);
    cbRiqualificazione = SceltaConDati(panRiqualificazione, "cbTipoInterventoRiqualificazione",
                                       {{1, "Nuovo impianto termico"}, {2, "Ristrutturazione impianto termico"}});
    Bind(cbRiqualificazione, "TipoInterventoRiqualificazione");
    fr->addRow(QStringLiteral("Intervento riqualificazione sugli impianti"), cbRiqualificazione);
    fi->addRow(panRiqualificazione);

    // Which kinds of envelope element the works touch: the checks take those.
    grpInterventiInvolucro = GruppoDiBit(
        "Elementi dell'involucro interessati dai lavori", "InterventiInvolucro",
        {"copertura", "chiusure trasparenti e porte", "pareti opache verticali", "pareti verticali interne",
         "pavimenti"},
        int(document::TControlMetodoCalcolo::kLavoriTutti));
    grpInterventiInvolucro->setObjectName(QStringLiteral("grpInterventiInvolucro"));
    fi->addRow(grpInterventiInvolucro);
    layout->addWidget(gi);

    grpTipoRiqualificazione = GruppoDiBit(
        "Tipo di intervento", "TipoRiqualificazione",
        {"Interventi di riqualificazione energetica di edifici esistenti (Art. 1 Finanziaria 2007 Comma 344)",
         "Interventi sull'involucro di edifici esistenti (Art. 1 Finanziaria 2007 Comma 345)",
         "Interventi di installazione di pannelli solari (Art. 1 Finanziaria 2007 Comma 346)",
         "Interventi di sostituzione impianti di climatizzazione invernale (Art. 1 Finanziaria 2007 Comma 347)"},
        0);
    layout->addWidget(grpTipoRiqualificazione);

    auto *gm = new QGroupBox(QStringLiteral("Metodi di calcolo"), this);
    auto *fm = new QFormLayout(gm);
    cbTerreno = SceltaConDati(gm, "cbCalcoloTerreno",
                              {{true, "Analitico - UNI EN ISO 13370"},
                        {false, "Semplificato (in base alla tipologia di struttura e al tipo di scambio)"}});
    fm->addRow(QStringLiteral("Scambi terreno"), cbTerreno);
    cbCapacita = SceltaConDati(gm, "cbCapacitaTermica",
                               {{true, "Analitico - UNI EN ISO 13786"}, {false, "Semplificato - UNI/TS 11300 prospetto 22"}});
    fm->addRow(QStringLiteral("Capacità termica"), ConAiuto(cbCapacita, "Capacità termica interna", kTestoCapacita));
    cbCAD = SceltaConDati(gm, "cbCAD", {{false, "Inserimento dati tabellare"}, {true, "Inserimento dati tramite CAD"}});
    Bind(cbCAD, "CAD");
    fm->addRow(QStringLiteral("Modalità di inserimento dati"),
               ConAiuto(cbCAD, "Modalità di inserimento dati", kTestoInserimento));
    cbMisure = SceltaConDati(gm, "cbMisureLorde",
                             {{false, "Superfici interne al netto dei divisori interni"}, {true, "Superfici esterne"}});
    fm->addRow(QStringLiteral("Modalità di input superfici disperdenti"),
               ConAiuto(cbMisure, "Modalità di input superfici disperdenti", kTestoMisure, &aiutoMisure));
    chkLivelloTerreno = new QCheckBox(QStringLiteral("Usa livello medio del terreno"), gm);
    chkLivelloTerreno->setObjectName(QStringLiteral("chkUsaLivelloTerreno"));
    Bind(chkLivelloTerreno, "UsaLivelloTerreno");
    fm->addRow(chkLivelloTerreno);
    cbEstivo = SceltaConDati(gm, "cbMetodoCalcoloEstivo", {{0, "Nessuno"}, {1, "Carrier-Pizzetti"}});
    AddBinding(framework::ui::BindComboBox(DataSource, cbEstivo, "MetodoCalcoloEstivo", 0));
    fm->addRow(QStringLiteral("Carichi estivi"), cbEstivo);
    layout->addWidget(gm);
    layout->addStretch(1);

    // The three combos the page writes itself: the rules decide what they show.
    connect(cbTerreno, &QComboBox::activated, this, [this] { SceltaNonLegata(cbTerreno, "CalcoloTerreno", false); });
    connect(cbCapacita, &QComboBox::activated, this,
            [this] { SceltaNonLegata(cbCapacita, "MetodoCalcoloCapTermica", true); });
    connect(cbMisure, &QComboBox::activated, this, [this] { SceltaNonLegata(cbMisure, "MisureLorde", false); });
    connect(cbCAD, &QComboBox::currentIndexChanged, this,
            [this] { chkLivelloTerreno->setVisible(cbCAD->currentData().toBool()); });
    connect(cbMetodoCalcolo, &QComboBox::currentIndexChanged, this, [this] { MostraSuggerimentoNormativa(); });
    connect(cbTipoInterventoImpianto, &QComboBox::activated, this, [this] {
        if (cbTipoInterventoImpianto->currentIndex() >= 0) sceltaImpianto_ = cbTipoInterventoImpianto->currentData().toInt();
    });
    connect(cbMetodoCalcolo, &QComboBox::activated, this, [this] {
        if (auto *finestra = framework::ui::DocumentFormOfDocument(document_)) finestra->PostRefresh();
    });
    for (QCheckBox *c : {chkAmpliamento, chkPotenza100})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (!aggiornando_) Aggiorna(true, false, true, true, true, true);
        });

    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) {
        if (aggiornando_ || !document_) return;
        framework::ui::GuardAction(
            [&] {
                if (!field) {
                    // A record read afresh: what it holds is the user's choice.
                    if (db::TDataSet *ds = DataSource.DataSet(); ds && ds->State() == db::dsBrowse) {
                        const Variant v = ds->IsEmpty() ? Variant::Null() : ds->FieldByName("TipoInterventoImpianto").Value();
                        sceltaImpianto_ = v.IsNullOrEmpty() ? std::nullopt : std::optional<int>(v.AsInteger());
                    }
                    RiempiNormative();
                    Aggiorna(true, false, true, true, true, true);
                    return;
                }
                const std::string &n = field->FieldName();
                if (n == "MetodoCalcolo") Aggiorna(true, false, true, true, true, true);
                else if (n == "TipoIntervento") Aggiorna(false, true, true, true, false, true);
                else if (n == "DataApplicazione") {
                    RiempiNormative();
                    Aggiorna(true, false, false, true, true, true);
                } else if (n == "TipoVerifica") MostraTipoRiqualificazione();
            },
            this);
    };
    DataSource.OnUpdateData = [this](db::TDataSource &) {
        if (!document_) return;
        // The combos the page writes, where the user can change them.
        auto scrivi = [this](QComboBox *c, const char *campo, bool invertito) {
            if (!c->isVisibleTo(this) || !c->isEnabled()) return;
            const bool v = c->currentData().toBool();
            db::TField &f = document_->DatiGenerali.FieldByName(campo);
            if (invertito) f.SetAsInteger(v ? 0 : 1);
            else f.SetAsBoolean(v);
        };
        scrivi(cbTerreno, "CalcoloTerreno", false);
        scrivi(cbCapacita, "MetodoCalcoloCapTermica", true);
        scrivi(cbMisure, "MisureLorde", false);
        framework::TAppConf *impostazioni = nullptr;
        try {
            impostazioni = &framework::GetAppConf();
        } catch (const EAssertionFailed &) {
            // Without the program's settings (a page shown on its own) nothing is remembered.
        }
        conversione_ = ScriviMetodoCalcolo(*document_, Chiedi, impostazioni);
    };
    DataSource.OnStateChange = [this](db::TDataSource &ds) {
        if (!ds.DataSet() || ds.DataSet()->State() != db::dsBrowse) {
            if (ds.DataSet() && ds.DataSet()->State() == db::dsEdit) conversione_ = false;
            return;
        }
        if (conversione_) {
            conversione_ = false;
            framework::ui::GuardAction([this] { DopoScrittura(); }, this);
        }
        MostraTipoRiqualificazione();
    };
}

QGroupBox *TEdificioMetodoCalcoloFrame::GruppoDiBit(const char *Titolo, const char *Campo,
                                                     std::initializer_list<const char *> Voci, int SeNullo)
{
    auto *gruppo = new QGroupBox(QString::fromUtf8(Titolo), this);
    auto *l = new QVBoxLayout(gruppo);
    std::vector<QCheckBox *> bits;
    for (const char *t : Voci) {
        auto *c = new QCheckBox(QString::fromUtf8(t), gruppo);
        l->addWidget(c);
        bits.push_back(c);
    }
    auto &b = AddBinding(std::make_unique<framework::ui::TFieldBinding>(
        DataSource, gruppo, Campo,
        [bits] {
            int v = 0;
            for (size_t i = 0; i < bits.size(); ++i)
                if (bits[i]->isChecked()) v |= 1 << i;
            return Variant(v);
        },
        [bits, SeNullo](const Variant &v) {
            const int n = v.IsNullOrEmpty() ? SeNullo : v.AsInteger();
            for (size_t i = 0; i < bits.size(); ++i) bits[i]->setChecked((n >> i) & 1);
        }));
    for (QCheckBox *c : bits)
        connect(c, &QCheckBox::clicked, this, [&b] {
            b.UserChanged();
            b.Commit();
        });
    return gruppo;
}

void TEdificioMetodoCalcoloFrame::DopoScrittura()
{
    ConvertiDaCADATabelle(*document_);
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *form = dynamic_cast<TEdificioForm *>(w)) {
            form->TreeForm()->DBTree.RefreshTree();
            form->RefreshVisibility();
            break;
        }
}

void TEdificioMetodoCalcoloFrame::SceltaNonLegata(QComboBox *Combo, const char *Campo, bool Invertito)
{
    if (aggiornando_ || !document_ || !Editable()) return;
    db::TDataSet &g = document_->DatiGenerali;
    if (g.State() != db::dsEdit && g.State() != db::dsInsert) g.Edit();
    const bool v = Combo->currentData().toBool();
    db::TField &f = g.FieldByName(Campo);
    if (Invertito) f.SetAsInteger(v ? 0 : 1);
    else f.SetAsBoolean(v);
}

void TEdificioMetodoCalcoloFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    {
        TAggiornamento guardia(aggiornando_);
        conversione_ = false;
        TPageBase::BindData(dataSets, editable);
    }
    if (!document_) return;
    RiempiNormative();
    Aggiorna(true, false, true, true, true, true);
    chkLivelloTerreno->setVisible(cbCAD->currentData().toBool());
    MostraTipoRiqualificazione();
}

void TEdificioMetodoCalcoloFrame::MostraTipoRiqualificazione()
{
    grpTipoRiqualificazione->setVisible((Intero("TipoVerifica") & 2) != 0);
}

void TEdificioMetodoCalcoloFrame::RiempiNormative()
{
    TAggiornamento guardia(aggiornando_);
    db::TDataSet *ds = DataSource.DataSet();
    const Variant data = ds && ds->Active() ? ds->FieldByName("DataApplicazione").Value() : Variant();
    const double giorno = data.IsNullOrEmpty() ? 0.0 : data.AsFloat();
    for (int i = 0; i < cbMetodoCalcolo->count(); ++i) {
        const int m = cbMetodoCalcolo->itemData(i).toInt();
        if (m == 3 || m == 4 || m == 6) {
            const bool dm2015 = NormativaDM2015(*document_, m, giorno);
            cbMetodoCalcolo->setItemText(i, QString::fromStdString(DescrizioneNormativa(m, dm2015)));
            const std::string hint = SuggerimentoNormativa(m, dm2015);
            cbMetodoCalcolo->setItemData(i, hint.empty() ? QVariant() : QVariant(QString::fromStdString(hint)),
                                         Qt::ToolTipRole);
        }
    }
    MostraSuggerimentoNormativa();
}

void TEdificioMetodoCalcoloFrame::MostraSuggerimentoNormativa()
{
    cbMetodoCalcolo->setToolTip(cbMetodoCalcolo->currentData(Qt::ToolTipRole).toString());
}

void TEdificioMetodoCalcoloFrame::Aggiorna(bool Interventi, bool SoloImpianto, bool Metodi, bool Ristrutturazione,
                                           bool Fattori, bool Ampliamento)
{
    if (!document_ || !DataSource.DataSet() || !DataSource.DataSet()->Active()) return;
    if (Interventi) RiempiInterventi();
    else if (SoloImpianto) RiempiImpianti();
    if (Metodi) AggiornaMetodi();
    if (Ristrutturazione) AggiornaRistrutturazione();
    if (Fattori) {
        TAggiornamento guardia(aggiornando_);
        ImpostaFattoriElettrici(*document_);
    }
    if (Ampliamento) AggiornaAmpliamento();
}

void TEdificioMetodoCalcoloFrame::RiempiInterventi()
{
    {
        TAggiornamento guardia(aggiornando_);
        const engine::IUNIEnginePtr sonda = Sonda();
        CorreggiTipoIntervento(*document_, sonda);
        RiempiScelta(cbTipoIntervento, *bindIntervento_, InterventiEdificio(sonda), "TipoIntervento");
    }
    RiempiImpianti();
}

void TEdificioMetodoCalcoloFrame::RiempiImpianti()
{
    TAggiornamento guardia(aggiornando_);
    const engine::IUNIEnginePtr sonda = Sonda();
    // The rules never change the user's choice without a word; the word
    // names the choice as its box shows it.
    const QComboBox *c = cbTipoInterventoImpianto;
    const std::string mostrata = c->currentIndex() >= 0 && c->currentData().toInt() == Intero("TipoInterventoImpianto")
                                     ? c->currentText().toStdString()
                                     : std::string();
    if (const std::string avviso = CorreggiTipoInterventoImpianto(*document_, sonda, sceltaImpianto_, mostrata);
        !avviso.empty())
        QTimer::singleShot(0, this, [this, avviso] {
            framework::ui::MessageDlg(QString::fromStdString(avviso), framework::ui::TMsgDlgType::Information,
                                      QMessageBox::Ok, this);
        });
    RiempiScelta(cbTipoInterventoImpianto, *bindImpianto_, InterventiImpianto(sonda, Intero("TipoIntervento")),
                 "TipoInterventoImpianto");
    cbTipoInterventoImpianto->setEnabled(Editable() && cbTipoInterventoImpianto->count() > 1);
}

void TEdificioMetodoCalcoloFrame::RiempiScelta(QComboBox *c, framework::ui::TFieldBinding &b, const TVoci &voci,
                                               const char *campo)
{
    // The user's pick puts the record into edit, and that refills the lists
    // before the binding writes the pick: it must still be the one shown.
    const QVariant scelta = c->currentData();
    const bool sceltaInCorso = b.Entering();
    c->clear();
    for (const auto &[v, descrizione] : voci) c->addItem(QString::fromStdString(descrizione), v);
    if (sceltaInCorso) {
        int i = c->findData(scelta);
        if (i < 0) i = c->findData(Intero(campo));
        c->setCurrentIndex(i);
        return;
    }
    b.Read();
}

void TEdificioMetodoCalcoloFrame::AggiornaMetodi()
{
    TAggiornamento guardia(aggiornando_);
    document::TControlMetodoCalcolo &regole = document_->ControlMetodoCalcolo();
    auto mostra = [this](QComboBox *c, bool abilitato, bool valore) {
        c->setEnabled(Editable() && abilitato);
        if (InModifica() && c->isEnabled()) return;
        c->setCurrentIndex(c->findData(valore));
    };
    mostra(cbTerreno, regole.IsNonNuovaCostruzione(), regole.IsCalcoloAnaliticoTerreno());
    mostra(cbCapacita, regole.IsEdificioEsistente(), regole.IsCalcoloAnaliticoCapacitaTermica());
    mostra(cbMisure, true, document_->IsMisureLorde());
    aiutoMisure->setVisible(cbMisure->isEnabled());
}

void TEdificioMetodoCalcoloFrame::AggiornaRistrutturazione()
{
    const TRistrutturazione r =
        Ristrutturazione(Sonda()->IsDM2015(), (Intero("TipoVerifica") & 1) != 0, document_->IsMetodoEmiliaRomagna(),
                         Intero("TipoIntervento"), document_->ControlMetodoCalcolo().IsRiqualificazioneRistrutturazione());
    chkRistrutturazioneTotale->setText(
        r.TotaleIntegrale ? QStringLiteral("Ristrutturazione integrale di edificio con superficie utile superiore a 1000 m²")
                          : QStringLiteral("Ristrutturazione totale"));
    chkRistrutturazioneTotale->setVisible(r.Totale);
    chkDemolizione->setVisible(r.Demolizione);
    chkIsolamentoInterno->setVisible(r.IsolamentoInterno);
    grpInterventiInvolucro->setVisible(document_->ControlMetodoCalcolo().IsLavoriParziali());
}

void TEdificioMetodoCalcoloFrame::AggiornaAmpliamento()
{
    const TAmpliamento a = Ampliamento(document_->IsMetodoEmiliaRomagna(), (Intero("TipoVerifica") & 1) != 0,
                                       Sonda()->IsDM2015(), Intero("TipoIntervento"),
                                       Intero("TipoInterventoImpianto"), chkAmpliamento->isChecked());
    chkAmpliamento->setVisible(a.Ampliamento);
    chkPotenza100->setVisible(a.PotenzaSup100);
    grpTipoAmpliamento->setVisible(a.TipoAmpliamento);
    panRiqualificazione->setVisible(a.Riqualificazione);
}

} // namespace kelvo::editor::ui
