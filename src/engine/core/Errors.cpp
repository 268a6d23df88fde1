/*
 * Keeps the list of errors and warnings raised during a calculation, free of repeats when they are
 * reported through AddUNIError, and turns some of them into an Italian notice that the result is
 * not valid. An error's identity is the pair of code and data; level, value and limit play no part
 * in it. The list keeps a set of those pairs, built on demand by EnsureKeys and dropped through
 * KeysChanged when items are edited, added by other routes, removed or read from XML. A constant
 * table gives a code its level, message and, for some codes, the name of the input whose absence
 * spoils the result. MissingForValidResult gathers those names from a list and InvalidResultNotice
 * joins them into one sentence.
 */
#include "engine/core/Errors.h"

#include "engine/core/Main.h"

#include <algorithm>

namespace kelvo::engine {

// Code and Data go through their accessors because a write to either changes the error's key, and
// the setter has to tell the owning list. Level, Value and ValueLim are bound straight to the
// fields, as they are not part of the key. A property that joins the key must be bound through a
// setter as well.
KELVO_PROPERTIES(TUNIError)
{
    P.Add("Level", &TUNIError::FLevel);
    P.Add("Code", &TUNIError::GetCode, &TUNIError::SetCode);
    P.Add("Data", &TUNIError::GetData, &TUNIError::SetData);
    P.Add("Value", &TUNIError::FValue);
    P.Add("ValueLim", &TUNIError::FValueLim);
}

KELVO_PROPERTIES(TUNIErrors) {}

namespace {

// Finds the list through the item's owner. An item with no owner, or owned by some other kind of
// object, makes the cast give null and nothing happens, so the setters also work on an error that
// stands outside a list.
void NotifyKeysChanged(const TUNIError &Error)
{
    if (auto *list = dynamic_cast<TUNIErrors *>(Error.GetOwner().get())) list->KeysChanged();
}

} // namespace

// The key set holds the old pair after this write, so the list must drop it; otherwise AddUnique
// would go on refusing the old code and would let the new one in twice. The set is dropped even
// when the value is unchanged.
void TUNIError::SetCode(int32_t Value)
{
    FCode = Value;
    NotifyKeysChanged(*this);
}

// Data is the other half of the key, so it needs the same notice as the code. Setting both on a
// listed error sends two notices, which costs little because the set is rebuilt only at the next
// AddUnique.
void TUNIError::SetData(int32_t Value)
{
    FData = Value;
    NotifyKeysChanged(*this);
}

// Rebuilds the set of code and data pairs from the items, unless it is still valid. Items that are
// not TUNIError are passed over and so never count as duplicates, while two items with the same
// pair collapse into one key.
void TUNIErrors::EnsureKeys()
{
    if (FKeysValid) return;
    // What is left from before an invalidation may belong to items since deleted or edited, so the
    // rebuild starts from nothing.
    FKeys.clear();
    FKeys.reserve(Items().size());
    for (const auto &item : Items())
        if (auto *e = dynamic_cast<const TUNIError *>(item.get())) FKeys.insert(Key(e->FCode, e->FData));
    // Set only after the loop: if an insertion throws, the flag stays false and the next call
    // rebuilds the whole set instead of trusting a partial one.
    FKeysValid = true;
}

// Appends an error unless one with the same code and data is already listed, and returns null in
// that case, so a caller that uses the result must test it. The first report wins: after code -12
// with data 0 and value 5.0, a second -12 with data 0 and value 6.0 is refused and 5.0 stays. The
// same code with data 1 is a new entry.
IUNIErrorPtr TUNIErrors::AddUnique(TUNIErrorLevel Level, int32_t Code, int32_t Data, double Value, double ValueLim)
{
    EnsureKeys();
    if (FKeys.contains(Key(Code, Data))) return nullptr;
    // The item is created by the collection through its class and comes back under a more general
    // type, so the cast is needed to reach the fields; a null result means an item of another
    // type.
    auto e = std::dynamic_pointer_cast<TUNIError>(AppendNew(ClassOf<TUNIError>()));
    if (!e) throw EInvalidCast();
    // The fields directly: the setters would drop the look-up that is being kept.
    e->FLevel = Level;
    e->FCode = Code;
    e->FData = Data;
    e->FValue = Value;
    e->FValueLim = ValueLim;
    // Puts the new pair into the set by hand, since the direct field writes gave no notice.
    // Without this the set would still count as valid but lack the pair, and the next identical
    // report would be added again. It also spares a full rebuild for each error added.
    FKeys.insert(Key(Code, Data));
    return e;
}

// Once the items are gone their keys must go too, or errors reported in a later calculation would
// be refused as duplicates of ones no longer listed.
void TUNIErrors::Clear()
{
    TUNICollection::Clear();
    KeysChanged();
}

// Drops the whole set instead of erasing one key, because another item with the same pair may
// remain in the list: duplicates can arise through the setters or from XML.
void TUNIErrors::Delete(int Index)
{
    TUNICollection::Delete(Index);
    KeysChanged();
}

// An item added this way gets its code and data outside AddUnique, so the set cannot be kept up to
// date and is left for the next AddUnique to rebuild.
IUNICollectionItemPtr TUNIErrors::AddByName(const std::string &Name)
{
    KeysChanged();
    return TUNICollection::AddByName(Name);
}

// The generic way of adding an item makes no check for duplicates; it only drops the key set, so
// the new item is taken into account at the next look-up.
IUNICollectionItemPtr TUNIErrors::DoAdd()
{
    KeysChanged();
    return TUNICollection::DoAdd();
}

// The set is dropped before reading, so that it is already invalid if the base method throws
// halfway, and again afterwards, in case it was rebuilt while items were still being filled in.
// Pairs repeated in the XML are not filtered out here.
void TUNIErrors::ReadXML(TXMLStreamReader &Reader)
{
    KeysChanged();
    TUNICollection::ReadXML(Reader);
    KeysChanged();
}

namespace {

using enum TUNIErrorLevel;

// Each row holds a code, its level, the message and, for codes -32 to -41, a fourth text naming
// the missing input. That text is null when left out, and only rows that have it make the result
// count as invalid, so a critical level alone does not. It starts in lower case with its article
// because it is placed inside a sentence. In the messages %.1n stands for a number, which printf
// does not understand that way, and the order of name and numbers differs between rows, so
// arguments must follow each text.
const TUNIErrorCode kCodes[] = {
    {-3, ueErrorLevelCritical,
     "Il fabbisogno di energia termica richiesto alla centrale termica \"%s\" per il riscaldamento non è coperto "
     "completamente dai generatori. Valore residuo %.1n kWh anno."},
    {-4, ueErrorLevelCritical,
     "Il fabbisogno di energia termica richiesto alla centrale termica \"%s\" per la produzione di acqua calda "
     "sanitaria non è coperto completamente dai generatori. Valore residuo %.1n kWh anno."},
    {-5, ueErrorLevelCritical,
     "Il fabbisogno di energia termica richiesto alla centrale termica \"%s\" per il raffrescamento non è coperto "
     "completamente dai generatori. Valore residuo %.1n kWh anno."},
    {-6, ueErrorLevelWarning,
     "La portata d'aria di immissione (%.1n m³/h) è superiore alla capacità del ventilatore (%.1n m³/h) nella "
     "centrale termica \"%s\""},
    {-7, ueErrorLevelWarning,
     "La portata d'aria di estrazione (%.1n m³/h) è superiore alla capacità del ventilatore (%.1n m³/h) nella "
     "centrale termica \"%s\""},
    {-8, ueErrorLevelWarning,
     "La portata d'aria circolante nella tubazione (%.1n m³/h) è superiore alla sua capacità (%.1n m³/h) nella "
     "centrale termica \"%s\""},
    {-9, ueErrorLevelWarning,
     "La portata d'aria del recuperatore (%.1n m³/h) è superiore alla portata effettiva (%.1n m³/h) nella centrale "
     "termica \"%s\""},
    {-10, ueErrorLevelCritical,
     "La temperatura di uscita della batteria di riscaldamento (%.1n °C) è inferiore alla temperatura di ingresso "
     "(%.1n °C) nella centrale termica \"%s\""},
    {-11, ueErrorLevelWarning,
     "Le perdite di emissione risultano negative a causa dell'elevata potenza degli ausiliari elettrici. Il "
     "fabbisogno termico utile è stato posto pari a 0"},
    {-12, ueErrorLevelCritical,
     "Il tasso di ricambio n50 misurato da Blower Door Test (%.1n 1/h) è superiore al valore limite (%.1n 1/h)"},
    {-13, ueErrorLevelWarning,
     "Manca la dimensione caratteristica B' dell'edificio: lo scambio termico con il terreno è stato calcolato con "
     "il metodo semplificato"},
    {-14, ueErrorLevelCritical,
     "Il rendimento di emissione o di regolazione di un sistema della zona non è definito: le relative perdite sono "
     "state poste pari a 0"},
    {-15, ueErrorLevelWarning,
     "Un generatore della zona fornisce energia senza energia in ingresso: il rendimento di generazione è stato "
     "posto pari a 0"},
    {-16, ueErrorLevelWarning,
     "La potenza dello scambiatore per l'acqua calda sanitaria di un generatore è nulla: l'energia ausiliaria della "
     "pompa di carico dell'accumulo è stata posta pari a 0"},
    {-17, ueErrorLevelWarning,
     "La somma dei fattori, delle superfici o dei volumi con cui la centrale termica \"%s\" ripartisce l'energia tra "
     "le zone è nulla: le quote delle zone sono state poste pari a 0"},
    {-18, ueErrorLevelWarning,
     "Una tubazione d'aria di immissione della centrale termica \"%s\" non ha portata in un mese di riscaldamento: "
     "la sua temperatura di ingresso è stata posta pari a 0 °C"},
    {-19, ueErrorLevelCritical,
     "Il rendimento di distribuzione è nullo: le perdite di distribuzione sono state poste pari a 0"},
    {-20, ueErrorLevelCritical,
     "La portata di progetto della distribuzione non è definita: le temperature di mandata e ritorno sono state poste "
     "pari alla temperatura media"},
    {-21, ueErrorLevelCritical,
     "La potenza al focolare a pieno carico di un generatore a combustione calcolato con il metodo B2 è nulla: i "
     "risultati del generatore sono stati posti pari a 0"},
    {-22, ueErrorLevelCritical,
     "La potenza al focolare minima di un generatore a combustione multistadio è uguale a quella a pieno carico "
     "(%.1n kW): i risultati del generatore sono stati posti pari a 0"},
    {-23, ueErrorLevelWarning,
     "Il potere calorifico inferiore del combustibile di un generatore a condensazione è nullo: il recupero del "
     "calore di condensazione è stato posto pari a 0"},
    {-24, ueErrorLevelCritical,
     "Il rendimento di generazione di un generatore elettrico o di uno scaldacqua è nullo: l'energia in ingresso del "
     "generatore è stata posta pari a 0"},
    {-25, ueErrorLevelWarning,
     "La superficie di captazione di un generatore solare termico è nulla: l'energia fornita dal generatore è stata "
     "posta pari a 0"},
    {-26, ueErrorLevelWarning,
     "Il coefficiente di scambio dello scambiatore di un generatore solare termico è nullo: il rendimento del "
     "circuito solare è stato posto pari a 0"},
    {-27, ueErrorLevelWarning,
     "L'irradiazione solare sul piano dei collettori di un generatore solare termico è nulla in tutti i mesi: "
     "l'energia ausiliaria della pompa di circolazione è stata posta pari a 0"},
    {-28, ueErrorLevelWarning,
     "La potenza nominale di una sottostazione di teleriscaldamento di cui non è noto il coefficiente di perdita è "
     "nulla: le perdite della sottostazione sono state poste pari a 0"},
    {-29, ueErrorLevelCritical,
     "La potenza nominale di un generatore a combustione è nulla: l'energia fornita dal generatore è stata posta "
     "pari a 0"},
    {-30, ueErrorLevelWarning,
     "La potenza a carico intermedio di un generatore a combustione calcolato con il metodo B1 è nulla: le perdite "
     "a carico nullo sono state calcolate con la sola perdita di mantenimento"},
    {-31, ueErrorLevelCritical,
     "Il rendimento di un generatore a combustione (stagionale, a pieno carico o a carico intermedio) è nullo: "
     "l'energia in ingresso e le perdite del generatore sono state poste pari a 0"},
    {-32, ueErrorLevelCritical,
     "La tabella dei fattori di ombreggiatura per ostruzioni esterne della norma UNI/TS 11300-1 non è "
     "inclusa nel programma: va fornita nel file \"TabelleCoefficienti.xml\" della cartella dei dati. Nei "
     "mesi mancanti il fattore di ombreggiatura è stato posto pari a 1. Il risultato del calcolo non è "
     "valido.",
     "la tabella dei fattori di ombreggiatura per ostruzioni esterne (UNI/TS 11300-1, file "
     "\"TabelleCoefficienti.xml\")"},
    {-33, ueErrorLevelCritical,
     "La tabella dei fattori di ombreggiatura per aggetti orizzontali della norma UNI/TS 11300-1 non è "
     "inclusa nel programma: va fornita nel file \"TabelleCoefficienti.xml\" della cartella dei dati. Nei "
     "mesi mancanti il fattore di ombreggiatura è stato posto pari a 1. Il risultato del calcolo non è "
     "valido.",
     "la tabella dei fattori di ombreggiatura per aggetti orizzontali (UNI/TS 11300-1, file "
     "\"TabelleCoefficienti.xml\")"},
    {-34, ueErrorLevelCritical,
     "La tabella dei fattori di ombreggiatura per aggetti verticali della norma UNI/TS 11300-1 non è "
     "inclusa nel programma: va fornita nel file \"TabelleCoefficienti.xml\" della cartella dei dati. Nei "
     "mesi mancanti il fattore di ombreggiatura è stato posto pari a 1. Il risultato del calcolo non è "
     "valido.",
     "la tabella dei fattori di ombreggiatura per aggetti verticali (UNI/TS 11300-1, file "
     "\"TabelleCoefficienti.xml\")"},
    {-35, ueErrorLevelCritical,
     "La tabella dei fattori di correzione angolare delle vetrate della norma UNI/TS 11300-1 non è inclusa "
     "nel programma: va fornita nel file \"TabelleCoefficienti.xml\" della cartella dei dati. Nei mesi "
     "mancanti il fattore di correzione è stato posto pari a 1. Il risultato del calcolo non è valido.",
     "la tabella dei fattori di correzione angolare delle vetrate (UNI/TS 11300-1, file \"TabelleCoefficienti.xml\")"},
    {-36, ueErrorLevelCritical,
     "La tabella delle frazioni di utilizzo delle schermature mobili della norma UNI/TS 11300-1 non è "
     "inclusa nel programma: va fornita nel file \"TabelleCoefficienti.xml\" della cartella dei dati. Nei "
     "mesi mancanti le schermature mobili sono state considerate non utilizzate (fattore pari a 1). Il "
     "risultato del calcolo non è valido.",
     "la tabella delle frazioni di utilizzo delle schermature mobili (UNI/TS 11300-1, file "
     "\"TabelleCoefficienti.xml\")"},
    {-37, ueErrorLevelCritical,
     "La tabella del coefficiente correttivo eta1 delle pompe di calore acqua-aria e terreno-aria della norma "
     "UNI/TS 11300-3 non è inclusa nel programma: va fornita nel file \"TabelleGeneratori.xml\" della cartella "
     "dei dati. Nei mesi di raffrescamento il coefficiente è stato posto pari a 1. Il risultato del calcolo non "
     "è valido.",
     "la tabella del coefficiente correttivo eta1 delle pompe di calore (UNI/TS 11300-3, file "
     "\"TabelleGeneratori.xml\")"},
    {-38, ueErrorLevelCritical,
     "La tabella A del fattore di copertura dei cogeneratori per tre unità della norma UNI/TS 11300-4 non è "
     "inclusa nel programma: va fornita nel file \"TabelleGeneratori.xml\" della cartella dei dati. Nei mesi "
     "interessati il fattore di copertura è stato posto pari al rapporto Beta. Il risultato del calcolo non è "
     "valido.",
     "la tabella A del fattore di copertura dei cogeneratori (UNI/TS 11300-4, file \"TabelleGeneratori.xml\")"},
    {-39, ueErrorLevelCritical,
     "Il rendimento medio mensile di raffrescamento di una pompa di calore è nullo o non definito in un mese con "
     "carico di raffrescamento (EER non indicati o condizioni di funzionamento fuori dai limiti della macchina): "
     "in quel mese la pompa di calore non fornisce energia frigorifera e il fabbisogno resta alla centrale "
     "termica. Il risultato del calcolo non è valido.",
     "il rendimento di raffrescamento (EER) di una pompa di calore"},
    {-40, ueErrorLevelCritical,
     "La tabella ZoneGeo dell'archivio dei dati tecnici non ha la zona geografica del sito: le temperature "
     "della provincia non sono state corrette per l'altitudine del sito. La tabella va fornita nel file "
     "\"Data.mdb\" della cartella dei dati. Il risultato del calcolo non è valido.",
     "la zona geografica del sito nella tabella ZoneGeo (file \"Data.mdb\")"},
    {-41, ueErrorLevelCritical,
     "La tabella Province dell'archivio dei dati tecnici non ha una provincia del sito: le sue temperature medie "
     "mensili sono state poste pari alla temperatura esterna di progetto, le sue differenze di temperatura e la "
     "sua irradiazione pari a 0. La tabella va fornita nel file \"Data.mdb\" della cartella dei dati. Il "
     "risultato del calcolo non è valido.",
     "una provincia del sito nella tabella Province (file \"Data.mdb\")"},
    {-42, ueErrorLevelWarning,
     "Il coefficiente di scambio dello scambiatore di un generatore solare termico (%.1n W/K) non supera le "
     "perdite dei collettori (%.1n W/K): il rendimento del circuito solare è stato posto pari a 0"},
    {-43, ueErrorLevelWarning,
     "La pompa di calore \"%s\" lavora con la sorgente fredda a %.1n °C, fuori dai dati prestazionali dichiarati: "
     "potenza e COP sono stati presi al punto dichiarato più vicino (%.1n °C)"},
    {-44, ueErrorLevelWarning,
     "La pompa di calore \"%s\" lavora con la temperatura di mandata a %.1n °C, fuori dai dati prestazionali "
     "dichiarati: potenza e COP sono stati presi al punto dichiarato più vicino (%.1n °C)"},
    {-45, ueErrorLevelWarning,
     "Il COP medio mensile di riscaldamento della pompa di calore \"%s\" scende a %.1n: senza accumulo per il "
     "riscaldamento la macchina lavora a intermittenza con un fattore di carico molto basso e la degradazione "
     "per l'intermittenza della UNI EN 14825 supera il calore che fornisce. Un accumulo inerziale o i dati a carico "
     "parziale dichiarati dal costruttore la riducono"},
};

} // namespace

// Searches by the code stored in the row, not by position, so rows can be reordered or left out;
// the first match would win if a code appeared twice. The pointer leads into the constant table,
// stays valid for the whole run and must not be freed. An unknown code gives null.
const TUNIErrorCode *FindUNIErrorCode(int32_t Code)
{
    for (const TUNIErrorCode &c : kCodes)
        if (c.Code == Code) return &c;
    return nullptr;
}

// Collects the texts of missing inputs in the order in which their errors first appear. A null
// list gives an empty result, and codes without a row or without such a text are skipped.
std::vector<std::string> MissingForValidResult(const IUNIErrorsPtr &Errors)
{
    std::vector<std::string> r;
    for (int i = 0; Errors && i < Errors->GetCount(); ++i) {
        const TUNIErrorCode *c = FindUNIErrorCode(Errors->GetItem(i)->GetCode());
        // Repeats are compared by text, because the list may hold one code several times with
        // different data: two errors -39 for data 1 and 2 yield a single entry. The null test must
        // come before the search, which compares strings with the pointer's text.
        if (c && c->Missing && std::find(r.begin(), r.end(), c->Missing) == r.end()) r.emplace_back(c->Missing);
    }
    return r;
}

// Builds one Italian sentence from the texts, with the verb in the singular or plural to match
// their number. An empty input gives an empty string, meaning there is nothing to warn about.
std::string InvalidResultNotice(const std::vector<std::string> &Missing)
{
    if (Missing.empty()) return {};
    std::string r = std::string("Attenzione: il risultato del calcolo non \u00e8 valido: ") +
                    (Missing.size() == 1 ? "manca " : "mancano ");
    for (size_t i = 0; i < Missing.size(); ++i) {
        // The last text is joined with " e " and the ones before it with a comma. With three texts
        // A, B and C, i = 1 gives ", " and i = 2 gives " e ", so the list reads "A, B e C"; with
        // two it reads "A e B".
        if (i > 0) r += i + 1 == Missing.size() ? " e " : ", ";
        r += Missing[i];
    }
    return r + ".";
}

// Entry point for reporting an error to an engine's list. The level comes from the caller and is
// not looked up in the table, so the two have to be kept in agreement. A repeat of a code and data
// pair is dropped silently, along with its new values.
void AddUNIError(const std::shared_ptr<IUNIEngine> &Engine, TUNIErrorLevel Level, int32_t Code, int32_t Data,
                 double Value, double ValueLim)
{
    Assert(Engine != nullptr, "UNIEngine.Errors", "AddUNIError without an engine");
    IUNIErrorsPtr errors = Engine->GetErrors();
    // A TUNIErrors list can answer from its key set, which avoids walking all the items at each
    // report. The null that AddUnique returns for a duplicate needs no handling here.
    if (auto *list = dynamic_cast<TUNIErrors *>(errors.get())) {
        list->AddUnique(Level, Code, Data, Value, ValueLim);
        return;
    }
    // For any other implementation of the interface the same rule is applied by comparing every
    // item, so both paths keep the first report of a pair.
    for (int i = 0; i < errors->GetCount(); ++i) {
        IUNIErrorPtr e = errors->GetItem(i);
        if (e->GetCode() == Code && e->GetData() == Data) return;
    }
    // Only the interface is known on this path, so the new item is filled in through its setters,
    // after the scan has shown that the pair is not yet there.
    IUNIErrorPtr e = errors->Add();
    e->SetLevel(Level);
    e->SetCode(Code);
    e->SetData(Data);
    e->SetValue(Value);
    e->SetValueLim(ValueLim);
}

} // namespace kelvo::engine
