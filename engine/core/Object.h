#pragma once
// The base of everything that lives in a scene, and Ref<T>: a weak handle that knows when its
// object has been destroyed, to keep across frames and in callbacks instead of raw pointers.

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a Ref to a destroyed object is dereferenced.
class DestroyedObjectError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from the call to Destroy until the object is gone at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    const std::weak_ptr<const void>& lifeToken() const { return weakLife_; }

protected:
    void MarkDestroyPending() { destroyPending_ = true; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
    std::weak_ptr<const void> weakLife_ = life_;
    bool destroyPending_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) {
            life_ = static_cast<const Object*>(object)->lifeToken();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr once it is gone.
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    bool alive() const { return !life_.expired() && ptr_; }
    explicit operator bool() const { return alive(); }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T& deref() const {
        T* p = get();
        if (!p) {
            throw DestroyedObjectError(ptr_ ? "use of a destroyed object" : "use of an empty Ref");
        }
        return *p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace engine
