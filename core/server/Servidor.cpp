#include "core/server/Servidor.h"

#include "core/files/RecordIO.h"
#include "core/server/BloqueioServidor.h"
#include "core/server/FileLock.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcServidor, "ledora.servidor")

namespace {

// A peer holds the guard for the microseconds of a test-and-set. One that keeps
// it longer is stuck, and this try counts the lock as busy.
constexpr int TentativasGuarda = 50;
constexpr int PausaGuardaMs = 2;

// This workstation's hold on the lock: a descriptor of "server.inf" of its own
// with the OS lock on BytePosse, kept from taking the lock to freeing it.
struct Posse {
    explicit Posse(const QString& path) : caminho(path), lock(file, BloqueioServidor::BytePosse, 1) {}
    bool tomar() { return FileMaking::open(file, caminho, FileMaking::Need::OrCreate) && lock.tryLock(); }
    QString caminho;
    QFile file;
    FileLock lock;
};
std::unique_ptr<Posse> g_posse;
std::function<void(const QString&)> g_avisarTomada;

// Who holds the lock, as written behind the flag: host and process.
QByteArray esteDono()
{
    return (QSysInfo::machineHostName() + u' ' + QString::number(QCoreApplication::applicationPid())).toUtf8();
}

// "server.inf" open for one test-and-set, or for freeing the lock, under the guard.
class Ficheiro {
public:
    Ficheiro()
        : m_caminho(Paths::resolve(Servidor::FicheiroBloqueio)), m_guarda(m_file, BloqueioServidor::ByteGuarda, 1)
    {
        // Made by the first workstation, the lock is every account's of the
        // group; a link in its place (to a file of someone's elsewhere) is
        // never cut to the lock's bytes, nor a file made where it leads.
        errno = 0;
        if (!FileMaking::open(m_file, m_caminho, FileMaking::Need::OrCreate, nullptr, FileMaking::Share::LikeFolder,
                              QIODevice::Unbuffered))
            falhar(errno ? errno : EACCES);
        for (int i = 0; !m_guarda.tryLock() && i < TentativasGuarda; ++i)
            QThread::msleep(PausaGuardaMs);
    }

    bool guardado() const { return m_guarda.locked(); }
    QString caminho() const { return m_caminho; }

    // The flag (none while the file holds none) and the holder named behind it.
    std::optional<qint16> bandeira;
    QByteArray dono;
    void ler()
    {
        const QByteArray raw = m_file.read(BloqueioServidor::length + BloqueioServidor::DonoMaximo);
        if (raw.size() >= BloqueioServidor::length)
            bandeira = recordFromBytes<BloqueioServidor>(raw.left(BloqueioServidor::length)).Livre;
        dono = raw.mid(BloqueioServidor::length);
    }

    // The flag followed by the holder's name (none when freeing); nothing else
    // stays in the file.
    void escrever(qint16 valor, const QByteArray& nome)
    {
        BloqueioServidor r;
        r.Livre = valor;
        const QByteArray bytes = recordBytes(r) + nome;
        errno = 0;
        if (!m_file.seek(0) || m_file.write(bytes) != bytes.size() || !m_file.resize(bytes.size()) || !m_file.flush())
            falhar(errno ? errno : ENOSPC);
    }

private:
    // The system's reason, in Portuguese (the message that shows it names the file).
    [[noreturn]] static void falhar(int erro)
    {
        // A link is named as one, never told as a mere refusal.
        if (erro == WholeFiles::IsLink)
            throw RaisedFailure(WholeFiles::fromSystemError(erro, Servidor::FicheiroBloqueio));
        if (erro == WholeFiles::NotRegular)
            throw VbError(VbErrors::PermissionDenied,
                          WholeFiles::fromSystemError(erro, Servidor::FicheiroBloqueio).text);
        const Failure f = WholeFiles::reason(erro);
        throw VbError(f.number, f.text);
    }

