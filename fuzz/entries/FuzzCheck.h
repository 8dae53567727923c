#pragma once
// What a fuzz entry point reports when a rule of a reader is broken: the rule
// and what was seen, on stderr, then abort() so that libFuzzer keeps the input
// and the regression test fails.

#include <QString>

namespace winzarv::fuzz {

[[noreturn]] void FuzzFail(const char* target, const char* rule, const QString& detail = {});

inline void FuzzCheck(bool holds, const char* target, const char* rule, const QString& detail = {})
{
    if (!holds)
        FuzzFail(target, rule, detail);
}

// A file in a directory of this process's own, rewritten for each input
// (several readers take a path, not bytes).
QString ScratchPath(const QString& name);
// Writes the bytes to ScratchPath(name) and returns the path.
QString WriteScratch(const QString& name, const QByteArray& data);

} // namespace winzarv::fuzz
