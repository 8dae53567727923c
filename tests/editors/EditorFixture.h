#pragma once
// What the section editor tests share: services with scripted answers and a
// settings file of their own, a data directory with its creation-directive
// file, bitmaps and files written by the test, outside programs replaced by a
// script that records its arguments, and an editor opened the way the main
// window opens it.

#include "../common/Controls.h"
#include "../common/TestFiles.h"
#include "../common/TestServices.h"
#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtPatch.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"
#include "editors/section/SectionEditor.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace winzarv::testing {

using test::Child;
using test::ReadTestFile;
using test::TestServices;
using test::WriteFixtureFile;
using test::WriteTestFile;

inline void WriteBitmap(const QString& path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    image.save(path, "BMP");
}

// A temporary data directory with the work directory of one editor, its
// services and the window opened on them.
class EditorFixture
{
public:
    explicit EditorFixture(const QString& sub, const QByteArray& wadinfo = QByteArray())
        : m_services(m_dir.path())
    {
        // The desktop's trash of the files an editor removes lies in the
        // test's directory, not in the user's.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("share")).toLocal8Bit());
        QDir(m_dir.path()).mkpath(QStringLiteral("data/") + sub);
        QDir(m_dir.path()).mkpath(QStringLiteral("outside"));
        m_work = m_dir.filePath(QStringLiteral("data/") + sub);
        QVERIFY(WriteTestFile(wadinfoPath(), wadinfo));
    }

    QString wadinfoPath() const { return m_dir.filePath(QStringLiteral("data/wadinfo.txt")); }
    const QString& work() const { return m_work; }
    QString work(const QString& name) const { return m_work + QLatin1Char('/') + name; }
    // A directory outside the data directory, where the user keeps files.
    QString outside(const QString& name = QString()) const
    {
        const QString dir = m_dir.filePath(QStringLiteral("outside"));
        return name.isEmpty() ? dir : dir + QLatin1Char('/') + name;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The trash's directory of the files removed.
    QString trash() const { return m_dir.filePath(QStringLiteral("share/Trash/files")); }

    ScriptedMessageService& messages() { return m_services.messages; }
    ScriptedChooserService& chooser() { return m_services.chooser; }
    RecordingSoundPlayer& sound() { return m_services.sound; }
    Services& services() { return m_services.services; }

    // What the main window hands an editor when it opens it.
    EditorContext context(GameKind game = GameKind::Unknown) const
    {
        EditorContext c;
        c.dataDirectory = m_dir.filePath(QStringLiteral("data"));
        c.sectionDirectory = m_work;
        c.directiveFile = wadinfoPath();
        c.game = game;
        return c;
    }

    // Opens the editor on its context, as the main window opens it.
    template <class Editor> std::unique_ptr<Editor> open(GameKind game = GameKind::Unknown)
    {
        auto editor = std::make_unique<Editor>(m_services.services, context(game));
        editor->show();
        return editor;
    }

    // The editor of a section by the tests' name for it: "levels", "lumps",
    // "sounds", "flats", "sprites", "patches" or "graphics".
    std::unique_ptr<SectionEditor> openKind(const QString& kind)
    {
        if (kind == QLatin1String("levels"))
            return open<EdtLevel>();
        if (kind == QLatin1String("lumps"))
            return open<EdtLump>();
        if (kind == QLatin1String("sounds"))
            return open<EdtSound>();
        if (kind == QLatin1String("flats"))
            return open<EdtFlat>();
        if (kind == QLatin1String("sprites"))
            return open<EdtSprit>();
        if (kind == QLatin1String("patches"))
            return open<EdtPatch>();
        return open<EdtGraph>();
    }

    // The outside program of an Extern key replaced by a script that writes
    // its arguments, one a line, to `record`.
    QString recordProgram(const QString& key, const QString& arguments)
    {
        const QString record = m_dir.filePath(key + QStringLiteral(".args"));
        const QString script = m_dir.filePath(key + QStringLiteral(".sh"));
        WriteFixtureFile(
            script,
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                .arg(record)
                .toUtf8());
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        m_services.settings.WriteIni(QStringLiteral("Extern"), key,
                                     script + QLatin1Char(' ') + arguments);
        return record;
    }

private:
    QTemporaryDir m_dir;
    TestServices m_services;
    QString m_work;
};

// The arguments a recording program was started with (waits for them).
inline QStringList RecordedArguments(const QString& record)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(record); }, 10000))
        return {QStringLiteral("<not started>")};
    return QString::fromUtf8(ReadTestFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace winzarv::testing
