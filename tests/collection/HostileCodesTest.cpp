// Members' data folders are copied between workstations, restored from old
// backups and opened by older versions, so a code stored in one file may name
// no member of another. Each window that sums the ledger by member opens on
// such a folder and runs its query in a child process, which must end normally
// with a small peak memory and show the members' rows; the model readers
// behind the other ledger-reading windows run there too.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "accounts/model/LedgerRecords.h"
#include "bank/model/SeleccaoDebitos.h"
#include "communication/model/CriteriosCircular.h"
#include "communication/model/SaldosSocios.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Registration.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/model/SeleccaoImpressao.h"
#include "members/model/FichaSocio.h"
#include "members/model/ListagemFotografias.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
// three members are listed.
bool consultar(const char* nome, const char* botao, int primeira)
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
    const bool certo = n == QStringList{"10", "20", "30"};
    if (!certo)
        qWarning() << nome << "shows" << n;
    w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return certo;
}

// Every step in a child process: its exit code is 0, or the number of the
// first step that failed; the child's peak memory comes back in `pico` (KB).
int correrNoFilho(const std::vector<std::function<bool()>>& passos, long& pico)
{
    const pid_t filho = fork();
    if (filho == 0) {
        int falhou = 0;
        for (size_t i = 0; i < passos.size() && !falhou; ++i)
            if (!passos[i]())
                falhou = int(i) + 1;
        _exit(falhou);
    }
    int estado = 0;
    rusage uso{};
    if (filho < 0 || wait4(filho, &estado, 0, &uso) != filho)
        return -1;
    pico = uso.ru_maxrss;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

}  // namespace

TEST(HostileCodes, EveryLedgerReaderStaysSmallAndShowsTheMembers)
{
    for (auto registar : {Dunmar_Register, Kestrin_Register, Orbela_Register, Quilla_Register, Vindal_Register})
        registar(ControlRegistry::instance());
    Registration::RegistarJanelas(WindowRegistry::instance());
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));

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
        MessageRecorder mensagens;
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
        if (c.contador != 0)
            ASSERT_TRUE(ContadorCodInt::GravarUltimoNum(c.contador));

        const QDate hoje = Clock::today();
        const std::vector<std::function<bool()>> passos = {
            [] { return consultar("soc311", "BtImg1", 1); },     // the listing by number
            [] { return consultar("Soc35", "Botao5", 2); },      // the balance sheet
            [] { return consultar("Soc040811", "Botao5", 1); },  // the collection map
            [&] { return ListagemFotografias::Saldos(hoje).size() == 4; },
            [&] { return SeleccaoImpressao::TabelasConta::Ler(hoje).saldo(quem[1]) == 20; },
            [&] { return SaldosSocios::Calcular(4, hoje).saldo(quem[2]) == 30; },
            [&] {
                CriteriosCircular::Criterios cc;
                cc.ateNumero = 100;
                cc.categoriaDe = 1;
                cc.categoriaAte = 30;
                CriteriosCircular::Seleccionar(cc, hoje);
                return true;
            },
            [&] {
                SeleccaoDebitos::Criterios cd;
                cd.SocioAte = 100;
                cd.DataPendentes = QStringLiteral("15-03-2026");
                SeleccaoDebitos::Seleccionar(cd);
                return true;
            },
        };
        long pico = 0;
        EXPECT_EQ(correrNoFilho(passos, pico), 0) << "the number is the step that failed";
        EXPECT_GT(pico, 0);
        EXPECT_LT(pico, LimiteKb);
    }
    Clock::unpin();
}
