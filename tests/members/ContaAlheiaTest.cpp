// A shared data folder whose files another account made (mode 644): this
// account may read them, and no save of it replaces one, whatever the way it
// writes. Each writer is refused before its first change, naming the file,
// and every file keeps its bytes and its owner.
#include "communication/model/Eventos.h"
#include "core/sheets/ItemModelo.h"
#include "members/model/CorreccaoTextos.h"
#include "members/model/MapaLocalizacao.h"
#include "members/model/MapasSocios.h"
#include "members/model/RenumeracaoSocios.h"
#include "platform/fs/Paths.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// One day for the preparation and for the checks: the event made in the folder and the name looked
// up later must agree.
const QDate Dia(2024, 11, 9);

// Every file of the folder: its bytes and its owner.
std::map<QString, std::pair<QByteArray, uint>> Retrato(const QString& pasta)
{
    std::map<QString, std::pair<QByteArray, uint>> r;
    for (const QFileInfo& e : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (e.fileName() == u"server.inf")
            continue;  // the lock this account takes
        QFile f(e.filePath());
        // A file that cannot be opened is recorded as "?" and still compared. The owner counts as
        // well as the bytes, since a file replaced by an equal copy would belong to this account.
        r[e.fileName()] = {f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"), e.ownerId()};
    }
    return r;
}

// Takes a temporary, but hands it on by its name as an lvalue; the temporary lives until the whole
// rewrite has returned.
Failure Reescrever(AlteracaoSocios&& alteracao) { return ReescritaSocios(alteracao).executar().falha; }

}  // namespace

TEST(ContaAlheia, EveryWholeFileWriterRefusesAFileThisAccountMayNotWrite)
{
    // The lambda makes the files the writers below will meet: members, an event with its
    // attendance, the localities and a design. The checks go on only where runHere gives true.
    if (!UnprivilegedUser::runHere([] {
            DataFolderBuilder b;
            for (const char* n : {"10", "20", "30"})
                b.member(QStringLiteral("sócio %1 silva").arg(n), n);
            b.write();
            ASSERT_FALSE(Eventos::Criar(Dia, QStringLiteral("Jantar"), 3).falha);
            ASSERT_FALSE(MapasSocios::GravarLocalidades(MapasLocalizacao::FicheiroLocalidades(1),
                                                        {{"Faro", "8000", "100", "200", 0}}, {}));
            ASSERT_FALSE(ModelosDesenho::GravarModelo(ModelosDesenho::FicheiroFicha, {}));
            QFile::remove(QStringLiteral("server.inf"));  // the lock is each account's own to make
        }))
        return;
    const QString pasta = UnprivilegedUser::preparedFolder();
    ASSERT_TRUE(Paths::setCurrent(pasta));
    // Taken once, before the first writer, and compared after each of them, so that a change shows
    // in the case that made it.
    const auto antes = Retrato(pasta);
    const QString jantar = Eventos::TextoEvento(Dia, QStringLiteral("Jantar"));
    using namespace CorreccaoTextos;
    // Each writer stands with the file its refusal must name. For an event they differ: creating
    // one stops at the list of events, eliminating one at that event's attendance file.
    const struct {
        const char* nome;
        QString ficheiro;
        std::function<Failure()> gravar;
    } casos[] = {
        {"substituir", "socsave.dbf", [] { return Reescrever(Substituicao(Campo::Nome, "silva", "sousa")); }},
        {"converter", "socsave.dbf", [] { return Reescrever(Conversao(1)); }},
        {"renumerar", "socsave.dbf", [] { return Reescrever(RenumeracaoSocios::PorValor("1", "100", "5")); }},
        {"renumerar por ordem", "socsave.dbf",
         [] { return Reescrever(RenumeracaoAutomatica::NovaNumeracao(RenumeracaoAutomatica::Lista::Carregar())); }},
        {"localidades", MapasLocalizacao::FicheiroLocalidades(1),
         [] {
             return MapasSocios::GravarLocalidades(MapasLocalizacao::FicheiroLocalidades(1),
                                                   {{"Porto", "4000", "1", "2", 0}}, {});
         }},
        {"presenças", jantar + ".db_",
         [&] {
             return Eventos::Gravar(jantar, {1, 2});
         }},
        {"novo evento", Eventos::Ficheiro, [] { return Eventos::Criar(Dia, QStringLiteral("Magusto"), 3).falha; }},
        {"eliminar evento", jantar + ".db_", [&] { return Eventos::Eliminar(jantar); }},
        {"desenho", ModelosDesenho::FicheiroFicha,
         [] { return ModelosDesenho::GravarModelo(ModelosDesenho::FicheiroFicha, {ItemModelo{}}); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Failure f = c.gravar();
        // The name is looked for in quotes, so that a longer name containing it does not pass.
        EXPECT_TRUE(f.text.contains(u'"' + c.ficheiro + u'"') && f.text.contains(QStringLiteral("permissão")))
            << f.text.toStdString();
        EXPECT_EQ(Retrato(pasta), antes);
    }
    // The current folder outlasts the test, so it is moved away from the prepared one.
    Paths::setCurrent(QDir::tempPath());
}
