#pragma once
// The heat-accounting component archives: the energy audit's temperature
// profiles (the user's program archive), and the metering components,
// radiators and valves of the base and user program archives or of the
// current document's heat accounting (its items under one root, read only).
// The components and valves windows show the kind they were opened for and
// create items by kind.

#include "framework/ui/frmArchiveBase.h"

#include <memory>
#include <tuple>
#include <vector>

class QMenu;

namespace kelvo::editor::ui {

// What the four windows share: the tree's pictures, the kind of a new row,
// the document's source and the binding of the page.
class TArchiveContabilizzazioneBase : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    ~TArchiveContabilizzazioneBase() override;
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetSQLFrom() override;
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
    // The window's current kind (-1: none, every kind shown).
    int Kind() const { return kind_; }

protected:
    // Alias and RootName name the document's source (empty: none).
    TArchiveContabilizzazioneBase(QWidget *owner, int itemType, std::string alias, std::string rootName, int kind,
                                  framework::TDocumentBase *document);
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;
    // The archive's table of a program archive source.
    virtual db::TDataSet &TabellaArchivio(int source) = 0;
    int itemType_;
    int kind_;
    // The kind the window was opened for filters its tree (-1: no filter).
    int filterKind_ = -1;

private:
    std::string alias_, rootName_;
    std::unique_ptr<db::TQXQuery> documento_;
};

class TArchiveProfiliDiagnosiForm : public TArchiveContabilizzazioneBase {
    Q_OBJECT
public:
    explicit TArchiveProfiliDiagnosiForm(QWidget *owner = nullptr);
    std::string GetTableName() override { return "ProfiliDiagnosi"; }
    // The user's profiles whatever the source.
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "profilo di temperatura"; }
    std::string GetArchiveTitle() override { return "profili di temperatura"; }

protected:
    db::TDataSet &TabellaArchivio(int source) override;
};

// Shared by the windows that create items by kind.
class TArchivePerTipologiaBase : public TArchiveContabilizzazioneBase {
    Q_OBJECT
public:
    void UpdateCommands() override;
    // "Nuovo": the kinds' menu in its drop-down style, else a new row.
    void NuovoClick();
    // A new item of the kind.
    void NuovoDiTipo(int Tipologia);
    QMenu *NewMenu = nullptr;
    QAction *pmNuovaCategoria = nullptr;
    std::vector<QAction *> NewKinds;

protected:
    using TArchiveContabilizzazioneBase::TArchiveContabilizzazioneBase;
    // One menu item per (kind, caption, name).
    void CreaVoci(const std::vector<std::tuple<int, const char *, const char *>> &voci);
};

class TArchiveComponentiForm : public TArchivePerTipologiaBase {
    Q_OBJECT
public:
    // Kind 0..3 (-1: every kind, created as allocators unless chosen).
    explicit TArchiveComponentiForm(QWidget *owner = nullptr, int kind = -1,
                                    framework::TDocumentBase *document = nullptr);
    std::string GetTableName() override { return "Contabilizzazione_Componenti"; }
    std::string GetItemWord() override { return "componente"; }
    std::string GetArchiveTitle() override { return "componenti"; }
    std::string GetNewItemName() override;
    void btnNuovoRipartitoreCaloreClick() { NuovoDiTipo(0); }
    void btnNuovoContatoreCaloreClick() { NuovoDiTipo(1); }
    void btnNuovoContabilizzatoreCaloreClick() { NuovoDiTipo(2); }
    void btnNuovoContatoreAcquaCaldaClick() { NuovoDiTipo(3); }

protected:
    db::TDataSet &TabellaArchivio(int source) override;
};

class TArchiveCorpiScaldantiForm : public TArchiveContabilizzazioneBase {
    Q_OBJECT
public:
    explicit TArchiveCorpiScaldantiForm(QWidget *owner = nullptr, framework::TDocumentBase *document = nullptr);
    std::string GetTableName() override { return "Contabilizzazione_CorpiScaldanti"; }
    std::string GetItemWord() override { return "Corpo scaldante"; }
    std::string GetArchiveTitle() override { return "Corpi scaldanti"; }

protected:
    db::TDataSet &TabellaArchivio(int source) override;
};

class TArchiveValvoleForm : public TArchivePerTipologiaBase {
    Q_OBJECT
public:
    // Kind 0 valves, 1 lockshields (-1: both, created as valves unless chosen).
    explicit TArchiveValvoleForm(QWidget *owner = nullptr, int kind = -1,
                                 framework::TDocumentBase *document = nullptr);
    std::string GetTableName() override { return "Contabilizzazione_Valvole"; }
    std::string GetItemWord() override { return "valvola"; }
    std::string GetArchiveTitle() override { return "valvole"; }
    std::string GetNewItemName() override;
    // A copied valve takes its positions along.
    int CopyRecord(db::TDataSet &source, db::TDataSet &target, int position, const Variant &parentID) override;
    void btnNuovaValvolaClick() { NuovoDiTipo(0); }
    void btnNuovoDetentoreClick() { NuovoDiTipo(1); }
    // The positions' table of the shown source.
    db::TDataSet *PosizioniDataSet();

protected:
    db::TDataSet &TabellaArchivio(int source) override;
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;
};

} // namespace kelvo::editor::ui
