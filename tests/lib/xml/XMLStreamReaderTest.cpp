// The forward-only reader sees a document as the document's tree holds it:
// the same nodes, names, texts and attributes, and the same refusals.

#include "lib/xml/XMLStreamReader.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Every node below an element, one line each: kind, name, text; elements also
// their attributes asked by name, and their whole text.
std::string TreeView(const IXMLNodePtr &e, const std::vector<std::string> &attrs, int depth = 0)
{
    std::string out = std::string(size_t(depth), ' ') + "<" + e->GetName();
    for (const std::string &a : attrs)
        if (e->HasAttribute(a)) out += " " + a + "=[" + e->GetAttribute(a)->GetText() + "]";
    out += "> [" + e->GetText() + "]\n";
    for (int i = 0; i < e->GetChildCount(); ++i) {
        IXMLNodePtr c = e->GetChild(i);
        if (c->GetDOMNode()->type == XML_ELEMENT_NODE)
            out += TreeView(c, attrs, depth + 1);
        else
            out += std::string(size_t(depth + 1), ' ') + c->GetName() + " [" + c->GetText() + "]\n";
    }
    return out;
}

std::string StreamView(TXMLStreamReader &r, const std::vector<std::string> &attrs, int depth = 0)
{
    std::string out = std::string(size_t(depth), ' ') + "<" + r.Name();
    for (const std::string &a : attrs) {
        std::string v;
        if (r.Attribute(a, v)) out += " " + a + "=[" + v + "]";
    }
    out += "> ";
    // The element's text needs its content, which is read once: the children
    // are read first from the same text again.
    std::string children;
    std::string text;
    {
        TXMLChildren c(r);
        while (c.Next()) {
            if (r.Kind() == TXMLReadKind::Element) {
                children += StreamView(r, attrs, depth + 1);
            } else {
                const std::string t = r.Text();
                children += std::string(size_t(depth + 1), ' ') + r.Name() + " [" + t + "]\n";
            }
        }
    }
    return out + "\n" + children;
}

// The tree's view without the elements' whole texts (the stream view cannot
// read them together with the children).
std::string WithoutWholeTexts(const std::string &view)
{
    std::istringstream in(view);
    std::string line, out;
    while (std::getline(in, line)) {
        const size_t lt = line.find_first_not_of(' ');
        if (lt != std::string::npos && line[lt] == '<') line = line.substr(0, line.find("> ") + 2);
        out += line + "\n";
    }
    return out;
}

std::string ReadByStream(const std::string &xml, const std::vector<std::string> &attrs)
{
    std::string out;
    TXMLStreamReader r(xml, "");
    r.ReadDocument([&](TXMLStreamReader &R) { out = StreamView(R, attrs); });
    return out;
}

// Each element's whole text as the reader gives it, in document order.
void Texts(TXMLStreamReader &r, std::vector<std::string> &out, bool self)
{
    if (self) {
        out.push_back(r.Text());
        return;
    }
    TXMLChildren c(r);
    while (c.Next())
        if (r.Kind() == TXMLReadKind::Element) out.push_back(r.Name() + "=" + r.Text());
}

