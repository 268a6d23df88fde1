#include "dlgCongruita.h"
#include "framework/ui/qxEdit.h"

#include "document/dmDocument.h"
#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>

namespace kelvo::editor::ui {

namespace {

// '.' as separator; what is not a number reads 0.
double NumeroXML(const std::string &t)
{
    double v = 0;
    const char *b = t.data(), *e = t.data() + t.size();
    while (b < e && *b == ' ') ++b;
    const auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() ? v : 0;
}

void LeggiMesi(const IXMLNodePtr &nodo, std::array<double, 12> &out)
{
    if (!nodo) return;
    int m = 0;
    for (int i = 0; i < nodo->GetChildCount() && m < 12; ++i) {
        IXMLNodePtr c = nodo->GetChild(i);
        // Elements only: texts, comments and blanks between them do not count.
        if (c && !c->GetName().empty() && c->GetName()[0] != '#') out[size_t(m++)] = NumeroXML(c->GetText());
    }
}

} // namespace

TCongruitaCogeneratore LeggiCongruita(const std::string &FileRisultati, int IDGeneratore)
{
    TXMLDocument doc;
    IXMLNodePtr unita;
    try {
        doc.LoadFromVariant(Variant(FileRisultati));
        IXMLNodeListPtr l = doc.SelectNodes("//Cogeneratore[@id='" + std::to_string(IDGeneratore) + "']");
        if (l && l->GetCount() > 0) unita = l->GetItem(0);
    } catch (const std::exception &) {
        // A result file that cannot be read holds no unit.
    }
    if (!unita) throw EWarning("Impossibile trovare il generatore");
    TCongruitaCogeneratore r;
    LeggiMesi(unita->FindChild("Qcgsdes"), r.QcgsDesign);
    if (IXMLNodePtr q = unita->FindChild("Qcgs")) r.Qcgs.fill(NumeroXML(q->GetText()));
    LeggiMesi(unita->FindChild("Alfa"), r.Alfa);
    return r;
}

TfrmCongruita::TfrmCongruita(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Congruità dell'accumulo"));
    auto *top = new QVBoxLayout(this);
    GridCogenView = new QTableWidget(3, 13);
    GridCogenView->setObjectName(QStringLiteral("GridCogenView"));
    GridCogenView->setHorizontalHeaderLabels({QString(), "Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set",
                                              "Ott", "Nov", "Dic"});
    GridCogenView->verticalHeader()->hide();
    GridCogenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QStringList righe {QStringLiteral("Qcg,s,design [kWh]"), QStringLiteral("Qcg,s [kWh]"),
                             QStringLiteral("Indice di congruità")};
    for (int r = 0; r < 3; ++r) GridCogenView->setItem(r, 0, new QTableWidgetItem(righe[r]));
    GridCogenView->resizeColumnToContents(0);
    GridCogenView->setMinimumWidth(900);
    GridCogenView->setMinimumHeight(140);
    top->addWidget(GridCogenView);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    top->addWidget(buttons);
}

void TfrmCongruita::Mostra(const TCongruitaCogeneratore &v)
{
    const std::array<const std::array<double, 12> *, 3> righe {&v.QcgsDesign, &v.Qcgs, &v.Alfa};
    for (int r = 0; r < 3; ++r)
        for (int m = 0; m < 12; ++m) {
            auto *item = new QTableWidgetItem(framework::ui::FormatFixed((*righe[size_t(r)])[size_t(m)], r == 2 ? 2 : 1));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridCogenView->setItem(r, m + 1, item);
        }
}

void TfrmCongruita::Execute(document::TDocument &documento, int IDGeneratore)
{
    Mostra(LeggiCongruita(documento.GetCalcFileName(0), IDGeneratore));
    exec();
}

} // namespace kelvo::editor::ui
