#pragma once
// The certificate of a document calculated with the Liguria method as its
// dialog edits it: the pre-2015 certificate narrowed to what the Liguria
// regional export reads, with three recommended measures (at most one per
// group: envelope, plant, renewables), five more values for each and for
// the achievable performance, and the measure marked for use. Nothing
// reaches the database before SaveData.

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"

#include <array>

namespace kelvo::certificates {

inline constexpr int kRigheLiguria = 3;

// The Liguria values of a measure or of the achievable performance: "EPi,invol"
// and "EPacs" in kWh/m², the global heating efficiency, the CO2 emissions in
// t/anno, the cost in euro. Empty cells are Null.
struct TValoriLiguria {
    Variant EPinv = Variant::Null();
    Variant Etag = Variant::Null();
    Variant EPacs = Variant::Null();
    Variant Emissioni = Variant::Null();
    Variant Costo = Variant::Null();
};
struct TRigaLiguria : TValoriLiguria {
    // "Utilizza": Null until chosen (shown unchecked).
    Variant Utilizza = Variant::Null();
};

// True when a measure of the group comes among the node's first Count
// children; a measure of no group (0) after the first is always one too many.
bool HasEarlierOfGroup(int Gruppo, const IXMLNodePtr &Node, int Count);
// Removes from the "Interventi" element each measure whose group an earlier
// kept one already has; answers how many went.
int PotaInterventiLiguria(const IXMLNodePtr &Interventi);

class TAttestatoPrestazioneLiguria : public TAttestatoPrestazioneEnergetica {
public:
    explicit TAttestatoPrestazioneLiguria(document::TDocument &Document);

    void LoadData() override;
    // Also stores measures the opening dropped (one group too many).
    void SaveData() override;
    void LoadInterventoFromScenario(const IXMLNodePtr &Node, int Row) override;
    void LoadPERFromScenario(const IXMLNodePtr &Node) override;
    // The stored measures after dropping a second one of a group: the
    // view only, stored on SaveData.
    void LoadInterventi(const IXMLNodePtr &Node) override;
    void LoadPER(const IXMLNodePtr &Node) override;
    void SaveInterventi(const IXMLNodePtr &Node) override;
    void SavePER(const IXMLNodePtr &Node) override;
    int RigheInterventi() const override { return kRigheLiguria; }

    // "Utilizza" set on a row clears it on the others.
    void SetUtilizza(int Row, bool Value);
    // A Liguria value cell of a row (0..2) or, with Row -1, of the
    // achievable performance; Colonna 0 "EPi,invol" .. 4 "Costo".
    void SetValore(int Row, int Colonna, const Variant &Valore);
    Variant Valore(int Row, int Colonna) const;

    std::array<TRigaLiguria, kRigheLiguria> Righe;
    TValoriLiguria PER;
    // The opening dropped stored measures.
    bool InterventiPotati = false;

private:
    // The reference the scenario's CO2 per m² or m³ is multiplied by.
    double RiferimentoEmissioni() const;
};

// The typologies the "Edificio" page offers.
const std::array<const char *, 3> &TipologieCostruttiveLiguria();
const std::array<const char *, 9> &TipologieEdilizieLiguria();
// The reasons "APE relativo a" offers in Liguria (no major renovation).
inline constexpr int kMotiviLiguria = 5;

} // namespace kelvo::certificates