    QString m_caminho;
    QFile m_file;
    FileLock m_guarda;
};

// Marks the lock taken by this workstation in `f` and keeps `posse`, the OS
// lock that tells every taker this holder is alive.
void ocupar(Ficheiro& f, std::unique_ptr<Posse> posse)
{
    f.escrever(BloqueioServidor::Ocupado, esteDono());
    if (posse->lock.locked())
        g_posse = std::move(posse);
}

void processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace

namespace Servidor {

bool TentarReservar(Teste teste)
{
    Ficheiro f;
    if (!f.guardado())
        return false;
    f.ler();
    auto posse = std::make_unique<Posse>(f.caminho());
    if (!posse->tomar())
        return false;  // a live holder, whatever the flag says
    const qint16 v = f.bandeira.value_or(BloqueioServidor::Livre_);
    const bool livre = teste == Teste::Primeiro ? v != BloqueioServidor::Ocupado : v == BloqueioServidor::Livre_;
    QString tomada;
    if (!livre) {
        if (!f.dono.isEmpty()) {
            qCWarning(lcServidor).noquote() << "server.inf: o bloqueio de" << QString::fromUtf8(f.dono)
                                            << "ficou ocupado depois de esse posto terminar; tomado por"
                                            << QString::fromUtf8(esteDono());
            tomada = QStringLiteral("O posto de trabalho %1 deixou o bloqueio dos ficheiros partilhados ocupado "
                                    "ao terminar sem o libertar.\nEste posto tomou-o e continuou o seu trabalho.")
                         .arg(QString::fromUtf8(f.dono));
        } else if (teste == Teste::FimDaEspera) {
            qCWarning(lcServidor).noquote() << "server.inf: o bloqueio continua ocupado sem posto que o detenha"
                                               " depois da espera; tomado por"
                                            << QString::fromUtf8(esteDono());
            tomada = QStringLiteral("O bloqueio dos ficheiros partilhados continuou ocupado durante a espera sem "
                                    "nenhum posto de trabalho que o detivesse.\nEste posto tomou-o e continuou o seu "
                                    "trabalho.");
        } else {
            return false;
        }
    }
    ocupar(f, std::move(posse));
    if (!tomada.isEmpty() && g_avisarTomada)
        g_avisarTomada(tomada);
    return true;
}

bool ReservarServidor(AvisoEspera* aviso)
{
    if (TentarReservar(Teste::Primeiro))
        return true;
    qint64 marca = Clock::elapsedMs();
    if (aviso) {
        aviso->mostrar();
        aviso->segundos(0);
    }
    processEvents();
    bool reservado = false;
    for (int passo = 1; passo <= PassosEspera && !reservado; ++passo) {
        // Elapsed time, not the time of day: a wait across midnight still ends.
        while (Clock::elapsedMs() - marca <= 1000) {
            processEvents();
            Clock::sleep(20);
        }
        marca = Clock::elapsedMs();
        if (aviso)
            aviso->segundos(passo);
        processEvents();
        reservado = TentarReservar(passo == PassosEspera ? Teste::FimDaEspera : Teste::Espera);
    }
    if (aviso)
        aviso->esconder();
    return reservado;
}

bool OutroPostoGrava()
{
    if (g_posse)
        return false;
    QFile f;
    // Opened as every taker opens it; a missing file is not created.
    if (!FileMaking::open(f, Paths::resolve(FicheiroBloqueio), FileMaking::Need::Existing))
        return false;
    return FileLock(f, BloqueioServidor::BytePosse, 1).heldElsewhere();
}

void LibertarServidor()
{
    Ficheiro f;  // a peer stuck in its test-and-set does not keep the lock from being freed
    f.escrever(BloqueioServidor::Livre_, {});
    g_posse.reset();
}

void OcuparServidor()
{
    Ficheiro f;
    auto posse = std::make_unique<Posse>(f.caminho());
    posse->tomar();
    ocupar(f, std::move(posse));
}

QString TextoFalha(const VbError& e)
{
    const QString caminho = Paths::resolve(FicheiroBloqueio);
    QString porque;
    if (QFileInfo(caminho).isDir())
        porque = QStringLiteral("\nNa pasta de dados existe uma pasta chamada \"%1\" no lugar desse ficheiro.")
                     .arg(FicheiroBloqueio);
    return QStringLiteral("Não foi possível usar o ficheiro \"%1\", que coordena os postos de trabalho que partilham "
                          "a pasta de dados.\n%2%3")
        .arg(FicheiroBloqueio, ErrosNomes::Texto(e), porque);
}

void AoTomarBloqueio(std::function<void(const QString& texto)> avisar) { g_avisarTomada = std::move(avisar); }

Failure VerificarBloqueios()
{
    // A name with the program's mark: a start killed here leaves a file the next start clears.
    const QString nome = WholeFiles::temporaryName(QDir::current().filePath(QStringLiteral("bloqueio")));
    QFile primeiro;
    if (!FileMaking::open(primeiro, nome, FileMaking::Need::New))
        return {};
    QFile segundo;
    bool suportados = false;
    {
        FileLock meu(primeiro, BloqueioServidor::ByteGuarda, 1);
        FileLock outro(segundo, BloqueioServidor::ByteGuarda, 1);
        suportados = meu.tryLock() && FileMaking::open(segundo, nome, FileMaking::Need::Existing) && !outro.tryLock();
    }
    segundo.close();
    primeiro.close();
    QFile::remove(nome);
    if (suportados)
        return {};
    return {0, QStringLiteral("A pasta de dados \"%1\" não permite os bloqueios de ficheiros com que os postos de "
                              "trabalho se coordenam.\nSem eles, dois postos poderiam gravar os mesmos ficheiros ao "
                              "mesmo tempo e perder dados: o programa não pode trabalhar nesta pasta.\nUse uma pasta "
                              "partilhada que permita bloqueios de ficheiros.")
                   .arg(QDir::toNativeSeparators(QDir::currentPath()))};
}

}  // namespace Servidor
