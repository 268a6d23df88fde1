/*
 * Reads XML bytes into a libxml2 tree, hands out nodes from it and writes it back. Loading from a
 * file, a stream or a blob ends in LoadFromBytes, which swaps the new tree into FState only once
 * it is parsed and prepared; a document that does not parse leaves an empty tree. FState is shared
 * with the node wrappers, so trees can outlive the TXMLDocument. The XML declaration lives outside
 * the tree in the FDecl fields, and Serialize puts it back in front. Files are written through
 * TXMLFileOutput: construct, Write as often as needed, then Commit, without which the target stays
 * untouched.
 */
#include "lib/xml/XMLDocument.h"

#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLFileError.h"
#include "lib/xml/XMLInternal.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <strings.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {

namespace {

// Indexed by FEncoding, so the order must follow the xe constants that SetEncoding accepts.
const char *const kEncodingNames[] = {"utf-8", "utf-16", "iso-8859-1"};

std::string SystemError(int err) { return SystemErrorText(err); }

// Tests for the four whitespace characters of XML only, so a text holding a no-break space is not
// blank. Missing content counts as blank.
bool IsBlankContent(const xmlChar *s)
{
    if (!s) return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

// Replaces references to the document's own entities by copies of their
// content, so that the tree holds only ordinary nodes.
bool ExpandEntities(xmlDocPtr doc, xmlNodePtr parent)
{
    bool expanded = false;
    for (xmlNodePtr c = parent->children; c;) {
        if (c->type == XML_ENTITY_REF_NODE) {
            xmlNodePtr first = nullptr;
            xmlEntityPtr ent = xmlGetDocEntity(doc, c->name);
            if (ent && ent->children) {
                // The copies arrive as one sibling list. Each is cut out of it before being linked
                // in front of the reference, so its next pointer has to be saved first.
                for (xmlNodePtr k = xmlDocCopyNodeList(doc, ent->children); k;) {
                    xmlNodePtr next = k->next;
                    k->parent = k->prev = k->next = nullptr;
                    xmlimpl::LinkChild(parent, k, c);
                    if (!first) first = k;
                    k = next;
                }
            }
            // Going on from the first copy lets nested references expand too: with a standing for
            // "x" plus a reference to b, the walk next meets that reference to b. An entity
            // without content yields no copy, and its reference just disappears.
            xmlNodePtr next = first ? first : c->next;  // copies may hold references too
            xmlUnlinkNode(c);
            xmlFreeNode(c);
            expanded = true;
            c = next;
            continue;
        }
        // The recursive call stands on the left of the or; the other way round, one earlier
        // expansion would skip the remaining elements.
        if (c->type == XML_ELEMENT_NODE) expanded = ExpandEntities(doc, c) || expanded;
        c = c->next;
    }
    return expanded;
}

// Joins the text pieces that ExpandEntities leaves side by side. After a merge c stays where it
// is, so a run of three or more ends up in one node. CDATA sections are another node type and stay
// separate.
void MergeAdjacentText(xmlNodePtr parent)
{
    for (xmlNodePtr c = parent->children; c;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_TEXT_NODE && next && next->type == XML_TEXT_NODE) {
            xmlNodeAddContent(c, next->content);
            xmlUnlinkNode(next);
            xmlFreeNode(next);
            continue;
        }
        if (c->type == XML_ELEMENT_NODE) MergeAdjacentText(c);
        c = next;
    }
}

// Whitespace-only text goes, as it does with MSXML's default, except under xml:space="preserve".
void StripBlankText(xmlNodePtr parent, bool preserve)
{
    // The next sibling is read before c may be freed. Blank CDATA sections survive, since only
    // plain text nodes are tested.
    for (xmlNodePtr c = parent->children; c;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_TEXT_NODE && !preserve && IsBlankContent(c->content)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        } else if (c->type == XML_ELEMENT_NODE) {
            bool keep = preserve;
            // xmlGetNsProp returns a copy that has to be freed here. A nested "default" switches
            // stripping on again, and any other value leaves the inherited setting.
            if (xmlChar *space = xmlGetNsProp(c, BAD_CAST "space", XML_XML_NAMESPACE)) {
                if (xmlStrEqual(space, BAD_CAST "preserve")) keep = true;
                else if (xmlStrEqual(space, BAD_CAST "default")) keep = false;
                xmlFree(space);
            }
            StripBlankText(c, keep);
        }
        c = next;
    }
}

