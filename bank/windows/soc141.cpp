/*
 * Edits one member's bank details and the state of the direct debit authorisation, and prints or
 * previews that authorisation. The member number arrives as the caption of the hidden label
 * vAICOD, whose change runs carregar; that fills the boxes, keeps a snapshot of the record in
 * m_lida and works out the creditor reference. While the user types, key handlers move the focus
 * along the NIB parts, and focoSaiu turns each departure into a bank lookup, a branch lookup, a
 * check digit calculation or a NIB check. gravar depends on a successful carregar, because it
 * writes only for the number in m_codInt and compares the stored record with m_lida. imprimir
 * reads the boxes alone.
 */
#include "bank/windows/soc141.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "accounts/model/PaymentPosting.h"
#include "bank/model/AutorizacaoDebito.h"
#include "bank/model/BalcaoBanco.h"
#include "bank/model/DadosBancariosSocio.h"
#include "core/files/RecordFile.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/SituacaoMovimento.h"
#include "core/records/nibS.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/text/TextoUtil.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/GravarSobreOLido.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <exception>

using namespace WindowParts;

namespace {

constexpr double Largura = 9600, Altura = 7800;
constexpr qint16 TeclaEnter = 13, TeclaBackspace = 8;
// These colours keep blue in the high byte and red in the low one, so 0x0000FF is red and 0x800000
// a dark blue.
constexpr quint32 Azul = 0x800000, Vermelho = 0x0000FF, VerdeClaro = 4784044;

// One row per editable box. The constructor limits typing with it, and gravar builds both the save
// question and the record from it.
struct Campo {
    const char* nome;
    int largura;          // the field's width in the record
    const char* legenda;  // as the save's question names it
};
// The order is tied to the destino array in gravar, which pairs by index: moving a row here
// without moving its pointer there would store a value in another field. The last four widths, 4 +
// 4 + 11 + 2, make the 21 digits of a NIB, and those rows share one legend.
const Campo Campos[] = {{"Banco", 60, "Banco"},
                        {"BnkMora", 50, "Morada do banco"},
                        {"Agencia", 30, "Agência"},
                        {"BnkPostal", 40, "C.Postal"},
                        {"Titular", 40, "Nome do titular"},
                        {"TitMora", 40, "Morada do titular"},
                        {"TitLoca", 30, "Localidade do titular"},
                        {"CodBanco", 4, "NIB"},
                        {"CodBalcao", 4, "NIB"},
                        {"NumConta", 11, "NIB"},
                        {"Dc", 2, "NIB"}};

// All fixed labels share the name LbRotulo and differ by index. n is taken by reference and
// advanced here, so each call gets the next free index, whichever panel the label goes to.
void rotulo(QList<ControlDesenho>& t, const QString& painel, int& n, const char* texto, QRectF lugar)
{
    t.append({"VB.Label", "LbRotulo", lugar, Legenda(QString::fromUtf8(texto)), n++, painel});
}

// Builds the layout as data for ConstruirControlos. The panels come first and later entries name
// them as parent, with coordinates counted from the panel's corner; an empty parent places the
// control on the window itself.
QList<ControlDesenho> tabela()
{
    const double w = Largura;
    QList<ControlDesenho> t = {
        {"Dunmar.LabelEscuro",
         "Lb1",
         {120, 120, w - 240, 420},
         Painel(Escuro, "Autorização de Débito em Conta Bancária", Branco),
         -1,
         {}},
        {"Dunmar.LabelEscuro", "Fr1", {120, 660, w - 240, 1900}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro", "Fr2", {120, 2640, w - 240, 1640}, Painel(Face), -1, {}},
    };
    int n = 0;
    rotulo(t, "Fr1", n, "Elementos do Estabelecimento Bancário", {120, 60, 5000, 300});
    // Adds a label and its text box as a pair: the box starts where the label's width ends, and
    // the label sits 30 lower so that the two texts line up. "Banco" at x 120 with a label of 1200
    // gets its box at 1320.
    const auto linha = [&](const char* painel, const char* legenda, const char* nome, double x, double y,
                           double larguraLegenda, double largura) {
        rotulo(t, QString::fromLatin1(painel), n, legenda, {x, y + 30, larguraLegenda, 300});
        t.append({"Quilla.Txt",
                  nome,
                  {x + larguraLegenda, y, largura, 345},
                  Caixa(false, 0),
                  -1,
                  QString::fromLatin1(painel)});
    };
    linha("Fr1", "Banco.......:", "Banco", 120, 420, 1200, 7900);
    linha("Fr1", "Morada.....:", "BnkMora", 120, 840, 1200, 7900);
    linha("Fr1", "Agência....:", "Agencia", 120, 1260, 1200, 3900);
    linha("Fr1", "C.Postal", "BnkPostal", 5300, 1260, 800, 3000);
    rotulo(t, "Fr2", n, "Elementos do Titular da Conta", {120, 60, 5000, 300});
    linha("Fr2", "Nome.......:", "Titular", 120, 400, 1200, 7900);
    linha("Fr2", "Morada....:", "TitMora", 120, 800, 1200, 7900);
    linha("Fr2", "Localidade:", "TitLoca", 120, 1160, 1200, 7900);
    // One text, shown on two lines.
    rotulo(t, {}, n,
           "     Indique 1º o nib da conta bancária para activar o sistema de pagamentos via transferência bancária "
           "automática.",
           {120, 4340, w - 240, 280});
    rotulo(t, {}, n, "No caso de não ter autorização do sócio elimine o nib.", {120, 4600, w - 240, 280});
    rotulo(t, {}, n, "NIB....................:", {240, 5150, 1500, 300});
    const struct {
        const char* nome;
        const char* legenda;
        double x, largura;
    } nib[] = {{"CodBanco", "Cód.Banco", 1800, 800},
               {"CodBalcao", "Cód.Balcão", 2660, 800},
               {"NumConta", "Número de Conta", 3520, 1800},
               {"Dc", "D.C.", 5380, 600}};
    for (const auto& c : nib) {
        rotulo(t, {}, n, c.legenda, {c.x, 4820, c.largura + 200, 300});
        t.append({"Quilla.Txt", c.nome, {c.x, 5120, c.largura, 345}, Caixa(true, 2), -1, {}});
    }
    t += {{"Dunmar.LabelEscuro", "Label2", {6100, 5120, 2000, 345}, Painel(VerdeClaro, {}, Azul), -1, {}}};
    rotulo(t, {}, n, "ADC....:", {240, 5650, 1500, 300});
    t.append({"Quilla.Txt", "Txt1", {1800, 5620, 2200, 345}, Caixa(false, 2), -1, {}});
    rotulo(t, {}, n, "Situação do último movimento..:", {240, 6100, 2600, 300});
    t.append({"Dunmar.LabelEscuro", "Label5", {2900, 6080, 6000, 345}, Painel(Face, {}, Azul, 0), -1, {}});
    // Four buttons at a pitch of 1740 are set against the right edge: x starts at 9600 - 120 -
    // 6960 = 2520, and the last one spans 7740 to 9420. "Actualizar Base" ends at 2140, so it fits
    // to their left when it is shown.
    double x = w - 120 - 4 * 1740.0;
    for (const auto& [nome, texto] : {std::pair{"Botao2", "Ver Antes"}, std::pair{"Botao1", "Imprimir"},
                                      std::pair{"Grava", "Gravar"}, std::pair{"Command1", "Voltar"}}) {
        t.append({"Kestrin.BtImg", nome, {x, Altura - 840, 1680, 495}, Botao(QString::fromUtf8(texto)), -1, {}});
        x += 1740;
    }
    t.append({"Kestrin.BtImg", "Command2", {240, Altura - 840, 1900, 495}, Botao("Actualizar Base"), -1, {}});
    return t;
}

// Cancelling gives nullopt, which stays distinct from an accepted but empty answer.
std::optional<QString> perguntaPadrao(QWidget* dono)
{
    bool ok = false;
    const QString r =
        QInputDialog::getText(dono, DadosBancariosSocio::TituloCredor, DadosBancariosSocio::PerguntaCredor,
                              QLineEdit::Normal, QStringLiteral("0"), &ok);
    return ok ? std::optional<QString>(r) : std::nullopt;
}

// The question lives in a function-local static, created on first use and shared by every window
// of this class; setPerguntaCredor replaces it through the returned reference.
soc141::PerguntaCredor& perguntaCredor()
{
    static soc141::PerguntaCredor p = perguntaPadrao;
    return p;
}

// Accepts the ASCII digits 0 to 9 only, so spaces, signs and the digits of other scripts fail, and
// so does an empty text. The callers use it to keep partial input away from the NIB arithmetic.
bool numerico(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

soc141::soc141(QWidget* parent)
    : WindowBase(QStringLiteral("soc141"), QStringLiteral("Autorização de Débito em Conta Bancária"),
                 QSizeF(Largura, Altura), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    // A hint for a window with no member loaded yet; carregar overwrites it with the stored bank
    // name, even when that is blank.
    escrever(QStringLiteral("Banco"), QStringLiteral("     Estes dados são automáticos ao colocar o NIB."));
    for (const Campo& c : Campos)
        caixa(QString::fromLatin1(c.nome))->box()->setMaxLength(c.largura);
    Controlo(*this, QStringLiteral("Label2"))->hide();
    Controlo(*this, QStringLiteral("Command2"))->hide();
    addHiddenLabel(QStringLiteral("Label1"), QStringLiteral("0"));
    HiddenLabel* codigo = addHiddenLabel(QStringLiteral("vAICOD"), QStringLiteral("0"));
    // Connected after the label received its initial "0", so building the window does not start a
    // load.
    connect(codigo, &HiddenLabel::changed, this, &soc141::carregar);

    AoClicar(*this, QStringLiteral("Command1"), this, [this] { unload(); });
    AoClicar(*this, QStringLiteral("Grava"), this, [this] { gravar(); });
    AoClicar(*this, QStringLiteral("Botao1"), this, [this] { imprimir(QStringLiteral("1")); });
    AoClicar(*this, QStringLiteral("Botao2"), this, [this] { imprimir(QStringLiteral("0")); });
    AoClicar(*this, QStringLiteral("Command2"), this,
             [this] { MsgBox::info(this, FichasBancarias::ConverterLayoutAntigo()); });

    // Enter moves on; the NIB parts move on by themselves once full.
    const std::pair<const char*, const char*> seguinte[] = {
        {"Titular", "TitMora"},    {"TitMora", "TitLoca"},   {"TitLoca", "CodBanco"},  {"Banco", "BnkMora"},
        {"BnkMora", "Agencia"},    {"Agencia", "BnkPostal"}, {"BnkPostal", "Titular"}, {"CodBanco", "CodBalcao"},
        {"CodBalcao", "NumConta"}, {"NumConta", "Dc"}};
    for (const auto& [de, para] : seguinte) {
        const QString origem = QString::fromLatin1(de), destino = QString::fromLatin1(para);
        // A width of 0 turns the automatic advance off: those boxes move on with Enter alone.
        const int largura = origem == u"CodBanco" || origem == u"CodBalcao" ? 4 : origem == u"NumConta" ? 11 : 0;
        const bool esvaziar = origem == u"CodBanco" || origem == u"CodBalcao";
        // The connection must be direct because the handler changes tecla by reference: setting it
        // to 0 swallows the key only if that happens before the sender carries on.
        connect(
            caixa(origem), &TextBox::KeyPress, this,
            [this, origem, destino, largura, esvaziar](qint16& tecla) {
                if (tecla == TeclaEnter) {
                    tecla = 0;
                    // Enter on the bank or branch code empties the next part, since a branch or
                    // account typed for the previous code would no longer belong to it.
                    if (esvaziar)
                        escrever(destino, {});
                    caixa(destino)->setFocus();
                } else if (largura > 0 && tecla != TeclaBackspace && texto(origem).size() == largura - 1) {
                    // The typed character lands here first, then the focus moves on.
                    Txt* t = caixa(origem);
                    // KeyPress comes before the character is in the box, so a 4-digit code is
                    // about to be full when it holds 3. The text is remembered and compared in the
                    // queued call: if the key was rejected and nothing changed, the focus stays.
                    const QString quando = texto(origem);
                    QMetaObject::invokeMethod(
                        this,
                        [this, t, destino, quando] {
                            if (t->Texto() != quando)
                                caixa(destino)->setFocus();
                        },
                        Qt::QueuedConnection);
                }
            },
            Qt::DirectConnection);
    }
    connect(
        caixa(QStringLiteral("Dc")), &TextBox::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == TeclaEnter || texto(QStringLiteral("Dc")).size() == 1) {
                if (tecla == TeclaEnter)
                    tecla = 0;
                // Queued so that the second digit is in the box before the focus leaves; that
                // departure makes focoSaiu call dcSaiu, which reads the complete pair.
                QMetaObject::invokeMethod(
                    this, [this] { Controlo(*this, QStringLiteral("Command1"))->setFocus(); }, Qt::QueuedConnection);
            }
        },
        Qt::DirectConnection);
    onFocusChange([this](QWidget* antes, QWidget* agora) { focoSaiu(antes, agora); });
}

void soc141::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("soc141"), [] { return new soc141; });
}

