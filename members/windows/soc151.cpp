/*
 * Edits one member's family as ten rows of boxes with an age label beside each. The constructor
 * builds the controls from a table and wires them; a change of the hidden code label then runs the
 * load. The load keeps both a snapshot of the record and the rows it read: the save goes ahead
 * only over the snapshot, and the conversion compares the rows to decide whether the snapshot may
 * be renewed. A date that the load itself put in a box is remembered per row, so the save can tell
 * it from a typed one.
 */
#include "members/windows/soc151.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/dates/Idade.h"
#include "core/listing/ConsultaSocios.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/GravarSobreOLido.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/FamiliaresSocio.h"
#include "members/windows/Aparencia.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace AparenciaSocios;

const QString Nome = QStringLiteral("soc151");
const QString Legenda = QStringLiteral("Agregados Familiares do Sócio");
// Row l starts at Topo + l * Passo: the first at 420, the tenth at 420 + 9 * 405 = 4065, ending at
// 4410, inside the panel's height of 4560.
constexpr double Topo = 420, Altura = 345, Passo = 405;

// Rows count from 0 in the code and from 1 in the control names: row 0 of "nm" is "nm1", row 9 is
// "nm10".
QString nomeLinha(const char* prefixo, int linha) { return QLatin1String(prefixo) + QString::number(linha + 1); }

QList<ControlDesenho> tabela()
{
    QList<ControlDesenho> t = {
        {Painel, "LbTitulo", {120, 120, 9840, 495}, titulo(Legenda), -1, {}, DesignLayout::Width},
        {Painel, "Painel", {120, 720, 9840, 4560}, painel(), -1, {}, DesignLayout::Width},
    };
    const std::pair<const char*, QRectF> cabecas[] = {{"Nome dos Familiares", {120, 80, 4560, 285}},
                                                      {"Data Nasc.", {4800, 80, 1200, 285}},
                                                      {"Idade", {6060, 80, 660, 285}},
                                                      {"Grau Parentesco", {6840, 80, 2880, 285}}};
    int i = 0;
    // The four headings share the name "Label12" and differ by index, 0 to 3.
    for (const auto& [texto, lugar] : cabecas)
        t.append({Rotulo, "Label12", lugar, rotulo(QString::fromUtf8(texto), true), i++, "Painel"});
    PropertyBag centrada = caixa();
    centrada.add(QStringLiteral("Alinhamento"), 2);
    PropertyBag idade = rotulo(QString());
    idade.add(QStringLiteral("Alignment"), 2);
    // The constructor looks these names up for every row below Linhas, so this count and that
    // constant must stay equal.
    for (int l = 0; l < 10; ++l) {
        const double y = Topo + l * Passo;
        t += {{Caixa, nomeLinha("nm", l), {120, y, 4560, Altura}, caixa(), -1, "Painel"},
              {Caixa, nomeLinha("nc", l), {4800, y, 1200, Altura}, centrada, -1, "Painel"},
              {Rotulo, nomeLinha("id", l), {6060, y, 660, Altura}, idade, -1, "Painel"},
              {Caixa, nomeLinha("pr", l), {6840, y, 2880, Altura}, caixa(), -1, "Painel"}};
    }
    // Built hidden; eventFilter shows it on F12.
    PropertyBag corrigir{{"Caption", QStringLiteral("CORRIGIR BASE")}, {"Visible", false}};
    t += {{"VB.CommandButton", "Command3", {120, 5460, 2400, 495}, corrigir, -1, {}},
          {Botao, "Command2", {6120, 5460, 1800, 495}, botao(QStringLiteral("Gravar")), -1, {}},
          {Botao, "Command1", {8160, 5460, 1800, 495}, botao(QStringLiteral("Voltar")), -1, {}}};
    return t;
}

// The level is read from the main window's label at each call and compared as text, so a change of
// level counts from the next key press.
bool nivel9()
{
    const soc* principal = soc::instance();
    return !principal || principal->Nivel()->caption() == u"9";
}

}  // namespace

