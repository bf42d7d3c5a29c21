/*
 * Keeps members' notes as fixed-length records, one note to a record, and builds the lists drawn
 * from them. A note opened with Ler comes with a snapshot of its raw bytes, which Verificar
 * compares with the record as it stands now, so it belongs before a Gravar over the same record.
 * Anular changes only the state field and the lists skip notes not in the live state, so the other
 * record numbers stay valid. Note text has bare line feeds in memory and CR LF pairs on disk.
 */
#include "members/model/NotasSocios.h"

#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/RegistoSocio.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QtEndian>
#include <cerrno>
#include <optional>
#include <unordered_map>

namespace NotasSocios {

namespace {

// Byte position of Estado inside a NotaSocio record. Anular writes there directly, so it must move
// with any change to the record's layout.
constexpr int OffsetEstado = 10026;

// Cuts only the spaces and NULs at the end; leading spaces and trailing line breaks stay.
QString semEspacosFinais(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return n == t.size() ? t : t.left(n);
}

// A date field in another pattern; a text that is no date stays as it is.
QString formatar(const QString& data, const char* padrao)
{
    if (const std::optional<QDate> d = Regional::parseDate(data.trimmed()))
        return d->toString(QLatin1String(padrao));
    return data;
}

}  // namespace

// Pairs become single line feeds first, so that the last step cannot double them: "a\r\nb\rc\n"
// gives "a\r\nb\r\nc\r\n", and text already in file form comes out the same.
QString ParaFicheiro(const QString& caixa)
{
    QString t = caixa;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

// Unlike in ParaFicheiro, a lone carriage return is dropped and makes no line break: "a\rb"
// becomes "ab".
QString ParaCaixa(const QString& ficheiro)
{
    QString t = ficheiro;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.remove(u'\r');
    return t;
}

QStringList LinhaDoSocio(double numReg, const QString& dataNota)
{
    return {DataDiasFunc::DiaDaSemana(dataNota).left(3), formatar(dataNota, "dd-MM-yyyy"),
            QString::number(numReg, 'f', 0), formatar(dataNota, "yyyy-MM-dd")};
}

std::vector<QStringList> DoSocio(double codInt)
{
    std::vector<QStringList> linhas;
    const RecordFile f(NotaSocio::fileName, NotaSocio::length);
    f.check();
    const bool lido = f.scanFields<&NotaSocio::NumReg, &NotaSocio::CodInt, &NotaSocio::DataNota, &NotaSocio::Estado>(
        [&](qint64, const NotaSocio& n) {
            if (n.Estado == NotaSocio::EstadoViva && n.CodInt == codInt)
                linhas.push_back(LinhaDoSocio(n.NumReg, n.DataNota));
            return true;
        });
    if (!lido)
        f.check();
    return linhas;
}

NotaSocio Ler(double numReg, RecordSnapshot* lida)
{
    // A number below 1 gives a default note and leaves `lida` as the caller had it.
    if (numReg < 1)
        return {};
    const RecordSnapshot r = RecordSnapshot::take(NotaSocio::fileName, NotaSocio::length, qint64(numReg));
    // A snapshot without bytes is decoded as a record of zeros, while the snapshot handed back
    // keeps its empty bytes for Verificar to compare.
    NotaSocio n = recordFromBytes<NotaSocio>(r.bytes().isEmpty() ? QByteArray(NotaSocio::length, '\0') : r.bytes());
    n.TextoNota = ParaCaixa(semEspacosFinais(n.TextoNota));
    if (lida)
        *lida = r;
    return n;
}

// Compares whole records byte by byte, so a change in any field counts. A snapshot never taken has
// nothing to differ from. A changed record of full length that is no longer live is Anulada even
// if its text changed too; a short or empty one is Alterada.
Estado Verificar(const RecordSnapshot& lida)
{
    if (!lida.taken())
        return Estado::ComoLida;
    const QByteArray agora = lida.now();
    if (agora == lida.bytes())
        return Estado::ComoLida;
    if (agora.size() == NotaSocio::length && recordFromBytes<NotaSocio>(agora).Estado != NotaSocio::EstadoViva)
        return Estado::Anulada;
    return Estado::Alterada;
}

// A number below 1 writes a new note at the next record; any other replaces the whole record, and
// its state becomes live whatever it was. `gravado` is set only on success.
Failure Gravar(double numReg, double codInt, const QString& data, const QString& texto, double* gravado)
{
    qint64 n = qint64(numReg);
    if (n < 1) {
        const RecordFile f(NotaSocio::fileName, NotaSocio::length);
        if (const Failure recusa = f.unwritable(); recusa)
            return {recusa.number, recusa.text + QStringLiteral("\nNada foi alterado.")};
        n = f.ProximoRegisto();
    }
    NotaSocio nota;
    nota.NumReg = double(n);
    nota.CodInt = codInt;
    nota.DataNota = data;
    nota.TextoNota = ParaFicheiro(texto);
    nota.Estado = NotaSocio::EstadoViva;
    const Failure falha =
        RegistosSocio::GravarRegisto(n, nota, QStringLiteral("a nota"), RegistosSocio::Acrescento::SobreOInterrompido);
    if (!falha && gravado)
        *gravado = double(n);
    return falha;
}

// A number outside the file's records counts as success and writes nothing.
Failure Anular(double numReg)
{
    const qint64 n = qint64(numReg);
    RecordFile f(NotaSocio::fileName, NotaSocio::length);
    if (n < 1 || n > f.recordCount())
        return {};
    QByteArray estado(2, '\0');
    qToLittleEndian<qint16>(NotaSocio::EstadoAnulada, estado.data());
    if (f.writeBytes(n, estado, OffsetEstado) && f.flush() && !f.error())
        return {};
    // A write or flush can fail without the file holding an error; a general I/O failure then
    // stands in, so that the caller still gets a number and a text.
    const Failure falha = f.error()
                              ? f.failure()
                              : Failure{VbErrors::DeviceIO, WholeFiles::fromSystemError(EIO, NotaSocio::fileName).text};
    return {falha.number, QStringLiteral("Não foi possível anular a nota.\n") + falha.text};
}

std::vector<QStringList> Agenda(double de, double ate)
{
    std::vector<QStringList> linhas;
    const RecordFile notas(NotaSocio::fileName, NotaSocio::length);
    notas.check();
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.check();
    // Many notes share a day: a day's texts are written once, when a note of
    // that day is first listed. Every text that reads as a date gives the
    // texts of that date, so a date is found by its day number; a text that
    // is no date by the text itself.
    struct Dia {
        QString iso, texto, semana, numeroTexto;
    };
    std::unordered_map<qint64, Dia> porNumero;
    QHash<QString, Dia> porTexto;
    const auto textos = [](const QString& data, double numero) {
        return Dia{formatar(data, "yyyy-MM-dd"), formatar(data, "dd-MM-yyyy"), DataDiasFunc::DiaDaSemana(data),
                   QString::number(qint64(numero))};
    };
    const bool lido =
        notas.scanFields<&NotaSocio::NumReg, &NotaSocio::CodInt, &NotaSocio::DataNota, &NotaSocio::Estado>(
            [&](qint64, const NotaSocio& n) {
                if (!n.viva())
                    return true;
                // The day number as ValorDatas::ValorData reads it.
                const std::optional<QDate> data = Regional::parseDate(n.DataNota);
                // A text that is no date counts as day 0, so its note is listed only when the
                // range, inclusive at both ends, contains 0.
                const double numero = data ? Regional::dayNumber(*data) : 0.0;
                if (numero < de || numero > ate)
                    return true;
                const Dia* dia = nullptr;
                if (data) {
                    auto i = porNumero.find(qint64(numero));
                    if (i == porNumero.end())
                        i = porNumero.emplace(qint64(numero), textos(n.DataNota, numero)).first;
                    dia = &i->second;
                } else {
                    // Undated notes all have number 0, so keying them by number would give them
                    // all the first one's text.
                    auto i = porTexto.constFind(n.DataNota);
                    if (i == porTexto.cend())
                        i = porTexto.insert(n.DataNota, textos(n.DataNota, numero));
                    // A later insertion may move the hash's entries, so this pointer holds only
                    // until the end of this call.
                    dia = &*i;
                }
                const Dia& d = *dia;
                // CodInt is the member's record number in the member file, distinct from NumSocio,
                // which goes in the row's last column.
                const FichaSocio s =
                    socios.readFields<&FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                                      &FichaSocio::Localidade, &FichaSocio::Telefone>(qint64(n.CodInt));
                linhas.push_back({QString::number(qint64(n.NumReg)), QString::number(qint64(n.CodInt)), d.iso, d.semana,
                                  d.texto, semEspacosFinais(s.Nome), semEspacosFinais(s.Morada),
                                  semEspacosFinais(s.Localidade), semEspacosFinais(s.Telefone), d.numeroTexto,
                                  semEspacosFinais(s.NumSocio)});
                return true;
            });
    if (!lido)
        notas.check();
    socios.check();
    return linhas;
}

// Matches the first three letters exactly, case and accent included; anything else gives an
// invalid QColor.
QColor CorDiaSemana(const QString& diaSemana)
{
    static const std::pair<const char*, QColor> cores[] = {
        {"Dom", QColor(255, 192, 128)}, {"Seg", QColor(255, 255, 192)}, {"Ter", QColor(192, 255, 192)},
        {"Qua", QColor(192, 255, 255)}, {"Qui", QColor(192, 192, 255)}, {"Sex", QColor(253, 217, 47)},
        {"Sáb", QColor(255, 192, 255)}};
    const QString tres = diaSemana.left(3);
    for (const auto& [nome, cor] : cores)
        if (tres == QString::fromUtf8(nome))
            return cor;
    return {};
}

// Blanks a name whose first three letters repeat those of the last name shown, keeping one entry
// per input: Seg, Seg, Ter, Seg gives Seg, blank, Ter, Seg. Only names are compared, so two
// neighbouring Mondays of different weeks also count as a repeat.
QStringList DiasMostrados(const QStringList& nomes)
{
    QStringList mostrados;
    QString ultimo;
    bool haUltimo = false;
    for (const QString& nome : nomes) {
        if (haUltimo && nome.left(3) == ultimo.left(3)) {
            mostrados << QString();
        } else {
            mostrados << nome;
            ultimo = nome;
            haUltimo = true;
        }
    }
    return mostrados;
}

}  // namespace NotasSocios