// Runs before the tree enters FState, while no wrapper can point into it, so nodes may be freed
// freely. Text has to be merged before blanks are stripped: in two entity references with a space
// between them, that space is a node of its own and would be lost.
void PrepareLoadedTree(xmlDocPtr doc)
{
    // Attributes typed ID would keep pointers into the tree that detached nodes outlive.
    if (doc->ids) {
        xmlFreeIDTable(static_cast<xmlIDTablePtr>(doc->ids));
        doc->ids = nullptr;
    }
    if (doc->refs) {
        xmlFreeRefTable(static_cast<xmlRefTablePtr>(doc->refs));
        doc->refs = nullptr;
    }
    // Without a DTD there are no entities of the document's own, so the walk is skipped.
    if ((doc->intSubset || doc->extSubset) && ExpandEntities(doc, reinterpret_cast<xmlNodePtr>(doc)))
        MergeAdjacentText(reinterpret_cast<xmlNodePtr>(doc));
    StripBlankText(reinterpret_cast<xmlNodePtr>(doc), false);
}

// libxml2 ends its messages with a line break, which would otherwise split the error text before
// the line and column that LoadFromBytes appends.
std::string TrimMessage(const char *message)
{
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string ToUtf16(const std::string &utf8)
{
    std::string out = "\xFF\xFE";  // little-endian with a byte-order mark, as Windows writes it
    out.reserve(utf8.size() * 2 + 2);
    auto unit = [&](uint32_t u) {
        out += char(u & 0xFF);
        out += char(u >> 8 & 0xFF);
    };
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = Utf8Next(utf8, i);
        // Code points above U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its
        // upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

std::string ToLatin1(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = Utf8Next(utf8, i);
        // U+00E9 becomes the single byte E9, while the euro sign, U+20AC, becomes the decimal
        // reference 8364.
        if (cp <= 0xFF)
            out += char(cp);
        else
            out += "&#" + std::to_string(uint32_t(cp)) + ";";  // no Latin-1 form: a character reference
    }
    return out;
}

// Reads a list such as xmlns:a="urn:x" xmlns:b='urn:y' into pairs of prefix and URI, in the order
// given. The fail lambda always throws, so the code after each check may index text without
// testing again. URIs are taken literally, with no entity decoding.
std::vector<std::pair<std::string, std::string>> ParseSelectionNamespaces(const std::string &text)
{
    std::vector<std::pair<std::string, std::string>> out;
    auto fail = [&]() -> void {
        throw EXMLError("Dichiarazioni di namespace per la selezione non valide: \"" + text + "\"");
    };
    auto blank = [&](size_t i) { return std::isspace(static_cast<unsigned char>(text[i])) != 0; };
    const size_t n = text.size();
    size_t i = 0;
    for (;;) {
        while (i < n && blank(i)) ++i;
        if (i >= n) break;
        if (text.compare(i, 5, "xmlns") != 0) fail();
        i += 5;
        std::string prefix;
        if (i < n && text[i] == ':') {
            const size_t s = ++i;
            while (i < n && text[i] != '=' && !blank(i)) ++i;
            prefix = text.substr(s, i - s);
            // Also refuses an empty prefix, as in xmlns:="urn:x".
            if (xmlValidateNCName(xmlimpl::X(prefix), 0) != 0) fail();
        }
        while (i < n && blank(i)) ++i;
        if (i >= n || text[i] != '=') fail();
        ++i;
        while (i < n && blank(i)) ++i;
        if (i >= n || (text[i] != '"' && text[i] != '\'')) fail();
        const char quote = text[i++];
        const size_t s = i;
        while (i < n && text[i] != quote) ++i;
        if (i >= n) fail();
        std::string uri = text.substr(s, i - s);
        ++i;
        // A default namespace means nothing to XPath 1.0 names.
        if (!prefix.empty()) out.emplace_back(std::move(prefix), std::move(uri));
    }
    return out;
}

EXMLFileError SaveError(const std::string &fileName, int err)
{
    return EXMLFileError("Impossibile salvare il file XML \"" + fileName + "\": " + SystemError(err), err);
}

} // namespace

TXMLDocument::TXMLDocument() : FState(std::make_shared<xmlimpl::DocState>())
{
    // Once per process, before documents may be used from several threads.
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    // A plain back pointer, not an owning one; the destructor clears it because wrappers may keep
    // FState alive longer than this object.
    FState->Owner = this;
    FState->Doc = xmlimpl::NewEmptyDoc();
}

