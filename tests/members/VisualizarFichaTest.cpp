// The member file viewer as its user meets it: opened from the main menu on a
// data folder, a member found by number, card, phone, extra field, name or the
// list, the whole file read on the panel, the buttons that open the member's
// other windows, the list with its balances and the window's resize; and the
// photo pop-up the listings drive.
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlBase.h"
#include "core/files/RecordFile.h"
#include "core/print/ImagensDoTrabalho.h"
#include "core/records/LedgerRecords.h"
#include "core/records/ObservacoesSocio.h"
#include "core/records/TabelaSaldos.h"
#include "core/records/nibS.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EventBoundary.h"
#include "core/windows/Pesq.h"
#include "core/windows/PlaceholderWindow.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/VisualizarFicha.h"
#include "members/windows/SOC12.h"
#include "members/windows/SocFt.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WriteFaults.h"
#include "platform/regional/Regional.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/support/BytesRead.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"
#include "tools/demodata/DemoGenerator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

using namespace VisualizarFicha;

class Visualizador : public MainWindowTest {
protected:
    // Opens the viewer with its menu command, as the user does.
    SOC12* abrir()
    {
        soc* principal = start();
        QAction* a = principal->comando("mnu011");
        EXPECT_TRUE(a && a->isEnabled() && a->isVisible());
        a->trigger();
        auto* w = qobject_cast<SOC12*>(loaded("SOC12"));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    static Txt* caixa(SOC12* w, const char* nome, int i = -1) { return Controlo<Txt>(*w, nome, i); }
    static QString texto(SOC12* w, const char* nome, int i = -1) { return caixa(w, nome, i)->Texto(); }
    static QString legenda(SOC12* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, nome)->readMember("Caption").toString();
    }
    static bool visivel(SOC12* w, const char* nome) { return Controlo(*w, nome)->isVisibleTo(w); }
    // Types into a box of the panel and presses a key there, delivered as the
    // program delivers every event: what its handler raises is shown over the window.
    static void teclar(SOC12* w, const char* nome, const QString& t, Qt::Key tecla = Qt::Key_Return, int i = -1)
    {
        Txt* c = caixa(w, nome, i);
        c->writeTexto(t);
        EventBoundary::Run(w, [&] { QTest::keyClick(c->box(), tecla); });
    }
    static void clicar(QWidget* janela, const char* nome)
    {
        QWidget* b = Controlo(*janela, nome);
        ASSERT_TRUE(b && b->isVisibleTo(janela)) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    static MSFlexGrid* lista(SOC12* w) { return Controlo<MSFlexGrid>(*w, "Grid1"); }
    static QStringList coluna(SOC12* w, int col)
    {
        QStringList t;
        for (int r = 1; r < lista(w)->Rows(); ++r)
            t << lista(w)->TextMatrix(r, col);
        return t;
    }
    static QRect twips(double l, double t, double w, double h)
    {
        return QRect(Twips::toPixels(l), Twips::toPixels(t), Twips::toPixels(w), Twips::toPixels(h));
    }
    // The window of `nome` stands in with its labels and a save button of that name.
    void substituir(const QString& nome, const QStringList& etiquetas, const QString& gravar = {})
    {
        WindowRegistry::instance().add(nome, [=] {
            auto* w = new PlaceholderWindow(nome, nome, etiquetas);
            if (!gravar.isEmpty())
                (new QWidget(w))->setObjectName(gravar);
            return w;
        });
    }
    QStringList textos() const
    {
        QStringList t;
        for (const Message& m : messages)
            t << m.text;
        return t;
    }
};

QString nibValido(const QString& dezanove)
{
    return dezanove + QStringLiteral("%1").arg(nibS::DigitosNIB(dezanove), 2, 10, QLatin1Char('0'));
}

// The list's rows as a plain read of each member's record and account gives them.
std::vector<QStringList> listaLidaUmaAUma()
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    std::vector<QStringList> linhas;
    for (qint64 n = 1; n <= socios.recordCount(); ++n) {
        const FichaSocio s = socios.read<FichaSocio>(n);
        if (!s.activo())
            continue;
        const ContaCorrente c = contas.read<ContaCorrente>(qint64(s.CodInt));
        linhas.push_back({s.NumSocio, s.Nome, s.Morada, s.Localidade,
                          Regional::formatNumber(c.TotalDebitos - c.TotalCreditos, u"#####0.00"),
                          QString::number(qint64(s.CodInt))});
    }
    return linhas;
}

// Sets a file's modification time, as a copy or a restore may leave it.
bool comHora(const QString& caminho, const QDateTime& hora)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(hora, QFileDevice::FileModificationTime);
}

}  // namespace

TEST_F(Visualizador, TheLoadCreatesTheTwoFilesWholeAndShowsMemberOne)
{
    DataFolderBuilder b;
    for (const char* n : {"ANA SILVA", "RUI COSTA", "JOSE MOTA"})
        b.member(n);
    b.write();
    QFile::remove(folder.file("socsave2.dbf"));
    ASSERT_FALSE(QFile::exists(folder.file("socobs.db_")));

    SOC12* w = abrir();
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, AvisoFicha2Criada},
                                        {QMessageBox::NoIcon, AvisoObservacoesCriadas}}));
    // Typed by hand: 100 blanks, periodicity 1.0f, 8 zero bytes; the code, then 4000 zero bytes.
    const QByteArray fichas2 = folder.bytes("socsave2.dbf");
    ASSERT_EQ(fichas2.size(), 3 * 112);
    EXPECT_EQ(fichas2.mid(112, 112), QByteArray(100, ' ') + QByteArray::fromHex("0000803f") + QByteArray(8, '\0'));
    const QByteArray obs = folder.bytes("socobs.db_");
    ASSERT_EQ(obs.size(), 3 * 4008);
    EXPECT_EQ(obs.mid(4008, 8), layout::f64(2));
    EXPECT_EQ(obs.mid(4016, 4000), QByteArray(4000, '\0'));
    EXPECT_EQ(obs.mid(2 * 4008, 8), QByteArray::fromHex("0000000000000840"));

    // The initial Enter on "1" shows member 1; the main window waits.
    EXPECT_EQ(texto(w, "Nsocio"), "1");
    EXPECT_EQ(texto(w, "Nome"), "ANA SILVA");
    EXPECT_EQ(legenda(w, "TpQuot"), "Anual");
    EXPECT_EQ(w->CodIntActual(), 1);
    EXPECT_FALSE(soc::instance()->isEnabled());
    clicar(w, "Botao1");
    EXPECT_TRUE(soc::instance()->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again: nothing to create, nothing said.
    messages.clear();
    abrir();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Visualizador, TheSecondFileOnAFullDiskIsToldAndNotLeftHalfMade)
{
    DataFolderBuilder b;
    for (int i = 1; i <= 40; ++i)
        b.member(QStringLiteral("Sócio %1").arg(i));
    b.write();
    QFile::remove(folder.file("socsave2.dbf"));
    {
        // Room for two records of the forty: the disk fills in mid-write.
        FileSizeLimit cheio(2 * FichaSocio2::length);
        ASSERT_TRUE(cheio.active());
        Failure motivo;
        EXPECT_EQ(CriarFicha2SeFaltar(&motivo), Criacao::Falhou);
        EXPECT_FALSE(motivo.text.isEmpty());
        EXPECT_FALSE(QFile::exists(folder.file("socsave2.dbf")));
    }
    EXPECT_EQ(CriarFicha2SeFaltar(), Criacao::Criado);
    EXPECT_EQ(folder.bytes("socsave2.dbf").size(), 40 * FichaSocio2::length);
}

