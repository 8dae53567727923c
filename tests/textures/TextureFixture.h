#pragma once
// What the texture composer tests share: the services with scripted answers,
// a data directory with its sub-directories, bitmaps written by the test, and
// the window opened the way the main window opens it.

#include "../common/Controls.h"
#include "../common/PersonInput.h"
#include "../common/TestFiles.h"
#include "../common/TestServices.h"
#include "editors/texture/ComposedTexture.h"
#include "editors/texture/EdtTextu.h"
#include "editors/texture/PictureBox.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>

namespace winzarv::person {

// A row of the composer's patch table, clicked at its name.
inline void ClickRow(QTableWidget* table, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = table->model()->index(row, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, RowCentre(table, index));
}

} // namespace winzarv::person

namespace winzarv::testing {

using test::Child;
using test::ReadTestFile;
using test::TestServices;
using test::WriteTestFile;

constexpr QRgb Cyan = 0xFF00FFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;

// The open texture: «WxH NAME@X,Y ...» in drawing order.
inline QString Describe(const ComposedTexture* texture)
{
    QString text =
        QStringLiteral("%1x%2").arg(texture->TextureWidth()).arg(texture->TextureHeight());
    for (int i = 0; i < texture->PatchCount(); ++i)
        text += QStringLiteral(" %1@%2,%3")
                    .arg(texture->Patch(i).name)
                    .arg(texture->Patch(i).x)
                    .arg(texture->Patch(i).y);
    return text;
}

// A bitmap whose pixel (x, y) has the colour `pixel` gives it; one that
// cannot be written stops the test program, naming the file.
inline void WriteBitmap(const QString& path, int w, int h,
                        const std::function<QRgb(int, int)>& pixel)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, pixel(x, y));
    if (!image.save(path, "BMP"))
        qFatal("cannot write the test's bitmap %s", qPrintable(path));
}

inline QImage SolidImage(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A press, release or move delivered to a widget at a pixel of it.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The data directory: DATA/wadinfo.txt, DATA/textures, DATA/patches, DATA/oldpatch.
struct DataDir
{
    DataDir()
    {
        for (const char* sub : {"DATA/textures", "DATA/patches", "DATA/oldpatch"})
            if (!root.isValid() || !QDir(root.path()).mkpath(QLatin1String(sub)))
                qFatal("cannot make the test's directory %s in %s", sub, qPrintable(root.path()));
    }
    QString data() const { return root.filePath(QStringLiteral("DATA")); }
    QString textures() const { return data() + QStringLiteral("/textures"); }
    QString patches() const { return data() + QStringLiteral("/patches"); }
    QString oldpatch() const { return data() + QStringLiteral("/oldpatch"); }
    QString wadinfo() const { return data() + QStringLiteral("/wadinfo.txt"); }
    QTemporaryDir root;
};

// The context the main window hands the composer for a data directory.
inline EditorContext ComposerContext(const DataDir& dir, int which = 1,
                                     QColor transparent = QColor(0, 255, 255))
{
    EditorContext context;
    context.dataDirectory = dir.data();
    context.sectionDirectory = dir.textures();
    context.directiveFile = dir.wadinfo();
    context.textureList = which;
    context.transparent = transparent;
    return context;
}

// Opens the composer as the main window does, and shows it.
inline std::unique_ptr<EdtTextu> OpenComposer(TestServices& s, const DataDir& dir, int which = 1,
                                              QColor transparent = QColor(0, 255, 255))
{
    auto window = std::make_unique<EdtTextu>(s.services, ComposerContext(dir, which, transparent));
    window->show();
    return window;
}

// What each composer test starts from: a data directory of its own whose
// directive file lists TEXTURE1.TXT under [TEXTURE1], and the services with
// scripted answers. A test class derives from it beside QObject, calls
// setUp() from init() (QVERIFY(setUp())) and tearDown() from cleanup().
class ComposerTest
{
protected:
    std::unique_ptr<DataDir> m_dir;
    std::unique_ptr<TestServices> m_services;

    [[nodiscard]] bool setUp()
    {
        m_dir = std::make_unique<DataDir>();
        m_services = std::make_unique<TestServices>(m_dir->root.path());
        return WriteTestFile(m_dir->wadinfo(), "[TEXTURE1]\r\nTEXTURE1.TXT\r\n");
    }
    void tearDown()
    {
        m_services.reset();
        m_dir.reset();
    }
    std::unique_ptr<EdtTextu> open(int which = 1)
    {
        return OpenComposer(*m_services, *m_dir, which);
    }
    QString textureFile() const { return m_dir->textures() + QStringLiteral("/TEXTURE1.TXT"); }
    // TEXTURE1.TXT; one that cannot be written stops the test program.
    void writeDefinitions(const QByteArray& text) { test::WriteFixtureFile(textureFile(), text); }
};

// The lines one text lost and the lines it gained against another, between
// their common first and last lines (each line with its CR, if any).
struct LineChange
{
    QList<QByteArray> removed;
    QList<QByteArray> added;
};
inline LineChange ChangedLines(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a.at(head) == b.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a.at(a.size() - 1 - tail) == b.at(b.size() - 1 - tail))
        ++tail;
    return {a.mid(head, a.size() - head - tail), b.mid(head, b.size() - head - tail)};
}

inline QStringList Rows(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The patch names of the composer's patch table, in drawing order.
inline QStringList Rows(QTableWidget* table)
{
    QStringList rows;
    for (int i = 0; i < table->rowCount(); ++i)
        rows << table->item(i, 0)->text();
    return rows;
}

// Opens row `row` of the new textures with a double click.
inline void DoubleClickRow(QListWidget* list, int row)
{
    person::DoubleClickRow(list, row);
}

} // namespace winzarv::testing
