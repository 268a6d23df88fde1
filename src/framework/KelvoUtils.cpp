/*
 * Formats texts and numbers, scales pictures, copies archive records between databases and
 * recalculates what depends on a changed material or glazing. The copying code passes records as
 * datasets standing on the wanted row, so the current row is an argument and a result: helpers
 * locate or append a record and the caller reads its ID from there. Copying a structure runs from
 * the folder to the record, then through its layers to each material and that material's hatch,
 * because every step needs the ID made by the one before. Inserts through a dataset go through
 * AppendAndPost, which cancels a half-filled row on failure. The number and month texts read one
 * shared settings object, so a change there shows in the next text built.
 */
#include "framework/KelvoUtils.h"

#include "engine/envelope/KelvoEngine.h"
#include "framework/ArchiveRules.h"
#include "framework/FrameworkLocali.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/StrUtils.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace kelvo::framework {

namespace {

constexpr const char *kUnitKelvoUtils = "KelvoUtils";
// Tree kinds besides the root, the folder and the export folder.
constexpr int kTipoMateriale = 49;
// CopyWindowRecord copies layers for records of this kind; for other kinds the record alone is
// enough.
constexpr int kTipoStruttura = 50;
constexpr const char *kElementiEsportati = "Elementi esportati";
// Passed to UniqueName as the length limit for the names of copied materials and folders.
constexpr int kNameLength = 50;

// Gives the connection object itself, not a copy, so that callers can compare two results by
// address to learn whether both datasets belong to the same database.
db::TADOConnection &ConnectionOf(db::TDataSet &ds)
{
    auto *ado = dynamic_cast<db::TCustomADODataSet *>(&ds);
    Assert(ado != nullptr && ado->Connection() != nullptr, kUnitKelvoUtils, "dataset without a connection");
    return *ado->Connection();
}

// The tree columns such as ParentID, Tipo and Posizione are not taken for granted in every table,
// so the copy routines ask before they use them.
bool HasField(db::TDataSet &ds, const char *name) { return ds.FindField(name) != nullptr; }

// Appends, lets fill write the fields, posts; a failure cancels the append.
template <class F>
void AppendAndPost(db::TDataSet &ds, F &&fill)
{
    // The row is opened before fill runs, so whatever fill reads from ds itself is read from the
    // new row. A source record therefore has to come from another dataset object.
    ds.Append();
    try {
        fill();
        ds.Post();
    } catch (...) {
        // The state is tested because the exception may arrive when the row is no longer being
        // edited; the original exception then goes on to the caller.
        if (ds.State() == db::dsInsert || ds.State() == db::dsEdit) ds.Cancel();
        throw;
    }
}

// The same for the current row: fill changes it, and a failure in fill or in the post drops the
// changes before the exception goes on.
template <class F>
void EditAndPost(db::TDataSet &ds, F &&fill)
{
    ds.Edit();
    try {
        fill();
        ds.Post();
    } catch (...) {
        if (ds.State() == db::dsInsert || ds.State() == db::dsEdit) ds.Cancel();
        throw;
    }
}

// The ID of the tree's root record (Null when the tree has none).
Variant RootID(db::TDataSet &tree) { return tree.Lookup("Tipo", Variant(kTipoRadice), "ID"); }

// The archive kind of a structure of that Tipologia.
int TipoArchivioOf(int tipologia)
{
    // Examples: 1 gives 1, and 2 and 6 give 2. Whatever lies outside 0 to 6, negative numbers
    // included, gives 3.
    if (tipologia == 0 || tipologia == 1) return 1;
    if (tipologia >= 2 && tipologia <= 6) return 2;
    return 3;
}

// Returns the dataset to a remembered row and enables its controls, on every path.
class PositionGuard {
public:
    // The bookmark is taken while the members are set up, before the caller can move the dataset.
    explicit PositionGuard(db::TDataSet &ds) : ds_(ds), mark_(ds.GetBookmark()) { ds_.DisableControls(); }
    ~PositionGuard()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the program;
        // failing to return to the row is not worth that.
        try {
            // A dataset that was closed meanwhile, or is still inserting or editing, is not moved,
            // since the remembered row has a meaning just while browsing.
            if (ds_.Active() && ds_.State() == db::dsBrowse && !mark_.IsNull() && ds_.BookmarkValid(mark_))
                ds_.GotoBookmark(mark_);
        } catch (const std::exception &) {
            // The row went away meanwhile: the dataset stays where it is.
        }
        ds_.EnableControls();
    }
    // A copy would enable the controls a second time for a single disable and break the pairing of
    // the two calls.
    PositionGuard(const PositionGuard &) = delete;
    PositionGuard &operator=(const PositionGuard &) = delete;

private:
    db::TDataSet &ds_;
    db::TBookmark mark_;
};

} // namespace

// ---------------------------------------------------------------------------
// Regional settings

TKelvoFormatSettings &KelvoFormatSettings()
{
    // Created at the first call and shared from then on. The caller gets a reference, so assigning
    // a separator changes the result of every formatter here that reads it.
    static TKelvoFormatSettings settings;
    return settings;
}

std::string ShortestNumberText(double Value)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives "0.3" and not
    // "0.30000000000000004". The general form drops trailing zeros and turns to an exponent for
    // very large or very small values, so 1e20 gives "1e+20".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // std::to_chars writes a point whatever the locale, so the separator of the settings is put in
    // afterwards. No thousands separators are added.
    for (char &c : s)
        if (c == '.') c = KelvoFormatSettings().DecimalSeparator;
    return s;
}

// ---------------------------------------------------------------------------
// Text

std::string AppendWithSeparator(const std::string &S, const std::string &Added, const std::string &Separator)
{
    // The separator stands just between two texts that are both present: "A" and "B" with "-" give
    // "A - B", while "A" and an empty text give "A" with nothing trailing.
    if (Added.empty()) return S;
    if (S.empty()) return Added;
    return S + " " + Separator + " " + Added;
}

std::string BuildTipologiaFilter(uint8_t Mask, bool Parenthesize)
{
    // Bit n of the mask stands for Tipologia n. Mask 5 has bits 0 and 2 and gives "(Tipologia = 0)
    // OR (Tipologia = 2)"; mask 0 gives an empty text, which a caller must not join to another
    // condition.
    std::string r;
    for (int n = 0; n < 8; ++n) {
        if (!(Mask & (1u << n))) continue;
        if (!r.empty()) r += " OR ";
        r += "(Tipologia = " + std::to_string(n) + ")";
    }
    // The outer parentheses are needed when the result is joined to another condition with AND,
    // which binds tighter than OR and would otherwise take just the first or last term.
    if (Parenthesize && !r.empty()) r = "(" + r + ")";
    return r;
}

namespace {
// An address is one line: a line end, tab or form feed pasted into one of its
// parts (a word processor's page break in the number) reads as a blank.
std::string OneLine(std::string part)
{
    // The cast matters where char is signed: the bytes of an accented UTF-8 letter are negative
    // there, would compare below 0x20 and would be blanked.
    std::replace_if(part.begin(), part.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }, ' ');
    // Trimming comes after the replacement, so a line end at either edge disappears instead of
    // leaving a blank.
    return Trim(part);
}
} // namespace

