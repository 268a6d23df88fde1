#include "layout/KelvoBackgroundImport.h"

#include "framework/PathUtils.h"
#include "layout/KelvoEditorRules.h"
#include "lib/util/Exceptions.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace kelvo::layout::model {

namespace {

constexpr const char *kInvalidFormat = "Formato del file non valido.";
constexpr const char *kDwgReaderMissing =
    "Impossibile leggere i disegni DWG: il lettore LibreDWG (programma \"node\" e modulo "
    "\"@mlightcad/libredwg-web\") non è installato.";
// A drawing that takes the reader longer than this is taken as one it cannot read.
constexpr int kDwgReadTimeoutMs = 120'000;
// Metafiles larger than this are no floor plan (and would only exhaust the converters).
constexpr qint64 kMaxMetafileBytes = 64LL * 1024 * 1024;
// Nested blocks deeper than this are taken as a loop of inserts.
constexpr int kMaxBlockDepth = 16;
// Entities a drawing may give, read or expanded from its blocks: an array
// insert or a block inserting itself grows far past any real floor plan.
constexpr long long kMaxDrawingEntities = 2'000'000;

struct TTooManyEntities {};

struct TPoint2 {
    double X = 0, Y = 0;
};

// A 2D affine map: x' = a x + c y + e, y' = b x + d y + f.
struct TAffine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    TPoint2 Map(TPoint2 p) const { return {a * p.X + c * p.Y + e, b * p.X + d * p.Y + f}; }
    // this applied after inner.
    TAffine Then(const TAffine &inner) const
    {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
};

struct TSegment {
    TPoint2 P1, P2;
};

struct TInsert {
    std::string Block;
    TAffine Matrix;
};

struct TBlock {
    TPoint2 Base;
    std::vector<TSegment> Segments;
    std::vector<TInsert> Inserts;
};

// Collects the segments of lines and polylines, in model space and in each
// block, and the inserts of blocks; a polyline ends when another entity or
// the block ends.
class TDxfCollector : public DL_CreationAdapter {
public:
    TBlock Model;
    std::map<std::string, TBlock> Blocks;

    void addBlock(const DL_BlockData &data) override
    {
        EndPolyline();
        TBlock &b = Blocks[data.name];
        b = TBlock{};
        b.Base = {data.bpx, data.bpy};
        FCurrent = &b;
    }
    void endBlock() override
    {
        EndPolyline();
        FCurrent = &Model;
    }
    // (dxflib also reports an end of section at every entity, so that ends nothing.)
    void endSequence() override { EndPolyline(); }
    void addLine(const DL_LineData &data) override
    {
        EndPolyline();
        Count(1);
        FCurrent->Segments.push_back({{data.x1, data.y1}, {data.x2, data.y2}});
    }
    void addPolyline(const DL_PolylineData &data) override
    {
        EndPolyline();
        FInPolyline = true;
        FClosed = (data.flags & 1) != 0;
        FVertices.clear();
    }
    void addVertex(const DL_VertexData &data) override
    {
        if (FInPolyline) {
            Count(1);
            FVertices.push_back({data.x, data.y});
        }
    }
    void addInsert(const DL_InsertData &data) override
    {
        EndPolyline();
        const double r = data.angle * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        const int cols = std::max(1, data.cols), rows = std::max(1, data.rows);
        Count((long long)cols * rows);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                // Array cells are laid out along the insert's own (rotated) axes.
                const double ox = j * data.colSp, oy = i * data.rowSp;
                TAffine m;
                m.a = cs * data.sx, m.b = sn * data.sx;
                m.c = -sn * data.sy, m.d = cs * data.sy;
                m.e = data.ipx + cs * ox - sn * oy;
                m.f = data.ipy + sn * ox + cs * oy;
                FCurrent->Inserts.push_back({data.name, m});
            }
    }
    void addCircle(const DL_CircleData &) override { EndPolyline(); }
    void addArc(const DL_ArcData &) override { EndPolyline(); }
    void addText(const DL_TextData &) override { EndPolyline(); }
    void addMText(const DL_MTextData &) override { EndPolyline(); }
    void addPoint(const DL_PointData &) override { EndPolyline(); }
    void addEllipse(const DL_EllipseData &) override { EndPolyline(); }
    void addSpline(const DL_SplineData &) override { EndPolyline(); }
    void addHatch(const DL_HatchData &) override { EndPolyline(); }
    void addSolid(const DL_SolidData &) override { EndPolyline(); }

