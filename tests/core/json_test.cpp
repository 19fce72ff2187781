// The JSON reader: the trees it builds, its leniency between values, the one error each bad
// text reports, the nesting bound, that nothing of a failed parse survives, that a subtree taken
// out of a tree outlives it, and that parses reusing a deleted tree's memory build correct trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files_fixture.h"
#include "files/json.h"
#include "support/message_sink.h"
#include "zyr.h"

namespace {

using zyr::JSONArray;
using zyr::JSONBool;
using zyr::JSONElement;
using zyr::JSONNumber;
using zyr::JSONObject;
using zyr::JSONString;

std::vector<std::string> parseErrors;

// Reported errors are collected instead of thrown, and debugger output is kept off the log.
class ErrorLog {
 public:
  ErrorLog() {
    zyr::SetErrorMode(1);
    zyr::SetErrorCallback([](const char* message) { parseErrors.push_back(message); });
  }
  ~ErrorLog() { zyr::SetErrorCallback(nullptr); }

 private:
  zyrtest::MessageSink sink_;
};

using Tree = std::unique_ptr<JSONElement>;

// Parses text; parseErrors then holds what this parse reported.
Tree Parse(const std::string& text) {
  parseErrors.clear();
  return Tree(JSONElement::ParseJSON(text.c_str()));
}

template <class T>
T* As(JSONElement* element) {
  return dynamic_cast<T*>(element);
}

// Elements of an array, pairs of an object.
uint32_t Count(JSONElement* container) {
  if (auto* array = As<JSONArray>(container)) return array->m_iNumElements;
  return As<JSONObject>(container)->m_iNumPairs;
}

std::string Text(const zyr::ZYRString& s) { return s.GetStr(); }

std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

// Any text whatever gives either a tree and no error, or no tree and exactly one error.
void ExpectTreeOrOneError(const std::string& text) {
  const Tree tree = Parse(text);
  EXPECT_EQ(parseErrors.size(), tree ? 0u : 1u) << text;
}

class JsonReader : public testing::Test {
 protected:
  ErrorLog log_;
};

TEST_F(JsonReader, RootMustBeAnObjectOrAnArrayAfterLeadingWhitespace) {
  struct Case {
    const char* text;
    int type;  // -1: no tree
  };
  const Case cases[] = {{" \t\r\n[]", JSONElement::kArray}, {"\n{}", JSONElement::kObject},
                        {"[] trailing text", JSONElement::kArray}, {"abc", -1}, {"", -1}, {" \n ", -1},
                        {"1", -1}, {"\"a\"", -1}, {"\f[]", -1}};
  for (const Case& c : cases) {
    const Tree tree = Parse(c.text);
    SCOPED_TRACE(c.text);
    if (c.type < 0) {
      EXPECT_EQ(tree, nullptr);
      EXPECT_EQ(parseErrors, std::vector<std::string>{"Failed to parse JSON file, must begin with an object or array"});
    } else {
      ASSERT_NE(tree, nullptr);
      EXPECT_EQ(tree->GetType(), c.type);
      EXPECT_TRUE(parseErrors.empty());
    }
  }
  parseErrors.clear();
  EXPECT_EQ(JSONElement::ParseJSON(nullptr), nullptr);
  EXPECT_EQ(parseErrors.size(), 1u);
}

TEST_F(JsonReader, EmptyContainersHaveNoEntries) {
  const Tree object = Parse("{}");
  ASSERT_NE(As<JSONObject>(object.get()), nullptr);
  EXPECT_EQ(As<JSONObject>(object.get())->m_iNumPairs, 0u);
  EXPECT_EQ(As<JSONObject>(object.get())->GetElement("a"), nullptr);
  const Tree array = Parse("[ ]");
  ASSERT_NE(As<JSONArray>(array.get()), nullptr);
  EXPECT_EQ(As<JSONArray>(array.get())->m_iNumElements, 0u);
  EXPECT_EQ(As<JSONArray>(array.get())->GetElement(0), nullptr);
}

TEST_F(JsonReader, ArrayElementsHaveTheirTypesInOrder) {
  const Tree tree = Parse("[1, 2.5, -3e2, true, false, null, [], {}]");
  auto* array = As<JSONArray>(tree.get());
  ASSERT_NE(array, nullptr);
  const int types[] = {4, 4, 4, 5, 5, 0, 2, 1};
  ASSERT_EQ(array->m_iNumElements, 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(array->GetElement(i)->GetType(), types[i]) << i;
    EXPECT_EQ(array->GetElement(i)->m_pNext, nullptr) << i;
  }
  EXPECT_TRUE(As<JSONBool>(array->GetElement(3))->m_bValue);
  EXPECT_FALSE(As<JSONBool>(array->GetElement(4))->m_bValue);
  EXPECT_NE(As<zyr::JSONNull>(array->GetElement(5)), nullptr);
}

TEST_F(JsonReader, NumbersKeepAFloatAndForIntegerTextsAnInt) {
  struct Case {
    const char* text;
    float value;
    int intValue;
    uint32_t isInt;
  };
  const float inf = INFINITY;
  const Case cases[] = {
      {"1", 1, 1, 1},
      {"2.5", 2.5f, 0, 0},
      {"-3e2", -300, 0, 0},
      {"1E2", 100, 0, 0},
      {"007", 7, 7, 1},
      {"-0", 0, 0, 1},
      {"123456789", 123456789.0f, 123456789, 1},
      {"2147483647", 2147483647.0f, INT_MAX, 1},
      {"-2147483648", -2147483648.0f, INT_MIN, 1},
      {"16777217", 16777216.0f, 16777217, 1},
      {"12 34", 12, 12, 1},  // spaces belong to the number's text; conversion stops at them
      {"1 .5", 1, 0, 0},
      {"1e", 1, 0, 0},
      {"--5", 0, 0, 1},
      {"-", 0, 0, 1},
      // Integer texts beyond the int range saturate.
      {"2147483648", 2147483648.0f, INT_MAX, 1},
      {"-99999999999", -99999999999.0f, INT_MIN, 1},
      {"1e400", inf, 0, 0},
      {"-1e400", -inf, 0, 0},
      {"1e-400", 0, 0, 0},
      {"1e39", inf, 0, 0},
  };
  for (const Case& c : cases) {
    const Tree tree = Parse(std::string("[") + c.text + "]");
    SCOPED_TRACE(c.text);
    ASSERT_NE(tree, nullptr);
    auto* number = As<JSONNumber>(As<JSONArray>(tree.get())->GetElement(0));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_fValue, c.value);
    EXPECT_EQ(number->m_iValue, c.intValue);
    EXPECT_EQ(number->m_iIsInt, c.isInt);
  }
}

