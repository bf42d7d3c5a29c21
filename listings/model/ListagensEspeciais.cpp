/*
 * Gathers the active members who have an observation text or who pay by bank, and composes such
 * rows into a print spool. Both queries scan the member file once, use CodInt as the record number
 * in the second file, and sort the rows on column 0, the member number. The prints take their
 * cells from a callback with rows counted from 1, and they rely on the column positions that the
 * queries lay down, so a change to a row's layout must be made in both. Boxes collect in a batch
 * that is written to the spool in portions, and whatever is left must be written at the end.
 */
#include "listings/model/ListagensEspeciais.h"

#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/listing/ConsultaSocios.h"
#include "core/listing/Paginador.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/QuebraTexto.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/ObservacoesSocio.h"
#include "core/records/Saldos.h"
#include "core/records/SituacaoMovimento.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextOrder.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ListagensEspeciais {

namespace {

using ConsultaSocios::SemEspacosFinais;
using ConsultaSocios::Val;

const QString Cabecalho = QStringLiteral("soccab.inf");
const QString Arial = QStringLiteral("Arial");
// Value of Tipo that marks a box as a ruled line instead of text.
const QString Linha = QStringLiteral("Linha");
constexpr double Branco = 16777215;
// True in the 16-bit flag fields of CxTxt, where false is 0; flag() converts a bool to this pair.
constexpr qint16 Sim = -1;

qint16 flag(bool b) { return b ? Sim : 0; }

// Rows sorted ascending on column `coluna` alone, in the grid's generic order.
void ordenar(Linhas& linhas, int coluna)
{
    if (linhas.size() < 2)
        return;
    const int n = int(linhas.size());
    // The grid rules count rows from 1 and the vector from 0, hence r - 1 in the callback and
    // again when the rows are moved.
    const std::vector<int> ordem = GridRules::sortOrder(1, n, coluna, coluna, GridRules::SortGenericAscending,
                                                        [&](int r, int c) { return linhas[size_t(r - 1)].value(c); });
    Linhas ordenadas;
    ordenadas.reserve(linhas.size());
    // Rows are moved, not copied, so each index may be used once; a second use would find a row
    // already emptied.
    for (const int r : ordem)
        ordenadas.push_back(std::move(linhas[size_t(r - 1)]));
    linhas = std::move(ordenadas);
}

QString campoObservacao(const ObservacoesSocio& o, Observacao campo)
{
    switch (campo) {
    case Observacao::Louvores: return o.Louvores;
    case Observacao::Cargos: return o.Cargos;
    case Observacao::Castigos: return o.Castigos;
    // Outras leaves the switch and shares the return below, so the function has a result for a
    // value outside the enum too.
    case Observacao::Outras: break;
    }
    return o.OutrasObservacoes;
}

// Greater than a single blank in character order: not empty, and not begun by
// a character below the blank (a line break, the zero bytes of a slot never written).
bool maiorQueBranco(const QString& t) { return !t.isEmpty() && t.at(0) >= u' '; }

}  // namespace

const std::vector<JanelaObservacao>& JanelasObservacao()
{
    // Built at the first call and kept until the program ends, which is why ObservacaoDaJanela may
    // hand out pointers into it.
    static const std::vector<JanelaObservacao> j = {
        {"Soc40117", Observacao::Louvores, "Relação de Sócios com Louvores e Distinções", "Louvor",
         "Relação de Sócios Com Louvores e Distinções"},
        {"Soc40118", Observacao::Cargos, "Relação de Sócios com Cargos Exercidos", "Cargo",
         "Relação de Sócios Com Cargos Exercidos"},
        {"Soc40119", Observacao::Castigos, "Relação de Sócios Castigados", "Castigo", "Relação de Sócios Castigados"},
        {"Soc40120", Observacao::Outras, "Relação de Sócios c/ outras Observações", "Observações",
         "Relação de Sócios c/ Observações na Ficha"},
    };
    return j;
}

// The window name must match in case as well: "Soc40117" is found, "soc40117" gives a null
// pointer. The caller does not own the result.
const JanelaObservacao* ObservacaoDaJanela(const QString& janela)
{
    for (const JanelaObservacao& j : JanelasObservacao())
        if (janela == QLatin1String(j.janela))
            return &j;
    return nullptr;
}

