#pragma once
// The selection window as the selection figures bring it about, for the
// figures of the windows that open from it.
#include "bench/Bench.h"

class frmAuswahl;

namespace bench {
// Started from a hand-off file on Bern, its water body with the most sites and
// that water body's site with the most surveys, the newest survey selected.
frmAuswahl& onBigSite(Context& ctx);
}
