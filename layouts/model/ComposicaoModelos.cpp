#include "layouts/model/ComposicaoModelos.h"

#include "core/print/ImagensDoTrabalho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/LoteCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/sheets/CaixasDesenho.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ComposicaoModelos {

namespace {

using CaixasDesenho::SemEspacosFinais;

QString caminhoFoto(double codInt)
{
    if (codInt < 1)
        return {};
    const RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
    const QString caminho = fotos.readFields<&FotoSocio::CaminhoFoto>(qint64(codInt)).CaminhoFoto;
    fotos.check();
    return SemEspacosFinais(caminho);
}

// The slot geometry a document item gives.
Geometria geometriaDe(const ItemModelo& i)
{
    return {i.Left, i.top, i.Width, i.Height, i.DistHor, i.DistVert, i.NcardH, i.NcardV};
}

}  // namespace

Folha::Folha(const QString& spool, Modo modo, double x0, bool espelhada, PapelCm papel)
    : m_spool(spool), m_modo(modo), m_x0(x0), m_espelhada(espelhada), m_papel(papel), m_x(x0)
{}

bool Folha::noPapel(const ItemModelo& documento) const
{
    if (!m_papel)
        return true;
    // A card is on the paper when its centre is: a design that fills the
    // sheet to its edge (three labels of 7 cm across A4) runs past it by the
    // printer's margin, and those cards print as they always did, cut at the
    // edge; a card laid out beyond the paper prints nothing and is not placed.
    const QPointF centro(documento.Left + m_x + documento.Width / 2, documento.top + m_y + documento.Height / 2);
    return std::isfinite(centro.x()) && std::isfinite(centro.y()) && centro.x() >= m_papel->left() &&
           centro.x() <= m_papel->right() && centro.y() >= m_papel->top() && centro.y() <= m_papel->bottom();
}

bool Folha::cortadoPeloPapel(const ItemModelo& documento) const
{
    if (!m_papel)
        return false;
    // A hundredth of a millimetre of slack: a card that ends at the edge is whole.
    constexpr double folga = 0.001;
    const double esquerda = documento.Left + m_x, topo = documento.top + m_y;
    return esquerda < m_papel->left() - folga || topo < m_papel->top() - folga ||
           esquerda + documento.Width > m_papel->right() + folga || topo + documento.Height > m_papel->bottom() + folga;
}

bool Folha::colocar(const QList<ItemModelo>& itens, const CodigosCampo::Socio* socio)
{
    for (const ItemModelo& i : itens)
        if (i.Tipo == ModelosDesenho::Documento && !noPapel(i)) {
            // Its geometry still moves the next slot on.
            m_g = geometriaDe(i);
            ++m_naoColocados;
            return false;
        }
    const QList<CxTxt> caixasDoDocumento = caixas(itens, socio);
    ++m_colocados;
    for (const ItemModelo& i : itens)
        if (i.Tipo == ModelosDesenho::Documento) {
            m_g = geometriaDe(i);
            if (cortadoPeloPapel(i))
                ++m_cortados;
        }
    if (!itens.isEmpty())
        m_ultimaPagina = m_pagina;
    for (const CxTxt& c : caixasDoDocumento)
        ImpreCxTxt::GravarCxTxt(c);
    return true;
}

