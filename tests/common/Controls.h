#pragma once
// Finding a window's control by its object name. A control the test names
// and the window lacks ends the test program with the names of both, rather
// than leaving the test to crash on the missing object. Header only: a test
// includes it by its relative path.

#include <QString>
#include <QWidget>

namespace winzarv::test {

template <typename T> T* Child(const QWidget* window, const QString& name)
{
    T* child = window->findChild<T*>(name);
    if (!child)
        qFatal("%s has no %s named %s", qPrintable(window->objectName()),
               T::staticMetaObject.className(), qPrintable(name));
    return child;
}

} // namespace winzarv::test
