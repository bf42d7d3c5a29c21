/*
 * Fills the window registry with factories keyed by window name, so that a window added here is
 * built only when its factory runs. Names in the Janelas table get a PlaceholderWindow made from
 * their row; the other windows have classes of their own, added either through a plain factory
 * here or through a registering function kept with their code. RegistarJanelas goes through the
 * table first and then adds the rest.
 */
#include "core/windows/Registration.h"

#include "accounts/windows/SOC37.h"
#include "accounts/windows/Soc231B.h"
#include "accounts/windows/SocCob1.h"
#include "accounts/windows/SocNtRec.h"
#include "accounts/windows/soc32.h"
#include "bank/windows/Soc814.h"
#include "collection/windows/soc331.h"
#include "communication/windows/SocCirc.h"
#include "core/windows/Ajudar2.h"
#include "core/windows/CabDesigner.h"
#include "core/windows/Cores2010.h"
#include "core/windows/DwnNet.h"
#include "core/windows/HelpFrm.h"
#include "core/windows/Pesq.h"
#include "core/windows/PlaceholderWindow.h"
#include "core/windows/Soc298.h"
#include "core/windows/VaCrv.h"
#include "core/windows/Web.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "layouts/windows/SOC591.h"
#include "layouts/windows/SocAk2.h"
#include "layouts/windows/SocList.h"
#include "listings/windows/ListagemEspecial.h"
#include "listings/windows/RelacaoSocios.h"
#include "listings/windows/SocCrit.h"
#include "members/windows/SOC12.h"
#include "members/windows/Soc841.h"
#include "members/windows/Soc85.h"
#include "members/windows/SocFt.h"
#include "members/windows/SocObs.h"
#include "members/windows/soc151.h"
#include "members/windows/soc57a.h"
#include "members/windows/soc84.h"
#include "statistics/windows/Registo.h"

namespace Registration {

// Each row gives the registry name, the caption, the hidden labels to create and, where stated,
// when the window shows itself. The list is built on the first call and shared afterwards, so the
// returned reference stays valid between calls.
const QList<Janela>& Janelas()
{
    // None of the names added directly further down appears in this table. A window that gets a
    // class of its own needs its row removed, or its name would be registered twice.
    static const QList<Janela> janelas = {
        // Member records
        {"SocNt1", "Bloco de Notas - De um Sócio", {"CodInt"}},
        {"SocNota1", "Bloco de Notas - De todos os Sócios em Geral", {}},
        {"FrFoto", "Fotografia - Album", {}},
        {"FrFoto2", "Fotografia - Listagem", {}},
        {"SocExtra", "Relação de Sócios por Campo Extra", {"Marca"}},
        {"SocPort", "Mapas de Localização", {}},
        // Current accounts, payments and receipts
        // Debts and collection
        {"soc332", "Documentos por Receber - De todos os Sócios", {}},
        {"Soc35", "Balancete de Sócios", {}},
        {"Soc5903b", "Pedidos de Liquidação", {"CodInt"}},
        {"Soc040811", "Mapa de Cobrança - Geral p/ Saldos c/corrente", {}},
        {"soc040812", "Mapa de Cobrança - Discriminado doc. a doc.", {}},
        {"soc341", "Histórico de Movimentos", {}},
        // Layout designer and mass printing
        {"CartoesDef", "Desenho de Modelos", {"OpFile"}},
        // Bank direct debits
        {"soc141", "Ficha Bancária do Sócio", {"vAICOD"}},
        {"Soc814R", "Importação de Ficheiro Tipo [PS2] Banco/Pagtºs", {}},
        {"Soc39", "Definições de Situação de Movimentos", {}},
        // Member communication and events
        {"socMail", "Enviar E-mail aos Sócios", {"PLiq", "Topo", "CDInt"}, Janela::PeloModo},
        {"socSms", "Enviar SMS para o Telemóvel dos Sócios", {"CDInt"}},
        {"SocSmsAniv", "Enviar SMS Feliz aniversário aos Sócios", {}},
        {"SocEventos", "Relação de Sócios presentes num evento", {"Apresenta"}},
    };
    return janelas;
}

void RegistarJanelas(WindowRegistry& registry)
{
    for (const Janela& j : Janelas()) {
        // The factory can run long after this loop has ended, so it carries its own copy of the
        // row.
        registry.add(j.nome, [j] {
            auto* w = new PlaceholderWindow(j.nome, j.legenda, j.etiquetas);
            // Shown as soon as it is built; in the other modes the window leaves the factory still
            // hidden.
            if (j.mostra == Janela::AoCarregar)
                w->show();
            // Such a window stays hidden until a caller writes 2 into PLiq; another value only
            // changes the text it displays. The row must list PLiq among its labels, as socMail
            // does, because the connection needs that label to exist.
            if (j.mostra == Janela::PeloModo)
                QObject::connect(w->hiddenLabel(QStringLiteral("PLiq")), &HiddenLabel::changed, w,
                                 [w](const QString& modo) {
                                     if (modo == u"2")
                                         w->show();
                                 });
            return w;
        });
    }
    // The plain factories only construct their window; showing it is left to its constructor or to
    // whoever loads it.
    registry.add(QStringLiteral("soc"), [] { return new soc; });
    registry.add(QStringLiteral("Soc298"), [] { return new Soc298; });
    registry.add(QStringLiteral("Web"), [] { return new Web; });
    registry.add(QStringLiteral("Cores2010"), [] { return new Cores2010; });
    registry.add(QStringLiteral("DwnNet"), [] { return new DwnNet; });
    registry.add(QStringLiteral("HelpFrm"), [] { return new HelpFrm; });
    registry.add(QStringLiteral("Ajudar2"), [] { return new Ajudar2; });
    // These windows register themselves, which keeps what happens at load beside the window's own
    // code: Pesq, for one, shows itself when loaded.
    VaCrv::Registar(registry);
    CabDesigner::Registar(registry);
    Estatisticas::RegistarJanelas(registry);
    RelacaoSocios::Registar(registry);
    ListagemEspecial::Registar(registry);
    SocCrit::Registar(registry);
    Pesq::Registar(registry);
    soc331::Registar(registry);
    SOC12::Registar(registry);
    SocFt::Registar(registry);
    registry.add(QStringLiteral("SocCob1"), [] { return new SocCob1; });
    registry.add(QStringLiteral("SOC37"), [] { return new SOC37; });
    Soc231B::Registar(registry);
    soc32::Registar(registry);
    SocNtRec::Registar(registry);
    soc84::Registar(registry);
    Soc841::Registar(registry);
    Soc85::Registar(registry);
    SocObs::Registar(registry);
    soc151::Registar(registry);
    soc57a::Registar(registry);
    SocList::Registar(registry);
    SOC591::Registar(registry);
    SocAk2::Registar(registry);
    SocCirc::Registar(registry);
    Soc814::Registar(registry);
}

}  // namespace Registration
