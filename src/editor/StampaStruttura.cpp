#include "editor/StampaStruttura.h"

#include "archives/dmStampaArchivioStrutture.h"

#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/rules/Certificazioni.h"
#include "framework/DiagrammaGlaser.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportFormat.h"
#include "reports/dmStampaLegge10Glaser.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace kelvo::editor {

using db::FieldType;

namespace {

std::string Num(const char *pattern, double value) { return reports::FormatFloatPattern(pattern, value); }
std::string Num(const char *pattern, const db::TField &field)
{
    return field.IsNull() ? std::string() : Num(pattern, field.AsFloat());
}

// The layer's own columns by name, as the document's layers dataset reads
// them: the table keeps legacy columns that would hide the material's values.
const char *kSqlStrati =
    "SELECT Materiali.Nome, Materiali.Lambda, Materiali.Conduttanza, Materiali.Spessore AS SpessoreMateriale, "
    "Materiali.Densita, Materiali.Mu, Materiali.CaloreSpecifico, Materiali.ID_Retino, Materiali.Categoria, "
    "Materiali.Ventilazione, Strutture_Strati.ID, Strutture_Strati.ID_Materiale, Strutture_Strati.ID_Struttura, "
    "Strutture_Strati.Posizione, Strutture_Strati.Spessore, Materiali_Retini.Immagine, Materiali_Retini.Tipo FROM "
    "Materiali_Retini RIGHT JOIN (Materiali INNER JOIN Strutture_Strati ON Materiali.ID = "
    "Strutture_Strati.ID_Materiale) ON Materiali_Retini.ID = Materiali.ID_Retino WHERE Strutture_Strati.ID_Struttura "
    "= ? ORDER BY Strutture_Strati.Posizione";

std::string Maiuscola(std::string s)
{
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

} // namespace

TStampaStruttura::TStampaStruttura(document::TDocument &Document, bool Porta, int StructureID)
    : reports::TStampaBase(&Document), Porta(Porta), StructureID(StructureID), documento_(Document)
{
    Strutture.SetName("Strutture");
    Strutture.CreateField("ID", FieldType::Integer);
    Strutture.CreateField("Descrizione", FieldType::String, 128);
    Strutture.CreateField("versoDescrizione", FieldType::String, 128);
    Strutture.CreateField("spessTot", FieldType::Float);
    for (const char *name : {"rSi", "rSe", "trasmTermica", "resTerTot", "TrasmittanzaTerPer", "sfasamento",
                             "smorzamento", "capacita_termica", "massa", "fRsi"})
        Strutture.CreateField(name, FieldType::String, 10);
    for (const char *name : {"CondSup", "CondInt", "CondInt2", "CondInt3"})
        Strutture.CreateField(name, FieldType::String, 1000);
    Strutture.CreateField("Glaser", FieldType::Blob);
    Strutture.CreateField("Picture", FieldType::Blob);

    archives::CreaCampiStratiScheda(Strati);
    // The layers of the structure the sheet shows.
    Strati.OnFilterRecord = [this](db::TDataSet &ds, bool &accept) {
        accept = VarCompare(ds.FieldByName("IDStruttura").Value(), Strutture.FieldByName("ID").Value()) ==
                 VarRelation::Equal;
    };
    Strutture.AfterScroll = [this](db::TDataSet &) {
        if (!Strati.Active()) return;
        Strati.SetFiltered(false);
        Strati.SetFiltered(true);
    };

    MesiGlaser.SetName("MesiGlaser");
    MesiGlaser.CreateField("Descrizione", FieldType::String, 128);
    for (const char *name : {"Ti", "Pi", "Te", "Pe", "Tsi", "Tsimin", "fRsimin", "gc", "Ma"})
        MesiGlaser.CreateField(name, FieldType::String, 20);
    MesiGlaser.CreateField("IDStruttura", FieldType::Integer);
    MesiGlaser.OnFilterRecord = [this](db::TDataSet &ds, bool &accept) {
        accept = VarCompare(ds.FieldByName("IDStruttura").Value(), Strutture.FieldByName("ID").Value()) ==
                 VarRelation::Equal;
    };
}

namespace {

// The certifications of the project's calculation, the chosen one first,
// with their checks made as the technical report makes them; none when the
// project has not been calculated.
std::vector<engine::IUNICertificazionePtr> CertificazioniCalcolate(document::TDocument &Documento)
{
    std::vector<engine::IUNICertificazionePtr> ordine;
    if (!Documento.HasEngine()) return ordine;
    const engine::IUNIEnginePtr engine = Documento.GetEngine();
    if (!engine) return ordine;
    const engine::IUNICertificazioniPtr certificazioni = engine->GetCertificazioni();
    db::TDataSet &scelta = Documento.Certificazioni;
    if (scelta.Active() && !scelta.IsEmpty() && !scelta.FieldByName("ID").IsNull())
        if (engine::IUNICertificazionePtr c = certificazioni->FindByID(scelta.FieldByName("ID").AsInteger()))
            ordine.push_back(c);
    for (int i = 0; i < certificazioni->GetCount(); ++i)
        if (std::find(ordine.begin(), ordine.end(), certificazioni->GetItem(i)) == ordine.end())
            ordine.push_back(certificazioni->GetItem(i));
    for (const engine::IUNICertificazionePtr &c : ordine) c->CalcolaVerifiche();
    return ordine;
}

// The check of the structure in those certifications: one that takes part in
// the condensation verification before one that does not. Null when no room
// of a certification uses the structure.
engine::IUNICertificazioneStrutturaPtr VerificaCalcolata(const std::vector<engine::IUNICertificazionePtr> &Ordine,
                                                         int StructureID)
{
    engine::IUNICertificazioneStrutturaPtr trovata;
    for (const engine::IUNICertificazionePtr &c : Ordine) {
        const engine::IUNICertificazioneStrutturePtr strutture = c->GetStrutture();
        for (int i = 0; i < strutture->GetCount(); ++i) {
            engine::IUNICertificazioneStrutturaPtr item = strutture->GetItem(i);
            const engine::IUNIStrutturaPtr t = item->GetStruttura();
            if (!t || t->GetID() != StructureID) continue;
            if (item->GetVerificaGlaser()) return item;
            if (!trovata) trovata = item;
        }
    }
    return trovata;
}

} // namespace

double UDegliStrati(document::TDocument &Document, db::TDataSet &Struttura)
{
    auto strati = db::NewSQLQuery(Document.Connection, kSqlStrati, Struttura.FieldByName("ID").Value());
    strati->Open();
    if (strati->Eof()) return std::numeric_limits<double>::quiet_NaN();
    engine::TStruttura calcolo;
    calcolo.LoadFromDataSet(Struttura, *strati);
    calcolo.GetStruttura()->SetUnota(false);
    calcolo.CalculateStructure();
    return calcolo.GetStruttura()->GetU();
}

void TStampaStruttura::CaricaStrutture()
{
    for (framework::TMemData *t : {&Strutture, &Strati, &MesiGlaser}) {
        if (t->Active()) t->Close();
        t->Open();
    }
    const bool dm2015 = documento_.NewEngine()->IsDM2015();
    // The structure asked for as a bound parameter.
    std::string sql = "SELECT Strutture.*, Nome FROM Tree INNER JOIN Strutture ON Strutture.ID = Tree.ID";
    Variant parametri;
    if (StructureID >= 0) {
        sql += " WHERE Strutture.ID = ?";
        parametri = Variant(StructureID);
    }
    auto master = db::NewSQLQuery(documento_.Connection, sql, parametri);
    master->Open();
    engine::TStruttura calcolo;
    calcolo.SetCanEvaporate(!dm2015);
    const std::vector<engine::IUNICertificazionePtr> calcolate = CertificazioniCalcolate(documento_);
    for (master->First(); !master->Eof(); master->Next()) {
        const int id = master->FieldByName("ID").AsInteger();
        auto strati = db::NewSQLQuery(documento_.Connection, kSqlStrati, Variant(id));
        strati->Open();
        archives::AggiungiStratiScheda(Strati, id, *strati);
        calcolo.LoadFromDataSet(*master, *strati);
        // A calculated project: the balance of its calculation, the one the
        // technical report prints. Otherwise the sheet's own, under the
        // project's conditions, with the transmittance the calculation would
        // take: a manufacturer's U is known, and the decrement factor is the
        // periodic transmittance over it. The calculator serves every sheet.
        const engine::IUNICertificazioneStrutturaPtr verifica = VerificaCalcolata(calcolate, id);
        calcolo.GetStruttura()->SetUnota(false);
        const db::TField &produttore = master->FieldByName("Dati_Produttore");
        if (!verifica && !produttore.IsNull() && produttore.AsBoolean() && !master->FieldByName("U").IsNull() &&
            master->FieldByName("U").AsFloat() > 0)
            calcolo.GetStruttura()->SetU(master->FieldByName("U").AsFloat());
        calcolo.CalculateStructure();
        calcolo.DrawGlaserDiagram(250, 250, false, true, true, false, 0, 1);
        Strutture.Append();
        try {
            Strutture.FieldByName("ID").SetAsInteger(id);
            Strutture.FieldByName("Descrizione").SetValue(master->FieldByName("Nome").Value());
            Strutture.FieldByName("versoDescrizione")
                .SetAsString(master->FieldByName("Tipologia").AsInteger() > 1 ? "dall'alto verso il basso"
                                                                              : "dall'interno verso l'esterno");
            Strutture.FieldByName("spessTot").SetValue(master->FieldByName("Spessore").Value());
            Strutture.FieldByName("rSi").SetAsString(Num("0.000", master->FieldByName("Rsi")));
            Strutture.FieldByName("rSe").SetAsString(Num("0.000", master->FieldByName("Rse")));
            if (const engine::TDiagrammaGlaser *d = calcolo.GetDiagramma())
                Strutture.FieldByName("Picture").SetAsBytes(framework::DiagrammaGlaserPng(*d));

            const engine::IUNIStrutturaPtr struttura =
                verifica && verifica->GetStruttura() ? verifica->GetStruttura() : calcolo.GetStruttura();
            // Transmittance and resistance of one calculation.
            Strutture.FieldByName("trasmTermica").SetAsString(Num("0.000", struttura->GetU()));
            Strutture.FieldByName("resTerTot").SetAsString(Num("0.000", struttura->GetR()));
            Strutture.FieldByName("TrasmittanzaTerPer").SetAsString(Num("0.000", struttura->GetY()));
            Strutture.FieldByName("sfasamento").SetAsString(Num("0.00", struttura->GetSfasamento()));
            Strutture.FieldByName("smorzamento").SetAsString(Num("0.000", struttura->GetSmorzamento()));
            Strutture.FieldByName("capacita_termica").SetAsString(Num("0.000", struttura->GetC() / 1000));
            Strutture.FieldByName("massa").SetAsString(Num("0.000", struttura->GetMassa()));

            int mi = 1, mf = 12;
            bool condizioni = false, bilancio = false;
            if (verifica) {
                condizioni = true;
                bilancio = reports::RipetiBilancio(calcolo, *verifica);
            } else if (PreparaGlaserProgetto(documento_, calcolo, id, dm2015, mi, mf)) {
                condizioni = true;
                if (dm2015) {
                    const TCondizioniInterne interne = CondizioniInterne(documento_, id);
                    calcolo.CalculateFromConstantHumidityClass(interne.Ti, interne.Classe, mi, mf);
                }
                bilancio = calcolo.CalculateGlaser();
            }
            // What the sheet prints: the calculation's balance, or the sheet's own.
            const engine::IUNIStrutturaGlaser &glaser =
                verifica ? static_cast<const engine::IUNIStrutturaGlaser &>(*verifica) : *calcolo.GetGlaser();
            if (condizioni) {
                if (bilancio) {
                    QImage foglio(1900, 985, QImage::Format_ARGB32);
                    foglio.fill(Qt::white);
                    QPainter painter(&foglio);
                    QFont font = painter.font();
                    font.setBold(true);
                    font.setPixelSize(30);
                    painter.setFont(font);
                    const auto &mesi = framework::KelvoFormatSettings().LongMonthNames;
                    int mese = int(glaser.GetMesePartenza());
                    if (mese < 1 || mese > 12) mese = 1;
                    auto valore = [](const engine::IUNIDoubleCollectionPtr &serie, int m) {
                        return serie ? serie->GetValue(m) : 0.0;
                    };
                    for (int i = 0; i < 12; ++i) {
                        const int x = (i % 4) * 420, y = (i / 4) * 335 + 35;
                        const std::string nome = Maiuscola(mesi[size_t(mese - 1)]);
                        painter.drawText(QRect(x, y - 35, 280, 30), Qt::AlignCenter, QString::fromStdString(nome));
                        if (calcolo.DrawGlaserDiagram(280, 280, false, true, true, true, 1, mese))
                            if (const engine::TDiagrammaGlaser *d = calcolo.GetDiagramma())
                                painter.drawImage(x, y, framework::PaintDiagrammaGlaser(*d));
                        MesiGlaser.Append();
                        MesiGlaser.FieldByName("Descrizione").SetAsString(nome);
                        MesiGlaser.FieldByName("Ti").SetAsString(Num("0.0", valore(glaser.GetTi(), mese)));
                        MesiGlaser.FieldByName("Pi").SetAsString(Num("0", valore(glaser.GetPi(), mese)));
                        MesiGlaser.FieldByName("Te").SetAsString(Num("0.0", valore(glaser.GetTe(), mese)));
                        MesiGlaser.FieldByName("Pe").SetAsString(Num("0", valore(glaser.GetPe(), mese)));
                        // The surface check runs in the heating months only.
                        const bool riscaldamento = glaser.IsMeseRiscaldamento(mese);
                        const std::string nessuno = "\u2014";
                        MesiGlaser.FieldByName("Tsi").SetAsString(
                            riscaldamento ? Num("0.0", valore(glaser.GetTsi(), mese)) : nessuno);
                        MesiGlaser.FieldByName("Tsimin")
                            .SetAsString(riscaldamento ? Num("0.0", valore(glaser.GetTsimin(), mese)) : nessuno);
                        MesiGlaser.FieldByName("fRsimin")
                            .SetAsString(riscaldamento ? Num("0.0000", valore(glaser.GetfRsimin(), mese)) : nessuno);
                        MesiGlaser.FieldByName("gc").SetAsString(Num("0.00000", glaser.GetTotalCondensationRate(mese)));
                        MesiGlaser.FieldByName("Ma").SetAsString(Num("0.00000", glaser.GetTotalAccumulatedMoisture(mese)));
                        MesiGlaser.FieldByName("IDStruttura").SetAsInteger(id);
                        MesiGlaser.Post();
                        mese = mese % 12 + 1;
                    }
                    painter.end();
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    foglio.save(&buffer, "PNG");
                    Strutture.FieldByName("Glaser").SetAsBytes(Bytes(png.begin(), png.end()));
                }
                const double frsi = glaser.GetfRsi();
                int meseMax = 1;
                Strutture.FieldByName("fRsi").SetAsString(Num("0.000", frsi));
                // The verdict of the technical report: at least the largest monthly minimum.
                Strutture.FieldByName("CondSup")
                    .SetAsString(frsi >= glaser.GetMaxfRsimin(meseMax)
                                     ? "La struttura non è soggetta a fenomeni di condensa superficiale."
                                     : "La struttura è soggetta a fenomeni di condensa superficiale.");
                if (glaser.HasCondensate()) {
                    Strutture.FieldByName("CondInt")
                        .SetAsString("La struttura è soggetta a fenomeni di condensa interstiziale (inizia " +
                                     framework::NameWithPreposition(int(glaser.GetMesePartenza())) + ")");
                    if (glaser.GetCanEvaporate()) {
                        if (glaser.IsFullyEvaporated()) {
                            int meseCondensa = 1;
                            const double massima = glaser.GetMaxAccumulatedMoisture(meseCondensa);
                            char testo[64];
                            std::snprintf(testo, sizeof testo, "%.5f", massima);
                            std::string quantita = testo;
                            for (char &ch : quantita)
                                if (ch == '.') ch = framework::KelvoFormatSettings().DecimalSeparator;
                            Strutture.FieldByName("CondInt2")
                                .SetAsString("La quantità di condensa massima (" +
                                             framework::NameWithPreposition(meseCondensa) + ") è di " + quantita +
                                             " kg/m².");
                            Strutture.FieldByName("CondInt3")
                                .SetAsString("La condensa evapora completamente nei mesi successivi.");
                        } else {
                            Strutture.FieldByName("CondInt2")
                                .SetAsString("La condensa non evapora completamente nei mesi successivi.");
                        }
                    }
                } else {
                    Strutture.FieldByName("CondInt")
                        .SetAsString("La struttura non è soggetta a fenomeni di condensa interstiziale.");
                }
            }
            Strutture.Post();
        } catch (...) {
            Strutture.Cancel();
            throw;
        }
    }
    Strati.SetFiltered(true);
    MesiGlaser.SetFiltered(true);
    Strutture.First();
}

void TStampaStruttura::CreateReport()
{
    EkRTF1.SetVariable("Porta", Porta);
    EkRTF1.SetVariable("Edificio", true);
    CaricaStrutture();
    RunTemplate({&Strati, &MesiGlaser, &Strutture});
}

} // namespace kelvo::editor
