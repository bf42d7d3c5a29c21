// The mail merge printed: one letter per member in list order, the header on
// each letter's first page only, one job per letter on a printer and one file
// when the printer writes a PDF.
#include "communication/model/CriteriosCircular.h"
#include "communication/model/ImpressaoCircular.h"
#include "core/files/RecordFile.h"
#include "core/headers/EscritorDesenho.h"
#include "core/headers/ItemCabecalho.h"
#include "core/records/LedgerRecords.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "tests/core/print/PdfReader.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/ImagemCortada.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"
#include "tests/support/ValoresDanificados.h"

#include <QDir>
#include <QFile>
#include <functional>

#include <QPdfWriter>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The day handed to every run, preview and selection of this file. The movements below are dated
// January and February 2021, so none is left out for lying in the future.
const QDate Hoje(2021, 3, 1);

// A header design with the one text "CABECALHO".
void cabecalho()
{
    // Writes a header design of two records, the MED one first and then the text item. Each record
    // is filled by naming the fields it takes and is then closed with acrescentar. It is a void
    // function of its own because the ASSERT at its end cannot be used in the fixture's
    // constructor, which calls it.
    ItemCabecalho med;
    med.Tipo = "MED";
    ItemCabecalho texto;
    texto.Tipo = "TEXTO";
    texto.Texto = "CABECALHO";
    texto.FontName = "Liberation Sans";
    texto.FontSize = 12;
    texto.Left = 1;
    texto.top = 0.2;
    texto.Width = 10;
    texto.Height = 1;
    texto.BackStile = -1;
    EscritorDesenho<ItemCabecalho> w;
    w.atribuir(med, &ItemCabecalho::Tipo);
    w.acrescentar();
    w.atribuir(texto, &ItemCabecalho::Tipo, &ItemCabecalho::Texto, &ItemCabecalho::FontName,
               &ItemCabecalho::FontSize, &ItemCabecalho::Left, &ItemCabecalho::top, &ItemCabecalho::Width,
               &ItemCabecalho::Height, &ItemCabecalho::BackStile);
    w.acrescentar();
    ASSERT_FALSE(w.gravar("soccab.inf"));
}

// "Caro [Nome]" then `linhas` lines "Linha1" ..., in Liberation Sans 12.
std::unique_ptr<QTextDocument> carta(int linhas)
{
    // The keyword is in capitals, so each letter printed from it also relies on the merge ignoring
    // case. The number of lines sets the length: 2 stay on one page, 70 run on to a second, and
    // the numbered last line shows where the letter ends.
    auto d = std::make_unique<QTextDocument>();
    d->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 12));
    QString t = QStringLiteral("Caro [NOME]");
    for (int i = 1; i <= linhas; ++i)
        t += QStringLiteral("\nLinha%1").arg(i);
    d->setPlainText(t);
    return d;
}

// Three members, Ana 1, Bruno 2 and Carla 3, and a saved header design. A test prints to one of
// the two destinations, then reads the files back with paginas, which closes them first.
struct Fusao : ::testing::Test {
    Fusao()
    {
        DataFolderBuilder b;
        for (const char* nome : {"Ana", "Bruno", "Carla"})
            b.member(QString::fromUtf8(nome));
        b.write();
        cabecalho();
    }

    // Each job a new PDF file "trabalhoN.pdf".
    ImpressaoCircular::Destino trabalhos()
    {
        // The number in the name is taken before the new writer is in the list, so the first job
        // is trabalho1.pdf. The list keeps ownership and the run only borrows the pointer, which
        // stays valid when the list grows since only the owning pointers move. The false after it
        // marks a destination that takes one job per letter.
        return {[this]() -> QPagedPaintDevice* {
                    escritores.push_back(std::make_unique<QPdfWriter>(pasta.file(
                        QStringLiteral("trabalho%1.pdf").arg(escritores.size() + 1))));
                    return escritores.back().get();
                },
                false};
    }
    ImpressaoCircular::Destino umFicheiro()
    {
        // The true marks a destination where the whole run goes into one file, so the device
        // should be asked for once. A second request would show as a second writer in the list.
        return {[this]() -> QPagedPaintDevice* {
                    escritores.push_back(std::make_unique<QPdfWriter>(pdf));
                    return escritores.back().get();
                },
                true};
    }