soc151::soc151(QWidget* parent) : WindowBase(Nome, Legenda, QSizeF(10080, 6120), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    for (int l = 0; l < Linhas; ++l) {
        m_nm[size_t(l)] = Controlo<Txt>(*this, nomeLinha("nm", l));
        m_nc[size_t(l)] = Controlo<Txt>(*this, nomeLinha("nc", l));
        m_pr[size_t(l)] = Controlo<Txt>(*this, nomeLinha("pr", l));
        m_id[size_t(l)] = Controlo<QLabel>(*this, nomeLinha("id", l));
        const std::array<Txt*, 3> linha = {m_nm[size_t(l)], m_nc[size_t(l)], m_pr[size_t(l)]};
        // The connection must be direct: enter changes the key through the reference, and the
        // sender sees that only if the slot has run before the signal returns.
        for (int c = 0; c < 3; ++c)
            connect(
                linha[size_t(c)], &TextBox::KeyPress, this, [this, l, c](qint16& tecla) { enter(l, c, tecla); },
                Qt::DirectConnection);
        // Qt emits textEdited for the user's typing, not for text set by the program, so the
        // load's own writing leaves the mark in place. Once cleared, even today's date typed back
        // by hand is stored.
        connect(m_nc[size_t(l)]->box(), &QLineEdit::textEdited, this, [this, l] { m_dataPosta[size_t(l)].clear(); });
    }
    // Tab runs down the names, then the dates, then the relationships.
    QWidget* anterior = nullptr;
    for (const auto* coluna : {&m_nm, &m_nc, &m_pr})
        for (Txt* caixa : *coluna) {
            if (anterior)
                setTabOrder(anterior, caixa);
            anterior = caixa;
        }
    // A date box is left when the focus was in it or in a widget inside it and is now in neither.
    // A null new focus, as when the application loses it, also counts as leaving.
    onFocusChange([this](QWidget* antes, QWidget* agora) {
        for (int l = 0; l < Linhas; ++l) {
            Txt* caixaData = m_nc[size_t(l)];
            const auto dentro = [caixaData](QWidget* w) { return w && (w == caixaData || caixaData->isAncestorOf(w)); };
            if (dentro(antes) && !dentro(agora))
                sairData(l);
        }
    });
    // Key events go to the focused control, not to the window, hence a filter on the whole
    // application; the destructor takes it off again.
    qApp->installEventFilter(this);
    AoClicar(*this, QStringLiteral("Command2"), this, [this] { gravar(); });
    AoClicar(*this, QStringLiteral("Command1"), this, [this] { fechar(); });
    connect(Controlo<QPushButton>(*this, QStringLiteral("Command3")), &QPushButton::clicked, this,
            [this] { converter(); });
    // The label gets its "0" before the signal is connected, so building the window loads nothing;
    // the opener's write does.
    m_vaicod = addHiddenLabel(QStringLiteral("vAICOD"), QStringLiteral("0"));
    connect(m_vaicod, &HiddenLabel::changed, this, [this] { carregar(); });
}

soc151::~soc151() { qApp->removeEventFilter(this); }

void soc151::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new soc151; });
}

// The filter sees the events of every window, so F12 is taken only when it is meant for this
// window or a control inside it. Returning true ends the key there; whatever is not taken goes on
// to the base class.
bool soc151::eventFilter(QObject* watched, QEvent* event)
{
    // F12 reaches the window whichever of its controls has the focus.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w)) && isEnabled() && nivel9()) {
            Controlo(*this, QStringLiteral("Command3"))->show();
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

// Runs when the member's code changes and again when the user accepts rereading a record that was
// altered. One call to Ler fills both the rows and m_lido, so the snapshot belongs to the rows
// shown.
void soc151::carregar()
{
    const WaitCursor busy;
    const AgregadosFamiliares::Linhas linhas =
        AgregadosFamiliares::Ler(ConsultaSocios::Val(m_vaicod->caption()), &m_lido);
    m_lidas = linhas;
    // Set ahead of the loop, which uses it both as the date for empty boxes and, through idade, as
    // the reference for the ages.
    m_data = Regional::formatDate(Clock::today());
    for (int l = 0; l < Linhas; ++l) {
        const AgregadosFamiliares::Linha& linha = linhas[size_t(l)];
        m_nm[size_t(l)]->writeTexto(linha.nome);
        m_pr[size_t(l)]->writeTexto(linha.parentesco);
        // An empty date box shows today's date; it is stored blank unless the user changes it.
        const bool vazia = linha.dataNascimento.trimmed().isEmpty();
        m_dataPosta[size_t(l)] = vazia ? m_data : QString();
        m_nc[size_t(l)]->writeTexto(vazia ? m_data : linha.dataNascimento);
        idade(l);
    }
}

// Ages are counted to the date of the load, so they do not shift if the window stays open past
// midnight. Today's date stands in when m_data does not parse.
void soc151::idade(int linha)
{
    // A box holding no date keeps the age shown before.
    if (const std::optional<int> anos =
            Idades::IdadeNaData(m_nc[size_t(linha)]->Texto(), Regional::parseDate(m_data).value_or(Clock::today())))
        m_id[size_t(linha)]->setText(QString::number(*anos));
}

// Rewrites a recognised date in the regional format and then brings the age up to date from the
// box. Text that is no date stays as typed.
void soc151::sairData(int linha)
{
    Txt* caixa = m_nc[size_t(linha)];
    if (const std::optional<QDate> lida = Regional::parseDate(caixa->Texto().trimmed())) {
        const QString texto = Regional::formatDate(*lida);
        if (texto != caixa->Texto())
            caixa->writeTexto(texto);
    }
    idade(linha);
}

// Enter walks along the row, name to date to relationship, then to the name in the next row; after
// the tenth row it goes to the save button, if that can be used. Setting the key to 0 tells the
// sender that it has been dealt with.
void soc151::enter(int linha, int coluna, qint16& tecla)
{
    if (tecla != 13)
        return;
    tecla = 0;
    if (coluna == 0)
        m_nc[size_t(linha)]->setFocus();
    else if (coluna == 1)
        m_pr[size_t(linha)]->setFocus();
    else if (linha + 1 < Linhas)
        m_nm[size_t(linha) + 1]->setFocus();
    else if (QWidget* gravar = Controlo(*this, QStringLiteral("Command2")); gravar->isVisible() && gravar->isEnabled())
        gravar->setFocus();
}

void soc151::gravar()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    auto* botao = Controlo<PushButton>(*this, QStringLiteral("Command2"));
    m_interno = ConsultaSocios::Val(m_vaicod->caption());
    // Disabled before any question is put to the user; the paths below that end without a save
    // enable it again.
    botao->writeEnabled(false);
    AgregadosFamiliares::Linhas linhas;
    for (int l = 0; l < Linhas; ++l) {
        const QString nascimento = m_nc[size_t(l)]->Texto();
        // True when the box still holds the date the load put there: the row is then stored with a
        // blank date. After an edit m_dataPosta is empty and the box's text is stored as it
        // stands.
        const bool posta = !m_dataPosta[size_t(l)].isEmpty() && nascimento == m_dataPosta[size_t(l)];
        linhas[size_t(l)] = {m_nm[size_t(l)]->Texto(), posta ? QString() : nascimento, m_pr[size_t(l)]->Texto()};
    }
    // Names and relationships go to the confirmation with their stored widths and a row label,
    // such as "(linha 3)" for row index 2. Dates are not part of this check.
    QList<TextoGravavel::Campo> campos;
    for (int l = 0; l < Linhas; ++l) {
        const QString linha = QStringLiteral(" (linha %1)").arg(l + 1);
        campos.append(
            {QStringLiteral("Nome dos Familiares") + linha, linhas[size_t(l)].nome, AgregadoFamiliar::LarguraNome});
        campos.append({QStringLiteral("Grau Parentesco") + linha, linhas[size_t(l)].parentesco,
                       AgregadoFamiliar::LarguraParentesco});
    }
    if (!ConfirmarGravacao(this, campos)) {
        botao->writeEnabled(true);
        return;
    }
    // The ten rows are written whole: only over what the window shows.
    using GravarSobreOLido::Fim;
    const GravarSobreOLido::Resultado r = GravarSobreOLido::Gravar(
        this, [this] { return m_lido.current(); }, [&] { return AgregadosFamiliares::Gravar(m_interno, linhas); });
    if (r.fim == Fim::Gravado)
        return;  // the button stays disabled until the window is closed
    botao->writeEnabled(true);
    // Rereading replaces the rows and m_lido together, so the next save is measured against the
    // new record. If the user declines, the typed rows stay and m_lido is still the old snapshot.
    if (r.fim == Fim::Alterado &&
        GravarSobreOLido::LerDeNovo(this, QStringLiteral("o agregado familiar deste sócio"),
                                    QStringLiteral("Deseja ler o agregado familiar como ficou gravado? As alterações "
                                                   "feitas aqui perdem-se.")))
        carregar();
    if (r.fim == Fim::Falhou)
        MsgBox::critical(this, r.falha.text);
}

