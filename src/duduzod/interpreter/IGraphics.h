#pragma once

namespace DuDuzod {

// A graphics window as the console and the run-time objects use it.
class IGraphics {
public:
    virtual ~IGraphics() = default;
    virtual void SetAlignment() = 0;
    virtual void Update() = 0;
    // The room the window has (a full-screen window follows its host).
    virtual void SetSize(double height, double width)
    {
        (void)height;
        (void)width;
    }
};

} // namespace DuDuzod
