// A file of the data folder that is there but cannot be used is never taken
// for a missing one, read as empty, nor written over. Each window is opened
// the user's way on a copy of a demo association, and its query, print and
// save buttons are pressed (the real message boxes closed by Enter); the files
// it opened are seen by the system (FileTrace). Then each of those files is
// made unusable in each shape users meet, and the same steps are taken again:
//   - a folder in the file's place, which no account reads, root included;
//   - as an ordinary account (the test runs again as "nobody" when the suite
//     runs as root), the file with mode 000, as a file another workstation's
//     account made, or one another program holds, comes out.
// The window must tell the file (its name in a message) or show exactly what
// it showed on the sound folder; after the word, every list, count and total
// is the sound one or blank, never shorter or zero; and no file's bytes change.
//
// The record files of money and members a window opens (the ledger, the
// account totals, the member file) are also damaged in place as disks and
// copies damage them, before the program starts: a block of zeros, one record
// zeroed, the file cut inside its last record. Every member the damage does
// not touch is shown as on the sound folder; a member it touches keeps his
// figures or shows "danificado" or nothing, never another figure; a member
// left out of a list, or a total or count that moved with him, was told.
//
// As the ordinary account, a data folder that may be read but not written
// (a consulting workstation) whose optional files are missing works as the
// same folder does when it can be written: the same screens, the same words.
#include "app/Registration.h"
#include "core/files/RecordFile.h"
#include "core/menu/MenuPrincipal.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/ObservacoesSocio.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EventBoundary.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/FileTrace.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UnprivilegedUser.h"
#include "tools/demodata/DemoGenerator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

// A window as the user reaches it: the menu command (empty: the main window's
// shortcut image of the window), then the buttons clicked in turn (those
// hidden or disabled at that moment are passed by).
struct Caminho {
    const char* nome;  // the test's name for it
    const char* comando;
    int indice;
    const char* janela;
    std::vector<const char*> botoes;
    // Controls that after a refusal rightly keep what they showed before it,
    // with the reason: e.g. the count of the window's own list, which a refused
    // selection leaves as it was.
    std::set<std::string> aceites = {};
    // The columns of its lists that run over the rows (a running sum, a
    // position), which move when a member is left out, told.
    std::set<int> correntes = {};
};

void PrintTo(const Caminho& c, std::ostream* os) { *os << c.nome; }

