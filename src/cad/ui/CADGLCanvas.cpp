// The OpenGL canvas: immediate-mode drawing of the CAD device primitives, GLU
// tessellation, hatch, gradient and picture textures, outline-font text, stencil
// masks and the kept scene that unchanged frames and moving overlays are drawn over.

#include "cad/ui/CADGLCanvas.h"

#include "cad/CADDocument.h"
#include "cad/CADObjects.h"
#include "cad/CADUtil.h"
#include "cad/ui/CADGradient.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

#include <QCursor>
#include <QDrag>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRawFont>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTransform>
#include <QWheelEvent>
#include <QtDebug>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace kelvo::cad {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Windows-1252 codes 0x80-0x9F; the rest of the range is Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns 0 for the codes without a character in the code page; the font builder leaves the lists
// of those codes empty.
char16_t AnsiToUnicode(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F)
        return kCp1252High[c - 0x80];
    return c;
}

// A UTF-8 text as Windows-1252 bytes; characters outside the code page become "?".
std::string ToAnsi(const std::string &utf8)
{
    std::string out;
    const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Works on UTF-16 units, so a character beyond the basic plane, stored as two units, becomes
    // two question marks.
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char b = '?';
        // The position in the table gives the byte: the euro sign U+20AC is entry 0 and becomes
        // 0x80. The test for zero keeps the unassigned entries from matching.
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u && u != 0)
                b = static_cast<char>(0x80 + i);
        out.push_back(b);
    }
    return out;
}

void GLColor(const TCADColor &c, TColor background)
{
    // A colour of clNone is painted in the background colour, but with its own alpha.
    const TColor col = c.Color == clNone ? background : c.Color;
    glColor4ub(static_cast<GLubyte>(col & 0xFF), static_cast<GLubyte>((col >> 8) & 0xFF),
               static_cast<GLubyte>((col >> 16) & 0xFF), c.Alpha);
}

// The sixteen doubles are handed over as they lie in memory, without transposing.
void LoadMatrix(const TMatrix4 &m) { glLoadMatrixd(&m[0][0]); }
// GL applies the multiplied matrix to the vertices before the one already loaded, so a shape's
// matrix comes first and the view second.
void MultMatrix(const TMatrix4 &m) { glMultMatrixd(&m[0][0]); }

// --- GLU tessellator glue

struct TTessVertex {
    // GLU reads the position through a pointer to this array, and the whole vertex is passed along
    // as the callback data.
    GLdouble Pos[3];
    GLdouble Tex[2];
    bool HasTex;
};

struct TTessState {
    std::deque<TTessVertex> Vertices;  // stable addresses, valid until the polygon is finished
};

void TessBegin(GLenum type, void *) { glBegin(type); }
void TessEnd(void *) { glEnd(); }
void TessVertex(void *data, void *)
{
    // The texture coordinate has to be set before the vertex, because glVertex takes the current
    // one.
    const auto *v = static_cast<const TTessVertex *>(data);
    if (v->HasTex)
        glTexCoord2dv(v->Tex);
    glVertex3dv(v->Pos);
}
void TessCombine(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *user)
{
    // GLU calls this where edges cross and a new vertex is needed. The vertex must keep its
    // address until the polygon ends; a deque does not move its elements when it grows at the end.
    auto *state = static_cast<TTessState *>(user);
    state->Vertices.push_back(TTessVertex{{coords[0], coords[1], coords[2]}, {0, 0}, true});
    *out = &state->Vertices.back();
}
void TessError(GLenum) {}

using TessFn = void (*)();

// The contours through GLU's tessellator, its primitives going to the given
// callbacks with `user` as their data.
void Tessellate(const std::vector<std::vector<TTessVertex>> &contours, GLenum winding, void *user, TessFn begin,
                TessFn end, TessFn vertex, TessFn combine)
{
    GLUtesselator *t = gluNewTess();
    // Without a tessellator object nothing is drawn.
    if (!t)
        return;
    // The _DATA forms pass the user pointer to each callback; this is how drawing and capturing
    // share this routine without global state.
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, begin);
    gluTessCallback(t, GLU_TESS_END_DATA, end);
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, vertex);
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, combine);
    gluTessCallback(t, GLU_TESS_ERROR, reinterpret_cast<TessFn>(&TessError));
    gluTessProperty(t, GLU_TESS_TOLERANCE, 1e-10);
    gluTessProperty(t, GLU_TESS_WINDING_RULE, winding);
    // GLU wants writable coordinates and keeps the vertex pointers until gluTessEndPolygon, so the
    // copy lives to the end of the function and is not resized in between.
    std::vector<std::vector<TTessVertex>> copy = contours;
    gluTessBeginPolygon(t, user);
    for (auto &c : copy) {
        gluTessBeginContour(t);
        for (auto &v : c)
            gluTessVertex(t, v.Pos, &v);
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);
    gluDeleteTess(t);
}

void RunTessellator(const std::vector<std::vector<TTessVertex>> &contours, GLenum winding)
{
    // Draws at once in immediate mode, so a context must be current. The state holds the crossing
    // vertices until the polygon has been finished.
    TTessState state;
    Tessellate(contours, winding, &state, reinterpret_cast<TessFn>(&TessBegin), reinterpret_cast<TessFn>(&TessEnd),
               reinterpret_cast<TessFn>(&TessVertex), reinterpret_cast<TessFn>(&TessCombine));
}

// The tessellation of a polygon as separate triangles (x, y pairs), in the order GLU gives them.
struct TTriangleCapture {
    std::deque<TTessVertex> Combined;
    // Pointers to the vertices of the primitive in progress. They are valid only while the
    // tessellator runs; Emit copies the coordinates out.
    std::vector<const TTessVertex *> Primitive;
    GLenum Type = GL_TRIANGLES;
    std::vector<double> Out;
    void Emit(const TTessVertex *a, const TTessVertex *b, const TTessVertex *c)
    {
        // Only x and y are kept, six numbers per triangle, since the captured outlines are flat
        // glyphs.
        for (const TTessVertex *v : {a, b, c}) {
            Out.push_back(v->Pos[0]);
            Out.push_back(v->Pos[1]);
        }
    }
};

void CaptureBegin(GLenum type, void *user)
{
    auto *c = static_cast<TTriangleCapture *>(user);
    c->Type = type;
    // Each primitive is collected on its own; its type decides in CaptureEnd how the vertices are
    // split.
    c->Primitive.clear();
}
void CaptureVertex(void *data, void *user)
{
    static_cast<TTriangleCapture *>(user)->Primitive.push_back(static_cast<const TTessVertex *>(data));
}
void CaptureEnd(void *user)
{
    auto *c = static_cast<TTriangleCapture *>(user);
    const auto &p = c->Primitive;
    const size_t n = p.size();
    if (c->Type == GL_TRIANGLES) {
        // Leftover vertices that do not make a full triangle are ignored.
        for (size_t i = 0; i + 2 < n; i += 3)
            c->Emit(p[i], p[i + 1], p[i + 2]);
    } else if (c->Type == GL_TRIANGLE_FAN) {
        // A fan shares its first vertex: 0,1,2,3 gives the triangles (0,1,2) and (0,2,3).
        for (size_t i = 1; i + 1 < n; ++i)
            c->Emit(p[0], p[i], p[i + 1]);
    } else if (c->Type == GL_TRIANGLE_STRIP) {
        for (size_t i = 0; i + 2 < n; ++i) {
            // Every second triangle of a strip has its first two vertices swapped to keep the same
            // turning direction: 0,1,2,3 gives (0,1,2) and (2,1,3).
            if (i % 2 == 0)
                c->Emit(p[i], p[i + 1], p[i + 2]);
            else
                c->Emit(p[i + 1], p[i], p[i + 2]);
        }
    }
    c->Primitive.clear();
}
void CaptureCombine(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *user)
{
    auto *c = static_cast<TTriangleCapture *>(user);
    c->Combined.push_back(TTessVertex{{coords[0], coords[1], coords[2]}, {0, 0}, false});
    *out = &c->Combined.back();
}

std::vector<double> TessellateToTriangles(const std::vector<std::vector<TTessVertex>> &contours, GLenum winding)
{
    // Draws nothing: the callbacks collect triangles, which can then be stored and drawn many
    // times.
    TTriangleCapture capture;
    Tessellate(contours, winding, &capture, reinterpret_cast<TessFn>(&CaptureBegin),
               reinterpret_cast<TessFn>(&CaptureEnd), reinterpret_cast<TessFn>(&CaptureVertex),
               reinterpret_cast<TessFn>(&CaptureCombine));
    // The result holds plain numbers, so it stays valid after the capture and its vertices are
    // gone.
    return std::move(capture.Out);
}

// The picture of a hatch brush: lines of the brush colour on a clear ground.
QImage HatchImage(int style, const TCADColor &color)
{
    // This format stores the bytes as red, green, blue, alpha, the order in which the texture
    // upload reads them.
    QImage img(64, 64, QImage::Format_RGBA8888);
    img.fill(Qt::transparent);
    Qt::BrushStyle qs = Qt::HorPattern;
    switch (style) {
    case 2: qs = Qt::HorPattern; break;
    case 3: qs = Qt::VerPattern; break;
    case 4: qs = Qt::FDiagPattern; break;
    case 5: qs = Qt::BDiagPattern; break;
    case 6: qs = Qt::CrossPattern; break;
    case 7: qs = Qt::DiagCrossPattern; break;
    default: qs = Qt::SolidPattern; break;
    }
    QPainter p(&img);
    // The lines are drawn opaque; the alpha of the brush colour is not used.
    const QColor c(int(color.Color & 0xFF), int((color.Color >> 8) & 0xFF), int((color.Color >> 16) & 0xFF));
    p.fillRect(QRect(0, 0, 65, 65), QBrush(c, qs));
    return img;
}

// Hatch textures live in the context under tags of their own (above any cache id and pointer).
long long HatchTag(int style, TColor color)
{
    // Bit 62 marks a hatch, bits 32-39 hold the style and the low 32 bits the colour. Style 2 in
    // colour 0xFF gives 2^62 + 2 * 2^32 + 255, so different pairs never share a tag.
    return (1LL << 62) | (static_cast<long long>(style & 0xFF) << 32) | (static_cast<long long>(color) & 0xFFFFFFFFLL);
}

} // namespace

// ---------------------------------------------------------------- cached objects

void TglListBase::Build(TCADDevice &device)
{
    ++BuildCount;
    ++TotalBuilds;
    // GL_COMPILE only records the commands; they are drawn when Execute calls the list.
    glNewList(Handle, GL_COMPILE);
    if (BuildProc)
        BuildProc(device);
    glEndList();
}

