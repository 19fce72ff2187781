// String key to u32 value table, used for shader uniform and mesh attribute names. Users store
// an index plus one as the value, so that 0 means that the name is absent.
#pragma once

#include "core/cidregistry.h"

#include <cstdint>

namespace zyr {

struct cNameRegistryNode {
  char* name;  // owned copy of the key
  cNameRegistryNode* next;
  uint32_t value;
  uint32_t nameLength;
};

class cNameRegistry {
 public:
  explicit cNameRegistry(uint32_t requestedBuckets) : m_buckets(requestedBuckets) {}

  uint32_t GetItemCount() const { return m_buckets.ItemCount(); }
  uint32_t GetBucketCount() const { return m_buckets.BucketCount(); }

  // No check for an existing key: a later registration hides an earlier one. A null key does
  // nothing.
  void AddItem(uint32_t value, const char* key);
  // The value of the latest registration of the key (exact bytes), or 0 when absent or null.
  uint32_t GetItem(const char* key) const;
  void ClearAll() { m_buckets.Clear(); }
  // Replaces the contents with copies of other's keys and values: every key then finds what it
  // finds in other.
  void CopyFrom(const cNameRegistry& other);

 private:
  cRegistryBuckets<cNameRegistryNode> m_buckets;
};

}  // namespace zyr