TEST_F(Visualizador, AFolderThatMayOnlyBeReadIsViewedWithoutAWord)
{
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    DataFolderBuilder b;
    b.member("ANA SILVA");
    b.member("RUI COSTA");
    b.write();
    // The viewer's own files are there, as the first opening made them; the
    // files only a movement, a photo or a payment makes are not.
    ASSERT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::Criado);
    for (const char* opcional : {"SocFotos.DB_", "socccr.db_", "sochis.db_"})
        QFile::remove(folder.file(QString::fromLatin1(opcional)));
    const QFileDevice::Permissions antes = QFile::permissions(folder.path());
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    SOC12* w = abrir();
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(texto(w, "Nome"), "ANA SILVA");
    clicar(w, "BtImg3");
    ASSERT_TRUE(loaded("SocObs"));
    clicar(loaded("SocObs"), "Botao1");  // closed: the viewer waits for it
    teclar(w, "Nsocio", "1", Qt::Key_Down);
    EXPECT_EQ(texto(w, "Nome"), "RUI COSTA");
    EXPECT_EQ(textos(), QStringList());
    QFile::setPermissions(folder.path(), antes);
}

// A consulting workstation where no sheet was opened yet: the viewer's own
// files are missing and cannot be made. The sheet opens without a word and
// makes nothing, and shows each member as the made files would.
TEST_F(Visualizador, AFolderThatMayOnlyBeReadWithoutTheViewersFilesMakesNothingAndSaysNothing)
{
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    DataFolderBuilder b;
    b.member("ANA SILVA");
    b.write();
    for (const char* ficheiro : {"socsave2.dbf", "socobs.db_", "SocFotos.DB_", "socccr.db_", "sochis.db_"})
        QFile::remove(folder.file(QString::fromLatin1(ficheiro)));
    const QStringList antes = QDir(folder.path()).entryList(QDir::Files);
    const QFileDevice::Permissions permissoes = QFile::permissions(folder.path());
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    SOC12* w = abrir();
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(texto(w, "Nome"), "ANA SILVA");
    const QString quota = legenda(w, "VlQuot");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), antes);
    QFile::setPermissions(folder.path(), permissoes);
    ASSERT_EQ(CriarFicha2SeFaltar(), Criacao::Criado);
    EXPECT_EQ(quota, LerFicha(1)->quota->valor);
}

TEST_F(Visualizador, AnEmptyFolderGivesAnEmptyListAndPanelAndAFailedCreationIsTold)
{
    DataFolderBuilder().write();
    QFile::remove(folder.file("socsave2.dbf"));
    start();
    {
        // The whole-file save fails: told, and no half file left to count as made.
        WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        SOC12* w = abrir();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(messages[0].text.isEmpty());
        EXPECT_FALSE(QFile::exists(folder.file("socsave2.dbf")));
        EXPECT_EQ(lista(w)->Rows(), 1);
        EXPECT_FALSE(visivel(w, "Frame1"));
        EXPECT_EQ(texto(w, "Nsocio"), "");
        EXPECT_EQ(w->CodIntActual(), 0);
        EXPECT_EQ(legenda(w, "Saldo"), "0,00");
        clicar(w, "Botao1");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No member: an empty second file, and no observations file.
    messages.clear();
    abrir();
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, AvisoFicha2Criada}}));
    EXPECT_TRUE(QFile::exists(folder.file("socsave2.dbf")));
    EXPECT_EQ(folder.bytes("socsave2.dbf").size(), 0);
    EXPECT_FALSE(QFile::exists(folder.file("socobs.db_")));
}

TEST_F(Visualizador, TheWholeFileIsShownAndEachMemberReplacesTheLastOneWhole)
{
    QDir(folder.path()).mkdir("fotos");
    QImage retrato(40, 60, QImage::Format_RGB32);
    retrato.fill(Qt::red);
    ASSERT_TRUE(retrato.save(folder.file("fotos/ana.png")));
    QFile falsa(folder.file("fotos/rui.jpg"));
    ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
    falsa.write("not a picture");
    falsa.close();

    DataFolderBuilder b;
    b.category(1, "Efectivo", 60.0).collector(5, "Nome");
    for (int n = 1; n <= 15; ++n)
        b.extraField(n, QStringLiteral("Campo %1").arg(n), 0);
    b.extraField(2, "Clube").extraField(5, "Sócio desde");
    struct Caso {
        const char* nome;
        int periodicidade;
        const char* tipo;
        const char* valor;
        int cobrador;
        const char* textoCobrador;
        QString nib;
        bool banco;
        const char* foto;
        bool comFoto;
    } casos[] = {
        {"ANA", 1, "Anual", "60,00", 5, "05 - Nome", nibValido("0035000100012345678"), true, "fotos\\ana.png", true},
        {"RUI", 2, "Semestral", "30,00", 0, "00 - Secretaria", "00350001000123", false, "fotos\\rui.jpg", false},
        {"EVA", 3, "Trimestral", "15,00", 7, "00 - ", "003500010001234567800", false, "", false},
        {"LUZ", 4, "Mensal", "5,00", 0, "00 - Secretaria", {}, false, "FOTOS/ANA.PNG", true},
        {"SOL", 0, "", "", 0, "00 - Secretaria", {}, false, "D:\\Fotos\\sol.png", false},
    };
    for (const Caso& c : casos) {
        const int cod = b.member(c.nome);
        b.email(cod, QStringLiteral("%1@exemplo.pt").arg(c.nome).toLower(), c.periodicidade);
        if (c.cobrador)
            b.assignCollector(cod, c.cobrador);
        if (!c.nib.isEmpty())
            b.bankData(cod, "Banco", c.nib);
        if (*c.foto)
            b.photo(cod, c.foto);
        b.extraValue(cod, 2, QStringLiteral("Clube %1").arg(c.nome));
    }
    FichaSocio& ana = b.ficha(1);
    ana.Morada = "Rua Direita, 5";
    ana.Localidade = "1000-001 Lisboa";
    ana.Telefone = "211000001";
    ana.TelefoneTrabalho = "211000002";
    ana.Telemovel = "912000001";
    ana.NumBI = "1234567";
    ana.NIF = "123456789";
    ana.Nacionalidade = "Portuguesa";
    ana.Naturalidade = "Porto";
    ana.Sexo = "Feminino";
    ana.Profissao = "Professora";
    ana.EstadoCivil = "Casada";
    ana.EmissorBI = "Lisboa";
    ana.DataAdmissao = "5/3/2020";
    ana.DataNascimento = "01-02-1980";
    ana.DataEmissaoBI = "sem data";
    ana.DataValidadeBI = "31-12-2030";
    const int q = b.debit(1, "01-01-2021", 25.0);
    b.credit(1, "02-01-2021", 10.0);
    (void)q;
    b.write();
    // Observations of ANA only; a text of a tab does not count.
    {
        RecordFile obs(ObservacoesSocio::fileName, ObservacoesSocio::length);
        ObservacoesSocio com;
        com.CodInt = 1;
        com.Cargos = "Tesoureiro";
        ObservacoesSocio tab;
        tab.CodInt = 2;
        tab.Louvores = "\t";
        ASSERT_TRUE(obs.write(1, com) && obs.write(2, tab) && obs.flush());
    }

    SOC12* w = abrir();
    EXPECT_TRUE(messages.isEmpty());
    const std::pair<const char*, const char*> caixas[] = {{"Nsocio", "1"},
                                                          {"Nome", "ANA"},
                                                          {"Morada", "Rua Direita, 5"},
                                                          {"Localidade", "1000-001 Lisboa"},
                                                          {"Telef1", "211000001"},
                                                          {"Telef2", "211000002"},
                                                          {"Telem", "912000001"},
                                                          {"BINum", "1234567"},
                                                          {"Contrib", "123456789"}};
    for (const auto& [nome, esperado] : caixas)
        EXPECT_EQ(texto(w, nome), QString::fromUtf8(esperado)) << nome;
    const std::pair<const char*, const char*> legendas[] = {
        {"Nacional", "Portuguesa"}, {"Natural", "Porto"},     {"Sexo", "Feminino"},       {"Profissao", "Professora"},
        {"Civil", "Casada"},        {"EmitidoPor", "Lisboa"}, {"Admitido", "05-03-2020"}, {"DataNasc", "01-02-1980"},
        {"EmitidoEm", "sem data"},  {"BiVal", "31-12-2030"},  {"Tipo", "Efectivo"},       {"Email", "ana@exemplo.pt"},
        {"Debito", "25,00 €"},      {"Credito", "10,00 €"},   {"Saldo", "15,00 €"}};
    for (const auto& [nome, esperado] : legendas)
        EXPECT_EQ(legenda(w, nome), QString::fromUtf8(esperado)) << nome;
    EXPECT_TRUE(visivel(w, "Label9"));
    EXPECT_EQ(texto(w, "Texto0", 1), "Clube ANA");

    // Extra fields 2 and 5 in use: placed one under the other, the panel sized for two.
    QWidget* fundo1 = Controlo(*w, "Fundo1");
    EXPECT_EQ(fundo1->height(), Twips::toPixels(6750));
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Controlo(*w, "Texto0", i)->isVisibleTo(w), i == 1 || i == 4) << i;
    EXPECT_EQ(Controlo(*w, "Texto0", 1)->y(), Twips::toPixels(5800));
    EXPECT_EQ(Controlo(*w, "Texto0", 4)->y(), Twips::toPixels(6175));
    EXPECT_EQ(static_cast<QLabel*>(Controlo(*w, "CAMPO1", 4))->text(), QStringLiteral("Sócio desde"));

    // Every member in turn, by number.
    const auto* foto = Controlo<QLabel>(*w, "Image1");
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        teclar(w, "Nsocio", QString::number(i + 1));
        EXPECT_EQ(texto(w, "Nome"), c.nome);
        EXPECT_EQ(legenda(w, "TpQuot"), c.tipo);
        EXPECT_EQ(legenda(w, "VlQuot"), c.valor);
        EXPECT_EQ(legenda(w, "TxtCobra"), c.textoCobrador);
        EXPECT_EQ(visivel(w, "Label16"), c.banco);
        EXPECT_EQ(visivel(w, "Label9"), i == 0);
        EXPECT_EQ(!foto->pixmap().isNull(), c.comFoto);
        EXPECT_EQ(foto->toolTip(), c.foto);
        if (i > 0) {
            EXPECT_EQ(legenda(w, "Debito"), "0,00 €");
            EXPECT_EQ(texto(w, "Morada"), "");
        }
    }
    // RUI's photo is there but is no picture: told, naming it; the others say nothing.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("\"fotos\\rui.jpg\""))) << messages[0].text.toStdString();
}

