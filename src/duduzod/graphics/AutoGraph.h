#pragma once
// Graphs that scale themselves to a program's list and are drawn again from
// it at every redraw of their window.
#include "duduzod/graphics/CanvasModel.h"

#include <memory>
#include <vector>

namespace DuDuzod {
class QvValueList;
}

namespace DuDuzod::Graphics {

class GraphicsControl;

class AutoGraph {
public:
    virtual ~AutoGraph() = default;
    virtual void Display(GraphicsControl& g) = 0;
    virtual void UpdateData(GraphicsControl& g, std::shared_ptr<QvValueList> data) = 0;
};

class AutoGraphY : public AutoGraph {
public:
    explicit AutoGraphY(std::shared_ptr<QvValueList> data) : Data(std::move(data)) {}
    void Display(GraphicsControl& g) override;
    // Moves the graph's own lines to the new data; draws nothing new.
    void UpdateData(GraphicsControl& g, std::shared_ptr<QvValueList> data) override;

    std::shared_ptr<QvValueList> Data;

private:
    std::vector<CanvasElementPtr> lines; // as last drawn
};

class AutoGraphXY : public AutoGraph {
public:
    static constexpr int XCOL = 0;
    static constexpr int YCOL = 1;
    explicit AutoGraphXY(std::shared_ptr<QvValueList> data) : Data(std::move(data)) {}
    void Display(GraphicsControl& g) override;
    void UpdateData(GraphicsControl&, std::shared_ptr<QvValueList>) override {}

    std::shared_ptr<QvValueList> Data;
};

} // namespace DuDuzod::Graphics
