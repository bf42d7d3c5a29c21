/*
 * Composes the statement letter as positioned boxes in a spool, page by page, and loads and saves
 * the options that shape it. Compor works out the number of pages before the first box, because
 * every foot states it, then walks the rows once with a running height, page number and sums in
 * cents. LerOpcoes and GravarOpcoes share one record layout: three texts, the header flag and two
 * empty records.
 */
#include "accounts/model/ImpressaoExtracto.h"

#include "accounts/model/CaixasListagem.h"
#include "core/dates/DataDiasFunc.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/records/DadosColectividade.h"
#include "core/text/PrimUltNome.h"
#include "core/text/TextoUtil.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcImpressaoExtracto, "ledora.statement.print")

namespace ImpressaoExtracto {

namespace {

using namespace CaixasListagem;

constexpr int Registos = 6;
// These follow from the heights in Compor and must change with them: rows are 0.5 high and a page
// ends when y reaches 15, so page 1 (y from 0) takes 30 rows and later pages (y from -9) take 48.
constexpr int PrimeiraPagina = 30, OutrasPaginas = 48;

// A stored number gives an empty text, so in LerOpcoes it blanks the option instead of leaving the
// default.
QString texto(const TaggedValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    return {};
}

// One typed value in its 128-byte record.
QByteArray registo(const TaggedValue& v)
{
    // A type tag comes first: 8 for a text, followed by its length and bytes, 2 for an integer, 0
    // for an empty value. Tag and length take 4 bytes, so a text of TextoMaximo characters, one
    // byte each in cp1252, just fills the 128; the rest is padded with NULs.
    RecordWriter w;
    if (const auto* s = std::get_if<QString>(&v)) {
        const QByteArray b = Cp1252::encode(s->left(TextoMaximo));
        w.i16(8);
        w.i16(qint16(b.size()));
        w.bytes(b, int(b.size()));
    } else if (const auto* i = std::get_if<qint16>(&v)) {
        w.i16(2);
        w.i16(*i);
    } else {
        w.i16(0);
    }
    return w.data().leftJustified(RecordFile::DefaultLength, '\0');
}

struct Estilos {
    Estilo janela, mascara, endereco, dados, cabeca, linha, soma;
    explicit Estilos(const CoresListagem& c)
        : janela{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 10, false, true, true, {}},
          mascara{Branco, Branco, Branco, 10, false, false, true, {}},
          endereco{c.CorTextoDados, Branco, Branco, 10, false, true, false, {}},
          dados{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 10, false, true, false, {}},
          cabeca{c.CorTextoFixo, c.CorFundoFixo, c.CorRebordoFixo, 10, true, false, true, c.ImagemFundoFixo.trimmed()},
          linha{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 10, false, true, false, {}},
          soma{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 10, false, true, true, {}}
    {
    }
};

struct Coluna {
    const char* titulo;
    double x1, x2;
    int alinhamento;
};
// In the order of the first six texts of a statement row, since Compor pairs them by index.
constexpr Coluna Colunas[] = {
    {"Data Mov.", 2, 4.5, Centro},  {"Descrição Mov.", 4.5, 9, Esquerda}, {"Nº Doc.", 9, 11.5, Esquerda},
    {"Débitos", 11.5, 14, Direita}, {"Créditos", 14, 16.5, Direita},      {"Saldo C/c", 16.5, 19, Direita},
};

}  // namespace

Opcoes LerOpcoes()
{
    Opcoes o;
    const RecordFile colectividade(DadosColectividade::fileName, DadosColectividade::length);
    // The association's locality is set first, so that it stands when the file is missing or its
    // record 2 is empty.
    o.local = LocalidadeSemCodPostal::LocalidadeSemCodigo(
        colectividade.read<DadosColectividade>(1).Localidade.trimmed());
    // Opening a record file creates it: a missing file is left missing.
    if (!GerirFicheiros::FicheiroExiste(FicheiroOpcoes))
        return o;
    const RecordFile f(FicheiroOpcoes);
    QString* const textos[] = {&o.saudacao, &o.local, &o.titulo};
    for (int r = 1; r <= 3; ++r)
        if (const TaggedValue v = f.readTagged(r); !std::holds_alternative<std::monostate>(v))
            *textos[r - 1] = texto(v);
    // Any number but zero asks for the header, a stored text counts as no, and an empty record
    // keeps the default.
    const TaggedValue marca = f.readTagged(4);
    if (!std::holds_alternative<std::monostate>(marca))
        o.cabecalho = std::visit(
            [](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_arithmetic_v<T>)
                    return v != 0;
                else
                    return false;
            },
            marca);
    return o;
}

