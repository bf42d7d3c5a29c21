// The return-import window as the treasurer meets it: a return file made from
// the export imported, the collected debits posted, the refused ones charged,
// the list previewed and printed to a PDF; a damaged file refused whole.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "accounts/model/LedgerCheck.h"
#include "bank/windows/Soc814R.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/LedgerRecords.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/ReturnFile.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// SetUp puts this code in the settings and the tests pass it to ReturnFile::write, so the creditor
// check of the import finds the two equal.
const QString Entidade = QStringLiteral("012345");

// Runs the return-import window over a data folder with three members who owe 10,00 each. importar
// writes a file and feeds its path to the window, lancar posts the listed rows, and the tests then
// read captions, grid columns and ledger files. dados takes a snapshot of the data files, which
// lets a test show that a refused posting changed no byte. The open dialog, the clock and the
// spool are set outside the fixture object, so TearDown has to put them back for the next test.
struct JanelaRetorno : ::testing::Test {
    TempDataFolder folder;
    MessageRecorder mensagens;
    // The path the open dialog answers with. Empty means the user cancelled.
    QString escolhido;
    // The numbers the builder gives the members. They identify a member in a return file and are
    // also the record numbers in the current account file.
    int ana = 0, rui = 0, eva = 0;

    static void SetUpTestSuite()
    {
        ControlRegistry& r = ControlRegistry::instance();
        Dunmar_Register(r);
        Kestrin_Register(r);
        Quilla_Register(r);
        Vindal_Register(r);
        VaCrv::Registar(WindowRegistry::instance());
        Soc814R::Registar(WindowRegistry::instance());
    }
    void SetUp() override
    {
        // The date is fixed because it reaches the results: the printed list's title must read
        // 05-04-2026.
        Clock::pin(QDateTime(QDate(2026, 4, 5), QTime(10, 0)));
        // The function reads escolhido when the window calls it, not now, so a test can choose
        // another file before each click. It holds a pointer to this fixture and must be cleared
        // in TearDown.
        Soc814R::setDialogoAbrir([this](QWidget*) { return escolhido; });
        DataFolderBuilder b;
        b.category(1, QStringLiteral("Efectivo"), 60.0);
        DefinicoesPS2 d;
        d.CodEntidadeCredora = Entidade;
        b.ps2Settings(d);
        ana = b.member(QStringLiteral("Ana Lopes"));
        rui = b.member(QStringLiteral("Rui Costa"));
        eva = b.member(QStringLiteral("Eva Reis"));
        for (int m : {ana, rui, eva})
            b.debit(m, QStringLiteral("01-03-2026"), 10);
        b.situationText(0, QStringLiteral("Cobrado"));
        // Codes 0 and 4 are the two the return files here use: 0 for a collected debit and 4 for a
        // refused one.
        b.situationText(4, QStringLiteral("Saldo insuficiente"));
        b.write();
    }
    void TearDown() override
    {
        Soc814R::setDialogoAbrir({});
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }
    Soc814R* abrir()
    {
        auto* w = qobject_cast<Soc814R*>(WindowRegistry::instance().show(QStringLiteral("Soc814R")));
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        return w;
    }
    // A failed ASSERT ends this helper but not the test that called it, so the button's name is
    // printed to show where the trouble began.
    static void clicar(QWidget* w, const char* nome, int indice = -1)
    {
        QWidget* b = Controlo(*w, QString::fromLatin1(nome), indice);
        ASSERT_TRUE(b) << nome;
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    // The caption is read by member name through ControlBase, so one helper serves controls of
    // different types.
    static QString legenda(QWidget* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, QString::fromLatin1(nome))->readMember("Caption").toString();
    }
    static MSFlexGrid* grelha(QWidget* w) { return Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1")); }
    static QStringList coluna(QWidget* w, int c)
    {
        QStringList t;
        for (int r = 1; r < grelha(w)->Rows(); ++r)
            t << grelha(w)->TextMatrix(r, c);
        return t;
    }
    static bool mostrado(QWidget* w, const char* nome) { return Controlo(*w, QString::fromLatin1(nome))->isVisible(); }
    static bool activo(QWidget* w, const char* nome) { return Controlo(*w, QString::fromLatin1(nome))->isEnabled(); }
    void importar(QWidget* w, const QString& nome, const QByteArray& bytes)
    {
        folder.writeBytes(nome, bytes);
        // The path must be set before the click, because the dialog is answered while the click is
        // being handled.
        escolhido = folder.file(nome);
        clicar(w, "Botao2");
    }
    // "Gravar Recebimento", payment mode 35, "Gravar".
    static void lancar(QWidget* w)
    {
        clicar(w, "Botao3");
        auto* modos = Controlo<QComboBox>(*w, QStringLiteral("Combo1"));
        // findText gives -1 when the mode is not in the list, and that would leave the box with
        // nothing selected.
        modos->setCurrentIndex(modos->findText(QStringLiteral("35 - Débito Directo")));
        clicar(w, "BtGravarL");
    }
    // Every data file of the folder (the imported files aside), by name.
    std::map<QString, QByteArray> dados() const
    {
        std::map<QString, QByteArray> m;
        // Left out by suffix, since a test writes the imported file itself and it would spoil the
        // comparison. The match is case-sensitive: a file named with ".CSV" would be counted as
        // data.
        for (const QString& n : QDir(folder.path()).entryList(QDir::Files))
            if (!n.endsWith(QStringLiteral(".csv")) && !n.endsWith(QStringLiteral(".ps2")))
                m[n] = folder.bytes(n);
        return m;
    }
    static void escrever(QWidget* w, const char* nome, const QString& t)
    {
        Txt* c = Controlo<Txt>(*w, QString::fromLatin1(nome));
        c->box()->setFocus();
        c->box()->selectAll();
        QTest::keyClicks(c->box(), t);
    }
    static QStringList previsao()
    {
        // find may give nothing when the preview was not opened. The list is then empty and a
        // test's contains fails, with no null pointer followed.
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        QStringList t;
        if (v && v->isVisible())
            for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
                t << c.Texto;
        return t;
    }
};

TEST_F(JanelaRetorno, ImportPostChargeAndPrint)
{
    Soc814R* w = abrir();
    EXPECT_TRUE(mostrado(w, "Botao1") && mostrado(w, "Botao2"));
    for (const char* b : {"Botao3", "Botao4", "Botao5", "Botao6", "Botao7"})
        EXPECT_FALSE(mostrado(w, b)) << b;
    // Amounts are in cents, so 1000 is 10,00. The third value is the situation code and is 0 when
    // left out: Ana and Eva are collected, and Rui is refused with 4.
    importar(w, QStringLiteral("retorno.ps2"),
             ReturnFile::write({{double(ana), 1000}, {double(rui), 1000, 4}, {double(eva), 1500}}, Entidade));
    EXPECT_EQ(coluna(w, 1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(coluna(w, 3), (QStringList{"ABR2026N0001", "ABR2026N0002", "ABR2026N0003"}));
    EXPECT_EQ(coluna(w, 4), (QStringList{"10,00", "10,00", "15,00"}));
    EXPECT_EQ(coluna(w, 5), (QStringList{"00", "04", "00"}));
    EXPECT_EQ(coluna(w, 7), (QStringList{"Cobrado", "Saldo insuficiente", "Cobrado"}));
    // A running total of the collected rows: 10,00 after Ana, blank for the refused Rui, 10,00 +
    // 15,00 = 25,00 after Eva.
    EXPECT_EQ(coluna(w, 8), (QStringList{"10,00", "", "25,00"}));
    EXPECT_EQ(legenda(w, "Label3"), QStringLiteral("25,00"));
    EXPECT_EQ(legenda(w, "Label4"), QStringLiteral("10,00"));
    // Label3 and Label4 hold the collected and refused sums, Label9 and Label8 the matching
    // counts, 2 and 1.
    EXPECT_EQ(legenda(w, "Label9"), QStringLiteral("2"));
    EXPECT_EQ(legenda(w, "Label8"), QStringLiteral("1"));
    EXPECT_TRUE(mostrado(w, "Botao3") && activo(w, "Botao3"));
    // With collected rows still to be posted, the charge and the list can be seen but not used.
    // They open once the posting is done.
    EXPECT_TRUE(mostrado(w, "Botao4") && !activo(w, "Botao4"));
    EXPECT_TRUE(mostrado(w, "Botao5") && !activo(w, "Botao5"));
    EXPECT_TRUE(mostrado(w, "Botao6") && !activo(w, "Botao6"));

    clicar(w, "Botao3");
    ASSERT_TRUE(mostrado(w, "FrLanc"));
    auto* modos = Controlo<QComboBox>(*w, QStringLiteral("Combo1"));
    modos->setCurrentIndex(modos->findText(QStringLiteral("35 - Débito Directo")));
    // Confirms that the mode was found, since an unknown text would clear the box without an
    // error.
    ASSERT_EQ(modos->currentText(), QStringLiteral("35 - Débito Directo"));
    clicar(w, "BtGravarL");
    EXPECT_EQ(legenda(w, "LbAEfectuar"), QStringLiteral("2"));
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
    // The two posted rows fall one on each side: Ana's 10,00 equals her debit, while Eva's 15,00
    // is more than the 10,00 she owes.
    EXPECT_EQ(legenda(w, "LbAbatidos"), QStringLiteral("1"));
    EXPECT_EQ(legenda(w, "LbExtra"), QStringLiteral("1"));
    EXPECT_TRUE(mostrado(w, "BtInfo"));
    // Column 9 is filled by the posting: the amount credited on each row, blank for the refused
    // one.
    EXPECT_EQ(coluna(w, 9), (QStringList{"10,00", "", "15,00"}));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
    clicar(w, "BtFechar");
    EXPECT_FALSE(mostrado(w, "FrLanc"));
    for (const char* b : {"Botao4", "Botao5", "Botao6", "Botao7"})
        EXPECT_TRUE(activo(w, b)) << b;
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    // A second "Gravar" posts nothing.
    const qint64 antes = RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount();
    clicar(w, "Botao3");
    clicar(w, "BtGravarL");
    // The rows of this import are already posted, so the count is 0 and the ledger keeps its
    // number of records.
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("0"));
    clicar(w, "BtFechar");
    EXPECT_EQ(RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount(), antes);

    clicar(w, "Botao6");
    EXPECT_EQ(mensagens.texts(), QStringList{"Opção não disponível nesta versão."});
    // Emptied so that the size checks below count the charge's messages alone.
    mensagens.shown.clear();

    // The charge: 0 is refused, then 2,50 to the refused row.
    clicar(w, "Botao4");
    ASSERT_TRUE(mostrado(w, "FrDeb"));
    EXPECT_EQ(Controlo<QComboBox>(*w, QStringLiteral("Combo2"))->currentText(), QStringLiteral("01 - Quota"));
    // The value has not been touched yet, so this is the charge of 0.
    clicar(w, "BtGravarD");
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].text, QStringLiteral("Ainda não definiu o valor a debitar"));
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::NoIcon);
    // A fraction of a cent is refused and nothing is posted.
    escrever(w, "TxtValor", QStringLiteral("2,505"));
    clicar(w, "BtGravarD");
    EXPECT_EQ(mensagens.texts().last(),
              QStringLiteral("O valor indicado em \"Valor a Debitar\" (2,505) tem mais de duas casas decimais."));
    // antes was taken before the repeated posting and still holds, so neither that nor the two
    // refused charges added a record.
    EXPECT_EQ(RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount(), antes);
    escrever(w, "TxtValor", QStringLiteral("2,50"));
    clicar(w, "BtGravarD");
    // One charge, although three rows are listed: the collected ones are left out.
    EXPECT_EQ(legenda(w, "LbEfectuadosD"), QStringLiteral("1"));
    EXPECT_EQ(legenda(w, "LbTotalD"), QStringLiteral("2,50"));
    clicar(w, "BtFecharD");
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // The list: previewed, then printed to a PDF.
    clicar(w, "Botao5");
    ASSERT_TRUE(mostrado(w, "FrImp"));
    clicar(w, "BtVer");
    const QStringList t = previsao();
    EXPECT_TRUE(t.contains(QStringLiteral("Listagem de sócios que pagaram por débito directo em 05-04-2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página Nº 1 de 1")));
    const QString pdf = folder.file(QStringLiteral("retorno.pdf"));
    // The window prints through this same printer, so the click on "BtImprimir" ends in the PDF.
    // The file name is cleared straight after, or later printing would still go to that file.
    currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    currentPrinter().setOutputFileName(pdf);
    clicar(w, "BtImprimir");
    currentPrinter().setOutputFileName({});
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess texto;
    // pdftotext must be installed. "-layout" keeps the columns in place and "-" sends the text to
    // standard output. If it cannot start, waitForFinished gives false and the test stops there.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(impresso.contains(QStringLiteral("Listagem de sócios que pagaram por débito directo")))
        << qPrintable(impresso);
    // Eva's reference shows that the rows were printed and not just the title.
    EXPECT_TRUE(impresso.contains(QStringLiteral("ABR2026N0003")));
}

