/*
 * Applies one change to the used records of the member file and replaces the file whole. Under the
 * lock, executar reads the file into memory, tries the change on a copy of each record, has copiar
 * back up the untouched bytes, then edits that same buffer and hands it to gravar. The order is
 * essential: the buffer is the source of the backup first and the new file's content afterwards.
 * The first Failure met ends the run.
 */
#include "members/model/ReescritaSocios.h"

#include "core/files/RecordFields.h"
#include "core/server/ServerLock.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <cerrno>
#include <cstring>

namespace {

// One hook shared by every ReescritaSocios in the process, so it must be set before the run that
// is to call it.
std::function<void(ReescritaSocios::Etapa)> g_gancho;

void etapa(ReescritaSocios::Etapa e)
{
    if (g_gancho)
        g_gancho(e);
}

constexpr int Copias = 9999;              // "0000" to "9998"
constexpr qint64 BlocoEscrita = 1 << 20;  // bytes written at a time

// Why the lock could not even be asked for.
Failure falhaBloqueio(const VbError& e)
{
    return {e.number, QStringLiteral("Não foi possível usar o bloqueio dos postos (\"%1\"): %2. Nada foi alterado.")
                          .arg(Servidor::FicheiroBloqueio, e.description)};
}

// The whole file, or why it could not be read. A missing file is an empty one.
Failure lerFicheiro(const QString& caminho, const QString& mostrado, QByteArray& bytes)
{
    return failureOf([&] { bytes = FileAccess::read(caminho, mostrado).bytes; });
}

// Reads the copy back and compares it with the bytes it was made from.
Failure compararCom(const QString& caminho, const QString& nome, const QByteArray& original)
{
    // Serves both ways of failing: a copy that cannot be read adds its reason in brackets, a copy
    // that differs adds none.
    const auto falha = [&](const QString& porque) {
        return Failure{VbErrors::DeviceIO,
                       QStringLiteral("A cópia de segurança \"%1\" não ficou igual ao ficheiro de sócios%2. "
                                      "Nada foi alterado.")
                           .arg(nome, porque.isEmpty() ? QString() : QStringLiteral(" (") + porque + u')')};
    };
    QByteArray copia;
    if (const Failure f = failureOf([&] { copia = FileAccess::read(caminho, nome).bytes; }); f)
        return falha(f.text);
    return copia == original ? Failure{} : falha({});
}

// The member file read ends inside a record: rewritten, that member's cut
// record would be lost or made whole with made-up bytes, so nothing is.
Failure naoInteiro(qint64 tamanho)
{
    // The whole division counts the complete records, so the cut one is the next: ten whole
    // records and a few bytes more name record 11.
    return {VbErrors::BadRecordLength,
            QStringLiteral("O ficheiro de sócios \"%1\" está danificado: o registo nº %2, o último, está cortado a "
                           "meio (o tamanho do ficheiro, %3 bytes, não é um número inteiro de fichas de %4 bytes). "
                           "Nada foi alterado.")
                .arg(FichaSocio::fileName)
                .arg(tamanho / FichaSocio::length + 1)
                .arg(tamanho)
                .arg(FichaSocio::length)};
}

// Takes offset and width from the record's own field table instead of repeating numbers here. Only
// the first place is used.
template <auto Membro> CamposSocio::Lugar lugarDe()
{
    const FieldPlace& p = Fields<Membro>::places()[0];
    return {p.offset, p.width};
}

}  // namespace

ReescritaSocios::ReescritaSocios(AlteracaoSocios& alteracao, Reservar reservar, Progresso progresso)
    : m_alteracao(alteracao), m_reservar(std::move(reservar)), m_progresso(std::move(progresso))
{
}

void ReescritaSocios::setGancho(std::function<void(Etapa)> gancho) { g_gancho = std::move(gancho); }

QString ReescritaSocios::NomeCopia(int numero)
{
    return QStringLiteral("SocSave_NumAnt_%1.dbf").arg(numero, 4, 10, QLatin1Char('0'));
}

