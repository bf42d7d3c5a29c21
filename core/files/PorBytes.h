#pragma once
// What is worked out from a short stored field (a date), kept by the field's
// bytes as the file holds them: a ledger holds a few thousand dates over
// millions of movements, and neither decoding the text nor hashing it is
// needed to know it again. Fields longer than 16 bytes are worked out each time.
#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>
#include <unordered_map>

template <class V> class PorBytes {
public:
    template <class Calcular> const V& operator()(QByteArrayView bytes, Calcular&& calcular)
    {
        if (bytes.size() > MaisLongo) {
            m_solto = calcular();
            return m_solto;
        }
        Chave k;
        std::memcpy(k.bytes, bytes.data(), size_t(bytes.size()));
        k.largura = quint8(bytes.size());
        // Movements are mostly written in date order: the date before is the
        // likeliest, and needs no lookup.
        if (m_ultimo && m_ultimoChave == k)
            return *m_ultimo;
        auto i = m_valores.find(k);
        if (i == m_valores.end()) {
            if (m_valores.size() > 100000)
                m_valores.clear();
            i = m_valores.emplace(k, calcular()).first;
        }
        m_ultimoChave = k;
        m_ultimo = &i->second;
        return i->second;
    }

private:
    static constexpr qsizetype MaisLongo = 16;
    struct Chave {
        char bytes[MaisLongo] = {};
        quint8 largura = 0;
        bool operator==(const Chave&) const = default;
    };
    struct Espalhar {
        size_t operator()(const Chave& c) const
        {
            quint64 a, b;
            std::memcpy(&a, c.bytes, 8);
            std::memcpy(&b, c.bytes + 8, 8);
            return size_t((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ c.largura);
        }
    };
    std::unordered_map<Chave, V, Espalhar> m_valores;  // its entries stay put while it grows
    Chave m_ultimoChave;
    const V* m_ultimo = nullptr;
    V m_solto{};
};