TEST(XMLStreamReader, SeesTheNodesTheTreeHolds)
{
    const std::vector<std::string> attrs = {"id", "v", "xml:space", "p:a"};
    const char *const docs[] = {
        "<r/>",
        "<r><a>1</a><b/><c></c></r>",
        "<r>\n  <a> 1 </a>\n  <b>\t</b>\r\n</r>",
        "<r><a xml:space='preserve'>  <b> </b></a><c xml:space='preserve'><d xml:space='default'> </d></c></r>",
        "<r><a>x<!--c-->y<?pi data?>z</a><!-- fuori --></r>",
        "<r><a><![CDATA[ <1> ]]></a><b>p<![CDATA[q]]>r</b><c><![CDATA[  ]]></c></r>",
        "<r><a id='7' v='a&amp;b &lt;&#38;&#x41; &quot;'>&amp;&lt;&gt;&#65;&#x42;</a></r>",
        "<r xmlns='urn:x' xmlns:p='urn:p'><a p:a='1'/><p:b>2</p:b><c xmlns=''>3</c></r>",
        "<?xml version='1.0' encoding='iso-8859-1'?><r><a>\xe0\xe8</a></r>",
        "<!DOCTYPE r [<!ENTITY e 'valore e altro'><!ENTITY s ' '>]><r><a>&e;</a><b>&s;</b><c v='&e;'/></r>",
        "<!-- prima --><?pi x?><r><a>1</a></r><!-- dopo -->",
    };
    for (const char *xml : docs) {
        SCOPED_TRACE(xml);
        std::istringstream in(xml);
        TXMLDocument doc;
        doc.LoadFromStream(in);
        EXPECT_EQ(ReadByStream(xml, attrs), WithoutWholeTexts(TreeView(doc.EnsureRoot(), attrs)));

        // An element's text is all the text below it, as the tree gives it.
        std::vector<std::string> tree, stream;
        for (int i = 0; i < doc.EnsureRoot()->GetChildCount(); ++i) {
            IXMLNodePtr c = doc.EnsureRoot()->GetChild(i);
            if (c->GetDOMNode()->type == XML_ELEMENT_NODE) tree.push_back(c->GetName() + "=" + c->GetText());
        }
        TXMLStreamReader r(xml, "");
        r.ReadDocument([&](TXMLStreamReader &R) { Texts(R, stream, false); });
        EXPECT_EQ(stream, tree);
        std::vector<std::string> whole;
        TXMLStreamReader w(xml, "");
        w.ReadDocument([&](TXMLStreamReader &R) { Texts(R, whole, true); });
        EXPECT_EQ(whole, std::vector<std::string>{doc.EnsureRoot()->GetText()});
    }
}

// Many chunks of a document, parsed ahead of the reading: nodes cut at any
// place between chunks (long texts, attributes, comments, empty elements,
// texts split by CDATA) still read as the tree holds them.
TEST(XMLStreamReader, ADocumentOfManyChunksReadsAsItsTree)
{
    const std::vector<std::string> attrs = {"id", "v"};
    std::string xml = "<r>";
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        xml += "<a id='" + n + "' v='" + std::string(size_t(i % 97), 'v') + "&amp;'>" + std::string(size_t(i % 613), 'x') +
               "<![CDATA[" + n + "]]>y</a>\n  <b/><!--" + n + "--><c>" + std::string(size_t(i % 7), ' ') + "</c>";
    }
    xml += "</r>";
    ASSERT_GT(xml.size(), size_t(1) << 20);
    TXMLDocument doc;
    doc.LoadFromBytes(xml, "");
    EXPECT_EQ(ReadByStream(xml, attrs), WithoutWholeTexts(TreeView(doc.EnsureRoot(), attrs)));
    std::vector<std::string> tree, stream;
    for (int i = 0; i < doc.EnsureRoot()->GetChildCount(); ++i) {
        IXMLNodePtr c = doc.EnsureRoot()->GetChild(i);
        if (c->GetDOMNode()->type == XML_ELEMENT_NODE) tree.push_back(c->GetName() + "=" + c->GetText());
    }
    TXMLStreamReader r(xml, "");
    r.ReadDocument([&](TXMLStreamReader &R) { Texts(R, stream, false); });
    EXPECT_EQ(stream, tree);
}

// A reading that stops half-way (a value refused) gives its own error, and the
// reader ends at once although the parse had gone on ahead.
TEST(XMLStreamReader, AReadingStoppedHalfWayEndsWithItsOwnError)
{
    std::string xml = "<r>";
    for (int i = 0; i < 200000; ++i) xml += "<v>" + std::to_string(i) + "</v>";
    xml += "</r>";
    for (const int stop : {0, 10, 150000}) {
        SCOPED_TRACE(stop);
        int seen = 0;
        try {
            TXMLStreamReader r(xml, "");
            r.ReadDocument([&](TXMLStreamReader &R) {
                TXMLChildren items(R);
                while (items.Next()) {
                    if (seen == stop) throw EXMLError("Valore non valido per v: " + R.Text());
                    EXPECT_EQ(R.Text(), std::to_string(seen));
                    ++seen;
                }
            });
            ADD_FAILURE() << "no error";
        } catch (const EXMLMalformed &e) {
            ADD_FAILURE() << e.what();
        } catch (const EXMLError &e) {
            EXPECT_EQ(std::string(e.what()), "Valore non valido per v: " + std::to_string(stop));
        }
        EXPECT_EQ(seen, stop);
    }
}