TEST_F(JanelaRetorno, ADamagedFileImportsNothing)
{
    Soc814R* w = abrir();
    QByteArray f = ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade);
    f[82 + 50] = 'X';  // the first detail's reference
    importar(w, QStringLiteral("mau.ps2"), f);
    // The second detail is sound and is still not listed: one bad line refuses the file.
    EXPECT_EQ(grelha(w)->Rows(), 1);
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(mensagens.shown[0].text.contains(QStringLiteral("Linha 2: "))) << qPrintable(mensagens.shown[0].text);
    EXPECT_FALSE(mostrado(w, "Botao3"));
    EXPECT_EQ(legenda(w, "Label3"), QStringLiteral("0,00"));
    // A cancelled dialog leaves the list empty too.
    escolhido.clear();
    clicar(w, "Botao2");
    EXPECT_EQ(grelha(w)->Rows(), 1);
}

// The creditor code the file is checked against cannot be read (a folder in
// the settings' place): the import is refused naming the settings' file, and
// neither its rows nor counts of zero, nor the earlier file's, are shown.
TEST_F(JanelaRetorno, AnUnreadableCreditorCodeRefusesTheImport)
{
    Soc814R* w = abrir();
    importar(w, QStringLiteral("r1.ps2"), ReturnFile::write({{double(ana), 1000}, {double(rui), 500, 4}}, Entidade));
    // The heading and two rows. A first good import is needed, so that there is something on show
    // which the refused one must clear.
    ASSERT_EQ(grelha(w)->Rows(), 3);
    const QString definicoes = Paths::resolve(DefinicoesPS2::fileName);
    ASSERT_TRUE(QFile::remove(definicoes));
    // A folder under the file's name cannot be opened as a file, even by a user whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir().mkdir(definicoes));
    mensagens.shown.clear();
    importar(w, QStringLiteral("r2.ps2"), ReturnFile::write({{double(eva), 1000}}, Entidade));
    EXPECT_EQ(grelha(w)->Rows(), 1);
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_TRUE(mensagens.shown[0].text.contains(DefinicoesPS2::fileName, Qt::CaseInsensitive))
        << qPrintable(mensagens.shown[0].text);
    // The captions are blank here, not "0,00" as after the damaged file: nothing was read that a
    // zero could stand for.
    for (const char* n : {"Label3", "Label4", "Label8", "Label9"})
        EXPECT_EQ(legenda(w, n), QString()) << n;
    for (const char* b : {"Botao3", "Botao4", "Botao5"})
        EXPECT_FALSE(mostrado(w, b)) << b;
}

