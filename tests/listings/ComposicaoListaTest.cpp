// The page frame the printed lists of rows share, seen through each list: the
// title and the column headings every page opens with, as each list draws
// them (the title's place and font, the border colour and background picture
// of the headings differ from list to list).
#include "bank/model/ListaDebitos.h"
#include "bank/model/ListaRetorno.h"
#include "communication/model/ListaEmail.h"
#include "communication/model/ListasImpressas.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every colour has its own number, so a box that takes the wrong field is caught: 55 and 66, for
// instance, tell the data border from the fixed border. The picture name has blanks around it on
// purpose; the lists that draw it must give it trimmed.
CoresListagem cores()
{
    return {.CorTextoFixo = 11,
            .CorFundoFixo = 22,
            .CorTextoDados = 33,
            .CorFundoDados = 44,
            .CorRebordoDados = 55,
            .CorRebordoFixo = 66,
            .CorTitulo = 77,
            .ImagemFundoFixo = QStringLiteral("  BarrasLst.jpg ")};
}

// Runs one list into a temporary spool file and returns the boxes it wrote. The spool is closed
// before it is read back, and the file is removed once its boxes are in memory.
QList<CxTxt> caixas(const std::function<int(const QString& spool)>& compor)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    compor(spool);
    ImpreCxTxt::closeSpool();
    QList<CxTxt> r = ImpreCxTxt::readSpool(spool);
    QFile::remove(spool);
    return r;
}

// Gives the first box whose text matches exactly, or null. The pointer leads into the list passed
// in, so that list has to outlive it.
const CxTxt* com(const QList<CxTxt>& cx, const QString& texto)
{
    for (const CxTxt& c : cx)
        if (c.Texto == texto)
            return &c;
    return nullptr;
}

// What differs between the lists, one record for each. Heights aren't kept here, because they are
// the same for all: the title is 1 high and the headings 0.5.
struct Caso {
    const char* lista;
    std::function<int(const QString& spool)> compor;
    QString titulo;
    double tituloEsquerda, tituloDireita, tituloTopo;
    const char* tituloFonte;
    bool tituloNegrito;
    QString cabecalho;  // the first heading
    double cabecalhoEsquerda, cabecalhoDireita, cabecalhoTopo;
    double rebordo;  // of the headings
    // Empty for a list whose headings have no background picture.
    const char* fundo;
};

// The lambdas are returned inside std::function and run after this function has ended, so they
// capture the options and rows by value; references to these locals would dangle.
std::vector<Caso> casos()
{
    ListaDebitos::Opcoes debitos;
    debitos.cores = cores();
    debitos.dataOperacao = QStringLiteral("01-04-2026");
    LinhaDebito d;
    // A single row is enough to get a page with its title and headings, and most of its fields
    // stay empty.
    d.NumSocio = QStringLiteral("7");
    d.EstadoDebito = LinhaDebito::Aceite;

    ListaRetorno::Opcoes retorno;
    retorno.cores = cores();
    retorno.modo = ListaRetorno::Todas;
    retorno.data = QStringLiteral("02-05-2026");
    LinhaRetorno r;
    r.NumSocio = QStringLiteral("7");

    ListaEmail::Opcoes email;
    email.cores = cores();

    // These two lists ask for their rows by index through a function. They are told there is one
    // row, so the index can be ignored.
    const auto sms = [](int) { return ListasImpressas::LinhaSms{QStringLiteral("7"), QStringLiteral("Ana"), {}}; };
    const auto presenca = [](int) {
        return ListasImpressas::LinhaPresenca{QStringLiteral("7"), QStringLiteral("Ana"), {}, {}};
    };
    // In each case the headings start where the title ends: 3.5 + 1 = 4.5, or 4 + 1 = 5 for
    // attendance. Debits and return draw the heading border in the data colour, 55, and the other
    // three in the fixed one, 66.
    return {
        {"debits", [=](const QString& s) { return ListaDebitos::Compor({d}, debitos, s); },
         QStringLiteral("Relação da transferência bancária a realizar dia 01-04-2026"), 0, 27, 3.5, "Arial", true,
         QStringLiteral("NºSócio"), 0, 1.5, 4.5, 55, "BarrasLst.jpg"},
        {"return", [=](const QString& s) { return ListaRetorno::Compor({r}, retorno, s); },
         QStringLiteral("Listagem de sócios que pagaram por débito directo em 02-05-2026"), 0, 20, 3.5, "Verdana", true,
         QStringLiteral("NºSócio"), 0.5, 2, 4.5, 55, ""},
        {"e-mail",
         [=](const QString& s) {
             return ListaEmail::Compor({{QStringLiteral("7"), QStringLiteral("Ana"), {}, {}, {}}}, email, s);
         },
         QStringLiteral("Relação de Sócios por Endereço de Email"), 1, 20, 3.5, "Arial", true, QStringLiteral("Nº"), 1,
         3, 4.5, 66, "BarrasLst.jpg"},
        {"sms", [=](const QString& s) { return ListasImpressas::ComporSms(1, sms, {}, cores(), s); },
         QStringLiteral("Relação de mensagens Sms enviadas"), 1, 20, 3.5, "Arial", true, QStringLiteral("Nº"), 0, 1,
         4.5, 66, "BarrasLst.jpg"},
        {"attendance",
         [=](const QString& s) {
             return ListasImpressas::ComporPresencas(1, presenca, QStringLiteral("Sócios Presentes em Festa"), {},
                                                     cores(), s);
         },
         QStringLiteral("Sócios Presentes em Festa"), 0.5, 20, 4, "Verdana", false, QStringLiteral("Nº"), 0.5, 2, 5, 66,
         "BarrasLst.jpg"},
    };
}

}  // namespace

