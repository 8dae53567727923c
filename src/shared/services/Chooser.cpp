#include "shared/services/Chooser.h"

#include "platform/ChooserService.h"
#include "platform/FileOps.h"

namespace winzarv {

QString AskDirectory(ChooserService& chooser, const QString& defaultPath, const QString& openIn)
{
    const QString result = chooser.choose(ChooserMode::Directory, defaultPath, QString(), openIn);
    return DirExists(result) ? result : defaultPath;
}

QString AskNewFile(ChooserService& chooser, const QString& suggested, const QString& pattern)
{
    const QString result = chooser.choose(ChooserMode::File, suggested, pattern);
    return chooser.lastChosen() ? result : QString();
}

QString AskFile(ChooserService& chooser, const QString& defaultPath, const QString& pattern,
                bool mustExist, const QString& openIn)
{
    const QString result = chooser.choose(ChooserMode::File, defaultPath, pattern, openIn);
    if (mustExist && !FileExists(result))
        return defaultPath;
    return result;
}

} // namespace winzarv
