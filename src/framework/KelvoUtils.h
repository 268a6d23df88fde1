#pragma once
// The program's drawer of shared routines that belong to no single window or
// data module: small text and number helpers, two keyed lists, text handlers
// of database fields, fuel names; copying records between the project
// document and the program archives; recalculating derived values after
// their inputs changed, and the queries the certification pages share.
//
// Pictures are QImage (Qt Gui, no widgets). The routines that need windows
// (the document of a component, committing a pending edit, showing the
// image-size warning) live with the windows, in ui/KelvoUtilsUI.h.

#include "lib/db/QXDatasets.h"
#include "lib/util/Variant.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {

class TDocsManager;

// ---------------------------------------------------------------------------
// Regional settings of the texts below (Italian by default).

struct TKelvoFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    // January first.
    std::vector<std::string> LongMonthNames = {"gennaio", "febbraio", "marzo",     "aprile",   "maggio",   "giugno",
                                               "luglio",  "agosto",   "settembre", "ottobre",  "novembre", "dicembre"};
};
TKelvoFormatSettings &KelvoFormatSettings();
// A number in its shortest form of at most 15 significant digits, with the
// program's decimal separator ("2,5", "1e+20").
std::string ShortestNumberText(double Value);

// ---------------------------------------------------------------------------
// Text

// S when Added is empty, Added when S is empty, else "S Separator Added".
std::string AppendWithSeparator(const std::string &S, const std::string &Added, const std::string &Separator);
// "(Tipologia = n)" for each bit n set in Mask, joined by " OR ", enclosed in
// parentheses when asked and not empty.
std::string BuildTipologiaFilter(uint8_t Mask, bool Parenthesize = false);
// "Via Roma 1, Pontelungo, Pavia"; the number only with a street.
std::string FormatAddress(const std::string &Municipality, const std::string &Street, const std::string &Number,
                          const std::string &Locality);
// The municipality with " (PV)" when both are given, then FormatAddress.
std::string FormatAddressWithProvince(const std::string &Municipality, const std::string &Province,
                                      const std::string &Street, const std::string &Number,
                                      const std::string &Locality);
// "Pavia (PV) - Piano 2, Int 5, Sez A, Foglio 12, Par 345, Sub 6" with the
// empty parts left out.
std::string FormatCadastralReference(const std::string &Municipality, const std::string &Province,
                                     const std::string &Section, const std::string &Sheet, const std::string &Parcel,
                                     const std::string &Subunit, const std::string &Floor,
                                     const std::string &Interior);
// The month's long name after "ad " (initial vowel) or "a "; Month 1 to 12,
// anything else is an internal error.
std::string NameWithPreposition(int Month);
// The number with a "0" in front when its text has fewer than two characters.
std::string PadTwoDigits(int N);

// ---------------------------------------------------------------------------
// Numbers

// The orientation code (1 to 8) of an angle in radians, by sectors of pi/4
// centred on the axes: 0 gives 5, pi/2 gives 3, pi gives 1, -pi/2 gives 7.
int GetOrientationOfAngle(double Angle);
// True for the codes 0, 1 and 2.
bool IsKindBelowThree(uint8_t Code);
// Scales the values so that they add up to 1; all 0 when their sum is at
// most 1e-6 in absolute value.
void NormalizeShares3(double &A, double &B, double &C);
void NormalizeShares2(double &A, double &B);

// ---------------------------------------------------------------------------
// Keyed lists

// Pairs of an integer and an object that the list does not own.
class TIntegerList {
public:
    struct TItem {
        int32_t Value = 0;
        const void *Obj = nullptr;
    };
    int Add(int32_t Value, const void *Obj);
    // The first pair whose object is Obj, or nullptr.
    TItem *FindByObject(const void *Obj);
    TItem &GetItem(int Index) { return *items_.at(size_t(Index)); }
    int Count() const { return int(items_.size()); }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TItem>> items_;
};

// Totals by key, at most one pair per key, in order of first insertion.
class TFloatList {
public:
    struct TItem {
        double Total = 0;
        int32_t Key = 0;
    };
    // Adds Value to the key's total (a new pair when the key has none);
    // answers the pair's index.
    int AddValue(int32_t Key, double Value);
    TItem *FindKey(int32_t Key);
    // The key's total; 0 when the key has no pair.
    double GetValue(int32_t Key) const;
    TItem &GetItem(int Index) { return *items_.at(size_t(Index)); }
    int IndexOfKey(int32_t Key) const;
    int Count() const { return int(items_.size()); }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TItem>> items_;
};