// Plain decimals take a shorter road than other number forms; both must give atof and atoi.
TEST_F(JsonReader, RandomDecimalsGiveAtofAndAtoi) {
  std::mt19937 random(69);
  std::string text = "[";
  std::vector<std::string> numbers;
  for (int i = 0; i < 20000; ++i) {
    std::string number = random() % 2 ? "-" : "";
    const int digits = 1 + int(random() % 18);
    const int point = int(random() % (digits + 2)) - 1;  // -1 or at the end: none
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) number += '.';
      number += char('0' + random() % 10);
    }
    numbers.push_back(number);
    text += (i ? ",\n" : "") + number;
  }
  const Tree tree = Parse(text + "]");
  auto* array = As<JSONArray>(tree.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->m_iNumElements, numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    const std::string& number = numbers[i];
    auto* value = As<JSONNumber>(array->GetElement(int(i)));
    ASSERT_NE(value, nullptr);
    const bool integer = number.find('.') == std::string::npos;
    const long long whole = integer ? std::strtoll(number.c_str(), nullptr, 10) : 0;
    EXPECT_EQ(value->m_fValue, float(std::strtod(number.c_str(), nullptr))) << number;
    EXPECT_EQ(value->m_iValue, int(std::clamp<long long>(whole, INT_MIN, INT_MAX))) << number;
    EXPECT_EQ(value->m_iIsInt, integer ? 1u : 0u) << number;
    if (HasFailure()) return;
  }
}

// A decimal that lies exactly halfway between two floats narrows, as atof's double does, to the
// even one of them.
TEST_F(JsonReader, DecimalsHalfwayBetweenTwoFloatsNarrowAsAtof) {
  const char* halfway[] = {"711584.40625",    "712086.15625",    "1000197.65625",    "1000701.53125",
                           "58422.447265625", "58423.072265625", "116846.628906250", "8388608.5",
                           "20708637.0"};
  for (const std::string text : halfway) {
    for (const std::string& written : {text, "-" + text}) {
      const Tree tree = Parse("[" + written + "]");
      ASSERT_NE(tree, nullptr) << written;
      auto* number = As<JSONNumber>(As<JSONArray>(tree.get())->GetElement(0));
      ASSERT_NE(number, nullptr) << written;
      EXPECT_EQ(number->m_fValue, float(std::strtod(written.c_str(), nullptr))) << written;
    }
  }
}

