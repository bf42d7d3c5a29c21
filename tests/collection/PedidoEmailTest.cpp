// The payment request as an HTML message, against reviewed golden files: every
// block, none, the cut of the last line break, and data texts that hold markup.
// LEDORA_UPDATE_GOLDEN=1 rewrites the files (review the diff before keeping it).
#include "collection/model/PedidoEmail.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a full message with every text filled but the third closing line, and the three payment
// blocks left off. Each test changes its own copy and composes it, then either compares the whole
// page with a golden file or looks for single pieces of it.
PedidoEmail::Mensagem fixture()
{
    PedidoEmail::Mensagem m;
    m.associacao.Nome = QStringLiteral("Clube Recreativo da Ribeira   ");
    m.associacao.Morada = QStringLiteral("Largo do Coreto, 3");
    m.associacao.Localidade = QStringLiteral("4000-100 PORTO");
    m.associacao.Telefone = QStringLiteral("220000000");
    m.associacao.Email = QStringLiteral("geral@ribeira.pt");
    m.corTexto = QStringLiteral("#000080");
    m.corFundo = QStringLiteral("#D6E6FA");
    m.corBorda = QStringLiteral("#404040");
    m.logo = QStringLiteral("/dados/logo.jpg");
    m.barras = QStringLiteral("/dados/BarrasLst.jpg");
    m.multibanco = QStringLiteral("/dados/multibanco.jpg");
    m.dataExtenso = QStringLiteral("15 de Março de 2026");
    // A reference, so the lines below fill the settings inside the message and not a copy.
    DefinicoesPedidoLiq& d = m.definicoes;
    d.Local = QStringLiteral("Porto,");
    d.Assunto = QStringLiteral("Assunto: Quotas em atraso");
    d.Referencia = QStringLiteral("Sócio Nº ");
    d.Introducao = QStringLiteral("Verificámos que tem os documentos abaixo por liquidar.");
    d.LinhaLivre1 = QStringLiteral("Livre 1");
    d.LinhaLivre2 = QStringLiteral("Livre 2");
    d.LinhaLivre3 = QStringLiteral("Livre 3");
    d.LinhaLivre4 = QStringLiteral("Livre 4");
    d.Fecho1 = QStringLiteral("Com os melhores cumprimentos,");
    d.Fecho2 = QStringLiteral("A Direcção");
    d.Fecho3 = QString();
    d.Subscritor = QStringLiteral("O Tesoureiro");
    d.EntidadeMB = QStringLiteral("12345");
    d.EntidadeCobradora = QStringLiteral("Ribeira");
    // Members 0 to 999 use the first prefix and 1000 to 1999 the second; the last three bands have
    // none.
    d.PrefixoRef = {QStringLiteral("0001"), QStringLiteral("0002"), {}, {}, {}};
    d.NIBTransferencia = QStringLiteral("0035 0001 00012345678 90");
    d.ObsTransferencia = QStringLiteral("Indique o nº de sócio");
    m.numero = QStringLiteral("1042");
    m.nome = QStringLiteral("Maria Alves");
    // Must not be 0, or the collector block would be left out even when it is asked for.
    m.cobrador = 2;
    // The blanks at the end must not reach the message: a test below expects "Sede Norte<BR>".
    m.fichaCobrador.Nome = QStringLiteral("Sede Norte  ");
    m.fichaCobrador.Morada = QStringLiteral("Rua do Cobrador, 1");
    m.fichaCobrador.Localidade = QStringLiteral("4000-200 PORTO");
    m.documentos = {{"01-01-2026", "Quota", "Q1", "10,00", "0,00", "10,00"},
                    {"01-02-2026", "Nota de Crédito", "NC7", "0,00", "2,50", "7,50"}};
    // Set by hand to agree with the rows: 10,00 of debit less 2,50 of credit. The Multibanco
    // reference is worked out from an amount, so changing this changes the golden pages.
    m.total = 7.5;
    return m;
}

// A failed ASSERT leaves only this function, so the caller goes on to its next golden file.
void comparar(const QString& nome, const QString& html)
{
    const QString caminho = QStringLiteral(GOLDEN_DIR "/") + nome + QStringLiteral(".html");
    // Only the presence of the variable counts, so setting it to 0 rewrites the files as well.
    // Such a run compares nothing.
    if (qEnvironmentVariableIsSet("LEDORA_UPDATE_GOLDEN")) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8() + '\n');
        return;
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    // The file ends with a line feed that the message does not have; one character is cut before
    // comparing, to match what the rewriting branch adds.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).chopped(1), html) << nome.toStdString();
}

}  // namespace