const std::vector<Caminho>& Caminhos()
{
    static const std::vector<Caminho> c = {
        // The member sheet: the list, the print, the next member by the Down arrow, and its buttons.
        {"FichaSocio", "mnu011", -1, "SOC12", {"Botao2", "Botao4", "Nsocio:Down", "Nsocio:Down"}},
        {"FichaObservacoes", "mnu011", -1, "SOC12", {"BtImg3", "SocObs.BtImg1"}},
        {"FichaAgregado", "mnu011", -1, "SOC12", {"Botao6"}},
        {"FichaBancaria", "mnu011", -1, "SOC12", {"BtImg1"}},
        {"FichaExtracto", "mnu011", -1, "SOC12", {"Botao3"}},
        {"NotasSocio", "mnu0131", -1, "SocNt1", {"Outro", "Gravar", "Botao2"}},
        {"NotasTodos", "mnu0132", -1, "SocNota1", {"Encerrar", "Imprimir", "Botao2"}},
        {"CabecalhoRecibos", "mnu0242", -1, "CabDesigner", {"Botao5", "Botao8"}},
        {"CabecalhoListagens", "mnu029", -1, "CabDesigner", {"Botao5", "Botao8"}},
        // A save refused leaves "Gravar" to save again.
        {"CriteriosAnulacao", "mnu0294", -1, "SocCrit", {"Botao2"}, {"Botao2"}},
        // "Gravar" asks for a member and his documents first.
        {"Recebimento", "mnu034", -1, "Soc231B", {"Botao2", "Continuar", "Gravar"}},
        {"Renumeracao", "mnu311", -1, "soc512bka", {"Botao9", "Botao2", "Botao3"}},
        {"ListagemBancos", "mnu312", -1, "soc312bk", {"Botao9", "Botao2", "Botao3"}},
        {"ListagemBancosW", "mnu313", -1, "soc312bw", {"Botao9", "Botao2", "Botao3"}},
        // "Continuar" asks for the operation's reference first; then the selection.
        {"ExportacaoPS2", "mnu32", -1, "Soc814", {"Txt7=MAR2026", "BtImg1", "BtImg4", "BtImg7", "Botao3"}},
        {"Retorno", "mnu33", -1, "Soc814R", {}},
        // A save refused (the lock's file unusable) leaves "Gravar" on its button.
        {"SituacoesBanco", "mnu39", -1, "Soc39", {"Botao3"}, {"Botao3"}},
        {"RelacaoSocios", "mnu040101", -1, "soc311", {"BtImg1", "Botao2", "Botao3"}},
        {"PorNome", "mnu040102", -1, "soc312", {"BtImg1", "Botao2", "Botao3"}},
        {"PorAdmissao", "mnu040103", -1, "soc313", {"Botao8", "Botao2", "Botao3"}},
        {"PorCategoria", "mnu040104", -1, "soc314", {"Botao8", "Botao2", "Botao3", "Botao11", "Botao12"}},
        {"PorMorada", "mnu040105", -1, "soc315", {"Botao8", "Botao2", "Botao3"}},
        {"PorLocalidade", "mnu040106", -1, "soc316", {"Botao8", "Botao2", "Botao3"}},
        {"PorNacionalidade", "mnu040107", -1, "soc317", {"Botao8", "Botao2", "Botao3", "Botao11", "Botao12"}},
        {"PorEstadoCivil", "mnu040108", -1, "soc3191", {"Botao8", "Botao2", "Botao3", "Botao11", "Botao12"}},
        {"PorBI", "mnu040109bi", -1, "soc3192BI", {"Botao8", "Botao2", "Botao3"}},
        {"PorProfissao", "mnu040108B", -1, "soc314Prof", {"Botao8", "Botao2", "Botao3"}},
        {"PorIdade", "mnu040109", -1, "soc3192", {"Botao8", "Botao2", "Botao3", "Botao11", "Botao12"}},
        {"PorSexo", "mnu040110", -1, "Soc314MFs", {"Botao8", "Botao2", "Botao3", "Botao11", "Botao12"}},
        // A refused album chose no member: the poster button keeps its caption from before any query.
        {"Fotografias", "mnu0401111", -1, "FrFoto", {"Botao8", "Botao2", "Botao3"}, {"Botao7"}},
        {"ListagemFotografias", "mnu0401112", -1, "FrFoto2", {"BtImg3", "BtImg5", "BtImg8"}},
        {"Aniversarios", "mnu040112", -1, "SocAniv", {"Botao8", "Botao2", "Botao3", "Botao11", "Botao12"}},
        {"Agregados", "mnu040113", -1, "soc57a", {"Botao9", "Botao2", "Botao3"}},
        {"Telefones", "mnu040114", -1, "soc512bka", {"Botao9", "Botao2", "Botao3"}},
        {"Observacoes", "mnu040115", -1, "soc40115", {"Botao8", "Botao2", "Botao3"}},
        {"PagamBanco", "mnu040117", -1, "Soc40117", {"BtImg3", "BtImg5", "BtImg8"}},
        {"Anulados", "mnu040118", -1, "Soc40118", {"BtImg3", "BtImg5", "BtImg8"}},
        {"Especial19", "mnu040119", -1, "Soc40119", {"BtImg3", "BtImg5", "BtImg8"}},
        {"Especial20", "mnu040120", -1, "Soc40120", {"BtImg3", "BtImg5", "BtImg8"}},
        {"CampoExtra", "MNUEXTRA", 0, "SocExtra", {"Botao1", "Botao4", "Botao8"}},
        {"Extracto", "mnu0402", -1, "soc32", {"BtImg1", "Botao1", "Botao3"}},
        {"PedidoLiquidacao", "mnu04031", -1, "soc331", {"BtImg1", "Botao2", "Botao7"}},
        {"DocumentosPendentes", "mnu04032", -1, "soc332", {"Botao3", "Botao7", "Botao5"}},
        {"DocumentosRecebidos", "mnu0404", -1, "SOC37", {"BtImg1", "Resumo", "Imprimir", "Botao5"}},
        {"RecibosEmitidos", "mnu0405", -1, "SocNtRec", {"Consultar", "Listagem", "VerLista"}},
        {"Historico", "mnu0406", -1, "soc341", {"Botao1", "Botao6", "Botao5", "Botao9"}},
        {"Balancete", "mnu0407", -1, "Soc35", {"Botao5", "Botao3", "Botao13", "Botao4", "Botao9"}},
        {"PedidosLiquidacao", "mnu0408", -1, "Soc5903b", {"Botao8", "Botao2", "Botao10"}},
        {"MapaCobranca", "mnu040811", -1, "Soc040811", {"Botao5", "Botao4", "Botao9"}},
        {"MapaDiscriminado", "mnu040812", -1, "soc040812", {"Botao3", "Botao7", "Botao5"}},
        // Mass printing: a refused selection leaves the list as it was, and
        // its count (Label3) with it.
        {"Enderecos", "mnu04091", -1, "SocList", {"Botao5", "Botao8", "Botao2", "Botao10"}, {"Label3"}},
        {"Envelopes", "mnu04092", -1, "SocList", {"Botao5", "Botao8", "Botao2", "Botao10"}, {"Label3"}},
        {"Etiquetas", "mnu04093", -1, "SocList", {"Botao5", "Botao8", "Botao2", "Botao10"}, {"Label3"}},
        {"Cartoes", "mnu04111", -1, "SocList", {"Botao5", "Botao8", "Botao2", "Botao10"}, {"Label3"}},
        {"VersoCartoes", "mnu04112", -1, "SocList", {"Botao5", "Botao8", "Botao2", "Botao10"}, {"Label3"}},
        {"Quotas", "mnu04121", -1, "SocList", {"Botao5", "Botao8", "Botao2", "Botao10"}, {"Label3"}},
        {"Fichas", "mnu0413", -1, "SocList", {"Botao5", "Botao8", "Botao2", "Botao10"}, {"Label3"}},
        // The designer on the mode's first model (the demo association's own
        // design), opened again as a user does after a word, then saved.
        {"DesenhoCartao", "mnu04111", -1, "SocList", {"Botao3", "Botao3", "CartoesDef.Botao8"}},
        {"DesenhoEtiqueta", "mnu04093", -1, "SocList", {"Botao3", "Botao3", "CartoesDef.Botao8"}},
        {"DesenhoFicha", "mnu0413", -1, "SocList", {"Botao3", "Botao3", "CartoesDef.Botao8"}},
        // A refused selection leaves the list as it was, and its count (Titulo2) with it.
        {"Circular", "mnu0410", -1, "SocCirc", {"BtSeleccionar", "BtEnviar", "BtImprimir"}, {"Titulo2"}},
        {"Email", "mnu04101", -1, "socMail", {"BtConsultar"}},
        {"Sms", "mnu04102", -1, "socSms", {"Consultar"}},
        {"SmsAniversario", "mnu04103", -1, "SocSmsAniv", {"Continuar"}},
        {"Propostas", "mnu0414", -1, "SOC591", {"Botao3"}},
        {"Transferencias", "mnu0415", -1, "SocAk2", {"Botao4"}},
        {"EvolucaoSocios", "mnu0416", -1, "soc392", {"Botao1", "Botao8"}},
        {"EstatisticaDescricao", "mnu0417", -1, "soc367", {"Botao4", "Botao3"}},
        {"EstatisticaDebitos", "mnu0418", -1, "soc367a", {"Botao4", "Botao3"}},
        {"EstatisticaCreditos", "mnu0419", -1, "soc367B", {"Botao4", "Botao3"}},
        // A refused query has no chart to show: the table's title and the button to see the chart stay.
        {"MovimentoAnual", "mnu0420", -1, "soc396", {"Ok", "Botao5", "Botao4"}, {"Botao5", "Label23"}},
        {"DezAnos", "mnu0421", -1, "soc369", {"Botao2", "Botao1"}, {"Botao2", "LB1"}},
        {"Cobradores", "mnuCbr01", -1, "SocCob1", {"Botao6", "Botao12", "Botao2"}},
        // An event whose attendance cannot be read is not loaded: the list keeps
        // what it showed and its count (Label3), and the save button its caption
        // (BtImg16), as nothing was saved.
        {"Eventos",
         "mnu51",
         -1,
         "SocEventos",
         {"BtPresencas", "BtImg16", "BtImprimir", "BtVerAntes"},
         {"Label3", "BtImg16"}},
        {"Numeracao", "mnu085", -1, "soc84", {"Gravar"}},
        {"Renumerar", "mnu086", -1, "Soc841", {"Imprimir", "VerAntes"}},
        // A correction refused leaves "Confirmar" to try again.
        {"Textos", "mnu087", -1, "Soc85", {"BtImg1"}, {"BtImg1"}},
        {"Readmissao", "mnu089", -1, "Soc92", {"BtImg4", "Botao3", "Botao6"}},
        // The localities of a map: the editor entered, a locality added (none typed) and left.
        {"MapasLocalizacao", "", -1, "SocPort", {"Botao3", "Botao4", "Botao5"}},
    };
    return c;
}

