// The document is scanned once, collecting the arrays, accessors and input sets with the spans of
// their index lists; the references between them are followed afterwards, since a document may
// name what it defines later. Everything kept is bounded by the document's size.
#include "scene3d/colladacheck.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "scene3d/colladascan.h"

namespace zyr {
namespace {

// Counts and indices above this are refused as numbers: no document of a loadable size holds so
// many values, and products of two of them stay far from overflow.
constexpr uint64_t kMaxNumber = uint64_t(1) << 31;

// Takes ASCII digits alone and, unlike the C library's isdigit, is defined for negative char
// values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Calls use on each whitespace-separated token until it returns false; false then.
template <typename Use>
bool EachToken(std::string_view text, Use use) {
  // Text that is empty or all spaces gives true without a call of use, so a caller that needs
  // values must count the tokens itself.
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsXmlSpace(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsXmlSpace(text[i])) ++i;
    // Trailing spaces leave start equal to i, and no empty token is passed on. A refused token
    // ends the walk, so a count kept by the caller is then incomplete.
    if (i > start && !use(text.substr(start, i - start))) return false;
  }
  return true;
}

std::optional<uint64_t> Unsigned(std::string_view token) {
  // Ten digits hold the limit, 2147483648, and cannot overflow the 64-bit sum, so the range is
  // tested once, after the loop. A sign, a point or an empty token gives nullopt.
  if (token.empty() || token.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : token) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
  }
  if (value > kMaxNumber) return std::nullopt;
  return value;
}

// The index of the first character from i on that is no digit, or the token's size; it equals i
// when no digit stands there.
size_t Digits(std::string_view token, size_t i) {
  while (i < token.size() && IsDigit(token[i])) ++i;
  return i;
}

bool IsInteger(std::string_view token) {
  const size_t start = !token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0;
  // A lone sign is refused here: its size, 1, does not exceed start, also 1.
  return token.size() > start && Digits(token, start) == token.size();
}

// A decimal number with an optional sign, fraction and exponent; no names such as "nan". Some
// exporters write the fraction after a comma.
bool IsFloat(std::string_view token) {
  size_t i = !token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0;
  const size_t whole = Digits(token, i);
  size_t end = whole;
  if (end < token.size() && (token[end] == '.' || token[end] == ',')) end = Digits(token, end + 1);
  // The separator is taken off the span after the sign: for "-1.5" end is 4 and i is 1, and 4 - 1
  // - 1 leaves two digits, while "." leaves none. Digits on one side are enough, so "5." and ".5"
  // pass.
  if (end - i - (end > whole ? 1 : 0) == 0) return false;  // no digit at all
  if (end < token.size() && (token[end] == 'e' || token[end] == 'E')) {
    size_t exponent = end + 1;
    if (exponent < token.size() && (token[exponent] == '-' || token[exponent] == '+')) ++exponent;
    end = Digits(token, exponent);
    // The exponent mark needs a digit after it, so "1e" and "1e+" are refused.
    if (end == exponent) return false;
  }
  return end == token.size();
}

// Null when the attribute is absent, which callers treat differently from a damaged value. The
// pointer reaches into the scanner's list, which the next start tag refills, so a value to be kept
// has to be copied.
const std::string* Attribute(const std::vector<XmlAttribute>& attributes, std::string_view name) {
  for (const XmlAttribute& a : attributes)
    if (a.name == name) return &a.value;
  return nullptr;
}

// Cut to 64 bytes so that a long id does not swell the message.
std::string Quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 64)) + "\""; }

// Both flags are false for a bool_array: its values are counted, but an input that reads it is
// refused.
struct Array {
  uint64_t values;
  bool numbers, names;
};

// Describes count items that begin at offset and lie stride values apart in the array. The width
// is the sum of the accessor's parameters, the values one item takes.
struct Accessor {
  std::string array;
  uint64_t count, stride, offset, width;
  bool numbers = false, names = false;  // what its array holds, once resolved
};

struct Input {
  std::string semantic, source;
  std::optional<uint64_t> offset;
};

// An element whose inputs read sources: a mesh's vertices or primitives, a skin's joints or
// weights, an animation sampler or morph targets.
struct InputSet {
  // A name from kInputSets, since CheckSet dereferences what FindKind returns for it.
  std::string_view kind;
  std::optional<uint64_t> count;
  std::vector<Input> inputs;
  // Views into the scanned text, parsed in CheckSet once the sizes of the sources are known; the
  // text must outlive the set.
  std::vector<std::string_view> lists;  // <p>, <h> or <v>
  uint64_t primitives = 0;              // the <p> lists
  std::optional<std::string_view> vcount;
};

