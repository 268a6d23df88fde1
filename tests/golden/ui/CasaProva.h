#pragma once
// The two-storey detached house of the kept projects, a plan of 10 x 6 m on
// each floor: its catalogue elements dropped as the import palette drops
// them, its rooms and surfaces, its zone and the plant serving it, made
// through the document's datasets as their pages write them. The kept
// houses differ in the elements and generators they are built of.

#include "AppartamentoProva.h"
#include "GoldenProgetto.h"

#include "editor/EdificioRisultati.h"
#include "editor/ImportExport.h"
#include "engine/envelope/ZoneTermicheRendimenti.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/CertificazioniVerifiche.h"
#include "lib/db/GenUtilsDB.h"

#include <cmath>
#include <vector>

namespace kelvo::golden::casa {

constexpr double kAltezza = 2.7;  // the rooms' net height, m
constexpr double kInterpiano = 3.0;  // a storey's gross height, the walls' height, m
constexpr double kAreaFinestra = 1.8204;  // the catalogue window's area, m²
constexpr int kGeneratoreTermico = 55;  // a heat generator's kind of tree node

// Exposures of the room surfaces.
constexpr int kSud = 1, kOvest = 3, kNord = 5, kEst = 7;

struct Parete {
    int Esposizione;
    double Lunghezza;  // m
    int Finestre;
};
// Which of a room's floor and ceiling bound the outside: a floor over the
// ventilated crawl space, a roof, both (a single storey) or neither.
enum Solai { kTraPiani = 0, kSulVespaio = 1, kSottoTetto = 2, kPianoUnico = kSulVespaio | kSottoTetto };
struct Locale {
    const char *Nome;
    int Solai;
    double Area;
    std::vector<Parete> Pareti;
};

// A plan of 10 x 6 m on each floor, the rooms of 5 m by 6 or by 3 m.
const std::vector<Locale> kLocali = {
    {"Soggiorno", kSulVespaio, 30, {{kOvest, 6, 1}, {kSud, 5, 2}, {kNord, 5, 0}}},
    {"Cucina", kSulVespaio, 15, {{kSud, 5, 1}, {kEst, 3, 0}}},
    {"Bagno e disimpegno", kSulVespaio, 15, {{kNord, 5, 1}, {kEst, 3, 0}}},
    {"Camera 1", kSottoTetto, 15, {{kSud, 5, 1}, {kOvest, 3, 0}}},
    {"Camera 2", kSottoTetto, 15, {{kNord, 5, 1}, {kOvest, 3, 0}}},
    {"Camera 3", kSottoTetto, 15, {{kSud, 5, 1}, {kEst, 3, 0}}},
    {"Bagno", kSottoTetto, 15, {{kNord, 5, 1}, {kEst, 3, 0}}},
};

// A zone's shape as the zone and the building's footprint take it: its
// gross volume (m³) and dispersing surface (m²), its heating terminals
// (power of each, W), the building's footprint at ground level (m², and the
// formula its page keeps) and the net area of the zone's rooms (m²). By
// default the house of kLocali: walls 2 x (10 + 6) x 6 m, floor and roof
// 60 m² each, eight radiators.
struct Sagoma {
    double Volume = 360, Superficie = 312;
    int Terminali = 8;
    double PotenzaTerminale = 875;
    double Pianta = 60;
    const char *FormulaPianta = "10*6";
    double AreaNetta = 120;
};

// What a golden test of a house uses to build it on its document.
class Costruzione {
protected:
    document::TDocument *doc = nullptr;
    editor::ui::testing::Appartamento *finestraEdificio = nullptr;  // the building window the house is typed in
    int elettrica = 0;  // the photovoltaic plant
    Variant Valore(const std::string &sql, const Variant &p = Variant())
    {
        return db::LookupValue(doc->Connection, sql, p);
    }
    int NodoDiTipo(int tipo) { return Valore("SELECT ID FROM Tree WHERE Tipo = ?", tipo).AsInteger(); }

