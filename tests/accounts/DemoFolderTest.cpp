// A fresh demo folder gives every window something to show: each file is read
// back here by the program's own readers, as the windows read it.
#include "bank/model/ImportacaoRetorno.h"
#include "collection/model/DefinicoesPedidoLiq.h"
#include "collection/model/LetterComposer.h"
#include "communication/model/Eventos.h"
#include "core/headers/CabDesignerModelo.h"
#include "core/records/FichaSocio.h"
#include "core/sheets/ItemModelo.h"
#include "layouts/model/CartoesDefModelo.h"
#include "members/model/FamiliaresSocio.h"
#include "members/model/ObservacoesEdicao.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demodata/DemoDesigns.h"
#include "tools/demodata/DemoGenerator.h"
#include "tools/demodata/ImportFiles.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int Membros = 300;

DemoData::Options options()
{
    DemoData::Options o;
    o.members = Membros;
    o.years = 3;
    o.until = QDate(2026, 12, 14);
    return o;
}

FichaSocio socio(qint64 codInt)
{
    return RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(codInt);
}

}  // namespace

// About a tenth of the members have a household: every row named, dated and
// related, children born after the member and carrying his last surname.
TEST(DemoFolder, FamiliesAgreeWithTheirMembers)
{
    TempDataFolder folder;
    ASSERT_TRUE(DemoData::generate(options()));
    const std::set<QString> parentescos{"Marido", "Esposa", "Filho", "Filha", "Pai",
                                        "Mãe",    "Irmão",  "Irmã",  "Neto",  "Neta"};
    int familias = 0, filhos = 0;
    for (int codInt = 1; codInt <= Membros; ++codInt) {
        const AgregadosFamiliares::Linhas linhas = AgregadosFamiliares::Ler(codInt);
        if (linhas[0].nome.isEmpty())
            continue;
        ++familias;
        const FichaSocio s = socio(codInt);
        const QDate nascimento = *Regional::parseDate(s.DataNascimento);
        for (const AgregadosFamiliares::Linha& l : linhas) {
            if (l.nome.isEmpty())
                break;
            const std::optional<QDate> data = Regional::parseDate(l.dataNascimento);
            ASSERT_TRUE(data) << l.dataNascimento.toStdString();
            EXPECT_LE(*data, options().until);
            EXPECT_TRUE(parentescos.count(l.parentesco)) << l.parentesco.toStdString();
            if (l.parentesco == u"Filho" || l.parentesco == u"Filha") {
                ++filhos;
                EXPECT_GE(data->year(), nascimento.year() + 18) << s.Nome.toStdString();
                EXPECT_EQ(l.nome.section(u' ', -1), s.Nome.trimmed().section(u' ', -1));
            }
        }
    }
    EXPECT_GE(familias, Membros / 20);
    EXPECT_LE(familias, Membros / 6);
    EXPECT_GT(filhos, 0);
}

// Some members have observations of each kind, a few of them long and over
// several lines; the events of the last year list who attended among the
// active members admitted before the event.
TEST(DemoFolder, ObservationsAndEventsCanBeRead)
{
    TempDataFolder folder;
    ASSERT_TRUE(DemoData::generate(options()));
    std::array<int, 4> porTexto{};
    int observados = 0, longas = 0;
    for (int codInt = 1; codInt <= Membros; ++codInt) {
        const ObservacoesSocios::Textos t = ObservacoesSocios::Ler(codInt);
        bool algum = false;
        for (size_t i = 0; i < t.size(); ++i) {
            porTexto[i] += !t[i].isEmpty();
            algum = algum || !t[i].isEmpty();
            if (t[i].size() > 300 && t[i].count(u'\n') >= 2)
                ++longas;
        }
        observados += algum;
    }
    EXPECT_GE(observados, 10);
    EXPECT_LT(observados, Membros / 5);
    for (int n : porTexto)
        EXPECT_GT(n, 0);
    EXPECT_GE(longas, 1);

    const QStringList eventos = Eventos::Ler();
    ASSERT_GE(eventos.size(), 3);
    for (const QString& e : eventos) {
        const QDate dia = QDate::fromString(e.left(10), QStringLiteral("yyyy-MM-dd"));
        ASSERT_TRUE(dia.isValid()) << e.toStdString();
        EXPECT_LE(dia, options().until) << e.toStdString();
        const Eventos::Presencas p = Eventos::Carregar(e);
        ASSERT_TRUE(p.existe) << e.toStdString();
        EXPECT_FALSE(p.falha);
        EXPECT_GT(p.codigos.size(), 10) << e.toStdString();
        for (qint64 c : p.codigos) {
            const FichaSocio s = socio(c);
            EXPECT_TRUE(s.activo());
            EXPECT_LT(*Regional::parseDate(s.DataAdmissao), dia);
        }
    }
}

