#pragma once
// What the audit window tests share: a project window with the audit pages
// registered, an energy audit with one building, dwelling unit and zone made
// from the tree's menu, and engines built by hand with known figures (the
// standard evaluation and the audit one) put into the document's slots.

#include "FinestraEdificioProva.h"

#include "audit/ui/PagineDiagnosi.h"
#include "document/TreeKinds.h"
#include "engine/core/Clima.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/root/Main.h"
#include "engine/rules/Certificazioni.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/SqliteDatabase.h"

#include <fstream>
#include <memory>

namespace kelvo::audit::ui::testing {

using namespace kelvo::engine;

inline void Mensile(const IUNIDoubleCollectionPtr &Serie, double Valore)
{
    for (int m = 1; m <= 12; ++m) Serie->SetValue(m, Valore);
}

// The pages registered before the window that asks for them.
struct Registrazione {
    Registrazione() { RegistraPagineDiagnosi(); }
    ~Registrazione()
    {
        editor::ui::RegistraPaginaEdificio(document::tree::kDiagnosiEnergetica, nullptr);
        editor::ui::RegistraPaginaEdificio(document::tree::kFatture, nullptr);
    }
};

// One engine of the audit or of the standard evaluation: a certification
// (the dwelling unit's tree ID) with the unit's two zones.
struct Motore {
    std::shared_ptr<TUNIEngine> engine = std::make_shared<TUNIEngine>();
    IUNICertificazionePtr c;
    std::vector<std::shared_ptr<TUNIZonaTermica>> zone;
    explicit Motore(int ID)
    {
        RegisterZonaTermica();
        IUNIEdificioPtr edificio = engine->GetEdifici()->Add();
        c = engine->GetCertificazioni()->Add();
        c->SetID(ID);
        IUNISubalternoPtr s = edificio->GetSubalterni()->Add();
        s->SetID(ID);
        c->GetSubalterni()->Add()->SetIDSubalterno(ID);
        for (int i = 0; i < 2; ++i) {
            zone.push_back(std::dynamic_pointer_cast<TUNIZonaTermica>(s->GetZoneTermiche()->Add()));
            zone.back()->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 1, 31);
        }
    }
    void Consumo(int32_t IDCombustibile, double Teorico, double Effettivo, double Prezzo = 1)
    {
        auto item = c->GetConsumiDiagnosi()->Add();
        item->SetIDCombustibile(IDCombustibile);
        item->SetConsumoTeorico(Teorico);
        item->SetConsumoEffettivo(Effettivo);
        item->SetCostoTeorico(Teorico * Prezzo);
        item->SetCostoEffettivo(Effettivo * Prezzo);
        item->SetPrezzo(Prezzo);
    }
};

// The technical archive and climate stations the program ships, when asked for.
struct DatiSpediti {
    DatiSpediti(editor::ui::testing::ProgrammaEdificio &p, bool conDati)
    {
        if (conDati) p.WithShippedData();
    }
};

struct Diagnosi {
    editor::ui::testing::ProgrammaEdificio programma;
    DatiSpediti dati;
    Registrazione registrazione;
    editor::ui::testing::FinestraEdificio f;
    int subalterno = 0, zona = 0, metano = 0;

    explicit Diagnosi(bool ConDati = false) : dati(programma, ConDati) {}

    Variant Valore(const std::string &sql, const Variant &p = Variant())
    {
        return db::LookupValue(f.doc->Connection, sql, p);
    }
    void Sql(const std::string &sql, const Variant &p = Variant()) { db::ExecSQLParams(f.doc->Connection, sql, p); }
    int Conta(const std::string &tabella)
    {
        return Valore("SELECT COUNT(*) FROM " + tabella + " WHERE IDSubalterno = ?", subalterno).AsInteger();
    }

    // The audit switched on, a building with its unit and zone; the
    // document's gas "Metano Rete".
    bool Prepara()
    {
        if (!f.form) return false;
        db::TDataSet &g = f.doc->DatiGenerali;
        g.Edit();
        g.FieldByName("TipoCalcolo").SetValue(Variant(1));
        g.Post();
        if (!f.Focus(document::tree::kEdifici)) return false;
        f.Menu("btnNuovoEdificio", "Palazzina B");
        f.Menu("btnNuovoSubalterno", "Interno 1");
        f.Menu("btnNuovaZona", "Zona giorno");
        subalterno = Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ?", document::tree::kSubalterno).AsInteger();
        zona = Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ?", document::tree::kZonaTermica).AsInteger();
        Sql("INSERT INTO Combustibili (Nome, Stato, PCI, Tipo) VALUES ('Metano Rete', 0, 9.94, 2)");
        metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
        db::RequeryDataSet(f.doc->Combustibili);
        f.form->RefreshVisibility();
        f.form->TreeForm()->DBTree.FullExpand();
        f.form->TreeForm()->Tree->ApplyState();
        return subalterno != 0 && zona != 0;
    }
    void Motori(Motore *standard, Motore *diagnosi)
    {
        f.doc->SetEngine(document::TEngineSlot::Main, standard ? standard->engine : nullptr);
        f.doc->SetEngine(document::TEngineSlot::Diagnosi, diagnosi ? diagnosi->engine : nullptr);
    }
    static void Scrivi(const std::string &file, const std::string &testo) { std::ofstream(file) << testo; }
};

} // namespace kelvo::audit::ui::testing
