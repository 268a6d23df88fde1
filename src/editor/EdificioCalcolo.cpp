#include "editor/EdificioCalcolo.h"

#include "engine/core/XMLPersistent.h"
#include "document/loader/EngineLoader.h"
#include "framework/SafeFiles.h"
#include "framework/WaitDialog.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLFileError.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace kelvo::editor {

namespace fs = std::filesystem;
using document::TDocument;
using document::TEngineSlot;

void RilanciaConPrefisso(const Exception &E)
{
    const std::string testo = E.what();
    const std::string m =
        testo.rfind(kPrefissoErroreCalcolo, 0) == 0 ? testo : std::string(kPrefissoErroreCalcolo) + testo;
    if (dynamic_cast<const engine::EUNIException *>(&E)) throw engine::EUNIException(m);
    if (dynamic_cast<const EWarning *>(&E)) throw EWarning(m);
    if (auto *ado = dynamic_cast<const EADOError *>(&E)) throw EADOError(m, ado->NativeError);
    if (dynamic_cast<const EDatabaseError *>(&E)) throw EDatabaseError(m);
    if (dynamic_cast<const EXMLError *>(&E)) throw EXMLError(m);
    if (auto *io = dynamic_cast<const EInOutError *>(&E)) throw EInOutError(m, io->ErrorCode);
    if (dynamic_cast<const EConvertError *>(&E)) throw EConvertError(m);
    if (dynamic_cast<const EAssertionFailed *>(&E)) throw EAssertionFailed(m);
    throw Exception(m);
}

namespace {

std::function<void(TDocument &)> &AggiornamentoLayout()
{
    static std::function<void(TDocument &)> aggiorna;
    return aggiorna;
}

IUNIEnginePtr Richiesto(const IUNIEnginePtr &Engine, const char *Cosa)
{
    if (!Engine) throw EAssertionFailed(std::string("Il motore di calcolo ") + Cosa + " non è disponibile");
    return Engine;
}

} // namespace

void RegistraAggiornamentoLayout(std::function<void(TDocument &)> Aggiorna)
{
    AggiornamentoLayout() = std::move(Aggiorna);
}

void AggiornaLayoutDaDocumento(TDocument &Document)
{
    if (AggiornamentoLayout()) AggiornamentoLayout()(Document);
}

TEdificioCalcolo::TEdificioCalcolo(TDocument &Document) : FDocument(Document) {}

void TEdificioCalcolo::Passo(framework::IWaitCallback *Progress, const char *Testo)
{
    // Between two steps: a cancel asked during the previous one stops here.
    if (Progress) {
        Progress->CheckCancelled();
        Progress->SetProgressText(Testo);
    }
}

// The heavy part of a step runs in the wait thread while this thread pumps
// the window's messages; the window leaves the document alone meanwhile, so
// the worker is the only one touching it.
void TEdificioCalcolo::NelThread(const std::function<void()> &Lavoro)
{
    if (!FThread) {
        Lavoro();
        return;
    }
    // The missing reference rows the worker meets are collected per thread:
    // they come back to this thread's collector, failed step or not.
    std::vector<engine::TDatoMancante> mancanti;
    try {
        framework::RunInWaitThread([&] {
            engine::TDatiMancanti raccolta;
            try {
                Lavoro();
            } catch (...) {
                mancanti = raccolta.Elenco();
                throw;
            }
            mancanti = raccolta.Elenco();
        });
    } catch (...) {
        for (auto &d : mancanti) engine::TDatiMancanti::Registra(std::move(d));
        throw;
    }
    for (auto &d : mancanti) engine::TDatiMancanti::Registra(std::move(d));
}

// The wait thread (or this one) runs the second work while a thread of its own
// runs the first, and waits for it before it ends, so that no worker outlives
// the step. The missing reference rows are collected per thread: each work has
// its own collector.
void EseguiAffiancati(const std::function<void()> &Primo, const std::function<void()> &Secondo)
{
    std::vector<engine::TDatoMancante> mancanti[2];
    std::exception_ptr errore[2];
    const auto esegui = [&](int i, const std::function<void()> &Lavoro) {
        engine::TDatiMancanti raccolta;
        try {
            Lavoro();
        } catch (...) {
            errore[i] = std::current_exception();
        }
        mancanti[i] = raccolta.Elenco();
    };
    std::future<void> primo;
    try {
        primo = std::async(std::launch::async, esegui, 0, std::cref(Primo));
    } catch (const std::system_error &) {
        esegui(0, Primo);  // no thread to be had: one after the other
    }
    esegui(1, Secondo);
    if (primo.valid()) primo.get();
    for (auto &elenco : mancanti)
        for (auto &d : elenco) engine::TDatiMancanti::Registra(std::move(d));
    for (const auto &e : errore)
        if (e) std::rethrow_exception(e);
}

