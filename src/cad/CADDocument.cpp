/*
 * Keeps a drawing: its page of shapes, layers, selection, attached views and the state machine
 * behind insertion, editing, panning and window zoom. Changes to shapes and selection raise the
 * views' scene version and fire a hook, or set a pending flag that EndUpdate turns into one event
 * when the outermost bracket closes. SetState cancels the running operation before entering
 * another state, while SetStateDeferred switches at once and reports from a timer. Pointers kept
 * for focus, drag, hover, editing and hints do not own their shapes, so ShapeDestroyed must clear
 * them before the memory goes. Copy and paste travel as XML text.
 */
#include "cad/CADDocument.h"

#include "cad/CADDevice.h"
#include "cad/CADHandles.h"
#include "cad/CADLocali.h"
#include "cad/CADShape.h"
#include "cad/CADUtil.h"
#include "cad/CADXml.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

namespace kelvo::cad {

namespace {
constexpr const char *kCADDocumentUnit = "Lib\\CADDocuments\\CADDocument";
} // namespace

// ---------------------------------------------------------------- base

TCADDocumentBase::~TCADDocumentBase()
{
    // With the flag up, a RemoveDevice call made while a device detaches does not promote another
    // device to active.
    FDestroying = true;
    // Walks a copy, so a device that takes itself out of FDevices while detaching does not
    // invalidate the loop.
    for (TCADDevice *d : std::vector<TCADDevice *>(FDevices))
        d->SetDocument(nullptr);
    // The member list is emptied before the calls, so a listener that answers DocumentFreed with
    // RemoveListener does not disturb the list being walked.
    const std::vector<ICADComponent *> listeners = std::move(FListeners);
    FListeners.clear();
    for (ICADComponent *l : listeners)
        l->DocumentFreed(this);
}

// Null and already attached devices are ignored, so FDevices holds each device once. The first
// device to arrive becomes the active one.
void TCADDocumentBase::AddDevice(TCADDevice *device)
{
    if (!device || std::find(FDevices.begin(), FDevices.end(), device) != FDevices.end())
        return;
    FDevices.push_back(device);
    if (FDevices.size() == 1)
        SetActiveDevice(device);
}

// The active pointer is cleared before the erase, so it never names a device that has left the
// list. With A, B and C attached and A active, removing A reports A to null and then null to B.
void TCADDocumentBase::RemoveDevice(TCADDevice *device)
{
    if (device == FActiveDevice)
        SetActiveDevice(nullptr);
    FDevices.erase(std::remove(FDevices.begin(), FDevices.end(), device), FDevices.end());
    if (!FActiveDevice && !FDevices.empty() && !FDestroying)
        SetActiveDevice(FDevices.front());
}

void TCADDocumentBase::SetActiveDevice(TCADDevice *device)
{
    if (device == FActiveDevice)
        return;
    TCADDevice *old = FActiveDevice;
    // The hook runs before the assignment, so a handler that reads the active device still finds
    // the old one and must use its arguments for the new one.
    if (OnChangeActiveCanvas)
        OnChangeActiveCanvas(this, old, device);
    FActiveDevice = device;
}

// A null device means every attached device.
void TCADDocumentBase::InvalidateDevices(TCADDevice *device)
{
    if (device) {
        device->Invalidate();
        return;
    }
    for (TCADDevice *d : FDevices)
        d->Invalidate();
}

// Raises a counter in each device without asking for a repaint, so a caller that wants the picture
// redrawn must also invalidate.
void TCADDocumentBase::SceneChanged()
{
    for (TCADDevice *d : FDevices)
        ++d->SceneVersion;
}

void TCADDocumentBase::BeginDevicesUpdate()
{
    for (TCADDevice *d : FDevices)
        d->BeginUpdate();
}

void TCADDocumentBase::EndDevicesUpdate()
{
    for (TCADDevice *d : FDevices)
        d->EndUpdate();
}

void TCADDocumentBase::NotifyListeners(int code)
{
    // The cast gives null when the object is not a TCADDocument, which includes the time when the
    // derived part is already destroyed, so a listener can receive a null document.
    auto *doc = dynamic_cast<TCADDocument *>(this);
    // A copy is walked because a listener may add or remove listeners from within Notify.
    for (ICADComponent *l : std::vector<ICADComponent *>(FListeners))
        l->Notify(doc, code);
}

void TCADDocumentBase::AddListener(ICADComponent *listener)
{
    if (!listener)
        return;
    // Unlike AddDevice there is no check for duplicates: a listener added twice is notified twice,
    // and RemoveListener takes out both entries.
    FListeners.push_back(listener);
    listener->Notify(dynamic_cast<TCADDocument *>(this), 3);
}

void TCADDocumentBase::RemoveListener(ICADComponent *listener)
{
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), listener), FListeners.end());
}

TCADDevice *TCADDocumentBase::GetDevice(int index) const
{
    return index >= 0 && index < GetDeviceCount() ? FDevices[static_cast<size_t>(index)] : nullptr;
}

// ---------------------------------------------------------------- helpers

TUserBox::TUserBox(TCADDocument *document) : FDocument(document)
{
    Assert(document != nullptr, kCADDocumentUnit, "Documento del riquadro");
}

// The corners are not sorted: an Offset of (-3, 4, 0) puts the second corner's X below the first.
// Callers that need ordered corners must sort them, as GetScreenRect does.
TBox TUserBox::GetRect() const { return TBox{BasePoint, VectorAdd(BasePoint, Offset)}; }
TBox TUserBox::GetDrawnRect() const { return TBox{BasePoint, VectorAdd(BasePoint, DrawnOffset)}; }

// The offset is measured from the plane's origin, so BasePoint plays no part. A drag of 5 along
// one plane axis and 0 along the other fails the strict test but passes the loose one.
bool TUserBox::HasArea(bool strict) const
{
    TVector3 o = VectorAdd(Plane.Origin(), Offset);
    TVector2 d = Plane.WorldToPlane(o);
    return strict ? (d.X != 0 && d.Y != 0) : (d.X != 0 || d.Y != 0);
}

// Sorting happens after the conversion to client coordinates, because the view can turn or mirror
// the axes and so change which corner is the smaller.
TRect TUserBox::GetScreenRect(const TCADDevice &device) const
{
    TPoint a = device.WorldToClient(BasePoint), b = device.WorldToClient(VectorAdd(BasePoint, Offset));
    return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

void TUserBox::Reset()
{
    Active = false;
    DrawnOffset = Offset = BasePoint = ZeroVector;
}

// Drops the first entry for the shape and returns at once, so the index is not used again on the
// shortened list.
void TShapeSelections::RemoveShape(TCADShape *shape)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Shape == shape) {
            Items.erase(Items.begin() + static_cast<long>(i));
            Next();
            return;
        }
}

