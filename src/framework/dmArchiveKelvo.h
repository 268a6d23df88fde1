#pragma once
// The program archive "Edificio.mdb", archive index 0 of every work area:
// the technical catalogue of materials, structures with their layers,
// windows, bridges, generators and the other items of the archive windows,
// with the rules that run whatever window edits them (defaults, root
// records, recalculation of the structures after a material changed) and
// the migration of older archive files.

#include "framework/dmArchiveBase.h"

#include <memory>
#include <utility>

namespace kelvo::framework {

class TRetini;

class TArchiveKelvoClass : public TArchiveClass {
public:
    std::unique_ptr<TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Edificio.mdb"; }
    std::string GetDisplayName() const override { return "Archivio del programma"; }
    // Orphans, glazing defaults, fuel codes and material categories of
    // files older than 1.1, 1.2, 1.3 and 1.5.
    void UpgradeData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase) const override;
};

// The FROM clause over which a materials tree record is looked for among the
// structure layers, with its parameter values (none for the root).
struct TMaterialUsage {
    std::string From;
    std::vector<Variant> Params;
};

class TArchiveKelvo : public TArchiveBase {
public:
    explicit TArchiveKelvo(bool isBase);
    ~TArchiveKelvo() override;
    static const TArchiveKelvoClass &ClassRef();
    const TArchiveClass &GetClass() const override { return ClassRef(); }

    // The archive base's opening, then the pattern list is filled.
    void Open(const std::string &fileName) override;

    // Whether the tree record at the current row of a materials dataset (of
    // any database) is used by some structure layer; a folder counts its
    // whole subtree, the root the whole table.
    static bool IsMaterialUsed(db::TDataSet &dataSet);
    static TMaterialUsage GetMaterialUsageFrom(db::TDataSet &dataSet);

    db::TQXDataSet Materiali;
    db::TQXDataSet Finestre;
    // Parameter: TipoArchivio.
    db::TQXDataSet Strutture;
    db::TQXDataSet StruttureAll;
    db::TDataSource dsStrutture;
    // The layers of the current structure, with their materials and patterns
    // and the calculated resistance R.
    db::TQXDataSet Strati;
    db::TQXDataSet PontiTermici;
    db::TQXDataSet GeneratoriTermici;
    db::TQXDataSet Accumuli;
    db::TQXDataSet GeneratoriElettrici;
    db::TQXDataSet Testi;
    db::TQXDataSet Tubazioni;
    db::TQXDataSet Combustibili;
    db::TQXDataSet Profili;
    db::TQXDataSet ProfiliDiagnosi;
    db::TQXDataSet Vetrate;
    db::TQXDataSet Contabilizzazione_CorpiScaldanti;
    db::TQXDataSet Contabilizzazione_Componenti;
    db::TQXDataSet Contabilizzazione_Valvole;
    db::TDataSource dsContabilizzazione_Valvole;
    db::TQXDataSet Contabilizzazione_PosizioniValvole;
    // The hatch patterns, level 0 for a base archive and 1 for a user one.
    std::unique_ptr<TRetini> Retini;

private:
    void SetupMateriali();
    void SetupStrutture(db::TQXDataSet &dataSet);
    void SetupStrati();
    void SetupOthers();

    // Between a material's before and after events.
    bool materialEdited_ = false;
    std::unique_ptr<db::TQXQuery> deletedUsage_;
};

} // namespace kelvo::framework