// One step: "Botao2" clicks that control of the window, "CartoesDef.Gravar"
// one of another window the steps opened, "Txt1:Down" presses the key in it,
// "Txt7=MAR2026" types the text into it.
void Passo(const QString& janela, QString passo)
{
    QString tecla, escrito;
    if (const qsizetype igual = passo.indexOf(u'='); igual > 0) {
        escrito = passo.mid(igual + 1);
        passo.truncate(igual);
    }
    if (const qsizetype dois = passo.indexOf(u':'); dois > 0) {
        tecla = passo.mid(dois + 1);
        passo.truncate(dois);
    }
    QString onde = janela;
    if (const qsizetype ponto = passo.indexOf(u'.'); ponto > 0) {
        onde = passo.left(ponto);
        passo = passo.mid(ponto + 1);
    }
    WindowBase* w = WindowRegistry::instance().find(onde);
    QWidget* controlo = w ? Controlo(*w, passo) : nullptr;
    if (controlo && controlo->isVisible() && controlo->isEnabled()) {
        QWidget* alvo = controlo->focusProxy() ? controlo->focusProxy() : controlo;
        if (tecla == u"Down") {
            alvo->setFocus();
            // Delivered as the program's application delivers every event.
            EventBoundary::Run(w, [&] { QTest::keyClick(alvo, Qt::Key_Down); });
        } else if (!escrito.isEmpty()) {
            alvo->setFocus();
            QTest::keyClicks(alvo, escrito);
        } else {
            QTest::mouseClick(controlo, Qt::LeftButton, {}, controlo->rect().center());
        }
    }
    QTest::qWait(30);
}

// What a window shows: the rows of each visible grid, and each visible
// control's text, by control.
struct Mostrado {
    QMap<QString, QStringList> grelhas;
    QMap<QString, int> fixas;  // each grid's heading rows
    QMap<QString, QString> textos;
    bool operator==(const Mostrado&) const = default;
};

QString nomeDe(const QWidget* w)
{
    const QVariant i = w->property("Index");
    return w->objectName() + (i.isValid() ? QStringLiteral("(%1)").arg(i.toInt()) : QString());
}

Mostrado Ver(const QWidget& janela)
{
    Mostrado m;
    for (const QWidget* w : janela.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisibleTo(&janela))
            continue;
        if (const auto* g = qobject_cast<const MSFlexGrid*>(w)) {
            QStringList linhas;
            for (int r = 0; r < g->Rows(); ++r) {
                QStringList celulas;
                for (int c = 0; c < g->Cols(); ++c)
                    celulas << g->TextMatrix(r, c);
                linhas << celulas.join(u'|');
            }
            m.grelhas.insert(nomeDe(w), linhas);
            m.fixas.insert(nomeDe(w), g->FixedRows());
            continue;
        }
        QString texto;
        if (const auto* e = qobject_cast<const QLineEdit*>(w))
            texto = e->text();
        else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            QStringList itens;
            for (int i = 0; i < c->count(); ++i)
                itens << c->itemText(i);
            texto = c->currentText() + QStringLiteral(" [") + itens.join(u';') + u']';
        } else if (const auto* l = qobject_cast<const QLabel*>(w))
            texto = l->text();
        else if (const QVariant t = w->property("Texto"); t.isValid())
            texto = t.toString();
        else if (const QVariant legenda = w->property("Caption"); legenda.isValid())
            texto = legenda.toString();
        else
            continue;
        m.textos.insert(nomeDe(w), texto);
    }
    return m;
}

// Every file of the folder and its digest.
QMap<QString, QByteArray> Digestos(const QString& pasta)
{
    QMap<QString, QByteArray> d;
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System); it.hasNext();) {
        it.next();
        QFile f(it.filePath());
        d.insert(it.fileName(), f.open(QIODevice::ReadOnly)
                                    ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                    : QByteArrayLiteral("?"));
    }
    return d;
}

enum class Forma {
    Sao,           // the sound folder
    Pasta,         // a folder in the file's place
    SemPermissao,  // the file with mode 000
    Danificado,    // the file's records damaged in place (Estrago)
};

// The record files of money and members, damaged as disks and copies damage
// them; the members a damage touches are those whose records' bytes change
// (a record's number is its member's code, a movement names its member).
enum class Dano {
    Zeros,    // a block of zeros across four records from the middle on
    Registo,  // one record from the middle on zeroed
    Corte,    // the file cut inside its last record
};

struct Estrago {
    qint64 de = 0, ate = 0;  // bytes [de, ate) turned to zeros
    qint64 corte = -1;       // or the file cut to this length
    QSet<qint64> tocados;    // the members touched (their codes)
    // Each member's name as a row shows it, by his code.
    QHash<QString, qint64> quem;
    // The touched members whose balance cannot be known once damaged, with
    // the balance they had (as rows show it), when it was not nil.
    QHash<qint64, QStringList> saldos;
};

// `estrago` done to the file at `caminho`.
void Aplicar(const QString& caminho, const Estrago& estrago)
{
    QFile f(caminho);
    if (estrago.corte >= 0) {
        EXPECT_TRUE(f.resize(estrago.corte));
    } else {
        EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(estrago.de) &&
                    f.write(QByteArray(estrago.ate - estrago.de, '\0')) == estrago.ate - estrago.de);
    }
}

