/*
 * Rewrites an old-style GLSL vertex and pixel shader pair as GLSL 450 with explicit locations and
 * bindings. Each shader gets its own Pass, which cuts the text into tokens, gathers loose uniforms
 * into one block and then writes the tokens out. The vertex pass must run first: it records its
 * varyings in the shared PairState, where the pixel pass finds their locations. Binding and block
 * counters are shared too, so the pixel shader's numbers continue after the vertex shader's.
 * Tokens and varyings are views, so both source texts must stay unchanged until the conversion
 * ends.
 */
#include "glslparser.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/apperrors.h"
#include "core/zyrstring.h"

namespace zyr {

namespace {

// The three matrix kinds must stay consecutive, because Write computes a matrix's extra locations
// from their distance to kMat2.
enum TokenKind : uint8_t {
  kRemoved = 0,
  kTab = 1,
  kText = 2,
  kVersion = 4,
  kInput = 5,
  kOutput = 6,
  kUniform = 7,
  kSampler = 8,
  kUniformEnd = 9,
  kUniformBlock = 10,
  kPrecision = 11,
  kHighp = 12,
  kMediump = 13,
  kLowp = 14,
  kMain = 15,
  kFragColor = 16,
  kTexture = 17,
  kTextureLod = 18,
  kMat2 = 19,
  kMat3 = 20,
  kMat4 = 21,
  kLineEnd = 22,
};

struct Token {
  TokenKind kind;
  std::string_view text;  // ordinary text; views into the shader text
};

struct Keyword {
  std::string_view word;
  TokenKind kind;
};

constexpr int kMaxVaryings = 32;

// Keywords recognised where only spaces and tabs stand before them, in the order they are tried;
// the sampler forms come before "uniform " so that they win. Kinds 5 and 6 are the vertex pass's.
constexpr Keyword kLineStartKeywords[] = {
    {"#version ", kVersion},
    {"attribute ", kInput},
    {"varying ", kOutput},
    {"uniform sampler", kSampler},
    {"uniform highp sampler", kSampler},
    {"uniform mediump sampler", kSampler},
    {"uniform lowp sampler", kSampler},
    {"uniform ", kUniform},
    {"void main", kMain},
};

// These match at any position in a line, even inside a longer word. MatchesAt ignores case, so
// "texture2d(" also finds texture2D(.
constexpr Keyword kInlineKeywords[] = {
    {"texture2d(", kTexture},
    {"texture2d (", kTexture},
    {"texture2dlod(", kTextureLod},
    {"texture2dlod (", kTextureLod},
    {"precision highp ", kPrecision},
    {"precision mediump ", kPrecision},
    {"precision lowp ", kPrecision},
    {"highp ", kHighp},
    {"mediump ", kMediump},
    {"lowp ", kLowp},
};

// Tried only after a space, so that an identifier merely ending in one of these words is left
// alone.
constexpr Keyword kMatrixKeywords[] = {{"mat2 ", kMat2}, {"mat3 ", kMat3}, {"mat4 ", kMat4}};

// Needs pos <= line.size(), or the unsigned subtraction would wrap. The casts to unsigned char
// keep tolower defined for bytes above 127.
bool MatchesAt(std::string_view line, size_t pos, std::string_view word) {
  if (line.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[pos + i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// The first match wins, so the order of a table is its priority.
const Keyword* FindKeyword(std::string_view line, size_t pos, const Keyword* begin, const Keyword* end) {
  for (const Keyword* keyword = begin; keyword != end; ++keyword)
    if (MatchesAt(line, pos, keyword->word)) return keyword;
  return nullptr;
}

// The text a token stands for inside a gathered uniform declaration and in the output, for the
// kinds that read the same in both.
std::string_view PlainText(const Token& token) {
  switch (token.kind) {
    case kTab: return "\t";
    case kText: return token.text;
    case kFragColor: return "openglFragColor";
    case kTexture: return "texture(";
    case kTextureLod: return "textureLod(";
    case kMat2: return "mat2 ";
    case kMat3: return "mat3 ";
    case kMat4: return "mat4 ";
    // Precision words end up here as empty text, which drops them from gathered uniform
    // declarations.
    default: return {};
  }
}

// Views carry no terminating zero, so the length is passed along.
void Append(ZYRString& out, std::string_view text) {
  if (!text.empty()) out.AppendN(text.data(), uint32_t(text.size()));
}

// What the two passes over a pair share.
struct PairState {
  const char* vertexName;
  const char* pixelName;
  int nextBinding = 0;
  int nextBlock = 0;
  // Declaration text of each vertex output by location, from after the keyword up to its first ";".
  std::string_view varyings[kMaxVaryings];
  // Tells recorded locations from gaps. A mat3 output at location 0 leaves 1 and 2 unset, and
  // their empty views would otherwise be a prefix of every pixel declaration.
  bool varyingSet[kMaxVaryings] = {};
};

// Good for one Convert call, since tokens, block text and counters are not reset.
class Pass {
 public:
  Pass(PairState& pair, bool pixel) : pair_(pair), pixel_(pixel) {}

  bool Convert(std::string_view text, ZYRString& result) {
    Tokenise(text);
    // Write skips the token after kVersion, normally the old number. Here that is the first line
    // end, and the second one ends the new version line.
    if (!hasVersion_)
      tokens_.insert(tokens_.begin(), {Token{kVersion, {}}, Token{kLineEnd, {}}, Token{kLineEnd, {}}});
    GatherUniforms();
    result.SetStr("");
    return Write(result);
  }

 private:
  void Tokenise(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string_view::npos) end = text.size();
      // Empty lines are dropped, so a "\r\n" pair counts as a single break.
      if (end > start) TokeniseLine(text.substr(start, end - start));
      start = end + 1;
    }
  }

  void TokeniseLine(std::string_view line) {
    size_t pos = 0;
    size_t textStart = 0;
    // Tabs become tokens of their own. Spaces after the last tab stay in the ordinary text unless
    // a keyword follows, and spaces before a tab are lost.
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
      if (line[pos] == '\t') {
        tokens_.push_back({kTab, {}});
        textStart = pos + 1;
      }
      ++pos;
    }
    bool uniformLine = false;
    if (const Keyword* keyword = FindKeyword(line, pos, std::begin(kLineStartKeywords), std::end(kLineStartKeywords))) {
      TokenKind kind = keyword->kind;
      // The table is written for the vertex shader, where varying is an output. In the pixel
      // shader varying is an input, so the two kinds trade places.
      if (pixel_ && (kind == kInput || kind == kOutput)) kind = kind == kInput ? kOutput : kInput;
      if (kind == kVersion) hasVersion_ = true;
      uniformLine = kind == kUniform;
      tokens_.push_back({kind, {}});
      pos += keyword->word.size();
      textStart = pos;
    }
    while (pos < line.size()) {
      const Keyword* keyword = nullptr;
      if (pos > 0 && line[pos - 1] == ' ')
        keyword = FindKeyword(line, pos, std::begin(kMatrixKeywords), std::end(kMatrixKeywords));
      if (!keyword) keyword = FindKeyword(line, pos, std::begin(kInlineKeywords), std::end(kInlineKeywords));
      if (!keyword && pixel_ && MatchesAt(line, pos, "gl_FragColor")) {
        static constexpr Keyword kFragColorKeyword = {"gl_FragColor", kFragColor};
        keyword = &kFragColorKeyword;
        // Set while tokenising, so Write already knows at main whether an output must be declared,
        // although the uses come later in the text.
        usesFragColor_ = true;
      }
      if (!keyword) {
        ++pos;
        continue;
      }
      // Flushes the ordinary text gathered since the last token. "uniform mat4 m;" becomes
      // kUniform, kMat4, the text "m;", kUniformEnd and kLineEnd.
      if (pos > textStart) tokens_.push_back({kText, line.substr(textStart, pos - textStart)});
      tokens_.push_back({keyword->kind, {}});
      pos += keyword->word.size();
      textStart = pos;
    }
    if (pos > textStart) tokens_.push_back({kText, line.substr(textStart, pos - textStart)});
    if (uniformLine) tokens_.push_back({kUniformEnd, {}});
    tokens_.push_back({kLineEnd, {}});
  }

  // Every loose uniform declaration moves into one block that stands where the first one was.
  void GatherUniforms() {
    size_t firstLine = 0;
    bool found = false;
    size_t lineStart = 0;
    for (size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].kind == kLineEnd) {
        lineStart = i + 1;
        continue;
      }
      if (tokens_[i].kind != kUniform) continue;
      // The body gets one tab-indented line per declaration, without the word uniform, which the
      // block itself supplies.
      blockBody_.AppendByte('\t');
      size_t end = i + 1;
      for (; end < tokens_.size() && tokens_[end].kind != kUniformEnd; ++end) Append(blockBody_, PlainText(tokens_[end]));
      blockBody_.AppendByte('\n');
      // The declaration's line, its end marker and the line end after it.
      for (size_t k = lineStart; k <= end + 1 && k < tokens_.size(); ++k) tokens_[k].kind = kRemoved;
      if (!found) firstLine = lineStart;
      found = true;
      // Resumes after the removed line end, so lineStart again points at the first token of a
      // line.
      i = end + 1;
      lineStart = i + 1;
    }
    // The first removed token is revived as the block. This waits until the loop is done, when the
    // body holds all declarations.
    if (found) tokens_[firstLine].kind = kUniformBlock;
  }

