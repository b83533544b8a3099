// System services over the C library and Qt: global memory blocks in a
// handle table, the module path, free memory and the INI-file profile.
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/printers.h"
#include "platform/qt/test_seams.h"

// Builds with the address sanitizer have its leak checker (gcc says so
// with a macro, clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define DRAFTWRIGHT_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAFTWRIGHT_LEAK_CHECKER 1
#endif
#endif
#ifdef DRAFTWRIGHT_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace seams = qtplat::seams;

namespace {

// ---- Global memory ----
//
// Handles are table indices plus one. Freed slots go on a free list so that
// allocation and release stay constant time however many blocks there are.
// A block lives on the C library's heap, or is carved from a reserve: a
// mapping of its own, whose blocks are taken in order.

enum class Kind : uint8_t { Heap, Carved, Reserve };

struct Block {
  unsigned char* data = nullptr;
  DWORD size = 0;
  uint32_t locks = 0;
  HGLOBAL reserve = 0;  // a carved block's
  Kind kind = Kind::Heap;
  bool live = false;
};

// What a reserve has handed out of its mapping, by the reserve's handle.
struct ReserveState {
  uint64_t room = 0;    // the bytes it may hand out,
  uint64_t taken = 0;   // of which it has handed out these,
  uint32_t carved = 0;  // to that many live blocks,
  uint64_t mapped = 0;  // in a mapping of this many bytes
};

std::vector<Block> blocks;
std::map<HGLOBAL, ReserveState> reserves;
std::vector<uint32_t> freeSlots;
uint64_t bytesHeld = 0;

Block* LiveBlock(HGLOBAL handle) {
  if (handle == 0 || handle > blocks.size()) return nullptr;
  Block* block = &blocks[handle - 1];
  return block->live ? block : nullptr;
}

// A handle for the block; 0 when the table is full.
HGLOBAL NewHandle(const Block& block) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    if (blocks.size() >= UINT32_MAX - 1) return 0;
    slot = static_cast<uint32_t>(blocks.size());
    blocks.emplace_back();
  }
  blocks[slot] = block;
  return slot + 1;
}

void ReleaseHandle(HGLOBAL handle) {
  blocks[handle - 1] = Block{};
  freeSlots.push_back(handle - 1);
}

// ---- Reserves ----

// Transparent huge pages come in this size, on boundaries of it.
constexpr uint64_t kHugePage = uint64_t{2} << 20;

struct Mapping {
  unsigned char* base = nullptr;
  uint64_t bytes = 0;
};

// The mapping of the last reserve freed, kept for the next one: its pages
// are already the process's, as the heap keeps freed blocks.
Mapping spare;

void Unmap(Mapping& mapping) {
  if (mapping.base) munmap(mapping.base, mapping.bytes);
  mapping = Mapping{};
}

// The leak checker looks for pointers on the heap, the stacks and in the
// globals, never in a mapping of ours: a carved block is shown to it as a
// heap block would be, so that what its contents point to (a text's String
// from an element in the store) is not taken for lost.
void ShowToLeakChecker([[maybe_unused]] const Block& block) {
#ifdef DRAFTWRIGHT_LEAK_CHECKER
  __lsan_register_root_region(block.data, block.size);
#endif
}
void HideFromLeakChecker([[maybe_unused]] const Block& block) {
#ifdef DRAFTWRIGHT_LEAK_CHECKER
  __lsan_unregister_root_region(block.data, block.size);
#endif
}

uint64_t RoundToHugePages(uint64_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// At least bytes of address space, on a huge-page boundary and in whole
// huge pages so that every page of it can be one; no base when the system
// has no room for it.

Mapping Map(uint64_t bytes) {
  if (bytes == 0 || bytes > (uint64_t{1} << 46)) return {};
  const uint64_t rounded = RoundToHugePages(bytes);
  const uint64_t asked = rounded + kHugePage;
  void* raw = mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return {};
  auto* start = static_cast<unsigned char*>(raw);
  const uintptr_t address = reinterpret_cast<uintptr_t>(start);
  const uint64_t head = (kHugePage - address % kHugePage) % kHugePage;
  if (head > 0) munmap(start, head);
  if (asked - head > rounded) munmap(start + head + rounded, asked - head - rounded);
  // Advice only: without huge pages the mapping still works, page by page.
  madvise(start + head, rounded, MADV_HUGEPAGE);
  return {start + head, rounded};
}

// What may still be allocated before the limit is reached.
uint64_t BytesBelowLimit() { return seams::globalMemoryLimit - std::min(bytesHeld, seams::globalMemoryLimit); }

}  // namespace