// The record files kept at the member's record number beside his member
// record: each one's name, record length and the bytes of its leading field,
// which no reader goes by (a code written at the file's making, or reserved).
struct FicheiroPorSocio {
    const QString& nome;
    int comprimento;
    int codigo;
};
const std::vector<FicheiroPorSocio>& PorSocio()
{
    static const std::vector<FicheiroPorSocio> f = {
        {FichaSocio2::fileName, FichaSocio2::length, 0},     {FichaBancaria::fileName, FichaBancaria::length, 2},
        {CobradorSocio::fileName, CobradorSocio::length, 8}, {ObservacoesSocio::fileName, ObservacoesSocio::length, 8},
        {SubFichaSocio::fileName, SubFichaSocio::length, 2}, {FotoSocio::fileName, FotoSocio::length, 8},
    };
    return f;
}

// The record length of the files damaged.
int ComprimentoDe(const QString& ficheiro)
{
    if (ficheiro.compare(MovimentoConta::fileName, Qt::CaseInsensitive) == 0)
        return MovimentoConta::length;
    if (ficheiro.compare(ContaCorrente::fileName, Qt::CaseInsensitive) == 0)
        return ContaCorrente::length;
    if (ficheiro.compare(FichaSocio::fileName, Qt::CaseInsensitive) == 0)
        return FichaSocio::length;
    for (const auto& [nome, comprimento, codigo] : PorSocio())
        if (ficheiro.compare(nome, Qt::CaseInsensitive) == 0)
            return comprimento;
    return 0;
}

struct Corrida {
    Mostrado mostrado;
    QStringList mensagens;
    QStringList abertos;  // the files the window looked for, opened or made (the sound run)
    QStringList alterados;
    QMap<QString, QByteArray> novos;  // files made where there were none, and their digests
    bool gravou = false;              // a whole file was saved (beside it, then renamed), even unchanged
};