// How an input set's count relates to its index lists.
enum class Counted { kNot, kPerItem, kByVertexCounts, kByLists };

struct Kind {
  std::string_view name;
  Counted counted;
  uint64_t perItem;  // vertices per counted item, for kPerItem
};

// The table both selects the elements that open an input set and tells CheckSet how to test their
// count.
constexpr Kind kInputSets[] = {
    {"vertices", Counted::kNot, 0},           {"joints", Counted::kNot, 0},
    {"sampler", Counted::kNot, 0},            {"targets", Counted::kNot, 0},
    {"triangles", Counted::kPerItem, 3},      {"lines", Counted::kPerItem, 2},
    {"polylist", Counted::kByVertexCounts, 0}, {"vertex_weights", Counted::kByVertexCounts, 0},
    {"polygons", Counted::kByLists, 0},       {"linestrips", Counted::kByLists, 0},
    {"trifans", Counted::kByLists, 0},        {"tristrips", Counted::kByLists, 0},
};

const Kind* FindKind(std::string_view name) {
  for (const Kind& kind : kInputSets)
    if (kind.name == name) return &kind;
  return nullptr;
}

// Elements whose text is split into tokens and held against their count attribute.
constexpr std::string_view kArrays[] = {"float_array", "int_array",    "Name_array", "IDREF_array",
                                        "bool_array",  "SIDREF_array", "token_array"};

// Values per parameter of an accessor: matrices and vectors take several.
uint64_t ParamWidth(const std::string* type) {
  static constexpr struct {
    std::string_view type;
    uint64_t width;
  } kWide[] = {{"float2", 2}, {"float3", 3}, {"float4", 4}, {"float2x2", 4}, {"float3x3", 9}, {"float4x4", 16}};
  // A float4x4 parameter takes 16 values, so its accessor needs a stride of at least 16. A missing
  // type, or one outside the table, counts as a single value.
  if (type)
    for (const auto& wide : kWide)
      if (*type == wide.type) return wide.width;
  return 1;
}

// Open pushes a frame for an element and Close pops it, so the two must be called in pairs, as the
// scanner does. An array is checked as soon as it closes; accessors and input sets are stored.
// Resolve runs once, after the whole scan, and links them. An object serves one document, whose
// text must stay in place until Resolve returns.
class ColladaRules : public XmlVisitor {
 public:
  bool Open(std::string_view name, const std::vector<XmlAttribute>& attributes, std::string& failure) override {
    // The input set is inherited from the parent, so a <p> within a <ph> still finds its
    // <polygons>.
    Frame frame{name, "", Parent().set};
    if (const std::string* id = Attribute(attributes, "id")) frame.id = *id;
    if (std::find(std::begin(kArrays), std::end(kArrays), name) != std::end(kArrays)) {
      const std::string* count = Attribute(attributes, "count");
      // One field is enough for the open array: if another array opens inside and overwrites it,
      // Close refuses the outer one for its markup before the count is used.
      arrayCount = count ? Unsigned(*count) : std::nullopt;
      if (!arrayCount) return Fail(failure, "the " + std::string(name) + " " + Quoted(frame.id) + " has no count");
    } else if (name == "accessor" && Parent().name == "technique_common") {
      if (!OpenAccessor(attributes, failure)) return false;
    } else if (name == "param" && Parent().name == "accessor" && accessor) {
      // Parameters add up: three of type float make a width of 3.
      accessor->width += ParamWidth(Attribute(attributes, "type"));
    } else if (name == "input" && Parent().set && sets[*Parent().set].kind == Parent().name) {
      // The parent has to be the set's own element. An <input> inside an <extra> of <triangles>
      // inherits the set but is not added to it.
      if (!AddInput(attributes, sets[*Parent().set], failure)) return false;
    } else if (FindKind(name)) {
      // The size before the insertion is the new set's index. Frames keep indices, not pointers,
      // because the vector moves its sets as it grows.
      frame.set = sets.size();
      InputSet& set = sets.emplace_back();
      set.kind = name;
      if (const std::string* count = Attribute(attributes, "count")) {
        set.count = Unsigned(*count);
        if (!set.count) return Fail(failure, "the count of a <" + std::string(name) + "> is not a number");
      }
      if (name == "vertices" && !frame.id.empty() && !vertices.emplace(frame.id, *frame.set).second)
        return Fail(failure, "two vertex lists are named " + Quoted(frame.id));
    }
    // A refusal above returns before this push; the scan ends there, so no Close misses its frame.
    frames.push_back(std::move(frame));
    return true;
  }

