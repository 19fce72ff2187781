// The base of every item kept in a 3D physics registry: the ID it is registered under.
#pragma once

#include <compare>
#include <cstdint>

namespace zyr {

class BaseItem {
 public:
  explicit BaseItem(int32_t id) : id(id) {}
  virtual ~BaseItem() = default;
  BaseItem(const BaseItem&) = delete;
  BaseItem& operator=(const BaseItem&) = delete;

  int32_t GetID() const { return id; }
  friend bool operator==(const BaseItem& a, const BaseItem& b) { return a.id == b.id; }
  friend std::strong_ordering operator<=>(const BaseItem& a, const BaseItem& b) { return a.id <=> b.id; }

 private:
  int32_t id;
};

}  // namespace zyr
