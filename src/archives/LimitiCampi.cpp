#include "archives/LimitiCampi.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace kelvo::archives {

namespace {

constexpr double kNessuno = std::numeric_limits<double>::infinity();

// Greater than 0, at least 0, or between the two bounds.
constexpr TLimiteCampo Positivo(std::string_view t, std::string_view c, std::string_view m)
{
    return {t, c, 0, true, kNessuno, m};
}
constexpr TLimiteCampo NonNegativo(std::string_view t, std::string_view c, std::string_view m)
{
    return {t, c, 0, false, kNessuno, m};
}
constexpr TLimiteCampo Tra(std::string_view t, std::string_view c, double a, double b, std::string_view m)
{
    return {t, c, a, false, b, m};
}

} // namespace

const std::vector<TLimiteCampo> &LimitiCampi()
{
    static const std::vector<TLimiteCampo> limiti{
        // Windows.
        NonNegativo("Finestre", "Uf", "Trasmittanza del telaio non valida: non può essere negativa."),
        NonNegativo("Finestre", "Psi", "Trasmittanza lineica del distanziatore non valida: non può essere negativa."),
        NonNegativo("Finestre", "Upo", "Trasmittanza del pannello opaco non valida: non può essere negativa."),
        NonNegativo("Finestre", "Ulin_po", "Trasmittanza lineica del pannello non valida: non può essere negativa."),
        NonNegativo("Finestre", "U0", "Trasmittanza del serramento non valida: non può essere negativa."),
        NonNegativo("Finestre", "U1", "Trasmittanza del serramento non valida: non può essere negativa."),
        NonNegativo("Finestre", "Ucassonetto", "Trasmittanza del cassonetto non valida: non può essere negativa."),
        NonNegativo("Finestre", "Hsottofinestra", "Altezza del sottofinestra non valida: non può essere negativa."),
        NonNegativo("Finestre", "Hcassonetto", "Altezza del cassonetto non valida: non può essere negativa."),
        NonNegativo("Finestre", "Larghezza", "Larghezza non valida: non può essere negativa."),
        NonNegativo("Finestre", "DR", "Resistenza termica aggiuntiva non valida: non può essere negativa."),
        NonNegativo("Finestre", "Infiltrazioni", "Infiltrazioni non valide: non possono essere negative."),
        Tra("Finestre", "g", 0, 1, "Fattore solare non valido: deve essere compreso tra 0 e 1."),
        // Glazings.
        Positivo("Vetrate", "U", "Trasmittanza della vetrata non valida: deve essere maggiore di 0."),
        NonNegativo("Vetrate", "SpessoreVetro", "Spessore del vetro non valido: non può essere negativo."),
        Positivo("Vetrate", "ConduttivitaVetro", "Conduttività del vetro non valida: deve essere maggiore di 0."),
        Tra("Vetrate", "Emissivita", 0, 1, "Emissività non valida: deve essere compresa tra 0 e 1."),
        NonNegativo("Vetrate", "SpessoreIntercapedini", "Spessore dell'intercapedine non valido: non può essere negativo."),
        Tra("Vetrate", "Concentrazione", 0, 100, "Concentrazione del gas non valida: deve essere compresa tra 0 e 100 %."),
        Tra("Vetrate", "TauD65", 0, 1, "Trasmissione luminosa non valida: deve essere compresa tra 0 e 1."),
        NonNegativo("Vetrate", "k3", "Coefficiente k3 non valido: non può essere negativo."),
        // Materials.
        Positivo("Materiali", "Lambda", "Conduttività non valida: deve essere maggiore di 0."),
        Positivo("Materiali", "Conduttanza", "Conduttanza non valida: deve essere maggiore di 0."),
        Positivo("Materiali", "Spessore", "Spessore non valido: deve essere maggiore di 0."),
        NonNegativo("Materiali", "Densita", "Densità non valida: non può essere negativa."),
        NonNegativo("Materiali", "CaloreSpecifico", "Calore specifico non valido: non può essere negativo."),
        NonNegativo("Materiali", "Mu", "Fattore di resistenza al vapore non valido: non può essere negativo."),
        // The layers of a structure, in cm.
        {"Strati", "Spessore", 0, true, 999.9, "Spessore non valido."},
        // Fuels.
        NonNegativo("Combustibili", "fp", "Fattore di conversione in energia primaria non valido: non può essere negativo."),
        NonNegativo("Combustibili", "fprinn",
                    "Fattore di conversione in energia primaria rinnovabile non valido: non può essere negativo."),
        NonNegativo("Combustibili", "fem", "Fattore di emissioni di CO2 non valido: non può essere negativo."),
        NonNegativo("Combustibili", "PCI", "Potere calorifico inferiore non valido: non può essere negativo."),
        NonNegativo("Combustibili", "PCS", "Potere calorifico superiore non valido: non può essere negativo."),
        Tra("Combustibili", "cgRefH", 0, 100, "Rendimento di riferimento non valido: deve essere compreso tra 0 e 100 %."),
        Tra("Combustibili", "cgRefE", 0, 100, "Rendimento di riferimento non valido: deve essere compreso tra 0 e 100 %."),
        NonNegativo("Combustibili", "Vairst", "Volume d'aria stechiometrica non valido: non può essere negativo."),
        NonNegativo("Combustibili", "Vflstdry", "Volume dei fumi secchi non valido: non può essere negativo."),
        NonNegativo("Combustibili", "MH2Ost", "Produzione di vapore non valida: non può essere negativa."),
        NonNegativo("Combustibili", "Costo", "Costo non valido: non può essere negativo."),
    };
    return limiti;
}

const TLimiteCampo *LimiteCampo(std::string_view Tabella, std::string_view Campo)
{
    auto cerca = [&](std::string_view campo) -> const TLimiteCampo * {
        for (const TLimiteCampo &l : LimitiCampi())
            if (l.Tabella == Tabella && l.Campo == campo) return &l;
        return nullptr;
    };
    if (const TLimiteCampo *l = cerca(Campo)) return l;
    // The second sash's or a further layer's field: Uf1, SpessoreVetro2.
    std::string_view radice = Campo;
    while (!radice.empty() && std::isdigit(static_cast<unsigned char>(radice.back()))) radice.remove_suffix(1);
    return radice.size() < Campo.size() && !radice.empty() ? cerca(radice) : nullptr;
}

std::string ValoreNonAmmesso(std::string_view Tabella, std::string_view Campo, double Valore)
{
    const TLimiteCampo *l = LimiteCampo(Tabella, Campo);
    if (!l) return {};
    const bool sotto = l->MinimoEscluso ? !(Valore > l->Minimo) : !(Valore >= l->Minimo);
    if (sotto || !(Valore <= l->Massimo) || !std::isfinite(Valore)) return std::string(l->Messaggio);
    return {};
}

} // namespace kelvo::archives
