/*
 * Lays out the settings panel of the payment-request letter, moves the settings between its
 * controls and the file, and stores a new signature picture. The window first builds the controls
 * from Tabela; the constructor then finds them by name and connects the clicks. Carregar fills the
 * boxes and keeps a snapshot of the file, Valores reads the boxes back, and Gravar writes them
 * only while the file still matches that snapshot. The signature goes its own way: it is stored as
 * soon as it is chosen, and the hidden label Muda makes Image6 load it again.
 */
#include "collection/windows/FRDef.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "collection/model/LetterComposer.h"
#include "core/help/Ajudas.h"
#include "core/images/SaveAsJPG.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/CabDesigner.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/GravarSobreOLido.h"
#include "core/windows/WindowBase.h"
#include "core/windows/WindowParts.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QTimer>

namespace {

using namespace WindowParts;

// Shared by every panel in the program; while it is empty, the file dialog is used.
std::function<QString(QWidget*)> g_escolherImagem;

// Sizes in twips. The signature's pair serves both the table and Abrir, so the frame drawn and the
// frame restored on opening agree.
constexpr double PainelL = 11400, PainelA = 8400;
constexpr double AssinaturaL = 3015, AssinaturaA = 975;

const QString AvisoEntidade = QStringLiteral("     Tem de preencher os dados referentes à entidade\n"
                                             "e referência nas definições do pedido de liquidação\n"
                                             "para que sejam impressos os dados para pagamento\n"
                                             "via multibanco.");

PropertyBag rotulo(const char* texto, int tamanho = 8) { return Legenda(QString::fromUtf8(texto), tamanho); }

PropertyBag digitos()
{
    PropertyBag bag = Caixa(true, 2);
    return bag;
}

// The text boxes of records 1 to 11, 17 to 19 and 20 to 28, by name.
constexpr const char* Textos[] = {"Text1", "Text2", "Text3", "Text4",  "Text5", "Text6",
                                  "Text7", "Text8", "Text9", "Text10", "Text11"};
// The position gives the record, not the number in the name: record r is Txts[r - 20], so record
// 20 is "Txt7" and record 21 is "Txt5". Sorting this list would store the boxes under one
// another's records.
constexpr const char* Txts[] = {"Txt7", "Txt5", "Txt6", "Txt8", "Txt9", "Txt10", "Txt11", "Txt13", "Txt14"};

}  // namespace

const FRDef::Botoes& FRDef::BotoesSoc331()
{
    // Filled by position, in the order Botoes declares: save, close, help, letterhead, signature.
    // A swapped pair would compile and run the wrong click.
    static const Botoes b{QStringLiteral("Btimg4"), QStringLiteral("Btimg5"), QStringLiteral("BtImg7"),
                          QStringLiteral("BtImg8"), QStringLiteral("BtImg17")};
    return b;
}

const FRDef::Botoes& FRDef::BotoesSoc5903b()
{
    // The same order as above; only the signature button has the same name in both windows.
    static const Botoes b{QStringLiteral("Botao16"), QStringLiteral("Botao15"), QStringLiteral("BtImg9"),
                          QStringLiteral("BtImg1"), QStringLiteral("BtImg17")};
    return b;
}