void TEdificioCalcolo::EseguiCalcolo(framework::IWaitCallback *Progress)
{
    try {
        try {
            // The rooms of a document drawn on the layout come from the
            // drawing. Without a layout subsystem (no storage registered)
            // the rooms already in the tables are calculated as they are.
            if (FDocument.IsCAD() && FDocument.LayoutStorage()) {
                Passo(Progress, kTestoConversioneGeometrica);
                FDocument.SyncRoomsFromLayout(
                    [Progress] {
                        if (Progress) Progress->CheckCancelled();
                    },
                    false);
            }
            EseguiPassi(Progress);
        } catch (...) {
            // Nothing of a failed or cancelled run may pass for results: no
            // engine of the run stays cached, and the stored files and winter
            // powers go, whichever step failed (the geometry conversion
            // rewrites the rooms the old results were made from).
            FDocument.EmptyBuildingSlots();
            FDocument.NotifyCalculationReset(true);
            throw;
        }
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        RilanciaConPrefisso(e);
    }
}

void TEdificioCalcolo::EseguiPassi(framework::IWaitCallback *Progress)
{
    FDiagnosi = false;
    const document::TEngineClass classe = FDocument.GetEngineClass();

    Passo(Progress, kTestoCaricamentoDati);
    ControllaZonaClimatica();
    // The site's climate is read anew, so that every reference row it goes
    // without is listed with this calculation's results.
    engine::TDatiMancanti mancanti;
    FDocument.UpdateClimateData();
    NelThread([&] { engine::TEngineLoader(FDocument).Load(classe, false); });
    const IUNIEnginePtr engine = Richiesto(FDocument.GetEngine(), "principale");

    Passo(Progress, kTestoCalcoloFabbisogni);
    NelThread([&] { engine->Calcola(); });
    mancanti.RegistraErrori(engine);

    if (engine->IsDM2015()) {
        Passo(Progress, kTestoCalcoloRiferimento);
        // Before the obligation date the NZEB check needs its own reference
        // building under the rules of that date; from then on it is the
        // reference building itself, which the document answers with.
        const TDateTime obbligo = engine->GetDataObbligoNZEB();
        const bool nzebProprio = engine->GetDataApplicazione() < obbligo;
        // Every engine is created here: creating one reads the document,
        // which the workers leave alone.
        const IUNIEnginePtr riferimento = FDocument.CreateEngine(classe);
        const IUNIEnginePtr nzebProprioEngine = nzebProprio ? FDocument.CreateEngine(classe) : nullptr;
        const IUNIEnginePtr ape = FDocument.CreateEngine(classe);
        // The copies are made in memory (Assign): every value keeps its full
        // precision (the XML text would round it to 15 digits) and values the
        // file does not keep come along too. Each only reads its source and
        // changes nothing but itself.
        const auto calcolaRiferimento = [&] {
            engine::AsIntf<engine::IXMLPersistent>(riferimento)->Assign(engine);
            riferimento->ApplicaImpiantiRiferimento();
        };
        const auto calcolaAPE = [&](const IUNIEnginePtr &Nzeb) {
            engine::AsIntf<engine::IXMLPersistent>(ape)->Assign(Nzeb);
            ape->SetDiagnosiCaricata(true);
            ape->ApplicaFabbisogniRiferimento();
        };
        // Each reference building is calculated under its own step, so that
        // the wait window shows, and times, the work it names.
        // The NZEB one copies the building before it knows its reference.
        NelThread(calcolaRiferimento);
        if (nzebProprio) {
            Passo(Progress, kTestoCalcoloRiferimentoNZEB);
            NelThread([&] {
                engine::AsIntf<engine::IXMLPersistent>(nzebProprioEngine)->Assign(engine);
                nzebProprioEngine->SetDataApplicazione(obbligo);
                nzebProprioEngine->ApplicaImpiantiRiferimento();
            });
        }
        FDocument.SetEngine(TEngineSlot::Ref, riferimento);
        engine->SetEdificioRiferimento(riferimento);
        FDocument.SetEngine(TEngineSlot::NZEB, nzebProprioEngine);
        const IUNIEnginePtr nzeb = Richiesto(FDocument.GetEngineNZEB(), "di riferimento per NZEB");
        engine->SetEdificioRiferimentoNZEB(nzeb);

        Passo(Progress, kTestoCalcoloRiferimentoAPE);
        NelThread([&] { calcolaAPE(nzeb); });
        FDocument.SetEngine(TEngineSlot::RefAPE, ape);
        engine->SetEdificioRiferimentoAPE(ape);
    }

    FDiagnosi = (FDocument.GetTipoCalcolo() & 1) != 0;
    if (FDiagnosi) {
        Passo(Progress, kTestoCaricamentoDiagnosi);
        NelThread([&] { engine::TEngineLoader(FDocument).Load(classe, true); });
        const IUNIEnginePtr diagnosi = Richiesto(FDocument.GetEngineDiagnosi(), "della diagnosi");
        Passo(Progress, kTestoCalcoloDiagnosi);
        NelThread([&] { diagnosi->Calcola(); });
        engine->SetEngineDiagnosi(diagnosi);
    }

    // The checks' own figures (H'T and its limit, the limits of the indices)
    // are kept in the results file beside the figures they check.
    NelThread([&] { engine->CalcolaCertificazioni(); });

    // The document is changed (and so registered for recovery) on this
    // thread, whose change notice reaches the windows, before the results
    // reach its working copy: a crash while they are written leaves a copy
    // to recover, never an unregistered one.
    FDocument.Connection.SetModified(true);
    Passo(Progress, kTestoSalvataggio);
    NelThread([&] { SalvaFileRisultati(); });

    if (FDocument.Stanze.Active()) db::RefreshDataSet(FDocument.Stanze, "ID");
}

