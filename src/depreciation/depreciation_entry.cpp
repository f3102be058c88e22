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

constexpr int kPriceRow = 12;
constexpr int kLifeRow = 14;
constexpr int kScrapRow = 16;
constexpr int kPriceWidth = 10;
constexpr int kLifeWidth = 4;
constexpr int kScrapWidth = 10;

// The field being entered, or how the entry ended.
enum class Step { Price, Life, Scrap, Settled, Restart };

void ShowPrompt(App& app, int index) {
  ShowCentered(app, true, 25, app.entry.prompts[static_cast<size_t>(index)], app.Color(15));
}

Step RunPrice(App& app) {
  DepreciationFigures& d = app.depreciation;
  ShowPrompt(app, 0);
  ShowCentered(app, true, 24, "? for HELP", app.Color(12));
  for (;;) {
    app.console.ShowCursor();
    const FieldExit exit = EditTextAt(app, d.priceText, kPriceRow, kValueColumn, kPriceWidth);
    if (exit == FieldExit::Up) return Step::Price;
    if (exit == FieldExit::Escape) return Step::Restart;
    d.purchasePrice = NumberValue(d.priceText);
    if (d.purchasePrice > 0) return Step::Life;
    app.console.Beep();
  }
}

Step RunLife(App& app) {
  DepreciationFigures& d = app.depreciation;
  ShowPrompt(app, 1);
  for (;;) {
    const FieldExit exit = EditTextAt(app, d.lifeText, kLifeRow, kValueColumn, kLifeWidth);
    // The field shows the whole number of periods taken from the text.
    const std::optional<int16_t> life = RoundToInt16(NumberValue(d.lifeText));
    d.itemLife = life.value_or(0);
    std::string shown(TrimBlanks(NumberText(static_cast<int>(d.itemLife))));
    shown.resize(kLifeWidth, ' ');
    app.console.PrintAt(shown, kLifeRow, kValueColumn, app.Color(15));
    if (exit == FieldExit::Up) return Step::Price;
    if (exit == FieldExit::Escape) return Step::Restart;
    if (d.itemLife >= 1) return Step::Scrap;
    app.console.Beep();
  }
}

Step RunScrap(App& app) {
  DepreciationFigures& d = app.depreciation;
  ShowPrompt(app, 2);
  const FieldExit exit = EditTextAt(app, d.scrapText, kScrapRow, kValueColumn, kScrapWidth);
  if (exit == FieldExit::Up) return Step::Life;
  if (exit == FieldExit::Escape) return Step::Restart;
  d.scrapValue = NumberValue(d.scrapText);  // any value; blank is 0
  return Step::Settled;
}

void DrawDepreciationScreen(App& app) {
  LoanWorksheet& w = app.worksheet;
  app.console.SetNumLock(-1);
  FillEntryPrompts(app);
  ShowCentered(app, true, 4, w.frequencyName + app.frequencySuffix, app.Color(15));
  app.console.PrintAt("PURCHASE PRICE OF ITEM", kPriceRow, kLabelColumn, app.Color(11));
  app.console.PrintAt("LIFE OF ITEM IN " + w.periodPlural, kLifeRow, kLabelColumn, app.Color(11));
  app.console.PrintAt("VALUE AT END OF LIFE", kScrapRow, kLabelColumn, app.Color(11));
}

void ClearPrompts(App& app) {
  for (auto& prompt : app.entry.prompts) prompt.clear();
}

}  // namespace

Next RunDepreciation(App& app) {
  app.worksheet.calculationKind = CalculationKind::Depreciation;
  ShowCentered(app, true, 2, app.mainMenuItems[2], app.Color(14));
  ClearWorkArea(app);
  if (!ChooseFrequency(app)) return Next::ReturningMainMenu;
  ClearWorkArea(app);
  DrawDepreciationScreen(app);

  Step step = Step::Price;
  for (;;) {
    switch (step) {
      case Step::Price:
        step = RunPrice(app);
        break;
      case Step::Life:
        step = RunLife(app);
        break;
      case Step::Scrap:
        step = RunScrap(app);
        break;
      case Step::Restart:
        ClearPrompts(app);
        return Next::Depreciation;
      case Step::Settled: {
        DepreciationFigures& d = app.depreciation;
        d.depreciableAmount = DepreciableAmountOf(d.purchasePrice, d.scrapValue);
        ShowCentered(app, true, 24, "", app.Color(12));
        ClearPrompts(app);
        return Next::BuildTables;
      }
    }
  }
}

}  // namespace qm