    // Gives the words of each page, one list per page. It ends every open writer, so it belongs
    // after the last print of a test; calling it again for another file does no harm.
    QList<QStringList> paginas(const QString& ficheiro)
    {
        escritores.clear();  // closes the files
        QList<QStringList> r;
        for (int i = 1; i <= PdfReader::pages(ficheiro); ++i)
            r << PdfReader::words(ficheiro, i);
        return r;
    }

    // The order of these members counts: the path of the PDF is made from the folder, which must
    // exist by then, and the writers are destroyed before the folder, so that they finish their
    // files while it is still there.
    TempDataFolder pasta;
    std::vector<std::unique_ptr<QPdfWriter>> escritores;
    const QString pdf = pasta.file("circulares.pdf");
    const PaginasTexto::Margens margens{1440, 1440, 1440, 1440};
};

}  // namespace

// The letterhead is read whole, with its picture, before the first letter:
// one that is there but cannot be read stops the run with nothing printed,
// named; a missing picture prints nothing, as before.
TEST_F(Fusao, ALetterheadThatCannotBeReadPrintsNoLetter)
{
    // Two of the cases take away the permission to read a file, which does not stop an
    // administrator account; they need an ordinary user to fail as intended.
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    // The header with a picture "timbre.png" over its text.
    ItemCabecalho med;
    med.Tipo = "MED";
    ItemCabecalho foto;
    foto.Tipo = "FOTO";
    foto.Tag = "F1";
    foto.ToolTipText = "timbre.png";
    foto.Width = foto.Height = 2;
    EscritorDesenho<ItemCabecalho> w;
    w.atribuir(med, &ItemCabecalho::Tipo);
    w.acrescentar();
    w.atribuir(foto, &ItemCabecalho::Tipo, &ItemCabecalho::Tag, &ItemCabecalho::ToolTipText, &ItemCabecalho::Width,
               &ItemCabecalho::Height);
    w.acrescentar();
    // Replaces the fixture's text header with one that names a picture. The picture itself is not
    // created here: the cases that need it write it.
    ASSERT_FALSE(w.gravar("soccab.inf"));
    // The sound design is kept as bytes so that each case can put it back after spoiling it.
    const QByteArray timbre = pasta.bytes("soccab.inf");
    const auto c = carta(3);

    // Each case has a label, the step that spoils the folder and the file that the failure must
    // name. For a bad picture that is the picture's own name, not the design that refers to it.
    const struct {
        const char* caso;
        std::function<void()> estragar;
        QString nomeado;
    } casos[] = {
        {"the design unreadable", [&] { QFile::setPermissions(pasta.file("soccab.inf"), {}); }, "soccab.inf"},
        {"a folder for the design",
         [&] {
             // A folder under the file's name exists but cannot be read as a file, which must not
             // be taken for a design that is simply missing.
             QFile::remove(pasta.file("soccab.inf"));
             QDir().mkpath(pasta.file("soccab.inf"));
         },
         "soccab.inf"},
        {"its picture a block of zeros", [&] { pasta.writeBytes("timbre.png", QByteArray(2048, '\0')); }, "timbre.png"},
        {"its picture a JPEG cut short", [&] { pasta.writeBytes("timbre.png", JpegCortado()); }, "timbre.png"},
        {"its picture unreadable",
         [&] {
             // The content is written first, since after the next step the file could no longer be
             // opened for writing.
             pasta.writeBytes("timbre.png", QByteArray(2048, '\0'));
             QFile::setPermissions(pasta.file("timbre.png"), {});
         },
         "timbre.png"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.estragar();
        try {
            (void)ImpressaoCircular::Imprimir(*c, {1, 2, 3}, margens, true, trabalhos(), Hoje);
            ADD_FAILURE() << "printed";
        } catch (const RaisedFailure& e) {
            EXPECT_TRUE(e.failure.text.contains(caso.nomeado)) << e.failure.text.toStdString();
        }
        // No writer was even asked for, so the failure came before the first letter and not
        // halfway through the run.
        EXPECT_TRUE(escritores.empty()) << "no letter printed";
        // Puts the folder back for the next case. The folder standing in for the design goes
        // first, if there is one; then the permissions return, without which the design could not
        // be rewritten; and the picture is removed last, so the loop ends with a sound design and
        // no picture.
        QDir(pasta.file("soccab.inf")).removeRecursively();
        QFile::setPermissions(pasta.file("soccab.inf"), QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(pasta.file("timbre.png"), QFile::ReadOwner | QFile::WriteOwner);
        pasta.writeBytes("soccab.inf", timbre);
        QFile::remove(pasta.file("timbre.png"));
    }
    EXPECT_EQ(ImpressaoCircular::Imprimir(*c, {1, 2, 3}, margens, true, trabalhos(), Hoje).cartas, 3)
        << "a missing picture prints nothing, as before";
}

TEST_F(Fusao, APdfHoldsEveryLetterInListOrderWithTheHeaderOnItsFirstPage)
{
    // The order 3, 1, 2 differs from the order of the codes, so a run that sorted the members
    // would be noticed. The code 0 in the list is passed over without being reported as not
    // printed.
    const auto c = carta(70);  // two pages a letter
    const ImpressaoCircular::Resultado r =
        ImpressaoCircular::Imprimir(*c, {3, 0, 1, 2}, margens, true, umFicheiro(), Hoje);
    EXPECT_EQ(r.cartas, 3);  // a code 0 gives no letter
    EXPECT_TRUE(r.naoImpressas.isEmpty());
    EXPECT_EQ(escritores.size(), 1u);
    const QList<QStringList> p = paginas(pdf);
    // Three letters of two pages each give six pages.
    ASSERT_EQ(p.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Counting from 0, the even pages open a letter and carry the header, and the odd ones
        // hold its end with the last line.
        EXPECT_EQ(p[i].contains(QStringLiteral("CABECALHO")), i % 2 == 0);
        EXPECT_EQ(p[i].contains(QStringLiteral("Linha70")), i % 2 == 1);
    }
    EXPECT_EQ(p[0].mid(0, 2), (QStringList{"Caro", "Carla"}));
    EXPECT_EQ(p[2].mid(0, 2), (QStringList{"Caro", "Ana"}));
    EXPECT_EQ(p[4].mid(0, 2), (QStringList{"Caro", "Bruno"}));
}

TEST_F(Fusao, APrinterGetsOneJobALetterAndNoHeaderWhenUnticked)
{
    const auto c = carta(2);
    // Member 2 is listed twice and gets two letters: the list is followed as it stands. The header
    // design is present in the folder, so its absence from the pages comes from the false passed
    // here.
    const ImpressaoCircular::Resultado r =
        ImpressaoCircular::Imprimir(*c, {2, 2, 1}, margens, false, trabalhos(), Hoje);
    EXPECT_EQ(r.cartas, 3);
    ASSERT_EQ(escritores.size(), 3u);
    // The whole text of each page is compared, so a header printed by mistake would show as an
    // extra word.
    const QStringList esperados[] = {{"Caro", "Bruno", "Linha1", "Linha2"},
                                     {"Caro", "Bruno", "Linha1", "Linha2"},
                                     {"Caro", "Ana", "Linha1", "Linha2"}};
    escritores.clear();
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(paginas(pasta.file(QStringLiteral("trabalho%1.pdf").arg(j + 1))), QList<QStringList>{esperados[j]});
    EXPECT_EQ(c->toPlainText(), QStringLiteral("Caro [NOME]\nLinha1\nLinha2"));  // the letter keeps its keywords
}

TEST_F(Fusao, AJobThatFailsIsNamedAndTheRunGoesOn)
{
    // Wraps the usual destination so that its second call gives no device, as when a printer
    // refuses a job. The inner function is copied out before the member is replaced; calling the
    // member from within itself would never end.
    const auto c = carta(2);
    int chamadas = 0;
    ImpressaoCircular::Destino d = trabalhos();
    const auto cada = d.trabalho;
    d.trabalho = [&]() -> QPagedPaintDevice* { return ++chamadas == 2 ? nullptr : cada(); };
    const ImpressaoCircular::Resultado r = ImpressaoCircular::Imprimir(*c, {1, 2, 3}, margens, false, d, Hoje);
    // The second of the three jobs fails: letters 1 and 3 still print, and only member 2 is named,
    // by number.
    EXPECT_EQ(r.cartas, 2);
    EXPECT_EQ(r.naoImpressas, QStringList{"2"});
    EXPECT_EQ(ImpressaoCircular::MensagemNaoImpressas(r.naoImpressas),
              QStringLiteral("Não foi possível imprimir a circular dos sócios Nº 2."));

    // Margins that leave no room stop the run and name every member left.
    const ImpressaoCircular::Resultado semEspaco =
        ImpressaoCircular::Imprimir(*c, {1, 2}, {9000, 9000, 9000, 9000}, false, trabalhos(), Hoje);
    // Such margins would fail for each member alike, so the run ends at once with the failure set
    // and lists both members, unlike the refused job above, after which it went on.
    EXPECT_EQ(semEspaco.cartas, 0);
    EXPECT_TRUE(semEspaco.falha);
    EXPECT_EQ(semEspaco.naoImpressas, (QStringList{"1", "2"}));
}

// Bruno's 5,00 was posted sound and damaged since: his balance cannot be
// known. A letter that states the balance leaves him out and names him, never
// printing the 20,00 his sound movements sum; his preview says "danificado";
// the selection by balance leaves him out the same way and names him; a
// letter that states no balance goes to him.
TEST(CircularSemSaldo, AMemberWhoseBalanceCannotBeKnownGetsNoLetterStatingItAndIsNamed)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    // Bruno is created first to become member 1, the one the preview shows; the other two follow
    // as 2 and 3.
    for (const char* nome : {"Bruno", "Ana", "Carla"})
        b.member(QString::fromUtf8(nome));
    b.debit(2, "01-01-2021", 10);
    b.debit(1, "01-01-2021", 20);
    const int estragado = b.debit(1, "01-02-2021", 5);
    b.debit(3, "01-01-2021", 3);
    b.write();
    // The damage is done to the written file, so it has to follow the write. The account totals
    // keep the 25,00 of both debits while the ledger has only 20,00 left in readable movements.
    ASSERT_TRUE(ValoresDanificados::Movimento(estragado));

    QTextDocument carta;
    carta.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 12));
    carta.setPlainText(QStringLiteral("Caro [Nome]\nSaldo: [SALDO]"));
    const QString pdf = pasta.file("circulares.pdf");
    std::unique_ptr<QPdfWriter> escritor;
    // Asking for a device replaces the previous writer, so the same destination serves both runs
    // of this test and the second one overwrites the PDF.
    const ImpressaoCircular::Destino umFicheiro{[&]() -> QPagedPaintDevice* {
                                                    escritor = std::make_unique<QPdfWriter>(pdf);
                                                    return escritor.get();
                                                },
                                                true};
    const PaginasTexto::Margens margens{1440, 1440, 1440, 1440};
    const ImpressaoCircular::Resultado r =
        ImpressaoCircular::Imprimir(carta, {1, 2, 3}, margens, false, umFicheiro, Hoje);
    // A PDF is complete only when its writer is destroyed; it cannot be read back before this.
    escritor.reset();
    EXPECT_EQ(r.cartas, 2);
    // Being left out for want of a balance is kept apart from a failed print: Bruno is in this
    // list and not in that of the letters not printed, and each list has its own message.
    EXPECT_EQ(r.semSaldo, QStringList{"1"});
    EXPECT_TRUE(r.naoImpressas.isEmpty());
    ASSERT_EQ(PdfReader::pages(pdf), 2);
    // The pages hold the letters of members 2 and 3 with no blank page or gap where Bruno's would
    // have been.
    EXPECT_EQ(PdfReader::words(pdf, 1), (QStringList{"Caro", "Ana", "Saldo:", "10,00", "€"}));
    EXPECT_EQ(PdfReader::words(pdf, 2), (QStringList{"Caro", "Carla", "Saldo:", "3,00", "€"}));
    EXPECT_EQ(ImpressaoCircular::MensagemSemSaldo(r.semSaldo),
              QStringLiteral("Ficaram de fora da impressão da circular, que indica o saldo, os sócios Nº 1: o seu "
                             "saldo não pode ser conhecido, pois um dos seus movimentos ou os totais da sua conta "
                             "estão danificados ou em falta."));
    // The preview shows member 1: his balance reads "danificado", not his totals.
    for (const PalavrasChave::Valor& v : ImpressaoCircular::ValoresPrevisao(Hoje)) {
        if (v.palavra == u"[Saldo]") {
            EXPECT_EQ(v.valor, QStringLiteral("danificado"));
        }
    }

    // The bounds are set wide enough to take in all three members, so only the unknown balance can
    // drop one.
    CriteriosCircular::Criterios c;
    c.ateNumero = 3;
    c.categoriaDe = c.categoriaAte = 1;
    c.cobradorAte = 99;
    c.sexoAte = QStringLiteral("ZZZ");
    c.idadeAte = 200;
    c.saldoDe = -1000;
    c.saldoAte = 1000;
    c.email = CriteriosCircular::Email::Todos;
    QStringList semSaldo;
    QStringList nomes;
    // The list passed last collects the numbers of the members left out because their balance is
    // not known, while those selected come back as lines.
    for (const CriteriosCircular::Linha& l : CriteriosCircular::Seleccionar(c, Hoje, {}, &semSaldo))
        nomes << l.nome;
    EXPECT_EQ(nomes, (QStringList{"Ana", "Carla"}));
    EXPECT_EQ(semSaldo, QStringList{"1"});

    // A letter without the balance: everyone.
    carta.setPlainText(QStringLiteral("Caro [Nome]"));
    // The letter no longer contains the balance keyword, and that alone brings Bruno back: his
    // account is as damaged as before.
    const ImpressaoCircular::Resultado todos =
        ImpressaoCircular::Imprimir(carta, {1, 2, 3}, margens, false, umFicheiro, Hoje);
    escritor.reset();
    EXPECT_EQ(todos.cartas, 3);
    EXPECT_TRUE(todos.semSaldo.isEmpty());
}

