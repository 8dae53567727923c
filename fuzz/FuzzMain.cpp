// One libFuzzer target: WINZARV_FUZZ_ENTRY names the entry point it drives.

#include "entries/FuzzEntries.h"

#include <cstddef>
#include <cstdint>
#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    winzarv::fuzz::WINZARV_FUZZ_ENTRY(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
