/*
 * Adds two buttons to a placeholder window: one opens the member search in the name of SOC12, the
 * other hands the number in Label17 to ImprimirFichaModelo. That label links them: the second
 * button is enabled only while it holds a positive number.
 */
#include "core/windows/Soc12Provisorio.h"

#include "core/windows/Pesq.h"
#include "core/windows/SociosFichasImpressao.h"

#include <QLayout>
#include <QPushButton>

Soc12Provisorio::Soc12Provisorio(QWidget* parent)
    : PlaceholderWindow(QStringLiteral("SOC12"), QStringLiteral("Visualizar uma Ficha de Sócio"),
                        {QStringLiteral("Label17"), QStringLiteral("Transfer")}, parent)
{
    auto* procurar = new QPushButton(QStringLiteral("Procurar Sócio"), this);
    procurar->setObjectName(QStringLiteral("Procurar"));
    auto* ver = new QPushButton(QStringLiteral("Ver Ficha"), this);
    ver->setObjectName(QStringLiteral("VerFicha"));
    ver->setEnabled(false);
    // The base constructor has already set the layout, so the buttons land below its text.
    layout()->addWidget(procurar);
    layout()->addWidget(ver);
    connect(procurar, &QPushButton::clicked, this, [] {
        if (Pesq* pesq = Pesq::Abrir(QStringLiteral("SOC12"), QStringLiteral("Indique o Sócio a Visualizar a Ficha")))
            pesq->Navegar();
    });
    HiddenLabel* membro = hiddenLabel(QStringLiteral("Label17"));
    connect(membro, &HiddenLabel::changed, ver, [ver](const QString& codigo) { ver->setEnabled(codigo.toDouble() > 0); });
    connect(ver, &QPushButton::clicked, this,
            [this, membro] { SociosFichas::ImprimirFichaModelo(membro->caption().toDouble(), -1, this); });
}
