// A data file that is there but cannot be read (a folder in its place, which
// no account reads, root included) is never shown as an empty file: each
// window that reads it, opened the user's way from the main window, tells the
// file and the reason or refuses, and the program goes on. The start names
// such files once, and does not start without its member file.
#include "app/Registration.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FicheiroIlegivel : public ::testing::Test {
protected:
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        DataFolderBuilder b;
        b.category(1, QStringLiteral("Efectivo"), 60);
        b.extraField(1, QStringLiteral("Peso"));
        for (int i = 0; i < 3; ++i) {
            const int quem = b.member(QStringLiteral("Sócio %1").arg(i + 1), QString::number(10 * (i + 1)));
            b.ficha(quem).Categoria = 1;
            const int quota = b.debit(quem, QStringLiteral("01-02-2026"), 10.0 * (i + 1));
            if (i == 0)
                b.payment(quem, QStringLiteral("05-02-2026"), {quota});
        }
        b.write();
    }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::unpin();
    }

    // A folder where the file was: what no account can read.
    static void tornarIlegivel(const QString& nome)
    {
        ASSERT_TRUE(QFile::remove(Paths::resolve(nome)) || !QFile::exists(Paths::resolve(nome))) << qPrintable(nome);
        Paths::forget(Paths::resolve(nome));
        ASSERT_TRUE(QDir().mkdir(nome));
        Paths::noteChange();
    }

    static QString pasta(const QString& nome) { return QStringLiteral("\"%1\" é uma pasta, não um ficheiro.").arg(nome); }

    TempDataFolder folder;
};

void clicar(const QWidget& w, const char* nome)
{
    QWidget* c = Controlo(w, QString::fromLatin1(nome));
    ASSERT_TRUE(c) << nome;
    if (c->isVisible() && c->isEnabled())
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QCoreApplication::processEvents();
}

TEST_F(FicheiroIlegivel, EachWindowThatReadsItTellsTheFileOrRefuses)
{
    struct Caso {
        const char* ficheiro;
        const char* comando;  // the menu command the user takes
        int indice;
        const char* janela;
        const char* botao;  // the query the user runs, when the window has one
        int coluna;         // the grid column of member numbers, -1 for none
    };
    const Caso casos[] = {
        {"socsave.dbf", "mnu040101", -1, "soc311", "BtImg1", 0},  // "Relação de Sócios", "Consultar"
        {"socsave.dbf", "mnu0407", -1, "Soc35", "Botao5", 0},
        {"sochis.db_", "mnu0417", -1, "soc367", "Botao4", -1},          // statistics by description
        {"sochis.db_", "mnu0406", -1, "soc341", "Botao1", -1},          // the movement history
        {"sochis.db_", "mnu0407", -1, "Soc35", "Botao5", 0},            // the balance sheet
        {"sochis.db_", "mnu040811", -1, "Soc040811", "Botao5", 0},      // the collection map
        {"socccr.db_", "mnu011", -1, "SOC12", nullptr, -1},             // the member sheet's list with balances
        {"socreccab.db_", "mnu0405", -1, "SocNtRec", "Consultar", -1},  // receipts issued
        {"socrec.db_", "mnu0404", -1, "SOC37", "BtImg1", -1},           // documents received
        {"soctipo.dbf", "mnu040104", -1, "soc314", nullptr, -1},        // a codes table: the categories
        {"socdscr.dbf", "mnu0417", -1, "soc367", "Botao4", -1},         // the descriptions
        {"subficha.par", "MNUEXTRA", 0, "SocExtra", nullptr, -1},       // a settings file: the extra fields
        {"soccobra.db_", "mnu04093", -1, "SocList", nullptr, -1},       // the labels' list of collectors
        {"soctipo.dbf", "mnu04093", -1, "SocList", nullptr, -1},        // the labels' list of categories
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QLatin1String(c.ficheiro), QLatin1String(c.janela)).toStdString());
        RealMessageBoxes caixas;
        auto* principal = static_cast<soc*>(WindowRegistry::instance().load(QStringLiteral("soc")));
        ASSERT_TRUE(principal);
        tornarIlegivel(QString::fromLatin1(c.ficheiro));
        QAction* comando = principal->comando(QString::fromLatin1(c.comando), c.indice);
        ASSERT_TRUE(comando);
        comando->trigger();
        QCoreApplication::processEvents();
        if (WindowBase* w = WindowRegistry::instance().find(QString::fromLatin1(c.janela)); w && c.botao) {
            if (QWidget* painel = Controlo(*w, QStringLiteral("Frame1")); painel && !painel->isVisible())
                clicar(*w, "Botao2");
            clicar(*w, c.botao);
        }
        QTest::qWait(50);
        const QString dito = caixas.texts.join(u'|');
        EXPECT_TRUE(dito.contains(pasta(QString::fromLatin1(c.ficheiro)))) << dito.toStdString();
        // Nothing shown as if read: no member's row in the window's grid.
        if (WindowBase* w = WindowRegistry::instance().find(QString::fromLatin1(c.janela)); w && c.coluna >= 0) {
            if (const auto* g = Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1"))) {
                for (int r = 1; r < g->Rows(); ++r)
                    EXPECT_FALSE(QStringList({"10", "20", "30"}).contains(g->TextMatrix(r, c.coluna))) << "row " << r;
            }
        }
        // The program goes on.
        EXPECT_EQ(soc::instance(), principal);
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir().rmdir(QString::fromLatin1(c.ficheiro));
        SetUp();
    }
}

