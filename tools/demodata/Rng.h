/*
 * Draws repeatable random values and holds the name lists they are meant to pick from. Every draw
 * advances the one engine in the object, so adding, dropping or reordering a call changes all
 * later results for that seed. Ranges are cut from the raw engine output by modulo instead of the
 * standard distributions, whose results may differ between libraries.
 */
#pragma once
// The demo generator's random draws and the names it gives people: one seed
// gives one sequence, so the same options give the same folder.
#include <QString>
#include <random>

namespace DemoData {

class Rng {
public:
    explicit Rng(quint64 seed) : m_g(seed) {}
    // Both ends are included, and hi must not be below lo: hi = lo - 1 would divide by zero.
    int between(int lo, int hi) { return lo + int(m_g() % quint64(hi - lo + 1)); }
    // The top 53 bits fill a double exactly, giving a value from 0 up to but not including 1; so p
    // = 0 never passes and p = 1 always does.
    bool chance(double p) { return double(m_g() >> 11) * 0x1.0p-53 < p; }
    template <class T, size_t N> const T& pick(const T (&items)[N]) { return items[m_g() % N]; }
    // An index by weights.
    template <size_t N> int weighted(const int (&weights)[N])
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = between(0, total - 1);
        // With weights 2, 3, 5 and r = 4, the first step leaves 2 and the second -1, so index 1 is
        // returned.
        for (size_t i = 0; i < N; ++i)
            if ((r -= weights[i]) < 0)
                return int(i);
        return 0;
    }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }

private:
    std::mt19937_64 m_g;
};

inline const char* const femaleNames[] = {
    "Maria",     "Ana",      "Joana",  "Sofia",   "Beatriz",   "Inês",   "Mariana", "Catarina", "Rita",
    "Margarida", "Carolina", "Leonor", "Matilde", "Teresa",    "Helena", "Isabel",  "Patrícia", "Sandra",
    "Cláudia",   "Fernanda", "Rosa",   "Luísa",   "Marta",     "Raquel", "Diana",   "Filipa",   "Susana",
    "Carla",     "Paula",    "Alice",  "Lúcia",   "Conceição", "Graça",  "Fátima"};
inline const char* const maleNames[] = {"João",   "José",    "António", "Manuel",   "Francisco", "Pedro",   "Rui",
                                        "Miguel", "Tiago",   "Diogo",   "Luís",     "Carlos",    "Paulo",   "Jorge",
                                        "Nuno",   "Ricardo", "Bruno",   "André",    "Rafael",    "Gonçalo", "Duarte",
                                        "Tomás",  "Afonso",  "Martim",  "Vasco",    "Fernando",  "Joaquim", "Artur",
                                        "Sérgio", "Hugo",    "Albano",  "Domingos", "Armando",   "Vítor"};
inline const char* const surnames[] = {
    "Silva",    "Santos",    "Ferreira",   "Pereira", "Oliveira", "Costa",     "Rodrigues", "Martins", "Jesus",
    "Sousa",    "Fernandes", "Gonçalves",  "Gomes",   "Lopes",    "Marques",   "Alves",     "Almeida", "Ribeiro",
    "Pinto",    "Carvalho",  "Teixeira",   "Moreira", "Correia",  "Mendes",    "Nunes",     "Soares",  "Vieira",
    "Monteiro", "Cardoso",   "Rocha",      "Neves",   "Coelho",   "Cruz",      "Cunha",     "Pires",   "Ramos",
    "Reis",     "Simões",    "Antunes",    "Matos",   "Fonseca",  "Machado",   "Araújo",    "Barbosa", "Tavares",
    "Lourenço", "Castro",    "Figueiredo", "Azevedo", "Freitas",  "Magalhães", "Sampaio",   "Brandão", "Faria",
    "Macedo",   "Peixoto",   "Veloso",     "Esteves"};

}  // namespace DemoData
