#pragma once
// The OpenGL canvas of a CAD document: a QOpenGLWidget hosting the device, with
// per-context caches of display lists, textures and outline fonts and a registry
// of the live contexts so that one cached drawing can be dropped everywhere.

#include "cad/CADDevice.h"
#include "cad/CADObjects.h"
#include "cad/ui/CADTimerHost.h"

#include <QLabel>
#include <QOpenGLWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QOpenGLContext;
class QOffscreenSurface;
class QSurface;
class QSurfaceFormat;
class QOpenGLFramebufferObject;
class QImage;
class QDrag;

namespace kelvo::cad {

inline constexpr const char *kCADGLCanvasUnit = "Lib\\CADDocuments\\CADGLCanvas";

class TCADGLCanvas;
class TGLContext;

// A cached GL object built lazily by its build procedure; on a device that is
// not a GL canvas, Execute runs the procedure on that device directly.
class TglListBase {
public:
    using TBuildProc = std::function<void(TCADDevice &)>;
    TglListBase(TGLContext *context, TBuildProc build) : BuildProc(std::move(build)), FContext(context) {}
    virtual ~TglListBase() = default;
    TglListBase(const TglListBase &) = delete;
    TglListBase &operator=(const TglListBase &) = delete;

    virtual void Build(TCADDevice &device);
    virtual void Allocate(TCADDevice &device);
    virtual void Release();
    virtual void Execute(TCADDevice &device);
    bool Allocated() const { return Handle != 0; }
    TGLContext *Context() const { return FContext; }

    int Count = 1;
    unsigned Handle = 0;
    long long Tag = 0;
    int BuildCount = 0;  // how often the content was built (for diagnostics)
    static inline int TotalBuilds = 0;  // builds of every cached object of the program
    TBuildProc BuildProc;

protected:
    TGLContext *FContext;
};

class TglList : public TglListBase {
public:
    using TglListBase::TglListBase;
};

class TglTexture : public TglList {
public:
    using TglList::TglList;
    void Build(TCADDevice &device) override;
    void Allocate(TCADDevice &device) override;
    void Release() override;
    void Execute(TCADDevice &device) override;
};

// Glyph outlines of one font as display lists, with their metrics.
class TglFont : public TglListBase {
public:
    TglFont(TGLContext *context);
    ~TglFont() override;
    void Build(TCADDevice &device) override;
    void SetName(const std::string &name);
    void SetStyle(int style);
    void SetCharSet(int kind);
    const std::string &Name() const { return FName; }
    int Style() const { return FStyle; }
    int FirstChar() const { return FFirst; }
    // Bytes of a Windows-1252 text.
    void DrawText(TCADGLCanvas &canvas, const std::string &ansi);
    void MeasureText(const std::string &ansi, double &width, double &descent, double &ascent);

    struct TGlyphMetrics {
        float BlackBoxX = 0, BlackBoxY = 0, OriginX = 0, OriginY = 0, IncX = 0, IncY = 0;
    };
    std::vector<TGlyphMetrics> Metrics;
    // Each glyph's outline as triangles (x, y pairs in em units): a text is sent as one array of
    // triangles instead of one list call per character.
    std::vector<std::vector<double>> Triangles;
    // Builds the glyph lists when they are missing or vanished.
    void EnsureBuilt(TCADDevice &device);
    // Outlines flattened about eight times coarser (about 0.04 of the em), for text a few
    // pixels high; the metrics are those of the fine outlines.
    bool Coarse = false;

private:
    std::string FName = "Arial";
    int FStyle = 0;
    int FCharSet = 3;
    int FFirst = 32;
};

// The formats asked of the driver in turn: as given; then with the depth buffer halved (above 8 bits);
// then, for a window, also with the colour depth halved (above 8 bits). Repeats are left out.
struct TGLFormatRequest {
    int DepthBits = 0, ColorBits = 0, StencilBits = 0;
    bool operator==(const TGLFormatRequest &) const = default;
};
std::vector<TGLFormatRequest> GLFormatAttempts(int depthBits, int colorBits, int stencilBits, bool window);

// What the driver answers when no format of the attempts is accepted, and when the chosen one cannot be used.
inline constexpr const char *kGLNoFormat = "Impossibile trovare un device grafico valido";
inline constexpr const char *kGLNoDevice = "Impossibile creare il device grafico";

// How a rendering context is had from the driver. A test sets these to make the driver refuse; unset, the
// driver itself answers.
struct TGLDriverHooks {
    std::function<bool(QOpenGLContext &)> CreateContext;
    std::function<bool(QOpenGLContext &, QSurface &)> MakeCurrent;
};
TGLDriverHooks &GLDriverHooks();

// Whether this process can have an OpenGL context at all: empty when it can, otherwise what the user is
// told (kGLNoFormat when the driver gives no context, kGLNoDevice when the one it gives cannot draw). A window
// asks before it makes its canvas: without any OpenGL the toolkit cannot even show a window holding one.
// The driver is asked once per process; while a test sets the driver hooks, it is asked through them
// each time.
std::string GLUnavailable();

// What a window shows in place of its canvas when there is no OpenGL: the reason, told to the user once
// as well, when it first shows.
class TCADGLPlaceholder : public QLabel {
public:
    TCADGLPlaceholder(const std::string &reason, QWidget *parent = nullptr);
    const std::string &Reason() const { return FReason; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::string FReason;
    bool FTold = false;
};

// The format of a window canvas: the first of its attempts that the driver gives a context for. Raises
// kGLNoFormat when it gives none, kGLNoDevice when the context it gave cannot be made current.
QSurfaceFormat ChooseWindowFormat(int depthBits, int colorBits, int stencilBits);

// One rendering context: the canvas's GL context and the objects built in it.
class TGLContext {
public:
    explicit TGLContext(TCADGLCanvas *canvas);
    // A memory context: an offscreen surface drawing into a framebuffer object of the given size.
    // The context is current when the constructor returns. Raises kGLNoFormat when the driver gives no
    // context for any of the attempts, kGLNoDevice when the one it gave cannot draw.
    TGLContext(int width, int height, int depthBits, int colorBits, int stencilBits);
    ~TGLContext();
    TGLContext(const TGLContext &) = delete;
    TGLContext &operator=(const TGLContext &) = delete;