TXMLDocument::~TXMLDocument()
{
    // Wrappers that outlive the document keep the trees; they only lose their document.
    FState->Owner = nullptr;
}

// The pointer is borrowed. A later load or reset puts another tree into FState, so fetch it again
// afterwards.
_xmlDoc *TXMLDocument::GetDOM() const { return FState->Doc; }

void TXMLDocument::SetEncoding(int value)
{
    if (value < xeUTF8 || value > xeISO88591) throw EXMLError("Codifica XML non valida: " + std::to_string(value));
    // Setting the current encoding again changes nothing, so a spelling taken from a loaded file,
    // such as "UTF-8", is kept.
    if (value == FEncoding) return;
    FEncoding = value;
    FDeclEncoding = kEncodingNames[value];
}

// Puts an empty tree and a default declaration in place. FEncoding and the selection namespaces
// stay as they were, and clearing FHistory is left to the callers.
void TXMLDocument::ResetToEmpty()
{
    xmlDocPtr fresh = xmlimpl::NewEmptyDoc();
    xmlimpl::RetireDoc(*FState, FState->Doc);
    FState->Doc = fresh;
    FDeclVersion = "1.0";
    FDeclEncoding = kEncodingNames[FEncoding];
    FDeclStandalone = -1;
}

void TXMLDocument::Load() { LoadFromFile(FileName); }

void TXMLDocument::LoadFromFile(const std::string &fileName)
{
    FHistory.Clear();
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const EXMLError &) {
        // A file that cannot be read also drops the previous content, as a file that does not
        // parse does.
        ResetToEmpty();
        throw;
    }
    LoadFromBytes(bytes, fileName);
}

std::string TXMLDocument::ReadFileBytes(const std::string &fileName)
{
    auto fail = [&](int err) {
        throw EXMLError("Impossibile aprire il file XML \"" + fileName + "\": " + SystemError(err));
    };
    if (fileName.empty()) throw EXMLError("Nome del file XML non specificato");
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(errno);
    struct stat st {};
    // Opening a directory read-only succeeds, so it has to be caught here. st starts zeroed, so a
    // failed fstat is not mistaken for a directory and errno is used.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(err);
    }
    std::string bytes;
    // Room for the whole file when its size is known: the text is not regrown.
    if (st.st_size > 0) bytes.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        // Reads until end of file instead of trusting st_size, so a file that grows meanwhile, or
        // reports size 0 as those under /proc do, is still read to its end.
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            // Saved before close, which may overwrite errno.
            const int err = errno;
            ::close(fd);
            fail(err);
        }
        if (r == 0) break;
        bytes.append(buf, size_t(r));
    }
    ::close(fd);
    return bytes;
}

// A string is the name of a file, not XML text; XML content itself must come as a blob. Other
// types raise and leave the current tree in place.
void TXMLDocument::LoadFromVariant(const Variant &source)
{
    switch (source.Type()) {
    case VarType::String: LoadFromFile(source.AsString()); return;
    case VarType::Blob: {
        const Bytes b = source.AsBytes();
        LoadFromBytes(std::string(b.begin(), b.end()), std::string());
        return;
    }
    default:
        FHistory.Clear();
        throw EXMLError("Origine del documento XML non supportata: " + source.TypeName());
    }
}

void TXMLDocument::LoadFromStream(std::istream &stream)
{
    FHistory.Clear();
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        ResetToEmpty();
        throw EXMLError("Impossibile leggere il documento XML dal flusso");
    }
    LoadFromBytes(bytes, std::string());
}

