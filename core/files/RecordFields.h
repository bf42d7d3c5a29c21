#pragma once
// Reading only the fields a piece of work needs: THE WAY TO SCAN A RECORD FILE.
// A listing, search, statistic, map or alert names the members of the record
// type it reads, and only those are taken from the bytes: numbers straight from
// the block read, texts decoded only when named. The full decode
// (RecordFile::read<R>, RecordFile::scanRecords<R>) is for callers that need
// every field of a record, such as one that rewrites it.
//
//   const RecordFile f(FichaSocio::fileName, FichaSocio::length);
//   f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::DataNascimento>(
//       [&](qint64 n, const FichaSocio& s) { ...; return true; });
//   const ContaCorrente c = contas.readFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(codInt);
//
// The visitor gets a record whose named members hold the file's values and
// whose other members keep their defaults; a record read alone costs one
// positioned read of the bytes its named fields span. Fields named in the code
// (Fields<...>, as above) are read by code made for them; fields chosen while
// the program runs (a listing's columns) go through a Projection<R>, slower
// but as exact.
//
// Where each member lies is learnt once per record type by running the type's
// own field list (fields(IO&)) over a probe that notes places, so every layout
// is still written in one place and a projection cannot drift from it.
#include "core/files/RecordIO.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>
#include <utility>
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

template <class M> struct MemberOf;
template <class R, class T> struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

// Where `member` lies inside an object of R.
template <class R, class T> int memberOffset(T R::*member)
{
    static const R probe{};
    return int(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
}

// The field of R held by the member at `member`.
template <class R> const FieldPlace& placeOf(int member)
{
    const std::vector<FieldPlace>& all = fieldPlaces<R>();
    const auto it = std::find_if(all.begin(), all.end(), [&](const FieldPlace& p) { return p.member == member; });
    if (it == all.end())
        throw std::logic_error("a projection names a member that is not among the record's fields");
    return *it;
}

inline void load(double& v, const char* p, int) { v = qFromLittleEndian<double>(p); }
inline void load(float& v, const char* p, int) { v = qFromLittleEndian<float>(p); }
inline void load(qint32& v, const char* p, int) { v = qFromLittleEndian<qint32>(p); }
inline void load(qint16& v, const char* p, int) { v = qFromLittleEndian<qint16>(p); }
inline void load(quint8& v, const char* p, int) { v = quint8(*p); }
inline void load(QString& v, const char* p, int width) { RecordReader::decodeTextInto(v, QByteArrayView(p, width)); }
inline void load(QByteArray& v, const char* p, int width) { v = QByteArray(p, width); }

// The fields of a projection sorted for copying: numbers by type, then the
// texts and raw bytes, which need more than a copy.
struct Plan {
    struct Copy {
        int offset;  // in the record
        int member;  // in the object
    };
    std::vector<Copy> f64, f32, i32, i16, u8;
    std::vector<FieldPlace> others;
    explicit Plan(const std::vector<FieldPlace>& places = {});
    // Sets the planned members of the object at `object` from `bytes`, the
    // record's bytes from offset `from` on.
    void apply(const char* bytes, int from, void* object) const;
};

}  // namespace RecordFieldsDetail

// Fields chosen while the program runs (a listing's columns, a layout's field
// codes). Naming an std::array member names all its elements.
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
        m_plan.apply(bytes.data(), from, &into);
    }

private:
    template <class T> void add(T R::*member)
    {
        const int at = RecordFieldsDetail::memberOffset(member);
        if constexpr (RecordFieldsDetail::ArrayOf<T>::value) {
            for (size_t i = 0; i < RecordFieldsDetail::ArrayOf<T>::size; ++i)
                m_places.push_back(RecordFieldsDetail::placeOf<R>(at + int(i * sizeof(typename T::value_type))));
        } else {
            m_places.push_back(RecordFieldsDetail::placeOf<R>(at));
        }
    }

    void sortPlaces()
    {
        std::sort(m_places.begin(), m_places.end(), [](const FieldPlace& a, const FieldPlace& b) { return a.offset < b.offset; });
        m_places.erase(std::unique(m_places.begin(), m_places.end(),
                                   [](const FieldPlace& a, const FieldPlace& b) { return a.offset == b.offset; }),
                       m_places.end());
        m_plan = RecordFieldsDetail::Plan(m_places);
        m_first = m_places.empty() ? 0 : m_places.front().offset;
        m_end = m_first;
        for (const FieldPlace& p : m_places)
            m_end = std::max(m_end, p.offset + p.width);
    }

    std::vector<FieldPlace> m_places;
    RecordFieldsDetail::Plan m_plan;
    int m_first = 0;
    int m_end = 0;
};

// Fields named in the code: Fields<&FichaSocio::CodInt, &FichaSocio::Nome>.
// Each is read by a load made for its type, at a place learnt once.
template <auto... Members> class Fields {
public:
    static_assert(sizeof...(Members) > 0, "name at least one field");
    using Record = typename RecordFieldsDetail::MemberOf<std::tuple_element_t<0, std::tuple<decltype(Members)...>>>::Record;
    static_assert((std::is_same_v<typename RecordFieldsDetail::MemberOf<decltype(Members)>::Record, Record> && ...),
                  "the fields of one record type");
    static_assert((!RecordFieldsDetail::ArrayOf<typename RecordFieldsDetail::MemberOf<decltype(Members)>::Type>::value && ...),
                  "an array member is named through a Projection");
    using Places = std::array<FieldPlace, sizeof...(Members)>;

    static const Places& places()
    {
        static const Places p = {RecordFieldsDetail::placeOf<Record>(RecordFieldsDetail::memberOffset(Members))...};
        return p;
    }
    static int first()
    {
        int f = places().front().offset;
        for (const FieldPlace& p : places())
            f = std::min(f, p.offset);
        return f;
    }
    static int end()
    {
        int e = 0;
        for (const FieldPlace& p : places())
            e = std::max(e, p.offset + p.width);
        return e;
    }
    // Sets the named members of `into` from `bytes`, the record's bytes from
    // offset `from` on, which must reach end().
    static void apply(const Places& at, const char* bytes, int from, Record& into)
    {
        applyEach(at, bytes, from, into, std::make_index_sequence<sizeof...(Members)>{});
    }

private:
    template <size_t... I>
    static void applyEach(const Places& at, const char* bytes, int from, Record& into, std::index_sequence<I...>)
    {
        (RecordFieldsDetail::load(into.*Members, bytes + (at[I].offset - from), at[I].width), ...);
    }
};