TEST_F(Visualizador, LookupsEndInTheListAndAFailedOneLeavesNoMemberToActOn)
{
    DataFolderBuilder b;
    const int c7 = b.member("SETE", "7");
    const int c125 = b.member("CENTO E VINTE E CINCO", "125");
    const int c1234567 = b.member("GRANDE", "1234567");
    const int anulado = b.member("ANULADO", "99");
    b.cancel(anulado);
    const int primeiro = b.member("PRIMEIRO DO TELEFONE", "20");
    const int segundo = b.member("SEGUNDO DO TELEFONE", "30");
    const int cartao = b.member("NUMERO COMO CARTAO", "00001236");
    b.ficha(anulado).Telefone = "233000000";
    b.ficha(primeiro).Telefone = " 211111111 ";
    b.ficha(segundo).Telefone = "211111111";
    b.ficha(segundo).NIF = "500000000";
    b.ficha(c7).Telemovel = "919191919";
    b.ficha(c125).NumBI = "7654321";
    b.ficha(c1234567).TelefoneTrabalho = "210000000";
    b.extraField(3, "Alcunha");
    b.extraValue(c125, 3, "Zé da Ponte");
    b.extraValue(primeiro, 3, "   ");
    b.extraValue(segundo, 3, "zÉ do Monte");
    b.write();
    (void)cartao;

    SOC12* w = abrir();
    const struct {
        const char* caixa;
        int indice;
        const char* texto;
        Qt::Key tecla;
        const char* nome;  // shown after; empty: the panel is empty
        const char* mensagem;
    } casos[] = {
        {"Nsocio", -1, "00001250", Qt::Key_Return, "CENTO E VINTE E CINCO", nullptr},  // a scanned card
        {"Nsocio", -1, "00001236", Qt::Key_Return, "NUMERO COMO CARTAO", nullptr},     // as typed, first
        {"Nsocio", -1, "00001255", Qt::Key_Return, "", nullptr},                       // wrong check digit: no card
        {"Nsocio", -1, "00001243", Qt::Key_Return, "", nullptr},                       // the card of member 124: none
        {"Nsocio", -1, "12345670", Qt::Key_Return, "GRANDE", nullptr},
        {"Nsocio", -1, "12345678", Qt::Key_Return, "", nullptr},
        {"Nsocio", -1, "007", Qt::Key_Return, "", nullptr},
        {"Nsocio", -1, "7", Qt::Key_Return, "SETE", nullptr},
        {"Nsocio", -1, "99", Qt::Key_Return, "", nullptr},  // cancelled: not listed
        {"Nsocio", -1, "124", Qt::Key_Down, "CENTO E VINTE E CINCO", nullptr},
        {"Nsocio", -1, "8", Qt::Key_Up, "SETE", nullptr},
        {"Telef1", -1, "211111111", Qt::Key_Return, "PRIMEIRO DO TELEFONE", nullptr},  // blanks around ignored
        {"Telef1", -1, "233000000", Qt::Key_Return, "", nullptr},  // a cancelled member's number is not listed
        {"Telef1", -1, "21111111", Qt::Key_Return, "", "Sócio não encontrado no sistema"},
        {"Telef2", -1, "210000000", Qt::Key_Return, "GRANDE", nullptr},
        {"Telem", -1, "919191919", Qt::Key_Return, "SETE", nullptr},
        {"BINum", -1, "7654321", Qt::Key_Return, "CENTO E VINTE E CINCO", nullptr},
        {"Contrib", -1, "500000000", Qt::Key_Return, "SEGUNDO DO TELEFONE", nullptr},
        {"Texto0", 2, "ZÉ D", Qt::Key_Return, "CENTO E VINTE E CINCO", nullptr},
        {"Texto0", 2, "zé do m", Qt::Key_Return, "SEGUNDO DO TELEFONE", nullptr},
        {"Texto0", 2, "", Qt::Key_Return, "CENTO E VINTE E CINCO", nullptr},  // the first not empty
        {"Texto0", 2, "xyz", Qt::Key_Return, "", "Sócio não encontrado no sistema"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.texto);
        teclar(w, "Nsocio", "7");  // someone shown first
        messages.clear();
        teclar(w, c.caixa, QString::fromUtf8(c.texto), c.tecla, c.indice);
        EXPECT_EQ(texto(w, "Nome"), QString::fromUtf8(c.nome));
        EXPECT_EQ(textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        if (c.mensagem && !messages.isEmpty()) {
            EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
        }
        if (!*c.nome) {
            // Nothing of the member shown before stays to be acted on.
            EXPECT_EQ(w->CodIntActual(), 0);
            for (const char* nome : {"Email", "TpQuot", "VlQuot", "TxtCobra", "Admitido"})
                EXPECT_EQ(legenda(w, nome), "") << nome;
            EXPECT_EQ(legenda(w, "Saldo"), "0,00");
            EXPECT_FALSE(visivel(w, "Label9"));
        }
    }

    // Up on 1 gives 0: the panel empties and the buttons ask for a member.
    substituir("soc32", {"Apresenta"});
    teclar(w, "Nsocio", "7");
    teclar(w, "Nsocio", "1", Qt::Key_Up);
    EXPECT_EQ(texto(w, "Nsocio"), "");
    messages.clear();
    for (const char* botao : {"Botao3", "Botao8", "Botao9", "BtImg1", "Botao6", "BtImg3", "Botao4"})
        clicar(w, botao);
    EXPECT_EQ(textos(), QStringList(7, SeleccioneSocio));
    EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
    EXPECT_FALSE(loaded("soc32"));
    EXPECT_FALSE(visivel(w, "FrImp"));
}

// A member whose files cannot be read is not shown: the user is told which
// file, and the panel keeps the member it showed, whole, his number too.
TEST_F(Visualizador, AMemberWhoseFilesCannotBeReadLeavesTheOneShownWhole)
{
    DataFolderBuilder b;
    b.member("ANA", "1");
    b.member("RUI", "2");
    b.email(1, "ana@exemplo.pt", 1);
    b.write();
    SOC12* w = abrir();
    ASSERT_EQ(texto(w, "Nome"), "ANA");
    // The second member file becomes a folder meanwhile.
    ASSERT_TRUE(QFile::remove(folder.file("socsave2.dbf")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("socsave2.dbf"));
    Paths::noteChange();
    const struct {
        const char* numero;
        Qt::Key tecla;
    } passos[] = {{"1", Qt::Key_Down}, {"2", Qt::Key_Return}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.numero);
        messages.clear();
        teclar(w, "Nsocio", p.numero, p.tecla);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains("socsave2.dbf")) << messages[0].text.toStdString();
        EXPECT_EQ(texto(w, "Nsocio"), "1");
        EXPECT_EQ(texto(w, "Nome"), "ANA");
        EXPECT_EQ(legenda(w, "Email"), "ana@exemplo.pt");
        EXPECT_EQ(legenda(w, "TpQuot"), "Anual");
        EXPECT_EQ(w->CodIntActual(), 1);
    }
    // Once it can be read again, the next member is shown.
    ASSERT_TRUE(QDir(folder.path()).rmdir("socsave2.dbf"));
    Paths::noteChange();
    teclar(w, "Nsocio", "1", Qt::Key_Down);
    EXPECT_EQ(texto(w, "Nsocio"), "2");
    EXPECT_EQ(texto(w, "Nome"), "RUI");
}

