#pragma once
// The technical archive "Data.mdb" ("Archivio dati Kelvo"): the reference
// tables of the program folder, shared by every document and only read. The
// document manager opens it on first use (TDocsManager::GetArchiveData); a
// Jet file of the Windows generation is read through a converted copy in
// the program's state folder, the supplied file never written.
//
// Beside the tables it holds the fixed look-up lists of the solar shading
// pages and the material pictures, 64 x 64 each, built from the rows of
// Materiali_Immagini when that table opens.

#include "framework/MemData.h"
#include "framework/dmArchiveBase.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::archives {

class TArchiveDataClass : public framework::TArchiveClass {
public:
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};

// The side of a material picture, pixels.
inline constexpr int kLatoImmagineMateriale = 64;

class TArchiveData : public framework::TArchiveBase {
public:
    explicit TArchiveData(bool isBase);
    static const TArchiveDataClass &ClassRef();
    const framework::TArchiveClass &GetClass() const override { return ClassRef(); }

    // Opens read-only; a Jet file through its converted copy (ConvertedCopyName).
    void Open(const std::string &fileName) override;
    void Close() override;

    // The tables, each opened directly (dataset name, table name where it differs).
    db::TQXTable Materiali_Immagini;
    db::TQXTable Periodi;
    db::TQXTable Classificazioni;
    db::TQXTable Province;
    db::TQXTable ZoneGeografiche;  // ZoneGeo
    db::TQXTable AtlantePontiTermici;
    db::TQXTable LambdaAtlantePontiTermici;
    db::TQXTable AbacoPontiTermici;
    db::TQXTable adsAlbedo;  // Albedo
    db::TQXTable Ambienti;
    db::TQXTable Posizioni;
    db::TQXTable Testi;
    db::TQXTable Regioni;
    db::TQXTable CapacitaTermica;
    db::TQXTable CorrezioniVento;    // CorrVento
    db::TQXTable Potenza_Ausiliari;  // PotenzaAusiliari
    db::TQXTable FattoreAssenza;

    // Fixed look-up lists (ID, Descrizione) of the shading pages.
    framework::TMemData PosizioneSchermatureSolari;
    framework::TMemData TipoSchermatureSolari;
    framework::TMemData TipoTendaggio;
    framework::TMemData TrasparenzaSchermatureSolari;
    framework::TMemData ColorazioneSchermatureSolari;

    // The material pictures and their index: ID = position in
    // ImageListMateriali, ImmagineID = ID of the Materiali_Immagini row.
    std::vector<QImage> ImageListMateriali;
    framework::TMemData adsImmaginiMateriali;
    // Rebuilds the pictures from the rows of Materiali_Immagini, in table
    // order; a row whose blob is no picture is left out.
    void BuildMaterialImages();

    // Where the converted copy of a Jet file of that name is kept.
    static std::string ConvertedCopyName(const std::string &fileName);
    // The file to open for fileName: fileName itself, or for a Jet file its
    // converted copy, made (or remade when older than the file) first.
    static std::string ReadableFile(const std::string &fileName);

private:
    void FillFixedLists();
};

// The 64 x 64 picture of a material: an 8 x 8 picture tiled as a pattern,
// another square picture stretched, a taller one scaled to the full height
// and centred across, a wider one scaled to the full width and centred
// down. A null image for a null source.
QImage MaterialThumbnail(const QImage &source);

// A colour as the grids store it: 0x00BBGGRR, or a system colour (the high
// bit set, its index in the low byte).
using TColor = int32_t;
inline constexpr TColor clWindow = TColor(0x80000005u);
inline constexpr TColor clBtnFace = TColor(0x8000000Fu);
// The RGB value (0x00BBGGRR) of a system colour; the windows install the
// desktop's. Without one a system colour cannot be scaled (EAssertionFailed).
using TSystemColorResolver = std::function<TColor(TColor systemColor)>;
TSystemColorResolver SetSystemColorResolver(TSystemColorResolver resolver);
// The colour with each of its red, green and blue bytes multiplied by factor
// and rounded to the nearest integer (halves to even), the fourth byte
// cleared; a system colour is first resolved to its RGB value. A negative
// factor, or one that takes a byte beyond 255, raises EWarning: a grid colour
// is never clipped into another one.
TColor ScaleColor(TColor color, double factor);

// The technical archive's class as the program folder's "Data.mdb", and the
// look-up of a municipality by ISTAT code that the previous-generation
// documents' upgrade uses, read from the climatic-data archive of the
// program folder. Called once at start.
void RegisterArchiveData();

// The climatic-data archive file's municipality of kind 25 whose CodiceISTAT
// is codice: its name and province; False when there is none (or no file).
bool FindComuneByIstat(const std::string &archiveFile, const std::string &codice, std::string &nome,
                       std::string &provincia);

} // namespace kelvo::archives