// ---------------------------------------------------------------------------
// Text handlers of database fields

class TKelvoEvents {
public:
    // Decimal degrees as 45°30´00".00; a Null field gives the empty text.
    void DegreesGetText(db::TField &Sender, std::string &Text, bool DisplayText);
    // Eight digits DDMMSSHH (the editing mask drops its literals); a part that
    // is not a number counts as 0.
    void DegreesSetText(db::TField &Sender, const std::string &Text);
    // "---" for Null, else thousands separator and three decimals.
    void Float3GetText(db::TField &Sender, std::string &Text, bool DisplayText);
};
TKelvoEvents &GetKelvoEvents();
// Binds the handlers to a field.
void SetDegreesTextHandlers(db::TField &Field);
void SetFloat3TextHandler(db::TField &Field);

// ---------------------------------------------------------------------------
// Energy carriers and fuels

// Empty for Null; "Gas naturale" for a negative Id; "Energia elettrica" for
// 0; otherwise the Nome of the Fuels row with that ID (empty when none).
std::string EnergyCarrierName(const Variant &Id, db::TDataSet &Fuels);
// The fuel code (0 to 6) guessed from a fuel's name, by case-sensitive
// substrings.
int FuelTypeFromName(const std::string &Name);

// ---------------------------------------------------------------------------
// Images

// Pictures stored in blobs: bitmap, JPEG, PNG, GIF... told apart by their
// first bytes. A null picture for an empty blob or one of no known format.
QImage LoadGraphicFromBlob(const Bytes &Data);
// The picture as a PNG file with the highest compression.
Bytes PngBytes(const QImage &Picture);

// Pictures larger than this may not be stored without a warning.
inline constexpr int64_t kMaxImageFileSize = 0x300000;
// The warning for a picture file larger than kMaxImageFileSize (the size in
// kB inside); empty when the file is not larger or cannot be read.
std::string ImageTooLargeText(const std::string &FileName);

// The picture resampled (smoothly) to Width by Height, as a 24-bit picture.
QImage ResampleGraphic(const QImage &Graphic, int Width, int Height);
// Turned by 90 degrees clockwise (the left edge becomes the top).
QImage RotateBitmap(const QImage &Bitmap);
// Turned by 90 degrees counterclockwise (the right edge becomes the top).
QImage RotateBitmapCounterClockwise(const QImage &Bitmap);
// A truecolour picture that fits a Size by Size square keeping the
// proportions, on white; a picture that fits already keeps its size.
QImage CreateThumbnailPng(const QImage &Graphic, int Size);
// The bitmap scaled or tiled into a Width by Height truecolour picture:
// Tile repeats it at its own size; KeepAspect fits one copy, centred; Rotate
// lays it out on the box turned by 90 degrees and turns the result back. A
// null picture when Width or Height is 0.
QImage CreateScaledPng(const QImage &Bitmap, int Width, int Height, bool Tile, bool KeepAspect, bool Rotate);

// The pictures of a list, by index (hatch patterns, 64 by 64).
using TImageList = std::vector<QImage>;
inline constexpr int kPatternImageSize = 64;

// ---------------------------------------------------------------------------
// Copying records between the document and the archives

// Appends a record to Target: "ID" (when not read-only) gets NewID; every
// other field the entry of Values of the same name in FieldNames (ignoring
// case) or else Source's field of the same name; posts. A failure cancels
// the append. Values and FieldNames have the same length.
void CopyDataSetRecord(db::TDataSet &Source, db::TDataSet &Target, int NewID, const std::vector<Variant> &Values,
                       const std::vector<std::string> &FieldNames);
void CopyDataSetRecord(db::TDataSet &Source, db::TDataSet &Target, int NewID);

// The target material (being appended or edited) gets the ID of the target's
// pattern with the CRC of the source material's pattern; the pattern is
// copied when the target has none with that CRC. Nothing within one database.
void CopyMaterialHatch(db::TDataSet &SourceMaterial, db::TDataSet &TargetMaterial);
// Appends a copy of the source's material (without ID and ParentID) with its
// pattern, and posts.
void CopyMaterialWithHatch(db::TDataSet &SourceMaterial, db::TDataSet &TargetMaterials);
// The thermal properties of A's fields that B has too are equal.
bool SameMaterialProperties(db::TDataSet &A, db::TDataSet &B);
// The ID of a target material with the source's name and properties; the
// material is copied (under a unique name, into the source's folder or
// "Elementi esportati") when there is none.
void ImportMaterial(db::TDataSet &SourceMaterial, db::TDataSet &TargetMaterials, int &NewID);
// Leaves Target on the folder that receives a copy of Source's current record:
// the folder named as the source's parent, else "Elementi esportati"; created
// when missing.
void EnsureTargetFolder(db::TDataSet &Source, db::TDataSet &Target, int TipoArchivio);
// The dataset named Name of the base or user program archive whose connection
// is Connection; nullptr when neither or no such dataset.
db::TDataSet *FindArchiveDataSet(TDocsManager &Manager, const db::TADOConnection &Connection,
                                 const std::string &Name);
