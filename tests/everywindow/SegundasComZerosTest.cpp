// A block of zeros from inside one member's record of "socsave2.dbf" into the
// next: the first keeps "hugo.figue" then zeros, the second zeros then the
// rest of "rita…". Neither address is shown or sent to by any selection or
// list; where the e-mail decides who is taken, both are left out and named
// with their records; the receipt window neither shows nor saves over them.
#include "accounts/model/ReciboEmail.h"
#include "collection/model/PedidosLote.h"
#include "communication/model/ConsultaEmail.h"
#include "communication/model/CriteriosCircular.h"
#include "communication/model/SeleccaoSms.h"
#include "communication/windows/socMail.h"
#include "core/records/FichaSocio.h"
#include "core/windows/HiddenLabel.h"
#include "core/windows/WindowBase.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/model/SeleccaoImpressao.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UserPath.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The day given to the selections that take one, fixed so that ages do not depend on when the test
// runs.
const QDate Hoje(2026, 6, 1);

// Builds four members, numbered 1 to 4 in the order of their names, then writes zeros straight
// into the file between records 2 and 3. Ana, before the block, has a sound address. Eva, after
// it, has none. They are the controls for "with e-mail" and "without e-mail".
class SegundasComZeros : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.category(1, QStringLiteral("Efectivo"), 60);
        const QStringList nomes{"Ana", "Hugo", "Rita", "Eva"};
        const QStringList emails{"ana@x.pt", "hugo.figueiredo@x.pt", "rita.f@x.pt", ""};
        for (int i = 0; i < nomes.size(); ++i) {
            const int k = b.member(nomes[i]);
            // Everyone gets a mobile number, 912345670 to 912345673, so the lack of one cannot be
            // why a member is left out of the SMS selection.
            b.ficha(k).Telemovel = QStringLiteral("91234567%1").arg(i);
            b.ficha(k).Sexo = QStringLiteral("Feminino");
            b.ficha(k).DataNascimento = QStringLiteral("01-01-1980");
            if (!emails[i].isEmpty())
                b.email(k, emails[i]);
            // Each member owes 10, which lies within the balance limits the selections below are
            // given.
            b.debit(k, QStringLiteral("01-01-2026"), 10);
        }
        // The files must exist before the block of zeros can be written into one of them.
        b.write();
        QFile f(folder.file(FichaSocio2::fileName));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(hugo - 1) * FichaSocio2::length + 10));
        const qint64 fim = qint64(rita - 1) * FichaSocio2::length + 5;
        ASSERT_EQ(f.write(QByteArray(int(fim - f.pos()), '\0')), fim - f.pos());
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Taken after the damage, so it holds the damaged file that the receipt test later expects
        // to find unchanged.
        antes = f.readAll();
    }

    // Nothing of either damaged address in any text of `textos`.
    static void semEnderecoDanificado(const QStringList& textos)
    {
        // The comparison respects case, so the names "Hugo" and "Rita" may appear while the
        // addresses may not. The zero character is looked for as well, since a damaged text could
        // carry it without showing.
        for (const QString& t : textos)
            EXPECT_FALSE(t.contains(u"hugo") || t.contains(u"rita") || t.contains(QChar(0))) << t.toStdString();
    }
    // The message names both members with their records.
    static void nomeiaAmbos(const QString& aviso)
    {
        // Both members must come in one message and in record order. The member's number and the
        // record's are equal in this folder.
        EXPECT_TRUE(aviso.contains(QStringLiteral("Nº 2 (registo nº 2), Nº 3 (registo nº 3)"))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("\"socsave2.dbf\" estão danificados: os seus textos têm zeros")))
            << aviso.toStdString();
    }

    TempDataFolder folder;
    DataFolderBuilder b;
    // These must follow the order of the names in SetUp, where Hugo is second and Rita third.
    const int hugo = 2, rita = 3;
    QByteArray antes;
};

}  // namespace