    void MakeCurrent();
    // A window context leaves the swap to its widget; a memory context finishes its drawing.
    void SwapBuffers();
    bool IsMemory() const { return FCanvas == nullptr; }
    bool IsValid() const;
    // The depth buffer a memory context got (0 before, or without one).
    int DepthBitsObtained = 0;
    // The picture of a memory context (null image for a window context).
    QImage GrabImage();
    // Canvas of a window context; nullptr for a memory context.
    TCADGLCanvas *Canvas() const { return FCanvas; }
    template <class T> T *AddObject(TglListBase::TBuildProc build)
    {
        auto o = std::make_unique<T>(this, std::move(build));
        T *raw = o.get();
        Objects.push_back(std::move(o));
        return raw;
    }
    bool RemoveObject(TglListBase *&object);
    TglFont *FindFont(const std::string &name, int style, bool coarse = false) const;
    TglList *FindList(long long tag) const;
    TglTexture *FindTexture(long long tag) const;
    std::vector<std::unique_ptr<TglListBase>> Objects;
    int CharSet = 3;

private:
    TCADGLCanvas *FCanvas = nullptr;
    std::unique_ptr<QOffscreenSurface> FSurface;
    std::unique_ptr<QOpenGLContext> FMemoryContext;
    std::unique_ptr<QOpenGLFramebufferObject> FFramebuffer;
};

template <> TglFont *TGLContext::AddObject<TglFont>(TglListBase::TBuildProc build);

// The live contexts of the program.
class TGLContextManager {
public:
    static TGLContextManager &Instance();
    void Register(TGLContext *context);
    void Unregister(TGLContext *context);
    // In every context, deletes the last list or texture with the tag.
    void InvalidateList(long long tag);
    // In every context, deletes the last texture with the tag.
    void InvalidateTexture(long long tag);
    const std::vector<TGLContext *> &Contexts() const { return FContexts; }

private:
    std::vector<TGLContext *> FContexts;
};

// The grid of a GL canvas, compiled once into a display list and replayed on each frame until the
// grid or the view changes; on other devices it paints as any grid.
class TCADGLGrid : public TCADGrid {
public:
    using TCADGrid::TCADGrid;
    ~TCADGLGrid() override;
    void Draw() override;
    // The grid's list in the canvas's context (nullptr before the first GL paint).
    TglList *List() const;
    // The canvas forgets its grid's list when its context goes.
    void ContextGone() { FContextGone = true; }

private:
    TGLContext *GLContext() const;
    bool FContextGone = false;
};

class TCADGLCanvas : public QOpenGLWidget, public TCADDevice {
public:
    explicit TCADGLCanvas(QWidget *parent = nullptr, bool stencilBuffer = false);
    ~TCADGLCanvas() override;

    bool StencilBuffer() const { return FStencilBuffer; }
    bool UseClientState = true;
    bool EnablePolygonOffset = false;
    TGLContext *GLContext() const { return FContext.get(); }
    bool Prepared() const { return FPrepared; }
    // The format the driver gave, as read back after creation.
    std::string FormatObtained;
    // Why the canvas has no rendering context (empty when it has one): it then draws nothing, and the
    // message is shown to the user when the canvas first shows.
    const std::string &DeviceError() const { return FDeviceError; }

    // The document's timers run on this window's timers while it shows the
    // document and no other window lends them.
    TCADTimerHost &TimerHost() { return FTimerHost; }

    // The selection carried by the platform drag that begins when a shape drag leaves the view.
    static constexpr const char *ShapesMimeType = "application/x-kelvo-cad-shapes";
    void BeginDragDrop() override;
    // Runs the platform drag; replaceable (a test drives no real pointer).
    std::function<Qt::DropAction(QDrag &)> ExecDrag;