// Only the panel's own entry uses `lugar`; the other positions count from the panel's corner, so
// the whole layout moves with it. The five button names come from `b`, while the other names are
// fixed and are looked up again by Carregar, Valores and the constructor: a control renamed here
// has to be renamed there too.
QList<ControlDesenho> FRDef::Tabela(const Botoes& b, QPointF lugar)
{
    PropertyBag painel = Painel(Face);
    // Hidden until Abrir shows it, though its controls can be filled and read before that.
    painel.add(QStringLiteral("Visible"), false);
    const QString p = QStringLiteral("FRDef");
    const auto caixa = [&](const char* nome, double x, double y, double l) {
        return ControlDesenho{"Quilla.Txt", nome, {x, y, l, 300}, Caixa(), -1, p};
    };
    const auto numero = [&](const char* nome, double x, double y, double l) {
        return ControlDesenho{"Quilla.Txt", nome, {x, y, l, 300}, digitos(), -1, p};
    };
    const auto texto = [&](const char* nome, const char* t, double x, double y, double l, int tamanho = 8) {
        return ControlDesenho{"VB.Label", nome, {x, y, l, 300}, rotulo(t, tamanho), -1, p};
    };
    const auto seccao = [&](const char* nome, const char* t, double y) {
        return ControlDesenho{
            "Dunmar.LabelEscuro", nome, {180, y, 9360, 300}, Painel(Escuro, QString::fromUtf8(t), Branco), -1, p};
    };
    return {
        {"Dunmar.LabelEscuro", p, {lugar.x(), lugar.y(), PainelL, PainelA}, painel, -1, {}},
        {"Dunmar.LabelEscuro",
         "LbDef",
         {60, 60, PainelL - 120, 390},
         Painel(Escuro, QStringLiteral("Estrutura do Pedido de Liquidação"), Branco),
         -1,
         p},
        {"Kestrin.BtImg", b.cabecalho, {180, 540, 2160, 390}, Botao(QStringLiteral("Definir Cabeçalho")), -1, p},
        {"Vindal.ChBx", "cabecalho", {2460, 540, 1800, 390}, Marca(QStringLiteral("C/Cabeçalho"), false), -1, p},
        caixa("Text12", 6600, 540, 4560),
        texto("LbDef1", "Nome do Sócio", 6720, 900, 4440),
        texto("LbDef2", "Morada do Sócio", 6720, 1200, 4440),
        texto("LbDef3", "Localidade do Sócio", 6720, 1500, 4440),
        // Left column, in the order the letter prints it.
        caixa("Text1", 180, 1920, 3600),
        texto("LbDef4", "+Data", 3840, 1920, 900),
        caixa("Text2", 180, 2280, 6000),
        caixa("Text11", 180, 2640, 3600),
        caixa("Text3", 180, 3000, 6000),
        caixa("Text4", 180, 3360, 6000),
        caixa("Text5", 180, 3720, 6000),
        caixa("Text6", 180, 4080, 6000),
        caixa("Text13", 180, 4440, 6000),
        caixa("Text14", 180, 4800, 6000),
        // Closing lines and signature, to the right.
        caixa("Text7", 6600, 1920, 4560),
        caixa("Text8", 6600, 2280, 4560),
        caixa("Text9", 6600, 2640, 4560),
        caixa("Text10", 6600, 3000, 4560),
        {"VB.Image", "Image6", {6600, 3360, AssinaturaL, AssinaturaA}, {}, -1, p},
        {"Kestrin.BtImg", b.assinatura, {9720, 3360, 1560, 390}, Botao(QStringLiteral("Alterar Assinatura")), -1, p},
        // Multibanco payment.
        seccao("LbDef5", "Pagamento de Serviços via Multibanco", 5220),
        {"Kestrin.BtImg", b.ajuda, {9720, 5190, 1560, 390}, Botao(QStringLiteral("Ajuda")), -1, p},
        texto("LbDef6", "Entidade Cobradora:", 180, 5580, 1700),
        caixa("Txt7", 1900, 5580, 3600),
        texto("LbDef7", "Entidade....:", 180, 5940, 1700),
        numero("Txt5", 1900, 5940, 900),
        texto("LbDef8", "Apenas 5 digitos", 2880, 5940, 1800),
        texto("LbDef9", "Referência.:", 180, 6300, 1700),
        numero("Txt6", 1900, 6300, 700),
        numero("Txt8", 2640, 6300, 700),
        numero("Txt9", 3380, 6300, 700),
        numero("Txt10", 4120, 6300, 700),
        numero("Txt11", 4860, 6300, 700),
        texto("LbDef10", "Apenas 4 digitos indicados pelo cobrador", 5640, 6300, 3900),
        {"VB.Label",
         "LbDef11",
         {180, 6630, 11040, 420},
         rotulo("As ref. 1 é para o sócio 1 ao 999, a 2ª do 1000 ao 1999, a 3º do 2000 ao 2999, a 4ª do 3000 ao "
                "3999, a 5ª do 4000 ao 4999.",
                7),
         -1,
         p},
        // Transfer.
        seccao("LbDef12", "Transferência via Multibanco", 7140),
        texto("LbDef13", "NIB..:", 180, 7500, 600),
        caixa("Txt13", 780, 7500, 3600),
        texto("LbDef14", "Obs.:", 4500, 7500, 600),
        caixa("Txt14", 5100, 7500, 4440),
        {"Kestrin.BtImg", b.gravar, {7200, 7920, 1980, 390}, Botao(QStringLiteral("Gravar Alterações")), -1, p},
        {"Kestrin.BtImg", b.voltar, {9300, 7920, 1980, 390}, Botao(QStringLiteral("Voltar")), -1, p},
    };
}

