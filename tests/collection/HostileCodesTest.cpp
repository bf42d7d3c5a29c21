// Members' data folders are copied between workstations, restored from old
// backups and opened by older versions, so a code stored in one file may name
// no member of another. Each window that sums the ledger by member opens on
// such a folder and runs its query in a child process (this program again,
// running the hidden test at the end), which must end normally with a small
// peak memory and show the members' rows; the model readers behind the other
// ledger-reading windows run there too.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "bank/model/SeleccaoDebitos.h"
#include "communication/model/CriteriosCircular.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/model/SeleccaoImpressao.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr long LimiteKb = 300 * 1024;

// The numbers in column 0 of the window's grid, from row `primeira`.
QStringList numeros(const QWidget& w, int primeira)
{
    QStringList l;
    const MSFlexGrid* g = Controlo<MSFlexGrid>(w, QStringLiteral("Grid1"));
    for (int r = primeira; g && r < g->Rows(); ++r)
        l << g->TextMatrix(r, 0);
    return l;
}

void clicar(const QWidget& w, const char* nome)
{
    QWidget* c = Controlo(w, QString::fromLatin1(nome));
    if (c && c->isVisible() && c->isEnabled())
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QCoreApplication::processEvents();
}

// The window opened by name, its query run as the user runs it; true when the
// members `esperados` are listed (the three members by default).
bool consultar(const char* nome, const char* botao, int primeira, const QStringList& esperados = {"10", "20", "30"})
{
    WindowBase* w = WindowRegistry::instance().show(QString::fromLatin1(nome));
    if (!w || !QTest::qWaitForWindowExposed(w))
        return false;
    QCoreApplication::processEvents();
    if (QWidget* painel = Controlo(*w, QStringLiteral("Frame1")); painel && !painel->isVisible())
        clicar(*w, "Botao2");
    clicar(*w, botao);
    QStringList n = numeros(*w, primeira);
    n.sort();
    const bool certo = n == esperados;
    if (!certo)
        qWarning() << nome << "shows" << n;
    w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return certo;
}

// The child's peak resident memory, KB (VmHWM of /proc/self/status).
long picoKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

const char* const Pasta = "LEDORA_PASTA_HOSTIL";

}  // namespace

TEST(HostileCodes, EveryLedgerReaderStaysSmallAndShowsTheMembers)
{
    struct Caso {
        const char* qual;
        double codigoMovimento;  // the code of the damaged movement (0: none damaged)
        double contador;         // the member-code counter (0: as built)
    };
    const Caso casos[] = {
        {"a movement coded 2,000,000,000", 2e9, 0},
        {"a member-code counter of 1.5e9", 0, 1.5e9},
        {"a movement coded 5e7", 5e7, 0},
        {"a movement coded 1.5", 1.5, 0},
        {"a movement coded -3", -3, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        TempDataFolder folder;
        DataFolderBuilder b;
        b.category(1, QStringLiteral("Efectivo"), 60);
        int quem[3] = {};
        for (int i = 0; i < 3; ++i) {
            quem[i] = b.member(QStringLiteral("Sócio %1").arg(i + 1), QString::number(10 * (i + 1)));
            b.ficha(quem[i]).Categoria = 1;
            b.debit(quem[i], QStringLiteral("01-02-2026"), 10.0 * (i + 1));
        }
        const int estragado = b.debit(quem[0], QStringLiteral("01-03-2026"), 99.0);
        b.write();
        if (c.codigoMovimento != 0) {
            RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
            MovimentoConta m = razao.read<MovimentoConta>(estragado);
            m.CodInt = c.codigoMovimento;
            ASSERT_TRUE(razao.write(estragado, m));
        }
        if (c.contador != 0) {
            ASSERT_TRUE(ContadorCodInt::GravarUltimoNum(c.contador));
        }

        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(Pasta), folder.path());
        filho.setProcessEnvironment(ambiente);
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=HostileCodes.DISABLED_Filho"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(filho.waitForFinished(300000));
        const QString saida = QString::fromLocal8Bit(filho.readAllStandardOutput());
        EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
        const qsizetype em = saida.indexOf(QStringLiteral("PICO "));
        ASSERT_GE(em, 0) << saida.toStdString();
        const long pico = QStringView(saida).mid(em + 5).split(u'\n').value(0).trimmed().toLong();
        EXPECT_GT(pico, 0);
        EXPECT_LT(pico, LimiteKb);
    }
}