TEST_F(Visualizador, EachButtonOpensItsWindowWithTheMemberAndChildrenDisableTheViewer)
{
    DataFolderBuilder b;
    b.member("ANA");
    b.member("RUI", "12");
    b.write();
    substituir("soc32", {"Apresenta"});
    substituir("soc331", {"Apresenta"});
    substituir("Soc231B", {"Apresenta"});
    substituir("soc141", {"vAICOD"}, "Grava");
    substituir("soc151", {"vAICOD"}, "Command2");
    substituir("SocObs", {"CodInt"}, "BtImg1");
    SOC12* w = abrir();
    EXPECT_EQ(textos(), QStringList{AvisoObservacoesCriadas});
    messages.clear();
    teclar(w, "Nsocio", "12");
    ASSERT_EQ(w->CodIntActual(), 2);

    const struct {
        const char* botao;
        const char* janela;
        const char* etiqueta;
        const char* gravar;  // a child: the viewer waits
    } casos[] = {
        {"Botao3", "soc32", "Apresenta", nullptr},   {"Botao8", "soc331", "Apresenta", nullptr},
        {"Botao9", "Soc231B", "Apresenta", nullptr}, {"BtImg1", "soc141", "vAICOD", "Grava"},
        {"Botao6", "soc151", "vAICOD", "Command2"},  {"BtImg3", "SocObs", "CodInt", "BtImg1"},
    };
    for (const char* nivel : {"9", "5"}) {
        soc::instance()->Nivel()->setCaption(nivel);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.botao) + " at level " + nivel);
            clicar(w, c.botao);
            WindowBase* janela = loaded(c.janela);
            ASSERT_TRUE(janela);
            EXPECT_TRUE(janela->isVisible());
            EXPECT_EQ(janela->hiddenLabel(c.etiqueta)->caption(), "2");
            if (c.gravar) {
                EXPECT_FALSE(w->isEnabled());
                EXPECT_EQ(janela->property("Obj").toString(), "SOC12");
                EXPECT_EQ(Controlo(*janela, c.gravar)->isVisibleTo(janela), QString(nivel) == "9");
            } else {
                EXPECT_TRUE(w->isEnabled());
            }
            janela->windowHandle()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(w->isEnabled());
            EXPECT_FALSE(visivel(w, "Sb2"));
        }
    }
    EXPECT_TRUE(messages.isEmpty());

    // The two notices act as their buttons; the small picture opens the bank data to look at only.
    soc::instance()->Nivel()->setCaption("9");
    w->Label17()->setCaption("1");
    w->Transfer()->setCaption("9");
    EXPECT_EQ(w->CodIntActual(), 1);
    EXPECT_EQ(w->Transfer()->caption(), "0");
    clicar(w, "Botao7");
    EXPECT_FALSE(Controlo(*loaded("soc141"), "Grava")->isVisibleTo(loaded("soc141")));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(loaded("soc141")->hiddenLabel("vAICOD")->caption(), "1");

    // The print panel: "Ver Antes" leaves it open, "Cancelar" closes it.
    clicar(w, "Botao4");
    EXPECT_TRUE(visivel(w, "FrImp"));
    clicar(w, "Botao19");
    EXPECT_TRUE(visivel(w, "FrImp"));
    EXPECT_EQ(messages.size(), 1);  // no member-sheet design yet: the user is told
    clicar(w, "Botao21");
    EXPECT_FALSE(visivel(w, "FrImp"));
}

TEST_F(Visualizador, TheListShowsActiveMembersWithBalancesDockedFullAndSorted)
{
    DataFolderBuilder b;
    b.member("BETA", "10");
    const int alfa = b.member("ALFA", "2");
    b.cancel(b.member("ANULADO", "3"));
    b.member("GAMA", "1");
    b.ficha(b.member("SEM CODIGO", "4")).CodInt = 0;
    b.debit(alfa, "01-01-2021", 12.5);
    b.credit(1, "01-01-2021", 3.0);
    b.write();

    SOC12* w = abrir();
    messages.clear();  // the observations file made
    ASSERT_EQ(w->modoDisposicao(), 2);
    EXPECT_EQ(lista(w)->FormatString(), CabecalhoLista);
    EXPECT_EQ(coluna(w, ColNumero), (QStringList{"1", "2", "10"}));
    EXPECT_EQ(coluna(w, ColNome), (QStringList{"GAMA", "ALFA", "BETA"}));
    EXPECT_EQ(coluna(w, ColSaldo), (QStringList{"0,00", "12,50", "-3,00"}));
    EXPECT_EQ(coluna(w, ColCodInt), (QStringList{"4", "2", "1"}));
    EXPECT_EQ(lista(w)->ColWidth(ColCodInt), 0);

    // Docked by the load beside the panel.
    QWidget* frame = Controlo(*w, "Frame1");
    EXPECT_TRUE(w->listaAcoplada());
    EXPECT_EQ(frame->geometry(), twips(7680, 4680, 2655, 4215));
    EXPECT_NEAR(lista(w)->ColWidth(ColNumero), 700, 15);

    // The full list, sorted by name from its header; a double click opens a member and docks it again.
    clicar(w, "Botao2");
    EXPECT_FALSE(w->listaAcoplada());
    EXPECT_EQ(frame->geometry(), twips(120, 600, 10305, 8325));
    EXPECT_NEAR(lista(w)->ColWidth(ColNumero), 1000, 15);
    MSFlexGrid* g = lista(w);
    QCoreApplication::processEvents();
    lista(w)->sortColumns(ColNome, ColNome, GridRules::SortGenericAscending);
    EXPECT_EQ(coluna(w, ColNome), (QStringList{"ALFA", "BETA", "GAMA"}));
    g->setRow(2);
    emit g->DblClick();
    EXPECT_EQ(texto(w, "Nome"), "BETA");
    EXPECT_TRUE(w->listaAcoplada());

    // Enter in the list opens the current row; typing a letter jumps to it.
    g->setFocus();
    g->setCol(ColNome);
    QTest::keyClick(g, Qt::Key_G);
    EXPECT_EQ(g->TextMatrix(g->Row(), ColNome), "GAMA");
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(texto(w, "Nome"), "GAMA");
    EXPECT_TRUE(messages.isEmpty());
}