std::string FormatAddress(const std::string &Municipality, const std::string &Street, const std::string &Number,
                          const std::string &Locality)
{
    // The number is written only behind a street; without a street it is left out, as it would
    // mean nothing beside a municipality.
    const std::string street = OneLine(Street), number = OneLine(Number);
    std::string r;
    if (!street.empty()) {
        r = street;
        if (!number.empty()) r += " " + number;
    }
    // From the narrow to the wide: "Via Roma", "5", "Centro" and "Torino" give "Via Roma 5,
    // Centro, Torino". Empty parts take their comma with them.
    for (const std::string &part : {OneLine(Locality), OneLine(Municipality)}) {
        if (part.empty()) continue;
        if (!r.empty()) r += ", ";
        r += part;
    }
    return r;
}

std::string FormatAddressWithProvince(const std::string &Municipality, const std::string &Province,
                                      const std::string &Street, const std::string &Number,
                                      const std::string &Locality)
{
    std::string municipality = Trim(Municipality);
    const std::string province = Trim(Province);
    // A province without a municipality is dropped. The pair is passed on as one municipality
    // text, so FormatAddress puts no comma between the two: "Torino (TO)".
    if (!municipality.empty() && !province.empty()) municipality += " (" + province + ")";
    return FormatAddress(municipality, Street, Number, Locality);
}

std::string FormatCadastralReference(const std::string &Municipality, const std::string &Province,
                                     const std::string &Section, const std::string &Sheet, const std::string &Parcel,
                                     const std::string &Subunit, const std::string &Floor,
                                     const std::string &Interior)
{
    std::string r = Trim(Municipality);
    const std::string province = Trim(Province);
    if (!r.empty() && !province.empty()) r += " (" + province + ")";
    // The first item is set off from the municipality by a dash and the later ones by commas:
    // "Torino (TO) - Piano 1, Foglio 12, Par 34". Without a municipality the first item starts the
    // text with no separator.
    bool first = true;
    // The order of this list is the order of the printed text, and each label carries its own
    // blank before the value.
    const std::pair<const char *, std::string> items[] = {
        {"Piano ", Floor},        {"Int ", Interior},     {"Sez ", Trim(Section)},
        {"Foglio ", Trim(Sheet)}, {"Par ", Trim(Parcel)}, {"Sub ", Trim(Subunit)},
    };
    for (const auto &[label, value] : items) {
        if (value.empty()) continue;
        if (!r.empty()) r += first ? " - " : ", ";
        first = false;
        r += label + value;
    }
    return r;
}

std::string NameWithPreposition(int Month)
{
    // The month counts from 1, so it is checked before it becomes an index from 0. The language of
    // the result is that of the month names in the settings.
    const auto &names = KelvoFormatSettings().LongMonthNames;
    Assert(Month >= 1 && Month <= int(names.size()), kUnitKelvoUtils, "NameWithPreposition");
    const std::string &name = names[size_t(Month - 1)];
    const char c = name.empty() ? ' ' : name[0];
    // Italian puts "ad" before a vowel: "ad aprile" and "ad ottobre", but "a marzo". The result
    // ends in the month name, ready to follow another text.
    const bool vowel = std::string_view("AEIOUaeiou").find(c) != std::string_view::npos;
    return (vowel ? "ad " : "a ") + name;
}

std::string PadTwoDigits(int N)
{
    // 5 gives "05" and 0 gives "00". A number that already takes two characters or more is left
    // whole, so 123 stays "123".
    std::string s = std::to_string(N);
    return s.size() < 2 ? "0" + s : s;
}

// ---------------------------------------------------------------------------
// Numbers

int GetOrientationOfAngle(double Angle)
{
    // One orientation code for each eighth of a turn, starting at angle 0. The codes fall as the
    // angle grows and wrap from 1 to 8.
    static constexpr int kOrientamenti[8] = {5, 4, 3, 2, 1, 8, 7, 6};
    constexpr double pi = std::numbers::pi;
    // The angle is in radians. Adding half a sector centres each sector on a multiple of pi/4, so
    // small deviations do not change the code: pi/2 gives (pi/2 + pi/8) / (pi/4) = 2.5, sector 2,
    // code 3.
    long long sector = (long long)std::floor((Angle + pi / 8) / (pi / 4));
    sector %= 8;
    // The remainder of a negative number is negative in C++: -pi/2 gives -1.5, floored to -2,
    // which becomes sector 6 and code 7. Without this step the table would be read before its
    // start.
    if (sector < 0) sector += 8;
    return kOrientamenti[sector];
}

bool IsKindBelowThree(uint8_t Code) { return Code <= 2; }

void NormalizeShares3(double &A, double &B, double &C)
{
    // Afterwards the three shares add up to 1, as 2, 1, 1 become 0.5, 0.25, 0.25. A sum of
    // practically 0 makes all three 0 instead of dividing, also when values cancel out as 1, -1, 0
    // do, so callers cannot count on a sum of 1.
    const double sum = A + B + C;
    if (std::fabs(sum) <= 1e-6) {
        A = B = C = 0;
        return;
    }
    A /= sum;
    B /= sum;
    C /= sum;
}

void NormalizeShares2(double &A, double &B)
{
    // The rule of NormalizeShares3 for two shares, with the same threshold: 3 and 1 become 0.75
    // and 0.25.
    const double sum = A + B;
    if (std::fabs(sum) <= 1e-6) {
        A = B = 0;
        return;
    }
    A /= sum;
    B /= sum;
}

// ---------------------------------------------------------------------------
// Keyed lists

int TIntegerList::Add(int32_t Value, const void *Obj)
{
    // Equal values are added again, not merged. Obj is kept as a bare pointer that the list does
    // not own. Each item is allocated by itself, so pointers to items stay valid when the vector
    // grows.
    items_.push_back(std::make_unique<TItem>(TItem{Value, Obj}));
    return int(items_.size()) - 1;
}

// Compares addresses, not contents, and gives the first match. The pointer belongs to the list and
// must not be deleted or kept beyond the item.
TIntegerList::TItem *TIntegerList::FindByObject(const void *Obj)
{
    for (auto &item : items_)
        if (item->Obj == Obj) return item.get();
    return nullptr;
}

// Adds up per key: key 7 with 2.5 and then with 1.5 leaves one item with the total 4, and both
// calls return the same index.
int TFloatList::AddValue(int32_t Key, double Value)
{
    const int i = IndexOfKey(Key);
    if (i >= 0) {
        items_[size_t(i)]->Total += Value;
        return i;
    }
    // The value comes before the key in the item, the reverse of the parameters here.
    items_.push_back(std::make_unique<TItem>(TItem{Value, Key}));
    return int(items_.size()) - 1;
}

TFloatList::TItem *TFloatList::FindKey(int32_t Key)
{
    const int i = IndexOfKey(Key);
    return i < 0 ? nullptr : items_[size_t(i)].get();
}

// A key that is absent reads as 0, just like a total of 0; FindKey tells the two apart.
double TFloatList::GetValue(int32_t Key) const
{
    const int i = IndexOfKey(Key);
    return i < 0 ? 0 : items_[size_t(i)]->Total;
}

