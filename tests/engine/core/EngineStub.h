#pragma once
// Every operation of the engine interface, raising an error that names it:
// the tests' small engines derive from this and answer only what the code
// under test asks of them.

#include "engine/core/Main.h"

#include <string>

namespace kelvo::engine::test {

class TEngineStub : public virtual IUNIEngine {
protected:
    [[noreturn]] static void Missing(const char *Name)
    {
        throw EUNIException(std::string("Motore di prova: ") + Name + " non disponibile");
    }

public:
    IUNIDoubleCollectionPtr GetHb() const override { Missing("GetHb"); }
    IUNIDoubleCollectionPtr GetHd() const override { Missing("GetHd"); }
    IUNIDoubleCollectionPtr CalcolaIrradiazione(const TUNIMonthValues &, double, double) const override { Missing("CalcolaIrradiazione"); }
    IUNIDoubleCollectionPtr CalcolaIrradiazioneInclinata(const TUNIMonthValues &, const TUNIMonthValues &, double, double, const TUNIMonthValues &) const override { Missing("CalcolaIrradiazioneInclinata"); }
    void SetIrradiazioni(const TUNIMonthValues &, const TUNIMonthValues &) override { Missing("SetIrradiazioni"); }
    IUNIDoubleCollectionPtr GetTe() const override { Missing("GetTe"); }
    IUNIDoubleCollectionPtr GetIsolH() const override { Missing("GetIsolH"); }
    IUNIDoubleCollectionPtr GetIsolS() const override { Missing("GetIsolS"); }
    IUNIDoubleCollectionPtr GetIsolSEO() const override { Missing("GetIsolSEO"); }
    IUNIDoubleCollectionPtr GetIsolEO() const override { Missing("GetIsolEO"); }
    IUNIDoubleCollectionPtr GetIsolNEO() const override { Missing("GetIsolNEO"); }
    IUNIDoubleCollectionPtr GetIsolN() const override { Missing("GetIsolN"); }
    IUNIDoubleCollectionPtr GetIsolazione(TUNIEsposizione) const override { Missing("GetIsolazione"); }
    TUNIModo GetModo() const override { Missing("GetModo"); }
    void SetModo(TUNIModo) override { Missing("SetModo"); }
    TUNITipoIntervento GetTipoIntervento() const override { Missing("GetTipoIntervento"); }
    void SetTipoIntervento(TUNITipoIntervento) override { Missing("SetTipoIntervento"); }
    TUNITipoInterventoImpianto GetTipoInterventoImpianto() const override { Missing("GetTipoInterventoImpianto"); }
    void SetTipoInterventoImpianto(TUNITipoInterventoImpianto) override { Missing("SetTipoInterventoImpianto"); }
    int32_t GetTipoRiqualificazione() const override { Missing("GetTipoRiqualificazione"); }
    void SetTipoRiqualificazione(int32_t) override { Missing("SetTipoRiqualificazione"); }
    bool GetCentroStorico() const override { Missing("GetCentroStorico"); }
    void SetCentroStorico(bool) override { Missing("SetCentroStorico"); }
    bool GetRistrutturazioneTotale() const override { Missing("GetRistrutturazioneTotale"); }
    void SetRistrutturazioneTotale(bool) override { Missing("SetRistrutturazioneTotale"); }
    bool GetDemolizioneRicostruzione() const override { Missing("GetDemolizioneRicostruzione"); }
    void SetDemolizioneRicostruzione(bool) override { Missing("SetDemolizioneRicostruzione"); }
    bool GetIsolamentoInterno() const override { Missing("GetIsolamentoInterno"); }
    void SetIsolamentoInterno(bool) override { Missing("SetIsolamentoInterno"); }
    double GetURi() const override { Missing("GetURi"); }
    void SetURi(double) override { Missing("SetURi"); }
    bool GetEdificioPubblico() const override { Missing("GetEdificioPubblico"); }
    void SetEdificioPubblico(bool) override { Missing("SetEdificioPubblico"); }
    TDateTime GetDataApplicazione() const override { Missing("GetDataApplicazione"); }
    void SetDataApplicazione(TDateTime) override { Missing("SetDataApplicazione"); }
    bool GetCalcoloAnaliticoTerreno() const override { Missing("GetCalcoloAnaliticoTerreno"); }
    void SetCalcoloAnaliticoTerreno(bool) override { Missing("SetCalcoloAnaliticoTerreno"); }
    bool GetCalcoloAnaliticoCapacitaTermica() const override { Missing("GetCalcoloAnaliticoCapacitaTermica"); }
    void SetCalcoloAnaliticoCapacitaTermica(bool) override { Missing("SetCalcoloAnaliticoCapacitaTermica"); }
    double GetCapacitaTermica() const override { Missing("GetCapacitaTermica"); }
    void SetCapacitaTermica(double) override { Missing("SetCapacitaTermica"); }
    IUNIErrorsPtr GetErrors() const override { Missing("GetErrors"); }
    double GetPhi() const override { Missing("GetPhi"); }
    void SetPhi(double) override { Missing("SetPhi"); }
    int32_t GetGG() const override { Missing("GetGG"); }
    void SetGG(int32_t) override { Missing("SetGG"); }
    double GetTmedia() const override { Missing("GetTmedia"); }
    IUNIDoubleCollectionPtr GetDT() const override { Missing("GetDT"); }
    bool GetZonaA() const override { Missing("GetZonaA"); }
    void SetZonaA(bool) override { Missing("SetZonaA"); }
    char GetZonaClimatica() const override { Missing("GetZonaClimatica"); }
    void SetZonaClimatica(char) override { Missing("SetZonaClimatica"); }
    IUNIDoubleCollectionPtr GetTcw() const override { Missing("GetTcw"); }
    double GetTprogh() const override { Missing("GetTprogh"); }
    void SetTprogh(double) override { Missing("SetTprogh"); }
    double GetTprogc() const override { Missing("GetTprogc"); }
    void SetTprogc(double) override { Missing("SetTprogc"); }
    double GetAltitude() const override { Missing("GetAltitude"); }
    void SetAltitude(double) override { Missing("SetAltitude"); }
    IUNIDoubleCollectionPtr GetPve() const override { Missing("GetPve"); }
    TUNITipoTerreno GetTipoTerreno() const override { Missing("GetTipoTerreno"); }
    void SetTipoTerreno(TUNITipoTerreno) override { Missing("SetTipoTerreno"); }
    double GetLambdaTerreno() const override { Missing("GetLambdaTerreno"); }
    void SetLambdaTerreno(double) override { Missing("SetLambdaTerreno"); }
    double GetVelocitaVento() const override { Missing("GetVelocitaVento"); }
    void SetVelocitaVento(double) override { Missing("SetVelocitaVento"); }
    TUNIEsposizioneVento GetEsposizioneVento() const override { Missing("GetEsposizioneVento"); }
    void SetEsposizioneVento(TUNIEsposizioneVento) override { Missing("SetEsposizioneVento"); }
    double GetFw() const override { Missing("GetFw"); }
    void SetFw(double) override { Missing("SetFw"); }
    IUNICombustibiliPtr GetCombustibili() const override { Missing("GetCombustibili"); }
    std::shared_ptr<IUNIStrutture> GetStrutture() const override { Missing("GetStrutture"); }
    std::shared_ptr<IUNIVetrate> GetVetrate() const override { Missing("GetVetrate"); }
    std::shared_ptr<IUNIPontiTermici> GetPontiTermici() const override { Missing("GetPontiTermici"); }
    std::shared_ptr<IUNIFinestre> GetFinestre() const override { Missing("GetFinestre"); }
    std::shared_ptr<IUNIPorte> GetPorte() const override { Missing("GetPorte"); }
    IUNIEdificiPtr GetEdifici() const override { Missing("GetEdifici"); }
    std::shared_ptr<IUNICentraliTermiche> GetCentraliTermiche() const override { Missing("GetCentraliTermiche"); }
    std::shared_ptr<IUNICentraliElettriche> GetCentraliElettriche() const override { Missing("GetCentraliElettriche"); }
    std::shared_ptr<IUNICertificazioni> GetCertificazioni() const override { Missing("GetCertificazioni"); }
    double Getetael() const override { Missing("Getetael"); }
    void Setetael(double) override { Missing("Setetael"); }
    bool GetCorrezioneEres() const override { Missing("GetCorrezioneEres"); }
    void SetCorrezioneEres(bool) override { Missing("SetCorrezioneEres"); }
    double GetfpCGexp() const override { Missing("GetfpCGexp"); }
    void SetfpCGexp(double) override { Missing("SetfpCGexp"); }
    double Getfpelused() const override { Missing("Getfpelused"); }
    void Setfpelused(double) override { Missing("Setfpelused"); }
    double Getfpelrdel() const override { Missing("Getfpelrdel"); }
    void Setfpelrdel(double) override { Missing("Setfpelrdel"); }
    double Getfpelexp() const override { Missing("Getfpelexp"); }
    void Setfpelexp(double) override { Missing("Setfpelexp"); }
    TUNIEnergiaElettricaProdotta GetEnergiaElettricaProdotta() const override { Missing("GetEnergiaElettricaProdotta"); }
    void SetEnergiaElettricaProdotta(TUNIEnergiaElettricaProdotta) override { Missing("SetEnergiaElettricaProdotta"); }
    TUNIServizi GetEnergiaElettricaProdottaServizi() const override { Missing("GetEnergiaElettricaProdottaServizi"); }
    void SetEnergiaElettricaProdottaServizi(TUNIServizi) override { Missing("SetEnergiaElettricaProdottaServizi"); }
    bool GetEnergiaElettricaProdottaRipartizioneAnnuale() const override { Missing("GetEnergiaElettricaProdottaRipartizioneAnnuale"); }
    void SetEnergiaElettricaProdottaRipartizioneAnnuale(bool) override { Missing("SetEnergiaElettricaProdottaRipartizioneAnnuale"); }
    TUNIEnergiaElettricaEsportata GetEnergiaElettricaEsportata() const override { Missing("GetEnergiaElettricaEsportata"); }
    void SetEnergiaElettricaEsportata(TUNIEnergiaElettricaEsportata) override { Missing("SetEnergiaElettricaEsportata"); }
    IUNICombustibilePtr GetEnergiaElettrica() const override { Missing("GetEnergiaElettrica"); }
    IUNICombustibilePtr GetCombustibileSolare() const override { Missing("GetCombustibileSolare"); }
    bool GetDiagnosi() const override { Missing("GetDiagnosi"); }
    void SetDiagnosi(bool) override { Missing("SetDiagnosi"); }
    IUNIDoubleCollectionPtr GetTcielo() const override { Missing("GetTcielo"); }
    bool GetCalcoloAPE() const override { Missing("GetCalcoloAPE"); }
    void SetCalcoloAPE(bool) override { Missing("SetCalcoloAPE"); }
    bool GetModoCertificazione() const override { Missing("GetModoCertificazione"); }
    void SetModoCertificazione(bool) override { Missing("SetModoCertificazione"); }
    bool GetDiagnosiCaricata() const override { Missing("GetDiagnosiCaricata"); }
    void SetDiagnosiCaricata(bool) override { Missing("SetDiagnosiCaricata"); }
    bool GetDefinisciStagione() const override { Missing("GetDefinisciStagione"); }
    void SetDefinisciStagione(bool) override { Missing("SetDefinisciStagione"); }
    int32_t GetGiornoIRisc() const override { Missing("GetGiornoIRisc"); }
    void SetGiornoIRisc(int32_t) override { Missing("SetGiornoIRisc"); }
    int32_t GetMeseIRisc() const override { Missing("GetMeseIRisc"); }
    void SetMeseIRisc(int32_t) override { Missing("SetMeseIRisc"); }
    int32_t GetGiornoFRisc() const override { Missing("GetGiornoFRisc"); }
    void SetGiornoFRisc(int32_t) override { Missing("SetGiornoFRisc"); }
    int32_t GetMeseFRisc() const override { Missing("GetMeseFRisc"); }
    void SetMeseFRisc(int32_t) override { Missing("SetMeseFRisc"); }
    bool GetPeriodoEstivo() const override { Missing("GetPeriodoEstivo"); }
    void SetPeriodoEstivo(bool) override { Missing("SetPeriodoEstivo"); }
    int32_t GetGiornoIRaffr() const override { Missing("GetGiornoIRaffr"); }
    void SetGiornoIRaffr(int32_t) override { Missing("SetGiornoIRaffr"); }
    int32_t GetMeseIRaffr() const override { Missing("GetMeseIRaffr"); }
    void SetMeseIRaffr(int32_t) override { Missing("SetMeseIRaffr"); }
    int32_t GetGiornoFRaffr() const override { Missing("GetGiornoFRaffr"); }
    void SetGiornoFRaffr(int32_t) override { Missing("SetGiornoFRaffr"); }
    int32_t GetMeseFRaffr() const override { Missing("GetMeseFRaffr"); }
    void SetMeseFRaffr(int32_t) override { Missing("SetMeseFRaffr"); }
    bool IsTipoInterventoAmmesso(TUNITipoIntervento) const override { Missing("IsTipoInterventoAmmesso"); }
    bool IsTipoInterventoImpiantoAmmesso(TUNITipoIntervento, TUNITipoInterventoImpianto) const override { Missing("IsTipoInterventoImpiantoAmmesso"); }
    std::string GetDescrizioneTipoIntervento(TUNITipoIntervento) const override { Missing("GetDescrizioneTipoIntervento"); }
    std::string GetDescrizioneTipoInterventoImpianto(TUNITipoInterventoImpianto) const override { Missing("GetDescrizioneTipoInterventoImpianto"); }
    IUNIZoneTermicheListPtr GetZoneTermiche() const override { Missing("GetZoneTermiche"); }
    IUNISubalternoPtr FindSubalterno(int32_t) const override { Missing("FindSubalterno"); }
    IUNIZonaTermicaPtr FindZonaTermica(int32_t) const override { Missing("FindZonaTermica"); }
    IUNILocalePtr FindLocale(int32_t) const override { Missing("FindLocale"); }
    void Load(const std::string &) override { Missing("Load"); }
    void LoadXML(const std::string &) override { Missing("LoadXML"); }
    void Save(const std::string &) override { Missing("Save"); }
    std::string GetXML() override { Missing("GetXML"); }
    void PreparaStrutture() override { Missing("PreparaStrutture"); }
    bool Calcola() override { Missing("Calcola"); }
    void CalcolaCertificazioni() override { Missing("CalcolaCertificazioni"); }
    bool ApplicaImpiantiRiferimento() override { Missing("ApplicaImpiantiRiferimento"); }
    bool ApplicaFabbisogniRiferimento() override { Missing("ApplicaFabbisogniRiferimento"); }
    bool ApplicaInvolucroRiferimento() override { Missing("ApplicaInvolucroRiferimento"); }
    bool RimuoviSerre() override { Missing("RimuoviSerre"); }
    bool IsDM2015() const override { Missing("IsDM2015"); }
    TDateTime GetDataApplicazioneMinima() const override { Missing("GetDataApplicazioneMinima"); }
    TDateTime GetDataObbligoNZEB() const override { Missing("GetDataObbligoNZEB"); }
    TDateTime GetDataNZEB() const override { Missing("GetDataNZEB"); }
    bool IsObbligoNZEB() const override { Missing("IsObbligoNZEB"); }
    bool IsClasseResidenziale(TUNIClasse) const override { Missing("IsClasseResidenziale"); }
    bool IsIndiceSuSuperficie(TUNIClasse) const override { Missing("IsIndiceSuSuperficie"); }
    bool IsIlluminazioneRichiesta(TUNIClasse) const override { Missing("IsIlluminazioneRichiesta"); }
    bool IsContabilizzazionePresente(bool) const override { Missing("IsContabilizzazionePresente"); }
    double GetFattoreCorrettivo(bool) const override { Missing("GetFattoreCorrettivo"); }
    bool IsVerificaAbilitata() const override { Missing("IsVerificaAbilitata"); }
    bool IsEsclusioneFinestreE8() const override { Missing("IsEsclusioneFinestreE8"); }
    bool IsVerificaVetrateRichiesta() const override { Missing("IsVerificaVetrateRichiesta"); }
    bool IsVerificaPorteRichiesta() const override { Missing("IsVerificaPorteRichiesta"); }
    const TPersistentClass & GetCertificazioneClass() const override { Missing("GetCertificazioneClass"); }
    double GetEPglnren(const IUNIResultsPtr &) const override { Missing("GetEPglnren"); }
    double GetEPglren(const IUNIResultsPtr &) const override { Missing("GetEPglren"); }
    double GetEPnrenServizio(const IUNIResultsPtr &, TUNIServizio) const override { Missing("GetEPnrenServizio"); }
    double GetEPrenServizio(const IUNIResultsPtr &, TUNIServizio) const override { Missing("GetEPrenServizio"); }
    double GetEmissioniCO2(const IUNIResultsPtr &) const override { Missing("GetEmissioniCO2"); }
    double GetEPHLimite(const IUNIResultsPtr &, bool) const override { Missing("GetEPHLimite"); }
    double GetEPWLimite(const IUNIResultsPtr &) const override { Missing("GetEPWLimite"); }
    double GetEPglLimite(const IUNIResultsPtr &) const override { Missing("GetEPglLimite"); }
    double GetEPHndLimite(const IUNIResultsPtr &) const override { Missing("GetEPHndLimite"); }
    double GetEPCndLimite(const IUNIResultsPtr &) const override { Missing("GetEPCndLimite"); }
    double GetEPgltotLimite(const IUNIResultsPtr &) const override { Missing("GetEPgltotLimite"); }
    double GetEtaHLimite(const IUNIResultsPtr &) const override { Missing("GetEtaHLimite"); }
    double GetEtaWLimite(const IUNIResultsPtr &) const override { Missing("GetEtaWLimite"); }
    double GetEtaCLimite(const IUNIResultsPtr &) const override { Missing("GetEtaCLimite"); }
    double GetEPHndRiferimentoAPE(const IUNIResultsPtr &) const override { Missing("GetEPHndRiferimentoAPE"); }
    double GetEPgltotRiferimentoAPE(const IUNIResultsPtr &) const override { Missing("GetEPgltotRiferimentoAPE"); }
    Variant GetLimiteCallback(TUNITipoLimite) const override { Missing("GetLimiteCallback"); }
    Variant GetTrasmittanzaLimiteDetrazioni(TUNITipoLimite) const override { Missing("GetTrasmittanzaLimiteDetrazioni"); }
    Variant GetTrasmittanzaPeriodicaLimite(TUNITipoStruttura) const override { Missing("GetTrasmittanzaPeriodicaLimite"); }
    double GetMassaSuperficialeLimite() const override { Missing("GetMassaSuperficialeLimite"); }
    bool IsVerificaMassaRichiesta(bool) const override { Missing("IsVerificaMassaRichiesta"); }
    bool IsVerificaInerziaRichiesta(TUNIClasse, double) const override { Missing("IsVerificaInerziaRichiesta"); }
    double GetRendimentoGeneratoreLimite(double) const override { Missing("GetRendimentoGeneratoreLimite"); }
    std::shared_ptr<IUNIClassificazioni> GetClassificazione(const IUNIResultsPtr &, int32_t) const override { Missing("GetClassificazione"); }
    IUNIEnginePtr GetEdificioRiferimento() const override { Missing("GetEdificioRiferimento"); }
    void SetEdificioRiferimento(const IUNIEnginePtr &) override { Missing("SetEdificioRiferimento"); }
    IUNIEnginePtr GetEdificioRiferimentoNZEB() const override { Missing("GetEdificioRiferimentoNZEB"); }
    void SetEdificioRiferimentoNZEB(const IUNIEnginePtr &) override { Missing("SetEdificioRiferimentoNZEB"); }
    IUNIEnginePtr GetEdificioRiferimentoAPE() const override { Missing("GetEdificioRiferimentoAPE"); }
    void SetEdificioRiferimentoAPE(const IUNIEnginePtr &) override { Missing("SetEdificioRiferimentoAPE"); }
    IUNIEnginePtr GetEngineDiagnosi() const override { Missing("GetEngineDiagnosi"); }
    void SetEngineDiagnosi(const IUNIEnginePtr &) override { Missing("SetEngineDiagnosi"); }
};

} // namespace kelvo::engine::test