// Every cell of the list as the member's record decodes it: letters of the
// code page above ASCII (the euro and others that Latin-1 lacks too), fields
// full to their width, blanks after a text, balances repeated, changed and back.
TEST_F(Visualizador, EveryCellOfTheListIsTheRecordsOwnText)
{
    DataFolderBuilder b;
    const int cheio = b.member(QString(), QStringLiteral("  7"));
    const int largura = 100;                                // the name's whole field
    b.ficha(cheio).Nome = QString(largura, QChar(0x20AC));  // "€" stored as 0x80
    b.ficha(cheio).Morada = QStringLiteral("Rua da Conceição, 3º Esq.   ");
    b.ficha(cheio).Localidade = QStringLiteral("ŒIRAS ‘Ž’ ÿ");
    const int semLocalidade = b.member(QStringLiteral("JOÃO ÇÁÉÍÓÚ"), "8");
    b.ficha(semLocalidade).Morada = QStringLiteral("Avª 25 de Abril");
    const int iguais = b.member(QStringLiteral("MESMO SALDO"));
    b.cancel(b.member(QStringLiteral("ANULADO")));
    const int outro = b.member(QStringLiteral("OUTRO SALDO"));
    const int deNovo = b.member(QStringLiteral("SALDO DE NOVO"));
    for (const int m : {cheio, semLocalidade, iguais, deNovo})
        b.debit(m, "01-01-2022", 7.5);
    b.credit(outro, "01-01-2022", 1234.56);
    b.write();

    std::vector<QStringList> esperadas = listaLidaUmaAUma();
    ASSERT_EQ(esperadas.size(), 5u);
    EXPECT_EQ(esperadas[0][ColNome].size(), largura);
    EXPECT_EQ(esperadas[0][ColNumero], "  7");  // blanks before a text stay
    EXPECT_EQ(esperadas[0][ColMorada], "Rua da Conceição, 3º Esq.");
    EXPECT_EQ(esperadas[0][ColLocalidade], "ŒIRAS ‘Ž’ ÿ");
    EXPECT_EQ(esperadas[3][ColSaldo], "-1234,56");

    const PackedRows linhas = ListaSocios();
    ASSERT_EQ(linhas.rows(), int(esperadas.size()));
    for (int r = 0; r < linhas.rows(); ++r)
        for (int col = 0; col < ColunasLista; ++col)
            EXPECT_EQ(linhas.text(r, col), esperadas[size_t(r)][col]) << r << " " << col;
    // The window shows the same rows (put in the order of their numbers).
    SOC12* w = abrir();
    std::vector<QStringList> mostradas;
    for (int r = 1; r < lista(w)->Rows(); ++r) {
        mostradas.emplace_back();
        for (int col = 0; col < ColunasLista; ++col)
            mostradas.back() << lista(w)->TextMatrix(r, col);
    }
    std::ranges::sort(mostradas);
    std::ranges::sort(esperadas);
    EXPECT_EQ(mostradas, esperadas);
}

TEST_F(Visualizador, AMemberFoundByNameComesBackFromTheSearchWithTheBankButtonFocused)
{
    DataFolderBuilder b;
    b.member("ANA SILVA");
    b.member("RUI COSTA", "20");
    b.write();
    SOC12* w = abrir();
    messages.clear();  // the observations file made
    // F10 in an empty name box starts no search.
    teclar(w, "Nome", "", Qt::Key_F10);
    auto* pesq = qobject_cast<Pesq*>(loaded("Pesq"));
    ASSERT_TRUE(pesq);
    EXPECT_EQ(pesq->Objecto()->caption(), "SOC12");
    EXPECT_TRUE(messages.isEmpty());

    teclar(w, "Nome", "costa");
    EXPECT_EQ(pesq->Info()->readMember("Caption").toString(), "Indique o Sócio a Visualizar a Ficha");
    auto* resultados = pesq->findChild<MSFlexGrid*>("Grid3");
    ASSERT_EQ(resultados->Rows(), 2);
    // The keyboard is on the results, where the user's next key goes.
    EXPECT_EQ(QApplication::activeWindow(), pesq);
    ASSERT_EQ(QApplication::focusWidget(), resultados);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(texto(w, "Nome"), "RUI COSTA");
    EXPECT_EQ(texto(w, "Nsocio"), "20");
    EXPECT_EQ(w->Transfer()->caption(), "0");
}

TEST_F(Visualizador, ExtraFieldBoxesShowTheirWholeValue)
{
    // At 46 twips a unit a blood group of width 2 and a date of width 10
    // showed "0" and a cut year; the boxes take at least that many digits.
    DataFolderBuilder b;
    const int ana = b.member("ANA");
    const std::tuple<int, const char*, int, const char*> campos[] = {
        {1, "Grupo", 2, "0+"}, {2, "Exame", 10, "14-05-2024"}, {3, "Notas", 60, "sem notas"}};
    for (const auto& [n, titulo, largura, valor] : campos) {
        b.extraField(n, QString::fromUtf8(titulo));
        b.extraFieldDefinition(n).Largura = qint16(largura);
        b.extraValue(ana, n, QString::fromUtf8(valor));
    }
    b.write();
    SOC12* w = abrir();
    for (const auto& [n, titulo, largura, valor] : campos) {
        QLineEdit* e = caixa(w, "Texto0", n - 1)->box();
        EXPECT_EQ(e->text(), QString::fromUtf8(valor));
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), e->contentsRect().width() - 4) << titulo;
        EXPECT_GE(caixa(w, "Texto0", n - 1)->width(), Twips::toPixels(largura * 46)) << titulo;
    }
}