// Puts the same question to five selections. When the address does not matter, all four members
// are taken. When it does, Hugo and Rita belong neither to those with an address nor to those
// without, because a damaged one proves neither.
TEST_F(SegundasComZeros, EverySelectionLeavesOutAndNamesWhereTheAddressDecidesAndNeverShowsIt)
{
    {
        SCOPED_TRACE("payment requests");
        PedidosLote::Filtro f;
        f.socio2 = 99;
        for (const PedidosLote::OpcaoEmail opcao :
             {PedidosLote::OpcaoEmail::Todos, PedidosLote::OpcaoEmail::ComEmail, PedidosLote::OpcaoEmail::SemEmail}) {
            f.email = opcao;
            QString aviso;
            QStringList nomes, textos;
            for (const QStringList& l : PedidosLote::Seleccionar(f, {}, nullptr, &aviso)) {
                nomes << l[PedidosLote::ColNome].trimmed();
                // All the columns of the row are kept, so an address that slipped into another
                // column is found too.
                textos << l;
            }
            semEnderecoDanificado(textos);
            if (opcao == PedidosLote::OpcaoEmail::Todos) {
                EXPECT_EQ(nomes, QStringList({"Ana", "Hugo", "Rita", "Eva"}));
                // No one was left out, so there is nothing to tell.
                EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
            } else {
                // Ana is the one sound address and Eva the one sound blank. Finding Hugo under
                // "without" would mean that damage had been read as an empty address.
                EXPECT_EQ(nomes, QStringList(opcao == PedidosLote::OpcaoEmail::ComEmail ? "Ana" : "Eva"));
                nomeiaAmbos(aviso);
            }
        }
    }
    // Both sides of the choice are run: a damaged member missing from one list must not turn up in
    // the other.
    for (const bool comEmail : {true, false}) {
        SCOPED_TRACE(comEmail ? "e-mail, with an address" : "e-mail, without one");
        const ConsultaEmail::Resultado r = ConsultaEmail::Consultar({1, 99, 0, 99, 0, 99, comEmail}, {});
        QStringList nomes, textos;
        for (int i = 0; i < r.linhas.rows(); ++i) {
            nomes << r.linhas.text(i, ConsultaEmail::ColNome);
            for (int k = 0; k < ConsultaEmail::Colunas; ++k)
                textos << r.linhas.text(i, k);
        }
        semEnderecoDanificado(textos);
        EXPECT_EQ(nomes, QStringList(comEmail ? "Ana" : "Eva"));
        // Here the message comes back inside the result, not through a pointer as in the other
        // selections.
        nomeiaAmbos(r.cortado);
    }
    {
        SCOPED_TRACE("SMS, members without an e-mail");
        SeleccaoSms::Criterios c;
        c.socioAte = 99;
        QString aviso;
        QStringList nomes;
        for (const SeleccaoSms::Linha& l : SeleccaoSms::Consultar(c, {}, nullptr, &aviso))
            nomes << l.nome;
        // With just the upper member limit changed, the criteria take members without an e-mail.
        // Ana is out because she has one, Hugo and Rita because theirs cannot be told.
        EXPECT_EQ(nomes, QStringList("Eva"));
        nomeiaAmbos(aviso);
    }
    {
        SCOPED_TRACE("circulars");
        CriteriosCircular::Criterios c;
        c.ateNumero = 99, c.categoriaDe = 1, c.categoriaAte = 1, c.cobradorAte = 99;
        c.sexoDe = QStringLiteral("Feminino"), c.sexoAte = QStringLiteral("Outro");
        // Born on 01-01-1980, the members are 46 on the fixed day, under the limit of 120, so age
        // excludes no one.
        c.idadeAte = 120, c.saldoAte = 9999;
        for (const CriteriosCircular::Email opcao : {CriteriosCircular::Email::Todos, CriteriosCircular::Email::ComEmail}) {
            c.email = opcao;
            QString aviso;
            QStringList nomes, textos;
            for (const CriteriosCircular::Linha& l : CriteriosCircular::Seleccionar(c, Hoje, {}, nullptr, nullptr, &aviso)) {
                nomes << l.nome;
                textos << l.email;
            }
            semEnderecoDanificado(textos);
            // Hugo and Rita stay in the list with their names, but the e-mail in their rows must
            // show nothing of the damaged text.
            if (opcao == CriteriosCircular::Email::Todos) {
                EXPECT_EQ(nomes, QStringList({"Ana", "Hugo", "Rita", "Eva"}));
            } else {
                EXPECT_EQ(nomes, QStringList("Ana"));
                nomeiaAmbos(aviso);
            }
        }
    }
    {
        SCOPED_TRACE("prints of members");
        SeleccaoImpressao::Filtro f;
        f.socioDe = 1, f.socioAte = 99, f.categoriaDe = 1, f.categoriaAte = 30, f.saldoDe = -999, f.saldoAte = 999;
        f.cobradorAte = 99;
        // The first pass ignores the address and must give all four. The second asks for members
        // without one and must give Eva alone.
        for (const bool semEmail : {false, true}) {
            f.semEmail = semEmail;
            QString aviso;
            QStringList nomes, textos;
            for (const QStringList& l : SeleccaoImpressao::Todos(f, QStringLiteral("soceti"), Hoje, {}, nullptr, &aviso)) {
                nomes << l[2];
                textos << l;
            }
            semEnderecoDanificado(textos);
            if (!semEmail) {
                EXPECT_EQ(nomes, QStringList({"Ana", "Hugo", "Rita", "Eva"}));
            } else {
                EXPECT_EQ(nomes, QStringList("Eva"));
                nomeiaAmbos(aviso);
            }
        }
    }
}

