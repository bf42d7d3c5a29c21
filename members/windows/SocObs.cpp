/*
 * Edits the four observation texts kept for one member: awards, posts, punishments and other
 * remarks. Whoever opens the window sets the CodInt label, and that change loads the texts into
 * the boxes together with the snapshot m_lido. A save sends all four back at once and goes ahead
 * only if the record still matches the snapshot; otherwise the user may read it again. Printing
 * uses the boxes as they stand. The observations file is created, if need be, while the window is
 * being built, before a member can be loaded.
 */
#include "members/windows/SocObs.h"

#include "OCX/frame/PushButton.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/records/CoresListagem.h"
#include "core/records/ObservacoesSocio.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/GravarSobreOLido.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/WindowRegistry.h"
#include "members/model/ImpressaoObservacoes.h"
#include "members/model/ObservacoesEdicao.h"
#include "members/windows/Aparencia.h"
#include "platform/text/TextMeasurer.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QTextEdit>

namespace {

using namespace AparenciaSocios;

const QString Nome = QStringLiteral("SocObs");
const QString Legenda = QStringLiteral("Observações");
const QString CaixaTexto = QStringLiteral("RichTextLib.RichTextBox");
// The index ties box, title and stored text together: Text3, Titulos[2] and textos[2] are all
// Castigos. A change of order in one list has to be made in the others, or a text would be saved
// as another kind.
constexpr const char* Caixas[] = {"Text1", "Text2", "Text3", "Text4"};
// The captions over the boxes, as the question before a save names them.
const QString Titulos[] = {QStringLiteral("Louvores e Distinções"), QStringLiteral("Cargos"),
                           QStringLiteral("Castigos"), QStringLiteral("Outras Observações")};

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    return {
        {Painel, "Lb1", {120, 120, 10560, 495}, titulo(Legenda), -1, {}, L::Width},
        {Rotulo, "Label1", {120, 720, 5280, 285}, rotulo(QStringLiteral("Louvores e Distinções"), true), -1, {}},
        {Rotulo, "Label2", {5520, 720, 5160, 285}, rotulo(QStringLiteral("Cargos"), true), -1, {}},
        {CaixaTexto, "Text1", {120, 1020, 5280, 2640}, {}, -1, {}},
        {CaixaTexto, "Text2", {5520, 1020, 5160, 2640}, {}, -1, {}},
        {Rotulo, "Label3", {120, 3780, 5280, 285}, rotulo(QStringLiteral("Castigos"), true), -1, {}},
        {Rotulo, "Label4", {5520, 3780, 5160, 285}, rotulo(QStringLiteral("Outras Observações"), true), -1, {}},
        {CaixaTexto, "Text3", {120, 4080, 5280, 2640}, {}, -1, {}},
        {CaixaTexto, "Text4", {5520, 4080, 5160, 2640}, {}, -1, {}},
        {Botao, "BtImg1", {4920, 6900, 1800, 495}, botao(QStringLiteral("Gravar")), -1, {}},
        {Botao, "BtImg2", {6900, 6900, 1800, 495}, botao(QStringLiteral("Imprimir")), -1, {}},
        {Botao, "Botao1", {8880, 6900, 1800, 495}, botao(QStringLiteral("Voltar")), -1, {}},
    };
}

}  // namespace

SocObs::SocObs(QWidget* parent) : WindowBase(Nome, Legenda, QSizeF(10800, 7560), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    for (const char* nome : Caixas) {
        auto* caixa = Controlo<QTextEdit>(*this, QLatin1String(nome));
        // Loading and saving both go through plain text, so formatting is kept out from the start.
        caixa->setAcceptRichText(false);
        caixa->setReadOnly(false);
        caixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        caixa->setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    }
    AoClicar(*this, QStringLiteral("BtImg1"), this, [this] { gravar(); });
    AoClicar(*this, QStringLiteral("BtImg2"), this, [this] { imprimir(); });
    AoClicar(*this, QStringLiteral("Botao1"), this, [this] { fechar(); });
    m_codInt = addHiddenLabel(QStringLiteral("CodInt"), QStringLiteral("0"));
    // Connected after the label has its starting 0, and after the boxes exist, since carregar
    // writes to them.
    connect(m_codInt, &HiddenLabel::changed, this, [this] { carregar(); });
    criarFicheiro();
}

void SocObs::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new SocObs; });
}

double SocObs::codInt() const { return ConsultaSocios::Val(m_codInt->caption()); }