// On false, both output arguments keep whatever the caller had in them.
bool TShapeSelections::GetCurrent(TCADHitTestInfo &hit, TCADShape *&shape) const
{
    if (Current < 0 || Current >= static_cast<int>(Items.size()))
        return false;
    hit = Items[static_cast<size_t>(Current)].HitInfo;
    shape = Items[static_cast<size_t>(Current)].Shape;
    return true;
}

// ---------------------------------------------------------------- object-snap settings

void TCADOSnapParams::SetRectSize(int v)
{
    if (v != FRectSize) {
        FRectSize = v;
        Changed();
    }
}
void TCADOSnapParams::SetTollerance(int v)
{
    if (v != FTollerance) {
        FTollerance = v;
        Changed();
    }
}
void TCADOSnapParams::SetColor(TColor v)
{
    if (v != FColor) {
        FColor = v;
        Changed();
    }
}
void TCADOSnapParams::SetControlColor(TColor v)
{
    if (v != FControlColor) {
        FControlColor = v;
        Changed();
    }
}
void TCADOSnapParams::SetEnabled(bool v)
{
    if (v != FEnabled) {
        FEnabled = v;
        Changed();
    }
}
void TCADOSnapParams::SetAllowOSnap(TOSnapHitTests v)
{
    // The ohtNone bit is stripped before the comparison, so a set that differs only in that bit
    // counts as no change and the saved form has nothing to lose when it is shifted.
    v = static_cast<TOSnapHitTests>(v & ~OSnapBit(ohtNone));
    if (v != FAllow) {
        FAllow = v;
        Changed();
    }
}
// OnChange is not copied, so parameters that belong to a document go on reporting to that
// document. The change is reported once, and even when all values were equal.
void TCADOSnapParams::Assign(const TCADOSnapParams &s)
{
    FRectSize = s.FRectSize;
    FTollerance = s.FTollerance;
    FColor = s.FColor;
    FControlColor = s.FControlColor;
    FEnabled = s.FEnabled;
    FAllow = s.FAllow;
    Changed();
}

void TCADOSnapParams::SaveToXml(TXmlWriter *writer) const
{
    writer->BeginSection("OSnap");
    writer->WriteBoolean("Enabled", FEnabled);
    // Bit 0 is ohtEnd: the set shifted down past ohtNone.
    writer->WriteInteger("Allow", static_cast<int32_t>(FAllow >> 1));
    writer->WriteColor("Color", FColor);
    writer->WriteColor("CtrlColor", FControlColor);
    writer->WriteInteger("Dim", FRectSize);
    writer->WriteInteger("Tol", FTollerance);
    writer->EndSection();
}

// Fields are set directly instead of through the setters, so the whole load reports one change at
// the end. Without an OSnap section the current settings stay and nothing is reported.
void TCADOSnapParams::LoadFromXml(TXmlReader *reader)
{
    if (!reader->SectionExists("OSnap"))
        return;
    reader->BeginSection("OSnap");
    try {
        // After the first value the reads pass no name, so their order has to follow the write
        // order in SaveToXml.
        FEnabled = reader->ReadBoolean(true, "Enabled");
        const int32_t allow = reader->ReadInteger(1023);
        // Undoes the shift made on saving and keeps ten bits: 1023 becomes 2046, which is bits 1
        // to 10, and a stored 3 becomes 6. The unsigned cast keeps a negative number from being
        // shifted as a signed one.
        FAllow = static_cast<TOSnapHitTests>((static_cast<uint32_t>(allow) & 0x3FF) << 1);
        FColor = reader->ReadColor(0x808000);
        FControlColor = reader->ReadColor(0x0000FF);
        FRectSize = reader->ReadInteger(5);
        FTollerance = reader->ReadInteger(12);
    } catch (...) {
        reader->EndSection();
        throw;
    }
    reader->EndSection();
    Changed();
}

// ---------------------------------------------------------------- document

TCADDocument::TCADDocument() : FStateTimer(1, [this] { StateTimerTick(); })
{
    // Held as a replaceable function. The steady clock does not jump when the system time is
    // changed, so differences between two readings stay meaningful.
    TickCount = [] {
        return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count());
    };
    FLayers = std::make_unique<TCADLayerList>(
        this, [](TCADLayerList *owner) { return std::make_unique<TCADLayer>(owner); });
    FUserBox = std::make_unique<TUserBox>(this);
    FOSnapParams.OnChange = [this] { OSnapParamsChanged(); };
    FPage = std::make_unique<TCADPage>(this);
    // Set last, so that a change reported while the page is being built does not leave a new
    // document marked as modified.
    FModified = false;
}

// Timers go first because their callbacks hold this pointer. The shapes are released here and not
// by the member destructors, so that a dying shape can still call ShapeDestroyed on a document
// whose members exist. FDestroying silences the hooks in the meantime.
TCADDocument::~TCADDocument()
{
    FDestroying = true;
    FHintTimer.reset();
    FHotzoneTimer.reset();
    FInsertingShape.reset();
    FPage.reset();
    FPendingDeletes.clear();
    FStateTimer.SetHost(nullptr);
}

// Timers that already exist are handed the new host here; those created later take it from
// FTimerHost.
void TCADDocument::SetTimerHost(ICADTimerHost *host)
{
    FTimerHost = host;
    FStateTimer.SetHost(host);
    if (FHintTimer)
        FHintTimer->SetHost(host);
    if (FHotzoneTimer)
        FHotzoneTimer->SetHost(host);
}

// --- update bracket

void TCADDocument::BeginUpdate(bool lockDevices)
{
    // Only the outermost call decides about locking the devices. DuplicateSelection opens with
    // false, so the bracket with true that PasteText nests inside it does not lock them.
    if (FUpdateCount == 0 && lockDevices) {
        BeginDevicesUpdate();
        FDevicesLocked = true;
    }
    ++FUpdateCount;
}

