#include "communication/model/Eventos.h"

#include "communication/model/ListaEventos.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/TabelaSaldos.h"
#include "core/server/ServerLock.h"
#include "core/text/TextoGravavel.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/ComposedText.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace Eventos {

namespace {

// A code beyond any member file (it would make a file of gigabytes).
constexpr qint64 CodigoMaximo = 50'000'000;

Failure danificada()
{
    return {52, QStringLiteral("A lista de eventos \"%1\" está danificada: só se mostram os eventos que puderam "
                               "ser lidos; as linhas danificadas ficam como estão.")
                    .arg(Ficheiro)};
}

// The list's bytes; none, with the reason, when it cannot be read.
std::optional<QByteArray> lerLista(Failure* falha)
{
    QByteArray bytes;
    *falha = failureOf([&] { bytes = GerirFicheiros::LerFicheiro(Ficheiro).bytes; });
    if (*falha)
        return std::nullopt;
    return bytes;
}

const QString Ocupado =
    QStringLiteral("A lista de eventos não foi alterada: o servidor está ocupado. Tente mais tarde.");

// Busy only when another workstation holds the lock; otherwise why
// "server.inf" could not be used.
Failure naoReservado(const ServerLock& lock)
{
    if (const VbError* e = lock.error())
        return {e->number, QStringLiteral("A lista de eventos não foi alterada.\n") + Servidor::TextoFalha(*e)};
    return {70, Ocupado};
}

// The other events of `lista` whose attendance file is the one of
// `textoEvento`: an older folder may list two texts that differ only in
// letter case, and a name is found whatever its case.
QStringList Partilham(const QString& textoEvento, const QStringList& lista)
{
    QStringList out;
    if (!ListaEventos::TextoSeguro(textoEvento))
        return out;
    const QString meu = Paths::resolve(FicheiroPresencas(textoEvento));
    for (const QString& t : lista)
        if (t != textoEvento && ListaEventos::TextoSeguro(t) && Paths::resolve(FicheiroPresencas(t)) == meu &&
            !out.contains(t))
            out << t;
    return out;
}

QString Aspas(const QStringList& textos)
{
    QStringList l;
    for (const QString& t : textos)
        l << u'"' + t + u'"';
    return l.join(QStringLiteral(", "));
}

}  // namespace

QStringList Ler(Failure* danificadaLida)
{
    const QByteArray b = GerirFicheiros::LerFicheiro(Ficheiro).bytes;
    if (danificadaLida)
        *danificadaLida = ListaEventos::Danificada(b) ? danificada() : Failure{};
    return ListaEventos::Textos(b);
}

QString TextoEvento(const QDate& data, const QString& nome)
{
    return data.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ") + ComposedText::composed(nome);
}

QString FicheiroPresencas(const QString& textoEvento) { return textoEvento + QStringLiteral(".db_"); }

bool TextoSeguro(const QString& textoEvento) { return ListaEventos::TextoSeguro(textoEvento); }

QString Recusa(const QDate& data, const QString& dado, const QStringList& existentes)
{
    // Judged as it will be listed and named on disk: composed.
    const QString nome = ComposedText::composed(dado);
    if (!data.isValid())
        return QStringLiteral("A data do evento não é válida.");
    if (nome.trimmed().isEmpty())
        return QStringLiteral("Indique o nome do evento.");
    if (nome.size() > NomeMaximo)
        return QStringLiteral("O nome do evento é demasiado longo (no máximo %1 caracteres).").arg(NomeMaximo);
    for (const QChar c : nome)
        if (c.unicode() < 32 || c.unicode() == 127 || ListaEventos::Proibidos.contains(c))
            return QStringLiteral("O nome do evento não pode conter os caracteres \\ / < > : \" | ? * "
                                  "nem caracteres de controlo.");
    if (nome.contains(QStringLiteral("..")))
        return QStringLiteral("O nome do evento não pode conter \"..\".");
    if (nome.endsWith(u' ') || nome.endsWith(u'.'))
        return QStringLiteral("O nome do evento não pode terminar com um espaço ou um ponto.");
    // The name is also a file name, where a "?" cannot stand: refused, not replaced.
    if (const QStringList perdidos = TextoGravavel::CaracteresPerdidos(nome); !perdidos.isEmpty())
        return QStringLiteral("O nome do evento contém caracteres que não podem ser gravados: %1")
            .arg(perdidos.join(u' '));
    // Names of files are found whatever their case: an event that differs
    // only in case from one listed would open, and save over, its attendance.
    const QString texto = TextoEvento(data, nome);
    if (existentes.contains(texto, Qt::CaseInsensitive) || GerirFicheiros::FicheiroExiste(FicheiroPresencas(texto)))
        return QStringLiteral("O evento \"%1\" já existe.").arg(texto);
    return {};
}

