#include "lib/xml/XMLStreamReader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace kelvo {

namespace xmlimpl {

// One node as the parser met it: an element's start or end, a text, a
// comment, an instruction. Names and texts live in the reader's text store.
struct TXMLEvent {
    enum TType : uint8_t { Start, End, Text, CData, Comment, Instruction };
    TType Type;
    bool Empty = false;     // an element without content
    bool InDefault = false;  // an element in the namespace an unprefixed name takes under its parent
    bool Preserve = false;   // a text under xml:space="preserve"
    bool Blank = true;       // a text of blanks only
    int Depth = 0;
    uint32_t Begin = 0;      // where its texts begin in the store
    uint32_t Name = 0, NameLen = 0, Local = 0;  // qualified name (instruction: target), local part
    uint32_t Value = 0, ValueLen = 0;           // text, comment, instruction data
    uint32_t Attrs = 0, AttrCount = 0;          // name\0value\0 pairs
};

struct TXMLScope {
    bool Preserve;
    std::string DefaultURI;  // the namespace an unprefixed name takes under the element
};

} // namespace xmlimpl

using xmlimpl::TXMLEvent;

namespace {

// The options of TXMLDocument's parser: no network, no external entities.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
constexpr size_t kChunk = 64 * 1024;

const char *C(const xmlChar *s) { return s ? reinterpret_cast<const char *>(s) : ""; }

bool IsBlank(const char *s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') return false;
    return true;
}

// Where the parser's callbacks put the events: the events and texts of one
// batch, and the open elements.
struct TXMLSink {
    std::vector<TXMLEvent> Events;
    std::string Store;
    std::vector<xmlimpl::TXMLScope> Scopes;
    int Depth = 0;
    bool RootClosed = false;
    bool HasDTD = false;

    TXMLEvent &NewEvent(uint8_t Type)
    {
        TXMLEvent &e = Events.emplace_back();
        e.Type = TXMLEvent::TType(Type);
        e.Depth = Depth;
        e.Begin = uint32_t(Store.size());
        return e;
    }

    void AddText(uint8_t Type, const char *Text, size_t Length)
    {
        // Texts one after the other are one node, as in a tree (the reader
        // never gets the last event, so this one is not read yet).
        if (!Events.empty() && Events.back().Type == Type) {
            TXMLEvent &e = Events.back();
            Store.append(Text, Length);
            e.ValueLen += uint32_t(Length);
            e.Blank = e.Blank && IsBlank(Text, Length);
            return;
        }
        TXMLEvent &e = NewEvent(Type);
        e.Preserve = !Scopes.empty() && Scopes.back().Preserve;
        e.Blank = Type == TXMLEvent::Text && IsBlank(Text, Length);
        e.Value = uint32_t(Store.size());
        Store.append(Text, Length);
        e.ValueLen = uint32_t(Length);
    }
};

} // namespace

struct TXMLStreamReader::Sax {
    static TXMLStreamReader &Self(void *ctx) { return *static_cast<TXMLStreamReader *>(ctx); }

    static void StartElement(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *URI, int,
                             const xmlChar **, int nb_attributes, int, const xmlChar **attributes)
    {
        TXMLSink &r = Self(ctx);
        TXMLEvent &e = r.NewEvent(TXMLEvent::Start);
        const std::string_view uri = C(URI);
        const xmlimpl::TXMLScope *parent = r.Scopes.empty() ? nullptr : &r.Scopes.back();
        e.InDefault = uri == (parent ? std::string_view(parent->DefaultURI) : std::string_view());
        StoreName(r, e, prefix, localname);
        bool preserve = parent && parent->Preserve;
        e.Attrs = uint32_t(r.Store.size());
        e.AttrCount = uint32_t(nb_attributes);
        for (int i = 0; i < nb_attributes; ++i) {
            const xmlChar *const *a = attributes + 5 * i;
            if (a[1]) {
                r.Store += C(a[1]);
                r.Store += ':';
            }
            r.Store += C(a[0]);
            r.Store += '\0';
            // The parser leaves "&" as "&#38;" for the tree builder to decode.
            const std::string_view v(C(a[3]), size_t(a[4] - a[3]));
            for (size_t p = 0; p < v.size();) {
                const size_t amp = v.find("&#38;", p);
                r.Store.append(v.substr(p, amp == std::string_view::npos ? std::string_view::npos : amp - p));
                if (amp == std::string_view::npos) break;
                r.Store += '&';
                p = amp + 5;
            }
            r.Store += '\0';
            if (a[1] && std::strcmp(C(a[1]), "xml") == 0 && std::strcmp(C(a[0]), "space") == 0) {
                if (v == "preserve") preserve = true;
                else if (v == "default") preserve = false;
            }
        }
        r.Scopes.push_back({preserve, prefix ? (parent ? parent->DefaultURI : std::string()) : std::string(uri)});
        ++r.Depth;
    }