// Closing the outermost bracket unlocks the devices first and then sends each kind of pending
// event at most once. Every flag is lowered before its handler runs, so a handler may open a
// bracket of its own without the same event being sent again.
void TCADDocument::EndUpdate()
{
    if (FUpdateCount <= 0) {
        // An unbalanced close must not shift every later bracket.
        FUpdateCount = 0;
        throw EAssertionFailed(detail::kEndUpdateMsg);
    }
    if (--FUpdateCount > 0)
        return;
    if (FDevicesLocked) {
        FDevicesLocked = false;
        EndDevicesUpdate();
    }
    // The null shape tells the handler that the change is not tied to one shape, since several may
    // have been merged.
    if (FPendingShapeChanged) {
        FPendingShapeChanged = false;
        if (OnShapeChanged)
            OnShapeChanged(this, nullptr);
    }
    if (FPendingSelection) {
        FPendingSelection = false;
        if (OnSelectionChanged)
            OnSelectionChanged(this);
    }
    // Sends the focus as it stands now, so a shape that held it only briefly inside the bracket is
    // not reported.
    if (FPendingFocus) {
        FPendingFocus = false;
        if (OnFocusShape)
            OnFocusShape(this, FFocusedShape);
    }
    // Comes after the events so that the range takes in whatever their handlers did to the shapes.
    if (FPendingAutoRange) {
        FPendingAutoRange = false;
        UpdateAutoRange();
    }
}

// --- notifications

void TCADDocument::DoShapeChanged(TCADShape *shape)
{
    // Set even during destruction or inside a bracket; only the notification can be dropped or
    // postponed.
    FModified = true;
    if (FDestroying)
        return;  // nobody listens to a document going away
    // Not postponed by a bracket: the views' version moves with each change, while the hook waits
    // for EndUpdate.
    SceneChanged();
    if (FUpdateCount > 0) {
        FPendingShapeChanged = true;
        return;
    }
    if (OnShapeChanged)
        OnShapeChanged(this, shape);
}

