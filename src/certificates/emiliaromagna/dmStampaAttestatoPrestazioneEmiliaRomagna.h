#pragma once
// The printed Emilia-Romagna certificate of the rules before 2015: the
// national certificate print with its own template, request reasons, class
// pictures, an image of five gauges and the regional variables read from the
// register file's "Certificato" element that the dialog built.

#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"

#include <string>

namespace kelvo::certificates {

// The five gauges of the certificate (180 x 55 mm): total, heating and hot
// water with their indices, cooling and lighting always without pointer and
// crossed out; without a heating plant the upper three are crossed out too.
class TPrintImageER : public TPrintImage {
public:
    bool RiscaldamentoPresente = true;
    // Kind 2: the gauges; any other kind as the base.
    void Draw(uint8_t Kind) override;
    // A gauge of the base without target arrow, the scale ending at FullScale;
    // a Value below 0 draws no pointer.
    void DrawGauge(double Value, double FullScale, const TDoubleRect &Rect);
    void DrawCross(const TDoubleRect &Rect);
};

// The request reasons of the print (0..13); empty for another.
std::string MotivoRichiestaEmiliaRomagna(int Codice);

class TStampaAttestatoPrestazioneEmiliaRomagna : public TStampaAttestatoPrestazione {
public:
    using TStampaAttestatoPrestazione::TStampaAttestatoPrestazione;

    std::string GetTemplateName() override { return "APE Emilia Romagna.rtf"; }
    void RegisterFunctions() override;
    void CreateReport() override;
    void FillExtraData() override;

    // Set by the dialog before the preview: the register document, held
    // here for as long as the print reads it, and its "Certificato".
    std::unique_ptr<TXMLDocument> DocumentoSACE;
    IXMLNodePtr Certificato;
    bool IndiceSuSuperficie = true;
    bool RiscaldamentoPresente = true;
    QImage ImmagineER;

    // The class picture number of a class index; -1 outside the eight pictures.
    int NumeroImmagineClasse(int Indice) const;
    // The class picture (101 x 100 pixels) of a number 0..7 (A+ to G).
    static QImage ImmagineClasse(int Numero);
};

} // namespace kelvo::certificates
