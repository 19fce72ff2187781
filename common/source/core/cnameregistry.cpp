#include "core/cnameregistry.h"

#include <vector>

namespace zyr {

void cNameRegistry::AddItem(uint32_t value, const char* key) {
  if (key) m_buckets.AddNamed(key)->value = value;
}

uint32_t cNameRegistry::GetItem(const char* key) const {
  cNameRegistryNode** link = m_buckets.FindNamed(key);
  return link ? (*link)->value : 0;
}

void cNameRegistry::CopyFrom(const cNameRegistry& other) {
  if (&other == this) return;
  ClearAll();
  // Nodes of one key share a chain; adding each chain from its tail keeps the newest one in
  // front, also when the two tables differ in size.
  std::vector<const cNameRegistryNode*> chain;
  for (uint32_t b = 0; b < other.m_buckets.BucketCount(); ++b) {
    chain.clear();
    for (const cNameRegistryNode* node = other.m_buckets.Head(b); node; node = node->next)
      chain.push_back(node);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) AddItem((*it)->value, (*it)->name);
  }
}

}  // namespace zyr