uint64_t seams::globalMemoryLimit = UINT64_MAX;
bool seams::globalReservesRefused = false;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytesHeld + bytes > seams::globalMemoryLimit) return 0;
  // A zero-byte block still gets storage so that its lock yields an address.
  std::size_t storage = bytes == 0 ? 1 : bytes;
  void* data = (flags & GMEM_ZEROINIT) ? std::calloc(1, storage) : std::malloc(storage);
  if (!data) return 0;
  Block block;
  block.data = static_cast<unsigned char*>(data);
  block.size = bytes;
  block.live = true;
  const HGLOBAL handle = NewHandle(block);
  if (handle == 0) {
    std::free(data);
    return 0;
  }
  bytesHeld += bytes;
  return handle;
}

HGLOBAL GlobalReserve(uint64_t bytes) {
  if (seams::globalReservesRefused) return 0;
  Mapping mapping;
  if (spare.base && spare.bytes >= bytes && bytes > 0) {
    mapping = spare;
    spare = Mapping{};
    // What the smaller reserve will never reach goes back to the system.
    const uint64_t kept = RoundToHugePages(bytes);
    if (mapping.bytes > kept) munmap(mapping.base + kept, mapping.bytes - kept);
    mapping.bytes = kept;
  } else {
    mapping = Map(bytes);
  }
  if (!mapping.base) return 0;
  Block block;
  block.data = mapping.base;
  block.live = true;
  block.kind = Kind::Reserve;
  const HGLOBAL handle = NewHandle(block);
  if (handle == 0) {
    Unmap(mapping);
    return 0;
  }
  reserves[handle] = ReserveState{bytes, 0, 0, mapping.bytes};
  return handle;
}

