// A drawing surface that draws nothing and keeps every operation, with its
// user and device coordinates, for tests to inspect.
#pragma once

#include <vector>

#include "Canvas.h"

namespace charts {

class RecordingCanvas : public Canvas {
public:
    // Text metrics are fixed so that layouts are the same everywhere.
    static constexpr double kCharWidth = 7.0;    // device units per character
    static constexpr double kTextHeight = 13.0;  // device units per line

    explicit RecordingCanvas(QSizeF deviceSize = QSizeF(600.0, 400.0));

    const std::vector<CanvasOp>& ops() const { return ops_; }
    // The operations of one kind, in drawing order.
    std::vector<CanvasOp> ops(CanvasOp::Kind kind) const;
    void forget() {
        ops_.clear();
        leftOut_ = 0;
    }
    // Operations refused for a coordinate that is not finite (none reaches ops()).
    int leftOutCount() const { return leftOut_; }

protected:
    void draw(const CanvasOp& op) override { ops_.push_back(op); }
    void leftOut() override { ++leftOut_; }
    QSizeF measureText(const QString& text, bool bold) const override;

private:
    std::vector<CanvasOp> ops_;
    int leftOut_ = 0;
};

}  // namespace charts
