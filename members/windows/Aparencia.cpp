/*
 * Builds the property bags that give the member windows one look, all drawn from three colours and
 * one font maker. Panels and titles go through a single helper, so they differ just in background,
 * text colour, font and alignment. Buttons, entry boxes and captions fill their own bags, and the
 * help function adds the folder to a topic before passing it on. No state is kept except the
 * button pictures, which are drawn once and shared.
 */
#include "members/windows/Aparencia.h"

#include "core/help/Ajudas.h"
#include "core/windows/BotoesImagem.h"

#include <QFont>
#include <QPixmap>

namespace AparenciaSocios {

namespace {

constexpr quint32 Face = 0xF6F1EC, Escuro = 0x5C3A1B, Branco = 0xFFFFFF;

QFont fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The bevel colours and border width are fixed here, so a change reaches panels and both kinds of
// title alike.
PropertyBag face(quint32 cor, const QString& legenda, quint32 texto, const QFont& f, int alinhamento)
{
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", cor},
            {"ForeColor", texto},        {"Caption", legenda},         {"BorderSize", qint16(2)},
            {"Alignment", alinhamento},  {"Font", f}};
}

}  // namespace

PropertyBag painel(const QString& legenda) { return face(Face, legenda, Escuro, fonte(8, true), 0); }

PropertyBag titulo(const QString& legenda) { return face(Escuro, legenda, Branco, fonte(11, true), 2); }

PropertyBag tituloPainel(const QString& legenda) { return face(Escuro, legenda, Branco, fonte(9, true), 2); }

PropertyBag botao(const QString& legenda)
{
    const auto gradiente = [](const QColor& cor) { return BotoesImagem::Gradiente(cor, {96, 36}); };
    // Static locals are built on the first call, when the application object that QPixmap requires
    // already exists; at namespace scope they would be built too early. Later buttons reuse the
    // same three pictures.
    static const QPixmap normal = gradiente(QColor(0xD8, 0xC3, 0xA5)), foco = gradiente(QColor(0xF0, 0xB0, 0x50)),
                         desactivado = gradiente(QColor(0xD0, 0xD0, 0xD0));
    return {{"BackColor", Face},         {"ForeColor", 0x1B3A5Cu}, {"ForeColorFoco", 0x000000u},
            {"CorEnabled", 0x808080u},   {"Caption", legenda},     {"ImgNrm", normal},
            {"ImgFoc", foco},            {"ImgEna", desactivado},  {"Font", fonte(8, true)}};
}

PropertyBag caixa(const QString& texto)
{
    return {{"BackColor", Branco}, {"CorFoco", 0xE1FFFFu}, {"ForeColorFoco", 0u}, {"AplicarFoco", true},
            {"Font", fonte(9)},     {"Texto", texto}};
}

PropertyBag rotulo(const QString& legenda, bool negrito) { return {{"Caption", legenda}, {"Font", fonte(8, negrito)}}; }


void MostrarAjuda(QWidget* janela, const QString& topico)
{
    Ajudas::MostrarAjuda(QStringLiteral("ajuda\\") + topico, janela);
}

}  // namespace AparenciaSocios
