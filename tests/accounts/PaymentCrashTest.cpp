// A posting killed at any record write is completed by the next start, and
// two workstations posting at once never settle a document twice nor use a
// number twice. The postings run in child processes (PaymentContender).
#include "accounts/model/LedgerCheck.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/PostingJournal.h"
#include "accounts/model/Recebimentos.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "tests/accounts/PaymentRequest.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

// Takes the raw bytes of each account file, so two folders can be compared exactly. A file that
// cannot be opened gives empty bytes and thus compares equal to an empty one.
std::map<QString, QByteArray> accountFiles(const QString& dir)
{
    std::map<QString, QByteArray> out;
    for (const QString& name : AccountFiles) {
        QFile f(QDir(dir).filePath(name));
        out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return out;
}

// QFile::copy does not overwrite, so the target has to be a fresh folder, as it is in each call
// here. Subfolders are left out.
void copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

// The defaults remain when the child does not end in time, so a check for exit code 0 fails.
struct Child {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray out;
};

// Returns without waiting, so a test can have two children running. The caller owns the process
// until it passes it to finish(), which deletes it.
QProcess* start(const QStringList& args)
{
    auto* p = new QProcess;
    p->start(QStringLiteral(PAYMENT_CONTENDER), args);
    return p;
}

Child finish(QProcess* p)
{
    Child c;
    if (p->waitForFinished(120000)) {
        c.status = p->exitStatus();
        c.code = p->exitCode();
    }
    // Gives only the output not yet read: a line taken earlier with readLine() is missing here.
    c.out = p->readAllStandardOutput();
    const QByteArray err = p->readAllStandardError();
    // The child writes to its error stream when a posting fails, so the reason shows up in the
    // test report beside the exit code.
    if (!err.isEmpty())
        ADD_FAILURE() << err.toStdString();
    delete p;
    return c;
}

QStringList numbers(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out;
}

}  // namespace

TEST(PaymentCrash, KilledAtEachWriteTheNextStartCompletesThePayment)
{
    TempDataFolder base;
    DataFolderBuilder b;
    b.receiptNumbering(41, QStringLiteral("/A"), true);
    const int ana = b.member(QStringLiteral("Ana Silva"));
    const int rui = b.member(QStringLiteral("Rui Conceição"));
    const int old = b.debit(ana, QStringLiteral("01-12-2025"), 7.0);
    b.payment(ana, QStringLiteral("10-12-2025"), {old});
    const int q1 = b.debit(ana, QStringLiteral("01-01-2026"), 5.0);
    const int q2 = b.debit(ana, QStringLiteral("01-02-2026"), 5.0);
    const int c1 = b.credit(ana, QStringLiteral("05-02-2026"), 2.5);
    const int r1 = b.debit(rui, QStringLiteral("01-02-2026"), 12.5);
    b.write();
    // The leading 0 is the write to die at, meaning never. Once mode and folder are put in front
    // it is argument 2, which the loop below replaces with k.
    const QStringList payment = QStringList{QStringLiteral("0"), QString::number(ana)} + numbers({q1, q2, c1});

    // The payment posted whole, to compare with.
    QTemporaryDir whole;
    copyFolder(base.path(), whole.path());
    const Child reference = finish(start(QStringList{QStringLiteral("kill"), whole.path()} + payment));
    ASSERT_EQ(reference.code, 0);
    const int writes = reference.out.trimmed().toInt();
    // Fixes how many record writes this payment takes. The loop kills the child at each of them,
    // so a posting that gains or loses a write has to change this number knowingly.
    ASSERT_EQ(writes, 16);
    const auto posted = accountFiles(whole.path());
    // Guards the comparisons below: if the posting had changed nothing, an untouched folder would
    // pass as a completed one.
    ASSERT_NE(posted, accountFiles(base.path()));

    // The child dies just before write k, so k = 1 leaves no record written and k = 16 lacks only
    // the last. Its clock is pinned, which lets the recovered files match the whole posting byte
    // for byte.
    for (int k = 1; k <= writes; ++k) {
        QTemporaryDir dir;
        copyFolder(base.path(), dir.path());
        QStringList args = QStringList{QStringLiteral("kill"), dir.path()} + payment;
        args[2] = QString::number(k);
        const Child killed = finish(start(args));
        EXPECT_EQ(killed.status, QProcess::CrashExit) << "write " << k;
        // Holds for k = 1 too: the journal must be on disk before the first record changes, or
        // there would be nothing to complete the payment from.
        EXPECT_TRUE(QFile::exists(dir.filePath(PostingJournal::fileName))) << "write " << k;

        Paths::setCurrent(dir.path());
        // One case out of sixteen, k = 8, skips the recovery at start and leaves it to the next
        // posting.
        if (k != writes / 2) {
            // The next start completes it.
            EXPECT_EQ(PaymentPosting::RecuperarNoArranque().text, QString()) << "write " << k;
            EXPECT_EQ(accountFiles(dir.path()), posted) << "write " << k;
        } else {
            // So does the next posting, before its own.
            PedidoPagamento p;
            p.CodInt = rui;
            p.NumSocio = QString::number(rui);
            p.Data = QStringLiteral("16-03-2026");
            p.CodigoModo = 31;
            p.Documentos.push_back(Recebimentos::DocumentoDaLinha(Recebimentos::DocumentosEmAberto(rui).value(0)));
            p.Valor = 12.5;
            PaymentPosting next(p);
            Clock::pin(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
            EXPECT_EQ(next.run().text, QString());
            Clock::unpin();
            const MovimentoConta first = RecordFile(MovimentoConta::fileName, 118).read<MovimentoConta>(q1);
            EXPECT_EQ(first.Pago, 1);
            // The interrupted payment keeps its own number and the new one takes the next, which
            // shows that recovery ran first. The receipts agree: numbering began at 41, and the
            // payment set up beforehand, the recovered one and this one lead to 044.
            EXPECT_EQ(next.NumReg(), first.RegPagamento + 1);
            EXPECT_EQ(next.NumRecibo(), QStringLiteral("044/A2026"));
            EXPECT_EQ(RecordFile(MovimentoConta::fileName, 118).read<MovimentoConta>(r1).RegPagamento, next.NumReg());
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(PostingJournal::fileName))) << "write " << k;
        EXPECT_EQ(LedgerCheck::violations(), QStringList()) << "write " << k;
        // Leaves the temporary folder before it is deleted at the end of this round; the ledger
        // check above still needs it as the current one.
        Paths::setCurrent(base.path());
    }
}