TEST(PedidoEmail, GoldenMessages)
{
    PedidoEmail::Mensagem todos = fixture();
    todos.localCobranca = todos.pagamentoMultibanco = todos.transferencia = true;
    comparar(QStringLiteral("pedido-todos-blocos"), PedidoEmail::composeRequestHtml(todos));

    comparar(QStringLiteral("pedido-sem-blocos"), PedidoEmail::composeRequestHtml(fixture()));

    PedidoEmail::Mensagem semLinhas = fixture();
    DefinicoesPedidoLiq& d = semLinhas.definicoes;
    // With the introduction and all four free lines empty, nothing follows the name, which is the
    // case where one line break is cut.
    d.Introducao = d.LinhaLivre1 = d.LinhaLivre2 = d.LinhaLivre3 = d.LinhaLivre4 = QString();
    comparar(QStringLiteral("pedido-corte"), PedidoEmail::composeRequestHtml(semLinhas));

    PedidoEmail::Mensagem marcas = fixture();
    // Ampersand, angle brackets and quotes are put in the member's name, the association's name
    // and a document cell, three places where data enters the page.
    marcas.nome = QStringLiteral("Ana & <b>Filhos</b> \"Lda\"");
    marcas.associacao.Nome = QStringLiteral("Pais & Amigos <Escola>");
    marcas.documentos[0][2] = QStringLiteral("<script>");
    marcas.localCobranca = true;
    comparar(QStringLiteral("pedido-marcas"), PedidoEmail::composeRequestHtml(marcas));
}

// Golden files can be rewritten to whatever is composed. These checks state the facts that must
// hold whatever those files say.
TEST(PedidoEmail, WhatTheGoldenFilesMustShow)
{
    PedidoEmail::Mensagem m = fixture();
    m.localCobranca = m.pagamentoMultibanco = m.transferencia = true;
    const QString h = PedidoEmail::composeRequestHtml(m);
    EXPECT_TRUE(h.contains("charset=utf-8")) << "the bytes sent are UTF-8";
    EXPECT_FALSE(h.contains("charset=unicode"));
    // Member 1042 is in the second band (prefix "0002"), tail "042", 7,50 in cents.
    EXPECT_TRUE(h.contains("Referência..:<b>0002042")) << h.toStdString();
    EXPECT_TRUE(h.contains("Local de Cobrança/Cobrador"));
    EXPECT_TRUE(h.contains("Sede Norte<BR>Rua do Cobrador, 1<BR>4000-200 PORTO</font>"));
    EXPECT_TRUE(h.contains("Exmª Srª"));

    // Collector 0 never gets the collector block; no block: an empty left cell.
    m.cobrador = 0;
    m.pagamentoMultibanco = m.transferencia = false;
    const QString semBlocos = PedidoEmail::composeRequestHtml(m);
    EXPECT_FALSE(semBlocos.contains("Local de Cobrança"));
    EXPECT_TRUE(semBlocos.contains("<TD WIDTH=\"312PX\"></TD><TD WIDTH=\"377PX\""));

    // Without introduction and free lines, one of the two breaks after the name goes.
    m.definicoes.Introducao = m.definicoes.LinhaLivre1 = m.definicoes.LinhaLivre2 = QString();
    m.definicoes.LinhaLivre3 = m.definicoes.LinhaLivre4 = QString();
    // A single break between the name and the closing tags; with a second one this piece would not
    // be found.
    EXPECT_TRUE(PedidoEmail::composeRequestHtml(m).contains("Maria Alves<br></font></p>"));

    m.nome = QStringLiteral("Ana & <b>Filhos</b>");
    const QString marcas = PedidoEmail::composeRequestHtml(m);
    EXPECT_TRUE(marcas.contains("Ana &amp; &lt;b&gt;Filhos&lt;/b&gt;"));
    EXPECT_FALSE(marcas.contains("<b>Filhos"));
}

TEST(PedidoEmail, AttachmentsNamedWithTheSystemsSeparator)
{
    const QStringList a = PedidoEmail::Anexos(QStringLiteral("/dados/assoc"));
    // Stops before the indexing below if the list has another size.
    ASSERT_EQ(a.size(), 3);
    EXPECT_TRUE(a[0].endsWith("logo.jpg"));
    EXPECT_TRUE(a[1].endsWith("BarrasLst.jpg"));
    EXPECT_TRUE(a[2].endsWith("multibanco.jpg"));
}

// The prefix is chosen by the thousands of the number: 42 falls in the first band, 1042 in the
// second and 2042 in the third, while 5000 lies past the fifth.
TEST(PedidoEmail, EachMemberGetsTheReferenceOfHisOwnBandOrNone)
{
    const DefinicoesPedidoLiq d = fixture().definicoes;
    // In list order: a band with a prefix, a band whose prefix is empty (its
    // own "0000", never the member before's), then a number past the bands.
    const struct {
        const char* numero;
        const char* prefixo;
    } casos[] = {{"1042", "0002"}, {"2042", "0000"}, {"42", "0001"}, {"5000", ""}};
    for (const auto& c : casos) {
        const QString r = PedidoEmail::ReferenciaMensagem(d, QString::fromLatin1(c.numero), 7.5);
        EXPECT_EQ(r.left(4), QString::fromLatin1(c.prefixo)) << c.numero;
        // A reference is four digits of prefix, three of the member and two check digits, with no
        // blanks; a member without a band gets an empty text, never a part of one.
        EXPECT_EQ(r.size(), r.isEmpty() ? 0 : 9) << c.numero;
    }
}