    // A row of the starting catalogue dropped on the folder or plant of its kind, as the import palette drops it.
    int Importa(const char *tabella, int tipo, int riga, int destinazione)
    {
        framework::TArchiveKelvo *base = framework::ui::GetDocsManager().GetBaseArchiveKelvo();
        if (!base) return 0;
        editor::TImportExport ie(*doc);
        ie.SorgentePalette = [] { return int(editor::TImportExport::SorgenteBase); };
        auto q = db::NewSQLQuery(base->Connection, std::string("SELECT * FROM ") + tabella + " WHERE ID = ?", riga);
        q->Open();
        if (q->Eof()) return 0;
        const int tipoDestinazione = Valore("SELECT Tipo FROM Tree WHERE ID = ?", destinazione).AsInteger();
        ie.PrepareDrop(tipo, destinazione, tipoDestinazione,
                       db::VarToIntZero(Valore("SELECT ParentID FROM Tree WHERE ID = ?", destinazione)));
        const int nodo = doc->AddTreeNode(q->FieldByName("Nome").AsString(), destinazione, ie.MapNodeType(tipo), 99);
        if (ie.CopyNodeData(*q, nodo, Variant(destinazione)) != 1) return 0;
        ie.FinishDrop();
        return nodo;
    }
    int Oggetto(db::TQXDataSet &dati, const std::string &nome, int parent, int tipo, int posizione,
                std::vector<std::pair<std::string, Variant>> campi)
    {
        const int id = doc->AddTreeNode(nome, parent, tipo, posizione);
        if (!dati.Active()) dati.Open();
        dati.Append();
        campi.insert(campi.begin(), {"ID", id});
        ConfrontoProgetto::Scrivi(dati, campi);
        return id;
    }


    // The site typed on its page (Alessandria, at the given address), then
    // the photovoltaic plant (unless the building has none) and the
    // certificate of the unit, of the given name, made on their pages (the
    // former's node in elettrica).
    void Avvia(editor::ui::testing::Appartamento &d, const QString &indirizzo, const QString &civico,
               bool fotovoltaico = true, const QString &certificato = "APE Casa")
    {
        editor::ui::testing::DigitaSito(d, indirizzo, civico, "15121");
        if (QTest::currentTestFailed()) return;
        doc = d.doc;
        finestraEdificio = &d;
        d.subalterno = d.NodeOfKind(document::tree::kSubalterno)->Key.AsInteger();
        d.zona = d.NodeOfKind(document::tree::kZonaTermica)->Key.AsInteger();
        d.centrale = d.NodeOfKind(document::tree::kCentraleTermica)->Key.AsInteger();

        // The electric plant and the certificate, made on their pages.
        if (fotovoltaico) {
            QVERIFY(d.Focus(document::tree::kCentraliElettriche));
            elettrica = d.Menu("btnNuovaCentraleElettrica", "Impianto fotovoltaico");
            QVERIFY(elettrica > 0);
        }
        QVERIFY(d.Focus(133));
        QVERIFY(d.Menu("btnNuovaCertificazione", certificato));
        auto *c = qobject_cast<editor::ui::TEdificioCertificazioneFrame *>(d.Pagina());
        QVERIFY(c);
        c->AddSubalterno(d.subalterno);
        d.Conferma();
    }

