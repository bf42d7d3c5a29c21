#pragma once
// The four observation texts of a member, at the member's record number.
#include "platform/Failure.h"

#include <QString>

struct ObservacoesSocio {
    static constexpr int length = 4008;
    static inline const QString fileName = QStringLiteral("socobs.db_");
    static constexpr int Largura = 1000;

    double CodInt = 0;  // set when the file is created; readers go by record number
    QString OutrasObservacoes;
    QString Louvores;
    QString Castigos;
    QString Cargos;

    template <class IO> void fields(IO& io)
    {
        io.f64(CodInt);
        io.text(OutrasObservacoes, Largura);
        io.text(Louvores, Largura);
        io.text(Castigos, Largura);
        io.text(Cargos, Largura);
    }
    bool operator==(const ObservacoesSocio&) const = default;
};

namespace ObservacoesSocios {

enum class Criacao { JaExistia, Criado, SemSocios, SoLeitura, Falhou };

// Creates "socobs.db_" when it is missing: records 1 to the internal-code
// counter, but no more than the member file holds, each with its CodInt and
// texts of zero bytes (which read as empty). Nothing is made when there is no
// member, nor in a folder this account may only read (SoLeitura: the missing
// file reads as empty texts, as the made one would); a damaged counter or a
// failed write makes nothing and gives the reason in `motivo`.
Criacao CriarFicheiroSeFaltar(Failure* motivo = nullptr);

}  // namespace ObservacoesSocios
