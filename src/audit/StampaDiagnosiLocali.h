#pragma once
// Helpers shared by the files of the audit report module; nothing outside it.

#include "framework/MemData.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::audit {

// Empties a band: its scroll handler is kept but not fired.
inline void SvuotaDiagnosi(framework::TMemData &Band)
{
    auto scroll = std::move(Band.AfterScroll);
    Band.AfterScroll = nullptr;
    const bool filtrata = Band.Filtered();
    if (Band.Active()) Band.Close();
    Band.SetFiltered(false);
    Band.Open();
    Band.SetFiltered(filtrata);
    Band.AfterScroll = std::move(scroll);
}

// Appends and posts a row (the band's scroll handler runs); a failure while
// the row is being built cancels it.
inline void RigaDiagnosi(framework::TMemData &Band, const std::vector<std::pair<std::string, Variant>> &Valori)
{
    Band.Append();
    try {
        for (const auto &[nome, v] : Valori) Band.FieldByName(nome).SetValue(v);
        Band.Post();
    } catch (...) {
        Band.Cancel();
        throw;
    }
}

// One row of a document table found by its key. A key no row has, or a
// column the table lacks, reads as Null: a section never shows the text or
// picture of another element.
class TRigaDocumentoDiagnosi {
public:
    TRigaDocumentoDiagnosi(db::TADOConnection &Connection, const char *Tabella, const char *Chiave, int Valore)
    {
        // Table and key are the module's own constants; the value is bound.
        query_ = db::NewSQLQuery(Connection,
                                 std::string("SELECT * FROM ") + Tabella + " WHERE " + Chiave + " = ?",
                                 Variant::Array({Variant(Valore)}));
        query_->Open();
        trovata_ = !query_->Eof();
    }
    bool Trovata() const { return trovata_; }
    Variant Valore(const char *Campo) const
    {
        db::TField *f = trovata_ ? query_->FindField(Campo) : nullptr;
        return f && !f->IsNull() ? f->Value() : Variant::Null();
    }
    std::string Testo(const char *Campo) const
    {
        const Variant v = Valore(Campo);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    double Numero(const char *Campo) const
    {
        const Variant v = Valore(Campo);
        return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    }
    // The picture's bytes, Null when there is none.
    Variant Immagine(const char *Campo) const
    {
        const Variant v = Valore(Campo);
        if (v.IsNullOrEmpty()) return Variant::Null();
        Bytes b = v.AsBytes();
        return b.empty() ? Variant::Null() : Variant(std::move(b));
    }

private:
    std::unique_ptr<db::TQXQuery> query_;
    bool trovata_ = false;
};

} // namespace kelvo::audit