// A linear search in insertion order. AddValue relies on the -1 for a missing key to decide
// between adding to an item and appending one.
int TFloatList::IndexOfKey(int32_t Key) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Key == Key) return int(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Field text handlers

void TKelvoEvents::DegreesGetText(db::TField &Sender, std::string &Text, bool)
{
    if (Sender.IsNull()) {
        Text.clear();
        return;
    }
    // The tiny addend before each truncation makes up for binary rounding. 45.5125 splits into 45,
    // then 30.75 minutes, then 45 seconds; if the last came out as 44.99999999999, plain
    // truncation would show 44 seconds and 99 hundredths.
    const double x = Sender.AsFloat();
    const int D = int(std::trunc(x + 1e-8));
    const double x1 = (x - D) * 60;
    const int M = int(std::trunc(x1 + 1e-8));
    const double x2 = (x1 - M) * 60;
    const int S = int(std::trunc(x2 + 1e-8));
    const int H = int(std::trunc((x2 - S) * 100 + 1e-8));
    // 45.5125 is shown as 45 degrees, 30 minutes, 45 seconds and 00 hundredths, each part padded
    // to at least two digits.
    Text = PadTwoDigits(D) + "\u00B0" + PadTwoDigits(M) + "\u00B4" + PadTwoDigits(S) + "\"." + PadTwoDigits(H);
}

void TKelvoEvents::DegreesSetText(db::TField &Sender, const std::string &Text)
{
    // Takes two characters from a fixed place, so the text must hold bare digits without the signs
    // that DegreesGetText puts between them. A part that is missing or not wholly a number counts
    // as 0.
    auto part = [&](int index) {
        const std::string s = Trim(Utf8Copy(Text, index, 2));
        int v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
        return v;
    };
    const int D = part(1), M = part(3), S = part(5), H = part(7);
    // "45304500" gives 45 + (30 + 45/60) / 60 = 45.5125, the inverse of DegreesGetText. An empty
    // text stores 0, not Null.
    Sender.SetAsFloat(D + (M + (S + H / 100.0) / 60.0) / 60.0);
}

void TKelvoEvents::Float3GetText(db::TField &Sender, std::string &Text, bool)
{
    if (Sender.IsNull()) {
        Text = "---";
        return;
    }
    const double value = Sender.AsFloat();
    // Infinity and NaN have no decimal point, and the split into whole and fraction below depends
    // on one.
    if (!std::isfinite(value)) {
        Text = std::to_string(value);
        return;
    }
    char buf[64];
    // The digits are made without a sign, so that the grouping counts digits alone; the sign is
    // put in front at the end.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 3);
    std::string digits(buf, res.ptr);
    const size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot), frac = digits.substr(dot + 1);
    const auto &fs = KelvoFormatSettings();
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The test on i keeps 123 from starting with one.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += fs.ThousandSeparator;
        grouped += whole[i];
    }
    // The sign depends on the rounded digits: -0.0004 rounds to 0.000 and is shown without a
    // minus.
    const bool negative = std::signbit(value) && digits.find_first_not_of("0.") != std::string::npos;
    Text = (negative ? "-" : "") + grouped + fs.DecimalSeparator + frac;
}

TKelvoEvents &GetKelvoEvents()
{
    static TKelvoEvents events;
    return events;
}

// The handlers capture nothing and fetch the shared object when they run, so a field may keep them
// for as long as it lives.
void SetDegreesTextHandlers(db::TField &Field)
{
    Field.OnGetText = [](db::TField &f, std::string &t, bool d) { GetKelvoEvents().DegreesGetText(f, t, d); };
    Field.OnSetText = [](db::TField &f, const std::string &t) { GetKelvoEvents().DegreesSetText(f, t); };
}

// Sets the display side alone; how typed text is stored stays as the field had it.
void SetFloat3TextHandler(db::TField &Field)
{
    Field.OnGetText = [](db::TField &f, std::string &t, bool d) { GetKelvoEvents().Float3GetText(f, t, d); };
}

// ---------------------------------------------------------------------------
// Energy carriers and fuels

std::string EnergyCarrierName(const Variant &Id, db::TDataSet &Fuels)
{
    if (Id.IsNullOrEmpty()) return "";
    // Any negative number stands for natural gas and 0 for electricity, neither of which is looked
    // up; positive numbers are IDs in Fuels. An empty Id or an unknown fuel gives an empty name.
    const int id = Id.AsInteger();
    if (id < 0) return "Gas naturale";
    if (id == 0) return "Energia elettrica";
    const Variant name = Fuels.Lookup("ID", Variant(id), "Nome");
    return name.IsNullOrEmpty() ? "" : name.AsString();
}

int FuelTypeFromName(const std::string &Name)
{
    // Looks for a part of the name, with regard to letter case. The tests run in order and the
    // first hit wins, so a name with both "Metano" and "GPL" gives 1. A name without any of these
    // words gives 0, as "Energia elettrica" does.
    auto has = [&](const char *s) { return Name.find(s) != std::string::npos; };
    if (has("Metano") || has("Gas naturale")) return 1;
    if (has("GPL") || has("G.P.L.")) return 2;
    if (has("Carbone")) return 3;
    if (has("Gasolio")) return 4;
    if (has("Olio combustibile")) return 5;
    if (has("Biomass")) return 6;
    return 0;
}

// ---------------------------------------------------------------------------
// Copying

// ---------------------------------------------------------------------------
// Images

namespace {

// Drawn on white, so that transparent parts look as they do on a page.
QImage OnWhite(const QImage &picture, QImage::Format format = QImage::Format_RGB32)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    // The background has to be there before the picture is drawn, since a new QImage holds
    // undefined pixels.
    out.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is returned or converted; an image
        // must not be handed on while it is still being painted.
        QPainter p(&out);
        p.drawImage(0, 0, picture);
    }
    return format == QImage::Format_RGB32 ? out : out.convertToFormat(format);
}

// a * b / c, multiplying first, rounded.
int MulDivRound(int a, int b, int c) { return int(RoundHalfEven(double(a) * double(b) / double(c))); }

} // namespace

QImage LoadGraphicFromBlob(const Bytes &Data)
{
    QImage picture;
    // Too short to be a picture, which covers the empty blob. Unreadable data gives a null image
    // as well, so callers test isNull instead of catching an exception.
    if (Data.size() < 2) return picture;
    picture.loadFromData(reinterpret_cast<const uchar *>(Data.data()), int(Data.size()));
    return picture;
}

Bytes PngBytes(const QImage &Picture)
{
    QBuffer buffer;
    // The writer needs a device that is already open for writing; the bytes then collect in
    // memory.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(9);
    writer.setQuality(0);  // the PNG writer's highest compression
    if (!writer.write(Picture))
        throw EInOutError("Impossibile scrivere l'immagine PNG: " + writer.errorString().toStdString());
    const QByteArray &data = buffer.data();
    return Bytes(data.begin(), data.end());
}

std::string ImageTooLargeText(const std::string &FileName)
{
    // A size equal to the limit still passes. The empty text means that the file is acceptable;
    // otherwise the caller gets a warning to show, not an exception.
    if (GetFileSize64(FileName) <= kMaxImageFileSize) return {};
    return "Attenzione: l'immagine che si vuole memorizzare ha una dimensione superiore ai " +
           std::to_string(kMaxImageFileSize / 1024) + " kB.";
}

