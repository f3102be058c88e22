#include "ui/text_field_editor.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "console/keys.h"
#include "ui/clock.h"
#include "ui/display.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kFieldAttribute = 112;  // black on light grey in both schemes
constexpr std::string_view kRefusalTune = "MBL32O3EC";

bool IsNumericCharacter(uint8_t c) {
  return (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '-';
}

// Waits for the next key of a field while the clock runs. Unlike WaitKey it keeps keys typed
// while the previous one was handled, so a burst of typing or a paste reaches the field whole.
std::string NextKey(Display& app) {
  std::string key;
  while (key.empty()) {
    ShowClock(app);
    key = app.console.WaitForKey(NextClockDeadline(app));
  }
  ShowClock(app);
  return key;
}

class TextField {
 public:
  TextField(Display& app, const std::string& value, const FieldOptions& options)
      : app_(app),
        console_(app.console),
        options_(options),
        width_(std::max<int>(options.width, 0)),
        row_(console_.CursorRow()),
        column_(console_.CursorColumn()),
        buffer_(value.substr(0, static_cast<size_t>(width_))),
        length_(static_cast<int>(buffer_.size())),
        lastLine_(console_.GetCursorShape().second) {
    buffer_.resize(static_cast<size_t>(width_), ' ');
  }

  // Runs the key loop until a key leaves the field; returns the text.
  std::string Run() {
    exit_ = FieldExit::Accepted;
    Draw();
    console_.ShowCursor();
    SetOvertypeShape();
    bool first = true;
    for (;;) {
      console_.ShowCursor();
      console_.MoveCursor(row_, column_ + position_ - 1);
      app_.editorActive = true;
      std::string key;
      if (first) {
        // Keys typed before the field opened are thrown away; a quit comes back as the key.
        (void)WaitKey(app_, key);
        first = false;
      } else {
        key = NextKey(app_);
      }
      if (HandleKey(key)) break;
    }
    insert_ = false;
    SetOvertypeShape();
    console_.HideCursor();
    app_.editorActive = false;
    return buffer_.substr(0, static_cast<size_t>(length_));
  }

  FieldExit Exit() const { return exit_; }

 private:
  void Draw() { console_.PrintAt(buffer_, row_, column_, kFieldAttribute); }
  void SetOvertypeShape() { console_.SetCursorShape(lastLine_ - 1, lastLine_); }
  void SetInsertShape() { console_.SetCursorShape(0, lastLine_); }
  char& At(int position) { return buffer_[static_cast<size_t>(position - 1)]; }
  void PutCell(int position, char c) {
    console_.PrintAt(std::string_view(&c, 1), row_, column_ + position - 1, kFieldAttribute);
  }

  // True when the key leaves the field.
  bool HandleKey(const std::string& key) {
    if (key == keys::kQuit) {
      exit_ = FieldExit::Quit;
      return true;
    }
    if (keys::IsExtended(key)) return HandleExtended(static_cast<uint8_t>(key[1]));
    if (key.size() != 1) return false;
    const auto c = static_cast<uint8_t>(key[0]);
    if (c < ' ') return HandleControl(c);
    return Type(static_cast<char>(c));
  }

  bool HandleExtended(uint8_t scan) {
    switch (scan) {
      case keys::kScanHome:
        position_ = 1;
        break;
      case keys::kScanLeft:
        if (position_ > 1) --position_;
        break;
      case keys::kScanRight:
        if (position_ <= length_) ++position_;
        break;
      case keys::kScanEnd:
        position_ = length_ + 1;
        break;
      case keys::kScanIns:
        if (insert_) {
          insert_ = false;
          SetOvertypeShape();
        } else if (position_ <= length_ && length_ < width_) {
          insert_ = true;
          SetInsertShape();
        }
        break;
      case keys::kScanDel:
        if (position_ <= length_) Delete(position_);
        break;
      case keys::kScanUp:
        exit_ = FieldExit::Up;
        return true;
      case keys::kScanDown:
        return true;
      case keys::kScanAltC:
        std::fill(buffer_.begin(), buffer_.end(), ' ');
        length_ = 0;
        position_ = 1;
        Draw();
        break;
      default:
        break;  // function keys and the rest
    }
    return false;
  }

  bool HandleControl(uint8_t c) {
    switch (c) {
      case '\b':
        if (position_ > 1) {
          --position_;
          Delete(position_);
        }
        return false;
      case '\r':
        return true;
      case 27:
        exit_ = FieldExit::Escape;
        return true;
      default:
        return false;
    }
  }

  bool Type(char c) {
    if (position_ > width_) {
      console_.PlayTune(kRefusalTune);
      return false;
    }
    if (options_.numericOnly) {
      if ((c == '?' || c == '/') && options_.help) {
        if (options_.help() == Flow::Continue) return false;
        exit_ = FieldExit::Quit;
        return true;
      }
      if (!IsNumericCharacter(static_cast<uint8_t>(c))) {
        console_.PlayTune(kRefusalTune);
        return false;
      }
    }
    if (!insert_) {
      PutCell(position_, c);
      At(position_) = c;
      if (position_ == length_ + 1) ++length_;
      ++position_;
      return false;
    }
    ++length_;
    for (int p = length_; p > position_; --p) At(p) = At(p - 1);
    At(position_) = c;
    Draw();
    ++position_;
    return length_ >= width_;
  }

  // Removes the character at position; the rest of the text closes up.
  void Delete(int position) {
    for (int p = position; p < length_; ++p) {
      At(p) = At(p + 1);
      PutCell(p, At(p));
    }
    At(length_) = '\0';
    PutCell(length_, ' ');
    --length_;
  }

  Display& app_;
  Console& console_;
  const FieldOptions& options_;
  FieldExit exit_ = FieldExit::Accepted;
  const int width_;
  const int row_;
  const int column_;
  std::string buffer_;  // always width_ characters
  int length_;          // characters of buffer_ that belong to the text
  int position_ = 1;    // 1 to length_ + 1
  bool insert_ = false;
  const int lastLine_;  // last scan line of the cursor when the field opened
};

}  // namespace

FieldExit EditTextField(Display& display, std::string& value, const FieldOptions& options) {
  TextField field(display, value, options);
  value = field.Run();
  return field.Exit();
}

}  // namespace qm