TEST_F(JsonReader, NumbersEndAtLineBreaksCommasAndClosingBrackets) {
  for (const char* text : {"[5\n]", "[5\r\n]", "[5,6]", "[5 , 6]", "[5]", "[{\"a\":5}]"}) {
    const Tree tree = Parse(text);
    SCOPED_TRACE(text);
    ASSERT_NE(tree, nullptr);
    JSONElement* first = As<JSONArray>(tree.get())->GetElement(0);
    if (auto* object = As<JSONObject>(first)) first = object->GetElement("a");
    ASSERT_NE(As<JSONNumber>(first), nullptr);
    EXPECT_EQ(As<JSONNumber>(first)->m_iValue, 5);
  }
}

TEST_F(JsonReader, StringsResolveEscapesAndTakeWindows1252AsUTF8) {
  struct Case {
    const char* json;
    const char* value;
  };
  const Case cases[] = {
      {R"("a\nb")", "a\nb"},
      {R"("\q\é")", "q\xC3\xA9"},  // a backslash before any other character leaves the character
      {R"("\"q\"")", "\"q\""},
      {R"("\/\\")", "/\\"},
      {R"("\b\f\r\t")", "\b\f\r\t"},
      {"\"caf\xE9\"", "caf\xC3\xA9"},
      {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
      {R"("")", ""},
      {R"("[1, {}]")", "[1, {}]"},
  };
  for (const Case& c : cases) {
    const Tree tree = Parse(std::string("[") + c.json + "]");
    SCOPED_TRACE(c.json);
    ASSERT_NE(tree, nullptr);
    auto* string = As<JSONString>(As<JSONArray>(tree.get())->GetElement(0));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(Text(string->m_sValue), c.value);
  }
}

// Python's json module and many exporters write every character beyond ASCII as \uXXXX, those
// beyond the 16-bit range as a surrogate pair.
TEST_F(JsonReader, UnicodeEscapesDecodeToUTF8InKeysAndValues) {
  struct Case {
    const char* json;
    const char* text;
    uint32_t chars;
  };
  const Case cases[] = {
      {R"("\u0061b")", "ab", 2},
      {R"("\u00e9\u0041")", "\xC3\xA9" "A", 2},
      {R"("\u20AC \u20ac")", "\xE2\x82\xAC \xE2\x82\xAC", 3},
      {R"("\uD83D\uDE80!")", "\xF0\x9F\x9A\x80!", 2},  // a pair is one character
      {R"("\udbff\udfff")", "\xF4\x8F\xBF\xBF", 1},
      // A lone surrogate, high without its low one or low alone, is U+FFFD.
      {R"("\uD83Dx")", "\xEF\xBF\xBDx", 2},
      {R"("\uD83D")", "\xEF\xBF\xBD", 1},
      {R"("\uDE80\uD83D")", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
      {R"("\uD83D\uD83D\uDE80")", "\xEF\xBF\xBD\xF0\x9F\x9A\x80", 2},
      {R"("\uD83D\n")", "\xEF\xBF\xBD\n", 2},
      {R"("\uD83D\u00")", "\xEF\xBF\xBDu00", 4},
      // U+0000 would end the text early for every reader of the string.
      {R"("a\u0000b")", "a\xEF\xBF\xBD" "b", 3},
      // Without four hex digits before the text ends, the escape is the letter u as before.
      {R"("\u")", "u", 1},
      {R"("\u12")", "u12", 3},
      {R"("\u12G4")", "u12G4", 5},
      {R"("\u\"")", "u\"", 2},
      // Escaped text beside Windows-1252 text: both arrive as UTF-8, a Windows-1252 character
      // taken by a backslash too, when it is the text's only one.
      {"\"caf\xE9 \\u00e9\"", "caf\xC3\xA9 \xC3\xA9", 6},
      {"\"\\\xE9\"", "\xC3\xA9", 1},
      {"\"\\\x80\\u0041\"", "\xE2\x82\xAC" "A", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Tree tree = Parse(std::string("{") + c.json + ": " + c.json + "}");
    auto* object = As<JSONObject>(tree.get());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->m_iNumPairs, 1u);
    const zyr::ZYRString& name = object->m_pPairs[0]->m_sName;
    const JSONString* value = As<JSONString>(object->m_pPairs[0]->m_pElement);
    ASSERT_NE(value, nullptr);
    for (const zyr::ZYRString* text : {&name, &value->m_sValue}) {
      EXPECT_EQ(Text(*text), c.text);
      EXPECT_EQ(text->GetNumBytes(), std::strlen(c.text));
      EXPECT_EQ(text->GetLength(), c.chars);
    }
    EXPECT_EQ(object->GetElement(c.text), value);
  }
}

