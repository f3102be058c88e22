#pragma once

#include <cstdint>
#include <optional>

namespace qm {

// The whole cents RoundToCents rounds value to, where they are decided without the text: a
// magnitude below 10^9 not within a thousandth of a cent of a half cent (nearly always).
std::optional<int64_t> WholeCentsOf(double value);

// A money amount rounded to whole cents, exactly as RoundToCentsByText gives it: the binary value
// is rounded directly where that cannot differ, which is nearly always.
double RoundToCents(double value);

// The rounding by definition: through the 16-digit text and the picture "###########.##"; 0 when
// the magnitude does not fit eleven integer digits (ten for negative amounts).
double RoundToCentsByText(double value);

}  // namespace qm