QImage ResampleGraphic(const QImage &Graphic, int Width, int Height)
{
    if (Graphic.isNull() || Width <= 0 || Height <= 0) return QImage();
    // White goes underneath before the scaling, so that the smoothing blends transparent edges
    // with white. The result has exactly the size asked for, even when that distorts the picture,
    // and no alpha channel.
    return OnWhite(Graphic)
        .scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

// In Qt's image coordinates y points down, so a positive angle turns clockwise. Width and height
// change places.
QImage RotateBitmap(const QImage &Bitmap) { return Bitmap.transformed(QTransform().rotate(90)); }

QImage RotateBitmapCounterClockwise(const QImage &Bitmap) { return Bitmap.transformed(QTransform().rotate(-90)); }

QImage CreateThumbnailPng(const QImage &Graphic, int Size)
{
    int w = Graphic.width(), h = Graphic.height();
    // Pictures that already fit are not enlarged. They still pass through the white canvas below,
    // so the result has no transparency in either case.
    const bool scaled = w > Size || h > Size;
    if (scaled) {
        // The longer side becomes Size and the other follows: 4000 by 3000 with Size 200 gives
        // 3000 * 200 / 4000 = 150, so 200 by 150. The shorter side is worked out first because it
        // needs the old length of the longer one.
        if (h > w) {
            w = MulDivRound(w, Size, h);
            h = Size;
        } else {
            h = MulDivRound(h, Size, w);
            w = Size;
        }
    }
    // A very flat picture can round to 0 on one side, as 1000 by 1 with Size 100 does; one pixel
    // keeps the canvas valid for the painter.
    QImage out(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        p.drawImage(0, 0, scaled ? ResampleGraphic(Graphic, w, h) : Graphic);
    }
    return out.convertToFormat(QImage::Format_RGB888);
}

QImage CreateScaledPng(const QImage &Bitmap, int Width, int Height, bool Tile, bool KeepAspect, bool Rotate)
{
    if (Width == 0 || Height == 0) return QImage();
    // With Rotate the picture is laid out in a box with its sides swapped and turned at the very
    // end, so the result still measures Width by Height.
    const int boxW = Rotate ? Height : Width;
    const int boxH = Rotate ? Width : Height;
    const int bw = Bitmap.width(), bh = Bitmap.height();

    QImage picture = Bitmap;
    // Tile keeps the picture at its own size. The sides are tested because the scaling below
    // divides by them.
    const bool resampled = !Tile && bw > 0 && bh > 0;
    if (resampled) {
        int sw, sh;
        if (KeepAspect) {
            // Compares the two proportions by cross-multiplying in 64 bits, which avoids both
            // rounding and overflow. A picture of 400 by 300 in a box of 200 by 200 compares 80000
            // with 60000, so the width decides and the height is 300 * 200 / 400 = 150.
            if (int64_t(bw) * boxH < int64_t(bh) * boxW) {
                sh = boxH;
                sw = MulDivRound(bw, boxH, bh);
            } else {
                sw = boxW;
                sh = MulDivRound(bh, boxW, bw);
            }
        } else if (Rotate) {
            // Without KeepAspect the picture is fitted to the side that ends up as Width, which is
            // the box's height while it lies turned and the box's width otherwise. Its proportions
            // are kept and the loop below repeats it along the other side.
            sh = boxH;
            sw = MulDivRound(bw, boxH, bh);
        } else {
            sw = boxW;
            sh = MulDivRound(bh, boxW, bw);
        }
        picture = ResampleGraphic(Bitmap, std::max(sw, 1), std::max(sh, 1));
    }

    QImage box(std::abs(boxW), std::abs(boxH), QImage::Format_RGB32);
    box.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter p(&box);
        const int pw = picture.width(), ph = picture.height();
        if (KeepAspect && !Tile) {
            // Centred once, with white around it: a picture 150 high in a box of 200 starts at y =
            // 25.
            p.drawImage((box.width() - pw) / 2, (box.height() - ph) / 2, picture);
        } else {
            // A resampled picture gets one white pixel between rows: a height of 100 in a box of
            // 300 puts rows at 0, 101 and 202, the last one cut off by the edge. Both steps are
            // above 0 because the picture is not null, so the loops end.
            const int rowStep = ph + (resampled ? 1 : 0);
            for (int y = 0; y < box.height(); y += rowStep)
                for (int x = 0; x < box.width(); x += pw) p.drawImage(x, y, picture);
        }
    }
    QImage out = box.convertToFormat(QImage::Format_RGB888);
    return Rotate ? RotateBitmapCounterClockwise(out) : out;
}

void CopyDataSetRecord(db::TDataSet &Source, db::TDataSet &Target, int NewID, const std::vector<Variant> &Values,
                       const std::vector<std::string> &FieldNames)
{
    // The two lists are read in parallel, so each name needs its value at the same index.
    Assert(Values.size() == FieldNames.size(), kUnitKelvoUtils, "CopyDataSetRecord: Values and FieldNames");
    AppendAndPost(Target, [&] {
        for (const auto &f : Target.Fields()) {
            // Fields that are not stored in the table, such as calculated ones, cannot be written.
            if (f->FieldKind() != db::fkData) continue;
            if (SameText(f->FieldName(), "ID")) {
                // Where the table numbers its records itself the ID is read-only and NewID has no
                // effect; the caller then has to read the ID from the record.
                if (!f->ReadOnly()) f->SetAsInteger(NewID);
                continue;
            }
            if (f->ReadOnly()) continue;
            size_t i = 0;
            while (i < FieldNames.size() && !SameText(FieldNames[i], f->FieldName())) ++i;
            // A listed value wins over the source, also when it is Null, which is how a caller
            // empties a field. A field found in neither place keeps what the append gave it.
            if (i < FieldNames.size()) {
                f->SetValue(Values[i]);
            } else if (db::TField *s = Source.FindField(f->FieldName())) {
                f->SetValue(s->Value());
            }
        }
    });
}

void CopyDataSetRecord(db::TDataSet &Source, db::TDataSet &Target, int NewID)
{
    CopyDataSetRecord(Source, Target, NewID, {}, {});
}

void CopyMaterialHatch(db::TDataSet &SourceMaterial, db::TDataSet &TargetMaterial)
{
    db::TADOConnection &source = ConnectionOf(SourceMaterial), &target = ConnectionOf(TargetMaterial);
    // In the same database the hatch ID already points to the right record.
    if (&source == &target) return;
    auto pattern = db::NewSQLQuery(source, "SELECT * FROM Materiali_Retini WHERE ID = ?",
                                   SourceMaterial.FieldByName("ID_Retino").Value());
    pattern->Open();
    // A material without a hatch, or with one that no longer exists, has nothing to carry over.
    if (pattern->IsEmpty()) return;
    auto existing =
        db::NewSQLQuery(target, "SELECT * FROM Materiali_Retini WHERE CRC = ?", pattern->FieldByName("CRC").Value());
    existing->Open();
    if (existing->IsEmpty())
        AppendAndPost(*existing, [&] { db::CopyRecordFields(*pattern, *existing, {"ID", "ParentID"}); });
    // Either way the query stands on the hatch, found or just appended. The field is set without
    // Edit or Post, so TargetMaterial must already be inserting or editing, as it is in both
    // callers.
    TargetMaterial.FieldByName("ID_Retino").SetValue(existing->FieldByName("ID").Value());
}

void CopyMaterialWithHatch(db::TDataSet &SourceMaterial, db::TDataSet &TargetMaterials)
{
    AppendAndPost(TargetMaterials, [&] {
        db::CopyRecordFields(SourceMaterial, TargetMaterials, {"ID", "ParentID"});
        // Done inside the append, so that the hatch ID is posted together with the record and a
        // failure cancels the record too.
        CopyMaterialHatch(SourceMaterial, TargetMaterials);
    });
}

