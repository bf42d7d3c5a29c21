#include "members/model/CorreccaoTextos.h"

#include "core/text/TextoUtil.h"
#include "platform/text/Cp1252.h"

#include <algorithm>

namespace CorreccaoTextos {

QByteArray ConverterCampo(QByteArrayView campo, qint16 modo)
{
    const QByteArray convertido = Cp1252::encode(Conv_Maiusculas::ConverterMaiusculas(Cp1252::decode(campo), modo));
    // Every character keeps its place; a conversion that did not is no conversion.
    return convertido.size() == campo.size() ? convertido : campo.toByteArray();
}

std::optional<QByteArray> SubstituirNoCampo(QByteArrayView campo, const QString& procurar, const QString& substituir)
{
    if (procurar.isEmpty())
        return std::nullopt;
    QString texto = Cp1252::decode(campo);
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] == u' ')
        --fim;
    if (!QStringView(texto).sliced(inicio, fim - inicio).contains(procurar, Qt::CaseInsensitive))
        return std::nullopt;
    QByteArray novo = Cp1252::encode(texto.replace(procurar, substituir, Qt::CaseSensitive));
    if (novo.size() > campo.size())
        novo.truncate(campo.size());
    else
        novo.append(QByteArray(campo.size() - novo.size(), ' '));
    if (novo == campo)
        return std::nullopt;
    return novo;
}

Failure Conversao::validar() const
{
    if (m_modo < 1 || m_modo > 3)
        return {0, QStringLiteral("Escolha uma das conversões da lista. Nada foi alterado.")};
    return {};
}

bool Conversao::alterar(char* registo)
{
    using namespace CamposSocio;
    for (const Lugar l : {Localidade(), Morada(), Nacionalidade(), Nome(), Naturalidade(), Profissao()}) {
        const QByteArray novo = ConverterCampo(QByteArrayView(registo + l.inicio, l.largura), m_modo);
        std::copy(novo.begin(), novo.end(), registo + l.inicio);
    }
    return true;
}

Substituicao::Substituicao(Campo campo, const QString& procurar, const QString& substituir)
    : m_lugar(campo == Campo::Nome      ? CamposSocio::Nome()
              : campo == Campo::Morada ? CamposSocio::Morada()
                                       : CamposSocio::Localidade()),
      m_procurar(procurar), m_substituir(substituir)
{
}

bool Substituicao::alterar(char* registo)
{
    const auto novo = SubstituirNoCampo(QByteArrayView(registo + m_lugar.inicio, m_lugar.largura), m_procurar,
                                        m_substituir);
    if (!novo)
        return false;
    std::copy(novo->begin(), novo->end(), registo + m_lugar.inicio);
    return true;
}

}  // namespace CorreccaoTextos
