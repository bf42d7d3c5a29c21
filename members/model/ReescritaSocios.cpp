#include "members/model/ReescritaSocios.h"

#include "core/files/RecordFields.h"
#include "core/server/Servidor.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QtEndian>
#include <cerrno>

Q_LOGGING_CATEGORY(lcReescrita, "ledora.socios.reescrita")

namespace {

std::function<void(ReescritaSocios::Etapa)> g_gancho;

void etapa(ReescritaSocios::Etapa e)
{
    if (g_gancho)
        g_gancho(e);
}

constexpr int Copias = 9999;              // "0000" to "9998"
constexpr qint64 BlocoEscrita = 1 << 20;  // bytes written at a time

// Frees the lock however the work ends; a failure to free it is only logged
// (the next taker finds a flag without a live holder and takes it over).
class Bloqueio {
public:
    explicit Bloqueio(const ReescritaSocios::Reservar& reservar)
        : m_tem(reservar ? reservar() : Servidor::ReservarServidor())
    {
    }
    ~Bloqueio()
    {
        if (!m_tem)
            return;
        try {
            Servidor::LibertarServidor();
        } catch (const VbError& e) {
            qCWarning(lcReescrita).noquote() << "server.inf:" << e.description;
        }
    }
    Bloqueio(const Bloqueio&) = delete;
    Bloqueio& operator=(const Bloqueio&) = delete;
    bool tem() const { return m_tem; }

private:
    bool m_tem;
};

// The whole file, or why it could not be read. A missing file is an empty one.
Failure lerFicheiro(const QString& caminho, const QString& mostrado, QByteArray& bytes)
{
    QFile f(caminho);
    if (!f.exists()) {
        bytes.clear();
        return {};
    }
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return WholeFiles::fromSystemError(errno ? errno : EIO, mostrado, true);
    errno = 0;
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || bytes.size() != f.size())
        return WholeFiles::fromSystemError(errno ? errno : EIO, mostrado, true);
    return {};
}

Failure naoInteiro(qint64 tamanho)
{
    return {VbErrors::BadRecordLength,
            QStringLiteral("O ficheiro de sócios \"%1\" está danificado: o seu tamanho (%2 bytes) não é um número "
                           "inteiro de fichas de %3 bytes. Nada foi alterado.")
                .arg(FichaSocio::fileName)
                .arg(tamanho)
                .arg(FichaSocio::length)};
}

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
    if (Failure f = m_alteracao.validar(); f) {
        r.estado = ResultadoReescrita::Recusado;
        r.falha = f;
        return r;
    }
    const Bloqueio bloqueio(m_reservar);
    if (!bloqueio.tem()) {
        r.estado = ResultadoReescrita::Ocupado;
        return r;
    }

    QByteArray antigo;
    if (Failure f = lerFicheiro(Paths::resolve(FichaSocio::fileName), FichaSocio::fileName, antigo); f) {
        r.estado = ResultadoReescrita::Falhou;
        r.falha = f;
        return r;
    }
    if (antigo.size() % FichaSocio::length) {
        r.estado = ResultadoReescrita::Recusado;
        r.falha = naoInteiro(antigo.size());
        return r;
    }
    if (Failure f = m_alteracao.verificar(antigo); f) {
        r.estado = ResultadoReescrita::Recusado;
        r.falha = f;
        return r;
    }

    QByteArray novo = antigo;
    novo.detach();
    qint64 contados = 0;
    for (qsizetype pos = 0; pos < novo.size(); pos += FichaSocio::length) {
        char* registo = novo.data() + pos;
        if (CamposSocio::CodInt(registo) > 0 && m_alteracao.alterar(registo))
            ++contados;
    }
    if (novo == antigo) {
        r.contados = contados;
        return r;
    }

    if (Failure f = copiar(antigo, r.copia); f) {
        r.estado = ResultadoReescrita::Falhou;
        r.falha = f;
        r.copia.clear();
        return r;
    }
    etapa(Etapa::CopiaVerificada);
    if (Failure f = gravar(novo); f) {
        r.estado = ResultadoReescrita::Falhou;
        r.falha = f;
        return r;
    }
    r.contados = contados;
    return r;
}

Failure ReescritaSocios::copiar(const QByteArray& antigo, QString& nome) const
{
    // A name not in use: a copy taken before is never overwritten.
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
    QByteArray lida;
    const Failure leitura = lerFicheiro(caminho, nome, lida);
    if (leitura || lida != antigo) {
        QFile::remove(caminho);
        return {VbErrors::DeviceIO,
                QStringLiteral("A cópia de segurança \"%1\" não ficou igual ao ficheiro de sócios%2. "
                               "Nada foi alterado.")
                    .arg(nome, leitura ? QStringLiteral(" (") + leitura.text + u')' : QString())};
    }
    return {};
}

Failure ReescritaSocios::gravar(const QByteArray& novo) const
{
    WholeFileWriter escritor(FichaSocio::fileName);
    const qint64 total = novo.size() / FichaSocio::length;
    const qint64 bloco = BlocoEscrita / FichaSocio::length * FichaSocio::length;
    bool aMeio = false;
    for (qint64 pos = 0; pos < novo.size(); pos += bloco) {
        if (!escritor.write(QByteArrayView(novo).sliced(pos, std::min<qint64>(bloco, novo.size() - pos))))
            break;
        if (!aMeio && pos + bloco >= novo.size() / 2) {
            aMeio = true;
            etapa(Etapa::NovoAMeio);
        }
        if (m_progresso)
            m_progresso(std::min<qint64>(total, (pos + bloco) / FichaSocio::length), total);
    }
    etapa(Etapa::AntesDeMudarNome);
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
    static const int em = lugarDe<&FichaSocio::CodInt>().inicio;
    return qFromLittleEndian<double>(registo + em);
}

qint16 Estado(const char* registo)
{
    static const int em = lugarDe<&FichaSocio::Estado>().inicio;
    return qFromLittleEndian<qint16>(registo + em);
}

}  // namespace CamposSocio
