#pragma once
// A device that draws nothing and records every primitive with the matrix,
// pen, brush and font in force, for tests of the CAD library and its users.

#include "cad/CADDevice.h"

#include <string>
#include <vector>

namespace kelvo::cad::test {

struct TRecordedPrimitive {
    std::string Name;
    TAVector3 Points;
    TMatrix4 Matrix = IdentityMatrix;
    TCADColor PenColor;
    int PenStyle = 0;
    double PenWidth = 1;
    TCADColor BrushColor;
    int BrushStyle = 0;
    std::string FontName;
    double FontHeight = 0;
    std::string Text;
};

class TRecordingDevice : public TCADDevice {
public:
    std::vector<TRecordedPrimitive> Records;
    std::vector<TMatrix4> MatrixStack;
    bool Overlays = true;
    bool ExportDevice = false;  // paints as a print or an export does

    int DragDrops = 0;  // platform drags begun

    std::string GetDeviceName() const override { return "Recording"; }
    void BeginDragDrop() override { ++DragDrops; }
    bool RepaintsOverlays() const override { return Overlays; }
    bool IsExportDevice() const override { return ExportDevice; }
    void BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip) override
    {
        TCADDevice::BeginShape(shape, matrix, skip);
        MatrixStack.push_back(matrix);
    }
    void EndShape() override
    {
        if (!MatrixStack.empty())
            MatrixStack.pop_back();
    }
    void DrawPoints(const TAVector3 &points, int count) override
    {
        Add("DrawPoints", TAVector3(points.begin(), points.begin() + count));
    }
    void DrawLine(const TVector3 &p1, const TVector3 &p2) override { Add("DrawLine", {p1, p2}); }
    void DrawRect(const TRect2D &r, const TCADPlane &plane) override
    {
        Add("DrawRect", {plane.PlaneToWorld(r.Min), plane.PlaneToWorld(r.Max)});
    }
    void DrawArc(const TVector3 &c, const TCADPlane &, double, double, double, double, double) override
    {
        Add("DrawArc", {c});
    }
    void DrawPolygon(const TAVector3 &points, int count, int first, bool) override
    {
        Add("DrawPolygon", TAVector3(points.begin() + first, points.begin() + first + count));
    }
    void DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &) override { Add("DrawPolyPolygon", points); }
    void DrawPolyline(const TAVector3 &points, int count) override
    {
        Add("DrawPolyline", TAVector3(points.begin(), points.begin() + count));
    }
    void DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &) override { Add("DrawPolyPolyline", points); }
    void FillGradient(const TAVector3 &points, const TAVector2 &, const TCADGradientInfo &, const std::vector<int> &,
                      int) override
    {
        Add("FillGradient", points);
    }
    void BeginPath() override { Add("BeginPath", {}); }
    void EndPath() override { Add("EndPath", {}); }
    void CloseFigure() override { Add("CloseFigure", {}); }
    void StrokePath() override { Add("StrokePath", {}); }
    void DrawBitmap(const TCADBitmap &, const TVector3 &, double, double, const TVector3 &, int) override
    {
        Add("DrawBitmap", {});
    }
    void DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *) override
    {
        Add("DrawText", {position});
        Records.back().Text = text;
    }
    void GetTextExtent(const std::string &text, bool, double &width, double &ascent, double &descent) override
    {
        width = Font.Height() * 0.6 * static_cast<double>(text.size());
        ascent = Font.Height() * 0.8;
        descent = Font.Height() * 0.2;
    }
    int Count(const std::string &name) const
    {
        int n = 0;
        for (const auto &r : Records)
            n += r.Name == name;
        return n;
    }

private:
    void Add(const std::string &name, TAVector3 points)
    {
        TRecordedPrimitive r;
        r.Name = name;
        r.Points = std::move(points);
        r.Matrix = MatrixStack.empty() ? IdentityMatrix : MatrixStack.back();
        r.PenColor = Pen.Color();
        r.PenStyle = Pen.Style();
        r.PenWidth = Pen.Width();
        r.BrushColor = Brush.Color();
        r.BrushStyle = Brush.Style();
        r.FontName = Font.Name;
        r.FontHeight = Font.Height();
        Records.push_back(std::move(r));
    }
};

// Timers stepped by hand.
class TManualTimerHost : public ICADTimerHost {
public:
    std::vector<TCADTimer *> Timers;
    void TimerChanged(TCADTimer *t) override
    {
        if (std::find(Timers.begin(), Timers.end(), t) == Timers.end())
            Timers.push_back(t);
    }
    void TimerDestroyed(TCADTimer *t) override { Timers.erase(std::remove(Timers.begin(), Timers.end(), t), Timers.end()); }
    // Fires every enabled timer once.
    int FireAll()
    {
        int n = 0;
        for (TCADTimer *t : std::vector<TCADTimer *>(Timers))
            if (std::find(Timers.begin(), Timers.end(), t) != Timers.end() && t->Enabled()) {
                t->Tick();
                ++n;
            }
        return n;
    }
};

} // namespace kelvo::cad::test