void TglListBase::Allocate(TCADDevice &device)
{
    // List names belong to the current context, so the owning one must be current before any are
    // requested. If GL gives none, Handle stays 0 and Execute reports it.
    FContext->MakeCurrent();
    Handle = glGenLists(Count);
    if (Handle)
        Build(device);
}

// May be called repeatedly: the handle is zeroed, and the next Execute builds the object again.
void TglListBase::Release()
{
    if (Handle) {
        FContext->MakeCurrent();
        glDeleteLists(Handle, Count);
    }
    Handle = 0;
}

void TglListBase::Execute(TCADDevice &device)
{
    auto *canvas = dynamic_cast<TCADGLCanvas *>(&device);
    // On a device that is not a GL canvas there is nothing to cache, so the build procedure draws
    // directly.
    if (!canvas) {
        if (BuildProc)
            BuildProc(device);
        return;
    }
    // A handle that GL no longer knows as a list is dropped here and built anew below.
    if (Allocated() && !glIsList(Handle))
        Release();
    if (!Allocated())
        Allocate(device);
    Assert(Allocated(), kCADGLCanvasUnit, "Oggetto GL non allocato");
    glCallList(Handle);
}

void TglTexture::Build(TCADDevice &device)
{
    ++BuildCount;
    ++TotalBuilds;
    // The texture is bound first, because the build procedure uploads to whichever texture is
    // bound.
    glBindTexture(GL_TEXTURE_2D, Handle);
    if (BuildProc)
        BuildProc(device);
}

void TglTexture::Allocate(TCADDevice &device)
{
    FContext->MakeCurrent();
    GLuint t = 0;
    glGenTextures(1, &t);
    Handle = t;
    if (Handle)
        Build(device);
}

void TglTexture::Release()
{
    if (Handle) {
        FContext->MakeCurrent();
        GLuint t = Handle;
        glDeleteTextures(1, &t);
    }
    Handle = 0;
}

void TglTexture::Execute(TCADDevice &device)
{
    if (!dynamic_cast<TCADGLCanvas *>(&device)) {
        if (BuildProc)
            BuildProc(device);
        return;
    }
    // The same recovery as for lists: an unknown texture name is released and the picture uploaded
    // again.
    if (Allocated() && !glIsTexture(Handle))
        Release();
    if (!Allocated())
        Allocate(device);
    Assert(Allocated(), kCADGLCanvasUnit, "Oggetto GL non allocato");
    FContext->MakeCurrent();
    // The texture stays bound on return. The caller draws with it and then unbinds it.
    glBindTexture(GL_TEXTURE_2D, Handle);
}

TglFont::TglFont(TGLContext *context) : TglListBase(context, nullptr) {}
TglFont::~TglFont() = default;

void TglFont::SetName(const std::string &name)
{
    // A changed name only drops the lists; the glyphs are rebuilt when the font is next used.
    // Setting the same name costs nothing.
    if (name == FName)
        return;
    FName = name;
    Release();
}

void TglFont::SetStyle(int style)
{
    if (style == FStyle)
        return;
    // Bold and italic have outlines of their own, so the old glyphs cannot be kept.
    FStyle = style;
    Release();
}

void TglFont::SetCharSet(int kind)
{
    if (kind == FCharSet)
        return;
    // The set determines how many lists are reserved. The old ones are released before Count
    // changes, because the release deletes Count lists.
    FCharSet = kind;
    Release();
}

void TglFont::Build(TCADDevice &)
{
    ++BuildCount;
    ++TotalBuilds;
    // The first and last character code of the set: set 1 covers 48-57, the ten digits.
    // EnsureBuilt reserves the lists from the same ranges, so both places have to change together.
    int first = 0, last = 255;
    switch (FCharSet) {
    case 1: first = 48, last = 57; break;
    case 2: first = 32, last = 126; break;
    case 3: first = 32, last = 250; break;
    default: break;
    }
    FFirst = first;
    Count = last - first + 1;
    // Metrics and triangles are indexed by code minus FFirst, like the lists; a code without a
    // glyph keeps zero metrics and no triangles.
    Metrics.assign(static_cast<size_t>(Count), TGlyphMetrics{});
    Triangles.assign(static_cast<size_t>(Count), {});
    QFont qf(QString::fromStdString(FName));
    qf.setBold(FStyle & 1);
    qf.setItalic(FStyle & 2);
    // Outlines at 100 pixels flattened by Qt and scaled to a unit em: deviation about 0.01 (the
    // coarse set is flattened at 12 pixels).
    constexpr double px = 100;
    // The coarse set is flattened at 12% of the size, which gives fewer segments per curve.
    // Dividing by the same factor below restores the size.
    const double flat = Coarse ? 0.12 : 1.0;
    qf.setPixelSize(int(px));
    const QRawFont raw = QRawFont::fromFont(qf);
    for (int i = 0; i < Count; ++i) {
        const char16_t u = AnsiToUnicode(static_cast<unsigned char>(first + i));
        // A list is made for every code, also for one without a character, so that handle plus
        // index stays valid.
        glNewList(Handle + static_cast<GLuint>(i), GL_COMPILE);
        if (u != 0 && raw.isValid()) {
            const QList<quint32> idx = raw.glyphIndexesForString(QString(QChar(u)));
            if (!idx.isEmpty()) {
                const QPainterPath path = raw.pathForGlyph(idx.front());
                const QList<QPointF> adv = raw.advancesForGlyphIndexes(idx);
                const QRectF box = path.boundingRect();
                TGlyphMetrics &m = Metrics[static_cast<size_t>(i)];
                // All measures are divided by the pixel size, so they are fractions of the em and
                // need only one scale factor when drawn.
                m.BlackBoxX = float(box.width() / px);
                m.BlackBoxY = float(box.height() / px);
                m.OriginX = float(box.left() / px);
                // Qt's Y runs down: a box top at -70 pixels gives an origin 0.7 above the
                // baseline.
                m.OriginY = float(-box.top() / px);
                m.IncX = adv.isEmpty() ? 0 : float(adv.front().x() / px);
                std::vector<std::vector<TTessVertex>> contours;
                for (const QPolygonF &poly : path.toSubpathPolygons(QTransform::fromScale(flat, flat))) {
                    std::vector<TTessVertex> c;
                    for (const QPointF &p : poly)
                        c.push_back(TTessVertex{{p.x() / (px * flat), -p.y() / (px * flat), 0}, {0, 0}, false});
                    // Fewer than three points enclose no area.
                    if (c.size() >= 3)
                        contours.push_back(std::move(c));
                }
                if (!contours.empty()) {
                    std::vector<double> &tri = Triangles[static_cast<size_t>(i)];
                    // The nonzero rule keeps overlapping parts of a glyph filled while oppositely
                    // wound inner contours stay open. The triangles are kept as well, because
                    // DrawText draws from them and not from the lists.
                    tri = TessellateToTriangles(contours, GLU_TESS_WINDING_NONZERO);
                    glBegin(GL_TRIANGLES);
                    for (size_t k = 0; k + 1 < tri.size(); k += 2)
                        glVertex2d(tri[k], tri[k + 1]);
                    glEnd();
                }
                // Each glyph list moves to the next glyph, as outline fonts do.
                glTranslated(m.IncX, 0, 0);
            }
        }
        glEndList();
    }
}

void TglFont::EnsureBuilt(TCADDevice &device)
{
    // A handle unknown to GL is released first, so the block below builds the whole set again.
    if (Allocated() && !glIsList(Handle))
        Release();
    if (!Allocated()) {
        FContext->MakeCurrent();
        // The range decides how many lists are needed.
        Count = FCharSet == 1 ? 10 : FCharSet == 2 ? 95 : FCharSet == 3 ? 219 : 256;
        // The number reserved must match the range used by Build: 32-126 is 95 lists. With fewer,
        // Build would write to list names that were never reserved.
        Handle = glGenLists(Count);
        if (Handle)
            Build(device);
    }
    Assert(Allocated(), kCADGLCanvasUnit, "Font GL non allocato");
}