bool SameMaterialProperties(db::TDataSet &A, db::TDataSet &B)
{
    static const char *const kNames[] = {"Densita", "Lambda", "CaloreSpecifico", "Mu",
                                         "Conduttanza", "Spessore", "Categoria"};
    for (const char *name : kNames) {
        db::TField *a = A.FindField(name);
        db::TField *b = B.FindField(name);
        // Archives may differ in their columns, and a property that one side does not have cannot
        // tell two materials apart. The name is not compared; ImportMaterial has already matched
        // it.
        if (!a || !b) continue;
        // The comparison has no tolerance: a Lambda of 0.04 and one of 0.041 are two different
        // materials.
        if (VarCompare(a->Value(), b->Value()) != VarRelation::Equal) return false;
    }
    return true;
}

// Gives the ID in the target of the material SourceMaterial stands on. An equal one is reused
// without writing anything; otherwise its folder is found or made and the material is appended
// there. SourceMaterial must be on a material row, and a new material leaves TargetMaterials on
// the new row.
void ImportMaterial(db::TDataSet &SourceMaterial, db::TDataSet &TargetMaterials, int &NewID)
{
    db::TADOConnection &target = ConnectionOf(TargetMaterials);
    const Variant name = SourceMaterial.FieldByName("Nome").Value();
    std::string sql = "SELECT * FROM Materiali WHERE (Nome = ?)";
    // In a tree table a folder may carry the name of a material; the condition keeps it out.
    if (HasField(TargetMaterials, "Tipo")) sql += " AND (Tipo = " + std::to_string(kTipoMateriale) + ")";
    {
        auto found = db::NewSQLQuery(target, sql, name);
        found->Open();
        // Several materials can share the name with different properties, so each one is tried
        // before a new one is made.
        for (found->First(); !found->Eof(); found->Next()) {
            if (SameMaterialProperties(SourceMaterial, *found)) {
                NewID = found->FieldByName("ID").AsInteger();
                return;
            }
        }
    }

    // The parent folder in the target.
    Variant parent = Variant::Unassigned();
    if (HasField(TargetMaterials, "ParentID")) {
        const Variant root = RootID(TargetMaterials);
        // The lookup gives kind and name together, in the order that Locate expects below.
        const Variant folder = HasField(SourceMaterial, "ParentID")
                                   ? SourceMaterial.Lookup("ID", SourceMaterial.FieldByName("ParentID").Value(),
                                                           "Tipo;Nome")
                                   : Variant::Null();
        if (!folder.IsNullOrEmpty()) {
            // Found or appended, the folder is the current row of TargetMaterials after this
            // block, and its ID is read from there.
            if (!TargetMaterials.Locate("Tipo;Nome", folder, db::loCaseInsensitive)) {
                // The folder is a row of the same source dataset. It has to become the current row
                // to be copied, and the material must be current again afterwards because its
                // fields are still to be read; hence the return on failure as well.
                const db::TBookmark mark = SourceMaterial.GetBookmark();
                SourceMaterial.Locate("ID", SourceMaterial.FieldByName("ParentID").Value());
                try {
                    AppendAndPost(TargetMaterials, [&] {
                        db::CopyRecordFields(SourceMaterial, TargetMaterials, {"ID", "ParentID"});
                        // A folder made here hangs directly under the root, however deep it was in
                        // the source.
                        TargetMaterials.FieldByName("ParentID").SetValue(root);
                    });
                } catch (...) {
                    SourceMaterial.GotoBookmark(mark);
                    throw;
                }
                SourceMaterial.GotoBookmark(mark);
            }
        } else if (!TargetMaterials.Locate("Tipo", Variant(kTipoEsportati))) {
            // Worked out before the append, since MaxChildPosition is given the very dataset that
            // is then put into insert state.
            const int position = db::MaxChildPosition(root, TargetMaterials) + 1;
            AppendAndPost(TargetMaterials, [&] {
                TargetMaterials.FieldByName("ParentID").SetValue(root);
                TargetMaterials.FieldByName("Tipo").SetAsInteger(kTipoEsportati);
                if (db::TField *p = TargetMaterials.FindField("Posizione")) p->SetAsInteger(position);
                TargetMaterials.FieldByName("Nome").SetAsString(kElementiEsportati);
            });
        }
        parent = TargetMaterials.FieldByName("ID").Value();
    }

    const bool hasParent = !parent.IsEmpty();
    // New records go last: after a highest position of 4 the material gets 5. Without a tree the
    // whole table is counted instead of one folder.
    const int position = hasParent ? db::MaxChildPosition(parent, TargetMaterials) + 1
                                   : db::MaxFieldValue("Materiali", target, "Posizione") + 1;
    // An unequal material of the same name may exist, so the copy needs a name of its own.
    const std::string unique = db::UniqueName(TargetMaterials, hasParent ? parent : Variant::Unassigned(),
                                              name.AsString(), "", kNameLength);
    AppendAndPost(TargetMaterials, [&] {
        db::CopyRecordFields(SourceMaterial, TargetMaterials, {"ID", "ParentID", "Nome", "Posizione"});
        if (hasParent) TargetMaterials.FieldByName("ParentID").SetValue(parent);
        if (db::TField *p = TargetMaterials.FindField("Posizione")) p->SetAsInteger(position);
        TargetMaterials.FieldByName("Nome").SetAsString(unique);
        CopyMaterialHatch(SourceMaterial, TargetMaterials);
    });
    // Read after the post, when the record has its ID.
    NewID = TargetMaterials.FieldByName("ID").AsInteger();
}

// Leaves Target on the folder that is to hold the current record of Source, found or newly made.
// CopyWindowRecord reads the folder's ID from that position, so nothing may move Target in
// between.
void EnsureTargetFolder(db::TDataSet &Source, db::TDataSet &Target, int TipoArchivio)
{
    Variant folderName = Variant::Null();
    if (HasField(Source, "ParentID"))
        folderName = Source.Lookup("ID", Source.FieldByName("ParentID").Value(), "Nome");
    // A record without a parent goes to the folder of exported elements.
    const bool named = !folderName.IsNullOrEmpty();
    const int kind = named ? kTipoCartella : kTipoEsportati;
    // Name and kind are both compared, so that an element with the folder's name is not taken for
    // the folder.
    const bool found = named ? Target.Locate("Nome;Tipo", Variant::Array({folderName, Variant(kTipoCartella)}),
                                             db::loCaseInsensitive)
                             : Target.Locate("Tipo", Variant(kTipoEsportati));
    if (found) return;
    const Variant root = RootID(Target);
    // The name may still be in use by a record of another kind, which the search above passed
    // over.
    const std::string unique =
        db::UniqueName(Target, Variant::Unassigned(), named ? folderName.AsString() : kElementiEsportati, "",
                       kNameLength);
    const int position = db::MaxChildPosition(root, Target) + 1;
    AppendAndPost(Target, [&] {
        Target.FieldByName("ParentID").SetValue(root);
        Target.FieldByName("Tipo").SetAsInteger(kind);
        Target.FieldByName("Nome").SetAsString(unique);
        if (db::TField *f = Target.FindField("TipoArchivio")) f->SetAsInteger(TipoArchivio);
        if (db::TField *f = Target.FindField("Posizione")) f->SetAsInteger(position);
    });
}

db::TDataSet *FindArchiveDataSet(TDocsManager &Manager, const db::TADOConnection &Connection,
                                 const std::string &Name)
{
    TArchiveKelvo *archive = Manager.GetBaseArchiveKelvo();
    // The user archive is asked for only when the base archive is not the one on this connection.
    // The comparison is by address, so it must be the archive's own connection object; the dataset
    // returned remains the archive's.
    if (!archive || &archive->Connection != &Connection) archive = Manager.GetUserArchiveKelvo();
    if (!archive || &archive->Connection != &Connection) return nullptr;
    for (db::TCustomADODataSet *ds : archive->Connection.DataSets())
        if (SameText(ds->Name(), Name)) return ds;
    return nullptr;
}

