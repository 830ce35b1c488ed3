#pragma once
// Shared-ownership handle of the input-handler framework. Every handle of one object shares one
// heap-allocated use count; the last handle to let go deletes the object through its virtual
// destructor. Handles order and compare by object address, which keys the state machine's table.
//
// Binding a raw pointer that some handle already owns shares that handle's count instead of
// starting a second one, so an object is never deleted twice. The registry of live counts is a
// plain map without locking: handles live on the user-interface thread only.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace corvane::memory {

namespace detail {
// The count of the object at `address` (its complete-object address), or null when no handle
// owns it.
int* findUseCount(const void* address);
// A new count of 1 for the object at `address`, registered until releaseUseCount.
int* createUseCount(const void* address);
// Unregisters and frees the count of the object at `address`.
void releaseUseCount(const void* address, int* count);
}  // namespace detail

template <typename T>
class ref_ptr {
 public:
  ref_ptr() = default;

  // Takes `object` (heap-allocated, may be null) into shared ownership.
  template <typename U>
  explicit ref_ptr(U* object) {
    static_assert(std::is_same_v<U, T> || std::has_virtual_destructor_v<T>,
                  "deleting through a base handle needs a virtual destructor");
    bind(object);
  }

  ref_ptr(const ref_ptr& other) { share(other.object_, other.count_); }

  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ref_ptr(const ref_ptr<U>& other) {
    static_assert(std::is_same_v<U, T> || std::has_virtual_destructor_v<T>,
                  "deleting through a base handle needs a virtual destructor");
    share(other.object_, other.count_);
  }

  ref_ptr(ref_ptr&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)), count_(std::exchange(other.count_, nullptr)) {}

  virtual ~ref_ptr() { release(); }

  // Re-binding to the object already held changes nothing (the count stays as it is).
  ref_ptr& operator=(const ref_ptr& other) {
    if (other.object_ == object_) return *this;
    release();
    share(other.object_, other.count_);
    return *this;
  }

  ref_ptr& operator=(ref_ptr&& other) noexcept {
    if (other.object_ == object_) {
      if (&other != this) other.release();
      return *this;
    }
    release();
    object_ = std::exchange(other.object_, nullptr);
    count_ = std::exchange(other.count_, nullptr);
    return *this;
  }

  // Re-binds to `object` (null empties the handle); binding the object already held does nothing.
  template <typename U>
  void reset(U* object) {
    static_assert(std::is_same_v<U, T> || std::has_virtual_destructor_v<T>,
                  "deleting through a base handle needs a virtual destructor");
    if (object == object_) return;
    release();
    bind(object);
  }
  void reset() { release(); }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Handles of the object, 0 for an empty handle.
  int use_count() const { return count_ ? *count_ : 0; }

 private:
  template <typename U>
  friend class ref_ptr;

  static const void* completeObject(const T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<const void*>(object);
    } else {
      return object;
    }
  }

  void bind(T* object) {
    if (!object) return;
    const void* address = completeObject(object);
    int* count = detail::findUseCount(address);
    if (count) {
      share(object, count);
    } else {
      object_ = object;
      count_ = detail::createUseCount(address);
    }
  }

  void share(T* object, int* count) {
    object_ = object;
    count_ = count;
    if (count_) ++*count_;
  }

  void release() {
    T* object = std::exchange(object_, nullptr);
    int* count = std::exchange(count_, nullptr);
    if (!count || --*count > 0) return;
    detail::releaseUseCount(completeObject(object), count);
    delete object;
  }

  T* object_ = nullptr;
  int* count_ = nullptr;
};

template <typename T>
bool operator==(const ref_ptr<T>& a, const ref_ptr<T>& b) {
  return a.get() == b.get();
}

template <typename T>
bool operator<(const ref_ptr<T>& a, const ref_ptr<T>& b) {
  return std::less<const T*>()(a.get(), b.get());
}

}  // namespace corvane::memory
