#include "bank/model/FicheirosLancados.h"

#include "accounts/model/PostingJournal.h"
#include "core/files/RecordIO.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace FicheirosLancados {
namespace {

// The rows as one text, each row a line in a fixed order, so that the same
// rows give the same digest however the file spelled or ordered them.
QString resumo(const QString& cabecalho, QStringList linhas)
{
    std::sort(linhas.begin(), linhas.end());
    const QString texto = cabecalho + u'\n' + linhas.join(u'\n');
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

const QString Ilegivel = QStringLiteral("Não foi possível ler o registo dos ficheiros lançados \"%1\" (%2).");

}  // namespace

FicheiroLancado DeRetorno(const QString& nome, const FicheiroRetorno::LeituraPS2& lido)
{
    FicheiroLancado f;
    f.Tipo = FicheiroLancado::Retorno;
    f.Nome = nome;
    f.DataOperacao = lido.DataOperacao;
    f.RefOperacao = lido.RefOperacao;
    QStringList linhas;
    qint64 total = 0;
    for (const FicheiroRetorno::DetalheRetorno& d : lido.detalhes) {
        linhas << QStringLiteral("%1;%2;%3;%4")
                      .arg(qint64(d.CodInt))
                      .arg(d.Valor)
                      .arg(d.Codigo)
                      .arg(d.Referencia.trimmed());
        total += d.Valor;
    }
    f.Contagem = double(lido.detalhes.size());
    f.Total = double(total) / 100;
    f.Resumo = resumo(QStringLiteral("PS2;%1;%2").arg(f.DataOperacao, f.RefOperacao), linhas);
    return f;
}

FicheiroLancado DeFolha(const QString& nome, const FicheiroRetorno::LeituraFolha& lido)
{
    FicheiroLancado f;
    f.Tipo = FicheiroLancado::Folha;
    f.Nome = nome;
    QStringList linhas;
    qint64 total = 0;
    for (const FicheiroRetorno::LinhaFolha& l : lido.linhas) {
        linhas << QStringLiteral("%1;%2").arg(l.Funcionario).arg(l.Valor);
        total += l.Valor;
    }
    f.Contagem = double(lido.linhas.size());
    f.Total = double(total) / 100;
    f.Resumo = resumo(QStringLiteral("Folha"), linhas);
    return f;
}

std::optional<std::vector<FicheiroLancado>> Ler(Failure& falha)
{
    std::vector<FicheiroLancado> registos;
    bool existe = false;
    QString caminho = Paths::resolve(FicheiroLancado::fileName, &existe);
    if (existe && !QFileInfo::exists(caminho)) {
        // Known under this name a moment ago: removed or renamed since.
        Paths::forget(caminho);
        caminho = Paths::resolve(FicheiroLancado::fileName, &existe);
    }
    if (!existe)
        return registos;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        falha = {VbErrors::PathFileAccess, Ilegivel.arg(FicheiroLancado::fileName, f.errorString())};
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        falha = {VbErrors::DeviceIO, Ilegivel.arg(FicheiroLancado::fileName, f.errorString())};
        return std::nullopt;
    }
    for (qsizetype i = 0; i + FicheiroLancado::length <= bytes.size(); i += FicheiroLancado::length)
        registos.push_back(recordFromBytes<FicheiroLancado>(QByteArrayView(bytes).sliced(i, FicheiroLancado::length)));
    return registos;
}

void Acrescentar(PostingJournal& diario, const std::vector<FicheiroLancado>& registos, const FicheiroLancado& novo)
{
    diario.add(FicheiroLancado::fileName, FicheiroLancado::length, qint64(registos.size()) + 1, recordBytes(novo));
}

bool MesmoFicheiro(const FicheiroLancado& a, const FicheiroLancado& b)
{
    if (a.Tipo != b.Tipo)
        return false;
    if (a.Tipo == FicheiroLancado::Retorno)
        return a.DataOperacao == b.DataOperacao && a.RefOperacao == b.RefOperacao;
    return a.Resumo == b.Resumo;
}

std::optional<size_t> Ultimo(const std::vector<FicheiroLancado>& registos, const FicheiroLancado& ficheiro)
{
    for (size_t i = registos.size(); i-- > 0;)
        if (MesmoFicheiro(registos[i], ficheiro))
            return i;
    return std::nullopt;
}

QString PerguntaRepetir(const FicheiroLancado& anterior)
{
    return QStringLiteral("Este ficheiro tem as mesmas linhas que \"%1\", lançado em %2. Lançar de novo?")
        .arg(anterior.Nome, anterior.DataLancamento);
}

}  // namespace FicheirosLancados
