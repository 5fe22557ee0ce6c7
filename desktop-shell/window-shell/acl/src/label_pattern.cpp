#include "orvak/shell/acl.hpp"

namespace orvak::shell {

std::expected<WindowLabelPattern, std::string> WindowLabelPattern::compile(std::string_view glob) {
  WindowLabelPattern pattern;
  pattern.text_ = std::string(glob);
  std::size_t begin = 0;
  for (;;) {
    const std::size_t star = glob.find('*', begin);
    pattern.pieces_.emplace_back(glob.substr(begin, star - begin));
    if (star == std::string_view::npos) break;
    begin = star + 1;
  }
  return pattern;
}

bool WindowLabelPattern::matches(std::string_view label) const {
  if (pieces_.size() == 1) return label == pieces_.front();
  // The first piece is anchored at the start, the last at the end; the ones between are found
  // left to right in what lies between, each after the one before. Taking the leftmost place
  // for each middle piece never loses a match, since "*" absorbs whatever is skipped.
  const std::string& first = pieces_.front();
  const std::string& last = pieces_.back();
  if (label.size() < first.size() + last.size()) return false;
  if (!label.starts_with(first) || !label.ends_with(last)) return false;
  std::string_view middle = label.substr(first.size(), label.size() - first.size() - last.size());
  for (std::size_t i = 1; i + 1 < pieces_.size(); ++i) {
    const std::size_t at = middle.find(pieces_[i]);
    if (at == std::string_view::npos) return false;
    middle.remove_prefix(at + pieces_[i].size());
  }
  return true;
}

}  // namespace orvak::shell