  // The first ordinary text after the keyword at index, on the same line.
  std::string_view DeclarationAfter(size_t index) const {
    for (size_t i = index + 1; i < tokens_.size() && tokens_[i].kind != kLineEnd; ++i)
      if (tokens_[i].kind == kText) return tokens_[i].text;
    return {};
  }

  bool WriteVertexOutput(size_t index, ZYRString& out) {
    if (nextOutput_ >= kMaxVaryings) {
      ReportMessage("Error", __FILE__, __LINE__, "Vertex shader \"%s\" varyings exceed limit of 32 vec4",
                    pair_.vertexName);
      return false;
    }
    std::string_view declaration = DeclarationAfter(index);
    const size_t semicolon = declaration.find(';');
    // Cutting after the semicolon keeps trailing comments out of the comparison. Keeping the
    // semicolon itself stops "vec2 uv;" from matching "vec2 uv2;".
    if (semicolon != std::string_view::npos) declaration = declaration.substr(0, semicolon + 1);
    pair_.varyings[nextOutput_] = declaration;
    pair_.varyingSet[nextOutput_] = true;
    WriteLocation(out, "layout(location = %d) out ", nextOutput_++);
    lastCounter_ = &nextOutput_;
    return true;
  }

  bool WritePixelInput(size_t index, ZYRString& out) {
    const std::string_view declaration = DeclarationAfter(index);
    for (int location = 0; location < kMaxVaryings; ++location) {
      if (!pair_.varyingSet[location] || !declaration.starts_with(pair_.varyings[location])) continue;
      WriteLocation(out, "layout(location = %d) in ", location);
      // The location came from the vertex shader, so nextInput_ numbers nothing in this pass.
      // Pointing at it keeps a matrix input from advancing nextOutput_.
      lastCounter_ = &nextInput_;
      return true;
    }
    ReportMessage("Error", __FILE__, __LINE__,
                  "Pixel shader \"%s\" has varying \"%.*s\" that does not exist in the vertex shader", pair_.pixelName,
                  int(declaration.size()), declaration.data());
    return false;
  }

