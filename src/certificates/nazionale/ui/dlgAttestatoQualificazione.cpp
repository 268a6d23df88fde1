/*
 * Shows and edits a document's energy qualification certificate in a dialog of four scrolling
 * tabs, over a model of the same name in the outer certificates namespace. Crea makes the model
 * and then the pages. Lega ties an edit to a column: typed text goes through Scrivi into the
 * model, and Fill copies the model back into the controls, with FFilling set so that the copy is
 * not taken for user input. Edits, saves and the print run inside Guarded, which shows an error
 * and returns false. Changes stay pending in the model until Salva; Stampa saves first, and
 * cancelling or closing asks through AskSave.
 */
#include "dlgAttestatoQualificazione.h"

#include "archives/ui/ScreenTipController.h"
#include "certificates/nazionale/dmStampaAttestatoQualificazione.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

QString QQual(const std::string &s) { return QString::fromStdString(s); }
// A null or empty value gives an empty string, so callers can pass a field's value without testing
// it first.
QString TestoQual(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QQual(v.AsString()); }

// The texts the model keeps with CR LF, as the memos show them.
QString RigheQual(const std::string &s) { return QQual(s).replace("\r\n", "\n").replace('\r', '\n'); }

// The first tab alone is taller than a laptop screen: each tab scrolls, so
// the dialog and its buttons stay on screen.
QScrollArea *PaginaScorrevoleQual(QWidget *Pagina)
{
    auto *s = new QScrollArea;
    s->setWidget(Pagina);
    // Lets the page follow the width of the tab; without it the page would keep its own size and
    // the stretching columns would gain nothing from a wider dialog.
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    return s;
}

// Writes only a text that differs. setPlainText moves the cursor to the start and clears the undo
// history, so a Fill that runs while the user is in a memo must leave an unchanged text alone.
void TestoMemo(QPlainTextEdit *M, const QString &T)
{
    if (M->toPlainText() != T) M->setPlainText(T);
}

} // namespace

// Sets up only the window itself. The controls stay null until Crea builds the pages, which needs
// a document.
TAttestatoQualificazioneForm::TAttestatoQualificazioneForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("AttestatoQualificazioneForm");
    setWindowTitle("Attestato di Qualificazione Energetica");
    resize(960, 660);
}

TAttestatoQualificazioneForm::~TAttestatoQualificazioneForm() = default;

void TAttestatoQualificazioneForm::Warn(const QString &Text)
{
    MessageDlg(QString(Text).replace('\r', '\n'), TMsgDlgType::Warning, QMessageBox::Ok, this);
}

// Returns true only when Action ran to its end. An EWarning shows its own text as a warning, and
// anything else goes to the application's exception display, so what Action throws does not travel
// through Qt's signal dispatch. Callers use the result to decide whether to reload the controls or
// stop.
bool TAttestatoQualificazioneForm::Guarded(const std::function<void()> &Action)
{
    try {
        Action();
        return true;
    } catch (const EWarning &e) {
        Warn(QQual(e.what()));
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
    return false;
}

// A value the user can read but not edit. Fill also relies on the disabled state: it finds these
// edits by it when it moves their cursors back to the start.
QLineEdit *TAttestatoQualificazioneForm::Calcolato()
{
    auto *e = new QLineEdit;
    e->setEnabled(false);
    e->setMinimumWidth(110);
    return e;
}

// With Calcolato the memo is disabled and a little lower. An enabled memo writes nothing by
// itself: it has to be passed to Lega to reach the model.
QPlainTextEdit *TAttestatoQualificazioneForm::Memo(bool Calcolato)
{
    auto *m = new QPlainTextEdit;
    m->setMaximumHeight(Calcolato ? 44 : 52);
    if (Calcolato) m->setEnabled(false);
    return m;
}

// Generali picks the dataset: true for the general data, false for the certification. The column
// also becomes the widget's object name. Memos and line edits get a handler that writes back;
// another kind of widget would be recorded without one.
void TAttestatoQualificazioneForm::Lega(QWidget *Widget, bool Generali, const std::string &Colonna)
{
    Widget->setObjectName(QQual(Colonna));
    FLegami.push_back({Widget, Generali, Colonna});
    if (auto *m = qobject_cast<QPlainTextEdit *>(Widget)) {
        // Fires at each change of the text, including the ones Fill makes, which Scrivi drops
        // while FFilling is set. A memo's text is therefore in the model before the focus leaves
        // it.
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
            // The binding is looked up when the signal arrives, not captured: a pointer into
            // FLegami could dangle once a later push_back moves the vector's elements.
            for (const TLegame &l : FLegami)
                if (l.Widget == m) Scrivi(l, m->toPlainText().replace('\n', "\r\n"));
        });
    } else if (auto *e = qobject_cast<QLineEdit *>(Widget)) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // editingFinished also comes when the focus merely passes through the edit. Only text
            // the user changed is written, so tabbing across the page does not mark the
            // certificate as modified.
            if (!e->isModified()) return;
            // Cleared before writing: if Scrivi opens a message box, the edit loses the focus and
            // may signal again, and that second signal then finds nothing to write.
            e->setModified(false);
            for (const TLegame &l : FLegami)
                if (l.Widget == e) Scrivi(l, e->text());
        });
    }
}

