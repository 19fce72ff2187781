// Pointer array indexed by slot number (a texture stage) that knows its highest occupied slot.
// It grows exactly to the highest slot set and never owns the pointed-to objects.
#pragma once

#include <cstdint>

namespace zyr {

template <class T>
class cSparseArray {
 public:
  explicit cSparseArray(uint32_t capacity) : m_pItems(new T*[capacity]()), m_iCapacity(capacity) {}
  ~cSparseArray() { delete[] m_pItems; }
  cSparseArray(const cSparseArray&) = delete;
  cSparseArray& operator=(const cSparseArray&) = delete;

  // Null for an empty slot; a slot at or beyond the capacity is empty.
  T* GetItem(uint32_t index) const { return index < m_iCapacity ? m_pItems[index] : nullptr; }
  // The highest slot that holds a pointer, -1 when none does; lower slots may be null.
  int32_t GetHighestUsed() const { return m_iHighestUsed; }
  uint32_t GetCapacity() const { return m_iCapacity; }

  // Makes room for at least count slots, exactly count when it grows; new slots are null.
  void Resize(uint32_t count) {
    if (m_iCapacity >= count) return;
    T** items = new T*[count]();
    for (uint32_t i = 0; i < m_iCapacity; ++i) items[i] = m_pItems[i];
    delete[] m_pItems;
    m_pItems = items;
    m_iCapacity = count;
  }

  // Stores or clears a slot. A slot above 0x7FFFFFFF cannot be the highest used index and is
  // ignored (slot 0xFFFFFFFF would otherwise resize to 0 slots and be written out of bounds).
  void SetItem(uint32_t index, T* item) {
    if (index > uint32_t(INT32_MAX)) return;
    if (item) {
      if (index >= m_iCapacity) Resize(index + 1);
      m_pItems[index] = item;
      if (int32_t(index) > m_iHighestUsed) m_iHighestUsed = int32_t(index);
      return;
    }
    if (index >= m_iCapacity) return;
    m_pItems[index] = nullptr;
    if (int32_t(index) != m_iHighestUsed) return;
    while (m_iHighestUsed >= 0 && !m_pItems[m_iHighestUsed]) --m_iHighestUsed;
  }

 private:
  T** m_pItems;
  int32_t m_iHighestUsed = -1;
  uint32_t m_iCapacity;
};

}  // namespace zyr