    void EndPolyline()
    {
        if (!FInPolyline)
            return;
        FInPolyline = false;
        for (size_t i = 1; i < FVertices.size(); ++i)
            FCurrent->Segments.push_back({FVertices[i - 1], FVertices[i]});
        if (FClosed && FVertices.size() >= 2)
            FCurrent->Segments.push_back({FVertices.back(), FVertices.front()});
        FVertices.clear();
    }

private:
    void Count(long long n)
    {
        FCount += n;
        if (FCount > kMaxDrawingEntities)
            throw TTooManyEntities{};
    }

    long long FCount = 0;
    TBlock *FCurrent = &Model;
    bool FInPolyline = false, FClosed = false;
    std::vector<TPoint2> FVertices;
};

// budget: entities still allowed, each segment and each insert taking one.
void Expand(const TDxfCollector &dxf, const TBlock &block, const TAffine &m, int depth, long long &budget,
            std::vector<TSegment> &out)
{
    budget -= (long long)block.Segments.size();
    if (budget < 0)
        throw TTooManyEntities{};
    for (const TSegment &s : block.Segments)
        out.push_back({m.Map(s.P1), m.Map(s.P2)});
    if (depth >= kMaxBlockDepth)
        return;
    for (const TInsert &ins : block.Inserts) {
        if (--budget < 0)
            throw TTooManyEntities{};
        auto it = dxf.Blocks.find(ins.Block);
        if (it == dxf.Blocks.end())
            continue;
        TAffine toBase;
        toBase.e = -it->second.Base.X, toBase.f = -it->second.Base.Y;
        Expand(dxf, it->second, m.Then(ins.Matrix).Then(toBase), depth + 1, budget, out);
    }
}

std::string ReadHead(const std::string &path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string head(n, '\0');
    in.read(head.data(), std::streamsize(n));
    head.resize(size_t(in.gcount()));
    return head;
}

bool LooksLikeTextDxf(const std::string &head)
{
    // Group code 0 (or a 999 comment) on the first line, the SECTION keyword soon after.
    size_t i = head.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return false;
    const bool code = head.compare(i, 2, "0\n") == 0 || head.compare(i, 3, "0\r\n") == 0 ||
                      head.compare(i, 3, "999") == 0;
    return code && head.find("SECTION") != std::string::npos;
}

bool IsFinite(const TSegment &s)
{
    return std::isfinite(s.P1.X) && std::isfinite(s.P1.Y) && std::isfinite(s.P2.X) && std::isfinite(s.P2.Y);
}

// v × 1000 rounded down (or up) to an integer, a product a hair off a whole
// number taken as that number.
double RoundMillis(double v, bool up)
{
    const double k = v * 1000.0;
    const double n = std::nearbyint(k);
    if (std::fabs(k - n) < 1e-6 * std::max(1.0, std::fabs(k)))
        return n / 1000.0;
    return (up ? std::ceil(k) : std::floor(k)) / 1000.0;
}

std::string_view TrimView(std::string_view v)
{
    const size_t a = v.find_first_not_of(" \t\r");
    if (a == std::string_view::npos)
        return {};
    return v.substr(a, v.find_last_not_of(" \t\r") - a + 1);
}

bool IsGroupCode(std::string_view v, int &code)
{
    v = TrimView(v);
    if (v.empty() || v.size() > 6)
        return false;
    size_t i = v[0] == '-' ? 1 : 0;
    if (i == v.size())
        return false;
    int n = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9')
            return false;
        n = n * 10 + (v[i] - '0');
    }
    code = v[0] == '-' ? -n : n;
    return true;
}

// The name after a group code 0: an entity, a table entry or a section mark.
bool IsObjectName(std::string_view v)
{
    v = TrimView(v);
    return std::any_of(v.begin(), v.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
           std::all_of(v.begin(), v.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
           });
}

bool IsNumber(std::string_view v, bool integer)
{
    const std::string s(TrimView(v));
    if (s.empty())
        return false;
    char *end = nullptr;
    if (integer)
        (void)std::strtoll(s.c_str(), &end, 10);
    else
        (void)std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Whether the value of a group code that holds a number (coordinates,
// distances, angles, flags and counts) reads as one.
bool ValueFits(int code, std::string_view value)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 1010 && code <= 1059))
        return IsNumber(value, false);
    if ((code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 170 && code <= 179) ||
        (code >= 270 && code <= 289) || (code >= 1060 && code <= 1071))
        return IsNumber(value, true);
    return true;
}

