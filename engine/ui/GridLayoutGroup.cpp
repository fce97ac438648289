/*
 * Arranges children as equal cells of a grid. The two Calculate passes turn the child count and
 * the constraint into the group's own minimum and preferred sizes. SetCellsAlongAxis then writes
 * to the children, sizes on axis 0 and positions on axis 1. A flexible grid's height depends on
 * the rect's current width, so widths have to be settled before the vertical pass. The setters
 * mark the layout dirty just on a real change.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::SetCellSize(Vec2 s) {
    if (!(s == cellSize_)) {
        cellSize_ = s;
        SetDirty();
    }
}

void GridLayoutGroup::SetSpacing(Vec2 s) {
    if (!(s == spacing_)) {
        spacing_ = s;
        SetDirty();
    }
}

void GridLayoutGroup::SetStartCorner(Corner c) {
    if (c != startCorner_) {
        startCorner_ = c;
        SetDirty();
    }
}

void GridLayoutGroup::SetStartAxis(Axis a) {
    if (a != startAxis_) {
        startAxis_ = a;
        SetDirty();
    }
}

void GridLayoutGroup::SetConstraint(Constraint c) {
    if (c != constraint_) {
        constraint_ = c;
        SetDirty();
    }
}

void GridLayoutGroup::SetConstraintCount(int n) {
    // At least 1, because the passes below divide by this count.
    n = std::max(1, n);
    if (n != constraintCount_) {
        constraintCount_ = n;
        SetDirty();
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Division rounded up, so a part-filled column still counts: 7 children in 3 rows give (7
        // + 2) / 3 = 3 columns.
        minColumns = preferredColumns = (count + constraintCount_ - 1) / constraintCount_;
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 7 children
        // ask for ceil(2.65) = 3 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(padding_.horizontal());
    // Each column brings one spacing, but n columns have n - 1 gaps, so one is taken off: 3
    // columns of 100 with spacing 10 need 330 - 10 = 320 plus padding. The -1 means no flexible
    // size.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = (count + constraintCount_ - 1) / constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // This is the width already given to the group, not the one it preferred, so the row count
        // follows the real wrapping.
        float width = rectTransform().rect().width;
        // The added spacing makes up for the last column having no gap after it, and 0.001 absorbs
        // rounding: an inner width of 320 with cells of 100 and spacing 10 gives 330.001 / 110, so
        // 3 columns and not 2.
        int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                           (cellSize_.x + spacing_.x))));
        minRows = (count + cellCountX - 1) / cellCountX;
    }
    float minSpace =
        static_cast<float>(padding_.vertical()) + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes only in the first pass; the positions need both axes.
        for (RectTransform* child : rectChildren_) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    Vec2 size = rectTransform().rect().size();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Rows are rounded up. With fewer children than columns, the column count drops to the
        // child count, so 3 children under a count of 5 make one row of 3.
        cellCountY = count > cellCountX ? (count + cellCountX - 1) / cellCountX : 1;
        if (count < cellCountX) {
            cellCountX = std::max(1, count);
        }
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        cellCountX = count > cellCountY ? (count + cellCountY - 1) / cellCountY : 1;
        if (count < cellCountY) {
            cellCountY = std::max(1, count);
        }
    } else {
        // A step of zero or less can't be divided by, so the count becomes a number large enough
        // to act as no limit, yet small enough for the rounding sums below to stay within int.
        cellCountX = cellSize_.x + spacing_.x <= 0
                         ? 1 << 20
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.x - padding_.horizontal() + spacing_.x + 0.001f) /
                                           (cellSize_.x + spacing_.x))));
        cellCountY = cellSize_.y + spacing_.y <= 0
                         ? 1 << 20
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.y - padding_.vertical() + spacing_.y + 0.001f) /
                                           (cellSize_.y + spacing_.y))));
    }
    // Relies on the order of the Corner values: odd ones are on the right, and the last two are at
    // the bottom.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (startAxis_ == Axis::Horizontal) {
        // The main axis wraps at the full cell count, while the actual counts cover just the cells
        // in use: room for 5 columns with 3 children gives 3 by 1. Alignment and mirroring need
        // the latter.
        cellsPerMainAxis = cellCountX;
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, count));
        actualCellCountY = std::clamp(
            cellCountY, 1, std::max(1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, count));
        actualCellCountX = std::clamp(
            cellCountX, 1, std::max(1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis));
    }
    // The occupied block without padding, which is what gets aligned within the group.
    Vec2 required{actualCellCountX * cellSize_.x + (actualCellCountX - 1) * spacing_.x,
                  actualCellCountY * cellSize_.y + (actualCellCountY - 1) * spacing_.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 cells per row, child 4 lands in column 1 of row 1.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        if (cornerX == 1) {
            // Mirrors the index so filling runs from the right: with 3 columns, column 0 becomes
            // 2.
            px = actualCellCountX - 1 - px;
        }
        if (cornerY == 1) {
            py = actualCellCountY - 1 - py;
        }
        RectTransform& child = *rectChildren_[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
    }
}

} // namespace engine
