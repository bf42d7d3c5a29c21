#pragma once
// Reading only the fields a piece of work needs: THE WAY TO SCAN A RECORD FILE.
// A listing, search, statistic, map or alert names the members of the record
// type it reads, and only those are taken from the bytes: numbers straight from
// the block read, texts decoded only when named. The full decode
// (RecordFile::read<R>, RecordFile::scanRecords<R>) is for callers that need
// every field of a record, such as one that rewrites it.
//
//   const Projection<FichaSocio> aniversario{&FichaSocio::CodInt, &FichaSocio::Estado,
//                                            &FichaSocio::DataNascimento};
//   const RecordFile f(FichaSocio::fileName, FichaSocio::length);
//   f.scanFields(aniversario, [&](qint64 n, const FichaSocio& s) { ...; return true; });
//   const FichaSocio um = f.readFields(codInt, aniversario);  // one positioned read
//
// The visitor gets a record whose named members hold the file's values and
// whose other members keep their defaults. Where each member lies is learnt
// once per record type by running the type's own field list (fields(IO&)) over
// a probe that notes places, so every layout is still written in one place and
// a projection cannot drift from it. Naming an std::array member names all its
// elements.
#include "core/files/RecordIO.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

// Where one field lies: in the record type's object and in the record's bytes.
struct FieldPlace {
    enum Kind : quint8 { I16, I32, U8, F32, F64, Text, Bytes };
    int member = 0;  // byte offset of the member inside an object of the record type
    int offset = 0;  // byte offset of the field inside the record
    int width = 0;
    Kind kind = I16;
};

// The IO that runs a record type's field list only to note where each field lies.
class FieldPlaceProbe {
public:
    explicit FieldPlaceProbe(const void* object) : m_object(static_cast<const char*>(object)) {}

    void i16(qint16& v) { note(&v, 2, FieldPlace::I16); }
    void i32(qint32& v) { note(&v, 4, FieldPlace::I32); }
    void u8(quint8& v) { note(&v, 1, FieldPlace::U8); }
    void f32(float& v) { note(&v, 4, FieldPlace::F32); }
    void f64(double& v) { note(&v, 8, FieldPlace::F64); }
    void text(QString& v, int width) { note(&v, width, FieldPlace::Text); }
    void bytes(QByteArray& v, int n) { note(&v, n, FieldPlace::Bytes); }
    void skip(int n) { m_pos += n; }
    int position() const { return m_pos; }

    std::vector<FieldPlace> places;

private:
    void note(const void* member, int width, FieldPlace::Kind kind)
    {
        places.push_back({int(static_cast<const char*>(member) - m_object), m_pos, width, kind});
        m_pos += width;
    }

    const char* m_object;
    int m_pos = 0;
};

// Every field of record type R, in record order; learnt once.
template <class R> const std::vector<FieldPlace>& fieldPlaces()
{
    static const std::vector<FieldPlace> places = [] {
        R probe;
        FieldPlaceProbe io(&probe);
        probe.fields(io);
        return std::move(io.places);
    }();
    return places;
}

namespace RecordFieldsDetail {
template <class T> struct ArrayOf : std::false_type {};
template <class E, size_t N> struct ArrayOf<std::array<E, N>> : std::true_type {
    static constexpr size_t size = N;
};
// Sets the members at `places` of the object at `object` from `bytes`, the
// record's bytes from offset `from` on.
void apply(const std::vector<FieldPlace>& places, const char* bytes, int from, void* object);
}  // namespace RecordFieldsDetail

template <class R> class Projection {
public:
    // The named members of R, in any order.
    template <class... T> Projection(T R::*... members) { (add(members), ...); sortPlaces(); }

    // Every field of R: the same values as the full decode.
    static Projection all()
    {
        Projection p;
        p.m_places = fieldPlaces<R>();
        p.sortPlaces();
        return p;
    }
    // The fields lying at these places (taken from fieldPlaces<R>()).
    static Projection of(std::vector<FieldPlace> places)
    {
        Projection p;
        p.m_places = std::move(places);
        p.sortPlaces();
        return p;
    }

    const std::vector<FieldPlace>& places() const { return m_places; }
    // The bytes from the first named field to the end of the last: what a read
    // of one record fetches.
    int first() const { return m_first; }
    int end() const { return m_end; }

    // Sets the named members of `into` from `bytes`, the record's bytes from
    // offset `from` on (0: the whole record), which must reach end().
    void apply(QByteArrayView bytes, R& into, int from = 0) const
    {
        RecordFieldsDetail::apply(m_places, bytes.data(), from, &into);
    }

private:
    template <class T> static int memberOffset(T R::*member)
    {
        static const R probe{};
        return int(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
    }

    template <class T> void add(T R::*member)
    {
        const int at = memberOffset(member);
        if constexpr (RecordFieldsDetail::ArrayOf<T>::value) {
            for (size_t i = 0; i < RecordFieldsDetail::ArrayOf<T>::size; ++i)
                addAt(at + int(i * sizeof(typename T::value_type)));
        } else {
            addAt(at);
        }
    }

    void addAt(int member)
    {
        const std::vector<FieldPlace>& all = fieldPlaces<R>();
        const auto it = std::find_if(all.begin(), all.end(), [&](const FieldPlace& p) { return p.member == member; });
        if (it == all.end())
            throw std::logic_error("a projection names a member that is not among the record's fields");
        m_places.push_back(*it);
    }

    void sortPlaces()
    {
        std::sort(m_places.begin(), m_places.end(), [](const FieldPlace& a, const FieldPlace& b) { return a.offset < b.offset; });
        m_places.erase(std::unique(m_places.begin(), m_places.end(),
                                   [](const FieldPlace& a, const FieldPlace& b) { return a.offset == b.offset; }),
                       m_places.end());
        m_first = m_places.empty() ? 0 : m_places.front().offset;
        m_end = m_first;
        for (const FieldPlace& p : m_places)
            m_end = std::max(m_end, p.offset + p.width);
    }

    std::vector<FieldPlace> m_places;
    int m_first = 0;
    int m_end = 0;
};