// Speaks up only when the file was created or could not be. The other three outcomes are passed
// over in silence, and the window opens in each case.
void SocObs::criarFicheiro()
{
    Failure motivo;
    switch (ObservacoesSocios::CriarFicheiroSeFaltar(&motivo)) {
    case ObservacoesSocios::Criacao::Criado:
        MsgBox::show(this, QMessageBox::NoIcon,
                     QStringLiteral("Foi criado um ficheiro que controlará as observações a registar."));
        break;
    case ObservacoesSocios::Criacao::Falhou: MsgBox::critical(this, motivo.text); break;
    case ObservacoesSocios::Criacao::JaExistia:
    case ObservacoesSocios::Criacao::SoLeitura:
    case ObservacoesSocios::Criacao::SemSocios: break;
    }
}

// Texts and snapshot come from the same read, so m_lido describes what the boxes show. Reading
// again replaces whatever was typed and not saved.
void SocObs::carregar()
{
    const WaitCursor busy;
    const ObservacoesSocios::Textos textos = ObservacoesSocios::Ler(codInt(), &m_lido);
    for (int i = 0; i < 4; ++i)
        Controlo<QTextEdit>(*this, QLatin1String(Caixas[i]))->setPlainText(textos[size_t(i)]);
}

// The button goes off before the question and comes back on each path that does not end in a save,
// so the user can try again. The texts are copied from the boxes once, and that copy is both what
// is confirmed and what is written.
void SocObs::gravar()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    auto* botao = Controlo<PushButton>(*this, QStringLiteral("BtImg1"));
    botao->writeEnabled(false);
    ObservacoesSocios::Textos textos;
    for (int i = 0; i < 4; ++i)
        textos[size_t(i)] = Controlo<QTextEdit>(*this, QLatin1String(Caixas[i]))->toPlainText();
    QList<TextoGravavel::Campo> campos;
    for (int i = 0; i < 4; ++i)
        campos.append({Titulos[i], ObservacoesSocios::ParaFicheiro(textos[size_t(i)]), ObservacoesSocio::Largura});
    if (!ConfirmarGravacao(this, campos)) {
        botao->writeEnabled(true);
        return;
    }
    // The four texts are written whole: only over what the boxes show.
    using GravarSobreOLido::Fim;
    // The first function tells whether the record is still the one read, and the second writes it.
    // A failed write leaves m_lido alone, so a new try is still compared with the last good read.
    const GravarSobreOLido::Resultado r = GravarSobreOLido::Gravar(
        this, [this] { return m_lido.current(); },
        [&] {
            Failure falha = ObservacoesSocios::Gravar(codInt(), textos);
            if (!falha)
                ObservacoesSocios::Ler(codInt(), &m_lido);  // a later save starts from this one
            return falha;
        });
    if (r.fim == Fim::Gravado) {
        // One save per opening.
        botao->writeCaption(QStringLiteral("Gravado"));
        return;
    }
    botao->writeEnabled(true);
    // If the user declines, the boxes keep their text and the old snapshot stays, so another save
    // finds the same difference.
    if (r.fim == Fim::Alterado &&
        GravarSobreOLido::LerDeNovo(this, QStringLiteral("as observações deste sócio"),
                                    QStringLiteral("Deseja ler as observações como ficaram gravadas? As alterações "
                                                   "feitas aqui perdem-se.")))
        carregar();
    if (r.fim == Fim::Falhou)
        MsgBox::critical(this, r.falha.text);
}

// Prints the boxes, including changes not yet saved.
void SocObs::imprimir()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    ObservacoesSocios::Textos textos;
    for (int i = 0; i < 4; ++i)
        textos[size_t(i)] = Controlo<QTextEdit>(*this, QLatin1String(Caixas[i]))->toPlainText();
    const WaitCursor busy;
    const double codigo = codInt();
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            // With no member, or without the member file, an empty record is used and the texts
            // are still printed. The number is tested first, so the file is not looked for when
            // the code is 0.
            const FichaSocio socio =
                codigo > 0 && GerirFicheiros::FicheiroExiste(FichaSocio::fileName)
                    ? RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(qint64(codigo))
                    : FichaSocio{};
            FontMetricsMeasurer medidor(nullptr, ScaleMode::Centimetres);
            return ImpressaoObservacoes::Compor(socio, textos, CoresListagem::Ler(), Clock::today(), medidor, spool);
        },
        ImpressaoSpool::Saida(true));
}

void SocObs::fechar()
{
    // Only when m_obj names SOC12 is there a window to give back: its shadow is hidden and it is
    // enabled before this one unloads. If it has been closed meanwhile, the step is skipped.
    if (m_obj == u"SOC12")
        if (WindowBase* viewer = WindowRegistry::instance().find(QStringLiteral("SOC12"))) {
            if (QWidget* sombra = Controlo(*viewer, QStringLiteral("Sb2")))
                sombra->hide();
            viewer->setEnabled(true);
        }
    unload();
}
