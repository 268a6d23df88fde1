#include "engine/core/XMLPersistent.h"
#include <gtest/gtest.h>
#include <sstream>
using namespace kelvo;
TEST(Smoke, Doc) {
    auto doc = engine::CoDOMDocument60::Create();
    doc->RootName = "uniEngine";
    auto root = doc->EnsureRoot();
    auto a = engine::GetOrCreateChildNode(root, "A");
    engine::SetXMLNodeFloat(a, 0.1);
    auto b = engine::GetOrCreateChildNode(root, "B");
    auto c = root->AddChild("C");
    c->SetText("x");
    engine::SetXMLNodeText(c, "y");
    std::ostringstream os; doc->SaveToStream(os);
    std::cout << os.str() << "\n";
    std::istringstream is("<?xml version=\"1.0\"?><r>\n  <a>1</a><!-- c --> t <b/></r>");
    TXMLDocument d2; d2.LoadFromStream(is);
    auto r = d2.EnsureRoot();
    for (int i = 0; i < r->GetChildCount(); ++i) std::cout << i << " " << r->GetChild(i)->GetName() << " elem=" << engine::IsXMLElement(r->GetChild(i)) << "\n";
    std::cout << (engine::FindXMLChild(r, "b") != nullptr) << (engine::FindXMLChild(r, "zz") != nullptr) << "\n";
}
