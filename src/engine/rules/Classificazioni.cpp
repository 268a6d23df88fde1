/*
 * Finds the class of a value on a scale built row by row with AddClassificazione. The lookup
 * relies on row order, so rows must be appended from the lowest limit up.
 */
#include "engine/rules/Classificazioni.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIClassificazione)
{
    P.Add("Limite", &TUNIClassificazione::FLimite);
    P.Add("Classe", &TUNIClassificazione::FClasse);
    P.Add("Colore", &TUNIClassificazione::FColore);
}

KELVO_PROPERTIES(TUNIClassificazioni) {}

IUNIClassificazionePtr TUNIClassificazioni::Classifica(double Value) const
{
    const IUNIClassificazioni &righe = *this;
    if (GetCount() == 0) return nullptr;
    // The last row's limit is never read. With limits 25, 40 and +INF, 40 gives the third row, or
    // the second if FLimiteIncluso is set.
    for (int i = 0; i + 1 < GetCount(); ++i) {
        IUNIClassificazionePtr riga = righe.GetItem(i);
        const double limite = riga->GetLimite();
        if (FLimiteIncluso ? Value <= limite : Value < limite) return riga;
    }
    return righe.GetItem(GetCount() - 1);
}

void TUNIClassificazioni::Assign(const IInterfacePtr &Source)
{
    TUNICollection::Assign(Source);
    // FLimiteIncluso is not a registered property, hence the separate copy.
    if (auto *src = dynamic_cast<const TUNIClassificazioni *>(AsPersistentObject(Source.get())))
        FLimiteIncluso = src->FLimiteIncluso;
}

void AddClassificazione(const IUNIClassificazioniPtr &Scala, const std::string &Classe, int32_t Colore,
                        double Limite)
{
    IUNIClassificazionePtr riga = Scala->Add();
    riga->SetClasse(Classe);
    riga->SetColore(Colore);
    riga->SetLimite(Limite);
}

} // namespace kelvo::engine
