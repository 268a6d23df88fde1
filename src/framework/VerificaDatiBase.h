#pragma once
// What the data-check windows find before a calculation or an export: two
// lists, essential data whose absence stops the calculation and important
// data whose absence only weakens it, each row placed in the document's tree
// ("Parent\Child"), and the traffic light that blinks the outcome. The
// concrete checks fill the lists; the window (ui/frmVerificaDatiBase.h)
// shows them.

#include "framework/DBVirtualTree.h"
#include "framework/WaitDialog.h"

#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::framework {

class TDocumentBase;

struct TVerificaDatiRow {
    int ID = 0;
    std::string Controllo;      // at most 60 characters
    std::string Descrizione;    // at most 255
    std::string Localizzazione; // at most 100
    // 0 an item of the document; 1 a record of the materials archive, 2 of
    // the fuels archive.
    int Archivio = 0;
};

class TVerificaDatiTable {
public:
    // False (nothing added) when Unique and a row with the same ID and check exists.
    bool Add(TVerificaDatiRow row, bool Unique = true);
    const std::vector<TVerificaDatiRow> &Rows() const { return rows_; }
    bool Empty() const { return rows_.empty(); }
    void Clear() { rows_.clear(); }

private:
    std::vector<TVerificaDatiRow> rows_;
};

class TVerificaDatiRules {
public:
    virtual ~TVerificaDatiRules() = default;

    TVerificaDatiTable Essenziali, Importanti;
    int SelectedID = -1;
    std::string SelectedCheck;
    // 1 essential findings, 2 important ones only, 3 none.
    int Outcome = 3;
    int LightFrame = 0;

    virtual void RunChecks(TDocumentBase *document) = 0;
    // Keeps the tree and the callback for the checks, fills both lists, sets
    // the outcome and the first frame of the light.
    virtual void Prepare(TDocumentBase *document, const TDBVirtualTree *tree, IWaitCallback *callback);

    void AddCheck(TVerificaDatiTable &table, int itemID, const std::string &check, const std::string &description);
    // AddCheck when the value is Null or blank after trimming.
    void CheckRequired(const Variant &value, TVerificaDatiTable &table, int itemID, const std::string &check,
                       const std::string &description);
    // The texts of the node and its ancestors joined with "\" from the top
    // down, without the first top-level node; empty for an unknown item.
    std::string GetItemLocation(int itemID) const;
    void OpenCheckDataSet(db::TDataSet &dataSet);
    void ShowProgress(const std::string &text);
    void CheckCancelled();
    // The next frame of the blinking light: the outcome's picture and 0 in turn.
    void Tick() { LightFrame = (Outcome + LightFrame) % (2 * Outcome); }
    // A double-clicked row: True (the window closes with OK) when its ID is above 0.
    bool SelectRow(const TVerificaDatiRow &row);

private:
    const TDBVirtualTree *tree_ = nullptr;
    IWaitCallback *callback_ = nullptr;
};

} // namespace kelvo::framework