class FicheiroPresente : public ::testing::TestWithParam<Caminho> {
protected:
    static void SetUpTestSuite()
    {
        modelo = std::make_unique<QTemporaryDir>();
        DemoData::Options o;
        o.members = 60;
        o.years = 2;
        o.until = QDate(2026, 3, 1);
        QString erro;
        ASSERT_TRUE(DemoData::generateFolder(o, modelo->path() + QStringLiteral("/dados"), nullptr, &erro))
            << erro.toStdString();
    }
    static void TearDownTestSuite() { modelo.reset(); }

    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        QObject::connect(&m_vigia, &QTimer::timeout, [] {
            // A dialog a button opens (a printer's, a file's) is closed as a user would cancel it.
            if (QWidget* m = QApplication::activeModalWidget(); m && !qobject_cast<QMessageBox*>(m))
                m->close();
        });
        m_vigia.start(50);
    }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::unpin();
    }

    // The steps of `c` on a fresh copy of the association, with `ficheiro`
    // made unusable in the given shape, and with `apagados` removed first.
    Corrida Correr(const Caminho& c, const QString& ficheiro, Forma forma, const QStringList& apagados = {},
                   bool soLeitura = false, const Estrago& estrago = {})
    {
        Corrida r;
        QTemporaryDir dir;
        const QString pasta = dir.path() + QStringLiteral("/dados");
        QDir().mkpath(pasta);
        for (QDirIterator it(modelo->path() + QStringLiteral("/dados"), QDir::Files); it.hasNext();) {
            it.next();
            if (!apagados.contains(it.fileName(), Qt::CaseInsensitive))
                QFile::copy(it.filePath(), pasta + u'/' + it.fileName());
        }
        const QString antes = QDir::currentPath();
        if (soLeitura)
            QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                             QFile::ReadOther | QFile::ExeOther);
        Paths::setCurrent(pasta);
        // A file damaged on the disk is so when the program starts.
        if (forma == Forma::Danificado)
            Aplicar(Paths::resolve(pasta + u'/' + ficheiro), estrago);
        QStringList noArranque;
        {
            RealMessageBoxes arranque;
            auto* principal = static_cast<soc*>(WindowRegistry::instance().load(QStringLiteral("soc")));
            if (!principal) {
                ADD_FAILURE() << "the main window did not load";
                Paths::setCurrent(antes);
                return r;
            }
            QTest::qWait(20);
            noArranque = arranque.texts;
        }
        // The file as the folder spells it: the window asks for a name in any
        // letter case, and the file it reads by that name is the one made unusable.
        const QString alvo = Paths::resolve(pasta + u'/' + ficheiro);
        const QString nome = QFileInfo(alvo).fileName();
        const QString aParte = dir.path() + QStringLiteral("/aparte");
        if (forma == Forma::Pasta) {
            if (QFile::exists(alvo)) {
                EXPECT_TRUE(QFile::rename(alvo, aParte));
            }
            EXPECT_TRUE(QDir().mkdir(alvo));
        } else if (forma == Forma::SemPermissao) {
            if (!QFile::exists(alvo)) {
                QFile f(alvo);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));  // made empty, as the sound run makes it
            }
            EXPECT_TRUE(QFile::setPermissions(alvo, {}));
        }
        Paths::noteChange();
        const QMap<QString, QByteArray> digestosAntes = Digestos(pasta);
        {
            FileTrace trace(pasta);
            RealMessageBoxes caixas;
            auto* principal = soc::instance();
            if (*c.comando) {
                QAction* comando = principal->comando(QString::fromLatin1(c.comando), c.indice);
                EXPECT_TRUE(comando) << c.comando;
                if (comando)
                    comando->trigger();
            } else {
                QWidget* imagem = nullptr;
                for (const MenuPrincipal::Atalho& a : MenuPrincipal::Atalhos())
                    for (QWidget* w : principal->findChildren<QWidget*>(QStringLiteral("Bot")))
                        if (a.janela == QLatin1String(c.janela) && w->property("Index").toInt() == a.indice)
                            imagem = w;
                EXPECT_TRUE(imagem) << "no shortcut image opens " << c.janela;
                if (imagem)
                    QTest::mouseClick(imagem, Qt::LeftButton, {}, imagem->rect().center());
            }
            QTest::qWait(30);
            for (const char* b : c.botoes)
                Passo(QString::fromLatin1(c.janela), QString::fromLatin1(b));
            if (WindowBase* w = WindowRegistry::instance().find(QString::fromLatin1(c.janela)))
                r.mostrado = Ver(*w);
            for (const QString& f : trace.take()) {
                if (WholeFiles::isTemporaryName(f))
                    r.gravou = true;
                else if (!r.abertos.contains(f, Qt::CaseInsensitive))
                    r.abertos << f;
            }
            QTest::qWait(30);
            r.mensagens = forma == Forma::Danificado ? noArranque + caixas.texts : caixas.texts;
        }
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Paths::setCurrent(antes);
        if (soLeitura)
            QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (forma == Forma::Pasta) {
            QDir().rmdir(alvo);
            if (QFile::exists(aParte)) {
                QFile::rename(aParte, alvo);
            }
        } else if (forma == Forma::SemPermissao) {
            QFile::setPermissions(alvo, QFile::ReadOwner | QFile::WriteOwner);
        }
        const QMap<QString, QByteArray> digestosDepois = Digestos(pasta);
        // The file made unusable is compared with the association's own copy.
        const QMap<QString, QByteArray> doModelo = Digestos(modelo->path() + QStringLiteral("/dados"));
        const QByteArray vazio = QCryptographicHash::hash({}, QCryptographicHash::Sha256);
        for (auto it = digestosDepois.begin(); it != digestosDepois.end(); ++it) {
            // (A file damaged in place is compared with its damaged bytes.)
            const bool doAlvo = it.key() == nome && forma != Forma::Danificado;
            const bool novo = doAlvo ? !doModelo.contains(it.key()) : !digestosAntes.contains(it.key());
            const QByteArray era = doAlvo ? doModelo.value(it.key(), vazio) : digestosAntes.value(it.key(), vazio);
            if (novo && it.value() != vazio)
                r.novos.insert(it.key(), it.value());
            else if (it.value() != era)
                r.alterados << it.key();
        }
        for (auto it = digestosAntes.begin(); it != digestosAntes.end(); ++it)
            if (!digestosDepois.contains(it.key()))
                r.alterados << it.key() + QStringLiteral(" (apagado)");
        return r;
    }

    // What the window showed with `ficheiro` unusable, against the sound run.
    static void Comparar(const Caminho& c, const QString& ficheiro, const Corrida& sao, const Corrida& r)
    {
        SCOPED_TRACE(ficheiro.toStdString());
        EXPECT_TRUE(r.alterados.isEmpty()) << "files changed: " << r.alterados.join(u' ').toStdString();
        // A file the window makes where there was none (a chart's texture) is
        // made as on the sound folder, or not at all.
        for (auto it = r.novos.begin(); it != r.novos.end(); ++it)
            EXPECT_EQ(it.value(), sao.novos.value(it.key())) << "file made: " << it.key().toStdString();
        const bool dito = std::any_of(r.mensagens.begin(), r.mensagens.end(),
                                      [&](const QString& m) { return m.contains(ficheiro, Qt::CaseInsensitive); });
        if (!dito) {
            EXPECT_EQ(r.mostrado, sao.mostrado)
                << "shown otherwise than on the sound folder, and nothing said of " << ficheiro.toStdString()
                << "; said: " << r.mensagens.join(u" | ").toStdString();
            return;
        }
        // Told: what is shown is the sound folder's, or blank.
        // (A control the sound run did not show, the query's own panel kept
        // open after a refusal, shows no figure of the file.)
        for (auto it = r.mostrado.grelhas.begin(); it != r.mostrado.grelhas.end(); ++it) {
            if (!sao.mostrado.grelhas.contains(it.key()))
                continue;
            const QStringList& linhas = it.value();
            const QStringList esperadas = sao.mostrado.grelhas.value(it.key());
            const qsizetype titulos = std::min<qsizetype>(r.mostrado.fixas.value(it.key(), 1), linhas.size());
            const bool vazia = std::all_of(linhas.begin() + titulos, linhas.end(),
                                           [](const QString& l) { return l.count(u'|') == l.size(); });
            EXPECT_TRUE(linhas == esperadas || vazia)
                << it.key().toStdString() << " shows " << linhas.size() << " rows, " << esperadas.size()
                << " on the sound folder: " << linhas.mid(0, 4).join(u" / ").toStdString();
        }
        for (auto it = r.mostrado.textos.begin(); it != r.mostrado.textos.end(); ++it) {
            if (!sao.mostrado.textos.contains(it.key()))
                continue;
            const QString esperado = sao.mostrado.textos.value(it.key());
            // The sound text, or its words without the figure ("Ver Ficha Nº").
            if (it.value() == esperado ||
                (!it.value().isEmpty() && esperado.startsWith(it.value()) && !it.value().back().isDigit()) ||
                c.aceites.contains(it.key().toStdString()))
                continue;
            EXPECT_TRUE(it.value().trimmed().isEmpty())
                << it.key().toStdString() << " shows \"" << it.value().toStdString() << "\", \""
                << esperado.toStdString() << "\" on the sound folder";
        }
    }

    // Where `dano` falls in the association's record file `ficheiro`, from
    // its middle on, and the members it touches.
    static Estrago Planear(const QString& ficheiro, Dano dano)
    {
        Estrago e;
        const QString pasta = modelo->path() + QStringLiteral("/dados");
        const qint64 l = ComprimentoDe(ficheiro);
        QFile sao(Paths::resolve(pasta + u'/' + ficheiro));
        EXPECT_TRUE(sao.open(QIODevice::ReadOnly));
        const QByteArray bytes = sao.readAll();
        const qint64 n = bytes.size() / l;
        const QString antes = QDir::currentPath();
        Paths::setCurrent(pasta);
        std::function<QString(const RecordFile&, qint64)> chave;
        QHash<qint64, std::pair<qint64, QString>> decide;  // of each record damaged: its member, what it decided
        {
            const RecordFile f(ficheiro, int(l));
            const bool razao = l == MovimentoConta::length;
            const auto dono = [&](qint64 r) { return razao ? qint64(f.read<MovimentoConta>(r).CodInt) : r; };
            // What decides a balance in record r: a valid movement's date,
            // member, amounts and status; a member's totals (none: nothing).
            chave = [razao, l](const RecordFile& lido, qint64 r) -> QString {
                if (r > lido.recordCount())
                    return QStringLiteral("cortado");
                if (razao) {
                    const auto m = lido.read<MovimentoConta>(r);
                    if (!m.valido() || (m.Debito == 0 && m.Credito == 0))
                        return {};
                    return QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(m.Data)
                        .arg(m.CodInt)
                        .arg(m.Debito)
                        .arg(m.Credito)
                        .arg(m.Estado);
                }
                if (l == ContaCorrente::length) {
                    const auto t = lido.read<ContaCorrente>(r);
                    return QStringLiteral("%1 %2").arg(t.TotalDebitos).arg(t.TotalCreditos);
                }
                return {};
            };
            // A record whose loss changes what is shown: one that decides a
            // balance, a member; in a file kept at the member's number, a
            // member's record with something in it past its leading field.
            const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
            const auto porSocio = std::find_if(PorSocio().begin(), PorSocio().end(), [&](const auto& p) {
                return ficheiro.compare(p.nome, Qt::CaseInsensitive) == 0;
            });
            const auto conta = [&](qint64 r) {
                if (porSocio != PorSocio().end()) {
                    const QByteArray registo = bytes.mid((r - 1) * l + porSocio->codigo, l - porSocio->codigo);
                    return qint64(socios.read<FichaSocio>(r).CodInt) == r &&
                           std::any_of(registo.begin(), registo.end(), [](char b) { return b != '\0' && b != ' '; });
                }
                return l == FichaSocio::length ? qint64(f.read<FichaSocio>(r).CodInt) == r : !chave(f, r).isEmpty();
            };
            qint64 r = std::max<qint64>(n / 2, 1);
            while (r < n && !conta(r))
                ++r;
            if (dano == Dano::Corte) {
                e.corte = bytes.size() - l / 3;
                e.tocados << dono(n);
                decide.insert(n, {dono(n), chave(f, n)});
            } else {
                // A member record zeroed in part, its code kept, reads as the
                // member with those fields blank: the file keeps nothing that
                // tells such a change from an edit, so a block over members
                // zeros whole records, the members it loses. So too in the
                // files kept at the member's number.
                const bool inteiros = l == FichaSocio::length || porSocio != PorSocio().end();
                e.de = (r - 1) * l + (dano == Dano::Zeros && !inteiros ? l / 3 : 0);
                e.ate = dano == Dano::Zeros ? std::min(e.de + 3 * l, n * l) : r * l;
                for (qint64 k = e.de / l + 1; k * l - l < e.ate; ++k) {
                    const qint64 de = std::max(e.de, (k - 1) * l), ate = std::min(e.ate, k * l);
                    if (bytes.mid(de, ate - de).count('\0') != ate - de) {
                        e.tocados << dono(k);
                        decide.insert(k, {dono(k), chave(f, k)});
                    }
                }
            }
            // By name: a number cell may as well be a count. A name two
            // members share names neither.
            QSet<QString> repetidos;
            for (qint64 k = 1; k <= socios.recordCount(); ++k)
                if (const QString nome = socios.read<FichaSocio>(k).Nome.trimmed(); !nome.isEmpty()) {
                    if (e.quem.contains(nome))
                        repetidos << nome;
                    e.quem.insert(nome, k);
                }
            for (const QString& nome : std::as_const(repetidos))
                e.quem.remove(nome);
        }
        const Saldos saos = Saldos::DasContas();
        QTemporaryDir copia;
        for (QDirIterator it(pasta, QDir::Files); it.hasNext();) {
            it.next();
            QFile::copy(it.filePath(), copia.path() + u'/' + it.fileName());
        }
        Aplicar(Paths::resolve(copia.path() + u'/' + ficheiro), e);
        Paths::setCurrent(copia.path());
        {
            // A record that decided a balance and no longer reads so leaves
            // its member's balance unknown.
            const RecordFile danificado(ficheiro, int(l));
            for (auto it = decide.begin(); it != decide.end(); ++it)
                if (const Saldo s = saos.de(double(it->first));
                    !it->second.isEmpty() && chave(danificado, it.key()) != it->second && s.centimos().value_or(0) != 0)
                    e.saldos.insert(it->first, {s.mostrado(), s.moeda()});
        }
        Paths::setCurrent(antes);
        return e;
    }

    // What the window showed with `ficheiro` damaged by `e`, against the
    // sound run: every member the damage does not touch, and every total, as
    // on the sound folder or "danificado" or blank; a touched member's row
    // the same, never with another figure; a row of his gone or a list
    // emptied only after a message told the damage.
    static void CompararDano(const Caminho& c, const QString& ficheiro, const Estrago& e, const Corrida& sao,
                             const Corrida& r)
    {
        // The window writes what it wrote on the sound folder, and nothing else.
        for (const QString& f : r.alterados)
            EXPECT_TRUE(sao.alterados.contains(f)) << "file changed: " << f.toStdString();
        // A backup of the member file before a rewrite takes a free name at
        // random and holds the file as it stood, damaged: the sound run made
        // one too.
        const auto copia = [](const QString& nome) { return nome.startsWith(QStringLiteral("SocSave_NumAnt_")); };
        const QStringList feitos = sao.novos.keys();
        const bool copiou = std::any_of(feitos.begin(), feitos.end(), copia);
        for (auto it = r.novos.begin(); it != r.novos.end(); ++it)
            if (!(copia(it.key()) && copiou)) {
                EXPECT_EQ(it.value(), sao.novos.value(it.key())) << "file made: " << it.key().toStdString();
            }
        const QStringList palavras = {ficheiro,
                                      QStringLiteral("Saldo desconhecido"),
                                      QStringLiteral("não pode ser conhecido"),
                                      QStringLiteral("diário"),
                                      QStringLiteral("danificad"),
                                      QStringLiteral("cortad")};
        const bool dito = std::any_of(r.mensagens.begin(), r.mensagens.end(), [&](const QString& m) {
            return std::any_of(palavras.begin(), palavras.end(),
                               [&](const QString& p) { return m.contains(p, Qt::CaseInsensitive); });
        });
        QStringList tocados;
        for (const qint64 k : e.tocados)
            tocados << QString::number(k);
        SCOPED_TRACE("touched: " + tocados.join(u' ').toStdString() +
                     "; said: " + r.mensagens.join(u" | ").toStdString());
        const auto calado = [](const QString& t) { return t.trimmed().isEmpty() || t.contains(ValorDanificado); };
        // A row as shown, or with figures "danificado" or blank.
        const auto conforme = [&](const QString& linha, const QString& sa) {
            const QStringList a = linha.split(u'|'), b = sa.split(u'|');
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a[i] != b[i] && !calado(a[i]))
                    return false;
            return true;
        };
        // The member a row belongs to; 0 for none (a total, a heading).
        const auto deQuem = [&](const QString& linha) {
            for (const QString& celula : linha.split(u'|'))
                if (const qint64 k = e.quem.value(celula.trimmed()))
                    return k;
            return qint64(0);
        };
        // A row of a member the damage does not touch as on the sound folder;
        // after a message told members left out of the list, its running
        // columns (c.correntes: a running sum, a position) may move.
        const auto exacta = [&](const QString& linha, const QString& sa, bool saltou) {
            const QStringList a = linha.split(u'|'), b = sa.split(u'|');
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a[i] != b[i] && !calado(a[i]) && !(saltou && c.correntes.contains(int(i))))
                    return false;
            return true;
        };
        // A list left out a touched member, told, or a message told members left out.
        // (A member record cut is in no list, the start having named the file.)
        bool deixouDeFora = dito && (ficheiro == FichaSocio::fileName ||
                                     std::any_of(r.mensagens.begin(), r.mensagens.end(), [](const QString& m) {
                                         return m.contains(QStringLiteral("Ficaram de fora"));
                                     }));
        for (auto it = r.mostrado.grelhas.begin(); it != r.mostrado.grelhas.end(); ++it) {
            if (!sao.mostrado.grelhas.contains(it.key()))
                continue;
            SCOPED_TRACE(it.key().toStdString());
            const QStringList& linhas = it.value();
            const QStringList esperadas = sao.mostrado.grelhas.value(it.key());
            const qsizetype titulos = std::min<qsizetype>(r.mostrado.fixas.value(it.key(), 1), linhas.size());
            if (dito && std::all_of(linhas.begin() + titulos, linhas.end(),
                                    [](const QString& l) { return l.count(u'|') == l.size(); }))
                continue;
            QMap<qint64, QStringList> mostradas, sas;
            for (const QString& l : linhas)
                mostradas[deQuem(l)] << l;
            for (const QString& l : esperadas)
                sas[deQuem(l)] << l;
            for (auto m = sas.begin(); m != sas.end(); ++m)
                mostradas[m.key()];
            deixouDeFora = deixouDeFora || (dito && std::any_of(e.tocados.begin(), e.tocados.end(), [&](qint64 k) {
                                                return mostradas.value(k).size() != sas.value(k).size();
                                            }));
            for (auto m = mostradas.begin(); m != mostradas.end(); ++m) {
                const QStringList& deles = m.value();
                const QStringList sa = sas.value(m.key());
                const bool tocado = e.tocados.contains(m.key());
                const std::string quem =
                    m.key() ? "member " + std::to_string(m.key()) + "'s rows" : std::string("the rows of no member");
                // The rows of no member (headings, totals) of a list that told
                // what it left out are the sums of what it kept.
                if (m.key() == 0 && dito)
                    continue;
                // In a list of members (a row each), a balance that cannot be
                // known is not stated where the sound row stated it.
                if (const QStringList saldo = e.saldos.value(m.key());
                    !saldo.isEmpty() && deles.size() == 1 && sa.size() == 1) {
                    const QStringList a = deles[0].split(u'|'), b = sa[0].split(u'|');
                    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
                        EXPECT_FALSE(a[i] == b[i] && saldo.contains(a[i].trimmed()))
                            << quem << " state the balance " << a[i].toStdString() << ", which cannot be known: \""
                            << deles[0].toStdString() << "\"";
                }
                if (deles.size() == sa.size()) {
                    for (qsizetype i = 0; i < deles.size(); ++i)
                        EXPECT_TRUE(tocado ? conforme(deles[i], sa[i]) : exacta(deles[i], sa[i], dito))
                            << quem << ": \"" << deles[i].toStdString() << "\", \"" << sa[i].toStdString()
                            << "\" on the sound folder";
                    continue;
                }
                EXPECT_TRUE(tocado) << quem << " are " << deles.size() << ", " << sa.size()
                                    << " on the sound folder, and the damage does not touch them";
                EXPECT_TRUE(dito) << quem << " are " << deles.size() << ", " << sa.size()
                                  << " on the sound folder, and nothing was told";
                for (const QString& l : deles)
                    EXPECT_TRUE(std::any_of(sa.begin(), sa.end(), [&](const QString& s) { return conforme(l, s); }))
                        << quem << ": \"" << l.toStdString() << "\"";
            }
        }
        for (auto it = r.mostrado.textos.begin(); it != r.mostrado.textos.end(); ++it) {
            if (!sao.mostrado.textos.contains(it.key()))
                continue;
            const QString esperado = sao.mostrado.textos.value(it.key());
            if (it.value() == esperado ||
                (!it.value().isEmpty() && esperado.startsWith(it.value()) && !it.value().back().isDigit()) ||
                (dito && c.aceites.contains(it.key().toStdString())) || deixouDeFora)
                continue;
            EXPECT_TRUE(calado(it.value())) << it.key().toStdString() << " shows \"" << it.value().toStdString()
                                            << "\", \"" << esperado.toStdString() << "\" on the sound folder";
        }
    }

    static std::unique_ptr<QTemporaryDir> modelo;
    QTimer m_vigia;
};