// An empty function brings the standard dialog back. The replacement applies to all windows of
// this class, including those already open.
void soc141::setPerguntaCredor(PerguntaCredor pergunta)
{
    perguntaCredor() = pergunta ? std::move(pergunta) : PerguntaCredor(perguntaPadrao);
}

Txt* soc141::caixa(const QString& nome) const { return Controlo<Txt>(*this, nome); }

// Reads a text box or, failing that, a caption, so callers can use one name space for both. An
// unknown name gives an empty text rather than an error.
QString soc141::texto(const QString& nome) const
{
    if (Txt* t = caixa(nome))
        return t->Texto();
    if (auto* l = Controlo<CaptionBase>(*this, nome))
        return l->Caption();
    return {};
}

void soc141::escrever(const QString& nome, const QString& texto)
{
    if (Txt* t = caixa(nome))
        t->writeTexto(texto);
    else if (auto* c = Controlo<ControlBase>(*this, nome))
        c->writeMember(QStringLiteral("Caption"), texto);
}

// Loads in a fixed order: check the number, read the member's record, snapshot and read the bank
// record, show its state, then build the reference. Any early exit leaves the save button
// disabled.
void soc141::carregar(const QString& codigo)
{
    const WaitCursor espera;
    QWidget* grava = Controlo(*this, QStringLiteral("Grava"));
    bool ok = false;
    m_codInt = codigo.trimmed().toDouble(&ok);
    // A record that cannot be read must not be saved over with blanks.
    const auto falhou = [&] { grava->setEnabled(false); };
    // Only whole numbers from 1 to the largest signed 32-bit value pass: "12.5" parses but differs
    // from its floor of 12, and "abc" does not parse. Resetting m_codInt to 0 also makes gravar
    // return at once, whatever the button's state.
    if (!ok || m_codInt < 1 || m_codInt != std::floor(m_codInt) || m_codInt > 2147483647.0) {
        m_codInt = 0;
        falhou();
        return;
    }
    // Needed on every load, because an earlier failure or a successful save left the button
    // disabled.
    grava->setEnabled(true);
    // A read that raises (a file that cannot be read) leaves nothing to save over either.
    const auto seFalhar = qScopeGuard([&, antes = std::uncaught_exceptions()] {
        // The guard runs on every exit from the method. Comparing with the count taken at the
        // start tells unwinding caused by an exception raised here from a normal return.
        if (std::uncaught_exceptions() > antes)
            falhou();
    });
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const auto socio =
        socios.readFields<&FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade>(qint64(m_codInt));
    if (socios.error()) {
        falhou();
        return;
    }
    // Fills only the boxes that are blank, so an account holder stored with the bank details, who
    // may be someone other than the member, is not replaced.
    const auto titular = [&] {
        const std::pair<const char*, QString> t[] = {{"Titular", socio.Nome.trimmed()},
                                                     {"TitMora", socio.Morada.trimmed()},
                                                     {"TitLoca", socio.Localidade.trimmed()}};
        for (const auto& [nome, valor] : t)
            if (texto(QString::fromLatin1(nome)).trimmed().isEmpty())
                escrever(QString::fromLatin1(nome), valor);
    };
    titular();
    // Taken first: a change between it and the read makes the save ask, never
    // overwrite. A file in the older layout is shown as it is; its save is
    // refused until it is converted.
    const FichasBancarias::FicheiroBancario bancos = FichasBancarias::FicheiroBancario::Abrir();
    m_lida = bancos.instantaneo(qint64(m_codInt));
    const FichaBancaria f = bancos.ler(qint64(m_codInt));
    const std::pair<const char*, QString> campos[] = {
        {"Banco", f.NomeBanco},           {"BnkMora", f.MoradaBanco}, {"Agencia", f.Agencia},
        {"BnkPostal", f.LocalidadeBanco}, {"Titular", f.NomeTitular}, {"TitMora", f.MoradaTitular},
        {"TitLoca", f.LocalidadeTitular}, {"CodBanco", f.CodBanco},   {"CodBalcao", f.CodBalcao},
        {"NumConta", f.NumConta},         {"Dc", f.DigitosControlo}};
    for (const auto& [nome, valor] : campos)
        escrever(QString::fromLatin1(nome), valor.trimmed());
    auto* situacao = Controlo<ControlBase>(*this, QStringLiteral("Label5"));
    // The state of the last movement is shown only beside a valid NIB: red for a value above 0,
    // blue otherwise. With an invalid NIB the caption is cleared, so nothing remains from the
    // member shown before.
    if (nibS::ValidaNIB(f.NIB()) == nibS::NIBValido) {
        situacao->writeMember(QStringLiteral("ForeColor"), f.SituacaoUltMov > 0 ? Vermelho : Azul);
        situacao->writeMember(QStringLiteral("Caption"), SituacoesMovimento::TextoSituacao(f.SituacaoUltMov));
    } else {
        situacao->writeMember(QStringLiteral("Caption"), QString());
    }
    adc();
    // Repeated because the loop above wrote the bank record's values, blanks included. A member
    // without stored holder data therefore gets the name, address and locality of the member's own
    // record as a proposal.
    titular();
}

