/*
 * Gives the windows their shared looks and a few shared actions. One kind of function returns a
 * property bag with set colours and fonts for the caller to put in a control table; the other
 * builds a control or works on a window already built, finding controls by name, so those names
 * must exist in it. Nothing is kept between calls but the button pictures in Botao and the
 * centring steps left in a window's layout.
 */
#include "core/windows/WindowParts.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlBase.h"
#include "core/effects/Sombras.h"
#include "core/progress/SeeEspera.h"
#include "core/records/FichaSocio.h"
#include "core/windows/BotoesImagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Pesq.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowBase.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>

namespace WindowParts {

namespace {

const QString Fonte = QStringLiteral("Liberation Sans");

}  // namespace

PropertyBag Painel(quint32 face, const QString& legenda, quint32 texto, int alinhamento)
{
    QFont fonte(Fonte, 10);
    fonte.setBold(true);
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", face},
            {"ForeColor", texto},        {"Caption", legenda},        {"BorderSize", qint16(2)},
            {"Alignment", alinhamento},  {"Font", fonte}};
}

PropertyBag Botao(const QString& legenda)
{
    const auto gradiente = [](const QColor& cor) { return BotoesImagem::Gradiente(cor, {120, 33}, 150); };
    // Drawn on the first call and shared by every button after it. They are statics of the
    // function because a QPixmap needs the application object, which does not exist yet when
    // namespace-level objects are made.
    static const QPixmap normal = gradiente(QColor(0xD8, 0xC3, 0xA5)), foco = gradiente(QColor(0xF0, 0xB0, 0x50)),
                         desligado = gradiente(QColor(0xD0, 0xD0, 0xD0));
    return {{"BackColor", Face},     {"ForeColor", 0x1B3A5Cu}, {"ForeColorFoco", 0x000000u},
            {"CorEnabled", 0x808080u}, {"Caption", legenda},     {"ImgNrm", normal},
            {"ImgFoc", foco},        {"ImgEna", desligado},    {"Font", QFont(Fonte, 8)}};
}

PropertyBag Caixa(bool soNumero, int alinhamento)
{
    return {{"LinInfDirCor", 0xE8D8C8u}, {"LinSupEsqCor", 0x808080u}, {"BackColor", Branco},
            {"CorFoco", 0xC0FFFFu},      {"CorEnabled", 0x808080u},   {"Alinhamento", alinhamento},
            {"ForeColorFoco", 0u},       {"ForeColor", 0u},           {"AplicarFoco", true},
            {"SoNumero", soNumero},      {"Texto", QString()},        {"BorderSize", 1},
            {"Font", QFont(Fonte, 9)}};
}

PropertyBag Legenda(const QString& texto, int tamanho)
{
    return {{"Caption", texto}, {"Font", QFont(Fonte, tamanho)}};
}

PropertyBag Marca(const QString& legenda, bool ligada)
{
    return {{"BackColor", Face},         {"ForeColor", 0x1B3A5Cu},    {"Caption", legenda},
            {"Pressed", ligada},         {"LinInfDirCor", 0x808080u}, {"LinSupEsqCor", 0xFFFFFFu},
            {"BorderSize", 1},           {"Font", QFont(Fonte, 8)}};
}

PropertyBag Opcao(const QString& legenda, bool marcada)
{
    return {{"Caption", legenda}, {"Value", marcada}, {"Font", QFont(Fonte, 9)}};
}

PropertyBag Oculta() { return {{"Visible", false}}; }

MSFlexGrid* Grelha(WindowBase& janela, const QString& nome, const QRectF& lugar, const QString& contentor,
                   int redimensionar)
{
    ConstruirControlos(janela, {{"MSFlexGridLib.MSFlexGrid", nome, lugar, {}, -1, contentor, redimensionar}});
    return Controlo<MSFlexGrid>(janela, nome);
}

PropertyBag Mostrador(int alinhamento) { return Painel(Branco, {}, 0, alinhamento); }

PropertyBag CaixaData()
{
    PropertyBag bag = Caixa(true, 2);
    bag.add(QStringLiteral("ValData"), true);
    return bag;
}

PropertyBag Faixa()
{
    // The picture is taken at the call: a bag made before the main window exists keeps the
    // built-in strip.
    const QPixmap faixa = QPixmap::fromImage(soc::instance() ? soc::instance()->Image4() : SocPictures::faixa());
    return {{"Stretch", true}, {"Picture", faixa}};
}

ProgressPicture* ImagemProgresso(WindowBase& janela, const QString& nome, const QRectF& lugar,
                                 const QString& contentor)
{
    ConstruirControlos(janela, {{"VB.PictureBox", nome, lugar, {}, -1, contentor}});
    return Controlo<ProgressPicture>(janela, nome);
}

void MostrarPainel(QLabel& sombra, QWidget& painel, WindowBase& janela)
{
    // The panel shows even when its shadow cannot be drawn (the effects switch
    // cannot be read): that failure is told, and the panel can still be used.
    const auto mostrar = qScopeGuard([&painel] {
        painel.show();
        painel.raise();
    });
    // The guard above runs after this call, on a normal return and on an exception alike, so the
    // panel is raised last and lies over its shadow; an exception then goes on to the caller.
    Sombras::SombraPainel(sombra, painel, janela);
}

void EsconderPainel(QLabel& sombra, QWidget& painel)
{
    sombra.hide();
    painel.hide();
}

void Centrar(WindowBase& janela, QWidget& painel)
{
    // The step stays in the window's layout, so the panel must live as long as the window, and be
    // its direct child, since move() counts from the parent. In a window of 800 by 600 a panel of
    // 300 by 200 goes to 250, 200; a panel wider than the window gets a negative left and
    // overhangs both sides alike.
    janela.designLayout().addStep([&janela, p = &painel](int, int) {
        p->move((janela.width() - p->width()) / 2, (janela.height() - p->height()) / 2);
    });
}

void MostrarSocio(WindowBase& janela, const FichaSocio& s)
{
    Controlo<Txt>(janela, QStringLiteral("Nsoc"))->writeTexto(s.NumSocio.trimmed());
    Controlo<Txt>(janela, QStringLiteral("Nome"))->writeTexto(s.Nome.trimmed());
    // Fixed notation without decimals keeps the code readable: 1234567 stays so, where the default
    // format would give 1.23457e+06. hiddenLabel() returns null for an unknown name, so the window
    // must have added Label18 before.
    janela.hiddenLabel(QStringLiteral("Label18"))->setCaption(QString::number(s.CodInt, 'f', 0));
    const std::pair<const char*, QString> linhas[] = {
        {"Label24", s.NumSocio}, {"Label25", s.Nome}, {"Label26", s.Morada}, {"Label27", s.Localidade}};
    for (const auto& [nome, texto] : linhas)
        Controlo<ControlBase>(janela, QString::fromLatin1(nome))
            ->writeMember(QStringLiteral("Caption"), texto.trimmed());
}

void PesquisarNome(WindowBase& janela)
{
    const QString nome = Controlo<Txt>(janela, QStringLiteral("Nome"))->Texto();
    // The search is given the window's object name, not a pointer to it; when Abrir returns null
    // the typed name is not handed over.
    if (Pesq* pesq = Pesq::Abrir(janela.objectName(), QStringLiteral("Resultado da Pesquisa a: ") + nome))
        pesq->Nome()->setCaption(nome);
}

void Previsao(const QString& spool, int paginas, const QString& info) { VaCrv::Mostrar(spool, paginas, info); }

}  // namespace WindowParts