    // The rooms of the plan in the zone (kLocali unless given), their walls
    // (with their windows), the floors over a ventilated crawl space and the
    // roofs, of the given structures and window; then the insulation of an
    // insulated roof, which only the project records of its structures.
    void Involucro(int zona, int muro, int pavimento, int copertura, int finestra,
                   const std::vector<Locale> &locali = kLocali, bool coperturaIsolata = true)
    {
        auto Scrivi = ConfrontoProgetto::Scrivi;
        int posizione = 1;
        for (const Locale &l : locali) {
            const int stanza = Oggetto(doc->Stanze, l.Nome, zona, document::tree::kStanzaRiscaldata, posizione++,
                                       {{"ParentID", zona}, {"Area", l.Area}, {"Volume", l.Area * kAltezza},
                                        {"Ti", 20.0}, {"Ricambi", 0.5}});
            int p = 1;
            auto superficie = [&](const char *nome, int struttura, int esposizione, double lorda, double netta) {
                return Oggetto(doc->Stanze_Strutture, nome, stanza, document::tree::kStanzaStruttura, p++,
                               {{"ParentID", stanza}, {"StructID", struttura}, {"Esposizione", esposizione},
                                {"AreaLorda", lorda}, {"Area", netta}, {"Colore", 2}});
            };
            for (const Parete &w : l.Pareti) {
                const double lorda = w.Lunghezza * kInterpiano;
                const int parete = superficie("Parete", muro, w.Esposizione, lorda, lorda - w.Finestre * kAreaFinestra);
                for (int f = 1; f <= w.Finestre; ++f)
                    Oggetto(doc->Stanze_Strutture_Serramenti, "Finestra " + std::to_string(f), parete,
                            document::tree::kFinestra, f, {{"ParentID", parete}, {"StructID", finestra}, {"Area", kAreaFinestra}});
            }
            if (l.Solai & kSulVespaio) {
                // Over a ventilated crawl space: a suspended floor towards the ground, 0,5 m above
                // it, 30 cm perimeter walls of the space, its vents 3 cm² a metre of perimeter and
                // the transmittance towards the ground the page proposes.
                const int suolo = superficie("Pavimento", pavimento, 0, l.Area, l.Area);
                doc->Stanze_Strutture.Locate("ID", suolo);
                doc->Stanze_Strutture.Edit();
                double perimetro = 0;  // the floor's edge along the outside walls
                for (const Parete &w : l.Pareti) perimetro += w.Lunghezza;
                Scrivi(doc->Stanze_Strutture, {{"TipoTerreno", int(engine::TUNITipoScambioTerreno::ueTerrenoSospeso)},
                                               {"PerimetroPavimento", perimetro}, {"SpessorePareti", 0.30}, {"z", 0.5}, {"Uw", 1.5}, {"Epsilon", 0.003},
                                               {"Ug", 4.762}});
            }
            if (l.Solai & kSottoTetto) superficie("Copertura", copertura, 0, l.Area, l.Area);
        }

        // What only the project records of its structures: the roof's insulation, as its page takes it.
        if (coperturaIsolata)
            db::ExecSQLParams(doc->Connection,
                          "UPDATE Strutture SET PosizioneIsolante = 1, SpessoreIsolante = 20, "
                          "DescrizioneIsolante = 'Pannello isolante in fibra di legno' WHERE ID = ?",
                          copertura);
    }

    // A structure's layers edited on its page as a user edits its grid,
    // whose rows are the surfaces and the layers in the page's order (a
    // floor or roof from the top: row 0 the outer surface). TogliStrato
    // deletes the layer of the row; Strato picks the starting catalogue's
    // material (its row of Materiali) in the materials window, which adds it
    // below the focused row, then types its thickness (cm) in its cell.
    void TogliStrato(int struttura, int riga)
    {
        auto *p = PaginaStruttura(struttura, riga);
        QVERIFY(p);
        const int strati = p->GridStrati->rowCount();
        p->sbDelete->click();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(p->GridStrati->rowCount(), strati - 1);
        finestraEdificio->Conferma();
    }
    void Strato(int struttura, int riga, int materiale, const QString &spessore)
    {
        auto *p = PaginaStruttura(struttura, riga);
        QVERIFY(p);
        p->sbInsert->click();
        framework::ui::test::TestProgram::Settle();
        framework::ui::TArchiveFormBase *materiali = framework::ui::CurrentArchiveForm();
        QVERIFY(materiali);
        materiali->SelectClick(framework::asBase);
        framework::ui::test::TestProgram::Settle();
        QVERIFY(materiali->GetTree()->UserFocus(materiali->GetTree()->Data().FindNodeByKey(Variant(materiale))));
        materiali->btnImport->trigger();
        framework::ui::test::TestProgram::Settle();
        materiali->close();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(p->GridStrati->currentRow(), riga + 1);
        QTableWidgetItem *cella = p->GridStrati->item(riga + 1, 2);
        QVERIFY(cella && (cella->flags() & Qt::ItemIsEditable));
        cella->setText(spessore);
        framework::ui::test::TestProgram::Settle();
        finestraEdificio->Conferma();
    }

