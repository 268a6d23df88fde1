// The heat pump's part-load points and bins written without nodes give the
// bytes of their tree: attributes the tree adds after the items, empty months.

#include "engine/plants/PompaDiCalore.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace kelvo;
using namespace kelvo::engine;

namespace {

std::string ThroughTree(TXMLPersistent &Object)
{
    auto doc = CoDOMDocument60::Create();
    doc->RootName = "uniEngine";
    Object.SaveToXML(doc->EnsureRoot());
    std::ostringstream out;
    doc->SaveToStream(out);
    return out.str();
}

std::string WithoutNodes(TXMLPersistent &Object)
{
    std::ostringstream declaration;
    CoDOMDocument60::Create()->SaveToStream(declaration);
    std::string text;
    TXMLTextWriter writer([&text](std::string_view piece) { text.append(piece); }, declaration.str());
    writer.Begin("uniEngine");
    Object.WriteXML(writer);
    writer.Finish("\r\n");
    return text;
}

TEST(PompaDiCaloreScrittura, PointsAndBinsGiveTheBytesOfTheTree)
{
    auto plr = std::make_shared<TUNIPompaDiCalorePLRCollection>();
    plr->SetTdes(-7.5);
    EXPECT_EQ(WithoutNodes(*plr), ThroughTree(*plr));  // no points: the temperature alone
    plr->Add()->SetPLR(88);
    IUNIPompaDiCalorePLRCollectionItemPtr p = plr->Add();
    p->SetID(4);
    p->SetCOP(3.8);
    EXPECT_EQ(WithoutNodes(*plr), ThroughTree(*plr));

    auto bins = std::make_shared<TUNIBins>();
    EXPECT_EQ(WithoutNodes(*bins), ThroughTree(*bins));  // every month empty
    bins->GetMese(1)->SetT0(-9);
    bins->GetMese(1)->Add()->Setth(12.5);
    bins->GetMese(5)->SetT0(3);  // no bins: no element, whatever its T0
    bins->GetMese(12)->SetT0(2);
    bins->GetMese(12)->Add()->SetQrecw(7);
    bins->GetMese(12)->Add()->SetID(2);
    EXPECT_EQ(WithoutNodes(*bins), ThroughTree(*bins));
}

} // namespace