// Each design opens in its designer: the headers (listings, receipts, letters) in the header designer with
// the association's name in a framed document, the layouts in the layout
// designer with every item inside the document; the payment picture is a picture.
TEST(DemoFolder, DesignsOpenInTheirDesigners)
{
    TempDataFolder folder;
    ASSERT_TRUE(DemoData::generate(options()));
    const QString nome = QStringLiteral("Associação Recreativa e Cultural de São Vicente");
    for (const QString& ficheiro :
         {QStringLiteral("soccab.inf"), QStringLiteral("soccab2.inf"), LetterComposer::Cabecalho}) {
        CabDesignerModelo d(folder.path());
        d.abrirFicheiro(ficheiro);
        EXPECT_TRUE(d.ChBx7()) << ficheiro.toStdString();
        QStringList legendas;
        for (const ItemTexto& t : d.textos()) {
            if (!t.Visible)
                continue;
            legendas << t.Caption;
            // The name stands out: bold and larger than the lines under it.
            EXPECT_EQ(t.FontBold, t.Caption == nome) << t.Caption.toStdString();
            EXPECT_EQ(t.FontSize > 10, t.Caption == nome) << t.Caption.toStdString() << " " << t.FontSize;
        }
        EXPECT_EQ(legendas.size(), 3) << ficheiro.toStdString();
        EXPECT_TRUE(legendas.contains(nome)) << legendas.join(u'|').toStdString();
    }
    for (const QString& ficheiro : {ModelosDesenho::FicheiroFicha, DemoData::DesenhoCartao, DemoData::DesenhoEtiqueta,
                                    DemoData::DesenhoEnvelope, DemoData::DesenhoVinheta}) {
        const QList<ItemModelo> itens = ModelosDesenho::LerModelo(ficheiro);
        ASSERT_GE(itens.size(), 4) << ficheiro.toStdString();
        EXPECT_EQ(itens[0].Tipo, ModelosDesenho::Documento);
        EXPECT_GE(itens[0].NcardH, 1);
        EXPECT_GE(itens[0].NcardV, 1);
        CartoesDefModelo d(folder.path());
        EXPECT_EQ(d.mudarOpFile(ficheiro), 0) << ficheiro.toStdString() << ": items outside the document";
        EXPECT_EQ(d.NumCampos() + d.NumFotos(), itens.size() - 1) << ficheiro.toStdString();
    }
    // The payment requests show the payment box, with the picture beside it.
    const QImage logo(folder.file(LetterComposer::LogoMultibanco));
    EXPECT_FALSE(logo.isNull());
    const std::optional<DefinicoesPedidoLiq> pedidos = FicheiroPedidoLiq::Ler();
    ASSERT_TRUE(pedidos);
    EXPECT_TRUE(LetterComposer::ReferenciaMultibanco(*pedidos, QStringLiteral("28"), 15.0));
}

// The return and payroll files lie beside the folder, not in it, and import
// with no refusal: every row is a member of the folder, a few debits came back.
TEST(DemoFolder, ImportFilesMatchTheDebits)
{
    TempDataFolder parent;
    QString error;
    ASSERT_TRUE(DemoData::generateFolder(options(), QStringLiteral("demo"), nullptr, &error)) << error.toStdString();
    ASSERT_TRUE(
        DemoData::writeImportFiles(QStringLiteral("demo"), QStringLiteral("demo-ficheiros"), options().until, &error))
        << error.toStdString();
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"demo", "demo-ficheiros"}));
    const QString ps2 = parent.file(QStringLiteral("demo-ficheiros/") + DemoData::FicheiroRetornoPS2);
    const QString folha = parent.file(QStringLiteral("demo-ficheiros/") + DemoData::FicheiroFolha);
    Paths::setCurrent(parent.file(QStringLiteral("demo")));

    const ImportacaoRetorno r = ImportacoesRetorno::Importar(ps2);
    EXPECT_EQ(r.recusa, QString());
    EXPECT_GT(r.NumOperacoes, 10);
    EXPECT_GT(r.NumNaoEfectuadas, 0);
    EXPECT_EQ(size_t(r.NumOperacoes + r.NumNaoEfectuadas), r.linhas.size());
    for (const LinhaRetorno& l : r.linhas) {
        EXPECT_GT(l.CodInt, 0);
        EXPECT_EQ(l.NumSocio, socio(qint64(l.CodInt)).NumSocio.trimmed());
        EXPECT_TRUE(l.Repeticoes.isEmpty());
    }

    const ImportacaoRetorno f = ImportacoesRetorno::Importar(folha);
    EXPECT_EQ(f.recusa, QString());
    EXPECT_EQ(f.naoEncontrados, QString());
    EXPECT_GE(f.linhas.size(), 3u);
    for (const LinhaRetorno& l : f.linhas) {
        EXPECT_TRUE(socio(qint64(l.CodInt)).activo());
        EXPECT_GT(l.Valor, 0);
    }
    Paths::setCurrent(parent.path());
}