// The single way from a bound edit to the model, for both datasets. The text arrives with the line
// ends the model keeps.
void TAttestatoQualificazioneForm::Scrivi(const TLegame &L, const QString &Testo)
{
    // Fill changes the memos and so triggers their handlers; without this test, loading the values
    // would write them back and could mark the model as modified.
    if (FFilling || !FModel) return;
    const bool ok = Guarded([&] {
        if (L.Generali) FModel->SetTestoDatiGenerali(L.Colonna, Testo.toStdString());
        else FModel->SetTestoCertificazione(L.Colonna, Testo.toStdString());
    });
    // When the write fails, the control holds text the model did not take. Reloading everything
    // puts the model's values back on screen.
    if (!ok) Fill();
    UpdateState();
}

// Row and Col place the help holder itself, normally just right of the control it explains. The
// holder is also kept in Suggerimenti, which Crea empties before it builds the pages.
archives::ui::TScreenTipHolder *TAttestatoQualificazioneForm::Suggerimento(QGridLayout *Grid, int Row, int Col,
                                                                           QWidget *Control, const char *Titolo,
                                                                           const char *Testo)
{
    auto *h = new archives::ui::TScreenTipHolder;
    h->SetPopupType(archives::ui::TScreenTipPopupType::ptHelp);
    h->SetControl(Control);
    archives::ui::SetScreenTip(h, QString::fromUtf8(Titolo), QString::fromUtf8(Testo));
    Grid->addWidget(h, Row, Col);
    Suggerimenti.push_back(h);
    return h;
}

