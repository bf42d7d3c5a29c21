// The README tells an association, before it starts, which menu commands answer
// "not available": every such command of the menu table is listed there by its
// caption, under its top menu, so the list cannot fall behind the menu.
#include "core/menu/MenuPrincipal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

namespace {

using MenuPrincipal::Accao;
using MenuPrincipal::Comando;

// The section "What Ledora does not do", split by its "### <top menu>" headings.
QMap<QString, QString> GruposDoReadme()
{
    QFile f(QStringLiteral(LEDORA_README));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    const qsizetype inicio = texto.indexOf(QStringLiteral("## What Ledora does not do"));
    if (inicio < 0)
        return {};
    QMap<QString, QString> grupos;
    QString atual;
    for (const QString& linha : texto.mid(inicio).split(u'\n')) {
        if (linha.startsWith(QStringLiteral("### ")))
            atual = linha.mid(4).trimmed();
        else if (linha.startsWith(QStringLiteral("## ")) && !grupos.isEmpty())
            break;
        else if (!atual.isEmpty())
            grupos[atual] += linha + u'\n';
    }
    return grupos;
}

TEST(Readme, ListsEveryUnavailableMenuCommandUnderItsTopMenu)
{
    const QMap<QString, QString> grupos = GruposDoReadme();
    ASSERT_FALSE(grupos.isEmpty()) << "README.md has no section of what Ledora does not do";
    int listados = 0;
    for (const Comando& c : MenuPrincipal::Comandos()) {
        if (c.accao != Accao::NaoDisponivel)
            continue;
        // "Submenu > Caption" below the top menu, captions trimmed as read.
        QString caminho = c.legenda.trimmed();
        QString topo;
        for (const Comando* p = MenuPrincipal::Procurar(c.pai); p; p = MenuPrincipal::Procurar(p->pai)) {
            if (p->pai.isEmpty())
                topo = p->legenda.trimmed();
            else
                caminho = p->legenda.trimmed() + QStringLiteral(" > ") + caminho;
        }
        ASSERT_TRUE(grupos.contains(topo)) << "no \"### " << topo.toStdString() << "\" group in the README";
        EXPECT_TRUE(grupos[topo].contains(u'"' + caminho + u'"'))
            << "\"" << caminho.toStdString() << "\" (" << c.nome.toStdString() << ") is not listed under "
            << topo.toStdString();
        ++listados;
    }
    EXPECT_GT(listados, 20);
}

}  // namespace