ResultadoReescrita ReescritaSocios::executar()
{
    ResultadoReescrita r;
    // Sets state and reason on `r` and leaves the rest, so a failure after the backup still
    // returns the copy's name.
    const auto parar = [&r](ResultadoReescrita::Estado estado, const Failure& porque = {}) {
        r.estado = estado;
        r.falha = porque;
        return r;
    };
    if (Failure f = m_alteracao.validar(); f)
        return parar(ResultadoReescrita::Recusado, f);
    // Lives until executar returns, so the reading, the backup and the replacement all fall under
    // one lock.
    const ServerLock bloqueio(m_reservar);
    if (const VbError* e = bloqueio.error())
        return parar(ResultadoReescrita::Falhou, falhaBloqueio(*e));
    if (!bloqueio.held())
        return parar(ResultadoReescrita::Ocupado);

    QByteArray socios;
    if (Failure f = lerFicheiro(Paths::resolve(FichaSocio::fileName), FichaSocio::fileName, socios); f)
        return parar(ResultadoReescrita::Falhou, f);
    // An empty file passes: it has no record to change, so unless `verificar` refuses it the run
    // ends as Feito with nothing written.
    if (socios.size() % FichaSocio::length)
        return parar(ResultadoReescrita::Recusado, naoInteiro(socios.size()));
    if (Failure f = m_alteracao.verificar(socios); f)
        return parar(ResultadoReescrita::Recusado, f);

    // The change tried on a copy of each record: the count, and whether
    // anything changes at all (when nothing does, nothing is written).
    qint64 contados = 0;
    bool muda = false;
    char ensaio[FichaSocio::length];
    for (qsizetype pos = 0; pos < socios.size(); pos += FichaSocio::length) {
        const char* registo = socios.constData() + pos;
        // A code that is zero, negative or NaN marks a slot the change must not touch.
        if (!(CamposSocio::CodInt(registo) > 0))
            continue;
        std::memcpy(ensaio, registo, FichaSocio::length);
        // Counting and changing are separate: a record may count though its bytes stay the same,
        // so the bytes are compared as well.
        contados += m_alteracao.alterar(ensaio);
        muda = muda || std::memcmp(ensaio, registo, FichaSocio::length) != 0;
    }
    if (!muda) {
        // The count is still reported here, with `copia` left empty.
        r.contados = contados;
        return r;
    }

    // The copy is the first change: a member file this account may not write
    // (another account's) is refused before it, as the start-up said it would be.
    if (Failure f = WholeFiles::mayReplace(FichaSocio::fileName, FichaSocio::fileName); f) {
        f.text += QStringLiteral(" Nada foi alterado.");
        return parar(ResultadoReescrita::Recusado, f);
    }
    if (Failure f = copiar(socios, r.copia); f)
        return parar(ResultadoReescrita::Falhou, f);
    etapa(Etapa::CopiaVerificada);
    // The old bytes live on in the verified copy: the change is now made in place.
    for (qsizetype pos = 0; pos < socios.size(); pos += FichaSocio::length) {
        char* registo = socios.data() + pos;
        // The result is dropped because the trial has already counted. The same test on CodInt
        // must stand in both loops, or the count would not match the records edited.
        if (CamposSocio::CodInt(registo) > 0)
            m_alteracao.alterar(registo);
    }
    if (Failure f = gravar(socios); f)
        return parar(ResultadoReescrita::Falhou, f);  // the copy stays
    r.contados = contados;
    return r;
}