TEST_F(Visualizador, AResizeMovesTheBarAndButtonsAndARestorePutsThemBack)
{
    DataFolderBuilder b;
    b.member("ANA");
    for (int n = 1; n <= 15; ++n)
        b.extraField(n, QStringLiteral("Campo %1").arg(n));  // the tallest panel
    b.write();
    SOC12* w = abrir();
    const QStringList nomes{"Fundo3", "Botao1", "Lb1", "Botao3", "Frame1", "Grid1", "FrImp", "Fundo0"};
    QList<QRect> antes;
    for (const QString& n : nomes)
        antes << Controlo(*w, n)->geometry();
    const int dx = Twips::toPixels(3000), dy = Twips::toPixels(1500);
    w->resize(w->width() + dx, w->height() + dy);
    QCoreApplication::processEvents();
    EXPECT_EQ(Controlo(*w, "Fundo3")->geometry(), antes[0].adjusted(0, dy, dx, dy));
    EXPECT_EQ(Controlo(*w, "Botao1")->geometry(), antes[1].translated(dx, 0));
    EXPECT_EQ(Controlo(*w, "Lb1")->width(), antes[2].width() + dx);
    EXPECT_EQ(Controlo(*w, "Botao3")->width(), antes[3].width() - Twips::toPixels(240));
    EXPECT_EQ(Controlo(*w, "Frame1")->width(), antes[4].width() + dx);
    EXPECT_EQ(Controlo(*w, "Grid1")->width(), antes[5].width() + dx);
    QWidget* imp = Controlo(*w, "FrImp");
    EXPECT_NEAR(imp->geometry().center().x(), w->rect().center().x(), 1);
    EXPECT_EQ(Controlo(*w, "Fundo0")->height(), antes[7].height() + dy);

    // The tallest panel can be scrolled into view.
    auto* barra = Controlo<QScrollBar>(*w, "VScroll1");
    barra->setValue(barra->maximum());
    QWidget* fundo1 = Controlo(*w, "Fundo1");
    EXPECT_GT(barra->maximum(), 0);
    EXPECT_NEAR(fundo1->y() + fundo1->height(), Controlo(*w, "Fundo0")->height(), 2);

    w->resize(w->width() - dx, w->height() - dy);
    QCoreApplication::processEvents();
    for (int i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(Controlo(*w, nomes[i])->geometry(), antes[i]) << nomes[i].toStdString();
}

TEST_F(Visualizador, ThePhotoPopUpShowsClearsOrHidesAndNeverKeepsAnotherMembersPhoto)
{
    QDir(folder.path()).mkdir("fotos");
    QImage retrato(40, 60, QImage::Format_RGB32);
    retrato.fill(Qt::blue);
    ASSERT_TRUE(retrato.save(folder.file("fotos/ana.png")));
    QFile falsa(folder.file("fotos/emf.emf"));
    ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
    falsa.write("EMF bytes");
    falsa.close();
    DataFolderBuilder b;
    const int ana = b.member("ANA"), semFoto = b.member("SEM FOTO"), emFalta = b.member("EM FALTA"),
              metaficheiro = b.member("METAFICHEIRO");
    b.photo(ana, "fotos\\ana.png").photo(emFalta, "fotos\\nao_existe.png").photo(metaficheiro, "fotos\\emf.emf");
    b.write();
    (void)semFoto;

    // The first press loads it: shown at the top right before the photo is looked up.
    auto* ft = qobject_cast<SocFt*>(WindowRegistry::instance().load("SocFt"));
    ASSERT_TRUE(ft);
    EXPECT_TRUE(ft->isVisible());
    HiddenLabel* socint = ft->Socint();
    socint->setCaption(QString::number(semFoto));  // no path: stays shown, empty
    EXPECT_TRUE(ft->isVisible());
    EXPECT_TRUE(ft->fotografia().isNull());

    const struct {
        int codInt;
        bool visivel;
        bool foto;
    } passos[] = {{ana, true, true}, {metaficheiro, true, false},  // a file that is no picture: cleared
                  {ana, true, true}, {emFalta, false, true},       // a missing file hides it
                  {-3, false, true},                               // 0 or less changes nothing
                  {ana, true, true}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.codInt);
        socint->setCaption(QString::number(p.codInt));
        EXPECT_EQ(ft->isVisible(), p.visivel);
        EXPECT_EQ(!ft->fotografia().isNull(), p.foto);
        if (p.codInt <= 0)
            continue;
        // The release.
        socint->setCaption("0");
        if (p.visivel)
            ft->hide();
    }
}

// A long member file is read in two halves at once: the rows are still those
// of each record in file order.
TEST(VisualizarFichaLista, ALongMemberFilesRowsAreThoseOfEachRecordInOrder)
{
    TempDataFolder pasta;
    DemoData::Options o;
    o.members = 24001;  // two halves, the second a record longer
    o.years = 1;
    o.until = QDate(2026, 12, 14);
    ASSERT_TRUE(DemoData::generate(o));
    const std::vector<QStringList> esperadas = listaLidaUmaAUma();
    ASSERT_GT(esperadas.size(), 20000u);
    const PackedRows linhas = ListaSocios();
    ASSERT_EQ(linhas.rows(), int(esperadas.size()));
    int diferentes = 0;
    for (int r = 0; r < linhas.rows(); ++r)
        for (int col = 0; col < ColunasLista; ++col)
            diferentes += linhas.text(r, col) != esperadas[size_t(r)][col];
    EXPECT_EQ(diferentes, 0);
}

// The size the viewer is made for: 100,000 members open and one is found at once.
TEST_F(Visualizador, AHundredThousandMembersOpenAndOneIsFoundFast)
{
    DemoData::Options o;
    o.members = 100000;
    o.years = 1;
    o.until = QDate(2021, 3, 5);
    ASSERT_TRUE(DemoData::generate(o));
    // An observations file of its own: the load would otherwise make one of
    // 400 MB for this many members, which is not what is measured here.
    folder.writeBytes("socobs.db_", {});
    QElapsedTimer t;
    t.start();
    SOC12* w = abrir();
    const qint64 abertura = t.elapsed();
    ASSERT_GT(lista(w)->Rows(), 90000);
    const QString numero = lista(w)->TextMatrix(lista(w)->Rows() - 1, ColNumero);
    const QString codigo = lista(w)->TextMatrix(lista(w)->Rows() - 1, ColCodInt);
    t.restart();
    teclar(w, "Nsocio", numero);
    const qint64 procura = t.elapsed();
    EXPECT_EQ(w->CodIntActual(), codigo.toDouble());
    EXPECT_EQ(texto(w, "Nsocio"), numero);
    EXPECT_LT(abertura, 15000) << "opening took " << abertura << " ms";
    EXPECT_LT(procura, 1000) << "finding the last member took " << procura << " ms";
}

// The sheet is where a treasurer goes member by member (Down in «Nº de
// Sócio»): once the first sheet has read the ledger, a sheet reads it again
// only when it changed (its size, its time, or the file itself), so twenty
// sheets in a row each cost about the member's own records; and a change of
// each kind is seen on the next sheet.
TEST_F(Visualizador, MemberByMemberTheLedgerIsReadAgainOnlyWhenItChanged)
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60.0);
    for (int n = 1; n <= 30; ++n)
        b.member(QStringLiteral("Sócio %1").arg(n));
    for (int ano = 2017; ano <= 2026; ++ano)
        for (int mes = 1; mes <= 12; ++mes)
            for (int n = 1; n <= 30; ++n)
                b.debit(n, QStringLiteral("01-%1-%2").arg(mes, 2, 10, QChar(u'0')).arg(ano), 0.5);
    b.write();
    const QString razao = folder.file(MovimentoConta::fileName);
    const qint64 tamanho = QFileInfo(razao).size();
    ASSERT_GT(tamanho, 400000);
    // The ledger as a session finds it: written a while ago.
    const QDateTime ontem = QDateTime::currentDateTime().addDays(-1);
    ASSERT_TRUE(comHora(razao, ontem));

    SOC12* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(texto(w, "Nsocio"), QStringLiteral("1"));
    for (int n = 2; n <= 21; ++n) {
        const qint64 antes = BytesReadSoFar();
        QTest::keyClick(caixa(w, "Nsocio")->box(), Qt::Key_Down);
        const qint64 lidos = BytesReadSoFar() - antes;
        EXPECT_EQ(texto(w, "Nsocio"), QString::number(n));
        EXPECT_EQ(legenda(w, "Saldo"), QStringLiteral("60,00 €"));
        EXPECT_LT(lidos, tamanho / 8) << "sheet " << n << " read " << lidos << " bytes";
    }

    // One movement of a member damaged in each way the ledger can change.
    const auto estragar = [&](const QString& ficheiro, int socio) {
        RecordFile f(ficheiro, MovimentoConta::length);
        MovimentoConta m = f.read<MovimentoConta>(socio);  // his first quota
        EXPECT_EQ(m.CodInt, socio);
        m.Debito = std::numeric_limits<double>::quiet_NaN();
        return f.write(socio, m);
    };
    const QDateTime anteontem = ontem.addDays(-1);
    const struct Caso {
        const char* como;
        int socio;
        std::function<bool()> mudar;
    } casos[] = {
        {"the file replaced by a copy of the same size and time", 22,
         [&] {
             const QString copia = folder.file("copia.db_");
             return QFile::copy(razao, copia) && estragar(QStringLiteral("copia.db_"), 22) &&
                    comHora(copia, anteontem) &&
                    std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(razao).constData()) == 0;
         }},
        {"a record changed in place, the size the same", 23,
         [&] { return estragar(MovimentoConta::fileName, 23) && QFileInfo(razao).size() == tamanho; }},
        {"a record added, the time set back", 24,
         [&] {
             RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
             MovimentoConta m = f.read<MovimentoConta>(24);
             m.NumReg = double(f.ProximoRegisto());
             m.Debito = std::numeric_limits<double>::quiet_NaN();
             return f.write(f.ProximoRegisto(), m) && comHora(razao, anteontem);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        // The sheet before the change reads the ledger as it stands, and keeps it.
        ASSERT_TRUE(comHora(razao, anteontem));
        teclar(w, "Nsocio", QString::number(c.socio));
        EXPECT_EQ(legenda(w, "Saldo"), QStringLiteral("60,00 €"));
        ASSERT_TRUE(c.mudar());
        teclar(w, "Nsocio", QString::number(c.socio));
        EXPECT_EQ(legenda(w, "Saldo"), ValorDanificado);
    }
}