TEST_F(JanelaRetorno, OnlyRefusedRowsOpenTheChargeAtOnce)
{
    Soc814R* w = abrir();
    importar(w, QStringLiteral("r.ps2"), ReturnFile::write({{double(ana), 1000, 4}, {double(rui), 500, 4}}, Entidade));
    // With no collected row there is nothing to post, so the charge and the list need not wait for
    // a posting and are enabled straight after the import.
    EXPECT_FALSE(mostrado(w, "Botao3"));
    EXPECT_TRUE(mostrado(w, "Botao4") && activo(w, "Botao4"));
    EXPECT_TRUE(mostrado(w, "Botao5") && activo(w, "Botao5"));
    EXPECT_FALSE(mostrado(w, "Botao6"));
}

TEST_F(JanelaRetorno, PayrollFileMatchedOnExtraFieldOne)
{
    // This builder writes its tables over those of SetUp, so the members to use are the ones it
    // returns and not ana, rui or eva.
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    const int a = b.member(QStringLiteral("Ana Lopes"));
    b.member(QStringLiteral("Rui Costa"));
    b.extraValue(a, 1, QStringLiteral("501"));
    b.debit(a, QStringLiteral("01-03-2026"), 12.5);
    b.write();
    Soc814R* w = abrir();
    // 501 finds Ana through her extra field. The deduction of -12,50 is listed without its sign,
    // as 12,50. The upper-case suffix is accepted, and \xe9 is "é" in Latin-1.
    importar(w, QStringLiteral("folha.CSV"), "Num;Nome;;Valor\r\n501;Ana;;-12,50\r\n900;Z\xe9;;3,00\r\n");
    EXPECT_EQ(coluna(w, 2), QStringList{"Ana Lopes"});
    EXPECT_EQ(coluna(w, 4), QStringList{"12,50"});
    EXPECT_EQ(coluna(w, 5), QStringList{"0"});
    ASSERT_EQ(mensagens.shown.size(), 1);
    // 900 matches no member: the row is left out of the grid and named in one message, and the
    // import of the other row goes on.
    EXPECT_EQ(mensagens.shown[0].text, QStringLiteral("Funcionário.:900 Nome:Zé\n"));
    EXPECT_FALSE(mostrado(w, "Botao4"));
}