// The ledger or the account totals there but unreadable (a folder in their
// place): no letter that states the balance prints, no selection by balance
// is made and no preview shows one; the failure names the file. A letter that
// states no balance reads neither.
TEST(CircularSemSaldo, AnUnreadableBalanceFileStopsTheRunAndIsNamed)
{
    // Each case pairs a file with an action that needs it. Printing and selecting take the balance
    // from the ledger, while the preview takes it from the account totals, so a different file has
    // to be blocked for it.
    const struct {
        QString ficheiro;
        std::function<void(QTextDocument&, const ImpressaoCircular::Destino&)> correr;
    } casos[] = {
        {MovimentoConta::fileName,
         [](QTextDocument& carta, const ImpressaoCircular::Destino& destino) {
             (void)ImpressaoCircular::Imprimir(carta, {1, 2}, {1440, 1440, 1440, 1440}, false, destino, Hoje);
         }},
        {MovimentoConta::fileName,
         [](QTextDocument&, const ImpressaoCircular::Destino&) {
             // Wide criteria again, so that the selection cannot end up empty for another reason
             // before it comes to the balances.
             CriteriosCircular::Criterios c;
             c.ateNumero = 2;
             c.categoriaAte = 30;
             c.cobradorAte = 99;
             c.sexoAte = QStringLiteral("ZZZ");
             c.idadeAte = 200;
             c.saldoDe = -1000;
             c.saldoAte = 1000;
             c.email = CriteriosCircular::Email::Todos;
             (void)CriteriosCircular::Seleccionar(c, Hoje);
         }},
        {ContaCorrente::fileName,
         [](QTextDocument&, const ImpressaoCircular::Destino&) { (void)ImpressaoCircular::ValoresPrevisao(Hoje); }},
    };
    for (const auto& c : casos) {
        // A new folder for each case, since the file replaced by a folder is not put back.
        TempDataFolder pasta;
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60);
        for (const char* nome : {"Ana", "Bruno"})
            b.member(QString::fromUtf8(nome));
        b.debit(1, "01-01-2021", 10);
        b.write();
        // A folder of the same name leaves something there that cannot be read. A file merely
        // missing would be another situation, and this one must not be read as an account without
        // movements.
        ASSERT_TRUE(QFile::remove(pasta.file(c.ficheiro)));
        ASSERT_TRUE(QDir(pasta.path()).mkdir(c.ficheiro));
        QTextDocument carta;
        carta.setPlainText(QStringLiteral("Caro [Nome]\nSaldo: [Saldo]"));
        int trabalhos = 0;
        std::unique_ptr<QPdfWriter> escritor;
        // Counts the requests for a device, which tells whether the run had begun to print when it
        // failed.
        const ImpressaoCircular::Destino destino{[&]() -> QPagedPaintDevice* {
                                                     ++trabalhos;
                                                     escritor = std::make_unique<QPdfWriter>(pasta.file("c.pdf"));
                                                     return escritor.get();
                                                 },
                                                 false};
        try {
            c.correr(carta, destino);
            // Reached only when the action returned normally, which would mean that the balances
            // were taken as empty.
            ADD_FAILURE() << c.ficheiro.toStdString() << " read as if empty";
        } catch (const Failure& f) {
            // The failure may arrive as either of two exception types depending on which code
            // meets the file; in both the text must name it.
            EXPECT_TRUE(f.text.contains(c.ficheiro)) << f.text.toStdString();
        } catch (const VbError& e) {
            EXPECT_TRUE(e.description.contains(c.ficheiro)) << e.description.toStdString();
        }
        // Nothing was opened for printing in any of the cases, so no member can have received a
        // letter before the failure.
        EXPECT_EQ(trabalhos, 0);
        // Without the balance the letters print: nothing of it is read.
        carta.setPlainText(QStringLiteral("Caro [Nome]"));
        // Only where the ledger is the blocked file are letters printed afterwards. It is still a
        // folder at this point, so both coming out shows that a letter without the balance does
        // not depend on it.
        if (c.ficheiro == MovimentoConta::fileName) {
            EXPECT_EQ(ImpressaoCircular::Imprimir(carta, {1, 2}, {1440, 1440, 1440, 1440}, false, destino, Hoje).cartas,
                      2);
        }
    }
}

