#pragma once
// Reading and writing the MUS music format of DMX (DOOM, DOOM II, HERETIC).
//
// Header (16 bytes): "MUS" 0x1A; uint16 score length; uint16 score offset;
// uint16 primary channel count; uint16 secondary channel count; uint16
// instrument count; uint16 0; then the instrument numbers (uint16 each) and
// the score. Source: the MUS description of the Unofficial Doom Specs.

#include "music/MusScore.h"

#include <QByteArray>
#include <QString>

namespace winzarv {

bool IsMusData(const QByteArray& data);

// Reads the score; false with a message when the data is not a MUS or is
// broken (truncated, an unknown event, a delay past 2^32 ticks). The score
// runs to its score end event; the header's score length is not relied on,
// as files in the wild get it wrong.
bool ReadMus(const QByteArray& data, MusScore* score, QString* error);

// Writes the score as a MUS; false with a message when it does not fit the
// format (a score of more than 65535 bytes, a channel past 15).
bool WriteMus(const MusScore& score, QByteArray* data, QString* error);

// The instrument numbers the score plays, as the MUS header lists them:
// programs 0..127 of the melodic channels (0 for a channel that plays before
// choosing one) and 100 + key for the percussion keys 35..81 (135..181).
QList<quint16> MusInstruments(const MusScore& score);

} // namespace winzarv
