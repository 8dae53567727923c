// zarvon.pif: what the window starts as its tool program. Runs `zarvon` with
// the same arguments, found in this program's own directory first, then on
// PATH, and replaces itself with it (no shell: every argument stays one
// word).

#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

std::string OwnDirectory()
{
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (length <= 0)
        return std::string();
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The window reads the tool's errors from error.txt: when the tool cannot be
// started at all, say so there too.
void ReportStartFailure(int argc, char** argv, const std::string& why)
{
    std::fprintf(stderr, "zarvon.pif: %s\n", why.c_str());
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

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments;
    static char name[] = "zarvon";
    arguments.push_back(name);
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);

    // An ignored SIGXFSZ stays ignored across exec: the tool's writes under a
    // file-size limit fail with "File too large" instead of killing it.
    winzarv::IgnoreFileSizeSignal();
    const std::string directory = OwnDirectory();
    if (!directory.empty()) {
        const std::string beside = directory + "/zarvon";
        if (access(beside.c_str(), X_OK) == 0) {
            execv(beside.c_str(), arguments.data());
            ReportStartFailure(argc, argv, "cannot run " + beside + ": " + std::strerror(errno));
            return 127;
        }
    }
    execvp("zarvon", arguments.data());
    ReportStartFailure(argc, argv, std::string("cannot run zarvon: ") + std::strerror(errno));
    return 127;
}