void TXMLDocument::LoadFromBytes(const std::string &bytes, const std::string &sourceName)
{
    FHistory.Clear();
    const std::string what = sourceName.empty() ? "Il documento XML" : "Il file XML \"" + sourceName + "\"";
    // xmlCtxtReadMemory takes the length as an int.
    if (bytes.size() > size_t(INT_MAX)) {
        ResetToEmpty();
        throw EXMLError(what + " è troppo grande");
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw EXMLError("Memoria insufficiente per leggere il documento XML");
    // No network, no external entities; names outside a dictionary, so that
    // nodes can move between documents.
    const int options = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
    // XML_PARSE_NOENT is not among the options, so references to the document's own entities
    // arrive as nodes of their own, and PrepareLoadedTree expands them.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), int(bytes.size()), nullptr, nullptr, options);
    // An undeclared prefix, such as an element a:b without xmlns:a, clears only nsWellFormed. The
    // parser still returns a tree then, which has to be freed below.
    if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed) {
        std::string message = "contenuto non leggibile";
        int line = 0, column = 0;
        // The error belongs to the context, so message, line and column are copied before
        // xmlFreeParserCtxt. For parser errors int2 holds the column.
        if (xmlErrorPtr e = xmlCtxtGetLastError(ctxt); e && e->message) {
            message = TrimMessage(e->message);
            line = e->line;
            column = e->int2;
        }
        if (doc) xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        ResetToEmpty();
        std::string text = what + " non è valido: " + message;
        if (line > 0) text += " (riga " + std::to_string(line) + ", colonna " + std::to_string(column) + ")";
        throw EXMLError(text);
    }
    xmlFreeParserCtxt(ctxt);
    PrepareLoadedTree(doc);

    // libxml2 keeps no declaration node: its rules are applied to what the declaration said.
    const std::string declared = xmlimpl::ToStd(doc->encoding);
    if (doc->standalone == -1) {  // no declaration at all
        FDeclVersion = "1.0";
        FDeclStandalone = -1;
        FDeclEncoding = kEncodingNames[FEncoding];
    } else {
        FDeclVersion = doc->version ? xmlimpl::ToStd(doc->version) : "1.0";
        // libxml2 sets -2 when there is a declaration without a standalone attribute. It is stored
        // as -1, for which Serialize writes no attribute.
        FDeclStandalone = doc->standalone >= 0 ? doc->standalone : -1;
        // A declared UTF-16 or UTF-8 becomes the encoding for saving, in the spelling of the
        // source. With another name or none FEncoding stays, and its own name is declared, so that
        // the declaration matches what Serialize will write.
        if (declared.empty()) {
            FDeclEncoding = kEncodingNames[FEncoding];
        } else if (strcasecmp(declared.c_str(), "utf-16") == 0) {
            FEncoding = xeUTF16;
            FDeclEncoding = declared;
        } else if (strcasecmp(declared.c_str(), "utf-8") == 0) {
            FEncoding = xeUTF8;
            FDeclEncoding = declared;
        } else {
            FDeclEncoding = kEncodingNames[FEncoding];
        }
    }
    // The declared name is already copied, so the document's string can go. The replacement comes
    // from xmlStrdup because the document frees it with xmlFree.
    if (doc->encoding) xmlFree(const_cast<xmlChar *>(doc->encoding));
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");

    // The last step: until here a failure in parsing has gone through ResetToEmpty instead, and
    // the old tree has not been given up.
    xmlimpl::RetireDoc(*FState, FState->Doc);
    FState->Doc = doc;
}

// Builds the whole text in UTF-8 and converts it at the end. Top-level nodes are saved one at a
// time, which keeps libxml2 from adding a declaration of its own and puts each on a line ending in
// CR LF.
std::string TXMLDocument::Serialize() const
{
    std::string out = "<?xml version=\"" + FDeclVersion + "\" encoding=\"" + FDeclEncoding + "\"";
    if (FDeclStandalone == 1) out += " standalone=\"yes\"";
    else if (FDeclStandalone == 0) out += " standalone=\"no\"";
    out += "?>\r\n";
    for (xmlNodePtr c = FState->Doc->children; c; c = c->next) {
        xmlBufferPtr buf = xmlBufferCreate();
        if (!buf) throw EXMLError("Memoria insufficiente per scrivere il documento XML");
        xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", 0);
        const long written = ctx ? xmlSaveTree(ctx, c) : -1;
        // Closing flushes the rest of the output into buf, so the buffer is complete only after
        // this call, and a failure here counts as much as one in xmlSaveTree.
        const int closed = ctx ? xmlSaveClose(ctx) : -1;
        if (written < 0 || closed < 0) {
            xmlBufferFree(buf);
            throw EXMLError("Impossibile scrivere il documento XML");
        }
        out.append(reinterpret_cast<const char *>(xmlBufferContent(buf)), size_t(xmlBufferLength(buf)));
        out += "\r\n";
        xmlBufferFree(buf);
    }
    // The declaration is converted along with the rest; for UTF-16 the byte-order mark comes
    // before it.
    switch (FEncoding) {
    case xeUTF16: return ToUtf16(out);
    case xeISO88591: return ToLatin1(out);
    default: return out;
    }
}

void TXMLDocument::Save() { SaveToFile(FileName); }