    // The solar factor g of a window type typed on its page, as its maker
    // declares it for the glazing installed.
    void FattoreSolare(int tipo, const QString &g)
    {
        QVERIFY(Mostra(tipo));
        auto *f = qobject_cast<archives::ui::TFinestraFrame *>(finestraEdificio->Pagina());
        QVERIFY(f);
        editor::ui::testing::Digita(f->ceg, g);
        finestraEdificio->Conferma();
    }

    // The document's open datasets read again after the imports.
    void Rileggi()
    {
        // The imports wrote their rows past the document's open datasets: read
        // again, as the pages of the new nodes read them when they are shown.
        for (db::TQXDataSet *ds : {&doc->Strutture, &doc->Strati, &doc->Materiali, &doc->Finestre, &doc->Vetrate,
                                   &doc->GeneratoriTermici, &doc->GeneratoriElettrici, &doc->Combustibili,
                                   &doc->CentraliElettriche, &doc->CentraliTermiche, &doc->Tree})
            if (ds->Active()) db::RequeryDataSet(*ds);
    }

    // The node focused in the window's tree, which loads its path first:
    // the imports added their nodes past the tree.
    bool Mostra(int nodo)
    {
        if (!finestraEdificio) return false;
        return finestraEdificio->form->TreeForm()->DBTree.LoadPathTo(Variant(nodo)) && finestraEdificio->FocusID(nodo);
    }

    // The structure's page, the grid's row focused.
    editor::ui::TEdificioStrutturaFrame *PaginaStruttura(int struttura, int riga)
    {
        if (!Mostra(struttura)) return nullptr;
        auto *p = qobject_cast<editor::ui::TEdificioStrutturaFrame *>(finestraEdificio->Pagina());
        if (!p || riga < 0 || riga >= p->GridStrati->rowCount()) return nullptr;
        p->GridStrati->setCurrentCell(riga, 0);
        framework::ui::test::TestProgram::Settle();
        return p;
    }

