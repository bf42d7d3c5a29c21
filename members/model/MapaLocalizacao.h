#pragma once
// User location maps and the localities placed on a map.
#include <QString>
#include <optional>

struct MapaLocalizacao {
    static constexpr int length = 1112;
    static inline const QString fileName = QStringLiteral("socmapas.db_");

    double NumReg = 0;  // the map's number is NumReg + 1 (record 1 is map 02)
    QString NomeMapa;
    QString CaminhoImagem;
    float Estado = 1;  // 1 in use; any other value is not offered
    static constexpr int LarguraNome = 100, LarguraCaminho = 1000;

    template <class IO> void fields(IO& io)
    {
        io.f64(NumReg);
        io.text(NomeMapa, LarguraNome);
        io.text(CaminhoImagem, LarguraCaminho);
        io.f32(Estado);
    }
    bool emUso() const { return Estado == 1; }
    bool operator==(const MapaLocalizacao&) const = default;
};

// One line of a map's localities file: "X","Y","code","name" ending with CR LF.
struct LocalidadeMapa {
    QString X;             // twips on the picture at its natural size; may carry a fraction
    QString Y;
    QString CodigoPostal;  // 4 or 7 digits, no dash
    QString Localidade;

    // Items quoted or not; none for a line without four items.
    static std::optional<LocalidadeMapa> ler(const QString& line);
    // The line is one locality and nothing more: four items, a quoted one
    // closed, nothing but blanks outside the quotes. Any other line is
    // damaged: written back from its items, something of it would be lost.
    static bool inteira(const QString& line);
    // Every item quoted, without the line end.
    QString linha() const;
    bool operator==(const LocalidadeMapa&) const = default;
};

namespace MapasLocalizacao {
// "socLocalPortugal.dat" for map 1 (the built-in map), "SocMapa<n>.db_" for a user map.
QString FicheiroLocalidades(int numeroMapa);
}  // namespace MapasLocalizacao