  bool Close(std::string_view name, std::optional<std::string_view> text, std::string& failure) override {
    const Frame frame = std::move(frames.back());
    frames.pop_back();
    const bool isArray = std::find(std::begin(kArrays), std::end(kArrays), name) != std::end(kArrays);
    const bool isList = name == "p" || name == "h" || name == "v" || name == "vcount";
    // An element written as <p/> comes with empty text rather than none, so it passes here as a
    // list of zero values.
    if ((isArray || (isList && frame.set)) && !text)
      return Fail(failure, "the <" + std::string(name) + "> " + Quoted(frame.id) + " holds markup among its values");
    if (isArray) return CloseArray(name, frame.id, *text, failure);
    if (isList && frame.set) {
      InputSet& set = sets[*frame.set];
      // An <h> list has its indices checked like the others but adds no primitive.
      set.primitives += name == "p";
      if (name != "vcount")
        set.lists.push_back(*text);
      else if (!set.vcount)
        set.vcount = *text;
      else
        return Fail(failure, "a <" + std::string(set.kind) + "> has two vertex counts");
    }
    if (name == "accessor" && accessor) {
      // Stored at the closing tag, when the widths of its parameters have been summed. A source
      // without an id cannot be named by an input and is left out.
      if (!sourceID.empty() && !accessors.emplace(sourceID, *accessor).second)
        return Fail(failure, "the source " + Quoted(sourceID) + " has two accessors");
      accessor.reset();
    }
    return true;
  }

  // The references, now that every array and source is known.
  bool Resolve(std::string& failure) {
    // Accessors come first, because CheckSet depends on the numbers and names flags written here.
    for (auto& [source, a] : accessors) {
      const auto array = arrays.find(Target(a.array));
      if (array == arrays.end())
        return Fail(failure, "the source " + Quoted(source) + " reads the array " + Quoted(a.array) +
                                 ", which the document does not hold");
      // With offset 1, count 4 and stride 3 the accessor needs 1 + 4 * 3 = 13 values, so an array
      // of 12 is refused. A width above the stride would let the last item run past its own
      // stride. The limit in Unsigned keeps the product below overflow.
      if (a.width > a.stride || a.offset + a.count * a.stride > array->second.values)
        return Fail(failure, "the accessor of the source " + Quoted(source) + " reads past the end of its array");
      a.numbers = array->second.numbers;
      a.names = array->second.names;
    }
    for (const InputSet& set : sets)
      if (!CheckSet(set, failure)) return false;
    return true;
  }

 private:
  struct Frame {
    std::string_view name;
    std::string id;
    std::optional<size_t> set;  // the input set this element is or lies in
  };

  static bool Fail(std::string& failure, std::string reason) {
    failure = std::move(reason);
    return false;
  }

  const Frame& Parent() const {
    // The empty frame has neither name nor set, so the tests in Open fail for the root element
    // without a special case.
    static const Frame kNone{};
    return frames.empty() ? kNone : frames.back();
  }

  static std::string Target(const std::string& reference) {
    // Anything but "#id" becomes an empty key. Elements with empty ids are not stored, so the
    // lookup then fails and the reference is reported as one the document does not hold.
    return reference.size() > 1 && reference[0] == '#' ? reference.substr(1) : std::string();
  }

  bool OpenAccessor(const std::vector<XmlAttribute>& attributes, std::string& failure) {
    sourceID.clear();
    // Searched from the innermost element outwards, since inputs refer to the source around the
    // accessor and not to the accessor.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
      if (frame->name == "source") {
        sourceID = frame->id;
        break;
      }
    const std::string* array = Attribute(attributes, "source");
    const std::string* count = Attribute(attributes, "count");
    const std::string* stride = Attribute(attributes, "stride");
    const std::string* offset = Attribute(attributes, "offset");
    accessor = Accessor{array ? *array : "", 0, 1, 0, 0};
    // An absent stride is 1 and an absent offset 0, but count has no default. An attribute that is
    // present and damaged gives nullopt and is refused, not replaced by the default.
    const std::optional<uint64_t> numbers[] = {count ? Unsigned(*count) : std::nullopt,
                                               stride ? Unsigned(*stride) : 1, offset ? Unsigned(*offset) : 0};
    if (!numbers[0] || !numbers[1] || !numbers[2])
      return Fail(failure, "the accessor of the source " + Quoted(sourceID) + " has no count, stride or offset");
    accessor->count = *numbers[0];
    accessor->stride = *numbers[1];
    accessor->offset = *numbers[2];
    return true;
  }