// Creates the controls and their connections but loads no values; Fill does that afterwards. It
// installs a layout on the dialog itself, so it is meant to run once for each dialog object.
void TAttestatoQualificazioneForm::BuildPages()
{
    auto *main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    main->addWidget(Pages);
    // Puts the caption in column 0 and the control in column 1, which takes the spare width. With
    // the default span of 1, column 2 stays free for a unit or a help holder; a span of 3 covers
    // columns 1 to 3.
    const auto riga = [](QGridLayout *g, int r, const char *caption, QWidget *w, int span = 1) {
        // The long captions wrap: the values keep their room.
        auto *l = new QLabel(QString::fromUtf8(caption));
        l->setWordWrap(true);
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1, 1, span);
        g->setColumnStretch(1, 1);
    };
    const auto unita = [](QGridLayout *g, int r, const char *u) { g->addWidget(new QLabel(QString::fromUtf8(u)), r, 2); };

    // Dati generali - Impianto
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *gDati = new QGroupBox("Dati generali");
    auto *g1 = new QGridLayout(gDati);
    UbicazioneEdit = Calcolato();
    UbicazioneEdit->setObjectName("UbicazioneEdit");
    riga(g1, 0, "Ubicazione dell'edificio", UbicazioneEdit);
    AnnoCostruzione = new QLineEdit;
    // The limit also cuts text set by code: a stored value of six characters would show its first
    // four. Showing it changes nothing in the model, because Fill leaves the edit unmodified.
    AnnoCostruzione->setMaxLength(4);
    Lega(AnnoCostruzione, true, "AnnoCostruzione");
    riga(g1, 1, "Anno di costruzione", AnnoCostruzione);
    Suggerimento(g1, 1, 2, AnnoCostruzione, " Anno di costruzione dell'edificio", "Dato da Indicare ove disponibile.");
    dbmProprietario = Memo(false);
    // This owner text belongs to the certification, while the year above belongs to the general
    // data: the two kinds of binding are mixed within one group.
    Lega(dbmProprietario, false, "ERProprietario");
    riga(g1, 2, "Propriet\u00e0 edificio", dbmProprietario);
    cxButton2 = new QPushButton("...");
    cxButton2->setToolTip("Importa proprietario da archivio");
    g1->addWidget(cxButton2, 2, 2);
    DescrizioneEdit = Calcolato();
    DescrizioneEdit->setObjectName("DescrizioneEdit");
    riga(g1, 3, "Destinazione d'uso", DescrizioneEdit);
    TipologiaEdiliziaEdit = Memo(false);
    Lega(TipologiaEdiliziaEdit, true, "TipologiaEdilizia");
    riga(g1, 4, "Tipologia edilizia", TipologiaEdiliziaEdit);
    Suggerimento(g1, 4, 2, TipologiaEdiliziaEdit, "Tipologia edilizia",
                 "Precisare la tipologia dell'edificio:\r\n- linea\r\n- torre\r\n- schiera\r\n- villino isolato\r\n"
                 "- bifamiliare\r\n- palazzina piccola/media/grande ecc.\r\n\r\nNel caso di appartamento in condominio "
                 "dichiararlo e precisare la tipologia dell'edificio ed il numero di unit\u00e0 immobiliari "
                 "presenti.Nel caso di unit\u00e0 immobiliari non residenziali facenti parte di un edificio "
                 "dichiararlo e precisare la tipologia dell'edificio.");
    l1->addWidget(gDati);

    auto *gInv = new QGroupBox("Involucro edilizio");
    auto *g2 = new QGridLayout(gInv);
    TipologiaCostruttivaEdit = Memo(false);
    Lega(TipologiaCostruttivaEdit, true, "TipologiaCostruttiva");
    riga(g2, 0, "Tipologia costruttiva", TipologiaCostruttivaEdit);
    Suggerimento(g2, 0, 3, TipologiaCostruttivaEdit, "Tipologia costruttiva",
                 "Precisare il procedimento costruttivo adottato per la realizzazione dell'immobile (es: muratura "
                 "portante, telaio in calcestruzzo armato, telaio in acciaio, mista, pannelli prefabbricati, ecc).");
    ceVolume = Calcolato();
    ceVolume->setObjectName("ceVolume");
    riga(g2, 1, "Volume lordo riscaldato V", ceVolume);
    unita(g2, 1, "m\u00b3");
    ceArea = Calcolato();
    ceArea->setObjectName("ceArea");
    riga(g2, 2, "Superficie disperdente S", ceArea);
    unita(g2, 2, "m\u00b2");
    ceSV = Calcolato();
    ceSV->setObjectName("ceSV");
    riga(g2, 3, "Rapporto S/V", ceSV);
    unita(g2, 3, "1/m");
    SuperficieUtileEdit = Calcolato();
    SuperficieUtileEdit->setObjectName("SuperficieUtileEdit");
    riga(g2, 4, "Superficie utile", SuperficieUtileEdit);
    unita(g2, 4, "m\u00b2");
    InterventiManutenzioneEdit = Memo(false);
    Lega(InterventiManutenzioneEdit, false, "InterventiManutenzione");
    riga(g2, 5, "Eventuali interventi di manutenzione straordinaria o ristrutturazione", InterventiManutenzioneEdit);
    Suggerimento(g2, 5, 3, InterventiManutenzioneEdit,
                 "Eventuali interventi di manutenzione straordinaria o ristrutturazione",
                 "Indicare la data e la tipologia degli interventi effettuati, ove tali dati siano disponibili.");
    AnnoInstallazioneEdit = new QLineEdit;
    AnnoInstallazioneEdit->setMaxLength(4);
    Lega(AnnoInstallazioneEdit, false, "AnnoInstGen");
    riga(g2, 6, "Anno d'installazione generatore", AnnoInstallazioneEdit);
    Suggerimento(g2, 6, 3, AnnoInstallazioneEdit, "Anno d'installazione del generatore di calore",
                 "Se l'anno d'installazione coincide con l'anno di costruzione dell'edificio lasciare in bianco; in "
                 "caso di pi\u00f9 sostituzioni, indicare la data dell'ultima sostituzione.");
    l1->addWidget(gInv);

    auto *gImp = new QGroupBox("Impianto di riscaldamento");
    auto *g3 = new QGridLayout(gImp);
    cbdbTipoImpianto = Calcolato();
    cbdbTipoImpianto->setObjectName("cbdbTipoImpianto");
    riga(g3, 0, "Tipo di impianto", cbdbTipoImpianto, 3);
    // Not bound through Lega, which handles only memos and line edits. It is editable, so a text
    // outside the list is accepted too; its own handler is connected at the end of this method.
    cbdbTipoTerminali = new QComboBox;
    cbdbTipoTerminali->setObjectName("TipoTerminali");
    cbdbTipoTerminali->setEditable(true);
    riga(g3, 1, "Tipo di terminali di erogazione del calore", cbdbTipoTerminali, 3);
    edDistribuzione = Memo(true);
    edDistribuzione->setObjectName("edDistribuzione");
    riga(g3, 2, "Tipo di distribuzione", edDistribuzione, 3);
    edRegolazione = Memo(true);
    edRegolazione->setObjectName("edRegolazione");
    riga(g3, 3, "Tipo di regolazione", edRegolazione, 3);
    cbTipoGeneratore = Memo(true);
    cbTipoGeneratore->setObjectName("cbTipoGeneratore");
    riga(g3, 4, "Tipo di generatore", cbTipoGeneratore, 3);
    cCombustibileEdit = Memo(true);
    cCombustibileEdit->setObjectName("cCombustibileEdit");
    riga(g3, 5, "Combustibile utilizzato", cCombustibileEdit, 3);
    // A first caption only: Fill replaces it with the model's EtichettaPotenza.
    Label22 = new QLabel("Potenza utile nominale");
    edPotenza = Calcolato();
    edPotenza->setObjectName("edPotenza");
    g3->addWidget(Label22, 6, 0);
    g3->addWidget(edPotenza, 6, 1);
    // Keeps the unit and the efficiency controls on the same row as the power. Fill hides the
    // three efficiency widgets unless the model's Condensazione is set, and the kW label stays.
    auto *hr = new QHBoxLayout;
    hr->addWidget(new QLabel("kW"));
    lbRendimento = new QLabel("Rend. al 100%:");
    ceRendimento = Calcolato();
    ceRendimento->setObjectName("ceRendimento");
    ceRendimento->setMinimumWidth(60);
    lbRendimentoUM = new QLabel("%");
    hr->addWidget(lbRendimento);
    hr->addWidget(ceRendimento);
    hr->addWidget(lbRendimentoUM);
    g3->addLayout(hr, 6, 2, 1, 2);
    InterventiManutenzioneImp = Memo(false);
    Lega(InterventiManutenzioneImp, false, "InterventiManImp");
    riga(g3, 7, "Eventuali interventi di manutenzione straordinaria o ristrutturazione", InterventiManutenzioneImp, 3);
    Suggerimento(g3, 7, 4, InterventiManutenzioneImp,
                 "Eventuali interventi di manutenzione straordinaria o ristrutturazione",
                 "Indicare la data e la tipologia degli interventi effettuati sull'impianto di riscaldamento.");
    l1->addWidget(gImp);
    Pages->addTab(PaginaScorrevoleQual(p1), "Dati generali - Impianto");

    // Dati climatici - Fonti rinnovabili
    auto *p2 = new QWidget;
    auto *l2 = new QVBoxLayout(p2);
    auto *gClima = new QGroupBox("Dati climatici");
    auto *g4 = new QGridLayout(gClima);
    edZona = new QLineEdit;
    // Read-only rather than disabled, so the text can still be selected and copied. The values
    // come from the document's general data, not from the model.
    edZona->setReadOnly(true);
    edZona->setObjectName("edZona");
    riga(g4, 0, "Zona climatica", edZona);
    edGradiGiorno = new QLineEdit;
    edGradiGiorno->setReadOnly(true);
    edGradiGiorno->setObjectName("edGradiGiorno");
    riga(g4, 1, "Gradi giorno", edGradiGiorno);
    l2->addWidget(gClima);
    auto *gRinn = new QGroupBox("Fonti rinnovabili");
    auto *g5 = new QGridLayout(gRinn);
    Suggerimento(g5, 0, 1, gRinn, "Tipologia di sistemi per l'utilizzazione delle fonti rinnovabili",
                 "Indicare e descrivere l'eventuale presenza di impianti per l'utilizzazione delle fonti rinnovabili "
                 "(fotovoltaici, solare termico, biomassa, solari passivi, ecc).");
    auto *gST = new QGroupBox("Impianti solari termici");
    auto *fST = new QVBoxLayout(gST);
    fST->addWidget(new QLabel("Descrizione e caratteristiche tecniche"));
    dbedSolariTermici = Memo(true);
    dbedSolariTermici->setObjectName("dbedSolariTermici");
    fST->addWidget(dbedSolariTermici);
    g5->addWidget(gST, 1, 0, 1, 2);
    auto *gFV = new QGroupBox("Impianti fotovoltaici");
    auto *fFV = new QVBoxLayout(gFV);
    fFV->addWidget(new QLabel("Descrizione e caratteristiche tecniche"));
    dbedFotovoltaici = Memo(true);
    dbedFotovoltaici->setObjectName("dbedFotovoltaici");
    fFV->addWidget(dbedFotovoltaici);
    g5->addWidget(gFV, 2, 0, 1, 2);
    l2->addWidget(gRinn);
    l2->addStretch();
    Pages->addTab(PaginaScorrevoleQual(p2), "Dati climatici - Fonti rinnovabili");

    // Risultati della valutazione energetica
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    auto *gGen = new QGroupBox("Dati generali");
    auto *g6 = new QGridLayout(gGen);
    edRifNormeTec = Memo(true);
    edRifNormeTec->setObjectName("edRifNormeTec");
    edRifNormeTec->setMaximumHeight(120);
    riga(g6, 0, "Riferimento alle norme tecniche utilizzate", edRifNormeTec, 2);
    edRifMetodoVal = Calcolato();
    edRifMetodoVal->setObjectName("edRifMetodoVal");
    riga(g6, 1, "Metodo di valutazione della prestazione energetica utilizzato", edRifMetodoVal, 2);
    TEEdit = new QLineEdit;
    TEEdit->setReadOnly(true);
    TEEdit->setObjectName("TEEdit");
    riga(g6, 2, "Temperatura esterna di progetto", TEEdit);
    unita(g6, 2, "\u00b0C");
    GGEdit = new QLineEdit;
    GGEdit->setReadOnly(true);
    GGEdit->setObjectName("GGEdit");
    riga(g6, 3, "Gradi giorno", GGEdit);
    l3->addWidget(gGen);
    auto *gIng = new QGroupBox("Dati di ingresso");
    auto *g7 = new QGridLayout(gIng);
    // Enabled but read-only, so a long description can be scrolled. It has no Lega binding: its
    // text is display only.
    edDescrizioneEdificio = Memo(false);
    edDescrizioneEdificio->setReadOnly(true);
    edDescrizioneEdificio->setObjectName("edDescrizioneEdificio");
    riga(g7, 0, "Descrizione dell'edificio e della sua localizzazione e della destinazione d'uso", edDescrizioneEdificio);
    l3->addWidget(gIng);
    auto *gRis = new QGroupBox("Risultati");
    auto *g8 = new QGridLayout(gRis);
    Qedit = Calcolato();
    Qedit->setObjectName("Qedit");
    riga(g8, 0, "Fabbisogno di energia primaria per la climatizzazione invernale", Qedit);
    unita(g8, 0, "kWh/anno");
    FepEdit = Calcolato();
    FepEdit->setObjectName("FepEdit");
    riga(g8, 1, "Indice di prestazione energetica per la climatizzazione invernale proprio dell'edificio", FepEdit);
    // Left empty here because the unit depends on the model; Fill writes it as Unita followed by "
    // anno", and does the same for the limit's label.
    Label34 = new QLabel;
    g8->addWidget(Label34, 1, 2);
    FepLimEdit = Calcolato();
    FepLimEdit->setObjectName("FepLimEdit");
    riga(g8, 2,
         "Pertinente valore limite dell'indice di prestazione energetica per la climatizzazione invernale", FepLimEdit);
    Label35 = new QLabel;
    g8->addWidget(Label35, 2, 2);
    l3->addWidget(gRis);
    l3->addStretch();
    Pages->addTab(PaginaScorrevoleQual(p3), "Risultati della valutazione energetica");

    // Lista raccomandazioni - Dati compilatore
    auto *p4 = new QWidget;
    auto *g9 = new QGridLayout(p4);
    edListaRaccomandazioni = Memo(false);
    edListaRaccomandazioni->setMaximumHeight(200);
    Lega(edListaRaccomandazioni, false, "ListaRaccomandazioni");
    riga(g9, 0, "Lista delle raccomandazioni", edListaRaccomandazioni);
    Suggerimento(g9, 0, 2, edListaRaccomandazioni, "Lista delle raccomandazioni",
                 "Elencare i possibili interventi di miglioramento dell'efficienza energetica tecnicamente ed "
                 "economicamente applicabili all'edificio e ai suoi impianti, specificando la tipologia, il costo "
                 "indicativo ed il risparmio energetico atteso.");
    edDatiCompilatore = Memo(false);
    edDatiCompilatore->setMaximumHeight(120);
    Lega(edDatiCompilatore, true, "DatiCompilatore");
    riga(g9, 1, "Dati relativi al compilatore", edDatiCompilatore);
    Suggerimento(g9, 1, 2, edDatiCompilatore, "Dati relativi al compilatore",
                 "Dati riferiti al tecnico abilitato che produce l'attestazione di qualificazione energetica.");
    edLuogoData = new QLineEdit;
    Lega(edLuogoData, true, "LuogoDataAttestatoQualificazione");
    riga(g9, 2, "Luogo e data attestato di qualificazione", edLuogoData);
    g9->setRowStretch(3, 1);
    Pages->addTab(PaginaScorrevoleQual(p4), "Lista raccomandazioni - Dati compilatore");

    auto *buttons = new QHBoxLayout;
    BtnOk = new QPushButton("Stampa");
    BtnAnnulla = new QPushButton("Annulla");
    BtnAnnulla->setToolTip("Annulla le modifiche");
    btnApplica = new QPushButton("Applica");
    btnApplica->setToolTip("Salva le modifiche");
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(btnApplica);
    main->addLayout(buttons);

    for (const std::string &t : certificates::TAttestatoQualificazioneForm::TipiTerminali())
        cbdbTipoTerminali->addItem(QQual(t));
    // Serves both a choice from the list and typed text. It compares with the stored value first,
    // since one choice can be followed by editingFinished when the focus leaves; the second call
    // then finds the same text and writes nothing.
    const auto terminali = [this] {
        if (FFilling || !FModel) return;
        const std::string prima = FModel->Testo(FModel->Certificazioni, "TipoTerminali");
        const QString t = cbdbTipoTerminali->currentText();
        if (t.toStdString() == prima) return;
        if (!Guarded([&] { FModel->SetTestoCertificazione("TipoTerminali", t.toStdString()); })) Fill();
        UpdateState();
    };
    // activated comes only from the user's choice, so neither filling the list nor setCurrentText
    // in Fill triggers a write.
    connect(cbdbTipoTerminali, &QComboBox::activated, this, terminali);
    if (QLineEdit *e = cbdbTipoTerminali->lineEdit()) connect(e, &QLineEdit::editingFinished, this, terminali);
    // Fill runs whatever Salva returned, so after a success or a failure the controls show what
    // the model now holds.
    connect(btnApplica, &QPushButton::clicked, this, [this] {
        Salva();
        Fill();
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(cxButton2, &QPushButton::clicked, this, [this] {
        auto *archivio = new editor::ui::TArchiveSoggettiForm(this);
        // The archive window can be gone by the time its import callback runs. The QPointer turns
        // null when the window is destroyed, and the callback then does nothing.
        QPointer<editor::ui::TArchiveSoggettiForm> guard(archivio);
        archivio->ShowImport([this, guard](QObject *) {
            if (!guard || !FModel) return;
            if (db::TDataSet *dati = guard->GetCurrentSourceDataSet()) ImportaProprietario(*dati);
        });
    });
}

// Takes only the "Nome" field of the subject's current record. Without a model, an open and
// non-empty dataset or that field, nothing changes; a null name is passed on as an empty string.
// Fill then shows the result, or the old values if the import failed.
void TAttestatoQualificazioneForm::ImportaProprietario(const db::TDataSet &Soggetto)
{
    if (!FModel || !Soggetto.Active() || Soggetto.IsEmpty() || !Soggetto.FindField("Nome")) return;
    const Variant nome = Soggetto.FindField("Nome")->Value();
    Guarded([&] { FModel->ImportaProprietario(nome.IsNullOrEmpty() ? std::string() : nome.AsString()); });
    Fill();
}

// The order matters: the model exists before any control can signal, and the bindings are emptied
// before BuildPages, because Lega appends to them.
void TAttestatoQualificazioneForm::Crea(document::TDocument &Document)
{
    FDocument = &Document;
    FModel = std::make_unique<certificates::TAttestatoQualificazioneForm>(Document);
    FLegami.clear();
    Suggerimenti.clear();
    BuildPages();
    // Return in an edit only ends the edit: no button of the dialog presses itself.
    for (QPushButton *b : findChildren<QPushButton *>()) b->setAutoDefault(false);
}

// Brings the dialog to its filled state without showing it or entering an event loop. The model's
// Prepara comes before Fill, which reads the results from the model's fields.
void TAttestatoQualificazioneForm::Prepare(document::TDocument &Document)
{
    Crea(Document);
    FModel->Prepara();
    Pages->setCurrentIndex(0);
    Fill();
}

void TAttestatoQualificazioneForm::Execute(document::TDocument &Document)
{
    Crea(Document);
    // The dialog is filled and shown from inside the callback given to the model, so the first
    // Fill sees the model as it stands when it makes that call. exec blocks until the dialog
    // closes.
    FModel->Execute([this] {
        Pages->setCurrentIndex(0);
        Fill();
        exec();
    });
}

// Reloads every value shown, from the model and from the document's general data. It is called
// after a failed write, an import or an apply as well as at the start, so it must not itself count
// as an edit.
void TAttestatoQualificazioneForm::Fill()
{
    if (!FModel) return;
    FFilling = true;
    const certificates::TAttestatoQualificazioneForm &m = *FModel;
    for (const TLegame &l : FLegami) {
        const db::TDataSet &d = l.Generali ? m.DatiGenerali : m.Certificazioni;
        // A column missing from the dataset shows as empty text instead of stopping the load.
        const db::TField *f = d.FindField(l.Colonna);
        const QString t = RigheQual(f ? TestoQual(f->Value()).toStdString() : std::string());
        if (auto *e = qobject_cast<QLineEdit *>(l.Widget)) {
            e->setText(t);
            // Keeps the edit unmodified, so that leaving it later without typing writes nothing
            // back.
            e->setModified(false);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(l.Widget))
            TestoMemo(p, t);
    }
    UbicazioneEdit->setText(QQual(m.Ubicazione));
    DescrizioneEdit->setText(QQual(m.DestinazioneUso));
    ceVolume->setText(QQual(m.Volume));
    ceArea->setText(QQual(m.Area));
    ceSV->setText(QQual(m.SV));
    SuperficieUtileEdit->setText(QQual(m.SuperficieUtile));
    cbdbTipoImpianto->setText(QQual(m.TestoTipoImpianto));
    cbdbTipoTerminali->setCurrentText(QQual(m.Testo(m.Certificazioni, "TipoTerminali")));
    TestoMemo(edDistribuzione, RigheQual(m.Distribuzione));
    TestoMemo(edRegolazione, RigheQual(m.Regolazione));
    TestoMemo(cbTipoGeneratore, RigheQual(m.TipoGeneratore));
    TestoMemo(cCombustibileEdit, RigheQual(m.Combustibile));
    Label22->setText(QQual(m.EtichettaPotenza));
    edPotenza->setText(QQual(m.Potenza));
    ceRendimento->setText(QQual(m.Rendimento));
    for (QWidget *w : std::initializer_list<QWidget *>{lbRendimento, ceRendimento, lbRendimentoUM})
        w->setVisible(m.Condensazione);
    // The climate comes from the document's own general data.
    const auto documento = [&](const char *c) {
        // The dataset is asked for a field only while it is open; closed, or without the column,
        // it gives an empty text.
        const db::TField *f = FDocument->DatiGenerali.Active() ? FDocument->DatiGenerali.FindField(c) : nullptr;
        return f ? TestoQual(f->Value()) : QString();
    };
    edZona->setText(documento("Zona"));
    edGradiGiorno->setText(documento("GradiGiorno"));
    TEEdit->setText(documento("TempEsterna"));
    // The same column as edGradiGiorno on the climate page: both are read-only and take their text
    // from the document, so they cannot differ.
    GGEdit->setText(documento("GradiGiorno"));
    TestoMemo(edDescrizioneEdificio, RigheQual(m.Testo(m.DatiGenerali, "Descrizione")));
    TestoMemo(dbedSolariTermici, RigheQual(m.SolariTermici));
    TestoMemo(dbedFotovoltaici, RigheQual(m.Fotovoltaici));
    TestoMemo(edRifNormeTec, RigheQual(certificates::TAttestatoQualificazioneForm::RiferimentoNormeTecniche));
    edRifMetodoVal->setText(QString::fromUtf8(certificates::TAttestatoQualificazioneForm::MetodoValutazione));
    Qedit->setText(QQual(m.Fabbisogno));
    FepEdit->setText(QQual(m.Indice));
    FepLimEdit->setText(QQual(m.Limite));
    Label34->setText(QQual(m.Unita + " anno"));
    Label35->setText(QQual(m.Unita + " anno"));
    // A line edit shows the end of a text longer than itself: the computed
    // ones start at the beginning, where the words are.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (!e->isEnabled()) e->setCursorPosition(0);
    // Lowered only after the last control is set; from here on, changes to the controls count as
    // the user's again.
    FFilling = false;
    UpdateState();
}

// Called after each write, load and save, so that "Applica" is enabled only while the model has
// something to save. Without a model it is disabled.
void TAttestatoQualificazioneForm::UpdateState()
{
    // Any change of the certificate puts the general data in edit too.
    btnApplica->setEnabled(FModel && FModel->Modified());
}

// Needs a model. False means the save raised an error, which Guarded has already shown; Stampa and
// AskSave then stop, leaving the dialog open with its changes.
bool TAttestatoQualificazioneForm::Salva()
{
    const bool ok = Guarded([&] { FModel->SalvaModifiche(); });
    UpdateState();
    return ok;
}

// Saves first, so the print is made from stored data. A failed save ends here and keeps the dialog
// open.
void TAttestatoQualificazioneForm::Stampa()
{
    if (!Salva()) return;
    framework::ui::TDocumentFormBase *finestra = nullptr;
    // The dialog's parent may be a widget deep inside the document window, so the search climbs
    // until it meets the first TDocumentFormBase. If there is none, the print is still made and
    // then dropped.
    for (QWidget *w = parentWidget(); w && !finestra; w = w->parentWidget())
        finestra = dynamic_cast<framework::ui::TDocumentFormBase *>(w);
    Guarded([&] {
        // Checked before the print is created: if this raises an error, Guarded shows it and no
        // preview opens.
        FModel->CheckStampa();
        auto stampa = framework::TPrintBase::Create<TStampaAllegatoA>(*FDocument, *FModel);
        if (finestra)
            finestra->ShowPreview("Qualificazione energetica", "Attestato di qualificazione energetica", {}, true, 1,
                                  std::move(stampa));
    });
    // Closes the dialog without asking through AskSave, since the changes were already saved
    // above.
    QDialog::accept();
}

// True means the dialog may close. With nothing modified it does not ask. Yes closes only if the
// save succeeds, No discards the changes, and Cancel keeps both the dialog and the changes.
bool TAttestatoQualificazioneForm::AskSave()
{
    if (!FModel || !FModel->Modified()) return true;
    const auto answer = MessageDlg("Si conferma la modifica dei dati ?", TMsgDlgType::Confirmation,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return Salva();
    // The edits are already in the model, not just in the controls, so closing the dialog alone
    // would not undo them.
    FModel->CancelEdits();
    return true;
}

// Both the Esc key and "Annulla" come here, so neither can drop changes without the question.
void TAttestatoQualificazioneForm::reject()
{
    if (AskSave()) QDialog::reject();
}

// The window's own close command comes here. It is answered directly rather than through
// QDialog::closeEvent, which would call reject and so go through AskSave by another route.
void TAttestatoQualificazioneForm::closeEvent(QCloseEvent *event)
{
    if (AskSave()) event->accept();
    else event->ignore();
}

void RegistraAttestatoQualificazione()
{
    editor::RegistraDestinazioneUscita("TAttestatoQualificazioneForm", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        // The dialog works on the current certification, so the requested one is made current
        // first. Without an ID in the request, the current record stays as it is.
        if (!r.Certificazione.IsNullOrEmpty()) r.Document->Certificazioni.Locate("ID", r.Certificazione);
        // Owner must be a QWidget or null, as the cast does not check it. It becomes the dialog's
        // parent, from which Stampa looks for the document window. Each request gets a new dialog,
        // destroyed once Execute returns.
        TAttestatoQualificazioneForm dialog(static_cast<QWidget *>(r.Owner));
        dialog.Execute(*r.Document);
    });
}

} // namespace kelvo::certificates::ui