// Keys and values of every length up to past two words keep exactly their bytes, each text ended
// where it ends, whatever the texts beside it.
TEST_F(JsonReader, TextsOfEveryShortLengthKeepTheirBytes) {
  const auto textOf = [](int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += char('a' + (length + i) % 26);
    return text;
  };
  std::string document = "[";
  for (int length = 0; length <= 40; ++length)
    document += (length ? ",{\"" : "{\"") + textOf(length) + "\": \"" + textOf(length) + "\"}";
  const Tree tree = Parse(document + "]");
  auto* array = As<JSONArray>(tree.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->m_iNumElements, 41u);
  for (int length = 0; length <= 40; ++length) {
    auto* object = As<JSONObject>(array->GetElement(length));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->m_iNumPairs, 1u);
    auto* value = As<JSONString>(object->m_pPairs[0]->m_pElement);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Text(object->m_pPairs[0]->m_sName), textOf(length));
    EXPECT_EQ(Text(value->m_sValue), textOf(length));
    EXPECT_EQ(value->m_sValue.GetNumBytes(), uint32_t(length));
  }
}

TEST_F(JsonReader, ObjectKeysAreLookedUpIgnoringCaseFirstPairFirst) {
  const Tree tree = Parse(R"({"Name": 1, "a": 2, "A": 3, "": 4, "STRASSE": 5, "x\"y": 6})");
  auto* object = As<JSONObject>(tree.get());
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->m_iNumPairs, 6u);
  EXPECT_EQ(Text(object->m_pPairs[2]->m_sName), "A");  // equal names are all kept, in order
  struct Case {
    const char* key;
    int value;  // 0: not found
  };
  const Case cases[] = {{"name", 1}, {"NAME", 1}, {"a", 2}, {"A", 2}, {"", 4},
                        {"stra\xC3\x9F" "e", 5}, {"x\"y", 6}, {"b", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "null");
    auto* value = As<JSONNumber>(object->GetElement(c.key));
    EXPECT_EQ(value ? value->m_iValue : 0, c.value);
  }
}

TEST_F(JsonReader, ArrayIndexOutsideTheElementsGivesNull) {
  const Tree tree = Parse("[7]");
  auto* array = As<JSONArray>(tree.get());
  ASSERT_NE(array, nullptr);
  EXPECT_NE(array->GetElement(0), nullptr);
  for (int index : {-1, 1, INT_MIN, INT_MAX}) EXPECT_EQ(array->GetElement(index), nullptr) << index;
}

TEST_F(JsonReader, SkipsWhatStandsBetweenAValueAndItsSeparator) {
  struct Case {
    const char* text;
    uint32_t count;
  };
  const Case cases[] = {
      {"[1,]", 1},
      {R"({"a":1,})", 1},
      {R"(["a" "b"])", 1},  // a missing comma makes the second string skipped text
      {R"(["a" junk, 2])", 2},
      {"[true false, null]", 2},
      {"[[1] x, {} y]", 2},
      {R"({"a" junk : 1, "b": true junk})", 2},
      {R"({"a": [1, 2] , "b": {}})", 2},
  };
  for (const Case& c : cases) {
    const Tree tree = Parse(c.text);
    SCOPED_TRACE(c.text);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(parseErrors.empty());
    EXPECT_EQ(Count(tree.get()), c.count);
  }
  const Tree strings = Parse(R"(["a" "b"])");
  EXPECT_EQ(Text(As<JSONString>(As<JSONArray>(strings.get())->GetElement(0))->m_sValue), "a");
}

