// Dialog descriptions from resources and from templates in memory.
#include "platform/qt/dialog_template.h"

#include "platform/resources.h"

namespace qtplat {

// Fills a DialogDescription from either of two sources. A resource is copied field by field, with
// a null caption or item text becoming an empty string. A template in memory is decoded front to
// back by a Reader, whose position is the only state its helpers share, so fields must be asked
// for in exactly the order they are stored. The first read that fails ends the parse.
DialogDescription DescriptionOf(const DialogResource& resource) {
  DialogDescription d;
  d.style = resource.style;
  d.x = resource.x;
  d.y = resource.y;
  d.width = resource.width;
  d.height = resource.height;
  d.caption = resource.caption ? resource.caption : "";
  for (const DialogResourceItem& item : resource.items)
    d.items.push_back(
        {item.className, item.text ? item.text : "", item.id, item.x, item.y, item.width, item.height, item.style});
  return d;
}

namespace {

// A cursor over bytes it does not own, which must outlive it. Numbers and skips check that enough
// bytes remain before they move the position.
class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool Byte(uint8_t* value) {
    if (pos_ + 1 > size_) return false;
    *value = bytes_[pos_++];
    return true;
  }
  bool Word(int* value) {
    // The cast sign-extends: bytes FE FF give -2, so coordinates may be negative, and an id of
    // 0xFFFF arrives as -1.
    if (pos_ + 2 > size_) return false;
    *value = static_cast<int16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Dword(DWORD* value) {
    if (pos_ + 4 > size_) return false;
    *value = static_cast<DWORD>(bytes_[pos_]) | (static_cast<DWORD>(bytes_[pos_ + 1]) << 8) |
             (static_cast<DWORD>(bytes_[pos_ + 2]) << 16) | (static_cast<DWORD>(bytes_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
  }
  bool Text(std::string* value) {
    value->clear();
    while (pos_ < size_) {
      char c = static_cast<char>(bytes_[pos_++]);
      if (c == '\0') return true;
      value->push_back(c);
    }
    return false;
  }
  // A name, or 0xFF and a 16-bit ordinal.
  bool NameOrOrdinal(std::string* value) {
    // Bytes FF 05 00 give "#5". Word returns a signed value, so the cast back to 16 unsigned bits
    // makes FF FF FF "#65535" and not "#-1".
    if (pos_ < size_ && bytes_[pos_] == 0xFF) {
      int ordinal;
      ++pos_;
      if (!Word(&ordinal)) return false;
      *value = "#" + std::to_string(static_cast<uint16_t>(ordinal));
      return true;
    }
    return Text(value);
  }
  bool Skip(size_t count) {
    if (pos_ + count > size_) return false;
    pos_ += count;
    return true;
  }
  // Only looks: the byte stays unread for ReadClass to take as a code or as a name's first letter.
  bool AtPredefinedClass() const { return pos_ < size_ && (bytes_[pos_] & 0x80); }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t pos_ = 0;
};

bool ReadClass(Reader& in, std::string* className) {
  if (in.AtPredefinedClass()) {
    uint8_t code = 0;
    if (!in.Byte(&code)) return false;
    switch (code) {
      case 0x80: *className = "BUTTON"; return true;
      case 0x81: *className = "EDIT"; return true;
      case 0x82: *className = "STATIC"; return true;
      case 0x83: *className = "LISTBOX"; return true;
      default: return false;
    }
  }
  if (!in.Text(className)) return false;
  // Names match in any case, and are stored in capitals like those from the codes.
  for (char& c : *className) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *className == "BUTTON" || *className == "EDIT" || *className == "STATIC" || *className == "LISTBOX";
}

}  // namespace

// Parses into a local description, so out is untouched when the result is false.
bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogDescription* out) {
  if (!bytes) return false;
  Reader in(bytes, size);
  DialogDescription d;
  uint8_t count;
  std::string menu, windowClass, face;
  if (!in.Dword(&d.style) || !in.Byte(&count) || !in.Word(&d.x) || !in.Word(&d.y) || !in.Word(&d.width) ||
      !in.Word(&d.height) || !in.NameOrOrdinal(&menu) || !in.NameOrOrdinal(&windowClass) || !in.Text(&d.caption))
    return false;
  // Size and face are read only to move past them to the first item.
  if (d.style & 0x40) {  // DS_SETFONT: the dialog font is the layer's own
    int points;
    if (!in.Word(&points) || !in.Text(&face)) return false;
  }
  for (int i = 0; i < count; ++i) {
    DialogItemDescription item;
    uint8_t extra;
    if (!in.Word(&item.x) || !in.Word(&item.y) || !in.Word(&item.width) || !in.Word(&item.height) ||
        !in.Word(&item.id) || !in.Dword(&item.style) || !ReadClass(in, &item.className) ||
        !in.NameOrOrdinal(&item.text) || !in.Byte(&extra) || !in.Skip(extra))
      return false;
    d.items.push_back(std::move(item));
  }
  *out = std::move(d);
  return true;
}

}  // namespace qtplat