TEST(XMLStreamReader, WalksAnElementOfATreeAsTheTreeHoldsIt)
{
    // A tree made in memory keeps texts of blanks: the walk keeps them too.
    TXMLDocument doc;
    doc.RootName = "r";
    IXMLNodePtr root = doc.EnsureRoot();
    root->AddChild("a")->SetText("  ");
    IXMLNodePtr b = root->AddChild("b");
    b->AddChild("c")->SetText("x");
    b->SetAttribute("id", Variant(std::string("3")));
    std::string seen;
    TXMLStreamReader r(b);
    r.ReadDocument([&](TXMLStreamReader &R) { seen = StreamView(R, {"id"}); });
    EXPECT_EQ(seen, "<b id=[3]> \n <c> \n  #text [x]\n");
    TXMLStreamReader all(root);
    all.ReadDocument([&](TXMLStreamReader &R) { seen = StreamView(R, {}); });
    EXPECT_EQ(seen, "<r> \n <a> \n  #text [  ]\n <b> \n  <c> \n   #text [x]\n");
}

TEST(XMLStreamReader, RefusesWhatTheDocumentRefusesWithItsMessage)
{
    const char *const docs[] = {
        "", "non xml", "<r><a></r>", "<r/><s/>", "<r>&nessuna;</r>", "<p:r/>", "<r a='1' a='2'/>", "<r>\x01</r>",
        "<r><a>1</a>", "<?xml version='1.0' encoding='utf-8'?><r>\xff\xfe</r>",
    };
    for (const char *xml : docs) {
        SCOPED_TRACE(xml);
        for (const std::string source : {"", "/cartella/motore.xml"}) {
            std::string atteso = "(nessun errore)";
            try {
                TXMLDocument doc;
                doc.LoadFromBytes(xml, source);
            } catch (const EXMLError &e) {
                atteso = e.what();
            }
            std::string dato = "(nessun errore)";
            bool letto = false;
            try {
                TXMLStreamReader r(xml, source);
                r.ReadDocument([&](TXMLStreamReader &) { letto = true; });
            } catch (const EXMLMalformed &e) {
                dato = e.what();
            }
            EXPECT_NE(atteso, "(nessun errore)");
            EXPECT_EQ(dato, atteso);
            EXPECT_FALSE(letto);  // refused before anything is read
        }
    }
}

// A document of many MB passes through a bounded store: the reader keeps the
// open elements and one chunk of events, never the document.
TEST(XMLStreamReader, ALargeDocumentIsReadWithBoundedMemory)
{
    std::string xml = "<r>";
    for (int i = 0; i < 400000; ++i) xml += "<v i='" + std::to_string(i) + "'><x>" + std::to_string(i * 0.5) + "</x></v>";
    xml += "</r>";
    ASSERT_GT(xml.size(), size_t(12) << 20);
    long n = 0;
    double sum = 0;
    size_t largest = 0;
    TXMLStreamReader r(xml, "");
    r.ReadDocument([&](TXMLStreamReader &R) {
        TXMLChildren items(R);
        while (items.Next()) {
            std::string id;
            ASSERT_TRUE(R.Attribute("i", id));
            TXMLChildren x(R);
            while (x.Next()) sum += std::stod(R.Text());
            ++n;
            largest = std::max(largest, R.BufferedBytes());
        }
    });
    EXPECT_EQ(n, 400000);
    EXPECT_DOUBLE_EQ(sum, 0.5 * 399999.0 * 400000.0 / 2);
    EXPECT_LT(largest, size_t(4) << 20);
}

} // namespace
