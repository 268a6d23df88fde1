#pragma once
// Plant summaries of one certificate for the Emilia-Romagna register: the
// engine keeps its energies per heating plant, per electric plant and per
// zone; these lists share them out to the single generators (thermal and
// photovoltaic) and ventilation units, for the zones of one certificate.
// A list is created for one certificate, calculated once with Calcola, read
// and freed; the engine objects are only referenced.
//
// Each zone of the certificate is counted once, also when it stands under
// two of the certificate's dwelling-unit items: the register adds the
// systems' figures up, and a zone counted twice would double its share.

#include "engine/core/Servizi.h"

#include <memory>
#include <vector>

namespace kelvo::engine {
class IUNICertificazione;
class IUNIGeneratore;
class IUNICentraleTermica;
class IUNIGeneratoreFV;
class IUNICentraleElettrica;
class IUNIZonaTermica;
class TUNIZonaTermica;
}  // namespace kelvo::engine

namespace kelvo::certificates::emiliaromagna {

using TSerieServiziER = std::shared_ptr<engine::IUNIServiziDoubleCollection>;
using TSerieMensileER = std::shared_ptr<engine::IUNIDoubleCollection>;
using TZonaER = std::shared_ptr<engine::TUNIZonaTermica>;

// Above this a quantity counts as positive.
inline constexpr double kPositivoER = 1e-8;

// The certificate's zones in order (units in item order, zones in unit
// order), each zone once.
std::vector<TZonaER> ZoneCertificazioneER(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);

class TImpiantiTermici;

// One thermal generator's share in the certificate.
class TImpiantoTermico {
public:
    TImpiantoTermico(TImpiantiTermici &AImpianti, std::shared_ptr<engine::IUNIGeneratore> AGeneratore,
                     std::shared_ptr<engine::IUNICentraleTermica> ACentrale);
    void Calcola();
    void AggiungiCertificazione(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);
    void AggiungiZona(const TZonaER &Zona);

    TImpiantiTermici *Impianti;
    std::shared_ptr<engine::IUNIGeneratore> Generatore;
    std::shared_ptr<engine::IUNICentraleTermica> Centrale;
    engine::TUNIServizi Servizi;
    TSerieServiziER Potenza, SuperficieCaptazione, Qgnout, Qgnin, Qaux, QelusedPdC, QelusedAux, Qpren, Qnd, QauxAltri,
        QelusedAltri, EPnren, EPren;
    std::vector<TZonaER> ZoneTermiche;

private:
    // The plant's auxiliaries and on-site electricity that belong to no generator.
    void PreparaAltri();
    TSerieServiziER FAltriAux, FAltriElettricita;
};

class TImpiantiTermici {
public:
    explicit TImpiantiTermici(std::shared_ptr<engine::IUNICertificazione> ACertificazione);
    void Calcola();
    int Count() const { return int(FItems.size()); }
    TImpiantoTermico &Items(int Index) const { return *FItems.at(size_t(Index)); }
    // The first summary of the generator with that ID, else nullptr.
    TImpiantoTermico *FindByIDGeneratore(int ID) const;
    const std::shared_ptr<engine::IUNICertificazione> &GetCertificazione() const { return FCertificazione; }

private:
    void CreaImpianti();
    void Ripartisci();
    std::shared_ptr<engine::IUNICertificazione> FCertificazione;
    std::vector<std::unique_ptr<TImpiantoTermico>> FItems;
};

class TImpiantiElettrici;

// One photovoltaic generator's share in the certificate.
class TImpiantoElettrico {
public:
    TImpiantoElettrico(TImpiantiElettrici &AImpianti, std::shared_ptr<engine::IUNIGeneratoreFV> AGeneratore,
                       std::shared_ptr<engine::IUNICentraleElettrica> ACentrale);
    void Calcola();
    void AggiungiCertificazione(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);
    void AggiungiZona(const TZonaER &Zona);

    TImpiantiElettrici *Impianti;
    std::shared_ptr<engine::IUNIGeneratoreFV> Generatore;
    std::shared_ptr<engine::IUNICentraleElettrica> Centrale;
    TSerieMensileER Quota;
    TSerieServiziER Qelsurplus, Qelused;
};

class TImpiantiElettrici {
public:
    explicit TImpiantiElettrici(std::shared_ptr<engine::IUNICertificazione> ACertificazione);
    void Calcola();
    int Count() const { return int(FItems.size()); }
    TImpiantoElettrico &Items(int Index) const { return *FItems.at(size_t(Index)); }
    TImpiantoElettrico *FindByIDGeneratore(int ID) const;
    const std::shared_ptr<engine::IUNICertificazione> &GetCertificazione() const { return FCertificazione; }

private:
    std::shared_ptr<engine::IUNICertificazione> FCertificazione;
    std::vector<std::unique_ptr<TImpiantoElettrico>> FItems;
};

class TImpiantiVentilazione;

// One heating plant's mechanical ventilation in the certificate.
class TImpiantoVentilazione {
public:
    TImpiantoVentilazione(TImpiantiVentilazione &AImpianti, std::shared_ptr<engine::IUNICentraleTermica> ACentrale);
    void Calcola();
    void AggiungiCertificazione(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);
    void AggiungiZona(const TZonaER &Zona);

    TImpiantiVentilazione *Impianti;
    std::shared_ptr<engine::IUNICentraleTermica> CentraleTermica;
    TSerieMensileER Potenza, Qaux, Qelused;
    std::vector<TZonaER> ZoneTermiche;
};

class TImpiantiVentilazione {
public:
    explicit TImpiantiVentilazione(std::shared_ptr<engine::IUNICertificazione> ACertificazione);
    void Calcola();
    int Count() const { return int(FItems.size()); }
    TImpiantoVentilazione &Items(int Index) const { return *FItems.at(size_t(Index)); }
    TImpiantoVentilazione *FindByIDCentrale(int ID) const;
    const std::shared_ptr<engine::IUNICertificazione> &GetCertificazione() const { return FCertificazione; }

private:
    std::shared_ptr<engine::IUNICertificazione> FCertificazione;
    std::vector<std::unique_ptr<TImpiantoVentilazione>> FItems;
};

}  // namespace kelvo::certificates::emiliaromagna
