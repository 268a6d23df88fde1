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

// The texts of the plants' codes, shared by the zone's plants and the
// scenario measures' detail.
namespace impiantiDiagnosi {

inline const char *const kTerminali[] = {"<Definito dall'utente>",
                                  "Radiatori su parete esterna isolata",
                                  "Radiatori su parete interna",
                                  "Ventilconvettori",
                                  "Termoconvettori",
                                  "Bocchette in sistemi ad aria calda",
                                  "Generatore d'aria calda singolo a basamento o pensile",
                                  "Generatore d'aria calda singolo pensile a condensazione",
                                  "Aerotermi ad acqua",
                                  "Strisce radianti ad acqua, a vapore, a fuoco diretto",
                                  "Riscaldatore ad infrarossi",
                                  "Pannelli annegati a pavimento",
                                  "Pannelli annegati a pavimento (isolati)",
                                  "Pannelli annegati a soffitto",
                                  "Pannelli a parete"};
inline const char *const kMemRegolazione[] = {"<Definita dall'utente>",
                                       "Solo climatica (compensazione con sonda esterna)",
                                       "Solo di zona",
                                       "Solo per singolo ambiente",
                                       "Zona + climatica",
                                       "Per singolo ambiente + climatica"};
inline const char *const kTipoCollettoreST[] = {"Non vetrato", "Piano vetrato", "Sottovuoto con assorbitore circolare",
                                         "Sottovuoto con assorbitore piano", "Personalizzato"};

template <size_t N>
inline std::string VoceTabella(const char *const (&Tabella)[N], const Variant &Codice)
{
    if (Codice.IsNullOrEmpty()) return {};
    const int i = Codice.AsInteger();
    return i >= 0 && size_t(i) < N ? Tabella[i] : std::string();
}

template <size_t N>
inline std::string VoceTabella(const char *const (&Tabella)[N], int Codice)
{
    return VoceTabella(Tabella, Variant(Codice));
}

} // namespace impiantiDiagnosi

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