  static bool AddInput(const std::vector<XmlAttribute>& attributes, InputSet& set, std::string& failure) {
    Input input;
    if (const std::string* semantic = Attribute(attributes, "semantic")) input.semantic = *semantic;
    if (const std::string* source = Attribute(attributes, "source")) input.source = *source;
    if (const std::string* offset = Attribute(attributes, "offset")) {
      // An absent offset is let through here, because vertex lists and samplers need none;
      // CheckSet demands it for sets with index lists.
      input.offset = Unsigned(*offset);
      if (!input.offset) return Fail(failure, "an input of a <" + std::string(set.kind) + "> has a damaged offset");
    }
    set.inputs.push_back(std::move(input));
    return true;
  }

  bool CloseArray(std::string_view kind, const std::string& id, std::string_view text, std::string& failure) {
    const bool floats = kind == "float_array", integers = kind == "int_array";
    uint64_t values = 0;
    const bool numbers = EachToken(text, [&](std::string_view token) {
      ++values;
      // Tokens of the other array kinds are counted without a look at their text.
      return !(floats && !IsFloat(token)) && !(integers && !IsInteger(token));
    });
    const std::string what = "the " + std::string(kind) + " " + Quoted(id);
    if (!numbers) return Fail(failure, what + " holds a value that is not a number");
    // The count must match exactly: "1 2" with a count of 3 is refused, and so is "1 2 3" with a
    // count of 2. The accessor test in Resolve relies on this size.
    if (values != *arrayCount)
      return Fail(failure, what + " holds " + std::to_string(values) + " values where its count says " +
                               std::to_string(*arrayCount));
    const bool names = kind == "Name_array" || kind == "IDREF_array" || kind == "SIDREF_array" || kind == "token_array";
    if (!id.empty() && !arrays.emplace(id, Array{values, floats || integers, names}).second)
      return Fail(failure, "two arrays are named " + Quoted(id));
    return true;
  }

  // How many items an input's source holds: a source's accessor count, or for a vertex list the
  // fewest of its sources. The library reads names for joints, interpolations and morph targets,
  // numbers for everything else.
  std::optional<uint64_t> InputItems(const Input& input, bool throughVertices, std::string& failure) const {
    const std::string target = Target(input.source);
    // Sources are looked up before vertex lists. On failure the text set here is the end of a
    // sentence that CheckSet begins.
    if (const auto a = accessors.find(target); a != accessors.end()) {
      const bool names =
          input.semantic == "JOINT" || input.semantic == "INTERPOLATION" || input.semantic == "MORPH_TARGET";
      if (names ? a->second.names : a->second.numbers) return a->second.count;
      failure = "reads " + Quoted(input.source) + ", which holds no " + (names ? "names" : "numbers");
      return std::nullopt;
    }
    const auto list = throughVertices ? vertices.find(target) : vertices.end();
    if (list == vertices.end() || sets[list->second].inputs.empty()) {
      failure = "reads " + Quoted(input.source) + ", which the document does not hold";
      return std::nullopt;
    }
    // No accessor's count exceeds this start value, so the minimum is right from the first input
    // on. With 8 positions and 6 normals the list holds 6 items, and index 6 is out of range.
    uint64_t fewest = kMaxNumber;
    for (const Input& inner : sets[list->second].inputs) {
      // The false keeps a vertex list from leading to another one, so the recursion ends after one
      // step even if lists name each other.
      const std::optional<uint64_t> n = InputItems(inner, false, failure);
      if (!n) return std::nullopt;
      fewest = std::min(fewest, *n);
    }
    return fewest;
  }