void CopyWindowRecord(TDocsManager &Manager, db::TDataSet &Source, db::TDataSet &Target, int &NewID)
{
    // Both datasets are moved during the copy and return to their rows at the end, so the caller
    // finds the new record through NewID and not through the position of Target.
    PositionGuard sourceGuard(Source), targetGuard(Target);
    // Records that are not structures get the archive kind 0.
    const int kind =
        Source.FieldByName("Tipo").AsInteger() == kTipoStruttura
            ? TipoArchivioOf(Source.FieldByName("Tipologia").AsInteger())
            : 0;
    EnsureTargetFolder(Source, Target, kind);
    // EnsureTargetFolder has just left Target on the folder; the ID is read before the append
    // moves it away.
    const Variant folder = Target.FieldByName("ID").Value();
    const bool hasParent = HasField(Target, "ParentID");
    const int position = HasField(Target, "Posizione") ? db::MaxChildPosition(folder, Target) + 1 : 0;
    AppendAndPost(Target, [&] {
        if (hasParent) Target.FieldByName("ParentID").SetValue(folder);
        db::CopyRecordFields(Source, Target, {"ID", "ParentID", "Posizione"});
        if (db::TField *f = Target.FindField("Posizione")) f->SetAsInteger(position);
        if (db::TField *f = Target.FindField("TipoArchivio")) f->SetAsInteger(kind);
    });
    NewID = Target.FieldByName("ID").AsInteger();
    // What follows copies layers, which belong to structures.
    if (Target.FieldByName("Tipo").AsInteger() != kTipoStruttura) return;

    // Layers and materials are reached through the archives that own the two connections, so both
    // datasets must belong to an archive of the manager.
    db::TDataSet *sourceMaterials = FindArchiveDataSet(Manager, ConnectionOf(Source), "Materiali");
    db::TDataSet *targetMaterials = FindArchiveDataSet(Manager, ConnectionOf(Target), "Materiali");
    db::TDataSet *targetLayers = FindArchiveDataSet(Manager, ConnectionOf(Target), "Strati");
    Assert(sourceMaterials && targetMaterials && targetLayers, kUnitKelvoUtils, "CopyWindowRecord: archive datasets");
    CopyStructureLayersByName(Source.FieldByName("ID").AsInteger(), NewID, *targetLayers, *sourceMaterials,
                              *targetMaterials);
}

void CopyStructureLayersByName(int SourceStructureID, int TargetStructureID, db::TDataSet &TargetLayers,
                               db::TDataSet &SourceMaterials, db::TDataSet &TargetMaterials)
{
    // The inner join leaves out layers whose material is not in the table. The material's name is
    // fetched along for the message below.
    auto layers = db::NewSQLQuery(ConnectionOf(SourceMaterials),
                                  "SELECT Strutture_Strati.*, Materiali.Nome AS NomeMateriale FROM Materiali "
                                  "INNER JOIN Strutture_Strati ON Materiali.ID = Strutture_Strati.ID_Materiale "
                                  "WHERE ID_Struttura = ?",
                                  Variant(SourceStructureID));
    layers->Open();
    db::TADOConnection &target = ConnectionOf(TargetMaterials);
    for (layers->First(); !layers->Eof(); layers->Next()) {
        // A same-named material of the target is reused only when its
        // properties are the same too: another conductivity would give the
        // copied structure a wrong transmittance.
        const Variant materialID = layers->FieldByName("ID_Materiale").Value();
        // ImportMaterial works on the current row, so the layer's material has to be made current
        // first.
        if (!SourceMaterials.Locate("ID", materialID))
            throw EWarning("Il materiale \"" + layers->FieldByName("NomeMateriale").AsString() +
                           "\" dello strato non è stato trovato");
        int targetMaterial = 0;
        ImportMaterial(SourceMaterials, TargetMaterials, targetMaterial);
        // The thickness comes from the layer and the material ID from the target, since the
        // source's ID means nothing there.
        db::ExecSQLParams(target,
                          "INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
                          "VALUES (?, ?, ?, ?)",
                          Variant::Array({Variant(TargetStructureID), layers->FieldByName("Posizione").Value(),
                                          Variant(targetMaterial), layers->FieldByName("Spessore").Value()}));
    }
    // The rows were inserted by SQL behind the dataset's back, so it has to read them again.
    db::RequeryDataSet(TargetLayers);
}

// Copies the layers alone: the structure's record must already be stored in the target, because
// its ID is written into each layer.
void CopyStructureWithLayers(db::TDataSet &SourceStructure, db::TDataSet &TargetStructure)
{
    db::TADOConnection &source = ConnectionOf(SourceStructure), &target = ConnectionOf(TargetStructure);
    auto sourceLayers = db::NewSQLQuery(source, "SELECT * FROM Strutture_Strati WHERE ID_Struttura = ?",
                                        SourceStructure.FieldByName("ID").Value());
    auto sourceMaterials = db::NewSQLQuery(source, "SELECT * FROM Materiali");
    auto targetLayers = db::NewSQLQuery(target, "SELECT * FROM Strutture_Strati");
    auto targetMaterials = db::NewSQLQuery(target, "SELECT * FROM Materiali");
    sourceLayers->Open();
    sourceMaterials->Open();
    targetLayers->Open();
    targetMaterials->Open();
    const Variant targetID = TargetStructure.FieldByName("ID").Value();
    for (sourceLayers->First(); !sourceLayers->Eof(); sourceLayers->Next()) {
        AppendAndPost(*targetLayers, [&] {
            db::CopyRecordFields(*sourceLayers, *targetLayers, {"ID", "ID_Struttura"});
            targetLayers->FieldByName("ID_Struttura").SetValue(targetID);
            // Within one database the copied material ID stays right. Between two databases the
            // material is imported and the ID replaced before the layer is posted.
            if (&source != &target) {
                const Variant materialID = sourceLayers->FieldByName("ID_Materiale").Value();
                if (!sourceMaterials->Locate("ID", materialID))
                    throw EWarning("Il materiale di uno strato della struttura non è stato trovato");
                int id = 0;
                ImportMaterial(*sourceMaterials, *targetMaterials, id);
                targetLayers->FieldByName("ID_Materiale").SetAsInteger(id);
            }
        });
    }
}

// As with the layers of a structure, the target valve must already be stored, because every copied
// position refers to its ID.
void CopyValveWithPositions(db::TDataSet &SourceValve, db::TDataSet &TargetValve)
{
    auto positions = db::NewSQLQuery(ConnectionOf(SourceValve),
                                     "SELECT * FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?",
                                     SourceValve.FieldByName("ID").Value());
    auto target = db::NewSQLQuery(ConnectionOf(TargetValve), "SELECT * FROM Contabilizzazione_PosizioniValvole");
    positions->Open();
    target->Open();
    const Variant valve = TargetValve.FieldByName("ID").Value();
    for (positions->First(); !positions->Eof(); positions->Next()) {
        AppendAndPost(*target, [&] {
            db::CopyRecordFields(*positions, *target, {"ID", "ID_Valvola"});
            target->FieldByName("ID_Valvola").SetValue(valve);
        });
    }
}