// Builds the reference from the creditor code and the member number. If no code is stored the user
// is asked for one, so a load can stop here on a dialog.
void soc141::adc()
{
    std::optional<QString> credor = DadosBancariosSocio::CodigoCredor();
    if (!credor) {
        const std::optional<QString> resposta = perguntaCredor()(this);
        if (resposta && DadosBancariosSocio::CodigoCredorValido(*resposta)) {
            credor = resposta->trimmed();
            // A failed write is only reported: the valid code just typed is still used for this
            // reference.
            if (!DadosBancariosSocio::GravarCodigoCredor(*credor))
                MsgBox::critical(this, QStringLiteral("O código da entidade credora não foi gravado."));
        } else {
            // Cancelling and typing an invalid code end the same way: the message appears and the
            // reference is built with "0", which is not stored.
            MsgBox::critical(this, DadosBancariosSocio::CredorInvalido);
            credor = QStringLiteral("0");
        }
    }
    escrever(QStringLiteral("Txt1"), DadosBancariosSocio::RefADC(*credor, m_codInt));
}

// Finding the bank clears its address, branch and postal boxes, which described a branch of the
// previous code; procurarBalcao fills them again. If the bank is not found, all four boxes stay as
// they are.
void soc141::procurarBanco()
{
    if (const std::optional<QString> nome = BalcoesBanco::NomeDoBanco(texto(QStringLiteral("CodBanco")))) {
        escrever(QStringLiteral("Banco"), Conv_Maiusculas::ConverterMaiusculas(nome->trimmed(), 3));
        for (const char* c : {"BnkMora", "Agencia", "BnkPostal"})
            escrever(QString::fromLatin1(c), {});
    }
}