// The server lock covers the conversion alone. The inner block releases it before the record is
// reread and before a message waits for the user.
void soc151::converter()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    AgregadosFamiliares::Resultado r{AgregadosFamiliares::Conversao::NadaAConverter, {}};
    {
        const ServerLock lock([this] { return Serv::Reservar(this); });
        if (!lock.held())
            return;
        const WaitCursor busy;
        r = AgregadosFamiliares::ConverterLayoutAntigo();
    }
    if (r.estado == AgregadosFamiliares::Conversao::Convertido) {
        // The rows loaded from the older layout are now in the current one: a
        // save after the conversion writes over them, as it would have before.
        RecordSnapshot convertido;
        if (const Failure f = failureOf([&] {
                // The read fills convertido whatever the comparison gives, but it replaces m_lido
                // only if the rows equal those loaded. Rows that differ leave the old snapshot in
                // force, so the save does not write over them unnoticed.
                if (AgregadosFamiliares::Ler(ConsultaSocios::Val(m_vaicod->caption()), &convertido) == m_lidas)
                    m_lido = convertido;
            });
            f)
            FailureLog::tolerate(f);  // the save will find the record changed and say so
    }
    switch (r.estado) {
    case AgregadosFamiliares::Conversao::Convertido: MsgBox::show(this, QMessageBox::NoIcon, r.mensagem); break;
    case AgregadosFamiliares::Conversao::NadaAConverter: MsgBox::info(this, r.mensagem); break;
    case AgregadosFamiliares::Conversao::FormatoDesconhecido:
    case AgregadosFamiliares::Conversao::Falhou: MsgBox::critical(this, r.mensagem); break;
    }
}

void soc151::fechar()
{
    // Only the opener "SOC12" is handled here: it is enabled again and its shade hidden, if it is
    // still open, before this window unloads.
    if (m_obj == u"SOC12")
        if (WindowBase* viewer = WindowRegistry::instance().find(QStringLiteral("SOC12"))) {
            viewer->setEnabled(true);
            if (QWidget* sombra = Controlo(*viewer, QStringLiteral("Sb2")))
                sombra->hide();
        }
    unload();
}
