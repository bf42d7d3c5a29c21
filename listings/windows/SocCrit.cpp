/*
 * Edits the ten reasons for annulling a member, as one fixed set that is read when the window
 * opens and written back whole. The controls come from a table, with the ten text boxes sharing
 * one name and told apart by index. The main window is disabled while this one lives and enabled
 * again on leaving. Saving asks for confirmation first, then writes under the server reservation,
 * and a failure leaves the texts in place.
 */
#include "listings/windows/SocCrit.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/server/Serv.h"
#include "core/server/Servidor.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "listings/model/SociosAnulados.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QScreen>

using namespace WindowParts;

namespace {

constexpr double Largura = 5175, Altura = 5910;

QList<ControlDesenho> tabela()
{
    QList<ControlDesenho> t = {
        {"Dunmar.LabelEscuro",
         "LabelEscuro1",
         {60, 60, Largura - 120, 420},
         Painel(Escuro, "Critérios de Anulações de Sócios", Branco),
         -1,
         {}},
        {"Dunmar.LabelEscuro", "LabelEscuro2", {60, 540, Largura - 120, 4560}, Painel(Face), -1, {}},
        {"VB.Label", "Label1", {180, 120, 400, 300}, Legenda("Nº"), -1, "LabelEscuro2"},
        {"VB.Label", "Label2", {720, 120, 2000, 300}, Legenda("Descrição"), -1, "LabelEscuro2"},
    };
    // Rows are 400 apart: index 3 sits at 1680 and is labelled "04". The last box ends at 4425,
    // inside the panel's height of 4560, so an eleventh row would need a taller panel.
    for (int i = 0; i < 10; ++i) {
        const double topo = 480 + i * 400.0;
        t.append({"VB.Label",
                  "Numero",
                  {180, topo + 30, 400, 300},
                  Legenda(QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0'))),
                  i,
                  "LabelEscuro2"});
        t.append({"Quilla.Txt", "Txt1", {720, topo, Largura - 1020, 345}, Caixa(false, 0), i, "LabelEscuro2"});
    }
    t += {{"Marvo.Botao", "Botao2", {Largura - 3180, Altura - 660, 1500, 450}, Botao("Gravar"), -1, {}},
          {"Marvo.Botao", "Botao1", {Largura - 1620, Altura - 660, 1500, 450}, Botao("Voltar"), -1, {}}};
    return t;
}

}  // namespace

SocCrit::SocCrit(QWidget* parent)
    : WindowBase(QStringLiteral("SocCrit"), QStringLiteral("Definir Critérios de Anulação de Sócios"),
                 QSizeF(Largura, Altura), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    AoClicar(*this, QStringLiteral("Botao1"), this, [this] { voltar(); });
    AoClicar(*this, QStringLiteral("Botao2"), this, [this] { gravar(); });
    const WaitCursor busy;
    // Nothing else is done while the reasons are edited.
    if (soc* principal = soc::instance())
        principal->setEnabled(false);
    const SociosAnulados::Criterios c = SociosAnulados::LerCriterios();
    for (int i = 0; i < 10; ++i) {
        auto* caixa = Controlo<Txt>(*this, QStringLiteral("Txt1"), i);
        caixa->writeTexto(c[size_t(i)]);
        // Key 40 moves down a box and 38 up. Other keys give -1, and so does 38 on the first box;
        // 40 on the last gives 10. Both fall outside the range and leave the focus where it is.
        connect(caixa, &Txt::KeyDown, this, [this, i](qint16& tecla, qint16&) {
            const int destino = tecla == 40 ? i + 1 : tecla == 38 ? i - 1 : -1;
            if (destino >= 0 && destino <= 9)
                Controlo(*this, QStringLiteral("Txt1"), destino)->setFocus();
        });
    }
    if (const QScreen* ecra = screen())
        move(ecra->availableGeometry().center() - rect().center());
}

// Covers a window closed without Botao1; after voltar, enabling the main window again changes
// nothing.
SocCrit::~SocCrit()
{
    if (soc* principal = soc::instance())
        principal->setEnabled(true);
}

void SocCrit::gravar()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    auto* botao = Controlo<PushButton>(*this, QStringLiteral("Botao2"));
    SociosAnulados::Criterios textos;
    QList<TextoGravavel::Campo> campos;
    for (int i = 0; i < 10; ++i) {
        textos[size_t(i)] = Controlo<Txt>(*this, QStringLiteral("Txt1"), i)->Texto();
        // The name shown to the user counts from 1, so index 0 is "Critério 1". Each text travels
        // with the width it is checked against.
        campos.append({QStringLiteral("Critério %1").arg(i + 1), textos[size_t(i)], CriterioAnulacao::Largura});
    }
    // A refusal returns before anything is written.
    if (!ConfirmarGravacao(this, campos))
        return;
    Failure falha;
    {
        // The inner block ends the busy pointer before any message box appears.
        const WaitCursor busy;
        falha = SociosAnulados::GravarCriterios(textos, [this] { return Serv::Reservar(this); });
    }
    if (falha) {
        // Serv has told the user when the lock stayed held; the texts stay to be saved again.
        if (falha.text != Servidor::TextoOcupado)
            MsgBox::critical(this, falha.text);
        return;
    }
    // Reached only after a successful save. Nothing here enables the button again, so a further
    // change means reopening the window.
    botao->writeCaption(QStringLiteral("Gravado"));
    botao->writeEnabled(false);
}

void SocCrit::voltar()
{
    // Enabled before this window unloads, because a disabled window cannot take the focus back.
    if (soc* principal = soc::instance())
        principal->setEnabled(true);
    unload();
}

void SocCrit::Registar(WindowRegistry& registo)
{
    registo.add(QStringLiteral("SocCrit"), [] { return new SocCrit; });
}