TEST(ComposicaoLista, EachListOpensItsPageWithItsTitleAndHeadingsDrawnAsThatListDrawsThem)
{
    TempDataFolder folder;
    for (const Caso& k : casos()) {
        // Puts the list's name in every failure message, as the expectations below are the same
        // for all five.
        SCOPED_TRACE(k.lista);
        const QList<CxTxt> cx = caixas(k.compor);
        const CxTxt* t = com(cx, k.titulo);
        // This ends the whole test, not just this pass, so the lists after a missing title aren't
        // checked.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Alinhamento, 2);
        EXPECT_DOUBLE_EQ(t->Esquerda, k.tituloEsquerda);
        EXPECT_DOUBLE_EQ(t->Direita, k.tituloDireita);
        EXPECT_DOUBLE_EQ(t->Topo, k.tituloTopo);
        EXPECT_DOUBLE_EQ(t->Baixo, k.tituloTopo + 1);
        EXPECT_EQ(t->FontName, QString::fromLatin1(k.tituloFonte));
        EXPECT_EQ(t->FontSize, 14);
        // The spool keeps yes as -1 and no as 0, for bold as well as for the border.
        EXPECT_EQ(t->FontBold, k.tituloNegrito ? -1 : 0);
        EXPECT_EQ(t->ForeColor, 77);
        EXPECT_EQ(t->BackColor, 16777215);
        // Border and background have the same colour and Borda is 0, so the title stands without a
        // frame. Its text takes CorTitulo, 77.
        EXPECT_EQ(t->BorderColor, 16777215);
        EXPECT_EQ(t->Borda, 0);

        const CxTxt* h = com(cx, k.cabecalho);
        ASSERT_NE(h, nullptr);
        EXPECT_DOUBLE_EQ(h->Esquerda, k.cabecalhoEsquerda);
        EXPECT_DOUBLE_EQ(h->Direita, k.cabecalhoDireita);
        EXPECT_DOUBLE_EQ(h->Topo, k.cabecalhoTopo);
        EXPECT_DOUBLE_EQ(h->Baixo, k.cabecalhoTopo + 0.5);
        EXPECT_EQ(h->Alinhamento, 2);
        EXPECT_EQ(h->FontName, QStringLiteral("Arial"));
        EXPECT_EQ(h->FontSize, 10);
        EXPECT_EQ(h->FontBold, -1);
        EXPECT_EQ(h->Borda, -1);
        // The headings take the fixed text and fixed background colours, 11 and 22.
        EXPECT_EQ(h->ForeColor, 11);
        EXPECT_EQ(h->BackColor, 22);
        EXPECT_EQ(h->BorderColor, k.rebordo);
        EXPECT_EQ(h->Tipo, QString::fromLatin1(k.fundo));
        // One row fills one page, so the page line must count exactly one.
        EXPECT_NE(com(cx, QStringLiteral("Página Nº 1 de 1")), nullptr);
    }
}