std::unique_ptr<QTemporaryDir> FicheiroPresente::modelo;

TEST_P(FicheiroPresente, TellsTheFileOrShowsTheSoundFigures)
{
    const Caminho& c = GetParam();
    Corrida sao = Correr(c, {}, Forma::Sao);
    ASSERT_FALSE(sao.abertos.isEmpty()) << "the window opened no file of the folder";
    // A name a run draws afresh (a backup copy's) is not met by the next run:
    // only the files the steps open again are tried.
    const QStringList deNovo = Correr(c, {}, Forma::Sao).abertos;
    sao.abertos.removeIf([&](const QString& f) { return !deNovo.contains(f, Qt::CaseInsensitive); });
    if (!UnprivilegedUser::inChild())
        for (const QString& f : sao.abertos)
            Comparar(c, f, sao, Correr(c, f, Forma::Pasta));
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    for (const QString& f : sao.abertos)
        Comparar(c, f, sao, Correr(c, f, Forma::SemPermissao));
}

// A consulting workstation: a folder the account may read but not write,
// without the files an association has only once it has used them (photos,
// movements, account totals; the member's second record and observations are
// made by the first opening of the member sheet, so a used folder has them). A
// window works as it does when the same folder can be written: what it shows
// and what it says are the same, after its steps, or as it opens where the
// steps save.
TEST_P(FicheiroPresente, AReadOnlyFolderWorksAsAWritableOne)
{
    if (!UnprivilegedUser::runHere())
        return;  // as root every folder can be written: ran as nobody in a child
    const Caminho& c = GetParam();
    const QStringList opcionais = {QStringLiteral("socfotos.db_"), QStringLiteral("socccr.db_"),
                                   QStringLiteral("sochis.db_")};
    const auto escreve = [](const Corrida& r) { return !r.alterados.isEmpty() || r.gravou || !r.novos.isEmpty(); };
    Corrida gravavel = Correr(c, {}, Forma::Sao, opcionais);
    // Steps that save are rightly refused where the folder cannot be written:
    // the window as it opens is compared then, as nothing is written yet.
    Caminho passos = c;
    if (escreve(gravavel)) {
        passos.botoes.clear();
        gravavel = Correr(passos, {}, Forma::Sao, opcionais);
        if (escreve(gravavel))
            return;  // written by the opening itself (a file made for later, on purpose)
    }
    const Corrida soLeitura = Correr(passos, {}, Forma::Sao, opcionais, true);
    EXPECT_EQ(soLeitura.mostrado, gravavel.mostrado);
    EXPECT_EQ(soLeitura.mensagens, gravavel.mensagens);
}

