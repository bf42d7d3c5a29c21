#pragma once
// The text of a bank return situation code, "SocBnkDef.db_": record code + 1
// (code 0, collected, is record 1), as many records as the editor last saved.
#include <QString>

struct SituacaoMovimento {
    static constexpr int length = 100;
    static inline const QString fileName = QStringLiteral("SocBnkDef.db_");

    QString Descricao;

    template <class IO> void fields(IO& io) { io.text(Descricao, 100); }
    bool operator==(const SituacaoMovimento&) const = default;
};

namespace SituacoesMovimento {

// The text of a code without blanks around it; empty for a code without a text.
QString TextoSituacao(double codigo);

}  // namespace SituacoesMovimento
