// CAD XML storage and layers.

#include "cad/CADDocument.h"
#include "cad/CADLayers.h"
#include "cad/CADXml.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace kelvo;
using namespace kelvo::cad;

namespace {

std::string Write(const std::function<void(TXmlWriter &)> &body)
{
    std::ostringstream out;
    TXmlWriter w(&out);
    body(w);
    w.Finish();
    return out.str();
}

std::unique_ptr<TXmlReader> Read(const std::string &bytes) { return TXmlReader::FromText(bytes); }

// A raw document in the stored form (the reader accepts any encoding the wrapper reads).
std::string Doc(const std::string &body) { return "<?xml version=\"1.0\"?><Root>" + body + "</Root>"; }

} // namespace

TEST(CADXmlWriter, ExtraEndSectionAsserts)
{
    std::ostringstream out;
    TXmlWriter w(&out);
    w.BeginSection("A");
    w.EndSection();
    try {
        w.EndSection();
        FAIL() << "no assertion";
    } catch (const EAssertionFailed &e) {
        EXPECT_STREQ(e.what(), "Chiamato EndSection senza un BeginSection");
    }
}

TEST(CADXmlWriter, FinishingWithAnOpenSectionAssertsAndWritesNothing)
{
    std::ostringstream out;
    {
        TXmlWriter w(&out);
        w.BeginSection("Parameters");
        w.WriteInteger("A", 1);
        EXPECT_THROW(w.Finish(), EAssertionFailed);
        EXPECT_FALSE(w.Finished());
    }
    EXPECT_TRUE(out.str().empty());
}

TEST(CADXmlWriter, DestroyingAnUnfinishedWriterWritesNothing)
{
    std::ostringstream out;
    {
        TXmlWriter w(&out);
        w.WriteInteger("A", 1);
    }
    EXPECT_TRUE(out.str().empty());
}

TEST(CADXmlWriter, WritesUtf16WithRootAndTypedValues)
{
    std::string bytes = Write([](TXmlWriter &w) {
        w.BeginSection("S");
        w.WriteBoolean("B", true);
        w.WriteInteger("I", -7);
        w.WriteFloat("F", 0.25);
        w.WriteString("T", "città");
        w.WriteColor("C", 0x808000);
        w.WriteVector("V", TVector3{1, 2, 3});
        w.EndSection();
    });
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);  // UTF-16 LE byte-order mark
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    auto r = Read(bytes);
    EXPECT_EQ(r->GetSectionName(), "Root");
    EXPECT_EQ(r->BeginSection("S"), "Root");
    EXPECT_TRUE(r->ReadBoolean(false, "B"));
    EXPECT_EQ(r->ReadInteger(0), -7);
    EXPECT_DOUBLE_EQ(r->ReadFloat("", 0), 0.25);
    EXPECT_EQ(r->ReadString(""), "città");
    EXPECT_EQ(r->ReadColor(0), 0x808000u);
    TVector3 v = r->ReadVector(ZeroVector);
    EXPECT_EQ(v.X, 1);
    EXPECT_EQ(v.Y, 2);
    EXPECT_EQ(v.Z, 3);
    EXPECT_TRUE(r->AtEnd());
}