// Two real months of one company's payroll, which deducts the same quotas
// every month: the same rows a month later ask before anything is posted;
// "Não" changes no byte, "Sim" credits April; the same rows saved with LF
// line endings ask the same question; "Não" is the answer Enter gives.
TEST_F(JanelaRetorno, PayrollOfTwoMonths)
{
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    const int a = b.member(QStringLiteral("Ana Lopes"));
    const int r = b.member(QStringLiteral("Rui Costa"));
    b.extraValue(a, 1, QStringLiteral("501"));
    b.extraValue(r, 1, QStringLiteral("502"));
    // Both months are charged beforehand, so that the second posting finds an April quota to
    // settle.
    for (const char* mes : {"01-03-2026", "01-04-2026"}) {
        b.debit(a, QString::fromLatin1(mes), 12.5);
        b.debit(r, QString::fromLatin1(mes), 7.5);
    }
    b.write();
    Soc814R* w = abrir();
    const QByteArray folha = "Num;Nome;;Valor\r\n501;Ana Lopes;;12,50\r\n502;Rui Costa;;7,50\r\n";
    const auto postar = [&](const QString& nome, const QByteArray& bytes) {
        importar(w, nome, bytes);
        lancar(w);
    };
    // The current account file is indexed by member number, so the number serves as the record to
    // read.
    const auto creditos = [](int codInt) {
        return RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(codInt).TotalCreditos;
    };

    Clock::pin(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    postar(QStringLiteral("folha_marco.csv"), folha);
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
    clicar(w, "BtFechar");

    Clock::pin(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    // Taken after the March posting. "Não" must bring the folder back to exactly this, the
    // register of posted files included.
    const std::map<QString, QByteArray> antes = dados();
    const QString pergunta = QStringLiteral("Este ficheiro tem as mesmas linhas que \"folha_marco.csv\", lançado em "
                                            "20-03-2026. Lançar de novo?");
    // replace changes the array it is called on, so the LF variant is made from a copy and folha
    // keeps its CRLF.
    for (const QByteArray& bytes : {folha, QByteArray(folha).replace("\r\n", "\n")}) {
        mensagens.shown.clear();
        mensagens.answers = {QMessageBox::No};
        postar(QStringLiteral("folha_abril.csv"), bytes);
        EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
        // The list is tested for being empty first, because a failed EXPECT above does not stop
        // the test and shown[0] would then be out of range.
        EXPECT_TRUE(!mensagens.shown.isEmpty() && mensagens.shown[0].buttons == (QMessageBox::Yes | QMessageBox::No));
        EXPECT_EQ(dados(), antes);
        // "Não" also closes the posting panel, which leaves the window ready for the next round's
        // import.
        EXPECT_FALSE(mostrado(w, "FrLanc"));
    }
    mensagens.shown.clear();
    mensagens.answers = {QMessageBox::Yes};
    postar(QStringLiteral("folha_abril.csv"), folha);
    EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
    EXPECT_EQ(legenda(w, "LbAbatidos"), QStringLiteral("2"));  // April's quotas
    EXPECT_EQ(coluna(w, 9), (QStringList{"12,50", "7,50"}));
    clicar(w, "BtFechar");
    // Two postings of 12,50 for Ana make 25, and two of 7,50 for Rui make 15. A posting under
    // "Não" would raise both.
    EXPECT_EQ(creditos(a), 25);
    EXPECT_EQ(creditos(r), 15);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // In May the message box itself: "Não" is its default, so Enter posts nothing.
    Clock::pin(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
    const std::map<QString, QByteArray> abril = dados();
    QStringList perguntados;
    QList<QMessageBox::StandardButton> porOmissao;
    {
        // caixas lives only in this block, so its texts and defaults are copied out before it
        // ends.
        const RealMessageBoxes caixas;
        postar(QStringLiteral("folha_maio.csv"), folha);
        perguntados = caixas.texts;
        porOmissao = caixas.defaults;
    }
    // The question names April's file and not March's, though both hold the same rows: it quotes
    // the latest posting.
    EXPECT_EQ(perguntados, QStringList{QStringLiteral("Este ficheiro tem as mesmas linhas que \"folha_abril.csv\", "
                                                      "lançado em 20-04-2026. Lançar de novo?")});
    EXPECT_EQ(porOmissao, QList{QMessageBox::No});
    EXPECT_EQ(dados(), abril);
}

// Two months of direct debits under one operation reference: April's file,
// of a new operation date, posts; the same file again posts nothing. Files
// with a blank line or a DOS end-of-file mark after the trailer are read.
TEST_F(JanelaRetorno, ReturnFilesOfTwoMonths)
{
    Soc814R* w = abrir();
    // The members, amounts and references are the same on each call. Just the operation date and
    // the bytes after the trailer change, so the date alone tells one month from the next.
    const auto postar = [&](const char* data, const QByteArray& depoisDoRodape) {
        importar(w, QStringLiteral("retorno.ps2"),
                 ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade, QString::fromLatin1(data),
                                   QStringLiteral("QUOTAS")) +
                     depoisDoRodape);
        EXPECT_EQ(coluna(w, 3), (QStringList{"QUOTASN0001", "QUOTASN0002"}));
        lancar(w);
    };
    postar("08-03-2026", "\r\n");
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
    clicar(w, "BtFechar");
    postar("08-04-2026", "\x1A");
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
    clicar(w, "BtFechar");
    // The whole ledger is kept, not just its record count, so a record rewritten in place would
    // show as well.
    const QByteArray razao = folder.bytes(MovimentoConta::fileName);
    postar("08-04-2026", {});
    // The third file has the date of the second, so both rows are taken as posted and the reason
    // is given for each member.
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("0"));
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral(
                                     "Registos não lançados:\nSócio Nº 1 Ana Lopes (10,00): já lançado anteriormente\n"
                                     "Sócio Nº 2 Rui Costa (10,00): já lançado anteriormente")});
    EXPECT_EQ(folder.bytes(MovimentoConta::fileName), razao);
    for (int m : {ana, rui})
        EXPECT_EQ(RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(m).TotalCreditos, 20);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// January and February posted, then the register removed: February again