  static void WriteLocation(ZYRString& out, const char* format, int location) {
    ZYRString line;
    line.Format(format, location);
    out.Append(line);
  }

  void WriteBinding(ZYRString& out, TokenKind kind) {
    ZYRString line;
    if (kind == kSampler) {
      line.Format("layout(binding = %d) uniform sampler", pair_.nextBinding);
    } else {
      // Two letters count in base 26: 0 gives AA, 1 gives AB and 26 gives BA. Since the counter is
      // shared by the pair, the vertex and pixel blocks get different names.
      const char name[3] = {char('A' + pair_.nextBlock / 26), char('A' + pair_.nextBlock % 26), 0};
      line.Format("layout(binding = %d) uniform %s\n{\n", pair_.nextBinding, name);
      line.Append(blockBody_);
      line.Append("};\n");
    }
    out.Append(line);
    // Samplers advance the block counter as well. With a block in the vertex shader and then a
    // sampler and a block in the pixel shader, the bindings are 0, 1 and 2 and the blocks AA and
    // AC.
    ++pair_.nextBinding;
    ++pair_.nextBlock;
  }

  // On failure the output keeps what was written before the failing declaration.
  bool Write(ZYRString& out) {
    TokenKind previous = kRemoved;
    for (size_t i = 0; i < tokens_.size(); ++i) {
      const Token& token = tokens_[i];
      switch (token.kind) {
        case kRemoved:
        case kUniform:
        case kUniformEnd:
        case kHighp:
        case kMediump:
        case kLowp:
          // Skips the update of previous below, so in "attribute highp mat4 m;" the matrix still
          // directly follows the input.
          continue;
        case kVersion:
          out.Append("#version 450");
          ++i;  // the old version number
          break;
        case kInput:
          if (pixel_) {
            if (!WritePixelInput(i, out)) return false;
          } else {
            WriteLocation(out, "layout(location = %d) in ", nextInput_++);
            lastCounter_ = &nextInput_;
          }
          break;
        case kOutput:
          if (!pixel_) {
            if (!WriteVertexOutput(i, out)) return false;
          } else {
            WriteLocation(out, "layout(location = %d) out ", nextOutput_++);
            lastCounter_ = &nextOutput_;
          }
          break;
        case kSampler:
        case kUniformBlock:
          WriteBinding(out, token.kind);
          break;
        case kPrecision:
          // Whatever precision was named, highp is written; the type follows as ordinary text.
          out.Append("precision highp ");
          break;
        case kMain:
          // Declares the variable that replaces gl_FragColor just before main, at the next free
          // output location.
          if (pixel_ && usesFragColor_)
            WriteLocation(out, "layout(location = %d) out vec4 openglFragColor;\r\n\r\n", nextOutput_++);
          out.Append("void main");
          break;
        // Writing the declaration already took one location, so only the other columns are added:
        // a mat3 output at location 2 adds 20 - 19 + 1 = 2, and the next output gets 5.
        case kMat2:
        case kMat3:
        case kMat4:
          // As the type of an input or output a matrix takes one location per column.
          if (previous == kInput || previous == kOutput) *lastCounter_ += token.kind - kMat2 + 1;
          Append(out, PlainText(token));
          break;
        case kLineEnd:
          out.Append("\r\n");
          break;
        default:
          Append(out, PlainText(token));
          break;
      }
      previous = token.kind;
    }
    return true;
  }

  PairState& pair_;
  const bool pixel_;
  std::vector<Token> tokens_;
  ZYRString blockBody_;
  bool hasVersion_ = false;
  bool usesFragColor_ = false;
  int nextInput_ = 0;
  int nextOutput_ = 0;
  int* lastCounter_ = &nextInput_;  // the counter of the input or output written last
};

}  // namespace

bool ConvertToGLSL450(const char* vertexText, const char* pixelText, ZYRString& vertexResult,
                      ZYRString& pixelResult, const char* vertexName, const char* pixelName) {
  PairState pair;
  pair.vertexName = vertexName ? vertexName : "Unknown";
  pair.pixelName = pixelName ? pixelName : "Unknown";
  // If the vertex pass fails, the pixel pass does not run and pixelResult is left as it was. A
  // null text is converted like an empty one.
  return Pass(pair, false).Convert(vertexText ? vertexText : "", vertexResult) &&
         Pass(pair, true).Convert(pixelText ? pixelText : "", pixelResult);
}

}  // namespace zyr
