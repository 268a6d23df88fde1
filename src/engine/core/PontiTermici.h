#pragma once
// Thermal bridges: the engine's catalogue of bridge kinds with their linear
// transmittance, and on each room surface the bridges along it, each naming
// a catalogue entry and giving its length.

#include "engine/core/Collections.h"
#include "engine/core/Edifici.h"

namespace kelvo::engine {

class IUNIPonteTermico;
class IUNIPontiTermici;
class IUNIStrutturaPonteTermico;
class IUNIStrutturaPontiTermici;
using IUNIPonteTermicoPtr = std::shared_ptr<IUNIPonteTermico>;
using IUNIPontiTermiciPtr = std::shared_ptr<IUNIPontiTermici>;
using IUNIStrutturaPonteTermicoPtr = std::shared_ptr<IUNIStrutturaPonteTermico>;
using IUNIStrutturaPontiTermiciPtr = std::shared_ptr<IUNIStrutturaPontiTermici>;

class IUNIPonteTermico : public virtual IUNICollectionItem {
public:
    // Linear thermal transmittance, W/(mK).
    virtual double GetPsi() const = 0;
    virtual void SetPsi(double Value) = 0;
    // Under the 2015 rules the setter stores True whatever it is given.
    virtual bool GetCorrezioneRichiesta() const = 0;
    virtual void SetCorrezioneRichiesta(bool Value) = 0;
};

class IUNIPontiTermici : public virtual IUNICollectionOf<IUNIPonteTermico> {};

class IUNIStrutturaPonteTermico : public virtual IUNICollectionItem {
public:
    // The surface whose list holds the bridge; nullptr when the list has no owner.
    virtual IUNILocaleStrutturaPtr GetLocaleStruttura() const = 0;
    // The catalogue entry; nullptr for IDPonteTermico 0, without an engine, or when no entry has it.
    virtual IUNIPonteTermicoPtr GetPonteTermico() const = 0;
    // Its identifier becomes IDPonteTermico (0 for nullptr).
    virtual void SetPonteTermico(const IUNIPonteTermicoPtr &Value) = 0;
    virtual int32_t GetIDPonteTermico() const = 0;
    virtual void SetIDPonteTermico(int32_t Value) = 0;
    // Length, m.
    virtual double GetLunghezza() const = 0;
    virtual void SetLunghezza(double Value) = 0;
    // Under the 2015 rules the setter stores -INF whatever it is given.
    virtual double GetLf() const = 0;
    virtual void SetLf(double Value) = 0;
};

class IUNIStrutturaPontiTermici : public virtual IUNICollectionOf<IUNIStrutturaPonteTermico> {};

class TUNIPonteTermico : public TUNICollectionItem, public virtual IUNIPonteTermico {
    KELVO_PERSISTENT(TUNIPonteTermico, TUNICollectionItem)
public:
    static std::string ItemName() { return "PonteTermico"; }
    explicit TUNIPonteTermico(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double GetPsi() const override { return FPsi; }
    void SetPsi(double Value) override { FPsi = Value; }
    bool GetCorrezioneRichiesta() const override { return FCorrezioneRichiesta; }
    void SetCorrezioneRichiesta(bool Value) override;

private:
    double FPsi = 0;
    bool FCorrezioneRichiesta = false;
};

class TUNIPontiTermici : public TUNICollection, public virtual IUNIPontiTermici {
    KELVO_PERSISTENT(TUNIPontiTermici, TUNICollection)
public:
    explicit TUNIPontiTermici(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIPonteTermico>())
    {
    }
};

class TUNIStrutturaPonteTermico : public TUNICollectionItem, public virtual IUNIStrutturaPonteTermico {
    KELVO_PERSISTENT(TUNIStrutturaPonteTermico, TUNICollectionItem)
public:
    explicit TUNIStrutturaPonteTermico(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    IUNILocaleStrutturaPtr GetLocaleStruttura() const override;
    IUNIPonteTermicoPtr GetPonteTermico() const override;
    void SetPonteTermico(const IUNIPonteTermicoPtr &Value) override;
    int32_t GetIDPonteTermico() const override { return FIDPonteTermico; }
    void SetIDPonteTermico(int32_t Value) override { FIDPonteTermico = Value; }
    double GetLunghezza() const override { return FLunghezza; }
    void SetLunghezza(double Value) override { FLunghezza = Value; }
    double GetLf() const override { return FLf; }
    void SetLf(double Value) override;

private:
    int32_t FIDPonteTermico = 0;
    double FLunghezza = 0;
    double FLf = 0;
};

class TUNIStrutturaPontiTermici : public TUNICollection, public virtual IUNIStrutturaPontiTermici {
    KELVO_PERSISTENT(TUNIStrutturaPontiTermici, TUNICollection)
public:
    // Created by a room surface with the surface as owner.
    explicit TUNIStrutturaPontiTermici(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIStrutturaPonteTermico>())
    {
    }
};

} // namespace kelvo::engine