// The bank's name and the branch are separate results: a known bank with an unknown branch updates
// the name and leaves the three branch boxes alone.
void soc141::procurarBalcao()
{
    const BalcoesBanco::Procura p =
        BalcoesBanco::ProcurarBalcao(texto(QStringLiteral("CodBanco")), texto(QStringLiteral("CodBalcao")));
    const auto proprio = [](const QString& t) { return Conv_Maiusculas::ConverterMaiusculas(t.trimmed(), 3); };
    if (p.NomeBanco)
        escrever(QStringLiteral("Banco"), proprio(*p.NomeBanco));
    if (p.Balcao) {
        escrever(QStringLiteral("Agencia"), proprio(p.Balcao->NomeBalcao));
        escrever(QStringLiteral("BnkMora"), proprio(p.Balcao->Morada));
        escrever(QStringLiteral("BnkPostal"), proprio(p.Balcao->Localidade));
    }
}

void soc141::mostrarEstado(bool correcto)
{
    auto* l = Controlo<ControlBase>(*this, QStringLiteral("Label2"));
    l->writeMember(QStringLiteral("Caption"),
                   correcto ? DadosBancariosSocio::NIBCorrecto : DadosBancariosSocio::NIBIncorrecto);
    l->writeMember(QStringLiteral("ForeColor"), correcto ? Azul : Branco);
    l->writeMember(QStringLiteral("Backcolor"), correcto ? VerdeClaro : Vermelho);
    l->show();
}