Criacao Criar(const QDate& data, const QString& nome, qint32 ultimoCodInt)
{
    Criacao r;
    const ServerLock lock;
    if (!lock.held())
        return {{}, naoReservado(lock)};
    const std::optional<QByteArray> lista = lerLista(&r.falha);
    if (!lista)
        return r;
    if (const QString porque = Recusa(data, nome, ListaEventos::Textos(*lista)); !porque.isEmpty())
        return {{}, {5, porque}};
    r.texto = TextoEvento(data, nome);
    const QString presencas = FicheiroPresencas(r.texto);
    // One record per member of the member file at most: a counter read from
    // another file never makes a file of gigabytes.
    ultimoCodInt = qint32(std::clamp<qint64>(ultimoCodInt, 0, EntradasPorSocio() - 1));
    QByteArray registos(qsizetype(ultimoCodInt) * PresencaEvento::length, '\0');
    for (qint32 n = 1; n <= ultimoCodInt; ++n)
        qToLittleEndian(double(n), registos.data() + qsizetype(n - 1) * PresencaEvento::length);
    // A list this account may not write refuses the event before its
    // attendance file is made.
    if (Failure f = WholeFiles::mayReplace(Ficheiro, Ficheiro); f) {
        r.falha = f;
        return r;
    }
    // The attendance file first: an event is never listed without its file.
    if (Failure f = saveWholeFile(presencas, registos); f) {
        r.falha = f;
        return r;
    }
    if (Failure f = saveWholeFile(Ficheiro, ListaEventos::Acrescentar(*lista, r.texto)); f) {
        QFile::remove(Paths::resolve(presencas));
        r.falha = f;
    }
    return r;
}

Failure Eliminar(const QString& textoEvento, QString* aviso)
{
    if (textoEvento.trimmed().isEmpty())
        return {5, QStringLiteral("Evento não seleccionado")};
    const ServerLock lock;
    if (!lock.held())
        return naoReservado(lock);
    Failure falha;
    const std::optional<QByteArray> lista = lerLista(&falha);
    if (!lista)
        return falha;
    const QByteArray resto = ListaEventos::Retirar(*lista, textoEvento);
    // An event read from a damaged line keeps that line, so it stays listed:
    // its attendance file stays too, and the user is told it was not deleted.
    if (ListaEventos::Textos(resto).contains(textoEvento))
        return {52, QStringLiteral("O evento \"%1\" não foi eliminado: está numa linha danificada da lista de "
                                   "eventos \"%2\", que fica como está.")
                        .arg(textoEvento, Ficheiro)};
    // Its attendance file goes too: one this account may not write is not
    // its to remove, and the list is not changed.
    if (TextoSeguro(textoEvento) && Partilham(textoEvento, ListaEventos::Textos(resto)).isEmpty())
        if (Failure f = WholeFiles::mayReplace(FicheiroPresencas(textoEvento), FicheiroPresencas(textoEvento)); f)
            return f;
    if (resto != *lista)
        if (Failure f = saveWholeFile(Ficheiro, resto); f)
            return f;
    // An attendance file another listed event still uses is that event's list.
    if (const QStringList outros = Partilham(textoEvento, ListaEventos::Textos(resto)); !outros.isEmpty()) {
        if (aviso)
            *aviso = QStringLiteral("O ficheiro de presenças \"%1\" não foi apagado: é também o do evento %2 "
                                    "(os nomes só diferem em maiúsculas e minúsculas), cujas presenças ficam "
                                    "como estavam.")
                         .arg(FicheiroPresencas(textoEvento), Aspas(outros));
        return {};
    }
    if (TextoSeguro(textoEvento)) {
        bool existe = false;
        const QString caminho = Paths::resolve(FicheiroPresencas(textoEvento), &existe);
        if (existe)
            QFile::remove(caminho);
    }
    return {};
}

Presencas Carregar(const QString& textoEvento)
{
    Presencas r;
    if (!TextoSeguro(textoEvento))
        return r;
    FileAccess::Content lido;
    r.falha = failureOf([&] { lido = GerirFicheiros::LerFicheiro(FicheiroPresencas(textoEvento)); });
    r.existe = lido.existed || r.falha;
    if (!lido.existed)
        return r;
    const QByteArray& bytes = lido.bytes;
    // A torn last record is not read, but told by its number: the mark it held is not known.
    const qsizetype inteiros = bytes.size() / PresencaEvento::length;
    const qsizetype cortado = inteiros * PresencaEvento::length != bytes.size() ? inteiros + 1 : 0;
    bool danificado = cortado != 0;
    for (qsizetype n = 0; n < inteiros; ++n) {
        const char* p = bytes.constData() + n * PresencaEvento::length;
        PresencaEvento e;
        e.CodInt = qFromLittleEndian<double>(p);
        e.Presente = qFromLittleEndian<qint16>(p + 8);
        if (e.presente())
            r.codigos << qint64(n + 1);
        if ((e.CodInt != 0 && e.CodInt != double(n + 1)) ||
            (e.Presente != 0 && e.Presente != PresencaEvento::Presente_))
            danificado = true;
    }
    if (danificado)
        r.danificado = {
            52, QStringLiteral("O ficheiro de presenças \"%1\" está danificado%2: só se mostram as "
                               "presenças que puderam ser lidas. Confira a lista antes de a gravar.")
                    .arg(FicheiroPresencas(textoEvento),
                         cortado ? QStringLiteral(" (o registo nº %1, o último, está cortado a meio)").arg(cortado)
                                 : QString())};
    return r;
}