TEST_F(JsonReader, EachBadTextReportsItsOneError) {
  const std::string endOfObject = "Invalid JSON, unexpected end of object";
  const std::string badObject = "Invalid JSON, unexpected character in object";
  const std::string endOfArray = "Invalid JSON, unexpected end of array";
  const std::string badElement = "Invalid JSON, unexpected character in array element";
  const std::string endOfElement = "Invalid JSON, unexpected end of array element";
  const std::string endOfPair = "Invalid JSON, unexpected end of object key pair";
  const std::string badPair = "Invalid JSON, unexpected character in object key pair";
  const std::string endOfString = "Invalid JSON, unexpected end of string";
  const std::string badNumber = "Invalid JSON, unexpected character in number";
  struct Case {
    const char* text;
    const std::string& message;
  };
  const Case cases[] = {
      {"[1 x]", badNumber},
      {"[1\t]", badNumber},
      {"[1:2]", badNumber},
      {"[1", endOfString},
      {"[1, 2", endOfString},
      {R"(["abc)", endOfString},
      {R"(["ab\)", endOfString},
      {R"({"ab)", endOfString},
      {"[tru]", badElement},
      {"[1,,2]", badElement},
      {"[}]", badElement},
      {"[:]", badElement},
      {"[t", badElement},
      {"[true", endOfElement},
      {"[1}", endOfElement},
      {R"(["a")", endOfElement},
      {"[", endOfArray},
      {"[1,", endOfArray},
      {"{", endOfObject},
      {R"({"a":1,)", endOfObject},
      {"{a:1}", badObject},
      {"{,}", badObject},
      {R"({"a" 1})", endOfPair},  // no colon: everything to the end is skipped looking for it
      {R"({"a":)", endOfPair},
      {R"({"a": true)", endOfPair},
      {R"({"a":})", badPair},
      {R"({"a":nul})", badPair},
      {R"({"a":,})", badPair},
  };
  for (const Case& c : cases) {
    const Tree tree = Parse(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(parseErrors, std::vector<std::string>{c.message});
  }
}

TEST_F(JsonReader, NestingBeyond512LevelsFailsWithTheTreeDeleted) {
  struct Case {
    std::string text;
    const char* error;  // null: a tree
  };
  const Case cases[] = {
      {Nested("[", "", "]", 512), nullptr},
      {Nested("[", "", "]", 513), "Invalid JSON, unexpected character in array element"},
      {Nested("{\"a\":", "{}", "}", 511), nullptr},
      {Nested("{\"a\":", "{}", "}", 512), "Invalid JSON, unexpected character in object key pair"},
      {Nested("[{\"a\":", "1", "}]", 256), nullptr},
      {Nested("[{\"a\":", "[]", "}]", 256), "Invalid JSON, unexpected character in object key pair"},
      {std::string(1000000, '['), "Invalid JSON, unexpected character in array element"},
      {Nested("{\"a\":", "", "", 1000000), "Invalid JSON, unexpected character in object key pair"},
  };
  for (const Case& c : cases) {
    const Tree tree = Parse(c.text);
    SCOPED_TRACE(c.text.substr(0, 16) + "... " + std::to_string(c.text.size()) + " bytes");
    EXPECT_EQ(tree == nullptr, c.error != nullptr);
    EXPECT_EQ(parseErrors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
}

TEST_F(JsonReader, DeepTreeKeepsEveryLevel) {
  const Tree tree = Parse(Nested("[", "\"leaf\"", "]", 512));
  JSONElement* element = tree.get();
  for (int level = 0; level < 512; ++level) {
    auto* array = As<JSONArray>(element);
    ASSERT_NE(array, nullptr) << level;
    ASSERT_EQ(array->m_iNumElements, 1u) << level;
    element = array->GetElement(0);
  }
  ASSERT_NE(As<JSONString>(element), nullptr);
  EXPECT_EQ(Text(As<JSONString>(element)->m_sValue), "leaf");
}

const char kDocument[] =
    R"({"bones": [{"name": "root", "x": -1.5e1, "flip": false}, {"name": "arm\"s", "parent": "root"}],)"
    R"( "slots": {"a": [1, 2, 3], "b": null, "c": true}, "empty": [], "nested": [[{}], [[]]]})";

TEST_F(JsonReader, EveryTruncationOfADocumentFailsWithOneError) {
  const std::string document = kDocument;
  ASSERT_NE(Parse(document), nullptr);
  for (size_t length = 0; length < document.size(); ++length) {
    const Tree tree = Parse(document.substr(0, length));
    EXPECT_EQ(tree, nullptr) << length;
    EXPECT_EQ(parseErrors.size(), 1u) << document.substr(0, length);
  }
}

