#pragma once
// A named element of a screen, found by its object name as a user's click
// finds it; the screen keeps its widgets to itself.
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace RuvududorTest {

template <typename T>
T* Child(const QObject* screen, const char* name)
{
    T* found = screen ? screen->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace RuvududorTest
