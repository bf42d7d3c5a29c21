// The e-mail panel of the batch window: one HTML payment request per listed
// member with an e-mail address and documents up to the panel's date, handed
// to the e-mail window in its payment-request mode. The e-mail window is
// written by name (its subject, attachments, mode, list and count), as any
// window hands it work. A member already in its list is not queued again.
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/PedidoEmail.h"
#include "collection/model/PedidosLote.h"
#include "collection/windows/FRDef.h"
#include "collection/windows/Soc5903b.h"
#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/records/Cobrador.h"
#include "core/records/CoresListagem.h"
#include "core/records/DadosColectividade.h"
#include "core/records/Saldos.h"
#include "core/text/FontesCores.h"
#include "core/windows/ControlTable.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSet>

namespace PL = PedidosLote;

namespace {

// The e-mail window's list columns this hand-over fills.
constexpr int MailNumero = 0, MailNome = 1, MailEmail = 2, MailCodInt = 3, MailMensagem = 5;

}  // namespace

// Works in passes: the parts common to every message are gathered once into base, the codes still
// needing a message are collected, their documents are fetched together, and then each member gets
// a copy of base with his own data, written as a new row of the e-mail window's Grid1.
void Soc5903b::continuarEmail()
{
    QWidget* continuar = Controlo(*this, QStringLiteral("BtImg2"));
    QWidget* info = Controlo(*this, QStringLiteral("InfoMail"));
    // The processEvents calls below let clicks in while the messages are being prepared, so a
    // second start has to be turned away here.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    RestoreOnThrow repor;  // a preparation that fails half way gives the button back
    repor.disable(continuar);
    repor.show(info);
    // Lets the wait panel paint before the file reads hold up the window.
    QCoreApplication::processEvents();

    const QStringList anexos = PedidoEmail::Anexos(QDir::currentPath());
    const CoresListagem cores = CoresListagem::Ler();
    PedidoEmail::Mensagem base;
    base.associacao = RecordFile(DadosColectividade::fileName, DadosColectividade::length).read<DadosColectividade>(1);
    base.corTexto = FontesCores::CorHtml(cores.CorTextoFixo);
    base.corFundo = FontesCores::CorHtml(cores.CorFundoFixo);
    base.corBorda = FontesCores::CorHtml(cores.CorRebordoDados);
    // The order of the attachment list matters: logo, bars, multibanco. QStringList::value gives
    // an empty string for a position the list does not have, so a short list does no harm here.
    base.logo = anexos.value(0);
    base.barras = anexos.value(1);
    base.multibanco = anexos.value(2);
    base.dataExtenso = DataDiasFunc::DataExtenso(Regional::formatDate(Clock::today()));
    base.definicoes = m_frDef->Valores();
    base.localCobranca = marcado("Check1");
    base.pagamentoMultibanco = marcado("Check2");
    base.transferencia = marcado("Check3");
    const double limite = ValorDatas::ValorData(caixa("Txt20")->Texto());
    const std::vector<QString> descricoes = DocumentosPorLiquidar::Descricoes();
    const RecordFile cobradores(Cobrador::fileName, Cobrador::length);

    WindowBase* mail = WindowRegistry::instance().load(QStringLiteral("socMail"));
    auto* lista = mail ? Controlo<MSFlexGrid>(*mail, QStringLiteral("Grid1")) : nullptr;
    if (!mail || !lista) {
        // The restore object is there for exceptions; an ordinary return has to give back the
        // button and hide the wait panel itself.
        continuar->setEnabled(true);
        info->hide();
        return;
    }
    mail->hide();
    EscreverMostrado(Controlo(*mail, QStringLiteral("txtSubject")), texto("Txt21"));
    EscreverMostrado(Controlo(*mail, QStringLiteral("txtAttach")), anexos.join(u';'));
    if (HiddenLabel* modo = mail->hiddenLabel(QStringLiteral("PLiq")))
        modo->setCaption(QStringLiteral("1"));

    // Row 0 holds the headings, so the rows start at 1. Codes are compared as text, so both grids
    // must write a CodInt the same way.
    QSet<QString> naLista;
    for (int r = 1; r < lista->Rows(); ++r)
        naLista.insert(lista->TextMatrix(r, MailCodInt));
    // Every addressee's documents in one pass over the ledger.
    std::vector<double> codigos;
    for (int r = 1; r < m_grid2->Rows(); ++r)
        if (m_grid2->TextMatrix(r, PL::ColVMail) == u"1" && !naLista.contains(m_grid2->TextMatrix(r, PL::ColCodInt)))
            codigos.push_back(m_grid2->TextMatrix(r, PL::ColCodInt).toDouble());
    // The result is keyed by the code as a whole number, which is why the searches below turn the
    // grid text into a double and then a qint64.
    const std::unordered_map<qint64, PL::Documentos> todos = PL::DocumentosDe(codigos, limite, descricoes);
    // A member whose balance can no longer be known is asked no figure.
    QStringList semSaldo;
    for (int r = 1; r < m_grid2->Rows(); ++r)
        if (const auto achados = todos.find(qint64(m_grid2->TextMatrix(r, PL::ColCodInt).toDouble()));
            achados != todos.end() && !achados->second.total && m_grid2->TextMatrix(r, PL::ColVMail) == u"1")
            semSaldo << m_grid2->TextMatrix(r, PL::ColNumero).trimmed();
    // Told once, before the messages are built; the remaining members are still prepared.
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("dos pedidos de liquidação")));
    QElapsedTimer fatia;
    fatia.start();
    for (int r = 1; r < m_grid2->Rows(); ++r) {
        const auto col = [&](int c) { return m_grid2->TextMatrix(r, c); };
        if (col(PL::ColVMail) != u"1" || naLista.contains(col(PL::ColCodInt)))
            continue;
        const auto achados = todos.find(qint64(col(PL::ColCodInt).toDouble()));
        // A member not found in the map is passed over silently, while one without a total was
        // already named in the message above. Past this point the total can be dereferenced.
        if (achados == todos.end() || !achados->second.total)
            continue;
        const PL::Documentos& docs = achados->second;
        PedidoEmail::Mensagem m = base;
        m.numero = col(PL::ColNumero);
        m.nome = col(PL::ColNome);
        m.cobrador = col(PL::ColCobrador).toDouble();
        // The collector's code is also his record number. With zero nothing is read and the
        // default record stays.
        if (m.cobrador > 0)
            m.fichaCobrador = cobradores.read<Cobrador>(qint64(m.cobrador));
        // Keeps only the columns before DocDia.
        for (const QStringList& l : docs.linhas)
            m.documentos.push_back(l.mid(0, PL::DocDia));
        m.total = Cents::euros(*docs.total);
        // The old row count is the index of the new last row: with only the headings n is 1, the
        // grid grows to 2 rows and row 1 is filled.
        const int n = lista->Rows();
        lista->setRows(n + 1);
        lista->setTextMatrix(n, MailNumero, m.numero);
        lista->setTextMatrix(n, MailNome, m.nome);
        lista->setTextMatrix(n, MailEmail, col(PL::ColEmail));
        lista->setTextMatrix(n, MailCodInt, col(PL::ColCodInt));
        lista->setTextMatrix(n, MailMensagem, PedidoEmail::composeRequestHtml(m));
        // A member listed twice in Grid2 therefore gets one message.
        naLista.insert(col(PL::ColCodInt));
        EscreverMostrado(info, QStringLiteral("Aguarde... A preparar E-mail do Sócio Nº ") + m.numero);
        // Events are handled at most once every 40 ms, so a long list does not spend its time
        // repainting.
        if (fatia.elapsed() >= 40) {
            QCoreApplication::processEvents();
            fatia.restart();
        }
        if (guarda.stopRequested())
            return;
    }
    // The heading row is not counted, so 4 rows give 3; rows queued by earlier runs are included.
    EscreverMostrado(Controlo(*mail, QStringLiteral("Numtot")), QString::number(lista->Rows() - 1));
    Controlo(*mail, QStringLiteral("txtSubject"))->hide();
    WindowRegistry::instance().show(QStringLiteral("socMail"));
    m_sb1->hide();
    Controlo(*this, QStringLiteral("Fr5"))->hide();
    info->hide();
    // The loop left the last member's number in this text, so the general wording is put back for
    // the next run.
    EscreverMostrado(info, QStringLiteral("Aguarde... A preparar E-mail"));
    continuar->setEnabled(true);
}
