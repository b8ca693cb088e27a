#pragma once

#include <QVariant>

// How a stored or serialised value tells its kinds apart. A QVariant may hold
// any of Qt's integer or floating types; everywhere we write one out (SQLite
// bindings, JSON text) they collapse to a 64-bit whole number or a double.
namespace VariantKind {

// No value at all: an invalid variant or one holding a null pointer.
inline bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

inline bool isWhole(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

inline bool isReal(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

}  // namespace VariantKind