QList<CxTxt> Folha::caixas(const QList<ItemModelo>& itens, const CodigosCampo::Socio* socio) const
{
    QList<CxTxt> caixas;
    Geometria g = m_g;
    for (const ItemModelo& i : itens) {
        if (i.Tipo == ModelosDesenho::Documento) {
            g = geometriaDe(i);
            const CxTxt documento = CaixasDesenho::Caixa(m_spool, m_pagina, i.Left + m_x, i.Left + i.Width + m_x,
                                                         i.top + m_y, i.top + i.Height + m_y);
            const QString fundo = SemEspacosFinais(i.ToolTipText);
            if (!fundo.trimmed().isEmpty()) {
                CxTxt c = documento;
                c.Tipo = fundo;
                caixas << c;
            }
            if (m_modo != Modo::Proposta) {
                CxTxt c = documento;
                c.BackColor = i.Backcolor;
                c.Transparente = c.Borda = -1;
                caixas << c;
            }
            if (i.BorderStyle == -1) {
                CxTxt c = documento;
                c.BorderColor = i.BorderColor;
                c.Transparente = c.Borda = -1;
                caixas << c;
            }
            continue;
        }
        const double esquerda = i.Left + g.Left + m_x, topo = i.top + g.top + m_y;
        CxTxt c = CaixasDesenho::Caixa(m_spool, m_pagina, esquerda, esquerda + i.Width, topo, topo + i.Height);
        if (i.Tipo == ModelosDesenho::Imagem) {
            c.Transparente = -1;
            if (i.Tag == ModelosDesenho::Logotipo || i.Tag == ModelosDesenho::OutraImagem)
                c.Tipo = SemEspacosFinais(i.ToolTipText);
            else if (i.Tag == ModelosDesenho::FotoSocio && m_modo != Modo::Proposta && socio)
                c.Tipo = caminhoFoto(socio->codInt());
            if (!c.Tipo.isEmpty())
                caixas << c;
            continue;
        }
        CodigosCampo::Valor v;
        switch (m_modo) {
        case Modo::Proposta: v.texto = SemEspacosFinais(i.Texto); break;
        case Modo::Impressao: v = CodigosCampo::Substituir(i.Texto, *socio, CodigosCampo::LimiteImpressao); break;
        case Modo::Teste: v = CodigosCampo::Substituir(i.Texto, *socio, CodigosCampo::LimiteTeste, true); break;
        }
        c.Texto = v.texto;
        CaixasDesenho::Estilo(c, i);
        c.FontName = SemEspacosFinais(i.FontName);
        c.FontSize = CaixasDesenho::TamanhoFonte(i.FontSize);
        c.Transparente = i.BackStile != 0 ? -1 : 0;
        c.Borda = i.BorderStyle != 0 ? -1 : 0;
        const QString proprio = m_modo == Modo::Teste ? i.ToolTipText.trimmed() : SemEspacosFinais(i.ToolTipText);
        c.Tipo = v.tipo.isEmpty() ? proprio : v.tipo;
        caixas << c;
    }
    return caixas;
}

void Folha::avancar()
{
    m_x += m_espelhada ? -(m_g.Width + m_g.DistHor) : m_g.Width + m_g.DistHor;
    if (++m_noRegisto >= m_g.NcardH) {
        m_y += m_g.Height + m_g.DistVert;
        m_x = m_x0;
        m_noRegisto = 0;
        ++m_linhas;
    }
    if (m_linhas >= m_g.NcardV) {
        m_x = m_x0;
        m_y = 0;
        m_linhas = 0;
        m_noRegisto = 0;
        ++m_pagina;
    }
}

Geometria GeometriaDe(const QList<ItemModelo>& itens)
{
    for (const ItemModelo& i : itens)
        if (i.Tipo == ModelosDesenho::Documento)
            return geometriaDe(i);
    return {};
}

bool DizSaldo(const QList<ItemModelo>& itens)
{
    return std::any_of(itens.cbegin(), itens.cend(), [](const ItemModelo& i) {
        return i.Tipo != ModelosDesenho::Documento && i.Tipo != ModelosDesenho::Imagem &&
               CodigosCampo::DizSaldo(i.Texto);
    });
}

double InicioEspelhado(double larguraImprimivel, const Geometria& g) { return larguraImprimivel - (g.Width + 2 * g.Left); }

