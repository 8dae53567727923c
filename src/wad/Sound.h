#pragma once
// Sound and music entries.
//
// DMX digital sound: uint16 format 3, uint16 sample rate, uint32 number of
// samples, unsigned 8-bit mono samples. The DMX library skips 16 padding
// samples at each end (the engines' own sounds carry them, counted in the
// number; Chocolate Doom's i_sdlsound.c documents the same), so the audible
// samples are the ones between.
// PC speaker sound: uint16 format 0, uint16 count, one tone byte per 1/140 s.
// MUS: "MUS" 0x1A, uint16 score length, uint16 score offset, ... (header
// only here); MIDI: "MThd".

#include <optional>
#include <utility>
#include <QByteArray>
#include <QString>

namespace winzarv {

inline constexpr int DmxPadding = 16;

struct DmxSound
{
    DmxSound() = default;
    DmxSound(int rate_, QByteArray samples_) : rate(rate_), samples(std::move(samples_)) {}

    int rate = 11025;
    QByteArray samples; // audible samples, unsigned 8-bit, without padding
    // The padding samples as the entry holds them (empty for a sound too
    // short to carry padding), or nullopt when they are not known: a sound
    // read from a file that does not keep them.
    std::optional<QByteArray> paddingBefore;
    std::optional<QByteArray> paddingAfter;
    // Bytes the entry holds after its counted samples.
    QByteArray trailing;
    bool operator==(const DmxSound& other) const = default;
};

// Decodes a DMX sound; nullopt with *error for a bad header or a sample
// count that does not fit the entry. Sounds too short to carry padding keep
// every sample and an empty padding.
std::optional<DmxSound> DecodeDmxSound(const QByteArray& data, QString* error);
// The entry: the known padding as it was, else 16 padding samples at each
// end, copies of the first and last sample (silence for an empty sound).
// EncodeDmxSound(DecodeDmxSound(entry)) is the entry byte for byte.
QByteArray EncodeDmxSound(const DmxSound& sound);

std::optional<QByteArray> DecodePcSpeaker(const QByteArray& data, QString* error);
QByteArray EncodePcSpeaker(const QByteArray& tones);

enum class MusicFormat
{
    None,
    Mus,
    Midi
};
// Recognises a music entry by its header; a MUS score that lies outside the
// entry is not recognised (it is reported by *error when given).
MusicFormat DetectMusic(const QByteArray& data, QString* error = nullptr);

} // namespace winzarv