TEST_F(JsonReader, MalformedTextsGiveATreeOrOneError) {
  const std::string texts[] = {
      "]", "}", "{{", "[[[[", "[]]", "{}}", "{\"", "{\"a", "{\"a\"", "{\"a\":", "{\"a\"::1}", "[\"\\",
      "[-", "[-]", "[+1]", "[.5]", "[1e]", "[\"\xFF\xFE\"]", std::string("[1,\0 2]", 7), "[nul",
      "[fals", "{\"a\":[}]", "[\"a\":1]", "{\"a\":1]", "[{]", "[,]", ":", "\xEF\xBB\xBF[]", "[\x01]",
      "[\"\\\\\"]", "[\"\\\"]", "{\"a\":\"\\", "[1e999999999999]", "[-0.0e-0]", "{\"\":{\"\":{}}}",
  };
  for (const std::string& text : texts) ExpectTreeOrOneError(text);
}

TEST_F(JsonReader, RandomMutationsGiveATreeOrOneError) {
  const std::string document = kDocument;
  const std::string alphabet = "[]{}\",:\\ \t\n-.0123456789eEtrufalsn\x01\x80\xC3\xFF";
  std::mt19937 random(20240611);
  for (int round = 0; round < 20000; ++round) {
    std::string text = document;
    for (int edit = 1 + int(random() % 4); edit > 0 && !text.empty(); --edit) {
      const size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: text[at] = c; break;
        case 1: text.insert(text.begin() + long(at), c); break;
        default: text.erase(at, 1 + random() % 8); break;
      }
    }
    ExpectTreeOrOneError(text);
    if (HasFailure()) return;
  }
}

TEST_F(JsonReader, AThrownErrorLeavesNothingOfThePartialTree) {
  zyr::SetErrorMode(2);  // the error function throws on the main thread
  EXPECT_THROW(JSONElement::ParseJSON(R"([{"a": ["s", 1, {"b": [true, {"c": tru}]}], "d": {}}])"), int);
  EXPECT_THROW(JSONElement::ParseJSON(Nested("[{\"k\":\"v\",\"a\":", "", "", 600).c_str()), int);
  zyr::SetErrorMode(1);
}

TEST_F(JsonReader, DeletingTheRootReleasesEveryElementPairAndName) {
  std::string document = "[";
  for (int i = 0; i < 200; ++i) document += std::string(kDocument) + ",";
  document += Nested("{\"long key name past any small buffer\":", "\"a long string value\"", "}", 300) + "]";
  const Tree tree = Parse(document);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(As<JSONArray>(tree.get())->m_iNumElements, 201u);
}

// A parse's elements share one block of memory, which must stay while any of them is alive.
TEST_F(JsonReader, ASubtreeTakenOutLivesOnAfterTheRootIsDeleted) {
  Tree tree = Parse(R"([{"name": "kept", "keys": [1, 2.5, true]}, "other"])");
  ASSERT_NE(tree, nullptr);
  auto* array = As<JSONArray>(tree.get());
  std::unique_ptr<JSONElement> kept(std::exchange(array->m_pElements[0], nullptr));
  tree.reset();
  auto* object = As<JSONObject>(kept.get());
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(As<JSONString>(object->GetElement("name"))->m_sValue.GetStr(), "kept");
  EXPECT_EQ(As<JSONNumber>(As<JSONArray>(object->GetElement("keys"))->GetElement(1))->m_fValue, 2.5f);
}

// A large tree's memory comes in larger allocations, a long array's list in one of its own; both
// stay while a subtree taken out of them lives.
TEST_F(JsonReader, ALargeTreeKeepsEveryValueAndOutlivesItsRootInPieces) {
  const int kNumbers = 300000;
  std::string document = "[[";
  for (int i = 0; i < kNumbers; ++i) document += std::to_string(i) + ",";
  document.back() = ']';
  for (int i = 0; i < 30000; ++i) document += ",{\"k\": \"v" + std::to_string(i) + "\"}";
  document += "]";
  Tree tree = Parse(document);
  ASSERT_NE(tree, nullptr);
  auto* array = As<JSONArray>(tree.get());
  ASSERT_EQ(array->m_iNumElements, 30001u);
  std::unique_ptr<JSONElement> numbers(std::exchange(array->m_pElements[0], nullptr));
  std::unique_ptr<JSONElement> last(std::exchange(array->m_pElements[30000], nullptr));
  tree.reset();
  ASSERT_EQ(Count(numbers.get()), uint32_t(kNumbers));
  for (int i = 0; i < kNumbers; i += 997)
    EXPECT_EQ(As<JSONNumber>(As<JSONArray>(numbers.get())->GetElement(i))->m_iValue, i) << i;
  EXPECT_EQ(Text(As<JSONString>(As<JSONObject>(last.get())->GetElement("k"))->m_sValue), "v29999");
}