// The child of the test above: every ledger reader on the folder it was given,
// in this process, then its peak memory.
TEST(HostileCodes, DISABLED_Filho)
{
    const QByteArray pasta = qgetenv(Pasta);
    ASSERT_FALSE(pasta.isEmpty());
    ASSERT_TRUE(Paths::setCurrent(QString::fromLocal8Bit(pasta)));
    for (auto registar : {Dunmar_Register, Kestrin_Register, Orbela_Register, Quilla_Register, Vindal_Register})
        registar(ControlRegistry::instance());
    Registration::RegistarJanelas(WindowRegistry::instance());
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    MessageRecorder mensagens;
    const QDate hoje = Clock::today();
    // A movement taken from member 10 by its code leaves him with no balance
    // (his totals still count it): the listing by balance and the map, which
    // state balances, leave him out; the balance sheet lists him with none.
    const bool perdido = !Saldos::DoDiario(hoje).movimentosSemSocio().isEmpty();
    const QStringList comSaldo = perdido ? QStringList{"20", "30"} : QStringList{"10", "20", "30"};
    EXPECT_TRUE(consultar("soc311", "BtImg1", 1, comSaldo));     // the listing by number
    EXPECT_TRUE(consultar("Soc35", "Botao5", 2));                // the balance sheet
    EXPECT_TRUE(consultar("Soc040811", "Botao5", 1, comSaldo));  // the collection map
    EXPECT_EQ(Saldos::DoDiario(hoje).entradas(), 4);
    EXPECT_EQ(SeleccaoImpressao::TabelasConta::Ler(hoje).saldo(2).centimos(), 2000);
    EXPECT_EQ(Saldos::DoDiario(hoje).de(3).centimos(), 3000);
    CriteriosCircular::Criterios cc;
    cc.ateNumero = 100;
    cc.categoriaDe = 1;
    cc.categoriaAte = 30;
    cc.cobradorAte = 9999;
    cc.sexoAte = QStringLiteral("ZZZ");
    cc.idadeAte = 200;
    cc.saldoDe = -1e9;
    cc.saldoAte = 1e9;
    cc.email = CriteriosCircular::Email::Todos;
    double saldos = 0;
    for (const CriteriosCircular::Linha& l : CriteriosCircular::Seleccionar(cc, hoje))
        saldos += l.codInt == 1 ? 0 : l.saldo;  // member 1's own balance depends on the damage
    EXPECT_EQ(saldos, 50);
    SeleccaoDebitos::Criterios cd;
    cd.SocioAte = 100;
    cd.DataPendentes = QStringLiteral("15-03-2026");
    SeleccaoDebitos::Seleccionar(cd);
    // Once each, the listing names member 10, and the balance sheet and the
    // map the movement that belongs to no member, then member 10.
    QStringList esperadas;
    if (perdido) {
        const QString movimento = QStringLiteral("O movimento nº 4 do diário não indica nenhum sócio");
        esperadas = QStringList{QStringLiteral("Ficaram de fora da listagem os sócios Nº 10:"), movimento, movimento};
    }
    ASSERT_EQ(mensagens.texts().size(), esperadas.size());
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        EXPECT_TRUE(mensagens.texts()[i].startsWith(esperadas[i])) << mensagens.texts()[i].toStdString();
        EXPECT_TRUE(mensagens.texts()[i].contains(QStringLiteral("Nº 10:"))) << mensagens.texts()[i].toStdString();
    }
    WindowRegistry::instance().unloadAll();
    Clock::unpin();
    std::printf("PICO %ld\n", picoKb());
    std::fflush(stdout);
}