HGLOBAL GlobalAllocFrom(HGLOBAL reserve, UINT flags, DWORD bytes) {
  Block* from = LiveBlock(reserve);
  if (!from || from->kind != Kind::Reserve) return 0;
  ReserveState& state = reserves[reserve];
  const uint64_t start = (state.taken + GlobalBlockAlignment - 1) / GlobalBlockAlignment * GlobalBlockAlignment;
  if (start > state.room || state.room - start < bytes) return 0;
  if (bytesHeld + bytes > seams::globalMemoryLimit) return 0;
  Block block;
  block.data = from->data + start;
  block.size = bytes;
  block.live = true;
  block.kind = Kind::Carved;
  block.reserve = reserve;
  const HGLOBAL handle = NewHandle(block);
  if (handle == 0) return 0;
  state.taken = start + bytes;
  ++state.carved;
  bytesHeld += bytes;
  if (flags & GMEM_ZEROINIT) std::memset(block.data, 0, bytes);
  ShowToLeakChecker(block);
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = LiveBlock(handle);
  if (!block) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = LiveBlock(handle);
  if (!block || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL handle) {
  Block* block = LiveBlock(handle);
  return block ? block->size : 0;
}

namespace {

// A carved block gives its room back when it is the reserve's last, so that
// a block taken and at once given back leaves the reserve as it was.
void FreeCarved(const Block& block) {
  HideFromLeakChecker(block);
  ReserveState& state = reserves[block.reserve];
  --state.carved;
  if (block.data + block.size == LiveBlock(block.reserve)->data + state.taken) state.taken -= block.size;
}

// A reserve whose blocks are all gone becomes the spare; the one it
// replaces goes back to the system.
bool FreeReserve(HGLOBAL handle, const Block& reserve) {
  const auto state = reserves.find(handle);
  if (state->second.carved > 0) return false;
  Unmap(spare);
  spare = Mapping{reserve.data, state->second.mapped};
  reserves.erase(state);
  return true;
}

}  // namespace

HGLOBAL GlobalFree(HGLOBAL handle) {
  Block* block = LiveBlock(handle);
  if (!block) return handle;
  switch (block->kind) {
    case Kind::Heap: std::free(block->data); break;
    case Kind::Carved: FreeCarved(*block); break;
    case Kind::Reserve:
      if (!FreeReserve(handle, *block)) return handle;
      break;
  }
  bytesHeld -= block->size;
  ReleaseHandle(handle);
  return 0;
}

// The C library keeps freed blocks for later requests, and cannot hand back
// the top of its heap while anything newer lives above them: trimming
// returns every free page wherever it lies. The spare reserve goes too.
DWORD GlobalCompact(DWORD) {
  Unmap(spare);
  malloc_trim(0);
  return static_cast<DWORD>(std::min<uint64_t>(BytesBelowLimit(), 0xFFFFFFFFu));
}

// ---- Module and memory ----

int GetModuleFileName(HINSTANCE, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length < 0) length = 0;
  std::size_t copied = std::min<std::size_t>(static_cast<std::size_t>(length), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, path, copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

DWORD GetFreeSpace(UINT) {
  uint64_t available = 0;
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) available = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  available = std::min(available, BytesBelowLimit());
  return available > UINT32_MAX ? UINT32_MAX : static_cast<DWORD>(available);
}

// ---- Profile ----

namespace {

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const char* b) {
  std::size_t length = std::strlen(b);
  if (a.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsSectionLine(const std::string& text) { return !text.empty() && text[0] == '['; }

bool OpensSection(const std::string& text, const char* section) {
  std::size_t close = text.find(']');
  return IsSectionLine(text) && close != std::string::npos && SameName(Trim(text.substr(1, close - 1)), section);
}

bool SetsKey(const std::string& text, const char* key) {
  if (text.empty() || text[0] == ';' || text[0] == '#') return false;
  std::size_t equals = text.find('=');
  return equals != std::string::npos && SameName(Trim(text.substr(0, equals)), key);
}

// The key's value in the profile file, without surrounding blanks or one
// pair of surrounding double quotes.
std::optional<std::string> ReadProfileFile(const char* section, const char* key) {
  std::ifstream file(GetProfileFileName());
  if (!file) return std::nullopt;
  bool inSection = false;
  std::string line;
  while (std::getline(file, line)) {
    std::string text = Trim(line);
    if (IsSectionLine(text)) {
      inSection = OpensSection(text, section);
      continue;
    }
    if (!inSection || !SetsKey(text, key)) continue;
    std::size_t equals = text.find('=');
    std::string value = Trim(text.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

// The locale the desktop sets for one category, or nullopt under the C or
// POSIX locale (or none), where the program's own defaults apply.
std::optional<QLocale> DesktopLocale(const char* category) {
  const char* names[] = {"LC_ALL", category, "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string locale = value;
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return std::nullopt;
    QLocale qlocale(QString::fromUtf8(value));
    if (qlocale.language() == QLocale::C) return std::nullopt;
    return qlocale;
  }
  return std::nullopt;
}

std::optional<std::string> ReadDesktop(const char* section, const char* key) {
  if (SameName(section, "intl") && SameName(key, "sDecimal")) {
    std::optional<QLocale> locale = DesktopLocale("LC_NUMERIC");
    if (locale) return locale->decimalPoint().toStdString();
  } else if (SameName(section, "intl") && SameName(key, "iMeasure")) {
    std::optional<QLocale> locale = DesktopLocale("LC_MEASUREMENT");
    if (locale) return std::string(locale->measurementSystem() == QLocale::MetricSystem ? "0" : "1");
  } else if (SameName(section, "windows") && SameName(key, "device")) {
    // Printer support needs the application object of the layer.
    if (!QCoreApplication::instance()) return std::nullopt;
    std::string queue = DefaultPrintQueue();
    if (!queue.empty() && queue.find(',') == std::string::npos) return queue + ",cups," + queue;
  }
  return std::nullopt;
}

struct ProfileOverride {
  std::string section, key, value;
};
std::vector<ProfileOverride>& Overrides() {
  static std::vector<ProfileOverride> overrides;
  return overrides;
}

std::optional<std::string> ProfileValue(const char* section, const char* key) {
  if (!section || !key) return std::nullopt;
  for (const ProfileOverride& o : Overrides())
    if (SameName(section, o.section.c_str()) && SameName(key, o.key.c_str())) return o.value;
  std::optional<std::string> value = ReadProfileFile(section, key);
  return value ? value : ReadDesktop(section, key);
}

// Length of the longest prefix of text that fits in limit bytes and does not
// end inside a UTF-8 sequence.
std::size_t CutLength(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t length = limit;
  // Step back over continuation bytes to the start of the cut character.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace

void OverrideProfileString(const char* section, const char* key, const char* value) {
  std::vector<ProfileOverride>& overrides = Overrides();
  auto same = [&](const ProfileOverride& o) {
    return SameName(section, o.section.c_str()) && SameName(key, o.key.c_str());
  };
  auto found = std::find_if(overrides.begin(), overrides.end(), same);
  if (!value) {
    if (found != overrides.end()) overrides.erase(found);
  } else if (found != overrides.end()) {
    found->value = value;
  } else {
    overrides.push_back({section, key, value});
  }
}

int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::optional<std::string> value = ProfileValue(section, key);
  std::string text = value ? *value : std::string(defaultValue ? defaultValue : "");
  std::size_t length = CutLength(text, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

namespace {

std::vector<std::string> ProfileLines() {
  std::vector<std::string> lines;
  std::ifstream file(GetProfileFileName());
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Sets, or with a null value removes, the key in the profile's lines: in
// place when the section has it, else after the section's last entry, else
// in a new section at the end.
void SetProfileLine(std::vector<std::string>& lines, const char* section, const char* key, const char* value) {
  const std::string entry = std::string(key) + "=" + (value ? value : "");
  auto start = std::find_if(lines.begin(), lines.end(),
                            [section](const std::string& l) { return OpensSection(Trim(l), section); });
  if (start == lines.end()) {
    if (!value) return;
    lines.push_back(std::string("[").append(section).append("]"));
    lines.push_back(entry);
    return;
  }
  auto end = std::find_if(start + 1, lines.end(), [](const std::string& l) { return IsSectionLine(Trim(l)); });
  auto found = std::find_if(start + 1, end, [key](const std::string& l) { return SetsKey(Trim(l), key); });
  if (found != end) {
    if (value) {
      *found = entry;
    } else {
      lines.erase(found);
    }
    return;
  }
  if (!value) return;
  auto last = end;
  while (last - 1 != start && Trim(*(last - 1)).empty()) --last;
  lines.insert(last, entry);
}

// An exclusive lock on the file beside the profile, which every running
// copy of the program takes before it changes the profile.
class ProfileLock {
 public:
  explicit ProfileLock(const std::string& profile)
      : fd_(open((profile + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
      }
    }
  }
  ~ProfileLock() {
    if (fd_ >= 0) close(fd_);  // closing lets go of the lock
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Puts the lines in the file's place as a whole: they go to a new file in
// the same folder, on the disk before it is renamed over the old one, so
// that a reader or a crash sees the old profile or the new, never a part.
bool ReplaceFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(1, '\n');
  std::string temporary = path + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool written = WriteAll(fd, text) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  if (!section || !key || !*key) return FALSE;
  const std::string path = GetProfileFileName();
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Another running copy may change the profile at the same time: the lock
  // is held from reading the lines to putting the new file in place, so
  // that neither loses the other's entry.
  ProfileLock lock(path);
  if (!lock.Held()) return FALSE;
  std::vector<std::string> lines = ProfileLines();
  SetProfileLine(lines, section, key, value);
  return ReplaceFile(path, lines) ? TRUE : FALSE;
}

UINT GetProfileInt(const char* section, const char* key, int defaultValue) {
  std::optional<std::string> value = ProfileValue(section, key);
  if (!value) return static_cast<UINT>(defaultValue);
  const char* text = value->c_str();
  char* end = nullptr;
  errno = 0;
  long long number = std::strtoll(text, &end, 10);
  if (end == text) return static_cast<UINT>(defaultValue);
  if (errno == ERANGE || number > INT_MAX || number < INT_MIN) number = number < 0 ? INT_MIN : INT_MAX;
  return static_cast<UINT>(static_cast<int>(number));
}

const char* GetProfileFileName() {
  static std::string path;
  const char* explicitPath = std::getenv("DRAFTWRIGHT_PROFILE");
  if (explicitPath && *explicitPath) {
    path = explicitPath;
    return path.c_str();
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') {
    path = config;
  } else {
    const char* home = std::getenv("HOME");
    path = std::string(home ? home : "") + "/.config";
  }
  path += "/draftwright/profile.ini";
  return path.c_str();
}
