// The text helpers behind the path built-ins.
#include "builtins/path_ops.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvak::shell::detail::path {
namespace {

struct Case {
  const char* op;
  std::vector<std::string> in;
  std::string out;
};

std::string run(const Case& c) {
  const std::string op = c.op;
  if (op == "normalize") return normalize(c.in.at(0));
  if (op == "join") return join(c.in);
  if (op == "resolve") return resolve(c.in, "/cwd/here");
  if (op == "basename") return basename(c.in.at(0), c.in.size() > 1 ? c.in[1] : "");
  if (op == "dirname") return dirname(c.in.at(0));
  if (op == "extname") return extname(c.in.at(0));
  if (op == "is_absolute") return is_absolute(c.in.at(0)) ? "true" : "false";
  return "?";
}

TEST(PathOps, Table) {
  const Case cases[] = {
      {"normalize", {""}, "."},
      {"normalize", {"."}, "."},
      {"normalize", {"/"}, "/"},
      {"normalize", {"//"}, "/"},
      {"normalize", {"a/"}, "a/"},
      {"normalize", {"a//b/./c/"}, "a/b/c/"},
      {"normalize", {"/a/../.."}, "/"},
      {"normalize", {"a/../.."}, ".."},
      {"normalize", {"../a/./b"}, "../a/b"},
      {"normalize", {"/a/b/../../c"}, "/c"},
      {"normalize", {"./"}, "./"},
      {"normalize", {"a/.."}, "."},
      {"normalize", {"a/b/../../..//"}, "../"},
      {"join", {}, "."},
      {"join", {""}, "."},
      {"join", {"/a", "/b"}, "/a/b"},
      {"join", {"a", "", "b/"}, "a/b/"},
      {"join", {"a", "../..", "c"}, "../c"},
      {"join", {"/", ".."}, "/"},
      {"resolve", {}, "/cwd/here"},
      {"resolve", {"a"}, "/cwd/here/a"},
      {"resolve", {"a", "/b", "c/"}, "/b/c"},
      {"resolve", {"/a/b", "../c"}, "/a/c"},
      {"resolve", {"", ""}, "/cwd/here"},
      {"resolve", {"/"}, "/"},
      {"resolve", {"a/.."}, "/cwd/here"},
      {"basename", {""}, ""},
      {"basename", {"/"}, ""},
      {"basename", {"/a/b/"}, "b"},
      {"basename", {"a//"}, "a"},
      {"basename", {"/a/b.txt", ".txt"}, "b"},
      {"basename", {"x.tar.gz", ".gz"}, "x.tar"},
      {"basename", {".txt", ".txt"}, ".txt"},  // nothing would be left
      {"dirname", {""}, "."},
      {"dirname", {"/"}, "/"},
      {"dirname", {"a/"}, "."},
      {"dirname", {"/a"}, "/"},
      {"dirname", {"/a/b/"}, "/a"},
      {"dirname", {"a//b"}, "a"},
      {"extname", {"a"}, ""},
      {"extname", {"a.txt"}, ".txt"},
      {"extname", {".bashrc"}, ""},
      {"extname", {"a.b.c"}, ".c"},
      {"extname", {"a."}, "."},
      {"extname", {".."}, ""},
      {"extname", {"/x.y/z"}, ""},
      {"extname", {"dir/.hidden.txt"}, ".txt"},
      {"extname", {"a.txt/"}, ".txt"},
      {"is_absolute", {"/a"}, "true"},
      {"is_absolute", {"a/b"}, "false"},
      {"is_absolute", {""}, "false"},
  };
  for (const Case& c : cases) {
    std::string args;
    for (const auto& a : c.in) args += "\"" + a + "\" ";
    EXPECT_EQ(run(c), c.out) << c.op << " " << args;
  }
}

}  // namespace
}  // namespace orvak::shell::detail::path