// Filters by state and number first, and reads the observation record just for the members that
// remain. When progresso stops the scan, the rows found so far are still sorted and returned, so
// the result alone does not show that it is partial.
Linhas ConsultarObservacoes(Observacao campo, const QString& de, const QString& ate, const Progresso& progresso)
{
    Linhas linhas;
    const RecordFile obs(ObservacoesSocio::fileName, ObservacoesSocio::length);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    // The next free record number less one is the record count given to progresso; it is held at 0
    // so that no negative total is reported.
    const qint64 total = std::max<qint64>(0, socios.ProximoRegisto() - 1);
    const double desde = Val(de), atee = Val(ate);
    qint64 lidos = 0;
    // The fields used from f are named in this list; a further field used in the callback has to
    // be added here. Estado is there for activo().
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                      &FichaSocio::Localidade, &FichaSocio::Estado>([&](qint64, const FichaSocio& f) {
        if (f.activo()) {
            const double n = Val(f.NumSocio);
            // Both ends are included, and a start above the end gives no rows.
            if (desde <= n && n <= atee) {
                const QString t =
                    SemEspacosFinais(campoObservacao(obs.read<ObservacoesSocio>(qint64(f.CodInt)), campo));
                if (maiorQueBranco(t))
                    linhas.push_back({SemEspacosFinais(f.NumSocio),
                                      SemEspacosFinais(f.Nome) + QStringLiteral("\r\n") + SemEspacosFinais(f.Morada) +
                                          QStringLiteral("\r\n") + SemEspacosFinais(f.Localidade),
                                      t, QString::number(qint64(f.CodInt))});
            }
        }
        // Reached for skipped members too, so the count advances with the records and not with the
        // rows. Without a progresso the scan runs to the end.
        return !progresso || progresso(++lidos, total);
    });
    ordenar(linhas, 0);
    return linhas;
}

double AlturaLinhaObservacao(const QString& texto)
{
    // The height grows with the character count and is not rounded up to whole lines: 180
    // characters give exactly 1140, the minimum, and 200 give floor(1266.67) = 1266.
    return std::max(1140.0, std::floor(285.0 * double(texto.size()) / 45.0));
}