// Every window, with the record files of money and members it opens damaged
// in place.
class RegistosDanificados : public FicheiroPresente {};

// Every path, with the columns of its lists that run over the rows.
std::vector<Caminho> CaminhosComCorrentes()
{
    static const std::map<std::string, std::set<int>> correntes = {
        {"DocumentosPendentes", {8}},      // the debt so far
        {"MapaDiscriminado", {8}},         // the debt so far
        {"Historico", {9}},                // the balance so far
        {"ExportacaoPS2", {9}},            // the amount to collect so far
        {"DocumentosRecebidos", {6, 13}},  // the amount received so far
        {"RecibosEmitidos", {11}},         // the amount received so far
        {"Email", {6}},                    // the row's position
        {"PorAdmissao", {3, 11}},          // the row's position
        {"Renumerar", {1}},                // the number to give: the row's position
    };
    std::vector<Caminho> r;
    for (Caminho c : Caminhos()) {
        if (const auto i = correntes.find(c.nome); i != correntes.end())
            c.correntes = i->second;
        r.push_back(c);
    }
    return r;
}

// The shapes each record file is damaged in. A member record of zeros reads
// as a slot never written and every list leaves that member out (the member
// file keeps no counter that tells a lost record from an unused one); the
// start tells it, as his account totals show he existed.
struct DanoDeFicheiro {
    const QString& ficheiro;
    Dano dano;
    const char* qual;
};
const std::vector<DanoDeFicheiro>& Danos()
{
    static const std::vector<DanoDeFicheiro> d = {
        {MovimentoConta::fileName, Dano::Zeros, "a block of zeros"},
        {MovimentoConta::fileName, Dano::Registo, "one record zeroed"},
        {MovimentoConta::fileName, Dano::Corte, "cut inside its last record"},
        {ContaCorrente::fileName, Dano::Zeros, "a block of zeros"},
        {ContaCorrente::fileName, Dano::Registo, "one record zeroed"},
        {ContaCorrente::fileName, Dano::Corte, "cut inside its last record"},
        {FichaSocio::fileName, Dano::Zeros, "a block of zeros"},
        {FichaSocio::fileName, Dano::Registo, "one record zeroed"},
        {FichaSocio::fileName, Dano::Corte, "cut inside its last record"},
        {SubFichaSocio::fileName, Dano::Zeros, "a block of zeros"},
        {SubFichaSocio::fileName, Dano::Registo, "one record zeroed"},
        {SubFichaSocio::fileName, Dano::Corte, "cut inside its last record"},
        {FotoSocio::fileName, Dano::Zeros, "a block of zeros"},
        {FotoSocio::fileName, Dano::Registo, "one record zeroed"},
        {FotoSocio::fileName, Dano::Corte, "cut inside its last record"},
        {CobradorSocio::fileName, Dano::Registo, "one record zeroed"},
        {CobradorSocio::fileName, Dano::Corte, "cut inside its last record"},
        {FichaBancaria::fileName, Dano::Corte, "cut inside its last record"},
        {ObservacoesSocio::fileName, Dano::Corte, "cut inside its last record"},
        {FichaSocio2::fileName, Dano::Corte, "cut inside its last record"},
        // Not the rest of "socsave2.dbf", "socbnk.dbf", "soclccbr.db_" and
        // "socobs.db_" zeroed: there a record of zeros is also what a member
        // whose record was never written has (bank data saved only for who
        // gave it, collectors assigned to some, a record written past the
        // file's end leaving zeros before it), and sound folders hold many.
        // Lost or never written, the bytes are the same, and so is what
        // every window reads: no e-mail, no bank data, the office, no
        // observations.
    };
    return d;
}

