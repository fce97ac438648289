#pragma once
// What a tap on a board item does (the bubble message and the bottom bar's description) and
// what a second tap on a selected currency item does (collect it).

namespace game {

class BoardController;
class BoardItemBehaviour;

class BoardItemClickHandler {
public:
    explicit BoardItemClickHandler(BoardController& board) : board_(board) {}

    void Click(BoardItemBehaviour& item);
    void DoubleClick(BoardItemBehaviour& item);

private:
    BoardController& board_;
};

} // namespace game
