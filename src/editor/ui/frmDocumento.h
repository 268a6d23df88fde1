#pragma once
// Kelvo's document window: the framework's document window with the shared
// commands of the building editor in its ribbon. The child form of the
// document (the building window for a project) binds them to its handlers
// while it lives; an item that nobody binds stays hidden.

#include "framework/ui/frmDocumentBase.h"

#include <QMenu>

#include <QStyle>

#include <functional>
#include <utility>
#include <vector>

namespace kelvo::editor::ui {

using framework::ui::TqxBarItem;
using framework::ui::TqxRibbonGroup;

// The commands of the window whose windows come with other modules: each
// button stays hidden until its module registers the command
// (RegistraComandoDocumento), at start-up, before the first window opens.
enum class TComandoDocumento {
    ImportaArchivi,         // "Importa archivi": the archives of the previous program version
    ImportaSopralluogo,     // "Importa sopralluogo": survey exports into new projects
    ScambioDati,            // "Scambio dati": exchange with the suite's other programs
    InterventiMigliorativi, // "Interventi migliorativi" (toggle)
    Contabilizzazione,      // "Contabilizzazione" (toggle)
    IncollaSolareTermico,   // paste of solar-thermal production data
    IncollaFotovoltaico,    // paste of photovoltaic production data
};

class TDocumentForm : public framework::ui::TDocumentFormBase {
    Q_OBJECT
public:
    TDocumentForm();

    // Child-form kind 1 is the building window; the others (the scenarios, 2,
    // the heat-cost accounting, 3) are those registered.
    const framework::ui::TChildFormClass *GetChildFormClass(int kind) override;
    // The templates of a new document, one per rule set and purpose.
    void FillNewGallery() override;
    // Without a child form the shared commands have nothing to act on.
    void UpdateChildRibbon() override;
    // The selector toggles follow the child kind the document stores.
    void DocumentOpened() override;

    // The home tab's groups; the archives tab's "Importazione".
    TqxRibbonGroup *barGenerali, *barModifica, *barOperazioni, *barSelettore, *barEstivo, *barContabilizzazione,
        *barImportazione;
    TqxBarItem *btnNuovo, *btnElimina, *btnImport, *btnRename, *btnDuplicate, *btnMoveUp, *btnMoveDown,
        *btnConfirm, *btnCancel, *btnRotate, *btnReplace, *btnExport;
    TqxBarItem *btnCheckAll, *btnCalcola, *btnEstivo, *btnTermoregolazione, *btnRipartizione;
    TqxBarItem *btnStampa, *btnStampaLegge10, *btnStampaAQE, *btnStampaAPE, *btnStampaTargaEnergetica,
        *btnStampaAllegatoA, *btnStampaDatiAggiuntivi, *btnStampaRelazioneCalcolo, *btnStampaRelazioneDiagnosi,
        *btnStampaRelazioneSerraSolare, *btnStampaPotenzaInstallata;
    // The heat-cost accounting's own "Stampa" menu.
    TqxBarItem *btnStampaContabilizzazione, *btnStampaPrevisionale, *btnStampaMillesimale, *btnStampaConsuntivo;
    TqxBarItem *btnExportCA, *btnExportCeleste, *btnSendCened2, *btnIncollaSolareTermico, *btnIncollaFotovoltaico,
        *btnExchange, *btnScenario, *btnContabilizzazione, *btnExportFabbisogno, *btnExportLayout,
        *btnExportImpianti;
    TqxBarItem *btnExpand, *btnCollapse;
    // Archives tab: "Importa archivi"; the survey import, a command of the
    // FILE backstage (its tab); help group: the FAQ and the certificate.
    TqxBarItem *btnImporta, *btnImportaSopralluogo, *btnFAQ, *btnCertificato;
    int tabImportaSopralluogo = -1;
    // The drop-down menus of "Nuovo", "Elimina" and "Importa", filled by the
    // child form for the focused node; "Stampa" lists the print commands.
    QMenu *NewPopupMenu, *DeletePopupMenu, *ImportPopupMenu, *PrintPopupMenu, *PrintContabilizzazionePopupMenu,
        *ExchangePopupMenu;

    // "Nuovo", "Elimina", "Importa": a menu of one item runs that item at once,
    // one of more items opens under the button, an empty one does nothing.
    void PopupCommandMenu(TqxBarItem *button, QMenu *menu);

    // Every shared command item, for the child forms that bind them by name.
    TqxBarItem *Item(const QString &name) const;
    const std::vector<TqxBarItem *> &Items() const { return items_; }
    // The button of a registrable command.
    TqxBarItem *Comando(TComandoDocumento comando) const;

    // "FAQ": the maker's page of frequent questions in the desktop's browser.
    void btnFAQClick();
    // "Certificato CTI": "CertificatoKelvo.pdf" of the program's folder.
    void btnCertificatoClick();
    // "Contabilizzazione" (toggle): down opens the heat-cost accounting
    // (kind 3), up the building window (kind 1), once the child shown agrees
    // to close; the kind opened is stored in the document. A refusal leaves
    // the toggle as the child shown.
    void btnContabilizzazioneClick();
    static QString CertificatoFileName();

protected:
    void BuildBackstage() override;

private:
    TqxBarItem *NewItem(const char *name, const QString &caption, TqxRibbonGroup *group, QStyle::StandardPixmap icon);
    void BindRegisteredCommands();
    std::vector<TqxBarItem *> items_;
    std::vector<std::pair<TComandoDocumento, TqxBarItem *>> comandi_;
};

// The texts of the window's own messages.
namespace DocumentoTexts {
inline constexpr const char *FAQFailed = "Impossibile collegarsi alla pagina delle FAQ.";
inline constexpr const char *CertificatoNotFound = "Non è stato trovato il certificato del CTI\r\n(%1).";
inline constexpr const char *CertificatoNoViewer =
    "Non è possibile visualizzare l'help in quanto non è stato installato Acrobat Reader.";
} // namespace DocumentoTexts

// Makes TDocumentForm the program's document window.
void RegisterDocumentForm();

// A command of the "ARCHIVI DI BASE" tab: the archive subsystems register
// theirs at start-up; each window gets one button per command, in its group.
struct TComandoArchivio {
    QString Gruppo, Caption;
    std::function<void(TDocumentForm &form)> Apri;
};
void RegistraComandoArchivio(TComandoArchivio comando);

// Binds a command of the document window: the windows opened afterwards show
// its button and run the handler on a click. An empty handler takes the
// command back (its button hidden again in new windows).
using TGestoreComandoDocumento = std::function<void(TDocumentForm &form)>;
void RegistraComandoDocumento(TComandoDocumento comando, TGestoreComandoDocumento gestore);
bool ComandoDocumentoRegistrato(TComandoDocumento comando);

// The window class of a child kind other than the building's (1): the later
// subsystems register theirs at start-up, since this folder cannot see them.
// A null class takes the kind back. Registering kind 3 brings the
// "Contabilizzazione" toggle with it; taking it back hides the toggle again.
void RegistraFinestraFiglia(int kind, const framework::ui::TChildFormClass *cls);

} // namespace kelvo::editor::ui