QList<qint64> JuntarPresencas(const QList<qint64>& carregados, const QList<qint64>& meus, const QList<qint64>& actuais)
{
    QSet<qint64> r(actuais.begin(), actuais.end());
    for (const qint64 c : carregados)
        if (!meus.contains(c))
            r.remove(c);
    for (const qint64 c : meus)
        if (!carregados.contains(c))
            r.insert(c);
    QList<qint64> l(r.begin(), r.end());
    std::sort(l.begin(), l.end());
    return l;
}

std::optional<FichaSocio> ProcurarSocio(LocalizarSocio::Campo campo, const QString& texto)
{
    QString FichaSocio::*const campos[] = {&FichaSocio::NumSocio, &FichaSocio::NumBI, &FichaSocio::NIF,
                                           &FichaSocio::Telefone, &FichaSocio::Telemovel};
    QString FichaSocio::*const c = campos[int(campo)];
    const bool soActivos = campo == LocalizarSocio::Campo::NumSocio;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const Projection<FichaSocio> lidos(&FichaSocio::CodInt, &FichaSocio::Estado, c);
    qint64 encontrado = 0;
    f.scanFields(lidos, [&](qint64 n, const FichaSocio& s) {
        if ((!soActivos || s.Estado == FichaSocio::EstadoActivo) && (s.*c).trimmed() == texto)
            encontrado = n;
        return encontrado == 0;
    });
    if (encontrado == 0)
        return std::nullopt;
    return f.read<FichaSocio>(encontrado);
}

QByteArray BytesPresencas(qint64 registos, const QList<qint64>& codigos)
{
    qint64 total = registos;
    for (const qint64 c : codigos)
        total = std::max(total, c);
    QByteArray bytes(qsizetype(total) * PresencaEvento::length, '\0');
    for (const qint64 c : codigos) {
        if (c <= 0)
            continue;
        char* p = bytes.data() + qsizetype(c - 1) * PresencaEvento::length;
        qToLittleEndian(double(c), p);
        qToLittleEndian(PresencaEvento::Presente_, p + 8);
    }
    return bytes;
}

Failure Gravar(const QString& textoEvento, const QList<qint64>& codigos)
{
    if (!TextoSeguro(textoEvento))
        return {5, QStringLiteral("Evento não seleccionado")};
    bool existe = false;
    const QString nome = FicheiroPresencas(textoEvento);
    const QString caminho = Paths::resolve(nome, &existe);
    if (!existe)
        return {53, QStringLiteral("O evento não existe")};
    // Two listed events whose names differ only in case share one file: saving
    // one would change the other's list.
    QStringList lista;
    if (Failure f = failureOf([&] { lista = Ler(); }); f)
        return f;
    if (const QStringList outros = Partilham(textoEvento, lista); !outros.isEmpty())
        return {70, QStringLiteral("As presenças do evento \"%1\" estão no ficheiro \"%2\", que é também o do "
                                   "evento %3 (os nomes só diferem em maiúsculas e minúsculas): gravá-las mudaria "
                                   "as presenças do outro evento. Nada foi gravado. Elimine um dos eventos para "
                                   "poder gravar as presenças do outro.")
                        .arg(textoEvento, QFileInfo(caminho).fileName(), Aspas(outros))};
    for (const qint64 c : codigos)
        if (c > CodigoMaximo)
            return {5, QStringLiteral("O sócio de código interno %1 não cabe no ficheiro de presenças.").arg(c)};
    // Every record the file holds keeps its place, the cut last one too: it
    // is written whole, as the list the user saw and saves has that member.
    qint64 registos = 0;
    if (Failure f = failureOf([&] {
            const RecordFile presencas(nome, PresencaEvento::length);
            registos = presencas.recordCount() + (presencas.registoCortado() ? 1 : 0);
            presencas.check();
        });
        f)
        return f;
    const QByteArray bytes = BytesPresencas(registos, codigos);
    // A list saved as the file holds it changes nothing and writes nothing: a
    // workstation that may only read the folder saves it as one that may write.
    if (GerirFicheiros::LerFicheiro(nome).bytes == bytes)
        return {};
    return saveWholeFile(nome, bytes);
}

}  // namespace Eventos