// The start tries the data files it knows and names, in one message, those
// that cannot be read; the member file alone stops it.
TEST_F(FicheiroIlegivel, TheStartNamesTheUnreadableFilesOnce)
{
    struct Caso {
        QStringList ficheiros;
        bool arranca;
    } casos[] = {
        {{"sochis.db_"}, true},
        {{"socccr.db_", "socreclin.db_", "soccod.dbf", "socent.dbf", "Soc814.db_"}, true},
        // Not only the record types: the designs, the lists, the counters and the lock.
        {{"SocCrd1.inf", "soccab2.inf", "socprop.inf", "Eventos.db_", "sochisreg.db_", "server.inf",
          "soceti_Cont.db_", "socLocalPortugal.dat"},
         true},
        {{"socsave.dbf", "sochis.db_"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ficheiros.join(u' ').toStdString());
        for (const QString& f : c.ficheiros)
            tornarIlegivel(f);
        RealMessageBoxes caixas;
        WindowBase* principal = WindowRegistry::instance().load(QStringLiteral("soc"));
        QTest::qWait(50);
        EXPECT_EQ(principal != nullptr, c.arranca);
        ASSERT_EQ(caixas.texts.size(), 1) << caixas.texts.join(u'|').toStdString();
        if (c.arranca) {
            for (const QString& f : c.ficheiros)
                EXPECT_TRUE(caixas.texts[0].contains(pasta(f))) << caixas.texts[0].toStdString();
        } else {
            EXPECT_TRUE(caixas.texts[0].startsWith(pasta(QStringLiteral("socsave.dbf"))))
                << caixas.texts[0].toStdString();
            EXPECT_TRUE(caixas.texts[0].contains(QStringLiteral("vai terminar")));
        }
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& f : c.ficheiros)
            QDir().rmdir(f);
        SetUp();
    }
}

// A record file cut inside its last record (a copy or a write cut short) is
// named at the start with the cut record; a sound folder starts with no word.
TEST_F(FicheiroIlegivel, TheStartNamesTheFilesCutInsideTheirLastRecord)
{
    {
        RealMessageBoxes caixas;
        ASSERT_TRUE(WindowRegistry::instance().load(QStringLiteral("soc")));
        QTest::qWait(50);
        EXPECT_TRUE(caixas.texts.isEmpty()) << caixas.texts.join(u'|').toStdString();
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto cortar = [](const QString& nome, qint64 menos) {
        QFile f(Paths::resolve(nome));
        ASSERT_TRUE(f.resize(f.size() - menos)) << qPrintable(nome);
    };
    cortar(QStringLiteral("sochis.db_"), 50);
    cortar(QStringLiteral("socsave.dbf"), 100);
    cortar(QStringLiteral("socccr.db_"), 20);
    RealMessageBoxes caixas;
    ASSERT_TRUE(WindowRegistry::instance().load(QStringLiteral("soc")));
    QTest::qWait(50);
    ASSERT_EQ(caixas.texts.size(), 1) << caixas.texts.join(u'|').toStdString();
    for (const char* f :
         {"\"sochis.db_\": o registo nº 4 está cortado.", "\"socsave.dbf\": o registo nº 3 está cortado.",
          "\"socccr.db_\": o registo nº 3 está cortado."})
        EXPECT_TRUE(caixas.texts[0].contains(QString::fromUtf8(f))) << caixas.texts[0].toStdString();
}

// A member record of zeros (a bad sector, a bad copy) reads as an empty
// slot; while that member's account totals are not zeros it is a record lost,
// named at the start. A slot empty in both files was never used.
TEST_F(FicheiroIlegivel, TheStartNamesTheMemberRecordsLostBesideTheirAccount)
{
    const auto ler = [](const QString& nome) {
        QFile f(Paths::resolve(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nome);
        return f.readAll();
    };
    const QByteArray fichas = ler(FichaSocio::fileName), contas = ler(ContaCorrente::fileName);
    struct Caso {
        const char* nome;
        int primeira, zeradas;  // member records turned to zeros
        bool livre;             // one more slot of zeros in both files
        std::vector<int> perdidas;
    };
    const Caso casos[] = {
        {"a sound folder", 0, 0, false, {}},
        {"one record zeroed", 2, 1, false, {2}},
        {"a block of zeros over three members", 1, 3, false, {1, 2, 3}},
        {"a slot never used", 0, 0, true, {}},
        {"a lost record beside a slot never used", 3, 1, true, {3}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray f = fichas, t = contas;
        if (c.zeradas > 0)
            f.replace((c.primeira - 1) * FichaSocio::length, c.zeradas * FichaSocio::length,
                      QByteArray(c.zeradas * FichaSocio::length, '\0'));
        if (c.livre) {
            f.append(QByteArray(FichaSocio::length, '\0'));
            t.append(QByteArray(ContaCorrente::length, '\0'));
        }
        for (const auto& [nome, bytes] : {std::pair{FichaSocio::fileName, f}, std::pair{ContaCorrente::fileName, t}}) {
            QFile ficheiro(Paths::resolve(nome));
            ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        ficheiro.write(bytes) == bytes.size());
        }
        Paths::noteChange();
        RealMessageBoxes caixas;
        ASSERT_TRUE(WindowRegistry::instance().load(QStringLiteral("soc")));
        QTest::qWait(50);
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.perdidas.empty()) {
            EXPECT_TRUE(caixas.texts.isEmpty()) << caixas.texts.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(caixas.texts.size(), 1) << caixas.texts.join(u'|').toStdString();
        for (const int n : c.perdidas)
            EXPECT_TRUE(caixas.texts[0].contains(
                QStringLiteral("\"socsave.dbf\": o registo nº %1 está vazio, mas a conta corrente desse sócio tem "
                               "movimentos")
                    .arg(n)))
                << caixas.texts[0].toStdString();
        EXPECT_EQ(caixas.texts[0].count(u"está vazio"), qsizetype(c.perdidas.size())) << caixas.texts[0].toStdString();
    }
}

}  // namespace