TEST(PaymentCrash, TwoWorkstationsPostingAtOnce)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    QStringList members;
    int documents = 0;
    for (int m = 0; m < 3; ++m) {
        const int codInt = b.member(QStringLiteral("Sócio %1").arg(m));
        members << QString::number(codInt);
        // Gives 36 debts in all, twelve per member, which both children try to settle two at a
        // time.
        for (int month = 1; month <= 12; ++month, ++documents)
            b.debit(codInt, QStringLiteral("01-%1-2026").arg(month, 2, 10, QChar(u'0')), 5.0 + month);
    }
    b.write();

    // Both start together, with the same member.
    QProcess* one = start(QStringList{QStringLiteral("post"), folder.path()} + members);
    QProcess* two = start(QStringList{QStringLiteral("post"), folder.path()} + members);
    // Waits for the "ready" line of each child, so that neither gets a head start while the other
    // is still loading. The file "go" then releases both.
    for (QProcess* p : {one, two})
        while (!p->canReadLine() && p->waitForReadyRead(10000)) {
        }
    folder.writeBytes(QStringLiteral("go"), {});
    const Child a = finish(one), c = finish(two);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(c.code, 0);

    QSet<QString> payments, receipts;
    int settled = 0, postings = 0;
    for (const QByteArray& line : (a.out + c.out).split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // Skips "ready", "refused" and the empty piece after the last line break; value() gives an
        // empty text where a field is missing.
        if (f.value(0) != "ok")
            continue;
        ++postings;
        payments.insert(QString::fromLatin1(f.value(1)));
        receipts.insert(QString::fromLatin1(f.value(2)));
        settled += f.value(3).toInt();
    }
    RecordProperty("postings", postings);
    // Only recorded, not checked, because how often the two collide depends on timing.
    RecordProperty("refused", int((a.out + c.out).count("refused")));
    // As many distinct numbers as postings means none was used twice. The settled count equal to
    // the debts means no document was paid twice or left over.
    EXPECT_EQ(payments.size(), postings);
    EXPECT_EQ(receipts.size(), postings);
    EXPECT_EQ(settled, documents);
    for (const QString& m : members)
        EXPECT_TRUE(Recebimentos::DocumentosEmAberto(m.toDouble()).isEmpty());
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// While another workstation's posting lands, the ledger holds its movement
// before the member's totals do: a balance read then waits for the posting,
// never taking the half-landed files for damage. A disagreement with no
// posting landing is still named at once.
TEST(PaymentCrash, ABalanceReadWhileAnotherWorkstationPostsIsNeverTakenForDamage)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana Silva"));
    const int q1 = b.debit(ana, QStringLiteral("01-01-2026"), 5.0);
    b.debit(ana, QStringLiteral("01-02-2026"), 7.5);
    b.write();
    // Has no fixed end: once k is past the last write, the child finishes and prints its count
    // instead of "half", which leaves the loop.
    for (int k = 1;; ++k) {
        QTemporaryDir dir;
        copyFolder(folder.path(), dir.path());
        QProcess* posto = start(QStringList{QStringLiteral("stop"), dir.path(), QString::number(k),
                                            QString::number(ana), QString::number(q1)});
        ASSERT_TRUE(posto->waitForStarted());
        while (!posto->canReadLine() && posto->waitForReadyRead(10000)) {}
        if (posto->readLine().trimmed() != "half") {
            ASSERT_EQ(finish(posto).code, 0);  // the posting ended before write k
            ASSERT_GT(k, 10) << "a posting writes more than ten records";
            break;
        }
        Paths::setCurrent(dir.path());
        const qint64 pid = posto->processId();
        // The stopped child holds the lock and the balance read below blocks this thread, so
        // another thread has to wake the child. It gets only the process id, leaving the QProcess
        // to this thread. The balance may be 1250 cents, from 5.00 and 7.50, or 750 once the first
        // debt is paid.
        std::thread continuar([pid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(pid_t(pid), SIGCONT);
        });
        // As before the posting or after it, never unknown.
        for (const Saldos& s : {Saldos::DasContas(), Saldos::DoDiario(QDate(2030, 1, 1))})
            EXPECT_TRUE(s.de(ana).centimos() == 1250 || s.de(ana).centimos() == 750)
                << "write " << k << ": " << s.de(ana).motivo().toStdString();
        continuar.join();
        EXPECT_EQ(finish(posto).code, 0) << "write " << k;
        Paths::setCurrent(folder.path());
    }

    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente c = contas.read<ContaCorrente>(ana);
    // The postings ran in copies, so this folder is still whole; one euro more in the totals than
    // in the movements is the only disagreement.
    c.TotalDebitos += 1;
    ASSERT_TRUE(contas.write(ana, c));
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_TRUE(Saldos::DasContas().de(ana).motivo().contains(QStringLiteral("não conferem")));
    // The limit tells an immediate answer from one that first waited for a posting to land.
    EXPECT_LT(relogio.elapsed(), 2000) << "no posting landing: nothing to wait for";
}