Failure GravarOpcoes(const Opcoes& o)
{
    const TaggedValue valores[Registos] = {o.saudacao, o.local, o.titulo, qint16(o.cabecalho ? 1 : 0),
                                           std::monostate{}, std::monostate{}};
    // The six records are joined in memory and saved in one call, so record r starts at byte (r -
    // 1) * 128.
    QByteArray bytes;
    for (const TaggedValue& v : valores)
        bytes += registo(v);
    return saveWholeFile(Paths::resolve(FicheiroOpcoes), bytes);
}

QString Saudacao(const QString& nome)
{
    // Goes by the last letter alone: "Maria Silva" gives "Exmª Srª", and an empty name gives "Exmº
    // Sr.".
    const QString primeiro = PrimUltNome::PrimeiroNome(nome.trimmed());
    return !primeiro.isEmpty() && primeiro.back().toUpper() == u'A' ? QStringLiteral("Exmª Srª")
                                                                    : QStringLiteral("Exmº Sr.");
}

qint16 Paginas(int linhas)
{
    // A page breaks as soon as it is full, even when no row follows, so 29 rows make 1 page, 30
    // make 2, 77 still 2 and 78 make 3.
    return linhas < PrimeiraPagina ? 1 : qint16(2 + (linhas - PrimeiraPagina) / OutrasPaginas);
}

