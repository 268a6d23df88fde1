/*
 * Runs a fixed-size modal picker over the list that ScenariDisponibili offers, and turns the
 * chosen row into a result element through RisultatoScenario. The constructor builds the widgets
 * once and ties the two buttons to accept and reject, whose outcome exec returns. Execute refills
 * the combo box at each call, so one form can serve several calls.
 */
#include "certificates/ui/dlgSelezioneScenario.h"

#include "certificates/SelezioneScenario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

TSelezioneScenarioForm::TSelezioneScenarioForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selezione scenario"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 12);
    auto *row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Scenario:"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    cbScenari = new QComboBox(this);
    Label1->setBuddy(cbScenari);
    row->addWidget(Label1);
    row->addWidget(cbScenari, 1);
    layout->addLayout(row);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Annulla"), this);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(448, 167);
}

void TSelezioneScenarioForm::Execute(document::TDocument &document, const std::string &certificationID,
                                     TXMLDocument &xml, bool diagnosi, IXMLNodePtr &scenario)
{
    // Set before anything else, so that a cancel or an exception below leaves the caller with null
    // and not with an earlier element.
    scenario = nullptr;
    const TScenariDisponibili offered = ScenariDisponibili(document, diagnosi);
    cbScenari->clear();
    // The ID travels as the item's user data, so the choice depends neither on the row's position
    // nor on the names being distinct.
    for (const TScenarioItem &item : offered.Scenari)
        cbScenari->addItem(QString::fromStdString(item.Nome), item.ID);
    cbScenari->setCurrentIndex(0);
    if (exec() != QDialog::Accepted) return;
    // With an empty list there is no current item: the data come back invalid and 0 is passed as
    // the ID.
    const QVariant chosen = cbScenari->currentData();
    scenario = RisultatoScenario(document, offered.FileName, certificationID, xml, diagnosi,
                                 chosen.isValid() ? chosen.toInt() : 0);
}

} // namespace kelvo::certificates::ui