// Calculates the check digits when the account number is left, replacing what Dc held. If one of
// the three parts is empty or has a character that is not a digit, nothing is touched.
void soc141::contaSaiu()
{
    const QString banco = texto(QStringLiteral("CodBanco")), balcao = texto(QStringLiteral("CodBalcao")),
                  conta = texto(QStringLiteral("NumConta"));
    if (!numerico(banco) || !numerico(balcao) || !numerico(conta))
        return;
    // The result is padded to two digits, so 7 is written as "07" and the Dc box keeps its full
    // width.
    escrever(QStringLiteral("Dc"),
             QStringLiteral("%1").arg(nibS::DigitosNIB((banco + balcao + conta).rightJustified(19, u'0')), 2, 10,
                                      QLatin1Char('0')));
    // ValidaNIB is not called here: the pair has just been calculated from these parts. A pair
    // typed by hand is checked in dcSaiu.
    mostrarEstado(true);
    procurarBalcao();
}

// Checks the NIB with the digits as they stand in Dc, whether typed or calculated. A letter or
// space in any part ends the method with no verdict shown.
void soc141::dcSaiu()
{
    const QString nib = (texto(QStringLiteral("CodBanco")) + texto(QStringLiteral("CodBalcao")) +
                         texto(QStringLiteral("NumConta")) + texto(QStringLiteral("Dc")))
                            .rightJustified(21, u'0');
    if (!numerico(nib))
        return;
    const DadosBancariosSocio::Graduacao g = DadosBancariosSocio::Graduar(nibS::ValidaNIB(nib));
    mostrarEstado(g.correcto);
    // The label is updated before this box opens, so the verdict is already visible behind the
    // message and remains after it is closed.
    if (!g.correcto)
        MsgBox::show(this, QMessageBox::Critical, g.mensagem, QMessageBox::Ok, g.titulo);
}