    // The zone and its plant (see below), the footprint and the project's subjects.
    void Zona(int zona, int centrale, int subalterno, double mandata, double ritorno,
              const std::string &descrizione, const Sagoma &sagoma = {})
    {
        auto Scrivi = ConfrontoProgetto::Scrivi;
        // The zone: its gross volume and dispersing surface, no cooling, its
        // radiators with their regulation and distribution at the given flow
        // and return temperatures (°C), hot water's distribution.
        doc->Zone.Open();
        QVERIFY(doc->Zone.Locate("ID", zona));
        doc->Zone.Edit();
        Scrivi(doc->Zone, {{"Classificazione", 0}, {"Volume", sagoma.Volume}, {"Superficie", sagoma.Superficie},
                           {"RaffrescamentoAssente", true}, {"Fvet", 1.0}});
        auto esegui = [&](const std::string &sql, const Variant &p) { db::ExecSQLParams(doc->Connection, sql, p); };
        esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97, P = ?, NumTerm = ? WHERE ParentID = ? AND Servizio = 0",
               Variant::Array({Variant(sagoma.PotenzaTerminale), Variant(sagoma.Terminali), Variant(zona)}));
        esegui("UPDATE Distribuzione SET RDis = 95, Tf = ?, Tr = ?, Portata = 600 WHERE Servizio = 0 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               Variant::Array({Variant(mandata), Variant(ritorno), Variant(zona)}));
        esegui("UPDATE Distribuzione SET RDis = 90 WHERE Servizio = 1 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               zona);
        esegui("UPDATE Distribuzione SET Tf = ?, Tr = ?, Portata = 600 WHERE Servizio = 0 AND IDCentrale = ?",
               Variant::Array({Variant(mandata), Variant(ritorno), Variant(centrale)}));
        // The plant serves the zone's heating and hot water and draws on the photovoltaic plant.
        if (!doc->Zone_Centrali.Active()) doc->Zone_Centrali.Open();
        doc->Zone_Centrali.Append();
        Scrivi(doc->Zone_Centrali, {{"IDZona", zona}, {"IDCentrale", centrale}, {"Servizi", 3}, {"Posizione", 1}});
        if (elettrica) esegui("UPDATE CentraliTermiche SET ID_FV = ? WHERE ID = " + std::to_string(centrale), elettrica);
        if (doc->CentraliTermiche.Active()) db::RequeryDataSet(doc->CentraliTermiche);
        // The building's footprint at ground level, as its page takes it.
        esegui("UPDATE Edifici SET SuperficiePianta = ?, SuperficiePiantaFormula = ? WHERE ID = "
               "(SELECT ParentID FROM Tree WHERE ID = ?)",
               Variant::Array({Variant(sagoma.Pianta), Variant(std::string(sagoma.FormulaPianta)), Variant(subalterno)}));
        if (doc->Edifici.Active()) db::RequeryDataSet(doc->Edifici);
        // The project's subjects and the designer's declaration, as the subjects page takes them.
        // The designer is not the certifier: a new building's certificate declares that its
        // certifier took no part in its design.
        db::ExecSQLParams(doc->Connection,
                          "UPDATE DatiGenerali SET Descrizione = '" + descrizione + "', "
                          "Committente = 'Mario Bianchi', Progettista = 'Ing. Marco Galli', Direttore = 'Ing. Marco Galli', "
                          "TecnicoAPE = 'Ing. Anna Rossi', Risp_Firmatario = 'Ing. Marco Galli', "
                          "Risp_Iscrizione = 'Ordine degli Ingegneri', Risp_Provincia = 'Alessandria', "
                          "Risp_Numero = '2051', Risp_Data = '15/03/2026'");
        if (doc->DatiGenerali.Active()) db::RequeryDataSet(doc->DatiGenerali);
        QCOMPARE(Valore("SELECT Sum(Area) FROM Stanze WHERE ParentID = ?", zona).AsFloat(), sagoma.AreaNetta);
    }

    // The catalogue's photovoltaic array enlarged on its page to the given
    // peak power (kW), its modules' area in proportion, its node named after it.
    void Campo(int campo, double picco)
    {
        const double potenza = Valore("SELECT Potenza FROM GeneratoriElettrici WHERE ID = ?", campo).AsFloat();
        QVERIFY(potenza > 0);
        db::ExecSQLParams(doc->Connection,
                          "UPDATE GeneratoriElettrici SET AreaCaptante = AreaCaptante * ?, Potenza = ? WHERE ID = ?",
                          Variant::Array({Variant(picco / potenza), Variant(picco), Variant(campo)}));
        char nome[64];
        std::snprintf(nome, sizeof nome, "Impianto fotovoltaico policristallino %g kWp", picco);
        db::ExecSQLParams(doc->Connection, "UPDATE Tree SET Nome = ? WHERE ID = ?",
                          Variant::Array({Variant(std::string(nome)), Variant(campo)}));
    }

    // Split air conditioners cooling the zone: an air-to-air heat pump of
    // the plant for cooling alone, inverter-driven, of the given rated
    // cooling power (kW), its EER at full, 75, 50 and 25 % load as makers
    // declare them after UNI EN 14825, its indoor units (the split systems'
    // emission, each room's own modulating thermostat) and no water
    // distribution; the plant then serves the zone's cooling too. Its node.
    int Split(int zona, int centrale, int posizione, double potenza, int unita)
    {
        const int split = Oggetto(doc->GeneratoriTermici, "Climatizzatore split inverter", centrale,
                                  kGeneratoreTermico, posizione,
                                  {{"Tipologia", 2}, {"TipoSistema", 4}, {"TipoPompa", 0}, {"pdcTipoMacchina", 0},
                                   {"pdcFunzionamento", 1}, {"pdcPnc", potenza}, {"EER", 3.4}, {"EER2", 4.4},
                                   {"EER3", 5.4}, {"EER4", 6.0}, {"pdcSplit", true}, {"RipartizioneCarico", 0}});
        auto esegui = [&](const std::string &sql, const Variant &p) { db::ExecSQLParams(doc->Connection, sql, p); };
        esegui("UPDATE Zone SET RaffrescamentoAssente = 0 WHERE ID = ?", zona);
        esegui("UPDATE Zone_Sistemi SET TerminaliIndex = ?, Regolazione = ?, RegolazioneCaratteristiche = ?, P = ?, "
               "NumTerm = ? WHERE ParentID = ? AND Servizio = 2",
               Variant::Array({Variant(int(engine::TUNIEmissioneRaffrescamentoTerminali::ueEmissioneRaffSistemiSplit)),
                               Variant(int(engine::TUNIRegolazioneRaffrescamentoTipo::ueRegolazioneRaffAmbiente)),
                               Variant(int(engine::TUNIRegolazioneRaffrescamentoCaratteristiche::ueRegolazioneRaffModulante)),
                               Variant(potenza * 1000 / unita), Variant(unita), Variant(zona)}));
        // The refrigerant runs from the outdoor unit to the indoor ones: no
        // water nor air network, none of its losses.
        esegui("UPDATE Distribuzione SET RDis = 100, Fluido = 0 WHERE Servizio = 2 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               zona);
        esegui("UPDATE Distribuzione SET Fluido = 0 WHERE Servizio = 2 AND IDCentrale = ?", centrale);
        esegui("UPDATE Zone_Centrali SET Servizi = 7 WHERE IDZona = ?", zona);
        for (db::TQXDataSet *ds : {&doc->Zone, &doc->Zone_Centrali, &doc->GeneratoriTermici, &doc->Tree})
            if (ds->Active()) db::RequeryDataSet(*ds);
        return split;
    }

    // Balanced mechanical ventilation of the zone, 0,5 volumes an hour of the
    // rooms, by the plant's unit with a heat recovery of 85 % and two fans of
    // the given power (W) and flow (m³/h) each way, with heating and cooling
    // coils that bring the air to the room (20 °C in winter, 26 °C in summer)
    // or without coils; the
    // envelope's airtightness tested at n50 = 1,5 h⁻¹, several façades
    // exposed, moderately shielded; a constant flow without demand control
    // (FCve 1).
    void Ventilazione(int zona, int centrale, double portata, double potenza, int anno, bool batterie = false)
    {
        db::ExecSQLParams(doc->Connection,
                          "UPDATE Zone SET TipoVentilazione = 1, DirezioneFlussoVentilazione = 2, "
                          "TassoRicambio_n50 = 1.5, CoeffEspVento_e = 0.07, CoeffEspVento_f = 15, "
                          "EfficienzaReg_FCve = 1, TempImmissioneAriaInvernale = 20, TempImmissioneAriaEstiva = 26 "
                          "WHERE ID = ?",
                          zona);
        db::ExecSQLParams(doc->Connection,
                          "UPDATE CentraliTermiche SET UTAPresente = 1, PortataNomMandata = ?, "
                          "AssorbimentoEleMandata = ?, PortataNomRipresa = ?, AssorbimentoEleRipresa = ?, "
                          "PortataNomRecuperatore = ?, EfficienzaNomRecuperatore = 85, "
                          "BatteriaRisc = ?, BatteriaRaff = ?, AnnoInstallazioneVentilazione = ? WHERE ID = ?",
                          Variant::Array({Variant(portata), Variant(potenza), Variant(portata), Variant(potenza),
                                          Variant(portata), Variant(batterie), Variant(batterie), Variant(anno),
                                          Variant(centrale)}));
        for (db::TQXDataSet *ds : {&doc->Zone, &doc->CentraliTermiche})
            if (ds->Active()) db::RequeryDataSet(*ds);
    }

    // What the date of a new building requires of it, as its technical
    // report judges it: every outer structure free of condensation, H'T, the
    // summer solar area, EPH,nd, EPgl,tot and the plants' mean efficiencies
    // within their limits, the renewable obligations met; EPC,nd too where
    // raffrescamento. The houses leave EPC,nd out: without the movable
    // screens' table their blinds and the reference building's screens shade
    // only in January and July, and a house insulated better than its
    // reference, its glazing and shape kept, needs more cooling than it.
    void Requisiti(bool raffrescamento = false)
    {
        const engine::IUNIEnginePtr motore = doc->GetEngine();
        QVERIFY(motore && motore->GetCertificazioni()->GetCount() > 0);
        const engine::IUNICertificazionePtr c = motore->GetCertificazioni()->GetItem(0);
        const engine::IUNICertificazioneStrutturePtr strutture = c->GetStrutture();
        for (int i = 0; i < strutture->GetCount(); ++i) {
            const engine::IUNICertificazioneStrutturaPtr s = strutture->GetItem(i);
            if (s->GetVerificaGlaser())
                QVERIFY2(s->GetGlaserVerificato(), qPrintable(QString("struttura %1").arg(s->GetID())));
        }
        const struct {
            const char *Nome;
            double Valore, Limite;
        } limiti[] = {
            {"H'T", c->GetHT(), c->GetHTlim()},
            {"Asol,est/Asup,utile", c->GetfAsolest(), c->GetfAsolestlim()},
            {"EPH,nd", c->GetEPHnd(), c->GetEPHndLim()},
            {"EPgl,tot", c->GetEPgltot(), c->GetEPglLim()},
            {"1/etaH", 1 / c->GetEtaH(), 1 / c->GetetaHlim()},
            {"1/etaW", 1 / c->GetEtaW(), 1 / c->GetetaWlim()},
        };
        if (raffrescamento)
            QVERIFY2(c->GetEPCnd() <= c->GetEPCndLim(),
                     qPrintable(QString("EPC,nd %1 > %2").arg(c->GetEPCnd()).arg(c->GetEPCndLim())));
        for (const auto &l : limiti)
            QVERIFY2(l.Valore <= l.Limite, qPrintable(QString("%1 %2 > %3").arg(l.Nome).arg(l.Valore).arg(l.Limite)));
        // The cooling's efficiency where the house is cooled.
        if (std::isfinite(c->GetetaClim()))
            QVERIFY2(c->GetEtaC() >= c->GetetaClim(), qPrintable(QString("etaC %1 < %2").arg(c->GetEtaC()).arg(c->GetetaClim())));
        QVERIFY(c->GetVerificaFER());
    }

    // The engine's main figures, printed for the review of the goldens; the
    // photovoltaic array of the given peak power (kW) yields what such an
    // array yields in Alessandria.
    void Figure(double piccoFotovoltaico = 3)
    {
        const engine::IUNIEnginePtr motore = doc->GetEngine();
        QVERIFY(motore);
        const auto righe = editor::RigheCertificazioni(*doc, motore);
        QVERIFY(!righe.empty());
        const editor::TRigaCertificazione &r = righe.at(0);
        qInfo("EPgl,nren %.2f, EPH %.2f, EPW %.2f kWh/m2; etaH %.3f, etaW %.3f", r.EPgl, r.EPH, r.EPW, r.etaH, r.etaW);
        QCOMPARE(motore->GetCentraliElettriche()->GetCount(), elettrica ? 1 : 0);
        if (!elettrica) return;
        double prodotta = 0;
        const auto q = motore->GetCentraliElettriche()->GetItem(0)->GetQelprod();
        for (int m = 1; m <= 12; ++m) prodotta += q->GetValue(m);
        qInfo("PV production %.1f kWh a year", prodotta);
        QVERIFY2(prodotta > 900 * piccoFotovoltaico && prodotta < 1700 * piccoFotovoltaico,
                 qPrintable(QString::number(prodotta)));
    }
};

} // namespace kelvo::golden::casa
