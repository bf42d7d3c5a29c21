// Another workstation on the same data folder, as a process of its own, for
// the tests of saves that must not overwrite what it wrote:
//   tests_other_workstation <folder> anular-nota <n>
//   tests_other_workstation <folder> gravar-nota <n> <codInt> <data> <texto>
//   tests_other_workstation <folder> localidade <ficheiro> <nome> <código> <x> <y>
//   tests_other_workstation <folder> observacoes <codInt> <louvores>
//   tests_other_workstation <folder> familia <codInt> <nome do primeiro>
//   tests_other_workstation <folder> campos-extra <codInt> <primeiro valor>
//   tests_other_workstation <folder> banco <codInt> <nome do banco>
//   tests_other_workstation <folder> situacao <código> <texto>
//   tests_other_workstation <folder> apagar-cobrador <código>
//   tests_other_workstation <folder> presencas <evento> <código>...
//   tests_other_workstation <folder> acrescentar <ficheiro> <texto>
// Each change runs under the shared-workstation lock, as the program's own
// windows make it; "feito" on success, the reason and exit code 2 otherwise.
#include "bank/model/TabelaSituacoes.h"
#include "communication/model/Eventos.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FicheiroCobradores.h"
#include "core/server/ServerLock.h"
#include "members/model/CamposExtra.h"
#include "members/model/FamiliaresSocio.h"
#include "members/model/MapasSocios.h"
#include "members/model/NotasSocios.h"
#include "members/model/ObservacoesEdicao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

Failure mudar(const QStringList& a)
{
    const QString o = a.value(0);
    if (o == u"anular-nota" && a.size() == 2)
        return NotasSocios::Anular(a[1].toDouble());
    if (o == u"gravar-nota" && a.size() == 5)
        return NotasSocios::Gravar(a[1].toDouble(), a[2].toDouble(), a[3], a[4]);
    if (o == u"localidade" && a.size() == 6) {
        QStringList danificadas;
        std::vector<MapasSocios::Linha> linhas = MapasSocios::LerLocalidades(a[1], &danificadas);
        linhas.push_back({a[2], a[3], a[4], a[5], 0});
        return MapasSocios::GravarLocalidades(a[1], linhas, danificadas);
    }
    if (o == u"observacoes" && a.size() == 3) {
        ObservacoesSocios::Textos t = ObservacoesSocios::Ler(a[1].toDouble());
        t[ObservacoesSocios::Louvores] = a[2];
        return ObservacoesSocios::Gravar(a[1].toDouble(), t);
    }
    if (o == u"familia" && a.size() == 3) {
        AgregadosFamiliares::Linhas l = AgregadosFamiliares::Ler(a[1].toDouble());
        l[0].nome = a[2];
        return AgregadosFamiliares::Gravar(a[1].toDouble(), l);
    }
    if (o == u"campos-extra" && a.size() == 3) {
        CamposExtra::Valores v = CamposExtra::Ler(a[1].toDouble());
        v[0] = a[2];
        return CamposExtra::Gravar(a[1].toDouble(), v);
    }
    if (o == u"banco" && a.size() == 3) {
        FichaBancaria f = FichasBancarias::Ler(a[1].toDouble());
        f.NomeBanco = a[2];
        return FichasBancarias::Gravar(a[1].toDouble(), f) ? Failure{} : Failure{2, QStringLiteral("não gravado")};
    }
    if (o == u"situacao" && a.size() == 3) {
        QStringList t = TabelaSituacoes::Ler();
        const int codigo = a[1].toInt();
        while (t.size() <= codigo)
            t << QString();
        t[codigo] = a[2];
        return TabelaSituacoes::Gravar(t);
    }
    if (o == u"apagar-cobrador" && a.size() == 2)
        return FicheiroCobradores::Eliminar(a[1].toInt());
    if (o == u"presencas" && a.size() >= 2) {
        QList<qint64> codigos;
        for (const QString& c : a.mid(2))
            codigos << c.toLongLong();
        return Eventos::Gravar(a[1], codigos);
    }
    if (o == u"acrescentar" && a.size() == 3) {
        QFile f(a[1]);
        const QByteArray bytes = a[2].toUtf8();
        return f.open(QIODevice::Append) && f.write(bytes) == bytes.size() && f.flush() ? Failure{}
                                                                                        : Failure{2, f.errorString()};
    }
    return {1, QStringLiteral("pedido desconhecido")};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    if (a.size() < 2)
        return 1;
    QDir::setCurrent(a.takeFirst());
    const ServerLock lock;
    if (!lock.held()) {
        std::printf("ocupado\n");
        return 3;
    }
    const Failure f = mudar(a);
    std::printf("%s\n", f ? qPrintable(f.text) : "feito");
    return f ? 2 : 0;
}