// Keeps one running offset y in centimetres, to which every box adds its own constant. A text may
// run over several pages, while the number, name, address, locality and photo of a member stay
// together on the page where the block starts. With no rows, the header and title are still
// written and the result is 1.
int ImprimirObservacoes(const QString& titulo, int linhas, const GridRules::CellText& texto, const QString& spool,
                        TextMeasurer& medidor)
{
    const CoresListagem cores = CoresListagem::Ler();
    QList<CxTxt> lote;
    int ultima = 1;  // the last page a box was written on
    // Adds a box with the common look and returns it for adjustment. The reference points into
    // lote, so finish with it before adding the next box, which may move the list's storage.
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        ultima = std::max(ultima, pagina);
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        CxTxt& c = lote.back();
        c.FontName = Arial;
        c.FontSize = 10;
        c.BackColor = c.BorderColor = Branco;
        c.Transparente = Sim;
        return c;
    };
    const auto regra = [&](int pagina, double esquerda, double direita, double topo, double baixo) {
        CxTxt& r = caixa(pagina, {}, 2, esquerda, direita, topo, baixo);
        r.ForeColor = 255;
        r.BorderColor = 0;
        r.FontSize = 14;
        r.FontBold = Sim;
        r.Tipo = Linha;
    };
    int pagina = 1;
    // The title takes 3.5 to 4.5 cm; after the step of 1 below, y is 2.5 and the first block's
    // data begin at 3 + 2.5 = 5.5 cm.
    double y = 1.5;
    Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, 1);
    {
        CxTxt& t = caixa(pagina, titulo, 2, 2, 18, 2 + y, 3 + y);
        t.ForeColor = cores.CorTitulo;
        t.FontSize = 14;
        t.FontBold = Sim;
    }
    y += 1;
    const RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    QFont arial(Arial);
    // The measuring font has to match the Arial 10 that caixa sets, and the scale has to be
    // centimetres, or the lines wrapped at 14 would not fit the text box from 4 to 18 cm.
    arial.setPointSizeF(10);
    medidor.setScaleMode(ScaleMode::Centimetres);
    medidor.setFont(arial);
    for (int i = 1; i <= linhas; ++i) {
        // A CodInt cell without a positive number leaves both records at their defaults; the block
        // is still printed, with nothing read from the files.
        const qint64 codInt = qint64(Val(texto(i, 3)));
        const FichaSocio f = codInt > 0 ? socios.read<FichaSocio>(codInt) : FichaSocio{};
        const FotoSocio foto = codInt > 0 ? fotos.read<FotoSocio>(codInt) : FotoSocio{};
        const std::pair<const char*, const QString*> dados[] = {{"Nº Sócio.....: ", &f.NumSocio},
                                                                {"Nome.........: ", &f.Nome},
                                                                {"Morada.......: ", &f.Morada},
                                                                {"Localidade..: ", &f.Localidade}};
        // Four lines of 0.5 cm run from 3 + y to 5 + y, ending level with the photo frame; the
        // rule follows 0.2 cm below.
        double topo = 3 + y;
        for (const auto& [rotulo, valor] : dados) {
            caixa(pagina, QString::fromUtf8(rotulo) + SemEspacosFinais(*valor), 0, 2, 18, topo, topo + 0.5).ForeColor =
                cores.CorTextoDados;
            topo += 0.5;
        }
        {
            // No photo, or a photo file that cannot be read: the frame alone.
            CxTxt& c = caixa(pagina, {}, 0, 16, 18, 2.5 + y, 5 + y);
            c.ForeColor = cores.CorTextoDados;
            c.Borda = Sim;
            // Tipo carries the image path here, whereas other boxes use the same field for a word
            // such as Linha or Ndiminui.
            c.Tipo = SemEspacosFinais(foto.CaminhoFoto);
        }
        regra(pagina, 4, 18, 5.2 + y, 5.2 + y);
        // Top of the left-hand rule on the current page. A page break inside the text resets it,
        // so that the rule closing the block does not start from a position on the earlier page.
        double topoRegraEsquerda = 5.2 + y;

        const QString obs = texto(i, 2);
        if (!obs.isEmpty()) {
            y += 0.1;
            // A word wider than the line is cut where it stops fitting, so no line leaves the box.
            const Impressao::TextoQuebrado q =
                Impressao::QuebrarTexto(medidor, obs, 14, Impressao::PalavraLonga::Cortada);
            const auto escrever = [&](const QString& l) {
                CxTxt& c = caixa(pagina, l, 0, 4, 18, 5.5 + y, 6 + y);
                c.ForeColor = cores.CorTextoDados;
                c.Tipo = QStringLiteral("Ndiminui");
            };
            for (const QString& l : q.linhas) {
                escrever(l);
                y += 0.5;
                // The line just written may end just under 28 cm. The next page starts at y = -2,
                // which puts its first line at 3.5 cm, higher than on page 1 because no header is
                // printed there.
                if (y >= 22) {
                    y = -2;
                    ++pagina;
                    topoRegraEsquerda = 5.2 + y;
                }
            }
            // The last piece of the text is not in linhas and needs its own call. The loop has
            // already made any page break it needs.
            escrever(q.resto);
            y += 3;
        }
        // Closes the block. For a first block with a single line of text, y goes 2.5, 2.6, 5.6,
        // 6.1: the text stands at 8.1, the closing rule at 8.9, and the next block's data begin at
        // 6.1 + 1.5 + 3 = 10.6 cm.
        y += 0.5;
        regra(pagina, 2.1, 4, topoRegraEsquerda, 2.8 + y);
        regra(pagina, 4, 18, 2.8 + y, 2.8 + y);
        y += 1.5;
        if (y >= 22) {
            y = -2;
            ++pagina;
        }
        // Keeps memory bounded on long listings. The test comes between blocks, so a batch can
        // exceed 200 by the boxes of one block.
        if (lote.size() > 200) {
            ImpreCxTxt::GravarCxTxt(lote);
            lote.clear();
        }
    }
    ImpreCxTxt::GravarCxTxt(lote);
    // A page opened by the last block's step down holds nothing and is not counted.
    return ultima;
}

