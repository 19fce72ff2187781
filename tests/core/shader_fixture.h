// What the shader tests share besides the recording renderer: an error log and views of the
// global shader list.
#pragma once

#include <string>
#include <vector>

#include "support/message_sink.h"
#include "zyr.h"
#include "shaderconstants.h"
#include "zyrshader.h"

namespace shadertest {

using zyr::ZYRShader;

// Collects the reported errors in error mode 1 for the life of the object.
class ErrorLog {
 public:
  ErrorLog() {
    Messages().clear();
    zyr::SetErrorMode(1);
    zyr::SetErrorCallback([](const char* message) { Messages().push_back(message); });
  }
  ~ErrorLog() { zyr::SetErrorCallback(nullptr); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  zyrtest::MessageSink sink_;
};

// The shaders of the global list, head first.
inline std::vector<ZYRShader*> ShaderList() {
  std::vector<ZYRShader*> list;
  for (ZYRShader* shader = ZYRShader::GetFirst(); shader; shader = shader->GetNext()) list.push_back(shader);
  return list;
}

inline bool InList(const ZYRShader* shader) {
  for (ZYRShader* listed = ZYRShader::GetFirst(); listed; listed = listed->GetNext())
    if (listed == shader) return true;
  return false;
}

// The floats a constant value holds; none when it holds no storage.
inline std::vector<float> Floats(const zyr::ZYRShaderConstantValue& value) {
  const float* values = value.GetValues();
  return values ? std::vector<float>(values, values + value.GetStorageFloats()) : std::vector<float>{};
}

// Lighting settings without fog.
inline const zyr::ZYRLightingSettings kNoFog = {0, 0, 0, 0};

}  // namespace shadertest
