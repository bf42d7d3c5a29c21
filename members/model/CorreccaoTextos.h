#pragma once
// The text maintenance of the member file (Soc85), through ReescritaSocios
// (backup, lock, whole-file save), over every member in use, cancelled ones
// included:
// - the case conversion rewrites six text fields of every member in one of
//   three cases, character by character, so no field changes its length; every
//   member counts, changed or not;
// - the replacement changes a piece of text in the name, the address or the
//   locality; only the members whose field really changed are rewritten and
//   counted. Before it writes, the window is told what it would cut at the
//   field's width and which characters the file cannot hold (Prever), and
//   asks; the rewrite then refuses to cut more than was told.
#include "core/text/TextoGravavel.h"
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

// The field's text with every `procurar` replaced by `substituir` (letter
// case counts), before it is fitted to the field; none when the field,
// trimmed, does not hold `procurar` (letter case not counting) or `procurar`
// is empty.
std::optional<QString> Substituido(QByteArrayView campo, const QString& procurar, const QString& substituir);

// The field with every `procurar` replaced by `substituir` (letter case
// counts), cut or padded with blanks to its width; none when the field does
// not hold `procurar` or comes out as it was. An empty `procurar` changes nothing.
std::optional<QByteArray> SubstituirNoCampo(QByteArrayView campo, const QString& procurar, const QString& substituir);

// What a replacement would do to the member file before it is made: the
// members (in use, cancelled ones included) whose field it changes, and of
// them those whose new text is longer than the field and would be cut.
struct Previsao {
    qint64 alteradas = 0;
    qint64 cortadas = 0;
};
Previsao Prever(QByteArrayView socios, Campo campo, const QString& procurar, const QString& substituir);
// The same over "socsave.dbf" as it is now (none for a file that cannot be read).
Previsao Prever(Campo campo, const QString& procurar, const QString& substituir);
// What the window asks before the replacement (ConfirmarGravacao): the field,
// the text it puts there, the members it would change and those it would cut;
// nothing to ask when no member changes.
QList<TextoGravavel::Campo> AConfirmar(Campo campo, const QString& substituir, const Previsao& previsao);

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
    // With `cortesAceites`, the rewrite is refused when the file it reads
    // (another workstation may have changed it since the user was told) would
    // have more members cut than that.
    Substituicao(Campo campo, const QString& procurar, const QString& substituir,
                 std::optional<qint64> cortesAceites = std::nullopt);
    Failure verificar(QByteArrayView socios) const override;
    bool alterar(char* registo) override;

private:
    Campo m_campo;
    CamposSocio::Lugar m_lugar;
    QString m_procurar, m_substituir;
    std::optional<qint64> m_cortesAceites;
};

}  // namespace CorreccaoTextos
