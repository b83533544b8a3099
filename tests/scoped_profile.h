// A system profile for one test: the given INI text in a file of its own,
// and the C locale so that keys missing from it fall back to the program's
// defaults rather than the desktop's.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

class ScopedProfile {
 public:
  explicit ScopedProfile(const std::string& text) {
    char name[] = "/tmp/draftwright-profile-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    std::ofstream(path_) << text;
    Swap("DRAFTWRIGHT_PROFILE", path_.c_str(), savedProfile_);
    Swap("LC_ALL", "C", savedLocale_);
  }
  ~ScopedProfile() {
    Restore("DRAFTWRIGHT_PROFILE", savedProfile_);
    Restore("LC_ALL", savedLocale_);
    std::remove(path_.c_str());
  }
  // Writes new text into the same file, as a user editing it would.
  void Rewrite(const std::string& text) const { std::ofstream(path_) << text; }
  ScopedProfile(const ScopedProfile&) = delete;
  ScopedProfile& operator=(const ScopedProfile&) = delete;

 private:
  static void Swap(const char* name, const char* value, std::optional<std::string>& saved) {
    if (const char* old = std::getenv(name)) saved = old;
    setenv(name, value, 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& saved) {
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }
  std::string path_;
  std::optional<std::string> savedProfile_;
  std::optional<std::string> savedLocale_;
};
