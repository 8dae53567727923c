// zarvon.pif: what the window starts as its tool program. Runs `zarvon` with
// the same arguments, found in this program's own directory first, then on
// PATH, and replaces itself with it (no shell: every argument stays one
// word).

#include "platform/AtomicFile.h"
#include "zarvon/ProgramStart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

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
    const std::string directory = winzarv::OwnDirectory();
    if (!directory.empty()) {
        const std::string beside = directory + "/zarvon";
        if (access(beside.c_str(), X_OK) == 0) {
            execv(beside.c_str(), arguments.data());
            winzarv::ReportStartFailure("zarvon.pif", argc, argv,
                                        "cannot run " + beside + ": " + std::strerror(errno));
            return 127;
        }
    }
    execvp("zarvon", arguments.data());
    winzarv::ReportStartFailure("zarvon.pif", argc, argv,
                                std::string("cannot run zarvon: ") + std::strerror(errno));
    return 127;
}
