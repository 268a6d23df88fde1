#pragma once
// Documents of the previous program generation (Tessaril Kelvo 2): a
// ".kvdoc" file, a Jet database without password, and a backup "*.kvdoc.zip"
// holding one. The two document filters hand them to TConverter, which reads
// the Jet file into an SQLite staging copy and builds a current project
// document from the template, table by table.

#include "document/dmDocument.h"
#include "document/ImportaDB.h"
#include "framework/dmDocumentBase.h"
#include "lib/db/QXDatasets.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {
class TDocsManager;
}

namespace kelvo::document {

// The versions of ".kvdoc" databases the converter knows: 8.15, the
// structure that Kelvo 2.7 writes. Anything else is refused with
// kKvdocVersionWarning.
inline constexpr uint16_t kKvdocMinVersion = 8 * 256 + 15;
inline constexpr uint16_t kKvdocMaxVersion = 8 * 256 + 15;
inline constexpr const char *kKvdocVersionWarning =
    "Non è possibile convertire il file in quanto non compatibile con Kelvo 3.\r\n\r\n"
    "Per utilizzare il documento in Kelvo 3 è necessario effettuare una preconversione del file utilizzando "
    "Kelvo 2.7.";

class TDocumentFilterKelvo2 : public framework::TDocumentFilter {
public:
    // The manager whose program archive gives the generators' fuels; without
    // one the archive file of the program folder is read.
    explicit TDocumentFilterKelvo2(framework::TDocsManager *manager = nullptr) : manager_(manager) {}
    std::string GetExtension() const override { return ".kvdoc"; }
    std::string GetDescription() const override { return "Edificio di Tessaril Kelvo 2"; }
    bool Import(const std::string &sourceFile, const std::string &workFile) const override;

protected:
    framework::TDocsManager *manager_;
};

class TDocumentFilterKelvo2Zip : public TDocumentFilterKelvo2 {
public:
    using TDocumentFilterKelvo2::TDocumentFilterKelvo2;
    std::string GetExtension() const override { return TDocumentFilterKelvo2::GetExtension() + ".zip"; }
    std::string GetDescription() const override { return "Salvataggio di Tessaril Kelvo 2"; }
    // The first entry whose extension is ".kvdoc" (any case), extracted to a
    // temporary file that is deleted afterwards.
    bool Import(const std::string &sourceFile, const std::string &workFile) const override;
};

class TConverter {
public:
    explicit TConverter(framework::TDocsManager *manager = nullptr);
    ~TConverter();
    TConverter(const TConverter &) = delete;
    TConverter &operator=(const TConverter &) = delete;

    // Converts the Jet database source into a current document database at
    // dest (replaced through a temporary file). False when source is not a
    // Jet database or cannot be read; EWarning kKvdocVersionWarning for a
    // version the converter does not know; other failures pass on, leaving
    // dest and the temporary files as they were.
    bool Convert(const std::string &source, const std::string &dest);
    // The same on an SQLite database in the previous generation's layout (a
    // staging copy of the Jet file).
    bool ConvertDatabase(const std::string &staging, const std::string &dest);

    struct TDatiTubazione {
        int ID = -1;
        Variant U = Variant::Null();
        bool Interna = false;
        uint8_t TipoTubazione = 0;
    };

private:
    using TRowProc = std::function<void(db::TDataSet &oldRow, db::TDataSet &target, int newID)>;

    void ConvertAll();
    void DetachHandlers();
    // The steps, in their order.
    void ConvertDatiGenerali();
    void ConvertStrutture();
    void ConvertMateriali();
    void ConvertTubazioni();
    void ConvertGeneratoriFV();
    void ConvertEdifici();
    void DeleteTemplateSubalterni();
    void ConvertZona(db::TDataSet &oldRow, int position, int parentID);
    void ConvertStanze();
    void ConvertCentraliTermiche();
    void AddAccumulo(db::TDataSet &oldPlant, const std::string &prefix, int position, int services, int folderID);
    void ConvertGeneratori(db::TDataSet &oldPlant, int plantID);
    void CopyDistribuzione(db::TDataSet &oldRow, db::TDataSet &target, int service, const std::string &suffix);
    void ConvertSistemiZone();
    void AddSistemaZona(db::TDataSet &oldRow, const std::string &suffix, int service, int zoneID,
                        int heatingSystems);
    void UpdateTemperatureDistribuzione();
    void ConvertDisegno();
    void ConvertLayoutNode(void *element);

    // Shared routines.
    Variant MapID(const Variant &value) const;
    Variant MapIDIfSet(const Variant &value) const;
    int AddMappedTreeNode(int oldID, const std::string &name, int kind, int position, const Variant &parentID);
    std::unique_ptr<db::TQXQuery> OldQuery(const std::string &sql, const Variant &params = Variant());
    std::unique_ptr<db::TQXQuery> NewQuery(const std::string &sql, const Variant &params = Variant());
    void CopyRows(const std::string &sql, const Variant &params, db::TDataSet &target, std::map<int, int> *map,
                  const TRowProc &rowProc, const std::vector<std::string> &skip);
    void CopyTreeItems(int oldKind, int folderKind, bool copyFields, const TRowProc &rowProc, db::TDataSet &target,
                       const std::string &table, int newKind);
    void CopyTreeRows(const std::string &sql, int newKind, bool copyFields, const TRowProc &rowProc,
                      db::TDataSet &target, const Variant &parentID);
    int FolderID(int kind);

    framework::TDocsManager *manager_;
    exchange::TProgramArchiveFuels archiveFuels_;
    db::TQXConnection old_;
    std::unique_ptr<TDocument> doc_;
    std::map<int, int> materialMap_;
    std::map<int, TDatiTubazione> pipeMap_;
    std::map<int, int> idMap_;
    bool skipBridges_ = false;
    bool tipoEdificio_ = false;
};

// For every field of target not named in skip (any case), the value (Null
// included) of oldRow's field prefix + name + suffix, when oldRow has one.
void CopyFieldsAffix(db::TDataSet &oldRow, db::TDataSet &target, const std::vector<std::string> &skip,
                     const std::string &prefix, const std::string &suffix);

// Renames the elements of an XML text whose names equal (case-sensitive) a
// key of renames; values, attributes and other names stay as they are. A
// text that is not XML is answered unchanged.
std::string RenameXmlElements(const std::string &xml, const std::vector<std::pair<std::string, std::string>> &renames);

} // namespace kelvo::document
