#pragma once
// The base of the heat-cost accounting prints: the accounting's general
// data (condominium, administrator, plant manager) as the variables every
// accounting template shares, and the calculated engine the document holds.
// The fills need no window: they run in the preview's worker thread and in
// the tests alike.

#include "accounting/Main.h"
#include "lib/db/QXDatasets.h"
#include "reports/dmStampaBase.h"

#include <map>
#include <memory>
#include <string>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::accounting {

class TStampaContabilizzazione : public reports::TStampaBase {
public:
    explicit TStampaContabilizzazione(document::TDocument &Document);
    ~TStampaContabilizzazione() override;

    // The fill step of the preview: FillVariables.
    void CreateReport() override;
    // The common variables; each report sets its own after them and runs its template.
    virtual void FillVariables();

    // "Select * from Contabilizzazione_DatiGenerali", opened at creation.
    std::unique_ptr<db::TQXQuery> DatiGenContabilizzazione;

    // The variables every accounting template may use, in their order.
    static const std::vector<std::string> &CommonVariableNames();

protected:
    document::TDocument &Documento;
    void AfterConstruction() override;
    // The document's calculated engine; EWarning "Calcolo non ancora effettuato" without one.
    ICONTEnginePtr Engine() const;
    // The node names of the accounting tree, read once per fill.
    void ReadTreeNames();
    std::string TreeName(int ID) const;
    // A field of the accounting general data (Null without a row).
    Variant DatoGenerale(const std::string &Campo) const;
    void SetVar(const std::string &Nome, const Variant &Valore) { EkRTF1.SetVariable(Nome, Valore); }

private:
    std::map<int, std::string> treeNames_;
};

// A band row appended, filled and posted; an exception while filling cancels it.
template <class F>
void AggiungiRigaStampaContabilizzazione(db::TDataSet &Banda, F &&Riempi)
{
    Banda.Append();
    try {
        Riempi();
        Banda.Post();
    } catch (...) {
        Banda.Cancel();
        throw;
    }
}

} // namespace kelvo::accounting