// The structure of the file, which is never left out: sections, tables and
// blocks begin and end.
bool IsFrame(std::string_view name)
{
    for (const char *f : {"SECTION", "ENDSEC", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "EOF"})
        if (name == f)
            return true;
    return false;
}

struct TDxfText {
    std::string Text;  // what the DXF reader is given
    TDrawingRead Read;
};

// A text DXF with its damaged objects left out. The file is a list of pairs
// of lines, a group code and its value; an object runs from a code 0 to the
// next (a polyline with its vertices to its SEQEND). A code line that is no
// integer, a name after a code 0 that is none, or a number that does not
// read marks the object damaged; reading goes on at the next "0" line
// followed by a name, so that one missing or extra line does not shift the
// rest of the drawing.
TDxfText CleanDxf(const std::string &bytes)
{
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(std::string_view(bytes).substr(at, end - at));
        at = end + 1;
    }
    TDxfText out;
    std::string object;
    std::string_view name, section;
    bool damaged = false, counted = false, open = false, ended = false;
    const auto flush = [&] {
        if (counted || damaged)
            ++out.Read.Entities;
        if (damaged)
            ++out.Read.Unread;
        else
            out.Text += object;
        object.clear();
        damaged = counted = false;
    };
    const auto resume = [&](size_t from) {
        for (size_t j = from; j + 1 < lines.size(); ++j)
            if (TrimView(lines[j]) == "0" && IsObjectName(lines[j + 1]))
                return j;
        return lines.size();
    };
    size_t i = 0;
    while (i < lines.size()) {
        int code = 0;
        if (!IsGroupCode(lines[i], code) || i + 1 >= lines.size()) {
            if (TrimView(lines[i]).empty() && i + 1 >= lines.size())
                break;  // the last line's end
            damaged = true;
            i = resume(i + 1);
            continue;
        }
        const std::string_view value = lines[i + 1];
        if (code == 0) {
            name = TrimView(value);
            const bool part = name == "VERTEX" || name == "SEQEND";
            if (!part)
                flush();
            if (!IsObjectName(value)) {
                damaged = true;
                i = resume(i + 1);
                continue;
            }
            // The drawn objects: those of the blocks and of the drawing itself.
            if (!part)
                counted = !IsFrame(name) && (section == "ENTITIES" || section == "BLOCKS");
            if (name == "SECTION")
                open = true;
            else if (name == "ENDSEC")
                open = false;
            else if (name == "EOF")
                ended = true;
        } else if (code == 2 && name == "SECTION") {
            section = TrimView(value);
        } else if (!ValueFits(code, value)) {
            damaged = true;
        }
        object.append(lines[i]).append("\n").append(value).append("\n");
        i += 2;
    }
    // In a cut file the last object may lack its later values (a line
    // without its end point): it is left out, and the frame closed so that
    // what came before reads.
    out.Read.Cut = open || !ended;
    if (out.Read.Cut && counted)
        damaged = true;
    flush();
    if (out.Read.Cut)
        out.Text += open ? "  0\nENDSEC\n  0\nEOF\n" : "  0\nEOF\n";
    return out;
}

