#include "dmStampaAttestatoPrestazionePiemonte.h"

#include "certificates/piemonte/AttestatoCertificazionePiemonte.h"
#include "engine/rules/MainPiemonte.h"
#include "reports/ReportFormat.h"

#include <array>

namespace kelvo::certificates {

namespace stampa_piemonte {

const std::array<const char *, 9> kClassi = {"A+", "A", "B", "C", "D", "E", "F", "G", "NC"};
const std::array<const char *, 5> kQualitaEstiva = {"I", "II", "III", "IV", "V"};

// The variables of the template that the base does not declare; all start empty.
const char *const kVariabili[] = {
    "QHnd", "limRegionale", "EPTotEff", "trasmOpa", "trasmTrasp", "haBosco", "gasSerra", "QuotaRinnovabili",
    "limRendMedio", "prestazPompa", "limPompa", "QualitaInvIT", "Classe", "motivazione", "combustibile", "ClasseIT",
    "EPIIT", "EPILIMIT", "fabbEneTerAcs", "fabbEneTerAcsRinn", "ETAgAcs", "rendimentoGenerazione",
    "rendimentoRegolazione", "rendimentoEmissione", "rendimentoDistribuzione", "ETAg", "EPL",
    "fabbEneUtileIdealeTor", "limRegionaleTor", "EPiTor", "fabbEneTerAcsTor", "fabbEneTerAcsRinnTor", "EPACSTor",
    "ETAgAcsTor", "EPLTor", "ClasseTor", "EPiNaz", "limEPiNaz", "QualitaTermicaEstiva", "limNormReg",
    "eneTerProdotta", "eneEleProdotta", "autoconsumoTer", "autoconsumoEle", "quotaCopertaDaRinn", "UM_EP"};

} // namespace stampa_piemonte

void TStampaAttestatoPrestazionePiemonte::FillExtraData()
{
    using namespace stampa_piemonte;
    for (const char *n : kVariabili)
        if (!EkRTF1.HasVariable(n)) EkRTF1.SetVariable(n, Variant(std::string()));
    if (!XMLSource) return;
    const IXMLNodePtr root = XMLSource->EnsureRoot();
    const auto testo = [&](const char *Variabile, const char *Elemento) {
        if (const IXMLNodePtr e = root->FindChild(Elemento)) EkRTF1.SetVariable(Variabile, Variant(e->GetText()));
    };
    const auto intero = [&](const char *Variabile, const char *Elemento) {
        if (const IXMLNodePtr e = root->FindChild(Elemento)) EkRTF1.SetVariable(Variabile, Variant(e->GetAsInteger()));
    };
    const auto numero = [&](const char *Variabile, const char *Elemento, const char *Formato) {
        if (const IXMLNodePtr e = root->FindChild(Elemento))
            EkRTF1.SetVariable(Variabile, Variant(reports::FormatFloatPattern(Formato, e->GetAsFloat())));
    };
    const auto codice = [&](const char *Variabile, const char *Elemento, const TListaCodiciPiemonte &Lista) {
        if (const IXMLNodePtr e = root->FindChild(Elemento))
            EkRTF1.SetVariable(Variabile, Variant(DescrizioneCodicePiemonte(Lista, e->GetAsInteger())));
    };
    // The shortest form in the program's number format.
    const char *generale = "0.###############";

    numero("QHnd", "fabbisognoEnergiaUtileIdeale", "0.0");
    numero("limRegionale", "limNormativoRegionale", "0.0");
    numero("EPTotEff", "indicePrestazioneEnergGlobaleEplordo", "0.0");
    numero("trasmOpa", "trasmittanzaSupOpache", "0.0");
    numero("trasmTrasp", "trasmittanzaSupTrasparenti", "0.0");
    numero("haBosco", "superficieBoscoEquivalente", generale);
    numero("gasSerra", "emissioniGasSerra", generale);
    testo("QuotaRinnovabili", "quotaEnergiaCopertaFontiRinnovabili");
    numero("ETAMEDIOIMP", "rendimentoMedioGlobaleImpiantoTermicoEtag", "0.0000");
    numero("limRendMedio", "limiteNormativoRegionaleImpiantoTermico", "0.0000");
    testo("prestazPompa", "coefficientePrestazionePompaCalore");
    testo("limPompa", "limiteNormativoPrestazionePompa");
    testo("QualitaInvIT", "qualitaTermicaEstivaEdificio");
    intero("Classe", "codiceClasseEnergica");
    // The achievable index has decimals: read as a number, not as an integer.
    numero("InterventiSum", "indicePrestazioneEnergRaggiungibile", "0.00");

    // The building type is the one typed in the Piemonte dialog, as the file says it.
    if (const IXMLNodePtr e = root->FindChild("tipologiaEdificio"))
        if (!e->GetText().empty()) EkRTF1.SetVariable("TIPOL_EDIL", Variant(e->GetText()));

    codice("motivazione", "motivazioneRilascio", MotivazioniPiemonte());
    codice("combustibile", "fonteEnergeticaUtilizzataRiscaldamento", CombustibiliRiscaldamentoPiemonte());
    codice("COMB_ACS", "fonteEnergeticaUtilizzataAcs", CombustibiliACSPiemonte());

    const auto piemonte = std::dynamic_pointer_cast<engine::IUNICertificazionePiemonte>(Certificazione);
    if (piemonte) EkRTF1.SetVariable("ClasseIT", Variant(piemonte->GetClasseIT()));

    numero("EPIIT", "indicePrestazioneEnergRiscaldamentoNazionaleEpiNaz", "0.0");
    numero("EPILIMIT", "limiteNormativoNazionaleRiscaldamento", "0.0");
    numero("fabbEneTerAcs", "fabbisognoEnergiaUtileAcs", "0.00");
    numero("fabbEneTerAcsRinn", "fabbisognoEnergiaUtileAcsFontiRinno", "0.00");

    using enum engine::TUNIServizio;
    const double qwnd = Certificazione->GetQWnd() ? Certificazione->GetQWnd()->Sum() : 0.0;
    const auto qpnren = Certificazione->GetQPnren();
    const double qpw = qpnren ? qpnren->GetServizio(ueServizioAcquaCalda)->Sum() : 0.0;
    EkRTF1.SetVariable("ETAgAcs", Variant(reports::FormatFloatPattern("0.0000", qwnd / qpw)));

    numero("rendimentoGenerazione", "rendimentoGenerazione", "0.0000");
    numero("rendimentoRegolazione", "rendimentoRegolazione", "0.0000");
    numero("rendimentoEmissione", "rendimentoEmissione", "0.0000");
    numero("rendimentoDistribuzione", "rendimentoDistribuzione", "0.0000");
    numero("ETAg", "rendimentoMedioGlobaleImpiantoTermicoEtag", "0.00");
    numero("EPL", "indicePrestazioneEnergGlobaleEplordo", "0.00");
    numero("fabbEneUtileIdealeTor", "fabbisognoEnergiaUtileIdealeTorino", "0.00");
    numero("limRegionaleTor", "limiteNormativaRegionaleTorino", "0.00");
    numero("EPiTor", "indicePrestazioneEnergRiscaldamentoEpiTorino", "0.00");
    numero("fabbEneTerAcsTor", "fabbisognoEnergiaUtileAcsTorino", "0.00");
    numero("fabbEneTerAcsRinnTor", "fabbisognoEnergiaUtileAcsFontiRinnoTorino", "0.00");
    numero("EPACSTor", "indicePrestazioneEnergAcsEpacsTorino", "0.00");

    if (piemonte) EkRTF1.SetVariable("ETAgAcsTor", Variant(reports::FormatFloatPattern("0.0000", piemonte->GetetawTo())));
    numero("EPLTor", "indicePrestazioneEnergGlobaleEplordoTorino", "0.00");
    if (const IXMLNodePtr e = root->FindChild("codiceClasseEnergica")) {
        const int k = e->GetAsInteger();
        if (k >= 1 && k <= int(kClassi.size())) EkRTF1.SetVariable("ClasseTor", Variant(std::string(kClassi[k - 1])));
    }
    numero("EPiNaz", "indicePrestazioneEnergRiscaldamentoNazionaleEpiNaz", "0.00");
    numero("limEPiNaz", "limiteNormativoNazionaleRiscaldamento", "0.00");
    if (const IXMLNodePtr e = root->FindChild("qualitaTermicaEstivaEdificio")) {
        const int k = e->GetAsInteger();
        if (k >= 1 && k <= int(kQualitaEstiva.size()))
            EkRTF1.SetVariable("QualitaTermicaEstiva", Variant(std::string(kQualitaEstiva[k - 1])));
    }
    numero("limNormReg", "limiteNormativoRegionaleImpiantoTermico", "0.0000");
    numero("eneTerProdotta", "energiaTermicaProdotta", "0.00");
    numero("eneEleProdotta", "energiaElettricaProdotta", "0.00");
    numero("autoconsumoTer", "autoconsumoTermico", "0.00");
    numero("autoconsumoEle", "autoconsumoElettrico", "0.00");
    numero("quotaCopertaDaRinn", "quotaEnergiaCopertaFontiRinnovabili", "0.00");
    EkRTF1.SetVariable("UM_EP", Variant(IndexUnit));
}

} // namespace kelvo::certificates