// A movement whose member code is damaged belongs to no member: the run that
// sums the ledger tells its number once, before anything is printed, and Ana,
// whose totals still count it, gets no letter stating a balance that lost it.
TEST(CircularSemSaldo, AMovementOfNoMemberIsToldByNumberBeforePrintingAndItsMemberHasNoBalance)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    for (const char* nome : {"Ana", "Bruno"})
        b.member(QString::fromUtf8(nome));
    b.debit(1, "01-01-2021", 10);
    const int estragado = b.debit(1, "01-02-2021", 2.5);
    b.write();
    // Changes the member code of one movement in the written ledger and leaves its amount and date
    // alone. The new code lies far beyond the two members, so the movement can be counted for
    // neither.
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(estragado);
    m.CodInt = 2e9;
    ASSERT_TRUE(razao.write(estragado, m));
    // Closed before the run so that the run reads the changed record from the file.
    razao.close();

    QTextDocument carta;
    carta.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 12));
    carta.setPlainText(QStringLiteral("Caro [Nome]\nSaldo: [Saldo]"));
    const QString pdf = pasta.file("circulares.pdf");
    std::unique_ptr<QPdfWriter> escritor;
    const ImpressaoCircular::Destino umFicheiro{[&]() -> QPagedPaintDevice* {
                                                    escritor = std::make_unique<QPdfWriter>(pdf);
                                                    return escritor.get();
                                                },
                                                true};
    QStringList avisos;
    // Set inside the callback, at the moment the notice arrives: a writer existing by then would
    // mean that the printing had already begun.
    bool jaImpresso = false;
    const ImpressaoCircular::Resultado r = ImpressaoCircular::Imprimir(carta, {1, 2}, {1440, 1440, 1440, 1440}, false,
                                                                       umFicheiro, Hoje, {}, [&](const QString& aviso) {
                                                                           avisos << aviso;
                                                                           jaImpresso = escritor != nullptr;
                                                                       });
    escritor.reset();
    const QString aviso = QStringLiteral("O movimento nº %1 do diário não indica nenhum sócio do ficheiro de sócios "
                                         "(código danificado) e ficou fora dos saldos. O sócio cuja conta deixou de "
                                         "conferir com os seus movimentos fica sem saldo.")
                              .arg(estragado);
    // Comparing the whole list checks that the notice was given exactly once as well as its
    // wording, with the number of the movement and not of a member.
    EXPECT_EQ(avisos, QStringList{aviso});
    EXPECT_FALSE(jaImpresso) << "told before anything is printed";
    EXPECT_EQ(r.avisoSemSocio, aviso);
    EXPECT_EQ(r.cartas, 1);
    // Ana's totals hold 10,00 + 2,50 = 12,50 but the ledger now gives her 10,00. The two disagree,
    // so no balance is stated for her.
    EXPECT_EQ(r.semSaldo, QStringList{"1"});
    // Bruno has no movements and totals that agree with that, so his 0,00 is a known balance and
    // his letter prints.
    EXPECT_EQ(PdfReader::words(pdf, 1), (QStringList{"Caro", "Bruno", "Saldo:", "0,00", "€"}));
    // The selection by balance says the same, once, and leaves Ana out.
    CriteriosCircular::Criterios c;
    c.ateNumero = 2;
    c.categoriaAte = 30;
    c.cobradorAte = 99;
    c.sexoAte = QStringLiteral("ZZZ");
    c.idadeAte = 200;
    c.saldoDe = -1000;
    c.saldoAte = 1000;
    c.email = CriteriosCircular::Email::Todos;
    QString ditoNaSeleccao;
    QStringList semSaldo;
    // The one member left is Bruno. The selection has no callback for the notice and returns it
    // through its last argument, with the same text as the print run.
    EXPECT_EQ(CriteriosCircular::Seleccionar(c, Hoje, {}, &semSaldo, &ditoNaSeleccao).size(), 1);
    EXPECT_EQ(semSaldo, QStringList{"1"});
    EXPECT_EQ(ditoNaSeleccao, aviso);
    // A letter without the balance sums nothing and says nothing.
    carta.setPlainText(QStringLiteral("Caro [Nome]"));
    // The notice of the first run is still in the list and would be mistaken for one from the run
    // that follows.
    avisos.clear();
    EXPECT_TRUE(ImpressaoCircular::Imprimir(carta, {1, 2}, {1440, 1440, 1440, 1440}, false, umFicheiro, Hoje, {},
                                            [&](const QString& a) { avisos << a; })
                    .avisoSemSocio.isEmpty());
    EXPECT_EQ(avisos, QStringList());
    escritor.reset();
}