// A file of the member's own that ends inside his record, the last, as a copy
// or a write cut short leaves it: the sheet names the file and the record,
// shows none of what the record held cut short (an e-mail, an observation, a
// relative's name read as a shorter one) and writes nothing over it.
TEST_F(Visualizador, AMembersRecordCutAtTheEndOfItsFileIsNamedNeverShownShortAndNotWrittenOver)
{
    const struct {
        const char* ficheiro;
        int comprimento;
        int corte;          // bytes of member 3's record left
        const char* botao;  // the side window whose opening is refused; none: the sheet only
    } casos[] = {
        {"socsave2.dbf", FichaSocio2::length, 12, nullptr},
        {"socobs.db_", ObservacoesSocio::length, 8 + 10, "BtImg3"},
        {"socfam.dbf", AgregadoFamiliar::length, 10, "Botao6"},
        {"socsave.dbf", FichaSocio::length, 40, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficheiro);
        unloadAllBut(QStringLiteral("soc"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.file(f));
        Paths::noteChange();
        DataFolderBuilder b;
        b.member("ANA", "1");
        b.member("RUI", "2");
        const int hugo = b.member("HUGO FIGUEIREDO", "297");
        b.email(hugo, "hugo.figueiredo300@exemplo.pt", FichaSocio2::Mensal);
        b.write();
        ASSERT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::Criado);
        {
            RecordFile obs(ObservacoesSocio::fileName, ObservacoesSocio::length);
            ObservacoesSocio o;
            o.CodInt = hugo;
            o.OutrasObservacoes = "Prefere ser contactado por e-mail";
            RecordFile familia(AgregadoFamiliar::fileName, AgregadoFamiliar::length);
            AgregadoFamiliar a;
            a.NomeFamiliar[0] = "Helena Marques";
            ASSERT_TRUE(obs.write(hugo, o) && obs.flush() && familia.write(hugo, a) && familia.flush());
        }
        start();  // the main window's start-up looks at the files before they are cut
        const QString caminho = folder.file(QString::fromLatin1(c.ficheiro));
        ASSERT_TRUE(QFile::resize(caminho, qint64(hugo - 1) * c.comprimento + c.corte));
        const QByteArray antes = folder.bytes(QString::fromLatin1(c.ficheiro));
        const QString registo = QStringLiteral("registo nº 3");
        const auto nomeia = [&](const QString& t) {
            return t.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.ficheiro))) && t.contains(registo) &&
                   t.contains(QStringLiteral("cortado a meio"));
        };
        const auto umaQueNomeia = [&] { return messages.size() == 1 && nomeia(messages[0].text); };
        messages.clear();

        SOC12* w = abrir();
        const bool lista = c.ficheiro == std::string("socsave.dbf");
        if (lista) {
            // Left out of the list, and said so as it opens; his number finds nobody.
            EXPECT_TRUE(umaQueNomeia()) << textos().join(u'\n').toStdString();
            EXPECT_EQ(coluna(w, ColNumero), (QStringList{"1", "2"}));
            teclar(w, "Nsocio", "297");
            EXPECT_EQ(w->CodIntActual(), 0);
            EXPECT_EQ(texto(w, "Nome"), "");
            // Handed in by code, as the search hands a member in: named, not shown.
            messages.clear();
            w->Label17()->setCaption(QString::number(hugo));
            w->Transfer()->setCaption("9");
            EXPECT_TRUE(umaQueNomeia()) << textos().join(u'\n').toStdString();
            EXPECT_EQ(w->CodIntActual(), 0);
            EXPECT_EQ(folder.bytes(QString::fromLatin1(c.ficheiro)), antes);
            continue;
        }
        EXPECT_TRUE(messages.isEmpty());
        teclar(w, "Nsocio", "297");
        EXPECT_EQ(w->CodIntActual(), hugo);
        EXPECT_EQ(texto(w, "Nome"), "HUGO FIGUEIREDO");
        // The sheet reads his second record and his observations, not his family.
        const bool naFicha = c.botao == nullptr || c.botao == std::string("BtImg3");
        EXPECT_TRUE(naFicha ? umaQueNomeia() : messages.isEmpty()) << textos().join(u'\n').toStdString();
        const bool segunda = c.ficheiro == std::string("socsave2.dbf");
        EXPECT_EQ(legenda(w, "Email"), segunda ? "" : "hugo.figueiredo300@exemplo.pt");
        EXPECT_EQ(legenda(w, "TpQuot"), segunda ? "" : "Mensal");
        EXPECT_EQ(visivel(w, "Label9"), c.ficheiro != std::string("socobs.db_"));  // his observations, when known
        if (c.botao) {
            // The side window is not shown with what the cut record held, nor left to be saved over it.
            messages.clear();
            clicar(w, c.botao);
            EXPECT_TRUE(umaQueNomeia()) << textos().join(u'\n').toStdString();
            const WindowBase* janela = loaded(c.botao == std::string("BtImg3") ? "SocObs" : "soc151");
            EXPECT_FALSE(janela && janela->isVisible());
            EXPECT_TRUE(w->isEnabled());
        }
        EXPECT_EQ(folder.bytes(QString::fromLatin1(c.ficheiro)), antes);
    }
}