TDrawingRead ReadDrawing(const std::string &path, TBackground &background)
{
    background.Clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EWarning(kInvalidFormat);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TDxfText clean = CleanDxf(bytes);
    TDxfCollector dxf;
    DL_Dxf reader;
    bool ok = false;
    try {
        std::istringstream text(std::move(clean.Text));
        ok = reader.in(text, &dxf);
    } catch (...) {
        ok = false;
    }
    if (!ok)
        throw EWarning(kInvalidFormat);
    dxf.EndPolyline();
    std::vector<TSegment> segments;
    long long budget = kMaxDrawingEntities;
    Expand(dxf, dxf.Model, TAffine{}, 0, budget, segments);
    segments.erase(std::remove_if(segments.begin(), segments.end(), [](const TSegment &s) { return !IsFinite(s); }),
                   segments.end());
    if (segments.empty())
        throw EWarning(kDrawingWithoutLines);
    // The extents of the geometry read: a header's own extents may be stale.
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const TSegment &s : segments)
        for (const TPoint2 &p : {s.P1, s.P2}) {
            x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y);
            x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
        }
    for (const TSegment &s : segments)
        background.AddLine(0, s.P1.X - x0, s.P1.Y - y0, s.P2.X - x0, s.P2.Y - y0);
    background.Width = x1 - x0;
    background.Height = y1 - y0;
    background.ExtentX = background.Left = x0;
    background.ExtentY = background.Top = y0;
    return clean.Read;
}

} // namespace

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = (long long)a * b;
    long long q = p / c, r = p % c;
    if (2 * std::llabs(r) >= std::llabs((long long)c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return int(q);
}

void FitPictureSize(int w, int h, int &width, int &height)
{
    width = w, height = h;
    if (w <= kMaxPictureSide && h <= kMaxPictureSide)
        return;
    if (h < w) {
        width = kMaxPictureSide;
        height = MulDiv(kMaxPictureSide, h, w);
    } else {
        height = kMaxPictureSide;
        width = MulDiv(kMaxPictureSide, w, h);
    }
}

TBackgroundFileKind BackgroundFileKind(const std::string &path)
{
    const std::string head = ReadHead(path, 512);
    if (head.size() < 4)
        return TBackgroundFileKind::Unknown;
    if (head.compare(0, 4, "AC10") == 0 || head.compare(0, 4, "AC20") == 0 || head.compare(0, 4, "AC24") == 0 ||
        head.compare(0, 4, "AC25") == 0)
        return TBackgroundFileKind::DWG;
    if (LooksLikeTextDxf(head))
        return TBackgroundFileKind::DXF;
    const auto *b = reinterpret_cast<const unsigned char *>(head.data());
    if (head.size() >= 44 && b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0 && head.compare(40, 4, " EMF") == 0)
        return TBackgroundFileKind::EMF;
    if ((b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) ||
        ((b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0))
        return TBackgroundFileKind::WMF;
    if (!QImageReader::imageFormat(QString::fromStdString(path)).isEmpty())
        return TBackgroundFileKind::Picture;
    return TBackgroundFileKind::Unknown;
}

std::string BackgroundFileMessage(const std::string &path, const std::string &message)
{
    return "Sfondo \"" + path + "\": " + message;
}

std::string UnreadEntitiesMessage(const std::string &path, const TDrawingRead &read)
{
    if (read.Cut)
        return BackgroundFileMessage(path, "il file finisce prima della sua chiusura (ENDSEC, EOF): il disegno è "
                                           "troncato e lo sfondo mostra solo le " +
                                               std::to_string(read.Entities - read.Unread) +
                                               " entità lette fino al taglio.");
    if (read.Unread == 0)
        return {};
    const std::string counted = std::to_string(read.Unread) + " delle " + std::to_string(read.Entities);
    return BackgroundFileMessage(path, counted + (read.Unread == 1
                                                      ? " entità del disegno è danneggiata e non è stata letta"
                                                      : " entità del disegno sono danneggiate e non sono state lette") +
                                           ": lo sfondo mostra solo le altre.");
}

std::string LoadBackgroundFile(const std::string &path, TBackground &background)
{
    // Read into a copy: a file that cannot be used leaves the background as it was.
    TBackground read;
    TDrawingRead drawing;
    try {
        switch (BackgroundFileKind(path)) {
        case TBackgroundFileKind::DXF:
            drawing = LoadBackgroundDrawing(path, read);
            break;
        case TBackgroundFileKind::Picture:
            try {
                LoadBackgroundPicture(path, read);
            } catch (const EWarning &) {
                throw;
            } catch (...) {
                throw EWarning(kInvalidFormat);
            }
            break;
        case TBackgroundFileKind::DWG:
            drawing = LoadBackgroundDwg(path, read);
            break;
        case TBackgroundFileKind::WMF:
        case TBackgroundFileKind::EMF:
            LoadBackgroundMetafile(path, read);
            break;
        case TBackgroundFileKind::Unknown:
            throw EWarning(kInvalidFormat);
        }
    } catch (const EWarning &e) {
        throw EWarning(BackgroundFileMessage(path, e.Message()));
    }
    background = std::move(read);
    return UnreadEntitiesMessage(path, drawing);
}

TDrawingRead LoadBackgroundDrawing(const std::string &path, TBackground &background)
{
    // Whatever fails while reading or expanding (a drawing too large, memory)
    // is reported as a file that cannot be used, never escapes as another kind.
    try {
        return ReadDrawing(path, background);
    } catch (const EWarning &) {
        throw;
    } catch (...) {
        throw EWarning(kInvalidFormat);
    }
}

namespace {

// Puts a picture into the background, resampled to the longest side allowed.
void StoreImage(QImage image, TBackground &background)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EWarning(kInvalidFormat);
    int w = 0, h = 0;
    FitPictureSize(image.width(), image.height(), w, h);
    if (w != image.width() || h != image.height())
        image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGBA8888);
    // Rows bottom first, each padded to a multiple of 4 pixels.
    const int padded = (w + 3) / 4 * 4;
    std::string pixels(size_t(padded) * size_t(h) * 4, '\0');
    for (int y = 0; y < h; ++y) {
        const uchar *src = image.constScanLine(h - 1 - y);
        std::memcpy(pixels.data() + size_t(y) * size_t(padded) * 4, src, size_t(w) * 4);
    }
    background.SetPicture(w, h, std::move(pixels));
    background.Width = w;
    background.Height = h;
    background.ExtentX = background.ExtentY = 0;
    background.Left = background.Top = 0;
}

QByteArray ReadWhole(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxMetafileBytes)
        throw EWarning(kInvalidFormat);
    QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        throw EWarning(kInvalidFormat);
    return bytes;
}

