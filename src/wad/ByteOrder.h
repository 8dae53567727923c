/*
 * Composes and splits little-endian integers over a QByteArray, whatever the byte order of the
 * machine. Wider readers and appenders are built from narrower ones, and the signed readers
 * reinterpret the unsigned bits.
 */
#pragma once
// Little-endian fields of the Doom formats, read and written byte by byte.
// Callers check that the bytes are there before reading.

#include <cstdint>
#include <QByteArray>

namespace winzarv {

inline uint8_t ByteAt(const QByteArray& data, qsizetype pos)
{
    // Where char is signed, a byte of 0xFF would widen to -1 and set the high bits of whatever it
    // is combined with.
    return static_cast<uint8_t>(data[pos]);
}

inline uint16_t ReadU16(const QByteArray& data, qsizetype pos)
{
    return static_cast<uint16_t>(ByteAt(data, pos) | (ByteAt(data, pos + 1) << 8));
}

inline int16_t ReadS16(const QByteArray& data, qsizetype pos)
{
    return static_cast<int16_t>(ReadU16(data, pos));
}

inline uint32_t ReadU32(const QByteArray& data, qsizetype pos)
{
    // Widened before the shift, so that a top byte of 0x80 or more does not run into the sign bit
    // of an int.
    return static_cast<uint32_t>(ByteAt(data, pos)) |
           (static_cast<uint32_t>(ByteAt(data, pos + 1)) << 8) |
           (static_cast<uint32_t>(ByteAt(data, pos + 2)) << 16) |
           (static_cast<uint32_t>(ByteAt(data, pos + 3)) << 24);
}

inline int32_t ReadS32(const QByteArray& data, qsizetype pos)
{
    return static_cast<int32_t>(ReadU32(data, pos));
}

// True when [pos, pos + length) lies inside data.
inline bool HasBytes(const QByteArray& data, qint64 pos, qint64 length)
{
    // Subtracting avoids the overflow pos + length could have; the test of pos before it keeps the
    // difference from going negative.
    return pos >= 0 && length >= 0 && pos <= data.size() && length <= data.size() - pos;
}

inline void AppendU8(QByteArray& out, unsigned value)
{
    out.append(static_cast<char>(value & 0xFF));
}

inline void AppendU16(QByteArray& out, unsigned value)
{
    AppendU8(out, value);
    AppendU8(out, value >> 8);
}

inline void AppendU32(QByteArray& out, uint32_t value)
{
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}

inline void WriteU32At(QByteArray& out, qsizetype pos, uint32_t value)
{
    // Overwrites four bytes that must already exist.
    for (int i = 0; i < 4; ++i)
        out[pos + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace winzarv
