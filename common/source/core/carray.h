// Growable pointer list; the first count slots are in use. It never owns the pointed-to objects.
#pragma once

#include <cstdint>

namespace zyr {

template <class T>
class cArray {
 public:
  explicit cArray(uint32_t capacity) : m_pItems(new T*[capacity]), m_iCapacity(capacity) {}
  ~cArray() { delete[] m_pItems; }
  cArray(const cArray&) = delete;
  cArray& operator=(const cArray&) = delete;

  uint32_t GetCount() const { return m_iCount; }
  uint32_t GetCapacity() const { return m_iCapacity; }
  // The pointer in slot index, or null at or beyond the count.
  T* GetItem(uint32_t index) const { return index < m_iCount ? m_pItems[index] : nullptr; }

  // A full array grows to 2 from a capacity of 0 or 1, else by half: 2, 3, 4, 6, 9, 13, 19 ...
  void Add(T* item) { InsertAt(m_iCount, item); }
  // Slot index (at most the count) takes the item; later items move up one slot.
  void InsertAt(uint32_t index, T* item) {
    if (index > m_iCount) return;
    if (m_iCount + 1 > m_iCapacity) {
      const uint32_t capacity = m_iCapacity < 2 ? 2 : m_iCapacity + m_iCapacity / 2;
      T** items = new T*[capacity];
      for (uint32_t i = 0; i < m_iCount; ++i) items[i] = m_pItems[i];
      delete[] m_pItems;
      m_pItems = items;
      m_iCapacity = capacity;
    }
    for (uint32_t i = m_iCount; i > index; --i) m_pItems[i] = m_pItems[i - 1];
    m_pItems[index] = item;
    ++m_iCount;
  }
  // Later items move down one slot, keeping their order.
  void RemoveAt(uint32_t index) {
    if (index >= m_iCount) return;
    for (uint32_t i = index + 1; i < m_iCount; ++i) m_pItems[i - 1] = m_pItems[i];
    --m_iCount;
  }
  // The last item moves into the freed slot; the order of the others is not kept.
  void RemoveAtUnordered(uint32_t index) {
    if (index >= m_iCount) return;
    m_pItems[index] = m_pItems[--m_iCount];
  }
  void Clear() { m_iCount = 0; }

 private:
  T** m_pItems;
  uint32_t m_iCount = 0;
  uint32_t m_iCapacity;
};

}  // namespace zyr