// A Windows metafile as SVG text, through libwmf; empty when it cannot be read.
QByteArray WmfToSvg(QByteArray &bytes)
{
    wmfAPI *api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    // Its messages go nowhere: a file it refuses is told to the user as one message.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray svg;
    wmfStream *out = nullptr;
    wmf_svg_t *data = WMF_SVG_GetData(api);
    wmfD_Rect bbox{};
    unsigned int width = 0, height = 0;
    const bool opened =
        wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) == wmf_E_None;
    bool ok = opened && wmf_scan(api, 0, &bbox) == wmf_E_None;
    // Pixels at the screen's 96 dots an inch, as the metafile's own size is shown.
    ok = ok && wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 && height > 0;
    if (ok) {
        out = wmf_stream_create(api, nullptr);
        data->out = out;
        data->bbox = bbox;
        data->width = width;
        data->height = height;
        data->Description = nullptr;
        data->flags = 0;
        ok = out && wmf_play(api, 0, &bbox) == wmf_E_None;
    }
    if (out) {
        char *text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api, out, &text, &length);
        if (ok && text) {
            svg = QByteArray(text, qsizetype(length));
            // A metafile's polyline is never filled, and libwmf writes it
            // with no fill, which SVG takes as black: its own style, where
            // it gives one, still wins over this attribute.
            svg.replace("<polyline ", "<polyline fill=\"none\" ");
        }
        // The stream's memory was taken with the library's allocator.
        if (text)
            wmf_free(api, text);
    }
    if (opened)
        wmf_mem_close(api);
    wmf_api_destroy(api);
    return ok ? svg : QByteArray();
}

// An enhanced metafile as SVG text, through libemf2svg, and its size in
// pixels (its frame); empty when it cannot be read.
QByteArray EmfToSvg(QByteArray &bytes, QSize &size)
{
    if (bytes.size() < 40)
        return {};
    // The picture frame (0.01 mm, bytes 24 to 39) at 96 dots an inch.
    const auto frame = [&](int at) {
        int32_t v = 0;
        std::memcpy(&v, bytes.constData() + at, 4);
        return double(v);
    };
    const double width = (frame(32) - frame(24)) / 2540.0 * 96.0;
    const double height = (frame(36) - frame(28)) / 2540.0 * 96.0;
    if (!(width >= 1) || !(height >= 1) || width > 1e6 || height > 1e6)
        return {};
    size = QSize(qRound(width), qRound(height));
    generatorOptions options{};
    options.nameSpace = const_cast<char *>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    char *text = nullptr;
    size_t length = 0;
    const int ok = emf2svg(bytes.data(), size_t(bytes.size()), &text, &length, &options);
    QByteArray svg;
    if (ok && text)
        svg = QByteArray(text, qsizetype(length));
    std::free(text);
    return svg;
}

// The SVG drawn at the given size, or at its own (a metafile drawn onto a white bitmap).
QImage RenderSvg(const QByteArray &svg, QSize size = {})
{
    if (svg.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    if (!size.isValid())
        size = renderer.defaultSize();
    if (!renderer.isValid() || size.width() <= 0 || size.height() <= 0)
        return {};
    int w = 0, h = 0;
    FitPictureSize(size.width(), size.height(), w, h);
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, w, h));
    painter.end();
    return image;
}

// The DWG reader: a Node script over LibreDWG that writes the drawing's lines as DXF.
std::string DwgReaderFolder()
{
    const char *env = std::getenv("KELVO_DWG_DIR");
    if (env && *env)
        return env;
    return framework::TPathUtils::ApplicationFolder() + "/dwg";
}

} // namespace