    static void EndElement(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *)
    {
        TXMLSink &r = Self(ctx);
        --r.Depth;
        r.Scopes.pop_back();
        if (r.Depth == 0) r.RootClosed = true;
        // An element with nothing inside is one node. (The reader never stands
        // on the last event, so this start is not read yet.)
        if (!r.Events.empty() && r.Events.back().Type == TXMLEvent::Start && r.Events.back().Depth == r.Depth) {
            r.Events.back().Empty = true;
            return;
        }
        // The end carries the name too, for messages about the element read.
        StoreName(r, r.NewEvent(TXMLEvent::End), prefix, localname);
    }

    static void Characters(void *ctx, const xmlChar *ch, int len) { Self(ctx).AddText(TXMLEvent::Text, C(ch), size_t(len)); }
    static void CData(void *ctx, const xmlChar *ch, int len) { Self(ctx).AddText(TXMLEvent::CData, C(ch), size_t(len)); }

    static void Comment(void *ctx, const xmlChar *value)
    {
        TXMLSink &r = Self(ctx);
        TXMLEvent &e = r.NewEvent(TXMLEvent::Comment);
        e.Value = uint32_t(r.Store.size());
        r.Store += C(value);
        e.ValueLen = uint32_t(r.Store.size()) - e.Value;
    }

    static void Instruction(void *ctx, const xmlChar *target, const xmlChar *data)
    {
        TXMLSink &r = Self(ctx);
        TXMLEvent &e = r.NewEvent(TXMLEvent::Instruction);
        e.Name = e.Local = uint32_t(r.Store.size());
        r.Store += C(target);
        e.NameLen = uint32_t(r.Store.size()) - e.Name;
        e.Value = uint32_t(r.Store.size());
        r.Store += C(data);
        e.ValueLen = uint32_t(r.Store.size()) - e.Value;
    }

    static void Subset(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *) { Self(ctx).HasDTD = true; }
};


// The parse of a document's bytes, on a thread of its own, one chunk at a
// time: the batches of events wait in a short queue, so that parsing and
// reading go on together while memory stays bounded.
struct TXMLStreamReader::Producer {
    explicit Producer(std::string_view Bytes) : FBytes(Bytes)
    {
        xmlSAXHandler events;
        std::memset(&events, 0, sizeof events);
        events.initialized = XML_SAX2_MAGIC;
        events.startElementNs = Sax::StartElement;
        events.endElementNs = Sax::EndElement;
        events.characters = Sax::Characters;
        events.ignorableWhitespace = Sax::Characters;
        events.cdataBlock = Sax::CData;
        events.comment = Sax::Comment;
        events.processingInstruction = Sax::Instruction;
        // The first bytes tell the encoding.
        const size_t first = std::min<size_t>(4, Bytes.size());
        FParser = xmlCreatePushParserCtxt(&events, &FSink, Bytes.data(), int(first), nullptr);
        if (!FParser) throw EXMLError("Memoria insufficiente per leggere il documento XML");
        xmlCtxtUseOptions(FParser, kOptions);
        FThread = std::thread([this, first] { Run(first); });
    }

    ~Producer()
    {
        {
            std::lock_guard<std::mutex> g(FLock);
            FCancel = true;
        }
        FChanged.notify_all();
        FThread.join();
        xmlFreeParserCtxt(FParser);
    }