// Receives the widgets that lost and gained the focus. Departures from a NIB box start its lookup
// or check, whether they came from Enter, a full box, the mouse or Tab.
void soc141::focoSaiu(QWidget* antes, QWidget* agora)
{
    if (!antes || !isAncestorOf(antes))
        return;
    // The focus may sit on an editor inside the Txt, so descendants count as the box itself and a
    // move within one box is not a departure. A null agora is outside every box, so losing the
    // focus altogether counts as leaving.
    const auto dentro = [](Txt* t, QWidget* w) { return w && t && (t == w || t->isAncestorOf(w)); };
    const auto saiu = [&](const char* nome) {
        Txt* t = caixa(QString::fromLatin1(nome));
        return dentro(t, antes) && !dentro(t, agora);
    };
    // Entering the account number hides the verdict on the previous NIB until contaSaiu or dcSaiu
    // gives a new one.
    if (dentro(caixa(QStringLiteral("NumConta")), agora) && !dentro(caixa(QStringLiteral("NumConta")), antes))
        Controlo(*this, QStringLiteral("Label2"))->hide();
    if (saiu("CodBanco"))
        procurarBanco();
    else if (saiu("CodBalcao"))
        procurarBalcao();
    else if (saiu("NumConta"))
        contaSaiu();
    else if (saiu("Dc"))
        dcSaiu();
}

void soc141::keyPressEvent(QKeyEvent* e)
{
    // F12 reveals the button that converts bank records in the older layout, and the key goes no
    // further. Other keys keep the base window's handling.
    if (e->key() == Qt::Key_F12) {
        Controlo(*this, QStringLiteral("Command2"))->show();
        return;
    }
    WindowBase::keyPressEvent(e);
}

