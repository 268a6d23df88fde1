#pragma once
// The energy-class scale: rows in ascending order of their upper limit
// (+INF for the last one). A value belongs to the first row whose limit is
// above it, and to the last row when no other one is: a value equal to a
// limit falls in the next, worse class. The 2015 scale closes each class
// above instead (the limit belongs to its own, better class).
// Scales are built on demand by the engine and never saved.

#include "engine/core/Collections.h"

#include <string>

namespace kelvo::engine {

class IUNIClassificazione;
class IUNIClassificazioni;
using IUNIClassificazionePtr = std::shared_ptr<IUNIClassificazione>;
using IUNIClassificazioniPtr = std::shared_ptr<IUNIClassificazioni>;

class IUNIClassificazione : public virtual IUNICollectionItem {
public:
    virtual double GetLimite() const = 0;
    virtual void SetLimite(double Value) = 0;
    // The class label ("A4", "B", ...).
    virtual std::string GetClasse() const = 0;
    virtual void SetClasse(const std::string &Value) = 0;
    // Colour of the class, 0x00BBGGRR.
    virtual int32_t GetColore() const = 0;
    virtual void SetColore(int32_t Value) = 0;
};

class IUNIClassificazioni : public virtual IUNICollectionOf<IUNIClassificazione> {
public:
    // The first row, the last one aside, whose limit is above Value (or, on a
    // scale whose limits belong to their own class, not below it); else the
    // last row (so also for a NaN value or NaN limits); nullptr only for an
    // empty scale.
    virtual IUNIClassificazionePtr Classifica(double Value) const = 0;
};

class TUNIClassificazione : public TUNICollectionItem, public virtual IUNIClassificazione {
    KELVO_PERSISTENT(TUNIClassificazione, TUNICollectionItem)
public:
    static std::string ItemName() { return "Classificazione"; }
    explicit TUNIClassificazione(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double GetLimite() const override { return FLimite; }
    void SetLimite(double Value) override { FLimite = Value; }
    std::string GetClasse() const override { return FClasse; }
    void SetClasse(const std::string &Value) override { FClasse = Value; }
    int32_t GetColore() const override { return FColore; }
    void SetColore(int32_t Value) override { FColore = Value; }

private:
    double FLimite = 0;
    std::string FClasse;
    int32_t FColore = 0;
};

class TUNIClassificazioni : public TUNICollection, public virtual IUNIClassificazioni {
    KELVO_PERSISTENT(TUNIClassificazioni, TUNICollection)
public:
    explicit TUNIClassificazioni(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIClassificazione>())
    {
    }
    IUNIClassificazionePtr Classifica(double Value) const override;
    void Assign(const IInterfacePtr &Source) override;

    // Whether a value equal to a row's limit belongs to that row (the 2015
    // scale); false, the rule of the earlier scales, unless set.
    bool GetLimiteIncluso() const { return FLimiteIncluso; }
    void SetLimiteIncluso(bool Value) { FLimiteIncluso = Value; }

private:
    bool FLimiteIncluso = false;
};

// Appends one row to the scale.
void AddClassificazione(const IUNIClassificazioniPtr &Scala, const std::string &Classe, int32_t Colore,
                        double Limite);

} // namespace kelvo::engine