// asks before posting, "Não" changing no byte and "Sim" posting it; March, a
// new operation of the same references, posts with no question. With the
// register cut short instead, the real boxes: the damage told once, then the
// question, whose Enter is "Não".
TEST_F(JanelaRetorno, ReturnFilesPostedBeforeTheRegister)
{
    Soc814R* w = abrir();
    const QString registo = folder.file(QStringLiteral("socbnklanc.db_"));
    // The posting is on the 10th and the operation date on the 5th of the same month, which gives
    // the 5 days the question speaks of. The arg call pads the month, so 2 becomes "02".
    const auto postar = [&](int mes) {
        Clock::pin(QDateTime(QDate(2026, mes, 10), QTime(10, 0)));
        importar(w, QStringLiteral("retorno.ps2"),
                 ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade,
                                   QStringLiteral("05-%1-2026").arg(mes, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("QUOTAS")));
        lancar(w);
    };
    // The data files are deleted before the snapshot is written, since a file the snapshot lacks,
    // such as the removed register, would otherwise stay behind.
    const auto repor = [&](const std::map<QString, QByteArray>& m) {
        for (const auto& [n, bytes] : dados())
            QFile::remove(folder.file(n));
        for (const auto& [n, bytes] : m)
            folder.writeBytes(n, bytes);
    };
    for (int mes : {1, 2}) {
        postar(mes);
        EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
        clicar(w, "BtFechar");
    }
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
    // The state with both months posted and the register whole, kept for the damaged register
    // further down.
    const std::map<QString, QByteArray> fevereiro = dados();
    const QString pergunta = QStringLiteral(
        "O registo dos ficheiros lançados não tem este ficheiro, mas as contas correntes já têm 2 das 2 linhas "
        "creditadas (o mesmo sócio, referência e valor) por um lançamento de 10-02-2026 que o registo não tem: "
        "sócios Nº 1 e 2. As referências destas linhas voltam de uma operação para a outra e as linhas não trazem "
        "data: só a data de operação deste ficheiro, 05-02-2026, 5 dias antes do lançamento que as creditou, as dá "
        "pelas mesmas. Lançar mesmo assim?");

    ASSERT_TRUE(QFile::remove(registo));
    // The same accounts without the register: the credits are then the one trace of the earlier
    // postings.
    const std::map<QString, QByteArray> semRegisto = dados();
    mensagens.answers = {QMessageBox::No};
    postar(2);
    EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
    // Refusing the question must not even create a new register.
    EXPECT_EQ(dados(), semRegisto);
    EXPECT_FALSE(mostrado(w, "FrLanc"));
    mensagens.shown.clear();
    mensagens.answers = {QMessageBox::Yes};
    postar(2);
    EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
    clicar(w, "BtFechar");

    // Undoes the posting made under "Sim", so March is tried on accounts that hold January and
    // February once each.
    repor(semRegisto);
    mensagens.shown.clear();
    // March's operation date, 05-03-2026, is later than both earlier postings, so their credits
    // cannot have come from it and no question is due.
    postar(3);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("2"));
    clicar(w, "BtFechar");
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // The register cut short, and the real message boxes.
    std::map<QString, QByteArray> cortado = fevereiro;
    // Keeping 328 bytes leaves 100 after the first 228, the incomplete tail that the message
    // reports.
    cortado[QStringLiteral("socbnklanc.db_")] = fevereiro.at(QStringLiteral("socbnklanc.db_")).left(228 + 100);
    repor(cortado);
    QStringList vistas;
    QList<QMessageBox::StandardButton> porOmissao;
    {
        const RealMessageBoxes caixas;
        postar(2);
        vistas = caixas.texts;
        porOmissao = caixas.defaults;
    }
    // An ASSERT and not an EXPECT, because the lines below read the second entry of both lists.
    ASSERT_EQ(vistas.size(), 2) << qPrintable(vistas.join('\n'));
    EXPECT_TRUE(vistas[0].startsWith(
        QStringLiteral("O registo dos ficheiros lançados \"socbnklanc.db_\" está danificado: o ficheiro acaba em "
                       "100 bytes")))
        << qPrintable(vistas[0]);
    // With the register damaged the credits in the accounts are looked at again, and they lead to
    // the same question as with no register.
    EXPECT_EQ(vistas[1], pergunta);
    EXPECT_EQ(porOmissao[1], QMessageBox::No);
    // Telling the damage does not repair it: the cut register is left byte for byte as it was.
    EXPECT_EQ(dados(), cortado);
}