void soc141::gravar()
{
    if (m_codInt < 1)
        return;
    FichaBancaria f;
    // Parallel to Campos, entry by entry; both must be changed together.
    QString* destino[] = {&f.NomeBanco,   &f.MoradaBanco,   &f.Agencia,           &f.LocalidadeBanco,
                          &f.NomeTitular, &f.MoradaTitular, &f.LocalidadeTitular, &f.CodBanco,
                          &f.CodBalcao,   &f.NumConta,      &f.DigitosControlo};
    QList<TextoGravavel::Campo> campos;
    for (size_t i = 0; i < std::size(Campos); ++i) {
        // The question receives the whole text along with the field's width, while the record gets
        // the text cut to that width: a Titular of 45 characters is stored as its first 40.
        const QString t = texto(QString::fromLatin1(Campos[i].nome));
        campos.append({QString::fromUtf8(Campos[i].legenda), t, Campos[i].largura});
        *destino[i] = t.left(Campos[i].largura);
    }
    if (!ConfirmarGravacao(this, campos))
        return;
    // Saving details resets the state of the last movement to 0, so a state shown in red turns
    // blue at the next load if the NIB is valid.
    f.SituacaoUltMov = 0;
    // The record is written whole: only over what the window shows.
    using GravarSobreOLido::Fim;
    // The first callable tells whether the record is still as carregar found it, and the second
    // does the writing. Fim::Alterado is the outcome when someone else changed the record in
    // between.
    const GravarSobreOLido::Resultado r = GravarSobreOLido::Gravar(
        this, [this] { return m_lida.current(); },
        [&] {
            // A bank records' file that ends cut is written over by no one.
            if (const Failure cortado = PaymentPosting::ContasGravaveis({}, {FichaBancaria::fileName}); cortado)
                return Failure{cortado.number,
                               cortado.text + QStringLiteral(" Os dados bancários do sócio não foram gravados.")};
            // An empty Failure means success; the one below carries number 0 and only a text,
            // which is shown when the outcome is Falhou.
            if (FichasBancarias::Gravar(m_codInt, f))
                return Failure{};
            return Failure{0, QStringLiteral("Os dados bancários do sócio não foram gravados: o ficheiro \"") +
                                  FichaBancaria::fileName + QStringLiteral("\" não pôde ser escrito.")};
        });
    // Reading again goes through carregar, which renews m_lida too; if the user declines, the
    // edits stay on screen with the old snapshot. The 'f' format with 0 decimals matters: the
    // default would turn 1234567 into "1.23457e+06", which reads back as 1234570.
    if (r.fim == Fim::Alterado &&
        GravarSobreOLido::LerDeNovo(this, QStringLiteral("os dados bancários deste sócio"),
                                    QStringLiteral("Deseja ler os dados bancários como ficaram gravados? As "
                                                   "alterações feitas aqui perdem-se.")))
        carregar(QString::number(m_codInt, 'f', 0));
    if (r.fim == Fim::Falhou)
        MsgBox::critical(this, r.falha.text);
    // m_lida is renewed only by carregar, so after a save it still describes the record from
    // before. The button stays disabled until the next load.
    if (r.fim == Fim::Gravado)
        Controlo(*this, QStringLiteral("Grava"))->setEnabled(false);
}

// Mode "0" is the preview and "1" the printer; the mode passes through the hidden Label1, from
// which the output is chosen further down.
void soc141::imprimir(const QString& modo)
{
    hiddenLabel(QStringLiteral("Label1"))->setCaption(modo);
    // Stops a second click from starting another print while the first is still running.
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor espera;
    AutorizacaoDebito::Dados d;
    const std::pair<QString*, const char*> campos[] = {
        {&d.Titular, "Titular"},   {&d.TitMora, "TitMora"},     {&d.TitLoca, "TitLoca"},   {&d.Banco, "Banco"},
        {&d.Agencia, "Agencia"},   {&d.BnkPostal, "BnkPostal"}, {&d.CodBanco, "CodBanco"}, {&d.CodBalcao, "CodBalcao"},
        {&d.NumConta, "NumConta"}, {&d.Referencia, "Txt1"}};
    // The texts come from the window, so changes not yet saved are printed as well.
    for (const auto& [destino, nome] : campos)
        *destino = texto(QString::fromLatin1(nome));
    ImpressaoSpool::Saida saida(hiddenLabel(QStringLiteral("Label1"))->caption() == u"0");
    // The opening words of the message for a failed preparation; they end in a colon so that the
    // cause can follow.
    saida.falha = QStringLiteral("Não foi possível preparar a autorização: ");
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            AutorizacaoDebito::Compor(d, CoresListagem::Ler(), spool);
            return 1;
        },
        saida);
}