// A text too long for the parse's blocks takes memory of its own; the texts around it stay.
TEST_F(JsonReader, ATextLongerThanABlockLeavesItsNeighboursWhole) {
  const std::string longText(100000, 'x');
  const Tree tree = Parse("[\"before\", \"" + longText + "\", {\"after\": \"end\"}, \"last\"]");
  auto* array = As<JSONArray>(tree.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->m_iNumElements, 4u);
  EXPECT_EQ(Text(As<JSONString>(array->GetElement(0))->m_sValue), "before");
  EXPECT_EQ(Text(As<JSONString>(array->GetElement(1))->m_sValue), longText);
  EXPECT_EQ(Text(As<JSONString>(As<JSONObject>(array->GetElement(2))->GetElement("after"))->m_sValue), "end");
  EXPECT_EQ(Text(As<JSONString>(array->GetElement(3))->m_sValue), "last");
}

// Objects that each hold a number and a text of i * step, for i = 0 .. count - 1: a tree of some
// MiB, beyond what the heap gives a parse.
std::string SteppedDocument(int count, int step) {
  std::string document = "[";
  for (int i = 0; i < count; ++i) {
    const std::string value = std::to_string(i * step);
    document += (i ? ",{\"n\": " : "{\"n\": ") + value + ", \"s\": \"t" + value + "\"}";
  }
  return document + "]";
}

// The first value that differs from SteppedDocument(count, step)'s, or "" when none does.
std::string SteppedMismatch(JSONElement* tree, int count, int step) {
  auto* array = As<JSONArray>(tree);
  if (!array || array->m_iNumElements != uint32_t(count)) return "the array";
  for (int i = 0; i < count; ++i) {
    auto* object = As<JSONObject>(array->GetElement(i));
    auto* number = object ? As<JSONNumber>(object->GetElement("n")) : nullptr;
    auto* text = object ? As<JSONString>(object->GetElement("s")) : nullptr;
    if (!number || !text || number->m_iValue != i * step || Text(text->m_sValue) != "t" + std::to_string(i * step))
      return "element " + std::to_string(i);
  }
  return "";
}

// A deleted tree's memory is kept for the next parses, holding the old tree's bytes until they
// are written again.
TEST_F(JsonReader, ParsesAfterALargeTreeIsDeletedBuildTheirOwnTrees) {
  constexpr int kCount = 60000;
  for (const int step : {1, -3, 7}) {
    const Tree tree = Parse(SteppedDocument(kCount, step));
    EXPECT_EQ(SteppedMismatch(tree.get(), kCount, step), "") << step;
  }
}

// Trees of parses on several threads come from, and go back to, memory the threads share.
TEST_F(JsonReader, LargeTreesParseAndGoOnSeveralThreadsAtOnce) {
  constexpr int kCount = 30000;
  std::vector<std::string> mismatches(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &mismatches] {
      for (int round = 0; round < 3 && mismatches[t].empty(); ++round) {
        const int step = t * 3 + round + 1;
        const Tree tree(JSONElement::ParseJSON(SteppedDocument(kCount, step).c_str()));
        mismatches[t] = SteppedMismatch(tree.get(), kCount, step);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], "") << "thread " << t;
}

// Names and string values keep their texts in the parse's memory; a caller may still edit them
// like any string, before and after the rest of the tree is gone.
TEST_F(JsonReader, ParsedTextsEditLikeAnyString) {
  Tree tree = Parse("[{\"caf\xC3\xA9\": \"na\xC3\xAFve\", \"\": \"\"}, \"kept\"]");
  ASSERT_NE(tree, nullptr);
  auto* array = As<JSONArray>(tree.get());
  auto* object = As<JSONObject>(array->GetElement(0));
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->m_iNumPairs, 2u);
  zyr::ZYRString& name = object->m_pPairs[0]->m_sName;
  zyr::ZYRString& value = As<JSONString>(object->GetElement("CAF\xC3\x89"))->m_sValue;
  EXPECT_EQ(name.GetLength(), 4u);
  EXPECT_EQ(value.GetLength(), 5u);
  EXPECT_EQ(object->GetElement(""), object->m_pPairs[1]->m_pElement);
  value.Upper();
  name.Append(" au lait, with more text than it had");
  EXPECT_EQ(Text(value), "NA\xC3\x8FVE");
  EXPECT_EQ(Text(name), "caf\xC3\xA9 au lait, with more text than it had");
  std::unique_ptr<JSONElement> kept(std::exchange(array->m_pElements[1], nullptr));
  tree.reset();
  zyr::ZYRString& text = As<JSONString>(kept.get())->m_sValue;
  text.Prepend("still ");
  EXPECT_EQ(Text(text), "still kept");
}