    // The next batch; Last is set on the final one, Failed when the parser stopped on an error.
    bool Take(TXMLSink &Into, bool &Failed)
    {
        std::unique_lock<std::mutex> g(FLock);
        FChanged.wait(g, [this] { return !FReady.empty() || FDone; });
        if (FReady.empty()) {
            Failed = FFailed;
            return false;
        }
        Into.Events = std::move(FReady.front().Events);
        Into.Store = std::move(FReady.front().Store);
        FReady.pop_front();
        FChanged.notify_all();
        return true;
    }

    size_t Held()
    {
        std::lock_guard<std::mutex> g(FLock);
        size_t n = 0;
        for (const TXMLSink &b : FReady) n += b.Store.capacity() + b.Events.capacity() * sizeof(TXMLEvent);
        return n;
    }

private:
    void Run(size_t fed)
    {
        bool failed = false;
        for (;;) {
            const size_t n = std::min(kChunk, FBytes.size() - fed);
            const bool last = fed + n == FBytes.size();
            const int rc = xmlParseChunk(FParser, FBytes.data() + fed, int(n), last ? 1 : 0);
            fed += n;
            failed = rc != 0 && !FSink.RootClosed;
            const bool done = last || FSink.RootClosed || failed;
            // The last event may still grow (a text) or turn out empty (an
            // element): it goes with the next batch.
            TXMLSink out;
            if (!done && !FSink.Events.empty()) {
                TXMLEvent keep = FSink.Events.back();
                FSink.Events.pop_back();
                const uint32_t shift = keep.Begin;
                std::string kept = FSink.Store.substr(shift);
                FSink.Store.resize(shift);
                out.Events = std::move(FSink.Events);
                out.Store = std::move(FSink.Store);
                keep.Begin -= shift;
                keep.Name -= std::min(keep.Name, shift);
                keep.Local -= std::min(keep.Local, shift);
                keep.Value -= std::min(keep.Value, shift);
                keep.Attrs -= std::min(keep.Attrs, shift);
                FSink.Events.assign(1, keep);
                FSink.Store = std::move(kept);
            } else {
                out.Events = std::move(FSink.Events);
                out.Store = std::move(FSink.Store);
                FSink.Events.clear();
                FSink.Store.clear();
            }
            std::unique_lock<std::mutex> g(FLock);
            FChanged.wait(g, [this] { return FReady.size() < 3 || FCancel; });
            if (FCancel) return;
            if (!out.Events.empty()) FReady.push_back(std::move(out));
            if (done) {
                FDone = true;
                FFailed = failed;
            }
            FChanged.notify_all();
            if (done) return;
        }
    }

    std::string_view FBytes;
    _xmlParserCtxt *FParser = nullptr;
    TXMLSink FSink;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TXMLSink> FReady;
    bool FDone = false, FFailed = false, FCancel = false;
    std::thread FThread;
};

TXMLStreamReader::TXMLStreamReader(std::string_view Bytes, const std::string &SourceName)
    : FBytes(Bytes), FSourceName(SourceName), FParsed(true)
{
    xmlInitParser();
}

TXMLStreamReader::TXMLStreamReader(const IXMLNodePtr &Element)
{
    _xmlNode *node = Element ? Element->GetDOMNode() : nullptr;
    if (!node || node->type != XML_ELEMENT_NODE) throw EXMLError("Elemento XML da leggere non valido");
    Walk(node);
}

TXMLStreamReader::~TXMLStreamReader() = default;