void TCADDocument::DoSelectionChanged()
{
    if (FDestroying)
        return;  // nobody listens to a document going away
    SceneChanged();
    if (FUpdateCount > 0) {
        FPendingSelection = true;
        return;
    }
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

void TCADDocument::DoFocusShape(TCADShape *shape)
{
    if (FDestroying)
        return;  // nobody listens to a document going away
    if (FUpdateCount > 0) {
        // The argument is not stored, because EndUpdate reads FFocusedShape. A caller must
        // therefore have updated that field first, as SetFocusedShape does.
        FPendingFocus = true;
        return;
    }
    if (OnFocusShape)
        OnFocusShape(this, shape);
}

void TCADDocument::DoDocumentChanged()
{
    FModified = true;
    if (FDestroying)
        return;  // nobody listens to a document going away
    if (OnDocumentChanged)
        OnDocumentChanged(this);
}

void TCADDocument::DoShapeChangePosition(TCADShape *shape)
{
    if (FDestroying)
        return;  // nobody listens to a document going away
    if (OnShapeChangePosition)
        OnShapeChangePosition(this, shape);
}
void TCADDocument::DoShapeInsertClosed(TCADShape *shape)
{
    if (OnShapeInsertClosed)
        OnShapeInsertClosed(this, shape);
}
void TCADDocument::DoShapeEditClosed(TCADShape *shape)
{
    if (OnShapeEditClosed)
        OnShapeEditClosed(this, shape);
}
void TCADDocument::DoShapeListChanged()
{
    if (FDestroying)
        return;  // nobody listens to a document going away
    SceneChanged();
    if (OnShapeListChanged)
        OnShapeListChanged(this);
}
void TCADDocument::DoBeforeLoad(bool onDuplicate)
{
    if (OnBeforeLoad)
        OnBeforeLoad(this, onDuplicate);
}
void TCADDocument::DoAfterLoad(bool onDuplicate)
{
    if (OnAfterLoad)
        OnAfterLoad(this, onDuplicate);
}

// Any hit other than htShape counts as no shape. The hook fires before the field changes and also
// when the shape is the same as before, so handlers compare the two arguments themselves.
void TCADDocument::SetMouseOverShape(TCADHitTestInfo hit, TCADShape *shape)
{
    if (FDestroying)
        return;
    TCADShape *now = hit == htShape ? shape : nullptr;
    TCADShape *previous = FMouseOverShape;
    if (OnMouseOverShape)
        OnMouseOverShape(this, previous, now);
    FMouseOverShape = now;
}

// --- shapes

int TCADDocument::GetShapeCount() const { return FPage ? FPage->GetChildCount() : 0; }

// The page test matters during destruction too: resetting the unique_ptr nulls it before the page
// is deleted, so code called by dying shapes sees an empty document.
TCADShape *TCADDocument::GetShape(int index) const { return FPage ? FPage->GetChild(index) : nullptr; }

// Takes ownership in every case: without a page the shape is deleted and -1 returned, and the
// caller's pointer is then dead.
int TCADDocument::AddShape(TCADShape *shape)
{
    if (!FPage) {
        delete shape;
        return -1;
    }
    int index = FPage->AddChild(shape);
    DoShapeListChanged();
    return index;
}

// References are dropped while the shape is still alive, because the focus and hover hooks run
// here and may look at it. An index with no shape is ignored.
void TCADDocument::DeleteShape(int index)
{
    TCADShape *s = GetShape(index);
    if (!s)
        return;
    if (FFocusedShape == s)
        SetFocusedShape(nullptr);
    if (DragShape == s)
        DragShape = nullptr;
    if (FMouseOverShape == s)
        SetMouseOverShape(htNone, nullptr);
    FPage->DeleteChild(index);
    FHitCycle.Clear();
    DoShapeListChanged();
}

// Matches by pointer and does nothing when the shape is not directly on the page, which lets
// FlushPendingDeletes pass pointers that have already left it.
void TCADDocument::RemoveShape(TCADShape *shape)
{
    for (int i = GetShapeCount() - 1; i >= 0; --i)
        if (GetShape(i) == shape) {
            DeleteShape(i);
            return;
        }
}

TCADShape *TCADDocument::ExtractShape(TCADShape *shape)
{
    if (!FPage || !shape)
        return nullptr;
    TCADShape *s = FPage->ExtractChild(shape);
    FHitCycle.RemoveShape(shape);
    DoShapeListChanged();
    return s;
}

void TCADDocument::ResetLayers()
{
    FLayers->Reset();
    // The page is moved to the list's current layer after the reset, so that it does not stay on a
    // layer the reset has replaced.
    if (FPage)
        FPage->SetLayer(FLayers->Current());
}

void TCADDocument::Clear()
{
    if (FPage)
        FPage->Clear();
    // Clearing the page can queue further deletions, so the queue is emptied afterwards and then
    // checked.
    FlushPendingDeletes();
    Assert(FPendingDeletes.empty(), kCADDocumentUnit, "Cancellazioni in sospeso");
}

// Each shape is queued once, and null is ignored.
void TCADDocument::AddPendingDelete(TCADShape *shape)
{
    if (shape && std::find(FPendingDeletes.begin(), FPendingDeletes.end(), shape) == FPendingDeletes.end())
        FPendingDeletes.push_back(shape);
}

void TCADDocument::FlushPendingDeletes()
{
    // Takes the front entry out before removing the shape and looks at the list afresh each time
    // round. Removing one shape can drop or add entries through ShapeDestroyed and
    // AddPendingDelete, which would break an iterator.
    while (!FPendingDeletes.empty()) {
        TCADShape *s = FPendingDeletes.front();
        FPendingDeletes.erase(FPendingDeletes.begin());
        RemoveShape(s);
    }
}

// Compares and forgets the pointer in each place that may hold it; it does not free the shape. It
// has to run before the memory is released, since the focus and destroy hooks are called from
// here.
void TCADDocument::ShapeDestroyed(TCADShape *shape)
{
    if (FFocusedShape == shape) {
        FFocusedShape = nullptr;
        DoFocusShape(nullptr);
    }
    if (FEditShape == shape)
        FEditShape = nullptr;
    if (DragShape == shape)
        DragShape = nullptr;
    if (FMouseOverShape == shape)
        FMouseOverShape = nullptr;
    // A hint timer left running would read the text of a shape that no longer exists.
    if (FHintShape == shape)
        HideShapeHint();
    FHitCycle.RemoveShape(shape);
    FPendingDeletes.erase(std::remove(FPendingDeletes.begin(), FPendingDeletes.end(), shape), FPendingDeletes.end());
    if (!FDestroying && OnShapeDestroy)
        OnShapeDestroy(this, shape);
}

// The DoCreateShape hook replaces the class lookup completely, even when it returns null. The
// caller owns the result and must handle null, which is also what an unknown class name gives.
TCADShape *TCADDocument::CreateShape(const std::string &className)
{
    if (DoCreateShape)
        return DoCreateShape(className);
    TCADShapeClass cls = FindShapeClass(className);
    if (!cls)
        return nullptr;
    return cls->Create(this).release();
}

// --- selection

int TCADDocument::GetSelectedCount() const
{
    int n = 0;
    for (int i = 0; i < GetShapeCount(); ++i)
        if (GetShape(i)->GetSelected())
            ++n;
    return n;
}

// Counts from the end of the list, so 0 is the last selected shape. With shapes 0, 2 and 5
// selected, n = 0 gives shape 5 and n = 2 gives shape 0. A negative n, or one past the count,
// gives null.
TCADShape *TCADDocument::GetSelectedShape(int n) const
{
    for (int i = GetShapeCount() - 1; i >= 0; --i)
        if (GetShape(i)->GetSelected() && n-- == 0)
            return GetShape(i);
    return nullptr;
}

void TCADDocument::ClearSelection()
{
    // The bracket merges the changes of all the shapes into a single selection event.
    BeginUpdate(false);
    try {
        for (int i = GetShapeCount() - 1; i >= 0; --i)
            GetShape(i)->SetSelected(false);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCADDocument::ToggleSelection(TCADShape *shape)
{
    if (!shape)
        return;
    shape->SetSelected(!shape->Selected());
    if (shape->GetSelected())
        SetFocusedShape(shape);
}

void TCADDocument::SetFocusedShape(TCADShape *shape)
{
    if (shape == FFocusedShape)
        return;
    FFocusedShape = shape;
    DoFocusShape(shape);
}

// An empty selection also gives true, so callers that need something to copy must check the count
// as well.
bool TCADDocument::CanCopySelection() const
{
    for (int i = 0; i < GetShapeCount(); ++i) {
        TCADShape *s = GetShape(i);
        if (s->GetSelected() && !s->IsCopyable())
            return false;
    }
    return true;
}

void TCADDocument::DeleteSelection()
{
    BeginUpdate(false);
    bool deleted = false;
    try {
        int i = 0;
        while (i < GetShapeCount()) {
            TCADShape *s = GetShape(i);
            if (s->GetSelected() && s->CanDelete()) {
                const int before = GetShapeCount();
                deleted = true;
                DeleteShape(i);
                // The count did not fall, so the deletion was only queued. The queue is carried
                // out now and the scan starts again from 0, because the removals may have moved
                // any index.
                if (GetShapeCount() >= before) {
                    FlushPendingDeletes();
                    i = 0;
                }
                // The index stays where it is, since the next shape has slid into the freed place.
                continue;
            }
            ++i;
        }
        FlushPendingDeletes();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The views' kept pictures still hold what went.
    if (deleted)
        InvalidateDevices();
}

void TCADDocument::BeginEditShape(TCADShape *shape)
{
    // Closing the previous edit also moves the state off stEditShape. Otherwise the SetState below
    // would find the state unchanged and return without doing its work.
    EndEditShape(false);
    if (shape && shape->CanEdit()) {
        SetState(stEditShape);
        FEditShape = shape;
        shape->BeginEdit();
    }
}

// The field is cleared before the calls, so a handler that ends the edit again finds nothing to
// do. The closing hook runs before the shape takes over or discards the changes.
void TCADDocument::EndEditShape(bool accept)
{
    if (FState == stEditShape)
        SetStateDeferred(stIdle);
    if (FEditShape) {
        TCADShape *s = FEditShape;
        FEditShape = nullptr;
        DoShapeEditClosed(s);
        s->EndEdit(accept);
    }
}

// --- range and settings

void TCADDocument::SetRange(const TBox &box)
{
    if (BoxEqual(box, FRange))
        return;
    FRange = box;
    // FRange is stored first because the devices are asked to refresh from the document's new
    // range.
    for (TCADDevice *d : FDevices)
        d->UpdateRange();
}

void TCADDocument::SetAutoRange(bool v)
{
    FAutoRange = v;
    if (v)
        UpdateAutoRange();
}

// An empty document keeps its last range. Inside a bracket the work is put off to EndUpdate, which
// saves measuring every shape after each change. FAutoRange is not tested here, so that is up to
// the caller.
void TCADDocument::UpdateAutoRange()
{
    if (GetShapeCount() == 0)
        return;
    if (FUpdateCount > 0) {
        FPendingAutoRange = true;
        return;
    }
    TBox box;
    for (int i = 0; i < GetShapeCount(); ++i) {
        TBox b;
        GetShape(i)->GetBox(false, b);
        box = i == 0 ? b : BoxUnion(box, b);
    }
    SetRange(box);
}

// Adjusts the range for one shape without measuring the others where possible. Growing is a plain
// union; otherwise the range is rebuilt from the remaining shapes, and only if this one lay on its
// border.
void TCADDocument::ExtendAutoRange(TCADShape *shape, bool grow)
{
    if (GetShapeCount() == 0 || !shape)
        return;
    if (FUpdateCount > 0) {
        FPendingAutoRange = true;
        return;
    }
    TBox sb;
    shape->GetBox(false, sb);
    if (grow) {
        SetRange(BoxUnion(FRange, sb));
        return;
    }
    // With a range of 0 to 10 on each axis, a shape from 2 to 5 holds up no side and can go
    // unnoticed, while one from 5 to 10 reaches the maximum and forces a rebuild. In a flat
    // drawing the Z values coincide, so the rebuild always happens.
    const bool touches = FRange.Min.X == sb.Min.X || FRange.Min.Y == sb.Min.Y || FRange.Min.Z == sb.Min.Z ||
                         FRange.Max.X == sb.Max.X || FRange.Max.Y == sb.Max.Y || FRange.Max.Z == sb.Max.Z;
    if (!touches)
        return;
    bool any = false;
    // Starts from the shape's own box, which is the result only when there is no other shape; the
    // first other box replaces it.
    TBox box = sb;
    for (int i = 0; i < GetShapeCount(); ++i) {
        TCADShape *s = GetShape(i);
        if (s == shape)
            continue;
        TBox b;
        s->GetBox(false, b);
        box = any ? BoxUnion(box, b) : b;
        any = true;
    }
    SetRange(box);
}

TBox TCADDocument::GetUserInputRange() { return OnGetUserInputRange ? OnGetUserInputRange(FRange) : FRange; }

// Shows and unlocks one layer and hides and locks the others up to a limit. Layer 0 is never
// switched. With 5 layers, index 2 and count 3, layers 1 and 3 are hidden, 2 is shown and 4 is
// left alone; a count below 1 covers them all.
void TCADDocument::SetCurrentLayer(int index, int count)
{
    const int last = count < 1 ? FLayers->Count() - 1 : std::min(count, FLayers->Count() - 1);
    for (int i = 1; i <= last; ++i) {
        TCADLayer *l = FLayers->GetLayer(i);
        const bool on = i == index;
        l->SetVisible(on);
        l->SetLocked(!on);
    }
    if (index >= 0 && index < FLayers->Count())
        FLayers->SetCurrent(FLayers->GetLayer(index));
}

void TCADDocument::SetSnapToGrid(bool v)
{
    if (v == FSnapToGrid)
        return;
    FSnapToGrid = v;
    NotifyListeners(1);
}

void TCADDocument::SetOrtho(bool v)
{
    if (v == FOrtho)
        return;
    FOrtho = v;
    NotifyListeners(1);
}

void TCADDocument::SetOSnapParams(const TCADOSnapParams &v)
{
    FOSnapParams.Assign(v);
    NotifyListeners(1);
}

void TCADDocument::OSnapParamsChanged()
{
    // A marker found under the old settings may no longer be valid, so the remembered snaps are
    // dropped before listeners hear of the change.
    if (FActiveDevice && !FActiveDevice->RepaintsOverlays())
        FActiveDevice->OSnapMarkerShown = false;
    CurrentOSnap = TOSnapInfo{};
    InsertOSnap = TOSnapInfo{};
    NotifyListeners(1);
}

void TCADDocument::SetHotzoneScrolling(TCADHZScrollingType v)
{
    if (v == FHotzoneScrolling)
        return;
    FHotzoneScrolling = v;
    if (v == hzsNoScroll) {
        FHotzoneTimer.reset();
        FHZScrolling = false;
    }
    else if (!FHotzoneTimer) {
        FHZScrolling = false;
        FHotzoneTimer = std::make_unique<TCADTimer>(50, [this] {
            if (FActiveDevice)
                HotzoneScroll(*FActiveDevice, LastShift.Point);
        });
        FHotzoneTimer->SetHost(FTimerHost);
    }
}

void TCADDocument::SetRepeatInsert(int mode)
{
    if (mode == FRepeatInsert)
        return;
    FRepeatInsert = mode;
    // Turning repetition off also cancels the insertion under way.
    if (mode == 0 && (FState == stInsert || FState == stPlace))
        EndInsert(false);
}

void TCADDocument::SaveSettings(TXmlWriter *writer, TCADDevice *device)
{
    writer->BeginSection("Parameters");
    writer->WriteVector("Range1", FRange.Min);
    writer->WriteVector("Range2", FRange.Max);
    writer->WriteBoolean("SnapGrid", FSnapToGrid);
    writer->WriteFloat("SnapSize", SnapSize);
    writer->WriteFloat("SnapAngle", StepAngle);
    writer->WriteBoolean("Ortho", FOrtho);
    FOSnapParams.SaveToXml(writer);
    if (device)
        device->SaveToXml(writer, 0);
    writer->EndSection();
}

// The values after Range1 are read without a name, so the order must match SaveSettings. They are
// gathered in locals before any is applied, so a read that throws here leaves the range, grid and
// snap values as they were.
void TCADDocument::LoadSettings(TXmlReader *reader, TCADDevice *device)
{
    reader->BeginSection();
    try {
        TVector3 r1 = reader->ReadVector(ZeroVector, "Range1");
        TVector3 r2 = reader->ReadVector(ZeroVector);
        const bool snapGrid = reader->ReadBoolean(false);
        const double snapSize = reader->ReadFloat("", 1);
        const double snapAngle = reader->ReadFloat("", 0);
        const bool ortho = reader->ReadBoolean(false);
        SetRange(TBox{r1, r2});
        SetSnapToGrid(snapGrid);
        SetOrtho(ortho);
        SnapSize = snapSize;
        StepAngle = snapAngle;
        FOSnapParams.LoadFromXml(reader);
        if (device)
            device->LoadFromXml(reader, 0);
    } catch (...) {
        reader->EndSection();
        throw;
    }
    reader->EndSection();
}

// --- state

void TCADDocument::LeaveState()
{
    switch (FState) {
    case stDragShapes:
        EndDrag(false);
        break;
    case stSelectWindow:
        EndSelectionWindow(false);
        break;
    case stPlace:
        EndInsert(false);
        break;
    case stZoomWindow:
        EndZoomWindow(false);
        break;
    case stEditShape:
        if (FEditShape) {
            // Done here without EndEditShape, which would set FState to stIdle and start the
            // deferred report in the middle of a SetState.
            TCADShape *s = FEditShape;
            FEditShape = nullptr;
            DoShapeEditClosed(s);
            s->EndEdit(false);
        }
        break;
    default:
        break;
    }
}

void TCADDocument::SetState(TCADDocumentState state)
{
    if (state == FState)
        return;
    PanMode = false;
    CurrentOSnap = TOSnapInfo{};
    HideShapeHint();
    // Must come before FState changes, because LeaveState and the methods it calls choose their
    // work by the old state.
    LeaveState();
    FUserBox->Active = false;
    DragGhostShown = false;
    if (FActiveDevice)
        FActiveDevice->Invalidate();
    FState = state;
    if (state == stIdle || state == stInsert)
        InsertOSnap = TOSnapInfo{};
    if (state == stIdle && FInsertingShape) {
        // The shape is moved to a local so that FInsertingShape is already empty when the hooks
        // run. It is freed at the end of the block, after ShapeDestroyed has cleared the
        // references to it.
        std::unique_ptr<TCADShape> s = std::move(FInsertingShape);
        DoShapeInsertClosed(nullptr);
        ShapeDestroyed(s.get());
    }
    if (state != stIdle)
        SetMouseOverShape(htNone, nullptr);
    NotifyListeners(4);
    // LeaveState can start this timer, for example through EndInsert. Stopping it here leaves just
    // the direct OnChangeState call below.
    FStateTimer.SetEnabled(false);
    if (OnChangeState)
        OnChangeState(this);
}

// Changes the state without cancelling the running operation or notifying listeners. OnChangeState
// follows from the timer, once the caller has finished its own clean-up.
void TCADDocument::SetStateDeferred(TCADDocumentState state)
{
    FState = state;
    FStateTimer.SetEnabled(true);
}

void TCADDocument::StateTimerTick()
{
    FStateTimer.SetEnabled(false);
    if (!FDestroying && OnChangeState)
        OnChangeState(this);
}

// Gives the corner and signed extent for the shape being inserted. A click without a drag uses the
// shape's own size; a drag sets the two in-plane sizes and takes the depth from the shape.
void TCADDocument::GetInsertRect(TVector3 &origin, TVector3 &extent) const
{
    const TUserBox &box = *FUserBox;
    TCADShape *s = FInsertingShape.get();
    const TCADPlane &plane = FActiveDevice ? FActiveDevice->DrawingPlane : box.Plane;
    origin = box.BasePoint;
    // With X and Y as plane axes, an offset of (30, 20, 5) and a shape size of (10, 10, 4) give an
    // extent of (30, 20, 4): the offset along the normal is discarded.
    const double e1 = VectorDot(box.Offset, plane.Axis1()), e2 = VectorDot(box.Offset, plane.Axis2());
    if ((e1 == 0 && e2 == 0) || !s) {
        extent = s ? s->DocSize() : ZeroVector;
        return;
    }
    const double depth = s ? VectorDot(s->DocSize(), plane.Normal()) : 0;
    extent = VectorAdd(VectorAdd(VectorScale(plane.Axis1(), e1), VectorScale(plane.Axis2(), e2)),
                       VectorScale(plane.Normal(), depth));
}

// Finishes or cancels an insertion, and may start the next. A shape still missing points stays as
// FInsertingShape and the method returns early. An accepted one goes to the page; a cancelled one
// is reported, forgotten and freed.
void TCADDocument::EndInsert(bool accept)
{
    if (!FInsertingShape) {
        if (FState == stInsert || FState == stPlace)
            SetStateDeferred(stIdle);
        return;
    }
    TCADShape *s = FInsertingShape.get();
    // A shape that needs a host and has none cannot be accepted, so the request becomes a
    // cancellation.
    if (accept && s->MagnetParams().RequiresHost && !s->MagnetHost())
        accept = false;
    // ValidateInsert is called for a cancellation as well, and accept is read again afterwards, so
    // it is the value left after this step that decides the outcome.
    if (!accept)
        s->ValidateInsert(accept);
    else if (!s->IsInsertComplete()) {
        s->ValidateInsert(accept);
        if (accept)
            return;  // the next point is awaited
    }
    TCADDevice *device = FActiveDevice;
    TUserBox &box = *FUserBox;
    // The last point is taken in client coordinates before the box is closed; repeat mode 2 uses
    // it to look for snap points on the finished shape.
    TPoint kept;
    if (FRepeatInsert == 2 && accept && device)
        kept = device->WorldToClient(VectorAdd(box.BasePoint, box.Offset));
    box.Active = false;
    DragGhostShown = false;
    if (device)
        device->Invalidate();
    // When another shape follows, the deferred idle report is not started, since the state is
    // about to become an insertion again.
    const bool repeat = accept && FRepeatInsert != 0;
    if (FState != stIdle) {
        FState = stIdle;
        if (!repeat)
            FStateTimer.SetEnabled(true);
    }
    const int placeMode = PlaceMode;
    std::unique_ptr<TCADShape> next;
    if (accept) {
        BeginDevicesUpdate();
        try {
            TVector3 origin, extent;
            GetInsertRect(origin, extent);
            try {
                if (device)
                    s->SetDocRect(*device, origin, extent);
                else
                    s->SetDocBox(VectorMin(origin, VectorAdd(origin, extent)), VectorAbs(extent));
            } catch (const EAbort &) {
                // The shape refused its last point (off the grid, a degenerate figure): the
                // insertion ends without it; the listener may say why.
                EndDevicesUpdate();
                std::unique_ptr<TCADShape> gone = std::move(FInsertingShape);
                if (OnShapeInsertRefused)
                    OnShapeInsertRefused(this, gone.get());
                DoShapeInsertClosed(nullptr);
                ShapeDestroyed(gone.get());
                gone.reset();
                FlushPendingDeletes();
                DragShape = nullptr;
                FMouseOverShape = nullptr;
                return;
            }
            FlushPendingDeletes();
            s->SetLayer(FLayers->Current());
            // Ownership is given up just before AddShape takes it, so the shape never has two
            // owners.
            FInsertingShape.release();
            AddShape(s);
            DoShapeInsertClosed(s);
            s->Invalidate();
            // In a repeating insertion the finished shape is left unselected.
            if (FRepeatInsert == 0)
                s->SetSelected(true);
            InsertOSnap = TOSnapInfo{};
            if (repeat) {
                TCADShape *n = CreateShape(s->ClassName());
                if (!n) {
                    DragShape = nullptr;
                    FMouseOverShape = nullptr;
                    EndDevicesUpdate();
                    if (OnChangeState)
                        OnChangeState(this);
                    return;
                }
                // Owned by the local until it is handed on, so an exception in the lines below
                // frees the copy.
                next.reset(n);
                n->Assign(*s);
                if (FRepeatInsert == 2 && device) {
                    TOSnapPointList list;
                    // Chooses the snap for the next shape from the points of the one just placed,
                    // near the last client point, so that the new shape can join it.
                    s->FindOSnapPoints(*device, list, nullptr, kept, nullptr);
                    InsertOSnap = ChooseBestOSnap(*device, list);
                }
            }
        } catch (...) {
            EndDevicesUpdate();
            throw;
        }
        EndDevicesUpdate();
    } else {
        std::unique_ptr<TCADShape> gone = std::move(FInsertingShape);
        DoShapeInsertClosed(nullptr);
        ShapeDestroyed(gone.get());
        gone.reset();
        FlushPendingDeletes();
    }
    DragShape = nullptr;
    FMouseOverShape = nullptr;
    if (!next)
        return;
    // The next shape is started only after the devices are unlocked and the old references
    // cleared. Mode 2 begins it at the end point of the last one, which makes a chain; other modes
    // wait for a new point.
    if (placeMode == 0)
        InsertShape(next.release(), true);
    else if (FRepeatInsert == 2) {
        const TVector3 base = VectorAdd(box.BasePoint, box.Offset);
        // Saved across the call because a change of state can reset InsertOSnap.
        const TOSnapInfo snap = InsertOSnap;
        PlaceShapeAt(next.release(), base, true);
        InsertOSnap = snap;
    } else
        PlaceShape(next.release());
}

void TCADDocument::SetPanMode(bool value)
{
    if (value == PanMode)
        return;
    // These states cannot go on beneath panning and are ended; others, such as an insertion, stay
    // in force while the view is moved.
    if (value && (FState == stEditShape || FState == stZoomWindowArmed || FState == stZoomWindow || FState == stOrbit))
        SetState(stIdle);
    // Assigned after SetState, which switches PanMode off.
    PanMode = value;
    if (FActiveDevice)
        FActiveDevice->Cursor = value ? crCADPan : GetStateCursor(FState);
    NotifyListeners(6);
    // Goes back to the offset last drawn, so a movement that was not yet shown does not count.
    FUserBox->Offset = FUserBox->DrawnOffset;
    CurrentOSnap = TOSnapInfo{};
    if (FActiveDevice) {
        FActiveDevice->Invalidate();
        // Replays the last known mouse position so that snapping and feedback match the pointer
        // again after panning.
        if (!value)
            MouseMoveTrack(FActiveDevice, TCADMouseInput{LastShift.Shift, LastShift.Point}, true);
    }
}

void TCADDocument::Zoom(TZoomType zoomType)
{
    if (zoomType == ztZoomWin) {
        // The edit is accepted before SetState gets to run, since LeaveState would end it as a
        // cancellation.
        if (FState == stEditShape)
            EndEditShape(true);
        EndInsert(false);
        EndZoomWindow(false);
        SetState(stZoomWindowArmed);
        return;
    }
    if (!FActiveDevice)
        return;
    if (FState == stZoomWindowArmed)
        SetState(stIdle);
    FActiveDevice->ExecuteZoom(zoomType);  // the device reports the zoom (OnExecuteZoom)
}

void TCADDocument::SetActiveDevice(TCADDevice *device)
{
    if (device == FActiveDevice)
        return;
    FHitCycle.Clear();
    // An insertion that has not been placed yet survives a change of view; other operations are
    // ended while the old device is still active.
    if (FState != stInsert && FState != stIdle)
        SetState(stIdle);
    TCADDevice *old = FActiveDevice;
    TCADDocumentBase::SetActiveDevice(device);
    // The click that made a view active is absorbed; so is the first view's first click.
    if (FState == stIdle && device)
        FState = stActivationClick;
    // Handles depend on the view, so those of the selected shapes are recomputed for the new one.
    if (old && device) {
        for (int i = 0; i < GetShapeCount(); ++i)
            if (GetShape(i)->GetSelected())
                GetShape(i)->UpdateHandles(*device);
        old->Invalidate();
        device->Invalidate();
    }
}

// --- keyboard

void TCADDocument::KeyDown(TCADDevice *device, uint16_t &key, TShiftState shift)
{
    bool done = false;
    if (OnKeyDown)
        OnKeyDown(device, key, shift, done);
    if (done || !AllowKeyInput)
        return;
    if (FState == stEditShape && FEditShape) {
        FEditShape->EditKeyDown(key, shift);
        return;
    }
    switch (key) {
    case VK_F2:
        if (GetSelectedCount() > 0)
            BeginEditShape(GetSelectedShape(0));
        break;
    case VK_F5:
        if (FPage)
            InvalidateDevices(nullptr);
        break;
    case VK_DELETE:
        DeleteSelection();
        break;
    case VK_RETURN:
        // Return counts only after the first step of a placement. Leaving stPlace sends the shape
        // through EndInsert, where ValidateInsert has its say on how it ends.
        if (FState == stPlace && FInsertingShape && FInsertingShape->IsPastFirstStep()) {
            if (device)
                device->Cursor = device->DefaultCursor;
            SetState(stIdle);
        }
        break;
    case VK_ESCAPE:
        // A view that was only just activated has no operation to cancel.
        if (FState == stActivationClick)
            SetState(stIdle);
        if (FState != stIdle) {
            // Panning is left first and the operation beneath it continues; a second Escape ends
            // that operation.
            if (PanMode)
                SetPanMode(false);
            else {
                if (device)
                    device->Cursor = device->DefaultCursor;
                SetState(stIdle);
            }
        } else if (GetSelectedCount() == 1 && GetSelectedShape(0)->MagnetHost()) {
            TCADShape *host = GetSelectedShape(0)->MagnetHost();
            BeginUpdate(false);
            try {
                ClearSelection();
                host->SetSelected(true);
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
        } else
            ClearSelection();
        break;
    default:
        break;
    }
}

// --- copy and paste

void TCADDocument::SaveShape(TXmlWriter *writer, TCADShape *parent, bool onlyCopyable, TCADShape *shape)
{
    // An attached shape is written only under its host. This keeps it from appearing twice when
    // both are on the page and selected.
    if (shape->MagnetHost() && shape->MagnetHost() != parent)
        return;
    if (onlyCopyable && FindShapeClassIndex(shape->ClassName()) < 0)
        return;
    if (WriteClassSections)
        writer->BeginSection(shape->ClassName());
    if (OnSaveShape)
        OnSaveShape(this, writer, shape, !WriteClassSections);
    shape->SaveShape(writer);
    if (!shape->MagnetShapes().empty()) {
        writer->BeginSection("MagnetShapes");
        // Each attached shape is written with this shape as its parent, which is what lets it past
        // the host test at the top.
        for (TCADShape *m : std::vector<TCADShape *>(shape->MagnetShapes()))
            SaveShape(writer, shape, onlyCopyable, m);
        writer->EndSection();
    }
    if (shape->GetChildCount() > 0) {
        writer->BeginSection("ChildShapes");
        for (int i = 0; i < shape->GetChildCount(); ++i)
            SaveShape(writer, shape, onlyCopyable, shape->GetChild(i));
        writer->EndSection();
    }
    if (WriteClassSections)
        writer->EndSection();
}

std::string TCADDocument::SelectionToText()
{
    if (GetSelectedCount() == 0)
        return std::string();
    std::ostringstream out;
    TXmlWriter writer(&out);
    writer.BeginSection("Selection");
    // Written from first to last, so the pasted shapes keep their order relative to each other.
    for (int i = 0; i < GetShapeCount(); ++i) {
        TCADShape *s = GetShape(i);
        if (s->GetSelected() && s->IsCopyable())
            SaveShape(&writer, nullptr, true, s);
    }
    writer.EndSection();
    writer.Finish();
    return out.str();
}

// Reads sibling shapes until the section ends and calls itself for attached and child shapes.
// Attached shapes go on the page with a link to their host, while children go into their parent. A
// section whose class cannot be created is skipped with all it contains.
void TCADDocument::LoadShapes(TXmlReader *reader, TCADShape *parent, bool select, bool updateHandles, bool asMagnet)
{
    while (!reader->AtEnd()) {
        // Noted before the section is opened, so the handler below knows how far to unwind.
        const int depth = reader->SectionDepth();
        reader->BeginSection();
        const std::string name = reader->GetSectionName();
        std::unique_ptr<TCADShape> owned(CreateShape(name));
        if (!owned) {
            reader->EndSection();
            continue;
        }
        TCADShape *shape = owned.get();
        // These two flags tell the handler what is left to undo: whether EndLoad is still owed,
        // and whether the shape already belongs to the tree and must be deleted through its
        // parent.
        bool loading = true;
        bool added = false;
        try {
            shape->BeginLoad();
            if (asMagnet && parent)
                shape->SetMagnet(parent);
            if (OnLoadShape)
                OnLoadShape(this, reader, shape);
            shape->LoadShape(reader);
            shape->SetSelected(select);
            owned.release();
            if (!parent || asMagnet)
                AddShape(shape);
            else
                parent->AddChild(shape);
            added = true;
            if (updateHandles && FActiveDevice && FActiveDevice->Mode() == vmEdit)
                shape->UpdateHandles(*FActiveDevice);
            loading = false;
            shape->EndLoad();
            // Nested shapes are read once this one is in the tree and has finished loading, so
            // they attach to a complete shape.
            if (reader->SectionExists("MagnetShapes")) {
                reader->BeginSection("MagnetShapes");
                LoadShapes(reader, shape, select, updateHandles, true);
                reader->EndSection();
            }
            if (reader->SectionExists("ChildShapes")) {
                reader->BeginSection("ChildShapes");
                LoadShapes(reader, shape, select, updateHandles, false);
                reader->EndSection();
            }
        } catch (...) {
            if (loading)
                shape->EndLoad();
            if (added) {
                // Frees it with its attached shapes.
                if (TCADShape *p = shape->Parent())
                    p->DeleteChild(p->IndexOfChild(shape));
            } else {
                shape->SetMagnet(nullptr);
                delete owned.release();
            }
            // An exception can come from several levels down. With a noted depth of 2 and a
            // failure at depth 4, two sections are closed, and the caller continues from the level
            // it knows.
            while (reader->SectionDepth() > depth)
                reader->EndSection();
            throw;
        }
        reader->EndSection();
    }
}

void TCADDocument::PasteText(const std::string &text)
{
    BeginUpdate(true);
    try {
        // Operations and references tied to existing shapes are ended before new shapes arrive.
        SetState(stIdle);
        SetFocusedShape(nullptr);
        DragShape = nullptr;
        HitInfo = htNone;
        DoBeforeLoad(true);
        std::unique_ptr<TXmlReader> reader = TXmlReader::FromText(text);
        // Text without this section adds no shapes, but the after-load hook still runs.
        if (reader->SectionExists("Selection")) {
            reader->BeginSection("Selection");
            LoadShapes(reader.get(), nullptr, true, false, false);
            reader->EndSection();
        }
        DoAfterLoad(true);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCADDocument::DuplicateSelection()
{
    const std::string text = SelectionToText();
    // Taken before the paste, which returns to the idle state and so resets the box.
    const TVector3 offset = FUserBox->Offset;
    BeginUpdate(false);
    try {
        // With the originals deselected, the pasted shapes are the selected ones afterwards, and
        // the loop moves those alone.
        ClearSelection();
        PasteText(text);
        for (int i = 0; i < GetShapeCount(); ++i) {
            TCADShape *s = GetShape(i);
            if (s->GetSelected())
                s->SetDocOrigin(VectorAdd(s->DocOrigin(), offset));
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (OnAfterCopy)
        OnAfterCopy(this);
}

// --- hints and painters

void TCADDocument::ShowShapeHint(TCADShape *shape, int delay)
{
    // Only one hint can be pending or visible, so the earlier one and its timer are dropped even
    // when the new shape has nothing to show.
    HideShapeHint();
    if (!shape || !shape->ShowHint || shape->Hint.empty())
        return;
    FHintShape = shape;
    FHintTimer = std::make_unique<TCADTimer>(delay, [this] { HintTimerTick(); });
    FHintTimer->SetHost(FTimerHost);
    FHintTimer->SetEnabled(true);
}

// One timer serves two phases. The first tick shows the hint and sets the interval to
// HintHidePause, and the next one hides it. If the view does not allow hints, the timer stops and
// nothing appears.
void TCADDocument::HintTimerTick()
{
    if (!FHintShape || !FHintTimer)
        return;
    if (FHintShown) {
        HideShapeHint();
        return;
    }
    if (FActiveDevice && FActiveDevice->AllowHint()) {
        FHintShown = true;
        if (OnShowHintWindow)
            OnShowHintWindow(FHintShape->Hint, TPoint{LastShift.Point.X, LastShift.Point.Y - 5});
        FHintTimer->SetInterval(HintHidePause);
    } else
        FHintTimer->SetEnabled(false);
}

void TCADDocument::HideShapeHint()
{
    // The window hook is called only if the hint was really shown, so cancelling one that is still
    // waiting makes no call.
    if (FHintShown && OnHideHintWindow)
        OnHideHintWindow();
    FHintShown = false;
    FHintShape = nullptr;
    FHintTimer.reset();
}

// Can return null: when the hook is unset, when it leaves the pointer empty, or when the shape's
// class supplies no painter. Callers must check for that.
std::unique_ptr<TCADHandlePainter> TCADDocument::CreateHandlePainter(TCADShape *shape)
{
    std::unique_ptr<TCADHandlePainter> p;
    if (HandlePainter == hpStippleHandle)
        p = shape->CreatePainterOfClass();
    else if (OnCreateHandlePainter)
        OnCreateHandlePainter(this, shape, p);
    return p;
}

} // namespace kelvo::cad