TEST_P(RegistosDanificados, ShowsTheSoundFiguresOfEveryMemberTheDamageDoesNotTouch)
{
    const Caminho& c = GetParam();
    const Corrida sao = Correr(c, {}, Forma::Sao);
    ASSERT_FALSE(sao.abertos.isEmpty()) << "the window opened no file of the folder";
    for (const DanoDeFicheiro& d : Danos()) {
        // A file the folder lacks (one made on first use) has no record to damage.
        if (!sao.abertos.contains(d.ficheiro, Qt::CaseInsensitive) ||
            QFileInfo(Paths::resolve(modelo->path() + QStringLiteral("/dados/") + d.ficheiro)).size() <
                ComprimentoDe(d.ficheiro))
            continue;
        const Estrago e = Planear(d.ficheiro, d.dano);
        SCOPED_TRACE(d.ficheiro.toStdString() + ", " + d.qual);
        CompararDano(c, d.ficheiro, e, sao, Correr(c, d.ficheiro, Forma::Danificado, {}, false, e));
    }
}

INSTANTIATE_TEST_SUITE_P(Janelas, RegistosDanificados, ::testing::ValuesIn(CaminhosComCorrentes()),
                         [](const ::testing::TestParamInfo<Caminho>& i) { return std::string(i.param.nome); });

INSTANTIATE_TEST_SUITE_P(Janelas, FicheiroPresente, ::testing::ValuesIn(Caminhos()),
                         [](const ::testing::TestParamInfo<Caminho>& i) { return std::string(i.param.nome); });

}  // namespace
