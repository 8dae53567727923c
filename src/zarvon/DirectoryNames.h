#pragma once
// The names of one directory, listed once, for the many case-blind lookups
// of an extraction that writes thousands of files into it. Looking each one
// up with PathForWrite would list the directory again for every new file.

#include <QHash>
#include <QString>

namespace winzarv {

class DirectoryNames
{
public:
    explicit DirectoryNames(QString dir = {});

    // The path to write `name` to: the file already there whose name differs
    // only in case, else the name as given. The name is remembered, so a
    // later name differing only in case finds it.
    QString pathForWrite(const QString& name);

private:
    QString m_dir;
    QHash<QString, QString> m_byUpperName;
};

} // namespace winzarv
