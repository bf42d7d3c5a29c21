#pragma once
// Writes a design file (page headers, card and label layouts) the way the
// designers always have: one record buffer serves the whole file, and each
// record assigns only the fields of its kind, so the fields it leaves alone
// carry the values of the record before. Before the first assignment every
// byte is 0 (numbers 0, texts of NUL characters). Two writers that assign the
// same fields in the same order give byte-identical files.
//
//   EscritorDesenho<ItemCabecalho> w;
//   ItemCabecalho med;  med.Tipo = "MED";  med.Width = 19;  ...
//   w.atribuir(med, &ItemCabecalho::Tipo, &ItemCabecalho::Width);
//   w.acrescentar();
//   if (!w.gravar("soccab2.inf")) ...
#include "core/files/RecordIO.h"
#include "platform/fs/SaveWholeFile.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

template <class Item> class EscritorDesenho {
public:
    EscritorDesenho() : m_registo(Item::length, '\0') {}

    // Stores the named fields of `valores` in the buffer; every other field keeps its bytes.
    template <class... M> void atribuir(const Item& valores, M Item::*... campos)
    {
        Item copia = valores;
        const std::array<const void*, sizeof...(M)> escolhidos{static_cast<const void*>(&(copia.*campos))...};
        Parcial parcial{m_registo, escolhidos.data(), escolhidos.size()};
        copia.fields(parcial);
    }
    // Appends the buffer as the file's next record.
    void acrescentar() { m_ficheiro += m_registo; }

    const QByteArray& registo() const { return m_registo; }
    const QByteArray& bytes() const { return m_ficheiro; }
    // Replaces the file `nome` whole (the old one stays when that fails, and the reason comes back).
    [[nodiscard]] Failure gravar(const QString& nome) const { return saveWholeFile(nome, m_ficheiro); }

private:
    // Walks the field list and encodes only the chosen fields, at their offsets.
    struct Parcial {
        QByteArray& registo;
        const void* const* escolhidos;
        size_t quantos;
        int pos = 0;

        bool escolhido(const void* campo) const
        {
            return std::find(escolhidos, escolhidos + quantos, campo) != escolhidos + quantos;
        }
        template <class T> void numero(const T& v)
        {
            if (escolhido(&v)) {
                const T le = qToLittleEndian(v);
                std::memcpy(registo.data() + pos, &le, sizeof le);
            }
            pos += sizeof(T);
        }
        void i16(const qint16& v) { numero(v); }
        void i32(const qint32& v) { numero(v); }
        void f32(const float& v) { numero(v); }
        void f64(const double& v) { numero(v); }
        void text(const QString& v, int width)
        {
            if (escolhido(&v))
                registo.replace(pos, width, RecordWriter::encodeText(v, width));
            pos += width;
        }
    };

    QByteArray m_registo;
    QByteArray m_ficheiro;
};
