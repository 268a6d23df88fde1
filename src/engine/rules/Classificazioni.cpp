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
    // A limit is the upper bound of its own class: a value equal to it stays there.
    for (int i = 0; i + 1 < GetCount(); ++i) {
        IUNIClassificazionePtr riga = righe.GetItem(i);
        if (Value <= riga->GetLimite()) return riga;
    }
    return righe.GetItem(GetCount() - 1);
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