    // --- device operations
    void SetDocument(TCADDocumentBase *document) override;
    std::string GetDeviceName() const override { return "GL Canvas"; }
    void SetDefaults() override;
    void ComputeMatrices(const TRect *pickRect = nullptr) override;
    void RangeChanged() override;
    void ViewChanged() override;
    void Render(bool full) override;
    virtual void Clear();
    void DrawGridAndAxes() override;
    void DrawShapes() override;
    void SetDepthTest(bool value) override;
    void BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip) override;
    int FlipY(int y) const override;
    void DrawPoints(const TAVector3 &points, int count) override;
    void DrawLine(const TVector3 &p1, const TVector3 &p2) override;
    void DrawRect(const TRect2D &rect, const TCADPlane &plane) override;
    void DrawArc(const TVector3 &center, const TCADPlane &plane, double radius1, double radius2, double startAngle,
                 double endAngle, double rotation) override;
    void DrawPolygon(const TAVector3 &points, int count, int first, bool tessellate) override;
    void DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &counts) override;
    void DrawPolyline(const TAVector3 &points, int count) override;
    void DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &counts) override;
    void FillGradient(const TAVector3 &points, const TAVector2 &texCoords, const TCADGradientInfo &info,
                      const std::vector<int> &counts, int cacheId) override;
    void BeginPath() override;
    void EndPath() override;
    void CloseFigure() override;
    void StrokePath() override {}
    void DrawBitmap(const TCADBitmap &bitmap, const TVector3 &axis1, double length1, double length2,
                    const TVector3 &axis2, int cacheId) override;
    void DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *matrix) override;
    void GetTextExtent(const std::string &text, bool ownHeight, double &width, double &ascent,
                       double &descent) override;
    void DrawOSnapMarkerPrimitive(const TOSnapInfo &info, const TMatrix4 &matrix, double size) override;
    void SaveBuffer() override;
    void RestoreBuffer() override;
    void InvalidateBuffer() override;
    void BeginMask() override;
    void UseMask() override;
    void EndMask() override;

    // How many points the last filled polygon sent to the tessellator (0: drawn without it).
    int LastTessellatedCount = 0;

    // The scene cache: the picture of the grid and the shapes (colour, depth and stencil) is kept
    // in a framebuffer object of the canvas's size, and a frame whose scene did not change copies it
    // back instead of drawing every shape again; selection handles and overlays are drawn over it
    // on every frame. The scene changes with the device's SceneVersion (every Invalidate), the view
    // (matrices, viewport, drawing plane), the background, the mode, the depth test, the grid and
    // the axes. Code that changes what shapes paint without telling the document calls
    // InvalidateBuffer (or Invalidate) before it repaints.
    bool UseSceneCache = true;
    // True when the next frame would copy the kept scene back.
    bool SceneCached() const;
    // Frames that drew the scene, and frames that copied it back (diagnostics).
    int SceneDraws = 0, SceneReuses = 0;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void PenSetup();
    void BrushColor();
    void TrackPoint(const TVector3 &p);
    void FillTextured(const TAVector3 &points, const TAVector2 &tex, const std::vector<int> &counts);
    void Tessellate(const TAVector3 &points, const std::vector<int> &counts, const TAVector2 *tex);
    void PolygonOffset(bool on);
    void UploadRGBA(const std::vector<uint8_t> &rgba, int w, int h);
    void UpdateCursor();
    // Binds the hatch's texture; answers a temporary texture name to free after the fill (0 when
    // the texture is cached in the context).
    unsigned BindHatchTexture(int style, const TCADColor &color);

    struct TSceneKey {
        TMatrix4 View{}, Projection{};
        TCADViewport Viewport;
        TVector3 PlaneOrigin, PlaneAxis1, PlaneAxis2;
        TRect2D Range;
        TColor Background = 0;
        int Mode = 0;
        bool Depth = true, PolygonOffset = false, ClientState = true, Axis = true, GridOnTop = false,
             GridRange = true, GridShown = false;
        TCADColor GridColor;
        double GridSize = 0;
        int GridType = 0;
        const TCADDocumentBase *Document = nullptr;
        bool operator==(const TSceneKey &o) const;
    };
    TSceneKey SceneKey() const;
    bool SceneUnchanged() const;
    // The scene as the last full frame drew it, and what it was drawn for.
    std::unique_ptr<QOpenGLFramebufferObject> FSceneBuffer;
    TSceneKey FSceneKey, FFrameKey;
    unsigned FSceneVersion = 0, FFrameVersion = 0;
    bool FSceneValid = false;

    bool FStencilBuffer = false;
    std::string FDeviceError;
    bool FDeviceErrorShown = false;
    TCADTimerHost FTimerHost;
    std::unique_ptr<TGLContext> FContext;
    bool FPrepared = false;
    bool FStencilActive = false, FSavedDepth = true;
    bool FTracking = false, FRecording = false, FHasFirst = false;
    TVector3 FFirst, FLast;
};

} // namespace kelvo::cad
