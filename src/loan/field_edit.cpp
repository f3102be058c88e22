/*
 * Edits one fixed-width entry field, leaving the trimmed text both in the caller's string and on
 * the screen, and rounds figures into 16 bits.
 */
#include "loan/field_edit.h"

#include <cmath>

#include "app/app.h"
#include "console/cell_screen.h"
#include "ui/text_field_editor.h"

namespace qm {

int16_t EditEntryField(App& app, std::string& text, int row, int column, int width, int wipeWidth) {
  app.fieldWidth = static_cast<int16_t>(width);
  app.console.MoveCursor(row, column);
  if (wipeWidth > 0)
    app.console.PrintAt(std::string(static_cast<size_t>(wipeWidth), ' '), row, column, 0);
  EditTextField(app, text);
  text = std::string(TrimBlanks(text));
  std::string shown = text;
  // Only pads; a longer text is written in full.
  if (static_cast<int>(shown.size()) < width) shown.resize(static_cast<size_t>(width), ' ');
  app.console.PrintAt(shown, row, column, app.Color(15));
  return app.fieldExit;
}

std::optional<int16_t> RoundToInt16(double value) {
  const double rounded = std::nearbyint(value);
  // Written as a negation so that NaN, which fails both comparisons, is refused too; 32767.5
  // rounds to 32768 and is refused.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

}  // namespace qm