namespace {

// Disables a dataset's controls for a scope.
struct ControlsOff {
    // Unlike PositionGuard this does not remember the row; the user of the scope has to return to
    // it when that matters.
    explicit ControlsOff(db::TDataSet &ds) : ds_(ds) { ds_.DisableControls(); }
    ~ControlsOff() { ds_.EnableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;
    db::TDataSet &ds_;
};

// The pattern's picture stretched on a 64 by 64 transparent picture; blank
// when the blob holds no readable picture.
QImage PatternImage(const Bytes &data)
{
    QImage out(kPatternImageSize, kPatternImageSize, QImage::Format_ARGB32);
    // Starts out transparent, so an unreadable picture gives a blank image and not random pixels.
    out.fill(Qt::transparent);
    const QImage picture = LoadGraphicFromBlob(data);
    if (!picture.isNull()) {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, kPatternImageSize, kPatternImageSize), picture);
    }
    return out;
}

} // namespace

void CopyLookupToMemData(db::TDataSet &Source, db::TDataSet &MemData)
{
    // Source is left at its end after the loop, not on the row it came from.
    ControlsOff sourceOff(Source), memOff(MemData);
    MemData.Close();
    MemData.Open();
    for (Source.First(); !Source.Eof(); Source.Next()) {
        AppendAndPost(MemData, [&] {
            // These three fields must exist in both datasets.
            for (const char *name : {"ID", "Descrizione", "b"})
                MemData.FieldByName(name).SetValue(Source.FieldByName(name).Value());
        });
    }
}

// Called with one archive after another, it keeps one row per CRC. If archive 0 has a hatch with
// ID 5 and archive 1 the same CRC with ID 9, the row ends with ID 9 and archive 1, and its picture
// stays the one first added.
void MergeHatchesIntoMemData(db::TDataSet &Hatches, db::TDataSet &MemData, uint8_t ArchiveIndex, TImageList &Images)
{
    const db::TBookmark place = Hatches.GetBookmark();
    {
        ControlsOff off(Hatches);
        for (Hatches.First(); !Hatches.Eof(); Hatches.Next()) {
            const Variant crc = Hatches.FieldByName("CRC").Value();
            if (MemData.Locate("CRC", crc)) {
                EditAndPost(MemData, [&] {
                    MemData.FieldByName("ID").SetValue(Hatches.FieldByName("ID").Value());
                    MemData.FieldByName("ID_Archivio").SetAsInteger(ArchiveIndex);
                });
                continue;
            }
            // The size before the new picture is added is the index that picture will get, and the
            // row stores it in ID_Immagine.
            const size_t index = Images.size();
            try {
                AppendAndPost(MemData, [&] {
                    db::CopyRecordFields(Hatches, MemData, {"ParentID"});
                    // Added before the post, so a failed post leaves a picture without a row; the
                    // handler below cuts the list back, and does nothing when the failure came
                    // earlier.
                    Images.push_back(PatternImage(Hatches.FieldByName("Immagine_combo").AsBytes()));
                    MemData.FieldByName("ID_Immagine").SetAsInteger(int(index));
                    MemData.FieldByName("ID_Archivio").SetAsInteger(ArchiveIndex);
                });
            } catch (...) {
                // The list keeps one picture per row.
                Images.resize(index);
                throw;
            }
        }
    }
    if (Hatches.BookmarkValid(place)) Hatches.GotoBookmark(place);
}

// ---------------------------------------------------------------------------
// Recalculation

void RecalculateStructures(db::TADOConnection &Connection, db::TDataSet &Structures)
{
    // The layer columns are named one by one: a project's layer table keeps
    // legacy columns (Lambda, Conduttanza) that "Strutture_Strati.*" would
    // put in front of the material's.
    auto layers = db::NewSQLQuery(
        Connection,
        "SELECT Strutture_Strati.ID, Strutture_Strati.Posizione, Strutture_Strati.Spessore, Materiali.Lambda, "
        "Materiali.Conduttanza, Materiali.Mu, Materiali.Densita, Materiali.CaloreSpecifico, Materiali.Categoria, "
        "Materiali.Ventilazione FROM Materiali INNER JOIN Strutture_Strati ON Materiali.ID = "
        "Strutture_Strati.ID_Materiale WHERE Strutture_Strati.ID_Struttura = ? ORDER BY Strutture_Strati.Posizione");
    engine::TStruttura calculator;
    for (Structures.First(); !Structures.Eof(); Structures.Next()) {
        // The query is prepared once and opened anew with each structure's ID.
        layers->Close();
        layers->Parameters()[0].SetValue(Structures.FieldByName("ID").Value());
        layers->Open();
        // A structure without layers keeps its stored values; there is nothing to calculate them
        // from.
        if (layers->IsEmpty()) continue;
        // One calculator serves all structures, so what it holds of the previous one has to go
        // first.
        calculator.Clear();
        calculator.LoadFromDataSet(Structures, *layers);
        calculator.CalculateStructure();
        EditAndPost(Structures, [&] {
            // With Dati_Produttore set, the stored U is kept and not replaced by the calculated
            // one; the thickness follows the layers in both cases.
            if (!Structures.FieldByName("Dati_Produttore").AsBoolean())
                Structures.FieldByName("U").SetAsFloat(calculator.GetU());
            Structures.FieldByName("Spessore").SetAsFloat(calculator.GetSpessoreCm());
        });
    }
}

void PropagateMaterialChange(db::TADOConnection &Connection, const Variant &MaterialID, const Variant &Thickness)
{
    // The layers get the new thickness before the structures are recalculated,
    // so that their total thickness is that of the new layers.
    if (!Thickness.IsEmpty())
        db::ExecSQLParams(Connection, "UPDATE Strutture_Strati SET Spessore = ? WHERE ID_Materiale = ?",
                          Variant::Array({Thickness, MaterialID}));
    // DISTINCT brings a structure once even when several of its layers use the material, so it is
    // not calculated twice.
    auto structures = db::NewSQLQuery(Connection,
                                      "SELECT Strutture.* FROM Strutture INNER JOIN (  SELECT DISTINCT "
                                      "Strutture_Strati.ID_Struttura   FROM Strutture_Strati   WHERE "
                                      "Strutture_Strati.ID_Materiale = ?) AS Query1 ON Strutture.ID = "
                                      "Query1.ID_Struttura",
                                      MaterialID);
    structures->Open();
    RecalculateStructures(Connection, *structures);
}

void RecalculateWindows(db::TADOConnection &Connection, const Variant &GlazingID)
{
    // A window refers to glazing in two fields and is affected through either, hence the same ID
    // for both parameters.
    auto windows = db::NewSQLQuery(Connection, "SELECT * FROM Finestre WHERE (ID_Vetrata = ?) OR (ID_Vetrata1 = ?)",
                                   Variant::Array({GlazingID, GlazingID}));
    windows->Open();
    // The calculation is handed the window's row itself, so the row is opened for editing around
    // the call and posted after it.
    for (windows->First(); !windows->Eof(); windows->Next())
        EditAndPost(*windows, [&] { engine::RicalcolaTrasmittanzaFinestra(*windows); });
}

