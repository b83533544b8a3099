// The private profile of a test, benchmark or fuzz run.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing.h"

namespace testing_hook {

namespace {

std::string& ProfileFolder() {
  static std::string folder;
  return folder;
}

void RemoveProfileFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ProfileFolder(), ignored);
}

}  // namespace

std::string UsePrivateProfile() {
  if (ProfileFolder().empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/draftwright-profile-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    ProfileFolder() = pattern;
    std::atexit(RemoveProfileFolder);
  }
  const std::string profile = ProfileFolder() + "/profile.ini";
  setenv("DRAFTWRIGHT_PROFILE", profile.c_str(), 1);
  // Recovery copies are the run's own too.
  setenv("XDG_STATE_HOME", (ProfileFolder() + "/state").c_str(), 1);
  return profile;
}

}  // namespace testing_hook
