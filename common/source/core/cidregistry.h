// Hash registries from an ID or a string key to an object pointer: a fixed power-of-two
// array of singly linked chains that never grows. A registry holds pointers; it never creates,
// copies or deletes the objects.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace zyr {

// The smallest power of two not below max(2, requested). A request above 0x7FFFFFFF is a
// negative count passed as unsigned; it gets the smallest table instead of 2^31 buckets (16 GiB).
constexpr uint32_t RegistryBucketCount(uint32_t requested) {
  if (requested > 0x7FFFFFFFu) return 2;
  return std::bit_ceil(requested < 2 ? 2u : requested);
}

// The bucket of an ID, or of a string key's hash, in a table of 2^shift buckets.
constexpr uint32_t RegistryBucket(uint32_t key, uint32_t shift) {
  const uint32_t h = key ^ (key >> 16);
  return (h ^ (h >> shift)) & ((uint32_t(1) << shift) - 1);
}

// 32-bit FNV-1a of a zero-terminated key, with each byte sign-extended before it enters, so a
// byte of 0x80 or more also flips the upper 24 bits. Stores the key's length in bytes.
inline uint32_t RegistryHash(const char* key, uint32_t& length) {
  uint32_t hash = 0x811C9DC5u;
  const char* p = key;
  for (; *p; ++p) hash = (hash ^ uint32_t(int32_t(static_cast<signed char>(*p)))) * 0x01000193u;
  length = uint32_t(p - key);
  return hash;
}

// The bucket array shared by cIdRegistry and cNameRegistry. Node is a struct with the fields
// name (owned key copy or null), next and nameLength. Nodes are made side by side in blocks of
// the table's own, so looking up IDs registered in order reads memory in order; a freed node is
// reused first, and the blocks go when the last node does.
template <class Node>
class cRegistryBuckets {
 public:
  explicit cRegistryBuckets(uint32_t requested)
      : m_iBucketCount(RegistryBucketCount(requested)),
        m_iShift(uint32_t(std::countr_zero(m_iBucketCount))),
        m_pHeads(new Node*[m_iBucketCount]()) {}
  ~cRegistryBuckets() {
    Clear();
    delete[] m_pHeads;
  }
  cRegistryBuckets(const cRegistryBuckets&) = delete;
  cRegistryBuckets& operator=(const cRegistryBuckets&) = delete;

  uint32_t BucketCount() const { return m_iBucketCount; }
  uint32_t ItemCount() const { return m_iItemCount; }
  uint32_t BucketOf(uint32_t key) const { return RegistryBucket(key, m_iShift); }
  Node* Head(uint32_t bucket) const { return m_pHeads[bucket]; }

  // A zeroed node, not yet in a chain.
  Node* NewNode() {
    Node* node = m_pFree;
    if (node) {
      m_pFree = node->next;
    } else {
      if (!m_pBlock || m_iBlockUsed == m_pBlock->capacity) {
        const uint32_t capacity = m_pBlock ? std::min(m_pBlock->capacity * 2, kMaxBlockNodes) : kFirstBlockNodes;
        m_pBlock = new (::operator new(sizeof(Block) + sizeof(Node) * capacity)) Block{m_pBlock, capacity};
        m_iBlockUsed = 0;
      }
      node = reinterpret_cast<Node*>(m_pBlock + 1) + m_iBlockUsed++;
    }
    return new (node) Node{};
  }

  void Push(Node* node, uint32_t bucket) {
    node->next = m_pHeads[bucket];
    m_pHeads[bucket] = node;
    ++m_iItemCount;
  }

  // The link that points at the first node of the bucket accepted by match, or null.
  template <class Match>
  Node** FindLink(uint32_t bucket, Match match) const {
    for (Node** link = &m_pHeads[bucket]; *link; link = &(*link)->next)
      if (match(**link)) return link;
    return nullptr;
  }

  // The link of the first node with the string key (exact bytes), or null; a null key finds nothing.
  Node** FindNamed(const char* key) const {
    if (!key || !m_iItemCount) return nullptr;
    uint32_t length;
    const uint32_t bucket = BucketOf(RegistryHash(key, length));
    return FindLink(bucket, [&](const Node& node) {
      return node.name && node.nameLength == length && std::memcmp(node.name, key, length) == 0;
    });
  }

  // A new zeroed node at the head of the key's chain, holding its own copy of the key.
  Node* AddNamed(const char* key) {
    uint32_t length;
    const uint32_t bucket = BucketOf(RegistryHash(key, length));
    Node* node = NewNode();
    node->name = new char[size_t(length) + 1];
    std::memcpy(node->name, key, size_t(length) + 1);
    node->nameLength = length;
    Push(node, bucket);
    return node;
  }

  // Unlinks and frees the node that link points at.
  void Remove(Node** link) {
    Node* node = *link;
    *link = node->next;
    --m_iItemCount;
    Free(node);
    if (!m_iItemCount) FreeBlocks();
  }

  void Clear() {
    if (!m_iItemCount) return;
    for (uint32_t b = 0; b < m_iBucketCount; ++b) {
      for (Node* node = m_pHeads[b]; node; node = node->next) delete[] node->name;
      m_pHeads[b] = nullptr;
    }
    m_iItemCount = 0;
    FreeBlocks();
  }

 private:
  static constexpr uint32_t kFirstBlockNodes = 8;
  static constexpr uint32_t kMaxBlockNodes = 1024;
  // A block's header; its nodes follow it.
  struct alignas(Node) Block {
    Block* next;
    uint32_t capacity;
  };

