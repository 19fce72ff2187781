// A constant value into its member's place in a uniform buffer, by the member's array and
// matrix strides; one block copy when the value is packed as the buffer is.
#include <cstring>

#include "core/apperrors.h"
#include "shaderconstants.h"
#include "vulkanbindings.h"

namespace zyr {

// Copies as many elements as both sides have: a shorter array leaves the rest of the uniform as it
// was, a longer one is cut. The member's type sets the shape, and the value has only to hold
// enough floats for it.
bool CopyConstantValue(const VulkanUniformMember& member, const ZYRShaderConstantValue& value, uint8_t* buffer) {
  if (member.type < ZYRShaderConstantValue::kTypeFloat || member.type > ZYRShaderConstantValue::kTypeMat4) {
    ReportMessage("Error", __FILE__, __LINE__, "Unrecognised shader constant type");
    return false;
  }
  const bool matrix = member.type >= ZYRShaderConstantValue::kTypeMat2;
  const uint32_t columns = matrix ? member.type - 3u : 1;  // mat2 2, mat3 3, mat4 4
  const uint32_t rows = matrix ? columns : member.type;
  const uint32_t columnBytes = rows * 4;
  const uint32_t elementBytes = columns * columnBytes;
  const uint32_t valueElements =
      value.IsArray() ? static_cast<const ZYRShaderConstantArray&>(value).GetElementCount() : 1;
  const uint32_t elements = member.elementCount < valueElements ? member.elementCount : valueElements;
  const uint32_t floats = elements * columns * rows;
  if (value.GetStorageFloats() < floats || !value.GetValues()) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Shader constant value holds %u floats but its uniform needs %u, the value was not used",
                  value.GetStorageFloats(), floats);
    return false;
  }
  // A stride below 4 counts as not given and becomes 16, the column spacing of std140.
  const uint32_t matrixStride = !matrix ? columnBytes : member.matrixStride < 4 ? 16 : member.matrixStride;
  const auto* source = reinterpret_cast<const uint8_t*>(value.GetValues());
  uint8_t* destination = buffer + member.offset;
  // A mat4 at stride 16 has 16-byte columns and goes as one block of 64 bytes. A mat3 has 12-byte
  // columns, so at stride 16 they land at 0, 16 and 32 while the source advances by 12. An array
  // of three-float elements with arrayStride 16 takes the loop too.
  if (matrixStride == columnBytes && (elements == 1 || member.arrayStride == elementBytes)) {
    std::memcpy(destination, source, size_t(elements) * elementBytes);
    return true;
  }
  for (uint32_t e = 0; e < elements; ++e)
    for (uint32_t c = 0; c < columns; ++c)
      std::memcpy(destination + size_t(e) * member.arrayStride + c * matrixStride,
                  source + (size_t(e) * columns + c) * columnBytes, columnBytes);
  return true;
}

}  // namespace zyr