void TEdificioCalcolo::ControllaZonaClimatica()
{
    // A municipality that the law's table does not list (merged after it)
    // comes without them: the user gives them, the program does not guess.
    const Variant zona = FDocument.DatiGenerali.FieldByName("Zona").Value();
    const Variant gradiGiorno = FDocument.DatiGenerali.FieldByName("GradiGiorno").Value();
    if (zona.IsNullOrEmpty() || Trim(zona.AsString()).empty() || gradiGiorno.IsNullOrEmpty())
        throw EWarning(kZonaClimaticaMancante);
}

// A result file that could not be written is told by the document and the
// working folder, which the user knows, not by the program's own file in it.
void TEdificioCalcolo::RilanciaErroreRisultati(std::exception_ptr Errore) const
{
    int codice = 0;
    try {
        std::rethrow_exception(Errore);
    } catch (const EXMLFileError &e) {
        codice = e.ErrorCode;
    } catch (const EInOutError &e) {
        codice = e.ErrorCode;
    } catch (...) {
    }
    if (codice == 0) std::rethrow_exception(Errore);
    throw EInOutError(MessaggioRisultatiNonSalvati(FDocument.FileName(),
                                                   fs::path(FDocument.WorkFileName()).parent_path().string(), codice),
                      codice);
}

std::string MessaggioRisultatiNonSalvati(const std::string &Documento, const std::string &Cartella, int Codice)
{
    const std::string documento = Documento.empty() ? std::string("nuovo, non ancora salvato") : "\"" + Documento + "\"";
    const std::string causa = Codice == ENOSPC || Codice == EDQUOT
                                  ? "la cartella di lavoro \"" + Cartella + "\" è piena (" + SystemErrorText(Codice) + ")"
                                  : "errore nella cartella di lavoro \"" + Cartella + "\" (" + SystemErrorText(Codice) + ")";
    return "Impossibile salvare i risultati del calcolo del documento " + documento + ": " + causa +
           ". I risultati precedenti restano com'erano.";
}

// The engines are written side by side (each only reads itself, and the
// result files are a large part of the command's time), each to a temporary
// file; only when all of them are complete do they take their names, as one
// set, and a failure leaves every earlier result file as it was.
void TEdificioCalcolo::SalvaEngines(const std::vector<std::pair<IUNIEnginePtr, int>> &Engines)
{
    struct TFileRisultato {
        std::string File, Temporaneo;
        std::future<void> Scrittura;
    };
    std::vector<TFileRisultato> files;
    files.reserve(Engines.size());
    for (const auto &[engine, indice] : Engines) {
        const std::string file = FDocument.GetCalcFileName(indice);
        std::error_code ec;
        fs::create_directories(fs::path(file).parent_path(), ec);
        if (ec)
            throw EInOutError("Impossibile creare la cartella \"" + fs::path(file).parent_path().string() + "\": " +
                                  ec.message(),
                              ec.value());
        files.push_back({file, framework::SiblingTempName(file), {}});
    }
    auto scartaTemporanei = [&] {
        std::error_code ec;
        for (const auto &f : files) fs::remove(f.Temporaneo, ec);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const IUNIEnginePtr engine = Engines[i].first;
        const std::string temporaneo = files[i].Temporaneo;
        try {
            files[i].Scrittura = std::async(std::launch::async, [engine, temporaneo] { engine->Save(temporaneo); });
        } catch (const std::system_error &) {
            // No thread to be had: this one writes it.
            std::promise<void> fatto;
            try {
                engine->Save(temporaneo);
                fatto.set_value();
            } catch (...) {
                fatto.set_exception(std::current_exception());
            }
            files[i].Scrittura = fatto.get_future();
        }
    }
    // Every writer is waited for before anything is reported or removed.
    std::exception_ptr errore;
    for (auto &f : files) {
        try {
            f.Scrittura.get();
        } catch (...) {
            if (!errore) errore = std::current_exception();
        }
    }
    if (errore) {
        scartaTemporanei();
        RilanciaErroreRisultati(errore);
    }
    // The new results replace the old as one set: a calculation killed while
    // they take their names leaves a journal that the recovery of the working
    // copy completes, never a mix of two calculations.
    std::vector<std::pair<std::string, std::string>> set;
    for (const auto &f : files) set.emplace_back(f.Temporaneo, f.File);
    try {
        framework::ReplaceFilesAsOneSet(set);
    } catch (const EInOutError &) {
        RilanciaErroreRisultati(std::current_exception());
    }
    // Listed once, and only once they are there: saving the document packs them.
    for (const auto &f : files) FDocument.AddAttachment(f.File);
}

