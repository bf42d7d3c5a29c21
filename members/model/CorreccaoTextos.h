#pragma once
// The text maintenance of the member file (Soc85), through ReescritaSocios
// (backup, lock, whole-file save), over every member in use, cancelled ones
// included:
// - the case conversion rewrites six text fields of every member in one of
//   three cases, character by character, so no field changes its length; every
//   member counts, changed or not;
// - the replacement changes a piece of text in the name, the address or the
//   locality; only the members whose field really changed are rewritten and
//   counted.
#include "members/model/ReescritaSocios.h"

#include <QStringList>
#include <optional>

namespace CorreccaoTextos {

// The entries of the case list, in the order of Conv_Maiusculas' modes 1 to 3.
inline const QStringList Modos = {QStringLiteral("Tudo para Maiúsculas"), QStringLiteral("Tudo para Minusculas"),
                                  QStringLiteral("1ªMaiuscula rest.Min")};
// The entries of the field list.
enum class Campo { Nome, Morada, Localidade };
inline const QStringList Campos = {QStringLiteral("Nome dos Sócios"), QStringLiteral("Morada dos Sócios"),
                                   QStringLiteral("Localidade dos Sócios")};

// A stored text field (its bytes, padding included) in the case of `modo`
// (Conv_Maiusculas: 1 upper, 2 lower, 3 first letters raised); the same
// number of bytes.
QByteArray ConverterCampo(QByteArrayView campo, qint16 modo);

// The field with every `procurar` replaced by `substituir` (letter case
// counts), cut or padded with blanks to its width; none when the field does
// not hold `procurar` or comes out as it was. An empty `procurar` changes nothing.
std::optional<QByteArray> SubstituirNoCampo(QByteArrayView campo, const QString& procurar, const QString& substituir);

class Conversao : public AlteracaoSocios {
public:
    explicit Conversao(qint16 modo) : m_modo(modo) {}
    Failure validar() const override;
    bool alterar(char* registo) override;

private:
    qint16 m_modo;
};

class Substituicao : public AlteracaoSocios {
public:
    Substituicao(Campo campo, const QString& procurar, const QString& substituir);
    bool alterar(char* registo) override;

private:
    CamposSocio::Lugar m_lugar;
    QString m_procurar, m_substituir;
};

}  // namespace CorreccaoTextos
