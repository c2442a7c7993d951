#pragma once
// The query window over the surveys of the canton with the most surveys, as
// the query figures and the export figures bring it about.
#include "bench/Bench.h"

class frmOutput;

namespace bench {

// The joins of the six tables, for the bench's own look-ups: "FROM ... ".
extern const QString Join;

// A site's newest survey, as a hand-off file names it.
struct Stelle {
    QString velmar, gewNrKt, usNr, datum;
};

// The canton with the most surveys, and two surveys of it to start on: at its
// site with the most surveys, and on its water body with the fewest (where the
// export forms, which open on the selection's water body, list little).
struct Ziel {
    qint64 ktNr = 0;
    QString kanton;
    Stelle gross, klein;
    int erhebungen = 0;  // the canton's surveys in the joined list
};
const Ziel& ziel(Context& ctx);

// The program started on survey `t` of that canton (as a quit there left it)
// and the query window open over all the canton's water bodies, in the form of
// `ausgabeZiel` (1 browse, 2 Word export, 3 spreadsheet export); with
// `abDatum`, that from-date is typed and left first, so that choosing all
// water bodies lists only what follows it. A window already open so is kept.
frmOutput& abfrageOffen(Context& ctx, const Stelle& t, int ausgabeZiel, const QString& abDatum = QString());

// The from-date that lists about `zeilen` of the canton's complete surveys:
// the date of its `zeilen`-th newest (the oldest when it has fewer), and what
// the export forms list from it.
struct Ab {
    QString von, neuestes;  // as the date boxes show them
    int zeilen = 0;         // listed from `von` (a few more by the surveys of that same day)
    int alle = 0;           // the canton's complete surveys
};
const Ab& ab(Context& ctx, int zeilen);

// The query window in the export form of `ausgabeZiel` (2 Word, 3 spreadsheet)
// listing the rows from ab(ctx, zeilen).von on, read whole, sorted and counted
// as the window reads them before its Ok.
frmOutput& exportAbfrage(Context& ctx, int ausgabeZiel, int zeilen);

} // namespace bench