// ---- Bank payers ---------------------------------------------------------

QStringList EntradasSituacao()
{
    QStringList entradas;
    const RecordFile f(SituacaoMovimento::fileName, SituacaoMovimento::length);
    f.scanFields<&SituacaoMovimento::Descricao>([&](qint64 n, const SituacaoMovimento& s) {
        const QString d = s.Descricao.trimmed();
        // The code comes from the record number, so blank situations that are skipped still leave
        // their gap: record 6 gives "05-" and its text. The two digits are what CodigoSituacao
        // reads back, and they also make the text sort follow the codes.
        if (!d.isEmpty())
            entradas << Regional::formatNumber(double(n - 1), u"00") + u'-' + d;
        return true;
    });
    TextOrder::sort(entradas);
    return entradas;
}

double CodigoSituacao(const QString& entrada) { return Val(entrada.left(2)); }

QStringList NomesBancos()
{
    QStringList nomes;
    const FichasBancarias::FicheiroBancario ficheiro = FichasBancarias::FicheiroBancario::Abrir();
    // Without a bank file the list is empty, which is not treated as an error.
    if (!ficheiro.existe())
        return nomes;
    const RecordFile f = ficheiro.registos();
    f.scanFields<&FichaBancaria::NomeBanco>([&](qint64, const FichaBancaria& b) {
        const QString nome = SemEspacosFinais(b.NomeBanco);
        if (!nome.isEmpty() && !nomes.contains(nome, Qt::CaseInsensitive))
            nomes << nome;
        return true;
    });
    TextOrder::sort(nomes);
    return nomes;
}

QString TituloBanco(const QString& banco)
{
    const qsizetype espaco = banco.indexOf(u' ');
    // With no blank, or with one in first place, the whole name counts as the first word. "Caixa
    // Azul" is judged by "Caixa" and gets "pela"; "Banco Azul" is judged by "Banco" and gets
    // "pelo".
    const QString primeira = espaco > 0 ? banco.left(espaco) : banco;
    const bool feminino = !primeira.isEmpty() && primeira.back().toUpper() == u'A';
    return (feminino ? QStringLiteral("Sócios que pagam pela ") : QStringLiteral("Sócios que pagam pelo ")) + banco;
}