// Reading and saving are both tried on the damaged records, then on their neighbours, to show that
// the refusal goes by record and does not block the whole file.
TEST_F(SegundasComZeros, TheReceiptWindowNeitherShowsNorSavesOverADamagedAddress)
{
    QString danificado;
    // The address comes back empty, as it would for a member who has none. The second argument is
    // what tells the two apart, by carrying the reason.
    EXPECT_EQ(ReciboEmail::EmailDaFicha(hugo, &danificado), QString());
    EXPECT_TRUE(danificado.contains(QStringLiteral("registo nº 2 do ficheiro \"socsave2.dbf\"")))
        << danificado.toStdString();
    for (const int k : {hugo, rita}) {
        // A valid new address is refused as well, and the failure names the record and what is
        // wrong with it.
        const Failure f = ReciboEmail::GuardarEmail(k, QStringLiteral("novo@x.pt"));
        EXPECT_TRUE(f.text.contains(QStringLiteral("registo nº %1 do ficheiro \"socsave2.dbf\"").arg(k)))
            << f.text.toStdString();
        EXPECT_TRUE(f.text.contains(QStringLiteral("zeros no meio"))) << f.text.toStdString();
    }
    QFile ficheiro(folder.file(FichaSocio2::fileName));
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    // Compared byte for byte, and before the save for member 4 below, which changes the file by
    // design.
    EXPECT_EQ(ficheiro.readAll(), antes) << "nothing written over the damaged records";
    ficheiro.close();
    // The sound neighbours are read and saved as before.
    EXPECT_EQ(ReciboEmail::EmailDaFicha(1), QStringLiteral("ana@x.pt"));
    // A Failure that tests false means the save went through. Reading the address back then shows
    // that it reached the record next to the damaged one.
    EXPECT_FALSE(ReciboEmail::GuardarEmail(4, QStringLiteral("eva@x.pt")));
    EXPECT_EQ(ReciboEmail::EmailDaFicha(4), QStringLiteral("eva@x.pt"));
}

// The e-mail window, opened as the menu opens it: a query "C/ E-mail" lists
// Ana alone and names both in a real box, closed by Enter.
TEST_F(SegundasComZeros, TheEmailWindowNamesThemInARealBox)
{
    // The window must be registered before it can be loaded by name.
    socMail::Registar(WindowRegistry::instance());
    WindowBase* w = WindowRegistry::instance().load(QStringLiteral("socMail"));
    ASSERT_TRUE(w);
    w->hiddenLabel(QStringLiteral("PLiq"))->setCaption(QStringLiteral("2"));
    {
        // In place before the click, because a real box holds the program until it is closed. Its
        // scope ends once the message has been checked.
        const RealMessageBoxes caixas;
        UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
        ASSERT_EQ(caixas.texts.size(), 1);
        nomeiaAmbos(caixas.texts.first());
    }
    const auto* grelha = UserPath::control<MSFlexGrid>(w, QStringLiteral("Grid1"));
    QStringList nomes;
    // Starts at 1, as row 0 is the grid's heading.
    for (int r = 1; r < grelha->Rows(); ++r)
        nomes << grelha->TextMatrix(r, 1);
    EXPECT_EQ(nomes, QStringList("Ana"));
    WindowRegistry::instance().unloadAll();
    // Objects waiting for deleteLater go when this event is delivered. No event loop runs here, so
    // it is sent by hand, before the fixture removes the folder.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
