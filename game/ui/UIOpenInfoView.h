#pragma once
// The way every screen opens the item book for an item: the book is registered under
// "itemCollection" and answers SetItem; the opener refills it and opens it at once or through
// the opening queue. As a component it is the info button of an item picture, which opens the
// book for the item it was given.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "game/data/tables/ItemData.h"

namespace game {

class ViewController;

// What the item book offers its openers.
class IItemBook {
public:
    virtual ~IItemBook() = default;
    // Fills the book for the item; the caller opens it.
    virtual ViewController& SetItem(int32_t group, int32_t value) = 0;
};

// The first-sight popup of a generator, registered as "newOriginItem".
class INewItemPopups {
public:
    virtual ~INewItemPopups() = default;
    // Shows the popup for a generator placed for the first time, when it has something to say.
    virtual void ShowNewOrigin(const BoardItemProperty& generator) = 0;
};

// The first-sight popup of a magic tool, registered as "newMagicItem".
class INewMagicToolPopup {
public:
    virtual ~INewMagicToolPopup() = default;
    // Queues the popup for a tool seen for the first time: it shows once the screens queued
    // before it (the item book on the tool) have closed, one tool at a time.
    virtual void ShowNewMagicTool(const BoardItemProperty& tool) = 0;
};

class UIOpenInfoView : public engine::Component {
public:
    static constexpr const char* kBookName = "itemCollection";
    static constexpr const char* kNewOriginName = "newOriginItem";
    static constexpr const char* kNewMagicName = "newMagicItem";

    // Hands a generator placed for the first time to its popup; nothing without one.
    static void OpenNewOriginItem(const BoardItemProperty& generator);
    // Hands a magic tool seen for the first time to its popup; nothing without one.
    static void OpenNewMagicItem(const BoardItemProperty& tool);

    // Opens the book for the item; false when there is no book (logged).
    static bool OpenItemBook(int32_t group, int32_t value, bool immediate = true);

    // The item identity "group_value" the button opens.
    void SetItemValue(std::string value) { itemValue_ = std::move(value); }
    const std::string& itemValue() const { return itemValue_; }
    // The button's tap: an identity that does not read as "group_value" is logged and ignored.
    void OnClick();

protected:
    void Awake() override;

private:
    std::string itemValue_;
    engine::Subscription click_;
};

} // namespace game
