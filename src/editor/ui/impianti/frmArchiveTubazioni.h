#pragma once
// The pipes archive: the pipe types of the base archive, the user archive or
// the current document, shown on the pipe page, created as water pipes or
// air ducts; it can be restricted to one fluid when a circuit picks its pipes.
// The texts and profiles archives of the user archive live here too.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

class QMenu;

namespace kelvo::editor::ui {

inline constexpr int kTipoTesto = 58;
inline constexpr int kTipoTubazione = 59;
inline constexpr int kTipoProfilo = 60;

class TArchiveTubazioniForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveTubazioniForm(QWidget *owner = nullptr);
    ~TArchiveTubazioniForm() override;

    std::string GetTableName() override { return "Tubazioni"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override;
    std::string GetArchiveTitle() override { return "tubazioni"; }
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    std::string GetSQLWhere() override;
    // Over the document, whose pipe types hang from no root row of their own.
    std::string GetFindSql() override;
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
    void UpdateCommands() override;

    // 1 water, 2 air, 3 both (no restriction).
    void SetFiltroFluido(int Fluidi);
    void NuovaTubazione(int Fluido);  // 0 water, 1 air
    QMenu *NewMenu = nullptr;
    QAction *btnNuovaTubazioneAcqua = nullptr, *btnNuovaTubazioneAria = nullptr;

private:
    void ApplicaFiltro(db::TDataSet &ds);
    int fluido_ = -1;  // the restriction: -1 none, 0 water, 1 air
    int nuovo_ = 0;    // the fluid of the last new-pipe command
    std::unique_ptr<db::TQXQuery> documento_;
};

class TArchiveTestiForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveTestiForm(QWidget *owner = nullptr);
    ~TArchiveTestiForm() override;
    std::string GetTableName() override { return "Testi"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "testo"; }
    std::string GetArchiveTitle() override { return "testi"; }
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
};

class TArchiveProfiliForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveProfiliForm(QWidget *owner = nullptr);
    ~TArchiveProfiliForm() override;
    std::string GetTableName() override { return "Profili"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "profilo"; }
    std::string GetArchiveTitle() override { return "profili"; }
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
    // Whether the focused node is a profile (a category holds no hours);
    // Ore gets its hour mask, Null for none.
    bool ProfiloSelezionato(Variant &Ore);
};

} // namespace kelvo::editor::ui
