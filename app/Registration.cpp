/*
 * Builds the lists of file names and record lengths that the start-up checks, and fills the window
 * registry with a factory for each window. The file lists build on one another: the record types'
 * names go into FicheirosDeDados, which FicheirosDoPrograma extends with settings, pictures,
 * events and designs, while RegistosDeDados pairs names with record lengths. RegistarJanelas runs
 * first, before the main window is loaded, but it only stores factories. The lists are computed
 * later, when the factory for "soc" runs: one goes to the window's constructor, the other to the
 * check for cut files.
 */
#include "app/Registration.h"

#include "accounts/model/ImpressaoExtracto.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/windows/SOC37.h"
#include "accounts/windows/Soc231B.h"
#include "accounts/windows/SocCob1.h"
#include "accounts/windows/SocNtRec.h"
#include "accounts/windows/soc32.h"
#include "bank/model/BalcaoBanco.h"
#include "bank/model/DefinicoesPS2.h"
#include "bank/model/FicheirosLancados.h"
#include "bank/model/IconesDebito.h"
#include "bank/windows/Soc39.h"
#include "bank/windows/Soc814.h"
#include "bank/windows/Soc814R.h"
#include "bank/windows/soc141.h"
#include "collection/model/DefinicoesPedidoLiq.h"
#include "collection/model/EstatisticaSaldos.h"
#include "collection/model/LetterComposer.h"
#include "collection/windows/Soc040811.h"
#include "collection/windows/Soc35.h"
#include "collection/windows/Soc5903b.h"
#include "collection/windows/soc040812.h"
#include "collection/windows/soc331.h"
#include "collection/windows/soc332.h"
#include "collection/windows/soc341.h"
#include "communication/model/ContadoresSms.h"
#include "communication/model/Eventos.h"
#include "communication/windows/SocCirc.h"
#include "communication/windows/SocEventos.h"
#include "communication/windows/socMail.h"
#include "communication/windows/socSms.h"
#include "core/colours/CoresListagens.h"
#include "core/effects/OpcoesEfeitos.h"
#include "core/menu/MenuPrincipal.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/Cobrador.h"
#include "core/records/CoresListagem.h"
#include "core/records/DadosColectividade.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaOperador.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/NotaSocio.h"
#include "core/records/ObservacoesSocio.h"
#include "core/records/SituacaoMovimento.h"
#include "core/server/Servidor.h"
#include "core/sheets/ItemModelo.h"
#include "core/startup/CaminhoFundo.h"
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
#include "layouts/model/ContadorImpressao.h"
#include "layouts/windows/CartoesDef.h"
#include "layouts/windows/SOC591.h"
#include "layouts/windows/SocAk2.h"
#include "layouts/windows/SocList.h"
#include "listings/model/SociosAnulados.h"
#include "listings/windows/ListagemEspecial.h"
#include "listings/windows/RelacaoSocios.h"
#include "listings/windows/SocCrit.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/MapaLocalizacao.h"
#include "members/windows/FrFoto.h"
#include "members/windows/FrFoto2.h"
#include "members/windows/SOC12.h"
#include "members/windows/Soc841.h"
#include "members/windows/Soc85.h"
#include "members/windows/SocExtra.h"
#include "members/windows/SocFt.h"
#include "members/windows/SocNota1.h"
#include "members/windows/SocNt1.h"
#include "members/windows/SocObs.h"
#include "members/windows/SocPort.h"
#include "members/windows/soc151.h"
#include "members/windows/soc16.h"
#include "members/windows/soc57a.h"
#include "members/windows/soc84.h"
#include "statistics/windows/Registo.h"

