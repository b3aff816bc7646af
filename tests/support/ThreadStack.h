#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <functional>

// Runs work on a thread of its own with the given stack, and waits for it.
inline void RunWithStack(const std::function<void()>& work, std::size_t stackBytes)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t thread;
    auto* job = new std::function<void()>(work);
    const int made = pthread_create(
        &thread, &attr,
        [](void* p) -> void* {
            auto* f = static_cast<std::function<void()>*>(p);
            (*f)();
            delete f;
            return nullptr;
        },
        job);
    pthread_attr_destroy(&attr);
    if (made != 0)
        delete job;
    ASSERT_EQ(made, 0);
    pthread_join(thread, nullptr);
}