// Elements made outside a parse take memory of their own, and a tree frees them with its own.
TEST_F(JsonReader, AnElementMadeOutsideAParseJoinsATree) {
  Tree tree = Parse("[1, 2]");
  ASSERT_NE(tree, nullptr);
  auto* array = As<JSONArray>(tree.get());
  delete std::exchange(array->m_pElements[0], new JSONString);
  As<JSONString>(array->GetElement(0))->m_sValue.SetStr("made");
  const Tree alone(new JSONBool);
  EXPECT_EQ(alone->GetType(), JSONElement::kBool);
  EXPECT_EQ(Text(As<JSONString>(array->GetElement(0))->m_sValue), "made");
}

// A tree may hold elements of other parses and of none among its own; deleting it frees each
// with the memory it came from, and the other parse's memory stays while its elements live.
TEST_F(JsonReader, ElementsOfOtherParsesJoinATree) {
  Tree tree = Parse("[1, 2, 3, 4, 5]");
  Tree other = Parse(R"(["a", "b"])");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(other, nullptr);
  auto* array = As<JSONArray>(tree.get());
  auto* others = As<JSONArray>(other.get());
  delete std::exchange(array->m_pElements[1], std::exchange(others->m_pElements[0], nullptr));
  delete std::exchange(array->m_pElements[2], new JSONBool);
  delete std::exchange(array->m_pElements[3], std::exchange(others->m_pElements[1], nullptr));
  other.reset();
  EXPECT_EQ(Text(As<JSONString>(array->GetElement(1))->m_sValue), "a");
  EXPECT_EQ(array->GetElement(2)->GetType(), JSONElement::kBool);
  EXPECT_EQ(Text(As<JSONString>(array->GetElement(3))->m_sValue), "b");
}

TEST(JsonTypeNames, NameEachTypeCode) {
  const char* names[] = {"Unknown", "Undefined", "Object", "Array", "String", "Number", "Bool", "Unknown"};
  for (int type = -1; type <= 6; ++type) EXPECT_STREQ(JSONElement::GetTypeName(type), names[type + 1]) << type;
  EXPECT_EQ(zyr::JSONNull().GetType(), 0);
}

class JsonFile : public zyrtest::EngineFolders {
 protected:
  ErrorLog log_;
};

TEST_F(JsonFile, LoadsTheWholeFileThroughThePathRules) {
  WriteRead("skeleton.json", "\r\n{\"bones\": [1, 2]} and trailing text");
  parseErrors.clear();
  const Tree tree(JSONElement::LoadJSONFromFile("skeleton.json"));
  ASSERT_NE(As<JSONObject>(tree.get()), nullptr);
  auto* bones = As<JSONArray>(As<JSONObject>(tree.get())->GetElement("BONES"));
  ASSERT_NE(bones, nullptr);
  EXPECT_EQ(bones->m_iNumElements, 2u);
  EXPECT_TRUE(parseErrors.empty());
}

TEST_F(JsonFile, MissingOrEmptyFilesGiveNoTree) {
  struct Case {
    const char* path;
    const char* error;
  };
  WriteRead("empty.json", "");
  WriteRead("cut.json", "[1");
  const Case cases[] = {{"none.json", "Could not find file none.json"},
                        {"empty.json", "Failed to parse JSON file, must begin with an object or array"},
                        {"cut.json", "Invalid JSON, unexpected end of string"}};
  for (const Case& c : cases) {
    parseErrors.clear();
    EXPECT_EQ(JSONElement::LoadJSONFromFile(c.path), nullptr) << c.path;
    EXPECT_EQ(parseErrors, std::vector<std::string>{c.error}) << c.path;
  }
}

}  // namespace
