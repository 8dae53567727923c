#pragma once
// What zarvon.pif and zarvon share to hand a command line on to another
// program of the tool: their own directory, and the word that the program
// could not be started, where the window reads it.

#include <climits>
#include <cstdio>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace winzarv {

// The directory of the running program, empty when /proc does not tell.
inline std::string OwnDirectory()
{
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (length <= 0)
        return std::string();
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The window reads the tool's errors from error.txt: when a program of the
// tool cannot be started at all, say so there too.
inline void ReportStartFailure(const char* program, int argc, char** argv, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    for (int i = 1; i < argc; ++i) {
        if (strcasecmp(argv[i], "-output") != 0)
            continue;
        if (FILE* errors = std::fopen("error.txt", "wb")) {
            std::fprintf(errors, "Error: *** %s ***\r\n", why.c_str());
            std::fclose(errors);
        }
        if (FILE* output = std::fopen("output.txt", "wb"))
            std::fclose(output);
        return;
    }
}

} // namespace winzarv
