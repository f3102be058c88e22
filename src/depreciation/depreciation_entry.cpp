/*
 * Runs the depreciation entry as a small state machine: a frequency is chosen, then price, life
 * and scrap value are edited, and the step that a field returns decides which one runs next. The
 * worksheet supplies the wording, the layout holds the prompts, and the figures gather both the
 * typed texts and the numbers read from them. The screen must be drawn before the first field
 * runs, because drawing fills the prompts that the fields show. Going up leads back one field, so
 * the depreciable amount is worked out only once the scrap value is settled.
 */
#include "depreciation/depreciation_entry.h"

#include <optional>
#include <string>

#include "app/app.h"
#include "console/cell_screen.h"
#include "entry/entry_field.h"
#include "entry/entry_screen.h"
#include "entry/frequencies.h"
#include "finance/depreciation.h"
#include "finance/loan_terms.h"
#include "format/number_text.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

// The labels and the edited values share these rows, so a row changed here moves both together.
constexpr int kPriceRow = 12;
constexpr int kLifeRow = 14;
constexpr int kScrapRow = 16;
constexpr int kPriceWidth = 10;
constexpr int kLifeWidth = 4;
constexpr int kScrapWidth = 10;

// The field being entered, or how the entry ended.
enum class Step { Price, Life, Scrap, Settled, Restart, Quit };

void ShowPrompt(Display& display, const std::string& prompt) {
  ShowCentered(display, true, 25, prompt, display.Color(15));
}

// Loops until the price is allowed or the field is left another way. A refused price beeps and the
// same text is edited again.
Step RunPrice(Display& display, const LoanWorksheet& w, const EntryLayout& layout,
              DepreciationFigures& d) {
  ShowPrompt(display, layout.prompts[0]);
  ShowCentered(display, true, 24, "? for HELP", display.Color(12));
  for (;;) {
    display.console.ShowCursor();
    const FieldExit exit =
        EditTextAt(display, w, d.priceText, kPriceRow, kValueColumn, kPriceWidth);
    if (exit == FieldExit::Quit) return Step::Quit;
    // Price is the first field, so going up only enters it again. Up and Escape are tested before
    // the text is read, so purchasePrice keeps its former number although priceText may have
    // changed.
    if (exit == FieldExit::Up) return Step::Price;
    if (exit == FieldExit::Escape) return Step::Restart;
    d.purchasePrice = NumberValue(d.priceText);
    if (PurchasePriceAllowed(d.purchasePrice)) return Step::Life;
    display.console.Beep();
  }
}

// Unlike the price, the life is read and shown again before Up and Escape are tested, so itemLife
// follows the text on those exits too.
Step RunLife(Display& display, const LoanWorksheet& w, const EntryLayout& layout,
             DepreciationFigures& d) {
  ShowPrompt(display, layout.prompts[1]);
  for (;;) {
    const FieldExit exit = EditTextAt(display, w, d.lifeText, kLifeRow, kValueColumn, kLifeWidth);
    if (exit == FieldExit::Quit) return Step::Quit;
    // The field shows the whole number of periods taken from the text.
    const std::optional<int16_t> life = RoundToInt16(NumberValue(d.lifeText));
    // A number that does not fit 16 bits is stored and shown as 0, while the check below still
    // gets the empty optional and can tell it from a typed 0.
    d.itemLife = life.value_or(0);
    std::string shown(TrimBlanks(NumberText(static_cast<int>(d.itemLife))));
    // Padding covers what was typed: 7.2 is shown as "7" and three blanks, so no ".2" stays
    // behind. lifeText itself keeps 7.2 for the next edit.
    shown.resize(kLifeWidth, ' ');
    display.console.PrintAt(shown, kLifeRow, kValueColumn, display.Color(15));
    if (exit == FieldExit::Up) return Step::Price;
    if (exit == FieldExit::Escape) return Step::Restart;
    if (ItemLifeAllowed(life)) return Step::Scrap;
    display.console.Beep();
  }
}

// There is no loop here because no value is refused. Up and Escape leave scrapValue as it was.
Step RunScrap(Display& display, const LoanWorksheet& w, const EntryLayout& layout,
              DepreciationFigures& d) {
  ShowPrompt(display, layout.prompts[2]);
  const FieldExit exit = EditTextAt(display, w, d.scrapText, kScrapRow, kValueColumn, kScrapWidth);
  if (exit == FieldExit::Quit) return Step::Quit;
  if (exit == FieldExit::Up) return Step::Life;
  if (exit == FieldExit::Escape) return Step::Restart;
  d.scrapValue = NumberValue(d.scrapText);  // any value; blank is 0
  return Step::Settled;
}

// The labels of the item's fields under the frequency heading; sets the fields' prompts.
void DrawDepreciationScreen(Display& display, const LoanWorksheet& w,
                            const std::string& frequencySuffix, EntryLayout& layout) {
  display.console.SetNumLock(-1);
  // The prompts and the life label use the calculation kind and the period words, so the frequency
  // must have been applied to w before this.
  layout.prompts = EntryPrompts(w);
  ShowCentered(display, true, 4, w.frequencyName + frequencySuffix, display.Color(15));
  display.console.PrintAt("PURCHASE PRICE OF ITEM", kPriceRow, kLabelColumn, display.Color(11));
  display.console.PrintAt("LIFE OF ITEM IN " + w.periodPlural, kLifeRow, kLabelColumn,
                          display.Color(11));
  display.console.PrintAt("VALUE AT END OF LIFE", kScrapRow, kLabelColumn, display.Color(11));
}

void ClearPrompts(EntryLayout& layout) {
  for (auto& prompt : layout.prompts) prompt.clear();
}

}  // namespace

Next RunDepreciation(App& app) {
  // A value here means the frequency choice was left, and is passed on as the next destination. An
  // empty result means that a frequency is set and the entry can go on.
  if (const std::optional<Next> left = OpenCalculation(app, CalculationKind::Depreciation))
    return *left;
  ClearWorkArea(app);
  DrawDepreciationScreen(app, app.worksheet, app.frequencySuffix, app.entry);

  Step step = Step::Price;
  for (;;) {
    switch (step) {
      case Step::Price:
        step = RunPrice(app, app.worksheet, app.entry, app.depreciation);
        break;
      case Step::Life:
        step = RunLife(app, app.worksheet, app.entry, app.depreciation);
        break;
      case Step::Scrap:
        step = RunScrap(app, app.worksheet, app.entry, app.depreciation);
        break;
      // Only the prompts are cleared. The typed texts stay in app.depreciation, and the caller has
      // to act on the returned value to start again.
      case Step::Restart:
        ClearPrompts(app.entry);
        return Next::Depreciation;
      case Step::Quit:
        return Next::Exit;
      case Step::Settled: {
        DepreciationFigures& d = app.depreciation;
        // Taken from the final price and scrap value, since going up may have changed the price
        // after it was first accepted.
        d.depreciableAmount = DepreciableAmountOf(d.purchasePrice, d.scrapValue);
        ShowCentered(app, true, 24, "", app.Color(12));
        ClearPrompts(app.entry);
        return Next::BuildTables;
      }
    }
  }
}

}  // namespace qm