// One scan serves the three windows: tipo decides the test on account and bank and the columns of
// the row, while the number range and the situation range apply to all three.
Linhas ConsultarBancos(TipoBanco tipo, const CriteriosBanco& c, const Progresso& progresso)
{
    Linhas linhas;
    // The account totals' balances: "danificado" for a member whose balance cannot be known.
    const Saldos saldos = Saldos::DasContas();
    // A file in the older layout is read as it is, every situation 0.
    const FichasBancarias::FicheiroBancario bancos = FichasBancarias::FicheiroBancario::Abrir();
    // Opened once and reused for every member; it stays unset when there is no bank file, and each
    // member then gets a default record.
    std::optional<RecordFile> registosBancos;
    if (bancos.existe())
        registosBancos.emplace(bancos.registos());
    QStringList situacoes;  // by code, read once
    if (tipo == TipoBanco::Situacao) {
        const RecordFile def(SituacaoMovimento::fileName, SituacaoMovimento::length);
        def.scanFields<&SituacaoMovimento::Descricao>([&](qint64, const SituacaoMovimento& s) {
            // Blank texts are kept here, unlike in EntradasSituacao, because the position in this
            // list is the situation code; leaving one out would shift the texts after it.
            situacoes << s.Descricao.trimmed();
            return true;
        });
    }
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = std::max<qint64>(0, socios.ProximoRegisto() - 1);
    const double de = Val(c.de), ate = Val(c.ate);
    // Both sides are put in upper case because NomesBancos offers one spelling per bank, while
    // members' records may hold others.
    const QString bancoDe = ConsultaSocios::Maiusculas(c.bancoDe);
    const double sitDe = CodigoSituacao(c.situacaoDe), sitAte = CodigoSituacao(c.situacaoAte);
    qint64 lidos = 0;
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Estado>(
        [&](qint64, const FichaSocio& f) {
            // Every path out of the callback returns this once, so progresso counts members that
            // are filtered out and can stop the scan at any record.
            const auto seguir = [&] { return !progresso || progresso(++lidos, total); };
            if (!f.activo())
                return seguir();
            const double n = Val(f.NumSocio);
            if (!(de <= n && ate >= n))
                return seguir();
            const FichaBancaria b = registosBancos ? bancos.ler(*registosBancos, qint64(f.CodInt)) : FichaBancaria{};
            const QString conta = SemEspacosFinais(b.NumConta);
            const QString banco = SemEspacosFinais(b.NomeBanco);
            const QString bancoM = ConsultaSocios::Maiusculas(banco);
            bool passa = false;
            switch (tipo) {
            case TipoBanco::Todos: passa = !conta.isEmpty() && TextOrder::within(banco, c.bancoDe, c.bancoAte); break;
            case TipoBanco::UmBanco: passa = !conta.isEmpty() && bancoM == bancoDe; break;
            case TipoBanco::Situacao: passa = maiorQueBranco(conta); break;
            }
            // Two empty entries both mean code 0, so they let through just the members whose
            // situation is 0.
            if (!passa || !(b.SituacaoUltMov >= sitDe && b.SituacaoUltMov <= sitAte))
                return seguir();
            // Worked out after the filters, so no balance is asked for a member who gets no row.
            const QString saldo = saldos.de(f.CodInt).moeda();
            // Each part as stored, blanks included: 24 characters.
            const QString nib =
                b.CodBanco.leftJustified(4, u' ', true) + u'.' + b.CodBalcao.leftJustified(4, u' ', true) + u'.' +
                b.NumConta.leftJustified(11, u' ', true) + u'.' + b.DigitosControlo.leftJustified(2, u' ', true);
            const QString codigo = Regional::formatNumber(double(b.SituacaoUltMov), u"00");
            const QString numero = SemEspacosFinais(f.NumSocio), nome = SemEspacosFinais(f.Nome);
            const QString cod = QString::number(qint64(f.CodInt));
            switch (tipo) {
            case TipoBanco::Todos: linhas.push_back({numero, nome, nib, banco, saldo, cod}); break;
            case TipoBanco::UmBanco: linhas.push_back({numero, nome, nib, codigo, banco, saldo, cod}); break;
            case TipoBanco::Situacao: {
                // Code 5 is record 6 and stands at position 5 of the list. A negative code, or one
                // past the last record, leaves the text empty while the code is still shown.
                const qint64 registo = qint64(std::floor(double(b.SituacaoUltMov))) + 1;
                const QString texto =
                    registo > 0 && registo <= situacoes.size() ? situacoes.at(registo - 1) : QString();
                linhas.push_back({numero, nome, banco, codigo, texto, saldo, cod});
                break;
            }
            }
            return seguir();
        });
    ordenar(linhas, 0);
    return linhas;
}