QString OutroLado(const QString& ficheiro)
{
    static const QRegularExpression cartao(QStringLiteral("^(SocCrd|SocCardVerso)(\\d+)\\.inf$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cartao.match(QFileInfo(ficheiro).fileName());
    if (!m.hasMatch())
        return {};
    const bool frente = m.captured(1).compare(u"SocCrd", Qt::CaseInsensitive) == 0;
    return (frente ? QStringLiteral("SocCardVerso") : QStringLiteral("SocCrd")) + m.captured(2) +
           QStringLiteral(".inf");
}

QList<ItemModelo> LerOutroLado(const QString& ficheiro)
{
    const QString outro = OutroLado(ficheiro);
    return outro.isEmpty() ? QList<ItemModelo>{} : ModelosDesenho::LerModelo(outro);
}

namespace {

// The balances of a run of the model: read only when a side states the
// balance (it scans the ledger), limited to the members of the run; with
// none read, nobody is asked. And the pictures the run prints, read before
// each member's documents are placed: a member whose document on either side
// would print without one of them takes no slot on either side.
struct SaldosDaCorrida {
    const Modelo& modelo;
    bool dizSaldo = false;
    Saldos saldos;
    ImagensDoTrabalho imagens;
    SaldosDaCorrida(const Modelo& m, const QList<qint64>& codigos)
        : modelo(m), dizSaldo(DizSaldo(m.frente) || DizSaldo(m.verso))
    {
        if (dizSaldo)
            saldos = Saldos::DasContas(QList<double>(codigos.cbegin(), codigos.cend()));
    }
    bool deFora(double codInt) const { return dizSaldo && !saldos.conhecido(codInt); }
    // Why the member's documents cannot be printed whole: empty when they can.
    Failure semImagem(const CodigosCampo::Socio& socio)
    {
        const Folha rascunho({}, Modo::Impressao);
        if (Failure f = imagens.falha(rascunho.caixas(modelo.frente, &socio)))
            return f;
        return imagens.falha(rascunho.caixas(modelo.verso, &socio));
    }
};

// The back job of a front refused for a member the front placed.
[[noreturn]] void recusarVerso(const FichaSocio& ficha, const QString& porque)
{
    throw RaisedFailure({0, QStringLiteral("O verso não foi composto: o sócio Nº %1 teve a frente do cartão impressa, "
                                           "mas o seu verso não pode ser impresso agora (%2). Os versos seguintes "
                                           "ficariam atrás da frente de outro sócio. Imprima de novo a frente e o "
                                           "verso.")
                                .arg(ficha.NumSocio.trimmed(), porque)});
}

// Each valid member of the selection whose balance is not unknown, `copias`
// times, in order. `comoAFrente`: the selection is what a front job placed,
// and a member left out now refuses the job.
template <class Colocar> Trabalho percorrer(const QList<qint64>& codigos, int copias, const Modelo& modelo,
                                            Folha& folha, const Progresso& progresso, Colocar colocar,
                                            bool comoAFrente = false)
{
    Trabalho t;
    SaldosDaCorrida corrida(modelo, codigos);
    ImpreCxTxt::Lote lote;  // thousands of boxes: written in blocks
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    for (qsizetype r = 0; r < codigos.size(); ++r) {
        const qint64 codInt = codigos[r];
        for (int copia = 1; copia <= copias && codInt >= 1; ++copia) {
            const FichaSocio ficha = socios.read<FichaSocio>(codInt);
            socios.check();
            if (!ficha.activo()) {
                if (comoAFrente)
                    recusarVerso(ficha, QStringLiteral("a sua ficha já não está activa"));
                break;
            }
            if (corrida.deFora(double(codInt))) {
                if (comoAFrente)
                    recusarVerso(ficha, QStringLiteral("o seu saldo não pode ser conhecido"));
                if (copia == 1)
                    t.semSaldo << ficha.NumSocio.trimmed();
                break;
            }
            const CodigosCampo::Socio socio(double(codInt), ficha, &corrida.saldos);
            if (Failure f = corrida.semImagem(socio)) {
                if (comoAFrente)
                    recusarVerso(ficha, f.text.endsWith(u'.') ? f.text.chopped(1) : f.text);
                if (copia == 1)
                    t.semImagem.append({ficha.NumSocio.trimmed(), f.text});
                break;
            }
            if (copia == 1)
                t.naFolha << codInt;
            if (colocar(socio))
                ++t.contagens[codInt];
        }
        if (progresso)
            progresso(r + 1, codigos.size());
    }
    lote.concluir();
    t.paginas = folha.paginas();
    t.naoColocados = folha.naoColocados();
    t.cortados = folha.cortados();
    return t;
}

}  // namespace

Trabalho ComporFrente(const QList<qint64>& codigos, int copias, const Modelo& modelo, bool comVerso,
                      const QString& spool, const Progresso& progresso, const PapelCm& papel)
{
    Folha folha(spool, Modo::Impressao, 0, false, papel);
    return percorrer(codigos, copias, modelo, folha, progresso, [&](const CodigosCampo::Socio& socio) {
        const bool colocada = folha.colocar(modelo.frente, &socio);
        folha.avancar();
        if (comVerso) {
            folha.colocar(modelo.verso, &socio);
            folha.avancar();
        }
        return colocada;
    });
}

namespace {

Trabalho comporVersos(const QList<qint64>& codigos, int copias, const Modelo& modelo, double larguraImprimivel,
                      const QString& spool, const Progresso& progresso, const PapelCm& papel, bool comoAFrente)
{
    Folha folha(spool, Modo::Impressao, InicioEspelhado(larguraImprimivel, GeometriaDe(modelo.verso)), true, papel);
    return percorrer(
        codigos, copias, modelo, folha, progresso,
        [&](const CodigosCampo::Socio& socio) {
            const bool colocado = folha.colocar(modelo.verso, &socio);
            folha.avancar();
            return colocado;
        },
        comoAFrente);
}

}  // namespace

Trabalho ComporVerso(const QList<qint64>& codigos, int copias, const Modelo& modelo, double larguraImprimivel,
                     const QString& spool, const Progresso& progresso, const PapelCm& papel)
{
    return comporVersos(codigos, copias, modelo, larguraImprimivel, spool, progresso, papel, false);
}

Trabalho ComporVersoDaFrente(const Trabalho& frente, int copias, const Modelo& modelo, double larguraImprimivel,
                             const QString& spool, const Progresso& progresso, const PapelCm& papel)
{
    return comporVersos(frente.naFolha, copias, modelo, larguraImprimivel, spool, progresso, papel, true);
}

QString MensagemSemImagem(const QList<std::pair<QString, QString>>& semImagem)
{
    if (semImagem.isEmpty())
        return {};
    // The members of each failure, the failures in the order met.
    QStringList falhas;
    QHash<QString, QStringList> porFalha;
    for (const auto& [numero, falha] : semImagem) {
        if (!porFalha.contains(falha))
            falhas << falha;
        porFalha[falha] << numero;
    }
    QString texto = QStringLiteral("Não foram impressos nem contados os documentos de %1 sócio(s), pois uma imagem "
                                   "que imprimem não pode ser lida:")
                        .arg(semImagem.size());
    qsizetype nomeados = 0;
    for (const QString& falha : std::as_const(falhas)) {
        if (nomeados >= Saldos::MaximoNomeados)
            break;
        const QStringList numeros = porFalha.value(falha).first(
            std::min<qsizetype>(porFalha.value(falha).size(), Saldos::MaximoNomeados - nomeados));
        nomeados += numeros.size();
        texto += QStringLiteral("\nNº %1: %2").arg(numeros.join(QStringLiteral(", ")), falha);
    }
    if (nomeados < semImagem.size())
        texto += QStringLiteral("\n… e mais %1").arg(semImagem.size() - nomeados);
    return texto;
}

int ComporTeste(const QList<ItemModelo>& itens, const QList<ItemModelo>& outroLado, const QString& spool)
{
    const Geometria g = GeometriaDe(itens);
    const int porFolha = int(g.NcardH) * int(g.NcardV);
    Folha folha(spool, Modo::Teste);
    const SaldosDaCorrida corrida({itens, outroLado}, {});
    ImpreCxTxt::Lote lote;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanRecords<FichaSocio>([&](qint64, const FichaSocio& ficha) {
        if (!ficha.activo() || corrida.deFora(ficha.CodInt))
            return true;
        const CodigosCampo::Socio socio(ficha.CodInt, ficha, &corrida.saldos);
        folha.colocar(itens, &socio);
        folha.avancar();
        return folha.colocados() < porFolha;
    });
    socios.check();
    lote.concluir();
    return folha.paginas();
}

int ComporPropostas(const QList<ItemModelo>& itens, int quantas, const QString& spool, const Progresso& progresso)
{
    Folha folha(spool, Modo::Proposta);
    // Every proposal prints the same pictures: one that cannot be read stops the run before its first page.
    ImagensDoTrabalho imagens;
    if (Failure f = imagens.falha(folha.caixas(itens)))
        throw RaisedFailure(f);
    ImpreCxTxt::Lote lote;
    for (int k = 1; k <= quantas; ++k) {
        folha.colocar(itens);
        folha.avancar();
        if (progresso)
            progresso(k, quantas);
    }
    lote.concluir();
    return folha.paginas();
}

}  // namespace ComposicaoModelos
