#pragma once
// The four observation texts of a member, at the member's record number.
#include <QString>

struct ObservacoesSocio {
    static constexpr int length = 4008;
    static inline const QString fileName = QStringLiteral("socobs.db_");
    static constexpr int Largura = 1000;

    double CodInt = 0;  // readers go by record number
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
