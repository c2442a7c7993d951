#pragma once
// The overview table: one spreadsheet row per joined survey row under two header
// rows in the output language, written as a new workbook in a temporary folder
// and left for the caller to show through gExcelApp.
#include "reports/Ausgabe.h"
#include <QString>

class DataSource;

// `erhebungen` holds joined survey rows in the order of the sheet, its record
// count complete; `parameter` is the calling window's data source for the
// look-ups of parameter names (it is left on the last one). The texts are
// German for `sprache` "de", else French; the parameter names are looked up
// under `sprache` as it is. Each row is first reported to `fortschritt`.
// Without a record nothing happens and gExcelApp stays as it is; a workbook
// that cannot be written is told in a message naming the file and the cause,
// and nothing is left of it.
void ExportExcel(DataSource& erhebungen, DataSource& parameter, const QString& sprache,
                 const Ausgabe::Fortschritt& fortschritt = {});