// Copies the current record of an archive tree (a structure with its layers,
// a bridge) into the folder of another archive's tree; answers the new ID in
// NewID. Both datasets end on their former records.
void CopyWindowRecord(TDocsManager &Manager, db::TDataSet &Source, db::TDataSet &Target, int &NewID);
// Copies the layers of a structure into another structure of the target,
// each pointing to the target's equal material, which is copied when the
// target has none.
void CopyStructureLayersByName(int SourceStructureID, int TargetStructureID, db::TDataSet &TargetLayers,
                               db::TDataSet &SourceMaterials, db::TDataSet &TargetMaterials);
// Copies the layers of the source structure (current row) to the target
// structure (current row, already copied), importing their materials when
// the databases differ.
void CopyStructureWithLayers(db::TDataSet &SourceStructure, db::TDataSet &TargetStructure);
// Copies the positions of the source valve to the target valve.
void CopyValveWithPositions(db::TDataSet &SourceValve, db::TDataSet &TargetValve);
// Empties MemData and fills it with the ID, Descrizione and b of every row of
// Source, from its first; Source ends after its last row.
void CopyLookupToMemData(db::TDataSet &Source, db::TDataSet &MemData);
// Merges the hatch patterns of an archive's Materiali_Retini into the
// combined list: a pattern whose CRC the list holds already only gives its ID
// to that row; any other is appended with its picture, 64 by 64, added to
// Images (ID_Immagine its index). Either way ID_Archivio becomes ArchiveIndex.
void MergeHatchesIntoMemData(db::TDataSet &Hatches, db::TDataSet &MemData, uint8_t ArchiveIndex, TImageList &Images);

// ---------------------------------------------------------------------------
// Recalculation

// U (unless Dati_Produttore) and Spessore of every structure row that has
// layers, from its layers and their materials.
void RecalculateStructures(db::TADOConnection &Connection, db::TDataSet &Structures);
// Recalculates the structures that use the material; then, when Thickness is
// assigned, writes it into every layer of the material.
void PropagateMaterialChange(db::TADOConnection &Connection, const Variant &MaterialID,
                             const Variant &Thickness = Variant());
// Recomputes the transmittances of the windows whose first or second sash
// has the glazing (the windows of other glazings keep theirs).
void RecalculateWindows(db::TADOConnection &Connection, const Variant &GlazingID);
// Fills RProd of hot-water appliances that have a type and no efficiency.
void UpdateGeneratorsRProd(db::TDataSet &Generators);

// ---------------------------------------------------------------------------
// Certification queries

// The flow temperature of the zone's heating distribution when it uses the
// first heat carrier; 0 otherwise.
double GetZoneDistributionFluids(db::TADOConnection &Connection, const Variant &ZoneTreeID);
// Some plant linked to a zone of the certification's dwelling units, serving
// the service (0 heating, 1 hot water, 2 cooling), has the accounting flag of
// the service (and the direct-accounting flag too when AlsoDirect).
bool AnyCertificationPlantFlag(db::TADOConnection &Connection, int CertificationID, int Service, bool AlsoDirect);
// Some zone of the certification's dwelling units is linked to a plant that
// serves the service.
bool FindCertificationZonePlant(db::TADOConnection &Connection, int CertificationID, int Service);
// The distinct pairs (CoperturaPiana, Riflettanza) of the roofs of the
// certification's rooms; open.
std::unique_ptr<db::TQXQuery> OpenRoofReflectances(db::TADOConnection &Connection, int CertificationID);
// Every roof reaches its minimum (the legal ones for flat and pitched
// roofs, from the dated table of thresholds); False when none.
bool RoofReflectancesCompliant(db::TDataSet &Query, double MinimoPiana, double MinimoFalda);
// The smallest reflectance of the flat (or pitched) roofs; +infinity when none.
double MinRoofReflectance(db::TDataSet &Query, bool Flat);

} // namespace kelvo::framework