// The variant only names the file to write; nothing is stored in it.
void TXMLDocument::SaveToVariant(const Variant &destination)
{
    if (destination.Type() != VarType::String)
        throw EXMLError("Destinazione del documento XML non supportata: " + destination.TypeName());
    SaveToFile(destination.AsString());
}

void TXMLDocument::SaveToStream(std::ostream &stream)
{
    // Serialised in full first, so a failure there leaves the stream without half a document.
    const std::string bytes = Serialize();
    stream.write(bytes.data(), std::streamsize(bytes.size()));
    if (!stream) throw EXMLError("Impossibile scrivere il documento XML nel flusso");
}

void TXMLDocument::SaveToFile(const std::string &fileName) const
{
    if (fileName.empty()) throw EXMLError("Nome del file XML non specificato");
    SaveTextToFile(fileName, Serialize());
}

// If Write or Commit throws, the temporary file is removed and the file under the old name stays,
// except when only the final close fails.
void TXMLDocument::SaveTextToFile(const std::string &fileName, std::string_view bytes)
{
    TXMLFileOutput out(fileName);
    out.Write(bytes);
    out.Commit();
}

// ---------------------------------------------------------------------------

TXMLFileOutput::TXMLFileOutput(const std::string &fileName) : FFileName(fileName)
{
    if (fileName.empty()) throw EXMLError("Nome del file XML non specificato");

    // Written beside the target and renamed over it: the target is either the
    // old file or the complete new one, never a part.
    namespace fs = std::filesystem;
    fs::path target(fileName);
    std::error_code ec;
    // Renaming over a symbolic link would replace the link itself, so the file it points to
    // becomes the target. A dangling link cannot be resolved and is replaced.
    if (fs::is_symlink(target, ec)) {
        fs::path real = fs::canonical(target, ec);
        if (!ec) target = real;
    }
    FTarget = target.string();
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    int err = 0;
    // O_EXCL refuses a name that is already taken. Only that case tries another name, up to 100
    // times; any other error, such as a directory without write permission, ends the loop at once.
    for (int attempt = 0; attempt < 100 && FFd < 0; ++attempt) {
        FTemp = SiblingTempName((dir / target.filename()).string());
        FFd = ::open(FTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = errno;
        if (FFd < 0 && err != EEXIST) break;
    }
    if (FFd < 0) throw SaveError(fileName, err);
    // Held until the file has its name: the cleanup of files that killed
    // writers left takes only those it can lock. A file system without
    // locks writes it unlocked, and no cleanup takes it there either.
    (void)::flock(FFd, LOCK_EX | LOCK_NB);
}

TXMLFileOutput::~TXMLFileOutput()
{
    // An open descriptor here means Commit was not reached, so the partial file is discarded.
    // Commit and Abandon both set FFd to -1.
    if (FFd >= 0) {
        ::close(FFd);
        ::unlink(FTemp.c_str());
    }
}

// Always throws, and callers depend on it: in Write, a w of -1 would otherwise be added to done.
// err comes by value, so close and unlink cannot change the reported cause.
void TXMLFileOutput::Abandon(int err)
{
    ::close(FFd);
    FFd = -1;
    ::unlink(FTemp.c_str());
    throw SaveError(FFileName, err);
}

void TXMLFileOutput::Write(std::string_view bytes)
{
    // Refuses writes after Commit or after a failure, when the descriptor is gone.
    if (FFd < 0) throw SaveError(FFileName, EBADF);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t w = ::write(FFd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) Abandon(errno);
        // write may take less than asked, so the loop goes on from the first byte not yet written.
        done += size_t(w);
    }
    FWritten += bytes.size();
    // A large file starts going to the disk while the rest is being made, so
    // that Commit's flush waits for its tail only. Only a hint: Commit's
    // fsync reports what went wrong.
    constexpr uint64_t kPiece = uint64_t(8) << 20;
    // With writes of 3 MiB the first hint comes after the third, at 9 MiB, and covers all of it;
    // the next waits until 8 MiB more have gathered.
    if (FWritten - FSynced >= kPiece) {
        (void)::sync_file_range(FFd, off64_t(FSynced), off64_t(FWritten - FSynced), SYNC_FILE_RANGE_WRITE);
        FSynced = FWritten;
    }
}