  void Free(Node* node) {
    delete[] node->name;
    node->next = m_pFree;
    m_pFree = node;
  }

  void FreeBlocks() {
    while (Block* block = m_pBlock) {
      m_pBlock = block->next;
      ::operator delete(block);
    }
    m_pFree = nullptr;
    m_iBlockUsed = 0;
  }

  uint32_t m_iBucketCount;
  uint32_t m_iShift;
  Node** m_pHeads;
  uint32_t m_iItemCount = 0;
  Block* m_pBlock = nullptr;  // the newest
  uint32_t m_iBlockUsed = 0;  // nodes taken from the newest block
  Node* m_pFree = nullptr;    // freed nodes, linked through next
};

template <class T>
struct cIdRegistryNode {
  char* name;  // owned copy of a string key; null for an ID key
  cIdRegistryNode* next;
  T* item;
  uint32_t id;
  uint32_t nameLength;
};

// One registry per kind of engine object. Keys are either IDs or strings, never both in one
// registry. A node whose item is null reads as absent. The built-in iteration always holds the
// node it returns next, so a loop may remove the item it has just received (or any other) and
// go on; there is one iteration per registry, so loops over the same registry must not nest.
template <class T>
class cIdRegistry {
 public:
  // The highest ID of a new or emptied registry: issued IDs start just above it.
  static constexpr uint32_t kBaseID = 100000;
  // The largest ID the highest-ID mark may hold, and the bound every caller passes to GetFreeID.
  static constexpr uint32_t kMaxID = 0x7FFFFFFF;

  explicit cIdRegistry(uint32_t requestedBuckets) : m_buckets(requestedBuckets) {}

  uint32_t GetItemCount() const { return m_buckets.ItemCount(); }
  uint32_t GetBucketCount() const { return m_buckets.BucketCount(); }

  // No check for an existing key: a later registration hides an earlier one until removed.
  void AddItem(T* item, uint32_t id) {
    Node* node = m_buckets.NewNode();
    node->item = item;
    node->id = id;
    m_buckets.Push(node, m_buckets.BucketOf(id));
    if (id > m_iHighestID) m_iHighestID = id;
    if (m_iHighestID > kMaxID) m_iHighestID = kBaseID;
  }

  void AddItem(T* item, const char* key) {
    if (key) m_buckets.AddNamed(key)->item = item;
  }

  T* GetItem(uint32_t id) const {
    Node** link = FindID(id);
    return link ? (*link)->item : nullptr;
  }

  T* GetItem(const char* key) const {
    Node** link = m_buckets.FindNamed(key);
    return link ? (*link)->item : nullptr;
  }

  // Unregisters the latest registration of the key and returns its item, or null when absent.
  T* RemoveItem(uint32_t id) { return Remove(FindID(id)); }
  T* RemoveItem(const char* key) { return Remove(m_buckets.FindNamed(key)); }

  T* GetFirst() {
    if (!m_buckets.ItemCount()) return nullptr;
    SeekFrom(0);
    return GetNext();
  }

  // Null items are passed over here as in GetFirst: a null in mid-walk would end the caller's loop.
  T* GetNext() {
    while (m_pIterNode) {
      T* item = m_pIterNode->item;
      Advance();
      if (item) return item;
    }
    return nullptr;
  }

  // The first ID from the highest ID + 1 upward (wrapping from max to 1) that holds no item, or
  // 0 when every ID up to max is taken. Nothing is reserved.
  uint32_t GetFreeID(uint32_t max) const {
    if (!max) return 0;  // no ID lies in 1..0, and the search below would never meet its stop value
    uint32_t id = m_iHighestID + 1;
    uint32_t stop = m_iHighestID;
    if (id > max) {
      id = 1;
      stop = max;
    }
    while (m_buckets.ItemCount() && IsUsed(id)) {
      if (id == stop) return 0;
      id = id >= max ? 1 : id + 1;
    }
    return id;
  }

  void ClearAll() {
    m_buckets.Clear();
    m_iHighestID = kBaseID;
    m_pIterNode = nullptr;
    m_iIterBucket = 0;
  }

 private:
  using Node = cIdRegistryNode<T>;

  Node** FindID(uint32_t id) const {
    return m_buckets.FindLink(m_buckets.BucketOf(id),
                              [id](const Node& node) { return !node.name && node.id == id; });
  }

  bool IsUsed(uint32_t id) const {
    for (Node* node = m_buckets.Head(m_buckets.BucketOf(id)); node; node = node->next)
      if (!node->name && node->id == id && node->item) return true;
    return false;
  }

  T* Remove(Node** link) {
    if (!link) return nullptr;
    if (*link == m_pIterNode) Advance();
    T* item = (*link)->item;
    m_buckets.Remove(link);
    return item;
  }

  // Puts the iterator on the head of the first non-empty bucket from bucket on, or clears it.
  void SeekFrom(uint32_t bucket) {
    for (; bucket < m_buckets.BucketCount(); ++bucket) {
      if (Node* head = m_buckets.Head(bucket)) {
        m_pIterNode = head;
        m_iIterBucket = bucket;
        return;
      }
    }
    m_pIterNode = nullptr;
    m_iIterBucket = 0;
  }

  void Advance() {
    if (m_pIterNode->next)
      m_pIterNode = m_pIterNode->next;
    else
      SeekFrom(m_iIterBucket + 1);
  }

  cRegistryBuckets<Node> m_buckets;
  Node* m_pIterNode = nullptr;
  uint32_t m_iIterBucket = 0;
  uint32_t m_iHighestID = kBaseID;
};

}  // namespace zyr
