#include "communication/model/ListaEmail.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "listings/model/Paginador.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QFile>

namespace ListaEmail {

namespace {

const QString Cabecalho = QStringLiteral("soccab.inf");
const QString Arial = QStringLiteral("Arial");
constexpr double PrimeiraLinha = 5.0;
constexpr double Passo = 0.5;
constexpr double Branco = 16777215;
constexpr qint16 Sim = -1;
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

Paginador::Regras regras() { return {LinhasPagina, Passo, false}; }

}  // namespace

int Paginas(qsizetype linhas) { return Paginador::paginas(int(linhas), regras()); }

int Compor(const QList<Linha>& linhas, const Opcoes& o, const QString& spool,
           const std::function<void(qsizetype, qsizetype, int)>& progresso)
{
    const CoresListagem& cores = o.cores;
    const qint16 tamanho = qint16(Regional::roundHalfEven(o.tamanho));
    const int total = Paginas(linhas.size());
    QList<CxTxt> lote;
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        return lote.back();
    };
    const auto dados = [&](CxTxt& c) -> CxTxt& {
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        c.FontName = o.fonte;
        c.FontSize = tamanho;
        c.FontBold = o.negrito ? Sim : 0;
        c.FontItalic = o.italico ? Sim : 0;
        return c;
    };
    const auto despejar = [&] {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
    };
    const auto inicio = [&](int pagina) {
        despejar();
        Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, qint16(pagina));
        CxTxt& t = caixa(pagina, Titulo, Centro, 1, 20, 3.5, 4.5);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontName = Arial;
        t.FontSize = 14;
        t.FontBold = Sim;
        const struct {
            const char* titulo;
            double esquerda, direita;
        } colunas[] = {{"Nº", 1, 3}, {"Nome do Sócio", 3, 11}, {"Endereço de Email", 11, 20}};
        for (const auto& col : colunas) {
            CxTxt& c = caixa(pagina, QString::fromUtf8(col.titulo), Centro, col.esquerda, col.direita, 4.5, 5.0);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoFixo;
            c.FontName = Arial;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
            c.Tipo = cores.ImagemFundoFixo.trimmed();
        }
    };
    const auto rodape = [&](int pagina, double y) {
        const double topo = PrimeiraLinha + y;
        dados(caixa(pagina, QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total), Direita, 15, 20, topo,
                    topo + Passo));
    };

    try {
        Paginador pag(regras(), inicio, rodape);
        pag.comecar();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            const double topo = PrimeiraLinha + pag.linha(), baixo = topo + Passo;
            const int p = pag.pagina();
            dados(caixa(p, l.numSocio.trimmed(), Centro, 1, 3, topo, baixo)).Borda = Sim;
            dados(caixa(p, l.nome.trimmed(), Esquerda, 3, 11, topo, baixo)).Borda = Sim;
            dados(caixa(p, l.email.trimmed(), Esquerda, 11, 20, topo, baixo)).Borda = Sim;
            pag.quebrar(i + 1 < linhas.size());
            if (progresso)
                progresso(i + 1, linhas.size(), pag.pagina());
        }
        const int paginas = pag.terminar();
        despejar();
        return paginas;
    } catch (const VbError&) {
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
        throw;
    }
}

QByteArray Exportar(const QList<Linha>& linhas)
{
    QByteArray out;
    for (const Linha& l : linhas)
        out += Cp1252::encode(QStringList{l.numSocio, l.nome, l.email, l.codInt, l.status}.join(u';')) + "\r\n";
    return out;
}

QList<Linha> Importar(const QByteArray& bytes)
{
    QList<Linha> linhas;
    QString texto = Cp1252::decode(bytes);
    texto.remove(u'\r');
    for (const QString& linha : texto.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = linha.split(u';');
        const qsizetype n = f.size();
        if (n < 5)
            continue;
        linhas.append({f[0].trimmed(), f.mid(1, n - 4).join(u';').trimmed(), f[n - 3].trimmed(), f[n - 2].trimmed(),
                       f[n - 1].trimmed()});
    }
    return linhas;
}

}  // namespace ListaEmail