// The events of a tree's element, all at once: it is already in memory.
void TXMLStreamReader::Walk(_xmlNode *Top)
{
    FParsed = false;
    TXMLSink sink;
    std::deque<std::string> values;  // a deque: the texts stay where they are
    auto add = [&](_xmlNode *n, auto &self) -> void {
        switch (n->type) {
        case XML_ELEMENT_NODE: {
            std::vector<const xmlChar *> attrs;
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                const std::string &value = values.emplace_back(C(v));
                if (v) xmlFree(v);
                const xmlChar *begin = reinterpret_cast<const xmlChar *>(value.data());
                attrs.insert(attrs.end(), {a->name, a->ns ? a->ns->prefix : nullptr, nullptr, begin, begin + value.size()});
            }
            Sax::StartElement(&sink, n->name, n->ns ? n->ns->prefix : nullptr, n->ns ? n->ns->href : nullptr, 0,
                              nullptr, int(attrs.size() / 5), 0, attrs.data());
            for (_xmlNode *c = n->children; c; c = c->next) self(c, self);
            Sax::EndElement(&sink, n->name, n->ns ? n->ns->prefix : nullptr, nullptr);
            break;
        }
        case XML_TEXT_NODE: Sax::Characters(&sink, n->content, int(xmlStrlen(n->content))); break;
        case XML_CDATA_SECTION_NODE: Sax::CData(&sink, n->content, int(xmlStrlen(n->content))); break;
        case XML_COMMENT_NODE: Sax::Comment(&sink, n->content); break;
        case XML_PI_NODE: Sax::Instruction(&sink, n->name, n->content); break;
        default: break;
        }
    };
    add(Top, add);
    FEvents = std::move(sink.Events);
    FStore = std::move(sink.Store);
    FCurrent = 0;
    FCurrentRead = false;
    FFinished = true;
}

void TXMLStreamReader::ReadAsTree()
{
    // The tree's parser says what is wrong, in the words it always used; what
    // it reads after all is walked as a tree.
    FTree = std::make_unique<TXMLDocument>();
    try {
        FTree->LoadFromBytes(std::string(FBytes), FSourceName);
    } catch (const EXMLError &e) {
        throw EXMLMalformed(e.what());
    }
    Walk(reinterpret_cast<_xmlNode *>(xmlDocGetRootElement(FTree->GetDOM())));
}

void TXMLStreamReader::Refuse() const
{
    const std::string what = FSourceName.empty() ? "Il documento XML" : "Il file XML \"" + FSourceName + "\"";
    throw EXMLMalformed(what + " non è valido: contenuto non leggibile");
}

void TXMLStreamReader::Check()
{
    // The whole document is checked first, without building anything, so that
    // a damaged one changes nothing of what reads it.
    // An empty or too large document: the tree gives its own message.
    if (FBytes.empty() || FBytes.size() > size_t(INT_MAX)) return ReadAsTree();
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.internalSubset = Sax::Subset;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(FBytes.data(), int(FBytes.size()));
    if (!ctxt) throw EXMLError("Memoria insufficiente per leggere il documento XML");
    xmlFree(ctxt->sax);
    ctxt->sax = static_cast<xmlSAXHandler *>(xmlMalloc(sizeof sax));
    std::memcpy(ctxt->sax, &sax, sizeof sax);
    TXMLSink dtd;
    ctxt->userData = &dtd;
    xmlCtxtUseOptions(ctxt, kOptions);
    xmlParseDocument(ctxt);
    const bool good = ctxt->wellFormed && ctxt->nsWellFormed;
    xmlFreeParserCtxt(ctxt);
    // A DTD may declare entities: the tree expands them.
    if (!good || dtd.HasDTD) return ReadAsTree();
    FProducer = std::make_unique<Producer>(FBytes);
}

int TXMLStreamReader::Read()
{
    if (FCurrentRead) ++FCurrent;
    FCurrentRead = true;
    while (FCurrent >= FEvents.size()) {
        if (FFinished) return 0;
        TXMLSink batch;
        bool failed = false;
        if (!FProducer->Take(batch, failed)) {
            FFinished = true;
            if (failed) Refuse();
            return 0;
        }
        FEvents = std::move(batch.Events);
        FStore = std::move(batch.Store);
        FCurrent = 0;
    }
    return 1;
}

const TXMLEvent &TXMLStreamReader::Current() const { return FEvents[FCurrent]; }

void TXMLStreamReader::Skip()
{
    const TXMLEvent &e = Current();
    if (e.Type == TXMLEvent::Start && !e.Empty) {
        const int depth = e.Depth;
        do {
            if (Read() == 0) Refuse();
        } while (!(Current().Type == TXMLEvent::End && Current().Depth == depth));
    }
    Read();
}

