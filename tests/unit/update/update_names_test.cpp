/*
 * Follows a downloaded installer's name through three steps: reducing it to a plain file name,
 * finding the kind from its ending, and deciding how to start it. Each step is tested alone with
 * its own input. A name that cannot be used gives no value instead of a made-up one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "update/installer_name.hpp"
#include "update/update_steps.hpp"

namespace orvak::app {
namespace {

struct NameCase {
  const char* label;
  std::string filename;
  std::optional<std::string> name;
};

TEST(SanitizeInstallerName, Table) {
  // 124 letters and 4 for ".deb" make 128, the longest name accepted.
  const std::string name128 = std::string(124, 'a') + ".deb";
  // The part after the last slash or backslash is kept, signs outside ASCII letters, digits, dot,
  // dash and underscore are dropped, and dots at both ends are trimmed. The limit applies to what
  // is left: 128 characters with a dot on each side pass, though the input has 130. A name that is
  // too long is refused, not shortened, which would lose its ending.
  const NameCase cases[] = {
      {"windows path", R"(C:\Downloads\My Setup (1).EXE)", "MySetup1.EXE"},
      {"relative climb", "../../x.deb", "x.deb"},
      {"leading dots", "...deb", "deb"},
      {"only dots", ".....", std::nullopt},
      {"empty", "", std::nullopt},
      {"trailing slash", "dir/", std::nullopt},
      {"trailing dots", "pkg.deb..", "pkg.deb"},
      {"128 characters", name128, name128},
      {"129 characters", "a" + name128, std::nullopt},
      {"long before cut", std::string(300, 'z') + "/x.deb", "x.deb"},
      {"dots counted before trim", "." + name128 + ".", name128},
      {"case kept", "pkg.AppImage", "pkg.AppImage"},
      {"non-ascii dropped", "p\xC3\xA4ket-1_2.deb", "pket-1_2.deb"},
      {"mixed separators", "a\\b/c\\d.msi", "d.msi"},
      {"signs dropped", "a$b%c;d\n.deb", "abcd.deb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitize_installer_name(c.filename), c.name) << c.label;
  }
}

struct KindCase {
  const char* name;
  std::optional<InstallerKind> kind;
};

TEST(FindInstallerKind, Table) {
  // Only the last ending counts, whatever its case, and it needs its dot: "deb" has no kind, while
  // ".exe" has one.
  const KindCase cases[] = {
      {"MySetup1.EXE", InstallerKind::exe},
      {"a.msi", InstallerKind::msi},
      {"pkg.AppImage", InstallerKind::appimage},
      {"x.deb", InstallerKind::deb},
      {"deb", std::nullopt},
      {"x.rpm", std::nullopt},
      {"x.deb.txt", std::nullopt},
      {".exe", InstallerKind::exe},
  };
  for (const auto& c : cases) EXPECT_EQ(find_installer_kind(c.name), c.kind) << c.name;
}

// Windows installers run directly with fixed switches and an AppImage runs directly without any. A
// .deb is not run itself, so its path becomes the opener's only argument.
TEST(InstallerLaunch, ByKind) {
  const auto exe = installer_launch("/t/orvak-update/MySetup1.EXE");
  EXPECT_FALSE(exe.through_opener);
  EXPECT_EQ(exe.args, (std::vector<std::string>{"/S", "/UPDATE", "/R"}));
  EXPECT_FALSE(exe.make_executable);

  EXPECT_EQ(installer_launch("/t/a.msi").args, (std::vector<std::string>{"/S", "/UPDATE", "/R"}));

  const auto image = installer_launch("/t/pkg.AppImage");
  EXPECT_FALSE(image.through_opener);
  EXPECT_TRUE(image.args.empty());
  // A file without the execute permission cannot be started directly on Linux.
  EXPECT_TRUE(image.make_executable);

  const auto deb = installer_launch("/t/x.deb");
  EXPECT_TRUE(deb.through_opener);
  EXPECT_EQ(deb.args, (std::vector<std::string>{"/t/x.deb"}));
  EXPECT_FALSE(deb.make_executable);
}

}  // namespace
}  // namespace orvak::app