// A block of zeros from inside one member's record into the next, as a bad
// copy or a bad sector leaves it: the record it starts in holds a text then
// zeros, the one it ends in zeros then a text, and neither is shown as sound
// (an e-mail "\0\0onor...", an observation cut short), nor saved over by a side
// window. In the member file the block reaches the cancelled Hugo's status,
// which reads "active": his record is named at the start and left out of the
// list, so his old number finds Helena, who holds it now.
TEST_F(Visualizador, AMembersRecordsHoldingABlockOfZerosAreNamedNeverShownAsSoundAndNotWrittenOver)
{
    const struct {
        const char* ficheiro;
        int comprimento;
        int de, ate;        // the block: from inside Hugo's record (3) to inside Rita's (4)
        const char* botao;  // the side window whose opening is refused; none: the sheet only
    } casos[] = {
        {"socsave2.dbf", FichaSocio2::length, 12, 3, nullptr},
        {"socobs.db_", ObservacoesSocio::length, 8 + 20, 8 + 4, "BtImg3"},
        {"socfam.dbf", AgregadoFamiliar::length, 9, 5, "Botao6"},
        {"socsave.dbf", FichaSocio::length, 600, 20, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficheiro);
        unloadAllBut({});  // the main window too: each case is a start of its own
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.file(f));
        Paths::noteChange();
        DataFolderBuilder b;
        b.member("ANA", "1");
        b.member("RUI", "2");
        const int hugo = b.member("HUGO FIGUEIREDO", "297"), rita = b.member("RITA NUNES", "298");
        const int helena = b.member("HELENA MARQUES", "299");
        b.email(hugo, "hugo.figueiredo300@exemplo.pt", FichaSocio2::Mensal);
        b.email(rita, "honor.figueiredo138@exemplo.pt", FichaSocio2::Mensal);
        const bool ficha = c.ficheiro == std::string("socsave.dbf");
        if (ficha) {  // Hugo left; Helena took his number
            b.cancel(hugo);
            b.ficha(helena).NumSocio = "297";
        }
        b.write();
        ASSERT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::Criado);
        {
            RecordFile obs(ObservacoesSocio::fileName, ObservacoesSocio::length);
            RecordFile familia(AgregadoFamiliar::fileName, AgregadoFamiliar::length);
            for (const int k : {hugo, rita}) {
                ObservacoesSocio o;
                o.CodInt = k;
                o.OutrasObservacoes = "Medalha de prata pela dedicação ao clube";
                AgregadoFamiliar a;
                a.NomeFamiliar[0] = "Helena Marques";
                ASSERT_TRUE(obs.write(k, o) && obs.flush() && familia.write(k, a) && familia.flush());
            }
        }
        QByteArray bytes = folder.bytes(QString::fromLatin1(c.ficheiro));
        const qint64 de = qint64(hugo - 1) * c.comprimento + c.de, ate = qint64(rita - 1) * c.comprimento + c.ate;
        bytes.replace(de, ate - de, QByteArray(ate - de, '\0'));
        folder.writeBytes(QString::fromLatin1(c.ficheiro), bytes);
        const auto nomeia = [&](const QString& t, int registo) {
            return t.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.ficheiro))) &&
                   t.contains(QStringLiteral("registo nº %1").arg(registo)) && t.contains(QStringLiteral("zeros"));
        };
        messages.clear();
        start();
        // Only the member file's damage is named at the start: it decides who is listed.
        if (ficha) {
            ASSERT_EQ(messages.size(), 1) << textos().join(u'\n').toStdString();
            EXPECT_TRUE(nomeia(messages[0].text, hugo) && nomeia(messages[0].text, rita))
                << messages[0].text.toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty()) << textos().join(u'\n').toStdString();
        }
        messages.clear();

        SOC12* w = abrir();
        if (ficha) {
            // Left out of the list, and said so as it opens; his old number finds Helena.
            ASSERT_EQ(messages.size(), 1) << textos().join(u'\n').toStdString();
            EXPECT_TRUE(nomeia(messages[0].text, hugo)) << messages[0].text.toStdString();
            EXPECT_EQ(coluna(w, ColNumero), (QStringList{"1", "2", "297"}));
            teclar(w, "Nsocio", "297");
            EXPECT_EQ(w->CodIntActual(), helena);
            EXPECT_EQ(texto(w, "Nome"), "HELENA MARQUES");
            // Handed in by code, as the search hands a member in: named, not shown.
            messages.clear();
            w->Label17()->setCaption(QString::number(hugo));
            w->Transfer()->setCaption("9");
            ASSERT_EQ(messages.size(), 1) << textos().join(u'\n').toStdString();
            EXPECT_TRUE(nomeia(messages[0].text, hugo)) << messages[0].text.toStdString();
            EXPECT_NE(w->CodIntActual(), hugo);
            continue;
        }
        EXPECT_TRUE(messages.isEmpty()) << textos().join(u'\n').toStdString();
        for (const int k : {hugo, rita}) {
            SCOPED_TRACE(k);
            messages.clear();
            teclar(w, "Nsocio", QString::number(k == hugo ? 297 : 298));
            ASSERT_EQ(w->CodIntActual(), k);
            const bool naFicha = c.botao == nullptr || c.botao == std::string("BtImg3");
            EXPECT_TRUE(naFicha ? messages.size() == 1 && nomeia(messages[0].text, k) : messages.isEmpty())
                << textos().join(u'\n').toStdString();
            const bool segunda = c.ficheiro == std::string("socsave2.dbf");
            EXPECT_EQ(legenda(w, "Email"),
                      segunda ? "" : (k == hugo ? "hugo.figueiredo300@exemplo.pt" : "honor.figueiredo138@exemplo.pt"));
            EXPECT_EQ(legenda(w, "TpQuot"), segunda ? "" : "Mensal");
            if (c.botao) {
                // The side window is not shown with the damaged texts, nor left to be saved over them.
                messages.clear();
                clicar(w, c.botao);
                EXPECT_TRUE(messages.size() == 1 && nomeia(messages[0].text, k)) << textos().join(u'\n').toStdString();
                const WindowBase* janela = loaded(c.botao == std::string("BtImg3") ? "SocObs" : "soc151");
                EXPECT_FALSE(janela && janela->isVisible());
                EXPECT_TRUE(w->isEnabled());
            }
        }
        EXPECT_EQ(folder.bytes(QString::fromLatin1(c.ficheiro)), bytes);
    }
}

// A photo that is there but cannot be read (no picture, this account may not
// read it, a JPEG cut short where the print runs judge it so) is told as the
// print runs tell it, naming the file, and no picture is shown; a member
// without a photo, or with a sound one, is shown without a word.
TEST_F(Visualizador, APhotoThatIsThereButCannotBeReadIsToldNamingItsFile)
{
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    ASSERT_TRUE(QDir(folder.path()).mkdir("fotos"));
    QImage retrato(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < retrato.height(); ++y)
        for (int x = 0; x < retrato.width(); ++x)
            retrato.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    ASSERT_TRUE(retrato.save(folder.file("fotos/sa.jpg"), "JPEG", 90));
    ASSERT_TRUE(retrato.save(folder.file("fotos/fechada.jpg"), "JPEG", 90));
    ASSERT_TRUE(QFile::setPermissions(folder.file("fotos/fechada.jpg"), {}));
    const QByteArray jpeg = folder.bytes("fotos/sa.jpg");
    folder.writeBytes("fotos/cortada.jpg", jpeg.left(jpeg.size() * 6 / 10));
    folder.writeBytes("fotos/texto.jpg", "not a picture");
    const struct {
        const char* foto;
        bool ilegivel;
    } casos[] = {
        {"fotos\\sa.jpg", false},
        {"", false},
        {"fotos\\falta.jpg", false},  // no photo: nothing to tell
        {"fotos\\texto.jpg", true},
        {"fotos\\fechada.jpg", true},
        // Cut inside its picture data: told exactly when a print run would refuse it.
        {"fotos\\cortada.jpg", bool(ImagensDoTrabalho().falha(QStringLiteral("fotos\\cortada.jpg")))},
    };
    DataFolderBuilder b;
    for (const auto& c : casos) {
        const int cod = b.member(QString::fromLatin1(c.foto));
        if (*c.foto)
            b.photo(cod, QString::fromLatin1(c.foto));
    }
    b.write();
    ASSERT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::Criado);
    SOC12* w = abrir();
    EXPECT_EQ(textos(), QStringList());
    const auto* foto = Controlo<QLabel>(*w, "Image1");
    RealMessageBoxes caixas;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.foto);
        caixas.texts.clear();
        teclar(w, "Nsocio", QString::number(i + 1));
        EXPECT_EQ(w->CodIntActual(), i + 1);
        if (c.ilegivel) {
            EXPECT_TRUE(caixas.texts.size() == 1 &&
                        caixas.texts[0].contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.foto))))
                << caixas.texts.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(caixas.texts, QStringList());
        }
        EXPECT_EQ(foto->pixmap().isNull(), c.ilegivel || i == 1 || i == 2);
    }
}
