#pragma once
// The street's placeholder pictures while it has no art: one painted decoration per slot of a
// shop front ("Img/Deco/{group}_{n}", n from 1 within the group), the shop's awning and the
// sky and pavement behind the row. Files under assets/img still win.

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace game {

class OutGameArt {
public:
    // Registers the painters with the current engine's Resources module.
    static void Register();

    static std::string Deco(int group, int n);
    static constexpr std::string_view kAwning = "Img/Street/Awning";
    // A floor's shop front, "Img/Build/BLD<floor id>".
    static constexpr std::string_view kBuildPrefix = "Img/Build/BLD";
    static constexpr std::string_view kStreet = "Img/Street/Backdrop";
    // The auto-collect cat and the rewarded-ad cart.
    static constexpr std::string_view kHolyCat = "Img/Street/HolyCat";
    static constexpr std::string_view kCart = "Img/Street/Cart";

    // Each floor's own colour, by id (the row repeats its colours past the eighth).
    static engine::Color FloorColor(int id);
};

} // namespace game
