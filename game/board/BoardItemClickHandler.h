#pragma once
// What a tap on a board item does (the bubble message and the bottom bar's description) and
// what a second tap on a selected currency item does (collect it), and a generator's spawn.

namespace game {

class BoardController;
class BoardItemBehaviour;

class BoardItemClickHandler {
public:
    explicit BoardItemClickHandler(BoardController& board) : board_(board) {}

    void Click(BoardItemBehaviour& item);
    void DoubleClick(BoardItemBehaviour& item);
    // A generator's spawn: the item its rules pick, thrown onto the free cell nearest to it.
    // With no free cell the player is told and nothing spawns; false whenever nothing spawned.
    bool SpawnItem(BoardItemBehaviour& item, bool powerMode);

private:
    BoardController& board_;
};

} // namespace game
