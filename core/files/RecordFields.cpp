/*
 * Sorts a projection's fields by type once, then uses those lists to fill the chosen members of a
 * record object from raw bytes. The constructor tests each field's kind, so apply() runs one plain
 * loop per number type and tests the kind only in the last loop, for texts and raw bytes, which
 * also need their width.
 */
#include "core/files/RecordFields.h"

namespace RecordFieldsDetail {

Plan::Plan(const std::vector<FieldPlace>& places)
{
    for (const FieldPlace& p : places) {
        const Copy c{p.offset, p.member};
        switch (p.kind) {
        case FieldPlace::F64: f64.push_back(c); break;
        case FieldPlace::F32: f32.push_back(c); break;
        case FieldPlace::I32: i32.push_back(c); break;
        case FieldPlace::I16: i16.push_back(c); break;
        case FieldPlace::U8: u8.push_back(c); break;
        case FieldPlace::Text:
        case FieldPlace::Bytes: others.push_back(p); break;
        }
    }
}

namespace {
// Typed stores: the places come from the record type's own field list, so each
// goes to a member of the type it names.
template <class T> void copy(const std::vector<Plan::Copy>& copies, const char* bytes, int from, char* base)
{
    // `bytes` begins at record offset `from`: with `from` 40, a field at offset 48 is read at
    // bytes + 8. Number loads ignore the width, hence the 0.
    for (const Plan::Copy& c : copies)
        load(*reinterpret_cast<T*>(base + c.member), bytes + (c.offset - from), 0);
}
}  // namespace

void Plan::apply(const char* bytes, int from, void* object) const
{
    char* base = static_cast<char*>(object);
    copy<double>(f64, bytes, from, base);
    copy<float>(f32, bytes, from, base);
    copy<qint32>(i32, bytes, from, base);
    copy<qint16>(i16, bytes, from, base);
    copy<quint8>(u8, bytes, from, base);
    for (const FieldPlace& p : others) {
        const char* src = bytes + (p.offset - from);
        if (p.kind == FieldPlace::Text)
            load(*reinterpret_cast<QString*>(base + p.member), src, p.width);
        else
            load(*reinterpret_cast<QByteArray*>(base + p.member), src, p.width);
    }
}

}  // namespace RecordFieldsDetail
