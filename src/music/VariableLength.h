#pragma once
// The variable-length numbers of both music formats: a MIDI file's delta
// times and lengths, and a MUS score's delays. Seven bits a byte, the most
// significant group first, bit 7 set on every byte but the last (Standard
// MIDI Files 1.0, "Conventions"; a MUS score's delays take the same form).

#include <array>
#include <QByteArray>
#include <QtGlobal>

namespace winzarv {

inline void AppendVariableLength(QByteArray* out, quint32 value)
{
    std::array<quint8, 5> groups{};
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        --count;
        out->append(char(groups[count] | (count > 0 ? 0x80 : 0)));
    }
}

} // namespace winzarv