void TglFont::DrawText(TCADGLCanvas &canvas, const std::string &ansi)
{
    // Sets FFirst, Count and Triangles, which the loop below depends on.
    EnsureBuilt(canvas);
    // The glyphs' triangles, each moved by the advances before it, in one draw.
    std::vector<double> xy;
    double x = 0;
    for (unsigned char c : ansi) {
        // A code outside the set is skipped and does not advance the pen position.
        const int k = int(c) - FFirst;
        if (k < 0 || k >= Count || size_t(k) >= Triangles.size())
            continue;
        const std::vector<double> &tri = Triangles[size_t(k)];
        for (size_t i = 0; i + 1 < tri.size(); i += 2) {
            // Only x moves: each glyph is shifted by the sum of the advances before it, all in em
            // units.
            xy.push_back(tri[i] + x);
            xy.push_back(tri[i + 1]);
        }
        x += Metrics[size_t(k)].IncX;
    }
    if (xy.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL reads directly from the vector, which therefore must stay unchanged until the draw call
    // returns.
    glVertexPointer(2, GL_DOUBLE, 0, xy.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(xy.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void TglFont::MeasureText(const std::string &ansi, double &width, double &descent, double &ascent)
{
    // Gives em units with the baseline at 0, so the descent is normally negative. The results stay
    // 0 for empty text or a font not built yet.
    width = descent = ascent = 0;
    if (ansi.empty() || Metrics.empty())
        return;
    bool any = false;
    for (unsigned char c : ansi) {
        const int k = int(c) - FFirst;
        if (k < 0 || k >= static_cast<int>(Metrics.size()))
            continue;
        const TGlyphMetrics &m = Metrics[static_cast<size_t>(k)];
        width += m.IncX;
        // A glyph whose top is at 0.5 and whose box is 0.7 high ends at -0.2, below the baseline.
        const double top = m.OriginY, bottom = double(m.OriginY) - m.BlackBoxY;
        // The first glyph sets both limits; comparing it with the initial 0 would be wrong for
        // text lying wholly above or below the baseline.
        ascent = any ? std::max(ascent, top) : top;
        descent = any ? std::min(descent, bottom) : bottom;
        any = true;
    }
}

template <> TglFont *TGLContext::AddObject<TglFont>(TglListBase::TBuildProc)
{
    // Fonts do not use a build procedure; they take the character set of the context instead. The
    // context owns the font, and the returned pointer is valid until the object is removed.
    auto o = std::make_unique<TglFont>(this);
    o->SetCharSet(CharSet);
    TglFont *raw = o.get();
    Objects.push_back(std::move(o));
    return raw;
}

// ---------------------------------------------------------------- contexts

TGLContext::TGLContext(TCADGLCanvas *canvas) : FCanvas(canvas) { TGLContextManager::Instance().Register(this); }

std::vector<TGLFormatRequest> GLFormatAttempts(int depthBits, int colorBits, int stencilBits, bool window)
{
    // The exact request comes first, then half the depth, then for windows half the colour as
    // well. Asking for 24/24/8 in a window gives 24/24/8, 12/24/8 and 12/12/8; in memory only the
    // first two.
    std::vector<TGLFormatRequest> out{{depthBits, colorBits, stencilBits}};
    TGLFormatRequest next = out.back();
    if (next.DepthBits > 8)
        next.DepthBits /= 2;
    // A depth of 8 or less is not halved, and the comparison keeps the same request from being
    // tried twice.
    if (!(next == out.back()))
        out.push_back(next);
    if (window && next.ColorBits > 8)
        next.ColorBits /= 2;
    if (!(next == out.back()))
        out.push_back(next);
    return out;
}

namespace {

QSurfaceFormat RequestedFormat(const TGLFormatRequest &r, bool window)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // Display lists, immediate mode and line stipple, all used here, exist only in the
    // compatibility profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    // Colour bits are split over three channels: 24 gives 8 each and 12 gives 4, never less than
    // 1.
    const int channel = r.ColorBits >= 24 ? 8 : std::max(1, r.ColorBits / 3);
    format.setRedBufferSize(channel);
    format.setGreenBufferSize(channel);
    format.setBlueBufferSize(channel);
    if (window)
        format.setAlphaBufferSize(channel);
    format.setDepthBufferSize(r.DepthBits);
    format.setStencilBufferSize(r.StencilBits);
    return format;
}

bool DriverCreate(QOpenGLContext &context)
{
    // A hook, when set, takes the place of the Qt call; this is the single point through which
    // contexts are created here.
    const TGLDriverHooks &hooks = GLDriverHooks();
    return hooks.CreateContext ? hooks.CreateContext(context) : context.create();
}

bool DriverMakeCurrent(QOpenGLContext &context, QSurface &surface)
{
    const TGLDriverHooks &hooks = GLDriverHooks();
    return hooks.MakeCurrent ? hooks.MakeCurrent(context, surface) : context.makeCurrent(&surface);
}

} // namespace

TGLDriverHooks &GLDriverHooks()
{
    // One set of hooks for the whole program, created at first use.
    static TGLDriverHooks hooks;
    return hooks;
}

namespace {

std::string AskDriverForGL()
{
    // The probe makes its own context current, so the previous one is remembered and put back at
    // the end.
    QOpenGLContext *previous = QOpenGLContext::currentContext();
    QSurface *previousSurface = previous ? previous->surface() : nullptr;
    std::string answer;
    {
        // The inner block destroys the probe's context and surface before the previous context is
        // restored.
        QOpenGLContext context;
        if (!DriverCreate(context))
            answer = kGLNoFormat;
        else {
            QOffscreenSurface surface;
            surface.setFormat(context.format());
            surface.create();
            // An empty answer means that a context could be created and made current. The two
            // error texts tell which of the two steps failed.
            if (surface.isValid() && DriverMakeCurrent(context, surface))
                context.doneCurrent();
            else
                answer = kGLNoDevice;
        }
    }
    if (previous && previousSurface)
        previous->makeCurrent(previousSurface);
    return answer;
}

} // namespace

std::string GLUnavailable()
{
    const TGLDriverHooks &hooks = GLDriverHooks();
    // With hooks installed the driver is asked each time, because the outcome can change with
    // them; otherwise the first answer is kept for the life of the program.
    if (hooks.CreateContext || hooks.MakeCurrent)
        return AskDriverForGL();
    static const std::string answer = AskDriverForGL();
    return answer;
}

TCADGLPlaceholder::TCADGLPlaceholder(const std::string &reason, QWidget *parent)
    : QLabel(QString::fromStdString(reason), parent), FReason(reason)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    setStyleSheet("QLabel { background: white; color: #606060; }");
    // A value being typed elsewhere is committed by moving the focus here, as onto a canvas.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TCADGLPlaceholder::showEvent(QShowEvent *e)
{
    QLabel::showEvent(e);
    // A widget is shown again after hiding or a tab change; the reason is reported only the first
    // time.
    if (FTold)
        return;
    FTold = true;
    // A zero delay lets the current show event finish before the dialog opens. Because this is the
    // timer's context object, nothing runs if the label is destroyed first.
    QTimer::singleShot(0, this, [this] {
        framework::ui::ShowApplicationException(std::make_exception_ptr(Exception(FReason)), window());
    });
}

QSurfaceFormat ChooseWindowFormat(int depthBits, int colorBits, int stencilBits)
{
    // The probe must not leave another canvas's context current in its place.
    QOpenGLContext *previous = QOpenGLContext::currentContext();
    QSurface *previousSurface = previous ? previous->surface() : nullptr;
    // Called on each way out after a context has been probed, also before the exceptions.
    auto restore = [&] {
        if (previous && previousSurface)
            previous->makeCurrent(previousSurface);
    };
    for (const TGLFormatRequest &r : GLFormatAttempts(depthBits, colorBits, stencilBits, true)) {
        const QSurfaceFormat wanted = RequestedFormat(r, true);
        QOpenGLContext context;
        context.setFormat(wanted);
        // A refused format leads to the next, more modest request.
        if (!DriverCreate(context))
            continue;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        const bool usable = surface.isValid() && DriverMakeCurrent(context, surface);
        if (usable)
            context.doneCurrent();
        restore();
        // A context that was created but cannot be made current points to the device, not the
        // format, so weaker formats are not tried.
        if (!usable)
            throw Exception(kGLNoDevice);
        // Returns the format as requested, not as obtained; the widget asks the driver for it
        // again.
        return wanted;
    }
    restore();
    throw Exception(kGLNoFormat);
}

TGLContext::TGLContext(int width, int height, int depthBits, int colorBits, int stencilBits)
{
    Assert(width > 0 && height > 0, kCADGLCanvasUnit, "Dimensioni del contesto in memoria");
    // A driver without the depth asked for gets a shallower one before giving up.
    bool created = false;
    for (const TGLFormatRequest &r : GLFormatAttempts(depthBits, colorBits, stencilBits, false)) {
        const QSurfaceFormat format = RequestedFormat(r, false);
        // A framebuffer must be gone before the context it was made in is replaced.
        FFramebuffer.reset();
        FMemoryContext = std::make_unique<QOpenGLContext>();
        FSurface = std::make_unique<QOffscreenSurface>();
        FSurface->setFormat(format);
        FSurface->create();
        FMemoryContext->setFormat(format);
        if (!DriverCreate(*FMemoryContext))
            continue;
        // Remembered across the attempts, so the final error can tell a refused format from a
        // device that could not be used.
        created = true;
        if (!FSurface->isValid() || !DriverMakeCurrent(*FMemoryContext, *FSurface))
            continue;
        QOpenGLFramebufferObjectFormat fbo;
        // Depth and stencil come as one combined buffer, even when only one of them was asked for.
        fbo.setAttachment(r.DepthBits > 0 || r.StencilBits > 0 ? QOpenGLFramebufferObject::CombinedDepthStencil
                                                               : QOpenGLFramebufferObject::NoAttachment);
        FFramebuffer = std::make_unique<QOpenGLFramebufferObject>(width, height, fbo);
        if (FFramebuffer->isValid()) {
            // All drawing goes to this framebuffer; the offscreen surface only serves to make the
            // context current.
            FFramebuffer->bind();
            glViewport(0, 0, width, height);
            DepthBitsObtained = FMemoryContext->format().depthBufferSize();
            break;
        }
        // The framebuffer is freed while its context is still current, before the next attempt
        // replaces both.
        FFramebuffer.reset();
        FMemoryContext->doneCurrent();
    }
    if (!FFramebuffer) {
        FMemoryContext.reset();
        FSurface.reset();
        throw Exception(created ? kGLNoDevice : kGLNoFormat);
    }
    // Registered only on success: after an exception the destructor does not run, and the manager
    // would be left with a dangling pointer.
    TGLContextManager::Instance().Register(this);
}

TGLContext::~TGLContext()
{
    // Taken off the list first, so that an invalidation can no longer reach a context being taken
    // apart.
    TGLContextManager::Instance().Unregister(this);
    if (FCanvas) {
        if (FCanvas->context())
            FCanvas->makeCurrent();
    } else if (IsValid())
        MakeCurrent();
    // GL names can be deleted only with their context current, hence the order: make current,
    // release the objects, drop them, then the framebuffer.
    for (auto &o : Objects)
        o->Release();
    Objects.clear();
    // The framebuffer's objects belong to the context: free them while it is current.
    FFramebuffer.reset();
    if (FMemoryContext && QOpenGLContext::currentContext() == FMemoryContext.get())
        FMemoryContext->doneCurrent();
}

bool TGLContext::IsValid() const
{
    // A canvas context is as valid as the one Qt gave the widget; a memory context also needs its
    // framebuffer.
    if (FCanvas)
        return FCanvas->context() && FCanvas->context()->isValid();
    return FMemoryContext && FMemoryContext->isValid() && FFramebuffer != nullptr;
}

void TGLContext::MakeCurrent()
{
    if (FCanvas) {
        // If the widget's context is already current nothing is done, so the framebuffer bound at
        // the moment stays bound.
        if (QOpenGLContext::currentContext() != FCanvas->context())
            FCanvas->makeCurrent();
        return;
    }
    if (!IsValid())
        return;
    if (QOpenGLContext::currentContext() != FMemoryContext.get())
        FMemoryContext->makeCurrent(FSurface.get());
    // Bound on every call, even when the context was already current, because other drawing may
    // have bound another framebuffer.
    FFramebuffer->bind();
}

void TGLContext::SwapBuffers()
{
    // Qt presents the widget's picture itself; in memory it is enough to wait until the drawing
    // has finished.
    if (FCanvas || !IsValid())
        return;
    MakeCurrent();
    glFinish();
}

QImage TGLContext::GrabImage()
{
    // Only memory contexts can be grabbed; for a canvas or an invalid context the image is null.
    if (FCanvas || !IsValid())
        return QImage();
    MakeCurrent();
    glFinish();
    return FFramebuffer->toImage();
}

bool TGLContext::RemoveObject(TglListBase *&object)
{
    // Looks the object up by address. An object of another context is left alone and the answer is
    // false.
    auto it = std::find_if(Objects.begin(), Objects.end(), [&](const auto &p) { return p.get() == object; });
    if (it == Objects.end())
        return false;
    (*it)->Release();
    Objects.erase(it);
    // The caller's pointer is cleared, since it would otherwise point to the deleted object; the
    // grid relies on this to see that it must rebuild.
    object = nullptr;
    return true;
}

TglFont *TGLContext::FindFont(const std::string &name, int style, bool coarse) const
{
    // The coarse and the fine glyphs of one typeface are separate objects, so the flag is part of
    // the search.
    for (const auto &o : Objects)
        if (auto *f = dynamic_cast<TglFont *>(o.get());
            f && f->Name() == name && f->Style() == style && f->Coarse == coarse)
            return f;
    return nullptr;
}

TglList *TGLContext::FindList(long long tag) const
{
    // Textures are passed over, because a gradient keeps its texture and its list under the same
    // tag.
    for (const auto &o : Objects)
        if (auto *l = dynamic_cast<TglList *>(o.get()); l && !dynamic_cast<TglTexture *>(l) && l->Tag == tag)
            return l;
    return nullptr;
}

TglTexture *TGLContext::FindTexture(long long tag) const
{
    // Returns nullptr when the picture has not been uploaded in this context yet; callers then
    // create and tag it.
    for (const auto &o : Objects)
        if (auto *t = dynamic_cast<TglTexture *>(o.get()); t && t->Tag == tag)
            return t;
    return nullptr;
}

TGLContextManager &TGLContextManager::Instance()
{
    // Created at first use and shared by all contexts, which register themselves here.
    static TGLContextManager manager;
    return manager;
}

void TGLContextManager::Register(TGLContext *context) { FContexts.push_back(context); }

void TGLContextManager::Unregister(TGLContext *context)
{
    // A context that is not registered is simply not found, and nothing changes.
    FContexts.erase(std::remove(FContexts.begin(), FContexts.end(), context), FContexts.end());
}

void TGLContextManager::InvalidateList(long long tag)
{
    // Removes at most one object per context. Releasing it makes that object's context current, so
    // callers that go on drawing must make their own current again.
    for (TGLContext *c : FContexts)
        for (auto i = c->Objects.size(); i-- > 0;)
            if (auto *l = dynamic_cast<TglList *>(c->Objects[i].get()); l && l->Tag == tag) {
                TglListBase *o = l;
                c->RemoveObject(o);
                break;
            }
}

void TGLContextManager::InvalidateTexture(long long tag)
{
    // The cached copies in all contexts go, not only the one being painted, since each window
    // holds a texture of its own.
    for (TGLContext *c : FContexts)
        for (auto i = c->Objects.size(); i-- > 0;)
            if (auto *t = dynamic_cast<TglTexture *>(c->Objects[i].get()); t && t->Tag == tag) {
                TglListBase *o = t;
                c->RemoveObject(o);
                break;
            }
}

// ---------------------------------------------------------------- canvas

TCADGLCanvas::TCADGLCanvas(QWidget *parent, bool stencilBuffer) : QOpenGLWidget(parent), FStencilBuffer(stencilBuffer)
{
    const int stencilBits = stencilBuffer ? 8 : 0;
    // A missing device does not stop the construction: the text is kept, the canvas paints plain
    // white and showEvent reports it once.
    try {
        setFormat(ChooseWindowFormat(24, 24, stencilBits));
    } catch (const Exception &e) {
        FDeviceError = e.what();
        setFormat(RequestedFormat({24, 24, stencilBits}, true));
    }
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A device that asks to be redrawn only schedules a paint; Qt merges several requests into
    // one.
    OnInvalidate = [this](TCADDevice *) { update(); };
    // Replaces the grid with one that keeps its lines in a display list.
    SetGrid(std::make_unique<TCADGLGrid>(this));
}

TCADGLCanvas::~TCADGLCanvas()
{
    // The grid belongs to the base class and is destroyed after this body has run, when the
    // context is gone; it must not look for its list then.
    if (auto *grid = dynamic_cast<TCADGLGrid *>(&Grid()))
        grid->ContextGone();
    if (context()) {
        makeCurrent();
        // The framebuffer is freed with the widget's context current, and before the cached
        // objects of that context.
        FSceneBuffer.reset();
    }
    FContext.reset();
    // Done last but while this is still a GL canvas, so that SetDocument can hand over the timers
    // and hide the hint.
    SetDocument(nullptr);
}

namespace {

// The one shape hint on screen: light yellow, at most half the screen wide,
// its left edge at the mouse and its bottom edge 5 pixels above it.
QPointer<QLabel> gHintWindow;

void HideHintWindow()
{
    // The guarded pointer becomes null by itself when the label is deleted on closing, so repeated
    // calls do nothing.
    if (gHintWindow)
        gHintWindow->close();
}

void ShowHintWindow(TCADDocument &doc, const std::string &text, const TPoint &at)
{
    HideHintWindow();
    // The position is relative to the active view, so without a visible GL canvas there is nowhere
    // to place the hint.
    auto *view = dynamic_cast<TCADGLCanvas *>(doc.ActiveDevice());
    if (!view || !view->isVisible())
        return;
    auto *hint = new QLabel(QString::fromStdString(text), nullptr, Qt::ToolTip);
    hint->setAttribute(Qt::WA_DeleteOnClose);
    hint->setAttribute(Qt::WA_ShowWithoutActivating);
    hint->setStyleSheet("QLabel { background: #ffffe0; color: black; border: 1px solid #767676; padding: 1px 3px; }");
    hint->setWordWrap(true);
    const QPoint mouse = view->mapToGlobal(QPoint(at.X, at.Y));
    const QScreen *screen = view->screen();
    hint->setMaximumWidth(screen ? screen->geometry().width() / 2 : 640);
    // The size must be settled before moving, because the label is placed by its height above the
    // mouse.
    hint->adjustSize();
    hint->move(mouse.x(), mouse.y() - hint->height());
    hint->show();
    gHintWindow = hint;
}

} // namespace

void TCADGLCanvas::SetDocument(TCADDocumentBase *document)
{
    // Setting the same document again changes nothing, so the timers and hint callbacks are not
    // disturbed.
    if (document == Document())
        return;
    FSceneValid = false;
    // Leaving: the timers go to another window showing the document, or stop.
    if (TCADDocument *old = CADDocument()) {
        if (old->HintShown() && old->ActiveDevice() == this)
            old->HideShapeHint();
        // The old document holds a pointer to this canvas's timer host. It is passed to the next
        // GL canvas showing the document, or cleared, so that it does not outlive the canvas.
        if (old->TimerHost() == &FTimerHost) {
            ICADTimerHost *next = nullptr;
            for (int i = 0; i < old->GetDeviceCount() && !next; ++i)
                if (auto *gl = dynamic_cast<TCADGLCanvas *>(old->GetDevice(i)); gl && gl != this)
                    next = &gl->FTimerHost;
            old->SetTimerHost(next);
        }
    }
    // Comes after the hand-over, which still needs the old document and its list of devices.
    TCADDevice::SetDocument(document);
    TCADDocument *doc = CADDocument();
    if (!doc)
        return;
    // The first canvas to show the document lends its timers; later ones leave them as they are.
    if (!doc->TimerHost())
        doc->SetTimerHost(&FTimerHost);
    // The hint window follows the active view, whichever canvas it is.
    if (!doc->OnShowHintWindow && !doc->OnHideHintWindow) {
        // The callback is stored in the document it refers to and so cannot outlast it. The view
        // is looked up at each call, so one callback serves several windows.
        doc->OnShowHintWindow = [doc](const std::string &text, const TPoint &at) { ShowHintWindow(*doc, text, at); };
        doc->OnHideHintWindow = [] { HideHintWindow(); };
    }
}

void TCADGLCanvas::BeginDragDrop()
{
    TCADDocument *doc = CADDocument();
    if (!doc || doc->GetSelectedCount() == 0)
        return;
    auto *mime = new QMimeData;
    // The selection travels as text under a type of its own; QDrag takes ownership of the data
    // object.
    mime->setData(ShapesMimeType, QByteArray::fromStdString(doc->SelectionToText()));
    QDrag drag(this);
    drag.setMimeData(mime);
    if (ExecDrag)
        ExecDrag(drag);
    else
        drag.exec(Qt::CopyAction);
}

void TCADGLCanvas::SetDefaults()
{
    TCADDevice::SetDefaults();
    EnablePolygonOffset = false;
    UseClientState = true;
}

void TCADGLCanvas::showEvent(QShowEvent *e)
{
    QOpenGLWidget::showEvent(e);
    if (FDeviceError.empty() || FDeviceErrorShown)
        return;
    // Told once, after the window has come up around the empty canvas.
    FDeviceErrorShown = true;
    // Deferred to the event loop, and dropped if the canvas is destroyed before that.
    QTimer::singleShot(0, this, [this] {
        framework::ui::ShowApplicationException(std::make_exception_ptr(Exception(FDeviceError)), window());
    });
}

void TCADGLCanvas::initializeGL()
{
    // Without a device of its own the canvas draws nothing.
    if (!FDeviceError.empty())
        return;
    FContext = std::make_unique<TGLContext>(this);
    const QSurfaceFormat got = context()->format();
    FormatObtained = "OpenGL " + std::to_string(got.majorVersion()) + "." + std::to_string(got.minorVersion()) +
                     (got.profile() == QSurfaceFormat::CoreProfile ? " core" : " compatibility") +
                     ", depth " + std::to_string(got.depthBufferSize()) + ", stencil " +
                     std::to_string(got.stencilBufferSize());
    qInfo("Canvas CAD: %s", FormatObtained.c_str());
    // Settings made before a context existed were only remembered; they take effect here.
    if (DepthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else
        glDisable(GL_DEPTH_TEST);
    if (FStencilBuffer)
        glClearStencil(0);
    glDisable(GL_NORMALIZE);
    glDisable(GL_DITHER);
    // The projection's depth term has the library's sign (+2 / (Far - Near)): nearer points get the
    // larger z, so the range is reversed for the less-or-equal test to keep the nearest surface.
    glDepthRange(1, 0);
    glClearDepth(1);
    // Stipple is left on for good: PenSetup selects the pattern for each line, with all bits set
    // for a solid one.
    glEnable(GL_LINE_STIPPLE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void TCADGLCanvas::resizeGL(int w, int h)
{
    SetClientSize(w, h);
    // The kept scene has the old size and cannot be copied back.
    InvalidateBuffer();
}

void TCADGLCanvas::paintGL()
{
    // Without a device the frame is plain white and no document drawing is attempted.
    if (!FDeviceError.empty()) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // From here on the drawing methods may use GL; until then, shapes and text take their early
    // exits.
    FPrepared = FContext != nullptr;
    Paint();
}

void TCADGLCanvas::ComputeMatrices(const TRect *pickRect)
{
    TCADDevice::ComputeMatrices(pickRect);
}

void TCADGLCanvas::RangeChanged()
{
    TCADDevice::RangeChanged();
    // State may be changed only in this canvas's own context; outside a paint another canvas can
    // be current.
    if (FPrepared && QOpenGLContext::currentContext() == context()) {
        glEnable(GL_LINE_STIPPLE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void TCADGLCanvas::ViewChanged()
{
    // The scene is invalidated before the base class reacts, so a redraw caused by that already
    // starts from a fresh scene.
    InvalidateBuffer();
    TCADDevice::ViewChanged();
}

void TCADGLCanvas::Render(bool full)
{
    if (!FPrepared || !IsPaintingAllowed() || !FContext)
        return;
    FContext->MakeCurrent();
    // The kept scene is copied back while an overlay moves over it (shapes change only outside those
    // moments) and whenever nothing the scene depends on changed since it was drawn.
    static_cast<void>(full);
    // An overlay counts only in the active view, where the user's box or the snap marker is drawn.
    bool overlay = false;
    if (TCADDocument *doc = CADDocument(); doc && doc->ActiveDevice() == this)
        overlay = doc->UserBox().Active || doc->HasOSnap();
    // Taken at the start of the frame: if something changes while the scene is drawn, the saved
    // key is already out of date and the next frame draws again.
    FFrameKey = SceneKey();
    FFrameVersion = SceneVersion;
    // While an overlay moves, the kept scene stays valid without the comparison; otherwise any
    // difference forces a full drawing.
    if (!overlay && !SceneUnchanged())
        BufferValid = false;
    // Compared in device pixels, since the buffer also has to match after a move to a screen with
    // another scale.
    if (FSceneBuffer && FSceneBuffer->size() != size() * devicePixelRatio())
        BufferValid = false;
    glViewport(Viewport.X, Viewport.Y, Viewport.Width, Viewport.Height);
    glScissor(Viewport.X, Viewport.Y, Viewport.Width, Viewport.Height);
    // Both matrices are loaded afresh for each frame, so nothing left by the previous one
    // accumulates.
    glMatrixMode(GL_PROJECTION);
    LoadMatrix(ProjectionMatrix);
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(ViewMatrix);
    Clear();
    TCADDevice::Render(full);
    UpdateCursor();
}

void TCADGLCanvas::Clear()
{
    const TColor c = BackgroundColor();
    glClearColor(float(c & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float((c >> 16) & 0xFF) / 255, 1);
    // The alpha channel must be opened for the clear, because the previous frame left it closed;
    // otherwise alpha would not be set to 1.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (FStencilBuffer ? GL_STENCIL_BUFFER_BIT : 0));
    // The picture stays opaque: blending mixes the colours only, the window is never see-through.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(ViewMatrix);
}

// ---------------------------------------------------------------- grid

TCADGLGrid::~TCADGLGrid()
{
    // The list captured this grid's address, so it must not stay in the context after the grid.
    if (TGLContext *context = GLContext()) {
        TglListBase *list = List();
        if (list)
            context->RemoveObject(list);
    }
}

TGLContext *TCADGLGrid::GLContext() const
{
    // After the canvas has announced its end, the device pointer is no longer followed.
    if (FContextGone)
        return nullptr;
    auto *canvas = dynamic_cast<TCADGLCanvas *>(FDevice);
    return canvas ? canvas->GLContext() : nullptr;
}

TglList *TCADGLGrid::List() const
{
    TGLContext *context = GLContext();
    // The grid's own address serves as the tag, which is unique among living grids.
    return context ? context->FindList(reinterpret_cast<intptr_t>(this)) : nullptr;
}

void TCADGLGrid::Draw()
{
    auto *canvas = FContextGone ? nullptr : dynamic_cast<TCADGLCanvas *>(FDevice);
    // Before the context is ready the grid is drawn the ordinary way, without a list.
    if (!canvas || !canvas->Prepared() || !canvas->GLContext()) {
        TCADGrid::Draw();
        return;
    }
    if (!FDevice->Document())
        return;
    if (IsDrawable()) {
        TGLContext *context = canvas->GLContext();
        TglListBase *list = List();
        // The removal also sets list to null, which leads straight into the rebuild below.
        if (list && NeedsRebuild)
            context->RemoveObject(list);
        if (!list) {
            // Only the grid lines are compiled.
            auto *built = context->AddObject<TglList>([this](TCADDevice &) { DrawGrid(); });
            built->Tag = reinterpret_cast<intptr_t>(this);
            list = built;
        }
        NeedsRebuild = false;
        list->Execute(*canvas);
    }
    // Drawn outside the list, so a changed range shows at once without rebuilding the grid.
    DrawRange();
}

void TCADGLCanvas::DrawGridAndAxes()
{
    // Whatever the base drawing does to the matrix is undone before the shapes follow.
    glPushMatrix();
    TCADDevice::DrawGridAndAxes();
    glPopMatrix();
    // The grid never hides shapes.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void TCADGLCanvas::DrawShapes()
{
    // Each shape loads its own matrix in BeginShape; the pop brings back the one in force before.
    glPushMatrix();
    TCADDevice::DrawShapes();
    glPopMatrix();
}

void TCADGLCanvas::SetDepthTest(bool value)
{
    TCADDevice::SetDepthTest(value);
    // The base class has stored the value; if GL cannot be touched now, initializeGL applies it
    // later.
    if (!FPrepared || QOpenGLContext::currentContext() != context())
        return;
    if (value) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else
        glDisable(GL_DEPTH_TEST);
}

void TCADGLCanvas::BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip)
{
    TCADDevice::BeginShape(shape, matrix, skip);
    if (!FPrepared)
        return;
    glMatrixMode(GL_MODELVIEW);
    // Starts from the view each time instead of multiplying onto the previous shape's matrix. The
    // shape's matrix is read after the base call, which may have changed it.
    LoadMatrix(ViewMatrix);
    MultMatrix(matrix);
}

// Turns a row counted from the top into a bottom-up one and back: with a viewport height of 400
// and borders of 10 each, 5 becomes 415 and 415 becomes 5.
int TCADGLCanvas::FlipY(int y) const { return Viewport.Height + Border().Top + Border().Bottom - y; }

void TCADGLCanvas::PenSetup()
{
    GLColor(Pen.Color(), BackgroundColor());
    static constexpr GLushort patterns[] = {0xFFFF, 0x6666, 0xAAAA, 0x7272, 0x6A6A, 0x0000, 0xFFFF};
    const int s = Pen.Style();
    // Each pattern bit covers three pixels. Entry 5 has no bits set, so that style draws nothing,
    // and styles outside the table are solid.
    glLineStipple(3, patterns[s >= 0 && s <= 6 ? s : 0]);
    glLineWidth(static_cast<GLfloat>(std::max(Pen.Width(), 1.0)));
}

void TCADGLCanvas::BrushColor() { GLColor(Brush.Color(), BackgroundColor()); }

void TCADGLCanvas::TrackPoint(const TVector3 &p)
{
    // Remembers the first and last point drawn since BeginPath, which is all CloseFigure needs.
    // The closing line itself is not recorded.
    if (!FTracking || !FRecording)
        return;
    if (!FHasFirst) {
        FFirst = p;
        FHasFirst = true;
    }
    FLast = p;
}

void TCADGLCanvas::DrawPoints(const TAVector3 &points, int count)
{
    const int n = std::min<int>(count, static_cast<int>(points.size()));
    if (n <= 0)
        return;
    PenSetup();
    if (UseClientState) {
        glEnableClientState(GL_VERTEX_ARRAY);
        // The stride is the size of a whole vector, so GL reads the coordinates directly from the
        // array.
        glVertexPointer(3, GL_DOUBLE, sizeof(TVector3), &points[0].X);
        glDrawArrays(GL_POINTS, 0, n);
        glDisableClientState(GL_VERTEX_ARRAY);
    } else {
        glBegin(GL_POINTS);
        for (int i = 0; i < n; ++i)
            glVertex3d(points[size_t(i)].X, points[size_t(i)].Y, points[size_t(i)].Z);
        glEnd();
    }
    TrackPoint(points.front());
    TrackPoint(points[size_t(n - 1)]);
}

void TCADGLCanvas::DrawLine(const TVector3 &a, const TVector3 &b)
{
    PenSetup();
    glBegin(GL_LINES);
    glVertex3d(a.X, a.Y, a.Z);
    glVertex3d(b.X, b.Y, b.Z);
    glEnd();
    TrackPoint(a);
    TrackPoint(b);
}

void TCADGLCanvas::DrawPolyline(const TAVector3 &points, int count)
{
    // A count beyond the array is cut to its size, and an empty line leaves the tracked points
    // unchanged.
    const int n = std::min<int>(count, static_cast<int>(points.size()));
    if (n <= 0)
        return;
    PenSetup();
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        glVertex3d(points[size_t(i)].X, points[size_t(i)].Y, points[size_t(i)].Z);
    glEnd();
    TrackPoint(points.front());
    TrackPoint(points[size_t(n - 1)]);
}

void TCADGLCanvas::DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &counts)
{
    PenSetup();
    size_t at = 0;
    for (int c : counts) {
        // The contour is limited to the points that are left. An empty or negative count ends the
        // loop, so later contours are not drawn.
        const size_t n = std::min<size_t>(static_cast<size_t>(std::max(c, 0)), points.size() - std::min(at, points.size()));
        if (n == 0)
            break;
        glBegin(GL_LINE_STRIP);
        for (size_t i = 0; i < n; ++i)
            glVertex3d(points[at + i].X, points[at + i].Y, points[at + i].Z);
        glEnd();
        // A two-point contour also gets its end points drawn, so it stays visible when both fall
        // on one pixel.
        if (n == 2) {
            glBegin(GL_POINTS);
            glVertex3d(points[at].X, points[at].Y, points[at].Z);
            glVertex3d(points[at + 1].X, points[at + 1].Y, points[at + 1].Z);
            glEnd();
        }
        at += n;
    }
}

void TCADGLCanvas::PolygonOffset(bool on)
{
    // The offset is applied in oblique views; looking along an axis it is used only when switched
    // on explicitly.
    if (on && (EnablePolygonOffset || !Camera().LooksAlongAxis())) {
        // One step of the depth buffer behind the lines drawn on it, or in front of them for a
        // cover: without it the two are left to the rounding of each triangle and show in stripes
        // (the depth range is wide, and a step of it is coarse).
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1, CoverFill ? -1.0f : 1.0f);
    } else
        glDisable(GL_POLYGON_OFFSET_FILL);
}

void TCADGLCanvas::Tessellate(const TAVector3 &points, const std::vector<int> &counts, const TAVector2 *tex)
{
    std::vector<std::vector<TTessVertex>> contours;
    size_t at = 0;
    // No counts means that all points form one contour.
    std::vector<int> cs = counts;
    if (cs.empty())
        cs.push_back(static_cast<int>(points.size()));
    for (int c : cs) {
        std::vector<TTessVertex> contour;
        for (int i = 0; i < c && at < points.size(); ++i, ++at) {
            TTessVertex v{{points[at].X, points[at].Y, points[at].Z}, {0, 0}, tex != nullptr};
            // Points beyond the given texture coordinates keep (0,0).
            if (tex && at < tex->size())
                v.Tex[0] = (*tex)[at].X, v.Tex[1] = (*tex)[at].Y;
            contour.push_back(v);
        }
        if (!contour.empty())
            contours.push_back(std::move(contour));
    }
    // With the odd rule a contour inside another becomes a hole, whichever way it runs.
    RunTessellator(contours, GLU_TESS_WINDING_ODD);
}

void TCADGLCanvas::DrawPolygon(const TAVector3 &points, int count, int first, bool tessellate)
{
    // Reset on each call, so it tells how many points the last polygon gave to the tessellator, or
    // 0 if it was drawn directly.
    LastTessellatedCount = 0;
    if (count <= 0 || first < 0 || size_t(first + count) > points.size())
        return;
    TAVector3 pts(points.begin() + first, points.begin() + first + count);
    const int style = Brush.Style();
    if (style == 0) {
        BrushColor();
        PolygonOffset(true);
        // GL_POLYGON is right only for convex outlines. Up to four points are drawn directly
        // unless the caller asks for tessellation; a triangle never needs it.
        if ((tessellate && count > 3) || count > 4) {
            TAVector3 t = pts;
            // A last point repeating the first is dropped, since the contour closes by itself and
            // the extra point would add an edge without length.
            if (t.size() > 1 && VectorDistance(t.front(), t.back()) <= 1e-10)
                t.pop_back();
            LastTessellatedCount = static_cast<int>(t.size());
            Tessellate(t, {}, nullptr);
        } else {
            glBegin(count == 3 ? GL_TRIANGLES : GL_POLYGON);
            for (const auto &p : pts)
                glVertex3d(p.X, p.Y, p.Z);
            glEnd();
        }
        PolygonOffset(false);
    } else if (style != 1) {
        GLuint temp = BindHatchTexture(style, Brush.Color());
        // One repeat of the texture covers 64 pixels: at zoom 2 a point 32 units along the axis
        // gets coordinate 1. The hatch therefore keeps its density on screen at any zoom.
        const double k = GetZoomFactor() / 64;
        TAVector2 tc;
        for (const auto &p : pts) {
            // Coordinates come from the drawing plane and not from the shape, so neighbouring
            // shapes share one continuous hatch.
            const TVector2 q = DrawingPlane.WorldToPlane(p);
            tc.push_back(TVector2{q.X * k, q.Y * k});
        }
        // The texture is multiplied by the current colour, so white shows it unchanged.
        glColor4ub(255, 255, 255, 255);
        FillTextured(pts, tc, {});
        glBindTexture(GL_TEXTURE_2D, 0);
        if (temp)
            glDeleteTextures(1, &temp);
    }
    // The outline is drawn separately with the pen, after the fill.
    if (Pen.Style() != 5) {
        PenSetup();
        glBegin(GL_LINE_LOOP);
        for (const auto &p : pts)
            glVertex3d(p.X, p.Y, p.Z);
        glEnd();
    }
    TrackPoint(pts.front());
    TrackPoint(pts.back());
}

unsigned TCADGLCanvas::BindHatchTexture(int style, const TCADColor &color)
{
    // One texture per hatch and colour, built once in the context (not on every polygon).
    auto build = [this, style, color](TCADDevice &) {
        const QImage img = HatchImage(style, color);
        std::vector<uint8_t> rgba(img.constBits(), img.constBits() + img.sizeInBytes());
        UploadRGBA(rgba, 64, 64);
    };
    // Without a context object to keep it, the texture is made for this one use and its name
    // returned; the caller deletes it. For a cached texture the result is 0.
    if (!FContext) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        build(*this);
        return t;
    }
    const long long tag = HatchTag(style, color.Color);
    TglTexture *tex = FContext->FindTexture(tag);
    if (!tex) {
        tex = FContext->AddObject<TglTexture>(build);
        tex->Tag = tag;
    }
    // Uploads the picture at first use and leaves the texture bound in either case.
    tex->Execute(*this);
    // Set on each use: the mode belongs to the GL state and not to the texture, so a cached one
    // does not bring it back.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return 0;
}

void TCADGLCanvas::UploadRGBA(const std::vector<uint8_t> &rgba, int w, int h)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // This filter needs the whole mipmap chain, which gluBuild2DMipmaps creates; without it the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating is what lets a single 64-pixel tile cover a polygon of any size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void TCADGLCanvas::FillTextured(const TAVector3 &points, const TAVector2 &tex, const std::vector<int> &counts)
{
    glEnable(GL_TEXTURE_2D);
    PolygonOffset(true);
    // Up to four points are taken as one convex outline and the counts are not looked at; larger
    // sets go through the tessellator.
    if (points.size() < 5) {
        glBegin(GL_POLYGON);
        for (size_t i = 0; i < points.size(); ++i) {
            if (i < tex.size())
                glTexCoord2d(tex[i].X, tex[i].Y);
            glVertex3d(points[i].X, points[i].Y, points[i].Z);
        }
        glEnd();
    } else
        Tessellate(points, counts, &tex);
    PolygonOffset(false);
    glDisable(GL_TEXTURE_2D);
}

void TCADGLCanvas::DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &counts)
{
    if (Brush.Style() != 1) {
        BrushColor();
        PolygonOffset(true);
        // All contours are tessellated together, so inner ones become holes. Every brush style
        // except 1 gives a plain fill here.
        Tessellate(points, counts, nullptr);
        PolygonOffset(false);
    }
    if (Pen.Style() != 5)
        DrawPolyPolyline(points, counts);
}

void TCADGLCanvas::DrawRect(const TRect2D &r, const TCADPlane &plane)
{
    if (r.Max.X == r.Min.X || r.Max.Y == r.Min.Y)
        return;
    // The corners are put in order first, so the outline always turns the same way, even if the
    // rectangle was given from right to left.
    const double x0 = std::min(r.Min.X, r.Max.X), x1 = std::max(r.Min.X, r.Max.X);
    const double y0 = std::min(r.Min.Y, r.Max.Y), y1 = std::max(r.Min.Y, r.Max.Y);
    TAVector3 pts{plane.PlaneToWorld({x0, y0}), plane.PlaneToWorld({x1, y0}), plane.PlaneToWorld({x1, y1}),
                  plane.PlaneToWorld({x0, y1})};
    DrawPolygon(pts, 4, 0, false);
}

void TCADGLCanvas::DrawArc(const TVector3 &center, const TCADPlane &plane, double radius1, double radius2,
                           double startAngle, double endAngle, double rotation)
{
    if (!(radius1 > 0 && radius2 > 0) || startAngle == endAngle)
        return;
    // Works on a copy, since the caller's plane must not turn. The rotation about the normal moves
    // only the two axes.
    TCADPlane p;
    p.Assign(plane);
    if (rotation != 0) {
        const TMatrix4 m = RotationMatrix(plane.Normal(), rotation);
        p.SetAxis1(VectorTransform(plane.Axis1(), m));
        p.SetAxis2(VectorTransform(plane.Axis2(), m));
    }
    TAVector3 pts;
    ArcPoints(center, &p, 0, pts, 0, startAngle, endAngle, radius2, radius1);
    // Full means either nearly equal angles or a sweep from 0 to 2 pi; exactly equal angles have
    // already returned above.
    const bool full = std::fabs(startAngle - endAngle) < 0.0001 ||
                      (std::fabs(startAngle) < 0.0001 && std::fabs(endAngle - 2 * kPi) < 0.0001);
    // A partial arc gets the centre as its last point and so becomes a closed pie, with both radii
    // in the outline.
    if (!full)
        pts.push_back(center);
    DrawPolygon(pts, static_cast<int>(pts.size()), 0, true);
}

void TCADGLCanvas::FillGradient(const TAVector3 &points, const TAVector2 &texCoords, const TCADGradientInfo &info,
                                const std::vector<int> &counts, int cacheId)
{
    // The gradient description is captured by value, because the texture may be built again long
    // after this call.
    auto buildTexture = [info](TCADDevice &) {
        QImage img(64, 64, QImage::Format_RGBA8888);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            PaintGradient(p, QRect(0, 0, 64, 64), info);
        }
        std::vector<uint8_t> rgba(img.constBits(), img.constBits() + img.sizeInBytes());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    };
    glColor4ub(255, 255, 255, 255);
    // Id 0 means no caching: the texture lives for this one drawing only.
    if (cacheId == 0 || !FContext) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        buildTexture(*this);
        FillTextured(points, texCoords, counts);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &t);
        return;
    }
    // The sign is a request, not part of the identity: -7 discards what is stored under 7 and
    // builds it again under 7.
    const long long id = cacheId < 0 ? -static_cast<long long>(cacheId) : cacheId;
    if (cacheId < 0) {
        TGLContextManager::Instance().InvalidateTexture(id);
        TGLContextManager::Instance().InvalidateList(id);
        // Clearing the other windows' copies can leave their context current, so this one is
        // restored before anything is created.
        FContext->MakeCurrent();
    }
    Assert(id > 0, kCADGLCanvasUnit, "Identificativo della cache");
    TglTexture *tex = FContext->FindTexture(id);
    if (!tex) {
        tex = FContext->AddObject<TglTexture>(buildTexture);
        tex->Tag = id;
    }
    TglList *list = FContext->FindList(id);
    if (!list) {
        // Points, coordinates and counts are copied into the list's procedure. A later call with
        // the same positive id reuses the compiled outline, so changed points need a negative id.
        list = FContext->AddObject<TglList>([this, points, texCoords, counts](TCADDevice &) {
            FillTextured(points, texCoords, counts);
        });
        list->Tag = id;
    }
    // The list contains only the geometry, so the texture has to be bound before it is called.
    tex->Execute(*this);
    list->Execute(*this);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TCADGLCanvas::DrawBitmap(const TCADBitmap &bitmap, const TVector3 &axis1, double length1, double length2,
                              const TVector3 &axis2, int cacheId)
{
    auto build = [&bitmap](TCADDevice &) {
        Assert(bitmap.Width() > 0 && bitmap.Height() > 0, kCADGLCanvasUnit, "Immagine assegnata");
        const int w = bitmap.Width(), h = bitmap.Height();
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        // GL row 0 is the picture's top row: the quadrilateral's far edge takes texture row 0.
        for (int y = 0; y < h; ++y) {
            // Rows of a bottom-up picture are read from the end: with 10 rows, row 0 comes from
            // source row 9.
            const int src = bitmap.TopDown ? y : h - 1 - y;
            std::copy_n(bitmap.Data.begin() + std::ptrdiff_t(size_t(src) * size_t(w) * 4), size_t(w) * 4,
                        rgba.begin() + std::ptrdiff_t(size_t(y) * size_t(w) * 4));
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    };
    // The quadrilateral starts at the origin of the shape's coordinates and extends along both
    // axes; position and turn come from the shape's matrix.
    const TVector3 e1 = VectorScale(axis1, length1), e2 = VectorScale(axis2, length2);
    const TAVector3 quad{ZeroVector, e1, VectorAdd(e1, e2), e2};
    // The edge at the origin takes the last texture row and the far edge the first, so the picture
    // stands upright.
    const TAVector2 tc{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    glColor4ub(255, 255, 255, 255);
    GLuint temp = 0;
    if (cacheId == 0 || !FContext) {
        glGenTextures(1, &temp);
        glBindTexture(GL_TEXTURE_2D, temp);
        build(*this);
    } else {
        const long long id = cacheId < 0 ? -static_cast<long long>(cacheId) : cacheId;
        // A negative id marks a changed picture: the stored texture is dropped in all contexts and
        // uploaded afresh.
        if (cacheId < 0) {
            TGLContextManager::Instance().InvalidateTexture(id);
            FContext->MakeCurrent();
        }
        TglTexture *tex = FContext->FindTexture(id);
        if (!tex) {
            tex = FContext->AddObject<TglTexture>(build);
            tex->Tag = id;
        }
        tex->Execute(*this);
        tex->BuildProc = nullptr;  // the picture is only borrowed for the build
    }
    FillTextured(quad, tc, {});
    glBindTexture(GL_TEXTURE_2D, 0);
    // Nonzero only for an uncached picture; cached textures stay with their context.
    if (temp)
        glDeleteTextures(1, &temp);
}

void TCADGLCanvas::DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *matrix)
{
    if (!FPrepared || text.empty() || !FContext)
        return;
    // Text under 24 pixels high shows no difference with coarser outlines, drawn much faster.
    const bool coarse = !matrix && Font.Height() * GetZoomFactor() < 24;
    TglFont *font = FContext->FindFont(Font.Name, Font.Style, coarse);
    if (!font) {
        // The new font is still unbuilt, so the coarse flag, name and style can be set freely;
        // EnsureBuilt then makes the glyphs once.
        font = FContext->AddObject<TglFont>(nullptr);
        font->Coarse = coarse;
        font->SetName(Font.Name);
        font->SetStyle(Font.Style);
    }
    font->EnsureBuilt(*this);
    GLColor(Font.Color(), BackgroundColor());
    glPushMatrix();
    glTranslated(position.X, position.Y, position.Z);
    double ux = 0, ua = 0, ud = 0;
    // The height from the top of "W" to the bottom of "g" defines the font height. If it measures
    // 0.9 em, a height of 1.8 gives a scale of 2.
    font->MeasureText("Wg", ux, ud, ua);
    const double s = ua - ud != 0 ? Font.Height() / (ua - ud) : 0;
    if (matrix) {
        // The matrix turns the text about its own position, because the translation was applied
        // before it.
        MultMatrix(*matrix);
        glScaled(s * Font.WidthFactor, s, s);
    } else
        glScaled(s * Font.WidthFactor, s, 1);
    // Text lies over what is drawn; the depth test comes back as it was.
    const bool depth = glIsEnabled(GL_DEPTH_TEST);
    if (depth)
        glDisable(GL_DEPTH_TEST);
    // The glyph table is indexed by single bytes, hence the conversion to the code page.
    font->DrawText(*this, ToAnsi(text));
    if (depth)
        glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

void TCADGLCanvas::GetTextExtent(const std::string &text, bool ownHeight, double &width, double &ascent,
                                 double &descent)
{
    width = ascent = descent = 0;
    if (!FContext)
        return;
    TglFont *font = FContext->FindFont(Font.Name, Font.Style);
    if (!font) {
        font = FContext->AddObject<TglFont>(nullptr);
        font->SetName(Font.Name);
        font->SetStyle(Font.Style);
    }
    font->EnsureBuilt(*this);
    double w = 0, a = 0, d = 0;
    font->MeasureText(ToAnsi(text), w, d, a);
    double ra = 0, rd = 0, rw = 0;
    // Either the actual extent of this text or the common one of "Wg", which gives lines of equal
    // height whatever letters they contain.
    if (ownHeight)
        ra = a, rd = d;
    else
        font->MeasureText("Wg", rw, rd, ra);
    double ua = 0, ud = 0, uw = 0;
    font->MeasureText("Wg", uw, ud, ua);
    const double k = ua - ud != 0 ? Font.Height() / (ua - ud) : 0;
    width = k * w * Font.WidthFactor;
    ascent = k * ra;
    // The sign is turned, so callers get a positive distance below the baseline: -0.2 em at a
    // scale of 2 becomes 0.4.
    descent = -k * rd;
}

void TCADGLCanvas::DrawOSnapMarkerPrimitive(const TOSnapInfo &info, const TMatrix4 &, double size)
{
    if (size < 0)
        return;
    // The marker's full edges, twice the given size, lying in the drawing plane so that it faces
    // the viewer.
    const TVector3 W = VectorScale(DrawingPlane.Axis1(), 2 * size), H = VectorScale(DrawingPlane.Axis2(), 2 * size);
    glPushMatrix();
    if (info.Kind == ohtCen) {
        const int brush = Brush.Style();
        // The circle is drawn with the clear brush so it does not cover the centre; the style is
        // put back afterwards.
        Brush.SetStyle(1);
        DrawArc(info.Point, DrawingPlane, size, size, 0, 2 * kPi, 0);
        Brush.SetStyle(brush);
        glPopMatrix();
        return;
    }
    // Moves the origin to the marker's lower corner, so the figures below run from 0 to W and H
    // and stay centred on the snapped point.
    const TVector3 o = VectorSub(info.Point, VectorScale(VectorAdd(W, H), 0.5));
    glTranslated(o.X, o.Y, o.Z);
    const TVector3 z = ZeroVector;
    auto half = [](const TVector3 &v) { return VectorScale(v, 0.5); };
    switch (info.Kind) {
    case ohtEnd:
        DrawPolyline({z, W, VectorAdd(W, H), H, z}, 5);
        break;
    case ohtMid:
        DrawPolyline({z, W, VectorAdd(H, half(W)), z}, 4);
        break;
    // The four edge midpoints joined give a diamond.
    case ohtQuad:
        DrawPolyline({half(H), VectorAdd(half(W), H), VectorAdd(W, half(H)), half(W), half(H)}, 5);
        break;
    // Two sides of the square and a smaller corner of half the size, the usual sign for a right
    // angle.
    case ohtPerp: {
        DrawLine(z, W);
        DrawLine(z, H);
        const TVector3 a = half(W), b = VectorAdd(a, half(H));
        DrawLine(a, b);
        DrawLine(b, VectorSub(b, half(W)));
        break;
    }
    case ohtNear:
        DrawLine(z, VectorAdd(W, H));
        DrawLine(W, H);
        break;
    default:
        break;
    }
    glPopMatrix();
}

void TCADGLCanvas::BeginPath()
{
    // A path already being tracked goes on; its first point is not reset. On this canvas lines are
    // drawn at once, and the path only remembers its ends.
    if (FTracking)
        return;
    FTracking = FRecording = true;
    FHasFirst = false;
}

void TCADGLCanvas::CloseFigure()
{
    // Nothing to close without a point, or when the line already ended where it began.
    if (!FTracking || !FHasFirst || VectorEqual(FFirst, FLast))
        return;
    // Recording pauses so that the closing line does not count as a new last point.
    FRecording = false;
    DrawLine(FLast, FFirst);
    FRecording = true;
}

void TCADGLCanvas::EndPath() { FTracking = false; }

bool TCADGLCanvas::TSceneKey::operator==(const TSceneKey &o) const
{
    // Exact comparison: an unnoticed difference would show an old picture, while an unneeded
    // redraw only costs time. A field added to the key has to be added here as well.
    return View == o.View && Projection == o.Projection && Viewport.X == o.Viewport.X &&
           Viewport.Y == o.Viewport.Y && Viewport.Width == o.Viewport.Width && Viewport.Height == o.Viewport.Height &&
           VectorEqual(PlaneOrigin, o.PlaneOrigin) && VectorEqual(PlaneAxis1, o.PlaneAxis1) &&
           VectorEqual(PlaneAxis2, o.PlaneAxis2) && Range.Min.X == o.Range.Min.X && Range.Min.Y == o.Range.Min.Y &&
           Range.Max.X == o.Range.Max.X && Range.Max.Y == o.Range.Max.Y && Background == o.Background &&
           Mode == o.Mode && Depth == o.Depth && PolygonOffset == o.PolygonOffset && ClientState == o.ClientState &&
           Axis == o.Axis && GridOnTop == o.GridOnTop && GridRange == o.GridRange && GridShown == o.GridShown &&
           GridColor.Color == o.GridColor.Color && GridColor.Alpha == o.GridColor.Alpha && GridSize == o.GridSize &&
           GridType == o.GridType && Document == o.Document;
}

TCADGLCanvas::TSceneKey TCADGLCanvas::SceneKey() const
{
    // Gathers the settings that shape the picture but are not covered by SceneVersion, from the
    // view and grid to the background and drawing plane.
    TSceneKey k;
    k.View = ViewMatrix;
    k.Projection = ProjectionMatrix;
    k.Viewport = Viewport;
    k.PlaneOrigin = DrawingPlane.Origin();
    k.PlaneAxis1 = DrawingPlane.Axis1();
    k.PlaneAxis2 = DrawingPlane.Axis2();
    k.Range = RangeRect;
    k.Background = BackgroundColor();
    k.Mode = static_cast<int>(Mode());
    k.Depth = DepthTest;
    k.PolygonOffset = EnablePolygonOffset;
    k.ClientState = UseClientState;
    k.Axis = ShowAxis();
    k.GridOnTop = Grid().OnTop;
    k.GridRange = Grid().ShowRange;
    k.GridShown = Grid().IsDrawable();
    k.GridColor = Grid().Color();
    k.GridSize = Grid().Size();
    k.GridType = static_cast<int>(Grid().GridType());
    k.Document = Document();
    return k;
}

bool TCADGLCanvas::SceneUnchanged() const
{
    // All conditions must hold: caching allowed, a complete copy present, and the same version and
    // key as when it was made.
    return UseSceneCache && FSceneValid && BufferValid && FSceneBuffer && FSceneVersion == SceneVersion &&
           FSceneKey == SceneKey();
}

bool TCADGLCanvas::SceneCached() const { return SceneUnchanged(); }

namespace {

// Copies colour, depth and stencil between two framebuffers of the same size, unclipped.
bool BlitScene(QOpenGLContext *context, GLuint from, GLuint to, int w, int h)
{
    QOpenGLExtraFunctions *f = context->extraFunctions();
    // Errors left by earlier calls are cleared first, so the check below reports only this copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The scissor rectangle would also clip the copy, so it is switched off and then put back as
    // found.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor)
        glDisable(GL_SCISSOR_TEST);
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                         GL_NEAREST);
    const bool ok = glGetError() == GL_NO_ERROR;
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    return ok;
}

} // namespace

void TCADGLCanvas::SaveBuffer()
{
    // Marked invalid until the copy has succeeded, so that each early return leaves no outdated
    // scene in use.
    FSceneValid = false;
    BufferValid = false;
    // A multisampled picture cannot be copied back into its own buffer: such a canvas draws every frame.
    if (!FPrepared || !context() || !UseSceneCache || format().samples() > 0)
        return;
    // Device pixels, not widget units: 800 units at a scale of 1.5 are 1200 pixels.
    const QSize size = this->size() * devicePixelRatio();
    if (size.isEmpty())
        return;
    if (!FSceneBuffer || FSceneBuffer->size() != size) {
        FSceneBuffer.reset();
        auto fbo = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        // Creating a framebuffer can change the binding, so the widget's own is bound again before
        // the return below.
        context()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        if (!fbo->isValid())
            return;
        FSceneBuffer = std::move(fbo);
    }
    const bool ok = BlitScene(context(), defaultFramebufferObject(), FSceneBuffer->handle(), size.width(), size.height());
    // The copy bound separate targets for reading and drawing; both go back to the widget's
    // framebuffer.
    context()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    if (!ok) {
        // A driver that cannot copy the depth between these buffers draws every frame.
        FSceneBuffer.reset();
        // Switched off for the rest of the canvas's life, as the copy would fail in each frame.
        UseSceneCache = false;
        return;
    }
    // The state from the start of the frame is stored, not the present one, so a change made
    // during drawing is noticed.
    FSceneKey = FFrameKey;
    FSceneVersion = FFrameVersion;
    FSceneValid = true;
    ++SceneDraws;
    // Reached only after a successful copy.
    TCADDevice::SaveBuffer();
}

void TCADGLCanvas::RestoreBuffer()
{
    TCADDevice::RestoreBuffer();
    if (!FPrepared || !context())
        return;
    if (FSceneBuffer) {
        const QSize size = FSceneBuffer->size();
        // The same copy in the other direction; depth comes along, so what is drawn next is still
        // tested against the scene.
        const bool ok =
            BlitScene(context(), FSceneBuffer->handle(), defaultFramebufferObject(), size.width(), size.height());
        context()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        if (ok) {
            ++SceneReuses;
            return;
        }
        // The copy failed: later frames do not keep the scene.
        FSceneBuffer.reset();
        UseSceneCache = false;
    }
    // Nothing to copy back: this frame draws its scene after all.
    InvalidateBuffer();
    // A grid meant to lie on top is not drawn here, before the shapes.
    if (!Grid().OnTop)
        DrawGridAndAxes();
    DrawShapes();
}

void TCADGLCanvas::InvalidateBuffer()
{
    TCADDevice::InvalidateBuffer();
    // Both the base class's mark and this one must be cleared, since SceneUnchanged tests the two.
    FSceneValid = false;
}

void TCADGLCanvas::BeginMask()
{
    // Masks cannot be nested. The order is BeginMask, draw the mask shape, UseMask, draw the
    // content, EndMask.
    Assert(!FStencilActive, kCADGLCanvasUnit, "Maschera già attiva");
    Assert(FStencilBuffer, kCADGLCanvasUnit, "Stencil buffer non inizializzato");
    Assert(FPrepared, kCADGLCanvasUnit, "Canvas GL non ancora preparato");
    FStencilActive = true;
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Read before SetDepthTest changes it; UseMask puts this value back.
    FSavedDepth = DepthTest;
    // Each pixel drawn from now on gets stencil value 1. The depth test is off, so shapes already
    // in front cannot leave gaps in the mask.
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    SetDepthTest(false);
}

void TCADGLCanvas::UseMask()
{
    Assert(FStencilActive, kCADGLCanvasUnit, "Maschera non attiva");
    SetDepthTest(FSavedDepth);
    // Drawing now passes only where the mask left a 1, and the stencil itself is no longer
    // changed.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void TCADGLCanvas::EndMask()
{
    FStencilActive = false;
    glDisable(GL_STENCIL_TEST);
}

// ---------------------------------------------------------------- input

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b)
{
    // Keys and mouse buttons end up in one set of flags, the form the device's input methods take.
    TShiftState s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    if (b & Qt::LeftButton)
        s |= ssLeft;
    if (b & Qt::RightButton)
        s |= ssRight;
    if (b & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TMouseButton ButtonOf(Qt::MouseButton b)
{
    // Any button other than right and middle counts as the left one.
    return b == Qt::RightButton ? TMouseButton::mbRight
                                : b == Qt::MiddleButton ? TMouseButton::mbMiddle : TMouseButton::mbLeft;
}

TCADMouseInput InputOf(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // The buttons are those held down after the event, so on a release the released one is missing
    // here and is passed separately.
    return TCADMouseInput{ShiftOf(e->modifiers(), e->buttons()), {p.x(), p.y()}};
}

// The library's own cursors: small pictures drawn here.
QCursor CADCursor(TCursor c)
{
    // All pictures are 24 pixels square with the active point in the middle, at (12,12).
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (c) {
    case crCADRotation:
        // Angles are in sixteenths of a degree: the arc starts at 30 degrees and spans 300,
        // leaving a gap for the arrow head.
        p.drawArc(QRect(4, 4, 16, 16), 30 * 16, 300 * 16);
        p.drawLine(18, 6, 20, 2);
        p.drawLine(18, 6, 22, 8);
        break;
    case crCADSizeCopy:
        p.drawLine(12, 2, 12, 22);
        p.drawLine(2, 12, 22, 12);
        p.drawRect(15, 15, 7, 7);
        p.drawLine(18, 16, 18, 21);
        p.drawLine(16, 18, 21, 18);
        break;
    case crCADCrossZoom:
        p.drawLine(12, 0, 12, 24);
        p.drawLine(0, 12, 24, 12);
        p.drawEllipse(QRect(14, 14, 8, 8));
        break;
    case crCADOrbit:
        p.drawEllipse(QRect(3, 7, 18, 10));
        p.drawEllipse(QRect(7, 3, 10, 18));
        break;
    default:  // crCADPan: an open hand as four fingers and a palm
        for (int i = 0; i < 4; ++i)
            p.drawLine(6 + 4 * i, 4 + (i == 0 || i == 3 ? 3 : 0), 6 + 4 * i, 13);
        p.drawRoundedRect(QRect(5, 12, 14, 9), 3, 3);
        break;
    }
    // The painter has to finish before the pixmap is handed to the cursor.
    p.end();
    return QCursor(pm, 12, 12);
}

} // namespace

void TCADGLCanvas::UpdateCursor()
{
    // Translates the device's cursor number; the library's own are drawn by CADCursor, and unknown
    // ones become the arrow.
    switch (Cursor) {
    case crCross: setCursor(Qt::CrossCursor); break;
    case crSizeNESW: setCursor(Qt::SizeBDiagCursor); break;
    case crSizeNS: setCursor(Qt::SizeVerCursor); break;
    case crSizeNWSE: setCursor(Qt::SizeFDiagCursor); break;
    case crSizeWE: setCursor(Qt::SizeHorCursor); break;
    case crNo: setCursor(Qt::ForbiddenCursor); break;
    case crHandPoint: setCursor(Qt::PointingHandCursor); break;
    case crSizeAll: setCursor(Qt::SizeAllCursor); break;
    case crCADRotation:
    case crCADSizeCopy:
    case crCADCrossZoom:
    case crCADOrbit:
    case crCADPan: setCursor(CADCursor(Cursor)); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void TCADGLCanvas::mousePressEvent(QMouseEvent *e)
{
    // The focus moves first, so a value still being typed in another field is committed before the
    // click takes effect.
    setFocus();
    MouseDown(ButtonOf(e->button()), InputOf(e));
    UpdateCursor();
}

void TCADGLCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    MouseUp(ButtonOf(e->button()), InputOf(e));
    UpdateCursor();
}

void TCADGLCanvas::mouseMoveEvent(QMouseEvent *e)
{
    MouseMove(InputOf(e));
    UpdateCursor();
}

void TCADGLCanvas::mouseDoubleClickEvent(QMouseEvent *e)
{
    TCADMouseInput in = InputOf(e);
    // Qt's event carries no such flag, so the double click is added by hand.
    in.Shift |= ssDouble;
    DblClick(in);
}

void TCADGLCanvas::wheelEvent(QWheelEvent *e)
{
    TCADDocument *doc = CADDocument();
    if (!doc)
        return;
    const QPoint p = e->position().toPoint();
    // The zoom takes the mouse position in bottom-up screen coordinates, hence the flip.
    const TVector2 s{double(p.x()), double(FlipY(p.y()))};
    if (e->angleDelta().y() > 0)
        doc->ZoomIn(s);
    else if (e->angleDelta().y() < 0)
        doc->ZoomOut(s);
    update();
}

void TCADGLCanvas::keyPressEvent(QKeyEvent *e)
{
    uint16_t key = 0;
    switch (e->key()) {
    case Qt::Key_Escape: key = VK_ESCAPE; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = VK_RETURN; break;
    case Qt::Key_Delete: key = VK_DELETE; break;
    case Qt::Key_F2: key = VK_F2; break;
    case Qt::Key_F5: key = VK_F5; break;
    // Keys not listed go back to Qt, so that shortcuts and parent widgets still get them.
    default: QOpenGLWidget::keyPressEvent(e); return;
    }
    KeyDown(key, ShiftOf(e->modifiers(), Qt::NoButton));
    UpdateCursor();
    update();
}

void TCADGLCanvas::leaveEvent(QEvent *e)
{
    if (TCADDocument *doc = CADDocument()) {
        // No more mouse moves arrive after leaving, so the snap marker would stay on screen and a
        // middle-button pan would remain active.
        doc->HideOSnapMarker();
        doc->SetMiddlePan(false);
    }
    QOpenGLWidget::leaveEvent(e);
}

} // namespace kelvo::cad