size_t TXMLStreamReader::BufferedBytes() const
{
    return FStore.capacity() + FEvents.capacity() * sizeof(TXMLEvent) + (FProducer ? FProducer->Held() : 0);
}

int TXMLStreamReader::Depth() const { return Current().Depth; }
bool TXMLStreamReader::IsEmpty() const { return Current().Empty; }

bool TXMLStreamReader::KeepsBlank() const
{
    // A tree already holds only the texts it keeps.
    return !FParsed || Current().Preserve;
}

void TXMLStreamReader::ReadDocument(const std::function<void(TXMLStreamReader &)> &Read)
{
    if (FParsed) Check();
    for (;;) {
        if (this->Read() == 0) Refuse();
        if (Current().Type == TXMLEvent::Start) break;
    }
    Read(*this);
}

TXMLReadKind TXMLStreamReader::Kind() const
{
    switch (Current().Type) {
    case TXMLEvent::Start: return TXMLReadKind::Element;
    case TXMLEvent::CData: return TXMLReadKind::CData;
    case TXMLEvent::Comment: return TXMLReadKind::Comment;
    case TXMLEvent::Instruction: return TXMLReadKind::Instruction;
    default: return TXMLReadKind::Text;
    }
}

std::string TXMLStreamReader::Name() const
{
    const TXMLEvent &e = Current();
    switch (e.Type) {
    case TXMLEvent::Text: return "#text";
    case TXMLEvent::CData: return "#cdata-section";
    case TXMLEvent::Comment: return "#comment";
    default: return FStore.substr(e.Name, e.NameLen);
    }
}

bool TXMLStreamReader::Is(std::string_view Name) const
{
    const TXMLEvent &e = Current();
    if (e.Type != TXMLEvent::Start) return false;
    if (Name.find(':') != std::string_view::npos) return std::string_view(FStore).substr(e.Name, e.NameLen) == Name;
    return e.InDefault && std::string_view(FStore).substr(e.Local, e.Name + e.NameLen - e.Local) == Name;
}

bool TXMLStreamReader::Attribute(const std::string &Name, std::string &Value) const
{
    const TXMLEvent &e = Current();
    if (e.Type != TXMLEvent::Start) return false;
    const char *p = FStore.data() + e.Attrs;
    for (uint32_t i = 0; i < e.AttrCount; ++i) {
        const char *name = p;
        const char *value = name + std::strlen(name) + 1;
        p = value + std::strlen(value) + 1;
        if (Name == name) {
            Value = value;
            return true;
        }
    }
    return false;
}

std::string TXMLStreamReader::Text()
{
    const TXMLEvent &e = Current();
    if (e.Type != TXMLEvent::Start) return FStore.substr(e.Value, e.ValueLen);
    std::string text;
    if (e.Empty) return text;
    const int depth = e.Depth;
    for (;;) {
        if (Read() == 0) Refuse();
        const TXMLEvent &c = Current();
        if (c.Type == TXMLEvent::End && c.Depth == depth) break;
        if (c.Type == TXMLEvent::CData || (c.Type == TXMLEvent::Text && (!c.Blank || KeepsBlank())))
            text.append(FStore, c.Value, c.ValueLen);
    }
    return text;
}

// ---------------------------------------------------------------------------

TXMLChildren::TXMLChildren(TXMLStreamReader &Reader) : R(Reader), FDepth(Reader.Depth()), FEmpty(Reader.IsEmpty())
{
}

bool TXMLChildren::Next()
{
    if (FEnded) return false;
    if (!FStarted) {
        FStarted = true;
        if (FEmpty) {
            FEnded = true;
            return false;
        }
        if (R.Read() == 0) R.Refuse();
    } else {
        // A child element nobody read, or the rest of one read in part.
        while (R.Depth() > FDepth + 1 || (R.Current().Type == TXMLEvent::Start && R.Depth() == FDepth + 1)) {
            if (R.Current().Type == TXMLEvent::Start && R.Depth() == FDepth + 1) {
                R.Skip();
                goto placed;
            }
            if (R.Read() == 0) R.Refuse();
        }
        if (R.Read() == 0) R.Refuse();
    }
placed:
    for (;;) {
