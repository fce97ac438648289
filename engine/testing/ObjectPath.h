#pragma once
// How scripts and tests name objects: names from a scene root joined with '/', searched in the
// active scene and then among the objects kept across loads; a leading "//" searches by name
// anywhere instead.

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace engine::testing {

class ObjectPath {
public:
    // "Canvas/Panel/btnClose": from a root of the active scene, then of the kept objects.
    // "//btnClose": the first active object of that name, depth first; when no active one
    // exists, the first of that name at all (so a script can see that it is inactive).
    // "//Panel/btnClose": below the first "Panel" found that way.
    static GameObject* Find(std::string_view path);

    // Every object of the active scene and then of the kept objects, active or not, parents
    // before their children, children in sibling order.
    static void ForEach(const std::function<void(GameObject&)>& visit);
};

} // namespace engine::testing