// The window must already hold the controls of Tabela built with the same `botoes`, as they are
// looked up here by name. The window is the parent and deletes this object with itself; `botoes`
// is copied, but `sombra` is kept by reference and has to live as long as the panel.
FRDef::FRDef(WindowBase& janela, const Botoes& botoes, QLabel& sombra, bool gravado)
    : QObject(&janela), m_janela(janela), m_botoes(botoes), m_sombra(sombra), m_gravado(gravado)
{
    m_painel = Controlo(janela, QStringLiteral("FRDef"));
    m_image6 = Controlo<QLabel>(janela, QStringLiteral("Image6"));
    AoClicar(janela, botoes.gravar, this, [this] { Gravar(); });
    AoClicar(janela, botoes.voltar, this, [this] { Fechar(); });
    AoClicar(janela, botoes.ajuda, this,
             [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soc331B.rtf"), &m_janela); });
    AoClicar(janela, botoes.cabecalho, this, [] {
        CabDesigner::Abrir(LetterComposer::Cabecalho, QStringLiteral("Definir Cabeçalho do Pedido de Liquidação"));
    });
    AoClicar(janela, botoes.assinatura, this, [this] { AlterarAssinatura(); });
    // A window that already has a Muda label keeps it; otherwise one is made, starting at "0" so
    // that nothing loads until it turns to "1".
    HiddenLabel* muda = janela.hiddenLabel(QStringLiteral("Muda"));
    if (!muda)
        muda = janela.addHiddenLabel(QStringLiteral("Muda"), QStringLiteral("0"));
    connect(muda, &HiddenLabel::changed, this, [this](const QString& c) {
        if (c == u"1")
            CarregarAssinatura();
    });
}

// Passing an empty function brings the file dialog back.
void FRDef::setEscolherImagem(std::function<QString(QWidget*)> escolher) { g_escolherImagem = std::move(escolher); }

void FRDef::Carregar(const DefinicoesPedidoLiq& d, const Failure& danificado)
{
    // Goes with the values put in the boxes below: Gravar compares the file with it to notice a
    // change made since.
    m_lido = FileSnapshot::take(DefinicoesPedidoLiq::fileName);
    // Records count from 1 and the list from 0: record 11 goes to Textos[10], "Text11".
    for (int r = 1; r <= 11; ++r)
        Controlo<Txt>(m_janela, QString::fromLatin1(Textos[r - 1]))->writeTexto(*d.texto(r));
    Controlo<Txt>(m_janela, QStringLiteral("Text12"))->writeTexto(d.Destinatario);
    Controlo<Txt>(m_janela, QStringLiteral("Text13"))->writeTexto(d.LinhaLivre3);
    Controlo<Txt>(m_janela, QStringLiteral("Text14"))->writeTexto(d.LinhaLivre4);
    for (int r = 20; r <= 28; ++r)
        Controlo<Txt>(m_janela, QString::fromLatin1(Txts[r - 20]))->writeTexto(*d.texto(r));
    // Any stored value other than 1 leaves the box unticked, and the next save then writes 0.
    Controlo<ChBx>(m_janela, QStringLiteral("cabecalho"))->writePressed(d.ComCabecalho == 1);
    // Over the window, once it is on the screen (a window's load reads the file before it shows).
    if (danificado)
        QTimer::singleShot(0, &m_janela,
                           [janela = &m_janela, texto = danificado.text] { MsgBox::exclamation(janela, texto); });
}

// The mirror of Carregar, box for box: a setting added to one must be added to the other, or a
// save would replace it with the default that `d` starts from.
DefinicoesPedidoLiq FRDef::Valores() const
{
    DefinicoesPedidoLiq d;
    for (int r = 1; r <= 11; ++r)
        *d.texto(r) = Controlo<Txt>(m_janela, QString::fromLatin1(Textos[r - 1]))->Texto();
    d.Destinatario = Controlo<Txt>(m_janela, QStringLiteral("Text12"))->Texto();
    d.LinhaLivre3 = Controlo<Txt>(m_janela, QStringLiteral("Text13"))->Texto();
    d.LinhaLivre4 = Controlo<Txt>(m_janela, QStringLiteral("Text14"))->Texto();
    for (int r = 20; r <= 28; ++r)
        *d.texto(r) = Controlo<Txt>(m_janela, QString::fromLatin1(Txts[r - 20]))->Texto();
    d.ComCabecalho = Controlo<ChBx>(m_janela, QStringLiteral("cabecalho"))->Pressed() ? 1 : 0;
    return d;
}

// Fits the signature to its frame on the panel, stretching it if need be. At 15 twips a pixel,
// 3015 by 975 makes 201 by 65 pixels.
void FRDef::Abrir()
{
    m_image6->setScaledContents(true);
    m_image6->resize(Twips::toPixels(AssinaturaL), Twips::toPixels(AssinaturaA));
    MostrarPainel(m_sombra, *m_painel, m_janela);
}

// Gives the picture label back the picture's own size, undoing what Abrir did; without a picture
// the label keeps the size it has.
void FRDef::Fechar()
{
    m_image6->setScaledContents(false);
    if (!m_image6->pixmap().isNull())
        m_image6->resize(m_image6->pixmap().size());
    EsconderPainel(m_sombra, *m_painel);
}

// Qt counts a widget as visible only when its parents are too, so this is false as well while the
// window itself is hidden.
bool FRDef::aberto() const { return m_painel->isVisible(); }

void FRDef::CarregarAssinatura()
{
    const QImage imagem(Paths::resolve(LetterComposer::Assinatura));
    m_image6->setPixmap(QPixmap::fromImage(imagem));
    // Scaled contents are on from Abrir to Fechar, so a signature changed with the panel open
    // stays within the frame; otherwise the label takes the new picture's size.
    if (!m_image6->hasScaledContents() && !imagem.isNull())
        m_image6->resize(imagem.size());
}

// Measured on the picture and not on the label, so the answer is the same with the panel open and
// the label stretched. Without a picture the size is an invalid one, which callers have to expect.
QSizeF FRDef::tamanhoAssinatura() const
{
    const QPixmap p = m_image6->pixmap();
    return p.isNull() ? QSizeF() : QSizeF(p.size());
}

bool FRDef::AvisoMultibanco(bool marcado)
{
    // Looks at the entity box as it stands, saved or not; unticking the option gives no warning.
    if (!marcado || !Controlo<Txt>(m_janela, QStringLiteral("Txt5"))->Texto().isEmpty())
        return false;
    MsgBox::info(&m_janela, AvisoEntidade);
    return true;
}

// Confirms, locks, compares, writes, and only then closes the panel. A refusal, a lock not
// obtained, a file changed meanwhile or an aborted write each leave the panel open with the boxes
// still to be saved.
void FRDef::Gravar()
{
    const DefinicoesPedidoLiq d = Valores();
    // Asked before the lock is taken, so other workstations don't wait for this answer.
    if (!ConfirmarGravacao(&m_janela, FicheiroPedidoLiq::TextosAGravar(d)))
        return;  // the panel stays open
    const WaitCursor ampulheta;
    const auto decidir = [this](const Failure& f) {
        switch (MsgBox::abortRetryIgnore(&m_janela, f.text)) {
        case QMessageBox::Retry: return FicheiroPedidoLiq::Resposta::Repetir;
        case QMessageBox::Ignore: return FicheiroPedidoLiq::Resposta::Ignorar;
        // Covers Abort and also any other way the message is closed.
        default: return FicheiroPedidoLiq::Resposta::Abortar;
        }
    };
    FicheiroPedidoLiq::Resultado r = FicheiroPedidoLiq::Resultado::Abortado;
    bool alterado = false;
    {
        // The settings are written whole: only over the file as the boxes
        // were filled from it, checked and written while no other
        // workstation writes.
        const ServerLock lock([this] { return Serv::Reservar(&m_janela); });
        if (!lock.held())
            return;
        // Compared with the lock held: done earlier, another workstation could write between the
        // comparison and the save.
        alterado = !m_lido.current();
        if (!alterado)
            r = FicheiroPedidoLiq::Gravar(d, decidir);
        // The file now holds this panel's own write. Without a new snapshot, the next save from
        // the same panel would take it for someone else's change.
        if (r == FicheiroPedidoLiq::Resultado::Gravado)
            m_lido = FileSnapshot::take(DefinicoesPedidoLiq::fileName);
    }
    // Outside the block above, so the lock is released before the user is asked. Declining keeps
    // the boxes and the old snapshot, and the next save finds the file changed again.
    if (alterado) {
        if (GravarSobreOLido::LerDeNovo(&m_janela, QStringLiteral("as definições das cartas"),
                                        QStringLiteral("Deseja ler as definições como ficaram gravadas? As "
                                                       "alterações feitas aqui perdem-se."))) {
            Failure danificado;
            const std::optional<DefinicoesPedidoLiq> lidas = FicheiroPedidoLiq::Ler(&danificado);
            // With no settings to be read the defaults fill the boxes, and Carregar reports a
            // damaged file and takes the new snapshot.
            Carregar(lidas.value_or(DefinicoesPedidoLiq::Padrao()), danificado);
        }
        return;  // the panel stays open
    }
    if (r == FicheiroPedidoLiq::Resultado::Abortado)
        return;  // the panel stays open, the file as it was
    // A write that ended neither aborted nor complete closes the panel too, but leaves the caption
    // as it was.
    if (r == FicheiroPedidoLiq::Resultado::Gravado && m_gravado)
        Controlo<ControlBase>(m_janela, m_botoes.gravar)
            ->writeMember(QStringLiteral("Caption"), QStringLiteral("Gravado"));
    Fechar();
}

// Reads the chosen picture, stores it as the signature and has Image6 reload it. The picture is
// decoded in full before anything is written, so a file that is no image leaves the stored
// signature untouched. Closing the panel without saving doesn't bring the former one back.
void FRDef::AlterarAssinatura()
{
    // The dialog may change the current folder; the path is kept here to be put back, and is also
    // where the dialog opens.
    const QString antes = QDir::currentPath();
    const QString escolhida =
        g_escolherImagem ? g_escolherImagem(&m_janela)
                         : QFileDialog::getOpenFileName(&m_janela, QStringLiteral("Assinatura"), antes,
                                                        QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.gif *.png)"));
    Paths::setCurrent(antes);  // the data folder stays the current folder
    if (escolhida.isEmpty())
        return;
    QImageReader leitor(escolhida);
    // Applies the orientation a camera records in the file, so a photo taken sideways is stored
    // upright.
    leitor.setAutoTransform(true);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        MsgBox::critical(&m_janela, QStringLiteral("Não foi possível ler a imagem \"%1\".").arg(escolhida));
        return;
    }
    try {
        SaveAsJPG::GravarJPG(imagem, Paths::resolve(LetterComposer::Assinatura), 80);
    } catch (const VbError& e) {
        // Returning here skips Muda, so the picture on show stays.
        MsgBox::critical(&m_janela, QStringLiteral("Não foi possível gravar a assinatura.\n") + ErrosNomes::Texto(e));
        return;
    }
    HiddenLabel* muda = m_janela.hiddenLabel(QStringLiteral("Muda"));
    // Muda still holds "1" after an earlier change; going through "0", which the constructor's
    // handler ignores, makes the "1" a change each time.
    muda->setCaption(QStringLiteral("0"));
    muda->setCaption(QStringLiteral("1"));
}