qint16 Compor(const Carta& carta, const Opcoes& opcoes, const CoresListagem& cores, const QString& spool,
              const Progresso& progresso)
{
    const Estilos e(cores);
    qint16 pagina = 1;
    const int n = int(carta.linhas.size());
    const qint16 paginas = Paginas(n);
    // Holds the page number by reference: after ++pagina the same calls write to the next page.
    const auto caixa = [&](const Estilo& estilo, const Caixa& c) { Gravar(spool, pagina, estilo, c); };

    if (opcoes.cabecalho) {
        try {
            Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, 1);
        } catch (const RaisedFailure&) {
            throw;  // a design that is there but cannot be read refuses the letter
        } catch (const VbError& erro) {
            // Any other error in the header is logged and the letter goes on without it.
            qCWarning(lcImpressaoExtracto).noquote() << Cabecalho << erro.description;
        }
    }
    // The whole frame goes first, then four white boxes over the middle of its sides, which leaves
    // the corners visible. Written before the frame, they would hide nothing.
    caixa(e.janela, {{}, Esquerda, 9.5, 19, 4, 7.5});
    caixa(e.mascara, {{}, Esquerda, 10, 18.5, 3.8, 4.3});
    caixa(e.mascara, {{}, Esquerda, 10, 18.5, 7.3, 7.7});
    caixa(e.mascara, {{}, Esquerda, 9.3, 9.7, 4.5, 7});
    caixa(e.mascara, {{}, Esquerda, 18.2, 19.2, 4.5, 7});
    // A box of no height, which leaves a short line at the left edge: the fold mark.
    caixa(e.janela, {{}, Esquerda, 0, 0.3, 9.6, 9.6});
    caixa(e.endereco, {Saudacao(carta.nome), Esquerda, 10, 19, 4.5, 5});
    caixa(e.endereco, {carta.nome, Esquerda, 10.5, 19, 5.3, 5.8});
    caixa(e.endereco, {carta.morada, Esquerda, 10.5, 19, 5.8, 6.3});
    caixa(e.endereco, {carta.localidade, Esquerda, 10.5, 19, 6.3, 6.8});
    caixa(e.dados, {opcoes.local + QStringLiteral(", ") + DataDiasFunc::DataExtenso(Regional::formatDate(carta.hoje)),
                    Esquerda, 2, 19, 8, 8.5});
    caixa(e.dados, {opcoes.titulo + u' ' + carta.numSocio, Esquerda, 2, 19, 9, 9.5});

    const auto cabecas = [&](double topo) {
        for (const Coluna& c : Colunas)
            caixa(e.cabeca, {QString::fromUtf8(c.titulo), Centro, c.x1, c.x2, topo, topo + 0.5});
    };
    // The label box ends at 11.5, where the debit column starts; x1 sets how far left it reaches.
    const auto somas = [&](const QString& rotulo, double x1, qint64 debitos, qint64 creditos, const QString& saldo,
                           double topo) {
        caixa(e.linha, {rotulo, Direita, x1, 11.5, topo, topo + 0.5});
        caixa(e.soma,
              {Regional::formatNumber(Cents::euros(debitos), u"###,##0.00"), Direita, 11.5, 14, topo, topo + 0.5});
        caixa(e.soma,
              {Regional::formatNumber(Cents::euros(creditos), u"###,##0.00"), Direita, 14, 16.5, topo, topo + 0.5});
        caixa(e.soma, {saldo, Direita, 16.5, 19, topo, topo + 0.5});
    };
    const auto rodape = [&](double topo) {
        caixa(e.linha, {QStringLiteral("Página Nº%1 de %2").arg(pagina).arg(paginas), Direita, 10, 19, topo,
                        topo + 0.5});
    };

    cabecas(10);
    double y = 0;
    qint64 debitos = 0, creditos = 0;  // cents, of the amounts as shown
    QString saldo = Regional::formatNumber(0, u"###,##0.00");
    for (int i = 0; i < n; ++i) {
        const QStringList& l = carta.linhas[size_t(i)];
        const double topo = 10.5 + y;
        for (int c = 0; c < 6; ++c)
            caixa(e.linha, {l.value(c), Colunas[c].alinhamento, Colunas[c].x1, Colunas[c].x2, topo, topo + 0.5});
        // Adds the amounts as printed, in whole cents, so the totals agree with the column above
        // them. An empty or unreadable cell counts as zero.
        debitos += Cents::ofShown(l.value(3)).value_or(0);
        creditos += Cents::ofShown(l.value(4)).value_or(0);
        saldo = l.value(5);
        y += 0.5;
        // Steps of 0.5 are exact in a double, so the limit is met exactly on the last row of a
        // page.
        if (y >= 15) {
            // The sums are not reset at a break: each carried line and the final totals cover the
            // letter from its first row.
            somas(QStringLiteral("A Transportar"), 5, debitos, creditos, saldo, 11 + y);
            y += 1;
            rodape(11 + y);
            ++pagina;
            // The headings now stand at 1, so the next row falls at 10.5 - 9 = 1.5, right below
            // them.
            y = -9;
            cabecas(1);
        }
        if (progresso)
            progresso(i + 1, n);
    }
    // When the last row filled its page, y is -9 and the totals stand at 2 on a new page without
    // rows. With no rows at all they show zeros.
    somas(QStringLiteral("Totais"), 9, debitos, creditos, saldo, 11 + y);
    y += 1;
    rodape(11 + y);
    return pagina;
}

QString RecusaSemSaldo(const QString& motivo, bool movimento)
{
    // The advice to correct or cancel the movement is added just when a movement is the cause.
    return motivo + QStringLiteral("\nO extracto não indicaria o saldo do sócio e não foi impresso.") +
           (movimento ? QStringLiteral("\nCorrija o movimento (\"Alterar Registo\") ou anule-o primeiro.") : QString());
}

}  // namespace ImpressaoExtracto
