/*
 * Holds the process-wide data of one calculation and governs their life: ResetCalcolo empties
 * them, the Aggiungi functions grow the building tree at its tail, and AllocaRisultati shapes the
 * result matrices from that tree and the month range. Matrices of one shape share a pointer table
 * that both the reset and the sizing walk; the few without a table are handled by name in both
 * places. Sizing has to follow the last added dwelling, room and wall, because it takes the list
 * lengths of that moment.
 */
#include "apps/estalon/StrutturaDati.h"

#include <cstdlib>

namespace kelvo::estalon {

Edificio DatiEdificio;
std::vector<DatiPortaFinestra> ElencoDatiPorteFinestre;
std::vector<EdificioVicino> ElencoEdificiVicini;
int NumParetiEsterne = 0;

// ResetCalcolo empties these weather vectors, but AllocaRisultati does not size them, except
// IrrMaxParete: whoever fills them must give them their length first.
std::vector<std::string> NomiMesi;
TMatrice1D CorrezioneEscursioneMese, TempEsternaMaxMese;
TMatrice2D TempEsternaOraria, DeltaTOrario, AzimutSolare, AltezzaSolare;
// Indexed month, dwelling, room, wall, with no hour level. This is why it stays out of kPerParete
// and is sized by a separate call with a plain number as element.
TMatrice4D IrrMaxParete;
// Starts at 1, not 0; ResetCalcolo repeats the value by hand, so change both together.
double FattoreCorrezioneIrr = 1.0;
double PressioneAtmosferica = 0;

TMatrice3D CoeffAccumuloAmbiente, QAccumuloAmbiente;
TMatrice5D QTrasmOpacaParete, QTrasmVetriParete, QSolareParete, QSolareOmbraParete;
TMatrice4D QTrasmOpache, QTrasmVetri, QIrraggiamento, QSensInterni, QSensPersone, QIlluminazione, QSensApparecchi,
    QVentilazione, QInfiltrazioni, QAriaEsterna, QLatPersone, QLatApparecchi, QLatVentilazione, QLatenteOrario, QTotale,
    QSensibile, QLatente, QTrasmissione;
TMatrice3D QMaxAmbiente, QSensMaxAmbiente, QLatMaxAmbiente, QTrasmMaxAmbiente, QIrrMaxAmbiente, QVentMaxAmbiente,
    QInfMaxAmbiente, QPersMaxAmbiente, QIllMaxAmbiente, QAppMaxAmbiente;
TMatriceInt3D OraMaxAmbiente, OraSensMaxAmbiente, OraLatMaxAmbiente, OraVentMaxAmbiente, OraTrasmMaxAmbiente,
    OraIrrMaxAmbiente, OraInfMaxAmbiente;
TMatrice3D QTotaleAlloggio, QSensAlloggio, QLatAlloggio;
TMatrice2D QMaxAlloggio, QSensMaxAlloggio, QLatMaxAlloggio;
// Indexed month, then dwelling. It is the one integer matrix of this shape, so it has no pointer
// table and is emptied and sized by name.
TMatriceInt2D OraMaxAlloggio;
TMatrice1D QMaxAlloggioAnno, QSensMaxAlloggioAnno, QLatMaxAlloggioAnno;
TMatriceInt1D MeseMaxAlloggio, NumPianiAlloggio, NumAmbientiAlloggio;
// Same type as OraMaxAlloggio but indexed dwelling, then room: there is no month level here.
TMatriceInt2D MeseMaxAmbiente, PianoAmbiente, NumPersoneAmbiente, NumLampadeAmbiente, NumMotoriAmbiente,
    NumPorteAmbiente, NumFinestreAmbiente;
TMatrice2D RicambiAmbiente;
double QMaxEdificio = 0, QSensEdificio = 0, QLatEdificio = 0;
int MeseMaxEdificio = 0, OraMaxEdificio = 0;
TOreD QOrarioEdificio{};

// Assigning a fresh Edificio brings back the member initialisers, including those that are not
// zero, such as OpzioneUta. Pointers and references obtained from the Aggiungi functions are
// invalid afterwards.
void ResetEdificio() { DatiEdificio = Edificio{}; }

namespace {

// Each list of matrices by shape, so that sizing and emptying cover them all.
TMatrice3D *const kMesiAlloggiAmbienti[] = {&CoeffAccumuloAmbiente, &QAccumuloAmbiente, &QMaxAmbiente,
                                            &QSensMaxAmbiente, &QLatMaxAmbiente, &QTrasmMaxAmbiente,
                                            &QIrrMaxAmbiente, &QVentMaxAmbiente, &QInfMaxAmbiente,
                                            &QPersMaxAmbiente, &QIllMaxAmbiente, &QAppMaxAmbiente};
TMatriceInt3D *const kOreMassimi[] = {&OraMaxAmbiente,      &OraSensMaxAmbiente,  &OraLatMaxAmbiente,
                                      &OraVentMaxAmbiente,  &OraTrasmMaxAmbiente, &OraIrrMaxAmbiente,
                                      &OraInfMaxAmbiente};
TMatrice5D *const kPerParete[] = {&QTrasmOpacaParete, &QTrasmVetriParete, &QSolareParete, &QSolareOmbraParete};
// The innermost level of these is a vector of 24 hours. A new hourly matrix per room belongs in
// this list, or it would be neither emptied nor sized.
TMatrice4D *const kOrariAmbiente[] = {&QTrasmOpache,  &QTrasmVetri,    &QIrraggiamento, &QSensInterni,
                                      &QSensPersone,  &QIlluminazione, &QSensApparecchi, &QVentilazione,
                                      &QInfiltrazioni, &QAriaEsterna,  &QLatPersone,    &QLatApparecchi,
                                      &QLatVentilazione, &QLatenteOrario, &QTotale,     &QSensibile,
                                      &QLatente,       &QTrasmissione};
TMatrice3D *const kOrariAlloggio[] = {&QTotaleAlloggio, &QSensAlloggio, &QLatAlloggio};
TMatrice2D *const kMesiAlloggi[] = {&QMaxAlloggio, &QSensMaxAlloggio, &QLatMaxAlloggio};
TMatrice1D *const kAlloggi[] = {&QMaxAlloggioAnno, &QSensMaxAlloggioAnno, &QLatMaxAlloggioAnno};
TMatriceInt1D *const kAlloggiInt[] = {&MeseMaxAlloggio, &NumPianiAlloggio, &NumAmbientiAlloggio};
// Indexed by dwelling and room; the lists above without "Ambienti" or "Parete" in their shape stop
// at the dwelling.
TMatriceInt2D *const kAmbientiInt[] = {&MeseMaxAmbiente,   &PianoAmbiente,     &NumPersoneAmbiente,
                                       &NumLampadeAmbiente, &NumMotoriAmbiente, &NumPorteAmbiente,
                                       &NumFinestreAmbiente};

// The pointer lasts until the next dwelling is appended, since the vector may then move its
// elements.
Alloggio *UltimoAlloggio()
{
    return DatiEdificio.Alloggi.empty() ? nullptr : &DatiEdificio.Alloggi.back();
}

// Looks only into the last dwelling: right after a new dwelling is added the answer is null, even
// when earlier dwellings have rooms.
Ambiente *UltimoAmbiente()
{
    Alloggio *a = UltimoAlloggio();
    return a && !a->Ambienti.empty() ? &a->Ambienti.back() : nullptr;
}

Parete *UltimaParete()
{
    Ambiente *r = UltimoAmbiente();
    return r && !r->Pareti.empty() ? &r->Pareti.back() : nullptr;
}

} // namespace

// Clearing leaves the matrices with no elements at all, so indexing them is out of range until
// AllocaRisultati has run again.
void ResetCalcolo()
{
    ResetEdificio();
    ElencoDatiPorteFinestre.clear();
    ElencoEdificiVicini.clear();
    NumParetiEsterne = 0;
    NomiMesi.clear();
    CorrezioneEscursioneMese.clear();
    TempEsternaMaxMese.clear();
    TempEsternaOraria.clear();
    DeltaTOrario.clear();
    AzimutSolare.clear();
    AltezzaSolare.clear();
    IrrMaxParete.clear();
    FattoreCorrezioneIrr = 1.0;
    PressioneAtmosferica = 0;
    for (auto *m : kMesiAlloggiAmbienti) m->clear();
    for (auto *m : kOreMassimi) m->clear();
    for (auto *m : kPerParete) m->clear();
    for (auto *m : kOrariAmbiente) m->clear();
    for (auto *m : kOrariAlloggio) m->clear();
    for (auto *m : kMesiAlloggi) m->clear();
    for (auto *m : kAlloggi) m->clear();
    for (auto *m : kAlloggiInt) m->clear();
    for (auto *m : kAmbientiInt) m->clear();
    OraMaxAlloggio.clear();
    RicambiAmbiente.clear();
    QMaxEdificio = QSensEdificio = QLatEdificio = 0;
    MeseMaxEdificio = OraMaxEdificio = 0;
    QOrarioEdificio = {};
}

// The reference, like the pointers of the three functions below, is good only until the same list
// grows again or the building is reset. Fill the new element before appending its next sibling.
Alloggio &AggiungiAlloggio()
{
    DatiEdificio.Alloggi.emplace_back();
    return DatiEdificio.Alloggi.back();
}

Ambiente *AggiungiAmbiente()
{
    Alloggio *a = UltimoAlloggio();
    if (!a) return nullptr;
    a->Ambienti.emplace_back();
    return &a->Ambienti.back();
}

// Walls go to the last room of the last dwelling, so a reader must add elements in nesting order:
// dwelling, its room, that room's walls, then the next room.
Parete *AggiungiParete()
{
    Ambiente *r = UltimoAmbiente();
    if (!r) return nullptr;
    r->Pareti.emplace_back();
    return &r->Pareti.back();
}

PortaFinestra *AggiungiPortaFinestra()
{
    Parete *w = UltimaParete();
    if (!w) return nullptr;
    w->PorteFinestre.emplace_back();
    return &w->PorteFinestre.back();
}

// Counts any value other than 0, whatever its size or sign: a profile with 100 at positions 8 to
// 17 and 0 elsewhere gives 10.
int ContaOreAttive(const TOre &profilo)
{
    int n = 0;
    for (int v : profilo)
        if (v != 0) ++n;
    return n;
}

void AllocaRisultati()
{
    // Both ends count, so months 6 to 9 give 4 and equal months give 1. The absolute value keeps a
    // reversed pair from turning into a huge unsigned size.
    const size_t mesi = size_t(std::abs(DatiEdificio.UltimoMese - DatiEdificio.PrimoMese)) + 1;
    const auto &alloggi = DatiEdificio.Alloggi;
    const size_t nAll = alloggi.size();

    // Replaces the whole content, so nothing of an earlier run survives. The element decides the
    // innermost level: a number gives month, dwelling, room; a vector of 24 adds the hours.
    auto perAmbiente = [&](auto &m, auto elemento) {
        m.assign(mesi, {});
        for (auto &mese : m) {
            mese.resize(nAll);
            for (size_t a = 0; a < nAll; ++a) mese[a].assign(alloggi[a].Ambienti.size(), elemento);
        }
    };
    for (auto *m : kMesiAlloggiAmbienti) perAmbiente(*m, 0.0);
    for (auto *m : kOreMassimi) perAmbiente(*m, 0);
    for (auto *m : kOrariAmbiente) perAmbiente(*m, TMatrice1D(24, 0.0));

    auto perParete = [&](auto &m, auto elemento) {
        m.assign(mesi, {});
        for (auto &mese : m) {
            mese.resize(nAll);
            for (size_t a = 0; a < nAll; ++a) {
                const auto &ambienti = alloggi[a].Ambienti;
                mese[a].resize(ambienti.size());
                // Each room gets as many entries as it has walls; a room without walls gets an
                // empty vector, which loops over its walls simply skip.
                for (size_t r = 0; r < ambienti.size(); ++r) mese[a][r].assign(ambienti[r].Pareti.size(), elemento);
            }
        }
    };
    for (auto *m : kPerParete) perParete(*m, TMatrice1D(24, 0.0));
    perParete(IrrMaxParete, 0.0);

    for (auto *m : kOrariAlloggio) m->assign(mesi, TMatrice2D(nAll, TMatrice1D(24, 0.0)));
    for (auto *m : kMesiAlloggi) m->assign(mesi, TMatrice1D(nAll, 0.0));
    OraMaxAlloggio.assign(mesi, TMatriceInt1D(nAll, 0));
    for (auto *m : kAlloggi) m->assign(nAll, 0.0);
    for (auto *m : kAlloggiInt) m->assign(nAll, 0);
    // The resize alone may keep rows of an earlier run; the assign that follows sets each of them
    // to the right length and to 0.
    for (auto *m : kAmbientiInt) {
        m->resize(nAll);
        for (size_t a = 0; a < nAll; ++a) (*m)[a].assign(alloggi[a].Ambienti.size(), 0);
    }
    RicambiAmbiente.resize(nAll);
    for (size_t a = 0; a < nAll; ++a) RicambiAmbiente[a].assign(alloggi[a].Ambienti.size(), 0.0);
}

} // namespace kelvo::estalon
