/*
 * Parses colour markup into a flat list of spans in one pass from left to right. Characters gather
 * in a pending buffer while a stack holds the colours of the tags still open; an accepted tag
 * flushes the buffer before it changes the stack, so earlier text keeps the colour it was read
 * under. Stripping the markup runs the same parser, so both agree on what counts as a tag.
 */
#include "engine/ui/text/RichText.h"

#include <cctype>

namespace dm {
namespace {

struct NamedColor {
  const char* name;
  Color color;
};

// The names labels may use in place of a hex value.
constexpr NamedColor kNamedColors[] = {
    {"aqua", {0, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},        {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},        {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},     {"green", {0, 0.502f, 0, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}}, {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}}, {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},     {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},   {"olive", {0.502f, 0.502f, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},         {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}}, {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};

bool ParseColorValue(std::string_view value, Color& out) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  // Two quotes with nothing between them end up here as well; the test also keeps value[0] valid.
  if (value.empty()) return false;
  if (value[0] == '#') return ParseHtmlColor(std::string(value).c_str(), out);
  std::string lower(value);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& named : kNamedColors) {
    if (lower == named.name) {
      out = named.color;
      return true;
    }
  }
  return false;
}

// Only `text` is folded to lower case, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<RichSpan> ParseRichText(std::string_view text) {
  std::vector<RichSpan> spans;
  std::vector<Color> stack;
  std::string pending;
  // Extends the last span when the colour is unchanged: "a<color=red></color>b" gives the single
  // span "ab".
  auto flush = [&] {
    if (pending.empty()) return;
    const bool hasColor = !stack.empty();
    const Color color = hasColor ? stack.back() : Color(1.0f);
    if (!spans.empty() && spans.back().hasColor == hasColor && (!hasColor || spans.back().color == color)) {
      spans.back().text += pending;
    } else {
      spans.push_back(RichSpan{pending, hasColor, color});
    }
    pending.clear();
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::string_view rest = text.substr(i);
      const std::size_t close = rest.find('>');
      if (close != std::string_view::npos) {
        const std::string_view tag = rest.substr(0, close + 1);
        Color color;
        // The prefix takes 7 characters and '>' one more: "<color=red>" has 11, so substr(7, 3)
        // yields "red".
        if (StartsWithNoCase(tag, "<color=") && ParseColorValue(tag.substr(7, tag.size() - 8), color)) {
          flush();
          stack.push_back(color);
          i += tag.size();
          continue;
        }
        if (StartsWithNoCase(tag, "</color>") && tag.size() == 8 && !stack.empty()) {
          flush();
          stack.pop_back();
          i += tag.size();
          continue;
        }
      }
    }
    // Only one character is consumed after a rejected tag, so a valid tag further inside is still
    // found: in "<b<color=red>x" the "<b" stays as text and x turns red.
    pending.push_back(text[i]);
    ++i;
  }
  flush();
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const RichSpan& span : ParseRichText(text)) out += span.text;
  return out;
}

}  // namespace dm