// Paginador decides where pages begin and end and calls inicio and rodape for them; this function
// supplies the rows. When progresso returns false, the pages are still closed and the rows
// composed so far are written.
int ImprimirBancos(TipoBanco tipo, const QString& titulo, int linhas, const GridRules::CellText& texto,
                   const FonteListagem& fonte, const QString& spool,
                   const std::function<bool(int feitas, int pagina)>& progresso)
{
    const CoresListagem cores = CoresListagem::Ler();
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    // Never fewer pages announced than composed: an empty listing is one page.
    const int total = std::max(1, (linhas + 40) / 41);
    // FontSize holds whole points, and halves go to the even number: 10.5 becomes 10 and 11.5
    // becomes 12.
    const qint16 tamanho = qint16(Regional::roundHalfEven(fonte.tamanho));
    // soc312bw heads its third cell by what it holds: the situation code and text.
    const bool situacao = tipo == TipoBanco::Situacao;
    struct Cabeca {
        const char* texto;
        double de, ate;
    };
    // The data cells reuse these left and right edges, so headings and columns stay aligned when a
    // width changes. Each column starts where the one before it ends.
    const Cabeca cabecas[] = {{"Nº", 0, 1.5},
                              {"Nome do Sócio", 1.5, 8.5},
                              {situacao ? "Sit. Mov." : "N.I.B.", 8.5, 13},
                              {"Entidade Bancária", 13, 18},
                              {"Saldo C/c", 18, 20.3}};
    QList<CxTxt> lote;
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        return lote.back();
    };
    const auto dados = [&](CxTxt& c) -> CxTxt& {
        c.FontName = fonte.nome;
        c.FontSize = tamanho;
        c.FontBold = flag(fonte.negrito);
        c.FontItalic = flag(fonte.italico);
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        return c;
    };
    // The boxes of the page before go to the spool first, so that they precede the new page's
    // header, which is written directly and not through lote.
    const auto inicio = [&](int pagina) {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
        Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, qint16(pagina));
        CxTxt& t = caixa(pagina, titulo, 2, 1, 20, 4, 5);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontName = Arial;
        t.FontSize = 14;
        t.FontBold = Sim;
        for (const Cabeca& h : cabecas) {
            CxTxt& c = caixa(pagina, QString::fromUtf8(h.texto), 2, h.de, h.ate, 5, 5.5);
            c.FontName = Arial;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoFixo;
            c.Borda = Sim;
            c.Tipo = fundoFixo;
        }
    };
    const double baseRodape = tipo == TipoBanco::Todos ? 5.5 : 5.0;
    // The total is worked out before composing because page 1's footer already shows it: 41 rows
    // give 81 / 41 = 1 page, 42 give 82 / 41 = 2.
    const auto rodape = [&](int pagina, double y) {
        CxTxt& c = dados(caixa(pagina,
                               QStringLiteral("Página Nº ") + QString::number(pagina) + QStringLiteral(" de ") +
                                   QString::number(total),
                               1, 15, 20, baseRodape + y, baseRodape + 0.5 + y));
        c.BorderColor = 0;
        c.Transparente = Sim;
    };
    Paginador p({41, 0.5, false}, inicio, rodape);
    p.comecar();
    // The grid's columns for the number, name, third, fourth and fifth cells.
    const std::vector<std::vector<int>> colunas =
        tipo == TipoBanco::Todos     ? std::vector<std::vector<int>>{{0}, {1}, {2}, {3}, {4}}
        : tipo == TipoBanco::UmBanco ? std::vector<std::vector<int>>{{0}, {1}, {2}, {4}, {5}}
                                     : std::vector<std::vector<int>>{{0}, {1}, {3, 4}, {2}, {5}};
    // Runs parallel to cabecas and colunas, five entries each. UmBanco's situation code, grid
    // column 3, is not printed; Situacao joins columns 3 and 4, code and text, in its third cell.
    const int alinhamentos[] = {2, 0, 2, 0, 1};
    QString anterior;
    bool primeira = true;
    for (int i = 1; i <= linhas; ++i) {
        const double y = p.linha();
        const QString numero = texto(i, 0);
        // primeira is needed because anterior starts empty: a first row with an empty number would
        // otherwise pass for a repeat. On a repeat, k starts at 2 and the first two cells are not
        // drawn at all, borders included. A new page does not reset this.
        const bool novo = primeira || numero != anterior;
        primeira = false;
        anterior = numero;
        for (int k = novo ? 0 : 2; k < 5; ++k) {
            QStringList partes;
            for (const int col : colunas[size_t(k)])
                partes << SemEspacosFinais(texto(i, col));
            CxTxt& c = dados(
                caixa(p.pagina(), partes.join(u' '), alinhamentos[k], cabecas[k].de, cabecas[k].ate, 5.5 + y, 6 + y));
            c.Borda = Sim;
        }
        // Asked after the row is composed, so the row at which the user stops is part of the
        // print.
        if (progresso && !progresso(i, p.pagina())) {
            p.quebrar(false);
            break;
        }
        // Tells the paginator whether another row follows; on the last row, such as row 41 of 41,
        // it is false.
        p.quebrar(i < linhas);
    }
    // Must come before the last write, since a footer added while closing goes into lote and would
    // otherwise be lost.
    const int paginas = p.terminar();
    ImpreCxTxt::GravarCxTxt(lote);
    return paginas;
}

}  // namespace ListagensEspeciais