TEST(CADXmlWriter, FileTargetIsWrittenOnlyOnFinish)
{
    std::string path = ::testing::TempDir() + "cadxml_writer_test.xml";
    std::remove(path.c_str());
    {
        auto w = TXmlWriter::ForFile(path);
        w->WriteInteger("A", 1);
        EXPECT_FALSE(std::ifstream(path).good());
        w->Finish();
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(Read(s.str())->ReadInteger(0, "A"), 1);
    std::remove(path.c_str());
}

TEST(CADXmlReader, MissingNamedValueGivesDefaultAndPositionalReadsAfterItToo)
{
    auto r = Read(Doc("<P><SnapGrid>1</SnapGrid><SnapAngle>15</SnapAngle><Ortho>1</Ortho></P>"));
    r->BeginSection("P");
    EXPECT_DOUBLE_EQ(r->ReadFloat("SnapSize", 1), 1);
    EXPECT_DOUBLE_EQ(r->ReadFloat("", 0), 0);  // more elements follow, but the cursor is gone
    EXPECT_FALSE(r->ReadBoolean(false));
    EXPECT_TRUE(r->AtEnd());
    // A named read puts the cursor back.
    EXPECT_DOUBLE_EQ(r->ReadFloat("SnapAngle", 0), 15);
    EXPECT_TRUE(r->ReadBoolean(false));
}

TEST(CADXmlReader, PositionalVectorReadsInStoredOrder)
{
    auto r = Read(Doc("<V><Z>3</Z><Y>2</Y><X>1</X></V>"));
    TVector3 v = r->ReadVector(ZeroVector, "V");
    EXPECT_EQ(v.X, 3);
    EXPECT_EQ(v.Y, 2);
    EXPECT_EQ(v.Z, 1);
}

TEST(CADXmlReader, NamedVectorIsFoundPastOtherSections)
{
    std::string bytes = Write([](TXmlWriter &w) {
        w.WriteVector("Other", TVector3{9, 9, 9});
        w.BeginSection("S");
        w.EndSection();
        w.WriteVector("Range1", TVector3{-5, 6, 7.5});
    });
    auto r = Read(bytes);
    TVector3 v = r->ReadVector(ZeroVector, "Range1");
    EXPECT_EQ(v.X, -5);
    EXPECT_EQ(v.Y, 6);
    EXPECT_EQ(v.Z, 7.5);
}

TEST(CADXmlReader, UnreadableValuesGiveTheirDefaults)
{
    struct Case {
        const char *text;
        int32_t integer;
        double number;
        bool boolean;
    } cases[] = {
        {"abc", 42, 4.5, true}, {"", 42, 4.5, true}, {"12x", 42, 4.5, true},
        {"1,5", 42, 4.5, true},
    };
    for (const auto &c : cases) {
        auto r = Read(Doc(std::string("<A>") + c.text + "</A><B>" + c.text + "</B><C>" + c.text + "</C>"));
        EXPECT_EQ(r->ReadInteger(c.integer, "A"), c.integer) << c.text;
        EXPECT_EQ(r->ReadFloat("B", c.number), c.number) << c.text;
        EXPECT_EQ(r->ReadBoolean(c.boolean, "C"), c.boolean) << c.text;
    }
    // An integer beyond 32 bits does not wrap round.
    EXPECT_EQ(Read(Doc("<A>99999999999</A>"))->ReadInteger(42, "A"), 42);
}

TEST(CADXmlReader, OpeningAMissingSectionAsserts)
{
    auto r = Read(Doc("<A>1</A>"));
    EXPECT_FALSE(r->SectionExists("Missing"));
    EXPECT_THROW(r->BeginSection("Missing"), EAssertionFailed);
}

TEST(CADXmlReader, EndSectionMovesPastTheSectionRead)
{
    auto r = Read(Doc("<S><X>1</X></S><After>5</After>"));
    r->BeginSection("S");
    EXPECT_EQ(r->ReadInteger(0), 1);
    r->EndSection();
    EXPECT_EQ(r->ReadInteger(0), 5);
    EXPECT_EQ(r->LastName(), "After");
}

TEST(CADXmlReader, NotAnXmlDocumentRaisesTheWrapperError)
{
    std::istringstream in("not xml at all");
    EXPECT_THROW(TXmlReader r(&in), EXMLError);
}

TEST(CADXmlReader, StreamIsRewoundBeforeLoading)
{
    std::stringstream s(Write([](TXmlWriter &w) { w.WriteInteger("A", 3); }));
    s.seekg(0, std::ios::end);
    TXmlReader r(&s);
    EXPECT_EQ(r.ReadInteger(0, "A"), 3);
}

// ---------------------------------------------------------------- layers

TEST(CADLayers, NewListHasOneCurrentLayerZero)
{
    TCADDocument doc;
    TCADLayerList &l = doc.Layers();
    ASSERT_EQ(l.Count(), 1);
    TCADLayer *z = l.GetLayer(0);
    EXPECT_EQ(z->Name(), "0");
    EXPECT_TRUE(z->On());
    EXPECT_FALSE(z->Blk());
    EXPECT_TRUE(z->Ptr);
    EXPECT_TRUE(z->Del);
    EXPECT_EQ(l.Current(), z);
    EXPECT_THROW(l.GetLayer(1), EConvertError);
}

TEST(CADLayers, ChangesNotifyOnlyWhenTheValueChanges)
{
    TCADDocument doc;
    int events = 0;
    doc.OnLayerListChanged = [&](TCADLayerList *) { ++events; };
    TCADLayer *l = doc.Layers().AddLayer();
    l->SetName("abc");
    EXPECT_EQ(events, 1);
    l->SetName("ABC");
    EXPECT_EQ(l->Name(), "abc");
    l->SetVisible(true);
    l->SetLocked(false);
    EXPECT_EQ(events, 1);
    l->SetVisible(false);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(doc.Layers().FindLayer("AbC"), l);
    EXPECT_EQ(doc.Layers().FindLayer("x"), nullptr);
    EXPECT_EQ(l->GetIndex(), 1);
}

TEST(CADLayers, EditableAndSelectable)
{
    TCADLayer l(nullptr);
    l.SetLocked(true);
    EXPECT_FALSE(l.IsEditable());
    EXPECT_FALSE(l.IsSelectable());
    l.SelectableWhenBlocked = true;
    EXPECT_TRUE(l.IsSelectable());
    l.SetVisible(false);
    EXPECT_FALSE(l.IsSelectable());
    EXPECT_EQ(l.GetIndex(), -1);
}

TEST(CADLayers, LoadingWithoutNameNumbersTheLayerAndDefaultsTheFlags)
{
    TCADDocument doc;
    TCADLayerList &list = doc.Layers();
    list.AddLayer();
    TCADLayer *third = list.AddLayer();
    // On and Blk follow the missing name positionally, so they are not read.
    auto r = Read(Doc("<L><On>0</On><Blk>1</Blk><Ptr>0</Ptr><Del>0</Del></L>"));
    r->BeginSection("L");
    third->LoadFromXml(r.get());
    EXPECT_EQ(third->Name(), "Layer 3");
    EXPECT_TRUE(third->On());
    EXPECT_FALSE(third->Blk());
    EXPECT_FALSE(third->Ptr);
    EXPECT_FALSE(third->Del);
}

TEST(CADLayers, SaveAndLoadRoundTrip)
{
    TCADDocument doc;
    TCADLayer *l = doc.Layers().AddLayer();
    l->SetName("Muri");
    l->SetLocked(true);
    l->Ptr = false;
    std::string bytes = Write([&](TXmlWriter &w) {
        w.BeginSection("L");
        l->SaveToXml(&w);
        w.EndSection();
    });
    TCADLayer *m = doc.Layers().AddLayer();
    auto r = Read(bytes);
    r->BeginSection("L");
    m->LoadFromXml(r.get());
    EXPECT_EQ(m->Name(), "Muri");
    EXPECT_TRUE(m->On());
    EXPECT_TRUE(m->Blk());
    EXPECT_FALSE(m->Ptr);
    EXPECT_TRUE(m->Del);
}
