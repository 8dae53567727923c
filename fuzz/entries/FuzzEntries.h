#pragma once
// The reader entry points the fuzz targets drive and the regression test
// replays: each takes the bytes of one input, runs it through a reader the
// way the programs do, and checks what must hold of the result (a failure
// carries a message, what was read writes and reads back the same). A broken
// rule aborts the process, so libFuzzer records the input as a crash.

#include <QByteArray>
#include <QList>

namespace winzarv::fuzz {

void FuzzWad(const QByteArray& data);
void FuzzWadCheck(const QByteArray& data);
void FuzzExtractBuild(const QByteArray& data);
void FuzzPicture(const QByteArray& data);
void FuzzFlat(const QByteArray& data);
void FuzzSound(const QByteArray& data);
void FuzzSoundFile(const QByteArray& data);
void FuzzTextureLump(const QByteArray& data);
void FuzzMus(const QByteArray& data);
void FuzzMidi(const QByteArray& data);
void FuzzPictureFile(const QByteArray& data);
void FuzzPngFile(const QByteArray& data);
void FuzzDirective(const QByteArray& data);
void FuzzTextureDefs(const QByteArray& data);
void FuzzSettings(const QByteArray& data);
void FuzzLevel(const QByteArray& data);

struct FuzzTarget
{
    const char* name; // the folder of its corpus and regression inputs
    void (*run)(const QByteArray& data);
};

// Every target, by the name of its corpus folder.
const QList<FuzzTarget>& FuzzTargets();

} // namespace winzarv::fuzz
