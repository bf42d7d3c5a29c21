#include "core/files/RecordFields.h"

namespace RecordFieldsDetail {

// Out of line: the places come from the record type's own field list, so each
// write goes to a member of the type it names.
void apply(const std::vector<FieldPlace>& places, const char* bytes, int from, void* object)
{
    char* base = static_cast<char*>(object);
    for (const FieldPlace& p : places) {
        const char* src = bytes + (p.offset - from);
        char* dst = base + p.member;
        switch (p.kind) {
        case FieldPlace::I16: *reinterpret_cast<qint16*>(dst) = qFromLittleEndian<qint16>(src); break;
        case FieldPlace::I32: *reinterpret_cast<qint32*>(dst) = qFromLittleEndian<qint32>(src); break;
        case FieldPlace::U8: *reinterpret_cast<quint8*>(dst) = quint8(*src); break;
        case FieldPlace::F32: *reinterpret_cast<float*>(dst) = qFromLittleEndian<float>(src); break;
        case FieldPlace::F64: *reinterpret_cast<double*>(dst) = qFromLittleEndian<double>(src); break;
        case FieldPlace::Text:
            RecordReader::decodeTextInto(*reinterpret_cast<QString*>(dst), QByteArrayView(src, p.width));
            break;
        case FieldPlace::Bytes: *reinterpret_cast<QByteArray*>(dst) = QByteArray(src, p.width); break;
        }
    }
}

}  // namespace RecordFieldsDetail
