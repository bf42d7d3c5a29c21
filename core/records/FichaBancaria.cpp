#include "core/records/FichaBancaria.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/TextOrder.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <limits>

QString FichaBancaria::NIB() const { return CodBanco + CodBalcao + NumConta + DigitosControlo; }

namespace FichasBancarias {

FichaBancaria Ler(double codInt)
{
    if (codInt < 1)
        return {};
    const RecordFile f(FichaBancaria::fileName, FichaBancaria::length);
    return f.read<FichaBancaria>(qint64(codInt));
}

bool Gravar(double codInt, FichaBancaria ficha)
{
    if (codInt < 1)
        return false;
    ficha.CodInt = codInt <= std::numeric_limits<qint16>::max() ? qint16(codInt) : 0;
    RecordFile f(FichaBancaria::fileName, FichaBancaria::length);
    return f.write(qint64(codInt), ficha) && f.flush();
}

QString ConverterLayoutAntigo()
{
    QByteArray antigo;
    if (const Failure f = failureOf([&] { antigo = GerirFicheiros::LerFicheiro(FichaBancaria::fileName).bytes; }); f)
        return f.text;
    // A short last record counts when it holds at least half a record, as the
    // record count always was; it reads padded with zeros.
    const qint64 registos = std::max(0, GerirFicheiros::ProximoRegisto(antigo.size(), FichaBancariaAntiga::length) - 1);
    antigo.append(QByteArray(std::max<qint64>(0, registos * FichaBancariaAntiga::length - antigo.size()), '\0'));

    QByteArray novo;
    novo.reserve(registos * FichaBancaria::length);
    for (qint64 n = 0; n < registos; ++n) {
        const QByteArrayView registo = QByteArrayView(antigo).sliced(n * FichaBancariaAntiga::length, FichaBancariaAntiga::length);
        FichaBancaria ficha = recordFromBytes<FichaBancariaAntiga>(registo).ficha;
        ficha.SituacaoUltMov = 0;
        novo += recordBytes(ficha);
    }
    if (const Failure f = saveWholeFile(ficheiroNovo, novo); f)
        return f.text + QStringLiteral(" Nada foi alterado.");
    return Finalizado;
}

QStringList NomesDosBancos()
{
    QSet<QString> vistos;
    QStringList nomes;
    const RecordFile f(FichaBancaria::fileName, FichaBancaria::length);
    f.scanFields<&FichaBancaria::NomeBanco>([&](qint64, const FichaBancaria& b) {
        QString nome = b.NomeBanco;
        while (nome.endsWith(u' '))
            nome.chop(1);
        if (!nome.trimmed().isEmpty() && !vistos.contains(nome)) {
            vistos.insert(nome);
            nomes << nome;
        }
        return true;
    });
    f.check();
    TextOrder::sort(nomes);
    return nomes;
}

}  // namespace FichasBancarias