Failure ReescritaSocios::copiar(const QByteArray& antigo, QString& copia) const
{
    // A name not in use: a copy taken before is never overwritten.
    QString nome;
    // The search starts at a random number and goes round once, so 9998 is followed by 0000 and
    // each name is tried a single time. The numbers therefore do not show which copy is the
    // newest.
    const int inicio = int(QRandomGenerator::global()->bounded(Copias));
    for (int i = 0; i < Copias && nome.isEmpty(); ++i) {
        const QString candidato = NomeCopia((inicio + i) % Copias);
        bool existe = false;
        Paths::resolve(candidato, &existe);
        if (!existe)
            nome = candidato;
    }
    if (nome.isEmpty())
        return {VbErrors::PathFileAccess,
                QStringLiteral("Não há nome livre para a cópia de segurança do ficheiro de sócios: os %1 nomes "
                               "\"SocSave_NumAnt_0000.dbf\" a \"SocSave_NumAnt_9998.dbf\" estão ocupados. "
                               "Nada foi alterado.")
                    .arg(Copias)};
    if (Failure f = saveWholeFile(nome, antigo); f) {
        f.text += QStringLiteral(" A cópia de segurança não foi feita; nada foi alterado.");
        return f;
    }
    const QString caminho = Paths::resolve(nome);
    if (Failure f = compararCom(caminho, nome, antigo); f) {
        // An unequal copy is removed, so that it is not taken for a good backup later and its name
        // is free again.
        QFile::remove(caminho);
        return f;
    }
    // Set last: the result names a copy only once it has passed the comparison.
    copia = nome;
    return {};
}

Failure ReescritaSocios::gravar(const QByteArray& novo) const
{
    WholeFileWriter escritor(FichaSocio::fileName);
    const qint64 total = novo.size() / FichaSocio::length;
    // Rounds the block down to whole records, so that progress counts complete ones. Records of
    // 1000 bytes would give 1048 a block, 1048000 bytes. A record longer than BlocoEscrita would
    // give 0 and the loop would never advance.
    const qint64 bloco = BlocoEscrita / FichaSocio::length * FichaSocio::length;
    bool aMeio = false;
    for (qint64 pos = 0; pos < novo.size(); pos += bloco) {
        // A failed write only ends the loop; the reason is taken from `commit` below, which is
        // called either way.
        if (!escritor.write(QByteArrayView(novo).sliced(pos, std::min<qint64>(bloco, novo.size() - pos))))
            break;
        // Fires once, after the first block that reaches half the bytes. A file smaller than one
        // block is by then written in full.
        if (!aMeio && pos + bloco >= novo.size() / 2) {
            aMeio = true;
            etapa(Etapa::NovoAMeio);
        }
        // The last block may reach past the end, so the count is held at the total: with 1048
        // records a block, 2500 records report 1048, 2096 and 2500.
        if (m_progresso)
            m_progresso(std::min<qint64>(total, (pos + bloco) / FichaSocio::length), total);
    }
    etapa(Etapa::AntesDeMudarNome);
    // Until this succeeds the member file keeps its old bytes, which is why the two hooks stand on
    // either side of it.
    if (Failure f = escritor.commit(); f) {
        f.text += QStringLiteral(" O ficheiro de sócios ficou como estava.");
        return f;
    }
    etapa(Etapa::DepoisDeMudarNome);
    return {};
}

namespace CamposSocio {

Lugar NumSocio() { return lugarDe<&FichaSocio::NumSocio>(); }
Lugar Nome() { return lugarDe<&FichaSocio::Nome>(); }
Lugar Morada() { return lugarDe<&FichaSocio::Morada>(); }
Lugar Localidade() { return lugarDe<&FichaSocio::Localidade>(); }
Lugar Profissao() { return lugarDe<&FichaSocio::Profissao>(); }
Lugar Nacionalidade() { return lugarDe<&FichaSocio::Nacionalidade>(); }
Lugar Naturalidade() { return lugarDe<&FichaSocio::Naturalidade>(); }

double CodInt(const char* registo)
{
    // The offset is looked up once and kept, as this runs for every record of the file.
    static const int em = lugarDe<&FichaSocio::CodInt>().inicio;
    // `registo` must point at the start of a record, but needs no alignment: the value is put
    // together from its little-endian bytes.
    return qFromLittleEndian<double>(registo + em);
}

qint16 Estado(const char* registo)
{
    static const int em = lugarDe<&FichaSocio::Estado>().inicio;
    return qFromLittleEndian<qint16>(registo + em);
}

}  // namespace CamposSocio
