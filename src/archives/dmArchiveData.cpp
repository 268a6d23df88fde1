/*
 * Serves the program's read-only reference archive and a few helpers around it. Opening converts a
 * Jet file into a SQLite copy when needed and hands the resulting path to the base class. The
 * fixed lists are filled in memory by the constructor, while the material thumbnails are rebuilt
 * whenever their table opens. Thumbnails and adsImmaginiMateriali belong together, since the table
 * maps a picture's ID to its index in the list. RegisterArchiveData makes the archive class known
 * to the framework and installs the municipality lookup used by document upgrades. The system
 * colour resolver is shared by the whole process and guarded by a mutex.
 */
#include "archives/dmArchiveData.h"

#include "document/dmDocument.h"
#include "framework/PathUtils.h"
#include "framework/dmDocsManager.h"
#include "framework/dmDocsManagerBase.h"
#include "lib/db/JetImport.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QPainter>

#include <cmath>
#include <filesystem>
#include <mutex>

namespace kelvo::archives {

namespace fs = std::filesystem;

namespace {

// One row of a fixed list, as Riempi copies it into a memory table.
struct TVoce {
    int ID;
    const char *Descrizione;
};

const TVoce kPosizioneSchermatureSolari[] = {
    {1, "Esterna"},
    {2, "Interna"},
    {3, "Integrata con intercapedine non ventilata"},
    {4, "Integrata con intercapedine ventilata e presa d'aria dall'esterno"},
    {5, "Integrata con intercapedine ventilata e presa d'aria dall'interno"},
};
const TVoce kTipoSchermatureSolari[] = {
    {1, "Schermatura solare assente"}, {2, "Tenda"},    {3, "Tenda avvolgibile"},
    {4, "Tenda veneziana"},            {5, "Persiane"}, {6, "Frangisole a lamelle orizzontali o verticali"},
    {7, "Tapparelle"},
};
const TVoce kTipoTendaggio[] = {
    {1, "Bianco interno (assorbimento 0,1 e trasmissione 0,5)"},
    {2, "Bianco interno (assorbimento 0,1 e trasmissione 0,7)"},
    {3, "Bianco interno (assorbimento 0,1 e trasmissione 0,9)"},
    {4, "Bianco esterno (assorbimento 0,1 e trasmissione 0,5)"},
    {5, "Bianco esterno (assorbimento 0,1 e trasmissione 0,7)"},
    {6, "Bianco esterno (assorbimento 0,1 e trasmissione 0,9)"},
    {7, "Colorato interno (assorbimento 0,3 e trasmissione 0,1)"},
    {8, "Colorato interno (assorbimento 0,3 e trasmissione 0,3)"},
    {9, "Colorato interno (assorbimento 0,3 e trasmissione 0,5)"},
    {10, "Colorato esterno (assorbimento 0,3 e trasmissione 0,1)"},
    {11, "Colorato esterno (assorbimento 0,3 e trasmissione 0,3)"},
    {12, "Colorato esterno (assorbimento 0,3 e trasmissione 0,5)"},
    {13, "Tessuto con lamina di alluminio posto internamente"},
    {14, "Tessuto con lamina di alluminio posto esternamente"},
};
const TVoce kTrasparenzaSchermatureSolari[] = {
    {1, "Opaca"}, {2, "Mediamente traslucida o perforata"}, {3, "Altamente traslucida o perforata"}};
const TVoce kColorazioneSchermatureSolari[] = {{1, "Bianco"}, {2, "Pastello"}, {3, "Scuro"}, {4, "Nero"}};

// Loads a fixed list into a memory table. N is deduced from the array, so a new entry needs no
// count to be updated, but its text has to fit the length given in FillFixedLists.
template <size_t N>
void Riempi(framework::TMemData &tabella, const char *nome, int lunghezza, const TVoce (&voci)[N])
{
    tabella.Close();
    // Name and fields are set up the first time only; a later call finds them in place and creates
    // no duplicates.
    if (tabella.Fields().Count() == 0) {
        tabella.SetName(nome);
        tabella.CreateField("ID", db::FieldType::Integer);
        tabella.CreateField("Descrizione", db::FieldType::String, lunghezza);
    }
    tabella.Open();
    for (const TVoce &v : voci) {
        tabella.Append();
        tabella.FieldByName("ID").SetAsInteger(v.ID);
        tabella.FieldByName("Descrizione").SetAsString(v.Descrizione);
        tabella.Post();
    }
    // Appending leaves the cursor on the last entry, so it is put back on the first for whoever
    // reads the list next.
    tabella.First();
}

// The folder of the program's own state, beside its working copies.
std::string StateFolder() { return fs::path(framework::TPathUtils::WorkFilesFolder()).parent_path().string(); }

} // namespace

std::unique_ptr<framework::TArchiveBase> TArchiveDataClass::Create(bool isBase) const
{
    return std::make_unique<TArchiveData>(isBase);
}

const TArchiveDataClass &TArchiveData::ClassRef()
{
    // The instance is created on first use and lives until the program ends, so the address given
    // to the framework at registration stays valid.
    static const TArchiveDataClass instance;
    return instance;
}

TArchiveData::TArchiveData(bool isBase) : TArchiveBase(isBase)
{
    // Only read: neither the program nor a page writes the reference tables.
    Connection.SetMode(db::cmRead);
    // Binds each dataset to its database table. The component name and the table name can differ:
    // ZoneGeografiche reads ZoneGeo and CorrezioniVento reads CorrVento, so a renamed table is
    // changed in the last column only.
    const struct {
        db::TQXTable &Dati;
        const char *Nome, *Tabella;
    } tabelle[] = {
        {Materiali_Immagini, "Materiali_Immagini", "Materiali_Immagini"},
        {Periodi, "Periodi", "Periodi"},
        {Classificazioni, "Classificazioni", "Classificazioni"},
        {Province, "Province", "Province"},
        {ZoneGeografiche, "ZoneGeografiche", "ZoneGeo"},
        {AtlantePontiTermici, "AtlantePontiTermici", "AtlantePontiTermici"},
        {LambdaAtlantePontiTermici, "LambdaAtlantePontiTermici", "LambdaAtlantePontiTermici"},
        {AbacoPontiTermici, "AbacoPontiTermici", "AbacoPontiTermici"},
        {adsAlbedo, "adsAlbedo", "Albedo"},
        {Ambienti, "Ambienti", "Ambienti"},
        {Posizioni, "Posizioni", "Posizioni"},
        {Testi, "Testi", "Testi"},
        {Regioni, "Regioni", "Regioni"},
        {CapacitaTermica, "CapacitaTermica", "CapacitaTermica"},
        {CorrezioniVento, "CorrezioniVento", "CorrVento"},
        {Potenza_Ausiliari, "Potenza_Ausiliari", "PotenzaAusiliari"},
        {FattoreAssenza, "FattoreAssenza", "FattoreAssenza"},
    };
    for (const auto &t : tabelle) {
        t.Dati.SetName(t.Nome);
        t.Dati.SetConnection(&Connection);
        t.Dati.SetTableName(t.Tabella);
        t.Dati.SetTableDirect(true);
    }
    // Tied to the table's opening, so the thumbnails follow the archive that is open without a
    // separate call.
    Materiali_Immagini.AfterOpen = [this](db::TDataSet &) { BuildMaterialImages(); };

    adsImmaginiMateriali.SetName("adsImmaginiMateriali");
    // The fields are defined once here; BuildMaterialImages later just closes, opens and fills the
    // table.
    adsImmaginiMateriali.CreateField("ID", db::FieldType::Integer);
    adsImmaginiMateriali.CreateField("ImmagineID", db::FieldType::Integer);
    FillFixedLists();
}

void TArchiveData::FillFixedLists()
{
    Riempi(PosizioneSchermatureSolari, "PosizioneSchermatureSolari", 70, kPosizioneSchermatureSolari);
    Riempi(TipoSchermatureSolari, "TipoSchermatureSolari", 60, kTipoSchermatureSolari);
    Riempi(TipoTendaggio, "TipoTendaggio", 60, kTipoTendaggio);
    Riempi(TrasparenzaSchermatureSolari, "TrasparenzaSchermatureSolari", 60, kTrasparenzaSchermatureSolari);
    Riempi(ColorazioneSchermatureSolari, "ColorazioneSchermatureSolari", 60, kColorazioneSchermatureSolari);
}

std::string TArchiveData::ConvertedCopyName(const std::string &fileName)
{
    // Only the file name is taken over; the source folder is replaced by Archivi under the state
    // folder.
    return StateFolder() + "/Archivi/" + fs::path(fileName).filename().string();
}

// Returns the path that can really be opened: a file that is not Jet comes back unchanged, a Jet
// file is answered with its converted copy, made now if there is none or it is out of date.
std::string TArchiveData::ReadableFile(const std::string &fileName)
{
    std::string file = fileName;
    if (db::IsJetDatabaseFile(fileName)) {
        // The supplied file stays as it is: the program folder may not even
        // be writable. A copy converted from this very file is reused.
        file = ConvertedCopyName(fileName);
        std::error_code ec;
        // The copy is current if it is at least as recent as the source, equal times included. A
        // supplied file with a later time than the copy is therefore converted again.
        const bool attuale = fs::is_regular_file(file, ec) &&
                             fs::last_write_time(file, ec) >= fs::last_write_time(fileName, ec) && !ec;
        if (!attuale) {
            fs::create_directories(fs::path(file).parent_path(), ec);
            if (ec) throw EInOutError("Impossibile creare la cartella \"" + fs::path(file).parent_path().string() +
                                          "\": " + ec.message(),
                                      ec.value());
            // The conversion writes to a temporary name next to the target. An interrupted one
            // thus never leaves a partial database under the final name, where the time check
            // would take it for current.
            const std::string temp = SiblingTempName(file);
            try {
                db::ConvertJetToSqlite(fileName, temp, framework::DatabasePassword());
            } catch (...) {
                // Removes whatever the failed conversion wrote, then lets the original error go on
                // to the caller.
                fs::remove(temp, ec);
                throw;
            }
            // The old copy, if there is one, is replaced only now that the new one is complete.
            fs::rename(temp, file, ec);
            if (ec) {
                fs::remove(temp, ec);
                throw EInOutError("Impossibile scrivere \"" + file + "\": " + ec.message(), ec.value());
            }
        }
    }
    return file;
}

void TArchiveData::Open(const std::string &fileName) { TArchiveBase::Open(ReadableFile(fileName)); }

void TArchiveData::Close()
{
    TArchiveBase::Close();
    // Thumbnails and their index table are dropped together, because the indexes mean nothing
    // without the list.
    ImageListMateriali.clear();
    adsImmaginiMateriali.Close();
}

// Fits a picture into a white square of side kLatoImmagineMateriale, keeping its proportions. A
// null picture gives a null result.
QImage MaterialThumbnail(const QImage &source)
{
    if (source.isNull()) return {};
    constexpr int lato = kLatoImmagineMateriale;
    QImage r(lato, lato, QImage::Format_ARGB32);
    r.fill(Qt::white);
    QPainter p(&r);
    const int w = source.width(), h = source.height();
    // An 8 by 8 picture is taken as a fill pattern and repeated over the square, where scaling
    // would blow up its single pixels.
    if (w == 8 && h == 8) {
        p.fillRect(r.rect(), QBrush(source));
    } else if (w == h) {
        p.drawImage(QRect(0, 0, lato, lato), source);
    } else if (h > w) {
        // The height fills the square and the width follows in proportion: a picture of 100 by 200
        // takes half the side, centred between two white bands.
        const int larghezza = int(std::lround(double(w) * lato / h));
        p.drawImage(QRect((lato - larghezza) / 2, 0, larghezza, lato), source);
    } else {
        // The same for a wide picture, with the white bands above and below.
        const int altezza = int(std::lround(double(h) * lato / w));
        p.drawImage(QRect(0, (lato - altezza) / 2, lato, altezza), source);
    }
    // Painting is finished before the image is returned, so the painter is no longer attached when
    // the result leaves the function.
    p.end();
    return r;
}

void TArchiveData::BuildMaterialImages()
{
    // Both halves are emptied first, so a repeated opening starts again from index 0. If the
    // source table is not active they stay empty.
    ImageListMateriali.clear();
    adsImmaginiMateriali.Close();
    adsImmaginiMateriali.Open();
    if (!Materiali_Immagini.Active()) return;
    for (Materiali_Immagini.First(); !Materiali_Immagini.Eof(); Materiali_Immagini.Next()) {
        const Variant blob = Materiali_Immagini.FieldByName("Immagine").Value();
        // Rows without a picture, or with one Qt cannot decode, get neither thumbnail nor index
        // row. Looking up their ID in adsImmaginiMateriali finds nothing.
        if (blob.IsNullOrEmpty()) continue;
        const Bytes bytes = blob.AsBytes();
        QImage picture;
        // The format comes from the picture's own first bytes.
        if (!picture.loadFromData(bytes.data(), int(bytes.size()))) continue;
        ImageListMateriali.push_back(MaterialThumbnail(picture));
        adsImmaginiMateriali.Append();
        // The index is the position just filled, not the row number: if pictures 10, 11 and 12 are
        // read and 11 is blank, 10 gets index 0 and 12 gets index 1.
        adsImmaginiMateriali.FieldByName("ID").SetAsInteger(int(ImageListMateriali.size()) - 1);
        adsImmaginiMateriali.FieldByName("ImmagineID").SetValue(Materiali_Immagini.FieldByName("ID").Value());
        adsImmaginiMateriali.Post();
    }
    Materiali_Immagini.First();
}

namespace {
// Guards the resolver below; code that calls Resolver() holds this lock.
std::mutex resolverMutex;
// Kept inside a function so that it is constructed on first use, whatever the order in which other
// files' globals are initialised.
TSystemColorResolver &Resolver()
{
    static TSystemColorResolver resolver;
    return resolver;
}
} // namespace

// Installs a resolver and returns the previous one, which lets a caller put it back afterwards.
TSystemColorResolver SetSystemColorResolver(TSystemColorResolver resolver)
{
    std::lock_guard<std::mutex> lock(resolverMutex);
    TSystemColorResolver previous = std::move(Resolver());
    Resolver() = std::move(resolver);
    return previous;
}

// Multiplies the three colour channels by a factor. A negative colour is a system colour and is
// first turned into a real one, so a resolver must be installed before such a colour arrives.
TColor ScaleColor(TColor color, double factor)
{
    if (color < 0) {
        TSystemColorResolver resolver;
        {
            // The resolver is copied under the lock and called after its release, so a resolver
            // that itself calls SetSystemColorResolver does not block on the mutex.
            std::lock_guard<std::mutex> lock(resolverMutex);
            resolver = Resolver();
        }
        Assert(bool(resolver), "dmArchiveData", "a resolver of the system colours");
        color = resolver(color);
    }
    // Written as a negated comparison so that a factor that is not a number is refused too, along
    // with negative ones.
    if (!(factor >= 0) || !std::isfinite(factor))
        throw EWarning("Fattore di scala del colore non valido: " + std::to_string(factor));
    uint32_t r = 0;
    // Each byte is scaled and rounded alone: 0x204060 with factor 0.5 gives 0x102030. A channel
    // that would pass 255 raises an error and is not cut off, as 200 with factor 1.5 would give
    // 300. Bits above the third byte are dropped.
    for (int shift : {0, 8, 16}) {
        const double scaled = std::nearbyint(double((uint32_t(color) >> shift) & 0xFF) * factor);
        if (scaled > 255) throw EWarning("Fattore di scala del colore non valido: " + std::to_string(factor));
        r |= uint32_t(scaled) << shift;
    }
    return TColor(r);
}

// Looks up a municipality's name and province by its code. When it returns false, nome and
// provincia keep the values they had.
bool FindComuneByIstat(const std::string &archiveFile, const std::string &codice, std::string &nome,
                       std::string &provincia)
{
    std::error_code ec;
    if (codice.empty() || !fs::is_regular_file(archiveFile, ec)) return false;
    db::SqliteDatabase archivio;
    archivio.Open(archiveFile, true, false);
    const db::ResultSet r = archivio.Query(
        "SELECT Nome, Provincia FROM Comuni WHERE Tipo = 25 AND CodiceISTAT = ? ORDER BY ID", {Variant(codice)});
    // If several rows share the code, the one with the lowest ID is used, thanks to the ORDER BY.
    if (r.rows.empty()) return false;
    // A null column is returned as an empty text, so a row that was found always sets both
    // results.
    nome = r.rows[0][0].IsNullOrEmpty() ? std::string() : r.rows[0][0].AsString();
    provincia = r.rows[0][1].IsNullOrEmpty() ? std::string() : r.rows[0][1].AsString();
    return true;
}

void RegisterArchiveData()
{
    framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, &TArchiveData::ClassRef());
    document::SetUpgradeComuneLookup([](const Variant &codice, std::string &nome, std::string &provincia) {
        // Works on the text form, padded to six digits as the archive is searched by text: 1272
        // becomes "001272". A code with other characters, or with six or more digits, is searched
        // as it is.
        std::string testo = codice.AsString();
        // A code read as a number lost its leading zeros.
        if (!testo.empty() && testo.size() < 6 && testo.find_first_not_of("0123456789") == std::string::npos)
            testo.insert(0, 6 - testo.size(), '0');
        // The path is put together at each lookup, not at registration, so it follows the
        // application folder in force at that moment.
        return FindComuneByIstat(framework::TPathUtils::ApplicationFolder() + "/" +
                                     framework::TArchiveDatiClimatici::ClassRef().GetFileName(),
                                 testo, nome, provincia);
    });
}

} // namespace kelvo::archives