void LoadBackgroundPicture(const std::string &path, TBackground &background)
{
    background.Clear();
    QImageReader reader(QString::fromStdString(path));
    StoreImage(reader.read(), background);
}

void LoadBackgroundMetafile(const std::string &path, TBackground &background)
{
    background.Clear();
    try {
        QByteArray bytes = ReadWhole(path);
        const TBackgroundFileKind kind = BackgroundFileKind(path);
        QByteArray svg;
        QSize size;
        if (kind == TBackgroundFileKind::WMF)
            svg = WmfToSvg(bytes);
        else if (kind == TBackgroundFileKind::EMF)
            svg = EmfToSvg(bytes, size);
        StoreImage(RenderSvg(svg, size), background);
    } catch (const EWarning &) {
        background.Clear();
        throw;
    } catch (...) {
        background.Clear();
        throw EWarning(kInvalidFormat);
    }
}

TDrawingRead LoadBackgroundDwg(const std::string &path, TBackground &background)
{
    background.Clear();
    const QString folder = QString::fromStdString(DwgReaderFolder());
    const QString script = QDir(folder).filePath("dwg2dxf.mjs");
    QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        node = QStandardPaths::findExecutable("nodejs");
    if (node.isEmpty() || !QFile::exists(script) ||
        !QFile::exists(QDir(folder).filePath("node_modules/@mlightcad/libredwg-web/package.json")))
        throw EWarning(kDwgReaderMissing);
    QTemporaryDir work;
    if (!work.isValid())
        throw EWarning(kInvalidFormat);
    const QString dxf = work.filePath("disegno.dxf");
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.setStandardOutputFile(QProcess::nullDevice());
    reader.start(node, {script, QString::fromStdString(path), dxf});
    if (!reader.waitForStarted())
        throw EWarning(kDwgReaderMissing);
    if (!reader.waitForFinished(kDwgReadTimeoutMs)) {
        reader.kill();
        reader.waitForFinished();
        throw EWarning(kInvalidFormat);
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0 || !QFile::exists(dxf))
        throw EWarning(kInvalidFormat);
    return LoadBackgroundDrawing(dxf.toStdString(), background);
}

int AlphaToPercent(int alpha) { return int(std::nearbyint(alpha * 100.0 / 255.0)); }

uint8_t PercentToAlpha(int percent)
{
    // 2.55 just below its decimal value, as the extended-precision constant was: 50 % gives 127.
    const long double k = 2.55L - 1e-18L;
    const long double v = std::nearbyintl(percent * k);
    return uint8_t(std::clamp<long double>(v, 0, 255));
}

TBackgroundLimits CheckBackgroundLimits(double w, double h, double scale, double originX, double originY,
                                        double extentX, double extentY)
{
    TBackgroundLimits r;
    r.Scale = scale, r.OriginX = originX, r.OriginY = originY;
    const double big = std::max(w, h);
    if (big * r.Scale > LayoutRange) {
        const double s = std::trunc(LayoutRange / big * 1000.0) / 1000.0;
        if (s < 0.001) {
            r.TooLarge = true;
            return r;
        }
        r.Scale = s;
        r.ScaleChanged = true;
    }
    const double s = r.Scale;
    r.DimX = w * s;
    r.DimY = h * s;
    if (!(s > 0))
        return r;
    auto axis = [&](double size, double extent, double &origin) {
        if ((extent - origin) * s < LayoutMinCoord) {
            origin = RoundMillis(extent - LayoutMinCoord / s, false);
            r.OriginChanged = true;
        }
        if ((size + extent - origin) * s > LayoutMaxCoord) {
            origin = RoundMillis(size + extent - LayoutMaxCoord / s, true);
            r.OriginChanged = true;
        }
    };
    axis(w, extentX, r.OriginX);
    axis(h, extentY, r.OriginY);
    return r;
}

void AlignedOrigin(double px, double py, double qx, double qy, double scale, double &originX, double &originY)
{
    const double s = scale == 0 ? 1.0 : scale;
    originX = (qx * s - px) / s;
    originY = (qy * s - py) / s;
}

double ScaleFromLength(double drawnLength, double realLength)
{
    if (!(drawnLength > 0) || !(realLength > 0) || !std::isfinite(drawnLength) || !std::isfinite(realLength))
        return 0;
    return realLength / drawnLength;
}

} // namespace kelvo::layout::model
