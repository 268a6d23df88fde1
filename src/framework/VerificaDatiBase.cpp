/*
 * Collects findings about missing data into two lists and reduces them to one outcome number.
 * Prepare stores the tree and callback, empties the lists and hands over to RunChecks, whose
 * checks reach the lists through CheckRequired and AddCheck. The tree must be set before a row is
 * added, as each row's location is looked up then.
 */
#include "framework/VerificaDatiBase.h"

#include "lib/util/StrUtils.h"

#include <algorithm>

namespace kelvo::framework {

bool TVerificaDatiTable::Add(TVerificaDatiRow row, bool Unique)
{
    // Cut before the search, so the comparison sees texts as stored: two checks on one ID that
    // differ only after character 60 count as duplicates.
    row.Controllo = Utf8Copy(row.Controllo, 1, 60);
    row.Descrizione = Utf8Copy(row.Descrizione, 1, 255);
    row.Localizzazione = Utf8Copy(row.Localizzazione, 1, 100);
    bool exists = std::any_of(rows_.begin(), rows_.end(), [&](const TVerificaDatiRow &r) {
        return r.ID == row.ID && r.Controllo == row.Controllo;
    });
    if (exists && Unique) return false;
    rows_.push_back(std::move(row));
    return true;
}

void TVerificaDatiRules::Prepare(TDocumentBase *document, const TDBVirtualTree *tree, IWaitCallback *callback)
{
    tree_ = tree;
    SelectedID = -1;
    SelectedCheck.clear();
    callback_ = callback;
    // Clears callback_ on every exit, including an exception from RunChecks, so no later call
    // reaches a finished wait form. tree_ stays set.
    struct Release {
        IWaitCallback *&cb;
        ~Release() { cb = nullptr; }
    } release {callback_};
    Essenziali.Clear();
    Importanti.Clear();
    RunChecks(document);
    // Essential rows win: with 1 essential and 5 important rows the outcome is 1.
    Outcome = !Essenziali.Empty() ? 1 : !Importanti.Empty() ? 2 : 3;
    LightFrame = Outcome;
}

void TVerificaDatiRules::AddCheck(TVerificaDatiTable &table, int itemID, const std::string &check,
                                  const std::string &description)
{
    table.Add({itemID, check, description, GetItemLocation(itemID)});
}

void TVerificaDatiRules::CheckRequired(const Variant &value, TVerificaDatiTable &table, int itemID,
                                       const std::string &check, const std::string &description)
{
    if (value.IsNullOrEmpty() || Trim(value.AsString()).empty()) AddCheck(table, itemID, check, description);
}

std::string TVerificaDatiRules::GetItemLocation(int itemID) const
{
    if (!tree_) return {};
    const TDBVirtualNode *node = tree_->FindNodeByKey(Variant(itemID));
    std::vector<std::string> parts;
    // Climbs from the item to the top, so the parts come out deepest first and are joined in
    // reverse below.
    for (; node && !node->IsHiddenRoot() && node != tree_->FirstTopLevel(); node = node->Parent())
        parts.push_back(node->Text);
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += "\\";
        out += *it;
    }
    return out;
}

void TVerificaDatiRules::OpenCheckDataSet(db::TDataSet &dataSet)
{
    if (callback_)
        callback_->OpenDataSet([&dataSet] { dataSet.Open(); });
    else
        dataSet.Open();
    dataSet.First();
}

void TVerificaDatiRules::ShowProgress(const std::string &text)
{
    if (callback_) callback_->SetProgressText(text);
}

void TVerificaDatiRules::CheckCancelled()
{
    if (callback_) callback_->CheckCancelled();
}

bool TVerificaDatiRules::SelectRow(const TVerificaDatiRow &row)
{
    if (row.ID <= 0) return false;
    SelectedID = row.ID;
    SelectedCheck = row.Controllo;
    return true;
}

} // namespace kelvo::framework