void TXMLFileOutput::Commit()
{
    if (FFd < 0) throw SaveError(FFileName, EBADF);
    struct stat st {};
    if (::stat(FTarget.c_str(), &st) == 0) (void)::fchmod(FFd, st.st_mode & 07777);  // keep the old file's rights
    // Must come before the rename: otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (::fsync(FFd) != 0) Abandon(errno);
    // Renamed while still open, so still locked; the data is on the disk.
    if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) Abandon(errno);
    // Cleared before close, so that an error there does not make the destructor close the
    // descriptor a second time. The target has been replaced by then, even if close reports a
    // failure.
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) throw SaveError(FFileName, errno);
}

// Returns the existing root, whatever its name, and creates one from RootName and RootNamespace
// only when there is none. "ns:Config" splits into prefix "ns" and local name "Config".
IXMLNodePtr TXMLDocument::EnsureRoot()
{
    xmlDocPtr doc = FState->Doc;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) {
        if (RootName.empty() || xmlValidateQName(xmlimpl::X(RootName), 0) != 0)
            throw EXMLError("Nome XML non valido: \"" + RootName + "\"");
        const size_t colon = RootName.find(':');
        const std::string prefix = colon == std::string::npos ? std::string() : RootName.substr(0, colon);
        const std::string local = colon == std::string::npos ? RootName : RootName.substr(colon + 1);
        // A prefix needs a namespace to bind to. Without a prefix, RootNamespace becomes the
        // default namespace of the new root.
        if (!prefix.empty() && RootNamespace.empty())
            throw EXMLError("Prefisso di namespace non dichiarato: \"" + prefix + "\"");
        root = xmlNewDocNode(doc, nullptr, xmlimpl::X(local), nullptr);
        if (!root) throw EXMLError("Impossibile creare l'elemento \"" + RootName + "\"");
        if (!RootNamespace.empty())
            root->ns = xmlNewNs(root, xmlimpl::X(RootNamespace), prefix.empty() ? nullptr : xmlimpl::X(prefix));
        xmlimpl::LinkChild(reinterpret_cast<xmlNodePtr>(doc), root, nullptr);
    }
    return xmlimpl::WrapNode(FState, root);
}

IXMLNodeListPtr TXMLDocument::SelectNodes(const std::string &xpath)
{
    // The search starts at the document node, not the root element, so a relative path has to name
    // the root first.
    return xmlimpl::SelectFrom(FState, reinterpret_cast<xmlNodePtr>(FState->Doc), xpath);
}

void TXMLDocument::SetSelectionNamespaces(const std::string &text)
{
    // Replaces the whole list instead of adding to it. Parsing finishes before the assignment, so
    // malformed text leaves the earlier list in force.
    FState->SelectionNamespaces = ParseSelectionNamespaces(text);
}

void TXMLDocument::SetProperty(const std::string &name, const Variant &value)
{
    if (name == "SelectionNamespaces") {
        SetSelectionNamespaces(value.AsString());
    } else if (name == "SelectionLanguage") {
        if (strcasecmp(value.AsString().c_str(), "XPath") != 0)
            throw EXMLError("Linguaggio di selezione non supportato: \"" + value.AsString() + "\"");
    } else {
        throw EXMLError("Proprietà del documento XML non supportata: \"" + name + "\"");
    }
}

void TXMLDocument::AppendNode(const IXMLNodePtr &node, const IXMLNodePtr &newParent, bool copy)
{
    xmlimpl::TXMLItem *source = xmlimpl::ItemOf(node);
    xmlimpl::TXMLItem *parent = xmlimpl::ItemOf(newParent);
    xmlimpl::DocStatePtr target = parent->FState;
    if (copy) {
        xmlimpl::CheckInsert(parent->FNode, source->FNode, true);
        // A document node is itself the xmlDoc, so it is cast; other nodes point to theirs.
        xmlDocPtr doc = parent->FNode->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(parent->FNode)
                                                                 : parent->FNode->doc;
        // The 1 asks for a deep copy, made directly for the target document. That is why
        // InsertNode gets the target state twice, while a move passes the state the node comes
        // from.
        xmlNodePtr c = xmlDocCopyNode(source->FNode, doc, 1);
        if (!c) throw EXMLError("Impossibile copiare il nodo XML");
        xmlimpl::MarkCopiedDeclarations(c, source->FNode);
        xmlimpl::InsertNode(target, target, parent->FNode, c, nullptr);
    } else {
        xmlimpl::CheckInsert(parent->FNode, source->FNode, false);
        xmlimpl::InsertNode(source->FState, target, parent->FNode, source->FNode, nullptr);
    }
    // Reached only after a successful insertion; an exception above leaves FHistory as it was.
    FHistory.Clear();
}

} // namespace kelvo