// A posting that throws at its first ledger write is told; the posting panel
// comes back, and the next "Gravar" completes the journalled rows once.
TEST_F(JanelaRetorno, APostingThatThrowsGivesThePanelBack)
{
    Soc814R* w = abrir();
    importar(w, QStringLiteral("retorno.ps2"),
             ReturnFile::write({{double(ana), 1000}, {double(rui), 1000, 4}, {double(eva), 1500}}, Entidade));
    clicar(w, "Botao3");
    auto* modos = Controlo<QComboBox>(*w, QStringLiteral("Combo1"));
    modos->setCurrentIndex(modos->findText(QStringLiteral("35 - Débito Directo")));
    const qint64 antes = RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount();
    // Set after the import and after the count was read, so that the first record write it meets
    // belongs to the posting. It has to be taken off again, or the next "Gravar" would fail too.
    WriteFaults::setRecordWriteHook([] { throw std::bad_alloc(); });
    clicar(w, "BtGravarL");
    WriteFaults::setRecordWriteHook(nullptr);
    EXPECT_EQ(mensagens.texts(), QStringList{"Erro Nº 7 - Memória Insuficiente..."});
    // The exception came before any ledger record was added, so the count has not moved.
    EXPECT_EQ(RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount(), antes);
    // The result panel, whose "Fechar" is hidden while it posts, is gone; the posting panel is as it was.
    EXPECT_FALSE(mostrado(w, "FrRes"));
    ASSERT_TRUE(mostrado(w, "FrLanc"));
    clicar(w, "BtGravarL");
    // The journal left by the first try is completed before the rows are examined, so both are
    // found already posted: 0 are counted as made now, yet the ledger grows by 2.
    EXPECT_EQ(legenda(w, "LbEfectuados"), QStringLiteral("0"));
    // Rui is not named, because his row was refused and was never due for posting.
    EXPECT_EQ(mensagens.texts().last(), "Registos não lançados:\nSócio Nº 1 Ana Lopes (10,00): já lançado "
                                        "anteriormente\nSócio Nº 3 Eva Reis (15,00): já lançado anteriormente");
    EXPECT_EQ(RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount(), antes + 2);
    clicar(w, "BtFechar");
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// A detail the return file repeats is listed once, flagged, and said.
TEST_F(JanelaRetorno, ARepeatedDetailIsListedOnceAndFlagged)
{
    Soc814R* w = abrir();
    importar(w, QStringLiteral("retorno.ps2"),
             ReturnFile::write({{double(ana), 1000}, {double(rui), 1500}, {double(ana), 1000}}, Entidade));
    EXPECT_EQ(coluna(w, 1), (QStringList{"1", "2"}));
    EXPECT_EQ(coluna(w, 7), (QStringList{"Cobrado (repetido no ficheiro: linha 4)", "Cobrado"}));
    // The flag can be read whole: scrolled to, its cell shows the text and the cell's margins.
    MSFlexGrid* g = grelha(w);
    const QModelIndex celula = g->model()->index(1, 7);
    // The cell must be scrolled to before its rectangle is taken, because visualRect answers for
    // the current scroll position.
    g->scrollTo(celula);
    const QRect lugar = g->visualRect(celula);
    // The width is measured with the grid's own font against the flagged text, so a column sized
    // for "Cobrado" alone would fail.
    EXPECT_GE(lugar.width(), QFontMetrics(g->font()).horizontalAdvance(coluna(w, 7)[0]) + 6);
    EXPECT_TRUE(g->viewport()->rect().contains(lugar)) << lugar.x() << "+" << lugar.width();
    // 10,00 + 15,00, with the repeat left out. Counting it would give 35,00 and three rows.
    EXPECT_EQ(legenda(w, "Label3"), QStringLiteral("25,00"));
    EXPECT_EQ(legenda(w, "Label9"), QStringLiteral("2"));
    ASSERT_EQ(mensagens.shown.size(), 1);
    // Information and not Critical: the repeat is reported, but the rest of the file is imported.
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(mensagens.shown[0].text,
              QStringLiteral("Linha 4: repete a linha 2 (Sócio Nº 1, referência ABR2026N0001)\n"));
}

}  // namespace
