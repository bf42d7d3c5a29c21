/*
 * Produces the design files of the demo folder: page headers, member layouts, the payment-request
 * settings and the picture for payments. Headers are made by driving the header designer's model
 * step by step, while layouts are built directly as lists of items, a document item first and then
 * its texts and pictures. writeDesigns() runs the parts in turn, stops at the first failure and
 * names the part that failed. The files go to the current folder, and the association's data
 * supplies the names and contacts printed on them.
 */
#include "tools/demodata/DemoDesigns.h"

#include "bank/model/DefinicoesPS2.h"
#include "collection/model/DefinicoesPedidoLiq.h"
#include "collection/model/LetterComposer.h"
#include "core/headers/CabDesignerModelo.h"
#include "core/sheets/CodigosCampo.h"
#include "core/sheets/ItemModelo.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace DemoData {
namespace {

// --- The page headers, drawn as a user draws them in the header designer.

struct TextoCabecalho {
    QString texto;
    // Same unit as the header's own height and width: a text at left 0.5 and 18 wide ends at 18.5,
    // inside a header 19 wide.
    double left, top, width, height;
    int tamanho;
    bool negrito;
};

// Replays a user's session in the designer: open the file, set size and frame, add and place each
// text, save. The result is a failure if an in-place editor does not open, or else whatever
// Gravar() reports; in the first case nothing has been saved.
Failure desenharCabecalho(const QString& ficheiro, double altura, double largura, const QList<TextoCabecalho>& textos)
{
    CabDesignerModelo d(QDir::currentPath());
    d.abrirFicheiro(ficheiro);
    d.escreverTxt1(CabDesignerModelo::textoNumero(altura));
    d.escreverTxt2(CabDesignerModelo::textoNumero(largura));
    d.clicarChBx7(true);  // the document's frame
    d.escolherTxt4(0x000000);
    // Index of the text being edited, used to address it in duploClique. It must advance once for
    // each Adicionar(), or the next caption would go to the wrong item.
    int n = 0;
    for (const TextoCabecalho& t : textos) {
        // The font panel acts on the selected item: the new one, once added.
        d.Adicionar();
        d.clicarChBx(1, t.negrito);
        d.clicarChBx(5, true);  // centred
        d.escolherCombo2(QString::number(t.tamanho));
        d.duploClique({u'T', n});  // opens the in-place editor on a fixed text
        if (!d.editor().visivel)
            return {0, QStringLiteral("the header designer did not open its editor")};
        d.escreverEditor(t.texto);
        d.duploCliqueEditor();
        d.escreverCaixa(CabDesignerModelo::Esq, CabDesignerModelo::textoNumero(t.left));
        d.escreverCaixa(CabDesignerModelo::Topo, CabDesignerModelo::textoNumero(t.top));
        d.escreverCaixa(CabDesignerModelo::Comp, CabDesignerModelo::textoNumero(t.width));
        d.escreverCaixa(CabDesignerModelo::Alt, CabDesignerModelo::textoNumero(t.height));
        ++n;
    }
    return d.Gravar();
}

QString contactos(const DadosColectividade& c)
{
    return c.Morada.trimmed() + QStringLiteral(" · ") + c.Localidade.trimmed() + QStringLiteral(" · Tel. ") +
           c.Telefone.trimmed();
}

Failure cabecalhos(const DadosColectividade& c)
{
    const QString nome = c.Nome.trimmed();
    // A Failure tests true when something went wrong, so each step hands its error on and the
    // later headers are not attempted.
    if (Failure f = desenharCabecalho(QStringLiteral("soccab.inf"), 2.4, 19,
                                      {{nome, 0.5, 0.3, 18, 0.8, 14, true},
                                       {contactos(c), 0.5, 1.15, 18, 0.5, 9, false},
                                       {QStringLiteral("NIF ") + c.NIF.trimmed(), 0.5, 1.65, 18, 0.5, 9, false}}))
        return f;
    // One set of texts serves two files, the second small header and the letter's, so both stay
    // alike.
    const QList<TextoCabecalho> pequeno{
        {nome, 0.3, 0.25, 17.4, 0.7, 12, true},
        {contactos(c), 0.3, 1.0, 17.4, 0.45, 8, false},
        {QStringLiteral("Contribuinte Nº ") + c.NIF.trimmed(), 0.3, 1.5, 17.4, 0.45, 8, false}};
    if (Failure f = desenharCabecalho(QStringLiteral("soccab2.inf"), 2.2, 18, pequeno))
        return f;
    return desenharCabecalho(LetterComposer::Cabecalho, 2.2, 18, pequeno);
}

// The payment-request letter's settings, with a payment-reference entity and
// the association's account, so that the letters show the payment box.
Failure definicoesPedidos(const DadosColectividade& c, const DefinicoesPS2& ps2)
{
    // Starts from the defaults, so settings not named below keep their standard values.
    DefinicoesPedidoLiq d = DefinicoesPedidoLiq::Padrao();
    // Drops the first word, the postal code, and keeps the rest: "1234-567 Vila Nova" gives "Vila
    // Nova". A value without a space would give an empty place.
    d.Local = c.Localidade.trimmed().section(u' ', 1);
    d.EntidadeCobradora = QStringLiteral("ARC São Vicente");
    d.EntidadeMB = QStringLiteral("21734");
    d.PrefixoRef = {QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0103"), QStringLiteral("0104"),
                    QStringLiteral("0105")};
    // Bank, branch, account and check digits, in that order, with a space between them.
    d.NIBTransferencia = ps2.CodBanco + u' ' + ps2.CodBalcao + u' ' + ps2.NumConta + u' ' + ps2.DigitosControlo;
    d.ObsTransferencia = QStringLiteral("Indique o seu número de sócio na descrição.");
    Failure falha;
    // The failure reaches the caller only through this callback, so it is copied out before
    // answering Abortar, which gives up the save.
    const auto r = FicheiroPedidoLiq::Gravar(d, [&](const Failure& f) {
        falha = f;
        return FicheiroPedidoLiq::Resposta::Abortar;
    });
    return r == FicheiroPedidoLiq::Resultado::Gravado ? Failure{} : falha;
}

// --- The layout designs, as the layout designer saves them.

struct Grelha {
    // Height comes before width, and items per row before rows: {5.4, 8.6, 1.5, 1.5, 0.4, 0.6, 2,
    // 5} is a card 5.4 high and 8.6 wide, two across and five down. The fields are all plain
    // numbers, so a swapped pair would compile unnoticed.
    double altura, largura, topo, esquerda, distVert, distHor;
    int porLinha, linhas;
};

ItemModelo documento(const Grelha& g)
{
    // The item that describes the sheet: size of one piece, first position, gaps and how many fit.
    // The layouts below put it at the head of their lists.
    ItemModelo med;
    med.Tipo = ModelosDesenho::Documento;
    med.Height = g.altura;
    med.Width = g.largura;
    med.top = g.topo;
    med.Left = g.esquerda;
    med.DistVert = g.distVert;
    med.DistHor = g.distHor;
    med.NcardH = qint16(g.porLinha);
    med.NcardV = qint16(g.linhas);
    med.BorderStyle = -1;  // framed
    med.BorderColor = 0x404040;
    med.Backcolor = 0xFFFFFF;
    return med;
}

// A text item: a caption and field codes ("Nº CD04"), replaced by the member's data when printed.
ItemModelo texto(int n, const QString& t, double left, double top, double width, double height, double tamanho = 9,
                 bool negrito = false, float alinhamento = 0)
{
    ItemModelo i;
    // Numbers the texts within a design; callers count up from 0 without gaps.
    i.Nreg = n;
    i.Tipo = ModelosDesenho::Texto;
    i.Texto = t;
    i.FontName = QStringLiteral("Arial");
    i.FontSize = tamanho;
    // Yes/no fields in these items use -1 for yes and 0 for no, as in Visible below.
    i.FontBold = negrito ? -1 : 0;
    i.Alinhamento = alinhamento;
    i.ForeColor = 0;
    i.Backcolor = 0xFFFFFF;
    i.BackStile = -1;  // transparent
    i.Left = left;
    i.top = top;
    i.Width = width;
    i.Height = height;
    i.Visible = -1;
    return i;
}

ItemModelo fotoSocio(double left, double top, double width, double height)
{
    ItemModelo i;
    i.Tipo = ModelosDesenho::Imagem;
    // No picture is named here: the tag is what marks the item as the place of the member's photo.
    // Nreg is left at its default, so a photo takes no number from the texts.
    i.Tag = ModelosDesenho::FotoSocio;
    i.Left = left;
    i.top = top;
    i.Width = width;
    i.Height = height;
    i.Visible = -1;
    return i;
}

// Keeps the layouts short and leaves the spelling of a field code to CodigosCampo.
QString cd(int n) { return CodigosCampo::Codigo(n); }

QList<ItemModelo> cartao(const QString& nome)
{
    return {documento({5.4, 8.6, 1.5, 1.5, 0.4, 0.6, 2, 5}),
            texto(0, nome, 0.2, 0.15, 8.2, 0.5, 8, true, 2),
            texto(1, QStringLiteral("CARTÃO DE SÓCIO"), 0.2, 0.7, 8.2, 0.45, 9, true, 2),
            fotoSocio(0.3, 1.3, 2.2, 2.7),
            texto(2, QStringLiteral("Sócio Nº ") + cd(4), 2.8, 1.4, 5.5, 0.5, 11, true),
            texto(3, cd(5), 2.8, 2.0, 5.5, 0.5, 9),
            texto(4, QStringLiteral("Admitido em ") + cd(9), 2.8, 2.55, 5.5, 0.45, 8),
            texto(5, QStringLiteral("Válido em ") + cd(14), 2.8, 3.05, 5.5, 0.45, 8),
            texto(6, cd(50), 2.8, 3.7, 4.0, 1.3)};
}

QList<ItemModelo> etiqueta()
{
    // The labels have no margins or gaps: three of 7.0 span 21.0 and eight of 3.7 span 29.6, just
    // within an A4 sheet in centimetres.
    return {documento({3.7, 7.0, 0.0, 0.0, 0.0, 0.0, 3, 8}), texto(0, cd(5), 0.4, 0.6, 6.2, 0.5, 10, true),
            texto(1, cd(6), 0.4, 1.2, 6.2, 0.5, 9), texto(2, cd(7), 0.4, 1.8, 6.2, 0.5, 9),
            texto(3, QStringLiteral("Sócio Nº ") + cd(4), 0.4, 2.6, 6.2, 0.45, 7)};
}

QList<ItemModelo> envelope(const DadosColectividade& c)
{
    // The sender stands at the top left. The addressee starts at 11.5 by 5.5, in the lower right
    // quarter of the 22.0 by 11.0 envelope.
    return {documento({11.0, 22.0, 1.0, 1.0, 0.0, 0.0, 1, 1}),
            texto(0, c.Nome.trimmed(), 0.6, 0.5, 10, 0.5, 9, true),
            texto(1, c.Morada.trimmed(), 0.6, 1.0, 10, 0.45, 8),
            texto(2, c.Localidade.trimmed(), 0.6, 1.45, 10, 0.45, 8),
            texto(3, cd(5), 11.5, 5.5, 9.5, 0.6, 11),
            texto(4, cd(6), 11.5, 6.2, 9.5, 0.6, 11),
            texto(5, cd(7), 11.5, 6.9, 9.5, 0.6, 11)};
}

QList<ItemModelo> vinheta(const QString& nome)
{
    // Four stamps of 4.6 with three gaps of 0.2 take 19.0 in width, and the left margin of 1.0
    // brings the row to 20.0.
    return {documento({2.8, 4.6, 1.2, 1.0, 0.3, 0.2, 4, 9}), texto(0, nome, 0.1, 0.1, 4.4, 0.6, 6, true, 2),
            texto(1, QStringLiteral("Quota ") + cd(14), 0.1, 0.8, 4.4, 0.6, 11, true, 2),
            texto(2, QStringLiteral("Sócio Nº ") + cd(4), 0.1, 1.5, 4.4, 0.45, 8, false, 2),
            texto(3, cd(18) + QStringLiteral(" €"), 0.1, 2.0, 4.4, 0.5, 9, true, 2)};
}

QList<ItemModelo> ficha(const QString& nome)
{
    QList<ItemModelo> itens{
        documento({26.0, 18.0, 1.5, 1.5, 0.0, 0.0, 1, 1}), texto(0, nome, 0.5, 0.5, 17, 0.8, 14, true, 2),
        texto(1, QStringLiteral("FICHA DE SÓCIO"), 0.5, 1.4, 17, 0.7, 12, true, 2), fotoSocio(14.0, 2.6, 3.3, 4.0)};
    // Caption and field code of each row, in the order in which they appear on the sheet.
    const std::pair<const char*, int> campos[] = {{"Sócio", 4},
                                                  {"Nome", 5},
                                                  {"Morada", 6},
                                                  {"Localidade", 7},
                                                  {"Data de Nascimento", 12},
                                                  {"Naturalidade", 11},
                                                  {"Nacionalidade", 10},
                                                  {"Estado Civil", 39},
                                                  {"Profissão", 13},
                                                  {"B.I./C.C. Nº", 41},
                                                  {"Contribuinte", 45},
                                                  {"Telefone", 46},
                                                  {"Telemóvel", 48},
                                                  {"E-mail", 53},
                                                  {"Data de Admissão", 9}};
    double top = 2.8;
    // Texts 0 and 1 are the headings. Each row takes two numbers, caption and value, so the
    // fifteen rows use 2 to 31 and the signature gets 32.
    int n = 2;
    for (const auto& [legenda, codigo] : campos) {
        itens << texto(n, QString::fromUtf8(legenda) + QStringLiteral(":"), 0.8, top, 3.8, 0.55, 10, true);
        // The value ends at 4.7 + 9.0 = 13.7, short of the photo at 14.0; a wider one would run
        // under it.
        itens << texto(n + 1, cd(codigo), 4.7, top, 9.0, 0.55, 10);
        n += 2;
        top += 0.75;
    }
    // Placed at a fixed height, not after the last row: the rows start at 2.8 and the fifteenth is
    // at 13.3, which leaves room for about a dozen more.
    itens << texto(n, QStringLiteral("Assinatura: ______________________________"), 0.8, 24.5, 12, 0.6, 10);
    return itens;
}

// --- The picture beside a payment reference: a plain labelled panel, drawn here.

// Text is drawn through the GUI application's fonts: without one (the
// benchmarks' and model tests' core application) the folder goes without it.
bool imagemPagamento()
{
    // The cast also gives null when no application exists. True is returned because the folder
    // counts as complete without the picture, and false would make writeDesigns() fail.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    QImage img(300, 290, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 8));
    p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    // The 8-pixel pen is centred on the edge, so the frame covers 4 to 296 across and 4 to 286
    // down and is not cut off by the 300 by 290 image.
    p.drawRect(QRectF(8, 8, 284, 274));
    p.setPen(QColor(0x22, 0x22, 0x22));
    QFont f(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the text in proportion to the panel whatever the screen's resolution.
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(20, 20, 260, 250), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Pagamento por referência"));
    // Painting has to be over before save() reads the image.
    p.end();
    return img.save(LetterComposer::LogoMultibanco, "JPG", 90);
}

}  // namespace

bool writeDesigns(const DadosColectividade& colectividade, QString* what)
{
    // `what` is written only on failure and must not be null. Files finished before the failure
    // stay in the folder. Only this step adds the failure's own text; the later ones give just the
    // file name.
    if (Failure f = cabecalhos(colectividade)) {
        *what = QStringLiteral("the page headers (%1)").arg(f.text);
        return false;
    }
    const QString nome = colectividade.Nome.trimmed();
    const std::pair<QString, QList<ItemModelo>> desenhos[] = {{ModelosDesenho::FicheiroFicha, ficha(nome)},
                                                              {DesenhoCartao, cartao(nome)},
                                                              {DesenhoEtiqueta, etiqueta()},
                                                              {DesenhoEnvelope, envelope(colectividade)},
                                                              {DesenhoVinheta, vinheta(nome)}};
    for (const auto& [ficheiro, itens] : desenhos)
        if (Failure f = ModelosDesenho::GravarModelo(ficheiro, itens)) {
            *what = ficheiro;
            return false;
        }
    // The account shown in the letter comes from the PS2 settings as they read at this moment, so
    // later changes to them do not reach the file.
    if (Failure f = definicoesPedidos(colectividade, DefinicoesPS2::Ler())) {
        *what = DefinicoesPedidoLiq::fileName;
        return false;
    }
    if (!imagemPagamento()) {
        *what = LetterComposer::LogoMultibanco;
        return false;
    }
    return true;
}

}  // namespace DemoData