  bool CheckSet(const InputSet& set, std::string& failure) const {
    const Kind& kind = *FindKind(set.kind);
    const std::string what = "a <" + std::string(set.kind) + ">";
    std::vector<uint64_t> items;
    for (const Input& input : set.inputs) {
      const std::optional<uint64_t> n = InputItems(input, true, failure);
      if (!n) return Fail(failure, "an input of " + what + " " + failure);
      items.push_back(*n);
    }
    if (kind.counted == Counted::kNot) {
      // Vertex lists are read at one index for all their sources; the other sets item by item.
      const bool differ = std::adjacent_find(items.begin(), items.end(), std::not_equal_to<>()) != items.end();
      if (set.kind != "vertices" && differ)
        return Fail(failure, "the inputs of " + what + " hold different numbers of items");
      return true;
    }
    // Index lists: each value, by its position, indexes the inputs of that offset.
    uint64_t stride = 0;
    for (const Input& input : set.inputs) {
      // Keeping offsets below the number of inputs also bounds the stride, so a huge offset cannot
      // make the vector below huge.
      if (!input.offset || *input.offset >= set.inputs.size())
        return Fail(failure, "an input of " + what + " has no offset among its inputs");
      // The stride is the number of indices per vertex: offsets 0, 1 and 2 give 3. Inputs may
      // share an offset and then read the same index.
      stride = std::max(stride, *input.offset + 1);
    }
    // The smallest source at an offset sets the limit for its indices. An offset that no input
    // uses keeps kMaxNumber, as nothing is read through it.
    std::vector<uint64_t> limit(stride, kMaxNumber);
    for (size_t i = 0; i < set.inputs.size(); ++i)
      limit[*set.inputs[i].offset] = std::min(limit[*set.inputs[i].offset], items[i]);
    uint64_t total = 0;
    for (std::string_view list : set.lists) {
      uint64_t position = 0;
      const bool indices = EachToken(list, [&](std::string_view token) {
        const std::optional<uint64_t> index = Unsigned(token);
        // With limits 8 and 6, the list "7 5 7 6" fails at its last value: position 3 falls to the
        // second offset, and 6 is not below 6. Without inputs the stride is 0, and testing it
        // first avoids a division by zero while refusing the token.
        return stride && index && *index < limit[position++ % stride];
      });
      if (!indices)
        return Fail(failure, "an index list of " + what + " holds a value that is not an index of its inputs");
      // Tested per list, so that a short list is not made up for by the next one.
      if (stride && position % stride)
        return Fail(failure, "an index list of " + what + " ends inside a vertex");
      total += position;
    }
    if (!set.count) return Fail(failure, what + " has no count");
    if (kind.counted == Counted::kPerItem) {
      // Two triangles with a stride of 3 need 2 * 3 * 3 = 18 indices.
      if (total != *set.count * kind.perItem * stride)
        return Fail(failure, what + " holds " + std::to_string(total) + " indices where its count says " +
                                 std::to_string(*set.count * kind.perItem * stride));
    } else if (kind.counted == Counted::kByVertexCounts) {
      uint64_t counts = 0, sum = 0;
      // A missing <vcount> fails like a damaged one. For a count of 2, a stride of 2 and the
      // vertex counts "4 3", the index lists must hold (4 + 3) * 2 = 14 values.
      const bool numbers = set.vcount && EachToken(*set.vcount, [&](std::string_view token) {
        const std::optional<uint64_t> n = Unsigned(token);
        ++counts;
        sum += n.value_or(0);
        return n.has_value();
      });
      if (!numbers || counts != *set.count || sum * stride != total)
        return Fail(failure, "the vertex counts of " + what + " do not match its count and index list");
    } else if (set.primitives != *set.count) {
      // These kinds have one primitive per <p>, however long, so the lists are counted and not
      // their indices.
      return Fail(failure, what + " holds " + std::to_string(set.primitives) + " index lists where its count says " +
                               std::to_string(*set.count));
    }
    return true;
  }

  std::vector<Frame> frames;
  // Set by Open for the array being read; CloseArray dereferences it.
  std::optional<uint64_t> arrayCount;
  // Holds a value between the tags of an accessor under technique_common, while its parameters are
  // added.
  std::optional<Accessor> accessor;
  std::string sourceID;
  std::unordered_map<std::string, Array> arrays;
  // Keyed by the id of the enclosing source.
  std::unordered_map<std::string, Accessor> accessors;
  // The id of a <vertices> element and its index in sets.
  std::unordered_map<std::string, size_t> vertices;
  std::vector<InputSet> sets;
};

}  // namespace

std::string FindColladaDamage(std::string_view file) {
  std::string converted, failure;
  ColladaRules rules;
  // Resolve runs only if the scan reached the end. For UTF-16 input the rules hold views into
  // converted, so it has to live until Resolve is done.
  if (ScanXml(XmlAsUtf8(file, converted), rules, failure) && rules.Resolve(failure)) return {};
  return "damaged COLLADA document, " + failure;
}

}  // namespace zyr
