#include "bank/model/ImportacaoRetorno.h"

#include "bank/model/DefinicoesPS2.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/RegistoSocio.h"
#include "core/records/SituacaoMovimento.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/Cp1252.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <cerrno>

namespace ImportacoesRetorno {
namespace {

const QString EnvioPorEmail = QStringLiteral("do envio dos recibos por e-mail");

// Every situation text, read once: record code + 1.
std::vector<QString> textosSituacao()
{
    std::vector<QString> textos;
    RecordFile(SituacaoMovimento::fileName, SituacaoMovimento::length)
        .scanRecords<SituacaoMovimento>([&](qint64, const SituacaoMovimento& s) {
            textos.push_back(s.Descricao.trimmed());
            return true;
        });
    return textos;
}

// The member's fields the list shows; a code without a member gives CodInt 0.
// A damaged record of his e-mail (cut at the file's end, or its texts holding
// zeros) gives none, and he is named in `segundas`.
void lerSocio(const RecordFile& socios, const RecordFile& socios2, FichasSocios::SegundasDanificadas& segundas,
              double codInt, LinhaRetorno& l)
{
    const auto f =
        socios.readFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Telemovel>(
            qint64(codInt));
    l.CodInt = f.CodInt;
    l.NumSocio = f.NumSocio.trimmed();
    l.Nome = f.Nome.trimmed();
    l.Telemovel = f.Telemovel.trimmed().right(9);
    if (!(codInt >= 1))
        return;
    const QByteArray segunda = socios2.readRecord(qint64(codInt));
    if (segundas.danificada(qint64(codInt), segunda))
        segundas.deFora(l.NumSocio, qint64(codInt));
    else
        l.Email = recordFromBytes<FichaSocio2>(segunda).Email.trimmed();
}

}  // namespace

QString MarcaRepetida(const LinhaRetorno& l)
{
    if (l.Repeticoes.isEmpty())
        return {};
    QStringList linhas;
    for (int n : l.Repeticoes)
        linhas << QString::number(n);
    return QStringLiteral(" (repetido no ficheiro: linha %1)").arg(linhas.join(QStringLiteral(", ")));
}

QString RefFolha(QByteArrayView bytes)
{
    // 18 characters, the width of a movement's document number: 64 bits of
    // the digest tell one file's bytes from another's.
    return QStringLiteral("FP") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

ImportacaoRetorno ImportarPS2(QByteArrayView bytes, const QString& nome)
{
    ImportacaoRetorno r;
    // Every row's reference is checked against the creditor code: a folder
    // without it is told once, by the setting's name, not as a fault of
    // every line of the bank's file.
    // A missing, blank or zeroed code is one state.
    const DefinicoesPS2 definicoes = DefinicoesPS2::Ler();
    if (const QString falta = definicoes.EmFalta(false); !falta.isEmpty()) {
        r.recusa = QStringLiteral("O ficheiro não foi importado: esta pasta de dados não tem %1, com que se conferem "
                                  "as referências dos sócios. Indique-o em \"Exportação de Ficheiro Tipo [PS2] "
                                  "Quotas/Banco\" e importe o ficheiro de novo.")
                       .arg(falta);
        return r;
    }
    const FicheiroRetorno::LeituraPS2 lido = FicheiroRetorno::LerPS2(bytes, definicoes.CodEntidadeCredora);
    if (!lido.invalidas.empty()) {
        r.recusa = FicheiroRetorno::MensagemInvalidas(lido.invalidas);
        return r;
    }
    r.Ficheiro = FicheirosLancados::DeRetorno(nome, lido);
    const std::vector<QString> textos = textosSituacao();
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const RecordFile socios2(FichaSocio2::fileName, FichaSocio2::length);
    FichasSocios::SegundasDanificadas segundas;
    r.linhas.reserve(lido.detalhes.size());
    struct Visto {
        size_t linha;  // in r.linhas
        int noFicheiro;
    };
    QHash<QString, Visto> vistos;  // member, reference and amount
    for (const FicheiroRetorno::DetalheRetorno& d : lido.detalhes) {
        const QString chave = QStringLiteral("%1|%2|%3").arg(qint64(d.CodInt)).arg(d.Referencia).arg(d.Valor);
        if (const auto it = vistos.constFind(chave); it != vistos.cend()) {
            LinhaRetorno& primeira = r.linhas[it->linha];
            primeira.Repeticoes << d.linha;
            r.repetidos += QStringLiteral("Linha %1: repete a linha %2 (%3, referência %4)\n")
                               .arg(d.linha)
                               .arg(it->noFicheiro)
                               .arg(primeira.NumSocio.isEmpty() ? QStringLiteral("sócio inexistente")
                                                                : QStringLiteral("Sócio Nº ") + primeira.NumSocio,
                                    d.Referencia.trimmed());
            continue;
        }
        vistos.insert(chave, {r.linhas.size(), d.linha});
        LinhaRetorno l;
        lerSocio(socios, socios2, segundas, d.CodInt, l);
        l.Referencia = d.Referencia;
        l.Valor = d.Valor;
        l.Codigo = d.Codigo;
        l.TextoSituacao = size_t(d.Codigo) < textos.size() ? textos[size_t(d.Codigo)] : QString();
        if (l.cobrada()) {
            r.TotalDebitado += l.Valor;
            l.Soma = r.TotalDebitado;
            ++r.NumOperacoes;
        } else {
            r.TotalNaoDebitado += l.Valor;
            ++r.NumNaoEfectuadas;
        }
        r.linhas.push_back(std::move(l));
    }
    r.emailsDanificados = segundas.aviso(EnvioPorEmail);
    return r;
}

ImportacaoRetorno ImportarFolha(QByteArrayView bytes, const QString& nome)
{
    ImportacaoRetorno r;
    const FicheiroRetorno::LeituraFolha lido = FicheiroRetorno::LerFolha(bytes);
    if (!lido.invalidas.empty()) {
        r.recusa = FicheiroRetorno::MensagemInvalidas(lido.invalidas);
        return r;
    }
    if (lido.linhas.empty()) {
        r.recusa = FicheiroRetorno::MensagemSemLinhas(lido);
        return r;
    }
    r.Ficheiro = FicheirosLancados::DeFolha(nome, lido);
    r.RefAntiga = RefFolha(bytes);
    // Extra field 1 of the members up to the highest code in use: the lowest
    // code first, as the table was searched from code 1 upwards.
    // A damaged counter must not hide every employee: the member file's end
    // bounds the codes then.
    const qint64 ultimo = ContadorCodInt::UltimoNum().value_or(
        qint32(RecordFile(FichaSocio::fileName, FichaSocio::length).recordCount()));
    QHash<QString, double> porNumero;
    RecordFile(SubFichaSocio::fileName, SubFichaSocio::length).scan([&](qint64 n, QByteArrayView registo) {
        if (n > ultimo)
            return false;
        // A record whose texts hold zeros finds no one: its employee is told as not found.
        if (RegistosSocio::TextosComZeros<SubFichaSocio>(registo))
            return true;
        const QString campo1 = Cp1252::decode(registo.sliced(2, 100)).trimmed();
        bool numerico = !campo1.isEmpty();
        for (QChar c : campo1)
            numerico = numerico && c >= u'0' && c <= u'9';
        if (numerico && !porNumero.contains(campo1))
            porNumero.insert(campo1, double(n));
        return true;
    });
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const RecordFile socios2(FichaSocio2::fileName, FichaSocio2::length);
    FichasSocios::SegundasDanificadas segundas;
    for (const FicheiroRetorno::LinhaFolha& f : lido.linhas) {
        const double codInt = porNumero.value(f.Funcionario, 0);
        if (codInt <= 0) {
            r.naoEncontrados +=
                QStringLiteral("Funcionário.:") + f.Funcionario + QStringLiteral(" Nome:") + f.Nome + u'\n';
            continue;
        }
        LinhaRetorno l;
        lerSocio(socios, socios2, segundas, codInt, l);
        l.Valor = f.Valor;
        l.Folha = true;
        r.TotalDebitado += l.Valor;
        ++r.NumOperacoes;
        r.linhas.push_back(std::move(l));
    }
    r.emailsDanificados = segundas.aviso(EnvioPorEmail);
    return r;
}

ImportacaoRetorno Importar(const QString& caminho)
{
    ImportacaoRetorno r;
    const QString nome = QFileInfo(caminho).fileName();
    const auto demasiado = [&] {
        r.recusa = QStringLiteral("O ficheiro não foi importado: tem mais de %1 MB.")
                       .arg(FicheiroRetorno::TamanhoMaximo / (1024LL * 1024));
        return r;
    };
    if (QFileInfo(caminho).size() > FicheiroRetorno::TamanhoMaximo)
        return demasiado();
    FileAccess::Content lido;
    if (const Failure f = failureOf([&] { lido = FileAccess::read(caminho, nome, FicheiroRetorno::TamanhoMaximo); });
        f) {
        r.recusa = f.text + QStringLiteral(" O ficheiro não foi importado.");
        return r;
    }
    if (!lido.existed) {
        r.recusa = FileAccess::missing(nome).text + QStringLiteral(" O ficheiro não foi importado.");
        return r;
    }
    const QByteArray& bytes = lido.bytes;
    if (bytes.size() > FicheiroRetorno::TamanhoMaximo)
        return demasiado();
    return FicheiroRetorno::EFolhaPagamentos(caminho) ? ImportarFolha(bytes, nome) : ImportarPS2(bytes, nome);
}

}  // namespace ImportacoesRetorno