namespace Registration {

// The table is a function-local static, built on the first call and alive until the program ends,
// so callers may keep the reference. While it is empty, the placeholder loop in RegistarJanelas
// registers nothing.
const QList<Janela>& Janelas()
{
    static const QList<Janela> janelas = {};
    return janelas;
}

// The names come from the record types, so a renamed file is followed here without an edit.
// RegistosDeDados repeats nearly the same types by hand, without ContadorCodInt: a new record type
// with its own length has to be added in both places, or its file is tried at the start but not
// checked for a cut record.
QStringList FicheirosDeDados()
{
    return {// The members and what hangs on them.
            FichaSocio::fileName, FichaSocio2::fileName, SubFichaSocio::fileName, FotoSocio::fileName,
            CobradorSocio::fileName, ObservacoesSocio::fileName, NotaSocio::fileName, AgregadoFamiliar::fileName,
            MapaLocalizacao::fileName,
            // The accounts: ledger, totals, settlements, receipts and their numbering.
            MovimentoConta::fileName, ContaCorrente::fileName, LinhaLiquidacao::fileName, CabecalhoRecibo::fileName,
            DocPagamentoRecibo::fileName, LinhaRecibo::fileName, NumeracaoRecibos::fileName,
            SituacaoMovimento::fileName, FicheiroLancado::fileName, AnulacaoSocio::fileName,
            // The codes tables.
            DescricaoMovimento::fileName, CategoriaSocio::fileName, Cobrador::fileName, FichaOperador::fileName,
            BalcaoBanco::fileName, ContadorCodInt::fileName, CriterioAnulacao::fileName,
            // The settings.
            DadosColectividade::fileName, FichaBancaria::fileName, CampoSubFicha::fileName, CoresListagem::fileName,
            DefinicoesPS2::fileName, DefinicoesPedidoLiq::fileName, ContadorSms::fileName};
}

// Starts from the data files and appends, so the result keeps that order: data files first,
// designs last. The list is rebuilt on each call, because the attendance files depend on what the
// events list holds at that moment.
QStringList FicheirosDoPrograma()
{
    QStringList l = FicheirosDeDados();
    // The counters, the lock, the lists and the program's own settings.
    l << ContadorRegistos::ficheiroMovimentos << ContadorRegistos::ficheiroLinhas << Servidor::FicheiroBloqueio
      << Eventos::Ficheiro << MapasLocalizacao::FicheiroLocalidades(1) << OpcoesEfeitos::Ficheiro
      << CaminhoFundo::Ficheiro() << ImpressaoExtracto::FicheiroOpcoes;
    // The pictures read by name: the letters' letterhead, signature and logo,
    // the statistics' bars, the direct debits' icons, the listings' texture.
    l << LetterComposer::Cabecalho << LetterComposer::Assinatura << LetterComposer::LogoMultibanco
      << EstatisticaSaldos::ImagemAno << EstatisticaSaldos::ImagemGeral << IconesDebito::FicheiroAceite
      << IconesDebito::FicheiroRecusado << CoresListagens::Textura;
    // Each listed event's attendance file.
    QStringList eventos;
    // A failure to read the events leaves this list empty and adds no attendance file, but the
    // rest of the names are still gathered. Without the catch, one unreadable list would stop the
    // main window's factory.
    if (const Failure f = failureOf([&] { eventos = Eventos::Ler(); }); f)
        FailureLog::tolerate(f);  // the start-up check names the list itself
    // An event's text becomes part of a file name, so only texts that pass TextoSeguro are turned
    // into one; the others are skipped silently.
    for (const QString& e : std::as_const(eventos))
        if (Eventos::TextoSeguro(e))
            l << Eventos::FicheiroPresencas(e);
    // The designs: the member sheet's, the proposal's, the page headers and
    // every model of every mass-printing mode with its print counters, as the
    // menu names them.
    l << ModelosDesenho::FicheiroFicha << ModelosDesenho::FicheiroProposta;
    // The design names are taken from the labels the menu hands to its windows, so a new menu
    // command with a FileInf label has its files included here without a change.
    for (const MenuPrincipal::Comando& c : MenuPrincipal::Comandos())
        for (const MenuPrincipal::Etiqueta& e : c.etiquetas) {
            // OpFile counts only under the page header action; the same label on a command with
            // another action is ignored.
            if (c.accao == MenuPrincipal::Accao::Cabecalho && e.nome == u"OpFile")
                l << e.valor;
            if (e.nome == u"FileInf") {
                // Models are numbered from 1 up to and including Modelos: a label value of "Abc"
                // gives Abc1.inf, Abc2.inf and so on, followed by one counter file for the whole
                // mode.
                for (int n = 1; n <= ModelosDesenho::Modelos; ++n)
                    l << e.valor + QString::number(n) + QStringLiteral(".inf");
                l << ContadoresImpressao::Ficheiro(e.valor);
            }
        }
    // Several commands may name the same design, and names that differ only in case are one file
    // on Windows. The first spelling met is kept and the order stays as built.
    QStringList unicos;
    for (const QString& f : std::as_const(l))
        if (!unicos.contains(f, Qt::CaseInsensitive))
            unicos << f;
    return unicos;
}

namespace {

// The record types' files whose records have a length of their own (a file
// of 128-byte slots has no cut record).
template <class... R> QList<Arranque::FicheiroDeRegistos> registosDe()
{
    // The fold over the comma operator visits the types from left to right, so the result follows
    // the order of the template arguments.
    QList<Arranque::FicheiroDeRegistos> l;
    // With the default of 128, a type of length 128 adds nothing, while one of 200 adds its name
    // and 200.
    const auto juntar = [&l](const QString& nome, int comprimento) {
        if (comprimento != RecordFile::DefaultLength)
            l.push_back({nome, comprimento});
    };
    (
        [&] {
            // A type that declares no length is passed over at compile time instead of failing to
            // build, so leaving the constant out also leaves its file out of the check.
            if constexpr (requires { R::length; })
                juntar(R::fileName, R::length);
        }(),
        ...);
    return l;
}

}  // namespace

// Each entry holds a file name and its record length; two of them may also receive a function of
// their own that decides whether the file is cut. A type of default length has no entry, so the
// loop below finds nothing to change for it.
QList<Arranque::FicheiroDeRegistos> RegistosDeDados()
{
    QList<Arranque::FicheiroDeRegistos> l =
        registosDe<FichaSocio, FichaSocio2, SubFichaSocio, FotoSocio, CobradorSocio, ObservacoesSocio, NotaSocio,
                   AgregadoFamiliar, MapaLocalizacao, MovimentoConta, ContaCorrente, LinhaLiquidacao, CabecalhoRecibo,
                   DocPagamentoRecibo, LinhaRecibo, NumeracaoRecibos, SituacaoMovimento, FicheiroLancado, AnulacaoSocio,
                   DescricaoMovimento, CategoriaSocio, Cobrador, FichaOperador, BalcaoBanco, CriterioAnulacao,
                   DadosColectividade, FichaBancaria, CampoSubFicha, CoresListagem, DefinicoesPS2, DefinicoesPedidoLiq,
                   ContadorSms>();
    // The two counter files share one length and are added directly, without the default length
    // filter of registosDe.
    for (const QString& contador : {ContadorRegistos::ficheiroMovimentos, ContadorRegistos::ficheiroLinhas})
        l.push_back({contador, ContadorRegistos::length});
    // Files an older version wrote in a shorter layout, converted on request:
    // each is cut, or whole, in the layout its opener tells it is in.
    for (Arranque::FicheiroDeRegistos& f : l) {
        // The loop variable must be a reference, or the function would be set on a copy and lost.
        // Only the function is stored here: the file is opened when the check calls it, not while
        // the list is built.
        if (f.nome == AgregadoFamiliar::fileName)
            f.cortado = [] { return AgregadosFamiliares::FicheiroFamilias::RegistoCortado(); };
        else if (f.nome == FichaBancaria::fileName)
            f.cortado = [] { return FichasBancarias::FicheiroBancario::Abrir().registoCortado(); };
    }
    return l;
}

void RegistarJanelas(WindowRegistry& registry)
{
    // Each factory captures its own copy of the entry, so it does not depend on the loop variable,
    // which is gone by the time a window is created.
    for (const Janela& j : Janelas()) {
        registry.add(j.nome, [j] {
            auto* w = new PlaceholderWindow(j.nome, j.legenda, j.etiquetas);
            if (j.mostra == Janela::AoCarregar)
                w->show();
            // With w as the context object, the connection ends when the window is destroyed, so
            // the captured pointer is not used afterwards. A value other than "2" changes nothing,
            // and does not hide a window already shown.
            if (j.mostra == Janela::PeloModo)
                QObject::connect(w->hiddenLabel(QStringLiteral("PLiq")), &HiddenLabel::changed, w,
                                 [w](const QString& modo) {
                                     if (modo == u"2")
                                         w->show();
                                 });
            return w;
        });
    }
    // A payment that a stopped workstation left half-written is completed
    // before anything reads the accounts.
    registry.add(QStringLiteral("soc"), []() -> WindowBase* {
        // The recovery is passed as a function pointer, so the main window decides when to run it;
        // the file list is computed here, each time the factory runs.
        auto* w = new soc(&PaymentPosting::RecuperarNoArranque, FicheirosDoPrograma());
        // The window is deleted here because no caller will receive it. The null pointer matters:
        // main treats a failed load of "soc" as the end of the program and returns 1.
        if (w->arranqueRecusado()) {  // the member file cannot be read: it has said so
            delete w;
            return nullptr;
        }
        // A file cut inside its last record, and a member record lost, are
        // named once, at the start.
        QList<qint64> danificadas;
        // This call has to stand before the message is composed: it also fills danificadas, and
        // the evaluation order of arguments within a single call is not fixed. An empty message
        // means there is nothing to report, and no box is shown.
        const QList<qint64> perdidas = Arranque::FichasPerdidas(&danificadas);
        if (const QString m = Arranque::MensagemRegistosDanificados(Arranque::FicheirosCortados(RegistosDeDados()),
                                                                    perdidas, danificadas);
            !m.isEmpty())
            soc::mensagem(w, QMessageBox::Warning, m);
        return w;
    });
    // Windows that need no set-up are registered here under a literal name, which must match the
    // text passed to load.
    registry.add(QStringLiteral("Soc298"), [] { return new Soc298; });
    registry.add(QStringLiteral("Web"), [] { return new Web; });
    registry.add(QStringLiteral("Cores2010"), [] { return new Cores2010; });
    registry.add(QStringLiteral("DwnNet"), [] { return new DwnNet; });
    registry.add(QStringLiteral("HelpFrm"), [] { return new HelpFrm; });
    registry.add(QStringLiteral("Ajudar2"), [] { return new Ajudar2; });
    // These classes register themselves, so the names they use are found in their own code, not
    // here.
    VaCrv::Registar(registry);
    CabDesigner::Registar(registry);
    Estatisticas::RegistarJanelas(registry);
    RelacaoSocios::Registar(registry);
    ListagemEspecial::Registar(registry);
    SocCrit::Registar(registry);
    Pesq::Registar(registry);
    soc331::Registar(registry);
    Soc35::Registar(registry);
    Soc040811::Registar(registry);
    Soc5903b::Registar(registry);
    soc332::Registar(registry);
    soc040812::Registar(registry);
    soc341::Registar(registry);
    SOC12::Registar(registry);
    SocFt::Registar(registry);
    FrFoto::Registar(registry);
    FrFoto2::Registar(registry);
    SocPort::Registar(registry);
    SocNt1::Registar(registry);
    SocNota1::Registar(registry);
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
    soc16::Registar(registry);
    SocExtra::Registar(registry);
    soc57a::Registar(registry);
    SocList::Registar(registry);
    SOC591::Registar(registry);
    CartoesDef::Registar(registry);
    SocAk2::Registar(registry);
    SocCirc::Registar(registry);
    socMail::Registar(registry);
    SocEventos::Registar(registry);
    socSms::Registar(registry);
    Soc814::Registar(registry);
    Soc39::Registar(registry);
    soc141::Registar(registry);
    Soc814R::Registar(registry);
}

}  // namespace Registration
