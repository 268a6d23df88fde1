#pragma once
// A calculated document with scenario nodes and scenario result files of the
// shape the scenario calculation writes.

#include "document/DocumentTestSupport.h"
#include "document/TreeKinds.h"
#include "lib/db/GenUtilsData.h"

#include <string>
#include <vector>

namespace kelvo::certificates::testing {

struct ScenarioDocument : document::testing::DocumentFixture {
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Only the scenarios a test makes.
        db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE Tipo = ?", Variant(document::tree::kScenario));
    }

    void Calculated() { doc->SetEngine(document::TEngineSlot::Main, doc->CreateEngine(document::TEngineClass::UNIEngine)); }

    // A scenario node at that tree position; answers its ID.
    int AddScenario(const std::string &nome, int posizione)
    {
        return doc->AddTreeNode(nome, Variant::Null(), document::tree::kScenario, posizione);
    }

    // certifications: id -> scenario ids with a result element.
    static std::string Results(const std::vector<std::pair<std::string, std::vector<int>>> &certifications)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scenariCalcolati>";
        for (const auto &[id, scenarios] : certifications) {
            xml += "<certificazione id=\"" + id + "\"><scenari>";
            for (int s : scenarios)
                xml += "<scenario id=\"" + std::to_string(s) + "\"><EPgl>" + std::to_string(100 + s) + "</EPgl></scenario>";
            xml += "</scenari></certificazione>";
        }
        return xml + "</scenariCalcolati>";
    }

    int32_t ScenarioScelto()
    {
        const Variant v = db::LookupValue(doc->Connection, "SELECT ScenarioScelto FROM DatiGenerali");
        return v.IsNullOrEmpty() ? -1 : v.AsInteger();
    }
};

} // namespace kelvo::certificates::testing