// A result of an earlier calculation that this one does not produce (the
// reference buildings before the 2015 rules, an audit no longer asked for)
// would be read back and linked to the new main engine as if it were its own.
void TEdificioCalcolo::ScartaRisultato(TEngineSlot Slot, int Indice)
{
    FDocument.SetEngine(Slot, nullptr);
    const std::string file = FDocument.GetCalcFileName(Indice);
    std::error_code ec;
    fs::remove(file, ec);
    if (ec)
        throw EInOutError("Impossibile eliminare i risultati del calcolo precedente \"" + file + "\": " + ec.message(),
                          ec.value());
    // Not listed any more: saving the document would report it missing.
    FDocument.Attachments().Remove(file);
}

void TEdificioCalcolo::SalvaRisultati()
{
    FDocument.Connection.SetModified(true);
    SalvaFileRisultati();
}

void TEdificioCalcolo::SalvaFileRisultati()
{
    const IUNIEnginePtr engine = Richiesto(FDocument.GetEngine(), "principale");
    std::vector<std::pair<IUNIEnginePtr, int>> daSalvare;
    if (FDiagnosi)
        daSalvare.emplace_back(Richiesto(FDocument.GetEngineDiagnosi(), "della diagnosi"), document::rfCalcoloDiagnosi);
    else
        ScartaRisultato(TEngineSlot::Diagnosi, document::rfCalcoloDiagnosi);
    if (engine->IsDM2015()) {
        daSalvare.emplace_back(Richiesto(FDocument.GetEngineRef(), "di riferimento"), document::rfCalcoloRef);
        daSalvare.emplace_back(Richiesto(FDocument.GetEngineNZEB(), "di riferimento per NZEB"), document::rfCalcoloNZEB);
        daSalvare.emplace_back(Richiesto(FDocument.GetEngineRefAPE(), "di riferimento per APE"),
                               document::rfCalcoloRefAPE);
    } else {
        ScartaRisultato(TEngineSlot::Ref, document::rfCalcoloRef);
        ScartaRisultato(TEngineSlot::NZEB, document::rfCalcoloNZEB);
        ScartaRisultato(TEngineSlot::RefAPE, document::rfCalcoloRefAPE);
    }
    // Last: its presence is what tells the document that results exist.
    daSalvare.emplace_back(engine, document::rfCalcolo);
    SalvaEngines(daSalvare);
    ScriviPotenzeInvernali(engine);
}

// All the rooms' powers in one transaction (nested in the caller's when one
// is open): one disk sync instead of one per room, and a write that fails
// leaves none of them written.
void TEdificioCalcolo::ScriviPotenzeInvernali(const IUNIEnginePtr &Engine)
{
    engine::IUNIZoneTermicheListPtr zone = Engine->GetZoneTermiche();
    auto &connessione = FDocument.Connection;
    connessione.BeginTrans();
    try {
        for (int z = 0; z < zone->GetCount(); ++z) {
            engine::IUNILocaliPtr locali = zone->GetItem(z)->GetLocali();
            if (!locali) continue;
            for (int i = 0; i < locali->GetCount(); ++i) {
                engine::IUNILocalePtr locale = locali->GetItem(i);
                // A room that is not in the table any more is skipped.
                db::ExecSQLParams(connessione, "UPDATE Stanze SET PotenzaInvernale = ? WHERE ID = ?",
                                  Variant::Array({Variant(locale->GetPn()), Variant(locale->GetID())}));
            }
        }
        connessione.CommitTrans();
    } catch (...) {
        try {
            connessione.RollbackTrans();
        } catch (...) {
            // The write's own error is the one worth showing.
        }
        throw;
    }
}

void EseguiCalcolo(TDocument &Document, framework::IWaitCallback *Progress, bool InThread)
{
    TEdificioCalcolo calcolo(Document);
    calcolo.SetInThread(InThread);
    calcolo.EseguiCalcolo(Progress);
}

} // namespace kelvo::editor