void UpdateGeneratorsRProd(db::TDataSet &Generators)
{
    Generators.DisableControls();
    try {
        for (Generators.First(); !Generators.Eof(); Generators.Next()) {
            // Rows of Tipologia 5 with a known TipoApparecchio and no RProd yet get the default; a
            // value already present is not overwritten.
            if (Generators.FieldByName("Tipologia").AsInteger() != 5) continue;
            if (Generators.FieldByName("TipoApparecchio").IsNull()) continue;
            if (!Generators.FieldByName("RProd").IsNull()) continue;
            // EditAndPost has cancelled the row before the exception arrives here, so the loop can
            // move on. Other kinds of exception end the whole run.
            try {
                EditAndPost(Generators, [&] {
                    Generators.FieldByName("RProd").SetValue(engine::RendimentoProduzioneACSDefault(
                        Generators.FieldByName("TipoApparecchio").AsInteger(),
                        Generators.FieldByName("VersioneApparecchio").AsInteger()));
                });
            } catch (const EDatabaseError &) {
                // A row that cannot be written keeps its empty efficiency;
                // the others are still filled.
            }
        }
    } catch (...) {
        Generators.EnableControls();
        throw;
    }
    Generators.EnableControls();
    // The row current before the call is not restored; the dataset ends on its first row.
    Generators.First();
}

// ---------------------------------------------------------------------------
// Certification queries

double GetZoneDistributionFluids(db::TADOConnection &Connection, const Variant &ZoneTreeID)
{
    auto q = db::NewSQLQuery(Connection,
                             "SELECT Distribuzione.Fluido, Distribuzione.Tf FROM (Zone_Sistemi INNER JOIN Tree ON "
                             "Zone_Sistemi.ParentID = Tree.RifID) INNER JOIN Distribuzione ON Zone_Sistemi.ID = "
                             "Distribuzione.IDSistema WHERE (Tree.ID=?) AND (Zone_Sistemi.Servizio=?) AND "
                             "(Distribuzione.Primario=False) AND (Distribuzione.Servizio=?)",
                             Variant::Array({ZoneTreeID, Variant(0), Variant(0)}));
    q->Open();
    // The first row decides. A result of 0 means that no matching distribution was found, that its
    // fluids do not include water, or that Tf itself is 0.
    if (q->Eof()) return 0;
    const auto fluids = engine::IntegerToFluidi(q->FieldByName("Fluido").AsInteger());
    if (!fluids.Contains(engine::TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua)) return 0;
    return q->FieldByName("Tf").AsFloat();
}

bool AnyCertificationPlantFlag(db::TADOConnection &Connection, int CertificationID, int Service, bool AlsoDirect)
{
    static const char *const kAccounting[3] = {"EsisteContabilizzazione", "EsisteContabilizzazioneACS",
                                               "EsisteContabilizzazioneFreddo"};
    static const char *const kDirect[3] = {"ContabilizzazioneDiretta", "ContabilizzazioneDirettaACS",
                                           "ContabilizzazioneDirettaFreddo"};
    // Checked before the number is used as an index into the two name tables.
    Assert(Service >= 0 && Service <= 2, kUnitKelvoUtils, "AnyCertificationPlantFlag: service");
    // A column name cannot be a query parameter, so it is taken from the fixed table and joined
    // into the text; the values stay parameters.
    const std::string accounting = kAccounting[Service];
    std::string sql =
        "SELECT TOP 1 CentraliTermiche." + accounting +
        " FROM CentraliTermiche INNER JOIN (([Zone] INNER JOIN Certificazioni_Subalterni ON [Zone].ParentID = "
        "Certificazioni_Subalterni.SubalternoID) INNER JOIN Zone_Centrali ON [Zone].ID = Zone_Centrali.IDZona) ON "
        "CentraliTermiche.ID = Zone_Centrali.IDCentrale WHERE (Certificazioni_Subalterni.CertificazioneID = ?) AND "
        "((Zone_Centrali.Servizi \\ (2^?)) MOD 2 <> 0) AND (CentraliTermiche." +
        accounting + " = True)";
    // Both flags must be set on the same plant; two plants with one flag each do not satisfy the
    // query.
    if (AlsoDirect) sql += " AND (CentraliTermiche." + std::string(kDirect[Service]) + " = True)";
    return db::SQLHasRecords(sql, Connection, Variant::Array({Variant(CertificationID), Variant(Service)}));
}

bool FindCertificationZonePlant(db::TADOConnection &Connection, int CertificationID, int Service)
{
    // Tests the service bit as AnyCertificationPlantFlag does, but asks just whether a plant is
    // linked, whatever its flags.
    const Variant id = db::LookupValue(
        Connection,
        "SELECT TOP 1 Zone_Centrali.ID FROM (Certificazioni_Subalterni INNER JOIN [Zone] ON "
        "Certificazioni_Subalterni.SubalternoID = [Zone].ParentID) INNER JOIN Zone_Centrali ON [Zone].ID = "
        "Zone_Centrali.IDZona WHERE (Certificazioni_Subalterni.CertificazioneID = ?) AND ((Zone_Centrali.Servizi \\ "
        "(2^?)) MOD 2 <> 0)",
        Variant::Array({Variant(CertificationID), Variant(Service)}));
    return !id.IsNullOrEmpty();
}

std::unique_ptr<db::TQXQuery> OpenRoofReflectances(db::TADOConnection &Connection, int CertificationID)
{
    // The grouping gives each pair of roof form and reflectance once, however many surfaces share
    // it. The query is returned open and belongs to the caller, who can pass it to the two
    // functions below.
    auto q = db::NewSQLQuery(
        Connection,
        "SELECT Stanze_Strutture.CoperturaPiana, Stanze_Strutture.Riflettanza FROM (Certificazioni_Subalterni "
        "INNER JOIN [Zone] ON Certificazioni_Subalterni.SubalternoID = [Zone].ParentID) INNER JOIN (Strutture "
        "INNER JOIN (Stanze INNER JOIN Stanze_Strutture ON Stanze.ID = Stanze_Strutture.ParentID) ON Strutture.ID "
        "= Stanze_Strutture.StructID) ON [Zone].ID = Stanze.ParentID WHERE "
        "(Certificazioni_Subalterni.CertificazioneID = ?) AND (Strutture.Tipologia = 6) GROUP BY "
        "Stanze_Strutture.CoperturaPiana, Stanze_Strutture.Riflettanza",
        Variant(CertificationID));
    q->Open();
    return q;
}

bool RoofReflectancesCompliant(db::TDataSet &Query, double MinimoPiana, double MinimoFalda)
{
    Query.First();
    // With no roof at all there is nothing that could comply, so the answer is false and not true.
    if (Query.Eof()) return false;
    for (; !Query.Eof(); Query.Next()) {
        // Each row is held to the minimum of its own form. With 0.65 for MinimoPiana and 0.3 for
        // MinimoFalda, a reflectance of 0.5 fails on a flat roof and passes otherwise; a value
        // equal to the minimum passes.
        const double minimum = Query.FieldByName("CoperturaPiana").AsBoolean() ? MinimoPiana : MinimoFalda;
        if (Query.FieldByName("Riflettanza").AsFloat() < minimum) return false;
    }
    return true;
}

double MinRoofReflectance(db::TDataSet &Query, bool Flat)
{
    // A reflectance not typed is none: it is not printed as a lowest of 0.
    double r = std::numeric_limits<double>::infinity();
    // Starts from the first row again, so the same query can be read for both forms in turn. With
    // no typed value for the form the result stays infinity, which the caller has to test before
    // printing.
    for (Query.First(); !Query.Eof(); Query.Next())
        if (Query.FieldByName("CoperturaPiana").AsBoolean() == Flat && !Query.FieldByName("Riflettanza").IsNull())
            r = std::min(r, Query.FieldByName("Riflettanza").AsFloat());
    return r;
}

} // namespace kelvo::framework
