// An OBJ file's text split at every line feed into separate writable lines, as the object
// loader hands them to cMesh::LoadOBJ.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace scene3dtest {

class ObjLines {
 public:
  explicit ObjLines(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      auto line = std::make_unique<char[]>(end - start + 1);
      std::memcpy(line.get(), text.data() + start, end - start);
      line[end - start] = 0;
      pointers_.push_back(line.get());
      owned_.push_back(std::move(line));
      start = end + 1;
    }
  }

  uint32_t Count() const { return uint32_t(pointers_.size()); }
  char** Lines() { return pointers_.data(); }

 private:
  std::vector<std::unique_ptr<char[]>> owned_;
  std::vector<char*> pointers_;
};

}  // namespace scene3dtest
