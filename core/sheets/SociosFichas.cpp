/*
 * Composes one member's sheet as print boxes on page 1 of a spool, in one of two ways.
 * ComporFichaModelo follows a saved design: it places each item relative to the document's corner
 * and gets its text from ValorTextoFicha, which relies on CodigosCampo for most codes.
 * ComporFichaSocio needs no design: it writes a fixed form at set coordinates, in the listing
 * colours, and ends with the extra fields marked visible. Both write box by box through
 * ImpreCxTxt, and the spool name ties a sheet's boxes together.
 */
#include "core/sheets/SociosFichas.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/CoresListagem.h"
#include "core/records/RegistoSocio.h"
#include "core/records/Saldos.h"
#include "core/records/SociosTipos.h"
#include "core/sheets/CaixasDesenho.h"
#include "core/sheets/ItemModelo.h"

#include <algorithm>

namespace SociosFichas {

namespace {

using CaixasDesenho::SemEspacosFinais;

// The code of a member-sheet text that begins with "CD": 04 to 23 and 49 to 53
// by its first four characters, 24 to 48 by its last two; 0 for none.
int codigoDaFicha(const QString& texto)
{
    // Reads exactly two ASCII digits, "07" giving 7; anything else gives -1, which lies outside
    // all the ranges tested below.
    auto numero = [](QStringView dois) {
        return dois.size() == 2 && dois[0] >= u'0' && dois[0] <= u'9' && dois[1] >= u'0' && dois[1] <= u'9'
                   ? (dois[0].unicode() - u'0') * 10 + (dois[1].unicode() - u'0')
                   : -1;
    };
    // The digits right after "CD" are tried first and win over those at the end: "CD05 30" is code
    // 5.
    const int primeiro = numero(QStringView(texto).mid(2, 2));
    if ((primeiro >= 4 && primeiro <= 23) || (primeiro >= 49 && primeiro <= 53))
        return primeiro;
    // Otherwise the end of the text decides, so "CD24" and "CD Campo 30" give 24 and 30. "CD54"
    // fits neither range and gives 0, so codes 54 to 61 print nothing on this sheet.
    const int ultimo = texto.size() >= 4 ? numero(QStringView(texto).right(2)) : -1;
    return ultimo >= 24 && ultimo <= 48 ? ultimo : 0;
}

// A box of page 1, where the whole sheet lies.
CxTxt caixa(const QString& spool, double esquerda, double direita, double topo, double baixo)
{
    return CaixasDesenho::Caixa(spool, 1, esquerda, direita, topo, baixo);
}

// Any number but zero becomes -1, the value the box flags use for "on".
qint16 bandeira(double valor) { return relidoComPonto(valor) != 0 ? -1 : 0; }

}  // namespace

// Here the whole text is either one code or plain text, unlike in CodigosCampo::Substituir: "Sócio
// CD04" prints as written, because it does not begin with "CD". A text that does begin with it but
// holds no code of this sheet, such as "CDU", prints nothing.
CodigosCampo::Valor ValorTextoFicha(const QString& texto, const CodigosCampo::Socio& socio)
{
    const QString t = SemEspacosFinais(texto);
    CodigosCampo::Valor v;
    if (!t.startsWith(u"CD")) {
        v.texto = t;
    } else {
        const FichaSocio& s = socio.ficha();
        switch (const int codigo = codigoDaFicha(t)) {
        case 0: break;
        // These four codes are answered here because the sheet shows them differently: the number
        // gets a prefix, and the phones keep the inner blanks that Procurar would remove.
        case 4: v.texto = QStringLiteral("Nº ") + CodigosCampo::NumeroSocio(s.NumSocio); break;
        case 46: v.texto = SemEspacosFinais(s.Telefone); break;
        case 47: v.texto = SemEspacosFinais(s.TelefoneTrabalho); break;
        case 48: v.texto = SemEspacosFinais(s.Telemovel); break;
        default: v = CodigosCampo::Procurar(CodigosCampo::Codigo(codigo), socio);
        }
    }
    // Zero characters, as in a record read beyond the end of its file, are not white space to
    // trimmed(); turned into blanks first, they leave an empty text.
    v.texto = v.texto.replace(QChar(0), u' ').trimmed();
    return v;
}

// Returns the reason when the sheet is refused for want of a balance. An empty text means either
// that the sheet was composed or that the member is not active, in which case no box is written.
QString ComporFichaModelo(double codInt, const QString& spool)
{
    const QList<ItemModelo> itens = ModelosDesenho::LerModelo(ModelosDesenho::FicheiroFicha);
    const bool dizSaldo = std::any_of(itens.cbegin(), itens.cend(), [](const ItemModelo& i) {
        return i.Tipo != ModelosDesenho::Documento && i.Tipo != ModelosDesenho::Imagem &&
               codigoDaFicha(SemEspacosFinais(i.Texto)) == CodigosCampo::Saldo;
    });
    // The ledger is scanned only for a design that states the balance.
    const Saldos saldos = dizSaldo ? Saldos::DasContas({codInt}) : Saldos();
    // Socio keeps a pointer to `saldos`, so `saldos` has to be declared first and live until the
    // last item is composed.
    const CodigosCampo::Socio socio(codInt, &saldos);
    if (!socio.ficha().activo())
        return {};
    // Both refusals come before the first box is written, so a refused member leaves nothing in
    // the spool.
    if (const QString motivo = dizSaldo ? saldos.de(codInt).motivo() : QString(); !motivo.isEmpty())
        return QStringLiteral("A ficha do sócio Nº %1 não é impressa, pois o modelo da ficha indica o saldo. %2")
            .arg(CodigosCampo::NumeroSocio(socio.ficha().NumSocio), motivo);
    // Items are placed from the document's corner: with the document at Left 2, an item at Left
    // 1.5 and 4 wide runs from 3.5 to 7.5. The document record must therefore precede its items;
    // until it is met, places count from 0.
    double x0 = 0, y0 = 0;
    for (const ItemModelo& i : itens) {
        if (i.Tipo == ModelosDesenho::Documento) {
            x0 = i.Left;
            y0 = i.top;
            const CxTxt documento = caixa(spool, i.Left, i.Left + i.Width, i.top, i.top + i.Height);
            // The background picture and the border are separate boxes, each written only when the
            // document has one.
            if (!i.ToolTipText.isEmpty()) {
                CxTxt fundo = documento;
                fundo.Tipo = i.ToolTipText;
                ImpreCxTxt::GravarCxTxt(fundo);
            }
            if (i.BorderStyle == -1) {
                CxTxt moldura = documento;
                moldura.BorderColor = i.BorderColor;
                moldura.Transparente = moldura.Borda = -1;
                ImpreCxTxt::GravarCxTxt(moldura);
            }
            continue;
        }
        CxTxt c = caixa(spool, x0 + i.Left, x0 + i.Left + i.Width, y0 + i.top, y0 + i.top + i.Height);
        if (i.Tipo == ModelosDesenho::Imagem) {
            c.Transparente = -1;
            // The logo and other pictures name their file in the item itself, while the photo
            // comes from the member's own record. A member without a photo, or an unknown picture
            // role, gets no box at all.
            if (i.Tag == ModelosDesenho::Logotipo || i.Tag == ModelosDesenho::OutraImagem) {
                c.Tipo = i.ToolTipText;
            } else if (i.Tag == ModelosDesenho::FotoSocio) {
                const RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
                c.Tipo = fotos.readFields<&FotoSocio::CaminhoFoto>(qint64(codInt)).CaminhoFoto;
                fotos.check();
                if (c.Tipo.isEmpty())
                    continue;
            } else {
                continue;
            }
            ImpreCxTxt::GravarCxTxt(c);
            continue;
        }
        const CodigosCampo::Valor v = ValorTextoFicha(i.Texto, socio);
        c.Texto = v.texto;
        // Estilo sets only alignment, colours and font style; the font name, size and the two
        // flags still have their defaults and are set below.
        CaixasDesenho::Estilo(c, i);
        c.FontName = i.FontName;
        // The size as the sheet always read it back.
        c.FontSize = CaixasDesenho::TamanhoFonte(relidoComPonto(i.FontSize));
        c.Transparente = bandeira(i.BackStile);
        c.Borda = bandeira(i.BorderStyle);
        // A barcode kind set by the code takes precedence over the item's own ToolTipText.
        c.Tipo = v.tipo.isEmpty() ? i.ToolTipText : v.tipo;
        ImpreCxTxt::GravarCxTxt(c);
    }
    return {};
}

// With a `codInt` of 0 or below the form is still composed, from a blank record: captions and
// boxes without data. The member is not tested for being active, as ComporFichaModelo does.
void ComporFichaSocio(double codInt, const QString& spool)
{
    // A folder where the association saved no colours prints in the built-in ones, not black on black.
    const CoresListagem cores = CoresListagem::Ler();
    FichaSocio s;
    if (codInt > 0) {
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        s = socios.read<FichaSocio>(qint64(codInt));
        socios.check();
    }
    Cabecos_Func::ImprimirCabecalho(CabecalhoFicha, spool, 1);

    enum class Estilo { Titulo, Legenda, Valor };
    // Only builds the box and returns it, so that a caller can still change it; `acrescentar`
    // builds and writes in one step.
    auto escrever = [&](const QString& texto, Estilo estilo, double esquerda, double direita, double topo,
                        double baixo, float alinhamento, qint16 tamanho) {
        CxTxt c = caixa(spool, esquerda, direita, topo, baixo);
        c.Texto = texto;
        c.Alinhamento = alinhamento;
        c.FontSize = tamanho;
        c.Transparente = -1;
        switch (estilo) {
        case Estilo::Titulo:
            c.ForeColor = cores.CorTitulo;
            c.FontBold = c.FontItalic = -1;
            break;
        case Estilo::Legenda:
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoDados;
            c.FontBold = c.Borda = -1;
            break;
        case Estilo::Valor:
            c.ForeColor = cores.CorTextoDados;
            c.BackColor = cores.CorFundoDados;
            c.BorderColor = cores.CorRebordoDados;
            c.Borda = -1;
            break;
        }
        return c;
    };
    auto acrescentar = [&](const QString& texto, Estilo estilo, double esquerda, double direita, double topo,
                           double baixo, float alinhamento, qint16 tamanho = 10) {
        ImpreCxTxt::GravarCxTxt(escrever(texto, estilo, esquerda, direita, topo, baixo, alinhamento, tamanho));
    };
    // A caption above its value, centred, in one of the rows of five (or four) boxes.
    auto campo = [&](const char* legenda, const QString& valor, double esquerda, double direita, double topo,
                     double meio, double baixo) {
        acrescentar(QString::fromUtf8(legenda), Estilo::Legenda, esquerda, direita, topo, meio, 2);
        acrescentar(valor, Estilo::Valor, esquerda, direita, meio, baixo, 2);
    };

    acrescentar(QStringLiteral("Ficha de Sócio"), Estilo::Titulo, 14, 19.5, 3, 4, 1, 22);
    campo("Data de Admissão", FichasSocios::DataMostrada(s.DataAdmissao), 1.5, 5.5, 4.2, 4.7, 5.5);
    qint16 categoria = s.Categoria;
    campo("Tipo ou Categoria", SociosTipos::NomeCategoria(categoria), 7.5, 13.5, 4.2, 4.7, 5.5);
    acrescentar(QStringLiteral("Sócio Nº"), Estilo::Legenda, 14, 16.5, 4.2, 5.2, 2, 14);
    // Built without being written, because the bold flag has to be set before the box goes to the
    // spool.
    CxTxt numero = escrever(CodigosCampo::NumeroSocio(s.NumSocio), Estilo::Valor, 16.5, 19.5, 4.2, 5.2, 2, 18);
    numero.FontBold = -1;
    ImpreCxTxt::GravarCxTxt(numero);
    acrescentar(QStringLiteral("Nome do Sócio"), Estilo::Legenda, 1.5, 5.5, 5.7, 6.7, 0);
    acrescentar(s.Nome, Estilo::Valor, 5.5, 16, 5.7, 6.7, 0);
    acrescentar(QStringLiteral("Morada"), Estilo::Legenda, 1.5, 5.5, 6.7, 7.7, 0);
    acrescentar(s.Morada, Estilo::Valor, 5.5, 16, 6.7, 7.7, 0);
    acrescentar(QStringLiteral("Localidade"), Estilo::Legenda, 1.5, 5.5, 7.7, 8.7, 0);
    acrescentar(s.Localidade, Estilo::Valor, 5.5, 16, 7.7, 8.7, 0);

    CxTxt moldura = caixa(spool, 16.5, 19.5, 5.5, 9);
    moldura.BorderColor = cores.CorRebordoDados;
    moldura.Transparente = moldura.Borda = -1;
    ImpreCxTxt::GravarCxTxt(moldura);
    // The photo lies 0.1 inside the frame on all four sides. Its box is written even when the
    // member has no photo, and the frame stays as an empty space.
    CxTxt foto = caixa(spool, 16.6, 19.4, 5.6, 8.9);
    foto.BorderColor = cores.CorRebordoDados;
    foto.Transparente = -1;
    // A number below 1 has no photo record to read.
    if (codInt >= 1) {
        const RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
        foto.Tipo = fotos.readFields<&FotoSocio::CaminhoFoto>(qint64(codInt)).CaminhoFoto;
        fotos.check();
    }
    ImpreCxTxt::GravarCxTxt(foto);

    // The columns are 3.6 wide, five of them filling 1.5 to 19.5; the row that starts with the
    // profession gives it two columns, up to 8.7.
    campo("Data de Nascimento", s.DataNascimento, 1.5, 5.1, 9.2, 9.7, 10.5);
    campo("Naturalidade", s.Naturalidade, 5.1, 8.7, 9.2, 9.7, 10.5);
    campo("Nacionalidade", s.Nacionalidade, 8.7, 12.3, 9.2, 9.7, 10.5);
    campo("Estado Civil", s.EstadoCivil, 12.3, 15.9, 9.2, 9.7, 10.5);
    campo("Sexo", s.Sexo, 15.9, 19.5, 9.2, 9.7, 10.5);
    campo("Bilhete de Identidade Nº", s.NumBI, 1.5, 5.1, 10.7, 11.2, 11.9);
    campo("Emitido em", s.DataEmissaoBI, 5.1, 8.7, 10.7, 11.2, 11.9);
    campo("Emitido por", s.EmissorBI, 8.7, 12.3, 10.7, 11.2, 11.9);
    campo("B.I.Válido até", s.DataValidadeBI, 12.3, 15.9, 10.7, 11.2, 11.9);
    campo("Contribuinte Nº", s.NIF, 15.9, 19.5, 10.7, 11.2, 11.9);
    campo("Profissão", s.Profissao, 1.5, 8.7, 12.2, 12.7, 13.5);
    campo("Nº de Telefone", s.Telefone, 8.7, 12.3, 12.2, 12.7, 13.5);
    campo("Telef.Trabalho", s.TelefoneTrabalho, 12.3, 15.9, 12.2, 12.7, 13.5);
    campo("Telemóvel", s.Telemovel, 15.9, 19.5, 12.2, 12.7, 13.5);

    // A damaged record of values prints none of them, as the sheet shows none.
    const SubFichaSocio extra =
        codInt >= 1 ? RegistosSocio::LerSeInteiro<SubFichaSocio>(qint64(codInt)) : SubFichaSocio{};
    const DefinicoesSubFicha definicoes = LerDefinicoesSubFicha();
    // `k` counts the rows printed and `n` the fields, so hidden fields leave no gap between the
    // visible ones.
    int k = 0;
    for (int n = 1; n <= SubFichaSocio::Campos; ++n) {
        const CampoSubFicha& d = definicoes.campos[size_t(n) - 1];
        if (d.Visivel != 1)
            continue;
        // Rows are 0.75 high and 0.9 apart: the third visible field runs from 15.55 to 16.3, and
        // with all 15 visible the last one ends at 27.1.
        const double topo = 13.75 + 0.9 * k, baixo = 14.5 + 0.9 * k;
        acrescentar(SemEspacosFinais(d.Titulo), Estilo::Legenda, 1.5, 5.5, topo, baixo, 0);
        // Largura counts tenths, so 85 gives a value box 8.5 wide, from 5.5 to 14.
        acrescentar(SemEspacosFinais(extra.Campo[size_t(n) - 1]), Estilo::Valor, 5.5, 5.5 + d.Largura / 10.0, topo,
                    baixo, 0);
        ++k;
    }
}

}  // namespace SociosFichas
