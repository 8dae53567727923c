#include "zarvon/DirectoryNames.h"

#include <QDir>

namespace winzarv {

DirectoryNames::DirectoryNames(QString dir) : m_dir(std::move(dir))
{
    if (m_dir.isEmpty())
        return;
    // Sorted by name, so that of several names differing only in case the
    // first one wins, as in the one-by-one lookup.
    const QStringList names = QDir(m_dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString upper = name.toUpper();
        if (!m_byUpperName.contains(upper))
            m_byUpperName.insert(upper, name);
    }
}

QString DirectoryNames::pathForWrite(const QString& name)
{
    const QString upper = name.toUpper();
    auto it = m_byUpperName.find(upper);
    if (it == m_byUpperName.end())
        it = m_byUpperName.insert(upper, name);
    return QDir(m_dir).filePath(it.value());
}

} // namespace winzarv
