// The solar-greenhouse report: the performance indices and the energy class
// with and without the greenhouse, and the arrows of the class scale.

#include "reports/dmStampaRelazioneSerraSolare.h"

#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "framework/KelvoUtils.h"
#include "lib/util/StrUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsLocali.h"
#include "reports/dmStampaDettaglioCalcoliInterno.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <limits>

namespace kelvo::reports {

using namespace kelvo::engine;
using dettaglio::Riga;

namespace {

double SommaQHnd(const IUNICertificazionePtr &C) { return C && C->GetQHnd() ? C->GetQHnd()->Sum() : 0.0; }

double SommaQPnrenRiscaldamento(const IUNICertificazionePtr &C)
{
    if (!C) return 0.0;
    const IUNIDoubleCollectionPtr s = dettaglio::Servizio(C->GetQPnren(), TUNIServizio::ueServizioRiscaldamento);
    return s ? s->Sum() : 0.0;
}

QColor ColoreClasse(int32_t Colore) { return QColor(Colore & 0xFF, (Colore >> 8) & 0xFF, (Colore >> 16) & 0xFF); }

} // namespace

int IndiceClasse(const IUNIClassificazioni &Scala, double V)
{
    const auto *t = dynamic_cast<const TUNIClassificazioni *>(&Scala);
    const bool incluso = t && t->GetLimiteIncluso();
    const int n = Scala.GetCount();
    for (int i = 0; i < n - 1; ++i) {
        const double limite = Scala.GetItem(i)->GetLimite();
        if (incluso ? limite >= V : limite > V) return i;
    }
    return n - 1;
}

TClasseCalcolata CalcolaClasse(const IUNIEnginePtr &E, const IUNICertificazionePtr &C, db::TADOConnection &Connessione)
{
    TClasseCalcolata r;
    if (E->IsDM2015()) {
        r.Scala = E->GetClassificazione(C, 0);
        r.Valore = C->GetEPglnren();
    } else {
        bool soloRiscaldamento = false;
        if (!E->IsClasseResidenziale(C->GetClasse())) {
            const Variant n = db::LookupValue(
                Connessione,
                "SELECT COUNT(ProduzioneACS) FROM [Zone] INNER JOIN (Certificazioni INNER JOIN Certificazioni_Subalterni "
                "ON Certificazioni.ID = Certificazioni_Subalterni.CertificazioneID) "
                "ON [Zone].ParentID = Certificazioni_Subalterni.SubalternoID "
                "WHERE (Certificazioni.ID = ?) AND (ProduzioneACS = 1)",
                Variant(C->GetID()));
            soloRiscaldamento = n.IsNullOrEmpty() || n.AsInteger() <= 0;
        }
        const double risc = C->GetEPnrenServizio(TUNIServizio::ueServizioRiscaldamento);
        if (soloRiscaldamento) {
            r.Scala = E->GetClassificazione(C, 1);
            r.Valore = risc;
        } else {
            r.Scala = E->GetClassificazione(C, 3);
            r.Valore = risc + C->GetEPnrenServizio(TUNIServizio::ueServizioAcquaCalda);
        }
    }
    r.Indice = IndiceClasse(*r.Scala, r.Valore);
    return r;
}

IUNIEnginePtr TStampaRelazioneSerraSolare::CreateEngineSenzaSerreConRiferimento()
{
    IUNIEnginePtr copia = CreateEngineSenzaSerre();
    if (!copia->IsDM2015()) return copia;
    // The class limits of the 2015 scale come from the copy's own reference building.
    IUNIEnginePtr riferimento = documento_.NewEngine();
    AsIntf<IXMLPersistent>(riferimento)->Assign(copia);
    riferimento->SetModoCertificazione(true);
    riferimento->SetDataApplicazione(riferimento->GetDataObbligoNZEB());
    riferimento->ApplicaImpiantiRiferimento();
    riferimento->ApplicaFabbisogniRiferimento();
    copia->SetEdificioRiferimentoAPE(riferimento);
    return copia;
}

void TStampaRelazioneSerraSolare::SetPrestazioniRecord(const std::vector<std::pair<const char *, Variant>> &Valori)
{
    Prestazioni.Edit();
    for (const auto &[nome, valore] : Valori) Prestazioni.FieldByName(nome).SetValue(valore);
    Prestazioni.Post();
    Prestazioni.Next();
}

void TStampaRelazioneSerraSolare::FillPrestazioni()
{
    if (!Prestazioni.Active()) Prestazioni.Open();
    const std::string indice = Certificazione->GetUnitaEP() + " anno";
    const std::string kwh = "kWh/anno";

    const TClasseCalcolata con = CalcolaClasse(Engine, Certificazione, documento_.Connection);
    const double qhnd = SommaQHnd(Certificazione);
    const double superficie = Certificazione->GetSuperficieUtile();
    Prestazioni.First();
    SetPrestazioniRecord({{"SerraSi", Variant(con.Valore)}, {"Udm", Variant(indice)}});
    SetPrestazioniRecord({{"ClasseSerraSi", Variant(con.Scala->GetItem(con.Indice)->GetClasse())},
                          {"Udm", Variant(std::string("-"))}});
    SetPrestazioniRecord({{"SerraSi", Variant(qhnd)}, {"Udm", Variant(kwh)}});
    SetPrestazioniRecord({{"SerraSi", Variant(qhnd / superficie)}, {"Udm", Variant(indice)}});
    SetPrestazioniRecord({{"SerraSi", Variant(SommaQPnrenRiscaldamento(Certificazione))}, {"Udm", Variant(kwh)}});
    SetPrestazioniRecord({{"SerraSi", Variant(Certificazione->GetEPnrenServizio(TUNIServizio::ueServizioRiscaldamento))},
                          {"Udm", Variant(indice)}});

    {
        const IUNIEnginePtr copia = CreateEngineSenzaSerreConRiferimento();
        const IUNICertificazionePtr c2 = copia->GetCertificazioni()->FindByID(Certificazione->GetID());
        if (!c2) throw EWarning("Certificazione non trovata nel calcolo senza serra solare");
        const TClasseCalcolata senza = CalcolaClasse(copia, c2, documento_.Connection);
        const double qhnd2 = SommaQHnd(c2);
        Prestazioni.First();
        SetPrestazioniRecord({{"SerraNo", Variant(senza.Valore)}});
        SetPrestazioniRecord({{"ClasseSerraNo", Variant(senza.Scala->GetItem(senza.Indice)->GetClasse())}});
        SetPrestazioniRecord({{"SerraNo", Variant(qhnd2)}});
        // Per the floor area of the certificate with the greenhouse.
        SetPrestazioniRecord({{"SerraNo", Variant(qhnd2 / superficie)}});
        SetPrestazioniRecord({{"SerraNo", Variant(SommaQPnrenRiscaldamento(c2))}});
        SetPrestazioniRecord({{"SerraNo", Variant(c2->GetEPnrenServizio(TUNIServizio::ueServizioRiscaldamento))}});
    }

    Prestazioni.First();
    while (!Prestazioni.Eof()) {
        if (!Prestazioni.FieldByName("ClasseSerraSi").IsNull() &&
            !Prestazioni.FieldByName("ClasseSerraSi").AsString().empty()) {
            Prestazioni.Next();
            continue;
        }
        const double si = Prestazioni.FieldByName("SerraSi").IsNull() ? 0 : Prestazioni.FieldByName("SerraSi").AsFloat();
        const double no = Prestazioni.FieldByName("SerraNo").IsNull() ? 0 : Prestazioni.FieldByName("SerraNo").AsFloat();
        SetPrestazioniRecord({{"Guadagno", Variant(no != 0 ? (1 - si / no) * 100 : 0.0)}});
    }
    Prestazioni.First();
}

void TStampaRelazioneSerraSolare::FillClassiEnergetiche()
{
    const TClasseCalcolata con = CalcolaClasse(Engine, Certificazione, documento_.Connection);
    const IUNIEnginePtr copia = CreateEngineSenzaSerreConRiferimento();
    const IUNICertificazionePtr c2 = copia->GetCertificazioni()->FindByID(Certificazione->GetID());
    if (!c2) throw EWarning("Certificazione non trovata nel calcolo senza serra solare");
    const TClasseCalcolata senza = CalcolaClasse(copia, c2, documento_.Connection);

    const int n = senza.Scala->GetCount();
    for (int i = 0; i < n; ++i) {
        const IUNIClassificazionePtr classe = senza.Scala->GetItem(i);
        const bool ultima = i == n - 1;
        const int k = ultima ? i - 1 : i;
        const double limiteSenza = senza.Scala->GetItem(k)->GetLimite();
        const double limiteCon = k < con.Scala->GetCount() ? con.Scala->GetItem(k)->GetLimite() : kNaN;
        // The project's own index stands on its class's row only.
        Riga(ClassiEnergetiche,
             {{"Immagine", Variant(Png(FrecciaClasse(i, n, classe->GetClasse(), classe->GetColore())))},
              {"LastRecord", Variant(ultima)},
              // Printed as the column beside it: two decimals, not every digit of the product.
              {"EPlimSerraNo", Variant(std::isfinite(limiteSenza) ? FormatFloatPattern("0.00", limiteSenza)
                                                                  : std::string("---"))},
              {"EPlimSerraSi", Variant(limiteCon)},
              {"EPSerraSi", i == con.Indice ? Variant(con.Valore) : Variant::Null()},
              {"EPSerraNo", i == senza.Indice ? Variant(senza.Valore) : Variant::Null()}});
    }
    ClassiEnergetiche.First();
}

QImage FrecciaClasse(int I, int N, const std::string &Classe, int32_t Colore)
{
    // Drawn at twice the 425 x 50 units, so that the text stays sharp at 85 x 10 mm.
    QImage img(850, 100, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    const int w = int(RoundToInt(400 * (0.6 + 0.4 * I / double(N > 1 ? N - 1 : 1))));
    QPainter p(&img);
    p.scale(2, 2);
    const QColor colore = ColoreClasse(Colore);
    p.fillRect(QRect(0, 0, w, 50), colore);
    p.setPen(colore);
    p.setBrush(colore);
    p.drawPolygon(QPolygon({QPoint(w, 1), QPoint(w + 25, 25), QPoint(w, 49)}));
    QFont font("Sans");
    font.setBold(true);
    font.setPointSizeF(24);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 5, w - 10, 45), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(Classe));
    p.end();
    return img;
}

} // namespace kelvo::reports
